// NPCs against tiles and bullets.
#pragma once

void HitNpCharMap();
void HitNpCharBullet();
