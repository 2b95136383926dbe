// Helpers of the stage and tile-map tests: map and attribute files in a
// fresh data folder, the drawing layer on the headless renderer with sheets
// in the slots the tile layers draw from, and the blits they made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stagetest
{

using Bytes = std::vector<unsigned char>;

// A ".qvm" file: magic, version, width and height as given, then the cells.
Bytes MapFile(int width, int height, const Bytes &cells, unsigned char version = 0);
// Writes `bytes` as gDataPath + "/" + name.
bool WriteDataFile(const std::string &name, const Bytes &bytes);

// A module folder of its own with a "data" folder (gDataPath) and the tile
// buffer made; the buffer is freed again at the end.
class MapTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Loads a map of these cells and attributes through the loaders.
	void LoadMap(int width, int height, const Bytes &cells, const Bytes &attributes);

	std::string folder;
};

// MapTest with the drawing layer at magnification 1 and, in slots 2
// (tile set, 256 x 256), 19 (effects) and 20 (shared NPC sheet), sheets
// whose every pixel tells its slot and position: see SheetPixel.
class MapScreenTest : public MapTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	bool started = false;
};

// The colour of pixel (x, y) of the test sheet of `slot`.
void SheetPixel(int slot, int x, int y, unsigned char *r, unsigned char *g, unsigned char *b);

struct TileBlit
{
	int slot;
	long long x, y;                     // destination as passed to the renderer
	long long left, top, right, bottom; // source rectangle as passed
};
bool operator==(const TileBlit &a, const TileBlit &b);
std::ostream &operator<<(std::ostream &out, const TileBlit &blit);

// Clips a blit to the 320 x 240 game view as the drawing layer does before
// it calls the renderer; false when nothing is left.
bool ClipToScreen(TileBlit *blit);

// Blits to the screen since the draw log was last cleared, oldest first.
std::vector<TileBlit> ScreenBlits();

} // namespace stagetest
