#include "Shoot.h"

#include "ArmsItem.h"
#include "Bullet.h"
#include "Caret.h"
#include "Common.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "MycParam.h"
#include "Sound.h"

int ray_charge;

namespace
{

enum
{
	CARET_MUZZLE = 3,
	CARET_EMPTY = 16,
	SOUND_EMPTY = 37,
	EMPTY_CARET_FRAMES = 50,
	PRESS_COOL_DOWN = 4
};

// Frames until the empty caret may be shown again.
int empty;

enum Aim
{
	AIM_UP,
	AIM_DOWN,
	AIM_SIDE
};

// Offsets from the player of the bullet and of its muzzle caret, for one aim,
// as seen facing right.
struct Muzzle
{
	int bullet_x;
	int bullet_y;
	int caret_x;
	int caret_y;
};

// A weapon's muzzles by aim (AIM_UP, AIM_DOWN, AIM_SIDE).
typedef Muzzle MuzzleSet[3];

// What a weapon does when UseArmsEnergy finds it empty.
enum Fallback
{
	FALLBACK_FIRST_ARMS, // change to the first weapon slot
	FALLBACK_SOUND,      // the empty sound alone
	FALLBACK_SOUND_CARET // the empty sound and, at most every 50 frames, the empty caret
};

bool NewPress()
{
	return (gKeyTrg & gKeyShot) != 0;
}

bool KeyHeld()
{
	return (gKey & gKeyShot) != 0;
}

bool FacingLeft()
{
	return gMC.direction == FACING_LEFT;
}

Aim CurrentAim()
{
	if (gMC.look_up)
		return AIM_UP;
	if (gMC.look_down)
		return AIM_DOWN;
	return AIM_SIDE;
}

int AimDirection(Aim aim)
{
	switch (aim)
	{
	case AIM_UP:
		return FACING_UP;
	case AIM_DOWN:
		return FACING_DOWN;
	default:
		return FacingLeft() ? FACING_LEFT : FACING_RIGHT;
	}
}

// A horizontal offset turned to the player's facing.
int Facing(int dx)
{
	return FacingLeft() ? -dx : dx;
}

void Spawn(int kind, int dx, int dy, int direction)
{
	SetBullet(kind, gMC.x + Facing(dx), gMC.y + dy, direction);
}

// One bullet of `kind` from the aim's muzzle, with the muzzle caret when
// `caret` is set.
void FireFrom(const MuzzleSet &muzzles, int kind, bool caret)
{
	const Aim aim = CurrentAim();
	const Muzzle &m = muzzles[aim];
	Spawn(kind, m.bullet_x, m.bullet_y, AimDirection(aim));
	if (caret)
		SetCaret(gMC.x + Facing(m.caret_x), gMC.y + m.caret_y, CARET_MUZZLE, 0);
}

void OutOfAmmunition(Fallback fallback)
{
	switch (fallback)
	{
	case FALLBACK_FIRST_ARMS:
		ChangeToFirstArms();
		break;
	case FALLBACK_SOUND:
		PlaySoundObject(SOUND_EMPTY, SOUND_PLAY_ONCE);
		break;
	case FALLBACK_SOUND_CARET:
		PlaySoundObject(SOUND_EMPTY, SOUND_PLAY_ONCE);
		if (empty == 0)
		{
			SetCaret(gMC.x, gMC.y, CARET_EMPTY, 0);
			empty = EMPTY_CARET_FRAMES;
		}
		break;
	}
}

// A single-shot weapon: live-bullet limit, new press, ammunition, spawn,
// caret, sound.
struct SingleShot
{
	int weapon; // the weapon whose live bullets are counted
	Fallback fallback;
	MuzzleSet muzzles;
};

const SingleShot kWave1 = {1, FALLBACK_FIRST_ARMS,
	{{0x600, -0x1400, 0x600, -0x1400}, {0x600, 0x1400, 0x600, 0x1400}, {0xC00, 0x400, 0x1800, 0x400}}};
const SingleShot kBlaster = {2, FALLBACK_SOUND,
	{{0x200, -0x1000, 0x200, -0x1000}, {0x200, 0x1000, 0x200, 0x1000}, {0xC00, 0x600, 0x1800, 0x600}}};
const SingleShot kFireBall = {3, FALLBACK_FIRST_ARMS,
	{{0x800, -0x1000, 0x800, -0x1000}, {0x800, 0x1000, 0x800, 0x1000}, {0xC00, 0x400, 0x1800, 0x400}}};
const SingleShot kBubble1 = {7, FALLBACK_SOUND_CARET,
	{{0x200, -0x400, 0x200, -0x400}, {0x200, 0x400, 0x200, 0x400}, {0xC00, 0x600, 0x1800, 0x600}}};
const SingleShot kLance = {12, FALLBACK_SOUND,
	{{0x200, -0x1800, 0x200, -0x1800}, {0x200, 0x1800, 0x200, 0x1800}, {0x2C00, 0x600, 0x2000, 0x600}}};

void FireSingle(const SingleShot &shot, int kind, int limit, int sound)
{
	if (CountArmsBullet(shot.weapon) >= limit)
		return;
	if (!NewPress())
		return;
	if (!UseArmsEnergy(1))
	{
		OutOfAmmunition(shot.fallback);
		return;
	}
	FireFrom(shot.muzzles, kind, true);
	PlaySoundObject(sound, SOUND_PLAY_ONCE);
}

const MuzzleSet kMachinegunMuzzles = {
	{0x600, -0x1000, 0x600, -0x1000}, {0x600, 0x1000, 0x600, 0x1000}, {0x1800, 0x600, 0x1800, 0x600}};
const MuzzleSet kBubble2Muzzles = {
	{0x600, -0x1000, 0x600, -0x2000}, {0x600, 0x1000, 0x600, 0x2000}, {0xC00, 0x600, 0x1800, 0x600}};
// Missiles below level 3 and the charge weapon share the up and down muzzles.
const MuzzleSet kMissileMuzzles = {
	{0x200, -0x1000, 0x200, -0x1000}, {0x200, 0x1000, 0x200, 0x1000}, {0xC00, 0, 0x1800, 0}};
const MuzzleSet kRayMuzzles = {
	{0x200, -0x1000, 0x200, -0x1000}, {0x200, 0x1000, 0x200, 0x1000}, {0xC00, 0x600, 0x1800, 0x600}};
// The blade starts behind the player and flies forward; it sets no caret.
const MuzzleSet kSwordMuzzles = {
	{0x200, 0x800, 0, 0}, {0x200, -0xC00, 0, 0}, {-0xC00, -0x600, 0, 0}};

// The level-3 missile's three launchers.
void FireMissileSpread(int kind)
{
	const Aim aim = CurrentAim();
	const int direction = AimDirection(aim);
	switch (aim)
	{
	case AIM_UP:
		Spawn(kind, 0x200, -0x1000, direction);
		SetCaret(gMC.x + Facing(0x200), gMC.y - 0x1000, CARET_MUZZLE, 0);
		// These two are placed the same whichever way the player faces.
		SetBullet(kind, gMC.x + 0x600, gMC.y, direction);
		SetBullet(kind, gMC.x - 0x600, gMC.y, direction);
		break;
	case AIM_DOWN:
		Spawn(kind, 0x200, 0x1000, direction);
		SetCaret(gMC.x + Facing(0x200), gMC.y + 0x1000, CARET_MUZZLE, 0);
		Spawn(kind, -0x600, 0, direction);
		Spawn(kind, 0x600, 0, direction);
		break;
	case AIM_SIDE:
		Spawn(kind, 0xC00, 0x200, direction);
		SetCaret(gMC.x + Facing(0x1800), gMC.y + 0x200, CARET_MUZZLE, 0);
		Spawn(kind, 0, -0x1000, direction);
		Spawn(kind, -0x800, -0x200, direction);
		break;
	}
}

// A level held to 1..3.
int ClampLevel(int level)
{
	return Clamp(level, 1, static_cast<int>(ARMS_LEVEL_MAX));
}

// The weapon level as firing uses it, 1..3 whatever the slot holds.
int SelectedArmsLevel()
{
	return ClampLevel(gArmsData[SelectedArmsSlot()].level);
}

void FireMissile(int level)
{
	ShootBullet_Missile(level, false);
}

void FireSuperMissile(int level)
{
	ShootBullet_Missile(level, true);
}

void FireBubble(int level)
{
	if (level == 1)
		ShootBullet_Bubble1();
	else
		ShootBullet_Bubble2(level);
}

// By weapon code; codes without a routine fire nothing.
void (*const kFireByCode[ARMS_CODE_MAX + 1])(int level) = {
	nullptr,                 // 0: no weapon
	ShootBullet_Wave1,       // 1
	ShootBullet_Blaster,     // 2
	ShootBullet_FireBall,    // 3
	ShootBullet_Machinegun1, // 4
	FireMissile,             // 5
	nullptr,                 // 6
	FireBubble,              // 7
	nullptr,                 // 8
	ShootBullet_Sword,       // 9
	FireSuperMissile,        // 10
	nullptr,                 // 11
	ShootBullet_Lance,       // 12
	ShootBullet_Ray,         // 13
};

} // namespace

