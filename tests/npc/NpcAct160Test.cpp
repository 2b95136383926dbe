// NPC behaviours 160 to 179: the huge falling creature, its fragments and
// its defeat, the blinking and resting characters, the scripted character,
// the boulder, the grappler and its missiles, the three shooters that report
// their shots to the ally and their shots, the pods, the launcher and the
// creature it launches, and the two plain projectiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Frame.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"
#include "NpcHit.h"

namespace npctest
{
namespace
{

// The player of these tests has some life to lose; the camera's quake and
// the ally's shot report start clear.
class NpcAct160Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		gMC.hurt_timer = 0;
		gMC.life = 20;
		gMC.hit_flags = 0;
		gFrame.quake = 0;
		gSuperXpos = 0;
		gSuperYpos = 0;
		gAllyShoot_x = 0;
		gAllyShoot_y = 0;
		gAllyShoot_wait = 0;
	}
	void TearDown() override
	{
		gMC.state = 0;
		NpcBehaviourTest::TearDown();
	}

	// Carets of the kind at exactly (x, y) with the direction.
	static int CaretsAt(int kind, int x, int y, int direction)
	{
		int count = 0;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == kind && caret.x == x && caret.y == y && caret.direction == direction)
				++count;
		return count;
	}

	// The recorded spawns of the type, in order.
	std::vector<Spawn> SpawnsOfType(int type) const
	{
		std::vector<Spawn> out;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				out.push_back(s);
		return out;
	}
};

// --- the huge creature, its fragments and its defeat ---------------------------

// Type 160 falls in at 0xA00 a frame with no map collision, facing the player
// (level with him it faces left), and once below 0xFFFF it takes the map
// again: from y 0 that is after 26 frames, on the 27th.
TEST_F(NpcAct160Test, Type160FallsInFacingThePlayer)
{
	const struct
	{
		int player_dx, direction;
		RECT rect;
	} cases[] = {{-0x100, FACING_LEFT, {120, 0, 160, 24}}, {0, FACING_LEFT, {120, 0, 160, 24}},
		{0x100, FACING_RIGHT, {120, 24, 160, 48}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.player_dx);
		NPCHAR *npc = Make(160, FACING_RIGHT - c.direction);
		npc->y = 0;
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP | NPC_ATTR_PUSH_SOFT;
		gMC.x = X0 + c.player_dx;
		Run(npc);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_PUSH_SOFT);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		Run(npc, 25);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->y, 26 * 0xA00);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
		EXPECT_EQ(npc->x, X0) << "it never moves sideways";
		// Its facing is fixed once it has left state 1.
		gMC.x = X0 - c.player_dx - 0x100;
		Run(npc);
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// Falling onto a player who stands below it, type 160 hurts him by 20; a
// player above it, level with it or off the floor is not hurt.
TEST_F(NpcAct160Test, Type160CrushesOnlyAPlayerStandingBelow)
{
	const struct
	{
		int player_dy;
		unsigned int player_flags;
		int damage;
	} cases[] = {{0x1000, HIT_FLOOR, 20}, {1, HIT_FLOOR, 20}, {0, HIT_FLOOR, 0}, {-0x1000, HIT_FLOOR, 0},
		{0x1000, 0, 0}, {0x1000, HIT_WALL_LEFT, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.player_dy << " below, flags " << c.player_flags);
		NPCHAR *npc = Make(160, FACING_LEFT, 2);
		gMC.x = X0;
		gMC.y = Y0 + c.player_dy;
		gMC.hit_flags = c.player_flags;
		Run(npc);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ(npc->y, Y0 + 0xA00);
	}
}

// Landing, type 160 removes every fragment with smoke, puffs four times,
// quakes the camera for 30 frames with sounds 26 and 72, and crouches (frame
// 2) harmless for 25 frames before it rests on the ground (frame 0).
TEST_F(NpcAct160Test, Type160LandsAndCrouches)
{
	NPCHAR *fragment = Make(161, FACING_LEFT, 0, 300);
	NPCHAR *npc = Make(160, FACING_LEFT, 2);
	npc->hit_flags = HIT_FLOOR;
	npc->contact_damage = 20;
	Run(npc);
	EXPECT_FALSE(fragment->state & STATE_ALIVE);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(gFrame.quake, 30);
	EXPECT_EQ(SoundsOf(26), 1);
	EXPECT_EQ(SoundsOf(72), 1);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->action_wait, 0);
	EXPECT_EQ(npc->contact_damage, 0) << "no player below";

	npc->hit_flags = 0;
	npc->vy = 0;
	npc->counter1 = 7;
	npc->counter2 = 7;
	npc->contact_damage = 5;
	Run(npc);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_TRUE(RectIs(npc->rect, {80, 0, 120, 24}));
	Run(npc, 23);
	EXPECT_EQ(npc->action_no, 3) << "24 frames";
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(npc->counter2, 0);
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 40, 24}));
}

// On the ground, type 160 is the fragments' target and sheds one fragment on
// every frame its hurt timer is odd, flying off at up to 0x600 each way from
// up to 12 pixels around it (drawn: vertical speed, horizontal speed, y, x).
// After its 31st fragment it leaps off at -0xC00 through the map, and is
// away from the 62nd frame on: then the fragments fly toward the player's x
// far below, and after 111 frames it drops again from the top above him.
TEST_F(NpcAct160Test, Type160ShedsFragmentsWhenHitAndLeapsOff)
{
	NPCHAR *npc = Make(160, FACING_LEFT, 4);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	gMC.x = X0 + 0x5000;
	const struct
	{
		int hurt;
		bool sheds;
	} frames[] = {{0, false}, {16, false}, {15, true}, {2, false}, {1, true}};
	for (const auto &f : frames)
	{
		SCOPED_TRACE(testing::Message() << "hurt timer " << f.hurt);
		spawns->clear();
		npc->hurt_timer = f.hurt;
		msvc_srand(77);
		const int vy = Random(-0x600, 0x600);
		const int vx = Random(-0x600, 0x600);
		const int dy = Random(-12, 12) * 0x200;
		const int dx = Random(-12, 12) * 0x200;
		msvc_srand(77);
		Run(npc);
		EXPECT_EQ(gSuperXpos, X0);
		EXPECT_EQ(gSuperYpos, Y0);
		const std::vector<Spawn> shed = SpawnsOfType(161);
		ASSERT_EQ(shed.size(), f.sheds ? 1u : 0u);
		if (f.sheds)
		{
			EXPECT_EQ(shed[0].x, X0 + dx);
			EXPECT_EQ(shed[0].y, Y0 + dy);
			EXPECT_EQ(shed[0].vx, vx);
			EXPECT_EQ(shed[0].vy, vy);
			EXPECT_EQ(shed[0].start, NPC_DEBRIS_FIRST_SLOT);
		}
	}
	EXPECT_EQ(npc->counter1, 2);
	npc->counter1 = 30;
	npc->hurt_timer = 3;
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->vy, -0xC00);
	EXPECT_EQ(npc->y, Y0 - 0xC00);
	EXPECT_TRUE(RectIs(npc->rect, {120, 0, 160, 24}));

	npc->hurt_timer = 0;
	Run(npc, 60);
	EXPECT_EQ(npc->action_no, 5);
	Run(npc);
	EXPECT_EQ(npc->action_no, 6);
	Run(npc);
	EXPECT_EQ(gSuperXpos, gMC.x);
	EXPECT_EQ(gSuperYpos, 0x320000);
	Run(npc, 109);
	EXPECT_EQ(npc->action_no, 6);
	gMC.x = X0 - 0x7000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->counter1, 10);
	EXPECT_EQ(npc->x, X0 - 0x7000);
	EXPECT_EQ(npc->y, 0x5FF);
	Run(npc);
	EXPECT_EQ(npc->vy, 0xA00);
	EXPECT_EQ(npc->direction, FACING_LEFT) << "level with the player";
}

