// Experience, life, the HUD and the best time.
#pragma once

// Takes n points of life from the player.
void DamageMyChar(int n);
void PutMyLife(bool flash);
void PutArmsEnergy(bool flash);
void PutMyAir(int x, int y);
void PutActiveArmsList();
void PutTimeCounter(int x, int y);
int LoadTimeCounter();
