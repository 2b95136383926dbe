// The painting canvas of the data tools and the file encoders for it.
#pragma once

#include <string>
#include <vector>

// RGBA pixels, rows from the top, 4 bytes a pixel.
struct IMAGE
{
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgba;
};

struct COLOUR
{
	unsigned char r = 0, g = 0, b = 0, a = 255;
};

// Makes a canvas filled with one colour. False for sizes outside 1..4096.
bool MakeImage(int width, int height, COLOUR fill, IMAGE *image);

// Pixel access; writes outside the canvas are ignored, reads give alpha 0.
void SetPixel(IMAGE *image, int x, int y, COLOUR c);
COLOUR GetPixel(const IMAGE &image, int x, int y);

// A filled rectangle (clipped to the canvas).
void FillRect(IMAGE *image, int x, int y, int w, int h, COLOUR c);

// For pictures that show sheets: the grey checkerboard of 4-pixel squares
// that stands for the game's transparent colour at (x, y) of the picture,
// and whether a sheet's pixel is transparent (pure black, or alpha 0).
COLOUR TransparentChecker(int x, int y);
bool IsSheetTransparent(COLOUR c);

// Encoders. channels: 1 (grey, from the red byte), 3 (RGB) or 4 (RGBA).
bool EncodePng(const IMAGE &image, int channels, std::vector<unsigned char> *out);
// Uncompressed 24-bit BMP, rows bottom-up.
bool EncodeBmp24(const IMAGE &image, std::vector<unsigned char> *out);

// A sprite-sheet file: the PNG (RGB) followed by the sheet end mark.
bool EncodeSheet(const IMAGE &image, std::vector<unsigned char> *out);

// True when the bytes end with the sheet end mark.
bool HasSheetEndMark(const std::vector<unsigned char> &bytes);

// Decodes PNG or BMP bytes (anything after the picture, such as the sheet end
// mark, is ignored) into RGBA. False when they do not decode.
bool DecodeImage(const std::vector<unsigned char> &bytes, IMAGE *image);
