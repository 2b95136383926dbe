// Experience, life, damage and missiles: the level table's thresholds, the
// hit's blink window and the loss of weapon experience, checked against
// numbers worked out from the table by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ArmsItem.h"
#include "Caret.h"
#include "Game.h"
#include "MyChar.h"
#include "MycParam.h"
#include "NpChar.h"
#include "PlayerSpySupport.h"
#include "ValueView.h"

namespace
{

// Test names from the cases' own names.
template <typename Case>
std::string ByName(const testing::TestParamInfo<Case> &info)
{
	return info.param.name;
}

constexpr int kLevelCaret = 10;

int LevelCarets(int direction)
{
	int n = 0;
	for (const CARET &c : gCrt)
		if (c.state != 0 && c.caret_code == kLevelCaret && c.direction == direction)
			++n;
	return n;
}

int Count(const std::vector<int> &list, int value)
{
	int n = 0;
	for (int v : list)
		n += v == value;
	return n;
}

bool ShowsValue(int value)
{
	for (const VALUEVIEW_ENTRY &v : gVV)
		if (v.active && v.value == value && v.x_ref == &gMC.x)
			return true;
	return false;
}

class MycParamTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitMyChar();
		ClearArmsData();
		gSelectedArms = 0;
		InitCaret();
		InitNpChar();
		ClearValueView();
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		heard = &playertest::Listen();
	}

	void TearDown() override { playertest::StopListening(); }

	playertest::Heard *heard = nullptr;
};

struct ExpCase
{
	const char *name;
	int code, level, exp;
	unsigned int equip;
	int stars;
	int gain;
	int want_level, want_exp, want_stars;
	int want_level_ups; // carets and sounds
	int want_shown, want_flash;
};

void PrintTo(const ExpCase &c, std::ostream *os) { *os << c.name; }

const ExpCase kExpCases[] = {
	{"below_threshold", 2, 1, 8, 0, 0, 1, 1, 9, 0, 0, 1, 30},
	{"reaches_level_2", 2, 1, 9, 0, 0, 1, 2, 0, 0, 1, 1, 30},
	{"surplus_is_dropped", 2, 1, 0, 0, 0, 100, 2, 0, 0, 1, 100, 30},
	{"level_2_to_3", 1, 2, 39, 0, 0, 1, 3, 0, 0, 1, 1, 30},
	{"single_point_weapon", 12, 1, 0, 0, 0, 1, 2, 0, 0, 1, 1, 30},
	{"held_at_max", 2, 3, 9, 0, 1, 5, 3, 10, 1, 0, 5, 30},
	{"star_at_max", 2, 3, 9, MY_EQUIP_STARS, 1, 5, 3, 10, 2, 0, 5, 30},
	{"stars_stop_at_3", 2, 3, 10, MY_EQUIP_STARS, 3, 1, 3, 10, 3, 0, 1, 30},
	{"below_max_no_star", 3, 3, 5, MY_EQUIP_STARS, 0, 1, 3, 6, 0, 0, 1, 30},
	{"charge_weapon_quiet", 13, 1, 39, 0, 0, 1, 2, 0, 0, 0, 0, 10},
	{"empty_slot_has_no_levels", 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 30},
	// A code-0 slot with a stale level uses row 0: thresholds 0 and 0, so any
	// gain climbs both levels at once, and a maximum of 100 at level 3.
	{"code_0_level_1_climbs_to_3", 0, 1, 0, 0, 0, 5, 3, 0, 0, 2, 5, 30},
	{"code_0_level_2_climbs_to_3", 0, 2, 7, 0, 0, 1, 3, 0, 0, 1, 1, 30},
	{"code_0_level_3_below_100", 0, 3, 50, MY_EQUIP_STARS, 0, 49, 3, 99, 0, 0, 49, 30},
	{"code_0_level_3_held_at_100", 0, 3, 90, MY_EQUIP_STARS, 0, 20, 3, 100, 1, 0, 20, 30},
};

class ExpTest : public MycParamTest, public testing::WithParamInterface<ExpCase>
{
};

