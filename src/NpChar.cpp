#include "NpChar.h"

NPCHAR gNPC[NPC_MAX];
int gSuperXpos;
int gSuperYpos;
int gAllyShoot_x;
int gAllyShoot_y;
int gAllyShoot_wait;

void InitNpChar() {}
bool LoadEvent(const char *) { return true; }
void SetNpChar(int, int, int, int, int, int, NPCHAR *, int) {}
void ActNpChar() {}
void PutNpChar(int, int) {}
void LoseNpChar(NPCHAR *, bool) {}
void VanishNpChar(NPCHAR *) {}
void SetDestroyNpChar(int, int, int, int) {}
void SetDestroyNpCharUp(int, int, int, int) {}
void SetExpObjects(int, int, int) {}
bool SetBulletObject(int, int, int) { return false; }
bool SetLifeObject(int, int, int) { return false; }
void ChangeNpCharByEvent(int, int, int) {}
void ChangeCheckableNpCharByEvent(int, int, int) {}
void SetNpCharActionNo(int, int, int) {}
void MoveNpChar(int, int, int, int) {}
void BackStepMyChar(int) {}
void DeleteNpCharEvent(int) {}
void DeleteNpCharCode(int, bool) {}
bool IsNpCharCode(int) { return false; }
bool GetNpCharAlive(int) { return false; }
void GetNpCharPosition(int *, int *, int) {}
int CountAliveNpChar() { return 0; }
