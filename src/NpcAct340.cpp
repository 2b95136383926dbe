// NPC behaviours 340 to 360: a boss fought as an NPC with its opening
// overlay; the parts and helpers of the boss in gBoss that circles its arena
// (orbiting parts and platforms, two pictures, a falling object, a rising
// hazard); a wall-clinging hopper; then a small picture, a flying archer, a
// breakable statue, a cast of fourteen characters, a spinning shot that
// turns into a chaser, a closing wall that rewrites the map, a flying
// carrier with its two riders, a fading figure, a scripted character, a drip
// generator and a still picture.
#include "Boss.h"
#include "NpcAct.h"

namespace
{

// The charging boss's pictures, 48 x 40: frames 0..5 along the top row,
// frames 6..10 two rows lower; facing right one row (40 pixels) lower.
constexpr RECT kChargerLeft[11] = {{0, 0, 48, 40}, {48, 0, 96, 40}, {96, 0, 144, 40}, {144, 0, 192, 40},
	{192, 0, 240, 40}, {240, 0, 288, 40}, {0, 80, 48, 120}, {48, 80, 96, 120}, {96, 80, 144, 120},
	{144, 80, 192, 120}, {192, 80, 240, 120}};
constexpr RECT kChargerRight[11] = {{0, 40, 48, 80}, {48, 40, 96, 80}, {96, 40, 144, 80}, {144, 40, 192, 80},
	{192, 40, 240, 80}, {240, 40, 288, 80}, {0, 120, 48, 160}, {48, 120, 96, 160}, {96, 120, 144, 160},
	{144, 120, 192, 160}, {192, 120, 240, 160}};

// The charger slowing before a dash or a slam: vx and vy cut to 8/9, toward
// zero.
void ChargerSlowDown(NPCHAR *npc)
{
	npc->vx = npc->vx * 8 / 9;
	npc->vy = npc->vy * 8 / 9;
}

// The charger's impact on the ceiling or the floor: eight smoke puffs along
// the line `side` (-1 the ceiling, +1 the floor) 0x1400 from its centre,
// two shockwaves 0x1800 out to either side, the strong quake and the thud.
void ChargerSlam(NPCHAR *npc, int side)
{
	for (int i = 0; i < 8; ++i)
		NpcSpawn(npc, NPC_TYPE_SMOKE, Random(-16, 16) * 0x200, side * 0x1400);
	NpcSpawn(npc, 332, -0x1800, side * 0x1800, 0, 0, FACING_LEFT);
	NpcSpawn(npc, 332, 0x1800, side * 0x1800, 0, 0, FACING_RIGHT);
	SetQuake2(10);
	PlaySoundObject(26, SOUND_PLAY_ONCE);
}

// A move ended early: while the sequence has moves left (counter1 below 4),
// being level with the player (`player` within `own` +- 0x1FFF, bounds
// included) starts the next move at once.
void ChargerNextMoveWhenLevel(NPCHAR *npc, int own, int player)
{
	if (npc->counter1 < 4 && own - 0x1FFF <= player && player <= own + 0x1FFF)
		npc->action_no = 201;
}

// The end of a finished move: after 30 frames, the next move while there are
// moves left, else `last`.
void ChargerAfterMove(NPCHAR *npc, int last)
{
	if (++npc->action_wait > 30)
		npc->action_no = npc->counter1 < 4 ? 201 : last;
}

// The charger's steering during the strike sweep: it faces left, or right
// while casting (past 200 frames, for 19 frames after each marker), and
// each speed steps by 0x40 toward the hover point, clamped to +-0x400.
void ChargerSteer(NPCHAR *npc)
{
	npc->direction = npc->action_wait > 200 && npc->anim_wait <= 19 ? FACING_RIGHT : FACING_LEFT;
	npc->vx += NpcStepToward(npc->x, npc->target_x, 0x40);
	npc->vy += NpcStepToward(npc->y, npc->target_y, 0x40);
	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x400);
}

