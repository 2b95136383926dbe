// The moves the parts of a boss share: a part following its body, mirrored by
// a facing, and the dying smoke with its draws in order.
#include "BossFixture.h"

#include "BossAct.h"
#include "MyRandom.h"

namespace bosstest
{
namespace
{

constexpr int kBodyX = 0x40000;
constexpr int kBodyY = 0x20000;

struct FollowCase
{
	const char *name;
	int dx;
	int dy;
	int facing; // -1: BossPartFollow, no facing
	int x;
	int y;
};

class BossPartFollowTest : public BossTest, public testing::WithParamInterface<FollowCase>
{
};

TEST_P(BossPartFollowTest, PutsThePartBesideItsBody)
{
	const FollowCase &c = GetParam();
	NPCHAR &body = gBoss[0];
	NPCHAR &part = gBoss[3];
	body.x = kBodyX;
	body.y = kBodyY;
	part.x = 0x12345;
	part.y = 0x6789;
	part.direction = FACING_DOWN; // only the facing passed counts
	if (c.facing < 0)
		BossPartFollow(&part, &body, c.dx, c.dy);
	else
		BossPartFollowFacing(&part, &body, c.dx, c.dy, c.facing);
	EXPECT_EQ(part.x, c.x);
	EXPECT_EQ(part.y, c.y);
	EXPECT_EQ(body.x, kBodyX);
	EXPECT_EQ(body.y, kBodyY);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossPartFollowTest,
	testing::Values(FollowCase{"Offset", -0x3000, 0x6800, -1, kBodyX - 0x3000, kBodyY + 0x6800},
		FollowCase{"OnTheBody", 0, 0, -1, kBodyX, kBodyY},
		FollowCase{"FacingLeft", 0x3000, -0x4800, FACING_LEFT, kBodyX - 0x3000, kBodyY - 0x4800},
		FollowCase{"FacingRight", 0x3000, -0x4800, FACING_RIGHT, kBodyX + 0x3000, kBodyY - 0x4800},
		FollowCase{"FacingUpGoesRight", 0x800, -0x1000, FACING_UP, kBodyX + 0x800, kBodyY - 0x1000},
		FollowCase{"NegativeOffsetFacingLeft", -0x800, 0, FACING_LEFT, kBodyX + 0x800, kBodyY}),
	[](const testing::TestParamInfo<FollowCase> &info) { return std::string(info.param.name); });

struct SmokeCase
{
	int dx_min;
	int dx_max;
	int dy_min;
	int dy_max;
};

class BossDyingSmokeTest : public BossTest, public testing::WithParamInterface<SmokeCase>
{
};

// Replayed from the same seed: the vertical offset is drawn before the
// horizontal one, each frame one puff of range 1 at the offset point.
TEST_P(BossDyingSmokeTest, DrawsTheVerticalOffsetFirst)
{
	const SmokeCase &c = GetParam();
	NPCHAR &part = gBoss[0];
	part.x = kBodyX;
	part.y = kBodyY;

	msvc_srand(4321);
	for (int frame = 0; frame < 3; ++frame)
		BossDyingSmoke(&part, c.dx_min, c.dx_max, c.dy_min, c.dy_max);
	const int after = msvc_rand();

	msvc_srand(4321);
	std::vector<std::string> expected;
	for (int frame = 0; frame < 3; ++frame)
	{
		const int dy = Random(c.dy_min, c.dy_max);
		const int dx = Random(c.dx_min, c.dx_max);
		expected.push_back("smoke " + std::to_string(kBodyX + dx * 0x200) + " " + std::to_string(kBodyY + dy * 0x200) + " 1 1");
	}
	EXPECT_EQ(Calls(), expected);
	EXPECT_EQ(msvc_rand(), after); // two draws a puff, no more
}

// Unequal ranges, so that swapped draws or swapped ranges land elsewhere.
INSTANTIATE_TEST_SUITE_P(Cases, BossDyingSmokeTest,
	testing::Values(SmokeCase{-48, 48, -48, 24}, SmokeCase{-72, 72, -64, 64}, SmokeCase{-40, 40, -60, 60}));

// The burst: the new state from frame 0, and the explosion's sound once;
// nothing else is called, no random number drawn.
TEST_F(BossTest, BurstStartsItsStateWithTheExplosion)
{
	NPCHAR &part = gBoss[0];
	part.x = kBodyX;
	part.y = kBodyY;
	part.action_no = 1001;
	part.action_wait = 151;
	msvc_srand(99);
	const int next = msvc_rand();
	msvc_srand(99);
	BossBurst(&part, 1002);
	EXPECT_EQ(part.action_no, 1002);
	EXPECT_EQ(part.action_wait, 0);
	EXPECT_EQ(part.x, kBodyX);
	EXPECT_EQ(Calls(), std::vector<std::string>{"sound 35 1"});
	EXPECT_EQ(msvc_rand(), next);
}

} // namespace
} // namespace bosstest
