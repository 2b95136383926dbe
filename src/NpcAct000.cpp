// NPC behaviours 000 to 019: the placeholders, the experience crystal, the
// smoke puff, small enemies with their shot, a scripted character and objects.
#include "NpcAct.h"

namespace
{

// The pop-up of the falling objects 14 to 17 spawned facing right.
void PopUp(NPCHAR *npc)
{
	npc->vy = -0x200;
	NpcSmokeBurst(npc, 4);
}

// The fall of the objects 14 to 17: no horizontal motion.
void FallingObjectTail(NPCHAR *npc)
{
	NpcFall(npc, 0x40, 0x5FF);
	npc->y += npc->vy;
}

} // namespace

// Type 0: a placeholder square.
void ActNpc000(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		if (npc->direction == FACING_RIGHT)
			npc->y += 0x2000;
		npc->action_no = 1;
	}

	npc->rect = {0, 0, 16, 16};
}

// Type 1: the experience crystal. On a wind background it drifts left and
// is lost at the stage's left edge; elsewhere it bounces.
void ActNpc001(NPCHAR *npc)
{
	if (gBack.type == 5 || gBack.type == 6)
	{
		if (npc->action_no == 0)
		{
			npc->action_no = 1;
			npc->vy = Random(-128, 128);
			npc->vx = Random(127, 256);
		}

		npc->vx -= 8;
		if (npc->x < 0xA000)
			NpcRemove(npc);

		NpcWindRebound(npc);
		NpcMove(npc);
	}
	else
	{
		if (npc->action_no == 0)
		{
			npc->action_no = 1;
			npc->anim_frame = Random(0, 4);
			npc->vx = Random(-0x200, 0x200);
			npc->vy = Random(-0x400, 0);
			npc->direction = Random(0, 1) == 0 ? FACING_RIGHT : FACING_LEFT;
		}

		npc->vy += (npc->hit_flags & HIT_WATER) ? 0x15 : 0x2A;

		// Wedged between two walls it keeps its way.
		NpcBounceAtWalls(npc);

		if ((npc->hit_flags & HIT_CEILING) && npc->vy < 0)
			npc->vy = -npc->vy;

		if (NpcOnFloor(npc))
		{
			PlaySoundObject(45, SOUND_PLAY_ONCE);
			npc->vy = -0x280;
			npc->vx = npc->vx * 2 / 3;
		}

		if (npc->hit_flags & (HIT_SIDE_WALLS | HIT_FLOOR))
		{
			PlaySoundObject(45, SOUND_PLAY_ONCE);
			// Stuck against tiles for a while: lift it out.
			if (++npc->counter2 > 2)
				npc->y -= 0x200;
		}
		else
		{
			npc->counter2 = 0;
		}

		NpcClampVx(npc, 0x5FF);
		NpcClampVy(npc, 0x5FF);
		NpcMove(npc);
	}

	// Facing left it spins one way, otherwise the other.
	if (++npc->anim_wait > 2)
	{
		npc->anim_wait = 0;
		if (npc->direction == FACING_LEFT)
			++npc->anim_frame;
		else
			--npc->anim_frame;
	}
	if (npc->direction == FACING_LEFT)
	{
		if (npc->anim_frame > 5)
			npc->anim_frame = 0;
	}
	else if (npc->anim_frame < 0)
	{
		npc->anim_frame = 5;
	}

	// An old crystal goes at one point of its spin only.
	if (++npc->counter1 > 500 && npc->anim_wait == 2 && npc->anim_frame == 5)
		NpcRemove(npc);

	if (npc->state == 0)
		return;

	npc->rect = NpcRowFrame({0, 16, 16, 16, 6}, npc->anim_frame);

	// The larger values have rows of their own below.
	if (npc->exp == 5)
	{
		npc->rect.top += 16;
		npc->rect.bottom += 16;
	}
	else if (npc->exp == 20)
	{
		npc->rect.top += 32;
		npc->rect.bottom += 32;
	}

	if (npc->counter1 > 400 && (npc->counter1 & 2))
		npc->rect = NPC_RECT_NONE;
}

