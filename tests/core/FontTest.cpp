// The bitmap font: loading and refusing font files, the atlas and its cache,
// the Windows-1252 mapping and the text calls of the drawing layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Draw.h"
#include "Font.h"
#include "Headless.h"
#include "Main.h"
#include "backends/Platform.h"
#include "backends/Rendering.h"

namespace
{

using coretest::Bytes;

// Builds small fonts in memory, writes them as a PNG sheet plus a binary metrics file, loads them
// and checks the glyph copies that a headless render backend logs. The sheet gives each glyph its
// own grey level, so a pixel read back from a surface tells which glyph was drawn, and blanking
// the loaded sheet shows whether a glyph came from the cached atlas or was uploaded anew.
// Resetting the backend has to come first in a test, and the draw log has to be cleared just
// before the calls whose copies are counted. The later tests reach the same font code through the
// drawing layer, which keeps its font as shared state between a start and an end call.
struct GlyphEntry
{
	unsigned int code_point;
	unsigned int advance;
};

// Glyph i of a test sheet has the uniform coverage 1 + i (so up to 255 glyphs
// are told apart by the drawn value).
unsigned char CoverageOf(size_t glyph)
{
	// The 1 keeps glyph 0 apart from the blank background, which is 0. Glyph 254 gives 255; glyph
	// 255 would wrap round to 0 and look like background.
	return static_cast<unsigned char>(1 + glyph);
}

// Appends the high byte first, so 0x20AC becomes 0x20, 0xAC. Bits above the low 16 are dropped.
void PutBE16(Bytes *out, unsigned int value)
{
	out->push_back(static_cast<unsigned char>(value >> 8));
	out->push_back(static_cast<unsigned char>(value));
}

// The count is passed apart from the list so that a test can make the two disagree. The layout is
// a header of three 16-bit values, 6 bytes, then 4 bytes a glyph: two glyphs make 14 bytes.
Bytes Metrics(unsigned int cell_width, unsigned int cell_height, unsigned int count, const std::vector<GlyphEntry> &glyphs)
{
	Bytes out;
	PutBE16(&out, cell_width);
	PutBE16(&out, cell_height);
	PutBE16(&out, count);
	for (const GlyphEntry &g : glyphs)
	{
		PutBE16(&out, g.code_point);
		PutBE16(&out, g.advance);
	}
	return out;
}

// A grey sheet of width x height pixels with `count` cells laid out in
// reading order.
Bytes Sheet(int width, int height, int cell_width, int cell_height, size_t count)
{
	Bytes pixels(static_cast<size_t>(width * height), 0);
	// Whole cells only: a width of 45 with cells of 6 gives 7 columns and leaves 3 blank pixels at
	// the right. A cell width of 0, or one wider than the sheet, gives no columns and so a blank
	// sheet, without dividing by zero.
	const int columns = cell_width > 0 ? width / cell_width : 0;
	for (size_t i = 0; columns > 0 && i < count; ++i)
	{
		const int cx = static_cast<int>(i % static_cast<size_t>(columns)) * cell_width;
		const int cy = static_cast<int>(i / static_cast<size_t>(columns)) * cell_height;
		// The bottom edge has to be tested because the count may ask for more rows than the sheet
		// has; those cells are cut off. The right edge needs no test, as whole columns always fit
		// the width.
		for (int y = cy; y < cy + cell_height && y < height; ++y)
			for (int x = cx; x < cx + cell_width; ++x)
				pixels[static_cast<size_t>(y * width + x)] = CoverageOf(i);
	}
	return coretest::EncodePng(width, height, 1, pixels);
}

// Covers 0x20 to 0x7E, 95 glyphs in ascending order, so character c sits at index c - 0x20. Tests
// rely on that both to change an advance and to predict a coverage.
std::vector<GlyphEntry> Printable(unsigned int advance)
{
	std::vector<GlyphEntry> glyphs;
	for (unsigned int c = 0x20; c < 0x7F; ++c)
		glyphs.push_back({c, advance});
	return glyphs;
}

class BitmapFont : public testing::Test
{
protected:
	void SetUp() override
	{
		// Clears what an earlier test left in the headless backend, so that the atlas count and
		// the misuse list checked in the teardown belong to this test alone.
		headless::Reset();
		headless::SetEcho(false);
		folder = coretest::MakeModuleFolder("core_font");
		ASSERT_FALSE(folder.empty());
		surface = RenderBackend_CreateSurface(400, 64, true);
		ASSERT_NE(surface, nullptr);
	}

