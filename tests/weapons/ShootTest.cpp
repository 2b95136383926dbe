// Firing: where each weapon's bullets and muzzle caret appear, the press
// cool-down, the automatic weapons' cadence and recharge, the charge weapon
// and running out of ammunition. Every test runs in its own process, so the
// firing unit's counters start at 0.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Bullet.h"
#include "Caret.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "Shoot.h"
#include "WeaponSpySupport.h"

namespace
{

using weapontest::CallsOf;
using Lines = std::vector<std::string>;

constexpr int kX = 0x10000;
constexpr int kY = 0x8000;

std::string At(const char *what, std::initializer_list<int> args)
{
	std::string line = what;
	for (int arg : args)
		line += " " + std::to_string(arg);
	return line;
}

class ShootTest : public testing::Test
{
protected:
	void SetUp() override
	{
		memset(&gMC, 0, sizeof(gMC));
		gMC.state = STATE_ALIVE;
		gMC.x = kX;
		gMC.y = kY;
		gMC.direction = FACING_RIGHT;
		ClearArmsData();
		gSelectedArms = 0;
		InitBullet();
		InitCaret();
		gKeyShot = KEYBIT_X;
		gKey = gKeyTrg = 0;
		spy = &weapontest::StartSpying();
	}

	void TearDown() override { weapontest::StopSpying(); }

	void Arm(int code, int level, int ammo_max = 0, int ammo = 0)
	{
		gArmsData[0] = {code, level, 0, ammo_max, ammo};
	}

	// One frame of firing with the shot key held (and newly pressed when
	// `press`) or released.
	void Frame(bool held, bool press = false)
	{
		gKey = held ? gKeyShot : 0;
		gKeyTrg = press ? gKeyShot : 0;
		ShootBullet();
	}

	// A new press on frames where `pressed(frame)`, otherwise released; the
	// frames on which a bullet was spawned.
	template <typename Pressed>
	std::vector<int> ShotFrames(int frames, Pressed pressed, bool hold = false)
	{
		std::vector<int> shots;
		for (int f = 0; f < frames; ++f)
		{
			const size_t before = CallsOf("bullet").size();
			const bool press = pressed(f);
			Frame(press || hold, press);
			if (CallsOf("bullet").size() != before)
				shots.push_back(f);
		}
		return shots;
	}

	weapontest::SpySession *spy = nullptr;
};

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case> &info)
{
	std::string name = info.param.name;
	for (char &ch : name)
		if (!isalnum(static_cast<unsigned char>(ch)))
			ch = '_';
	return name;
}

// ---------------------------------------------------------------------------
// Muzzles by weapon, aim and facing

enum AimCase
{
	SIDE,
	UP,
	DOWN
};

struct Spawned
{
	int kind, dx, dy, direction;
};

struct MuzzleCase
{
	const char *name;
	int code, level;
	AimCase aim;
	bool left;
	std::vector<Spawned> bullets;
	bool caret;
	int caret_dx, caret_dy;
	int sound;
};

class ShootMuzzleTest : public ShootTest, public testing::WithParamInterface<MuzzleCase>
{
};

