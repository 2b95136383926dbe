// NPC behaviours 140 to 159: the block-throwing brute, its block and the
// hopper the block becomes, the teleport arrival, the held item, the
// lightning strike, the hopping shooter and its shot, the two crusher
// blocks, the cut-scene look-alike, the marker, and the walking and flying
// creatures with their dead form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "Bullet.h"
#include "Draw.h"
#include "Flash.h"
#include "Frame.h"
#include "Headless.h"
#include "NpcBehaviourTest.h"
#include "backends/Platform.h"

namespace npctest
{
namespace
{

class NpcAct140Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		memset(gBul, 0, sizeof(gBul));
		gFrame.quake = 0;
		// The creatures' life lies above the life at which they die.
		gNpcTable[153].life = 1000;
		gNpcTable[155].life = 1000;
	}
	void TearDown() override
	{
		memset(gBul, 0, sizeof(gBul));
		gFrame.quake = 0;
		gMC.equip = 0;
		NpcBehaviourTest::TearDown();
	}

	// Runs the NPC until `done` holds after a frame; the number of frames,
	// or 0 when it still does not after `limit`.
	static int FramesUntil(NPCHAR *npc, int limit, const std::function<bool()> &done)
	{
		for (int frame = 1; frame <= limit; ++frame)
		{
			Run(npc);
			if (done())
				return frame;
		}
		return 0;
	}

	static int FramesUntilState(NPCHAR *npc, int state, int limit)
	{
		return FramesUntil(npc, limit, [npc, state] { return npc->action_no == state; });
	}

	// Spawns of a type recorded, in order.
	std::vector<Spawn> SpawnList(int type) const
	{
		std::vector<Spawn> list;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				list.push_back(s);
		return list;
	}

	// A bullet of the kind alive in slot i.
	static void AliveBullet(int i, int kind)
	{
		gBul[i].state = STATE_ALIVE;
		gBul[i].bullet_code = kind;
	}
};

// A speed of `pixels` pixels a frame, within a hundredth.
::testing::AssertionResult SpeedIs(int vx, int vy, int pixels)
{
	const double want = pixels * 512.0;
	const double got2 = static_cast<double>(vx) * vx + static_cast<double>(vy) * vy;
	if (got2 > want * want * 0.98 && got2 < want * want * 1.02)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "speed (" << vx << ", " << vy << ") is not " << pixels << " pixels a frame";
}

// --- type 140, the brute -------------------------------------------------------

// Asleep, it wakes after 51 frames, shakes its head for 51 more (frames 9
// and 10 by turns), stands 51 more, and only then can be shot.
TEST_F(NpcAct140Test, Type140WakesUpBeforeItCanBeShot)
{
	NPCHAR *npc = Make(140, FACING_LEFT, 0);
	npc->attr_bits = NPC_ATTR_CHECKABLE;
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	EXPECT_TRUE(RectIs(npc->rect, {32, 64, 64, 96}));
	EXPECT_EQ(FramesUntilState(npc, 2, 100), 50) << "51 frames asleep, the first included";
	EXPECT_EQ(npc->anim_frame, 8);

	std::vector<int> frames;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{9, 10, 9, 10}));
	EXPECT_EQ(FramesUntilState(npc, 3, 100), 47);
	EXPECT_EQ(npc->anim_frame, 0);
	EXPECT_EQ(FramesUntil(npc, 100, [npc] { return (npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0; }),
		51);
	EXPECT_EQ(npc->action_no, 10);
}

// Standing, it faces the player and counts down; at the end of the count
// an odd draw makes it jump, an even one throw. The heavier weapons' shots
// make it jump at once, unless the count ends in the same frame.
TEST_F(NpcAct140Test, Type140JumpsFromMissilesOrChoosesAtRandom)
{
	const struct
	{
		const char *name;
		int wait;
		int heavy_shots; // bullets of kind 16 alive
		int light_shots; // bullets of kind 7 alive
		int draw;        // the first Random(0, 99), or -1 for none
		int state, expected_wait;
	} cases[] = {{"odd draw", 0, 0, 0, 1, 20, 0}, {"even draw", 0, 0, 0, 2, 50, 0},
		{"the draw overrides a missile", 0, 1, 0, 2, 50, 0}, {"counting", 5, 0, 0, -1, 11, 4},
		{"a missile", 5, 1, 0, -1, 20, 4}, {"four light shots", 5, 0, 4, -1, 20, 4},
		{"three light shots", 5, 0, 3, -1, 11, 4}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		memset(gBul, 0, sizeof(gBul));
		for (int i = 0; i < c.heavy_shots; ++i)
			AliveBullet(i, 16);
		for (int i = 0; i < c.light_shots; ++i)
			AliveBullet(10 + i, 7);
		if (c.draw >= 0)
			SeedForFirstDraw(0, 99, c.draw);
		NPCHAR *npc = Make(140, FACING_LEFT, 11);
		npc->action_wait = c.wait;
		gMC.x = X0 + 0x100;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->action_wait, c.expected_wait);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
	}
}

// The jump: 11 frames crouched, the leap (0x5FF up, 0x200 toward its
// facing), the block taken up 11 frames later, the throw 31 frames on; it
// lands with a thud and slides, losing a ninth of its speed a frame
// (rounding toward zero), until it stands again 21 frames later.
TEST_F(NpcAct140Test, Type140JumpsTakesUpItsBlockAndLands)
{
	const struct
	{
		int direction, player_dx, vx, slid;
	} cases[] = {{FACING_LEFT, -0x10000, -0x200, -455}, {FACING_RIGHT, 0x10000, 0x200, 455}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		sounds->clear();
		gFrame.quake = 0;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		NPCHAR *npc = Make(140, c.direction, 20);
		EXPECT_EQ(FramesUntilState(npc, 22, 20), 11);
		EXPECT_EQ(npc->anim_frame, 3);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x5FF + 0x20) << "gravity 0x20 in the same frame";
		EXPECT_EQ(SpawnsOf(141), 0);

		EXPECT_EQ(FramesUntilState(npc, 23, 20), 11);
		EXPECT_EQ(npc->anim_frame, 6);
		const std::vector<Spawn> blocks = SpawnList(141);
		ASSERT_EQ(blocks.size(), 1u);
		EXPECT_EQ(blocks[0].x, 0);
		EXPECT_EQ(blocks[0].y, 0);
		EXPECT_EQ(blocks[0].vx, 0);
		EXPECT_EQ(blocks[0].vy, 0);
		EXPECT_EQ(blocks[0].direction, 0);
		EXPECT_EQ(blocks[0].parent, npc);
		EXPECT_EQ(blocks[0].start, 0);

		EXPECT_EQ(FramesUntilState(npc, 24, 40), 31);
		EXPECT_EQ(npc->anim_frame, 7);
		EXPECT_EQ(FramesUntilState(npc, 25, 10), 4);
		EXPECT_EQ(npc->anim_frame, 3);

		npc->vx = c.vx;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 26);
		EXPECT_EQ(npc->anim_frame, 2);
		EXPECT_EQ(SoundsOf(26), 1);
		EXPECT_EQ(gFrame.quake, 20);
		Run(npc);
		EXPECT_EQ(npc->vx, c.slid);
		EXPECT_EQ(FramesUntilState(npc, 10, 30), 20) << "21 frames sliding";
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// Thrown from the floor (state 50): the block rides behind the brute, and
// when the brute reaches its throwing frame the block leaves from in front
// of it at 4 pixels a frame toward the player.
TEST_F(NpcAct140Test, Type140ThrowsItsBlockAtThePlayer)
{
	NPCHAR *brute = Make(140, FACING_LEFT, 50);
	gMC.x = X0 - 0x20000;
	gMC.y = Y0;
	ActNpChar();
	EXPECT_EQ(brute->action_no, 51);
	EXPECT_EQ(brute->anim_frame, 4);
	NPCHAR *block = &gNPC[0];
	ASSERT_TRUE(block->state & STATE_ALIVE);
	ASSERT_EQ(block->npc_code, 141);
	EXPECT_EQ(block->action_no, 0) << "a lower slot first runs in the next frame";

	for (int frame = 0; frame < 29; ++frame)
	{
		const int x = brute->x, y = brute->y;
		ActNpChar();
		EXPECT_EQ(block->action_no, 1);
		EXPECT_EQ(block->x, x + 0x1400) << "behind a brute that faces left";
		EXPECT_EQ(block->y, y - 0x1000);
	}
	EXPECT_EQ(brute->action_no, 51);
	ActNpChar();
	EXPECT_EQ(brute->action_no, 52) << "30 frames holding it";
	EXPECT_EQ(brute->anim_frame, 5);
	EXPECT_EQ(SoundsOf(39), 0);

	const int x = brute->x, y = brute->y;
	gMC.y = y;
	ActNpChar();
	EXPECT_EQ(block->action_no, 10);
	EXPECT_EQ(block->x, x - 0x2000);
	EXPECT_EQ(block->y, y);
	EXPECT_EQ(block->vx, GetCos(128) * 4) << "4 pixels a frame to the left";
	EXPECT_EQ(block->vy, GetSin(128) * 4);
	EXPECT_EQ(SoundsOf(39), 1);
	for (int frame = 0; frame < 3; ++frame)
		ActNpChar();
	EXPECT_EQ(brute->action_no, 10) << "4 frames in its throw";
}

