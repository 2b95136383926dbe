// What the build puts in the data directory: sprite sheets, fonts and the
// test settings file, checked against the rules the game reads them by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <ostream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "DataFormats.h"
#include "ToolCommon.h"

namespace
{

// Root for the sheets and the fonts alike. Sheet names are given relative to it without the
// extension, so "Npc/NpcSym" becomes this path, a slash and "Npc/NpcSym.qbm".
const std::string kDataDir = TOOLS_TEST_DATA_DIR;

struct PICTURE
{
	int width = 0;
	int height = 0;
	// Rows from top to bottom with no padding, 3 bytes a pixel, so the size is width * height * 3.
	std::vector<unsigned char> rgb;

	// Pure black stands for transparent, so one non-zero channel is enough to show. Coordinates
	// are not checked: an x past the width would read from the next row, so callers compare the
	// picture size first.
	bool Opaque(int x, int y) const
	{
		const unsigned char *p = &rgb[((size_t)y * (size_t)width + (size_t)x) * 3];
		return p[0] != 0 || p[1] != 0 || p[2] != 0;
	}
	// Pixels that show (not pure black) inside a rectangle.
	int CountShown(int left, int top, int right, int bottom) const
	{
		int n = 0;
		// right and bottom are exclusive: 0, 0, 16, 16 covers 256 pixels, and a rectangle with
		// left equal to right counts 0.
		for (int y = top; y < bottom; ++y)
			for (int x = left; x < right; ++x)
				n += Opaque(x, y) ? 1 : 0;
		return n;
	}
};

// Reads a sheet the way the game does: refused without the end mark, then
// decoded with 3 bytes a pixel.
::testing::AssertionResult LoadSheet(const std::string &name, PICTURE *picture)
{
	std::vector<unsigned char> bytes;
	const std::string path = kDataDir + "/" + name + ".qbm";
	if (!ReadWholeFile(path, &bytes))
		return ::testing::AssertionFailure() << path << " is missing";
	// The size is tested first because the subtraction is unsigned and would wrap on a file
	// shorter than the mark.
	if (bytes.size() < SHEET_END_MARK_SIZE || memcmp(bytes.data() + bytes.size() - SHEET_END_MARK_SIZE, kSheetEndMark, SHEET_END_MARK_SIZE) != 0)
		return ::testing::AssertionFailure() << path << " lacks the sheet end mark";
	int w = 0, h = 0, channels = 0;
	// The 3 forces three channels whatever the file holds; channels receives the file's own count
	// and is not used further.
	unsigned char *pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &channels, 3);
	if (pixels == nullptr)
		return ::testing::AssertionFailure() << path << " does not decode";
	// The picture is written only once decoding has worked, so a failed load leaves the caller's
	// object as it was.
	picture->width = w;
	picture->height = h;
	picture->rgb.assign(pixels, pixels + (size_t)w * (size_t)h * 3);
	// The pixels were copied into rgb above, so the decoder's buffer can be released here.
	stbi_image_free(pixels);
	return ::testing::AssertionSuccess();
}

// Size limits for one sheet, inclusive at both ends. Equal minimum and maximum, as for Fade,
// demand that exact size.
struct SHEET_RULE
{
	const char *name;
	int min_width, min_height;
	int max_width, max_height;
};

// The thirteen sheets the generic loading needs, and the loading picture.
const SHEET_RULE kSheetRules[] = {
	{"Loading", 64, 8, 320, 240},
	{"MyChar", 48, 32, 320, 240},
	{"Title", 192, 40, 320, 240},
	{"ArmsImage", 16, 16, 320, 240},
	{"Arms", 16, 16, 320, 240},
	{"ItemImage", 32, 16, 320, 240},
	{"StageImage", 64, 32, 320, 240},
	{"Npc/NpcSym", 16, 16, 320, 240},
	{"Npc/NpcRegu", 320, 128, 320, 240},
	{"TextBox", 244, 96, 320, 240},
	{"Caret", 16, 16, 320, 240},
	{"Bullet", 16, 16, 320, 240},
	{"Face", 288, 48, 320, 240},
	{"Fade", 256, 16, 256, 16},
};

// GoogleTest finds this overload by argument type and prints the sheet name in failures; without
// it, it would dump the raw bytes of the struct.
void PrintTo(const SHEET_RULE &rule, std::ostream *os)
{
	*os << rule.name;
}

