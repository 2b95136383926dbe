// SDL2 platform back end: event loop, keyboard state, window icon
// and cursor, base path, clock, logging and message boxes.

#include "../Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "../Rendering.h"
#include "ControllerEvents.h"
#include "PlatformInternal.h"
#include "Window.h"

namespace
{

// Last known state of each key, written by Backend_SystemTask from key events and copied out by
// Backend_GetKeyboardState.
bool keyboard_state[BACKEND_KEYBOARD_KEYS];

void (*drag_and_drop_callback)(const char *path);
void (*window_focus_callback)(bool focused);

// The cursor, its surface and the pixels under it are kept together: the surface only points at
// the pixel buffer, so the buffer must outlive it.
SDL_Cursor *cursor;
SDL_Surface *cursor_surface;
unsigned char *cursor_surface_pixels;

// Layout key code to the game's 75-key index; -1 for keys the game ignores.
int KeycodeToIndex(SDL_Keycode key)
{
	// Letters and digits are mapped by offset, which needs KEY_A to KEY_Z and KEY_0 to KEY_9 to be
	// consecutive. SDLK_d, for example, gives KEY_A + 3.
	if (key >= SDLK_a && key <= SDLK_z)
		return KEY_A + (int)(key - SDLK_a);
	if (key >= SDLK_0 && key <= SDLK_9)
		return KEY_0 + (int)(key - SDLK_0);

	switch (key)
	{
	case SDLK_F1: return KEY_F1;
	case SDLK_F2: return KEY_F2;
	case SDLK_F3: return KEY_F3;
	case SDLK_F4: return KEY_F4;
	case SDLK_F5: return KEY_F5;
	case SDLK_F6: return KEY_F6;
	case SDLK_F7: return KEY_F7;
	case SDLK_F8: return KEY_F8;
	case SDLK_F9: return KEY_F9;
	case SDLK_F10: return KEY_F10;
	case SDLK_F11: return KEY_F11;
	case SDLK_F12: return KEY_F12;
	case SDLK_UP: return KEY_UP;
	case SDLK_DOWN: return KEY_DOWN;
	case SDLK_LEFT: return KEY_LEFT;
	case SDLK_RIGHT: return KEY_RIGHT;
	case SDLK_ESCAPE: return KEY_ESCAPE;
	case SDLK_BACKQUOTE: return KEY_BACK_QUOTE;
	case SDLK_TAB: return KEY_TAB;
	case SDLK_CAPSLOCK: return KEY_CAPS_LOCK;
	case SDLK_LSHIFT: return KEY_LEFT_SHIFT;
	case SDLK_LCTRL: return KEY_LEFT_CTRL;
	case SDLK_LALT: return KEY_LEFT_ALT;
	case SDLK_SPACE: return KEY_SPACE;
	case SDLK_RALT: return KEY_RIGHT_ALT;
	case SDLK_RCTRL: return KEY_RIGHT_CTRL;
	case SDLK_RSHIFT: return KEY_RIGHT_SHIFT;
	case SDLK_RETURN: return KEY_RETURN;
	case SDLK_BACKSPACE: return KEY_BACKSPACE;
	case SDLK_MINUS: return KEY_MINUS;
	case SDLK_EQUALS: return KEY_EQUALS;
	case SDLK_LEFTBRACKET: return KEY_LEFT_BRACKET;
	case SDLK_RIGHTBRACKET: return KEY_RIGHT_BRACKET;
	case SDLK_BACKSLASH: return KEY_BACKSLASH;
	case SDLK_SEMICOLON: return KEY_SEMICOLON;
	case SDLK_QUOTE: return KEY_APOSTROPHE;
	case SDLK_COMMA: return KEY_COMMA;
	case SDLK_PERIOD: return KEY_PERIOD;
	case SDLK_SLASH: return KEY_SLASH;
	default: return -1;
	}
}

} // namespace

