// Draws the comparison frame with another renderer back end and writes the
// framebuffer's RGB bytes to the file named by the first argument: built once
// against the SDL2 renderer (dummy video, software renderer) and once against
// the headless back end. Exit code 0 on success.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RenderingFrameTest.h"
#include "backends/Rendering.h"

#if defined(RENDERING_DUMP_SDL2)
#include <SDL.h>
#include "backends/Platform.h"
#include "backends/sdl2/RenderingInternal.h"
#elif defined(RENDERING_DUMP_HEADLESS)
#include "Headless.h"
#else
#error "choose the back end of the frame dump"
#endif

int main(int argc, char **argv)
{
	if (argc != 2)
	{
		fprintf(stderr, "usage: %s output-file\n", argv[0]);
		return 2;
	}

#if defined(RENDERING_DUMP_SDL2)
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_RENDER_DRIVER", "software", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
	if (!Backend_Init(NULL, NULL))
		return 3;
#else
	headless::SetEcho(false);
#endif

	RenderBackend_Surface *framebuffer = RenderBackend_Init("frame", kFrameWidth, kFrameHeight, false);
	if (framebuffer == NULL)
		return 4;

	FrameResources resources = FrameResources();
	const bool drawn = DrawComparisonFrame(framebuffer, &resources);

	std::vector<unsigned char> rgb(kFrameWidth * kFrameHeight * 3);

#if defined(RENDERING_DUMP_SDL2)
	std::vector<unsigned char> rgba(kFrameWidth * kFrameHeight * 4);
	SDL_Renderer *renderer = RenderBackend_SDL2_GetRenderer();
	const bool read = SDL_SetRenderTarget(renderer, RenderBackend_SDL2_GetFramebufferTexture()) == 0
		&& SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGBA32, rgba.data(), (int)kFrameWidth * 4) == 0;
	for (size_t i = 0; i < kFrameWidth * kFrameHeight; ++i)
		for (size_t c = 0; c < 3; ++c)
			rgb[i * 3 + c] = rgba[i * 4 + c];
#else
	rgb = headless::FramebufferRGB();
	const bool read = rgb.size() == kFrameWidth * kFrameHeight * 3;
#endif

	FreeComparisonFrame(&resources);
	RenderBackend_Deinit();
#if defined(RENDERING_DUMP_SDL2)
	Backend_Deinit();
#endif

	if (!drawn || !read)
		return 5;

	return WriteFrameFile(argv[1], rgb) ? 0 : 6;
}
