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
