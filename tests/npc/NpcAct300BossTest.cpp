// The small hopping boss (type 313): its idle, its hops, its dash into a
// wall and the rocks it shakes loose (type 314), its rush under the player,
// its leap through the ceiling and the copies of itself it rains (type 315),
// its shield while certain weapons are in the air, and its defeat.
#include <gtest/gtest.h>

#include <vector>

#include "Bullet.h"
#include "Collision.h"
#include "Frame.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

class NpcAct300BossTest : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		InitBullet();
		gFrame.quake = 0;
		saved_height = gMap.height;
		gMap.height = 32;
	}
	void TearDown() override
	{
		InitBullet();
		gFrame.quake = 0;
		gMap.height = saved_height;
		NpcBehaviourTest::TearDown();
	}

	// The spawns of a type, in order.
	std::vector<Spawn> SpawnList(int type) const
	{
		std::vector<Spawn> list;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				list.push_back(s);
		return list;
	}

	// One of the player's bullets of that kind in the air.
	static void BulletInTheAir(int kind)
	{
		gBul[0].state = STATE_ALIVE;
		gBul[0].bullet_code = kind;
	}

	// The boss in one of its fight states, the player to its left and level.
	NPCHAR *Boss(int state, int slot = 170)
	{
		NPCHAR *npc = Make(313, FACING_LEFT, state, slot);
		npc->life = 300;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		gMC.x = X0 - 0x8000;
		gMC.y = Y0;
		return npc;
	}

	short saved_height = 0;
};

// --- the boss's idle --------------------------------------------------------------------

// It stands 4 pixels lower, falls under gravity 0x40 and blinks on
// Random(0, 120) == 10 for 9 frames; it turns to the player only with him
// within 0x3FFF either side (included).
TEST_F(NpcAct300BossTest, IdleBlinksAndTurnsToAPlayerClose)
{
	NPCHAR *npc = Make(313, FACING_RIGHT);
	SeedForFirstDraw(0, 120, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->vy, 0x40);
	EXPECT_EQ(npc->y, Y0 + 0x800 + 0x40);
	EXPECT_TRUE(RectIs(npc->rect, {128, 16, 144, 32}));

	const struct
	{
		int dx, facing;
	} cases[] = {{-0x3FFF, FACING_LEFT}, {-0x4000, FACING_RIGHT}, {0x3FFF, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx);
		NPCHAR *idle = Make(313, FACING_RIGHT, 1, 200);
		gMC.x = X0 + c.dx;
		gMC.y = Y0;
		SeedForFirstDraw(0, 120, 0);
		Run(idle);
		EXPECT_EQ(idle->direction, c.facing);
	}

	SeedForFirstDraw(0, 120, 10);
	npc->direction = FACING_LEFT;
	gMC.x = FAR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_TRUE(RectIs(npc->rect, {144, 0, 160, 16}));
	Run(npc, 8);
	EXPECT_EQ(npc->anim_frame, 1);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->anim_frame, 0);
}

// --- the hops ---------------------------------------------------------------------------

// The script's state 100 starts the fight: shootable, harmful by 1; it
// stands 5 frames, crouches 5 (frame 2) and hops (frame 3, sound 30) up at
// 0x800 and across at Random(-0x200, 0x200) x 2.
TEST_F(NpcAct300BossTest, FightStandsCrouchesAndHops)
{
	NPCHAR *npc = Boss(100);
	npc->attr_bits = 0;
	npc->counter1 = 7;
	Run(npc);
	EXPECT_EQ(npc->action_no, 110);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 1);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	Run(npc, 3);
	EXPECT_EQ(npc->action_no, 110);
	Run(npc);
	EXPECT_EQ(npc->action_no, 120);
	EXPECT_EQ(npc->counter2, 1);
	Run(npc, 4);
	EXPECT_EQ(npc->action_no, 120);
	EXPECT_EQ(npc->anim_frame, 2);

	sounds->clear();
	SeedForFirstDraw(-0x200, 0x200, 0x180);
	Run(npc);
	EXPECT_EQ(npc->action_no, 130);
	EXPECT_EQ(npc->anim_frame, 3);
	EXPECT_EQ(npc->vx, 0x300);
	EXPECT_EQ(npc->vy, -0x800);
	EXPECT_EQ(npc->counter1, 1);
	EXPECT_EQ(SoundsOf(30), 1);
	EXPECT_EQ(npc->x, X0 + 0x300);
	EXPECT_EQ(npc->y, Y0 - 0x800);
}

