// The moves the behaviours are written with: speed limits and steps, walls,
// the two readings of a facing, the hurt half speed, frames given by a rule,
// a teleport's cut of a frame, the endings, the shot report, the blinking
// idle, a grabber's hold and throw, a bounced shot's fall, a falling block's
// crush, a hopper's watch and landing, the standing set-up, the wander and
// the fall of debris.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NpcActSpy.h"
#include "NpcBehaviourTest.h"
#include "NpcMoves.h"

namespace
{

bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(NpcMoves, ClampsAreSymmetricAndStepsGoDownWhenLevel)
{
	struct Case
	{
		int value, limit, clamped;
	};
	const Case clamps[] = {
		{0x5FF, 0x5FF, 0x5FF}, {0x600, 0x5FF, 0x5FF}, {-0x5FF, 0x5FF, -0x5FF},
		{-0x600, 0x5FF, -0x5FF}, {-1, 0, 0}, {12, 100, 12}};
	for (const Case &c : clamps)
	{
		NPCHAR npc = {};
		npc.vx = c.value;
		npc.vy = -c.value;
		NpcClampVx(&npc, c.limit);
		NpcClampVy(&npc, c.limit);
		EXPECT_EQ(npc.vx, c.clamped) << c.value;
		EXPECT_EQ(npc.vy, -c.clamped) << c.value;
	}

	EXPECT_EQ(NpcStepToward(9, 10, 8), 8);
	EXPECT_EQ(NpcStepToward(10, 10, 8), -8);
	EXPECT_EQ(NpcStepToward(11, 10, 8), -8);
	EXPECT_EQ(NpcStepTowardOrRest(9, 10, 8), 8);
	EXPECT_EQ(NpcStepTowardOrRest(10, 10, 8), 0);
	EXPECT_EQ(NpcStepTowardOrRest(11, 10, 8), -8);

	// The fall cap leaves rising speeds alone; gravity comes before it.
	NPCHAR npc = {};
	npc.vy = 0x5F0;
	NpcFall(&npc, 0x40, 0x5FF);
	EXPECT_EQ(npc.vy, 0x5FF);
	npc.vy = -0x800;
	NpcFall(&npc, 0x40, 0x5FF);
	EXPECT_EQ(npc.vy, -0x7C0);
}

TEST(NpcMoves, WallsTurnTheFacingAndBounceTheSpeed)
{
	struct Case
	{
		unsigned int hit_flags;
		int vx, direction;
		int turned, bounced;
	};
	const Case cases[] = {
		{0, -0x100, FACING_LEFT, FACING_LEFT, -0x100},
		{HIT_WALL_LEFT, -0x100, FACING_LEFT, FACING_RIGHT, 0x100},
		{HIT_WALL_LEFT, 0x100, FACING_UP, FACING_RIGHT, 0x100},
		{HIT_WALL_RIGHT, 0x100, FACING_RIGHT, FACING_LEFT, -0x100},
		{HIT_WALL_RIGHT, -0x100, FACING_RIGHT, FACING_LEFT, -0x100},
		// Between two walls: facing left, and a leftward speed turned twice.
		{HIT_SIDE_WALLS, -0x100, FACING_RIGHT, FACING_LEFT, -0x100},
		{HIT_SIDE_WALLS, 0x100, FACING_RIGHT, FACING_LEFT, -0x100},
		{HIT_FLOOR | HIT_CEILING, -0x100, FACING_RIGHT, FACING_RIGHT, -0x100},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bits " << c.hit_flags << " vx " << c.vx);
		NPCHAR npc = {};
		npc.hit_flags = c.hit_flags;
		npc.vx = c.vx;
		npc.direction = c.direction;
		EXPECT_EQ(NpcTouchingWall(&npc), (c.hit_flags & HIT_SIDE_WALLS) != 0);
		EXPECT_EQ(NpcOnFloor(&npc), (c.hit_flags & HIT_FLOOR) != 0);
		NpcTurnAtWalls(&npc);
		EXPECT_EQ(npc.direction, c.turned);
		NpcBounceAtWalls(&npc);
		EXPECT_EQ(npc.vx, c.bounced);
	}
}

TEST(NpcMoves, TheTwoReadingsOfAFacingDifferOnlyOffTheSides)
{
	struct Case
	{
		int direction, toward_facing, plus_when_right;
	};
	const Case cases[] = {
		{FACING_LEFT, -5, -5}, {FACING_UP, 5, -5}, {FACING_RIGHT, 5, 5}, {FACING_DOWN, 5, -5},
		{FACING_TOWARD_PLAYER, 5, -5}};
	for (const Case &c : cases)
	{
		NPCHAR npc = {};
		npc.direction = c.direction;
		npc.vx = 100;
		EXPECT_EQ(NpcTowardFacing(&npc, 5), c.toward_facing) << c.direction;
		EXPECT_EQ(NpcPlusWhenRight(&npc, 5), c.plus_when_right) << c.direction;
		NpcAccelerateTowardFacing(&npc, 5);
		EXPECT_EQ(npc.vx, 100 + c.toward_facing) << c.direction;
	}
}

TEST(NpcMoves, HalfSpeedWhileHurtRoundsTowardZero)
{
	struct Case
	{
		int vx, vy;
		unsigned char hurt_timer;
		int dx, dy;
	};
	const Case cases[] = {
		{0x101, -0x101, 0, 0x101, -0x101},
		{0x101, -0x101, 16, 0x80, -0x80},
		{-3, 3, 1, -1, 1},
	};
	for (const Case &c : cases)
	{
		NPCHAR npc = {};
		npc.x = 0x1000;
		npc.y = 0x2000;
		npc.vx = c.vx;
		npc.vy = c.vy;
		npc.hurt_timer = c.hurt_timer;
		NpcMoveHalfWhenHurt(&npc);
		EXPECT_EQ(npc.x - 0x1000, c.dx) << c.vx << " hurt " << int(c.hurt_timer);
		EXPECT_EQ(npc.y - 0x2000, c.dy) << c.vy << " hurt " << int(c.hurt_timer);
	}
}

TEST(NpcMoves, FramesByRuleAndShiftedListsDrawNothingOutsideThem)
{
	static const RECT left[2] = {{32, 0, 64, 24}, {0, 0, 32, 24}};
	struct Case
	{
		int direction, frame;
		RECT row, shifted;
	};
	const Case cases[] = {
		{FACING_LEFT, 0, {0, 80, 16, 96}, {32, 0, 64, 24}},
		{FACING_LEFT, 1, {16, 80, 32, 96}, {0, 0, 32, 24}},
		{FACING_RIGHT, 1, {16, 96, 32, 112}, {8, 24, 40, 48}},
		{FACING_UP, 0, {0, 96, 16, 112}, {40, 24, 72, 48}},
		{FACING_RIGHT, 2, {32, 96, 48, 112}, NPC_RECT_NONE},
		{FACING_LEFT, 3, NPC_RECT_NONE, NPC_RECT_NONE},
		{FACING_RIGHT, -1, NPC_RECT_NONE, NPC_RECT_NONE},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " frame " << c.frame);
		NPCHAR npc = {};
		npc.direction = c.direction;
		npc.anim_frame = c.frame;
		NpcSetRectRows(&npc, {0, 80, 16, 16, 3}, 0, 16);
		EXPECT_TRUE(SameRect(npc.rect, c.row));
		NpcSetRectShifted(&npc, left, 8, 24);
		EXPECT_TRUE(SameRect(npc.rect, c.shifted));
	}
	EXPECT_TRUE(SameRect(NpcRowFrame({208, 104, 16, 16, 3}, 2), RECT{240, 104, 256, 120}));
}

