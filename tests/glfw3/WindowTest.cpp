// The GLFW 3 platform back end and the OpenGL window in a real X server
// (each test runs in its own Xvfb with a 1920 x 1080 screen).

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "backends/Platform.h"
#include "backends/glfw3/PlatformInternal.h"
#include "backends/glfw3/Window.h"

namespace
{

std::vector<bool> focus_calls;
std::vector<std::string> dropped_paths;

void OnFocus(bool focused)
{
	focus_calls.push_back(focused);
}

void OnDrop(const char *path)
{
	dropped_paths.push_back(path);
}

// GLFW hands back the callback it replaces: the one the back end installed
// is read and put back.
GLFWwindowfocusfun InstalledFocusCallback()
{
	const GLFWwindowfocusfun installed = glfwSetWindowFocusCallback(window, nullptr);
	glfwSetWindowFocusCallback(window, installed);
	return installed;
}

GLFWdropfun InstalledDropCallback()
{
	const GLFWdropfun installed = glfwSetDropCallback(window, nullptr);
	glfwSetDropCallback(window, installed);
	return installed;
}

class Glfw3WindowTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Backend_Init(nullptr, nullptr));
	}

	void TearDown() override
	{
		if (window != nullptr)
			WindowBackend_OpenGL_DestroyWindow();
		Backend_Deinit();
	}

	void CreateWindow(bool fullscreen)
	{
		ASSERT_TRUE(WindowBackend_OpenGL_CreateWindow("window test", &width, &height, fullscreen));
		ASSERT_NE(window, nullptr);
	}

	size_t width = 640;
	size_t height = 480;
};

} // namespace

TEST_F(Glfw3WindowTest, AWindowKeepsItsSizeAndGetsAnOpenGL32CoreContext)
{
	CreateWindow(false);
	EXPECT_EQ(width, 640u);
	EXPECT_EQ(height, 480u);

	int window_width, window_height;
	glfwGetWindowSize(window, &window_width, &window_height);
	EXPECT_EQ(window_width, 640);
	EXPECT_EQ(window_height, 480);
	EXPECT_FALSE(glfwGetWindowMonitor(window));

	EXPECT_EQ(glfwGetCurrentContext(), window);
	EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
	EXPECT_TRUE(GLAD_GL_VERSION_3_2);
}

TEST_F(Glfw3WindowTest, FullScreenTakesTheMonitorsMode)
{
	CreateWindow(true);
	EXPECT_EQ(width, 1920u);
	EXPECT_EQ(height, 1080u);
	EXPECT_EQ(glfwGetWindowMonitor(window), glfwGetPrimaryMonitor());
}

TEST_F(Glfw3WindowTest, AClosedWindowEndsTheEventLoopWhateverTheArgument)
{
	CreateWindow(false);
	glfwSetWindowShouldClose(window, GLFW_TRUE);
	EXPECT_FALSE(Backend_SystemTask(true));
	EXPECT_FALSE(Backend_SystemTask(false));
}

TEST_F(Glfw3WindowTest, AnInactiveEventLoopReturnsOnceAnEventArrives)
{
	CreateWindow(false);
	std::thread poster([] { glfwPostEmptyEvent(); });
	poster.join();
	EXPECT_TRUE(Backend_SystemTask(false));
}

TEST_F(Glfw3WindowTest, IconCursorAndHiddenMouse)
{
	CreateWindow(false);

	// 3 x 2 RGB icon and 4 x 4 RGBA cursors; the caller's buffers go at once.
	unsigned char *icon = new unsigned char[3 * 2 * 3];
	memset(icon, 0x80, 3 * 2 * 3);
	Backend_SetWindowIcon(icon, 3, 2);
	delete[] icon;

	for (int i = 0; i < 2; ++i)
	{
		unsigned char *cursor = new unsigned char[4 * 4 * 4];
		memset(cursor, 0xFF, 4 * 4 * 4);
		Backend_SetCursor(cursor, 4, 4);
		delete[] cursor;
	}

	Backend_HideMouse();
	EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
}

TEST(Glfw3PlatformTest, KeyPressesRepeatsAndReleases)
{
	struct Step
	{
		int key, action;
		int index; // the entry that must be set afterwards, -1 for none
	};
	const Step steps[] = {
		{GLFW_KEY_Z, GLFW_PRESS, 25},
		{GLFW_KEY_Z, GLFW_REPEAT, 25},
		{GLFW_KEY_Z, GLFW_RELEASE, -1},
		// A repeat without a press (focus came back with the key held) sets nothing.
		{GLFW_KEY_Z, GLFW_REPEAT, -1},
		{GLFW_KEY_KP_1, GLFW_PRESS, -1},
		{GLFW_KEY_KP_ENTER, GLFW_PRESS, -1},
		{GLFW_KEY_UNKNOWN, GLFW_PRESS, -1},
		{GLFW_KEY_ENTER, GLFW_PRESS, 63},
		{GLFW_KEY_ENTER, GLFW_RELEASE, -1},
	};

	for (const Step &step : steps)
	{
		SCOPED_TRACE("key " + std::to_string(step.key) + " action " + std::to_string(step.action));
		Backend_GLFW3_KeyCallback(nullptr, step.key, 0, step.action, 0);

		bool state[BACKEND_KEYBOARD_KEYS];
		Backend_GetKeyboardState(state);
		for (int index = 0; index < BACKEND_KEYBOARD_KEYS; ++index)
			EXPECT_EQ(state[index], index == step.index) << "entry " << index;
	}
}

