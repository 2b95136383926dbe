// A long run of the whole program on the headless back end: boot on the demo
// data, start a new game, then seeded random play for many frames (movement,
// jumps, shots, weapon changes, the inventory and the map, Escape followed by
// "continue"), with focus changes, render-target losses and dropped files
// (profiles of each stage the demo's scripts reach, damaged profiles, random
// bytes). After every
// presented frame the entity pools and the script reader must be sound, and
// the resident memory must stay flat between the end of the warm-up and the
// end of the run.
//
// GAME_SOAK_FRAMES sets the number of frames (default 100000), GAME_SOAK_SEED
// the seed of the input (default 1); GAME_SOAK_TRACE prints the rarer events
// with their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
// The sanitizer runtime's count of live heap bytes (its allocator interface;
// g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "Boss.h"
#include "Bullet.h"
#include "Caret.h"
#include "Common.h"
#include "DataFormats.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "Profile.h"
#include "Stage.h"
#include "TextScr.h"

namespace
{

constexpr int kZ = KEY_A + ('Z' - 'A');
constexpr int kX = KEY_A + ('X' - 'A');
constexpr int kS = KEY_A + ('S' - 'A');
constexpr int kQ = KEY_A + ('Q' - 'A');
constexpr int kW = KEY_A + ('W' - 'A');

constexpr unsigned long kRandomPlayFrom = 200; // the new game runs by then
constexpr unsigned long kWarmUpFrames = 3000;  // memory is measured from here
constexpr long long kMemoryGrowthLimit = 16ll << 20;

unsigned long EnvNumber(const char *name, unsigned long fallback)
{
	const char *text = getenv(name);
	if (text == nullptr || *text == '\0')
		return fallback;
	return strtoul(text, nullptr, 10);
}

long long ResidentBytes()
{
	std::ifstream statm("/proc/self/statm");
	long long total = 0, resident = 0;
	statm >> total >> resident;
	return resident * sysconf(_SC_PAGESIZE);
}

// The memory that must stay flat. Under AddressSanitizer the resident size
// also holds the quarantine of freed blocks, which fills up to its limit by
// design; there the live heap is measured instead.
long long MeasuredBytes()
{
#ifdef SOAK_UNDER_ASAN
	return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
	return ResidentBytes();
#endif
}

// A stage the demo reaches and a tile to stand on there.
struct StageEntry
{
	int stage, tile_x, tile_y;
};

// Every stage row the demo's scripts transfer to (<TRAssss:eeee:xxxx:yyyy,
// at the tile the first such transfer gives), read from the built scripts
// below `data_folder`, and the opening demo's row, which the game enters by
// itself; in ascending order. The list grows with the demo.
std::vector<StageEntry> DemoStages(const std::string &data_folder)
{
	std::vector<StageEntry> stages = {{72, 3, 3}};
	// In the order of their paths, so that the first transfer is the same on
	// every file system.
	std::vector<std::filesystem::path> scripts;
	std::error_code error;
	for (std::filesystem::recursive_directory_iterator it(data_folder, error), end; !error && it != end; it.increment(error))
		if (it->is_regular_file() && it->path().extension() == ".tsc")
			scripts.push_back(it->path());
	std::sort(scripts.begin(), scripts.end());
	for (const std::filesystem::path &script : scripts)
	{
		std::ifstream in(script, std::ios::binary);
		std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		if (text.empty())
			continue;
		// Descrambled as the script loader does it.
		const size_t middle = text.size() / 2;
		const unsigned char key = text[middle] != 0 ? static_cast<unsigned char>(text[middle]) : static_cast<unsigned char>(SCRIPT_DEFAULT_KEY);
		for (size_t i = 0; i < text.size(); ++i)
			if (i != middle)
				text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - key);
		static const std::regex kTransfer("<TRA([0-9]{4}).([0-9]{4}).([0-9]{4}).([0-9]{4})");
		for (std::sregex_iterator m(text.begin(), text.end(), kTransfer), none; m != none; ++m)
		{
			const StageEntry entry = {std::stoi((*m)[1]), std::stoi((*m)[3]), std::stoi((*m)[4])};
			bool known = false;
			for (const StageEntry &seen : stages)
				known = known || seen.stage == entry.stage;
			if (!known && entry.stage >= 0 && entry.stage < STAGE_COUNT)
				stages.push_back(entry);
		}
	}
	std::sort(stages.begin(), stages.end(), [](const StageEntry &a, const StageEntry &b) { return a.stage < b.stage; });
	return stages;
}

