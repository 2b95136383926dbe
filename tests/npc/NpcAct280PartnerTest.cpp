// NPC behaviours 283, 284, 289 and 290: the two partners that fight beside
// the stage's boss (the summoning flyer and the charging one), when they are
// beaten and how they fall, their hover, dash and charge, the cue between
// them, the minions and missiles they send; and the two minions growing in,
// hopping and flying off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Boss.h"
#include "MyRandom.h"
#include "NpcAct280Test.h"

namespace npctest
{
namespace
{

constexpr RECT kNone = {0, 0, 0, 0};
// Where the partners fly: high above the floor line and in the middle of the
// 64 x 32 map of these tests.
constexpr int PX = 0x40000;
constexpr int PY = 0x10000;

class NpcAct280PartnerTest : public NpcAct280Fixture
{
protected:
	void SetUp() override
	{
		NpcAct280Fixture::SetUp();
		memset(gBoss, 0, sizeof(gBoss));
		gBoss[0].state = STATE_ALIVE;
		gBoss[0].x = PX;
		gBoss[0].y = PY;
	}
	void TearDown() override
	{
		memset(gBoss, 0, sizeof(gBoss));
		NpcAct280Fixture::TearDown();
	}

	// A partner at (PX, PY) in the state, with life to spare.
	NPCHAR *Partner(int type, int state, int life = 1000, int slot = 170)
	{
		NPCHAR *npc = Make(type, FACING_LEFT, state, slot);
		npc->x = PX;
		npc->y = PY;
		npc->life = life;
		npc->hit_box.bottom = 0x1800;
		return npc;
	}
};

// --- both partners: beaten, falling, lying ---------------------------------------

// Below state 100 a partner is beaten in the frame its life falls below its
// threshold (283: 400, 284: 500) or the boss is gone: it jumps (vy -0x200,
// gravity 0x20 in the same frame), shakes 50 frames more, turns harmless,
// unshootable and free of the map, and counts itself on the boss's
// anim_frame. From state 100 on the test is not made again.
TEST_F(NpcAct280PartnerTest, BeatenBelowItsThresholdOrWithTheBossGone)
{
	const struct
	{
		int type, state, life;
		bool boss_alive, beaten;
	} cases[] = {{283, 1, 399, true, true}, {283, 1, 400, true, false}, {283, 31, 1000, false, true},
		{283, 99, 10, true, true}, {283, 101, 10, true, false}, {284, 1, 499, true, true}, {284, 1, 500, true, false},
		{284, 35, 1000, false, true}, {284, 43, 10, true, true}, {284, 102, 10, false, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state << " life " << c.life);
		gBoss[0].state = c.boss_alive ? STATE_ALIVE : 0;
		gBoss[0].anim_frame = 0;
		NPCHAR *npc = Partner(c.type, c.state, c.life);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 4;
		npc->hurt_timer = 3;
		npc->hit_box.bottom = 0x1000;
		Run(npc);
		if (c.beaten)
		{
			EXPECT_EQ(npc->action_no, 101);
			EXPECT_EQ(gBoss[0].anim_frame, 1);
			EXPECT_EQ(npc->vy, -0x200 + 0x20);
			EXPECT_EQ(npc->y, PY - 0x200 + 0x20);
			EXPECT_EQ(npc->hurt_timer, 53);
			EXPECT_EQ(npc->contact_damage, 0);
			EXPECT_EQ(npc->attr_bits, NPC_ATTR_NO_MAP);
			EXPECT_EQ(npc->anim_frame, 9);
			EXPECT_EQ(npc->hit_box.bottom, c.type == 283 ? 0x1800 : 0x1000) << "only 283 sets its box";
		}
		else
		{
			EXPECT_EQ(npc->action_no, c.state);
			EXPECT_EQ(gBoss[0].anim_frame, 0);
			EXPECT_EQ(npc->hurt_timer, 3);
		}
	}
}

// A beaten partner falls to the floor line, 0x1B000 less its hit box's
// bottom (283's own 0x1800 makes it 0x19800), and lies there still, its
// picture the one off the sheet: nothing is drawn.
TEST_F(NpcAct280PartnerTest, ABeatenPartnerLiesOnTheFloorLine)
{
	const struct
	{
		int type, bottom, floor_line;
	} cases[] = {{283, 0x1000, 0x19800}, {284, 0x1000, 0x1A000}, {284, 0x1800, 0x19800}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " hit bottom " << c.bottom);
		NPCHAR *npc = Partner(c.type, 100);
		npc->hit_box.bottom = c.bottom;
		npc->vx = 0x100;
		int frames = 0;
		int highest = npc->y;
		while (npc->action_no != 102 && frames < 500)
		{
			RunHurt(npc, 1);
			highest = std::min(highest, npc->y);
			++frames;
		}
		ASSERT_EQ(npc->action_no, 102);
		EXPECT_LT(highest, PY) << "it jumps first";
		EXPECT_EQ(npc->y, c.floor_line);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->anim_frame, 10);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
		const int x = npc->x;
		Run(npc, 20);
		EXPECT_EQ(npc->y, c.floor_line);
		EXPECT_EQ(npc->x, x);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
	}
}

