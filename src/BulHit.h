// Bullets against tiles.
#pragma once

void HitBulletMap();
