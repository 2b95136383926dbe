// NPC behaviours 080 to 099.
#include "NpcAct.h"

namespace
{

// A pickup's two pictures for each of the two amounts it is drawn for.
struct PICKUP_PICTURES
{
	int small_exp;
	RECT small[2];
	int large_exp;
	RECT large[2];
};

constexpr PICKUP_PICTURES kMissilePictures = {1, {{0, 80, 16, 96}, {16, 80, 32, 96}},
	3, {{0, 112, 16, 128}, {16, 112, 32, 128}}};
constexpr PICKUP_PICTURES kLifePictures = {2, {{32, 80, 48, 96}, {48, 80, 64, 96}},
	6, {{64, 80, 80, 96}, {80, 80, 96, 96}}};

// A dropped pickup (direction 0) lasts this many frames, blinks through its
// last ones and shows the puff it goes in for the final three.
constexpr int kBlinkAge = 500;
constexpr int kPuffAge = 547;
constexpr int kLastAge = 550;
constexpr RECT kPuffPicture = {16, 0, 32, 16};

// On the wind backgrounds pickups drift left and are lost left of this x.
constexpr int kWindEdgeX = 0xA000;
constexpr int kWindLeftmostX = -0x600;

bool WindBlows()
{
	return gBack.type == 5 || gBack.type == 6;
}

// The drift on a wind background: a random start speed, then a steady pull
// to the left; what it meets sends it back a little.
void PickupDrift(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->vy = Random(-0x20, 0x20);
		npc->vx = Random(127, 256);
	}

	npc->vx -= 8;
	if (npc->x < kWindEdgeX)
		NpcRemove(npc);
	if (npc->x < kWindLeftmostX)
		npc->x = kWindLeftmostX;

	NpcWindRebound(npc);
	NpcMove(npc);
}

// Types 86 and 87. Placed ones (any direction but 0) stand still off the
// wind, never age and keep their first picture; drops (direction 0) flash
// between their two pictures and expire. An amount without pictures keeps
// whatever picture the record has.
void ActPickup(NPCHAR *npc, const PICKUP_PICTURES &pictures)
{
	if (npc->direction == FACING_LEFT)
		NpcAnimate(npc, 2, 0, 1);

	if (WindBlows())
		PickupDrift(npc);

	if (npc->exp == pictures.small_exp)
		npc->rect = NpcFrame(pictures.small, npc->anim_frame);
	else if (npc->exp == pictures.large_exp)
		npc->rect = NpcFrame(pictures.large, npc->anim_frame);

	if (npc->direction != FACING_LEFT)
		return;

	++npc->counter1;
	if (npc->counter1 > kBlinkAge && (npc->counter1 & 2))
		npc->rect.right = 0;
	if (npc->counter1 > kPuffAge)
		npc->rect = kPuffPicture;
	if (npc->counter1 > kLastAge)
		NpcRemove(npc);
}


// The blink of a character the script has put in a resting state: while
// anim_wait counts down it shows `closed`, else `open`, and Random(0, 100)
// == 1 closes its eyes for 30 frames.
void BlinkWhileCounting(NPCHAR *npc, int open, int closed)
{
	if (npc->anim_wait != 0)
	{
		npc->anim_frame = closed;
		--npc->anim_wait;
	}
	else
	{
		npc->anim_frame = open;
		if (Random(0, 100) == 1)
			npc->anim_wait = 30;
	}
}

// The two random pauses of a seated character, tested every frame of its
// idle state (the second wins): a nod (state 2, frame 1), then a look up
// (state 3, frame 2).
void SeatedPauses(NPCHAR *npc)
{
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
}

// What tells the four fans apart: the row of their pictures, the direction
// of their wind particles and the way they blow.
struct FAN
{
	int top;                // of the picture row
	int particle_direction; // of the wind particles (type 199)
	bool sideways;          // blows along x (and pushes the player aside)
	int sign;               // -1: toward smaller x or y, +1: larger
};

