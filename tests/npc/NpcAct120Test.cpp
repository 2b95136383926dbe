// NPC behaviours 120 to 139: the pictures, the dozing and blinking
// creatures, the fighter the script starts and any hit knocks down, the
// gunner's shot, the gate block and the sliding door, the hidden item, the
// critter that runs and is inspected only on a new press of Down, the short
// effects and sparks, the wagging and calling creatures, the shelled crawler,
// the hopping thrower, the rider on the player's back and the character
// that hovers and teleports.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Bullet.h"
#include "Frame.h"
#include "KeyControl.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

// A spawn with every argument as expected.
testing::AssertionResult SpawnIs(const Spawn &s, const Spawn &e)
{
	if (s.type == e.type && s.x == e.x && s.y == e.y && s.vx == e.vx && s.vy == e.vy && s.direction == e.direction && s.parent == e.parent && s.start == e.start)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "spawn of " << s.type << " at " << s.x << ", " << s.y << " speed " << s.vx
									   << ", " << s.vy << " direction " << s.direction << " start " << s.start;
}

class NpcAct120Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		memset(gBul, 0, sizeof(gBul));
		gFrame.quake = 0;
		gKey = 0;
		gKeyTrg = 0;
	}
	void TearDown() override
	{
		memset(gBul, 0, sizeof(gBul));
		gFrame.quake = 0;
		gKey = 0;
		gKeyTrg = 0;
		NpcBehaviourTest::TearDown();
	}

	// Seeds the generator so that the next `frames` draws of Random(0, 120)
	// miss 10: no blink starts in them.
	static void SeedWithoutBlink(int frames)
	{
		for (unsigned int seed = 0;; ++seed)
		{
			msvc_srand(seed);
			bool blinks = false;
			for (int i = 0; i < frames; ++i)
				blinks = blinks || Random(0, 120) == 10;
			if (!blinks)
			{
				msvc_srand(seed);
				return;
			}
		}
	}

	// Back on its place, still, as on a floor (no map pass runs here).
	static void Stand(NPCHAR *npc)
	{
		npc->y = Y0;
		npc->vy = 0;
	}

	// The player at (dx, dy) from the NPC's place.
	static void PlayerAt(int dx, int dy)
	{
		gMC.x = X0 + dx;
		gMC.y = Y0 + dy;
	}
};

// --- pictures and sleepers --------------------------------------------------------

// The still pictures, by direction.
TEST_F(NpcAct120Test, PicturesByDirection)
{
	const struct
	{
		int type, direction;
		RECT rect;
	} cases[] = {{120, FACING_LEFT, {64, 0, 80, 16}}, {120, FACING_RIGHT, {64, 16, 80, 32}},
		{121, FACING_RIGHT, {112, 0, 128, 16}}, {121, FACING_UP, {112, 0, 128, 16}},
		{125, FACING_LEFT, {0, 96, 16, 112}}, {125, FACING_RIGHT, {16, 96, 32, 112}},
		{131, FACING_LEFT, {144, 144, 160, 160}}, {131, FACING_RIGHT, {144, 160, 160, 176}},
		{137, FACING_LEFT, {96, 136, 128, 188}}, {137, FACING_RIGHT, {96, 136, 128, 188}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction);
		npc->life = 1000;
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
	}
}

// The sleepers breathe out (caret 5) on their 101st frame and every 101
// frames after.
TEST_F(NpcAct120Test, SleepersBreatheEvery101Frames)
{
	const struct
	{
		int type, direction;
	} cases[] = {{121, FACING_RIGHT}, {131, FACING_LEFT}, {131, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		InitCaret();
		NPCHAR *npc = Make(c.type, c.direction);
		Run(npc, 100);
		EXPECT_EQ(Carets(5), 0);
		EXPECT_EQ(npc->action_wait, 100);
		Run(npc);
		EXPECT_EQ(Carets(5), 1);
		EXPECT_EQ(npc->action_wait, 0);
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == 5)
			{
				EXPECT_EQ(caret.x, X0);
				EXPECT_EQ(caret.y, Y0);
			}
		InitCaret();
		Run(npc, 100);
		EXPECT_EQ(Carets(5), 0);
		Run(npc);
		EXPECT_EQ(Carets(5), 1);
	}
}

// The blinking types show their blink frame on 9 frames (the frame the draw
// hits 10 and 8 more), then their first frame again; type 132 blinks the
// same way after the script quiets it (state 10).
TEST_F(NpcAct120Test, BlinkersHoldTheBlinkEightFrames)
{
	const struct
	{
		int type, state;
		RECT open, blink;
	} cases[] = {{121, 0, {0, 0, 16, 16}, {16, 0, 32, 16}}, {122, 0, {0, 0, 16, 16}, {16, 0, 32, 16}},
		{126, 0, {48, 144, 64, 160}, {64, 144, 80, 160}}, {130, 0, {48, 144, 64, 160}, {64, 144, 80, 160}},
		{132, 0, {48, 144, 64, 160}, {64, 144, 80, 160}}, {132, 10, {48, 144, 64, 160}, {64, 144, 80, 160}},
		{133, 0, {176, 32, 192, 48}, {192, 32, 208, 48}}, {136, 0, {48, 144, 64, 160}, {64, 144, 80, 160}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state);
		// Far off to the left, so that the types that face the player face
		// left.
		gMC.x = -FAR;
		gMC.direction = FACING_LEFT;
		gMC.anim_frame = 0;
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		SeedForFirstDraw(0, 120, 10);
		for (int frame = 1; frame <= 9; ++frame)
		{
			Run(npc);
			EXPECT_TRUE(RectIs(npc->rect, c.blink)) << "frame " << frame;
		}
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.open));
	}
}

