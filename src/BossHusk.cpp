// Boss 7, the husk: a later form of the reactor's core that drifts back and
// forth across its arena with four small cores orbiting it. Between drifts
// it opens its core window in three stages of growing danger: bolts that
// run along the ceiling and the floor, spiral shots from its cores, and in
// its last stage (below 200 life, until its end) the bolts again with a face
// that spits large blasts. Blocks cross the arena from its right edge all
// the while. Only the window can be hurt; its damage goes to the
// controller. Its death event leads the script to the death sequence:
// smoke, a slow sink to the right, then the explosion.
#include "BossCore.h"

#include "Flash.h"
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
	HUSK_CONTROLLER = 0, // the controller, never drawn
	HUSK_MINI_1 = 1,     // the four orbiting cores: 1, 2, 6 and 7
	HUSK_MINI_2 = 2,
	HUSK_FACE = 3,
	HUSK_FRONT = 4,
	HUSK_BACK = 5,
	HUSK_MINI_6 = 6,
	HUSK_MINI_7 = 7,
	HUSK_HIT_FIRST = 8, // hit parts 8 to 11, placed by their counter1 (0 to 3)
	HUSK_WINDOW = 11,   // the last hit part, the core window: passes its damage on
	HUSK_HITS = 4,
	HUSK_PARTS = 12
};

// The controller's states.
enum
{
	HUSK_WAIT = 0,
	HUSK_BUILD = 1, // set by the script
	HUSK_IDLE = 10,
	HUSK_SHOW_FACE = 15, // set by the script
	HUSK_FACE_SHOWN = 16,
	HUSK_BEGIN = 20, // set by the script: the fight
	HUSK_DRIFT = 200,
	HUSK_DRIFTING = 201,
	HUSK_STAGE1 = 210,
	HUSK_STAGE1_ON = 211,
	HUSK_STAGE2 = 220,
	HUSK_STAGE2_ON = 221,
	HUSK_STAGE3 = 230,
	HUSK_STAGE3_ON = 231,
	HUSK_DRIFT_LAST = 299,
	HUSK_DEATH = 500, // set by the script after the death event
	HUSK_DYING = 501,
	HUSK_EXPLODE = 1000,
	HUSK_EXPLODED = 1001
};

// The face's states (its frame follows them).
enum
{
	FACE_NONE = 0,
	FACE_OPEN = 10,
	FACE_GLARE = 20,
	FACE_BLAST = 30,
	FACE_BLASTING = 31
};

// The face's frames.
enum
{
	FACE_FRAME_NONE = 0,
	FACE_FRAME_OPEN = 1,
	FACE_FRAME_GLARE = 2,
	FACE_FRAME_BLAST = 3,
	FACE_FRAME_FLASH = 4
};

// The orbiting cores' states.
enum
{
	MINI_STILL = 0,
	MINI_SLOW = 5,
	MINI_ORBIT = 10,
	MINI_BRIGHT = 20,
	MINI_FAST = 30,
	MINI_ORBIT_LAST = 49,
	MINI_LEAVE = 200,
	MINI_LEAVING = 201
};

constexpr int START_X = 0x4A000;
constexpr int START_Y = 0xF000;
constexpr int START_LIFE = 700;
constexpr int SPEED_LIMIT = 0x80;
constexpr int DRIFT_STEP = 4;
constexpr int DRIFT_LEFT_TURN = 0x17FFF; // at or left of this it turns right
constexpr int DRIFT_FRAMES = 200;
constexpr int LAST_STAGE_LIFE = 200; // below it, stage 3 until the end
constexpr int STAGE1_DAMAGE = 50;
constexpr int STAGE1_FRAMES = 401;
constexpr int STAGE1_SHOT_FRAMES = 299;
constexpr int STAGE2_DAMAGE = 150;
constexpr int STAGE2_FRAMES = 400;
constexpr int STAGE1_ROUNDS = 3; // the third count opens stage 2
constexpr int BLOCK_LOW_WAIT = 75;
constexpr int BLOCK_HIGH_WAIT = 149;
constexpr int DYING_FRAMES = 200;
constexpr int EXPLODE_FRAMES = 100;
constexpr int EXPLODED_FRAMES = 50;
constexpr int FACE_DX = -0x4800;
constexpr int FACE_DY = 0x800;
constexpr int FACE_CYCLE = 300;

