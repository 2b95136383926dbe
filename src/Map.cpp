/*
 * Holds the stage's tile grid with one attribute per tile number, and draws the part the camera
 * sees. InitMapData2 has to allocate the grid before LoadMapData2 can fill it; the buffer keeps
 * its size from stage to stage, and width and height tell how much of it is in use. Lookups, edits
 * and drawing pass InMap before they touch a cell. The drawing passes share ForEachVisibleCell and
 * pick their cells by attribute.
 */
#include "Map.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DataFormats.h"
#include "Draw.h"
#include "File.h"
#include "LoadError.h"
#include "NpChar.h"

MAP_STATE gMap;

namespace
{
enum
{
	TILE_SIZE = 16,
	TILES_PER_ROW = 16,
	VISIBLE_COLUMNS = 21,
	VISIBLE_ROWS = 16,
	SMOKE_PUFFS = 3
};

const RECT kBreakableMark = {256, 48, 272, 64};

// Reads exactly `size` bytes or fails.
bool ReadBytes(FILE *fp, unsigned char *out, size_t size)
{
	return fread(out, 1, size, fp) == size;
}

bool InMap(int x, int y)
{
	return gMap.tiles != nullptr && x >= 0 && y >= 0 && x < gMap.width && y < gMap.height;
}

// Checks nothing, so InMap must hold first. Rows lie one after another: at width 20, cell (3, 2)
// is index 43.
unsigned char &Cell(int x, int y)
{
	return gMap.tiles[y * gMap.width + x];
}

// Tile 35 is column 3 of row 2 on the sheet, so its corner is (48, 32).
RECT TileRect(unsigned char tile)
{
	const long long left = (tile % TILES_PER_ROW) * TILE_SIZE;
	const long long top = (tile / TILES_PER_ROW) * TILE_SIZE;
	return RECT{left, top, left + TILE_SIZE, top + TILE_SIZE};
}

// Calls draw(tile, attribute, screen_x, screen_y) for every cell of the map
// that the camera can see.
template <typename DrawCell>
void ForEachVisibleCell(int fx, int fy, DrawCell draw)
{
	// Camera positions count 512 to the pixel.
	const int ox = fx / 512;
	const int oy = fy / 512;
	// A cell's picture is centred on x * 16, hence the half tile. At ox = 20 the first column is
	// 28 / 16 = 1, drawn at 16 - 20 - 8 = -12; column 0 would end just left of the screen. The
	// extra column and row fill the far edge when the first ones are partly cut off.
	const int cx0 = (ox + TILE_SIZE / 2) / TILE_SIZE;
	const int cy0 = (oy + TILE_SIZE / 2) / TILE_SIZE;

	for (int y = cy0; y < cy0 + VISIBLE_ROWS; ++y)
	{
		for (int x = cx0; x < cx0 + VISIBLE_COLUMNS; ++x)
		{
			if (!InMap(x, y))
				continue;

			const unsigned char tile = Cell(x, y);
			draw(tile, gMap.attributes[tile], x * TILE_SIZE - ox - TILE_SIZE / 2, y * TILE_SIZE - oy - TILE_SIZE / 2);
		}
	}
}
} // namespace

bool InitMapData2()
{
	// A repeated call keeps the grid and its contents; a new grid starts zeroed.
	if (gMap.tiles == nullptr)
		gMap.tiles = new unsigned char[MAP_BUFFER_CELLS]();
	return true;
}

void EndMapData()
{
	delete[] gMap.tiles;
	// With the pointer null, InMap refuses every cell and LoadMapData2 fails until the grid is
	// allocated again.
	gMap.tiles = nullptr;
}

void ReleasePartsImage()
{
	ReleaseSurface(SURF_TILESET);
}

