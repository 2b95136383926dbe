// NPC behaviours 240 to 259: a wandering character; a hopping enemy; a
// spawner of fliers and its fliers; a dripping spout and its drops; a crusher
// that drops on the player; a caster fought like a boss (hovering, volleys, a
// block dropped on the player, teleports, orbiting minions) with its shot,
// sparkles, orbs, bolts and minions; a container of experience; a vehicle
// with spinning blades that brings riders; a kneeling character and the
// floating pieces it sends toward the point in gSuperXpos/gSuperYpos; a
// picture; and a character carried on the player's back.
#include "NpcAct.h"

namespace
{

// The caster's reach in its hover: a player farther than this horizontally
// after a teleport is met with orbs instead of a volley.
constexpr int CASTER_ORB_REACH = 0xE000;
// The life at or below which the caster brings two, then four, minions.
constexpr int CASTER_TWO_MINIONS = 339;
constexpr int CASTER_FOUR_MINIONS = 179;
// How much life the caster loses in one hover before it ends early.
constexpr int CASTER_HOVER_LOSS = 80;

// `count` smoke puffs exactly at the NPC's position, standing still.
void StillSmoke(const NPCHAR *npc, int count)
{
	for (int i = 0; i < count; ++i)
		NpcSpawn(npc, NPC_TYPE_SMOKE);
}

// The player farther than `d` from the NPC horizontally, strictly.
bool PlayerFartherThanX(const NPCHAR *npc, int d)
{
	return gMC.x < npc->x - d || npc->x + d < gMC.x;
}

// The caster's steering toward its hover height: vy 0x20 toward target_y
// (up when level with it), within 0x200 either way.
void CasterHoverSteer(NPCHAR *npc)
{
	npc->vy += NpcStepToward(npc->y, npc->target_y, 0x20);
	NpcClampVy(npc, 0x200);
}

// One shot of the caster's volley (type 248): aimed from its position at the
// player with a spread of +-4, four pixels a frame, spawned 0x800 below it.
void CasterShoot(const NPCHAR *npc)
{
	int vx;
	int vy;
	NpcAimAtPlayer(npc, 0, 0, 4, 4, &vx, &vy);
	NpcSpawn(npc, 248, 0, 0x800, vx, vy);
	PlaySoundObject(34, SOUND_PLAY_ONCE);
}

// The caster's arrival after a teleport: shootable again, rising, at its
// destination, with minions by its life; then a volley when the player is
// near, orbs when he is far.
void CasterArrive(NPCHAR *npc)
{
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
	npc->vy = -0x200;
	npc->action_wait = 0;
	npc->x = npc->target_x;
	npc->y = npc->target_y;
	if (npc->life <= CASTER_TWO_MINIONS)
	{
		SetNpChar(252, 0, 0, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
		SetNpChar(252, 0, 0, 0, 0, 128, npc, NPC_DEBRIS_FIRST_SLOT);
	}
	if (npc->life <= CASTER_FOUR_MINIONS)
	{
		SetNpChar(252, 0, 0, 0, 0, 64, npc, NPC_DEBRIS_FIRST_SLOT);
		SetNpChar(252, 0, 0, 0, 0, 192, npc, NPC_DEBRIS_FIRST_SLOT);
	}
	npc->action_no = PlayerFartherThanX(npc, CASTER_ORB_REACH) ? 160 : 100;
}

// A minion's orbit about the caster: counter1 is the angle, action_wait the
// radius in quarter pixels. When the caster teleports it launches itself
// (state 10). One without a caster (placed by an entity file or a type
// change) has nothing to orbit or to wait for: it stays where it is.
void MinionOrbit(NPCHAR *npc)
{
	const NPCHAR *caster = npc->parent;
	if (caster == nullptr)
		return;
	const unsigned char angle = static_cast<unsigned char>(npc->counter1);
	npc->x = caster->x + GetCos(angle) * npc->action_wait / 4;
	npc->y = caster->y + GetSin(angle) * npc->action_wait / 4;
	if (caster->action_no == 151)
	{
		npc->action_no = 10;
		npc->anim_frame = 0;
	}
}

// The start of one of the kneeling character's two-frame loops: `state`
// (its wait kept) with frame `first`, animation reset, no cycle run yet.
void KneelerLoopStart(NPCHAR *npc, int state, int first)
{
	npc->action_no = state;
	NpcSetFrame(npc, first);
	npc->counter1 = 0;
}

// A frame of the kneeling character's two-frame loop: a new frame every 6
// frames, and past `last` back to `first` with the cycle counted; once it
// has run six cycles, `done_state` (its wait kept).
void KneelerLoop(NPCHAR *npc, int first, int last, int done_state)
{
	if (++npc->anim_wait > 5)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > last)
	{
		npc->anim_frame = first;
		++npc->counter1;
	}
	if (npc->counter1 > 5)
		npc->action_no = done_state;
}

} // namespace

