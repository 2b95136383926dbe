/*
 * Creates, moves and draws the shots in flight, held in the fixed pool gBul. SetBullet fills the
 * first free slot from the kind's row in gBulTbl; ActBullet then calls, through kBehaviours, the
 * behaviour for that kind, which steers, ages and animates the record; PutBullet draws the rect it
 * chose. Both tables are indexed by kind and have to stay in the same order. A slot is in use
 * while STATE_ALIVE is set, so ending a bullet is just clearing state. Behaviours react to the
 * hit_flags left by HitBulletMap and to hits_left, and some spawn further bullets during the pass.
 */
#include "Bullet.h"

#include <cstddef>
#include <cstring>

#include "Caret.h"
#include "Draw.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "MycHit.h"
#include "NpChar.h"
#include "Sound.h"

// Slots are reused, so a pointer into the pool is meaningful only while that bullet lives.
BULLET gBul[BULLET_MAX];

// A row is damage and hits (one byte each), two spare bytes, then the words.
static_assert(offsetof(BULLET_TABLE_ENTRY, range) == 4, "bullet table row layout");

// damage, hits, range, bits, enemy w, h, block w, h, view front, top, back, bottom
const BULLET_TABLE_ENTRY gBulTbl[BULLET_KIND_COUNT] = {
	{0, 0, 0, 0x00, 0, 0, 0, 0, {0, 0, 0, 0}},        // 0: none
	{4, 1, 20, 0x24, 4, 4, 2, 2, {8, 8, 8, 8}},       // 1: wave, level 1
	{6, 1, 23, 0x24, 4, 4, 2, 2, {8, 8, 8, 8}},       // 2: wave, level 2
	{8, 1, 30, 0x24, 4, 4, 2, 2, {8, 8, 8, 8}},       // 3: wave, level 3
	{1, 1, 8, 0x20, 6, 6, 2, 2, {8, 8, 8, 8}},        // 4: blaster, level 1
	{2, 1, 12, 0x20, 6, 6, 2, 2, {8, 8, 8, 8}},       // 5: blaster, level 2
	{4, 1, 16, 0x20, 6, 6, 2, 2, {8, 8, 8, 8}},       // 6: blaster, level 3
	{2, 2, 100, 0x08, 8, 16, 4, 2, {8, 8, 8, 8}},     // 7: fire ball, level 1
	{3, 2, 100, 0x08, 4, 4, 4, 2, {8, 8, 8, 8}},      // 8: fire ball, level 2
	{3, 2, 100, 0x08, 4, 4, 4, 2, {8, 8, 8, 8}},      // 9: fire ball, level 3
	{2, 1, 20, 0x20, 2, 2, 2, 2, {8, 8, 8, 8}},       // 10: machine gun, level 1
	{4, 1, 20, 0x20, 2, 2, 2, 2, {8, 8, 8, 8}},       // 11: machine gun, level 2
	{6, 1, 20, 0x20, 2, 2, 2, 2, {8, 8, 8, 8}},       // 12: machine gun, level 3
	{0, 10, 50, 0x28, 2, 2, 2, 2, {8, 8, 8, 8}},      // 13: missile, level 1
	{0, 10, 70, 0x28, 4, 4, 4, 4, {8, 8, 8, 8}},      // 14: missile, level 2
	{0, 10, 90, 0x28, 4, 4, 0, 0, {8, 8, 8, 8}},      // 15: missile, level 3
	{1, 100, 100, 0x14, 16, 16, 0, 0, {0, 0, 0, 0}},  // 16: missile explosion, level 1
	{1, 100, 100, 0x14, 16, 16, 0, 0, {0, 0, 0, 0}},  // 17: missile explosion, level 2
	{1, 100, 100, 0x14, 16, 16, 0, 0, {0, 0, 0, 0}},  // 18: missile explosion, level 3
	{1, 1, 20, 0x08, 2, 2, 2, 2, {4, 4, 4, 4}},       // 19: bubble, level 1
	{2, 1, 20, 0x08, 2, 2, 2, 2, {4, 4, 4, 4}},       // 20: bubble, level 2
	{2, 1, 20, 0x08, 4, 4, 4, 4, {4, 4, 4, 4}},       // 21: bubble, level 3
	{3, 1, 32, 0x20, 2, 2, 2, 2, {4, 4, 4, 4}},       // 22: spine (from 21)
	{0, 100, 0, 0x24, 8, 8, 8, 8, {12, 12, 12, 12}},  // 23: edge (from 27)
	{127, 1, 2, 0x04, 8, 4, 8, 4, {0, 0, 0, 0}},      // 24: drop
	{15, 1, 30, 0x24, 8, 8, 4, 2, {8, 8, 8, 8}},      // 25: blade, level 1
	{6, 3, 18, 0x24, 10, 10, 4, 2, {12, 12, 12, 12}}, // 26: blade, level 2
	{1, 100, 30, 0x24, 6, 6, 4, 4, {12, 12, 12, 12}}, // 27: blade, level 3
	{0, 10, 30, 0x28, 2, 2, 2, 2, {8, 8, 8, 8}},      // 28: super missile, level 1
	{0, 10, 40, 0x28, 4, 4, 4, 4, {8, 8, 8, 8}},      // 29: super missile, level 2
	{0, 10, 40, 0x28, 4, 4, 0, 0, {8, 8, 8, 8}},      // 30: super missile, level 3
	{2, 100, 100, 0x14, 12, 12, 0, 0, {0, 0, 0, 0}},  // 31: super explosion, level 1
	{2, 100, 100, 0x14, 12, 12, 0, 0, {0, 0, 0, 0}},  // 32: super explosion, level 2
	{2, 100, 100, 0x14, 12, 12, 0, 0, {0, 0, 0, 0}},  // 33: super explosion, level 3
	{4, 4, 20, 0x20, 4, 4, 3, 3, {8, 8, 24, 8}},      // 34: lance, level 1
	{4, 2, 20, 0x20, 2, 2, 2, 2, {8, 8, 24, 8}},      // 35: lance, level 2
	{1, 1, 20, 0x20, 2, 2, 2, 2, {8, 8, 24, 8}},      // 36: lance, level 3
	{4, 4, 30, 0x40, 6, 6, 3, 3, {8, 8, 8, 8}},       // 37: ray, shot 1
	{8, 8, 30, 0x40, 6, 6, 3, 3, {8, 8, 8, 8}},       // 38: ray, shot 2
	{12, 12, 30, 0x40, 6, 6, 3, 3, {8, 8, 8, 8}},     // 39: ray, shot 3
	{3, 100, 30, 0x20, 6, 6, 3, 3, {4, 4, 4, 4}},     // 40: tail of 37
	{6, 100, 30, 0x20, 6, 6, 3, 3, {4, 4, 4, 4}},     // 41: tail of 38
	{11, 100, 30, 0x20, 6, 6, 3, 3, {4, 4, 4, 4}},    // 42: tail of 39
	{4, 4, 20, 0x20, 4, 4, 3, 3, {8, 8, 24, 8}},      // 43: lance of an ally
	{0, 4, 4, 0x04, 0, 0, 0, 0, {0, 0, 0, 0}},        // 44: screen clear
	{1, 1, 1, 0x24, 1, 1, 1, 1, {1, 1, 1, 1}},        // 45: star shot
};

