// NPC behaviours 220 to 239: the blinking, watching and wandering
// characters, the hopping floater, the rising platform, the swarm leader and
// its followers, the lobber and its shot, the ram and the still pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Caret.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

class NpcAct220Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		gMC.hit_flags = 0;
	}
	void TearDown() override
	{
		gMC.hit_flags = 0;
		NpcBehaviourTest::TearDown();
	}

	// The carets of a kind at (x, y).
	static int CaretsAt(int kind, int x, int y)
	{
		int count = 0;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == kind && caret.x == x && caret.y == y)
				++count;
		return count;
	}
};

// Runs `frames` frames of a fall from the speed `vy`: each frame vy grows by
// `gravity` up to `cap` and y by the new vy; whether y kept to that.
::testing::AssertionResult FallsAsExpected(NPCHAR *npc, int vy, int gravity, int cap, int frames)
{
	int y = npc->y;
	for (int frame = 1; frame <= frames; ++frame)
	{
		gpNpcFuncTbl[npc->npc_code](npc);
		vy = vy + gravity < cap ? vy + gravity : cap;
		y += vy;
		if (npc->y != y || npc->vy != vy)
			return ::testing::AssertionFailure() << "frame " << frame << ": y " << npc->y << " vy " << npc->vy
												 << ", expected " << y << " and " << vy;
	}
	return ::testing::AssertionSuccess();
}

// The first seed from `from` whose first draws of Random(0, n) are 1 or not
// as asked; the generator is left seeded with it.
unsigned int SeedForDraws(int n, bool first_is_1, bool second_is_1, unsigned int from = 1)
{
	for (unsigned int seed = from;; ++seed)
	{
		msvc_srand(seed);
		const bool a = Random(0, n) == 1;
		const bool b = Random(0, n) == 1;
		if (a == first_is_1 && b == second_is_1)
		{
			msvc_srand(seed);
			return seed;
		}
	}
}

// --- the blinking characters (220, 223, 224, 225, 226) ---------------------------------

// Idle, each draws Random(0, N) once a frame; the first draw equal to its
// value starts the blink, whose picture shows on that frame and `held` more,
// then the open-eyed picture returns.
TEST_F(NpcAct220Test, CharactersBlinkOnTheirDrawAndHoldTheBlink)
{
	const struct
	{
		int type, range, value, held;
		RECT open, shut;
	} cases[] = {{220, 120, 10, 8, {0, 64, 16, 80}, {16, 64, 32, 80}},
		{225, 160, 1, 12, {64, 64, 80, 80}, {80, 64, 96, 80}},
		{226, 60, 1, 8, {256, 56, 272, 80}, {272, 56, 288, 80}},
		{223, 160, 1, 12, {80, 192, 96, 216}, {96, 192, 112, 216}},
		{224, 160, 1, 12, {112, 32, 128, 48}, {128, 32, 144, 48}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		InitNpChar();
		constexpr unsigned int seed = 4321;
		msvc_srand(seed);
		int first = 0; // the frame (from 1) of the first draw equal to the value
		for (int frame = 1; frame <= 5000 && first == 0; ++frame)
			if (Random(0, c.range) == c.value)
				first = frame;
		ASSERT_NE(first, 0);
		msvc_srand(seed);

		NPCHAR *npc = Make(c.type);
		for (int frame = 1; frame <= first + c.held + 1; ++frame)
		{
			Run(npc);
			const bool shut = frame >= first && frame <= first + c.held;
			EXPECT_TRUE(RectIs(npc->rect, shut ? c.shut : c.open)) << "frame " << frame;
		}
		EXPECT_EQ(npc->action_no, 1);
	}
}

// --- the standing characters that watch (223, 224) ------------------------------------

// Without a blink they turn toward a player within 0x2000 above or below
// (bounds excluded; level with him they face right); farther up or down he
// is not watched.
TEST_F(NpcAct220Test, StandingCharactersFaceOnlyAPlayerLevelWithThem)
{
	const struct
	{
		int dx, dy;
		int start, expected;
	} cases[] = {{-0x100, 0x1FFF, FACING_RIGHT, FACING_LEFT}, {-0x100, -0x1FFF, FACING_RIGHT, FACING_LEFT},
		{0x100, 0, FACING_LEFT, FACING_RIGHT}, {0, 0, FACING_LEFT, FACING_RIGHT},
		{-0x100, 0x2000, FACING_RIGHT, FACING_RIGHT}, {-0x100, -0x2000, FACING_RIGHT, FACING_RIGHT},
		{0x100, 0x8000, FACING_LEFT, FACING_LEFT}};
	for (int type : {223, 224})
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << type << " player at " << c.dx << ", " << c.dy);
			SeedForFirstDraw(0, 160, 0); // no blink on this frame
			NPCHAR *npc = Make(type, c.start);
			gMC.x = X0 + c.dx;
			gMC.y = Y0 + c.dy;
			Run(npc);
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_EQ(npc->direction, c.expected);
		}
	}
}

// While they blink they keep their facing; on the frame the blink ends they
// turn toward him.
TEST_F(NpcAct220Test, StandingCharactersKeepTheirFacingThroughABlink)
{
	for (int type : {223, 224})
	{
		SCOPED_TRACE(testing::Message() << "type " << type);
		NPCHAR *npc = Make(type, FACING_LEFT, 2);
		npc->anim_frame = 1;
		gMC.x = X0 + 0x1000;
		gMC.y = Y0;
		for (int frame = 1; frame <= 12; ++frame)
		{
			Run(npc);
			EXPECT_EQ(npc->direction, FACING_LEFT) << "frame " << frame;
			EXPECT_EQ(npc->anim_frame, 1) << "frame " << frame;
		}
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
	}
}

// Type 223's third pose, for the script: frame 2, its facing unchanged.
TEST_F(NpcAct220Test, StandingCharacterHoldsItsThirdPose)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Make(223, direction, 3);
		gMC.x = direction == FACING_LEFT ? X0 + 0x1000 : X0 - 0x1000;
		gMC.y = Y0;
		Run(npc, 5);
		EXPECT_EQ(npc->direction, direction);
		EXPECT_TRUE(RectIs(npc->rect, direction == FACING_LEFT ? RECT{112, 192, 128, 216} : RECT{112, 216, 128, 240}));
	}
}

