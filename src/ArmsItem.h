// Weapons, items and the inventory screen.
#pragma once

void ClearArmsData();
void ClearItemData();
int CampLoop();
bool RotationArms();
bool RotationArmsRev();
