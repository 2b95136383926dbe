// Boss 1, the burrower: a body that rises out of the ground, opens its mouth
// to spit shots, sinks and comes up again nearby; below 281 life it stays up
// and jumps about on two legs, spitting between the jumps.
#include "BossAct.h"

#include "Bullet.h"
#include "Flash.h"
#include "Frame.h"
#include "MyChar.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	BURROWER_BODY = 0,        // the body and controller
	BURROWER_STRUT_LEFT = 1,  // the struts between body and legs, facing left
	BURROWER_STRUT_RIGHT = 2, // and right
	BURROWER_LEG_LEFT = 3,    // the legs, facing left
	BURROWER_LEG_RIGHT = 4,   // and right
	BURROWER_BLOCK = 5,       // the solid block over the body, not drawn
	BURROWER_PARTS = 6
};

// The body's states.
enum
{
	BURROWER_SETUP = 0,
	BURROWER_START = 20, // set by the script
	BURROWER_RISE = 30,
	BURROWER_RISEN = 40,
	BURROWER_OPEN = 50,
	BURROWER_SPIT = 60,
	BURROWER_CLOSE = 70,
	BURROWER_CLOSED = 80,
	BURROWER_SINK = 90,
	BURROWER_UNDER = 100,
	BURROWER_LEGS_OPEN = 110, // the second phase
	BURROWER_LEGS_SPIT = 120,
	BURROWER_LEGS_CLOSE = 130,
	BURROWER_JUMP = 140,
	BURROWER_DYING = 150,
	BURROWER_BURST = 160
};

// The legs' states.
enum
{
	LEG_FIXED = 1,  // held at the body's height
	LEG_HANGING = 3 // hanging below the body, on the map
};

constexpr int HOME_TILE_X = 219;
constexpr int HOME_TILE_Y = 16;
constexpr int START_LIFE = 400;
constexpr int SECOND_PHASE_LIFE = 280; // at or below: the legs come out
constexpr int DEATH_EVENT = 210;
constexpr int HURT_SOUND = 52;
constexpr int SHOT_TYPE = 48;
constexpr int SHOT_DY = -0x2000;
constexpr int SHOT_VY = -0x333;
constexpr int MOUTH_OPEN = 3;
constexpr int BITE_DAMAGE = 20;
constexpr int MOUTH_WEAPON = 6; // a bullet of it on screen shuts the mouth
constexpr int MOVE_FRAMES = 48; // rising, sinking and the pauses between
constexpr int LEG_DX = 0x2000;
constexpr int LEG_DROP = 0x3000;
constexpr int BLOCK_TOP_OPEN = 0x2000;
constexpr int BLOCK_TOP_CLOSED = 0x4800;
constexpr int JUMP_VY = -0x5FF;
constexpr int JUMP_VX = 0x100;
constexpr int JUMP_GRAVITY = 0x24;
constexpr int JUMP_CAP = 0x5FF;

constexpr int SOUND_LAND = 12;
constexpr int SOUND_JUMP = 25;
constexpr int SOUND_RUMBLE = 26;
constexpr int SOUND_EXPLODE = 35;
constexpr int SOUND_SPIT = 39;
constexpr int SOUND_MOUTH = 102;

const RECT kBodyFrames[] = {{0, 0, 80, 56}, {80, 0, 160, 56}, {160, 0, 240, 56}, {80, 0, 160, 56}};
const RECT kLegLeft[] = {{0, 56, 40, 88}, {40, 56, 80, 88}};
const RECT kLegRight[] = {{0, 88, 40, 120}, {40, 88, 80, 120}};
constexpr RECT STRUT_LEFT_RECT = {80, 56, 104, 72};
constexpr RECT STRUT_RIGHT_RECT = {104, 56, 128, 72};

NPCHAR &Body()
{
	return gBoss[BURROWER_BODY];
}

NPCHAR &Block()
{
	return gBoss[BURROWER_BLOCK];
}

void SetHitSides(NPCHAR *npc, int side)
{
	npc->hit_box.front = side;
	npc->hit_box.back = side;
}