// Type 240: a wandering character. It moves as type 221 does (idles with
// blinks, walks a while, falls) and shows its own pictures.
void ActNpc240(NPCHAR *npc)
{
	static const RECT left[6] = {{160, 64, 176, 80}, {176, 64, 192, 80}, {192, 64, 208, 80}, {160, 64, 176, 80}, {208, 64, 224, 80}, {160, 64, 176, 80}};

	ActNpc221(npc);
	NpcSetRectShifted(npc, left, 0, 16);
}

// Type 241: a hopping enemy. It waits a little, watches for the player, and
// hops toward him when he comes near or it is hurt.
void ActNpc241(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->y += 0x600;
		// fall through
	case 1: // watching
		NpcHopperWatch(npc, 0x12000, 0xA000, 0xC000, 0xA000, 0xC000);
		break;

	case 2: // crouching
		if (++npc->action_wait > 8)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->vy = -0x5FF;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			npc->vx = NpcTowardFacing(npc, 0x200);
		}
		break;

	case 3: // in the air
		NpcHopperLand(npc);
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x55, 0x5FF);
	NpcSetRectRows(npc, {0, 0, 16, 16, 3}, 0, 16);
}

// Type 242: a flier. After a random pause it flies ahead, bobbing about the
// height it started at, and vanishes once it has left the map sideways.
void ActNpc242(NPCHAR *npc)
{
	static const RECT left[4] = {{32, 32, 48, 48}, {48, 32, 64, 48}, {64, 32, 80, 48}, {80, 32, 96, 48}};

	if (npc->x < 0 || npc->x > gMap.width * 0x2000)
	{
		VanishNpChar(npc);
		return;
	}

	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->action_no = 1;
		npc->action_wait = Random(0, 50);
		// fall through
	case 1: // the pause
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
			break;
		}
		npc->action_no = 2;
		npc->vy = 0x400;
		// fall through
	case 2: // the flight
		npc->vx = NpcTowardFacing(npc, 0x100);
		NpcBobAbout(npc, npc->target_y, 0x10, 0x300);
		break;

	default:
		break;
	}

	NpcMove(npc);
	NpcAnimate(npc, 1, 0, 2);
	NpcSetRectShifted(npc, left, 0, 16);
}

// Type 243: an invisible spawner of fliers. After a random wait it sends one
// flier (type 242) its own way at a random height about it, then draws a new
// wait.
void ActNpc243(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(0, 500);
		// fall through
	case 1:
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
		}
		else
		{
			npc->action_no = 0;
			NpcSpawn(npc, 242, 0, Random(-32, 32) * 0x200, 0, 0, npc->direction);
		}
		break;

	default:
		break;
	}

	npc->rect = NPC_RECT_NONE;
}

// Type 244: a falling drop. It splashes on anything solid, or on water once
// it has fallen for more than 10 frames; the player hears it only nearby.
void ActNpc244(NPCHAR *npc)
{
	npc->vy += 0x40;
	++npc->action_wait;

	if ((npc->hit_flags & HIT_ANY_SOLID) || (npc->action_wait > 10 && (npc->hit_flags & HIT_WATER)))
	{
		for (int i = 0; i < 3; ++i)
			SetCaret(npc->x, npc->y + 0x800, 1, FACING_RIGHT);
		if (NpcPlayerWithin(npc, 0x20000, 0x14000))
			PlaySoundObject(21, SOUND_PLAY_ONCE);
		NpcRemove(npc);
		return;
	}

	NpcCapFall(npc, 0x5FF);
	npc->y += npc->vy;
	npc->rect = {96, 0, 104, 16};
}

