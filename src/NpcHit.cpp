#include "NpcHit.h"

void HitNpCharMap() {}
void JadgeHitNpCharBlock(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleA(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleB(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleC(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleD(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleE(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleF(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleG(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleH(NPCHAR *, int, int) {}
void JudgeHitNpCharWater(NPCHAR *, int, int) {}

// Bullets against NPCs live beside the bullets' own passes.

void HitNpCharBullet()
{
}
