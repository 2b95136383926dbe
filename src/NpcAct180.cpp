// NPC behaviours 180 to 199: the companion who follows the player, runs to
// the last enemy shot and fires through one of two guns riding on it, with
// its air bubble; gates and a block that slide through walls; a floater
// circled by a ring of fireballs; a homing wisp; a broken machine; the
// controller of the water line; a vehicle of the cut-scenes; pictures and
// scrolling scenery; a swimmer; a bolt; and the wind particle.
#include "NpcAct.h"

namespace
{

// The flag that arms the companion with its heavy gun instead of its rapid
// one.
constexpr long HEAVY_GUN_FLAG = 563;
constexpr int TYPE_COMPANION = 180;
constexpr int TYPE_BUBBLE = 183;
constexpr int TYPE_RAPID_GUN = 181;
constexpr int TYPE_HEAVY_GUN = 182;
constexpr int TYPE_RING_FLOATER = 187;
constexpr int TYPE_RING_FIREBALL = 188;

// The value of the companion's counter2 that tells its gun to fire.
constexpr int FIRE_CUE = 10;

// The caret of a gun's muzzle flash.
constexpr int CARET_MUZZLE = 3;

// The companion's bubble and gun, both given it as their parent; they place
// themselves from it on their first frame.
void SpawnCompanionGear(NPCHAR *npc)
{
	SetNpChar(TYPE_BUBBLE, 0, 0, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
	const int gun = GetNPCFlag(HEAVY_GUN_FLAG) ? TYPE_HEAVY_GUN : TYPE_RAPID_GUN;
	SetNpChar(gun, 0, 0, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
}

// The companion's jump: up at 0x600 with its jumping frame and a sound.
void CompanionJump(NPCHAR *npc, int state)
{
	npc->vy = -0x600;
	npc->action_no = state;
	npc->anim_frame = 1;
	npc->counter1 = 0;
	PlaySoundObject(15, SOUND_PLAY_ONCE);
}

// Where the companion runs to: far left or right when it is well above the
// player, else the last enemy shot while it is remembered, else the player.
void AimCompanion(NPCHAR *npc)
{
	if (npc->y < gMC.y - 0x14000)
	{
		npc->target_y = npc->y;
		npc->target_x = npc->y <= 0x1FFFF ? 0x280000 : 0;
	}
	else if (gAllyShoot_wait != 0)
	{
		npc->target_x = gAllyShoot_x;
		npc->target_y = gAllyShoot_y;
	}
	else
	{
		npc->target_x = gMC.x;
		npc->target_y = gMC.y;
	}
}

// The countdown of the last enemy shot: 70 cues the gun, 60 may make the
// companion jump off the floor toward its target.
void CountShotDown(NPCHAR *npc)
{
	if (gAllyShoot_wait == 0)
		return;
	--gAllyShoot_wait;
	if (gAllyShoot_wait == 70)
		npc->counter2 = FIRE_CUE;
	if (gAllyShoot_wait == 60 && NpcOnFloor(npc) && Random(0, 2) != 0)
		CompanionJump(npc, npc->x > npc->target_x ? 210 : 310);
}

// A companion's gun, parent alive and still the companion: it may take the
// parent's fire cue. A gun whose parent has gone writes nothing into that
// slot, which another NPC may hold now.
bool GunParentIsCompanion(const NPCHAR *npc)
{
	return (npc->parent->state & STATE_ALIVE) && npc->parent->npc_code == TYPE_COMPANION;
}

// The guns: placed on the companion every frame, held forward or up as it
// looks, firing `kind` on every `rate`-th frame of a 60-frame burst.
void ActCompanionGun(NPCHAR *npc, int kind, int rate, const RECT (&left)[2], const RECT (&right)[2])
{
	const NPCHAR *parent = npc->parent;
	if (parent == nullptr)
		return;

	npc->direction = parent->direction != 0 ? FACING_RIGHT : FACING_LEFT;
	if (parent->anim_frame < 5)
	{
		npc->anim_frame = 0;
		npc->x = parent->x + (parent->direction == FACING_LEFT ? -0x1000 : 0x1000);
		npc->y = parent->y;
	}
	else
	{
		npc->anim_frame = 1;
		npc->x = parent->x;
		npc->y = parent->y - 0x1400;
	}
	const int step = parent->anim_frame;
	if (step == 1 || step == 3 || step == 6 || step == 8)
		npc->y -= 0x200;

	switch (npc->action_no)
	{
	case 0:
		if (GunParentIsCompanion(npc) && npc->parent->counter2 == FIRE_CUE)
		{
			npc->parent->counter2 = 0;
			NpcToState(npc, 10);
		}
		break;

	case 10:
		if (++npc->action_wait % rate == 1)
		{
			if (npc->anim_frame == 1)
			{
				const int x = npc->x + NpcPlusWhenRight(npc, 0x400);
				SetBullet(kind, x, npc->y - 0x800, FACING_UP);
				SetCaret(x, npc->y - 0x800, CARET_MUZZLE, 0);
			}
			else if (npc->direction == FACING_RIGHT)
			{
				SetBullet(kind, npc->x + 0x800, npc->y + 0x600, FACING_RIGHT);
				SetCaret(npc->x + 0x800, npc->y + 0x600, CARET_MUZZLE, 0);
			}
			else
			{
				SetBullet(kind, npc->x - 0x800, npc->y + 0x600, FACING_LEFT);
				SetCaret(npc->x - 0x800, npc->y + 0x600, CARET_MUZZLE, 0);
			}
		}
		if (npc->action_wait == 60)
			npc->action_no = 0;
		break;

	default:
		break;
	}

	NpcSetRect(npc, left, right);
}

// The animation of the gates and the block: a new frame every 11 frames
// over their four.
void AnimateSlider(NPCHAR *npc)
{
	NpcAnimate(npc, 10, 0, 3);
}

// State 10 of the gates and the block: off the map, frame 1, and on into
// the slide (state 11) with its frame count restarted.
void StartSliding(NPCHAR *npc)
{
	npc->attr_bits |= NPC_ATTR_NO_MAP;
	npc->anim_frame = 1;
	NpcToState(npc, 11);
}

// States 10 and 11 of the silent slides: the start falls into the slide,
// which counts its frames.
void SlideOnCue(NPCHAR *npc)
{
	if (npc->action_no == 10)
		StartSliding(npc);
	if (npc->action_no == 11)
	{
		++npc->action_wait;
		NpcSlideAlongDirection(npc, 0x80);
	}
}

// +step when the player lies at or past `own` in that axis, -step when he is
// short of it.
int StepTowardPlayer(int player, int own, int step)
{
	return player < own ? -step : step;
}

// The chase of the loose fireball and the wisp: each speed steps toward the
// player (level with him, toward plus), is clamped, and moves it.
void ChasePlayer(NPCHAR *npc, int step, int limit_x, int limit_y)
{
	npc->vx += StepTowardPlayer(gMC.x, npc->x, step);
	npc->vy += StepTowardPlayer(gMC.y, npc->y, step);
	NpcClampVx(npc, limit_x);
	NpcClampVy(npc, limit_y);
	NpcMove(npc);
}

// The water controller's swell: vy steps by 4 toward `level` (up when level
// with it), is clamped to low .. high, and moves it.
void Swell(NPCHAR *npc, int level, int low, int high)
{
	npc->vy += NpcStepToward(npc->y, level, 4);
	if (npc->vy < low)
		npc->vy = low;
	if (npc->vy > high)
		npc->vy = high;
	npc->y += npc->vy;
}

// One pixel either way at random, in world units.
int Tremble()
{
	return Random(-1, 1) * 0x200;
}

} // namespace

// Type 180: the companion. It stands by the player, runs to where the last
// enemy shot came from while that is remembered, jumps walls it presses
// against, looks up at targets above it, and cues its gun to fire.
void ActNpc180(NPCHAR *npc)
{
	static const RECT rc_left[11] = {{0, 96, 16, 112}, {16, 96, 32, 112}, {0, 96, 16, 112}, {32, 96, 48, 112},
		{0, 96, 16, 112}, {48, 96, 64, 112}, {64, 96, 80, 112}, {48, 96, 64, 112}, {80, 96, 96, 112},
		{48, 96, 64, 112}, {144, 96, 160, 112}};

	AimCompanion(npc);

	if ((npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT)) || (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT)))
		npc->vx = 0;

