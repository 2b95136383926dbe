#include "NpChar.h"

void InitNpChar()
{
}

void ActNpChar()
{
}

void PutNpChar(int fx, int fy)
{
	(void)fx;
	(void)fy;
}