// --- the fighter (122) ------------------------------------------------------------

// Standing, it turns to a player within 0x4000 either side, 0x4000 above and
// 0x2000 below (bounds excluded; level with him it faces right); it keeps
// its facing for one farther off.
TEST_F(NpcAct120Test, Type122TurnsToAPlayerCloseBy)
{
	const struct
	{
		int dx, dy, direction;
	} cases[] = {{0x3FFF, 0, FACING_RIGHT}, {-0x3FFF, -0x3FFF, FACING_LEFT}, {-0x100, 0x1FFF, FACING_LEFT},
		{0, 0, FACING_RIGHT}, {0x4000, 0, FACING_UP}, {-0x4000, 0, FACING_UP}, {-0x100, -0x4000, FACING_UP},
		{-0x100, 0x2000, FACING_UP}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PlayerAt(c.dx, c.dy);
		NPCHAR *npc = Make(122, FACING_UP, 1);
		SeedWithoutBlink(1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// Once the script has started the fight, any damage at all knocks type 122
// down: in its pause, its run and its hop before it lands, but not while it
// only stands, and not on the frame its hop lands.
TEST_F(NpcAct120Test, Type122IsKnockedDownByAnyDamageWhileFighting)
{
	const struct
	{
		int state;
		unsigned int floor;
		bool knocked;
	} cases[] = {{11, 0, true}, {13, 0, true}, {14, 0, true}, {15, 0, true}, {15, HIT_FLOOR, false},
		{1, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " floor " << c.floor);
		NPCHAR *npc = Make(122, FACING_LEFT, c.state);
		npc->life = 999;
		npc->action_wait = 20;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->hit_flags = c.floor;
		Run(npc);
		EXPECT_EQ(npc->action_no == 20, c.knocked) << "state " << npc->action_no;
		if (c.knocked)
		{
			EXPECT_EQ(npc->vy, -0x200 + 0x20);
			EXPECT_TRUE(npc->anim_frame == 6 || npc->anim_frame == 7);
			EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		}
	}
}

// Knocked down, it lands lying (frame 8 after frame 6, 9 after 7), harmless,
// for Random(300, 400) frames, then gets up with full life, shootable, and
// fights on.
TEST_F(NpcAct120Test, Type122LiesThenGetsUpWithFullLife)
{
	const struct
	{
		int frame, lying;
		RECT left, right;
	} cases[] = {{6, 8, {112, 0, 128, 16}, {112, 16, 128, 32}}, {7, 9, {128, 0, 144, 16}, {128, 16, 144, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "frame " << c.frame);
		NPCHAR *npc = Make(122, FACING_LEFT, 20);
		npc->anim_frame = c.frame;
		npc->vx = 0x100;
		npc->contact_damage = 2;
		npc->life = 990;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->anim_frame, c.lying);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_GE(npc->action_wait, 300);
		EXPECT_LE(npc->action_wait, 400);
		EXPECT_TRUE(RectIs(npc->rect, c.left));
		npc->direction = FACING_RIGHT;
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.right));

		npc->action_wait = 2;
		Run(npc, 2);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->life, 990);
		Run(npc);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->life, 1000);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_GE(npc->action_wait, 0);
		EXPECT_LE(npc->action_wait, 50);
	}
}

// The fight: the script's state 10 restores life 1000 and makes it harmless;
// it pauses, then runs at the player (frames 2 to 5 in turn, three frames each,
// speeding up by 0x40 a frame up to 0x1FF) and hops (vy -0x200) with contact
// damage 2; landed it is shootable and starts over.
TEST_F(NpcAct120Test, Type122PausesRunsAtThePlayerAndHops)
{
	PlayerAt(0x10000, 0);
	NPCHAR *npc = Make(122, FACING_LEFT, 10);
	npc->life = 3;
	npc->contact_damage = 5;
	npc->hit_flags = HIT_FLOOR;
	SeedForFirstDraw(0, 50, 2);
	Run(npc);
	EXPECT_EQ(npc->life, 1000);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc, 2);
	EXPECT_EQ(npc->action_no, 13) << "the pause runs out";

	npc->anim_frame = 2;
	npc->anim_wait = 0;
	SeedForFirstDraw(0, 50, 12);
	std::vector<int> frames, speeds;
	for (int i = 0; i < 12; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
		speeds.push_back(npc->vx);
	}
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(frames, (std::vector<int>{2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 2}));
	EXPECT_EQ(speeds,
		(std::vector<int>{0x40, 0x80, 0xC0, 0x100, 0x140, 0x180, 0x1C0, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF}));
	EXPECT_EQ(npc->action_no, 14);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);

	Run(npc);
	EXPECT_EQ(npc->action_no, 15);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->vy, -0x200 + 0x20);
	EXPECT_EQ(npc->contact_damage, 2);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);

	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(npc->vy, -0x200 + 0x20 + 0x20) << "the landing adds its gravity once";
	EXPECT_EQ(npc->y, y - 0x200 + 0x20 + 0x20);
}