TEST(NpcMoves, EndingsAndFrameReset)
{
	NPCHAR parent = {};
	NPCHAR npc = {};
	npc.state = STATE_ALIVE;
	npc.parent = &parent;
	parent.npc_code = 2;
	EXPECT_FALSE(NpcParentVanished(&npc));
	parent.npc_code = NPC_TYPE_PLACEHOLDER;
	EXPECT_TRUE(NpcParentVanished(&npc));

	NpcKill(&npc);
	EXPECT_EQ(npc.state, STATE_ALIVE | NPC_STATE_KILLED);
	NpcRemove(&npc);
	EXPECT_EQ(npc.state, 0);

	npc.anim_wait = 7;
	NpcSetFrame(&npc, 4);
	EXPECT_EQ(npc.anim_frame, 4);
	EXPECT_EQ(npc.anim_wait, 0);
}

// The bob about a home height steps toward it, rests level with it, and
// keeps to its limit both ways.
TEST(NpcMoves, BobAboutAHomeHeight)
{
	const struct
	{
		int y, vy, expected;
	} cases[] = {{100, 0, -8}, {-100, 0, 8}, {0, 5, 5}, {100, -0xFC, -0x100}, {100, -0x100, -0x100},
		{-100, 0xFC, 0x100}, {-100, 0x180, 0x100}};
	for (const auto &c : cases)
	{
		NPCHAR npc = {};
		npc.y = c.y;
		npc.vy = c.vy;
		NpcBobAbout(&npc, 0, 8, 0x100);
		EXPECT_EQ(npc.vy, c.expected) << "y " << c.y << " vy " << c.vy;
		EXPECT_EQ(npc.y, c.y) << "no move";
	}
}

// A loop started by the script: its state and first frame, one frame of the
// animation already counted, the state's frame count kept.
TEST(NpcMoves, LoopStartCountsOneFrameOfItsAnimation)
{
	NPCHAR npc = {};
	npc.action_no = 3;
	npc.action_wait = 12;
	npc.anim_wait = 5;
	NpcStartLoop(&npc, 4, 2);
	EXPECT_EQ(npc.action_no, 4);
	EXPECT_EQ(npc.anim_frame, 2);
	EXPECT_EQ(npc.anim_wait, 1);
	EXPECT_EQ(npc.action_wait, 12);

	// Every 3 frames: the first frame shows two more frames, then three.
	std::vector<int> frames;
	for (int i = 0; i < 5; ++i)
	{
		NpcAnimate(&npc, 2, 2, 5);
		frames.push_back(npc.anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{2, 3, 3, 3, 4}));
}

