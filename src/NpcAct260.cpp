// NPC behaviours 260 to 279: three standing characters; the shrinking
// sprite boss in its two forms (263, then 267 in the same slot) with its
// wave shots and their sparks, its bouncing balls, its bouncing flyers and
// its debris particles; a leaping walker and a jumping shooter; a hopping
// shooter and the shots of both shooters; the drifting blocks and their
// source; small characters; and a falling block.
#include "NpcAct.h"

namespace
{

// The shared set-up and blink of the standing characters 260 to 262: state 0
// nudges it by (dx, -0x400) and falls into the idle state, whose blink is
// Random(0, 160) == 1, held 12 frames (blink state 2).
void StandAndBlink(NPCHAR *npc, int dx)
{
	if (npc->action_no == 0)
	{
		npc->x += dx;
		npc->y -= 0x400;
	}
	NpcIdleAndBlink(npc, 160, 1, 12);
}

// The boss's flicker while it appears: frame `off` while (action_wait / 2)
// is even, frame `on` otherwise.
void FlickerInPairs(NPCHAR *npc, int off, int on)
{
	npc->anim_frame = (npc->action_wait / 2) % 2 == 0 ? off : on;
}

// The boss's tremble: x = target_x + 0x200 while (action_wait / 2) is even,
// else target_x.
void Tremble(NPCHAR *npc)
{
	npc->x = (npc->action_wait / 2) % 2 == 0 ? npc->target_x + 0x200 : npc->target_x;
}

// A picture cut toward its middle line by action_wait from the top and the
// bottom, its view box's top following: (half - action_wait) pixels.
void CutToMiddle(NPCHAR *npc, int half)
{
	npc->rect.top += npc->action_wait;
	npc->rect.bottom -= npc->action_wait;
	npc->view_box.top = (half - npc->action_wait) * 0x200;
}

// Where the boss is, for the other form and its helpers: its position, or
// during its teleport the place it is coming to.
void ReportBossPosition(const NPCHAR *npc)
{
	if (npc->action_no == 102)
	{
		gSuperXpos = npc->target_x;
		gSuperYpos = npc->target_y;
	}
	else
	{
		gSuperXpos = npc->x;
		gSuperYpos = npc->y;
	}
}

// The boss unseen (state 102): after 40 frames it is at its target, and
// grows back in state 103 from a cut of `cut` lines with frame `frame`, at
// rest, facing the player from there.
void ReappearAtTarget(NPCHAR *npc, int cut, int frame)
{
	if (++npc->action_wait > 40)
	{
		npc->x = npc->target_x;
		npc->y = npc->target_y;
		npc->action_no = 103;
		npc->action_wait = cut;
		npc->anim_frame = frame;
		npc->vy = 0;
		NpcFacePlayer(npc);
	}
}

// One particle of type 270 falling from (x + dx, y + dy) at (vx, vy),
// from slot `start`.
void Particle(const NPCHAR *npc, int dx, int dy, int vx, int vy, int start)
{
	NpcSpawn(npc, 270, dx, dy, vx, vy, 3, nullptr, start);
}

// The stomp's dust: 100 particles around the boss from slot 170; each
// draws its vertical speed, its horizontal speed, its y and its x offset.
void StompDust(const NPCHAR *npc)
{
	for (int i = 0; i < 100; ++i)
	{
		const int vy = Random(-0x200, 0x200) * 3;
		const int vx = Random(-0x200, 0x200) * 3;
		const int dy = Random(-16, 16) * 0x200;
		const int dx = Random(-16, 16) * 0x200;
		Particle(npc, dx, dy, vx, vy, 170);
	}
}

// The second form's stomp: it hurts the player by 5 and throws him back
// and up, with a quake and 100 particles of dust.
void Stomp(NPCHAR *npc)
{
	npc->anim_frame = 6;
	DamageMyChar(5);
	SetQuake(10);
	PlaySoundObject(26, SOUND_PLAY_ONCE);
	gMC.vy = -0x400;
	gMC.vx = gMC.x < npc->x ? -0x5FF : 0x5FF;
	StompDust(npc);
}

// The second form's choice of its next attack, by the attack counter.
void NextAttack(NPCHAR *npc)
{
	switch (++npc->counter1)
	{
	case 1:
	case 9:
		npc->action_no = 40; // high leap
		break;
	case 2:
	case 7:
		npc->action_no = 100; // teleport
		break;
	case 3:
	case 6:
		npc->action_no = 30; // dash
		break;
	case 8:
		npc->action_no = 20; // volley
		break;
	case 4:
	case 5:
	case 10:
		NpcToState(npc, 15); // hop
		break;
	default:
		npc->counter1 = 0;
		NpcToState(npc, 15);
		break;
	}
}

// The end of the second form's dash: to `state`, harmful by 5, shootable
// again, no longer pushing or hurting as it moves.
void EndDash(NPCHAR *npc, int state)
{
	NpcToState(npc, state);
	npc->contact_damage = 5;
	npc->attr_bits &= ~(NPC_ATTR_HURT_MOVING | NPC_ATTR_PUSH_SOFT);
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
}

// The second form's debris after its move.
void SecondFormDebris(const NPCHAR *npc)
{
	if (npc->action_no < 510)
	{
		if (npc->action_no != 102 && npc->action_no != 103 && Random(0, 3) == 2)
		{
			const int dy = Random(-8, 4) * 0x200;
			const int dx = Random(-16, 16) * 0x200;
			Particle(npc, dx, dy, npc->vx, 0, NPC_DEBRIS_FIRST_SLOT);
		}
	}
	else if (npc->action_no == 510 || npc->action_no == 511)
	{
		// At its sinking top edge: two with a sideways speed, two without.
		const int dy = -((336 - npc->action_wait) / 8) * 0x200;
		for (int i = 0; i < 4; ++i)
		{
			const int vy = Random(-0x200, 0) * 2;
			const int vx = i < 2 ? Random(-0x200, 0x200) : 0;
			const int dx = Random(-16, 16) * 0x200;
			Particle(npc, dx, dy, vx, vy, 170);
		}
	}
}

// Types 273 and 277: a shot that flies straight, hissing every 5 frames,
// and ends in three puffs of smoke where it meets a wall.
void FlyingShot(NPCHAR *npc, const RECT (&frames)[3])
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		NpcMove(npc);
		if (npc->hit_flags & HIT_ANY_SOLID)
		{
			for (int i = 0; i < 3; ++i)
				NpcSpawn(npc, NPC_TYPE_SMOKE);
			VanishNpChar(npc);
			return;
		}
		if (++npc->action_wait % 5 == 0)
			PlaySoundObject(110, SOUND_PLAY_ONCE);
		NpcNextFrame(npc, 0, 2);
		break;
	default:
		break;
	}
	NpcSetRect(npc, frames);
}

