// Boss 4, the reactor: a large floating machine with a face and a tail, five
// small cores that circle out, dart and fire, and a core window that opens
// in its attacks: three volley phases, then one current phase that pushes
// the player left and hums, over and over, with a chase between them. Only
// the window can be hurt; its damage goes to the controller. Its death
// event leads the script to its death sequence and then its breakdown.
#include "BossCore.h"

#include "Frame.h"
#include "Map.h"
#include "MyChar.h"
#include "Sound.h"
#include "Triangle.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	REACTOR_CONTROLLER = 0, // the controller, never drawn
	REACTOR_MINI_1 = 1,     // the five small cores: 1, 2, 3, 6 and 7
	REACTOR_MINI_2 = 2,
	REACTOR_MINI_3 = 3,
	REACTOR_FACE = 4,
	REACTOR_TAIL = 5,
	REACTOR_MINI_6 = 6,
	REACTOR_MINI_7 = 7,
	REACTOR_HIT_FIRST = 8, // hit parts 8 to 11, placed by their counter1 (0 to 3)
	REACTOR_WINDOW = 11,   // the last hit part, the core window: passes its damage on
	REACTOR_HITS = 4,
	REACTOR_PARTS = 12
};

// The controller's states.
enum
{
	REACTOR_SETUP = 0,
	REACTOR_IDLE = 10,
	REACTOR_CHASE = 200, // set by the script: the fight
	REACTOR_CHASING = 201,
	REACTOR_VOLLEY = 210,
	REACTOR_VOLLEYING = 211,
	REACTOR_CURRENT = 220,
	REACTOR_CURRENT_ON = 221,
	REACTOR_DEATH = 500, // set by the script after the death event
	REACTOR_DYING = 501,
	REACTOR_BREAKDOWN = 600, // set by the script after the death sequence
	REACTOR_BREAKING = 601
};

// The small cores' states.
enum
{
	MINI_IDLE = 10,
	MINI_DEPLOY = 100,
	MINI_DEPLOYING = 101,
	MINI_FLASH = 120,
	MINI_FLASHING = 121,
	MINI_DART = 130,
	MINI_DARTING = 131,
	MINI_DRIFT = 140,
	MINI_LEAVE = 200,
	MINI_LEAVING = 201
};

constexpr int START_X = 0x9A000;
constexpr int START_Y = 0x1C000;
constexpr int START_LIFE = 650;
constexpr int PHASE_FRAMES = 400;
constexpr int VOLLEYS = 4; // the fourth count is the current phase
constexpr int VOLLEY_DAMAGE = 200;
constexpr int VOLLEY_SHOT_FRAMES = 200;
constexpr int SPEED_LIMIT = 0x80;
constexpr int CHASE_STEP = 4;
constexpr int CHASE_DX = 0x14000; // the body keeps this far right of the player
constexpr int PUSH = 0x20;
constexpr int DEATH_X = 0x7E000;
constexpr int DEATH_Y = 0x16000;
constexpr int DEATH_STEP = 0x80;
constexpr int NOISE_HUM = 1;
constexpr int NOISE_FREQ = 1000;

constexpr int CORE_SHOT_TYPE = 179;
constexpr int MINI_SHOT_TYPE = 178;
constexpr int LARGE_SHOT_TYPE = 218;
constexpr int CURRENT_TYPE = 199;

constexpr int SOUND_PHASE = 26;
constexpr int SOUND_MINI_SHOT = 39;
constexpr int SOUND_LARGE_SHOT = 101;
constexpr int SOUND_ATTACK = 115;

// The small cores in the order they dart, with their places at the set-up.
struct MiniStart
{
	int part, x, y;
};
constexpr MiniStart kMinis[] = {{REACTOR_MINI_1, 0x99000, 0x14000}, {REACTOR_MINI_2, 0x9C000, 0x1C000},
	{REACTOR_MINI_3, 0x99000, 0x24000}, {REACTOR_MINI_6, 0x94000, 0x18000}, {REACTOR_MINI_7, 0x94000, 0x20000}};

// The chase frames at which the small cores dart, one each, in their order.
constexpr int kDartFrames[] = {80, 110, 140, 170, 200};

// Times the face's and the tail's blink while the body is hurt. It counts
// on from fight to fight: the set-up does not restart it.
int flash;

