// Boss 8, the press: a heavy press that hangs at the top of a shaft. The
// scripts show it falling and lying at the bottom; in the fight it hangs
// still and is hurt only through the weak spot on its underside, while rows
// of tiles above it break as it loses life; at its death it drops through
// the shaft's floor.
#include "BossAct.h"

#include "Map.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	PRESS_BODY = 0,       // the press and controller
	PRESS_BLOCK_LEFT = 1, // the side blocks, not drawn
	PRESS_BLOCK_RIGHT = 2,
	PRESS_WEAK_SPOT = 3, // not drawn; passes its damage to the press
	PRESS_PARTS = 4
};

// The press's states; 5, 10, 20, 30, 100 and 500 are set by the scripts.
enum
{
	PRESS_SETUP = 0,
	PRESS_HIDE = 5,
	PRESS_HIDDEN = 6,
	PRESS_HANG = 10,
	PRESS_HANGING = 11,
	PRESS_LIE = 20,
	PRESS_LYING = 21,
	PRESS_FALL = 30,
	PRESS_FALLING = 31,
	PRESS_FIGHT = 100,
	PRESS_FIGHTING = 101,
	PRESS_DEATH = 500,
	PRESS_DYING = 501,
	PRESS_DROP = 510,
	PRESS_RESTING = 520
};

constexpr int START_LIFE = 700;
constexpr int HURT_SOUND = 54;
constexpr int CONTACT_DAMAGE = 10;
constexpr int DROP_DAMAGE = 127;
constexpr int DEATH_EVENT = 1000;

constexpr int SHAFT_X = 0x14000;
constexpr int HANG_Y = 0x9400;
constexpr int FALL_START_Y = 0x8800;
constexpr int BOTTOM_Y = 0x33A00;
constexpr int FALL_SPEED = 0x800;

constexpr int BLOCK_DX = 0x3000;
constexpr int BLOCK_DY = 0x6800;
constexpr int WEAK_SPOT_DY = 0x5000;
constexpr int FALLING_BLOCK_DY = 0x7000;
constexpr int FALLING_WEAK_SPOT_DY = 0x5800;
constexpr int UNDERSIDE_DY = 0x7800; // where the bombs and the landing smoke come from

constexpr int BOMB_TYPE = 325;
constexpr int CRAWLER_TYPE = 323;
constexpr int BOMB_BLAST_TYPE = 330;
constexpr int CRAWLER_LEFT_X = 0x6000;
constexpr int CRAWLER_RIGHT_X = 0x22000;
constexpr int CRAWLER_Y = 0x1E000;
constexpr int CRAWLER_DIRECTION = 1;
constexpr int FIGHT_START_WAIT = -100;
constexpr int BOMB_PERIOD = 299; // above it: the next bomb

constexpr int FIRST_ROW = 9; // counter2 at the fight's start: rows 8 .. 1 break
constexpr int LIFE_PER_ROW = 70;
constexpr int ROW_FIRST_COLUMN = 8;
constexpr int ROW_LAST_COLUMN = 12;

constexpr int FLOOR_ROW = 14;
constexpr int FLOOR_FIRST_COLUMN = 7;
constexpr int FLOOR_LAST_COLUMN = 13;
constexpr int FLOOR_BREAK_Y = 0x14000;
constexpr int FLOOR_SMOKE_Y = 0x1C000;
constexpr int DROP_GRAVITY = 0x40;
constexpr int DROP_BOUNCE_VY = -0x200;
constexpr int REST_Y = 0x3C000;

constexpr int SOUND_BREAK = 12;
constexpr int SOUND_LAND = 44;

const RECT kFrames[] = {{0, 0, 80, 120}, {80, 0, 160, 120}, {160, 0, 240, 120}};
const RECT kHurtFrames[] = {{0, 120, 80, 240}, {80, 120, 160, 240}, {160, 120, 240, 240}};

// The hurt blink's frame count.
int flash;

NPCHAR &Body()
{
	return gBoss[PRESS_BODY];
}

