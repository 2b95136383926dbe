#include "MyChar.h"

#include <cstring>

#include "ArmsItem.h"
#include "Caret.h"
#include "Common.h"
#include "Draw.h"
#include "Flags.h"
#include "Game.h"
#include "KeyControl.h"
#include "MycHit.h"
#include "MycParam.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "Sound.h"
#include "Star.h"
#include "TextScr.h"
#include "ValueView.h"

MYCHAR gMC;

namespace
{

int noise_no;
int noise_freq;

constexpr unsigned int GROUND_BITS = HIT_FLOOR | HIT_SLOPE_RISE | HIT_SLOPE_FALL;
constexpr unsigned int CURRENT_BITS = HIT_VECT_LEFT | HIT_VECT_UP | HIT_VECT_RIGHT | HIT_VECT_DOWN;

struct Physics
{
	int max_dash;
	int dash_ground;
	int dash_air;
	int resist;
	int gravity;
	int gravity_held;
	int jump;
};

const Physics PHYSICS_AIR = {0x32C, 0x55, 0x20, 0x33, 0x50, 0x20, -0x500};
const Physics PHYSICS_WATER = {0x196, 0x2A, 0x10, 0x19, 0x28, 0x10, -0x280};

bool Held(long long mask)
{
	return (gKey & mask) != 0;
}

bool Pressed(long long mask)
{
	return (gKeyTrg & mask) != 0;
}

// Moves v toward 0 by step, or to 0 once it lies within lo..hi.
int Decay(int v, int lo, int hi, int step)
{
	if (v >= lo && v <= hi)
		return 0;
	return v < 0 ? v + step : v - step;
}

void BoostCaret(int x, int y, int direction)
{
	SetCaret(x, y, 7, direction);
	PlaySoundObject(113, SOUND_PLAY_ONCE);
}

void Splash()
{
	const bool falling_in = !(gMC.hit_flags & HIT_FLOOR) && gMC.vy > 0x200;
	const bool running_in = gMC.vx > 0x200 || gMC.vx < -0x200;
	if (!falling_in && !running_in)
		return;
	const int dir = (gMC.hit_flags & HIT_DAMAGE_W) ? 2 : 0;
	for (int i = 0; i < 8; ++i)
	{
		const int a = Random(-8, 8);
		const int b = Random(-0x200, 0x80);
		const int c = Random(-0x200, 0x200);
		const int vy = falling_in ? b - gMC.vy / 2 : b;
		SetNpChar(NPC_TYPE_WATER_DROP, gMC.x + a * 0x200, gMC.y, gMC.vx + c, vy, dir, nullptr, 0);
	}
	PlaySoundObject(56, SOUND_PLAY_ONCE);
}

// Walking and steering share one pattern: accelerate toward a held direction
// up to the top speed, then face it (right wins when both are held).
void Steer(const Physics &ph, int acceleration)
{
	if (Held(gKeyLeft) && gMC.vx > -ph.max_dash)
		gMC.vx -= acceleration;
	if (Held(gKeyRight) && gMC.vx < ph.max_dash)
		gMC.vx += acceleration;
	if (Held(gKeyLeft))
		gMC.direction = FACING_LEFT;
	if (Held(gKeyRight))
		gMC.direction = FACING_RIGHT;
}

// On the ground: refuels the thrusters, starts an inspect or walks, then
// slows the player by friction unless an NPC pushes it.
void GroundControl(bool key, const Physics &ph, bool thrusters)
{
	gMC.boost_mode = 0;
	gMC.boost_fuel = thrusters ? 50 : 0;

	if (key)
	{
		if (gKeyTrg == gKeyDown && gKey == gKeyDown)
		{
			if (!(gMC.state & MY_STATE_INSPECT) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING))
			{
				gMC.state |= MY_STATE_INSPECT;
				gMC.nothing_found = 1;
			}
		}
		else
		{
			Steer(ph, ph.dash_ground);
		}
	}

	if (!(gMC.state & MY_STATE_PUSHED))
	{
		if (gMC.vx < 0)
			gMC.vx = gMC.vx > -ph.resist ? 0 : gMC.vx + ph.resist;
		else if (gMC.vx > 0)
			gMC.vx = gMC.vx < ph.resist ? 0 : gMC.vx - ph.resist;
	}
}

