// NPC behaviours 220 to 239: blinking, watching and wandering characters; a
// hovering character that hops; a platform that lifts off, rises and sinks
// back once the script starts it; a flying leader and the swarm of eight
// that follows it and dives on the player; a hovering enemy that lobs arcing
// shots, with its shot; a ram that thrusts out of a wall; and still pictures.
#include "NpcAct.h"

namespace
{

// The caret of a rising platform's jets, blown downward.
constexpr int JET_CARET = 7;
constexpr int JET_CARET_DIRECTION = 3;

// The frame list of a character 16 x 16 pixels a picture whose right-facing
// pictures lie 16 pixels below its left-facing ones.
constexpr int CHARACTER_ROW = 16;

// The wandering characters 221 (240 moves as it does) and 235.
constexpr NPC_WANDERER WANDERER_221 = {60, 0x200, 4, 2, 5, 32};
constexpr NPC_WANDERER WANDERER_235 = {30, 0x400, 1, 2, 3, 64};

// A standing character's facing: toward the player while he is within
// 0x2000 above or below it (bounds excluded), else kept.
void WatchPlayerAtLevel(NPCHAR *npc)
{
	if (npc->y - 0x2000 < gMC.y && gMC.y < npc->y + 0x2000)
		NpcFacePlayer(npc);
}

// The standing character that blinks and faces a player level with it, in
// states 0 to 2; other states do nothing here.
void StandAndWatch(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		NpcSetFrame(npc, 0);
		// fall through
	case 1:
		if (Random(0, 160) == 1)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
		}
		else
		{
			WatchPlayerAtLevel(npc);
		}
		break;
	case 2:
		if (++npc->action_wait > 12)
		{
			npc->action_no = 1;
			npc->anim_frame = 0;
			WatchPlayerAtLevel(npc);
		}
		break;
	default:
		break;
	}
}

// A still picture moved once, on its first frame, by (dx, dy).
void MoveOnceThenStill(NPCHAR *npc, int dx, int dy)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->x += dx;
		npc->y += dy;
	}
}

// A puff of the platform's and the ram's exhaust: smoke at rest up to 16
// pixels either side and 8 above or below, the y offset drawn first, then
// sound 12.
void ExhaustPuff(const NPCHAR *npc)
{
	const int dy = Random(-8, 8);
	const int dx = Random(-16, 16);
	SetNpChar(NPC_TYPE_SMOKE, npc->x + dx * 0x200, npc->y + dy * 0x200, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	PlaySoundObject(12, SOUND_PLAY_ONCE);
}

void ExhaustPuffs(const NPCHAR *npc, int count)
{
	for (int i = 0; i < count; ++i)
		ExhaustPuff(npc);
}

// A jet of the platform: the caret under its left or its right end.
void Jet(const NPCHAR *npc, bool left)
{
	SetCaret(npc->x + (left ? -0x1400 : 0x1400), npc->y + 0x1000, JET_CARET, JET_CARET_DIRECTION);
}

// The platform's stop at the top: it starts sinking (its count kept) with
// six puffs.
void PlatformStop(NPCHAR *npc)
{
	npc->action_no = 15;
	ExhaustPuffs(npc, 6);
}

// The follower's leader while it is still a leader: the parent alive and of
// type 232.
bool LeaderThere(const NPCHAR *npc)
{
	return npc->parent != nullptr && (npc->parent->state & STATE_ALIVE) && npc->parent->npc_code == 232;
}

} // namespace

// Type 220: a character that stands and blinks.
void ActNpc220(NPCHAR *npc)
{
	constexpr RECT left[2] = {{0, 64, 16, 80}, {16, 64, 32, 80}};
	constexpr RECT right[2] = {{0, 80, 16, 96}, {16, 80, 32, 96}};

	NpcIdleAndBlink(npc, 120, 10, 8);
	NpcSetRect(npc, left, right);
}

