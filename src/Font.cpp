/*
 * Draws text from a bitmap font through a cache of 256 glyph cells on an atlas. LoadBitmapFont
 * checks the metrics against the sheet, builds the glyph table and lays out the empty cells.
 * DrawText turns each byte into a code point and asks GetCachedGlyph for its cell, which on a miss
 * is filled from the sheet. The sheet therefore has to stay in memory until UnloadFont.
 */
#include "Font.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "Bitmap.h"
#include "File.h"
#include "LoadError.h"
#include "backends/Rendering.h"

namespace
{

// Windows-1252 bytes 0x80..0x9F; the five the code page leaves undefined show a space.
const unsigned short kCodePage1252High[32] = {
	0x20AC, 0x0020, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
	0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0020, 0x017D, 0x0020,
	0x0020, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
	0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0020, 0x017E, 0x0178};

} // namespace

unsigned long CodePointOfByte(unsigned char c)
{
	// Other bytes equal their code points: 0xE9 stays 0xE9, while 0x80 becomes 0x20AC.
	if (c >= 0x80 && c <= 0x9F)
		return kCodePage1252High[c - 0x80];

	return c;
}

namespace
{

// A font file that cannot be read (or, with `problem`, whose content is
// refused); the game then runs without text.
void ReportFontFileError(const char *path, const char *problem)
{
	// Opening the file again tells a missing file from one that is there but was refused, which is
	// reported as damaged.
	FILE *file = fopen(path, "rb");
	if (file == nullptr)
	{
		ReportLoadError(path, "the font file cannot be opened", LOAD_ERROR_MISSING);
		return;
	}
	fclose(file);
	ReportLoadError(path, problem != nullptr ? problem : "the font file cannot be read", LOAD_ERROR_DAMAGED);
}

// Why the metrics, or the sheet they describe, are refused.
std::string FontMetricsProblem(size_t metrics_size, size_t glyph_width, size_t glyph_height, size_t glyph_count, size_t columns, size_t sheet_width, size_t sheet_height)
{
	// The first test that fails names the cause. The last return needs no test of its own, because
	// the caller comes here only when the font is refused and the other causes are ruled out by
	// then.
	if (metrics_size < 6)
		return LoadProblem("the font metrics are %zu bytes, shorter than their 6-byte header", metrics_size);
	if (glyph_count == 0)
		return "the font metrics hold no glyphs";
	if (glyph_width == 0 || glyph_height == 0)
		return LoadProblem("the font's glyph cell of %zu x %zu pixels is empty", glyph_width, glyph_height);
	if (metrics_size < 6 + 4 * glyph_count)
		return LoadProblem("the font metrics are %zu bytes, too short for their %zu glyphs", metrics_size, glyph_count);
	if (columns == 0)
		return LoadProblem("the font's glyph sheet, %zu pixels wide, is narrower than one %zu-pixel cell", sheet_width, glyph_width);
	return LoadProblem("the font's glyph sheet of %zu x %zu pixels cannot hold %zu glyphs of %zu x %zu", sheet_width, sheet_height, glyph_count, glyph_width, glyph_height);
}

} // namespace