	switch (npc->action_no)
	{
	case 20: // joins at the player
		npc->x = gMC.x;
		npc->y = gMC.y;
		npc->action_no = 100;
		npc->anim_frame = 0;
		SpawnCompanionGear(npc);
		break;

	case 40: // lying still until it gets up
		npc->anim_frame = 10;
		NpcToState(npc, 41);
		// fall through
	case 41:
		++npc->action_wait;
		if (npc->action_wait == 750)
		{
			npc->attr_bits &= ~NPC_ATTR_CHECKABLE;
			npc->anim_frame = 0;
		}
		if (npc->action_wait > 1000)
		{
			npc->action_no = 100;
			npc->anim_frame = 0;
			SpawnCompanionGear(npc);
		}
		break;

	case 100: // standing
		npc->anim_frame = 0;
		npc->counter1 = 0;
		npc->vx = npc->vx * 7 / 8;
		if (npc->x > npc->target_x + 0x2000)
		{
			npc->action_no = 200;
			npc->anim_frame = 1;
			npc->direction = FACING_LEFT;
			npc->action_wait = Random(20, 60);
		}
		else if (npc->x < npc->target_x - 0x2000)
		{
			npc->action_no = 300;
			npc->anim_frame = 1;
			npc->direction = FACING_RIGHT;
			npc->action_wait = Random(20, 60);
		}
		break;

	case 200: // running left
		npc->vx -= 0x20;
		npc->direction = FACING_LEFT;
		npc->counter1 = (npc->hit_flags & HIT_WALL_LEFT) ? npc->counter1 + 1 : 0;
		break;
	case 300: // running right
		npc->vx += 0x20;
		npc->direction = FACING_RIGHT;
		npc->counter1 = (npc->hit_flags & HIT_WALL_RIGHT) ? npc->counter1 + 1 : 0;
		break;

	case 210: // jumping left
		npc->vx -= 0x20;
		npc->direction = FACING_LEFT;
		if (NpcOnFloor(npc))
			npc->action_no = 100;
		break;
	case 310: // jumping right
		npc->vx += 0x20;
		npc->direction = FACING_RIGHT;
		if (NpcOnFloor(npc))
			npc->action_no = 100;
		break;

	default:
		break;
	}