// A fragment (type 161) speeds toward the shared target point by 0x40 a
// frame on each axis (away from it when level), up to 0x11FD, and gives no
// experience. Below 100 life it can neither be shot nor hurt, and shows its
// spent frame; until then it flickers between its first two frames.
TEST_F(NpcAct160Test, Type161SwarmsAboutTheTargetPoint)
{
	const struct
	{
		int target_dx, target_dy, vx, vy, expected_vx, expected_vy;
	} cases[] = {{0x100, -0x100, 0, 0, 0x40, -0x40}, {-0x100, 0x100, 0, 0, -0x40, 0x40}, {0, 0, 0, 0, -0x40, -0x40},
		{0x100, 0x100, 0x11F0, 0x11FD, 0x11FD, 0x11FD}, {-0x100, -0x100, -0x11F0, -0x1300, -0x11FD, -0x11FD}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "target at " << c.target_dx << ", " << c.target_dy);
		NPCHAR *npc = Make(161);
		npc->life = 104;
		npc->exp = 5;
		npc->vx = c.vx;
		npc->vy = c.vy;
		gSuperXpos = X0 + c.target_dx;
		gSuperYpos = Y0 + c.target_dy;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->x, X0 + c.expected_vx);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
		EXPECT_EQ(npc->exp, 0);
	}

	const struct
	{
		int life;
		bool spent;
	} lives[] = {{100, false}, {99, true}, {1, true}};
	for (const auto &l : lives)
	{
		SCOPED_TRACE(testing::Message() << "life " << l.life);
		NPCHAR *npc = Make(161);
		npc->life = l.life;
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP;
		npc->contact_damage = 2;
		gSuperXpos = X0 + 0x10000;
		gSuperYpos = Y0;
		std::vector<int> frames;
		for (int i = 0; i < 40; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ((npc->attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS)) == 0, l.spent);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_NO_MAP, NPC_ATTR_NO_MAP);
		EXPECT_EQ(npc->contact_damage, l.spent ? 0 : 2);
		EXPECT_GT(npc->vx, 0) << "it still homes";
		if (l.spent)
		{
			EXPECT_EQ(frames, std::vector<int>(40, 2));
			EXPECT_TRUE(RectIs(npc->rect, {32, 48, 48, 64}));
		}
		else
		{
			int zeros = 0;
			for (int f : frames)
			{
				EXPECT_TRUE(f == 0 || f == 1);
				zeros += f == 0;
			}
			EXPECT_GT(zeros, 0);
			EXPECT_LT(zeros, 20) << "frame 0 only on one draw in eleven";
		}
	}
}

// A spent fragment draws no random number: the flicker draws only while it
// shows frame 0 or 1.
TEST_F(NpcAct160Test, Type161FlickersWithOneDrawAFrame)
{
	NPCHAR *npc = Make(161);
	npc->life = 104;
	msvc_srand(5);
	Run(npc);
	const int after_live = Random(0, 0x7FFF);
	msvc_srand(5);
	Random(0, 10);
	EXPECT_EQ(after_live, Random(0, 0x7FFF));

	npc->life = 50;
	msvc_srand(5);
	Run(npc);
	const int after_spent = Random(0, 0x7FFF);
	msvc_srand(5);
	EXPECT_EQ(after_spent, Random(0, 0x7FFF));
}

// Type 162, the defeat: fragments removed, sound 72, ten puffs flying at up
// to 0x600 each way, facing the player; then a still fragment every fourth
// frame (40 in all, drawn y then x) until its 161st frame, when it starts to
// sink.
TEST_F(NpcAct160Test, Type162BurstsAndShedsStillFragments)
{
	NPCHAR *fragment = Make(161, FACING_LEFT, 0, 300);
	NPCHAR *npc = Make(162, FACING_LEFT);
	gMC.x = X0 + 0x100;
	Run(npc);
	EXPECT_FALSE(fragment->state & STATE_ALIVE);
	EXPECT_EQ(SoundsOf(72), 1);
	const std::vector<Spawn> smoke = SpawnsOfType(NPC_TYPE_SMOKE);
	ASSERT_EQ(smoke.size(), 10u);
	for (const Spawn &s : smoke)
	{
		EXPECT_LE(std::abs(s.vx), 0x600);
		EXPECT_LE(std::abs(s.vy), 0x600);
		EXPECT_LE(std::abs(s.x - X0), 12 * 0x200);
		EXPECT_LE(std::abs(s.y - Y0), 12 * 0x200);
	}
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {40, 24, 80, 48}));
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->counter1, 1);
	EXPECT_EQ(gSuperXpos, X0);
	EXPECT_EQ(gSuperYpos, -0x7D000);

	spawns->clear();
	msvc_srand(9);
	Run(npc, 2);
	const int dy = Random(-12, 12) * 0x200;
	const int dx = Random(-12, 12) * 0x200;
	msvc_srand(9);
	Run(npc);
	std::vector<Spawn> shed = SpawnsOfType(161);
	ASSERT_EQ(shed.size(), 1u) << "at counter 4";
	EXPECT_EQ(shed[0].x, X0 + dx);
	EXPECT_EQ(shed[0].y, Y0 + dy);
	EXPECT_EQ(shed[0].vx, 0);
	EXPECT_EQ(shed[0].vy, 0);
	Run(npc, 156);
	EXPECT_EQ(SpawnsOfType(161).size(), 40u);
	EXPECT_EQ(npc->action_no, 1);
	npc->y += 0x300;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(npc->target_y, Y0 + 0x300);
}

