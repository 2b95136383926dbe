// PNG and BMP decoding into plain pixel arrays.
#pragma once

#include <cstddef>

// The largest picture of each kind, in pixels. A picture's header is read
// before anything is decoded, and a picture whose header states a larger
// size is refused as undecodable, so a small file can never make the decoder
// allocate more than its kind can use.
// Sprite sheets, NPC sheets, backgrounds, credit pictures and the cast sheet.
constexpr size_t BITMAP_SHEET_MAX_WIDTH = 320;
constexpr size_t BITMAP_SHEET_MAX_HEIGHT = 240;
// The stage's tile set (16 tiles of 16 pixels a row and at most 16 rows).
constexpr size_t BITMAP_TILESET_MAX_WIDTH = 256;
constexpr size_t BITMAP_TILESET_MAX_HEIGHT = 256;
// Glyph sheets of the bitmap fonts.
constexpr size_t BITMAP_GLYPH_SHEET_MAX_WIDTH = 2048;
constexpr size_t BITMAP_GLYPH_SHEET_MAX_HEIGHT = 2048;
// Any other picture (the window icon, the mouse cursor).
constexpr size_t BITMAP_MAX_SIDE = 4096;

// Reads only the header of a PNG or BMP image: its size in pixels. False when
// the data is neither or its header is damaged.
bool GetBitmapSize(const unsigned char *data, size_t data_size, size_t *width, size_t *height);

// Decodes a PNG or BMP image into `bytes_per_pixel` bytes a pixel; null when
// the data is neither, is damaged, or states a size above the limits.
unsigned char *DecodeBitmap(const unsigned char *data, size_t data_size, size_t *width, size_t *height, unsigned int bytes_per_pixel,
	size_t max_width = BITMAP_MAX_SIDE, size_t max_height = BITMAP_MAX_SIDE);
unsigned char *DecodeBitmapFromFile(const char *path, size_t *width, size_t *height, unsigned int bytes_per_pixel,
	size_t max_width = BITMAP_MAX_SIDE, size_t max_height = BITMAP_MAX_SIDE);
void FreeBitmap(unsigned char *buffer);
