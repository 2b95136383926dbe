// NPC behaviours 160 to 179: a huge creature that drops from the sky,
// crushes, sheds swarming fragments and leaps away again, its fragments and
// its defeat; blinking and resting characters; a scripted character that
// falls or flickers away; a boulder; a grappler that seizes and throws the
// player and fires missiles, and its missiles; three shooters that report
// their shots to the ally, and their shots; a pod, a pod launcher and the
// creature it launches; and two plain projectiles.
#include "NpcAct.h"

namespace
{

// The type of the huge creature's fragments.
constexpr int FRAGMENT_TYPE = 161;
// The height the fragments fly off to while the creature is defeated.
constexpr int FRAGMENTS_GONE_Y = -0x7D000;
// The height the creature's target point rests at while it is away.
constexpr int CREATURE_AWAY_Y = 0x320000;
// The hopping gunner's type after its defeat.
constexpr int GUNNER_DEFEATED_TYPE = 154;

// One fragment of the huge creature at a random offset of up to 12 pixels
// each way. With `speed`, it flies off at up to 0x600 each way (the vertical
// speed drawn first, then the horizontal one, the y offset and the x
// offset); without, it starts still (the y offset drawn first).
void ShedFragment(const NPCHAR *npc, bool speed)
{
	int vx = 0, vy = 0;
	if (speed)
	{
		vy = Random(-0x600, 0x600);
		vx = Random(-0x600, 0x600);
	}
	const int dy = Random(-12, 12) * 0x200;
	const int dx = Random(-12, 12) * 0x200;
	NpcSpawn(npc, FRAGMENT_TYPE, dx, dy, vx, vy);
}

// The break of a pod or a launcher in states 0 to 2 once its life is below
// `threshold`: its death (the record stays only with damage numbers), no
// longer shootable, harmless, state 10 with its broken frame. False when the
// record is gone.
bool BreakBelow(NPCHAR *npc, int threshold, int broken_frame)
{
	if (npc->action_no < 0 || npc->action_no > 2 || npc->life >= threshold)
		return true;
	LoseNpChar(npc, false);
	if (!(npc->state & STATE_ALIVE))
		return false;
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	npc->action_no = 10;
	npc->anim_frame = broken_frame;
	npc->contact_damage = 0;
	return true;
}

// The end of the two plain projectiles by age: vanishing, then caret 2 where
// it is. True when it ended. One already removed this frame by a wall is not
// brought back as a placeholder.
bool ProjectileVanishesWithAge(NPCHAR *npc, int age)
{
	if (!(npc->state & STATE_ALIVE) || ++npc->counter1 <= age)
		return false;
	VanishNpChar(npc);
	NpcCaret(npc, CARET_PROJECTILE_END);
	return true;
}

} // namespace

// Type 160: a huge creature that drops in above the player, crushes a player
// standing below as it lands, sheds fragments while it is shot, leaps off
// and drops again. It never moves sideways.
void ActNpc160(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~NPC_ATTR_PUSH_SOFT;
		npc->action_no = 1;
		// fall through
	case 1: // falling in from above
		npc->vy = 0xA00;
		NpcFacePlayerTiesLeft(npc);
		if (npc->y > 0xFFFF)
		{
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
			npc->action_no = 2;
		}
		break;

	case 2:
		npc->vy = 0xA00;
		if (NpcOnFloor(npc))
		{
			DeleteNpCharCode(FRAGMENT_TYPE, true);
			NpcSmokeBurst(npc, 4);
			NpcToState(npc, 3);
			SetQuake(30);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			PlaySoundObject(72, SOUND_PLAY_ONCE);
		}
		npc->contact_damage = npc->y < gMC.y && (gMC.hit_flags & HIT_FLOOR) ? 20 : 0;
		break;

	case 3:
		npc->contact_damage = 0;
		if (++npc->action_wait > 24)
		{
			npc->counter1 = 0;
			npc->counter2 = 0;
			npc->action_no = 4;
		}
		break;

	case 4: // on the ground: the fragments home on it
		gSuperXpos = npc->x;
		gSuperYpos = npc->y;
		if (npc->hurt_timer % 2 == 1)
		{
			ShedFragment(npc, true);
			if (++npc->counter1 > 30)
			{
				npc->attr_bits |= NPC_ATTR_NO_MAP;
				npc->vy = -0xC00;
				npc->counter1 = 0;
				npc->action_no = 5;
			}
		}
		break;

	case 5: // leaping off
		gSuperXpos = npc->x;
		gSuperYpos = npc->y;
		if (++npc->counter1 > 60)
		{
			npc->counter1 = 0;
			npc->action_no = 6;
		}
		break;

	case 6: // away: it drops again above the player
		gSuperXpos = gMC.x;
		gSuperYpos = CREATURE_AWAY_Y;
		if (++npc->counter1 > 110)
		{
			npc->counter1 = 10;
			npc->x = gMC.x;
			npc->y = 0;
			npc->vy = 0x5FF;
			npc->action_no = 1;
		}
		break;

	default:
		break;
	}

	npc->y += npc->vy;

	switch (npc->action_no)
	{
	case 0:
	case 1:
	case 2:
	case 5:
	case 6:
		npc->anim_frame = 3;
		break;
	case 3:
		npc->anim_frame = 2;
		break;
	case 4:
		npc->anim_frame = 0;
		break;
	default:
		break;
	}

	constexpr NPC_FRAME_ROW row = {0, 0, 40, 24, 4};
	NpcSetRectRows(npc, row, 0, 24);
}