// The strike marker at (x, the floor line 0x26000).
void ChargerStrike(int x)
{
	SetNpChar(333, x, 0x26000, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// The charger's tremble in its defeat: 0x200 right of its rest x on frames
// where (action_wait / 2) is odd, 0x200 left on the others.
void ChargerTremble(NPCHAR *npc)
{
	npc->x = npc->target_x + ((npc->action_wait / 2) % 2 != 0 ? 0x200 : -0x200);
}

} // namespace

// Type 340: a boss fought as an NPC. Between stands it runs sequences of up
// to four dashes along the floor and slams into the ceiling or the floor
// (each slam throws two shockwaves); every fifth stand it rises instead and
// sweeps the room with lightning strikes. The script starts it (state 10)
// and ends it (state 1000): it trembles, then rises off the screen.
void ActNpc340(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	{
		npc->state = STATE_ALIVE;
		npc->action_no = 1;
		npc->exp = 1;
		const int y = npc->y;
		npc->y -= 0xC00;
		npc->direction = FACING_LEFT;
		npc->contact_damage = 0;
		SetNpChar(341, npc->x, y - 0x2C00, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
		break;
	}

	case 10:
		npc->action_no = 11;
		npc->action_wait = 1;
		break;
	case 11:
		if (++npc->action_wait > 100)
			npc->action_no = 100;
		break;

	case 100:
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->anim_frame = 1;
		npc->action_wait = 0;
		npc->anim_wait = 0;
		// fall through
	case 110:
		npc->action_no = 111;
		npc->contact_damage = 3;
		npc->target_x = npc->life;
		// fall through
	case 111: // the stand
		NpcAnimate(npc, 10, 1, 2);
		++npc->action_wait;
		if (npc->life < npc->target_x - 50 || npc->action_wait > 150)
		{
			npc->action_no = npc->counter2 % 5 == 4 ? 300 : 200;
			++npc->counter2;
		}
		NpcFacePlayer(npc);
		break;

	case 200: // a new sequence: its first move
		npc->counter1 = 0;
		// fall through
	case 201:
		++npc->counter1;
		npc->anim_frame = 3;
		npc->contact_damage = 3;
		npc->action_wait = 1;
		npc->action_no = npc->vx == 0 ? 202 : 203;
		NpcFacePlayer(npc);
		ChargerSlowDown(npc);
		break;
	case 202: // the turn before a dash
		++npc->action_wait;
		NpcFacePlayer(npc);
		ChargerSlowDown(npc);
		if (npc->action_wait > 20)
			npc->action_no = 210;
		break;
	case 203: // the pause before a slam
		ChargerSlowDown(npc);
		if (++npc->action_wait > 20)
			npc->action_no = npc->y + 0x17FF < gMC.y ? 230 : 220;
		break;

	case 210:
		NpcToState(npc, 211);
		NpcSetFrame(npc, 6);
		npc->vy = 0;
		npc->contact_damage = 10;
		NpcFacePlayer(npc);
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		// fall through
	case 211: // the dash
		++npc->action_wait;
		npc->anim_frame = 7 - ((npc->action_wait / 2) & 1);
		npc->vx = npc->direction == FACING_RIGHT ? 0x800 : -0x800;
		if ((npc->direction == FACING_LEFT && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->direction == FACING_RIGHT && (npc->hit_flags & HIT_WALL_RIGHT)))
		{
			NpcToState(npc, 212);
			npc->contact_damage = 3;
			SetQuake2(10);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		}
		ChargerNextMoveWhenLevel(npc, npc->x, gMC.x);
		break;
	case 212:
		npc->vx = 0;
		npc->anim_frame = 6;
		ChargerAfterMove(npc, 240);
		break;

	case 220:
		NpcToState(npc, 221);
		NpcSetFrame(npc, 8);
		npc->vx = 0;
		npc->contact_damage = 10;
		npc->direction = FACING_LEFT;
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		// fall through
	case 221: // the rise
		npc->vy = -0x800;
		++npc->action_wait;
		npc->anim_frame = 9 - ((npc->action_wait / 2) & 1);
		if (npc->y <= 0x5FFF)
		{
			npc->y = 0x6000;
			npc->vy = 0;
			NpcToState(npc, 222);
			npc->contact_damage = 3;
			ChargerSlam(npc, -1);
		}
		ChargerNextMoveWhenLevel(npc, npc->y, gMC.y);
		break;
	case 222:
		npc->vx = 0;
		npc->anim_frame = 8;
		ChargerAfterMove(npc, 240);
		break;

	case 230:
		NpcToState(npc, 231);
		NpcSetFrame(npc, 8);
		npc->vx = 0;
		npc->contact_damage = 10;
		npc->direction = FACING_RIGHT;
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		// fall through
	case 231: // the dive
		npc->vy = 0x800;
		++npc->action_wait;
		npc->anim_frame = 9 - ((npc->action_wait / 2) & 1);
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 232);
			npc->contact_damage = 3;
			NpcFacePlayer(npc);
			ChargerSlam(npc, 1);
		}
		ChargerNextMoveWhenLevel(npc, npc->y, gMC.y);
		break;
	case 232:
		npc->vx = 0;
		npc->anim_frame = 3;
		ChargerAfterMove(npc, 242);
		break;

	case 240:
		npc->action_no = 241;
		npc->direction = FACING_LEFT;
		// fall through
	case 241: // the fall
		NpcFall(npc, 0x80, 0x5FF);
		++npc->anim_wait;
		npc->anim_frame = 5 - ((npc->anim_wait / 2) & 1);
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 3;
			NpcToState(npc, 242);
			NpcFacePlayer(npc);
		}
		break;
	case 242: // the landing
		npc->anim_frame = 3;
		npc->vx = npc->vx * 3 / 4;
		if (++npc->action_wait > 10)
			npc->action_no = 110;
		break;

	case 300:
		npc->target_x = gMC.x;
		npc->target_y = 0x16000;
		npc->action_no = 310;
		npc->action_wait = 1;
		npc->anim_wait = 1;
		npc->anim_frame = 5;
		npc->vy = -0x600;
		ChargerSteer(npc);
		break;
	case 310: // hovering and calling down strikes on the player
		++npc->action_wait;
		++npc->anim_wait;
		npc->anim_frame = 5 - ((npc->anim_wait / 2) & 1);
		ChargerSteer(npc);
		if (npc->action_wait > 200 && npc->action_wait % 40 == 1)
		{
			npc->anim_wait = 0;
			ChargerStrike(gMC.x);
		}
		if (npc->action_wait > 480)
			NpcToState(npc, 320);
		break;
	case 320: // a row of strikes across the room
		npc->vx = 0;
		npc->vy = 0;
		npc->direction = FACING_RIGHT;
		++npc->action_wait;
		if (npc->action_wait == 40)
			SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
		if (npc->action_wait >= 51 && npc->action_wait % 10 == 1)
			ChargerStrike(((npc->action_wait * 4 - 200) / 10 + 2) * 0x2000);
		if (npc->action_wait > 140)
			npc->action_no = 240;
		++npc->anim_wait;
		npc->anim_frame = (npc->anim_wait / 2) % 2 != 0 ? 4 : 5;
		break;

	case 1000: // defeated
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->target_x = npc->x;
		NpcToState(npc, 1001);
		npc->anim_frame = 10;
		npc->vx = 0;
		SetDestroyNpChar(npc->x, npc->y, 16, 16);
		PlaySoundObject(72, SOUND_PLAY_ONCE);
		// fall through
	case 1001:
		NpcFall(npc, 0x20, 0x5FF);
		++npc->action_wait;
		ChargerTremble(npc);
		if (NpcOnFloor(npc))
			NpcToState(npc, 1002);
		break;
	case 1002:
		++npc->action_wait;
		ChargerTremble(npc);
		if (npc->action_wait > 150)
		{
			NpcToState(npc, 1003);
			npc->anim_frame = 3;
		}
		break;
	case 1003:
		if (++npc->action_wait > 30)
		{
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			NpcToState(npc, 1004);
			npc->anim_frame = 3;
			npc->vy -= 0xA00;
			npc->direction = FACING_LEFT;
		}
		break;
	case 1004: // rising off the screen
		if (npc->y < 0)
		{
			npc->vx = 0;
			npc->vy = 0;
			NpcToState(npc, 1005);
			SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
			PlaySoundObject(29, SOUND_PLAY_ONCE);
		}
		++npc->action_wait;
		npc->anim_frame = (npc->action_wait / 2) % 2 != 0 ? 8 : 9;
		break;

	default:
		break;
	}

	NpcMove(npc);
	NpcSetRect(npc, kChargerLeft, kChargerRight);
}

