// The teleporter screen: the list of destinations, the cursor and its wrap,
// the description events, OK and Cancel, and what the screen draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common.h"
#include "Draw.h"
#include "KeyControl.h"
#include "ScreensSupport.h"
#include "SelStage.h"
#include "TextScr.h"

namespace
{

using screenstest::KEY_CANCEL;
using screenstest::KEY_OK;

TEST(PermitStage, AddReplacesKeepsPlaceAndRefusesANinth)
{
	ClearPermitStage();
	ASSERT_TRUE(AddPermitStage(3, 300));
	ASSERT_TRUE(AddPermitStage(5, 500));
	ASSERT_TRUE(AddPermitStage(3, 333));
	EXPECT_EQ(gPermitStage[0].icon, 3);
	EXPECT_EQ(gPermitStage[0].event, 333);
	EXPECT_EQ(gPermitStage[1].icon, 5);
	EXPECT_EQ(gPermitStage[2].icon, 0);

	for (int icon = 10; icon < 16; ++icon)
		ASSERT_TRUE(AddPermitStage(icon, icon));
	EXPECT_FALSE(AddPermitStage(20, 1));
	EXPECT_TRUE(AddPermitStage(15, 99)) << "a registered picture still takes a new event";
	EXPECT_EQ(gPermitStage[7].event, 99);
}

TEST(PermitStage, SubMovesTheLaterSlotsUp)
{
	ClearPermitStage();
	for (int icon = 1; icon <= 8; ++icon)
		AddPermitStage(icon, icon * 10);
	EXPECT_TRUE(SubPermitStage(2));
	EXPECT_EQ(gPermitStage[1].icon, 3);
	EXPECT_EQ(gPermitStage[1].event, 30);
	EXPECT_EQ(gPermitStage[6].icon, 8);
	EXPECT_EQ(gPermitStage[7].icon, 0);
	EXPECT_EQ(gPermitStage[7].event, 0);
	EXPECT_TRUE(SubPermitStage(42)); // not registered: nothing moves
	EXPECT_EQ(gPermitStage[6].icon, 8);
}

// What one frame of the screen showed.
struct FrameSeen
{
	std::string line;                 // the message box's first line
	int selected;                     // gSelectedStage
	int title_y;                      // where the title was drawn
	std::vector<long long> picture_x; // destination pictures, in order
	long long cursor_x;               // -1 without a cursor
};

class StageSelect : public screenstest::ScreenTest
{
protected:
	void SetUp() override
	{
		ScreenTest::SetUp();
		ASSERT_TRUE(LoadTextScript_Stage("Stage/Start.tsc"));
		ClearPermitStage();
		headless::SetPresentHook([this](unsigned long) { Record(); });
		headless::ClearDrawLog();
	}

	void TearDown() override
	{
		headless::SetPresentHook(nullptr);
		ScreenTest::TearDown();
	}

	void Record()
	{
		FrameSeen f = {gTextScriptLine[0], gSelectedStage, -1, {}, -1};
		const RenderBackend_Surface *box = GetSurface(SURF_TEXT_BOX);
		for (const headless::DrawOp &op : headless::DrawLog())
		{
			if (op.kind != headless::DrawKind::Blit)
				continue;
			if (op.source == GetSurface(SURF_STAGE_ICONS))
				f.picture_x.push_back(op.x);
			else if (op.source == box && op.rect.left == 80 && op.rect.top == 64)
				f.title_y = static_cast<int>(op.y);
			else if (op.source == box && op.rect.left == 80 && (op.rect.top == 88 || op.rect.top == 104))
				f.cursor_x = op.x;
		}
		seen.push_back(f);
		headless::ClearDrawLog();
	}

	std::vector<FrameSeen> seen;
};

// A description is on the box's first line a few frames after its event starts.
TEST_F(StageSelect, LeftWrapsFromTheFirstToTheLastAndOkGivesItsEvent)
{
	AddPermitStage(3, 310);
	AddPermitStage(5, 320);
	AddPermitStage(8, 330);
	headless::ScheduleKeyPress(6, KEY_LEFT);
	headless::ScheduleKeyPress(14, KEY_OK);

	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_CONTINUE);
	EXPECT_EQ(event, 330);
	EXPECT_EQ(GetTextScriptPath(), "Stage/Start.tsc") << "the stage script comes back";
	EXPECT_EQ(std::vector<int>({1}), screenstest::Sounds());

	ASSERT_EQ(seen.size(), 15u);
	EXPECT_EQ(seen[6].line, "Forest"); // event 1003
	EXPECT_EQ(seen[6].selected, 0);
	EXPECT_EQ(seen[0].picture_x, std::vector<long long>({100, 140, 180}));
	EXPECT_EQ(seen[0].cursor_x, 100);
	EXPECT_EQ(seen[7].selected, 2);
	EXPECT_EQ(seen[7].cursor_x, 180);
	EXPECT_EQ(seen[14].line, "Ruins"); // event 1008
	for (size_t i = 0; i < seen.size(); ++i)
		EXPECT_EQ(seen[i].title_y, i < 7 ? 53 - static_cast<int>(i) : 46) << i;
}