// Both move sideways by half their speed (toward zero) while hurt, and
// vertically by their whole speed.
TEST_F(NpcAct280PartnerTest, HalfSpeedSidewaysWhileHurt)
{
	const struct
	{
		int type, state, vx, hurt, dx;
	} cases[] = {{283, 42, 0x101, 1, 0x80}, {283, 42, -0x101, 1, -0x80}, {283, 42, 0x101, 0, 0x101},
		{284, 43, 0x101, 1, 0x80}, {284, 43, -0x101, 0, -0x101}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " vx " << c.vx << " hurt " << c.hurt);
		NPCHAR *npc = Partner(c.type, c.state);
		npc->vx = c.vx;
		npc->vy = 0x101;
		npc->hurt_timer = c.hurt;
		Run(npc);
		EXPECT_EQ(npc->x, PX + c.dx);
		EXPECT_EQ(npc->y, PY + 0x101);
	}
}

// --- 283: the summoning flyer ------------------------------------------------------

// It appears 0x1000 higher with sound 29 and flickers between frames 0 and 9
// every two frames until the script speaks; state 10 holds frame 9.
TEST_F(NpcAct280PartnerTest, Type283FlickersInAndWaits)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Partner(283, 0);
		npc->direction = direction;
		const int top = direction == FACING_LEFT ? 64 : 96;
		std::vector<int> frames;
		for (int i = 0; i < 6; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
			const RECT expected = npc->anim_frame == 0 ? RECT{0, top, 32, top + 32} : RECT{288, top, 320, top + 32};
			EXPECT_TRUE(RectIs(npc->rect, expected));
		}
		EXPECT_EQ(frames, (std::vector<int>{0, 9, 9, 0, 0, 9}));
		EXPECT_EQ(npc->y, PY - 0x1000);
		Run(npc, 200);
		EXPECT_EQ(npc->action_no, 1);
		npc->action_no = 10;
		Run(npc, 3);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->anim_frame, 9);
	}
	EXPECT_EQ(SoundsOf(29), 2);
}

// Told to fight (state 20) each partner slows by 7/8 a frame, faces the
// player (level with him: left), shows frames 0 and 1 by turns, 21 frames
// each (283 starts its frame 0 afresh, 284 one frame along, so that frame 1
// first shows on frame 21 or 20), and after its wait (283: 100 frames, 284:
// 80) goes on to state 30. 283 clears the cue on the way in; 284 becomes
// shootable, meets the map and is harmless.
TEST_F(NpcAct280PartnerTest, TheScriptStartsTheFight)
{
	const struct
	{
		int type, wait, first_step;
	} cases[] = {{283, 100, 21}, {284, 80, 20}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		gSuperXpos = 10;
		NPCHAR *npc = Partner(c.type, 20);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		npc->contact_damage = 4;
		npc->counter2 = npc->life;
		npc->vx = 0x800;
		npc->vy = -0x800;
		npc->direction = FACING_RIGHT;
		gMC.x = PX;
		gMC.y = PY;
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->vx, 0x700);
		EXPECT_EQ(npc->vy, -0x700);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		EXPECT_EQ(npc->anim_frame, 0);
		if (c.type == 283)
		{
			EXPECT_EQ(gSuperXpos, 0);
		}
		else
		{
			EXPECT_EQ(npc->attr_bits, NPC_ATTR_SHOOTABLE);
			EXPECT_EQ(npc->contact_damage, 0);
			EXPECT_EQ(gSuperXpos, 10);
		}
		Run(npc, c.first_step - 2);
		EXPECT_EQ(npc->anim_frame, 0);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 1) << "frame " << c.first_step;
		Run(npc, 20);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 0) << "frame " << c.first_step + 21;
		Run(npc, c.wait - c.first_step - 21);
		EXPECT_EQ(npc->action_no, 21);
		Run(npc);
		EXPECT_EQ(npc->action_no, 30);
	}
}

