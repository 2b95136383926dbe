// The minimap and the stage-name banner.
#pragma once

void StartMapping();
int MiniMapLoop();
// The map of stage `stage` has been given; IsMapping asks for the current stage.
void SetMapping(int stage);
bool IsMapping();
