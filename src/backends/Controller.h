// Controller back end: one game pad as a flat list of on/off entries (real
// buttons, then two per axis, then four per hat) plus the raw axis values.
// Thread: the main thread only.
#pragma once

// Readies the pad layer; false, after an error line, when it cannot be used
// (the game then never asks for a status).
bool ControllerBackend_Init();
// Closes the open pad, if any, and the pad layer.
void ControllerBackend_Deinit();
// False when no usable pad is open. Otherwise the entry list (true while a
// button is pressed, an axis is pushed past its dead zone on that side, a
// hat points that way) and the signed 16-bit axis values, with their
// lengths. Both arrays belong to the back end and stay valid until the next
// call or ControllerBackend_Deinit.
bool ControllerBackend_GetJoystickStatus(bool **buttons, unsigned int *button_count, short **axes, unsigned int *axis_count);