	CountShotDown(npc);

	const int dx = npc->x > npc->target_x ? npc->x - npc->target_x : npc->target_x - npc->x;
	const bool looks_up = npc->y - npc->target_y > dx + 0x400;
	switch (npc->action_no)
	{
	case 100:
		npc->anim_frame = looks_up ? 5 : 0;
		break;
	case 210:
	case 310:
		npc->anim_frame = looks_up ? 6 : 1;
		break;
	case 200:
	case 300:
		++npc->anim_wait;
		npc->anim_frame = npc->anim_wait / 4 % 4 + (looks_up ? 6 : 1);
		if (npc->action_wait == 0)
		{
			npc->anim_frame = 0;
			npc->action_no = 100;
		}
		else
		{
			--npc->action_wait;
			if (npc->hit_flags != 0 && npc->counter1 > 10)
				CompanionJump(npc, npc->action_no + 10);
		}
		break;
	default:
		break;
	}

	if (npc->action_no >= 100 && npc->action_no <= 499)
	{
		const bool near_player = gMC.x >= npc->x - 0xA000 && gMC.x <= npc->x + 0xA000;
		npc->vy += near_player || npc->hit_flags == 0 ? 0x33 : 0x10;
		NpcClampVx(npc, 0x300);
		NpcCapFall(npc, 0x5FF);
		npc->y += npc->vy;
		npc->x += npc->vx;
	}

