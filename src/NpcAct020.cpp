// NPC behaviours 020 to 039: animated and still objects, the hopping and
// fluttering flyers, the diving and the hanging flyer, the bouncing shot and
// the jumping shooter that fires it, the spitting enemy, and two characters
// that react to the player.
#include "NpcAct.h"

namespace
{

// The differences between the large (24) and the small (28) hopping flyer.
struct HOPPER
{
	int jump_vy;        // the speed of the jump
	int jump_sound;     // the sound of the jump
	int flutter_vy;     // the rise turns to the flutter once vy is above this
	int gravity;        // of the tail
	int flutter_sound;  // every fourth frame of the flutter
	bool floor_bounce;  // the flutter bounces off floors
	int falling_damage; // contact damage once the flutter ends
	int landing_sound;
	int landing_quake; // 0: none
	NPC_FRAME_ROW frames;
	int right_dy; // the right-facing row lies this much lower
};

constexpr HOPPER kLargeHopper = {-0x5FF, 108, 0x200, 0x20, 110, false, 12, 26, 30, {0, 0, 24, 24, 6}, 24};
constexpr HOPPER kSmallHopper = {-0x4CC, 30, 0x100, 0x40, 109, true, 3, 23, 0, {0, 48, 16, 16, 6}, 16};

// The flight of the flutter: seeks the player's x and the height it began
// at, both speeds limited to 0x200, and moves; no gravity.
void HopperFlightStep(NPCHAR *npc)
{
	npc->vx += npc->x < gMC.x ? 0x20 : -0x20;
	npc->vy += npc->y > npc->target_y ? -0x10 : 0x10;
	NpcClampVy(npc, 0x200);
	NpcClampVx(npc, 0x200);
	NpcMove(npc);
}

// The jump: frame 0, then the crouch of state 2.
void HopperJump(NPCHAR *npc)
{
	npc->anim_frame = 0;
	NpcToState(npc, 2);
}

// Types 24 and 28: it crouches while the player is near, hops toward him
// when he comes nearer or a shot hits it, flutters after him at the height
// it reached and drops once it bumps into something or tires.
void ActHopper(NPCHAR *npc, const HOPPER &kind)
{
	bool flew = false;

	switch (npc->action_no)
	{
	case 0:
		npc->y += 0x600;
		npc->action_no = 1;
		// fall through
	case 1:
		if (npc->action_wait >= 8 && NpcPlayerWithin(npc, 0x10000, 0x10000, 0x10000, 0x6000))
		{
			NpcFacePlayer(npc);
			npc->anim_frame = 1;
		}
		else
		{
			if (npc->action_wait < 8)
				++npc->action_wait;
			npc->anim_frame = 0;
		}

		if (npc->hurt_timer != 0)
			HopperJump(npc);
		else if (npc->action_wait >= 8 && NpcPlayerWithin(npc, 0xC000, 0xC000, 0xC000, 0x6000))
			HopperJump(npc);
		break;

	case 2: // crouch
		if (++npc->action_wait > 8)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->vy = kind.jump_vy;
			PlaySoundObject(kind.jump_sound, SOUND_PLAY_ONCE);
			if (gMC.x < npc->x)
			{
				npc->direction = FACING_LEFT;
				npc->vx = -0x100;
			}
			else
			{
				npc->direction = FACING_RIGHT;
				npc->vx = 0x100;
			}
		}
		break;

	case 3: // rising
		if (npc->vy > kind.flutter_vy)
		{
			npc->target_y = npc->y;
			npc->anim_frame = 3;
			NpcToState(npc, 4);
			HopperFlightStep(npc);
			flew = true;
		}
		break;

	case 4: // flutter
		++npc->action_wait;
		NpcFacePlayerTiesLeft(npc);
		if ((npc->hit_flags & (HIT_WALL_LEFT | HIT_CEILING | HIT_WALL_RIGHT)) || npc->action_wait > 100)
		{
			npc->contact_damage = kind.falling_damage;
			npc->action_no = 5;
			npc->anim_frame = 2;
			npc->vx /= 2;
			break;
		}
		if (npc->action_wait % 4 == 1)
			PlaySoundObject(kind.flutter_sound, SOUND_PLAY_ONCE);
		NpcAnimate(npc, 0, 3, 5);
		if (kind.floor_bounce && NpcOnFloor(npc))
			npc->vy = -0x200;
		HopperFlightStep(npc);
		flew = true;
		break;

	case 5: // falling
		if (NpcOnFloor(npc))
		{
			npc->contact_damage = 2;
			npc->vx = 0;
			npc->anim_frame = 0;
			NpcToState(npc, 1);
			PlaySoundObject(kind.landing_sound, SOUND_PLAY_ONCE);
			if (kind.landing_quake != 0)
				SetQuake(kind.landing_quake);
		}
		break;

	default:
		break;
	}

