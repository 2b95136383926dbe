// The types the husk (boss 7) launches: the floating block that crosses its
// arena (282), the spiral shot of its cores (285), the debris bolt of its
// window (288) and the large blast of its face (293).
#include <gtest/gtest.h>

#include <vector>

#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr int kWidth = 50;
constexpr int kHeight = 16;
// The block's boxes as its table row gives them: 28 pixels either side,
// 16 above and below.
constexpr SIDE_BOX kBlockBox = {0x3800, 0x2000, 0x3800, 0x2000};
constexpr SIDE_BOX kPlayerBox = {0x1000, 0x1000, 0x1000, 0x1000};

class NpcAct280HuskTest : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		saved_width = gMap.width;
		saved_height = gMap.height;
		gMap.width = kWidth;
		gMap.height = kHeight;
		gMC.hit_flags = 0;
		gMC.hit_box = kPlayerBox;
	}
	void TearDown() override
	{
		gMap.width = saved_width;
		gMap.height = saved_height;
		gMC.hit_flags = 0;
		NpcBehaviourTest::TearDown();
	}

	std::vector<Spawn> SpawnList(int type) const
	{
		std::vector<Spawn> list;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				list.push_back(s);
		return list;
	}

	// A block already crossing (state 20) at (X0, Y0), level with its
	// height, still, and pushing hard.
	NPCHAR *Block()
	{
		NPCHAR *npc = Make(282, FACING_LEFT, 20);
		npc->target_y = Y0;
		npc->hit_box = kBlockBox;
		npc->attr_bits = NPC_ATTR_PUSH_HARD | NPC_ATTR_NO_MAP;
		return npc;
	}

	short saved_width = 0;
	short saved_height = 0;
};

// --- 282, the floating block ------------------------------------------------------

// Its first frame keeps its height and starts it bobbing up or down by the
// parity of one draw of Random(0, 100); it crosses left a pixel a frame from
// that frame on.
TEST_F(NpcAct280HuskTest, BlockStartsBobbingByTheDrawsParity)
{
	for (unsigned int seed : {1u, 2u, 3u, 4u, 5u, 6u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		msvc_srand(seed);
		const int draw = Random(0, 100);
		msvc_srand(seed);
		NPCHAR *npc = Make(282);
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->target_y, Y0);
		// The bob's first step (0x10 back toward its height) follows the
		// start's speed in the same frame.
		const int start_vy = draw % 2 != 0 ? -0x100 : 0x100;
		EXPECT_EQ(npc->vy, start_vy);
		EXPECT_EQ(npc->vx, -0x200);
		EXPECT_EQ(npc->x, X0 - 0x200);
		EXPECT_EQ(npc->y, Y0 + start_vy);
	}
}

// The bob: 0x10 a frame toward its height, never faster than 0x100.
TEST_F(NpcAct280HuskTest, BlockBobsAboutItsHeight)
{
	const struct
	{
		int dy, vy, want_vy;
	} cases[] = {{-1, 0, 0x10}, {1, 0, -0x10}, {0, 0x40, 0x40}, {-0x800, 0x100, 0x100}, {0x800, -0x100, -0x100},
		{-0x800, 0xF8, 0x100}, {0x800, 0x200, 0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dy " << c.dy << ", vy " << c.vy);
		NPCHAR *npc = Block();
		npc->y = Y0 + c.dy;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.want_vy);
		EXPECT_EQ(npc->y, Y0 + c.dy + c.want_vy);
		EXPECT_EQ(npc->x, X0 - 0x200);
	}
}

// Past -0x8000 it is gone, though it still moves that frame.
TEST_F(NpcAct280HuskTest, BlockEndsWellPastTheLeftEdge)
{
	const struct
	{
		int x;
		bool kept;
	} cases[] = {{-0x8000, true}, {-0x8001, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x " << c.x);
		NPCHAR *npc = Block();
		npc->x = c.x;
		Run(npc);
		EXPECT_EQ((npc->state & STATE_ALIVE) != 0, c.kept);
		EXPECT_EQ(npc->x, c.x - 0x200);
	}
}

// A player standing on a floor higher than 0x800 above it and within
// 0x2FFF of its x (bounds included) sends it down toward 0x12000 and shows
// frame 2; otherwise it shows frame 0.
TEST_F(NpcAct280HuskTest, BlockSinksUnderAPlayerStandingOnIt)
{
	const struct
	{
		unsigned int flags;
		int dx, dy;
		bool stood;
	} cases[] = {{HIT_FLOOR, 0, -0x801, true}, {HIT_FLOOR, 0x2FFF, -0x3000, true}, {HIT_FLOOR, -0x2FFF, -0x3000, true},
		{HIT_FLOOR, 0x3000, -0x3000, false}, {HIT_FLOOR, -0x3000, -0x3000, false}, {HIT_FLOOR, 0, -0x800, false},
		{0, 0, -0x3000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << ", dy " << c.dy);
		NPCHAR *npc = Block();
		npc->anim_frame = 2;
		gMC.hit_flags = c.flags;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->target_y, c.stood ? 0x12000 : Y0);
		EXPECT_EQ(npc->anim_frame, c.stood ? 2 : 0);
		EXPECT_TRUE(RectIs(npc->rect, c.stood ? RECT{256, 120, 320, 160} : RECT{256, 80, 320, 120}));
	}
}

