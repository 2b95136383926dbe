// Boss 2, the frog: a large frog that hops about its bog, opens its mouth to
// fire volleys of aimed shots and, after every third volley, makes a high
// jump whose landing drops small frogs from the ceiling. Only its open mouth
// can be shot; the damage goes to the body.
#include "BossAct.h"

#include "Frame.h"
#include "MyChar.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	FROG_BODY = 0,  // the body and controller
	FROG_MOUTH = 1, // passes its damage to the body
	FROG_BLOCK = 2, // the body's shot-blocking box
	FROG_PARTS = 3
};

// The body's states.
enum
{
	FROG_SETUP = 0,
	FROG_APPEAR = 10, // set by the script: in a puff of smoke
	FROG_APPEARED = 11,
	FROG_FLICKER_IN = 20, // set by the script
	FROG_FLICKER = 21,
	FROG_REST = 100, // set by the script: the fight
	FROG_RESTING = 101,
	FROG_CROUCH = 102,
	FROG_CROUCHED = 103,
	FROG_HOP = 104,
	FROG_TURN = 110,
	FROG_TURNING = 111,
	FROG_OPEN = 112,
	FROG_VOLLEY = 113,
	FROG_CLOSE = 114,
	FROG_GATHER = 120,
	FROG_GATHERING = 121,
	FROG_DEEP_CROUCH = 122,
	FROG_DEEP_CROUCHED = 123,
	FROG_HIGH_JUMP = 124,
	FROG_DEATH = 130, // set by the death event
	FROG_SHAKING = 131,
	FROG_FLICKERING = 132,
	FROG_FALL = 140,
	FROG_FALLING = 141,
	FROG_LYING = 142,
	FROG_LEAVING = 143
};

// The body's frames, by anim_frame.
enum
{
	FRAME_NONE = 0,
	FRAME_SIT = 1,
	FRAME_CROUCH = 2,
	FRAME_MOUTH_OPEN = 3,
	FRAME_MOUTH_HURT = 4,
	FRAME_LEAP = 5,
	FRAME_SMALL = 6,
	FRAME_SMALL_DOWN = 7,
	FRAME_SMALL_UP = 8
};

constexpr int START_X = 0xC000;
constexpr int START_Y = 0x19000;
constexpr int START_LIFE = 300;
constexpr int DEATH_EVENT = 1000;
constexpr int HURT_SOUND = 52;
constexpr int PART_DAMAGE = 5;
constexpr int SIZE_LARGE = 3;
constexpr int VOLLEY_SHOTS = 16;
constexpr int VOLLEY_DAMAGE = 90; // more than this taken in a volley ends it
constexpr int VOLLEYS_BEFORE_JUMP = 3;
constexpr int SHOT_TYPE = 108;
constexpr int BIG_FROG_TYPE = 104;
constexpr int SMALL_FROG_TYPE = 110;
constexpr int DROP_FIRST_SLOT = 0x80;
constexpr int GRAVITY = 0x40;
constexpr int FALL_CAP = 0x5FF;
constexpr int HOP_VX = 0x200;
constexpr int HOP_VY = -0x400;
constexpr int HIGH_JUMP_VY = -0xA00;
constexpr int LEAVE_VY = -0x9C0;

constexpr int SOUND_LEAP = 25;
constexpr int SOUND_LAND = 26;
constexpr int SOUND_SHOT = 39;
constexpr int SOUND_DEATH = 72;

constexpr SIDE_BOX BODY_HIT = {0x3000, 0x2000, 0x3000, 0x2000};
constexpr SIDE_BOX BODY_VIEW = {0x6000, 0x6000, 0x4000, 0x2000};
constexpr SIDE_BOX SMALL_VIEW = {0x2800, 0x1800, 0x2800, 0x1800};
constexpr SIDE_BOX MOUTH_HIT = {0x2000, 0x2000, 0x2000, 0x2000};
constexpr SIDE_BOX BLOCK_HIT = {0x3000, 0x2000, 0x3000, 0x2000};
constexpr int LEAP_VIEW_TOP = 0x8000;
constexpr int LEAP_VIEW_BOTTOM = 0x3000;
constexpr int LYING_HIT_BOTTOM = 0x1800;

const RECT kBodyLeft[] = {{0, 0, 0, 0}, {0, 48, 80, 112}, {0, 112, 80, 176}, {0, 176, 80, 240}, {160, 48, 240, 112},
	{160, 112, 240, 200}, {200, 0, 240, 24}, {80, 0, 120, 24}, {120, 0, 160, 24}};
