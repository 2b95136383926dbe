// NPC behaviours 040 to 059: scripted characters, still pictures, a crawler
// that bursts into bouncers, an ambusher, hoppers and the flyer they ride, a
// walker on two legs, dashers, flyers and an eye.
#include "NpcAct.h"

namespace
{

// The event number of the NPC that type 42 mounts.
constexpr int MOUNT_EVENT = 501;

// A parent that is no more: none at all (placed from the entity file or
// retyped by the script), a freed slot (which another NPC may take), or one
// that vanished into the placeholder.
bool ParentGone(const NPCHAR *npc)
{
	return npc->parent == nullptr || !(npc->parent->state & STATE_ALIVE) || NpcParentVanished(npc);
}

// The chase of the flyers 51 and 57: facing the player, horizontally away
// from him while he is more than `height` above, toward him otherwise; level
// with him it faces right and keeps its horizontal speed. Then vertically
// toward him.
void ChaseSpeeds(NPCHAR *npc, int height)
{
	const int step = gMC.y + height < npc->y ? 0x10 : -0x10;
	if (gMC.x < npc->x)
	{
		npc->direction = FACING_LEFT;
		npc->vx += step;
	}
	else
	{
		npc->direction = FACING_RIGHT;
		if (npc->x < gMC.x)
			npc->vx -= step;
	}

	npc->vy += NpcStepTowardOrRest(npc->y, gMC.y, 0x10);
}

// The side bounces of the flyers 51 and 57: moving left into a wall, vx =
// `speed`; then moving right into one, vx = -speed.
void ThrowOffSides(NPCHAR *npc, int speed)
{
	if (npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		npc->vx = speed;
	if (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		npc->vx = -speed;
}

// The same against the ceiling and then the floor, on vy.
void ThrowOffCeilingAndFloor(NPCHAR *npc, int speed)
{
	if (npc->vy < 0 && (npc->hit_flags & HIT_CEILING))
		npc->vy = speed;
	if (npc->vy > 0 && NpcOnFloor(npc))
		npc->vy = -speed;
}

// The frames of the flyers 51 and 57.
constexpr NPC_FRAME_ROW FLYER_FRAMES = {96, 80, 32, 32, 5};

// One state of type 44's crawl: one speed (vy when `vertical`, else vx)
// gains `sign` x 0x20; moving that way against `bounce_hit` it is thrown
// back at 0x100 and the other speed gains `other_add`; `next_hit` leads to
// state `next`.
struct CrawlStep
{
	bool vertical;
	int sign;
	unsigned int bounce_hit;
	int other_add;
	unsigned int next_hit;
	int next;
};

// States 2 to 9.
constexpr CrawlStep CRAWL[8] = {
	{true, 1, HIT_FLOOR, 0x100, HIT_WALL_RIGHT, 3}, {false, 1, HIT_WALL_RIGHT, -0x100, HIT_CEILING, 4},
	{true, -1, HIT_CEILING, -0x100, HIT_WALL_LEFT, 5}, {false, -1, HIT_WALL_LEFT, 0x100, HIT_FLOOR, 2},
	{true, 1, HIT_FLOOR, -0x100, HIT_WALL_LEFT, 7}, {false, -1, HIT_WALL_LEFT, -0x100, HIT_CEILING, 8},
	{true, -1, HIT_CEILING, 0x100, HIT_WALL_RIGHT, 9}, {false, 1, HIT_WALL_RIGHT, 0x100, HIT_FLOOR, 6}};

void Crawl(NPCHAR *npc, const CrawlStep &step)
{
	int *speed = step.vertical ? &npc->vy : &npc->vx;
	int *other = step.vertical ? &npc->vx : &npc->vy;
	*speed += step.sign * 0x20;
	if (step.sign * *speed > 0 && (npc->hit_flags & step.bounce_hit))
	{
		*other += step.other_add;
		*speed = -step.sign * 0x100;
	}
	if (npc->hit_flags & step.next_hit)
		npc->action_no = step.next;
}

// A speed for type 45: Random(0, 1), then a leftward or upward speed when it
// is non-zero, else a rightward or downward one.
int BouncerSpeed()
{
	return Random(0, 1) != 0 ? Random(-0x200, -0x100) : Random(0x100, 0x200);
}

// A dash of type 56 toward `sign` (-1 left, +1 right): up to 0x400, half as
// far while hurt, until the wall on that side (`wall`) stops it; it waits
// there in `wait_state`, turned round to `turned`.
void Dash(NPCHAR *npc, int sign, unsigned int wall, int wait_state, int turned)
{
	npc->vx += sign * 0x10;
	if (sign * npc->vx > 0x400)
		npc->vx = sign * 0x400;
	npc->x += npc->hurt_timer != 0 ? npc->vx / 2 : npc->vx;
	NpcAnimate(npc, 1, 1, 2);
	if (npc->hit_flags & wall)
	{
		NpcToState(npc, wait_state);
		npc->anim_frame = 0;
		npc->vx = 0;
		npc->direction = turned;
	}
}

// The player strictly within +-h of the NPC horizontally, at any height.
bool PlayerWithinX(const NPCHAR *npc, int h)
{
	return npc->x - h < gMC.x && gMC.x < npc->x + h;
}

} // namespace

// Type 40: a scripted character. It stands and blinks, turns to a player
// close by, and walks when the script says so. No gravity.
void ActNpc040(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		// fall through
	case 1:
		NpcBlinkStart(npc, 120, 10, 2);
		if (NpcPlayerWithin(npc, 0x4000, 0x4000, 0x4000, 0x2000))
			NpcFacePlayer(npc);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;
	case 3:
		NpcStartLoop(npc, 4, 2);
		break;
	case 4:
		NpcAnimate(npc, 4, 2, 5);
		break;
	case 5:
		npc->anim_frame = 6;
		break;
	default:
		break;
	}

	if (npc->action_no == 3 || npc->action_no == 4)
		npc->x += NpcTowardFacing(npc, 0x200);

	static const RECT rc_left[7] = {{0, 32, 16, 48}, {16, 32, 32, 48}, {32, 32, 48, 48}, {0, 32, 16, 48},
		{48, 32, 64, 48}, {0, 32, 16, 48}, {64, 32, 80, 48}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 41: a picture, one tile above where it is placed.
void ActNpc041(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->y -= 0x2000;
		npc->action_no = 1;
	}

	npc->rect = RECT{0, 80, 48, 112};
}

// Type 42: a scripted character with many poses: it blinks, walks, runs,
// is hit or knocked away, lies, jumps, poses, and mounts the NPC of event
// 501. It falls, and runs at 0x400 at most.
void ActNpc042(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		NpcSetUpStanding(npc);
		// fall through
	case 1:
		NpcBlinkStart(npc, 120, 10, 2);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 3: // walk
		NpcStartLoop(npc, 4, 2);
		break;
	case 4:
		NpcAnimate(npc, 4, 2, 5);
		break;

	case 5:
		npc->anim_frame = 6;
		npc->vx = 0;
		break;

	case 6: // hit
		PlaySoundObject(50, SOUND_PLAY_ONCE);
		npc->anim_frame = 7;
		NpcToState(npc, 7);
		// fall through
	case 7:
		if (++npc->action_wait > 10)
			npc->action_no = 0;
		break;

	case 8: // knocked away, backward
		PlaySoundObject(50, SOUND_PLAY_ONCE);
		npc->anim_frame = 7;
		npc->vy = -0x200;
		npc->vx = -NpcTowardFacing(npc, 0x400);
		NpcToState(npc, 9);
		// fall through
	case 9:
		if (++npc->action_wait > 3 && NpcOnFloor(npc))
		{
			npc->action_no = 10;
			npc->direction = npc->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		}
		break;
	case 10: // lying
		npc->anim_frame = 8;
		npc->vx = 0;
		break;

	case 11:
		npc->vx = 0;
		NpcSetFrame(npc, 9);
		NpcToState(npc, 12);
		// fall through
	case 12:
		NpcAnimate(npc, 8, 9, 10);
		break;

	case 13: // mount
		npc->anim_frame = 11;
		npc->vx = 0;
		npc->vy = 0;
		npc->action_no = 14;
		{
			// Every entry counts, alive or not.
			NPCHAR *mount = nullptr;
			for (NPCHAR &other : gNPC)
			{
				if (other.event_no == MOUNT_EVENT)
				{
					mount = &other;
					break;
				}
			}
			if (mount == nullptr)
			{
				npc->action_no = 0;
				break;
			}
			npc->parent = mount;
		}
		// fall through
	case 14: // riding, facing the other way from its mount
		if (npc->parent == nullptr)
		{
			// Nothing to ride (the script asked for riding directly).
			npc->action_no = 0;
			break;
		}
		npc->direction = npc->parent->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		npc->x = npc->parent->x + NpcTowardFacing(npc->parent, 0xC00);
		npc->y = npc->parent->y + (npc->parent->anim_frame == 2 || npc->parent->anim_frame == 4 ? 0x600 : 0x800);
		break;

	case 15:
		npc->action_no = 16;
		NpcSpawn(npc, 257, 0x10000, 0, 0, 0, FACING_LEFT, nullptr, 0);
		NpcSpawn(npc, 257, 0x10000, 0, 0, 0, FACING_RIGHT, nullptr, 0x80);
		npc->vx = 0;
		npc->anim_frame = 0;
		// fall through
	case 16:
		gSuperXpos = npc->x - 0x3000;
		gSuperYpos = npc->y - 0x1000;
		break;

	case 17:
		npc->vx = 0;
		npc->anim_frame = 12;
		gSuperXpos = npc->x;
		gSuperYpos = npc->y - 0x1000;
		break;

	case 20: // run to the player
		NpcStartLoop(npc, 21, 2);
		break;
	case 21:
		NpcAnimate(npc, 2, 2, 5);
		break;

	case 30: // run
		NpcStartLoop(npc, 31, 2);
		break;
	case 31:
		NpcAnimate(npc, 2, 2, 5);
		break;

	case 40: // jump
		npc->anim_frame = 9;
		npc->action_no = 41;
		npc->vy = -0x400;
		break;

	default:
		break;
	}

	if (npc->action_no == 4)
		npc->vx = NpcTowardFacing(npc, 0x200);
	if (npc->action_no == 31)
		npc->vx = NpcTowardFacing(npc, 0x400);
	if (npc->action_no == 21)
	{
		npc->vx = NpcTowardFacing(npc, 0x400);
		if (npc->x < gMC.x - 0x1000)
		{
			npc->direction = FACING_RIGHT;
			npc->action_no = 0;
		}
	}

	if (npc->action_no != 14)
	{
		NpcFall(npc, 0x40, 0x5FF);
		NpcClampVx(npc, 0x400);
		NpcMove(npc);
	}

	static const RECT rc_left[13] = {
		{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}, {0, 0, 16, 16}, {48, 0, 64, 16},
		{0, 0, 16, 16}, {64, 0, 80, 16}, {80, 32, 96, 48}, {96, 32, 112, 48}, {128, 32, 144, 48},
		{0, 0, 16, 16}, {112, 32, 128, 48}, {160, 32, 176, 48}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 43: a picture by facing, one tile above where it is placed.
void ActNpc043(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->y -= 0x2000;
		npc->action_no = 1;
	}

	npc->rect = npc->direction == FACING_LEFT ? RECT{128, 80, 168, 112} : RECT{168, 80, 208, 112};
}

// Type 44: a crawler that runs round the inside of a room, along floors,
// walls and ceilings; clockwise when placed facing right, the other way when
// facing left. Worn down to 100 life it bursts into ten bouncers.
void ActNpc044(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	case 1:
		npc->anim_frame = 0;
		npc->action_no = npc->direction != FACING_LEFT ? 2 : 8;
		Crawl(npc, CRAWL[npc->action_no - 2]);
		break;
	default:
		if (npc->action_no >= 2 && npc->action_no <= 9)
			Crawl(npc, CRAWL[npc->action_no - 2]);
		break;
	}

	if (npc->life <= 100)
	{
		for (int i = 0; i < 10; ++i)
			NpcSpawn(npc, 45);
		SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		NpcRemove(npc);
		return;
	}

	NpcClampVx(npc, 0x200);
	NpcClampVy(npc, 0x200);
	NpcMoveHalfWhenHurt(npc);

	if (npc->action_no >= 2 && npc->action_no <= 9)
		NpcAnimate(npc, 0, 1, 2);

	static const RECT rc_left[3] = {{0, 0, 32, 32}, {96, 0, 128, 32}, {128, 0, 160, 32}};
	static const RECT rc_right[3] = {{0, 0, 32, 32}, {32, 0, 64, 32}, {64, 0, 96, 32}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 45: a small bouncer (what type 44 bursts into), flying at a random
// slant and bouncing off every surface.
void ActNpc045(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 2;
		npc->vx = BouncerSpeed();
		npc->vy = BouncerSpeed();
		npc->vx2 = npc->vx;
		npc->vy2 = npc->vy;
	}

	if (npc->action_no >= 0 && npc->action_no <= 2)
		NpcAnimate(npc, 0, 1, 2);

	if (npc->vx2 < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		npc->vx2 = -npc->vx2;
	if (npc->vx2 > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		npc->vx2 = -npc->vx2;
	if (npc->vy2 < 0 && (npc->hit_flags & HIT_CEILING))
		npc->vy2 = -npc->vy2;
	if (npc->vy2 > 0 && (npc->hit_flags & HIT_FLOOR))
		npc->vy2 = -npc->vy2;

	npc->vx2 = NpcClamp(npc->vx2, 0x200);
	npc->vy2 = NpcClamp(npc->vy2, 0x200);
	const int divisor = npc->hurt_timer != 0 ? 2 : 1;
	npc->x += npc->vx2 / divisor;
	npc->y += npc->vy2 / divisor;

	static const RECT rc[3] = {{0, 32, 16, 48}, {16, 32, 32, 48}, {32, 32, 48, 48}};
	NpcSetRect(npc, rc);
}

// Type 46: a trigger that runs its event on touch and keeps up with the
// player: along x when placed facing left, along y otherwise.
void ActNpc046(NPCHAR *npc)
{
	npc->attr_bits |= NPC_ATTR_TOUCH_EVENT;

	if (npc->direction == FACING_LEFT)
		npc->x += NpcStepToward(npc->x, gMC.x, 0x5FF);
	else
		npc->y += NpcStepToward(npc->y, gMC.y, 0x5FF);

	npc->rect = RECT{0, 0, 16, 16};
}

// Type 47: an ambusher hidden in the ground. It follows the player along x,
// bites when he steps over it, and sinks back once it is shot.
void ActNpc047(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~(NPC_ATTR_PUSH_SOFT | NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP | NPC_ATTR_SHOOTABLE);
		npc->anim_frame = 0;
		npc->target_y = npc->y;
		NpcToState(npc, 1);
		// fall through
	case 1: // lurking
		if (NpcPlayerWithin(npc, 0x1000, 0x1000, 0, 0x1000))
		{
			NpcToState(npc, 2);
			PlaySoundObject(102, SOUND_PLAY_ONCE);
		}
		if (npc->x < gMC.x)
			npc->x += 0x400;
		if (gMC.x < npc->x)
			npc->x -= 0x400;
		break;

	case 2: // bite
		if (++npc->anim_wait > 3)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame == 3)
			npc->contact_damage = 10;
		if (npc->anim_frame == 4)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			NpcToState(npc, 3);
		}
		break;

	case 3:
		npc->attr_bits |= NPC_ATTR_PUSH_SOFT;
		npc->contact_damage = 0;
		if (npc->hurt_timer != 0)
			NpcToState(npc, 4);
		break;

	case 4: // sinking
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->y += 0x200;
		if (++npc->action_wait == 32)
		{
			NpcToState(npc, 5);
			npc->attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_PUSH_SOFT);
		}
		break;

	case 5:
		if (npc->action_wait < 100)
		{
			++npc->action_wait;
		}
		else
		{
			npc->anim_frame = 0;
			npc->y = npc->target_y;
			npc->action_no = 0;
		}
		break;

	default:
		break;
	}