// A player pressed by it against a wall, a ceiling or (below it) a floor,
// within 0xFFF of its box (0x7FF into it and 0x17FF below it for the
// floor), turns it soft for good with frame 1.
TEST_F(NpcAct280HuskTest, BlockSqueezingThePlayerTurnsSoft)
{
	const int left = X0 - kBlockBox.back;
	const int right = X0 + kBlockBox.back;
	const int top = Y0 - kBlockBox.top;
	const int bottom = Y0 + kBlockBox.bottom;
	const struct
	{
		const char *what;
		unsigned int flags;
		int x, y;
		bool squeezed;
	} cases[] = {
		{"wall left, against it", HIT_WALL_LEFT, left - 1, Y0, true},
		{"wall left, 0xFFF off", HIT_WALL_LEFT, left - 0xFFF, Y0, true},
		{"wall left, 0x1000 off", HIT_WALL_LEFT, left - 0x1000, Y0, false},
		{"wall left, at its edge", HIT_WALL_LEFT, left, Y0, false},
		{"wall left, below its box", HIT_WALL_LEFT, left - 1, bottom + 0x1001, false},
		{"wall left, box just touching", HIT_WALL_LEFT, left - 1, bottom + 0x1000, true},
		{"wall right, against it", HIT_WALL_RIGHT, right + 1, Y0, true},
		{"wall right, 0xFFF off", HIT_WALL_RIGHT, right + 0xFFF, Y0, true},
		{"wall right, 0x1000 off", HIT_WALL_RIGHT, right + 0x1000, Y0, false},
		{"wall on the other side", HIT_WALL_RIGHT, left - 1, Y0, false},
		{"ceiling, against it", HIT_CEILING, X0, top - 1, true},
		{"ceiling, 0xFFF off", HIT_CEILING, X0, top - 0xFFF, true},
		{"ceiling, 0x1000 off", HIT_CEILING, X0, top - 0x1000, false},
		{"ceiling, beside its box", HIT_CEILING, right + 0x1001, top - 1, false},
		{"floor, 0x7FF into it", HIT_FLOOR, X0, bottom - 0x7FF, true},
		{"floor, 0x800 into it", HIT_FLOOR, X0, bottom - 0x800, false},
		{"floor, 0x17FF below it", HIT_FLOOR, X0, bottom + 0x17FF, true},
		{"floor, 0x1800 below it", HIT_FLOOR, X0, bottom + 0x1800, false},
		{"floor, 0x7FF over its left edge", HIT_FLOOR, left + 0x7FF - 0x1000, bottom, true},
		{"floor, less over its left edge", HIT_FLOOR, left + 0x7FE - 0x1000, bottom, false},
		{"floor, 0x7FF over its right edge", HIT_FLOOR, right - 0x7FF + 0x1000, bottom, true},
		{"floor, less over its right edge", HIT_FLOOR, right - 0x7FE + 0x1000, bottom, false},
		{"no contact", 0, left - 1, Y0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		NPCHAR *npc = Block();
		gMC.hit_flags = c.flags;
		gMC.x = c.x;
		gMC.y = c.y;
		Run(npc);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_HARD) == 0, c.squeezed);
		EXPECT_EQ(npc->anim_frame, c.squeezed ? 1 : 0);
	}
}

// Once soft it stays soft and keeps frame 1, but for frame 2 while the
// player stands on it.
TEST_F(NpcAct280HuskTest, BlockStaysSoftAfterTheSqueeze)
{
	NPCHAR *npc = Block();
	gMC.hit_flags = HIT_WALL_LEFT;
	gMC.x = X0 - kBlockBox.back - 1;
	gMC.y = Y0;
	Run(npc);
	ASSERT_EQ(npc->anim_frame, 1);

	gMC.hit_flags = 0;
	gMC.x = FAR;
	Run(npc, 5);
	EXPECT_EQ(npc->anim_frame, 1);
	EXPECT_TRUE(RectIs(npc->rect, {256, 0, 320, 40}));
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_PUSH_HARD, 0u);

	gMC.hit_flags = HIT_FLOOR;
	gMC.x = npc->x;
	gMC.y = npc->y - 0x3000;
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_PUSH_HARD, 0u);
}