void ShootBullet_Wave1(int level)
{
	FireSingle(kWave1, level, 4, 33);
}

void ShootBullet_Blaster(int level)
{
	FireSingle(kBlaster, level + 3, 2, level == 3 ? 49 : 32);
}

void ShootBullet_FireBall(int level)
{
	// Two, three or four fire balls at once by level.
	FireSingle(kFireBall, level + 6, level + 1, 34);
}

void ShootBullet_Bubble1()
{
	static int wait;

	if (CountArmsBullet(7) >= 4)
		return;
	if (!NewPress())
	{
		// One unit of ammunition per 21 frames without a press.
		if (++wait > 20)
		{
			wait = 0;
			ChargeArmsEnergy(1);
		}
		return;
	}
	FireSingle(kBubble1, 19, 4, 48);
}

void ShootBullet_Lance(int level)
{
	static const int kSounds[3] = {117, 49, 60};
	FireSingle(kLance, level + 33, 2, kSounds[ClampLevel(level) - 1]);
}

void ShootBullet_Machinegun1(int level)
{
	static int wait;

	if (CountArmsBullet(4) >= 5)
		return;

	if (!KeyHeld())
	{
		// The next press fires at once; ammunition comes back meanwhile.
		gMC.autofire_count = 6;
		if (++wait > ((gMC.equip & MY_EQUIP_RAPID) ? 1 : 4))
		{
			wait = 0;
			ChargeArmsEnergy(1);
		}
		return;
	}

	++gMC.autofire_count;
	if (gMC.autofire_count < 6)
		return;
	gMC.autofire_count = 0;

	if (!UseArmsEnergy(1))
	{
		OutOfAmmunition(FALLBACK_SOUND_CARET);
		return;
	}

	FireFrom(kMachinegunMuzzles, level + 9, true);
	PlaySoundObject(level == 3 ? 49 : 32, SOUND_PLAY_ONCE);

	if (level != 3)
		return;
	// The level-3 gun kicks: up pushes the player down, down holds a fall.
	switch (CurrentAim())
	{
	case AIM_UP:
		gMC.vy += 0x100;
		break;
	case AIM_DOWN:
		if (gMC.vy > 0)
		{
			gMC.vy = gMC.vy / 2 - 0x200;
		}
		else if (gMC.vy > -0x400)
		{
			gMC.vy -= 0x200;
			if (gMC.vy < -0x400)
				gMC.vy = -0x400;
		}
		break;
	case AIM_SIDE:
		break;
	}
}

