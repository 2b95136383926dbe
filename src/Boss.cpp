#include "Boss.h"

NPCHAR gBoss[BOSS_MAX];

void ActBossChar()
{
}

void PutBossChar(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

void HitBossMap()
{
}

void HitBossBullet()
{
}

void InitBossChar(int boss)
{
	(void)boss;
}

void SetBossCharActNo(int n)
{
	(void)n;
}
