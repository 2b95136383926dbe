// Helpers shared by the tests of the screens: the drawing layer on the
// headless renderer with the real sheets of the generated data directory,
// the key masks of a fresh start, and the sounds that were played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"

namespace screenstest
{

// Key indices of the default key masks (arrows move, Z is OK, X cancels).
enum
{
	KEY_OK = 25,     // Z
	KEY_CANCEL = 23, // X
};

// The drawing layer at magnification 1 on the generated data directory, the
// text box and stage picture sheets loaded, the blank surfaces of the screens
// made, the interpreter ready and a quit scheduled far ahead so that a loop
// that never ends still returns.
class ScreenTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	std::string folder;
};

// Sounds played through PlaySoundObject since the last ClearSounds.
const std::vector<int> &Sounds();
void ClearSounds();

// What a surface (or the framebuffer, for null) shows at (x, y).
headless::Pixel PixelAt(int surf_no, int x, int y);
headless::Pixel ScreenPixel(int x, int y);
bool IsBlack(const headless::Pixel &pixel);

// Writes the framebuffer to <build>/screens-<name>.png and prints the path.
void SaveScreenshot(const std::string &name);

} // namespace screenstest