namespace
{

const RECT kNoRect = {0, 0, 0, 0};

// Up and down, and a direction outside the four, give false.
bool Sideways(const BULLET *bul)
{
	return bul->direction == FACING_LEFT || bul->direction == FACING_RIGHT;
}

// The speed along the bullet's direction (negative to the left and up).
void SetSpeedAlong(BULLET *bul, int speed)
{
	// The speed across the direction is left as it was, and a direction outside the four changes
	// nothing.
	switch (bul->direction)
	{
	case FACING_LEFT:
		bul->vx = -speed;
		break;
	case FACING_UP:
		bul->vy = -speed;
		break;
	case FACING_RIGHT:
		bul->vx = speed;
		break;
	case FACING_DOWN:
		bul->vy = speed;
		break;
	}
}

// Adds `amount` to the speed along the direction: positive speeds it up.
void AddSpeedAlong(BULLET *bul, int amount)
{
	switch (bul->direction)
	{
	case FACING_LEFT:
		bul->vx -= amount;
		break;
	case FACING_UP:
		bul->vy -= amount;
		break;
	case FACING_RIGHT:
		bul->vx += amount;
		break;
	case FACING_DOWN:
		bul->vy += amount;
		break;
	}
}

// The sign does not follow the direction: positive means down or right whichever way the bullet
// faces.
void SetSpeedAcross(BULLET *bul, int speed)
{
	if (Sideways(bul))
		bul->vy = speed;
	else
		bul->vx = speed;
}

// The frame for the bullet's direction from a left, up, right, down table;
// nothing for a direction outside it.
RECT ByDirection(const BULLET *bul, const RECT (&frames)[4])
{
	return bul->direction < 4 ? frames[bul->direction] : kNoRect;
}

// Shifts a frame right by dx and down by dy.
RECT Shifted(RECT rect, int dx, int dy)
{
	rect.left += dx;
	rect.right += dx;
	rect.top += dy;
	rect.bottom += dy;
	return rect;
}

// Speeds use the scale of x and y, 1/512 pixel, so a speed of 0x200 moves one pixel a call.
void Move(BULLET *bul)
{
	bul->x += bul->vx;
	bul->y += bul->vy;
}

// The usual life count: true (and the bullet has ended with a spark) once it
// has lived past its range.
bool Expired(BULLET *bul)
{
	// Counts as it tests, so a behaviour must not call it twice in a frame. With range 8, calls 1
	// to 8 return false and the ninth ends the bullet.
	if (++bul->counter1 <= bul->range)
		return false;

	bul->state = 0;
	SetCaret(bul->x, bul->y, 3, 0);
	return true;
}

// The trail orb behind the second and third levels of the wave and the fire
// ball: it rises from the bullet showing the bullet's frame.
void SpawnOrbTrail(const BULLET *bul, int level)
{
	// The frame travels in the NPC's direction argument: 0 to 2 for level 2, 3 to 5 for level 3.
	const int direction = level == 2 ? bul->anim_frame : bul->anim_frame + 3;
	SetNpChar(129, bul->x, bul->y, 0, -0x200, direction, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

const RECT kOrbFrames[3] = {
	{192, 16, 208, 32},
	{208, 16, 224, 32},
	{224, 16, 240, 32},
};

void ActBullet_Wave1(BULLET *bul)
{
	// The third ring of the left-facing run and the last of the others have
	// no height, so the ring flickers.
	static const RECT frames_left[4] = {
		{136, 80, 152, 80},
		{120, 80, 136, 96},
		{136, 64, 152, 80},
		{120, 64, 136, 80},
	};
	static const RECT frames_right[4] = {
		{120, 64, 136, 80},
		{136, 64, 152, 80},
		{120, 80, 136, 96},
		{136, 80, 152, 80},
	};

	if (Expired(bul))
		return;

	// SetBullet zeroes the record, so action_no 0 marks the first call. That call sets the speed
	// without moving, and the bullet spends it at the point it was fired from.
	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		SetSpeedAlong(bul, 0x600);
		bul->anim_frame = Random(0, 2);
	}
	else
	{
		Move(bul);
	}

	if (++bul->anim_frame > 3)
		bul->anim_frame = 0;

	bul->rect = bul->direction == FACING_LEFT ? frames_left[bul->anim_frame] : frames_right[bul->anim_frame];
}

void ActBullet_Wave2(BULLET *bul, int level)
{
	// One counter for all zigzag shots: they start to alternate sides.
	static unsigned int inc;

	if (Expired(bul))
		return;

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		// Raised before the test, so the very first shot is odd and gets 0x400.
		++inc;
		SetSpeedAlong(bul, 0x200);
		SetSpeedAcross(bul, inc % 2 ? 0x400 : -0x400);
	}
	else
	{
		AddSpeedAlong(bul, 0x80);

		// True at counts 2, 7, 12 and so on. The first flip comes before the first move, so a shot
		// launched with 0x400 across sets off at -0x400. Each leg then lasts five moves, 5 x 0x400
		// = 0x1400 or 10 pixels.
		if (bul->counter1 % 5 == 2)
		{
			int &across = Sideways(bul) ? bul->vy : bul->vx;
			across = across < 0 ? 0x400 : -0x400;
		}

		Move(bul);
	}

	if (++bul->anim_frame > 2)
		bul->anim_frame = 0;

	bul->rect = kOrbFrames[bul->anim_frame];
	SpawnOrbTrail(bul, level);
}

// The flight the blaster's and the charge weapon's bolts share: full speed
// from the first frame, thinner across at the lower levels. False when the
// bolt has ended.
bool FlyBolt(BULLET *bul, int level)
{
	static const RECT frames[3][2] = {
		{{128, 32, 144, 48}, {144, 32, 160, 48}},
		{{160, 32, 176, 48}, {176, 32, 192, 48}},
		{{128, 48, 144, 64}, {144, 48, 160, 64}},
	};

	if (Expired(bul))
		return false;

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		// A level 1 blaster bolt has range 8: this call plus seven moves of 0x1000, or 7 x 8 = 56
		// pixels.
		SetSpeedAlong(bul, 0x1000);

		// Only the side of the enemy box across the flight is narrowed: 0x400 is 2 pixels and
		// 0x800 is 4, while level 3 keeps the 6 of its table row.
		int &across = Sideways(bul) ? bul->enemy_h : bul->enemy_w;
		if (level == 1)
			across = 0x400;
		else if (level == 2)
			across = 0x800;
	}
	else
	{
		Move(bul);
	}