// Type 245: a dripping spout. It waits its event number of frames, then
// jiggles while a drop forms, lets the drop (type 244) fall and waits its
// flag number of frames before the next.
void ActNpc245(NPCHAR *npc)
{
	static const RECT frames[4] = {{0, 0, 0, 0}, {104, 0, 112, 16}, {112, 0, 120, 16}, {120, 0, 128, 16}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x;
		npc->action_wait = npc->event_no;
		// fall through
	case 1: // the wait
		npc->anim_frame = 0;
		if (npc->action_wait != 0)
		{
			// A negative number from the entity file counts down too: it
			// would wrap round to 0 only after some 2^32 frames, so such a
			// spout never drips in a game.
			--npc->action_wait;
			return; // nothing else, not even the picture
		}
		npc->action_no = 10;
		npc->anim_wait = 0;
		npc->x = npc->target_x + 0x200;
		break;

	case 10: // the drop forms
		if (++npc->anim_wait > 10)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame <= 3)
		{
			npc->x = (npc->anim_wait / 2) % 2 == 0 ? npc->target_x + 0x200 : npc->target_x;
		}
		else
		{
			npc->action_wait = npc->flag_no;
			npc->anim_frame = 0;
			npc->action_no = 1;
			NpcSpawn(npc, 244);
		}
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 246: a crusher. It hangs until the player passes close below it, then
// falls, deadly while it is above him, and lands with smoke and a quake when
// it has fallen far enough to show its last frame.
void ActNpc246(NPCHAR *npc)
{
	static const RECT frames[3] = {{144, 112, 160, 136}, {160, 112, 176, 136}, {176, 112, 192, 136}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->y -= 0x800;
		// fall through
	case 1: // hanging: the player within 0x1000 either side, 0x1000 to 0x10000 below
		if (NpcPlayerWithinX(npc, 0x1000) && npc->y + 0x1000 < gMC.y && gMC.y < npc->y + 0x10000)
			npc->action_no = 5;
		break;

	case 5: // let go
		if (!NpcOnFloor(npc))
		{
			npc->action_no = 10;
			NpcSetFrame(npc, 1);
		}
		break;

	case 10: // falling
		NpcAnimateHold(npc, 2, 2);
		NpcCrushWhileAbovePlayer(npc);
		if (NpcOnFloor(npc))
		{
			if (npc->anim_frame == 2)
			{
				NpcSmokeAt(npc->x, npc->y, 4, -341, 341, -0x600, 0);
				PlaySoundObject(26, SOUND_PLAY_ONCE);
				SetQuake(10);
			}
			npc->action_no = 20;
			npc->attr_bits |= NPC_ATTR_PUSH_HARD;
			NpcSetFrame(npc, 0);
			npc->contact_damage = 0;
		}
		break;

	default:
		break;
	}

	if (npc->action_no >= 5)
	{
		NpcFall(npc, 0x80, 0x5FF);
		npc->y += npc->vy;
	}
	NpcSetRect(npc, frames);
}

// Type 247: a caster fought like a boss. It hovers at its height facing the
// player, then casts: two volleys of shots, then a block dropped on the
// player, each cast followed by a teleport to a random place; far from the
// player after a teleport it sends orbs instead. Low on life it brings
// orbiting minions along. The script ends the fight (state 1000).
void ActNpc247(NPCHAR *npc)
{
	static const RECT left[9] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}, {48, 0, 64, 16}, {64, 0, 80, 16}, {80, 0, 96, 16}, {96, 0, 112, 16}, {0, 0, 0, 0}, {112, 0, 128, 16}};
	static const RECT right[9] = {{0, 16, 16, 32}, {16, 16, 32, 32}, {32, 16, 48, 32}, {48, 16, 64, 32}, {64, 16, 80, 32}, {80, 16, 96, 32}, {96, 16, 112, 32}, {0, 0, 0, 0}, {112, 16, 128, 32}};

	switch (npc->action_no)
	{
	case 0:
		npc->y += 0xC00;
		npc->action_no = 1;
		npc->target_y = 0x8000;
		// fall through
	case 1: // standing, blinking
		NpcBlinkStart(npc, 120, 10, 2);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 20: // dropped to the floor
		npc->vx = 0;
		npc->vy += 0x40;
		if (NpcOnFloor(npc))
		{
			npc->action_no = 21;
			npc->anim_frame = 2;
		}
		break;
	case 21: // on the floor, blinking with its frames 2 and 3
		if (Random(0, 120) == 10)
		{
			NpcToState(npc, 22);
			npc->anim_frame = 3;
		}
		break;
	case 22:
		if (++npc->action_wait > 8)
		{
			npc->action_no = 21;
			npc->anim_frame = 2;
		}
		break;

	case 100: // the hover
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		NpcToState(npc, 101);
		npc->anim_frame = 0;
		npc->vx = 0;
		npc->counter2 = npc->life;
		// fall through
	case 101:
		NpcFacePlayer(npc);
		CasterHoverSteer(npc);
		++npc->action_wait;
		if (npc->action_wait > 200 || npc->counter2 - npc->life >= CASTER_HOVER_LOSS)
			NpcToState(npc, 110);
		break;

	case 110: // gathering for a cast
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->anim_frame = 5;
		npc->vx = 0;
		npc->vy = 0;
		NpcToState(npc, 111);
		// fall through
	case 111:
		++npc->action_wait;
		npc->anim_frame = npc->action_wait % 2 != 0 ? 5 : 6;
		if (npc->action_wait > 30)
		{
			npc->anim_frame = 4;
			npc->action_wait = 0;
			++npc->counter1;
			npc->action_no = npc->counter1 % 3 == 0 ? 113 : 112;
		}
		break;

	case 112: // a volley
		++npc->action_wait;
		if (npc->action_wait % 6 == 0)
			CasterShoot(npc);
		if (npc->action_wait > 30)
			NpcToState(npc, 150);
		break;

	case 113: // a block dropped on the player
		++npc->action_wait;
		if (npc->action_wait == 10)
			SetNpChar(279, gMC.x, gMC.y - 0x8000, 0, 0, FACING_UP, nullptr, NPC_DEBRIS_FIRST_SLOT);
		if (npc->action_wait > 30)
			NpcToState(npc, 150);
		break;

	case 150: // teleport out
		NpcToState(npc, 151);
		npc->anim_frame = 7;
		NpcSpawn(npc, 249, 0, 0, 0, 0, FACING_LEFT);
		NpcSpawn(npc, 249, 0, 0, 0, 0, FACING_RIGHT);
		npc->target_x = Random(9, 31) * 0x2000;
		npc->target_y = Random(5, 7) * 0x2000;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 151:
		++npc->action_wait;
		if (npc->action_wait == 42)
		{
			SetNpChar(249, npc->target_x + 0x2000, npc->target_y, 0, 0, FACING_LEFT, nullptr, NPC_DEBRIS_FIRST_SLOT);
			SetNpChar(249, npc->target_x - 0x2000, npc->target_y, 0, 0, FACING_RIGHT, nullptr, NPC_DEBRIS_FIRST_SLOT);
		}
		if (npc->action_wait > 50)
			CasterArrive(npc);
		break;

	case 160: // orbs for a player far away
		npc->action_no = 161;
		npc->action_wait = 1;
		npc->anim_frame = 4;
		NpcFacePlayer(npc);
		// fall through
	case 161:
		CasterHoverSteer(npc);
		if (++npc->action_wait % 24 == 0)
		{
			NpcSpawn(npc, 250, 0, 0x800);
			PlaySoundObject(34, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait > 72)
			NpcToState(npc, 100);
		break;

	case 1000: // defeated: it shakes where it is
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		NpcToState(npc, 1001);
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->anim_frame = 4;
		npc->vx = 0;
		npc->vy = 0;
		DeleteNpCharCode(252, true);
		StillSmoke(npc, 3);
		// fall through
	case 1001:
		++npc->action_wait;
		npc->x = (npc->action_wait / 2) % 2 != 0 ? npc->target_x + 0x200 : npc->target_x;
		break;

	case 1010: // falling to the floor
		npc->vy += 0x10;
		if (NpcOnFloor(npc))
		{
			npc->action_no = 1020;
			npc->anim_frame = 8;
		}
		break;

	default:
		break;
	}

	if (npc->action_no != 20 && npc->action_no != 110)
		NpcClampVx(npc, 0x200);
	if (npc->action_no != 110)
		NpcClampVy(npc, 0x400);
	NpcMove(npc);
	NpcSetRect(npc, left, right);
}

