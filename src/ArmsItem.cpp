#include "ArmsItem.h"

void ClearArmsData()
{
}

void ClearItemData()
{
}

int CampLoop()
{
	return 1; // continue
}

bool RotationArms()
{
	return false;
}

bool RotationArmsRev()
{
	return false;
}