// In the hop gravity is 0x80; its frame is 3 rising faster than 0x200, 4
// falling faster than 0x200, else 0; it bounces off walls it moves into; on
// a floor it lands (frame 2) for 5 frames and stands again.
TEST_F(NpcAct300BossTest, HopBouncesAndLands)
{
	const struct
	{
		int vx, vy;
		unsigned int flags;
		int new_vx, frame, state;
	} cases[] = {{0x200, -0x300, 0, 0x200, 3, 130}, {0x200, -0x280, 0, 0x200, 0, 130}, {0x200, 0x181, 0, 0x200, 4, 130},
		{0x200, 0x100, 0, 0x200, 0, 130}, {-0x200, 0, HIT_WALL_LEFT, 0x200, 0, 130},
		{0x200, 0, HIT_WALL_RIGHT, -0x200, 0, 130}, {0x200, 0, HIT_WALL_LEFT, 0x200, 0, 130},
		{0x200, 0x400, HIT_FLOOR, 0, 2, 140}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "speed " << c.vx << ", " << c.vy << " flags " << c.flags);
		NPCHAR *npc = Boss(130);
		npc->vx = c.vx;
		npc->vy = c.vy;
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->vx, c.new_vx);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->action_no, c.state);
	}

	NPCHAR *npc = Boss(140);
	Run(npc, 4);
	EXPECT_EQ(npc->action_no, 140);
	Run(npc);
	EXPECT_EQ(npc->action_no, 110);
	Run(npc);
	EXPECT_EQ(npc->action_no, 120) << "the stand counts on from the landing's wait";

	// In the air it keeps turning to the player.
	NPCHAR *turning = Boss(130, 200);
	turning->direction = FACING_RIGHT;
	turning->vy = -0x800;
	Run(turning);
	EXPECT_EQ(turning->direction, FACING_LEFT);
}

// A hop high up (under the map's top, with the no-map bit from the leap)
// meets the map again once below y 0x10000.
TEST_F(NpcAct300BossTest, HopMeetsTheMapAgainBelowTheRoomsTop)
{
	const struct
	{
		int y;
		bool no_map;
	} cases[] = {{0x10000, true}, {0x10001, false}, {0x1000, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "y " << c.y);
		NPCHAR *npc = Boss(130);
		npc->y = c.y;
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		Run(npc);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_NO_MAP) != 0, c.no_map);
	}
}

// Every thirteenth stand leads to the rush instead of the crouch, and the
// cycle count starts again.
TEST_F(NpcAct300BossTest, EveryThirteenthStandRushes)
{
	const struct
	{
		int counter2, state, after;
	} cases[] = {{0, 120, 1}, {11, 120, 12}, {12, 300, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "cycles " << c.counter2);
		NPCHAR *npc = Boss(110);
		npc->counter2 = c.counter2;
		Run(npc, 5);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(npc->counter2, c.after);
	}
}

// --- the dash and the rocks -----------------------------------------------------------------

// After more than four hops, a hop that finds the player not below it
// (his y at most 0x7FF below its own) stops for the dash.
TEST_F(NpcAct300BossTest, AfterFourHopsItDashes)
{
	const struct
	{
		int hops, dy;
		bool dashes;
	} cases[] = {{4, 0, false}, {5, 0, true}, {5, 0x7FF, true}, {5, 0x800, false}, {9, -0x4000, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hops " << c.hops << " player " << c.dy << " below");
		NPCHAR *npc = Boss(130);
		npc->counter1 = c.hops;
		npc->vx = 0x200;
		npc->vy = -0x400;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.dashes ? 200 : 130);
		if (c.dashes)
		{
			EXPECT_EQ(npc->vx, 0);
			EXPECT_EQ(npc->vy, 0);
			EXPECT_EQ(npc->x, X0);
			EXPECT_EQ(npc->y, Y0);
		}
	}
}

