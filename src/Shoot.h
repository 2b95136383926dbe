// Firing the weapons.
#pragma once

void ShootBullet();
