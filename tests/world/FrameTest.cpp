// The camera: easing toward its target, clamping to the map, the shakes and
// the refused arguments.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Boss.h"
#include "Frame.h"
#include "Map.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpChar.h"

namespace
{

// One map cell in world units: 16 pixels of 512 units each.
constexpr int kTile = 0x2000;

class Camera : public testing::Test
{
protected:
	// Zeroing gFrame also leaves its target pointers null, which NoTargetYetOnlyClamps relies on.
	// The 100 x 100 map leaves room for cameras that should not meet the clamp.
	void SetUp() override
	{
		memset(&gFrame, 0, sizeof(gFrame));
		memset(&gMC, 0, sizeof(gMC));
		InitNpChar();
		memset(gBoss, 0, sizeof(gBoss));
		SetMap(100, 100);
		msvc_srand(1);
	}

	void TearDown() override
	{
		SetMap(0, 0);
	}

	// Sets only the dimensions; these camera tests need no tiles.
	static void SetMap(short width, short height)
	{
		gMap.width = width;
		gMap.height = height;
	}

	// Follows the player's target point from camera position (x, y).
	static void FollowFrom(int x, int y, int target_x, int target_y, int wait)
	{
		gFrame.x = x;
		gFrame.y = y;
		gMC.target_x = target_x;
		gMC.target_y = target_y;
		// The camera keeps pointers to the target fields in gMC, not their values, so a later
		// change to them moves the target too.
		SetFrameTargetMyChar(wait);
	}
};

struct EaseCase
{
	const char *name;
	int distance; // from the camera to target - screen centre, world units
	int wait;
	int step; // the first frame's move
};

// Checks the first frame of easing for distances on both sides of zero and around the wait.
class CameraEase : public Camera, public testing::WithParamInterface<EaseCase>
{
};

TEST_P(CameraEase, FirstStepIsDistanceOverWaitTruncatedTowardZero)
{
	const EaseCase c = GetParam();
	const int start = 40 * kTile;
	// Half a screen, 0x14000 by 0xF000 units (160 x 120 pixels), is added because the camera
	// position is the screen's top-left corner while the target belongs at its centre. What
	// remains to travel is exactly c.distance. Starting 40 cells in keeps the clamp out of it.
	FollowFrom(start, start, start + 0x14000 + c.distance, start + 0xF000 + c.distance, c.wait);
	MoveFrame3();
	EXPECT_EQ(gFrame.x, start + c.step);
	EXPECT_EQ(gFrame.y, start + c.step);
}

// 160 pixels over a wait of 16 gives 10 pixels. Distances of 15 and -15 both give 0, so the camera
// may rest up to 15 units short on either side; rounding down would give -1 for the second.
INSTANTIATE_TEST_SUITE_P(Distances, CameraEase,
	testing::Values(
		EaseCase{"TenPixelsOfOneSixty", 160 * 512, 16, 10 * 512},
		EaseCase{"TenPixelsBack", -160 * 512, 16, -10 * 512},
		EaseCase{"LessThanWaitStays", 15, 16, 0},
		EaseCase{"LessThanWaitBackStays", -15, 16, 0},
		EaseCase{"ExactlyWait", 16, 16, 1},
		EaseCase{"WaitOneJumps", 1000, 1, 1000}),
	[](const testing::TestParamInfo<EaseCase> &info) { return std::string(info.param.name); });

TEST_F(Camera, EachEasingStepIsSmallerThanTheLast)
{
	const int start = 40 * kTile;
	FollowFrom(start, start, start + 0x14000 + 160 * 512, start + 0xF000, 16);
	// One more than the expected first step of 5120, so that the strict comparison holds in the
	// first frame as well.
	int previous_step = 10 * 512 + 1;
	int x = start;
	for (int frame = 0; frame < 40; ++frame)
	{
		MoveFrame3();
		const int step = gFrame.x - x;
		x = gFrame.x;
		EXPECT_LE(step, previous_step) << "frame " << frame;
		if (step == 0)
			break;
		EXPECT_LT(step, previous_step) << "frame " << frame;
		previous_step = step;
	}
	// The y distance was zero from the start, so easing along x must not disturb it.
	EXPECT_EQ(gFrame.y, start);
}

struct ClampCase
{
	const char *name;
	short map_width;
	short map_height;
	int x;
	int y;
	int expected_x;
	int expected_y;
};

class CameraClamp : public Camera, public testing::WithParamInterface<ClampCase>
{
};

TEST_P(CameraClamp, SetFramePositionKeepsTheScreenInsideTheMap)
{
	const ClampCase c = GetParam();
	SetMap(c.map_width, c.map_height);
	SetFramePosition(c.x, c.y);
	EXPECT_EQ(gFrame.x, c.expected_x);
	EXPECT_EQ(gFrame.y, c.expected_y);
}

TEST_P(CameraClamp, MoveFrame3ClampsTheEasedPosition)
{
	const ClampCase c = GetParam();
	SetMap(c.map_width, c.map_height);
	// With a wait of 1 the camera covers the whole distance in one frame, so it arrives at (c.x,
	// c.y) before clamping and the SetFramePosition expectations apply here too.
	FollowFrom(0, 0, c.x + 0x14000, c.y + 0xF000, 1);
	MoveFrame3();
	EXPECT_EQ(gFrame.x, c.expected_x);
	EXPECT_EQ(gFrame.y, c.expected_y);
}

// The largest position is (width - 21, height - 16) cells: 79 and 84 on a 100 x 100 map. At the
// low end -511 / 512 truncates to pixel 0 and stays, while -512 is a whole pixel out and becomes
// 0. On a 10 x 12 map the largest position is itself negative, -11 and -4 cells, and it wins over
// 0.
INSTANTIATE_TEST_SUITE_P(Maps, CameraClamp,
	testing::Values(
		ClampCase{"JustLeftOfTheMapStays", 100, 100, -511, -511, -511, -511},
		ClampCase{"FurtherLeftGoesToZero", 100, 100, -512, -4000, 0, 0},
		ClampCase{"AtTheLargest", 100, 100, 79 * kTile, 84 * kTile, 79 * kTile, 84 * kTile},
		ClampCase{"BeyondTheLargest", 100, 100, 79 * kTile + 1, 84 * kTile + 1, 79 * kTile, 84 * kTile},
		ClampCase{"ScreenSizedMap", 21, 16, 5000, 7000, 0, 0},
		ClampCase{"ScreenSizedMapLeft", 21, 16, -600, -600, 0, 0},
		ClampCase{"SmallMapGoesNegative", 10, 12, 0, 0, -11 * kTile, -4 * kTile}),
	[](const testing::TestParamInfo<ClampCase> &info) { return std::string(info.param.name); });

TEST_F(Camera, SetFrameMyCharCentresThePlayerNotTheLookAheadPoint)
{
	gMC.x = 50 * kTile;
	gMC.y = 60 * kTile;
	gMC.target_x = 70 * kTile;
	gMC.target_y = 20 * kTile;
	SetQuake(5);
	SetFrameMyChar();
	EXPECT_EQ(gFrame.x, 50 * kTile - 0x14000);
	EXPECT_EQ(gFrame.y, 60 * kTile - 0xF000);
	// Unlike SetFramePosition, this call lets a running shake go on.
	EXPECT_EQ(gFrame.quake, 5);

	gMC.x = 1000 * kTile;
	SetFrameMyChar();
	EXPECT_EQ(gFrame.x, 79 * kTile);
}

TEST_F(Camera, SetFramePositionStopsBothShakes)
{
	SetQuake(10);
	SetQuake2(10);
	SetFramePosition(kTile, kTile);
	EXPECT_EQ(gFrame.quake, 0);
	EXPECT_EQ(gFrame.quake2, 0);
}

// The shake is added after the clamp, x drawn before y, the strong one first.
TEST_F(Camera, StrongShakeRunsBeforeTheWeakOneAndDrawsXFirst)
{
	// Camera target (0, 0) with a wait of 1: each frame first returns to 0, undoing the previous
	// shake, so the position read afterwards is that frame's shake alone.
	FollowFrom(0, 0, 0x14000, 0xF000, 1); // at the map's top-left corner
	SetQuake(3);
	SetQuake2(2);

	// Draws the expected shakes first, then reseeds so that MoveFrame3 meets the same random
	// sequence. The draws stand in separate statements because their order, x then y, decides
	// which value goes where.
	msvc_srand(77);
	int expected[5][2];
	for (int frame = 0; frame < 5; ++frame)
	{
		const bool strong = frame < 2;
		expected[frame][0] = Random(strong ? -5 : -1, strong ? 5 : 1) * 512;
		expected[frame][1] = Random(strong ? -3 : -1, strong ? 3 : 1) * 512;
	}

	msvc_srand(77);
	// The weak shake's counter stands still during the strong one's two frames, then runs down
	// from 3.
	const int weak_left[5] = {3, 3, 2, 1, 0};
	for (int frame = 0; frame < 5; ++frame)
	{
		MoveFrame3();
		EXPECT_EQ(gFrame.x, expected[frame][0]) << "frame " << frame;
		EXPECT_EQ(gFrame.y, expected[frame][1]) << "frame " << frame;
		EXPECT_EQ(gFrame.quake, weak_left[frame]) << "frame " << frame;
	}
	EXPECT_EQ(gFrame.quake2, 0);

	MoveFrame3();
	EXPECT_EQ(gFrame.x, 0);
	EXPECT_EQ(gFrame.y, 0);
}

TEST_F(Camera, ResetQuakeStopsBoth)
{
	SetQuake(4);
	SetQuake2(4);
	ResetQuake();
	EXPECT_EQ(gFrame.quake, 0);
	EXPECT_EQ(gFrame.quake2, 0);
}

// The search goes by event number alone: entry 3 wins over entry 5 although only the latter has
// its state set. An event that nobody carries leaves both target and wait as they were.
TEST_F(Camera, NpcTargetIsTheFirstEntryWithTheEventAliveOrNot)
{
	gNPC[3].event_no = 7; // not alive
	gNPC[5].event_no = 7;
	gNPC[5].state = 0x80;
	SetFrameTargetNpChar(7, 8);
	EXPECT_EQ(gFrame.target_x, &gNPC[3].x);
	EXPECT_EQ(gFrame.target_y, &gNPC[3].y);
	EXPECT_EQ(gFrame.wait, 8);

	SetFrameTargetNpChar(9, 3); // no entry carries event 9
	EXPECT_EQ(gFrame.target_x, &gNPC[3].x);
	EXPECT_EQ(gFrame.wait, 8);
}

TEST_F(Camera, BossTargetIsThePartsPosition)
{
	// 19 is the highest part accepted; RefusedArgumentsChangeNothing shows 20 turned away.
	SetFrameTargetBoss(19, 4);
	EXPECT_EQ(gFrame.target_x, &gBoss[19].x);
	EXPECT_EQ(gFrame.target_y, &gBoss[19].y);
	EXPECT_EQ(gFrame.wait, 4);
}

TEST_F(Camera, RefusedArgumentsChangeNothing)
{
	SetFrameTargetMyChar(16);
	SetQuake(3);
	SetQuake2(4);
	// Gives the event an owner, so that the call for event 1 below can only be refused for its
	// wait of 0. The wait divides the distance, so zero must not get through.
	gNPC[0].event_no = 1;

	SetFrameTargetMyChar(0);
	SetFrameTargetMyChar(-2);
	SetFrameTargetNpChar(1, 0);
	SetFrameTargetBoss(20, 4);
	SetFrameTargetBoss(-1, 4);
	SetFrameTargetBoss(0, 0);
	SetQuake(-1);
	SetQuake2(-1);

	EXPECT_EQ(gFrame.target_x, &gMC.target_x);
	EXPECT_EQ(gFrame.target_y, &gMC.target_y);
	EXPECT_EQ(gFrame.wait, 16);
	EXPECT_EQ(gFrame.quake, 3);
	EXPECT_EQ(gFrame.quake2, 4);
}

// With null target pointers the easing is skipped, but the clamp still pulls x back to 0 and
// leaves y, which is inside the map.
TEST_F(Camera, NoTargetYetOnlyClamps)
{
	gFrame.x = -4000;
	gFrame.y = 3 * kTile;
	MoveFrame3();
	EXPECT_EQ(gFrame.x, 0);
	EXPECT_EQ(gFrame.y, 3 * kTile);
}

} // namespace