	bul->rect = frames[level - 1][Sideways(bul) ? 0 : 1];
	return true;
}

void ActBullet_Blaster(BULLET *bul, int level)
{
	FlyBolt(bul, level);
}

void ActBullet_FireBall(BULLET *bul, int level)
{
	static const RECT frames_left1[4] = {
		{128, 0, 144, 16},
		{144, 0, 160, 16},
		{160, 0, 176, 16},
		{176, 0, 192, 16},
	};
	static const RECT frames_right1[4] = {
		{128, 16, 144, 32},
		{144, 16, 160, 32},
		{160, 16, 176, 32},
		{176, 16, 192, 32},
	};

	if (Expired(bul))
		return;

	const unsigned int flags = bul->hit_flags;

	// The turn comes before the launch below, so a ball whose first flags show a wall on its side
	// starts out away from it.
	if (bul->direction == FACING_LEFT && (flags & HIT_WALL_LEFT))
		bul->direction = FACING_RIGHT;
	if (bul->direction == FACING_RIGHT && (flags & HIT_WALL_RIGHT))
		bul->direction = FACING_LEFT;

	// Caught between two walls, or between ceiling and floor.
	if (((flags & HIT_WALL_LEFT) && (flags & HIT_WALL_RIGHT)) || ((flags & HIT_CEILING) && (flags & HIT_FLOOR)))
	{
		bul->state = 0;
		SetCaret(bul->x, bul->y, 2, 0);
		PlaySoundObject(28, SOUND_PLAY_ONCE);
		return;
	}

	if (bul->action_no == 0)
	{
		bul->action_no = 1;

		switch (bul->direction)
		{
		case FACING_LEFT:
			bul->vx = -0x400;
			break;
		case FACING_RIGHT:
			bul->vx = 0x400;
			break;
		case FACING_UP:
			// A ball thrown up or down takes over the player's speed. Its direction is then
			// rewritten to left or right, because the turning above and the frames below work with
			// those two.
			bul->vx = gMC.vx + (gMC.direction == FACING_LEFT ? -0x80 : 0x80);
			bul->vy = -0x5FF;
			bul->direction = gMC.vx < 0 ? FACING_LEFT : FACING_RIGHT;
			break;
		case FACING_DOWN:
			bul->vx = gMC.vx;
			bul->vy = 0x5FF;
			bul->direction = gMC.vx < 0 ? FACING_LEFT : FACING_RIGHT;
			break;
		}
	}
	else
	{
		if (flags & HIT_FLOOR)
		{
			// Bounce.
			bul->x += bul->vx;
			// Lifts the ball at once and skips gravity for this call. With 0x3AB = 939 and gravity
			// 85 it then rises for eleven more calls, 4719 units, so a free bounce is 939 + 4719 =
			// 5658 units high, about 11 pixels.
			bul->y -= 0x3AB;
			bul->vy = -0x3AB;
		}
		else
		{
			// The speed is set, not negated, so a ball that drifted slowly into a wall leaves it
			// at the full 0x400.
			if (flags & HIT_WALL_LEFT)
				bul->vx = 0x400;
			else if (flags & HIT_WALL_RIGHT)
				bul->vx = -0x400;

			// Gravity, with the fall limited to 0x3FF. A ball thrown down at 0x5FF is cut to that
			// limit on its next falling call.
			bul->vy += 0x55;
			if (bul->vy > 0x3FF)
				bul->vy = 0x3FF;

			Move(bul);
		}

		if (flags & (HIT_WALL_LEFT | HIT_WALL_RIGHT | HIT_FLOOR))
			PlaySoundObject(34, SOUND_PLAY_ONCE);
	}

	if (level == 1)
	{
		if (++bul->anim_frame > 3)
			bul->anim_frame = 0;

		bul->rect = bul->direction == FACING_LEFT ? frames_left1[bul->anim_frame] : frames_right1[bul->anim_frame];
	}
	else
	{
		if (++bul->anim_frame > 2)
			bul->anim_frame = 0;

		// Facing right the orb spins the other way round.
		bul->rect = bul->direction == FACING_LEFT ? kOrbFrames[bul->anim_frame] : kOrbFrames[2 - bul->anim_frame];
		SpawnOrbTrail(bul, level);
	}
}