// --- the gunner's shot (123) --------------------------------------------------------

// The shot flies by its direction at 0x1000 with a drift of at most 0x80
// across, not moving on its first frame, with caret 3 and sound 32; its
// picture is its direction's. Only a wall ahead ends it: caret 2 (direction
// 2) where it has got to and sound 28.
TEST_F(NpcAct120Test, Type123FliesByItsDirectionUntilAWallAhead)
{
	const struct
	{
		int direction, vx, vy; // vx, vy 0: the drift across
		int drift;             // the draw of Random(-0x80, 0x80)
		unsigned int ahead, beside;
		RECT rect;
	} cases[] = {{0, -0x1000, 0, 0x80, HIT_WALL_LEFT, HIT_FLOOR, {192, 0, 208, 16}},
		{1, 0, -0x1000, -0x80, HIT_CEILING, HIT_WALL_LEFT, {208, 0, 224, 16}},
		{2, 0x1000, 0, -0x31, HIT_WALL_RIGHT, HIT_WALL_LEFT, {224, 0, 240, 16}},
		{3, 0, 0x1000, 0x47, HIT_FLOOR, HIT_CEILING, {240, 0, 256, 16}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		InitCaret();
		sounds->clear();
		NPCHAR *npc = Make(123, c.direction);
		SeedForFirstDraw(-0x80, 0x80, c.drift);
		Run(npc);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(Carets(3), 1);
		EXPECT_EQ(SoundsOf(32), 1);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		if (c.vx != 0)
		{
			EXPECT_EQ(npc->vx, c.vx);
			EXPECT_EQ(npc->vy, c.drift);
		}
		else
		{
			EXPECT_EQ(npc->vy, c.vy);
			EXPECT_EQ(npc->vx, c.drift);
		}
		const int vx = npc->vx, vy = npc->vy;

		npc->hit_flags = c.beside;
		Run(npc, 2);
		EXPECT_TRUE(npc->state & STATE_ALIVE) << "a wall beside it does not stop it";
		EXPECT_EQ(npc->x, X0 + 2 * vx);
		EXPECT_EQ(npc->y, Y0 + 2 * vy);

		npc->hit_flags = c.ahead;
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(SoundsOf(28), 1);
		ASSERT_EQ(Carets(2), 1);
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == 2)
			{
				EXPECT_EQ(caret.x, X0 + 3 * vx);
				EXPECT_EQ(caret.y, Y0 + 3 * vy);
				EXPECT_EQ(caret.direction, 2);
			}
	}
}

// --- the gate block (124) and the sliding door (138) --------------------------------

// The gate block sits a tile down and right of its place, closed and solid to
// the map; told to slide (state 10) it leaves the map, shows its moving
// picture and slides 0x80 a frame in its direction, grinding (sound 26) every
// 8 frames and quaking the screen every frame.
TEST_F(NpcAct120Test, Type124SlidesInItsDirectionOnceTold)
{
	const struct
	{
		int direction, dx, dy;
	} cases[] = {{0, -1, 0}, {1, 0, -1}, {2, 1, 0}, {3, 0, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(124, c.direction);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		Run(npc, 5);
		EXPECT_EQ(npc->x, X0 + 0x1000);
		EXPECT_EQ(npc->y, Y0 + 0x1000);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
		EXPECT_TRUE(RectIs(npc->rect, {160, 0, 192, 32}));
		EXPECT_EQ(gFrame.quake, 0);

		npc->action_no = 10;
		npc->action_wait = 33;
		Run(npc, 7);
		EXPECT_EQ(SoundsOf(26), 0);
		EXPECT_EQ(gFrame.quake, 20);
		Run(npc);
		EXPECT_EQ(SoundsOf(26), 1);
		Run(npc, 8);
		EXPECT_EQ(SoundsOf(26), 2);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		EXPECT_TRUE(RectIs(npc->rect, {192, 0, 224, 32}));
		EXPECT_EQ(npc->x, X0 + 0x1000 + c.dx * 16 * 0x80);
		EXPECT_EQ(npc->y, Y0 + 0x1000 + c.dy * 16 * 0x80);
	}
}

// The door stands half a tile in from its place (the right-hand door,
// direction 2, to the left of it); opened it slides one pixel every 8
// frames with a sound, and is gone on its 104th frame, 13 pixels open.
TEST_F(NpcAct120Test, Type138SlidesOpenAndIsGoneAfter104Frames)
{
	const struct
	{
		int direction, x, moved_per_pixel;
		RECT closed, after_8, last;
	} cases[] = {{FACING_RIGHT, X0 - 0x1000, 0x200, {112, 112, 128, 136}, {112, 112, 127, 136}, {112, 112, 115, 136}},
		{FACING_UP, X0 - 0x1000, 0x200, {112, 112, 128, 136}, {112, 112, 127, 136}, {112, 112, 115, 136}},
		{FACING_LEFT, X0 + 0x1000, 0, {96, 112, 112, 136}, {97, 112, 112, 136}, {109, 112, 112, 136}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Make(138, c.direction);
		Run(npc, 3);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->target_x, c.x);
		EXPECT_TRUE(RectIs(npc->rect, c.closed));

		npc->action_no = 10;
		Run(npc, 7);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		EXPECT_TRUE(RectIs(npc->rect, c.closed));
		EXPECT_EQ(SoundsOf(26), 0);
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.after_8));
		EXPECT_EQ(npc->x, c.x + c.moved_per_pixel);
		EXPECT_EQ(SoundsOf(26), 1);
		Run(npc, 95);
		EXPECT_TRUE(npc->state & STATE_ALIVE) << "103 frames";
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_TRUE(RectIs(npc->rect, c.last));
		EXPECT_EQ(npc->x, c.x + 13 * c.moved_per_pixel);
		EXPECT_EQ(SoundsOf(26), 13);
	}
}

