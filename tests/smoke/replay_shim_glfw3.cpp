// The replay shim's GLFW 3 half (see replay_shim.h). game-glfw3 learns its
// keys from its key callback, which GLFW calls from glfwPollEvents (or
// glfwWaitEvents while the program waits without focus); the shim keeps the
// callback the program sets and calls it with the recorded keys right after
// each such call, as GLFW would for real key events. The presents are
// counted at glfwSwapBuffers; after the last frame the window is marked to
// close, as its close button would.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <dlfcn.h>

#include "KeyControl.h"
#include "replay_shim.h"

namespace
{

GLFWwindow *key_window;
GLFWkeyfun key_callback;

struct NamedKey
{
	int index;
	int key;
};

// The key index's GLFW key; letters, digits and F-keys follow from their first.
const NamedKey kKeys[] = {
	{KEY_UP, GLFW_KEY_UP},
	{KEY_DOWN, GLFW_KEY_DOWN},
	{KEY_LEFT, GLFW_KEY_LEFT},
	{KEY_RIGHT, GLFW_KEY_RIGHT},
	{KEY_ESCAPE, GLFW_KEY_ESCAPE},
	{KEY_BACK_QUOTE, GLFW_KEY_GRAVE_ACCENT},
	{KEY_TAB, GLFW_KEY_TAB},
	{KEY_CAPS_LOCK, GLFW_KEY_CAPS_LOCK},
	{KEY_LEFT_SHIFT, GLFW_KEY_LEFT_SHIFT},
	{KEY_LEFT_CTRL, GLFW_KEY_LEFT_CONTROL},
	{KEY_LEFT_ALT, GLFW_KEY_LEFT_ALT},
	{KEY_SPACE, GLFW_KEY_SPACE},
	{KEY_RIGHT_ALT, GLFW_KEY_RIGHT_ALT},
	{KEY_RIGHT_CTRL, GLFW_KEY_RIGHT_CONTROL},
	{KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_SHIFT},
	{KEY_RETURN, GLFW_KEY_ENTER},
	{KEY_BACKSPACE, GLFW_KEY_BACKSPACE},
	{KEY_MINUS, GLFW_KEY_MINUS},
	{KEY_EQUALS, GLFW_KEY_EQUAL},
	{KEY_LEFT_BRACKET, GLFW_KEY_LEFT_BRACKET},
	{KEY_RIGHT_BRACKET, GLFW_KEY_RIGHT_BRACKET},
	{KEY_BACKSLASH, GLFW_KEY_BACKSLASH},
	{KEY_SEMICOLON, GLFW_KEY_SEMICOLON},
	{KEY_APOSTROPHE, GLFW_KEY_APOSTROPHE},
	{KEY_COMMA, GLFW_KEY_COMMA},
	{KEY_PERIOD, GLFW_KEY_PERIOD},
	{KEY_SLASH, GLFW_KEY_SLASH},
};

int KeyOf(int index)
{
	if (index >= KEY_A && index < KEY_A + 26)
		return GLFW_KEY_A + (index - KEY_A);
	if (index >= KEY_0 && index < KEY_0 + 10)
		return GLFW_KEY_0 + (index - KEY_0);
	if (index >= KEY_F1 && index < KEY_F1 + 12)
		return GLFW_KEY_F1 + (index - KEY_F1);
	for (const NamedKey &key : kKeys)
		if (key.index == index)
			return key.key;
	return GLFW_KEY_UNKNOWN;
}

template <typename Function>
Function Next(const char *name)
{
	return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool SendKey(int index, bool down)
{
	static const auto scancode_of = Next<int (*)(int)>("glfwGetKeyScancode");
	// Before the program has set its callback the key stays due.
	if (key_callback == nullptr)
		return false;
	const int key = KeyOf(index);
	key_callback(key_window, key, scancode_of(key), down ? GLFW_PRESS : GLFW_RELEASE, 0);
	return true;
}

} // namespace

extern "C" {

GLFWkeyfun glfwSetKeyCallback(GLFWwindow *window, GLFWkeyfun callback)
{
	static const auto real = Next<GLFWkeyfun (*)(GLFWwindow *, GLFWkeyfun)>("glfwSetKeyCallback");
	key_window = window;
	key_callback = callback;
	return real(window, callback);
}

void glfwPollEvents()
{
	static const auto real = Next<void (*)()>("glfwPollEvents");
	real();
	replay_shim::DeliverDueKeys(SendKey);
}

void glfwWaitEvents()
{
	static const auto real = Next<void (*)()>("glfwWaitEvents");
	replay_shim::Report("note the program waits for events after frame %lu", replay_shim::Frame());
	real();
	replay_shim::DeliverDueKeys(SendKey);
}

void glfwSwapBuffers(GLFWwindow *window)
{
	static const auto real = Next<void (*)(GLFWwindow *)>("glfwSwapBuffers");
	static const auto set_should_close = Next<void (*)(GLFWwindow *, int)>("glfwSetWindowShouldClose");
	real(window);
	if (replay_shim::Presented())
		set_should_close(window, GLFW_TRUE);
}

} // extern "C"
