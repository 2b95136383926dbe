// GLFW 3 platform back end: event loop, quit signals, keyboard state, window
// icon and cursor, the program's folder, clock, logging and message boxes.
// The window itself is made by the OpenGL window code (Window.cpp), which
// calls Backend_PostWindowCreation.

#include "../Platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "../Rendering.h"
#include "MessageDialog.h"
#include "PlatformInternal.h"
#include "Window.h"

namespace
{

void (*window_focus_callback)(bool focused);
void (*drag_and_drop_callback)(const char *path);

bool keyboard_state[BACKEND_KEYBOARD_KEYS];

GLFWcursor *cursor;

// SIGTERM and SIGINT ask the game to quit, as closing the window does. The
// handler only sets the flag and writes a byte into the wake pipe; the wake
// thread, blocked on the pipe's other end, then posts an empty GLFW event,
// so an event loop that waits while the window is inactive returns as well.
// A signal that was ignored when the program started stays ignored.
volatile sig_atomic_t quit_requested;
std::atomic<int> wake_pipe_write_end(-1);
int wake_pipe_read_end = -1;
// A plain thread handle: a program that ends without Backend_Deinit must not
// be stopped by a joinable std::thread's destructor.
pthread_t wake_thread;
bool wake_thread_running;

struct QuitSignal
{
	int number;
	bool installed;
	struct sigaction previous;
};

QuitSignal quit_signals[] = {{SIGTERM, false, {}}, {SIGINT, false, {}}};

constexpr char kWakeByte = 'w';
constexpr char kFinishByte = 'f';

void QuitSignalHandler(int signal_number)
{
	(void)signal_number;

	const int saved_errno = errno;
	quit_requested = 1;

	const int fd = wake_pipe_write_end.load();
	if (fd >= 0)
	{
		const ssize_t written = write(fd, &kWakeByte, 1);
		(void)written; // a full pipe already holds a wake-up
	}

	errno = saved_errno;
}

void *WakeThread(void *argument)
{
	(void)argument;

	for (;;)
	{
		char byte;
		const ssize_t got = read(wake_pipe_read_end, &byte, 1);

		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0 || byte == kFinishByte)
			return NULL;

		glfwPostEmptyEvent();
	}
}

void InstallQuitSignals()
{
	quit_requested = 0;

	int fds[2];
	if (pipe(fds) == 0)
	{
		wake_pipe_read_end = fds[0];
		wake_pipe_write_end.store(fds[1]);
		wake_thread_running = pthread_create(&wake_thread, NULL, WakeThread, NULL) == 0;

		if (!wake_thread_running)
			Backend_PrintError("Couldn't start the quit-signal thread");
	}
	else
	{
		Backend_PrintError("Couldn't create the quit-signal pipe: %s", strerror(errno));
	}

	for (QuitSignal &quit_signal : quit_signals)
	{
		struct sigaction current;
		if (sigaction(quit_signal.number, NULL, &current) != 0 || current.sa_handler != SIG_DFL)
			continue;

		struct sigaction action;
		memset(&action, 0, sizeof(action));
		action.sa_handler = QuitSignalHandler;
		sigemptyset(&action.sa_mask);
		action.sa_flags = SA_RESTART;
		quit_signal.installed = sigaction(quit_signal.number, &action, &quit_signal.previous) == 0;
	}
}

void RemoveQuitSignals()
{
	for (QuitSignal &quit_signal : quit_signals)
	{
		if (quit_signal.installed)
			sigaction(quit_signal.number, &quit_signal.previous, NULL);
		quit_signal.installed = false;
	}

	const int fd = wake_pipe_write_end.exchange(-1);
	if (fd >= 0)
	{
		ssize_t written;
		do
			written = write(fd, &kFinishByte, 1);
		while (written < 0 && errno == EINTR);

		if (wake_thread_running)
			pthread_join(wake_thread, NULL);
		wake_thread_running = false;

		close(fd);
		close(wake_pipe_read_end);
		wake_pipe_read_end = -1;
	}
}

void ErrorCallback(int code, const char *description)
{
	Backend_PrintError("GLFW error received (%d): %s", code, description);
}

} // namespace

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

namespace
{

void WindowFocusCallback(GLFWwindow *focus_window, int focused)
{
	(void)focus_window;

	if (window_focus_callback != NULL)
		window_focus_callback(focused != 0);
}

void WindowSizeCallback(GLFWwindow *size_window, int width, int height)
{
	(void)size_window;

	if (width >= 0 && height >= 0)
		RenderBackend_HandleWindowResize((size_t)width, (size_t)height);
}

void DragAndDropCallback(GLFWwindow *drop_window, int count, const char **paths)
{
	(void)drop_window;

	if (count > 0 && drag_and_drop_callback != NULL)
		drag_and_drop_callback(paths[0]);
}

} // namespace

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

	InstallQuitSignals();

	return true;
}

void Backend_Deinit()
{
	if (cursor != NULL)
	{
		glfwDestroyCursor(cursor);
		cursor = NULL;
	}

	// The wake thread posts GLFW events, so it ends before GLFW does.
	RemoveQuitSignals();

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

bool Backend_GLFW3_PathsFromProgramPath(const char *program_path, std::string *module_path, std::string *data_path)
{
	if (program_path == NULL || program_path[0] != '/')
		return false;

	std::string path = program_path;
	path.erase(path.rfind('/'));

	*module_path = path;
	*data_path = path + "/data";

	return true;
}

bool Backend_GetPaths(std::string *module_path, std::string *data_path)
{
	// The program's own file, whatever folder or link it was started from
	// (argv[0] names only the link, or no folder at all when found on PATH).
	std::vector<char> buffer(256);

	for (;;)
	{
		const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());

		if (length < 0)
			return false;

		if ((size_t)length < buffer.size())
		{
			const std::string program_path(buffer.data(), (size_t)length);
			return Backend_GLFW3_PathsFromProgramPath(program_path.c_str(), module_path, data_path);
		}

		buffer.resize(buffer.size() * 2);
	}
}

void Backend_HideMouse()
{
	glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void Backend_SetWindowIcon(const unsigned char *pixels, size_t width, size_t height)
{
	const size_t pixel_count = width * height;

	unsigned char *rgba_pixels = (unsigned char *)malloc(pixel_count * 4 > 0 ? pixel_count * 4 : 1);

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
	GLFWimage glfw_image = {(int)width, (int)height, (unsigned char *)pixels};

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
	if (quit_requested || glfwWindowShouldClose(window))
		return false;

	if (active)
		glfwPollEvents();
	else
		glfwWaitEvents();

	// The event that ended the wait may have been a quit signal's wake-up.
	return !quit_requested;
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

unsigned long Backend_GetTicks()
{
	return (unsigned long)(unsigned long long)(glfwGetTime() * 1000.0);
}

void Backend_Delay(unsigned int ms)
{
	usleep((useconds_t)ms * 1000);
}