class SheetRuleTest : public ::testing::TestWithParam<SHEET_RULE>
{
};

TEST_P(SheetRuleTest, IsMarkedDecodesAndFitsItsSize)
{
	const SHEET_RULE &rule = GetParam();
	PICTURE picture;
	// Stops here on failure, because the size checks below would only add noise about a picture of
	// 0 by 0.
	ASSERT_TRUE(LoadSheet(rule.name, &picture));
	EXPECT_GE(picture.width, rule.min_width);
	EXPECT_GE(picture.height, rule.min_height);
	EXPECT_LE(picture.width, rule.max_width);
	EXPECT_LE(picture.height, rule.max_height);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRuleTest, ::testing::ValuesIn(kSheetRules), [](const ::testing::TestParamInfo<SHEET_RULE> &info) {
	// Test names may hold only letters, digits and underscores, so "Npc/NpcSym" is listed as
	// Npc_NpcSym.
	std::string name = info.param.name;
	std::replace(name.begin(), name.end(), '/', '_');
	return name;
});

// Walks the directory tree and appends names in the form LoadSheet takes: the path below the
// starting directory, without ".qbm". The prefix grows by one directory name and a slash at each
// level.
void CollectSheets(const std::string &dir, const std::string &prefix, std::vector<std::string> *names)
{
	DIR *d = opendir(dir.c_str());
	// A directory that can't be opened adds nothing and raises no error; the minimum count in the
	// calling test catches a missing data directory.
	if (d == nullptr)
		return;
	while (dirent *entry = readdir(d))
	{
		std::string name = entry->d_name;
		// Following these two entries would make the recursion go round in the same directories.
		if (name == "." || name == "..")
			continue;
		if (entry->d_type == DT_DIR)
			CollectSheets(dir + "/" + name, prefix + name + "/", names);
		else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".qbm") == 0)
			names->push_back(prefix + name.substr(0, name.size() - 4));
	}
	closedir(d);
}

// Also sheets added later without a rule above.
TEST(GeneratedSheets, EverySheetInTheDataDirectoryIsMarkedAndDecodes)
{
	std::vector<std::string> names;
	CollectSheets(kDataDir, "", &names);
	// Without a lower limit, an empty listing would pass, since the loop below would have nothing
	// to check.
	ASSERT_GE(names.size(), sizeof(kSheetRules) / sizeof(kSheetRules[0]));
	for (const std::string &name : names)
	{
		PICTURE picture;
		// EXPECT rather than ASSERT, so one run reports each bad sheet instead of stopping at the
		// first.
		EXPECT_TRUE(LoadSheet(name, &picture));
	}
}

// A rectangle on a sheet, in sheet pixels, with right and bottom exclusive. The cursor test fills
// in only the sheet, left and top.
struct RECT_CASE
{
	const char *sheet;
	int left, top, right, bottom;
};

// Every rectangle the start-up and the title draw must show something.
const RECT_CASE kDrawnRects[] = {
	{"Loading", 0, 0, 64, 8},
	{"Title", 0, 0, 144, 40},
	{"Title", 144, 0, 192, 16},
	{"Title", 144, 16, 192, 32},
	{"TextBox", 152, 80, 208, 88},
	{"TextBox", 152, 88, 208, 96},
	{"MyChar", 0, 16, 16, 32},
	{"MyChar", 16, 16, 32, 32},
	{"MyChar", 32, 16, 48, 32},
	{"Npc/NpcRegu", 0, 112, 16, 128},
	{"Npc/NpcRegu", 16, 112, 32, 128},
	{"Npc/NpcRegu", 32, 112, 48, 128},
	{"Npc/NpcRegu", 64, 80, 80, 96},
	{"Npc/NpcRegu", 80, 80, 96, 96},
	{"Npc/NpcRegu", 96, 80, 112, 96},
	{"Npc/NpcRegu", 224, 48, 240, 64},
	{"Npc/NpcRegu", 288, 48, 304, 64},
	{"Npc/NpcRegu", 304, 48, 320, 64},
	{"Npc/NpcRegu", 0, 16, 16, 32},
	{"Npc/NpcRegu", 32, 16, 48, 32},
	{"Npc/NpcRegu", 48, 16, 64, 32},
};

