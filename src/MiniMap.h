// The minimap and the stage-name banner.
#pragma once

void StartMapping();
int MiniMapLoop();
