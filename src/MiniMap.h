// The minimap screen and the record of which stage maps have been given.
#pragma once

constexpr int MAPPING_STAGES = 128;

// One byte per stage number, non-zero once that stage's map has been given;
// saved with the profile.
extern unsigned char gMapping[MAPPING_STAGES];

void StartMapping();
// The minimap screen over the copy of the screen in SURF_SCREEN_COPY:
// MODAL_QUIT, MODAL_CONTINUE (closed) or MODAL_RESTART.
int MiniMapLoop();
// Draws row `row` of the map into the minimap canvas, one pixel a cell.
// Rows outside the map and cells outside the canvas are left alone.
void WriteMiniMapLine(int row);
// The map of stage `stage` has been given (numbers outside gMapping are
// ignored); IsMapping asks for the current stage.
void SetMapping(int stage);
bool IsMapping();