// Holding its block (states 23 and 51) it turns to face the player every
// frame; level with him it faces right.
TEST_F(NpcAct140Test, Type140FacesThePlayerWhileHoldingItsBlock)
{
	const struct
	{
		int state, direction, player_dx, expected;
	} cases[] = {{23, FACING_RIGHT, -0x100, FACING_LEFT}, {23, FACING_LEFT, 0, FACING_RIGHT},
		{51, FACING_LEFT, 0x100, FACING_RIGHT}, {51, FACING_RIGHT, -0x100, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " player at " << c.player_dx);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		NPCHAR *npc = Make(140, c.direction, c.state);
		npc->action_wait = 5;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->direction, c.expected);
	}
}

// Beaten (state 100, from its death event's script): harmless and no longer
// shootable, it falls in a burst of smoke, lands, lies (smoke rising every
// ninth frame), shakes itself and sits up, dazed.
TEST_F(NpcAct140Test, Type140BeatenFallsLiesAndSitsUp)
{
	const struct
	{
		int wait;
		int smoke; // puffs on the first frame
	} cases[] = {{9, 9}, {10, 8}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "action_wait " << c.wait);
		spawns->clear();
		NPCHAR *npc = Make(140, FACING_LEFT, 100);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_DEATH_EVENT;
		npc->contact_damage = 5;
		npc->action_wait = c.wait;
		Run(npc);
		EXPECT_EQ(npc->action_no, 101);
		EXPECT_EQ(npc->action_wait, c.wait);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_TRUE(RectIs(npc->rect, {96, 0, 128, 32}));
		EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), c.smoke) << "a burst of 8, and one more on a ninth frame";
	}

	NPCHAR *npc = &gNPC[170];
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 102);
	EXPECT_EQ(gFrame.quake, 20);
	npc->hit_flags = 0;
	spawns->clear();
	EXPECT_EQ(FramesUntilState(npc, 103, 60), 51);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 6) << "frames 9, 18, 27, 36 and 45 and the first of state 103";
	EXPECT_EQ(npc->anim_frame, 10);
	EXPECT_EQ(FramesUntilState(npc, 104, 60), 51);
	EXPECT_EQ(npc->anim_frame, 9);
	EXPECT_EQ(FramesUntilState(npc, 105, 110), 101);
	EXPECT_EQ(npc->anim_frame, 9);
	EXPECT_EQ(FramesUntilState(npc, 106, 60), 51);
	EXPECT_EQ(npc->anim_frame, 11);
	EXPECT_EQ(FramesUntil(npc, 60, [npc] { return npc->anim_frame == 12; }),
		51);
	Run(npc, 200);
	EXPECT_EQ(npc->anim_frame, 12) << "it stays sitting up";
}

// Leaving (state 140): a sound, then 101 frames flickering between its last
// picture and nothing, and it is gone in four puffs of smoke.
TEST_F(NpcAct140Test, Type140LeavesFlickering)
{
	NPCHAR *npc = Make(140, FACING_RIGHT, 140);
	Run(npc);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {128, 96, 160, 128}));
	EXPECT_EQ(FramesUntil(npc, 200, [npc] { return npc->state == 0; }),
		99);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
}

// --- type 141, the block, and 142, the hopper ----------------------------------

// Held, the block sits a tile up and 0x1400 behind the brute; it leaves on
// the brute's throwing states, from 0x2000 in front of it. Without its brute
// (none, a freed slot, one vanished) it goes too.
TEST_F(NpcAct140Test, Type141RidesBehindItsBruteUntilThrown)
{
	enum class Brute
	{
		HERE,
		NONE,
		FREED,
		VANISHED
	};
	const struct
	{
		Brute brute;
		int direction, action;
		int state, dx, dy;
	} cases[] = {{Brute::HERE, FACING_LEFT, 23, 1, 0x1400, -0x1000}, {Brute::HERE, FACING_RIGHT, 23, 1, -0x1400, -0x1000},
		{Brute::HERE, FACING_LEFT, 24, 10, -0x2000, 0}, {Brute::HERE, FACING_RIGHT, 52, 10, 0x2000, 0},
		{Brute::HERE, FACING_RIGHT, 25, 1, -0x1400, -0x1000}, {Brute::NONE, 0, 0, 0, 0, 0},
		{Brute::FREED, FACING_LEFT, 23, 0, 0, 0}, {Brute::VANISHED, FACING_LEFT, 23, 0, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "brute " << static_cast<int>(c.brute) << " direction " << c.direction
										<< " state " << c.action);
		NPCHAR *brute = Make(140, c.direction, c.action, 171);
		brute->x = X0 + 0x8000;
		NPCHAR *block = Make(141, FACING_LEFT, 1, 170);
		block->parent = c.brute == Brute::NONE ? nullptr : brute;
		if (c.brute == Brute::FREED)
			brute->state = 0;
		if (c.brute == Brute::VANISHED)
			VanishNpChar(brute);
		Run(block);
		if (c.brute != Brute::HERE)
		{
			EXPECT_EQ(block->state, 0);
			continue;
		}
		EXPECT_EQ(block->action_no, c.state);
		EXPECT_EQ(block->x, brute->x + c.dx);
		EXPECT_EQ(block->y, brute->y + c.dy);
	}
}