// The shooters' idle until hit, states 0 to 2 (after state 0's own set-up):
// states 0 and 1 stand still on frame 0 and go on into state 2, which faces
// the player, steps its two idle frames every wait + 1 frames and wakes
// (state 10) once it is hit.
void IdleUntilHit(NPCHAR *npc, int wait)
{
	if (npc->action_no < 2)
	{
		npc->vx = 0;
		npc->action_no = 2;
		npc->anim_frame = 0;
	}
	NpcFacePlayer(npc);
	NpcAnimate(npc, wait, 0, 1);
	if (npc->hurt_timer != 0)
		npc->action_no = 10;
}

// The second form's crouch before a leap, a frame of it: frame 3, facing the
// player; once action_wait, counted on, passes 20, it leaps toward its
// facing at 0x400 and `vy` with frame 4, animation reset, in `air_state`
// (its wait kept).
void CrouchToLeap(NPCHAR *npc, int vy, int air_state)
{
	npc->anim_frame = 3;
	++npc->action_wait;
	NpcFacePlayer(npc);
	if (npc->action_wait > 20)
	{
		NpcSetFrame(npc, 4);
		npc->vx = NpcTowardFacing(npc, 0x400);
		npc->vy = vy;
		npc->action_no = air_state;
	}
}

// The defeated boss on reaching a floor (either form): its rest x kept in
// target_x for the tremble, to state 501, facing the player.
void SettleDefeated(NPCHAR *npc)
{
	if (NpcOnFloor(npc))
	{
		npc->target_x = npc->x;
		NpcToState(npc, 501);
		NpcFacePlayer(npc);
	}
}

// A shot of `type` from (x, y + oy), aimed at the player from there at 4
// pixels a frame, with its sound.
void AimedShot(const NPCHAR *npc, int type, int oy)
{
	int vx = 0, vy = 0;
	NpcAimAtPlayer(npc, 0, oy, 0, 4, &vx, &vy);
	NpcSpawn(npc, type, 0, oy, vx, vy);
	PlaySoundObject(39, SOUND_PLAY_ONCE);
}

} // namespace