	if (!flew)
		NpcPhysicsTail(npc, kind.gravity, 0x5FF);

	NpcSetRectRows(npc, kind.frames, 0, kind.right_dy);
}

// One bouncing shot (type 33) at a random point around the NPC, fired up and
// to either side: draws vy, vx, the y offset, then the x offset.
void SpawnBouncingShot(const NPCHAR *npc)
{
	const int vy = Random(-0x400, 0);
	const int vx = Random(-0x400, 0x400);
	const int dy = Random(-12, 12);
	const int dx = Random(-12, 12);
	NpcSpawn(npc, 33, dx * 0x200, dy * 0x200, vx, vy);
}

// Type 35's death below 90 life: debris and experience, and it stays in its
// slot as a corpse (state 3) that cannot be shot and deals no damage; no
// flag is set. Whether it died.
bool SpitterDies(NPCHAR *npc)
{
	if (npc->life >= 90)
		return false;
	PlaySoundObject(71, SOUND_PLAY_ONCE);
	SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
	SetExpObjects(npc->x, npc->y, npc->exp);
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	npc->action_no = 3;
	npc->action_wait = 1;
	npc->anim_frame = 2;
	npc->contact_damage = 0;
	return true;
}

} // namespace

// Type 20: a picture of three frames; facing left it shows the first picture
// whatever the frame.
void ActNpc020(NPCHAR *npc)
{
	constexpr RECT rcLeft[3] = {{288, 16, 320, 40}, {288, 16, 320, 40}, {288, 16, 320, 40}};
	constexpr RECT rcRight[3] = {{288, 40, 320, 64}, {288, 40, 320, 64}, {288, 64, 320, 88}};

	NpcAnimate(npc, 3, 0, 2);
	NpcSetRect(npc, rcLeft, rcRight);
}

// Type 21: an open chest, a still picture. Placed facing right it sits one
// tile lower.
void ActNpc021(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			npc->y += 0x2000;
	}

	npc->rect = RECT{224, 40, 240, 48};
}

// Type 22: the teleporter. It stands dark until the script switches it on
// (state 1); then it flickers between its two pictures every frame.
void ActNpc022(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		break;
	case 1:
		npc->anim_frame = npc->anim_frame == 0 ? 1 : 0;
		break;
	default:
		break;
	}

	static const RECT rc[2] = {
		{240, 16, 264, 48},
		{248, 152, 272, 184},
	};
	NpcSetRect(npc, rc);
}

// Type 23: one 32-pixel picture drawn as eight 4-pixel strips in turn.
void ActNpc023(NPCHAR *npc)
{
	constexpr RECT rc[8] = {{264, 16, 288, 20}, {264, 20, 288, 24}, {264, 24, 288, 28}, {264, 28, 288, 32},
		{264, 32, 288, 36}, {264, 36, 288, 40}, {264, 40, 288, 44}, {264, 44, 288, 48}};

	NpcAnimate(npc, 1, 0, 7);
	NpcSetRect(npc, rc);
}

// Type 24: the large hopping flyer; its landing shakes the screen.
void ActNpc024(NPCHAR *npc)
{
	ActHopper(npc, kLargeHopper);
}