// It readies the dash 11 frames (frame 5), then dashes at 0x5FF toward its
// facing (frames 6 and 7, sound 25), harmful by 10, bullets stopping on it.
TEST_F(NpcAct300BossTest, DashChargesAlongTheFloor)
{
	const struct
	{
		int direction, vx;
	} cases[] = {{FACING_LEFT, -0x5FF}, {FACING_RIGHT, 0x5FF}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Boss(200);
		npc->direction = c.direction;
		Run(npc, 10);
		EXPECT_EQ(npc->action_no, 200);
		EXPECT_TRUE(RectIs(npc->rect, c.direction == FACING_LEFT ? RECT{208, 0, 224, 16} : RECT{208, 16, 224, 32}));
		Run(npc);
		EXPECT_EQ(npc->action_no, 210);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->anim_frame, 6);
		EXPECT_EQ(SoundsOf(25), 1);
		EXPECT_EQ(npc->contact_damage, 10);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 7);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 6);
		EXPECT_EQ(npc->x, X0 + 3 * c.vx);
	}
}

// Only a wall it dashes into stops it: a quake of 16 frames, sound 26,
// harm 4, and a rock every sixth frame, five in all, each at one of the
// tiles 4 to 16 across and one tile from the top; after 31 frames it hops
// again, harmful by 3, shootable, its hop count restarted.
TEST_F(NpcAct300BossTest, DashIntoAWallShakesRocksLoose)
{
	const struct
	{
		int vx;
		unsigned int flags;
		bool stops;
	} walls[] = {{-0x5FF, HIT_WALL_LEFT, true}, {0x5FF, HIT_WALL_RIGHT, true}, {-0x5FF, HIT_WALL_RIGHT, false},
		{0x5FF, HIT_WALL_LEFT, false}};
	for (const auto &c : walls)
	{
		SCOPED_TRACE(testing::Message() << "speed " << c.vx << " flags " << c.flags);
		NPCHAR *npc = Boss(210);
		npc->vx = c.vx;
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.stops ? 220 : 210);
	}

	sounds->clear();
	NPCHAR *npc = Boss(220);
	npc->counter1 = 6;
	npc->attr_bits = NPC_ATTR_BLOCK_SHOTS;
	Run(npc);
	EXPECT_EQ(npc->action_no, 221);
	EXPECT_EQ(gFrame.quake, 16);
	EXPECT_EQ(SoundsOf(26), 1);
	EXPECT_EQ(npc->contact_damage, 4);
	Run(npc, 4);
	EXPECT_TRUE(SpawnList(314).empty());
	Run(npc);
	EXPECT_EQ(SpawnList(314).size(), 1u) << "action_wait 6";
	Run(npc, 24);
	EXPECT_EQ(npc->action_no, 221);
	Run(npc);
	EXPECT_EQ(npc->action_no, 130);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(npc->contact_damage, 3);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	const std::vector<Spawn> rocks = SpawnList(314);
	ASSERT_EQ(rocks.size(), 5u);
	for (const Spawn &rock : rocks)
	{
		EXPECT_EQ(rock.y, 0x2000);
		EXPECT_EQ(rock.x % 0x2000, 0);
		EXPECT_GE(rock.x, 4 * 0x2000);
		EXPECT_LE(rock.x, 16 * 0x2000);
		EXPECT_EQ(rock.vx, 0);
		EXPECT_EQ(rock.vy, 0);
		EXPECT_EQ(rock.direction, 0);
		EXPECT_EQ(rock.parent, nullptr);
		EXPECT_EQ(rock.start, 0x100);
	}
}