TEST_P(ExpTest, GainByLevel)
{
	const ExpCase c = GetParam();
	gArmsData[0] = {c.code, c.level, c.exp, 0, 0};
	gMC.equip = c.equip;
	gMC.stars = static_cast<short>(c.stars);

	AddExpMyChar(c.gain);

	EXPECT_EQ(gArmsData[0].level, c.want_level);
	EXPECT_EQ(gArmsData[0].exp, c.want_exp);
	EXPECT_EQ(gMC.stars, c.want_stars);
	EXPECT_EQ(LevelCarets(0), c.want_level_ups);
	EXPECT_EQ(Count(heard->sounds, 27), c.want_level_ups);
	EXPECT_EQ(gMC.exp_shown, c.want_shown);
	EXPECT_EQ(gMC.exp_flash, c.want_flash);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpTest, testing::ValuesIn(kExpCases), ByName<ExpCase>);

TEST_F(MycParamTest, MaxExpAndResets)
{
	gArmsData[0] = {2, 3, 10, 0, 0};
	gArmsData[1] = {3, 2, 7, 0, 0};
	EXPECT_TRUE(IsMaxExpMyChar());
	gArmsData[0].exp = 9;
	EXPECT_FALSE(IsMaxExpMyChar());
	ZeroExpMyChar();
	EXPECT_EQ(gArmsData[0].level, 1);
	EXPECT_EQ(gArmsData[0].exp, 0);
	EXPECT_EQ(gArmsData[1].level, 2);
	ZeroArmsEnergy_All();
	EXPECT_EQ(gArmsData[1].level, 1);
	EXPECT_EQ(gArmsData[1].exp, 0);
	// An empty selected slot is never full, and a slot out of range reads as
	// slot 0.
	ClearArmsData();
	EXPECT_FALSE(IsMaxExpMyChar());
	gArmsData[0] = {2, 3, 10, 0, 0};
	gSelectedArms = 99;
	EXPECT_TRUE(IsMaxExpMyChar());
}

// A code-0 slot with a stale level is full at level 3 with 100 experience
// (row 0's maximum), not before and not at a lower level.
TEST_F(MycParamTest, MaxExpOfACodeZeroSlotUsesRowZero)
{
	struct Case
	{
		int level, exp;
		bool full;
	};
	const Case cases[] = {
		{3, 100, true}, {3, 150, true}, {3, 99, false}, {3, 16, false}, {2, 100, false}, {1, 100, false}};
	for (const Case &c : cases)
	{
		gArmsData[0] = {0, c.level, c.exp, 0, 0};
		EXPECT_EQ(IsMaxExpMyChar(), c.full) << "level " << c.level << " exp " << c.exp;
	}
}

// The way such a slot arises: with all eight slots held, removing a weapon
// clears only the last slot's code and leaves its level and experience. When
// that slot is the selected one (a saved selection can point at it), it
// gains experience by row 0, whose level-3 maximum is 100.
TEST_F(MycParamTest, RemovedWeaponLeavesAStaleLevelOnRowZero)
{
	for (int code = 1; code <= 8; ++code)
		ASSERT_TRUE(AddArmsData(code, 0));
	gArmsData[7].level = 3;
	gArmsData[7].exp = 10;
	ASSERT_TRUE(SubArmsData(1));
	ASSERT_EQ(gArmsData[7].arms_code, 0);
	ASSERT_EQ(gArmsData[7].level, 3);
	ASSERT_EQ(gArmsData[7].exp, 10);

	gSelectedArms = 7;
	EXPECT_FALSE(IsMaxExpMyChar());
	AddExpMyChar(89);
	EXPECT_EQ(gArmsData[7].exp, 99);
	EXPECT_FALSE(IsMaxExpMyChar());
	AddExpMyChar(5);
	EXPECT_EQ(gArmsData[7].exp, 100);
	EXPECT_TRUE(IsMaxExpMyChar());
	EXPECT_EQ(gArmsData[6].arms_code, 8); // the weapon itself moved down
	EXPECT_EQ(gArmsData[6].exp, 10);
}

struct DamageCase
{
	const char *name;
	int code, level, exp;
	unsigned int equip;
	int life, damage;
	int want_level, want_exp, want_life;
	int want_level_downs;
};

void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }

const DamageCase kDamageCases[] = {
	// 3 - 2 * 5 = -7, then level 1 gets its threshold of 10 back.
	{"level_2_drops_to_1", 2, 2, 3, 0, 10, 5, 1, 3, 5, 1},
	// The guard halves the loss: 3 - 5 = -2, then 8.
	{"guard_halves_the_loss", 2, 2, 3, MY_EQUIP_EXP_GUARD, 10, 5, 1, 8, 5, 1},
	{"guard_keeps_the_level", 2, 2, 7, MY_EQUIP_EXP_GUARD, 10, 5, 2, 2, 5, 0},
	// 1 - 20 = -19, plus 20 for level 2.
	{"level_3_drops_to_2", 2, 3, 1, 0, 30, 10, 2, 1, 20, 1},
	// 5 - 60 = -55, +40 = -15 at level 2, +30 = 15 at level 1.
	{"two_levels_at_once", 1, 3, 5, 0, 40, 30, 1, 15, 10, 2},
	// 0 - 40 = -40, +20 = -20, +10 = -10: level 1 stops at 0.
	{"down_to_level_1_and_empty", 2, 3, 0, 0, 40, 20, 1, 0, 20, 2},
	{"level_1_stays_at_0", 2, 1, 3, 0, 10, 5, 1, 0, 5, 0},
	{"charge_weapon_drops_quietly", 13, 2, 0, 0, 10, 5, 1, 30, 5, 0},
	// A fatal hit still costs the level, without the level-down mark.
	{"fatal_hit_no_mark", 2, 2, 0, 0, 3, 5, 1, 0, -2, 0},
	{"empty_slot_has_no_levels", 0, 0, 0, 0, 10, 5, 0, 0, 5, 0},
	// Row 0 for a code-0 slot with a stale level: 40 - 10 = 30 keeps level 3
	// (its maximum is 100); 4 - 10 = -6 falls through both levels, whose
	// thresholds of 0 give nothing back, to level 1 at 0.
	{"code_0_level_3_keeps_its_level", 0, 3, 40, 0, 10, 5, 3, 30, 5, 0},
	{"code_0_level_3_falls_to_1", 0, 3, 4, 0, 10, 5, 1, 0, 5, 2},
	{"code_0_level_2_guarded_falls_to_1", 0, 2, 0, MY_EQUIP_EXP_GUARD, 10, 1, 1, 0, 9, 1},
	// Life is 16-bit: a huge hit stops at the type's lowest value.
	{"huge_hit_clamps_life", 2, 1, 0, 0, 3, 40000, 1, 0, -32768, 0},
};

class DamageTest : public MycParamTest, public testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamageTest, LossOfLifeAndExperience)
{
	const DamageCase c = GetParam();
	gArmsData[0] = {c.code, c.level, c.exp, 0, 0};
	gMC.equip = c.equip;
	gMC.life = static_cast<short>(c.life);

	DamageMyChar(c.damage);