// Type 25: a block that climbs two legs of 64 pixels and sinks back, with a
// pause before each leg.
void ActNpc025(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->x += 0x1000;
		npc->action_no = 1;
		NpcSetFrame(npc, 0);
		// fall through
	case 1:
	case 3:
	case 5:
	case 7: // wait
		if (++npc->action_wait > 150)
			NpcToState(npc, npc->action_no + 1);
		break;

	case 2:
	case 4: // rise
	case 6:
	case 8: // sink
		if (++npc->action_wait <= 64)
			npc->y += npc->action_no <= 4 ? -0x200 : 0x200;
		else
			NpcToState(npc, npc->action_no == 8 ? 1 : npc->action_no + 1);
		break;

	default:
		break;
	}

	const int state = npc->action_no;
	if (state == 2 || state == 4 || state == 6 || state == 8)
		NpcAnimate(npc, 1, 0, 1);

	constexpr RECT rc[2] = {{256, 64, 288, 80}, {256, 80, 288, 96}};
	NpcSetRect(npc, rc);
}

// Type 26: a flyer that hovers about a point near its spawn and dives on the
// player passing below; after a landing it hovers a while before the next.
void ActNpc026(NPCHAR *npc)
{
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
		npc->counter1 = 120;
		npc->action_no = 1;
	}
		// fall through
	case 1: // hover
		NpcFacePlayer(npc);
		npc->vx += NpcStepTowardOrRest(npc->x, npc->target_x, 0x10);
		npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 0x10);
		NpcClampVx(npc, 0x200);
		NpcClampVy(npc, 0x200);

		if (npc->counter1 < 120)
			++npc->counter1;
		if (npc->counter1 == 120 && NpcPlayerWithin(npc, 0x1000, 0x1000, 0, 0xC000))
		{
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
			npc->vy = 0;
			npc->action_no = 3;
			npc->vx /= 2;
		}
		else
		{
			npc->y += npc->vy;
		}
		npc->x += npc->vx;
		break;

	case 3: // dive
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

	NpcSetRectRows(npc, {32, 80, 16, 16, 4}, 0, 16);
}

// Type 27: a still picture.
void ActNpc027(NPCHAR *npc)
{
	npc->rect = RECT{96, 64, 128, 88};
}

// Type 28: the small hopping flyer; its flutter bounces off floors.
void ActNpc028(NPCHAR *npc)
{
	ActHopper(npc, kSmallHopper);
}

// Type 29: a character who looks up while the player stands close by.
void ActNpc029(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_wait = 0;
		// fall through
	case 1:
		npc->anim_frame = NpcPlayerWithin(npc, 0x6000, 0x6000, 0x6000, 0x2000) ? 1 : 0;
		break;

	default:
		break;
	}

	constexpr RECT rcLeft[2] = {{0, 192, 16, 216}, {16, 192, 32, 216}};
	constexpr RECT rcRight[2] = {{0, 216, 16, 240}, {16, 216, 32, 240}};
	NpcSetRect(npc, rcLeft, rcRight);
}

// Type 30: a character who stands and blinks facing left, and otherwise lies
// a tile lower, asleep, breathing out a caret now and then.
void ActNpc030(NPCHAR *npc)
{
	if (npc->direction == FACING_LEFT)
	{
		NpcIdleAndBlink(npc, 120, 10, 8);
	}
	else
	{
		if (npc->action_no == 0)
		{
			npc->y += 0x2000;
			npc->action_no = 1;
			npc->anim_frame = 2;
		}

		if (++npc->action_wait > 100)
		{
			npc->action_wait = 0;
			SetCaret(npc->x, npc->y - 0x400, 5, 0);
		}
	}

	constexpr RECT rc[3] = {{48, 0, 64, 16}, {48, 16, 64, 32}, {0, 32, 16, 48}};
	NpcSetRect(npc, rc);
}

