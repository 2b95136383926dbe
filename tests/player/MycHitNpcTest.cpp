// The player against NPCs and boss parts: riding and springs, pushes,
// pickups, touch and inspect events and contact damage.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "ArmsItem.h"
#include "Boss.h"
#include "Caret.h"
#include "Game.h"
#include "MyChar.h"
#include "MycHit.h"
#include "NpChar.h"
#include "PlayerSpySupport.h"

namespace
{

// Test names from the cases' own names.
template <typename Case>
std::string ByName(const testing::TestParamInfo<Case> &info)
{
	return info.param.name;
}

constexpr int kX = 0x10000;
constexpr int kY = 0x10000;
// 0x1000 is 8 pixels at 0x200 a pixel, so an NPC placed 0x2000 below the player has its top
// exactly where the player's own 8-pixel box ends.
constexpr SIDE_BOX kBox = {0x1000, 0x1000, 0x1000, 0x1000};

int Count(const std::vector<int> &list, int value)
{
	int n = 0;
	for (int v : list)
		n += v == value;
	return n;
}

int QuestionMarks()
{
	int n = 0;
	for (const CARET &c : gCrt)
		n += c.state != 0 && c.caret_code == 9;
	return n;
}

class MycHitNpcTest : public testing::Test
{
protected:
	// Some tests call this again for each row of a loop, so it must rebuild what a row can change:
	// the player, both NPC arrays, the weapons and the carets. Listening starts over with empty
	// lists, which the inspect test needs for its second row.
	void SetUp() override
	{
		InitMyChar();
		gMC.x = kX;
		gMC.y = kY;
		gMC.life = 10;
		gMC.max_life = 10;
		InitNpChar();
		memset(gBoss, 0, sizeof(gBoss));
		ClearArmsData();
		gSelectedArms = 0;
		InitCaret();
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		heard = &playertest::Listen();
	}

	void TearDown() override { playertest::StopListening(); }

	static NPCHAR *Put(NPCHAR *npc, int x, int y, unsigned short attr, int code = 0)
	{
		// The entry is wiped first, so speed, damage, event number and experience are 0 unless a
		// test sets them after this call. Boss parts have the same type and go through here too.
		memset(npc, 0, sizeof(*npc));
		npc->state = STATE_ALIVE;
		npc->x = x;
		npc->y = y;
		npc->attr_bits = attr;
		npc->npc_code = code;
		npc->hit_box = kBox;
		return npc;
	}

	static void Both()
	{
		HitMyCharNpChar();
		HitMyCharBoss();
	}

