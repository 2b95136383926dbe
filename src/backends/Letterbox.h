// Where the framebuffer goes inside a window: the whole-number scale nearest
// to the window (at least 1), the picture letterboxed and centred, and whether
// the picture is not a whole multiple of the framebuffer (then a linearly
// filtered copy at the whole scale is drawn into it). Shared by the renderers
// and the headless back end.
#pragma once

#include <cstddef>

struct RenderBackend_Letterbox
{
	size_t scale;
	int x, y, width, height; // the picture rectangle inside the window
	bool upscaled;
	size_t upscaled_width;  // framebuffer width x scale
	size_t upscaled_height; // framebuffer height x scale
};

inline RenderBackend_Letterbox RenderBackend_ComputeLetterbox(size_t window_width, size_t window_height, size_t framebuffer_width, size_t framebuffer_height)
{
	RenderBackend_Letterbox result;

	const unsigned long long W = window_width;
	const unsigned long long H = window_height;
	const unsigned long long F = framebuffer_width != 0 ? framebuffer_width : 1;
	const unsigned long long G = framebuffer_height != 0 ? framebuffer_height : 1;

	// Each ratio rounded to the nearest whole number; the smaller one wins.
	const unsigned long long scale_x = (W + F / 2) / F;
	const unsigned long long scale_y = (H + G / 2) / G;
	unsigned long long s = scale_x < scale_y ? scale_x : scale_y;

	if (s == 0)
		s = 1;

	const unsigned long long upscaled_width = F * s;
	const unsigned long long upscaled_height = G * s;

	unsigned long long picture_width, picture_height;

	if (W * upscaled_height < H * upscaled_width)
	{
		picture_width = W;
		picture_height = W * upscaled_height / upscaled_width;
	}
	else
	{
		picture_height = H;
		picture_width = H * upscaled_width / upscaled_height;
	}

	result.scale = static_cast<size_t>(s);
	result.width = static_cast<int>(picture_width);
	result.height = static_cast<int>(picture_height);
	result.x = static_cast<int>((W - picture_width) >> 1);
	result.y = static_cast<int>((H - picture_height) >> 1);
	result.upscaled = picture_width % F != 0 || picture_height % G != 0;
	result.upscaled_width = static_cast<size_t>(upscaled_width);
	result.upscaled_height = static_cast<size_t>(upscaled_height);

	return result;
}
