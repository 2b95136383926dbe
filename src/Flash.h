// Flashes: a cross of light that grows and shrinks around an explosion, or a
// blinking white screen.
#pragma once

enum FlashMode
{
	FLASHMODE_CROSS_BURST = 1,
	FLASHMODE_SCREEN_BLINK = 2
};

extern unsigned long gFlashColor;

void InitFlash();
// (x, y): the explosion centre in world units.
void SetFlash(int x, int y, FlashMode mode);
void ActFlash(int flx, int fly);
void PutFlash();
void ResetFlash();