void SetUp(NPCHAR *body)
{
	body->action_no = PRESS_HANG;
	body->x = 0;
	body->y = 0;
	body->hit_box = SIDE_BOX{0x6200, 0x7800, 0x5000, 0x6000};
	body->view_box = SIDE_BOX{0x5000, 0x7800, 0x5000, 0x7800};
	body->life = START_LIFE;
	body->exp = 1;
	body->size_class = 3;
	body->direction = FACING_RIGHT;
	body->hurt_sound = HURT_SOUND;
	body->attr_bits =
		NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT | NPC_ATTR_PUSH_HARD | NPC_ATTR_NO_MAP;
	body->contact_damage = CONTACT_DAMAGE;
	body->event_no = DEATH_EVENT;
}

void RemoveBlocks()
{
	gBoss[PRESS_BLOCK_LEFT].state = 0;
	gBoss[PRESS_BLOCK_RIGHT].state = 0;
}

// The fight's parts: the two side blocks that stop shots, and the weak spot
// that passes its damage to the press.
void MakeFightParts()
{
	for (int part : {PRESS_BLOCK_LEFT, PRESS_BLOCK_RIGHT})
	{
		NPCHAR *block = &gBoss[part];
		block->state = STATE_ALIVE;
		block->attr_bits = NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS;
		block->hit_box = SIDE_BOX{0x1C00, 0x1000, 0x1C00, 0x1000};
	}
	NPCHAR *spot = &gBoss[PRESS_WEAK_SPOT];
	spot->state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
	spot->attr_bits = NPC_ATTR_SHOOTABLE;
	spot->hit_box = SIDE_BOX{0x0C00, 0x1000, 0x0C00, 0x1000};
}

void DropBomb(const NPCHAR *body)
{
	NpcSpawn(body, BOMB_TYPE, 0, UNDERSIDE_DY);
}