TEST(GeneratedSheets, RectanglesTheTitleDrawsAreNotEmpty)
{
	for (const RECT_CASE &c : kDrawnRects)
	{
		PICTURE picture;
		ASSERT_TRUE(LoadSheet(c.sheet, &picture));
		// The bounds must hold before CountShown runs, because the pixel lookup does not check
		// them.
		ASSERT_LE(c.right, picture.width) << c.sheet;
		ASSERT_LE(c.bottom, picture.height) << c.sheet;
		EXPECT_GT(picture.CountShown(c.left, c.top, c.right, c.bottom), 0) << c.sheet << " {" << c.left << "," << c.top << "," << c.right << "," << c.bottom << "}";
	}
}

// The cursor animates stand, walk, stand, other walk: the three frames of
// each character must differ, or the cursor would not move.
TEST(GeneratedSheets, CursorFramesDiffer)
{
	// Right and bottom stay 0 because cell below reads a fixed 16 by 16 block from the left and
	// top corner.
	const RECT_CASE kFirstFrames[][3] = {
		{{"MyChar", 0, 16, 0, 0}, {"MyChar", 16, 16, 0, 0}, {"MyChar", 32, 16, 0, 0}},
		{{"Npc/NpcRegu", 0, 112, 0, 0}, {"Npc/NpcRegu", 16, 112, 0, 0}, {"Npc/NpcRegu", 32, 112, 0, 0}},
		{{"Npc/NpcRegu", 64, 80, 0, 0}, {"Npc/NpcRegu", 80, 80, 0, 0}, {"Npc/NpcRegu", 96, 80, 0, 0}},
		{{"Npc/NpcRegu", 224, 48, 0, 0}, {"Npc/NpcRegu", 288, 48, 0, 0}, {"Npc/NpcRegu", 304, 48, 0, 0}},
		{{"Npc/NpcRegu", 0, 16, 0, 0}, {"Npc/NpcRegu", 32, 16, 0, 0}, {"Npc/NpcRegu", 48, 16, 0, 0}},
	};
	for (const auto &frames : kFirstFrames)
	{
		// One load serves the whole row of the table, so the three frames of a row must name the
		// same sheet.
		PICTURE picture;
		ASSERT_TRUE(LoadSheet(frames[0].sheet, &picture));
		// Copies the 16 * 16 * 3 = 768 colour bytes of a frame, so a change of colour alone counts
		// as a difference too.
		auto cell = [&](const RECT_CASE &f) {
			std::vector<unsigned char> out;
			for (int y = 0; y < 16; ++y)
				for (int x = 0; x < 16; ++x)
					for (int c = 0; c < 3; ++c)
						out.push_back(picture.rgb[((size_t)(f.top + y) * (size_t)picture.width + (size_t)(f.left + x)) * 3 + (size_t)c]);
			return out;
		};
		// The standing frame comes before and after each walking frame, so comparing it with both
		// covers each step of the animation.
		EXPECT_NE(cell(frames[0]), cell(frames[1])) << frames[0].sheet << " at " << frames[0].left << "," << frames[0].top;
		EXPECT_NE(cell(frames[0]), cell(frames[2])) << frames[0].sheet << " at " << frames[0].left << "," << frames[0].top;
	}
}

// Columns of a rectangle that hold at least one shown pixel.
std::vector<int> ShownColumns(const PICTURE &p, int left, int top, int right, int bottom)
{
	std::vector<int> columns;
	// Each column is tested as a rectangle one pixel wide. The results are offsets from left in
	// rising order, so front() and back() are the edges of what is drawn.
	for (int x = left; x < right; ++x)
		if (p.CountShown(x, top, x + 1, bottom) > 0)
			columns.push_back(x - left);
	return columns;
}

