// The inventory screen: the cursor over the weapon row and the item grid, its
// drawing, and the screen's loop with its leaving rules on the headless back
// end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ArmsItem.h"
#include "Draw.h"
#include "EventScript.h"
#include "Game.h"
#include "Headless.h"
#include "ItemsSpySupport.h"
#include "KeyControl.h"
#include "Main.h"
#include "MyChar.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace
{

using Events = std::vector<int>;

// Compares the four edges, so that a recorded rectangle can be matched with an expected one by
// value.
bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Weapons 2, 3, 4 and items 10, 11, 12 ... fill the first slots.
void Hold(int weapons, int items)
{
	// Starting from empty lists ties codes to slots: weapon slot k holds code 2 + k and item slot
	// j holds code 10 + j. The cursor cases rely on this to read a slot out of an event number.
	ClearArmsData();
	ClearItemData();
	for (int k = 0; k < weapons; ++k)
		AddArmsData(2 + k, 0);
	for (int j = 0; j < items; ++j)
		AddItemData(10 + j);
}

// The inventory code reads its keys through these configurable masks. Setting them here gives the
// key bits of the tests a known meaning, whatever an earlier test left in the masks.
void UseDefaultKeyMasks()
{
	gKeyLeft = KEYBIT_ARROW_LEFT;
	gKeyRight = KEYBIT_ARROW_RIGHT;
	gKeyUp = KEYBIT_ARROW_UP;
	gKeyDown = KEYBIT_ARROW_DOWN;
	gKeyOk = KEYBIT_Z;
	gKeyCancel = KEYBIT_X;
	gKeyItem = KEYBIT_Q;
}

constexpr long long LEFT = KEYBIT_ARROW_LEFT;
constexpr long long RIGHT = KEYBIT_ARROW_RIGHT;
constexpr long long UP = KEYBIT_ARROW_UP;
constexpr long long DOWN = KEYBIT_ARROW_DOWN;
constexpr long long OK = KEYBIT_Z;

// --- the cursor ----------------------------------------------------------------

struct CursorCase
{
	// Doubles as the googletest name of the case, so it must be unique in its table and hold no
	// spaces or punctuation.
	const char *what;
	int weapons;
	int items;
	// 0 puts the cursor on the weapon row, 1 on the item grid.
	unsigned char active;
	int arms;
	int item;
	long long keys;
	unsigned char want_active;
	int want_arms;
	int want_item;
	// Event numbers carry the code under the cursor: 1000 + weapon code on the row, 5000 + item
	// code on the grid, and 6000 + item code when OK uses an item.
	Events want_events;
	// Sound 4 goes with a move that ends on the weapon row, sound 1 with one that ends on the
	// grid.
	std::vector<int> want_sounds;
};

// Runs the cursor without a window or scripts: the session leaves run_events off, so
// StartTextScript just records its number and answers true.
class CampCursor : public testing::TestWithParam<CursorCase>
{
protected:
	void SetUp() override
	{
		UseDefaultKeyMasks();
		spy = &itemstest::StartSpying();
	}
	void TearDown() override
	{
		itemstest::StopSpying();
	}
	itemstest::SpySession *spy = nullptr;
};

TEST_P(CampCursor, MovesAndStartsTheEntrysEvent)
{
	const CursorCase &c = GetParam();
	Hold(c.weapons, c.items);
	gCampActive = c.active;
	gSelectedArms = c.arms;
	gSelectedItem = c.item;
	// Writes the new presses directly instead of deriving them from the held keys, so the single
	// call below sees exactly this combination.
	gKeyTrg = c.keys;

	MoveCampCursor();

	EXPECT_EQ(gCampActive, c.want_active);
	EXPECT_EQ(gSelectedArms, c.want_arms);
	EXPECT_EQ(gSelectedItem, c.want_item);
	EXPECT_EQ(spy->events, c.want_events);
	EXPECT_EQ(spy->sounds, c.want_sounds);
}

// With items from code 10 and weapons from code 2, event 5016 means item slot 6 and 1004 means
// weapon slot 2. Targets past the end are pulled back to the last item: Down from slot 1 aims at
// slot 7 and gets 6, and Left from slot 6, the first column of row 1, aims at slot 11 and also
// gets 6. Event 5000 comes from an empty slot, whose code is 0.
const CursorCase kCursorCases[] = {
	// The grid of 7 items: row 0 holds items 0..5, row 1 item 6 alone.
	{"RightOnTheLastItemStays", 1, 7, 1, 0, 6, RIGHT, 1, 0, 6, {5016}, {1}},
	{"RightFromTheSixthColumnWrapsToTheFirst", 1, 7, 1, 0, 5, RIGHT, 1, 0, 0, {5010}, {1}},
	{"RightInsideARow", 1, 7, 1, 0, 2, RIGHT, 1, 0, 3, {5013}, {1}},
	{"LeftFromTheFirstColumnGoesToTheSixth", 1, 7, 1, 0, 0, LEFT, 1, 0, 5, {5015}, {1}},
	{"LeftOnAShortRowStopsAtTheLastItem", 1, 7, 1, 0, 6, LEFT, 1, 0, 6, {5016}, {1}},
	{"DownFromTheFirstRowGoesToTheSecond", 1, 7, 1, 0, 1, DOWN, 1, 0, 6, {5016}, {1}},
	{"DownFromTheLastRowReturnsToTheWeapons", 1, 7, 1, 0, 6, DOWN, 0, 0, 6, {1002}, {4}},
	{"UpFromTheFirstRowReturnsToTheWeapons", 1, 7, 1, 0, 3, UP, 0, 0, 3, {1002}, {4}},
	{"UpFromTheSecondRow", 1, 7, 1, 0, 6, UP, 1, 0, 0, {5010}, {1}},
	{"OkOnTheGridUsesTheItemSilently", 1, 7, 1, 0, 3, OK, 1, 0, 3, {6013}, {}},
	{"OkWithAMoveRunsTheMovesEvent", 1, 7, 1, 0, 3, OK | RIGHT, 1, 0, 4, {5014}, {1}},
	// The weapon row of 3 weapons.
	{"RightOnTheLastWeaponWraps", 3, 2, 0, 2, 0, RIGHT, 0, 0, 0, {1002}, {4}},
	{"LeftOnTheFirstWeaponWraps", 3, 2, 0, 0, 0, LEFT, 0, 2, 0, {1004}, {4}},
	{"DownFromTheWeaponsGoesToTheItems", 3, 2, 0, 1, 0, DOWN, 1, 1, 0, {5010}, {1}},
	{"UpWithoutItemsStaysOnTheWeapons", 3, 0, 0, 1, 0, UP, 0, 1, 0, {1003}, {4}},
	{"WithoutWeaponsTheRowKeepsSlotZero", 0, 2, 0, 0, 0, LEFT, 0, 0, 0, {1000}, {4}},
	{"NothingHeldNothingMoves", 0, 0, 0, 0, 0, RIGHT | DOWN, 0, 0, 0, {}, {}},
	// An event took every item while the cursor was on the grid.
	{"NoItemsLeftLeftStaysOnSlotZero", 1, 0, 1, 0, 0, LEFT, 1, 0, 0, {5000}, {1}},
	{"NoItemsLeftRightStaysOnSlotZero", 1, 0, 1, 0, 0, RIGHT, 1, 0, 0, {5000}, {1}},
};

INSTANTIATE_TEST_SUITE_P(Keys, CampCursor, testing::ValuesIn(kCursorCases),
	[](const testing::TestParamInfo<CursorCase> &info) { return std::string(info.param.what); });

// --- the drawing ---------------------------------------------------------------

class CampDrawing : public testing::Test
{
protected:
	// The session leaves draw off, so bitmaps and numbers are recorded without reaching the real
	// drawing functions, and no window or loaded sheet is needed.
	void SetUp() override
	{
		spy = &itemstest::StartSpying();
		ClearArmsData();
		ClearItemData();
		AddArmsData(2, 0);   // unlimited
		AddArmsData(5, 100); // 37 of 100 rounds, level 3
		gArmsData[1].ammo = 37;
		gArmsData[1].level = 3;
		// Item 9 stands in slot 1 because its icon lies on the second row of the sheet: with 8
		// icons of 32 by 16 per row, code 9 is column 1, row 1. Seven items are one more than a
		// grid row holds, so the last one opens the second row.
		for (int code : {1, 9, 3, 4, 5, 6, 7})
			AddItemData(code);
		gSelectedArms = 1;
		gSelectedItem = 1;
		// The titles start here and rise by one with each PutCampObject call until they reach 16,
		// so the first drawing shows them at 23.
		gCampTitleY = 24;
	}
	void TearDown() override
	{
		itemstest::StopSpying();
	}

	// Searches the whole recording, so it proves that a bitmap was drawn but says nothing about
	// order or repeats.
	bool Drawn(int surface, long long x, long long y, const RECT &rect) const
	{
		for (const itemstest::Blit &b : spy->blits)
			if (b.surface == surface && b.x == x && b.y == y && SameRect(b.rect, rect))
				return true;
		return false;
	}

	bool Numbered(int x, int y, int value) const
	{
		for (const itemstest::Number &n : spy->numbers)
			if (n.x == x && n.y == y && n.value == value)
				return true;
		return false;
	}

	// The rectangles drawn at (x, y) from the text-box sheet, frame by frame.
	std::vector<RECT> CursorFrames(long long x, long long y, int frames)
	{
		std::vector<RECT> shown;
		for (int i = 0; i < frames; ++i)
		{
			// Dropping the previous frame's records leaves one frame per turn. PutCampObject also
			// advances the blinking, so the turns show consecutive phases.
			spy->blits.clear();
			PutCampObject();
			for (const itemstest::Blit &b : spy->blits)
				if (b.surface == SURF_TEXT_BOX && b.x == x && b.y == y)
					shown.push_back(b.rect);
		}
		return shown;
	}

	itemstest::SpySession *spy = nullptr;
};

TEST_F(CampDrawing, DrawsTheFrameTheListsAndTheirNumbers)
{
	// With the grid active the weapon cursor stands still and can be listed below. The item cursor
	// blinks, and its phase at this point is not known, so it is left out of the list.
	gCampActive = 1;
	PutCampObject();

	struct Expected
	{
		int surface;
		long long x, y;
		RECT rect;
	};
	// Weapon slots are 40 apart (48, 88) and item slots 32 apart (48, 80), with 16 between item
	// rows (76, 92). A weapon icon starts at 16 times its code on the sheet: weapon 5 at 80.
	const Expected expected[] = {
		{SURF_TEXT_BOX, 38, 8, {0, 0, 244, 8}},
		{SURF_TEXT_BOX, 38, 16, {0, 8, 244, 16}},
		{SURF_TEXT_BOX, 38, 144, {0, 8, 244, 16}},
		{SURF_TEXT_BOX, 38, 152, {0, 16, 244, 24}},
		{SURF_TEXT_BOX, 48, 23, {80, 48, 144, 56}},   // weapon title, one frame on
		{SURF_TEXT_BOX, 48, 75, {80, 56, 144, 64}},   // item title, 52 below
		{SURF_TEXT_BOX, 88, 24, {40, 88, 80, 128}},   // the still weapon cursor
		{SURF_WEAPON_ICONS, 48, 24, {32, 0, 48, 16}}, // weapon 2
		{SURF_WEAPON_ICONS, 88, 24, {80, 0, 96, 16}}, // weapon 5
		{SURF_TEXT_BOX, 48, 40, {80, 80, 96, 88}},    // level label
		{SURF_TEXT_BOX, 88, 56, {72, 48, 80, 56}},    // slash
		{SURF_TEXT_BOX, 64, 48, {80, 48, 96, 56}},    // unlimited, twice
		{SURF_TEXT_BOX, 64, 56, {80, 48, 96, 56}},
		{SURF_ITEM_ICONS, 48, 76, {32, 0, 64, 16}},   // item 1
		{SURF_ITEM_ICONS, 80, 76, {32, 16, 64, 32}},  // item 9
		{SURF_ITEM_ICONS, 48, 92, {224, 0, 256, 16}}, // item 7 opens the second row
	};
	for (const Expected &e : expected)
		EXPECT_TRUE(Drawn(e.surface, e.x, e.y, e.rect)) << e.surface << " at " << e.x << ", " << e.y;

	// The middle piece repeats every 8 units from y 16 to y 144: (144 - 16) / 8 + 1 = 17. The test
	// on rect.top leaves out the top and bottom pieces, which share x 38.
	int middle_rows = 0;
	for (const itemstest::Blit &b : spy->blits)
		middle_rows += b.x == 38 && b.rect.top == 8;
	EXPECT_EQ(middle_rows, 17);

	EXPECT_TRUE(Numbered(48, 40, 1));
	EXPECT_TRUE(Numbered(88, 40, 3));
	EXPECT_TRUE(Numbered(88, 48, 37));
	EXPECT_TRUE(Numbered(88, 56, 100));
	EXPECT_FALSE(Numbered(48, 48, 0)); // no numbers for the unlimited weapon
	// The first weapon's unlimited label sits 16 to the right of its slot, at 64. The same place
	// for the second slot is 88 + 16 = 104, and it must stay free because that weapon has a
	// maximum.
	EXPECT_FALSE(Drawn(SURF_TEXT_BOX, 104, 48, {80, 48, 96, 56}));
}

TEST_F(CampDrawing, TheTitlesSlideUpToTheirPlace)
{
	std::vector<long long> ys;
	for (int i = 0; i < 10; ++i)
	{
		spy->blits.clear();
		PutCampObject();
		// The rectangle singles out the weapon title; the item title starts at 56 on the sheet.
		for (const itemstest::Blit &b : spy->blits)
			if (b.rect.top == 48 && b.rect.left == 80 && b.rect.right == 144)
				ys.push_back(b.y);
	}
	// From 24, eight calls bring the title to 16, and the last two show that it stops there.
	EXPECT_EQ(ys, (std::vector<long long>{23, 22, 21, 20, 19, 18, 17, 16, 16, 16}));
}

TEST_F(CampDrawing, OnlyTheActiveCursorBlinksEveryTwoFrames)
{
	struct Cursor
	{
		unsigned char active;
		long long x, y;
		RECT blink;
		RECT still;
		long long other_x, other_y;
		RECT other;
	};
	// Slot 1 is selected in both lists, which puts the weapon cursor at 48 + 40 = 88 and the item
	// cursor at 48 + 32 = 80. Each entry pairs the active cursor with the other one, which must
	// keep its still rectangle.
	const Cursor cursors[] = {
		{0, 88, 24, {0, 88, 40, 128}, {40, 88, 80, 128}, 80, 76, {80, 104, 112, 120}},
		{1, 80, 76, {80, 88, 112, 104}, {80, 104, 112, 120}, 88, 24, {40, 88, 80, 128}},
	};
	for (const Cursor &c : cursors)
	{
		SCOPED_TRACE(static_cast<int>(c.active));
		gCampActive = c.active;
		const std::vector<RECT> shown = CursorFrames(c.x, c.y, 8);
		ASSERT_EQ(shown.size(), 8u);
		int blinks = 0;
		int changes = 0;
		for (size_t i = 0; i < shown.size(); ++i)
		{
			EXPECT_TRUE(SameRect(shown[i], c.blink) || SameRect(shown[i], c.still)) << i;
			blinks += SameRect(shown[i], c.blink);
			if (i > 0 && !SameRect(shown[i], shown[i - 1]))
			{
				++changes;
				// Two changes in consecutive frames would mean a phase that lasted a single frame.
				EXPECT_TRUE(i < 2 || SameRect(shown[i - 1], shown[i - 2])) << "changed twice in a row at " << i;
			}
		}
		// The blink counter may start anywhere in its cycle. Eight frames cover two cycles of
		// four, so four of them blink in any case. There are 3 changes when the run starts on a
		// phase boundary and 4 when it starts inside a phase.
		EXPECT_EQ(blinks, 4);
		EXPECT_GE(changes, 3);

		const std::vector<RECT> other = CursorFrames(c.other_x, c.other_y, 4);
		ASSERT_EQ(other.size(), 4u);
		for (const RECT &r : other)
			EXPECT_TRUE(SameRect(r, c.other));
	}
}

// --- the screen ----------------------------------------------------------------

// The description events: 1002 and 5002 give control back at once, 1003 and
// 5001 keep it for good, 6002 keeps it for a few frames.
const char kArmsItemScript[] =
	"#1000\n<END\n"
	"#1002\n<END\n"
	"#1003\n<KEY<WAI9999<END\n"
	"#5001\n<KEY<WAI9999<END\n"
	"#5002\n<END\n"
	"#6002\n<KEY<WAI0003<END\n";
// The lengths of this script and the next matter: after the screen closes, the loaded script must
// be exactly as long as both together.
const char kHeadScript[] = "#0001\n<END\n";
const char kStageScript[] = "#0100\n<END\n";

constexpr int kQuitFrame = 60; // every run ends here at the latest

class CampScreen : public testing::Test
{
protected:
	// Brings up what CampLoop needs to run for real: script files in a folder of the test's own,
	// the headless back end, a window and a loaded stage script.
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
		const std::string folder = headless::MakeModuleFolder(std::string("items_") + info->test_suite_name() + "_" + info->name(), false);
		ASSERT_FALSE(folder.empty());
		// Both paths must be set before the scripts are written, since WriteScript builds its file
		// names from gDataPath.
		gModulePath = folder;
		gDataPath = folder + "/data";
		std::filesystem::create_directories(gDataPath + "/Stage");
		ASSERT_TRUE(WriteScript("ArmsItem.tsc", kArmsItemScript));
		ASSERT_TRUE(WriteScript("Head.tsc", kHeadScript));
		ASSERT_TRUE(WriteScript("Stage/Test.tsc", kStageScript));

		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		ASSERT_TRUE(StartDirectDraw("items test", 320, 240, 0));
		ASSERT_TRUE(InitTextScript2());
		ASSERT_TRUE(LoadTextScript_Stage("Stage/Test.tsc"));

		UseDefaultKeyMasks();
		// Updates the triggers with no key held, so that a key left over from an earlier test does
		// not affect which presses count as new.
		gKey = 0;
		GetTrg();
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		gMC = MYCHAR();
		// Not the value the screen leaves behind, so the 32 checked after closing shows that
		// CampLoop wrote it.
		gArmsEnergyX = 0;

		spy = &itemstest::StartSpying();
		// The leaving rules depend on whether a script holds control, so here the events must
		// really run as well as be recorded.
		spy->run_events = true;
		headless::ScheduleQuit(kQuitFrame);
	}

	void TearDown() override
	{
		itemstest::StopSpying();
		EndTextScript();
		EndDirectDraw();
	}

	static bool WriteScript(const std::string &name, const std::string &text)
	{
		// Script files are stored scrambled; working on a copy leaves the caller's text as it is.
		std::vector<unsigned char> bytes(text.begin(), text.end());
		ScrambleScript(&bytes);
		FILE *fp = fopen((gDataPath + "/" + name).c_str(), "wb");
		if (fp == nullptr)
			return false;
		const bool written = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
		// fclose stands first so that the file is closed even after a short write. Its own failure
		// counts too, because buffered bytes may reach the disk only then.
		return fclose(fp) == 0 && written;
	}

	// A new press of `key` (a keyboard index) read by the screen's frame
	// `frame` (the first frame is 0 and reads no new keys).
	static void Press(int frame, int key)
	{
		// The screen's frame reads the input scheduled one frame earlier. `frame` must therefore
		// be at least 1: 0 would turn into the largest unsigned long.
		headless::ScheduleKeyPress(static_cast<unsigned long>(frame - 1), key, 1);
	}

	itemstest::SpySession *spy = nullptr;
};

