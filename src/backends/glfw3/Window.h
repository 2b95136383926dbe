// The one GLFW window of game-glfw3 with its OpenGL 3.2 core context. The
// window code (Window.cpp) owns it; the GLFW platform back end installs its
// callbacks on it and the OpenGL renderer draws into it. Null while no window
// exists.
#pragma once

#include <cstddef>

struct GLFWwindow;

extern GLFWwindow *window;

// Makes the window and its context current and loads the OpenGL functions.
// In full screen on a primary monitor, `width` and `height` are overwritten
// with the monitor's current video mode. False after a message box line.
bool WindowBackend_OpenGL_CreateWindow(const char *window_title, size_t *width, size_t *height, bool fullscreen);
void WindowBackend_OpenGL_DestroyWindow();
// Presents the frame drawn into the window's own framebuffer.
void WindowBackend_OpenGL_Display();
