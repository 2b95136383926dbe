// The player's control and physics: jumps, walking, thrusters and air, run on
// a flat test floor that stands in for the tile pass. Expected numbers come
// from the movement constants (worked out by hand or by the small reference
// integrator below), not from the player code.
#include <gtest/gtest.h>

#include <vector>

#include "Caret.h"
#include "Game.h"
#include "Flags.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "MycHit.h"
#include "NpChar.h"

namespace
{

constexpr int kFloorY = 0x10000;

class MyCharTest : public testing::Test
{
protected:
	void SetUp() override
	{
		gKeyLeft = KEYBIT_ARROW_LEFT;
		gKeyRight = KEYBIT_ARROW_RIGHT;
		gKeyUp = KEYBIT_ARROW_UP;
		gKeyDown = KEYBIT_ARROW_DOWN;
		gKeyJump = KEYBIT_Z;
		gKeyShot = KEYBIT_X;
		gKey = 0;
		gKeyTrg = 0;
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		InitCaret();
		InitFlags();
		InitMyChar();
		gMC.x = 0x20000;
		gMC.y = kFloorY;
		gMC.hit_flags = HIT_FLOOR;
		gMC.air = 1000;
	}

	// One frame with `held` keys down (new presses derived from the last
	// frame), followed by the test floor: below it the player is put back on
	// it with its fall stopped; `water` keeps the player in still water.
	void Frame(long long held)
	{
		gKeyTrg = held & ~gKey;
		gKey = held;
		ActMyChar(true);
		unsigned int flags = water ? static_cast<unsigned int>(HIT_WATER) : 0u;
		if (floor && gMC.y >= kFloorY)
		{
			gMC.y = kFloorY;
			if (gMC.vy > 0)
				gMC.vy = 0;
			flags |= HIT_FLOOR;
		}
		gMC.hit_flags = flags;
		AnimationMyChar(true);
	}

	int CaretsOfKind(int kind) const
	{
		int n = 0;
		for (const CARET &c : gCrt)
			if (c.state != 0 && c.caret_code == kind)
				++n;
		return n;
	}

