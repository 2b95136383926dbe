/* The floor of the start-up figures: a bare SDL2 program that does what
 * game-sdl2 must do before its first title frame, the fair way, and nothing
 * more. With the game's default settings it:
 * - opens a resizable window of the game's size (640 x 480) and switches it
 *   to full screen; makes a batching renderer and a 640 x 480 target texture
 *   as the frame buffer;
 * - fits the picture to the renderer's output size as the game does (the
 *   nearest whole scale, letterboxed and centred, with a linearly filtered
 *   copy at the whole scale when the picture is not a whole multiple);
 * - opens the sound device with the game's format and buffer (48000 Hz,
 *   signed 16-bit stereo, 1024 frames, frequency changes allowed), whose
 *   callback writes silence, and starts it;
 * - fills the frame buffer with the colour given as its first argument (hex
 *   RRGGBB) and presents it with the game's copy: the frame buffer (through
 *   the whole-scale copy when there is one) into the picture rectangle of
 *   the window cleared to black.
 * A second argument "window" keeps it windowed. */
#include <SDL.h>

#include <stdlib.h>
#include <string.h>

static void Silence(void *userdata, Uint8 *stream, int length)
{
	(void)userdata;
	memset(stream, 0, (size_t)length);
}

static int Round(int size, int unit)
{
	return (size + unit / 2) / unit;
}

int main(int argc, char **argv)
{
	const unsigned long colour = argc > 1 ? strtoul(argv[1], NULL, 16) : 0x202020;
	const int width = 640, height = 480;
	SDL_Window *window;
	SDL_Renderer *renderer;
	SDL_Texture *framebuffer, *upscaled = NULL;
	SDL_AudioSpec desired, obtained;
	SDL_AudioDeviceID audio;
	SDL_Rect picture;
	SDL_Event event;
	int output_width = width, output_height = height, scale;

	if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) < 0)
		return 1;

	window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
	if (window == NULL)
		return 1;
	if (argc < 3 || strcmp(argv[2], "window") != 0)
		SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
	SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
	renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
	if (renderer == NULL)
		return 1;
	framebuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
	if (framebuffer == NULL)
		return 1;
	SDL_SetTextureBlendMode(framebuffer, SDL_BLENDMODE_NONE);

	if (SDL_GetRendererOutputSize(renderer, &output_width, &output_height) != 0 || output_width <= 0 || output_height <= 0)
	{
		output_width = width;
		output_height = height;
	}
	scale = Round(output_width, width) < Round(output_height, height) ? Round(output_width, width) : Round(output_height, height);
	if (scale < 1)
		scale = 1;
	if ((long long)output_width * height < (long long)output_height * width)
	{
		picture.w = output_width;
		picture.h = (int)((long long)output_width * height / width);
	}
	else
	{
		picture.h = output_height;
		picture.w = (int)((long long)output_height * width / height);
	}
	picture.x = (output_width - picture.w) / 2;
	picture.y = (output_height - picture.h) / 2;
	if (picture.w % width != 0 || picture.h % height != 0)
	{
		SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
		upscaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width * scale, height * scale);
		SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
		if (upscaled != NULL)
			SDL_SetTextureBlendMode(upscaled, SDL_BLENDMODE_NONE);
	}

	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		return 1;
	SDL_zero(desired);
	desired.freq = 48000;
	desired.format = AUDIO_S16;
	desired.channels = 2;
	desired.samples = 1024;
	desired.callback = Silence;
	audio = SDL_OpenAudioDevice(NULL, 0, &desired, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
	if (audio == 0)
		return 1;
	SDL_PauseAudioDevice(audio, 0);

	SDL_SetRenderTarget(renderer, framebuffer);
	SDL_SetRenderDrawColor(renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 0xFF);
	SDL_RenderClear(renderer);
	if (upscaled != NULL)
	{
		SDL_SetRenderTarget(renderer, upscaled);
		SDL_RenderCopy(renderer, framebuffer, NULL, NULL);
	}
	SDL_SetRenderTarget(renderer, NULL);
	SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
	SDL_RenderClear(renderer);
	SDL_RenderCopy(renderer, upscaled != NULL ? upscaled : framebuffer, NULL, &picture);
	SDL_RenderPresent(renderer);

	while (SDL_PollEvent(&event))
	{
	}

	SDL_CloseAudioDevice(audio);
	if (upscaled != NULL)
		SDL_DestroyTexture(upscaled);
	SDL_DestroyTexture(framebuffer);
	SDL_DestroyRenderer(renderer);
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