// The defeat's ten puffs draw four numbers each, vertical speed, horizontal
// speed, y offset and x offset in turn (speeds up to 0x600 each way, offsets
// up to 12 pixels), and nothing else is drawn on that frame.
TEST_F(NpcAct160Test, Type162PuffsDrawTheirSpeedsFirst)
{
	for (unsigned int seed : {3u, 64u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		spawns->clear();
		msvc_srand(seed);
		struct
		{
			int vy, vx, dy, dx;
		} drawn[10];
		for (auto &d : drawn)
		{
			d.vy = Random(-0x600, 0x600);
			d.vx = Random(-0x600, 0x600);
			d.dy = Random(-12, 12) * 0x200;
			d.dx = Random(-12, 12) * 0x200;
		}
		const int next = Random(0, 0x7FFF);
		NPCHAR *npc = Make(162, FACING_LEFT);
		msvc_srand(seed);
		Run(npc);
		const std::vector<Spawn> smoke = SpawnsOfType(NPC_TYPE_SMOKE);
		ASSERT_EQ(smoke.size(), 10u);
		for (size_t i = 0; i < smoke.size(); ++i)
		{
			SCOPED_TRACE(testing::Message() << "puff " << i);
			EXPECT_EQ(smoke[i].x, X0 + drawn[i].dx);
			EXPECT_EQ(smoke[i].y, Y0 + drawn[i].dy);
			EXPECT_EQ(smoke[i].vx, drawn[i].vx);
			EXPECT_EQ(smoke[i].vy, drawn[i].vy);
			EXPECT_EQ(smoke[i].direction, 0);
			EXPECT_EQ(smoke[i].parent, nullptr);
			EXPECT_EQ(smoke[i].start, NPC_DEBRIS_FIRST_SLOT);
		}
		EXPECT_EQ(Random(0, 0x7FFF), next);
		InitNpChar();
	}
}

// Sinking (state 2), type 162 quakes the ground each frame and goes down a
// pixel every 8 frames, its picture cut from the top by as much and
// shivering a pixel to the left every other pair of frames; it throws a
// fragment up every third frame (80 in all, horizontal speed drawn first)
// with sound 21 every fourth (60), is gone after 240 frames and removes
// itself and every fragment 60 frames later.
TEST_F(NpcAct160Test, Type162SinksIntoTheGround)
{
	const struct
	{
		int direction;
		int top;
	} sides[] = {{FACING_LEFT, 0}, {FACING_RIGHT, 24}};
	for (const auto &side : sides)
	{
		SCOPED_TRACE(testing::Message() << "direction " << side.direction);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(162, side.direction, 2);
		npc->target_y = Y0;
		const struct
		{
			int counter, left, top, dy;
		} steps[] = {{1, 40, 0, 0}, {2, 39, 0, 0}, {3, 39, 0, 0}, {4, 40, 0, 0}, {7, 39, 0, 0}, {8, 40, 1, 0x200},
			{17, 40, 2, 0x400}, {239, 39, 29, 29 * 0x200}, {240, 40, 30, 30 * 0x200}};
		int ran = 0;
		for (const auto &s : steps)
		{
			gFrame.quake = 0;
			Run(npc, s.counter - ran);
			ran = s.counter;
			EXPECT_EQ(gFrame.quake, 2);
			EXPECT_EQ(npc->action_no, 2);
			EXPECT_EQ(npc->rect.left, s.left) << "counter " << s.counter;
			EXPECT_EQ(npc->rect.top, side.top + s.top) << "counter " << s.counter;
			EXPECT_EQ(npc->rect.right, 80);
			EXPECT_EQ(npc->rect.bottom, side.top + 24);
			EXPECT_EQ(npc->y, Y0 + s.dy);
		}
		EXPECT_EQ(SpawnsOfType(161).size(), 80u);
		EXPECT_EQ(SoundsOf(21), 60);
		for (const Spawn &s : SpawnsOfType(161))
		{
			EXPECT_EQ(s.vy, 0x100);
			EXPECT_LE(std::abs(s.vx), 0x200);
			EXPECT_LE(std::abs(s.x - X0), 12 * 0x200);
		}
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
		Run(npc, 59);
		EXPECT_TRUE(npc->state & STATE_ALIVE);
		EXPECT_GT(Alive(161), 0);
		Run(npc);
		EXPECT_FALSE(npc->state & STATE_ALIVE);
		EXPECT_EQ(Alive(161), 0);
		EXPECT_EQ(gSuperYpos, -0x7D000);
	}

	// The thrown fragment: 0x1800 above it, the horizontal speed drawn before
	// the x offset.
	spawns->clear();
	NPCHAR *npc = Make(162, FACING_LEFT, 2);
	npc->target_y = Y0;
	npc->counter1 = 1;
	msvc_srand(21);
	const int vx = Random(-0x200, 0x200);
	const int dx = Random(-12, 12) * 0x200;
	msvc_srand(21);
	Run(npc);
	const std::vector<Spawn> thrown = SpawnsOfType(161);
	ASSERT_EQ(thrown.size(), 1u);
	EXPECT_EQ(thrown[0].x, X0 + dx);
	EXPECT_EQ(thrown[0].y, Y0 - 0x1800);
	EXPECT_EQ(thrown[0].vx, vx);
}

// --- the characters, the boulder -------------------------------------------------

// Types 163, 164 and 166 blink: one draw of Random(0, 120) a frame, and on 10
// the blink frame shows for 9 frames.
TEST_F(NpcAct160Test, CharactersBlink)
{
	const struct
	{
		int type, direction;
		RECT open, shut;
	} cases[] = {{163, FACING_LEFT, {192, 0, 208, 16}, {208, 0, 224, 16}},
		{163, FACING_RIGHT, {192, 16, 208, 32}, {208, 16, 224, 32}},
		{164, FACING_LEFT, {224, 0, 240, 16}, {240, 0, 256, 16}},
		{164, FACING_RIGHT, {224, 16, 240, 32}, {240, 16, 256, 32}},
		{166, FACING_LEFT, {144, 104, 184, 128}, {184, 104, 224, 128}},
		{166, FACING_RIGHT, {144, 104, 184, 128}, {184, 104, 224, 128}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction);
		npc->anim_frame = 1;
		npc->anim_wait = 5;
		SeedForFirstDraw(0, 120, 9);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_wait, 0);
		EXPECT_TRUE(RectIs(npc->rect, c.open));
		SeedForFirstDraw(0, 120, 10);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		for (int i = 0; i < 8; ++i)
		{
			EXPECT_TRUE(RectIs(npc->rect, c.shut)) << "blink frame " << i;
			Run(npc);
		}
		EXPECT_TRUE(RectIs(npc->rect, c.shut));
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_TRUE(RectIs(npc->rect, c.open));
	}
}

// Type 165 rests 0x1400 below its place; facing right it looks up at a
// player within 0x4000 either side and 0x2000 above or below (bounds
// excluded); facing left it shows its other picture always.
TEST_F(NpcAct160Test, Type165LooksUpAtAPlayerCloseBy)
{
	const struct
	{
		int direction, dx, dy;
		RECT rect;
	} cases[] = {{FACING_RIGHT, 0x3FFF, 0x1FFF, {208, 96, 224, 112}}, {FACING_RIGHT, -0x3FFF, -0x1FFF, {208, 96, 224, 112}},
		{FACING_RIGHT, 0x4000, 0, {192, 96, 208, 112}}, {FACING_RIGHT, 0, 0x2000, {192, 96, 208, 112}},
		{FACING_LEFT, 0, 0, {144, 96, 160, 112}}, {FACING_LEFT, 0x5000, 0, {144, 96, 160, 112}},
		{FACING_DOWN, 0, 0, {192, 96, 208, 112}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(165, c.direction);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + 0x1400 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->y, Y0 + 0x1400);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		Run(npc);
		EXPECT_EQ(npc->y, Y0 + 0x1400) << "set down once";
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Type 167 stands in its second picture; the script lets it fall (state 10,
// gravity 0x40 up to 0x5FF) or makes it flicker between its second picture
// and nothing, with sound 29, and vanish in four puffs after 100 frames.
TEST_F(NpcAct160Test, Type167FallsOrFlickersAway)
{
	NPCHAR *npc = Make(167);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, {304, 16, 320, 32}));

	NPCHAR *faller = Make(167, FACING_LEFT, 10, 171);
	Run(faller, 3);
	EXPECT_EQ(faller->vy, 0xC0);
	EXPECT_EQ(faller->y, Y0 + 0x40 + 0x80 + 0xC0);
	EXPECT_TRUE(RectIs(faller->rect, {304, 0, 320, 16}));
	Run(faller, 30);
	EXPECT_EQ(faller->vy, 0x5FF);

	NPCHAR *leaver = Make(167, FACING_LEFT, 20, 172);
	std::vector<bool> shown;
	for (int i = 0; i < 4; ++i)
	{
		Run(leaver);
		shown.push_back(SameRect(leaver->rect, {304, 16, 320, 32}));
		if (!shown.back())
		{
			EXPECT_TRUE(RectIs(leaver->rect, {0, 0, 0, 0}));
		}
	}
	EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
	EXPECT_EQ(SoundsOf(29), 1);
	Run(leaver, 96);
	EXPECT_TRUE(leaver->state & STATE_ALIVE) << "100 frames";
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 0);
	Run(leaver);
	EXPECT_FALSE(leaver->state & STATE_ALIVE);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
}

// The boulder (type 168) shakes a pixel right on frames 3 to 5 of every six
// (state 10); rolled off (state 20) it hops right at 0x100 with sound 25,
// falls without a cap, and crashes on a floor from its second frame on
// (sound 35, quake 40).
TEST_F(NpcAct160Test, Type168ShakesAndRollsOff)
{
	NPCHAR *npc = Make(168, FACING_LEFT, 10);
	std::vector<int> dx;
	for (int i = 0; i < 12; ++i)
	{
		Run(npc);
		dx.push_back(npc->x - X0);
	}
	EXPECT_EQ(dx, (std::vector<int>{0, 0, 0x200, 0x200, 0x200, 0, 0, 0, 0x200, 0x200, 0x200, 0}));
	EXPECT_TRUE(RectIs(npc->rect, {264, 56, 320, 96}));

	NPCHAR *roller = Make(168, FACING_LEFT, 20, 171);
	roller->hit_flags = HIT_FLOOR;
	Run(roller);
	EXPECT_EQ(SoundsOf(25), 1);
	EXPECT_EQ(roller->action_no, 21) << "no landing on the first frame";
	EXPECT_EQ(roller->x, X0 + 0x100);
	EXPECT_EQ(roller->vy, -0x3F0);
	EXPECT_EQ(roller->y, Y0 - 0x3F0);
	roller->hit_flags = 0;
	Run(roller, 200);
	EXPECT_EQ(roller->vy, -0x3F0 + 200 * 0x10) << "no cap";
	EXPECT_EQ(roller->action_no, 21);
	roller->hit_flags = HIT_FLOOR;
	Run(roller);
	EXPECT_EQ(roller->action_no, 0);
	EXPECT_EQ(SoundsOf(35), 1);
	EXPECT_EQ(gFrame.quake, 40);
	EXPECT_EQ(roller->x, X0 + 202 * 0x100);
}

// --- the grappler and its missiles ---------------------------------------------