// Type 248: the caster's shot. It flies straight until it meets a wall or
// has flown 300 frames; on the frame it ends it still moves and takes its
// frame.
void ActNpc248(NPCHAR *npc)
{
	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcProjectileAge(npc, 300);
	NpcAnimate(npc, 1, 0, 2);
	npc->rect = NpcRowFrame({0, 48, 16, 16, 3}, npc->anim_frame);
}

// Type 249: a sparkle of the caster's teleport, flying off to one side for
// nine frames.
void ActNpc249(NPCHAR *npc)
{
	if (++npc->action_wait > 8)
		NpcRemove(npc); // it still moves this frame

	if (npc->direction != FACING_LEFT)
	{
		npc->x += 0x400;
		npc->rect = {64, 48, 80, 64};
	}
	else
	{
		npc->x -= 0x400;
		npc->rect = {48, 48, 64, 64};
	}
}

// Type 250: the caster's orb. It drifts toward the player's side, bobbing
// about its height, and once he is right below it, crackles and drops a bolt
// (type 251).
void ActNpc250(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_y = npc->y;
		npc->vy = -0x200;
		npc->vx = 0;
		// fall through
	case 1: // drifting
		npc->vx += NpcStepToward(npc->x, gMC.x, 0x10);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x20);
		NpcClampVx(npc, 0x200);
		NpcClampVy(npc, 0x200);
		NpcMove(npc);
		NpcAnimate(npc, 2, 0, 1);
		if (NpcPlayerWithinX(npc, 0x1000) && npc->y < gMC.y)
			npc->action_no = 10;
		break;

	case 10: // crackling
		NpcToState(npc, 11);
		npc->anim_frame = 1;
		// fall through
	case 11:
		++npc->action_wait;
		npc->anim_frame = (npc->action_wait / 2) % 2 != 0 ? 2 : 1;
		if (npc->action_wait > 10)
		{
			NpcSpawn(npc, 251);
			PlaySoundObject(101, SOUND_PLAY_ONCE);
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	npc->rect = NpcRowFrame({0, 32, 16, 16, 3}, npc->anim_frame);
}