	static const RECT rc[5] = {{0, 48, 48, 80}, {48, 48, 96, 80}, {96, 48, 144, 80}, {144, 48, 192, 80}, {192, 48, 240, 80}};
	NpcSetRect(npc, rc);
}

// Type 48: a bouncing shot. It turns back at walls and bounces on the floor
// twice, ending at the third landing; fired facing right it cannot be shot,
// stops shots, and ends where it first lands.
void ActNpc048(NPCHAR *npc)
{
	if (((npc->hit_flags & HIT_WALL_LEFT) && npc->vx < 0) || ((npc->hit_flags & HIT_WALL_RIGHT) && npc->vx > 0))
	{
		npc->vx = -npc->vx;
	}
	else if (NpcOnFloor(npc))
	{
		if (++npc->counter1 > 2 || npc->direction == FACING_RIGHT)
		{
			VanishNpChar(npc);
			NpcCaret(npc, CARET_PROJECTILE_END);
			return;
		}
		npc->vy = -0x100;
	}

	if (npc->direction == FACING_RIGHT)
	{
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
	}

	npc->vy += 5;
	npc->y += npc->vy;
	npc->x += npc->vx;

	NpcAnimate(npc, 2, 0, 1);

	if (++npc->action_wait > 750)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		NpcRemove(npc);
		return;
	}

	NpcSetRectRows(npc, {288, 88, 16, 16, 2}, 0, 16);
}

