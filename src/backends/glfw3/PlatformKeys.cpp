// The GLFW 3 platform's key table: GLFW key codes (which follow the keyboard
// layout, so the letter printed on a key counts) to the game's 75-key index.

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "PlatformInternal.h"

int Backend_GLFW3_KeyToIndex(int key)
{
	if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
		return 0 + (key - GLFW_KEY_A);
	if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
		return 26 + (key - GLFW_KEY_0);
	if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
		return 36 + (key - GLFW_KEY_F1);

	switch (key)
	{
		case GLFW_KEY_UP: return 48;
		case GLFW_KEY_DOWN: return 49;
		case GLFW_KEY_LEFT: return 50;
		case GLFW_KEY_RIGHT: return 51;
		case GLFW_KEY_ESCAPE: return 52;
		case GLFW_KEY_GRAVE_ACCENT: return 53;
		case GLFW_KEY_TAB: return 54;
		case GLFW_KEY_CAPS_LOCK: return 55;
		case GLFW_KEY_LEFT_SHIFT: return 56;
		case GLFW_KEY_LEFT_CONTROL: return 57;
		case GLFW_KEY_LEFT_ALT: return 58;
		case GLFW_KEY_SPACE: return 59;
		case GLFW_KEY_RIGHT_ALT: return 60;
		case GLFW_KEY_RIGHT_CONTROL: return 61;
		case GLFW_KEY_RIGHT_SHIFT: return 62;
		case GLFW_KEY_ENTER: return 63;
		case GLFW_KEY_BACKSPACE: return 64;
		case GLFW_KEY_MINUS: return 65;
		case GLFW_KEY_EQUAL: return 66;
		case GLFW_KEY_LEFT_BRACKET: return 67;
		case GLFW_KEY_RIGHT_BRACKET: return 68;
		case GLFW_KEY_BACKSLASH: return 69;
		case GLFW_KEY_SEMICOLON: return 70;
		case GLFW_KEY_APOSTROPHE: return 71;
		case GLFW_KEY_COMMA: return 72;
		case GLFW_KEY_PERIOD: return 73;
		case GLFW_KEY_SLASH: return 74;
		default: return -1;
	}
}
