// The painter's commands for turned copies, outlines, recolouring, shapes and
// moved includes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Image.h"
#include "Layout.h"
#include "ToolCommon.h"

namespace
{

bool Paint(const std::string &text, LAYOUT *layout, std::string *error, const std::string &folder = ".")
{
	return PaintLayoutText(text, "test.layout", folder, LAYOUT_VARS(), layout, error);
}

// One character a pixel: '.' black (or alpha 0), 'a' and 'b' the test
// colours, 'k' the outline colour, '?' anything else.
std::string Row(const LAYOUT &l, int y, int x0, int x1)
{
	std::string row;
	for (int x = x0; x < x1; ++x)
	{
		COLOUR c = GetPixel(l.image, x, y);
		if (c.a == 0 || (c.r == 0 && c.g == 0 && c.b == 0))
			row += '.';
		else if (c.r == 0x10 && c.g == 0x20 && c.b == 0x30)
			row += 'a';
		else if (c.r == 0x40 && c.g == 0x50 && c.b == 0x60)
			row += 'b';
		else if (c.r == 0x11 && c.g == 0x11 && c.b == 0x11)
			row += 'k';
		else
			row += '?';
	}
	return row;
}

std::vector<std::string> Rows(const LAYOUT &l, int x0, int y0, int w, int h)
{
	std::vector<std::string> rows;
	for (int y = y0; y < y0 + h; ++y)
		rows.push_back(Row(l, y, x0, x0 + w));
	return rows;
}

const char *kColours = "colour a #102030\ncolour b #405060\ncolour k #111111\n";

struct TURN_CASE
{
	const char *options;
	std::vector<std::string> expected; // the copy at (4, 0)
};

// The source block is 3 x 2:  ab.    so every turn and flip differs.
//                             a..
TEST(SheetPainter, TurnedAndFlippedCopies)
{
	const TURN_CASE cases[] = {
		{"", {"ab.", "a.."}},
		{"flipx", {".ba", "..a"}},
		{"flipy", {"a..", "ab."}},
		{"cw", {"aa", ".b", ".."}},
		{"ccw", {"..", "b.", "aa"}},
		{"cw flipx", {"aa", "b.", ".."}},
		{"ccw flipy", {"aa", "b.", ".."}},
	};
	for (const TURN_CASE &c : cases)
	{
		LAYOUT l;
		std::string error;
		const std::string text = std::string("sheet 8 3\n") + kColours + "pixels 0 0\nab.\na..\nend\ncopy 0 0 3 2 4 0 " + c.options + "\n";
		ASSERT_TRUE(Paint(text, &l, &error)) << c.options << ": " << error;
		const int w = (int)c.expected[0].size(), h = (int)c.expected.size();
		EXPECT_EQ(Rows(l, 4, 0, w, h), c.expected) << c.options;
	}
}

// A turned copy is as wide as the source is high: a 4 x 1 block fits a
// 1-pixel column only when turned.
TEST(SheetPainter, TurnedCopiesAreCheckedAtTheirTurnedSize)
{
	LAYOUT l;
	std::string error;
	const std::string head = std::string("sheet 8 8\n") + kColours + "fill a 0 0 4 1\nregion r.column 6 2 1 4\n";
	EXPECT_TRUE(Paint(head + "copy 0 0 4 1 0 0 cw\nend\n", &l, &error)) << error;
	EXPECT_EQ(Rows(l, 6, 2, 1, 4), (std::vector<std::string>{"a", "a", "a", "a"}));
	EXPECT_FALSE(Paint(head + "copy 0 0 4 1 0 0\nend\n", &l, &error));
	EXPECT_NE(error.find("test.layout:7: rectangle 0,0 4x1 leaves the region"), std::string::npos) << error;
	EXPECT_FALSE(Paint(head + "copy 0 0 4 1 0 0 cw ccw\nend\n", &l, &error));
	EXPECT_NE(error.find("bad copy option \"ccw\""), std::string::npos) << error;
}

// The outline takes the background pixels beside or above and below painted
// ones, not those touching a corner only, and leaves painted pixels alone.
TEST(SheetPainter, OutlineRingsPaintedPixelsInsideItsRectangle)
{
	for (const char *sheet : {"sheet 7 5\n", "sheet 7 5 transparent\n"})
	{
		LAYOUT l;
		std::string error;
		ASSERT_TRUE(Paint(std::string(sheet) + kColours + "pixels 2 1\nab\n.a\nend\noutline k 1 0 5 4\n", &l, &error)) << error;
		EXPECT_EQ(Rows(l, 0, 0, 7, 5), (std::vector<std::string>{"..kk...", ".kabk..", "..kak..", "...k...", "......."})) << sheet;
	}
}

TEST(SheetPainter, RecolourChangesOnlyThatColourInsideItsRectangle)
{
	LAYOUT l;
	std::string error;
	ASSERT_TRUE(Paint(std::string("sheet 4 1\n") + kColours + "pixels 0 0\naaba\nend\nrecolour a k 1 0 3 1\n", &l, &error)) << error;
	EXPECT_EQ(Row(l, 0, 0, 4), "akbk");
}

struct SHAPE_CASE
{
	const char *command;
	std::vector<std::string> expected;
};

// Pixels count by their centres, so shapes on half-pixel coordinates come out
// symmetric.
TEST(SheetPainter, OvalsAndTrianglesFillByPixelCentres)
{
	const SHAPE_CASE cases[] = {
		{"oval a 3.5 2.5 3.5 1.5", {".......", ".aaaaa.", "aaaaaaa", ".aaaaa."}},
		{"triangle a 0 0 7 0 0 4", {"aaaaaa.", "aaaa...", "aaa....", "a......"}},
		{"triangle a 0 4 0 0 7 0", {"aaaaaa.", "aaaa...", "aaa....", "a......"}},
	};
	for (const SHAPE_CASE &c : cases)
	{
		LAYOUT l;
		std::string error;
		ASSERT_TRUE(Paint(std::string("sheet 7 4\n") + kColours + c.command + "\n", &l, &error)) << c.command << ": " << error;
		EXPECT_EQ(Rows(l, 0, 0, 7, 4), c.expected) << c.command;
	}
	LAYOUT l;
	std::string error;
	EXPECT_FALSE(Paint(std::string("sheet 7 4\n") + kColours + "triangle a 0 0 2 2 4 4\n", &l, &error));
	EXPECT_NE(error.find("no area"), std::string::npos) << error;
	EXPECT_FALSE(Paint(std::string("sheet 7 4\n") + kColours + "oval a 2 2 0 1\n", &l, &error));
	EXPECT_NE(error.find("radii"), std::string::npos) << error;
}

// An include with an offset draws its picture moved from the region's corner
// (offsets of nested includes add up), and later commands are back at the
// region's own origin.
TEST(SheetPainter, MovedIncludesDrawAtTheirOffset)
{
	const std::string folder = std::string(TOOLS_TEST_SCRATCH_DIR) + "/sheet-painter";
	ASSERT_TRUE(WriteTextFile(folder + "/dot.inc", "pixels 0 0\nab\nend\n"));
	ASSERT_TRUE(WriteTextFile(folder + "/twice.inc", "include dot.inc\ninclude dot.inc 0 1\n"));
	LAYOUT l;
	std::string error;
	ASSERT_TRUE(Paint(std::string("sheet 10 3\n") + kColours + "region r.box 2 0 6 3\n"
															   "include twice.inc 1 1\n"
															   "include dot.inc 4 0\n"
															   "pset k 0 0\n"
															   "end\n",
		&l, &error, folder))
		<< error;
	EXPECT_EQ(Rows(l, 0, 0, 10, 3), (std::vector<std::string>{"..k...ab..", "...ab.....", "...ab....."}));

	EXPECT_FALSE(Paint(std::string("sheet 10 3\n") + kColours + "include dot.inc 1\n", &l, &error, folder));
	EXPECT_NE(error.find("takes FILE [DX DY]"), std::string::npos) << error;
	EXPECT_FALSE(Paint(std::string("sheet 10 3\n") + kColours + "include dot.inc 9 0\n", &l, &error, folder));
	EXPECT_NE(error.find("dot.inc:1: rectangle 0,0 2x1 leaves the sheet"), std::string::npos) << error;
}

} // namespace
