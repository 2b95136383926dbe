// Controller back end: one game pad as a flat list of on/off entries (real
// buttons, then two per axis, then four per hat) plus the raw axis values.
#pragma once

bool ControllerBackend_Init();
void ControllerBackend_Deinit();
bool ControllerBackend_GetJoystickStatus(bool **buttons, unsigned int *button_count, short **axes, unsigned int *axis_count);

// Event-driven pad layers only (SDL2): called from the platform's event pump.
void ControllerBackend_JoystickConnect(int device_index);
void ControllerBackend_JoystickDisconnect(int instance_id);