Font *LoadBitmapFont(const char *sheet_path, const char *metrics_path)
{
	size_t sheet_width, sheet_height;
	unsigned char *sheet = DecodeBitmapFromFile(sheet_path, &sheet_width, &sheet_height, 1, BITMAP_GLYPH_SHEET_MAX_WIDTH, BITMAP_GLYPH_SHEET_MAX_HEIGHT);
	if (sheet == nullptr)
	{
		ReportFontFileError(sheet_path, "the font's glyph sheet cannot be decoded (not a whole PNG)");
		return nullptr;
	}

	size_t metrics_size;
	unsigned char *metrics = static_cast<unsigned char *>(LoadFileToMemory(metrics_path, &metrics_size));
	if (metrics == nullptr)
	{
		ReportFontFileError(metrics_path, nullptr);
		FreeBitmap(sheet);
		return nullptr;
	}

	// Refuse metrics that do not describe the sheet: no glyphs, a file shorter
	// than its count, an empty cell, or glyphs that lie outside the sheet.
	const size_t glyph_width = metrics_size >= 6 ? ReadBE16(metrics + 0) : 0;
	const size_t glyph_height = metrics_size >= 6 ? ReadBE16(metrics + 2) : 0;
	const size_t glyph_count = metrics_size >= 6 ? ReadBE16(metrics + 4) : 0;
	// Zero here stands for an empty cell width as well as a sheet narrower than one cell.
	const size_t columns = glyph_width != 0 ? sheet_width / glyph_width : 0;
	// The columns test must stay ahead of the division. Rows are rounded up: 100 glyphs in 16
	// columns need (100 + 15) / 16 = 7 rows.
	const bool valid = glyph_count != 0 && glyph_width != 0 && glyph_height != 0
		&& metrics_size >= 6 + 4 * glyph_count
		&& columns != 0
		&& (glyph_count + columns - 1) / columns * glyph_height <= sheet_height;

	// The metrics are judged first; what is left is the sheet's fault.
	const bool metrics_sound = metrics_size >= 6 && glyph_count != 0 && glyph_width != 0 && glyph_height != 0 && metrics_size >= 6 + 4 * glyph_count;
	if (!valid)
		ReportLoadError(metrics_sound ? sheet_path : metrics_path, FontMetricsProblem(metrics_size, glyph_width, glyph_height, glyph_count, columns, sheet_width, sheet_height), LOAD_ERROR_DAMAGED);

	Font *font = nullptr;
	if (valid)
	{
		font = new (std::nothrow) Font();
		if (font != nullptr)
			font->glyphs = new (std::nothrow) FONT_GLYPH[glyph_count]();
	}

	// Refused metrics end here as well as failed allocations. The font does not hold the sheet
	// yet, so the sheet is freed through the local pointer.
	if (font == nullptr || font->glyphs == nullptr)
	{
		delete font;
		free(metrics);
		FreeBitmap(sheet);
		return nullptr;
	}

	font->sheet = sheet;
	font->sheet_width = sheet_width;
	font->sheet_height = sheet_height;
	font->glyph_width = glyph_width;
	font->glyph_height = glyph_height;
	font->glyph_count = glyph_count;

	for (size_t i = 0; i < glyph_count; ++i)
	{
		FONT_GLYPH &glyph = font->glyphs[i];
		// Records of 4 bytes follow the 6-byte header: glyph 2 has its code point at byte 14 and
		// its advance at byte 16. Its place in the sheet comes from its index, row by row.
		glyph.code_point = ReadBE16(metrics + 6 + 4 * i);
		glyph.advance = ReadBE16(metrics + 8 + 4 * i);
		glyph.x = (i % columns) * glyph_width;
		glyph.y = (i / columns) * glyph_height;
		glyph.width = glyph_width;
		glyph.height = glyph_height;
	}

	free(metrics);

	// An atlas of 256 cells, about square.
	const size_t atlas_columns = static_cast<size_t>(ceil(sqrt(static_cast<double>(glyph_width * glyph_height * 256)) / static_cast<double>(glyph_width)));
	// For a cell of 8 x 16 pixels, the columns are ceil(181.02 / 8) = 23 and the rows (256 + 22) /
	// 23 = 12, an atlas of 184 x 192.
	const size_t atlas_rows = (256 + atlas_columns - 1) / atlas_columns;
	font->atlas = RenderBackend_CreateGlyphAtlas(glyph_width * atlas_columns, glyph_height * atlas_rows);
	if (font->atlas == nullptr)
	{
		delete[] font->glyphs;
		FreeBitmap(font->sheet);
		delete font;
		return nullptr;
	}

	// The most-recently-used list runs 255, 254, ..., 0: cell 0 is evicted first.
	for (size_t k = 0; k < 256; ++k)
	{
		FONT_GLYPH &cell = font->cache[k];
		// Code point 0 means an empty cell. DrawText never asks for it, since a zero byte ends the
		// string.
		cell.code_point = 0;
		cell.x = glyph_width * (k % atlas_columns);
		cell.y = glyph_height * (k / atlas_columns);
		cell.next = k == 0 ? nullptr : &font->cache[k - 1];
	}
	font->cache_head = &font->cache[255];

	return font;
}

