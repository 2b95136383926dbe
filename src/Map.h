// The tile map and its attributes.
#pragma once

bool InitMapData2();
void EndMapData();
void PutStage_Back(int fx, int fy);
void PutStage_Front(int fx, int fy);
void PutMapDataVector(int fx, int fy);