const RECT kBodyRight[] = {{0, 0, 0, 0}, {80, 48, 160, 112}, {80, 112, 160, 176}, {80, 176, 160, 240},
	{240, 48, 320, 112}, {240, 112, 320, 200}, {200, 24, 240, 48}, {80, 24, 120, 48}, {120, 24, 160, 48}};

// The mouth's height above the body, by the body's frames 1 to 5.
const int kMouthDy[] = {-0x3000, -0x2800, -0x2000, -0x2000, -0x5600};

NPCHAR &Body()
{
	return gBoss[FROG_BODY];
}

NPCHAR &Mouth()
{
	return gBoss[FROG_MOUTH];
}

NPCHAR &Block()
{
	return gBoss[FROG_BLOCK];
}

// State 0, every frame until the script moves on: the body at its start.
void SetUp(NPCHAR *body)
{
	body->hurt_sound = HURT_SOUND;
	body->hit_box = BODY_HIT;
	body->view_box = BODY_VIEW;
	body->attr_bits |= NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT;
	body->event_no = DEATH_EVENT;
	body->life = START_LIFE;
	body->exp = 1;
	body->size_class = SIZE_LARGE;
	body->direction = FACING_RIGHT;
	body->x = START_X;
	body->y = START_Y;
}

void SetView(NPCHAR *body, int top, int bottom)
{
	body->view_box.top = top;
	body->view_box.bottom = bottom;
}

// One small frog dropped in from the top-left of the bog: the row drawn
// first, then the column.
void Drop(int type)
{
	const int ty = Random(0, 4);
	const int tx = Random(4, 16);
	SetNpChar(type, tx * 0x2000, ty * 0x2000, 0, 0, FACING_TOWARD_PLAYER, nullptr, DROP_FIRST_SLOT);
}

// A puff of smoke at the body's feet: its speeds, then the offset along
// the ground.
void FeetSmoke(const NPCHAR *body)
{
	const int vy = Random(-0x600, 0);
	const int vx = Random(-341, 341);
	const int dx = Random(-12, 12);
	SetNpChar(NPC_TYPE_SMOKE, body->x + dx * 0x200, body->y + body->hit_box.bottom, vx, vy, 0, nullptr,
		NPC_DEBRIS_FIRST_SLOT);
}

void FeetSmokes(const NPCHAR *body, int count)
{
	for (int i = 0; i < count; ++i)
		FeetSmoke(body);
}

// The landing of a hop or a jump: the thud, the quake and the sitting
// frame, back to resting.
void Land(NPCHAR *body, int quake)
{
	PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
	SetQuake(quake);
	body->action_no = FROG_REST;
	body->anim_frame = FRAME_SIT;
	SetView(body, BODY_VIEW.top, BODY_VIEW.bottom);
}

// With the player behind it, the body turns to him and opens for a volley.
void TurnIfPlayerBehind(NPCHAR *body)
{
	if (body->direction == FACING_LEFT && body->x < gMC.x)
	{
		body->direction = FACING_RIGHT;
		body->action_no = FROG_TURN;
	}
	else if (body->direction == FACING_RIGHT && body->x > gMC.x)
	{
		body->direction = FACING_LEFT;
		body->action_no = FROG_TURN;
	}
}

// The start of a leap: its frame, speed and sound, and the taller view.
void Leap(NPCHAR *body, int vy)
{
	body->anim_frame = FRAME_LEAP;
	body->vy = vy;
	PlaySoundObject(SOUND_LEAP, SOUND_PLAY_ONCE);
	SetView(body, LEAP_VIEW_TOP, LEAP_VIEW_BOTTOM);
}

// A count of frames in anim_wait: true once it is above `frames`, with the
// count restarted and the frame `frame` shown.
bool AnimWaitOver(NPCHAR *body, int frames, int next_state, int frame)
{
	if (++body->anim_wait <= frames)
		return false;
	body->action_no = next_state;
	NpcSetFrame(body, frame);
	return true;
}

// One shot of the volley from the mouth, aimed at the player.
void Shoot(const NPCHAR *body)
{
	const int ox = body->direction == FACING_LEFT ? -0x4000 : 0x4000;
	const int oy = -0x1000;
	int vx, vy;
	NpcAimAtPlayer(body, ox, oy, 16, 1, &vx, &vy);
	NpcSpawn(body, SHOT_TYPE, ox, oy, vx, vy);
	PlaySoundObject(SOUND_SHOT, SOUND_PLAY_ONCE);
}

