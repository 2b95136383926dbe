// Boss 3, the roller: a machine on four drive units that rolls at the
// player, left and right; between the rolls it brakes and opens its two
// cover halves, to bare four turrets that shoot sparks, and once they are
// all gone to bare its face (the only place it can be hurt) and four
// hatches that fire homing shots.
#include "BossAct.h"

#include "Flash.h"
#include "Frame.h"
#include "MyChar.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	ROLLER_CONTROLLER = 0,   // the controller and damage target, never drawn
	ROLLER_COVER_LEFT = 1,   // the cover halves, facing left
	ROLLER_COVER_RIGHT = 2,  // and right
	ROLLER_TURRET_FIRST = 3, // turrets 3 to 6, turret number n at 3 + n
	ROLLER_FACE = 7,
	// part 8 is not used
	ROLLER_UNIT_FIRST = 9,   // drive units 9 to 12: 9 and 10 face up, 11 and 12 down
	ROLLER_HATCH_FIRST = 13, // hatches 13 to 16, hatch number n at 13 + n
	ROLLER_TURRETS = 4,      // four of each
	ROLLER_UNITS = 4,
	ROLLER_HATCHES = 4,
	ROLLER_PARTS = 17
};

// The controller's states.
enum
{
	ROLLER_OFF_MAP = 0, // loaded with the stage, waiting off the map
	ROLLER_BUILD = 1,   // set by the script
	ROLLER_WAIT = 2,    // built, until the script starts the fight
	ROLLER_START = 10,  // set by the script
	ROLLER_PAUSE = 11,  // the pause before the first roll
	ROLLER_ROLL_LEFT = 100,
	ROLLER_ROLLING_LEFT = 101,
	ROLLER_ROLL_RIGHT = 200,
	ROLLER_ROLLING_RIGHT = 201,
	ROLLER_BRAKE_LEFT = 300, // braking after a roll to the left
	ROLLER_BRAKING_LEFT = 301,
	ROLLER_BRAKE_RIGHT = 400,
	ROLLER_BRAKING_RIGHT = 401,
	ROLLER_TURRETS_OPEN = 500, // the turret phase
	ROLLER_TURRETS_FIRE = 501,
	ROLLER_TURRETS_CLOSE = 502,
	ROLLER_TURRETS_CLOSING = 503,
	ROLLER_FACE_OPEN = 600, // the face phase
	ROLLER_FACE_FIRE = 601,
	ROLLER_FACE_CLOSE = 602,
	ROLLER_FACE_CLOSING = 603,
	ROLLER_DYING = 1000,
	ROLLER_BURST = 1001
};

// The drive units' states (set by the controller).
enum
{
	UNIT_STOPPED = 10,
	UNIT_ROLL_LEFT = 100, // 100 to 103
	UNIT_ROLL_LEFT_SPIN = 101,
	UNIT_ROLL_LEFT_GRIP = 102,
	UNIT_ROLL_LEFT_RUN = 103,
	UNIT_ROLL_RIGHT = 200, // 200 to 203
	UNIT_ROLL_RIGHT_SPIN = 201,
	UNIT_ROLL_RIGHT_GRIP = 202,
	UNIT_ROLL_RIGHT_RUN = 203,
	UNIT_BRAKE_LEFT = 300, // slowing a roll to the left
	UNIT_BRAKING_LEFT = 301,
	UNIT_BRAKE_RIGHT = 400,
	UNIT_BRAKING_RIGHT = 401
};

// The cover halves' states (set by the controller); 0 rests.
enum
{
	COVER_OPEN_TURRETS = 10,
	COVER_CLOSE_TURRETS = 20,
	COVER_OPEN_FACE = 30,
	COVER_CLOSE_FACE = 40
};

// The states of the face, the hatches and the turrets (set by the covers);
// 0 is closed.
enum
{
	PART_CLOSED = 0,
	PART_OPEN = 10,
	PART_ACTIVE = 11
};

