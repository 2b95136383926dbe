// The player's movement and the tile code together on the built new-game
// stage: walking at full speed over the mound of its floor (a rising slope
// pair, two blocks, a falling pair) never leaves the floor; the speed of a
// walk and the path of a standing jump follow the physics constants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Back.h"
#include "Caret.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Main.h"
#include "Map.h"
#include "MyChar.h"
#include "MycHit.h"

namespace
{

constexpr int kTile = 0x2000;
// The new-game floor: its top is tile row 12; the mound stands on row 11
// from tile 4 (rising pair 4, 5; blocks 6, 7; falling pair 8, 9).
constexpr int kFloorRow = 11;

class Walk : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		// A folder of its own per test: the tests run in parallel processes.
		const std::string folder = headless::MakeModuleFolder(std::string("player_walk_") + testing::UnitTest::GetInstance()->current_test_info()->name());
		ASSERT_FALSE(folder.empty());
		gModulePath = folder;
		gDataPath = folder + "/data";
		ASSERT_TRUE(InitMapData2());
		ASSERT_TRUE(LoadAttributeData("Stage/Grotto.qva"));
		ASSERT_TRUE(LoadMapData2("Stage/Start.qvm"));

		gKeyLeft = KEYBIT_ARROW_LEFT;
		gKeyRight = KEYBIT_ARROW_RIGHT;
		gKeyUp = KEYBIT_ARROW_UP;
		gKeyDown = KEYBIT_ARROW_DOWN;
		gKeyJump = KEYBIT_Z;
		gKeyShot = KEYBIT_X;
		gKey = gKeyTrg = 0;
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		InitCaret();
		InitMyChar();
		SetMyCharPosition(2 * kTile, kFloorRow * kTile);
		// No background loaded: put the water line far below the stage, or
		// the whole stage would count as under water.
		gWaterY = 0x1E0000;
	}

	void TearDown() override { EndMapData(); }

	// The player's part of one action frame with `held` keys down.
	static void Frame(long long held)
	{
		gKeyTrg = held & ~gKey;
		gKey = held;
		ActMyChar(true);
		ResetMyCharFlag();
		HitMyCharMap();
		AnimationMyChar(true);
	}
};

TEST_F(Walk, FullSpeedOverBothSlopePairsKeepsToTheFloor)
{
	for (int i = 0; i < 30; ++i)
		Frame(0);
	ASSERT_TRUE(gMC.hit_flags & HIT_FLOOR);
	const int ground_y = gMC.y;

	const unsigned int on_ground = HIT_FLOOR | HIT_SLOPE_RISE | HIT_SLOPE_FALL;
	int highest = ground_y;
	int frames = 0;
	// Right until the player has passed the falling pair (tile 9) well.
	while (gMC.x < 11 * kTile && frames < 400)
	{
		Frame(KEYBIT_ARROW_RIGHT);
		++frames;
		EXPECT_TRUE(gMC.hit_flags & on_ground) << "frame " << frames << " at x " << gMC.x / 512;
		if (gMC.y < highest)
			highest = gMC.y;
	}
	ASSERT_LT(frames, 400);
	// Over the mound a whole tile higher, and back on the floor after it.
	EXPECT_LE(highest, ground_y - kTile + 0x200);
	EXPECT_EQ(gMC.y, ground_y);

	// And back to the left the same way.
	frames = 0;
	while (gMC.x > 3 * kTile && frames < 400)
	{
		Frame(KEYBIT_ARROW_LEFT);
		++frames;
		EXPECT_TRUE(gMC.hit_flags & on_ground) << "frame " << frames << " at x " << gMC.x / 512;
	}
	EXPECT_EQ(gMC.y, ground_y);
}

// A dry room of its own, so that the figures below hold whatever the demo's
// stages become: open air (tile 0, attribute 0) over a solid floor (tile 1,
// attribute 0x41) along row 12, the player standing on it at tile 5.
class FlatFloor : public Walk
{
protected:
	void SetUp() override
	{
		Walk::SetUp();
		gMap.width = 30;
		gMap.height = 20;
		for (int i = 0; i < 30 * 20; ++i)
			gMap.tiles[i] = i / 30 == 12 ? 1 : 0;
		gMap.attributes[0] = 0x00;
		gMap.attributes[1] = 0x41;
		SetMyCharPosition(5 * kTile, 11 * kTile);
	}
};