template <typename T, size_t N>
bool PointsInto(const T *p, const T (&pool)[N])
{
	const std::less<const T *> before;
	return !before(p, pool) && before(p, pool + N);
}

// The first fault in the pools, or an empty string.
std::string PoolFault()
{
	char text[160];
	for (int i = 0; i < NPC_MAX; ++i)
	{
		const NPCHAR &npc = gNPC[i];
		if (!(npc.state & STATE_ALIVE))
			continue;
		if (npc.npc_code < 0 || npc.npc_code >= NPC_TYPE_COUNT)
		{
			snprintf(text, sizeof(text), "NPC %d has type %d", i, npc.npc_code);
			return text;
		}
		if (npc.parent != nullptr && !PointsInto(npc.parent, gNPC) && !PointsInto(npc.parent, gBoss))
		{
			snprintf(text, sizeof(text), "NPC %d has a parent outside the pools", i);
			return text;
		}
	}
	for (int i = 0; i < BOSS_MAX; ++i)
	{
		const NPCHAR &part = gBoss[i];
		if ((part.state & STATE_ALIVE) && part.parent != nullptr && !PointsInto(part.parent, gNPC) && !PointsInto(part.parent, gBoss))
		{
			snprintf(text, sizeof(text), "boss part %d has a parent outside the pools", i);
			return text;
		}
	}
	for (int i = 0; i < BULLET_MAX; ++i)
	{
		if ((gBul[i].state & STATE_ALIVE) && (gBul[i].bullet_code < 0 || gBul[i].bullet_code >= BULLET_KIND_COUNT))
		{
			snprintf(text, sizeof(text), "bullet %d has kind %d", i, gBul[i].bullet_code);
			return text;
		}
	}
	for (int i = 0; i < CARET_MAX; ++i)
	{
		if (gCrt[i].state != 0 && (gCrt[i].caret_code < 0 || gCrt[i].caret_code >= CARET_KIND_COUNT))
		{
			snprintf(text, sizeof(text), "caret %d has kind %d", i, gCrt[i].caret_code);
			return text;
		}
	}
	// An idle interpreter keeps the last position until the next event starts.
	if (gTS.size < 0 || gTS.size >= TEXT_SCRIPT_BUFFER_SIZE || (gTS.mode != TS_MODE_IDLE && (gTS.read_pos < 0 || gTS.read_pos > gTS.size)))
	{
		snprintf(text, sizeof(text), "script read position %d outside the %lld loaded bytes", gTS.read_pos, gTS.size);
		return text;
	}
	return std::string();
}

bool WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

std::vector<unsigned char> ReadBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put32(std::vector<unsigned char> *bytes, size_t at, int value)
{
	for (int i = 0; i < 4; ++i)
		(*bytes)[at + i] = static_cast<unsigned char>(static_cast<unsigned int>(value) >> (8 * i));
}

struct SoakRun
{
	unsigned long frames = 0;
	std::mt19937 random;
	std::string folder;
	std::vector<std::string> stage_profiles; // valid profiles, one per demo stage
	std::vector<std::string> bad_files;
	unsigned long release_at[KEY_INDEX_COUNT] = {};
	// Resident sizes after the warm-up, at the end and the highest of the
	// samples taken every 1000 frames; and what MeasuredBytes judges.
	long long memory_start = 0;
	long long memory_end = 0;
	long long memory_peak = 0;
	long long measured_start = 0;
	long long measured_end = 0;
	std::string fault;
	unsigned long fault_frame = 0;
	bool visited[STAGE_COUNT] = {};
	unsigned long drops = 0, focus_changes = 0, losses = 0, escapes = 0;

	bool Chance(unsigned int one_in)
	{
		return random() % one_in == 0;
	}

	unsigned long Between(unsigned long low, unsigned long high)
	{
		return low + random() % (high - low + 1);
	}