constexpr int BOLT_TYPE = 288;
constexpr int BOLT_SLOT = 32;
constexpr int SPIRAL_TYPE = 285;
constexpr int SPIRAL_MIRROR = 0x400; // the phase of the mirrored spiral (128 x 8)
constexpr int BLAST_TYPE = 293;
constexpr int BLAST_SLOT = 128;
constexpr int BLOCK_TYPE = 282;
constexpr int BLOCK_SLOT = 48;
// Deleted at the end, with no type of this fight spawning them.
constexpr int LEFTOVER_TYPES[] = {158, 301};

constexpr int SOUND_STAGE = 26;
constexpr int SOUND_SPIRAL = 25;
constexpr int SOUND_EXPLODE = 44;
constexpr int SOUND_FLASH = 35;
constexpr int SOUND_BLAST = 101;
constexpr int SOUND_ATTACK = 115;
constexpr int SOUND_FACE = 116;

constexpr SIDE_BOX FACE_VIEW = {0x4800, 0x2800, 0x4800, 0};

// The orbiting cores with the half of the ellipse (counter1) and the place
// on it (counter2) they start from.
struct MiniStart
{
	int part, half, place;
};
constexpr MiniStart kMinis[] = {
	{HUSK_MINI_1, 0, 0}, {HUSK_MINI_2, 0, 128}, {HUSK_MINI_6, 1, 0}, {HUSK_MINI_7, 1, 128}};

const RECT kFaceFrames[] = {
	{0, 0, 0, 0}, {160, 112, 232, 152}, {160, 152, 232, 192}, {160, 192, 232, 232}, {248, 160, 320, 200}};

// The life at the start of the attack stage now running.
int stage_life;
// Times the shells' blink while the body is hurt in a stage; it counts every
// frame of the stages and on from fight to fight.
int flash;

// State 1: every part as it stands before the fight, the rest of each
// record cleared.
void SetUp()
{
	NPCHAR *body = &gBoss[HUSK_CONTROLLER];
	const int code = body->npc_code;
	for (int part = 0; part < HUSK_PARTS; ++part)
		gBoss[part] = NPCHAR{};

	body->state = STATE_ALIVE;
	body->npc_code = code;
	body->action_no = HUSK_BUILD;
	CoreSetUpBody(body, START_X, START_Y, START_LIFE);
	stage_life = START_LIFE;

	for (const MiniStart &start : kMinis)
	{
		NPCHAR *mini = &gBoss[start.part];
		CoreSetUpMini(mini, NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP);
		mini->life = CORE_MINI_LIFE;
		mini->parent = body;
		mini->action_no = MINI_STILL;
		mini->counter1 = start.half;
		mini->counter2 = start.place;
	}

	gBoss[HUSK_FACE].state = STATE_ALIVE;
	CoreSetUpShells(&gBoss[HUSK_FRONT], &gBoss[HUSK_BACK]);

	CoreSetUpHits(&gBoss[HUSK_HIT_FIRST], NPC_ATTR_NO_MAP);
	gBoss[HUSK_WINDOW].state = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
}

void SetMinis(int state)
{
	for (const MiniStart &start : kMinis)
		gBoss[start.part].action_no = state;
}