// Type 341: the charger's opening overlay. It opens during the second half
// of the charger's wait in state 11 and is gone once the charger shows a
// picture. Without a live parent it goes at once.
void ActNpc341(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{288, 32, 320, 48}, {288, 48, 320, 64}, {288, 64, 320, 80}};

	const NPCHAR *parent = npc->parent;
	if (parent == nullptr || !(parent->state & STATE_ALIVE))
	{
		NpcRemove(npc);
		return;
	}
	if (parent->action_no == 11 && parent->action_wait > 50)
		NpcAnimateHold(npc, 4, 2);
	if (parent->anim_frame != 0)
	{
		NpcRemove(npc);
		return;
	}
	NpcSetRect(npc, frames);
}

namespace
{

// The boss in gBoss that types 342 and 346 belong to, and its end: beaten
// (state 1000 on) or no longer alive.
NPCHAR &Warden()
{
	return gBoss[0];
}

bool WardenGone()
{
	return Warden().action_no >= 1000 || !(Warden().state & STATE_ALIVE);
}

// An angle of `turn` steps, moved by `step` and wrapped into 0 .. turn - 1.
int Turn(int angle, int step, int turn)
{
	return ((angle + step) % turn + turn) % turn;
}

// What an orbiting part drops as it passes the point of its circle that
// faces the boss's way: two smoke puffs and, going right, a falling object.
struct PART_DROP
{
	int boss_direction;
	int angle;
	int puff1_dx, puff1_dy, puff2_dx, puff2_dy;
	bool falls;
};

constexpr PART_DROP kPartDrops[4] = {{FACING_LEFT, 140, 0x1000, 0x1800, -0x1000, 0x1800, false},
	{FACING_UP, 268, -0x1800, 0x1000, -0x1800, -0x1000, false},
	{FACING_RIGHT, 396, 0x1000, -0x1800, -0x1000, -0x1800, true},
	{FACING_DOWN, 12, 0x1800, 0x1000, 0x1800, -0x1000, false}};

void DropFromPart(NPCHAR *npc)
{
	for (const PART_DROP &drop : kPartDrops)
	{
		if (Warden().direction != drop.boss_direction || npc->counter1 != drop.angle)
			continue;
		NpcSpawn(npc, NPC_TYPE_SMOKE, drop.puff1_dx, drop.puff1_dy);
		NpcSpawn(npc, NPC_TYPE_SMOKE, drop.puff2_dx, drop.puff2_dy);
		if (drop.falls)
			NpcSpawn(npc, 345, -0x1000, -0x1800);
		PlaySoundObject(26, SOUND_PLAY_ONCE);
	}
}

// A part breaking: smoke over a tile around it and the small death sound.
void BreakPart(NPCHAR *npc)
{
	SetDestroyNpChar(npc->x, npc->y, 0x2000, 32);
	PlaySoundObject(71, SOUND_PLAY_ONCE);
}

} // namespace

