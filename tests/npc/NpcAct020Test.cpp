// NPC behaviours 020 to 039: the outcomes of the objects, the hopping and
// fluttering flyers (24, 28), the moving block (25), the diving flyer (26),
// the characters who react to the player (29, 30), the hanging flyer (31),
// the bouncing shot (33), the spitting enemy (35) and the jumping shooter
// (36), and their rows of the sweep of every built type.
#include <gtest/gtest.h>

#include <vector>

#include "Caret.h"
#include "Frame.h"
#include "NpcAct.h"
#include "NpcActSpy.h"
#include "NpcEngineSupport.h"

namespace npctest
{
namespace
{

constexpr int X0 = 0x40000;
constexpr int Y0 = 0x30000;

class NpcAct020Test : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		gFrame.quake = 0;
		spawns = &RecordSpawns();
		sounds = &RecordSounds();
	}
	void TearDown() override
	{
		StopRecordingSounds();
		StopRecordingSpawns();
		gFrame.quake = 0;
		NpcTest::TearDown();
	}

	NPCHAR *Make(int type, int direction, int action = 0)
	{
		NPCHAR *npc = Place(170, type, X0, Y0);
		npc->direction = direction;
		npc->action_no = action;
		return npc;
	}

	static void Run(NPCHAR *npc)
	{
		gpNpcFuncTbl[npc->npc_code](npc);
	}

	static void Run(NPCHAR *npc, int frames)
	{
		for (int i = 0; i < frames; ++i)
			Run(npc);
	}

	// The player at this offset from the NPC.
	static void PutPlayer(const NPCHAR *npc, int dx, int dy)
	{
		gMC.x = npc->x + dx;
		gMC.y = npc->y + dy;
	}

	static int CountCarets(int kind)
	{
		int count = 0;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == kind)
				++count;
		return count;
	}

	static int CountAlive(int type)
	{
		int count = 0;
		for (const NPCHAR &npc : gNPC)
			if ((npc.state & STATE_ALIVE) && npc.npc_code == type)
				++count;
		return count;
	}

	std::vector<Spawn> *spawns = nullptr;
	std::vector<int> *sounds = nullptr;
};

bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const RECT &r, const RECT &want)
{
	if (SameRect(r, want))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
										 << " want " << want.left << "," << want.top << "," << want.right << ","
										 << want.bottom;
}

// --- the objects --------------------------------------------------------------

// Type 21 shows one picture in every direction; facing right it moves down
// a tile on its first frame, and only then.
TEST_F(NpcAct020Test, Type21SitsATileLowerFacingRight)
{
	const struct
	{
		int direction;
		int y_after;
	} cases[] = {
		{FACING_LEFT, 0x30000},
		{FACING_UP, 0x30000},
		{FACING_RIGHT, 0x32000},
		{FACING_DOWN, 0x30000},
	};
	const RECT picture = {224, 40, 240, 48};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(21, c.direction);
		for (int frame = 0; frame < 5; ++frame)
		{
			Run(npc);
			EXPECT_EQ(npc->y, c.y_after) << "frame " << frame;
			EXPECT_EQ(npc->x, 0x40000);
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_TRUE(SameRect(npc->rect, picture)) << "frame " << frame;
		}
	}
}

// Type 22 rests on its first picture; in state 1 (from the script) it
// changes picture every frame; in any other state it keeps the one it has.
TEST_F(NpcAct020Test, Type22FlickersOnlyWhileTheScriptRunsIt)
{
	const RECT rest = {240, 16, 264, 48};
	const RECT lit = {248, 152, 272, 184};
	struct Case
	{
		const char *name;
		int state;
		int frame_before;
		std::vector<bool> lit; // the picture of each of the frames that follow
	};
	const Case cases[] = {
		{"resting", 0, 1, {false, false, false}},
		{"switched on", 1, 0, {true, false, true, false}},
		{"switched on while lit", 1, 1, {false, true, false}},
		{"another state, lit", 2, 1, {true, true, true}},
		{"another state, dark", 7, 0, {false, false}},
	};
	for (const Case &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << c.name << ", direction " << direction);
			NPCHAR *npc = Make(22, direction, c.state);
			npc->anim_frame = c.frame_before;
			for (size_t i = 0; i < c.lit.size(); ++i)
			{
				Run(npc);
				EXPECT_TRUE(SameRect(npc->rect, c.lit[i] ? lit : rest)) << "frame " << i;
				EXPECT_EQ(npc->action_no, c.state) << "it never changes its own state";
			}
			EXPECT_EQ(npc->x, 0x40000);
			EXPECT_EQ(npc->y, 0x30000);
		}
	}
}