// --- the hidden item (125) ----------------------------------------------------------

// Shot below 990 life the hidden item bursts (8 puffs, sound 70) into a life
// pickup (direction 0) or a missile pickup (any other) that never expires.
TEST_F(NpcAct120Test, Type125BurstsIntoAPickupThatStays)
{
	const struct
	{
		int life, direction, pickup; // pickup 0: nothing
	} cases[] = {{990, FACING_LEFT, 0}, {989, FACING_LEFT, NPC_TYPE_LIFE}, {989, FACING_RIGHT, NPC_TYPE_MISSILES},
		{-5, FACING_UP, NPC_TYPE_MISSILES}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life << " direction " << c.direction);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(125, c.direction);
		npc->life = c.life;
		npc->view_box.back = 0x1000;
		Run(npc);
		if (c.pickup == 0)
		{
			EXPECT_TRUE(npc->state & STATE_ALIVE);
			EXPECT_TRUE(spawns->empty());
			continue;
		}
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(SoundsOf(70), 1);
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8);
		for (const NPCHAR &smoke : gNPC)
			if ((smoke.state & STATE_ALIVE) && smoke.npc_code == NPC_TYPE_SMOKE)
			{
				EXPECT_LE(smoke.x > X0 ? smoke.x - X0 : X0 - smoke.x, 0x1000);
				EXPECT_LE(smoke.y > Y0 ? smoke.y - Y0 : Y0 - smoke.y, 0x1000);
			}
		ASSERT_EQ(SpawnsOf(c.pickup), 1);
		for (const Spawn &s : *spawns)
		{
			if (s.type == c.pickup)
			{
				EXPECT_TRUE(SpawnIs(s, {c.pickup, X0, Y0, 0, 0, FACING_RIGHT, nullptr, 0}));
			}
		}
		for (NPCHAR &pickup : gNPC)
			if ((pickup.state & STATE_ALIVE) && pickup.npc_code == c.pickup)
				Run(&pickup, 700);
		EXPECT_EQ(Alive(c.pickup), 1) << "it never expires";
	}
}

// --- the critter that runs (126) ----------------------------------------------------

// It can be inspected only on a frame on which Down is newly pressed: not
// while Down is only held, nor on a new press of another key.
TEST_F(NpcAct120Test, Type126IsInspectableOnlyOnANewPressOfDown)
{
	const struct
	{
		long long held, pressed;
		bool checkable;
	} cases[] = {{KEYBIT_ARROW_DOWN, KEYBIT_ARROW_DOWN, true}, {KEYBIT_ARROW_DOWN, 0, false},
		{KEYBIT_ARROW_UP, KEYBIT_ARROW_UP, false}, {KEYBIT_ARROW_DOWN | KEYBIT_ARROW_UP, KEYBIT_ARROW_DOWN, true},
		{0, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "held " << c.held << " pressed " << c.pressed);
		NPCHAR *npc = Make(126);
		npc->attr_bits = c.checkable ? 0 : NPC_ATTR_CHECKABLE;
		gKey = c.held;
		gKeyTrg = c.pressed;
		Run(npc);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_CHECKABLE) != 0, c.checkable);
	}
}

// It turns to a player within 0xC000 either side (0x4000 above, 0x2000
// below) and runs from one within 0x4000, facing away from him.
TEST_F(NpcAct120Test, Type126WatchesThenRunsFromThePlayer)
{
	const struct
	{
		int dx, dy, state, direction;
	} cases[] = {{-0xBFFF, 0, 1, FACING_LEFT}, {0xBFFF, 0x1FFF, 1, FACING_RIGHT}, {-0xC000, 0, 1, FACING_UP},
		{-0x8000, -0x4000, 1, FACING_UP}, {-0x8000, 0x2000, 1, FACING_UP}, {-0x3FFF, 0, 11, FACING_RIGHT},
		{0x3FFF, -0x3FFF, 11, FACING_LEFT}, {0, 0, 11, FACING_LEFT}, {-0x4000, 0, 1, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PlayerAt(c.dx, c.dy);
		NPCHAR *npc = Make(126, FACING_UP);
		npc->hit_flags = HIT_FLOOR;
		SeedWithoutBlink(1);
		Run(npc);
		if (c.state == 11)
			Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// Running it speeds up by 0x40 a frame toward its facing, drops back to
// 0x400 past 0x5FF, and bounces off a wall ahead at half its speed, turning.
TEST_F(NpcAct120Test, Type126RunsBouncesAndDropsBack)
{
	const struct
	{
		int direction, vx;
		unsigned int walls;
		int expected_vx, expected_direction;
	} cases[] = {{FACING_RIGHT, 0x100, 0, 0x140, FACING_RIGHT}, {FACING_RIGHT, 0x5C0, 0, 0x400, FACING_RIGHT},
		{FACING_RIGHT, 0x5BF, 0, 0x5FF, FACING_RIGHT}, {FACING_LEFT, -0x5C0, 0, -0x400, FACING_LEFT},
		{FACING_LEFT, -0x301, HIT_WALL_LEFT, 0x180 + 0x40, FACING_RIGHT},
		{FACING_RIGHT, 0x301, HIT_WALL_RIGHT, -0x180 - 0x40, FACING_LEFT},
		{FACING_RIGHT, 0x300, HIT_WALL_LEFT, 0x340, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "vx " << c.vx << " walls " << c.walls);
		NPCHAR *npc = Make(126, c.direction, 11);
		npc->vx = c.vx;
		npc->hit_flags = HIT_FLOOR | c.walls;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->direction, c.expected_direction);
		EXPECT_EQ(npc->x, X0 + c.expected_vx);
	}
}

// Its run on the floor steps between frames 4 and 5 every three frames (the
// first step a frame early); in the air it shows frame 5.
TEST_F(NpcAct120Test, Type126RunFrames)
{
	NPCHAR *npc = Make(126, FACING_LEFT, 10);
	npc->hit_flags = HIT_FLOOR;
	std::vector<int> frames;
	for (int i = 0; i < 10; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{4, 4, 5, 5, 5, 4, 4, 4, 5, 5}));
	EXPECT_TRUE(RectIs(npc->rect, {112, 144, 128, 160}));
	npc->hit_flags = 0;
	npc->anim_frame = 4;
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 5);
	EXPECT_EQ(npc->anim_wait, 0);
	npc->direction = FACING_RIGHT;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {112, 160, 128, 176}));
}