constexpr int Z = KEY_A + ('Z' - 'A');
constexpr int X = KEY_A + ('X' - 'A');
constexpr int Q = KEY_A + ('Q' - 'A');

struct LeaveCase
{
	const char *what;
	int weapons; // of codes 2, 3, ...
	// Picks the script behaviour: weapon 2 starts event 1002, which gives control back at once,
	// and weapon 3 starts 1003, which keeps it.
	int first_weapon;
	std::vector<int> items;                   // codes
	std::vector<std::pair<int, int>> presses; // frame, key index
	// MODAL_QUIT here means that the screen was still open when the scheduled quit ended the run.
	int want_result;
	unsigned char want_active;
	Events want_events;
};

// Adds the parameter through WithParamInterface because CampScreen itself must stay a plain
// fixture for the TEST_F cases below.
class CampLeaving : public CampScreen, public testing::WithParamInterface<LeaveCase>
{
};

TEST_P(CampLeaving, ClosesOnlyByTheRules)
{
	const LeaveCase &c = GetParam();
	ClearArmsData();
	ClearItemData();
	for (int k = 0; k < c.weapons; ++k)
		AddArmsData(c.first_weapon + k, 0);
	for (int code : c.items)
		AddItemData(code);
	// Presses are scheduled up front because CampLoop does not return until the screen closes or
	// the program quits.
	for (const auto &press : c.presses)
		Press(press.first, press.second);

	EXPECT_EQ(CampLoop(), c.want_result);
	EXPECT_EQ(gCampActive, c.want_active);
	EXPECT_EQ(spy->events, c.want_events);
	if (c.want_result == MODAL_CONTINUE)
	{
		EXPECT_EQ(gArmsEnergyX, 32);
		EXPECT_TRUE(g_GameFlags & GAMEFLAG_PLAYER_CONTROL);
		// The screen runs on the item descriptions' script, so closing has to bring the stage's
		// script back.
		EXPECT_EQ(GetTextScriptPath(), "Stage/Test.tsc");
		// sizeof counts the terminating zero of each literal, hence the two subtractions.
		EXPECT_EQ(gTS.size, static_cast<long long>(sizeof(kHeadScript) - 1 + sizeof(kStageScript) - 1));
	}
}

