// The HUD as drawn: the renderer's operation log shows which parts of the HUD
// sheet land where (the life bar's widths, the experience bar, the weapon
// list, the air gauge and the clock with its digits).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Draw.h"
#include "Game.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "MycParam.h"
#include "backends/Platform.h"

namespace
{

// Test names from the cases' own names.
template <typename Case>
std::string ByName(const testing::TestParamInfo<Case> &info)
{
	// gtest builds the test's full name from this, so case names must be unique within a table and
	// use only letters, digits and underscores.
	return info.param.name;
}

struct Blit
{
	long long x, y;
	RenderBackend_Rect rect;
};

bool SameRect(const RenderBackend_Rect &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class HudTest : public testing::Test
{
protected:
	// The surfaces are made only after the drawing system has started, and the log is cleared last
	// so that a test sees just its own draws.
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("hud test", 320, 240, 0));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_TEXT_BOX, false, false));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_WEAPON_ICONS, false, false));
		InitMyChar();
		ClearArmsData();
		gSelectedArms = 0;
		gArmsEnergyX = 16;
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		PutTimeCounter(0, 0); // no timer equipment: the count goes back to 0
		headless::ClearDrawLog();
	}

	void TearDown() override
	{
		EndDirectDraw();
		EXPECT_TRUE(headless::Misuses().empty());
	}

	// Keeps the log's order, which the weapon list test needs to match icon i with slot i.
	static std::vector<Blit> Blits(int surf)
	{
		std::vector<Blit> out;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(surf))
				out.push_back({op.x, op.y, op.rect});
		return out;
	}

	// Blits of the HUD sheet outside the digit row.
	static std::vector<Blit> Pieces()
	{
		std::vector<Blit> out;
		// 56 is the source top of the digit row, the same value Digits() selects, so the two
		// helpers never share a blit.
		for (const Blit &b : Blits(SURF_TEXT_BOX))
			if (b.rect.top != 56)
				out.push_back(b);
		return out;
	}

	static bool Drawn(const RECT &rect, long long x, long long y)
	{
		for (const Blit &b : Pieces())
			if (b.x == x && b.y == y && SameRect(b.rect, rect))
				return true;
		return false;
	}

	// The right edge of the blit with this source top at (x, y); -1 if none.
	static long long RightOf(long long top, long long x, long long y)
	{
		for (const Blit &b : Pieces())
			if (b.rect.top == top && b.x == x && b.y == y)
				return b.rect.right;
		return -1;
	}

	// The digits drawn in row y, by x.
	static std::map<long long, int> Digits(long long y)
	{
		// Digit cells are 8 wide, so a source left of 16 means the digit 2. Comparing the whole
		// map also catches digits that should not be there, such as leading zeros.
		std::map<long long, int> digits;
		for (const Blit &b : Blits(SURF_TEXT_BOX))
			if (b.rect.top == 56 && b.y == y)
				digits[b.x] = static_cast<int>(b.rect.left / 8);
		return digits;
	}
};

struct LifeBarCase
{
	const char *name;
	int life, max_life, shown;
	long long want_trailing, want_life; // right edges; -1: not drawn
};

void PrintTo(const LifeBarCase &c, std::ostream *os) { *os << c.name; }

// Both edges follow value * 40 / max_life - 1: 2 of 3 gives 80 / 3 = 26, so 25, and 3 of 3 gives
// 39. 8 of 4 would give 79 and is held at 39. A maximum of 0 cannot be divided by, so no bar is
// expected.
const LifeBarCase kLifeBars[] = {
	{"partial", 2, 3, 3, 39, 25},
	{"full", 3, 3, 3, 39, 39},
	{"no_life_no_bar", 0, 3, 0, -1, -1},
	{"above_max_stays_in_the_frame", 8, 4, 8, 39, 39},
	{"max_life_0_draws_no_bars", 3, 0, 3, -1, -1},
};

class LifeBarTest : public HudTest, public testing::WithParamInterface<LifeBarCase>
{
};

