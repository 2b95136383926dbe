// Bullets.
#pragma once

void InitBullet();
void ActBullet();
void PutBullet(int fx, int fy);
void ClearBullet();