// The first frame of a stage (and of the face's showing and the fight's
// start): a quake, the cores' orbit for the state the body has just entered,
// a sound and a puff of smoke from the front.
void StartStage(const NPCHAR *body)
{
	SetQuake(20);
	switch (body->action_no)
	{
	case HUSK_DRIFTING:
		SetMinis(MINI_ORBIT);
		break;
	case HUSK_STAGE2_ON:
		SetMinis(MINI_BRIGHT);
		break;
	case HUSK_STAGE3_ON:
		SetMinis(MINI_FAST);
		break;
	default:
		break;
	}
	PlaySoundObject(SOUND_STAGE, SOUND_PLAY_ONCE);
	CoreShellSmoke(&gBoss[HUSK_FRONT]);
}

// An attack stage opens the window: hit parts 8 to 10 block shots and the
// window takes them.
void OpenWindow()
{
	for (int part = HUSK_HIT_FIRST; part < HUSK_WINDOW; ++part)
		gBoss[part].attr_bits |= NPC_ATTR_BLOCK_SHOTS;
	gBoss[HUSK_WINDOW].attr_bits |= NPC_ATTR_SHOOTABLE;
}

void CloseWindow()
{
	for (int part = HUSK_HIT_FIRST; part < HUSK_WINDOW; ++part)
		gBoss[part].attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
	gBoss[HUSK_WINDOW].attr_bits &= ~NPC_ATTR_SHOOTABLE;
}

// The ally's cue: where the window is.
void CueAlly()
{
	NpcReportShot(&gBoss[HUSK_WINDOW]);
}

// The stage's bolts: one rising to the ceiling at counts 1 modulo 120, one
// falling to the floor at 61 modulo 120.
void FireBolts(const NPCHAR *body)
{
	if (body->action_wait % 120 == 1)
		SetNpChar(BOLT_TYPE, body->x - 0x4000, body->y - 0x2000, 0, 0, FACING_UP, nullptr, BOLT_SLOT);
	if (body->action_wait % 120 == 61)
		SetNpChar(BOLT_TYPE, body->x - 0x4000, body->y + 0x2000, 0, 0, FACING_DOWN, nullptr, BOLT_SLOT);
}

