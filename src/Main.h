// Program entry: start-up, shut-down and the platform callbacks.
#pragma once

#include <string>

#include "File.h" // gModulePath, gDataPath

extern bool bFPS;          // the "fps" marker exists: draw the frame counter
extern bool bActive;       // the window has the input focus as far as the game knows
extern bool gbUseJoystick; // the game pad feeds the key bits

void DragAndDropCallback(const char *path);
void WindowFocusCallback(bool focused);
void ActiveWindow();
void InactiveWindow();

// Module directory from a program path, for platforms that report none:
// everything before the last '/' or '\' (positions 1 and later), else ".".
std::string ModulePathFromProgramPath(const char *program_path);