// Type 31: a flyer that hangs blinking until the player passes below, drops
// once he moves away or shoots it, and then chases him for good.
void ActNpc031(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1: // hanging
		NpcBlinkStart(npc, 120, 10, 2);
		if (NpcPlayerWithin(npc, 0x1000, 0x1000, 0x1000, 0xC000))
		{
			npc->anim_frame = 0;
			npc->action_no = 3;
		}
		break;

	case 2: // blink
		NpcBlinkHold(npc, 8, 1);
		break;

	case 3: // awake
		npc->anim_frame = 0;
		if (npc->hurt_timer != 0 || gMC.x < npc->x - 0x2800 || gMC.x > npc->x + 0x2800)
		{
			NpcToState(npc, 4);
			NpcSetFrame(npc, 1);
		}
		break;

	case 4: // falling
	{
		NpcFall(npc, 0x20, 0x5FF);
		++npc->action_wait;
		bool ends = false;
		if (NpcOnFloor(npc))
		{
			npc->vy = -0x200;
			ends = true;
		}
		else if (npc->action_wait >= 20 && npc->y > gMC.y - 0x2000)
		{
			ends = true;
		}
		if (ends)
		{
			npc->target_y = npc->y;
			NpcSetFrame(npc, 2);
			npc->action_no = 5;
		}
		break;
	}

	case 5: // flight
		NpcAnimate(npc, 1, 2, 4);
		if (npc->x < gMC.x)
		{
			npc->direction = FACING_RIGHT;
			npc->vx += 0x10;
		}
		else if (npc->x > gMC.x)
		{
			npc->direction = FACING_LEFT;
			npc->vx -= 0x10;
		}
		else
		{
			npc->direction = FACING_RIGHT;
		}
		npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 0x10);
		NpcClampVx(npc, 0x200);
		NpcClampVy(npc, 0x200);
		if (NpcOnFloor(npc))
			npc->vy = -0x200;
		if (npc->hit_flags & HIT_CEILING)
			npc->vy = 0x200;
		break;

	default:
		break;
	}

	NpcMove(npc);
	NpcSetRectRows(npc, {0, 80, 16, 16, 5}, 0, 16);
}

// Type 32: a picture of two frames.
void ActNpc032(NPCHAR *npc)
{
	constexpr RECT rc[2] = {{32, 96, 48, 112}, {48, 96, 64, 112}};

	NpcAnimate(npc, 2, 0, 1);
	NpcSetRect(npc, rc);
}

// Type 33: the bouncing shot. Walls end it, floors bounce it, ceilings do
// not stop it; it ends on its own after 250 frames.
void ActNpc033(NPCHAR *npc)
{
	if (npc->hit_flags & HIT_SIDE_WALLS)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		NpcRemove(npc);
	}
	else if (NpcOnFloor(npc))
	{
		npc->vy = -0x3D6;
	}
	else
	{
		npc->vy += 0x2A;
	}
	npc->y += npc->vy;
	npc->x += npc->vx;

	constexpr RECT rc[2] = {{240, 64, 256, 80}, {240, 80, 256, 96}};
	NpcAnimate(npc, 2, 0, 1);
	NpcSetRect(npc, rc);

	if (++npc->action_wait > 250)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		NpcRemove(npc);
	}
}

// Type 34: a picture by facing.
void ActNpc034(NPCHAR *npc)
{
	npc->rect = npc->direction == FACING_LEFT ? RECT{192, 48, 224, 64} : RECT{192, 184, 224, 200};
}

// Type 35: a stationary enemy that spits (type 103) each time a shot hits
// it. Worn down below 90 it dies where it stands and stays as a corpse that
// twitches twice.
void ActNpc035(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	case 1:
		if (SpitterDies(npc))
			break;
		if (npc->hurt_timer != 0)
		{
			NpcSpawn(npc, 103, NpcTowardFacing(npc, 0x1000), 0x1000, 0, 0, npc->direction);
			npc->anim_frame = 1;
			NpcToState(npc, 2);
		}
		break;

	case 2:
		if (SpitterDies(npc))
			break;
		if (++npc->action_wait > 20)
		{
			NpcToState(npc, 1);
			npc->anim_frame = 0;
		}
		break;

	case 3: // corpse
		++npc->action_wait;
		if (npc->action_wait == 50 || npc->action_wait == 60)
			npc->anim_frame = 3;
		if (npc->action_wait == 53 || npc->action_wait == 63)
			npc->anim_frame = 2;
		if (npc->action_wait > 100)
			npc->action_no = 4;
		break;

	default:
		break;
	}

	constexpr RECT rcLeft[4] = {{96, 64, 120, 96}, {120, 64, 144, 96}, {144, 64, 168, 96}, {168, 64, 192, 96}};
	NpcSetRectShifted(npc, rcLeft, 0, 32);
}

