// NPC behaviours 104, 108 and 110, the frog boss's helpers: the two jumping
// enemies (resting, croaking, jumping at a player close by or when hurt,
// dropping in from above) and the aimed shot.
#include <gtest/gtest.h>

#include <vector>

#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

class NpcAct100BossTest : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		gMC.state = STATE_ALIVE;
	}
};

// What tells the two jumpers apart.
struct JumperCase
{
	int type;
	int jump_vy, jump_vx, jump_sound;
	bool silent_while_hidden;
	int left, left_top, right_top, size; // the frame row: left edge of frame 0, tops, cell size
};

const JumperCase kJumpers[] = {{104, -0x5FF, 0x200, 30, true, 0, 112, 144, 32}, {110, -0x2FF, 0x100, 6, false, 96, 128, 144, 16}};

RECT JumperFrame(const JumperCase &j, int direction, int frame)
{
	const int top = direction == FACING_LEFT ? j.left_top : j.right_top;
	const int left = j.left + frame * j.size;
	return RECT{left, top, left + j.size, top + j.size};
}

// How many draws the generator made since it was seeded with `seed`: the
// next value matches a fresh sequence after that many draws.
int DrawsSince(unsigned int seed, int limit = 8)
{
	const int next = msvc_rand();
	for (int draws = 0; draws <= limit; ++draws)
	{
		msvc_srand(seed);
		for (int i = 0; i < draws; ++i)
			msvc_rand();
		if (msvc_rand() == next)
			return draws;
	}
	return -1;
}

// A seed whose first two Random(0, 50) draws pass `wanted`.
unsigned int SeedFor(bool (*wanted)(int first, int second))
{
	for (unsigned int seed = 1; seed < 1000000; ++seed)
	{
		msvc_srand(seed);
		const int a = Random(0, 50);
		const int b = Random(0, 50);
		if (wanted(a, b))
			return seed;
	}
	return 0;
}

// Spawned with direction 4 it drops in: a random facing (Random(0, 1)
// non-zero is left), frame 2, through the map for its first 40 frames in
// state 3, then onto the first floor it meets and back to resting.
TEST_F(NpcAct100BossTest, JumpersDropInThroughTheMapAndSettleOnAFloor)
{
	for (const JumperCase &j : kJumpers)
	{
		for (unsigned int seed : {1u, 2u, 3u, 4u, 5u, 6u})
		{
			SCOPED_TRACE(testing::Message() << "type " << j.type << " seed " << seed);
			msvc_srand(seed);
			const int expected_direction = Random(0, 1) != 0 ? FACING_LEFT : FACING_RIGHT;
			msvc_srand(seed);
			NPCHAR *npc = Make(j.type, FACING_TOWARD_PLAYER);
			Run(npc);
			EXPECT_EQ(DrawsSince(seed), 1);
			EXPECT_EQ(npc->action_no, 3);
			EXPECT_EQ(npc->direction, expected_direction);
			EXPECT_EQ(npc->anim_frame, 2);
			EXPECT_TRUE(RectIs(npc->rect, JumperFrame(j, expected_direction, 2)));
			EXPECT_NE(npc->attr_bits & NPC_ATTR_NO_MAP, 0);
			EXPECT_EQ(npc->vx, 0);
			EXPECT_EQ(npc->vy, 0x80); // falling from the first frame

			// A floor met while it still passes through the map is ignored
			// only by the map pass; with no floor it falls on.
			Run(npc, 40);
			EXPECT_NE(npc->attr_bits & NPC_ATTR_NO_MAP, 0) << "after 40 frames in state 3";
			Run(npc);
			EXPECT_EQ(npc->attr_bits & NPC_ATTR_NO_MAP, 0) << "on its 41st frame there";
			EXPECT_EQ(npc->vy, 0x5FF); // capped
			EXPECT_EQ(npc->action_no, 3);

			npc->hit_flags = HIT_FLOOR;
			npc->vy = 0;
			Run(npc);
			EXPECT_EQ(npc->action_no, 0);
			EXPECT_EQ(npc->anim_frame, 0);
			npc->hit_flags = HIT_FLOOR;
			Run(npc);
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_EQ(npc->direction, expected_direction);
			NpcRemove(npc);
		}
	}
}

// The near window, bounds included, is what makes it draw the jump's
// random number: one draw a frame at rest (the croak's), a second with the
// player within 0x14000 sideways and 0x8000 up or down.
TEST_F(NpcAct100BossTest, JumpersDrawForAJumpOnlyWithThePlayerInTheirWindow)
{
	const struct
	{
		int dx, dy;
		int draws;
	} cases[] = {{0, 0, 2}, {0x14000, 0x8000, 2}, {-0x14000, -0x8000, 2}, {0x14001, 0, 1}, {-0x14001, 0, 1},
		{0, 0x8001, 1}, {0, -0x8001, 1}};
	// No croak (the first draw is not 1) and no jump (the second is not 2).
	const unsigned int seed = SeedFor([](int a, int b) { return a != 1 && b != 2; });
	ASSERT_NE(seed, 0u);
	for (const JumperCase &j : kJumpers)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << j.type << " dx " << c.dx << " dy " << c.dy);
			NPCHAR *npc = Make(j.type, FACING_LEFT, 1);
			npc->action_wait = 10;
			gMC.x = X0 + c.dx;
			gMC.y = Y0 + c.dy;
			msvc_srand(seed);
			Run(npc);
			EXPECT_EQ(DrawsSince(seed), c.draws);
			EXPECT_EQ(npc->action_no, 1);
			NpcRemove(npc);
		}
	}
}