// The next frame every frame: it wraps to the first frame past the last,
// pulls a frame outside the pair into it, and leaves the animation timer.
TEST(NpcMoves, NextFrameTakesTurnsWithoutTheTimer)
{
	const struct
	{
		int frame, expected;
	} cases[] = {{9, 10}, {10, 9}, {11, 9}, {0, 1}, {8, 9}};
	for (const auto &c : cases)
	{
		NPCHAR npc = {};
		npc.anim_frame = c.frame;
		npc.anim_wait = 7;
		NpcNextFrame(&npc, 9, 10);
		EXPECT_EQ(npc.anim_frame, c.expected) << "from frame " << c.frame;
		EXPECT_EQ(npc.anim_wait, 7);
	}
}

// The teleport's cut keeps action_wait / 4 lines from the top (none below 4)
// and moves the left edge one pixel in while action_wait has the bit of
// value 2.
TEST(NpcMoves, TeleportCutKeepsTheTopLinesAndFlickers)
{
	const struct
	{
		int wait;
		RECT expected;
	} cases[] = {{0, {32, 48, 48, 48}}, {2, {33, 48, 48, 48}}, {3, {33, 48, 48, 48}}, {4, {32, 48, 48, 49}},
		{9, {32, 48, 48, 50}}, {14, {33, 48, 48, 51}}, {63, {33, 48, 48, 63}}, {64, {32, 48, 48, 64}}};
	for (const auto &c : cases)
	{
		NPCHAR npc = {};
		npc.rect = {32, 48, 48, 64};
		npc.action_wait = c.wait;
		NpcTeleportCut(&npc);
		EXPECT_TRUE(SameRect(npc.rect, c.expected)) << "wait " << c.wait;
		EXPECT_EQ(npc.action_wait, c.wait);
	}
}

// The inclusive window takes each of its four bounds and nothing past them.
TEST(NpcMoves, PlayerWithinInclusiveTakesItsBounds)
{
	const struct
	{
		int dx, dy;
		bool within;
	} cases[] = {{0, 0, true}, {-0x3000, 0, true}, {-0x3001, 0, false}, {0x1000, 0, true}, {0x1001, 0, false},
		{0, -0x800, true}, {0, -0x801, false}, {0, 0x400, true}, {0, 0x401, false}};
	NPCHAR npc = {};
	npc.x = 0x40000;
	npc.y = 0x30000;
	const MYCHAR saved = gMC;
	for (const auto &c : cases)
	{
		gMC.x = npc.x + c.dx;
		gMC.y = npc.y + c.dy;
		EXPECT_EQ(NpcPlayerWithinInclusive(&npc, 0x3000, 0x1000, 0x800, 0x400), c.within) << "dx " << c.dx << " dy " << c.dy;
	}
	gMC = saved;
}

// The horizontal window excludes its bounds and ignores the height.
TEST(NpcMoves, PlayerWithinHorizontallyAtAnyHeight)
{
	const struct
	{
		int dx, dy;
		bool within;
	} cases[] = {{0, 0, true}, {0x17FF, 0, true}, {-0x17FF, 0x100000, true}, {0x1800, 0, false},
		{-0x1800, 0, false}, {0x40000, 0, false}};
	NPCHAR npc = {};
	npc.x = 0x40000;
	npc.y = 0x30000;
	const MYCHAR saved = gMC;
	for (const auto &c : cases)
	{
		gMC.x = npc.x + c.dx;
		gMC.y = npc.y + c.dy;
		EXPECT_EQ(NpcPlayerWithinX(&npc, 0x1800), c.within) << "dx " << c.dx << " dy " << c.dy;
	}
	gMC = saved;
}

// A sound only a player in sight hears: played once from its start unless
// the player is hidden, whatever else his state holds.
TEST(NpcMoves, SoundUnlessThePlayerIsHidden)
{
	const MYCHAR saved = gMC;
	const struct
	{
		unsigned char state;
		int heard;
	} cases[] = {{0, 1}, {MY_STATE_HIDDEN, 0}, {static_cast<unsigned char>(~MY_STATE_HIDDEN), 1}, {0xFF, 0}};
	for (const auto &c : cases)
	{
		std::vector<int> &sounds = npctest::RecordSounds();
		gMC.state = c.state;
		NpcSoundUnlessHidden(30);
		EXPECT_EQ(static_cast<int>(sounds.size()), c.heard) << "state " << int(c.state);
		if (c.heard != 0)
		{
			EXPECT_EQ(sounds[0], 30);
		}
		npctest::StopRecordingSounds();
	}
	gMC = saved;
}

// A shot report tells the ally where the shooter is and aims it there for
// Random(80, 100) frames: one draw, whatever the earlier report was.
TEST(NpcMoves, ShotReportNamesTheShooterAndOneDrawOfItsWait)
{
	for (unsigned int seed : {1u, 2u, 40u})
	{
		msvc_srand(seed);
		const int wait = Random(80, 100);
		const int next = Random(0, 0x7FFF);
		NPCHAR npc = {};
		npc.x = 0x12345;
		npc.y = -0x2000;
		gAllyShoot_x = 7;
		gAllyShoot_y = 7;
		gAllyShoot_wait = 3;
		msvc_srand(seed);
		NpcReportShot(&npc);
		EXPECT_EQ(gAllyShoot_x, 0x12345);
		EXPECT_EQ(gAllyShoot_y, -0x2000);
		EXPECT_EQ(gAllyShoot_wait, wait);
		EXPECT_GE(gAllyShoot_wait, 80);
		EXPECT_LE(gAllyShoot_wait, 100);
		EXPECT_EQ(Random(0, 0x7FFF), next);
	}
	gAllyShoot_x = 0;
	gAllyShoot_y = 0;
	gAllyShoot_wait = 0;
}