// The pictures of the animated and still objects, frame after frame from
// their first, and that none of them moves.
TEST_F(NpcAct020Test, ObjectsShowTheirPicturesInTurn)
{
	struct Case
	{
		int type;
		int direction;
		int state;
		std::vector<RECT> rects; // one a frame from the first
	};
	const RECT lamp0 = {288, 40, 320, 64};
	const RECT lamp2 = {288, 64, 320, 88};
	const RECT lampLeft = {288, 16, 320, 40};
	const Case cases[] = {
		// every 4 frames over three frames, the left list one picture
		{20, FACING_RIGHT, 0, {lamp0, lamp0, lamp0, lamp0, lamp0, lamp0, lamp0, lamp2, lamp2, lamp2, lamp2, lamp0}},
		{20, FACING_LEFT, 0, {lampLeft, lampLeft, lampLeft, lampLeft, lampLeft, lampLeft, lampLeft, lampLeft}},
		// 4-pixel strips, a new one every 2 frames, eight of them
		{23,
			FACING_LEFT,
			0,
			{{264, 16, 288, 20},
				{264, 20, 288, 24},
				{264, 20, 288, 24},
				{264, 24, 288, 28},
				{264, 24, 288, 28},
				{264, 28, 288, 32},
				{264, 28, 288, 32},
				{264, 32, 288, 36},
				{264, 32, 288, 36},
				{264, 36, 288, 40},
				{264, 36, 288, 40},
				{264, 40, 288, 44},
				{264, 40, 288, 44},
				{264, 44, 288, 48},
				{264, 44, 288, 48},
				{264, 16, 288, 20}}},
		{27, FACING_RIGHT, 0, {{96, 64, 128, 88}, {96, 64, 128, 88}}},
		// every 3 frames over two
		{32,
			FACING_RIGHT,
			0,
			{{32, 96, 48, 112},
				{32, 96, 48, 112},
				{48, 96, 64, 112},
				{48, 96, 64, 112},
				{48, 96, 64, 112},
				{32, 96, 48, 112}}},
		{34, FACING_LEFT, 0, {{192, 48, 224, 64}}},
		{34, FACING_RIGHT, 0, {{192, 184, 224, 200}}},
		{34, FACING_DOWN, 0, {{192, 184, 224, 200}}},
		// every 2 frames over two
		{37, FACING_LEFT, 0, {{192, 64, 208, 80}, {208, 64, 224, 80}, {208, 64, 224, 80}, {192, 64, 208, 80}}},
		// every 4 frames over four
		{38,
			FACING_LEFT,
			0,
			{{128, 64, 144, 80},
				{128, 64, 144, 80},
				{128, 64, 144, 80},
				{144, 64, 160, 80},
				{144, 64, 160, 80},
				{144, 64, 160, 80},
				{144, 64, 160, 80},
				{160, 64, 176, 80}}},
		{39, FACING_LEFT, 0, {{224, 64, 240, 80}, {224, 64, 240, 80}}},
		{39, FACING_RIGHT, 0, {{240, 64, 256, 80}}},
		{39, FACING_UP, 0, {{240, 64, 256, 80}}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		InitNpChar();
		NPCHAR *npc = Make(c.type, c.direction, c.state);
		for (size_t i = 0; i < c.rects.size(); ++i)
		{
			Run(npc);
			EXPECT_TRUE(RectIs(npc->rect, c.rects[i])) << "frame " << i;
		}
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
	}
}

// Type 38 put out by the script (state 10): a burst of 8 puffs of death
// smoke where it stands, then it draws nothing but stays alive.
TEST_F(NpcAct020Test, Type38PutOutLeavesSmokeAndDrawsNothing)
{
	NPCHAR *npc = Make(38, FACING_LEFT, 10);
	npc->view_box.back = 0x1000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	EXPECT_EQ(CountAlive(NPC_TYPE_SMOKE), 8);
	Run(npc, 20);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	EXPECT_EQ(CountAlive(NPC_TYPE_SMOKE), 8) << "the smoke comes once";
}

// --- 24 and 28, the hopping flyers -----------------------------------------

// When a resting flyer (state 1) watches the player and when it jumps.
TEST_F(NpcAct020Test, HoppersWatchAndJumpAtThePlayer)
{
	struct Case
	{
		int type;
		int wait; // action_wait before the frame
		int dx;   // the player's offset
		int dy;
		bool hurt;
		int state; // after the frame
		int frame;
		int direction; // FACING_DOWN: as placed
	};
	const Case cases[] = {
		// rested: the near window jumps, the wider one watches
		{24, 8, 0, 0, false, 2, 0, FACING_RIGHT}, // level: faces right
		{24, 8, 0xBFFF, 0, false, 2, 0, FACING_RIGHT},
		{24, 8, 0xC000, 0, false, 1, 1, FACING_RIGHT},
		{24, 8, -0xC000, 0, false, 1, 1, FACING_LEFT},
		{24, 8, -0xFFFF, 0, false, 1, 1, FACING_LEFT},
		{24, 8, 0x10000, 0, false, 1, 0, FACING_DOWN},
		{24, 8, 0, -0xBFFF, false, 2, 0, FACING_RIGHT},
		{24, 8, 0, -0xC000, false, 1, 1, FACING_RIGHT},
		{24, 8, 0, -0x10000, false, 1, 0, FACING_DOWN},
		{24, 8, 0, 0x5FFF, false, 2, 0, FACING_RIGHT},
		{24, 8, 0, 0x6000, false, 1, 0, FACING_DOWN},
		{24, 8, 0x30000, 0, true, 2, 0, FACING_DOWN},
		// still settling: only a hit jumps, until the 8th frame
		{24, 3, 0, 0, false, 1, 0, FACING_DOWN},
		{24, 3, 0x30000, 0, true, 2, 0, FACING_DOWN},
		{24, 7, 0, 0, false, 2, 0, FACING_DOWN},
		{24, 7, 0xC000, 0, false, 1, 0, FACING_DOWN},
		// the small one has the same windows
		{28, 8, 0xBFFF, 0x5FFF, false, 2, 0, FACING_RIGHT},
		{28, 8, 0xC000, 0, false, 1, 1, FACING_RIGHT},
		{28, 8, 0, 0x6000, false, 1, 0, FACING_DOWN},
		{28, 3, 0, 0, false, 1, 0, FACING_DOWN},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " wait " << c.wait << " dx " << c.dx << " dy "
										<< c.dy << " hurt " << c.hurt);
		NPCHAR *npc = Make(c.type, FACING_DOWN, 1);
		npc->action_wait = c.wait;
		npc->hurt_timer = c.hurt ? 16 : 0;
		PutPlayer(npc, c.dx, c.dy);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->direction, c.direction);
		if (c.state == 2)
		{
			EXPECT_EQ(npc->action_wait, 0);
		}
	}
}

// The crouch (state 2) lasts 8 frames; the 9th leaps toward the player with
// the type's speed, and the tail's gravity is added in the same frame.
TEST_F(NpcAct020Test, HoppersLeapTowardThePlayer)
{
	struct Case
	{
		int type;
		int dx; // the player's offset
		int vx;
		int vy; // after the leap's frame
		int direction;
	};
	const Case cases[] = {
		{24, -1, -0x100, -0x5FF + 0x20, FACING_LEFT},
		{24, 0, 0x100, -0x5FF + 0x20, FACING_RIGHT},
		{24, 0x8000, 0x100, -0x5FF + 0x20, FACING_RIGHT},
		{28, -0x8000, -0x100, -0x4CC + 0x40, FACING_LEFT},
		{28, 5, 0x100, -0x4CC + 0x40, FACING_RIGHT},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " dx " << c.dx);
		NPCHAR *npc = Make(c.type, FACING_DOWN, 2);
		PutPlayer(npc, c.dx, 0x40000);
		Run(npc, 8);
		EXPECT_EQ(npc->action_no, 2) << "still crouching after 8 frames";
		EXPECT_EQ(npc->vx, 0);
		npc->vy = 0;
		npc->y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_EQ(npc->anim_frame, 2);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
	}
}

