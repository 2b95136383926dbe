// Experience, life, the HUD and the best time.
#pragma once

// The selected weapon's experience: gain, back to level 1, and whether it is
// full at level 3.
void AddExpMyChar(int n);
void ZeroExpMyChar();
bool IsMaxExpMyChar();

// Takes n points of life from the player.
void DamageMyChar(int n);
void PutMyLife(bool flash);
void PutArmsEnergy(bool flash);
void PutMyAir(int x, int y);
void PutActiveArmsList();
void PutTimeCounter(int x, int y);
int LoadTimeCounter();

// Life: AddLifeMyChar heals up to the maximum; AddMaxLifeMyChar raises the
// maximum (at most 232) and the life with it.
void AddLifeMyChar(int n);
void AddMaxLifeMyChar(int n);
// Every weapon slot back to level 1 with no experience.
void ZeroArmsEnergy_All();
// Keeps the play time as the best time when it is better.
bool SaveTimeCounter();