	if (npc->action_no >= 100 && !NpcOnFloor(npc))
		npc->anim_frame = looks_up ? 6 : 1;

	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 181: the companion's rapid gun, ten shots a burst.
void ActNpc181(NPCHAR *npc)
{
	static const RECT rc_left[2] = {{216, 152, 232, 168}, {232, 152, 248, 168}};
	static const RECT rc_right[2] = {{216, 168, 232, 184}, {232, 168, 248, 184}};
	ActCompanionGun(npc, 12, 6, rc_left, rc_right);
}

// Type 182: the companion's heavy gun, five shots a burst.
void ActNpc182(NPCHAR *npc)
{
	static const RECT rc_left[2] = {{184, 152, 200, 168}, {200, 152, 216, 168}};
	static const RECT rc_right[2] = {{184, 168, 200, 184}, {200, 168, 216, 184}};
	ActCompanionGun(npc, 6, 12, rc_left, rc_right);
}

// Type 183: the companion's air bubble. It closes half the way to the
// companion each frame and shows only while the companion is in water.
void ActNpc183(NPCHAR *npc)
{
	static const RECT rc[2] = {{56, 96, 80, 120}, {80, 96, 104, 120}};

	const NPCHAR *parent = npc->parent;
	if (parent == nullptr)
		return;

	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->x = parent->x;
		npc->y = parent->y;
	}

	npc->x += (parent->x - npc->x) / 2;
	npc->y += (parent->y - npc->y) / 2;
	NpcAnimate(npc, 1, 0, 1);

	if (parent->hit_flags & HIT_WATER)
		NpcSetRect(npc, rc);
	else
		npc->rect.right = 0;
}

// Type 184: a large gate. The script slides it through the walls, the
// ground shaking with a grinding sound, or raises dust under it.
void ActNpc184(NPCHAR *npc)
{
	static const RECT rc[4] = {{0, 64, 32, 96}, {32, 64, 64, 96}, {64, 64, 96, 96}, {32, 64, 64, 96}};

	switch (npc->action_no)
	{
	case 0:
		npc->x += 0x1000;
		npc->y += 0x1000;
		npc->action_no = 1;
		break;

	case 10:
		StartSliding(npc);
		// fall through
	case 11:
		NpcSlideAlongDirection(npc, 0x80);
		if (++npc->action_wait % 8 == 0)
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		SetQuake(20);
		break;

	case 20: // dust along its foot
		for (int i = 0; i < 4; ++i)
		{
			const int vy = Random(-0x600, 0);
			const int vx = Random(-341, 341);
			const int dx = Random(-12, 12);
			SetNpChar(NPC_TYPE_SMOKE, npc->x + dx * 0x200, npc->y + 0x2000, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
		}
		npc->action_no = 1;
		break;

	default:
		break;
	}

	AnimateSlider(npc);
	NpcSetRect(npc, rc);
}

// Type 185: a narrow gate the script slides silently, or lifts by 24 pixels.
void ActNpc185(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->y += 0x1000;
		npc->action_no = 1;
	}
	else if (npc->action_no == 20)
	{
		npc->y -= 0x3000;
		npc->action_no = 1;
	}
	else
	{
		SlideOnCue(npc);
	}

	npc->rect = {96, 64, 112, 96};
}

// Type 186: a glowing block the script slides silently.
void ActNpc186(NPCHAR *npc)
{
	static const RECT rc[4] = {{48, 48, 64, 64}, {64, 48, 80, 64}, {80, 48, 96, 64}, {64, 48, 80, 64}};

	if (npc->action_no == 0)
		npc->action_no = 1;
	else
		SlideOnCue(npc);

	AnimateSlider(npc);
	NpcSetRect(npc, rc);
}