// Type 169 takes hold of a player in its reach (0x1800 either side, 0x1800
// above, 0x1000 below, bounds excluded) once it has charged 8 frames, hurting
// him by 5, or by 10 from a jump that has lasted 8 frames.
TEST_F(NpcAct160Test, Type169GrabsInItsReach)
{
	const struct
	{
		int action, dx, dy, wait;
		int damage; // 0: no grab
	} cases[] = {{3, 0, 0, 8, 5}, {3, 0x17FF, 0, 8, 5}, {3, 0x1800, 0, 8, 0}, {3, -0x17FF, -0x17FF, 8, 5},
		{3, -0x1800, 0, 8, 0}, {3, 0, -0x1800, 8, 0}, {3, 0, 0xFFF, 8, 5}, {3, 0, 0x1000, 8, 0}, {3, 0, 0, 7, 0},
		{4, 0, 0, 7, 10}, {4, 0, 0, 6, 0}, {4, 0, 0x1000, 20, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.action << " player at " << c.dx << ", " << c.dy << " wait "
										<< c.wait);
		NPCHAR *npc = Make(169, FACING_RIGHT, c.action);
		npc->action_wait = c.wait;
		npc->counter1 = 1;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		gMC.state = 0;
		gMC.hurt_timer = 0;
		gMC.life = 20;
		Run(npc);
		EXPECT_EQ(npc->action_no == 10, c.damage != 0);
		EXPECT_EQ((gMC.state & MY_STATE_HIDDEN) != 0, c.damage != 0);
		EXPECT_EQ(gMC.life, 20 - c.damage);
		if (c.damage != 0)
		{
			EXPECT_TRUE(RectIs(npc->rect, {80, 72, 120, 96}));
		}
	}
}

// A grab from a charge holds the player at the grappler's place while it
// skids to rest and 101 frames more, and ends in the throw out behind it.
// Killed by the bullet pass while it holds him, it lets him go where he is;
// dying at any other time it leaves him as he is.
TEST_F(NpcAct160Test, Type169HoldsThrowsOrLetsGo)
{
	const struct
	{
		int killed_in; // the state it dies in, 0: not killed
		bool hidden_after;
	} cases[] = {{0, false}, {10, false}, {11, false}, {21, false}, {3, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "killed in state " << c.killed_in);
		sounds->clear();
		NPCHAR *npc = Make(169, FACING_RIGHT, 3);
		npc->action_wait = 8;
		npc->vx = 0x300;
		gMC.x = X0 + 0x1000;
		gMC.y = Y0;
		gMC.state = c.killed_in == 3 ? STATE_ALIVE | MY_STATE_HIDDEN : STATE_ALIVE;
		gMC.hurt_timer = 0;
		gMC.life = 20;
		if (c.killed_in != 3)
		{
			Run(npc);
			ASSERT_EQ(npc->action_no, 10);
		}
		int frames = 0;
		while (npc->action_no != c.killed_in && npc->action_no != 21 && frames < 400)
		{
			const int x = npc->x, y = npc->y;
			Run(npc);
			++frames;
			if (npc->action_no == 10 || npc->action_no == 11)
			{
				EXPECT_EQ(gMC.x, x);
				EXPECT_EQ(gMC.y, y);
				EXPECT_TRUE(gMC.state & MY_STATE_HIDDEN);
			}
		}
		if (c.killed_in == 0)
		{
			ASSERT_EQ(npc->action_no, 21);
			EXPECT_EQ(SoundsOf(25), 1);
			EXPECT_FALSE(gMC.state & MY_STATE_HIDDEN);
			EXPECT_EQ(gMC.vx, -0x5FF) << "out behind it";
			EXPECT_EQ(npc->direction, FACING_LEFT);
			continue;
		}
		const int x = gMC.x;
		npc->state |= NPC_STATE_KILLED;
		HitNpCharBullet();
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ((gMC.state & MY_STATE_HIDDEN) != 0, c.hidden_after);
		EXPECT_EQ(gMC.x, x);
	}
}

// Waiting 30 frames, the grappler counts a charge and runs at the player,
// gaining 0x20 a frame up to 0x300, with sound 23 on its steps from frames 1
// and 3 (every four frames). A charge ends after 75 frames, skidding to rest;
// an even charge jumps once it has lasted more than 25 frames, and any charge
// on its sixth frame in a row against a wall.
TEST_F(NpcAct160Test, Type169ChargesSkidsAndJumps)
{
	NPCHAR *npc = Make(169, FACING_LEFT);
	gMC.x = X0 + 0x10000;
	gMC.y = Y0 - 0x10000;
	Run(npc, 29);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->counter1, 1);
	std::vector<int> frames;
	for (int i = 0; i < 16; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 1}));
	EXPECT_EQ(SoundsOf(23), 2);
	EXPECT_EQ(npc->vx, 0x200);
	Run(npc, 8);
	EXPECT_EQ(npc->vx, 0x300);
	Run(npc, 51);
	EXPECT_EQ(npc->action_no, 3) << "75 frames";
	Run(npc);
	EXPECT_EQ(npc->action_no, 9);
	EXPECT_TRUE(RectIs(npc->rect, {0, 24, 40, 48}));
	Run(npc);
	EXPECT_EQ(npc->vx, 0x300 * 4 / 5);
	Run(npc, 40);
	EXPECT_EQ(npc->action_no, 1) << "at rest it waits again";
	EXPECT_EQ(npc->vx, 0);

	const struct
	{
		int counter1;
		unsigned int walls;
		int jump_frame; // the frame of the charge on which it jumps, 0: never
	} cases[] = {{2, 0, 26}, {4, 0, 26}, {1, 0, 0}, {3, HIT_WALL_LEFT, 6}, {3, HIT_WALL_RIGHT, 6}, {2, HIT_WALL_RIGHT, 6}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "charge " << c.counter1 << " walls " << c.walls);
		NPCHAR *runner = Make(169, FACING_LEFT, 2, 171);
		runner->counter1 = c.counter1;
		runner->hit_flags = c.walls;
		int jumped = 0;
		for (int frame = 1; frame <= 75 && jumped == 0; ++frame)
		{
			Run(runner);
			if (runner->action_no == 4)
				jumped = frame;
		}
		EXPECT_EQ(jumped, c.jump_frame);
		if (jumped != 0)
		{
			EXPECT_EQ(runner->vy, -0x5FF + 0x20);
			EXPECT_TRUE(RectIs(runner->rect, {120, 0, 160, 24}));
		}
	}
}

// Jumping, the grappler faces the player and fires a missile (type 170) in
// its facing with sound 39 on frames 1, 7, 13, 19 and 25 of the jump; it
// lands with a quake of 30 and sound 26, skidding.
TEST_F(NpcAct160Test, Type169FiresMissilesAsItJumps)
{
	NPCHAR *npc = Make(169, FACING_RIGHT, 4);
	gMC.x = X0 - 0x10000;
	gMC.y = Y0 - 0x10000;
	std::vector<int> fired;
	for (int frame = 1; frame <= 40; ++frame)
	{
		const size_t before = SpawnsOfType(170).size();
		Run(npc);
		if (SpawnsOfType(170).size() != before)
			fired.push_back(frame);
	}
	EXPECT_EQ(fired, (std::vector<int>{1, 7, 13, 19, 25}));
	EXPECT_EQ(SoundsOf(39), 5);
	for (const Spawn &s : SpawnsOfType(170))
	{
		EXPECT_EQ(s.direction, FACING_LEFT);
		EXPECT_EQ(s.start, NPC_DEBRIS_FIRST_SLOT);
		EXPECT_EQ(s.parent, nullptr);
	}
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 9);
	EXPECT_EQ(gFrame.quake, 30);
	EXPECT_EQ(SoundsOf(26), 1);
	EXPECT_TRUE(RectIs(npc->rect, {80, 0, 120, 24}));
}

// Every frame of the grappler ends with gravity 0x20, its fall capped at
// 0x5FF (nothing holds it upward), its vx held within 0x300 either way, then
// the move: y first, then x.
TEST_F(NpcAct160Test, Type169EndsEachFrameWithItsFall)
{
	const struct
	{
		int vx, vy, expected_vx, expected_vy;
	} cases[] = {{0x400, 0x5F0, 0x300, 0x5FF}, {-0x301, 0x5DF, -0x300, 0x5FF}, {0x2FF, 0x5DE, 0x2FF, 0x5FE},
		{-0x300, -0x700, -0x300, -0x6E0}, {0, 0, 0, 0x20}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "speed " << c.vx << ", " << c.vy);
		NPCHAR *npc = Make(169, FACING_LEFT, 1);
		npc->action_wait = 10; // waiting, not yet at its end
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->x, X0 + c.expected_vx);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
	}
}