// Starts events and video one after the other so that each failure has its own message. The
// joystick subsystem is started separately by ControllerBackend_Init. Every failure after the
// first step shuts SDL down again before returning false.
bool Backend_Init(void (*drag_and_drop_callback_p)(const char *path), void (*window_focus_callback_p)(bool focused))
{
	drag_and_drop_callback = drag_and_drop_callback_p;
	window_focus_callback = window_focus_callback_p;

	if (SDL_Init(SDL_INIT_EVENTS) != 0)
	{
		// The SDL error text is copied into the string first, since later SDL calls may replace
		// it.
		std::string error_message = std::string("Could not initialise SDL: ") + SDL_GetError();
		Backend_ShowMessageBox("Fatal error", error_message.c_str());
		return false;
	}

	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		std::string error_message = std::string("Could not initialise SDL video subsystem: ") + SDL_GetError();
		Backend_ShowMessageBox("Fatal error", error_message.c_str());
		SDL_Quit();
		return false;
	}

	Backend_PrintInfo("Available SDL video drivers:");

	for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
	{
		const char *name = SDL_GetVideoDriver(i);
		Backend_PrintInfo("%s", name != NULL ? name : "");
	}

	const char *driver = SDL_GetCurrentVideoDriver();

	if (driver == NULL)
	{
		Backend_PrintError("No SDL video driver initialized!");
		SDL_Quit();
		return false;
	}

	Backend_PrintInfo("Selected SDL video driver: %s", driver);

	return true;
}

// Cursor objects are released before SDL_Quit, in the order cursor, surface, pixels, so nothing is
// freed while something else still points at it. Clearing the key table afterwards keeps a key
// held at shutdown from appearing pressed after another Backend_Init.
void Backend_Deinit()
{
	if (cursor != NULL)
	{
		SDL_FreeCursor(cursor);
		cursor = NULL;
	}

	if (cursor_surface != NULL)
	{
		SDL_FreeSurface(cursor_surface);
		cursor_surface = NULL;
	}

	free(cursor_surface_pixels);
	cursor_surface_pixels = NULL;

	SDL_Quit();

	memset(keyboard_state, 0, sizeof(keyboard_state));
	drag_and_drop_callback = NULL;
	window_focus_callback = NULL;
}

// Nothing to install here: input arrives through SDL's event queue in Backend_SystemTask rather
// than through callbacks on the window. RenderBackend_Init calls it once the window and renderer
// are ready.
void Backend_PostWindowCreation()
{
}

// Drops at most one separator: "/opt/game/" gives "/opt/game" and "/opt/game/data", while "/"
// gives an empty module path and "/data".
bool Backend_SDL2_PathsFromBasePath(const char *base_path, std::string *module_path, std::string *data_path)
{
	if (base_path == NULL || base_path[0] == '\0')
		return false;

	std::string path = base_path;

	// SDL's base path always ends in the separator; that is the character dropped.
	if (path.back() == '/')
		path.pop_back();

	*module_path = path;
	*data_path = path + "/data";

	return true;
}

bool Backend_GetPaths(std::string *module_path, std::string *data_path)
{
	char *base_path = SDL_GetBasePath();

	if (base_path == NULL)
		return false;

	// The paths are copied into the caller's strings here, so SDL's own string can be freed right
	// after.
	bool success = Backend_SDL2_PathsFromBasePath(base_path, module_path, data_path);

	SDL_free(base_path);

	return success;
}

void Backend_HideMouse()
{
	SDL_ShowCursor(SDL_DISABLE);
}

void Backend_SetWindowIcon(const unsigned char *pixels, size_t width, size_t height)
{
	// The surface borrows the caller's pixels, three bytes each with no row padding: a 32-pixel
	// row has a pitch of 96 bytes. SDL keeps its own copy of the icon, so the surface is freed at
	// once.
	SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom((void *)pixels, (int)width, (int)height, 24, (int)(width * 3), SDL_PIXELFORMAT_RGB24);

	if (surface == NULL)
	{
		Backend_PrintError("Couldn't create RGB surface for window icon: %s", SDL_GetError());
		return;
	}

	SDL_SetWindowIcon(window, surface);
	SDL_FreeSurface(surface);
}

// Expects four bytes per pixel in R, G, B, A order. The pixels are copied, so the caller may
// release its own. The hot spot is the top left corner. If any step fails, the previous cursor is
// still freed below.
void Backend_SetCursor(const unsigned char *pixels, size_t width, size_t height)
{
	// A second call replaces the first cursor; the old one is freed once the new one is selected.
	SDL_Cursor *old_cursor = cursor;
	SDL_Surface *old_cursor_surface = cursor_surface;
	unsigned char *old_cursor_surface_pixels = cursor_surface_pixels;

	cursor = NULL;
	cursor_surface = NULL;
	// A zero-sized image asks for one byte, because malloc(0) may return NULL and would look like
	// a failed allocation.
	cursor_surface_pixels = (unsigned char *)malloc(width * height * 4 > 0 ? width * height * 4 : 1);

	if (cursor_surface_pixels == NULL)
	{
		Backend_PrintError("Failed to allocate memory for cursor surface");
	}
	else
	{
		memcpy(cursor_surface_pixels, pixels, width * height * 4);

		cursor_surface = SDL_CreateRGBSurfaceWithFormatFrom(cursor_surface_pixels, (int)width, (int)height, 32, (int)(width * 4), SDL_PIXELFORMAT_RGBA32);

		if (cursor_surface != NULL)
		{
			cursor = SDL_CreateColorCursor(cursor_surface, 0, 0);

			if (cursor != NULL)
				SDL_SetCursor(cursor);
		}
	}

	if (old_cursor != NULL)
		SDL_FreeCursor(old_cursor);
	if (old_cursor_surface != NULL)
		SDL_FreeSurface(old_cursor_surface);
	free(old_cursor_surface_pixels);
}

