// NPC behaviours 140 to 159.
#include "NpcAct.h"

namespace
{

// A child's parent is no more: none at all (placed from the entity file),
// a freed slot, or one that vanished into the placeholder.
bool ParentLost(const NPCHAR *npc)
{
	return npc->parent == nullptr || (npc->parent->state & STATE_ALIVE) == 0 || NpcParentVanished(npc);
}

// vx slowed to eight ninths (rounding toward zero): a slide on the floor.
void SlideSlower(NPCHAR *npc)
{
	npc->vx = npc->vx * 8 / 9;
}

// Type 140's block, taken up behind it: the block places itself.
void TakeUpBlock(NPCHAR *npc)
{
	SetNpChar(141, 0, 0, 0, 0, 0, npc, 0);
}

// The thud of type 140 landing.
void LandHeavily(NPCHAR *npc, int state)
{
	NpcToState(npc, state);
	npc->anim_frame = 2;
	PlaySoundObject(26, SOUND_PLAY_ONCE);
	SetQuake(20);
}

} // namespace

// Type 140: a brute that waits, wakes, then hops about and throws blocks at
// the player; it jumps away from the heavier weapons' shots. The script
// ends the fight through its death event (state 100: it falls, lies and
// gets up, dazed) and sends it off (state 140).
void ActNpc140(NPCHAR *npc)
{
	constexpr RECT left[14] = {{0, 0, 32, 32}, {32, 0, 64, 32}, {64, 0, 96, 32}, {96, 0, 128, 32},
		{128, 0, 160, 32}, {160, 0, 192, 32}, {192, 0, 224, 32}, {224, 0, 256, 32}, {0, 64, 32, 96},
		{32, 64, 64, 96}, {64, 64, 96, 96}, {96, 64, 128, 96}, {128, 64, 160, 96}, {0, 0, 0, 0}};
	constexpr RECT right[14] = {{0, 32, 32, 64}, {32, 32, 64, 64}, {64, 32, 96, 64}, {96, 32, 128, 64},
		{128, 32, 160, 64}, {160, 32, 192, 64}, {192, 32, 224, 64}, {224, 32, 256, 64}, {0, 96, 32, 128},
		{32, 96, 64, 128}, {64, 96, 96, 128}, {96, 96, 128, 128}, {128, 96, 160, 128}, {0, 0, 0, 0}};

	switch (npc->action_no)
	{
	case 0: // asleep
		npc->attr_bits &= ~NPC_ATTR_CHECKABLE;
		npc->anim_frame = 9;
		NpcToState(npc, 1);
		// fall through
	case 1:
		if (++npc->action_wait > 50)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 8;
		}
		break;
	case 2: // waking, shaking its head
		NpcNextFrame(npc, 9, 10);
		if (++npc->action_wait > 50)
		{
			NpcToState(npc, 3);
			npc->anim_frame = 0;
		}
		break;
	case 3:
		if (++npc->action_wait > 50)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 10;
		}
		break;

	case 10: // the fight: standing, choosing a jump or a throw
		npc->action_no = 11;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		npc->action_wait = Random(20, 130);
		npc->vx = 0;
		// fall through
	case 11:
		NpcFacePlayer(npc);
		NpcAnimate(npc, 4, 0, 1);
		if (CountArmsBullet(6) != 0 || CountArmsBullet(3) > 3)
			npc->action_no = 20;
		if (npc->action_wait != 0)
			--npc->action_wait;
		else
			npc->action_no = Random(0, 99) % 2 != 0 ? 20 : 50;
		break;

	case 20: // the jump
		npc->anim_frame = 2;
		NpcToState(npc, 21);
		// fall through
	case 21:
		if (++npc->action_wait > 10)
		{
			NpcToState(npc, 22);
			npc->anim_frame = 3;
			npc->vy = -0x5FF;
			npc->vx = NpcTowardFacing(npc, 0x200);
		}
		break;
	case 22:
		if (++npc->action_wait > 10)
		{
			NpcToState(npc, 23);
			npc->anim_frame = 6;
			TakeUpBlock(npc);
		}
		break;
	case 23:
		if (++npc->action_wait > 30)
		{
			NpcToState(npc, 24);
			npc->anim_frame = 7;
		}
		NpcFacePlayer(npc);
		break;
	case 24: // the throw in the air: the block reads this state
		if (++npc->action_wait > 3)
		{
			npc->action_no = 25;
			npc->anim_frame = 3;
		}
		break;
	case 25:
		if (NpcOnFloor(npc))
			LandHeavily(npc, 26);
		break;
	case 26:
		SlideSlower(npc);
		if (++npc->action_wait > 20)
		{
			npc->action_no = 10;
			npc->anim_frame = 0;
		}
		break;

	case 50: // the throw from the floor
		NpcToState(npc, 51);
		npc->anim_frame = 4;
		TakeUpBlock(npc);
		// fall through
	case 51:
		if (++npc->action_wait > 30)
		{
			NpcToState(npc, 52);
			npc->anim_frame = 5;
		}
		NpcFacePlayer(npc);
		break;
	case 52: // the block reads this state too
		if (++npc->action_wait > 3)
		{
			npc->action_no = 10;
			npc->anim_frame = 0;
		}
		break;

	case 100: // beaten
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->anim_frame = 3;
		npc->contact_damage = 0;
		NpcSmokeBurst(npc, 8);
		npc->action_no = 101;
		break;
	case 101:
		if (NpcOnFloor(npc))
			LandHeavily(npc, 102);
		break;
	case 102:
		SlideSlower(npc);
		if (++npc->action_wait > 50)
		{
			NpcToState(npc, 103);
			npc->anim_frame = 10;
		}
		break;
	case 103:
		if (++npc->action_wait > 50)
		{
			NpcToState(npc, 104);
			npc->anim_frame = 9;
		}
		break;
	case 104:
		NpcNextFrame(npc, 9, 10);
		if (++npc->action_wait > 100)
		{
			NpcToState(npc, 105);
			npc->anim_frame = 9;
		}
		break;
	case 105:
		if (++npc->action_wait > 50)
		{
			npc->action_no = 106;
			NpcSetFrame(npc, 11);
		}
		break;
	case 106:
		NpcAnimateHold(npc, 50, 12);
		break;

	case 140: // it leaves, flickering out
		NpcToState(npc, 141);
		npc->anim_frame = 12;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 141:
		NpcNextFrame(npc, 12, 13);
		if (++npc->action_wait > 100)
		{
			NpcSmokeBurst(npc, 4);
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	// Smoke rises from it while it lies beaten.
	if (npc->action_no >= 101 && npc->action_no <= 104 && npc->action_wait % 9 == 0)
		NpcSmokeBurst(npc, 1);

	NpcPhysicsTailClamped(npc, 0x20, 0x5FF);

	NpcSetRect(npc, left, right);
}

