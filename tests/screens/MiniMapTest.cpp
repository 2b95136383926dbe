// The minimap screen: the cells' pictures, the box and its opening and
// closing, the canvas built two rows a frame, the player's blinking mark,
// large maps cut to the canvas, and the record of given maps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Common.h"
#include "Draw.h"
#include "KeyControl.h"
#include "Map.h"
#include "MapName.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "ScreensSupport.h"
#include "Stage.h"
#include "TextScr.h"

namespace
{

using screenstest::IsBlack;
using screenstest::PixelAt;
using screenstest::ScreenPixel;

constexpr unsigned long kScreenCopyColour = 0x505050;

class MiniMap : public screenstest::ScreenTest
{
protected:
	void SetUp() override
	{
		ScreenTest::SetUp();
		ASSERT_TRUE(InitMapData2());
		// What the world looked like when the map key was pressed.
		const RECT all = {0, 0, 320, 240};
		CortBox2(&all, kScreenCopyColour, SURF_SCREEN_COPY);
	}

	void TearDown() override
	{
		EndMapData();
		ScreenTest::TearDown();
	}

	// A w x h map whose every cell is tile 1 with attribute `attribute`.
	static void UseMap(int w, int h, unsigned char attribute)
	{
		gMap.width = static_cast<short>(w);
		gMap.height = static_cast<short>(h);
		for (int i = 0; i < w * h; ++i)
			gMap.tiles[i] = 1;
		gMap.attributes[1] = attribute;
	}