const MuzzleCase kMuzzleCases[] = {
	{"wave1 side right", 1, 1, SIDE, false, {{1, 0xC00, 0x400, 2}}, true, 0x1800, 0x400, 33},
	{"wave1 side left", 1, 2, SIDE, true, {{2, -0xC00, 0x400, 0}}, true, -0x1800, 0x400, 33},
	{"wave1 up", 1, 3, UP, false, {{3, 0x600, -0x1400, 1}}, true, 0x600, -0x1400, 33},
	{"wave1 down left", 1, 1, DOWN, true, {{1, -0x600, 0x1400, 3}}, true, -0x600, 0x1400, 33},
	{"blaster side", 2, 1, SIDE, false, {{4, 0xC00, 0x600, 2}}, true, 0x1800, 0x600, 32},
	{"blaster level 3 up", 2, 3, UP, false, {{6, 0x200, -0x1000, 1}}, true, 0x200, -0x1000, 49},
	{"fire ball down", 3, 2, DOWN, false, {{8, 0x800, 0x1000, 3}}, true, 0x800, 0x1000, 34},
	{"fire ball side left", 3, 1, SIDE, true, {{7, -0xC00, 0x400, 0}}, true, -0x1800, 0x400, 34},
	{"machine gun side", 4, 1, SIDE, false, {{10, 0x1800, 0x600, 2}}, true, 0x1800, 0x600, 32},
	{"machine gun level 3 up left", 4, 3, UP, true, {{12, -0x600, -0x1000, 1}}, true, -0x600, -0x1000, 49},
	{"missile side", 5, 1, SIDE, false, {{13, 0xC00, 0, 2}}, true, 0x1800, 0, 32},
	{"missile up left", 5, 2, UP, true, {{14, -0x200, -0x1000, 1}}, true, -0x200, -0x1000, 32},
	{"missile level 3 side",
		5, 3, SIDE, false, {{15, 0xC00, 0x200, 2}, {15, 0, -0x1000, 2}, {15, -0x800, -0x200, 2}}, true, 0x1800, 0x200, 32},
	{"missile level 3 side left",
		5, 3, SIDE, true, {{15, -0xC00, 0x200, 0}, {15, 0, -0x1000, 0}, {15, 0x800, -0x200, 0}}, true, -0x1800, 0x200, 32},
	// The two launchers beside the player keep their sides when shooting up.
	{"missile level 3 up left",
		5, 3, UP, true, {{15, -0x200, -0x1000, 1}, {15, 0x600, 0, 1}, {15, -0x600, 0, 1}}, true, -0x200, -0x1000, 32},
	{"missile level 3 down",
		5, 3, DOWN, false, {{15, 0x200, 0x1000, 3}, {15, -0x600, 0, 3}, {15, 0x600, 0, 3}}, true, 0x200, 0x1000, 32},
	{"missile level 3 down left",
		5, 3, DOWN, true, {{15, -0x200, 0x1000, 3}, {15, 0x600, 0, 3}, {15, -0x600, 0, 3}}, true, -0x200, 0x1000, 32},
	{"super missile side", 10, 2, SIDE, false, {{29, 0xC00, 0, 2}}, true, 0x1800, 0, 32},
	{"bubble level 1 side", 7, 1, SIDE, false, {{19, 0xC00, 0x600, 2}}, true, 0x1800, 0x600, 48},
	{"bubble level 1 up", 7, 1, UP, false, {{19, 0x200, -0x400, 1}}, true, 0x200, -0x400, 48},
	{"bubble level 2 up", 7, 2, UP, false, {{20, 0x600, -0x1000, 1}}, true, 0x600, -0x2000, 48},
	{"bubble level 3 down left", 7, 3, DOWN, true, {{21, -0x600, 0x1000, 3}}, true, -0x600, 0x2000, 48},
	{"sword side", 9, 1, SIDE, false, {{25, -0xC00, -0x600, 2}}, false, 0, 0, 34},
	{"sword side left", 9, 2, SIDE, true, {{26, 0xC00, -0x600, 0}}, false, 0, 0, 34},
	{"sword up", 9, 3, UP, false, {{27, 0x200, 0x800, 1}}, false, 0, 0, 34},
	{"sword down left", 9, 1, DOWN, true, {{25, -0x200, -0xC00, 3}}, false, 0, 0, 34},
	{"lance side", 12, 1, SIDE, false, {{34, 0x2C00, 0x600, 2}}, true, 0x2000, 0x600, 117},
	{"lance level 2 side left", 12, 2, SIDE, true, {{35, -0x2C00, 0x600, 0}}, true, -0x2000, 0x600, 49},
	{"lance level 3 up", 12, 3, UP, false, {{36, 0x200, -0x1800, 1}}, true, 0x200, -0x1800, 60},
	{"charge level 1 side", 13, 1, SIDE, false, {{6, 0xC00, 0x600, 2}}, true, 0x1800, 0x600, 49},
	{"charge level 2 down", 13, 2, DOWN, false, {{37, 0x200, 0x1000, 3}}, true, 0x200, 0x1000, 62}};