// The rise turns into the flutter once vy passes the type's mark; the
// flutter holds the height it began at without gravity, ends after 100
// frames or on touching a wall or the ceiling, and the fall ends on a floor.
TEST_F(NpcAct020Test, HoppersFlutterThenDropAndLand)
{
	struct Case
	{
		int type;
		int mark;     // the rise flutters once vy is above this
		int damage;   // contact damage of the fall
		int quake;    // of the landing
		int floor_vy; // vy after a flutter frame on a floor, level with its height
		int gravity;  // of the tail
	};
	const Case cases[] = {
		{24, 0x200, 12, 30, 0x10, 0x20},
		{28, 0x100, 3, 0, -0x200 + 0x10, 0x40},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		gFrame.quake = 0;
		// At the mark it still rises with gravity.
		NPCHAR *npc = Make(c.type, FACING_LEFT, 3);
		PutPlayer(npc, 0x4000, 0);
		npc->vy = c.mark;
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_EQ(npc->vy, c.mark + c.gravity);

		// Past it: the flight step in place of the tail.
		npc = Make(c.type, FACING_LEFT, 3);
		PutPlayer(npc, 0x4000, 0);
		npc->vy = c.mark + 1;
		npc->vx = 0x100;
		Run(npc);
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_EQ(npc->anim_frame, 3);
		EXPECT_EQ(npc->target_y, Y0);
		const int vy = c.mark + 1 + 0x10 > 0x200 ? 0x200 : c.mark + 1 + 0x10;
		EXPECT_EQ(npc->vy, vy) << "seeking down from its own height, limited to 0x200";
		EXPECT_EQ(npc->vx, 0x120) << "toward the player";
		EXPECT_EQ(npc->y, Y0 + vy);

		// On a floor, level with its height.
		npc->y = Y0;
		npc->vy = 0;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->vy, c.floor_vy);
		npc->hit_flags = 0;

		// 100 frames of flutter (the first above) without touching anything.
		Run(npc, 99);
		EXPECT_EQ(npc->action_no, 4);
		npc->vx = -0x101;
		Run(npc);
		EXPECT_EQ(npc->action_no, 5);
		EXPECT_EQ(npc->anim_frame, 2);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ(npc->vx, -0x80) << "halved toward zero";

		// The landing.
		npc->hit_flags = HIT_FLOOR;
		npc->vy = 0x300;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(npc->contact_damage, 2);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_EQ(gFrame.quake, c.quake);
	}
}

// A wall on either side or the ceiling ends the flutter at once; a floor
// alone does not.
TEST_F(NpcAct020Test, HoppersFlutterEndsOnWallsAndCeiling)
{
	const struct
	{
		unsigned int flags;
		int state;
	} cases[] = {
		{HIT_WALL_LEFT, 5},
		{HIT_CEILING, 5},
		{HIT_WALL_RIGHT, 5},
		{HIT_FLOOR, 4},
		{HIT_WATER, 4},
		{0, 4},
	};
	for (int type : {24, 28})
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << type << " flags " << c.flags);
			NPCHAR *npc = Make(type, FACING_LEFT, 4);
			npc->target_y = Y0;
			npc->hit_flags = c.flags;
			PutPlayer(npc, 0x4000, 0);
			Run(npc);
			EXPECT_EQ(npc->action_no, c.state);
		}
	}
}

// --- 25, the moving block ---------------------------------------------------

// One cycle: wait 150 frames, rise 64 pixels, wait, rise 64, wait, sink 64,
// wait, sink 64, and back to its first state at its starting height; the
// animation runs only while it moves.
TEST_F(NpcAct020Test, Type25ClimbsTwoLegsAndReturns)
{
	const struct
	{
		int frames; // frames run from the first
		int state;
		int dy; // offset from the starting height
	} checkpoints[] = {
		{1, 1, 0},
		{150, 1, 0},
		{151, 2, 0},
		{215, 2, -0x8000},
		{216, 3, -0x8000},
		{366, 3, -0x8000},
		{367, 4, -0x8000},
		{432, 5, -0x10000},
		{583, 6, -0x10000},
		{648, 7, -0x8000},
		{799, 8, -0x8000},
		{863, 8, 0},
		{864, 1, 0},
		{864 + 151, 2, 0},
		{864 + 215, 2, -0x8000},
	};
	NPCHAR *npc = Make(25, FACING_LEFT);
	int run = 0;
	int frame_when_waiting = -1;
	for (const auto &c : checkpoints)
	{
		while (run < c.frames)
		{
			Run(npc);
			++run;
			if (npc->action_no % 2 == 1)
			{
				if (frame_when_waiting >= 0 && npc->action_wait > 1)
				{
					EXPECT_EQ(npc->anim_frame, frame_when_waiting) << "frame " << run;
				}
				frame_when_waiting = npc->anim_frame;
			}
		}
		SCOPED_TRACE(testing::Message() << "after " << c.frames << " frames");
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_EQ(npc->x, X0 + 0x1000);
	}
}

// While it moves its two pictures change every 2 frames.
TEST_F(NpcAct020Test, Type25AnimatesWhileMoving)
{
	NPCHAR *npc = Make(25, FACING_RIGHT, 2);
	const RECT a = {256, 64, 288, 80};
	const RECT b = {256, 80, 288, 96};
	const RECT want[] = {a, b, b, a, a, b};
	for (size_t i = 0; i < sizeof(want) / sizeof(want[0]); ++i)
	{
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, want[i])) << "frame " << i;
	}
	EXPECT_EQ(npc->y, Y0 - 6 * 0x200);
}

// --- 26, the diving flyer ---------------------------------------------------

