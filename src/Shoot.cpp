#include "Shoot.h"

void ShootBullet()
{
}

void ResetRayCharge()
{
}