constexpr FAN kFanLeft = {120, 0, true, -1};
constexpr FAN kFanUp = {136, 1, false, -1};
constexpr FAN kFanRight = {152, 2, true, 1};
constexpr FAN kFanDown = {168, 3, false, 1};

constexpr int kFanPush = 0x88;
constexpr int kFanHalfWidth = 0xFFF; // of the push zone, across the wind
constexpr int kFanReach = 0xBFFF;    // of the push zone, along the wind

// The player inside the fan's push zone, every bound included: within
// kFanHalfWidth across the wind, and in front of the fan no farther than
// kFanReach along it.
bool InFanZone(const NPCHAR *npc, const FAN &fan)
{
	const int across = fan.sideways ? gMC.y - npc->y : gMC.x - npc->x;
	const int ahead = (fan.sideways ? gMC.x - npc->x : gMC.y - npc->y) * fan.sign;
	return across >= -kFanHalfWidth && across <= kFanHalfWidth && ahead > 0 && ahead <= kFanReach;
}

void ActFan(NPCHAR *npc, const FAN &fan)
{
	const NPC_FRAME_ROW frames = {272, fan.top, 16, 16, 3};

	switch (npc->action_no)
	{
	case 0:
		if (npc->direction == FACING_RIGHT)
			npc->action_no = 2;
		npc->anim_frame = 0;
		break;

	case 1: // off
		npc->anim_frame = 0;
		break;

	case 2: // on
		if (++npc->anim_frame > 2)
			npc->anim_frame = 0;

		if (NpcPlayerWithin(npc, 0x28000, 0x1E000) && Random(0, 5) == 1)
		{
			const int offset = Random(-8, 8) * 0x200;
			if (fan.sideways)
				NpcSpawn(npc, 199, 0, offset, 0, 0, fan.particle_direction);
			else
				NpcSpawn(npc, 199, offset, 0, 0, 0, fan.particle_direction);
		}

		if (InFanZone(npc, fan))
		{
			if (fan.sideways)
			{
				gMC.vx += fan.sign * kFanPush;
				gMC.state |= MY_STATE_PUSHED;
			}
			else
			{
				gMC.vy += fan.sign * kFanPush;
			}
		}
		break;
	}

	npc->rect = NpcRowFrame(frames, npc->anim_frame);
}

} // namespace

// Type 80: it waits, creeps toward the player once he comes near, rises
// when he is close and strikes.
void ActNpc080(NPCHAR *npc)
{
	constexpr RECT left[7] = {{0, 64, 24, 88}, {24, 64, 48, 88}, {0, 64, 24, 88}, {48, 64, 72, 88},
		{72, 64, 96, 88}, {96, 64, 120, 88}, {120, 64, 144, 88}};
	constexpr RECT right[7] = {{0, 88, 24, 112}, {24, 88, 48, 112}, {0, 88, 24, 112}, {48, 88, 72, 112},
		{72, 88, 96, 112}, {96, 88, 120, 112}, {120, 88, 144, 112}};

	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->action_no = 1;
		npc->contact_damage = 0;
		npc->hit_box.front = 0x800;
		// fall through
	case 1: // waiting
		npc->anim_frame = 0;
		if (NpcPlayerWithin(npc, 0x10000, 0x10000, 0x6000, 0x4000))
		{
			npc->anim_wait = 0;
			npc->action_no = 2;
		}
		if (npc->hurt_timer != 0)
		{
			npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			NpcSetFrame(npc, 1);
			npc->action_no = 2;
		}
		NpcFacePlayer(npc);
		break;

	case 2: // approaching
		NpcAnimate(npc, 6, 0, 3);
		if (npc->x - 0x2000 < gMC.x && gMC.x < npc->x + 0x2000)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			NpcToState(npc, 3);
			npc->hit_box.front = 0x2400;
			PlaySoundObject(34, SOUND_PLAY_ONCE);
		}
		NpcFacePlayer(npc);
		npc->vx = NpcTowardFacing(npc, 0x100);
		break;

	case 3: // raised
		npc->vx = 0;
		npc->anim_frame = 4;
		if (++npc->action_wait > 40)
		{
			NpcToState(npc, 4);
			PlaySoundObject(106, SOUND_PLAY_ONCE);
		}
		break;

	case 4: // the strike
		npc->contact_damage = 10;
		npc->anim_frame = 5;
		if (++npc->action_wait > 2)
			NpcToState(npc, 5);
		break;

	case 5:
		npc->anim_frame = 6;
		if (++npc->action_wait > 60)
			npc->action_no = 0;
		break;
	}

	if ((npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT)))
		npc->vx = 0;
	npc->vy += 0x20;
	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x5FF);
	NpcMove(npc);

	NpcSetRect(npc, left, right);
}