	bool water = false;
	bool floor = true;
};

struct JumpCase
{
	const char *name;
	bool water;
	bool held; // jump held throughout, else released after the press frame
	int peak;  // height in 1/512 pixel above the floor
	int peak_frame;
	int landing_frame; // frames counted from the press frame as 0
};

// Out of water: jump -0x500, gravity 0x50, 0x20 while rising with jump held.
// In still water every one of these is halved, so the frames stay the same
// and the heights halve.
const JumpCase kJumps[] = {
	{"AirHeld", false, true, 24960, 38, 65},
	{"AirTapped", false, false, 10368, 15, 32},
	{"WaterHeld", true, true, 12480, 38, 65},
	{"WaterTapped", true, false, 5184, 15, 32},
};

class JumpTest : public MyCharTest, public testing::WithParamInterface<JumpCase>
{
};

TEST_P(JumpTest, PeakAndLandingMatchTheConstants)
{
	const JumpCase &c = GetParam();
	water = c.water;
	gMC.hit_flags = HIT_FLOOR | (water ? static_cast<unsigned int>(HIT_WATER) : 0u);
	gMC.splashed = water ? 1 : 0;

	int highest = kFloorY;
	int peak_frame = -1;
	int landing = -1;
	for (int f = 0; f < 200 && landing < 0; ++f)
	{
		Frame(c.held || f == 0 ? gKeyJump : 0);
		if (gMC.y < highest)
		{
			highest = gMC.y;
			peak_frame = f;
		}
		if (f > 0 && (gMC.hit_flags & HIT_FLOOR))
			landing = f;
	}
	EXPECT_EQ(kFloorY - highest, c.peak);
	EXPECT_EQ(peak_frame, c.peak_frame);
	EXPECT_EQ(landing, c.landing_frame);
}

INSTANTIATE_TEST_SUITE_P(Jumps, JumpTest, testing::ValuesIn(kJumps),
	[](const testing::TestParamInfo<JumpCase> &i) { return std::string(i.param.name); });

// The four small position helpers that nothing in the game calls: each
// changes only what it names.
TEST_F(MyCharTest, PositionHelpersChangeOnlyWhatTheyName)
{
	gMC.state |= MY_STATE_INSPECT;
	gMC.vx = 0x100;
	gMC.vy = -0x80;
	gMC.target_x = 0x1234;
	const MYCHAR before = gMC;

	int x = 0, y = 0;
	GetMyCharPosition(&x, &y);
	EXPECT_EQ(x, before.x);
	EXPECT_EQ(y, before.y);

	MoveMyChar(0x30000, 0x8000);
	PitMyChar();
	EXPECT_EQ(gMC.x, 0x30000);
	EXPECT_EQ(gMC.y, 0x8000 + 0x4000);
	EXPECT_EQ(gMC.vx, before.vx);
	EXPECT_EQ(gMC.vy, before.vy);
	EXPECT_EQ(gMC.target_x, before.target_x);
	EXPECT_EQ(gMC.state, before.state);

	ResetCheck();
	EXPECT_EQ(gMC.state, before.state & ~MY_STATE_INSPECT);
}

TEST_F(MyCharTest, JumpInUpwardCurrentDoesNothing)
{
	gMC.hit_flags = HIT_FLOOR | HIT_VECT_UP;
	gKeyTrg = gKey = gKeyJump;
	ActMyChar(true);
	// The current pushes up by 0x80 and its own gravity case adds 0x50.
	EXPECT_EQ(gMC.vy, -0x80 + 0x50);
}

// Reference walk on the ground out of water: accelerate by 0x55 while below
// 0x32C, then friction 0x33; x moves only for speeds above 0x33.
TEST_F(MyCharTest, WalkingFromRest)
{
	int ref_vx = 0;
	int ref_x = gMC.x;
	std::vector<int> speeds;
	for (int f = 0; f < 60; ++f)
	{
		Frame(gKeyRight);
		if (ref_vx < 0x32C)
			ref_vx += 0x55;
		ref_vx = ref_vx < 0x33 ? 0 : ref_vx - 0x33;
		if (ref_vx > 0x33)
			ref_x += ref_vx;
		ASSERT_EQ(gMC.vx, ref_vx) << "frame " << f;
		speeds.push_back(gMC.vx);
	}
	// Hand-worked: 0x22 a frame at first, and the first frame does not move.
	EXPECT_EQ(speeds[0], 0x22);
	EXPECT_EQ(speeds[1], 0x44);
	EXPECT_EQ(gMC.x - 0x20000, 38896);
	EXPECT_EQ(gMC.x, ref_x);
	EXPECT_EQ(gMC.direction, FACING_RIGHT);

	// The steady band is a five-frame cycle around the top speed.
	const int cycle[5] = {0x2FD, 0x31F, 0x341, 0x30E, 0x330};
	int start = -1;
	for (int i = 0; i < 5; ++i)
		if (speeds[55] == cycle[i])
			start = i;
	ASSERT_GE(start, 0);
	for (int k = 0; k < 5; ++k)
		EXPECT_EQ(speeds[55 + k], cycle[(start + k) % 5]);

	// Released: friction 0x33 a frame until below 0x33, then 0.
	int frames = 0;
	while (gMC.vx != 0 && frames < 100)
	{
		const int before = gMC.vx;
		Frame(0);
		++frames;
		EXPECT_EQ(gMC.vx, before < 0x33 ? 0 : before - 0x33);
	}
	EXPECT_EQ(frames, (speeds[59] + 0x32) / 0x33);
}

TEST_F(MyCharTest, SlowSpeedsDoNotMoveSideways)
{
	struct Case
	{
		bool water;
		int vx;
		bool moves;
	};
	// vx after friction must exceed the friction itself (0x33, 0x19 in water).
	const Case cases[] = {
		{false, 0x33 + 0x33, false},
		{false, 0x34 + 0x33, true},
		{true, 0x19 + 0x19, false},
		{true, 0x1A + 0x19, true},
	};
	for (const Case &c : cases)
	{
		SetUp();
		gMC.hit_flags = HIT_FLOOR | (c.water ? static_cast<unsigned int>(HIT_WATER) : 0u);
		gMC.splashed = 1;
		gMC.vx = c.vx;
		const int x0 = gMC.x;
		gKey = gKeyTrg = 0;
		ActMyChar(true);
		EXPECT_EQ(gMC.x != x0, c.moves) << c.water << " " << c.vx;
	}
}

TEST_F(MyCharTest, SpeedLimitInStillWaterAndInCurrents)
{
	const struct
	{
		unsigned int flags;
		int limit;
	} cases[] = {{0, 0x5FF}, {HIT_WATER, 0x2FF}, {HIT_WATER | HIT_VECT_DOWN, 0x5FF}};
	for (const auto &c : cases)
	{
		SetUp();
		gMC.hit_flags = c.flags;
		gMC.splashed = 1;
		gMC.vy = 0x700;
		gMC.vx = -0x700;
		ActMyChar(false);
		EXPECT_EQ(gMC.vy, c.limit);
		EXPECT_EQ(gMC.vx, -c.limit);
	}
}

TEST_F(MyCharTest, FourWayThrusterSidewaysRunsOnFuelThenHalves)
{
	floor = false;
	gMC.equip = MY_EQUIP_THRUST_4WAY;
	gMC.hit_flags = HIT_FLOOR;
	Frame(0); // the ground refills the fuel
	ASSERT_EQ(gMC.boost_fuel, 50);
	gMC.hit_flags = 0;
	gMC.vy = 0;
	const int y0 = gMC.y;
	for (int f = 0; f < 50; ++f)
	{
		Frame(gKeyJump | gKeyRight);
		ASSERT_EQ(gMC.boost_mode, 1) << f;
		ASSERT_EQ(gMC.vx, 0x5FF) << f;
		ASSERT_EQ(gMC.vy, 0) << f;
	}
	EXPECT_EQ(gMC.y, y0);
	EXPECT_EQ(gMC.boost_fuel, 0);
	EXPECT_GT(CaretsOfKind(7), 0);
	Frame(gKeyJump | gKeyRight);
	EXPECT_EQ(gMC.boost_mode, 0);
	// Halved to 0x2FF, then the air steering cannot add above the top speed.
	EXPECT_EQ(gMC.vx, 0x2FF);
	EXPECT_EQ(gMC.vy, 0x50);
}

TEST_F(MyCharTest, FourWayThrusterReleaseEarly)
{
	const struct
	{
		long long dir;
		int mode;
		int vx;
		int vy;
	} cases[] = {
		// Up: -0x5FF less 0x20 clamps to -0x5FF; release halves it, then gravity.
		{KEYBIT_ARROW_UP, 2, 0, -0x5FF / 2 + 0x50},
		// Down has no halving.
		{KEYBIT_ARROW_DOWN, 3, 0, 0x5FF},
		{KEYBIT_ARROW_LEFT, 1, -0x5FF / 2, 0x50},
	};
	for (const auto &c : cases)
	{
		SetUp();
		floor = false;
		gMC.equip = MY_EQUIP_THRUST_4WAY;
		gMC.boost_fuel = 50;
		gMC.hit_flags = 0;
		Frame(gKeyJump | c.dir);
		EXPECT_EQ(gMC.boost_mode, c.mode);
		Frame(c.dir);
		EXPECT_EQ(gMC.boost_mode, 0);
		EXPECT_EQ(gMC.vx, c.vx);
		EXPECT_EQ(gMC.vy, c.vy);
	}
}

TEST_F(MyCharTest, UpwardThrusterClimbs)
{
	floor = false;
	gMC.equip = MY_EQUIP_THRUST_UP;
	gMC.boost_fuel = 50;
	gMC.hit_flags = 0;
	gMC.vy = 0x300;
	Frame(gKeyJump);
	// A fall faster than 0x100 is halved, then the thrust takes 0x20.
	EXPECT_EQ(gMC.vy, 0x180 - 0x20);
	for (int f = 1; f < 10; ++f)
		Frame(gKeyJump);
	EXPECT_EQ(gMC.vy, 0x180 - 10 * 0x20);
	EXPECT_EQ(gMC.boost_fuel, 40);
}

TEST_F(MyCharTest, DrowningWithoutFlag)
{
	water = true;
	gMC.hit_flags = HIT_WATER | HIT_FLOOR;
	gMC.splashed = 1;
	gMC.air = 1000;
	for (int f = 0; f < 999; ++f)
		Frame(0);
	EXPECT_EQ(gMC.air, 1);
	EXPECT_EQ(gMC.air_shown, 60);
	EXPECT_TRUE(gMC.state & STATE_ALIVE);
	EXPECT_EQ(CaretsOfKind(8), 0);
	Frame(0);
	EXPECT_FALSE(gMC.state & STATE_ALIVE);
	EXPECT_EQ(CaretsOfKind(8), 1);
	// Not alive: nothing moves any more.
	const int y = gMC.y;
	gMC.vy = 0x100;
	ActMyChar(true);
	EXPECT_EQ(gMC.y, y);
}

// With flag 4000 the stage's own drowning event runs instead: the player
// stays alive and no drowning caret appears.
TEST_F(MyCharTest, DrowningWithFlag4000)
{
	SetNPCFlag(4000);
	water = true;
	gMC.hit_flags = HIT_WATER | HIT_FLOOR;
	gMC.splashed = 1;
	gMC.air = 1000;
	for (int f = 0; f < 1000; ++f)
		Frame(0);
	EXPECT_LE(gMC.air, 0);
	EXPECT_TRUE(gMC.state & STATE_ALIVE);
	EXPECT_EQ(CaretsOfKind(8), 0);
	CutNPCFlag(4000);
}

TEST_F(MyCharTest, AirNotUsedWithoutControlOrWithTank)
{
	gMC.hit_flags = HIT_WATER;
	gMC.splashed = 1;
	gMC.air = 500;
	ActMyChar(false);
	EXPECT_EQ(gMC.air, 500);
	gMC.equip = MY_EQUIP_AIR;
	ActMyChar(true);
	EXPECT_EQ(gMC.air, 1000);
	EXPECT_EQ(gMC.air_shown, 0);
}

TEST_F(MyCharTest, LeavingWaterRefillsAir)
{
	gMC.hit_flags = 0;
	gMC.air = 3;
	gMC.air_shown = 2;
	ActMyChar(true);
	EXPECT_EQ(gMC.air, 1000);
	EXPECT_EQ(gMC.air_shown, 1);
}

TEST_F(MyCharTest, NewGameRecord)
{
	EXPECT_EQ(gMC.state, STATE_ALIVE);
	EXPECT_EQ(gMC.direction, FACING_RIGHT);
	EXPECT_EQ(gMC.life, 3);
	EXPECT_EQ(gMC.max_life, 3);
	EXPECT_EQ(gMC.hit_box.front, 5 * 512);
	EXPECT_EQ(gMC.hit_box.top, 8 * 512);
	EXPECT_EQ(gMC.hit_box.back, 5 * 512);
	EXPECT_EQ(gMC.hit_box.bottom, 8 * 512);
}

TEST_F(MyCharTest, SetMyCharDirectCases)
{
	gMC.vx = 0x100;
	SetMyCharDirect(3);
	EXPECT_EQ(gMC.direction, FACING_RIGHT);
	EXPECT_TRUE(gMC.state & MY_STATE_INSPECT);
	EXPECT_EQ(gMC.vx, 0);

	// An event number that no NPC entry holds changes nothing.
	for (NPCHAR &n : gNPC)
		n.event_no = 0;
	gMC.vx = 0x100;
	SetMyCharDirect(200);
	EXPECT_TRUE(gMC.state & MY_STATE_INSPECT);
	EXPECT_EQ(gMC.vx, 0x100);

	gNPC[NPC_MAX - 1].event_no = 200;
	gNPC[NPC_MAX - 1].x = gMC.x - 1;
	SetMyCharDirect(200);
	EXPECT_EQ(gMC.direction, FACING_LEFT);
	EXPECT_FALSE(gMC.state & MY_STATE_INSPECT);
	EXPECT_EQ(gMC.vx, 0);
	gNPC[NPC_MAX - 1].x = gMC.x;
	SetMyCharDirect(200);
	EXPECT_EQ(gMC.direction, FACING_RIGHT);
	gNPC[NPC_MAX - 1].event_no = 0;
}

TEST_F(MyCharTest, StreamUnitDecayBandIsLopsided)
{
	gMC.unit = 1;
	const struct
	{
		int v;
		int after;
	} cases[] = {{-0x40, 0x40}, {-0x3F, 0}, {0x7F, 0}, {0x80, 0}, {0x100, 0x80}, {-0x100, -0x80}};
	for (const auto &c : cases)
	{
		gMC.vx = c.v;
		gMC.vy = c.v;
		gKey = 0;
		ActMyChar(false);
		EXPECT_EQ(gMC.vx, c.after) << c.v;
		EXPECT_EQ(gMC.vy, c.after) << c.v;
	}
}

TEST_F(MyCharTest, StreamUnitAcceleratesToItsCaps)
{
	floor = false;
	gMC.unit = 1;
	gMC.hit_flags = 0;
	const struct
	{
		long long keys;
		int vx;
		int vy;
	} cases[] = {
		{KEYBIT_ARROW_RIGHT, 0x400, 0},
		{KEYBIT_ARROW_RIGHT | KEYBIT_ARROW_DOWN, 0x30C, 0x30C},
		{KEYBIT_ARROW_LEFT | KEYBIT_ARROW_UP, -0x30C, -0x30C},
		{KEYBIT_ARROW_UP, 0, -0x400},
	};
	for (const auto &c : cases)
	{
		gMC.vx = gMC.vy = 0;
		const int x0 = gMC.x, y0 = gMC.y;
		int sum_x = 0, sum_y = 0;
		for (int f = 0; f < 6; ++f)
		{
			Frame(c.keys);
			sum_x += gMC.vx;
			sum_y += gMC.vy;
		}
		EXPECT_EQ(gMC.vx, c.vx) << c.keys;
		EXPECT_EQ(gMC.vy, c.vy) << c.keys;
		EXPECT_EQ(gMC.x - x0, sum_x) << c.keys;
		EXPECT_EQ(gMC.y - y0, sum_y) << c.keys;
	}
}

TEST_F(MyCharTest, WalkingAnimationSteps)
{
	gMC.hit_flags = HIT_FLOOR;
	gKey = gKeyRight;
	// The counter passes 4 on every fifth call; 1..4 then wraps to 1.
	const int expected[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 1};
	for (int i = 0; i < 20; ++i)
	{
		AnimationMyChar(true);
		ASSERT_EQ(gMC.anim_frame, expected[i]) << i;
	}
	EXPECT_TRUE(gMC.state & MY_STATE_WALKING);
	EXPECT_EQ(gMC.rect.left, 16);
	EXPECT_EQ(gMC.rect.top, 16);

	gKey = gKeyRight | gKeyUp;
	AnimationMyChar(true);
	EXPECT_EQ(gMC.anim_frame, 6);
	EXPECT_EQ(gMC.rect.left, 64);

	gKey = 0;
	gMC.direction = FACING_LEFT;
	AnimationMyChar(true);
	EXPECT_EQ(gMC.anim_frame, 0);
	EXPECT_FALSE(gMC.state & MY_STATE_WALKING);
	EXPECT_EQ(gMC.rect.top, 0);

	const struct
	{
		unsigned char look_up, look_down;
		int vy;
		int frame;
	} air[] = {{1, 1, 0x100, 6}, {0, 1, 0x100, 10}, {0, 0, 1, 1}, {0, 0, 0, 3}};
	gMC.hit_flags = 0;
	for (const auto &a : air)
	{
		gMC.look_up = a.look_up;
		gMC.look_down = a.look_down;
		gMC.vy = a.vy;
		AnimationMyChar(true);
		EXPECT_EQ(gMC.anim_frame, a.frame);
	}
}

} // namespace
