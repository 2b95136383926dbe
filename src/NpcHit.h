// NPCs against tiles and bullets.
#pragma once

#include "NpChar.h"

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
