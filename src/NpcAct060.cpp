// NPC behaviours 060 to 079: scripted characters that stand, blink, walk,
// run, hop, are knocked down or fade away; a stick-swinging character; hopping,
// bobbing and hovering enemies; a bubble that carries off the NPC of event
// 1000 and the hovering character that casts it; a grabber that carries and
// throws the player; a drop emitter and its drops; and pictures.
#include "NpcAct.h"

namespace
{

// The event number of the NPC that type 66 carries off.
constexpr int CAPTURE_EVENT = 1000;

// The set-up of the scripted characters: state 1, first frame, standing.
void StandUp(NPCHAR *npc)
{
	npc->action_no = 1;
	npc->anim_wait = 0;
	npc->anim_frame = 0;
	npc->vx = 0;
}

// States 0 and 1 of the scripted characters: the set-up falls into the
// idle state, whose blink is Random(0, 120) == 10 (blink state 2).
void StandAndBlink(NPCHAR *npc)
{
	if (npc->action_no == 0)
		StandUp(npc);
	NpcBlinkStart(npc, 120, 10, 2);
}

// States 0 to 2 of the scripted characters that only stand and blink there:
// the set-up and the idle state, and the blink held 8 frames.
void IdleAndBlink(NPCHAR *npc)
{
	if (npc->action_no == 2)
		NpcBlinkHold(npc, 8, 1);
	else
		StandAndBlink(npc);
}

// The gravity, the speed limits and the move that end the scripted
// characters' frames: vy += 0x40 up to 0x5FF, vx within 0x400 either way.
void WalkerTail(NPCHAR *npc)
{
	NpcFall(npc, 0x40, 0x5FF);
	NpcClampVx(npc, 0x400);
	NpcMove(npc);
}

// The other way round: FACING_LEFT becomes FACING_RIGHT, every other
// direction FACING_LEFT.
void TurnRound(NPCHAR *npc)
{
	npc->direction = npc->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
}

// One drop of type 72: the vertical speed drawn first.
void EmitDrop(const NPCHAR *npc)
{
	const int vy = Random(-0x200, 0x80) * 3;
	const int vx = Random(-0x200, 0x200) * 2;
	SetNpChar(73, npc->x, npc->y, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

} // namespace

// Type 60: a scripted character. It stands, blinks and turns to a player
// close by; the script makes it run, hop, or be knocked down, after which it
// lies and can be inspected.
void ActNpc060(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	case 1:
		StandAndBlink(npc);
		if (NpcPlayerWithin(npc, 0x2000, 0x2000))
			NpcFacePlayer(npc);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 3: // run
	case 4:
		if (npc->action_no == 3)
			NpcStartLoop(npc, 4, 1);
		else
			NpcAnimate(npc, 2, 1, 4);
		NpcTurnAtWalls(npc);
		npc->vx = NpcTowardFacing(npc, 0x400);
		break;

	case 6: // hop forward
		NpcToState(npc, 7);
		NpcSetFrame(npc, 1);
		npc->vy = -0x400;
		// fall through
	case 7:
		NpcAnimate(npc, 2, 1, 4);
		++npc->action_wait;
		npc->vx = NpcTowardFacing(npc, 0x100);
		if (npc->action_wait > 1 && NpcOnFloor(npc))
			npc->action_no = 3;
		break;

	case 8: // hop in place
		npc->anim_frame = 1;
		npc->vy = -0x200;
		NpcToState(npc, 9);
		// fall through
	case 9:
		if (++npc->action_wait > 1 && NpcOnFloor(npc))
			npc->action_no = 0;
		break;

	case 10: // knocked down
		npc->action_no = 11;
		npc->anim_frame = 6;
		npc->vy = -0x400;
		PlaySoundObject(50, SOUND_PLAY_ONCE);
		npc->vx = NpcTowardFacing(npc, 0x100);
		break;
	case 11:
		if (npc->action_wait++ != 0 && NpcOnFloor(npc))
		{
			npc->attr_bits |= NPC_ATTR_CHECKABLE;
			npc->action_no = 12;
			npc->anim_frame = 7;
		}
		break;
	case 12: // lying
		npc->vx = 0;
		break;

	default:
		break;
	}

	WalkerTail(npc);

	static const RECT rc_left[8] = {{0, 64, 16, 80}, {16, 64, 32, 80}, {32, 64, 48, 80}, {16, 64, 32, 80},
		{48, 64, 64, 80}, {16, 64, 32, 80}, {112, 64, 128, 80}, {128, 64, 144, 80}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 61: a scripted character. It stands and blinks; the script makes it
// jump, walk, run, dash level through the air until a wall on its left
// throws it back, fade away, or be thrown.
void ActNpc061(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	case 1:
	case 2:
		IdleAndBlink(npc);
		break;

	case 5:
		npc->anim_frame = 3;
		npc->vx = 0;
		break;

	case 6: // jump
		npc->vy = -0x400;
		NpcToState(npc, 7);
		NpcSetFrame(npc, 2);
		npc->vx = NpcTowardFacing(npc, 0x200);
		// fall through
	case 7:
		npc->anim_frame = 2;
		++npc->action_wait;
		npc->vx = NpcTowardFacing(npc, 0x200);
		if (npc->action_wait > 1 && NpcOnFloor(npc))
			npc->action_no = 5;
		break;

	case 8:  // walk
	case 10: // run
		NpcStartLoop(npc, npc->action_no + 1, 4);
		break;
	case 9:
		NpcAnimate(npc, 4, 4, 7);
		npc->vx = NpcTowardFacing(npc, 0x200);
		break;
	case 11:
		NpcAnimate(npc, 2, 4, 7);
		npc->vx = NpcTowardFacing(npc, 0x400);
		break;

	case 20:
		SetNpChar(145, 0, 0, 0, 0, FACING_RIGHT, npc, NPC_DEBRIS_FIRST_SLOT);
		npc->anim_frame = 0;
		npc->action_no = 0;
		break;

	case 30: // dash
		NpcToState(npc, 31);
		npc->anim_wait = 0;
		npc->vy = 0;
		// fall through
	case 31:
		npc->anim_frame = 2;
		npc->vx = NpcTowardFacing(npc, 0x600);
		if (npc->hit_flags & HIT_WALL_LEFT)
		{
			npc->direction = FACING_RIGHT;
			NpcToState(npc, 7);
			npc->anim_wait = 0;
			npc->vx = 0x200;
			npc->vy = -0x400;
			PlaySoundObject(71, SOUND_PLAY_ONCE);
			SetDestroyNpChar(npc->x, npc->y, 0x800, 4);
		}
		break;

	case 40: // fade out
		NpcToState(npc, 42);
		npc->anim_frame = 8;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 42:
		if (++npc->anim_frame > 9)
			npc->anim_frame = 8;
		if (++npc->action_wait > 100)
		{
			NpcSmokeBurst(npc, 4);
			npc->surface = SURF_NPC_SHARED;
			npc->anim_frame = 10;
			npc->action_no = 50;
		}
		break;

	case 60: // thrown
		npc->anim_frame = 6;
		npc->counter2 = 1;
		npc->action_no = 61;
		npc->vx = 0x400;
		npc->vy = -0x5FF;
		break;
	case 61:
		npc->vy += 0x40;
		if (NpcOnFloor(npc))
		{
			npc->counter2 = 0;
			npc->action_no = 0;
			npc->vx = 0;
		}
		break;

	default:
		break;
	}

	if (npc->action_no >= 30 && npc->action_no < 40)
		NpcMove(npc);
	else
		WalkerTail(npc);

	static const RECT rc_left[11] = {{224, 32, 240, 48}, {240, 32, 256, 48}, {256, 32, 272, 48}, {272, 32, 288, 48},
		{288, 32, 304, 48}, {224, 32, 240, 48}, {304, 32, 320, 48}, {224, 32, 240, 48}, {272, 32, 288, 48},
		{0, 0, 0, 0}, {112, 32, 128, 48}};
	static const RECT rc_right[11] = {{224, 48, 240, 64}, {240, 48, 256, 64}, {256, 48, 272, 64}, {272, 48, 288, 64},
		{288, 48, 304, 64}, {224, 48, 240, 64}, {304, 48, 320, 64}, {224, 48, 240, 64}, {272, 48, 288, 64},
		{0, 0, 0, 0}, {112, 32, 128, 48}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 62: a seated character that nods and now and then looks up or away.
void ActNpc062(NPCHAR *npc)
{
	// The two looks of state 1, both drawn every frame, the second winning.
	const auto look_round = [npc]() {
		if (Random(0, 80) == 1)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
		}
		if (Random(0, 120) == 10)
		{
			NpcToState(npc, 3);
			npc->anim_frame = 2;
		}
	};

	switch (npc->action_no)
	{
	case 0:
		npc->x -= 0x800;
		npc->y += 0x2000;
		npc->action_no = 1;
		npc->anim_wait = 1;
		npc->anim_frame = 0;
		look_round();
		break;
	case 1:
		NpcAnimate(npc, 2, 0, 1);
		look_round();
		break;
	case 2:
		if (++npc->action_wait > 40)
		{
			NpcToState(npc, 3);
			npc->anim_frame = 2;
		}
		break;
	case 3: // the look away is held like a blink
		NpcBlinkHold(npc, 80, 1);
		break;
	default:
		break;
	}

	static const RECT rc[3] = {{272, 192, 288, 216}, {288, 192, 304, 216}, {304, 192, 320, 216}};
	NpcSetRect(npc, rc);
}

// Type 63: a character that hops in and swings a stick at the player, back
// and forth; a hit knocks it down, and beaten it can be inspected.
void ActNpc063(NPCHAR *npc)
{
	bool hurt_test = false;
	switch (npc->action_no)
	{
	case 0:
		npc->vy = -0x400;
		npc->action_no = 1;
		// fall through
	case 1: // hopping in
		if (npc->vy > 0)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		NpcAnimate(npc, 2, 0, 3);
		++npc->action_wait;
		npc->vx = NpcTowardFacing(npc, 0x100);
		npc->vy += 0x40;
		if (npc->action_wait > 1 && NpcOnFloor(npc))
			npc->action_no = 2;
		break;

	case 2:
		npc->action_no = 3;
		npc->action_wait = 1;
		npc->anim_wait = 1;
		npc->anim_frame = 0;
		NpcAccelerateTowardFacing(npc, 0x40);
		hurt_test = true;
		break;
	case 3: // swinging at the player
		NpcAnimate(npc, 2, 0, 3);
		if (++npc->action_wait > 50)
		{
			npc->action_wait = 40;
			npc->vx = -npc->vx;
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			TurnRound(npc);
		}
		else if (npc->action_wait > 35)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		}
		NpcAccelerateTowardFacing(npc, 0x40);
		hurt_test = true;
		break;

	case 4: // falling down
		npc->vx = NpcTowardFacing(npc, 0x100);
		npc->vy += 0x40;
		if (npc->action_wait++ != 0 && NpcOnFloor(npc))
		{
			npc->attr_bits |= NPC_ATTR_CHECKABLE;
			npc->action_no = 5;
		}
		break;
	case 5: // beaten
		npc->vx = 0;
		npc->anim_frame = 5;
		npc->vy += 0x40;
		break;

	default:
		npc->vy += 0x40;
		NpcClampVx(npc, 0x400);
		break;
	}

	if (hurt_test)
	{
		if (npc->hurt_timer != 0)
		{
			npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			npc->action_no = 4;
			npc->anim_frame = 4;
			npc->contact_damage = 0;
			npc->vy = -0x400;
		}
		else
		{
			npc->vy += 0x40;
		}
		NpcClampVx(npc, 0x400);
	}

	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[6] = {
		{64, 64, 80, 80}, {80, 64, 96, 80}, {64, 64, 80, 80}, {96, 64, 112, 80}, {112, 64, 128, 80}, {128, 64, 144, 80}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 64: a hopper that sits up while the player is near and, once it has
// been about for 100 frames, jumps at him when he comes close; a hit makes
// it jump at once.
void ActNpc064(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->y += 0x600;
		// fall through
	case 1:
	{
		NpcFacePlayer(npc);
		if (npc->target_x < 100)
			++npc->target_x;

		bool jump = false;
		if (npc->action_wait < 8)
		{
			++npc->action_wait;
			npc->anim_frame = 0;
			jump = npc->hurt_timer != 0 || (npc->action_wait == 8 && npc->target_x > 99 && NpcPlayerWithin(npc, 0x8000, 0x8000, 0xA000, 0x6000));
		}
		else
		{
			npc->anim_frame = NpcPlayerWithin(npc, 0xE000, 0xA000) ? 1 : 0;
			jump = npc->hurt_timer != 0;
		}
		if (jump)
		{
			npc->anim_frame = 0;
			NpcToState(npc, 2);
		}
		break;
	}
	case 2:
		if (++npc->action_wait > 8)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->vy = -0x5FF;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			npc->vx = NpcTowardFacing(npc, 0x100);
		}
		break;
	case 3:
		NpcHopperLand(npc);
		break;
	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rc_left[3] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 65: a flyer that waits a while, then bobs round the point it was
// placed at, facing the player.
void ActNpc065(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->counter1 = 120;
		npc->action_no = 1;
		npc->action_wait = Random(0, 50);
		// fall through
	case 1:
		if (++npc->action_wait > 49)
		{
			NpcToState(npc, 2);
			npc->vy = 0x300;
		}
		break;
	case 2:
		NpcFacePlayer(npc);
		NpcBobAbout(npc, npc->target_y, 0x10, 0x300);
		break;
	default:
		break;
	}

	NpcMove(npc);
	NpcAnimate(npc, 1, 0, 2);

	static const RECT rc_left[3] = {{32, 32, 48, 48}, {48, 32, 64, 48}, {64, 32, 80, 48}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 66: a bubble that flies to where the NPC of event 1000 stood, takes
// it away and rises off the top of the map.
void ActNpc066(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		for (int slot = 0; slot < NPC_MAX; ++slot)
		{
			// Every entry counts, alive or not.
			if (gNPC[slot].event_no != CAPTURE_EVENT)
				continue;
			npc->counter1 = slot;
			npc->target_x = gNPC[slot].x;
			npc->target_y = gNPC[slot].y;
			NpcSpeedAlong(NpcAimAngle(npc, npc->target_x, npc->target_y, 0, 0, 0), 2, &npc->vx, &npc->vy);
			npc->action_no = 1;
			break;
		}
		if (npc->action_no != 1)
			break;
		// fall through
	case 1: // flying to it
		NpcAnimate(npc, 1, 0, 1);
		if (npc->x - 0x600 < npc->target_x && npc->target_x < npc->x + 0x600 && npc->y - 0x600 < npc->target_y && npc->target_y < npc->y + 0x600)
		{
			npc->action_no = 2;
			npc->anim_frame = 2;
			// Only while the slot still holds an NPC of that event: a slot
			// freed and taken since by another NPC is left alone.
			if (npc->counter1 >= 0 && npc->counter1 < NPC_MAX && gNPC[npc->counter1].event_no == CAPTURE_EVENT)
				gNPC[npc->counter1].state = 0;
			PlaySoundObject(21, SOUND_PLAY_ONCE);
		}
		break;
	case 2: // carrying it away
		npc->vx -= 0x20;
		npc->vy -= 0x20;
		if (npc->vx < -0x5FF)
			npc->vx = -0x5FF;
		if (npc->vy < -0x5FF)
			npc->vy = -0x5FF;
		if (npc->y < -0x1000)
			NpcRemove(npc);
		NpcAnimate(npc, 3, 2, 3);
		break;
	default:
		break;
	}

	NpcMove(npc);

	static const RECT rc[4] = {{32, 192, 56, 216}, {56, 192, 80, 216}, {32, 216, 56, 240}, {56, 216, 80, 240}};
	NpcSetRect(npc, rc);
}

// Type 67: a hovering character. It appears with a shiver, hovers round its
// place and blinks; the script makes it drop to the floor, cast the bubble,
// fly away or flash the screen.
void ActNpc067(NPCHAR *npc)
{
	const int start_y = npc->y;
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->action_no = 1;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 1: // appearing
		npc->x = npc->target_x + Random(-1, 1) * 0x200;
		npc->y += npc->vy;
		if (npc->anim_wait < 32)
			++npc->anim_wait;
		if (++npc->action_wait == 32)
			npc->action_no = 10;
		break;

	case 10:
		NpcToState(npc, 11);
		npc->anim_frame = 0;
		npc->vy = 0x200;
		// fall through
	case 11: // hovering
		NpcBobAbout(npc, npc->target_y, 0x10, 0x100);
		npc->y += npc->vy;
		break;

	case 13: // drop
		npc->anim_frame = 1;
		NpcFall(npc, 0x40, 0x5FF);
		if (NpcOnFloor(npc))
		{
			PlaySoundObject(23, SOUND_PLAY_ONCE);
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			npc->vy = 0;
			npc->action_no = 14;
			npc->anim_frame = 2;
		}
		else
		{
			npc->y += npc->vy;
		}
		break;

	case 15: // cast
		npc->anim_frame = 4;
		NpcToState(npc, 16);
		// fall through
	case 16:
		npc->y += npc->vy;
		if (++npc->action_wait == 30)
		{
			PlaySoundObject(21, SOUND_PLAY_ONCE);
			NpcSpawn(npc, 66, 0, -0x2000, 0, 0, FACING_LEFT, npc, 0);
		}
		if (npc->action_wait == 50)
			npc->action_no = 14;
		break;

	case 20: // fly away
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->action_no = 21;
		npc->anim_frame = 0;
		npc->vy = 0;
		// fall through
	case 21:
		npc->vy -= 0x20;
		npc->y += npc->vy;
		if (start_y < -0x1000)
			NpcRemove(npc);
		break;

	case 25: // flash
		NpcSetFrame(npc, 5);
		NpcToState(npc, 26);
		// fall through
	case 26:
		if (++npc->anim_frame > 7)
			npc->anim_frame = 5;
		if (++npc->action_wait == 30)
		{
			PlaySoundObject(101, SOUND_PLAY_ONCE);
			SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
			npc->action_no = 27;
			npc->anim_frame = 7;
		}
		break;
	case 27:
		if (++npc->action_wait == 50)
			npc->action_no = 14;
		break;

	default:
		npc->y += npc->vy;
		break;
	}

	// The blinks, by the state reached in this frame.
	if (npc->action_no == 11 || npc->action_no == 14)
	{
		const int open = npc->action_no == 11 ? 0 : 2;
		if (npc->anim_wait != 0)
		{
			npc->anim_frame = open + 1;
			--npc->anim_wait;
		}
		else
		{
			npc->anim_frame = open;
			if (Random(0, 100) == 1)
				npc->anim_wait = 30;
		}
	}

	npc->x += npc->vx;

	static const RECT rc_left[8] = {{80, 0, 96, 16}, {96, 0, 112, 16}, {112, 0, 128, 16}, {128, 0, 144, 16},
		{144, 0, 160, 16}, {160, 0, 176, 16}, {176, 0, 192, 16}, {144, 0, 160, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);

	// Appearing, it grows from the top, a pixel every two frames.
	if (npc->action_no == 1)
	{
		int shrink = 16 - npc->anim_wait / 2;
		shrink = shrink < 0 ? 0 : (shrink > 16 ? 16 : shrink);
		npc->rect.bottom -= shrink;
	}
}

// Type 68: a grabber that waits, then charges at the player; when it comes
// close it takes hold of him, carries him a while and throws him behind it.
void ActNpc068(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->action_no = 1;
		npc->action_wait = 30;
		NpcFacePlayer(npc);
		// fall through
	case 1:
		if (npc->action_wait-- == 1)
		{
			++npc->counter1;
			npc->action_no = 2;
		}
		break;

	case 2:
		NpcToState(npc, 3);
		NpcSetFrame(npc, 1);
		// fall through
	case 3: // running
		if (++npc->anim_wait > 3)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
			if (npc->anim_frame == 2 || npc->anim_frame == 4)
				PlaySoundObject(23, SOUND_PLAY_ONCE);
		}
		if (npc->anim_frame > 4)
			npc->anim_frame = 1;
		NpcAccelerateTowardFacing(npc, 0x10);

		if (npc->action_wait >= 8 && NpcPlayerInGrabReach(npc))
		{
			NpcGrabPlayer(npc, 2);
			break;
		}
		++npc->action_wait;
		if (NpcTouchingWall(npc) || npc->action_wait > 75)
		{
			npc->anim_frame = 0;
			npc->action_no = 9;
		}
		else if (npc->counter1 % 3 == 0 && npc->action_wait > 25)
		{
			npc->action_no = 4;
			npc->anim_frame = 7;
			npc->vy = -0x400;
		}
		break;

	case 4: // jumping
		if (NpcOnFloor(npc))
		{
			npc->action_no = 9;
			npc->anim_frame = 8;
			SetQuake(30);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait >= 8 && NpcPlayerInGrabReach(npc))
			NpcGrabPlayer(npc, 2);
		break;

	case 9:  // braking
	case 10: // holding
	case 11:
	case 20: // throw
	case 21:
		NpcHoldAndThrowPlayer(npc);
		break;

	default:
		break;
	}

	npc->vy += 0x20;
	NpcClampVx(npc, 0x400);
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[9] = {{0, 0, 40, 24}, {0, 48, 40, 72}, {0, 0, 40, 24}, {40, 48, 80, 72},
		{0, 0, 40, 24}, {80, 48, 120, 72}, {120, 48, 160, 72}, {120, 0, 160, 24}, {80, 0, 120, 24}};
	NpcSetRectShifted(npc, rc_left, 0, 24);
}

// A grabber (type 68) or a grappler (type 169) that ends while it holds the
// player (states 10 and 11) lets him go where he is; nothing else would ever
// show him again.
void ReleaseGrabbedPlayer(const NPCHAR *npc)
{
	if ((npc->npc_code == 68 || npc->npc_code == 169) && (npc->action_no == 10 || npc->action_no == 11))
		gMC.state &= ~MY_STATE_HIDDEN;
}

// Type 69: a small wanderer that blinks, turns and walks about at random,
// and hops when hit.
void ActNpc069(NPCHAR *npc)
{
	bool hurt_test = true;
	switch (npc->action_no)
	{
	case 0:
		StandUp(npc);
		// fall through
	case 1:
		if (Random(0, 100) == 1)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
			break;
		}
		if (Random(0, 150) == 1)
			TurnRound(npc);
		if (Random(0, 150) == 1)
		{
			npc->anim_frame = 0;
			npc->action_no = 3;
			npc->action_wait = 50;
			hurt_test = false;
		}
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 3:
		npc->action_no = 4;
		NpcSetFrame(npc, 2);
		// fall through
	case 4: // walking
		if (npc->action_wait-- == 1)
		{
			npc->action_no = 0;
			hurt_test = false;
		}
		NpcAnimate(npc, 2, 2, 4);
		NpcTurnAtWalls(npc);
		npc->vx = NpcTowardFacing(npc, 0x100);
		break;

	case 5:
		hurt_test = false;
		if (NpcOnFloor(npc))
			npc->action_no = 0;
		break;

	default:
		hurt_test = false;
		break;
	}

	if (hurt_test && npc->hurt_timer != 0)
	{
		npc->anim_frame = 5;
		npc->action_no = 5;
		npc->vy = -0x200;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rc_left[6] = {
		{48, 0, 64, 16}, {64, 0, 80, 16}, {80, 0, 96, 16}, {96, 0, 112, 16}, {48, 0, 64, 16}, {112, 0, 128, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 70: a picture of four frames in turn.
void ActNpc070(NPCHAR *npc)
{
	NpcAnimate(npc, 3, 0, 3);

	static const RECT rc[4] = {{96, 48, 112, 64}, {112, 48, 128, 64}, {128, 48, 144, 64}, {144, 48, 160, 64}};
	NpcSetRect(npc, rc);
}

// Type 71: an enemy that bobs up and down round the point it was placed at.
void ActNpc071(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->vy = 0x80;
		break;
	case 1:
		NpcBobAbout(npc, npc->target_y, 8, 0x100);
		break;
	default:
		break;
	}

	NpcMove(npc);
	NpcAnimate(npc, 4, 0, 1);
	if (npc->hurt_timer != 0)
		npc->anim_frame = 2;

	static const RECT rc_left[3] = {{64, 32, 80, 48}, {80, 32, 96, 48}, {96, 32, 112, 48}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 72: an emitter of drops while the player is about (placed facing
// left); placed facing any other way it only shows its picture.
void ActNpc072(NPCHAR *npc)
{
	static const RECT rc[2] = {{224, 48, 240, 64}, {240, 48, 256, 64}};

	if (npc->direction == FACING_LEFT)
	{
		if (++npc->anim_wait > 1)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 1)
		{
			// A pause: no drops, and the picture of the last frame stays.
			npc->anim_frame = 0;
			return;
		}

		if (NpcPlayerWithin(npc, 0x28000, 0x1E000))
		{
			if (npc->action_no++ % 2 == 0)
				EmitDrop(npc);
			EmitDrop(npc);
		}
	}

	NpcSetRect(npc, rc);
}

// Type 73: a drop of water. It falls, glitters, and ends in a wall, on the
// floor, in water or below the map.
void ActNpc073(NPCHAR *npc)
{
	npc->vy += 0x20;
	npc->anim_frame = Random(0, 4);
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc[5] = {{72, 16, 74, 18}, {74, 16, 76, 18}, {76, 16, 78, 18}, {78, 16, 80, 18}, {80, 16, 82, 18}};
	npc->rect = NpcFrame(rc, npc->anim_frame);
	if (npc->direction == FACING_RIGHT)
		npc->rect = NpcShiftRect(npc->rect, 0, 2);

	if (++npc->action_wait > 10 && (npc->hit_flags & (HIT_WALL_LEFT | HIT_WALL_RIGHT | HIT_FLOOR | HIT_WATER)))
		NpcRemove(npc);
	if (npc->y > gMap.height * 0x2000)
		NpcRemove(npc);
}

// Type 74: a scripted character that stands and blinks, and walks when the
// script says so.
void ActNpc074(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	case 1:
	case 2:
		IdleAndBlink(npc);
		break;
	case 8: // walk
		NpcStartLoop(npc, 9, 2);
		break;
	case 9:
		NpcAnimate(npc, 4, 2, 5);
		break;
	default:
		break;
	}

	if (npc->action_no == 9)
	{
		// Walking: no limit on vx.
		npc->vx = NpcTowardFacing(npc, 0x200);
		NpcPhysicsTail(npc, 0x40, 0x5FF);
	}
	else
	{
		WalkerTail(npc);
	}

	static const RECT rc_left[6] = {
		{64, 0, 80, 16}, {80, 0, 96, 16}, {96, 0, 112, 16}, {64, 0, 80, 16}, {112, 0, 128, 16}, {64, 0, 80, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 75: a character that looks up while the player is close by.
void ActNpc075(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->anim_wait = 0;
	}
	if (npc->action_no == 1)
		npc->anim_frame = NpcPlayerWithin(npc, 0x6000, 0x6000, 0x6000, 0x2000) ? 1 : 0;

	static const RECT rc[2] = {{272, 32, 296, 56}, {296, 32, 320, 56}};
	NpcSetRect(npc, rc);
}

// Type 76: a picture chosen by the event number, one of the twenty cells of
// the sheet's top row; any other number draws nothing.
void ActNpc076(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW cells = {0, 0, 16, 16, 20};
	npc->rect = NpcRowFrame(cells, npc->event_no);
}

// Type 77: a large picture that blinks while placed facing left; placed
// facing any other way it shows its third picture.
void ActNpc077(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
	}
	if (npc->action_no == 1)
		NpcBlinkStart(npc, 120, 10, 2);
	else if (npc->action_no == 2)
		NpcBlinkHold(npc, 8, 1);

	static const RECT rc[3] = {{0, 16, 48, 48}, {48, 16, 96, 48}, {96, 16, 144, 48}};
	npc->rect = npc->direction == FACING_LEFT ? NpcFrame(rc, npc->anim_frame) : rc[2];
}

// Type 78: a picture by facing.
void ActNpc078(NPCHAR *npc)
{
	npc->rect = npc->direction == FACING_LEFT ? RECT{160, 48, 176, 64} : RECT{176, 48, 192, 64};
}

// Type 79: a small character that sits until the script stands it up; then
// it blinks and turns to a player close by.
void ActNpc079(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = 2;
		npc->anim_wait = 0;
		break;
	case 1: // sitting
		npc->anim_frame = 2;
		break;
	case 2: // standing
		npc->anim_frame = 0;
		NpcBlinkStart(npc, 120, 10, 3);
		if (NpcPlayerWithin(npc, 0x4000, 0x4000, 0x4000, 0x2000))
			NpcFacePlayer(npc);
		break;
	case 3:
		NpcBlinkHold(npc, 8, 2);
		break;
	default:
		break;
	}

	NpcFall(npc, 0x40, 0x5FF);
	npc->y += npc->vy;

	static const RECT rc_left[3] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}