// Type 49: a hopper. Alone it hops along the floor, turning at walls; given
// a flyer (type 51) as its parent it rides below it and throws stones at a
// player close by, and falls off to hop faster once the flyer is gone.
void ActNpc049(NPCHAR *npc)
{
	if (npc->action_no >= 10 && ParentGone(npc))
	{
		npc->vx = 0;
		npc->vy = 0;
		npc->counter2 = 1;
		npc->action_no = 3;
	}

	if (npc->hit_flags & HIT_WALL_LEFT)
	{
		npc->direction = FACING_RIGHT;
		npc->vx = 0x100;
	}
	if (npc->hit_flags & HIT_WALL_RIGHT)
	{
		npc->direction = FACING_LEFT;
		npc->vx = -0x100;
	}

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = ParentGone(npc) ? 1 : 10;
		// fall through
	case 1: // waiting on the ground
		npc->anim_frame = 1;
		if (++npc->action_wait > 3)
		{
			npc->vy = -0x400;
			npc->action_no = 3;
			npc->vx = NpcTowardFacing(npc, npc->counter2 != 0 ? 0x200 : 0x100);
		}
		break;

	case 3: // in the air
		if (NpcOnFloor(npc))
		{
			npc->vx = 0;
			NpcToState(npc, 1);
			npc->anim_frame = 1;
		}
		else
		{
			npc->anim_frame = npc->vy <= 0 ? 2 : 1;
		}
		break;

	case 10: // riding
		if (npc->counter1 < 50)
		{
			++npc->counter1;
		}
		else if (NpcPlayerWithin(npc, 0x10000, 0xC000))
		{
			NpcToState(npc, 11);
			npc->anim_frame = 2;
		}
		break;

	case 11: // riding and throwing
		++npc->action_wait;
		if (npc->action_wait == 30 || npc->action_wait == 35)
		{
			int vx;
			int vy;
			NpcAimAtPlayer(npc, 0, 0x800, 0, 2, &vx, &vy);
			NpcSpawn(npc, 50, 0, 0, vx, vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait > 50)
		{
			npc->action_no = 10;
			npc->anim_frame = 1;
			npc->counter1 = 0;
		}
		break;

	default:
		break;
	}

	if (npc->action_no >= 10)
	{
		// The parent is there: a gone one ended the ride above.
		NpcFall(npc, 0x40, 0x5FF);
		npc->x = npc->parent->x + npc->vx;
		npc->y = npc->parent->y + 0x2000 + npc->vy;
		npc->direction = npc->parent->direction;
		--npc->parent->counter1;
	}
	else
	{
		NpcPhysicsTail(npc, 0x40, 0x5FF);
	}

	NpcSetRectRows(npc, {0, 80, 32, 24, 3}, 0, 24);
}