// A frame with the key released (the automatic weapons then fire at once),
// then one with a new press.
TEST_P(ShootMuzzleTest, BulletsCaretAndSound)
{
	const MuzzleCase &c = GetParam();
	Arm(c.code, c.level);
	gMC.direction = c.left ? FACING_LEFT : FACING_RIGHT;
	gMC.look_up = c.aim == UP;
	gMC.look_down = c.aim == DOWN;

	Frame(false);
	weapontest::ClearCalls();
	Frame(true, true);

	Lines want_bullets;
	for (const Spawned &b : c.bullets)
		want_bullets.push_back(At("bullet", {b.kind, kX + b.dx, kY + b.dy, b.direction}));
	EXPECT_EQ(CallsOf("bullet"), want_bullets);
	Lines want_carets;
	if (c.caret)
		want_carets.push_back(At("caret", {kX + c.caret_dx, kY + c.caret_dy, 3, 0}));
	EXPECT_EQ(CallsOf("caret"), want_carets);
	EXPECT_EQ(CallsOf("sound"), Lines{At("sound", {c.sound})});
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShootMuzzleTest, testing::ValuesIn(kMuzzleCases), CaseName<MuzzleCase>);

TEST_F(ShootTest, LookUpWinsOverLookDown)
{
	Arm(2, 1);
	gMC.look_up = 1;
	gMC.look_down = 1;
	Frame(true, true);
	EXPECT_EQ(CallsOf("bullet"), Lines{At("bullet", {4, kX + 0x200, kY - 0x1000, 1})});
}

// Codes without a routine, a hidden player and an empty slot fire nothing.
TEST_F(ShootTest, NothingFiresWithoutAWeaponOrWhileHidden)
{
	for (int code : {0, 6, 8, 11})
	{
		Arm(code, 1);
		Frame(true, true);
		Frame(false);
		Frame(false);
		Frame(false);
	}
	Arm(1, 1);
	gMC.state |= MY_STATE_HIDDEN;
	Frame(true, true);
	EXPECT_TRUE(CallsOf("bullet").empty());
	EXPECT_TRUE(CallsOf("caret").empty());
	EXPECT_TRUE(CallsOf("sound").empty());
}

// Slots and levels left out of range by a profile or a script still fire
// from a valid slot at a valid level.
TEST_F(ShootTest, OutOfRangeSlotAndLevelAreHeldInRange)
{
	struct
	{
		int selected, level, kind;
	} cases[] = {{-1, 0, 1}, {99, 7, 3}};
	for (const auto &c : cases)
	{
		InitBullet();
		weapontest::ClearCalls();
		Arm(1, c.level);
		gSelectedArms = c.selected;
		Frame(true, true);
		EXPECT_EQ(CallsOf("bullet"), Lines{At("bullet", {c.kind, kX + 0xC00, kY + 0x400, 2})}) << c.selected;
		for (int i = 0; i < 4; ++i)
			Frame(false);
	}
}

// ---------------------------------------------------------------------------
// Press cool-down and live-bullet limits

TEST_F(ShootTest, TappingEveryFrameFiresOncePerFourFrames)
{
	Arm(1, 1);
	EXPECT_EQ(ShotFrames(12, [](int) { return true; }), (std::vector<int>{0, 4, 8}));
}

