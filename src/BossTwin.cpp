// Boss 6, the twin: two dragons whose bodies circle an invisible centre on
// an ellipse. Each body carries a head that opens its mouth now and then to
// breathe fire at the player; only an open head can be shot, and its damage
// goes to the centre. Enough hits while it is open stun it. Once the life is
// below 300 at the end of a backward turn, both heads open together for a
// long fast turn of fury. The death event sends the centre into its end:
// smoke, a spin that draws the ellipse in, a flash, and all of it gone.
#include "BossAct.h"

#include "Flash.h"
#include "MyChar.h"
#include "Sound.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	TWIN_CENTRE = 0, // the invisible centre and controller
	// part 1 is not used
	TWIN_HEAD_A = 2, // on body A; passes its damage to the centre
	TWIN_BODY_A = 3,
	TWIN_HEAD_B = 4, // on body B
	TWIN_BODY_B = 5,
	TWIN_PARTS = 6
};

// The centre's states.
enum
{
	TWIN_SETUP = 0,
	TWIN_WAIT = 10,
	TWIN_BEGIN = 20, // set by the script: the ellipse tightens
	TWIN_TURN = 100, // turning one way
	TWIN_TURN_BACK = 110,
	TWIN_FURY = 400,
	TWIN_FURY_TURN = 401,
	TWIN_DEATH = 1000, // set by the death event
	TWIN_SMOKING = 1001,
	TWIN_SPIN = 1010,
	TWIN_FLASHED = 1020
};

// The bodies' states.
enum
{
	BODY_SETUP = 0,
	BODY_WAIT = 10,
	BODY_FIGHT = 100,
	BODY_DEATH = 1000,
	BODY_DYING = 1001
};

// The heads' states.
enum
{
	HEAD_SETUP = 0,
	HEAD_REST = 1,
	HEAD_FIGHT = 100,
	HEAD_CLOSE = 200,
	HEAD_IDLE = 201,
	HEAD_OPENING = 210,
	HEAD_FIRE = 220,
	HEAD_STUNNED = 300,
	HEAD_FURY = 400,
	HEAD_FURY_OPEN = 401,
	HEAD_DEATH = 1000
};

// The heads' frames.
enum
{
	HEAD_FRAME_CLOSED = 0,
	HEAD_FRAME_OPENING = 1,
	HEAD_FRAME_OPEN = 2,
	HEAD_FRAME_STUNNED = 3
};

constexpr int CENTRE_X = 0x14000;
constexpr int CENTRE_Y = 0x10000;
constexpr int START_LIFE = 500;
constexpr int FURY_LIFE = 300; // a backward turn that ends below this starts the fury
constexpr int DEATH_EVENT = 1000;
constexpr int HURT_SOUND = 54;
constexpr int SIZE_LARGE = 3;
constexpr int PART_DAMAGE = 10;
constexpr int RADIUS_X = 180; // the ellipse's radii, multipliers of the 512-scaled sine and cosine
constexpr int RADIUS_Y = 61;
constexpr int FIGHT_RADIUS_X = 112; // the tightened x radius the fight starts at
constexpr int BODY_B_OFFSET = 128;  // body B's angle on the ellipse, opposite body A's
constexpr int PHASE_TURN = 1024;    // the rotation phase runs 0 .. 1023; its angle is phase / 4
constexpr int TURN_MIN = 400;       // the length of a turn's fast stretch, drawn each turn
constexpr int TURN_MAX = 700;
constexpr int FURY_WAIT = 100;
constexpr int SPIN_STEP = 4;
constexpr int SPIN_RADIUS_X = 8; // the dying x radius stops shrinking inside +-8
constexpr int SMOKE_FRAMES = 100;
constexpr int GONE_WAIT = 50;
constexpr int DEATH_SMOKE = 40;
constexpr int STUN_SMOKE = 4;