	// Once the new game runs: a valid profile of it for each stage the demo
	// reaches, and damaged copies.
	void MakeDropFiles()
	{
		if (!SaveProfile("soak-base.dat"))
		{
			fault = "the new game's profile could not be saved";
			return;
		}
		const std::vector<unsigned char> base = ReadBytes(folder + "/soak-base.dat");
		const std::vector<StageEntry> stages = DemoStages(folder + "/data");
		std::string listed;
		bool new_game_listed = false;
		for (const StageEntry &entry : stages)
		{
			listed += " " + std::to_string(entry.stage);
			new_game_listed = new_game_listed || entry.stage == 13;
		}
		printf("soak: profiles of the stages:%s\n", listed.c_str());
		// The new game's stage is the first the scripts transfer to; without
		// it the scripts were not read.
		if (!new_game_listed)
		{
			fault = "no transfer to the new game's stage found in the demo's scripts";
			return;
		}
		for (const StageEntry &entry : stages)
		{
			std::vector<unsigned char> bytes = base;
			Put32(&bytes, PROFILE_OFFSET_STAGE, entry.stage);
			Put32(&bytes, PROFILE_OFFSET_X, entry.tile_x * 0x2000);
			Put32(&bytes, PROFILE_OFFSET_Y, entry.tile_y * 0x2000);
			const std::string path = folder + "/soak-stage" + std::to_string(entry.stage) + ".dat";
			if (WriteBytes(path, bytes))
				stage_profiles.push_back(path);
		}
		for (int i = 0; i < 8; ++i)
		{
			std::vector<unsigned char> bytes = base;
			switch (i % 4)
			{
			case 0: // a few bytes flipped anywhere
				for (int k = 0; k < 4; ++k)
					bytes[random() % bytes.size()] ^= static_cast<unsigned char>(1 + random() % 255);
				break;
			case 1: // cut short
				bytes.resize(random() % bytes.size());
				break;
			case 2: // a field out of range (stage, song, selection, weapons, life)
				Put32(&bytes, 8 + 4 * (random() % 12), static_cast<int>(random()));
				break;
			default: // random bytes of any length
				bytes.resize(random() % 3000);
				for (unsigned char &b : bytes)
					b = static_cast<unsigned char>(random());
				break;
			}
			const std::string path = folder + "/soak-bad" + std::to_string(i) + ".dat";
			if (WriteBytes(path, bytes))
				bad_files.push_back(path);
		}
		bad_files.push_back(folder + "/no-such-file.dat");
	}

	bool trace = getenv("GAME_SOAK_TRACE") != nullptr;
	void Trace(unsigned long frame, const char *what)
	{
		if (trace)
			printf("soak: frame %lu: %s (stage %d)\n", frame, what, gStageNo);
	}

	void PressKey(unsigned long frame, int key, unsigned long held)
	{
		headless::ScheduleKey(frame + 1, key, true);
		headless::ScheduleKey(frame + 1 + held, key, false);
		release_at[key] = frame + 1 + held;
	}

	void RandomInput(unsigned long frame)
	{
		struct KeyHabit
		{
			int key;
			unsigned int one_in; // chance of a new press each frame
			unsigned long shortest, longest;
		};
		static const KeyHabit kHabits[] = {
			{KEY_LEFT, 12, 2, 90}, {KEY_RIGHT, 12, 2, 90}, {KEY_UP, 30, 1, 40},
			{KEY_DOWN, 40, 1, 30}, {kZ, 15, 1, 25}, {kX, 10, 1, 60},
			{KEY_A, 300, 1, 3}, {kS, 300, 1, 3}, {kQ, 900, 1, 4},
			{kW, 1500, 1, 4}, {KEY_LEFT_SHIFT, 400, 1, 5}, {KEY_F5, 5000, 1, 2}};
		for (const KeyHabit &habit : kHabits)
			if (frame >= release_at[habit.key] && Chance(habit.one_in))
			{
				PressKey(frame, habit.key, Between(habit.shortest, habit.longest));
				if (habit.one_in >= 300)
					Trace(frame, ("key " + std::to_string(habit.key)).c_str());
			}

		// Escape is always followed by "continue": a second Escape would quit.
		if (frame >= release_at[KEY_ESCAPE] && Chance(2500))
		{
			const unsigned long wait = Between(3, 40);
			PressKey(frame, KEY_ESCAPE, 2);
			PressKey(frame + wait, KEY_F1, 2);
			release_at[KEY_ESCAPE] = frame + wait + 4;
			++escapes;
			Trace(frame, "escape, then continue");
		}
		if (Chance(3000))
		{
			const unsigned long away = Between(1, 30);
			headless::ScheduleFocus(frame + 1, false);
			headless::ScheduleFocus(frame + 1 + away, true);
			++focus_changes;
			Trace(frame, "focus change");
		}
		if (Chance(2500))
		{
			headless::ScheduleRenderTargetReset(frame + 1);
			++losses;
			Trace(frame, "render-target loss");
		}
		if (!stage_profiles.empty() && Chance(1500))
		{
			// Mostly moves to another stage; sometimes damaged input.
			const bool valid = Chance(2);
			const std::vector<std::string> &pool = valid ? stage_profiles : bad_files;
			headless::ScheduleDrop(frame + 1, pool[random() % pool.size()]);
			++drops;
			Trace(frame, "drop");
		}
	}

