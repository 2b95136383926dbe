// Boss 9, the warden, the final boss: a large body with two eyes that first
// drops on the player and jumps about sending shockwaves; after its first
// death the script transforms it, and it circles the arena walls among
// orbiting parts; at last it rests in the middle among platforms while floor
// spikes rise and flying enemies pour in, until its second death.
#include "BossAct.h"

#include "Flash.h"
#include "Frame.h"
#include "MyChar.h"
#include "MycParam.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	WARDEN_CONTROLLER = 0, // the controller, never drawn
	WARDEN_EYE_LEFT = 1,   // the eyes, facing left
	WARDEN_EYE_RIGHT = 2,  // and right; both pass their damage on
	WARDEN_BODY = 3,
	WARDEN_TOP = 4, // the blocks over and under the body
	WARDEN_BOTTOM = 5,
	WARDEN_PARTS = 6
};

// The controller's states; those the script sets are marked.
enum
{
	WARDEN_SETUP = 0,
	WARDEN_WAITING = 1,
	WARDEN_DROP_IN = 100, // script
	WARDEN_DROP_AIM = 101,
	WARDEN_DROP = 102,
	WARDEN_DROPPED = 103,
	WARDEN_LANDED = 104,
	WARDEN_JUMPING = 200, // script
	WARDEN_AFTER_LANDING = 201,
	WARDEN_CROUCH = 203,
	WARDEN_JUMP = 204,
	WARDEN_TRANSFORM = 220, // script
	WARDEN_TRANSFORM_FALL = 221,
	WARDEN_TRANSFORMED = 222,
	WARDEN_RISE = 300, // script
	WARDEN_RISING = 301,
	WARDEN_RISEN = 310,
	WARDEN_CIRCLE_BOTTOM = 311, // script
	WARDEN_CIRCLE_LEFT = 312,
	WARDEN_CIRCLE_TOP = 313,
	WARDEN_CIRCLE_RIGHT = 314,
	WARDEN_SETTLE = 400,
	WARDEN_SETTLING = 401,
	WARDEN_SETTLED = 410,
	WARDEN_SPIKES = 411,
	WARDEN_LATE = 420,
	WARDEN_LATE_FIRST = 421, // 421 .. 428 cycle on the timer
	WARDEN_LATE_LAST = 428,
	WARDEN_LATE_END = 499, // the late attacks run from 421 to here
	WARDEN_DEATH = 1000,   // script
	WARDEN_DYING = 1001,
	WARDEN_BURST = 1002
};

// The eyes' states.
enum
{
	EYE_OPEN = 100,
	EYE_OPENING = 101,
	EYE_OPENED = 102,
	EYE_CLOSE = 200,
	EYE_CLOSING = 201,
	EYE_CLOSED = 202,
	EYE_DESTROY = 300,
	EYE_DESTROYED = 301
};

constexpr int START_X = 0x28000;
constexpr int START_Y = -0x8000;
constexpr int START_LIFE = 800;
constexpr int SECOND_LIFE = 1200;
constexpr int EYE_LIFE = 10000;
constexpr int HURT_SOUND = 54;
constexpr int DEATH_EVENT = 1000;

constexpr int GROUND_Y = 0x26000; // the floor is this less the hit bottom
constexpr int FALL_CAP = 0xC00;
constexpr int DROP_GRAVITY = 0x40;
constexpr int JUMP_GRAVITY = 0x55;
constexpr int JUMP_VY = -0xC00;
constexpr int JUMP_VX = 0x200;
constexpr int JUMP_LEFT_X = 0x9FFF;   // at or left of it the jump turns right
constexpr int JUMP_RIGHT_X = 0x44001; // at or right of it, left
constexpr int JUMP_HIT_BOTTOM = 0x6000;
constexpr int LANDING_REACH_Y = 0x2D000; // below it less the hit bottom: hurt
constexpr int DROP_REACH_X = 0x2FFF;
constexpr int DROP_REACH_Y = 0x6000;
constexpr int STOMP_DAMAGE = 16;
constexpr int BOUNCE_VY = -0x200;