bool LoadMapData2(const char *name)
{
	if (gMap.tiles == nullptr)
		return false;

	const std::string path = DataFilePath(name);
	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
	{
		ReportLoadError(path, "the tile map cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}

	// Zeroed because the size is taken from it even when the read came up short.
	unsigned char header[MAP_HEADER_SIZE] = {};
	const bool header_read = ReadBytes(fp, header, sizeof(header));
	const bool marked = header_read && memcmp(header, MAP_FILE_MAGIC, 3) == 0;

	// Byte 3 is a version that any value passes.
	const short width = ReadLE16Signed(header + 4);
	const short height = ReadLE16Signed(header + 6);
	// Negative sizes have to fail here, before the conversion to size_t would turn them into huge
	// ones.
	const bool fits = width > 0 && height > 0 && static_cast<long>(width) * height <= MAP_BUFFER_CELLS;

	// The cells go to a buffer of their own first, so a failed load leaves the current map and its
	// size untouched.
	std::vector<unsigned char> tiles;
	bool complete = false;
	if (marked && fits)
	{
		tiles.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
		complete = ReadBytes(fp, tiles.data(), tiles.size());
	}
	fclose(fp);

	// Tested in the order of reading, so the first thing that went wrong is the one reported.
	if (!header_read)
		ReportLoadError(path, LoadProblem("the tile map is shorter than its %d-byte header", MAP_HEADER_SIZE), LOAD_ERROR_DAMAGED);
	else if (!marked)
		ReportLoadError(path, "not a tile map (no QVM mark)", LOAD_ERROR_DAMAGED);
	else if (!fits)
		ReportLoadError(path, LoadProblem("tile map size %d x %d is outside 1..%d cells", width, height, static_cast<int>(MAP_BUFFER_CELLS)), LOAD_ERROR_DAMAGED);
	else if (!complete)
		ReportLoadError(path, LoadProblem("the tile map is shorter than its %d x %d cells", width, height), LOAD_ERROR_DAMAGED);
	if (!complete)
		return false;

	memcpy(gMap.tiles, tiles.data(), tiles.size());
	gMap.width = width;
	gMap.height = height;
	return true;
}

bool LoadAttributeData(const char *name)
{
	const std::string path = DataFilePath(name);
	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
	{
		ReportLoadError(path, "the tile attributes cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}

	unsigned char attributes[ATTRIBUTE_FILE_SIZE];
	const bool ok = ReadBytes(fp, attributes, sizeof(attributes));
	fclose(fp);

	if (!ok)
	{
		ReportLoadError(path, LoadProblem("the tile attributes are shorter than %d bytes", static_cast<int>(ATTRIBUTE_FILE_SIZE)), LOAD_ERROR_DAMAGED);
		return false;
	}

	memcpy(gMap.attributes, attributes, sizeof(gMap.attributes));
	return true;
}

// Null arguments are skipped. The tiles are the live grid, not a copy, and the pointer is dead
// after EndMapData.
void GetMapData(unsigned char **tiles, short *width, short *height)
{
	if (tiles != nullptr)
		*tiles = gMap.tiles;
	if (width != nullptr)
		*width = gMap.width;
	if (height != nullptr)
		*height = gMap.height;
}

unsigned int GetAttributeOutOfLine(int x, int y)
{
	if (!InMap(x, y))
		return 0;
	return gMap.attributes[Cell(x, y)];
}

void DeleteMapParts(int x, int y)
{
	if (InMap(x, y))
		Cell(x, y) = 0;
}

// Steps the cell to the tile number before it; 0 wraps to 255.
void ShiftMapParts(int x, int y)
{
	if (InMap(x, y))
		--Cell(x, y);
}

bool ChangeMapParts(int x, int y, unsigned char tile)
{
	// A cell that already shows the tile counts as unchanged and makes no smoke.
	if (!InMap(x, y) || Cell(x, y) == tile)
		return false;

	Cell(x, y) = tile;
	// 0x2000 is 16 pixels of 512 units, which puts the puffs at the cell's centre.
	for (int i = 0; i < SMOKE_PUFFS; ++i)
		SetNpChar(NPC_TYPE_SMOKE, x * 0x2000, y * 0x2000, 0, 0, 0, nullptr, 0);
	return true;
}

void PutStage_Back(int fx, int fy)
{
	ForEachVisibleCell(fx, fy, [](unsigned char tile, unsigned char attribute, int x, int y) {
		// Attributes 0x20 to 0x3F are drawn by neither this pass nor the front one.
		if (attribute >= 0x20)
			return;
		const RECT rect = TileRect(tile);
		PutBitmap3(&grcGame, x, y, &rect, SURF_TILESET);
	});
}

void PutStage_Front(int fx, int fy)
{
	ForEachVisibleCell(fx, fy, [](unsigned char tile, unsigned char attribute, int x, int y) {
		if (attribute < 0x40 || attribute >= 0x80)
			return;
		const RECT rect = TileRect(tile);
		PutBitmap3(&grcGame, x, y, &rect, SURF_TILESET);
		if (attribute == 0x43)
			PutBitmap3(&grcGame, x, y, &kBreakableMark, SURF_NPC_SHARED);
	});
}

void PutMapDataVector(int fx, int fy)
{
	static unsigned char counter;
	// Advances with each call, so the speed follows the drawing rate. The byte wraps at 256, a
	// multiple of 16, so c runs 0, 2 up to 14 and starts over without a jump.
	counter += 2;
	const long long c = counter & 15;

	ForEachVisibleCell(fx, fy, [c](unsigned char, unsigned char attribute, int x, int y) {
		// The mask ignores bits 0, 1 and 5, so 0x80 to 0x83 and 0xA0 to 0xA3 pass; the low two
		// bits give the direction.
		if ((attribute & 0xDC) != 0x80)
			return;

		// The source window slides against the direction shown: for left, c = 6 takes columns 230
		// to 246, and the picture seems to move left.
		RECT rect;
		switch (attribute & 3)
		{
		case 0: // left
			rect = RECT{224 + c, 48, 240 + c, 64};
			break;
		case 1: // up
			rect = RECT{224, 48 + c, 240, 64 + c};
			break;
		case 2: // right
			rect = RECT{240 - c, 48, 256 - c, 64};
			break;
		default: // down
			rect = RECT{224, 64 - c, 240, 80 - c};
			break;
		}
		PutBitmap3(&grcGame, x, y, &rect, SURF_EFFECTS);
	});
}