constexpr int HEAD_DX = 0x800; // a head sits ahead of its body on its facing side
constexpr int HEAD_DY = -0x1000;
constexpr int HEAD_FRONT_CLOSED = 0x2000;
constexpr int HEAD_FRONT_OPEN = 0x1000;
constexpr int HEAD_IDLE_MIN = 100;
constexpr int HEAD_IDLE_MAX = 200;
constexpr int HEAD_OPEN_WAIT = 150; // open this long before it breathes fire
constexpr int HEAD_FIRE_WAIT = 50;
constexpr int HEAD_STUN_WAIT = 100;
constexpr int HEAD_STUN_HURT = 11; // frames hurt while open that stun it
constexpr int HEAD_FURY_FIRE_FROM = 20;
constexpr int FIRE_DX = 0x1000;
constexpr int FIRE_SPREAD = 6;
constexpr int FIRE_SPEED = 1;
constexpr int FIRE_TYPE = 202;
constexpr int PICTURE_TYPE = 211; // the arena's pictures, removed at the end

constexpr int SOUND_FIRE = 33;
constexpr int SOUND_FLASH = 35;
constexpr int SOUND_STUN = 51;

constexpr SIDE_BOX CENTRE_HIT = {0x1000, 0x1000, 0x1000, 0x1000};
constexpr SIDE_BOX CENTRE_VIEW = {0x1000, 0x1000, 0x10000, 0x1000};
constexpr SIDE_BOX BODY_HIT = {0x1800, 0x0400, 0x1800, 0x2000};
constexpr SIDE_BOX BODY_VIEW = {0x2800, 0x2800, 0x2800, 0x2800};
constexpr SIDE_BOX HEAD_HIT = {0x1800, 0x1400, 0x1800, 0x1400};
constexpr SIDE_BOX HEAD_VIEW = {0x2800, 0x2000, 0x2800, 0x2000};

// Facing left; facing right the same pictures lower on the sheet.
const RECT kBodyLeft[] = {{0, 0, 40, 40}, {40, 0, 80, 40}, {80, 0, 120, 40}};
constexpr int BODY_RIGHT_DY = 40;
const RECT kHeadLeft[] = {{0, 80, 40, 112}, {40, 80, 80, 112}, {80, 80, 120, 112}, {120, 80, 160, 112}};
constexpr int HEAD_RIGHT_DY = 32;

// The speeds of a turn, by its frame count: speed kTurnSpeeds[n] while the
// count is below limit n (the first that holds); past the last, the turn is
// over.
constexpr int TURN_STRETCHES = 5;
const int kTurnSpeeds[TURN_STRETCHES] = {1, 2, 4, 2, 1};

NPCHAR &Centre()
{
	return gBoss[TWIN_CENTRE];
}

// The step of a turn on frame `wait`, 0 once the turn is over.
int TurnStep(int wait, const int (&limits)[TURN_STRETCHES])
{
	for (int n = 0; n < TURN_STRETCHES; ++n)
		if (wait < limits[n])
			return kTurnSpeeds[n];
	return 0;
}

// The rotation phase moved forward, wrapping from 1024 up to 0.
void TurnForward(NPCHAR *centre, int step)
{
	centre->counter1 += step;
	if (centre->counter1 > PHASE_TURN - 1)
		centre->counter1 -= PHASE_TURN;
}

// The rotation phase moved back; below 1 it gets 1024 added.
void TurnBack(NPCHAR *centre, int step)
{
	centre->counter1 -= step;
	if (centre->counter1 < 1)
		centre->counter1 += PHASE_TURN;
}

void SetHeads(int state)
{
	gBoss[TWIN_HEAD_A].action_no = state;
	gBoss[TWIN_HEAD_B].action_no = state;
}

void SetHeadsAndBodies(int state)
{
	SetHeads(state);
	gBoss[TWIN_BODY_A].action_no = state;
	gBoss[TWIN_BODY_B].action_no = state;
}

void SetUpBody(NPCHAR *body, int angle)
{
	*body = NPCHAR{};
	body->state = STATE_ALIVE;
	body->attr_bits = NPC_ATTR_NO_MAP;
	body->contact_damage = PART_DAMAGE;
	body->parent = &Centre();
	body->hit_box = BODY_HIT;
	body->view_box = BODY_VIEW;
	body->counter1 = angle;
}