	// The picture of cell kind `kind` on the text box sheet.
	static headless::Pixel CellColour(int kind)
	{
		return PixelAt(SURF_TEXT_BOX, 240 + kind, 24);
	}
};

TEST_F(MiniMap, CellPicturesByAttribute)
{
	struct Case
	{
		unsigned char attribute;
		int kind; // 0 empty, 1 .. 3 the other pictures
	};
	const Case cases[] = {
		{0x00, 0}, {0x01, 1}, {0x02, 1}, {0x80, 1}, {0x81, 1}, {0x83, 1}, {0xA2, 1}, {0x40, 1},
		{0x44, 1}, {0x51, 1}, {0x56, 1}, {0x60, 1}, {0x71, 1}, {0x76, 1}, {0x43, 2}, {0x50, 2},
		{0x57, 2}, {0x63, 2}, {0x70, 2}, {0x77, 2}, {0x03, 3}, {0x41, 3}, {0x42, 3}, {0x84, 3},
		{0x61, 3}, {0xFF, 3}};
	const int n = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
	gMap.width = static_cast<short>(n);
	gMap.height = 1;
	for (int i = 0; i < n; ++i)
	{
		gMap.tiles[i] = static_cast<unsigned char>(i);
		gMap.attributes[i] = cases[i].attribute;
	}
	for (int kind = 0; kind < 4; ++kind)
		ASSERT_FALSE(IsBlack(CellColour(kind))) << kind;

	WriteMiniMapLine(0);
	for (int i = 0; i < n; ++i)
		EXPECT_EQ(PixelAt(SURF_MINIMAP, i, 0), CellColour(cases[i].kind)) << "attribute " << int(cases[i].attribute);
	EXPECT_TRUE(IsBlack(PixelAt(SURF_MINIMAP, n, 0)));
}

// What one presented frame of the screen showed.
struct FrameSeen
{
	int rows_built; // canvas rows holding the map
	bool box_edge;  // the widened box's corners black, just outside not
	bool map_shown; // the canvas's first cell on screen at (L, T)
	bool dot;       // the player's mark at (L + cx, T + cy)
};

TEST_F(MiniMap, SmallMapOpensBuildsTwoRowsAFrameBlinksAndCloses)
{
	UseMap(20, 10, 0x43); // box {149, 114, 171, 126}, canvas at (150, 115)
	gMC.x = (3 * 16) * 512;
	gMC.y = (4 * 16 + 7) * 512; // cell (3, 4)
	const headless::Pixel solid = CellColour(2);
	const headless::Pixel mark = PixelAt(SURF_TEXT_BOX, 0, 57);
	ASSERT_NE(mark, solid);

	std::vector<FrameSeen> seen;
	headless::SetPresentHook([&](unsigned long) {
		FrameSeen f = {};
		while (f.rows_built < 10 && !IsBlack(PixelAt(SURF_MINIMAP, 19, f.rows_built)))
			++f.rows_built;
		f.box_edge = IsBlack(ScreenPixel(149, 114)) && IsBlack(ScreenPixel(170, 125)) && !IsBlack(ScreenPixel(148, 114)) && !IsBlack(ScreenPixel(171, 125)) && !IsBlack(ScreenPixel(160, 126));
		f.map_shown = ScreenPixel(150, 115) == solid && ScreenPixel(169, 124) == solid;
		f.dot = ScreenPixel(153, 119) == mark;
		seen.push_back(f);
	});
	// OK during the opening is not looked at; the second press closes.
	headless::ScheduleKeyPress(3, screenstest::KEY_OK);
	headless::ScheduleKeyPress(30, screenstest::KEY_OK);

	EXPECT_EQ(MiniMapLoop(), MODAL_CONTINUE);
	headless::SetPresentHook(nullptr);

	// 9 opening frames, 22 of the main loop, 10 closing.
	ASSERT_EQ(seen.size(), 41u);
	for (int j = 1; j <= 22; ++j)
	{
		const FrameSeen &f = seen[8 + j];
		SCOPED_TRACE(j);
		EXPECT_EQ(f.rows_built, j * 2 < 10 ? j * 2 : 10);
		EXPECT_TRUE(f.box_edge);
		EXPECT_EQ(f.map_shown, j >= 5);
		if (j >= 5)
		{
			EXPECT_EQ(f.dot, (j & 8) != 0);
		}
	}
	// The opening's last frame and the closing's first show the box at
	// half size without the map; the closing ends with the screen uncovered.
	EXPECT_FALSE(seen[8].map_shown);
	EXPECT_TRUE(IsBlack(ScreenPixel(160, 120)) == false);
	EXPECT_FALSE(seen[31].map_shown);
	EXPECT_TRUE(IsBlack(ScreenPixel(160, 119)) == false);
}

TEST_F(MiniMap, OpeningBoxGrowsFromTheCentre)
{
	UseMap(32, 16, 0x41);
	std::vector<RECT> boxes;
	headless::SetPresentHook([&](unsigned long) {
		// The black box on the grey copy: scan the middle row and column.
		RECT box = {160, 120, 160, 120};
		while (box.left > 0 && IsBlack(ScreenPixel(static_cast<int>(box.left) - 1, 120)))
			--box.left;
		while (box.right < 320 && IsBlack(ScreenPixel(static_cast<int>(box.right), 120)))
			++box.right;
		while (box.top > 24 && IsBlack(ScreenPixel(160, static_cast<int>(box.top) - 1)))
			--box.top;
		while (box.bottom < 240 && IsBlack(ScreenPixel(160, static_cast<int>(box.bottom))))
			++box.bottom;
		boxes.push_back(box);
	});
	headless::ScheduleKeyPress(12, screenstest::KEY_CANCEL);
	EXPECT_EQ(MiniMapLoop(), MODAL_CONTINUE);
	headless::SetPresentHook(nullptr);

	ASSERT_GE(boxes.size(), 9u);
	for (int f = 0; f <= 8; ++f)
	{
		SCOPED_TRACE(f);
		const RECT expected = {160 - 2 * f, 120 - f, 160 + 2 * f, 120 + f};
		EXPECT_EQ(boxes[f].left, expected.left);
		EXPECT_EQ(boxes[f].right, expected.right);
		EXPECT_EQ(boxes[f].top, expected.top);
		EXPECT_EQ(boxes[f].bottom, expected.bottom);
	}
}

TEST_F(MiniMap, LargeMapIsCutToTheCanvas)
{
	UseMap(400, 300, 0x41);
	headless::ScheduleKeyPress(170, screenstest::KEY_OK);
	EXPECT_EQ(MiniMapLoop(), MODAL_CONTINUE);

	const RenderBackend_Surface *canvas = GetSurface(SURF_MINIMAP);
	size_t writes = 0;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.destination == canvas && op.kind == headless::DrawKind::Blit)
		{
			++writes;
			ASSERT_LT(op.x, 320);
			ASSERT_LT(op.y, 240);
		}
	EXPECT_EQ(writes, 320u * 240u);
	EXPECT_EQ(headless::DrawLogDropped(), 0u);
	EXPECT_EQ(PixelAt(SURF_MINIMAP, 319, 239), CellColour(3));
}