constexpr int HOME_X = 128 * 0x2000;
constexpr int HOME_Y = 0x19000;
constexpr int OFF_MAP_X = -0x28000;
constexpr int START_LIFE = 700;
constexpr int DEATH_EVENT = 1000;
constexpr int FACE_PHASE_DAMAGE = 200; // the face closes after this much
constexpr int ROLLS_BEFORE_BRAKE = 2;  // a roll after this many may brake
constexpr int ROLL_MIN_FRAMES = 121;
constexpr int BRAKE_FRAMES = 50;
constexpr int PHASE_FRAMES = 300; // the longest a turret or face phase lasts
constexpr int CLOSE_FRAMES = 51;
constexpr int UNIT_ACCEL = 0x20;
constexpr int UNIT_SPEED = 0x400;
constexpr int UNIT_SPIN_FRAMES = 30;
constexpr int UNIT_DAMAGE = 10;
constexpr int UNIT_REACH_Y = 0x7FF; // a unit hurts a player this close in y
constexpr int COVER_STEP = 0x200;
constexpr int COVER_TURRETS_OPEN = 0x4000;
constexpr int COVER_FACE_OPEN = 0x2800;
constexpr int COVER_DX = 0x3000;
constexpr int HATCH_SHOT_TYPE = 158;
constexpr int HATCH_INTERVAL = 120;
constexpr int TURRET_SHOT_TYPE = 156;
constexpr int TURRET_INTERVAL = 40;
constexpr int TURRET_BLINK_FROM = 15;
constexpr int WRECK_TYPE = 159;

constexpr int SOUND_SHOT = 39;
constexpr int SOUND_EXPLODE = 35;
constexpr int SOUND_HURT = 52;
constexpr int SOUND_METAL = 54;
constexpr int SOUND_TURRET_DEATH = 71;
constexpr int SOUND_GRIND = 111;
constexpr int SOUND_SPIN = 112;

const RECT kFaceFrames[] = {{216, 0, 320, 48}, {216, 48, 320, 96}, {216, 144, 320, 192}};
constexpr int FACE_NORMAL = 0;
constexpr int FACE_HURT = 1;
constexpr int FACE_ASLEEP = 2;

const RECT kUnitUp[] = {
	{0, 0, 72, 32}, {0, 32, 72, 64}, {72, 0, 144, 32}, {144, 0, 216, 32}, {72, 32, 144, 64}, {144, 32, 216, 64}};
const RECT kUnitDown[] = {
	{0, 64, 72, 96}, {0, 96, 72, 128}, {72, 64, 144, 96}, {144, 64, 216, 96}, {72, 96, 144, 128}, {144, 96, 216, 128}};
const RECT kHatchFrames[] = {{0, 128, 72, 160}, {72, 128, 144, 160}, {0, 160, 72, 192}, {72, 160, 144, 192}};
const RECT kTurretFrames[] = {{0, 192, 16, 208}, {16, 192, 32, 208}, {32, 192, 48, 208}, {48, 192, 64, 208},
	{0, 208, 16, 224}, {16, 208, 32, 224}, {32, 208, 48, 224}, {48, 208, 64, 224}};
constexpr RECT COVER_LEFT_RECT = {216, 96, 264, 144};
constexpr RECT COVER_RIGHT_RECT = {264, 96, 312, 144};

// The drive units' tiles, in part order.
const int kUnitTiles[ROLLER_UNITS][2] = {{124, 9}, {132, 9}, {124, 16}, {132, 16}};
const int kTurretLife[ROLLER_TURRETS] = {60, 60, 100, 100};
// Each turret's place on the body, by turret number.
const int kTurretOffset[ROLLER_TURRETS][2] = {{-0x2C00, -0x2000}, {0x3800, -0x2000}, {-0x1E00, 0x1C00}, {0x2200, 0x1C00}};
// Where each hatch fires from (beside it) and the heading it fires in, by
// hatch number.
const int kHatchMuzzle[ROLLER_HATCHES][3] = {
	{-0x3C00, 0xC00, FACING_DOWN}, {0x3C00, 0xC00, FACING_RIGHT}, {-0x3C00, -0xC00, FACING_LEFT}, {0x3C00, -0xC00, FACING_UP}};

NPCHAR &Body()
{
	return gBoss[ROLLER_CONTROLLER];
}

NPCHAR &Unit(int n)
{
	return gBoss[ROLLER_UNIT_FIRST + n];
}

NPCHAR &Turret(int n)
{
	return gBoss[ROLLER_TURRET_FIRST + n];
}

// A part made afresh: cleared, alive, off the map's collisions.
NPCHAR *NewPart(int part)
{
	NPCHAR *npc = &gBoss[part];
	*npc = NPCHAR{};
	npc->state = STATE_ALIVE;
	npc->attr_bits = NPC_ATTR_NO_MAP;
	npc->size_class = 3;
	return npc;
}

