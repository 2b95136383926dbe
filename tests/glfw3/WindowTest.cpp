// The GLFW 3 platform back end and the OpenGL window in a real X server
// (each test runs in its own Xvfb with a 1920 x 1080 screen).

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "backends/Platform.h"
#include "backends/glfw3/PlatformInternal.h"
#include "backends/glfw3/Window.h"

namespace {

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

}  // namespace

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
		int index;  // the entry that must be set afterwards, -1 for none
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

TEST(Glfw3PlatformTest, MessageBoxWithoutADisplayWritesItsLinesAndThePathsAreUnknown)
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

	std::string module_path = "untouched", data_path = "untouched too";
	EXPECT_FALSE(Backend_GetPaths(&module_path, &data_path));
	EXPECT_EQ(module_path, "untouched");
	EXPECT_EQ(data_path, "untouched too");
}