// Its first frame picks a hover point within 8 pixels of the spawn point
// and a random drift, in this order of draws: the angle of vx, then of vy.
TEST_F(NpcAct020Test, Type26PicksItsHoverPoint)
{
	for (unsigned int seed : {0u, 5u, 77u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		InitNpChar();
		NPCHAR *npc = Make(26, FACING_LEFT);
		PutPlayer(npc, 0x20000, 0);
		msvc_srand(seed);
		const int a = Random(0, 255);
		const int b = Random(0, 255);
		const int tx = X0 + GetCos(static_cast<unsigned char>(a + 64)) * 8;
		const int ty = Y0 + GetSin(static_cast<unsigned char>(b + 64)) * 8;
		int vx = GetCos(static_cast<unsigned char>(a)) + (X0 > tx ? -0x10 : (X0 < tx ? 0x10 : 0));
		int vy = GetSin(static_cast<unsigned char>(b)) + (Y0 > ty ? -0x10 : (Y0 < ty ? 0x10 : 0));
		vx = vx > 0x200 ? 0x200 : (vx < -0x200 ? -0x200 : vx);
		vy = vy > 0x200 ? 0x200 : (vy < -0x200 ? -0x200 : vy);
		msvc_srand(seed);
		Run(npc);
		EXPECT_EQ(npc->target_x, tx);
		EXPECT_EQ(npc->target_y, ty);
		EXPECT_LE(tx - X0, 0x1000);
		EXPECT_GE(tx - X0, -0x1000);
		EXPECT_EQ(npc->counter1, 120);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->x, X0 + vx);
		EXPECT_EQ(npc->y, Y0 + vy);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
	}
}

// It dives on the player passing below it, from its very first frame.
TEST_F(NpcAct020Test, Type26DivesOnThePlayerBelow)
{
	const struct
	{
		int dx;
		int dy;
		bool dives;
	} cases[] = {
		{0, 0x4000, true},
		{0xFFF, 0x100, true},
		{-0xFFF, 0xBFFF, true},
		{0x1000, 0x4000, false},
		{-0x1000, 0x4000, false},
		{0, 0xC000, false},
		{0, 0, false},
		{0, -0x4000, false},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
		InitNpChar();
		NPCHAR *npc = Make(26, FACING_LEFT);
		npc->attr_bits = NPC_ATTR_NO_MAP | NPC_ATTR_SHOOTABLE;
		PutPlayer(npc, c.dx, c.dy);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.dives ? 3 : 1);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_NO_MAP) == 0, c.dives);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		if (c.dives)
		{
			EXPECT_EQ(npc->vy, 0);
			EXPECT_EQ(npc->y, Y0) << "no vertical move on the frame the dive starts";
			EXPECT_EQ(npc->anim_frame, 3);
			// Facing the player: the right row unless he is to the left.
			EXPECT_TRUE(RectIs(npc->rect, c.dx < 0 ? RECT{80, 80, 96, 96} : RECT{80, 96, 96, 112}));
		}
	}
}

// The dive falls with gravity 0x40 up to 0x5FF; on a floor it flies again
// with its speed doubled, and may dive again only 120 frames later.
TEST_F(NpcAct020Test, Type26HoversAfterLandingBeforeItDivesAgain)
{
	NPCHAR *npc = Make(26, FACING_LEFT, 3);
	npc->counter1 = 120;
	npc->vx = 0x30;
	Run(npc, 30);
	EXPECT_EQ(npc->vy, 0x5FF);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_TRUE(RectIs(npc->rect, {80, 80, 96, 96}));

	npc->hit_flags = HIT_FLOOR;
	const int y = npc->y;
	const int x = npc->x;
	Run(npc);
	npc->hit_flags = 0;
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(npc->vx, 0x60);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(npc->y, y);
	EXPECT_EQ(npc->x, x + 0x60);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);

	// The player right below it all the time.
	for (int frame = 1; frame < 120; ++frame)
	{
		PutPlayer(npc, 0, 0x4000);
		Run(npc);
		ASSERT_EQ(npc->action_no, 1) << "hover frame " << frame;
	}
	PutPlayer(npc, 0, 0x4000);
	Run(npc);
	EXPECT_EQ(npc->action_no, 3) << "the 120th frame after the landing";
}

// --- 29 and 30, the characters ------------------------------------------------

// Type 29 looks up while the player is near.
TEST_F(NpcAct020Test, Type29LooksUpAtThePlayerNearby)
{
	const struct
	{
		int dx;
		int dy;
		bool looks;
	} cases[] = {
		{0, 0, true},
		{0x5FFF, 0, true},
		{0x6000, 0, false},
		{-0x5FFF, 0x1FFF, true},
		{-0x6000, 0, false},
		{0, -0x5FFF, true},
		{0, -0x6000, false},
		{0, 0x2000, false},
	};
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "direction " << direction << " dx " << c.dx << " dy " << c.dy);
			NPCHAR *npc = Make(29, direction);
			PutPlayer(npc, c.dx, c.dy);
			Run(npc);
			const RECT left[2] = {{0, 192, 16, 216}, {16, 192, 32, 216}};
			const RECT right[2] = {{0, 216, 16, 240}, {16, 216, 32, 240}};
			EXPECT_TRUE(RectIs(npc->rect, (direction == FACING_LEFT ? left : right)[c.looks ? 1 : 0]));
		}
	}
}

// Type 30 standing (facing left) blinks: the blink picture for 9 frames.
TEST_F(NpcAct020Test, Type30StandingBlinks)
{
	NPCHAR *npc = Make(30, FACING_LEFT);
	SeedForFirstDraw(0, 120, 10);
	const RECT open = {48, 0, 64, 16};
	const RECT shut = {48, 16, 64, 32};
	for (int frame = 0; frame < 9; ++frame)
	{
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, shut)) << "frame " << frame;
	}
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, open));
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->y, Y0);
}

