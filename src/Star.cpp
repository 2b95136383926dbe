/*
 * Moves, fires and draws a chain of three stars, the first chasing the player and each later one
 * the star before it. InitStar places them, ActStar steps them and PutStar draws them from the
 * same array. Equipment and star count gate only firing and drawing, so hidden stars keep moving.
 */
#include "Star.h"

#include <cstring>

#include "Bullet.h"
#include "Common.h"
#include "Draw.h"
#include "Game.h"
#include "MyChar.h"

namespace
{

struct STAR
{
	int x;
	int y;
	int vx;
	int vy;
};

constexpr int kStarCount = 3;
constexpr int kStarShot = 45;
constexpr int kMaxSpeed = 0xA00;

STAR star[kStarCount];

// One step of a star toward its leader's position.
void Chase(STAR &s, int leader_x, int leader_y)
{
	// A star level with its leader still accelerates, so it overshoots and swings instead of
	// settling.
	if (leader_x < s.x)
		s.vx -= 0x80;
	else
		s.vx += 0x80;
	if (leader_y < s.y)
		s.vy -= 0xAA;
	else
		s.vy += 0xAA;
	s.vx = Clamp(s.vx, -kMaxSpeed, kMaxSpeed);
	s.vy = Clamp(s.vy, -kMaxSpeed, kMaxSpeed);
	s.x += s.vx;
	s.y += s.vy;
}

} // namespace

void InitStar()
{
	static const int kStartSpeed[kStarCount][2] = {{0x400, -0x200}, {-0x200, 0x400}, {0x200, 0x200}};
	for (int i = 0; i < kStarCount; ++i)
	{
		star[i].x = gMC.x;
		star[i].y = gMC.y;
		star[i].vx = kStartSpeed[i][0];
		star[i].vy = kStartSpeed[i][1];
	}
}

static_assert(sizeof(STAR_BACKUP) == sizeof(star), "the backup holds every star");

void BackupStars(STAR_BACKUP *backup)
{
	memcpy(backup, star, sizeof(star));
}

void RestoreStars(const STAR_BACKUP &backup)
{
	memcpy(star, &backup, sizeof(star));
}

void ActStar()
{
	static int a;
	// The turn passes over all three slots whatever the star count, so a lone star fires every
	// third frame.
	a = (a + 1) % kStarCount;

	for (int i = 0; i < kStarCount; ++i)
	{
		// Star 0 follows the player, each later star the one before it.
		if (i == 0)
			Chase(star[i], gMC.x, gMC.y);
		else
			Chase(star[i], star[i - 1].x, star[i - 1].y);

		if (gMC.stars > i && (gMC.equip & MY_EQUIP_STARS) && (g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && a == i)
			SetBullet(kStarShot, star[i].x, star[i].y, 0);
	}
}

void PutStar(int fx, int fy)
{
	static const RECT kFrames[kStarCount] = {{192, 0, 200, 8}, {192, 8, 200, 16}, {192, 16, 200, 24}};

	if ((gMC.state & MY_STATE_HIDDEN) || !(gMC.equip & MY_EQUIP_STARS))
		return;

	for (int i = 0; i < kStarCount; ++i)
	{
		// World units become pixels at 0x200 each; the 4 centres the 8-pixel picture on the star.
		if (gMC.stars > i)
			PutBitmap3(&grcGame, star[i].x / 0x200 - 4 - fx / 0x200, star[i].y / 0x200 - 4 - fy / 0x200, &kFrames[i],
				SURF_PLAYER);
	}
}