// State 1: every part as it stands before the fight.
void Build()
{
	NPCHAR *body = &Body();
	const int boss = body->npc_code;
	NewPart(ROLLER_CONTROLLER);
	body->npc_code = boss;
	body->action_no = ROLLER_WAIT;
	body->x = HOME_X;
	body->y = HOME_Y;
	body->hurt_sound = SOUND_METAL;
	body->attr_bits = NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT | NPC_ATTR_NO_MAP;
	body->event_no = DEATH_EVENT;
	body->life = START_LIFE;
	body->exp = 1;
	body->hit_box = SIDE_BOX{0x3000, 0x3000, 0x3000, 0x3000};
	body->rect = NPC_RECT_NONE;

	for (int part : {ROLLER_COVER_LEFT, ROLLER_COVER_RIGHT})
	{
		NPCHAR *cover = NewPart(part);
		cover->view_box = SIDE_BOX{0x3000, 0x3000, 0x3000, 0x3000};
		cover->direction = part == ROLLER_COVER_LEFT ? FACING_LEFT : FACING_RIGHT;
	}

	for (int n = 0; n < ROLLER_TURRETS; ++n)
	{
		NPCHAR *turret = NewPart(ROLLER_TURRET_FIRST + n);
		turret->hurt_sound = SOUND_METAL;
		turret->death_sound = SOUND_TURRET_DEATH;
		turret->size_class = 2;
		turret->hit_box = SIDE_BOX{0x0A00, 0x0A00, 0x0A00, 0x0A00};
		turret->view_box = SIDE_BOX{0x1000, 0x1000, 0x1000, 0x1000};
		turret->life = kTurretLife[n];
		turret->target_x = n;
	}

	NPCHAR *face = NewPart(ROLLER_FACE);
	face->x = HOME_X;
	face->y = HOME_Y;
	face->hurt_sound = SOUND_HURT;
	face->hit_box = SIDE_BOX{0x1000, 0x3000, 0x1000, 0x2000};
	face->view_box = SIDE_BOX{0x6800, 0x3000, 0x6800, 0x3000};

	for (int n = 0; n < ROLLER_UNITS; ++n)
	{
		NPCHAR *unit = NewPart(ROLLER_UNIT_FIRST + n);
		unit->x = kUnitTiles[n][0] * 0x2000;
		unit->y = kUnitTiles[n][1] * 0x2000;
		unit->hurt_sound = SOUND_HURT;
		unit->attr_bits = NPC_ATTR_PUSH_SOFT | NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP | NPC_ATTR_HURT_MOVING;
		if (n < 2)
		{
			unit->direction = FACING_UP;
			unit->hit_box = SIDE_BOX{0x3800, 0x1000, 0x3800, 0x2000};
			unit->view_box = SIDE_BOX{0x4800, 0x1000, 0x4800, 0x3000};
		}
		else
		{
			unit->direction = FACING_DOWN;
			unit->hit_box = SIDE_BOX{0x3800, 0x2000, 0x3800, 0x1000};
			unit->view_box = SIDE_BOX{0x4800, 0x3000, 0x4800, 0x1000};
		}
	}

	for (int n = 0; n < ROLLER_HATCHES; ++n)
	{
		NPCHAR *hatch = NewPart(ROLLER_HATCH_FIRST + n);
		hatch->hurt_sound = SOUND_HURT;
		hatch->hit_box = SIDE_BOX{0x3800, 0x1000, 0x3800, 0x2000};
		hatch->anim_frame = n;
		hatch->counter1 = ROLLER_UNIT_FIRST + n;
		hatch->view_box = n % 2 == 0 ? SIDE_BOX{0x3C00, 0x2000, 0x5400, 0x2000} : SIDE_BOX{0x5400, 0x2000, 0x3C00, 0x2000};
	}
}

// A new state whose frame count already stands at 1.
void ToStateCounting(NPCHAR *npc, int state)
{
	npc->action_no = state;
	npc->action_wait = 1;
}

bool AllTurretsGone()
{
	for (int n = 0; n < ROLLER_TURRETS; ++n)
		if (Turret(n).state & STATE_ALIVE)
			return false;
	return true;
}

void SetCovers(int state)
{
	gBoss[ROLLER_COVER_LEFT].action_no = state;
	gBoss[ROLLER_COVER_RIGHT].action_no = state;
}

