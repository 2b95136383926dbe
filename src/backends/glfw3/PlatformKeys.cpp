// The GLFW 3 platform's key table: GLFW key codes (which follow the keyboard
// layout, so the letter printed on a key counts) to the game's 75-key index.

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "../Platform.h"
#include "PlatformInternal.h"

// Translates one GLFW key code per call into a KEY_ index and keeps no state. Letters, digits and
// F1 to F12 are mapped by their offset inside a range, and the other supported keys go through a
// switch. A code that matches neither gives -1, so a caller has to test for that before indexing
// with the result.
int Backend_GLFW3_KeyToIndex(int key)
{
	// The offset carries over only while the KEY_ letters stay consecutive and in alphabetical
	// order: GLFW_KEY_C is 2 past GLFW_KEY_A and gives KEY_A + 2.
	if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
		return KEY_A + (key - GLFW_KEY_A);
	if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
		return KEY_0 + (key - GLFW_KEY_0);
	// F13 and above miss this range and end in the default case.
	if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
		return KEY_F1 + (key - GLFW_KEY_F1);

	switch (key)
	{
	case GLFW_KEY_UP: return KEY_UP;
	case GLFW_KEY_DOWN: return KEY_DOWN;
	case GLFW_KEY_LEFT: return KEY_LEFT;
	case GLFW_KEY_RIGHT: return KEY_RIGHT;
	case GLFW_KEY_ESCAPE: return KEY_ESCAPE;
	case GLFW_KEY_GRAVE_ACCENT: return KEY_BACK_QUOTE;
	case GLFW_KEY_TAB: return KEY_TAB;
	case GLFW_KEY_CAPS_LOCK: return KEY_CAPS_LOCK;
	case GLFW_KEY_LEFT_SHIFT: return KEY_LEFT_SHIFT;
	case GLFW_KEY_LEFT_CONTROL: return KEY_LEFT_CTRL;
	case GLFW_KEY_LEFT_ALT: return KEY_LEFT_ALT;
	case GLFW_KEY_SPACE: return KEY_SPACE;
	case GLFW_KEY_RIGHT_ALT: return KEY_RIGHT_ALT;
	case GLFW_KEY_RIGHT_CONTROL: return KEY_RIGHT_CTRL;
	case GLFW_KEY_RIGHT_SHIFT: return KEY_RIGHT_SHIFT;
	case GLFW_KEY_ENTER: return KEY_RETURN;
	case GLFW_KEY_BACKSPACE: return KEY_BACKSPACE;
	case GLFW_KEY_MINUS: return KEY_MINUS;
	case GLFW_KEY_EQUAL: return KEY_EQUALS;
	case GLFW_KEY_LEFT_BRACKET: return KEY_LEFT_BRACKET;
	case GLFW_KEY_RIGHT_BRACKET: return KEY_RIGHT_BRACKET;
	case GLFW_KEY_BACKSLASH: return KEY_BACKSLASH;
	case GLFW_KEY_SEMICOLON: return KEY_SEMICOLON;
	case GLFW_KEY_APOSTROPHE: return KEY_APOSTROPHE;
	case GLFW_KEY_COMMA: return KEY_COMMA;
	case GLFW_KEY_PERIOD: return KEY_PERIOD;
	case GLFW_KEY_SLASH: return KEY_SLASH;
	default: return -1;
	}
}
