// Helpers shared by the tests of the screen effects: the drawing layer on the
// headless renderer, the blits and fills it recorded, and small BMP sheets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common.h"

namespace worldfx
{

using Bytes = std::vector<unsigned char>;

// The drawing layer at magnification 1 in a fresh module folder (gDataPath is
// its "data" folder), with blank surfaces in the slots the effects draw from:
// background 320 x 240, value view 40 x 240, text box, effects and fade.
class ScreenTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	std::string folder;
};

struct Blit
{
	long long x; // destination, after clipping to the game view
	long long y;
	RECT rect; // source rectangle, after clipping
	bool colour_key;
};

// Blits from slot `from` to the screen, or into slot `to`, oldest first.
std::vector<Blit> BlitsFrom(int from);
std::vector<Blit> BlitsInto(int to, int from);

struct Fill
{
	RECT rect;
	unsigned long colour; // red in bits 0-7, green 8-15, blue 16-23
};
// Fills of the screen, oldest first (empty rectangles draw nothing).
std::vector<Fill> ScreenFills();

// An uncompressed 24-bit BMP of one colour, followed by the sprite sheets'
// end mark.
Bytes BmpSheet(int width, int height);
bool WriteBytes(const std::string &path, const Bytes &bytes);

bool SameRect(const RECT &a, const RECT &b);

} // namespace worldfx

std::ostream &operator<<(std::ostream &out, const RECT &r);