// --- the wandering characters (221, 235) ----------------------------------------------

struct Wanderer
{
	int type, draw, speed, walk_every, walk_last, walk_end;
	RECT walk_left[4]; // its left pictures 2 .. 5 (or 2 .. 3)
};

const Wanderer kWanderers[] = {
	{221, 60, 0x200, 5, 5, 32, {{32, 64, 48, 80}, {0, 64, 16, 80}, {48, 64, 64, 80}, {0, 64, 16, 80}}},
	{235, 30, 0x400, 2, 3, 64, {{224, 96, 240, 112}, {192, 96, 208, 112}, {0, 0, 0, 0}, {0, 0, 0, 0}}}};

// Idle, two draws a frame: the first 1 starts a blink, the second 1 a walk,
// and when both come out 1 the walk wins.
TEST_F(NpcAct220Test, WanderersTwoIdleDrawsChooseABlinkOrAWalk)
{
	const struct
	{
		bool first, second;
		int state, frame;
	} cases[] = {{false, false, 1, 0}, {true, false, 2, 1}, {false, true, 10, 1}, {true, true, 10, 1}};
	for (const Wanderer &w : kWanderers)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << w.type << " draws " << c.first << ", " << c.second);
			SeedForDraws(w.draw, c.first, c.second);
			NPCHAR *npc = Make(w.type, FACING_LEFT, 1);
			npc->action_wait = 5;
			Run(npc);
			EXPECT_EQ(npc->action_no, c.state);
			EXPECT_EQ(npc->anim_frame, c.frame);
			EXPECT_EQ(npc->action_wait, c.state == 1 ? 5 : 0);
		}
	}
}

// Their blink holds its picture 8 frames after the one it starts on; on the
// 9th the open-eyed picture returns, in the idle state, its count kept.
TEST_F(NpcAct220Test, WanderersHoldTheirBlinkEightFramesMore)
{
	const struct
	{
		int type;
		RECT open, shut;
	} cases[] = {{221, {0, 64, 16, 80}, {16, 64, 32, 80}}, {235, {192, 96, 208, 112}, {208, 96, 224, 112}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		NPCHAR *npc = Make(c.type, FACING_LEFT, 2);
		npc->anim_frame = 1;
		for (int frame = 1; frame <= 8; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->action_no, 2) << "frame " << frame;
			ASSERT_TRUE(RectIs(npc->rect, c.shut)) << "frame " << frame;
		}
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->action_wait, 9);
		EXPECT_TRUE(RectIs(npc->rect, c.open));
		EXPECT_EQ(npc->x, X0);
	}
}

// A walk starts from a count of Random(0, 16) and goes left on an odd
// Random(0, 9), right on an even one, at the type's speed, until the count
// passes the type's end; then it stands still again.
TEST_F(NpcAct220Test, WanderersWalkAtTheirSpeedUntilTheirCountPassesTheEnd)
{
	for (const Wanderer &w : kWanderers)
	{
		for (unsigned int seed : {3u, 11u, 29u, 40u})
		{
			SCOPED_TRACE(testing::Message() << "type " << w.type << " seed " << seed);
			InitNpChar();
			msvc_srand(seed);
			const int start = Random(0, 16);
			const int side = Random(0, 9) % 2 != 0 ? -1 : 1;
			msvc_srand(seed);

			NPCHAR *npc = Make(w.type, FACING_LEFT, 10);
			const int frames = w.walk_end - start + 1;
			for (int frame = 1; frame <= frames; ++frame)
			{
				Run(npc);
				ASSERT_EQ(npc->x, X0 + side * frame * w.speed) << "frame " << frame;
			}
			EXPECT_EQ(npc->direction, side < 0 ? FACING_LEFT : FACING_RIGHT);
			EXPECT_EQ(npc->action_no, 0);
			Run(npc);
			EXPECT_EQ(npc->vx, 0);
			EXPECT_EQ(npc->x, X0 + side * frames * w.speed);
		}
	}
}

// Walking, a wall ahead turns it round at once; a wall behind does not; an
// odd direction walks right.
TEST_F(NpcAct220Test, WanderersTurnAtAWallAhead)
{
	const struct
	{
		int direction;
		unsigned int bits;
		int expected, sign;
	} cases[] = {{FACING_LEFT, HIT_WALL_LEFT, FACING_RIGHT, 1}, {FACING_LEFT, HIT_WALL_RIGHT, FACING_LEFT, -1},
		{FACING_RIGHT, HIT_WALL_RIGHT, FACING_LEFT, -1}, {FACING_RIGHT, HIT_WALL_LEFT, FACING_RIGHT, 1},
		{FACING_LEFT, 0, FACING_LEFT, -1}, {FACING_UP, HIT_SIDE_WALLS, FACING_UP, 1}};
	for (const Wanderer &w : kWanderers)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << w.type << " direction " << c.direction << " bits " << c.bits);
			NPCHAR *npc = Make(w.type, c.direction, 11);
			npc->anim_frame = 2;
			npc->hit_flags = c.bits;
			Run(npc);
			EXPECT_EQ(npc->direction, c.expected);
			EXPECT_EQ(npc->vx, c.sign * w.speed);
			EXPECT_EQ(npc->x, X0 + c.sign * w.speed);
		}
	}
}