// In flight it breaks on a wall, a ceiling or the floor (a spark, a sound,
// four puffs where it is, no move that frame); other bits do not stop it.
TEST_F(NpcAct140Test, Type141BreaksOnWallsCeilingAndFloor)
{
	const struct
	{
		unsigned int flags;
		bool breaks;
	} cases[] = {{HIT_WALL_LEFT, true}, {HIT_CEILING, true}, {HIT_WALL_RIGHT, true}, {HIT_FLOOR, true},
		{HIT_SLOPE_RISE, false}, {HIT_WATER, false}, {0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags);
		InitCaret();
		spawns->clear();
		sounds->clear();
		NPCHAR *block = Make(141, FACING_LEFT, 10);
		block->vx = -0x300;
		block->vy = 0x100;
		block->hit_flags = c.flags;
		Run(block);
		EXPECT_EQ(block->action_no, c.breaks ? 20 : 10);
		EXPECT_EQ(block->x, c.breaks ? X0 : X0 - 0x300);
		EXPECT_EQ(block->y, c.breaks ? Y0 : Y0 + 0x100);
		EXPECT_EQ(Carets(CARET_PROJECTILE_END), c.breaks ? 1 : 0);
		EXPECT_EQ(SoundsOf(12), c.breaks ? 1 : 0);
		const std::vector<Spawn> smoke = SpawnList(NPC_TYPE_SMOKE);
		ASSERT_EQ(smoke.size(), c.breaks ? 4u : 0u);
		for (const Spawn &s : smoke)
		{
			EXPECT_EQ(s.x, X0);
			EXPECT_EQ(s.y, Y0);
			EXPECT_LE(std::abs(s.vx), 0x200);
			EXPECT_LE(std::abs(s.vy), 0x200);
		}
	}
}

// Broken, it drifts on for four frames and on the fifth becomes the hopper:
// shootable, no longer blocking shots, contact damage 1, still showing the
// block's second picture, and keeping the sheet, life and sounds it had.
TEST_F(NpcAct140Test, Type141BecomesAHopperKeepingItsSheet)
{
	NPCHAR *block = Make(141, FACING_LEFT, 20);
	block->attr_bits = NPC_ATTR_BLOCK_SHOTS;
	block->surface = SURF_NPC_STAGE_1;
	block->life = 4;
	block->hurt_sound = 51;
	block->contact_damage = 3;
	block->vx = 0x100;
	block->vy = -0x80;
	Run(block, 4);
	EXPECT_EQ(block->npc_code, 141);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 0);
	Run(block);
	EXPECT_EQ(block->npc_code, 142);
	EXPECT_EQ(block->action_no, 20);
	EXPECT_EQ(block->vx, 0);
	EXPECT_EQ(block->x, X0 + 5 * 0x100);
	EXPECT_EQ(block->anim_frame, 1);
	EXPECT_EQ(block->attr_bits, NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(block->contact_damage, 1);
	EXPECT_TRUE(RectIs(block->rect, {304, 32, 320, 48}));
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(block->surface, SURF_NPC_STAGE_1);
	EXPECT_EQ(block->life, 4);
	EXPECT_EQ(block->hurt_sound, 51);

	Run(block);
	EXPECT_TRUE(RectIs(block->rect, {48, 128, 64, 144})) << "rising: the hopper's frame 3";
}

// The hopper sits 31 frames, winds up over 18 (a new frame every 9) and hops
// toward the player (right when level with him); in the air it shows frame
// 3 while rising faster than 0x7F, then 4; landing it rests 11 frames.
TEST_F(NpcAct140Test, Type142HopsTowardThePlayer)
{
	const struct
	{
		int player_dx, vx;
	} cases[] = {{-0x100, -0x200}, {0, 0x200}, {0x100, 0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.player_dx);
		sounds->clear();
		gMC.x = X0 + c.player_dx;
		NPCHAR *npc = Make(142, FACING_LEFT, 10);
		EXPECT_EQ(FramesUntilState(npc, 12, 40), 31);
		EXPECT_EQ(npc->anim_frame, 1);
		EXPECT_EQ(FramesUntilState(npc, 20, 30), 18);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x200 + 0x40);
		std::vector<int> frames;
		for (int i = 0; i < 7; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{3, 3, 3, 3, 3, 3, 4}));
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->anim_frame, 2);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(SoundsOf(23), 1);
		EXPECT_EQ(FramesUntilState(npc, 10, 20), 11);
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// --- 143 to 146 -------------------------------------------------------------------

TEST_F(NpcAct140Test, Type143ShowsOnePictureASide)
{
	NPCHAR *left = Make(143, FACING_LEFT);
	NPCHAR *right = Make(143, FACING_RIGHT, 0, 171);
	Run(left);
	Run(right);
	EXPECT_TRUE(RectIs(left->rect, {208, 32, 224, 48}));
	EXPECT_TRUE(RectIs(right->rect, {208, 48, 224, 64}));
}

// Arriving, it grows from its top edge by a pixel every four frames and
// trembles a pixel, without falling, for 63 frames; on the 64th it starts
// to fall at 0x20 a frame more each frame and lands with a sound.
TEST_F(NpcAct140Test, Type144GrowsIntoViewThenDrops)
{
	NPCHAR *npc = Make(144, FACING_RIGHT, 0);
	for (int frame = 1; frame <= 63; ++frame)
	{
		Run(npc);
		ASSERT_EQ(npc->action_no, 1) << "frame " << frame;
		EXPECT_EQ(npc->rect.top, 80);
		EXPECT_EQ(npc->rect.bottom - npc->rect.top, frame / 4) << "frame " << frame;
		EXPECT_EQ(npc->x, (frame / 2) % 2 != 0 ? X0 : X0 + 0x200) << "frame " << frame;
		EXPECT_EQ(npc->y, Y0);
	}
	EXPECT_EQ(SoundsOf(29), 1);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vy, 0x20);
	EXPECT_EQ(npc->y, Y0 + 0x20);
	EXPECT_EQ(npc->rect.bottom - npc->rect.top, 16);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0x20 + 0x40);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_TRUE(RectIs(npc->rect, {128, 80, 144, 96}));
	EXPECT_EQ(SoundsOf(23), 1);
}

// Standing (state 10, from the script) it blinks on Random(0, 120) == 10,
// its eyes shut for nine frames, and goes on falling at 0x20 a frame more,
// at most 0x5FF; its x never moves.
TEST_F(NpcAct140Test, Type144StandsAndBlinks)
{
	SeedForFirstDraw(0, 120, 10);
	NPCHAR *npc = Make(144, FACING_LEFT, 10);
	npc->anim_frame = 4;
	npc->vx = 0x100;
	Run(npc);
	EXPECT_EQ(npc->action_no, 12);
	EXPECT_TRUE(RectIs(npc->rect, {16, 64, 32, 80}));
	EXPECT_EQ(npc->vy, 0x20);
	EXPECT_EQ(npc->y, Y0 + 0x20);
	EXPECT_EQ(FramesUntilState(npc, 11, 20), 9) << "the blink frame and eight more";
	EXPECT_TRUE(RectIs(npc->rect, {0, 64, 16, 80}));
	Run(npc, 60);
	EXPECT_EQ(npc->vy, 0x5FF);
	EXPECT_EQ(npc->x, X0);
}