// Type 260: a standing character that blinks and turns to the player; the
// script has it hand out a heart (a life pickup) above itself.
void ActNpc260(NPCHAR *npc)
{
	if (npc->action_no == 10)
	{
		npc->anim_frame = 2;
		npc->action_no = 11;
		NpcSpawn(npc, NPC_TYPE_LIFE, 0, -0x2000);
	}
	else
	{
		StandAndBlink(npc, 0x200);
	}
	NpcFacePlayer(npc);

	static const RECT rc_left[3] = {{128, 64, 144, 80}, {144, 64, 160, 80}, {224, 64, 240, 80}};
	static const RECT rc_right[3] = {{128, 80, 144, 96}, {144, 80, 160, 96}, {224, 80, 240, 96}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 261: a standing character that blinks and turns to the player.
void ActNpc261(NPCHAR *npc)
{
	StandAndBlink(npc, -0x200);
	NpcFacePlayer(npc);

	static const RECT rc_left[2] = {{112, 32, 128, 48}, {128, 32, 144, 48}};
	static const RECT rc_right[2] = {{112, 48, 128, 64}, {128, 48, 144, 64}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 262: a standing character that blinks and turns to the player.
void ActNpc262(NPCHAR *npc)
{
	StandAndBlink(npc, -0x200);
	NpcFacePlayer(npc);

	static const RECT rc_left[2] = {{128, 0, 144, 16}, {144, 0, 160, 16}};
	static const RECT rc_right[2] = {{128, 16, 144, 32}, {144, 16, 160, 32}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 263: the small first form of the shrinking boss. It flickers into
// view when the script says, drops, stands and fires a pair of wave shots,
// then shrinks away and grows back at a random place; after every fourth
// return it trembles and lets go a ring of sixteen bouncing balls. Shot
// hard while standing it leaves early. Defeated, it falls and trembles
// until the script turns it into its second form.
void ActNpc263(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x1000;
		npc->anim_frame = 3;
		npc->action_no = 1;
		break;

	case 2: // appear
		++npc->action_wait;
		FlickerInPairs(npc, 3, 0);
		if (npc->action_wait > 50)
			npc->action_no = 10;
		break;

	case 10: // fall
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 3;
		npc->vy += 0x80;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 20);
			npc->anim_frame = 0;
			npc->counter2 = npc->life;
			NpcFacePlayer(npc);
		}
		break;

	case 20: // stand
		++npc->action_wait;
		if (npc->action_wait < 50 && npc->life < npc->counter2 - 20)
			npc->action_wait = 50;
		if (npc->action_wait == 50)
		{
			npc->anim_frame = 4;
			NpcFacePlayer(npc);
		}
		if (npc->action_wait == 80)
		{
			npc->anim_frame = 5;
			PlaySoundObject(25, SOUND_PLAY_ONCE);
			if (npc->direction == FACING_LEFT)
			{
				NpcSpawn(npc, 264, -0x2000, 0, 0, 0, 0);
				NpcSpawn(npc, 264, -0x2000, 0, 0, 0, 0x400);
			}
			else
			{
				NpcSpawn(npc, 264, 0x2000, 0, 0, 0, 2);
				NpcSpawn(npc, 264, 0x2000, 0, 0, 0, 0x402);
			}
		}
		if (npc->action_wait == 120)
			npc->anim_frame = 0;
		if (npc->action_wait > 130)
		{
			if (npc->life < npc->counter2 - 50)
				npc->action_wait = 161;
			if (npc->action_wait >= 161)
			{
				npc->anim_frame = 0;
				npc->action_no = 100;
			}
		}
		break;

	case 100: // shrink away
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 0;
		NpcToState(npc, 101);
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 101:
		npc->action_wait += 2;
		if (npc->action_wait > 16)
		{
			NpcToState(npc, 102);
			npc->anim_frame = 3;
			npc->target_x = Random(5, 35) * 0x2000;
			npc->target_y = Random(5, 7) * 0x2000;
		}
		break;

	case 102: // unseen
		ReappearAtTarget(npc, 16, 2);
		break;

	case 103: // grow back
		npc->action_wait -= 2;
		if (npc->action_wait <= 0)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->contact_damage = 3;
			if (npc->counter1 < 3)
			{
				++npc->counter1;
				npc->action_no = 10;
			}
			else
			{
				npc->counter1 = 0;
				npc->action_no = 30;
			}
		}
		break;

	case 30:
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->anim_frame = 6;
		npc->target_x = npc->x;
		NpcToState(npc, 31);
		// fall through
	case 31: // tremble, then the ring of balls
		++npc->action_wait;
		Tremble(npc);
		if (npc->action_wait > 50)
		{
			NpcToState(npc, 32);
			npc->anim_frame = 7;
			PlaySoundObject(101, SOUND_PLAY_ONCE);
			for (int angle = 8; angle < 0x100; angle += 16)
			{
				const unsigned char a = static_cast<unsigned char>(angle);
				NpcSpawn(npc, 266, 0, 0, GetCos(a) * 2, GetSin(a) * 2, 0);
			}
		}
		break;
	case 32:
		if (++npc->action_wait > 50)
			npc->action_no = 100;
		break;

	case 500: // defeated
		npc->anim_frame = 6;
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->vy += 0x10;
		SettleDefeated(npc);
		break;
	case 501:
		npc->anim_frame = 8;
		NpcFacePlayer(npc);
		++npc->action_wait;
		Tremble(npc);
		break;

	default:
		break;
	}

	if (npc->action_no >= 10)
		ReportBossPosition(npc);
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[9] = {{0, 0, 24, 32}, {24, 0, 48, 32}, {48, 0, 72, 32}, {0, 0, 0, 0}, {72, 0, 96, 32},
		{96, 0, 120, 32}, {120, 0, 144, 32}, {144, 0, 168, 32}, {264, 0, 288, 32}};
	static const RECT rc_right[9] = {{0, 32, 24, 64}, {24, 32, 48, 64}, {48, 32, 72, 64}, {0, 0, 0, 0},
		{72, 32, 96, 64}, {96, 32, 120, 64}, {120, 32, 144, 64}, {144, 32, 168, 64}, {264, 32, 288, 64}};
	NpcSetRect(npc, rc_left, rc_right);
	if (npc->action_no == 101 || npc->action_no == 103)
		CutToMiddle(npc, 16);
	else
		npc->view_box.top = 0x2000;
}

// Type 264: the first form's wave shot. It flies along a base line,
// speeding up, and swings around it on a widening wave, leaving a spark
// every frame; off the map's ends it vanishes. Its spawner packs a phase
// into its direction (facing + 8 x phase).
void ActNpc264(NPCHAR *npc)
{
	if (npc->x < 0 || npc->x > gMap.width * 0x2000)
	{
		VanishNpChar(npc);
		return;
	}

	int base_x = 0;
	int phase = 0;
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_y = npc->y;
		phase = npc->direction / 8;
		npc->direction %= 8;
		base_x = npc->x;
		break;
	case 1:
		base_x = npc->target_x;
		phase = npc->counter1;
		break;
	default:
		npc->rect = RECT{288, 0, 304, 16};
		return;
	}

	npc->counter1 = (phase + 6) % 256;
	if (npc->action_wait < 128)
		++npc->action_wait;
	npc->vx += npc->direction == FACING_LEFT ? -21 : 21;
	npc->target_x = base_x + npc->vx;
	const unsigned char angle = static_cast<unsigned char>(npc->counter1);
	npc->x = npc->target_x + GetCos(angle) * npc->action_wait / 8;
	npc->y = npc->target_y + GetSin(angle) * npc->action_wait / 2;
	NpcSpawn(npc, 265);

	npc->rect = RECT{288, 0, 304, 16};
}

// Type 265: a spark of the wave shot; it shows three pictures, four frames
// each, and is gone.
void ActNpc265(NPCHAR *npc)
{
	if (++npc->anim_wait > 3)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > 2)
	{
		NpcRemove(npc);
		return;
	}

	static const RECT rc[3] = {{288, 16, 304, 32}, {288, 32, 304, 48}, {288, 48, 304, 64}};
	NpcSetRect(npc, rc);
}