// Type 342: an orbiting part of the boss in gBoss. It circles the boss at
// its radius (counter2) and angle (counter1, 512ths of a turn), shootable in
// the first stage until it breaks, drops smoke (and debris, type 345) as the
// boss moves, is shot again in the second stage (variant 0 only) and then
// falls loose and bounces about; when the boss is beaten it blinks and
// vanishes. All the parts hurt in a frame blink with one shared count.
void ActNpc342(NPCHAR *npc)
{
	static int flash = 0;
	constexpr RECT frames[3] = {{240, 48, 280, 88}, {240, 88, 280, 128}, {280, 48, 320, 88}};

	// The blink of a hurt part: the shared count goes on, and frame 1 shows
	// while (count / 2) is odd.
	const auto hurt_frame = []() {
		++flash;
		return (flash / 2) % 2 != 0 ? 1 : 0;
	};

	NPCHAR &boss = Warden();
	if (npc->action_no < 1000 && WardenGone())
		npc->action_no = 1000;

	switch (npc->action_no)
	{
	case 0:
		npc->contact_damage = 14;
		npc->counter2 = 200;
		npc->action_no = 10;
		npc->counter1 = npc->direction % 0x100 * 2;
		npc->direction = npc->direction / 0x100;
		break;

	case 10: // spreading out
		npc->counter2 += 8;
		if (npc->counter2 >= 320)
			npc->action_no = 11;
		break;
	case 11:
		npc->counter2 -= 4;
		if (npc->counter2 <= 304)
			npc->action_no = 12;
		break;
	case 12:
		if (boss.action_no == 311)
			npc->action_no = 20;
		break;

	case 20:
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->action_no = 21;
		npc->life = 1000;
		// fall through
	case 21: // the first stage
		npc->counter1 = Turn(npc->counter1, -2, 512);
		npc->anim_frame = npc->hurt_timer != 0 ? hurt_frame() : 0;
		if (npc->life < 900)
		{
			npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			npc->action_no = 22;
			BreakPart(npc);
		}
		boss.counter1 = 4;
		DropFromPart(npc);
		if (boss.action_no == 401)
			npc->action_no = 23;
		break;
	case 22: // broken, still orbiting
		npc->anim_frame = 2;
		npc->counter1 = Turn(npc->counter1, -2, 512);
		DropFromPart(npc);
		if (boss.action_no == 401)
			npc->action_no = 23;
		break;
	case 23:
		npc->anim_frame = 2;
		npc->counter1 = Turn(npc->counter1, -4, 512);
		if (boss.action_no == 420)
			npc->action_no = 30;
		break;

	case 30:
		npc->action_no = 31;
		npc->life = 1000;
		npc->contact_damage = 10;
		if (npc->direction == 0)
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->vy = 0;
		// fall through
	case 31: // the second stage
		npc->counter1 = (npc->counter1 + 1) % 512;
		if (npc->counter2 > 256)
			--npc->counter2;
		if (!(npc->attr_bits & NPC_ATTR_SHOOTABLE))
			npc->anim_frame = 2;
		else
			npc->anim_frame = npc->hurt_timer != 0 ? hurt_frame() : 0;
		if (npc->life < 900)
		{
			// It leaves its circle with the speed of its last step.
			npc->action_no = 40;
			NpcMove(npc);
		}
		break;

	case 40:
		npc->attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP);
		npc->action_no = 41;
		npc->vx = 0;
		npc->vy = 0;
		npc->anim_frame = 2;
		npc->contact_damage = 5;
		BreakPart(npc);
		// fall through
	case 41: // fallen loose, bouncing away from the player
		if (npc->hit_flags & HIT_WALL_LEFT)
			npc->vx = 0x100;
		if (npc->hit_flags & HIT_WALL_RIGHT)
		{
			npc->vx = -0x100;
			if (NpcOnFloor(npc))
			{
				npc->vy = -0x800;
				PlaySoundObject(26, SOUND_PLAY_ONCE);
			}
		}
		else if (NpcOnFloor(npc))
		{
			if (npc->vx == 0)
				npc->vx = gMC.x < npc->x ? 0x100 : -0x100;
			npc->vy = -0x800;
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		}
		NpcPhysicsTail(npc, 0x20, 0x5FF);
		break;

	case 1000: // the boss is beaten
		npc->attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP);
		npc->action_no = 1001;
		npc->vx = 0;
		npc->vy = 0;
		npc->anim_frame = 2;
		npc->contact_damage = 0;
		npc->exp = 0;
		npc->counter1 /= 4;
		// fall through
	case 1001:
		if (npc->counter1 <= 0)
		{
			BreakPart(npc);
			VanishNpChar(npc);
			return;
		}
		--npc->counter1;
		npc->anim_frame = (npc->counter1 & 2) != 0 ? 1 : 0;
		break;

	default:
		break;
	}

	if (npc->action_no >= 0 && npc->action_no <= 31)
	{
		// The orbit step.
		npc->target_x = boss.x + npc->counter2 * GetCos(static_cast<unsigned char>(npc->counter1 / 2)) / 4;
		npc->target_y = boss.y + npc->counter2 * GetSin(static_cast<unsigned char>(npc->counter1 / 2)) / 4;
		npc->vx = npc->target_x - npc->x;
		npc->vy = npc->target_y - npc->y;
		npc->x = npc->target_x;
		npc->y = npc->target_y;
	}

	NpcSetRect(npc, frames);
}

// Type 343: a large picture that follows its parent for 100 frames. Without
// a live parent it goes at once.
void ActNpc343(NPCHAR *npc)
{
	const NPCHAR *parent = npc->parent;
	if (parent == nullptr || !(parent->state & STATE_ALIVE))
	{
		NpcRemove(npc);
		return;
	}
	npc->rect = RECT{0, 0, 120, 120};
	if (++npc->action_wait > 100)
	{
		NpcRemove(npc);
		return;
	}
	npc->x = parent->x;
	npc->y = parent->y;
}

// Type 344: a small picture beside its parent (left of it for direction 0,
// right of it for the others), for 100 frames. Without a live parent it
// goes at once.
void ActNpc344(NPCHAR *npc)
{
	const NPCHAR *parent = npc->parent;
	if (parent == nullptr || !(parent->state & STATE_ALIVE))
	{
		NpcRemove(npc);
		return;
	}
	if (npc->direction != 0)
	{
		npc->rect = RECT{296, 0, 320, 16};
		npc->x = parent->x + 0x3000;
	}
	else
	{
		npc->rect = RECT{272, 0, 296, 16};
		npc->x = parent->x - 0x3000;
	}
	npc->y = parent->y - 0x4800;
	if (++npc->action_wait > 100)
		NpcRemove(npc);
}

// Type 345: a falling object. It falls trailing smoke through the top of the
// room and meets the map once below y 0x10000; on the floor it throws up
// smoke with a quake, bounces once and falls out of the map.
void ActNpc345(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{128, 176, 144, 192}, {144, 176, 160, 192}, {160, 176, 176, 192}, {176, 176, 192, 192}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 100;
		npc->anim_frame = Random(0, 16) % 4;
		// fall through
	case 100:
		// The trail: a puff on two frames, none on the next two.
		if ((npc->action_wait++ / 2) % 2 != 0)
			NpcSpawn(npc, NPC_TYPE_SMOKE);
		// fall through
	case 110:
		if (!NpcDebrisFall(npc, 12, 4))
			return;
		break;

	default:
		break;
	}

	NpcAnimate(npc, 8, 0, 3);
	npc->y += npc->vy;
	NpcSetRect(npc, frames);
}