// Held: at the parent's height, 0x1400 to the side the parent faces (the
// other side while its counter2 is set), facing away from the parent.
// Without a parent it is gone.
TEST_F(NpcAct140Test, Type145IsHeldBesideItsParent)
{
	const struct
	{
		int parent_direction, counter2;
		int dx, direction;
	} cases[] = {{FACING_LEFT, 0, -0x1400, FACING_LEFT}, {FACING_RIGHT, 0, 0x1400, FACING_RIGHT},
		{FACING_LEFT, 1, 0x1400, FACING_RIGHT}, {FACING_RIGHT, 1, -0x1400, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "parent facing " << c.parent_direction << " counter2 " << c.counter2);
		NPCHAR *holder = Make(61, c.parent_direction, 5, 171);
		holder->y = Y0 - 0x300;
		holder->counter2 = c.counter2;
		NPCHAR *item = Make(145, FACING_LEFT, 0, 170);
		item->parent = holder;
		Run(item);
		EXPECT_EQ(item->x, X0 + c.dx);
		EXPECT_EQ(item->y, Y0 - 0x300);
		EXPECT_EQ(item->direction, c.direction);
		EXPECT_TRUE(RectIs(item->rect, c.direction == FACING_LEFT ? RECT{96, 32, 112, 48} : RECT{112, 32, 128, 48}));
	}

	NPCHAR *orphan = Make(145);
	Run(orphan);
	EXPECT_EQ(orphan->state, 0);

	// Put down by the script (any state but 0), it stays where it is.
	NPCHAR *holder = Make(61, FACING_RIGHT, 5, 171);
	holder->x = X0 + 0x4000;
	NPCHAR *put_down = Make(145, FACING_RIGHT, 1, 170);
	put_down->parent = holder;
	Run(put_down, 3);
	EXPECT_EQ(put_down->x, X0);
	EXPECT_EQ(put_down->y, Y0);
	EXPECT_TRUE(RectIs(put_down->rect, {112, 32, 128, 48}));
}

// Whether the screen blinks in the next frames: a fill of the whole screen.
bool ScreenBlinks()
{
	const auto ignore_drop = [](const char *) {};
	const auto ignore_focus = [](bool) {};
	if (!Backend_Init(ignore_drop, ignore_focus) || !StartDirectDraw("npc test", 320, 240, 0))
		return false;
	bool blinked = false;
	for (int frame = 0; frame < 4; ++frame)
	{
		headless::ClearDrawLog();
		ActFlash(0, 0);
		PutFlash();
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Fill && op.rect.right - op.rect.left >= 320 && op.rect.bottom - op.rect.top >= 240)
				blinked = true;
	}
	EndDirectDraw();
	Backend_Deinit();
	return blinked;
}

// The strike waits 11 frames (only direction 2 blinks the screen), cracks
// down with a sound, hurts from its second bolt picture on, and after its
// fourth ends in eight puffs of smoke and an explosion.
TEST_F(NpcAct140Test, Type146StrikesAndVanishes)
{
	const struct
	{
		int direction;
		bool blinks;
	} cases[] = {{0, false}, {2, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		InitCaret();
		InitNpChar();
		sounds->clear();
		ResetFlash();
		NPCHAR *npc = Make(146, c.direction, 0);
		std::vector<int> damage;
		std::vector<long long> lefts;
		int sound_frame = 0;
		int frame = 0;
		while (npc->state != 0 && frame < 40)
		{
			Run(npc);
			++frame;
			if (sound_frame == 0 && SoundsOf(101) == 1)
				sound_frame = frame;
			damage.push_back(npc->contact_damage);
			lefts.push_back(npc->rect.left);
		}
		EXPECT_EQ(sound_frame, 11);
		EXPECT_EQ(frame, 26) << "removed on frame 26";
		EXPECT_EQ(damage[15], 0) << "frame 16";
		EXPECT_EQ(damage[16], 10) << "frame 17";
		EXPECT_EQ(lefts[12], 0) << "frame 13: still nothing";
		EXPECT_EQ(lefts[13], 256) << "frame 14: the first bolt";
		EXPECT_EQ(lefts[22], 304) << "frame 23: the last bolt";
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8);
		EXPECT_EQ(Carets(12), 1);
		EXPECT_EQ(ScreenBlinks(), c.blinks);
	}
}

// --- type 147, the hopping shooter, and its shot 148 ---------------------------

// On the ground it first counts 8 frames; then it watches a player within
// 0xC000 each way, 0xC000 above and 0x4000 below, and leaps at one within
// 0x6000 horizontally (bounds excluded). A hit makes it leap at once.
TEST_F(NpcAct140Test, Type147WatchesAndLeapsAtANearPlayer)
{
	const struct
	{
		int dx, dy;
		bool hurt;
		int leap_frame; // 0: no leap in 12 frames
		int frame;      // on the ground after 9 frames
	} cases[] = {{0x5FFF, 0, false, 8, 0}, {-0x5FFF, -0xBFFF, false, 8, 0}, {0x6000, 0, false, 0, 1},
		{-0xBFFF, 0x3FFF, false, 0, 1}, {0xC000, 0, false, 0, 0}, {0, 0x4000, false, 0, 0},
		{0, -0xC000, false, 0, 0}, {FAR, FAR, true, 1, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << (c.hurt ? ", hurt" : ""));
		NPCHAR *npc = Make(147, FACING_LEFT, 0);
		npc->hurt_timer = c.hurt ? 16 : 0;
		const int ground = Y0 + 0x600;
		gMC.x = X0 + c.dx;
		gMC.y = ground + c.dy;
		int leap = 0;
		for (int frame = 1; frame <= 12 && leap == 0; ++frame)
		{
			npc->vy = -0x20; // standing: gravity makes it 0
			Run(npc);
			ASSERT_EQ(npc->y, ground);
			if (npc->action_no == 2)
				leap = frame;
			if (frame == 9 && npc->action_no == 1)
			{
				EXPECT_EQ(npc->anim_frame, c.frame);
			}
		}
		EXPECT_EQ(leap, c.leap_frame);
		if (c.frame == 1)
		{
			EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
		}
	}
}

// The leap: 9 frames crouched, then up at 0x5FF with a sound; it slows by
// 0x20 a frame, without a cap, and once it falls faster than 0x100 it
// hovers at the height it has then.
TEST_F(NpcAct140Test, Type147LeapsThenHoversWhereItSlows)
{
	NPCHAR *npc = Make(147, FACING_LEFT, 2);
	gMC.x = X0 + 0x100;
	gMC.y = Y0;
	Run(npc, 8);
	EXPECT_EQ(npc->action_no, 2);
	const int ground = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 3) << "the ninth frame leaps";
	EXPECT_EQ(npc->vy, -0x5FF);
	EXPECT_EQ(npc->y, ground) << "no move on the leap's frame";
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(SoundsOf(30), 1);
	// -0x5FF + 56 x 0x20 = 0x101: 56 frames rising, the 57th hovers.
	EXPECT_EQ(FramesUntil(npc, 100, [npc] { return npc->vy > 0x100; }),
		56);
	EXPECT_EQ(npc->action_no, 3);
	const int y = npc->y;
	EXPECT_EQ(y, ground + 56 * -0x5FF + 0x20 * (56 * 57 / 2));
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->target_y, y);
	EXPECT_EQ(npc->anim_frame, 4) << "frame 3, then its first hovering step";
	EXPECT_EQ(npc->vy, 0x101 + 0x10) << "level with its height it bobs down";
	EXPECT_EQ(npc->y, y + 0x111);
}

