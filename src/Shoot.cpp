#include "Shoot.h"

void ShootBullet()
{
}
