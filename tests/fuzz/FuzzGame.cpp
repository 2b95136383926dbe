/*
 * Starts the game once per process and gives the fuzz targets a repeatable state, writable data
 * files and a bounded way to run frames. Boot stores the module and data folder paths that the
 * resets and file helpers build on, so it has to succeed before anything else is called. A target
 * then resets with FreshStage or FreshStart, writes its input and hands it to a loader.
 * LimitPresents and the present hook share the frame limit and the flag that a quit is already
 * scheduled.
 */
#include "FuzzGame.h"

#include <cstdio>
#include <vector>

#include "ArmsItem.h"
#include "Back.h"
#include "Boss.h"
#include "BulHit.h"
#include "BossLife.h"
#include "Bullet.h"
#include "Caret.h"
#include "Config.h"
#include "Credit.h"
#include "DataFormats.h"
#include "Draw.h"
#include "Fade.h"
#include "Flags.h"
#include "Flash.h"
#include "Game.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Main.h"
#include "MycHit.h"
#include "Frame.h"
#include "NpcHit.h"
#include "Shoot.h"
#include "ValueView.h"
#include "Map.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "Profile.h"
#include "Stage.h"
#include "SelStage.h"
#include "Sound.h"
#include "Star.h"
#include "TextScr.h"
#include "Triangle.h"
#include "backends/Platform.h"

