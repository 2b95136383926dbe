// The painted sheets against what the game draws from them: every rectangle
// of content/sheets/rects.txt shows something (or, for the "none" cells,
// nothing), and the pictures that the drawing code mirrors, repeats or cuts
// apart are painted so that the pieces fit.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Image.h"
#include "ToolCommon.h"

namespace
{

const std::string kDataDir = TOOLS_TEST_DATA_DIR;

bool Shown(COLOUR c)
{
	return c.r != 0 || c.g != 0 || c.b != 0;
}

// The sheets as the game reads them; refused (null) when unmarked or broken.
const IMAGE *Sheet(const std::string &name)
{
	static std::map<std::string, IMAGE> cache;
	auto it = cache.find(name);
	if (it != cache.end())
		return &it->second;
	std::vector<unsigned char> bytes;
	IMAGE image;
	if (!ReadWholeFile(kDataDir + "/" + name + ".qbm", &bytes) || !HasSheetEndMark(bytes) || !DecodeImage(bytes, &image))
		return nullptr;
	return &cache.emplace(name, image).first->second;
}

int CountShown(const IMAGE &image, int left, int top, int right, int bottom)
{
	int n = 0;
	for (int y = top; y < bottom; ++y)
		for (int x = left; x < right; ++x)
			n += Shown(GetPixel(image, x, y)) ? 1 : 0;
	return n;
}

struct LISTED_RECT
{
	int line = 0;
	bool blank = false;
	std::string sheet;
	int left = 0, top = 0, right = 0, bottom = 0;
	std::string what;
};

// Reads the list; a malformed row fails the test that asked for it.
::testing::AssertionResult ReadRectList(std::vector<LISTED_RECT> *rects)
{
	std::string text;
	if (!ReadTextFile(TOOLS_TEST_SHEET_RECTS, &text))
		return ::testing::AssertionFailure() << TOOLS_TEST_SHEET_RECTS << " is missing";
	std::vector<std::string> lines = SplitLines(text);
	for (size_t i = 0; i < lines.size(); ++i)
	{
		std::istringstream in(lines[i]);
		std::string kind;
		if (!(in >> kind) || kind[0] == '#')
			continue;
		LISTED_RECT r;
		r.line = (int)i + 1;
		if (kind != "draw" && kind != "blank")
			return ::testing::AssertionFailure() << "line " << r.line << ": \"" << kind << "\" is neither draw nor blank";
		r.blank = kind == "blank";
		if (!(in >> r.sheet >> r.left >> r.top >> r.right >> r.bottom))
			return ::testing::AssertionFailure() << "line " << r.line << ": expected SHEET LEFT TOP RIGHT BOTTOM";
		std::getline(in, r.what);
		rects->push_back(r);
	}
	if (rects->empty())
		return ::testing::AssertionFailure() << "the list is empty";
	return ::testing::AssertionSuccess();
}

TEST(SheetRects, EveryListedRectangleLiesInItsSheetAndShowsWhatItShould)
{
	std::vector<LISTED_RECT> rects;
	ASSERT_TRUE(ReadRectList(&rects));
	for (const LISTED_RECT &r : rects)
	{
		SCOPED_TRACE("rects.txt:" + std::to_string(r.line) + " " + r.sheet + " {" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + "}" + r.what);
		const IMAGE *sheet = Sheet(r.sheet);
		ASSERT_NE(sheet, nullptr) << "the sheet does not load";
		ASSERT_LT(r.left, r.right);
		ASSERT_LT(r.top, r.bottom);
		ASSERT_GE(r.left, 0);
		ASSERT_GE(r.top, 0);
		ASSERT_LE(r.right, sheet->width);
		ASSERT_LE(r.bottom, sheet->height);
		const int shown = CountShown(*sheet, r.left, r.top, r.right, r.bottom);
		if (r.blank)
			EXPECT_EQ(shown, 0);
		else
			EXPECT_GT(shown, 0);
	}
}

// True when cell b is cell a mirrored left to right.
bool IsMirror(const IMAGE &image, int ax, int ay, int bx, int by, int w, int h)
{
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			COLOUR a = GetPixel(image, ax + x, ay + y), b = GetPixel(image, bx + w - 1 - x, by + y);
			if (a.r != b.r || a.g != b.g || a.b != b.b)
				return false;
		}
	return true;
}

bool IsSame(const IMAGE &image, int ax, int ay, int bx, int by, int w, int h)
{
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			COLOUR a = GetPixel(image, ax + x, ay + y), b = GetPixel(image, bx + x, by + y);
			if (a.r != b.r || a.g != b.g || a.b != b.b)
				return false;
		}
	return true;
}