	void TearDown() override
	{
		// The font goes before the atlas count is read, since a loaded font holds one atlas. A
		// test may therefore leave its font in the member, but must unload it itself before
		// storing another there.
		UnloadFont(font);
		font = nullptr;
		EXPECT_EQ(headless::LiveGlyphAtlases(), 0u);
		RenderBackend_FreeSurface(surface);
		EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
	}

	// Writes "<name>.png" and "<name>.dat" in the test folder and loads them.
	Font *Load(const std::string &name, const Bytes &sheet, const Bytes &metrics)
	{
		const std::string png = folder + "/" + name + ".png";
		const std::string dat = folder + "/" + name + ".dat";
		// EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and
		// cannot be used in a function that returns a pointer.
		EXPECT_TRUE(coretest::WriteFile(png, sheet));
		EXPECT_TRUE(coretest::WriteFile(dat, metrics));
		return LoadBitmapFont(png.c_str(), dat.c_str());
	}

	// A well-formed font of the given glyphs, 7 cells a sheet row (an odd
	// layout on purpose: the sheet's width alone sets it).
	Font *LoadGlyphs(int cell_width, int cell_height, const std::vector<GlyphEntry> &glyphs)
	{
		// Rounds up to whole rows: 95 glyphs give (95 + 6) / 7 = 14 rows, room for 98 cells. The 3
		// spare pixels of width add no eighth column as long as a cell is wider than 3.
		const int rows = static_cast<int>((glyphs.size() + 6) / 7);
		return Load("font", Sheet(7 * cell_width + 3, rows * cell_height, cell_width, cell_height, glyphs.size()),
			Metrics(static_cast<unsigned int>(cell_width), static_cast<unsigned int>(cell_height), static_cast<unsigned int>(glyphs.size()), glyphs));
	}

	// Keeps the glyph copies logged since the last clear, in drawing order, and leaves out other
	// kinds of operation.
	static std::vector<headless::DrawOp> Glyphs()
	{
		std::vector<headless::DrawOp> glyphs;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Glyph)
				glyphs.push_back(op);
		return glyphs;
	}

	std::string folder;
	RenderBackend_Surface *surface = nullptr;
	Font *font = nullptr;
};

// The expected atlas size is 23 cells by 12 rows, so cells of 6 x 12 need 138 x 144 pixels. It
// takes 12 rows because 11 x 23 = 253 falls three short of the 256 cache cells.
struct AtlasCase
{
	int cell_width;
	int cell_height;
	size_t atlas_width;
	size_t atlas_height;
};

class AtlasLayout : public BitmapFont, public testing::WithParamInterface<AtlasCase>
{
};

TEST_P(AtlasLayout, TwentyThreeCellsARow)
{
	const AtlasCase c = GetParam();
	font = LoadGlyphs(c.cell_width, c.cell_height, Printable(static_cast<unsigned int>(c.cell_width)));
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(headless::LiveGlyphAtlases(), 1u);

	const unsigned long long w = static_cast<unsigned long long>(c.cell_width);
	const unsigned long long h = static_cast<unsigned long long>(c.cell_height);
	EXPECT_EQ(font->cache[0].x, 0u);
	EXPECT_EQ(font->cache[0].y, 0u);
	// Cell 22 is the last of the first row and cell 23 starts the second, which pins the row
	// length from both sides.
	EXPECT_EQ(font->cache[22].x, 22 * w);
	EXPECT_EQ(font->cache[22].y, 0u);
	EXPECT_EQ(font->cache[23].x, 0u);
	EXPECT_EQ(font->cache[23].y, h);
	EXPECT_EQ(font->cache[255].x, 2 * w); // 255 = 11 x 23 + 2
	EXPECT_EQ(font->cache[255].y, 11 * h);

	// The atlas holds exactly (23 cells) x (12 rows): a glyph copy from its
	// last pixel is drawn, one from just past its right or bottom edge is not.
	DrawText(font, surface, 0, 0, 0xFFFFFF, ""); // selects the atlas
	// Drops whatever the selecting call logged, so that the log holds just the three probes.
	headless::ClearDrawLog();
	RenderBackend_DrawGlyph(0, 0, c.atlas_width - 1, c.atlas_height - 1, 1, 1);
	RenderBackend_DrawGlyph(0, 0, c.atlas_width, 0, 1, 1);
	RenderBackend_DrawGlyph(0, 0, 0, c.atlas_height, 1, 1);
	const std::vector<headless::DrawOp> probes = Glyphs();
	// A copy that falls outside the atlas is still logged, but with an empty written rectangle.
	// That is why all three are counted and the edges are compared afterwards.
	ASSERT_EQ(probes.size(), 3u);
	EXPECT_LT(probes[0].written.left, probes[0].written.right);
	EXPECT_GE(probes[1].written.left, probes[1].written.right);
	EXPECT_GE(probes[2].written.left, probes[2].written.right);
}

