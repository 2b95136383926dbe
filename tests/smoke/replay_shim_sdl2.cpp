// The replay shim's SDL2 half (see replay_shim.h). game-sdl2 reads its keys
// from key events in its event loop (SDL_PollEvent; SDL_WaitEvent while it
// waits without focus), so the recorded keys go into SDL's event queue as
// key events right before the loop's next look, and the program's own key
// table turns them into its key state. The presents are counted at
// SDL_RenderPresent; after the last frame an SDL_QUIT is posted, as a closed
// window would.
#include <SDL.h>

#include <dlfcn.h>

#include "KeyControl.h"
#include "replay_shim.h"

namespace
{

struct NamedKey
{
	int index;
	SDL_Keycode code;
};

// The key index's key code on a US layout, as the program's key table reads
// it; letters, digits and F-keys follow from their first.
const NamedKey kKeys[] = {
	{KEY_UP, SDLK_UP},
	{KEY_DOWN, SDLK_DOWN},
	{KEY_LEFT, SDLK_LEFT},
	{KEY_RIGHT, SDLK_RIGHT},
	{KEY_ESCAPE, SDLK_ESCAPE},
	{KEY_BACK_QUOTE, SDLK_BACKQUOTE},
	{KEY_TAB, SDLK_TAB},
	{KEY_CAPS_LOCK, SDLK_CAPSLOCK},
	{KEY_LEFT_SHIFT, SDLK_LSHIFT},
	{KEY_LEFT_CTRL, SDLK_LCTRL},
	{KEY_LEFT_ALT, SDLK_LALT},
	{KEY_SPACE, SDLK_SPACE},
	{KEY_RIGHT_ALT, SDLK_RALT},
	{KEY_RIGHT_CTRL, SDLK_RCTRL},
	{KEY_RIGHT_SHIFT, SDLK_RSHIFT},
	{KEY_RETURN, SDLK_RETURN},
	{KEY_BACKSPACE, SDLK_BACKSPACE},
	{KEY_MINUS, SDLK_MINUS},
	{KEY_EQUALS, SDLK_EQUALS},
	{KEY_LEFT_BRACKET, SDLK_LEFTBRACKET},
	{KEY_RIGHT_BRACKET, SDLK_RIGHTBRACKET},
	{KEY_BACKSLASH, SDLK_BACKSLASH},
	{KEY_SEMICOLON, SDLK_SEMICOLON},
	{KEY_APOSTROPHE, SDLK_QUOTE},
	{KEY_COMMA, SDLK_COMMA},
	{KEY_PERIOD, SDLK_PERIOD},
	{KEY_SLASH, SDLK_SLASH},
};

SDL_Keycode CodeOf(int index)
{
	if (index >= KEY_A && index < KEY_A + 26)
		return SDLK_a + (index - KEY_A);
	if (index >= KEY_0 && index < KEY_0 + 10)
		return SDLK_0 + (index - KEY_0);
	if (index >= KEY_F1 && index < KEY_F1 + 12)
		return SDLK_F1 + (index - KEY_F1); // F1..F12 are consecutive codes
	for (const NamedKey &key : kKeys)
		if (key.index == index)
			return key.code;
	return SDLK_UNKNOWN;
}

bool SendKey(int index, bool down)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.timestamp = SDL_GetTicks();
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = CodeOf(index);
	event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
	// Fails while SDL's events are not yet up; the key then stays due.
	return SDL_PushEvent(&event) == 1;
}

template <typename Function>
Function Next(const char *name)
{
	return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void WatchEvent(const SDL_Event *event)
{
	if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
		replay_shim::Report("note focus lost after frame %lu", replay_shim::Frame());
}

} // namespace

extern "C" {

int SDL_PollEvent(SDL_Event *event)
{
	static const auto real = Next<int (*)(SDL_Event *)>("SDL_PollEvent");
	replay_shim::DeliverDueKeys(SendKey);
	const int got = real(event);
	if (got != 0 && event != nullptr)
		WatchEvent(event);
	return got;
}

int SDL_WaitEvent(SDL_Event *event)
{
	static const auto real = Next<int (*)(SDL_Event *)>("SDL_WaitEvent");
	replay_shim::Report("note the program waits for events after frame %lu", replay_shim::Frame());
	replay_shim::DeliverDueKeys(SendKey);
	return real(event);
}

void SDL_RenderPresent(SDL_Renderer *renderer)
{
	static const auto real = Next<void (*)(SDL_Renderer *)>("SDL_RenderPresent");
	real(renderer);
	if (replay_shim::Presented())
	{
		SDL_Event quit;
		SDL_zero(quit);
		quit.type = SDL_QUIT;
		SDL_PushEvent(&quit);
	}
}

} // extern "C"