// The walk's pictures: from frame 2, a new one every 5 frames over 2..5
// (type 221) or every 2 over 2..3 (type 235); the right-facing ones lie 16
// pixels lower. Type 235's box is 0xA00 high above its position while it
// shows frame 2, 0x800 otherwise.
TEST_F(NpcAct220Test, WanderersStepThroughTheirWalkPictures)
{
	for (const Wanderer &w : kWanderers)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "type " << w.type << " direction " << direction);
			NPCHAR *npc = Make(w.type, direction, 11);
			npc->anim_frame = 2;
			npc->hit_box.top = 0x800;
			const int count = w.walk_last - 1;
			for (int frame = 1; frame <= 24; ++frame)
			{
				Run(npc);
				const int index = (frame / w.walk_every) % count;
				const RECT left = w.walk_left[index];
				const RECT expected = direction == FACING_LEFT ? left : RECT{left.left, left.top + 16, left.right, left.bottom + 16};
				ASSERT_TRUE(RectIs(npc->rect, expected)) << "frame " << frame;
				if (w.type == 235)
				{
					ASSERT_EQ(npc->hit_box.top, index == 0 ? 0xA00 : 0x800) << "frame " << frame;
				}
			}
		}
	}
}

// They fall: 0x20 more a frame, at most 0x5FF.
TEST_F(NpcAct220Test, WanderersFallUpToTheirCap)
{
	for (const Wanderer &w : kWanderers)
	{
		SCOPED_TRACE(testing::Message() << "type " << w.type);
		NPCHAR *npc = Make(w.type, FACING_LEFT, 2);
		EXPECT_TRUE(FallsAsExpected(npc, 0, 0x20, 0x5FF, 60));
	}
}

// The other characters fall too, each at its own gravity: 226 0x20 and 228
// 0x40 a frame, at most 0x5FF; the settling platform (231) 8 a frame.
TEST_F(NpcAct220Test, CharactersFallAtTheirGravityUpToTheirCap)
{
	const struct
	{
		int type, state, gravity, frames;
	} cases[] = {{226, 20, 0x20, 60}, {228, 2, 0x40, 40}, {231, 11, 8, 220}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		EXPECT_TRUE(FallsAsExpected(npc, 0, c.gravity, 0x5FF, c.frames));
		EXPECT_EQ(npc->x, X0);
	}
}

// --- type 226 ------------------------------------------------------------------------

// On the script's word it walks right at 0x200 whatever its facing, with
// frames 2..5 every 5 frames; state 20 stops it in its own pose (frame 6).
TEST_F(NpcAct220Test, WalkingCharacterWalksRightAndStopsInItsPose)
{
	const RECT walk[4] = {{288, 56, 304, 80}, {256, 56, 272, 80}, {304, 56, 320, 80}, {256, 56, 272, 80}};
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Make(226, direction, 10);
		for (int frame = 1; frame <= 30; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->x, X0 + frame * 0x200) << "frame " << frame;
			ASSERT_TRUE(RectIs(npc->rect, walk[(frame / 5) % 4])) << "frame " << frame;
		}
		npc->action_no = 20;
		Run(npc, 2);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->x, X0 + 30 * 0x200);
		EXPECT_TRUE(RectIs(npc->rect, {240, 56, 256, 80}));
	}
}

// --- type 228 ------------------------------------------------------------------------

// Hovering, it is set 0x1000 higher, faces the player and sways between its
// pictures 0 and 1 every 51 frames.
TEST_F(NpcAct220Test, HoveringCharacterWatchesThePlayer)
{
	for (int side : {-1, 1})
	{
		SCOPED_TRACE(testing::Message() << "player on side " << side);
		NPCHAR *npc = Make(228, side < 0 ? FACING_RIGHT : FACING_LEFT);
		npc->hit_flags = HIT_FLOOR;
		gMC.x = X0 + side * 0x4000;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->y, Y0 - 0x1000 + 0x40);
		EXPECT_EQ(npc->direction, side < 0 ? FACING_LEFT : FACING_RIGHT);
		const int row = side < 0 ? 0 : 40;
		EXPECT_TRUE(RectIs(npc->rect, {0, row, 32, row + 40}));
		Run(npc, 49);
		EXPECT_TRUE(RectIs(npc->rect, {0, row, 32, row + 40}));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, {32, row, 64, row + 40}));
	}
}

// Its hop: crouched (frame 2) for 11 frames, then up at 0x600 and 0x200
// forward (frame 3); on landing it crouches, its forward speed halving each
// frame, and after 11 frames it hovers again.
TEST_F(NpcAct220Test, HoveringCharacterHopsForwardAndLands)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		const int sign = direction == FACING_LEFT ? -1 : 1;
		const int row = direction == FACING_LEFT ? 0 : 40;
		NPCHAR *npc = Make(228, direction, 10);
		for (int frame = 1; frame <= 10; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->action_no, 11);
			ASSERT_TRUE(RectIs(npc->rect, {64, row, 96, row + 40}));
		}
		EXPECT_EQ(npc->x, X0);
		const int y = npc->y;
		Run(npc);
		EXPECT_EQ(npc->action_no, 12);
		EXPECT_TRUE(RectIs(npc->rect, {96, row, 128, row + 40}));
		EXPECT_EQ(npc->vx, sign * 0x200);
		EXPECT_EQ(npc->vy, -0x600 + 0x40);
		EXPECT_EQ(npc->x, X0 + sign * 0x200);
		EXPECT_EQ(npc->y, y - 0x600 + 0x40);

		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 13);
		EXPECT_TRUE(RectIs(npc->rect, {64, row, 96, row + 40}));
		const int halves[11] = {0x100, 0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1, 0, 0};
		for (int frame = 0; frame < 11; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->vx, sign * halves[frame]) << "frame " << frame + 1;
		}
		EXPECT_EQ(npc->action_no, 1);
		gMC.x = npc->x + sign * 0x4000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, {0, row, 32, row + 40}));
	}
}

// --- the still pictures (222, 227, 229, 230, 234, 239) ---------------------------------