void Backend_EnableDragAndDrop()
{
	SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

// Handles every waiting event and returns false when the game should quit. While inactive it first
// sleeps until an event arrives, which keeps an unfocused game from spinning.
bool Backend_SystemTask(bool active)
{
	// With NULL, SDL_WaitEvent leaves the event in the queue, so the loop below still receives the
	// one that woke it.
	if (!active)
		if (!SDL_WaitEvent(NULL))
			return false;

	SDL_Event event;

	while (SDL_PollEvent(&event))
	{
		switch (event.type)
		{
		case SDL_QUIT:
			return false;

		case SDL_WINDOWEVENT:
			switch (event.window.event)
			{
			// SDL may send both events for one resize. Handling both is harmless, as the second
			// recomputes the same layout from the same size.
			case SDL_WINDOWEVENT_RESIZED:
			case SDL_WINDOWEVENT_SIZE_CHANGED:
				if (event.window.data1 >= 0 && event.window.data2 >= 0)
					RenderBackend_HandleWindowResize((size_t)event.window.data1, (size_t)event.window.data2);
				break;

			case SDL_WINDOWEVENT_FOCUS_GAINED:
				if (window_focus_callback != NULL)
					window_focus_callback(true);
				break;

			case SDL_WINDOWEVENT_FOCUS_LOST:
				if (window_focus_callback != NULL)
					window_focus_callback(false);
				break;
			}

			break;

		case SDL_KEYDOWN:
		case SDL_KEYUP:
		{
			const int index = KeycodeToIndex(event.key.keysym.sym);

			// Key repeat sends further key-down events, which just store true again. Ignored keys
			// have index -1 and must not reach the array.
			if (index >= 0)
				keyboard_state[index] = event.type == SDL_KEYDOWN;

			break;
		}

		// For an added pad, which is a device index; for a removed one it is an instance id. The
		// two handlers expect exactly these different numbers.
		case SDL_JOYDEVICEADDED:
			ControllerBackend_JoystickConnect(event.jdevice.which);
			break;

		case SDL_JOYDEVICEREMOVED:
			ControllerBackend_JoystickDisconnect(event.jdevice.which);
			break;

		case SDL_DROPFILE:
			if (event.drop.file != NULL)
			{
				if (drag_and_drop_callback != NULL)
					drag_and_drop_callback(event.drop.file);

				// SDL hands over ownership of the path, so it is freed even without a callback. A
				// callback that needs it later has to copy it.
				SDL_free(event.drop.file);
			}

			break;

		case SDL_DROPTEXT:
			// Ignored, but SDL hands the text over to be freed.
			SDL_free(event.drop.file);
			break;

		case SDL_RENDER_TARGETS_RESET:
			RenderBackend_HandleRenderTargetLoss();
			break;

		default:
			break;
		}
	}

	return true;
}

// Copies the whole table, so the caller's array needs room for BACKEND_KEYBOARD_KEYS entries.
void Backend_GetKeyboardState(bool *out_keyboard_state)
{
	memcpy(out_keyboard_state, keyboard_state, sizeof(keyboard_state));
}

void Backend_ShowMessageBox(const char *title, const char *message)
{
	Backend_PrintInfo("ShowMessageBox - '%s' - '%s'\n", title, message);

	// The window may still be NULL, as when Backend_Init fails; SDL then shows a box without a
	// parent. The text is logged first, so it is not lost if no box can be shown.
	if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, window) != 0)
		Backend_PrintError("Was also unable to display a message box containing the error: %s", SDL_GetError());
}

unsigned long Backend_GetTicks()
{
	// Milliseconds since SDL started. Where unsigned long has 32 bits, the cast makes the value
	// wrap after 2^32 ms, about 49.7 days.
	return (unsigned long)SDL_GetTicks64();
}

void Backend_Delay(unsigned int ms)
{
	SDL_Delay(ms);
}
