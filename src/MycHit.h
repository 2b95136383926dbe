// The player against tiles, NPCs and bosses, and the collision bits that the
// player, NPCs and bullets all use in their hit_flags.
#pragma once

enum HitFlag : unsigned int
{
	HIT_WALL_LEFT = 0x1,
	HIT_CEILING = 0x2,
	HIT_WALL_RIGHT = 0x4,
	HIT_FLOOR = 0x8,
	HIT_SLOPE_RISE = 0x10, // floor slope rising to the right (G, H)
	HIT_SLOPE_FALL = 0x20, // floor slope falling to the right (E, F)
	HIT_CEIL_FALL = 0x40, // ceiling slope C or D
	HIT_CEIL_RISE = 0x80, // ceiling slope A or B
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

void ResetMyCharFlag();
// Tests the player against the four tiles around its centre, pushes it out of
// solid tiles and slopes and ORs the bits found into gMC.hit_flags.
void HitMyCharMap();

struct NPCHAR;

// The player against every alive NPC and every alive boss part: pushing,
// riding, springs, pickups, touch and inspect events and contact damage.
void HitMyCharNpChar();
void HitMyCharBoss();

// Contact judges; the bits are seen from the player (HIT_WALL_LEFT: the NPC
// is on the player's left). The soft and the solid push move the player and
// change its speed; the plain overlap answers 0 or 1 and only tests.
unsigned int JudgeHitMyCharNPC(NPCHAR *npc);
unsigned int JudgeHitMyCharNPC4(NPCHAR *npc);
unsigned int JudgeHitMyCharNPC3(NPCHAR *npc);

// Each judge tests the player against tile (x, y) and answers the bits found.
// The block and slope judges also move the player and change its speed.
unsigned int JudgeHitMyCharBlock(int x, int y);
unsigned int JudgeHitMyCharTriangleA(int x, int y);
unsigned int JudgeHitMyCharTriangleB(int x, int y);
unsigned int JudgeHitMyCharTriangleC(int x, int y);
unsigned int JudgeHitMyCharTriangleD(int x, int y);
unsigned int JudgeHitMyCharTriangleE(int x, int y);
unsigned int JudgeHitMyCharTriangleF(int x, int y);
unsigned int JudgeHitMyCharTriangleG(int x, int y);
unsigned int JudgeHitMyCharTriangleH(int x, int y);
unsigned int JudgeHitMyCharWater(int x, int y);
unsigned int JudgeHitMyCharDamage(int x, int y);
unsigned int JudgeHitMyCharDamageW(int x, int y);
unsigned int JudgeHitMyCharVectLeft(int x, int y);
unsigned int JudgeHitMyCharVectUp(int x, int y);
unsigned int JudgeHitMyCharVectRight(int x, int y);
unsigned int JudgeHitMyCharVectDown(int x, int y);
