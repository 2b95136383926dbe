// NPC behaviours 341 to 348: the charging boss's opening overlay, the parts
// and helpers of the boss in gBoss that circles its arena (orbiting parts,
// two pictures, a falling object, platforms, a rising hazard) and the
// wall-clinging hopper.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Boss.h"
#include "NpcAct340Test.h"

namespace npctest
{
namespace
{

// The boss of these tests: part 0 of gBoss alive at (BX, BY).
constexpr int BX = 0x28000;
constexpr int BY = 0x1C000;

class NpcAct340Test : public NpcAct340Fixture
{
protected:
	void SetUp() override
	{
		NpcAct340Fixture::SetUp();
		memset(gBoss, 0, sizeof(gBoss));
		gBoss[0].state = STATE_ALIVE;
		gBoss[0].x = BX;
		gBoss[0].y = BY;
		saved_height = gMap.height;
	}
	void TearDown() override
	{
		memset(gBoss, 0, sizeof(gBoss));
		gMap.height = saved_height;
		ResetQuake();
		NpcAct340Fixture::TearDown();
	}

	short saved_height = 0;
};

// --- the opening overlay (341) -----------------------------------------------------------

// The overlay opens while its parent waits in state 11 past 50 frames: a
// new frame every 5, held at 2; it goes once the parent shows a picture, or
// at once without a live parent.
TEST_F(NpcAct340Test, OverlayOpensWithItsParentsWaitAndGoes)
{
	NPCHAR *parent = Make(340, FACING_LEFT, 11, 160);
	parent->action_wait = 50;
	NPCHAR *npc = Make(341);
	npc->parent = parent;
	Run(npc, 10);
	EXPECT_EQ(npc->anim_frame, 0);
	EXPECT_TRUE(RectIs(npc->rect, {288, 32, 320, 48}));

	parent->action_wait = 51;
	std::vector<int> frames;
	for (int i = 0; i < 15; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
	EXPECT_TRUE(RectIs(npc->rect, {288, 64, 320, 80}));

	parent->anim_frame = 1;
	Run(npc);
	EXPECT_EQ(npc->state, 0);

	NPCHAR *orphan = Make(341, FACING_LEFT, 0, 171);
	orphan->parent = nullptr;
	Run(orphan);
	EXPECT_EQ(orphan->state, 0);
}

// --- the orbiting part (342) -------------------------------------------------------------

// State 0 splits the packed direction (variant x 0x100 + position) and
// places the part on its circle of radius 200 around the boss; it spreads to
// 320 (8 a frame), draws back to 304 (4 a frame) and waits for the boss's
// state 311.
TEST_F(NpcAct340Test, PartUnpacksItsDirectionAndSpreadsOut)
{
	const struct
	{
		int packed, variant, angle;
	} cases[] = {{0, 0, 0}, {544, 2, 64}, {64, 0, 128}, {736, 2, 448}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.packed);
		NPCHAR *npc = Make(342, c.packed);
		Run(npc);
		EXPECT_EQ(npc->direction, c.variant);
		EXPECT_EQ(npc->counter1, c.angle);
		EXPECT_EQ(npc->counter2, 200);
		EXPECT_EQ(npc->contact_damage, 14);
		EXPECT_EQ(npc->action_no, 10);
		const unsigned char a = static_cast<unsigned char>(c.angle / 2);
		EXPECT_EQ(npc->x, BX + 200 * GetCos(a) / 4);
		EXPECT_EQ(npc->y, BY + 200 * GetSin(a) / 4);
		Run(npc, 14);
		EXPECT_EQ(npc->action_no, 10);
		Run(npc);
		EXPECT_EQ(npc->counter2, 320);
		EXPECT_EQ(npc->action_no, 11);
		Run(npc, 4);
		EXPECT_EQ(npc->counter2, 304);
		EXPECT_EQ(npc->action_no, 12);
		Run(npc, 20);
		EXPECT_EQ(npc->action_no, 12);
		gBoss[0].action_no = 311;
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
		gBoss[0].action_no = 0;
	}
}

// In the first stage the part is shootable with life 1000, turns 2 a frame
// backwards (wrapping at 0), keeps the boss circling (its counter1 4) and
// breaks below 900 (smoke, sound 71, frame 2); the boss's 401 and 420 lead
// it on to the second stage.
TEST_F(NpcAct340Test, PartFirstStageBreaksBelow900)
{
	NPCHAR *npc = Make(342, FACING_LEFT, 20);
	npc->counter2 = 304;
	npc->counter1 = 2;
	gBoss[0].counter1 = 0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 21);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->life, 1000);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(gBoss[0].counter1, 4);
	Run(npc);
	EXPECT_EQ(npc->counter1, 510);
	EXPECT_EQ(npc->x, BX + 304 * GetCos(255) / 4);