void ShootBullet_Missile(int level, bool super)
{
	static const int kLimits[3] = {1, 2, 4};
	const int kind = super ? level + 27 : level + 12;
	const int missiles = super ? 10 : 5;
	const int explosions = super ? 11 : 6;
	const int limit = kLimits[ClampLevel(level) - 1];

	if (CountArmsBullet(missiles) >= limit || CountArmsBullet(explosions) >= limit)
		return;
	if (!NewPress())
		return;
	if (!UseArmsEnergy(1))
	{
		OutOfAmmunition(FALLBACK_SOUND_CARET);
		return;
	}

	if (level == 3)
		FireMissileSpread(kind);
	else
		FireFrom(kMissileMuzzles, kind, true);
	PlaySoundObject(32, SOUND_PLAY_ONCE);
}

void ShootBullet_Bubble2(int level)
{
	static int wait;

	if (CountArmsBullet(7) >= 16)
		return;

	if (!KeyHeld())
	{
		gMC.autofire_count = 6;
		if (++wait > 1)
		{
			wait = 0;
			ChargeArmsEnergy(1);
		}
		return;
	}

	// One shot per 7 frames held, the first at once.
	if (gMC.autofire_count + 1 < 7)
	{
		++gMC.autofire_count;
		return;
	}
	gMC.autofire_count = 0;

	if (!UseArmsEnergy(1))
	{
		OutOfAmmunition(FALLBACK_SOUND_CARET);
		return;
	}
	FireFrom(kBubble2Muzzles, level + 18, true);
	PlaySoundObject(48, SOUND_PLAY_ONCE);
}