// Type 266: a ball of the first form's ring. It bounces off walls, floor
// and ceiling, sparks every fourth frame and vanishes after 250 frames.
void ActNpc266(NPCHAR *npc)
{
	if (npc->hit_flags & HIT_WALL_LEFT)
		npc->vx = -npc->vx;
	if (npc->hit_flags & HIT_WALL_RIGHT)
		npc->vx = -npc->vx;
	if (npc->hit_flags & HIT_CEILING)
		npc->vy = 0x200;
	if (npc->hit_flags & HIT_FLOOR)
		npc->vy = -0x200;
	NpcMove(npc);

	NpcNextFrame(npc, 0, 1);
	if (++npc->action_wait % 4 == 1)
		NpcSpawn(npc, 265);
	if (npc->action_wait > 250)
	{
		VanishNpChar(npc);
		return;
	}

	static const RECT rc[2] = {{304, 16, 320, 32}, {304, 32, 320, 48}};
	NpcSetRect(npc, rc);
}

// Type 267: the large second form of the shrinking boss, made from the
// first by the script in the same slot. It lands, stands, and on each stand
// takes the next of eleven attacks (hops, high leaps that drop onto the
// player, dashes, volleys of bouncing flyers, teleports above the player);
// shot hard while standing it stomps, hurting and throwing back a player on
// the floor near it. Defeated, it trembles; the script then sinks it into
// the floor.
void ActNpc267(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (gMC.x < gSuperXpos)
		{
			npc->direction = FACING_LEFT;
			npc->x = gSuperXpos - 0xC00;
		}
		else
		{
			npc->direction = FACING_RIGHT;
			npc->x = gSuperXpos + 0xC00;
		}
		npc->y = gSuperYpos;
		// fall through
	case 1:
		npc->action_no = 2;
		// fall through
	case 2: // flicker, waiting for the script
		npc->vy += 0x80;
		++npc->action_wait;
		FlickerInPairs(npc, 3, 0);
		break;

	case 5:
		npc->anim_frame = 1;
		npc->anim_wait = 0;
		npc->action_no = 6;
		// fall through
	case 6:
		npc->vy += 0x80;
		NpcAnimate(npc, 40, 1, 2);
		break;

	case 7:
		npc->anim_frame = 3;
		NpcToState(npc, 8);
		// fall through
	case 8:
		npc->vy += 0x40;
		if (++npc->action_wait > 40)
			npc->action_no = 10;
		break;

	case 10: // stand
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
		NpcSetFrame(npc, 1);
		npc->vx = 0;
		NpcToState(npc, 11);
		npc->counter2 = npc->life;
		// fall through
	case 11:
		npc->vy += 0x80;
		NpcFacePlayer(npc);
		if (!NpcOnFloor(npc))
		{
			npc->anim_frame = 4;
		}
		else if (npc->life >= npc->counter2 - 20)
		{
			NpcAnimate(npc, 10, 1, 2);
		}
		else if ((gMC.hit_flags & HIT_FLOOR) && npc->x - 0x5FFF <= gMC.x && gMC.x <= npc->x + 0x5FFF && npc->anim_frame != 6)
		{
			Stomp(npc);
		}
		if (++npc->action_wait > 30 || npc->life < npc->counter2 - 20)
			NextAttack(npc);
		break;

	case 15: // hop
		CrouchToLeap(npc, -0x600, 16);
		break;
	case 16: // in the air
		npc->vy += 0x40;
		NpcAnimate(npc, 1, 4, 5);
		NpcFacePlayer(npc);
		if (npc->vy > 0 && NpcOnFloor(npc))
			npc->action_no = 17;
		break;
	case 17: // landing
		NpcToState(npc, 18);
		SetQuake(10);
		PlaySoundObject(26, SOUND_PLAY_ONCE);
		// fall through
	case 18:
		npc->anim_frame = 3;
		++npc->action_wait;
		npc->vx = npc->vx * 7 / 8;
		npc->vy += 0x80;
		if (npc->action_wait > 10)
			npc->action_no = 10;
		break;

	case 20: // volley of flyers
		npc->anim_frame = 6;
		NpcToState(npc, 21);
		// fall through
	case 21:
		npc->anim_frame = 6;
		++npc->action_wait;
		if (npc->action_wait >= 21 && npc->action_wait % 3 == 1)
		{
			const int vy = Random(-0x200, 0x200);
			const int s = Random(0x100, 0x200);
			if (npc->direction == FACING_LEFT)
				NpcSpawn(npc, 269, -0x1000, -0x800, -4 * s, vy, FACING_LEFT);
			else
				NpcSpawn(npc, 269, 0x1000, -0x800, 4 * s, vy, FACING_RIGHT);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait > 90)
			npc->action_no = 10;
		break;

	case 30: // dash
		npc->anim_frame = 3;
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_PUSH_SOFT;
		NpcToState(npc, 31);
		// fall through
	case 31:
		npc->anim_frame = 3;
		if (++npc->action_wait > 20)
		{
			npc->attr_bits |= NPC_ATTR_HURT_MOVING;
			NpcToState(npc, 32);
			npc->anim_frame = 7;
			npc->contact_damage = 10;
			PlaySoundObject(25, SOUND_PLAY_ONCE);
			npc->vx = NpcTowardFacing(npc, 0x5FF);
		}
		break;
	case 32:
		npc->vy = 0;
		++npc->action_wait;
		npc->anim_frame = 8 - ((npc->action_wait / 2) & 1);
		if (npc->action_wait > 30)
			EndDash(npc, 18);
		if (NpcTouchingWall(npc))
			EndDash(npc, 15);
		break;

	case 40: // high leap
		CrouchToLeap(npc, -0x800, 41);
		break;
	case 41:
		npc->vy += 0x40;
		NpcAnimate(npc, 1, 4, 5);
		if (npc->y < gMC.y && npc->x - 0xFFF <= gMC.x && gMC.x <= npc->x + 0xFFF)
		{
			npc->vx = 0;
			npc->vy = 0x5FF;
			npc->action_no = 16;
		}
		if (npc->vy > 0 && NpcOnFloor(npc))
			npc->action_no = 17;
		break;

	case 100: // teleport
		npc->attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS);
		NpcToState(npc, 101);
		npc->contact_damage = 0;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 101:
		npc->action_wait += 2;
		if (npc->action_wait > 28)
		{
			NpcToState(npc, 102);
			npc->anim_frame = 0;
			npc->target_x = gMC.x;
			npc->target_y = gMC.y - 0x4000;
			if (npc->target_y < 0x8000)
				npc->target_y = 0x8000;
			if (npc->target_x < 0x8000)
				npc->target_x = 0x8000;
			if (npc->target_x > 0x48000)
				npc->target_x = 0x48000;
		}
		break;
	case 102: // unseen
		ReappearAtTarget(npc, 28, 4);
		break;
	case 103:
		npc->action_wait -= 2;
		if (npc->action_wait <= 0)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS;
			npc->vx = 0;
			npc->vy = -0x200;
			npc->contact_damage = 5;
			npc->action_no = 16;
		}
		break;

	case 500: // defeated
		DeleteNpCharCode(269, true);
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->anim_frame = 4;
		npc->vx = 0;
		npc->vy += 0x20;
		SettleDefeated(npc);
		break;
	case 501:
		npc->anim_frame = 9;
		++npc->action_wait;
		Tremble(npc);
		break;

	case 510: // sink
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->y += 0x2000;
		NpcToState(npc, 511);
		npc->anim_frame = 9;
		npc->target_x = npc->x;
		// fall through
	case 511:
		SetQuake(2);
		++npc->action_wait;
		if (npc->action_wait % 6 == 3)
			PlaySoundObject(25, SOUND_PLAY_ONCE);
		Tremble(npc);
		if (npc->action_wait > 352)
		{
			npc->anim_frame = 0;
			npc->action_no = 512;
		}
		break;

	case 520:
		npc->contact_damage = 0;
		gSuperYpos = -0x4000;
		break;

	default:
		break;
	}

	if (npc->action_no >= 11 && npc->action_no <= 500)
		ReportBossPosition(npc);
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);
	SecondFormDebris(npc);

	static const RECT rc_left[10] = {{0, 0, 0, 0}, {0, 64, 40, 112}, {40, 64, 80, 112}, {80, 64, 120, 112},
		{120, 64, 160, 112}, {160, 64, 200, 112}, {200, 64, 240, 112}, {240, 64, 280, 112}, {280, 64, 320, 112},
		{0, 160, 40, 208}};
	static const RECT rc_right[10] = {{0, 0, 0, 0}, {0, 112, 40, 160}, {40, 112, 80, 160}, {80, 112, 120, 160},
		{120, 112, 160, 160}, {160, 112, 200, 160}, {200, 112, 240, 160}, {240, 112, 280, 160},
		{280, 112, 320, 160}, {40, 160, 80, 208}};
	NpcSetRect(npc, rc_left, rc_right);
	if (npc->action_no == 511)
	{
		npc->view_box.bottom = 0x800;
		npc->rect.top += npc->action_wait / 8;
		npc->view_box.top = (44 - npc->action_wait / 8) * 0x200;
	}
	else if (npc->action_no == 101 || npc->action_no == 103)
	{
		CutToMiddle(npc, 28);
	}
	else
	{
		npc->view_box.top = 0x3800;
	}
}

