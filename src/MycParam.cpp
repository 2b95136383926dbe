#include "MycParam.h"

void AddExpMyChar(int n)
{
	(void)n;
}

void ZeroExpMyChar()
{
}

bool IsMaxExpMyChar()
{
	return false;
}

void DamageMyChar(int n)
{
	(void)n;
}

void PutMyLife(bool flash)
{
	(void)flash;
}

void PutArmsEnergy(bool flash)
{
	(void)flash;
}

void PutMyAir(int x, int y)
{
	(void)x;
	(void)y;
}

void PutActiveArmsList()
{
}

void PutTimeCounter(int x, int y)
{
	(void)x;
	(void)y;
}

int LoadTimeCounter()
{
	return 0;
}
