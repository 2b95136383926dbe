// SDL2 controller back end: one game pad, followed through the
// platform's joystick-added and joystick-removed events.

#include "../Controller.h"

#include <cstdlib>

#include <SDL.h>

#include "../Platform.h"
#include "ControllerEvents.h"

namespace
{

// Distance from an axis's rest value that counts as a press. With a rest value of 500, the axis's
// first entry turns on below -9500 and its second above 10500.
constexpr int DEADZONE = 10000;

SDL_Joystick *joystick;

// Rest values read when the pad was selected, owned here and freed by CloseJoystick. The count
// stays 0 without a selected pad, so an axis index is checked against it before use.
Sint16 *axis_neutrals;
int axis_neutral_count;

// Result buffers lent to callers of ControllerBackend_GetJoystickStatus. They outlive a pad's
// removal and are freed only in ControllerBackend_Deinit.
bool *button_buffer;
short *axis_buffer;

// Safe to repeat: the pointers are cleared and free accepts NULL. The failure paths of
// ControllerBackend_JoystickConnect rely on this, as they may run before the rest values are
// allocated.
void CloseJoystick()
{
	if (joystick != NULL)
	{
		SDL_JoystickClose(joystick);
		joystick = NULL;
	}

	free(axis_neutrals);
	axis_neutrals = NULL;
	axis_neutral_count = 0;
}

} // namespace

// Opens no pad itself. SDL also queues a joystick-added event for pads that are already plugged
// in, so those reach ControllerBackend_JoystickConnect the same way as later ones.
bool ControllerBackend_Init()
{
	if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
	{
		Backend_PrintError("Couldn't initialise joystick SDL subsystem: %s", SDL_GetError());
		return false;
	}

	return true;
}