constexpr int CIRCLE_SPEED = 0x3AA;
constexpr int CIRCLE_LEFT = 0xDE00;
constexpr int CIRCLE_RIGHT = 0x40200;
constexpr int CIRCLE_TOP = 0xDE00;
constexpr int CIRCLE_BOTTOM = 0x1C200;
constexpr int CIRCLE_MIDDLE_FROM = 0x26000; // x + step strictly between these:
constexpr int CIRCLE_MIDDLE_TO = 0x2A000;   // the middle of the top side
constexpr int SETTLE_Y = 0x13E00;

constexpr int EYE_DX = 0x3000;
constexpr int EYE_DY = -0x4800;
constexpr int TOP_DY = -0x5800;
constexpr int SHOCKWAVE_DX = 0x1800;
constexpr int SHOCKWAVE_DY = 0x6800;

constexpr int TYPE_SHOCKWAVE = 332;
constexpr int TYPE_DROP_MARKER = 333;
constexpr int TYPE_SHOT_REMOVED = 339;
constexpr int TYPE_ORBIT = 342;
constexpr int TYPE_ORBIT_CORE = 343;
constexpr int TYPE_ORBIT_EYE = 344;
constexpr int TYPE_PLATFORM = 346;
constexpr int TYPE_SPIKE = 348;
constexpr int TYPE_FLYER = 350;
constexpr int TYPE_RISER = 353;
constexpr int TYPE_SPARK = 270;
constexpr int SLOT_ORBIT = 90;
constexpr int SLOT_ORBIT_CORE = 24;
constexpr int SLOT_ORBIT_EYE = 32;
constexpr int SLOT_PLATFORM = 80;
constexpr int SLOT_SPIKE = 384;
constexpr int SPIKE_Y = 0x2A000;

constexpr int SOUND_QUAKE = 26;
constexpr int SOUND_EXPLODE = 35;
constexpr int SOUND_SUMMON = 39;
constexpr int SOUND_THUD = 44;

constexpr int EYE_FRAME_OPEN = 3;
constexpr int EYE_FRAME_DESTROYED = 4;

const RECT kEyeLeft[] = {
	{272, 0, 296, 16}, {272, 16, 296, 32}, {272, 32, 296, 48}, {0, 0, 0, 0}, {240, 16, 264, 32}};
const RECT kEyeRight[] = {
	{296, 0, 320, 16}, {296, 16, 320, 32}, {296, 32, 320, 48}, {0, 0, 0, 0}, {240, 32, 264, 48}};
const RECT kBodyFrames[] = {{0, 0, 120, 120}, {120, 0, 240, 120}, {0, 120, 120, 240}, {120, 120, 240, 240}};

// How long each of the late states 421 .. 428 holds on the timer.
const int kLateLimits[] = {500, 200, 20, 200, 500, 200, 20, 200};

// The directions of the orbiting parts: pairs d and d + 544.
const int kOrbitDirections[] = {0, 544, 64, 608, 128, 672, 192, 736};

// The frames of the hurt blink: counted while part 0's hurt_timer runs.
int flash = 0;

NPCHAR &Controller()
{
	return gBoss[WARDEN_CONTROLLER];
}

int Floor(const NPCHAR *boss)
{
	return GROUND_Y - boss->hit_box.bottom;
}

// A fall has reached the floor: the landing (y on the floor, vy 0); true
// when it did.
bool Landed(NPCHAR *boss)
{
	if (boss->y < Floor(boss))
		return false;
	boss->y = Floor(boss);
	boss->vy = 0;
	return true;
}

// Sixteen smoke puffs with no speed below the boss, spread across its feet.
void FeetSmoke(const NPCHAR *boss)
{
	for (int i = 0; i < 16; ++i)
		SetNpChar(NPC_TYPE_SMOKE, boss->x + Random(-40, 40) * 0x200, boss->y + 0x5000, 0, 0, 0, nullptr,
			NPC_DEBRIS_FIRST_SLOT);
}

