// The credits on screen: the built credit script rolled to its end, the
// drawing of the lines and their cast pictures, the picture sliding in and
// out, and the lines redrawn after a surface loss.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CreditFixture.h"
#include "Input.h"

namespace
{

using credittest::CreditTest;

constexpr unsigned long kGameColour = 0x402010; // stands in for the game view

void DrawCreditFrame()
{
	CortBox(&grcFull, 0x200000);
	CortBox(&grcGame, kGameColour);
	PutIllust();
	PutStripper();
}

// As the ending event's credits command starts them, then action frames
// until the script stops.
TEST_F(CreditTest, BuiltScriptRollsToItsEnd)
{
	gMusicNo = 0;
	g_GameFlags |= GAMEFLAG_CREDITS_RUNNING;
	ASSERT_TRUE(StartCreditScript());
	ASSERT_GT(Credit.size, 0);
	SetCreditIllust(1);

	int frame = 0;
	int most_rows = 0;
	bool shot_cast = false;
	while (Credit.mode != CREDIT_MODE_STOPPED && frame < 6000)
	{
		Step();
		++frame;
		int rows = 0;
		for (const STRIP_ENTRY &strip : Strip)
			rows += (strip.state & 0x80) ? 1 : 0;
		most_rows = rows > most_rows ? rows : most_rows;

		if (!shot_cast)
		{
			for (const STRIP_ENTRY &strip : Strip)
			{
				// The cast section, the knight's line half-way up.
				if ((strip.state & 0x80) && strcmp(strip.text, "The knight") == 0 && strip.y / 512 < 130)
				{
					DrawCreditFrame();
					screenstest::SaveScreenshot("credits-cast");
					shot_cast = true;
				}
			}
		}
	}

	ASSERT_EQ(Credit.mode, CREDIT_MODE_STOPPED) << "after " << frame << " frames";
	EXPECT_TRUE(shot_cast);
	EXPECT_EQ(Credit.buffer[Credit.offset], '/');
	// No line was lost for want of a free row.
	EXPECT_LT(most_rows, STRIP_COUNT);
	EXPECT_EQ(gMusicNo, 24);
	EXPECT_TRUE(bFadeout);
	bFadeout = false;

	// The last line stands still in the middle of the screen.
	const STRIP_ENTRY *last = nullptr;
	for (const STRIP_ENTRY &strip : Strip)
		if ((strip.state & 0x80) && strcmp(strip.text, "THE END") == 0)
			last = &strip;
	ASSERT_NE(last, nullptr);
	const int y = last->y;
	Step(50);
	EXPECT_EQ(last->y, y);
	EXPECT_GT(y / 512, 80);
	EXPECT_LT(y / 512, 160);

	DrawCreditFrame();
	screenstest::SaveScreenshot("credits-end");
}

TEST_F(CreditTest, LineAndCastAreDrawnBesideEachOther)
{
	UseScript("+0032[Hi]0002-0100");
	ASSERT_TRUE(StartCreditScript());
	Step(102);
	ASSERT_EQ(Strip[0].y, CREDIT_LINE_START_Y - 101 * 256); // 197.5 pixels

	// The text went into row 0 of the text surface.
	bool lit = false;
	for (int x = 0; x < 12 && !lit; ++x)
		for (int y = 0; y < 16 && !lit; ++y)
			lit = !screenstest::IsBlack(screenstest::PixelAt(SURF_CREDIT_TEXT, x, y));
	EXPECT_TRUE(lit);

	headless::ClearDrawLog();
	PutStripper();
	std::vector<headless::DrawOp> blits;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Blit)
			blits.push_back(op);
	ASSERT_EQ(blits.size(), 2u);
	EXPECT_EQ(blits[0].source, GetSurface(SURF_CREDIT_TEXT));
	EXPECT_EQ(blits[0].x, 32);
	EXPECT_EQ(blits[0].y, 197);
	EXPECT_EQ(blits[0].rect.top, 0u);
	EXPECT_EQ(blits[0].rect.bottom, 16u);
	EXPECT_EQ(blits[1].source, GetSurface(SURF_CREDIT_CAST));
	EXPECT_EQ(blits[1].x, 8);
	EXPECT_EQ(blits[1].y, 189);
	EXPECT_EQ(blits[1].rect.top, 0u);
	EXPECT_EQ(blits[1].rect.bottom, 24u);
	EXPECT_EQ(blits[1].rect.left, 48u);
	EXPECT_EQ(blits[1].rect.right, 72u);
	EXPECT_TRUE(blits[1].colour_key);
}