// Type 81: it blinks, turns now and then and goes for short walks; a hit
// makes it hop toward the player.
void ActNpc081(NPCHAR *npc)
{
	constexpr RECT left[6] = {{144, 64, 168, 88}, {168, 64, 192, 88}, {192, 64, 216, 88}, {216, 64, 240, 88},
		{144, 64, 168, 88}, {240, 64, 264, 88}};

	bool walk_started = false;

	switch (npc->action_no)
	{
	case 0:
		NpcSetUpStanding(npc);
		// fall through
	case 1:
		if (Random(0, 100) == 1)
		{
			NpcToState(npc, 2);
			npc->anim_frame = 1;
			break;
		}
		if (Random(0, 150) == 1)
			npc->direction = npc->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		if (Random(0, 150) == 1)
		{
			npc->anim_frame = 0;
			npc->action_no = 3;
			npc->action_wait = 50;
			walk_started = true;
		}
		break;

	case 2: // the blink
		NpcBlinkHold(npc, 8, 1);
		break;

	case 3:
		npc->action_no = 4;
		npc->anim_frame = 2;
		npc->anim_wait = 0;
		// fall through
	case 4: // walking
		if (npc->action_wait-- == 1)
			npc->action_no = 0;
		NpcAnimate(npc, 2, 2, 4);
		NpcTurnAtWalls(npc);
		npc->vx = NpcTowardFacing(npc, 0x100);
		break;

	case 5: // the hop
		if (NpcOnFloor(npc))
			npc->action_no = 0;
		break;
	}

	if (!walk_started && npc->action_no >= 1 && npc->action_no <= 4 && npc->hurt_timer != 0)
	{
		npc->anim_frame = 5;
		npc->action_no = 5;
		npc->vy = -0x200;
		npc->vx = npc->x < gMC.x ? 0x100 : -0x100;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRectShifted(npc, left, 0, 24);
}

// Type 82: a character the script moves: it blinks, casts, flies off,
// flashes the screen and casts shots.
void ActNpc082(NPCHAR *npc)
{
	constexpr RECT left[9] = {{80, 0, 96, 16}, {96, 0, 112, 16}, {112, 0, 128, 16}, {128, 0, 144, 16},
		{144, 0, 160, 16}, {160, 0, 176, 16}, {176, 0, 192, 16}, {144, 0, 160, 16}, {208, 64, 224, 80}};
	constexpr RECT right[9] = {{80, 16, 96, 32}, {96, 16, 112, 32}, {112, 16, 128, 32}, {128, 16, 144, 32},
		{144, 16, 160, 32}, {160, 16, 176, 32}, {176, 16, 192, 32}, {144, 16, 160, 32}, {208, 80, 224, 96}};

	const int start_y = npc->y;

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = 2;
		// fall through
	case 1:
		if (Random(0, 120) == 10)
		{
			npc->anim_frame = 3;
			NpcToState(npc, 2);
		}
		break;

	case 2:
		if (++npc->action_wait > 8)
		{
			npc->anim_frame = 2;
			npc->action_no = 1;
		}
		break;

	case 15: // cast
		npc->anim_frame = 4;
		NpcToState(npc, 16);
		// fall through
	case 16:
		++npc->action_wait;
		if (npc->action_wait == 30)
		{
			PlaySoundObject(21, SOUND_PLAY_ONCE);
			SetNpChar(66, npc->x, npc->y - 0x2000, 0, 0, FACING_LEFT, npc, 0);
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
		{
			npc->action_no = 0;
			npc->anim_frame = 0;
		}
		break;

	case 30:
		npc->action_no = 31;
		npc->anim_frame = 3;
		npc->anim_wait = 1;
		break;

	case 31:
		if (++npc->anim_wait > 10)
		{
			npc->action_no = 32;
			NpcSetFrame(npc, 4);
		}
		break;

	case 32:
		if (++npc->anim_wait > 100)
		{
			npc->action_no = 1;
			npc->anim_frame = 2;
		}
		break;

	case 40: // cast shots
		npc->anim_frame = 4;
		NpcToState(npc, 41);
		// fall through
	case 41:
		npc->anim_frame = 4;
		++npc->action_wait;
		if (npc->action_wait == 30 || npc->action_wait == 40 || npc->action_wait == 50)
		{
			SetNpChar(11, npc->x + 0x1000, npc->y - 0x1000, 0x600, Random(-0x200, 0), FACING_LEFT, nullptr,
				NPC_DEBRIS_FIRST_SLOT);
			PlaySoundObject(33, SOUND_PLAY_ONCE);
		}
		if (npc->action_wait > 50)
			npc->action_no = 0;
		break;

	case 50:
		npc->anim_frame = 8;
		break;
	}

	if (npc->action_no == 11)
		BlinkWhileCounting(npc, 0, 1);
	else if (npc->action_no == 14)
		BlinkWhileCounting(npc, 2, 3);

	NpcMove(npc);

	NpcSetRect(npc, left, right);
}

// Type 83: a heavy character the script walks and makes swing.
void ActNpc083(NPCHAR *npc)
{
	constexpr RECT left[8] = {{0, 0, 40, 40}, {40, 0, 80, 40}, {80, 0, 120, 40}, {0, 0, 40, 40},
		{120, 0, 160, 40}, {0, 0, 40, 40}, {160, 0, 200, 40}, {200, 0, 240, 40}};

	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		npc->action_no = 1;
		npc->anim_wait = 1;
		npc->anim_frame = 0;
		break;

	case 1:
		NpcAnimate(npc, 5, 0, 1);
		break;

	case 2: // walk
		npc->action_no = 3;
		npc->anim_frame = 2;
		npc->anim_wait = 1;
		npc->vx = NpcTowardFacing(npc, 0x200);
		break;

	case 3:
		NpcAnimate(npc, 3, 2, 5);
		npc->vx = NpcTowardFacing(npc, 0x200);
		break;

	case 4: // swing
		npc->vx = 0;
		npc->anim_frame = 6;
		NpcToState(npc, 5);
		// fall through
	case 5:
		if (++npc->action_wait > 10)
		{
			NpcToState(npc, 6);
			npc->anim_frame = 7;
			PlaySoundObject(70, SOUND_PLAY_ONCE);
		}
		break;

	case 6:
		if (++npc->action_wait > 8)
		{
			npc->action_no = 0;
			npc->anim_frame = 0;
		}
		break;

	case 7:
		npc->action_no = 1;
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRectShifted(npc, left, 0, 40);
}

// Type 84: a shot that flies straight until it meets something or ages.
void ActNpc084(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{48, 48, 64, 64}, {64, 48, 80, 64}, {48, 64, 64, 80}, {64, 64, 80, 80}};

	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcAnimate(npc, 2, 0, 3);
	NpcProjectileAge(npc, 300);

	NpcSetRect(npc, frames);
}

