// NPC behaviours 100 to 119: still and animated pictures; an accelerating
// shot; two jumping enemies that can also drop in from above; a rising
// marker and its spawner; a character at a machine that shakes, smokes and
// blows up; two look-alikes of the player that leave and arrive by teleport;
// a scripted character that can arrive the same way; a falling crusher
// block; a leaping enemy; a scripted character that walks to the player,
// backs away or collapses; and a gunner that takes cover while the player's
// missile explosions are about.
#include "NpcAct.h"

namespace
{

// Puffs of smoke exactly where the NPC stands, each with a random speed of
// up to 341 either way sideways and up to 0x600 upward (the vertical speed
// drawn first).
void SmokeHere(const NPCHAR *npc, int count)
{
	NpcSmokeAt(npc->x, npc->y, count, -341, 341, -0x600, 0);
}

// The look-alikes of the player draw from his sheet's layout: while he
// wears the alternate sprite, from the rows 32 pixels lower, as he does.
void ShiftForAltSprite(NPCHAR *npc)
{
	if (gMC.equip & MY_EQUIP_ALT_SPRITE)
		npc->rect = NpcShiftRect(npc->rect, 0, 32);
}

// The arrival by teleport of types 112 and 113, in the four states from
// `first`: moved by dx and half a tile down, with the sound of it, it
// appears (first + 1) until action_wait, counted up, is 64; it waits 20
// frames more (first + 2), then drops (first + 3: frame 1, hit box bottom
// 0x1000) and, on the floor, stands (frame 0, state first + 4).
void ArriveByTeleport(NPCHAR *npc, int first, int dx)
{
	switch (npc->action_no - first)
	{
	case 0:
		npc->x += dx;
		npc->y += 0x1000;
		npc->action_no = first + 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 1: // appearing
		if (++npc->action_wait == 64)
			NpcToState(npc, first + 2);
		break;

	case 2:
		if (++npc->action_wait > 20)
		{
			npc->action_no = first + 3;
			npc->anim_frame = 1;
			npc->hit_box.bottom = 0x1000;
		}
		break;

	case 3: // dropping
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, first + 4);
		}
		break;
	}
}

// Type 118's test: the player is behind it when it faces left and he is
// right of it, or it faces right and he is left of it (in any other
// direction he is not).
bool PlayerBehind(const NPCHAR *npc)
{
	return (npc->direction == FACING_LEFT && gMC.x > npc->x) || (npc->direction == FACING_RIGHT && gMC.x < npc->x);
}

} // namespace

// Type 100: a picture hung a tile below its place.
void ActNpc100(NPCHAR *npc)
{
	constexpr RECT picture = {272, 48, 288, 64};

	if (npc->action_no == 0)
	{
		npc->y += 0x2000;
		npc->action_no = 1;
	}

	npc->rect = picture;
}

// Type 101: a picture that flickers, four frames a picture.
void ActNpc101(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{240, 136, 256, 152}, {240, 136, 256, 152}, {256, 136, 272, 152}};

	NpcAnimate(npc, 3, 0, 2);

	NpcSetRect(npc, frames);
}

// Type 102: a picture half a tile below its place that cycles through
// its four pictures, one a frame.
void ActNpc102(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW frames = {208, 120, 16, 16, 4};

	if (npc->action_no == 0)
	{
		npc->y += 0x1000;
		npc->action_no = 1;
	}

	if (++npc->anim_frame > 3)
		npc->anim_frame = 0;

	npc->rect = NpcRowFrame(frames, npc->anim_frame);
}

// Type 103: a shot that speeds up toward its facing and flies through
// everything; it hums every fourth frame and is gone after 101.
void ActNpc103(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {192, 96, 16, 24, 3};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		NpcAccelerateTowardFacing(npc, 0x20);
		if (++npc->anim_frame > 2)
			npc->anim_frame = 0;
		break;
	}

	npc->x += npc->vx;

	if (++npc->counter1 > 100)
		NpcRemove(npc);
	if (npc->counter1 % 4 == 1)
		PlaySoundObject(46, SOUND_PLAY_ONCE);
	if (npc->state == 0)
		return;

	NpcSetRectRows(npc, left, 0, 24);
}

