// NPC behaviours 271 and 272, the drifting blocks of the swimmer's current
// and their unseen source: the picture a block picks, its speed, its rebound
// off the channel's top and bottom, its end off the map, and the source's
// random wait and the block it lets go.
#include <gtest/gtest.h>

#include <vector>

#include "Caret.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr int kBlock = 271;
constexpr int kSource = 272;
constexpr int kSplash = 13;
constexpr int kMapWidth = 52;
constexpr int kMidY = 0x10000; // mid-channel, far from the top and the bottom

class NpcAct260BossTest : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		InitCaret();
		saved_width_ = gMap.width;
		gMap.width = kMapWidth;
	}
	void TearDown() override
	{
		gMap.width = saved_width_;
		NpcBehaviourTest::TearDown();
	}

	// The carets of a kind, with their positions.
	static std::vector<CARET> CaretsOf(int kind)
	{
		std::vector<CARET> found;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == kind)
				found.push_back(caret);
		return found;
	}

private:
	short saved_width_ = 0;
};

// The three draws of a block's first frame, in their order: the picture,
// the speed, the vertical speed.
struct BlockDraws
{
	int e, speed, vy;
};

BlockDraws DrawsOfBlock(unsigned int seed)
{
	msvc_srand(seed);
	BlockDraws d;
	d.e = Random(0, 9);
	d.speed = Random(0x100, 0x200);
	d.vy = Random(-0x200, 0x200);
	msvc_srand(seed);
	return d;
}

// A seed whose first draw, Random(0, 9), is `e`.
unsigned int SeedForPicture(int e)
{
	for (unsigned int seed = 1; seed < 100000; ++seed)
	{
		msvc_srand(seed);
		if (Random(0, 9) == e)
			return seed;
	}
	return 0;
}

// The first frame picks one of nine small tiles of a 3 x 3 block, or the
// large block on a draw of 9 with its larger boxes; the speed, doubled,
// goes toward its direction; the picture is kept from then on.
TEST_F(NpcAct260BossTest, BlockPicksItsPictureAndSpeedOnItsFirstFrame)
{
	struct Case
	{
		int e;
		RECT rect;
		bool large;
	};
	const Case cases[] = {{0, {112, 0, 128, 16}, false}, {1, {128, 0, 144, 16}, false}, {2, {144, 0, 160, 16}, false},
		{3, {112, 16, 128, 32}, false}, {4, {128, 16, 144, 32}, false}, {5, {144, 16, 160, 32}, false},
		{6, {112, 32, 128, 48}, false}, {7, {128, 32, 144, 48}, false}, {8, {144, 32, 160, 48}, false},
		{9, {0, 64, 32, 96}, true}};
	for (const Case &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE("e " + std::to_string(c.e) + " direction " + std::to_string(direction));
			const unsigned int seed = SeedForPicture(c.e);
			ASSERT_NE(seed, 0u);
			const BlockDraws d = DrawsOfBlock(seed);
			NPCHAR *npc = Make(kBlock, direction);
			npc->y = kMidY;
			npc->hit_box = SIDE_BOX{0xC00, 0xC00, 0xC00, 0xC00};
			npc->view_box = SIDE_BOX{0x1000, 0x1000, 0x1000, 0x1000};
			Run(npc);
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_TRUE(RectIs(npc->rect, c.rect));
			const int box = c.large ? 0x1800 : 0xC00;
			const int view = c.large ? 0x2000 : 0x1000;
			EXPECT_EQ(npc->hit_box.front, box);
			EXPECT_EQ(npc->hit_box.top, box);
			EXPECT_EQ(npc->hit_box.back, box);
			EXPECT_EQ(npc->hit_box.bottom, box);
			EXPECT_EQ(npc->view_box.front, view);
			EXPECT_EQ(npc->view_box.bottom, view);
			const int vx = direction == FACING_LEFT ? -2 * d.speed : 2 * d.speed;
			EXPECT_EQ(npc->vx, vx);
			EXPECT_EQ(npc->vy, d.vy);
			EXPECT_EQ(npc->x, X0 + vx);
			EXPECT_EQ(npc->y, kMidY + d.vy);

			// Later frames draw nothing and keep the picture and the speed.
			msvc_srand(77);
			const int fresh = msvc_rand();
			msvc_srand(77);
			Run(npc, 20);
			EXPECT_EQ(msvc_rand(), fresh);
			EXPECT_TRUE(RectIs(npc->rect, c.rect));
			EXPECT_EQ(npc->vx, vx);
			EXPECT_EQ(npc->x, X0 + 21 * vx);
		}
	}
}

