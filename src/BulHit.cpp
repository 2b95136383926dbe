#include "BulHit.h"

void HitBulletMap()
{
}