namespace
{

// What the jumping enemies 104 and 110 do differently: their jump, its
// sound, and their pictures (the right row is the left one moved down).
struct JUMPER
{
	int jump_vy;
	int jump_vx;
	int jump_sound;
	bool silent_while_hidden; // no jump sound while the player is hidden
	NPC_FRAME_ROW left;
	int right_dy;
};

// The jumpers' near window: within 0x14000 each way horizontally and 0x8000
// vertically, bounds included.
bool JumperNearPlayer(const NPCHAR *npc)
{
	return NpcPlayerWithinInclusive(npc, 0x14000, 0x14000, 0x8000, 0x8000);
}

void JumperJump(NPCHAR *npc, const JUMPER &kind)
{
	NpcFacePlayerTiesLeft(npc);
	npc->action_no = 10;
	npc->anim_frame = 2;
	npc->vy = kind.jump_vy;
	npc->vx = NpcTowardFacing(npc, kind.jump_vx);
	if (!kind.silent_while_hidden || !(gMC.state & MY_STATE_HIDDEN))
		PlaySoundObject(kind.jump_sound, SOUND_PLAY_ONCE);
}

// A jumper that rests, croaks and jumps at a player close by (or at once
// when hurt); spawned with FACING_TOWARD_PLAYER it drops in from above,
// through the map for its first 40 frames.
void ActJumper(NPCHAR *npc, const JUMPER &kind)
{
	bool jump_test = true;
	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		npc->vy = 0;
		NpcToState(npc, 1);
		if (npc->direction == FACING_TOWARD_PLAYER)
		{
			npc->direction = Random(0, 1) != 0 ? FACING_LEFT : FACING_RIGHT;
			npc->anim_frame = 2;
			npc->action_no = 3;
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			jump_test = false;
			break;
		}
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		// fall through
	case 1: // resting
		++npc->action_wait;
		if (Random(0, 50) == 1)
		{
			NpcToState(npc, 2);
			NpcSetFrame(npc, 0);
			jump_test = false;
		}
		break;

	case 2: // croaking
		++npc->action_wait;
		NpcAnimate(npc, 2, 0, 1);
		if (npc->action_wait > 18)
			npc->action_no = 1;
		break;

	case 3: // dropped in
		if (++npc->action_wait > 40)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, 0);
		}
		break;

	case 10:
		npc->action_no = 11;
		// fall through
	case 11: // in the air
		if (npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		{
			npc->direction = FACING_RIGHT;
			npc->vx = -npc->vx;
		}
		if (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		{
			npc->direction = FACING_LEFT;
			npc->vx = -npc->vx;
		}
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, 0);
		}
		break;
	}

	if (jump_test && npc->action_no < 10 && npc->action_no != 3 && npc->action_wait > 10)
	{
		bool jump = false;
		if (JumperNearPlayer(npc))
			jump = Random(0, 50) == 2;
		if (npc->hurt_timer != 0 || jump)
			JumperJump(npc, kind);
	}

	NpcFall(npc, 0x80, 0x5FF);
	NpcMove(npc);
	NpcSetRectRows(npc, kind.left, 0, kind.right_dy);
}

} // namespace

// Type 104: a jumping enemy.
void ActNpc104(NPCHAR *npc)
{
	constexpr JUMPER kJumper = {-0x5FF, 0x200, 30, true, {0, 112, 32, 32, 3}, 32};
	ActJumper(npc, kJumper);
}

