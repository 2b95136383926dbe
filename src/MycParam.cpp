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

void AddLifeMyChar(int n)
{
	(void)n;
}

void AddMaxLifeMyChar(int n)
{
	(void)n;
}

void ZeroArmsEnergy_All()
{
}

bool SaveTimeCounter()
{
	return true;
}