// Hovering 60 frames it fires two shots at the player (frames 6 and 36,
// spread 6, 3 pixels a frame), buzzing every fourth frame, and drops on the
// 61st, or at once on touching a wall or the ceiling; landed it is back on
// the ground.
TEST_F(NpcAct140Test, Type147ShootsWhileHoveringThenDrops)
{
	NPCHAR *npc = Make(147, FACING_RIGHT, 4);
	npc->target_y = Y0;
	gMC.x = X0 - 0x10000;
	gMC.y = Y0;
	for (int frame = 1; frame <= 60; ++frame)
	{
		Run(npc);
		ASSERT_EQ(npc->action_no, 4) << "frame " << frame;
		if (frame == 6 || frame == 36)
		{
			EXPECT_EQ(SpawnsOf(148), frame == 6 ? 1 : 2) << "frame " << frame;
		}
	}
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_EQ(SoundsOf(109), 15);
	EXPECT_EQ(SoundsOf(39), 2);
	const std::vector<Spawn> shots = SpawnList(148);
	ASSERT_EQ(shots.size(), 2u);
	for (const Spawn &s : shots)
	{
		EXPECT_LT(s.vx, 0);
		EXPECT_TRUE(SpeedIs(s.vx, s.vy, 3));
		EXPECT_EQ(s.start, 0x100);
		EXPECT_EQ(s.parent, nullptr);
	}
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_EQ(npc->contact_damage, 3);
	EXPECT_EQ(npc->anim_frame, 2);

	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->contact_damage, 2);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(SoundsOf(23), 1);

	for (unsigned int wall : {HIT_WALL_LEFT, HIT_CEILING, HIT_WALL_RIGHT})
	{
		NPCHAR *other = Make(147, FACING_LEFT, 4, 171);
		other->hit_flags = wall;
		Run(other);
		EXPECT_EQ(other->action_no, 5) << "wall " << wall;
	}
}

// Hovering it steers toward its height: vy 0x10 down while above it or level
// with it, 0x10 up while below; a floor under it throws it up at 0x200; both
// speeds stay within 0x200, and it moves by them.
TEST_F(NpcAct140Test, Type147HoversAboutItsHeight)
{
	const struct
	{
		const char *name;
		int below; // y - target_y
		unsigned int flags;
		int vx, vy;
		int expected_vx, expected_vy;
	} cases[] = {{"above its height", -0x100, 0, 0, 0, 0, 0x10}, {"level", 0, 0, 0, 0, 0, 0x10},
		{"below", 0x100, 0, 0, 0, 0, -0x10}, {"floor, below", 0x100, HIT_FLOOR, 0, 0x180, 0, -0x200},
		{"floor, above", -0x100, HIT_FLOOR, 0, 0, 0, -0x1F0}, {"fast down", -0x100, 0, 0x300, 0x1F8, 0x200, 0x200},
		{"fast up", 0x100, 0, -0x300, -0x1F8, -0x200, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(147, FACING_LEFT, 4);
		npc->action_wait = 10; // its 11th frame: no buzz, no shot
		npc->target_y = Y0 - c.below;
		npc->hit_flags = c.flags;
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->x, X0 + c.expected_vx);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
		EXPECT_EQ(SoundsOf(109), 0);
		EXPECT_EQ(SpawnsOf(148), 0);
	}
}

// The shot flickers between its two pictures, ends on any contact and after
// 300 frames.
TEST_F(NpcAct140Test, Type148FliesAndEnds)
{
	const struct
	{
		unsigned int flags;
		int last_frame;
	} cases[] = {{0, 301}, {HIT_FLOOR, 1}, {HIT_CEIL_RISE, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags);
		InitCaret();
		NPCHAR *shot = Make(148);
		shot->vx = 0x300;
		shot->hit_flags = c.flags;
		Run(shot);
		EXPECT_EQ(shot->x, X0 + 0x300);
		if (c.last_frame == 1)
		{
			EXPECT_EQ(shot->state, 0);
		}
		else
		{
			const RECT first = shot->rect;
			Run(shot);
			EXPECT_TRUE(RectIs(first, {104, 96, 112, 104}));
			EXPECT_TRUE(RectIs(shot->rect, {96, 96, 104, 104}));
			const int more = FramesUntil(shot, 400, [shot] { return shot->state == 0; });
			EXPECT_EQ(2 + more, c.last_frame);
		}
		EXPECT_EQ(Carets(CARET_PROJECTILE_END), 1);
	}
}

// --- types 149 and 157, the crusher blocks --------------------------------------

// Set up half a tile right and down, solid, waiting for the player in its
// path: 0x32000 on the side it moves toward, 0x3200 on the other side and
// across (bounds excluded).
TEST_F(NpcAct140Test, CrushersWakeForAPlayerInTheirPath)
{
	const struct
	{
		int type, direction;
		int dx, dy;
		bool wakes;
	} cases[] = {{149, 0, -0x31FFF, 0, true}, {149, 0, -0x32000, 0, false}, {149, 0, 0x31FF, 0, true},
		{149, 0, 0x3200, 0, false}, {149, 0, -0x100, 0x31FF, true}, {149, 0, -0x100, -0x3200, false},
		{149, 2, 0x31FFF, 0, true}, {149, 2, 0x32000, 0, false}, {149, 2, -0x31FF, 0, true},
		{149, 2, -0x3200, 0, false}, {157, 0, 0, -0x31FFF, true}, {157, 0, 0, -0x32000, false},
		{157, 0, 0, 0x31FF, true}, {157, 0, 0x3200, -0x100, false}, {157, 2, 0, 0x31FFF, true},
		{157, 2, 0, 0x32000, false}, {157, 2, 0, -0x31FF, true}, {157, 2, -0x31FF, 0x100, true},
		{157, 2, 0, -0x3200, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction << " player at " << c.dx
										<< ", " << c.dy);
		NPCHAR *npc = Make(c.type, c.direction, 0);
		npc->attr_bits = 0;
		Run(npc);
		const int cx = X0 + 0x1000, cy = Y0 + 0x1000;
		EXPECT_EQ(npc->x, cx);
		EXPECT_EQ(npc->y, cy);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_PUSH_HARD);
		const int waiting = c.direction == 0 ? 10 : 20;
		EXPECT_EQ(npc->action_no, waiting);
		gMC.x = cx + c.dx;
		gMC.y = cy + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? waiting + 1 : waiting);
		EXPECT_EQ(npc->x, cx);
		EXPECT_EQ(npc->y, cy);
	}
}