// Type 30 lying (any other direction) sits a tile lower and breathes out
// caret 5 above itself every 101 frames.
TEST_F(NpcAct020Test, Type30LyingBreathesCarets)
{
	for (int direction : {FACING_UP, FACING_RIGHT, FACING_DOWN})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitCaret();
		NPCHAR *npc = Make(30, direction);
		Run(npc, 100);
		EXPECT_EQ(npc->y, Y0 + 0x2000);
		EXPECT_TRUE(RectIs(npc->rect, {0, 32, 16, 48}));
		EXPECT_EQ(CountCarets(5), 0);
		Run(npc);
		EXPECT_EQ(CountCarets(5), 1);
		int found = 0;
		for (const CARET &caret : gCrt)
		{
			if (caret.state != 0 && caret.caret_code == 5)
			{
				EXPECT_EQ(caret.x, X0);
				EXPECT_EQ(caret.y, Y0 + 0x2000 - 0x400);
				++found;
			}
		}
		EXPECT_EQ(found, 1);
		Run(npc, 101);
		EXPECT_EQ(CountCarets(5), 2);
		EXPECT_EQ(npc->y, Y0 + 0x2000) << "it never moves";
	}
}

// --- 31, the hanging flyer ----------------------------------------------------

// Hanging, it wakes with the player right below; awake, it drops when the
// player moves more than 0x2800 away or a shot hits it.
TEST_F(NpcAct020Test, Type31WakesAndDrops)
{
	struct Case
	{
		int state;
		int dx;
		int dy;
		bool hurt;
		int state_after;
		int frame_after;
	};
	const Case cases[] = {
		{1, 0, 0xBFFF, false, 3, 0},
		{1, 0xFFF, 0x100, false, 3, 0},
		{1, 0x1000, 0x4000, false, 1, 0},
		{1, 0, 0xC000, false, 1, 0},
		{1, 0, -0x1000, false, 1, 0},
		{1, 0, -0xFFF, false, 3, 0},
		{3, 0x2800, 0, false, 3, 0},
		{3, 0x2801, 0, false, 4, 1},
		{3, -0x2801, 0, false, 4, 1},
		{3, -0x2800, 0x8000, false, 3, 0},
		{3, 0, 0x4000, true, 4, 1},
		// blinking, it does not look for the player below
		{2, 0, 0x4000, false, 2, 0},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " dx " << c.dx << " dy " << c.dy);
		NPCHAR *npc = Make(31, FACING_LEFT, c.state);
		npc->hurt_timer = c.hurt ? 16 : 0;
		PutPlayer(npc, c.dx, c.dy);
		SeedForFirstDraw(0, 120, 0); // no blink
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state_after);
		EXPECT_EQ(npc->anim_frame, c.frame_after);
		EXPECT_EQ(npc->y, Y0) << "no move before the fall";
	}
}

// The fall (gravity 0x20) turns to flight after 20 frames once it is below
// the player's y - 0x2000, with its speed kept, or on a floor with vy -0x200.
TEST_F(NpcAct020Test, Type31FallTurnsToFlight)
{
	// Level with the player: 19 frames fall, the 20th flies.
	NPCHAR *npc = Make(31, FACING_LEFT, 4);
	PutPlayer(npc, 0x4000, 0);
	Run(npc, 19);
	EXPECT_EQ(npc->action_no, 4);
	const int y_before = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_EQ(npc->vy, 20 * 0x20);
	EXPECT_EQ(npc->target_y, y_before);
	EXPECT_EQ(npc->anim_frame, 2);

	// The player far below: it falls on until a floor.
	npc = Make(31, FACING_LEFT, 4);
	gMC.x = X0;
	gMC.y = Y0 + 0x100000;
	Run(npc, 60);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->vy, 0x5FF);
	npc->hit_flags = HIT_FLOOR;
	const int y_floor = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_EQ(npc->vy, -0x200);
	EXPECT_EQ(npc->target_y, y_floor);
	EXPECT_EQ(npc->y, y_floor - 0x200);
}

// Flying it chases the player for good: no hanging again, facing him (right
// when level), speeds limited to 0x200, floors and ceilings bounce it.
TEST_F(NpcAct020Test, Type31FliesAfterThePlayer)
{
	struct Case
	{
		int dx;
		unsigned int flags;
		int vx_before;
		int vy_before;
		int dy_target; // target_y - y
		int vx;
		int vy;
		int direction;
	};
	const Case cases[] = {
		{0x1000, 0, 0, 0, 0, 0x10, 0, FACING_RIGHT},
		{-0x1000, 0, 0, 0, 0, -0x10, 0, FACING_LEFT},
		{0, 0, 0x50, 0, 0, 0x50, 0, FACING_RIGHT},
		{0x1000, 0, 0x1F8, 0, 0, 0x200, 0, FACING_RIGHT},
		{0x1000, 0, 0, 0, 0x100, 0x10, 0x10, FACING_RIGHT},
		{0x1000, 0, 0, 0x1F8, 0x100, 0x10, 0x200, FACING_RIGHT},
		{0x1000, 0, 0, 0, -0x100, 0x10, -0x10, FACING_RIGHT},
		{0x1000, HIT_FLOOR, 0, 0x100, 0, 0x10, -0x200, FACING_RIGHT},
		{0x1000, HIT_CEILING, 0, -0x100, 0, 0x10, 0x200, FACING_RIGHT},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " flags " << c.flags << " vx " << c.vx_before);
		NPCHAR *npc = Make(31, FACING_LEFT, 5);
		npc->vx = c.vx_before;
		npc->vy = c.vy_before;
		npc->target_y = Y0 + c.dy_target;
		npc->hit_flags = c.flags;
		PutPlayer(npc, c.dx, -0x8000);
		Run(npc);
		EXPECT_EQ(npc->action_no, 5);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
	}
}

// --- 33, the bouncing shot ------------------------------------------------------

// Walls end it (it still moves that frame), floors bounce it, ceilings do
// not stop it, and it ends after 250 frames.
TEST_F(NpcAct020Test, Type33BouncesAndEnds)
{
	struct Case
	{
		unsigned int flags;
		int age;
		int vy; // after the frame
		bool alive;
		int carets;
	};
	const Case cases[] = {
		{0, 0, 0x100 + 0x2A, true, 0},
		{HIT_FLOOR, 0, -0x3D6, true, 0},
		{HIT_CEILING, 0, 0x100 + 0x2A, true, 0},
		{HIT_CEILING | HIT_FLOOR, 0, -0x3D6, true, 0},
		{HIT_WATER, 249, 0x100 + 0x2A, true, 0},
		{HIT_WALL_LEFT, 0, 0x100, false, 1},
		{HIT_WALL_RIGHT | HIT_FLOOR, 0, 0x100, false, 1},
		{0, 250, 0x100 + 0x2A, false, 1},
		{HIT_WALL_LEFT, 250, 0x100, false, 2},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags << " age " << c.age);
		InitCaret();
		NPCHAR *npc = Make(33, FACING_LEFT, 0);
		npc->vx = 0x80;
		npc->vy = 0x100;
		npc->hit_flags = c.flags;
		npc->action_wait = c.age;
		Run(npc);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->x, X0 + 0x80);
		EXPECT_EQ(npc->y, Y0 + c.vy);
		EXPECT_EQ((npc->state & STATE_ALIVE) != 0, c.alive);
		EXPECT_EQ(CountCarets(CARET_PROJECTILE_END), c.carets);
	}
}

