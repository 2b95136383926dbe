// Explosion and blink flashes.
#pragma once

void InitFlash();
void ActFlash(int flx, int fly);
void PutFlash();
void ResetFlash();