TEST_F(ShootTest, SingleShotWeaponsStopAtTheirLiveBulletLimit)
{
	struct
	{
		int code, level, limit;
	} cases[] = {{1, 1, 4}, {2, 2, 2}, {3, 1, 2}, {3, 3, 4}, {7, 1, 4}, {12, 1, 2}, {9, 2, 1}, {5, 2, 2}};
	for (const auto &c : cases)
	{
		InitBullet();
		Arm(c.code, c.level);
		const std::vector<int> shots = ShotFrames(40, [](int f) { return f % 4 == 0; });
		EXPECT_EQ(static_cast<int>(shots.size()), c.limit) << "weapon " << c.code << " level " << c.level;
	}
}

// Missiles wait for their own explosions, not for the other missile's.
TEST_F(ShootTest, MissilesCountTheirExplosionsSeparately)
{
	struct
	{
		int code, explosion;
		bool fires;
	} cases[] = {{10, 31, false}, {10, 16, true}, {5, 16, false}, {5, 33, true}};
	for (const auto &c : cases)
	{
		InitBullet();
		Arm(c.code, 1);
		SetBullet(c.explosion, 0, 0, 0);
		weapontest::ClearCalls();
		Frame(true, true);
		EXPECT_EQ(CallsOf("bullet").size(), c.fires ? 1u : 0u) << c.code << " " << c.explosion;
		for (int i = 0; i < 4; ++i)
			Frame(false);
	}
}

// ---------------------------------------------------------------------------
// Automatic weapons

TEST_F(ShootTest, MachineGunFiresEverySixFramesHeld)
{
	Arm(4, 1);
	Frame(false);
	EXPECT_EQ(ShotFrames(
				  13, [](int f) { return f == 0; }, true),
		(std::vector<int>{0, 6, 12}));
}

TEST_F(ShootTest, BubbleLevel2FiresEverySevenFramesHeld)
{
	Arm(7, 2);
	Frame(false);
	EXPECT_EQ(ShotFrames(
				  15, [](int f) { return f == 0; }, true),
		(std::vector<int>{0, 7, 14}));
}

struct RechargeCase
{
	const char *name;
	int code, level;
	unsigned int equip;
	int alive_kind; // bullets of this kind placed alive, 0 for none
	int alive_count;
	int frames;
	int gained;
};

class ShootRechargeTest : public ShootTest, public testing::WithParamInterface<RechargeCase>
{
};

const RechargeCase kRechargeCases[] = {
	{"machine gun one per five frames", 4, 1, 0, 0, 0, 24, 4},
	{"machine gun rapid one per two frames", 4, 2, MY_EQUIP_RAPID, 0, 0, 24, 12},
	{"machine gun five alive stops recharge", 4, 1, 0, 11, 5, 24, 0},
	{"machine gun four alive recharges", 4, 1, 0, 11, 4, 24, 4},
	{"bubble level 1 one per 21 frames", 7, 1, 0, 0, 0, 63, 3},
	{"bubble level 1 four alive stops recharge", 7, 1, 0, 19, 4, 63, 0},
	{"bubble level 2 every second frame", 7, 2, 0, 0, 0, 24, 12},
	{"bubble level 3 sixteen alive stops recharge", 7, 3, 0, 21, 16, 24, 0},
};

TEST_P(ShootRechargeTest, AmmunitionReturnsWhileReleased)
{
	const RechargeCase &c = GetParam();
	Arm(c.code, c.level, 100, 50);
	gMC.equip = c.equip;
	for (int i = 0; i < c.alive_count; ++i)
		SetBullet(c.alive_kind, 0, 0, 0);
	for (int f = 0; f < c.frames; ++f)
		Frame(false);
	EXPECT_EQ(gArmsData[0].ammo, 50 + c.gained);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShootRechargeTest, testing::ValuesIn(kRechargeCases), CaseName<RechargeCase>);