// The player, standing, is thrown a little into the air by a landing.
void BouncePlayer()
{
	if (gMC.hit_flags & HIT_FLOOR)
		gMC.vy = BOUNCE_VY;
}

void SetEyes(int state)
{
	gBoss[WARDEN_EYE_LEFT].action_no = state;
	gBoss[WARDEN_EYE_RIGHT].action_no = state;
}

// State 0: every part as it stands before the fight.
void SetUp()
{
	NPCHAR *boss = &Controller();
	boss->x = START_X;
	boss->y = START_Y;
	boss->hit_box = SIDE_BOX{0x4000, 0x6000, 0x4000, 0x6000};
	boss->life = START_LIFE;
	boss->exp = 1;
	boss->size_class = 3;
	boss->hurt_sound = HURT_SOUND;
	boss->attr_bits = NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT | NPC_ATTR_PUSH_HARD | NPC_ATTR_NO_MAP;
	boss->contact_damage = 0;
	boss->event_no = DEATH_EVENT;

	for (int part : {WARDEN_EYE_LEFT, WARDEN_EYE_RIGHT})
	{
		NPCHAR *eye = &gBoss[part];
		eye->state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
		eye->attr_bits = NPC_ATTR_NO_MAP;
		eye->life = EYE_LIFE;
		eye->hit_box = SIDE_BOX{0x1800, 0, 0x1800, 0x2000};
		eye->view_box = SIDE_BOX{0x1800, 0, 0x1800, 0x2000};
		eye->direction = part == WARDEN_EYE_LEFT ? FACING_LEFT : FACING_RIGHT;
	}

	NPCHAR *body = &gBoss[WARDEN_BODY];
	body->state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
	body->attr_bits = NPC_ATTR_PUSH_SOFT | NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP;
	body->hit_box = SIDE_BOX{0x6000, 0x3000, 0x6000, 0x4000};
	body->view_box = SIDE_BOX{0x7800, 0x7800, 0x7800, 0x7800};

	NPCHAR *top = &gBoss[WARDEN_TOP];
	top->state = body->state;
	top->attr_bits = body->attr_bits;
	top->hit_box = SIDE_BOX{0x4000, 0x1000, 0x4000, 0x1000};

	NPCHAR *bottom = &gBoss[WARDEN_BOTTOM];
	bottom->state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
	bottom->attr_bits = NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP | NPC_ATTR_PUSH_HARD;
	bottom->hit_box = SIDE_BOX{0x4000, 0, 0x4000, 0x6000};
}

// The two shockwaves along the floor from under the feet, and their sound.
void Shockwaves(const NPCHAR *boss)
{
	NpcSpawn(boss, TYPE_SHOCKWAVE, -SHOCKWAVE_DX, SHOCKWAVE_DY, 0, 0, FACING_LEFT);
	NpcSpawn(boss, TYPE_SHOCKWAVE, SHOCKWAVE_DX, SHOCKWAVE_DY, 0, 0, FACING_RIGHT);
	PlaySoundObject(SOUND_THUD, SOUND_PLAY_ONCE);
}

// The core and the two eyes that orbit with the body (parent part 0).
void SummonOrbitCore(NPCHAR *boss)
{
	NpcSpawn(boss, TYPE_ORBIT_CORE, 0, 0, 0, 0, 0, boss, SLOT_ORBIT_CORE);
	NpcSpawn(boss, TYPE_ORBIT_EYE, -EYE_DX, EYE_DY, 0, 0, FACING_LEFT, boss, SLOT_ORBIT_EYE);
	NpcSpawn(boss, TYPE_ORBIT_EYE, EYE_DX, EYE_DY, 0, 0, FACING_RIGHT, boss, SLOT_ORBIT_EYE);
}

// The boss's y eases an eighth of the way to `y`; true once it has run for
// more than 50 frames.
bool EaseTo(NPCHAR *boss, int y)
{
	boss->y += (y - boss->y) / 8;
	return ++boss->action_wait > 50;
}

