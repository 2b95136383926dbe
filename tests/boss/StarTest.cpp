// The orbiting stars: where they are on the frame after they appear, the
// speed limit, their turns at firing and when they are drawn.
#include "BossFixture.h"

#include <ostream>

#include "Game.h"
#include "Star.h"

namespace bosstest
{
namespace
{

// The player at (128, 64) pixels.
constexpr int kPlayerX = 0x10000;
constexpr int kPlayerY = 0x8000;

struct Spot
{
	long long x, y;
	bool operator==(const Spot &o) const { return x == o.x && y == o.y; }
};

void PrintTo(const Spot &s, std::ostream *os)
{
	*os << "(" << s.x << ", " << s.y << ")";
}

class StarTest : public DrawingTest
{
protected:
	void SetUp() override
	{
		DrawingTest::SetUp();
		gMC.x = kPlayerX;
		gMC.y = kPlayerY;
		gMC.equip = MY_EQUIP_STARS;
		gMC.stars = 3;
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		InitStar();
	}

	// Where each drawn star's picture goes (camera at 0).
	std::vector<Spot> Drawn(int fx = 0, int fy = 0)
	{
		headless::ClearDrawLog();
		PutStar(fx, fy);
		std::vector<Spot> spots;
		for (const headless::DrawOp &op : BlitsFrom(SURF_PLAYER))
			spots.push_back({op.x, op.y});
		return spots;
	}

