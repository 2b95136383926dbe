#include "MiniMap.h"

#include <cstring>

#include "Common.h"
#include "Draw.h"
#include "Escape.h"
#include "Input.h"
#include "KeyControl.h"
#include "Map.h"
#include "MapName.h"
#include "MyChar.h"
#include "Stage.h"

unsigned char gMapping[MAPPING_STAGES];

namespace
{

// The canvas (SURF_MINIMAP) holds one pixel per cell; larger maps are cut to it.
constexpr int CANVAS_WIDTH = 320;
constexpr int CANVAS_HEIGHT = 240;

// The one-pixel pictures on SURF_TEXT_BOX, by kind of cell.
enum MiniMapCell
{
	CELL_EMPTY,
	CELL_PASSABLE,
	CELL_SPECIAL,
	CELL_SOLID
};

const RECT kCellPictures[] = {
	{240, 24, 241, 25}, // attribute 0
	{241, 24, 242, 25}, // 1, 2, currents and kPassableAttributes
	{242, 24, 243, 25}, // kSpecialAttributes
	{243, 24, 244, 25}, // everything else
};

const unsigned char kPassableAttributes[] = {0x40, 0x44, 0x51, 0x52, 0x55, 0x56, 0x60, 0x71, 0x72, 0x75, 0x76};
const unsigned char kSpecialAttributes[] = {0x43, 0x50, 0x53, 0x54, 0x57, 0x63, 0x70, 0x73, 0x74, 0x77};

const RECT kPlayerDot = {0, 57, 1, 58};
const RECT kScreen = {0, 0, 320, 240};

template <size_t N>
bool Contains(const unsigned char (&list)[N], unsigned int value)
{
	for (unsigned char entry : list)
		if (entry == value)
			return true;
	return false;
}

MiniMapCell ClassifyCell(unsigned int a)
{
	if (a == 0)
		return CELL_EMPTY;
	if (a == 1 || a == 2 || (a & 0xDC) == 0x80 || Contains(kPassableAttributes, a))
		return CELL_PASSABLE;
	if (Contains(kSpecialAttributes, a))
		return CELL_SPECIAL;
	return CELL_SOLID;
}

// Leaves the loop when the escape menu asks for it; MODAL_CONTINUE goes on.
int EscapeIfHeld()
{
	if (gKey & KEYBIT_ESCAPE)
		return Call_Escape();
	return MODAL_CONTINUE;
}

// One frame of the box growing or shrinking: f in 0..8.
int BoxFrame(int f, int w, int h)
{
	GetTrg();
	const int escape = EscapeIfHeld();
	if (escape != MODAL_CONTINUE)
		return escape;

	PutBitmap4(&grcGame, 0, 0, &kScreen, SURF_SCREEN_COPY);
	PutMapName(true);
	const RECT box = {160 - (w * f) / 16, 120 - (h * f) / 16, 160 + (w * f) / 16, 120 + (h * f) / 16};
	CortBox(&box, 0x000000);
	PutFramePerSecound();
	return Flip_SystemTask() ? MODAL_CONTINUE : MODAL_QUIT;
}

} // namespace

void StartMapping()
{
	memset(gMapping, 0, sizeof(gMapping));
}

void SetMapping(int stage)
{
	if (stage < 0 || stage >= MAPPING_STAGES)
		return;
	gMapping[stage] = 1;
}

bool IsMapping()
{
	if (gStageNo < 0 || gStageNo >= MAPPING_STAGES)
		return false;
	return gMapping[gStageNo] != 0;
}

void WriteMiniMapLine(int row)
{
	if (row < 0 || row >= gMap.height || row >= CANVAS_HEIGHT)
		return;

	const int width = gMap.width < CANVAS_WIDTH ? gMap.width : CANVAS_WIDTH;
	for (int x = 0; x < width; ++x)
		Surface2Surface(x, row, &kCellPictures[ClassifyCell(GetAttribute(x, row))], SURF_MINIMAP, SURF_TEXT_BOX);
}

int MiniMapLoop()
{
	const int w = gMap.width;
	const int h = gMap.height;
	const int cx = (gMC.x / 512 + 8) / 16;
	const int cy = (gMC.y / 512 + 8) / 16;

	for (int f = 0; f <= 8; ++f)
	{
		const int result = BoxFrame(f, w, h);
		if (result != MODAL_CONTINUE)
			return result;
	}

	const int left = 160 - (8 * w) / 16;
	const int top = 120 - (8 * h) / 16;
	const RECT box = {left - 1, top - 1, left + w + 1, top + h + 1};
	// Only the part of a large map that fits the canvas is built and shown.
	const RECT canvas = {0, 0, w < CANVAS_WIDTH ? w : CANVAS_WIDTH, h < CANVAS_HEIGHT ? h : CANVAS_HEIGHT};
	CortBox2(&canvas, 0x000000, SURF_MINIMAP);

	int rows_drawn = 0;
	int n = 0;
	for (;;)
	{
		GetTrg();
		if (gKeyTrg & (gKeyOk | gKeyCancel))
			break;

		const int escape = EscapeIfHeld();
		if (escape != MODAL_CONTINUE)
			return escape;

		PutBitmap4(&grcGame, 0, 0, &kScreen, SURF_SCREEN_COPY);
		CortBox(&box, 0x000000);
		for (int i = 0; i < 2 && rows_drawn < h; ++i)
			WriteMiniMapLine(rows_drawn++);
		PutBitmap3(&grcGame, left, top, &canvas, SURF_MINIMAP);
		PutMapName(true);

		// The player's mark blinks: 8 frames on, 8 off.
		if (++n & 8)
			PutBitmap3(&grcGame, left + cx, top + cy, &kPlayerDot, SURF_TEXT_BOX);

		PutFramePerSecound();
		if (!Flip_SystemTask())
			return MODAL_QUIT;
	}

	for (int f = 8; f >= -1; --f)
	{
		const int result = BoxFrame(f, w, h);
		if (result != MODAL_CONTINUE)
			return result;
	}
	return MODAL_CONTINUE;
}