	npc->life = 900;
	Run(npc);
	EXPECT_EQ(npc->action_no, 21);
	npc->life = 899;
	Run(npc);
	EXPECT_EQ(npc->action_no, 22);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(SoundsOf(71), 1);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {280, 48, 320, 88}));

	gBoss[0].action_no = 401;
	Run(npc);
	EXPECT_EQ(npc->action_no, 23);
	const int angle = npc->counter1;
	Run(npc);
	EXPECT_EQ(npc->counter1, angle - 4);
	gBoss[0].action_no = 420;
	Run(npc);
	EXPECT_EQ(npc->action_no, 30);
}

// As it passes the point of its circle that the boss's way of moving names,
// a part drops two puffs (sound 26), and going right also a falling object
// (345), all from slot 0x100 without speed.
TEST_F(NpcAct340Test, PartDropsSmokeAndDebrisByTheBossesWay)
{
	const struct
	{
		int boss_direction, angle;
		int dx1, dy1, dx2, dy2;
		bool falls;
	} cases[] = {{0, 140, 0x1000, 0x1800, -0x1000, 0x1800, false}, {1, 268, -0x1800, 0x1000, -0x1800, -0x1000, false},
		{2, 396, 0x1000, -0x1800, -0x1000, -0x1800, true}, {3, 12, 0x1800, 0x1000, 0x1800, -0x1000, false}};
	for (const auto &c : cases)
	{
		for (int state : {21, 22})
		{
			SCOPED_TRACE(testing::Message() << "boss direction " << c.boss_direction << " state " << state);
			spawns->clear();
			sounds->clear();
			gBoss[0].direction = c.boss_direction;
			NPCHAR *npc = Make(342, FACING_LEFT, state);
			npc->life = 1000;
			npc->counter1 = c.angle + 2;
			Run(npc);
			const std::vector<Spawn> puffs = SpawnsOfType(NPC_TYPE_SMOKE);
			ASSERT_EQ(puffs.size(), 2u);
			EXPECT_EQ(puffs[0].x, X0 + c.dx1);
			EXPECT_EQ(puffs[0].y, Y0 + c.dy1);
			EXPECT_EQ(puffs[1].x, X0 + c.dx2);
			EXPECT_EQ(puffs[1].y, Y0 + c.dy2);
			for (const Spawn &p : puffs)
			{
				EXPECT_EQ(p.vx, 0);
				EXPECT_EQ(p.vy, 0);
				EXPECT_EQ(p.start, 0x100);
			}
			const std::vector<Spawn> debris = SpawnsOfType(345);
			ASSERT_EQ(debris.size(), c.falls ? 1u : 0u);
			if (c.falls)
			{
				EXPECT_EQ(debris[0].x, X0 - 0x1000);
				EXPECT_EQ(debris[0].y, Y0 - 0x1800);
			}
			EXPECT_EQ(SoundsOf(26), 1);

			// Another way of moving drops nothing there.
			spawns->clear();
			gBoss[0].direction = (c.boss_direction + 1) % 4;
			npc->counter1 = c.angle + 2;
			Run(npc);
			EXPECT_EQ(SpawnsOfType(NPC_TYPE_SMOKE).size(), 0u);
		}
	}
}