TEST_F(ShootTest, MachineGunRecoilAtLevel3)
{
	struct
	{
		AimCase aim;
		int vy, want;
	} cases[] = {
		{UP, 0x100, 0x200},
		{DOWN, 0x301, -0x80}, // falling: halved and lifted
		{DOWN, 0, -0x200},
		{DOWN, -0x300, -0x400}, // not past -0x400
		{DOWN, -0x400, -0x400}, // already at the limit
		{DOWN, -0x500, -0x500},
		{SIDE, 0x300, 0x300},
	};
	Arm(4, 3);
	for (const auto &c : cases)
	{
		InitBullet();
		gMC.look_up = c.aim == UP;
		gMC.look_down = c.aim == DOWN;
		for (int i = 0; i < 4; ++i)
			Frame(false);
		gMC.vy = c.vy;
		Frame(true, true);
		EXPECT_EQ(gMC.vy, c.want) << "from " << c.vy;
	}
	// Below level 3 there is no recoil.
	Arm(4, 2);
	gMC.look_down = 1;
	for (int i = 0; i < 4; ++i)
		Frame(false);
	gMC.vy = 0x300;
	Frame(true, true);
	EXPECT_EQ(gMC.vy, 0x300);
}

// ---------------------------------------------------------------------------
// The charge weapon

struct RayCase
{
	const char *name;
	int level;
	bool max_exp;
	int kind; // fired on release, 0 for none
	int sound;
};

class ShootRayTest : public ShootTest, public testing::WithParamInterface<RayCase>
{
};

const RayCase kRayCases[] = {
	{"level 1 release fires nothing", 1, false, 0, 0},
	{"level 2", 2, false, 37, 62},
	{"level 3", 3, false, 38, 63},
	{"level 3 full", 3, true, 39, 64},
};

