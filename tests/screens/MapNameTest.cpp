// The stage-name banner: its canvas, where and for how long it is shown,
// and the title that stands in for the name "u".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Common.h"
#include "DataFormats.h"
#include "Draw.h"
#include "Input.h"
#include "MapName.h"
#include "ScreensSupport.h"

namespace
{

using screenstest::IsBlack;
using screenstest::PixelAt;

class MapName : public screenstest::ScreenTest
{
protected:
	// Blits of the banner canvas since the draw log was last cleared.
	static std::vector<headless::DrawOp> BannerBlits()
	{
		std::vector<headless::DrawOp> blits;
		// Matching on the source surface keeps other blits out of the result, so callers can count
		// banner draws even when more was drawn in the same frame.
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_STAGE_NAME))
				blits.push_back(op);
		return blits;
	}

	// Lit columns of the canvas's text rows: first and one past the last.
	static std::pair<int, int> LitColumns()
	{
		// Start values that lose to any lit pixel. A blank canvas leaves them untouched and gives
		// {160, 0}, so a second value of 0 means that nothing is lit.
		int first = 160;
		int last = -1;
		for (int y = 0; y < 12; ++y)
			for (int x = 0; x < 160; ++x)
				if (!IsBlack(PixelAt(SURF_STAGE_NAME, x, y)))
				{
					first = std::min(first, x);
					last = std::max(last, x);
				}
		return {first, last + 1};
	}
};

TEST_F(MapName, ShownAt74By80For161FramesEvenWhenEmpty)
{
	// The empty name leaves no text to see, so the test counts blits rather than lit pixels: the
	// banner must run its full time in both cases.
	for (const char *name : {"Grotto", ""})
	{
		SCOPED_TRACE(name);
		ReadyMapName(name);
		PutMapName(false);
		headless::ClearDrawLog();
		PutMapName(false);
		EXPECT_TRUE(BannerBlits().empty()) << "hidden until the script shows it";

		StartMapName();
		int frames = 0;
		// The limit of 200 lies above the expected 161, so a banner that never hides fails the
		// count below instead of looping forever.
		for (int i = 0; i < 200; ++i)
		{
			// Emptied before each call so that the list holds this frame's blits alone; otherwise
			// the size check would fail from the second frame on.
			headless::ClearDrawLog();
			PutMapName(false);
			const std::vector<headless::DrawOp> blits = BannerBlits();
			if (blits.empty())
				break;
			ASSERT_EQ(blits.size(), 1u);
			EXPECT_EQ(blits[0].x, 74);
			EXPECT_EQ(blits[0].y, 80);
			EXPECT_EQ(blits[0].rect.right - blits[0].rect.left, 160);
			EXPECT_EQ(blits[0].rect.bottom - blits[0].rect.top, 12);
			EXPECT_TRUE(blits[0].colour_key);
			++frames;
		}
		EXPECT_EQ(frames, 161);
		EXPECT_EQ(gMapName.shown, 0);
	}
}

TEST_F(MapName, MinimapDrawsItOnABlackStripWhetherShownOrNot)
{
	ReadyMapName("Grotto");
	headless::ClearDrawLog();
	PutMapName(true);
	const std::vector<headless::DrawOp> blits = BannerBlits();
	ASSERT_EQ(blits.size(), 1u);
	EXPECT_EQ(blits[0].x, 74);
	EXPECT_EQ(blits[0].y, 10);
	bool strip = false;
	// Looks through the whole log because the strip is a fill, which BannerBlits leaves out. It
	// has to be pure black, span the full 320 pixels and cover rows 7 to 23, around the 12 text
	// rows that start at y 10.
	for (const headless::DrawOp &op : headless::DrawLog())
		strip |= op.kind == headless::DrawKind::Fill && op.rect.left == 0 && op.rect.top == 7 && op.rect.right == 320 && op.rect.bottom == 24 && op.red == 0 && op.green == 0 && op.blue == 0;
	EXPECT_TRUE(strip);
	EXPECT_EQ(gMapName.count, 0) << "the minimap's banner does not use up the banner's frames";
}

