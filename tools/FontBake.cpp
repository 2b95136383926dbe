/*
 * Bakes chosen characters of a font into a sheet of equal cells plus a metrics table. BakeFont
 * checks the options, opens and sizes the font, splits the wanted code points into present and
 * missing, and then renders the present ones in ascending order. Sheet cells, metrics records and
 * code_points are all filled in that one order, so an index means the same glyph in each.
 * Windows1252CodePoints supplies a ready list of code points to ask for.
 */
#include "FontBake.h"

#include <algorithm>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "ToolCommon.h"

std::vector<uint32_t> Windows1252CodePoints()
{
	// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
	static const uint32_t kHigh[32] = {
		0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
		0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
		0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
		0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

	std::vector<uint32_t> points;
	for (uint32_t b = 0x20; b <= 0x7E; ++b)
		points.push_back(b);
	for (uint32_t cp : kHigh)
		if (cp != 0)
			points.push_back(cp);
	for (uint32_t b = 0xA0; b <= 0xFF; ++b)
		points.push_back(b);
	// The 0x80..0x9F bytes map to scattered code points, such as 0x20AC for the first, so the list
	// is not ascending until sorted. It ends with 95 + 27 + 96 = 218 entries.
	std::sort(points.begin(), points.end());
	points.erase(std::unique(points.begin(), points.end()), points.end());
	return points;
}

namespace
{

// Releases FreeType on every return path of BakeFont. The face goes first, because closing the
// library also destroys its faces and would leave the handle dangling.
struct FREETYPE_HANDLES
{
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	~FREETYPE_HANDLES()
	{
		if (face != nullptr)
			FT_Done_Face(face);
		if (library != nullptr)
			FT_Done_FreeType(library);
	}
};

bool Fail(std::string *error, const std::string &message)
{
	if (error != nullptr)
		*error = message;
	return false;
}

std::string CodePointName(uint32_t cp)
{
	char buf[16];
	snprintf(buf, sizeof(buf), "U+%04X", (unsigned int)cp);
	return buf;
}

// Mono rows pack eight pixels a byte, leftmost in the top bit: x = 10 tests bit 0x20 of byte 1.
// Grey pixels count as set from half coverage up.
bool PixelSet(const FT_Bitmap &bitmap, int x, int y)
{
	const unsigned char *row = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
	if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
		return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
	return row[x] >= 128;
}

} // namespace

bool BakeFont(const FONT_BAKE_OPTIONS &options, const std::vector<uint32_t> &wanted, BAKED_FONT *font, std::string *error)
{
	*font = BAKED_FONT();
	if (options.cell_width < 1 || options.cell_width > 64 || options.cell_height < 1 || options.cell_height > 64 || options.columns < 1 || options.columns > 256)
		return Fail(error, "bad cell size or column count");
	if (options.advance < 0 || options.advance > 64)
		return Fail(error, "bad advance");
	const int pen_step = options.advance != 0 ? options.advance : options.cell_width;

	FREETYPE_HANDLES ft;
	if (FT_Init_FreeType(&ft.library) != 0)
		return Fail(error, "cannot start FreeType");
	if (FT_New_Face(ft.library, options.source.c_str(), 0, &ft.face) != 0)
		return Fail(error, "cannot open the font \"" + options.source + "\"");

	FT_Face face = ft.face;
	// A font with bitmap sizes is used at its first one, whatever height was asked for; the height
	// check below then refuses a mismatch. Other fonts are scaled to the cell height.
	if (face->num_fixed_sizes > 0)
	{
		if (FT_Select_Size(face, 0) != 0)
			return Fail(error, "cannot select the font's bitmap size");
	}
	else if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)options.cell_height) != 0)
	{
		return Fail(error, "cannot size the font");
	}

	// FreeType gives these in 1/64 pixel, with the descender negative below the baseline: 704 and
	// -192 become 11 and 3, a height of 14.
	const int ascent = (int)(face->size->metrics.ascender / 64);
	const int descent = (int)(-face->size->metrics.descender / 64);
	if (ascent + descent != options.cell_height)
		return Fail(error, "the font is " + std::to_string(ascent + descent) + " pixels high, not " + std::to_string(options.cell_height));

	std::vector<uint32_t> points = wanted;
	std::sort(points.begin(), points.end());
	points.erase(std::unique(points.begin(), points.end()), points.end());

	std::vector<uint32_t> present;
	for (uint32_t cp : points)
	{
		// The metrics hold code points in 16 bits. This is tested before the lookup, so a larger
		// one fails the bake even if the font lacks it.
		if (cp > 0xFFFF)
			return Fail(error, "code point above U+FFFF cannot be stored");
		if (FT_Get_Char_Index(face, cp) == 0)
			font->missing.push_back(cp);
		else
			present.push_back(cp);
	}
	if (present.empty())
		return Fail(error, "the font has none of the glyphs");
	if (present.size() > 0xFFFF)
		return Fail(error, "too many glyphs");

	const int count = (int)present.size();
	// Fewer glyphs than columns shrink the sheet to one full row. The row count rounds up: 20
	// glyphs in 16 columns give (20 + 15) / 16 = 2.
	const int columns = std::min(options.columns, count);
	const int rows = (count + columns - 1) / columns;
	if (!MakeImage(columns * options.cell_width, rows * options.cell_height, COLOUR{0, 0, 0, 255}, &font->sheet))
		return Fail(error, "the glyph sheet would be too large");

	AppendBE16(&font->metrics, (unsigned int)options.cell_width);
	AppendBE16(&font->metrics, (unsigned int)options.cell_height);
	AppendBE16(&font->metrics, (unsigned int)count);

	for (int i = 0; i < count; ++i)
	{
		const uint32_t cp = present[(size_t)i];
		FT_UInt index = FT_Get_Char_Index(face, cp);
		if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
			return Fail(error, "cannot render " + CodePointName(cp));
		FT_GlyphSlot slot = face->glyph;
		const int advance = (int)(slot->advance.x / 64);
		if (advance != options.cell_width)
			return Fail(error, "glyph U+" + std::to_string(cp) + " advances " + std::to_string(advance) + " pixels, not the cell width");

		const FT_Bitmap &bitmap = slot->bitmap;
		// A glyph without rows, such as a space, may have any format, since no pixel of it is
		// read.
		if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
			return Fail(error, "unexpected glyph bitmap format");

		const int cell_x = (i % columns) * options.cell_width;
		const int cell_y = (i / columns) * options.cell_height;
		for (int y = 0; y < (int)bitmap.rows; ++y)
			for (int x = 0; x < (int)bitmap.width; ++x)
			{
				if (!PixelSet(bitmap, x, y))
					continue;
				int gx = slot->bitmap_left + x;
				// bitmap_top counts upwards from the baseline, while sheet rows count down from
				// the cell top. With ascent 11 and top 9, the first bitmap row lands on row 2.
				int gy = ascent - slot->bitmap_top + y;
				// Pixels outside the cell would spill into a neighbour.
				if (gx < 0 || gy < 0 || gx >= options.cell_width || gy >= options.cell_height)
				{
					// Counted for the caller, not treated as an error. SetPixel could not stop the
					// spill, as it only checks the bounds of the whole sheet.
					++font->clipped_pixels;
					continue;
				}
				SetPixel(&font->sheet, cell_x + gx, cell_y + gy, COLOUR{255, 255, 255, 255});
			}

		AppendBE16(&font->metrics, cp);
		AppendBE16(&font->metrics, (unsigned int)pen_step);
	}

	font->code_points = present;
	return true;
}