// One frame of the circling, along its side: direction and speed set, then
// the move.
void CircleStep(NPCHAR *boss, int direction, int vx, int vy)
{
	boss->direction = direction;
	boss->vx = vx;
	boss->vy = vy;
	NpcMove(boss);
}

void Circle(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_CIRCLE_BOTTOM:
		CircleStep(boss, FACING_LEFT, -CIRCLE_SPEED, 0);
		if (boss->x <= CIRCLE_LEFT)
		{
			boss->x = CIRCLE_LEFT;
			boss->action_no = WARDEN_CIRCLE_LEFT;
		}
		break;

	case WARDEN_CIRCLE_LEFT:
		CircleStep(boss, FACING_UP, 0, -CIRCLE_SPEED);
		if (boss->y <= CIRCLE_TOP)
		{
			boss->y = CIRCLE_TOP;
			boss->action_no = WARDEN_CIRCLE_TOP;
		}
		break;

	case WARDEN_CIRCLE_TOP:
	{
		if (boss->counter1 > 1)
			--boss->counter1;
		else
			boss->counter1 = 0;
		const int next_x = boss->x + CIRCLE_SPEED;
		const bool middle = boss->counter1 == 0 && next_x > CIRCLE_MIDDLE_FROM && next_x < CIRCLE_MIDDLE_TO;
		CircleStep(boss, FACING_RIGHT, CIRCLE_SPEED, 0);
		if (middle)
		{
			boss->action_no = WARDEN_SETTLE;
		}
		else if (boss->x >= CIRCLE_RIGHT)
		{
			boss->x = CIRCLE_RIGHT;
			boss->action_no = WARDEN_CIRCLE_RIGHT;
		}
		break;
	}

	case WARDEN_CIRCLE_RIGHT:
		CircleStep(boss, FACING_DOWN, 0, CIRCLE_SPEED);
		if (boss->y >= CIRCLE_BOTTOM)
		{
			boss->y = CIRCLE_BOTTOM;
			boss->action_no = WARDEN_CIRCLE_BOTTOM;
		}
		break;
	}
}

void Drop(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_DROP_IN:
		boss->x = gMC.x;
		NpcToState(boss, WARDEN_DROP_AIM);
		boss->action_wait = 1;
		SetNpChar(TYPE_DROP_MARKER, gMC.x, GROUND_Y, 0, 0, FACING_RIGHT, nullptr, NPC_DEBRIS_FIRST_SLOT);
		break;

	case WARDEN_DROP_AIM:
		if (++boss->action_wait > 30)
			NpcToState(boss, WARDEN_DROP);
		break;

	case WARDEN_DROP:
		NpcFall(boss, DROP_GRAVITY, FALL_CAP);
		boss->y += boss->vy;
		if (Landed(boss))
		{
			NpcToState(boss, WARDEN_DROPPED);
			SetQuake2(30);
			PlaySoundObject(SOUND_THUD, SOUND_PLAY_ONCE);
			if (gMC.y > boss->y + DROP_REACH_Y && gMC.x >= boss->x - DROP_REACH_X && gMC.x <= boss->x + DROP_REACH_X)
				DamageMyChar(STOMP_DAMAGE);
			FeetSmoke(boss);
			BouncePlayer();
		}
		break;

	case WARDEN_DROPPED:
		if (++boss->action_wait == 50)
		{
			boss->action_no = WARDEN_LANDED;
			SetEyes(EYE_OPEN);
		}
		break;
	}
}

// The crouch before a jump: standing still, harmless, for `wait` frames.
void Crouch(NPCHAR *boss, int wait)
{
	boss->action_no = WARDEN_CROUCH;
	boss->vx = 0;
	boss->hit_box.bottom = JUMP_HIT_BOTTOM;
	boss->contact_damage = 0;
	boss->action_wait = wait;
}