namespace
{

// The smoke of type 141 breaking on what it hits: four puffs where it is.
void BlockBreakSmoke(const NPCHAR *npc)
{
	NpcSmokeAt(npc->x, npc->y, 4, -0x200, 0x200, -0x200, 0x200);
}

} // namespace

// Type 141: the block type 140 holds behind itself and throws at the player
// when it reaches its throwing states (24 and 52). It breaks on a wall, a
// ceiling or the floor and, a few frames later, becomes the small hopping
// creature of type 142. A block whose brute is gone goes with it.
void ActNpc141(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{288, 32, 304, 48}, {304, 32, 320, 48}};

	switch (npc->action_no)
	{
	case 0:
		NpcToState(npc, 1);
		// fall through
	case 1: // held
	{
		if (ParentLost(npc))
		{
			NpcRemove(npc);
			return;
		}
		const NPCHAR *brute = npc->parent;
		npc->y = brute->y - 0x1000;
		npc->x = brute->direction == FACING_LEFT ? brute->x + 0x1400 : brute->x - 0x1400;
		if (brute->action_no == 24 || brute->action_no == 52)
		{
			npc->action_no = 10;
			npc->x = brute->direction == FACING_LEFT ? brute->x - 0x2000 : brute->x + 0x2000;
			npc->y = brute->y;
			NpcAimAtPlayer(npc, 0, 0, 0, 4, &npc->vx, &npc->vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		break;
	}

	case 10: // thrown
		if (npc->hit_flags & (HIT_WALL_LEFT | HIT_CEILING | HIT_WALL_RIGHT | HIT_FLOOR))
		{
			NpcToState(npc, 20);
			NpcCaret(npc, CARET_PROJECTILE_END);
			PlaySoundObject(12, SOUND_PLAY_ONCE);
			BlockBreakSmoke(npc);
		}
		else
		{
			NpcMove(npc);
		}
		break;

	case 20: // broken
		NpcMove(npc);
		if (++npc->action_wait > 4)
		{
			BlockBreakSmoke(npc);
			npc->npc_code = 142;
			npc->action_no = 20;
			npc->vx = 0;
			npc->anim_frame = 1;
			npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->contact_damage = 1;
			npc->rect = frames[1];
			return;
		}
		break;

	default:
		break;
	}

	NpcNextFrame(npc, 0, 1);
	NpcSetRect(npc, frames);
}

// Type 142: the small creature a broken block becomes. It sits, winds up
// and hops toward the player, again and again.
void ActNpc142(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW frames = {0, 128, 16, 16, 5};

	switch (npc->action_no)
	{
	case 10: // sitting
		npc->anim_frame = 0;
		NpcToState(npc, 11);
		// fall through
	case 11:
		if (++npc->action_wait > 30)
		{
			npc->action_no = 12;
			NpcSetFrame(npc, 1);
		}
		break;
	case 12: // winding up, then the hop
		if (++npc->anim_wait > 8)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame == 3)
		{
			npc->action_no = 20;
			npc->vy = -0x200;
			npc->vx = gMC.x < npc->x ? -0x200 : 0x200;
		}
		break;
	case 20: // in the air
		npc->anim_frame = npc->vy < -0x7F ? 3 : 4;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 21);
			npc->anim_frame = 2;
			npc->vx = 0;
			PlaySoundObject(23, SOUND_PLAY_ONCE);
		}
		break;
	case 21: // landed
		if (++npc->action_wait > 10)
		{
			npc->action_no = 10;
			npc->anim_frame = 0;
		}
		break;
	default:
		break;
	}

	NpcPhysicsTailClamped(npc, 0x40, 0x5FF);

	npc->rect = NpcRowFrame(frames, npc->anim_frame);
}

