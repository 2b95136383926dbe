#include "FuzzGame.h"

#include <cstdio>

#include "ArmsItem.h"
#include "BossLife.h"
#include "Bullet.h"
#include "Caret.h"
#include "Config.h"
#include "Credit.h"
#include "Draw.h"
#include "Fade.h"
#include "Flags.h"
#include "Flash.h"
#include "Game.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Main.h"
#include "Map.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcTbl.h"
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
	InitSkipFlags();
	InitMapData2();
	InitCreditScript();

	// The start of the action mode, and a new game's stage.
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	InitMyChar();
	InitNpChar();
	InitBullet();
	InitCaret();
	InitStar();
	InitFade();
	InitFlash();
	ClearArmsData();
	ClearItemData();
	ClearPermitStage();
	StartMapping();
	InitFlags();
	InitBossLife();
	if (!TransferStage(13, 200, 10, 8))
		return false;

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
		booted = true;
		boot_ok = BootOnce(name);
		if (!boot_ok)
			fprintf(stderr, "fuzz: the game did not start\n");
	}
	return boot_ok;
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
	const bool written = size == 0 || fwrite(data, 1, size, file) == size;
	return fclose(file) == 0 && written;
}

void LimitPresents(unsigned long frames)
{
	present_limit = headless::Frame() + frames;
	quit_scheduled = false;
}

} // namespace fuzzgame