void ActBullet_MachineGun(BULLET *bul, int level)
{
	if (Expired(bul))
		return;

	if (bul->action_no == 0)
	{
		// Shown from the next frame on.
		bul->action_no = 1;
		SetSpeedAlong(bul, 0x1000);
		// A sideways speed of 170 adds up to 19 moves x 170 = 3230 units, about 6 pixels, by the
		// end of the range of 20.
		SetSpeedAcross(bul, Random(-170, 170));
		return;
	}

	Move(bul);

	// The sheet has a column per direction and a row per level: direction 2 at level 3 gives left
	// 96 and top 32.
	const int left = 64 + 16 * bul->direction;
	const int top = 16 * (level - 1);
	bul->rect = {left, top, left + 16, top + 16};

	if (level == 2)
		SetNpChar(127, bul->x, bul->y, 0, 0, Sideways(bul) ? 0 : 1, nullptr, NPC_DEBRIS_FIRST_SLOT);
	else if (level == 3)
		SetNpChar(128, bul->x, bul->y, 0, 0, bul->direction, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// What tells a missile from a super missile.
struct MissileFamily
{
	int explosion_base; // explosion kind = base + level
	// Limits vx and vy separately, so a slanting missile can be faster overall.
	int max_speed;
	int accel_level12;
	int accel_by_inc[3]; // level 3, by the family's shot count % 3
	// Level 3 only: the change of speed per call back toward the line of fire.
	int steer;
	bool super;
};

// Levels 1 to 3 lead to explosion kinds 16 to 18 here, and to 31 to 33 for the super missile
// below.
const MissileFamily kMissile = {15, 0xA00, 0x80, {0x80, 0x40, 0x33}, 0x20, false};
const MissileFamily kSuperMissile = {30, 0x1400, 0x200, {0x200, 0x100, 0xAA}, 0x40, true};

// Whether the missile's flags show a wall ahead of it.
bool MissileHitAhead(const BULLET *bul)
{
	// A sideways missile also treats a slope facing it as a wall. In the slope rules HIT_CEIL_RISE
	// comes from triangles A and B and HIT_SLOPE_FALL from E and F, which stop a left-facing one;
	// C, D, G and H stop a right-facing one.
	const unsigned int flags = bul->hit_flags;
	switch (bul->direction)
	{
	case FACING_LEFT:
		return (flags & (HIT_WALL_LEFT | HIT_CEIL_RISE | HIT_SLOPE_FALL)) != 0;
	case FACING_RIGHT:
		return (flags & (HIT_WALL_RIGHT | HIT_CEIL_FALL | HIT_SLOPE_RISE)) != 0;
	case FACING_UP:
		return (flags & HIT_CEILING) != 0;
	case FACING_DOWN:
		return (flags & HIT_FLOOR) != 0;
	}
	return false;
}

// The flight both missile families share. The missile's own row has damage 0, so the harm is done
// by the explosion bullet it spawns on a strike; one that merely outlives its range ends without a
// blast.
void ActMissile(BULLET *bul, int level, const MissileFamily &family, unsigned int &inc)
{
	if (Expired(bul))
		return;

	// The missile rows start with 10 hits, so another value means it has struck something. A
	// change to those rows has to be repeated here.
	if (bul->hits_left != 10 || MissileHitAhead(bul))
	{
		// The ended record still finishes this frame's flight below.
		SetBullet(family.explosion_base + level, bul->x, bul->y, FACING_LEFT);
		// Cleared only after SetBullet has picked a slot. The other way round, the explosion could
		// be put into this very record and the flight code below would then steer and move it.
		bul->state = 0;
	}

	if (bul->action_no == 0)
	{
		bul->action_no = 1;

		if (Sideways(bul))
		{
			// Remembers the line of fire that level 3 steers back to.
			bul->target_y = bul->y;
			// Lengthens both boxes along the flight to 0x1000, 8 pixels to each side of the
			// centre.
			if (family.super)
				bul->enemy_w = bul->block_w = 0x1000;
		}
		else
		{
			bul->target_x = bul->x;
			if (family.super)
				bul->enemy_h = bul->block_h = 0x1000;
		}

		if (level == 3)
		{
			// The first kick goes away from the player, upward when the missile is level with or
			// above them. The steering below pulls it back, so it weaves about its line.
			if (Sideways(bul))
				bul->vy = bul->y <= gMC.y ? -0x100 : 0x100;
			else
				bul->vx = bul->x <= gMC.x ? -0x100 : 0x100;

			SetSpeedAlong(bul, Random(-0x200, 0x200));

			++inc;
			// anim_frame holds the acceleration here, not a picture; the missile's frame follows
			// from direction and level. As inc is raised first, the first shots take entries 1, 2
			// and 0: for the plain missile 0x40, 0x33, 0x80, which pulls a volley apart along its
			// path.
			bul->anim_frame = family.accel_by_inc[inc % 3];
		}
		else
		{
			bul->anim_frame = family.accel_level12;
		}
	}

	// Runs on the launch call too. From rest, a level 1 missile gains 0x80 a call and reaches
	// 0xA00 after 2560 / 128 = 20 calls; a super missile needs 0x1400 / 0x200 = 10.
	AddSpeedAlong(bul, bul->anim_frame);

	if (level == 3)
	{
		// Back toward the line it was fired along.
		if (Sideways(bul))
			bul->vy += bul->y < bul->target_y ? family.steer : -family.steer;
		else
			bul->vx += bul->x < bul->target_x ? family.steer : -family.steer;
	}

	if (bul->vx < -family.max_speed)
		bul->vx = -family.max_speed;
	if (bul->vx > family.max_speed)
		bul->vx = family.max_speed;
	if (bul->vy < -family.max_speed)
		bul->vy = -family.max_speed;
	if (bul->vy > family.max_speed)
		bul->vy = family.max_speed;

	Move(bul);

	// Exhaust puffs behind it.
	if (++bul->counter2 == 3)
	{
		// Every third call one puff appears 0x1000, or 8 pixels, behind the centre, facing
		// backwards.
		bul->counter2 = 0;
		switch (bul->direction)
		{
		case FACING_LEFT:
			SetCaret(bul->x + 0x1000, bul->y, 7, FACING_RIGHT);
			break;
		case FACING_UP:
			SetCaret(bul->x, bul->y + 0x1000, 7, FACING_DOWN);
			break;
		case FACING_RIGHT:
			SetCaret(bul->x - 0x1000, bul->y, 7, FACING_LEFT);
			break;
		case FACING_DOWN:
			SetCaret(bul->x, bul->y - 0x1000, 7, FACING_UP);
			break;
		}
	}

	if (bul->direction > 3)
	{
		bul->rect = kNoRect;
	}
	else if (family.super)
	{
		const int left = (level == 2 ? 184 : 120) + 16 * bul->direction;
		bul->rect = {left, 96, left + 16, 112};
	}
	else
	{
		const int left = 16 * bul->direction;
		const int top = 16 * (level - 1);
		bul->rect = {left, top, left + 16, top + 16};
	}
}

// Count level 3 launches of each family separately. InitBullet and ClearBullet leave them alone,
// so the cycle of accelerations carries on across a cleared pool.
unsigned int missile_inc;
unsigned int super_missile_inc;

void ActBullet_Missile(BULLET *bul, int level)
{
	ActMissile(bul, level, kMissile, missile_inc);
}

void ActBullet_SuperMissile(BULLET *bul, int level)
{
	ActMissile(bul, level, kSuperMissile, super_missile_inc);
}

// The blast of a missile: smoke puffs at random points around it, no frame.
void ActExplosion(BULLET *bul, int level, const int (&waits)[3])
{
	// In pixels, one per level; the random offsets are scaled by 512 when the puff is placed.
	static const int spreads[3] = {16, 32, 40};
	const int spread = spreads[level - 1];

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		bul->action_wait = waits[level - 1];
		PlaySoundObject(44, SOUND_PLAY_ONCE);
	}

	// Checked before the count drops. A wait of 10 puffs at 9, 6, 3 and 0, four times, and the
	// blast ends on its eleventh call.
	if (bul->action_wait % 3 == 0)
	{
		const int dy = Random(-spread, spread);
		const int dx = Random(-spread, spread);
		SetDestroyNpCharUp(bul->x + dx * 512, bul->y + dy * 512, bul->enemy_w, 2);
	}

	// This wait alone sets the length of the blast; the range of 100 in its row is not consulted.
	if (--bul->action_wait < 0)
		bul->state = 0;
}

void ActBullet_Bom(BULLET *bul, int level)
{
	static const int waits[3] = {10, 15, 5};
	ActExplosion(bul, level, waits);
}

void ActBullet_SuperBom(BULLET *bul, int level)
{
	static const int waits[3] = {10, 14, 6};
	ActExplosion(bul, level, waits);
}

// Animation over frames 0..3 that stops on 3, a step every 4 frames.
void AnimateBubble(BULLET *bul)
{
	if (++bul->anim_wait > 3)
	{
		bul->anim_wait = 0;
		++bul->anim_frame;
	}
	if (bul->anim_frame > 3)
		bul->anim_frame = 3;
}

// The caret tells the two endings apart: the callers pass 2 for a hit and 15 for a bubble that ran
// out of time.
void PopBubble(BULLET *bul, int caret)
{
	bul->state = 0;
	SetCaret(bul->x, bul->y, caret, 0);
}

void ActBullet_Bubble1(BULLET *bul)
{
	if (bul->hit_flags & 0x2FF)
	{
		PopBubble(bul, 2);
		return;
	}

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		SetSpeedAlong(bul, 0x5D6);
	}
	else
	{
		// The launch speed 0x5D6 = 1494 falls by 42 a call and turns negative after 36 steps, 1494
		// - 1512 = -18. The bubble thus drifts back a little before the 41st call pops it.
		AddSpeedAlong(bul, -0x2A);
	}

	Move(bul);

	if (++bul->action_wait > 40)
	{
		PopBubble(bul, 15);
		return;
	}

	AnimateBubble(bul);
	const int i = bul->anim_frame;
	bul->rect = {192 + 8 * i, 0, 200 + 8 * i, 8};
}