// The rock's column is Random(4, 16).
TEST_F(NpcAct300BossTest, RockFallsFromTheDrawnColumn)
{
	const int columns[] = {4, 10, 16};
	for (int column : columns)
	{
		SCOPED_TRACE(testing::Message() << "column " << column);
		spawns->clear();
		NPCHAR *npc = Boss(221);
		npc->action_wait = 5;
		SeedForFirstDraw(4, 16, column);
		Run(npc);
		const std::vector<Spawn> rocks = SpawnList(314);
		ASSERT_EQ(rocks.size(), 1u);
		EXPECT_EQ(rocks[0].x, column * 0x2000);
	}
}

// --- the rush, the leap and the copies ---------------------------------------------------

// The rush runs at 2 pixels a frame toward the player (frames 9 to 11) and
// stops under him (x within 0x7FF, included), crouching 5 frames before it
// leaps: frame 12, up at 0x800, sound 25, harm 10, bullets stopping on it,
// through the ceiling.
TEST_F(NpcAct300BossTest, RushRunsUnderThePlayerAndLeaps)
{
	const struct
	{
		int dx, vx, state;
	} starts[] = {{-0x8000, -0x400, 301}, {0x8000, 0x400, 301}, {0x7FF, 0, 310}, {-0x7FF, 0, 310}, {0x800, 0x400, 301}};
	for (const auto &c : starts)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx);
		NPCHAR *npc = Boss(300);
		gMC.x = X0 + c.dx;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->anim_frame, c.state == 301 ? 10 : 2);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}

	NPCHAR *npc = Boss(300);
	gMC.x = X0 - 0x1BFF;
	Run(npc);
	std::vector<int> frames;
	for (int i = 0; i < 3; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{11, 9, 10}));
	EXPECT_EQ(npc->x, X0 - 4 * 0x400);
	Run(npc);
	EXPECT_EQ(npc->action_no, 301) << "0xBFF away";
	EXPECT_EQ(npc->x, X0 - 5 * 0x400);
	Run(npc);
	EXPECT_EQ(npc->action_no, 310) << "0x7FF away";
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->x, X0 - 5 * 0x400);
	Run(npc, 4);
	EXPECT_EQ(npc->action_no, 310);
	EXPECT_EQ(npc->anim_frame, 2);
	sounds->clear();
	Run(npc);
	EXPECT_EQ(npc->action_no, 320);
	EXPECT_EQ(npc->anim_frame, 12);
	EXPECT_EQ(npc->vy, -0x800);
	EXPECT_EQ(SoundsOf(25), 1);
	EXPECT_EQ(npc->contact_damage, 10);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
}

// Up above y 0x2000 it stops with a quake and sound 26 and rains a copy of
// itself (type 315) every sixth frame, five in all, at the top of one of the
// columns 4 to 16; after 31 frames it drops back to its hop.
TEST_F(NpcAct300BossTest, LeapRainsCopies)
{
	NPCHAR *npc = Boss(320);
	npc->attr_bits = NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP;
	npc->y = 0x2000 + 0x800;
	npc->vy = -0x800;
	Run(npc);
	EXPECT_EQ(npc->action_no, 320) << "y 0x2800 is not above 0x2000";
	EXPECT_EQ(npc->y, 0x2000);
	Run(npc);
	EXPECT_EQ(npc->action_no, 320) << "0x2000 is not above 0x2000";
	EXPECT_EQ(npc->y, 0x1800);
	Run(npc);
	EXPECT_EQ(npc->action_no, 330);
	sounds->clear();
	Run(npc);
	EXPECT_EQ(npc->action_no, 331);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(gFrame.quake, 16);
	EXPECT_EQ(SoundsOf(26), 1);
	Run(npc, 29);
	EXPECT_EQ(npc->action_no, 331);
	Run(npc);
	EXPECT_EQ(npc->action_no, 130);
	EXPECT_EQ(npc->contact_damage, 3);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP) << "it falls back in through the ceiling";
	const std::vector<Spawn> copies = SpawnList(315);
	ASSERT_EQ(copies.size(), 5u);
	for (const Spawn &copy : copies)
	{
		EXPECT_EQ(copy.y, 0);
		EXPECT_EQ(copy.x % 0x2000, 0);
		EXPECT_GE(copy.x, 4 * 0x2000);
		EXPECT_LE(copy.x, 16 * 0x2000);
		EXPECT_EQ(copy.start, 0x100);
	}
}

