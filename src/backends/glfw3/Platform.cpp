// GLFW 3 platform back end: event loop, keyboard state, window icon and
// cursor, clock, logging and message boxes. The window itself is made by the
// OpenGL window code (Window.cpp), which calls Backend_PostWindowCreation.

#include "../Platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "../Rendering.h"
#include "MessageDialog.h"
#include "PlatformInternal.h"
#include "Window.h"

static void (*window_focus_callback)(bool focused);
static void (*drag_and_drop_callback)(const char *path);

static bool keyboard_state[BACKEND_KEYBOARD_KEYS];

static GLFWcursor *cursor;

static void ErrorCallback(int code, const char *description)
{
	Backend_PrintError("GLFW error received (%d): %s", code, description);
}

void Backend_GLFW3_KeyCallback(GLFWwindow *key_window, int key, int scancode, int action, int mods)
{
	(void)key_window;
	(void)scancode;
	(void)mods;

	// Repeats leave the state as the press set it.
	if (action != GLFW_PRESS && action != GLFW_RELEASE)
		return;

	const int index = Backend_GLFW3_KeyToIndex(key);

	if (index >= 0)
		keyboard_state[index] = action == GLFW_PRESS;
}

static void WindowFocusCallback(GLFWwindow *focus_window, int focused)
{
	(void)focus_window;

	if (window_focus_callback != NULL)
		window_focus_callback(focused != 0);
}

static void WindowSizeCallback(GLFWwindow *size_window, int width, int height)
{
	(void)size_window;

	if (width >= 0 && height >= 0)
		RenderBackend_HandleWindowResize((size_t)width, (size_t)height);
}

static void DragAndDropCallback(GLFWwindow *drop_window, int count, const char **paths)
{
	(void)drop_window;

	if (count > 0 && drag_and_drop_callback != NULL)
		drag_and_drop_callback(paths[0]);
}

bool Backend_Init(void (*drag_and_drop_callback_p)(const char *path), void (*window_focus_callback_p)(bool focused))
{
	drag_and_drop_callback = drag_and_drop_callback_p;
	window_focus_callback = window_focus_callback_p;

	glfwSetErrorCallback(ErrorCallback);

	// Hats are read as hats, not also as extra buttons, so the pad's status
	// list has buttons, then axes, then hats.
	glfwInitHint(GLFW_JOYSTICK_HAT_BUTTONS, GLFW_FALSE);

	if (!glfwInit())
	{
		Backend_PrintInfo("ShowMessageBox - '%s' - '%s'\n", "Fatal error", "Could not initialise GLFW3");
		return false;
	}

	return true;
}

void Backend_Deinit()
{
	if (cursor != NULL)
	{
		glfwDestroyCursor(cursor);
		cursor = NULL;
	}

	glfwTerminate();

	memset(keyboard_state, 0, sizeof(keyboard_state));
	drag_and_drop_callback = NULL;
	window_focus_callback = NULL;
}

void Backend_PostWindowCreation()
{
	glfwSetKeyCallback(window, Backend_GLFW3_KeyCallback);
	glfwSetWindowFocusCallback(window, WindowFocusCallback);
	glfwSetWindowSizeCallback(window, WindowSizeCallback);
}

bool Backend_GetPaths(std::string *module_path, std::string *data_path)
{
	// The game finds its folder from its own path.
	(void)module_path;
	(void)data_path;

	return false;
}

void Backend_HideMouse()
{
	glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void Backend_SetWindowIcon(const unsigned char *pixels, size_t width, size_t height)
{
	const size_t pixel_count = width * height;

	unsigned char *rgba_pixels = (unsigned char*)malloc(pixel_count * 4 > 0 ? pixel_count * 4 : 1);

	if (rgba_pixels == NULL)
		return;

	for (size_t i = 0; i < pixel_count; ++i)
	{
		rgba_pixels[i * 4 + 0] = pixels[i * 3 + 0];
		rgba_pixels[i * 4 + 1] = pixels[i * 3 + 1];
		rgba_pixels[i * 4 + 2] = pixels[i * 3 + 2];
		rgba_pixels[i * 4 + 3] = 0xFF;
	}

	GLFWimage glfw_image = {(int)width, (int)height, rgba_pixels};
	glfwSetWindowIcon(window, 1, &glfw_image);

	free(rgba_pixels);
}

void Backend_SetCursor(const unsigned char *pixels, size_t width, size_t height)
{
	// GLFW copies the image, so the caller may free it right after.
	GLFWimage glfw_image = {(int)width, (int)height, (unsigned char*)pixels};

	GLFWcursor *old_cursor = cursor;

	cursor = glfwCreateCursor(&glfw_image, 0, 0);

	if (cursor != NULL)
		glfwSetCursor(window, cursor);

	// A second call replaces the first cursor; the old one goes once the new one is set.
	if (old_cursor != NULL)
	{
		if (cursor == NULL)
			glfwSetCursor(window, NULL);

		glfwDestroyCursor(old_cursor);
	}
}

void Backend_EnableDragAndDrop()
{
	glfwSetDropCallback(window, DragAndDropCallback);
}

bool Backend_SystemTask(bool active)
{
	if (glfwWindowShouldClose(window))
		return false;

	if (active)
		glfwPollEvents();
	else
		glfwWaitEvents();

	return true;
}

void Backend_GetKeyboardState(bool *out_keyboard_state)
{
	memcpy(out_keyboard_state, keyboard_state, sizeof(keyboard_state));
}

void Backend_ShowMessageBox(const char *title, const char *message)
{
	Backend_PrintInfo("ShowMessageBox - '%s' - '%s'\n", title, message);

	// GLFW shows no dialog itself: a desktop dialog program shows the box.
	std::string why;
	if (!Backend_GLFW3_ShowDialog(title, message, &why))
		Backend_PrintError("Was also unable to display a message box containing the error: %s", why.c_str());
}

void Backend_PrintError(const char *format, ...)
{
	va_list argument_list;
	va_start(argument_list, format);
	fputs("ERROR: ", stderr);
	vfprintf(stderr, format, argument_list);
	fputc('\n', stderr);
	fflush(stderr);
	va_end(argument_list);
}

void Backend_PrintInfo(const char *format, ...)
{
	va_list argument_list;
	va_start(argument_list, format);
	fputs("INFO: ", stdout);
	vfprintf(stdout, format, argument_list);
	fputc('\n', stdout);
	// A box may block, and a program killed then must not lose its line.
	fflush(stdout);
	va_end(argument_list);
}

unsigned long Backend_GetTicks()
{
	return (unsigned long)(unsigned long long)(glfwGetTime() * 1000.0);
}

void Backend_Delay(unsigned int ms)
{
	usleep((useconds_t)ms * 1000);
}