// On frames 4, 8, 10 and 12 of a roll or a brake, the drive units 9 to 12
// in turn get `state`.
void StaggerUnits(int wait, int state)
{
	const int frames[ROLLER_UNITS] = {4, 8, 10, 12};
	for (int n = 0; n < ROLLER_UNITS; ++n)
		if (wait == frames[n])
			Unit(n).action_no = state;
}

// A roll's start: one more roll since the last attack.
void StartRoll(NPCHAR *body, int rolling)
{
	++body->counter1;
	ToStateCounting(body, rolling);
}

// The covers close after a phase: no moves since the last attack, and the
// closing counts its frames.
void CloseCovers(NPCHAR *body, int cover_state, int closing)
{
	body->counter1 = 0;
	SetCovers(cover_state);
	ToStateCounting(body, closing);
}

// A frame of a roll (its first frame counts 1): the units set off in turn;
// on its 121st frame a third roll brakes, and from its 122nd on the roll
// turns round once the player is behind the body.
void Roll(NPCHAR *body, int unit_state, int brake, int turn, bool player_behind)
{
	++body->action_wait;
	StaggerUnits(body->action_wait, unit_state);
	if (body->action_wait == ROLL_MIN_FRAMES && body->counter1 > ROLLS_BEFORE_BRAKE)
		body->action_no = brake;
	else if (body->action_wait > ROLL_MIN_FRAMES && player_behind)
		body->action_no = turn;
}

// A frame of a brake: the units brake in turn; then the covers open, for
// the turrets while any is left, else for the face.
void Brake(NPCHAR *body, int unit_state)
{
	++body->action_wait;
	StaggerUnits(body->action_wait, unit_state);
	if (body->action_wait > BRAKE_FRAMES)
		body->action_no = AllTurretsGone() ? ROLLER_FACE_OPEN : ROLLER_TURRETS_OPEN;
}

// The roll toward the player: left when he is left of the body.
int RollTowardPlayer(const NPCHAR *body)
{
	return body->x > gMC.x ? ROLLER_ROLL_LEFT : ROLLER_ROLL_RIGHT;
}

void ActController(NPCHAR *body)
{
	switch (body->action_no)
	{
	case ROLLER_OFF_MAP:
		body->life = 1;
		body->x = OFF_MAP_X;
		break;

	case ROLLER_BUILD:
		Build();
		break;

	case ROLLER_START:
		body->counter1 = 0;
		ToStateCounting(body, ROLLER_PAUSE);
		break;

	case ROLLER_PAUSE:
		if (++body->action_wait > 100)
		{
			body->action_wait = 0;
			body->action_no = RollTowardPlayer(body);
		}
		break;

	case ROLLER_ROLL_LEFT:
		StartRoll(body, ROLLER_ROLLING_LEFT);
		break;

	case ROLLER_ROLLING_LEFT:
		Roll(body, UNIT_ROLL_LEFT, ROLLER_BRAKE_LEFT, ROLLER_ROLL_RIGHT, gMC.x > body->x);
		break;

	case ROLLER_ROLL_RIGHT:
		StartRoll(body, ROLLER_ROLLING_RIGHT);
		break;

	case ROLLER_ROLLING_RIGHT:
		Roll(body, UNIT_ROLL_RIGHT, ROLLER_BRAKE_RIGHT, ROLLER_ROLL_LEFT, gMC.x < body->x);
		break;

	case ROLLER_BRAKE_LEFT:
	case ROLLER_BRAKE_RIGHT:
		ToStateCounting(body, body->action_no == ROLLER_BRAKE_LEFT ? ROLLER_BRAKING_LEFT : ROLLER_BRAKING_RIGHT);
		break;

	case ROLLER_BRAKING_LEFT:
		Brake(body, UNIT_BRAKE_LEFT);
		break;

	case ROLLER_BRAKING_RIGHT:
		Brake(body, UNIT_BRAKE_RIGHT);
		break;

	case ROLLER_TURRETS_OPEN:
		SetCovers(COVER_OPEN_TURRETS);
		ToStateCounting(body, ROLLER_TURRETS_FIRE);
		break;

	case ROLLER_TURRETS_FIRE:
		if (++body->action_wait > PHASE_FRAMES || AllTurretsGone())
			NpcToState(body, ROLLER_TURRETS_CLOSE);
		break;

	case ROLLER_TURRETS_CLOSE:
		CloseCovers(body, COVER_CLOSE_TURRETS, ROLLER_TURRETS_CLOSING);
		break;

	case ROLLER_FACE_OPEN:
		SetCovers(COVER_OPEN_FACE);
		body->counter2 = body->life;
		ToStateCounting(body, ROLLER_FACE_FIRE);
		break;

	case ROLLER_FACE_FIRE:
		if (body->life < body->counter2 - FACE_PHASE_DAMAGE || ++body->action_wait > PHASE_FRAMES)
			NpcToState(body, ROLLER_FACE_CLOSE);
		break;

	case ROLLER_FACE_CLOSE:
		CloseCovers(body, COVER_CLOSE_FACE, ROLLER_FACE_CLOSING);
		break;

	case ROLLER_TURRETS_CLOSING:
	case ROLLER_FACE_CLOSING:
		if (++body->action_wait >= CLOSE_FRAMES)
			body->action_no = RollTowardPlayer(body);
		break;

	case ROLLER_DYING:
		SetQuake(2);
		if (++body->action_wait % 8 == 0)
			PlaySoundObject(SOUND_HURT, SOUND_PLAY_ONCE);
		BossDyingSmoke(body, -72, 72, -64, 64);
		if (body->action_wait > 100)
		{
			NpcToState(body, ROLLER_BURST);
			SetFlash(body->x, body->y, FLASHMODE_CROSS_BURST);
			PlaySoundObject(SOUND_EXPLODE, SOUND_PLAY_ONCE);
		}
		break;

	case ROLLER_BURST:
		SetQuake(40);
		if (++body->action_wait > 50)
		{
			for (NPCHAR &part : gBoss)
				part.state = 0;
			DeleteNpCharCode(HATCH_SHOT_TYPE, true);
			SetNpChar(WRECK_TYPE, body->x, body->y - 0x3000, 0, 0, 0, nullptr, 0);
		}
		break;
	}
}