// On the grid, item 1 starts 5001, which keeps control, so the X, Q and Z that follow do nothing
// and the quit ends the run. Item 2 gives control back, and Z then starts 6002 with its wait of 3
// frames: Q at frame 5 falls into the wait and is ignored, while Q at frame 12 comes after it and
// closes the screen. The weapon row closes even while its event holds control.
const LeaveCase kLeaveCases[] = {
	{"OkOnTheWeaponRowCloses", 1, 2, {2}, {{2, Z}}, MODAL_CONTINUE, 0, {1002}},
	{"OkOnTheWeaponRowClosesWhileTheEventHoldsControl", 1, 3, {2}, {{2, Z}}, MODAL_CONTINUE, 0, {1003}},
	{"CancelOnTheWeaponRowCloses", 1, 3, {}, {{2, X}}, MODAL_CONTINUE, 0, {1003}},
	{"TheInventoryKeyOnTheWeaponRowCloses", 1, 3, {}, {{2, Q}}, MODAL_CONTINUE, 0, {1003}},
	{"KeysDoNotMoveWhileTheEventHoldsControl", 1, 3, {2}, {{2, KEY_DOWN}}, MODAL_QUIT, 0, {1003}},
	{"WithoutWeaponsTheFirstItemIsDescribed", 0, 2, {2}, {{2, Z}}, MODAL_CONTINUE, 0, {5002}},
	{"CancelOnTheGridWaitsForControl", 1, 2, {1}, {{2, KEY_DOWN}, {4, X}, {6, Q}, {8, Z}}, MODAL_QUIT, 1, {1002, 5001}},
	{"CancelOnTheGridWithControlCloses", 1, 2, {2}, {{2, KEY_DOWN}, {4, X}}, MODAL_CONTINUE, 1, {1002, 5002}},
	{"OkOnTheGridUsesTheItemAndStays", 1, 2, {2}, {{2, KEY_DOWN}, {4, Z}, {5, Q}}, MODAL_QUIT, 1, {1002, 5002, 6002}},
	{"TheInventoryKeyClosesOnceTheItemsEventEnds", 1, 2, {2}, {{2, KEY_DOWN}, {4, Z}, {12, Q}}, MODAL_CONTINUE, 1, {1002, 5002, 6002}},
};