// Type 2: a large walker that charges when shot.
void ActNpc002(NPCHAR *npc)
{
	// Not quite the turn at walls: between two walls it faces right.
	if (npc->hit_flags & HIT_WALL_LEFT)
		npc->direction = FACING_RIGHT;
	else if (npc->hit_flags & HIT_WALL_RIGHT)
		npc->direction = FACING_LEFT;

	switch (npc->action_no)
	{
	case 0: // walk
		npc->vx = NpcPlusWhenRight(npc, 0x100);
		NpcAnimate(npc, 8, 0, 3);
		if (npc->hurt_timer != 0)
		{
			npc->action_no = 1;
			npc->anim_frame = 4;
			npc->counter1 = 0;
		}
		break;

	case 1: // stunned
		npc->vx = npc->vx * 7 / 8;
		if (++npc->counter1 > 40)
		{
			if (npc->hurt_timer != 0)
			{
				npc->action_no = 2;
				NpcSetFrame(npc, 6);
				npc->counter1 = 0;
				npc->contact_damage = 5;
			}
			else
			{
				npc->action_no = 0;
				npc->anim_wait = 0;
			}
		}
		break;

	case 2: // charge
		npc->vx = NpcPlusWhenRight(npc, 0x400);
		if (++npc->counter1 > 200)
		{
			npc->action_no = 0;
			npc->contact_damage = 1;
		}
		if (++npc->anim_wait > 5)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 6)
		{
			// A stomp.
			npc->anim_frame = 5;
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			NpcSpawn(npc, NPC_TYPE_SMOKE, 0, 0x600);
			SetQuake(8);
		}
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rcLeft[7] = {
		{32, 0, 64, 24},
		{0, 0, 32, 24},
		{32, 0, 64, 24},
		{64, 0, 96, 24},
		{96, 0, 128, 24},
		{128, 0, 160, 24},
		{160, 0, 192, 24},
	};
	NpcSetRectShifted(npc, rcLeft, 0, 24);
}

// Type 3: the invisible placeholder that vanished NPCs become.
void ActNpc003(NPCHAR *npc)
{
	if (++npc->counter1 > 100)
		NpcRemove(npc);

	npc->rect = NPC_RECT_NONE;
}

// Type 4: a smoke puff. Facing left or up it picks its own speed; it slows
// down and is gone after its last picture.
void ActNpc004(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		if (npc->direction == FACING_LEFT || npc->direction == FACING_UP)
		{
			const unsigned char angle = static_cast<unsigned char>(Random(0, 255));
			npc->vx = GetCos(angle) * Random(0x200, 0x5FF) / 512;
			npc->vy = GetSin(angle) * Random(0x200, 0x5FF) / 512;
		}
		npc->anim_frame = Random(0, 4);
		npc->anim_wait = Random(0, 3);
		npc->action_no = 1;
	}
	else
	{
		npc->vx = npc->vx * 20 / 21;
		npc->x += npc->vx;
		npc->vy = npc->vy * 20 / 21;
		npc->y += npc->vy;
	}

	if (++npc->anim_wait > 4)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > 7)
	{
		NpcRemove(npc);
		return;
	}

	static const RECT rcSide[8] = {
		{16, 0, 17, 1},
		{16, 0, 32, 16},
		{32, 0, 48, 16},
		{48, 0, 64, 16},
		{64, 0, 80, 16},
		{80, 0, 96, 16},
		{96, 0, 112, 16},
		{112, 0, 128, 16},
	};
	static const RECT rcUp[8] = {
		{16, 0, 17, 1},
		{80, 48, 96, 64},
		{0, 128, 16, 144},
		{16, 128, 32, 144},
		{32, 128, 48, 144},
		{48, 128, 64, 144},
		{64, 128, 80, 144},
		{80, 128, 96, 144},
	};
	// Facing down (or any other way) it sets no picture and stays invisible.
	if (npc->direction == FACING_LEFT || npc->direction == FACING_RIGHT)
		npc->rect = NpcFrame(rcSide, npc->anim_frame);
	else if (npc->direction == FACING_UP)
		npc->rect = NpcFrame(rcUp, npc->anim_frame);
}