// Type 221: a character that stands, blinks and now and then walks.
void ActNpc221(NPCHAR *npc)
{
	constexpr RECT left[6] = {{0, 64, 16, 80}, {16, 64, 32, 80}, {32, 64, 48, 80}, {0, 64, 16, 80}, {48, 64, 64, 80},
		{0, 64, 16, 80}};

	NpcWander(npc, WANDERER_221);
	NpcSetRectShifted(npc, left, 0, CHARACTER_ROW);
}

// Type 222: a still picture, set 0x1000 higher than placed.
void ActNpc222(NPCHAR *npc)
{
	constexpr RECT rect = {96, 168, 112, 200};

	MoveOnceThenStill(npc, 0, -0x1000);
	npc->rect = rect;
}

// Type 223: a standing character that blinks and watches a player level with
// it; state 3 shows a third pose.
void ActNpc223(NPCHAR *npc)
{
	constexpr RECT left[3] = {{80, 192, 96, 216}, {96, 192, 112, 216}, {112, 192, 128, 216}};
	constexpr RECT right[3] = {{80, 216, 96, 240}, {96, 216, 112, 240}, {112, 216, 128, 240}};

	StandAndWatch(npc);
	if (npc->action_no == 3)
		npc->anim_frame = 2;
	NpcSetRect(npc, left, right);
}

// Type 224: a standing character that blinks and watches a player level with
// it.
void ActNpc224(NPCHAR *npc)
{
	constexpr RECT left[2] = {{112, 32, 128, 48}, {128, 32, 144, 48}};
	constexpr RECT right[2] = {{112, 48, 128, 64}, {128, 48, 144, 64}};

	StandAndWatch(npc);
	NpcSetRect(npc, left, right);
}

// Type 225: a character that stands and blinks.
void ActNpc225(NPCHAR *npc)
{
	constexpr RECT left[2] = {{64, 64, 80, 80}, {80, 64, 96, 80}};
	constexpr RECT right[2] = {{64, 80, 80, 96}, {80, 80, 96, 96}};

	NpcIdleAndBlink(npc, 160, 1, 12);
	NpcSetRect(npc, left, right);
}

// Type 226: a character that blinks, walks right when the script says so,
// and stops in a pose of its own; it falls.
void ActNpc226(NPCHAR *npc)
{
	constexpr RECT frames[7] = {{256, 56, 272, 80}, {272, 56, 288, 80}, {288, 56, 304, 80}, {256, 56, 272, 80},
		{304, 56, 320, 80}, {256, 56, 272, 80}, {240, 56, 256, 80}};

	switch (npc->action_no)
	{
	case 0:
		NpcSetUpStanding(npc);
		// fall through
	case 1:
		NpcBlinkStart(npc, 60, 1, 2);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 10:
		NpcToState(npc, 11);
		npc->vx = 0x200;
		NpcSetFrame(npc, 2);
		// fall through
	case 11:
		npc->vx = 0x200;
		NpcAnimate(npc, 4, 2, 5);
		++npc->action_wait;
		break;

	case 20:
		npc->vx = 0;
		npc->anim_frame = 6;
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x20, 0x5FF);
	NpcSetRect(npc, frames);
}

// Type 227: a still picture.
void ActNpc227(NPCHAR *npc)
{
	constexpr RECT rect = {208, 32, 224, 48};

	npc->rect = rect;
}

// Type 228: a hovering character that watches the player and, when the
// script says so, hops forward and lands.
void ActNpc228(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {0, 0, 32, 40, 4};

	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		// fall through
	case 1:
		npc->vx = 0;
		npc->action_no = 2;
		npc->anim_frame = 0;
		// fall through
	case 2:
		NpcFacePlayer(npc);
		NpcAnimate(npc, 50, 0, 1);
		npc->x += npc->vx;
		break;

	case 10:
		npc->anim_frame = 2;
		NpcToState(npc, 11);
		// fall through
	case 11:
		if (++npc->action_wait > 10)
		{
			npc->action_no = 12;
			npc->anim_frame = 3;
			npc->vy = -0x600;
			npc->vx = NpcTowardFacing(npc, 0x200);
		}
		break;
	case 12:
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 2;
			NpcToState(npc, 13);
		}
		break;
	case 13:
		npc->vx /= 2;
		if (++npc->action_wait > 10)
			npc->action_no = 1;
		break;

	default:
		break;
	}

	npc->x += npc->vx;
	NpcFall(npc, 0x40, 0x5FF);
	npc->y += npc->vy;
	NpcSetRectRows(npc, left, 0, 40);
}