// Each is moved once on its first frame and shows one picture by its
// direction; type 239 with a non-zero direction widens its view instead.
TEST_F(NpcAct220Test, StillPicturesMoveOnceAndShowTheirPicture)
{
	const struct
	{
		int type, direction, dx, dy;
		RECT rect;
	} cases[] = {{222, FACING_LEFT, 0, -0x1000, {96, 168, 112, 200}}, {222, FACING_RIGHT, 0, -0x1000, {96, 168, 112, 200}},
		{227, FACING_LEFT, 0, 0, {208, 32, 224, 48}}, {229, FACING_LEFT, 0, -0x2000, {0, 96, 48, 112}},
		{229, FACING_RIGHT, 0, -0x2000, {0, 112, 48, 128}}, {230, FACING_LEFT, -0x2000, -0x2000, {48, 96, 96, 128}},
		{230, FACING_RIGHT, -0x2000, -0x2000, {96, 96, 144, 128}}, {234, FACING_LEFT, 0, 0x2000, {144, 96, 192, 112}},
		{234, FACING_RIGHT, 0, 0x2000, {144, 112, 192, 128}}, {239, FACING_LEFT, 0x1000, 0x2000, {192, 48, 256, 80}},
		{239, FACING_RIGHT, 0, 0, {96, 112, 144, 144}}, {239, FACING_UP, 0, 0, {96, 112, 144, 144}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction);
		npc->view_box = {0x800, 0x800, 0x800, 0x800};
		Run(npc, 3);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		const bool widened = c.type == 239 && c.direction != FACING_LEFT;
		EXPECT_EQ(npc->view_box.front, widened ? 0x3000 : 0x800);
		EXPECT_EQ(npc->view_box.back, widened ? 0x3000 : 0x800);
		EXPECT_EQ(npc->view_box.top, widened ? 0x1000 : 0x800);
	}
}

// --- type 231: the rising platform ------------------------------------------------------

// Started by the script it settles: touching the floor within 9 frames it
// lifts off (ten still puffs, each with sound 12, no longer checkable, its
// lit picture); one that fell longer stays put.
TEST_F(NpcAct220Test, PlatformLiftsOffOnlyAfterAShortFall)
{
	const struct
	{
		int floor_on; // the frame of its settling on which it touches the floor
		bool lifts;
	} cases[] = {{1, true}, {9, true}, {10, false}, {25, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "floor on frame " << c.floor_on);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(231, FACING_LEFT, 10);
		npc->attr_bits = NPC_ATTR_PUSH_HARD | NPC_ATTR_CHECKABLE;
		Run(npc, c.floor_on - 1);
		EXPECT_EQ(npc->vy, (c.floor_on - 1) * 8);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		npc->hit_flags = 0;
		EXPECT_EQ(npc->action_no, c.lifts ? 12 : 1);
		const int y = npc->y;
		Run(npc);
		EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), c.lifts ? 10 : 0);
		EXPECT_EQ(SoundsOf(12), c.lifts ? 10 : 0);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_CHECKABLE) != 0, !c.lifts);
		EXPECT_TRUE(RectIs(npc->rect, c.lifts ? RECT{176, 48, 208, 64} : RECT{176, 32, 208, 48}));
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ((s.x - X0) % 0x200, 0);
			EXPECT_LE(std::abs(s.x - X0), 16 * 0x200);
			EXPECT_EQ((s.y - y) % 0x200, 0);
			EXPECT_LE(std::abs(s.y - y), 8 * 0x200);
			EXPECT_EQ(s.start, 0x100);
		}
	}
}

// Rising, it speeds up by 8 a frame (up to 0x5FF), x never changing; its
// jets alternate between its left end (even counts) and its right end (odd),
// 0x1400 out and 0x1000 below it, and sound 34 comes every 4 frames.
TEST_F(NpcAct220Test, PlatformRisesOnAlternatingJets)
{
	NPCHAR *npc = Make(231, FACING_LEFT, 13);
	int y = Y0;
	std::vector<int> heights;
	for (int frame = 1; frame <= 8; ++frame)
	{
		heights.push_back(npc->y);
		Run(npc);
		y -= frame * 8;
		ASSERT_EQ(npc->y, y) << "frame " << frame;
	}
	EXPECT_EQ(npc->x, X0);
	for (int frame = 1; frame <= 8; ++frame)
	{
		const int jet_x = frame % 2 == 0 ? X0 - 0x1400 : X0 + 0x1400;
		EXPECT_EQ(CaretsAt(7, jet_x, heights[frame - 1] + 0x1000), 1) << "frame " << frame;
	}
	EXPECT_EQ(SoundsOf(34), 2);
	Run(npc, 300);
	EXPECT_EQ(npc->vy, -0x5FF);
	EXPECT_EQ(npc->x, X0);
}

// It stops rising at once when it or the player meets a ceiling (speed 0),
// or when its count passes 450 (speed kept); the stop brings six puffs with
// sound 12, and it starts to sink.
TEST_F(NpcAct220Test, PlatformStopsAtACeilingOrWhenItsTimeIsUp)
{
	const struct
	{
		unsigned int own, player;
		int count;
		bool stops;
		int vy;
	} cases[] = {{HIT_CEILING, 0, 0, true, 0}, {0, HIT_CEILING, 0, true, 0}, {0, 0, 450, true, -0x108},
		{0, 0, 449, false, -0x108}, {HIT_FLOOR, HIT_FLOOR, 0, false, -0x108}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "own " << c.own << " player " << c.player << " count " << c.count);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(231, FACING_LEFT, 13);
		npc->action_wait = c.count;
		npc->vy = -0x100;
		npc->hit_flags = c.own;
		gMC.hit_flags = c.player;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.stops ? 15 : 13);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), c.stops ? 6 : 0);
		EXPECT_EQ(SoundsOf(12), c.stops ? 6 : 0);
	}
}

