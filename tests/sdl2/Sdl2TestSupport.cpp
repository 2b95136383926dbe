/*
 * Steers SDL to drivers that need no display or sound card, and reads rendered pixels back as
 * values a failing test can print.
 */
#include "Sdl2TestSupport.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

void UseDummyDrivers()
{
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_RENDER_DRIVER", "software", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
}

std::string ToString(const Pixel &pixel)
{
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "(%d, %d, %d, %d)", pixel.r, pixel.g, pixel.b, pixel.a);
	return buffer;
}

std::vector<Pixel> ReadPixels(SDL_Renderer *renderer, SDL_Texture *texture, int width, int height)
{
	std::vector<Pixel> pixels((size_t)width * (size_t)height);

	// The renderer is left targeting texture after the return, so a later draw goes there.
	EXPECT_EQ(SDL_SetRenderTarget(renderer, texture), 0) << SDL_GetError();
	EXPECT_EQ(SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4), 0) << SDL_GetError();

	return pixels;
}
