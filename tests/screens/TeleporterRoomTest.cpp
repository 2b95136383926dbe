// The demo's teleporter room on the built data: its teleporter learns two
// destinations and opens the screen, and each way out of the screen leads
// where the room's script says.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Common.h"
#include "Draw.h"
#include "Fade.h"
#include "Game.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "ScreensSupport.h"
#include "SelStage.h"
#include "Stage.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace
{

constexpr int TELEPORTER_ROOM = 12;
constexpr int NEW_GAME_STAGE = 13;

struct WayOut
{
	const char *name;
	int event;        // what the player checks in the room
	int rights;       // Right presses on the teleporter screen
	int closing_key;  // OK or Cancel there (-1: the screen is not opened)
	int stage;        // where the player ends up
	const char *line; // the message box's first line afterwards ("" none)
};

void PrintTo(const WayOut &w, std::ostream *os)
{
	*os << w.name;
}

const WayOut kWaysOut[] = {
	{"TeleporterToTheGrotto", 300, 0, screenstest::KEY_OK, NEW_GAME_STAGE, ""},
	{"TeleporterToTheSilentRuins", 300, 1, screenstest::KEY_OK, TELEPORTER_ROOM, "The pillars on the far side are"},
	{"TeleporterCancelled", 300, 1, screenstest::KEY_CANCEL, TELEPORTER_ROOM, ""},
	{"DoorToTheGrotto", 310, 0, -1, NEW_GAME_STAGE, ""},
};

class TeleporterRoom : public testing::TestWithParam<WayOut>
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		const std::string module = headless::MakeModuleFolder(std::string("screens_room_") + GetParam().name);
		ASSERT_FALSE(module.empty());
		gModulePath = module;
		gDataPath = module + "/data";
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("teleporter room", 320, 240, 0));
		InitTextObject(nullptr);
		ASSERT_TRUE(InitTextScript2());
		ASSERT_TRUE(LoadGenericData());
		ASSERT_TRUE(InitMapData2());
		ASSERT_TRUE(LoadNpcTable((gDataPath + "/npc.tbl").c_str()));
		gKeyLeft = KEYBIT_ARROW_LEFT;
		gKeyRight = KEYBIT_ARROW_RIGHT;
		gKeyOk = KEYBIT_Z;
		gKeyCancel = KEYBIT_X;
		InitMyChar();
		InitNpChar();
		InitFade();
		ClearPermitStage();
		headless::ScheduleQuit(3000); // a script that never ends still returns
	}

	void TearDown() override
	{
		headless::SetPresentHook(nullptr);
		ReleaseNpcTable();
		EndMapData();
		EndTextScript();
		EndTextObject();
		EndDirectDraw();
	}
};

TEST_P(TeleporterRoom, LeadsWhereTheScriptSays)
{
	const WayOut &way = GetParam();
	ASSERT_TRUE(TransferStage(TELEPORTER_ROOM, 100, 3, 12));
	ASSERT_EQ(gStageNo, TELEPORTER_ROOM);

	// Once the teleporter screen shows, press its keys.
	bool screen_seen = false;
	headless::SetPresentHook([&](unsigned long frame) {
		if (screen_seen || GetTextScriptPath() != "StageSelect.tsc")
			return;
		screen_seen = true;
		for (int i = 0; i < way.rights; ++i)
			headless::ScheduleKeyPress(frame + 2 + 3 * i, KEY_RIGHT);
		headless::ScheduleKeyPress(frame + 12, way.closing_key);
	});

	// Let the arrival event finish, then check the thing in the room.
	for (int frame = 0; frame < 100 && (g_GameFlags & GAMEFLAG_EVENT_RUNNING); ++frame)
	{
		GetTrg();
		ProcFade();
		ASSERT_EQ(TextScriptProc(), MODAL_CONTINUE);
		ASSERT_TRUE(Flip_SystemTask());
	}
	ASSERT_FALSE(g_GameFlags & GAMEFLAG_EVENT_RUNNING) << "the arrival event ends";
	ASSERT_TRUE(StartTextScript(way.event));
	for (int frame = 0; frame < 300 && (g_GameFlags & GAMEFLAG_EVENT_RUNNING) && gStageNo == TELEPORTER_ROOM; ++frame)
	{
		GetTrg();
		ProcFade();
		ASSERT_EQ(TextScriptProc(), MODAL_CONTINUE);
		ASSERT_TRUE(Flip_SystemTask());
		if (way.line[0] != '\0' && std::string(gTextScriptLine[0]) == way.line)
			break;
	}

	EXPECT_EQ(screen_seen, way.closing_key != -1);
	EXPECT_EQ(gStageNo, way.stage);
	if (way.line[0] != '\0')
	{
		EXPECT_STREQ(gTextScriptLine[0], way.line);
	}
	if (way.closing_key != -1)
	{
		EXPECT_EQ(gPermitStage[0].icon, 2);
		EXPECT_EQ(gPermitStage[1].icon, 8);
	}
	if (way.closing_key == screenstest::KEY_CANCEL)
	{
		EXPECT_FALSE(g_GameFlags & GAMEFLAG_EVENT_RUNNING) << "event 0 ends the event";
	}
	EXPECT_TRUE(headless::MessageBoxes().empty()) << headless::MessageBoxes().front().text;
}

INSTANTIATE_TEST_SUITE_P(Screens, TeleporterRoom, testing::ValuesIn(kWaysOut),
	[](const testing::TestParamInfo<WayOut> &info) { return std::string(info.param.name); });

} // namespace
