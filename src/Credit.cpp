#include "Credit.h"

void InitCreditScript()
{
}

void ReleaseCreditScript()
{
}

void ActionCredit()
{
}

void ActionIllust()
{
}

void ActionStripper()
{
}

void PutIllust()
{
}

void PutStripper()
{
}

void RestoreStripper()
{
}

bool StartCreditScript()
{
	return false;
}

void SetCreditIllust(int n)
{
	(void)n;
}

void CutCreditIllust()
{
}

int Scene_Descent(int variant)
{
	(void)variant;
	return 1; // continue
}
