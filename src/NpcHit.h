// NPCs against tiles and bullets, and what the boss parts' own passes share
// with them.
#pragma once

#include "NpChar.h"

struct BULLET;

void HitNpCharMap();
void HitNpCharBullet();

// Each ORs its collision bits into the NPC's hit_flags; the boss map pass
// uses them too.
void JadgeHitNpCharBlock(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleA(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleB(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleC(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleD(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleE(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleF(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleG(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharTriangleH(NPCHAR *npc, int tx, int ty);
void JudgeHitNpCharWater(NPCHAR *npc, int tx, int ty);
// All the judges an NPC runs for one tile of the given attribute, in order.
void JudgeHitNpCharTile(NPCHAR *npc, unsigned int attribute, int tx, int ty);

// ---------------------------------------------------------------------------
// Shared by the NPC and boss passes

// A tile's offset from a record's base tile.
struct TILE_OFFSET
{
	int x;
	int y;
};

// How many of NPC_MAP_TILES a map pass tests: a record of size class below 3,
// a large NPC, a large boss part.
enum
{
	NPC_MAP_TILES_SMALL = 4,
	NPC_MAP_TILES_LARGE = 9,
	BOSS_MAP_TILES_LARGE = 16
};

// The tiles around a record's base tile, in the order the map passes test
// them; each pass takes the first `count` of them.
constexpr TILE_OFFSET NPC_MAP_TILES[BOSS_MAP_TILES_LARGE] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1},
	{2, 2}, {0, 2}, {1, 2}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {0, -1}, {1, -1}, {2, -1}};

// The bullet's box (x +- half_w, y +- half_h) overlaps the record's hit box,
// which uses its back extent on both sides; strict on all four sides.
bool BulletHitsBox(const NPCHAR &npc, const BULLET &bul, int half_w, int half_h);
// One bullet against one record of the bullet pass, a record the pass tests
// at all: the bullet's damage when it hurts the record, its stop or lost hit
// when the record shields, nothing when their boxes miss.
void HitNpCharWithBullet(NPCHAR &npc, BULLET &bul);
// The missile kinds, which lose one hit on a shield instead of stopping.
bool IsMissile(const BULLET &bul);
// A shootable record is hurt by a bullet whose enemy box overlaps it, or,
// when it also blocks shots, whose block box does.
bool BulletHurts(const NPCHAR &npc, const BULLET &bul);
// A record that blocks shots without being shootable meets a bullet whose
// block box overlaps it.
bool BulletMeetsShield(const NPCHAR &npc, const BULLET &bul);

// What a hit left of a record's life.
enum NPC_HURT
{
	NPC_HURT_ALIVE, // life still above 0
	NPC_HURT_EVENT, // life 0, its death event started
	NPC_HURT_DEAD   // life 0 and no event: the caller ends the record its own way
};

// Takes `damage` off the record's life. At 0 or below the life stays 0 and,
// while the player is alive, a record with NPC_ATTR_DEATH_EVENT starts its
// event, unless it was at 0 already (its event has started).
NPC_HURT TakeNpCharDamage(NPCHAR &npc, int damage);
// The sparks of a hit that did not kill: three carets of kind 11 at (x, y),
// then `sound`.
void SetHitSparks(int x, int y, int sound);

// The death smoke by size class: puffs[0], [1] or [2] puffs for class 1, 2 or
// 3, none for any other class.
constexpr int NPC_SMOKE_ON_DEATH[3] = {3, 7, 12};   // LoseNpChar
constexpr int NPC_SMOKE_ON_REMOVAL[3] = {4, 8, 16}; // removal with smoke, a boss part's death

// The record's death smoke: SetDestroyNpChar at its position, as wide as its
// view box's back, with the puffs of its size class.
void SetDestroyNpCharBySize(const NPCHAR &npc, const int (&puffs)[3]);