// State 0: every part as it stands before the fight.
void SetUp()
{
	NPCHAR *body = &gBoss[REACTOR_CONTROLLER];
	CoreSetUpBody(body, START_X, START_Y, START_LIFE);

	for (const MiniStart &start : kMinis)
	{
		NPCHAR *mini = &gBoss[start.part];
		CoreSetUpMini(mini, NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS);
		mini->x = start.x;
		mini->y = start.y;
		mini->action_no = MINI_IDLE;
	}

	CoreSetUpShells(&gBoss[REACTOR_FACE], &gBoss[REACTOR_TAIL]);

	CoreSetUpHits(&gBoss[REACTOR_HIT_FIRST], NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS);
	gBoss[REACTOR_WINDOW].state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
}

// Every small core gets `state`.
void SetMinis(int state)
{
	for (const MiniStart &start : kMinis)
		gBoss[start.part].action_no = state;
}

// The face and the tail show frame 1 while the body is hurt, on the frames
// on which the blink counter, increased, has bit 1 clear; else frame 0.
void Blink(const NPCHAR *body)
{
	const int frame = body->hurt_timer != 0 && (++flash & 2) == 0 ? CORE_SHELL_FRAME_HURT : CORE_SHELL_FRAME_OPEN;
	gBoss[REACTOR_FACE].anim_frame = frame;
	gBoss[REACTOR_TAIL].anim_frame = frame;
}

// Between two phases: the small cores spread out again, with a quake and a
// puff of smoke from the face.
void ChangePhase()
{
	gBoss[REACTOR_TAIL].anim_frame = CORE_SHELL_FRAME_OPEN;
	SetQuake(20);
	SetMinis(MINI_DEPLOY);
	PlaySoundObject(SOUND_PHASE, SOUND_PLAY_ONCE);
	CoreShellSmoke(&gBoss[REACTOR_FACE]);
}

// The end of an attack: the window shuts (face frame 2), back to the chase.
void EndAttack(NPCHAR *body)
{
	body->action_no = REACTOR_CHASE;
	gBoss[REACTOR_FACE].anim_frame = CORE_FRONT_FRAME_SHUT;
	ChangePhase();
}

void SetTargetToPlayer(NPCHAR *body)
{
	body->target_x = gMC.x;
	body->target_y = gMC.y;
}

