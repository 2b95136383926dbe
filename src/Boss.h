// The boss engine: up to 20 parts in gBoss, part 0 the controller whose
// npc_code picks the boss behaviour and whose action_no is the boss's state.
#pragma once

#include "NpChar.h"

enum
{
	BOSS_MAX = 20,
	BOSS_KIND_COUNT = 10 // boss numbers 0..9; 0 is no boss
};

extern NPCHAR gBoss[BOSS_MAX];

// Boss behaviours, by boss number 1..9; each reads and writes gBoss directly.
typedef void (*BOSSFUNCTION)();
extern const BOSSFUNCTION gpBossFuncTbl[BOSS_KIND_COUNT];

void ActBossChar_Burrower();
void ActBossChar_Frog();
void ActBossChar_Roller();
void ActBossChar_Reactor();
void ActBossChar_Swimmer();
void ActBossChar_Twin();
void ActBossChar_Husk();
void ActBossChar_Press();
void ActBossChar_Warden();

// While part 0 is alive: its behaviour, then every part's hurt_timer counts
// down. A boss number outside 0..9 runs no behaviour.
void ActBossChar();
// Parts 19 down to 0 (part 0 on top), from the second stage NPC sheet.
void PutBossChar(int fx, int fy);
void HitBossMap();
void HitBossBullet();
// Clears every part and makes part 0 boss `boss`.
void InitBossChar(int boss);
// Sets boss part 0's action_no to n (the script command).
void SetBossCharActNo(int n);