// Two spiral shots from (x, y), one the other's mirror.
void FireSpirals(int x, int y)
{
	SetNpChar(SPIRAL_TYPE, x, y, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	SetNpChar(SPIRAL_TYPE, x, y, 0, 0, SPIRAL_MIRROR, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// In the stages the front and the back show frame 1 while the body is hurt
// on the frames on which the blink counter, increased, has bit 1 set.
void Blink(const NPCHAR *body)
{
	++flash;
	const int frame = body->hurt_timer != 0 && (flash & 2) != 0 ? CORE_SHELL_FRAME_HURT : CORE_SHELL_FRAME_OPEN;
	gBoss[HUSK_FRONT].anim_frame = frame;
	gBoss[HUSK_BACK].anim_frame = frame;
}

// The end of a stage: back to the drift, its count kept.
void EndStage(NPCHAR *body)
{
	body->action_no = HUSK_DRIFT;
}

void ActBody(NPCHAR *body)
{
	switch (body->action_no)
	{
	case HUSK_BUILD:
		SetUp();
		body->action_no = HUSK_IDLE;
		break;

	case HUSK_SHOW_FACE:
		body->action_no = HUSK_FACE_SHOWN;
		body->direction = FACING_LEFT;
		gBoss[HUSK_FACE].action_no = FACE_OPEN;
		gBoss[HUSK_FRONT].anim_frame = CORE_SHELL_FRAME_OPEN;
		StartStage(body);
		break;

	case HUSK_BEGIN:
		body->action_no = HUSK_STAGE1;
		body->direction = FACING_LEFT;
		SetMinis(MINI_SLOW);
		StartStage(body);
		break;

	case HUSK_DRIFT:
		CloseWindow();
		NpcToState(body, HUSK_DRIFTING);
		gBoss[HUSK_FACE].action_no = FACE_NONE;
		gBoss[HUSK_FRONT].anim_frame = CORE_FRONT_FRAME_SHUT;
		gBoss[HUSK_BACK].anim_frame = CORE_SHELL_FRAME_OPEN;
		gSuperYpos = 0;
		CutNoise();
		StartStage(body);
		break;

	case HUSK_DRIFTING:
		if (++body->action_wait > DRIFT_FRAMES && (body->direction == FACING_RIGHT || body->life < LAST_STAGE_LIFE))
		{
			++body->counter1;
			PlaySoundObject(SOUND_ATTACK, SOUND_PLAY_ONCE);
			if (body->life < LAST_STAGE_LIFE)
				body->action_no = HUSK_STAGE3;
			else if (body->counter1 < STAGE1_ROUNDS)
				body->action_no = HUSK_STAGE1;
			else
				body->action_no = HUSK_STAGE2;
		}
		break;

	case HUSK_STAGE1:
		OpenWindow();
		stage_life = body->life;
		body->action_no = HUSK_STAGE1_ON;
		body->action_wait = 1;
		gBoss[HUSK_FACE].action_no = FACE_OPEN;
		CueAlly();
		StartStage(body);
		Blink(body);
		break;

	case HUSK_STAGE1_ON:
		++body->action_wait;
		if (body->action_wait % 100 == 1)
			CueAlly();
		if (body->action_wait <= STAGE1_SHOT_FRAMES)
			FireBolts(body);
		if (body->life < stage_life - STAGE1_DAMAGE || body->action_wait >= STAGE1_FRAMES)
			EndStage(body);
		Blink(body);
		break;

	case HUSK_STAGE2:
		OpenWindow();
		NpcToState(body, HUSK_STAGE2_ON);
		body->counter1 = 0;
		gSuperYpos = 1;
		gBoss[HUSK_FACE].action_no = FACE_GLARE;
		SetQuake(100);
		stage_life = body->life;
		StartStage(body);
		Blink(body);
		break;

	case HUSK_STAGE2_ON:
		if (++body->action_wait % 40 == 1)
		{
			const NPCHAR &mini = gBoss[kMinis[Random(0, 3)].part];
			PlaySoundObject(SOUND_SPIRAL, SOUND_PLAY_ONCE);
			FireSpirals(mini.x - 0x2000, mini.y);
		}
		if (body->life < stage_life - STAGE2_DAMAGE || body->action_wait > STAGE2_FRAMES || body->life < LAST_STAGE_LIFE)
			EndStage(body);
		Blink(body);
		break;

	case HUSK_STAGE3:
	{
		OpenWindow();
		NpcToState(body, HUSK_STAGE3_ON);
		gBoss[HUSK_FACE].action_no = FACE_BLAST;
		PlaySoundObject(SOUND_SPIRAL, SOUND_PLAY_ONCE);
		const NPCHAR &face = gBoss[HUSK_FACE];
		FireSpirals(face.x - 0x2000, face.y);
		FireSpirals(face.x, face.y - 0x2000);
		FireSpirals(face.x, face.y + 0x2000);
		stage_life = body->life;
		StartStage(body);
		Blink(body);
		break;
	}

	case HUSK_STAGE3_ON:
		if (++body->action_wait % 100 == 1)
			CueAlly();
		FireBolts(body);
		Blink(body);
		break;

	case HUSK_DEATH:
		CutNoise();
		NpcToState(body, HUSK_DYING);
		body->vx = 0;
		body->vy = 0;
		gBoss[HUSK_FACE].action_no = FACE_NONE;
		gBoss[HUSK_FRONT].anim_frame = CORE_FRONT_FRAME_SHUT;
		gBoss[HUSK_BACK].anim_frame = CORE_SHELL_FRAME_OPEN;
		SetMinis(MINI_SLOW);
		SetQuake(20);
		for (int i = 0; i < 100; ++i)
			CoreDeathSmoke(body, 128, 64, 128, 0);
		DeleteNpCharCode(BLOCK_TYPE, true);
		for (int part = 0; part < HUSK_PARTS; ++part)
			gBoss[part].attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
		gBoss[HUSK_WINDOW].attr_bits &= ~NPC_ATTR_SHOOTABLE;
		break;

	case HUSK_DYING:
		if (++body->action_wait % 16 != 0)
			CoreDeathSmoke(body, 128, 32, 64, NPC_DEBRIS_FIRST_SLOT);
		body->x += 0x40;
		body->y += 0x80;
		if (body->action_wait > DYING_FRAMES)
			NpcToState(body, HUSK_EXPLODE);
		break;

	case HUSK_EXPLODE:
		SetQuake(100);
		if (++body->action_wait % 8 == 0)
			PlaySoundObject(SOUND_EXPLODE, SOUND_PLAY_ONCE);
		BossDyingSmoke(body, -72, 72, -64, 64);
		if (body->action_wait > EXPLODE_FRAMES)
		{
			NpcToState(body, HUSK_EXPLODED);
			SetFlash(body->x, body->y, FLASHMODE_CROSS_BURST);
			PlaySoundObject(SOUND_FLASH, SOUND_PLAY_ONCE);
		}
		break;

	case HUSK_EXPLODED:
		SetQuake(40);
		// The count of this last state is the body's own; without it the
		// husk would stay for good.
		if (++body->action_wait > EXPLODED_FRAMES)
		{
			for (NPCHAR &part : gBoss)
				part.state = 0;
			for (int type : LEFTOVER_TYPES)
				DeleteNpCharCode(type, true);
		}
		break;

	default:
		break;
	}
}

// The drift (states 200 to 299): it turns left once past four columns from
// the map's right end, right once at or left of 0x17FFF, and otherwise
// speeds up the way it drifts. In the states that end in 1 the block count
// runs: a high block at 75, a low one past 149, and the count restarts.
void Drift(NPCHAR *body)
{
	const int right_turn = (gMap.width - 4) * 0x2000;
	if (body->x > right_turn)
		body->direction = FACING_LEFT;
	else if (body->x <= DRIFT_LEFT_TURN)
		body->direction = FACING_RIGHT;
	body->vx += body->direction == FACING_RIGHT ? DRIFT_STEP : -DRIFT_STEP;

	switch (body->action_no)
	{
	case HUSK_DRIFTING:
	case HUSK_STAGE1_ON:
	case HUSK_STAGE2_ON:
	case HUSK_STAGE3_ON:
	{
		const int edge = gMap.width * 0x2000 + 0x40;
		++body->counter2;
		if (body->counter2 == BLOCK_LOW_WAIT)
		{
			const int row = Random(-3, 0) + 3;
			SetNpChar(BLOCK_TYPE, edge, row * 0x2000, 0, 0, 0, nullptr, BLOCK_SLOT);
		}
		if (body->counter2 > BLOCK_HIGH_WAIT)
		{
			const int row = Random(-1, 3) + 10;
			SetNpChar(BLOCK_TYPE, edge, row * 0x2000, 0, 0, 0, nullptr, BLOCK_SLOT);
			body->counter2 = 0;
		}
		break;
	}
	default:
		break;
	}
}

// The face: its picture by its state; in the blasting state it flashes for
// the last 100 of every 300 frames and fires a large blast three times.
void ActFace(NPCHAR *face, const NPCHAR *body)
{
	face->attr_bits = NPC_ATTR_NO_MAP;
	face->view_box.front = FACE_VIEW.front;
	face->view_box.top = FACE_VIEW.top;
	face->view_box.back = FACE_VIEW.back;
	BossPartFollow(face, body, FACE_DX, FACE_DY);

	switch (face->action_no)
	{
	case FACE_NONE:
		face->anim_frame = FACE_FRAME_NONE;
		break;
	case FACE_OPEN:
		face->anim_frame = FACE_FRAME_OPEN;
		break;
	case FACE_GLARE:
		face->anim_frame = FACE_FRAME_GLARE;
		break;
	case FACE_BLAST:
		face->action_no = FACE_BLASTING;
		face->action_wait = 101;
		face->anim_frame = FACE_FRAME_BLAST;
		break;
	case FACE_BLASTING:
		if (++face->action_wait > FACE_CYCLE)
			face->action_wait = 0;
		if (face->action_wait == 200)
			PlaySoundObject(SOUND_FACE, SOUND_PLAY_ONCE);
		if (face->action_wait > 200)
			face->anim_frame = face->action_wait % 2 != 0 ? FACE_FRAME_FLASH : FACE_FRAME_BLAST;
		else
			face->anim_frame = FACE_FRAME_BLAST;
		if (face->action_wait > 250)
		{
			if (face->action_wait % 16 == 1)
				PlaySoundObject(SOUND_STAGE, SOUND_PLAY_ONCE);
			if (face->action_wait % 16 == 7)
			{
				SetNpChar(BLAST_TYPE, face->x, face->y, 0, 0, 0, nullptr, BLAST_SLOT);
				PlaySoundObject(SOUND_BLAST, SOUND_PLAY_ONCE);
			}
		}
		break;
	default:
		break;
	}

	face->rect = NpcFrame(kFaceFrames, face->anim_frame);
}

// How far along its ellipse an orbiting core goes a frame in `state`.
int OrbitStep(int state)
{
	switch (state)
	{
	case MINI_SLOW:
		return 1;
	case MINI_FAST:
		return 4;
	default:
		return 2;
	}
}

// An orbiting core: on its half of an ellipse around its parent, 48 pixels
// across each way and 80 up and down, at a speed by its state; it cannot be
// shot and is never used up.
void ActBossCharA_Mini(NPCHAR *mini)
{
	if (!(mini->state & STATE_ALIVE))
		return;
	mini->life = CORE_MINI_LIFE;

	switch (mini->action_no)
	{
	case MINI_STILL:
		mini->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		break;
	case MINI_SLOW:
	case MINI_ORBIT:
	case MINI_BRIGHT:
	case MINI_FAST:
		mini->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		mini->anim_frame = mini->action_no == MINI_BRIGHT ? CORE_MINI_FRAME_FLASH : CORE_MINI_FRAME_LIT;
		mini->counter2 = (mini->counter2 + OrbitStep(mini->action_no)) % 256;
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

	if (mini->action_no <= MINI_ORBIT_LAST && mini->parent != nullptr)
	{
		const unsigned char angle =
			static_cast<unsigned char>(((mini->counter2 + (mini->counter1 != 0 ? 128 : 384)) / 2) % 256);
		mini->x = mini->parent->x + GetCos(angle) * 48 - 0x1000;
		mini->y = mini->parent->y + GetSin(angle) * 80;
	}

	mini->rect = NpcFrame(kCoreMiniFrames, mini->anim_frame);
}

} // namespace

void ActBossChar_Husk()
{
	NPCHAR *body = &gBoss[HUSK_CONTROLLER];
	ActBody(body);
	if (!(body->state & STATE_ALIVE))
		return; // the end of the explosion removed every part

	if (body->action_no >= HUSK_DRIFT && body->action_no <= HUSK_DRIFT_LAST)
		Drift(body);

	NpcClampVx(body, SPEED_LIMIT);
	NpcClampVy(body, SPEED_LIMIT);
	NpcMove(body);

	ActFace(&gBoss[HUSK_FACE], body);
	CoreFrontAct(&gBoss[HUSK_FRONT], body);
	CoreBackAct(&gBoss[HUSK_BACK], body);
	for (const MiniStart &start : kMinis)
		ActBossCharA_Mini(&gBoss[start.part]);
	for (int part = HUSK_HIT_FIRST; part < HUSK_HIT_FIRST + HUSK_HITS; ++part)
		CoreHitAct(&gBoss[part], body);
}
