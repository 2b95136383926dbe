// The boss life bar: what it tracks, its widths against the starting life,
// the trailing bar's pause and catch-up, and hiding.
#include "BossFixture.h"

#include <ostream>

#include "BossLife.h"

namespace bosstest
{
namespace
{

class BossLifeTest : public DrawingTest
{
protected:
	void SetUp() override
	{
		DrawingTest::SetUp();
		InitBossLife();
	}

	// Draws once; the widths of the trailing bar and the life bar, or
	// {-1, -1} when nothing was drawn.
	std::pair<long long, long long> Draw()
	{
		headless::ClearDrawLog();
		PutBossLife();
		const std::vector<headless::DrawOp> blits = BlitsFrom(SURF_TEXT_BOX);
		if (blits.empty())
			return {-1, -1};
		EXPECT_EQ(blits.size(), 5u);
		if (blits.size() != 5)
			return {-2, -2};
		return {blits[2].rect.right, blits[3].rect.right};
	}
};

TEST_F(BossLifeTest, PiecesInOrder)
{
	gBoss[0].life = 40;
	ASSERT_TRUE(StartBossLife2());
	gBoss[0].life = 20;
	PutBossLife();

	struct Piece
	{
		RECT rect;
		long long x, y;
	};
	const Piece expected[5] = {{{0, 0, 244, 8}, 32, 220}, {{0, 16, 244, 24}, 32, 228}, {{0, 32, 198, 40}, 72, 224},
		{{0, 24, 99, 32}, 72, 224}, {{0, 48, 32, 56}, 40, 224}};
	const std::vector<headless::DrawOp> blits = BlitsFrom(SURF_TEXT_BOX);
	ASSERT_EQ(blits.size(), 5u);
	for (size_t i = 0; i < 5; ++i)
	{
		EXPECT_EQ(blits[i].rect.left, expected[i].rect.left) << i;
		EXPECT_EQ(blits[i].rect.top, expected[i].rect.top) << i;
		EXPECT_EQ(blits[i].rect.right, expected[i].rect.right) << i;
		EXPECT_EQ(blits[i].rect.bottom, expected[i].rect.bottom) << i;
		EXPECT_EQ(blits[i].x, expected[i].x) << i;
		EXPECT_EQ(blits[i].y, expected[i].y) << i;
	}
}

TEST_F(BossLifeTest, TracksTheFirstNpcWithTheEventAliveOrNot)
{
	gNPC[5].event_no = 300; // not alive
	gNPC[5].life = 100;
	gNPC[9].state = STATE_ALIVE;
	gNPC[9].event_no = 300;
	gNPC[9].life = 50;
	ASSERT_TRUE(StartBossLife(300));
	EXPECT_EQ(gBL.life, &gNPC[5].life);
	EXPECT_EQ(gBL.max_life, 100);
	EXPECT_EQ(Draw(), std::make_pair(198LL, 198LL));

	// Healed above the starting life: a longer bar; the trailing value does
	// not rise with it.
	gNPC[5].life = 120;
	EXPECT_EQ(Draw(), std::make_pair(198LL, 237LL));

	// An event nobody has leaves the bar as it was.
	EXPECT_FALSE(StartBossLife(301));
	EXPECT_EQ(gBL.life, &gNPC[5].life);
	EXPECT_EQ(gBL.max_life, 100);
	EXPECT_EQ(gBL.shown, 1);
}

TEST_F(BossLifeTest, TrailingBarHoldsThirtyFramesThenFollows)
{
	gBoss[0].life = 100;
	ASSERT_TRUE(StartBossLife2());
	EXPECT_EQ(gBL.life, &gBoss[0].life);
	EXPECT_EQ(Draw(), std::make_pair(198LL, 198LL));

	gBoss[0].life = 60; // 118 pixels
	for (int frame = 1; frame <= 30; ++frame)
		ASSERT_EQ(Draw(), std::make_pair(198LL, 118LL)) << frame;
	EXPECT_EQ(Draw(), std::make_pair(196LL, 118LL)); // 99 of 100
	for (int frame = 32; frame < 70; ++frame)
		Draw();
	EXPECT_EQ(gBL.life_shown, 61);
	EXPECT_EQ(Draw(), std::make_pair(118LL, 118LL));
	EXPECT_EQ(gBL.life_shown, 60);
	EXPECT_EQ(Draw(), std::make_pair(118LL, 118LL));
	EXPECT_EQ(gBL.life_shown, 60);

	// A new hit waits again from the start.
	gBoss[0].life = 50;
	for (int frame = 1; frame <= 30; ++frame)
		Draw();
	EXPECT_EQ(gBL.life_shown, 60);
	Draw();
	EXPECT_EQ(gBL.life_shown, 59);
}

struct HideCase
{
	const char *name;
	int start_life;
	int life; // at the draw
};

void PrintTo(const HideCase &c, std::ostream *os)
{
	*os << c.name;
}

class BossLifeHideTest : public BossLifeTest, public testing::WithParamInterface<HideCase>
{
};

TEST_P(BossLifeHideTest, HidesAndStaysHidden)
{
	const HideCase c = GetParam();
	gBoss[0].life = c.start_life;
	ASSERT_TRUE(StartBossLife2());
	gBoss[0].life = c.life;
	EXPECT_EQ(Draw(), std::make_pair(-1LL, -1LL));
	EXPECT_EQ(gBL.shown, 0);
	gBoss[0].life = 10;
	EXPECT_EQ(Draw(), std::make_pair(-1LL, -1LL));
}

INSTANTIATE_TEST_SUITE_P(Cases, BossLifeHideTest,
	testing::Values(HideCase{"killed", 100, 0}, HideCase{"overkilled", 100, -5},
		// Nothing to measure against: hidden rather than divided by 0.
		HideCase{"started_at_zero_then_healed", 0, 10}),
	[](const testing::TestParamInfo<HideCase> &info) { return std::string(info.param.name); });

TEST_F(BossLifeTest, InitHides)
{
	gBoss[0].life = 10;
	StartBossLife2();
	InitBossLife();
	EXPECT_EQ(Draw(), std::make_pair(-1LL, -1LL));
}

} // namespace
} // namespace bosstest
