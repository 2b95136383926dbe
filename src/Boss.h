// The boss engine.
#pragma once

#include "NpChar.h"

enum { BOSS_MAX = 20 };

extern NPCHAR gBoss[BOSS_MAX];

void ActBossChar();
void PutBossChar(int fx, int fy);
void HitBossMap();
void HitBossBullet();
// Clears every part and makes part 0 boss `boss`.
void InitBossChar(int boss);
// Sets boss part 0's action_no to n (the script command).
void SetBossCharActNo(int n);
