// Private to the GLFW 3 controller back end and its tests: the pure parts of
// pad selection and of the status list.
#pragma once

// How far an axis must move from its rest value to count as pushed:
// 10000 / 32767 of the full range.
constexpr float CONTROLLER_GLFW3_AXIS_THRESHOLD = 0.3051851f;

// A pad is used only with at least 2 axes, at least 6 buttons and a game-pad
// mapping.
bool ControllerBackend_GLFW3_IsSuitable(int axis_count, int button_count, bool has_gamepad_mapping);

// Length of the status list: the buttons, two entries per axis, four per hat.
unsigned int ControllerBackend_GLFW3_StatusLength(int button_count, int axis_count, int hat_count);

// Fills `status` (StatusLength entries) and `axis_values` (axis_count
// entries) from GLFW's readings. Axes beyond `neutral_count` rest at 0.
void ControllerBackend_GLFW3_BuildStatus(
	const unsigned char *buttons, int button_count,
	const float *axes, int axis_count,
	const unsigned char *hats, int hat_count,
	const float *axis_neutrals, int neutral_count,
	bool *status, short *axis_values);
