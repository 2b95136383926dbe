// NPC behaviours 300 to 319 besides the hopping boss and its rocks and
// copies: the floating object, the homing missile, the focus marker, the
// held item, the scene characters, the launching flyer, the homing flyer,
// the leaping fighter, the archer and its arrow, the brute and its block,
// and the two dead forms.
#include <gtest/gtest.h>

#include <vector>

#include "Boss.h"
#include "Collision.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr RECT kNone = {0, 0, 0, 0};

class NpcAct300Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		memset(gBoss, 0, sizeof(gBoss));
	}
	void TearDown() override
	{
		memset(gBoss, 0, sizeof(gBoss));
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

	// Alive smoke puffs exactly at (x, y).
	static int SmokeAt(int x, int y)
	{
		int count = 0;
		for (const NPCHAR &npc : gNPC)
			if ((npc.state & STATE_ALIVE) && npc.npc_code == NPC_TYPE_SMOKE && npc.x == x && npc.y == y)
				++count;
		return count;
	}

	static void PutPlayer(int dx, int dy)
	{
		gMC.x = X0 + dx;
		gMC.y = Y0 + dy;
	}
};

// --- the floating object ------------------------------------------------------------

// It rises into place 6 pixels lower on its first frame and sheds a sparkle
// (caret 13, direction 1) 8 pixels below itself on every eighth frame,
// within 8 pixels either side.
TEST_F(NpcAct300Test, FloatingObjectShedsASparkleEveryEighthFrame)
{
	NPCHAR *npc = Make(300);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0xC00);
	EXPECT_TRUE(RectIs(npc->rect, {192, 80, 208, 96}));
	EXPECT_EQ(Carets(13), 1) << "anim_wait 1 on its first frame";
	Run(npc, 7);
	EXPECT_EQ(Carets(13), 1);
	Run(npc);
	EXPECT_EQ(Carets(13), 2) << "anim_wait 9";
	Run(npc, 8);
	EXPECT_EQ(Carets(13), 3);
	for (const CARET &caret : gCrt)
	{
		if (caret.state == 0 || caret.caret_code != 13)
			continue;
		EXPECT_EQ(caret.y, Y0 + 0xC00 + 0x1000);
		EXPECT_GE(caret.x, X0 - 8 * 0x200);
		EXPECT_LE(caret.x, X0 + 8 * 0x200);
		EXPECT_EQ(caret.direction, 1);
	}
}

// The sparkle's offset is Random(-8, 8) pixels, drawn only on the frames
// that shed one.
TEST_F(NpcAct300Test, FloatingObjectsSparkleOffsetIsDrawn)
{
	const int offsets[] = {-8, 0, 8};
	for (int offset : offsets)
	{
		SCOPED_TRACE(testing::Message() << "offset " << offset);
		InitCaret();
		SeedForFirstDraw(-8, 8, offset);
		NPCHAR *npc = Make(300);
		Run(npc);
		int shed = 0;
		for (const CARET &caret : gCrt)
		{
			if (caret.state == 0 || caret.caret_code != 13)
				continue;
			++shed;
			EXPECT_EQ(caret.x, X0 + offset * 0x200);
		}
		EXPECT_EQ(shed, 1);
		SeedForFirstDraw(-8, 8, offset);
		Run(npc, 7);
		EXPECT_EQ(Random(-8, 8), offset) << "no draw on the frames between";
	}
}

// --- the homing missile -------------------------------------------------------------