// The hover (state 31): vx steps 0x20 toward the boss's x and vy 0x10
// toward the player's height (level: the plus step), both within 0x200;
// a floor under it restarts vy from -0x200. It faces the player.
TEST_F(NpcAct280PartnerTest, Type283HoversBetweenTheBossAndThePlayersHeight)
{
	const struct
	{
		int boss_dx, player_dy;
		bool floor;
		int vx, vy;
	} cases[] = {{0x10000, 0x8000, false, 0x20, 0x10}, {-0x10000, 0x8000, false, -0x20, 0x10},
		{0, -0x8000, false, 0x20, -0x10}, {0x10000, 0, false, 0x20, 0x10}, {-0x10000, 0x8000, true, -0x20, -0x1F0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "boss dx " << c.boss_dx << " player dy " << c.player_dy);
		gBoss[0].x = PX + c.boss_dx;
		gMC.x = PX - 0x100;
		gMC.y = PY + c.player_dy;
		NPCHAR *npc = Partner(283, 31);
		npc->counter2 = npc->life;
		npc->direction = FACING_RIGHT;
		npc->hit_flags = c.floor ? static_cast<unsigned int>(HIT_FLOOR) : 0u;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->x, PX + c.vx);
		EXPECT_EQ(npc->y, PY + c.vy);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		EXPECT_EQ(npc->action_no, 31);
	}

	gBoss[0].x = PX + 0x100000;
	gMC.y = PY + 0x100000;
	NPCHAR *npc = Partner(283, 30);
	Run(npc, 40);
	EXPECT_EQ(npc->vx, 0x200);
	EXPECT_EQ(npc->vy, 0x200);
	EXPECT_TRUE(npc->anim_frame == 2 || npc->anim_frame == 3);
}

// After more than 150 frames of hover it summons (state 40) once it has lost
// more than 20 life or has the cue, which it clears; after more than 250
// frames with a partner beaten it fires missiles (state 50), even when it
// would summon in the same frame.
TEST_F(NpcAct280PartnerTest, Type283LeavesItsHoverToSummonOrToFire)
{
	const struct
	{
		int waited, life, cue, beaten, state, cue_after;
	} cases[] = {{150, 979, 0, 0, 40, 0}, {150, 980, 0, 0, 31, 0}, {149, 979, 0, 0, 31, 0}, {150, 1000, 10, 0, 40, 0},
		{149, 1000, 10, 0, 31, 10}, {250, 1000, 0, 1, 50, 0}, {249, 1000, 0, 1, 31, 0}, {250, 979, 0, 1, 50, 0},
		{250, 1000, 10, 1, 50, 0}, {300, 1000, 0, 0, 31, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "waited " << c.waited << " life " << c.life << " cue " << c.cue
										<< " beaten " << c.beaten);
		gSuperXpos = c.cue;
		gBoss[0].anim_frame = c.beaten;
		NPCHAR *npc = Partner(283, 31, c.life);
		npc->counter2 = 1000;
		npc->action_wait = c.waited;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(gSuperXpos, c.cue_after);
	}
}