struct MIRROR_CASE
{
	const char *sheet;
	int left_x, left_y;   // the left-facing frame
	int right_x, right_y; // the right-facing frame
	int w, h;
};

// The player is drawn at the same place facing either way, and the held
// weapon 8 pixels further left facing left: both only line up when the
// left-facing frames are the right-facing ones mirrored. A swapped pair of
// rows, or a frame edited on one side only, breaks that.
TEST(SheetRects, LeftFacingFramesMirrorTheRightFacingOnes)
{
	std::vector<MIRROR_CASE> cases;
	for (int i = 0; i < 8; ++i)
	{
		cases.push_back({"MyChar", 16 * i, 0, 16 * i, 16, 16, 16});
		cases.push_back({"MyChar", 16 * i, 32, 16 * i, 48, 16, 16});
	}
	for (int code = 1; code <= 13; ++code)
		for (int pose = 0; pose < 3; ++pose)
		{
			const int x = (code % 13) * 24, y = (code / 13) * 96 + 32 * pose;
			cases.push_back({"Arms", x, y, x, y + 16, 24, 16});
		}
	for (const MIRROR_CASE &c : cases)
	{
		const IMAGE *sheet = Sheet(c.sheet);
		ASSERT_NE(sheet, nullptr) << c.sheet;
		EXPECT_GT(CountShown(*sheet, c.right_x, c.right_y, c.right_x + c.w, c.right_y + c.h), 0) << c.sheet << " " << c.right_x << "," << c.right_y;
		EXPECT_TRUE(IsMirror(*sheet, c.left_x, c.left_y, c.right_x, c.right_y, c.w, c.h)) << c.sheet << " frame at " << c.left_x << "," << c.left_y;
	}
}

// The current stripes slide a 16-pixel window through a 32-pixel strip each
// way; unless the strip repeats every 16 pixels they jump when the window
// wraps round.
TEST(SheetRects, CurrentStripesRepeatEverySixteenPixels)
{
	const IMAGE *caret = Sheet("Caret");
	ASSERT_NE(caret, nullptr);
	EXPECT_GT(CountShown(*caret, 224, 48, 240, 64), 0);
	EXPECT_TRUE(IsSame(*caret, 224, 48, 240, 48, 16, 16)) << "left and right currents";
	EXPECT_TRUE(IsSame(*caret, 224, 48, 224, 64, 16, 16)) << "up and down currents";
	// Nothing else is drawn in a current's cell, and the stripe lies over the
	// actors: at least every other pixel is water, so that no two side by side
	// or one above the other let the screen's fill colour through.
	int open_pairs = 0;
	for (int y = 48; y < 80; ++y)
		for (int x = 224; x < 256; ++x)
		{
			const bool in_strip = y < 64 || x < 240;
			if (in_strip && x + 1 < (y < 64 ? 256 : 240) && CountShown(*caret, x, y, x + 2, y + 1) == 0)
				++open_pairs;
			if (in_strip && y + 1 < (x < 240 ? 80 : 64) && CountShown(*caret, x, y, x + 1, y + 2) == 0)
				++open_pairs;
		}
	EXPECT_EQ(open_pairs, 0);
}

// The inventory draws each weapon column 40 pixels apart, its cursor first
// and the column's pictures over it from the cursor's left edge to its last
// row. A cursor that reaches into its last 4 columns touches the next
// column's icon and slash.
TEST(SheetRects, WeaponCursorsStopShortOfTheNextColumn)
{
	const IMAGE *tb = Sheet("TextBox");
	ASSERT_NE(tb, nullptr);
	for (const int left : {0, 40})
	{
		EXPECT_GT(CountShown(*tb, left, 88, left + 36, 128), 0) << "cursor at " << left;
		EXPECT_EQ(CountShown(*tb, left + 36, 88, left + 40, 128), 0) << "cursor at " << left;
	}
}

// Smaller boxes are cut from the frame strips: the left 72 columns followed
// by the last 4 (240..243). That only joins up when the strips do not change
// between those columns.
TEST(SheetRects, FrameStripsCanBeCutShort)
{
	const IMAGE *tb = Sheet("TextBox");
	ASSERT_NE(tb, nullptr);
	for (int strip = 0; strip < 3; ++strip)
		for (int x = 4; x <= 240; ++x)
			EXPECT_TRUE(IsSame(*tb, 3, 8 * strip, x, 8 * strip, 1, 8)) << "strip " << strip << " column " << x;
}

} // namespace