// The frame is the nearest of the eight headings: 240..255 and 0..15 frame
// 0, 16..47 frame 1, 208..239 frame 7.
TEST_F(NpcAct300Test, MissileShowsTheNearestOfEightHeadings)
{
	const struct
	{
		int heading, frame;
		RECT rect;
	} cases[] = {{240, 0, {144, 0, 160, 16}}, {255, 0, {144, 0, 160, 16}}, {0, 0, {144, 0, 160, 16}},
		{15, 0, {144, 0, 160, 16}}, {16, 1, {160, 0, 176, 16}}, {47, 1, {160, 0, 176, 16}},
		{48, 2, {176, 0, 192, 16}}, {112, 4, {144, 16, 160, 32}}, {208, 7, {192, 16, 208, 32}},
		{239, 7, {192, 16, 208, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "heading " << c.heading);
		NPCHAR *npc = Make(301, FACING_LEFT, 2); // a state that neither moves nor turns it
		npc->counter1 = c.heading;
		Run(npc);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// It flies two pixels a frame along its heading, given first as its
// direction, and turns the heading one step toward the player along the
// shorter arc, even when it is already aligned.
TEST_F(NpcAct300Test, MissileFliesAlongItsHeadingAndTurnsTowardThePlayer)
{
	const struct
	{
		int heading, player_dx, player_dy, turned;
	} cases[] = {
		{0, 0x100000, 0, 1},     // aligned: it still steps
		{0, 0, 0x100000, 1},     // the player below: toward 64
		{0, 0, -0x100000, 255},  // above: the other way, wrapped
		{64, 0x100000, 0, 63},   // heading down, the player right
		{128, 0x100000, 0, 129}, // heading left, the player right: half a turn either way, it steps up
		{100, 0x100000, 0, 99},  // the shorter arc back
		{200, 0x100000, 0, 201}  // past the half turn: on round
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "heading " << c.heading << " player " << c.player_dx << ", " << c.player_dy);
		PutPlayer(c.player_dx, c.player_dy);
		NPCHAR *npc = Make(301, c.heading);
		Run(npc);
		EXPECT_EQ(npc->vx, GetCos(static_cast<unsigned char>(c.heading)) * 2);
		EXPECT_EQ(npc->vy, GetSin(static_cast<unsigned char>(c.heading)) * 2);
		EXPECT_EQ(npc->x, X0 + npc->vx);
		EXPECT_EQ(npc->y, Y0 + npc->vy);
		EXPECT_EQ(npc->counter1, c.turned);
	}
}

// A trail (caret 7, direction 4) every third frame, where the missile has
// just flown to.
TEST_F(NpcAct300Test, MissileLeavesATrailEveryThirdFrame)
{
	PutPlayer(0x100000, 0);
	NPCHAR *npc = Make(301);
	Run(npc, 2);
	EXPECT_EQ(Carets(7), 0);
	Run(npc);
	EXPECT_EQ(Carets(7), 1);
	for (const CARET &caret : gCrt)
	{
		if (caret.state == 0 || caret.caret_code != 7)
			continue;
		EXPECT_EQ(caret.direction, 4);
		EXPECT_EQ(caret.y, npc->y);
	}
	Run(npc, 3);
	EXPECT_EQ(Carets(7), 2);
}

// --- the focus marker ---------------------------------------------------------------

// The script's states 10 and 30 hold it above and below the player; state
// 20 moves it 2 pixels a frame along its direction (none for a direction
// other than the four) and carries the player. It never draws.
TEST_F(NpcAct300Test, FocusMarkerFollowsOrCarriesThePlayer)
{
	const struct
	{
		int state, direction, x, y;
		bool carries;
	} cases[] = {{10, FACING_LEFT, 0x50000, 0x20000 - 0x4000, false},
		{30, FACING_RIGHT, 0x50000, 0x20000 + 0xA000, false}, {20, FACING_LEFT, X0 - 0x400, Y0, true},
		{20, FACING_UP, X0, Y0 - 0x400, true}, {20, FACING_RIGHT, X0 + 0x400, Y0, true},
		{20, FACING_DOWN, X0, Y0 + 0x400, true}, {20, FACING_TOWARD_PLAYER, X0, Y0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " direction " << c.direction);
		gMC.x = 0x50000;
		gMC.y = 0x20000;
		NPCHAR *npc = Make(302, c.direction, c.state);
		Run(npc);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->y, c.y);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
		if (c.carries)
		{
			EXPECT_EQ(gMC.x, c.x);
			EXPECT_EQ(gMC.y, c.y);
		}
		else
		{
			EXPECT_EQ(gMC.x, 0x50000) << "the player stays";
			EXPECT_EQ(gMC.y, 0x20000);
		}
	}
}

// State 100 with direction 0 holds it halfway between the boss and the
// player, the halves truncated toward zero.
TEST_F(NpcAct300Test, FocusMarkerHalfwayToTheBoss)
{
	gBoss[0].state = STATE_ALIVE;
	gBoss[0].x = -0x1001;
	gBoss[0].y = 0x3000;
	gMC.x = 0x0FFE; // sum -3: half -1
	gMC.y = 0x1001; // sum 0x4001: half 0x2000
	NPCHAR *npc = Make(302, 0, 100);
	Run(npc);
	EXPECT_EQ(npc->action_no, 101);
	EXPECT_EQ(npc->parent, &gBoss[0]);
	EXPECT_EQ(npc->x, -1);
	EXPECT_EQ(npc->y, 0x2000);
	gBoss[0].x = 0x9000;
	Run(npc);
	EXPECT_EQ(npc->x, (0x9000 + 0x0FFE) / 2) << "it follows the boss every frame";
}

// With another direction it looks for the first alive NPC of slots 170 to
// 511 whose event number is that direction; none: it is gone at once.
TEST_F(NpcAct300Test, FocusMarkerFindsItsPartnerByEventNumber)
{
	Place(160, 20, 0x1000, 0x1000)->event_no = 500; // below slot 170
	NPCHAR *dead = Place(180, 20, 0x2000, 0x2000);  // not alive
	dead->event_no = 500;
	dead->state = 0;
	NPCHAR *first = Place(200, 20, 0x30000, 0x10000);
	first->event_no = 500;
	Place(300, 20, 0x7000, 0x7000)->event_no = 500;
	gMC.x = 0x10000;
	gMC.y = 0x30000;
	NPCHAR *npc = Make(302, 500, 100, 400);
	Run(npc);
	EXPECT_EQ(npc->parent, first);
	EXPECT_EQ(npc->x, 0x20000);
	EXPECT_EQ(npc->y, 0x20000);

	NPCHAR *lonely = Make(302, 501, 100, 401);
	Run(lonely);
	EXPECT_EQ(lonely->state, 0) << "no NPC carries event 501";
}

// State 101 without a live partner (none given, or its record freed) keeps
// the marker where it is instead of reading a record that is no one's. The
// boss's first part is no such record: the marker keeps halfway to it, alive
// or not, where it last stood.
TEST_F(NpcAct300Test, FocusMarkerWithoutALivePartnerStays)
{
	gMC.x = 0x10000;
	gMC.y = 0x10000;
	NPCHAR *npc = Make(302, 0, 101);
	Run(npc, 3);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);

	NPCHAR *partner = Place(200, 20, 0x50000, 0x50000);
	npc->parent = partner;
	Run(npc);
	EXPECT_EQ(npc->x, 0x30000);
	partner->state = 0;
	partner->x = 0;
	Run(npc);
	EXPECT_EQ(npc->x, 0x30000) << "the freed partner is not followed";

	gBoss[0].state = 0;
	gBoss[0].x = 0x30000;
	gBoss[0].y = 0x50000;
	NPCHAR *boss_marker = Make(302, 0, 100, 402);
	Run(boss_marker);
	EXPECT_EQ(boss_marker->action_no, 101);
	EXPECT_EQ(boss_marker->parent, &gBoss[0]);
	EXPECT_EQ(boss_marker->x, 0x20000) << "halfway to the boss's last place";
	EXPECT_EQ(boss_marker->y, 0x30000);
	gMC.x = 0x50000;
	Run(boss_marker);
	EXPECT_EQ(boss_marker->x, 0x40000) << "and on, with the player";
}

// --- the held item ------------------------------------------------------------------