// State 0: every part as it stands before the fight.
void SetUp()
{
	NPCHAR *body = &Body();
	body->x = HOME_TILE_X * 0x2000;
	body->y = HOME_TILE_Y * 0x2000;
	body->target_x = body->x;
	body->target_y = body->y;
	body->hit_box = SIDE_BOX{0x1000, 0x3000, 0x1000, 0x2000};
	body->view_box = SIDE_BOX{0x5000, 0x5000, 0x5000, 0x2000};
	body->attr_bits = NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT | NPC_ATTR_NO_MAP;
	body->life = START_LIFE;
	body->exp = 1;
	body->hurt_sound = HURT_SOUND;
	body->event_no = DEATH_EVENT;
	body->size_class = 3;

	for (int part : {BURROWER_STRUT_LEFT, BURROWER_STRUT_RIGHT})
	{
		NPCHAR *strut = &gBoss[part];
		strut->state = STATE_ALIVE;
		strut->attr_bits = NPC_ATTR_NO_MAP;
		strut->view_box = SIDE_BOX{0x1800, 0x1000, 0x1800, 0x1000};
		strut->direction = part == BURROWER_STRUT_LEFT ? FACING_LEFT : FACING_RIGHT;
	}

	for (int part : {BURROWER_LEG_LEFT, BURROWER_LEG_RIGHT})
	{
		NPCHAR *leg = &gBoss[part];
		leg->state = STATE_ALIVE;
		leg->attr_bits = NPC_ATTR_NO_MAP;
		leg->hurt_sound = HURT_SOUND;
		leg->hit_box = SIDE_BOX{0x1000, 0x1000, 0x1000, 0x1000};
		leg->view_box = SIDE_BOX{0x3000, 0x2000, 0x2000, 0x2000};
		leg->direction = part == BURROWER_LEG_LEFT ? FACING_LEFT : FACING_RIGHT;
	}

	Block().state = STATE_ALIVE;
	Block().rect = NPC_RECT_NONE;
}

// One shot of type 48 from above the mouth.
void Spit(const NPCHAR *body, int vx, int direction)
{
	NpcSpawn(body, SHOT_TYPE, 0, SHOT_DY, vx, SHOT_VY, direction);
	PlaySoundObject(SOUND_SPIT, SOUND_PLAY_ONCE);
}

// One step of the mouth opening every third frame, by `step`.
void StepMouth(NPCHAR *body, int step)
{
	if (++body->counter1 > 2)
	{
		body->counter1 = 0;
		body->counter2 += step;
	}
}

// Quake 2 and a move of `dy` a frame, the rumble every fourth frame; true
// on the move's last frame.
bool Burrow(NPCHAR *body, int dy)
{
	SetQuake(2);
	body->y += dy;
	if (++body->action_wait % 4 == 0)
		PlaySoundObject(SOUND_RUMBLE, SOUND_PLAY_ONCE);
	return body->action_wait == MOVE_FRAMES;
}

// The mouth closing, down to 1 (the bite); true once it is shut.
bool CloseMouth(NPCHAR *body)
{
	StepMouth(body, -1);
	if (body->counter2 == 1)
		body->contact_damage = BITE_DAMAGE;
	return body->counter2 == 0;
}

// The end of a rise: the first phase goes on, or, at low life, the legs come
// out for good.
void EndRise(NPCHAR *body)
{
	NpcToState(body, BURROWER_RISEN);
	if (body->life > SECOND_PHASE_LIFE)
		return;
	for (int part : {BURROWER_LEG_LEFT, BURROWER_LEG_RIGHT})
	{
		gBoss[part].attr_bits &= ~NPC_ATTR_NO_MAP;
		gBoss[part].action_no = LEG_HANGING;
	}
	body->attr_bits &= ~NPC_ATTR_NO_MAP;
	body->attr_bits |= NPC_ATTR_SHOOTABLE;
	Block().hit_box.top = BLOCK_TOP_OPEN;
	NpcToState(body, BURROWER_LEGS_OPEN);
}

