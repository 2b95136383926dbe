#include "ArmsItem.h"

ARMS_SLOT gArmsData[ARMS_MAX];
int gSelectedArms;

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