void ActBullet_Bubble2(BULLET *bul)
{
	static const unsigned int wall_ahead[4] = {HIT_WALL_LEFT, HIT_CEILING, HIT_WALL_RIGHT, HIT_FLOOR};

	// Only a wall in the direction of flight pops it here. The table is indexed by direction,
	// hence the check that it is below 4.
	if (bul->direction < 4 && (bul->hit_flags & wall_ahead[bul->direction]))
	{
		PopBubble(bul, 2);
		return;
	}

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		SetSpeedAlong(bul, 0x600);
		SetSpeedAcross(bul, Random(-0x100, 0x100));
	}

	// Slows far less than level 1: after 61 calls the speed is 1536 - 976 = 560, still forward
	// when the bubble pops.
	AddSpeedAlong(bul, -0x10);
	Move(bul);

	if (++bul->action_wait > 60)
	{
		PopBubble(bul, 15);
		return;
	}

	AnimateBubble(bul);
	const int i = bul->anim_frame;
	bul->rect = {192 + 8 * i, 8, 200 + 8 * i, 16};
}

void ActBullet_Bubble3(BULLET *bul)
{
	static const RECT frames[4] = {
		{240, 16, 248, 24},
		{248, 16, 256, 24},
		{240, 24, 248, 32},
		{248, 24, 256, 32},
	};

	// Held on the wand while the key is; let go (or too old) it bursts
	// into a spine flying the way the player aims.
	if (++bul->action_wait > 100 || !(gKey & gKeyShot))
	{
		// The slot is freed first, so the spine may be put into this very record. Position is
		// passed by value, and nothing may touch bul between SetBullet and the return.
		bul->state = 0;
		SetCaret(bul->x, bul->y, 2, 0);
		PlaySoundObject(100, SOUND_PLAY_ONCE);

		int direction = gMC.direction;
		// Looking up wins over looking down, and either wins over the side faced.
		if (gMC.look_up)
			direction = FACING_UP;
		else if (gMC.look_down)
			direction = FACING_DOWN;
		SetBullet(22, bul->x, bul->y, direction);
		return;
	}

	if (bul->action_no == 0)
	{
		bul->action_no = 1;

		switch (bul->direction)
		{
		case FACING_LEFT:
			bul->vx = Random(-0x400, -0x200);
			break;
		case FACING_UP:
			bul->vy = Random(-0x400, -0x200);
			break;
		case FACING_RIGHT:
			bul->vx = Random(0x200, 0x400);
			break;
		case FACING_DOWN:
			bul->vy = Random(0x80, 0x100);
			break;
		}
		SetSpeedAcross(bul, Random(-4, 4) * 0x100);
	}

	// Drawn toward the player.
	if (bul->x < gMC.x)
		bul->vx += 0x20;
	// The pull of 0x20 a call has neither damping nor a limit, so the bubble overshoots and swings
	// about the player.
	if (bul->x > gMC.x)
		bul->vx -= 0x20;
	if (bul->y < gMC.y)
		bul->vy += 0x20;
	if (bul->y > gMC.y)
		bul->vy -= 0x20;

	// The sign is tested along with the flag, so a bubble already leaving a wall keeps the speed
	// it has.
	if (bul->vx < 0 && (bul->hit_flags & HIT_WALL_LEFT))
		bul->vx = 0x400;
	if (bul->vx > 0 && (bul->hit_flags & HIT_WALL_RIGHT))
		bul->vx = -0x400;
	if (bul->vy < 0 && (bul->hit_flags & HIT_CEILING))
		bul->vy = 0x400;
	if (bul->vy > 0 && (bul->hit_flags & HIT_FLOOR))
		bul->vy = -0x400;

	Move(bul);

	AnimateBubble(bul);
	bul->rect = frames[bul->anim_frame];
}

void ActBullet_Spine(BULLET *bul)
{
	static const RECT frames_across[2] = {{224, 0, 232, 8}, {232, 0, 240, 8}};
	static const RECT frames_along[2] = {{224, 8, 232, 16}, {232, 8, 240, 16}};

	// The floor ends a spine just as age does, with the same caret.
	if (++bul->counter1 > bul->range || (bul->hit_flags & HIT_FLOOR))
	{
		bul->state = 0;
		SetCaret(bul->x, bul->y, 3, 0);
		return;
	}

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		// Factors 10 to 16 give 0xA00 to 0x1000, 5 to 8 pixels a call.
		SetSpeedAlong(bul, Random(10, 16) * 0x100);
	}
	else
	{
		Move(bul);
	}

	if (++bul->anim_wait > 1)
	{
		bul->anim_wait = 0;
		if (++bul->anim_frame > 1)
			bul->anim_frame = 0;
	}

	bul->rect = Sideways(bul) ? frames_across[bul->anim_frame] : frames_along[bul->anim_frame];
}

