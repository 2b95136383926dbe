/* Preloaded into an SDL2 program (LD_PRELOAD) to time its start-up: at
 * every SDL_RenderPresent it reads the window's top-left pixel, and at the
 * first present whose pixel is PRESENT_QUIT_COLOUR (hex RRGGBB; any colour
 * when unset) it writes the wall-clock time in seconds to stderr as
 * "present_quit: <seconds>" and posts SDL_QUIT, so the program shuts down
 * as after a closed window. With PRESENT_QUIT_KEY set to an SDL scancode
 * number, a press of that key is posted at the first present and held,
 * which skips an intro that waits for it. PRESENT_QUIT_TRACE prints each
 * present's pixel. */
#define _GNU_SOURCE
#include <SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int done;
static int presents;

void SDL_RenderPresent(SDL_Renderer *renderer)
{
	void (*real)(SDL_Renderer *) = (void (*)(SDL_Renderer *))dlsym(RTLD_NEXT, "SDL_RenderPresent");

	if (!done)
	{
		const char *colour = getenv("PRESENT_QUIT_COLOUR");
		const char *key = getenv("PRESENT_QUIT_KEY");
		int match = 1;

		if (colour != NULL)
		{
			unsigned long wanted = strtoul(colour, NULL, 16);
			Uint32 pixel = 0;
			SDL_Rect rect = {0, 0, 1, 1};
			SDL_SetRenderTarget(renderer, NULL);
			if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4) < 0)
				pixel = 0xFFFFFFFF;
			match = (pixel & 0xFFFFFF) == wanted;
			if (getenv("PRESENT_QUIT_TRACE") != NULL)
				fprintf(stderr, "present_quit: present %d pixel %06lx\n", presents + 1, (unsigned long)(pixel & 0xFFFFFF));
		}

		if (presents == 0 && key != NULL)
		{
			SDL_Event event;
			SDL_zero(event);
			event.type = SDL_KEYDOWN;
			event.key.state = SDL_PRESSED;
			event.key.keysym.scancode = (SDL_Scancode)atoi(key);
			event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
			SDL_PushEvent(&event);
		}

		++presents;

		if (match)
		{
			struct timespec now;
			SDL_Event quit;
			clock_gettime(CLOCK_REALTIME, &now);
			real(renderer);
			fprintf(stderr, "present_quit: %ld.%09ld after %d presents\n", (long)now.tv_sec, now.tv_nsec, presents);
			done = 1;
			SDL_zero(quit);
			quit.type = SDL_QUIT;
			SDL_PushEvent(&quit);
			return;
		}
	}

	real(renderer);
}