void SetUpHead(NPCHAR *head, NPCHAR *body)
{
	*head = NPCHAR{};
	head->state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
	head->attr_bits = NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS;
	head->contact_damage = PART_DAMAGE;
	head->parent = body;
	head->hit_box = HEAD_HIT;
	head->view_box = HEAD_VIEW;
}

// State 0: the centre at its place and every part made.
void SetUp(NPCHAR *centre)
{
	centre->x = CENTRE_X;
	centre->y = CENTRE_Y;
	centre->hit_box = CENTRE_HIT;
	centre->view_box = CENTRE_VIEW;
	centre->life = START_LIFE;
	centre->size_class = SIZE_LARGE;
	centre->hurt_sound = HURT_SOUND;
	centre->attr_bits = NPC_ATTR_DEATH_EVENT | NPC_ATTR_NO_MAP;
	centre->event_no = DEATH_EVENT;
	centre->contact_damage = 0;
	centre->target_x = RADIUS_X;
	centre->target_y = RADIUS_Y;
	centre->counter1 = 0;
	centre->counter2 = 0;
	gBoss[1] = NPCHAR{};
	SetUpBody(&gBoss[TWIN_BODY_A], 0);
	SetUpBody(&gBoss[TWIN_BODY_B], BODY_B_OFFSET);
	SetUpHead(&gBoss[TWIN_HEAD_A], &gBoss[TWIN_BODY_A]);
	SetUpHead(&gBoss[TWIN_HEAD_B], &gBoss[TWIN_BODY_B]);
}