// Type 143: a still picture, one for each side.
void ActNpc143(NPCHAR *npc)
{
	constexpr RECT left = {208, 32, 224, 48};
	constexpr RECT right = {208, 48, 224, 64};
	npc->rect = npc->direction == FACING_LEFT ? left : right;
}

// Type 144: a character arriving by teleport. It grows into view from its
// top edge over 64 frames, trembling, then drops to the floor; the script
// lets it stand and blink (state 10).
void ActNpc144(NPCHAR *npc)
{
	constexpr RECT left[5] = {{0, 64, 16, 80}, {16, 64, 32, 80}, {32, 64, 48, 80}, {16, 64, 32, 80},
		{128, 64, 144, 80}};

	switch (npc->action_no)
	{
	case 0:
		NpcSetFrame(npc, 0);
		npc->action_no = 1;
		npc->target_x = npc->x;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 1: // materialising
		if (++npc->action_wait == 64)
			NpcToState(npc, 2);
		break;
	case 2: // falling
		NpcAnimate(npc, 2, 2, 3);
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 4);
			npc->anim_frame = 4;
			PlaySoundObject(23, SOUND_PLAY_ONCE);
		}
		break;
	case 10: // standing
		npc->action_no = 11;
		NpcSetFrame(npc, 0);
		// fall through
	case 11:
		NpcBlinkStart(npc, 120, 10, 12);
		break;
	case 12:
		NpcBlinkHold(npc, 8, 11);
		break;
	default:
		break;
	}

	if (npc->action_no > 1)
	{
		NpcFall(npc, 0x20, 0x5FF);
		npc->y += npc->vy;
	}

	NpcSetRectShifted(npc, left, 0, 16);

	if (npc->action_no == 1)
	{
		npc->rect.bottom = npc->rect.top + npc->action_wait / 4;
		npc->x = (npc->action_wait / 2) % 2 != 0 ? npc->target_x : npc->target_x + 0x200;
	}
}

// Type 145: an item held beside its parent, at the parent's height, on the
// side the parent faces (the other side while the parent's counter2 is
// set), facing away from it. Without its parent it is gone too.
void ActNpc145(NPCHAR *npc)
{
	constexpr RECT left = {96, 32, 112, 48};
	constexpr RECT right = {112, 32, 128, 48};

	if (npc->action_no == 0)
	{
		if (ParentLost(npc))
		{
			NpcRemove(npc);
			return;
		}
		const NPCHAR *holder = npc->parent;
		const bool holder_left = holder->direction == FACING_LEFT;
		const bool on_left = holder->counter2 == 0 ? holder_left : !holder_left;
		npc->direction = on_left ? FACING_LEFT : FACING_RIGHT;
		npc->x = holder->x + NpcTowardFacing(npc, 0x1400);
		npc->y = holder->y;
	}

	npc->rect = npc->direction == FACING_LEFT ? left : right;
}

