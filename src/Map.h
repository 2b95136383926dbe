// The tile map of the stage, its tile-set attributes, the cell edits and the
// three tile layers.
#pragma once

// Tile numbers, one byte a cell, row after row (cell (x, y) at y * width + x),
// and the attribute of each tile number.
struct MAP_STATE
{
	unsigned char *tiles;
	unsigned char attributes[256];
	short width;
	short height;
};

extern MAP_STATE gMap;

// The tile buffer, made once and reused by every stage.
bool InitMapData2();
void EndMapData();
void ReleasePartsImage();

// Paths relative to the data directory. A file that is missing, has the wrong
// magic, a size of 0 or less, more cells than the buffer holds, or fewer
// bytes than its size needs is refused and leaves gMap as it was.
bool LoadMapData2(const char *name);
// Refused unless the file holds all 256 attributes.
bool LoadAttributeData(const char *name);

// Each output may be null.
void GetMapData(unsigned char **tiles, short *width, short *height);
// 0 outside the map (and while there is no tile buffer). Inline: the
// collision passes ask for thousands of cells a frame.
inline unsigned int GetAttribute(int x, int y)
{
	if (gMap.tiles == nullptr || x < 0 || y < 0 || x >= gMap.width || y >= gMap.height)
		return 0;
	return gMap.attributes[gMap.tiles[y * gMap.width + x]];
}
// The same lookup out of line, by the map's own cell helpers; the tests hold
// the inline one to it.
unsigned int GetAttributeOutOfLine(int x, int y);

// The cell edits do nothing outside the map (ChangeMapParts then answers false).
void DeleteMapParts(int x, int y);
// One tile number down, wrapping from 0 to 255.
void ShiftMapParts(int x, int y);
// False when the cell already holds `tile`; otherwise stores it, puffs three
// smoke NPCs at the cell and answers true.
bool ChangeMapParts(int x, int y, unsigned char tile);

// Camera positions in 1/512 pixels.
void PutStage_Back(int fx, int fy);
void PutStage_Front(int fx, int fy);
void PutMapDataVector(int fx, int fy);
