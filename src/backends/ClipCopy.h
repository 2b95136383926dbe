// Clipping a copy between surfaces: the source rectangle to the source
// surface, then its destination to the destination surface, moving each with
// the other. Shared by the renderers.
#pragma once

#include <cstddef>

#include "Rendering.h"

// `rect` of a source_width x source_height surface copied with its top-left
// corner at (x, y) of a destination_width x destination_height one. False
// when nothing is left; else the clipped source and destination rectangles,
// of equal size. 128-bit arithmetic: the 64-bit rectangle and position may
// lie anywhere; negative sizes count as 0.
inline bool RenderBackend_ClipCopy(const RenderBackend_Rect *rect, size_t source_width, size_t source_height, long long x, long long y, size_t destination_width, size_t destination_height, RenderBackend_Rect *source_out, RenderBackend_Rect *destination_out)
{
	typedef __int128 wide;

	wide source_left = rect->left;
	wide source_top = rect->top;
	wide source_right = rect->right;
	wide source_bottom = rect->bottom;

	if (source_right < source_left)
		source_right = source_left;
	if (source_bottom < source_top)
		source_bottom = source_top;

	// Source pixel (u, v) lands on destination pixel (u + offset_x, v + offset_y).
	const wide offset_x = (wide)x - rect->left;
	const wide offset_y = (wide)y - rect->top;

	if (source_left < 0)
		source_left = 0;
	if (source_top < 0)
		source_top = 0;
	if (source_right > (wide)source_width)
		source_right = (wide)source_width;
	if (source_bottom > (wide)source_height)
		source_bottom = (wide)source_height;

	wide destination_left = source_left + offset_x;
	wide destination_top = source_top + offset_y;
	wide destination_right = source_right + offset_x;
	wide destination_bottom = source_bottom + offset_y;

	if (destination_left < 0)
		destination_left = 0;
	if (destination_top < 0)
		destination_top = 0;
	if (destination_right > (wide)destination_width)
		destination_right = (wide)destination_width;
	if (destination_bottom > (wide)destination_height)
		destination_bottom = (wide)destination_height;

	if (destination_right <= destination_left || destination_bottom <= destination_top)
		return false;

	destination_out->left = (long long)destination_left;
	destination_out->top = (long long)destination_top;
	destination_out->right = (long long)destination_right;
	destination_out->bottom = (long long)destination_bottom;

	source_out->left = (long long)(destination_left - offset_x);
	source_out->top = (long long)(destination_top - offset_y);
	source_out->right = (long long)(destination_right - offset_x);
	source_out->bottom = (long long)(destination_bottom - offset_y);
	return true;
}