// Type 85: a device that lights up once the player stands at it.
void ActNpc085(NPCHAR *npc)
{
	constexpr RECT left[3] = {{256, 96, 272, 120}, {256, 96, 272, 120}, {272, 96, 288, 120}};
	constexpr RECT right[3] = {{256, 96, 272, 120}, {288, 96, 304, 120}, {304, 96, 320, 120}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		if (NpcPlayerWithin(npc, 0x1000, 0x1000, 0x2000, 0x1000))
		{
			PlaySoundObject(43, SOUND_PLAY_ONCE);
			npc->action_no = 1;
		}
		break;

	case 1:
		if (++npc->anim_frame > 2)
			npc->anim_frame = 1;
		break;
	}

	NpcSetRect(npc, left, right);
}

// Type 86: the missile pickup. The player's contact code takes it and adds
// its exp to the missiles.
void ActNpc086(NPCHAR *npc)
{
	ActPickup(npc, kMissilePictures);
}

// Type 87: the life pickup, taken the same way for its exp in life.
void ActNpc087(NPCHAR *npc)
{
	ActPickup(npc, kLifePictures);
}

// Type 88: a large fighter. It pauses, runs at the player and strikes or
// jumps; once worn down, every third run is a retreat that ends in a fan of
// shots.
void ActNpc088(NPCHAR *npc)
{
	constexpr RECT left[12] = {{0, 0, 40, 40}, {40, 0, 80, 40}, {80, 0, 120, 40}, {0, 0, 40, 40}, {120, 0, 160, 40},
		{0, 0, 40, 40}, {160, 0, 200, 40}, {200, 0, 240, 40}, {0, 80, 40, 120}, {40, 80, 80, 120},
		{240, 0, 280, 40}, {280, 0, 320, 40}};
	constexpr RECT right[12] = {{0, 40, 40, 80}, {40, 40, 80, 80}, {80, 40, 120, 80}, {0, 40, 40, 80},
		{120, 40, 160, 80}, {0, 40, 40, 80}, {160, 40, 200, 80}, {200, 40, 240, 80}, {120, 80, 160, 120},
		{160, 80, 200, 120}, {240, 40, 280, 80}, {280, 40, 320, 80}};

	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		npc->action_no = 1;
		npc->anim_wait = 1;
		npc->anim_frame = 0;
		// fall through
	case 1: // pause
		NpcAnimate(npc, 5, 0, 1);
		if (++npc->action_wait > 50)
			npc->action_no = 2;
		break;

	case 2: // the start of a run
		NpcToState(npc, 3);
		NpcSetFrame(npc, 2);
		++npc->counter1;
		if (npc->counter1 > 2 && npc->life <= 150)
		{
			npc->counter2 = 1;
			npc->direction = gMC.x >= npc->x ? FACING_LEFT : FACING_RIGHT;
		}
		else
		{
			npc->counter2 = 0;
			NpcFacePlayer(npc);
		}
		// fall through
	case 3: // running
		NpcAnimate(npc, 3, 2, 5);
		npc->vx = NpcTowardFacing(npc, 0x200);
		if (npc->counter2 == 1) // a retreat
		{
			if (++npc->action_wait > 16)
			{
				npc->vx = 0;
				npc->action_no = 9;
				npc->anim_frame = 10;
			}
		}
		else if (++npc->action_wait > 50) // the jump
		{
			npc->vx = NpcTowardFacing(npc, 0x300);
			npc->anim_frame = 8;
			NpcToState(npc, 7);
			npc->contact_damage = 2;
			npc->vy = -0x400;
		}
		else if (npc->direction != FACING_LEFT ? gMC.x < npc->x + 0x3000 : gMC.x > npc->x - 0x3000)
		{
			npc->action_no = 4;
		}
		break;

	case 4: // the strike
		npc->vx = 0;
		npc->anim_frame = 6;
		NpcToState(npc, 5);
		// fall through
	case 5:
		if (++npc->action_wait > 12)
		{
			NpcToState(npc, 6);
			npc->anim_frame = 7;
			PlaySoundObject(70, SOUND_PLAY_ONCE);
			npc->hit_box.front = 0x3000;
			npc->hit_box.top = 0x1000;
			npc->contact_damage = 5;
		}
		break;

	case 6:
		if (++npc->action_wait > 10)
		{
			npc->action_no = 0;
			npc->anim_frame = 0;
			npc->contact_damage = 0;
			npc->hit_box.front = 0x1000;
			npc->hit_box.top = 0x2000;
		}
		break;

	case 7: // jumping
		if (NpcOnFloor(npc))
		{
			npc->action_no = 8;
			npc->anim_frame = 9;
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			SetQuake(30);
			npc->contact_damage = 0;
			NpcSmokeBurst(npc, 4);
		}
		break;

	case 8: // landed
		npc->vx = 0;
		if (++npc->action_wait > 10)
		{
			npc->action_no = 0;
			npc->anim_frame = 0;
			npc->contact_damage = 0;
		}
		break;

	case 9:
		NpcToState(npc, 10);
		NpcFacePlayer(npc);
		npc->anim_frame = 10;
		// fall through
	case 10: // the fan of shots
		++npc->action_wait;
		if (npc->action_wait <= 100)
		{
			npc->anim_frame = npc->action_wait > 50 && (npc->action_wait & 2) ? 11 : 10;
		}
		else
		{
			npc->anim_frame = (npc->action_wait & 2) ? 11 : 10;
			if (npc->action_wait % 6 == 1)
			{
				const int turn = npc->direction == FACING_LEFT ? 112 : 0;
				const unsigned char angle = static_cast<unsigned char>((Random(-16, 16) - 8 - turn) & 0xFF);
				SetNpChar(11, npc->x, npc->y + 0x800, GetCos(angle) * 3, GetSin(angle) * 3, FACING_LEFT, nullptr,
					NPC_DEBRIS_FIRST_SLOT);
				PlaySoundObject(12, SOUND_PLAY_ONCE);
			}
		}
		if (npc->action_wait >= 133)
		{
			npc->action_no = 0;
			npc->anim_frame = 0;
			npc->counter1 = 0;
		}
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRect(npc, left, right);
}