// It sits a tile's half ahead of its holder, a pixel higher on the holder's
// frames 3 and 5, and faces as the holder does.
TEST_F(NpcAct300Test, HeldItemSitsAheadOfItsHolder)
{
	const struct
	{
		int direction, frame, x, y, facing;
		RECT rect;
	} cases[] = {{FACING_LEFT, 0, 0x20000 - 0x1000, 0x10000, FACING_LEFT, {216, 152, 232, 168}},
		{FACING_LEFT, 3, 0x20000 - 0x1000, 0x10000 - 0x200, FACING_LEFT, {216, 152, 232, 168}},
		{FACING_RIGHT, 5, 0x20000 + 0x1000, 0x10000 - 0x200, FACING_RIGHT, {216, 168, 232, 184}},
		{FACING_RIGHT, 4, 0x20000 + 0x1000, 0x10000, FACING_RIGHT, {216, 168, 232, 184}},
		{FACING_UP, 2, 0x20000 + 0x1000, 0x10000, FACING_RIGHT, {216, 168, 232, 184}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "holder direction " << c.direction << " frame " << c.frame);
		NPCHAR *holder = Place(180, 20, 0x20000, 0x10000);
		holder->direction = c.direction;
		holder->anim_frame = c.frame;
		NPCHAR *npc = Make(303);
		npc->parent = holder;
		npc->anim_frame = 1;
		Run(npc);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->y, c.y);
		EXPECT_EQ(npc->direction, c.facing);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Without a holder, or once the holder's record is freed, it does nothing.
TEST_F(NpcAct300Test, HeldItemWithoutAHolderDoesNothing)
{
	NPCHAR *npc = Make(303);
	Run(npc);
	EXPECT_EQ(npc->x, X0);
	EXPECT_TRUE(RectIs(npc->rect, kNone));

	NPCHAR *holder = Place(180, 20, 0x20000, 0x10000);
	npc->parent = holder;
	Run(npc);
	EXPECT_EQ(npc->x, 0x20000 - 0x1000);
	holder->state = 0;
	holder->x = 0x80000;
	Run(npc);
	EXPECT_EQ(npc->x, 0x20000 - 0x1000);
	EXPECT_TRUE(RectIs(npc->rect, {216, 152, 232, 168}));
}

// --- the scene characters -------------------------------------------------------------

// The seated character sits 10 pixels lower; the script's state 10 shows
// frame 1 and state 20 animates frames 2 and 3, eleven frames each.
TEST_F(NpcAct300Test, SeatedCharacterPosesForTheScript)
{
	NPCHAR *npc = Make(304);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0x1400);
	EXPECT_TRUE(RectIs(npc->rect, {0, 176, 24, 192}));
	npc->action_no = 10;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {24, 176, 48, 192}));
	npc->action_no = 20;
	std::vector<int> frames;
	for (int i = 0; i < 23; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(npc->action_no, 21);
	const std::vector<int> expected = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2};
	EXPECT_EQ(frames, expected);
	EXPECT_TRUE(RectIs(npc->rect, {48, 176, 72, 192}));
}

// The small character rises a tile and idles in two frames, seven frames
// each, from a random phase of 0 to 6.
TEST_F(NpcAct300Test, SmallCharacterIdlesFromARandomPhase)
{
	const struct
	{
		int phase, first_change;
	} cases[] = {{0, 7}, {3, 4}, {6, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "phase " << c.phase);
		SeedForFirstDraw(0, 6, c.phase);
		NPCHAR *npc = Make(305, FACING_RIGHT);
		int frames = 0;
		do
		{
			Run(npc);
			++frames;
		} while (npc->anim_frame == 0 && frames < 20);
		EXPECT_EQ(frames, c.first_change);
		EXPECT_EQ(npc->y, Y0 - 0x2000);
		EXPECT_TRUE(RectIs(npc->rect, {176, 160, 192, 176}));
		Run(npc, 6);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 0) << "seven frames on frame 1";
	}
	NPCHAR *left = Make(305, FACING_LEFT);
	Run(left);
	EXPECT_TRUE(RectIs(left->rect, {160, 144, 176, 160}));
}

// The standing characters move on their first frame and blink: 306 on
// Random(0, 120) == 10 for 9 frames, 307 on Random(0, 160) == 1 for 13
// frames; 307 turns to the player, 306 keeps its facing.
TEST_F(NpcAct300Test, StandingCharactersBlink)
{
	const struct
	{
		int type, dx, dy, range, value, held;
		bool faces;
		RECT left0, right1;
	} cases[] = {{306, 0, 0x800, 120, 10, 8, false, {240, 96, 280, 128}, {200, 152, 240, 184}},
		{307, 0x200, -0x400, 160, 1, 12, true, {0, 32, 16, 48}, {16, 48, 32, 64}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		PutPlayer(0x8000, 0); // to its right
		NPCHAR *npc = Make(c.type, FACING_LEFT);
		SeedForFirstDraw(0, c.range, c.value == 0 ? 1 : 0);
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->direction, c.faces ? FACING_RIGHT : FACING_LEFT);
		npc->direction = FACING_LEFT;
		gMC.x = npc->x - 0x8000;
		SeedForFirstDraw(0, c.range, c.value == 0 ? 1 : 0);
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.left0));

		SeedForFirstDraw(0, c.range, c.value);
		npc->direction = FACING_RIGHT;
		gMC.x = npc->x + 0x8000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, c.right1));
		Run(npc, c.held);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// --- the launching flyer --------------------------------------------------------------

// It wakes with the player strictly within 0x1E000 horizontally and 0x18000
// vertically.
TEST_F(NpcAct300Test, LaunchingFlyerWakesWithThePlayerNear)
{
	const struct
	{
		int dx, dy;
		bool wakes;
	} cases[] = {{0x1DFFF, 0, true}, {0x1E000, 0, false}, {-0x1DFFF, 0x17FFF, true}, {0, -0x18000, false},
		{-0x1E000, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PutPlayer(c.dx, c.dy);
		NPCHAR *npc = Make(308);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 10 : 1);
	}
}

// Awake it flutters in place (frames 0 and 1) for 51 frames, then launches
// at the player at two pixels a frame for 51 frames and flutters again.
TEST_F(NpcAct300Test, LaunchingFlyerFluttersThenLaunchesAtThePlayer)
{
	PutPlayer(0x10000, 0);
	NPCHAR *npc = Make(308, FACING_LEFT, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	std::vector<int> frames;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 0}));
	Run(npc, 45);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(npc->x, X0) << "no move while it flutters";

	SeedForFirstDraw(-3, 3, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 21);
	const int speed = GetCos(0) * 2; // two pixels a frame straight at him
	EXPECT_EQ(npc->vx2, speed);
	EXPECT_EQ(npc->vy2, 0);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->x, X0 + speed);
	Run(npc, 49);
	EXPECT_EQ(npc->action_no, 21);
	EXPECT_EQ(npc->x, X0 + 50 * speed);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_TRUE(RectIs(npc->rect, {128, 128, 144, 144}) || RectIs(npc->rect, {144, 128, 160, 144}));
}