TEST_P(LifeBarTest, Widths)
{
	const LifeBarCase c = GetParam();
	gMC.life = static_cast<short>(c.life);
	gMC.max_life = static_cast<short>(c.max_life);
	gMC.life_shown = c.shown;
	PutMyLife(true);
	EXPECT_TRUE(Drawn(RECT{0, 40, 64, 48}, 16, 40));
	// Both bars land at (40, 40), so only the source top tells them apart: 32 is the trailing bar,
	// 24 the life itself.
	EXPECT_EQ(RightOf(32, 40, 40), c.want_trailing);
	EXPECT_EQ(RightOf(24, 40, 40), c.want_life);
	// The number follows the trailing value (one digit at the units place).
	EXPECT_EQ(Digits(40), (std::map<long long, int>{{32, c.shown}}));
}

INSTANTIATE_TEST_SUITE_P(Table, LifeBarTest, testing::ValuesIn(kLifeBars), ByName<LifeBarCase>);

TEST_F(HudTest, TrailingBarWaitsThirtyFramesThenFalls)
{
	gMC.life = 3;
	gMC.max_life = 6;
	gMC.life_shown = 5;
	// Life is 3 and 5 is shown. The first 30 calls only count the wait, calls 31 and 32 take one
	// off each, and call 33 finds the values equal and sets the wait back to 0.
	for (int frame = 0; frame < 30; ++frame)
		PutMyLife(false);
	EXPECT_EQ(gMC.life_shown, 5);
	PutMyLife(false);
	EXPECT_EQ(gMC.life_shown, 4);
	PutMyLife(false);
	EXPECT_EQ(gMC.life_shown, 3);
	PutMyLife(false);
	EXPECT_EQ(gMC.life_shown_wait, 0);
	// A heal catches up at once.
	gMC.life = 6;
	PutMyLife(false);
	EXPECT_EQ(gMC.life_shown, 6);
}

TEST_F(HudTest, BlinkSkipsTheLifeBarAndHalfThePanel)
{
	// With this hurt_timer a true argument falls in the blinked-off phase: the life bar vanishes
	// whole, while the panel loses its piece at (16, 32) but keeps the dashes.
	gMC.hurt_timer = 2;
	gMC.life_shown = 9;
	PutMyLife(true);
	EXPECT_TRUE(Blits(SURF_TEXT_BOX).empty());
	EXPECT_EQ(gMC.life_shown, 9); // the trailing value waits too

	// The slot's values are code, level, experience, maximum ammunition and ammunition. The
	// maximum of 0 is why both number rows show dashes.
	gArmsData[0] = {2, 1, 5, 0, 0};
	PutArmsEnergy(true);
	const RECT dash = {80, 48, 96, 56};
	EXPECT_TRUE(Drawn(dash, 64, 16));
	EXPECT_TRUE(Drawn(dash, 64, 24));
	EXPECT_FALSE(Drawn(RECT{80, 80, 96, 88}, 16, 32));
	headless::ClearDrawLog();
	PutArmsEnergy(false);
	EXPECT_TRUE(Drawn(RECT{80, 80, 96, 88}, 16, 32));
}

struct PanelCase
{
	const char *name;
	ARMS_SLOT slot;
	int energy_x, want_x;
	long long want_fill; // right edge of the fill; -1: none
	bool want_full;
};

void PrintTo(const PanelCase &c, std::ostream *os) { *os << c.name; }

// The fill is experience * 40 / threshold: 5 of 10 at level 1 and 10 of 20 at level 2 both give
// 20. At level 3, experience that has reached the threshold shows the full mark instead, and a
// threshold of 0 counts as reached. The last two rows move 2 toward the resting place 16 in one
// draw.
const PanelCase kPanels[] = {
	{"level_1_half", {2, 1, 5, 0, 0}, 16, 16, 20, false},
	{"level_2_uses_its_threshold", {2, 2, 10, 0, 0}, 16, 16, 20, false},
	{"level_3_below_max", {3, 3, 10, 0, 0}, 16, 16, 20, false},
	{"level_3_full_mark", {2, 3, 10, 0, 0}, 16, 16, -1, true},
	{"no_maximum_is_full", {9, 3, 0, 0, 0}, 16, 16, -1, true},
	{"empty_slot", {0, 0, 0, 0, 0}, 16, 16, -1, false},
	// A code-0 slot with a stale level uses row 0: a threshold of 0 at
	// levels 1 and 2 (no fill), 100 at level 3 (50 * 40 / 100 = 20).
	{"code_0_level_1_no_fill", {0, 1, 5, 0, 0}, 16, 16, -1, false},
	{"code_0_level_3_half", {0, 3, 50, 0, 0}, 16, 16, 20, false},
	{"code_0_level_3_full_mark", {0, 3, 100, 0, 0}, 16, 16, -1, true},
	{"slides_in_from_the_right", {2, 1, 5, 0, 0}, 32, 30, 20, false},
	{"slides_in_from_the_left", {2, 1, 5, 0, 0}, 0, 2, 20, false},
};

