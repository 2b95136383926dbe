/*
 * Builds the data files, type table and records that the engine tests run on, and can divert one
 * behaviour function to a hook. Setup writes the test table to disk and has the engine load it,
 * then clears the shared globals. Place() copies its defaults from that loaded table, so it works
 * only between setup and teardown.
 */
#include "NpcEngineSupport.h"

#include <cstring>

#include "ArmsItem.h"
#include "Caret.h"
#include "CoreTestSupport.h"
#include "Flags.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "ValueView.h"

namespace npctest
{

std::function<void(NPCHAR *)> gSpyHook;
std::vector<int> gSpyCalls;

Bytes TableFile(const std::vector<NPC_TABLE_ENTRY> &entries, size_t trailing)
{
	Bytes out;
	// Writes the lowest byte first: 0x0021 in two bytes becomes 21 00.
	auto le = [&out](long long v, int bytes) {
		for (int i = 0; i < bytes; ++i)
			out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
	};
	// The order and widths of the columns are the file format and must match what LoadNpcTable
	// reads: 24 bytes an entry, with the death sound ahead of the hurt sound.
	for (const auto &e : entries)
		le(e.attr_bits, 2);
	for (const auto &e : entries)
		le(e.life, 2);
	for (const auto &e : entries)
		out.push_back(e.surface);
	for (const auto &e : entries)
		out.push_back(e.death_sound);
	for (const auto &e : entries)
		out.push_back(e.hurt_sound);
	for (const auto &e : entries)
		out.push_back(e.size_class);
	for (const auto &e : entries)
		le(e.exp, 4);
	for (const auto &e : entries)
		le(e.contact_damage, 4);
	for (const auto &e : entries)
		out.insert(out.end(), e.hit_box, e.hit_box + 4);
	for (const auto &e : entries)
		out.insert(out.end(), e.view_box, e.view_box + 4);
	out.insert(out.end(), trailing, 0xEE);
	return out;
}

Bytes EntityFile(const std::vector<EntityRecord> &records, int count, const char *magic)
{
	Bytes out(magic, magic + 4);
	// Counts down to -1000 are written as given, so a test can store -1 (FF FF FF FF) in the
	// header.
	const int n = count < -1000 ? static_cast<int>(records.size()) : count;
	for (int i = 0; i < 4; ++i)
		out.push_back(static_cast<unsigned char>((static_cast<unsigned int>(n) >> (8 * i)) & 0xFF));
	for (const EntityRecord &record : records)
	{
		for (int v : record)
		{
			// Keeps the low 16 bits of each field, low byte first: -2 becomes FE FF.
			out.push_back(static_cast<unsigned char>(v & 0xFF));
			out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
		}
	}
	return out;
}

bool WriteDataFile(const std::string &name, const Bytes &bytes)
{
	return coretest::WriteFile(gDataPath + "/" + name, bytes);
}

std::vector<NPC_TABLE_ENTRY> TestTable()
{
	std::vector<NPC_TABLE_ENTRY> table(NPC_TYPE_COUNT);
	memset(table.data(), 0, table.size() * sizeof(NPC_TABLE_ENTRY));

	NPC_TABLE_ENTRY &walker = table[TYPE_WALKER];
	walker.attr_bits = 0x0021;
	walker.life = 12;
	walker.surface = SURF_NPC_REGULAR;
	walker.hurt_sound = 5;
	walker.death_sound = 6;
	walker.size_class = 2;
	walker.exp = 7;
	walker.contact_damage = 3;
	const unsigned char hit[4] = {8, 4, 6, 9};
	const unsigned char view[4] = {10, 11, 12, 13};
	memcpy(walker.hit_box, hit, 4);
	memcpy(walker.view_box, view, 4);

	table[TYPE_GATED].attr_bits = NPC_ATTR_IF_FLAG | NPC_ATTR_FACE_RIGHT;
	table[3].attr_bits = 0x0400;
	table[3].life = 1;
	table[4].size_class = 1;
	table[4].hit_box[0] = 2;
	return table;
}

unsigned int SeedForFirstDraw(int min, int max, int value)
{
	// Tries seeds upward from 0 and has no other end, so the value must lie within min and max. On
	// a hit it seeds again, because the trial has used up the draw the caller wants.
	for (unsigned int seed = 0;; ++seed)
	{
		msvc_srand(seed);
		if (Random(min, max) == value)
		{
			msvc_srand(seed);
			return seed;
		}
	}
}

void NpcTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	folder = coretest::MakeModuleFolder("npc_engine");
	ASSERT_FALSE(folder.empty());
	ASSERT_TRUE(WriteDataFile("npc.tbl", TableFile(TestTable())));
	ASSERT_TRUE(LoadNpcTable((gDataPath + "/npc.tbl").c_str()));
	InitNpChar();
	InitFlags();
	InitCaret();
	ClearValueView();
	memset(gArmsData, 0, sizeof(gArmsData));
	memset(&gMC, 0, sizeof(gMC));
	msvc_srand(0);
	gSpyHook = nullptr;
	gSpyCalls.clear();
}

void NpcTest::TearDown()
{
	// A hook may hold references to locals of the test body, which are gone by now.
	gSpyHook = nullptr;
	ReleaseNpcTable();
	InitNpChar();
}

NPCHAR *NpcTest::Place(int slot, int type, int x, int y)
{
	// Neither type nor slot is checked here; type must be below 361, the length of the table.
	const NPC_TABLE_ENTRY &e = gNpcTable[type];
	NPCHAR *npc = &gNPC[slot];
	memset(npc, 0, sizeof(*npc));
	npc->state = STATE_ALIVE;
	npc->npc_code = type;
	npc->x = x;
	npc->y = y;
	npc->attr_bits = e.attr_bits;
	npc->exp = static_cast<int>(e.exp);
	npc->surface = static_cast<SurfaceID>(e.surface);
	npc->hurt_sound = e.hurt_sound;
	npc->death_sound = e.death_sound;
	npc->life = e.life;
	npc->size_class = e.size_class;
	npc->contact_damage = static_cast<int>(e.contact_damage);
	// The table holds pixels and the record world units, 512 to a pixel: 8 becomes 4096.
	npc->hit_box = {e.hit_box[0] * 512, e.hit_box[1] * 512, e.hit_box[2] * 512, e.hit_box[3] * 512};
	npc->view_box = {e.view_box[0] * 512, e.view_box[1] * 512, e.view_box[2] * 512, e.view_box[3] * 512};
	return npc;
}

void NpcTest::Fill(int first, int last)
{
	// Only the state changes; the other fields keep what they held.
	for (int i = first; i <= last; ++i)
		gNPC[i].state = STATE_ALIVE;
}

} // namespace npctest

extern "C" {
void __real__Z9ActNpc000P6NPCHAR(NPCHAR *npc);

void __wrap__Z9ActNpc000P6NPCHAR(NPCHAR *npc)
{
	if (!npctest::gSpyHook)
	{
		__real__Z9ActNpc000P6NPCHAR(npc);
		return;
	}
	// The pointer difference gives the slot number, so npc must point into gNPC.
	npctest::gSpyCalls.push_back(static_cast<int>(npc - gNPC));
	npctest::gSpyHook(npc);
}
}