// --- short effects (127, 128, 129) --------------------------------------------------

// The short effects never show their frame 0: 127 shows frames 1 and 2, 128
// frames 1 to 4, each for a frame, and are gone on the frame after.
TEST_F(NpcAct120Test, ShortEffectsShowTheirFramesOnce)
{
	const struct
	{
		int type, direction;
		std::vector<RECT> shown;
	} cases[] = {{127, 0, {{80, 80, 96, 96}, {96, 80, 112, 96}}},
		{127, 2, {{112, 64, 128, 80}, {112, 80, 128, 96}}},
		{128, 0, {{176, 16, 184, 32}, {184, 16, 192, 32}, {192, 16, 200, 32}, {200, 16, 208, 32}}},
		{128, 1, {{176, 32, 192, 40}, {176, 40, 192, 48}, {192, 32, 208, 40}, {192, 40, 208, 48}}},
		{128, 2, {{232, 16, 240, 32}, {224, 16, 232, 32}, {216, 16, 224, 32}, {208, 16, 216, 32}}},
		{128, 3, {{208, 32, 224, 40}, {208, 40, 224, 48}, {224, 32, 232, 40}, {224, 40, 232, 48}}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction);
		for (const RECT &rect : c.shown)
		{
			Run(npc);
			ASSERT_TRUE(npc->state & STATE_ALIVE);
			EXPECT_TRUE(RectIs(npc->rect, rect));
		}
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// Type 128's view box is narrow along its flash: 0x800 in front and 0x1000
// above for left and right, the other way round for up and down.
TEST_F(NpcAct120Test, Type128ViewBoxByDirection)
{
	const struct
	{
		int direction, front, top;
	} cases[] = {{0, 0x800, 0x1000}, {1, 0x1000, 0x800}, {2, 0x800, 0x1000}, {3, 0x1000, 0x800}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(128, c.direction);
		Run(npc);
		EXPECT_EQ(npc->view_box.front, c.front);
		EXPECT_EQ(npc->view_box.top, c.top);
	}
}

// A spark of colour set d shows the first frame of its set, then the second
// and third two frames each, drifting by its vertical speed, and is gone on
// its sixth frame.
TEST_F(NpcAct120Test, Type129SparkOfEachColour)
{
	const struct
	{
		int direction, left, top;
	} cases[] = {{0, 128, 48}, {1, 128, 64}, {2, 128, 80}, {3, 176, 48}, {4, 176, 64}, {5, 176, 80}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "colour " << c.direction);
		NPCHAR *npc = Make(129, c.direction);
		npc->vy = -0x100;
		const int cells[] = {1, 1, 2, 2};
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, {c.left, c.top, c.left + 16, c.top + 16}));
		for (int cell : cells)
		{
			Run(npc);
			const int left = c.left + 16 * cell;
			EXPECT_TRUE(RectIs(npc->rect, {left, c.top, left + 16, c.top + 16}));
		}
		EXPECT_EQ(npc->y, Y0 - 5 * 0x100);
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// --- the friendly, sleeping and calling creatures (130, 132) ------------------------

// Type 130 can be inspected; it wags (frames 2 and 3, four frames each) at a
// player within 0x8000 either side (0x4000 above, 0x2000 below), and turns to
// one within 0xC000.
TEST_F(NpcAct120Test, Type130WagsAtAPlayerCloseBy)
{
	const struct
	{
		int dx, dy;
		bool wags;
		int direction;
	} cases[] = {{-0x7FFF, 0, true, FACING_LEFT}, {0x7FFF, 0x1FFF, true, FACING_RIGHT},
		{-0x8000, 0, false, FACING_LEFT}, {-0xBFFF, -0x3FFF, false, FACING_LEFT}, {-0xC000, 0, false, FACING_UP},
		{-0x100, 0x2000, false, FACING_UP}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PlayerAt(c.dx, c.dy);
		NPCHAR *npc = Make(130, FACING_UP);
		Run(npc); // the set-up
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_CHECKABLE);
		npc->anim_frame = 2;
		npc->anim_wait = 0;
		SeedWithoutBlink(13);
		std::vector<int> frames;
		for (int i = 0; i < 13; ++i)
		{
			Stand(npc);
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		const std::vector<int> wag = {2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 3, 3};
		EXPECT_EQ(frames, c.wags ? wag : std::vector<int>(13, 2));
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// Type 132 faces the player; within 0x8000 either side and 0x2000 up or down
// it calls (frames 2 to 4, five frames each, sound 105 on each frame 4);
// quieted by the script (state 10) it only blinks.
TEST_F(NpcAct120Test, Type132CallsAtAPlayerCloseBy)
{
	const struct
	{
		int dx, dy, calls, state;
	} cases[] = {{0x7FFF, 0x1FFF, 3, 1}, {-0x7FFF, -0x1FFF, 3, 1}, {0x8000, 0, 0, 1}, {0, 0x2000, 0, 1},
		{0x1000, 0, 0, 10}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " state " << c.state);
		sounds->clear();
		PlayerAt(c.dx, c.dy);
		NPCHAR *npc = Make(132, FACING_LEFT, c.state);
		npc->anim_frame = 2;
		SeedWithoutBlink(45);
		for (int i = 0; i < 45; ++i)
		{
			Stand(npc);
			Run(npc);
			if (c.calls == 0)
			{
				EXPECT_NE(npc->anim_frame, 4);
			}
		}
		EXPECT_EQ(SoundsOf(105), c.calls);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// Told to call (state 100) it calls four times (each on frame 4), then shows
// frame 0 and goes round again; it no longer turns to the player. State 120
// shows frame 0.
TEST_F(NpcAct120Test, Type132CallsInBurstsOfFour)
{
	PlayerAt(-0x1000, 0);
	NPCHAR *npc = Make(132, FACING_RIGHT, 100);
	std::vector<int> call_frames;
	int zero_frame = 0;
	for (int frame = 1; frame <= 100 && zero_frame == 0; ++frame)
	{
		const size_t before = sounds->size();
		Run(npc);
		if (sounds->size() != before)
		{
			EXPECT_EQ(npc->anim_frame, 4);
			call_frames.push_back(frame);
		}
		if (!call_frames.empty() && npc->anim_frame == 0)
			zero_frame = frame;
	}
	EXPECT_EQ(call_frames, (std::vector<int>{20, 35, 50, 65}));
	EXPECT_EQ(zero_frame, 70);
	EXPECT_EQ(npc->counter1, 0);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {48, 160, 64, 176}));

	npc->action_no = 120;
	npc->anim_frame = 3;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {48, 160, 64, 176}));
}