// Type 5: a hopping enemy that jumps when shot or when the player comes close.
void ActNpc005(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x600;
		npc->action_no = 1;
		// fall through
	case 1:
		NpcHopperWatch(npc, 0xE000, 0xA000, 0x6000, 0xA000, 0x6000);
		break;

	case 2:
		if (++npc->action_wait > 8)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->vy = -0x5FF;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			npc->vx = NpcPlusWhenRight(npc, 0x100);
		}
		break;

	case 3:
		NpcHopperLand(npc);
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRectRows(npc, {0, 48, 16, 16, 3}, 0, 16);
}

// Type 6: a flyer going from wall to wall, resting at each.
void ActNpc006(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = npc->direction == FACING_LEFT ? 1 : 3;
		break;

	case 1: // flying left
		npc->vx -= 0x10;
		if (npc->vx < -0x400)
			npc->vx = -0x400;
		npc->x += npc->hurt_timer != 0 ? npc->vx / 2 : npc->vx;
		NpcAnimate(npc, 1, 1, 2);
		if (npc->hit_flags & HIT_WALL_LEFT)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 0;
			npc->vx = 0;
			npc->direction = FACING_RIGHT;
		}
		break;

	case 2:
		if (++npc->action_wait > 60)
		{
			npc->action_no = 3;
			NpcSetFrame(npc, 1);
		}
		break;

	case 3: // flying right
		npc->vx += 0x10;
		if (npc->vx > 0x400)
			npc->vx = 0x400;
		npc->x += npc->hurt_timer != 0 ? npc->vx / 2 : npc->vx;
		NpcAnimate(npc, 1, 1, 2);
		if (npc->hit_flags & HIT_WALL_RIGHT)
		{
			NpcToState(npc, 4);
			npc->anim_frame = 0;
			npc->vx = 0;
			npc->direction = FACING_LEFT;
		}
		break;

	case 4:
		if (++npc->action_wait > 60)
		{
			npc->action_no = 1;
			NpcSetFrame(npc, 1);
		}
		break;
	}

	NpcSetRectRows(npc, {0, 80, 16, 16, 3}, 0, 16);
}

// Type 7: a runner that keeps turning about the player.
void ActNpc007(NPCHAR *npc)
{
	bool met_wall = false;

	switch (npc->action_no)
	{
	case 0:
		npc->x = gMC.x;
		npc->action_no = npc->direction == FACING_LEFT ? 1 : 2;
		break;

	case 1:
		npc->vx -= 0x40;
		if (npc->x < gMC.x - 0x18000)
			npc->action_no = 2;
		if (npc->hit_flags & HIT_WALL_LEFT)
		{
			npc->vx = 0;
			npc->action_no = 2;
			npc->direction = FACING_RIGHT;
			met_wall = true;
		}
		break;

	case 2:
		npc->vx += 0x40;
		if (npc->x > gMC.x + 0x18000)
			npc->action_no = 1;
		if (npc->hit_flags & HIT_WALL_RIGHT)
		{
			npc->vx = 0;
			npc->action_no = 1;
			met_wall = true;
		}
		break;
	}

	if (!met_wall)
	{
		if (npc->vx < 0)
		{
			npc->direction = FACING_LEFT;
			if (npc->vx < -0x5FF)
				npc->vx = -0x5FF;
		}
		else
		{
			npc->direction = FACING_RIGHT;
			if (npc->vx > 0x5FF)
				npc->vx = 0x5FF;
		}
	}

	npc->x += npc->vx;
	NpcAnimate(npc, 1, 0, 2);

	static const RECT rcLeft[3] = {
		{256, 64, 288, 80},
		{256, 80, 288, 96},
		{256, 96, 288, 112},
	};
	NpcSetRectShifted(npc, rcLeft, 32, 0);
}