void Jumping(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_JUMPING:
		boss->counter1 = 1;
		Crouch(boss, 49);
		break;

	case WARDEN_AFTER_LANDING:
		++boss->counter1;
		Crouch(boss, boss->counter1 % 3 == 0 ? 149 : 49);
		break;

	case WARDEN_CROUCH:
		if (--boss->action_wait < 1)
		{
			NpcToState(boss, WARDEN_JUMP);
			boss->vy = JUMP_VY;
			boss->vx = boss->x < gMC.x ? JUMP_VX : -JUMP_VX;
		}
		break;

	case WARDEN_JUMP:
		if (boss->x <= JUMP_LEFT_X)
			boss->vx = JUMP_VX;
		else if (boss->x >= JUMP_RIGHT_X)
			boss->vx = -JUMP_VX;
		NpcFall(boss, JUMP_GRAVITY, FALL_CAP);
		NpcMove(boss);
		if (Landed(boss))
		{
			NpcToState(boss, WARDEN_AFTER_LANDING);
			if (gMC.y > LANDING_REACH_Y - boss->hit_box.bottom)
				DamageMyChar(STOMP_DAMAGE);
			BouncePlayer();
			SetQuake2(30);
			PlaySoundObject(SOUND_QUAKE, SOUND_PLAY_ONCE);
			Shockwaves(boss);
			FeetSmoke(boss);
		}
		break;
	}
}

void Transform(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_TRANSFORM:
		NpcToState(boss, WARDEN_TRANSFORM_FALL);
		boss->life = SECOND_LIFE;
		SetEyes(EYE_CLOSE);
		boss->vx = 0;
		boss->hurt_timer = 0;
		flash = 0;
		// fall through
	case WARDEN_TRANSFORM_FALL:
		NpcFall(boss, DROP_GRAVITY, FALL_CAP);
		boss->y += boss->vy;
		if (Landed(boss))
		{
			NpcToState(boss, WARDEN_TRANSFORMED);
			SetQuake2(30);
			PlaySoundObject(SOUND_QUAKE, SOUND_PLAY_ONCE);
			FeetSmoke(boss);
			BouncePlayer();
		}
		break;
	}
}

void Rise(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_RISE:
		NpcToState(boss, WARDEN_RISING);
		for (int direction : kOrbitDirections)
			NpcSpawn(boss, TYPE_ORBIT, 0, 0, 0, 0, direction, boss, SLOT_ORBIT);
		SummonOrbitCore(boss);
		// fall through
	case WARDEN_RISING:
		if (EaseTo(boss, CIRCLE_BOTTOM))
			NpcToState(boss, WARDEN_RISEN);
		break;
	}
}

void Settle(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_SETTLE:
		NpcToState(boss, WARDEN_SETTLING);
		boss->vx = 0;
		boss->vy = 0;
		DeleteNpCharCode(TYPE_SHOT_REMOVED, false);
		break;

	case WARDEN_SETTLING:
		if (EaseTo(boss, SETTLE_Y))
		{
			NpcToState(boss, WARDEN_SETTLED);
			for (int direction = 0; direction < 256; direction += 32)
				NpcSpawn(boss, TYPE_PLATFORM, 0, 0, 0, 0, direction, boss, SLOT_PLATFORM);
			SummonOrbitCore(boss);
		}
		break;

	case WARDEN_SETTLED:
		if (++boss->action_wait > 50)
			NpcToState(boss, WARDEN_SPIKES);
		break;

	case WARDEN_SPIKES:
		++boss->action_wait;
		if (boss->action_wait % 30 == 1)
			SetNpChar(TYPE_SPIKE, (boss->action_wait / 30 + 1) * 0x4000, SPIKE_Y, 0, 0, 0, nullptr, SLOT_SPIKE);
		if ((boss->action_wait / 3) % 2 == 1)
			PlaySoundObject(SOUND_QUAKE, SOUND_PLAY_ONCE);
		if (boss->action_wait == 541)
			NpcToState(boss, WARDEN_LATE);
		break;
	}
}