// Type 187: a floater ringed by five fireballs. After a pause it bobs about
// its home height, facing the player, and turns its ring.
void ActNpc187(NPCHAR *npc)
{
	static const RECT rc_left[2] = {{224, 104, 256, 136}, {256, 104, 288, 136}};
	static const RECT rc_right[2] = {{224, 136, 256, 168}, {256, 136, 288, 168}};

	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->action_no = 1;
		npc->counter1 = 120;
		npc->action_wait = Random(0, 50);
		for (int angle = 0; angle < 255; angle += 51)
			SetNpChar(TYPE_RING_FIREBALL, npc->x, npc->y, 0, 0, angle, npc, NPC_DEBRIS_FIRST_SLOT);
		// fall through
	case 1:
		if (++npc->action_wait > 49)
		{
			NpcToState(npc, 2);
			npc->vy = 0x300;
		}
		break;

	case 2:
		npc->counter1 += 4;
		NpcFacePlayer(npc);
		NpcBobAbout(npc, npc->target_y, 0x10, 0x355);
		break;

	default:
		break;
	}

	NpcMove(npc);
	NpcAnimate(npc, 2, 0, 1);
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 188: a fireball of the ring. It circles its floater on an ellipse
// 20 pixels wide and 32 high; once the floater is gone it chases the player.
void ActNpc188(NPCHAR *npc)
{
	static const RECT rc_left[2] = {{288, 104, 304, 120}, {304, 104, 320, 120}};
	static const RECT rc_right[2] = {{288, 120, 304, 136}, {304, 120, 320, 136}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = npc->direction;
		break;

	case 1:
	{
		const NPCHAR *parent = npc->parent;
		if (parent != nullptr && (parent->state & STATE_ALIVE) && parent->npc_code == TYPE_RING_FLOATER)
		{
			const unsigned char angle = static_cast<unsigned char>((npc->counter1 + parent->counter1) & 0xFF);
			npc->x = parent->x + GetSin(angle) * 20;
			npc->y = parent->y + GetCos(angle) * 32;
		}
		else
		{
			npc->vx = Random(-0x200, 0x200);
			npc->vy = Random(-0x200, 0x200);
			npc->action_no = 10;
		}
		break;
	}

	case 10: // loose
		ChasePlayer(npc, 0x20, 0x800, 0x200);
		break;

	default:
		break;
	}

	NpcFacePlayer(npc);
	NpcAnimate(npc, 2, 0, 1);
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 189: a wisp. It drifts up or down for a while, then homes in on the
// player.
void ActNpc189(NPCHAR *npc)
{
	static const RECT rc[3] = {{224, 184, 232, 200}, {232, 184, 240, 200}, {240, 184, 248, 200}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->vx = -0x40;
		// fall through
	case 1:
		npc->y += npc->vy;
		if (++npc->action_wait > 256)
			npc->action_no = 10;
		break;

	case 10:
		ChasePlayer(npc, 8, 0x400, 0x400);
		break;

	default:
		break;
	}

	NpcFacePlayer(npc);
	NpcAnimate(npc, 2, 0, 2);
	NpcSetRect(npc, rc);
}

// Type 190: a broken machine. The script sets it flickering, or blows it up
// in a puff of smoke.
void ActNpc190(NPCHAR *npc)
{
	static const RECT rc[2] = {{192, 32, 208, 48}, {208, 32, 224, 48}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		break;

	case 10:
		PlaySoundObject(72, SOUND_PLAY_ONCE);
		for (int i = 0; i < 8; ++i)
		{
			const int vy = Random(-3, 3) * 0x200;
			const int vx = Random(-8, -2) * 0x200;
			const int dy = Random(-8, 8) * 0x200;
			SetNpChar(NPC_TYPE_SMOKE, npc->x, npc->y + dy, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
		}
		NpcRemove(npc);
		return;

	case 20:
		NpcAnimate(npc, 10, 0, 1);
		break;

	default:
		break;
	}

	NpcSetRect(npc, rc);
}

// Type 191: the water line's controller, never drawn. It swells gently
// about its home height; the script roughens it, makes it rise toward the
// top of the stage and settle back, or rise for good.
void ActNpc191(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 10;
		npc->target_y = npc->y;
		npc->vy = 0x100;
		npc->y += npc->vy;
		break;

	case 10: // calm
		Swell(npc, npc->target_y, -0x100, 0x100);
		break;

	case 20:
		NpcToState(npc, 21);
		// fall through
	case 21: // rough
		Swell(npc, npc->target_y, -0x200, 0x200);
		if (++npc->action_wait > 1000)
			npc->action_no = 22;
		break;

	case 22: // rising, until near the top or told to stop
		Swell(npc, 0, -0x200, 0x200);
		if (npc->y < 0x8000 || gSuperYpos != 0)
			NpcToState(npc, 21);
		break;

	case 30: // rising for good
		Swell(npc, 0, -0x200, 0x100);
		break;

	default:
		break;
	}

	gWaterY = npc->y;
	npc->rect.right = 0;
	npc->rect.bottom = 0;
}

// Type 192: a vehicle of the cut-scenes. It stands, is raised, idles
// trembling, roars off and flies away, its exhaust puffing behind it.
void ActNpc192(NPCHAR *npc)
{
	static const RECT rc_left[2] = {{224, 64, 256, 80}, {256, 64, 288, 96}};
	static const RECT rc_right[2] = {{224, 80, 256, 96}, {288, 64, 320, 96}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->view_box.front = 0x2000;
		npc->view_box.top = 0x1000;
		npc->view_box.back = 0x2000;
		npc->view_box.bottom = 0x1000;
		break;

	case 10: // raised, drawn taller
		npc->y -= 0xA00;
		npc->action_no = 11;
		npc->anim_frame = 1;
		npc->view_box.top = 0x2000;
		npc->view_box.bottom = 0x2000;
		break;

	case 20:
		npc->action_no = 21;
		npc->action_wait = 1;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		// fall through
	case 21: // idling
	{
		const int dx = Tremble();
		const int dy = Tremble();
		npc->x = npc->target_x + dx;
		npc->y = npc->target_y + dy;
		if (++npc->action_wait > 30)
			npc->action_no = 30;
		break;
	}

	case 30:
		npc->vx = -0x800;
		npc->action_no = 31;
		npc->action_wait = 1;
		npc->x = npc->target_x;
		npc->y = npc->target_y;
		PlaySoundObject(44, SOUND_PLAY_ONCE);
		// fall through
	case 31: // roaring off
		++npc->action_wait;
		npc->vx += 0x20;
		npc->x += npc->vx;
		npc->y = npc->target_y + Tremble();
		if (npc->action_wait >= 11)
			npc->direction = FACING_RIGHT;
		if (npc->action_wait >= 201)
			npc->action_no = 40;
		break;

	case 40:
		npc->direction = FACING_LEFT;
		npc->y -= 0x6000;
		npc->vx = -0x1000;
		npc->action_no = 41;
		npc->action_wait = 2;
		// fall through
	case 41: // flying away
		NpcMove(npc);
		npc->action_wait += 2;
		if (npc->action_wait > 1200)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	if (npc->action_no >= 20 && npc->action_wait % 4 == 0)
	{
		PlaySoundObject(34, SOUND_PLAY_ONCE);
		if (npc->direction == FACING_LEFT)
			SetCaret(npc->x + 0x1400, npc->y + 0x1400, 7, FACING_RIGHT);
		else
			SetCaret(npc->x - 0x1400, npc->y + 0x1400, 7, FACING_LEFT);
	}

	NpcSetRect(npc, rc_left, rc_right);
}

// Type 193: a wide picture, set 24 pixels right of where it is placed.
void ActNpc193(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->x += 0x3000;
		npc->action_no = 1;
	}
	npc->rect = {256, 96, 320, 112};
}

// Type 194: a flat picture, set 4 pixels below where it is placed.
void ActNpc194(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->y += 0x800;
		npc->action_no = 1;
	}
	npc->rect = {192, 120, 224, 128};
}