// Falling with no cap, it keeps bouncing off a floor until its age runs out.
TEST_F(NpcAct020Test, Type33LivesFor250Frames)
{
	NPCHAR *npc = Make(33, FACING_RIGHT, 0);
	for (int frame = 1; frame <= 250; ++frame)
	{
		npc->hit_flags = frame % 30 == 0 ? static_cast<unsigned int>(HIT_FLOOR) : 0u;
		Run(npc);
		ASSERT_TRUE(npc->state & STATE_ALIVE) << "frame " << frame;
	}
	EXPECT_EQ(npc->vy, -0x3D6 + 10 * 0x2A) << "bounced on frame 240, then ten frames of gravity";
	Run(npc);
	EXPECT_FALSE(npc->state & STATE_ALIVE);
}

// --- 35, the spitting enemy -------------------------------------------------------

// A hit spits one type 103 in front of it; after 20 frames it can spit again.
TEST_F(NpcAct020Test, Type35SpitsWhenHit)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		spawns->clear();
		NPCHAR *npc = Make(35, direction);
		npc->life = 100;
		Run(npc);
		EXPECT_TRUE(spawns->empty());
		npc->hurt_timer = 16;
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		const Spawn &s = (*spawns)[0];
		EXPECT_EQ(s.type, 103);
		EXPECT_EQ(s.x, X0 + (direction == FACING_LEFT ? -0x1000 : 0x1000));
		EXPECT_EQ(s.y, Y0 + 0x1000);
		EXPECT_EQ(s.vx, 0);
		EXPECT_EQ(s.vy, 0);
		EXPECT_EQ(s.direction, direction);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc, 20);
		EXPECT_EQ(npc->action_no, 2) << "still hit while the timer runs";
		EXPECT_EQ(spawns->size(), 1u);
		npc->hurt_timer = 0;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
	}
}

// Below 90 life it dies where it stands, in any of its first three states:
// debris and experience, and a corpse that stays, cannot be shot and deals
// no damage; no flag is set.
TEST_F(NpcAct020Test, Type35DiesIntoACorpse)
{
	const struct
	{
		int state;
		int life;
		bool dies;
	} cases[] = {
		{0, 89, true},
		{1, 89, true},
		{2, 10, true},
		{0, 90, false},
		{1, 90, false},
		{2, 200, false},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " life " << c.life);
		InitNpChar();
		InitFlags();
		NPCHAR *npc = Make(35, FACING_LEFT, c.state);
		npc->life = c.life;
		npc->exp = 6;
		npc->flag_no = 321;
		npc->contact_damage = 5;
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS;
		npc->view_box.back = 0x1800;
		Run(npc);
		EXPECT_TRUE(npc->state & STATE_ALIVE);
		EXPECT_FALSE(npc->state & NPC_STATE_KILLED);
		EXPECT_FALSE(GetNPCFlag(321));
		if (c.dies)
		{
			EXPECT_EQ(npc->action_no, 3);
			EXPECT_EQ(npc->action_wait, 1);
			EXPECT_EQ(npc->anim_frame, 2);
			EXPECT_EQ(npc->contact_damage, 0);
			EXPECT_EQ(npc->attr_bits, NPC_ATTR_BLOCK_SHOTS);
			EXPECT_EQ(CountAlive(NPC_TYPE_SMOKE), 8);
			EXPECT_EQ(CountAlive(NPC_TYPE_CRYSTAL), 2) << "6 experience: a crystal of 5 and one of 1";
			EXPECT_TRUE(RectIs(npc->rect, {144, 64, 168, 96}));
		}
		else
		{
			EXPECT_NE(npc->action_no, 3);
			EXPECT_EQ(CountAlive(NPC_TYPE_SMOKE), 0);
			EXPECT_EQ(npc->contact_damage, 5);
		}
	}
}

// The corpse twitches (frames 3, 2, 3, 2 at 50, 53, 60 and 63 frames of its
// count) and rests after 100; it dies only once.
TEST_F(NpcAct020Test, Type35CorpseTwitchesTwice)
{
	NPCHAR *npc = Make(35, FACING_RIGHT, 1);
	npc->life = 0;
	npc->exp = 1;
	Run(npc); // dies, count 1
	const int smoke = CountAlive(NPC_TYPE_SMOKE);
	std::vector<int> changes; // counts at which the frame changes
	int frame = npc->anim_frame;
	while (npc->action_no == 3)
	{
		Run(npc);
		if (npc->anim_frame != frame)
		{
			changes.push_back(npc->action_wait);
			frame = npc->anim_frame;
		}
		ASSERT_LT(npc->action_wait, 200);
	}
	EXPECT_EQ(changes, (std::vector<int>{50, 53, 60, 63}));
	EXPECT_EQ(npc->action_wait, 101);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_TRUE(RectIs(npc->rect, {144, 96, 168, 128}));
	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(CountAlive(NPC_TYPE_SMOKE), smoke) << "no second death";
	EXPECT_TRUE(npc->state & STATE_ALIVE);
}

// --- 36, the jumping shooter --------------------------------------------------------