// Type 146: a lightning strike. It waits ten frames, cracks down the whole
// height of the screen (hurting only from its second bolt picture on) and
// ends in a burst of smoke. Direction 2 also blinks the screen.
void ActNpc146(NPCHAR *npc)
{
	constexpr RECT frames[5] = {{0, 0, 0, 0}, {256, 0, 272, 240}, {272, 0, 288, 240}, {288, 0, 304, 240},
		{304, 0, 320, 240}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
		// fall through
	case 1:
		if (++npc->action_wait > 10)
		{
			npc->action_no = 2;
			PlaySoundObject(101, SOUND_PLAY_ONCE);
		}
		break;
	case 2:
		if (++npc->anim_wait > 2)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame == 2)
			npc->contact_damage = 10;
		if (npc->anim_frame > 4)
		{
			SetDestroyNpChar(npc->x, npc->y, 0x1000, 8);
			NpcRemove(npc);
			return;
		}
		break;
	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 147: a flyer that sits on the ground watching the player, leaps up
// when he comes near (or when shot), hovers at the height it reached and
// fires at him, then drops back down.
void ActNpc147(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x600;
		npc->action_no = 1;
		// fall through
	case 1: // on the ground
		if (npc->action_wait >= 8 && NpcPlayerWithin(npc, 0xC000, 0xC000, 0xC000, 0x4000))
		{
			npc->anim_frame = 1;
			NpcFacePlayer(npc);
		}
		else
		{
			npc->anim_frame = 0;
			if (npc->action_wait < 8)
				++npc->action_wait;
		}
		if (npc->hurt_timer != 0 || (npc->action_wait >= 8 && NpcPlayerWithin(npc, 0x6000, 0x6000, 0xC000, 0x4000)))
		{
			NpcToState(npc, 2);
			npc->anim_frame = 0;
		}
		break;
	case 2: // crouching
		if (++npc->action_wait > 8)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->vy = -0x5FF;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			NpcFacePlayer(npc);
		}
		break;
	case 3: // rising
		if (npc->vy <= 0x100)
		{
			npc->vy += 0x20;
			NpcMove(npc);
			break;
		}
		npc->target_y = npc->y;
		npc->anim_frame = 3;
		NpcToState(npc, 4);
		// fall through
	case 4: // hovering and shooting
		NpcFacePlayerTiesLeft(npc);
		++npc->action_wait;
		if ((npc->hit_flags & (HIT_WALL_LEFT | HIT_CEILING | HIT_WALL_RIGHT)) || npc->action_wait > 60)
		{
			npc->anim_frame = 2;
			npc->contact_damage = 3;
			npc->action_no = 5;
			break;
		}
		if (npc->action_wait % 4 == 1)
			PlaySoundObject(109, SOUND_PLAY_ONCE);
		if (NpcOnFloor(npc))
			npc->vy = -0x200;
		if (npc->action_wait % 30 == 6)
		{
			int vx = 0;
			int vy = 0;
			NpcAimAtPlayer(npc, 0, 0, 6, 3, &vx, &vy);
			NpcSpawn(npc, 148, 0, 0, vx, vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		NpcAnimate(npc, 0, 3, 5);
		npc->vy += npc->y > npc->target_y ? -0x10 : 0x10;
		NpcClampVy(npc, 0x200);
		NpcClampVx(npc, 0x200);
		NpcMove(npc);
		break;
	case 5: // dropping
		if (NpcOnFloor(npc))
		{
			npc->contact_damage = 2;
			npc->vx = 0;
			npc->anim_frame = 0;
			NpcToState(npc, 1);
			PlaySoundObject(23, SOUND_PLAY_ONCE);
		}
		break;
	default:
		break;
	}

	if (npc->action_no != 3 && npc->action_no != 4)
		NpcPhysicsTail(npc, 0x20, 0x5FF);

	NpcSetRectRows(npc, {0, 96, 16, 16, 6}, 0, 16);
}

// Type 148: the shot of type 147, flickering between two pictures.
void ActNpc148(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{96, 96, 104, 104}, {104, 96, 112, 104}};

	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcProjectileAge(npc, 300);
	if (npc->state == 0)
		return;

	NpcNextFrame(npc, 0, 1);
	NpcSetRect(npc, frames);
}

namespace
{

// The four puffs of a crusher block striking a wall: at (dx, dy) from its
// centre, the offset along the wall drawn at random where dx or dy is 0.
// The draws a puff: vertical speed, horizontal speed, offset along the wall.
void CrusherPuffs(const NPCHAR *npc, int dx, int dy)
{
	for (int i = 0; i < 4; ++i)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		const int along = Random(-12, 12) * 0x200;
		SetNpChar(NPC_TYPE_SMOKE, npc->x + (dx != 0 ? dx : along), npc->y + (dy != 0 ? dy : along), vx, vy, 0,
			nullptr, NPC_DEBRIS_FIRST_SLOT);
	}
}

// The set-up of a crusher block: moved half a tile right and down onto its
// grid, solid, at rest, waiting to move toward its second way (state 20)
// when its direction is non-zero, toward its first (state 10) otherwise.
void CrusherSetUp(NPCHAR *npc)
{
	npc->x += 0x1000;
	npc->y += 0x1000;
	npc->attr_bits |= NPC_ATTR_PUSH_HARD;
	npc->vx = 0;
	npc->vy = 0;
	npc->action_no = npc->direction != 0 ? 20 : 10;
}

// A crusher block at rest is harmless; it starts to move (state `moving`)
// while the player is inside its window.
void CrusherWait(NPCHAR *npc, bool player_in_path, int moving)
{
	npc->contact_damage = 0;
	npc->attr_bits &= ~NPC_ATTR_HURT_MOVING;
	if (player_in_path)
		NpcToState(npc, moving);
}

