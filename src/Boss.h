// The boss engine.
#pragma once

void ActBossChar();
void PutBossChar(int fx, int fy);
void HitBossMap();
void HitBossBullet();
