// The frame pass (dispatch order, spawns during the pass, the hurt timer)
// and drawing (side, shake, camera rounding, damage numbers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Draw.h"
#include "Headless.h"
#include "Main.h"
#include "NpcEngineSupport.h"
#include "ValueView.h"
#include "backends/Platform.h"

namespace
{

using npctest::gSpyCalls;
using npctest::gSpyHook;
using npctest::NpcTest;

TEST_F(NpcTest, SpawnIntoALaterSlotRunsInTheSamePassAnEarlierOneNextFrame)
{
	Place(100, npctest::TYPE_SPY);
	int frame = 0;
	gSpyHook = [&frame](NPCHAR *npc) {
		// Slot 100 spawns once into slot 50 (earlier) and once into 300 (later).
		if (npc == &gNPC[100] && frame == 0)
		{
			SetNpChar(npctest::TYPE_SPY, 0, 0, 0, 0, 0, nullptr, 50);
			SetNpChar(npctest::TYPE_SPY, 0, 0, 0, 0, 0, nullptr, 300);
		}
	};
	ActNpChar();
	// The pass walks the slots upward. When slot 100 acts, 50 is already behind it and has to
	// wait, while 300 still lies ahead and runs at once.
	EXPECT_EQ(gSpyCalls, (std::vector<int>{100, 300}));
	gSpyCalls.clear();
	// Stops the hook from spawning again, so the second pass shows just the three records.
	frame = 1;
	ActNpChar();
	EXPECT_EQ(gSpyCalls, (std::vector<int>{50, 100, 300}));
}

TEST_F(NpcTest, HurtTimerCountsDownAfterTheBehaviourEvenWhenItEndsTheNpc)
{
	NPCHAR *ending = Place(10, npctest::TYPE_SPY);
	NPCHAR *dead = Place(11, npctest::TYPE_SPY);
	ending->hurt_timer = 2;
	dead->state = 0;
	dead->hurt_timer = 2;
	std::vector<int> seen_timer;
	gSpyHook = [&seen_timer](NPCHAR *npc) {
		seen_timer.push_back(npc->hurt_timer);
		npc->state = 0;
	};
	ActNpChar();
	// The behaviour still sees 2, so the countdown comes after it; the single entry shows that the
	// dead record was not called.
	EXPECT_EQ(seen_timer, std::vector<int>{2});
	EXPECT_EQ(ending->hurt_timer, 1);
	// A record that is dead when the pass reaches it is skipped whole, its timer included.
	EXPECT_EQ(dead->hurt_timer, 2);
}

TEST_F(NpcTest, ARecordWithAnUnknownTypeIsNotDispatched)
{
	NPCHAR *npc = Place(10, npctest::TYPE_SPY);
	npc->npc_code = 361;
	npc->hurt_timer = 1;
	// Even an empty hook counts as set, so a dispatch to type 0 would be logged in gSpyCalls.
	gSpyHook = [](NPCHAR *) {};
	ActNpChar();
	npc->npc_code = -1;
	ActNpChar();
	EXPECT_TRUE(gSpyCalls.empty());
	// The countdown does not depend on the type: the first pass takes the timer from 1 to 0 and
	// the second leaves it there.
	EXPECT_EQ(npc->hurt_timer, 0);
}

class NpcDrawTest : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("npc test", 320, 240, 0));
		// Set only once drawing has started. GoogleTest runs TearDown even after a fatal failure
		// in SetUp, and it must not end what never began.
		started = true;
		ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_NPC_REGULAR, false, false));
		// Drops whatever the setup itself drew, so that Blits() returns only what the test draws.
		headless::ClearDrawLog();
	}

	void TearDown() override
	{
		if (started)
			EndDirectDraw();
		NpcTest::TearDown();
	}

	// Blits from the NPC sheet: destination positions.
	std::vector<std::pair<long long, long long>> Blits()
	{
		std::vector<std::pair<long long, long long>> out;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_NPC_REGULAR))
				out.emplace_back(op.x, op.y);
		return out;
	}

	bool started = false;
};

struct DrawCase
{
	const char *name;
	int direction;
	int hurt_timer;
	int x; // world units
	int camera_x;
	long long screen_x;
};

class NpcDrawSideTest : public NpcDrawTest, public testing::WithParamInterface<DrawCase>
{
};

