// Helpers shared by the tests of the event scripts: the drawing layer and the
// bitmap font on the headless renderer, the script buffer filled straight
// from text, interpreter steps with keys, and the sounds that were played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"

namespace tscread
{

using Bytes = std::vector<unsigned char>;

// Colours of the sheets the message box draws from (red in bits 0-7).
enum : unsigned long
{
	TEXT_BOX_COLOUR = 0x804020,
	FACE_COLOUR = 0x208040,
	ICON_COLOUR = 0x402080
};

// The drawing layer at magnification 1 in a fresh module folder (gDataPath is
// its "data" folder, holding the fonts), the text box, face and icon sheets
// as solid surfaces, the key masks of a fresh start, the interpreter
// initialised and idle, the player with control.
class InterpreterTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	std::string folder;
};

// Puts `text` into the script buffer as a loaded script (size and NUL); the
// bytes behind the NUL hold an unknown command, so reading past the text
// shows the error box.
void UseScript(const std::string &text);

// `steps` interpreter steps with the keys `held` (gKey) and `pressed`
// (gKeyTrg, in every one of them); stops early at a result other than
// MODAL_CONTINUE and returns the last result.
int Step(int steps = 1, long long held = 0, long long pressed = 0);

// Sounds played through PlaySoundObject since the last ClearSounds.
const std::vector<int> &Sounds();
void ClearSounds();

// Writes `bytes` to gDataPath + "/" + name (folders must exist).
bool WriteDataFile(const std::string &name, const Bytes &bytes);
// The tool's scrambling of `text`.
Bytes Scrambled(const std::string &text);
Bytes ToBytes(const std::string &text);

// Pixels of the framebuffer or a surface that are bright text (all channels
// at least 200) inside the rectangle [left, right) x [top, bottom).
int BrightPixels(const RenderBackend_Surface *surface, int left, int top, int right, int bottom);
bool IsColour(const headless::Pixel &pixel, unsigned long colour);

} // namespace tscread
