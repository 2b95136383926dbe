// One busy action frame's drawing operations as bench_action_frame writes
// them (BENCH_DUMP_FRAME=<file>), read back for the renderer replays.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/Rendering.h"

namespace replay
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
	size_t framebuffer_width = 0, framebuffer_height = 0;
};

inline bool ReadDump(const char *path, Dump *dump)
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
			if (surface.framebuffer)
			{
				dump->framebuffer_width = surface.width;
				dump->framebuffer_height = surface.height;
			}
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
	return !dump->ops.empty() && dump->framebuffer_width != 0;
}

// A fill rectangle clipped to a width x height surface, as {x, y, w, h};
// false when nothing is left.
inline bool ClipFillRect(const RenderBackend_Rect &rect, size_t width, size_t height, int out[4])
{
	const long long left = rect.left > 0 ? rect.left : 0, top = rect.top > 0 ? rect.top : 0;
	const long long right = rect.right < static_cast<long long>(width) ? rect.right : static_cast<long long>(width);
	const long long bottom = rect.bottom < static_cast<long long>(height) ? rect.bottom : static_cast<long long>(height);
	if (right <= left || bottom <= top)
		return false;
	out[0] = static_cast<int>(left);
	out[1] = static_cast<int>(top);
	out[2] = static_cast<int>(right - left);
	out[3] = static_cast<int>(bottom - top);
	return true;
}

inline std::vector<unsigned char> RgbOf(const std::vector<unsigned char> &rgba)
{
	std::vector<unsigned char> rgb;
	rgb.reserve(rgba.size() / 4 * 3);
	for (size_t i = 0; i + 3 < rgba.size(); i += 4)
		rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
	return rgb;
}

// The frame named by BENCH_FRAME and the window size the benchmark's two
// arguments give; false after SkipWithError.
inline bool LoadFrame(benchmark::State &state, Dump *dump, int *window_width, int *window_height)
{
	*window_width = static_cast<int>(state.range(0));
	*window_height = static_cast<int>(state.range(1));
	const char *path = std::getenv("BENCH_FRAME");
	if (path == nullptr || !ReadDump(path, dump))
	{
		state.SkipWithError("set BENCH_FRAME to a frame written by bench_action_frame");
		return false;
	}
	return true;
}

// The game's version of one operation, its surfaces looked up beforehand.
struct GameOp
{
	const DumpedOp *op;
	RenderBackend_Surface *source;
	RenderBackend_Surface *destination;
};

struct GameFrame
{
	RenderBackend_Surface *framebuffer = nullptr;
	std::map<int, RenderBackend_Surface *> surfaces;
	std::vector<GameOp> ops;
};

// The game renderer's surfaces with the dumped pixels (the dumped framebuffer
// is the renderer's), and the operations on them; false when a surface could
// not be made.
inline bool MakeGameFrame(const Dump &dump, RenderBackend_Surface *framebuffer, GameFrame *frame)
{
	frame->framebuffer = framebuffer;
	for (const auto &entry : dump.surfaces)
	{
		const DumpedSurface &dumped = entry.second;
		RenderBackend_Surface *surface = dumped.framebuffer ? framebuffer : RenderBackend_CreateSurface(dumped.width, dumped.height, dumped.render_target);
		if (surface == nullptr)
			return false;
		frame->surfaces[entry.first] = surface;
		if (!dumped.framebuffer && !dumped.rgba.empty())
		{
			const std::vector<unsigned char> rgb = RgbOf(dumped.rgba);
			RenderBackend_UploadSurface(surface, rgb.data(), dumped.width, dumped.height);
		}
	}
	for (const DumpedOp &op : dump.ops)
		frame->ops.push_back({&op, op.blit ? frame->surfaces[op.source] : nullptr, frame->surfaces[op.destination]});
	return true;
}

// The frame through the game's renderer, presented.
inline void DrawGameFrame(const GameFrame &frame)
{
	for (const GameOp &game : frame.ops)
	{
		const DumpedOp &op = *game.op;
		if (op.blit)
			RenderBackend_Blit(game.source, &op.rect, game.destination, static_cast<long>(op.x), static_cast<long>(op.y), op.colour_key);
		else
			RenderBackend_ColourFill(game.destination, &op.rect, op.red, op.green, op.blue);
	}
	RenderBackend_DrawScreen();
}

inline void FreeGameFrame(GameFrame *frame)
{
	for (const auto &entry : frame->surfaces)
		if (entry.second != frame->framebuffer)
			RenderBackend_FreeSurface(entry.second);
	frame->surfaces.clear();
	frame->ops.clear();
}

// Draws the frame once each way per iteration and sets the counters: the
// microseconds per frame of each ("renderer_us", "floor_us") and their
// "ratio". `finish` waits until what was drawn is done; it runs before each
// timed draw and inside its timing at the end. The two take turns going
// first, so that neither always follows the other's present.
template <typename Finish, typename DrawGame, typename DrawFloor>
void TimeSideBySide(benchmark::State &state, const Finish &finish, const DrawGame &draw_game, const DrawFloor &draw_floor)
{
	using Clock = std::chrono::steady_clock;
	Clock::duration game_time{}, floor_time{};
	const auto timed = [&finish](const auto &draw) {
		finish();
		const Clock::time_point start = Clock::now();
		draw();
		finish();
		return Clock::now() - start;
	};
	bool game_first = true;
	for (auto _ : state)
	{
		if (game_first)
		{
			game_time += timed(draw_game);
			floor_time += timed(draw_floor);
		}
		else
		{
			floor_time += timed(draw_floor);
			game_time += timed(draw_game);
		}
		game_first = !game_first;
	}
	const double n = static_cast<double>(state.iterations());
	const double game_us = std::chrono::duration<double, std::micro>(game_time).count() / n;
	const double floor_us = std::chrono::duration<double, std::micro>(floor_time).count() / n;
	state.counters["renderer_us"] = game_us;
	state.counters["floor_us"] = floor_us;
	state.counters["ratio"] = floor_us > 0 ? game_us / floor_us : 0;
}

// The counters that describe the frame and the check of the pictures.
inline void CountFrame(benchmark::State &state, const Dump &dump, const std::vector<unsigned char> &game_picture, const std::vector<unsigned char> &floor_picture)
{
	state.counters["ops"] = static_cast<double>(dump.ops.size());
	state.counters["glyphs_left_out"] = static_cast<double>(dump.glyphs);
	state.counters["same_picture"] = !game_picture.empty() && game_picture == floor_picture ? 1 : 0;
}

} // namespace replay
