// The slope tiles' surface lines, shared by the player's and the NPCs' tile
// passes (and so kept in one place).
#pragma once

#include "Collision.h"

// Slopes A..H in attribute order (0x50..0x57). The surface runs at half a
// pixel a pixel: `rise` is +1 when the line goes down to the right, -1 when
// it goes up; `offset` shifts it from the tile's centre line.
struct SLOPE_SHAPE
{
	int rise;
	int offset;
	bool floor;             // E..H: floors; A..D: ceilings
	unsigned int slope_bit; // floors: HIT_SLOPE_FALL or HIT_SLOPE_RISE
	unsigned int kind_bit;  // floors: HIT_TRIANGLE_E..H
};

constexpr SLOPE_SHAPE kSlopeShapes[8] = {
	{-1, 0x800, false, 0, 0},
	{-1, -0x800, false, 0, 0},
	{1, -0x800, false, 0, 0},
	{1, 0x800, false, 0, 0},
	{1, -0x800, true, HIT_SLOPE_FALL, HIT_TRIANGLE_E},
	{1, 0x800, true, HIT_SLOPE_FALL, HIT_TRIANGLE_F},
	{-1, 0x800, true, HIT_SLOPE_RISE, HIT_TRIANGLE_G},
	{-1, -0x800, true, HIT_SLOPE_RISE, HIT_TRIANGLE_H}};

// The height of the surface of a slope in tile (tx, ty) above world x `x`;
// the half of the offset from the tile's centre rounds toward zero.
inline int SlopeLineY(int x, int tx, int ty, int rise, int offset)
{
	const int dx = x - tx * 0x2000;
	return ty * 0x2000 + rise * (dx / 2) + offset;
}
