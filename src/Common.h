// Records and names shared by every part of the game.
#pragma once

// Left, top, right, bottom; right and bottom exclusive.
struct RECT
{
	long long left;
	long long top;
	long long right;
	long long bottom;
};

enum Direction
{
	FACING_LEFT = 0,
	FACING_UP = 1,
	FACING_RIGHT = 2,
	FACING_DOWN = 3,
	FACING_TOWARD_PLAYER = 4, // script operations only
	FACING_KEEP = 5           // script operations only
};

// In-use bit of every pooled record (NPCs, boss parts, bullets, carets).
constexpr int STATE_ALIVE = 0x80;

// `value` held to lo..hi (lo <= hi).
template <typename T>
constexpr T Clamp(T value, T lo, T hi)
{
	return value < lo ? lo : (hi < value ? hi : value);
}

// Results of modal loops and of the interpreter step.
enum
{
	MODAL_QUIT = 0,
	MODAL_CONTINUE = 1,
	MODAL_RESTART = 2
};

// Extents from an object's position to its box edges, in world units; front
// is the side the object faces.
struct SIDE_BOX
{
	int front;
	int top;
	int back;
	int bottom;
};