// The launch aims at the player with a spread of Random(-3, 3).
TEST_F(NpcAct300Test, LaunchingFlyerAimsWithASpread)
{
	const int spreads[] = {-3, 0, 3};
	for (int spread : spreads)
	{
		SCOPED_TRACE(testing::Message() << "spread " << spread);
		PutPlayer(0, 0x10000); // straight below: angle 64
		NPCHAR *npc = Make(308, FACING_LEFT, 20);
		SeedForFirstDraw(-3, 3, spread);
		Run(npc);
		const unsigned char angle = static_cast<unsigned char>(64 + spread);
		EXPECT_EQ(npc->vx2, GetCos(angle) * 2);
		EXPECT_EQ(npc->vy2, GetSin(angle) * 2);
		EXPECT_EQ(npc->direction, GetCos(angle) >= 0 ? FACING_RIGHT : FACING_LEFT);
	}
}

// In flight it turns back from walls, ceiling and floor, and water sends it
// up at 0x200.
TEST_F(NpcAct300Test, LaunchingFlyerBouncesAndLeavesWater)
{
	const struct
	{
		int vx2, vy2;
		unsigned int flags;
		int new_vx2, new_vy2, direction;
	} cases[] = {{-0x300, 0, HIT_WALL_LEFT, 0x300, 0, FACING_RIGHT}, {0x300, 0, HIT_WALL_RIGHT, -0x300, 0, FACING_LEFT},
		{0x300, 0, HIT_WALL_LEFT, 0x300, 0, FACING_LEFT}, {0, -0x300, HIT_CEILING, 0, 0x300, FACING_LEFT},
		{0, 0x300, HIT_FLOOR, 0, -0x300, FACING_LEFT}, {0x100, 0x300, HIT_WATER, 0x100, -0x200, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags << " speed " << c.vx2 << ", " << c.vy2);
		PutPlayer(0x8000, 0);
		NPCHAR *npc = Make(308, FACING_LEFT, 21);
		npc->vx2 = c.vx2;
		npc->vy2 = c.vy2;
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->vx2, c.new_vx2);
		EXPECT_EQ(npc->vy2, c.new_vy2);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, X0 + c.new_vx2);
		EXPECT_EQ(npc->y, Y0 + c.new_vy2);
	}
}

// While it flutters, the player more than 0x28000 away horizontally or
// 0x1E000 vertically sends it back to its watch.
TEST_F(NpcAct300Test, LaunchingFlyerSettlesWhenThePlayerLeaves)
{
	const struct
	{
		int state, dx, dy, after;
	} cases[] = {{10, 0x28000, 0, 11}, {10, 0x28001, 0, 0}, {11, 0, -0x1E000, 11}, {11, 0, -0x1E001, 0},
		{21, 0x40000, 0, 21}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " player " << c.dx << ", " << c.dy);
		PutPlayer(c.dx, c.dy);
		NPCHAR *npc = Make(308, FACING_LEFT, c.state);
		npc->action_wait = 5;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.after);
	}
}

// --- the homing flyer ---------------------------------------------------------------

// Hidden, it waits for the player at 0x22000 (excluded) to 0x23FFF
// (included) on the side it faces: facing left, 0x23FFF (included) to
// 0x22000 (excluded) to its left. Until then it draws nothing, cannot be
// shot and keeps its life whatever it is.
TEST_F(NpcAct300Test, HomingFlyerWaitsForThePlayerAtItsDistance)
{
	const struct
	{
		int direction, dx;
		bool wakes;
	} cases[] = {{FACING_RIGHT, 0x22000, false}, {FACING_RIGHT, 0x22001, true}, {FACING_RIGHT, 0x23FFF, true},
		{FACING_RIGHT, 0x24000, false}, {FACING_RIGHT, -0x23000, false}, {FACING_LEFT, -0x23FFF, true},
		{FACING_LEFT, -0x24000, false}, {FACING_LEFT, -0x22000, false}, {FACING_LEFT, -0x22001, true},
		{FACING_LEFT, 0x23000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.dx);
		PutPlayer(c.dx, 0x30000);
		NPCHAR *npc = Make(309, c.direction);
		npc->life = 10; // the life test waits too
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.wakes ? 316 : 309);
		EXPECT_EQ(npc->action_no, c.wakes ? 0 : 1);
		if (!c.wakes)
		{
			EXPECT_TRUE(RectIs(npc->rect, kNone));
			EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		}
	}
}

// Awake it becomes shootable and harmful by 5 and homes in: 0x10 a frame
// toward the player on each axis (down when level with him), at most 0x5FF.
TEST_F(NpcAct300Test, HomingFlyerChasesThePlayer)
{
	PutPlayer(0x22800, 0);
	NPCHAR *npc = Make(309, FACING_RIGHT);
	npc->life = 1000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_TRUE(RectIs(npc->rect, {0, 16, 16, 32}));
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 5);
	EXPECT_EQ(npc->vx2, 0x10);
	EXPECT_EQ(npc->vy2, 0x10) << "level with the player it goes down";
	EXPECT_EQ(npc->x, X0 + 0x10);
	EXPECT_EQ(npc->y, Y0 + 0x10);

	const struct
	{
		int dx, dy, vx2, vy2, new_vx2, new_vy2, facing;
	} cases[] = {{-0x1000, -0x1000, 0, 0, -0x10, -0x10, FACING_LEFT}, {0x1000, 0x1000, 0x5FF, 0x5FF, 0x5FF, 0x5FF, FACING_RIGHT},
		{-0x1000, 0, -0x5FF, 0, -0x5FF, 0x10, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *flyer = Make(309, FACING_RIGHT, 11, 200);
		flyer->life = 1000;
		flyer->vx2 = c.vx2;
		flyer->vy2 = c.vy2;
		PutPlayer(c.dx, c.dy);
		Run(flyer);
		EXPECT_EQ(flyer->vx2, c.new_vx2);
		EXPECT_EQ(flyer->vy2, c.new_vy2);
		EXPECT_EQ(flyer->direction, c.facing);
	}
}