// Walking right from a standstill on flat floor, out of water: each frame
// adds the ground acceleration 0x55 and takes off the friction 0x33, a net
// 34 a frame, so vx = 34 n after frame n. The first frame's 34 does not pass
// the friction (51) and moves nothing; after that x gains vx each frame:
// 34 (2 + 3 + ... + n) = 34 (n (n + 1) / 2 - 1). Frame 24 reaches 816; at
// 816 the top speed 0x32C (812) is passed, so frame 25 only loses the
// friction (765), frame 26 gains again (799), frame 27 too (833).
TEST_F(FlatFloor, WalkingRightGathersSpeedUpToTheTopSpeed)
{
	for (int i = 0; i < 30; ++i)
		Frame(0);
	ASSERT_TRUE(gMC.hit_flags & HIT_FLOOR);
	ASSERT_EQ(gMC.vx, 0);
	const int x0 = gMC.x;
	const int y0 = gMC.y;

	struct Expected
	{
		int frame, vx, moved;
	};
	const Expected expected[] = {
		{1, 34, 0},
		{2, 68, 68},
		{3, 102, 170},
		{10, 340, 1836},
		{24, 816, 10166},
		{25, 765, 10931},
		{26, 799, 11730},
		{27, 833, 12563},
	};
	size_t next = 0;
	for (int frame = 1; frame <= 27; ++frame)
	{
		Frame(KEYBIT_ARROW_RIGHT);
		if (expected[next].frame != frame)
			continue;
		EXPECT_EQ(gMC.vx, expected[next].vx) << "frame " << frame;
		EXPECT_EQ(gMC.x - x0, expected[next].moved) << "frame " << frame;
		EXPECT_EQ(gMC.y, y0) << "frame " << frame;
		EXPECT_EQ(gMC.direction, FACING_RIGHT);
		++next;
	}
	EXPECT_EQ(next, sizeof(expected) / sizeof(expected[0]));
}

// A standing jump with the jump key held throughout: the jump speed -0x500
// plus the rising gravity 0x20 gives -1248 in the first frame, and each
// frame adds 32 until vy reaches 0 in frame 40. The rise is 1248 + 1216 +
// ... + 32 = 39 (1248 + 32) / 2 = 24960 units, reached after frame 39.
// From frame 41 the full gravity 0x50 pulls: vy = 80 m in frame 40 + m, the
// drop 80 m (m + 1) / 2, until vy is held at 0x5FF (1535) from m = 20 (the
// drop at m = 19 is 15200, then 1535 a frame). The player does not move
// sideways.
TEST_F(FlatFloor, StandingJumpRisesAndFallsByTheConstants)
{
	for (int i = 0; i < 30; ++i)
		Frame(0);
	ASSERT_TRUE(gMC.hit_flags & HIT_FLOOR);
	const int x0 = gMC.x;
	const int ground = gMC.y;

	struct Expected
	{
		int frame, vy, above; // above the ground, in units
	};
	const Expected expected[] = {
		{1, -1248, 1248},
		{2, -1216, 2464},
		{10, -960, 11040},
		{39, -32, 24960},
		{40, 0, 24960},
		{41, 80, 24880},
		{42, 160, 24720},
		{59, 1520, 9760},
		{60, 1535, 8225},
		{61, 1535, 6690},
	};
	size_t next = 0;
	for (int frame = 1; frame <= 61; ++frame)
	{
		Frame(KEYBIT_Z);
		if (expected[next].frame != frame)
			continue;
		EXPECT_EQ(gMC.vy, expected[next].vy) << "frame " << frame;
		EXPECT_EQ(ground - gMC.y, expected[next].above) << "frame " << frame;
		EXPECT_EQ(gMC.x, x0);
		EXPECT_FALSE(gMC.hit_flags & HIT_FLOOR) << "frame " << frame;
		++next;
	}
	EXPECT_EQ(next, sizeof(expected) / sizeof(expected[0]));

	// 6690 - 4 x 1535 = 550 above the ground after frame 65; frame 66 lands.
	for (int frame = 62; frame <= 65; ++frame)
		Frame(KEYBIT_Z);
	EXPECT_EQ(ground - gMC.y, 550);
	Frame(KEYBIT_Z);
	EXPECT_EQ(gMC.y, ground);
	EXPECT_TRUE(gMC.hit_flags & HIT_FLOOR);
}

} // namespace