// Type 251: a falling bolt. It drops 0x1000 a frame, flickering, and breaks
// into smoke on whatever it meets.
void ActNpc251(NPCHAR *npc)
{
	static const RECT frames[2] = {{80, 32, 96, 64}, {96, 32, 112, 64}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		NpcNextFrame(npc, 0, 1);
		npc->y += 0x1000;
		if (npc->hit_flags & HIT_ANY_SOLID)
		{
			SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 3);
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 252: a minion of the caster. It circles the caster on a widening
// orbit; when the caster teleports it flies off at the player and breaks on
// whatever it meets.
void ActNpc252(NPCHAR *npc)
{
	static const RECT left[4] = {{48, 32, 64, 48}, {112, 32, 128, 48}, {128, 32, 144, 48}, {144, 32, 160, 48}};
	static const RECT right[4] = {{48, 32, 64, 48}, {112, 48, 128, 64}, {128, 48, 144, 64}, {144, 48, 160, 64}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = (npc->direction + 2) % 256;
		npc->action_wait = 1;
		MinionOrbit(npc);
		break;
	case 1: // orbiting
		npc->counter1 = (npc->counter1 + 2) % 256;
		if (npc->action_wait < 192)
			++npc->action_wait;
		MinionOrbit(npc);
		break;

	case 10: // launched
		npc->action_no = 11;
		npc->attr_bits &= ~(NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP);
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		NpcAimAtPlayer(npc, 0, 0, 3, 1, &npc->vx, &npc->vy);
		NpcSetFrame(npc, 1);
		NpcFacePlayer(npc);
		// fall through
	case 11:
		NpcMove(npc);
		if (npc->hit_flags & HIT_ANY_SOLID)
		{
			StillSmoke(npc, 3);
			NpcRemove(npc);
			return;
		}
		NpcAnimate(npc, 4, 1, 3);
		break;

	default:
		break;
	}

	NpcSetRect(npc, left, right);
}

// Type 253: a container of experience. Shot down to 100 life it breaks,
// giving its flag number in experience.
void ActNpc253(NPCHAR *npc)
{
	static const RECT frames[2] = {{0, 64, 16, 80}, {16, 64, 32, 80}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		NpcAnimate(npc, 4, 0, 1);
		break;

	default:
		break;
	}

	if (npc->life <= 100)
	{
		SetExpObjects(npc->x, npc->y, npc->flag_no);
		SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		NpcRemove(npc);
		return;
	}

	NpcSetRect(npc, frames);
}

// Type 254: the body of a vehicle. It brings its two blades (type 255) and,
// at the script's word, starts them turning and takes on riders.
void ActNpc254(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		SetNpChar(255, npc->x + 0x2400, npc->y - 0x7200, 0, 0, FACING_LEFT, npc, NPC_DEBRIS_FIRST_SLOT);
		SetNpChar(255, npc->x - 0x4000, npc->y - 0x6800, 0, 0, FACING_RIGHT, npc, NPC_DEBRIS_FIRST_SLOT);
		break;

	case 20: // the blades start turning
		NpcToState(npc, 21);
		break;

	case 30: // one rider
		npc->action_no = 21;
		NpcSpawn(npc, 223, -0x1600, -0x1C00);
		break;

	case 40: // three riders
		npc->action_no = 21;
		NpcSpawn(npc, 223, -0x1200, -0x1C00);
		NpcSpawn(npc, 40, -0x2C00, -0x1C00);
		NpcSpawn(npc, 93, -0x4600, -0x1C00);
		break;

	default:
		break;
	}

	npc->rect = npc->direction == FACING_LEFT ? RECT{0, 0, 128, 64} : RECT{0, 64, 128, 128};
}

// Type 255: a blade of the vehicle, kept on its body (the parent): the big
// one above its middle (direction 0), the small one at its tail. It turns
// once the body's state is 20 or more. Without a body it stays where it is.
void ActNpc255(NPCHAR *npc)
{
	static const RECT left[4] = {{128, 0, 240, 16}, {128, 16, 240, 32}, {128, 32, 240, 48}, {128, 16, 240, 32}};
	static const RECT right[4] = {{240, 0, 320, 16}, {240, 16, 320, 32}, {240, 32, 320, 48}, {240, 16, 320, 32}};

	const NPCHAR *body = npc->parent;
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction != FACING_LEFT)
		{
			npc->view_box.front = 0x5000;
			npc->view_box.back = 0x5000;
		}
		else
		{
			npc->view_box.front = 0x7000;
			npc->view_box.back = 0x7000;
		}
		if (body != nullptr && body->action_no > 19)
			npc->action_no = 10;
		break;
	case 1:
		if (body != nullptr && body->action_no > 19)
			npc->action_no = 10;
		break;

	case 10: // turning
		npc->action_no = 11;
		// fall through
	case 11:
		NpcNextFrame(npc, 0, 3);
		break;

	default:
		break;
	}

	if (body != nullptr)
	{
		if (npc->direction == FACING_LEFT)
		{
			npc->x = body->x + 0x2400;
			npc->y = body->y - 0x7200;
		}
		else
		{
			npc->x = body->x - 0x4000;
			npc->y = body->y - 0x6800;
		}
	}
	NpcSetRect(npc, left, right);
}