// Press (which fires at once), hold a frame, then release with the shots of
// the press gone.
TEST_P(ShootRayTest, ReleaseKindByCharge)
{
	const RayCase &c = GetParam();
	Arm(13, c.level);
	spy->max_exp = c.max_exp;
	Frame(true, true);
	Frame(true);
	InitBullet();
	weapontest::ClearCalls();
	Frame(false);

	Lines want_bullets;
	Lines want_sounds;
	if (c.kind != 0)
	{
		want_bullets.push_back(At("bullet", {c.kind, kX + 0xC00, kY + 0x600, 2}));
		want_sounds.push_back(At("sound", {c.sound}));
	}
	EXPECT_EQ(CallsOf("bullet"), want_bullets);
	EXPECT_EQ(CallsOf("sound"), want_sounds);
	EXPECT_EQ(CallsOf("zero_exp").size(), 1u);
	EXPECT_EQ(ray_charge, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShootRayTest, testing::ValuesIn(kRayCases), CaseName<RayCase>);

TEST_F(ShootTest, RayChargesWithSoundsTwoFramesInFour)
{
	Arm(13, 2);
	Frame(true, true);
	InitBullet();
	for (int f = 1; f < 8; ++f)
		Frame(true);
	EXPECT_EQ(ray_charge, 8);
	EXPECT_EQ(CallsOf("exp"), Lines(8, "exp 2"));
	// The press's shot, then the charge sound at charges 2, 3, 6 and 7.
	EXPECT_EQ(CallsOf("sound"), (Lines{"sound 62", "sound 60", "sound 60", "sound 60", "sound 60"}));
	EXPECT_TRUE(CallsOf("zero_exp").empty());
}

TEST_F(ShootTest, RayAtFullChargeSignalsOnceAndGoesQuiet)
{
	Arm(13, 3);
	gMC.equip = MY_EQUIP_RAPID;
	spy->max_exp = true;
	Frame(true, true);
	InitBullet();
	weapontest::ClearCalls();
	for (int f = 1; f < 8; ++f)
		Frame(true);
	EXPECT_EQ(CallsOf("exp"), Lines(7, "exp 3"));
	EXPECT_TRUE(CallsOf("sound").empty());
}

TEST_F(ShootTest, RayFullChargeSoundOnFirstFullFrame)
{
	Arm(13, 3);
	Frame(true, true);
	InitBullet();
	weapontest::ClearCalls();
	spy->max_exp = true;
	Frame(true);
	Frame(true);
	EXPECT_EQ(CallsOf("sound"), (Lines{"sound 65"}));
}

// A live charge shot or its tail holds the next shot back.
TEST_F(ShootTest, RayWaitsForItsShotsAndTails)
{
	for (int kind : {37, 41})
	{
		InitBullet();
		Arm(13, 2);
		SetBullet(kind, 0, 0, 0);
		weapontest::ClearCalls();
		for (int i = 0; i < 4; ++i)
			Frame(false);
		Frame(true, true);
		Frame(false);
		EXPECT_EQ(CallsOf("bullet").size(), 0u) << kind;
	}
}

TEST_F(ShootTest, ResetRayChargeZeroesOnlyTheChargeWeapon)
{
	for (int code : {13, 12})
	{
		weapontest::ClearCalls();
		Arm(code, 2);
		ray_charge = 9;
		ResetRayCharge();
		EXPECT_EQ(ray_charge, 0);
		EXPECT_EQ(CallsOf("zero_exp").size(), code == 13 ? 1u : 0u);
	}
}

// ---------------------------------------------------------------------------
// Ammunition

struct EmptyCase
{
	const char *name;
	int code, level;
	bool first_arms; // switches to slot 0 (sound 4)
	bool caret;      // the empty caret with sound 37
};

class ShootEmptyTest : public ShootTest, public testing::WithParamInterface<EmptyCase>
{
};

const EmptyCase kEmptyCases[] = {
	{"wave1 changes weapon", 1, 1, true, false},
	{"fire ball changes weapon", 3, 2, true, false},
	{"blaster clicks", 2, 1, false, false},
	{"lance clicks", 12, 3, false, false},
	{"charge clicks", 13, 2, false, false},
	{"bubble level 1", 7, 1, false, true},
	{"bubble level 2", 7, 2, false, true},
	{"machine gun", 4, 1, false, true},
	{"missile", 5, 1, false, true},
	{"super missile", 10, 3, false, true},
};

// The weapon sits in slot 1 behind an unlimited one. A frame with the key
// released (the automatic weapons then fire at once), then a new press.
TEST_P(ShootEmptyTest, LastRoundIsSpent)
{
	const EmptyCase &c = GetParam();
	gArmsData[0] = {2, 1, 0, 0, 0};
	gArmsData[1] = {c.code, c.level, 0, 10, 1};
	gSelectedArms = 1;
	Frame(false);
	Frame(true, true);
	EXPECT_EQ(gArmsData[1].ammo, 0);
	EXPECT_FALSE(CallsOf("bullet").empty());
	EXPECT_EQ(gSelectedArms, 1);
}

TEST_P(ShootEmptyTest, EmptyWeaponFallsBack)
{
	const EmptyCase &c = GetParam();
	gArmsData[0] = {2, 1, 0, 0, 0};
	gArmsData[1] = {c.code, c.level, 0, 10, 0};
	gSelectedArms = 1;
	Frame(false);
	Frame(true, true);

	EXPECT_TRUE(CallsOf("bullet").empty());
	EXPECT_EQ(gSelectedArms, c.first_arms ? 0 : 1);
	EXPECT_EQ(CallsOf("sound"), Lines{c.first_arms ? "sound 4" : "sound 37"});
	EXPECT_EQ(CallsOf("caret"), c.caret ? Lines{At("caret", {kX, kY, 16, 0})} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShootEmptyTest, testing::ValuesIn(kEmptyCases), CaseName<EmptyCase>);

TEST_F(ShootTest, EmptyCaretAtMostOncePerFiftyFrames)
{
	Arm(5, 1, 10, 0);
	std::vector<int> caret_frames;
	for (int f = 0; f < 104; ++f)
	{
		weapontest::ClearCalls();
		Frame(f % 4 == 0, f % 4 == 0);
		if (!CallsOf("caret").empty())
			caret_frames.push_back(f);
	}
	EXPECT_EQ(caret_frames, (std::vector<int>{0, 52}));
}

} // namespace
