// One busy action frame's drawing operations (written by bench_action_frame
// with BENCH_DUMP_FRAME=<file>), replayed through game-sdl2's renderer and,
// side by side in the same loop, through a bare sequence of the same SDL
// calls on textures of the same sizes and pixels: the floor. Each iteration
// draws the frame and presents it once each way. Both present alike: the
// frame texture is copied to the window's letterbox, through a linearly
// filtered texture at the whole scale when the picture is not a whole
// multiple of the frame (as in the full-screen mode's 1920 x 1080).
//
//   SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software BENCH_FRAME=<file> bench_sdl2_replay
//
// Arguments: the window's width and height. A window larger than the frame
// is resized after start-up and the renderer hears of it as the game's does,
// through the platform's event pass.
// Counters: "renderer_us" and "floor_us" per frame, "ratio" the first over
// the second; "same_picture" 1 when both left the same pixels in the window.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <map>
#include <vector>

#include "backends/Letterbox.h"
#include "backends/Platform.h"
#include "backends/Rendering.h"
#include "backends/sdl2/RenderingInternal.h"
#include "backends/sdl2/Window.h"
#include "replay_frame.h"

namespace
{

// The floor's version of one operation: every rectangle already clipped.
struct BareOp
{
	bool blit;
	SDL_Texture *source;
	SDL_Texture *destination;
	SDL_Rect source_rect, destination_rect;
	bool colour_key;
	unsigned char red, green, blue, alpha;
};

// As the game's upload makes them: pure black is transparent.
std::vector<unsigned char> KeyedRgba(const std::vector<unsigned char> &rgba)
{
	std::vector<unsigned char> keyed(rgba);
	for (size_t i = 0; i + 3 < keyed.size(); i += 4)
		keyed[i + 3] = keyed[i] == 0 && keyed[i + 1] == 0 && keyed[i + 2] == 0 ? 0 : 0xFF;
	return keyed;
}

std::vector<unsigned char> ReadWindow(SDL_Renderer *renderer, int width, int height)
{
	std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
	SDL_SetRenderTarget(renderer, nullptr);
	if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) < 0)
		pixels.clear();
	return pixels;
}