// Type 161: a fragment of the huge creature. It swarms about the shared
// target point and flickers; worn down below 100 life it keeps swarming but
// can neither be shot nor hurt the player. It gives no experience.
void ActNpc161(NPCHAR *npc)
{
	npc->exp = 0;
	npc->vx += NpcStepToward(npc->x, gSuperXpos, 0x40);
	npc->vy += NpcStepToward(npc->y, gSuperYpos, 0x40);
	NpcClampVx(npc, 0x11FD);
	NpcClampVy(npc, 0x11FD);

	if (npc->life < 100)
	{
		npc->attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS);
		npc->contact_damage = 0;
		npc->anim_frame = 2;
	}

	NpcMove(npc);

	if (npc->anim_frame == 0 || npc->anim_frame == 1)
		npc->anim_frame = Random(0, 10) == 2 ? 0 : 1;

	constexpr NPC_FRAME_ROW row = {0, 48, 16, 16, 3};
	npc->rect = NpcRowFrame(row, npc->anim_frame);
}

// Type 162: the defeat of the huge creature. It bursts into smoke, sheds
// still fragments, then sinks into the ground line by line with the ground
// quaking, throwing fragments up, and is gone; every fragment flies off
// upward meanwhile.
void ActNpc162(NPCHAR *npc)
{
	static const RECT rc_left = {40, 0, 80, 24};
	static const RECT rc_right = {40, 24, 80, 48};
	const auto facing_rect = [npc]() { return npc->direction == FACING_LEFT ? rc_left : rc_right; };

	switch (npc->action_no)
	{
	case 0:
		DeleteNpCharCode(FRAGMENT_TYPE, true);
		PlaySoundObject(72, SOUND_PLAY_ONCE);
		for (int i = 0; i < 10; ++i)
			NpcSmokePuff(npc->x, npc->y, 12, -0x600, 0x600, -0x600, 0x600);
		NpcFacePlayer(npc);
		npc->rect = facing_rect();
		npc->action_no = 1;
		npc->counter1 = 1;
		break;

	case 1:
		++npc->counter1;
		if (npc->counter1 % 4 == 0)
			ShedFragment(npc, false);
		if (npc->counter1 > 160)
		{
			npc->counter1 = 0;
			npc->action_no = 2;
			npc->target_y = npc->y;
		}
		break;

	case 2: // sinking
		SetQuake(2);
		if (++npc->counter1 > 240)
		{
			npc->counter1 = 0;
			npc->action_no = 3;
			npc->rect = NPC_RECT_NONE;
		}
		else
		{
			npc->rect = facing_rect();
			npc->y = npc->target_y + npc->counter1 / 8 * 0x200;
			npc->rect.left = 40 - npc->counter1 / 2 % 2;
			npc->rect.top = (npc->direction == FACING_LEFT ? 0 : 24) + npc->counter1 / 8;
			if (npc->counter1 % 3 == 2)
			{
				const int vx = Random(-0x200, 0x200);
				const int dx = Random(-12, 12) * 0x200;
				NpcSpawn(npc, FRAGMENT_TYPE, dx, -0x1800, vx, 0x100);
			}
			if (npc->counter1 % 4 == 2)
				PlaySoundObject(21, SOUND_PLAY_ONCE);
		}
		break;

	case 3:
		if (++npc->counter1 >= 60)
		{
			DeleteNpCharCode(FRAGMENT_TYPE, true);
			NpcRemove(npc);
		}
		break;

	default:
		break;
	}

	gSuperXpos = npc->x;
	gSuperYpos = FRAGMENTS_GONE_Y;
}

