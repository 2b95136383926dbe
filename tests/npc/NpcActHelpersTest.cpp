// The shared moves of the behaviours: smoke, aiming, frame lists, animation,
// facing and the near window.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "NpcActSpy.h"
#include "NpcEngineSupport.h"
#include "NpcAct.h"
#include "NpcTbl.h"

namespace npctest
{
namespace
{

class NpcHelperTest : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		spawns = &RecordSpawns();
	}
	void TearDown() override
	{
		StopRecordingSpawns();
		NpcTest::TearDown();
	}

	std::vector<Spawn> *spawns = nullptr;
};

// The puffs of a burst replayed from the same seed: per puff the vertical
// speed, the horizontal speed, the y offset, then the x offset.
TEST_F(NpcHelperTest, SmokeBurstDrawsSpeedsBeforeOffsets)
{
	NPCHAR *npc = Place(170, 2, 0x40000, 0x30000);
	msvc_srand(1234);
	NpcSmokeBurst(npc, 3);
	const int after = msvc_rand();

	msvc_srand(1234);
	ASSERT_EQ(spawns->size(), 3u);
	for (const Spawn &s : *spawns)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		const int dy = Random(-12, 12);
		const int dx = Random(-12, 12);
		EXPECT_EQ(s.type, 4);
		EXPECT_EQ(s.x, 0x40000 + dx * 0x200);
		EXPECT_EQ(s.y, 0x30000 + dy * 0x200);
		EXPECT_EQ(s.vx, vx);
		EXPECT_EQ(s.vy, vy);
		EXPECT_EQ(s.direction, 0);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
	}
	EXPECT_EQ(msvc_rand(), after);
}

// With no free slot from 0x100 on nothing is spawned, but every draw is made.
TEST_F(NpcHelperTest, SmokeBurstIntoFullPoolStillDraws)
{
	Fill(0x100, NPC_MAX - 1);
	NPCHAR *npc = Place(170, 2, 0x40000, 0x30000);
	msvc_srand(99);
	NpcSmokeBurst(npc, 2);
	const int after = msvc_rand();

	msvc_srand(99);
	for (int i = 0; i < 8; ++i)
		Random(0, 1);
	EXPECT_EQ(msvc_rand(), after);
	for (int i = 0; i < NPC_MAX; ++i)
		EXPECT_NE(gNPC[i].npc_code, 4) << "slot " << i;
}

TEST_F(NpcHelperTest, AimAngleAddsSpreadAfterArktanModulo256)
{
	NPCHAR *npc = Place(170, 10, 0x10000, 0x10000);
	gMC.x = 0x10000 + 0x8000; // straight right of the muzzle: angle 0
	gMC.y = 0x10000 + 0x800;

	EXPECT_EQ(NpcAimAngle(npc, gMC.x, gMC.y, 0, 0x800, 0), 0);

	msvc_srand(5);
	const unsigned char angle = NpcAimAngle(npc, gMC.x, gMC.y, 0, 0x800, 16);
	msvc_srand(5);
	const int spread = Random(-16, 16);
	EXPECT_EQ(angle, static_cast<unsigned char>((256 + spread) % 256));

	int vx = 0;
	int vy = 0;
	NpcSpeedAlong(64, 2, &vx, &vy); // straight down, two pixels a frame
	EXPECT_EQ(vx, GetCos(64) * 2);
	EXPECT_EQ(vy, GetSin(64) * 2);
}

TEST(NpcFrameLookup, OutOfRangeDrawsNothingOrFrameZero)
{
	static const RECT list[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
	struct Case
	{
		int index;
		long long left_or_none, left_or_0;
	};
	const Case cases[] = {{0, 1, 1}, {1, 5, 5}, {2, 0, 1}, {-1, 0, 1}, {1000000, 0, 1}};
	for (const Case &c : cases)
	{
		EXPECT_EQ(NpcFrame(list, c.index).left, c.left_or_none) << c.index;
		EXPECT_EQ(NpcFrameOr0(list, c.index).left, c.left_or_0) << c.index;
	}
	EXPECT_EQ(NpcFrame(list, 2).right, 0);
	EXPECT_EQ(NpcFrame(list, 2).bottom, 0);
}

TEST(NpcAnimation, WrapsOrHoldsAfterWaitPlusOneFrames)
{
	NPCHAR npc = {};
	npc.anim_frame = 1;
	std::vector<int> wrap;
	for (int i = 0; i < 8; ++i)
	{
		NpcAnimate(&npc, 1, 1, 2);
		wrap.push_back(npc.anim_frame);
	}
	EXPECT_EQ(wrap, (std::vector<int>{1, 2, 2, 1, 1, 2, 2, 1}));

	npc = {};
	std::vector<int> hold;
	for (int i = 0; i < 8; ++i)
	{
		NpcAnimateHold(&npc, 1, 2);
		hold.push_back(npc.anim_frame);
	}
	EXPECT_EQ(hold, (std::vector<int>{0, 1, 1, 2, 2, 2, 2, 2}));
}

TEST(NpcFacing, TiesGoRightOrLeftByForm)
{
	struct Case
	{
		int player_x, facing, facing_ties_left;
	};
	const Case cases[] = {
		{0x1000 - 1, FACING_LEFT, FACING_LEFT},
		{0x1000, FACING_RIGHT, FACING_LEFT},
		{0x1000 + 1, FACING_RIGHT, FACING_RIGHT},
	};
	for (const Case &c : cases)
	{
		NPCHAR npc = {};
		npc.x = 0x1000;
		gMC.x = c.player_x;
		NpcFacePlayer(&npc);
		EXPECT_EQ(npc.direction, c.facing) << c.player_x;
		NpcFacePlayerTiesLeft(&npc);
		EXPECT_EQ(npc.direction, c.facing_ties_left) << c.player_x;
	}
}

TEST(NpcNearTest, BoundsAreStrict)
{
	NPCHAR npc = {};
	npc.x = 0x10000;
	npc.y = 0x10000;
	struct Case
	{
		int dx, dy;
		bool within;
	};
	// 0x100 left, 0x200 right, 0x300 above, 0x400 below.
	const Case cases[] = {
		{0, 0, true}, {-0xFF, 0, true}, {-0x100, 0, false}, {0x1FF, 0, true}, {0x200, 0, false},
		{0, -0x2FF, true}, {0, -0x300, false}, {0, 0x3FF, true}, {0, 0x400, false}};
	for (const Case &c : cases)
	{
		gMC.x = npc.x + c.dx;
		gMC.y = npc.y + c.dy;
		EXPECT_EQ(NpcPlayerWithin(&npc, 0x100, 0x200, 0x300, 0x400), c.within) << c.dx << "," << c.dy;
	}
}

// Every type has a behaviour of its own, the first ones in type order.
TEST(NpcBehaviourTable, HoldsOneDistinctBehaviourPerType)
{
	std::set<NPCFUNCTION> seen;
	for (int type = 0; type < NPC_TYPE_COUNT; ++type)
	{
		ASSERT_NE(gpNpcFuncTbl[type], nullptr) << type;
		EXPECT_TRUE(seen.insert(gpNpcFuncTbl[type]).second) << "type " << type << " repeats a behaviour";
	}
	EXPECT_EQ(gpNpcFuncTbl[1], &ActNpc001);
	EXPECT_EQ(gpNpcFuncTbl[19], &ActNpc019);
	EXPECT_EQ(gpNpcFuncTbl[20], &ActNpc020);
	EXPECT_EQ(gpNpcFuncTbl[360], &ActNpc360);
}

} // namespace
} // namespace npctest
