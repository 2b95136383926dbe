// The player against tiles, NPCs and bosses. The collision bits that the
// player, NPCs and bullets all use in their hit_flags are in Collision.h.
#pragma once

#include "Collision.h"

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
