// Flashes: the growing and shrinking cross of an explosion, its clamping to
// the screen, and the blinking screen, as PutFlash fills them.

#include <gtest/gtest.h>

#include <vector>

#include "BackScreenSupport.h"
#include "Flash.h"
#include "Headless.h"

namespace
{

using worldfx::Fill;

constexpr unsigned long kFlashColour = 0xFEFFFF;
const RECT kNone = {0, 0, 0, 0};

class FlashTest : public worldfx::ScreenTest
{
protected:
	void SetUp() override
	{
		worldfx::ScreenTest::SetUp();
		InitFlash();
		ResetFlash();
	}

	// One frame: act, draw, and the fills drawn, vertical band first.
	static std::vector<Fill> Frame(int camera_x = 0, int camera_y = 0)
	{
		headless::ClearDrawLog();
		ActFlash(camera_x, camera_y);
		PutFlash();
		return worldfx::ScreenFills();
	}

	// The two bands of a frame, an empty one where nothing was filled.
	static void ExpectBands(const std::vector<Fill> &fills, const RECT &vertical, const RECT &horizontal, int frame)
	{
		std::vector<RECT> expected;
		for (const RECT &r : {vertical, horizontal})
			if (r.right > r.left && r.bottom > r.top)
				expected.push_back(r);
		ASSERT_EQ(fills.size(), expected.size()) << "frame " << frame;
		for (size_t i = 0; i < fills.size(); ++i)
		{
			EXPECT_TRUE(worldfx::SameRect(fills[i].rect, expected[i])) << "frame " << frame << ": " << fills[i].rect << " want " << expected[i];
			EXPECT_EQ(fills[i].colour, kFlashColour);
		}
	}
};

TEST_F(FlashTest, CrossGrowsFromTheCentreThenShrinksAndEnds)
{
	SetFlash(160 * 512 + 1000 * 512, 120 * 512, FLASHMODE_CROSS_BURST);
	const int camera_x = 1000 * 512;

	// Width after frame n: 512 n (n + 1) / 2.
	ExpectBands(Frame(camera_x), RECT{159, 0, 161, 240}, RECT{0, 119, 320, 121}, 1);
	ExpectBands(Frame(camera_x), RECT{157, 0, 163, 240}, RECT{0, 117, 320, 123}, 2);
	for (int frame = 3; frame <= 50; ++frame)
		Frame(camera_x);

	// Frame 51 passes 0xA0000: the whole screen, then the shrinking starts
	// from 0x1E000.
	ExpectBands(Frame(camera_x), RECT{0, 0, 320, 240}, RECT{0, 0, 320, 240}, 51);
	ExpectBands(Frame(camera_x), kNone, RECT{0, 0, 320, 240}, 52);

	// From 0x1E000 = 122880 the width loses an eighth (truncated) a frame:
	// 107520 after frame 52, then 94080, 82320, 72030, 63027 (frame 56),
	// 55149, 48256, 42224, 36946 (frame 60), ... 268 (frame 97), 235. Only the
	// horizontal band is drawn, around y 120 (61440 units):
	// frame 56: 61440 - 63027 is below -511 and 61440 + 63027 above 123391,
	//           so the whole height;
	// frame 57: (61440 - 55149) / 512 = 12 and (61440 + 55149) / 512 = 227;
	// frame 60: 24494 / 512 = 47 and 98386 / 512 = 192;
	// frame 97: 61172 / 512 = 119 and 61708 / 512 = 120;
	// frame 98: 235 is within 255, so the flash ends without a fill.
	struct Shrunk
	{
		int frame, top, bottom;
	};
	const Shrunk checked[] = {{56, 0, 240}, {57, 12, 227}, {60, 47, 192}, {97, 119, 120}};
	size_t next = 0;
	for (int frame = 53; frame <= 97; ++frame)
	{
		const std::vector<Fill> fills = Frame(camera_x);
		ASSERT_EQ(fills.size(), 1u) << "frame " << frame;
		if (next < sizeof(checked) / sizeof(checked[0]) && checked[next].frame == frame)
		{
			ExpectBands(fills, kNone, RECT{0, checked[next].top, 320, checked[next].bottom}, frame);
			++next;
		}
	}
	EXPECT_EQ(next, 4u);
	EXPECT_TRUE(Frame(camera_x).empty());
	EXPECT_TRUE(Frame(camera_x).empty());
}

TEST_F(FlashTest, OffScreenCentreClampsItsBandsToTheEdges)
{
	SetFlash(-100 * 512, 300 * 512, FLASHMODE_CROSS_BURST);
	// Frame 1: both bands lie wholly off-screen.
	ExpectBands(Frame(), RECT{0, 0, -99, 240}, RECT{0, 299, 320, 240}, 1);
	for (int frame = 2; frame < 30; ++frame)
		Frame();
	// Width 238080 at frame 30: the vertical band reaches past the right edge,
	// the horizontal one covers from y 300 - 465 (clamped to 0) to 240.
	ExpectBands(Frame(), RECT{0, 0, 320, 240}, RECT{0, 0, 320, 240}, 30);
}

TEST_F(FlashTest, ScreenBlinkLightsTenOfItsTwentyFrames)
{
	SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
	std::vector<int> lit;
	for (int frame = 1; frame <= 25; ++frame)
	{
		const std::vector<Fill> fills = Frame(0x12345, 0x54321);
		if (fills.empty())
			continue;
		ASSERT_EQ(fills.size(), 1u) << "frame " << frame;
		EXPECT_TRUE(worldfx::SameRect(fills[0].rect, RECT{0, 0, 320, 240}));
		EXPECT_EQ(fills[0].colour, kFlashColour);
		lit.push_back(frame);
	}
	EXPECT_EQ(lit, (std::vector<int>{2, 3, 6, 7, 10, 11, 14, 15, 18, 19}));
}

TEST_F(FlashTest, ResetFlashStopsIt)
{
	SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
	Frame();
	Frame();
	ResetFlash();
	EXPECT_TRUE(Frame().empty());
}

TEST_F(FlashTest, ANewFlashStartsOver)
{
	SetFlash(160 * 512, 120 * 512, FLASHMODE_CROSS_BURST);
	for (int frame = 0; frame < 60; ++frame)
		Frame();
	SetFlash(160 * 512, 120 * 512, FLASHMODE_CROSS_BURST);
	ExpectBands(Frame(), RECT{159, 0, 161, 240}, RECT{0, 119, 320, 121}, 1);
}

} // namespace