	void OnPresent(unsigned long frame)
	{
		if (!fault.empty())
			return;
		fault = PoolFault();
		if (!fault.empty())
		{
			fault_frame = frame;
			headless::ScheduleQuit(frame + 1);
			return;
		}

		if (frame >= kRandomPlayFrom && gStageNo >= 0 && gStageNo < STAGE_COUNT)
			visited[gStageNo] = true;
		if (frame == kRandomPlayFrom)
			MakeDropFiles();
		if (frame >= kRandomPlayFrom)
			RandomInput(frame);

		if (frame == kWarmUpFrames)
		{
			memory_start = ResidentBytes();
			measured_start = MeasuredBytes();
		}
		if (frame >= kWarmUpFrames && frame % 1000 == 0)
		{
			const long long now = ResidentBytes();
			memory_peak = now > memory_peak ? now : memory_peak;
		}
		if (frame == frames)
		{
			memory_end = ResidentBytes();
			measured_end = MeasuredBytes();
		}
	}
};

TEST(Soak, RandomPlayKeepsThePoolsSoundAndTheMemoryFlat)
{
	headless::Reset();
	headless::SetEcho(false);
	headless::SetDrawLogCapacity(0);

	SoakRun run;
	run.frames = EnvNumber("GAME_SOAK_FRAMES", 100000);
	ASSERT_GT(run.frames, kWarmUpFrames) << "GAME_SOAK_FRAMES must exceed the warm-up";
	const unsigned long seed = EnvNumber("GAME_SOAK_SEED", 1);
	run.random.seed(static_cast<std::mt19937::result_type>(seed));
	// A folder of its own, so that runs with other seeds can go side by side.
	run.folder = headless::MakeModuleFolder("soak-" + std::to_string(seed) + "-" + std::to_string(getpid()));
	ASSERT_FALSE(run.folder.empty());

	// Skip the opening demo, let go on the title, then start a new game.
	headless::ScheduleKey(0, kZ, true);
	headless::ScheduleKey(30, kZ, false);
	headless::ScheduleKey(40, kZ, true);
	headless::ScheduleKey(45, kZ, false);
	headless::ScheduleQuit(run.frames);
	headless::SetPresentHook([&run](unsigned long frame) { run.OnPresent(frame); });

	std::string program = run.folder + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	const int exit_code = GameEntry(1, argv);
	headless::SetPresentHook({});

	printf("soak: %lu frames of %lu, %lu drops, %lu focus changes, %lu render-target losses, %lu escapes\n",
		headless::Frame(), run.frames, run.drops, run.focus_changes, run.losses, run.escapes);
	std::string stages;
	int stage_count = 0;
	for (int i = 0; i < STAGE_COUNT; ++i)
	{
		if (run.visited[i])
		{
			stages += " " + std::to_string(i);
			++stage_count;
		}
	}
	printf("soak: stages visited:%s\n", stages.c_str());
	printf("soak: resident memory %lld KiB after the warm-up, %lld KiB at the end, %lld KiB at the highest sample\n",
		run.memory_start / 1024, run.memory_end / 1024, run.memory_peak / 1024);
#ifdef SOAK_UNDER_ASAN
	printf("soak: live heap %lld KiB after the warm-up, %lld KiB at the end\n", run.measured_start / 1024, run.measured_end / 1024);
#endif

	if (headless::Frame() < run.frames)
	{
		const std::vector<headless::LogLine> &lines = headless::LogLines();
		for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
			printf("soak: log: %s%s\n", lines[i].error ? "ERROR: " : "", lines[i].text.c_str());
		printf("soak: ended with %lu events pending, %lu exhausted waits, script mode %d, flags %#x\n", static_cast<unsigned long>(headless::PendingEvents()),
			headless::Platform().exhausted_waits, gTS.mode, static_cast<unsigned int>(g_GameFlags));
		for (const headless::MessageBoxRecord &box : headless::MessageBoxes())
			printf("soak: box at frame %lu: %s: %s\n", box.frame, box.title.c_str(), box.text.c_str());
	}
	EXPECT_EQ(run.fault, "") << "at frame " << run.fault_frame;
	EXPECT_EQ(exit_code, 0);
	EXPECT_GE(headless::Frame(), run.frames) << "the game ended early";
	// Dropped profiles move the game between the demo's stages.
	if (run.frames >= 20000)
	{
		EXPECT_GE(stage_count, 2);
	}
	ASSERT_GT(run.measured_start, 0);
	ASSERT_GT(run.measured_end, 0);
	EXPECT_LT(run.measured_end - run.measured_start, kMemoryGrowthLimit);
}

} // namespace
