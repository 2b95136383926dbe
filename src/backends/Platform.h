// Platform back end: event loop, keyboard state, window icon and cursor, paths,
// clock, logging and message boxes. Each program links exactly one implementation.
//
// Thread: the main thread only, for every function here; the callbacks and
// the renderer's and pad's hooks that the back end calls run on the main
// thread too, from inside Backend_SystemTask. The sound device's thread never
// calls into the platform.
// Ownership: pointers passed in stay the caller's; the back end reads them
// during the call and copies what it keeps.
#pragma once

#include <cstddef>
#include <string>

// The keyboard state: one entry per key of this index, true while the key is
// down. A key is found by its layout key code, so the letter printed on a key
// counts, not its position; keys outside the index are ignored.
enum KeyIndex
{
	KEY_A = 0,
	KEY_B = 1,
	KEY_C = 2,
	KEY_D = 3,
	KEY_E = 4,
	KEY_F = 5,
	KEY_G = 6,
	KEY_H = 7,
	KEY_I = 8,
	KEY_J = 9,
	KEY_K = 10,
	KEY_L = 11,
	KEY_M = 12,
	KEY_N = 13,
	KEY_O = 14,
	KEY_P = 15,
	KEY_Q = 16,
	KEY_R = 17,
	KEY_S = 18,
	KEY_T = 19,
	KEY_U = 20,
	KEY_V = 21,
	KEY_W = 22,
	KEY_X = 23,
	KEY_Y = 24,
	KEY_Z = 25,
	KEY_0 = 26,
	KEY_1 = 27,
	KEY_2 = 28,
	KEY_3 = 29,
	KEY_4 = 30,
	KEY_5 = 31,
	KEY_6 = 32,
	KEY_7 = 33,
	KEY_8 = 34,
	KEY_9 = 35,
	KEY_F1 = 36,
	KEY_F2 = 37,
	KEY_F3 = 38,
	KEY_F4 = 39,
	KEY_F5 = 40,
	KEY_F6 = 41,
	KEY_F7 = 42,
	KEY_F8 = 43,
	KEY_F9 = 44,
	KEY_F10 = 45,
	KEY_F11 = 46,
	KEY_F12 = 47,
	KEY_UP = 48,
	KEY_DOWN = 49,
	KEY_LEFT = 50,
	KEY_RIGHT = 51,
	KEY_ESCAPE = 52,
	KEY_BACK_QUOTE = 53,
	KEY_TAB = 54,
	KEY_CAPS_LOCK = 55,
	KEY_LEFT_SHIFT = 56,
	KEY_LEFT_CTRL = 57,
	KEY_LEFT_ALT = 58,
	KEY_SPACE = 59,
	KEY_RIGHT_ALT = 60,
	KEY_RIGHT_CTRL = 61,
	KEY_RIGHT_SHIFT = 62,
	KEY_RETURN = 63,
	KEY_BACKSPACE = 64,
	KEY_MINUS = 65,
	KEY_EQUALS = 66,
	KEY_LEFT_BRACKET = 67,
	KEY_RIGHT_BRACKET = 68,
	KEY_BACKSLASH = 69,
	KEY_SEMICOLON = 70,
	KEY_APOSTROPHE = 71,
	KEY_COMMA = 72,
	KEY_PERIOD = 73,
	KEY_SLASH = 74,
	KEY_INDEX_COUNT = 75
};

// Number of entries of the keyboard state: one per key of the index.
constexpr int BACKEND_KEYBOARD_KEYS = KEY_INDEX_COUNT;

// Called first of all. Keeps both callbacks (either may be null), which then
// run from inside Backend_SystemTask: the drop callback with a dropped file's
// path (the back end's string, valid during the call), the focus callback
// with true on focus gain and false on loss. False when the platform is not
// usable, after the reason was reported (box or error line).
bool Backend_Init(void (*drag_and_drop_callback)(const char *path), void (*window_focus_callback)(bool focused));
// Called last, after the renderer's window is gone: releases everything the
// platform made (the cursor included) and forgets the callbacks.
void Backend_Deinit();
// Called by the renderer right after it made the window: window-dependent
// set-up (event callbacks on the window, where the library needs them).
void Backend_PostWindowCreation();
// The program's folder (no trailing '/') and that folder + "/data", written
// into the caller's strings; false, both untouched, when it is not known.
bool Backend_GetPaths(std::string *module_path, std::string *data_path);
// Hides the mouse pointer over the window (full screen). Needs the window.
void Backend_HideMouse();
// `pixels`: width x height pixels of 3 bytes (red, green, blue), rows from
// the top, no padding. Needs the window.
void Backend_SetWindowIcon(const unsigned char *pixels, size_t width, size_t height);
// `pixels`: width x height pixels of 4 bytes (red, green, blue, alpha), rows
// from the top, no padding; hot spot at the top-left corner. The caller may
// free its buffer right after the call. The cursor made lives until the next
// call or Backend_Deinit. Needs the window.
void Backend_SetCursor(const unsigned char *pixels, size_t width, size_t height);
// Turns on the delivery of dropped files to the drop callback. Needs the window.
void Backend_EnableDragAndDrop();
// Handles every pending event; when `active` is false it first blocks until
// at least one arrives. Updates the keyboard state and calls the callbacks,
// RenderBackend_HandleWindowResize and RenderBackend_HandleRenderTargetLoss
// from inside. False on a quit request (window closed) or a failed wait.
bool Backend_SystemTask(bool active);
// Copies the BACKEND_KEYBOARD_KEYS entries of the keyboard state into the
// caller's array of at least that many entries.
void Backend_GetKeyboardState(bool *keyboard_state);
// Logs the title and message as an info line, then shows them in a dialog
// where the platform can, returning after the user closed it (at once when it
// cannot be shown). Both strings stay the caller's. Works with or without the
// window (without one the box has no parent).
void Backend_ShowMessageBox(const char *title, const char *message);
// printf-style: "ERROR: ", the text and a newline on standard error.
#ifdef __GNUC__
__attribute__((format(printf, 1, 2)))
#endif
void Backend_PrintError(const char *format, ...);
// printf-style: "INFO: ", the text and a newline on standard output.
#ifdef __GNUC__
__attribute__((format(printf, 1, 2)))
#endif
void Backend_PrintInfo(const char *format, ...);
// Milliseconds from an arbitrary start, never going backwards.
unsigned long Backend_GetTicks();
// Sleeps about `ms` milliseconds.
void Backend_Delay(unsigned int ms);
