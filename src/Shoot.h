// Firing the weapons.
#pragma once

void ShootBullet();
// Drops the charge weapon's stored charge (a weapon change).
void ResetRayCharge();
