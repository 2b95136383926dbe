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

// Text kept only in render-target surfaces is drawn again after a loss by a
// hook that its unit registers in its slot here. The frame calls the hooks, in
// slot order, after it presented a frame whose surfaces had to be repaired.
enum SURFACE_RESTORE_SLOT
{
	RESTORE_SLOT_CREDIT_STRIPS,
	RESTORE_SLOT_MAP_NAME,
	RESTORE_SLOT_TEXT_SCRIPT,
	RESTORE_SLOT_COUNT
};

void SetSurfaceRestoreHook(SURFACE_RESTORE_SLOT slot, void (*hook)());

bool SystemTask();
bool Flip_SystemTask();
void PutFramePerSecound();