// A drive unit's frame of a roll to one side (`sign` -1 left, +1 right),
// from its start state `roll`: the spin-up on two pictures (`spin_first`
// and the next), the grip, then the run on pictures 0 and 1.
void RollUnit(NPCHAR *unit, int roll, int sign, int spin_first)
{
	switch (unit->action_no - roll)
	{
	case 0:
		unit->attr_bits |= NPC_ATTR_SPRING;
		ToStateCounting(unit, roll + 1);
		unit->anim_wait = 0;
		unit->anim_frame = spin_first + 1;
		break;

	case 1:
	{
		const bool leaving = ++unit->action_wait > UNIT_SPIN_FRAMES;
		if (leaving)
			unit->action_no = roll + 2;
		NpcAnimate(unit, 0, spin_first, spin_first + 1);
		if (!leaving && unit->action_wait % 2 == 1)
			PlaySoundObject(SOUND_SPIN, SOUND_PLAY_ONCE);
		break;
	}

	case 2:
		unit->attr_bits &= ~NPC_ATTR_SPRING;
		++unit->action_wait;
		unit->action_no = roll + 3;
		unit->anim_wait = 1;
		unit->anim_frame = 0;
		break;

	case 3:
		++unit->action_wait;
		NpcAnimate(unit, 1, 0, 1);
		if (unit->action_wait % 4 == 1)
			PlaySoundObject(SOUND_GRIND, SOUND_PLAY_ONCE);
		break;
	}
	unit->vx += sign * UNIT_ACCEL;
}

// A drive unit's frame of a brake: against its roll (`sign` +1 slows a
// roll to the left) on two pictures, stopped once its speed has crossed 0.
void BrakeUnit(NPCHAR *unit, int brake, int sign, int spin_first)
{
	if (unit->action_no == brake)
	{
		unit->attr_bits |= NPC_ATTR_SPRING;
		unit->action_no = brake + 1;
		unit->anim_wait = 0;
		unit->anim_frame = spin_first + 1;
	}
	NpcAnimate(unit, 0, spin_first, spin_first + 1);
	unit->vx += sign * UNIT_ACCEL;
	if (unit->action_wait % 2 == 1)
		PlaySoundObject(SOUND_SPIN, SOUND_PLAY_ONCE);
	if (sign * unit->vx > 0)
	{
		unit->vx = 0;
		unit->action_no = UNIT_STOPPED;
	}
}