void ActBody(NPCHAR *body)
{
	switch (body->action_no)
	{
	case BURROWER_SETUP:
		SetUp();
		break;

	case BURROWER_START:
		NpcToState(body, BURROWER_RISE);
		body->anim_frame = 0;
		// fall through
	case BURROWER_RISE:
		if (Burrow(body, -0x200))
			EndRise(body);
		break;

	case BURROWER_RISEN:
		if (++body->action_wait == MOVE_FRAMES)
		{
			NpcToState(body, BURROWER_OPEN);
			body->counter1 = 0;
			Block().hit_box.top = BLOCK_TOP_OPEN;
			PlaySoundObject(SOUND_MOUTH, SOUND_PLAY_ONCE);
		}
		break;

	case BURROWER_OPEN:
		StepMouth(body, 1);
		if (body->counter2 == MOUTH_OPEN)
		{
			body->attr_bits |= NPC_ATTR_SHOOTABLE;
			NpcToState(body, BURROWER_SPIT);
			SetHitSides(body, 0x2000);
		}
		break;

	case BURROWER_SPIT:
		++body->action_wait;
		if (body->action_wait >= 21 && body->action_wait <= 78 && body->action_wait % 3 == 0)
		{
			const int r = Random(0, 9);
			const int vx = Random(-256, 256);
			Spit(body, vx, r > 7 ? FACING_RIGHT : FACING_LEFT);
		}
		if (body->action_wait == 200 || CountArmsBullet(MOUTH_WEAPON) != 0)
		{
			body->counter1 = 0;
			body->action_no = BURROWER_CLOSE;
			PlaySoundObject(SOUND_MOUTH, SOUND_PLAY_ONCE);
		}
		break;

	case BURROWER_CLOSE:
		if (CloseMouth(body))
		{
			PlaySoundObject(SOUND_MOUTH, SOUND_STOP);
			PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
			body->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			NpcToState(body, BURROWER_CLOSED);
			SetHitSides(body, 0x3000);
			Block().hit_box.top = BLOCK_TOP_CLOSED;
			body->contact_damage = 0;
		}
		break;

	case BURROWER_CLOSED:
		if (++body->action_wait == MOVE_FRAMES)
			NpcToState(body, BURROWER_SINK);
		break;

	case BURROWER_SINK:
		if (Burrow(body, 0x200))
			NpcToState(body, BURROWER_UNDER);
		break;

	case BURROWER_UNDER:
		if (++body->action_wait == 120)
		{
			NpcToState(body, BURROWER_RISE);
			body->x = body->target_x + Random(-64, 64) * 0x200;
			body->y = body->target_y;
		}
		break;

	case BURROWER_LEGS_OPEN:
		StepMouth(body, 1);
		if (body->counter2 == MOUTH_OPEN)
		{
			NpcToState(body, BURROWER_LEGS_SPIT);
			SetHitSides(body, 0x2000);
		}
		break;

	case BURROWER_LEGS_SPIT:
		++body->action_wait;
		if (body->action_wait == 50 || CountArmsBullet(MOUTH_WEAPON) != 0)
		{
			NpcToState(body, BURROWER_LEGS_CLOSE);
			PlaySoundObject(SOUND_MOUTH, SOUND_PLAY_ONCE);
			body->counter1 = 0;
			Spit(body, Random(-341, 341), FACING_LEFT);
		}
		else if (body->action_wait % 5 == 0 && body->action_wait <= 25)
		{
			Spit(body, Random(-341, 341), FACING_LEFT);
		}
		break;

	case BURROWER_LEGS_CLOSE:
		if (CloseMouth(body))
		{
			body->attr_bits |= NPC_ATTR_SHOOTABLE;
			body->action_no = BURROWER_JUMP;
			SetHitSides(body, 0x2000);
			body->vy = JUMP_VY;
			PlaySoundObject(SOUND_MOUTH, SOUND_STOP);
			PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
			PlaySoundObject(SOUND_JUMP, SOUND_PLAY_ONCE);
			if (body->x < gMC.x)
				body->vx = JUMP_VX;
			else if (body->x > gMC.x)
				body->vx = -JUMP_VX;
			body->contact_damage = 0;
			Block().hit_box.top = BLOCK_TOP_CLOSED;
		}
		break;

	case BURROWER_JUMP:
	{
		const bool falling = body->vy > 0;
		NpcFall(body, JUMP_GRAVITY, JUMP_CAP);
		Block().contact_damage = (gMC.hit_flags & HIT_FLOOR) && falling ? BITE_DAMAGE : 0;
		NpcMove(body);
		if (NpcOnFloor(body))
		{
			NpcToState(body, BURROWER_LEGS_OPEN);
			body->counter1 = 0;
			Block().hit_box.top = BLOCK_TOP_OPEN;
			Block().contact_damage = 0;
			PlaySoundObject(SOUND_RUMBLE, SOUND_PLAY_ONCE);
			PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
			SetQuake(30);
		}
		break;
	}

	case BURROWER_DYING:
		SetQuake(2);
		if (++body->action_wait % 12 == 0)
			PlaySoundObject(HURT_SOUND, SOUND_PLAY_ONCE);
		BossDyingSmoke(body, -48, 48, -48, 24);
		if (body->action_wait > 100)
		{
			NpcToState(body, BURROWER_BURST);
			SetFlash(body->x, body->y, FLASHMODE_CROSS_BURST);
			PlaySoundObject(SOUND_EXPLODE, SOUND_PLAY_ONCE);
		}
		break;

	case BURROWER_BURST:
		SetQuake(40);
		if (++body->action_wait > 50)
		{
			for (int part = 0; part < BURROWER_PARTS; ++part)
				gBoss[part].state = 0;
		}
		break;
	}
}

