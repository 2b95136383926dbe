#include "Boss.h"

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