// Type 50: the stone that type 49 throws. It flies straight until it meets
// a surface, then falls, and ends at its second landing. Thrown facing right
// it only falls.
void ActNpc050(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (npc->direction == FACING_RIGHT)
			npc->action_no = 2;
		// fall through
	case 1: // flying straight
		NpcMove(npc);
		if (npc->hit_flags & HIT_WALL_LEFT)
		{
			++npc->counter1;
			npc->action_no = 2;
			npc->vx = 0x200;
		}
		if (npc->hit_flags & HIT_WALL_RIGHT)
		{
			++npc->counter1;
			npc->action_no = 2;
			npc->vx = -0x200;
		}
		if (npc->hit_flags & HIT_CEILING)
		{
			++npc->counter1;
			npc->action_no = 2;
			npc->vy = 0x200;
		}
		if (npc->hit_flags & HIT_FLOOR)
		{
			++npc->counter1;
			npc->action_no = 2;
			npc->vy = -0x200;
		}
		break;

	case 2: // falling
		if (NpcBouncedShotFalls(npc))
			return;
		break;

	default:
		break;
	}

	NpcClampVy(npc, 0x5FF);

	// It spins one way facing left, the other way otherwise.
	if (++npc->anim_wait > 1)
	{
		npc->anim_wait = 0;
		npc->anim_frame += npc->direction == FACING_LEFT ? 1 : -1;
	}
	if (npc->anim_frame > 3)
		npc->anim_frame = 0;
	if (npc->anim_frame < 0)
		npc->anim_frame = 3;

	static const RECT rc[4] = {{48, 32, 64, 48}, {64, 32, 80, 48}, {80, 32, 96, 48}, {96, 32, 112, 48}};
	NpcSetRect(npc, rc);
}

