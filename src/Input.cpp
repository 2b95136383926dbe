#include "Input.h"

#include "Draw.h"
#include "KeyControl.h"
#include "Main.h"
#include "Melcora.h"
#include "backends/Controller.h"
#include "backends/Platform.h"
#include "backends/Rendering.h"

int gJoystickButtonTable[8];

namespace
{

// A frame starts a sheet's upload only with this much time left before it is
// due; one upload of the largest sheet takes a few milliseconds.
constexpr unsigned long kUploadSpareMs = 5;

int joystick_neutral_x;
int joystick_neutral_y;

// The bits that the pad set in gKey at its last report, so that they can be
// released when the pad stops reporting or is switched off with F5 instead of
// staying held.
long long pad_key_bits;

void (*restore_hooks[RESTORE_SLOT_COUNT])();

void ReleasePadKeys()
{
	gKey &= ~pad_key_bits;
	pad_key_bits = 0;
}

} // namespace

bool InitDirectInput()
{
	return ControllerBackend_Init();
}

void ReleaseDirectInput()
{
	ControllerBackend_Deinit();
}

bool GetJoystickStatus(DIRECTINPUTSTATUS *status)
{
	bool *buttons;
	unsigned int button_count;
	short *axes;
	unsigned int axis_count;

	if (!ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count))
		return false;

	const unsigned int reported = button_count < 32 ? button_count : 32;
	for (unsigned int i = 0; i < 32; ++i)
		status->buttons[i] = i < reported ? buttons[i] : false;

	status->left = false;
	status->right = false;
	status->up = false;
	status->down = false;

	if (axis_count >= 1)
	{
		if (axes[0] < joystick_neutral_x - 10000)
			status->left = true;
		else if (axes[0] > joystick_neutral_x + 10000)
			status->right = true;
	}

	if (axis_count >= 2)
	{
		if (axes[1] < joystick_neutral_y - 10000)
			status->up = true;
		else if (axes[1] > joystick_neutral_y + 10000)
			status->down = true;
	}

	return true;
}

void ResetJoystickStatus()
{
	bool *buttons;
	unsigned int button_count;
	short *axes;
	unsigned int axis_count;

	if (!ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count))
		return;

	joystick_neutral_x = 0;
	joystick_neutral_y = 0;
	if (axis_count >= 1)
		joystick_neutral_x = axes[0];
	if (axis_count >= 2)
		joystick_neutral_y = axes[1];
}

void JoystickProc()
{
	DIRECTINPUTSTATUS status;
	if (!GetJoystickStatus(&status))
	{
		ReleasePadKeys();
		return;
	}

	// With the pad in use, only Escape, F1 and F2 come from the keyboard.
	const long long keyboard_keys = KEYBIT_ESCAPE | KEYBIT_F1 | KEYBIT_F2;
	gKey &= keyboard_keys;

	const struct
	{
		bool held;
		long long mask;
	} directions[4] = {{status.left, gKeyLeft}, {status.right, gKeyRight}, {status.up, gKeyUp}, {status.down, gKeyDown}};

	for (const auto &direction : directions)
	{
		if (direction.held)
			gKey |= direction.mask;
		else
			gKey &= ~direction.mask;
	}

	for (int mask : gJoystickButtonTable)
		gKey &= ~static_cast<long long>(mask);

	for (int i = 0; i < 8; ++i)
		if (status.buttons[i])
			gKey |= gJoystickButtonTable[i];

	pad_key_bits = gKey & ~keyboard_keys;
}

void SetSurfaceRestoreHook(SURFACE_RESTORE_SLOT slot, void (*hook)())
{
	const int i = static_cast<int>(slot);
	if (i >= 0 && i < RESTORE_SLOT_COUNT)
		restore_hooks[i] = hook;
}

bool SystemTask()
{
	static bool previous_keyboard_state[BACKEND_KEYBOARD_KEYS];

	// While the window is inactive the back end waits for events, so the game
	// stands still inside this loop.
	do
	{
		if (!Backend_SystemTask(bActive))
		{
			StopMelcoraMusic();
			return false;
		}
	} while (!bActive);

	bool keyboard_state[BACKEND_KEYBOARD_KEYS];
	Backend_GetKeyboardState(keyboard_state);

	for (int i = 0; i < BACKEND_KEYBOARD_KEYS; ++i)
	{
		if (keyboard_state[i] == previous_keyboard_state[i])
			continue;

		if (i == KEY_F5)
		{
			if (keyboard_state[i] && gbUseJoystick)
			{
				gbUseJoystick = false;
				ReleasePadKeys();
			}
			continue;
		}

		const long long bit = KeyBitOfIndex(i);
		if (keyboard_state[i])
			gKey |= bit;
		else
			gKey &= ~bit;
	}

	for (int i = 0; i < BACKEND_KEYBOARD_KEYS; ++i)
		previous_keyboard_state[i] = keyboard_state[i];

	if (gbUseJoystick)
		JoystickProc();

	return true;
}

bool Flip_SystemTask()
{
	static unsigned long timePrev;
	unsigned long timeNow;

	for (;;)
	{
		if (!SystemTask())
			return false;

		timeNow = Backend_GetTicks();
		if (timeNow >= timePrev + 20)
			break;

		// Time to spare goes to the sheets still waiting for their upload,
		// one at a time, while enough of it is left that the frame is not
		// late for it.
		if (timeNow + kUploadSpareMs > timePrev + 20 || !UploadPendingSheet())
			Backend_Delay(1);
	}

	// After a stall the schedule restarts; otherwise late frames are caught up
	// by frames that do not wait.
	if (timeNow >= timePrev + 100)
		timePrev = timeNow;
	else
		timePrev += 20;

	RenderBackend_DrawScreen();
	if (RestoreSurfaces() != 0)
	{
		for (void (*hook)() : restore_hooks)
			if (hook != nullptr)
				hook();
	}

	return true;
}

void PutFramePerSecound()
{
	if (!bFPS)
		return;

	static bool first = true;
	static unsigned long wait;
	static long count;
	static long max_count;

	const unsigned long now = Backend_GetTicks();
	if (first)
	{
		wait = now;
		first = false;
	}

	++count;
	if (now >= wait + 1000)
	{
		wait += 1000;
		max_count = count;
		count = 0;
	}

	PutNumber4(280, 8, static_cast<int>(max_count), false);
}