// --- the shelled crawler (134) --------------------------------------------------------

// Shut (frame 2, shots turned away) it waits for a player within 0x28000
// either side, 0x14000 above and 0x8000 below; then it walks at 0x100 with
// frames 0 and 1 and can be shot.
TEST_F(NpcAct120Test, Type134WakesAndWalks)
{
	const struct
	{
		int dx, dy;
		bool wakes;
	} cases[] = {{0x27FFF, 0x7FFF, true}, {-0x27FFF, -0x13FFF, true}, {0x28000, 0, false}, {0, -0x14000, false},
		{0, 0x8000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PlayerAt(c.dx, c.dy);
		NPCHAR *npc = Make(134, FACING_LEFT);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 10 : 1);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, c.wakes);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0, !c.wakes);
		EXPECT_TRUE(RectIs(npc->rect, {288, 0, 320, 16}));
		EXPECT_EQ(npc->x, X0);
		if (!c.wakes)
			continue;
		std::vector<int> frames;
		for (int i = 0; i < 11; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0}));
		EXPECT_EQ(npc->x, X0 - 11 * 0x100);
	}
}

// Walking it turns at a wall ahead of it.
TEST_F(NpcAct120Test, Type134TurnsAtWalls)
{
	const struct
	{
		int direction;
		unsigned int walls;
		int expected;
	} cases[] = {{FACING_LEFT, HIT_WALL_LEFT, FACING_RIGHT}, {FACING_RIGHT, HIT_WALL_RIGHT, FACING_LEFT},
		{FACING_LEFT, HIT_WALL_RIGHT, FACING_LEFT}, {FACING_RIGHT, HIT_WALL_LEFT, FACING_RIGHT},
		{FACING_LEFT, HIT_WALL_LEFT | HIT_WALL_RIGHT, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " walls " << c.walls);
		NPCHAR *npc = Make(134, c.direction, 10);
		npc->hit_flags = c.walls;
		Run(npc);
		EXPECT_EQ(npc->direction, c.expected);
		EXPECT_EQ(npc->x, X0 + (c.expected == FACING_LEFT ? -0x100 : 0x100));
	}
}

