/*
 * Loads the NPC attribute table from a file into a global array and defines the constant table of
 * behaviour functions, one per NPC type. Loading reads the whole file, unpacks its columns into an
 * array of entries, checks that array and only then swaps it in for the current one. A failure at
 * any stage is reported and leaves the globals untouched. The attribute array lives on the heap
 * and is replaced or released here, while the behaviour table is fixed at build time and needs no
 * loading.
 */
#include "NpcTbl.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Draw.h"
#include "File.h"
#include "LoadError.h"
#include "Sound.h"

// Owned by this file and allocated with new[]. It is null until a load succeeds and again after
// ReleaseNpcTable, and a successful reload frees the old array, so pointers to entries must not be
// kept across a load.
NPC_TABLE_ENTRY *gNpcTable;
// Number of entries in gNpcTable, zero when there is none. After a successful load it is at least
// NPC_TYPE_COUNT but may be larger, so an index below it is not necessarily valid for
// gpNpcFuncTbl.
int gNpcTableCount;

// ---------------------------------------------------------------------------
// The attribute table "npc.tbl"

namespace
{

// The columns of n entries, in file order: note death_sound before hurt_sound.
void DecodeColumns(const unsigned char *file, size_t n, NPC_TABLE_ENTRY *table)
{
	// One cursor runs through the file and is never reset, so each loop starts where the last one
	// stopped and the order of the loops is the file format. An entry takes 2+2+1+1+1+1+4+4+4+4 =
	// 24 bytes in total, and the caller must supply at least n times that. With n = 400, life
	// starts at byte 800, surface at 1600, exp at 3200 and view_box at 8000.
	const unsigned char *p = file;
	for (size_t i = 0; i < n; ++i, p += 2)
		table[i].attr_bits = static_cast<unsigned short>(ReadLE16(p));
	for (size_t i = 0; i < n; ++i, p += 2)
		table[i].life = static_cast<unsigned short>(ReadLE16(p));
	for (size_t i = 0; i < n; ++i)
		table[i].surface = *p++;
	for (size_t i = 0; i < n; ++i)
		table[i].death_sound = *p++;
	for (size_t i = 0; i < n; ++i)
		table[i].hurt_sound = *p++;
	for (size_t i = 0; i < n; ++i)
		table[i].size_class = *p++;
	for (size_t i = 0; i < n; ++i, p += 4)
		table[i].exp = ReadLE32Signed(p);
	for (size_t i = 0; i < n; ++i, p += 4)
		table[i].contact_damage = ReadLE32Signed(p);
	// Both boxes are four separate bytes per entry, copied as they stand, so no byte order is
	// involved.
	for (size_t i = 0; i < n; ++i, p += 4)
		memcpy(table[i].hit_box, p, 4);
	for (size_t i = 0; i < n; ++i, p += 4)
		memcpy(table[i].view_box, p, 4);
}

// Every type must exist, and its sheet and sounds must name real slots.
// What makes a decoded table unusable, or an empty text.
std::string TableProblem(const NPC_TABLE_ENTRY *table, size_t n)
{
	// This test must come first: the caller passes a null table when the file is too short, and
	// returning here keeps the loop below from reading it.
	if (n < NPC_TYPE_COUNT)
		return LoadProblem("holds %zu entries, fewer than %d", n, static_cast<int>(NPC_TYPE_COUNT));
	for (size_t i = 0; i < n; ++i)
	{
		// Valid numbers run from zero, so a value equal to the limit is already refused. The first
		// bad entry ends the check, and later ones go unreported.
		if (table[i].surface >= SURFACE_ID_MAX)
			return LoadProblem("entry %zu uses surface %d, outside 0..%d", i, table[i].surface, SURFACE_ID_MAX - 1);
		if (table[i].hurt_sound >= SOUND_SLOT_COUNT || table[i].death_sound >= SOUND_SLOT_COUNT)
			return LoadProblem("entry %zu uses sounds %d and %d, outside 0..%d", i, table[i].hurt_sound, table[i].death_sound, SOUND_SLOT_COUNT - 1);
	}
	return std::string();
}

} // namespace

