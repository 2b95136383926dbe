#include "MyChar.h"

#include <cstring>

MYCHAR gMC;

// Movement, animation and the hums arrive with the player's own code.
void InitMyChar()
{
	memset(&gMC, 0, sizeof(gMC));
}

void ActMyChar(bool) {}
void AnimationMyChar(bool) {}
void PutMyChar(int, int) {}
void CutNoise() {}
void ResetNoise() {}
void SleepNoise() {}

void SetMyCharPosition(int x, int y)
{
	gMC.x = x;
	gMC.y = y;
}