// One puff of the dying centre's smoke, still, at a random point around it:
// the vertical offset drawn first.
void DyingPuff(const NPCHAR *centre)
{
	const int dy = Random(-70, 70);
	const int dx = Random(-128, 128);
	SetNpChar(NPC_TYPE_SMOKE, centre->x + dx * 0x200, centre->y + dy * 0x200, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// One step of a dying radius toward 0, stopping inside +-rest.
int ShrinkRadius(int radius, int rest)
{
	if (radius > rest)
		return radius - 1;
	if (radius < -rest)
		return radius + 1;
	return radius;
}

// The centre's state machine; false once the boss is gone.
bool ActCentre(NPCHAR *centre)
{
	switch (centre->action_no)
	{
	case TWIN_SETUP:
		SetUp(centre);
		centre->action_no = TWIN_WAIT;
		break;

	case TWIN_BEGIN:
		if (--centre->target_x <= FIGHT_RADIUS_X)
		{
			NpcToState(centre, TWIN_TURN);
			SetHeadsAndBodies(TWIN_TURN);
		}
		break;

	case TWIN_TURN:
	{
		++centre->action_wait;
		const int limits[TURN_STRETCHES] = {100, 120, centre->counter2, centre->counter2 + 40, centre->counter2 + 60};
		const int step = TurnStep(centre->action_wait, limits);
		if (step == 0)
		{
			NpcToState(centre, TWIN_TURN_BACK);
			centre->counter2 = Random(TURN_MIN, TURN_MAX);
		}
		else
		{
			TurnForward(centre, step);
		}
		break;
	}

	case TWIN_TURN_BACK:
	{
		++centre->action_wait;
		const int limits[TURN_STRETCHES] = {20, 60, centre->counter2, centre->counter2 + 40, centre->counter2 + 60};
		const int step = TurnStep(centre->action_wait, limits);
		if (step != 0)
		{
			TurnBack(centre, step);
		}
		else if (centre->life < FURY_LIFE)
		{
			NpcToState(centre, TWIN_FURY);
			SetHeads(HEAD_FURY);
		}
		else
		{
			NpcToState(centre, TWIN_TURN);
			centre->counter2 = Random(TURN_MIN, TURN_MAX);
		}
		break;
	}

	case TWIN_FURY:
		if (++centre->action_wait >= FURY_WAIT)
			NpcToState(centre, TWIN_FURY_TURN);
		break;

	case TWIN_FURY_TURN:
	{
		++centre->action_wait;
		const int limits[TURN_STRETCHES] = {100, 120, 500, 540, 560};
		const int step = TurnStep(centre->action_wait, limits);
		if (step == 0)
		{
			NpcToState(centre, TWIN_TURN);
			SetHeads(HEAD_FIGHT);
		}
		else
		{
			TurnForward(centre, step);
		}
		break;
	}

	case TWIN_DEATH:
		SetDestroyNpChar(centre->x, centre->y, centre->view_box.back, DEATH_SMOKE);
		NpcToState(centre, TWIN_SMOKING);
		SetHeadsAndBodies(TWIN_DEATH); // the heads and bodies die in their state 1000
		break;

	case TWIN_SMOKING:
		if (++centre->action_wait > SMOKE_FRAMES)
			centre->action_no = TWIN_SPIN;
		DyingPuff(centre);
		break;

	case TWIN_SPIN:
		TurnForward(centre, SPIN_STEP);
		centre->target_x = ShrinkRadius(centre->target_x, SPIN_RADIUS_X);
		centre->target_y = ShrinkRadius(centre->target_y, 0);
		if (centre->target_y == 0)
		{
			NpcToState(centre, TWIN_FLASHED);
			SetFlash(centre->x, centre->y, FLASHMODE_CROSS_BURST);
			PlaySoundObject(SOUND_FLASH, SOUND_PLAY_ONCE);
		}
		break;

	case TWIN_FLASHED:
		if (++centre->action_wait > GONE_WAIT)
		{
			DeleteNpCharCode(PICTURE_TYPE, true);
			for (int part = 0; part < TWIN_PARTS; ++part)
				gBoss[part].state = 0;
			centre->action_no = 0;
			return false;
		}
		break;

	default:
		break;
	}
	return true;
}

// The point of the ellipse where a body belongs: its angle is the centre's
// phase / 4 plus its own offset, modulo 256.
void EllipsePoint(const NPCHAR *body, const NPCHAR *centre, int *x, int *y)
{
	const unsigned char angle = static_cast<unsigned char>((centre->counter1 / 4 + body->counter1) & 0xFF);
	*x = centre->x + GetCos(angle) * centre->target_x;
	*y = centre->y + GetSin(angle) * centre->target_y;
}

// An eighth of the way to the body's point on the ellipse.
void Glide(NPCHAR *body, const NPCHAR *centre)
{
	EllipsePoint(body, centre, &body->target_x, &body->target_y);
	body->x += (body->target_x - body->x) / 8;
	body->y += (body->target_y - body->y) / 8;
}

void ActBody(NPCHAR *body)
{
	const NPCHAR *centre = body->parent;
	switch (body->action_no)
	{
	case BODY_SETUP:
		EllipsePoint(body, centre, &body->x, &body->y);
		body->action_no = BODY_WAIT;
		// fall through
	case BODY_WAIT:
		NpcFacePlayer(body);
		break;

	case BODY_FIGHT:
		Glide(body, centre);
		NpcFacePlayer(body);
		break;

	case BODY_DEATH:
		body->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		body->action_no = BODY_DYING;
		break;

	case BODY_DYING:
		Glide(body, centre);
		body->direction = centre->x < body->x ? FACING_LEFT : FACING_RIGHT;
		break;

	default:
		break;
	}

	NpcAnimate(body, 2, 0, 2);
	NpcSetRectShifted(body, kBodyLeft, 0, BODY_RIGHT_DY);
}

// A head closed again: not shootable, its front wider.
void CloseHead(NPCHAR *head)
{
	head->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	head->anim_frame = HEAD_FRAME_CLOSED;
	head->hit_box.front = HEAD_FRONT_CLOSED;
}

// The mouth wide open: shootable, its front narrower, the hurt count from 0.
void OpenHead(NPCHAR *head)
{
	head->attr_bits |= NPC_ATTR_SHOOTABLE;
	head->anim_frame = HEAD_FRAME_OPEN;
	head->hit_box.front = HEAD_FRONT_OPEN;
	head->counter2 = 0;
}

// One fireball from beside the mouth, aimed from the head itself.
void Breathe(const NPCHAR *head)
{
	int vx, vy;
	NpcAimAtPlayer(head, 0, 0, FIRE_SPREAD, FIRE_SPEED, &vx, &vy);
	NpcSpawn(head, FIRE_TYPE, NpcTowardFacing(head, FIRE_DX), 0, vx, vy);
	PlaySoundObject(SOUND_FIRE, SOUND_PLAY_ONCE);
}

void ActBossCharT_DragonHead(NPCHAR *head)
{
	const NPCHAR *body = head->parent;
	switch (head->action_no)
	{
	case HEAD_SETUP:
		head->action_no = HEAD_REST;
		break;

	case HEAD_FIGHT:
	case HEAD_CLOSE:
		CloseHead(head);
		head->action_no = HEAD_IDLE;
		head->counter1 = Random(HEAD_IDLE_MIN, HEAD_IDLE_MAX);
		// fall through
	case HEAD_IDLE:
		if (--head->counter1 <= 0)
		{
			head->counter2 = 0;
			NpcToState(head, HEAD_OPENING);
		}
		break;

	case HEAD_OPENING:
		++head->action_wait;
		if (head->action_wait == 3)
			head->anim_frame = HEAD_FRAME_OPENING;
		if (head->action_wait == 6)
		{
			OpenHead(head);
			if (head->hurt_timer != 0)
				head->counter2 = 1;
		}
		else if (head->hurt_timer != 0)
		{
			++head->counter2;
		}
		if (head->action_wait > HEAD_OPEN_WAIT)
			NpcToState(head, HEAD_FIRE);
		if (head->counter2 == HEAD_STUN_HURT)
		{
			PlaySoundObject(SOUND_STUN, SOUND_PLAY_ONCE);
			SetDestroyNpChar(head->x, head->y, head->view_box.back, STUN_SMOKE);
			head->anim_frame = HEAD_FRAME_STUNNED;
			NpcToState(head, HEAD_STUNNED);
			head->hit_box.front = HEAD_FRONT_CLOSED;
		}
		break;

	case HEAD_FIRE:
		if (++head->action_wait % 8 == 1)
			Breathe(head);
		if (head->action_wait > HEAD_FIRE_WAIT)
			head->action_no = HEAD_CLOSE;
		break;

	case HEAD_STUNNED:
		if (++head->action_wait > HEAD_STUN_WAIT)
			head->action_no = HEAD_CLOSE;
		break;

	case HEAD_FURY:
		CloseHead(head);
		head->action_no = HEAD_FURY_OPEN;
		head->action_wait = 1;
		break;

	case HEAD_FURY_OPEN:
		++head->action_wait;
		if (head->action_wait == 3)
			head->anim_frame = HEAD_FRAME_OPENING;
		else if (head->action_wait == 6)
			OpenHead(head);
		else if (head->action_wait > HEAD_FURY_FIRE_FROM && head->action_wait % 32 == 1)
			Breathe(head);
		break;

	case HEAD_DEATH:
		head->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		head->anim_frame = HEAD_FRAME_STUNNED;
		break;

	default:
		break;
	}

	head->direction = body->direction;
	BossPartFollowFacing(head, body, HEAD_DX, HEAD_DY, head->direction);
	NpcSetRectShifted(head, kHeadLeft, 0, HEAD_RIGHT_DY);
}

// A part runs once it has been made (a script state set before the set-up
// finds none yet).
bool Made(const NPCHAR &part)
{
	return (part.state & STATE_ALIVE) && part.parent != nullptr;
}

} // namespace

void ActBossChar_Twin()
{
	NPCHAR *centre = &Centre();
	if (!ActCentre(centre))
		return; // gone at the end of its spin

	for (int part : {TWIN_HEAD_A, TWIN_BODY_A, TWIN_HEAD_B, TWIN_BODY_B})
	{
		if (!Made(gBoss[part]))
			continue;
		if (part == TWIN_HEAD_A || part == TWIN_HEAD_B)
			ActBossCharT_DragonHead(&gBoss[part]);
		else
			ActBody(&gBoss[part]);
	}
	centre->rect = NPC_RECT_NONE;
}