// Type 195: a small picture.
void ActNpc195(NPCHAR *npc)
{
	npc->rect = {112, 64, 128, 80};
}

// Type 196: a piece of scenery that scrolls left at 6 pixels a frame and,
// at the strip's left end, jumps forward by its length.
void ActNpc196(NPCHAR *npc)
{
	npc->x -= 0xC00;
	if (npc->x <= 0x26000)
		npc->x += 0x2C000;
	npc->rect = npc->direction == FACING_LEFT ? RECT{112, 64, 144, 80} : RECT{112, 80, 144, 96};
}

// Type 197: a swimmer darting in from the left. It slows, turns back
// biting, and dies quietly once it is past the stage's left edge.
void ActNpc197(NPCHAR *npc)
{
	static const NPC_FRAME_ROW row = {0, 0, 16, 16, 4};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 10;
		npc->anim_wait = 0;
		npc->vy = Random(-0x200, 0x200);
		npc->vx = 0x800;
		// fall through
	case 10:
		NpcAnimate(npc, 2, 0, 1);
		if (npc->vx < 0)
		{
			npc->contact_damage = 3;
			npc->action_no = 20;
		}
		break;

	case 20:
		npc->contact_damage = 3;
		NpcAnimate(npc, 0, 2, 3);
		if (npc->x < 0x6000)
		{
			npc->death_sound = 0;
			LoseNpChar(npc, true);
			return;
		}
		break;

	default:
		break;
	}

	if (npc->hit_flags & HIT_CEILING)
		npc->vy = 0x200;
	if (npc->hit_flags & HIT_FLOOR)
		npc->vy = -0x200;
	npc->y += npc->vy;
	npc->vx -= 12;
	npc->x += npc->vx;

	npc->rect = NpcRowFrame(row, npc->anim_frame);
}