// The title draws the label at x 100, the dots at 156, and the numbers 1, 0,
// 0, 6 through the four-digit number drawer at 140, 156, 172 and 188: a
// single digit sits in the units place, 24 pixels right of that.
TEST(GeneratedSheets, VersionDotsFallBetweenTheVersionDigits)
{
	PICTURE tb;
	ASSERT_TRUE(LoadSheet("TextBox", &tb));
	const int kVersion[4] = {1, 0, 0, 6};
	const int kNumberX[4] = {140, 156, 172, 188};

	// Screen columns of each drawn digit.
	std::vector<std::pair<int, int>> digit_span;
	for (int i = 0; i < 4; ++i)
	{
		// Digit cells are 8 pixels wide in the row at y 56, so digit 6 is read from x 48 to 56.
		std::vector<int> cols = ShownColumns(tb, 8 * kVersion[i], 56, 8 * kVersion[i] + 8, 64);
		ASSERT_FALSE(cols.empty()) << "digit " << kVersion[i] << " is empty";
		// Three 8 pixel places come before the units, hence 24: the first digit's cell starts at
		// 140 + 24 = 164, the next ones at 180, 196 and 212.
		const int x = kNumberX[i] + 24;
		digit_span.emplace_back(x + cols.front(), x + cols.back());
	}

	std::vector<int> dots = ShownColumns(tb, 152, 88, 208, 96);
	ASSERT_FALSE(dots.empty());
	// Group the dot columns into runs.
	std::vector<std::pair<int, int>> runs;
	for (int c : dots)
	{
		int x = 156 + c;
		// Columns come in rising order, so a column either extends the last run or starts a new
		// one: 170, 171, 186 gives the runs 170 to 171 and 186 to 186.
		if (!runs.empty() && runs.back().second == x - 1)
			runs.back().second = x;
		else
			runs.emplace_back(x, x);
	}
	// Must stop on another count, because the loop below indexes three runs.
	ASSERT_EQ(runs.size(), 3u) << "one dot between each pair of digits";
	for (int i = 0; i < 3; ++i)
	{
		// The + 1 asks for at least one empty column between them: if the digit ends at 169, the
		// dot may start at 171 but not at 170.
		EXPECT_GT(runs[(size_t)i].first, digit_span[(size_t)i].second + 1) << "dot " << i << " touches the digit before it";
		EXPECT_LT(runs[(size_t)i].second, digit_span[(size_t)i + 1].first - 1) << "dot " << i << " touches the digit after it";
	}

	// The label ends before the first digit and does not run into it.
	std::vector<int> label = ShownColumns(tb, 152, 80, 208, 88);
	ASSERT_FALSE(label.empty());
	// Leaves at least three empty columns: with a digit starting at 164, the label may reach 160
	// at most.
	EXPECT_LT(100 + label.back(), digit_span[0].first - 3);
}

// Both digit rows: the white one and the red one of negative floating numbers.
TEST(GeneratedSheets, DigitCellsAreDistinctAndUseOnlyTheLeftPart)
{
	PICTURE tb;
	ASSERT_TRUE(LoadSheet("TextBox", &tb));
	for (int top : {56, 64})
	{
		// Started afresh for each row, so a white digit is never compared with its red twin, which
		// may have the same shape.
		std::vector<std::vector<bool>> cells;
		for (int d = 0; d < 10; ++d)
		{
			// Holds only shown or not shown for each of the 64 pixels, so two digits that differ
			// in colour alone count as the same.
			std::vector<bool> cell;
			for (int y = top; y < top + 8; ++y)
				for (int x = 8 * d; x < 8 * d + 8; ++x)
					cell.push_back(tb.Opaque(x, y));
			EXPECT_GT(tb.CountShown(8 * d, top, 8 * d + 8, top + 8), 0) << "digit " << d << " of row " << top;
			// The last column stays free so that neighbouring digits never touch.
			EXPECT_EQ(tb.CountShown(8 * d + 7, top, 8 * d + 8, top + 8), 0) << "digit " << d << " of row " << top;
			for (size_t other = 0; other < cells.size(); ++other)
				EXPECT_NE(cells[other], cell) << "digits " << other << " and " << d << " of row " << top << " look the same";
			cells.push_back(cell);
		}
	}
}

TEST(GeneratedSheets, FadeGrowsFromEmptyToSolidInAVisibleColour)
{
	PICTURE fade;
	ASSERT_TRUE(LoadSheet("Fade", &fade));
	// Frame 0 replaces this with its own count, so an empty frame 0 means frame 1 must show at
	// least one pixel.
	int previous = -1;
	for (int frame = 0; frame < 16; ++frame)
	{
		int shown = fade.CountShown(16 * frame, 0, 16 * frame + 16, 16);
		if (frame == 0)
			EXPECT_EQ(shown, 0);
		else if (frame == 15)
			EXPECT_EQ(shown, 256);
		else
			EXPECT_GT(shown, previous) << "frame " << frame;
		previous = shown;
	}
	// One colour throughout, and not pure black.
	const unsigned char *first = &fade.rgb[(size_t)(240) * 3];
	EXPECT_FALSE(first[0] == 0 && first[1] == 0 && first[2] == 0);
	// Only the last frame, x 240 to 255, is compared, against its own top left pixel. The 256 in
	// the index is the sheet width that the Fade rule fixes.
	for (int y = 0; y < 16; ++y)
		for (int x = 240; x < 256; ++x)
			EXPECT_EQ(0, memcmp(first, &fade.rgb[((size_t)y * 256 + (size_t)x) * 3], 3));
}

