// Weapons, items and the inventory screen.
#pragma once

enum { ARMS_MAX = 8 };

struct ARMS_SLOT
{
	int arms_code; // weapon number 1..13, 0 = empty
	int level;
	int exp;
	int ammo_max; // 0 = unlimited
	int ammo;
};

extern ARMS_SLOT gArmsData[ARMS_MAX];
extern int gSelectedArms;

void ClearArmsData();
void ClearItemData();
int CampLoop();
bool RotationArms();
bool RotationArmsRev();