// Type 229: a still picture, set 0x2000 higher than placed.
void ActNpc229(NPCHAR *npc)
{
	constexpr RECT left = {0, 96, 48, 112};
	constexpr RECT right = {0, 112, 48, 128};

	MoveOnceThenStill(npc, 0, -0x2000);
	npc->rect = npc->direction == FACING_LEFT ? left : right;
}

// Type 230: a still picture, set 0x2000 left of and 0x2000 higher than
// placed.
void ActNpc230(NPCHAR *npc)
{
	constexpr RECT left = {48, 96, 96, 128};
	constexpr RECT right = {96, 96, 144, 128};

	MoveOnceThenStill(npc, -0x2000, -0x2000);
	npc->rect = npc->direction == FACING_LEFT ? left : right;
}

// Type 231: a platform that, once the script starts it and it has settled on
// the floor, lifts off on two jets, rises until it meets a ceiling (or the
// player does) or its time is up, and sinks back to the floor.
void ActNpc231(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{176, 32, 208, 48}, {176, 48, 208, 64}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		npc->anim_frame = 0;
		break;

	case 10:
		NpcToState(npc, 11);
		// fall through
	case 11:
		++npc->action_wait;
		npc->vy += 8;
		if (NpcOnFloor(npc))
			npc->action_no = npc->action_wait > 9 ? 1 : 12;
		break;

	case 12:
		npc->attr_bits &= ~NPC_ATTR_CHECKABLE;
		NpcToState(npc, 13);
		npc->anim_frame = 1;
		ExhaustPuffs(npc, 10);
		// fall through
	case 13:
		npc->vy -= 8;
		++npc->action_wait;
		Jet(npc, npc->action_wait % 2 == 0);
		if (npc->action_wait % 4 == 1)
			PlaySoundObject(34, SOUND_PLAY_ONCE);
		if ((npc->hit_flags & HIT_CEILING) || (gMC.hit_flags & HIT_CEILING))
		{
			npc->vy = 0;
			PlatformStop(npc);
		}
		else if (npc->action_wait > 450)
		{
			PlatformStop(npc);
		}
		break;

	case 15:
		npc->vy += 8;
		++npc->action_wait;
		if (npc->vy < 0)
		{
			if (npc->action_wait % 8 == 0)
				Jet(npc, true);
			else if (npc->action_wait % 8 == 4)
				Jet(npc, false);
			if (npc->action_wait % 16 == 1)
				PlaySoundObject(34, SOUND_PLAY_ONCE);
		}
		if (NpcOnFloor(npc))
		{
			npc->attr_bits |= NPC_ATTR_CHECKABLE;
			npc->action_no = 1;
			npc->anim_frame = 0;
		}
		break;

	default:
		break;
	}

	NpcClampVy(npc, 0x5FF);
	npc->y += npc->vy;
	NpcSetRect(npc, frames);
}