void SendCrawler(int x)
{
	SetNpChar(CRAWLER_TYPE, x, CRAWLER_Y, 0, 0, CRAWLER_DIRECTION, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// One row of five tiles above the press breaks for every 70 life lost, one
// row a frame.
void BreakRowsAbove(NPCHAR *body)
{
	if (body->counter2 <= 1 || body->life >= body->counter2 * LIFE_PER_ROW)
		return;
	--body->counter2;
	for (int column = ROW_FIRST_COLUMN; column <= ROW_LAST_COLUMN; ++column)
	{
		ChangeMapParts(column, body->counter2, 0);
		SetDestroyNpChar(column * 0x2000, body->counter2 * 0x2000, 0, 4);
		PlaySoundObject(SOUND_BREAK, SOUND_PLAY_ONCE);
	}
}

void Fight(NPCHAR *body)
{
	BreakRowsAbove(body);
	++body->action_wait;
	if (body->action_wait == 81 || body->action_wait == 241)
		SendCrawler(CRAWLER_LEFT_X);
	if (body->action_wait == 1 || body->action_wait == 161)
		SendCrawler(CRAWLER_RIGHT_X);
	if (body->action_wait > BOMB_PERIOD)
	{
		body->action_wait = 0;
		DropBomb(body);
	}
}

void Fall(NPCHAR *body)
{
	body->y += FALL_SPEED;
	if (body->y < BOTTOM_Y)
		return;
	body->y = BOTTOM_Y;
	body->anim_frame = 0;
	body->action_no = PRESS_LIE;
	PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
	for (int i = 0; i < 5; ++i)
		SetNpChar(NPC_TYPE_SMOKE, body->x + Random(-40, 40) * 0x200, body->y + UNDERSIDE_DY, 0, 0, 0, nullptr,
			NPC_DEBRIS_FIRST_SLOT);
}

// The drop after its death: it breaks the shaft's floor once on the way
// down, and rests far below.
void Drop(NPCHAR *body)
{
	body->contact_damage = DROP_DAMAGE;
	body->vy += DROP_GRAVITY;
	body->y += body->vy;
	if (body->counter1 == 0 && body->y > FLOOR_BREAK_Y)
	{
		body->counter1 = 1;
		body->vy = DROP_BOUNCE_VY;
		body->contact_damage = 0;
		for (int column = FLOOR_FIRST_COLUMN; column <= FLOOR_LAST_COLUMN; ++column)
		{
			ChangeMapParts(column, FLOOR_ROW, 0);
			SetDestroyNpChar(column * 0x2000, FLOOR_SMOKE_Y, 0, 0);
			PlaySoundObject(SOUND_BREAK, SOUND_PLAY_ONCE);
		}
	}
	if (body->y > REST_Y)
		body->action_no = PRESS_RESTING;
}

void ActBody(NPCHAR *body)
{
	switch (body->action_no)
	{
	case PRESS_SETUP:
		SetUp(body);
		break;

	case PRESS_HIDE:
		RemoveBlocks();
		body->action_no = PRESS_HIDDEN;
		body->x = 0;
		body->y = 0;
		break;

	case PRESS_HANG:
		body->x = SHAFT_X;
		body->y = HANG_Y;
		body->action_no = PRESS_HANGING;
		break;

	case PRESS_LIE:
		body->attr_bits &= ~NPC_ATTR_PUSH_HARD;
		body->contact_damage = 0;
		body->action_no = PRESS_LYING;
		body->x = SHAFT_X;
		body->y = BOTTOM_Y;
		RemoveBlocks();
		// fall through
	case PRESS_LYING:
		if (++body->action_wait % 16 == 0)
			BossDyingSmoke(body, -40, 40, -60, 60);
		break;

	case PRESS_FALL:
		body->x = SHAFT_X;
		body->y = FALL_START_Y;
		body->action_no = PRESS_FALLING;
		body->anim_frame = 2;
		break;

	case PRESS_FALLING:
		Fall(body);
		break;

	case PRESS_FIGHT:
		MakeFightParts();
		body->action_no = PRESS_FIGHTING;
		body->action_wait = FIGHT_START_WAIT;
		body->counter2 = FIRST_ROW;
		DropBomb(body);
		// fall through
	case PRESS_FIGHTING:
		Fight(body);
		break;

	case PRESS_DEATH:
		gBoss[PRESS_WEAK_SPOT].attr_bits &= ~NPC_ATTR_SHOOTABLE;
		NpcToState(body, PRESS_DYING);
		body->counter1 = 0;
		DeleteNpCharCode(BOMB_TYPE, true);
		DeleteNpCharCode(BOMB_BLAST_TYPE, true);
		break;

	case PRESS_DYING:
		++body->action_wait;
		if (body->action_wait % 16 == 0)
		{
			PlaySoundObject(SOUND_BREAK, SOUND_PLAY_ONCE);
			BossDyingSmoke(body, -40, 40, -60, 60);
		}
		if (body->action_wait == 95)
			body->anim_frame = 1;
		if (body->action_wait == 98)
			body->anim_frame = 2;
		if (body->action_wait > 100)
			body->action_no = PRESS_DROP;
		break;

	case PRESS_DROP:
		Drop(body);
		break;
	}
}

// The parts under the press: the side blocks beside its underside and the
// weak spot in its middle, a little lower on the frames the falling state
// runs (the landing frame too; not the frame that starts the fall).
void PlaceParts(const NPCHAR *body, bool falling)
{
	const int block_dy = falling ? FALLING_BLOCK_DY : BLOCK_DY;
	BossPartFollow(&gBoss[PRESS_BLOCK_LEFT], body, -BLOCK_DX, block_dy);
	BossPartFollow(&gBoss[PRESS_BLOCK_RIGHT], body, BLOCK_DX, block_dy);
	BossPartFollow(&gBoss[PRESS_WEAK_SPOT], body, 0, falling ? FALLING_WEAK_SPOT_DY : WEAK_SPOT_DY);
}

} // namespace

void ActBossChar_Press()
{
	NPCHAR *body = &Body();
	const bool falling = body->action_no == PRESS_FALLING;
	ActBody(body);
	PlaceParts(body, falling);

	body->rect = NpcFrame(kFrames, body->anim_frame);
	if (body->hurt_timer != 0 && (++flash & 2) == 0)
		body->rect = NpcFrame(kHurtFrames, body->anim_frame);
}