// Type 8: a flyer that waits unseen until the player passes below it, then
// comes at him from behind and hovers about its height.
void ActNpc008(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (!(npc->x - 0x2000 < gMC.x && gMC.x < npc->x + 0x2000))
		{
			npc->rect.right = 0;
			npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			npc->contact_damage = 0;
			return;
		}

		npc->vy = -0x100;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->action_no = 1;
		npc->target_y = npc->y;
		npc->contact_damage = 2;
		if (npc->direction == FACING_LEFT)
		{
			npc->x = gMC.x + 0x20000;
			npc->vx = -0x2FF;
		}
		else
		{
			npc->x = gMC.x - 0x20000;
			npc->vx = 0x2FF;
		}
		break;

	case 1:
		NpcFacePlayer(npc);
		NpcAccelerateTowardFacing(npc, 0x10);
		NpcClampVx(npc, 0x2FF);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
		NpcClampVy(npc, 0x100);
		NpcMoveHalfWhenHurt(npc);
		break;
	}

	NpcAnimate(npc, 1, 0, 1);

	NpcSetRectRows(npc, {80, 80, 16, 16, 2}, 0, 16);
}

// Type 9: a heavy enemy that drops in through the tiles and lands hard.
void ActNpc009(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = 2;
		// fall through
	case 1:
		npc->vy += 0x20;
		// Through the tiles at first, solid after that.
		if (npc->counter1 < 40)
		{
			++npc->counter1;
		}
		else
		{
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
			npc->attr_bits |= NPC_ATTR_PUSH_SOFT;
		}
		if (NpcOnFloor(npc))
		{
			NpcSmokeBurst(npc, 4);
			npc->anim_frame = 1;
			NpcToState(npc, 2);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			SetQuake(30);
		}
		break;

	case 2:
		if (++npc->action_wait > 16)
		{
			npc->action_no = 3;
			NpcSetFrame(npc, 0);
		}
		break;
	}

	NpcClampVy(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rcLeft[3] = {
		{0, 0, 40, 24},
		{80, 0, 120, 24},
		{120, 0, 160, 24},
	};
	NpcSetRectShifted(npc, rcLeft, 0, 24);
}

// Type 10: a shooter that fires volleys of three and jumps at the player.
void ActNpc010(NPCHAR *npc)
{
	bool gravity = true;

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		if (++npc->action_wait > 12)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
			npc->counter1 = 3;
		}
		break;

	case 2:
		if (++npc->action_wait > 16)
		{
			npc->action_wait = 0;
			--npc->counter1;

			int vx;
			int vy;
			NpcAimAtPlayer(npc, 0, 0x800, 16, 1, &vx, &vy);
			NpcSpawn(npc, 11, 0, 0x800, vx, vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);

			if (npc->counter1 == 0)
				NpcToState(npc, 3);
		}
		break;

	case 3:
		if (++npc->action_wait > 3)
		{
			npc->anim_frame = 3;
			npc->vy = -0x5E0;
			NpcToState(npc, 4);
			npc->vx = (gMC.x - npc->x) / 100;
			gravity = false;
		}
		break;

	case 4:
		if (NpcTouchingWall(npc))
			npc->vx = 0;
		// Only its underside hurts, falling onto the player.
		npc->contact_damage = npc->y + 0x2000 < gMC.y ? 5 : 0;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 5);
			npc->anim_frame = 2;
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			SetQuake(30);
			npc->contact_damage = 0;
		}
		break;

	case 5:
		npc->vx = 0;
		if (++npc->action_wait > 3)
			NpcToState(npc, 1);
		break;
	}

	if (gravity)
		npc->vy += 0x20;
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	NpcFacePlayerTiesLeft(npc);

	NpcSetRectRows(npc, {0, 0, 40, 24, 4}, 0, 24);
}

