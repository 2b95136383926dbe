// Drawing boss parts: high slots first so part 0 is on top, always from the
// second stage NPC sheet, with the hurt jitter, the view box side by
// direction and the deferred damage numbers.
#include "BossFixture.h"

#include <ostream>

namespace bosstest
{
namespace
{

using BossDrawTest = DrawingTest;

NPCHAR &Part(int slot, int x, int y)
{
	NPCHAR &part = gBoss[slot];
	part.state = STATE_ALIVE;
	part.x = x;
	part.y = y;
	part.view_box = {3 * 512, 5 * 512, 7 * 512, 0};
	part.rect = RECT{slot * 8, 0, slot * 8 + 8, 8};
	part.surface = SURF_NPC_STAGE_1; // ignored
	return part;
}

TEST_F(BossDrawTest, PartsFromHighSlotsDownOnTheBossSheet)
{
	for (int slot : {0, 3, 4, 19})
		Part(slot, 100 * 512, 50 * 512);
	gBoss[4].state = 0;
	PutBossChar(0, 0);

	EXPECT_TRUE(BlitsFrom(SURF_NPC_STAGE_1).empty());
	const std::vector<headless::DrawOp> blits = BlitsFrom(SURF_NPC_STAGE_2);
	ASSERT_EQ(blits.size(), 3u);
	EXPECT_EQ(blits[0].rect.left, 19 * 8);
	EXPECT_EQ(blits[1].rect.left, 3 * 8);
	EXPECT_EQ(blits[2].rect.left, 0);
}

struct PlaceCase
{
	const char *name;
	int direction;
	int hurt_timer;
	long long x, y; // expected screen position
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
	*os << c.name;
}

class BossPlaceTest : public DrawingTest, public testing::WithParamInterface<PlaceCase>
{
};

TEST_P(BossPlaceTest, Position)
{
	const PlaceCase c = GetParam();
	// At (100.5, 40.75) pixels; camera at (-1.4, 2.9) pixels: the camera
	// terms are -700 / 512 = -1 and 1500 / 512 = 2.
	NPCHAR &part = Part(2, 100 * 512 + 256, 40 * 512 + 384);
	part.direction = c.direction;
	part.hurt_timer = static_cast<unsigned char>(c.hurt_timer);
	PutBossChar(-700, 1500);
	const std::vector<headless::DrawOp> blits = BlitsFrom(SURF_NPC_STAGE_2);
	ASSERT_EQ(blits.size(), 1u);
	EXPECT_EQ(blits[0].x, c.x);
	EXPECT_EQ(blits[0].y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossPlaceTest,
	testing::Values(PlaceCase{"left_uses_front", FACING_LEFT, 0, 97 + 1, 35 - 2},
		PlaceCase{"right_uses_back", FACING_RIGHT, 0, 93 + 1, 35 - 2},
		PlaceCase{"timer_with_bit_2_right", FACING_LEFT, 2, 98 + 1, 33},
		PlaceCase{"timer_without_bit_2_left", FACING_LEFT, 5, 98 - 1, 33}),
	[](const testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST_F(BossDrawTest, DamageNumbersWaitForTheJitterToEnd)
{
	NPCHAR &shaking = Part(1, 0, 0);
	shaking.attr_bits = NPC_ATTR_DAMAGE_NUMBERS;
	shaking.damage_shown = -4;
	shaking.hurt_timer = 3;
	NPCHAR &still = Part(2, 0, 0);
	still.attr_bits = NPC_ATTR_DAMAGE_NUMBERS;
	still.damage_shown = -6;
	NPCHAR &plain = Part(3, 0, 0);
	plain.damage_shown = -2;

	PutBossChar(0, 0);

	EXPECT_EQ(shaking.damage_shown, -4);
	EXPECT_EQ(still.damage_shown, 0);
	EXPECT_EQ(plain.damage_shown, -2);
}

} // namespace
} // namespace bosstest