// The body's state machine; returns false when the tail's gravity is off
// this frame, and sets *moved when the state has moved the body itself.
bool ActBody(NPCHAR *body, bool *moved)
{
	switch (body->action_no)
	{
	case FROG_SETUP:
		SetUp(body);
		break;

	case FROG_APPEAR:
		body->action_no = FROG_APPEARED;
		body->anim_frame = FRAME_MOUTH_OPEN;
		Mouth().state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
		Mouth().event_no = DEATH_EVENT;
		Mouth().contact_damage = PART_DAMAGE;
		Block().state = STATE_ALIVE;
		Block().contact_damage = PART_DAMAGE;
		NpcSmokeBurst(body, 8);
		break;

	case FROG_FLICKER_IN:
		body->action_no = FROG_FLICKER;
		body->action_wait = 1;
		body->anim_frame = FRAME_NONE;
		break;

	case FROG_FLICKER:
		++body->action_wait;
		body->anim_frame = (body->action_wait & 2) ? FRAME_MOUTH_OPEN : FRAME_NONE;
		break;

	case FROG_REST:
		body->action_no = FROG_RESTING;
		body->action_wait = 1;
		body->anim_frame = FRAME_SIT;
		body->vx = 0;
		break;

	case FROG_RESTING:
		if (++body->action_wait > 50)
		{
			body->action_no = FROG_CROUCH;
			NpcSetFrame(body, FRAME_CROUCH);
		}
		break;

	case FROG_CROUCH:
		AnimWaitOver(body, 10, FROG_CROUCHED, FRAME_SIT);
		break;

	case FROG_CROUCHED:
		if (++body->anim_wait > 4)
		{
			body->action_no = FROG_HOP;
			Leap(body, HOP_VY);
			body->vx = NpcPlusWhenRight(body, HOP_VX);
		}
		break;

	case FROG_HOP:
		// Facing left against a wall on the left it turns right; then, facing
		// right (turned or not) against a wall on the right, left again.
		if (body->direction == FACING_LEFT && (body->hit_flags & HIT_WALL_LEFT))
		{
			body->direction = FACING_RIGHT;
			body->vx = HOP_VX;
		}
		if (body->direction == FACING_RIGHT && (body->hit_flags & HIT_WALL_RIGHT))
		{
			body->direction = FACING_LEFT;
			body->vx = -HOP_VX;
		}
		if (NpcOnFloor(body))
		{
			Land(body, 30);
			TurnIfPlayerBehind(body);
			Drop(SMALL_FROG_TYPE);
			FeetSmokes(body, 4);
		}
		break;

	case FROG_TURN:
		body->anim_frame = FRAME_SIT;
		body->action_no = FROG_TURNING;
		body->action_wait = 1;
		body->vx = body->vx * 8 / 9;
		break;

	case FROG_TURNING:
		body->vx = body->vx * 8 / 9;
		if (++body->action_wait > 50)
		{
			body->action_no = FROG_OPEN;
			NpcSetFrame(body, FRAME_CROUCH);
		}
		break;

	case FROG_OPEN:
		if (++body->anim_wait > 4)
		{
			Mouth().attr_bits |= NPC_ATTR_SHOOTABLE;
			body->anim_frame = FRAME_MOUTH_OPEN;
			body->counter1 = VOLLEY_SHOTS;
			NpcToState(body, FROG_VOLLEY);
			body->target_x = body->life;
		}
		break;

	case FROG_VOLLEY:
		body->anim_frame = FRAME_MOUTH_OPEN;
		if (body->hurt_timer != 0)
		{
			if (body->counter2++ & 2)
				body->anim_frame = FRAME_MOUTH_HURT;
		}
		else
		{
			body->counter2 = 0;
		}
		body->vx = body->vx * 10 / 11;
		if (++body->action_wait > 16)
		{
			body->action_wait = 0;
			--body->counter1;
			Shoot(body);
		}
		if (body->counter1 <= 0 || body->life < body->target_x - VOLLEY_DAMAGE)
		{
			Mouth().attr_bits &= ~NPC_ATTR_SHOOTABLE;
			NpcToState(body, FROG_CLOSE);
			NpcSetFrame(body, FRAME_CROUCH);
		}
		break;

	case FROG_CLOSE:
		if (++body->anim_wait > 10)
		{
			if (++Mouth().counter1 < VOLLEYS_BEFORE_JUMP)
			{
				body->action_no = FROG_REST;
			}
			else
			{
				Mouth().counter1 = 0;
				body->action_no = FROG_GATHER;
			}
			NpcSetFrame(body, FRAME_SIT);
		}
		break;

	case FROG_GATHER:
		body->action_no = FROG_GATHERING;
		body->action_wait = 1;
		body->anim_frame = FRAME_SIT;
		body->vx = 0;
		break;

	case FROG_GATHERING:
		if (++body->action_wait > 50)
		{
			body->action_no = FROG_DEEP_CROUCH;
			NpcSetFrame(body, FRAME_CROUCH);
		}
		break;

	case FROG_DEEP_CROUCH:
		AnimWaitOver(body, 20, FROG_DEEP_CROUCHED, FRAME_SIT);
		break;

	case FROG_DEEP_CROUCHED:
		if (++body->anim_wait > 4)
		{
			body->action_no = FROG_HIGH_JUMP;
			Leap(body, HIGH_JUMP_VY);
		}
		break;

	case FROG_HIGH_JUMP:
		if (NpcOnFloor(body))
		{
			Land(body, 60);
			for (int i = 0; i < 2; ++i)
				Drop(BIG_FROG_TYPE);
			for (int i = 0; i < 6; ++i)
				Drop(SMALL_FROG_TYPE);
			FeetSmokes(body, 8);
			TurnIfPlayerBehind(body);
		}
		break;

	case FROG_DEATH:
		body->anim_frame = FRAME_MOUTH_OPEN;
		NpcToState(body, FROG_SHAKING);
		body->vx = 0;
		PlaySoundObject(SOUND_DEATH, SOUND_PLAY_ONCE);
		NpcSmokeBurst(body, 8);
		Mouth().state = 0;
		Block().state = 0;
		break;

	case FROG_SHAKING:
		if (++body->action_wait % 5 == 0)
			NpcSmokePuff(body->x, body->y);
		body->x += (body->action_wait & 2) ? -0x200 : 0x200;
		if (body->action_wait > 100)
			NpcToState(body, FROG_FLICKERING);
		break;

	case FROG_FLICKERING:
		if (++body->action_wait & 2)
		{
			body->anim_frame = FRAME_SMALL;
			body->view_box = SMALL_VIEW;
		}
		else
		{
			body->anim_frame = FRAME_MOUTH_OPEN;
			body->view_box = BODY_VIEW;
		}
		if (body->action_wait % 9 == 0)
			NpcSmokePuff(body->x, body->y);
		if (body->action_wait > 150)
		{
			body->action_no = FROG_FALL;
			body->hit_box.bottom = LYING_HIT_BOTTOM;
		}
		break;

	case FROG_FALL:
	case FROG_FALLING:
		if (NpcOnFloor(body))
		{
			NpcToState(body, FROG_LYING);
			body->anim_frame = FRAME_SMALL_DOWN;
		}
		break;

	case FROG_LYING:
		if (++body->action_wait > 30)
		{
			body->attr_bits |= NPC_ATTR_NO_MAP;
			body->anim_frame = FRAME_SMALL_UP;
			body->action_no = FROG_LEAVING;
			body->vy = LEAVE_VY;
			return false;
		}
		break;

	case FROG_LEAVING:
		body->vy = LEAVE_VY;
		body->y += body->vy;
		*moved = true;
		if (body->y < 0)
		{
			NpcRemove(body);
			PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
			SetQuake(30);
		}
		return false;
	}
	return true;
}

