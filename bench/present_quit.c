/* Preloaded into an SDL2 program (LD_PRELOAD) to time its start-up: at
 * every SDL_RenderPresent it reads the window's top-left pixel, and at the
 * first present whose pixel is PRESENT_QUIT_COLOUR (hex RRGGBB; any colour
 * when unset) it writes the wall-clock time in seconds to stderr as
 * "present_quit: <seconds>" and posts SDL_QUIT, so the program shuts down
 * as after a closed window. With PRESENT_QUIT_KEY set to an SDL scancode
 * number, a press of that key is posted at the first present and held,
 * which skips an intro that waits for it. PRESENT_QUIT_TRACE prints each
 * present's pixel.
 *
 * It also measures the waits the program makes before the matching present,
 * written with the time as "waited <seconds>: pause <seconds>, slept
 * <seconds> in <n> delays":
 * - the pause: the last run of black presents before the matching one, from
 *   the end of the coloured present before the run to the end of the run's
 *   last present (a fixed pause shown as black frames);
 * - the sleeps: the wall-clock time the main thread spends in SDL_Delay
 *   outside the pause (waits on a clock, frame pacing).
 * PRESENT_QUIT_TRACE also prints every delay longer than 1 ms. */
#define _GNU_SOURCE
#include <SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int done;
static int presents;
static SDL_threadID main_thread;
static double slept;
static int delays;
/* At the end of the last coloured present, and of the last black one after
 * it: the time and the sleep so far. */
static double coloured_end, coloured_slept;
static double black_end, black_slept;
/* When the shim was loaded, for the trace. */
static double loaded;
static int black_run;

static double Now(void)
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/* Runs on the main thread before main. */
__attribute__((constructor)) static void RememberMainThread(void)
{
	main_thread = SDL_ThreadID();
	loaded = Now();
}

void SDL_Delay(Uint32 ms)
{
	void (*real)(Uint32) = (void (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Delay");
	double start;

	if (done || SDL_ThreadID() != main_thread)
	{
		real(ms);
		return;
	}

	start = Now();
	real(ms);
	slept += Now() - start;
	++delays;
	if (ms > 1 && getenv("PRESENT_QUIT_TRACE") != NULL)
		fprintf(stderr, "present_quit: %.1f ms: delay %u ms after %d presents\n", (start - loaded) * 1e3, (unsigned)ms, presents);
}

/* Remembers where the last coloured present and the black run after it end. */
static void NotePresent(int black)
{
	if (black)
	{
		black_end = Now();
		black_slept = slept;
		black_run = coloured_end > 0.0;
	}
	else
	{
		coloured_end = Now();
		coloured_slept = slept;
		black_run = 0;
	}
}

void SDL_RenderPresent(SDL_Renderer *renderer)
{
	void (*real)(SDL_Renderer *) = (void (*)(SDL_Renderer *))dlsym(RTLD_NEXT, "SDL_RenderPresent");
	const char *colour = getenv("PRESENT_QUIT_COLOUR");
	const char *key = getenv("PRESENT_QUIT_KEY");
	int match = 1;
	int black = 0;

	if (done)
	{
		real(renderer);
		return;
	}

	if (colour != NULL)
	{
		unsigned long wanted = strtoul(colour, NULL, 16);
		Uint32 pixel = 0;
		SDL_Rect rect = {0, 0, 1, 1};
		SDL_SetRenderTarget(renderer, NULL);
		if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4) < 0)
			pixel = 0xFFFFFFFF;
		match = (pixel & 0xFFFFFF) == wanted;
		black = (pixel & 0xFFFFFF) == 0;
		if (getenv("PRESENT_QUIT_TRACE") != NULL)
			fprintf(stderr, "present_quit: %.1f ms: present %d pixel %06lx\n", (Now() - loaded) * 1e3, presents + 1, (unsigned long)(pixel & 0xFFFFFF));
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
		const double pause = black_run ? black_end - coloured_end : 0.0;
		const double outside = slept - (black_run ? black_slept - coloured_slept : 0.0);
		struct timespec now;
		SDL_Event quit;
		clock_gettime(CLOCK_REALTIME, &now);
		real(renderer);
		fprintf(stderr, "present_quit: %ld.%09ld after %d presents, waited %.6f: pause %.6f, slept %.6f in %d delays\n", (long)now.tv_sec, now.tv_nsec, presents, pause + outside, pause, outside, delays);
		done = 1;
		SDL_zero(quit);
		quit.type = SDL_QUIT;
		SDL_PushEvent(&quit);
		return;
	}

	real(renderer);
	NotePresent(black);
}