// Type 89: the large fighter's defeat: it shakes in smoke, shrinks and
// sinks.
void ActNpc089(NPCHAR *npc)
{
	constexpr RECT left[4] = {{80, 80, 120, 120}, {240, 80, 264, 104}, {264, 80, 288, 104}, {288, 80, 312, 104}};
	constexpr RECT right[4] = {
		{200, 80, 240, 120}, {240, 104, 264, 128}, {264, 104, 288, 128}, {288, 104, 312, 128}};

	switch (npc->action_no)
	{
	case 0:
		PlaySoundObject(72, SOUND_PLAY_ONCE);
		NpcFacePlayer(npc);
		NpcSmokeBurst(npc, 8);
		npc->action_no = 1;
		// fall through
	case 1: // shaking
		if (++npc->action_wait > 100)
			NpcToState(npc, 2);
		if (npc->action_wait % 5 == 0)
			NpcSmokePuff(npc->x, npc->y);
		npc->rect = npc->direction == FACING_LEFT ? left[0] : right[0];
		if (npc->action_wait & 2)
			--npc->rect.left;
		break;

	case 2: // shrinking
		++npc->action_wait;
		if (npc->action_wait <= 99 && (npc->action_wait & 2))
		{
			npc->anim_frame = 0;
			npc->view_box.front = 0x2800;
			npc->view_box.top = 0x2800;
			npc->view_box.back = 0x2800;
		}
		else
		{
			npc->anim_frame = 1;
			npc->view_box.front = 0x1800;
			npc->view_box.top = 0x1000;
			npc->view_box.back = 0x1800;
			if (npc->action_wait > 150)
			{
				NpcToState(npc, 3);
				NpcSmokePuff(npc->x, npc->y);
			}
		}
		if (npc->action_wait % 9 == 0)
			NpcSmokePuff(npc->x, npc->y);
		NpcSetRect(npc, left, right);
		break;

	case 3: // sinking (a frame put past the last is held on it)
		NpcAnimateHold(npc, 50, 3);
		if (npc->anim_frame == 3)
			npc->action_no = 4;
		NpcSetRect(npc, left, right);
		break;
	}

	NpcFall(npc, 0x40, 0x5FF);
	npc->y += npc->vy;
	npc->x += npc->vx;
}

