#include "MapName.h"

#include <cstring>

#include "Common.h"
#include "DataFormats.h"
#include "Draw.h"
#include "Input.h"

MAPNAME_STATE gMapName;

namespace
{

// The part of the canvas that holds the text.
const RECT kNameRect = {0, 0, 160, 12};

// Writes gMapName.name onto the canvas: a dark shadow one pixel down, then
// the text itself, centred on the 160-pixel canvas.
void DrawNameCanvas()
{
	const int len = static_cast<int>(strlen(gMapName.name));
	const int x = (160 - 6 * len) / 2 + 6;
	CortBox2(&kNameRect, 0x000000, SURF_STAGE_NAME);
	PutText2(x, 1, gMapName.name, 0x220011, SURF_STAGE_NAME);
	PutText2(x, 0, gMapName.name, 0xFEFFFF, SURF_STAGE_NAME);
}

} // namespace

void ReadyMapName(const char *name)
{
	gMapName.shown = 0;
	gMapName.count = 0;

	// The one-letter name "u" stands for a title that is only unscrambled here.
	char title[STAGE_TITLE_LENGTH + 1];
	if (strcmp(name, "u") == 0)
	{
		for (int i = 0; i < STAGE_TITLE_LENGTH; ++i)
			title[i] = static_cast<char>(kScrambledStageTitle[i] ^ STAGE_TITLE_KEY);
		title[STAGE_TITLE_LENGTH] = '\0';
		name = title;
	}
	strncpy(gMapName.name, name, MAP_NAME_SIZE - 1);
	gMapName.name[MAP_NAME_SIZE - 1] = '\0';
	DrawNameCanvas();
	// From the first name on, a lost canvas is drawn again.
	SetSurfaceRestoreHook(RESTORE_SLOT_MAP_NAME, RestoreMapName);
}

void RestoreMapName()
{
	DrawNameCanvas();
}

void StartMapName()
{
	gMapName.shown = 1;
	gMapName.count = 0;
}

void PutMapName(bool on_minimap)
{
	if (on_minimap)
	{
		const RECT strip = {0, 7, 320, 24};
		CortBox(&strip, 0x000000);
		PutBitmap3(&grcGame, 74, 10, &kNameRect, SURF_STAGE_NAME);
		return;
	}

	if (!gMapName.shown)
		return;

	PutBitmap3(&grcGame, 74, 80, &kNameRect, SURF_STAGE_NAME);
	if (++gMapName.count > MAP_NAME_SHOWN_FRAMES)
		gMapName.shown = 0;
}