// The pad is closed while the joystick subsystem is still running, because its handle belongs to
// that subsystem.
void ControllerBackend_Deinit()
{
	CloseJoystick();

	free(button_buffer);
	button_buffer = NULL;
	free(axis_buffer);
	axis_buffer = NULL;

	SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Rebuilds both lists from the pad's current state. The returned pointers stay owned here and hold
// until the next call, which may move the buffers, or until ControllerBackend_Deinit. On false the
// outputs are not written.
bool ControllerBackend_GetJoystickStatus(bool **buttons, unsigned int *button_count, short **axes, unsigned int *axis_count)
{
	if (joystick == NULL)
		return false;

	// A pad that SDL already reports as gone is not usable, even before its
	// removal event has been handled.
	if (!SDL_JoystickGetAttached(joystick))
		return false;

	int total_buttons = SDL_JoystickNumButtons(joystick);
	if (total_buttons < 0)
	{
		Backend_PrintError("Failed to get number of buttons on joystick: %s", SDL_GetError());
		total_buttons = 0;
	}

	int total_axes = SDL_JoystickNumAxes(joystick);
	if (total_axes < 0)
	{
		Backend_PrintError("Failed to get number of general axis controls on joystick: %s", SDL_GetError());
		total_axes = 0;
	}

	int total_hats = SDL_JoystickNumHats(joystick);
	if (total_hats < 0)
	{
		Backend_PrintError("Failed to get number of POV hats on joystick: %s", SDL_GetError());
		total_hats = 0;
	}

	// Buttons come first, then two entries per axis, then four per hat. A pad with 10 buttons, 4
	// axes and 1 hat gives 10 + 8 + 4 = 22 entries; the fill loops below must write exactly this
	// many.
	const unsigned int list_length = (unsigned int)total_buttons + (unsigned int)total_axes * 2 + (unsigned int)total_hats * 4;

	// At least one element each, so that an empty list is not a failed resize.
	bool *new_button_buffer = (bool *)realloc(button_buffer, (list_length != 0 ? list_length : 1) * sizeof(bool));

	// A failed realloc leaves the old block valid, so button_buffer is overwritten only after
	// success.
	if (new_button_buffer == NULL)
		return false;

	button_buffer = new_button_buffer;

	short *new_axis_buffer = (short *)realloc(axis_buffer, (total_axes != 0 ? total_axes : 1) * sizeof(short));

	if (new_axis_buffer == NULL)
		return false;

	axis_buffer = new_axis_buffer;

	unsigned int current_button = 0;

	// The real buttons
	for (int i = 0; i < total_buttons; ++i)
		button_buffer[current_button++] = SDL_JoystickGetButton(joystick, i) != 0;

	// Two entries per axis: below and above the rest value
	for (int i = 0; i < total_axes; ++i)
	{
		// Held as int so that adding or subtracting the dead zone cannot overflow the 16-bit axis
		// range.
		const int axis = SDL_JoystickGetAxis(joystick, i);
		const int neutral = i < axis_neutral_count ? axis_neutrals[i] : 0;

		button_buffer[current_button++] = axis < neutral - DEADZONE;
		button_buffer[current_button++] = axis > neutral + DEADZONE;
	}

	// Four entries per hat: up, right, down, left
	for (int i = 0; i < total_hats; ++i)
	{
		// The hat value is a bit mask, so a diagonal such as up and right turns on two entries at
		// once.
		const Uint8 hat = SDL_JoystickGetHat(joystick, i);

		button_buffer[current_button++] = (hat & SDL_HAT_UP) != 0;
		button_buffer[current_button++] = (hat & SDL_HAT_RIGHT) != 0;
		button_buffer[current_button++] = (hat & SDL_HAT_DOWN) != 0;
		button_buffer[current_button++] = (hat & SDL_HAT_LEFT) != 0;
	}

	// The axis list holds the raw readings; rest value and dead zone affect only the button
	// entries.
	for (int i = 0; i < total_axes; ++i)
		axis_buffer[i] = SDL_JoystickGetAxis(joystick, i);

	*buttons = button_buffer;
	*button_count = list_length;
	*axes = axis_buffer;
	*axis_count = (unsigned int)total_axes;

	return true;
}

// The pad has to be opened before its axes and buttons can be counted, so an unsuitable one is
// opened briefly and closed again.
void ControllerBackend_JoystickConnect(int device_index)
{
	const char *joystick_name = SDL_JoystickNameForIndex(device_index);

	if (joystick_name != NULL)
	{
		Backend_PrintInfo("Joystick #%d connected - %s", device_index, joystick_name);
	}
	else
	{
		Backend_PrintError("Couldn't get joystick name: %s", SDL_GetError());
		Backend_PrintInfo("Joystick #%d connected - Name unknown", device_index);
	}

	// The first suitable pad keeps being used.
	if (joystick != NULL)
		return;

	joystick = SDL_JoystickOpen(device_index);

	if (joystick == NULL)
	{
		Backend_PrintError("Couldn't open joystick for use: %s", SDL_GetError());
		return;
	}

	const int total_axes = SDL_JoystickNumAxes(joystick);

	if (total_axes < 0)
	{
		Backend_PrintError("Couldn't get number of general axis control on connected joystick: %s", SDL_GetError());

		if (SDL_JoystickNumButtons(joystick) < 0)
			Backend_PrintError("Couldn't get number of buttons on connected joystick: %s", SDL_GetError());

		CloseJoystick();
		return;
	}

	const int total_buttons = SDL_JoystickNumButtons(joystick);

	if (total_buttons < 0)
	{
		Backend_PrintError("Couldn't get number of buttons on connected joystick: %s", SDL_GetError());
		CloseJoystick();
		return;
	}

	if (total_axes >= 2 && total_buttons >= 6)
	{
		Backend_PrintInfo("Joystick #%d selected", device_index);

		// Whatever the axes read now is their rest value.
		axis_neutrals = (Sint16 *)malloc(sizeof(Sint16) * (size_t)total_axes);

		if (axis_neutrals == NULL)
		{
			Backend_PrintError("Couldn't allocate memory for neutral axes");
			CloseJoystick();
			return;
		}

		// Set only once the array exists, so the count never promises more rest values than are
		// stored.
		axis_neutral_count = total_axes;

		for (int i = 0; i < total_axes; ++i)
			axis_neutrals[i] = SDL_JoystickGetAxis(joystick, i);
	}
	else
	{
		// Too few axes or buttons: closed again without a message.
		CloseJoystick();
	}
}

// The id here is SDL's instance id, which is not the device index given on connection, so it is
// compared with the id of the open pad.
void ControllerBackend_JoystickDisconnect(int instance_id)
{
	if (joystick == NULL)
		return;

	const SDL_JoystickID joystick_instance_id = SDL_JoystickInstanceID(joystick);

	if (joystick_instance_id < 0)
	{
		Backend_PrintError("Couldn't get instance ID for current joystick: %s", SDL_GetError());
		return;
	}

	if (joystick_instance_id != instance_id)
		return;

	Backend_PrintInfo("Joystick #%d disconnected", instance_id);

	CloseJoystick();
}
