#include "GenericLoad.h"

#include <system_error>
#include <thread>

#include "Draw.h"
#include "MyRandom.h"
#include "Sindra.h"
#include "Sound.h"

// Slot 104 is made twice and keeps the later sound; slots 40 and 41 share records.
const SOUND_RECIPE gSoundRecipes[SOUND_RECIPE_COUNT] = {
	{32, 0, 2}, {33, 2, 2}, {34, 4, 2}, {15, 6, 1}, {24, 7, 1}, {23, 8, 1},
	{50, 9, 2}, {51, 11, 2}, {1, 33, 1}, {2, 38, 1}, {29, 56, 1}, {43, 61, 1},
	{44, 62, 3}, {45, 65, 1}, {46, 66, 1}, {47, 68, 1}, {35, 49, 3}, {39, 52, 3},
	{52, 13, 2}, {53, 28, 2}, {70, 15, 2}, {71, 17, 2}, {72, 19, 2}, {5, 30, 1},
	{11, 32, 1}, {4, 35, 1}, {25, 46, 2}, {27, 48, 1}, {28, 54, 2}, {14, 39, 1},
	{16, 23, 2}, {17, 25, 3}, {18, 34, 1}, {20, 36, 2}, {22, 31, 1}, {26, 41, 2},
	{21, 43, 1}, {12, 44, 2}, {38, 57, 2}, {31, 59, 1}, {42, 60, 1}, {48, 69, 1},
	{49, 70, 2}, {100, 72, 1}, {101, 73, 3}, {54, 76, 2}, {102, 78, 2}, {103, 80, 2},
	{104, 81, 1}, {105, 82, 1}, {106, 83, 2}, {107, 85, 1}, {30, 86, 1}, {108, 87, 1},
	{109, 88, 1}, {110, 89, 1}, {111, 90, 1}, {112, 91, 1}, {113, 92, 1}, {114, 93, 2},
	{150, 95, 2}, {151, 97, 2}, {152, 99, 1}, {153, 100, 1}, {154, 101, 2}, {155, 111, 2},
	{56, 103, 2}, {40, 105, 2}, {41, 105, 2}, {37, 107, 2}, {57, 109, 2}, {115, 113, 3},
	{104, 116, 1}, {116, 117, 3}, {58, 120, 2}, {55, 122, 2}, {117, 124, 2}, {59, 126, 1},
	{60, 127, 1}, {61, 128, 1}, {62, 129, 2}, {63, 131, 2}, {64, 133, 2}, {65, 135, 1},
	{3, 136, 1}, {6, 137, 1}, {7, 138, 1}};

namespace
{
struct SheetLoad
{
	const char *name;
	SurfaceID slot;
};

const SheetLoad kGenericSheets[13] = {
	{"MyChar", SURF_PLAYER},
	{"Title", SURF_TITLE},
	{"ArmsImage", SURF_WEAPON_ICONS},
	{"Arms", SURF_WEAPON_SPRITES},
	{"ItemImage", SURF_ITEM_ICONS},
	{"StageImage", SURF_STAGE_ICONS},
	{"Npc/NpcSym", SURF_NPC_SHARED},
	{"Npc/NpcRegu", SURF_NPC_REGULAR},
	{"TextBox", SURF_TEXT_BOX},
	{"Caret", SURF_EFFECTS},
	{"Bullet", SURF_BULLETS},
	{"Face", SURF_FACES},
	{"Fade", SURF_FADE},
};

constexpr size_t kSheetCount = sizeof(kGenericSheets) / sizeof(kGenericSheets[0]);

// Whether StartGenericSheetPrefetch has the sheets decoding already.
bool sheets_prefetched;

void ListGenericSheets(const char *names[kSheetCount], int slots[kSheetCount])
{
	for (size_t i = 0; i < kSheetCount; ++i)
	{
		names[i] = kGenericSheets[i].name;
		slots[i] = kGenericSheets[i].slot;
	}
}

} // namespace

void StartGenericSheetPrefetch()
{
	const char *names[kSheetCount];
	int slots[kSheetCount];
	ListGenericSheets(names, slots);
	StartSheetPrefetch(names, slots, kSheetCount);
	sheets_prefetched = true;
}

const BLANK_SURFACE gBlankSurfaces[BLANK_SURFACE_COUNT] = {
	{SURF_SCREEN_COPY, 320, 240, true, true},
	{SURF_BACKGROUND, 320, 240, false, false},
	{SURF_MINIMAP, 320, 240, true, true},
	{SURF_CREDIT_CAST, 320, 240, false, false},
	{SURF_TILESET, 256, 256, false, false},
	{SURF_STAGE_NAME, 160, 16, false, true},
	{SURF_VALUE_VIEW, 40, 240, false, true},
	{SURF_NPC_STAGE_1, 320, 240, false, false},
	{SURF_NPC_STAGE_2, 320, 240, false, false},
	{SURF_CREDIT_TEXT, 320, 240, false, true},
};

namespace
{

// The sound effects' waves, mixed on threads of their own from the start
// (StartGenericSoundPrefetch) or while the sheets load: the synthesis is the
// longest piece of the start-up's own work. Each thread mixes every n-th
// wave; the sounds are still made in their order on the main thread at the
// load's end.
constexpr unsigned int kMaxSoundThreads = 3;

struct SoundPrefetch
{
	std::thread workers[kMaxSoundThreads];
	unsigned int threads = 0; // the share of the work: 0 when nothing was reserved
	unsigned int started = 0; // the threads running; the rest is mixed at the end
	SINDRA_WAVE waves[SOUND_RECIPE_COUNT];

