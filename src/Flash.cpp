#include "Flash.h"

void InitFlash()
{
}

void ActFlash(int flx, int fly)
{
	(void)flx;
	(void)fly;
}

void PutFlash()
{
}

void ResetFlash()
{
}