// The late phase's frames: 421 .. 428 each hold for their limit on the timer
// (anim_wait) and then give way to the next, 428 to 421.
void LateCycle(NPCHAR *boss)
{
	if (boss->action_no == WARDEN_LATE)
	{
		NpcToState(boss, WARDEN_LATE_FIRST);
		boss->anim_wait = 0;
		SetQuake2(30);
		PlaySoundObject(SOUND_EXPLODE, SOUND_PLAY_ONCE);
		SetEyes(EYE_OPENED);
		for (int i = 0; i < 256; ++i)
		{
			const int a = Random(-60, 60);
			const int b = Random(-60, 60);
			SetNpChar(NPC_TYPE_SMOKE, boss->x + a * 0x200, boss->y + b * 0x200, 0, 0, 0, nullptr, 0);
		}
		return;
	}
	if (++boss->anim_wait > kLateLimits[boss->action_no - WARDEN_LATE_FIRST])
	{
		boss->anim_wait = 0;
		boss->action_no = boss->action_no == WARDEN_LATE_LAST ? WARDEN_LATE_FIRST : boss->action_no + 1;
	}
}

// The late phase's attacks, every frame of states 421 to 499.
void LateAttacks(NPCHAR *boss)
{
	for (int part : {WARDEN_BODY, WARDEN_TOP, WARDEN_BOTTOM})
		gBoss[part].attr_bits |= NPC_ATTR_SHOOTABLE;

	if (++boss->action_wait > 300)
	{
		boss->action_wait = 0;
		for (int i = 0; i < 8; ++i)
		{
			if (boss->x < gMC.x)
			{
				const int x = (Random(-4, 4) + 156) * 0x800;
				const int y = Random(8, 68) * 0x800;
				SetNpChar(TYPE_FLYER, x, y, 0, 0, FACING_LEFT, nullptr, NPC_DEBRIS_FIRST_SLOT);
			}
			else
			{
				const int x = Random(-4, 4) * 0x800;
				const int y = Random(8, 68) * 0x800;
				SetNpChar(TYPE_FLYER, x, y, 0, 0, FACING_RIGHT, nullptr, NPC_DEBRIS_FIRST_SLOT);
			}
		}
	}

	if (boss->action_wait == 270 || boss->action_wait == 280 || boss->action_wait == 290)
	{
		NpcSpawn(boss, TYPE_RISER, 0, -0x6800, 0, 0, FACING_UP);
		PlaySoundObject(SOUND_SUMMON, SOUND_PLAY_ONCE);
		for (int i = 0; i < 4; ++i)
			SetNpChar(NPC_TYPE_SMOKE, boss->x, boss->y - 0x6800, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}

	if (Random(0, boss->life <= 500 ? 4 : 10) == 2)
	{
		const int a = Random(-40, 40);
		const int b = Random(0, 40);
		SetNpChar(TYPE_SPARK, boss->x + a * 0x200, boss->y + b * 0x200, 0, 0, FACING_DOWN, nullptr, 0);
	}
}

void Death(NPCHAR *boss)
{
	switch (boss->action_no)
	{
	case WARDEN_DEATH:
		for (int part : {WARDEN_CONTROLLER, WARDEN_BODY, WARDEN_TOP, WARDEN_BOTTOM})
			gBoss[part].attr_bits &= ~(NPC_ATTR_PUSH_SOFT | NPC_ATTR_PUSH_HARD);
		SetEyes(EYE_DESTROY);
		NpcToState(boss, WARDEN_DYING);
		boss->action_wait = 1;
		break;

	case WARDEN_DYING:
		if (++boss->action_wait % 12 == 0)
			PlaySoundObject(SOUND_THUD, SOUND_PLAY_ONCE);
		BossDyingSmoke(boss, -60, 60, -60, 60);
		if (boss->action_wait == 151)
			BossBurst(boss, WARDEN_BURST);
		break;

	case WARDEN_BURST:
		SetQuake2(40);
		if (++boss->action_wait == 50)
		{
			for (int part = 0; part < WARDEN_PARTS; ++part)
				gBoss[part].state = 0;
			DeleteNpCharCode(TYPE_FLYER, true);
			DeleteNpCharCode(TYPE_SPIKE, true);
		}
		break;
	}
}

void ActController(NPCHAR *boss)
{
	const int state = boss->action_no;
	if (state == WARDEN_SETUP)
	{
		SetUp();
		boss->action_no = WARDEN_WAITING;
	}
	else if (state >= WARDEN_DROP_IN && state < WARDEN_JUMPING)
		Drop(boss);
	else if (state >= WARDEN_JUMPING && state < WARDEN_TRANSFORM)
		Jumping(boss);
	else if (state >= WARDEN_TRANSFORM && state < WARDEN_RISE)
		Transform(boss);
	else if (state >= WARDEN_RISE && state < WARDEN_CIRCLE_BOTTOM)
		Rise(boss);
	else if (state >= WARDEN_CIRCLE_BOTTOM && state < WARDEN_SETTLE)
		Circle(boss);
	else if (state >= WARDEN_SETTLE && state < WARDEN_LATE)
		Settle(boss);
	else if (state >= WARDEN_LATE && state <= WARDEN_LATE_LAST)
		LateCycle(boss);
	else if (state >= WARDEN_DEATH)
		Death(boss);

	if (boss->action_no >= WARDEN_LATE_FIRST && boss->action_no <= WARDEN_LATE_END)
		LateAttacks(boss);
}

// One eye: it opens and closes on the controller's word and can be hurt only
// while open; from its destruction on it is only placed and drawn.
void ActBossChar_Eye(NPCHAR *eye)
{
	switch (eye->action_no)
	{
	case EYE_OPEN:
		eye->anim_wait = 1;
		eye->anim_frame = 0;
		eye->action_no = EYE_OPENING;
		break;

	case EYE_OPENING:
		if (++eye->anim_wait > 2)
		{
			eye->anim_wait = 0;
			++eye->anim_frame;
		}
		if (eye->anim_frame > 2)
			eye->action_no = EYE_OPENED;
		break;

	case EYE_OPENED:
		eye->anim_frame = EYE_FRAME_OPEN;
		break;

	case EYE_CLOSE:
		eye->action_no = EYE_CLOSING;
		eye->anim_wait = 1;
		eye->anim_frame = EYE_FRAME_OPEN;
		break;

	case EYE_CLOSING:
		if (++eye->anim_wait > 2)
		{
			eye->anim_wait = 0;
			--eye->anim_frame;
		}
		if (eye->anim_frame <= 0)
			eye->action_no = EYE_CLOSED;
		break;

	case EYE_DESTROY:
		eye->action_no = EYE_DESTROYED;
		eye->anim_frame = EYE_FRAME_DESTROYED;
		SetDestroyNpChar(eye->x + NpcTowardFacing(eye, 0x800), eye->y, 0x800, 10);
		break;
	}

	const NPCHAR *boss = &Controller();
	BossPartFollowFacing(eye, boss, EYE_DX, EYE_DY, eye->direction);
	if (eye->action_no < EYE_DESTROY)
	{
		if (eye->anim_frame == EYE_FRAME_OPEN)
			eye->attr_bits |= NPC_ATTR_SHOOTABLE;
		else
			eye->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	}
	NpcSetRect(eye, kEyeLeft, kEyeRight);
}

} // namespace

void ActBossChar_Warden()
{
	NPCHAR *boss = &Controller();
	ActController(boss);
	if (!(boss->state & STATE_ALIVE))
		return; // gone at the end of its burst

	ActBossChar_Eye(&gBoss[WARDEN_EYE_LEFT]);
	ActBossChar_Eye(&gBoss[WARDEN_EYE_RIGHT]);

	NPCHAR *body = &gBoss[WARDEN_BODY];
	int frame = boss->action_no > WARDEN_LATE ? 2 : 0;
	if (boss->hurt_timer != 0 && (++flash & 2) != 0)
		++frame;
	body->rect = NpcFrame(kBodyFrames, frame);
	BossPartFollow(body, boss, 0, 0);
	BossPartFollow(&gBoss[WARDEN_BOTTOM], boss, 0, 0);
	BossPartFollow(&gBoss[WARDEN_TOP], boss, 0, TOP_DY);
}