class PanelTest : public HudTest, public testing::WithParamInterface<PanelCase>
{
};

TEST_P(PanelTest, LevelAndExperienceBar)
{
	const PanelCase c = GetParam();
	gArmsData[0] = c.slot;
	gArmsEnergyX = c.energy_x;
	PutArmsEnergy(true);
	const int X = c.want_x;
	// The panel moves before its pieces are placed, so the places below count from the new X, not
	// from energy_x.
	EXPECT_EQ(gArmsEnergyX, X);
	EXPECT_TRUE(Drawn(RECT{80, 80, 96, 88}, X, 32));
	EXPECT_TRUE(Drawn(RECT{72, 48, 80, 56}, X + 32, 24));
	EXPECT_TRUE(Drawn(RECT{0, 72, 40, 80}, X + 24, 32));
	EXPECT_EQ(RightOf(80, X + 24, 32), c.want_fill);
	EXPECT_EQ(Drawn(RECT{40, 72, 80, 80}, X + 24, 32), c.want_full);
	// A number's units digit lands 24 to the right of the number's own x, here X - 8, so at rest
	// the level is at 32.
	EXPECT_EQ(Digits(32)[X - 8 + 24], c.slot.level);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelTest, testing::ValuesIn(kPanels), ByName<PanelCase>);

TEST_F(HudTest, AmmunitionNumbers)
{
	gArmsData[0] = {5, 1, 0, 50, 7};
	PutArmsEnergy(true);
	EXPECT_EQ(Digits(16), (std::map<long long, int>{{72, 7}}));
	EXPECT_EQ(Digits(24), (std::map<long long, int>{{64, 5}, {72, 0}}));
	EXPECT_FALSE(Drawn(RECT{80, 48, 96, 56}, 64, 16));
}

TEST_F(HudTest, WeaponListWrapsAroundTheSelection)
{
	struct Case
	{
		const char *name;
		int held;
		int selected;
		std::vector<long long> want_x; // by slot
	};
	// The selected weapon is at 16, the next at 80 and the rest 16 apart, wrapping past the last
	// slot: with slot 1 of 3 selected, slot 2 is at 80 and slot 0 at 96.
	const Case cases[] = {
		{"first_selected", 3, 0, {16, 80, 96}},
		{"middle_selected", 3, 1, {96, 16, 80}},
		{"last_selected", 3, 2, {80, 96, 16}},
		{"one_weapon", 1, 0, {16}},
		// Eight weapons: only the first seven are listed.
		{"eight_held", 8, 0, {16, 80, 96, 112, 128, 144, 160}},
		{"none", 0, 0, {}},
	};
	for (const Case &c : cases)
	{
		ClearArmsData();
		for (int i = 0; i < c.held; ++i)
			gArmsData[i] = {i + 2, 1, 0, 0, 0};
		gSelectedArms = c.selected;
		gArmsEnergyX = 16;
		headless::ClearDrawLog();
		PutActiveArmsList();
		const std::vector<Blit> icons = Blits(SURF_WEAPON_ICONS);
		// An ASSERT, because the loop below indexes want_x by the number of icons.
		ASSERT_EQ(icons.size(), c.want_x.size()) << c.name;
		for (size_t i = 0; i < icons.size(); ++i)
		{
			EXPECT_EQ(icons[i].x, c.want_x[i]) << c.name << " slot " << i;
			EXPECT_EQ(icons[i].y, 16);
			EXPECT_EQ(icons[i].rect.left, 16 * static_cast<long long>(i + 2));
		}
	}
}