// A jump: at a player in the window on Random(0, 50) == 2, or whenever it
// is hurt, from afar too; it faces the player (ties left), takes frame 2,
// its jump speeds and its sound (104's is silent while the player hides).
TEST_F(NpcAct100BossTest, JumpersJumpAtThePlayerOrWhenHurt)
{
	const struct
	{
		bool near;
		int player_dx;
		int hurt;
		bool hidden;
		bool jumps;
	} cases[] = {{true, 0x1000, 0, false, true}, {true, -0x1000, 0, false, true}, {true, 0, 0, false, true},
		{false, 0x20000, 0, false, false}, {false, -0x20000, 3, false, true}, {true, 0x1000, 3, true, true},
		{false, 0x20000, 0, true, false}};
	// No croak, then the jump's draw.
	const unsigned int seed = SeedFor([](int a, int b) { return a != 1 && b == 2; });
	ASSERT_NE(seed, 0u);
	for (const JumperCase &j : kJumpers)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << j.type << " near " << c.near << " dx " << c.player_dx << " hurt " << c.hurt << " hidden " << c.hidden);
			NPCHAR *npc = Make(j.type, FACING_RIGHT, 1);
			npc->action_wait = 10;
			npc->hurt_timer = c.hurt;
			gMC.x = X0 + c.player_dx;
			gMC.y = c.near ? Y0 : Y0 + 0x10000;
			gMC.state = STATE_ALIVE | (c.hidden ? MY_STATE_HIDDEN : 0);
			sounds->clear();
			msvc_srand(seed);
			Run(npc);
			if (!c.jumps)
			{
				EXPECT_EQ(npc->action_no, 1);
				EXPECT_TRUE(sounds->empty());
				NpcRemove(npc);
				continue;
			}
			const int direction = c.player_dx > 0 ? FACING_RIGHT : FACING_LEFT;
			EXPECT_EQ(npc->action_no, 10);
			EXPECT_EQ(npc->direction, direction);
			EXPECT_EQ(npc->anim_frame, 2);
			EXPECT_EQ(npc->vx, direction == FACING_LEFT ? -j.jump_vx : j.jump_vx);
			EXPECT_EQ(npc->vy, j.jump_vy + 0x80);
			EXPECT_EQ(npc->x, X0 + npc->vx);
			EXPECT_EQ(npc->y, Y0 + j.jump_vy + 0x80);
			EXPECT_TRUE(RectIs(npc->rect, JumperFrame(j, direction, 2)));
			const bool sound = !(c.hidden && j.silent_while_hidden);
			EXPECT_EQ(*sounds, sound ? std::vector<int>{j.jump_sound} : std::vector<int>{});
			NpcRemove(npc);
		}
	}
}

// A hurt jumper jumps, from afar too, in every state below 10 but the drop
// in (3), once action_wait is above 10 after the state's own count: while
// it rests or croaks, and in a state it does not handle; never in the air.
TEST_F(NpcAct100BossTest, JumpersJumpWhenHurtInEveryStateBelowTenButTheDropIn)
{
	const struct
	{
		int state, wait;
		bool jumps;
	} cases[] = {{1, 10, true}, {1, 9, false}, {2, 10, true}, {2, 9, false}, {3, 11, false}, {3, 39, false},
		{5, 11, true}, {5, 10, false}, {9, 11, true}, {11, 11, false}};
	const unsigned int no_croak = SeedFor([](int a, int) { return a != 1; });
	ASSERT_NE(no_croak, 0u);
	for (const JumperCase &j : kJumpers)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << j.type << " state " << c.state << " wait " << c.wait);
			NPCHAR *npc = Make(j.type, FACING_RIGHT, c.state);
			npc->action_wait = c.wait;
			npc->hurt_timer = 5;
			msvc_srand(no_croak);
			Run(npc);
			EXPECT_EQ(npc->action_no, c.jumps ? 10 : c.state);
			EXPECT_EQ(npc->vy, (c.jumps ? j.jump_vy : 0) + 0x80);
			NpcRemove(npc);
		}
	}
}