// A new jump press in the air fires the thrusters the player has: the upward
// one halves a fast fall, the four-way one (which wins) dashes by the keys.
void StartThrusters(bool thrusters)
{
	if (!thrusters || !Pressed(gKeyJump) || gMC.boost_fuel == 0)
		return;

	if (gMC.equip & MY_EQUIP_THRUST_UP)
	{
		gMC.boost_mode = 1;
		if (gMC.vy > 0x100)
			gMC.vy /= 2;
	}
	if (gMC.equip & MY_EQUIP_THRUST_4WAY)
	{
		if (Held(gKeyUp))
		{
			gMC.boost_mode = 2;
			gMC.vx = 0;
			gMC.vy = -0x5FF;
		}
		else if (Held(gKeyLeft))
		{
			gMC.boost_mode = 1;
			gMC.vy = 0;
			gMC.vx = -0x5FF;
		}
		else if (Held(gKeyRight))
		{
			gMC.boost_mode = 1;
			gMC.vy = 0;
			gMC.vx = 0x5FF;
		}
		else if (Held(gKeyDown))
		{
			gMC.boost_mode = 3;
			gMC.vx = 0;
			gMC.vy = 0x5FF;
		}
		else
		{
			gMC.boost_mode = 2;
			gMC.vx = 0;
			gMC.vy = -0x5FF;
		}
	}
}

// Letting go of jump or running dry ends the boost; the four-way dash then
// loses half its speed along its axis.
void StopThrusters()
{
	const bool boost_over = !Held(gKeyJump) || gMC.boost_fuel == 0;
	if ((gMC.equip & MY_EQUIP_THRUST_4WAY) && gMC.boost_mode != 0 && boost_over)
	{
		if (gMC.boost_mode == 1)
			gMC.vx /= 2;
		else if (gMC.boost_mode == 2)
			gMC.vy /= 2;
	}
	if (boost_over)
		gMC.boost_mode = 0;
}

// In the air: without control the boost stops; with it the thrusters start,
// the player steers, and the thrusters stop.
void AirControl(bool key, const Physics &ph, bool thrusters)
{
	if (!key)
	{
		gMC.boost_mode = 0;
		return;
	}
	StartThrusters(thrusters);
	Steer(ph, ph.dash_air);
	StopThrusters();
}

// Aims by the held keys, jumps from the ground on a new press (not inside an
// upward current), and leaves the inspect pose when another key is held.
void Jump(bool key, const Physics &ph, bool on_ground)
{
	if (!key)
		return;

	gMC.look_up = Held(gKeyUp) ? 1 : 0;
	gMC.look_down = (Held(gKeyDown) && !(gMC.hit_flags & HIT_FLOOR)) ? 1 : 0;
	if (on_ground && Pressed(gKeyJump) && !(gMC.hit_flags & HIT_VECT_UP))
	{
		gMC.vy = ph.jump;
		PlaySoundObject(15, SOUND_PLAY_ONCE);
	}
	if (Held(gKeyLeft | gKeyRight | gKeyShot | gKeyUp | gKeyJump))
		gMC.state &= ~MY_STATE_INSPECT;
}

// A running boost burns one frame of fuel.
void BurnFuel()
{
	if (gMC.boost_mode != 0 && gMC.boost_fuel > 0)
		--gMC.boost_fuel;
}

// The current tiles found under the player push it their way.
void Currents()
{
	if (gMC.hit_flags & HIT_VECT_LEFT)
		gMC.vx -= 0x88;
	if (gMC.hit_flags & HIT_VECT_UP)
		gMC.vy -= 0x80;
	if (gMC.hit_flags & HIT_VECT_RIGHT)
		gMC.vx += 0x88;
	if (gMC.hit_flags & HIT_VECT_DOWN)
		gMC.vy += 0x55;
}

