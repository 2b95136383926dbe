// The OpenGL window of game-glfw3: one GLFW window with an OpenGL 3.2 core
// context, made for the OpenGL renderer and shared with the platform back end.

#include "Window.h"

#include <cstddef>

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "../Platform.h"

GLFWwindow *window;

bool WindowBackend_OpenGL_CreateWindow(const char *window_title, size_t *width, size_t *height, bool fullscreen)
{
	glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
	glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);

	GLFWmonitor *monitor = NULL;

	if (fullscreen)
	{
		// Full screen takes the monitor's current mode; without a primary
		// monitor (or its mode) the window keeps the size asked for.
		monitor = glfwGetPrimaryMonitor();

		if (monitor != NULL)
		{
			const GLFWvidmode *mode = glfwGetVideoMode(monitor);

			if (mode != NULL)
			{
				*width = (size_t)mode->width;
				*height = (size_t)mode->height;
			}
			else
			{
				monitor = NULL;
			}
		}
	}

	window = glfwCreateWindow((int)*width, (int)*height, window_title, monitor, NULL);

	if (window == NULL)
	{
		Backend_ShowMessageBox("Fatal error (OpenGL rendering backend)", "Could not create window");
		return false;
	}

	glfwMakeContextCurrent(window);

	if (gladLoadGL(glfwGetProcAddress) == 0)
	{
		Backend_ShowMessageBox("Fatal error (OpenGL rendering backend)", "Could not initialize OpenGL context");
		WindowBackend_OpenGL_DestroyWindow();
		return false;
	}

	if (!GLAD_GL_VERSION_3_2)
	{
		Backend_ShowMessageBox("Fatal error (OpenGL rendering backend)", "Your system does not support OpenGL 3.2");
		WindowBackend_OpenGL_DestroyWindow();
		return false;
	}

	// Presenting does not wait for the display: the game paces its own frames.
	glfwSwapInterval(0);

	Backend_PostWindowCreation();

	return true;
}

void WindowBackend_OpenGL_DestroyWindow()
{
	glfwDestroyWindow(window);
	window = NULL;
}

void WindowBackend_OpenGL_Display()
{
	glfwSwapBuffers(window);
}