// Type 232: the leader of a swarm: it flies to and fro, bobbing about its
// starting height, and brings eight followers.
void ActNpc232(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {128, 0, 32, 32, 3};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->vy = 0x200;
		for (int i = 0; i < 8; ++i)
			SetNpChar(233, npc->x, npc->y, 0, 0, npc->direction, npc, NPC_DEBRIS_FIRST_SLOT);
		// fall through
	case 1:
		if (npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		{
			npc->direction = FACING_RIGHT;
			npc->vx = 0x100;
		}
		else if (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		{
			npc->direction = FACING_LEFT;
			npc->vx = -0x100;
		}
		else
		{
			npc->vx = NpcTowardFacing(npc, 0x100);
		}
		npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
		NpcClampVy(npc, 0x200);
		NpcAnimate(npc, 5, 0, 2);
		break;

	default:
		break;
	}

	npc->y += npc->vy;
	npc->x += npc->vx;
	NpcSetRectRows(npc, left, 0, 32);
}

// Type 233: a follower of the swarm: it circles its leader (or the leader's
// last place once the leader is gone) and dives on a player passing below,
// then waits 120 frames before it can dive again.
void ActNpc233(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {256, 0, 16, 16, 4};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->vx = GetCos(static_cast<unsigned char>(Random(0, 255)));
		npc->vy = GetSin(static_cast<unsigned char>(Random(0, 255)));
		npc->counter1 = 120;
		npc->counter2 = Random(-32, 32) * 0x200;
		// fall through
	case 1:
		if (LeaderThere(npc))
		{
			npc->target_x = npc->parent->x;
			npc->target_y = npc->parent->y;
			npc->direction = npc->parent->direction;
		}
		npc->vx += NpcStepTowardOrRest(npc->x, npc->target_x, 8);
		npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y + npc->counter2, 0x20);
		NpcClampVx(npc, 0x400);
		NpcClampVy(npc, 0x400);
		if (npc->counter1 < 120)
		{
			++npc->counter1;
		}
		else if (NpcPlayerWithin(npc, 0x1000, 0x1000, 0, 0x16000))
		{
			// The dive starts from a standstill vertically.
			npc->vy = 0;
			npc->action_no = 3;
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
			npc->vx /= 4;
		}
		NpcMove(npc);
		break;

	case 3:
		NpcFall(npc, 0x40, 0x5FF);
		if (NpcOnFloor(npc))
		{
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			npc->vy = 0;
			npc->vx *= 2;
			npc->counter1 = 0;
			npc->action_no = 1;
		}
		else
		{
			npc->y += npc->vy;
		}
		npc->x += npc->vx;
		break;

	default:
		NpcMove(npc);
		break;
	}

	if (npc->action_no == 3)
		npc->anim_frame = 3;
	else
		NpcAnimate(npc, 1, 0, 2);
	NpcSetRectRows(npc, left, 0, 16);
}

// Type 234: a still picture, set 0x2000 lower than placed.
void ActNpc234(NPCHAR *npc)
{
	constexpr RECT left = {144, 96, 192, 112};
	constexpr RECT right = {144, 112, 192, 128};

	MoveOnceThenStill(npc, 0, 0x2000);
	npc->rect = npc->direction == FACING_LEFT ? left : right;
}

// Type 235: a small creature that stands, blinks and now and then scurries;
// its box is taller while it shows its walking frame 2.
void ActNpc235(NPCHAR *npc)
{
	constexpr RECT left[4] = {{192, 96, 208, 112}, {208, 96, 224, 112}, {224, 96, 240, 112}, {192, 96, 208, 112}};

	NpcWander(npc, WANDERER_235);
	npc->hit_box.top = npc->anim_frame == 2 ? 0xA00 : 0x800;
	NpcSetRectShifted(npc, left, 0, CHARACTER_ROW);
}

// Type 236: a hovering enemy that bobs about its height, and after the
// player has been in its reach for a while lobs arcing shots at him.
void ActNpc236(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {128, 64, 24, 24, 6};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(0, 50);
		npc->vy = 0;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		// fall through
	case 1:
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
		}
		else
		{
			NpcToState(npc, 2);
			npc->vy = 0x200;
		}
		break;

	case 2:
		NpcFacePlayerTiesLeft(npc);
		if (NpcPlayerWithin(npc, 0x10000, 0x10000, 0x14000, 0x4000))
			++npc->action_wait;
		if (npc->action_wait > 80)
			NpcToState(npc, 10);
		NpcAnimate(npc, 1, 0, 1);
		break;

	case 10:
		if (++npc->action_wait > 20)
			NpcToState(npc, 20);
		NpcAnimate(npc, 1, 2, 3);
		break;

	case 20:
		if (++npc->action_wait > 60)
		{
			NpcToState(npc, 2);
		}
		else if (npc->action_wait % 10 == 3)
		{
			PlaySoundObject(39, SOUND_PLAY_ONCE);
			NpcSpawn(npc, 237, NpcTowardFacing(npc, 0x1000), -0x1000, NpcTowardFacing(npc, 0x400), -0x400);
		}
		NpcAnimate(npc, 1, 4, 5);
		break;

	default:
		break;
	}

	npc->vy += NpcStepToward(npc->y, npc->target_y, 0x10);
	NpcClampVy(npc, 0x100);
	npc->y += npc->vy;
	NpcSetRectRows(npc, left, 0, 24);
}