// It rebounds off the top (its top edge above 0x1000 while rising) and the
// bottom (its bottom edge below 0x1D000 while sinking), with two splashes
// 0x1000 above or below its centre; moving away from an edge it goes on.
TEST_F(NpcAct260BossTest, BlockReboundsBetweenTopAndBottomWithSplashes)
{
	struct Case
	{
		int y, vy, box; // the box's top and bottom
		int vy_after;
		int splash_dy; // 0: no splash
	};
	const Case cases[] = {{0x1800, -0x100, 0x0C00, 0x100, -0x1000}, {0x1C00, -0x100, 0x0C00, -0x100, 0},
		{0x2700, -0x200, 0x1800, 0x200, -0x1000}, {0x2800, -0x200, 0x1800, -0x200, 0},
		{0x1800, 0x100, 0x0C00, 0x100, 0}, {0x1C800, 0x100, 0x0C00, -0x100, 0x1000},
		{0x1C400, 0x100, 0x0C00, 0x100, 0}, {0x1B900, 0x80, 0x1800, -0x80, 0x1000},
		{0x1C800, -0x100, 0x0C00, -0x100, 0}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("y " + std::to_string(c.y) + " vy " + std::to_string(c.vy));
		InitCaret();
		NPCHAR *npc = Make(kBlock, FACING_RIGHT, 1);
		npc->y = c.y;
		npc->vx = 0x300;
		npc->vy = c.vy;
		npc->hit_box = SIDE_BOX{c.box, c.box, c.box, c.box};
		Run(npc);
		EXPECT_EQ(npc->vy, c.vy_after);
		EXPECT_EQ(npc->y, c.y + c.vy_after);
		EXPECT_EQ(npc->x, X0 + 0x300);
		const std::vector<CARET> splashes = CaretsOf(kSplash);
		if (c.splash_dy == 0)
		{
			EXPECT_TRUE(splashes.empty());
			continue;
		}
		ASSERT_EQ(splashes.size(), 2u);
		for (const CARET &splash : splashes)
		{
			EXPECT_EQ(splash.x, X0);
			EXPECT_EQ(splash.y, c.y + c.splash_dy);
		}
	}
}

// Off the map in the way it drifts, it vanishes and does nothing more.
TEST_F(NpcAct260BossTest, BlockVanishesOnceItHasDriftedOffTheMap)
{
	const int right = (kMapWidth + 1) * 0x2000;
	struct Case
	{
		int x, vx;
		bool vanishes;
	};
	const Case cases[] = {{-0x2001, -0x200, true}, {-0x2000, -0x200, false}, {-0x2001, 0x200, false},
		{right + 1, 0x200, true}, {right, 0x200, false}, {right + 1, -0x200, false}, {-0x10000, 0, false}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("x " + std::to_string(c.x) + " vx " + std::to_string(c.vx));
		NPCHAR *npc = Make(kBlock, FACING_LEFT, 1);
		npc->x = c.x;
		npc->vx = c.vx;
		npc->y = kMidY;
		npc->vy = 0x100;
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.vanishes ? 3 : kBlock);
		EXPECT_EQ(npc->x, c.vanishes ? c.x : c.x + c.vx);
		EXPECT_EQ(npc->y, c.vanishes ? kMidY : kMidY + 0x100);
	}
}

// The source waits Random(0, 200) frames, then lets one block go up to 32
// pixels above or below itself, in its own direction, from slot 0x100, and
// starts over with a new wait; it draws nothing.
TEST_F(NpcAct260BossTest, SourceLetsABlockGoAfterItsRandomWait)
{
	struct Case
	{
		unsigned int seed;
		int direction;
	};
	// Seed 50 draws a wait of 0: the block comes on the set-up frame itself.
	const Case cases[] = {{3, FACING_LEFT}, {11, FACING_RIGHT}, {4242, FACING_LEFT}, {50, FACING_RIGHT}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("seed " + std::to_string(c.seed));
		msvc_srand(c.seed);
		const int wait = Random(0, 200);
		const int dy = Random(-32, 32);
		const int next_wait = Random(0, 200);
		msvc_srand(c.seed);

		spawns->clear();
		NPCHAR *npc = Make(kSource, c.direction);
		// The wait is counted down one a frame, the set-up frame included,
		// and the block comes on the frame after it reaches 0.
		if (c.seed == 50)
		{
			ASSERT_EQ(wait, 0);
		}
		if (wait > 0)
		{
			Run(npc, wait);
			EXPECT_TRUE(spawns->empty());
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_EQ(npc->action_wait, 0);
		}
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		const Spawn &s = spawns->front();
		EXPECT_EQ(s.type, kBlock);
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0 + dy * 0x200);
		EXPECT_EQ(s.vx, 0);
		EXPECT_EQ(s.vy, 0);
		EXPECT_EQ(s.direction, c.direction);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
		EXPECT_EQ(npc->action_no, 0);
		EXPECT_TRUE(RectIs(npc->rect, RECT{0, 0, 0, 0}));

		// The next frame draws the next wait.
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->action_wait, next_wait == 0 ? 0 : next_wait - 1);
		EXPECT_EQ(spawns->size(), next_wait == 0 ? 2u : 1u);
	}
}

} // namespace
} // namespace npctest