// Type 268: a large walker. It idles until the player comes near, walks up
// to him, crouches and leaps, and after landing fires a fan of fast shots;
// a player far off puts it back to idling.
void ActNpc268(NPCHAR *npc)
{
	if (!NpcPlayerWithinInclusive(npc, 0x28000, 0x1E000))
		npc->action_no = 1;

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->y += 0x1000;
		// fall through
	case 1:
		NpcAnimate(npc, 20, 0, 1);
		if (npc->x - 0x6000 < gMC.x && gMC.x < npc->x + 0xE000)
			npc->action_no = 10;
		if (npc->hurt_timer != 0)
			npc->action_no = 10;
		break;

	case 10:
		NpcToState(npc, 11);
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		NpcFacePlayer(npc);
		// fall through
	case 11: // walk
	{
		npc->vx = NpcTowardFacing(npc, 0x200);
		const unsigned int wall_ahead = npc->direction == FACING_LEFT ? HIT_WALL_LEFT : HIT_WALL_RIGHT;
		if (NpcPlayerWithinX(npc, 0x8000) || (npc->hit_flags & wall_ahead))
			NpcToState(npc, 20);
		NpcAnimate(npc, 4, 2, 5);
		break;
	}

	case 20: // crouch
		npc->vx = 0;
		npc->anim_frame = 6;
		if (++npc->action_wait > 10)
		{
			npc->action_no = 30;
			npc->vy = -0x5FF;
			npc->vx = NpcTowardFacing(npc, 0x200);
			PlaySoundObject(108, SOUND_PLAY_ONCE);
		}
		break;

	case 30: // leap
		npc->anim_frame = 7;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 40);
			SetQuake(20);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		}
		break;

	case 40:
		npc->vx = 0;
		npc->anim_frame = 6;
		if (++npc->action_wait > 30)
			npc->action_no = 50;
		break;

	case 50:
		NpcToState(npc, 51);
		NpcFacePlayer(npc);
		// fall through
	case 51: // shoot
		++npc->action_wait;
		if (npc->action_wait >= 31 && npc->action_wait % 4 == 1)
		{
			const int spread = Random(-16, 16);
			const unsigned char angle =
				static_cast<unsigned char>((npc->direction == FACING_LEFT ? spread + 136 : spread - 8) & 0xFF);
			NpcSpawn(npc, 11, 0, 0x800, GetCos(angle) * 5, GetSin(angle) * 5);
			PlaySoundObject(12, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait > 49)
		{
			npc->anim_frame = 8;
			if (npc->action_wait == 83)
			{
				npc->action_no = 10;
				NpcFacePlayer(npc);
			}
		}
		else
		{
			npc->anim_frame = (npc->action_wait / 2) % 2 == 1 ? 9 : 8;
		}
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x33, 0x5FF);

	static const RECT rc_left[10] = {{0, 0, 40, 40}, {40, 0, 80, 40}, {80, 0, 120, 40}, {0, 0, 40, 40},
		{120, 0, 160, 40}, {0, 0, 40, 40}, {40, 80, 80, 120}, {0, 80, 40, 120}, {240, 0, 280, 40},
		{280, 0, 320, 40}};
	static const RECT rc_right[10] = {{0, 40, 40, 80}, {40, 40, 80, 80}, {80, 40, 120, 80}, {0, 40, 40, 80},
		{120, 40, 160, 80}, {0, 40, 40, 80}, {160, 80, 200, 120}, {120, 80, 160, 120}, {240, 40, 280, 80},
		{280, 40, 320, 80}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 269: a flyer of the second form's volley. It flies at its launch
// speed, turning at walls and bouncing off floor and ceiling; it ends only
// with the boss's defeat.
void ActNpc269(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->vx2 = npc->vx;
		npc->vy2 = npc->vy;
		npc->action_no = 1;
		// fall through
	case 1:
		if (npc->vx2 < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		{
			npc->direction = FACING_RIGHT;
			npc->vx2 = -npc->vx2;
		}
		else if (npc->vx2 > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		{
			npc->direction = FACING_LEFT;
			npc->vx2 = -npc->vx2;
		}
		else if ((npc->vy2 < 0 && (npc->hit_flags & HIT_CEILING)) || (npc->vy2 > 0 && NpcOnFloor(npc)))
		{
			npc->vy2 = -npc->vy2;
		}
		npc->x += npc->vx2;
		npc->y += npc->vy2;
		NpcAnimate(npc, 2, 0, 2);
		break;
	default:
		break;
	}

	static const RECT rc_left[3] = {{232, 0, 248, 16}, {248, 0, 264, 16}, {248, 16, 264, 32}};
	static const RECT rc_right[3] = {{232, 32, 248, 48}, {248, 32, 264, 48}, {248, 48, 264, 64}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 270: a fleck of debris. Direction 3 falls and direction 1 rises,
// each gone after 50 frames or where it touches the map; direction 2
// swirls around its parent; any other direction stays put.
void ActNpc270(NPCHAR *npc)
{
	if (npc->direction == 3 || npc->direction == 1)
	{
		npc->vy += npc->direction == 3 ? 0x40 : -0x40;
		++npc->action_wait;
		NpcCapFall(npc, 0x5FF);
		npc->y += npc->vy;
		npc->x += npc->vx;
		if (npc->action_wait > 50 || (npc->hit_flags & HIT_ANY_SOLID))
			NpcRemove(npc);
	}
	else if (npc->direction == FACING_RIGHT)
	{
		if (npc->action_no == 0)
		{
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			npc->action_no = 1;
			npc->vx = Random(-0x200, 0x200) * 3;
			npc->vy = Random(-0x200, 0x200) * 3;
			npc->counter1 = Random(16, 51);
			npc->counter2 = Random(128, 256);
		}
		// Without a parent, or without its steering divisor (a state set
		// from outside before its set-up), it drifts on unsteered.
		if (npc->parent != nullptr && npc->counter1 != 0)
		{
			const int step = 0x200 / npc->counter1;
			npc->vx += NpcStepTowardOrRest(npc->x, npc->parent->x, step);
			npc->vy += NpcStepTowardOrRest(npc->y, npc->parent->y, step);
		}
		NpcClampVx(npc, 2 * npc->counter2);
		NpcClampVy(npc, 3 * npc->counter2);
		NpcMove(npc);
	}

	static const RECT rc[2] = {{170, 34, 174, 38}, {170, 42, 174, 46}};
	npc->rect = rc[Random(0, 1)];
}

// Type 271: a block drifting along the current. It picks its picture once,
// one of nine small tiles or, one time in ten, a large block, floats toward
// its direction, rebounds between the ceiling and the channel's bottom with
// a splash, and vanishes once it has drifted off the map.
void ActNpc271(NPCHAR *npc)
{
	constexpr int kTop = 0x1000;     // it turns back below this height
	constexpr int kBottom = 0x1D000; // and above this one
	constexpr int kSplash = 13;
	constexpr RECT kLarge = {0, 64, 32, 96};

	if ((npc->vx < 0 && npc->x < -0x2000) || (npc->vx > 0 && npc->x > (gMap.width + 1) * 0x2000))
	{
		VanishNpChar(npc);
		return;
	}

	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		const int e = Random(0, 9);
		if (e == 9)
		{
			npc->rect = kLarge;
			npc->hit_box = SIDE_BOX{0x1800, 0x1800, 0x1800, 0x1800};
			npc->view_box = SIDE_BOX{0x2000, 0x2000, 0x2000, 0x2000};
		}
		else
		{
			const int left = 112 + 16 * (e % 3);
			const int top = 16 * (e / 3);
			npc->rect = RECT{left, top, left + 16, top + 16};
		}
		npc->vx = NpcTowardFacing(npc, Random(0x100, 0x200) * 2);
		npc->vy = Random(-0x200, 0x200);
	}

	if (npc->vy < 0 && npc->y - npc->hit_box.top < kTop)
	{
		npc->vy = -npc->vy;
		for (int i = 0; i < 2; ++i)
			SetCaret(npc->x, npc->y - 0x1000, kSplash, 0);
	}
	if (npc->vy > 0 && npc->y + npc->hit_box.bottom > kBottom)
	{
		npc->vy = -npc->vy;
		for (int i = 0; i < 2; ++i)
			SetCaret(npc->x, npc->y + 0x1000, kSplash, 0);
	}
	NpcMove(npc);
}

// Type 272: the unseen source of the drifting blocks. It waits a random
// while, up to 200 frames, then lets one block go in its own direction a
// little above or below itself, and waits again.
void ActNpc272(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(0, 200);
		// fall through
	case 1:
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
		}
		else
		{
			npc->action_no = 0;
			NpcSpawn(npc, 271, 0, Random(-32, 32) * 0x200, 0, 0, npc->direction);
		}
		break;

	default:
		break;
	}
}

// Type 273: the shot of the hopping shooter.
void ActNpc273(NPCHAR *npc)
{
	static const RECT rc[3] = {{248, 40, 272, 64}, {272, 40, 296, 64}, {296, 40, 320, 64}};
	FlyingShot(npc, rc);
}

// Type 274: a hopping shooter. It stands facing the player until it is
// hit, then hops toward its home x and at the top of the hop fires one shot
// at the player.
void ActNpc274(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->y -= 0x1000;
		// fall through
	case 1:
	case 2: // idle
		IdleUntilHit(npc, 40);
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
			npc->counter1 = 0;
			npc->vx = npc->x < npc->target_x ? 0x200 : -0x200;
			npc->vy = -0x600;
		}
		break;

	case 12: // jump
		if (npc->vy > 0)
		{
			npc->anim_frame = 4;
			if (npc->counter1 == 0)
			{
				npc->counter1 = 1;
				AimedShot(npc, 273, -0x1400);
			}
		}
		if (npc->vy > 0x200)
			npc->anim_frame = 5;
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 2;
			NpcToState(npc, 13);
			npc->vx = 0;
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

	NpcPhysicsTail(npc, 0x55, 0x5FF);

	static const RECT rc_left[6] = {
		{0, 0, 32, 40}, {32, 0, 64, 40}, {64, 0, 96, 40}, {64, 80, 96, 120}, {96, 80, 128, 120}, {96, 0, 128, 40}};
	static const RECT rc_right[6] = {{0, 40, 32, 80}, {32, 40, 64, 80}, {64, 40, 96, 80}, {64, 120, 96, 160},
		{96, 120, 128, 160}, {96, 40, 128, 80}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 275: a small character that blinks and, with the player close by,
// moves on its two other pictures.
void ActNpc275(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		NpcSetFrame(npc, 0);
		// fall through
	case 1:
		NpcBlinkStart(npc, 120, 10, 2);
		if (NpcPlayerWithin(npc, 0x8000, 0x8000, 0x4000, 0x2000))
			NpcAnimate(npc, 3, 2, 3);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;
	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rc[4] = {{272, 80, 288, 96}, {288, 80, 304, 96}, {272, 80, 288, 96}, {304, 80, 320, 96}};
	NpcSetRect(npc, rc);
}

// Type 276: a large jumping shooter. Hit, it fires three shots at the
// player standing, then leaps toward him firing three more on the way up
// and down, lands with a quake and starts again. Defeated by the script, it
// falls, bursts into experience and smoke and lies there.
void ActNpc276(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		// fall through
	case 1:
	case 2: // idle
		IdleUntilHit(npc, 20);
		break;

	case 10:
		npc->anim_frame = 3;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		NpcToState(npc, 11);
		// fall through
	case 11: // three shots standing
		++npc->action_wait;
		if (npc->action_wait == 30 || npc->action_wait == 40 || npc->action_wait == 50)
		{
			npc->anim_frame = 4;
			AimedShot(npc, 277, 0);
		}
		if (npc->action_wait == 34 || npc->action_wait == 44 || npc->action_wait == 54)
			npc->anim_frame = 3;
		if (npc->action_wait > 60)
		{
			NpcToState(npc, 20);
			npc->anim_frame = 2;
		}
		break;

	case 20:
		if (++npc->action_wait > 20)
		{
			npc->anim_frame = 5;
			NpcToState(npc, 21);
			npc->vy = -0x5FF;
			npc->vx = npc->x < gMC.x ? 0x100 : -0x100;
		}
		break;

	case 21: // jump, three shots on the way
		++npc->action_wait;
		if (npc->action_wait == 30 || npc->action_wait == 40 || npc->action_wait == 50)
		{
			npc->anim_frame = 6;
			AimedShot(npc, 277, -0x1400);
		}
		if (npc->action_wait == 34 || npc->action_wait == 44)
			npc->anim_frame = 5;
		if (npc->action_wait > 53)
			npc->anim_frame = 7;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 22);
			npc->anim_frame = 2;
			SetQuake(10);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		}
		break;

	case 22:
		npc->vx /= 2;
		if (++npc->action_wait > 22)
			npc->action_no = 10;
		break;

	case 50: // defeated
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 0;
		if (NpcOnFloor(npc))
		{
			npc->action_no = 51;
			npc->anim_frame = 2;
			SetQuake(10);
			SetExpObjects(npc->x, npc->y, 19);
			SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
			PlaySoundObject(72, SOUND_PLAY_ONCE);
		}
		break;
	case 51:
		npc->anim_frame = 8;
		npc->vx = npc->vx * 7 / 8;
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x20, 0x5FF);
	if (npc->action_no < 50)
		NpcFacePlayerTiesLeft(npc);

	NpcSetRectRows(npc, NPC_FRAME_ROW{0, 64, 32, 40, 9}, 0, 40);
}

