// The camera and quake.
#pragma once

// The camera: the world position of the screen's top-left corner, the point it
// follows, and the shakes in progress.
struct FRAME_STATE
{
	int x;
	int y;
	int *target_x; // into gMC, gNPC or gBoss
	int *target_y;
	int wait;   // easing divisor, at least 1
	int quake;  // frames of weak shake left
	int quake2; // frames of strong shake left
};

extern FRAME_STATE gFrame;

void MoveFrame3();
void GetFramePosition(int *fx, int *fy);
void SetFramePosition(int fx, int fy);
void SetFrameMyChar();
// Calls with wait < 1 are ignored; so are boss parts outside 0..19.
void SetFrameTargetMyChar(int wait);
void SetFrameTargetNpChar(int event, int wait);
void SetFrameTargetBoss(int part, int wait);
// Negative frame counts are ignored.
void SetQuake(int frames);
void SetQuake2(int frames);
void ResetQuake();