namespace
{

// The turn of an orbiting platform in one of its rotation states, and the
// next state each of the boss's states leads to.
struct PLATFORM_TURN
{
	int state;
	int step; // of counter1 a frame, in 1024ths of a turn
	int boss_state1, next1;
	int boss_state2, next2;
};

constexpr PLATFORM_TURN kPlatformTurns[5] = {{20, -1, 421, 40, 423, 100}, {30, 1, 425, 50, 427, 100},
	{40, -2, 422, 20, -1, -1}, {50, 2, 426, 30, -1, -1}, {100, 0, 424, 30, 428, 20}};

// A platform falling away once the boss is beaten: out of the map it goes.
void PlatformFallsAway(NPCHAR *npc)
{
	if (npc->y > gMap.height * 0x2000)
	{
		NpcRemove(npc);
		return;
	}
	NpcMove(npc);
}

} // namespace

// Type 346: an orbiting platform of the boss in gBoss. It spreads out to
// its circle (radius counter2, angle counter1 in 1024ths of a turn) and
// turns one way or the other, or stands, as the boss's states say; the
// player lands on it from above and jumps up through it. When the boss is
// beaten it falls out of the map.
void ActNpc346(NPCHAR *npc)
{
	const NPCHAR &boss = Warden();
	if (npc->action_no < 1000 && WardenGone())
		npc->action_no = 1000;

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->counter1 = 4 * npc->direction;
		npc->counter2 = 200;
		npc->action_no = 10;
		break;
	case 10:
		npc->counter2 += 8;
		if (npc->counter2 >= 448)
			npc->action_no = 11;
		break;
	case 11:
		if (boss.action_no == 411)
			npc->action_no = 20;
		break;

	case 20:
	case 30:
	case 40:
	case 50:
	case 100:
		for (const PLATFORM_TURN &turn : kPlatformTurns)
		{
			if (turn.state != npc->action_no)
				continue;
			if (turn.step == 0)
				npc->anim_frame = 0;
			npc->counter1 = Turn(npc->counter1, turn.step, 1024);
			if (boss.action_no == turn.boss_state1)
				npc->action_no = turn.next1;
			else if (boss.action_no == turn.boss_state2)
				npc->action_no = turn.next2;
			break;
		}
		break;

	case 1000: // the boss is beaten
		npc->attr_bits &= ~NPC_ATTR_PUSH_HARD;
		npc->action_no = 1001;
		npc->vx = 0;
		npc->vy = 0x40;
		PlatformFallsAway(npc);
		break;
	case 1001:
		npc->vy += 0x40;
		PlatformFallsAway(npc);
		break;

	default:
		break;
	}

	if (npc->action_no >= 0 && npc->action_no <= 100)
	{
		// Solid from above only: the player jumping up passes through.
		if (gMC.y < npc->y - 0xFFF || gMC.vy >= 0)
			npc->attr_bits |= NPC_ATTR_PUSH_HARD;
		else
			npc->attr_bits &= ~NPC_ATTR_PUSH_HARD;
	}

	if (npc->action_no >= 0 && npc->action_no < 1000)
	{
		// The orbit; its vertical step is smoothed while it turns.
		const int angle = npc->counter1 / 4;
		const int target_x = boss.x + npc->counter2 * GetCos(static_cast<unsigned char>(angle)) / 4;
		const int target_y = boss.y + npc->counter2 * GetSin(static_cast<unsigned char>(angle)) / 4 + 0x2000;
		npc->target_x = target_x;
		npc->target_y = target_y;
		npc->vx = target_x - npc->x;
		npc->x = target_x;
		int step = target_y - npc->y;
		switch (npc->action_no)
		{
		case 20:
		case 30:
			if (npc->counter1 % 4 == 0)
				npc->anim_frame = (target_y - npc->y) / 4;
			step = npc->anim_frame;
			break;
		case 40:
		case 50:
			if ((npc->counter1 / 2) % 2 == 0)
				npc->anim_frame = (target_y - npc->y) / 2;
			step = npc->anim_frame;
			break;
		default:
			break;
		}
		npc->vy = step;
		npc->y += step;
	}

	npc->rect = RECT{240, 0, 272, 16};
}

// Type 347: a hopper that clings to a wall. It waits until the player is
// near its height, crouches, leaps out to the right and curves back left
// toward the player's height until it meets a wall on its left again.
void ActNpc347(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{256, 48, 272, 64}, {272, 48, 288, 64}, {288, 48, 304, 64}, {304, 48, 320, 64}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		npc->anim_frame = 0;
		if (npc->y - 0xFFFF <= gMC.y && gMC.y <= npc->y + 0xFFFF)
		{
			NpcToState(npc, 10);
			npc->anim_frame = 1;
		}
		break;

	case 10:
		++npc->action_wait;
		if (npc->action_wait == 4)
			npc->anim_frame = 2;
		if (npc->action_wait > 12)
		{
			npc->action_no = 12;
			npc->vx = 0x700;
			PlaySoundObject(6, SOUND_PLAY_ONCE);
			npc->anim_frame = 3;
		}
		break;

	case 12: // the leap
		npc->vy = gMC.y < npc->y ? -0xAA : 0xAA;
		if (npc->hit_flags & HIT_WALL_LEFT)
		{
			NpcToState(npc, 13);
			npc->anim_frame = 2;
			npc->vx = 0;
			npc->vy = 0;
		}
		else
		{
			npc->vx -= 0x2A;
			if (npc->vx < -0x5FF)
				npc->vx = -0x5FF;
			NpcMove(npc);
		}
		break;

	case 13:
		++npc->action_wait;
		if (npc->action_wait == 2)
			npc->anim_frame = 1;
		if (npc->action_wait == 6)
			npc->anim_frame = 0;
		if (npc->action_wait > 16)
			npc->action_no = 1;
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 348: a hazard that rises out of the floor for 128 frames, blinking,
// and only then does damage.
void ActNpc348(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{128, 152, 160, 176}, {160, 152, 192, 176}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		++npc->action_wait;
		if (npc->action_wait < 128)
		{
			npc->y -= 0x80;
			npc->anim_frame = (npc->action_wait / 2) & 1;
		}
		else if (npc->action_wait == 128)
		{
			npc->action_no = 10;
			npc->anim_frame = 0;
			npc->contact_damage = 2;
		}
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 349: a small picture. Direction 0 sets it half a tile right,
// direction 2 a tile down.
void ActNpc349(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		if (npc->direction == FACING_LEFT)
			npc->x += 0x1000;
		else if (npc->direction == FACING_RIGHT)
			npc->y += 0x2000;
	}
	npc->rect = RECT{0, 0, 16, 16};
}

namespace
{

// The flying archer's steering toward its hover point: each speed steps by
// 0x2A toward target_x and target_y (none when level), is clamped to
// -0x400 .. 0x400, and it moves.
void SteerToHoverPoint(NPCHAR *npc)
{
	npc->vx += NpcStepTowardOrRest(npc->x, npc->target_x, 0x2A);
	npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 0x2A);
	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x400);
	NpcMove(npc);
}

