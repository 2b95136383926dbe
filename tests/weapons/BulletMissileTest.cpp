// Missiles and super missiles: their acceleration up to the top speed, the
// lifetime, the exhaust trail, the explosion on a hit or on the wall ahead,
// and the explosions' smoke. Expected flights come from the constants by a
// small integrator, not from the bullet code.
#include "BulletFixture.h"

#include <cstdlib>
#include <ostream>
#include <vector>

#include "MycHit.h"

namespace bullettest
{
namespace
{

// One flight to integrate: accel is added to the speed in each pass up to max_speed, and range is
// the number of passes the missile survives.
struct FlightCase
{
	const char *name;
	int kind;
	int direction;
	int accel;
	int max_speed;
	int range;
	int trail_direction; // of the exhaust puffs, which point back
};

void PrintTo(const FlightCase &c, std::ostream *os)
{
	*os << c.name;
}

// Unit vector of a direction.
int StepX(int direction)
{
	return direction == FACING_LEFT ? -1 : direction == FACING_RIGHT ? 1
																	 : 0;
}

int StepY(int direction)
{
	return direction == FACING_UP ? -1 : direction == FACING_DOWN ? 1
																  : 0;
}

class MissileFlight : public BulletTest, public testing::WithParamInterface<FlightCase>
{
};

// The expected path is built up beside the bullet and compared after each pass, so a wrong step
// shows up in the frame where it happens. The missile lives for range passes and ends in the next
// one, leaving a caret of kind 3 but no explosion bullet.
TEST_P(MissileFlight, AcceleratesToTopSpeedAndEndsAtRange)
{
	const FlightCase c = GetParam();
	const int x0 = 0x80000;
	const int y0 = 0x60000;
	SetBullet(c.kind, x0, y0, c.direction);

	int speed = 0;
	long long along = 0;
	for (int n = 1; n <= c.range; ++n)
	{
		ActBullet();
		// The speed is raised and capped before it is added, so the missile moves in its very
		// first pass. With 0x80 a pass it covers 0x80, then 0x180 in all, and reaches 0xA00 in
		// pass 20; the super missile needs 10 passes for 0x1400.
		speed = std::min(speed + c.accel, c.max_speed);
		along += speed;
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << "frame " << n;
		ASSERT_EQ(gBul[0].x, x0 + StepX(c.direction) * along) << "frame " << n;
		ASSERT_EQ(gBul[0].y, y0 + StepY(c.direction) * along) << "frame " << n;

		if (n == 3)
		{
			// The first puff, 0x1000 behind it.
			ASSERT_EQ(Carets(7), 1);
			const CaretCall &puff = spy->carets.back();
			EXPECT_EQ(puff.x, gBul[0].x - StepX(c.direction) * 0x1000);
			EXPECT_EQ(puff.y, gBul[0].y - StepY(c.direction) * 0x1000);
			EXPECT_EQ(puff.direction, c.trail_direction);
		}
	}
	EXPECT_EQ(speed, c.max_speed) << "top speed reached within the range";
	// A puff comes in each third pass and the division drops the rest: a range of 50 gives 16
	// puffs, 70 gives 23.
	EXPECT_EQ(Carets(7), c.range / 3);
	EXPECT_EQ(Carets(3), 0);

	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	ASSERT_EQ(Carets(3), 1);
	EXPECT_EQ(spy->carets.back().x, gBul[0].x);
	EXPECT_EQ(spy->carets.back().y, gBul[0].y);
	EXPECT_EQ(AliveCount(), 0) << "running out of range does not explode";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissileFlight,
	testing::Values(
		FlightCase{"Level1Right", 13, FACING_RIGHT, 0x80, 0xA00, 50, FACING_LEFT},
		FlightCase{"Level1Up", 13, FACING_UP, 0x80, 0xA00, 50, FACING_DOWN},
		FlightCase{"Level2Left", 14, FACING_LEFT, 0x80, 0xA00, 70, FACING_RIGHT},
		FlightCase{"Level2Down", 14, FACING_DOWN, 0x80, 0xA00, 70, FACING_UP},
		FlightCase{"SuperLevel1Right", 28, FACING_RIGHT, 0x200, 0x1400, 30, FACING_LEFT},
		FlightCase{"SuperLevel2Up", 29, FACING_UP, 0x200, 0x1400, 40, FACING_DOWN}),
	[](const testing::TestParamInfo<FlightCase> &info) { return std::string(info.param.name); });

// The shot flying right gets 0x1000, or 8 pixels, in its w fields, and the one flying down gets it
// in its h fields. The other side of the enemy box is 2 pixels in both.
TEST_F(BulletTest, SuperMissileWidensItsBoxesAcrossItsFlight)
{
	SetBullet(28, 0, 0, FACING_RIGHT);
	SetBullet(28, 0, 0, FACING_DOWN);
	ActBullet();
	EXPECT_EQ(gBul[0].enemy_w, 0x1000);
	EXPECT_EQ(gBul[0].block_w, 0x1000);
	EXPECT_EQ(gBul[0].enemy_h, 2 * 512);
	EXPECT_EQ(gBul[1].enemy_h, 0x1000);
	EXPECT_EQ(gBul[1].block_h, 0x1000);
	EXPECT_EQ(gBul[1].enemy_w, 2 * 512);
}

// The missile does not move in the pass that explodes it, so the explosion sits at the position
// saved before. It lands in slot 1 because the missile still holds slot 0 when it is placed.
TEST_F(BulletTest, MissileHitOnceExplodesInItsNextStep)
{
	SetBullet(14, 0x40000, 0x40000, FACING_RIGHT);
	Run(2);
	const int x = gBul[0].x;
	const int y = gBul[0].y;
	gBul[0].hits_left = 9;
	ActBullet();

	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	ASSERT_TRUE(gBul[1].state & STATE_ALIVE);
	EXPECT_EQ(gBul[1].bullet_code, 17);
	EXPECT_EQ(gBul[1].x, x);
	EXPECT_EQ(gBul[1].y, y);
	// The explosion, in a later slot, starts in the same pass.
	EXPECT_EQ(Sounds(44), 1);
}

struct AheadCase
{
	const char *name;
	int kind;
	int direction;
	unsigned int flags;
	int explosion; // 0: flies on
};

void PrintTo(const AheadCase &c, std::ostream *os)
{
	*os << c.name;
}

class MissileWall : public BulletTest, public testing::WithParamInterface<AheadCase>
{
};

TEST_P(MissileWall, ExplodesOnlyOnTheWallAhead)
{
	const AheadCase c = GetParam();
	SetBullet(c.kind, 0x40000, 0x40000, c.direction);
	ActBullet();
	gBul[0].hit_flags = c.flags;
	ActBullet();

	if (c.explosion == 0)
	{
		EXPECT_TRUE(gBul[0].state & STATE_ALIVE);
		EXPECT_EQ(AliveCount(), 1);
	}
	else
	{
		EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
		EXPECT_EQ(gBul[1].bullet_code, c.explosion);
		// The count is one in both branches: either the missile alone or the explosion alone.
		EXPECT_EQ(AliveCount(), 1);
	}
}

// Slopes and sloped ceilings stop just one side: HIT_SLOPE_RISE and HIT_CEIL_FALL count as ahead
// when flying right, HIT_SLOPE_FALL and HIT_CEIL_RISE when flying left. Where there is an
// explosion, its kind is the missile's plus 3, as in 13 to 16.
INSTANTIATE_TEST_SUITE_P(Flags, MissileWall,
	testing::Values(
		AheadCase{"RightWallRight", 13, FACING_RIGHT, HIT_WALL_RIGHT, 16},
		AheadCase{"RightCeilingFall", 13, FACING_RIGHT, HIT_CEIL_FALL, 16},
		AheadCase{"RightSlopeRise", 13, FACING_RIGHT, HIT_SLOPE_RISE, 16},
		AheadCase{"RightWallLeft", 13, FACING_RIGHT, HIT_WALL_LEFT, 0},
		AheadCase{"RightSlopeFall", 13, FACING_RIGHT, HIT_SLOPE_FALL, 0},
		AheadCase{"LeftWallLeft", 15, FACING_LEFT, HIT_WALL_LEFT, 18},
		AheadCase{"LeftCeilingRise", 15, FACING_LEFT, HIT_CEIL_RISE, 18},
		AheadCase{"LeftSlopeFall", 15, FACING_LEFT, HIT_SLOPE_FALL, 18},
		AheadCase{"LeftFloor", 15, FACING_LEFT, HIT_FLOOR, 0},
		AheadCase{"UpCeiling", 14, FACING_UP, HIT_CEILING, 17},
		AheadCase{"UpFloor", 14, FACING_UP, HIT_FLOOR, 0},
		AheadCase{"DownFloor", 13, FACING_DOWN, HIT_FLOOR, 16},
		AheadCase{"DownCeiling", 13, FACING_DOWN, HIT_CEILING, 0},
		AheadCase{"SuperRightWall", 30, FACING_RIGHT, HIT_WALL_RIGHT, 33},
		AheadCase{"SuperDownFloor", 29, FACING_DOWN, HIT_FLOOR, 32},
		AheadCase{"SuperUpBlock", 28, FACING_UP, HIT_BLOCK, 0}),
	[](const testing::TestParamInfo<AheadCase> &info) { return std::string(info.param.name); });

// The acceleration is read from anim_frame. The step of the cycle carries over from shot to shot,
// even across InitBullet, so the first value depends on what was fired earlier and is not assumed.
// Four shots make three transitions, enough to go once round the cycle.
TEST_F(BulletTest, LevelThreeMissilesCycleThroughThreeAccelerations)
{
	struct Family
	{
		int kind;
		std::vector<int> cycle;
	};
	const Family families[] = {
		{15, {0x40, 0x33, 0x80}},
		{30, {0x100, 0xAA, 0x200}},
	};
	for (const Family &f : families)
	{
		std::vector<int> seen;
		for (int shot = 0; shot < 4; ++shot)
		{
			InitBullet();
			gMC.y = 0x40000;
			SetBullet(f.kind, 0, 0x40000, FACING_RIGHT);
			ActBullet();
			seen.push_back(gBul[0].anim_frame);
			// Fired level with the player: it starts away from the player's
			// line and is steered back toward its own.
			EXPECT_EQ(gBul[0].vy, -0x100 - (f.kind == 15 ? 0x20 : 0x40));
		}
		// Each shot takes the next step of the cycle.
		for (int i = 0; i + 1 < 4; ++i)
		{
			// The value seen is looked up and its successor expected next: 0x33 is at index 1, so
			// 0x80 must follow, and after index 2 the remainder leads back to 0x40. The assertion
			// stops an unknown value from indexing past the list.
			size_t at = 0;
			while (at < f.cycle.size() && f.cycle[at] != seen[i])
				++at;
			ASSERT_LT(at, f.cycle.size()) << "kind " << f.kind << " acceleration " << seen[i];
			EXPECT_EQ(seen[i + 1], f.cycle[(at + 1) % 3]) << "kind " << f.kind << " shot " << i + 1;
		}
	}
}

// One explosion and its smoke. In these rows puffs is last_frame divided by 3 and rounded up: 11
// gives 4, 16 gives 6.
struct BlastCase
{
	int kind;
	int last_frame; // the frame in which it ends
	int puffs;
	int spread; // pixels
	int range;  // world units passed to the smoke
};

void PrintTo(const BlastCase &c, std::ostream *os)
{
	*os << "kind " << c.kind;
}

class Explosion : public BulletTest, public testing::WithParamInterface<BlastCase>
{
};

// The explosion shows no picture of its own, so its rectangle stays empty while it lives, and it
// makes its sound once. Puffs are scattered at random, so they are checked against the spread,
// with x a whole number of pixels away.
TEST_P(Explosion, SmokesAroundItselfAndEnds)
{
	const BlastCase c = GetParam();
	const int x = 0x50000;
	const int y = 0x30000;
	SetBullet(c.kind, x, y, FACING_LEFT);
	for (int n = 1; n < c.last_frame; ++n)
	{
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << "frame " << n;
		EXPECT_TRUE(SameRect(gBul[0].rect, RECT{0, 0, 0, 0}));
	}
	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);

	EXPECT_EQ(Sounds(44), 1);
	ASSERT_EQ(static_cast<int>(spy->smokes.size()), c.puffs);
	for (const SmokeCall &s : spy->smokes)
	{
		EXPECT_LE(std::abs(s.x - x), c.spread * 512);
		EXPECT_LE(std::abs(s.y - y), c.spread * 512);
		EXPECT_EQ((s.x - x) % 512, 0);
		EXPECT_EQ(s.range, c.range);
		EXPECT_EQ(s.count, 2);
	}
}

INSTANTIATE_TEST_SUITE_P(Kinds, Explosion,
	testing::Values(
		BlastCase{16, 11, 4, 16, 16 * 512},
		BlastCase{17, 16, 6, 32, 16 * 512},
		BlastCase{18, 6, 2, 40, 16 * 512},
		BlastCase{31, 11, 4, 16, 12 * 512},
		BlastCase{32, 15, 5, 32, 12 * 512},
		BlastCase{33, 7, 3, 40, 12 * 512}),
	[](const testing::TestParamInfo<BlastCase> &info) { return "Kind" + std::to_string(info.param.kind); });

} // namespace
} // namespace bullettest