TEST_F(StageSelect, RightWrapsFromTheLastToTheFirst)
{
	AddPermitStage(1, 100);
	AddPermitStage(2, 200);
	for (unsigned long frame : {6ul, 14ul, 22ul})
		headless::ScheduleKeyPress(frame, KEY_RIGHT);
	headless::ScheduleKeyPress(30, KEY_OK);

	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_CONTINUE);
	EXPECT_EQ(event, 200); // 0 -> 1 -> 0 -> 1
	ASSERT_EQ(seen.size(), 31u);
	EXPECT_EQ(seen[6].line, "Village");
	EXPECT_EQ(seen[7].selected, 1);
	EXPECT_EQ(seen[14].line, "Cave");
	EXPECT_EQ(seen[15].selected, 0);
	EXPECT_EQ(seen[22].line, "Village");
	EXPECT_EQ(seen[23].selected, 1);
	EXPECT_EQ(seen[0].picture_x, std::vector<long long>({120, 160}));
	EXPECT_EQ(std::vector<int>({1, 1, 1}), screenstest::Sounds());
}

TEST_F(StageSelect, CancelGivesEventZero)
{
	AddPermitStage(4, 400);
	headless::ScheduleKeyPress(2, KEY_CANCEL);
	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_CONTINUE);
	EXPECT_EQ(event, 0);
	EXPECT_EQ(GetTextScriptPath(), "Stage/Start.tsc");
}

TEST_F(StageSelect, WithoutDestinationsOnlyTheTitleAndOkGivesZero)
{
	headless::ScheduleKeyPress(1, KEY_LEFT);
	headless::ScheduleKeyPress(8, KEY_OK);
	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_CONTINUE);
	EXPECT_EQ(event, 0);
	ASSERT_EQ(seen.size(), 9u);
	EXPECT_EQ(seen[8].line, "No destinations yet."); // event 1000
	for (const FrameSeen &f : seen)
	{
		EXPECT_TRUE(f.picture_x.empty());
		EXPECT_EQ(f.cursor_x, -1);
		EXPECT_NE(f.title_y, -1);
	}
	EXPECT_TRUE(screenstest::Sounds().empty()) << "no cursor to move";
}

TEST_F(StageSelect, EscapeMenuResultsArePassedUp)
{
	AddPermitStage(1, 100);
	headless::ScheduleKey(2, KEY_ESCAPE, true);
	headless::ScheduleKey(3, KEY_ESCAPE, false);
	headless::ScheduleKeyPress(5, KEY_F2);
	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_RESTART);
}

TEST_F(StageSelect, ClosingTheWindowQuits)
{
	AddPermitStage(1, 100);
	headless::ScheduleQuit(3);
	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_QUIT);
}

// The screen as drawn, with four destinations and the cursor moved to the
// second: x0 = (320 - 4 * 40) / 2 = 80, so the pictures stand at x 80, 120,
// 160 and 200, y 64. Each is cut from the stage picture sheet at
// {(icon % 8) * 32, (icon / 8) * 16}: icons 2, 4 and 7 from the first row,
// icon 8 from the second. The title has risen from 54 to 46 by then.
TEST_F(StageSelect, PicturesAndTitleAsDrawn)
{
	// Something behind the screen, as the world would be.
	const RECT sky = {0, 0, 320, 240};
	CortBox(&sky, 0x604020);
	AddPermitStage(2, 100);
	AddPermitStage(4, 200);
	AddPermitStage(7, 300);
	AddPermitStage(8, 400);
	headless::ScheduleKeyPress(3, KEY_RIGHT);
	headless::ScheduleKeyPress(30, KEY_OK);

	std::vector<headless::Pixel> screen;
	int selected = -1;
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame != 22)
			return;
		selected = gSelectedStage;
		for (int y = 0; y < 240; ++y)
			for (int x = 0; x < 320; ++x)
				screen.push_back(screenstest::ScreenPixel(x, y));
		screenstest::SaveScreenshot("teleporter");
	});
	int event = -1;
	EXPECT_EQ(StageSelectLoop(&event), MODAL_CONTINUE);
	headless::SetPresentHook(nullptr);
	EXPECT_EQ(event, 200);
	ASSERT_EQ(screen.size(), 320u * 240u);
	EXPECT_EQ(selected, 1);

	// Every opaque pixel of a picture lands on the screen unchanged.
	auto check = [&](int surf, int left, int top, int width, int height, int x, int y, const char *what) {
		int opaque = 0;
		int wrong = 0;
		for (int dy = 0; dy < height; ++dy)
			for (int dx = 0; dx < width; ++dx)
			{
				const headless::Pixel source = screenstest::PixelAt(surf, left + dx, top + dy);
				if (screenstest::IsBlack(source))
					continue;
				++opaque;
				const headless::Pixel &shown = screen[(y + dy) * 320 + x + dx];
				if (shown.r != source.r || shown.g != source.g || shown.b != source.b)
					++wrong;
			}
		EXPECT_GT(opaque, 0) << what;
		EXPECT_EQ(wrong, 0) << what;
	};
	check(SURF_STAGE_ICONS, 64, 0, 32, 16, 80, 64, "icon 2");
	check(SURF_STAGE_ICONS, 128, 0, 32, 16, 120, 64, "icon 4");
	check(SURF_STAGE_ICONS, 224, 0, 32, 16, 160, 64, "icon 7");
	check(SURF_STAGE_ICONS, 0, 16, 32, 16, 200, 64, "icon 8");
	check(SURF_TEXT_BOX, 80, 64, 64, 8, 128, 46, "title");

	// The world copy (0x604020 is blue 0x60, green 0x40, red 0x20) shows
	// around them.
	for (const int x : {79, 232})
	{
		const headless::Pixel &p = screen[70 * 320 + x];
		EXPECT_TRUE(p.r == 0x20 && p.g == 0x40 && p.b == 0x60) << x;
	}
}

} // namespace
