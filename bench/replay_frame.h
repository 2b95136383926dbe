// One busy action frame's drawing operations as bench_action_frame writes
// them (BENCH_DUMP_FRAME=<file>), read back for the renderer replays.
#pragma once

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

} // namespace replay