// It bounces off walls, ceiling and floor it is flying into.
TEST_F(NpcAct300Test, HomingFlyerBouncesOffWhatItMeets)
{
	const struct
	{
		int vx2, vy2;
		unsigned int flags;
		int new_vx2, new_vy2;
	} cases[] = {{-0x200, 0x100, HIT_WALL_LEFT, 0x1F0, 0x110}, {0x200, 0x100, HIT_WALL_RIGHT, -0x210, 0x110},
		{0x200, -0x200, HIT_CEILING, 0x210, 0x1F0}, {0x200, 0x200, HIT_FLOOR, 0x210, -0x210},
		{0x200, 0x200, HIT_WALL_LEFT | HIT_CEILING, 0x210, 0x210}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags);
		PutPlayer(0x10000, 0x10000); // right and below: +0x10 on both axes first
		NPCHAR *npc = Make(309, FACING_RIGHT, 11);
		npc->life = 1000;
		npc->vx2 = c.vx2;
		npc->vy2 = c.vy2;
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->vx2, c.new_vx2);
		EXPECT_EQ(npc->vy2, c.new_vy2);
	}
}

// --- the three enemies topple into the dead form 316 at their thresholds ----------------

TEST_F(NpcAct300Test, EnemiesToppleAtTheirThresholds)
{
	const struct
	{
		int type, state, life, dead;
	} cases[] = {{309, 11, 997, 309}, {309, 11, 996, 316}, {310, 1, 997, 310}, {310, 21, 996, 316},
		{311, 1, 993, 311}, {311, 40, 992, 316}, {317, 2, 937, 317}, {317, 11, 936, 318}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life);
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->life = c.life;
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.dead);
		if (c.dead != c.type)
		{
			EXPECT_EQ(npc->action_no, 0);
		}
	}
}

// --- the leaping fighter ------------------------------------------------------------------

// It waits behind its guard (bullets stop on it) for the player within
// 0x10000 either side, 0x10000 above and 0x2000 below, all excluded.
TEST_F(NpcAct300Test, FighterWaitsBehindItsGuard)
{
	const struct
	{
		int dx, dy;
		bool wakes;
	} cases[] = {{0xFFFF, 0, true}, {0x10000, 0, false}, {-0xFFFF, -0xFFFF, true}, {0, -0x10000, false},
		{0, 0x1FFF, true}, {0, 0x2000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PutPlayer(c.dx, c.dy);
		NPCHAR *npc = Make(310, FACING_RIGHT);
		npc->life = 1000;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 7;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 10 : 1);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// After 31 frames on guard it runs at 2 pixels a frame, open to bullets,
// for 51 frames, then takes its guard again.
TEST_F(NpcAct300Test, FighterRunsAtThePlayer)
{
	PutPlayer(-0xC000, 0);
	NPCHAR *npc = Make(310, FACING_RIGHT, 10);
	npc->life = 1000;
	Run(npc, 30);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	gMC.x = -0x100000; // out of its leap's reach
	Run(npc);
	EXPECT_EQ(npc->action_no, 21);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	EXPECT_EQ(npc->vx, -0x400);
	EXPECT_EQ(npc->x, X0 - 0x400);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc, 4);
	EXPECT_EQ(npc->anim_frame, 1) << "a step every four frames";
	Run(npc, 45);
	EXPECT_EQ(npc->action_no, 21);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->x, X0 - 51 * 0x400);
	Run(npc);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
}

// Close to the player (x within 0x4FFF, included) it leaps at half its run's
// speed with sound 30; near the top it strikes (harm 9, frame 3, then 4), and
// landed it harms by 3 for 31 frames before taking its guard.
TEST_F(NpcAct300Test, FighterLeapsAndStrikes)
{
	const struct
	{
		int dx;
		bool leaps;
	} reach[] = {{-0x4FFF, true}, {-0x5000, false}, {0x4FFF, true}};
	for (const auto &c : reach)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx);
		PutPlayer(c.dx, 0);
		NPCHAR *npc = Make(310, FACING_LEFT, 21, 200);
		npc->life = 1000;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.leaps ? 30 : 21);
	}

	sounds->clear();
	PutPlayer(-0x3000, 0);
	NPCHAR *npc = Make(310, FACING_LEFT, 21);
	npc->life = 1000;
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->vx, -0x200);
	EXPECT_EQ(npc->vy, -0x300 + 0x20);
	EXPECT_EQ(SoundsOf(30), 1);
	// vy climbs by 0x20 a frame; the strike comes once it is -0x7F or more.
	int frames = 0;
	while (npc->action_no == 30 && frames < 40)
	{
		const int vy_before = npc->vy;
		Run(npc);
		++frames;
		if (npc->action_no == 31)
			EXPECT_GE(vy_before, -0x7F);
		else
			EXPECT_LT(vy_before, -0x7F);
	}
	EXPECT_EQ(npc->action_no, 31);
	EXPECT_EQ(npc->anim_frame, 3);
	EXPECT_EQ(npc->contact_damage, 9);
	Run(npc, 3);
	EXPECT_EQ(npc->anim_frame, 4);
	EXPECT_TRUE(RectIs(npc->rect, {128, 0, 152, 16}));
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 32);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->contact_damage, 3);
	npc->hit_flags = 0;
	Run(npc, 30);
	EXPECT_EQ(npc->action_no, 32);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->contact_damage, 0);
}

// --- the archer and its arrow ---------------------------------------------------------

// It wakes with the player ahead of it, 1 to 0x27FFF away, within 0x13FFF
// vertically, all included.
TEST_F(NpcAct300Test, ArcherWakesWithThePlayerAhead)
{
	const struct
	{
		int direction, dx, dy;
		bool wakes;
	} cases[] = {{FACING_LEFT, -1, 0, true}, {FACING_LEFT, 0, 0, false}, {FACING_LEFT, -0x27FFF, 0x13FFF, true},
		{FACING_LEFT, -0x28000, 0, false}, {FACING_LEFT, -0x1000, -0x14000, false}, {FACING_LEFT, 0x1000, 0, false},
		{FACING_RIGHT, 1, -0x13FFF, true}, {FACING_RIGHT, 0x27FFF, 0, true}, {FACING_RIGHT, 0x28000, 0, false},
		{FACING_RIGHT, -0x1000, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.dx << ", " << c.dy);
		PutPlayer(c.dx, c.dy);
		NPCHAR *npc = Make(311, c.direction);
		npc->life = 1000;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 10 : 1);
	}
}