// Type 51: a flyer that carries a hopper (type 49). Woken by a player near
// it, it hovers at its home height while the hopper rides, then chases him.
void ActNpc051(NPCHAR *npc)
{
	bool side_bounces = true;

	switch (npc->action_no)
	{
	case 0: // waiting
		if (!NpcPlayerWithin(npc, 0x28000, 0x28000))
			break;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->vy = 0x400;
		npc->action_no = 1;
		// The rider places itself on its first frame.
		SetNpChar(49, 0, 0, 0, 0, FACING_LEFT, npc, 0);
		// fall through
	case 1: // hovering
		NpcFacePlayer(npc);
		npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 10);
		NpcClampVy(npc, 0x200);
		if (npc->counter1 > 9)
			npc->action_no = 2;
		else
			++npc->counter1;
		break;

	case 2: // chasing
		ChaseSpeeds(npc, 0x4000);
		if (npc->hurt_timer != 0)
		{
			npc->vx = 0;
			npc->vy += 0x20;
			side_bounces = false;
		}
		break;

	default:
		break;
	}

	if (side_bounces)
		ThrowOffSides(npc, 0x100);
	ThrowOffCeilingAndFloor(npc, 0x100);

	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x200);
	NpcMove(npc);

	if (npc->hurt_timer != 0)
		npc->anim_frame = 4;
	else if (npc->action_no == 2 && npc->y < gMC.y - 0x4000)
		npc->anim_frame = 0;
	else if (npc->action_no == 1 || npc->action_no == 2)
		NpcAnimate(npc, 1, 0, 1);

	NpcSetRectRows(npc, FLYER_FRAMES, 0, 32);
}

