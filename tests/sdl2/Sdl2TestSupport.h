// Helpers shared by the SDL2 back-end tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

// Selects SDL's dummy video, software render and dummy audio drivers unless
// the environment already chose them (ctest sets the same values), and makes
// sure no message box can reach a real display.
void UseDummyDrivers();

struct Pixel
{
	std::uint8_t r, g, b, a;

	bool operator==(const Pixel &other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
	bool operator!=(const Pixel &other) const { return !(*this == other); }
};

std::string ToString(const Pixel &pixel);

// Reads a render-target texture (or the window when texture is null) back
// through SDL_RenderReadPixels, as RGBA bytes, row by row.
std::vector<Pixel> ReadPixels(SDL_Renderer *renderer, SDL_Texture *texture, int width, int height);