// The volley's frame (states 210 and 211): the blink, the ally's cue, the
// core shots of its first 200 frames, and its end.
void Volley(NPCHAR *body)
{
	SetTargetToPlayer(body);
	Blink(body);
	// The cue comes every 100 frames of the volley's 400; none on the frame
	// that ends it after 400, when the window shuts.
	if (body->action_wait % 100 == 1 && body->action_wait <= PHASE_FRAMES)
		NpcReportShot(&gBoss[REACTOR_WINDOW]);
	if (body->action_wait < VOLLEY_SHOT_FRAMES && body->action_wait % 20 == 1)
	{
		const int b = Random(-64, 64);
		const int a = Random(-48, -16);
		SetNpChar(CORE_SHOT_TYPE, body->x + a * 0x200, body->y + b * 0x200, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}
	if (body->action_wait > PHASE_FRAMES || body->life < body->counter2 - VOLLEY_DAMAGE)
		EndAttack(body);
}

// The current's frame (state 221): the particles blowing left around the
// player, the push, the blink and the three large shots.
void Current(NPCHAR *body)
{
	++body->action_wait;
	const int b = Random(-160, 160);
	const int a = Random(-50, 150);
	SetNpChar(CURRENT_TYPE, gMC.x + a * 0x400, gMC.y + b * 0x200, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	gMC.vx -= PUSH;
	gMC.state |= MY_STATE_PUSHED;
	Blink(body);
	if (body->action_wait == 300 || body->action_wait == 350 || body->action_wait == 400)
	{
		const unsigned char angle = static_cast<unsigned char>(GetArktan(body->x - gMC.x, body->y - gMC.y) & 0xFF);
		int vx, vy;
		NpcSpeedAlong(angle, 3, &vx, &vy);
		SetNpChar(LARGE_SHOT_TYPE, body->x - 0x5000, body->y, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
		PlaySoundObject(SOUND_LARGE_SHOT, SOUND_PLAY_ONCE);
	}
	if (body->action_wait > PHASE_FRAMES)
		EndAttack(body);
}

void ActBody(NPCHAR *body)
{
	switch (body->action_no)
	{
	case REACTOR_SETUP:
		SetUp();
		body->action_no = REACTOR_IDLE;
		break;

	case REACTOR_CHASE:
		gBoss[REACTOR_WINDOW].attr_bits &= ~NPC_ATTR_SHOOTABLE;
		NpcToState(body, REACTOR_CHASING);
		gSuperYpos = 0;
		CutNoise();
		break;

	case REACTOR_CHASING:
		SetTargetToPlayer(body);
		if (++body->action_wait > PHASE_FRAMES)
		{
			++body->counter1;
			PlaySoundObject(SOUND_ATTACK, SOUND_PLAY_ONCE);
			if (body->counter1 < VOLLEYS)
			{
				body->action_no = REACTOR_VOLLEY;
			}
			else
			{
				body->counter1 = 0;
				body->action_no = REACTOR_CURRENT;
			}
			gBoss[REACTOR_FACE].anim_frame = CORE_SHELL_FRAME_OPEN;
			ChangePhase();
		}
		break;

	case REACTOR_VOLLEY:
		gBoss[REACTOR_WINDOW].attr_bits |= NPC_ATTR_SHOOTABLE;
		body->action_no = REACTOR_VOLLEYING;
		body->counter2 = body->life;
		body->action_wait = 1;
		Volley(body);
		break;

	case REACTOR_VOLLEYING:
		++body->action_wait;
		Volley(body);
		break;

	case REACTOR_CURRENT:
		gBoss[REACTOR_WINDOW].attr_bits |= NPC_ATTR_SHOOTABLE;
		NpcToState(body, REACTOR_CURRENT_ON);
		gSuperYpos = 1;
		SetQuake(100);
		SetNoise(NOISE_HUM, NOISE_FREQ);
		break;

	case REACTOR_CURRENT_ON:
		Current(body);
		break;

	case REACTOR_DEATH:
		CutNoise();
		NpcToState(body, REACTOR_DYING);
		body->vx = 0;
		body->vy = 0;
		gBoss[REACTOR_FACE].anim_frame = CORE_FRONT_FRAME_SHUT;
		gBoss[REACTOR_TAIL].anim_frame = CORE_SHELL_FRAME_OPEN;
		SetMinis(MINI_LEAVE);
		SetQuake(20);
		for (int i = 0; i < 32; ++i)
			CoreDeathSmoke(body, 128, 64, 128, NPC_DEBRIS_FIRST_SLOT);
		for (int part = 0; part < REACTOR_PARTS; ++part)
			gBoss[part].attr_bits &= ~(NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS);
		break;

	case REACTOR_DYING:
		if (++body->action_wait % 16 != 0)
			CoreDeathSmoke(body, 128, 32, 64, NPC_DEBRIS_FIRST_SLOT);
		body->x += (body->action_wait & 2) ? -0x200 : 0x200;
		body->x += body->x > DEATH_X - 1 ? -DEATH_STEP : DEATH_STEP;
		body->y += body->y < DEATH_Y ? DEATH_STEP : -DEATH_STEP;
		break;

	case REACTOR_BREAKDOWN:
		for (int i = 0; i < REACTOR_HITS; ++i)
			gBoss[REACTOR_HIT_FIRST + i].attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
		body->action_no = REACTOR_BREAKING;
		gBoss[REACTOR_FACE].action_no = CORE_SHELL_SHRINK;
		gBoss[REACTOR_TAIL].action_no = CORE_SHELL_SHRINK;
		break;

	case REACTOR_BREAKING:
		++body->action_wait;
		body->x += (body->action_wait & 2) ? -0x800 : 0x800;
		break;

	default:
		break;
	}
}

// The chase's motion (states 200 to 221): the small cores dart in turn, and
// the body seeks a point right of its target.
void Chase(NPCHAR *body)
{
	for (int i = 0; i < static_cast<int>(sizeof(kDartFrames) / sizeof(kDartFrames[0])); ++i)
		if (body->action_wait == kDartFrames[i])
			gBoss[kMinis[i].part].action_no = MINI_FLASH;

	if (body->x <= body->target_x + CHASE_DX - 1)
		body->vx += CHASE_STEP;
	if (body->x > body->target_x + CHASE_DX)
		body->vx -= CHASE_STEP;
	body->vy += NpcStepTowardOrRest(body->y, body->target_y, CHASE_STEP);
}

// x and y 1/16 of the way to the target, each rounded toward zero.
void Glide(NPCHAR *mini)
{
	mini->x += (mini->target_x - mini->x) / 16;
	mini->y += (mini->target_y - mini->y) / 16;
}

void ActBossChar_Reactor_Face(NPCHAR *face)
{
	CoreFrontAct(face, &gBoss[REACTOR_CONTROLLER]);
}

void ActBossChar_Reactor_Tail(NPCHAR *tail)
{
	CoreBackAct(tail, &gBoss[REACTOR_CONTROLLER]);
}

void ActBossChar_Reactor_Mini(NPCHAR *mini)
{
	const NPCHAR *body = &gBoss[REACTOR_CONTROLLER];
	mini->life = CORE_MINI_LIFE;
	if (mini->hurt_timer != 0)
		mini->target_x += 0x400;

	switch (mini->action_no)
	{
	case MINI_IDLE:
		mini->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		mini->anim_frame = CORE_MINI_FRAME_DARK;
		break;

	case MINI_DEPLOY:
		mini->anim_frame = CORE_MINI_FRAME_DARK;
		NpcToState(mini, MINI_DEPLOYING);
		mini->target_x = body->x + Random(-128, 32) * 0x200;
		mini->target_y = body->y + Random(-64, 64) * 0x200;
		mini->attr_bits |= NPC_ATTR_SHOOTABLE;
		break;

	case MINI_DEPLOYING:
		Glide(mini);
		if (++mini->action_wait > 50)
			mini->anim_frame = CORE_MINI_FRAME_LIT;
		break;

	case MINI_FLASH:
		mini->anim_frame = CORE_MINI_FRAME_FLASH;
		mini->action_no = MINI_FLASHING;
		mini->action_wait = 1;
		break;

	case MINI_FLASHING:
		++mini->action_wait;
		mini->anim_frame = 1 - ((mini->action_wait / 2) & 1);
		if (mini->action_wait > 20)
			mini->action_no = MINI_DART;
		break;

	case MINI_DART:
		mini->anim_frame = CORE_MINI_FRAME_DARK;
		NpcToState(mini, MINI_DARTING);
		mini->target_x = mini->x + Random(24, 48) * 0x200;
		mini->target_y = mini->y + Random(-4, 4) * 0x200;
		break;

	case MINI_DARTING:
		Glide(mini);
		if (++mini->action_wait > 50)
		{
			mini->action_no = MINI_DRIFT;
			mini->anim_frame = CORE_MINI_FRAME_LIT;
		}
		else if (mini->action_wait == 1 || mini->action_wait == 3)
		{
			int vx, vy;
			NpcAimAtPlayer(mini, 0, 0, 2, 2, &vx, &vy);
			NpcSpawn(mini, MINI_SHOT_TYPE, 0, 0, vx, vy);
			PlaySoundObject(SOUND_MINI_SHOT, SOUND_PLAY_ONCE);
		}
		break;

	case MINI_DRIFT:
		Glide(mini);
		break;

	case MINI_LEAVE:
		CoreMiniLeave(mini, MINI_LEAVING);
		break;

	case MINI_LEAVING:
		CoreMiniFlyOff(mini);
		break;

	default:
		break;
	}

	mini->rect = NpcFrame(kCoreMiniFrames, mini->anim_frame);
}

void ActBossChar_Reactor_Hit(NPCHAR *hit)
{
	CoreHitAct(hit, &gBoss[REACTOR_CONTROLLER]);
}

} // namespace

void ActBossChar_Reactor()
{
	NPCHAR *body = &gBoss[REACTOR_CONTROLLER];
	ActBody(body);
	if (body->action_no >= REACTOR_CHASE && body->action_no <= REACTOR_CURRENT_ON)
		Chase(body);

	NpcClampVx(body, SPEED_LIMIT);
	NpcClampVy(body, SPEED_LIMIT);
	NpcMove(body);

	ActBossChar_Reactor_Face(&gBoss[REACTOR_FACE]);
	ActBossChar_Reactor_Tail(&gBoss[REACTOR_TAIL]);
	for (const MiniStart &start : kMinis)
		ActBossChar_Reactor_Mini(&gBoss[start.part]);
	for (int i = 0; i < REACTOR_HITS; ++i)
		ActBossChar_Reactor_Hit(&gBoss[REACTOR_HIT_FIRST + i]);
}