// Hurt parts blink with one shared count: alone, a part's blink frame holds
// two frames; with a second part hurt in the same frames, the count goes on
// by two a frame and the part's frame changes every frame.
TEST_F(NpcAct340Test, HurtPartsShareOneBlinkCount)
{
	NPCHAR *a = Make(342, FACING_LEFT, 21, 170);
	NPCHAR *b = Make(342, FACING_LEFT, 21, 171);
	for (NPCHAR *part : {a, b})
	{
		part->life = 1000;
		part->counter1 = 100;
		part->attr_bits |= NPC_ATTR_SHOOTABLE;
	}
	a->hurt_timer = 16;
	std::vector<int> alone;
	for (int i = 0; i < 8; ++i)
	{
		Run(a);
		alone.push_back(a->anim_frame);
	}
	for (size_t i = 0; i + 2 < alone.size(); ++i)
		EXPECT_NE(alone[i], alone[i + 2]) << "frame " << i;
	EXPECT_TRUE(alone[0] == alone[1] || alone[1] == alone[2]);

	b->hurt_timer = 16;
	std::vector<int> together;
	for (int i = 0; i < 8; ++i)
	{
		Run(a);
		Run(b);
		together.push_back(a->anim_frame);
	}
	for (size_t i = 0; i + 1 < together.size(); ++i)
		EXPECT_NE(together[i], together[i + 1]) << "frame " << i;

	a->hurt_timer = 0;
	Run(a);
	EXPECT_EQ(a->anim_frame, 0);
}

// In the second stage only variant 0 is made shootable again; a variant-2
// part stays unshootable (frame 2). Its circle shrinks to 256 by 1 a frame
// as it turns forward; below 900 life it falls loose (state 41, smoke,
// sound 71, harmful by 5) and meets the map.
TEST_F(NpcAct340Test, PartSecondStageOnlyVariantZeroIsShot)
{
	const struct
	{
		int variant;
		bool shootable;
		int frame;
	} cases[] = {{0, true, 0}, {2, false, 2}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "variant " << c.variant);
		NPCHAR *npc = Make(342, c.variant, 30);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		npc->counter2 = 258;
		npc->counter1 = 511;
		Run(npc);
		EXPECT_EQ(npc->action_no, 31);
		EXPECT_EQ(npc->life, 1000);
		EXPECT_EQ(npc->contact_damage, 10);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, c.shootable);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->counter1, 0);
		EXPECT_EQ(npc->counter2, 257);
		Run(npc, 3);
		EXPECT_EQ(npc->counter2, 256);
		EXPECT_EQ(npc->x, BX + 256 * GetCos(1) / 4);
	}

	NPCHAR *npc = Make(342, FACING_LEFT, 31);
	npc->life = 899;
	npc->attr_bits = NPC_ATTR_NO_MAP | NPC_ATTR_SHOOTABLE;
	npc->vx = 0x123;
	npc->vy = -0x45;
	Run(npc);
	EXPECT_EQ(npc->action_no, 40);
	EXPECT_EQ(npc->x, X0 + 0x123);
	EXPECT_EQ(npc->y, Y0 - 0x45);
	Run(npc);
	EXPECT_EQ(npc->action_no, 41);
	EXPECT_EQ(npc->attr_bits & (NPC_ATTR_NO_MAP | NPC_ATTR_SHOOTABLE), 0u);
	EXPECT_EQ(npc->contact_damage, 5);
	EXPECT_EQ(SoundsOf(71), 1);
	EXPECT_EQ(npc->vy, 0x20);
}