// Type 105: a marker that rises a pixel a frame for its first four
// frames and is gone after 31. Its spawner may leave it on frame 1, which
// shows nothing.
void ActNpc105(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{128, 32, 144, 48}, {128, 32, 128, 32}};

	if (++npc->action_wait > 30)
	{
		NpcRemove(npc);
		return;
	}
	if (npc->action_wait <= 4)
		npc->y -= 0x200;

	npc->rect = NpcFrame(frames, npc->anim_frame);
}

// Type 106: an invisible spawner of one rising marker, half a tile above it
// (from slot 0x180 on). It draws nothing.
void ActNpc106(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		NpcSpawn(npc, 105, 0, -0x1000, 0, 0, 0, nullptr, 0x180);
		npc->action_no = 1;
	}
}

// Type 107: a character at a machine. The script has it work the machine
// (state 10), stop, shake it, see it smoke and bang, and work it again
// (states 18 to 20); other states show it sitting, turned away or busy, and
// state 110 blows it up.
void ActNpc107(NPCHAR *npc)
{
	constexpr RECT frames[10] = {{144, 0, 160, 24}, {160, 0, 176, 24}, {176, 0, 192, 24}, {192, 0, 208, 24},
		{208, 0, 224, 24}, {224, 0, 240, 24}, {176, 0, 192, 24}, {192, 0, 208, 24}, {208, 0, 224, 24},
		{192, 0, 208, 24}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			npc->anim_frame = 5;
		break;

	case 10: // working the machine
		npc->anim_wait = 0;
		NpcToState(npc, 11);
		SmokeHere(npc, 4);
		// fall through
	case 11:
		if (++npc->anim_wait > 1)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
			PlaySoundObject(43, SOUND_PLAY_ONCE);
		}
		if (npc->anim_frame > 1)
			npc->anim_frame = 0;
		if (++npc->action_wait > 100)
			npc->action_no = 12;
		break;

	case 12:
		npc->anim_frame = 1;
		NpcToState(npc, 13);
		// fall through
	case 13:
		if (++npc->action_wait > 50)
			npc->action_no = 14;
		break;

	case 14:
		npc->x -= 0x200;
		NpcToState(npc, 15);
		// fall through
	case 15: // shaking the machine
		if (npc->action_wait & 2)
		{
			npc->x += 0x200;
			PlaySoundObject(11, SOUND_PLAY_ONCE);
		}
		else
		{
			npc->x -= 0x200;
		}
		if (++npc->action_wait > 50)
			npc->action_no = 16;
		break;

	case 16: // the bang
		NpcToState(npc, 17);
		npc->anim_frame = 2;
		PlaySoundObject(12, SOUND_PLAY_ONCE);
		SmokeHere(npc, 8);
		// fall through
	case 17:
		if (++npc->action_wait > 150)
			npc->action_no = 18;
		break;

	case 18:
		NpcToState(npc, 19);
		npc->anim_frame = 3;
		npc->anim_wait = 1;
		// fall through
	case 19: // working it again, clanking at each round
		if (++npc->anim_wait > 3)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 4)
		{
			npc->anim_frame = 3;
			PlaySoundObject(11, SOUND_PLAY_ONCE);
		}
		if (++npc->action_wait > 100)
		{
			npc->action_no = 20;
			PlaySoundObject(12, SOUND_PLAY_ONCE);
			SmokeHere(npc, 4);
		}
		break;

	case 20:
		npc->anim_frame = 4;
		break;

	case 21:
		npc->action_no = 22;
		npc->anim_frame = 5;
		PlaySoundObject(51, SOUND_PLAY_ONCE);
		break;

	case 100:
		NpcStartLoop(npc, 101, 6);
		break;
	case 101:
		NpcAnimate(npc, 4, 6, 9);
		break;

	case 110: // blown up
		SetDestroyNpChar(npc->x, npc->y, 0x2000, 16);
		NpcRemove(npc);
		return;
	}

	NpcSetRect(npc, frames);
}