// A missile (type 170) bursts only at a wall ahead of it (left facing left,
// right facing right): sound 44, three puffs, and it vanishes in place.
TEST_F(NpcAct160Test, Type170BurstsAtAWallAhead)
{
	const struct
	{
		int direction;
		unsigned int walls;
		bool bursts;
	} cases[] = {{FACING_LEFT, HIT_WALL_LEFT, true}, {FACING_LEFT, HIT_WALL_RIGHT, false},
		{FACING_RIGHT, HIT_WALL_RIGHT, true}, {FACING_RIGHT, HIT_WALL_LEFT, false},
		{FACING_UP, HIT_WALL_LEFT | HIT_WALL_RIGHT, false}, {FACING_DOWN, HIT_WALL_LEFT | HIT_WALL_RIGHT, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " walls " << c.walls);
		sounds->clear();
		NPCHAR *npc = Make(170, c.direction, 1);
		npc->hit_flags = c.walls;
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.bursts ? NPC_TYPE_PLACEHOLDER : 170);
		EXPECT_EQ(SoundsOf(44), c.bursts ? 1 : 0);
		if (c.bursts)
		{
			EXPECT_EQ(npc->x, X0) << "nothing else that frame";
			EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 3);
			for (NPCHAR &n : gNPC)
				if (n.npc_code == NPC_TYPE_SMOKE)
					n.state = 0;
		}
	}
}

// A missile starts backwards at 1 or 2 pixels a frame and up to 2 pixels up,
// turns, trails smoke behind it every third frame, homes on the player's
// height for 49 frames and then flies level; once past 0x400 it shoots off at
// 0x600.
TEST_F(NpcAct160Test, Type170TurnsHomesAndShootsOff)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		const int sign = direction == FACING_LEFT ? -1 : 1;
		InitCaret();
		NPCHAR *npc = Make(170, direction);
		gMC.y = Y0 + 0x100000;
		// Its speed backwards is drawn first, then its speed upward.
		const unsigned int seed = 11u + static_cast<unsigned int>(direction);
		msvc_srand(seed);
		const int back = (direction == FACING_LEFT ? Random(1, 2) : Random(-2, -1)) * 0x200;
		const int rise = Random(-2, 0) * 0x200;
		msvc_srand(seed);
		Run(npc);
		const int start = npc->vx - sign * 0x20;
		EXPECT_TRUE(start == -sign * 0x200 || start == -sign * 0x400) << start;
		EXPECT_TRUE(npc->vy == 0x20 || npc->vy == -0x1E0 || npc->vy == -0x3E0) << npc->vy;
		EXPECT_EQ(start, back);
		EXPECT_EQ(npc->vy, rise + 0x20);
		EXPECT_EQ(npc->y, Y0 + rise + 0x20);
		EXPECT_EQ(npc->x, X0 + back + sign * 0x20);
		const int trail_x = X0 - sign * 0x1000;
		const int trail_direction = direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		EXPECT_EQ(CaretsAt(7, trail_x, Y0, trail_direction), 1);
		Run(npc, 2);
		EXPECT_EQ(Carets(7), 1);
		Run(npc);
		EXPECT_EQ(Carets(7), 2) << "every third frame";

		Run(npc, 45);
		EXPECT_GT(npc->vy, 0) << "toward the player below";
		Run(npc);
		EXPECT_EQ(npc->vy, 0) << "level from its 50th frame";
		Run(npc, 20);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->vx, sign * 0x600) << "past 0x400 it goes at full speed";
		const int y = npc->y;
		const int x = npc->x;
		Run(npc);
		EXPECT_EQ(npc->y, y);
		EXPECT_EQ(npc->x, x + sign * 0x600);
	}

	// At 0x400 exactly it is not yet past.
	NPCHAR *npc = Make(170, FACING_RIGHT, 1, 171);
	npc->vx = 0x3E0;
	Run(npc);
	EXPECT_EQ(npc->vx, 0x400);
	EXPECT_EQ(npc->x, X0 + 0x400);
}

// --- the shooters and their shots -------------------------------------------------

// The fire-spitter (type 171) counts the frames the player is in its line of
// fire (ahead of it up to 0x14000, within 0xA000 above or below, bounds
// excluded) and fires a flame (type 172) in its facing after 21, then after
// every 121 more, each time telling the ally where it is and for how long
// (80 to 100 frames).
TEST_F(NpcAct160Test, Type171FiresAlongItsLineOfFire)
{
	// Level with its height it first rises 0x10; the window is about where
	// it then is.
	constexpr int y = Y0 - 0x10;
	const struct
	{
		int dx, dy;
		bool counted;
	} cases[] = {{0x13FFF, 0x9FFF, true}, {0x14000, 0, false}, {-0x13FFF, -0x9FFF, true}, {-0x14000, 0, false},
		{0x100, 0xA000, false}, {0x100, -0xA000, false}, {0, 0, false}, {1, 0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(171, FACING_LEFT, 10);
		npc->target_y = Y0;
		gMC.x = X0 + c.dx;
		gMC.y = y + c.dy;
		Run(npc);
		EXPECT_EQ(npc->counter1, c.counted ? 1 : 0);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}

	for (int side : {-1, 1})
	{
		SCOPED_TRACE(testing::Message() << "player on side " << side);
		spawns->clear();
		NPCHAR *npc = Make(171, FACING_LEFT, 10);
		npc->target_y = Y0;
		gMC.x = X0 + side * 0x8000;
		gMC.y = Y0;
		std::vector<int> fired;
		for (int frame = 1; frame <= 300; ++frame)
		{
			Run(npc);
			if (SpawnsOfType(172).size() > fired.size())
			{
				fired.push_back(frame);
				EXPECT_EQ(gAllyShoot_x, npc->x);
				EXPECT_EQ(gAllyShoot_y, npc->y);
				EXPECT_GE(gAllyShoot_wait, 80);
				EXPECT_LE(gAllyShoot_wait, 100);
				gAllyShoot_wait = 0;
			}
		}
		EXPECT_EQ(fired, (std::vector<int>{21, 142, 263}));
		for (const Spawn &s : SpawnsOfType(172))
		{
			EXPECT_EQ(s.direction, side < 0 ? FACING_LEFT : FACING_RIGHT);
			EXPECT_EQ(s.start, NPC_DEBRIS_FIRST_SLOT);
		}
	}
}

// The fire-spitter waits Random(0, 50) frames, then hovers about its height:
// down at 0x200 first, its speed turning by 0x10 a frame toward that height
// and held within 0x200 either way; it flaps one frame a frame.
TEST_F(NpcAct160Test, Type171WaitsAndHovers)
{
	for (int drawn : {0, 1, 3})
	{
		SCOPED_TRACE(testing::Message() << "wait " << drawn);
		NPCHAR *npc = Make(171, FACING_LEFT);
		SeedForFirstDraw(0, 50, drawn);
		Run(npc);
		EXPECT_EQ(npc->target_y, Y0);
		int frames = 1;
		while (npc->action_no != 10 && frames < 60)
		{
			Run(npc);
			++frames;
		}
		EXPECT_EQ(frames, drawn + 1) << "it counts down, and leaves on the frame after";
		if (drawn == 0)
		{
			EXPECT_EQ(npc->vy, 0x200 - 0x10) << "down from its height at 0x200";
		}
	}

	NPCHAR *npc = Make(171, FACING_LEFT, 10, 171);
	npc->target_y = Y0;
	npc->vy = 0x1F8;
	Run(npc);
	EXPECT_EQ(npc->vy, 0x1E8) << "level counts as below";
	npc->y = Y0 - 0x100;
	npc->vy = 0x1F8;
	Run(npc);
	EXPECT_EQ(npc->vy, 0x200);
	std::vector<bool> first;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		first.push_back(SameRect(npc->rect, {184, 48, 216, 80}));
	}
	EXPECT_NE(first[0], first[1]);
	EXPECT_NE(first[1], first[2]);
	EXPECT_NE(first[2], first[3]);
}