INSTANTIATE_TEST_SUITE_P(GameFonts, AtlasLayout,
	testing::Values(AtlasCase{6, 12, 138, 144}, AtlasCase{10, 20, 230, 240}),
	[](const testing::TestParamInfo<AtlasCase> &info) {
		// Googletest allows only letters, digits and underscores in these names; the first case
		// becomes cell_6x12.
		return "cell_" + std::to_string(info.param.cell_width) + "x" + std::to_string(info.param.cell_height);
	});

TEST_F(BitmapFont, GlyphsAreAdvancedAndCachedLeastRecentlyUsedFirst)
{
	std::vector<GlyphEntry> glyphs = Printable(6);
	// The two advances differ from each other and from the cell width of 6, so a pen moved by the
	// wrong glyph's advance, or by the cell width, gives a wrong x.
	glyphs['A' - 0x20].advance = 4;
	glyphs['B' - 0x20].advance = 7;
	font = LoadGlyphs(6, 12, glyphs);
	ASSERT_NE(font, nullptr);

	headless::ClearDrawLog();
	DrawText(font, surface, 10, 5, 0xFFFFFF, "AB");
	DrawText(font, surface, 0, 20, 0xFFFFFF, "BA");
	DrawText(font, surface, 0, 40, 0xFFFFFF, "C");
	// Characters the font lacks are skipped without a gap.
	DrawText(font, surface, 100, 5, 0xFFFFFF, "A\x01\x7F"
											  "B");

	const std::vector<headless::DrawOp> ops = Glyphs();
	ASSERT_EQ(ops.size(), 7u);
	// Traced: "AB" from x 10 puts B at 10 + 4 = 14, while "BA" from 0 puts A at 0 + 7 = 7. The
	// second text finds both letters in the cells they already have, so C is the third character
	// to need one and lands at 2 x 6 = 12.
	const struct
	{
		long long x, y;
		long long cell_x; // the atlas cell: A took cell 0, B cell 1, C cell 2
	} expected[] = {{10, 5, 0}, {14, 5, 6}, {0, 20, 6}, {7, 20, 0}, {0, 40, 12}, {100, 5, 0}, {104, 5, 6}};
	for (size_t i = 0; i < ops.size(); ++i)
	{
		EXPECT_EQ(ops[i].x, expected[i].x) << i;
		EXPECT_EQ(ops[i].y, expected[i].y) << i;
		EXPECT_EQ(ops[i].rect.left, expected[i].cell_x) << i;
		EXPECT_EQ(ops[i].rect.top, 0) << i;
		// The copied rectangle is the whole cell, though A advances by 4 and B by 7: the advance
		// moves the pen and does not trim the glyph.
		EXPECT_EQ(ops[i].rect.right - ops[i].rect.left, 6) << i;
		EXPECT_EQ(ops[i].rect.bottom - ops[i].rect.top, 12) << i;
		EXPECT_EQ(ops[i].destination, surface) << i;
	}
}