// It aims upward whenever the player is farther than 0x1BFFF, whatever the
// height; nearer, upward only with the player more than 0xFFF above it.
TEST_F(NpcAct300Test, ArcherAimsLevelOrUp)
{
	const struct
	{
		int dx, dy, aim, frame;
	} cases[] = {{0x1C000, 0, 1, 4}, {-0x1C000, 0x8000, 1, 4}, {0x1BFFF, 0, 0, 1}, {0x1000, -0xFFF, 0, 1},
		{-0x1000, -0x1000, 1, 4}, {0x1000, 0x1000, 0, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PutPlayer(c.dx, c.dy);
		NPCHAR *npc = Make(311, FACING_LEFT, 10);
		npc->life = 1000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->counter1, c.aim);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// Aimed for 11 frames, it draws for 31 (level frames 2, 1 ..., upward 5,
// 4 ...), then looses an arrow (type 312) at 3 pixels a frame, level or
// up at 45 degrees.
TEST_F(NpcAct300Test, ArcherDrawsAndLoosesAnArrow)
{
	const struct
	{
		int direction, dx, dy;
		int first_draw, vx, vy, shot_frame;
		RECT shot_rect;
	} cases[] = {{FACING_LEFT, -0x8000, 0, 2, -0x600, 0, 3, {72, 32, 96, 56}},
		{FACING_RIGHT, 0x8000, 0, 2, 0x600, 0, 3, {72, 56, 96, 80}},
		{FACING_RIGHT, 0x20000, 0, 5, 0x600, -0x600, 6, {144, 56, 168, 80}},
		{FACING_LEFT, -0x8000, -0x4000, 5, -0x600, -0x600, 6, {144, 32, 168, 56}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		spawns->clear();
		PutPlayer(c.dx, c.dy);
		NPCHAR *npc = Make(311, c.direction, 10);
		npc->life = 1000;
		Run(npc, 10);
		EXPECT_EQ(npc->action_no, 11);
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->anim_frame, c.first_draw);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, c.first_draw - 1);
		Run(npc, 29);
		EXPECT_EQ(npc->action_no, 30);
		EXPECT_TRUE(SpawnList(312).empty());
		Run(npc);
		EXPECT_EQ(npc->action_no, 31);
		EXPECT_EQ(npc->anim_frame, c.shot_frame);
		EXPECT_TRUE(RectIs(npc->rect, c.shot_rect));
		const std::vector<Spawn> arrows = SpawnList(312);
		ASSERT_EQ(arrows.size(), 1u);
		EXPECT_EQ(arrows[0].x, X0);
		EXPECT_EQ(arrows[0].y, Y0);
		EXPECT_EQ(arrows[0].vx, c.vx);
		EXPECT_EQ(arrows[0].vy, c.vy);
		EXPECT_EQ(arrows[0].direction, c.direction);
		EXPECT_EQ(arrows[0].parent, nullptr);
		EXPECT_EQ(arrows[0].start, 0x100);
	}
}

// After the shot it rests from a random point, Random(0, 100), to 150, then
// aims again; the player far off (beyond 0x2C000 or 0x1E000) starts the rest
// over.
TEST_F(NpcAct300Test, ArcherRestsAfterItsShot)
{
	PutPlayer(-0x8000, 0);
	NPCHAR *npc = Make(311, FACING_LEFT, 31);
	npc->life = 1000;
	npc->action_wait = 30;
	SeedForFirstDraw(0, 100, 100);
	Run(npc);
	EXPECT_EQ(npc->action_no, 40);
	EXPECT_EQ(npc->action_wait, 100);
	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 40);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);

	const struct
	{
		int dx, dy, wait;
	} far[] = {{-0x2C000, 0, 91}, {-0x2C001, 0, 0}, {0, 0x1E001, 0}, {0x2C000, -0x1E000, 91}};
	for (const auto &c : far)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		PutPlayer(c.dx, c.dy);
		NPCHAR *rest = Make(311, FACING_LEFT, 40, 200);
		rest->life = 1000;
		rest->action_wait = 90;
		Run(rest);
		EXPECT_EQ(rest->action_no, 40);
		EXPECT_EQ(rest->action_wait, c.wait);
	}
}

// The arrow takes its facing from its speed and its frame from its rise,
// and flies straight at its speed.
TEST_F(NpcAct300Test, ArrowSetsOutAlongItsSpeed)
{
	const struct
	{
		int vx, vy, direction, frame;
		RECT rect;
	} cases[] = {{-0x600, 0, FACING_LEFT, 2, {32, 160, 48, 176}}, {0x600, 0, FACING_RIGHT, 2, {32, 176, 48, 192}},
		{0x600, -0x600, FACING_RIGHT, 0, {0, 176, 16, 192}}, {-0x600, -0x600, FACING_LEFT, 0, {0, 160, 16, 176}},
		{0, 0, FACING_RIGHT, 2, {32, 176, 48, 192}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "speed " << c.vx << ", " << c.vy);
		NPCHAR *npc = Make(312, FACING_UP);
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
	}
}

// It meets walls from its fourth frame; after its eleventh it slows to
// three quarters and tumbles down, its frame stepping every 11 frames and
// holding at 4.
TEST_F(NpcAct300Test, ArrowSlowsAndTumbles)
{
	NPCHAR *npc = Make(312);
	npc->attr_bits = NPC_ATTR_NO_MAP;
	npc->vx = -0x600;
	Run(npc, 3);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc, 7);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->x, X0 - 11 * 0x600);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->vx, -0x600 * 3 / 4);
	EXPECT_EQ(npc->vy, 0x20);
	EXPECT_EQ(npc->anim_frame, 2);
	Run(npc, 10);
	EXPECT_EQ(npc->anim_frame, 3);
	Run(npc, 11);
	EXPECT_EQ(npc->anim_frame, 4);
	Run(npc, 30);
	EXPECT_EQ(npc->anim_frame, 4) << "held";
	Run(npc, 40);
	EXPECT_EQ(npc->vy, 0x5FF) << "the fall capped";
}

