// NPC behaviours 300 to 319: a floating object; a homing missile; the focus
// marker the script moves the camera and the player with; an item held by
// another NPC; characters for scripted scenes; a flyer that launches at the
// player; a homing flyer, a leaping fighter and an archer with its arrows,
// all three toppling into one shared dead form; a small boss that hops,
// dashes into walls to shake rocks loose and rains copies of itself, with
// its rocks and copies; a brute that lifts and throws a block, with its own
// dead form.
#include "NpcAct.h"

#include "Boss.h"

namespace
{

// Below this height (a greater y) the hopping boss, its rocks and its
// copies, falling in through the ceiling, meet the map again.
constexpr int ROOM_TOP_Y = 0x10000;

// The player farther than `h` from the NPC horizontally or than `v`
// vertically.
bool PlayerFartherThan(const NPCHAR *npc, int h, int v)
{
	return !NpcPlayerWithinInclusive(npc, h, v);
}

// The player's x within x - h .. x + h, bounds included.
bool PlayerXWithinInclusive(const NPCHAR *npc, int h)
{
	return npc->x - h <= gMC.x && gMC.x <= npc->x + h;
}

// The launching flyer's fluttering ends when the player is more than 0x28000
// away horizontally or 0x1E000 vertically: it settles back to its watch
// (state 0, its wait kept).
void SettleWhenThePlayerLeaves(NPCHAR *npc)
{
	if (PlayerFartherThan(npc, 0x28000, 0x1E000))
		npc->action_no = 0;
}

// The flyers' vertical bounce on their second speed: rising into a ceiling
// turns vy2 down, then falling onto a floor turns it up.
void BounceVy2(NPCHAR *npc)
{
	if (npc->vy2 < 0 && (npc->hit_flags & HIT_CEILING))
		npc->vy2 = -npc->vy2;
	if (npc->vy2 > 0 && (npc->hit_flags & HIT_FLOOR))
		npc->vy2 = -npc->vy2;
}

// The move by the second speed: x += vx2, then y += vy2.
void MoveBySecondSpeed(NPCHAR *npc)
{
	npc->x += npc->vx2;
	npc->y += npc->vy2;
}

// A hit that brings the enemy's life to `threshold` or below turns it into
// its dead form `dead_type`, which starts in state 0 with this record.
void ToppleAt(NPCHAR *npc, int threshold, int dead_type)
{
	if (npc->life <= threshold)
	{
		npc->npc_code = dead_type;
		npc->action_no = 0;
	}
}

// The shield of the hopping boss and its copies: while one of the player's
// missiles, explosions, edges or swords is in the air, bullets stop on it
// without hurting it; otherwise it is shootable.
void ShieldWhileBulletsFly(NPCHAR *npc)
{
	if (IsActiveSomeBullet())
	{
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
	}
	else
	{
		npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
	}
}

// Harmful by `damage`, not shootable, bullets stopping on it (the boss's
// dash and leap).
void Charge(NPCHAR *npc, int damage)
{
	npc->contact_damage = damage;
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
}

// The end of a shower: back to the hop (state 130, wait kept) with the hop
// count restarted, harmful by 3 and shootable again.
void BackToTheHop(NPCHAR *npc)
{
	npc->counter1 = 0;
	npc->action_no = 130;
	npc->contact_damage = 3;
	npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
}

// Something dropped from one of Random(4, 16) tiles across at height `y`.
void DropAcrossTheRoom(int type, int y)
{
	SetNpChar(type, Random(4, 16) * 0x2000, y, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// The boss's rush under the player: close to him (x within 0x7FF either
// side, bounds included) it stops and crouches for its leap.
void RushStopsUnderThePlayer(NPCHAR *npc)
{
	if (PlayerXWithinInclusive(npc, 0x7FF))
	{
		NpcToState(npc, 310);
		npc->anim_frame = 2;
		npc->vx = 0;
	}
}

// What tells the two dead forms apart.
struct DEAD_FORM
{
	unsigned short cleared_bits;
	bool sets_view_box;
	int pop_speed;
	int sound;
	NPC_FRAME_ROW left;
	int right_dy;
};

// Types 316 and 318: a toppled enemy pops backward, lands, slides to a stop
// and dies through the engine (with its drop and its flag).
void DeadForm(NPCHAR *npc, const DEAD_FORM &form)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~form.cleared_bits;
		if (form.sets_view_box)
		{
			npc->view_box.front = 0x1800;
			npc->view_box.top = 0x1800;
			npc->view_box.back = 0x1800;
		}
		npc->anim_frame = 0;
		npc->contact_damage = 0;
		npc->vx = npc->direction != 0 ? -form.pop_speed : form.pop_speed;
		npc->vy = -0x200;
		npc->action_no = 1;
		PlaySoundObject(form.sound, SOUND_PLAY_ONCE);
		break;

	case 1:
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 2);
			NpcSetFrame(npc, 1);
		}
		break;