// The parts by the body's frame: frame 0 gives them their settings where
// they are; frames 1 to 5 carry the mouth and the block with the body;
// frames 6 to 8 leave them be.
void PlaceParts(const NPCHAR *body)
{
	NPCHAR *mouth = &Mouth();
	NPCHAR *block = &Block();
	if (body->anim_frame == FRAME_NONE)
	{
		mouth->hurt_sound = HURT_SOUND;
		mouth->size_class = SIZE_LARGE;
		mouth->attr_bits = NPC_ATTR_BLOCK_SHOTS;
		mouth->hit_box = MOUTH_HIT;
		block->hurt_sound = HURT_SOUND;
		block->size_class = SIZE_LARGE;
		block->attr_bits = NPC_ATTR_BLOCK_SHOTS;
		block->hit_box = BLOCK_HIT;
	}
	else if (body->anim_frame >= FRAME_SIT && body->anim_frame <= FRAME_LEAP)
	{
		BossPartFollowFacing(mouth, body, 0x3000, kMouthDy[body->anim_frame - FRAME_SIT], body->direction);
		BossPartFollow(block, body, 0, 0);
	}
}

} // namespace

void ActBossChar_Frog()
{
	NPCHAR *body = &Body();
	bool moved = false;
	const bool gravity = ActBody(body, &moved);
	if (!(body->state & STATE_ALIVE))
		return; // gone through the top of the map

	if (gravity)
		NpcFall(body, GRAVITY, FALL_CAP);
	if (!moved)
		NpcMove(body);
	NpcSetRect(body, kBodyLeft, kBodyRight);
	PlaceParts(body);
}
