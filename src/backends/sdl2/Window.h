// The one SDL window of game-sdl2, shared by the SDL2 platform back end
// (icon, message boxes) and the SDL2 renderer back end, which defines it and
// creates it in RenderBackend_Init. Null while no window exists.
#pragma once

#include <SDL.h>

extern SDL_Window *window;