// --- the shield ---------------------------------------------------------------------------

// In its fight states (101 to 499 but the dash and the leap) it shields
// itself while a missile, an explosion, an edge or a sword of the player is
// in the air; other bullets leave it open.
TEST_F(NpcAct300BossTest, ShieldWhileCertainBulletsFly)
{
	const struct
	{
		int state, kind;
		bool shielded;
	} cases[] = {{110, 13, true}, {110, 0, false}, {110, 1, false}, {140, 18, true}, {221, 23, true},
		{301, 25, true}, {310, 33, true}, {120, 34, false}, {130, 4, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " bullet kind " << c.kind);
		InitBullet();
		if (c.kind != 0)
			BulletInTheAir(c.kind);
		NPCHAR *npc = Boss(c.state);
		npc->attr_bits = c.shielded ? NPC_ATTR_SHOOTABLE : NPC_ATTR_BLOCK_SHOTS;
		npc->vy = -0x800; // no landing, no dash
		Run(npc);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, !c.shielded);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0, c.shielded);
	}
}

// The dash, the leap, the idle and the defeat keep their own bits.
TEST_F(NpcAct300BossTest, ShieldLeavesTheDashTheLeapAndTheIdleAlone)
{
	const struct
	{
		int state;
		unsigned short bits;
	} cases[] = {{210, NPC_ATTR_BLOCK_SHOTS}, {320, NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP}, {1, NPC_ATTR_BLOCK_SHOTS},
		{501, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		InitBullet();
		NPCHAR *npc = Boss(c.state);
		npc->attr_bits = c.bits;
		npc->y = 0x20000;
		Run(npc);
		EXPECT_EQ(npc->attr_bits, c.bits);
	}
	InitBullet();
	BulletInTheAir(13);
	NPCHAR *dashing = Boss(200);
	dashing->action_wait = 10;
	Run(dashing);
	EXPECT_EQ(dashing->action_no, 210);
	EXPECT_TRUE(dashing->attr_bits & NPC_ATTR_BLOCK_SHOTS) << "the dash blocks on its own";
}

// --- the defeat ---------------------------------------------------------------------------

// The script's state 500: no longer shootable or harmful, frame 8, every
// copy gone in smoke; it falls slowly (0x20 a frame) and trembles a pixel
// about where it stood, every other frame.
TEST_F(NpcAct300BossTest, DefeatRemovesTheCopiesAndTrembles)
{
	NPCHAR *copy1 = Place(300, 315, 0x10000, 0x8000);
	NPCHAR *copy2 = Place(301, 315, 0x20000, 0x8000);
	NPCHAR *rock = Place(302, 314, 0x20000, 0x8000);
	NPCHAR *npc = Boss(500);
	npc->contact_damage = 3;
	Run(npc);
	EXPECT_EQ(npc->action_no, 501);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_TRUE(RectIs(npc->rect, {256, 0, 272, 16}));
	EXPECT_EQ(npc->target_x, X0);
	EXPECT_EQ(copy1->state & STATE_ALIVE, 0);
	EXPECT_EQ(copy2->state & STATE_ALIVE, 0);
	EXPECT_TRUE(rock->state & STATE_ALIVE) << "rocks stay";
	EXPECT_EQ(npc->vy, 0x20);
	std::vector<int> xs = {npc->x};
	for (int i = 0; i < 3; ++i)
	{
		Run(npc);
		xs.push_back(npc->x);
	}
	EXPECT_EQ(xs, (std::vector<int>{X0, X0 + 0x200, X0, X0 + 0x200})) << "action_wait 1, 2, 3, 4";
	EXPECT_EQ(npc->vy, 4 * 0x20);
}

// --- the rock ---------------------------------------------------------------------------

// It starts on a random frame of three and blocks bullets; it falls at 0x40
// a frame up to 0x700, meeting the map once below y 0x10000, and harms by 10
// while above the player, else not at all.
TEST_F(NpcAct300BossTest, RockFallsOnThePlayerBelow)
{
	const int frames[] = {0, 1, 2};
	const RECT rects[] = {{64, 64, 80, 80}, {80, 64, 96, 80}, {96, 64, 112, 80}};
	for (int f : frames)
	{
		SCOPED_TRACE(testing::Message() << "frame " << f);
		SeedForFirstDraw(0, 2, f);
		NPCHAR *npc = Make(314);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		gMC.y = Y0 + 0x10000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 100);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
		EXPECT_TRUE(RectIs(npc->rect, rects[f]));
		EXPECT_EQ(npc->vy, 0x40);
		EXPECT_EQ(npc->y, Y0 + 0x40);
		EXPECT_EQ(npc->contact_damage, 10);
	}

	NPCHAR *npc = Make(314, FACING_LEFT, 100);
	npc->y = 0x2000;
	npc->attr_bits = NPC_ATTR_NO_MAP;
	gMC.y = 0x2000;
	Run(npc);
	EXPECT_EQ(npc->contact_damage, 0) << "level with the player";
	Run(npc, 40);
	EXPECT_EQ(npc->vy, 0x700);
	npc->attr_bits |= NPC_ATTR_NO_MAP;
	npc->y = 0x10000;
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
}

