#include "Star.h"

void InitStar()
{
}

void ActStar()
{
}

void PutStar(int fx, int fy)
{
	(void)fx;
	(void)fy;
}