// One frame of a crusher block moving toward `wall` (its own collision bit):
// a rumble every tenth frame; at the wall it stops with a quake and smoke
// (puffs at (puff_dx, puff_dy)) and waits to go back (`back_state`, facing
// `back_direction`). Otherwise it crushes (damage 100 on the side it moves
// toward) only a player who has `pinned` (his own collision bit: the wall
// behind him), and `speed` gains `step`.
void CrusherPush(NPCHAR *npc, unsigned int wall, unsigned int pinned, int *speed, int step, int back_state,
	int back_direction, int puff_dx, int puff_dy)
{
	if (++npc->action_wait % 10 == 6)
		PlaySoundObject(107, SOUND_PLAY_ONCE);

	if (npc->hit_flags & wall)
	{
		*speed = 0;
		npc->direction = back_direction;
		npc->action_no = back_state;
		SetQuake(10);
		PlaySoundObject(26, SOUND_PLAY_ONCE);
		CrusherPuffs(npc, puff_dx, puff_dy);
		return;
	}

	if (gMC.hit_flags & pinned)
	{
		npc->contact_damage = 100;
		npc->attr_bits |= NPC_ATTR_HURT_MOVING;
	}
	else
	{
		npc->contact_damage = 0;
		npc->attr_bits &= ~NPC_ATTR_HURT_MOVING;
	}
	*speed += step;
}

} // namespace

// Type 149: a crusher block that slides left when the player is in its path
// to the left, and back right when he is in its path to the right. It
// crushes only a player pinned against a wall.
void ActNpc149(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		CrusherSetUp(npc);
		break;
	case 10: // waiting to move left
		CrusherWait(npc, NpcPlayerWithin(npc, 0x32000, 0x3200, 0x3200, 0x3200), 11);
		break;
	case 11: // moving left
		CrusherPush(npc, HIT_WALL_LEFT, HIT_WALL_LEFT, &npc->vx, -0x20, 20, FACING_RIGHT, -0x2000, 0);
		break;
	case 20: // waiting to move right
		CrusherWait(npc, NpcPlayerWithin(npc, 0x3200, 0x32000, 0x3200, 0x3200), 21);
		break;
	case 21: // moving right
		CrusherPush(npc, HIT_WALL_RIGHT, HIT_WALL_RIGHT, &npc->vx, 0x20, 10, FACING_LEFT, 0x2000, 0);
		break;
	default:
		break;
	}

	NpcClampVx(npc, 0x200);
	npc->x += npc->vx;

	constexpr RECT picture = {16, 0, 48, 32};
	npc->rect = picture;
}

namespace
{

// A player look-alike's sprite sheet rows for the alternate sprite lie this
// far below the usual ones.
constexpr int kAltSpriteRows = 32;

} // namespace

// Type 150: a look-alike of the player for cut-scenes. The script makes it
// stand, look up, appear in smoke, teleport away, walk, tremble and sink,
// back off, lie, or fall and walk on. It wears the alternate sprite when the
// player does. Direction 10 and up puts it where the player is, facing
// direction - 10.
void ActNpc150(NPCHAR *npc)
{
	constexpr RECT left[9] = {{0, 0, 16, 16}, {48, 0, 64, 16}, {144, 0, 160, 16}, {16, 0, 32, 16}, {0, 0, 16, 16},
		{32, 0, 48, 16}, {0, 0, 16, 16}, {160, 0, 176, 16}, {112, 0, 128, 16}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->action_no = 1;
		if (npc->direction > 10)
		{
			npc->x = gMC.x;
			npc->y = gMC.y;
			npc->direction -= 10;
		}
		break;
	case 2: // looking up
		npc->anim_frame = 1;
		break;
	case 10: // appearing in smoke
		npc->action_no = 11;
		NpcSmokeAt(npc->x, npc->y, 4, -341, 341, -0x600, 0);
		PlaySoundObject(71, SOUND_PLAY_ONCE);
		// fall through
	case 11:
		npc->anim_frame = 2;
		break;
	case 20: // teleporting away
		npc->action_no = 21;
		npc->action_wait = 64;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 21:
		if (--npc->action_wait == 0)
		{
			NpcRemove(npc);
			return;
		}
		break;
	case 50: // walking
		npc->action_no = 51;
		NpcSetFrame(npc, 3);
		// fall through
	case 51:
		NpcAnimate(npc, 4, 3, 6);
		npc->x += NpcTowardFacing(npc, 0x200);
		break;
	case 60: // trembling and sinking
		npc->anim_frame = 7;
		npc->action_no = 61;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		// fall through
	case 61:
	{
		npc->target_y += 0x100;
		const int dx = Random(-1, 1);
		npc->x = npc->target_x + dx * 0x200;
		const int dy = Random(-1, 1);
		npc->y = npc->target_y + dy * 0x200;
		break;
	}
	case 70: // backing off
		NpcToState(npc, 71);
		NpcSetFrame(npc, 3);
		// fall through
	case 71:
		NpcAnimate(npc, 8, 3, 6);
		npc->x += NpcTowardFacing(npc, -0x100);
		break;
	case 80: // lying
		npc->anim_frame = 8;
		break;
	case 99: // falling, then walking on the spot
	case 100:
		npc->action_no = 101;
		NpcSetFrame(npc, 3);
		// fall through
	case 101:
		NpcFall(npc, 0x40, 0x5FF);
		if (NpcOnFloor(npc))
		{
			npc->vy = 0;
			npc->action_no = 102;
		}
		npc->y += npc->vy;
		break;
	case 102:
		NpcAnimate(npc, 8, 3, 6);
		break;
	default:
		break;
	}

	NpcSetRectShifted(npc, left, 0, 16);

	if (npc->action_no == 21)
	{
		// Leaving: the picture shortens from below and shivers.
		npc->rect.bottom = npc->rect.top + npc->action_wait / 4;
		if ((npc->action_wait / 2) % 2 != 0)
			++npc->rect.left;
	}

	if (gMC.equip & MY_EQUIP_ALT_SPRITE)
	{
		npc->rect.top += kAltSpriteRows;
		npc->rect.bottom += kAltSpriteRows;
	}
}