// The flame (type 172) rolls 0x200 a frame along its facing, its three
// pictures two frames each, and goes out at a wall with caret 2.
TEST_F(NpcAct160Test, Type172RollsUntilAWall)
{
	const struct
	{
		int direction, step;
	} cases[] = {{FACING_LEFT, -0x200}, {FACING_RIGHT, 0x200}, {FACING_UP, 0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(172, c.direction);
		std::vector<long long> lefts;
		for (int i = 0; i < 6; ++i)
		{
			Run(npc);
			lefts.push_back(npc->rect.left);
		}
		EXPECT_EQ(lefts, (std::vector<long long>{248, 264, 264, 280, 280, 248}));
		EXPECT_EQ(npc->rect.top, 48);
		EXPECT_EQ(npc->rect.bottom, 80);
		EXPECT_EQ(npc->x, X0 + 6 * c.step);
	}

	for (unsigned int wall : {HIT_WALL_LEFT, HIT_WALL_RIGHT})
	{
		NPCHAR *npc = Make(172, FACING_RIGHT, 1);
		npc->hit_flags = wall;
		Run(npc);
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0})) << "the placeholder shows no flame";
		EXPECT_EQ(CaretsAt(CARET_PROJECTILE_END, X0 + 0x200, Y0, 0), 1);
		InitCaret();
	}
	NPCHAR *npc = Make(172, FACING_RIGHT, 1);
	npc->hit_flags = HIT_FLOOR | HIT_CEILING;
	Run(npc);
	EXPECT_EQ(npc->npc_code, 172) << "floors and ceilings do not stop it";
}

// The gunner (type 173) does nothing at all while the player is more than
// 0x28000 aside or 0x1E000 above or below (the bounds still count): no
// change and no random number.
TEST_F(NpcAct160Test, Type173RestsWhileThePlayerIsFar)
{
	const struct
	{
		int dx, dy;
		bool runs;
	} cases[] = {{0x28000, 0x1E000, true}, {-0x28000, -0x1E000, true}, {0x28001, 0, false}, {0, -0x1E001, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(173, FACING_LEFT, 25);
		npc->action_wait = 29;
		npc->life = 1000;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		NPCHAR before;
		memcpy(&before, npc, sizeof(before));
		msvc_srand(3);
		Run(npc);
		const int next = Random(0, 0x7FFF);
		msvc_srand(3);
		EXPECT_EQ(next == Random(0, 0x7FFF), !c.runs);
		EXPECT_EQ(memcmp(&before, npc, sizeof(before)) == 0, !c.runs);
	}
}

// Roused (from its sixth frame at rest) by a player within 0x18000 aside and
// 0x14000 above or below, the gunner crouches and on its fourth frame hops
// (sound 30):
// twice a small hop toward its home (0x200 aside, 0x200 up), then a high jump
// (0x80 aside, 0x600 up); each hop lands with sound 23 and a skid of 4
// frames.
TEST_F(NpcAct160Test, Type173HopsTowardHomeAndJumps)
{
	NPCHAR *npc = Make(173, FACING_LEFT);
	npc->life = 1000;
	gMC.x = X0 + 0x17FFF;
	gMC.y = Y0;
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 1) << "counting to 5";
	Run(npc);
	EXPECT_EQ(npc->action_no, 10) << "roused once the count is 5";
	EXPECT_EQ(npc->target_x, X0);
	EXPECT_TRUE(RectIs(npc->rect, {24, 152, 48, 176}));
	gMC.x = X0 + 0x8000;

	const struct
	{
		int home_dx; // home relative to it
		int state, vx, vy;
	} hops[] = {{0, 20, -0x200, -0x200 + 0x33}, {-0x1000, 20, -0x200, -0x200 + 0x33}, {0x1000, 25, 0x80, -0x600 + 0x33}};
	for (const auto &h : hops)
	{
		SCOPED_TRACE(testing::Message() << "home at " << h.home_dx);
		ASSERT_EQ(npc->action_no, 10);
		npc->target_x = npc->x + h.home_dx;
		sounds->clear();
		Run(npc, 3);
		EXPECT_EQ(npc->action_no, 10);
		Run(npc);
		EXPECT_EQ(SoundsOf(30), 1);
		EXPECT_EQ(npc->action_no, h.state);
		EXPECT_EQ(npc->vx, h.vx);
		EXPECT_EQ(npc->vy, h.vy);
		EXPECT_EQ(npc->anim_frame, 2);
		if (h.state == 25)
			break;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		npc->hit_flags = 0;
		EXPECT_EQ(SoundsOf(23), 1);
		EXPECT_EQ(npc->action_no, 30);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc, 3);
		EXPECT_EQ(npc->action_no, 30);
		EXPECT_EQ(npc->vx, h.vx * 7 / 8 * 7 / 8 * 7 / 8);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		Run(npc, 5);
		EXPECT_EQ(npc->action_no, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 10) << "roused on its sixth frame at rest";
		EXPECT_EQ(npc->counter1, h.home_dx == 0 ? 1 : 2);
	}
	EXPECT_EQ(npc->counter1, 0);
}

// Every frame the gunner runs ends with gravity 0x33, facing the player, its
// vertical speed held within 0x5FF either way, and the move.
TEST_F(NpcAct160Test, Type173EndsEachFrameWithItsFall)
{
	const struct
	{
		int vy, expected_vy;
	} cases[] = {{0x5F0, 0x5FF}, {0x5CC, 0x5FF}, {0x5CB, 0x5FE}, {-0x700, -0x5FF}, {-0x200, -0x1CD}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "vy " << c.vy);
		NPCHAR *npc = Make(173, FACING_LEFT, 20); // a small hop, no floor
		npc->life = 1000;
		npc->vx = 0x200;
		npc->vy = c.vy;
		gMC.x = X0 + 0x1000;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->x, X0 + 0x200);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
	}
}

// In its high jump the gunner fires a bouncing shot (type 174) at the player
// on its 30th and 40th frames, at 3 pixels a frame with a spread of 6, with
// sound 39, its firing picture and the shot report; it shows its jumping
// picture again on frames 35 and 45.
TEST_F(NpcAct160Test, Type173FiresTwiceInItsHighJump)
{
	NPCHAR *npc = Make(173, FACING_LEFT, 25);
	npc->life = 1000;
	gMC.x = X0 - 0x10000;
	gMC.y = Y0;
	Run(npc, 29);
	EXPECT_EQ(SpawnsOf(174), 0);
	gMC.y = npc->y;
	const int x = npc->x, y = npc->y;
	Run(npc);
	const std::vector<Spawn> shots = SpawnsOfType(174);
	ASSERT_EQ(shots.size(), 1u);
	EXPECT_EQ(shots[0].x, x);
	EXPECT_EQ(shots[0].y, y);
	EXPECT_LT(shots[0].vx, -3 * 0x200 * 98 / 100) << "toward the player, within the spread";
	EXPECT_LT(std::abs(shots[0].vy), 3 * 0x200 * 16 / 100);
	EXPECT_EQ(SoundsOf(39), 1);
	EXPECT_TRUE(RectIs(npc->rect, {72, 128, 96, 152}));
	EXPECT_EQ(gAllyShoot_x, x);
	EXPECT_EQ(gAllyShoot_y, y);
	EXPECT_GE(gAllyShoot_wait, 80);
	EXPECT_LE(gAllyShoot_wait, 100);
	Run(npc, 5);
	EXPECT_TRUE(RectIs(npc->rect, {48, 128, 72, 152}));
	Run(npc, 5);
	EXPECT_EQ(SpawnsOf(174), 2);
	EXPECT_TRUE(RectIs(npc->rect, {72, 128, 96, 152}));
	Run(npc, 5);
	EXPECT_TRUE(RectIs(npc->rect, {48, 128, 72, 152}));
	Run(npc, 20);
	EXPECT_EQ(SpawnsOf(174), 2);
}

// Worn down to 985 life the gunner bursts into two puffs and becomes its
// defeated form (type 154, from state 0); at 986 it fights on.
TEST_F(NpcAct160Test, Type173DefeatedTurnsIntoItsOtherForm)
{
	for (int life : {986, 985, 10})
	{
		SCOPED_TRACE(testing::Message() << "life " << life);
		NPCHAR *npc = Make(173, FACING_LEFT, 20);
		npc->life = life;
		gMC.x = X0;
		gMC.y = Y0;
		Run(npc);
		const bool defeated = life <= 985;
		EXPECT_EQ(npc->npc_code, defeated ? 154 : 173);
		EXPECT_EQ(npc->action_no, defeated ? 0 : 20);
		EXPECT_EQ(Carets(12), defeated ? 1 : 0);
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), defeated ? 2 : 0);
		InitNpChar();
		InitCaret();
	}
}