TEST_F(BitmapFont, ARedrawnTextUploadsNothing)
{
	font = LoadGlyphs(6, 12, Printable(6));
	ASSERT_NE(font, nullptr);

	DrawText(font, surface, 0, 0, 0xFFFFFF, "Hello");
	// Taken before the sheet is blanked, as the reference for the second drawing.
	const std::vector<unsigned char> first = headless::SurfaceRGBA(surface);
	// The glyph at (0, 0) is H, the 41st glyph of the sheet.
	EXPECT_EQ(headless::SurfacePixel(surface, 0, 0).r, CoverageOf('H' - 0x20));

	// Were the text uploaded again, it would now come out blank.
	std::fill(font->sheet, font->sheet + font->sheet_width * font->sheet_height, 0);
	// The same size as the first surface, so that the two pixel arrays can be compared whole.
	RenderBackend_Surface *again = RenderBackend_CreateSurface(400, 64, true);
	DrawText(font, again, 0, 0, 0xFFFFFF, "Hello");
	EXPECT_EQ(headless::SurfaceRGBA(again), first);

	// A character not drawn before is uploaded from the (now blank) sheet.
	RenderBackend_Surface *fresh = RenderBackend_CreateSurface(16, 16, true);
	// Z is not in "Hello", so it has to come from the sheet. A blank result proves that the
	// blanking reached the loader's pixels, without which the comparison above would prove
	// nothing.
	DrawText(font, fresh, 0, 0, 0xFFFFFF, "Z");
	EXPECT_EQ(headless::SurfacePixel(fresh, 0, 0).a, 0);
	RenderBackend_FreeSurface(fresh);
	RenderBackend_FreeSurface(again);
}

TEST_F(BitmapFont, EveryCharacterOfEightBitTextStaysCached)
{
	// Bytes 1..255 reach 250 different code points (five undefined bytes
	// show a space): fewer than the cache's 256 cells, so none is evicted.
	std::set<unsigned long> code_points;
	std::string text;
	// Starts at 1 because a zero byte would end the C string. The five undefined bytes share the
	// code point of the real space, 0x20, hence 255 - 5 = 250.
	for (int b = 1; b < 256; ++b)
	{
		code_points.insert(CodePointOfByte(static_cast<unsigned char>(b)));
		text += static_cast<char>(b);
	}
	ASSERT_EQ(code_points.size(), 250u);
	// Filled from a set, so the entries are in ascending order of code point without duplicates.
	// An advance of 1 keeps the text on the surface: the last of 255 glyphs starts at x 254 and
	// ends at 260, below 400.
	std::vector<GlyphEntry> glyphs;
	for (unsigned long cp : code_points)
		glyphs.push_back({static_cast<unsigned int>(cp), 1});
	font = LoadGlyphs(6, 12, glyphs);
	ASSERT_NE(font, nullptr);

	DrawText(font, surface, 0, 0, 0xFFFFFF, text.c_str());
	const std::vector<unsigned char> first = headless::SurfaceRGBA(surface);
	// One copy for each byte, the spaces included: a space has a glyph here and is drawn like any
	// other character.
	EXPECT_EQ(Glyphs().size(), 255u);

	std::fill(font->sheet, font->sheet + font->sheet_width * font->sheet_height, 0);
	RenderBackend_Surface *again = RenderBackend_CreateSurface(400, 64, true);
	DrawText(font, again, 0, 0, 0xFFFFFF, text.c_str());
	EXPECT_EQ(headless::SurfaceRGBA(again), first);
	RenderBackend_FreeSurface(again);
}