void ActBullet_Edge(BULLET *bul)
{
	// The cut opens behind the blade and sweeps down and forward.
	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		// Starts 12 pixels above and 16 behind its spawn point, then gains 2 pixels a call down
		// and forward. After 14 calls it is 28 further on: 16 pixels below the point and 12 ahead
		// of it.
		bul->y -= 0x1800;
		if (bul->direction == FACING_LEFT)
			bul->x += 0x2000;
		else
			bul->x -= 0x2000;
	}

	// A frame lasts three calls, so frames 0 to 4 end with the fifteenth call.
	if (++bul->anim_wait > 2)
	{
		bul->anim_wait = 0;
		++bul->anim_frame;
	}

	bul->y += 0x400;
	if (bul->direction == FACING_LEFT)
		bul->x -= 0x400;
	else
		bul->x += 0x400;

	// Replaces the 0 of the table row on each call. The stronger hit lasts only while frame 1
	// shows, on calls 3 to 5.
	bul->damage = bul->anim_frame == 1 ? 2 : 1;

	if (bul->anim_frame > 4)
	{
		bul->state = 0;
		return;
	}

	const int i = bul->anim_frame;
	const int top = bul->direction == FACING_LEFT ? 64 : 88;
	bul->rect = {24 * i, top, 24 * i + 24, top + 24};
}

// Has no picture and ends on its third call; until then it carries the damage of its table row.
void ActBullet_Drop(BULLET *bul)
{
	bul->rect = kNoRect;
	if (++bul->action_wait > 2)
		bul->state = 0;
}

// The spinning blades of the first two levels: `period` paces the whoosh.
void ActSpinningBlade(BULLET *bul, int sound, int period, const RECT (&frames_left)[4], const RECT (&frames_right)[4])
{
	if (Expired(bul))
		return;

	// HitBulletMap skips bullets with BULLET_NO_MAP, so from count 3 on the blade can meet walls.
	if (bul->counter1 == 3)
		bul->bullet_bits &= ~BULLET_NO_MAP;
	else if (bul->counter1 % period == 1)
		PlaySoundObject(sound, SOUND_PLAY_ONCE);

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		SetSpeedAlong(bul, 0x800);
	}
	else
	{
		Move(bul);
	}

	if (++bul->anim_wait > 1)
	{
		bul->anim_wait = 0;
		if (++bul->anim_frame > 3)
			bul->anim_frame = 0;
	}

	bul->rect = bul->direction == FACING_LEFT ? frames_left[bul->anim_frame] : frames_right[bul->anim_frame];
}

void ActBullet_Sword1(BULLET *bul)
{
	static const RECT frames_left[4] = {
		{0, 48, 16, 64},
		{16, 48, 32, 64},
		{32, 48, 48, 64},
		{48, 48, 64, 64},
	};
	static const RECT frames_right[4] = {
		{64, 48, 80, 64},
		{80, 48, 96, 64},
		{96, 48, 112, 64},
		{112, 48, 128, 64},
	};
	// With period 5 the whoosh comes at counts 1, 6, 11 and so on.
	ActSpinningBlade(bul, 34, 5, frames_left, frames_right);
}

void ActBullet_Sword2(BULLET *bul)
{
	static const RECT frames_left[4] = {
		{160, 48, 184, 72},
		{184, 48, 208, 72},
		{208, 48, 232, 72},
		{232, 48, 256, 72},
	};
	static const RECT frames_right[4] = {
		{160, 72, 184, 96},
		{184, 72, 208, 96},
		{208, 72, 232, 96},
		{232, 72, 256, 96},
	};
	// With period 7 it comes at counts 1, 8 and 15, within the range of 18.
	ActSpinningBlade(bul, 106, 7, frames_left, frames_right);
}

void ActBullet_Sword3(BULLET *bul)
{
	static const RECT frames[2][4] = {
		// flying: left, up, right, down
		{{272, 0, 296, 24}, {272, 48, 296, 72}, {272, 24, 296, 48}, {296, 48, 320, 72}},
		// struck
		{{296, 0, 320, 24}, {296, 0, 320, 24}, {296, 24, 320, 48}, {296, 24, 320, 48}},
	};

	// Phase 1 flies and sheds edges, phase 2 stands where it struck. Both reach the shared move
	// and flicker at the end, which need action_wait to keep counting.
	if (bul->action_no == 0)
		bul->action_no = 1;

	if (bul->action_no == 1)
	{
		SetSpeedAlong(bul, 0x800);

		// 100 is the hit count of this blade's table row, so a lower value means it has struck.
		// The two must be changed together.
		if (bul->hits_left == 100)
		{
			// Edges fly off while it cuts the air, alternating sides.
			if (++bul->action_wait % 4 == 1)
			{
				PlaySoundObject(106, SOUND_PLAY_ONCE);
				// Raised here and again below, so a call that sheds an edge ages the blade twice.
				// Edges then fall at counts 1, 6, 11 and so on, odd and even in turn, which
				// alternates their side. The range of 30 is passed on the 25th call.
				++bul->counter1;
				SetBullet(23, bul->x, bul->y, bul->counter1 % 2 ? FACING_LEFT : FACING_RIGHT);
			}
		}
		else
		{
			// It struck: it stops, harmless, and throws edges for a while.
			bul->anim_frame = 1;
			bul->damage = -1;
			// The speed is still set on this call, so the blade takes one last step before phase 2
			// zeroes it.
			bul->action_no = 2;
			bul->action_wait = 1;
			PlaySoundObject(106, SOUND_PLAY_ONCE);
			SetBullet(23, bul->x, bul->y, bul->counter1 % 2 ? FACING_LEFT : FACING_RIGHT);
		}

		// In undisturbed flight this comes on the fourth call, and walls count from then on. The
		// extra counts at calls 1 and 5 do not step over the value 5.
		if (++bul->counter1 == 5)
			bul->bullet_bits &= ~BULLET_NO_MAP;

		if (bul->counter1 > bul->range)
		{
			bul->state = 0;
			SetCaret(bul->x, bul->y, 3, 0);
			return;
		}
	}
	else if (bul->action_no == 2)
	{
		++bul->action_wait;
		bul->vx = 0;
		bul->vy = 0;

		if (Random(-1, 1) == 0)
		{
			PlaySoundObject(106, SOUND_PLAY_ONCE);
			const int r = Random(0, 1);
			const int dy = Random(-64, 64);
			const int dx = Random(-64, 64);
			SetBullet(23, bul->x + dx * 512, bul->y + dy * 512, r % 2 == 0 ? FACING_RIGHT : FACING_LEFT);
		}

		// The wait starts at 1, so this phase ends on its 50th call.
		if (bul->action_wait > 50)
		{
			bul->state = 0;
			return;
		}
	}

	Move(bul);

	const int frame = bul->anim_frame == 1 ? 1 : 0;
	bul->rect = ByDirection(bul, frames[frame]);

	// Every other frame it is not drawn: a flicker.
	if (bul->action_wait % 2)
		bul->rect.right = 0;
}