void BM_ReplayFrame(benchmark::State &state)
{
	replay::Dump dump;
	int window_width = 0, window_height = 0;
	if (!replay::LoadFrame(state, &dump, &window_width, &window_height))
		return;
	const size_t fb_width = dump.framebuffer_width, fb_height = dump.framebuffer_height;
	if (SDL_Init(SDL_INIT_VIDEO) < 0)
	{
		state.SkipWithError("SDL_Init failed");
		return;
	}

	RenderBackend_Surface *framebuffer = RenderBackend_Init("replay", fb_width, fb_height, false);
	if (framebuffer == nullptr)
	{
		state.SkipWithError("RenderBackend_Init failed");
		SDL_Quit();
		return;
	}
	SDL_Renderer *renderer = RenderBackend_SDL2_GetRenderer();

	// The resize a full-screen window brings, delivered through the event pass.
	SDL_SetWindowSize(window, window_width, window_height);
	Backend_SystemTask(true);
	int output_width = 0, output_height = 0;
	SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
	const RenderBackend_Letterbox letterbox = RenderBackend_ComputeLetterbox(static_cast<size_t>(output_width), static_cast<size_t>(output_height), fb_width, fb_height);
	const SDL_Rect window_rect = {letterbox.x, letterbox.y, letterbox.width, letterbox.height};
	const SDL_Rect game_rect = RenderBackend_SDL2_GetWindowRect();
	if (output_width != window_width || output_height != window_height || !SDL_RectEquals(&window_rect, &game_rect) || letterbox.upscaled != (RenderBackend_SDL2_GetUpscaledFramebufferTexture() != nullptr))
	{
		state.SkipWithError("the window did not take the size, or the renderer did not hear of it");
		RenderBackend_Deinit();
		SDL_Quit();
		return;
	}

	// The game renderer's surfaces and the floor's textures, with the same pixels.
	replay::GameFrame game;
	if (!replay::MakeGameFrame(dump, framebuffer, &game))
	{
		state.SkipWithError("could not make a surface");
		return;
	}
	std::map<int, SDL_Texture *> bare_textures;
	std::vector<SDL_Texture *> owned;
	SDL_Texture *bare_framebuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, static_cast<int>(fb_width), static_cast<int>(fb_height));
	SDL_SetTextureBlendMode(bare_framebuffer, SDL_BLENDMODE_NONE);
	owned.push_back(bare_framebuffer);
	SDL_Texture *bare_upscaled = nullptr;
	if (letterbox.upscaled)
	{
		SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
		bare_upscaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, static_cast<int>(letterbox.upscaled_width), static_cast<int>(letterbox.upscaled_height));
		SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
		SDL_SetTextureBlendMode(bare_upscaled, SDL_BLENDMODE_NONE);
		owned.push_back(bare_upscaled);
	}
	for (const auto &entry : dump.surfaces)
	{
		const replay::DumpedSurface &dumped = entry.second;
		if (dumped.framebuffer)
		{
			bare_textures[entry.first] = bare_framebuffer;
			continue;
		}
		SDL_Texture *texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, dumped.render_target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, static_cast<int>(dumped.width), static_cast<int>(dumped.height));
		if (texture == nullptr)
		{
			state.SkipWithError("could not make a texture");
			return;
		}
		owned.push_back(texture);
		if (!dumped.rgba.empty())
		{
			const std::vector<unsigned char> keyed = KeyedRgba(dumped.rgba);
			SDL_UpdateTexture(texture, nullptr, keyed.data(), static_cast<int>(dumped.width * 4));
		}
		bare_textures[entry.first] = texture;
	}

	std::vector<BareOp> bare;
	for (const replay::DumpedOp &op : dump.ops)
	{
		BareOp b = {};
		b.blit = op.blit;
		b.destination = bare_textures[op.destination];
		const replay::DumpedSurface &destination = dump.surfaces[op.destination];
		if (op.blit)
		{
			const replay::DumpedSurface &source = dump.surfaces[op.source];
			b.source = bare_textures[op.source];
			b.colour_key = op.colour_key;
			if (!RenderBackend_SDL2_ClipCopy(&op.rect, source.width, source.height, op.x, op.y, destination.width, destination.height, &b.source_rect, &b.destination_rect))
				continue;
		}
		else
		{
			int rect[4];
			if (!replay::ClipFillRect(op.rect, destination.width, destination.height, rect))
				continue;
			b.destination_rect = {rect[0], rect[1], rect[2], rect[3]};
			b.red = op.red;
			b.green = op.green;
			b.blue = op.blue;
			b.alpha = op.red == 0 && op.green == 0 && op.blue == 0 ? 0 : 0xFF;
		}
		bare.push_back(b);
	}

	const auto draw_game = [&game]() { replay::DrawGameFrame(game); };
	const auto draw_floor = [&]() {
		for (const BareOp &op : bare)
		{
			if (op.blit)
			{
				SDL_SetTextureBlendMode(op.source, op.colour_key ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
				SDL_SetRenderTarget(renderer, op.destination);
				SDL_RenderCopy(renderer, op.source, &op.source_rect, &op.destination_rect);
			}
			else
			{
				SDL_SetRenderDrawColor(renderer, op.red, op.green, op.blue, op.alpha);
				SDL_SetRenderTarget(renderer, op.destination);
				SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
				SDL_RenderFillRect(renderer, &op.destination_rect);
				SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
			}
		}
		if (bare_upscaled != nullptr)
		{
			SDL_SetRenderTarget(renderer, bare_upscaled);
			SDL_RenderCopy(renderer, bare_framebuffer, nullptr, nullptr);
		}
		SDL_SetRenderTarget(renderer, nullptr);
		SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
		SDL_RenderClear(renderer);
		SDL_RenderCopy(renderer, bare_upscaled != nullptr ? bare_upscaled : bare_framebuffer, nullptr, &window_rect);
		SDL_RenderPresent(renderer);
	};

	replay::TimeSideBySide(
		state, []() {}, draw_game, draw_floor);

	// Outside the timing: the picture each way.
	draw_game();
	const std::vector<unsigned char> game_picture = ReadWindow(renderer, output_width, output_height);
	draw_floor();
	const std::vector<unsigned char> bare_picture = ReadWindow(renderer, output_width, output_height);

	replay::CountFrame(state, dump, game_picture, bare_picture);

	for (SDL_Texture *texture : owned)
		SDL_DestroyTexture(texture);
	replay::FreeGameFrame(&game);
	RenderBackend_Deinit();
	SDL_Quit();
}

} // namespace

BENCHMARK(BM_ReplayFrame)->Args({640, 480})->Args({1920, 1080})->ArgNames({"width", "height"})->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