// Moving, it speeds up by 0x20 a frame to 0x200, rumbles on frames 6, 16,
// ...; it crushes (100, on its moving side) only a player who has the wall
// behind him on the side it pushes him toward; at its own wall it stops
// with a quake, a thud and four puffs along that wall, and waits to go
// back.
TEST_F(NpcAct140Test, CrushersSlideCrushAPinnedPlayerAndStop)
{
	const struct
	{
		int type, state;
		unsigned int wall;   // its own, where it stops
		unsigned int pinned; // the player's that makes it deadly
		unsigned int other;  // a player's bit that does not
		int ux, uy;          // the unit of its way
		int back_state, back_direction;
	} cases[] = {{149, 11, HIT_WALL_LEFT, HIT_WALL_LEFT, HIT_WALL_RIGHT, -1, 0, 20, FACING_RIGHT},
		{149, 21, HIT_WALL_RIGHT, HIT_WALL_RIGHT, HIT_WALL_LEFT, 1, 0, 10, FACING_LEFT},
		{157, 11, HIT_CEILING, HIT_CEILING, HIT_FLOOR, 0, -1, 20, FACING_RIGHT},
		{157, 21, HIT_FLOOR, HIT_FLOOR, HIT_CEILING, 0, 1, 10, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state);
		spawns->clear();
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->attr_bits = 0;
		gMC.hit_flags = c.other;
		Run(npc, 16);
		EXPECT_EQ(npc->x, X0 + c.ux * 0x20 * 136) << "0x20 + 0x40 + ... + 0x200";
		EXPECT_EQ(npc->y, Y0 + c.uy * 0x20 * 136);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_HURT_MOVING);
		gMC.hit_flags = c.pinned | c.other;
		Run(npc, 4);
		EXPECT_EQ(npc->x, X0 + c.ux * (0x20 * 136 + 4 * 0x200)) << "at most 0x200 a frame";
		EXPECT_EQ(npc->y, Y0 + c.uy * (0x20 * 136 + 4 * 0x200));
		EXPECT_EQ(npc->contact_damage, 100);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_HURT_MOVING);
		EXPECT_EQ(SoundsOf(107), 2) << "frames 6 and 16";

		const int x = npc->x, y = npc->y;
		npc->hit_flags = c.wall;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.back_state);
		EXPECT_EQ(npc->direction, c.back_direction);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->x, x);
		EXPECT_EQ(npc->y, y);
		EXPECT_EQ(gFrame.quake, 10);
		EXPECT_EQ(SoundsOf(26), 1);
		const std::vector<Spawn> puffs = SpawnList(NPC_TYPE_SMOKE);
		ASSERT_EQ(puffs.size(), 4u);
		for (const Spawn &s : puffs)
		{
			if (c.ux != 0)
			{
				EXPECT_EQ(s.x, x + c.ux * 0x2000);
				EXPECT_LE(std::abs(s.y - y), 12 * 0x200);
			}
			else
			{
				EXPECT_EQ(s.y, y + c.uy * 0x2000);
				EXPECT_LE(std::abs(s.x - x), 12 * 0x200);
			}
			EXPECT_LE(std::abs(s.vx), 341);
			EXPECT_TRUE(s.vy >= -0x600 && s.vy <= 0);
		}
		Run(npc);
		EXPECT_EQ(npc->contact_damage, 0) << "harmless while it waits";
	}
}

// --- type 150, the look-alike ------------------------------------------------------

// Appearing (state 10) it stands in four puffs of smoke at its own place,
// with a sound, showing frame 2; each puff draws its vertical speed, then
// its horizontal one.
TEST_F(NpcAct140Test, Type150AppearsInSmoke)
{
	msvc_srand(5);
	std::vector<std::pair<int, int>> speeds; // vx, vy
	for (int i = 0; i < 4; ++i)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		speeds.emplace_back(vx, vy);
	}
	msvc_srand(5);
	NPCHAR *npc = Make(150, FACING_RIGHT, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(SoundsOf(71), 1);
	EXPECT_TRUE(RectIs(npc->rect, {144, 16, 160, 32}));
	const std::vector<Spawn> puffs = SpawnList(NPC_TYPE_SMOKE);
	ASSERT_EQ(puffs.size(), 4u);
	for (size_t i = 0; i < puffs.size(); ++i)
	{
		SCOPED_TRACE(testing::Message() << "puff " << i);
		EXPECT_EQ(puffs[i].x, X0);
		EXPECT_EQ(puffs[i].y, Y0);
		EXPECT_EQ(puffs[i].vx, speeds[i].first);
		EXPECT_EQ(puffs[i].vy, speeds[i].second);
		EXPECT_EQ(puffs[i].direction, 0);
		EXPECT_EQ(puffs[i].parent, nullptr);
		EXPECT_EQ(puffs[i].start, 0x100);
	}
	Run(npc);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4) << "only on its first frame";
	EXPECT_EQ(npc->anim_frame, 2);
}

// Direction 11 and up puts it where the player is, facing direction - 10;
// direction 10 is kept as it is, where it was placed.
TEST_F(NpcAct140Test, Type150TakesThePlayersPlaceOnDirectionsAboveTen)
{
	const struct
	{
		int direction;
		bool moves;
		int expected;
	} cases[] = {{12, true, FACING_RIGHT}, {11, true, FACING_UP}, {10, false, 10}, {2, false, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		gMC.x = X0 + 0x5000;
		gMC.y = Y0 - 0x3000;
		NPCHAR *npc = Make(150, c.direction, 0);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->x, c.moves ? gMC.x : X0);
		EXPECT_EQ(npc->y, c.moves ? gMC.y : Y0);
		EXPECT_EQ(npc->direction, c.expected);
		EXPECT_TRUE(RectIs(npc->rect, {0, 16, 16, 32}));
	}
}