// The bouncing shot (type 174) flies on until it meets a wall, the ceiling
// or the floor: then it is sent off at 0x200 (the floor after the ceiling),
// with sound 31, and falls; on the floor it ends with caret 2 once it has
// met something twice. Facing right it falls from its second frame on.
TEST_F(NpcAct160Test, Type174BouncesOnceAndEndsOnTheFloor)
{
	const struct
	{
		unsigned int flags;
		int vx, vy; // after the bounce (gravity not yet)
	} cases[] = {{HIT_WALL_LEFT, 0x200, 0x300}, {HIT_WALL_RIGHT, -0x200, 0x300}, {HIT_CEILING, -0x300, 0x200},
		{HIT_FLOOR, -0x300, -0x200}, {HIT_CEILING | HIT_FLOOR, -0x300, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags);
		sounds->clear();
		NPCHAR *npc = Make(174, FACING_LEFT);
		npc->vx = -0x300;
		npc->vy = 0x300;
		Run(npc);
		EXPECT_EQ(npc->x, X0 - 0x300);
		EXPECT_EQ(npc->y, Y0 + 0x300);
		EXPECT_EQ(npc->action_no, 0);
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->counter1, 1);
		EXPECT_EQ(SoundsOf(31), 1);
		npc->hit_flags = 0;
		Run(npc);
		EXPECT_EQ(npc->vy, c.vy + 0x40);
		npc->hit_flags = HIT_FLOOR;
		const int x = npc->x, y = npc->y;
		Run(npc);
		EXPECT_FALSE(npc->state & STATE_ALIVE);
		EXPECT_EQ(CaretsAt(CARET_PROJECTILE_END, x + npc->vx, y + npc->vy, 0), 1);
		InitCaret();
	}

	NPCHAR *npc = Make(174, FACING_RIGHT);
	npc->vy = 0x5F0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vy, 0x5F0) << "it flies its first frame";
	Run(npc);
	EXPECT_EQ(npc->vy, 0x5FF) << "then falls at 0x40 a frame, up to 0x5FF";
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_TRUE(npc->state & STATE_ALIVE) << "it has met nothing before";
	Run(npc);
	EXPECT_FALSE(npc->state & STATE_ALIVE);
}

// --- the pods, the launcher, the creature ---------------------------------------

// A pod (type 175) drifts down facing left, up otherwise, 0x20 faster a
// frame up to 0x5FF.
TEST_F(NpcAct160Test, Type175Drifts)
{
	const struct
	{
		int direction, vy;
	} cases[] = {{FACING_LEFT, 0x20}, {FACING_RIGHT, -0x20}, {FACING_DOWN, -0x20}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(175, c.direction);
		npc->life = 100;
		Run(npc, 3);
		EXPECT_EQ(npc->vy, 3 * c.vy);
		EXPECT_EQ(npc->y, Y0 + 6 * c.vy);
		EXPECT_EQ(npc->action_no, 1);
		Run(npc, 100);
		EXPECT_EQ(npc->vy, c.vy > 0 ? 0x5FF : -0x5FF);
	}
}

// A pod below 90 life and a launcher below 940 break: their death, after
// which one without damage numbers is gone and one with them stays as a
// harmless shell that can no longer be shot, in its broken picture.
TEST_F(NpcAct160Test, PodsAndLaunchersBreak)
{
	const struct
	{
		int type, life;
		unsigned short bits;
		bool breaks, stays;
		RECT broken;
		int state; // the state it is in
	} cases[] = {{175, 90, 0, false, true, {}, 0}, {175, 89, 0, true, false, {}, 0},
		{175, 89, NPC_ATTR_DAMAGE_NUMBERS, true, true, {192, 80, 216, 104}, 0},
		{175, 89, NPC_ATTR_DAMAGE_NUMBERS, true, true, {192, 80, 216, 104}, 1},
		{175, 89, NPC_ATTR_DAMAGE_NUMBERS, true, true, {192, 80, 216, 104}, 2},
		{175, 89, NPC_ATTR_DAMAGE_NUMBERS, false, true, {}, 3}, {176, 940, 0, false, true, {}, 0},
		{176, 939, 0, true, false, {}, 0}, {176, 939, NPC_ATTR_DAMAGE_NUMBERS, true, true, {160, 128, 192, 144}, 0},
		{176, 939, NPC_ATTR_DAMAGE_NUMBERS, true, true, {160, 128, 192, 144}, 1},
		{176, 939, NPC_ATTR_DAMAGE_NUMBERS, true, true, {160, 128, 192, 144}, 2},
		{176, 939, NPC_ATTR_DAMAGE_NUMBERS, false, true, {}, 3}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life << " bits " << c.bits << " state "
										<< c.state);
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->life = c.life;
		npc->attr_bits = NPC_ATTR_SHOOTABLE | c.bits;
		npc->death_sound = 71;
		npc->contact_damage = 2;
		Run(npc);
		EXPECT_EQ(SoundsOf(71), c.breaks ? 1 : 0);
		EXPECT_EQ((npc->state & STATE_ALIVE) != 0, c.stays);
		if (!c.stays)
		{
			EXPECT_EQ(npc->y, Y0) << "a freed record is left as it was";
			EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
		}
		if (!c.breaks)
		{
			EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
			EXPECT_EQ(npc->contact_damage, 2);
			if (c.state == 3)
			{
				EXPECT_EQ(npc->action_no, 3) << "only states 0 to 2 break";
			}
		}
		if (c.breaks && c.stays)
		{
			EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
			EXPECT_EQ(npc->action_no, 10);
			EXPECT_EQ(npc->contact_damage, 0);
			EXPECT_TRUE(RectIs(npc->rect, c.broken));
			Run(npc, 5);
			EXPECT_EQ(SoundsOf(71), 1) << "it breaks once";
			EXPECT_TRUE(RectIs(npc->rect, c.broken));
		}
		sounds->clear();
	}
}

// The launcher (type 176) opens once the player has been on its open side
// (0x14000 aside, 0x14000 beyond its mouth and 0x2000 behind it) for 11
// frames, and 11 frames later fires a creature (type 177) 0x1000 out of its
// mouth with sound 39 and the shot report. After each creature it needs 21
// more frames with the player there, 101 after every third.
TEST_F(NpcAct160Test, Type176LaunchesCreaturesFromItsMouth)
{
	const struct
	{
		int direction, dx, dy;
		bool counted;
	} windows[] = {{FACING_LEFT, 0x13FFF, -0x13FFF, true}, {FACING_LEFT, 0, 0x1FFF, true},
		{FACING_LEFT, 0, 0x2000, false}, {FACING_LEFT, 0, -0x14000, false}, {FACING_LEFT, -0x14000, 0, false},
		{FACING_RIGHT, 0, 0x13FFF, true}, {FACING_RIGHT, 0, -0x1FFF, true}, {FACING_RIGHT, 0, -0x2000, false},
		{FACING_DOWN, 0, 0x13FFF, true}};
	for (const auto &w : windows)
	{
		SCOPED_TRACE(testing::Message() << "direction " << w.direction << " player at " << w.dx << ", " << w.dy);
		NPCHAR *npc = Make(176, w.direction);
		npc->life = 960;
		gMC.x = X0 + w.dx;
		gMC.y = Y0 + w.dy;
		Run(npc);
		EXPECT_EQ(npc->counter1, w.counted ? 1 : 0);
	}

	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		spawns->clear();
		NPCHAR *npc = Make(176, direction);
		npc->life = 960;
		gMC.x = X0;
		gMC.y = Y0 + (direction == FACING_LEFT ? -0x8000 : 0x8000);
		Run(npc, 10);
		EXPECT_EQ(npc->action_no, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		std::vector<int> fired;
		for (int frame = 12; frame <= 400; ++frame)
		{
			Run(npc);
			if (SpawnsOfType(177).size() > fired.size())
			{
				fired.push_back(frame);
				EXPECT_EQ(gAllyShoot_x, X0);
				EXPECT_EQ(gAllyShoot_y, Y0);
				EXPECT_EQ(npc->action_no, 0);
				EXPECT_TRUE(RectIs(npc->rect, direction == FACING_LEFT ? RECT{96, 128, 128, 144} : RECT{96, 144, 128, 160}));
			}
		}
		EXPECT_EQ(fired, (std::vector<int>{22, 54, 86, 198, 230, 262, 374}));
		EXPECT_EQ(SoundsOf(39), direction == FACING_LEFT ? 7 : 14);
		for (const Spawn &s : SpawnsOfType(177))
		{
			EXPECT_EQ(s.x, X0);
			EXPECT_EQ(s.y, Y0 + (direction == FACING_LEFT ? -0x1000 : 0x1000));
			EXPECT_EQ(s.direction, direction == FACING_LEFT ? FACING_LEFT : FACING_RIGHT);
		}
	}
}

