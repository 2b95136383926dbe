// Bullets against tiles.
#pragma once

struct BULLET;

// Rebuilds every alive bullet's hit_flags from the four tiles around it,
// breaks breakable tiles and ends bullets on walls and slopes (or pushes
// them out with BULLET_SLIDE_WALL).
void HitBulletMap();

// One block tile: HIT_BLOCK when the bullet's block box overlaps it, else 0.
unsigned int JudgeHitBulletBlock(int tx, int ty, BULLET *bul);
// The walls formed by the 2 x 2 tiles whose top-left is (tx, ty), with their
// attributes in the order top-left, top-right, bottom-left, bottom-right.
unsigned int JudgeHitBulletBlock2(int tx, int ty, const unsigned char attributes[4], BULLET *bul);
// One slope tile each.
unsigned int JudgeHitBulletTriangleA(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleB(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleC(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleD(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleE(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleF(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleG(int tx, int ty, BULLET *bul);
unsigned int JudgeHitBulletTriangleH(int tx, int ty, BULLET *bul);
