// Bullets: the player's projectiles, their explosions and a few special
// damage areas, all records of the fixed array gBul, spawned from the bullet
// table by kind, moved once a frame by their kind's behaviour and drawn from
// the bullet sheet.
#pragma once

#include "Common.h"

enum
{
	BULLET_MAX = 64,
	BULLET_KIND_COUNT = 46 // kinds 0..45
};

// bullet_bits.
enum BulletBits : unsigned int
{
	BULLET_NO_MAP = 0x04,        // no map collision
	BULLET_SLIDE_WALL = 0x08,    // pushed out of walls instead of ending
	BULLET_THROUGH_GUARD = 0x10, // loses a hit on shot-blocking NPCs, flies on
	BULLET_BREAK_BLOCK = 0x20,   // breaks breakable tiles and ends
	BULLET_BREAK_PIERCE = 0x40   // breaks breakable tiles and flies on
};

struct BULLET
{
	unsigned int hit_flags;   // HIT_* bits from the map pass
	int bullet_code;          // kind 1..45; its weapon is (kind + 2) / 3
	unsigned int bullet_bits; // BULLET_* bits
	unsigned int state;       // STATE_ALIVE, 0 = free slot
	int x;
	int y;
	int vx;
	int vy;
	int target_x; // remembered line of flight (missiles)
	int target_y;
	int action_no; // 0 on the first frame
	int action_wait;
	int anim_wait;
	int anim_frame;          // missiles keep their acceleration here
	unsigned char direction; // FACING_LEFT .. FACING_DOWN
	RECT rect;               // current frame on the bullet sheet
	int counter1;            // frames alive
	int counter2;
	int range;     // lifetime in frames
	int damage;    // per hit; -1 = never tested against NPCs
	int hits_left; // below 1 the bullet ends in its next step
	int enemy_w;   // half extents of the box that damages NPCs
	int enemy_h;
	int block_w; // half extents against the map and shot-blocking NPCs
	int block_h;
	SIDE_BOX view_box;
};

// One row of the bullet table; boxes in whole pixels.
struct BULLET_TABLE_ENTRY
{
	signed char damage;
	signed char hits;
	int range;
	unsigned int bits;
	int enemy_w;
	int enemy_h;
	int block_w;
	int block_h;
	SIDE_BOX view_box;
};

extern BULLET gBul[BULLET_MAX];
extern const BULLET_TABLE_ENTRY gBulTbl[BULLET_KIND_COUNT];

// Both free every record.
void InitBullet();
void ClearBullet();

// A new bullet of `kind` at (x, y) in the first free record; nothing when
// all are in use. A kind outside 0..45 or a direction outside 0..3 is
// refused: no record is taken.
void SetBullet(int kind, int x, int y, int direction);

// Alive bullets whose weapon ((kind + 2) / 3) is `weapon`.
int CountArmsBullet(int weapon);
// Alive bullets of exactly `kind`.
int CountBulletNum(int kind);
// Frees the alive bullets of `weapon`.
void DeleteBullet(int weapon);
// Whether a missile, an explosion, a blade or an edge is alive (kinds 13-18,
// 23 and 25-33).
bool IsActiveSomeBullet();

void ActBullet();
// The camera position is in 1/512 pixels.
void PutBullet(int fx, int fy);