TEST_F(MiniMap, EscapeMenuRestartLeavesTheScreen)
{
	UseMap(20, 10, 0x41);
	headless::ScheduleKey(12, KEY_ESCAPE, true);
	headless::ScheduleKey(13, KEY_ESCAPE, false);
	headless::ScheduleKeyPress(15, KEY_F2);
	EXPECT_EQ(MiniMapLoop(), MODAL_RESTART);
}

// A 120 x 60 cave, all of it on screen once the canvas is built: rock
// around (tile 1, attribute 0x41: the fourth picture), open air (tile 0,
// attribute 0: the first), a floor of rock with a pool (tile 3, attribute 2:
// the second) and a slope (tile 2, attribute 0x53: the third). The box is
// centred: L = 160 - 960 / 16 = 100, T = 120 - 480 / 16 = 90, widened by one
// pixel to {99, 89, 221, 151}. The player stands in cell (20, 43), whose dot
// shows in main-loop frame 40 (bit 3 set) and not in frame 48.
TEST_F(MiniMap, CaveShowsEveryCellTheBannerAndTheBlinkingDot)
{
	const int w = 120;
	const int h = 60;
	UseMap(w, h, 0x41);
	gMap.attributes[0] = 0x00;
	gMap.attributes[2] = 0x53;
	gMap.attributes[3] = 0x02;
	const int kind_of_tile[4] = {0, 3, 2, 1};
	for (int y = 2; y < h - 2; ++y)
		for (int x = 2; x < w - 2; ++x)
		{
			unsigned char tile = 0;
			if (y >= 45)
				tile = x > 70 && x < 100 ? 3 : 1;
			else if (y == 44 && x > 30 && x < 40)
				tile = 2;
			else if (y == 25 && x > 15 && x < 50)
				tile = 1;
			gMap.tiles[y * w + x] = tile;
		}
	gMC.x = (20 * 16) * 512;
	gMC.y = (43 * 16) * 512; // (688 + 8) / 16 = 43
	ReadyMapName("Grotto");

	const int L = 100;
	const int T = 90;
	const int dot_x = L + 20;
	const int dot_y = T + 43;
	const headless::Pixel mark = PixelAt(SURF_TEXT_BOX, 0, 57);
	ASSERT_NE(mark, CellColour(0));

	// The screen in main-loop frames 40 and 48 (presents 49 and 57 counting
	// the 9 opening frames).
	std::vector<headless::Pixel> frame40;
	std::vector<headless::Pixel> frame48;
	unsigned long presents = 0;
	headless::SetPresentHook([&](unsigned long) {
		++presents;
		if (presents != 49 && presents != 57)
			return;
		std::vector<headless::Pixel> &screen = presents == 49 ? frame40 : frame48;
		for (int y = 0; y < 240; ++y)
			for (int x = 0; x < 320; ++x)
				screen.push_back(ScreenPixel(x, y));
		if (presents == 49)
			screenstest::SaveScreenshot("minimap");
	});
	headless::ScheduleKeyPress(70, screenstest::KEY_OK);
	EXPECT_EQ(MiniMapLoop(), MODAL_CONTINUE);
	headless::SetPresentHook(nullptr);
	ASSERT_EQ(frame40.size(), 320u * 240u);
	ASSERT_EQ(frame48.size(), 320u * 240u);

	auto at = [](const std::vector<headless::Pixel> &screen, int x, int y) { return screen[y * 320 + x]; };
	auto is_copy = [](const headless::Pixel &p) { return p.r == 0x50 && p.g == 0x50 && p.b == 0x50; };

	// Every cell, one pixel each, by its tile's attribute.
	int wrong = 0;
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			const headless::Pixel want = CellColour(kind_of_tile[gMap.tiles[y * w + x]]);
			if (x == 20 && y == 43)
				continue;
			if (at(frame40, L + x, T + y) != want || at(frame48, L + x, T + y) != want)
			{
				if (++wrong <= 5)
					ADD_FAILURE() << "cell (" << x << ", " << y << ")";
			}
		}
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(at(frame40, dot_x, dot_y), mark);
	EXPECT_EQ(at(frame48, dot_x, dot_y), CellColour(0));

	// The black border of the box, the world copy just outside it.
	for (int y = 89; y <= 150; ++y)
	{
		EXPECT_TRUE(IsBlack(at(frame40, 99, y))) << y;
		EXPECT_TRUE(IsBlack(at(frame40, 220, y))) << y;
		EXPECT_TRUE(is_copy(at(frame40, 98, y))) << y;
		EXPECT_TRUE(is_copy(at(frame40, 221, y))) << y;
	}
	for (int x = 99; x <= 220; ++x)
	{
		EXPECT_TRUE(IsBlack(at(frame40, x, 89))) << x;
		EXPECT_TRUE(IsBlack(at(frame40, x, 150))) << x;
		EXPECT_TRUE(is_copy(at(frame40, x, 88))) << x;
		EXPECT_TRUE(is_copy(at(frame40, x, 151))) << x;
	}

	// The banner's black strip {0, 7, 320, 24}, with the name drawn in it
	// from (74, 10) and nothing of it right of the 160-pixel canvas.
	EXPECT_TRUE(is_copy(at(frame40, 0, 6)));
	EXPECT_TRUE(is_copy(at(frame40, 319, 24)));
	int lit = 0;
	for (int y = 7; y < 24; ++y)
		for (int x = 0; x < 320; ++x)
		{
			const bool in_text = x >= 74 && x < 234 && y >= 10 && y < 22;
			if (!IsBlack(at(frame40, x, y)))
			{
				EXPECT_TRUE(in_text) << "(" << x << ", " << y << ")";
				++lit;
			}
		}
	EXPECT_GT(lit, 0);
}

