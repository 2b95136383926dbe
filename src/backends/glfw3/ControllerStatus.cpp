// The pure parts of the GLFW 3 controller back end: which pads are used, and
// how GLFW's buttons, axes and hats become the flat status list.

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "ControllerInternal.h"

bool ControllerBackend_GLFW3_IsSuitable(int axis_count, int button_count, bool has_gamepad_mapping)
{
	return axis_count >= 2 && button_count >= 6 && has_gamepad_mapping;
}

unsigned int ControllerBackend_GLFW3_StatusLength(int button_count, int axis_count, int hat_count)
{
	return (unsigned int)button_count + (unsigned int)axis_count * 2 + (unsigned int)hat_count * 4;
}

void ControllerBackend_GLFW3_BuildStatus(
	const unsigned char *buttons, int button_count,
	const float *axes, int axis_count,
	const unsigned char *hats, int hat_count,
	const float *neutrals, int neutral_count,
	bool *status, short *axis_values)
{
	unsigned int entry = 0;

	// The real buttons
	for (int i = 0; i < button_count; ++i)
		status[entry++] = buttons[i] == GLFW_PRESS;

	// Two entries per axis: pushed below and above its rest value
	for (int i = 0; i < axis_count; ++i)
	{
		const float neutral = i < neutral_count ? neutrals[i] : 0.0f;

		status[entry++] = axes[i] < neutral - CONTROLLER_GLFW3_AXIS_THRESHOLD;
		status[entry++] = axes[i] > neutral + CONTROLLER_GLFW3_AXIS_THRESHOLD;
	}

	// Four entries per hat: up, right, down, left
	for (int i = 0; i < hat_count; ++i)
	{
		status[entry++] = (hats[i] & GLFW_HAT_UP) != 0;
		status[entry++] = (hats[i] & GLFW_HAT_RIGHT) != 0;
		status[entry++] = (hats[i] & GLFW_HAT_DOWN) != 0;
		status[entry++] = (hats[i] & GLFW_HAT_LEFT) != 0;
	}

	for (int i = 0; i < axis_count; ++i)
		axis_values[i] = (short)(axes[i] * 32767.0f);
}
