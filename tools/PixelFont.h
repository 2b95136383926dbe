// The small pixel lettering the painter uses for words on pictures: capital
// letters, digits and a little punctuation, 7 pixels high, mostly 5 wide.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct PIXEL_GLYPH
{
	int width;           // columns used (1..5)
	const char *rows[7]; // '#' set, '.' clear; each row holds `width` characters
};

constexpr int PIXEL_GLYPH_HEIGHT = 7;

// The glyph of a character (small letters draw as capitals); null when the
// lettering has none.
const PIXEL_GLYPH *FindPixelGlyph(char c);

// Width in pixels of a text in the lettering at a scale, with `spacing`
// pixels between letters; characters without a glyph are skipped.
int MeasurePixelText(const std::string &text, int scale, int spacing);

// The pixels a text sets when its top-left corner is at (x, y), in order.
std::vector<std::pair<int, int>> PixelTextPixels(const std::string &text, int x, int y, int scale, int spacing);