// Any contact in its flight makes it stick where it is, harmless; it stays
// 31 frames, then blinks (left and right edges 0 while action_wait / 2 is
// odd) and is gone after 31 more.
TEST_F(NpcAct300Test, ArrowSticksAndBlinksOut)
{
	const unsigned int contacts[] = {HIT_WALL_LEFT, HIT_CEILING, HIT_FLOOR, HIT_SLOPE_RISE, HIT_CEIL_RISE};
	for (unsigned int flags : contacts)
	{
		SCOPED_TRACE(testing::Message() << "flags " << flags);
		NPCHAR *npc = Make(312, FACING_RIGHT, 11);
		npc->vx = 0x400;
		npc->vy = 0x300;
		npc->contact_damage = 4;
		npc->anim_frame = 3;
		npc->hit_flags = flags;
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->action_wait, 1);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_EQ(npc->x, X0) << "no move on the frame it sticks";
		EXPECT_EQ(npc->y, Y0);
		EXPECT_TRUE(RectIs(npc->rect, {48, 176, 64, 192}));
		Run(npc, 30);
		EXPECT_EQ(npc->action_no, 30) << "stuck, the contact no longer restarts it";
	}

	NPCHAR *water = Make(312, FACING_RIGHT, 1);
	water->hit_flags = HIT_WATER;
	Run(water);
	EXPECT_EQ(water->action_no, 1) << "water is no contact";

	NPCHAR *npc = Make(312, FACING_RIGHT, 20);
	Run(npc);
	EXPECT_EQ(npc->action_no, 21) << "state 20 sticks too";
	Run(npc, 29);
	EXPECT_EQ(npc->action_no, 21);
	Run(npc);
	EXPECT_EQ(npc->action_no, 30);
	Run(npc);
	EXPECT_EQ(npc->action_no, 31);
	std::vector<bool> shown;
	for (int i = 0; i < 6; ++i)
	{
		Run(npc);
		shown.push_back(npc->rect.right > npc->rect.left);
	}
	EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, false, false})) << "action_wait 2 .. 7";
	EXPECT_EQ(npc->rect.top, 176);
	Run(npc, 23);
	EXPECT_TRUE(npc->state & STATE_ALIVE) << "action_wait 30";
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// --- the dead forms -------------------------------------------------------------------

// The toppled enemy pops backward (316 at 0x100, 318 at 0x40) and up at
// 0x200 with its sound, harmless and no longer shootable; landed it slides,
// its speed falling by a ninth a frame, and after 51 frames dies through the
// engine.
TEST_F(NpcAct300Test, DeadFormsPopLandSlideAndDie)
{
	const struct
	{
		int type, direction, vx, sound;
		int view;
		RECT first, landed;
	} cases[] = {
		{316, FACING_LEFT, 0x100, 50, 0x1800, {248, 32, 272, 56}, {272, 32, 296, 56}},
		{316, FACING_RIGHT, -0x100, 50, 0x1800, {248, 56, 272, 80}, {272, 56, 296, 80}},
		{318, FACING_LEFT, 0x40, 54, 0x1000, {224, 80, 256, 120}, {256, 80, 288, 120}},
		{318, FACING_UP, -0x40, 54, 0x1000, {224, 120, 256, 160}, {256, 120, 288, 160}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Make(c.type, c.direction);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP | NPC_ATTR_PUSH_SOFT | NPC_ATTR_DEATH_EVENT;
		npc->view_box = {0x1000, 0x1000, 0x1000, 0x1000};
		npc->contact_damage = 5;
		npc->anim_frame = 3;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x200 + 0x20);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 - 0x200 + 0x20);
		EXPECT_EQ(SoundsOf(c.sound), 1);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_FALSE(npc->attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP));
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_SOFT) != 0, c.type == 316);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_DEATH_EVENT);
		EXPECT_EQ(npc->view_box.front, c.view);
		EXPECT_EQ(npc->view_box.top, c.view);
		EXPECT_EQ(npc->view_box.back, c.view);
		EXPECT_EQ(npc->view_box.bottom, 0x1000);
		EXPECT_TRUE(RectIs(npc->rect, c.first));

		Run(npc, 70);
		EXPECT_EQ(npc->vy, 0x5FF) << "the fall capped";
		EXPECT_EQ(npc->action_no, 1) << "in the air until a floor";
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, c.landed));
		const int vx = npc->vx;
		Run(npc);
		EXPECT_EQ(npc->vx, vx * 8 / 9);
		Run(npc, 49);
		EXPECT_FALSE(npc->state & NPC_STATE_KILLED);
		Run(npc);
		EXPECT_TRUE(npc->state & NPC_STATE_KILLED) << "its 51st frame landed";
	}
}

// The living forms turn into their dead form in place: the record (its
// position, facing, event, flag and experience) carries on as type 316 or
// 318 from state 0.
TEST_F(NpcAct300Test, LivingFormsBecomeTheirDeadForm)
{
	const struct
	{
		int type, state, life, dead;
	} cases[] = {{309, 11, 900, 316}, {310, 21, 900, 316}, {311, 40, 900, 316}, {317, 2, 900, 318}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		sounds->clear();
		PutPlayer(-0x8000, 0);
		NPCHAR *npc = Make(c.type, FACING_RIGHT, c.state);
		npc->life = c.life;
		npc->event_no = 77;
		npc->flag_no = 88;
		npc->exp = 3;
		Run(npc);
		ASSERT_EQ(npc->npc_code, c.dead);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->event_no, 77);
		EXPECT_EQ(npc->flag_no, 88);
		EXPECT_EQ(npc->exp, 3);
		if (npc->direction == FACING_LEFT)
			EXPECT_GT(npc->vx, 0) << "it pops backward";
		else
			EXPECT_LT(npc->vx, 0) << "it pops backward";
		EXPECT_EQ(SoundsOf(c.dead == 316 ? 50 : 54), 1);
	}
}

// --- the brute and its block ---------------------------------------------------------

