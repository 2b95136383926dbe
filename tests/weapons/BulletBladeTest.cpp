// The bubble wand's spine, the great blade and the edges it throws: speeds,
// positions frame by frame, damage, frames and when each ends.
#include "BulletFixture.h"

#include <cstdlib>
#include <ostream>
#include <vector>

#include "MycHit.h"

namespace bullettest
{
namespace
{

class Spine : public BulletTest, public testing::WithParamInterface<int>
{
};

// The first pass picks the velocity without moving, passes 2 to 32 make 31 moves, and pass 33 ends
// the spine with a caret of kind 3. The speed is random, so it is bounded rather than fixed, and
// the expected end point is worked out from the velocity the bullet reports.
TEST_P(Spine, FliesAtAFixedRandomSpeedUntilItsRange)
{
	const int direction = GetParam();
	const bool across = direction == FACING_LEFT || direction == FACING_RIGHT;
	const RECT frames[2] = {across ? RECT{224, 0, 232, 8} : RECT{224, 8, 232, 16},
		across ? RECT{232, 0, 240, 8} : RECT{232, 8, 240, 16}};
	const int x0 = 0x40000;
	const int y0 = 0x40000;
	SetBullet(22, x0, y0, direction);

	ActBullet();
	EXPECT_EQ(gBul[0].x, x0) << "it does not move on its first frame";
	EXPECT_EQ(gBul[0].y, y0);
	// One component is zero, as checked below, so this sum is the speed itself: a multiple of
	// 0x100 from 0xA00 to 0x1000.
	const int speed = std::abs(gBul[0].vx) + std::abs(gBul[0].vy);
	EXPECT_GE(speed, 10 * 0x100);
	EXPECT_LE(speed, 16 * 0x100);
	EXPECT_EQ(speed % 0x100, 0);
	EXPECT_EQ(across ? gBul[0].vy : gBul[0].vx, 0);
	EXPECT_EQ(across ? gBul[0].vx < 0 : gBul[0].vy < 0, direction == FACING_LEFT || direction == FACING_UP);
	EXPECT_TRUE(SameRect(gBul[0].rect, frames[0]));

	for (int n = 2; n <= 32; ++n)
	{
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << "frame " << n;
		// The first picture shows for one pass and later ones for two: passes 2 and 3 give index
		// 1, passes 4 and 5 give index 0.
		ASSERT_TRUE(SameRect(gBul[0].rect, frames[(n / 2) % 2])) << "frame " << n;
	}
	EXPECT_EQ(gBul[0].x + gBul[0].y, x0 + y0 + 31 * (gBul[0].vx + gBul[0].vy));
	EXPECT_EQ(Carets(3), 0);

	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	EXPECT_EQ(Carets(3), 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, Spine, testing::Values(FACING_LEFT, FACING_UP, FACING_RIGHT, FACING_DOWN));

// The floor flag is set by hand in place of a map collision, and the very next pass must end the
// spine, long before its range.
TEST_F(BulletTest, SpineEndsOnTheFloor)
{
	SetBullet(22, 0x40000, 0x40000, FACING_DOWN);
	Run(2);
	gBul[0].hit_flags = HIT_FLOOR;
	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	ASSERT_EQ(Carets(3), 1);
	EXPECT_EQ(spy->carets.back().x, gBul[0].x);
	EXPECT_EQ(spy->carets.back().y, gBul[0].y);
}

// A way of standing and looking, and the direction expected of the spine. The looking rows face
// another way than they aim, which shows that look_up and look_down win over facing.
struct BurstCase
{
	const char *name;
	bool look_up;
	bool look_down;
	int facing;
	int spine_direction;
};

void PrintTo(const BurstCase &c, std::ostream *os)
{
	*os << c.name;
}

class HeldBubble : public BulletTest, public testing::WithParamInterface<BurstCase>
{
};

// With the shot key held the bubble lasts through five passes, and the first pass after release
// bursts it. Its position is saved before that pass because slot 0 holds the spine afterwards.
TEST_P(HeldBubble, BurstsIntoASpineAimedLikeThePlayerOnRelease)
{
	const BurstCase c = GetParam();
	gMC.look_up = c.look_up;
	gMC.look_down = c.look_down;
	gMC.direction = c.facing;
	gKey = gKeyShot;
	SetBullet(21, 0x40000, 0x40000, FACING_RIGHT);
	Run(5);
	ASSERT_TRUE(gBul[0].state & STATE_ALIVE);
	ASSERT_EQ(AliveCount(), 1);
	const int x = gBul[0].x;
	const int y = gBul[0].y;

	gKey = 0;
	ActBullet();
	EXPECT_EQ(Sounds(100), 1);
	ASSERT_EQ(Carets(2), 1);
	EXPECT_EQ(spy->carets.back().x, x);
	// The bubble's record is free by then, so the spine takes it over.
	ASSERT_EQ(AliveCount(), 1);
	EXPECT_EQ(gBul[0].bullet_code, 22);
	EXPECT_EQ(gBul[0].direction, c.spine_direction);
	EXPECT_EQ(gBul[0].x, x);
	EXPECT_EQ(gBul[0].y, y);
	EXPECT_EQ(gBul[0].action_no, 0) << "the spine starts in the next pass";
}

INSTANTIATE_TEST_SUITE_P(Aims, HeldBubble,
	testing::Values(
		BurstCase{"FacingLeft", false, false, FACING_LEFT, FACING_LEFT},
		BurstCase{"FacingRight", false, false, FACING_RIGHT, FACING_RIGHT},
		BurstCase{"LookingUp", true, false, FACING_LEFT, FACING_UP},
		BurstCase{"LookingDown", false, true, FACING_RIGHT, FACING_DOWN},
		BurstCase{"UpWinsOverDown", true, true, FACING_RIGHT, FACING_UP}),
	[](const testing::TestParamInfo<BurstCase> &info) { return std::string(info.param.name); });

// The key stays held throughout, so the burst in pass 101 comes from the bubble's age and not from
// a release.
TEST_F(BulletTest, HeldBubbleBurstsAfterAHundredFrames)
{
	gKey = gKeyShot;
	SetBullet(21, 0x40000, 0x40000, FACING_LEFT);
	Run(100);
	EXPECT_EQ(gBul[0].bullet_code, 21);
	ActBullet();
	EXPECT_EQ(gBul[0].bullet_code, 22);
	EXPECT_EQ(AliveCount(), 1);
}

struct EdgeCase
{
	const char *name;
	int direction;
	int forward; // +1 when it sweeps right
	int top;     // of its frames on the sheet
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
	*os << c.name;
}

class Edge : public BulletTest, public testing::WithParamInterface<EdgeCase>
{
};

// The edge lives for 14 passes and ends in the 15th without a caret. Fired right, it stands at x0
// - 0x1C00 after pass 1 and at x0 + 0x1800 after pass 14.
TEST_P(Edge, SweepsDownAndForwardOverFiveFrames)
{
	const EdgeCase c = GetParam();
	const int x0 = 0x60000;
	const int y0 = 0x60000;
	SetBullet(23, x0, y0, c.direction);

	for (int n = 1; n <= 14; ++n)
	{
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << "frame " << n;
		// It starts 0x1800 up and 0x2000 behind, then moves 0x400 a frame.
		EXPECT_EQ(gBul[0].x, x0 - c.forward * 0x2000 + c.forward * 0x400 * n) << "frame " << n;
		EXPECT_EQ(gBul[0].y, y0 - 0x1800 + 0x400 * n) << "frame " << n;
		// Index 0 covers passes 1 and 2, and the other four cover three passes each. Passes 3 to 5
		// give index 1, the one picture with damage 2.
		const int i = n / 3;
		EXPECT_EQ(gBul[0].damage, i == 1 ? 2 : 1) << "frame " << n;
		EXPECT_TRUE(SameRect(gBul[0].rect, RECT{24 * i, c.top, 24 * i + 24, c.top + 24})) << "frame " << n;
	}
	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	EXPECT_TRUE(spy->carets.empty());
}

INSTANTIATE_TEST_SUITE_P(Directions, Edge,
	testing::Values(
		EdgeCase{"Left", FACING_LEFT, -1, 64},
		EdgeCase{"Right", FACING_RIGHT, 1, 88},
		EdgeCase{"Up", FACING_UP, 1, 88}),
	[](const testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

// The edges that appeared in the last pass: a new edge has run one step.
std::vector<const BULLET *> NewEdges()
{
	// An edge counts as new after exactly one step, so this has to be called after each single
	// ActBullet. The pointers lead into gBul, whose records the next pass changes, so they must be
	// read before it.
	std::vector<const BULLET *> edges;
	for (const BULLET &b : gBul)
		if ((b.state & STATE_ALIVE) && b.bullet_code == 23 && b.anim_wait == 1 && b.anim_frame == 0)
			edges.push_back(&b);
	return edges;
}

TEST_F(BulletTest, GreatBladeThrowsEdgesEveryFourFramesWhileFlying)
{
	const int x0 = 0x40000;
	SetBullet(27, x0, 0x40000, FACING_RIGHT);
	std::vector<int> edge_frames;
	std::vector<int> edge_directions;
	for (int n = 1; n <= 12; ++n)
	{
		const size_t sounds = spy->sounds.size();
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE);
		EXPECT_EQ(gBul[0].x, x0 + 0x800 * n) << "it moves from its first frame";
		const std::vector<const BULLET *> edges = NewEdges();
		ASSERT_LE(edges.size(), 1u);
		if (!edges.empty())
		{
			edge_frames.push_back(n);
			edge_directions.push_back(edges[0]->direction);
			EXPECT_EQ(spy->sounds.size(), sounds + 1);
			EXPECT_EQ(spy->sounds.back().no, 106);
		}
		// Drawn every second frame only.
		if (n % 2)
		{
			EXPECT_EQ(gBul[0].rect.right, 0) << "frame " << n;
		}
		else
		{
			EXPECT_TRUE(SameRect(gBul[0].rect, RECT{272, 24, 296, 48})) << "frame " << n;
		}
	}
	EXPECT_EQ(edge_frames, (std::vector<int>{1, 5, 9}));
	EXPECT_EQ(edge_directions, (std::vector<int>{FACING_LEFT, FACING_RIGHT, FACING_LEFT}));
}

// Setting hits_left by hand plays the part of a hit. The strike pass sets damage to -1 and throws
// an edge; 49 more passes leave the blade alive in place, and the 50th ends it.
TEST_F(BulletTest, StruckGreatBladeStopsHarmlessAndThrowsEdgesForFiftyFrames)
{
	SetBullet(27, 0x40000, 0x40000, FACING_UP);
	Run(6);
	gBul[0].hits_left = 99;
	ActBullet();
	EXPECT_EQ(gBul[0].damage, -1);
	EXPECT_EQ(NewEdges().size(), 1u);
	const int x = gBul[0].x;
	const int y = gBul[0].y;

	int edges = 0;
	for (int k = 1; k < 50; ++k)
	{
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << k << " frames after the strike";
		EXPECT_EQ(gBul[0].x, x);
		EXPECT_EQ(gBul[0].y, y);
		if (gBul[0].action_wait % 2 == 0)
		{
			EXPECT_TRUE(SameRect(gBul[0].rect, RECT{296, 0, 320, 24}));
		}
		for (const BULLET *edge : NewEdges())
		{
			++edges;
			// Within 64 pixels of the blade, then its own first step.
			const int dx = edge->x - x + (edge->direction == FACING_LEFT ? -0x2000 + 0x400 : 0x2000 - 0x400);
			// Both terms undo the edge's own offset to find where it was thrown. A left-facing
			// edge starts 0x2000 to the right and has moved 0x400 left, so dx takes off 0x1C00; dy
			// adds back 0x1400.
			const int dy = edge->y - y + 0x1800 - 0x400;
			EXPECT_LE(std::abs(dx), 64 * 512);
			EXPECT_LE(std::abs(dy), 64 * 512);
			EXPECT_EQ(dx % 512, 0);
		}
	}
	EXPECT_GT(edges, 0);
	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
}

TEST_F(BulletTest, SpentGreatBladeIsNeverTestedAgainstNpcsAndEndsWithoutSpark)
{
	SetBullet(27, 0x40000, 0x40000, FACING_LEFT);
	ActBullet();
	gBul[0].hits_left = 50;
	// The strike pass and 50 more. The damage can still be read afterwards because the ended
	// blade's record stays in slot 0.
	Run(51);
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	EXPECT_EQ(gBul[0].damage, -1);
	EXPECT_EQ(Carets(3), 0);
}

} // namespace
} // namespace bullettest
