// The camera and quake.
#pragma once

void SetFrameTargetMyChar(int wait);
void MoveFrame3();
void GetFramePosition(int *fx, int *fy);
void SetFrameMyChar();
void ResetQuake();