	SoundPrefetch() = default;
	SoundPrefetch(const SoundPrefetch &) = delete;
	SoundPrefetch &operator=(const SoundPrefetch &) = delete;
	// A run that ends before its load still waits for the threads.
	~SoundPrefetch()
	{
		Join();
	}

	void Join()
	{
		for (unsigned int i = 0; i < started; ++i)
			workers[i].join();
		started = 0;
	}
};

// Started by StartGenericSoundPrefetch, for the next LoadGenericData.
SoundPrefetch early_sounds;
bool sounds_prefetched;

void MixShare(SoundPrefetch *prefetch, unsigned int which)
{
	for (int i = static_cast<int>(which); i < SOUND_RECIPE_COUNT; i += static_cast<int>(prefetch->threads))
		MixSindraWave(&gSnpTable[gSoundRecipes[i].first], gSoundRecipes[i].count, &prefetch->waves[i]);
}

void StartSoundPrefetch(SoundPrefetch *prefetch)
{
	// The tables first, and the waves' room, here: the mixing threads only
	// read the tables, and the sounds made from the waves reuse their memory.
	// The tables' rebuild reseeds the random generator, which is put back:
	// it is reseeded only where the sounds are made.
	const uint64_t random_state = GetRandomState();
	MakeWaveTables();
	SetRandomState(random_state);
	for (int i = 0; i < SOUND_RECIPE_COUNT; ++i)
		prefetch->waves[i] = ReserveSindraWave(&gSnpTable[gSoundRecipes[i].first], gSoundRecipes[i].count);
	unsigned int threads = std::thread::hardware_concurrency();
	prefetch->threads = threads < 1 ? 1 : (threads > kMaxSoundThreads ? kMaxSoundThreads : threads);
	for (; prefetch->started < prefetch->threads; ++prefetch->started)
	{
		try
		{
			prefetch->workers[prefetch->started] = std::thread(MixShare, prefetch, prefetch->started);
		}
		catch (const std::system_error &)
		{
			break; // the shares of the threads not started are mixed at the end
		}
	}
}

// Waits for the threads and forgets the waves, making no sound.
void DropSoundPrefetch(SoundPrefetch *prefetch)
{
	prefetch->Join();
	prefetch->threads = 0;
	for (SINDRA_WAVE &wave : prefetch->waves)
		wave = SINDRA_WAVE{};
}

// Makes every sound in its slot, as MakeSindraObject would have made it.
void FinishSoundPrefetch(SoundPrefetch *prefetch)
{
	if (prefetch->threads == 0)
		return;
	const unsigned int started = prefetch->started;
	prefetch->Join();
	for (unsigned int which = started; which < prefetch->threads; ++which)
		MixShare(prefetch, which);
	prefetch->threads = 0;
	// The generator as the last record's own rebuild of the tables leaves
	// it: every rebuild reseeds it and draws the same 256 values.
	MakeWaveTables();
	for (int i = 0; i < SOUND_RECIPE_COUNT; ++i)
	{
		MakeSindraObjectFromWave(prefetch->waves[i], gSoundRecipes[i].slot);
		prefetch->waves[i] = SINDRA_WAVE{}; // the sound holds its own copy
	}
}

} // namespace

void StartGenericSoundPrefetch()
{
	if (sounds_prefetched)
		return;
	StartSoundPrefetch(&early_sounds);
	sounds_prefetched = true;
}

bool LoadGenericData()
{
	// The waves mixed since the start serve only a sound device that started;
	// without one no sound is made, and nothing is mixed here.
	SoundPrefetch local_sounds;
	SoundPrefetch *sounds = &local_sounds;
	if (sounds_prefetched)
	{
		sounds_prefetched = false;
		sounds = &early_sounds;
		if (!audio_backend_initialised)
			DropSoundPrefetch(sounds);
	}
	else if (audio_backend_initialised)
	{
		StartSoundPrefetch(sounds);
	}

	MakeSurface_Resource("TAMSK", SURF_LOGO);

	// The sheets are decoded together on several threads first, unless they
	// are decoding since the start; then every sheet is attempted in order,
	// so the error log lists all that are missing.
	if (!sheets_prefetched)
	{
		const char *names[kSheetCount];
		int slots[kSheetCount];
		ListGenericSheets(names, slots);
		PrefetchSheets(names, slots, kSheetCount);
	}
	sheets_prefetched = false;
	bool sheets_loaded = true;
	for (const SheetLoad &sheet : kGenericSheets)
		if (!MakeSurface_File(sheet.name, sheet.slot))
			sheets_loaded = false;
	DropPrefetchedSheets();

	MakeSurface_Resource("CREDIT01", SURF_CREDIT_PICTURE);

	if (!sheets_loaded)
	{
		DropSoundPrefetch(sounds);
		return false;
	}

	// Made when first used: most are not touched before the first stage.
	for (const BLANK_SURFACE &blank : gBlankSurfaces)
		ReserveSurface_Generic(blank.width, blank.height, blank.slot, blank.system, blank.render_target);

	FinishSoundPrefetch(sounds);
	return true;
}