namespace
{

const FONT_GLYPH *FindGlyph(const Font *font, unsigned long code_point)
{
	size_t low = 0;
	size_t high = font->glyph_count;
	// Halves the range until one candidate is left, which is compared after the loop. This needs
	// the table in ascending order of code point and at least one glyph, which LoadBitmapFont
	// ensures by refusing a count of 0.
	while (high - low > 1)
	{
		const size_t mid = (low + high) / 2;
		if (code_point < font->glyphs[mid].code_point)
			high = mid;
		else
			low = mid;
	}

	return font->glyphs[low].code_point == code_point ? &font->glyphs[low] : nullptr;
}

// The cache cell holding the code point, moved to the head of the list; on a
// miss the least recently used cell is refilled from the sheet. Null when the
// font has no such glyph.
FONT_GLYPH *GetCachedGlyph(Font *font, unsigned long code_point)
{
	FONT_GLYPH *previous = nullptr;
	FONT_GLYPH *cell = font->cache_head;
	for (;;)
	{
		if (cell->code_point == code_point)
			break;

		if (cell->next == nullptr)
		{
			// This is the end of the list, so the cell is the least recently used. The lookup
			// comes before any change to it, so a missing glyph evicts nothing.
			const FONT_GLYPH *glyph = FindGlyph(font, code_point);
			if (glyph == nullptr)
				return nullptr;

			cell->code_point = code_point;
			cell->width = font->glyph_width;
			cell->height = font->glyph_height;
			cell->x_offset = 0;
			cell->y_offset = 0;
			cell->advance = glyph->advance;

			// The sheet has one byte per pixel, so x + sheet_width * y is the offset of the
			// glyph's first pixel.
			if (cell->width != 0 && cell->height != 0)
				RenderBackend_UploadGlyph(font->atlas, cell->x, cell->y, font->sheet + glyph->x + font->sheet_width * glyph->y, cell->width, cell->height, font->sheet_width);
			break;
		}

		previous = cell;
		cell = cell->next;
	}

	// With no previous cell the match is already the head, and linking it again would make it
	// point to itself.
	if (previous != nullptr)
	{
		previous->next = cell->next;
		cell->next = font->cache_head;
		font->cache_head = cell;
	}

	return cell;
}

} // namespace

void DrawText(Font *font, RenderBackend_Surface *surface, int x, int y, unsigned long colour, const char *string)
{
	if (font == nullptr || surface == nullptr)
		return;

	// The lowest byte of the colour goes first: 0x112233 is passed as 0x33, 0x22, 0x11.
	RenderBackend_PrepareToDrawGlyphs(font->atlas, surface, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);

	long pen = 0;
	for (const unsigned char *p = reinterpret_cast<const unsigned char *>(string); *p != '\0'; ++p)
	{
		const FONT_GLYPH *cell = GetCachedGlyph(font, CodePointOfByte(*p));
		// A character without a glyph is skipped and leaves no gap, as the pen does not move.
		if (cell == nullptr)
			continue;

		RenderBackend_DrawGlyph(x + static_cast<long>(cell->x_offset) + pen, y + static_cast<long>(cell->y_offset), cell->x, cell->y, cell->width, cell->height);
		pen += static_cast<long>(cell->advance);
	}
}

void UnloadFont(Font *font)
{
	if (font == nullptr)
		return;

	RenderBackend_DestroyGlyphAtlas(font->atlas);
	delete[] font->glyphs;
	FreeBitmap(font->sheet);
	delete font;
}