// Type 108: a shot that flies straight on until it meets a tile or ages.
void ActNpc108(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW frames = {96, 48, 16, 16, 3};
	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcAnimate(npc, 1, 0, 2);
	NpcProjectileAge(npc, 300);
	npc->rect = NpcRowFrame(frames, npc->anim_frame);
}

// Type 109: a standing character that blinks and turns to a player close
// by; the script can make it burst into smoke. Put in state 0 with
// action_wait 1 it waits one frame more before it stands.
void ActNpc109(NPCHAR *npc)
{
	constexpr RECT left[2] = {{240, 0, 256, 24}, {256, 0, 272, 24}};
	constexpr RECT right[2] = {{240, 24, 256, 48}, {256, 24, 272, 48}};

	switch (npc->action_no)
	{
	case 0:
		if (--npc->action_wait != 0)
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

	case 10: // the burst
		npc->action_no = 0;
		PlaySoundObject(12, SOUND_PLAY_ONCE);
		SmokeHere(npc, 8);
		break;
	}

	NpcFall(npc, 0x40, 0x5FF);
	npc->y += npc->vy;

	NpcSetRect(npc, left, right);
}

// Type 110: the small jumping enemy, a lighter and always audible 104.
void ActNpc110(NPCHAR *npc)
{
	constexpr JUMPER kJumper = {-0x2FF, 0x100, 6, false, {96, 128, 16, 16, 3}, 16};
	ActJumper(npc, kJumper);
}

// Type 111: a look-alike of the player, a tile above its place, that waits,
// hops, lands and teleports away: for 64 frames its picture shrinks from
// below, flickering, and then it is gone.
void ActNpc111(NPCHAR *npc)
{
	constexpr RECT left[2] = {{0, 0, 16, 16}, {16, 0, 32, 16}};
	constexpr RECT right[2] = {{0, 16, 16, 32}, {16, 16, 32, 32}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->action_no = 1;
		npc->y -= 0x2000;
		break;

	case 1:
		if (++npc->action_wait > 20)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
			npc->vy = -0x2FF;
		}
		break;

	case 2: // the hop
		if (npc->vy > 0)
			npc->hit_box.bottom = 0x2000;
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, 3);
		}
		break;

	case 3:
		if (++npc->action_wait > 40)
		{
			npc->action_no = 4;
			npc->action_wait = 64;
			PlaySoundObject(29, SOUND_PLAY_ONCE);
		}
		break;

	case 4: // teleporting away
		npc->anim_frame = 0;
		if (npc->action_wait-- == 1)
		{
			NpcRemove(npc);
			return;
		}
		break;
	}

	npc->vy += 0x40;
	npc->y += npc->vy;

	NpcSetRect(npc, left, right);
	ShiftForAltSprite(npc);
	if (npc->action_no == 4)
		NpcTeleportCut(npc);
}

// Type 112: a look-alike of the player that arrives by teleport half a tile
// below and a tile right of its place: for 64 frames its picture grows from
// the top, flickering; then it drops to the floor.
void ActNpc112(NPCHAR *npc)
{
	constexpr RECT left[2] = {{0, 0, 16, 16}, {16, 0, 32, 16}};
	constexpr RECT right[2] = {{0, 16, 16, 32}, {16, 16, 32, 32}};

	if (npc->action_no <= 3)
		ArriveByTeleport(npc, 0, 0x2000);

	npc->vy += 0x40;
	npc->y += npc->vy;

	NpcSetRect(npc, left, right);
	ShiftForAltSprite(npc);
	if (npc->action_no == 1)
		NpcTeleportCut(npc);
}