	case 2:
		npc->vx = npc->vx * 8 / 9;
		NpcAnimate(npc, 3, 1, 2);
		if (++npc->action_wait > 50)
			NpcKill(npc);
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x20, 0x5FF);
	NpcSetRectRows(npc, form.left, 0, form.right_dy);
}

// The block's end: a burst of three puffs where it is, and it is gone.
void Burst(NPCHAR *npc)
{
	SetDestroyNpChar(npc->x, npc->y, 0, 3);
	NpcRemove(npc);
}

// The focus marker's partner: the boss's first part, followed whatever its
// state (that record is the boss's own and keeps its last place), or an NPC
// while it is alive; none when it has none or that NPC's slot has been freed
// (it may hold another NPC by now).
const NPCHAR *LivePartner(const NPCHAR *npc)
{
	const NPCHAR *partner = npc->parent;
	if (partner == &gBoss[0])
		return partner;
	return partner != nullptr && (partner->state & STATE_ALIVE) ? partner : nullptr;
}

} // namespace

// Type 300: a floating object that sheds sparkles below itself.
void ActNpc300(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->y += 0xC00;
		npc->action_no = 1;
	}

	if (++npc->anim_wait % 8 == 1)
		SetCaret(npc->x + Random(-8, 8) * 0x200, npc->y + 0x1000, 13, 1);

	npc->rect = {192, 80, 208, 96};
}

// Type 301: a homing missile. It flies two pixels a frame along its heading
// (first given as its direction) and turns the heading one step a frame
// toward the player along the shorter arc, leaving a trail.
void ActNpc301(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = npc->direction;
		// fall through
	case 1:
	{
		const unsigned char heading = static_cast<unsigned char>(npc->counter1);
		npc->vx = GetCos(heading) * 2;
		npc->vy = GetSin(heading) * 2;
		NpcMove(npc);

		const int toward = GetArktan(npc->x - gMC.x, npc->y - gMC.y);
		if (toward < npc->counter1)
			npc->counter1 += npc->counter1 - toward < 128 ? -1 : 1;
		else
			npc->counter1 += toward - npc->counter1 < 128 ? 1 : -1;
		npc->counter1 &= 0xFF;
		break;
	}

	default:
		break;
	}

	if (++npc->anim_wait > 2)
	{
		npc->anim_wait = 0;
		SetCaret(npc->x, npc->y, 7, 4);
	}

	npc->anim_frame = (npc->counter1 + 16) / 32 % 8;

	static const RECT rc[8] = {{144, 0, 160, 16}, {160, 0, 176, 16}, {176, 0, 192, 16}, {192, 0, 208, 16},
		{144, 16, 160, 32}, {160, 16, 176, 32}, {176, 16, 192, 32}, {192, 16, 208, 32}};
	NpcSetRect(npc, rc);
}

// Type 302: the focus marker, invisible. The script moves it by state and
// makes it the camera's target: above the player, carrying the player along
// its direction, below the player, or halfway between the player and a
// boss or an NPC found by its event number.
void ActNpc302(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 10:
		npc->x = gMC.x;
		npc->y = gMC.y - 0x4000;
		break;

	case 20:
		NpcSlideAlongDirection(npc, 0x400);
		gMC.x = npc->x;
		gMC.y = npc->y;
		break;

	case 30:
		npc->x = gMC.x;
		npc->y = gMC.y + 0xA000;
		break;

	case 100:
		npc->action_no = 101;
		if (npc->direction == 0)
		{
			npc->parent = &gBoss[0];
		}
		else
		{
			NPCHAR *found = nullptr;
			for (int slot = NPC_ENTITY_FIRST_SLOT; slot < NPC_MAX && found == nullptr; ++slot)
				if ((gNPC[slot].state & STATE_ALIVE) && gNPC[slot].event_no == npc->direction)
					found = &gNPC[slot];
			if (found == nullptr)
			{
				NpcRemove(npc);
				return;
			}
			npc->parent = found;
		}
		// fall through
	case 101:
	{
		// Without a partner there is no one to be halfway to: it stays.
		const NPCHAR *parent = LivePartner(npc);
		if (parent != nullptr)
		{
			npc->x = (parent->x + gMC.x) / 2;
			npc->y = (parent->y + gMC.y) / 2;
		}
		break;
	}

	default:
		break;
	}
}