// The blinking idle: set up with frame 0 and the animation reset, one draw a
// frame while idle, and the blink frame on `held` + 1 frames.
TEST(NpcMoves, IdleAndBlink)
{
	const struct
	{
		int range, value, held;
	} cases[] = {{120, 10, 8}, {50, 0, 3}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "Random(0, " << c.range << ") == " << c.value << ", held " << c.held);
		NPCHAR npc = {};
		npc.anim_frame = 1;
		npc.anim_wait = 4;
		npctest::SeedForFirstDraw(0, c.range, c.value + 1);
		NpcIdleAndBlink(&npc, c.range, c.value, c.held);
		EXPECT_EQ(npc.action_no, 1);
		EXPECT_EQ(npc.anim_frame, 0);
		EXPECT_EQ(npc.anim_wait, 0);
		npctest::SeedForFirstDraw(0, c.range, c.value);
		NpcIdleAndBlink(&npc, c.range, c.value, c.held);
		int shut = 0;
		while (npc.anim_frame == 1 && shut < 100)
		{
			++shut;
			NpcIdleAndBlink(&npc, c.range, c.value, c.held);
		}
		EXPECT_EQ(shut, c.held + 1);
		EXPECT_EQ(npc.action_no, 1);
	}
	NPCHAR other = {};
	other.action_no = 3;
	other.anim_frame = 4;
	NpcIdleAndBlink(&other, 120, 10, 8);
	EXPECT_EQ(other.action_no, 3);
	EXPECT_EQ(other.anim_frame, 4);
}

// A bounced shot falls at 0x40 a frame more and ends with caret 2 where it
// has moved to on its second floor contact in all.
TEST(NpcMoves, BouncedShotEndsOnItsSecondFloor)
{
	InitCaret();
	NPCHAR npc = {};
	npc.state = STATE_ALIVE;
	npc.vx = 0x100;
	npc.vy = 0x10;
	EXPECT_FALSE(NpcBouncedShotFalls(&npc));
	EXPECT_EQ(npc.vy, 0x50);
	EXPECT_EQ(npc.x, 0x100);
	EXPECT_EQ(npc.y, 0x50);
	npc.hit_flags = HIT_FLOOR;
	EXPECT_FALSE(NpcBouncedShotFalls(&npc));
	EXPECT_EQ(npc.counter1, 1);
	EXPECT_TRUE(NpcBouncedShotFalls(&npc));
	EXPECT_EQ(npc.state, 0);
	int carets = 0;
	for (const CARET &caret : gCrt)
		carets += caret.state != 0 && caret.caret_code == CARET_PROJECTILE_END && caret.x == 0x300 && caret.y == 0x50 + 0x90 + 0xD0;
	EXPECT_EQ(carets, 1);
	InitCaret();
}

class NpcMovesGrabber : public npctest::NpcBehaviourTest
{
protected:
	void TearDown() override
	{
		gMC.state = 0;
		NpcBehaviourTest::TearDown();
	}
};

// The grab's reach, bounds excluded, and the grab itself: state 10 with
// frame 5, the player hidden and hurt.
TEST_F(NpcMovesGrabber, ReachAndGrab)
{
	const struct
	{
		int dx, dy;
		bool inside;
	} cases[] = {{0x17FF, -0x17FF, true}, {-0x17FF, 0xFFF, true}, {0x1800, 0, false}, {-0x1800, 0, false},
		{0, -0x1800, false}, {0, 0x1000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(npctest::TYPE_WALKER);
		gMC.x = npctest::X0 + c.dx;
		gMC.y = npctest::Y0 + c.dy;
		EXPECT_EQ(NpcPlayerInGrabReach(npc), c.inside);
	}
	NPCHAR *npc = Make(npctest::TYPE_WALKER, FACING_LEFT, 3);
	npc->action_wait = 12;
	gMC.hurt_timer = 0;
	gMC.life = 9;
	NpcGrabPlayer(npc, 4);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->action_wait, 12);
	EXPECT_EQ(npc->anim_frame, 5);
	EXPECT_TRUE(gMC.state & MY_STATE_HIDDEN);
	EXPECT_EQ(gMC.life, 5);
}

