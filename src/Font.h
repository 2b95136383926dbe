// Bitmap fonts: a grey glyph sheet plus big-endian metrics, drawn through a
// 256-cell most-recently-used cache on a renderer glyph atlas.
#pragma once

#include <cstddef>

struct RenderBackend_Surface;
struct RenderBackend_GlyphAtlas;

struct FONT_GLYPH
{
	unsigned long long code_point;
	unsigned long long x;
	unsigned long long y;
	unsigned long long width;
	unsigned long long height;
	unsigned long long x_offset;
	unsigned long long y_offset;
	unsigned long long advance;
	FONT_GLYPH *next;
};

struct Font
{
	unsigned char *sheet;
	size_t sheet_width;
	size_t sheet_height;
	size_t glyph_width;
	size_t glyph_height;
	size_t glyph_count;
	FONT_GLYPH *glyphs;
	FONT_GLYPH cache[256];
	FONT_GLYPH *cache_head;
	RenderBackend_GlyphAtlas *atlas;
};

Font *LoadBitmapFont(const char *sheet_path, const char *metrics_path);
void DrawText(Font *font, RenderBackend_Surface *surface, int x, int y, unsigned long colour, const char *string);
void UnloadFont(Font *font);

// The Unicode code point that a Windows-1252 byte stands for (undefined bytes give U+0020).
unsigned long CodePointOfByte(unsigned char c);