// Type 163: a blinking character.
void ActNpc163(NPCHAR *npc)
{
	NpcIdleAndBlink(npc, 120, 10, 8);

	static const RECT rc_left[2] = {{192, 0, 208, 16}, {208, 0, 224, 16}};
	static const RECT rc_right[2] = {{192, 16, 208, 32}, {208, 16, 224, 32}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 164: a blinking character.
void ActNpc164(NPCHAR *npc)
{
	NpcIdleAndBlink(npc, 120, 10, 8);

	static const RECT rc_left[2] = {{224, 0, 240, 16}, {240, 0, 256, 16}};
	static const RECT rc_right[2] = {{224, 16, 240, 32}, {240, 16, 256, 32}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 165: a resting character, set a little below its place. Facing right,
// it looks up at a player close by.
void ActNpc165(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x1400;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->anim_frame = npc->direction == FACING_RIGHT && NpcPlayerWithin(npc, 0x4000, 0x2000) ? 1 : 0;
		break;
	default:
		break;
	}

	static const RECT rc_left[2] = {{144, 96, 160, 112}, {144, 96, 160, 112}};
	static const RECT rc_right[2] = {{192, 96, 208, 112}, {208, 96, 224, 112}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 166: a large blinking character.
void ActNpc166(NPCHAR *npc)
{
	NpcIdleAndBlink(npc, 120, 10, 8);

	static const RECT rc[2] = {{144, 104, 184, 128}, {184, 104, 224, 128}};
	NpcSetRect(npc, rc);
}

// Type 167: a scripted character. The script lets it fall (state 10) or
// makes it flicker for 100 frames and vanish in smoke (state 20).
void ActNpc167(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = 1;
		break;

	case 10: // falling
		npc->anim_frame = 0;
		NpcFall(npc, 0x40, 0x5FF);
		npc->y += npc->vy;
		break;

	case 20: // flickering away
		NpcToState(npc, 21);
		npc->anim_frame = 0;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 21:
		if (++npc->anim_frame > 2)
			npc->anim_frame = 1;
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

	static const RECT rc[3] = {{304, 0, 320, 16}, {304, 16, 320, 32}, {0, 0, 0, 0}};
	NpcSetRect(npc, rc);
}

// Type 168: a boulder. The script makes it shake in place (state 10) or roll
// off in a hop that crashes down on the floor (state 20).
void ActNpc168(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		break;

	case 10: // shaking
		npc->target_x = npc->x;
		NpcToState(npc, 11);
		// fall through
	case 11:
		++npc->action_wait;
		npc->x = npc->action_wait / 3 % 2 == 1 ? npc->target_x + 0x200 : npc->target_x;
		break;

	case 20: // rolling off
		NpcToState(npc, 21);
		npc->vx = 0x100;
		npc->vy = -0x400;
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		// fall through
	case 21:
		npc->x += npc->vx;
		npc->vy += 0x10;
		npc->y += npc->vy;
		if (npc->action_wait == 0)
		{
			npc->action_wait = 1;
		}
		else if (NpcOnFloor(npc))
		{
			PlaySoundObject(35, SOUND_PLAY_ONCE);
			SetQuake(40);
			npc->action_no = 0;
		}
		break;

	default:
		break;
	}

	npc->rect = RECT{264, 56, 320, 96};
}

// Type 169: a grappler. It waits, charges the player, now and then jumps
// firing missiles, takes hold of a player it meets, holds him for a while
// and throws him out behind it.
void ActNpc169(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		NpcFacePlayer(npc);
		npc->action_no = 1;
		npc->action_wait = 30;
		// fall through
	case 1: // waiting
		if (--npc->action_wait == 0)
		{
			++npc->counter1;
			npc->action_no = 2;
		}
		break;

	case 2:
		NpcToState(npc, 3);
		NpcSetFrame(npc, 1);
		// fall through
	case 3: // charging
		if (++npc->anim_wait > 3)
		{
			npc->anim_wait = 0;
			if (npc->anim_frame == 1 || npc->anim_frame == 3)
				PlaySoundObject(23, SOUND_PLAY_ONCE);
			++npc->anim_frame;
		}
		if (npc->anim_frame > 4)
			npc->anim_frame = 1;
		NpcAccelerateTowardFacing(npc, 0x20);

		if (npc->action_wait >= 8 && NpcPlayerInGrabReach(npc))
		{
			NpcGrabPlayer(npc, 5);
		}
		else if (++npc->action_wait > 75)
		{
			npc->anim_frame = 0;
			npc->action_no = 9;
		}
		else
		{
			bool jump = false;
			if (NpcTouchingWall(npc))
			{
				if (npc->counter2 > 4)
					jump = true;
				else
					++npc->counter2;
			}
			else
			{
				npc->counter2 = 0;
			}
			if (jump || (npc->counter1 % 2 == 0 && npc->action_wait > 25))
			{
				NpcToState(npc, 4);
				npc->anim_frame = 7;
				npc->vy = -0x5FF;
			}
		}
		break;

	case 4: // jumping, firing missiles
		NpcFacePlayer(npc);
		++npc->action_wait;
		if (npc->action_wait <= 29 && npc->action_wait % 6 == 1)
		{
			PlaySoundObject(39, SOUND_PLAY_ONCE);
			NpcSpawn(npc, 170, 0, 0, 0, 0, npc->direction);
		}
		if (NpcOnFloor(npc))
		{
			npc->action_no = 9;
			npc->anim_frame = 8;
			SetQuake(30);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait >= 8 && NpcPlayerInGrabReach(npc))
			NpcGrabPlayer(npc, 10);
		break;

	case 9:  // skidding
	case 10: // holding
	case 11:
	case 20: // throwing
	case 21:
		NpcHoldAndThrowPlayer(npc);
		break;

	default:
		break;
	}

	npc->vy += 0x20;
	NpcClampVx(npc, 0x300);
	NpcCapFall(npc, 0x5FF);
	npc->y += npc->vy;
	npc->x += npc->vx;

	static const RECT rc_left[9] = {{0, 0, 40, 24}, {0, 48, 40, 72}, {0, 0, 40, 24}, {40, 48, 80, 72},
		{0, 0, 40, 24}, {80, 48, 120, 72}, {120, 48, 160, 72}, {120, 0, 160, 24}, {80, 0, 120, 24}};
	NpcSetRectShifted(npc, rc_left, 0, 24);
}

// Type 170: the grappler's missile. It starts backwards, homes on the
// player's height for 50 frames leaving a trail, shoots off at full speed
// once it passes 0x400 and bursts at a wall ahead of it.
void ActNpc170(NPCHAR *npc)
{
	if ((npc->direction == FACING_LEFT && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->direction == FACING_RIGHT && (npc->hit_flags & HIT_WALL_RIGHT)))
	{
		PlaySoundObject(44, SOUND_PLAY_ONCE);
		SetDestroyNpChar(npc->x, npc->y, 0, 3);
		VanishNpChar(npc);
		return;
	}

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->vx = (npc->direction == FACING_LEFT ? Random(1, 2) : Random(-2, -1)) * 0x200;
		npc->vy = Random(-2, 0) * 0x200;
		// fall through
	case 1:
		++npc->counter1;
		if (npc->direction == FACING_LEFT)
		{
			npc->vx -= 0x20;
			if (npc->counter1 % 3 == 1)
				SetCaret(npc->x + 0x1000, npc->y, 7, FACING_RIGHT);
		}
		else
		{
			npc->vx += 0x20;
			if (npc->counter1 % 3 == 1)
				SetCaret(npc->x - 0x1000, npc->y, 7, FACING_LEFT);
		}
		if (npc->counter1 <= 49)
		{
			npc->vy += NpcStepToward(npc->y, gMC.y, 0x20);
			npc->y += npc->vy;
		}
		else
		{
			npc->vy = 0;
		}
		NpcAnimate(npc, 0, 0, 1);
		break;

	default:
		break;
	}

	if (npc->vx < -0x400)
		npc->vx = -0x600;
	if (npc->vx > 0x400)
		npc->vx = 0x600;
	npc->x += npc->vx;

	static const RECT rc_left[2] = {{112, 96, 128, 104}, {128, 96, 144, 104}};
	static const RECT rc_right[2] = {{112, 104, 128, 112}, {128, 104, 144, 112}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 171: a fire-spitter hovering about its height. It always faces the
// player and spits a flame at him once he has been in its line of fire for
// 21 frames, then every 121.
void ActNpc171(NPCHAR *npc)
{
	NpcFacePlayer(npc);

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(0, 50);
		npc->target_y = npc->y;
		// fall through
	case 1:
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
		}
		else
		{
			npc->vy = 0x200;
			npc->action_no = 10;
		}
		// fall through
	case 10:
	{
		NpcAnimate(npc, 0, 0, 1);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x10);
		NpcClampVy(npc, 0x200);
		npc->y += npc->vy;

		const bool right = npc->direction == FACING_RIGHT;
		if (NpcPlayerWithin(npc, right ? 0 : 0x14000, right ? 0x14000 : 0, 0xA000, 0xA000))
			++npc->counter1;
		if (npc->counter1 > 20)
		{
			NpcSpawn(npc, 172, 0, 0, 0, 0, npc->direction);
			npc->counter1 = -100;
			NpcReportShot(npc);
		}
		break;
	}

	default:
		break;
	}

	static const RECT rc_left[2] = {{120, 48, 152, 80}, {152, 48, 184, 80}};
	static const RECT rc_right[2] = {{184, 48, 216, 80}, {216, 48, 248, 80}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 172: the fire-spitter's flame. It rolls along its facing and goes out
// at a wall.
void ActNpc172(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		NpcAnimate(npc, 1, 0, 2);
		npc->x += NpcTowardFacing(npc, 0x200);
		if (NpcTouchingWall(npc))
		{
			NpcCaret(npc, CARET_PROJECTILE_END);
			VanishNpChar(npc);
			return;
		}
		break;

	default:
		break;
	}

	constexpr NPC_FRAME_ROW row = {248, 48, 16, 32, 3};
	npc->rect = NpcRowFrame(row, npc->anim_frame);
}

// Type 173: a hopping gunner. Roused by a player close by, it makes two
// small hops toward its home and a high jump firing two bouncing shots at
// him, and starts again. Worn down it turns into its defeated form. Far from
// the player it does nothing at all.
void ActNpc173(NPCHAR *npc)
{
	if (!NpcPlayerWithinInclusive(npc, 0x28000, 0x1E000))
		return;

	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->anim_frame = 0;
		npc->vx = 0;
		if (npc->action_wait < 5)
			++npc->action_wait;
		else if (NpcPlayerWithin(npc, 0x18000, 0x14000))
		{
			NpcToState(npc, 10);
			npc->anim_frame = 1;
		}
		break;

	case 10:
		if (++npc->action_wait > 3)
		{
			++npc->counter1;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			npc->anim_frame = 2;
			if (npc->counter1 == 3)
			{
				npc->counter1 = 0;
				NpcToState(npc, 25);
				npc->vy = -0x600;
				npc->vx = NpcStepToward(npc->x, npc->target_x, 0x80);
			}
			else
			{
				npc->action_no = 20;
				npc->vy = -0x200;
				npc->vx = NpcStepToward(npc->x, npc->target_x, 0x200);
			}
		}
		break;

	case 20: // a small hop
		++npc->action_wait;
		if (NpcOnFloor(npc))
		{
			PlaySoundObject(23, SOUND_PLAY_ONCE);
			npc->anim_frame = 1;
			NpcToState(npc, 30);
		}
		break;

	case 25: // the high jump
		++npc->action_wait;
		if (npc->action_wait == 30 || npc->action_wait == 40)
		{
			int vx = 0, vy = 0;
			NpcAimAtPlayer(npc, 0, 0, 6, 3, &vx, &vy);
			NpcSpawn(npc, 174, 0, 0, vx, vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
			npc->anim_frame = 3;
			NpcReportShot(npc);
		}
		if (npc->action_wait == 35 || npc->action_wait == 45)
			npc->anim_frame = 2;
		if (NpcOnFloor(npc))
		{
			PlaySoundObject(23, SOUND_PLAY_ONCE);
			npc->anim_frame = 1;
			NpcToState(npc, 30);
		}
		break;

	case 30: // landing
		npc->vx = npc->vx * 7 / 8;
		if (++npc->action_wait > 3)
		{
			NpcToState(npc, 1);
			npc->anim_frame = 0;
		}
		break;

	default:
		break;
	}

	npc->vy += 0x33;
	NpcFacePlayer(npc);
	NpcClampVy(npc, 0x5FF);
	NpcMove(npc);

	constexpr NPC_FRAME_ROW row = {0, 128, 24, 24, 4};
	NpcSetRectRows(npc, row, 0, 24);

	if (npc->life <= 985)
	{
		SetDestroyNpChar(npc->x, npc->y, 0, 2);
		npc->npc_code = GUNNER_DEFEATED_TYPE;
		npc->action_no = 0;
	}
}

// Type 174: the gunner's bouncing shot. Its first contact with a wall, the
// ceiling or the floor bounces it off and lets it fall; it ends on the floor.
void ActNpc174(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (npc->direction == FACING_RIGHT)
			npc->action_no = 2;
		// fall through
	case 1:
	{ // flying
		NpcMove(npc);
		bool bounced = false;
		if (npc->hit_flags & HIT_WALL_LEFT)
		{
			bounced = true;
			npc->vx = 0x200;
		}
		if (npc->hit_flags & HIT_WALL_RIGHT)
		{
			bounced = true;
			npc->vx = -0x200;
		}
		if (npc->hit_flags & HIT_CEILING)
		{
			bounced = true;
			npc->vy = 0x200;
		}
		if (npc->hit_flags & HIT_FLOOR)
		{
			bounced = true;
			npc->vy = -0x200;
		}
		if (bounced)
		{
			++npc->counter1;
			npc->action_no = 2;
			PlaySoundObject(31, SOUND_PLAY_ONCE);
		}
		break;
	}

	case 2: // falling
		if (NpcBouncedShotFalls(npc))
			return;
		break;

	default:
		break;
	}

	NpcClampVy(npc, 0x5FF);

	NpcAnimate(npc, 0, 0, 2);
	constexpr NPC_FRAME_ROW row = {120, 80, 16, 16, 3};
	npc->rect = NpcRowFrame(row, npc->anim_frame);
}

// Type 175: a pod that drifts down (facing left) or up. Shot below 90 life
// it breaks.
void ActNpc175(NPCHAR *npc)
{
	if (!BreakBelow(npc, 90, 1))
		return;
	if (npc->action_no == 0)
	{
		npc->anim_frame = 0;
		npc->action_no = 1;
	}

	npc->vy += NpcTowardFacing(npc, -0x20);
	NpcClampVy(npc, 0x5FF);
	npc->y += npc->vy;

	static const RECT rc_left[2] = {{168, 80, 192, 104}, {192, 80, 216, 104}};
	static const RECT rc_right[2] = {{216, 80, 240, 104}, {240, 80, 264, 104}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 176: a pod launcher, on the floor (direction 0, firing upward) or on
// the ceiling (firing downward). A player on its open side for 11 frames
// opens it; 11 frames later it launches a creature, and after every third a
// longer pause follows. Shot below 940 life it breaks.
void ActNpc176(NPCHAR *npc)
{
	if (!BreakBelow(npc, 940, 2))
		return;

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		NpcSetFrame(npc, 0);
		// fall through
	case 1:
	{
		const bool up = npc->direction == FACING_LEFT;
		if (NpcPlayerWithin(npc, 0x14000, 0x14000, up ? 0x14000 : 0x2000, up ? 0x2000 : 0x14000))
			++npc->counter1;
		if (npc->counter1 > 10)
			NpcToState(npc, 2);
		break;
	}

	case 2: // open
		NpcAnimate(npc, 3, 0, 1);
		if (++npc->action_wait > 10)
		{
			if (++npc->counter2 > 2)
			{
				npc->counter2 = 0;
				npc->counter1 = -90;
			}
			else
			{
				npc->counter1 = -10;
			}
			if (npc->direction == FACING_LEFT)
				NpcSpawn(npc, 177, 0, -0x1000, 0, 0, FACING_LEFT);
			else
				NpcSpawn(npc, 177, 0, 0x1000, 0, 0, FACING_RIGHT);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
			npc->action_no = 0;
			npc->anim_frame = 0;
			NpcReportShot(npc);
		}
		break;

	default:
		break;
	}

	static const RECT rc_left[3] = {{96, 128, 128, 144}, {128, 128, 160, 144}, {160, 128, 192, 144}};
	static const RECT rc_right[3] = {{96, 144, 128, 160}, {128, 144, 160, 160}, {160, 144, 192, 160}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 177: the creature a launcher fires. It flies straight up (direction
// 0) or down until it is level with the player, then swarms about a centre
// that drifts along its facing; it bursts on anything solid or after 300
// frames.
void ActNpc177(NPCHAR *npc)
{
	if (npc->hit_flags & HIT_ANY_SOLID)
	{
		NpcCaret(npc, 3);
		NpcRemove(npc);
		return;
	}

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->vy = npc->direction == FACING_LEFT ? -0x600 : 0x600;
		// fall through
	case 1:
		if (npc->y - 0x2000 < gMC.y && gMC.y < npc->y + 0x2000)
		{
			npc->target_x = npc->x;
			npc->target_y = npc->y;
			npc->action_no = 10;
			NpcFacePlayer(npc);
			npc->vx = Random(0, 1) * 0x400 - 0x200;
			npc->vy = Random(0, 1) * 0x400 - 0x200;
		}
		break;

	case 10: // swarming
		npc->vx += NpcStepToward(npc->x, npc->target_x, 0x20);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x20);
		if (++npc->action_wait > 300)
		{
			NpcCaret(npc, 3);
			NpcRemove(npc);
			return;
		}
		npc->target_x += NpcTowardFacing(npc, 0x200);
		break;

	default:
		break;
	}

	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x400);
	NpcMove(npc);
	NpcAnimate(npc, 6, 0, 1);

	static const RECT rc[2] = {{192, 128, 208, 144}, {208, 128, 224, 144}};
	NpcSetRect(npc, rc);
}

// Type 178: a projectile that ends on anything solid or after 150 frames,
// at half speed in water.
void ActNpc178(NPCHAR *npc)
{
	NpcProjectileHit(npc);

	const int divisor = (npc->hit_flags & HIT_WATER) ? 2 : 1;
	npc->x += npc->vx / divisor;
	npc->y += npc->vy / divisor;

	NpcAnimate(npc, 1, 0, 2);
	if (ProjectileVanishesWithAge(npc, 150))
		return;

	constexpr NPC_FRAME_ROW row = {0, 224, 16, 16, 3};
	npc->rect = NpcRowFrame(row, npc->anim_frame);
}

// Type 179: a projectile that flies level, gathering speed to the left up to
// 0x400; it ends on anything solid or after 300 frames.
void ActNpc179(NPCHAR *npc)
{
	NpcProjectileHit(npc);

	npc->vy = 0;
	npc->vx -= 0x20;
	if (npc->vx < -0x400)
		npc->vx = -0x400;
	npc->x += npc->vx;

	NpcAnimate(npc, 1, 0, 2);
	if (ProjectileVanishesWithAge(npc, 300))
		return;

	constexpr NPC_FRAME_ROW row = {48, 224, 24, 16, 3};
	npc->rect = NpcRowFrame(row, npc->anim_frame);
}