TEST(GeneratedSheets, FaceCellZeroIsBlank)
{
	PICTURE face;
	ASSERT_TRUE(LoadSheet("Face", &face));
	EXPECT_EQ(face.width % 48, 0);
	// Together with the check above this means a width of exactly 288: six face cells of 48
	// pixels.
	EXPECT_EQ(face.width / 48, 6);
	EXPECT_EQ(face.CountShown(0, 0, 48, 48), 0);
	EXPECT_GT(face.CountShown(48, 0, 96, 48), 0);
}

// --- fonts ------------------------------------------------------------------

std::vector<uint32_t> ExpectedCodePoints()
{
	// Windows-1252 0x80..0x9F; 0 where the code page defines nothing.
	const uint32_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
		0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
	std::vector<uint32_t> cps;
	// Stops before 0x7F, a control character. The full list has 95 codes from here, 27 from the
	// table and 96 from 0xA0 on, 218 in all.
	for (uint32_t c = 0x20; c < 0x7F; ++c)
		cps.push_back(c);
	for (uint32_t c : high)
		if (c != 0)
			cps.push_back(c);
	for (uint32_t c = 0xA0; c <= 0xFF; ++c)
		cps.push_back(c);
	// The table is in code page order, where 0x20AC comes before 0x0192, while the font file must
	// list its code points in rising order.
	std::sort(cps.begin(), cps.end());
	return cps;
}

// What one font's metrics must say. The advance is separate from the cell width: the large font
// has cells 10 wide but moves on by 12.
struct FONT_CASE
{
	const char *name;
	int cell_width, cell_height;
	int advance; // 6 screen pixels a character at the font's magnification
};

void PrintTo(const FONT_CASE &font, std::ostream *os)
{
	*os << font.name;
}

class FontFileTest : public ::testing::TestWithParam<FONT_CASE>
{
};

unsigned int BE16(const std::vector<unsigned char> &b, size_t at)
{
	// High byte first: 0x20 followed by 0xAC gives 0x20AC. The caller must make sure that two
	// bytes exist at this offset.
	return (unsigned int)(b[at] << 8 | b[at + 1]);
}