void ActBullet_Lance(BULLET *bul, int level)
{
	static const RECT frames[4][2] = {
		{{0, 112, 32, 128}, {0, 128, 32, 144}},
		{{32, 112, 48, 144}, {48, 112, 64, 144}},
		{{64, 112, 96, 128}, {64, 128, 96, 144}},
		{{96, 112, 112, 144}, {112, 112, 128, 144}},
	};

	if (Expired(bul))
		return;

	if (bul->action_no == 0)
	{
		bul->action_no = 1;
		// Takes back the count Expired has just made, so the launch call is free and a range of 20
		// gives 20 full moves. At 0x1000 that is 160 pixels.
		bul->counter1 = 0;
		SetSpeedAlong(bul, level == 3 ? 0x555 : 0x1000);
	}
	else
	{
		// True at counts 1, 5, 9 and so on, starting with the first move.
		if (level == 1 && bul->counter1 % 4 == 1)
		{
			// A smoke puff drifting on ahead of the tip.
			int vx;
			int vy;
			if (Sideways(bul))
			{
				vx = bul->direction == FACING_LEFT ? -0x200 : 0x200;
				vy = Random(-0x200, 0x200);
			}
			else
			{
				vx = Random(-0x200, 0x200);
				vy = bul->direction == FACING_UP ? -0x200 : 0x200;
			}
			SetNpChar(4, bul->x, bul->y, vx, vy, FACING_RIGHT, nullptr, NPC_DEBRIS_FIRST_SLOT);
		}

		Move(bul);
	}

	bul->anim_frame ^= 1;

	if (bul->direction > 3)
	{
		bul->rect = kNoRect;
		return;
	}

	// One set of frames serves the three levels: level 2 lies 128 pixels further right on the
	// sheet, level 3 lies 32 further down.
	RECT rect = frames[bul->direction][bul->anim_frame & 1];
	if (level == 2)
		rect = Shifted(rect, 128, 0);
	else if (level == 3)
		rect = Shifted(rect, 0, 32);
	bul->rect = rect;
}

void ActBullet_Ray(BULLET *bul, int level)
{
	// Each NPC it passes through wears it down by one.
	bul->damage = bul->hits_left;

	// Leaves one tail bullet per call while it lives, the launch call included: levels 1 to 3 give
	// kinds 40 to 42. FlyBolt returns false once the ray has ended, and then no tail follows.
	if (FlyBolt(bul, level))
		SetBullet(level + 39, bul->x, bul->y, bul->direction);
}

void ActBullet_RayTail(BULLET *bul, int level)
{
	// Frame 0 holds for 20 calls, calls 21 and 22 show frames 1 and 2, and the 23rd ends the tail.
	// The range in its row plays no part.
	if (++bul->counter1 > 20)
		bul->anim_frame = bul->counter1 - 20;

	if (bul->anim_frame > 2)
	{
		bul->state = 0;
		return;
	}

	// It damages only until it first hits something.
	if (bul->damage != 0 && bul->hits_left != 100)
		bul->damage = 0;

	const int i = bul->anim_frame;
	const int left = (level == 1 ? 192 : level == 2 ? 216
													: 240)
		+ 8 * i;
	// Level 3 uses the same row for both orientations.
	const int top = (level == 3 || Sideways(bul)) ? 32 : 40;
	bul->rect = {left, top, left + 8, top + 8};
}

void ActBullet_EnemyClear(BULLET *bul)
{
	if (++bul->counter1 > bul->range)
	{
		bul->state = 0;
		return;
	}

	// Overrides the row's zeros on every call it lives, four with range 4. The box reaches 0xC8000
	// / 0x200 = 1600 pixels.
	bul->damage = 10000;
	bul->enemy_w = 0xC8000;
	bul->enemy_h = 0xC8000;
}

// Sets no rect, so the empty one from SetBullet stays and nothing shows. With range 1 it ends on
// its second call.
void ActBullet_Star(BULLET *bul)
{
	if (++bul->counter1 > bul->range)
		bul->state = 0;
}

// Kind 0 has no hits in its row, so ActBullet ends such a bullet before getting here; the function
// keeps the table entry callable.
void ActBullet_None(BULLET *, int)
{
}

typedef void (*BULLETFUNCTION)(BULLET *bul, int level);

// Families without levels take no level.
template <void (*Act)(BULLET *)>
void WithoutLevel(BULLET *bul, int)
{
	// The behaviour is a template argument, so each one gets its own function of the type the
	// table holds.
	Act(bul);
}

// What ActBullet calls for a kind and the level it passes, which lets the levels of a weapon share
// one function.
struct BULLET_BEHAVIOUR
{
	BULLETFUNCTION act;
	int level;
};

// Indexed by kind in the order of gBulTbl: kind 29 finds ActBullet_SuperMissile with level 2. A
// forgotten row would still compile, leaving the last entry with a null function that ActBullet
// would call.
const BULLET_BEHAVIOUR kBehaviours[BULLET_KIND_COUNT] = {
	{ActBullet_None, 0},
	{WithoutLevel<ActBullet_Wave1>, 1},
	{ActBullet_Wave2, 2},
	{ActBullet_Wave2, 3},
	{ActBullet_Blaster, 1},
	{ActBullet_Blaster, 2},
	{ActBullet_Blaster, 3},
	{ActBullet_FireBall, 1},
	{ActBullet_FireBall, 2},
	{ActBullet_FireBall, 3},
	{ActBullet_MachineGun, 1},
	{ActBullet_MachineGun, 2},
	{ActBullet_MachineGun, 3},
	{ActBullet_Missile, 1},
	{ActBullet_Missile, 2},
	{ActBullet_Missile, 3},
	{ActBullet_Bom, 1},
	{ActBullet_Bom, 2},
	{ActBullet_Bom, 3},
	{WithoutLevel<ActBullet_Bubble1>, 1},
	{WithoutLevel<ActBullet_Bubble2>, 2},
	{WithoutLevel<ActBullet_Bubble3>, 3},
	{WithoutLevel<ActBullet_Spine>, 0},
	{WithoutLevel<ActBullet_Edge>, 0},
	{WithoutLevel<ActBullet_Drop>, 0},
	{WithoutLevel<ActBullet_Sword1>, 1},
	{WithoutLevel<ActBullet_Sword2>, 2},
	{WithoutLevel<ActBullet_Sword3>, 3},
	{ActBullet_SuperMissile, 1},
	{ActBullet_SuperMissile, 2},
	{ActBullet_SuperMissile, 3},
	{ActBullet_SuperBom, 1},
	{ActBullet_SuperBom, 2},
	{ActBullet_SuperBom, 3},
	{ActBullet_Lance, 1},
	{ActBullet_Lance, 2},
	{ActBullet_Lance, 3},
	{ActBullet_Ray, 1},
	{ActBullet_Ray, 2},
	{ActBullet_Ray, 3},
	{ActBullet_RayTail, 1},
	{ActBullet_RayTail, 2},
	{ActBullet_RayTail, 3},
	{ActBullet_Lance, 1},
	{WithoutLevel<ActBullet_EnemyClear>, 0},
	{WithoutLevel<ActBullet_Star>, 0},
};