// Type 237: the arcing shot of type 236: it bursts on anything solid, and on
// water once it has flown 10 frames.
void ActNpc237(NPCHAR *npc)
{
	constexpr RECT rect = {312, 32, 320, 40};

	if (npc->action_no == 0 || npc->action_no == 1)
	{
		npc->action_no = 1;
		++npc->action_wait;
		if ((npc->hit_flags & HIT_ANY_SOLID) || (npc->action_wait > 10 && (npc->hit_flags & HIT_WATER)))
		{
			for (int i = 0; i < 5; ++i)
				NpcCaret(npc, 1);
			PlaySoundObject(21, SOUND_PLAY_ONCE);
			NpcRemove(npc);
			return;
		}
	}

	NpcFall(npc, 0x20, 0x5FF);
	npc->y += npc->vy;
	npc->x += npc->vx;
	npc->rect = rect;
}

// Type 238: a ram in a wall that thrusts out at a player in front of it,
// deadly while it thrusts, rests, and draws back.
void ActNpc238(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{184, 200, 208, 216}, {208, 200, 232, 216}, {232, 200, 256, 216}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->view_box.front = 0x2000;
		npc->view_box.back = 0x1000;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		// fall through
	case 1:
		if ((npc->direction == FACING_LEFT && NpcPlayerWithin(npc, 0x18000, 0, 0x800, 0x1000)) || (npc->direction == FACING_RIGHT && NpcPlayerWithin(npc, 0, 0x18000, 0x800, 0x1000)))
		{
			NpcToState(npc, 10);
			npc->anim_frame = 2;
		}
		break;

	case 10:
		npc->contact_damage = 127;
		npc->x += NpcTowardFacing(npc, 0xC00);
		if (++npc->action_wait > 7)
		{
			NpcToState(npc, 20);
			ExhaustPuffs(npc, 4);
		}
		break;

	case 20:
		npc->contact_damage = 0;
		if (++npc->action_wait > 50)
			NpcToState(npc, 30);
		break;

	case 30:
		npc->anim_frame = 1;
		npc->contact_damage = 0;
		npc->x -= NpcTowardFacing(npc, 0x800);
		if (++npc->action_wait > 11)
		{
			NpcToState(npc, 1);
			npc->anim_frame = 0;
		}
		break;

	default:
		break;
	}

	const bool player_in_front =
		(npc->direction == FACING_LEFT && gMC.x < npc->x) || (npc->direction == FACING_RIGHT && gMC.x > npc->x);
	npc->hit_box.back = player_in_front ? 0x2000 : 0x1000;
	NpcSetRect(npc, frames);
}

// Type 239: a still picture: with a non-zero direction a large one drawn
// about its position, with direction 0 a smaller one moved 0x1000 right and
// 0x2000 down.
void ActNpc239(NPCHAR *npc)
{
	constexpr RECT wide = {96, 112, 144, 144};
	constexpr RECT narrow = {192, 48, 256, 80};

	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		if (npc->direction != FACING_LEFT)
		{
			npc->view_box.front = 0x3000;
			npc->view_box.back = 0x3000;
			npc->view_box.top = 0x1000;
		}
		else
		{
			npc->x += 0x1000;
			npc->y += 0x2000;
		}
	}
	npc->rect = npc->direction != FACING_LEFT ? wide : narrow;
}