// Type 52: a picture.
void ActNpc052(NPCHAR *npc)
{
	npc->rect = RECT{240, 96, 256, 112};
}

// Type 53: a leg of the walker (type 54). It circles its parent at the
// parent's angle (the second leg half a turn on) and pushes the walker up
// and along where it meets the floor. With the walker gone it bursts.
void ActNpc053(NPCHAR *npc)
{
	if (ParentGone(npc))
	{
		// The burst is as wide as the leg was.
		const int range = npc->view_box.back;
		VanishNpChar(npc);
		SetDestroyNpChar(npc->x, npc->y, range, 4);
		return;
	}

	NPCHAR *walker = npc->parent;
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = 10;
		// fall through
	case 1:
	{
		if ((npc->direction == FACING_LEFT && (npc->hit_flags & HIT_SLOPE_FALL)) || (npc->direction == FACING_RIGHT && (npc->hit_flags & HIT_SLOPE_RISE)))
		{
			walker->y -= 0x400;
			walker->vy -= 0x100;
		}
		if (NpcOnFloor(npc))
		{
			walker->y -= 0x400;
			walker->vy -= 0x100;
			walker->vx += NpcTowardFacing(walker, 0x80);
		}

		const unsigned char angle = static_cast<unsigned char>(walker->counter2 + (npc->vx & 0xFF));
		npc->x = walker->x + npc->counter1 * GetCos(angle);
		npc->y = walker->y + npc->counter1 * GetSin(angle);
		npc->direction = walker->direction;
		npc->anim_frame = angle >= 20 && angle <= 108 ? 0 : 1;
		break;
	}
	default:
		break;
	}

	static const RECT rc_left[2] = {{0, 128, 24, 144}, {24, 128, 48, 144}};
	static const RECT rc_right[2] = {{48, 128, 72, 144}, {72, 128, 96, 144}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 54: a walker carried by two legs (type 53). It turns at a wall it has
// pressed for a while; a minute on the floor without getting anywhere and it
// shakes and bursts.
void ActNpc054(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		// The legs place themselves; the second is half a turn ahead.
		SetNpChar(53, 0, 0, 0, 0, npc->direction, npc, NPC_DEBRIS_FIRST_SLOT);
		SetNpChar(53, 0, 0, 0x80, 0, npc->direction, npc, 0);
		npc->anim_frame = 1;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->counter2 = (npc->counter2 + NpcTowardFacing(npc, 6)) & 0xFF;
		if (NpcOnFloor(npc))
		{
			npc->vx = npc->vx * 3 / 4;
			if (++npc->action_wait > 60)
				NpcToState(npc, 2);
		}
		else
		{
			npc->action_wait = 0;
		}
		if ((npc->direction == FACING_LEFT && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->direction == FACING_RIGHT && (npc->hit_flags & HIT_WALL_RIGHT)))
		{
			if (++npc->counter1 > 8)
			{
				npc->direction = npc->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
				npc->vx = -npc->vx;
			}
		}
		else
		{
			npc->counter1 = 0;
		}
		break;

	case 2: // stuck, shaking
		++npc->action_wait;
		npc->hurt_timer = static_cast<unsigned char>(npc->hurt_timer + npc->action_wait);
		if (npc->action_wait > 50)
		{
			const int range = npc->view_box.back;
			VanishNpChar(npc);
			SetDestroyNpChar(npc->x, npc->y, range, 8);
			PlaySoundObject(25, SOUND_PLAY_ONCE);
			return;
		}
		break;

	default:
		break;
	}

	npc->vy += 0x80;
	NpcClampVx(npc, 0x2FF);
	NpcClampVy(npc, 0x2FF);
	npc->y += npc->vy;
	npc->x += npc->vx;

	NpcSetRectRows(npc, {0, 80, 32, 24, 3}, 0, 24);
}