// Sinking, it slows by 8 a frame; its jets fire only while it still rises
// (at counts 0 and 4 of every 8); on the floor it is checkable again and
// shows its dark picture.
TEST_F(NpcAct220Test, PlatformSinksBackAndBecomesCheckable)
{
	NPCHAR *npc = Make(231, FACING_LEFT, 15);
	npc->attr_bits = NPC_ATTR_PUSH_HARD;
	npc->anim_frame = 1;
	npc->vy = -0x100;
	Run(npc, 40);
	EXPECT_EQ(npc->vy, -0x100 + 40 * 8);
	// While the speed after its increase is negative: counts 4, 8, ... 28,
	// the left jet at 8, 16 and 24, the right one at 4, 12, 20 and 28, all
	// blown downward (direction 3); sound 34 at counts 1 and 17.
	EXPECT_EQ(Carets(7), 7);
	int left_jets = 0, right_jets = 0, downward = 0;
	for (const CARET &caret : gCrt)
	{
		if (caret.state == 0 || caret.caret_code != 7)
			continue;
		left_jets += caret.x == X0 - 0x1400;
		right_jets += caret.x == X0 + 0x1400;
		downward += caret.direction == 3;
	}
	EXPECT_EQ(left_jets, 3);
	EXPECT_EQ(right_jets, 4);
	EXPECT_EQ(downward, 7);
	EXPECT_EQ(SoundsOf(34), 2);
	EXPECT_EQ(npc->action_no, 15);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_NE(npc->attr_bits & NPC_ATTR_CHECKABLE, 0u);
	EXPECT_TRUE(RectIs(npc->rect, {176, 32, 208, 48}));
}

// --- types 232 and 233: the swarm ----------------------------------------------------

// The leader brings eight followers at its position, facing as it faces,
// itself their parent, from slot 0x100; it flies at 0x100 toward its facing.
TEST_F(NpcAct220Test, SwarmLeaderBringsEightFollowers)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitNpChar();
		spawns->clear();
		NPCHAR *npc = Make(232, direction);
		Run(npc);
		ASSERT_EQ(spawns->size(), 8u);
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.type, 233);
			EXPECT_EQ(s.x, X0);
			EXPECT_EQ(s.y, Y0);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.direction, direction);
			EXPECT_EQ(s.parent, npc);
			EXPECT_EQ(s.start, 0x100);
		}
		EXPECT_EQ(Alive(233), 8);
		const int sign = direction == FACING_LEFT ? -1 : 1;
		EXPECT_EQ(npc->x, X0 + sign * 0x100);
		// It starts down at 0x200, less 8 as it is not above its height.
		EXPECT_EQ(npc->vy, 0x200 - 8);
		EXPECT_EQ(npc->y, Y0 + 0x1F8);
		const int row = direction == FACING_LEFT ? 0 : 32;
		EXPECT_TRUE(RectIs(npc->rect, {128, row, 160, row + 32}));
	}
}

// A wall it flies into turns it round; a wall behind it, or one it is not
// moving into, does not.
TEST_F(NpcAct220Test, SwarmLeaderTurnsAtTheWallItFliesInto)
{
	const struct
	{
		int vx, direction;
		unsigned int bits;
		int expected, vx_after;
	} cases[] = {{-0x100, FACING_LEFT, HIT_WALL_LEFT, FACING_RIGHT, 0x100},
		{0x100, FACING_RIGHT, HIT_WALL_RIGHT, FACING_LEFT, -0x100},
		{0x100, FACING_RIGHT, HIT_WALL_LEFT, FACING_RIGHT, 0x100}, {0, FACING_LEFT, HIT_WALL_LEFT, FACING_LEFT, -0x100},
		{-0x100, FACING_LEFT, 0, FACING_LEFT, -0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "vx " << c.vx << " bits " << c.bits);
		NPCHAR *npc = Make(232, c.direction, 1);
		npc->target_y = Y0 + 0x1000;
		npc->vx = c.vx;
		npc->hit_flags = c.bits;
		Run(npc);
		EXPECT_EQ(npc->direction, c.expected);
		EXPECT_EQ(npc->vx, c.vx_after);
		EXPECT_EQ(npc->x, X0 + c.vx_after);
		EXPECT_EQ(npc->vy, 8); // above its height it sinks
	}
}

// It bobs about its starting height: 8 a frame toward it, at most 0x200
// either way, while it flies on at 0x100.
TEST_F(NpcAct220Test, SwarmLeaderBobsAboutItsHeight)
{
	for (int side : {1, -1})
	{
		SCOPED_TRACE(testing::Message() << "height on side " << side);
		NPCHAR *npc = Make(232, FACING_RIGHT, 1);
		npc->target_y = Y0 + side * 0x20000;
		for (int frame = 1; frame <= 80; ++frame)
		{
			Run(npc);
			const int speed = frame * 8 < 0x200 ? frame * 8 : 0x200;
			ASSERT_EQ(npc->vy, side * speed) << "frame " << frame;
			ASSERT_EQ(npc->x, X0 + frame * 0x100) << "frame " << frame;
		}
	}
}

// A follower swarms toward its place: 8 a frame toward the leader's x (none
// when level with it), 0x20 a frame toward the leader's y plus its own
// offset (none when level), each speed at most 0x400 either way.
TEST_F(NpcAct220Test, SwarmFollowerSeeksItsPlaceAboutTheLeader)
{
	const struct
	{
		int target_dx, target_dy, offset, vx, vy;
		int vx_after, vy_after;
	} cases[] = {{0x1000, 0x1000, 0, 0, 0, 8, 0x20}, {-0x1000, -0x1000, 0, 0, 0, -8, -0x20},
		{0, 0, 0, 0x100, -0x100, 0x100, -0x100}, {0, -0x800, 0x800, 0, 0, 0, 0}, {0, 0, 0x800, 0, 0, 0, 0x20},
		{0, 0x800, -0x1000, 0, 0, 0, -0x20}, {0x1000, 0x1000, 0, 0x3FC, 0x3F0, 0x400, 0x400},
		{-0x1000, -0x1000, 0, -0x3FC, -0x3F0, -0x400, -0x400}, {0, 0, 0, 0x500, -0x500, 0x400, -0x400}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "target " << c.target_dx << ", " << c.target_dy << " offset " << c.offset
										<< " speed " << c.vx << ", " << c.vy);
		NPCHAR *npc = Make(233, FACING_LEFT, 1);
		npc->target_x = X0 + c.target_dx;
		npc->target_y = Y0 + c.target_dy;
		npc->counter2 = c.offset;
		npc->counter1 = 0;
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, c.vx_after);
		EXPECT_EQ(npc->vy, c.vy_after);
		EXPECT_EQ(npc->x, X0 + c.vx_after);
		EXPECT_EQ(npc->y, Y0 + c.vy_after);
		EXPECT_EQ(npc->counter1, 1);
	}
}