// Type 277: the shot of the large jumping shooter.
void ActNpc277(NPCHAR *npc)
{
	static const RECT rc[3] = {{128, 0, 152, 24}, {152, 0, 176, 24}, {176, 0, 200, 24}};
	FlyingShot(npc, rc);
}

// Type 278: a small character that blinks and now and then wanders a few
// steps either way, turning at walls. Its event number picks its pictures.
void ActNpc278(NPCHAR *npc)
{
	constexpr NPC_WANDERER kind = {60, 0x100, 4, 0, 1, 32};
	NpcWander(npc, kind);

	static const RECT rc_200[2] = {{0, 120, 8, 128}, {8, 120, 16, 128}};
	static const RECT rc_210[2] = {{16, 120, 24, 128}, {24, 120, 32, 128}};
	static const RECT rc_other[2] = {{32, 120, 40, 128}, {40, 120, 48, 128}};
	if (npc->event_no == 200)
		NpcSetRect(npc, rc_200);
	else if (npc->event_no == 210)
		NpcSetRect(npc, rc_210);
	else
		NpcSetRect(npc, rc_other);
}

// Type 279: a falling block, large (direction 0), small (2) or large and
// first growing in place (1, or from the script). It falls through the map
// until below the top of the stage, then meets it; landing with a quake and
// smoke it drops out of the map. Only while it is above the player does it
// hurt him.
void ActNpc279(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (npc->direction == FACING_LEFT)
		{
			npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
			npc->action_no = 100;
			npc->anim_frame = 0;
		}
		else if (npc->direction == FACING_RIGHT)
		{
			npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
			npc->action_no = 100;
			npc->anim_frame = 1;
			npc->hit_box = SIDE_BOX{0x1000, 0x1000, 0x1000, 0x1000};
			npc->view_box = SIDE_BOX{0x1000, 0x1000, 0x1000, 0x1000};
		}
		else if (npc->direction == 1)
		{
			npc->anim_frame = 0;
			npc->action_no = 11;
			npc->action_wait = 14;
		}
		break;

	case 10:
		npc->action_no = 11;
		npc->action_wait = 14;
		break;

	case 11: // grow in
		npc->action_wait -= 2;
		if (npc->action_wait <= 0)
		{
			npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
			npc->action_no = 100;
		}
		break;

	case 100: // fall
	case 110: // falls out of the map
		if (!NpcDebrisFall(npc, 26, 4))
			return;
		break;

	default:
		break;
	}

	npc->contact_damage = npc->y < gMC.y ? 10 : 0;
	npc->y += npc->vy;

	static const RECT rc[2] = {{0, 16, 32, 48}, {16, 0, 32, 16}};
	NpcSetRect(npc, rc);
	if (npc->action_no == 11)
		CutToMiddle(npc, 16);
}