// Type 55: a scripted character that stands, walks when the script says so,
// and falls.
void ActNpc055(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		break;
	case 3: // walk
		NpcStartLoop(npc, 4, 1);
		break;
	case 4:
		NpcAnimate(npc, 4, 1, 4);
		break;
	case 5:
		npc->anim_frame = 5;
		break;
	default: // standing
		break;
	}

	if (npc->action_no == 3 || npc->action_no == 4)
		npc->x += NpcTowardFacing(npc, 0x200);

	NpcFall(npc, 0x20, 0x5FF);
	npc->y += npc->vy;

	static const RECT rc_left[6] = {{192, 192, 208, 216}, {208, 192, 224, 216}, {192, 192, 208, 216},
		{224, 192, 240, 216}, {192, 192, 208, 216}, {240, 192, 256, 216}};
	NpcSetRectShifted(npc, rc_left, 0, 24);
}

// Type 56: a dasher that runs from wall to wall along a floor or ceiling and
// waits at each wall for the player to pass in front of it. No gravity.
void ActNpc056(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = npc->direction == FACING_LEFT ? 1 : 3;
		break;
	case 1: // running left
		Dash(npc, -1, HIT_WALL_LEFT, 2, FACING_RIGHT);
		break;
	case 2: // waiting at the left wall
		if (NpcPlayerWithin(npc, 0, 0x20000, 0x1000, 0x1000))
		{
			npc->action_no = 3;
			NpcSetFrame(npc, 1);
		}
		break;
	case 3: // running right
		Dash(npc, 1, HIT_WALL_RIGHT, 4, FACING_LEFT);
		break;
	case 4: // waiting at the right wall
		if (NpcPlayerWithin(npc, 0x20000, 0, 0x1000, 0x1000))
		{
			npc->action_no = 1;
			NpcSetFrame(npc, 1);
		}
		break;
	default:
		break;
	}

	NpcSetRectRows(npc, {0, 144, 16, 16, 3}, 0, 16);
}

// Type 57: a flyer that drifts round a home point near where it is placed
// until it is shot, then chases the player.
void ActNpc057(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	{
		const unsigned char a = static_cast<unsigned char>(Random(0, 255));
		npc->vx = GetCos(a);
		npc->target_x = npc->x + GetCos(static_cast<unsigned char>(a + 64)) * 8;
		const unsigned char b = static_cast<unsigned char>(Random(0, 255));
		npc->vy = GetSin(b);
		npc->target_y = npc->y + GetSin(static_cast<unsigned char>(b + 64)) * 8;
		npc->action_no = 1;
		npc->counter1 = 120;
		npc->anim_frame = Random(0, 1);
		npc->anim_wait = Random(0, 4);
	}
		// fall through
	case 1: // hovering
		NpcFacePlayer(npc);
		npc->vx += NpcStepTowardOrRest(npc->x, npc->target_x, 0x10);
		npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 0x10);
		NpcClampVx(npc, 0x200);
		NpcClampVy(npc, 0x200);
		if (npc->hurt_timer != 0)
		{
			NpcToState(npc, 2);
			npc->vy = 0;
			npc->vx = gMC.x < npc->x ? 0x200 : -0x200;
			npc->x += npc->vx;
		}
		else
		{
			NpcMove(npc);
		}
		break;

	case 2: // chasing
		ChaseSpeeds(npc, 0x6000);
		if (npc->hurt_timer != 0)
		{
			npc->vx = 0;
			npc->vy += 0x20;
		}
		else
		{
			ThrowOffSides(npc, 0x200);
		}
		ThrowOffCeilingAndFloor(npc, 0x200);
		NpcClampVx(npc, 0x5FF);
		NpcClampVy(npc, 0x5FF);
		NpcMove(npc);
		break;

	default:
		NpcMove(npc);
		break;
	}

	if (npc->hurt_timer != 0)
		npc->anim_frame = 4;
	else
		NpcAnimate(npc, 1, 0, 1);

	NpcSetRectRows(npc, FLYER_FRAMES, 0, 32);
}

