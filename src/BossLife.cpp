/*
 * Draws a life bar through a pointer that either start function stores, so each draw reads the
 * current life directly until the shown flag is cleared.
 */
#include "BossLife.h"

#include "Boss.h"
#include "Draw.h"
#include "NpChar.h"

BOSSLIFE_STATE gBL;

namespace
{

constexpr int kBarWidth = 198;
// The trailing bar holds this many frames before it follows the life down.
constexpr int kTrailPause = 30;

void Track(int *life)
{
	gBL.shown = 1;
	gBL.life = life;
	gBL.max_life = *life;
	gBL.life_shown = *life;
}

} // namespace

void InitBossLife()
{
	gBL.shown = 0;
}

bool StartBossLife(int event)
{
	for (NPCHAR &npc : gNPC)
	{
		if (npc.event_no == event)
		{
			Track(&npc.life);
			return true;
		}
	}
	return false;
}

bool StartBossLife2()
{
	Track(&gBoss[0].life);
	return true;
}

void PutBossLife()
{
	if (!gBL.shown)
		return;

	const int life = *gBL.life;
	if (life < 1 || gBL.max_life == 0)
	{
		gBL.shown = 0;
		return;
	}

	// Multiplying first keeps the fraction: 350 of 700 gives 350 * 198 / 700 = 99 pixels, where
	// dividing first would give 0.
	const int w = life * kBarWidth / gBL.max_life;
	if (life < gBL.life_shown)
	{
		// The wait resets only once the trail has met the life, so further hits do not restart the
		// pause; after it the trail drops 1 a frame.
		if (++gBL.life_shown_wait > kTrailPause)
			--gBL.life_shown;
	}
	else
	{
		gBL.life_shown_wait = 0;
	}
	const int w2 = gBL.life_shown * kBarWidth / gBL.max_life;

	const RECT frame_top = {0, 0, 244, 8};
	const RECT frame_bottom = {0, 16, 244, 24};
	const RECT trail = {0, 32, w2, 40};
	const RECT bar = {0, 24, w, 32};
	const RECT label = {0, 48, 32, 56};
	PutBitmap3(&grcGame, 32, 220, &frame_top, SURF_TEXT_BOX);
	PutBitmap3(&grcGame, 32, 228, &frame_bottom, SURF_TEXT_BOX);
	// Drawn before the bar, which covers all but the life just lost.
	PutBitmap3(&grcGame, 72, 224, &trail, SURF_TEXT_BOX);
	PutBitmap3(&grcGame, 72, 224, &bar, SURF_TEXT_BOX);
	PutBitmap3(&grcGame, 40, 224, &label, SURF_TEXT_BOX);
}