// Fallen loose it bounces off walls at 0x100 and off the floor up at 0x800
// (sound 26), starting away from the player when it has no speed.
TEST_F(NpcAct340Test, LoosePartBouncesAwayFromThePlayer)
{
	const struct
	{
		unsigned int hits;
		int vx, player_dx, expected_vx, expected_vy, thuds;
	} cases[] = {{HIT_FLOOR, 0, -0x100, 0x100, -0x800 + 0x20, 1}, {HIT_FLOOR, 0, 0x100, -0x100, -0x800 + 0x20, 1},
		{HIT_FLOOR, -0x100, -0x100, -0x100, -0x800 + 0x20, 1}, {HIT_WALL_LEFT, -0x100, 0, 0x100, 0x20, 0},
		{HIT_WALL_RIGHT, 0x100, 0, -0x100, 0x20, 0}, {HIT_WALL_RIGHT | HIT_FLOOR, 0x100, 0, -0x100, -0x800 + 0x20, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hits " << c.hits << " vx " << c.vx);
		sounds->clear();
		NPCHAR *npc = Make(342, FACING_LEFT, 41);
		npc->hit_flags = c.hits;
		npc->vx = c.vx;
		gMC.x = X0 + c.player_dx;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->x, X0 + c.expected_vx);
		EXPECT_EQ(SoundsOf(26), c.thuds);
	}
}

// When the boss is beaten (its state 1000 or more) every part, in any
// state, stops harming, blinks for a quarter of its angle in frames (frame 1
// while the count left has its bit of value 2) and vanishes with smoke. A boss no longer alive counts as beaten.
TEST_F(NpcAct340Test, PartsBreakUpWhenTheBossIsBeatenOrGone)
{
	const struct
	{
		int boss_state;
		bool boss_alive;
		int part_state;
	} cases[] = {{1000, true, 21}, {1002, true, 12}, {0, false, 31}, {311, false, 41}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "boss state " << c.boss_state << " part state " << c.part_state);
		gBoss[0].action_no = c.boss_state;
		gBoss[0].state = c.boss_alive ? STATE_ALIVE : 0;
		gBoss[0].counter1 = 0;
		sounds->clear();
		NPCHAR *npc = Make(342, FACING_LEFT, c.part_state);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP;
		npc->counter1 = 40;
		npc->exp = 5;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1001);
		EXPECT_EQ(npc->attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP), 0u);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_EQ(npc->exp, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(gBoss[0].counter1, 0);
		std::vector<int> frames = {npc->anim_frame};
		for (int i = 0; i < 9; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1, 0, 0}));
		EXPECT_EQ(npc->npc_code, 342);
		Run(npc);
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
		EXPECT_EQ(SoundsOf(71), 1);
	}
}

// --- the pictures (343, 344) -------------------------------------------------------------