namespace fuzzgame
{
namespace
{
bool booted = false;
bool boot_ok = false;
std::string module_folder;
std::string data_folder;
unsigned long present_limit = 0; // frame number at which the window closes
bool quit_scheduled = false;

// The random generator at its seed, no keys held, no credits rolling and no
// save files in the module folder, as at start-up.
void StartFresh()
{
	ReleaseCreditScript();
	InitCreditScript();
	grcGame.left = 0;
	gKey = 0;
	gKeyTrg = 0;
	msvc_srand(0);
	// The result is ignored, since a missing file is the state wanted here.
	remove((module_folder + "/" + PROFILE_FILE_NAME).c_str());
	remove((module_folder + "/" + BEST_TIME_FILE_NAME).c_str());
}

// That, and the start of the action mode on a new game's stage: the state
// every input of a target that runs the world starts from.
bool StartFreshStage()
{
	// The seed is set before the stage is entered, so any random numbers drawn on the way in are
	// the same for every input.
	StartFresh();
	ResetActionState();
	InitSkipFlags();
	return TransferStage(13, 200, 10, 8);
}

// Stops at the first step that fails and does not undo the steps before it.
bool BootOnce(const char *name)
{
	headless::Reset();
	headless::SetEcho(false);
	headless::SetDrawLogCapacity(0);
	module_folder = headless::MakeModuleFolder(name);
	if (module_folder.empty())
	{
		fprintf(stderr, "fuzz: cannot copy the data directory %s\n", headless::DataDirectory().c_str());
		return false;
	}
	data_folder = module_folder + "/data";

	if (!Backend_Init(DragAndDropCallback, WindowFocusCallback))
		return false;
	gModulePath = module_folder;
	gDataPath = data_folder;

	CONFIGDATA conf;
	DefaultConfigData(&conf);
	AssignKeys(&conf);
	if (!StartDirectDraw("fuzz", 320, 240, 0))
		return false;
	InitDirectSound();
	InitTextObject(conf.font_name);
	InitTriangleTable();

	if (!LoadGenericData())
		return false;
	if (!LoadNpcTable((data_folder + "/npc.tbl").c_str()))
		return false;
	InitTextScript2();
	InitMapData2();

	if (!StartFreshStage())
		return false;
	// Installed last, because the limit is still 0 during the start and the first present would
	// otherwise schedule a quit.
	headless::SetPresentHook([](unsigned long frame) {
		if (frame >= present_limit && !quit_scheduled)
		{
			headless::ScheduleQuit(frame);
			quit_scheduled = true;
		}
	});
	return true;
}
} // namespace

bool Boot(const char *name)
{
	if (!booted)
	{
		// Set before the attempt, so a failed start is remembered and reported again by later
		// calls instead of being retried.
		booted = true;
		boot_ok = BootOnce(name);
		if (!boot_ok)
			fprintf(stderr, "fuzz: the game did not start\n");
	}
	return boot_ok;
}

void FreshStage()
{
	if (!StartFreshStage())
		__builtin_trap();
}

void FreshStart()
{
	StartFresh();
}

const std::string &ModuleFolder()
{
	return module_folder;
}

const std::string &DataFolder()
{
	return data_folder;
}

bool WriteDataFile(const std::string &relative_path, const unsigned char *data, size_t size)
{
	FILE *file = fopen((data_folder + "/" + relative_path).c_str(), "wb");
	if (file == nullptr)
		return false;
	// An empty input skips fwrite, whose data pointer may then be null, and leaves an empty file.
	const bool written = size == 0 || fwrite(data, 1, size, file) == size;
	// fclose comes first so that the file is closed even after a short write; it can also report a
	// failed flush.
	return fclose(file) == 0 && written;
}

std::vector<unsigned char> Scrambled(const unsigned char *data, size_t size)
{
	std::vector<unsigned char> out(data, data + size);
	if (size == 0)
		return out;
	// The middle byte stays as it is, so the key can be read back from the file. Bytes 1, 2, 3
	// have key 2 and become 3, 2, 5; sums wrap at 256.
	const size_t middle = size / 2;
	const unsigned char key = out[middle] != 0 ? out[middle] : (unsigned char)SCRIPT_DEFAULT_KEY;
	for (size_t i = 0; i < size; ++i)
		if (i != middle)
			out[i] = (unsigned char)(out[i] + key);
	return out;
}

void LimitPresents(unsigned long frames)
{
	// At frame 100 a limit of 12 gives 112, and the first present numbered 112 or higher schedules
	// the quit.
	present_limit = headless::Frame() + frames;
	quit_scheduled = false;
}

void RunWorldFrames(int frames)
{
	for (int i = 0; i < frames; ++i)
	{
		int fx, fy;
		if (g_GameFlags & GAMEFLAG_WORLD_RUNS)
		{
			ActMyChar((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) != 0);
			ActStar();
			ActNpChar();
			ActBossChar();
			ActValueView();
			ActBack();
			ResetMyCharFlag();
			HitMyCharMap();
			HitMyCharNpChar();
			HitMyCharBoss();
			HitNpCharMap();
			HitBossMap();
			HitBulletMap();
			HitNpCharBullet();
			HitBossBullet();
			if (g_GameFlags & GAMEFLAG_PLAYER_CONTROL)
				ShootBullet();
			ActBullet();
			ActCaret();
			MoveFrame3();
			GetFramePosition(&fx, &fy);
			ActFlash(fx, fy);
			AnimationMyChar((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) != 0);
		}
		if (g_GameFlags & GAMEFLAG_CREDITS_RUNNING)
		{
			ActionCredit();
			ActionIllust();
			ActionStripper();
		}

		ProcFade();
		// Read again because the world block, which also sets these, may have been skipped.
		GetFramePosition(&fx, &fy);
		PutBack(fx, fy);
		PutStage_Back(fx, fy);
		PutBossChar(fx, fy);
		PutNpChar(fx, fy);
		PutBullet(fx, fy);
		PutMyChar(fx, fy);
		PutStar(fx, fy);
		PutMapDataVector(fx, fy);
		PutStage_Front(fx, fy);
		PutFront(fx, fy);
		PutFlash();
		PutCaret(fx, fy);
		PutValueView(fx, fy);
		PutBossLife();
		PutFade();
		if (g_GameFlags & GAMEFLAG_CREDITS_RUNNING)
		{
			PutIllust();
			PutStripper();
		}
	}
}

bool RestoreDataFile(const std::string &relative_path)
{
	FILE *in = fopen((headless::DataDirectory() + "/" + relative_path).c_str(), "rb");
	if (in == nullptr)
		return false;
	std::vector<unsigned char> bytes;
	unsigned char chunk[4096];
	size_t got;
	// A 10000-byte file arrives as chunks of 4096, 4096 and 1808 bytes, then 0 ends the loop.
	while ((got = fread(chunk, 1, sizeof(chunk), in)) > 0)
		bytes.insert(bytes.end(), chunk, chunk + got);
	fclose(in);
	return WriteDataFile(relative_path, bytes.data(), bytes.size());
}

} // namespace fuzzgame