// The summons: standing still it sends nine minions over 51 frames (at
// frames 1, 7, ... 49 of the state), each with sound 39, after one sound
// 103: flying ones (290) when the player is above 0x14000, else hopping ones
// (289), each placed at a random whole pixel offset (289: up to 64 pixels
// sideways and 32 up or down; 290 the other way round). Then it backs away
// (state 42).
TEST_F(NpcAct280PartnerTest, Type283SummonsMinionsForThePlayersHeight)
{
	const struct
	{
		int player_y, type, reach_x, reach_y;
	} cases[] = {{0x13FFF, 290, 32, 64}, {0x14000, 289, 64, 32}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player y " << c.player_y);
		spawns->clear();
		sounds->clear();
		gMC.x = PX - 0x100;
		gMC.y = c.player_y;
		NPCHAR *npc = Partner(283, 40);
		npc->vx = 0x100;
		npc->vy = 0x100;
		npc->y = 0x20000;
		std::vector<int> poses;
		for (int i = 0; i < 4; ++i)
		{
			Run(npc);
			poses.push_back(npc->anim_frame);
		}
		EXPECT_EQ(poses, (std::vector<int>{5, 4, 4, 5}));
		EXPECT_EQ(npc->x, PX) << "it stands still";
		Run(npc, 46);
		EXPECT_EQ(npc->action_no, 41);
		Run(npc);
		EXPECT_EQ(npc->action_no, 42);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		const std::vector<Spawn> minions = SpawnList(c.type);
		ASSERT_EQ(minions.size(), 9u);
		EXPECT_EQ(spawns->size(), 9u);
		EXPECT_EQ(SoundsOf(39), 9);
		EXPECT_EQ(SoundsOf(103), 1);
		for (const Spawn &s : minions)
		{
			EXPECT_EQ((s.x - PX) % 0x200, 0);
			EXPECT_EQ((s.y - 0x20000) % 0x200, 0);
			EXPECT_LE(std::abs(s.x - PX), c.reach_x * 0x200);
			EXPECT_LE(std::abs(s.y - 0x20000), c.reach_y * 0x200);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.direction, 0);
			EXPECT_EQ(s.parent, nullptr);
			EXPECT_EQ(s.start, NPC_DEBRIS_FIRST_SLOT);
		}

		// Backing away: frame 6, and after 50 frames a hop up and away from
		// its facing, back to the hover.
		Run(npc, 50);
		EXPECT_EQ(npc->action_no, 42);
		EXPECT_EQ(npc->anim_frame, 6);
		Run(npc);
		EXPECT_EQ(npc->action_no, 30);
		EXPECT_EQ(npc->vx, 0x200) << "facing left it backs away to the right";
		EXPECT_EQ(npc->vy, -0x200);
		Run(npc);
		EXPECT_EQ(npc->action_no, 31);
		EXPECT_EQ(npc->counter2, npc->life) << "the hover's new life mark";
	}
}

// The minion's sideways offset is drawn before its vertical one.
TEST_F(NpcAct280PartnerTest, Type283DrawsTheMinionsSidewaysOffsetFirst)
{
	const struct
	{
		int type, reach, draw;
	} cases[] = {{289, 64, 64}, {290, 32, -32}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		spawns->clear();
		NPCHAR *npc = Partner(283, 41);
		npc->y = 0x20000;
		npc->counter2 = c.type;
		msvc_srand(SeedForFirstDraw(-c.reach, c.reach, c.draw));
		Run(npc);
		const std::vector<Spawn> minions = SpawnList(c.type);
		ASSERT_EQ(minions.size(), 1u);
		EXPECT_EQ(minions[0].x, PX + c.draw * 0x200);
	}
}

// Minions are kept two tiles inside the map's ends: on a 4 x 4 map every one
// lands at (0x4000, 0x4000).
TEST_F(NpcAct280PartnerTest, Type283KeepsItsMinionsInsideTheMap)
{
	gMap.width = 4;
	gMap.height = 4;
	gMC.y = 0x20000;
	NPCHAR *npc = Partner(283, 40);
	Run(npc, 51);
	const std::vector<Spawn> minions = SpawnList(289);
	ASSERT_EQ(minions.size(), 9u);
	for (const Spawn &s : minions)
	{
		EXPECT_EQ(s.x, 0x4000);
		EXPECT_EQ(s.y, 0x4000);
	}
}

