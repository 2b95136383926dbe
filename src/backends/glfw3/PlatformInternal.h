// Private to the GLFW 3 platform back end and its tests.
#pragma once

#include <string>

// The folder rule of Backend_GetPaths: the module path is the program's
// absolute path cut before its last '/', the data path the module path +
// "/data". False (outputs untouched) for a null or relative path.
bool Backend_GLFW3_PathsFromProgramPath(const char *program_path, std::string *module_path, std::string *data_path);

// GLFW key code to the game's 75-key index; -1 for keys the game ignores
// (keypad keys, GLFW_KEY_UNKNOWN and every key not in the table).
int Backend_GLFW3_KeyToIndex(int key);

struct GLFWwindow;

// The key callback installed on the window: a press sets the key's entry, a
// release clears it, repeats and unmapped keys change nothing.
void Backend_GLFW3_KeyCallback(GLFWwindow *window, int key, int scancode, int action, int mods);