// The flying archer's hover count and its end: once the count passes 300,
// or with the player within 0xDFFF either side and 0x1FFF above or below
// (bounds included), it goes to draw its bow (state 30, count kept).
void HoverUntilPlayerNear(NPCHAR *npc)
{
	if (++npc->action_wait > 300 || NpcPlayerWithinInclusive(npc, 0xDFFF, 0x1FFF))
		npc->action_no = 30;
}

} // namespace

// Type 350: a flying archer. It flies in to a point 128 pixels ahead of
// where it appeared, hovers there until the player comes level with it (or
// for 300 frames at most), draws its bow and shoots one arrow (type 312)
// toward its facing, then speeds off that way and vanishes past the map's
// edge.
void ActNpc350(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW frames = {0, 160, 24, 24, 7};
	const bool facing_right = npc->direction != FACING_LEFT;

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x + NpcTowardFacing(npc, 0x10000);
		npc->target_y = npc->y;
		{
			const int vy = Random(-0x200, 0x200);
			npc->vy = vy * 2;
			const int vx = Random(-0x200, 0x200);
			npc->vx = vx * 2;
		}
		// fall through
	case 1: // flying in
		NpcAnimate(npc, 1, 0, 1);
		if (facing_right ? npc->x > npc->target_x : npc->x < npc->target_x)
			npc->action_no = 20;
		break;

	case 20:
		npc->action_no = 21;
		npc->action_wait = Random(0, 150);
		npc->anim_wait = 1;
		npc->anim_frame = 2;
		HoverUntilPlayerNear(npc);
		break;
	case 21: // hovering
		NpcAnimate(npc, 2, 2, 3);
		HoverUntilPlayerNear(npc);
		break;

	case 30:
		npc->anim_frame = 4;
		npc->anim_wait = 1;
		npc->action_no = 31;
		npc->action_wait = 1;
		break;
	case 31: // drawing the bow
		++npc->anim_wait;
		npc->anim_frame = 4 - ((npc->anim_wait / 2) & 1);
		if (++npc->action_wait > 30)
		{
			npc->anim_frame = 5;
			npc->action_no = 40;
			if (facing_right)
				NpcSpawn(npc, 312, 0, 0, 0x800, 0, FACING_RIGHT, nullptr, 409);
			else
				NpcSpawn(npc, 312, 0, 0, -0x800, 0, FACING_LEFT, nullptr, 409);
		}
		break;

	case 40:
		npc->anim_wait = 1;
		npc->action_no = 41;
		npc->action_wait = 1;
		break;
	case 41:
		NpcAnimate(npc, 2, 5, 6);
		if (++npc->action_wait > 40)
		{
			npc->action_no = 50;
			npc->anim_frame = 0;
			npc->vx = 0;
			npc->vy = 0;
		}
		break;

	case 50: // leaving
		NpcAnimate(npc, 1, 0, 1);
		npc->vx += facing_right ? 0x20 : -0x20;
		if (npc->x < 0 || npc->x > gMap.width * 0x2000)
		{
			VanishNpChar(npc);
			return;
		}
		break;

	default:
		break;
	}

	// Below state 50 it steers, from 50 on it only moves (the frame that
	// enters state 50 stands still: its speed is 0 then).
	if (npc->action_no < 50)
		SteerToHoverPoint(npc);
	else
		NpcMove(npc);

	NpcSetRectRows(npc, frames, 0, 24);
}