void ActBossChar03_01(NPCHAR *unit)
{
	switch (unit->action_no)
	{
	case UNIT_STOPPED:
		unit->attr_bits &= ~NPC_ATTR_SPRING;
		unit->anim_frame = 0;
		unit->attr_bits &= ~NPC_ATTR_HURT_MOVING;
		unit->contact_damage = 0;
		break;

	case UNIT_ROLL_LEFT:
	case UNIT_ROLL_LEFT_SPIN:
	case UNIT_ROLL_LEFT_GRIP:
	case UNIT_ROLL_LEFT_RUN:
		RollUnit(unit, UNIT_ROLL_LEFT, -1, 2);
		break;

	case UNIT_ROLL_RIGHT:
	case UNIT_ROLL_RIGHT_SPIN:
	case UNIT_ROLL_RIGHT_GRIP:
	case UNIT_ROLL_RIGHT_RUN:
		RollUnit(unit, UNIT_ROLL_RIGHT, 1, 4);
		break;

	case UNIT_BRAKE_LEFT:
	case UNIT_BRAKING_LEFT:
		BrakeUnit(unit, UNIT_BRAKE_LEFT, 1, 4);
		break;

	case UNIT_BRAKE_RIGHT:
	case UNIT_BRAKING_RIGHT:
		BrakeUnit(unit, UNIT_BRAKE_RIGHT, -1, 2);
		break;
	}

	// Rolling or braking, a unit hurts a player level with it. A unit that
	// has just stopped keeps what it had until its stopped state runs.
	if (unit->action_no >= UNIT_ROLL_LEFT)
	{
		if (gMC.y >= unit->y - UNIT_REACH_Y && gMC.y <= unit->y + UNIT_REACH_Y)
		{
			unit->attr_bits |= NPC_ATTR_HURT_MOVING;
			unit->contact_damage = UNIT_DAMAGE;
		}
		else
		{
			unit->attr_bits &= ~NPC_ATTR_HURT_MOVING;
			unit->contact_damage = 0;
		}
	}

	NpcClampVx(unit, UNIT_SPEED);
	unit->x += unit->vx;
	unit->rect = NpcFrame(unit->direction == FACING_UP ? kUnitUp : kUnitDown, unit->anim_frame);
}

void ActBossChar03_02(NPCHAR *hatch, const NPCHAR *body)
{
	const int n = hatch->anim_frame;
	switch (hatch->action_no)
	{
	case PART_OPEN:
		hatch->action_no = PART_ACTIVE;
		hatch->action_wait = n * 30 + 30;
		// fall through
	case PART_ACTIVE:
		if (--hatch->action_wait == 0)
		{
			NpcSpawn(hatch, HATCH_SHOT_TYPE, kHatchMuzzle[n][0], kHatchMuzzle[n][1], 0, 0, kHatchMuzzle[n][2]);
			PlaySoundObject(SOUND_SHOT, SOUND_PLAY_ONCE);
			hatch->action_wait = HATCH_INTERVAL;
		}
		break;
	}

	const NPCHAR &unit = gBoss[hatch->counter1];
	hatch->x = (body->x + unit.x) / 2;
	hatch->y = (body->y + unit.y) / 2;
	hatch->rect = NpcFrame(kHatchFrames, n);
}

// A cover half's opening (target_x) stepped toward `limit`, by `step` a
// frame; true on the frame it gets there (it stops there).
bool StepOpening(NPCHAR *cover, int step, int limit)
{
	cover->target_x += step;
	if ((step > 0 && cover->target_x > limit) || (step < 0 && cover->target_x < limit))
	{
		cover->target_x = limit;
		cover->action_no = 0;
		return true;
	}
	return false;
}

void SetTurrets(int state)
{
	for (int n = 0; n < ROLLER_TURRETS; ++n)
		Turret(n).action_no = state;
}

void SetFaceAndHatches(int state)
{
	gBoss[ROLLER_FACE].action_no = state;
	for (int n = 0; n < ROLLER_HATCHES; ++n)
		gBoss[ROLLER_HATCH_FIRST + n].action_no = state;
}

void ActBossChar03_03(NPCHAR *cover, const NPCHAR *body)
{
	switch (cover->action_no)
	{
	case COVER_OPEN_TURRETS:
		if (StepOpening(cover, COVER_STEP, COVER_TURRETS_OPEN))
			SetTurrets(PART_OPEN);
		break;

	case COVER_CLOSE_TURRETS:
		if (StepOpening(cover, -COVER_STEP, 0))
			SetTurrets(PART_CLOSED);
		break;

	case COVER_OPEN_FACE:
		if (StepOpening(cover, COVER_STEP, COVER_FACE_OPEN))
			SetFaceAndHatches(PART_OPEN);
		break;

	case COVER_CLOSE_FACE:
		if (StepOpening(cover, -COVER_STEP, 0))
			SetFaceAndHatches(PART_CLOSED);
		break;
	}

	BossPartFollowFacing(cover, body, cover->target_x + COVER_DX, 0, cover->direction);
	cover->rect = cover->direction == FACING_LEFT ? COVER_LEFT_RECT : COVER_RIGHT_RECT;
}

