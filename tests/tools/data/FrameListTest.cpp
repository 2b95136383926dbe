// The frame list reader: rows, families and bosses, and every malformed row
// reported with its line.
#include <gtest/gtest.h>

#include <string>

#include "FrameList.h"

namespace
{

TEST(FrameList, ReadsTypesFamiliesAndBosses)
{
	FRAME_LIST list;
	std::string error;
	ASSERT_TRUE(ParseFrameList("frames.txt",
		"# a comment\n"
		"20 left 0  288 16 320 40\n"
		"20 left 1  0 0 0 0\n"
		"141/142 all 0  0 0 16 16 20\r\n"
		"\n"
		"boss1 body.left 0  0 0 40 24\n",
		&list, &error))
		<< error;
	// Comment and blank lines yield no rows, which leaves four.
	ASSERT_EQ(list.rows.size(), 4u);
	EXPECT_EQ(list.rows[0].types, std::vector<int>{20});
	EXPECT_EQ(list.rows[0].right, 320);
	EXPECT_TRUE(list.rows[1].Empty());
	// The optional number after the rectangle is the surface; the carriage return behind it must
	// not spoil the parse.
	EXPECT_EQ(list.rows[2].surface, 20);
	EXPECT_EQ(list.rows[3].boss, 1);
	EXPECT_EQ(list.rows[3].line, 6);

	// A family row counts for each type in its group, so 141 and 142 both find it.
	EXPECT_EQ(list.OfType(142).size(), 1u);
	EXPECT_TRUE(list.TypeHasFrame(141, 0, 0, 16, 16));
	EXPECT_FALSE(list.TypeHasFrame(20, 0, 0, 16, 16));
	EXPECT_TRUE(list.BossHasFrame(1, 0, 0, 40, 24));
	EXPECT_TRUE(list.OfBoss(2).empty());
	EXPECT_TRUE(list.OfType(21).empty());
}

// A type that hides by zeroing its right edge, or a frame cut to a height
// that runs past its bottom, gives inverted rectangles: they draw nothing.
TEST(FrameList, ReadsInvertedRectanglesAsEmptyFrames)
{
	FRAME_LIST list;
	std::string error;
	// The numbers after the index are left, top, right and bottom. Row 0 has its right edge left
	// of its left edge, row 1 ends above its top, row 2 has equal top and bottom, and row 3 is one
	// pixel high and so the only one that draws.
	ASSERT_TRUE(ParseFrameList("frames.txt", "58 hidden 0 16 0 0 16\n58 hidden 1 0 40 16 30\n58 hidden 2 0 40 16 40\n58 hidden 3 0 40 16 41\n", &list, &error)) << error;
	ASSERT_EQ(list.rows.size(), 4u);
	EXPECT_TRUE(list.rows[0].Empty());
	EXPECT_TRUE(list.rows[1].Empty());
	EXPECT_TRUE(list.rows[2].Empty());
	EXPECT_FALSE(list.rows[3].Empty());
	// An empty frame keeps its numbers as written; they are not reset to zero.
	EXPECT_EQ(list.rows[0].left, 16);
	EXPECT_EQ(list.rows[1].bottom, 30);
}

TEST(FrameList, ReportsEveryBadRowWithItsLine)
{
	// Faults within one row are found while reading, but a gap in the indices shows only once a
	// list is complete, so 0 and 2 are reported at the list's first row with the range 0 to 1 that
	// two rows should cover. A type may belong to one group only, so 20 cannot also appear in
	// 20/21.
	const struct
	{
		const char *text;
		const char *report;
	} cases[] = {
		{"20 left 0 0 0 16\n", "frames.txt:1: expected GROUP LIST INDEX"},
		{"361 left 0 0 0 16 16\n", "frames.txt:1: group \"361\""},
		{"0x14 left 0 0 0 16 16\n", "group \"0x14\""},
		{"142/141 left 0 0 0 16 16\n", "ascending order"},
		{"boss0 left 0 0 0 16 16\n", "group \"boss0\""},
		{"20 Left 0 0 0 16 16\n", "list \"Left\""},
		{"20 left 0 0 0 16 16 40\n", "surface \"40\""},
		{"boss2 left 0 0 0 16 16 22\n", "boss rows carry no surface"},
		{"20 left 0 0 0 16 16\n20 left 0 0 0 16 16\n", "frames.txt:2: 20 left: index 0 given twice"},
		{"20 left 0 0 0 16 16\n20 left 2 0 0 16 16\n", "frames.txt:1: 20 left: indices do not run from 0 to 1"},
		{"20 left 0 0 0 16 16\n20/21 all 0 0 0 16 16\n", "frames.txt:2: type 20 is in group \"20/21\" and in \"20\""},
	};
	for (const auto &c : cases)
	{
		FRAME_LIST list;
		std::string error;
		EXPECT_FALSE(ParseFrameList("frames.txt", c.text, &list, &error)) << c.text;
		EXPECT_NE(error.find(c.report), std::string::npos) << c.text << " gave: " << error;
	}
}

} // namespace