// Both follow their parent for 100 frames and go on the 101st: the large
// one on it, the small one 0x3000 to its side (left for direction 0) and
// 0x4800 above. Without a live parent they go at once.
TEST_F(NpcAct340Test, PicturesFollowTheirParentFor100Frames)
{
	const struct
	{
		int type, direction, dx, dy;
		RECT rect;
	} cases[] = {{343, 0, 0, 0, {0, 0, 120, 120}}, {344, 0, -0x3000, -0x4800, {272, 0, 296, 16}},
		{344, 2, 0x3000, -0x4800, {296, 0, 320, 16}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *parent = Make(0, FACING_LEFT, 0, 160);
		NPCHAR *npc = Make(c.type, c.direction);
		npc->parent = parent;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		parent->x += 0x5000;
		parent->y -= 0x1000;
		Run(npc, 99);
		EXPECT_NE(npc->state, 0);
		EXPECT_EQ(npc->x, X0 + 0x5000 + c.dx);
		EXPECT_EQ(npc->y, Y0 - 0x1000 + c.dy);
		Run(npc);
		EXPECT_EQ(npc->state, 0);

		NPCHAR *orphan = Make(c.type, c.direction, 0, 171);
		orphan->parent = nullptr;
		Run(orphan);
		EXPECT_EQ(orphan->state, 0);
	}
}

// --- the falling object (345) ------------------------------------------------------------

// It falls at 0x40 a frame up to 0x700, trailing a puff two frames on and
// two off; it passes through the top of the room and meets the map
// (NPC_ATTR_NO_MAP cleared) once below y 0x10000; on the floor: sound 12,
// quake 10, four puffs 0x2000 lower, a bounce up at 0x200, and it falls out
// past two rows below the map's bottom.
TEST_F(NpcAct340Test, FallingObjectTrailsSmokeAndBurstsOnTheFloor)
{
	NPCHAR *npc = Make(345, FACING_LEFT, 0);
	npc->attr_bits = NPC_ATTR_NO_MAP;
	Run(npc, 8);
	EXPECT_EQ(npc->action_no, 100);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(npc->vy, 8 * 0x40);
	EXPECT_EQ(npc->y, Y0 + 0x40 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8));
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc, 40);
	EXPECT_EQ(npc->vy, 0x700);

	// The line is the y before the frame's move.
	const struct
	{
		int y;
		bool meets_map;
	} lines[] = {{0xC000, false}, {0x10000, false}, {0x10001, true}, {0x20000, true}};
	for (const auto &c : lines)
	{
		SCOPED_TRACE(testing::Message() << "y " << c.y);
		NPCHAR *high = Make(345, FACING_LEFT, 100, 171);
		high->attr_bits = NPC_ATTR_NO_MAP;
		high->y = c.y;
		Run(high);
		EXPECT_EQ((high->attr_bits & NPC_ATTR_NO_MAP) == 0, c.meets_map);
	}

	spawns->clear();
	sounds->clear();
	gFrame.quake = 0;
	npc->hit_flags = HIT_FLOOR;
	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 110);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->vy, -0x200);
	EXPECT_EQ(SoundsOf(12), 1);
	EXPECT_EQ(gFrame.quake, 10);
	const std::vector<Spawn> puffs = SpawnsOfType(NPC_TYPE_SMOKE);
	int burst = 0;
	for (const Spawn &p : puffs)
	{
		if (p.y != y + 0x2000)
			continue;
		++burst;
		EXPECT_GE(p.vx, -341);
		EXPECT_LE(p.vx, 341);
		EXPECT_GE(p.vy, -0x600);
		EXPECT_LE(p.vy, 0);
	}
	EXPECT_EQ(burst, 4);

	gMap.height = 20;
	npc->hit_flags = 0;
	npc->y = 22 * 0x2000 - 0x100;
	npc->vy = 0x100;
	Run(npc);
	EXPECT_NE(npc->state, 0);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// --- the orbiting platform (346) ---------------------------------------------------------

// It spreads from radius 200 to 448 (8 a frame) on a circle 0x2000 below
// the boss, at angle 4 x its direction in 1024ths, and waits for the boss's
// 411 to start turning.
TEST_F(NpcAct340Test, PlatformSpreadsOutAndWaits)
{
	NPCHAR *npc = Make(346, 32);
	Run(npc);
	EXPECT_EQ(npc->counter1, 128);
	EXPECT_EQ(npc->counter2, 200);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->x, BX + 200 * GetCos(32) / 4);
	EXPECT_EQ(npc->y, BY + 200 * GetSin(32) / 4 + 0x2000);
	EXPECT_TRUE(RectIs(npc->rect, {240, 0, 272, 16}));
	Run(npc, 30);
	EXPECT_EQ(npc->action_no, 10);
	Run(npc);
	EXPECT_EQ(npc->counter2, 448);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 11);
	gBoss[0].action_no = 411;
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
}

