// The charge weapon's shots and the tails they leave, and the flicker of the
// first weapon's level-1 ring.
#include "BulletFixture.h"

#include <ostream>

namespace bullettest
{
namespace
{

struct TailCase
{
	const char *name;
	int kind;
	int direction;
	RECT first; // frame 0; frames 1 and 2 follow 8 pixels apart
};

void PrintTo(const TailCase &c, std::ostream *os)
{
	*os << c.name;
}

class RayTail : public BulletTest, public testing::WithParamInterface<TailCase>
{
};

// The first picture holds for passes 1 to 20, passes 21 and 22 show the next two, and pass 23 ends
// the tail without a caret. For Level1Across, pass 21 expects left 200 and pass 22 expects 208.
TEST_P(RayTail, HoldsTwentyFramesThenFadesOverTwo)
{
	const TailCase c = GetParam();
	SetBullet(c.kind, 0x40000, 0x40000, c.direction);
	for (int n = 1; n <= 22; ++n)
	{
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << "frame " << n;
		const int i = n <= 20 ? 0 : n - 20;
		const RECT want = {c.first.left + 8 * i, c.first.top, c.first.right + 8 * i, c.first.bottom};
		ASSERT_TRUE(SameRect(gBul[0].rect, want)) << "frame " << n;
		EXPECT_EQ(gBul[0].x, 0x40000) << "a tail stays where it was left";
	}
	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	EXPECT_TRUE(spy->carets.empty());
}

// Levels 1 and 2 have a separate row of pictures for vertical flight, while level 3 uses the same
// one both ways.
INSTANTIATE_TEST_SUITE_P(Kinds, RayTail,
	testing::Values(
		TailCase{"Level1Across", 40, FACING_RIGHT, {192, 32, 200, 40}},
		TailCase{"Level1Along", 40, FACING_UP, {192, 40, 200, 48}},
		TailCase{"Level2Across", 41, FACING_LEFT, {216, 32, 224, 40}},
		TailCase{"Level2Along", 41, FACING_DOWN, {216, 40, 224, 48}},
		TailCase{"Level3Across", 42, FACING_RIGHT, {240, 32, 248, 40}},
		TailCase{"Level3Along", 42, FACING_DOWN, {240, 32, 248, 40}}),
	[](const testing::TestParamInfo<TailCase> &info) { return std::string(info.param.name); });

// A hit, played by setting hits_left, takes the tail's damage away but does not end it.
TEST_F(BulletTest, RayTailDamagesOnlyUntilItsFirstHit)
{
	SetBullet(41, 0x40000, 0x40000, FACING_RIGHT);
	Run(3);
	EXPECT_EQ(gBul[0].damage, 6);
	gBul[0].hits_left = 99;
	ActBullet();
	EXPECT_EQ(gBul[0].damage, 0);
	EXPECT_TRUE(gBul[0].state & STATE_ALIVE);
}

struct RayCase
{
	int kind;
	int tail;
	int across; // the box across its flight after the first frame
	RECT across_frame;
	RECT along_frame;
};

void PrintTo(const RayCase &c, std::ostream *os)
{
	*os << "kind " << c.kind;
}

class Ray : public BulletTest, public testing::WithParamInterface<RayCase>
{
};

// Two shots fly at once, one across in slot 0 and one upward in slot 1, so both orientations of
// box and picture are checked in one run. They last 30 passes and end in the 31st, with one caret
// of kind 3 for each.
TEST_P(Ray, LeavesATailEveryFrameAndEndsAtRange)
{
	const RayCase c = GetParam();
	SetBullet(c.kind, 0x40000, 0x40000, FACING_RIGHT);
	SetBullet(c.kind, 0x40000, 0x40000, FACING_UP);
	ActBullet();
	EXPECT_EQ(gBul[0].x, 0x40000) << "it does not move on its first frame";
	EXPECT_EQ(gBul[0].enemy_h, c.across);
	EXPECT_EQ(gBul[0].enemy_w, 6 * 512);
	EXPECT_EQ(gBul[1].enemy_w, c.across);
	EXPECT_EQ(gBul[1].enemy_h, 6 * 512);
	EXPECT_TRUE(SameRect(gBul[0].rect, c.across_frame));
	EXPECT_TRUE(SameRect(gBul[1].rect, c.along_frame));
	ASSERT_EQ(CountBulletNum(c.tail), 2);

	for (int n = 2; n <= 30; ++n)
	{
		ActBullet();
		ASSERT_TRUE(gBul[0].state & STATE_ALIVE) << "frame " << n;
		// The first pass leaves a tail but makes no move, so after pass n the shot has moved n - 1
		// times.
		ASSERT_EQ(gBul[0].x, 0x40000 + 0x1000 * (n - 1));
		ASSERT_EQ(gBul[1].y, 0x40000 - 0x1000 * (n - 1));
	}
	// One tail a frame from each shot, at the shot's position, each pointing
	// the shot's way; the earliest have faded already.
	int across = 0;
	int along = 0;
	for (const BULLET &b : gBul)
	{
		if (!(b.state & STATE_ALIVE) || b.bullet_code != c.tail)
			continue;
		if (b.direction == FACING_RIGHT)
		{
			++across;
			EXPECT_EQ(b.y, 0x40000);
			EXPECT_EQ((b.x - 0x40000) % 0x1000, 0);
		}
		else
		{
			++along;
			EXPECT_EQ(b.direction, FACING_UP);
			EXPECT_EQ(b.x, 0x40000);
		}
	}
	// A tail lives for 22 passes, counting the one in which it is left. After pass 30 those from
	// passes 9 to 30 remain, and those from passes 1 to 8 are gone.
	EXPECT_EQ(across, 22);
	EXPECT_EQ(along, 22);

	ActBullet();
	EXPECT_FALSE(gBul[0].state & STATE_ALIVE);
	EXPECT_FALSE(gBul[1].state & STATE_ALIVE);
	EXPECT_EQ(Carets(3), 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, Ray,
	testing::Values(
		RayCase{37, 40, 0x400, {128, 32, 144, 48}, {144, 32, 160, 48}},
		RayCase{38, 41, 0x800, {160, 32, 176, 48}, {176, 32, 192, 48}},
		RayCase{39, 42, 6 * 512, {128, 48, 144, 64}, {144, 48, 160, 64}}),
	[](const testing::TestParamInfo<RayCase> &info) { return "Kind" + std::to_string(info.param.kind); });

// The damage follows hits_left, which is counted down by hand here from 11 to 9 in place of real
// hits.
TEST_F(BulletTest, ChargeShotLosesAPointOfDamageForEachNpcItPasses)
{
	SetBullet(39, 0x40000, 0x40000, FACING_LEFT);
	ActBullet();
	EXPECT_EQ(gBul[0].damage, 12);
	for (int hits = 11; hits >= 9; --hits)
	{
		gBul[0].hits_left = hits;
		ActBullet();
		EXPECT_EQ(gBul[0].damage, hits);
	}
}

TEST_F(BulletTest, LevelOneRingIsInvisibleOneFrameInFour)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT, FACING_UP})
	{
		InitBullet();
		SetBullet(1, 0x40000, 0x40000, direction);
		// Zero means that no invisible frame has been seen yet, so the first one sets the phase
		// and later ones must come 4 passes after it.
		int last_empty = 0;
		for (int n = 1; n <= 16; ++n)
		{
			ActBullet();
			const RECT &r = gBul[0].rect;
			ASSERT_EQ(r.right - r.left, 16);
			if (r.bottom == r.top)
			{
				if (last_empty != 0)
				{
					EXPECT_EQ(n - last_empty, 4) << "direction " << direction;
				}
				last_empty = n;
			}
			else
			{
				EXPECT_EQ(r.bottom - r.top, 16);
			}
		}
		// Without this a ring that never vanished would pass, since the spacing is checked only
		// between two invisible frames.
		EXPECT_GT(last_empty, 12) << "direction " << direction;
		// Sixteen passes make 15 moves of 0x600, as the first does not move. Summing x and y lets
		// one formula serve both axes.
		EXPECT_EQ(gBul[0].x + gBul[0].y, 0x80000 + (direction == FACING_RIGHT ? 15 * 0x600 : -15 * 0x600));
	}
}

} // namespace
} // namespace bullettest