// The swarm's pictures: the leader a new one every 6 frames over its three,
// the follower (not diving) every 2 over its first three; facing right, the
// row below.
TEST_F(NpcAct220Test, SwarmFliesThroughItsPictures)
{
	const struct
	{
		int type, every, left, size;
	} cases[] = {{232, 6, 128, 32}, {233, 2, 256, 16}};
	for (const auto &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << direction);
			NPCHAR *npc = Make(c.type, direction, 1);
			npc->target_x = X0;
			npc->target_y = Y0;
			npc->counter1 = 0;
			const int top = direction == FACING_LEFT ? 0 : c.size;
			for (int frame = 1; frame <= 40; ++frame)
			{
				Run(npc);
				const int left = c.left + (frame / c.every) % 3 * c.size;
				ASSERT_TRUE(RectIs(npc->rect, {left, top, left + c.size, top + c.size})) << "frame " << frame;
			}
		}
	}
}

// A follower that has rested 120 frames dives on a player strictly within
// 0x1000 either side and strictly below it, less than 0x16000 down: its
// vertical speed 0, a quarter of its horizontal one, and it meets the map.
TEST_F(NpcAct220Test, SwarmFollowerDivesOnAPlayerPassingBelow)
{
	const struct
	{
		int dx, dy, rest;
		bool dives;
	} cases[] = {{0, 0x100, 120, true}, {0xFFF, 0x15FFF, 120, true}, {-0xFFF, 1, 120, true}, {0x1000, 0x100, 120, false},
		{-0x1000, 0x100, 120, false}, {0, 0, 120, false}, {0, -0x100, 120, false}, {0, 0x16000, 120, false},
		{0, 0x100, 119, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " rest " << c.rest);
		NPCHAR *npc = Make(233, FACING_LEFT, 1);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP;
		npc->target_x = X0;
		npc->target_y = Y0;
		npc->counter1 = c.rest;
		npc->vx = 0x100;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.dives ? 3 : 1);
		EXPECT_EQ(npc->vx, c.dives ? 0x40 : 0x100);
		EXPECT_EQ(npc->x, X0 + npc->vx);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_NO_MAP) != 0, !c.dives);
		EXPECT_EQ(npc->counter1, c.rest < 120 ? c.rest + 1 : 120);
		if (c.dives)
		{
			EXPECT_TRUE(RectIs(npc->rect, {304, 0, 320, 16}));
		}
	}
}

// Diving it falls (0x40 a frame, at most 0x5FF); on the floor it stops
// falling, doubles its horizontal speed, goes back through the map and swarms
// again; it dives again only on the 121st frame after landing.
TEST_F(NpcAct220Test, SwarmFollowerLandsAndRestsBeforeItsNextDive)
{
	NPCHAR *npc = Make(233, FACING_RIGHT, 3);
	npc->target_x = X0;
	npc->target_y = Y0 + 0x800;
	npc->vx = 0;
	EXPECT_TRUE(FallsAsExpected(npc, 0, 0x40, 0x5FF, 30));
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_TRUE(RectIs(npc->rect, {304, 16, 320, 32}));
	// Land where it rests: level with the height it swarms at.
	npc->y = npc->target_y;
	npc->vx = 0x30;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	npc->hit_flags = 0;
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(npc->y, Y0 + 0x800);
	EXPECT_EQ(npc->vx, 0x60);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_NE(npc->attr_bits & NPC_ATTR_NO_MAP, 0u);

	npc->x = X0;
	npc->vx = 0;
	gMC.x = X0;
	gMC.y = Y0 + 0x8000;
	int dive_on = 0;
	for (int frame = 1; frame <= 200 && dive_on == 0; ++frame)
	{
		Run(npc);
		if (npc->action_no == 3)
			dive_on = frame;
	}
	EXPECT_EQ(dive_on, 121);
}

// It follows its leader's position and facing; once the leader has gone
// (changed type, its slot freed, or it never had one) it keeps circling the
// last place it knew.
TEST_F(NpcAct220Test, SwarmFollowerKeepsTheLeadersLastPlace)
{
	enum
	{
		VANISHED,
		FREED,
		NONE
	};
	for (int end : {VANISHED, FREED, NONE})
	{
		SCOPED_TRACE(testing::Message() << "leader's end " << end);
		InitNpChar();
		NPCHAR *leader = Place(100, 232, X0 + 0x4000, Y0 - 0x2000);
		leader->direction = FACING_RIGHT;
		NPCHAR *npc = Make(233, FACING_LEFT, 1);
		npc->target_x = X0;
		npc->target_y = Y0;
		npc->parent = end == NONE ? nullptr : leader;
		Run(npc);
		const int known_x = end == NONE ? X0 : X0 + 0x4000;
		const int known_y = end == NONE ? Y0 : Y0 - 0x2000;
		EXPECT_EQ(npc->target_x, known_x);
		EXPECT_EQ(npc->target_y, known_y);
		EXPECT_EQ(npc->direction, end == NONE ? FACING_LEFT : FACING_RIGHT);

		leader->x += 0x8000;
		leader->direction = FACING_LEFT;
		if (end == VANISHED)
			leader->npc_code = 3;
		else
			leader->state = 0;
		Run(npc, 50);
		EXPECT_EQ(npc->target_x, known_x);
		EXPECT_EQ(npc->target_y, known_y);
		EXPECT_EQ(npc->direction, end == NONE ? FACING_LEFT : FACING_RIGHT);
	}
}