// Each turning state steps the angle (wrapping in 1024ths) and the boss's
// states move it on.
TEST_F(NpcAct340Test, PlatformTurnsAsTheBossSays)
{
	const struct
	{
		int state, step;
		int boss_state, next;
	} cases[] = {{20, -1, 421, 40}, {20, -1, 423, 100}, {20, -1, 425, 20}, {30, 1, 425, 50}, {30, 1, 427, 100},
		{40, -2, 422, 20}, {40, -2, 421, 40}, {50, 2, 426, 30}, {100, 0, 424, 30}, {100, 0, 428, 20},
		{100, 0, 421, 100}};
	for (const auto &c : cases)
	{
		for (int angle : {0, 1022, 512})
		{
			SCOPED_TRACE(testing::Message() << "state " << c.state << " boss " << c.boss_state << " angle " << angle);
			gBoss[0].action_no = c.boss_state;
			NPCHAR *npc = Make(346, FACING_LEFT, c.state);
			npc->counter1 = angle;
			npc->counter2 = 448;
			Run(npc);
			EXPECT_EQ(npc->counter1, ((angle + c.step) % 1024 + 1024) % 1024);
			EXPECT_EQ(npc->action_no, c.next);
			EXPECT_EQ(npc->x, BX + 448 * GetCos(static_cast<unsigned char>(npc->counter1 / 4)) / 4);
		}
	}
}

// The player lands on it from above and jumps up through it from below:
// solid while he is more than 0xFFF above it or not moving up.
TEST_F(NpcAct340Test, PlatformIsSolidFromAboveOnly)
{
	const struct
	{
		int player_dy, player_vy;
		bool solid;
	} cases[] = {{-0x1000, -0x400, true}, {-0xFFF, -0x400, false}, {0, -1, false}, {0x4000, -0x400, false},
		{0, 0, true}, {0x4000, 0x200, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.player_dy << " vy " << c.player_vy);
		NPCHAR *npc = Make(346, FACING_LEFT, 11);
		npc->counter2 = 0;
		npc->x = BX;
		npc->y = BY + 0x2000;
		gMC.y = npc->y + c.player_dy;
		gMC.vy = c.player_vy;
		Run(npc);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_HARD) != 0, c.solid);
	}
}

// Turning, its vertical step is smoothed: recomputed as a quarter of the
// distance only on angles that are multiples of 4 (slow turns), as a half
// on angles whose half is even (fast turns), and kept in between; standing
// (state 100) or waiting (11) it takes the whole distance.
TEST_F(NpcAct340Test, PlatformSmoothsItsVerticalStep)
{
	const struct
	{
		int state, angle_before;
		bool recomputed;
		int divisor;
	} cases[] = {{30, 3, true, 4}, {30, 4, false, 4}, {20, 5, true, 4}, {50, 2, true, 2}, {50, 0, false, 2},
		{40, 2, true, 2}, {40, 4, false, 2}, {100, 5, true, 1}, {11, 6, true, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " angle " << c.angle_before);
		NPCHAR *npc = Make(346, FACING_LEFT, c.state);
		npc->counter2 = 448;
		npc->counter1 = c.angle_before;
		npc->anim_frame = 77;
		npc->y = 0;
		Run(npc);
		const int target_y = BY + 448 * GetSin(static_cast<unsigned char>(npc->counter1 / 4)) / 4 + 0x2000;
		const int step = c.recomputed ? target_y / c.divisor : 77;
		EXPECT_EQ(npc->vy, step);
		EXPECT_EQ(npc->y, step);
	}
}

// When the boss is beaten the platform stops being solid and falls,
// gathering 0x40 a frame, and goes once below the map's bottom line. A boss
// no longer alive counts as beaten, whatever its state.
TEST_F(NpcAct340Test, PlatformFallsAwayWhenTheBossIsBeaten)
{
	const struct
	{
		int boss_state;
		bool boss_alive;
		int platform_state;
	} cases[] = {{1000, true, 30}, {1001, true, 100}, {411, false, 20}, {0, false, 11}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "boss state " << c.boss_state << " platform state " << c.platform_state);
		gMap.height = 20;
		gBoss[0].action_no = c.boss_state;
		gBoss[0].state = c.boss_alive ? STATE_ALIVE : 0;
		NPCHAR *npc = Make(346, FACING_LEFT, c.platform_state);
		npc->attr_bits = NPC_ATTR_PUSH_HARD;
		npc->y = 20 * 0x2000 - 0xC0;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1001);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_PUSH_HARD);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, 20 * 0x2000 - 0xC0 + 0x40);
		Run(npc);
		EXPECT_EQ(npc->vy, 0x80);
		EXPECT_EQ(npc->y, 20 * 0x2000 - 0xC0 + 0x40 + 0x80);
		// At the map's bottom line exactly it is not below the map yet.
		Run(npc);
		EXPECT_NE(npc->state, 0);
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// --- the wall hopper (347) ---------------------------------------------------------------