// The missiles (type 301) leave from 0x1400 behind it, headed by the frame
// count: every 24 frames, or every 10 with the four-way thruster (the last
// one in the frame the volley ends), four headings a side.
TEST_F(NpcAct280PartnerTest, Type283FiresMissilesFromItsBack)
{
	const struct
	{
		int player_dx;
		unsigned int equip;
		int dx;
		std::vector<int> headings;
	} cases[] = {{-0x8000, 0, 0x1400, {216, 216, 216}}, {0x8000, 0, -0x1400, {88, 88, 88}},
		{-0x8000, MY_EQUIP_THRUST_4WAY, 0x1400, {216, 236, 40, 236, 20, 216}},
		{0x8000, MY_EQUIP_THRUST_4WAY, -0x1400, {88, 108, 168, 108, 148, 88}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dx " << c.player_dx << " equip " << c.equip);
		spawns->clear();
		sounds->clear();
		gMC.x = PX + c.player_dx;
		gMC.y = PY;
		gMC.equip = c.equip;
		NPCHAR *npc = Partner(283, 50);
		Run(npc, 50);
		EXPECT_EQ(npc->action_no, 51);
		Run(npc);
		EXPECT_EQ(npc->action_no, 42);
		const std::vector<Spawn> missiles = SpawnList(301);
		ASSERT_EQ(missiles.size(), c.headings.size());
		for (size_t i = 0; i < missiles.size(); ++i)
		{
			EXPECT_EQ(missiles[i].x, PX + c.dx);
			EXPECT_EQ(missiles[i].y, PY);
			EXPECT_EQ(missiles[i].direction, c.headings[i]) << "missile " << i;
		}
		EXPECT_EQ(SoundsOf(39), static_cast<int>(c.headings.size()));
		EXPECT_EQ(SoundsOf(103), 1);
	}
}

// Told to rest (state 99) it stops, shows frame 9 and cannot be shot.
TEST_F(NpcAct280PartnerTest, TheScriptPutsAPartnerAtRest)
{
	for (int type : {283, 284})
	{
		SCOPED_TRACE(testing::Message() << "type " << type);
		NPCHAR *npc = Partner(type, 99);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->vx = 0x300;
		npc->vy = 0x300;
		Run(npc, 5);
		EXPECT_EQ(npc->x, PX);
		EXPECT_EQ(npc->y, PY);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(npc->anim_frame, 9);
	}
}

// --- 284: the charging flyer -------------------------------------------------------

// It appears 0x800 higher with sound 29, flickering between its small frame
// 12 (view box 8, 3 and 8 pixels) and its large frame 11 (16 each) for 50
// frames; then, in state 10, every blocker (type 257) vanishes in smoke.
TEST_F(NpcAct280PartnerTest, Type284FlickersInAndClearsTheBlockers)
{
	gNpcTable[257].size_class = 1;
	gNpcTable[257].death_sound = 71;
	Place(10, 257, 0x20000, 0x20000);
	Place(11, 257, 0x30000, 0x20000);
	NPCHAR *npc = Partner(284, 0, 900);
	Run(npc);
	EXPECT_EQ(npc->y, PY - 0x800);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_EQ(npc->counter2, 900);
	EXPECT_EQ(npc->anim_frame, 12);
	EXPECT_TRUE(RectIs(npc->rect, {208, 32, 224, 48}));
	EXPECT_EQ(npc->view_box.front, 0x1000);
	EXPECT_EQ(npc->view_box.top, 0x600);
	EXPECT_EQ(npc->view_box.back, 0x1000);
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 11);
	EXPECT_TRUE(RectIs(npc->rect, {224, 64, 256, 96}));
	EXPECT_EQ(npc->view_box.front, 0x2000);
	EXPECT_EQ(npc->view_box.top, 0x2000);
	EXPECT_EQ(npc->view_box.back, 0x2000);
	Run(npc, 48);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(Alive(257), 2);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->anim_frame, 11);
	EXPECT_EQ(Alive(257), 0);
	EXPECT_EQ(SoundsOf(71), 2);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8);
	npc->direction = FACING_RIGHT;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {224, 96, 256, 128}));
}

// After 16 frames of its pause (state 31) it picks its attack by the counter
// it steps: from 0, a charge (34), then a dash (32), a charge, a dash.
TEST_F(NpcAct280PartnerTest, Type284AlternatesChargeAndDash)
{
	const struct
	{
		int counter1, next, state;
	} cases[] = {{0, 1, 34}, {1, 2, 32}, {2, 3, 34}, {3, 0, 32}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "counter1 " << c.counter1);
		NPCHAR *npc = Partner(284, 31);
		npc->counter1 = c.counter1;
		npc->action_wait = 15;
		Run(npc);
		EXPECT_EQ(npc->action_no, 31) << "16 frames are not enough";
		Run(npc);
		EXPECT_EQ(npc->counter1, c.next);
		EXPECT_EQ(npc->action_no, c.state);
	}
}