// A grabber's hold: skidding to rest with the player at its place, 101
// frames of holding, then the throw out behind it, both facing the way he
// flies, and 50 frames of rest in all; a plain skid ends in state 0.
TEST_F(NpcMovesGrabber, HoldAndThrow)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT, FACING_DOWN})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		sounds->clear();
		NPCHAR *npc = Make(npctest::TYPE_WALKER, direction, 10);
		npc->vx = 0x100;
		gMC.state = MY_STATE_HIDDEN;
		NpcHoldAndThrowPlayer(npc);
		EXPECT_EQ(npc->vx, 0xCC);
		EXPECT_EQ(gMC.x, npctest::X0);
		EXPECT_EQ(gMC.y, npctest::Y0);
		int skid = 1;
		while (npc->action_no == 10 && skid < 100)
		{
			npc->x += 0x10;
			NpcHoldAndThrowPlayer(npc);
			++skid;
			EXPECT_EQ(gMC.x, npc->x);
		}
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->anim_frame, 5);
		std::vector<int> frames;
		for (int i = 0; i < 100; ++i)
		{
			npc->y += 0x20;
			NpcHoldAndThrowPlayer(npc);
			if (i < 6)
				frames.push_back(npc->anim_frame);
			EXPECT_EQ(gMC.y, npc->y);
		}
		EXPECT_EQ(frames, (std::vector<int>{5, 5, 6, 6, 6, 5}));
		EXPECT_EQ(npc->action_no, 11);
		NpcHoldAndThrowPlayer(npc);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_TRUE(gMC.state & MY_STATE_HIDDEN);
		const int x = gMC.x, y = gMC.y;
		NpcHoldAndThrowPlayer(npc);
		const bool left = direction == FACING_LEFT;
		EXPECT_FALSE(gMC.state & MY_STATE_HIDDEN);
		EXPECT_EQ(SoundsOf(25), 1);
		EXPECT_EQ(gMC.x, x + (left ? 0x800 : -0x800));
		EXPECT_EQ(gMC.vx, left ? 0x5FF : -0x5FF);
		EXPECT_EQ(gMC.y, y - 0x1000);
		EXPECT_EQ(gMC.vy, -0x200);
		EXPECT_EQ(npc->direction, left ? FACING_RIGHT : FACING_LEFT);
		EXPECT_EQ(gMC.direction, npc->direction);
		EXPECT_EQ(npc->anim_frame, 7);
		EXPECT_EQ(npc->action_no, 21);
		for (int i = 0; i < 48; ++i)
			NpcHoldAndThrowPlayer(npc);
		EXPECT_EQ(npc->action_no, 21);
		NpcHoldAndThrowPlayer(npc);
		EXPECT_EQ(npc->action_no, 0);
	}

	NPCHAR *npc = Make(npctest::TYPE_WALKER, FACING_LEFT, 9);
	npc->vx = -0x300;
	gMC.x = 5;
	NpcHoldAndThrowPlayer(npc);
	EXPECT_EQ(npc->vx, -0x300 * 4 / 5);
	EXPECT_EQ(gMC.x, 5) << "a skid leaves the player alone";
	npc->vx = 1;
	NpcHoldAndThrowPlayer(npc);
	EXPECT_EQ(npc->action_no, 0);
}

} // namespace

// A slide along the direction moves one axis by the speed, the four sides
// each their own way, and leaves the record still for any other direction.
TEST(NpcMoves, SlideAlongTheFourDirections)
{
	const struct
	{
		int direction, dx, dy;
	} cases[] = {{FACING_LEFT, -0x80, 0}, {FACING_UP, 0, -0x80}, {FACING_RIGHT, 0x80, 0}, {FACING_DOWN, 0, 0x80},
		{FACING_TOWARD_PLAYER, 0, 0}, {-1, 0, 0}};
	for (const auto &c : cases)
	{
		NPCHAR npc = {};
		npc.x = 1000;
		npc.y = 2000;
		npc.direction = c.direction;
		NpcSlideAlongDirection(&npc, 0x80);
		EXPECT_EQ(npc.x, 1000 + c.dx) << "direction " << c.direction;
		EXPECT_EQ(npc.y, 2000 + c.dy) << "direction " << c.direction;
	}
}