// On the ground it waits 12 frames, then fires three aimed shots 17 frames
// apart, and 4 frames later jumps at the player. Each frame on the ground
// is as a floor leaves it: vy 0 at the same height.
TEST_F(NpcAct020Test, Type36FiresAVolleyThenJumps)
{
	NPCHAR *npc = Make(36, FACING_RIGHT);
	npc->life = 100;
	gMC.x = X0 - 0x6400;
	gMC.y = Y0 - 0x3000;
	auto ground = [&]() {
		npc->vy = 0;
		npc->y = Y0;
		Run(npc);
	};
	for (int i = 0; i < 13; ++i)
		ground();
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->anim_frame, 1);
	EXPECT_EQ(npc->counter1, 3);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_TRUE(RectIs(npc->rect, {40, 0, 80, 24}));

	for (int shot = 0; shot < 3; ++shot)
	{
		SCOPED_TRACE(testing::Message() << "shot " << shot);
		for (int i = 0; i < 16; ++i)
			ground();
		EXPECT_EQ(spawns->size(), static_cast<size_t>(shot));
		const unsigned int seed = 40 + shot;
		msvc_srand(seed);
		const int angle = (GetArktan(X0 - gMC.x, Y0 + 0x800 - gMC.y) + Random(-16, 16)) & 0xFF;
		msvc_srand(seed);
		ground();
		ASSERT_EQ(spawns->size(), static_cast<size_t>(shot + 1));
		const Spawn &s = spawns->back();
		EXPECT_EQ(s.type, 11);
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0 + 0x800);
		EXPECT_EQ(s.vx, GetCos(static_cast<unsigned char>(angle)));
		EXPECT_EQ(s.vy, GetSin(static_cast<unsigned char>(angle)));
		EXPECT_EQ(s.direction, 0);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
		EXPECT_EQ(npc->counter1, 2 - shot);
	}
	EXPECT_EQ(npc->action_no, 3);

	for (int i = 0; i < 3; ++i)
		ground();
	EXPECT_EQ(npc->action_no, 3);
	npc->vy = 0;
	npc->y = Y0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->anim_frame, 3);
	EXPECT_EQ(npc->vy, -0x5CD) << "no gravity on the jump's frame";
	EXPECT_EQ(npc->vx, -0x100) << "a hundredth of the way to the player";
	EXPECT_EQ(npc->y, Y0 - 0x5CD);
	EXPECT_EQ(npc->x, X0 - 0x100);
	EXPECT_EQ(spawns->size(), 3u);
}

// The jump's speed is a hundredth of the way to the player, rounded toward
// zero; the facing is judged before the move, a tie facing left.
TEST_F(NpcAct020Test, Type36JumpsAHundredthOfTheWay)
{
	const struct
	{
		int dx; // the player's offset
		int vx;
		int direction;
	} cases[] = {{-150, -1, FACING_LEFT}, {150, 1, FACING_RIGHT}, {-99, 0, FACING_LEFT}, {0x6400, 0x100, FACING_RIGHT},
		{0, 0, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx);
		NPCHAR *npc = Make(36, FACING_RIGHT, 3);
		npc->life = 100;
		npc->action_wait = 3;
		PutPlayer(npc, c.dx, 0);
		Run(npc);
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// At the top of the jump a healthy one hovers (no gravity, facing kept) for
// 100 frames; with 60 life or less it drops at once.
TEST_F(NpcAct020Test, Type36HoversOnlyWhileHealthy)
{
	for (int life : {61, 60})
	{
		SCOPED_TRACE(testing::Message() << "life " << life);
		NPCHAR *npc = Make(36, FACING_RIGHT, 4);
		npc->life = life;
		npc->vy = -0x200;
		npc->vx = 0x40;
		PutPlayer(npc, -0x10000, 0);
		Run(npc);
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_EQ(npc->vy, -0x200 + 0x33);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		npc->direction = FACING_RIGHT;
		const int y = npc->y;
		Run(npc);
		if (life > 60)
		{
			EXPECT_EQ(npc->action_no, 5);
			EXPECT_EQ(npc->anim_frame, 4);
			EXPECT_EQ(npc->target_y, y);
			EXPECT_EQ(npc->vy, -0x200 + 0x33) << "no gravity";
			EXPECT_EQ(npc->direction, FACING_RIGHT) << "facing kept";
			EXPECT_TRUE(RectIs(npc->rect, {160, 72, 200, 96}));
			// Hovering: vy seeks its height by 0x40 a frame, limited to 0x200.
			Run(npc);
			EXPECT_EQ(npc->vy, -0x200 + 0x33 + 0x40);
			Run(npc, 99);
			EXPECT_EQ(npc->action_no, 5);
			EXPECT_LE(npc->vy, 0x200);
			EXPECT_GE(npc->vy, -0x200);
			EXPECT_EQ(npc->vx, 0x40) << "the jump's speed kept";
			EXPECT_EQ(npc->direction, FACING_RIGHT);
			Run(npc);
			EXPECT_EQ(npc->action_no, 6);
			EXPECT_EQ(npc->anim_frame, 3);
			EXPECT_EQ(npc->direction, FACING_LEFT) << "the drop faces the player again";
		}
		else
		{
			EXPECT_EQ(npc->action_no, 6);
			EXPECT_EQ(npc->vy, -0x200 + 0x33 * 2);
			EXPECT_EQ(npc->direction, FACING_LEFT);
		}
	}
}

// The hover's pictures alternate every 2 frames.
TEST_F(NpcAct020Test, Type36HoverAnimates)
{
	NPCHAR *npc = Make(36, FACING_LEFT, 5);
	npc->life = 100;
	npc->anim_frame = 4;
	npc->target_y = Y0;
	const RECT a = {160, 48, 200, 72};
	const RECT b = {200, 48, 240, 72};
	const RECT want[] = {a, b, b, a, a, b};
	for (size_t i = 0; i < sizeof(want) / sizeof(want[0]); ++i)
	{
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, want[i])) << "frame " << i;
	}
}