// The dash heads at 3 pixels a frame for a point 0x14000 beyond the player
// at his height (level with him: to his right), unshootable, flickering
// between frame 3 and nothing; it ends after 50 frames or at a wall (state
// 20).
TEST_F(NpcAct280PartnerTest, Type284DashesPastThePlayer)
{
	const struct
	{
		int player_dx;
		unsigned char heading;
		int target_x, direction;
	} cases[] = {{-0x8000, 128, PX - 0x8000 - 0x14000, FACING_LEFT}, {0x8000, 0, PX + 0x8000 + 0x14000, FACING_RIGHT},
		{0, 0, PX + 0x14000, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dx " << c.player_dx);
		gMC.x = PX + c.player_dx;
		gMC.y = PY;
		NPCHAR *npc = Partner(284, 32);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		Run(npc);
		EXPECT_EQ(npc->action_no, 33);
		EXPECT_EQ(npc->target_x, c.target_x);
		EXPECT_EQ(npc->target_y, PY);
		EXPECT_EQ(npc->vx, GetCos(c.heading) * 3);
		EXPECT_EQ(npc->vy, GetSin(c.heading) * 3);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
		Run(npc);
		const int top = c.direction == FACING_LEFT ? 128 : 160;
		EXPECT_TRUE(RectIs(npc->rect, {96, top, 128, top + 32}));
		Run(npc, 48);
		EXPECT_EQ(npc->action_no, 33);
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->x, PX + 51 * GetCos(c.heading) * 3);
	}

	NPCHAR *npc = Partner(284, 33);
	npc->hit_flags = HIT_WALL_RIGHT;
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
}

// The charge heads straight at the player, harmful by 4. Dash and charge fly
// through the map only while heading toward both middle lines of the map
// (here x 0x40000 and y 0x20000), and face the way they head.
TEST_F(NpcAct280PartnerTest, Type284FliesThroughTheMapOnlyTowardTheMiddle)
{
	const struct
	{
		int x, y, player_x, player_y;
		bool through;
		int direction;
	} cases[] = {{0x30000, 0x18000, 0x50000, 0x28000, true, FACING_RIGHT},
		{0x30000, 0x18000, 0x50000, 0x10000, false, FACING_RIGHT},
		{0x50000, 0x28000, 0x30000, 0x18000, true, FACING_LEFT},
		{0x30000, 0x18000, 0x20000, 0x28000, false, FACING_LEFT},
		{0x30000, 0x20000, 0x50000, 0x28000, false, FACING_RIGHT},
		{0x40000, 0x18000, 0x40000, 0x28000, false, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y << " at " << c.player_x << ", " << c.player_y);
		gMC.x = c.player_x;
		gMC.y = c.player_y;
		NPCHAR *npc = Partner(284, 34);
		npc->x = c.x;
		npc->y = c.y;
		npc->attr_bits = NPC_ATTR_NO_MAP;
		Run(npc);
		EXPECT_EQ(npc->action_no, 35);
		EXPECT_EQ(npc->contact_damage, 4);
		EXPECT_EQ(npc->target_x, c.player_x);
		EXPECT_EQ(npc->target_y, c.player_y);
		int vx = 0, vy = 0;
		NpcSpeedAlong(GetArktan(c.x - c.player_x, c.y - c.player_y), 3, &vx, &vy);
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_NO_MAP) != 0, c.through);
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// The charge spins (frames 4 to 7) with sound 109 every 5 frames. A wall
// ends it at once (state 20), as do 50 frames; a hit after its 20th frame
// stuns it (state 40) instead, walls or not.
TEST_F(NpcAct280PartnerTest, Type284ChargeEndsAtAWallOrWhenShotLate)
{
	const struct
	{
		int waited, hurt;
		unsigned int walls;
		int state;
	} cases[] = {{19, 5, 0, 35}, {20, 5, 0, 40}, {20, 0, 0, 35}, {49, 0, 0, 35}, {50, 0, 0, 20}, {50, 5, 0, 40},
		{5, 5, HIT_WALL_LEFT, 20}, {30, 0, HIT_WALL_RIGHT, 20}, {30, 5, HIT_WALL_LEFT, 40}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "waited " << c.waited << " hurt " << c.hurt << " walls " << c.walls);
		NPCHAR *npc = Partner(284, 35);
		npc->action_wait = c.waited;
		npc->hurt_timer = c.hurt;
		npc->hit_flags = c.walls;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
	}

	sounds->clear();
	gMC.x = PX - 0x40000;
	gMC.y = PY;
	NPCHAR *npc = Partner(284, 34);
	npc->anim_frame = 4;
	std::vector<int> frames;
	for (int i = 0; i < 10; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{4, 5, 5, 6, 6, 7, 7, 4, 4, 5}));
	EXPECT_EQ(SoundsOf(109), 2) << "frames 1 and 6 of the charge";
}