// A falling block crushes only from above: one unit above the player it is
// deadly and not solid; level with him or below, harmless and solid. Its
// other bits stay as they were.
TEST(NpcMoves, CrushOnlyFromAboveThePlayer)
{
	const MYCHAR saved = gMC;
	const struct
	{
		int dy; // the block's y less the player's
		unsigned int bits_before;
		int damage;
		bool solid;
	} cases[] = {{-1, NPC_ATTR_PUSH_HARD | NPC_ATTR_SHOOTABLE, 127, false}, {-0x10000, 0, 127, false},
		{0, NPC_ATTR_SHOOTABLE, 0, true}, {1, NPC_ATTR_PUSH_HARD, 0, true}, {0x10000, 0, 0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dy " << c.dy << " bits " << c.bits_before);
		NPCHAR npc = {};
		npc.y = 0x30000;
		npc.contact_damage = 5;
		npc.attr_bits = c.bits_before;
		gMC.y = npc.y - c.dy;
		NpcCrushWhileAbovePlayer(&npc);
		EXPECT_EQ(npc.contact_damage, c.damage);
		EXPECT_EQ((npc.attr_bits & NPC_ATTR_PUSH_HARD) != 0, c.solid);
		EXPECT_EQ(npc.attr_bits & ~NPC_ATTR_PUSH_HARD, c.bits_before & ~NPC_ATTR_PUSH_HARD);
	}
	gMC = saved;
}

// A hopper's watch with the first hopper's windows (sees within 0xE000 by
// 0xA000, crouches within 0x6000 either side, 0xA000 above, 0x6000 below):
// it faces the player (ties right), counts its first 8 frames on frame 0,
// may crouch on the frame its count reaches 8 and on every frame after, and
// crouches at once when hit. The windows exclude their bounds.
TEST(NpcMoves, HopperWatchCountsEightFramesThenCrouchesWithinReach)
{
	const MYCHAR saved = gMC;
	const struct
	{
		int wait, hurt, dx, dy;
		int frame, state, wait_after, direction;
	} cases[] = {
		{0, 0, 0x100000, 0, 0, 1, 1, FACING_RIGHT},
		{0, 0, 0x100, 0, 0, 1, 1, FACING_RIGHT},     // in reach, but too early
		{7, 0, -0x100, 0, 0, 2, 0, FACING_LEFT},     // its eighth frame counts
		{0, 16, 0x100000, 0, 0, 2, 0, FACING_RIGHT}, // hit
		{8, 1, -0x100000, 0, 0, 2, 0, FACING_LEFT},
		{8, 0, 0, 0, 0, 2, 0, FACING_RIGHT},
		{8, 0, 0x5FFF, 0x5FFF, 0, 2, 0, FACING_RIGHT},
		{8, 0, -0x5FFF, -0x9FFF, 0, 2, 0, FACING_LEFT},
		{8, 0, 0x6000, 0, 1, 1, 8, FACING_RIGHT},  // seen, not in reach
		{8, 0, 0, 0x6000, 1, 1, 8, FACING_RIGHT},  // below by its bound
		{8, 0, 0, -0xA000, 0, 1, 8, FACING_RIGHT}, // above by both bounds
		{20, 0, -0xDFFF, 0x9FFF, 1, 1, 20, FACING_LEFT},
		{8, 0, 0xE000, 0, 0, 1, 8, FACING_RIGHT}, // out of sight
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "wait " << c.wait << " hurt " << c.hurt << " player at " << c.dx << ", "
										<< c.dy);
		NPCHAR npc = {};
		npc.x = 0x40000;
		npc.y = 0x30000;
		npc.action_no = 1;
		npc.action_wait = c.wait;
		npc.hurt_timer = c.hurt;
		npc.anim_frame = 1;
		npc.direction = c.direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		gMC.x = npc.x + c.dx;
		gMC.y = npc.y + c.dy;
		NpcHopperWatch(&npc, 0xE000, 0xA000, 0x6000, 0xA000, 0x6000);
		EXPECT_EQ(npc.anim_frame, c.frame);
		EXPECT_EQ(npc.action_no, c.state);
		EXPECT_EQ(npc.action_wait, c.wait_after);
		EXPECT_EQ(npc.direction, c.direction);
	}
	gMC = saved;
}

// A hopper lands only on a floor: speed gone, frame 0, its watch restarted
// with sound 23; in the air, or against a wall or a ceiling, nothing changes.
TEST(NpcMoves, HopperLandsOnlyOnAFloor)
{
	const struct
	{
		unsigned int hit_flags;
		bool lands;
	} cases[] = {{HIT_FLOOR, true}, {HIT_FLOOR | HIT_WALL_LEFT, true}, {0, false}, {HIT_SIDE_WALLS | HIT_CEILING, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bits " << c.hit_flags);
		std::vector<int> &sounds = npctest::RecordSounds();
		NPCHAR npc = {};
		npc.action_no = 3;
		npc.action_wait = 9;
		npc.anim_frame = 2;
		npc.vx = -0x200;
		npc.vy = 0x300;
		npc.hit_flags = c.hit_flags;
		NpcHopperLand(&npc);
		EXPECT_EQ(npc.action_no, c.lands ? 1 : 3);
		EXPECT_EQ(npc.action_wait, c.lands ? 0 : 9);
		EXPECT_EQ(npc.anim_frame, c.lands ? 0 : 2);
		EXPECT_EQ(npc.vx, c.lands ? 0 : -0x200);
		EXPECT_EQ(npc.vy, 0x300);
		EXPECT_EQ(sounds, c.lands ? std::vector<int>{23} : std::vector<int>{});
		npctest::StopRecordingSounds();
	}
}

// The standing set-up: state 1 with its wait kept, frame 0 with the
// animation reset, and no horizontal speed; the fall speed is left alone.
TEST(NpcMoves, SetUpStandingKeepsTheWaitAndTheFall)
{
	const struct
	{
		int state, wait, frame, anim_wait, vx;
	} cases[] = {{0, 0, 0, 0, 0}, {0, 7, 4, 3, 0x200}, {11, 30, 5, 1, -0x400}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " wait " << c.wait);
		NPCHAR npc = {};
		npc.action_no = c.state;
		npc.action_wait = c.wait;
		npc.anim_frame = c.frame;
		npc.anim_wait = c.anim_wait;
		npc.vx = c.vx;
		npc.vy = 0x123;
		NpcSetUpStanding(&npc);
		EXPECT_EQ(npc.action_no, 1);
		EXPECT_EQ(npc.action_wait, c.wait);
		EXPECT_EQ(npc.anim_frame, 0);
		EXPECT_EQ(npc.anim_wait, 0);
		EXPECT_EQ(npc.vx, 0);
		EXPECT_EQ(npc.vy, 0x123);
	}
}