// Type 113: a scripted character that stands and blinks, walks (state 3),
// shows one picture (state 5) or arrives by teleport half a tile below and
// a tile left of its place (state 30), as type 112 does.
void ActNpc113(NPCHAR *npc)
{
	constexpr RECT left[7] = {{224, 0, 240, 16}, {240, 0, 256, 16}, {256, 0, 272, 16}, {224, 0, 240, 16},
		{272, 0, 288, 16}, {224, 0, 240, 16}, {288, 0, 304, 16}};

	switch (npc->action_no)
	{
	case 0: // standing, blinking now and then
	case 1:
	case 2:
		NpcIdleAndBlink(npc, 120, 10, 8);
		break;

	case 3: // walk
	case 4:
		if (npc->action_no == 3)
			NpcStartLoop(npc, 4, 2);
		else
			NpcAnimate(npc, 4, 2, 5);
		npc->x += NpcTowardFacing(npc, 0x200);
		break;

	case 5:
		npc->anim_frame = 6;
		break;

	case 30: // arriving by teleport
		npc->hit_box.bottom = 0x2000;
		// fall through
	case 31:
	case 32:
	case 33:
		ArriveByTeleport(npc, 30, -0x2000);
		break;
	}

	npc->vy += 0x40;
	npc->y += npc->vy;

	NpcSetRectShifted(npc, left, 0, 16);
	if (npc->action_no == 31)
		NpcTeleportCut(npc);
}

// Type 114: a block that rests on the floor and falls when it has none.
// Falling above the player it crushes him (damage 127); below him, and at
// rest, it is solid. A full fall lands with smoke, a thud and a quake.
void ActNpc114(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{144, 112, 160, 136}, {160, 112, 176, 136}, {176, 112, 192, 136}};

	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x800;
		npc->action_no = 1;
		// fall through
	case 1: // resting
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
				SmokeHere(npc, 4);
				PlaySoundObject(26, SOUND_PLAY_ONCE);
				SetQuake(10);
			}
			npc->action_no = 1;
			npc->anim_frame = 0;
			npc->contact_damage = 0;
			npc->attr_bits |= NPC_ATTR_PUSH_HARD;
		}
		break;
	}

	NpcFall(npc, 0x20, 0x5FF);
	npc->y += npc->vy;

	NpcSetRect(npc, frames);
}

// Type 115: an enemy that sleeps until the player comes near or shoots it,
// then leaps at him again and again, every third leap a long one that
// hurts; it goes back to sleep when it lands with the player far off. The
// script can make it vanish in smoke (state 30) or knock it out (state 50).
void ActNpc115(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {0, 120, 24, 24, 6};

	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		NpcToState(npc, 1);
		npc->counter1 = 0;
		// fall through
	case 1: // asleep
		if (NpcPlayerWithin(npc, 0xC000, 0xC000, 0xC000, 0x4000) || npc->hurt_timer != 0)
			npc->action_no = 10;
		break;

	case 10: // waking
		npc->anim_frame = 1;
		NpcFacePlayer(npc);
		if (++npc->action_wait > 20)
			NpcToState(npc, 20);
		break;

	case 20: // crouching
		npc->vx = 0;
		npc->contact_damage = 0;
		if (++npc->anim_wait > 2)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 2)
		{
			NpcFacePlayer(npc);
			npc->vx = NpcTowardFacing(npc, 0x200);
			++npc->counter1;
			npc->action_no = 21;
			npc->vy = -0x400;
			if (npc->counter1 > 2) // the long leap
			{
				npc->vx = NpcTowardFacing(npc, 0x400);
				npc->anim_frame = 4;
				npc->counter1 = 0;
				npc->contact_damage = 5;
				PlaySoundObject(102, SOUND_PLAY_ONCE);
			}
			else
			{
				PlaySoundObject(30, SOUND_PLAY_ONCE);
			}
		}
		break;

	case 21: // in the air
		if (NpcOnFloor(npc))
		{
			PlaySoundObject(23, SOUND_PLAY_ONCE);
			NpcSetFrame(npc, 1);
			npc->action_no = 20;
			npc->contact_damage = 0;
			const bool near = NpcPlayerWithinInclusive(npc, 0x12000, 0x12000, 0x12000, 0x6000);
			if (!near)
				npc->action_no = 0;
		}
		break;

	case 30: // gone in smoke
		NpcSmokeBurst(npc, 8);
		npc->anim_frame = 0;
		npc->action_no = 0;
		break;

	case 50: // knocked out
		npc->attr_bits &= ~(NPC_ATTR_PUSH_SOFT | NPC_ATTR_SHOOTABLE);
		npc->action_no = 51;
		npc->anim_frame = 4;
		npc->contact_damage = 0;
		npc->vy = -0x200;
		PlaySoundObject(51, SOUND_PLAY_ONCE);
		// fall through
	case 51:
		if (NpcOnFloor(npc))
		{
			PlaySoundObject(23, SOUND_PLAY_ONCE);
			npc->anim_frame = 5;
			npc->vx = 0;
			npc->action_no = 52;
		}
		break;
	}

	npc->x += npc->vx;
	NpcFall(npc, npc->action_no < 51 ? 0x40 : 0x20, 0x5FF);
	npc->y += npc->vy;

	NpcSetRectRows(npc, left, 0, 24);
}