TEST_F(BitmapFont, WindowsCodePageBytesDrawTheirGlyphs)
{
	// Sorted by code point: glyph index 0 space, 1 'A', 2 e-acute, 3 Y-diaeresis, 4 euro.
	font = LoadGlyphs(6, 12, {{0x20, 3}, {0x41, 6}, {0xE9, 6}, {0x178, 6}, {0x20AC, 6}});
	ASSERT_NE(font, nullptr);

	// For example, byte 0x80 maps to 0x20AC, which is glyph 4, so its pixels must read 5. Byte
	// 0x81 falls back to the space, glyph 0, and must read 1.
	const struct
	{
		const char *text;
		size_t glyph;
	} cases[] = {{"\xE9", 2}, {"\x80", 4}, {"\x9F", 3}, {"\x81", 0}, {"\x8D", 0}, {"\x8F", 0}, {"\x90", 0}, {"\x9D", 0}, {"A", 1}};
	for (const auto &c : cases)
	{
		// A new target for each case, two pixels wider and four higher than the cell, leaves a
		// margin where stray pixels would show.
		RenderBackend_Surface *target = RenderBackend_CreateSurface(8, 16, true);
		DrawText(font, target, 0, 0, 0xFFFFFF, c.text);
		// The whole cell shows that glyph's coverage, and nothing around it.
		for (size_t y = 0; y < 16; ++y)
		{
			for (size_t x = 0; x < 8; ++x)
			{
				const unsigned char expected = (x < 6 && y < 12) ? CoverageOf(c.glyph) : 0;
				ASSERT_EQ(headless::SurfacePixel(target, x, y).r, expected) << static_cast<int>(static_cast<unsigned char>(c.text[0])) << " at " << x << ", " << y;
			}
		}
		RenderBackend_FreeSurface(target);
	}

	// Four undefined bytes: four spaces, each advancing the pen by 3.
	headless::ClearDrawLog();
	// The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
	// the A would be read as part of \x90.
	DrawText(font, surface, 0, 0, 0xFFFFFF, "\x81\x8D\x8F\x90"
											"A");
	const std::vector<headless::DrawOp> ops = Glyphs();
	ASSERT_EQ(ops.size(), 5u);
	EXPECT_EQ(ops[4].x, 12);
}

TEST_F(BitmapFont, UndefinedBytesDrawNothingWithoutASpaceGlyph)
{
	// Without 0x20 in the font, the undefined byte and the real space both lead to a missing
	// glyph. Neither moves the pen, so B follows directly at A's advance, 6.
	font = LoadGlyphs(6, 12, {{0x41, 6}, {0x42, 6}});
	ASSERT_NE(font, nullptr);
	headless::ClearDrawLog();
	DrawText(font, surface, 0, 0, 0xFFFFFF, "A\x81 B");
	const std::vector<headless::DrawOp> ops = Glyphs();
	ASSERT_EQ(ops.size(), 2u);
	EXPECT_EQ(ops[1].x, 6);
}

TEST_F(BitmapFont, LookupFindsTheFirstAndLastGlyphsAndNothingBetween)
{
	font = LoadGlyphs(6, 12, {{0x21, 1}, {0x41, 2}, {0x61, 3}, {0xE9, 4}});
	ASSERT_NE(font, nullptr);
	// The misses lie where a search could slip: below the first entry (0x01, space), just beside
	// an entry (@ and B around A), and above the last one (0xFF).
	const struct
	{
		const char *text;
		size_t drawn;
	} cases[] = {{"!", 1}, {"\xE9", 1}, {"a", 1}, {"A", 1}, {" ", 0}, {"@", 0}, {"B", 0}, {"\xFF", 0}, {"\x01", 0}};
	for (const auto &c : cases)
	{
		headless::ClearDrawLog();
		DrawText(font, surface, 0, 0, 0xFFFFFF, c.text);
		EXPECT_EQ(Glyphs().size(), c.drawn) << static_cast<int>(static_cast<unsigned char>(c.text[0]));
	}
}

TEST_F(BitmapFont, AnEmptyStringDrawsNothingButSetsTheColour)
{
	font = LoadGlyphs(6, 12, Printable(6));
	ASSERT_NE(font, nullptr);

	RenderBackend_Surface *other = RenderBackend_CreateSurface(16, 16, true);
	// Gives the cache a used entry at its head and leaves the first surface and white selected, so
	// that a change made by the empty string can be seen.
	DrawText(font, surface, 0, 0, 0xFFFFFF, "A");
	const FONT_GLYPH *const head = font->cache_head;
	// Copied by value: the head pointer could stay the same while its cell was given to another
	// character.
	const unsigned long long head_code_point = head->code_point;
	headless::ClearDrawLog();
	DrawText(font, other, 0, 0, 0x00336699, "");
	EXPECT_TRUE(Glyphs().empty());
	EXPECT_EQ(font->cache_head, head);
	EXPECT_EQ(font->cache_head->code_point, head_code_point);

	// The next glyph copy goes to the new destination in the new colour.
	RenderBackend_DrawGlyph(1, 2, 0, 0, 1, 1);
	const std::vector<headless::DrawOp> ops = Glyphs();
	ASSERT_EQ(ops.size(), 1u);
	EXPECT_EQ(ops[0].destination, other);
	EXPECT_EQ(ops[0].red, 0x99);
	EXPECT_EQ(ops[0].green, 0x66);
	EXPECT_EQ(ops[0].blue, 0x33);
	RenderBackend_FreeSurface(other);
}