// Set up it starts at a random speed, rested, at its own random height
// about the leader (Random(-32, 32) pixels): cos, sin and offset drawn in
// that order.
TEST_F(NpcAct220Test, SwarmFollowerStartsAtARandomSpeedAndHeight)
{
	for (unsigned int seed : {5u, 77u, 901u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		msvc_srand(seed);
		const int cos_angle = Random(0, 255);
		const int sin_angle = Random(0, 255);
		const int offset = Random(-32, 32) * 0x200;
		msvc_srand(seed);
		NPCHAR *npc = Make(233);
		npc->target_x = X0;
		npc->target_y = Y0 - offset; // so that it rests level with its height
		Run(npc);
		EXPECT_EQ(npc->counter1, 120);
		EXPECT_EQ(npc->counter2, offset);
		EXPECT_EQ(npc->vx, GetCos(static_cast<unsigned char>(cos_angle)));
		EXPECT_EQ(npc->vy, GetSin(static_cast<unsigned char>(sin_angle)));
	}
}

// --- types 236 and 237: the lobber and its shot -----------------------------------------

// It waits Random(0, 50) frames before it starts watching.
TEST_F(NpcAct220Test, LobberWaitsItsRandomStartBeforeWatching)
{
	for (unsigned int seed : {2u, 31u, 64u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		InitNpChar();
		msvc_srand(seed);
		const int wait = Random(0, 50);
		msvc_srand(seed);
		NPCHAR *npc = Make(236);
		int watching_on = 0;
		for (int frame = 1; frame <= 60 && watching_on == 0; ++frame)
		{
			Run(npc);
			if (npc->action_no == 2)
				watching_on = frame;
		}
		EXPECT_EQ(watching_on, wait + 1);
		EXPECT_EQ(npc->target_y, Y0);
	}
}

// It counts only the frames in which the player is strictly within 0x10000
// either side, 0x14000 above and 0x4000 below; past 80 it winds up.
TEST_F(NpcAct220Test, LobberCountsOnlyAPlayerInItsReach)
{
	const struct
	{
		int dx, dy;
		bool counts;
	} cases[] = {{0xFFFF, 0, true}, {-0xFFFF, -0x13FFF, true}, {0, 0x3FFF, true}, {0x10000, 0, false},
		{-0x10000, 0, false}, {0, -0x14000, false}, {0, 0x4000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(236, FACING_LEFT, 2);
		npc->target_y = Y0;
		npc->action_wait = 80;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.counts ? 10 : 2);
		EXPECT_EQ(npc->action_wait, c.counts ? 0 : 80);
	}
}

// With the player in reach it watches 81 frames, winds up 21, then lobs six
// shots (type 237) ten frames apart, each with sound 39, from 0x1000 ahead
// and 0x1000 up, at 0x400 ahead and 0x400 up; after 61 frames it watches
// again. It faces him, level with him to the left.
TEST_F(NpcAct220Test, LobberLobsSixShotsTowardThePlayer)
{
	for (int dx : {-0x8000, 0x8000, 0})
	{
		SCOPED_TRACE(testing::Message() << "player at " << dx);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(236, FACING_LEFT, 2);
		npc->target_y = Y0;
		gMC.x = X0 + dx;
		gMC.y = Y0;
		const int sign = dx > 0 ? 1 : -1;
		std::vector<int> shot_frames;
		for (int frame = 1; frame <= 170; ++frame)
		{
			const int y = npc->y;
			const size_t before = spawns->size();
			Run(npc);
			if (frame == 81)
			{
				EXPECT_EQ(npc->action_no, 10);
			}
			if (frame == 102)
			{
				EXPECT_EQ(npc->action_no, 20);
			}
			if (frame == 163)
			{
				EXPECT_EQ(npc->action_no, 2);
			}
			if (spawns->size() > before)
			{
				shot_frames.push_back(frame);
				const Spawn &s = spawns->back();
				EXPECT_EQ(s.type, 237);
				EXPECT_EQ(s.x, X0 + sign * 0x1000);
				EXPECT_EQ(s.y, y - 0x1000);
				EXPECT_EQ(s.vx, sign * 0x400);
				EXPECT_EQ(s.vy, -0x400);
				EXPECT_EQ(s.direction, 0);
				EXPECT_EQ(s.parent, nullptr);
				EXPECT_EQ(s.start, 0x100);
			}
			// Its pictures step every 2 frames: watching over 0..1, winding up
			// over 2..3 and lobbing over 4..5, each phase stepping up into its
			// pair from the frame the last one left.
			const int first = frame >= 84 && frame <= 103 ? 2 : (frame >= 104 && frame <= 163 ? 4 : 0);
			if (frame <= 81 || frame >= 84)
			{
				const int top = dx > 0 ? 88 : 64;
				const RECT a = {128 + first * 24, top, 152 + first * 24, top + 24};
				const RECT b = {152 + first * 24, top, 176 + first * 24, top + 24};
				EXPECT_TRUE(RectIs(npc->rect, a) || RectIs(npc->rect, b)) << "frame " << frame;
			}
		}
		EXPECT_EQ(shot_frames, (std::vector<int>{105, 115, 125, 135, 145, 155}));
		EXPECT_EQ(SoundsOf(39), 6);
		EXPECT_EQ(npc->direction, dx > 0 ? FACING_RIGHT : FACING_LEFT);
		EXPECT_EQ(npc->x, X0);
	}
}

// It bobs about its height: 0x10 a frame toward it, at most 0x100.
TEST_F(NpcAct220Test, LobberBobsAboutItsHeight)
{
	NPCHAR *npc = Make(236, FACING_LEFT, 2);
	npc->target_y = Y0 + 0x4000;
	for (int frame = 1; frame <= 40; ++frame)
	{
		Run(npc);
		const int vy = frame * 0x10 < 0x100 ? frame * 0x10 : 0x100;
		ASSERT_EQ(npc->vy, vy) << "frame " << frame;
	}
}

// The shot bursts (five carets 1, sound 21, gone without moving) on any
// solid contact, and on water only once it has flown more than 10 frames.
TEST_F(NpcAct220Test, LobbedShotBurstsOnWallsAndLateOnWater)
{
	const struct
	{
		unsigned int bits;
		int flown;
		bool bursts;
	} cases[] = {{HIT_FLOOR, 0, true}, {HIT_WALL_LEFT, 3, true}, {HIT_CEIL_RISE, 0, true}, {HIT_WATER, 0, false},
		{HIT_WATER, 9, false}, {HIT_WATER, 10, true}, {HIT_DAMAGE, 20, false}, {0, 200, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bits " << c.bits << " flown " << c.flown);
		InitCaret();
		sounds->clear();
		NPCHAR *npc = Make(237, FACING_LEFT, c.flown == 0 ? 0 : 1);
		npc->action_wait = c.flown;
		npc->vx = 0x400;
		npc->vy = -0x400;
		npc->hit_flags = c.bits;
		Run(npc);
		EXPECT_EQ(npc->state == 0, c.bursts);
		EXPECT_EQ(Carets(1), c.bursts ? 5 : 0);
		EXPECT_EQ(CaretsAt(1, X0, Y0), c.bursts ? 5 : 0);
		EXPECT_EQ(SoundsOf(21), c.bursts ? 1 : 0);
		EXPECT_EQ(npc->x, c.bursts ? X0 : X0 + 0x400);
		EXPECT_EQ(npc->y, c.bursts ? Y0 : Y0 - 0x400 + 0x20);
	}
}

// Its arc: 0x20 a frame down, at most 0x5FF.
TEST_F(NpcAct220Test, LobbedShotArcs)
{
	NPCHAR *npc = Make(237);
	npc->vx = -0x400;
	npc->vy = -0x400;
	EXPECT_TRUE(FallsAsExpected(npc, -0x400, 0x20, 0x5FF, 100));
	EXPECT_EQ(npc->x, X0 - 100 * 0x400);
	EXPECT_TRUE(RectIs(npc->rect, {312, 32, 320, 40}));
}

// --- type 238: the ram ------------------------------------------------------------------

// It notices a player strictly within 0x18000 on the side it faces, 0x800
// above and 0x1000 below (a direction other than left or right never).
TEST_F(NpcAct220Test, RamNoticesAPlayerInFrontOfIt)
{
	const struct
	{
		int direction, dx, dy;
		bool notices;
	} cases[] = {{FACING_LEFT, -0x17FFF, 0, true}, {FACING_LEFT, -1, 0, true}, {FACING_LEFT, -0x100, -0x7FF, true},
		{FACING_LEFT, -0x100, 0xFFF, true}, {FACING_LEFT, -0x18000, 0, false}, {FACING_LEFT, 0, 0, false},
		{FACING_LEFT, 0x100, 0, false}, {FACING_LEFT, -0x100, -0x800, false}, {FACING_LEFT, -0x100, 0x1000, false},
		{FACING_RIGHT, 0x17FFF, 0, true}, {FACING_RIGHT, 0x100, 0xFFF, true}, {FACING_RIGHT, 0x18000, 0, false},
		{FACING_RIGHT, -0x100, 0, false}, {FACING_UP, -0x100, 0, false}, {FACING_UP, 0x100, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(238, c.direction);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.notices ? 10 : 1);
		EXPECT_EQ(npc->x, X0);
		EXPECT_TRUE(RectIs(npc->rect, c.notices ? RECT{232, 200, 256, 216} : RECT{184, 200, 208, 216}));
		EXPECT_EQ(npc->view_box.front, 0x2000);
		EXPECT_EQ(npc->view_box.back, 0x1000);
	}
}

// Its thrust: 8 frames of 0xC00 out, deadly (127) only then, four still
// puffs with sound 12 at its end; 51 frames of rest; 12 frames of 0x800
// back (the same 0x6000) with its middle picture; then it waits again.
TEST_F(NpcAct220Test, RamThrustsOutRestsAndDrawsBack)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		const int sign = direction == FACING_LEFT ? -1 : 1;
		NPCHAR *npc = Make(238, direction);
		gMC.x = X0 + sign * 0x8000;
		gMC.y = Y0;
		Run(npc);
		ASSERT_EQ(npc->action_no, 10);
		gMC.x = FAR;
		for (int frame = 1; frame <= 8; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->x, X0 + sign * frame * 0xC00) << "thrust frame " << frame;
			ASSERT_EQ(npc->contact_damage, 127);
			ASSERT_EQ(SpawnsOf(NPC_TYPE_SMOKE), frame == 8 ? 4 : 0);
		}
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(SoundsOf(12), 4);
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_LE(std::abs(s.x - npc->x), 16 * 0x200);
			EXPECT_LE(std::abs(s.y - Y0), 8 * 0x200);
		}
		for (int frame = 1; frame <= 51; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->contact_damage, 0);
			ASSERT_EQ(npc->x, X0 + sign * 0x6000);
		}
		EXPECT_EQ(npc->action_no, 30);
		for (int frame = 1; frame <= 12; ++frame)
		{
			Run(npc);
			ASSERT_EQ(npc->x, X0 + sign * (0x6000 - frame * 0x800)) << "retract frame " << frame;
			ASSERT_EQ(npc->contact_damage, 0);
			if (frame < 12)
			{
				ASSERT_TRUE(RectIs(npc->rect, {208, 200, 232, 216}));
			}
		}
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_TRUE(RectIs(npc->rect, {184, 200, 208, 216}));
	}
}

// Its box reaches 0x2000 behind its position while the player is strictly
// on the side it faces, 0x1000 otherwise.
TEST_F(NpcAct220Test, RamBoxReachesTowardAPlayerInFront)
{
	const struct
	{
		int direction, dx, back;
	} cases[] = {{FACING_LEFT, -1, 0x2000}, {FACING_LEFT, 0, 0x1000}, {FACING_LEFT, 1, 0x1000}, {FACING_RIGHT, 1, 0x2000},
		{FACING_RIGHT, 0, 0x1000}, {FACING_RIGHT, -1, 0x1000}, {FACING_UP, -1, 0x1000}, {FACING_UP, 1, 0x1000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.dx);
		NPCHAR *npc = Make(238, c.direction, 20);
		gMC.x = X0 + c.dx;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->hit_box.back, c.back);
	}
}

} // namespace
} // namespace npctest