// Type 303: an item held by its parent, just ahead of it, lifted a pixel on
// the parent's frames 3 and 5.
void ActNpc303(NPCHAR *npc)
{
	// A holder that is gone holds nothing: the item stays as it is.
	const NPCHAR *parent = npc->parent;
	if (parent == nullptr || !(parent->state & STATE_ALIVE))
		return;

	npc->anim_frame = 0;
	npc->direction = parent->direction != 0 ? FACING_RIGHT : FACING_LEFT;
	npc->x = parent->direction == FACING_LEFT ? parent->x - 0x1000 : parent->x + 0x1000;
	npc->y = parent->anim_frame == 3 || parent->anim_frame == 5 ? parent->y - 0x200 : parent->y;
	npc->rect = parent->direction == FACING_LEFT ? RECT{216, 152, 232, 168} : RECT{216, 168, 232, 184};
}

// Type 304: a seated character; the script changes its pose, the last of
// them an animation of two frames.
void ActNpc304(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x1400;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->anim_frame = 0;
		break;

	case 10:
		npc->anim_frame = 1;
		break;

	case 20:
		npc->anim_frame = 2;
		npc->action_no = 21;
		// fall through
	case 21:
		NpcAnimate(npc, 10, 2, 3);
		break;

	default:
		break;
	}

	static const RECT rc[4] = {{0, 176, 24, 192}, {24, 176, 48, 192}, {48, 176, 72, 192}, {72, 176, 96, 192}};
	NpcSetRect(npc, rc);
}