TEST_F(BitmapFont, TextColourComesFromTheLowBytes)
{
	font = LoadGlyphs(6, 12, Printable(6));
	ASSERT_NE(font, nullptr);
	headless::ClearDrawLog();
	// The lowest byte is red, then green, then blue; the top byte, 0xFF here, has no effect on the
	// three channels.
	DrawText(font, surface, 0, 0, 0xFF102030, "A");
	const std::vector<headless::DrawOp> ops = Glyphs();
	ASSERT_EQ(ops.size(), 1u);
	EXPECT_EQ(ops[0].red, 0x30);
	EXPECT_EQ(ops[0].green, 0x20);
	EXPECT_EQ(ops[0].blue, 0x10);
}

TEST_F(BitmapFont, NoFontOrNoSurfaceDrawsNothing)
{
	font = LoadGlyphs(6, 12, Printable(6));
	ASSERT_NE(font, nullptr);
	headless::ClearDrawLog();
	DrawText(nullptr, surface, 0, 0, 0xFFFFFF, "A");
	DrawText(font, nullptr, 0, 0, 0xFFFFFF, "A");
	// Checks the whole log and not just the glyph copies, so no other kind of operation may appear
	// either.
	EXPECT_TRUE(headless::DrawLog().empty());
	UnloadFont(nullptr);
}

struct BadFont
{
	const char *what;
	Bytes sheet;
	Bytes metrics;
};

TEST_F(BitmapFont, MalformedFontsAreRefused)
{
	const std::vector<GlyphEntry> two = {{0x41, 6}, {0x42, 6}};
	const std::vector<GlyphEntry> printable = Printable(6);
	// One more than a sheet of 96 x 12 holds: 96 / 6 = 16 cells in a single row. The seventeenth
	// needs a second row, which the sheet of height 24 further down provides.
	const std::vector<GlyphEntry> seventeen(printable.begin(), printable.begin() + 17);
	const Bytes good_sheet = Sheet(96, 12, 6, 12, 2);
	Bytes short_metrics = Metrics(6, 12, 2, two);
	// Leaves 13 bytes where the count of 2 calls for 6 + 2 x 4 = 14, so the last advance is cut in
	// half.
	short_metrics.pop_back();

	// Each case spoils one property of a pair that otherwise fits, so a refusal points to that
	// property. The text names the case in a failure message.
	const BadFont cases[] = {
		{"no glyphs", good_sheet, Metrics(6, 12, 0, {})},
		{"metrics shorter than their count", good_sheet, short_metrics},
		{"count larger than the entries", good_sheet, Metrics(6, 12, 3, two)},
		{"metrics shorter than the header", good_sheet, Bytes{0, 6, 0, 12}},
		{"empty metrics", good_sheet, Bytes()},
		{"cell width 0", good_sheet, Metrics(0, 12, 2, two)},
		{"cell height 0", good_sheet, Metrics(6, 0, 2, two)},
		{"sheet narrower than a cell", Sheet(5, 12, 5, 12, 1), Metrics(6, 12, 2, two)},
		{"sheet too short for its glyphs", Sheet(96, 12, 6, 12, 16), Metrics(6, 12, 17, seventeen)},
		{"sheet shorter than a cell", Sheet(96, 11, 6, 11, 2), Metrics(6, 12, 2, two)},
		{"sheet not an image", Bytes(64, 0x33), Metrics(6, 12, 2, two)},
	};
	for (const BadFont &c : cases)
	{
		Font *bad = Load("bad", c.sheet, c.metrics);
		EXPECT_EQ(bad, nullptr) << c.what;
		// If a bad font did load, this releases it, so that the atlas count below does not report
		// the same failure again. After a proper refusal the count shows that nothing was left
		// behind.
		UnloadFont(bad);
		EXPECT_EQ(headless::LiveGlyphAtlases(), 0u) << c.what;
	}

	// The same files, well formed, load.
	font = Load("good", good_sheet, Metrics(6, 12, 2, two));
	EXPECT_NE(font, nullptr);
	// Needed before the member is overwritten: the teardown unloads only the font stored last, and
	// would find this one's atlas still alive.
	UnloadFont(font);
	font = Load("good17", Sheet(96, 24, 6, 12, 17), Metrics(6, 12, 17, seventeen));
	EXPECT_NE(font, nullptr);
}

