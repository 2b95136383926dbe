// Firing the weapons.
#pragma once

// Frames the shot key has been held with the charge weapon (code 13).
extern int ray_charge;

// The per-frame step: the press cool-down, then the selected weapon fires.
void ShootBullet();
// Drops the charge weapon's stored charge (a weapon change).
void ResetRayCharge();

// One routine per weapon family; `level` is 1..3.
void ShootBullet_Wave1(int level);
void ShootBullet_Blaster(int level);
void ShootBullet_FireBall(int level);
void ShootBullet_Machinegun1(int level);
void ShootBullet_Missile(int level, bool super);
void ShootBullet_Bubble1();
void ShootBullet_Bubble2(int level);
void ShootBullet_Sword(int level);
void ShootBullet_Lance(int level);
void ShootBullet_Ray(int level);