// Three kinds of wanderer: 60 / 0x200 / every 5 over 2..5 / 32, 30 / 0x400 /
// every 2 over 2..3 / 64, and 60 / 0x100 / every 5 over 0..1 / 32.
namespace
{
constexpr NPC_WANDERER kWanderKinds[] = {{60, 0x200, 4, 2, 5, 32}, {30, 0x400, 1, 2, 3, 64}, {60, 0x100, 4, 0, 1, 32}};
} // namespace

// Idle, it draws twice a frame, the blink first, and a walk drawn in the
// same frame wins; the blink holds its frame 8 more frames.
TEST(NpcMoves, WanderIdleDrawsTheBlinkThenTheWalk)
{
	for (const NPC_WANDERER &kind : kWanderKinds)
	{
		SCOPED_TRACE(testing::Message() << "draw " << kind.draw);
		int blinks = 0, walks = 0;
		for (unsigned int seed = 1; seed <= 3000; ++seed)
		{
			msvc_srand(seed);
			const bool blink = Random(0, kind.draw) == 1;
			const bool walk = Random(0, kind.draw) == 1;
			NPCHAR npc = {};
			npc.action_no = 1;
			npc.action_wait = 5;
			msvc_srand(seed);
			NpcWander(&npc, kind);
			const int state = walk ? 10 : blink ? 2
												: 1;
			ASSERT_EQ(npc.action_no, state) << "seed " << seed;
			ASSERT_EQ(npc.anim_frame, state == 1 ? 0 : 1) << "seed " << seed;
			ASSERT_EQ(npc.action_wait, state == 1 ? 5 : 0) << "seed " << seed;
			blinks += state == 2;
			walks += state == 10;
		}
		EXPECT_GT(blinks, 0);
		EXPECT_GT(walks, 0);

		NPCHAR npc = {};
		npc.action_no = 2;
		npc.anim_frame = 1;
		int held = 0;
		while (npc.action_no == 2 && held < 100)
		{
			NpcWander(&npc, kind);
			++held;
		}
		EXPECT_EQ(held, 9);
		EXPECT_EQ(npc.action_no, 1);
		EXPECT_EQ(npc.anim_frame, 0);
	}
}

// A walk draws its start count (0..16), then its direction (odd: left); it
// runs walk_end - count + 1 frames at its speed from its first walk frame,
// a new frame every walk_wait + 1 frames, wrapping after the last, and
// falls by 0x20 a frame all along; then it is back in state 0.
TEST(NpcMoves, WanderWalksItsCountFromItsFirstFrame)
{
	for (const NPC_WANDERER &kind : kWanderKinds)
	{
		for (unsigned int seed : {1u, 2u, 3u, 4u})
		{
			SCOPED_TRACE(testing::Message() << "speed " << kind.speed << " seed " << seed);
			msvc_srand(seed);
			const int count = Random(0, 16);
			const bool left = Random(0, 9) % 2 != 0;
			NPCHAR npc = {};
			npc.action_no = 10;
			npc.anim_frame = 7;
			npc.anim_wait = 3;
			msvc_srand(seed);
			const int frames = kind.walk_end - count + 1;
			const int span = kind.walk_last - kind.walk_first + 1;
			for (int k = 1; k <= frames; ++k)
			{
				NpcWander(&npc, kind);
				ASSERT_EQ(npc.direction, left ? FACING_LEFT : FACING_RIGHT);
				ASSERT_EQ(npc.vx, left ? -kind.speed : kind.speed);
				ASSERT_EQ(npc.anim_frame, kind.walk_first + (k / (kind.walk_wait + 1)) % span) << "frame " << k;
				ASSERT_EQ(npc.action_no, k < frames ? 11 : 0) << "frame " << k;
			}
			EXPECT_EQ(npc.x, (left ? -kind.speed : kind.speed) * frames);
			EXPECT_EQ(npc.vy, std::min(0x20 * frames, 0x5FF));
		}
	}
}

// A wall ahead turns a walker round at its speed; a wall behind it, or any
// wall for one facing neither way, changes nothing but the speed's sign.
TEST(NpcMoves, WanderTurnsOnlyAtTheWallAhead)
{
	const struct
	{
		int direction;
		unsigned int hit_flags;
		int turned, sign;
	} cases[] = {{FACING_LEFT, HIT_WALL_LEFT, FACING_RIGHT, 1}, {FACING_LEFT, HIT_WALL_RIGHT, FACING_LEFT, -1},
		{FACING_RIGHT, HIT_WALL_RIGHT, FACING_LEFT, -1}, {FACING_RIGHT, HIT_WALL_LEFT, FACING_RIGHT, 1},
		{FACING_UP, HIT_SIDE_WALLS, FACING_UP, 1}, {FACING_LEFT, 0, FACING_LEFT, -1}};
	for (const NPC_WANDERER &kind : kWanderKinds)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "speed " << kind.speed << " direction " << c.direction << " bits "
											<< c.hit_flags);
			NPCHAR npc = {};
			npc.action_no = 11;
			npc.direction = c.direction;
			npc.hit_flags = c.hit_flags;
			NpcWander(&npc, kind);
			EXPECT_EQ(npc.direction, c.turned);
			EXPECT_EQ(npc.vx, c.sign * kind.speed);
			EXPECT_EQ(npc.action_wait, 1);
		}
	}
}