// --- 285, the spiral shot ---------------------------------------------------------

// The phase packed in its direction starts its angle; the angle turns 24 a
// frame; its base line speeds up by 21 a frame toward its facing; it
// circles the base line 4 x 512 across and 6 x 512 up and down, leaving a
// spark (286) every frame.
TEST_F(NpcAct280HuskTest, SpiralCirclesItsSpeedingBaseLine)
{
	const struct
	{
		int direction, facing, phase, step;
	} cases[] = {
		{0, FACING_LEFT, 0, -21}, {0x400, FACING_LEFT, 128, -21}, {2, FACING_RIGHT, 0, 21}, {0x402, FACING_RIGHT, 128, 21}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		NPCHAR *npc = Make(285, c.direction);
		int base_x = X0;
		for (int frame = 1; frame <= 12; ++frame)
		{
			Run(npc);
			base_x += c.step * frame;
			const unsigned char angle = static_cast<unsigned char>(c.phase + 24 * frame);
			EXPECT_EQ(npc->direction, c.facing);
			EXPECT_EQ(npc->counter1, angle);
			EXPECT_EQ(npc->target_x, base_x);
			EXPECT_EQ(npc->x, base_x + GetCos(angle) * 4) << "frame " << frame;
			EXPECT_EQ(npc->y, Y0 + GetSin(angle) * 6) << "frame " << frame;
			const Spawn &spark = spawns->back();
			EXPECT_EQ(spark.type, 286);
			EXPECT_EQ(spark.x, npc->x);
			EXPECT_EQ(spark.y, npc->y);
		}
		EXPECT_EQ(SpawnsOf(286), 12);
		EXPECT_TRUE(RectIs(npc->rect, {232, 104, 248, 120}));
	}
}

// Off either end of the map it vanishes before it moves or sparks.
TEST_F(NpcAct280HuskTest, SpiralVanishesOffTheMap)
{
	const struct
	{
		int x, type;
	} cases[] = {{-1, NPC_TYPE_PLACEHOLDER}, {0, 285}, {kWidth * 0x2000, 285}, {kWidth * 0x2000 + 1, NPC_TYPE_PLACEHOLDER}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x " << c.x);
		NPCHAR *npc = Make(285);
		npc->x = c.x;
		spawns->clear();
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.type);
		EXPECT_EQ(SpawnsOf(286), c.type == 285 ? 1 : 0);
	}
}

// --- 288, the debris bolt ---------------------------------------------------------

// Up or down it speeds by 0x20 a frame to at most 0x5FF while drifting left
// at 0x200, its first two pictures every 4 frames; meeting the ceiling (up)
// or the floor (down) ends the climb or the fall.
TEST_F(NpcAct280HuskTest, BoltRisesOrFallsUntilItMeetsTheMap)
{
	const struct
	{
		int direction, sign;
		unsigned int contact, other;
	} cases[] = {{FACING_UP, -1, HIT_CEILING, HIT_FLOOR}, {FACING_DOWN, 1, HIT_FLOOR, HIT_CEILING}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(288, c.direction);
		int y = Y0;
		for (int frame = 1; frame <= 60; ++frame)
		{
			Run(npc);
			const int speed = frame * 0x20 < 0x5FF ? frame * 0x20 : 0x5FF;
			y += c.sign * speed;
			ASSERT_EQ(npc->vy, c.sign * speed) << "frame " << frame;
			ASSERT_EQ(npc->y, y) << "frame " << frame;
			ASSERT_EQ(npc->x, X0 - 0x200 * frame);
			ASSERT_EQ(npc->anim_frame, (frame / 4) % 2) << "frame " << frame;
		}
		// The other contact does not stop it; its own does.
		npc->hit_flags = c.other;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		npc->hit_flags = c.contact;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, npc->anim_frame == 0 ? RECT{232, 72, 248, 88} : RECT{232, 88, 248, 104}));
	}
}