// Type 198: a bolt. It drifts with its spawn speed for 20 frames, stops,
// then speeds off to the right, humming, and fades out 100 frames later.
void ActNpc198(NPCHAR *npc)
{
	static const RECT rc[3] = {{208, 48, 224, 72}, {224, 48, 240, 72}, {240, 48, 256, 72}};

	switch (npc->action_no)
	{
	case 0:
		if (++npc->action_wait > 20)
		{
			npc->vx = 0;
			npc->vy = 0;
			npc->action_no = 1;
			npc->counter1 = 0;
		}
		break;

	case 1:
		npc->vx += 0x20;
		break;

	default:
		break;
	}

	NpcMove(npc);
	if (++npc->counter1 > 100)
	{
		NpcRemove(npc);
		return;
	}
	if (npc->counter1 % 4 == 1)
		PlaySoundObject(46, SOUND_PLAY_ONCE);

	NpcAnimate(npc, 0, 0, 2);
	NpcSetRect(npc, rc);
}

// Type 199: a speck of wind. It flies along its direction at a random
// speed and ends after its fifth frame.
void ActNpc199(NPCHAR *npc)
{
	static const RECT rc[5] = {{72, 16, 74, 18}, {74, 16, 76, 18}, {76, 16, 78, 18}, {78, 16, 80, 18}, {80, 16, 82, 18}};

	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->anim_frame = Random(0, 2);
		switch (npc->direction)
		{
		case FACING_LEFT:
			npc->vx = -1;
			break;
		case FACING_UP:
			npc->vy = -1;
			break;
		case FACING_RIGHT:
			npc->vx = 1;
			break;
		case FACING_DOWN:
			npc->vy = 1;
			break;
		default:
			break;
		}
		const int scale_x = Random(4, 8);
		npc->vx = npc->vx * scale_x * 0x100;
		const int scale_y = Random(4, 8);
		npc->vy = npc->vy * scale_y * 0x100;
	}

	if (++npc->anim_wait > 6)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > 4)
	{
		NpcRemove(npc);
		return;
	}
	NpcMove(npc);

	NpcSetRect(npc, rc);
}