// Dropping it hurts only a player below it; landing shakes the screen and
// bursts into 8 puffs of smoke and then 8 bouncing shots.
TEST_F(NpcAct020Test, Type36LandsWithABurstOfShots)
{
	NPCHAR *npc = Make(36, FACING_LEFT, 6);
	PutPlayer(npc, 0, 0x2001);
	Run(npc);
	EXPECT_EQ(npc->contact_damage, 10);
	PutPlayer(npc, 0, 0x2000);
	Run(npc);
	EXPECT_EQ(npc->contact_damage, 0);

	npc->x = X0;
	npc->y = Y0;
	npc->vx = 0x80;
	npc->vy = 0x300;
	PutPlayer(npc, 0, 0x8000);
	npc->hit_flags = HIT_FLOOR;
	spawns->clear();
	msvc_srand(9);
	std::vector<Spawn> want;
	for (int i = 0; i < 8; ++i)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		const int dy = Random(-12, 12);
		const int dx = Random(-12, 12);
		want.push_back({4, X0 + dx * 0x200, Y0 + dy * 0x200, vx, vy, 0, nullptr, 0x100});
	}
	for (int i = 0; i < 8; ++i)
	{
		const int vy = Random(-0x400, 0);
		const int vx = Random(-0x400, 0x400);
		const int dy = Random(-12, 12);
		const int dx = Random(-12, 12);
		want.push_back({33, X0 + dx * 0x200, Y0 + dy * 0x200, vx, vy, 0, nullptr, 0x100});
	}
	msvc_srand(9);
	Run(npc);
	EXPECT_EQ(npc->action_no, 7);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(gFrame.quake, 30);
	ASSERT_EQ(spawns->size(), want.size());
	for (size_t i = 0; i < want.size(); ++i)
	{
		SCOPED_TRACE(testing::Message() << "spawn " << i);
		const Spawn &s = (*spawns)[i];
		EXPECT_EQ(s.type, want[i].type);
		EXPECT_EQ(s.x, want[i].x);
		EXPECT_EQ(s.y, want[i].y);
		EXPECT_EQ(s.vx, want[i].vx);
		EXPECT_EQ(s.vy, want[i].vy);
		EXPECT_EQ(s.direction, 0);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
	}

	// It rests 3 frames without moving sideways, then starts over.
	npc->hit_flags = 0;
	Run(npc, 3);
	EXPECT_EQ(npc->action_no, 7);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_TRUE(RectIs(npc->rect, {80, 0, 120, 24}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->anim_frame, 2) << "the frame stays until the volley";
}

// --- sounds -----------------------------------------------------------------------

// The sounds of one frame of each move that makes one, and of the frames
// around it that make none.
TEST_F(NpcAct020Test, MovesPlayTheirSounds)
{
	struct Case
	{
		const char *name;
		int type;
		int state;
		int wait;
		int frame;
		int anim_wait;
		unsigned int flags;
		int life;
		std::vector<int> sounds;
	};
	const Case cases[] = {
		// the leap after the crouch, and the crouch's last frame before it
		{"24 leaps", 24, 2, 8, 0, 0, 0, 100, {108}},
		{"24 still crouching", 24, 2, 7, 0, 0, 0, 100, {}},
		{"28 leaps", 28, 2, 8, 0, 0, 0, 100, {30}},
		// the flutter's beat: on the frames whose count is 1 after 4n
		{"24 flutter, count 1", 24, 4, 0, 3, 0, 0, 100, {110}},
		{"24 flutter, count 5", 24, 4, 4, 3, 0, 0, 100, {110}},
		{"24 flutter, count 2", 24, 4, 1, 3, 0, 0, 100, {}},
		{"28 flutter, count 1", 28, 4, 0, 3, 0, 0, 100, {109}},
		{"28 flutter, count 4", 28, 4, 3, 3, 0, 0, 100, {}},
		{"24 flutter ends on a wall", 24, 4, 0, 3, 0, HIT_WALL_LEFT, 100, {}},
		// the landings
		{"24 lands", 24, 5, 0, 2, 0, HIT_FLOOR, 100, {26}},
		{"28 lands", 28, 5, 0, 2, 0, HIT_FLOOR, 100, {23}},
		{"24 falls on", 24, 5, 0, 2, 0, 0, 100, {}},
		// 35's death
		{"35 dies", 35, 1, 0, 0, 0, 0, 89, {71}},
		{"35 lives", 35, 1, 0, 0, 0, 0, 90, {}},
		// 36: a shot of the volley, the hover's wrap, the landing
		{"36 fires", 36, 2, 16, 1, 0, 0, 100, {39}},
		{"36 before the shot", 36, 2, 15, 1, 0, 0, 100, {}},
		{"36 hover wraps to 4", 36, 5, 0, 5, 1, 0, 100, {47}},
		{"36 hover steps to 5", 36, 5, 0, 4, 1, 0, 100, {}},
		{"36 lands", 36, 6, 0, 3, 0, HIT_FLOOR, 100, {26, 25}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		InitNpChar();
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->action_wait = c.wait;
		npc->anim_frame = c.frame;
		npc->anim_wait = c.anim_wait;
		npc->hit_flags = c.flags;
		npc->life = c.life;
		npc->counter1 = 3;
		npc->target_y = Y0;
		PutPlayer(npc, 0x4000, 0x8000);
		sounds->clear();
		Run(npc);
		EXPECT_EQ(*sounds, c.sounds);
	}
}

// --- frames outside their lists ---------------------------------------------------

// States that keep the frame they were given (by the script or a type
// change) draw nothing when it lies outside the type's list, instead of a
// picture from past its end.
TEST_F(NpcAct020Test, FramesOutsideTheListDrawNothing)
{
	const struct
	{
		int type;
		int direction;
		int state;
		int frame;
	} cases[] = {
		{22, FACING_LEFT, 2, 2}, {22, FACING_RIGHT, 5, -1}, {25, FACING_LEFT, 1, 2}, {25, FACING_RIGHT, 3, 9},
		{29, FACING_LEFT, 2, 2}, {29, FACING_RIGHT, 7, 5}, {30, FACING_LEFT, 4, 3}, {35, FACING_RIGHT, 4, 4},
		{35, FACING_LEFT, 9, -2}, {31, FACING_RIGHT, 9, 5}, {24, FACING_LEFT, 9, 6}, {36, FACING_RIGHT, 9, 6}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state << " frame " << c.frame);
		NPCHAR *npc = Make(c.type, c.direction, c.state);
		npc->life = 100;
		npc->action_wait = 2;
		npc->anim_frame = c.frame;
		npc->rect = {1, 2, 3, 4};
		PutPlayer(npc, 0x40000, 0x40000);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	}
}

} // namespace
} // namespace npctest