// Its bang: sound 44, no more map, no vertical speed, 0x400 toward the
// player's side (right when level), a 24-pixel picture, and from that very
// frame a puff of drifting smoke (287) every 4 frames, pushed away from the
// ceiling (down) or the floor (up).
TEST_F(NpcAct280HuskTest, BoltBangsAndRunsAlongTrailingSmoke)
{
	const struct
	{
		int direction, player_dx, vx, smoke_vy;
	} cases[] = {{FACING_UP, -1, -0x400, 0x400}, {FACING_UP, 0, 0x400, 0x400}, {FACING_DOWN, 1, 0x400, -0x400},
		{FACING_DOWN, -0x10000, -0x400, -0x400}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", player dx " << c.player_dx);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(288, c.direction, 2);
		npc->x = 0x30000;
		npc->vy = 0x300;
		gMC.x = npc->x + c.player_dx;
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_EQ(SoundsOf(44), 1);
		EXPECT_NE(npc->attr_bits & NPC_ATTR_NO_MAP, 0u);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->x, 0x30000 + c.vx);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(npc->view_box.front, 0x1800);
		EXPECT_EQ(npc->view_box.top, 0x1800);
		EXPECT_EQ(npc->view_box.back, 0x1800);
		EXPECT_EQ(npc->view_box.bottom, 0x1800);
		// Its frame steps on from the small one it had (0 to 1): only a frame
		// above 4 goes back to 2.
		EXPECT_EQ(npc->anim_frame, 1);
		EXPECT_TRUE(RectIs(npc->rect, {232, 88, 248, 104}));
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 2);
		Run(npc, 7);
		const std::vector<Spawn> smoke = SpawnList(287);
		ASSERT_EQ(smoke.size(), 3u); // at counts 1, 5 and 9
		for (const Spawn &s : smoke)
		{
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, c.smoke_vy);
		}
		EXPECT_EQ(smoke[1].x, 0x30000 + 5 * c.vx - c.vx); // before its fifth frame's move
		EXPECT_EQ(SoundsOf(44), 1);
	}
}

// Running, it cycles its three large pictures one a frame; out of the map's
// inner columns (x below 0x2000 or beyond width - 1 columns) it is gone.
TEST_F(NpcAct280HuskTest, BoltCyclesItsLargePicturesAndEndsAtTheEdges)
{
	NPCHAR *npc = Make(288, FACING_UP, 3);
	npc->x = 0x30000;
	npc->anim_frame = 2;
	npc->vx = 0x400;
	const RECT large[] = {{232, 0, 256, 24}, {232, 24, 256, 48}, {232, 48, 256, 72}};
	for (int frame = 1; frame <= 6; ++frame)
	{
		Run(npc);
		const int want = 2 + frame % 3;
		EXPECT_EQ(npc->anim_frame, want);
		EXPECT_TRUE(RectIs(npc->rect, large[want - 2]));
	}

	const struct
	{
		int x;
		bool kept;
	} cases[] = {{0x2000, true}, {0x1FFF, false}, {(kWidth - 1) * 0x2000, true}, {(kWidth - 1) * 0x2000 + 1, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x " << c.x);
		NPCHAR *bolt = Make(288, FACING_UP, 3, 171);
		bolt->x = c.x;
		Run(bolt);
		EXPECT_EQ((bolt->state & STATE_ALIVE) != 0, c.kept);
	}
}

// --- 293, the large blast ---------------------------------------------------------

// Eight pixels left a frame, flickering between its two pictures, one puff
// of smoke a frame up to 16 pixels right of it and 16 above or below (the
// vertical offset drawn first); past -0x4000 it is gone.
TEST_F(NpcAct280HuskTest, BlastRushesLeftTrailingSmoke)
{
	msvc_srand(77);
	std::vector<int> draws;
	for (int i = 0; i < 10; ++i)
	{
		draws.push_back(Random(-16, 16)); // y offset
		draws.push_back(Random(0, 16));   // x offset
	}
	msvc_srand(77);
	NPCHAR *npc = Make(293);
	const RECT pictures[] = {{240, 200, 280, 240}, {280, 200, 320, 240}};
	for (int frame = 1; frame <= 10; ++frame)
	{
		const int x = npc->x;
		Run(npc);
		EXPECT_EQ(npc->x, X0 - 0x1000 * frame);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(npc->anim_frame, frame % 2);
		EXPECT_TRUE(RectIs(npc->rect, pictures[frame % 2]));
		const Spawn &puff = spawns->back();
		EXPECT_EQ(puff.type, NPC_TYPE_SMOKE);
		EXPECT_EQ(puff.x, x + draws[2 * (frame - 1) + 1] * 0x200) << "frame " << frame;
		EXPECT_EQ(puff.y, Y0 + draws[2 * (frame - 1)] * 0x200) << "frame " << frame;
		EXPECT_EQ(puff.start, 0x100);
	}

	const struct
	{
		int x;
		bool kept;
	} cases[] = {{-0x3000, true}, {-0x3001, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x " << c.x);
		NPCHAR *blast = Make(293, FACING_LEFT, 1, 171);
		blast->x = c.x;
		Run(blast);
		EXPECT_EQ(blast->x, c.x - 0x1000);
		EXPECT_EQ((blast->state & STATE_ALIVE) != 0, c.kept);
	}
}

} // namespace
} // namespace npctest
