// The bouncing fire ball and the trails that shots leave behind them.
#include "BulletFixture.h"

#include <ostream>

#include "MycHit.h"

namespace bullettest
{
namespace
{

constexpr int kX0 = 0x40000;
constexpr int kY0 = 0x40000;

// The first pass sets the speed without moving. In the next the ball turns, gains a fall of 0x55
// and moves by its new speed, all in one step, so a flag set between two passes acts at once.
TEST_F(BulletTest, FireBallTurnsAtTheWallItFaces)
{
	SetBullet(7, kX0, kY0, FACING_LEFT);
	ActBullet();
	EXPECT_EQ(gBul[0].vx, -0x400);
	EXPECT_EQ(gBul[0].x, kX0);

	gBul[0].hit_flags = HIT_WALL_LEFT;
	ActBullet();
	EXPECT_EQ(gBul[0].direction, FACING_RIGHT);
	EXPECT_EQ(gBul[0].x, kX0 + 0x400);
	EXPECT_EQ(gBul[0].y, kY0 + 0x55) << "it falls as it goes";
	EXPECT_EQ(Sounds(34), 1);
	EXPECT_EQ(gBul[0].rect.top, 16) << "the right-facing frames";

	// Falling it never gets faster than 0x3FF.
	gBul[0].hit_flags = 0;
	// Each step adds 0x55, which is 85, so the limit of 1023 is reached in the 13th falling step.
	// One step was made above, and 20 more leave time to show that the speed then holds.
	Run(20);
	EXPECT_EQ(gBul[0].vy, 0x3FF);
	EXPECT_EQ(Sounds(34), 1);
}

TEST_F(BulletTest, FireBallBouncesOffTheFloor)
{
	SetBullet(8, kX0, kY0, FACING_RIGHT);
	ActBullet();
	gBul[0].hit_flags = HIT_FLOOR;
	ActBullet();
	EXPECT_EQ(gBul[0].x, kX0 + 0x400);
	// This is a bounce of -0x400 with one fall step of 0x55 already added: -1024 + 85 = -939, or
	// -0x3AB.
	EXPECT_EQ(gBul[0].y, kY0 - 0x3AB);
	EXPECT_EQ(gBul[0].vy, -0x3AB);
	EXPECT_EQ(Sounds(34), 1);
}

TEST_F(BulletTest, FireBallCaughtBetweenTwoSurfacesEnds)
{
	for (unsigned int flags : {HIT_WALL_LEFT | HIT_WALL_RIGHT, HIT_CEILING | HIT_FLOOR})
	{
		// Emptying the array puts the ball in slot 0 again, and emptying the logs keeps the counts
		// below to one round.
		InitBullet();
		spy->carets.clear();
		spy->sounds.clear();
		SetBullet(9, kX0, kY0, FACING_RIGHT);
		ActBullet();
		gBul[0].hit_flags = flags;
		ActBullet();
		EXPECT_FALSE(gBul[0].state & STATE_ALIVE) << flags;
		EXPECT_EQ(Carets(2), 1) << flags;
		EXPECT_EQ(Sounds(28), 1) << flags;
	}
}

struct ThrowCase
{
	const char *name;
	int direction;
	int player_vx;
	int player_facing;
	int vx;
	int vy;
	int facing; // of the ball after its first frame
};

void PrintTo(const ThrowCase &c, std::ostream *os)
{
	*os << c.name;
}

class FireBallThrow : public BulletTest, public testing::WithParamInterface<ThrowCase>
{
};

TEST_P(FireBallThrow, UpAndDownTakeThePlayersSpeed)
{
	const ThrowCase c = GetParam();
	gMC.vx = c.player_vx;
	gMC.direction = c.player_facing;
	SetBullet(7, kX0, kY0, c.direction);
	ActBullet();
	EXPECT_EQ(gBul[0].vx, c.vx);
	EXPECT_EQ(gBul[0].vy, c.vy);
	EXPECT_EQ(gBul[0].direction, c.facing);
}

// A throw to the right ignores the player's speed. Upward, the ball takes that speed plus 0x80
// toward the side the player faces: -0x300 facing left gives -0x380. Downward it takes the speed
// as it is. In both cases the ball's own facing follows the player's speed, not its own:
// UpFacingLeftStill moves at -0x80 and yet faces right.
INSTANTIATE_TEST_SUITE_P(Throws, FireBallThrow,
	testing::Values(
		ThrowCase{"Right", FACING_RIGHT, -0x300, FACING_LEFT, 0x400, 0, FACING_RIGHT},
		ThrowCase{"UpFacingRight", FACING_UP, 0x100, FACING_RIGHT, 0x180, -0x5FF, FACING_RIGHT},
		ThrowCase{"UpFacingLeftMoving", FACING_UP, -0x300, FACING_LEFT, -0x380, -0x5FF, FACING_LEFT},
		ThrowCase{"UpFacingLeftStill", FACING_UP, 0, FACING_LEFT, -0x80, -0x5FF, FACING_RIGHT},
		ThrowCase{"DownMovingLeft", FACING_DOWN, -0x200, FACING_RIGHT, -0x200, 0x5FF, FACING_LEFT},
		ThrowCase{"DownStill", FACING_DOWN, 0, FACING_LEFT, 0, 0x5FF, FACING_RIGHT}),
	[](const testing::TestParamInfo<ThrowCase> &info) { return std::string(info.param.name); });

struct TrailCase
{
	const char *name;
	int kind;
	int direction;
	int first_frame; // the first frame that leaves a trail NPC
	int type;
	int trail_direction; // -1: the frame shown (plus 3 for the third level)
};

void PrintTo(const TrailCase &c, std::ostream *os)
{
	*os << c.name;
}

class Trail : public BulletTest, public testing::WithParamInterface<TrailCase>
{
};

// The passes before first_frame must leave nothing. The position is saved just before the spawning
// pass because smoke is placed where the shot was, while the other trails use the position after
// the move.
TEST_P(Trail, LeavesItsTrailNpc)
{
	const TrailCase c = GetParam();
	SetBullet(c.kind, kX0, kY0, c.direction);
	for (int n = 1; n < c.first_frame; ++n)
		ActBullet();
	EXPECT_TRUE(spy->npcs.empty());

	const int x = gBul[0].x;
	const int y = gBul[0].y;
	ActBullet();
	ASSERT_EQ(spy->npcs.size(), 1u);
	const NpcCall &npc = spy->npcs[0];
	EXPECT_EQ(npc.type, c.type);
	EXPECT_EQ(npc.start, 0x100);
	if (c.trail_direction >= 0)
	{
		EXPECT_EQ(npc.direction, c.trail_direction);
	}

	switch (c.type)
	{
	case 127:
	case 128:
		// A still mark at the round's new position.
		EXPECT_EQ(npc.x, gBul[0].x);
		EXPECT_EQ(npc.y, gBul[0].y);
		EXPECT_EQ(npc.vx, 0);
		EXPECT_EQ(npc.vy, 0);
		break;
	case 129:
		// A rising orb showing the shot's frame.
		EXPECT_EQ(npc.x, gBul[0].x);
		EXPECT_EQ(npc.vx, 0);
		EXPECT_EQ(npc.vy, -0x200);
		// A shot showing frame 1 gives direction 1 at kind 2, but 4 at kinds 3 and 9.
		EXPECT_EQ(npc.direction, gBul[0].anim_frame + (c.kind == 3 || c.kind == 9 ? 3 : 0));
		break;
	case 4:
		// Smoke where the lance was, drifting on along its flight.
		EXPECT_EQ(npc.x, x);
		EXPECT_EQ(npc.y, y);
		// This expects flight to the right, so a row of type 4 with another direction would need
		// its own expected drift. The sideways part varies and is only bounded.
		EXPECT_EQ(npc.vx, 0x200);
		EXPECT_LE(npc.vy, 0x200);
		EXPECT_GE(npc.vy, -0x200);
		break;
	}
}

INSTANTIATE_TEST_SUITE_P(Kinds, Trail,
	testing::Values(
		TrailCase{"WaveLevel2", 2, FACING_LEFT, 1, 129, -1},
		TrailCase{"WaveLevel3", 3, FACING_UP, 1, 129, -1},
		TrailCase{"FireBallLevel3", 9, FACING_RIGHT, 1, 129, -1},
		TrailCase{"MachineGunLevel2Across", 11, FACING_RIGHT, 2, 127, 0},
		TrailCase{"MachineGunLevel2Along", 11, FACING_UP, 2, 127, 1},
		TrailCase{"MachineGunLevel3", 12, FACING_DOWN, 2, 128, FACING_DOWN},
		TrailCase{"LanceLevel1", 34, FACING_RIGHT, 2, 4, FACING_RIGHT},
		TrailCase{"AllyLance", 43, FACING_RIGHT, 2, 4, FACING_RIGHT}),
	[](const testing::TestParamInfo<TrailCase> &info) { return std::string(info.param.name); });

// All three levels fly together, so a total of 3 leaves no room for smoke from kinds 35 and 36.
TEST_F(BulletTest, LanceSmokesEveryFourthFrameAtLevelOneOnly)
{
	SetBullet(34, kX0, kY0, FACING_LEFT);
	SetBullet(35, kX0, kY0, FACING_LEFT);
	SetBullet(36, kX0, kY0, FACING_LEFT);
	Run(10);
	EXPECT_EQ(spy->npcs.size(), 3u) << "frames 2, 6 and 10 of the first lance";
	for (const NpcCall &npc : spy->npcs)
		EXPECT_EQ(npc.vx, -0x200);
}

} // namespace
} // namespace bullettest