// The vertical force of the frame: the four-way boost's push and puffs, the
// plain gravity of an upward current, the upward thruster's lift, the lighter
// gravity of a held jump while rising, or gravity.
void Gravity(bool key, const Physics &ph)
{
	const bool puff = Pressed(gKeyJump) || gMC.boost_fuel % 3 == 1;
	if ((gMC.equip & MY_EQUIP_THRUST_4WAY) && gMC.boost_mode != 0)
	{
		if (gMC.boost_mode == 1)
		{
			if (gMC.hit_flags & (HIT_WALL_LEFT | HIT_WALL_RIGHT))
				gMC.vy = -0x100;
			if (gMC.direction == FACING_LEFT)
				gMC.vx -= 0x20;
			else
				gMC.vx += 0x20;
			if (puff)
			{
				if (gMC.direction == FACING_LEFT)
					BoostCaret(gMC.x + 0x400, gMC.y + 0x400, FACING_RIGHT);
				else
					BoostCaret(gMC.x - 0x400, gMC.y + 0x400, FACING_LEFT);
			}
		}
		else if (gMC.boost_mode == 2)
		{
			gMC.vy -= 0x20;
			if (puff)
				BoostCaret(gMC.x, gMC.y + 0xC00, FACING_DOWN);
		}
		else if (gMC.boost_mode == 3 && puff)
		{
			BoostCaret(gMC.x, gMC.y - 0xC00, FACING_UP);
		}
	}
	else if (gMC.hit_flags & HIT_VECT_UP)
	{
		gMC.vy += ph.gravity;
	}
	else if ((gMC.equip & MY_EQUIP_THRUST_UP) && gMC.boost_mode != 0 && gMC.vy > -0x400)
	{
		gMC.vy -= 0x20;
		if (gMC.boost_fuel % 3 == 0)
			BoostCaret(gMC.x, gMC.y + gMC.hit_box.bottom / 2, FACING_DOWN);
		if (gMC.hit_flags & HIT_CEILING)
			gMC.vy = 0x200;
	}
	else if (gMC.vy < 0 && key && Held(gKeyJump))
	{
		gMC.vy += ph.gravity_held;
	}
	else
	{
		gMC.vy += ph.gravity;
	}
}

// Keeps a player walking down a slope on it, except on the frame of a jump.
void SlopeSnap(bool key)
{
	if (key && Pressed(gKeyJump))
		return;

	const unsigned int f = gMC.hit_flags;
	if ((f & HIT_SLOPE_RISE) && gMC.vx < 0)
		gMC.vy = -gMC.vx;
	if ((f & HIT_SLOPE_FALL) && gMC.vx > 0)
		gMC.vy = gMC.vx;
	if ((f & HIT_FLOOR) && (f & HIT_TRIANGLE_H) && gMC.vx < 0)
		gMC.vy = 0x400;
	if ((f & HIT_FLOOR) && (f & HIT_TRIANGLE_E) && gMC.vx > 0)
		gMC.vy = 0x400;
	if ((f & HIT_FLOOR) && (f & HIT_TRIANGLE_F) && (f & HIT_TRIANGLE_G))
		gMC.vy = 0x400;
}

// Caps both speeds, lower in still water than elsewhere.
void SpeedLimit()
{
	const bool still_water = (gMC.hit_flags & HIT_WATER) && !(gMC.hit_flags & CURRENT_BITS);
	const int limit = still_water ? 0x2FF : 0x5FF;
	gMC.vx = Clamp(gMC.vx, -limit, limit);
	gMC.vy = Clamp(gMC.vy, -limit, limit);
}

// Splashes once on entering water; leaving it allows the next splash.
void SplashOnce()
{
	if (!(gMC.hit_flags & HIT_WATER))
	{
		gMC.splashed = 0;
	}
	else if (!gMC.splashed)
	{
		Splash();
		gMC.splashed = 1;
	}
}

// A damage tile found by the last tile pass hurts now.
void DamageTile()
{
	if (gMC.hit_flags & HIT_DAMAGE)
		DamageMyChar(10);
}

// Leads the camera ahead of the facing and toward a held up or down key (back
// toward level otherwise), then sets the camera target.
void LookAhead(bool key)
{
	if (gMC.direction == FACING_LEFT)
		gMC.lookahead_x = Clamp(gMC.lookahead_x - 0x200, -0x8000, 0x8000);
	else
		gMC.lookahead_x = Clamp(gMC.lookahead_x + 0x200, -0x8000, 0x8000);

	if (key && Held(gKeyUp))
		gMC.lookahead_y = Clamp(gMC.lookahead_y - 0x200, -0x8000, 0x8000);
	else if (key && Held(gKeyDown))
		gMC.lookahead_y = Clamp(gMC.lookahead_y + 0x200, -0x8000, 0x8000);
	else if (gMC.lookahead_y > 0x200)
		gMC.lookahead_y -= 0x200;
	else if (gMC.lookahead_y < -0x200)
		gMC.lookahead_y += 0x200;

	gMC.target_x = gMC.x + gMC.lookahead_x;
	gMC.target_y = gMC.y + gMC.lookahead_y;
}