bool IsAlive(const BULLET &bul)
{
	return (bul.state & STATE_ALIVE) != 0;
}

} // namespace

void InitBullet()
{
	// Only state is cleared; SetBullet wipes the other fields when it reuses a slot.
	for (BULLET &bul : gBul)
		bul.state = 0;
}

void ClearBullet()
{
	for (BULLET &bul : gBul)
		bul.state = 0;
}

void SetBullet(int kind, int x, int y, int direction)
{
	// A bad kind or direction is ignored without notice. The check keeps the table lookup in
	// bounds and gives behaviours a direction from 0 to 3 to index their frames with.
	if (kind < 0 || kind >= BULLET_KIND_COUNT || direction < FACING_LEFT || direction > FACING_DOWN)
		return;

	for (BULLET &bul : gBul)
	{
		// Takes the first free slot. If the loop finds none the shot is simply dropped, so callers
		// cannot count on a bullet having appeared.
		if (IsAlive(bul))
			continue;

		const BULLET_TABLE_ENTRY &row = gBulTbl[kind];
		// Behaviours rely on the zeros: action_no 0 means not yet launched, and the counters,
		// flags and rect must not carry over from the slot's previous bullet.
		memset(&bul, 0, sizeof(bul));
		bul.bullet_code = kind;
		bul.state = STATE_ALIVE;
		bul.direction = static_cast<unsigned char>(direction);
		bul.x = x;
		bul.y = y;
		bul.damage = row.damage;
		bul.hits_left = row.hits;
		bul.range = row.range;
		bul.bullet_bits = row.bits;
		// Sizes in the table are in pixels; times 512 brings them to the scale of x and y.
		bul.enemy_w = row.enemy_w * 512;
		bul.enemy_h = row.enemy_h * 512;
		bul.block_w = row.block_w * 512;
		bul.block_h = row.block_h * 512;
		bul.view_box.front = row.view_box.front * 512;
		bul.view_box.top = row.view_box.top * 512;
		bul.view_box.back = row.view_box.back * 512;
		bul.view_box.bottom = row.view_box.bottom * 512;
		return;
	}
}

int CountArmsBullet(int weapon)
{
	// Kinds come in threes: 1 to 3 give weapon 1, 4 to 6 give 2, and 13 to 15 give (13 + 2) / 3 =
	// 5. Missile explosions, 16 to 18, fall under 6, so they do not count as missiles.
	int count = 0;
	for (const BULLET &bul : gBul)
		if (IsAlive(bul) && (bul.bullet_code + 2) / 3 == weapon)
			++count;
	return count;
}

int CountBulletNum(int kind)
{
	int count = 0;
	for (const BULLET &bul : gBul)
		if (IsAlive(bul) && bul.bullet_code == kind)
			++count;
	return count;
}

void DeleteBullet(int weapon)
{
	// Uses the same grouping by threes as CountArmsBullet and ends the bullets without caret or
	// sound. Edges, kind 23, belong to group 8 and so outlive a deletion of the blades, group 9.
	for (BULLET &bul : gBul)
		if (IsAlive(bul) && (bul.bullet_code + 2) / 3 == weapon)
			bul.state = 0;
}

bool IsActiveSomeBullet()
{
	for (const BULLET &bul : gBul)
	{
		if (!IsAlive(bul))
			continue;

		const int kind = bul.bullet_code;
		// Missiles and their explosions, edges, blades, and super missiles with theirs. Kind 24
		// lies in the gap and does not count.
		if ((kind >= 13 && kind <= 18) || kind == 23 || (kind >= 25 && kind <= 33))
			return true;
	}
	return false;
}

void ActBullet()
{
	// Behaviours may spawn while this loop runs. A bullet put into a later slot acts in this same
	// pass, one put into an earlier slot waits for the next.
	for (BULLET &bul : gBul)
	{
		if (!IsAlive(bul))
			continue;

		// A bullet whose hits are used up ends before its behaviour runs, so it makes no further
		// move, trail or tail.
		if (bul.hits_left < 1)
		{
			bul.state = 0;
			continue;
		}

		if (bul.bullet_code < 0 || bul.bullet_code >= BULLET_KIND_COUNT)
			continue;

		const BULLET_BEHAVIOUR &behaviour = kBehaviours[bul.bullet_code];
		behaviour.act(&bul, behaviour.level);
	}
}

void PutBullet(int fx, int fy)
{
	for (const BULLET &bul : gBul)
	{
		if (!IsAlive(bul))
			continue;

		int x;
		int y;
		// The view box turns with the bullet: front is the side it flies toward. A lance has front
		// 8 and back 24, so its 32 pixel frame starts 8 left of x when facing left and 24 left
		// when facing right, its tip 8 ahead either way.
		switch (bul.direction)
		{
		case FACING_LEFT:
			x = bul.x - bul.view_box.front;
			y = bul.y - bul.view_box.top;
			break;
		case FACING_UP:
			x = bul.x - bul.view_box.top;
			y = bul.y - bul.view_box.front;
			break;
		case FACING_RIGHT:
			x = bul.x - bul.view_box.back;
			y = bul.y - bul.view_box.top;
			break;
		case FACING_DOWN:
			x = bul.x - bul.view_box.top;
			y = bul.y - bul.view_box.back;
			break;
		default:
			continue;
		}

		// Both positions are cut to whole pixels before subtracting. With x = 1100 and fx = 1000
		// that gives 2 - 1 = 1, whereas (1100 - 1000) / 512 would give 0.
		PutBitmap3(&grcGame, x / 512 - fx / 512, y / 512 - fy / 512, &bul.rect, SURF_BULLETS);
	}
}