INSTANTIATE_TEST_SUITE_P(Keys, CampLeaving, testing::ValuesIn(kLeaveCases),
	[](const testing::TestParamInfo<LeaveCase> &info) { return std::string(info.param.what); });

TEST_F(CampScreen, EscapePassesQuitAndRestartUpAndResumes)
{
	struct Answer
	{
		int escape;
		int want;
	};
	for (const Answer a : {Answer{MODAL_QUIT, MODAL_QUIT}, Answer{MODAL_RESTART, MODAL_RESTART}})
	{
		SCOPED_TRACE(a.escape);
		Hold(1, 0);
		spy->escape_answer = a.escape;
		spy->escape_calls = 0;
		// The frame count runs on from one CampLoop to the next, so the press is set relative to
		// the current frame.
		Press(static_cast<int>(headless::Frame()) + 2, KEY_ESCAPE);
		EXPECT_EQ(CampLoop(), a.want);
		EXPECT_EQ(spy->escape_calls, 1);
	}

	// Resuming goes on with the screen, which then closes by its keys.
	spy->escape_answer = MODAL_CONTINUE;
	spy->escape_calls = 0;
	const int start = static_cast<int>(headless::Frame());
	// The weapon from the last Hold is still there, so Z closes from the weapon row once Escape
	// has resumed the screen.
	Press(start + 2, KEY_ESCAPE);
	Press(start + 4, Z);
	EXPECT_EQ(CampLoop(), MODAL_CONTINUE);
	EXPECT_EQ(spy->escape_calls, 1);
}

TEST_F(CampScreen, EachFrameDrawsTheSavedScreenUnderTheInventory)
{
	Hold(1, 1);
	// Beyond the single item held, so the 0 checked at the end shows that the screen resets the
	// selection.
	gSelectedItem = 5;
	Press(2, Z);
	ASSERT_EQ(CampLoop(), MODAL_CONTINUE);
	int copies = 0;
	// Counts full-screen opaque copies at the origin, one for each frame drawn.
	for (const itemstest::Blit &b : spy->blits)
		copies += b.opaque && b.surface == SURF_SCREEN_COPY && b.x == 0 && b.y == 0 && b.rect.right == 320 && b.rect.bottom == 240;
	EXPECT_EQ(copies, 3); // frames 0, 1 and the closing frame 2
	EXPECT_EQ(gSelectedItem, 0);
}

} // namespace