TEST_F(BitmapFont, MissingFilesOrAtlasGiveNoFont)
{
	const std::string png = folder + "/font.png";
	const std::string dat = folder + "/font.dat";
	// Both files are well formed, so each refusal below can come only from the wrong path or from
	// the atlas that cannot be created.
	ASSERT_TRUE(coretest::WriteFile(png, Sheet(96, 12, 6, 12, 2)));
	ASSERT_TRUE(coretest::WriteFile(dat, Metrics(6, 12, 2, {{0x41, 6}, {0x42, 6}})));

	EXPECT_EQ(LoadBitmapFont((folder + "/none.png").c_str(), dat.c_str()), nullptr);
	EXPECT_EQ(LoadBitmapFont(png.c_str(), (folder + "/none.dat").c_str()), nullptr);

	headless::SetEcho(false);
	headless::SetCreateGlyphAtlasFails(true);
	EXPECT_EQ(LoadBitmapFont(png.c_str(), dat.c_str()), nullptr);
	headless::SetCreateGlyphAtlasFails(false);
	EXPECT_EQ(headless::LiveGlyphAtlases(), 0u);
}

TEST(CodePage, BytesToCodePoints)
{
	// Holds bytes from 0x80 to 0x9F, the range where Windows-1252 departs from Latin-1. The five
	// undefined ones are listed with 0x20.
	const struct
	{
		unsigned char byte;
		unsigned long code_point;
	} cases[] = {
		{0x80, 0x20AC}, {0x81, 0x20}, {0x82, 0x201A}, {0x85, 0x2026}, {0x8A, 0x160}, {0x8C, 0x152},
		{0x8D, 0x20}, {0x8E, 0x17D}, {0x8F, 0x20}, {0x90, 0x20}, {0x91, 0x2018}, {0x94, 0x201D},
		{0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9C, 0x153}, {0x9D, 0x20}, {0x9E, 0x17E},
		{0x9F, 0x178}};
	for (const auto &c : cases)
		EXPECT_EQ(CodePointOfByte(c.byte), c.code_point) << std::hex << static_cast<int>(c.byte);

	// Every other byte stands for itself (ASCII and Latin-1).
	for (int b = 0; b < 256; ++b)
	{
		// Leaves out just the range treated above. Byte 0 is included here, although it can never
		// occur inside a drawn text.
		if (b < 0x80 || b > 0x9F)
		{
			EXPECT_EQ(CodePointOfByte(static_cast<unsigned char>(b)), static_cast<unsigned long>(b)) << b;
		}
	}
}

// --- The drawing layer's text calls ------------------------------------------------------

class TextObject : public testing::TestWithParam<int>
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		folder = coretest::MakeModuleFolder("core_text_object");
		ASSERT_FALSE(folder.empty());
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	}

	void TearDown() override
	{
		// The text calls take no font, so theirs is released through this call. It has to come
		// before the atlas count is read, and while the drawing layer is still up.
		EndTextObject();
		EXPECT_EQ(headless::LiveGlyphAtlases(), 0u);
		EndDirectDraw();
	}

	static void WriteFont(const std::string &path, int cell_width, int cell_height)
	{
		// The path comes without an extension, as both files share it. The sheet has 16 x 6 = 96
		// cells for the 95 glyphs. A failed ASSERT in here returns from this helper only, and the
		// calling test goes on.
		const std::vector<GlyphEntry> glyphs = Printable(static_cast<unsigned int>(cell_width));
		ASSERT_TRUE(coretest::WriteFile(path + ".png", Sheet(16 * cell_width, 6 * cell_height, cell_width, cell_height, glyphs.size())));
		ASSERT_TRUE(coretest::WriteFile(path + ".dat", Metrics(static_cast<unsigned int>(cell_width), static_cast<unsigned int>(cell_height), static_cast<unsigned int>(glyphs.size()), glyphs)));
	}

	std::string folder;
};

