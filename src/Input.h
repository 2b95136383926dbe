// Frame pacing, the per-frame system task and the game pad.
#pragma once

struct DIRECTINPUTSTATUS
{
	bool left;
	bool right;
	bool up;
	bool down;
	bool buttons[32];
};

extern int gJoystickButtonTable[8];

bool InitDirectInput();
void ReleaseDirectInput();
bool GetJoystickStatus(DIRECTINPUTSTATUS *status);
void ResetJoystickStatus();
void JoystickProc();

bool SystemTask();
bool Flip_SystemTask();
void PutFramePerSecound();
