/* The floor of the start-up figures: a bare SDL2 program that opens a
 * window of the game's size the way game-sdl2 does with its default
 * settings (a resizable window switched to full screen, a batching
 * renderer, a target texture as the framebuffer), fills it with the colour
 * given as its first argument (hex RRGGBB) and presents one frame. A second
 * argument "window" keeps it windowed. */
#include <SDL.h>

#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
	const unsigned long colour = argc > 1 ? strtoul(argv[1], NULL, 16) : 0x202020;
	SDL_Window *window;
	SDL_Renderer *renderer;
	SDL_Texture *framebuffer;
	SDL_Event event;

	if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) < 0)
		return 1;

	window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_RESIZABLE);
	if (window == NULL)
		return 1;
	if (argc < 3 || strcmp(argv[2], "window") != 0)
		SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
	SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
	renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
	if (renderer == NULL)
		return 1;
	framebuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 640, 480);

	SDL_SetRenderTarget(renderer, framebuffer);
	SDL_SetRenderDrawColor(renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 0xFF);
	SDL_RenderClear(renderer);
	SDL_SetRenderTarget(renderer, NULL);
	SDL_RenderCopy(renderer, framebuffer, NULL, NULL);
	SDL_RenderPresent(renderer);

	while (SDL_PollEvent(&event))
	{
	}

	SDL_DestroyTexture(framebuffer);
	SDL_DestroyRenderer(renderer);
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