// Type 36: a shooter that fires a volley of three from the ground, jumps at
// the player, hovers at the top while it is healthy, and drops with a burst
// of bouncing shots (type 33).
void ActNpc036(NPCHAR *npc)
{
	bool gravity = true;
	bool faces = true;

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

	case 2: // volley
		if (++npc->action_wait > 16)
		{
			npc->action_wait = 0;
			--npc->counter1;
			int vx = 0;
			int vy = 0;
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
			NpcToState(npc, 4);
			npc->vy = -0x5CD;
			gravity = false;
			npc->vx = (gMC.x - npc->x) / 100;
		}
		break;

	case 4: // rising
		if (npc->vy >= -0x1FF)
		{
			if (npc->life > 60)
			{
				NpcToState(npc, 5);
				NpcSetFrame(npc, 4);
				npc->target_y = npc->y;
				gravity = false;
				faces = false;
			}
			else
			{
				npc->action_no = 6;
			}
		}
		break;

	case 5: // hover
		if (++npc->anim_wait > 1)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 5)
		{
			npc->anim_frame = 4;
			PlaySoundObject(47, SOUND_PLAY_ONCE);
		}
		if (++npc->action_wait > 100)
		{
			npc->action_no = 6;
			npc->anim_frame = 3;
		}
		npc->vy += npc->y < npc->target_y ? 0x40 : -0x40;
		NpcClampVy(npc, 0x200);
		if (npc->action_no == 5)
		{
			gravity = false;
			faces = false;
		}
		break;

	case 6: // dropping
		npc->contact_damage = gMC.y > npc->y + 0x2000 ? 10 : 0;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 7);
			npc->anim_frame = 2;
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			PlaySoundObject(25, SOUND_PLAY_ONCE);
			SetQuake(30);
			npc->contact_damage = 0;
			NpcSmokeBurst(npc, 8);
			for (int i = 0; i < 8; ++i)
				SpawnBouncingShot(npc);
		}
		break;

	case 7:
		npc->vx = 0;
		if (++npc->action_wait > 3)
			NpcToState(npc, 1);
		break;

	default:
		break;
	}

	if (gravity)
		npc->vy += 0x33;
	if (faces)
		NpcFacePlayerTiesLeft(npc);
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	constexpr RECT rcLeft[6] = {{0, 0, 40, 24}, {40, 0, 80, 24}, {80, 0, 120, 24},
		{120, 0, 160, 24}, {160, 48, 200, 72}, {200, 48, 240, 72}};
	NpcSetRectShifted(npc, rcLeft, 0, 24);
}

// Type 37: a picture of two frames.
void ActNpc037(NPCHAR *npc)
{
	constexpr RECT rc[2] = {{192, 64, 208, 80}, {208, 64, 224, 80}};

	NpcAnimate(npc, 1, 0, 1);
	NpcSetRect(npc, rc);
}

// Type 38: an animated object that the script puts out (state 10) in a puff
// of smoke; it then draws nothing.
void ActNpc038(NPCHAR *npc)
{
	constexpr RECT rc[4] = {{128, 64, 144, 80}, {144, 64, 160, 80}, {160, 64, 176, 80}, {176, 64, 192, 80}};

	switch (npc->action_no)
	{
	case 0:
		NpcAnimate(npc, 3, 0, 3);
		NpcSetRect(npc, rc);
		break;

	case 10:
		SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
		npc->action_no = 11;
		npc->rect = NPC_RECT_NONE;
		break;

	case 11:
		npc->rect = NPC_RECT_NONE;
		break;

	default:
		break;
	}
}

// Type 39: a picture by facing.
void ActNpc039(NPCHAR *npc)
{
	constexpr RECT rc[2] = {{224, 64, 240, 80}, {240, 64, 256, 80}};

	npc->anim_frame = npc->direction == FACING_LEFT ? 0 : 1;
	NpcSetRect(npc, rc);
}
