// GLFW 3 controller back end: one game pad at a time, the first suitable one
// present at start-up or connected later, read through GLFW's joystick calls.

#include "../Controller.h"

#include <cstdlib>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "../Platform.h"
#include "ControllerInternal.h"

namespace
{

bool joystick_connected;
int connected_joystick_id;
float *axis_neutrals;
int axis_neutral_count;

bool *button_buffer;
size_t button_buffer_size;
short *axis_buffer;
size_t axis_buffer_size;

void ForgetJoystick()
{
	joystick_connected = false;
	free(axis_neutrals);
	axis_neutrals = NULL;
	axis_neutral_count = 0;
}

void TryToSelectJoystick(int joystick_id)
{
	int total_axes;
	const float *axes = glfwGetJoystickAxes(joystick_id, &total_axes);

	int total_buttons;
	const unsigned char *buttons = glfwGetJoystickButtons(joystick_id, &total_buttons);

	if (axes == NULL || buttons == NULL)
		return;

	if (!ControllerBackend_GLFW3_IsSuitable(total_axes, total_buttons, glfwJoystickIsGamepad(joystick_id) == GLFW_TRUE))
		return;

	axis_neutrals = (float *)malloc(sizeof(float) * (size_t)total_axes);

	if (axis_neutrals == NULL)
	{
		Backend_PrintError("Couldn't allocate memory for joystick axes");
		return;
	}

	// Whatever the axes read now is their rest position.
	for (int i = 0; i < total_axes; ++i)
		axis_neutrals[i] = axes[i];

	axis_neutral_count = total_axes;

	Backend_PrintInfo("Joystick #%d selected\n", joystick_id);

	joystick_connected = true;
	connected_joystick_id = joystick_id;
}

const char *JoystickName(int joystick_id)
{
	const char *name = glfwGetJoystickName(joystick_id);

	return name != NULL ? name : "";
}

void JoystickCallback(int joystick_id, int event)
{
	switch (event)
	{
	case GLFW_CONNECTED:
		Backend_PrintInfo("Joystick #%d connected - %s", joystick_id, JoystickName(joystick_id));

		if (!joystick_connected)
			TryToSelectJoystick(joystick_id);

		break;

	case GLFW_DISCONNECTED:
		// Another pad that is still attached is not taken in its place.
		if (joystick_connected && joystick_id == connected_joystick_id)
		{
			Backend_PrintInfo("Joystick #%d disconnected", connected_joystick_id);
			ForgetJoystick();
		}

		break;
	}
}

} // namespace

bool ControllerBackend_Init()
{
	// Ids 0 to 14; a pad on the last id is only taken when it connects later.
	for (int i = GLFW_JOYSTICK_1; i < GLFW_JOYSTICK_LAST; ++i)
	{
		if (glfwJoystickPresent(i) == GLFW_TRUE)
		{
			Backend_PrintInfo("Joystick #%d connected - %s", i, JoystickName(i));

			if (!joystick_connected)
				TryToSelectJoystick(i);
		}
	}

	glfwSetJoystickCallback(JoystickCallback);

	return true;
}

void ControllerBackend_Deinit()
{
	glfwSetJoystickCallback(NULL);

	ForgetJoystick();
	connected_joystick_id = 0;

	free(button_buffer);
	button_buffer = NULL;
	button_buffer_size = 0;
	free(axis_buffer);
	axis_buffer = NULL;
	axis_buffer_size = 0;
}

bool ControllerBackend_GetJoystickStatus(bool **buttons, unsigned int *button_count, short **axes, unsigned int *axis_count)
{
	if (!joystick_connected)
		return false;

	int total_buttons;
	const unsigned char *glfw_buttons = glfwGetJoystickButtons(connected_joystick_id, &total_buttons);

	int total_axes;
	const float *glfw_axes = glfwGetJoystickAxes(connected_joystick_id, &total_axes);

	int total_hats;
	const unsigned char *glfw_hats = glfwGetJoystickHats(connected_joystick_id, &total_hats);

	// A pad that GLFW already reports as gone, before its disconnection
	// has been delivered, reads as no pad.
	if (glfw_buttons == NULL || glfw_axes == NULL)
		return false;

	if (glfw_hats == NULL)
		total_hats = 0;

	const unsigned int list_length = ControllerBackend_GLFW3_StatusLength(total_buttons, total_axes, total_hats);

	// The buffers only grow; one that was grown stays in use if the other fails.
	if (list_length > button_buffer_size)
	{
		bool *new_button_buffer = (bool *)realloc(button_buffer, list_length * sizeof(bool));

		if (new_button_buffer == NULL)
			return false;

		button_buffer = new_button_buffer;
		button_buffer_size = list_length;
	}

	if ((size_t)total_axes > axis_buffer_size)
	{
		short *new_axis_buffer = (short *)realloc(axis_buffer, (size_t)total_axes * sizeof(short));

		if (new_axis_buffer == NULL)
			return false;

		axis_buffer = new_axis_buffer;
		axis_buffer_size = (size_t)total_axes;
	}

	ControllerBackend_GLFW3_BuildStatus(
		glfw_buttons, total_buttons,
		glfw_axes, total_axes,
		glfw_hats, total_hats,
		axis_neutrals, axis_neutral_count,
		button_buffer, axis_buffer);

	*buttons = button_buffer;
	*button_count = list_length;
	*axes = axis_buffer;
	*axis_count = (unsigned int)total_axes;

	return true;
}