TEST_F(MapName, TextIsCentredAndCutTo31Characters)
{
	struct Case
	{
		std::string name;
		std::string kept;
	};
	const Case cases[] = {
		{"A", "A"},
		{"Grotto", "Grotto"},
		{"Twenty characters!!!", "Twenty characters!!!"},
		{std::string(40, 'M'), std::string(31, 'M')},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		ReadyMapName(c.name.c_str());
		EXPECT_EQ(std::string(gMapName.name), c.kept);
		const int len = static_cast<int>(c.kept.size());
		// Each character takes 6 pixels, and the centred text is moved 6 to the right. "Grotto"
		// starts at (160 - 36) / 2 + 6 = 68. With 31 characters the start is -7 and the end 179,
		// both off the canvas, which is why the checks below clamp to 0 and 160.
		const int x = (160 - 6 * len) / 2 + 6;
		const std::pair<int, int> lit = LitColumns();
		EXPECT_GE(lit.first, std::max(x, 0));
		// Glyphs need not fill their cell, so the first lit column may be anywhere in the first
		// character's 6 pixels; the last one is likewise looked for in the last character's cell.
		EXPECT_LT(lit.first, std::max(x, 0) + 6);
		EXPECT_LE(lit.second, std::min(x + 6 * len, 160));
		EXPECT_GT(lit.second, std::min(x + 6 * (len - 1), 159));
	}
}

TEST_F(MapName, TheNameUShowsTheStoredTitle)
{
	std::string title;
	// XOR with the same key undoes itself, so the expected title comes from the stored bytes and
	// need not be spelled out here.
	for (unsigned char byte : kScrambledStageTitle)
		title += static_cast<char>(byte ^ STAGE_TITLE_KEY);
	// A longer title would be cut to 31 characters, and the comparison with gMapName.name below
	// could not hold.
	ASSERT_LT(title.size(), 32u);
	// Kept scrambled: the program's data does not hold the plain text.
	const std::string stored(reinterpret_cast<const char *>(kScrambledStageTitle), STAGE_TITLE_LENGTH);
	EXPECT_EQ(stored.find(title), std::string::npos);

	ReadyMapName("u");
	EXPECT_EQ(std::string(gMapName.name), title);
	EXPECT_EQ(gMapName.shown, 0);
	const std::pair<int, int> lit = LitColumns();
	// Half the nominal text width is a loose bound: it tells a drawn title from a lone "u", which
	// is at most 6 pixels wide, without depending on glyph shapes.
	EXPECT_GT(lit.second - lit.first, 6 * static_cast<int>(title.size()) / 2);

	ReadyMapName("uu"); // only the one-letter name is replaced
	EXPECT_STREQ(gMapName.name, "uu");
}

TEST_F(MapName, RestoreRedrawsTheCanvas)
{
	ReadyMapName("Grotto");
	const std::pair<int, int> before = LitColumns();
	const RECT all = {0, 0, 160, 16};
	CortBox2(&all, 0x000000, SURF_STAGE_NAME);
	// Confirms that the fill really erased the text; otherwise the comparison after RestoreMapName
	// would pass even if nothing were redrawn.
	ASSERT_EQ(LitColumns().second, 0);
	RestoreMapName();
	EXPECT_EQ(LitColumns(), before);
}

TEST_F(MapName, TheFrameRedrawsTheCanvasAfterALoss)
{
	ReadyMapName("Grotto");
	const std::pair<int, int> before = LitColumns();
	// Due at the current frame, so the single Flip_SystemTask below meets the loss and has to
	// recover from it.
	headless::ScheduleRenderTargetReset(headless::Frame());
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_FALSE(headless::IsLost(GetSurface(SURF_STAGE_NAME)));
	// A surface that is no longer lost could still be blank, so the text itself is compared as
	// well.
	EXPECT_EQ(LitColumns(), before);
}

} // namespace