// Type 58: a flyer hidden until the player passes under it. Then it comes in
// from far behind him, sways round its home height and shoots at him, and
// hides again at home once he is far away.
void ActNpc058(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		if (!PlayerWithinX(npc, 0x2000))
		{
			npc->rect.right = 0; // nothing drawn
			npc->contact_damage = 0;
			npc->vx = 0;
			npc->vy = 0;
			npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			return;
		}

		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->vy = -0x100;
		npc->counter2 = 0;
		npc->counter1 = npc->direction;
		NpcToState(npc, 1);
		npc->contact_damage = 6;
		if (npc->direction != FACING_LEFT)
		{
			npc->x = gMC.x - 0x20000;
			npc->vx = 0x2FF;
		}
		else
		{
			npc->x = gMC.x + 0x20000;
			npc->vx = -0x2FF;
		}
		return;
	}

	if (npc->action_no == 1) // flying
	{
		NpcFacePlayer(npc);
		npc->vx += gMC.x < npc->x ? -0x10 : 0x10;
		if (npc->hit_flags & HIT_WALL_LEFT)
			npc->vx = 0x200;
		if (npc->hit_flags & HIT_WALL_RIGHT)
			npc->vx = -0x200;
		npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
		NpcClampVx(npc, 0x2FF);
		NpcClampVy(npc, 0x100);
		NpcMoveHalfWhenHurt(npc);

		if (gMC.x < npc->x - 0x32000 || npc->x + 0x32000 < gMC.x)
		{
			npc->vx = 0;
			npc->action_no = 0;
			npc->direction = npc->counter1;
			npc->rect.right = 0;
			npc->x = npc->target_x;
			npc->contact_damage = 0;
			return;
		}
	}

	// A burst of nine frames every 150, one shot on its eighth.
	if (npc->action_wait < 150)
		++npc->action_wait;
	if (npc->action_wait == 150)
	{
		++npc->counter2;
		if (npc->counter2 % 8 == 0 && PlayerWithinX(npc, 0x14000))
		{
			int vx;
			int vy;
			NpcAimAtPlayer(npc, 0, 0, 6, 2, &vx, &vy);
			NpcSpawn(npc, 84, 0, 0, vx, vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		if (npc->counter2 >= 9)
		{
			npc->action_wait = 0;
			npc->counter2 = 0;
		}
	}

	NpcAnimate(npc, 1, 0, 1);
	// It flickers before a shot.
	if (npc->action_wait > 120 && (npc->action_wait & 2) && npc->anim_frame == 1)
		npc->anim_frame = 2;

	NpcSetRectRows(npc, {192, 0, 24, 24, 3}, 0, 24);
}

// Type 59: an eye that opens while the player is near and closes once he
// has gone.
void ActNpc059(NPCHAR *npc)
{
	const bool near = NpcPlayerWithin(npc, 0x8000, 0x8000);
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		if (near)
		{
			npc->action_no = 2;
			npc->anim_wait = 0;
		}
		break;
	case 2: // opening
		if (++npc->anim_wait > 2)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame >= 2)
			npc->action_no = 3;
		break;
	case 3:
		if (!near)
		{
			npc->action_no = 4;
			npc->anim_wait = 0;
		}
		break;
	case 4: // closing
		if (++npc->anim_wait > 2)
		{
			npc->anim_wait = 0;
			--npc->anim_frame;
		}
		if (npc->anim_frame <= 0)
			npc->action_no = 1;
		break;
	default:
		break;
	}

	static const RECT rc[3] = {{224, 16, 240, 40}, {208, 80, 224, 104}, {224, 80, 240, 104}};
	npc->rect = npc->hurt_timer != 0 ? RECT{240, 80, 256, 104} : NpcFrame(rc, npc->anim_frame);
}
