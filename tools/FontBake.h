// Renders a bitmap font file (through FreeType) into the game's font files:
// a grey glyph sheet (coverage 255 where a pixel is set, 0 elsewhere; glyph i
// at column i mod c, row i div c) and a big-endian metrics file (cell width,
// cell height, count, then code point and advance per glyph, ascending).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

struct FONT_BAKE_OPTIONS
{
	std::string source;  // a font file FreeType reads (PCF, also gzip-compressed)
	int cell_width = 0;  // must equal every glyph's advance in the source
	int cell_height = 0; // ascent + descent of the font
	int columns = 16;    // glyph cells a sheet row
	int advance = 0;     // the pen step the metrics give every glyph, in the
						 // pixels of the sheet; 0: the cell width
};

struct BAKED_FONT
{
	IMAGE sheet;                        // grey value in every channel
	std::vector<unsigned char> metrics; // the ".dat" bytes
	std::vector<uint32_t> code_points;  // the glyphs, in sheet order
	std::vector<uint32_t> missing;      // asked for but not in the font
	int clipped_pixels = 0;             // glyph pixels that fell outside the cell
};

// The code points of every byte 0x20..0xFF that Windows-1252 defines
// (control characters excluded), ascending and without repeats.
std::vector<uint32_t> Windows1252CodePoints();

// Renders the given code points (any order; sorted and de-duplicated here).
// Code points the font lacks are left out and listed in `missing`.
bool BakeFont(const FONT_BAKE_OPTIONS &options, const std::vector<uint32_t> &code_points, BAKED_FONT *font, std::string *error);