// Type 116: a wide picture.
void ActNpc116(NPCHAR *npc)
{
	constexpr RECT picture = {272, 184, 320, 200};

	npc->rect = picture;
}

// Type 117: a scripted character: it stands, walks (state 3), collapses in
// smoke (state 5), walks up to the player (state 10), shows one of two
// pictures (20, 21), is knocked back (30) or backs away (70). It falls only
// while it stands, walks or is knocked back; elsewhere it keeps its
// vertical speed.
void ActNpc117(NPCHAR *npc)
{
	constexpr RECT left[10] = {{0, 96, 16, 112}, {16, 96, 32, 112}, {0, 96, 16, 112}, {32, 96, 48, 112},
		{0, 96, 16, 112}, {176, 96, 192, 112}, {112, 96, 128, 112}, {160, 96, 176, 112}, {144, 96, 160, 112},
		{48, 96, 64, 112}};

	switch (npc->action_no)
	{
	case 0:
		NpcFaceIfTowardPlayer(npc);
		npc->action_no = 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		// fall through
	case 1:
		npc->vx = 0;
		npc->vy += 0x40;
		break;

	case 3: // walk
	case 4:
		if (npc->action_no == 3)
			NpcStartLoop(npc, 4, 1);
		else
			NpcAnimate(npc, 4, 1, 4);
		npc->vx = NpcTowardFacing(npc, 0x200);
		npc->vy += 0x40;
		break;

	case 5: // collapse
		npc->anim_frame = 5;
		npc->action_no = 6;
		SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
		break;
	case 6:
		npc->anim_frame = 5;
		break;

	case 10: // walk up to the player
	case 11:
		if (npc->action_no == 10)
		{
			NpcStartLoop(npc, 11, 1);
			NpcFacePlayer(npc);
		}
		else
		{
			NpcAnimate(npc, 4, 1, 4);
		}
		npc->x += NpcTowardFacing(npc, 0x200);
		if (npc->x - 0x27FF <= gMC.x && gMC.x <= npc->x + 0x27FF)
			npc->action_no = 0;
		break;

	case 20:
		npc->vx = 0;
		npc->anim_frame = 6;
		break;
	case 21:
		npc->vx = 0;
		npc->anim_frame = 9;
		break;

	case 30: // knocked back
		npc->vy = -0x400;
		NpcToState(npc, 31);
		npc->anim_frame = 7;
		npc->vx = -NpcTowardFacing(npc, 0x200);
		// fall through
	case 31:
		npc->anim_frame = 7;
		npc->vx = -NpcTowardFacing(npc, 0x200);
		if (++npc->action_wait > 1 && NpcOnFloor(npc))
			npc->action_no = 32;
		npc->vy += 0x40;
		break;
	case 32:
		npc->anim_frame = 8;
		npc->vx = 0;
		npc->vy += 0x40;
		break;

	case 70: // back away
		NpcToState(npc, 71);
		npc->anim_frame = 1;
		// fall through
	case 71:
		npc->x -= NpcTowardFacing(npc, 0x100);
		NpcAnimate(npc, 8, 1, 4);
		break;
	}

	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	NpcSetRectShifted(npc, left, 0, 16);
}