void ShootBullet_Sword(int level)
{
	if (CountArmsBullet(9) > 0)
		return;
	if (!NewPress())
		return;
	FireFrom(kSwordMuzzles, level + 24, false);
	PlaySoundObject(34, SOUND_PLAY_ONCE);
}

void ShootBullet_Ray(int level)
{
	static int bMax;
	static const int kChargeSounds[3] = {59, 60, 61};

	bool release = false;
	if (KeyHeld())
	{
		AddExpMyChar((gMC.equip & MY_EQUIP_RAPID) ? 3 : 2);
		++ray_charge;
		// Two frames of every four.
		if (ray_charge & 2)
		{
			if (level != 3 || !IsMaxExpMyChar())
				PlaySoundObject(kChargeSounds[ClampLevel(level) - 1], SOUND_PLAY_ONCE);
		}
	}
	else
	{
		release = ray_charge != 0;
		ray_charge = 0;
	}

	if (IsMaxExpMyChar())
	{
		if (bMax == 0)
		{
			bMax = 1;
			PlaySoundObject(65, SOUND_PLAY_ONCE);
		}
	}
	else
	{
		bMax = 0;
	}

	if (!KeyHeld())
		ZeroExpMyChar();

	int kind;
	switch (level)
	{
	case 1:
		// Level 1 fires the small shot on a press only.
		kind = 6;
		release = false;
		break;
	case 2:
		kind = 37;
		break;
	default:
		kind = bMax ? 39 : 38;
		break;
	}

	// The level-1 kind counts as weapon 2, so only the shots of the charge
	// weapon and their tails hold it back.
	if (CountArmsBullet(13) > 0 || CountArmsBullet(14) > 0)
		return;
	if (!NewPress() && !release)
		return;
	if (!UseArmsEnergy(1))
	{
		OutOfAmmunition(FALLBACK_SOUND);
		return;
	}

	FireFrom(kRayMuzzles, kind, true);
	switch (kind)
	{
	case 6:
		PlaySoundObject(49, SOUND_PLAY_ONCE);
		break;
	case 37:
		PlaySoundObject(62, SOUND_PLAY_ONCE);
		break;
	case 38:
		PlaySoundObject(63, SOUND_PLAY_ONCE);
		break;
	default:
		PlaySoundObject(64, SOUND_PLAY_ONCE);
		break;
	}
}

void ShootBullet()
{
	static int soft_rensha;

	if (empty > 0)
		--empty;

	// A press within three frames of the last accepted one is swallowed.
	if (soft_rensha != 0)
	{
		const int before = soft_rensha--;
		if (NewPress() && before > 1)
			return;
	}
	if (NewPress())
		soft_rensha = PRESS_COOL_DOWN;

	if (gMC.state & MY_STATE_HIDDEN)
		return;

	void (*const fire)(int) = kFireByCode[SelectedArmsCode()];
	if (fire != nullptr)
		fire(SelectedArmsLevel());
}

void ResetRayCharge()
{
	ray_charge = 0;
	if (SelectedArmsCode() == 13)
		ZeroExpMyChar();
}