// It stands 8 pixels higher, watches the player and counts the frames he
// spends within 0x27FFF horizontally and 0x13FFF vertically (included); on
// the 51st it lifts a block.
TEST_F(NpcAct300Test, BruteCountsThePlayersTimeNearIt)
{
	const struct
	{
		int dx, dy;
		bool counts;
	} cases[] = {{0x27FFF, 0x13FFF, true}, {-0x27FFF, -0x13FFF, true}, {0x28000, 0, false}, {0, 0x14000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(317, FACING_LEFT);
		npc->life = 1000;
		PutPlayer(c.dx, c.dy - 0x1000);
		Run(npc);
		EXPECT_EQ(npc->y, Y0 - 0x1000 + 0x55);
		EXPECT_EQ(npc->target_x, X0);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->counter1, c.counts ? 1 : 0);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// On the 51st frame near it the brute lifts (frame 2) a block of type 319
// with itself as parent; on its 51st frame lifting it throws (frame 3,
// sound 39) and the block flies off forward; 21 frames on it watches again.
TEST_F(NpcAct300Test, BruteLiftsAndThrowsItsBlock)
{
	PutPlayer(0x10000, -0x1000);
	NPCHAR *npc = Make(317, FACING_LEFT);
	npc->life = 1000;
	// On its floor: the map pass would stop its fall every frame.
	const auto stand = [npc](int frames) {
		for (int i = 0; i < frames; ++i)
		{
			Run(npc);
			npc->y = Y0 - 0x1000;
			npc->vy = 0;
		}
	};
	stand(50);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->counter1, 50);
	stand(1);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_TRUE(SpawnList(319).empty());
	stand(1);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(RectIs(npc->rect, {64, 120, 96, 160}));
	const std::vector<Spawn> blocks = SpawnList(319);
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0].x, X0);
	EXPECT_EQ(blocks[0].y, Y0 - 0x1000);
	EXPECT_EQ(blocks[0].parent, npc);
	EXPECT_EQ(blocks[0].start, 0x100);

	NPCHAR *block = nullptr;
	for (NPCHAR &other : gNPC)
		if ((other.state & STATE_ALIVE) && other.npc_code == 319)
			block = &other;
	ASSERT_NE(block, nullptr);
	Run(block);
	EXPECT_EQ(block->action_no, 0) << "held while the brute shows frame 2";
	EXPECT_EQ(block->x, X0 - 0xE00) << "the brute faces right";
	EXPECT_EQ(block->y, Y0 - 0x1000 + 0x1400);

	sounds->clear();
	stand(49);
	EXPECT_EQ(npc->action_no, 11);
	Run(block);
	EXPECT_EQ(block->action_no, 0);
	stand(1);
	EXPECT_EQ(npc->action_no, 12);
	EXPECT_EQ(npc->anim_frame, 3);
	EXPECT_EQ(SoundsOf(39), 1);
	Run(block);
	EXPECT_EQ(block->action_no, 2);
	EXPECT_EQ(block->vx, 0x400);
	EXPECT_EQ(block->vy, -0x400);
	EXPECT_EQ(block->y, Y0 - 0x1000 - 0x800) << "thrown from above its head";
	stand(20);
	EXPECT_EQ(npc->action_no, 12);
	stand(1);
	EXPECT_EQ(npc->action_no, 1);
	stand(1);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->counter1, 1) << "it counts again from 0";
}

// The block held by its brute: in front of its head facing left, behind
// facing right (the brute's arms), thrown the way the brute faces.
TEST_F(NpcAct300Test, BlockIsHeldThenThrown)
{
	const struct
	{
		int direction, x, vx;
	} cases[] = {{FACING_LEFT, 0x20000 + 0xE00, -0x400}, {FACING_RIGHT, 0x20000 - 0xE00, 0x400}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "brute direction " << c.direction);
		NPCHAR *brute = Place(180, 317, 0x20000, 0x10000);
		brute->direction = c.direction;
		brute->anim_frame = 2;
		NPCHAR *npc = Make(319);
		npc->parent = brute;
		Run(npc);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->y, 0x10000 + 0x1400);
		brute->anim_frame = 3;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x400);
		EXPECT_EQ(npc->y, 0x10000 - 0x800);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		Run(npc, 3);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		Run(npc);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP) << "from its fourth frame in the air it meets the map";
		EXPECT_EQ(npc->vy, -0x400 + 4 * 0x2A);
		EXPECT_EQ(npc->x, c.x + 4 * c.vx);
		EXPECT_EQ(npc->y, 0x10000 - 0x800 - 4 * 0x400 + (1 + 2 + 3 + 4) * 0x2A);
		brute->npc_code = 318;
		Run(npc);
		EXPECT_TRUE(npc->state & STATE_ALIVE) << "once thrown it no longer minds its brute";
		EXPECT_EQ(npc->x, c.x + 5 * c.vx);
	}
}

// The block frames cycle 0, 1, 2 every frame.
TEST_F(NpcAct300Test, BlockCyclesItsFrames)
{
	NPCHAR *brute = Place(180, 317, 0x20000, 0x10000);
	brute->anim_frame = 2;
	NPCHAR *npc = Make(319);
	npc->parent = brute;
	std::vector<RECT> rects;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		rects.push_back(npc->rect);
	}
	EXPECT_TRUE(RectIs(rects[0], {16, 0, 32, 16}));
	EXPECT_TRUE(RectIs(rects[1], {96, 80, 112, 96}));
	EXPECT_TRUE(RectIs(rects[2], {16, 0, 32, 16}));
	EXPECT_TRUE(RectIs(rects[3], {16, 0, 32, 16}));
}

// It bursts (three puffs and the explosion caret, sound 12) where it lands;
// held by a brute that has toppled (type 318) it bursts at once at the
// brute's hands. A block whose brute is gone or never was bursts where it is.
TEST_F(NpcAct300Test, BlockBurstsOnLandingOrWhenItsBruteFalls)
{
	NPCHAR *thrown = Make(319, FACING_LEFT, 2);
	thrown->vx = 0x400;
	thrown->hit_flags = HIT_FLOOR;
	Run(thrown);
	EXPECT_EQ(thrown->state, 0);
	EXPECT_EQ(SoundsOf(12), 1);
	EXPECT_EQ(SmokeAt(X0 + 0x400, Y0 + 0x2A), 3);
	EXPECT_EQ(Carets(12), 1);

	const struct
	{
		bool has_brute, alive;
		int code, x, y;
	} cases[] = {{true, true, 318, 0x20000 + 0xE00, 0x10000 + 0x1400}, {true, false, 317, X0, Y0}, {false, false, 0, X0, Y0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "brute " << c.has_brute << " alive " << c.alive << " type " << c.code);
		InitNpChar();
		NPCHAR *brute = Place(180, 317, 0x20000, 0x10000);
		brute->npc_code = c.code;
		brute->anim_frame = 2;
		if (!c.alive)
			brute->state = 0;
		NPCHAR *npc = Make(319);
		npc->parent = c.has_brute ? brute : nullptr;
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(SmokeAt(c.x, c.y), 3);
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 3);
	}
}

} // namespace
} // namespace npctest