// The script's map command opens the map over the world as drawn in this
// frame, not over whatever picture the screen copy held before.
TEST_F(MiniMap, ScriptCommandOpensOverTheScreenOfThisFrame)
{
	UseMap(20, 10, 0x43);
	const unsigned long world = 0x30A040; // what the frame has drawn so far
	CortBox(&grcFull, world);
	const headless::Pixel world_pixel = ScreenPixel(5, 5);
	const headless::Pixel stale_pixel = PixelAt(SURF_SCREEN_COPY, 5, 5);
	ASSERT_NE(world_pixel, stale_pixel);

	const char script[] = "#0100\r\n<MLP<END\r\n";
	memcpy(gTS.data, script, sizeof(script));
	gTS.size = static_cast<long long>(sizeof(script) - 1);

	int frames = 0, world_frames = 0;
	headless::SetPresentHook([&](unsigned long frame) {
		if (frames++ == 0)
			headless::ScheduleKeyPress(frame + 12, screenstest::KEY_OK);
		// A corner that the box never covers.
		if (ScreenPixel(5, 5) == world_pixel)
			++world_frames;
	});
	ASSERT_TRUE(StartTextScript(100));
	EXPECT_EQ(TextScriptProc(), MODAL_CONTINUE);
	headless::SetPresentHook(nullptr);

	EXPECT_GT(frames, 18) << "the map screen opened, showed and closed";
	EXPECT_EQ(world_frames, frames);
	EXPECT_EQ(PixelAt(SURF_SCREEN_COPY, 5, 5), world_pixel);
}

TEST_F(MiniMap, GivenMapsByStageNumber)
{
	StartMapping();
	for (int stage : {-1, 128, 1000})
		SetMapping(stage); // ignored
	for (unsigned char given : gMapping)
		ASSERT_EQ(given, 0);

	struct Case
	{
		int given;
		int current;
		bool mapped;
	};
	const Case cases[] = {{12, 12, true}, {12, 13, false}, {127, 127, true}, {0, 0, true}};
	for (const Case &c : cases)
	{
		StartMapping();
		SetMapping(c.given);
		gStageNo = c.current;
		EXPECT_EQ(IsMapping(), c.mapped) << c.given << " " << c.current;
	}
	StartMapping();
	EXPECT_FALSE(IsMapping());
}

} // namespace