// Type 351: a breakable statue; its direction / 10 is its picture. Made
// shootable by the script (state 10), it breaks once its life is 900 or
// less into a broken copy in its place (its picture + 4) and dies through
// the engine, which sets its flag; with the flag already set the script's
// state 10 shows it broken at once.
void ActNpc351(NPCHAR *npc)
{
	constexpr RECT frames[9] = {{0, 96, 32, 136}, {32, 96, 64, 136}, {64, 96, 96, 136}, {96, 96, 128, 136},
		{128, 96, 160, 136}, {0, 176, 32, 216}, {32, 176, 64, 216}, {64, 176, 96, 216}, {96, 176, 128, 216}};

	switch (npc->action_no)
	{
	case 0:
		npc->x += 0x1000;
		npc->y += 0x1800;
		npc->action_no = 1;
		npc->anim_frame = npc->direction / 10;
		break;

	case 10:
		if (GetNPCFlag(npc->flag_no))
		{
			npc->action_no = 20;
		}
		else
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 11;
		}
		// fall through
	case 11:
		if (npc->life <= 900)
		{
			NpcSpawn(npc, 351, -0x1000, -0x1800, 0, 0, npc->anim_frame * 10 + 40, nullptr, 0);
			NpcKill(npc);
		}
		break;

	case 20:
		npc->action_no = 1;
		npc->anim_frame += 4;
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 352: one of fourteen characters, its number and facing packed into
// its direction (character x 100 + facing). It falls to the floor and stands
// there. Character 0 holds an item (type 145) beside it.
void ActNpc352(NPCHAR *npc)
{
	constexpr RECT frames[28] = {{304, 48, 320, 64}, {224, 48, 240, 64}, {32, 80, 48, 96}, {0, 80, 16, 96},
		{224, 216, 240, 240}, {192, 216, 208, 240}, {48, 16, 64, 32}, {0, 16, 16, 32}, {112, 192, 128, 216},
		{80, 192, 96, 216}, {304, 0, 320, 16}, {224, 0, 240, 16}, {176, 32, 192, 48}, {176, 32, 192, 48},
		{240, 16, 256, 32}, {224, 16, 240, 32}, {208, 16, 224, 32}, {192, 16, 208, 32}, {280, 128, 320, 152},
		{280, 152, 320, 176}, {32, 112, 48, 128}, {0, 112, 16, 128}, {80, 0, 96, 16}, {112, 0, 128, 16},
		{16, 152, 32, 176}, {0, 152, 16, 176}, {48, 16, 64, 32}, {48, 0, 64, 16}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->action_no = 1;
		npc->counter1 = npc->direction / 100;
		npc->direction = npc->direction % 100;
		switch (npc->counter1)
		{
		case 7:
		case 8:
		case 9:
		case 12:
		case 13:
			npc->surface = SURF_NPC_STAGE_1;
			break;
		default:
			break;
		}
		switch (npc->counter1)
		{
		case 2:
		case 4:
		case 9:
		case 12:
			npc->view_box.top = 0x2000;
			break;
		default:
			break;
		}
		if (npc->counter1 == 9)
		{
			npc->x -= 0x200;
			npc->view_box.front = 0x2800;
			npc->view_box.back = 0x2800;
		}
		if (npc->counter1 == 0)
			SetNpChar(145, 0, 0, 0, 0, FACING_RIGHT, npc, NPC_DEBRIS_FIRST_SLOT);
		// fall through
	case 1: // falling in
		NpcFall(npc, 0x40, 0x5FF);
		if (NpcOnFloor(npc))
		{
			npc->vy = 0;
			npc->action_no = 2;
			npc->anim_frame = 1;
		}
		npc->y += npc->vy;
		break;

	case 2: // standing
		npc->anim_frame = 1;
		break;

	default:
		break;
	}

	// A character number outside 0..13 (from the direction it was given)
	// draws nothing.
	npc->rect = NpcFrame(frames, 2 * npc->counter1 + npc->anim_frame);
}

// Type 353: a spinning shot that flies straight toward its direction for 16
// frames (through walls for the first 8), then turns into a chaser that
// closes in on the player (swerving away while well above him), bounces off
// walls and can be shot.
void ActNpc353(NPCHAR *npc)
{
	constexpr RECT spin[4] = {{168, 160, 184, 184}, {184, 160, 200, 184}, {168, 184, 184, 208}, {184, 184, 200, 208}};
	constexpr RECT chase_left[2] = {{200, 160, 216, 176}, {216, 160, 232, 176}};
	constexpr RECT chase_right[2] = {{200, 176, 216, 192}, {216, 176, 232, 192}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		switch (npc->direction)
		{
		case FACING_LEFT:
			npc->vx = -0x600;
			break;
		case FACING_UP:
			npc->vy = -0x600;
			break;
		case FACING_RIGHT:
			npc->vx = 0x600;
			break;
		case FACING_DOWN:
			npc->vy = 0x600;
			break;
		default:
			break;
		}
		// fall through
	case 1: // spinning
		++npc->action_wait;
		if (npc->action_wait == 8)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (npc->action_wait == 16)
			npc->action_no = 10;
		NpcMove(npc);
		NpcAnimate(npc, 2, 0, 3);
		NpcSetRect(npc, spin);
		break;

	case 10:
		npc->action_no = 11;
		npc->anim_frame = 0;
		npc->contact_damage = 5;
		npc->view_box.top = 0x1000;
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		// fall through
	case 11: // chasing
	{
		const bool well_above = npc->y < gMC.y - 0x3000;
		if (gMC.x < npc->x)
		{
			npc->direction = FACING_LEFT;
			npc->vx2 += well_above ? 0x10 : -0x10;
		}
		else
		{
			npc->direction = FACING_RIGHT;
			npc->vx2 += well_above ? -0x10 : 0x10;
		}
	}
		npc->vy2 += npc->y <= gMC.y ? 0x10 : -0x10;
		if (npc->vx2 < 0 && (npc->hit_flags & HIT_WALL_LEFT))
			npc->vx2 = -npc->vx2;
		if (npc->vx2 > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
			npc->vx2 = -npc->vx2;
		if (npc->vy2 < 0 && (npc->hit_flags & HIT_CEILING))
			npc->vy2 = -npc->vy2;
		if (npc->vy2 > 0 && (npc->hit_flags & HIT_FLOOR))
			npc->vy2 = -npc->vy2;
		npc->vx2 = NpcClamp(npc->vx2, 0x5FF);
		npc->vy2 = NpcClamp(npc->vy2, 0x5FF);
		npc->y += npc->vy2;
		npc->x += npc->vx2;
		NpcAnimate(npc, 1, 0, 1);
		NpcSetRect(npc, chase_left, chase_right);
		break;

	default:
		break;
	}
}

// Type 354: an invisible wall, tall as its hit box, that closes in on the
// player: once the script starts it (state 10), every 101 frames it shakes
// the screen, steps a tile toward its direction and fills the column of
// twenty tiles from its own row down with tile 109.
void ActNpc354(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->hit_box.bottom = 0x23000;
		break;

	case 10:
		npc->action_no = 11;
		npc->action_wait = 1;
		npc->x -= NpcTowardFacing(npc, 0x2000);
		break;
	case 11:
		if (++npc->action_wait > 100)
		{
			npc->action_wait = 0;
			SetQuake(20);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			PlaySoundObject(12, SOUND_PLAY_ONCE);
			npc->x += NpcTowardFacing(npc, 0x2000);
			for (int i = 0; i < 20; ++i)
				ChangeMapParts(npc->x / 0x2000, npc->y / 0x2000 + i, 109);
		}
		break;

	default:
		break;
	}

	npc->rect = NPC_RECT_NONE;
}

// Type 355: a rider of the flying carrier (type 356), its parent; its
// direction (0..3) says where it sits, which picture it shows and from
// which sheet. Placed without a carrier it stays where it is.
void ActNpc355(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{80, 16, 96, 32}, {80, 96, 96, 112}, {128, 16, 144, 32}, {208, 96, 224, 112}};
	struct SEAT
	{
		SurfaceID surface;
		int dx, dy;
	};
	constexpr SEAT seats[4] = {{SURF_PLAYER, -0x1C00, 0x1400}, {SURF_NPC_REGULAR, 0x1C00, 0x1400},
		{SURF_PLAYER, -0xE00, -0x2600}, {SURF_NPC_REGULAR, 0x800, -0x2600}};

	if (npc->action_no == 0 && npc->direction >= 0 && npc->direction < 4)
	{
		const SEAT &seat = seats[npc->direction];
		npc->anim_frame = npc->direction;
		npc->surface = seat.surface;
		if (npc->parent != nullptr)
		{
			npc->x = npc->parent->x + seat.dx;
			npc->y = npc->parent->y + seat.dy;
		}
	}

	NpcSetRect(npc, frames);
}