// While a missile explosion (weapon 6) is alive it shuts for 100 frames,
// still, turning shots away, then walks on; other bullets do not shut it.
TEST_F(NpcAct120Test, Type134ShutsWhileAMissileExplodes)
{
	const struct
	{
		int bullet_code;
		bool shuts;
	} cases[] = {{16, true}, {17, true}, {18, true}, {15, false}, {19, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bullet kind " << c.bullet_code);
		memset(gBul, 0, sizeof(gBul));
		NPCHAR *npc = Make(134, FACING_RIGHT, 10);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		gBul[5].state = STATE_ALIVE;
		gBul[5].bullet_code = c.bullet_code;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.shuts ? 20 : 10);
		if (!c.shuts)
			continue;
		EXPECT_TRUE(RectIs(npc->rect, {288, 16, 320, 32}));
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		memset(gBul, 0, sizeof(gBul));
		const int x = npc->x;
		Run(npc, 100);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->x, x);
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	}
}

// --- the hopping thrower (135) ------------------------------------------------------

// Out of its range (0x2C000 either side, 0x14000 above, 0x8000 below, bounds
// included) it stops at once and falls back to idle; in it, whatever its
// state, it goes on.
TEST_F(NpcAct120Test, Type135StopsOutOfRange)
{
	const struct
	{
		int dx, dy;
		bool in_range;
	} cases[] = {{0x2C000, 0x8000, true}, {-0x2C000, -0x14000, true}, {0x2C001, 0, false}, {-0x2C001, 0, false},
		{0, -0x14001, false}, {0, 0x8001, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PlayerAt(c.dx, c.dy);
		NPCHAR *npc = Make(135, FACING_LEFT, 20);
		npc->vx = 0x200;
		npc->counter1 = 1;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.in_range ? 20 : 1);
		EXPECT_EQ(npc->vx, c.in_range ? 0x200 : 0);
	}
}

// Woken by a player within 0x28000 either side (0x14000 above, 0x8000
// below) it faces him and, from its fifth frame on the floor, hops
// Random(1, 3) pixels a frame up and 0x100 toward him (away while hurt).
TEST_F(NpcAct120Test, Type135HopsTowardThePlayerAwayWhenHurt)
{
	const struct
	{
		int dx;
		unsigned char hurt;
		int vx;
	} cases[] = {{0x10000, 0, 0x100}, {-0x10000, 0, -0x100}, {0x10000, 10, -0x100}, {-0x10000, 10, 0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << " hurt " << int(c.hurt));
		PlayerAt(c.dx, 0);
		NPCHAR *npc = Make(135, c.dx < 0 ? FACING_RIGHT : FACING_LEFT);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
		Run(npc, 4);
		EXPECT_EQ(npc->action_no, 11);
		npc->hurt_timer = c.hurt;
		SeedForFirstDraw(1, 3, 2);
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->anim_frame, 1);
		EXPECT_EQ(npc->vy, -2 * 0x200 + 0x33);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_TRUE(RectIs(npc->rect,
			c.dx < 0 ? RECT{288, 32, 320, 64} : RECT{288, 64, 320, 96}));
	}
}

// At the top of its hop (its first frame falling) it throws one rock (type
// 50, from slot 0x180) at the player at 2 pixels a frame, with sound 39;
// landed it starts a new hop.
TEST_F(NpcAct120Test, Type135ThrowsOnceAtTheTopOfEachHop)
{
	PlayerAt(-0x8000, 0);
	NPCHAR *npc = Make(135, FACING_LEFT, 20);
	npc->vy = -0x20;
	Run(npc);
	EXPECT_EQ(SpawnsOf(50), 0) << "still rising";
	Run(npc);
	ASSERT_EQ(SpawnsOf(50), 1);
	const Spawn &s = spawns->front();
	const unsigned char angle = static_cast<unsigned char>(GetArktan(0x8000, 0x800 - 0x20 + 0x33));
	EXPECT_TRUE(SpawnIs(s, {50, X0, Y0 - 0x20 + 0x33, GetCos(angle) * 2, GetSin(angle) * 2, 0, nullptr, 0x180}));
	EXPECT_LT(s.vx, 0) << "toward the player";
	EXPECT_EQ(SoundsOf(39), 1);
	Run(npc, 5);
	EXPECT_EQ(SpawnsOf(50), 1) << "once a hop";
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->anim_frame, 0);
}

// --- the rider (136) --------------------------------------------------------------------

