// One busy action frame's drawing operations (written by bench_action_frame
// with BENCH_DUMP_FRAME=<file>), replayed through game-sdl2's renderer and,
// side by side in the same loop, through a bare sequence of the same SDL
// calls on textures of the same sizes and pixels: the floor. Each iteration
// draws the frame and presents it once each way.
//
//   SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software BENCH_FRAME=<file> bench_sdl2_replay
//
// Counters: "renderer_us" and "floor_us" per frame, "ratio" the first over
// the second.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/Rendering.h"
#include "backends/sdl2/RenderingInternal.h"

namespace
{

struct DumpedSurface
{
	size_t width = 0, height = 0;
	bool render_target = false;
	bool framebuffer = false;
	std::vector<unsigned char> rgba; // empty when nothing reads it
};

struct DumpedOp
{
	bool blit;
	int source, destination;
	RenderBackend_Rect rect;
	long long x, y;
	bool colour_key;
	unsigned char red, green, blue;
};

struct Dump
{
	std::map<int, DumpedSurface> surfaces;
	std::vector<DumpedOp> ops;
	size_t glyphs = 0;
};

bool ReadDump(const char *path, Dump *dump)
{
	std::ifstream file(path);
	if (!file)
		return false;
	std::string line;
	while (std::getline(file, line))
	{
		std::istringstream in(line);
		std::string word;
		in >> word;
		if (word == "surface")
		{
			int id, target, framebuffer;
			DumpedSurface surface;
			std::string hex;
			in >> id >> surface.width >> surface.height >> target >> framebuffer >> hex;
			surface.render_target = target != 0;
			surface.framebuffer = framebuffer != 0;
			if (hex != "-")
				for (size_t i = 0; i + 1 < hex.size(); i += 2)
					surface.rgba.push_back(static_cast<unsigned char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
			dump->surfaces[id] = surface;
		}
		else if (word == "blit" || word == "fill")
		{
			DumpedOp op = {};
			op.blit = word == "blit";
			int key = 0, r = 0, g = 0, b = 0;
			if (op.blit)
				in >> op.source >> op.destination >> op.rect.left >> op.rect.top >> op.rect.right >> op.rect.bottom >> op.x >> op.y >> key;
			else
				in >> op.destination >> op.rect.left >> op.rect.top >> op.rect.right >> op.rect.bottom >> r >> g >> b;
			op.colour_key = key != 0;
			op.red = static_cast<unsigned char>(r);
			op.green = static_cast<unsigned char>(g);
			op.blue = static_cast<unsigned char>(b);
			dump->ops.push_back(op);
		}
		else if (word == "glyphs")
		{
			in >> dump->glyphs;
		}
	}
	return !dump->ops.empty();
}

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

bool ClipFillRect(const RenderBackend_Rect &rect, size_t width, size_t height, SDL_Rect *out)
{
	const long long left = std::max(rect.left, 0LL), top = std::max(rect.top, 0LL);
	const long long right = std::min(rect.right, static_cast<long long>(width)), bottom = std::min(rect.bottom, static_cast<long long>(height));
	if (right <= left || bottom <= top)
		return false;
	*out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
	return true;
}

std::vector<unsigned char> RgbOf(const std::vector<unsigned char> &rgba)
{
	std::vector<unsigned char> rgb;
	rgb.reserve(rgba.size() / 4 * 3);
	for (size_t i = 0; i + 3 < rgba.size(); i += 4)
		rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
	return rgb;
}

// As the game's upload makes them: pure black is transparent.
std::vector<unsigned char> KeyedRgba(const std::vector<unsigned char> &rgba)
{
	std::vector<unsigned char> keyed(rgba);
	for (size_t i = 0; i + 3 < keyed.size(); i += 4)
		keyed[i + 3] = keyed[i] == 0 && keyed[i + 1] == 0 && keyed[i + 2] == 0 ? 0 : 0xFF;
	return keyed;
}

void BM_ReplayFrame(benchmark::State &state)
{
	const char *path = std::getenv("BENCH_FRAME");
	Dump dump;
	if (path == nullptr || !ReadDump(path, &dump))
	{
		state.SkipWithError("set BENCH_FRAME to a frame written by bench_action_frame");
		return;
	}

	size_t fb_width = 0, fb_height = 0;
	for (const auto &entry : dump.surfaces)
		if (entry.second.framebuffer)
		{
			fb_width = entry.second.width;
			fb_height = entry.second.height;
		}
	if (fb_width == 0 || SDL_Init(SDL_INIT_VIDEO) < 0)
	{
		state.SkipWithError("no framebuffer in the frame, or SDL_Init failed");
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

	// The game renderer's surfaces and the floor's textures, with the same pixels.
	std::map<int, RenderBackend_Surface *> game_surfaces;
	std::map<int, SDL_Texture *> bare_textures;
	std::vector<SDL_Texture *> owned;
	SDL_Texture *bare_framebuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, static_cast<int>(fb_width), static_cast<int>(fb_height));
	SDL_SetTextureBlendMode(bare_framebuffer, SDL_BLENDMODE_NONE);
	owned.push_back(bare_framebuffer);
	for (const auto &entry : dump.surfaces)
	{
		const DumpedSurface &dumped = entry.second;
		if (dumped.framebuffer)
		{
			game_surfaces[entry.first] = framebuffer;
			bare_textures[entry.first] = bare_framebuffer;
			continue;
		}
		RenderBackend_Surface *surface = RenderBackend_CreateSurface(dumped.width, dumped.height, dumped.render_target);
		SDL_Texture *texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, dumped.render_target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, static_cast<int>(dumped.width), static_cast<int>(dumped.height));
		if (surface == nullptr || texture == nullptr)
		{
			state.SkipWithError("could not make a surface");
			return;
		}
		owned.push_back(texture);
		if (!dumped.rgba.empty())
		{
			const std::vector<unsigned char> rgb = RgbOf(dumped.rgba);
			RenderBackend_UploadSurface(surface, rgb.data(), dumped.width, dumped.height);
			const std::vector<unsigned char> keyed = KeyedRgba(dumped.rgba);
			SDL_UpdateTexture(texture, nullptr, keyed.data(), static_cast<int>(dumped.width * 4));
		}
		game_surfaces[entry.first] = surface;
		bare_textures[entry.first] = texture;
	}

	std::vector<BareOp> bare;
	for (const DumpedOp &op : dump.ops)
	{
		BareOp b = {};
		b.blit = op.blit;
		b.destination = bare_textures[op.destination];
		const DumpedSurface &destination = dump.surfaces[op.destination];
		if (op.blit)
		{
			const DumpedSurface &source = dump.surfaces[op.source];
			b.source = bare_textures[op.source];
			b.colour_key = op.colour_key;
			if (!RenderBackend_SDL2_ClipCopy(&op.rect, source.width, source.height, op.x, op.y, destination.width, destination.height, &b.source_rect, &b.destination_rect))
				continue;
		}
		else
		{
			if (!ClipFillRect(op.rect, destination.width, destination.height, &b.destination_rect))
				continue;
			b.red = op.red;
			b.green = op.green;
			b.blue = op.blue;
			b.alpha = op.red == 0 && op.green == 0 && op.blue == 0 ? 0 : 0xFF;
		}
		bare.push_back(b);
	}
	const SDL_Rect window_rect = RenderBackend_SDL2_GetWindowRect();

	using Clock = std::chrono::steady_clock;
	Clock::duration game_time{}, bare_time{};
	for (auto _ : state)
	{
		const Clock::time_point t0 = Clock::now();
		for (const DumpedOp &op : dump.ops)
		{
			if (op.blit)
				RenderBackend_Blit(game_surfaces[op.source], &op.rect, game_surfaces[op.destination], static_cast<long>(op.x), static_cast<long>(op.y), op.colour_key);
			else
				RenderBackend_ColourFill(game_surfaces[op.destination], &op.rect, op.red, op.green, op.blue);
		}
		RenderBackend_DrawScreen();
		const Clock::time_point t1 = Clock::now();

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
		SDL_SetRenderTarget(renderer, nullptr);
		SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
		SDL_RenderClear(renderer);
		SDL_RenderCopy(renderer, bare_framebuffer, nullptr, &window_rect);
		SDL_RenderPresent(renderer);
		const Clock::time_point t2 = Clock::now();

		game_time += t1 - t0;
		bare_time += t2 - t1;
	}

	const double n = static_cast<double>(state.iterations());
	const double game_us = std::chrono::duration<double, std::micro>(game_time).count() / n;
	const double bare_us = std::chrono::duration<double, std::micro>(bare_time).count() / n;
	state.counters["renderer_us"] = game_us;
	state.counters["floor_us"] = bare_us;
	state.counters["ratio"] = bare_us > 0 ? game_us / bare_us : 0;
	state.counters["ops"] = static_cast<double>(dump.ops.size());
	state.counters["glyphs_left_out"] = static_cast<double>(dump.glyphs);

	for (SDL_Texture *texture : owned)
		SDL_DestroyTexture(texture);
	for (const auto &entry : game_surfaces)
		if (entry.second != framebuffer)
			RenderBackend_FreeSurface(entry.second);
	RenderBackend_Deinit();
	SDL_Quit();
}

} // namespace

BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