	playertest::Heard *heard = nullptr;
};

struct RideCase
{
	const char *name;
	unsigned short attr;
	int fall; // the player's speed as it lands
	bool want_landing_sound;
};

void PrintTo(const RideCase &c, std::ostream *os) { *os << c.name; }

// Only a solid NPC struck at 0x500 makes the landing sound; at 0x300, or on a soft one, the
// landing is silent.
const RideCase kRides[] = {
	{"solid", NPC_ATTR_PUSH_HARD, 0x300, false},
	{"solid_hard_landing", NPC_ATTR_PUSH_HARD, 0x500, true},
	{"soft", NPC_ATTR_PUSH_SOFT, 0x500, false},
};

class RideTest : public MycHitNpcTest, public testing::WithParamInterface<RideCase>
{
};

// The NPC's top is at kY + 0x1000; the player lands 0x100 into it and is
// then carried along by the NPC's speed, one pixel into its top, frame after
// frame (gravity stands in for the movement step between passes).
TEST_P(RideTest, CarriedOnTop)
{
	const RideCase c = GetParam();
	NPCHAR *npc = Put(&gNPC[5], kX, kY + 0x2000, c.attr);
	npc->vx = 0x100;
	gMC.y = kY + 0x100;
	gMC.vy = c.fall;
	for (int frame = 0; frame < 4; ++frame)
	{
		// Clears the floor flag left by the last pass. With it still set the player would not be
		// carried, as AlreadyOnAFloorIsNotCarried shows.
		ResetMyCharFlag();
		HitMyCharNpChar();
		EXPECT_EQ(gMC.x, kX + 0x100 * (frame + 1)) << "frame " << frame;
		// The NPC's centre is 0x2000 below kY, less 0x1000 for each of the two boxes, plus the
		// pixel of 0x200 that keeps them overlapping.
		EXPECT_EQ(gMC.y, kY + 0x200) << "frame " << frame;
		EXPECT_EQ(gMC.vy, 0);
		EXPECT_TRUE(gMC.hit_flags & HIT_FLOOR);
		npc->x += npc->vx;
		gMC.vy += 0x50;
	}
	// Counted over all four frames: only the first landing has the full fall speed, the later ones
	// come in at 0x50 and stay silent.
	EXPECT_EQ(Count(heard->sounds, 23), c.want_landing_sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RideTest, testing::ValuesIn(kRides), ByName<RideCase>);

TEST_F(MycHitNpcTest, AlreadyOnAFloorIsNotCarried)
{
	NPCHAR *npc = Put(&gNPC[0], kX, kY + 0x2000, NPC_ATTR_PUSH_HARD);
	npc->vx = 0x100;
	gMC.y = kY + 0x100;
	gMC.vy = 0x300;
	// This flag is the difference from the solid ride above; it leaves both the carry in x and the
	// placing on the NPC's top undone.
	gMC.hit_flags = HIT_FLOOR;
	HitMyCharNpChar();
	EXPECT_EQ(gMC.x, kX);
	EXPECT_EQ(gMC.y, kY + 0x100);
}

struct SpringCase
{
	const char *name;
	unsigned short push;
	int player_vy, npc_vy;
	unsigned int flags_before;
	int want_vy;
};

void PrintTo(const SpringCase &c, std::ostream *os) { *os << c.name; }

// The result is the NPC's own speed minus 0x200, whatever the fall: -0x100 gives -0x300 and 0x40
// gives -0x1C0. Unlike a plain ride, a spring also works when the floor flag is already set.
const SpringCase kSprings[] = {
	{"solid_slow_fall", NPC_ATTR_PUSH_HARD, 0x80, 0, 0, -0x200},
	{"solid_fast_fall", NPC_ATTR_PUSH_HARD, 0x5FF, 0, 0, -0x200},
	{"solid_rising_spring", NPC_ATTR_PUSH_HARD, 0x100, -0x100, 0, -0x300},
	{"solid_on_a_floor_too", NPC_ATTR_PUSH_HARD, 0, 0, HIT_FLOOR, -0x200},
	{"soft", NPC_ATTR_PUSH_SOFT, 0x300, 0x40, 0, -0x1C0},
};

class SpringTest : public MycHitNpcTest, public testing::WithParamInterface<SpringCase>
{
};

TEST_P(SpringTest, ThrowsUpFromItsOwnSpeed)
{
	const SpringCase c = GetParam();
	NPCHAR *npc = Put(&gNPC[0], kX, kY + 0x2000, static_cast<unsigned short>(c.push | NPC_ATTR_SPRING));
	npc->vy = c.npc_vy;
	gMC.y = kY + 0x100;
	gMC.vy = c.player_vy;
	gMC.hit_flags = c.flags_before;
	HitMyCharNpChar();
	EXPECT_EQ(gMC.vy, c.want_vy);
	// A spring changes the speed but does not place the player, where a ride would put it at kY +
	// 0x200.
	EXPECT_EQ(gMC.y, kY + 0x100);
	EXPECT_TRUE(gMC.hit_flags & HIT_FLOOR);
}

INSTANTIATE_TEST_SUITE_P(Table, SpringTest, testing::ValuesIn(kSprings), ByName<SpringCase>);

// The NPC on the player's left: the solid one puts the player beside it and
// passes on its speed, the soft one only nudges the speed.
TEST_F(MycHitNpcTest, SidePushes)
{
	struct Case
	{
		const char *name;
		unsigned short attr;
		int want_x, want_vx;
	};
	// 0x1000 is the NPC's half width and 0xA00 the player's, so they touch at 0x1A00 and the test
	// starts 0x100 inside that. The solid NPC moves the player out to 0x1A00 and gives it 0x80;
	// the soft one leaves x alone and adds 0x200, turning -0x100 into 0x100.
	const Case cases[] = {
		{"solid", NPC_ATTR_PUSH_HARD, kX + 0x1000 + 0xA00, 0x80},
		{"soft", NPC_ATTR_PUSH_SOFT, kX + 0x1A00 - 0x100, -0x100 + 0x200},
	};
	for (const Case &c : cases)
	{
		SetUp();
		NPCHAR *npc = Put(&gNPC[0], kX, kY, c.attr);
		npc->vx = 0x80;
		gMC.x = kX + 0x1A00 - 0x100;
		gMC.vx = -0x100;
		HitMyCharNpChar();
		EXPECT_EQ(gMC.x, c.want_x) << c.name;
		EXPECT_EQ(gMC.vx, c.want_vx) << c.name;
		// Equality, not a bit test: a side contact must not report a floor or ceiling as well.
		EXPECT_EQ(gMC.hit_flags, static_cast<unsigned int>(HIT_WALL_LEFT)) << c.name;
	}
}

struct PickupCase
{
	const char *name;
	int code;
	int flags;
	int sound;
};

void PrintTo(const PickupCase &c, std::ostream *os) { *os << c.name; }

const PickupCase kPickups[] = {
	{"crystal", 1, GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL, 14},
	{"crystal_during_event", 1, GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING, 14},
	{"missiles_during_event", 86, GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING, 42},
	{"missiles_without_control", 86, GAMEFLAG_WORLD_RUNS, 42},
	{"life_during_event", 87, GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING, 20},
	{"life_without_control", 87, GAMEFLAG_WORLD_RUNS, 20},
};

class PickupTest : public MycHitNpcTest, public testing::WithParamInterface<PickupCase>
{
};

TEST_P(PickupTest, CollectedWhateverTheGameDoes)
{
	const PickupCase c = GetParam();
	gArmsData[0] = {2, 1, 0, 0, 0};
	gArmsData[1] = {5, 1, 0, 20, 1};
	gMC.life = 4;
	g_GameFlags = c.flags;
	NPCHAR *npc = Put(&gNPC[300], kX + 0x800, kY, 0, c.code);
	// The same field is the amount for each kind: experience goes from 0 to 3, ammunition from 1
	// to 4 and life from 4 to 7.
	npc->exp = 3;
	HitMyCharNpChar();
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(heard->sounds, std::vector<int>{c.sound});
	EXPECT_EQ(gArmsData[0].exp, c.code == 1 ? 3 : 0);
	EXPECT_EQ(gArmsData[1].ammo, c.code == 86 ? 4 : 1);
	EXPECT_EQ(gMC.life, c.code == 87 ? 7 : 4);
}

INSTANTIATE_TEST_SUITE_P(Table, PickupTest, testing::ValuesIn(kPickups), ByName<PickupCase>);

TEST_F(MycHitNpcTest, HiddenPlayerTouchesNothing)
{
	gMC.state |= MY_STATE_HIDDEN;
	// Both entries sit right on the player, so without the hidden state the pickup would be taken
	// and the boss part would act.
	Put(&gNPC[0], kX, kY, 0, 1)->exp = 3;
	Put(&gBoss[0], kX, kY, NPC_ATTR_TOUCH_EVENT)->contact_damage = 2;
	Both();
	EXPECT_EQ(gNPC[0].state, STATE_ALIVE);
	EXPECT_EQ(gMC.life, 10);
	EXPECT_TRUE(heard->events.empty());
}

// The touch event starts first; the plain contact damage then sees the
// running event and is skipped.
TEST_F(MycHitNpcTest, TouchEventBeforeDamage)
{
	NPCHAR *npc = Put(&gNPC[0], kX, kY, NPC_ATTR_TOUCH_EVENT);
	npc->event_no = 123;
	npc->contact_damage = 3;
	HitMyCharNpChar();
	EXPECT_EQ(heard->events, std::vector<int>{123});
	EXPECT_EQ(gMC.life, 10);
	EXPECT_TRUE(g_GameFlags & GAMEFLAG_EVENT_RUNNING);
	// While that event runs, the touch does not start it again.
	HitMyCharNpChar();
	EXPECT_EQ(heard->events.size(), 1u);
}

struct DamageCase
{
	const char *name;
	bool boss;
	unsigned short attr;
	int dx; // NPC's x minus the player's
	int vx;
	int flags;
	bool want_hurt;
};

void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }

constexpr int kPlay = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
constexpr int kCutScene = GAMEFLAG_WORLD_RUNS;
// NPC rows add GAMEFLAG_PLAYER_CONTROL to this, since an NPC does no contact damage without
// control and the row would not test the event flag.
constexpr int kEvent = GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING;

// The two passes differ: a boss part hurts without player control and even when checkable, an NPC
// in neither case. In both, a running event stops plain contact damage but not
// NPC_ATTR_HURT_MOVING, which depends on the side of contact and the direction of movement.
const DamageCase kDamage[] = {
	{"npc_contact", false, 0, 0, 0, kPlay, true},
	{"npc_cut_scene", false, 0, 0, 0, kCutScene, false},
	{"npc_during_event", false, 0, 0, 0, kEvent | GAMEFLAG_PLAYER_CONTROL, false},
	{"npc_checkable", false, NPC_ATTR_CHECKABLE, 0, 0, kPlay, false},
	// A plain overlap is contact 1: only an NPC moving right hurts.
	{"npc_moving_right", false, NPC_ATTR_HURT_MOVING, 0, 0x100, kPlay, true},
	{"npc_moving_left_plain", false, NPC_ATTR_HURT_MOVING, 0, -0x100, kPlay, false},
	{"npc_moving_during_event", false, NPC_ATTR_HURT_MOVING, 0, 0x100, kEvent | GAMEFLAG_PLAYER_CONTROL, true},
	{"npc_moving_cut_scene", false, NPC_ATTR_HURT_MOVING, 0, 0x100, kCutScene, false},
	// On the player's right (contact 4), coming toward it.
	{"npc_pushing_from_the_right", false, NPC_ATTR_HURT_MOVING | NPC_ATTR_PUSH_SOFT, 0x900, -0x100, kPlay, true},
	{"npc_moving_away_on_the_right", false, NPC_ATTR_HURT_MOVING | NPC_ATTR_PUSH_SOFT, 0x900, 0x100, kPlay, false},
	{"boss_contact", true, 0, 0, 0, kPlay, true},
	{"boss_cut_scene", true, 0, 0, 0, kCutScene, true},
	{"boss_checkable", true, NPC_ATTR_CHECKABLE, 0, 0, kPlay, true},
	{"boss_during_event", true, 0, 0, 0, kEvent, false},
	{"boss_moving_during_event", true, NPC_ATTR_HURT_MOVING, 0, 0x100, kEvent, true},
	{"boss_moving_left_plain", true, NPC_ATTR_HURT_MOVING, 0, -0x100, kPlay, false},
};

class ContactDamageTest : public MycHitNpcTest, public testing::WithParamInterface<DamageCase>
{
};

TEST_P(ContactDamageTest, Hurts)
{
	const DamageCase c = GetParam();
	g_GameFlags = c.flags;
	NPCHAR *npc = Put(c.boss ? &gBoss[2] : &gNPC[9], kX + c.dx, kY, c.attr);
	npc->vx = c.vx;
	npc->contact_damage = 3;
	// Both passes run, but only one array holds an entry, so a hit is taken once: 10 - 3 = 7.
	Both();
	EXPECT_EQ(gMC.life, c.want_hurt ? 7 : 10);
	EXPECT_EQ(gMC.hurt_timer, c.want_hurt ? 128 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ContactDamageTest, testing::ValuesIn(kDamage), ByName<DamageCase>);

TEST_F(MycHitNpcTest, InspectStartsTheEventAndStops)
{
	struct Case
	{
		const char *name;
		bool boss;
	};
	for (const Case c : {Case{"npc", false}, Case{"boss", true}})
	{
		SetUp();
		NPCHAR *npc = Put(c.boss ? &gBoss[0] : &gNPC[200], kX, kY, NPC_ATTR_CHECKABLE);
		npc->event_no = 200;
		// Checkable NPCs never hurt; a boss part would, and the hit would end
		// the inspect pose before its inspect step.
		npc->contact_damage = c.boss ? 0 : 3;
		gMC.state |= MY_STATE_INSPECT;
		// Set beforehand so that the 0 checked below shows the pass found something; vx is set
		// likewise, as the event must stop the player.
		gMC.nothing_found = 1;
		gMC.vx = 0x100;
		if (c.boss)
			HitMyCharBoss();
		else
			HitMyCharNpChar();
		EXPECT_EQ(gMC.life, 10) << c.name;
		EXPECT_EQ(heard->events, std::vector<int>{200}) << c.name;
		EXPECT_EQ(gMC.nothing_found, 0) << c.name;
		EXPECT_EQ(gMC.vx, 0) << c.name;
		EXPECT_EQ(QuestionMarks(), 0) << c.name;
	}
}

// An inspect that finds nothing shows the question mark once in each pass.
TEST_F(MycHitNpcTest, InspectOfNothingAsks)
{
	// Contact reaches only 0x1000 + 0xA00 = 0x1A00 sideways, so at 0x8000 the NPC is out of reach.
	Put(&gNPC[0], kX + 0x8000, kY, NPC_ATTR_CHECKABLE);
	gMC.state |= MY_STATE_INSPECT;
	gMC.nothing_found = 1;
	HitMyCharNpChar();
	EXPECT_EQ(QuestionMarks(), 1);
	// Neither the pose nor nothing_found is set again here: the boss pass asks from what the NPC
	// pass leaves behind.
	HitMyCharBoss();
	EXPECT_EQ(QuestionMarks(), 2);
	EXPECT_TRUE(heard->events.empty());
}

} // namespace