class NpcMovesDebris : public npctest::NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		saved_height = gMap.height;
		ResetQuake();
	}
	void TearDown() override
	{
		gMap.height = saved_height;
		ResetQuake();
		NpcBehaviourTest::TearDown();
	}

	short saved_height = 0;
};

// The fall of debris: 0x40 a frame up to 0x700 with no move of its own; the
// map is met only below y 0x10000 (the y itself excluded); on the floor the
// landing sound, quake 10, a bounce up at 0x200 into state 110 with the wait
// kept, and the puffs 0x2000 lower, each drawing its vertical speed, its
// horizontal speed, then its x offset; in state 110 it gathers 0x40 a frame
// without a cap and goes past two rows below the map's bottom. Other states
// are left alone.
TEST_F(NpcMovesDebris, FallsMeetsTheMapLandsAndFallsOut)
{
	const struct
	{
		int sound, puffs;
	} cases[] = {{26, 4}, {12, 2}, {12, 4}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "sound " << c.sound << " puffs " << c.puffs);
		const struct
		{
			int y, vy_before, vy_after;
			bool meets_map;
		} falls[] = {{0x8000, 0, 0x40, false}, {0x10000, 0x6F0, 0x700, false}, {0x10001, 0x700, 0x700, true}};
		for (const auto &f : falls)
		{
			SCOPED_TRACE(testing::Message() << "y " << f.y);
			NPCHAR *npc = Make(0, FACING_LEFT, 100);
			npc->attr_bits = NPC_ATTR_NO_MAP;
			npc->y = f.y;
			npc->vy = f.vy_before;
			EXPECT_TRUE(NpcDebrisFall(npc, c.sound, c.puffs));
			EXPECT_EQ(npc->vy, f.vy_after);
			EXPECT_EQ(npc->y, f.y);
			EXPECT_EQ((npc->attr_bits & NPC_ATTR_NO_MAP) == 0, f.meets_map);
			EXPECT_EQ(npc->action_no, 100);
		}

		for (unsigned int seed : {1u, 77u})
		{
			SCOPED_TRACE(testing::Message() << "seed " << seed);
			msvc_srand(seed);
			std::vector<npctest::Spawn> expected;
			for (int i = 0; i < c.puffs; ++i)
			{
				const int vy = Random(-0x600, 0);
				const int vx = Random(-341, 341);
				const int dx = Random(-12, 12);
				expected.push_back({NPC_TYPE_SMOKE, npctest::X0 + dx * 0x200, 0x20000 + 0x2000, vx, vy, 0, nullptr, 0x100});
			}
			const int next = Random(0, 0x7FFF);
			spawns->clear();
			sounds->clear();
			ResetQuake();
			NPCHAR *npc = Make(0, FACING_LEFT, 100);
			npc->y = 0x20000;
			npc->action_wait = 7;
			npc->hit_flags = HIT_FLOOR;
			msvc_srand(seed);
			EXPECT_TRUE(NpcDebrisFall(npc, c.sound, c.puffs));
			EXPECT_EQ(Random(0, 0x7FFF), next);
			EXPECT_EQ(npc->action_no, 110);
			EXPECT_EQ(npc->action_wait, 7);
			EXPECT_EQ(npc->vy, -0x200);
			EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
			EXPECT_EQ(npc->y, 0x20000);
			EXPECT_EQ(*sounds, std::vector<int>{c.sound});
			EXPECT_EQ(gFrame.quake, 10);
			const auto fields = [](const std::vector<npctest::Spawn> &list) {
				std::vector<std::vector<long long>> all;
				for (const npctest::Spawn &s : list)
					all.push_back({s.type, s.x, s.y, s.vx, s.vy, s.direction, s.parent != nullptr, s.start});
				return all;
			};
			EXPECT_EQ(fields(*spawns), fields(expected));
		}
	}

	gMap.height = 10;
	const struct
	{
		int y, vy_before, vy_after;
		bool stays;
	} outs[] = {{12 * 0x2000, 0x700, 0x740, true}, {12 * 0x2000 + 1, -0x200, -0x1C0, false}};
	for (const auto &o : outs)
	{
		SCOPED_TRACE(testing::Message() << "falling out from y " << o.y);
		NPCHAR *npc = Make(0, FACING_LEFT, 110);
		npc->y = o.y;
		npc->vy = o.vy_before;
		EXPECT_EQ(NpcDebrisFall(npc, 26, 4), o.stays);
		EXPECT_EQ(npc->vy, o.vy_after);
		EXPECT_EQ(npc->y, o.y);
		EXPECT_EQ(npc->state != 0, o.stays);
	}

	NPCHAR *npc = Make(0, FACING_LEFT, 11);
	npc->attr_bits = NPC_ATTR_NO_MAP;
	npc->y = 0x20000;
	npc->hit_flags = HIT_FLOOR;
	spawns->clear();
	EXPECT_TRUE(NpcDebrisFall(npc, 26, 4));
	EXPECT_EQ(npc->vy, 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(spawns->empty());
}
