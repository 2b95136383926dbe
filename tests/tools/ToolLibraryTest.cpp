// The pieces of the data tools: the settings writer, the layout painter, the
// wave-table builder, the resource manifest, the image encoders and the font
// renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>

#include "ConfigFile.h"
#include "DataFormats.h"
#include "FontBake.h"
#include "Image.h"
#include "Layout.h"
#include "ResourceManifest.h"
#include "ToolCommon.h"
#include "WaveTable.h"

namespace
{

// The bytes are joined as unsigned values because shifting a top byte of 0x80 or more as a signed
// int would reach the sign bit; the final cast then gives the signed value, so FF FF FF FF reads
// as -1. There is no bounds check: `at + 3` must lie inside `b`, so callers assert the file size
// first.
int32_t LE32(const std::vector<unsigned char> &b, size_t at)
{
	return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

// --- settings file -------------------------------------------------------------

struct CONFIG_CASE
{
	// The option and its value are separate elements, as a program would receive them in its
	// argument list.
	std::vector<std::string> args;
	// Byte position in the built file where the 32-bit value must appear.
	size_t offset;
	int32_t value;
};

TEST(ConfigWriter, OptionsLandInTheirFields)
{
	// The eight pad buttons are consecutive 32-bit values from offset 116, so the eighth sits at
	// 116 + 7 * 4 = 144 and the file ends at 148. Testing the first and the last with different
	// values catches a list written in the wrong order or at the wrong stride. Display mode 7 and
	// INT32_MIN show that the writer stores a number as given and does not limit it to 0 and 1.
	const CONFIG_CASE cases[] = {
		{{"--move-mode", "1"}, 96, 1},
		{{"--attack-mode", "1"}, 100, 1},
		{{"--ok-mode", "1"}, 104, 1},
		{{"--display-mode", "1"}, 108, 1},
		{{"--display-mode", "7"}, 108, 7},
		{{"--pad-enabled", "0"}, 112, 0},
		{{"--pad-buttons", "9,8,7,6,5,4,3,-1"}, 116, 9},
		{{"--pad-buttons", "9,8,7,6,5,4,3,-1"}, 144, -1},
		{{"--display-mode", "-2147483648"}, 108, INT32_MIN},
	};
	for (const CONFIG_CASE &c : cases)
	{
		// Each case starts from new defaults, so an option set by one case cannot make a later one
		// pass.
		CONFIG_VALUES values = DefaultConfigValues();
		std::string out, error;
		ASSERT_TRUE(ParseConfigArgs(c.args, &values, &out, &error)) << c.args[0] << ": " << error;
		std::vector<unsigned char> bytes;
		ASSERT_TRUE(BuildConfigFile(values, &bytes, &error)) << error;
		// This has to stop the test on failure: LE32 at offset 144 reads up to byte 147.
		ASSERT_EQ(bytes.size(), 148u);
		EXPECT_EQ(LE32(bytes, c.offset), c.value) << c.args[0] << " " << c.args[1];
	}
}

TEST(ConfigWriter, RefusesBadOptions)
{
	// Each row has one fault. 2147483648 is one more than an int32_t holds, the lists of three and
	// nine buttons miss the required eight from both sides, the list ending in x has the right
	// count but a bad last entry, and length 149 is one byte more than the full 148.
	const std::vector<std::vector<std::string>> bad = {
		{"--display-mode", "abc"},
		{"--display-mode", "2147483648"},
		{"--display-mode"},
		{"--pad-buttons", "1,2,3"},
		{"--pad-buttons", "1,2,3,4,5,6,7,8,9"},
		{"--pad-buttons", "1,2,3,4,5,6,7,x"},
		{"--length", "149"},
		{"--colour", "1"},
	};
	for (const auto &args : bad)
	{
		CONFIG_VALUES values = DefaultConfigValues();
		std::string out, error;
		EXPECT_FALSE(ParseConfigArgs(args, &values, &out, &error)) << args[0];
		EXPECT_FALSE(error.empty());
	}

	CONFIG_VALUES values = DefaultConfigValues();
	std::vector<unsigned char> bytes;
	values.magic = std::string(32, 'M'); // leaves no room for the zero byte
	// The error pointer is null here, so a refusal has to work without a place for its message.
	EXPECT_FALSE(BuildConfigFile(values, &bytes, nullptr));
	// Back to the defaults, or the overlong magic would still cause the refusal and the font name
	// would go untested.
	values = DefaultConfigValues();
	values.font_name = std::string(64, 'F');
	EXPECT_FALSE(BuildConfigFile(values, &bytes, nullptr));
}

TEST(ConfigWriter, WrongMagicAndShortFilesForLoaderTests)
{
	CONFIG_VALUES values = DefaultConfigValues();
	std::string out, error;
	// A foreign magic and a shortened length are accepted on purpose, since loader tests need such
	// files. Length 120 cuts the file just after the first pad button, which occupies bytes 116 to
	// 119.
	ASSERT_TRUE(ParseConfigArgs({"--magic", "VASHTIMO20041207", "--length", "120"}, &values, &out, &error));
	std::vector<unsigned char> bytes;
	ASSERT_TRUE(BuildConfigFile(values, &bytes, &error));
	ASSERT_EQ(bytes.size(), 120u);
	// Seventeen bytes are compared: the 16 characters and the zero byte that ends them.
	EXPECT_EQ(0, memcmp(bytes.data(), "VASHTIMO20041207", 17));
}

TEST(ConfigWriter, CommandLineToolWritesTheVariant)
{
	const std::string path = std::string(TOOLS_TEST_SCRATCH_DIR) + "/tools/mode1/Config.dat";
	// A file left by an earlier run would otherwise satisfy the read below even if the tool wrote
	// nothing.
	remove(path.c_str());
	const std::string command = std::string("\"") + TOOLS_TEST_MAKE_CONFIG + "\" --display-mode 1 --attack-mode 1 --out \"" + path + "\"";
	ASSERT_EQ(system(command.c_str()), 0);
	std::vector<unsigned char> b;
	ASSERT_TRUE(ReadWholeFile(path, &b));
	// The LE32 calls below rely on this size, so a mismatch ends the test here.
	ASSERT_EQ(b.size(), (size_t)CONFIG_FILE_SIZE);
	EXPECT_EQ(0, memcmp(b.data(), CONFIG_MAGIC, CONFIG_MAGIC_LENGTH + 1));
	EXPECT_EQ(LE32(b, 100), 1);
	// Offsets 104 and 112 belong to options missing from the command line, so they must hold the
	// defaults, 0 for the OK mode and 1 for the pad. The two options given must not disturb them.
	EXPECT_EQ(LE32(b, 104), 0);
	EXPECT_EQ(LE32(b, 108), 1);
	EXPECT_EQ(LE32(b, 112), 1);

	// The complaint on standard error is expected and is dropped to keep it out of the test's
	// output; only the exit status counts.
	const std::string failing = std::string("\"") + TOOLS_TEST_MAKE_CONFIG + "\" --display-mode x --out \"" + path + "\" 2>/dev/null";
	EXPECT_NE(system(failing.c_str()), 0);
}

// --- layouts --------------------------------------------------------------------

bool Paint(const std::string &text, LAYOUT *layout, std::string *error, const LAYOUT_VARS &vars = LAYOUT_VARS())
{
	// The fixed name is what error messages put before the line number, so cases can look for text
	// such as "test.layout:3:".
	return PaintLayoutText(text, "test.layout", ".", vars, layout, error);
}

// Alpha is not compared. Expecting 0, 0, 0 serves as the check for "nothing painted here", which
// works because a layout may not define pure black as a colour.
bool Is(const LAYOUT &l, int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
	COLOUR c = GetPixel(l.image, x, y);
	return c.r == r && c.g == g && c.b == b;
}

TEST(Layout, RegionCommandsDrawRelativeToTheRegion)
{
	LAYOUT l;
	std::string error;
	ASSERT_TRUE(Paint("sheet 32 16\n"
					  "colour r #ff0000\n"
					  "region a.cell 16 0 16 16\n"
					  "  fill r 1 2 3 4\n"
					  "  line r -5 15 40 15\n"
					  "end\n",
		&l, &error))
		<< error;
	// Guards the index below; the region is recorded once its "end" is read.
	ASSERT_EQ(l.regions.size(), 1u);
	// The owner is the part of the region name before the dot, which the overlap check uses to
	// group regions.
	EXPECT_EQ(l.regions[0].owner, "a");
	// fill at (17..19, 2..5) of the sheet; both corners and the cells just outside.
	EXPECT_TRUE(Is(l, 17, 2, 255, 0, 0));
	EXPECT_TRUE(Is(l, 19, 5, 255, 0, 0));
	EXPECT_TRUE(Is(l, 16, 2, 0, 0, 0));
	EXPECT_TRUE(Is(l, 20, 5, 0, 0, 0));
	EXPECT_TRUE(Is(l, 17, 6, 0, 0, 0));
	// The line is clipped to the region: nothing left of x 16.
	EXPECT_TRUE(Is(l, 15, 15, 0, 0, 0));
	// In sheet columns the line runs from 16 - 5 = 11 to 16 + 40 = 56, and only 16 to 31 lie in
	// the region. Lines are cut at the region's edge, whereas a fill that leaves the region is an
	// error.
	EXPECT_TRUE(Is(l, 16, 15, 255, 0, 0));
	EXPECT_TRUE(Is(l, 31, 15, 255, 0, 0));
}

TEST(Layout, CopyMirrorsAndPixelRowsUseThePalette)
{
	LAYOUT l;
	std::string error;
	ASSERT_TRUE(Paint("sheet 8 2\n"
					  "colour a #102030\n"
					  "colour b #405060\n"
					  "pixels 0 0\n"
					  "ab..\n"
					  ".a\n"
					  "end\n"
					  "copy 0 0 4 2 4 0 flipx\n",
		&l, &error))
		<< error;
	EXPECT_TRUE(Is(l, 0, 0, 0x10, 0x20, 0x30));
	EXPECT_TRUE(Is(l, 1, 0, 0x40, 0x50, 0x60));
	// A dot in a pixel row leaves its pixel unpainted. Rows may also differ in length: the second
	// one here has two keys and the first has four.
	EXPECT_TRUE(Is(l, 2, 0, 0, 0, 0));
	EXPECT_TRUE(Is(l, 1, 1, 0x10, 0x20, 0x30));
	// Mirrored into columns 4..7: column 7 = column 0, column 6 = column 1.
	EXPECT_TRUE(Is(l, 7, 0, 0x10, 0x20, 0x30));
	// The copy is four columns wide, so source column x lands in 4 + (3 - x): column 1 goes to 6
	// and the unpainted column 3 goes to 4. Rows keep their order, which the check of row 1 below
	// confirms.
	EXPECT_TRUE(Is(l, 6, 0, 0x40, 0x50, 0x60));
	EXPECT_TRUE(Is(l, 6, 1, 0x10, 0x20, 0x30));
	EXPECT_TRUE(Is(l, 4, 0, 0, 0, 0));
}

TEST(Layout, TextAlignsToItsAnchor)
{
	LAYOUT l;
	std::string error;
	// "I" is 3 columns wide; right-aligned at 10 it covers 7..9.
	ASSERT_TRUE(Paint("sheet 12 8\ncolour w #ffffff\ntext w 10 0 \"I\" align=right\n", &l, &error)) << error;
	EXPECT_TRUE(Is(l, 7, 0, 255, 255, 255));
	EXPECT_TRUE(Is(l, 9, 0, 255, 255, 255));
	// The anchor is one past the text when aligning right: 10 - 3 = 7 is the first column, so 10
	// itself and 6 both stay unpainted.
	EXPECT_TRUE(Is(l, 10, 0, 0, 0, 0));
	EXPECT_TRUE(Is(l, 6, 0, 0, 0, 0));
}

TEST(Layout, VariablesComeFromTheCommandLineBeforeDefaults)
{
	LAYOUT l;
	std::string error;
	// The "set" line gives a default. It applies when the caller passes no C, and must not replace
	// a value that the caller does pass.
	const std::string text = "set C #00ff00\nsheet 1 1\ncolour c ${C}\npset c 0 0\n";
	ASSERT_TRUE(Paint(text, &l, &error)) << error;
	EXPECT_TRUE(Is(l, 0, 0, 0, 255, 0));
	// The same layout object is painted again, so this also shows that a second run replaces the
	// earlier picture.
	ASSERT_TRUE(Paint(text, &l, &error, LAYOUT_VARS{{"C", "#0000ff"}})) << error;
	EXPECT_TRUE(Is(l, 0, 0, 0, 0, 255));
}

// A layout with a mistake in it and a piece of the message it must produce. Matching only a piece
// leaves the rest of the wording free to change.
struct BAD_LAYOUT
{
	const char *text;
	const char *message_part; // expected in the error, with the line number
};

TEST(Layout, RefusesMistakesWithTheirLine)
{
	const BAD_LAYOUT cases[] = {
		{"fill x 0 0 1 1\n", "test.layout:1:"},
		{"sheet 8 8\ncolour k #000000\n", "test.layout:2: pure black"},
		{"sheet 8 8\nfill nope 0 0 1 1\n", "unknown colour"},
		{"sheet 8 8\ncolour r #ff0000\nfill r 4 4 5 1\n", "test.layout:3: rectangle"},
		{"sheet 8 8\ncolour r #ff0000\nregion a.x 0 0 4 4\nfill r 0 0 5 1\nend\n", "test.layout:4: rectangle 0,0 5x1 leaves the region"},
		{"sheet 8 8\nregion a.x 4 4 5 4\nend\n", "leaves the sheet"},
		{"sheet 8 8\nregion a.x 0 0 4 4\n", "without \"end\""},
		{"sheet 8 8\nregion a.x 0 0 4 4\nregion a.y 4 4 4 4\nend\n", "do not nest"},
		{"sheet 8 8\nregion a.x 0 0 4 4\nend\nregion a.x 4 4 4 4\nend\n", "named twice"},
		{"sheet 8 8\nend\n", "without a region"},
		{"sheet 8 8\ncolour r #ff0000\npixels 0 0\nrz\nend\n", "test.layout:4: no colour for pixel key 'z'"},
		{"sheet 8 8\ncolour r #ff0000\npixels 0 0\nrrrrrrrrr\nend\n", "leaves the sheet"},
		{"sheet 8 8\ncolour r #ff0000\npixels 0 0\nr\n", "without \"end\""},
		{"sheet 8 8\ncolour c ${MISSING}\n", "undefined variable ${MISSING}"},
		{"sheet 8 8\ncopy 4 4 8 8 0 0\n", "copy source leaves the sheet"},
		{"sheet 8 8\ncolour w #ffffff\ntext w 0 0 \"a{\"\n", "has no '{'"},
		{"sheet 8 8\nfrobnicate\n", "unknown command"},
		{"sheet 0 8\n", "bad size"},
	};
	for (const BAD_LAYOUT &c : cases)
	{
		LAYOUT l;
		std::string error;
		EXPECT_FALSE(Paint(c.text, &l, &error)) << c.text;
		EXPECT_NE(error.find(c.message_part), std::string::npos) << "error \"" << error << "\" for:\n"
																 << c.text;
	}
}

TEST(Layout, LintReportsOverlapsBetweenOwnersOnly)
{
	LAYOUT l;
	std::string error;
	// Painting accepts overlapping regions; only the separate lint call reports them, so both
	// steps are needed to judge a layout.
	ASSERT_TRUE(Paint("sheet 32 16\n"
					  "region npc1.a 0 0 16 16\nend\n"
					  "region npc1.b 8 0 16 16\nend\n"
					  "region npc2.a 16 0 16 16\nend\n",
		&l, &error))
		<< error;
	EXPECT_FALSE(LintLayoutRegions(l, &error));
	// npc1.b (8..23) meets npc2.a (16..31); npc1.a and npc1.b share an owner.
	EXPECT_NE(error.find("\"npc2.a\" overlaps \"npc1.b\""), std::string::npos) << error;
	// npc1.a and npc1.b share columns 8 to 15, which is allowed within one owner, so npc1.a must
	// not be mentioned at all.
	EXPECT_EQ(error.find("npc1.a"), std::string::npos) << error;

	// Touching edges do not overlap.
	ASSERT_TRUE(Paint("sheet 32 16\nregion x.a 0 0 16 16\nend\nregion y.a 16 0 16 16\nend\n", &l, &error));
	// The regions cover columns 0 to 15 and 16 to 31. An overlap test with an inclusive right edge
	// would wrongly count column 16 for both.
	EXPECT_TRUE(LintLayoutRegions(l, &error)) << error;
}

// --- wave table -------------------------------------------------------------------

std::string HundredSines()
{
	// Builds a complete valid list, indices 0 to WAVE_COUNT - 1 in order, so that a refusal test
	// can spoil exactly one thing in it.
	std::string text;
	for (int i = 0; i < WAVE_COUNT; ++i)
		text += std::to_string(i) + " sine\n";
	return text;
}

TEST(WaveTable, ShapesArePeakScaledAndCentred)
{
	std::string text = "# comment\n0 square 25\n1 saw\n2 sine peak=64\n";
	// The builder refuses a list with fewer than WAVE_COUNT waveforms, so the entries not under
	// test are filled with a plain recipe.
	for (int i = 3; i < WAVE_COUNT; ++i)
		text += std::to_string(i) + " harmonics 1 0.5\n";
	std::vector<signed char> table;
	std::string error;
	ASSERT_TRUE(BuildWaveTable(text, &table, &error)) << error;
	// The table holds 256 signed samples for each waveform, one after another: waveform 1 starts
	// at 256 and waveform 2 at 512, the bases used below.
	ASSERT_EQ(table.size(), (size_t)WAVE_TABLE_SIZE);

	// A quarter-duty square: 64 samples high, 192 low, centred, peak 120.
	int high = 0;
	for (int i = 0; i < 256; ++i)
		high += table[(size_t)i] > 0;
	EXPECT_EQ(high, 64);
	EXPECT_EQ(table[0], 120);
	// Before centring the wave is +1 for 64 samples and -1 for 192, a mean of (64 - 192) / 256 =
	// -0.5. Subtracting it gives 1.5 and -0.5, and scaling 1.5 up to the peak of 120 multiplies by
	// 80, so the low part becomes -40.
	EXPECT_EQ(table[255], -40);

	// The saw rises through the period.
	EXPECT_LT(table[256 + 10], table[256 + 100]);
	EXPECT_LT(table[256 + 100], table[256 + 200]);

	// The sine at peak 64: its quarter point is the peak.
	EXPECT_EQ(table[512 + 64], 64);
	// Three quarters through the period, 192 of 256 samples, the sine is at its negative peak.
	EXPECT_EQ(table[512 + 192], -64);
	EXPECT_EQ(table[512 + 0], 0);
}

TEST(WaveTable, RefusesBadLists)
{
	std::string missing_last = HundredSines();
	// The last match is the final line, and erasing from there to the end leaves the 99 entries 0
	// to 98.
	missing_last.erase(missing_last.rfind("99 sine"));
	std::string swapped = HundredSines();
	swapped.replace(swapped.find("5 sine"), 6, "6 sine");
	// The cases with a single line are also far too short as lists, yet the message must name the
	// fault in the recipe, so a recipe has to be judged before the count. A peak of 200 does not
	// fit a signed sample, whose largest value is 127.
	const struct
	{
		std::string text;
		const char *message_part;
	} cases[] = {
		{missing_last, "99 waveforms"},
		{swapped, "waveform 5 expected"},
		{HundredSines() + "100 sine\n", "bad index"},
		{"0 wobble\n", "unknown recipe"},
		{"0 square 0\n", "duty"},
		{"0 harmonics 0 0\n", "silent"},
		{"0 sine peak=200\n", "peak"},
		{"0 fm 1.5 2\n", "whole number"},
	};
	for (const auto &c : cases)
	{
		std::vector<signed char> table;
		std::string error;
		EXPECT_FALSE(BuildWaveTable(c.text, &table, &error));
		EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
		// A failed build must leave no partly filled table that a caller could go on to write.
		EXPECT_TRUE(table.empty());
	}
}

// --- manifest -------------------------------------------------------------------------

TEST(Manifest, ParsesRowsAndRefusesBadOnes)
{
	std::vector<MANIFEST_ROW> rows;
	std::string error;
	ASSERT_TRUE(ParseManifest("# rows\nBITMAP A bmp a.layout size=1x1 X=1\nMLC S song s.song\nDUMMY DUMMY end\n", &rows, &error)) << error;
	// The end row is kept as a row of its own, while the comment line adds none.
	ASSERT_EQ(rows.size(), 3u);
	EXPECT_EQ(rows[0].source, "a.layout");
	// Everything after the source is kept as unparsed NAME=VALUE text, in the order written.
	EXPECT_EQ(rows[0].options, (std::vector<std::string>{"size=1x1", "X=1"}));
	// The path is built from the row's type, name and kind; the source file name plays no part in
	// it.
	EXPECT_EQ(ResourceFilePath("d", rows[0]), "d/BITMAP/A.bmp");

	// A row is identified by its type and name together, so the second MLC S is a duplicate even
	// though its source differs. The end row must be present, last and without options.
	const struct
	{
		const char *text;
		const char *message_part;
	} cases[] = {
		{"MLC S song s.song\n", "\"end\" row"},
		{"DUMMY DUMMY end\nMLC S song s.song\n", "line 2: rows after the end row"},
		{"MLC S song s.song\nMLC S song t.song\nDUMMY DUMMY end\n", "line 2: MLC S listed twice"},
		{"DUMMY DUMMY end X=1\n", "takes no options"},
		// No kind embeds a row without its file.
		{"MLC S empty\nDUMMY DUMMY end\n", "unknown kind \"empty\""},
		{"BITMAP A bmp\nDUMMY DUMMY end\n", "needs a source"},
		{"BITMAP A-B bmp x\nDUMMY DUMMY end\n", "letters, digits"},
		{"BITMAP A gif x\nDUMMY DUMMY end\n", "unknown kind"},
		{"BITMAP A bmp x junk\nDUMMY DUMMY end\n", "NAME=VALUE"},
	};
	for (const auto &c : cases)
	{
		EXPECT_FALSE(ParseManifest(c.text, &rows, &error)) << c.text;
		EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
	}
}

TEST(Manifest, TableSourceKeepsOrderAndMarksTheEndRow)
{
	const std::string dir = std::string(TOOLS_TEST_SCRATCH_DIR) + "/tools/manifest";
	// Bytes that need escaping: quote, backslash, question mark, NUL and a
	// digit right after an escape.
	ASSERT_TRUE(WriteWholeFile(dir + "/WAVE/W.bin", {'"', '\\', '?', 0, '7', 0xFF}));
	std::vector<MANIFEST_ROW> rows;
	std::string error, source;
	ASSERT_TRUE(WriteWholeFile(dir + "/MLC/S.bin", {1, 2}));
	ASSERT_TRUE(ParseManifest("WAVE W wave w.txt\nMLC S song s.song\nDUMMY DUMMY end\n", &rows, &error)) << error;
	ASSERT_TRUE(BuildResourceTableSource(rows, dir, "m.txt", &source, &error)) << error;
	// The escapes are octal: the quote is 34 or 042, the backslash 92 or 134, the question mark 63
	// or 077. An octal escape takes at most three digits, so \000 followed by a plain 7 stays two
	// bytes; a shorter \0 would swallow the 7.
	EXPECT_NE(source.find("\"\\042\\134\\077\\0007\\377\""), std::string::npos) << source;
	// The array number follows the row's position, and 6 is the number of bytes in the file, not
	// the length of its escaped text.
	const size_t w = source.find("{\"WAVE\", \"W\", kData0, 6}");
	const size_t s = source.find("{\"MLC\", \"S\", kData1, 2}");
	const size_t d = source.find("{\"DUMMY\", \"DUMMY\", nullptr, 0}");
	ASSERT_NE(w, std::string::npos) << source;
	ASSERT_NE(s, std::string::npos) << source;
	ASSERT_NE(d, std::string::npos) << source;
	// Positions in the generated text stand for table order: it must match the manifest, with the
	// end row last.
	EXPECT_LT(w, s);
	EXPECT_LT(s, d);

	// A row whose file is missing fails instead of embedding nothing.
	ASSERT_TRUE(ParseManifest("WAVE X wave x.txt\nDUMMY DUMMY end\n", &rows, &error));
	EXPECT_FALSE(BuildResourceTableSource(rows, dir, "m.txt", &source, &error));
}

// --- image encoders ----------------------------------------------------------------------

TEST(ImageEncoders, RowsKeepTheirOrderInPngSheetAndBmp)
{
	IMAGE image;
	// Width 3 makes a 24-bit BMP row 9 bytes, padded to 12, so a mistake in the row padding shows
	// in the second row.
	ASSERT_TRUE(MakeImage(3, 2, COLOUR{0, 0, 0, 255}, &image));
	// The two marked pixels sit in opposite corners and have unequal red and blue, so a flipped
	// image or swapped channels cannot decode to the same values.
	SetPixel(&image, 0, 0, COLOUR{200, 10, 20, 255});
	SetPixel(&image, 2, 1, COLOUR{30, 40, 250, 255});

	std::vector<unsigned char> png, sheet, bmp;
	ASSERT_TRUE(EncodePng(image, 3, &png));
	ASSERT_TRUE(EncodeSheet(image, &sheet));
	ASSERT_TRUE(EncodeBmp24(image, &bmp));
	EXPECT_TRUE(HasSheetEndMark(sheet));
	EXPECT_FALSE(HasSheetEndMark(png));
	// A sheet is the three-channel PNG followed by the end mark and nothing else.
	ASSERT_EQ(sheet.size(), png.size() + SHEET_END_MARK_SIZE);
	EXPECT_EQ(0, memcmp(sheet.data() + png.size(), kSheetEndMark, SHEET_END_MARK_SIZE));

	for (const std::vector<unsigned char> *file : {&png, &sheet, &bmp})
	{
		int w, h, n;
		// Three channels are requested, so the result is RGB with three bytes a pixel, top row
		// first, whichever format was read. The sheet decodes too, as the mark follows the image
		// data.
		unsigned char *p = stbi_load_from_memory(file->data(), (int)file->size(), &w, &h, &n, 3);
		ASSERT_NE(p, nullptr);
		ASSERT_EQ(w, 3);
		ASSERT_EQ(h, 2);
		EXPECT_EQ(p[0], 200);
		EXPECT_EQ(p[2], 20);
		// Row 1, column 2, blue: (1 * 3 + 2) * 3 + 2 = 17, the last byte of the picture.
		EXPECT_EQ(p[(1 * 3 + 2) * 3 + 2], 250);
		// Row 1, column 0, red. With the rows upside down this would be the 200 painted in row 0.
		EXPECT_EQ(p[(1 * 3 + 0) * 3 + 0], 0);
		stbi_image_free(p);
	}
	EXPECT_EQ(bmp[28], 24); // bits a pixel
	EXPECT_EQ(bmp[30], 0);  // no compression
}

// --- font renderer ---------------------------------------------------------------------------

TEST(FontBake, RefusesCellsThatDoNotMatchTheFont)
{
	// A cell has to equal the font's own size, so one column or one row too many is refused and
	// not padded. A width of 0 is reported as a bad cell, not as a mismatch with the font.
	const struct
	{
		std::string source;
		int width, height;
		const char *message_part;
	} cases[] = {
		{std::string(TOOLS_TEST_FONT_DIR) + "/6x12.pcf.gz", 7, 12, "advances 6"},
		{std::string(TOOLS_TEST_FONT_DIR) + "/6x12.pcf.gz", 6, 13, "12 pixels high"},
		{std::string(TOOLS_TEST_SCRATCH_DIR) + "/tools/no-such-font.pcf.gz", 6, 12, "cannot open"},
		{std::string(TOOLS_TEST_FONT_DIR) + "/6x12.pcf.gz", 0, 12, "bad cell"},
	};
	for (const auto &c : cases)
	{
		FONT_BAKE_OPTIONS options;
		options.source = c.source;
		options.cell_width = c.width;
		options.cell_height = c.height;
		BAKED_FONT font;
		std::string error;
		EXPECT_FALSE(BakeFont(options, Windows1252CodePoints(), &font, &error));
		EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
	}
}

TEST(FontBake, ListsMissingGlyphsAndSortsWhatItRenders)
{
	FONT_BAKE_OPTIONS options;
	options.source = std::string(TOOLS_TEST_FONT_DIR) + "/6x12.pcf.gz";
	options.cell_width = 6;
	options.cell_height = 12;
	// Two columns of 6 pixels make the sheet 12 wide, and the two glyphs that remain fill a single
	// row of 12 pixels.
	options.columns = 2;
	BAKED_FONT font;
	std::string error;
	// U+E000 is a private-use point the font does not draw.
	ASSERT_TRUE(BakeFont(options, {'B', 0xE000, 'A', 'B'}, &font, &error)) << error;
	// The request is out of order and names B twice; the result is ascending with one entry for
	// each glyph.
	EXPECT_EQ(font.code_points, (std::vector<uint32_t>{'A', 'B'}));
	// A code point without a glyph is listed here and does not fail the bake, so a caller that
	// needs all of them has to look at this list.
	EXPECT_EQ(font.missing, (std::vector<uint32_t>{0xE000}));
	// All values are 16 bits, high byte first: cell width 6, cell height 12, glyph count 2, then a
	// code point and pen step for each glyph. That makes 6 + 2 * 4 = 14 bytes.
	EXPECT_EQ(font.metrics, (std::vector<unsigned char>{0, 6, 0, 12, 0, 2, 0, 'A', 0, 6, 0, 'B', 0, 6}));
	EXPECT_EQ(font.sheet.width, 12);
	EXPECT_EQ(font.sheet.height, 12);
}

// The pen step written into the metrics: the cell width, or the one asked
// for; the sheet's cells keep the cell width either way.
TEST(FontBake, AdvanceSetsThePenStepOfEveryGlyph)
{
	// An advance of 0 asks for the cell width, so it comes out as 6. Steps both wider and narrower
	// than the cell are allowed, while -1 and 65 are refused.
	const struct
	{
		int advance;
		bool ok;
		unsigned char written;
	} cases[] = {{0, true, 6}, {12, true, 12}, {4, true, 4}, {-1, false, 0}, {65, false, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.advance);
		FONT_BAKE_OPTIONS options;
		options.source = std::string(TOOLS_TEST_FONT_DIR) + "/6x12.pcf.gz";
		options.cell_width = 6;
		options.cell_height = 12;
		options.advance = c.advance;
		BAKED_FONT font;
		std::string error;
		ASSERT_EQ(BakeFont(options, {'A', 'B'}, &font, &error), c.ok) << error;
		// After a refusal there are no metrics or sheet to compare.
		if (!c.ok)
			continue;
		EXPECT_EQ(font.metrics, (std::vector<unsigned char>{0, 6, 0, 12, 0, 2, 0, 'A', 0, c.written, 0, 'B', 0, c.written}));
		// Two cells of 6 pixels, even when the pen step is 12; a sheet laid out by the step would
		// be 24 wide.
		EXPECT_EQ(font.sheet.width, 12);
	}
}

} // namespace
