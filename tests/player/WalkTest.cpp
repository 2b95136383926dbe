// The player's movement and the tile code together on the built new-game
// stage: walking at full speed over the mound of its floor (a rising slope
// pair, two blocks, a falling pair) never leaves the floor, and a recorded
// input sequence replayed gives the same positions and random state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Caret.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Main.h"
#include "Map.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "MycHit.h"

namespace
{

const int kTile = 0x2000;
// The new-game floor: its top is tile row 12; the mound stands on row 11
// from tile 4 (rising pair 4, 5; blocks 6, 7; falling pair 8, 9).
const int kFloorRow = 11;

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

struct Step
{
	int frames;
	long long keys;
};

// Runs the recorded input and returns the position of every frame followed
// by the random generator's next value.
std::vector<int> Replay()
{
	static const Step kInput[] = {
		{20, 0}, {60, KEYBIT_ARROW_RIGHT}, {1, KEYBIT_ARROW_RIGHT | KEYBIT_Z}, {30, KEYBIT_ARROW_RIGHT | KEYBIT_Z},
		{40, KEYBIT_ARROW_RIGHT}, {25, 0}, {50, KEYBIT_ARROW_LEFT}, {12, KEYBIT_Z}, {40, KEYBIT_ARROW_LEFT | KEYBIT_ARROW_UP},
		{80, KEYBIT_ARROW_RIGHT}, {30, KEYBIT_ARROW_DOWN}, {100, KEYBIT_ARROW_RIGHT}, {20, KEYBIT_Z}, {60, KEYBIT_ARROW_LEFT},
	};
	std::vector<int> trace;
	for (const Step &step : kInput)
		for (int i = 0; i < step.frames; ++i)
		{
			gKeyTrg = step.keys & ~gKey;
			gKey = step.keys;
			ActMyChar(true);
			ResetMyCharFlag();
			HitMyCharMap();
			AnimationMyChar(true);
			trace.push_back(gMC.x);
			trace.push_back(gMC.y);
		}
	trace.push_back(msvc_rand());
	return trace;
}

TEST_F(Walk, ReplayingARecordedInputGivesTheSameRun)
{
	msvc_srand(12345);
	const std::vector<int> first = Replay();

	InitCaret();
	InitMyChar();
	SetMyCharPosition(2 * kTile, kFloorRow * kTile);
	gKey = gKeyTrg = 0;
	msvc_srand(12345);
	const std::vector<int> second = Replay();

	ASSERT_GT(first.size(), 1000u);
	EXPECT_EQ(first, second);
	// The run went somewhere: not a replay of standing still.
	EXPECT_NE(first[0], first[first.size() - 3]);
}

} // namespace
