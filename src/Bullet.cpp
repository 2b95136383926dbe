#include "Bullet.h"

void InitBullet()
{
}

void ActBullet()
{
}

void PutBullet(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

void ClearBullet()
{
}