// View box front 10 px, back 12 px, top 11 px.
TEST_P(NpcDrawSideTest, SideShakeAndRoundingTowardZero)
{
	const DrawCase &c = GetParam();
	NPCHAR *npc = Place(20, npctest::TYPE_WALKER, c.x, 0x8000);
	npc->direction = c.direction;
	npc->hurt_timer = static_cast<unsigned char>(c.hurt_timer);
	npc->rect = RECT{0, 0, 16, 16};
	PutNpChar(c.camera_x, 0x1000);
	const auto blits = Blits();
	ASSERT_EQ(blits.size(), 1u);
	EXPECT_EQ(blits[0].first, c.screen_x);
	// 53 for the top edge less 8 for the camera (0x1000 / 512), so y is 45.
	EXPECT_EQ(blits[0].second, (0x8000 - 11 * 512) / 512 - 8);
}

// Position and camera are each divided by 512 before they are subtracted. In the first negative
// case that gives -9 + 16 = 7, while dividing the difference once would give 6.5 and so 6. For the
// shake, bit 1 of the timer decides: 2 and 3 move the picture right by one pixel, 1 moves it left.
INSTANTIATE_TEST_SUITE_P(Npc, NpcDrawSideTest,
	testing::Values(DrawCase{"left_uses_front", FACING_LEFT, 0, 0x10000, 0x2000, 128 - 10 - 16},
		DrawCase{"right_uses_back", FACING_RIGHT, 0, 0x10000, 0x2000, 128 - 12 - 16},
		DrawCase{"up_uses_back", FACING_UP, 0, 0x10000, 0x2000, 128 - 12 - 16},
		DrawCase{"hurt_bit1_shakes_right", FACING_LEFT, 2, 0x10000, 0x2000, 128 - 10 - 16 + 1},
		DrawCase{"hurt_3_shakes_right", FACING_LEFT, 3, 0x10000, 0x2000, 128 - 10 - 16 + 1},
		DrawCase{"hurt_1_shakes_left", FACING_LEFT, 1, 0x10000, 0x2000, 128 - 10 - 16 - 1},
		// (0x100 - 0x1400) / 512 = -9.5 -> -9.
		DrawCase{"negative_position_rounds_toward_zero", FACING_LEFT, 0, 0x100, -0x2000, -9 + 16},
		// -0x2100 / 512 = -16.5 -> -16.
		DrawCase{"negative_camera_rounds_toward_zero", FACING_LEFT, 0, 0x11400, -0x2100, 128 + 16}),
	[](const testing::TestParamInfo<DrawCase> &info) { return std::string(info.param.name); });

TEST_F(NpcDrawTest, HigherSlotsAreDrawnLaterAndDeadOnesNotAtAll)
{
	// The higher slot is placed first, so the order of the blits can only come from the slot
	// numbers.
	Place(30, npctest::TYPE_WALKER, 0x14000, 0x8000)->rect = RECT{0, 0, 8, 8};
	Place(10, npctest::TYPE_WALKER, 0x12000, 0x8000)->rect = RECT{0, 0, 8, 8};
	Place(20, npctest::TYPE_WALKER, 0x16000, 0x8000)->state = 0;
	PutNpChar(0, 0);
	const auto blits = Blits();
	ASSERT_EQ(blits.size(), 2u);
	EXPECT_EQ(blits[0].first, 0x12000 / 512 - 10);
	EXPECT_EQ(blits[1].first, 0x14000 / 512 - 10);
}

TEST_F(NpcDrawTest, AccumulatedDamageShowsInTheFirstFrameWithoutShake)
{
	NPCHAR *npc = Place(20, npctest::TYPE_WALKER, 0x10000, 0x8000);
	npc->attr_bits |= NPC_ATTR_DAMAGE_NUMBERS;
	npc->damage_shown = -7;
	// While the timer runs the damage goes on gathering in the record and no number appears.
	npc->hurt_timer = 1;
	PutNpChar(0, 0);
	EXPECT_EQ(npc->damage_shown, -7);
	EXPECT_FALSE(gVV[0].active);

	npc->hurt_timer = 0;
	PutNpChar(0, 0);
	// Showing the number empties the sum, so the same damage is not shown again in the next frame.
	EXPECT_EQ(npc->damage_shown, 0);
	ASSERT_TRUE(gVV[0].active);
	EXPECT_EQ(gVV[0].value, -7);
	EXPECT_EQ(gVV[0].x_ref, &npc->x);

	// Without the bit the damage stays where it is.
	NPCHAR *plain = Place(21, npctest::TYPE_WALKER, 0x10000, 0x8000);
	// Place() leaves the timer at 0, so only the missing bit holds this number back.
	plain->damage_shown = -3;
	PutNpChar(0, 0);
	EXPECT_EQ(plain->damage_shown, -3);
}

} // namespace