// Type 151: a character that stands and blinks.
void ActNpc151(NPCHAR *npc)
{
	constexpr RECT left[2] = {{192, 0, 208, 16}, {208, 0, 224, 16}};
	constexpr RECT right[2] = {{192, 16, 208, 32}, {208, 16, 224, 32}};

	NpcIdleAndBlink(npc, 100, 0, 16);

	NpcSetRect(npc, left, right);
}

// Type 152: an invisible marker; direction 2 places it a tile lower.
void ActNpc152(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		if (npc->direction == FACING_RIGHT)
			npc->y += 0x2000;
		npc->action_no = 1;
	}
	npc->rect = NPC_RECT_NONE;
}

namespace
{

// The frames of the walking creature (153), its flying kin (155) and their
// dead form (154): 24 x 24 cells, the right-facing ones a row lower.
constexpr RECT grcKitL[21] = {{0, 0, 24, 24}, {24, 0, 48, 24}, {48, 0, 72, 24}, {0, 0, 24, 24}, {72, 0, 96, 24},
	{0, 0, 24, 24}, {96, 0, 120, 24}, {120, 0, 144, 24}, {144, 0, 168, 24}, {168, 0, 192, 24}, {192, 0, 216, 24},
	{216, 0, 240, 24}, {240, 0, 264, 24}, {264, 0, 288, 24}, {0, 48, 24, 72}, {24, 48, 48, 72}, {48, 48, 72, 72},
	{72, 48, 96, 72}, {288, 0, 312, 24}, {24, 48, 48, 72}, {96, 48, 120, 72}};
constexpr RECT grcKitR[21] = {{0, 24, 24, 48}, {24, 24, 48, 48}, {48, 24, 72, 48}, {0, 24, 24, 48}, {72, 24, 96, 48},
	{0, 24, 24, 48}, {96, 24, 120, 48}, {120, 24, 144, 48}, {144, 24, 168, 48}, {168, 24, 192, 48},
	{192, 24, 216, 48}, {216, 24, 240, 48}, {240, 24, 264, 48}, {264, 24, 288, 48}, {0, 72, 24, 96},
	{24, 72, 48, 96}, {48, 72, 72, 96}, {72, 72, 96, 96}, {288, 24, 312, 48}, {24, 72, 48, 96}, {96, 72, 120, 96}};

// The creatures act only while the player is within 0x28000 horizontally
// and 0x1E000 vertically, bounds included.
bool KitAwake(const NPCHAR *npc)
{
	return NpcPlayerWithinInclusive(npc, 0x28000, 0x28000, 0x1E000, 0x1E000);
}

// Shot down to life 985 or less, a creature of the family dies: it becomes
// the dead form (its sheet, boxes and sounds kept).
constexpr int kKitDyingLife = 985;

void KitDieWhenBeaten(NPCHAR *npc)
{
	if (npc->life <= kKitDyingLife)
	{
		npc->npc_code = 154;
		npc->action_no = 0;
	}
}

// The facing turned round: FACING_LEFT becomes FACING_RIGHT, every other
// direction FACING_LEFT.
void TurnRound(NPCHAR *npc)
{
	npc->direction = npc->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
}

// The creature's face is against the wall it faces.
bool FacingIntoWall(const NPCHAR *npc)
{
	return (npc->direction == FACING_LEFT && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->direction == FACING_RIGHT && (npc->hit_flags & HIT_WALL_RIGHT));
}

} // namespace