TEST_F(HudTest, AirGauge)
{
	struct Case
	{
		const char *name;
		unsigned int equip;
		int air, air_shown;
		bool want_number;
		bool want_label;
		RECT label;
	};
	// An air_shown of 1 shows the number and 4 hides it while the label stays; air itself selects
	// the dim or bright label. The tank hides both although air_shown is 30.
	const Case cases[] = {
		{"number_and_dim_label", 0, 995, 1, true, true, {112, 80, 144, 88}},
		{"number_blinks_off", 0, 995, 4, false, true, {112, 80, 144, 88}},
		{"bright_label", 0, 985, 1, true, true, {112, 72, 144, 80}},
		{"hidden_after_its_time", 0, 500, 0, false, false, {}},
		{"tank_hides_it", MY_EQUIP_AIR, 500, 30, false, false, {}},
	};
	for (const Case &c : cases)
	{
		gMC.equip = c.equip;
		gMC.air = c.air;
		gMC.air_shown = c.air_shown;
		headless::ClearDrawLog();
		PutMyAir(120, 104);
		EXPECT_EQ(!Digits(104).empty(), c.want_number) << c.name;
		if (c.want_number)
		{
			// The number is air / 10, so 995 shows 99 and the units digit is 9. It starts at 152,
			// 32 right of the gauge.
			EXPECT_EQ(Digits(104)[152 + 24], c.air / 10 % 10) << c.name;
		}
		EXPECT_EQ(Pieces().size(), c.want_label ? 1u : 0u) << c.name;
		if (c.want_label)
		{
			EXPECT_TRUE(Drawn(c.label, 120, 104)) << c.name;
		}
	}
}

// 3115 frames are 1 minute, 2 seconds and 3 tenths.
TEST_F(HudTest, ClockCountsOnlyWithTheTimerAndControl)
{
	const RECT dim = {112, 104, 120, 112};
	// At 50 frames a second, 3115 frames are 62 full seconds and 15 frames over, which at 5 frames
	// a tenth is 3.
	const std::map<long long, int> time_1_02_3 = {{40, 1}, {52, 0}, {60, 2}, {72, 3}};
	const std::map<long long, int> time_0_00_0 = {{40, 0}, {52, 0}, {60, 0}, {72, 0}};

	gMC.equip = MY_EQUIP_TIMER;
	for (int frame = 0; frame < 3115; ++frame)
	{
		// Cleared each frame, so the digits read after the loop are those of the last frame alone.
		headless::ClearDrawLog();
		PutTimeCounter(16, 8);
	}
	EXPECT_EQ(Digits(8), time_1_02_3);
	EXPECT_TRUE(Drawn(RECT{128, 104, 160, 112}, 46, 8));
	EXPECT_TRUE(Drawn(dim, 16, 8)); // 3115 % 30 = 25: not lit

	// Without control it stands still and the clock stays dim.
	g_GameFlags = GAMEFLAG_WORLD_RUNS;
	headless::ClearDrawLog();
	PutTimeCounter(16, 8);
	EXPECT_EQ(Digits(8), time_1_02_3);
	EXPECT_TRUE(Drawn(dim, 16, 8));

	// Without the timer nothing is drawn and the count is lost.
	gMC.equip = 0;
	headless::ClearDrawLog();
	PutTimeCounter(16, 8);
	EXPECT_TRUE(Blits(SURF_TEXT_BOX).empty());
	// Control is still off, so this draw shows the reset count without adding to it.
	gMC.equip = MY_EQUIP_TIMER;
	PutTimeCounter(16, 8);
	EXPECT_EQ(Digits(8), time_0_00_0);

	// The first counted frame: 1 % 30 < 11 lights the clock.
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	headless::ClearDrawLog();
	PutTimeCounter(16, 8);
	EXPECT_TRUE(Drawn(RECT{120, 104, 128, 112}, 16, 8));
}

} // namespace
