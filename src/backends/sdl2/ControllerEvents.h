// The SDL2 pad layer's connection handlers. SDL announces pads through
// events, so the SDL2 platform back end calls these from its event pump
// (main thread, inside Backend_SystemTask); no other back end has them.
#pragma once

// A joystick-added event for SDL device index `device_index`: logs the pad
// and opens it when no pad is open and it has at least 2 axes and 6 buttons.
void ControllerBackend_JoystickConnect(int device_index);
// A joystick-removed event for SDL instance id `instance_id`: closes the open
// pad when it is that one; any other id changes nothing.
void ControllerBackend_JoystickDisconnect(int instance_id);