// Type 153: a walking creature. It idles, blinks, turns and sets off on
// walks of random length; at a wall it jumps, and turns round when it keeps
// pressing into it in the air.
void ActNpc153(NPCHAR *npc)
{
	if (!KitAwake(npc))
		return;

	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		npc->action_no = 1;
		npc->anim_frame = 0;
		npc->y += 0x600;
		// fall through
	case 1: // idle
		if (Random(0, 100) == 1)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
		}
		if (Random(0, 100) == 1)
			TurnRound(npc);
		if (Random(0, 100) == 1)
			npc->action_no = 10;
		break;
	case 2: // blinking
		if (++npc->action_wait > 20)
		{
			npc->action_no = 1;
			npc->anim_frame = 0;
		}
		break;
	case 10: // walking
		npc->action_no = 11;
		npc->action_wait = Random(25, 100);
		NpcSetFrame(npc, 2);
		// fall through
	case 11:
		NpcAnimate(npc, 3, 2, 5);
		npc->vx = NpcTowardFacing(npc, 0x200);
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
		}
		else
		{
			npc->action_no = 1;
			npc->anim_frame = 0;
			npc->vx = 0;
		}
		if (FacingIntoWall(npc))
		{
			npc->anim_frame = 2;
			npc->vy = -0x5FF;
			npc->action_no = 20;
			NpcSoundUnlessHidden(30);
		}
		break;
	case 20: // jumping
		npc->vx = NpcTowardFacing(npc, 0x100);
		if (FacingIntoWall(npc))
		{
			if (++npc->counter1 > 10)
			{
				TurnRound(npc);
				npc->vx = NpcTowardFacing(npc, 0x100);
			}
		}
		else
		{
			npc->counter1 = 0;
		}
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 20;
			NpcToState(npc, 21);
			npc->vx = 0;
			NpcSoundUnlessHidden(23);
		}
		break;
	case 21: // landed
		if (++npc->action_wait > 10)
		{
			npc->action_no = 1;
			npc->anim_frame = 0;
		}
		break;
	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRect(npc, grcKitL, grcKitR);
	KitDieWhenBeaten(npc);
}

// Type 154: the dead form of the creatures 153 and 155: thrown backwards,
// it lands, twitches and is gone.
void ActNpc154(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP);
		npc->anim_frame = 9;
		npc->vy = -0x200;
		npc->contact_damage = 0;
		npc->vx = npc->direction != 0 ? -0x100 : 0x100;
		npc->action_no = 1;
		PlaySoundObject(53, SOUND_PLAY_ONCE);
		break;
	case 1: // thrown
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 2);
			NpcSetFrame(npc, 10);
		}
		break;
	case 2: // lying
		SlideSlower(npc);
		NpcAnimate(npc, 3, 10, 11);
		if (++npc->action_wait > 50)
			NpcKill(npc);
		break;
	default:
		break;
	}

	NpcPhysicsTail(npc, 0x20, 0x5FF);

	NpcSetRect(npc, grcKitL, grcKitR);
}

namespace
{

// Type 155's countdown to its shot: action_wait down to 0, then the aim
// (frame 18, state 2).
void KitCountdown(NPCHAR *npc)
{
	if (npc->action_wait != 0)
	{
		--npc->action_wait;
	}
	else
	{
		npc->anim_frame = 18;
		npc->action_no = 2;
	}
}

} // namespace

// Type 155: the flying kin of type 153. It drifts about a home point a
// random way off its start, flapping, and every few seconds fires a shot at
// the player.
void ActNpc155(NPCHAR *npc)
{
	if (!KitAwake(npc))
		return;

	switch (npc->action_no)
	{
	case 0:
	{
		const int a = Random(0, 255);
		npc->vx = GetCos(static_cast<unsigned char>(a));
		npc->target_x = npc->x + GetCos(static_cast<unsigned char>(a + 64)) * 8;
		const int b = Random(0, 255);
		npc->vy = GetSin(static_cast<unsigned char>(b));
		npc->target_y = npc->y + GetSin(static_cast<unsigned char>(b + 64)) * 8;
		npc->action_no = 1;
		npc->action_wait = Random(70, 150);
		npc->anim_frame = 15;
		KitCountdown(npc);
		break;
	}
	case 1: // flapping
		NpcNextFrame(npc, 14, 15);
		KitCountdown(npc);
		break;
	case 2: // aiming
		NpcNextFrame(npc, 18, 19);
		if (++npc->action_wait > 30)
		{
			int vx = 0;
			int vy = 0;
			NpcAimAtPlayer(npc, 0, 0, 6, 3, &vx, &vy);
			NpcSpawn(npc, 156, 0, 0, vx, vy);
			NpcSoundUnlessHidden(39);
			npc->action_no = 1;
			npc->action_wait = Random(70, 150);
			NpcSetFrame(npc, 14);
		}
		break;
	default:
		break;
	}

	NpcFacePlayer(npc);
	npc->vx += NpcStepTowardOrRest(npc->x, npc->target_x, 0x10);
	npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 0x10);
	NpcClampVx(npc, 0x200);
	NpcClampVy(npc, 0x200);
	NpcMove(npc);

	NpcSetRect(npc, grcKitL, grcKitR);
	KitDieWhenBeaten(npc);
}