// On a floor it bounces up at 0x200 with sound 12 and a quake of 10 frames,
// throws two puffs of dust a tile below itself, and falls on through the
// floor, gone once below the map's bottom by two tiles.
TEST_F(NpcAct300BossTest, RockBouncesOffTheFloorAndFallsAway)
{
	NPCHAR *npc = Make(314, FACING_LEFT, 100);
	npc->hit_flags = HIT_FLOOR;
	npc->vy = 0x400;
	Run(npc);
	EXPECT_EQ(npc->action_no, 110);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->vy, -0x200);
	EXPECT_EQ(npc->y, Y0 - 0x200);
	EXPECT_EQ(SoundsOf(12), 1);
	EXPECT_EQ(gFrame.quake, 10);
	const std::vector<Spawn> puffs = SpawnList(NPC_TYPE_SMOKE);
	ASSERT_EQ(puffs.size(), 2u);
	for (const Spawn &puff : puffs)
	{
		EXPECT_EQ(puff.y, Y0 + 0x2000);
		EXPECT_EQ((puff.x - X0) % 0x200, 0);
		EXPECT_GE(puff.x, X0 - 12 * 0x200);
		EXPECT_LE(puff.x, X0 + 12 * 0x200);
		EXPECT_GE(puff.vx, -341);
		EXPECT_LE(puff.vx, 341);
		EXPECT_GE(puff.vy, -0x600);
		EXPECT_LE(puff.vy, 0);
		EXPECT_EQ(puff.start, 0x100);
	}

	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 110) << "one bounce";
	EXPECT_EQ(SoundsOf(12), 1);

	const int bottom = (32 + 2) * 0x2000;
	npc->y = bottom;
	Run(npc);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	npc->y = bottom + 1;
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// The two puffs each draw their vertical speed, their horizontal speed and
// then their x offset: three draws a puff.
TEST_F(NpcAct300BossTest, RockDustDrawsThreeNumbersAPuff)
{
	msvc_srand(5);
	const int vy1 = Random(-0x600, 0);
	const int vx1 = Random(-341, 341);
	const int dx1 = Random(-12, 12);
	const int vy2 = Random(-0x600, 0);
	msvc_srand(5);
	NPCHAR *npc = Make(314, FACING_LEFT, 100);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	const std::vector<Spawn> puffs = SpawnList(NPC_TYPE_SMOKE);
	ASSERT_EQ(puffs.size(), 2u);
	EXPECT_EQ(puffs[0].vy, vy1);
	EXPECT_EQ(puffs[0].vx, vx1);
	EXPECT_EQ(puffs[0].x, X0 + dx1 * 0x200);
	EXPECT_EQ(puffs[1].vy, vy2);
}