// A refused file leaves the table that was loaded before (or none).
bool LoadNpcTable(const char *path)
{
	size_t size = 0;
	unsigned char *file = static_cast<unsigned char *>(LoadFileToMemory(path, &size));
	if (file == nullptr)
	{
		ReportLoadError(path, "the NPC table cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}

	// Bytes beyond the last whole entry are ignored.
	const size_t n = size / NPC_TABLE_ENTRY_SIZE;
	// Nothing is allocated for a file that is too short. The nothrow form turns a failed
	// allocation into null, so both cases skip decoding and are told apart below by n.
	NPC_TABLE_ENTRY *table = n < NPC_TYPE_COUNT ? nullptr : new (std::nothrow) NPC_TABLE_ENTRY[n];
	if (table != nullptr)
		DecodeColumns(file, n, table);
	// Decoding copied every value out, so the file buffer can go before the checks, and no later
	// return has to free it.
	free(file);

	// A null table with enough entries can only mean that the allocation failed. That case is
	// settled first because TableProblem would read through the null pointer; with too few entries
	// it returns before touching the table.
	const std::string problem = n >= NPC_TYPE_COUNT && table == nullptr ? std::string("cannot be held in memory") : TableProblem(table, n);
	if (!problem.empty())
	{
		// The table may be null here, which delete[] accepts. The globals have not been changed
		// yet, so the earlier table stays in use.
		delete[] table;
		ReportLoadError(path, "the NPC table " + problem, LOAD_ERROR_DAMAGED);
		return false;
	}

	// The old array is freed only now that its replacement has passed every check. On the first
	// load the pointer is null and this does nothing.
	delete[] gNpcTable;
	gNpcTable = table;
	gNpcTableCount = static_cast<int>(n);
	return true;
}

void ReleaseNpcTable()
{
	// Clearing the pointer and count makes a second call harmless and lets a later LoadNpcTable
	// start afresh without freeing the same array twice.
	delete[] gNpcTable;
	gNpcTable = nullptr;
	gNpcTableCount = 0;
}

// ---------------------------------------------------------------------------
// The behaviour table

#include "NpcAct.h"

// The behaviour of each NPC type, indexed by npc_code.
const NPCFUNCTION gpNpcFuncTbl[NPC_TYPE_COUNT] = {
	ActNpc000, ActNpc001, ActNpc002, ActNpc003, ActNpc004,
	ActNpc005, ActNpc006, ActNpc007, ActNpc008, ActNpc009,
	ActNpc010, ActNpc011, ActNpc012, ActNpc013, ActNpc014,
	ActNpc015, ActNpc016, ActNpc017, ActNpc018, ActNpc019,
	ActNpc020, ActNpc021, ActNpc022, ActNpc023, ActNpc024,
	ActNpc025, ActNpc026, ActNpc027, ActNpc028, ActNpc029,
	ActNpc030, ActNpc031, ActNpc032, ActNpc033, ActNpc034,
	ActNpc035, ActNpc036, ActNpc037, ActNpc038, ActNpc039,
	ActNpc040, ActNpc041, ActNpc042, ActNpc043, ActNpc044,
	ActNpc045, ActNpc046, ActNpc047, ActNpc048, ActNpc049,
	ActNpc050, ActNpc051, ActNpc052, ActNpc053, ActNpc054,
	ActNpc055, ActNpc056, ActNpc057, ActNpc058, ActNpc059,
	ActNpc060, ActNpc061, ActNpc062, ActNpc063, ActNpc064,
	ActNpc065, ActNpc066, ActNpc067, ActNpc068, ActNpc069,
	ActNpc070, ActNpc071, ActNpc072, ActNpc073, ActNpc074,
	ActNpc075, ActNpc076, ActNpc077, ActNpc078, ActNpc079,
	ActNpc080, ActNpc081, ActNpc082, ActNpc083, ActNpc084,
	ActNpc085, ActNpc086, ActNpc087, ActNpc088, ActNpc089,
	ActNpc090, ActNpc091, ActNpc092, ActNpc093, ActNpc094,
	ActNpc095, ActNpc096, ActNpc097, ActNpc098, ActNpc099,
	ActNpc100, ActNpc101, ActNpc102, ActNpc103, ActNpc104,
	ActNpc105, ActNpc106, ActNpc107, ActNpc108, ActNpc109,
	ActNpc110, ActNpc111, ActNpc112, ActNpc113, ActNpc114,
	ActNpc115, ActNpc116, ActNpc117, ActNpc118, ActNpc119,
	ActNpc120, ActNpc121, ActNpc122, ActNpc123, ActNpc124,
	ActNpc125, ActNpc126, ActNpc127, ActNpc128, ActNpc129,
	ActNpc130, ActNpc131, ActNpc132, ActNpc133, ActNpc134,
	ActNpc135, ActNpc136, ActNpc137, ActNpc138, ActNpc139,
	ActNpc140, ActNpc141, ActNpc142, ActNpc143, ActNpc144,
	ActNpc145, ActNpc146, ActNpc147, ActNpc148, ActNpc149,
	ActNpc150, ActNpc151, ActNpc152, ActNpc153, ActNpc154,
	ActNpc155, ActNpc156, ActNpc157, ActNpc158, ActNpc159,
	ActNpc160, ActNpc161, ActNpc162, ActNpc163, ActNpc164,
	ActNpc165, ActNpc166, ActNpc167, ActNpc168, ActNpc169,
	ActNpc170, ActNpc171, ActNpc172, ActNpc173, ActNpc174,
	ActNpc175, ActNpc176, ActNpc177, ActNpc178, ActNpc179,
	ActNpc180, ActNpc181, ActNpc182, ActNpc183, ActNpc184,
	ActNpc185, ActNpc186, ActNpc187, ActNpc188, ActNpc189,
	ActNpc190, ActNpc191, ActNpc192, ActNpc193, ActNpc194,
	ActNpc195, ActNpc196, ActNpc197, ActNpc198, ActNpc199,
	ActNpc200, ActNpc201, ActNpc202, ActNpc203, ActNpc204,
	ActNpc205, ActNpc206, ActNpc207, ActNpc208, ActNpc209,
	ActNpc210, ActNpc211, ActNpc212, ActNpc213, ActNpc214,
	ActNpc215, ActNpc216, ActNpc217, ActNpc218, ActNpc219,
	ActNpc220, ActNpc221, ActNpc222, ActNpc223, ActNpc224,
	ActNpc225, ActNpc226, ActNpc227, ActNpc228, ActNpc229,
	ActNpc230, ActNpc231, ActNpc232, ActNpc233, ActNpc234,
	ActNpc235, ActNpc236, ActNpc237, ActNpc238, ActNpc239,
	ActNpc240, ActNpc241, ActNpc242, ActNpc243, ActNpc244,
	ActNpc245, ActNpc246, ActNpc247, ActNpc248, ActNpc249,
	ActNpc250, ActNpc251, ActNpc252, ActNpc253, ActNpc254,
	ActNpc255, ActNpc256, ActNpc257, ActNpc258, ActNpc259,
	ActNpc260, ActNpc261, ActNpc262, ActNpc263, ActNpc264,
	ActNpc265, ActNpc266, ActNpc267, ActNpc268, ActNpc269,
	ActNpc270, ActNpc271, ActNpc272, ActNpc273, ActNpc274,
	ActNpc275, ActNpc276, ActNpc277, ActNpc278, ActNpc279,
	ActNpc280, ActNpc281, ActNpc282, ActNpc283, ActNpc284,
	ActNpc285, ActNpc286, ActNpc287, ActNpc288, ActNpc289,
	ActNpc290, ActNpc291, ActNpc292, ActNpc293, ActNpc294,
	ActNpc295, ActNpc296, ActNpc297, ActNpc298, ActNpc299,
	ActNpc300, ActNpc301, ActNpc302, ActNpc303, ActNpc304,
	ActNpc305, ActNpc306, ActNpc307, ActNpc308, ActNpc309,
	ActNpc310, ActNpc311, ActNpc312, ActNpc313, ActNpc314,
	ActNpc315, ActNpc316, ActNpc317, ActNpc318, ActNpc319,
	ActNpc320, ActNpc321, ActNpc322, ActNpc323, ActNpc324,
	ActNpc325, ActNpc326, ActNpc327, ActNpc328, ActNpc329,
	ActNpc330, ActNpc331, ActNpc332, ActNpc333, ActNpc334,
	ActNpc335, ActNpc336, ActNpc337, ActNpc338, ActNpc339,
	ActNpc340, ActNpc341, ActNpc342, ActNpc343, ActNpc344,
	ActNpc345, ActNpc346, ActNpc347, ActNpc348, ActNpc349,
	ActNpc350, ActNpc351, ActNpc352, ActNpc353, ActNpc354,
	ActNpc355, ActNpc356, ActNpc357, ActNpc358, ActNpc359,
	ActNpc360};
