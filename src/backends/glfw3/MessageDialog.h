// The dialog behind game-glfw3's message boxes.
#pragma once

#include <string>

// Shows title and message in a desktop dialog and returns once the user has
// closed it. False, with the reason in `why`, when no dialog could be shown.
bool Backend_GLFW3_ShowDialog(const char *title, const char *message, std::string *why);
