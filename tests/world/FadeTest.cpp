// Fades: which cells each direction's wave reaches at each step, the frames
// the cells pass through, the mask, and what PutFade draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "BackScreenSupport.h"
#include "Draw.h"
#include "Fade.h"
#include "Headless.h"

namespace
{

// The step at which the wave reaches cell (x, y).
using FrontStep = std::function<int(int x, int y)>;

// Steps from cell (x, y) to its nearest corner of the 20 x 15 grid, along x plus along y. It runs
// from 0 in the corners to 9 + 7 = 16 at cells (9, 7) and (10, 7).
int CornerDistance(int x, int y)
{
	return (x < 10 ? x : 19 - x) + (y < 7 ? y : 14 - y);
}

// One wave: a direction, whether it uncovers or covers, and a model of when each cell is reached.
struct WaveCase
{
	const char *name;
	signed char direction;
	bool fade_in;
	FrontStep step;
};

class FadeWave : public testing::TestWithParam<WaveCase>
{
protected:
	void SetUp() override
	{
		InitFade();
	}
};

// Checks the whole grid after each step against the model in WaveCase::step, and that the fade has
// ended by step 37 even when the direction is unknown and no cell ever changes.
TEST_P(FadeWave, CellsChangeOneFrameAStepFromTheirFront)
{
	const WaveCase c = GetParam();
	if (c.fade_in)
		StartFadeIn(c.direction);
	else
		StartFadeOut(c.direction);

	for (int steps = 1; steps <= 37; ++steps)
	{
		ProcFade();
		for (int y = 0; y < FADE_ROWS; ++y)
		{
			for (int x = 0; x < FADE_COLUMNS; ++x)
			{
				// A cell reached at step s shows frame steps - s, held within 0 to 15. For
				// OutRight, column 3 is still 0 after 3 steps, 1 after 4 and 15 from step 18 on. A
				// fade in runs the same count down from 15.
				const int darkened = std::min(15, std::max(0, steps - c.step(x, y)));
				const int expected = c.fade_in ? 15 - darkened : darkened;
				ASSERT_EQ(gFade.cell_frame[y][x], expected) << "cell (" << x << ", " << y << ") after " << steps << " steps";
			}
		}
	}
	EXPECT_EQ(gFade.mode, FADE_MODE_NONE);
}

// The centre fade out starts in the corners and closes inwards. The fade in opens from the middle,
// so its front is 19 - distance: step 3 at the centre, 19 in the corners. A front of 1000 lies
// beyond the 37 steps, so those cells keep their starting frame.
INSTANTIATE_TEST_SUITE_P(Directions, FadeWave,
	testing::Values(
		WaveCase{"OutLeft", FADE_DIR_LEFT, false, [](int x, int) { return 19 - x; }},
		WaveCase{"OutUp", FADE_DIR_UP, false, [](int, int y) { return 14 - y; }},
		WaveCase{"OutRight", FADE_DIR_RIGHT, false, [](int x, int) { return x; }},
		WaveCase{"OutDown", FADE_DIR_DOWN, false, [](int, int y) { return y; }},
		WaveCase{"OutCentre", FADE_DIR_CENTRE, false, CornerDistance},
		WaveCase{"InLeft", FADE_DIR_LEFT, true, [](int x, int) { return 19 - x; }},
		WaveCase{"InUp", FADE_DIR_UP, true, [](int, int y) { return 14 - y; }},
		WaveCase{"InRight", FADE_DIR_RIGHT, true, [](int x, int) { return x; }},
		WaveCase{"InDown", FADE_DIR_DOWN, true, [](int, int y) { return y; }},
		WaveCase{"InCentre", FADE_DIR_CENTRE, true, [](int x, int y) { return 19 - CornerDistance(x, y); }},
		WaveCase{"OutUnknown", 5, false, [](int, int) { return 1000; }},
		WaveCase{"InUnknown", -1, true, [](int, int) { return 1000; }}),
	[](const testing::TestParamInfo<WaveCase> &info) { return std::string(info.param.name); });

TEST(Fade, FadeOutSetsTheMaskAfterItsLastStep)
{
	InitFade();
	StartFadeOut(FADE_DIR_RIGHT);
	EXPECT_TRUE(GetFadeActive());
	for (int step = 0; step < 36; ++step)
		ProcFade();
	// The mask waits for the 37th step, although the last column is already black by now.
	EXPECT_EQ(gFade.mask, 0);
	EXPECT_TRUE(GetFadeActive());
	EXPECT_EQ(gFade.cell_frame[0][19], 15); // black after step 33

	ProcFade();
	EXPECT_EQ(gFade.mask, 1);
	EXPECT_FALSE(GetFadeActive());
}

TEST(Fade, FadeInClearsTheMaskAtItsFirstStep)
{
	InitFade();
	SetFadeMask();
	StartFadeIn(FADE_DIR_CENTRE);
	// Starting the fade in leaves the mask on; the first ProcFade takes it off.
	EXPECT_EQ(gFade.mask, 1);
	ProcFade();
	EXPECT_EQ(gFade.mask, 0);
	// Counts from 1 because one step has already run, so the fade is still active after 36 steps
	// and ends with the next.
	for (int step = 1; step < 36; ++step)
		ProcFade();
	EXPECT_TRUE(GetFadeActive());
	ProcFade();
	EXPECT_FALSE(GetFadeActive());
	EXPECT_EQ(gFade.mask, 0);
}

// Ten steps leave the upper rows partly dark and armed. The new fade must discard both, or those
// cells would run ahead of its own wave.
TEST(Fade, FadeInDuringAFadeOutRestartsFromBlack)
{
	InitFade();
	StartFadeOut(FADE_DIR_DOWN);
	for (int step = 0; step < 10; ++step)
		ProcFade();
	StartFadeIn(FADE_DIR_DOWN);
	EXPECT_EQ(gFade.count, 0);
	for (int y = 0; y < FADE_ROWS; ++y)
		for (int x = 0; x < FADE_COLUMNS; ++x)
		{
			EXPECT_EQ(gFade.cell_frame[y][x], 15);
			EXPECT_EQ(gFade.cell_armed[y][x], 0);
		}
}

TEST(Fade, ClearFadeStopsAndUncovers)
{
	InitFade();
	StartFadeIn(FADE_DIR_LEFT);
	ClearFade();
	EXPECT_FALSE(GetFadeActive());
	EXPECT_EQ(gFade.mask, 0);
}

class FadeDrawing : public worldfx::ScreenTest
{
protected:
	void SetUp() override
	{
		worldfx::ScreenTest::SetUp();
		InitFade();
	}
};

TEST_F(FadeDrawing, TheMaskFillsTheGameView)
{
	// Moves the left edge of the view to show that the fill follows grcGame and not a fixed screen
	// rectangle. The global outlives the test, so it is set back at the end.
	grcGame.left = 160;
	SetFadeMask();
	PutFade();
	const std::vector<worldfx::Fill> fills = worldfx::ScreenFills();
	ASSERT_EQ(fills.size(), 1u);
	EXPECT_TRUE(worldfx::SameRect(fills[0].rect, RECT{160, 0, 320, 240})) << fills[0].rect;
	EXPECT_EQ(fills[0].colour, 0x200000u);
	EXPECT_TRUE(worldfx::BlitsFrom(SURF_FADE).empty());
	grcGame.left = 0;
}

TEST_F(FadeDrawing, EachCellShowsItsFrame)
{
	StartFadeOut(FADE_DIR_RIGHT);
	for (int step = 0; step < 5; ++step)
		ProcFade();
	PutFade();

	const std::vector<worldfx::Blit> blits = worldfx::BlitsFrom(SURF_FADE);
	// All 20 x 15 cells are drawn, including those the wave has not reached, which show frame 0.
	ASSERT_EQ(blits.size(), 300u);
	for (const worldfx::Blit &blit : blits)
	{
		const int x = static_cast<int>(blit.x / 16);
		const int y = static_cast<int>(blit.y / 16);
		// After 5 steps column 0 shows frame 5, column 4 frame 1 and the rest frame 0. Frames lie
		// side by side in the sheet, 16 pixels apart.
		const long long frame = std::max(0, 5 - x);
		EXPECT_EQ(blit.x % 16, 0);
		EXPECT_EQ(blit.y % 16, 0);
		EXPECT_TRUE(blit.colour_key);
		EXPECT_TRUE(worldfx::SameRect(blit.rect, RECT{frame * 16, 0, frame * 16 + 16, 16})) << "cell (" << x << ", " << y << "): " << blit.rect;
	}
	EXPECT_TRUE(worldfx::ScreenFills().empty());
}

TEST_F(FadeDrawing, NothingWithoutAFadeOrMask)
{
	PutFade();
	// A fade in begins with black cells, so this also shows that ClearFade keeps them from being
	// drawn.
	StartFadeIn(FADE_DIR_UP);
	ClearFade();
	PutFade();
	EXPECT_TRUE(headless::DrawLog().empty());
}

} // namespace