// Moves by the speed; a sideways speed within friction does not move.
void Move(const Physics &ph)
{
	if (gMC.vx > ph.resist || gMC.vx < -ph.resist)
		gMC.x += gMC.vx;
	gMC.y += gMC.vy;
}

// The normal platforming unit. Each step reads what the steps before it left,
// so their order is the movement's meaning.
void ActMyChar_Normal(bool key)
{
	if (gMC.state & MY_STATE_HIDDEN)
		return;

	gMC.nothing_found = 0;
	const Physics &ph = (gMC.hit_flags & HIT_WATER) ? PHYSICS_WATER : PHYSICS_AIR;
	const bool thrusters = (gMC.equip & (MY_EQUIP_THRUST_UP | MY_EQUIP_THRUST_4WAY)) != 0;
	const bool on_ground = (gMC.hit_flags & GROUND_BITS) != 0;

	if (on_ground)
		GroundControl(key, ph, thrusters);
	else
		AirControl(key, ph, thrusters);
	Jump(key, ph, on_ground);
	BurnFuel();
	Currents();
	Gravity(key, ph);
	SlopeSnap(key);
	SpeedLimit();
	SplashOnce();
	DamageTile();
	LookAhead(key);
	Move(ph);
}

// One axis of the stream unit under control: each held key pushes its way;
// with neither held the speed decays toward 0.
int Swim(int v, bool minus_held, bool plus_held)
{
	if (minus_held)
		v -= 0x100;
	if (plus_held)
		v += 0x100;
	if (!minus_held && !plus_held)
		v = Decay(v, -0x7F, 0x7F, 0x80);
	return v;
}

void ActMyChar_Stream(bool key)
{
	gMC.look_up = 0;
	gMC.look_down = 0;

	if (!key)
	{
		gMC.vx = Decay(gMC.vx, -0x3F, 0x7F, 0x80);
		gMC.vy = Decay(gMC.vy, -0x3F, 0x7F, 0x80);
	}
	else
	{
		gMC.vx = Swim(gMC.vx, Held(gKeyLeft), Held(gKeyRight));
		gMC.vy = Swim(gMC.vy, Held(gKeyUp), Held(gKeyDown));
	}

	if (gMC.vy < -0x200 && (gMC.hit_flags & HIT_CEILING))
		SetCaret(gMC.x, gMC.y - gMC.hit_box.top, 13, FACING_KEEP);
	if (gMC.vy > 0x200 && (gMC.hit_flags & HIT_FLOOR))
		SetCaret(gMC.x, gMC.y + gMC.hit_box.bottom, 13, FACING_KEEP);

	gMC.vx = Clamp(gMC.vx, -0x400, 0x400);
	gMC.vy = Clamp(gMC.vy, -0x400, 0x400);

	const bool l = Held(gKeyLeft), r = Held(gKeyRight), u = Held(gKeyUp), d = Held(gKeyDown);
	if ((l && u) || (l && d))
		gMC.vx = gMC.vx < -0x30C ? -0x30C : gMC.vx;
	if ((u && r) || (d && r))
		gMC.vx = gMC.vx > 0x30C ? 0x30C : gMC.vx;
	if ((l && u) || (u && r))
		gMC.vy = gMC.vy < -0x30C ? -0x30C : gMC.vy;
	if ((l && d) || (d && r))
		gMC.vy = gMC.vy > 0x30C ? 0x30C : gMC.vy;

	gMC.x += gMC.vx;
	gMC.y += gMC.vy;
}

void AirProcess()
{
	if (gMC.equip & MY_EQUIP_AIR)
	{
		gMC.air = 1000;
		gMC.air_shown = 0;
		return;
	}

	if (!(gMC.hit_flags & HIT_WATER))
	{
		gMC.air = 1000;
		if (gMC.air_shown > 0)
			--gMC.air_shown;
		return;
	}

	--gMC.air;
	if (gMC.air > 0)
	{
		gMC.air_shown = 60;
		return;
	}

	if (GetNPCFlag(4000))
	{
		StartTextScript(1100);
	}
	else
	{
		StartTextScript(41);
		SetCaret(gMC.x, gMC.y, 8, gMC.direction == FACING_RIGHT ? FACING_RIGHT : FACING_LEFT);
		gMC.state &= ~STATE_ALIVE;
	}
	gMC.air_shown = 60;
}