	EXPECT_EQ(gArmsData[0].level, c.want_level);
	EXPECT_EQ(gArmsData[0].exp, c.want_exp);
	EXPECT_EQ(gMC.life, c.want_life);
	EXPECT_EQ(LevelCarets(2), c.want_level_downs);
	EXPECT_EQ(Count(heard->sounds, 16), 1);
	const bool dead = c.want_life <= 0;
	EXPECT_EQ(gMC.state == 0, dead);
	EXPECT_EQ(Count(heard->events, 40), dead ? 1 : 0);
	EXPECT_EQ(Count(heard->sounds, 17), dead ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageTest, testing::ValuesIn(kDamageCases), ByName<DamageCase>);

TEST_F(MycParamTest, HitKnocksBackAndTakesAStar)
{
	struct Case
	{
		int unit;
		int want_vy;
	};
	for (const Case c : {Case{0, -0x400}, Case{1, 0x123}})
	{
		SetUp();
		gMC.unit = c.unit;
		gMC.vy = 0x123;
		gMC.state |= MY_STATE_INSPECT;
		gMC.equip = MY_EQUIP_STARS;
		gMC.stars = 1;
		DamageMyChar(1);
		EXPECT_EQ(gMC.vy, c.want_vy) << "unit " << c.unit;
		EXPECT_FALSE(gMC.state & MY_STATE_INSPECT);
		EXPECT_EQ(gMC.hurt_timer, 128);
		EXPECT_EQ(gMC.stars, 0);
		EXPECT_TRUE(ShowsValue(-1));
		gMC.hurt_timer = 0;
		DamageMyChar(1);
		EXPECT_EQ(gMC.stars, 0); // not below 0
	}
}

// The second hit lands only once the 128-frame blink has run out.
TEST_F(MycParamTest, NoSecondHitWithinTheBlink)
{
	gMC.life = 20;
	gMC.state = STATE_ALIVE | MY_STATE_HIDDEN; // ActMyChar only counts down
	DamageMyChar(2);
	for (int frame = 1; frame < 128; ++frame)
	{
		ActMyChar(false);
		DamageMyChar(2);
	}
	EXPECT_EQ(gMC.life, 18);
	EXPECT_EQ(Count(heard->sounds, 16), 1);
	ActMyChar(false);
	EXPECT_EQ(gMC.hurt_timer, 0);
	DamageMyChar(2);
	EXPECT_EQ(gMC.life, 16);
}

TEST_F(MycParamTest, DeathClearsEveryStateBit)
{
	gMC.state = STATE_ALIVE | MY_STATE_HIDDEN | MY_STATE_INSPECT | MY_STATE_WALKING;
	gMC.life = 1;
	DamageMyChar(1);
	EXPECT_EQ(gMC.state, 0);
	EXPECT_TRUE(g_GameFlags & GAMEFLAG_EVENT_RUNNING);
}

struct LifeCase
{
	const char *name;
	bool raise_max; // AddMaxLifeMyChar, else AddLifeMyChar
	int life, max_life, n;
	int want_life, want_max;
};

void PrintTo(const LifeCase &c, std::ostream *os) { *os << c.name; }

const LifeCase kLifeCases[] = {
	{"heal", false, 2, 10, 5, 7, 10},
	{"heal_up_to_max", false, 8, 10, 5, 10, 10},
	{"heal_from_above_max_lowers", false, 240, 232, 1, 232, 232},
	{"raise", true, 3, 3, 5, 8, 8},
	{"raise_max_caps_at_232", true, 230, 230, 5, 235, 232},
	{"raise_life_stays_16_bit", true, 30000, 232, 9999, 32767, 232},
};

class LifeTest : public MycParamTest, public testing::WithParamInterface<LifeCase>
{
};

TEST_P(LifeTest, ClampsAndShowsAtOnce)
{
	const LifeCase c = GetParam();
	gMC.life = static_cast<short>(c.life);
	gMC.max_life = static_cast<short>(c.max_life);
	gMC.life_shown = 0;
	if (c.raise_max)
		AddMaxLifeMyChar(c.n);
	else
		AddLifeMyChar(c.n);
	EXPECT_EQ(gMC.life, c.want_life);
	EXPECT_EQ(gMC.max_life, c.want_max);
	EXPECT_EQ(gMC.life_shown, c.want_life);
}

INSTANTIATE_TEST_SUITE_P(Table, LifeTest, testing::ValuesIn(kLifeCases), ByName<LifeCase>);

TEST_F(MycParamTest, MissilesGoToTheFirstMissileWeapon)
{
	struct Case
	{
		const char *name;
		ARMS_SLOT slots[3];
		int n;
		int want_ammo[3];
	};
	const Case cases[] = {
		{"capped", {{2, 1, 0, 0, 0}, {5, 1, 0, 10, 8}, {}}, 5, {0, 10, 0}},
		{"second_kind_only", {{10, 1, 0, 20, 3}, {}, {}}, 5, {8, 0, 0}},
		{"first_kind_wins", {{10, 1, 0, 20, 3}, {5, 1, 0, 10, 1}, {}}, 5, {3, 6, 0}},
		{"none", {{2, 1, 0, 0, 0}, {3, 1, 0, 0, 0}, {}}, 5, {0, 0, 0}},
	};
	for (const Case &c : cases)
	{
		SetUp();
		for (int i = 0; i < 3; ++i)
			gArmsData[i] = c.slots[i];
		AddBulletMyChar(7, c.n);
		for (int i = 0; i < 3; ++i)
			EXPECT_EQ(gArmsData[i].ammo, c.want_ammo[i]) << c.name << " slot " << i;
	}
}

} // namespace
