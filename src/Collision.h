// The collision vocabulary shared by the player's, the NPCs', the bosses' and
// the bullets' tile passes: the bits they leave in hit_flags and the tile
// attribute codes they read from the map.
#pragma once

enum HitFlag : unsigned int
{
	HIT_WALL_LEFT = 0x1,
	HIT_CEILING = 0x2,
	HIT_WALL_RIGHT = 0x4,
	HIT_FLOOR = 0x8,
	HIT_SLOPE_RISE = 0x10, // floor slope rising to the right (G, H)
	HIT_SLOPE_FALL = 0x20, // floor slope falling to the right (E, F)
	HIT_CEIL_FALL = 0x40,  // ceiling slope C or D
	HIT_CEIL_RISE = 0x80,  // ceiling slope A or B
	HIT_WATER = 0x100,
	HIT_BLOCK = 0x200,
	HIT_DAMAGE = 0x400,
	HIT_DAMAGE_W = 0x800,
	HIT_VECT_LEFT = 0x1000,
	HIT_VECT_UP = 0x2000,
	HIT_VECT_RIGHT = 0x4000,
	HIT_VECT_DOWN = 0x8000,
	// A floor slope of this kind was among the tiles tested, touched or not.
	HIT_TRIANGLE_E = 0x10000,
	HIT_TRIANGLE_F = 0x20000,
	HIT_TRIANGLE_G = 0x40000,
	HIT_TRIANGLE_H = 0x80000
};

// The eight low bits: both walls, ceiling, floor and the four slopes.
constexpr unsigned int HIT_ANY_SOLID = 0xFF;
// Either wall.
constexpr unsigned int HIT_SIDE_WALLS = HIT_WALL_LEFT | HIT_WALL_RIGHT;

// Tile attributes as the collision passes read them (GetAttribute). Below
// 0x20 a tile is drawn behind the actors, from 0x40 to 0x7F in front of them.
// What each code does differs between the player, NPCs, boss parts and
// bullets; each pass says so in its own table.
enum TileAttribute : unsigned int
{
	ATTR_WATER_BACK = 0x02,           // water, drawn behind
	ATTR_NPC_BLOCK_BACK = 0x03,       // solid for NPCs only, drawn behind
	ATTR_NPC_WATER_BLOCK_BACK = 0x04, // solid water for NPCs only, drawn behind
	ATTR_ACTOR_BLOCK_BACK = 0x05,     // solid for the player and NPCs, not bullets
	ATTR_WALL = 0x41,                 // solid for everything
	ATTR_SPIKES = 0x42,               // hurts the player
	ATTR_BREAKABLE = 0x43,            // a wall that some shots break
	ATTR_NPC_WALL = 0x44,             // solid for NPCs without NPC_ATTR_PASS_44
	ATTR_PLAYER_BLOCK = 0x46,         // solid for the player only
	ATTR_SLOPE_FIRST = 0x50,          // slopes A..H: 0x50 .. 0x57
	ATTR_SLOPE_LAST = 0x57,
	ATTR_WATER = 0x60,
	ATTR_WATER_WALL = 0x61,
	ATTR_WATER_SPIKES = 0x62,
	ATTR_WATER_NPC_WALL = 0x64,
	ATTR_WATER_SLOPE_FIRST = 0x70, // slopes A..H under water: 0x70 .. 0x77
	ATTR_WATER_SLOPE_LAST = 0x77,
	ATTR_CURRENT_FIRST = 0x80, // currents left, up, right, down: 0x80 .. 0x83
	ATTR_CURRENT_LAST = 0x83,
	ATTR_WATER_CURRENT_FIRST = 0xA0, // the same under water: 0xA0 .. 0xA3
	ATTR_WATER_CURRENT_LAST = 0xA3
};