// It sits 0x1400 above the player, half a tile behind him, faces as he
// does, and bobs a pixel on his odd walking frames.
TEST_F(NpcAct120Test, Type136RidesOnThePlayer)
{
	const struct
	{
		int player_direction, player_frame, x, direction;
		RECT rect;
	} cases[] = {{FACING_LEFT, 0, 0x800, FACING_LEFT, {48, 144, 64, 160}},
		{FACING_LEFT, 1, 0x800, FACING_LEFT, {48, 145, 64, 160}},
		{FACING_RIGHT, 2, -0x800, FACING_RIGHT, {48, 160, 64, 176}},
		{FACING_RIGHT, 3, -0x800, FACING_RIGHT, {48, 161, 64, 176}},
		{FACING_UP, 0, -0x800, FACING_RIGHT, {48, 160, 64, 176}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player direction " << c.player_direction << " frame " << c.player_frame);
		gMC.x = 0x90000;
		gMC.y = 0x50000;
		gMC.direction = c.player_direction;
		gMC.anim_frame = c.player_frame;
		NPCHAR *npc = Make(136, c.direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT);
		npc->attr_bits = NPC_ATTR_CHECKABLE;
		Run(npc);
		EXPECT_EQ(npc->x, 0x90000 + c.x);
		EXPECT_EQ(npc->y, 0x50000 - 0x1400);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	}
}

// --- the teleporting character (139) -------------------------------------------------

// Teleporting out lasts twice its picture's height in frames, the picture
// cut to half the frames left, its left edge a pixel in on odd heights;
// teleporting in lasts 64 frames, growing, and then it rises and hovers.
TEST_F(NpcAct120Test, Type139TeleportsOutAndIn)
{
	NPCHAR *npc = Make(139, FACING_LEFT);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->y, Y0 - 0x1000 + 0x40);
	EXPECT_TRUE(RectIs(npc->rect, {0, 128, 24, 160}));

	sounds->clear();
	npc->action_no = 30;
	Run(npc);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_TRUE(RectIs(npc->rect, {1, 128, 24, 159}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {1, 128, 24, 159}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {0, 128, 24, 158}));
	Run(npc, 60);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	EXPECT_TRUE(RectIs(npc->rect, {0, 128, 24, 128}));
	Run(npc);
	EXPECT_EQ(npc->state, 0) << "64 frames";

	NPCHAR *in = Make(139, FACING_RIGHT, 40, 171);
	in->vx = 0x100;
	Run(in);
	EXPECT_EQ(in->vx, 0);
	EXPECT_EQ(SoundsOf(29), 2);
	EXPECT_TRUE(RectIs(in->rect, {48, 160, 72, 160}));
	Run(in, 2);
	EXPECT_TRUE(RectIs(in->rect, {49, 160, 72, 161}));
	Run(in, 60);
	EXPECT_EQ(in->action_no, 41);
	EXPECT_TRUE(RectIs(in->rect, {49, 160, 72, 191}));
	Run(in);
	EXPECT_EQ(in->action_no, 20);
	EXPECT_TRUE(RectIs(in->rect, {48, 160, 72, 192}));
	const int y = in->y;
	Run(in);
	EXPECT_EQ(in->action_no, 21);
	EXPECT_EQ(in->target_y, y - 0x4000);
	EXPECT_EQ(in->vy, -0x20) << "below its hover height it rises";
}

// Standing (state 1) it falls by 0x40 a frame without a cap, showing frame 0
// on the floor and frame 2 in the air.
TEST_F(NpcAct120Test, Type139StandsOrFalls)
{
	const struct
	{
		unsigned int floor;
		int vy, expected_vy;
		RECT rect;
	} cases[] = {{HIT_FLOOR, 0, 0x40, {0, 128, 24, 160}}, {0, 0x5FF, 0x63F, {48, 128, 72, 160}},
		{0, 0x1000, 0x1040, {48, 128, 72, 160}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "floor " << c.floor << " vy " << c.vy);
		NPCHAR *npc = Make(139, FACING_LEFT, 1);
		npc->hit_flags = c.floor;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Hovering it sinks while above its height and rises from it, by 0x20 a
// frame, never faster than 0x200.
TEST_F(NpcAct120Test, Type139HoversAboutItsHeight)
{
	const struct
	{
		int dy, vy, expected;
	} cases[] = {{-0x100, 0, 0x20}, {0, 0, -0x20}, {0x100, 0, -0x20}, {-0x100, 0x1F0, 0x200},
		{0x100, -0x1F0, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dy " << c.dy << " vy " << c.vy);
		NPCHAR *npc = Make(139, FACING_LEFT, 21);
		npc->target_y = Y0 - c.dy;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.expected);
		EXPECT_EQ(npc->y, Y0 + c.expected);
	}
}

// Its gesture (state 10) waves frames 1 and 0, seven frames each, nine times,
// then it stands (state 1, frame 0).
TEST_F(NpcAct120Test, Type139GesturesNineTimes)
{
	NPCHAR *npc = Make(139, FACING_LEFT, 10);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->anim_frame, 1);
	int frames = 0;
	while (npc->action_no == 11 && frames < 1000)
	{
		Run(npc);
		++frames;
	}
	// Six more frames on frame 1 to the first wrap, then eight rounds of
	// frames 0 and 1, seven frames each, to the ninth.
	EXPECT_EQ(frames, 6 + 8 * 14);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->anim_frame, 0);
}

// Directions the types do not know: the gate block slides nowhere (but
// grinds and quakes), the shot and the spark draw nothing.
TEST_F(NpcAct120Test, UnknownDirectionsMoveAndDrawNothing)
{
	const struct
	{
		int type, direction, state;
	} cases[] = {{124, 4, 10}, {124, -1, 10}, {123, 4, 1}, {129, 6, 0}, {129, -1, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(c.type, c.direction, c.state);
		Run(npc, c.type == 124 ? 8 : 1);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		if (c.type == 124)
		{
			EXPECT_EQ(SoundsOf(26), 1);
			EXPECT_EQ(gFrame.quake, 20);
			EXPECT_TRUE(RectIs(npc->rect, {192, 0, 224, 32}));
		}
		else
		{
			EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
		}
	}
}

// A teleport out started with a picture of no height (no picture yet) is
// over at once instead of counting down for ever.
TEST_F(NpcAct120Test, Type139TeleportOutWithoutAPictureEndsAtOnce)
{
	NPCHAR *npc = Make(139, FACING_LEFT, 30);
	npc->rect = RECT{0, 0, 0, 0};
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

} // namespace
} // namespace npctest