TEST_P(TextObject, TheMagnificationChoosesTheFontAndScalesPositions)
{
	// 1 or 2, giving a window of 320 x 240 or 640 x 480. Both fonts are written, so the cell size
	// measured later shows which one was picked.
	const int m = GetParam();
	WriteFont(folder + "/data/Font/font_bitmap_6x12", 6, 12);
	WriteFont(folder + "/data/Font/font_bitmap_10x20", 10, 20);
	ASSERT_TRUE(StartDirectDraw("text test", 320 * m, 240 * m, m == 1 ? 0 : 1));
	InitTextObject("ignored font name");
	ASSERT_EQ(headless::LiveGlyphAtlases(), 1u);
	ASSERT_TRUE(MakeSurface_Generic(216, 16, SURF_TEXT_LINE_0, false, true));

	headless::ClearDrawLog();
	PutText2(3, 4, "AB", 0x00FFFFFF, SURF_TEXT_LINE_0);
	PutText2(3, 4, "AB", 0x00FFFFFF, SURF_TEXT_LINE_1); // empty slot
	PutText(5, 6, "A", 0x000000FF);

	const int cell_width = m == 1 ? 6 : 10;
	const int cell_height = m == 1 ? 12 : 20;
	std::vector<headless::DrawOp> ops;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Glyph)
			ops.push_back(op);
	ASSERT_EQ(ops.size(), 3u);
	EXPECT_EQ(ops[0].destination, GetSurface(SURF_TEXT_LINE_0));
	EXPECT_EQ(ops[0].x, 3 * m);
	EXPECT_EQ(ops[0].y, 4 * m);
	EXPECT_EQ(ops[0].rect.right - ops[0].rect.left, cell_width);
	EXPECT_EQ(ops[0].rect.bottom - ops[0].rect.top, cell_height);
	// At magnification 2 the start is 3 x 2 = 6 and B follows at 6 + 10 = 16. Scaling the advance
	// as well would put it at 26.
	EXPECT_EQ(ops[1].x, 3 * m + cell_width); // the pen is in magnified pixels already
	// The call without a surface argument draws straight to the framebuffer, with its position
	// magnified in the same way.
	EXPECT_EQ(ops[2].destination, GetFramebuffer());
	EXPECT_EQ(ops[2].x, 5 * m);
	EXPECT_EQ(ops[2].y, 6 * m);
}

TEST_P(TextObject, WithoutItsFontTheGameRunsOnWithoutText)
{
	// The font that does exist has the wrong size for this magnification and must not be used as a
	// substitute.
	const int m = GetParam();
	// Only the other magnification's font exists.
	if (m == 1)
		WriteFont(folder + "/data/Font/font_bitmap_10x20", 10, 20);
	else
		WriteFont(folder + "/data/Font/font_bitmap_6x12", 6, 12);
	ASSERT_TRUE(StartDirectDraw("text test", 320 * m, 240 * m, m == 1 ? 0 : 1));
	InitTextObject("");
	EXPECT_EQ(headless::LiveGlyphAtlases(), 0u);
	// The slot is filled so that the empty log below can be put down to the missing font and not
	// to a missing surface.
	ASSERT_TRUE(MakeSurface_Generic(216, 16, SURF_TEXT_LINE_0, false, true));
	headless::ClearDrawLog();
	PutText2(0, 0, "AB", 0xFFFFFF, SURF_TEXT_LINE_0);
	PutText(0, 0, "AB", 0xFFFFFF);
	EXPECT_TRUE(headless::DrawLog().empty());
}

// Runs both tests above once at each magnification, named mag_1 and mag_2.
INSTANTIATE_TEST_SUITE_P(Magnifications, TextObject, testing::Values(1, 2),
	[](const testing::TestParamInfo<int> &info) { return "mag_" + std::to_string(info.param); });

} // namespace