// Stunned it stops (7/8 a frame), harmless and meeting the map; after 7
// frames it hops up and back from its facing, falls (0x20 a frame) until a
// floor, faces the player and after 16 more frames fights on (state 20).
TEST_F(NpcAct280PartnerTest, Type284StunnedHopsBackAndLands)
{
	gMC.x = PX + 0x8000;
	NPCHAR *npc = Partner(284, 40);
	npc->attr_bits = NPC_ATTR_NO_MAP;
	npc->contact_damage = 4;
	npc->vx = -0x400;
	npc->vy = 0x400;
	Run(npc);
	EXPECT_EQ(npc->action_no, 41);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_NO_MAP, 0);
	EXPECT_EQ(npc->vx, -0x380);
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 41);
	Run(npc);
	EXPECT_EQ(npc->action_no, 42);
	EXPECT_EQ(npc->vx, 0x200) << "facing left it backs away to the right";
	EXPECT_EQ(npc->vy, -0x200);
	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 9);
	EXPECT_EQ(npc->vy, -0x1E0);
	EXPECT_EQ(npc->y, y - 0x1E0);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 43);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	Run(npc, 16);
	EXPECT_EQ(npc->action_no, 43);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
}

// Each time 284 has lost more than 50 life since its last cue it cues the
// summoning partner, which, in its hover after 150 frames, summons at once
// and clears the cue.
TEST_F(NpcAct280PartnerTest, Type284CuesTheSummoner)
{
	const struct
	{
		int life;
		int cue, mark;
	} cases[] = {{950, 0, 1000}, {949, 10, 949}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life);
		gSuperXpos = 0;
		NPCHAR *npc = Partner(284, 21, c.life);
		npc->counter2 = 1000;
		Run(npc);
		EXPECT_EQ(gSuperXpos, c.cue);
		EXPECT_EQ(npc->counter2, c.mark);
	}

	gSuperXpos = 0;
	NPCHAR *charger = Partner(284, 21, 900, 170);
	charger->counter2 = 1000;
	NPCHAR *summoner = Partner(283, 31, 1000, 171);
	summoner->counter2 = 1000;
	summoner->action_wait = 150;
	Run(charger);
	Run(summoner);
	EXPECT_EQ(summoner->action_no, 40);
	EXPECT_EQ(gSuperXpos, 0);
}

// --- 289 and 290: the minions ---------------------------------------------------

// Both grow in over 16 frames from a line across frame 2's middle, their
// view box following, harmless and unshootable; on the 17th frame they show
// the whole frame, can be shot and hurt by 2.
TEST_F(NpcAct280PartnerTest, MinionsGrowIn)
{
	const struct
	{
		int type, left;
	} cases[] = {{289, 192}, {290, 144}};
	for (const auto &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << direction);
			gMC.x = direction == FACING_LEFT ? X0 - 0x100 : X0 + 0x100;
			NPCHAR *npc = Make(c.type, direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT);
			npc->hit_flags = HIT_FLOOR;
			const int top = direction == FACING_LEFT ? 32 : 48;
			const struct
			{
				int frame, inward;
			} steps[] = {{1, 8}, {2, 7}, {8, 4}, {15, 1}, {16, 0}};
			int ran = 0;
			for (const auto &s : steps)
			{
				Run(npc, s.frame - ran);
				ran = s.frame;
				EXPECT_EQ(npc->direction, direction);
				EXPECT_TRUE(RectIs(npc->rect, {c.left, top + s.inward, c.left + 16, top + 16 - s.inward}))
					<< "frame " << s.frame;
				EXPECT_EQ(npc->view_box.top, s.frame * 0x100);
				EXPECT_EQ(npc->view_box.bottom, s.frame * 0x100);
				EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
			}
			Run(npc);
			EXPECT_EQ(npc->action_no, 10);
			EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
			EXPECT_EQ(npc->contact_damage, 2);
			EXPECT_EQ(npc->view_box.top, 0x1000);
			EXPECT_EQ(npc->view_box.bottom, 0x1000);
		}
	}
}