// The creature (type 177) flies out at 0x600 (up for direction 0), at most
// 0x400 a frame, its two pictures 7 frames each, until it is within 0x2000 of the player's height; then it
// swarms about a centre that drifts 0x200 a frame along its facing, and
// after 300 frames of that, or at once on touching anything solid, it
// bursts (caret 3) and is gone.
TEST_F(NpcAct160Test, Type177FliesOutSwarmsAndBursts)
{
	const struct
	{
		int direction, vy;
	} cases[] = {{FACING_LEFT, -0x400}, {FACING_RIGHT, 0x400}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(177, c.direction);
		gMC.x = X0 + 0x10000;
		gMC.y = Y0 + (c.vy < 0 ? -0x8000 : 0x8000);
		Run(npc);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->y, Y0 + c.vy);
		std::vector<int> pictures = {npc->anim_frame};
		for (int i = 1; i < 15; ++i)
		{
			Run(npc);
			pictures.push_back(npc->anim_frame);
		}
		EXPECT_EQ(pictures, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0})) << "7 frames each";
		int frames = 15;
		while (npc->action_no != 10 && frames < 100)
		{
			Run(npc);
			++frames;
		}
		ASSERT_EQ(npc->action_no, 10);
		EXPECT_LT(std::abs(npc->y - npc->vy - gMC.y), 0x2000 + 0x400);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
		EXPECT_EQ(npc->target_x, npc->x - npc->vx);
		const int centre = npc->target_x;
		Run(npc, 10);
		EXPECT_EQ(npc->target_x, centre + 10 * 0x200);
		EXPECT_LE(std::abs(npc->vx), 0x400);
		Run(npc, 290);
		EXPECT_TRUE(npc->state & STATE_ALIVE) << "300 frames";
		Run(npc);
		EXPECT_FALSE(npc->state & STATE_ALIVE);
		EXPECT_EQ(Carets(3), 1);
		InitCaret();
	}

	for (unsigned int bit : {HIT_WALL_LEFT, HIT_CEILING, HIT_FLOOR, HIT_SLOPE_RISE, HIT_CEIL_RISE})
	{
		NPCHAR *npc = Make(177, FACING_LEFT, 10);
		npc->hit_flags = bit;
		Run(npc);
		EXPECT_FALSE(npc->state & STATE_ALIVE);
		EXPECT_EQ(npc->x, X0) << "nothing else that frame";
		EXPECT_EQ(Carets(3), 1);
		InitCaret();
	}
	NPCHAR *npc = Make(177, FACING_LEFT, 1);
	npc->hit_flags = HIT_WATER;
	Run(npc);
	EXPECT_TRUE(npc->state & STATE_ALIVE) << "water is not solid";
}

// Level with the player (within 0x2000 of his height), the launched
// creature takes its place as the centre and sets off at 0x200 each way,
// its horizontal speed drawn before its vertical one, facing him.
TEST_F(NpcAct160Test, Type177DrawsItsSwarmingSpeeds)
{
	// Seeds whose two draws of Random(0, 1) differ, one each way round.
	const auto seed_for = [](int first, int second) {
		for (unsigned int seed = 1;; ++seed)
		{
			msvc_srand(seed);
			const int a = Random(0, 1);
			if (a == first && Random(0, 1) == second)
				return seed;
		}
	};
	const struct
	{
		int first, second, vx, vy;
	} cases[] = {{0, 1, -0x200, 0x200}, {1, 0, 0x200, -0x200}, {1, 1, 0x200, 0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "draws " << c.first << ", " << c.second);
		const unsigned int seed = seed_for(c.first, c.second);
		NPCHAR *npc = Make(177, FACING_LEFT, 1);
		npc->vy = -0x600;
		gMC.x = X0 + 0x1000;
		gMC.y = Y0 - 0x1FFF;
		msvc_srand(seed);
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
		EXPECT_EQ(npc->target_x, X0);
		EXPECT_EQ(npc->target_y, Y0);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
	}

	// 0x2000 from his height it flies on.
	NPCHAR *npc = Make(177, FACING_LEFT, 1);
	npc->vy = -0x400;
	gMC.y = Y0 - 0x2000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->y, Y0 - 0x400);
}

// --- the projectiles -------------------------------------------------------------

// Type 178 moves at its speed, at half of it in water (rounded toward zero),
// and vanishes with caret 2 after 150 frames; type 179 flies level, gaining
// 0x20 to the left a frame up to 0x400, and vanishes after 300. Both end with
// caret 2 on anything solid.
TEST_F(NpcAct160Test, ProjectilesMoveAndEnd)
{
	const struct
	{
		unsigned int flags;
		int vx, vy, dx, dy;
	} moves[] = {{0, 3, -5, 3, -5}, {HIT_WATER, 3, -5, 1, -2}, {HIT_WATER, -0x401, 0x200, -0x200, 0x100}};
	for (const auto &m : moves)
	{
		SCOPED_TRACE(testing::Message() << "flags " << m.flags << " speed " << m.vx << ", " << m.vy);
		NPCHAR *npc = Make(178);
		npc->vx = m.vx;
		npc->vy = m.vy;
		npc->hit_flags = m.flags;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + m.dx);
		EXPECT_EQ(npc->y, Y0 + m.dy);
	}

	const struct
	{
		int type, age;
	} ages[] = {{178, 150}, {179, 300}};
	for (const auto &a : ages)
	{
		SCOPED_TRACE(testing::Message() << "type " << a.type);
		NPCHAR *npc = Make(a.type);
		Run(npc, a.age);
		EXPECT_EQ(npc->npc_code, a.type);
		EXPECT_EQ(Carets(CARET_PROJECTILE_END), 0);
		Run(npc);
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
		EXPECT_TRUE(npc->state & STATE_ALIVE);
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0})) << "the placeholder shows nothing";
		EXPECT_EQ(CaretsAt(CARET_PROJECTILE_END, npc->x, npc->y, 0), 1);
		InitCaret();

		for (unsigned int bit : {HIT_WALL_RIGHT, HIT_FLOOR, HIT_SLOPE_FALL, HIT_CEIL_FALL})
		{
			NPCHAR *hit = Make(a.type, FACING_LEFT, 0, 171);
			hit->hit_flags = bit;
			Run(hit);
			EXPECT_FALSE(hit->state & STATE_ALIVE);
			EXPECT_EQ(CaretsAt(CARET_PROJECTILE_END, X0, Y0, 0), 1);
			InitCaret();
		}
		// Ended by a wall in the frame it grows too old, it stays ended.
		NPCHAR *old = Make(a.type, FACING_LEFT, 0, 171);
		old->counter1 = a.age;
		old->hit_flags = HIT_WALL_LEFT;
		Run(old);
		EXPECT_EQ(old->state, 0);
		InitCaret();
	}

	NPCHAR *npc = Make(179);
	npc->vy = 0x300;
	std::vector<int> xs;
	for (int i = 0; i < 3; ++i)
	{
		Run(npc);
		xs.push_back(npc->x - X0);
	}
	EXPECT_EQ(xs, (std::vector<int>{-0x20, -0x60, -0xC0}));
	EXPECT_EQ(npc->y, Y0);
	EXPECT_EQ(npc->vy, 0);
	Run(npc, 40);
	EXPECT_EQ(npc->vx, -0x400);
	EXPECT_TRUE(RectIs(npc->rect, {48 + 24 * npc->anim_frame, 224, 72 + 24 * npc->anim_frame, 240}));
}

} // namespace
} // namespace npctest