// Teleporting away it shortens from below, a pixel every four frames, its
// left edge shivering by one pixel, and is gone on the 64th frame.
TEST_F(NpcAct140Test, Type150TeleportsAway)
{
	NPCHAR *npc = Make(150, FACING_LEFT, 20);
	npc->anim_frame = 2;
	for (int frame = 1; frame <= 63; ++frame)
	{
		Run(npc);
		const int wait = 64 - frame;
		ASSERT_EQ(npc->state & STATE_ALIVE, STATE_ALIVE) << "frame " << frame;
		EXPECT_TRUE(RectIs(npc->rect, {(wait / 2) % 2 != 0 ? 145 : 144, 0, 160, wait / 4})) << "frame " << frame;
	}
	EXPECT_EQ(SoundsOf(29), 1);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// What the script makes it do: walk (0x200 a frame), back off (0x100 a frame
// away from its facing), tremble and sink (0x100 a frame), or fall until it
// lands; and with the alternate sprite on, its pictures come from 32 pixels
// lower.
TEST_F(NpcAct140Test, Type150WalksBacksOffSinksAndFalls)
{
	const struct
	{
		int state, direction, frames;
		int dx;    // after the frames
		RECT last; // its picture then
	} cases[] = {{50, FACING_LEFT, 4, -4 * 0x200, {16, 0, 32, 16}}, {50, FACING_RIGHT, 6, 6 * 0x200, {0, 16, 16, 32}},
		{70, FACING_LEFT, 10, 10 * 0x100, {0, 0, 16, 16}}, {70, FACING_RIGHT, 8, -8 * 0x100, {16, 16, 32, 32}},
		{80, FACING_LEFT, 1, 0, {112, 0, 128, 16}}, {2, FACING_RIGHT, 1, 0, {48, 16, 64, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " direction " << c.direction);
		for (bool alt : {false, true})
		{
			gMC.equip = alt ? MY_EQUIP_ALT_SPRITE : 0;
			NPCHAR *npc = Make(150, c.direction, c.state);
			Run(npc, c.frames);
			EXPECT_EQ(npc->x, X0 + c.dx);
			EXPECT_TRUE(RectIs(npc->rect, alt ? NpcShiftRect(c.last, 0, 32) : c.last)) << (alt ? "alternate" : "");
		}
	}
	gMC.equip = 0;

	NPCHAR *sinking = Make(150, FACING_LEFT, 60);
	for (int frame = 1; frame <= 5; ++frame)
	{
		Run(sinking);
		EXPECT_LE(std::abs(sinking->x - X0), 0x200);
		EXPECT_LE(std::abs(sinking->y - (Y0 + frame * 0x100)), 0x200);
		EXPECT_EQ(sinking->target_y, Y0 + frame * 0x100);
		EXPECT_TRUE(RectIs(sinking->rect, {160, 0, 176, 16}));
	}

	NPCHAR *falling = Make(150, FACING_LEFT, 100);
	Run(falling, 2);
	EXPECT_EQ(falling->y, Y0 + 0x40 + 0x80);
	falling->hit_flags = HIT_FLOOR;
	Run(falling);
	EXPECT_EQ(falling->action_no, 102);
	EXPECT_EQ(falling->vy, 0);
	EXPECT_EQ(falling->y, Y0 + 0x40 + 0x80);
}

// --- 151, 152 -------------------------------------------------------------------------

// It blinks on Random(0, 100) == 0, holding its eyes shut 17 frames.
TEST_F(NpcAct140Test, Type151Blinks)
{
	SeedForFirstDraw(0, 100, 0);
	NPCHAR *npc = Make(151, FACING_RIGHT, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_TRUE(RectIs(npc->rect, {208, 16, 224, 32}));
	EXPECT_EQ(FramesUntilState(npc, 1, 30), 17);
	EXPECT_TRUE(RectIs(npc->rect, {192, 16, 208, 32}));
}

TEST_F(NpcAct140Test, Type152IsAnInvisibleMarker)
{
	const struct
	{
		int direction, dy;
	} cases[] = {{FACING_LEFT, 0}, {FACING_RIGHT, 0x2000}, {FACING_DOWN, 0}};
	for (const auto &c : cases)
	{
		NPCHAR *npc = Make(152, c.direction, 0);
		Run(npc, 3);
		EXPECT_EQ(npc->y, Y0 + c.dy) << "direction " << c.direction;
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	}
}

// --- 153 to 155, the creatures ---------------------------------------------------

// Farther than 0x28000 horizontally or 0x1E000 vertically from the player a
// creature does nothing at all: no state, no move, no picture, no draw of
// the random generator; at those distances exactly it acts.
TEST_F(NpcAct140Test, CreaturesSleepFarFromThePlayer)
{
	const struct
	{
		int type, dx, dy;
		bool acts;
	} cases[] = {{153, 0x28000, 0, true}, {153, -0x28001, 0, false}, {153, 0, -0x1E000, true},
		{153, 0, 0x1E001, false}, {155, -0x28000, 0x1E000, true}, {155, 0x28001, 0, false},
		{155, 0, -0x1E001, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " player at " << c.dx << ", " << c.dy);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		msvc_srand(7);
		const int undisturbed = msvc_rand();
		msvc_srand(7);
		NPCHAR *npc = Make(c.type, FACING_LEFT, 0);
		npc->rect = {1, 2, 3, 4};
		npc->vx = 0x55;
		Run(npc);
		if (c.acts)
		{
			EXPECT_NE(npc->action_no, 0);
			EXPECT_NE(msvc_rand(), undisturbed);
			continue;
		}
		EXPECT_EQ(npc->action_no, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(npc->vx, 0x55);
		EXPECT_TRUE(RectIs(npc->rect, {1, 2, 3, 4}));
		EXPECT_EQ(msvc_rand(), undisturbed);
	}
}

// The seed after which three draws of Random(0, 100) answer 1 exactly where
// asked.
unsigned int SeedForOnes(bool first, bool second, bool third)
{
	for (unsigned int seed = 1;; ++seed)
	{
		msvc_srand(seed);
		const bool a = Random(0, 100) == 1;
		const bool b = Random(0, 100) == 1;
		const bool c = Random(0, 100) == 1;
		if (a == first && b == second && c == third)
		{
			msvc_srand(seed);
			return seed;
		}
	}
}

// Idle, it makes three separate draws of Random(0, 100) a frame, in this
// order: a 1 in the first blinks (frame 1, state 2), in the second turns it
// round (FACING_LEFT to FACING_RIGHT, any other direction to FACING_LEFT),
// in the third sets it off on a walk (state 10).
TEST_F(NpcAct140Test, Type153IdleDrawsThreeTimes)
{
	const struct
	{
		bool blink, turn, walk;
		int direction;
		int state, frame, expected_direction;
	} cases[] = {{true, false, false, FACING_LEFT, 2, 1, FACING_LEFT},
		{false, true, false, FACING_LEFT, 1, 0, FACING_RIGHT}, {false, true, false, FACING_UP, 1, 0, FACING_LEFT},
		{false, false, true, FACING_RIGHT, 10, 0, FACING_RIGHT}, {true, false, true, FACING_LEFT, 10, 1, FACING_LEFT},
		{false, false, false, FACING_RIGHT, 1, 0, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "blink " << c.blink << " turn " << c.turn << " walk " << c.walk
										<< " direction " << c.direction);
		gMC.x = X0;
		gMC.y = Y0;
		NPCHAR *npc = Make(153, c.direction, 1);
		SeedForOnes(c.blink, c.turn, c.walk);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->direction, c.expected_direction);
		EXPECT_EQ(npc->x, X0);
	}

	NPCHAR *blinking = Make(153, FACING_LEFT, 2);
	blinking->anim_frame = 1;
	EXPECT_EQ(FramesUntilState(blinking, 1, 30), 21) << "a blink lasts 21 frames";
	EXPECT_EQ(blinking->anim_frame, 0);
}

// A walk lasts the drawn count (Random(25, 100)) of frames at 0x200 toward
// its facing, its frames 2 to 5 four frames each; then it stands.
TEST_F(NpcAct140Test, Type153WalksForTheDrawnCount)
{
	const struct
	{
		int direction, count;
	} cases[] = {{FACING_LEFT, 25}, {FACING_RIGHT, 40}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " count " << c.count);
		gMC.x = X0;
		gMC.y = Y0;
		SeedForFirstDraw(25, 100, c.count);
		NPCHAR *npc = Make(153, c.direction, 10);
		std::vector<int> frames;
		for (int i = 0; i < 9; ++i)
		{
			npc->vy = -0x40;
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{2, 2, 2, 3, 3, 3, 3, 4, 4}));
		for (int i = 9; i <= c.count; ++i)
		{
			npc->vy = -0x40;
			Run(npc);
		}
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->x, X0 + NpcTowardFacing(npc, c.count * 0x200));
	}
}

// Walking into the wall it faces, it jumps (0x5FF up) with a sound unless
// the player is hidden; in the air, pressed against that wall for more than
// ten frames, it turns round; it lands with a sound and stands 11 frames
// later.
TEST_F(NpcAct140Test, Type153JumpsAtWallsAndTurnsInTheAir)
{
	const struct
	{
		int direction;
		unsigned int wall;
		bool hidden;
		bool jumps;
	} cases[] = {{FACING_LEFT, HIT_WALL_LEFT, false, true}, {FACING_RIGHT, HIT_WALL_RIGHT, false, true},
		{FACING_LEFT, HIT_WALL_LEFT, true, true}, {FACING_RIGHT, HIT_WALL_LEFT, false, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " wall " << c.wall
										<< (c.hidden ? " hidden" : ""));
		sounds->clear();
		gMC.x = X0;
		gMC.y = Y0;
		gMC.state = c.hidden ? MY_STATE_HIDDEN : 0;
		NPCHAR *npc = Make(153, c.direction, 11);
		npc->action_wait = 50;
		npc->hit_flags = c.wall;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.jumps ? 20 : 11);
		if (!c.jumps)
			continue;
		EXPECT_EQ(npc->vy, -0x5FF + 0x40);
		EXPECT_EQ(npc->anim_frame, 2);
		EXPECT_EQ(SoundsOf(30), c.hidden ? 0 : 1);

		Run(npc, 10);
		EXPECT_EQ(npc->direction, c.direction) << "ten frames against the wall";
		EXPECT_EQ(npc->vx, NpcTowardFacing(npc, 0x100));
		Run(npc);
		EXPECT_NE(npc->direction, c.direction) << "the eleventh turns it";
		EXPECT_EQ(npc->vx, NpcTowardFacing(npc, 0x100));

		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->anim_frame, 20);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(SoundsOf(23), c.hidden ? 0 : 1);
		EXPECT_EQ(FramesUntilState(npc, 1, 20), 11);
	}
}