// Type 11: the energy shot of type 10.
void ActNpc011(NPCHAR *npc)
{
	NpcProjectileHit(npc);

	NpcMove(npc);

	NpcProjectileAge(npc, 150);
	NpcAnimate(npc, 1, 0, 2);

	if (npc->state == 0)
		return;

	npc->rect = NpcRowFrame({208, 104, 16, 16, 3}, npc->anim_frame);
}

namespace
{

// Type 12's shake: one pixel each way by turns of two frames.
void Shake(NPCHAR *npc)
{
	if (++npc->counter1 & 2)
		npc->x += 0x200;
	else
		npc->x -= 0x200;
}

} // namespace

// Type 12: a character of many scripted poses, among them a flight upward
// that breaks through the ceiling.
void ActNpc012(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		NpcFaceIfTowardPlayer(npc);
		npc->action_no = 1;
		npc->anim_frame = 0;
		// fall through
	case 1:
		NpcBlinkStart(npc, 100, 0, 2);
		break;

	case 2:
		NpcBlinkHold(npc, 16, 1);
		break;

	case 10:
		NpcFaceIfTowardPlayer(npc);
		npc->anim_frame = 2;
		npc->target_x = 0; // no smoke trail
		npc->action_no = 11;
		npc->action_wait = 1;
		break;

	case 11:
		if (++npc->action_wait > 30)
		{
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			NpcToState(npc, 12);
			npc->anim_frame = 3;
			npc->vy = -0x800;
		}
		break;

	case 12:
		if (NpcTouchingWall(npc))
			npc->vx = 0;
		if (npc->y < 0)
		{
			npc->npc_code = 0;
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			SetQuake(30);
		}
		break;

	case 20:
		NpcFaceIfTowardPlayer(npc);
		NpcToState(npc, 21);
		npc->anim_frame = 5;
		npc->counter1 = 0;
		NpcSmokeBurst(npc, 4);
		PlaySoundObject(72, SOUND_PLAY_ONCE);
		// fall through
	case 21:
		npc->target_x = 1; // trailing smoke
		if (NpcOnFloor(npc))
			++npc->action_wait;
		Shake(npc);
		if (npc->action_wait > 100)
		{
			NpcToState(npc, 11);
			npc->anim_frame = 2;
		}
		NpcFall(npc, 0x20, 0x5FF);
		break;

	case 30:
		npc->anim_frame = 4;
		if (++npc->action_wait > 100)
		{
			npc->action_no = 0;
			npc->anim_frame = 0;
		}
		break;

	case 40:
		NpcFaceIfTowardPlayer(npc);
		NpcToState(npc, 41);
		break;

	case 41:
		++npc->anim_wait;
		npc->anim_frame = (npc->anim_wait & 2) ? 5 : 6;
		break;

	case 42:
		NpcFaceIfTowardPlayer(npc);
		NpcToState(npc, 43);
		break;

	case 43:
		++npc->anim_wait;
		npc->anim_frame = (npc->anim_wait & 2) ? 7 : 6;
		break;

	case 50:
		npc->anim_frame = 8;
		npc->vx = 0;
		break;

	case 60:
		npc->action_no = 61;
		npc->anim_frame = 9;
		npc->anim_wait = 1;
		npc->vx = NpcTowardFacing(npc, 0x200);
		break;

	case 61: // walk, with a step sound on two of its four pictures
		if (++npc->anim_wait > 3)
		{
			npc->anim_wait = 0;
			if (npc->anim_frame == 9 || npc->anim_frame == 10)
				PlaySoundObject(23, SOUND_PLAY_ONCE);
			++npc->anim_frame;
		}
		if (npc->anim_frame > 12)
			npc->anim_frame = 9;
		npc->vx = NpcTowardFacing(npc, 0x200);
		break;

	case 70:
		npc->action_no = 71;
		npc->action_wait = 64;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		npc->anim_frame = 13;
		break;

	case 71: // fading out
		// A count already at or below 0 (a state written from outside) ends
		// at once, as the count reaching 0 does.
		if (--npc->action_wait <= 0)
		{
			NpcRemove(npc);
			return;
		}
		break;

	case 80:
		npc->action_no = 81;
		npc->counter1 = 1;
		npc->x -= 0x200;
		npc->vy += 0x20;
		npc->anim_frame = 5;
		npc->vx = 0;
		break;

	case 81:
		Shake(npc);
		npc->vy += 0x20;
		npc->anim_frame = 5;
		npc->vx = 0;
		break;

	case 100:
		npc->anim_frame = 2;
		npc->action_no = 101;
		npc->action_wait = 1;
		break;

	case 101:
		if (++npc->action_wait > 20)
		{
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			NpcToState(npc, 102);
			npc->anim_frame = 3;
			npc->vy = -0x800;
			DeleteNpCharCode(150, false);
			DeleteNpCharCode(117, false);
			SetNpChar(355, 0, 0, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
			SetNpChar(355, 0, 0, 0, 0, 1, npc, NPC_DEBRIS_FIRST_SLOT);
		}
		break;

	case 102: // breaking upward through the ceiling
	{
		const int column = npc->x / 0x2000;
		const int row = npc->y / 0x2000;
		if (row >= 0 && row <= 34 && ChangeMapParts(column, row, 0))
		{
			ChangeMapParts(column - 1, row, 0);
			ChangeMapParts(column + 1, row, 0);
			PlaySoundObject(44, SOUND_PLAY_ONCE);
			SetQuake2(10);
		}
		if (npc->y < -0x4000)
		{
			npc->npc_code = 0;
			SetQuake(30);
		}
		break;
	}
	}

	if (npc->target_x != 0 && Random(0, 10) == 0)
		NpcSmokePuff(npc->x, npc->y);

	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rcLeft[14] = {
		{0, 0, 40, 24},
		{160, 0, 200, 24},
		{80, 0, 120, 24},
		{120, 0, 160, 24},
		{240, 0, 280, 24},
		{200, 0, 240, 24},
		{280, 0, 320, 24},
		{0, 0, 0, 0},
		{80, 48, 120, 72},
		{0, 48, 40, 72},
		{0, 0, 40, 24},
		{40, 48, 80, 72},
		{0, 0, 40, 24},
		{280, 0, 320, 24},
	};
	static const RECT rcRight[14] = {
		{0, 24, 40, 48},
		{160, 24, 200, 48},
		{80, 24, 120, 48},
		{120, 24, 160, 48},
		{240, 24, 280, 48},
		{200, 24, 240, 48},
		{280, 24, 320, 48},
		{0, 0, 0, 0},
		{80, 72, 120, 96},
		{0, 72, 40, 96},
		{0, 24, 40, 48},
		{40, 72, 80, 96},
		{0, 24, 40, 48},
		{280, 24, 320, 48},
	};
	NpcSetRect(npc, rcLeft, rcRight);

	// Fading out: the picture shrinks from below and shivers.
	if (npc->action_no == 71)
	{
		npc->rect.bottom = npc->rect.top + npc->action_wait / 2;
		if (npc->action_wait & 1)
		{
			++npc->rect.left;
			++npc->rect.right;
		}
	}
}

