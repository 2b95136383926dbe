// Platform back end: event loop, keyboard state, window icon and cursor, paths,
// clock, logging and message boxes. Each program links exactly one implementation.
#pragma once

#include <cstddef>
#include <string>

bool Backend_Init(void (*drag_and_drop_callback)(const char *path), void (*window_focus_callback)(bool focused));
void Backend_Deinit();
void Backend_PostWindowCreation();
bool Backend_GetPaths(std::string *module_path, std::string *data_path);
void Backend_HideMouse();
void Backend_SetWindowIcon(const unsigned char *pixels, size_t width, size_t height);
void Backend_SetCursor(const unsigned char *pixels, size_t width, size_t height);
void Backend_EnableDragAndDrop();
bool Backend_SystemTask(bool active);
void Backend_GetKeyboardState(bool *keyboard_state);
void Backend_ShowMessageBox(const char *title, const char *message);
#ifdef __GNUC__
__attribute__((format(printf, 1, 2)))
#endif
void Backend_PrintError(const char *format, ...);
#ifdef __GNUC__
__attribute__((format(printf, 1, 2)))
#endif
void Backend_PrintInfo(const char *format, ...);
unsigned long Backend_GetTicks();
void Backend_Delay(unsigned int ms);

// Number of entries of the keyboard state: the 75-key index of the input layer.
enum { BACKEND_KEYBOARD_KEYS = 75 };