TEST_F(CreditTest, CastCellOfASecondRow)
{
	UseScript("+0032[A]0000[B]0014-0100");
	ASSERT_TRUE(StartCreditScript());
	Step(101);
	headless::ClearDrawLog();
	PutStripper();
	const headless::DrawOp *cell = nullptr;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_CREDIT_CAST) && op.y == Strip[1].y / 512 - 8)
			cell = &op;
	ASSERT_NE(cell, nullptr);
	// Cast 14 is the second cell of the second row of 13.
	EXPECT_EQ(cell->rect.left, 24u);
	EXPECT_EQ(cell->rect.top, 24u);
}

struct SlideCase
{
	const char *name;
	int frames_in;
	int frames_out;
	int x;
};

const std::vector<SlideCase> kSlideCases = {
	{"OneFrameIn", 1, 0, -0xF000},
	{"InAfterFourFrames", 4, 0, 0},
	{"StaysIn", 9, 0, 0},
	{"OneFrameOut", 4, 1, -0x5000},
	{"OutAfterFourFrames", 4, 4, ILLUST_HIDDEN_X},
	{"StaysOut", 4, 9, ILLUST_HIDDEN_X},
	{"TurnsBackHalfWay", 2, 1, -0xF000},
};

class CreditSlide : public CreditTest, public testing::WithParamInterface<SlideCase>
{
};

TEST_P(CreditSlide, PictureSlidesFortyPixelsAFrame)
{
	const SlideCase &c = GetParam();
	Illust = ILLUST_STATE{0, 12345};
	ActionIllust();
	ASSERT_EQ(Illust.x, ILLUST_HIDDEN_X);

	SetCreditIllust(2);
	for (int i = 0; i < c.frames_in; ++i)
		ActionIllust();
	if (c.frames_out > 0)
		CutCreditIllust();
	for (int i = 0; i < c.frames_out; ++i)
		ActionIllust();
	EXPECT_EQ(Illust.x, c.x);
	EXPECT_STREQ(GetSurfaceMetadata(SURF_CREDIT_PICTURE)->name, "CREDIT02");
}

INSTANTIATE_TEST_SUITE_P(Frames, CreditSlide, testing::ValuesIn(kSlideCases),
	[](const testing::TestParamInfo<SlideCase> &info) { return std::string(info.param.name); });

TEST_F(CreditTest, PictureWithoutResourceKeepsTheLastOne)
{
	SetCreditIllust(3);
	SetCreditIllust(13); // there is no picture 13
	EXPECT_EQ(Illust.state, 1);
	EXPECT_STREQ(GetSurfaceMetadata(SURF_CREDIT_PICTURE)->name, "CREDIT03");
	ReloadIllust(4);
	EXPECT_STREQ(GetSurfaceMetadata(SURF_CREDIT_PICTURE)->name, "CREDIT04");
}

TEST_F(CreditTest, LinesComeBackAfterASurfaceLoss)
{
	UseScript("[Again]0000/");
	ASSERT_TRUE(StartCreditScript());
	Step(1);
	const std::vector<unsigned char> before = headless::SurfaceRGBA(GetSurface(SURF_CREDIT_TEXT));

	headless::LoseRenderTargets();
	ASSERT_GT(RestoreSurfaces(), 0);
	RestoreStripper();
	EXPECT_EQ(headless::SurfaceRGBA(GetSurface(SURF_CREDIT_TEXT)), before);
}

TEST_F(CreditTest, TheFrameRedrawsTheLinesAfterALoss)
{
	UseScript("[Again]0000/");
	ASSERT_TRUE(StartCreditScript());
	Step(1);
	const std::vector<unsigned char> before = headless::SurfaceRGBA(GetSurface(SURF_CREDIT_TEXT));

	headless::ScheduleRenderTargetReset(headless::Frame());
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_FALSE(headless::IsLost(GetSurface(SURF_CREDIT_TEXT)));
	EXPECT_EQ(headless::SurfaceRGBA(GetSurface(SURF_CREDIT_TEXT)), before);
}

} // namespace

namespace
{

// Cast numbers from characters other than digits point outside the sheet:
// the drawing layer clips them, nothing is read from beyond the sheet.
TEST_F(CreditTest, CastNumberOutsideTheSheet)
{
	for (const char *script : {"+0032[A]/000-0100", "+0032[A]9999-0100"})
	{
		SCOPED_TRACE(script);
		InitCreditScript();
		UseScript(script);
		ASSERT_TRUE(StartCreditScript());
		Step(60);
		ASSERT_TRUE(Strip[0].state & 0x80);
		PutStripper();
		EXPECT_TRUE(headless::Misuses().empty());
	}
}

} // namespace