// Advances the walking animation over first..first+3 with footsteps on the
// frames that step.
void WalkCycle(int first)
{
	gMC.state |= MY_STATE_WALKING;
	if (++gMC.anim_wait > 4)
	{
		gMC.anim_wait = 0;
		const int old = gMC.anim_frame++;
		if (old == first || old == first + 2)
			PlaySoundObject(24, SOUND_PLAY_ONCE);
	}
	if (gMC.anim_frame < first || gMC.anim_frame > first + 3)
		gMC.anim_frame = first;
}

void StopWalking(int frame)
{
	if (gMC.state & MY_STATE_WALKING)
		PlaySoundObject(24, SOUND_PLAY_ONCE);
	gMC.anim_frame = frame;
	gMC.state &= ~MY_STATE_WALKING;
}

const int FRAME_LEFT[12] = {0, 16, 0, 32, 0, 48, 64, 48, 80, 48, 96, 112};

void PlayNoise()
{
	if (noise_no == 1)
	{
		ChangeSoundFrequency(40, static_cast<unsigned long>(noise_freq));
		ChangeSoundFrequency(41, static_cast<unsigned long>(noise_freq + 100));
		PlaySoundObject(40, SOUND_PLAY_LOOPED);
		PlaySoundObject(41, SOUND_PLAY_LOOPED);
	}
	else if (noise_no == 2)
	{
		PlaySoundObject(58, SOUND_PLAY_LOOPED);
	}
}

} // namespace

void InitMyChar()
{
	memset(&gMC, 0, sizeof(gMC));
	gMC.state = STATE_ALIVE;
	gMC.direction = FACING_RIGHT;
	gMC.hit_box = {0xA00, 0x1000, 0xA00, 0x1000};
	gMC.view_box = {0x1000, 0x1000, 0x1000, 0x1000};
	gMC.life = 3;
	gMC.max_life = 3;
}

void ActMyChar(bool key)
{
	if (!(gMC.state & STATE_ALIVE))
		return;

	if (gMC.exp_flash > 0)
		--gMC.exp_flash;

	if (gMC.hurt_timer != 0)
	{
		--gMC.hurt_timer;
	}
	else if (gMC.exp_shown != 0)
	{
		SetValueView(&gMC.x, &gMC.y, gMC.exp_shown);
		gMC.exp_shown = 0;
	}

	if (gMC.unit == 0)
	{
		if (key && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING))
			AirProcess();
		ActMyChar_Normal(key);
	}
	else if (gMC.unit == 1)
	{
		ActMyChar_Stream(key);
	}

	gMC.state &= ~MY_STATE_PUSHED;
}

void AnimationMyChar(bool key)
{
	if (gMC.state & MY_STATE_HIDDEN)
		return;

	const bool walk_keys = key && Held(gKeyLeft | gKeyRight);
	if (gMC.hit_flags & HIT_FLOOR)
	{
		if (gMC.state & MY_STATE_INSPECT)
			gMC.anim_frame = 11;
		else if (Held(gKeyUp) && key)
		{
			if (walk_keys)
				WalkCycle(6);
			else
				StopWalking(5);
		}
		else if (walk_keys && !Held(gKeyUp))
			WalkCycle(1);
		else
			StopWalking(0);
	}
	else if (gMC.look_up)
		gMC.anim_frame = 6;
	else if (gMC.look_down)
		gMC.anim_frame = 10;
	else
		gMC.anim_frame = gMC.vy > 0 ? 1 : 3;

	const int frame = (gMC.anim_frame >= 0 && gMC.anim_frame < 12) ? gMC.anim_frame : 0;
	const int top = gMC.direction == FACING_LEFT ? 0 : 16;
	gMC.rect = {FRAME_LEFT[frame], top, FRAME_LEFT[frame] + 16, top + 16};
}