// A leg beside the body: held at its height, or hanging toward its rest
// height below it.
void ActLeg(NPCHAR *leg, const NPCHAR *body)
{
	const int x = body->x + (leg->direction == FACING_LEFT ? -LEG_DX : LEG_DX);
	switch (leg->action_no)
	{
	case 0:
		leg->action_no = LEG_FIXED;
		// fall through
	case LEG_FIXED:
		leg->x = x;
		leg->y = body->y;
		break;

	case LEG_HANGING:
		leg->target_y = body->y + LEG_DROP;
		leg->x = x;
		leg->y += (leg->target_y - leg->y) / 2;
		break;
	}
	leg->anim_frame = !NpcOnFloor(leg) && leg->y < leg->target_y ? 1 : 0;
	NpcSetRect(leg, kLegLeft, kLegRight);
}

// A strut halfway between the body's underside and its leg.
void ActStrut(NPCHAR *strut, const NPCHAR *body, const NPCHAR *leg)
{
	strut->y = (body->y - 0x1000 + leg->y) / 2;
	if (strut->direction == FACING_LEFT)
	{
		strut->x = body->x - LEG_DX;
		strut->rect = STRUT_LEFT_RECT;
	}
	else
	{
		strut->x = body->x + LEG_DX;
		strut->rect = STRUT_RIGHT_RECT;
	}
}

// The block over the body: made solid on its first frame, then carried.
void ActBlock(NPCHAR *block, const NPCHAR *body)
{
	if (block->action_no == 0)
	{
		block->action_no = 1;
		block->attr_bits = NPC_ATTR_NO_MAP | NPC_ATTR_PUSH_SOFT;
		block->hit_box = SIDE_BOX{0x2800, 0x4800, 0x2800, 0x2000};
	}
	BossPartFollow(block, body, 0, 0);
}

} // namespace

void ActBossChar_Burrower()
{
	NPCHAR *body = &Body();
	ActBody(body);
	if (!(body->state & STATE_ALIVE))
		return; // gone at the end of its burst

	body->rect = NpcFrame(kBodyFrames, body->counter2);
	for (int part = BURROWER_STRUT_LEFT; part <= BURROWER_LEG_RIGHT; ++part)
		gBoss[part].hurt_timer = body->hurt_timer;

	ActLeg(&gBoss[BURROWER_LEG_LEFT], body);
	ActLeg(&gBoss[BURROWER_LEG_RIGHT], body);
	ActStrut(&gBoss[BURROWER_STRUT_LEFT], body, &gBoss[BURROWER_LEG_LEFT]);
	ActStrut(&gBoss[BURROWER_STRUT_RIGHT], body, &gBoss[BURROWER_LEG_RIGHT]);
	ActBlock(&Block(), body);

	if (body->life == 0 && body->action_no < BURROWER_DYING)
	{
		NpcToState(body, BURROWER_DYING);
		body->contact_damage = 0;
		Block().contact_damage = 0;
		DeleteNpCharCode(SHOT_TYPE, true);
	}
}