// Type 305: a small character that idles in two frames from a random phase.
void ActNpc305(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x2000;
		npc->action_no = 1;
		npc->anim_wait = Random(0, 6);
		// fall through
	case 1:
		NpcAnimate(npc, 6, 0, 1);
		break;

	default:
		break;
	}

	static const RECT rc_left[2] = {{160, 144, 176, 160}, {176, 144, 192, 160}};
	static const RECT rc_right[2] = {{160, 160, 176, 176}, {176, 160, 192, 176}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 306: a large standing character that blinks.
void ActNpc306(NPCHAR *npc)
{
	if (npc->action_no == 0)
		npc->y += 0x800;
	NpcIdleAndBlink(npc, 120, 10, 8);

	static const RECT rc_left[2] = {{240, 96, 280, 128}, {280, 96, 320, 128}};
	static const RECT rc_right[2] = {{160, 152, 200, 184}, {200, 152, 240, 184}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 307: a standing character that blinks and turns to the player.
void ActNpc307(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->x += 0x200;
		npc->y -= 0x400;
	}
	NpcIdleAndBlink(npc, 160, 1, 12);
	NpcFacePlayer(npc);

	static const RECT rc_left[2] = {{0, 32, 16, 48}, {16, 32, 32, 48}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 308: a flyer that wakes when the player comes near, flutters in place
// for a second and then launches itself at him, bouncing off walls, rising
// out of water, and flutters again.
void ActNpc308(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		if (NpcPlayerWithin(npc, 0x1E000, 0x18000))
			npc->action_no = 10;
		break;

	case 10:
		npc->vx2 = 0;
		npc->vy2 = 0;
		npc->action_no = 11;
		npc->action_wait = 1;
		++npc->anim_wait;
		NpcFacePlayer(npc);
		SettleWhenThePlayerLeaves(npc);
		break;

	case 11:
		if (++npc->action_wait > 50)
			npc->action_no = 20;
		NpcNextFrame(npc, 0, 1);
		SettleWhenThePlayerLeaves(npc);
		break;

	case 20:
	{
		NpcToState(npc, 21);
		const unsigned char angle = NpcAimAngle(npc, gMC.x, gMC.y, 0, 0, 3);
		npc->vy2 = GetSin(angle) * 2;
		npc->vx2 = GetCos(angle) * 2;
		npc->direction = npc->vx2 >= 0 ? FACING_RIGHT : FACING_LEFT;
	}
		// fall through
	case 21:
		if (npc->vx2 < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		{
			npc->vx2 = -npc->vx2;
			npc->direction = FACING_RIGHT;
		}
		if (npc->vx2 > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		{
			npc->vx2 = -npc->vx2;
			npc->direction = FACING_LEFT;
		}
		BounceVy2(npc);
		if (npc->hit_flags & HIT_WATER)
			npc->vy2 = -0x200;
		MoveBySecondSpeed(npc);
		if (++npc->action_wait > 50)
			npc->action_no = 10;
		NpcNextFrame(npc, 0, 1);
		break;

	default:
		break;
	}

	static const RECT rc_left[2] = {{128, 112, 144, 128}, {144, 112, 160, 128}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 309: a homing flyer, hidden until the player comes to a set distance
// on the side it faces; then it chases him, bouncing off walls, until shot
// down to its dead form (type 316).
void ActNpc309(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
	{
		const bool in_sight = npc->direction == FACING_LEFT
			? npc->x - 0x23FFF <= gMC.x && gMC.x < npc->x - 0x22000
			: npc->x + 0x22000 < gMC.x && gMC.x <= npc->x + 0x23FFF;
		if (!in_sight)
			return;
		npc->action_no = 10;
		break;
	}

	case 10:
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->action_no = 11;
		npc->contact_damage = 5;
		// fall through
	case 11:
		NpcFacePlayer(npc);
		npc->vx2 += NpcTowardFacing(npc, 0x10);
		npc->vy2 += gMC.y < npc->y ? -0x10 : 0x10;
		if (npc->vx2 < 0 && (npc->hit_flags & HIT_WALL_LEFT))
			npc->vx2 = -npc->vx2;
		if (npc->vx2 > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
			npc->vx2 = -npc->vx2;
		BounceVy2(npc);
		npc->vx2 = NpcClamp(npc->vx2, 0x5FF);
		npc->vy2 = NpcClamp(npc->vy2, 0x5FF);
		MoveBySecondSpeed(npc);
		NpcAnimate(npc, 1, 0, 1);
		break;

	default:
		break;
	}

	static const RECT rc_left[2] = {{0, 0, 16, 16}, {16, 0, 32, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);

	ToppleAt(npc, 996, 316);
}

// Type 310: a fighter that waits behind its guard, runs at the player when
// he comes near and leaps at him when close, striking hard on the way down;
// shot down it topples into type 316.
void ActNpc310(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->contact_damage = 0;
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
		// fall through
	case 1:
		npc->anim_frame = 0;
		NpcFacePlayer(npc);
		if (NpcPlayerWithin(npc, 0x10000, 0x10000, 0x10000, 0x2000))
			npc->action_no = 10;
		break;

	case 10:
		npc->vx = 0;
		npc->contact_damage = 0;
		npc->anim_frame = 0;
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
		NpcToState(npc, 11);
		// fall through
	case 11:
		if (++npc->action_wait > 30)
			npc->action_no = 20;
		break;

	case 20:
		NpcToState(npc, 21);
		npc->contact_damage = 0;
		npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		NpcFacePlayer(npc);
		// fall through
	case 21: // run
		npc->vx = NpcTowardFacing(npc, 0x400);
		NpcAnimate(npc, 3, 0, 1);
		if (++npc->action_wait > 50)
			npc->action_no = 10;
		if (PlayerXWithinInclusive(npc, 0x4FFF))
		{
			npc->vy = -0x300;
			npc->anim_frame = 2;
			npc->action_no = 30;
			npc->vx /= 2;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
		}
		break;

	case 30: // leap
		if (npc->vy >= -0x7F)
		{
			npc->action_no = 31;
			NpcSetFrame(npc, 3);
			npc->contact_damage = 9;
		}
		break;

	case 31:
		if (++npc->anim_wait > 2)
		{
			npc->anim_frame = 4;
			npc->anim_wait = 0;
		}
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 32);
			npc->vx = 0;
			npc->contact_damage = 3;
		}
		break;

	case 32:
		if (++npc->action_wait > 30)
		{
			npc->action_no = 10;
			npc->contact_damage = 0;
		}
		break;

	default:
		break;
	}

	npc->x += npc->vx;
	npc->vy += 0x20;
	npc->y += npc->vy;

	NpcSetRectRows(npc, {32, 0, 24, 16, 5}, 0, 16);

	ToppleAt(npc, 996, 316);
}

// Type 311: an archer. It wakes when the player comes in range on the side
// it faces, aims level or (the player far off or above it) upward, draws
// and looses an arrow (type 312), and rests; shot down it topples into
// type 316.
void ActNpc311(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
	{
		const bool ahead = npc->direction == FACING_LEFT ? npc->x - 0x27FFF <= gMC.x && gMC.x <= npc->x - 1
														 : npc->x + 1 <= gMC.x && gMC.x <= npc->x + 0x27FFF;
		if (ahead && npc->y - 0x13FFF <= gMC.y && gMC.y <= npc->y + 0x13FFF)
			npc->action_no = 10;
		break;
	}

	case 10:
		npc->action_no = 11;
		// fall through
	case 11: // aim
		NpcFacePlayer(npc);
		if (!PlayerXWithinInclusive(npc, 0x1BFFF))
		{
			npc->counter1 = 1;
			npc->anim_frame = 4;
		}
		else
		{
			npc->counter1 = gMC.y < npc->y - 0xFFF ? 1 : 0;
			npc->anim_frame = 1 + 3 * npc->counter1;
		}
		if (++npc->action_wait > 10)
			npc->action_no = 20;
		break;

	case 20:
		NpcToState(npc, 21);
		// fall through
	case 21: // draw
		if (npc->counter1 == 0)
			NpcNextFrame(npc, 1, 2);
		else
			NpcNextFrame(npc, 4, 5);
		if (++npc->action_wait > 30)
			npc->action_no = 30;
		break;

	case 30: // shoot
	{
		NpcToState(npc, 31);
		const int vy = npc->counter1 == 0 ? 0 : -0x600;
		if (npc->direction == FACING_LEFT)
			NpcSpawn(npc, 312, 0, 0, -0x600, vy, FACING_LEFT);
		else
			NpcSpawn(npc, 312, 0, 0, 0x600, vy, FACING_RIGHT);
		npc->anim_frame = npc->counter1 == 0 ? 3 : 6;
	}
		// fall through
	case 31:
		if (++npc->action_wait > 30)
		{
			npc->action_no = 40;
			npc->action_wait = Random(0, 100);
		}
		break;

	case 40: // rest
		npc->anim_frame = 0;
		if (++npc->action_wait > 150)
			npc->action_no = 10;
		if (PlayerFartherThan(npc, 0x2C000, 0x1E000))
			NpcToState(npc, 40);
		break;

	default:
		break;
	}

	NpcSetRectRows(npc, {0, 32, 24, 24, 7}, 0, 24);

	ToppleAt(npc, 992, 316);
}

// Type 312: the archer's arrow. It flies straight, starts meeting walls on
// its fourth frame, slows and tumbles after its tenth, sticks where it hits
// something, and blinks out a second later.
void ActNpc312(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {0, 160, 16, 16, 5};

	if ((npc->action_no >= 1 && npc->action_no <= 19 && (npc->hit_flags & HIT_ANY_SOLID)) || npc->action_no == 20)
	{
		npc->vx = 0;
		npc->vy = 0;
		npc->contact_damage = 0;
		npc->action_no = 21;
		npc->action_wait = 1;
		NpcSetRectRows(npc, left, 0, 16);
		return;
	}

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = 1;
		npc->direction = npc->vx < 0 ? FACING_LEFT : FACING_RIGHT;
		npc->anim_frame = npc->vy < 0 ? 0 : 2;
		break;

	case 1:
		if (++npc->action_wait == 4)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (npc->action_wait > 10)
			npc->action_no = 10;
		break;

	case 10:
		npc->vx = npc->vx * 3 / 4;
		npc->vy = npc->vy * 3 / 4;
		npc->anim_wait = 0;
		npc->action_no = 11;
		// fall through
	case 11: // tumble
		npc->vy += 0x20;
		NpcAnimateHold(npc, 10, 4);
		break;

	case 21: // stuck
		if (++npc->action_wait > 30)
			npc->action_no = 30;
		break;

	case 30:
		npc->action_no = 31;
		npc->action_wait = 1;
		break;

	case 31:
		if (++npc->action_wait > 30)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	NpcSetRectRows(npc, left, 0, 16);
	if (npc->action_no == 31 && (npc->action_wait / 2) % 2 == 1)
	{
		npc->rect.left = 0;
		npc->rect.right = 0;
	}
}

// Type 313: a small boss. It hops toward the player; after more than four
// hops it dashes along the floor into a wall and shakes five rocks loose
// from the ceiling; every thirteenth stand it rushes under the player,
// leaps up through the ceiling and rains five copies of itself, then drops
// back into the room. While certain player weapons are in the air it
// shields itself. Beaten (state 500, from the script) it trembles and its
// copies go.
void ActNpc313(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x800;
		npc->action_no = 1;
		NpcSetFrame(npc, 0);
		// fall through
	case 1: // idle
		npc->vy += 0x40;
		NpcBlinkStart(npc, 120, 10, 2);
		if (PlayerXWithinInclusive(npc, 0x3FFF))
			NpcFacePlayer(npc);
		break;

	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 100: // the fight
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->counter1 = 0;
		npc->contact_damage = 1;
		NpcFacePlayer(npc);
		npc->anim_frame = 0;
		NpcToState(npc, 110);
		// fall through
	case 110: // stand
		npc->contact_damage = 1;
		npc->anim_frame = 0;
		++npc->action_wait;
		NpcFacePlayer(npc);
		if (npc->action_wait > 4)
		{
			NpcToState(npc, 120);
			if (++npc->counter2 > 12)
			{
				npc->counter2 = 0;
				npc->action_no = 300;
			}
		}
		break;

	case 120: // crouch
		npc->anim_frame = 2;
		if (++npc->action_wait > 4)
		{
			npc->action_no = 130;
			npc->anim_frame = 3;
			npc->vx = Random(-0x200, 0x200) * 2;
			npc->vy = -0x800;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			++npc->counter1;
		}
		break;

	case 130: // hop
		npc->vy += 0x80;
		if (npc->y > ROOM_TOP_Y)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		NpcBounceAtWalls(npc);
		NpcFacePlayer(npc);
		npc->anim_frame = npc->vy < -0x200 ? 3 : (npc->vy > 0x200 ? 4 : 0);
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 140);
			npc->anim_frame = 2;
			npc->vx = 0;
		}
		if (npc->counter1 > 4 && gMC.y <= npc->y + 0x7FF)
		{
			NpcToState(npc, 200);
			npc->vx = 0;
			npc->vy = 0;
		}
		break;

	case 140: // land
		npc->anim_frame = 2;
		if (++npc->action_wait > 4)
			npc->action_no = 110;
		break;

	case 200:
		npc->anim_frame = 5;
		if (++npc->action_wait > 10)
		{
			npc->action_no = 210;
			npc->anim_frame = 6;
			npc->vx = NpcTowardFacing(npc, 0x5FF);
			PlaySoundObject(25, SOUND_PLAY_ONCE);
			Charge(npc, 10);
		}
		break;

	case 210: // dash
		NpcNextFrame(npc, 6, 7);
		if ((npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT)))
			npc->action_no = 220;
		break;

	case 220:
		NpcToState(npc, 221);
		SetQuake(16);
		PlaySoundObject(26, SOUND_PLAY_ONCE);
		npc->contact_damage = 4;
		// fall through
	case 221: // rocks
		NpcNextFrame(npc, 6, 7);
		if (++npc->action_wait % 6 == 0)
			DropAcrossTheRoom(314, 0x2000);
		if (npc->action_wait > 30)
			BackToTheHop(npc);
		break;

	case 300: // rush
		npc->action_no = 301;
		NpcFacePlayer(npc);
		npc->anim_frame = 10;
		npc->vx = NpcTowardFacing(npc, 0x400);
		RushStopsUnderThePlayer(npc);
		break;

	case 301:
		NpcNextFrame(npc, 9, 11);
		npc->vx = NpcTowardFacing(npc, 0x400);
		RushStopsUnderThePlayer(npc);
		break;

	case 310:
		npc->anim_frame = 2;
		if (++npc->action_wait > 4)
		{
			npc->action_no = 320;
			npc->anim_frame = 12;
			npc->vy = -0x800;
			PlaySoundObject(25, SOUND_PLAY_ONCE);
			Charge(npc, 10);
			npc->attr_bits |= NPC_ATTR_NO_MAP;
		}
		break;

	case 320: // up through the ceiling
		NpcNextFrame(npc, 12, 13);
		if (npc->y < 0x2000)
			npc->action_no = 330;
		break;

	case 330:
		npc->vy = 0;
		NpcToState(npc, 331);
		SetQuake(16);
		PlaySoundObject(26, SOUND_PLAY_ONCE);
		// fall through
	case 331: // copies
		NpcNextFrame(npc, 12, 13);
		if (++npc->action_wait % 6 == 0)
			DropAcrossTheRoom(315, 0);
		if (npc->action_wait > 30)
			BackToTheHop(npc);
		break;

	case 500: // beaten
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		NpcToState(npc, 501);
		npc->anim_frame = 8;
		npc->target_x = npc->x;
		npc->contact_damage = 0;
		DeleteNpCharCode(315, true);
		// fall through
	case 501:
		npc->vy += 0x20;
		++npc->action_wait;
		npc->x = npc->action_wait % 2 == 0 ? npc->target_x + 0x200 : npc->target_x;
		break;

	default:
		break;
	}

	if (npc->action_no > 100 && npc->action_no < 500 && npc->action_no != 210 && npc->action_no != 320)
		ShieldWhileBulletsFly(npc);

	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[14] = {{128, 0, 144, 16}, {144, 0, 160, 16}, {160, 0, 176, 16}, {176, 0, 192, 16},
		{192, 0, 208, 16}, {208, 0, 224, 16}, {224, 0, 240, 16}, {240, 0, 256, 16}, {256, 0, 272, 16},
		{272, 0, 288, 16}, {288, 0, 304, 16}, {128, 0, 144, 16}, {176, 0, 192, 16}, {304, 0, 320, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 314: a rock shaken loose by the boss. It falls from the ceiling into
// the room, hurting the player below it, bounces once off the floor with a
// quake and a puff of dust, and falls on out of the map.
void ActNpc314(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
		npc->counter2 = 0;
		npc->action_no = 100;
		npc->anim_frame = Random(0, 2);
		// fall through
	case 100:
	case 110:
		if (!NpcDebrisFall(npc, 12, 2))
			return;
		break;

	default:
		break;
	}

	NpcAnimate(npc, 6, 0, 2);
	npc->contact_damage = npc->y < gMC.y ? 10 : 0;
	npc->y += npc->vy;

	static const RECT rc[3] = {{64, 64, 80, 80}, {80, 64, 96, 80}, {96, 64, 112, 80}};
	NpcSetRect(npc, rc);
}

// Type 315: a copy of the boss. It falls into the room from above, then hops
// toward the player like the boss, shielding itself as the boss does, and
// vanishes after 300 frames.
void ActNpc315(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0: // falling in
		npc->vy += 0x80;
		npc->anim_frame = 3;
		if (npc->y > ROOM_TOP_Y)
		{
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
			npc->action_no = 130;
		}
		break;

	case 100:
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->counter1 = 0;
		NpcFacePlayer(npc);
		npc->anim_frame = 0;
		NpcToState(npc, 110);
		// fall through
	case 110:
		npc->anim_frame = 0;
		++npc->action_wait;
		NpcFacePlayer(npc);
		if (npc->action_wait > 4)
			NpcToState(npc, 120);
		break;

	case 120:
		npc->anim_frame = 1;
		if (++npc->action_wait > 4)
		{
			npc->action_no = 130;
			npc->anim_frame = 3;
			npc->vx = Random(-0x200, 0x200) * 2;
			npc->vy = -0x800;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
		}
		break;

	case 130: // hop
		npc->vy += 0x80;
		NpcBounceAtWalls(npc);
		NpcFacePlayer(npc);
		npc->anim_frame = npc->vy < -0x200 ? 2 : (npc->vy <= 0x200 ? 3 : 0);
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 140);
			npc->anim_frame = 1;
			npc->vx = 0;
		}
		break;

	case 140:
		npc->anim_frame = 1;
		if (++npc->action_wait > 4)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 110;
		}
		break;

	default:
		break;
	}

	if (npc->action_no > 100)
		ShieldWhileBulletsFly(npc);

	if (++npc->counter2 > 300)
	{
		VanishNpChar(npc);
		return;
	}

	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[4] = {{128, 0, 144, 16}, {160, 0, 176, 16}, {176, 0, 192, 16}, {192, 0, 208, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 316: the dead form of the flyer 309, the fighter 310 and the archer
// 311.
void ActNpc316(NPCHAR *npc)
{
	static const DEAD_FORM form = {
		NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP, true, 0x100, 50, {248, 32, 24, 24, 3}, 24};
	DeadForm(npc, form);
}

// Type 317: a brute. It stands and watches; once the player has spent more
// than 50 frames near it, it lifts a block (type 319) and throws it at him,
// then watches again. Shot down it topples into type 318.
void ActNpc317(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->y -= 0x1000;
		// fall through
	case 1:
		npc->vx = 0;
		npc->action_no = 2;
		npc->anim_frame = 0;
		npc->counter1 = 0;
		// fall through
	case 2:
		NpcFacePlayer(npc);
		NpcAnimate(npc, 40, 0, 1);
		if (NpcPlayerWithinInclusive(npc, 0x27FFF, 0x13FFF) && ++npc->counter1 > 50)
			npc->action_no = 10;
		npc->x += npc->vx;
		break;

	case 10: // lift
		npc->anim_frame = 2;
		NpcToState(npc, 11);
		NpcSpawn(npc, 319, 0, 0, 0, 0, 0, npc);
		// fall through
	case 11:
		if (++npc->action_wait > 50)
		{
			NpcToState(npc, 12);
			npc->anim_frame = 3;
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		break;

	case 12: // throw
		npc->x += npc->vx;
		if (++npc->action_wait > 20)
			npc->action_no = 1;
		break;

	default:
		break;
	}

	NpcFall(npc, 0x55, 0x5FF);
	npc->y += npc->vy;

	NpcSetRectRows(npc, {0, 80, 32, 40, 4}, 0, 40);

	ToppleAt(npc, 936, 318);
}

// Type 318: the brute's dead form.
void ActNpc318(NPCHAR *npc)
{
	static const DEAD_FORM form = {NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP | NPC_ATTR_PUSH_SOFT, false, 0x40, 54,
		{224, 80, 32, 40, 3}, 40};
	DeadForm(npc, form);
}

// Type 319: the brute's block. Held over its parent's head until the parent
// leaves its lifting frame, then thrown forward in an arc; it bursts where
// it lands, or at once when the brute topples (or is gone) before the
// throw.
void ActNpc319(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0: // held
	{
		// A block whose brute is gone has no one to hold it: it bursts where
		// it is.
		const NPCHAR *parent = npc->parent;
		if (parent == nullptr || !(parent->state & STATE_ALIVE))
		{
			Burst(npc);
			return;
		}
		npc->y = parent->y + 0x1400;
		npc->x = parent->direction == FACING_LEFT ? parent->x + 0xE00 : parent->x - 0xE00;
		if (parent->npc_code == 318)
		{
			Burst(npc);
			return;
		}
		if (parent->anim_frame != 2)
		{
			npc->action_no = 2;
			npc->vy = -0x400;
			npc->y = parent->y - 0x800;
			npc->vx = parent->direction == FACING_LEFT ? -0x400 : 0x400;
		}
		break;
	}

	case 2: // thrown
		if (++npc->action_wait == 4)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		NpcFall(npc, 0x2A, 0x5FF);
		npc->y += npc->vy;
		npc->x += npc->vx;
		if (NpcOnFloor(npc))
		{
			PlaySoundObject(12, SOUND_PLAY_ONCE);
			Burst(npc);
			return;
		}
		break;

	default:
		break;
	}

	NpcNextFrame(npc, 0, 2);

	static const RECT rc[3] = {{16, 0, 32, 16}, {16, 0, 32, 16}, {96, 80, 112, 96}};
	NpcSetRect(npc, rc);
}