TEST_P(FontFileTest, MetricsMatchTheSheetAndTheCodePage)
{
	const FONT_CASE &fc = GetParam();
	std::vector<unsigned char> dat, png;
	ASSERT_TRUE(ReadWholeFile(kDataDir + "/" + fc.name + ".dat", &dat));
	ASSERT_TRUE(ReadWholeFile(kDataDir + "/" + fc.name + ".png", &png));
	ASSERT_GE(dat.size(), 6u);
	EXPECT_EQ(BE16(dat, 0), (unsigned int)fc.cell_width);
	EXPECT_EQ(BE16(dat, 2), (unsigned int)fc.cell_height);
	const size_t count = BE16(dat, 4);
	// Six header bytes hold cell width, cell height and glyph count; then each glyph takes four,
	// its code point and its advance. 218 glyphs make 878 bytes. The exact match also keeps the
	// reads below inside the buffer.
	ASSERT_EQ(dat.size(), 6 + 4 * count);

	std::vector<uint32_t> cps;
	for (size_t i = 0; i < count; ++i)
	{
		cps.push_back(BE16(dat, 6 + 4 * i));
		EXPECT_EQ(BE16(dat, 8 + 4 * i), (unsigned int)fc.advance) << "advance of glyph " << i;
	}
	EXPECT_TRUE(std::is_sorted(cps.begin(), cps.end()));
	// is_sorted accepts equal neighbours, so duplicates need this check; in a sorted list they
	// always stand side by side.
	EXPECT_EQ(std::adjacent_find(cps.begin(), cps.end()), cps.end()) << "a code point appears twice";
	EXPECT_EQ(cps, ExpectedCodePoints());

	// The game decodes the sheet with one byte a pixel.
	int w = 0, h = 0, n = 0;
	unsigned char *grey = stbi_load_from_memory(png.data(), (int)png.size(), &w, &h, &n, 1);
	ASSERT_NE(grey, nullptr);
	std::vector<unsigned char> sheet(grey, grey + (size_t)w * (size_t)h);
	stbi_image_free(grey);
	// Guarantees at least one column, so the remainder and division by columns further down never
	// divide by zero.
	ASSERT_GE(w, fc.cell_width);
	const size_t columns = (size_t)(w / fc.cell_width);
	const size_t rows = (size_t)(h / fc.cell_height);
	ASSERT_GE(columns * rows, count) << "the sheet holds fewer cells than glyphs";

	// ASSERT ends the test at the first wrong pixel instead of printing a message for each one.
	for (unsigned char v : sheet)
		ASSERT_TRUE(v == 0 || v == 255) << "coverage is 0 or 255 only";

	// A glyph's position in cps is also its cell number, counted left to right and then down. 'A'
	// is number 33, so with 16 columns it would sit in column 1 of row 2. An unlisted code point
	// gives an empty vector, which has no ink and so fails the probe.
	auto cell_pixels = [&](uint32_t cp) {
		size_t i = (size_t)(std::find(cps.begin(), cps.end(), cp) - cps.begin());
		std::vector<unsigned char> out;
		if (i >= count)
			return out;
		size_t cx = (i % columns) * (size_t)fc.cell_width;
		size_t cy = (i / columns) * (size_t)fc.cell_height;
		for (size_t y = 0; y < (size_t)fc.cell_height; ++y)
			for (size_t x = 0; x < (size_t)fc.cell_width; ++x)
				out.push_back(sheet[(cy + y) * (size_t)w + cx + x]);
		return out;
	};
	auto inked = [](const std::vector<unsigned char> &cell) { return std::count(cell.begin(), cell.end(), 255); };

	EXPECT_EQ(inked(cell_pixels(0x20)), 0) << "the space is blank";
	// Glyphs at the start, a row break, and the end of the list all show and
	// differ, so the cell arithmetic matches the reading order.
	const uint32_t probes[] = {'!', 'A', 'B', 'a', 0xE9, 0x20AC, 0x2122, 0xFF};
	for (size_t i = 0; i < sizeof(probes) / sizeof(probes[0]); ++i)
	{
		EXPECT_GT(inked(cell_pixels(probes[i])), 0) << "glyph " << probes[i];
		// Compares each probe only with the earlier ones, so each pair is tested once.
		for (size_t j = 0; j < i; ++j)
			EXPECT_NE(cell_pixels(probes[i]), cell_pixels(probes[j])) << probes[i] << " vs " << probes[j];
	}
}

// The cell width picks the test name: 6 gives Small, the other font Large. A third font would need
// a name of its own, since names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Fonts, FontFileTest,
	::testing::Values(FONT_CASE{FONT_NAME_MAG1, 6, 12, 6}, FONT_CASE{FONT_NAME_MAG2, 10, 20, 12}),
	[](const ::testing::TestParamInfo<FONT_CASE> &info) { return info.param.cell_width == 6 ? std::string("Small") : std::string("Large"); });

// --- the settings file fixture -------------------------------------------------

int32_t LE32(const std::vector<unsigned char> &b, size_t at)
{
	// Low byte first. The casts come before the shifts because a byte is promoted to signed int,
	// where a high byte of 0x80 or more shifted by 24 would not fit.
	return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

TEST(TestFixtures, WindowedSettingsFile)
{
	std::vector<unsigned char> b;
	ASSERT_TRUE(ReadWholeFile(std::string(TOOLS_TEST_FIXTURES_DIR) + "/windowed/Config.dat", &b));
	// The fixed offsets read below rely on this size, so a wrong one ends the test.
	ASSERT_EQ(b.size(), (size_t)CONFIG_FILE_SIZE);
	EXPECT_EQ(0, memcmp(b.data(), CONFIG_MAGIC, CONFIG_MAGIC_LENGTH));
	EXPECT_EQ(b[CONFIG_MAGIC_LENGTH], 0);
	// The name starts at offset 32 and is read up to its first zero byte.
	EXPECT_EQ(std::string((const char *)&b[32]), "Courier New");
	const int32_t expected[13] = {0, 0, 0, 2, 1, 2, 1, 5, 6, 3, 4, 6, 3};
	// Thirteen 32-bit fields in a row from offset 96; the last one, i = 12, is at 144.
	for (int i = 0; i < 13; ++i)
		EXPECT_EQ(LE32(b, 96 + 4 * (size_t)i), expected[i]) << "field at offset " << 96 + 4 * i;
}

} // namespace