// Type 13: a spinning object.
void ActNpc013(NPCHAR *npc)
{
	if (++npc->anim_frame > 3)
		npc->anim_frame = 0;

	npc->rect = NpcRowFrame({128, 0, 16, 16, 4}, npc->anim_frame);
}

// Type 14: a falling object that glints.
void ActNpc014(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			PopUp(npc);
	}

	NpcAnimate(npc, 1, 0, 2);
	FallingObjectTail(npc);

	npc->rect = NpcRowFrame({192, 0, 16, 16, 3}, npc->anim_frame);
}

// Type 15: a falling object that can be inspected and now and then glints.
void ActNpc015(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits |= NPC_ATTR_CHECKABLE;
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			PopUp(npc);
		// fall through
	case 1:
		npc->anim_frame = 0;
		if (Random(0, 30) == 0)
			npc->action_no = 2;
		break;

	case 2:
		if (++npc->anim_wait > 1)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 2)
		{
			npc->anim_frame = 0;
			npc->action_no = 1;
		}
		break;
	}

	FallingObjectTail(npc);

	npc->rect = NpcRowFrame({240, 0, 16, 16, 3}, npc->anim_frame);
}

// Type 16: a falling object that can be inspected once it lies on a floor.
void ActNpc016(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits |= NPC_ATTR_CHECKABLE;
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
		{
			npc->attr_bits &= ~NPC_ATTR_CHECKABLE;
			PopUp(npc);
		}
		// fall through
	case 1:
		if (NpcOnFloor(npc))
			npc->attr_bits |= NPC_ATTR_CHECKABLE;
		break;
	}

	NpcAnimate(npc, 2, 0, 7);
	FallingObjectTail(npc);

	npc->rect = NpcRowFrame({96, 16, 16, 16, 8}, npc->anim_frame);
}