void ActBossChar03_04(NPCHAR *turret, const NPCHAR *body)
{
	const int n = turret->target_x;
	switch (turret->action_no)
	{
	case PART_CLOSED:
		turret->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		turret->anim_frame = 0;
		break;

	case PART_OPEN:
		turret->attr_bits |= NPC_ATTR_SHOOTABLE;
		turret->action_no = PART_ACTIVE;
		turret->action_wait = n * 10 + 40;
		break;

	case PART_ACTIVE:
		turret->anim_frame = turret->action_wait > TURRET_BLINK_FROM ? 0 : (turret->action_wait / 2) & 1;
		if (--turret->action_wait == 0)
		{
			int vx, vy;
			NpcAimAtPlayer(turret, 0, 0, 2, 3, &vx, &vy);
			NpcSpawn(turret, TURRET_SHOT_TYPE, 0, 0, vx, vy);
			PlaySoundObject(SOUND_SHOT, SOUND_PLAY_ONCE);
			turret->action_wait = TURRET_INTERVAL;
		}
		break;
	}

	BossPartFollow(turret, body, kTurretOffset[n][0], kTurretOffset[n][1]);
	turret->rect = NpcFrame(kTurretFrames, n + 4 * turret->anim_frame);
}

// The face: open, it makes the body shootable and flashes while the body is
// hurt; closed, the body is not shootable; before the fight it sleeps.
void ActFace(NPCHAR *face, NPCHAR *body)
{
	static int flash = 0;
	switch (face->action_no)
	{
	case PART_OPEN:
		body->attr_bits |= NPC_ATTR_SHOOTABLE;
		face->action_no = PART_ACTIVE;
		// fall through
	case PART_ACTIVE:
		face->anim_frame = body->hurt_timer != 0 && (flash++ & 2) != 0 ? FACE_HURT : FACE_NORMAL;
		break;

	case PART_CLOSED:
		body->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		face->anim_frame = FACE_NORMAL;
		break;
	}
	BossPartFollow(face, body, 0, 0);
	if (body->action_no < ROLLER_PAUSE)
		face->anim_frame = FACE_ASLEEP;
	face->rect = NpcFrame(kFaceFrames, face->anim_frame);
}

} // namespace

void ActBossChar_Roller()
{
	NPCHAR *body = &Body();
	ActController(body);
	// Once the burst has cleared the parts they do no more: a hatch left to
	// act would fire a homing shot after the shots were deleted, and nothing
	// else would ever end it.
	if (!(body->state & STATE_ALIVE))
		return;

	for (int n = 0; n < ROLLER_UNITS; ++n)
		ActBossChar03_01(&Unit(n));

	int sum = 0;
	for (int n = 0; n < ROLLER_UNITS; ++n)
		sum += Unit(n).x;
	body->x += (sum / ROLLER_UNITS - body->x) / 16;

	ActFace(&gBoss[ROLLER_FACE], body);

	for (int n = 0; n < ROLLER_HATCHES; ++n)
		ActBossChar03_02(&gBoss[ROLLER_HATCH_FIRST + n], body);
	ActBossChar03_03(&gBoss[ROLLER_COVER_LEFT], body);
	ActBossChar03_03(&gBoss[ROLLER_COVER_RIGHT], body);
	for (int n = 0; n < ROLLER_TURRETS; ++n)
		if (Turret(n).state & STATE_ALIVE)
			ActBossChar03_04(&Turret(n), body);

	if (body->life == 0 && body->action_no < ROLLER_DYING)
	{
		// The wait runs on from the state it died in. Shots that still hit
		// it do not start the death event again (the bullet pass starts it
		// once, at the last life).
		body->action_no = ROLLER_DYING;
		body->hurt_timer = 150;
		for (int n = 0; n < ROLLER_UNITS; ++n)
			Unit(n).action_no = UNIT_BRAKE_LEFT;
	}
}