TEST(Glfw3PlatformTest, MessageBoxWithoutADisplayWritesItsLines)
{
	// With a display the box is a dialog that waits for the user (the
	// fatal-load smoke test closes it); without one it cannot show, and says so.
	const std::string display = getenv("DISPLAY") != nullptr ? getenv("DISPLAY") : "";
	unsetenv("DISPLAY");
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	Backend_ShowMessageBox("Fatal error", "Could not create window");
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string err = testing::internal::GetCapturedStderr();
	setenv("DISPLAY", display.c_str(), 1);
	EXPECT_EQ(out, "INFO: ShowMessageBox - 'Fatal error' - 'Could not create window'\n\n");
	EXPECT_EQ(err, "ERROR: Was also unable to display a message box containing the error: no display to show it on\n");
}

// The focus and drop callbacks that the back end installed on the window,
// called as GLFW calls them from inside its event processing.
TEST(Glfw3PlatformCallbacksTest, FocusAndDropReachTheGamesCallbacks)
{
	ASSERT_TRUE(Backend_Init(OnDrop, OnFocus));
	size_t width = 640, height = 480;
	ASSERT_TRUE(WindowBackend_OpenGL_CreateWindow("callback test", &width, &height, false));
	Backend_EnableDragAndDrop();

	const GLFWwindowfocusfun focus = InstalledFocusCallback();
	const GLFWdropfun drop = InstalledDropCallback();
	ASSERT_NE(focus, nullptr);
	ASSERT_NE(drop, nullptr);

	focus_calls.clear();
	dropped_paths.clear();
	focus(window, GLFW_FALSE);
	focus(window, GLFW_TRUE);
	focus(window, GLFW_FALSE);
	EXPECT_EQ(focus_calls, (std::vector<bool>{false, true, false}));
	EXPECT_TRUE(dropped_paths.empty());

	// Only the first of several dropped files is loaded; none, nothing.
	focus_calls.clear();
	const char *one[] = {"/tmp/some folder/Profile.dat"};
	const char *two[] = {"/tmp/first.dat", "/tmp/second.dat"};
	drop(window, 1, one);
	drop(window, 2, two);
	drop(window, 0, two);
	EXPECT_EQ(dropped_paths, (std::vector<std::string>{"/tmp/some folder/Profile.dat", "/tmp/first.dat"}));
	EXPECT_TRUE(focus_calls.empty());

	WindowBackend_OpenGL_DestroyWindow();
	Backend_Deinit();
}

TEST(Glfw3PlatformCallbacksTest, FocusAndDropWithNullCallbacksDoNothing)
{
	ASSERT_TRUE(Backend_Init(nullptr, nullptr));
	size_t width = 640, height = 480;
	ASSERT_TRUE(WindowBackend_OpenGL_CreateWindow("callback test", &width, &height, false));
	Backend_EnableDragAndDrop();

	const char *paths[] = {"/tmp/x"};
	InstalledFocusCallback()(window, GLFW_TRUE);
	InstalledDropCallback()(window, 1, paths);
	EXPECT_TRUE(Backend_SystemTask(true));

	WindowBackend_OpenGL_DestroyWindow();
	Backend_Deinit();
}

// SIGTERM and SIGINT ask the game to quit, as closing the window does: the
// next event loop returns false, and an inactive loop already waiting for
// events wakes up for it.
TEST(Glfw3PlatformSignalsTest, QuitSignalsEndTheEventLoop)
{
	for (int signal_number : {SIGTERM, SIGINT})
	{
		SCOPED_TRACE(signal_number == SIGTERM ? "SIGTERM" : "SIGINT");
		ASSERT_TRUE(Backend_Init(nullptr, nullptr));
		size_t width = 640, height = 480;
		ASSERT_TRUE(WindowBackend_OpenGL_CreateWindow("signal test", &width, &height, false));

		EXPECT_TRUE(Backend_SystemTask(true));
		ASSERT_EQ(raise(signal_number), 0);
		EXPECT_FALSE(Backend_SystemTask(true));
		EXPECT_FALSE(Backend_SystemTask(false));

		WindowBackend_OpenGL_DestroyWindow();
		Backend_Deinit();
	}
}

TEST_F(Glfw3WindowTest, AQuitSignalWakesAnInactiveEventLoop)
{
	CreateWindow(false);
	// Sent from another thread while the main thread waits. The window's own
	// first events end some waits first; once they are taken only the
	// signal's wake-up is left (without it the loop would wait for ever and
	// the test time out).
	std::thread sender([] {
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
		kill(getpid(), SIGTERM);
	});
	int waits = 0;
	while (Backend_SystemTask(false))
		++waits;
	sender.join();
	EXPECT_LT(waits, 100);
}

TEST(Glfw3PlatformSignalsTest, AnIgnoredSignalStaysIgnoredAndShutDownRestoresThem)
{
	const auto handler = [](int signal_number) {
		struct sigaction action;
		EXPECT_EQ(sigaction(signal_number, nullptr, &action), 0);
		return action.sa_handler;
	};

	signal(SIGINT, SIG_IGN);
	ASSERT_TRUE(Backend_Init(nullptr, nullptr));
	size_t width = 640, height = 480;
	ASSERT_TRUE(WindowBackend_OpenGL_CreateWindow("signal test", &width, &height, false));
	EXPECT_NE(handler(SIGTERM), SIG_DFL);
	EXPECT_EQ(handler(SIGINT), SIG_IGN);

	ASSERT_EQ(raise(SIGINT), 0);
	EXPECT_TRUE(Backend_SystemTask(true));

	WindowBackend_OpenGL_DestroyWindow();
	Backend_Deinit();
	EXPECT_EQ(handler(SIGTERM), SIG_DFL);
	EXPECT_EQ(handler(SIGINT), SIG_IGN);
}