// Type 17: a falling object that takes random poses for random times.
void ActNpc017(NPCHAR *npc)
{
	static const RECT rcA = {288, 0, 304, 16};
	static const RECT rcB = {304, 0, 320, 16};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			PopUp(npc);
		// fall through
	case 1: // picks the next pose; no picture of its own
	{
		const int pose = Random(0, 30);
		if (pose < 10)
			npc->action_no = 2;
		else if (pose < 25)
			npc->action_no = 3;
		else
			npc->action_no = 4;
		npc->action_wait = Random(16, 64);
		npc->anim_wait = 0;
		break;
	}

	case 2:
		npc->rect = rcA;
		if (--npc->action_wait == 0)
			npc->action_no = 1;
		break;

	case 3:
		++npc->anim_wait;
		npc->rect = (npc->anim_wait & 1) ? rcA : rcB;
		if (--npc->action_wait == 0)
			npc->action_no = 1;
		break;

	case 4:
		npc->rect = rcB;
		if (--npc->action_wait == 0)
			npc->action_no = 1;
		break;
	}

	FallingObjectTail(npc);
}

// Type 18: a door-like object that can burst into smoke.
void ActNpc018(NPCHAR *npc)
{
	static const RECT rcClosed = {224, 16, 240, 40};
	static const RECT rcOther = {192, 112, 208, 136};

	switch (npc->action_no)
	{
	case 0:
		npc->rect = npc->direction == FACING_LEFT ? rcClosed : rcOther;
		break;

	case 1:
		NpcSmokeAt(npc->x, npc->y, 4, -341, 341, -0x600, 0);
		npc->action_no = 0;
		npc->rect = rcClosed;
		break;
	}
}

// Type 19: a character that bursts in from below and lands.
void ActNpc019(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		NpcSmokeBurst(npc, 16);
		npc->y += 0x1400;
		npc->action_no = 1;
		npc->anim_frame = 3;
		npc->vy = -0x100;
		PlaySoundObject(12, SOUND_PLAY_ONCE);
		PlaySoundObject(26, SOUND_PLAY_ONCE);
		SetQuake(30);
		// fall through
	case 1:
		npc->vy += 0x10;
		if (npc->vy > 0 && NpcOnFloor(npc))
		{
			npc->anim_frame = 2;
			NpcToState(npc, 2);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			SetQuake(30);
		}
		break;

	case 2:
		if (++npc->action_wait > 16)
		{
			npc->action_no = 3;
			NpcSetFrame(npc, 0);
		}
		break;

	case 3:
		NpcBlinkStart(npc, 100, 0, 4);
		break;

	case 4:
		NpcBlinkHold(npc, 16, 3);
		break;
	}

	NpcClampVy(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rcLeft[4] = {
		{0, 0, 40, 24},
		{160, 0, 200, 24},
		{80, 0, 120, 24},
		{120, 0, 160, 24},
	};
	NpcSetRectShifted(npc, rcLeft, 0, 24);
}