// Type 90: a still picture.
void ActNpc090(NPCHAR *npc)
{
	npc->rect = {280, 80, 296, 104};
}

// Type 91: a still picture placed a tile higher than it is drawn.
void ActNpc091(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->y += 0x2000;
		npc->action_no = 1;
	}
	npc->rect = {96, 88, 128, 112};
}

// Type 92: a seated character that nods and pauses.
void ActNpc092(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{272, 216, 288, 240}, {288, 216, 304, 240}, {304, 216, 320, 240}};

	switch (npc->action_no)
	{
	case 0:
		npc->x -= 0x800;
		npc->y += 0x2000;
		npc->action_no = 1;
		npc->anim_wait = 1;
		npc->anim_frame = 0;
		SeatedPauses(npc);
		break;

	case 1:
		NpcAnimate(npc, 2, 0, 1);
		SeatedPauses(npc);
		break;

	case 2:
		if (++npc->action_wait > 40)
		{
			NpcToState(npc, 3);
			npc->anim_frame = 2;
		}
		break;

	case 3:
		if (++npc->action_wait > 80)
		{
			npc->action_no = 1;
			npc->anim_frame = 0;
		}
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 93: a character who dozes, looks at the player when he is near, and
// walks or sleeps when the script says.
void ActNpc093(NPCHAR *npc)
{
	constexpr RECT left[7] = {{128, 0, 144, 16}, {144, 0, 160, 16}, {160, 0, 176, 16}, {128, 0, 144, 16},
		{176, 0, 192, 16}, {128, 0, 144, 16}, {32, 32, 48, 48}};
	constexpr RECT right[7] = {{128, 16, 144, 32}, {144, 16, 160, 32}, {160, 16, 176, 32}, {128, 16, 144, 32},
		{176, 16, 192, 32}, {128, 16, 144, 32}, {32, 32, 48, 48}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		// fall through
	case 1:
		NpcBlinkStart(npc, 120, 10, 2);
		if (NpcPlayerWithin(npc, 0x4000, 0x4000, 0x4000, 0x2000))
			NpcFacePlayer(npc);
		break;

	case 2: // the blink
		NpcBlinkHold(npc, 8, 1);
		break;

	case 3: // walk
		npc->action_no = 4;
		npc->anim_frame = 2;
		npc->anim_wait = 1;
		npc->x += NpcTowardFacing(npc, 0x200);
		break;

	case 4:
		NpcAnimate(npc, 4, 2, 5);
		npc->x += NpcTowardFacing(npc, 0x200);
		break;

	case 10: // asleep
		npc->anim_frame = 6;
		if (++npc->action_wait > 200)
		{
			npc->action_wait = 0;
			NpcCaret(npc, 5);
		}
		break;
	}

	NpcSetRect(npc, left, right);
}

// Type 94: a floating enemy asleep until hit; awake it pulses upward and
// pushes itself about; kept under fire it sinks and blocks shots.
void ActNpc094(NPCHAR *npc)
{
	constexpr RECT frames[5] = {
		{272, 0, 320, 24}, {272, 24, 320, 48}, {272, 48, 320, 72}, {272, 72, 320, 96}, {272, 96, 320, 120}};

	switch (npc->action_no)
	{
	case 0: // asleep
		npc->anim_frame = 4;
		if (npc->hurt_timer != 0)
		{
			npc->anim_frame = 0;
			NpcToState(npc, 10);
		}
		break;

	case 10:
		npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		if (++npc->action_wait > 40)
		{
			npc->anim_wait = 0;
			NpcToState(npc, 11);
		}
		break;

	case 11: // (a frame put past 3 is held on 3, which ends the state)
		NpcAnimateHold(npc, 5, 3);
		if (npc->anim_frame == 3)
		{
			npc->action_no = 12;
			npc->anim_frame = 3;
		}
		break;

	case 12: // the pulse
		npc->vy = -0x155;
		if (++npc->action_wait > 20)
		{
			NpcToState(npc, 10);
			npc->anim_frame = 0;
		}
		break;

	case 20: // sinking, shot-proof
		npc->vx /= 2;
		npc->vy += 0x20;
		if (npc->hurt_timer == 0)
		{
			npc->anim_frame = 0;
			npc->action_no = 10;
			npc->action_wait = 30;
			npc->counter2 = 0;
		}
		break;
	}

	if (npc->hurt_timer != 0)
		++npc->counter2;
	else
		npc->counter2 = 0;
	if (npc->counter2 > 12)
	{
		npc->anim_frame = 4;
		npc->action_no = 20;
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
	}

	if (npc->action_no >= 10)
	{
		if (npc->hit_flags & HIT_SIDE_WALLS)
		{
			NpcTurnAtWalls(npc);
			npc->counter1 = 49;
			NpcAccelerateTowardFacing(npc, 0x80);
		}
		else if (npc->counter1 != 0)
		{
			--npc->counter1;
			NpcAccelerateTowardFacing(npc, 0x80);
		}
		else
		{
			npc->counter1 = 50;
			NpcFacePlayer(npc);
		}

		if (NpcOnFloor(npc))
			npc->vy = -0x400;
		else
			npc->vy += 0x10;
	}

	NpcClampVx(npc, 0x100);
	NpcClampVy(npc, 0x300);
	npc->y += npc->vy;
	npc->x += npc->vx;

	NpcSetRect(npc, frames);
}

// Type 95: a floating enemy that strokes upward and drifts back toward its
// home point.
void ActNpc095(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW left = {208, 64, 16, 16, 4};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(0, 50);
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->vx = npc->direction != FACING_LEFT ? -0x200 : 0x200;
		// fall through
	case 1:
		if (npc->action_wait-- > 1)
			break;
		npc->action_no = 10;
		// fall through
	case 10:
		if (++npc->action_wait > 10)
		{
			npc->anim_wait = 0;
			NpcToState(npc, 11);
		}
		break;

	case 11: // a stroke (a frame put past 3 is held on 3, which ends it)
		NpcAnimateHold(npc, 5, 3);
		if (npc->anim_frame == 2)
		{
			NpcAccelerateTowardFacing(npc, 0x100);
			npc->vy -= 0x200;
		}
		if (npc->anim_frame == 3)
		{
			npc->action_no = 12;
			npc->anim_frame = 3;
		}
		break;

	case 12:
		++npc->action_wait;
		if (npc->action_wait > 10 && npc->target_y < npc->y)
		{
			NpcToState(npc, 10);
			npc->anim_frame = 0;
		}
		break;
	}

	npc->direction = npc->target_x < npc->x ? FACING_LEFT : FACING_RIGHT;
	if (npc->hit_flags & HIT_WALL_LEFT)
	{
		npc->counter1 = 50;
		npc->direction = FACING_RIGHT;
	}
	if (npc->hit_flags & HIT_WALL_RIGHT)
	{
		npc->counter1 = 50;
		npc->direction = FACING_LEFT;
	}
	if (NpcOnFloor(npc))
		npc->vy = -0x400;
	else
		npc->vy += 0x20;
	NpcClampVx(npc, 0x100);
	NpcClampVy(npc, 0x200);
	NpcMoveHalfWhenHurt(npc);

	NpcSetRectRows(npc, left, 0, 16);
}

// Types 96 to 99: the fans. Switched on, each blows wind particles and
// pushes the player who stands in front of it.
void ActNpc096(NPCHAR *npc)
{
	ActFan(npc, kFanLeft);
}

void ActNpc097(NPCHAR *npc)
{
	ActFan(npc, kFanUp);
}

void ActNpc098(NPCHAR *npc)
{
	ActFan(npc, kFanRight);
}

void ActNpc099(NPCHAR *npc)
{
	ActFan(npc, kFanDown);
}
