// The vocabulary of the boss behaviours (BossBurrower.cpp .. BossWarden.cpp):
// every NPC move of NpcAct.h, which works on a boss part as on any record,
// and the moves the parts of a boss share. Each boss file names its parts by
// their index in gBoss, in an enum of its own that ends with the boss's
// _PARTS: one past its last part.
#pragma once

#include "Boss.h"
#include "Common.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "NpcAct.h"

// A part that follows its body: put at (body x + dx, body y + dy).
inline void BossPartFollow(NPCHAR *part, const NPCHAR *body, int dx, int dy)
{
	part->x = body->x + dx;
	part->y = body->y + dy;
}

// A part beside its body on the side `facing` names: dx to the body's left
// (x - dx) for FACING_LEFT, to its right (x + dx) for every other direction;
// dy below it. Pass the part's own facing or its body's, as the boss has it.
inline void BossPartFollowFacing(NPCHAR *part, const NPCHAR *body, int dx, int dy, int facing)
{
	BossPartFollow(part, body, facing == FACING_LEFT ? -dx : dx, dy);
}

// One frame of a dying part's smoke: a puff with its explosion caret,
// SetDestroyNpChar(x + dx px, y + dy px, 1, 1) at a random point around it.
// The vertical offset is drawn first: dy = Random(dy_min, dy_max), then
// dx = Random(dx_min, dx_max).
inline void BossDyingSmoke(const NPCHAR *part, int dx_min, int dx_max, int dy_min, int dy_max)
{
	const int dy = Random(dy_min, dy_max);
	const int dx = Random(dx_min, dx_max);
	SetDestroyNpChar(part->x + dx * 0x200, part->y + dy * 0x200, 1, 1);
}

// The burst that ends a dying boss: `state` begun (its frame count
// restarted), the cross flash at the part's position and the explosion,
// sound 35.
inline void BossBurst(NPCHAR *part, int state)
{
	NpcToState(part, state);
	SetFlash(part->x, part->y, FLASHMODE_CROSS_BURST);
	PlaySoundObject(35, SOUND_PLAY_ONCE);
}
