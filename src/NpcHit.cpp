#include "NpcHit.h"

void HitNpCharMap()
{
}

void HitNpCharBullet()
{
}