// Type 156: a spark shot, straight along its speed until it meets a wall or
// has flown 300 frames, its three pictures one a frame.
void ActNpc156(NPCHAR *npc)
{
	static const RECT frames[] = {{96, 112, 112, 128}, {112, 112, 128, 128}, {128, 112, 144, 128}};

	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcProjectileAge(npc, 300);
	NpcAnimate(npc, 0, 0, 2);
	NpcSetRect(npc, frames);
}

// Type 157: the crusher block of type 149 turned on its side: it slides up
// when the player is in its path above, and back down when he is in its
// path below, crushing only a player pinned against a ceiling or a floor.
void ActNpc157(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		CrusherSetUp(npc);
		break;
	case 10: // waiting to move up
		CrusherWait(npc, NpcPlayerWithin(npc, 0x3200, 0x3200, 0x32000, 0x3200), 11);
		break;
	case 11: // moving up
		CrusherPush(npc, HIT_CEILING, HIT_CEILING, &npc->vy, -0x20, 20, FACING_RIGHT, 0, -0x2000);
		break;
	case 20: // waiting to move down
		CrusherWait(npc, NpcPlayerWithin(npc, 0x3200, 0x3200, 0x3200, 0x32000), 21);
		break;
	case 21: // moving down
		CrusherPush(npc, HIT_FLOOR, HIT_FLOOR, &npc->vy, 0x20, 10, FACING_LEFT, 0, 0x2000);
		break;
	default:
		break;
	}

	NpcClampVy(npc, 0x200);
	npc->y += npc->vy;

	constexpr RECT picture = {16, 0, 48, 32};
	npc->rect = picture;
}

namespace
{

// The first heading of a homing shot by the direction it is spawned with
// (0 up-left, 1 up-right, 2 down-right, 3 down-left); another direction
// keeps heading 0.
int HomingStartHeading(int direction)
{
	static const int headings[] = {160, 224, 32, 96};
	return direction >= 0 && direction < 4 ? headings[direction] : 0;
}

// One step of a heading (0..255) toward the angle `toward`, the shorter way
// round; it steps even when already there.
int TurnHeadingToward(int heading, int toward)
{
	int step;
	if (toward < heading)
		step = heading - toward < 128 ? -1 : 1;
	else
		step = toward - heading < 128 ? 1 : -1;
	return (heading + step) & 0xFF;
}

} // namespace

// Type 158: a homing shot. It flies at 2 pixels a frame along its heading
// (counter1), which turns one step a frame toward the player, and leaves a
// trail of caret 7 every third frame; its picture shows the nearest of
// eight headings.
void ActNpc158(NPCHAR *npc)
{
	static const NPC_FRAME_ROW frames = {0, 224, 16, 16, 8};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = HomingStartHeading(npc->direction);
		// fall through
	case 1:
	{
		const unsigned char heading = static_cast<unsigned char>(npc->counter1);
		npc->vx = GetCos(heading) * 2;
		npc->x += npc->vx;
		npc->vy = GetSin(heading) * 2;
		npc->y += npc->vy;
		const int toward = GetArktan(npc->x - gMC.x, npc->y - gMC.y);
		npc->counter1 = TurnHeadingToward(npc->counter1, toward);
		break;
	}
	}

	if (++npc->anim_wait > 2)
	{
		npc->anim_wait = 0;
		SetCaret(npc->x, npc->y, 7, 4);
	}

	npc->anim_frame = ((npc->counter1 + 16) / 32) % 8;
	npc->rect = NpcRowFrame(frames, npc->anim_frame);
}

namespace
{

// One puff of the falling wreck: up to 16 pixels each way around it, at up
// to 341 units a frame each way.
void WreckPuff(const NPCHAR *npc)
{
	NpcSmokePuff(npc->x, npc->y, 16, -341, 341, -341, 341);
}

} // namespace

// Type 159: the wreck a beaten machine leaves. It smokes, shakes for 50
// frames, then drifts left and falls faster and faster until it is far below
// (y past 0x50000), where it is removed; a puff every eighth frame.
void ActNpc159(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		for (int i = 0; i < 8; ++i)
			WreckPuff(npc);
		// fall through
	case 1:
		if (++npc->action_wait > 50)
		{
			npc->action_no = 2;
			npc->vx = -0x100;
		}
		npc->x += (npc->action_wait / 2) % 2 != 0 ? 0x200 : -0x200;
		break;

	case 2:
		++npc->action_wait;
		npc->vy += 0x40;
		if (npc->y > 0x50000)
			NpcRemove(npc);
		break;
	}

	NpcMove(npc);
	if (npc->action_wait % 8 == 1)
		WreckPuff(npc);
	npc->rect = RECT{144, 128, 192, 200};
}
