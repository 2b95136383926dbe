// The game's world started on a copy of the built data, for the tests that
// transfer into the demo's own stages: the drawing layer at magnification 1,
// the script buffers, the generic sheets and sounds, the tile buffer and the
// NPC table, in a module folder of the running test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "MapTestSupport.h"

namespace stagetest
{

// Starts what a stage transfer needs; *started tells whether the drawing
// layer came up (so that it is ended again).
void StartBuiltData(bool *started);
void StopBuiltData(bool started);
// A file of the copied data folder, read on its own.
Bytes BuiltDataFile(const std::string &name);

// Clears the screen and draws the background and both tile layers of the
// stage at the camera's position, as the action frame does; gives that
// position.
void DrawStageLayers(int *fx, int *fy);

// A picture file decoded to 8-bit RGB.
struct Image
{
	int width = 0, height = 0;
	Bytes rgb;

	bool Decode(const Bytes &file);
	// False for pixels outside the picture and for pure black (transparent).
	bool Opaque(int x, int y, const unsigned char **pixel) const;
};

// a / b rounded toward minus infinity (b > 0).
int FloorDiv(int a, int b);

// A fixture over testing::Test or testing::TestWithParam<...>.
template <class Base>
class BuiltDataTest : public Base
{
protected:
	void SetUp() override { StartBuiltData(&started); }
	void TearDown() override { StopBuiltData(started); }

	bool started = false;
};

} // namespace stagetest
