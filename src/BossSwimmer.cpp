// Boss 5, the swimmer: a great fish of the current that lets a shoal of
// small swimmers go, then sweeps across the channel, rightward at the
// player's height and leftward hunting him with three bolts on a long pass,
// turn about, until its death event sends it trembling away downstream.
#include "BossAct.h"

#include "Frame.h"
#include "MyChar.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	SWIMMER_BODY = 0, // its one part
	SWIMMER_PARTS = 1
};

// The body's states.
enum
{
	SWIMMER_SETUP = 0,
	SWIMMER_RELEASE = 100, // lets the small swimmers go
	SWIMMER_RELEASING = 101,
	SWIMMER_PASS_START = 250,
	SWIMMER_PASS = 251,
	SWIMMER_DEATH = 1000, // set by the death event's script
	SWIMMER_SINKING = 1001
};

constexpr int START_X = 0x14000;
constexpr int START_Y = 0x10000;
constexpr int START_LIFE = 400;
constexpr int DEATH_EVENT = 1000;
constexpr int HURT_SOUND = 54;
constexpr int CONTACT_DAMAGE = 10;
constexpr int RELEASE_FRAMES = 50; // the release ends once its wait passes this
constexpr int PASS_RIGHT_START_X = 0x1E000;
constexpr int PASS_LEFT_START_X = 0x5A000;
constexpr int PASS_RIGHT_END_X = 0x5A000; // a rightward pass ends past this
constexpr int PASS_LEFT_END_X = 0x22000;  // a leftward pass ends short of this
constexpr int TARGET_RIGHT_STEP = 0x400;
constexpr int TARGET_LEFT_STEP = 0x200;
constexpr int TARGET_HUNT_STEP = 0x200;
constexpr int SWIM_ACCEL = 8;
constexpr int SWIM_VY_LIMIT = 0x200;
constexpr int SINK_STEP = 0x200;
constexpr int DEATH_QUAKE = 20;
constexpr int DEATH_PUFFS = 32;
constexpr int FRAME_DEAD = 8;

constexpr int SWIMMER_TYPE = 197;
constexpr int BOLT_TYPE = 198;
constexpr int BLOCK_TYPE = 271;
constexpr int BLOCK_SOURCE_TYPE = 272;
constexpr int SOUND_BOLT = 39;

const RECT kFrames[] = {{0, 0, 64, 24}, {64, 0, 128, 24}, {128, 0, 192, 24}, {64, 0, 128, 24}, {0, 0, 64, 24},
	{192, 0, 256, 24}, {256, 0, 320, 24}, {192, 0, 256, 24}, {256, 48, 320, 72}};
const RECT kHurtFrames[] = {{0, 24, 64, 48}, {64, 24, 128, 48}, {128, 24, 192, 48}, {64, 24, 128, 48},
	{0, 24, 64, 48}, {192, 24, 256, 48}, {256, 24, 320, 48}, {192, 24, 256, 48}, {256, 48, 320, 72}};

// The frames of the hurt blink: counted while hurt_timer runs, kept between
// hits.
int flash = 0;

NPCHAR &Body()
{
	return gBoss[SWIMMER_BODY];
}

// State 0: the one part as it enters the channel.
void SetUp(NPCHAR *body)
{
	body->x = START_X;
	body->y = START_Y;
	body->hit_box = SIDE_BOX{0x2000, 0x1400, 0x2000, 0x1400};
	body->view_box = SIDE_BOX{0x5000, 0x1800, 0x3000, 0x1800};
	body->hurt_sound = HURT_SOUND;
	body->attr_bits = NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT | NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP;
	body->contact_damage = CONTACT_DAMAGE;
	body->event_no = DEATH_EVENT;
	body->life = START_LIFE;
	body->exp = 1;
	body->size_class = 3;
	body->direction = FACING_RIGHT;
}