// --- the copies ---------------------------------------------------------------------------

// A copy falls in at 0x80 a frame showing frame 3, meets the map once below
// y 0x10000 and hops like the boss.
TEST_F(NpcAct300BossTest, CopyFallsInAndHops)
{
	NPCHAR *npc = Make(315, FACING_LEFT, 0);
	npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP;
	npc->y = 0xF000;
	Run(npc);
	EXPECT_EQ(npc->vy, 0x80);
	EXPECT_TRUE(RectIs(npc->rect, {192, 0, 208, 16}));
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	npc->y = 0x10001;
	Run(npc);
	EXPECT_EQ(npc->action_no, 130);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);

	const struct
	{
		int vy, frame;
	} hops[] = {{-0x300, 2}, {-0x280, 3}, {0x180, 3}, {0x181, 0}};
	for (const auto &c : hops)
	{
		SCOPED_TRACE(testing::Message() << "vy before the step " << c.vy);
		NPCHAR *hopper = Make(315, FACING_LEFT, 130, 200);
		hopper->vy = c.vy;
		Run(hopper);
		EXPECT_EQ(hopper->anim_frame, c.frame);
	}

	NPCHAR *lander = Make(315, FACING_LEFT, 130, 201);
	lander->hit_flags = HIT_FLOOR;
	lander->vx = 0x300;
	Run(lander);
	EXPECT_EQ(lander->action_no, 140);
	EXPECT_EQ(lander->vx, 0);
	EXPECT_EQ(lander->anim_frame, 1);
	lander->hit_flags = 0;
	Run(lander, 4);
	EXPECT_EQ(lander->action_no, 140);
	Run(lander);
	EXPECT_EQ(lander->action_no, 110);
	EXPECT_TRUE(lander->attr_bits & NPC_ATTR_SHOOTABLE);
	Run(lander);
	EXPECT_EQ(lander->action_no, 120) << "its stand's wait kept from the landing";
	Run(lander, 4);
	EXPECT_EQ(lander->action_no, 120);
	EXPECT_EQ(lander->anim_frame, 1);
	sounds->clear();
	SeedForFirstDraw(-0x200, 0x200, -0x200);
	Run(lander);
	EXPECT_EQ(lander->action_no, 130);
	EXPECT_EQ(lander->vx, -0x400);
	EXPECT_EQ(lander->vy, -0x800);
	EXPECT_EQ(SoundsOf(30), 1);
}

// A copy shields itself as the boss does, once past state 100.
TEST_F(NpcAct300BossTest, CopyShieldsItself)
{
	const struct
	{
		int state, kind;
		bool shootable, blocks;
	} cases[] = {{110, 13, false, true}, {110, 0, true, false}, {0, 13, false, false}, {130, 28, false, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " bullet kind " << c.kind);
		InitBullet();
		if (c.kind != 0)
			BulletInTheAir(c.kind);
		NPCHAR *npc = Make(315, FACING_LEFT, c.state);
		npc->attr_bits = 0;
		npc->y = 0x8000; // still falling in from state 0
		npc->vy = -0x800;
		Run(npc);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, c.shootable);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0, c.blocks);
	}
}

// A copy lives at most 300 frames and then vanishes wherever it is.
TEST_F(NpcAct300BossTest, CopyVanishesAfter300Frames)
{
	const int states[] = {0, 130};
	for (int state : states)
	{
		SCOPED_TRACE(testing::Message() << "state " << state);
		NPCHAR *npc = Make(315, FACING_LEFT, state);
		npc->hit_flags = HIT_FLOOR;
		Run(npc, 300);
		EXPECT_EQ(npc->npc_code, 315);
		const int x = npc->x, y = npc->y;
		Run(npc);
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
		EXPECT_TRUE(npc->state & STATE_ALIVE);
		EXPECT_EQ(npc->x, x);
		EXPECT_EQ(npc->y, y);
	}
}

} // namespace
} // namespace npctest
