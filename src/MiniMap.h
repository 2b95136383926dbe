// The minimap and the stage-name banner.
#pragma once

enum { MAPPING_STAGES = 128 };

// One byte per stage number, non-zero once that stage's map has been given;
// saved with the profile.
extern unsigned char gMapping[MAPPING_STAGES];

void StartMapping();
int MiniMapLoop();
// The map of stage `stage` has been given; IsMapping asks for the current stage.
void SetMapping(int stage);
bool IsMapping();