// At rest the croak starts on Random(0, 50) == 1: frames 0 and 1 three
// frames each, and back to resting once it has croaked 19 frames. No jump
// is tested on the frame the croak starts, hurt or not.
TEST_F(NpcAct100BossTest, JumpersCroakAndRestAgain)
{
	for (const JumperCase &j : kJumpers)
	{
		SCOPED_TRACE(testing::Message() << "type " << j.type);
		const unsigned int croak_seed = SeedFor([](int a, int) { return a == 1; });
		ASSERT_NE(croak_seed, 0u);
		NPCHAR *npc = Make(j.type, FACING_LEFT, 1);
		npc->action_wait = 20;
		npc->hurt_timer = 5;
		npc->anim_frame = 2;
		msvc_srand(croak_seed);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_EQ(npc->action_wait, 0);

		npc->hurt_timer = 0;
		std::vector<int> frames;
		for (int i = 0; i < 18; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
		EXPECT_EQ(npc->action_no, 2);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_TRUE(RectIs(npc->rect, JumperFrame(j, FACING_LEFT, npc->anim_frame)));
		NpcRemove(npc);
	}
}

// In the air it bounces off the wall it flies at, and a floor ends the
// jump: frame 0, and back to the set-up, which stops it.
TEST_F(NpcAct100BossTest, JumpersBounceOffWallsInTheAirAndLand)
{
	const struct
	{
		int vx;
		unsigned int flags;
		int vx_after, direction_after;
	} cases[] = {{-0x200, HIT_WALL_LEFT, 0x200, FACING_RIGHT}, {0x200, HIT_WALL_RIGHT, -0x200, FACING_LEFT},
		{0x200, HIT_WALL_LEFT, 0x200, FACING_LEFT}, {-0x200, HIT_WALL_RIGHT, -0x200, FACING_LEFT},
		{-0x100, HIT_WALL_LEFT | HIT_WALL_RIGHT, -0x100, FACING_LEFT}};
	const unsigned int no_croak = SeedFor([](int a, int) { return a != 1; });
	for (const JumperCase &j : kJumpers)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << j.type << " vx " << c.vx << " flags " << c.flags);
			NPCHAR *npc = Make(j.type, FACING_LEFT, 10);
			npc->vx = c.vx;
			npc->vy = -0x200;
			npc->hit_flags = c.flags;
			Run(npc);
			EXPECT_EQ(npc->action_no, 11);
			EXPECT_EQ(npc->vx, c.vx_after);
			EXPECT_EQ(npc->direction, c.direction_after);
			EXPECT_EQ(npc->x, X0 + c.vx_after);
			EXPECT_EQ(npc->vy, -0x200 + 0x80);

			npc->hit_flags = HIT_FLOOR;
			Run(npc);
			EXPECT_EQ(npc->action_no, 0);
			EXPECT_EQ(npc->anim_frame, 0);
			msvc_srand(no_croak);
			Run(npc);
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_EQ(npc->vx, 0);
			NpcRemove(npc);
		}
	}
}

// Type 108 flies straight at its speed, frames 0 to 2 two frames each,
// until any of the eight low collision bits ends it (with caret 2, after
// its last move) or its 301st frame does.
TEST_F(NpcAct100BossTest, Type108FliesStraightUntilATileOrItsAge)
{
	const RECT frames[] = {{96, 48, 112, 64}, {112, 48, 128, 64}, {128, 48, 144, 64}};
	NPCHAR *npc = Make(108, FACING_LEFT);
	npc->vx = 0x155;
	npc->vy = -0x80;
	std::vector<int> seen;
	for (int i = 0; i < 6; ++i)
	{
		Run(npc);
		seen.push_back(npc->anim_frame);
		EXPECT_TRUE(RectIs(npc->rect, frames[npc->anim_frame]));
	}
	EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 0}));
	EXPECT_EQ(npc->x, X0 + 6 * 0x155);
	EXPECT_EQ(npc->y, Y0 - 6 * 0x80);
	Run(npc, 294);
	EXPECT_NE(npc->state & STATE_ALIVE, 0) << "alive through its 300th frame";
	EXPECT_EQ(Carets(CARET_PROJECTILE_END), 0);
	Run(npc);
	EXPECT_EQ(npc->state, 0) << "gone on its 301st";
	EXPECT_EQ(Carets(CARET_PROJECTILE_END), 1);

	for (unsigned int bit : {HIT_WALL_LEFT, HIT_CEILING, HIT_WALL_RIGHT, HIT_FLOOR, HIT_SLOPE_RISE, HIT_SLOPE_FALL,
			 HIT_CEIL_FALL, HIT_CEIL_RISE, HIT_WATER})
	{
		SCOPED_TRACE(testing::Message() << "bit " << bit);
		for (CARET &caret : gCrt)
			caret.state = 0;
		NPCHAR *shot = Make(108, FACING_LEFT, 0, 171);
		shot->vx = 0x200;
		shot->hit_flags = bit;
		Run(shot);
		const bool ends = bit != HIT_WATER;
		EXPECT_EQ((shot->state & STATE_ALIVE) != 0, !ends);
		EXPECT_EQ(Carets(CARET_PROJECTILE_END), ends ? 1 : 0);
		EXPECT_EQ(shot->x, X0 + 0x200); // it still moved
		NpcRemove(shot);
	}
}

} // namespace
} // namespace npctest