void PutMyChar(int camera_x, int camera_y)
{
	if (!(gMC.state & STATE_ALIVE) || (gMC.state & MY_STATE_HIDDEN))
		return;

	const int sx = (gMC.x - gMC.view_box.front) / 512 - camera_x / 512;
	const int sy = (gMC.y - gMC.view_box.top) / 512 - camera_y / 512;

	// The slot and its weapon code come from profiles, so both are checked.
	const int slot = (gSelectedArms >= 0 && gSelectedArms < ARMS_MAX) ? gSelectedArms : 0;
	const int stored = gArmsData[slot].arms_code;
	const int code = (stored >= 0 && stored <= 13) ? stored : 0;
	RECT wr = {(code % 13) * 24, (code / 13) * 96, 0, 0};
	wr.right = wr.left + 24;
	wr.bottom = wr.top + 16;
	int aim = 0;
	if (gMC.direction == FACING_RIGHT)
	{
		wr.top += 16;
		wr.bottom += 16;
	}
	if (gMC.look_up)
	{
		wr.top += 32;
		wr.bottom += 32;
		aim = -4;
	}
	else if (gMC.look_down)
	{
		wr.top += 64;
		wr.bottom += 64;
		aim = 4;
	}
	const int f = gMC.anim_frame;
	if (f == 1 || f == 3 || f == 6 || f == 8)
		++wr.top;
	gMC.weapon_rect = wr;
	const int wx = gMC.direction == FACING_LEFT ? sx - 8 : sx;
	PutBitmap3(&grcGame, wx, sy + aim, &gMC.weapon_rect, SURF_WEAPON_SPRITES);

	if (gMC.hurt_timer & 0x02)
		return;

	RECT body = gMC.rect;
	if (gMC.equip & MY_EQUIP_ALT_SPRITE)
	{
		body.top += 32;
		body.bottom += 32;
	}
	PutBitmap3(&grcGame, sx, sy, &body, SURF_PLAYER);

	static const RECT BUBBLE[2] = {{56, 96, 80, 120}, {80, 96, 104, 120}};
	++gMC.bubble_anim;
	if (((gMC.equip & MY_EQUIP_AIR) && (gMC.hit_flags & HIT_WATER)) || gMC.unit == 1)
		PutBitmap3(&grcGame, gMC.x / 512 - 12 - camera_x / 512, gMC.y / 512 - 12 - camera_y / 512,
			&BUBBLE[(gMC.bubble_anim / 2) & 1], SURF_EFFECTS);
}

void ShowMyChar(bool show)
{
	if (show)
		gMC.state &= ~MY_STATE_HIDDEN;
	else
		gMC.state |= MY_STATE_HIDDEN;
}

void GetMyCharPosition(int *x, int *y)
{
	*x = gMC.x;
	*y = gMC.y;
}

void SetMyCharPosition(int x, int y)
{
	gMC.state &= ~MY_STATE_INSPECT;
	gMC.x = x;
	gMC.y = y;
	gMC.target_x = x;
	gMC.target_y = y;
	gMC.lookahead_x = 0;
	gMC.lookahead_y = 0;
	gMC.vx = 0;
	gMC.vy = 0;
	InitStar();
}

void MoveMyChar(int x, int y)
{
	gMC.x = x;
	gMC.y = y;
}

void PitMyChar()
{
	gMC.y += 0x4000;
}

void ResetCheck()
{
	gMC.state &= ~MY_STATE_INSPECT;
}

void ZeroMyCharXMove()
{
	gMC.vx = 0;
}

int GetUnitMyChar()
{
	return gMC.unit;
}

void ChangeMyUnit(unsigned char unit)
{
	gMC.unit = unit;
}

void SetMyCharDirect(unsigned char d)
{
	if (d == 3)
	{
		gMC.state |= MY_STATE_INSPECT;
	}
	else if (d < 10)
	{
		gMC.state &= ~MY_STATE_INSPECT;
		gMC.direction = d;
	}
	else
	{
		int i = 0;
		while (i < NPC_MAX && gNPC[i].event_no != d)
			++i;
		if (i == NPC_MAX)
			return;
		gMC.state &= ~MY_STATE_INSPECT;
		gMC.direction = gMC.x <= gNPC[i].x ? FACING_RIGHT : FACING_LEFT;
	}
	gMC.vx = 0;
	AnimationMyChar(false);
}

void EquipItem(int bits, bool on)
{
	if (on)
		gMC.equip |= static_cast<unsigned int>(bits);
	else
		gMC.equip &= ~static_cast<unsigned int>(bits);
}

void SetNoise(int no, int freq)
{
	// Frequencies outside 0..9999 are ignored.
	if (freq < 0 || freq > 9999)
		return;
	noise_no = no;
	noise_freq = freq;
	PlayNoise();
}

void CutNoise()
{
	noise_no = 0;
	SleepNoise();
}

void SleepNoise()
{
	PlaySoundObject(40, SOUND_STOP);
	PlaySoundObject(41, SOUND_STOP);
	PlaySoundObject(58, SOUND_STOP);
}

void ResetNoise()
{
	PlayNoise();
}