// Shot down to life 985 both creatures become the dead form (state 0, the
// sheet and life of what they were kept); at 986 they live on.
TEST_F(NpcAct140Test, CreaturesDieAtLife985KeepingTheirSheet)
{
	const struct
	{
		int type, life;
		bool dies;
	} cases[] = {{153, 985, true}, {153, 986, false}, {155, 985, true}, {155, 986, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life);
		gMC.x = X0 + 0x100;
		gMC.y = Y0;
		NPCHAR *npc = Make(c.type, FACING_LEFT, 1);
		npc->surface = SURF_NPC_STAGE_1;
		npc->life = c.life;
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.dies ? 154 : c.type);
		EXPECT_EQ(npc->surface, SURF_NPC_STAGE_1);
		EXPECT_EQ(npc->life, c.life);
		if (c.dies)
		{
			EXPECT_EQ(npc->action_no, 0);
		}
	}
}

// The dead form is thrown backwards (away from its facing) with a cry,
// harmless and no longer shot nor passing through the map; it lands,
// twitches, and is killed by the engine after 51 frames on the floor.
TEST_F(NpcAct140Test, Type154IsThrownBackAndDies)
{
	const struct
	{
		int direction, vx;
	} cases[] = {{FACING_LEFT, 0x100}, {FACING_RIGHT, -0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Make(154, c.direction, 0);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP;
		npc->contact_damage = 3;
		Run(npc);
		EXPECT_EQ(npc->attr_bits, 0);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x200 + 0x20);
		EXPECT_EQ(npc->anim_frame, 9);
		EXPECT_EQ(SoundsOf(53), 1);

		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->anim_frame, 10);
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx * 8 / 9);
		EXPECT_EQ(FramesUntil(npc, 60, [npc] { return (npc->state & NPC_STATE_KILLED) != 0; }),
			50);
	}
}

// Set up, it draws an angle for its x (speed GetCos of it, home 8 times the
// cosine a quarter turn on), then one for its y (the same with the sine),
// then its wait Random(70, 150), which counts down from this first frame;
// it shows frame 15 and in the same frame steers toward its home and moves.
TEST_F(NpcAct140Test, Type155SetsUpAHomeFromTwoAngles)
{
	for (unsigned int seed : {3u, 11u, 40u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		msvc_srand(seed);
		const int a = Random(0, 255);
		const int b = Random(0, 255);
		const int wait = Random(70, 150);
		msvc_srand(seed);
		gMC.x = X0 - 0x10000;
		gMC.y = Y0;
		NPCHAR *npc = Make(155, FACING_RIGHT, 0);
		Run(npc);
		const int home_x = X0 + GetCos(static_cast<unsigned char>(a + 64)) * 8;
		const int home_y = Y0 + GetSin(static_cast<unsigned char>(b + 64)) * 8;
		EXPECT_EQ(npc->target_x, home_x);
		EXPECT_EQ(npc->target_y, home_y);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->action_wait, wait - 1);
		EXPECT_TRUE(RectIs(npc->rect, {24, 48, 48, 72})) << "frame 15, facing the player on its left";
		const int vx = GetCos(static_cast<unsigned char>(a)) + (X0 < home_x ? 0x10 : (X0 > home_x ? -0x10 : 0));
		const int vy = GetSin(static_cast<unsigned char>(b)) + (Y0 < home_y ? 0x10 : (Y0 > home_y ? -0x10 : 0));
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->x, X0 + vx);
		EXPECT_EQ(npc->y, Y0 + vy);
	}
}

// About its home it steers by 0x10 a frame on each axis (not at all when
// level with it), within 0x200 each way.
TEST_F(NpcAct140Test, Type155DriftsTowardItsHome)
{
	const struct
	{
		int home_dx, vx, expected_vx;
		int home_dy, vy, expected_vy;
	} cases[] = {{0x100, 0, 0x10, -0x100, 0, -0x10}, {-0x100, 0x40, 0x30, 0x100, -0x40, -0x30},
		{0, 0x30, 0x30, 0, -0x30, -0x30}, {0x100, 0x1F8, 0x200, 0x100, 0x200, 0x200},
		{-0x100, -0x300, -0x200, -0x100, -0x1F8, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "home at " << c.home_dx << ", " << c.home_dy);
		gMC.x = X0 + 0x100;
		gMC.y = Y0;
		NPCHAR *npc = Make(155, FACING_LEFT, 1);
		npc->action_wait = 50;
		npc->target_x = X0 + c.home_dx;
		npc->target_y = Y0 + c.home_dy;
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->x, X0 + c.expected_vx);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
		EXPECT_EQ(npc->action_wait, 49);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
	}
}

// Flapping (frames 14 and 15 by turns) it counts its wait down; a frame
// that finds it at 0 takes aim instead (frame 18, state 2), where frames 18
// and 19 take turns.
TEST_F(NpcAct140Test, Type155CountsDownThenTakesAim)
{
	const struct
	{
		int state, wait, frame;
		int expected_state, expected_wait, expected_frame;
	} cases[] = {{1, 1, 14, 1, 0, 15}, {1, 2, 15, 1, 1, 14}, {1, 0, 15, 2, 0, 18}, {1, 0, 14, 2, 0, 18},
		{2, 3, 18, 2, 4, 19}, {2, 3, 19, 2, 4, 18}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " wait " << c.wait << " frame " << c.frame);
		gMC.x = X0 + 0x100;
		gMC.y = Y0;
		NPCHAR *npc = Make(155, FACING_LEFT, c.state);
		npc->target_x = X0;
		npc->target_y = Y0;
		npc->action_wait = c.wait;
		npc->anim_frame = c.frame;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.expected_state);
		EXPECT_EQ(npc->action_wait, c.expected_wait);
		EXPECT_EQ(npc->anim_frame, c.expected_frame);
		EXPECT_EQ(SpawnsOf(156), 0);
	}
}

// The flyer aims for 31 frames, then fires a shot at the player (3 pixels a
// frame, a sound unless he is hidden) and flaps again; it always faces the
// player and draws from the list of its side.
TEST_F(NpcAct140Test, Type155AimsAndShoots)
{
	const struct
	{
		int player_dx;
		bool hidden;
		int direction;
	} cases[] = {{-0x10000, false, FACING_LEFT}, {0x10000, true, FACING_RIGHT}, {0, false, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.player_dx << (c.hidden ? ", hidden" : ""));
		spawns->clear();
		sounds->clear();
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		gMC.state = c.hidden ? MY_STATE_HIDDEN : 0;
		NPCHAR *npc = Make(155, FACING_LEFT, 2);
		npc->target_x = X0;
		npc->target_y = Y0;
		npc->anim_frame = 18;
		Run(npc);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_TRUE(RectIs(npc->rect, c.direction == FACING_LEFT ? RECT{24, 48, 48, 72} : RECT{24, 72, 48, 96}));
		Run(npc, 29);
		EXPECT_EQ(SpawnsOf(156), 0);
		Run(npc);
		const std::vector<Spawn> shots = SpawnList(156);
		ASSERT_EQ(shots.size(), 1u);
		EXPECT_TRUE(SpeedIs(shots[0].vx, shots[0].vy, 3));
		if (c.player_dx != 0)
		{
			EXPECT_EQ(shots[0].vx < 0, c.player_dx < 0);
		}
		EXPECT_EQ(SoundsOf(39), c.hidden ? 0 : 1);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_GE(npc->action_wait, 70);
		EXPECT_LE(npc->action_wait, 150);
		EXPECT_EQ(npc->anim_frame, 14);
	}
}

} // namespace
} // namespace npctest