	// Frames (1-based) of `frames` on which a star shot was fired.
	std::vector<int> ShotFrames(int frames)
	{
		std::vector<int> fired;
		for (int frame = 1; frame <= frames; ++frame)
		{
			ClearCalls();
			ActStar();
			for (const std::string &line : Calls())
				if (line.rfind("bullet 45 ", 0) == 0)
					fired.push_back(frame);
		}
		return fired;
	}
};

// One frame after they appear at the player (128, 64) with their starting
// speeds, each star having turned toward its leader:
//   star 0 at (128 + 0x480/512, 64 - 0x156/512) = (130.25, 63.33),
//   star 1 at (128 - 0x180/512, 64 + 0x356/512) = (127.25, 65.67),
//   star 2 at (128 + 0x180/512, 64 + 0x2AA/512) = (128.75, 65.33),
// drawn 4 pixels up and left of their centres.
const std::vector<Spot> kFirstFrame = {{126, 59}, {123, 61}, {124, 61}};

TEST_F(StarTest, FirstFrameAfterAppearing)
{
	ActStar();
	EXPECT_EQ(Drawn(), kFirstFrame);
	// Star 1 has the first turn, firing where it stands.
	EXPECT_EQ(Calls(), std::vector<std::string>{"bullet 45 65152 33622 0"});
	ASSERT_EQ(gBul[0].state, static_cast<unsigned int>(STATE_ALIVE));
	EXPECT_EQ(gBul[0].bullet_code, 45);
}

TEST_F(StarTest, SetMyCharPositionRestartsThemAtThePlayer)
{
	gMC.x = 0x50000;
	for (int i = 0; i < 7; ++i)
		ActStar();
	gMC.x = 0;
	SetMyCharPosition(kPlayerX, kPlayerY);
	ActStar();
	EXPECT_EQ(Drawn(), kFirstFrame);
}

TEST_F(StarTest, SpeedIsLimited)
{
	// The player far to the right and below: star 0 speeds up by 0x80 and
	// 0xAA a frame until both reach 0xA00, five pixels a frame.
	gMC.x = 0x400000;
	gMC.y = 0x400000;
	for (int i = 0; i < 20; ++i)
		ActStar();
	const Spot before = Drawn()[0];
	ActStar();
	const Spot after = Drawn()[0];
	EXPECT_EQ(after.x - before.x, 5);
	EXPECT_EQ(after.y - before.y, 5);
}

TEST_F(StarTest, SwarmWithoutControlAsWithIt)
{
	g_GameFlags = GAMEFLAG_WORLD_RUNS;
	for (int i = 0; i < 9; ++i)
		ActStar();
	const std::vector<Spot> cut_scene = Drawn();
	EXPECT_TRUE(Calls().empty());

	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	InitStar();
	for (int i = 0; i < 9; ++i)
		ActStar();
	EXPECT_EQ(Drawn(), cut_scene);
}

struct TurnCase
{
	const char *name;
	int stars;
	unsigned int equip;
	int flags;
	unsigned char state;
	std::vector<int> frames; // of the first six that fire
};

void PrintTo(const TurnCase &c, std::ostream *os)
{
	*os << c.name;
}

class StarTurnTest : public StarTest, public testing::WithParamInterface<TurnCase>
{
};

// The turn counter goes 1, 2, 0, 1, 2, 0 over the first six frames and star
// i fires on its turn when the player has more than i stars.
TEST_P(StarTurnTest, OneShotPerTurn)
{
	const TurnCase c = GetParam();
	gMC.stars = static_cast<short>(c.stars);
	gMC.equip = c.equip;
	gMC.state = c.state;
	g_GameFlags = c.flags;
	EXPECT_EQ(ShotFrames(6), c.frames);
}

constexpr int kControl = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;

INSTANTIATE_TEST_SUITE_P(Cases, StarTurnTest,
	testing::Values(TurnCase{"three_stars_every_frame", 3, MY_EQUIP_STARS, kControl, STATE_ALIVE, {1, 2, 3, 4, 5, 6}},
		TurnCase{"two_stars", 2, MY_EQUIP_STARS, kControl, STATE_ALIVE, {1, 3, 4, 6}},
		TurnCase{"one_star", 1, MY_EQUIP_STARS, kControl, STATE_ALIVE, {3, 6}},
		TurnCase{"no_stars", 0, MY_EQUIP_STARS, kControl, STATE_ALIVE, {}},
		TurnCase{"without_equipment", 3, MY_EQUIP_MAP, kControl, STATE_ALIVE, {}},
		TurnCase{"without_control", 3, MY_EQUIP_STARS, GAMEFLAG_WORLD_RUNS, STATE_ALIVE, {}},
		// Hiding only stops the drawing.
		TurnCase{"hidden_still_fires", 3, MY_EQUIP_STARS, kControl, STATE_ALIVE | MY_STATE_HIDDEN,
			{1, 2, 3, 4, 5, 6}}),
	[](const testing::TestParamInfo<TurnCase> &info) { return std::string(info.param.name); });

struct DrawCase
{
	const char *name;
	int stars;
	unsigned int equip;
	unsigned char state;
	size_t drawn;
};

void PrintTo(const DrawCase &c, std::ostream *os)
{
	*os << c.name;
}

class StarDrawTest : public StarTest, public testing::WithParamInterface<DrawCase>
{
};

TEST_P(StarDrawTest, DrawnStars)
{
	const DrawCase c = GetParam();
	gMC.stars = static_cast<short>(c.stars);
	gMC.equip = c.equip;
	gMC.state = c.state;
	headless::ClearDrawLog();
	PutStar(0, 0);
	const std::vector<headless::DrawOp> blits = BlitsFrom(SURF_PLAYER);
	ASSERT_EQ(blits.size(), c.drawn);
	for (size_t i = 0; i < blits.size(); ++i)
	{
		EXPECT_EQ(blits[i].rect.left, 192) << i;
		EXPECT_EQ(blits[i].rect.top, static_cast<long long>(8 * i)) << i;
		EXPECT_EQ(blits[i].rect.right, 200) << i;
		EXPECT_EQ(blits[i].rect.bottom, static_cast<long long>(8 * i + 8)) << i;
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, StarDrawTest,
	testing::Values(DrawCase{"three", 3, MY_EQUIP_STARS, STATE_ALIVE, 3},
		DrawCase{"two", 2, MY_EQUIP_STARS, STATE_ALIVE, 2},
		DrawCase{"none", 0, MY_EQUIP_STARS, STATE_ALIVE, 0},
		DrawCase{"hidden", 3, MY_EQUIP_STARS, STATE_ALIVE | MY_STATE_HIDDEN, 0},
		DrawCase{"no_equipment", 3, 0, STATE_ALIVE, 0}),
	[](const testing::TestParamInfo<DrawCase> &info) { return std::string(info.param.name); });

TEST_F(StarTest, CameraTermRoundsTowardZero)
{
	// At the player (128, 64): -700 / 512 = -1 and 1500 / 512 = 2.
	const std::vector<Spot> spots = Drawn(-700, 1500);
	ASSERT_EQ(spots.size(), 3u);
	EXPECT_EQ(spots[0], (Spot{128 - 4 + 1, 64 - 4 - 2}));
}

} // namespace
} // namespace bosstest