// Type 118: a gunner the script sets going (state 10): it waits, runs,
// brakes and fires, up over its head when the player is behind it. While
// any missile explosion of the player is alive it takes cover for a while,
// blocking shots, and then starts over.
void ActNpc118(NPCHAR *npc)
{
	constexpr RECT left[9] = {{0, 32, 32, 56}, {32, 32, 64, 56}, {64, 32, 96, 56}, {96, 32, 128, 56},
		{0, 32, 32, 56}, {128, 32, 160, 56}, {0, 32, 32, 56}, {0, 32, 32, 56}, {160, 32, 192, 56}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		break;
	case 1: // waiting for the script
		break;

	case 10: // the start
		npc->action_no = 11;
		npc->action_wait = Random(50, 100);
		npc->anim_frame = 0;
		NpcFacePlayer(npc);
		npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		// fall through
	case 11:
		if (--npc->action_wait == 0)
			npc->action_no = 13;
		break;

	case 13:
		npc->action_no = 14;
		npc->anim_frame = 3;
		npc->action_wait = Random(50, 100);
		NpcFacePlayer(npc);
		// fall through
	case 14: // running
		NpcAnimate(npc, 2, 3, 6);
		NpcAccelerateTowardFacing(npc, 0x40);
		if (--npc->action_wait == 0)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			NpcToState(npc, 20);
			PlaySoundObject(103, SOUND_PLAY_ONCE);
		}
		break;

	case 20: // braking
		NpcFacePlayer(npc);
		npc->vx = npc->vx * 8 / 9;
		if (++npc->anim_frame > 1)
			npc->anim_frame = 0;
		if (++npc->action_wait > 50)
			NpcToState(npc, 21);
		break;

	case 21: // firing
		if (++npc->action_wait % 4 == 1)
		{
			if (PlayerBehind(npc))
			{
				npc->anim_frame = 2;
				NpcSpawn(npc, 123, 0, -0x1000, 0, 0, FACING_UP);
			}
			else
			{
				npc->anim_frame = 0;
				const int direction = npc->direction == FACING_LEFT ? FACING_LEFT : FACING_RIGHT;
				NpcSpawn(npc, 123, NpcTowardFacing(npc, 0x1000), 0x800, 0, 0, direction);
				npc->x -= NpcTowardFacing(npc, 0x200); // the recoil
			}
		}
		if (npc->action_wait > 30)
			npc->action_no = 10;
		break;

	case 30: // under cover
		if (++npc->anim_frame > 8)
			npc->anim_frame = 7;
		if (++npc->action_wait > 30)
		{
			npc->action_no = 10;
			npc->anim_frame = 0;
		}
		break;
	}

	// A missile explosion of the player's sends it under cover, blocking
	// shots; it stops where it is.
	const bool takes_cover = npc->action_no >= 10 && npc->action_no <= 29 && CountArmsBullet(6) != 0;
	if (takes_cover)
	{
		npc->anim_frame = 7;
		NpcToState(npc, 30);
		npc->vx = 0;
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
	}
	else
	{
		NpcClampVx(npc, 0x1FF);
	}
	NpcPhysicsTail(npc, 0x20, 0x5FF);

	NpcSetRectShifted(npc, left, 0, 24);
}

// Type 119: a narrow picture.
void ActNpc119(NPCHAR *npc)
{
	constexpr RECT picture = {248, 184, 272, 200};

	npc->rect = picture;
}