// It wakes with the player within 0xFFFF of its height (bounds included),
// crouches 12 frames and leaps right at 0x700 (sound 6), curving back left
// by 0x2A a frame down to -0x5FF and toward the player's height by 0xAA;
// a wall on its left stops it, and it waits 17 frames before it watches
// again.
TEST_F(NpcAct340Test, HopperLeapsOffItsWallAndComesBack)
{
	const struct
	{
		int player_dy;
		bool wakes;
	} cases[] = {{0xFFFF, true}, {-0xFFFF, true}, {0x10000, false}, {-0x10000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.player_dy);
		NPCHAR *npc = Make(347);
		gMC.x = FAR;
		gMC.y = Y0 + c.player_dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 10 : 1);
		EXPECT_EQ(npc->anim_frame, c.wakes ? 1 : 0);
	}

	NPCHAR *npc = Make(347, FACING_LEFT, 10, 180);
	gMC.y = Y0 + 0x4000;
	Run(npc, 4);
	EXPECT_EQ(npc->anim_frame, 2);
	Run(npc, 8);
	EXPECT_EQ(npc->action_no, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 12);
	EXPECT_EQ(npc->vx, 0x700);
	EXPECT_EQ(SoundsOf(6), 1);
	EXPECT_TRUE(RectIs(npc->rect, {304, 48, 320, 64}));
	Run(npc);
	EXPECT_EQ(npc->vx, 0x700 - 0x2A);
	EXPECT_EQ(npc->vy, 0xAA);
	EXPECT_EQ(npc->x, X0 + 0x700 - 0x2A);
	EXPECT_EQ(npc->y, Y0 + 0xAA);
	Run(npc, 100);
	EXPECT_EQ(npc->vx, -0x5FF);

	// Up toward a player above it, else down (level with it too).
	const struct
	{
		int player_dy, vy;
	} heights[] = {{-1, -0xAA}, {0, 0xAA}, {1, 0xAA}};
	for (const auto &h : heights)
	{
		SCOPED_TRACE(testing::Message() << "player " << h.player_dy);
		gMC.y = npc->y + h.player_dy;
		const int y = npc->y;
		Run(npc);
		EXPECT_EQ(npc->vy, h.vy);
		EXPECT_EQ(npc->y, y + h.vy);
	}

	npc->hit_flags = HIT_WALL_LEFT;
	const int x = npc->x;
	Run(npc);
	EXPECT_EQ(npc->action_no, 13);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->x, x);
	EXPECT_EQ(npc->anim_frame, 2);
	Run(npc, 16);
	EXPECT_EQ(npc->action_no, 13);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
}

// --- the rising hazard (348) -------------------------------------------------------------

// It rises 0x80 a frame for 127 frames, blinking between its two frames,
// harmless, and then does 2 damage.
TEST_F(NpcAct340Test, RisingHazardRisesThenHarms)
{
	NPCHAR *npc = Make(348);
	npc->contact_damage = 0;
	std::vector<int> frames;
	for (int i = 0; i < 6; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 0, 0, 1}));
	Run(npc, 121);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->y, Y0 - 127 * 0x80);
	EXPECT_EQ(npc->contact_damage, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->contact_damage, 2);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc, 10);
	EXPECT_EQ(npc->y, Y0 - 127 * 0x80);
	EXPECT_TRUE(RectIs(npc->rect, {128, 152, 160, 176}));
}

} // namespace
} // namespace npctest