// Type 256: a kneeling character of a scene. It clears gSuperXpos when it
// starts; the script has it shake its head (10), look up (20), bring the two
// floating pieces (40) and shake them (50).
void ActNpc256(NPCHAR *npc)
{
	static const RECT frames[6] = {{48, 160, 72, 192}, {72, 160, 96, 192}, {0, 128, 24, 160}, {24, 128, 48, 160}, {0, 160, 24, 192}, {24, 160, 48, 192}};

	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		gSuperXpos = 0;
		npc->action_no = 1;
		npc->anim_frame = 0;
		break;
	case 1:
		npc->anim_frame = 0;
		break;

	case 10: // six cycles of frames 0 and 1
		KneelerLoopStart(npc, 11, 0);
		// fall through
	case 11:
		KneelerLoop(npc, 0, 1, 1);
		break;

	case 20:
		npc->action_no = 21;
		// fall through
	case 21:
		npc->anim_frame = 2;
		break;

	case 40: // the two pieces
		npc->action_no = 41;
		NpcSpawn(npc, 257, -0x1C00, -0x2000, 0, 0, FACING_LEFT);
		NpcSpawn(npc, 257, -0x1C00, -0x2000, 0, 0, FACING_RIGHT, nullptr, NPC_ENTITY_FIRST_SLOT);
		npc->anim_frame = 4;
		break;
	case 41:
		npc->anim_frame = 4;
		break;

	case 50: // six cycles of frames 4 and 5
		KneelerLoopStart(npc, 51, 4);
		// fall through
	case 51:
		KneelerLoop(npc, 4, 5, 41);
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 257: a floating piece. It waits until gSuperXpos is set, then drifts
// toward the point (gSuperXpos, gSuperYpos); moving against its facing it is
// not drawn.
void ActNpc257(NPCHAR *npc)
{
	static const RECT frames[3] = {{176, 32, 184, 48}, {184, 32, 192, 48}, {0, 0, 0, 0}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		if (gSuperXpos != 0)
			npc->action_no = 10;
		break;

	case 10: // drifting to the point
		npc->vx += NpcStepTowardOrRest(npc->x, gSuperXpos, 0x55);
		npc->vy += NpcStepTowardOrRest(npc->y, gSuperYpos, 0x55);
		NpcClampVx(npc, 0x400);
		NpcClampVy(npc, 0x400);
		NpcMove(npc);
		break;

	default:
		break;
	}

	NpcAnimate(npc, 3, 0, 1);
	if ((npc->direction == FACING_LEFT && npc->vx > 0) || (npc->direction == FACING_RIGHT && npc->vx < 0))
		npc->anim_frame = 2;
	NpcSetRect(npc, frames);
}

// Type 258: a still picture.
void ActNpc258(NPCHAR *npc)
{
	npc->rect = {48, 32, 64, 48};
}

// Type 259: a character carried on the player's back. It rides on his back
// side, bobbing with his walk; the script lets it float off (10) or vanish in
// smoke (20).
void ActNpc259(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~NPC_ATTR_CHECKABLE;
		npc->action_no = 1;
		// fall through
	case 1: // carried
		npc->y = gMC.y - 0x800;
		if (gMC.direction == FACING_RIGHT)
		{
			npc->direction = FACING_RIGHT;
			npc->x = gMC.x - 0x600;
			npc->rect = {224, 112, 240, 128};
		}
		else
		{
			npc->direction = FACING_LEFT;
			npc->x = gMC.x + 0x600;
			npc->rect = {224, 96, 240, 112};
		}
		if (gMC.anim_frame % 2 != 0)
			++npc->rect.top;
		break;

	case 10: // let go
		npc->action_no = 11;
		npc->vx = 0x40;
		npc->vy = -0x20;
		npc->rect = {224, 96, 240, 112};
		break;
	case 11: // floating off
		if (npc->y < 0x8000)
			npc->vy = 0x20;
		NpcMove(npc);
		break;

	case 20:
		VanishNpChar(npc);
		SetDestroyNpCharUp(npc->x, npc->y, 0x2000, 64);
		break;

	default:
		break;
	}
}