// One small swimmer at a random tile of columns 15 to 18, rows 2 to 13; the
// row is drawn first.
void ReleaseSwimmer()
{
	const int row = Random(2, 13);
	const int column = Random(15, 18);
	SetNpChar(SWIMMER_TYPE, column * 0x2000, row * 0x2000, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// The start of a pass from the edge it faces: rightward at the player's
// height, leftward at a random row.
void StartPass(NPCHAR *body)
{
	body->action_no = SWIMMER_PASS;
	if (body->direction == FACING_RIGHT)
	{
		body->x = PASS_RIGHT_START_X;
		body->y = gMC.y;
	}
	else
	{
		body->x = PASS_LEFT_START_X;
		body->y = Random(2, 13) * 0x2000;
	}
	body->target_x = body->x;
	body->target_y = body->y;
	body->vy = Random(-0x200, 0x200);
	body->vx = Random(-0x200, 0x200);
	body->attr_bits |= NPC_ATTR_SHOOTABLE;
}

// The bolts of a long leftward pass: the wait counts on, and when it was
// 299, 309 or 319 a bolt leaves from the snout at a small random speed.
void BoltCheck(NPCHAR *body)
{
	const int wait = body->action_wait++;
	if (wait != 299 && wait != 309 && wait != 319)
		return;
	PlaySoundObject(SOUND_BOLT, SOUND_PLAY_ONCE);
	const int vy = Random(-3, 3);
	const int vx = Random(-3, 0);
	NpcSpawn(body, BOLT_TYPE, 0x1400, 0x200, vx * 0x200, vy * 0x200, FACING_RIGHT);
}

// One frame of a pass: the point it steers at moves on (and, leftward,
// toward the player's height); the body chases it with no limit across and
// a limited speed up and down; at the far edge it turns about.
void Pass(NPCHAR *body)
{
	if (body->direction == FACING_RIGHT)
	{
		body->target_x += TARGET_RIGHT_STEP;
	}
	else
	{
		body->target_x -= TARGET_LEFT_STEP;
		body->target_y += NpcStepToward(body->target_y, gMC.y, TARGET_HUNT_STEP);
	}
	body->vx += NpcStepToward(body->x, body->target_x, SWIM_ACCEL);
	body->vy += NpcStepToward(body->y, body->target_y, SWIM_ACCEL);
	NpcClampVy(body, SWIM_VY_LIMIT);
	NpcMove(body);

	if (body->direction == FACING_LEFT)
	{
		if (body->x < PASS_LEFT_END_X)
		{
			body->direction = FACING_RIGHT;
			body->action_no = SWIMMER_RELEASE;
		}
		else
		{
			BoltCheck(body);
		}
	}
	else if (body->x > PASS_RIGHT_END_X)
	{
		body->direction = FACING_LEFT;
		body->action_no = SWIMMER_RELEASE;
		BoltCheck(body);
	}
}

// A puff of the death: speeds up to 128 pixels a frame each way, drawn
// first, then the offset, up to 64 pixels down or up and 128 across.
void DeathPuff(const NPCHAR *body)
{
	const int vy = Random(-128, 128) * 0x200;
	const int vx = Random(-128, 128) * 0x200;
	const int b = Random(-64, 64);
	const int a = Random(-128, 128);
	SetNpChar(NPC_TYPE_SMOKE, body->x + a * 0x200, body->y + b * 0x200, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

void ActBody(NPCHAR *body)
{
	switch (body->action_no)
	{
	case SWIMMER_SETUP:
		SetUp(body);
		body->action_no = SWIMMER_RELEASE;
		break;

	case SWIMMER_RELEASE:
		body->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		body->action_no = SWIMMER_RELEASING;
		body->action_wait = 1;
		break;

	case SWIMMER_RELEASING:
		++body->action_wait;
		if (body->action_wait % 4 == 0 || body->action_wait > RELEASE_FRAMES)
			ReleaseSwimmer();
		if (body->action_wait > RELEASE_FRAMES)
			body->action_no = SWIMMER_PASS_START;
		break;

	case SWIMMER_PASS_START:
		StartPass(body);
		// fall through
	case SWIMMER_PASS:
		Pass(body);
		NpcAnimate(body, 2, 0, 7);
		break;

	case SWIMMER_DEATH:
		body->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		body->anim_frame = FRAME_DEAD;
		body->contact_damage = 0;
		body->action_no = SWIMMER_SINKING;
		body->target_x = body->x;
		body->target_y = body->y;
		SetQuake(DEATH_QUAKE);
		for (int i = 0; i < DEATH_PUFFS; ++i)
			DeathPuff(body);
		DeleteNpCharCode(SWIMMER_TYPE, true);
		DeleteNpCharCode(BLOCK_TYPE, true);
		DeleteNpCharCode(BLOCK_SOURCE_TYPE, true);
		// fall through
	case SWIMMER_SINKING:
		body->target_x -= SINK_STEP;
		body->x = body->target_x + Random(-1, 1) * 0x200;
		body->y = body->target_y + Random(-1, 1) * 0x200;
		if (++body->action_wait % 4 == 0)
			DeathPuff(body);
		break;

	default:
		break;
	}
}

} // namespace

void ActBossChar_Swimmer()
{
	NPCHAR *body = &Body();
	ActBody(body);

	body->rect = NpcFrame(kFrames, body->anim_frame);
	if (body->hurt_timer != 0 && (++flash & 2) == 0)
		body->rect = NpcFrame(kHurtFrames, body->anim_frame);
}