// 289 hops five times, 0x200 a frame toward the player it faced on landing,
// with sound 30 and vy -0x600; the fifth hop takes it through the floor,
// and below the map it vanishes.
TEST_F(NpcAct280PartnerTest, Type289HopsFiveTimesThenFallsOutOfTheMap)
{
	gMC.x = X0 + 0x100000;
	gMC.y = Y0;
	NPCHAR *npc = Make(289, FACING_LEFT, 10);
	int launches = 0;
	for (int frame = 0; frame < 2000 && npc->npc_code == 289; ++frame)
	{
		// A floor under it while it comes down at its height.
		npc->hit_flags = npc->vy >= 0 && npc->y >= Y0 && !(npc->attr_bits & NPC_ATTR_NO_MAP) ? static_cast<unsigned int>(HIT_FLOOR) : 0u;
		if (npc->hit_flags & HIT_FLOOR)
		{
			npc->y = Y0;
			npc->vy = 0;
		}
		const int x = npc->x;
		const int state = npc->action_no;
		Run(npc);
		if (state == 11 && npc->action_no != 11)
		{
			++launches;
			EXPECT_EQ(npc->vx, 0x200);
			EXPECT_EQ(npc->vy, -0x600 + 0x40);
			EXPECT_EQ(npc->x, x + 0x200);
			EXPECT_EQ(npc->anim_frame, 2);
			EXPECT_EQ(npc->action_no, launches < 5 ? 10 : 12);
		}
	}
	EXPECT_EQ(launches, 5);
	EXPECT_EQ(SoundsOf(30), 5);
	EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
	EXPECT_GT(npc->y, gMap.height * 0x2000);
}

// A landing 289 stops, turns to the player and waits 10 frames on frame 0
// before the next hop.
TEST_F(NpcAct280PartnerTest, Type289WaitsAfterEachLanding)
{
	gMC.x = X0 - 0x10000;
	NPCHAR *npc = Make(289, FACING_RIGHT, 10);
	npc->vx = 0x200;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_TRUE(RectIs(npc->rect, {160, 32, 176, 48}));
	Run(npc, 10);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(SoundsOf(30), 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->vx, -0x200);
	EXPECT_EQ(SoundsOf(30), 1);
}

// 290 grown flies at vy 0x400 and bobs about the height it grew at (0x40 a
// frame toward it), speeding up 0x10 a frame toward its facing without a
// limit, shows frames 0 to 2 three frames each, and vanishes once it is off
// the map (tested before it moves).
TEST_F(NpcAct280PartnerTest, Type290FliesOffTheMap)
{
	gMC.x = X0 + 0x100;
	NPCHAR *npc = Make(290, FACING_LEFT);
	Run(npc, 17);
	ASSERT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->target_y, Y0);
	EXPECT_EQ(npc->y, Y0 + 0x400);
	std::vector<int> frames;
	for (int i = 0; i < 7; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{2, 2, 0, 0, 0, 1, 1})) << "frame 2 of its growth first";
	EXPECT_EQ(npc->vx, 7 * 0x10);
	EXPECT_EQ(npc->vy, 0x400 - 7 * 0x40);
	Run(npc, 100);
	EXPECT_EQ(npc->vx, 107 * 0x10);

	const struct
	{
		int x, y;
		bool vanishes;
	} cases[] = {{64 * 0x2000, Y0, false}, {64 * 0x2000 + 1, Y0, true}, {0, Y0, false}, {-1, Y0, true},
		{X0, 0, false}, {X0, -1, true}, {X0, 32 * 0x2000, false}, {X0, 32 * 0x2000 + 1, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
		NPCHAR *flyer = Make(290, FACING_RIGHT, 10, 171);
		flyer->x = c.x;
		flyer->y = c.y;
		flyer->target_y = c.y;
		Run(flyer);
		EXPECT_EQ(flyer->npc_code, c.vanishes ? NPC_TYPE_PLACEHOLDER : 290);
		if (c.vanishes)
		{
			EXPECT_EQ(flyer->x, c.x);
			EXPECT_EQ(flyer->y, c.y);
		}
	}
}

} // namespace
} // namespace npctest