namespace
{

// The carrier's flight off: it moves (y first), its wings beat a step
// faster, and once past x 0x78000 it stops there (state 22).
void FlyOff(NPCHAR *npc)
{
	npc->y += npc->vy;
	npc->x += npc->vx;
	++npc->anim_wait;
	if (npc->x > 0x78000)
		npc->action_no = 22;
}

} // namespace

// Type 356: a flying carrier with two riders (type 355). It hovers about a
// point a little above and left of where it appeared until the script sends
// it off (state 20) down to the left and then up to the right, its wings
// beating faster, and stops far to the right.
void ActNpc356(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{240, 128, 280, 152}, {240, 152, 280, 176}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_wait = 0;
		npc->action_no = 11;
		npc->vy = 0;
		npc->target_y = npc->y - 0x2000;
		npc->target_x = npc->x - 0xC00;
		SetNpChar(355, 0, 0, 0, 0, FACING_DOWN, npc, 170);
		SetNpChar(355, 0, 0, 0, 0, FACING_RIGHT, npc, 170);
		// fall through
	case 11: // hovering
		npc->vx += NpcStepToward(npc->x, npc->target_x, 8);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
		NpcMove(npc);
		break;

	case 20: // flying off
		npc->action_no = 21;
		npc->vx = -0x3F0;
		npc->vy = 0x1F8;
		FlyOff(npc);
		break;
	case 21:
		npc->vx += 0x10;
		npc->vy -= 8;
		FlyOff(npc);
		break;

	case 22:
		npc->vx = 0;
		npc->vy = 0;
		break;

	default:
		break;
	}

	NpcAnimate(npc, 4, 0, 1);
	NpcSetRect(npc, frames);
}

// Type 357: a fading figure that gives off a sparkle every eight frames. The
// script (state 10) makes it flicker out and be gone after 50 frames.
void ActNpc357(NPCHAR *npc)
{
	npc->rect = RECT{224, 136, 240, 152};

	switch (npc->action_no)
	{
	case 0:
		++npc->action_wait;
		break;

	case 10:
		NpcToState(npc, 11);
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 11:
		++npc->action_wait;
		if ((npc->action_wait / 2) % 2 != 0)
			npc->rect.right = 224;
		if (npc->action_wait > 50)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	if (npc->action_wait % 8 == 1)
	{
		const int dx = Random(-8, 8);
		SetCaret(npc->x + dx * 0x200, npc->y + 0x1000, 13, 1);
	}
}

// Type 358: a scripted character that stands on its first two pictures and,
// once the script says so (state 10), steps on to its last two and shows
// them in turn.
void ActNpc358(NPCHAR *npc)
{
	constexpr RECT frames[5] = {{208, 8, 224, 32}, {224, 8, 240, 32}, {240, 8, 256, 32}, {256, 8, 272, 32},
		{272, 8, 288, 32}};

	switch (npc->action_no)
	{
	case 0:
		NpcAnimate(npc, 6, 0, 1);
		break;
	case 10:
		NpcAnimate(npc, 6, 3, 4);
		break;
	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 359: an invisible drip generator. While the player is near it (up to
// 0x27FFF either side, 0x13FFF above and 0x27FFF below, bounds included) it
// lets a drop of water (type 73) fall from a little above it, one chance in
// 101 a frame; farther off it draws no random number.
void ActNpc359(NPCHAR *npc)
{
	if (NpcPlayerWithinInclusive(npc, 0x27FFF, 0x27FFF, 0x13FFF, 0x27FFF) && Random(0, 100) == 2)
	{
		const int dx = Random(-6, 6);
		NpcSpawn(npc, NPC_TYPE_WATER_DROP, dx * 0x200, -0xE00, 0, 0, 0, nullptr, 0);
	}
	npc->rect = NPC_RECT_NONE;
}

// Type 360: a still picture, set half a tile up and left.
void ActNpc360(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->x -= 0x1000;
		npc->y -= 0x1000;
		npc->action_no = 1;
	}
	npc->rect = RECT{0, 176, 48, 184};
}
