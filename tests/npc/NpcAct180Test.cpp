// NPC behaviours 180 to 199: the companion, its guns and its bubble, the
// sliding gates and block, the ringed floater and its fireballs, the wisp,
// the broken machine, the water line's controller, the cut-scene vehicle,
// the pictures and the scenery strip, the swimmer, the bolt and the wind
// speck.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Back.h"
#include "Bullet.h"
#include "Flags.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

// The shared cues these types read and write start clear; the water line
// comes back as it was.
class NpcAct180Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		memset(gBul, 0, sizeof(gBul));
		gAllyShoot_x = 0;
		gAllyShoot_y = 0;
		gAllyShoot_wait = 0;
		gSuperYpos = 0;
		saved_water = gWaterY;
	}
	void TearDown() override
	{
		gWaterY = saved_water;
		gAllyShoot_wait = 0;
		gSuperYpos = 0;
		memset(gBul, 0, sizeof(gBul));
		NpcBehaviourTest::TearDown();
	}

	static int Bullets(int kind)
	{
		int count = 0;
		for (const BULLET &bul : gBul)
			if ((bul.state & STATE_ALIVE) && bul.bullet_code == kind)
				++count;
		return count;
	}

	static const BULLET *FirstBullet()
	{
		for (const BULLET &bul : gBul)
			if (bul.state & STATE_ALIVE)
				return &bul;
		return nullptr;
	}

	static const CARET *FirstCaret(int kind)
	{
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == kind)
				return &caret;
		return nullptr;
	}

	// The speed it ends a frame with, and one move by it from (X0, Y0).
	static void ExpectMovedOnceFromStart(const NPCHAR *npc, int vx, int vy)
	{
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->x, X0 + vx);
		EXPECT_EQ(npc->y, Y0 + vy);
	}

	int saved_water = 0;
};

// --- 180: the companion ---------------------------------------------------------

// Its target: the player, the last enemy shot while that is remembered, or,
// when it is more than 0x14000 above the player, a far end of the stage by
// its height (x 0x280000 up to y 0x1FFFF, else x 0) at its own height.
TEST_F(NpcAct180Test, Type180PicksItsTarget)
{
	const struct
	{
		const char *what;
		int y, player_y, shot_wait;
		int target_x, target_y;
	} cases[] = {
		{"the player", Y0, Y0 + 0x100, 0, X0 + 0x3000, Y0 + 0x100},
		{"the shot", Y0, Y0 + 0x100, 50, 0x12000, 0x34000},
		{"the shot, 0x14000 above the player", Y0, Y0 + 0x14000, 50, 0x12000, 0x34000},
		{"high in the stage", 0x1FFFF, 0x1FFFF + 0x14001, 50, 0x280000, 0x1FFFF},
		{"lower in the stage", 0x20000, 0x20000 + 0x14001, 0, 0, 0x20000},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		NPCHAR *npc = Make(180, FACING_LEFT, 0);
		npc->y = c.y;
		gMC.x = X0 + 0x3000;
		gMC.y = c.player_y;
		gAllyShoot_x = 0x12000;
		gAllyShoot_y = 0x34000;
		gAllyShoot_wait = c.shot_wait;
		Run(npc);
		EXPECT_EQ(npc->target_x, c.target_x);
		EXPECT_EQ(npc->target_y, c.target_y);
		EXPECT_EQ(gAllyShoot_wait, c.shot_wait == 0 ? 0 : c.shot_wait - 1) << "the shot's countdown";
	}
}

// Standing, it stays while its target is at most 0x2000 away and starts to
// run toward one farther off, for Random(20, 60) frames.
TEST_F(NpcAct180Test, Type180StandsNearItsTargetAndRunsToAFarOne)
{
	const struct
	{
		int dx, start_direction, state, direction;
	} cases[] = {{0x2000, FACING_LEFT, 100, FACING_LEFT}, {-0x2000, FACING_RIGHT, 100, FACING_RIGHT},
		{0x2001, FACING_LEFT, 300, FACING_RIGHT}, {-0x2001, FACING_RIGHT, 200, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "target at " << c.dx);
		NPCHAR *npc = Make(180, c.start_direction, 100);
		npc->hit_flags = HIT_FLOOR;
		gMC.x = X0 + c.dx;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->direction, c.direction);
		if (c.state != 100)
		{
			// The run's first frame already counts one frame down.
			EXPECT_GE(npc->action_wait, 19);
			EXPECT_LE(npc->action_wait, 59);
		}
	}
}

// Running, it gains 0x20 a frame up to 0x300 and stops when its frames run
// out; pressed against a wall for more than 10 frames it jumps it (sound 15).
TEST_F(NpcAct180Test, Type180RunsOutOrJumpsTheWallItPresses)
{
	const struct
	{
		int state;
		unsigned int walls;
		int frames_before, state_before, state_after;
	} cases[] = {{300, HIT_FLOOR, 40, 300, 100}, {200, HIT_FLOOR, 40, 200, 100},
		{300, HIT_FLOOR | HIT_WALL_RIGHT, 10, 300, 310}, {200, HIT_FLOOR | HIT_WALL_LEFT, 10, 200, 210}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " walls " << c.walls);
		sounds->clear();
		NPCHAR *npc = Make(180, c.state == 300 ? FACING_RIGHT : FACING_LEFT, c.state);
		npc->action_wait = 40;
		npc->hit_flags = c.walls;
		Run(npc, c.frames_before);
		EXPECT_EQ(npc->action_no, c.state_before);
		EXPECT_EQ(SoundsOf(15), 0);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state_after);
		if (c.state_after == 100)
		{
			EXPECT_EQ(npc->anim_frame, 0);
		}
		else
		{
			EXPECT_EQ(SoundsOf(15), 1);
			EXPECT_EQ(npc->vy, -0x600 + 0x10) << "a jump, under the weak gravity far from the player";
			EXPECT_EQ(npc->counter1, 0);
		}
	}

	// Free of walls the run's speed grows to its cap.
	NPCHAR *npc = Make(180, FACING_RIGHT, 300);
	npc->action_wait = 40;
	npc->hit_flags = HIT_FLOOR;
	Run(npc, 5);
	EXPECT_EQ(npc->vx, 5 * 0x20);
	Run(npc, 30);
	EXPECT_EQ(npc->vx, 0x300);
}

// It looks up at a target higher above it than 0x400 plus its distance
// sideways: frame 5 standing, 6 in the air; else 0 standing, 1 in the air.
TEST_F(NpcAct180Test, Type180LooksUpAtATargetAboveIt)
{
	const struct
	{
		int dx, dy; // the target from the companion, dy upward
		unsigned int flags;
		int frame;
		RECT rect;
	} cases[] = {{0, 0x401, HIT_FLOOR, 5, {48, 96, 64, 112}}, {0, 0x400, HIT_FLOOR, 0, {0, 96, 16, 112}},
		{-0x1000, 0x1401, HIT_FLOOR, 5, {48, 96, 64, 112}}, {0x1000, 0x1400, HIT_FLOOR, 0, {0, 96, 16, 112}},
		{0, 0x401, 0, 6, {64, 96, 80, 112}}, {0, 0x400, 0, 1, {16, 96, 32, 112}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "target at " << c.dx << ", " << -c.dy << " flags " << c.flags);
		NPCHAR *npc = Make(180, FACING_LEFT, 100);
		npc->hit_flags = c.flags;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 - c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, 100);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}

	// Facing right, the same frames one row lower.
	NPCHAR *npc = Make(180, FACING_RIGHT, 100);
	npc->hit_flags = HIT_FLOOR;
	gMC.x = X0;
	gMC.y = Y0 - 0x401;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {48, 112, 64, 128}));
}

// Joining at the player (state 20) it takes his place and brings its bubble
// and then its gun, the heavy one when flag 563 is set, both given it as
// parent at (0, 0) from slot 0x100.
TEST_F(NpcAct180Test, Type180JoinsWithItsBubbleAndGun)
{
	for (const bool heavy : {false, true})
	{
		SCOPED_TRACE(heavy ? "flag 563 set" : "flag 563 clear");
		InitNpChar();
		spawns->clear();
		if (heavy)
			SetNPCFlag(563);
		else
			CutNPCFlag(563);
		NPCHAR *npc = Make(180, FACING_RIGHT, 20);
		gMC.x = X0 + 0x5000;
		gMC.y = Y0 - 0x1000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 100);
		EXPECT_EQ(npc->x, gMC.x) << "a standing start at the player: no speed yet";
		ASSERT_EQ(spawns->size(), 2u);
		const int types[] = {183, heavy ? 182 : 181};
		for (size_t i = 0; i < 2; ++i)
		{
			const Spawn &s = (*spawns)[i];
			EXPECT_EQ(s.type, types[i]);
			EXPECT_EQ(s.x, 0);
			EXPECT_EQ(s.y, 0);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.direction, 0);
			EXPECT_EQ(s.parent, npc);
			EXPECT_EQ(s.start, 0x100);
		}
	}
	CutNPCFlag(563);
}

// Lying still (state 40), it shows its still pose, can no longer be
// inspected from its 750th frame on, and gets up with its gear on its
// 1001st.
TEST_F(NpcAct180Test, Type180GetsUpAfterItsRest)
{
	NPCHAR *npc = Make(180, FACING_LEFT, 40);
	npc->attr_bits |= NPC_ATTR_CHECKABLE;
	Run(npc, 749);
	EXPECT_EQ(npc->action_no, 41);
	EXPECT_TRUE(RectIs(npc->rect, {144, 96, 160, 112}));
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc, 250);
	EXPECT_EQ(npc->action_no, 41);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_EQ(spawns->size(), 0u);
	Run(npc);
	EXPECT_EQ(npc->action_no, 100);
	EXPECT_EQ(SpawnsOf(183), 1);
	EXPECT_EQ(SpawnsOf(181), 1);
}

// At the shot countdown's 60, standing, Random(0, 2) decides: 0 keeps it,
// anything else jumps it toward its target with sound 15.
TEST_F(NpcAct180Test, Type180MayJumpAtTheShotsSixtieth)
{
	const struct
	{
		int draw;
		int shot_dx;
		unsigned int flags;
		int state;
	} cases[] = {{0, -0x1000, HIT_FLOOR, 100}, {1, -0x1000, HIT_FLOOR, 210}, {2, 0x1000, HIT_FLOOR, 310},
		{0, 0, HIT_FLOOR, 100}, {1, 0, HIT_FLOOR, 310}, {1, -0x1000, 0, 100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "draw " << c.draw << " shot at " << c.shot_dx << " flags " << c.flags);
		sounds->clear();
		NPCHAR *npc = Make(180, FACING_LEFT, 100);
		npc->hit_flags = c.flags;
		gMC.x = X0;
		gMC.y = Y0;
		gAllyShoot_wait = 61;
		gAllyShoot_x = X0 + c.shot_dx;
		gAllyShoot_y = Y0;
		SeedForFirstDraw(0, 2, c.draw);
		Run(npc);
		EXPECT_EQ(gAllyShoot_wait, 60);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(SoundsOf(15), c.state == 100 ? 0 : 1);
	}
}

// Its fall and move, in states 100 to 499: vy gains 0x33 with the player
// within 0xA000 sideways (bounds included) or with no contact at all, else
// 0x10; vy is capped at 0x5FF and vx clamped to 0x300 either way; a wall it
// runs into stops it first, and standing slows it to 7/8 (toward zero).
// Lying still (state 41) it does not fall.
TEST_F(NpcAct180Test, Type180FallsAndMovesInItsOwnStates)
{
	const struct
	{
		const char *what;
		int state, player_dx;
		unsigned int flags;
		int vx, vy, expected_vx, expected_vy;
	} cases[] = {
		{"the player 0xA000 to the right", 100, 0xA000, HIT_FLOOR, 0, 0, 0, 0x33},
		{"the player 0xA000 to the left", 100, -0xA000, HIT_FLOOR, 0, 0, 0, 0x33},
		{"the player 0xA001 to the right", 100, 0xA001, HIT_FLOOR, 0, 0, 0, 0x10},
		{"the player 0xA001 to the left", 100, -0xA001, HIT_FLOOR, 0, 0, 0, 0x10},
		{"far from the player, touching nothing", 100, 0xA001, 0, 0, 0, 0, 0x33},
		{"the fall capped", 100, 0, 0, 0, 0x5F0, 0, 0x5FF},
		{"standing: 7/8 of 0x400, then the clamp", 100, 0, HIT_FLOOR, 0x400, 0, 0x300, 0x33},
		{"standing: 7/8 of -9 is -7", 100, 0, HIT_FLOOR, -9, 0, -7, 0x33},
		{"running into the wall on its left", 100, 0, HIT_FLOOR | HIT_WALL_LEFT, -0x100, 0, 0, 0x33},
		{"moving off the wall on its left", 100, 0, HIT_FLOOR | HIT_WALL_LEFT, 0x100, 0, 0xE0, 0x33},
		{"running into the wall on its right", 100, 0, HIT_FLOOR | HIT_WALL_RIGHT, 0x100, 0, 0, 0x33},
		{"running right past the clamp", 300, 0, HIT_FLOOR, 0x2F0, 0, 0x300, 0x33},
		{"lying still", 41, 0, 0, 0, 0, 0, 0},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		NPCHAR *npc = Make(180, c.state == 300 ? FACING_RIGHT : FACING_LEFT, c.state);
		npc->action_wait = 10;
		npc->hit_flags = c.flags;
		npc->vx = c.vx;
		npc->vy = c.vy;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		// The last shot came from where it stands: it has no reason to run.
		gAllyShoot_wait = 200;
		gAllyShoot_x = X0;
		gAllyShoot_y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		ExpectMovedOnceFromStart(npc, c.expected_vx, c.expected_vy);
	}
}

// Jumping (210 left, 310 right) it keeps gaining 0x20 a frame toward its
// side with its jumping frame, and stands again (state 100, frame 0) on
// landing.
TEST_F(NpcAct180Test, Type180JumpsUntilItLands)
{
	const struct
	{
		int state;
		unsigned int flags;
		int state_after, direction, vx;
		RECT rect;
	} cases[] = {{210, 0, 210, FACING_LEFT, -0x20, {16, 96, 32, 112}},
		{310, 0, 310, FACING_RIGHT, 0x20, {16, 112, 32, 128}},
		{210, HIT_FLOOR, 100, FACING_LEFT, -0x20, {0, 96, 16, 112}},
		{310, HIT_FLOOR, 100, FACING_RIGHT, 0x20, {0, 112, 16, 128}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " flags " << c.flags);
		NPCHAR *npc = Make(180, FACING_UP, c.state);
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state_after);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Running, its frame is (anim_wait / 4) % 4 + 1 after anim_wait's increase,
// or + 6 while it looks up at a target well above it: the walking steps
// 1..4 or the looking-up steps 6..9.
TEST_F(NpcAct180Test, Type180RunsThroughItsSteps)
{
	const RECT left[11] = {{0, 96, 16, 112}, {16, 96, 32, 112}, {0, 96, 16, 112}, {32, 96, 48, 112},
		{0, 96, 16, 112}, {48, 96, 64, 112}, {64, 96, 80, 112}, {48, 96, 64, 112}, {80, 96, 96, 112},
		{48, 96, 64, 112}, {144, 96, 160, 112}};
	const struct
	{
		const char *what;
		int player_dx, player_dy, first;
	} cases[] = {{"target ahead", 0x100000, 0, 1}, {"target far above", 0, -0x10000, 6}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		NPCHAR *npc = Make(180, FACING_RIGHT, 300);
		npc->action_wait = 40;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0 + c.player_dy;
		for (int n = 1; n <= 16; ++n)
		{
			npc->hit_flags = HIT_FLOOR;
			Run(npc);
			ASSERT_EQ(npc->action_no, 300);
			const int frame = n / 4 % 4 + c.first;
			EXPECT_EQ(npc->anim_frame, frame) << "frame " << n;
			const RECT &l = left[frame];
			EXPECT_TRUE(RectIs(npc->rect, {l.left, l.top + 16, l.right, l.bottom + 16})) << "frame " << n;
		}
	}
}

// Through the engine: 10 frames after a shooter's report (the countdown at
// 70) the gun takes the cue and fires from the next frame on, forward,
// every 6th frame for the rapid gun (10 shots of kind 12) or every 12th
// for the heavy one (5 shots of kind 6), then waits for the next cue.
TEST_F(NpcAct180Test, Type180CuesItsGunTenFramesAfterAReport)
{
	const struct
	{
		bool heavy;
		int kind, shots;
	} cases[] = {{false, 12, 10}, {true, 6, 5}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.heavy ? "heavy gun" : "rapid gun");
		InitNpChar();
		memset(gBul, 0, sizeof(gBul));
		InitCaret();
		if (c.heavy)
			SetNPCFlag(563);
		else
			CutNPCFlag(563);
		NPCHAR *npc = Make(180, FACING_RIGHT, 20);
		gMC.x = X0;
		gMC.y = Y0;
		ActNpChar();
		ASSERT_EQ(Alive(c.heavy ? 182 : 181), 1);

		gAllyShoot_wait = 80;
		gAllyShoot_x = X0;
		gAllyShoot_y = Y0 + 0x100000; // far below: the companion never looks up
		SeedForFirstDraw(0, 2, 0);    // and does not jump at 60
		for (int frame = 1; frame <= 10; ++frame)
		{
			npc->hit_flags = HIT_FLOOR;
			ActNpChar();
		}
		EXPECT_EQ(npc->counter2, 0) << "the gun took its cue";
		EXPECT_EQ(Bullets(c.kind), 0);
		npc->hit_flags = HIT_FLOOR;
		ActNpChar();
		ASSERT_EQ(Bullets(c.kind), 1);
		const BULLET *bul = FirstBullet();
		EXPECT_EQ(bul->x, npc->x + 0x1000 + 0x800);
		EXPECT_EQ(bul->y, npc->y + 0x600);
		EXPECT_EQ(bul->direction, FACING_RIGHT);
		EXPECT_EQ(Carets(3), 1);
		for (int frame = 12; frame <= 100; ++frame)
		{
			npc->hit_flags = HIT_FLOOR;
			ActNpChar();
		}
		EXPECT_EQ(Bullets(c.kind), c.shots);
		EXPECT_EQ(gAllyShoot_wait, 0);
	}
	CutNPCFlag(563);
}

// --- 181, 182: the guns ------------------------------------------------------------

// Placed on the companion by its facing and frame: forward 0x1000 to its
// side, up 0x1400 above it while it looks up, 0x200 higher on a walking
// step; a cued gun fires from 0x800 ahead and 0x600 below, or pointing up
// from 0x400 to its side and 0x800 above, with caret 3 at the muzzle.
TEST_F(NpcAct180Test, Type181And182SitOnTheCompanionAndFireWhereTheyPoint)
{
	const struct
	{
		int type, direction, frame;
		int gun_dx, gun_dy;
		int shot_dx, shot_dy, shot_direction;
		RECT rect;
	} cases[] = {
		{181, FACING_LEFT, 0, -0x1000, 0, -0x800, 0x600, FACING_LEFT, {216, 152, 232, 168}},
		{181, FACING_RIGHT, 1, 0x1000, -0x200, 0x800, 0x600, FACING_RIGHT, {216, 168, 232, 184}},
		{181, FACING_RIGHT, 5, 0, -0x1400, 0x400, -0x800, FACING_UP, {232, 168, 248, 184}},
		{181, FACING_LEFT, 6, 0, -0x1600, -0x400, -0x800, FACING_UP, {232, 152, 248, 168}},
		{182, FACING_LEFT, 3, -0x1000, -0x200, -0x800, 0x600, FACING_LEFT, {184, 152, 200, 168}},
		{182, FACING_UP, 8, 0, -0x1600, 0x400, -0x800, FACING_UP, {200, 168, 216, 184}},
		{182, FACING_RIGHT, 4, 0x1000, 0, 0x800, 0x600, FACING_RIGHT, {184, 168, 200, 184}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction << " frame " << c.frame);
		memset(gBul, 0, sizeof(gBul));
		InitCaret();
		NPCHAR *ally = Make(180, c.direction, 100, 100);
		ally->anim_frame = c.frame;
		ally->counter2 = 10;
		NPCHAR *gun = Make(c.type, FACING_LEFT, 0, 170);
		gun->parent = ally;
		Run(gun);
		EXPECT_EQ(ally->counter2, 0);
		EXPECT_EQ(gun->action_no, 10);
		EXPECT_EQ(gun->x, X0 + c.gun_dx);
		EXPECT_EQ(gun->y, Y0 + c.gun_dy);
		EXPECT_TRUE(RectIs(gun->rect, c.rect));
		EXPECT_EQ(FirstBullet(), nullptr) << "the cue's frame does not fire yet";
		Run(gun);
		const BULLET *bul = FirstBullet();
		ASSERT_NE(bul, nullptr);
		EXPECT_EQ(bul->bullet_code, c.type == 181 ? 12 : 6);
		EXPECT_EQ(bul->x, gun->x + c.shot_dx);
		EXPECT_EQ(bul->y, gun->y + c.shot_dy);
		EXPECT_EQ(bul->direction, c.shot_direction);
		const CARET *flash = FirstCaret(3);
		ASSERT_NE(flash, nullptr);
		EXPECT_EQ(flash->x, bul->x);
		EXPECT_EQ(flash->y, bul->y);
	}
}

// A burst lasts 60 frames and a second cue gives a second burst as long.
TEST_F(NpcAct180Test, Type181FiresAFullBurstOnEveryCue)
{
	NPCHAR *ally = Make(180, FACING_RIGHT, 100, 100);
	NPCHAR *gun = Make(181, FACING_LEFT, 0, 170);
	gun->parent = ally;
	for (int burst = 1; burst <= 2; ++burst)
	{
		SCOPED_TRACE(testing::Message() << "burst " << burst);
		memset(gBul, 0, sizeof(gBul));
		ally->counter2 = 10;
		Run(gun, 60);
		EXPECT_EQ(gun->action_no, 10);
		Run(gun);
		EXPECT_EQ(gun->action_no, 0);
		EXPECT_EQ(Bullets(12), 10);
		Run(gun, 20);
		EXPECT_EQ(Bullets(12), 10) << "no cue, no shot";
	}
}

// A gun without a parent does nothing at all, not even its picture; one
// whose parent has gone leaves that slot's counter2 alone and does not fire.
TEST_F(NpcAct180Test, Type181And182WithoutTheirCompanion)
{
	for (const int type : {181, 182})
	{
		SCOPED_TRACE(testing::Message() << "type " << type);
		NPCHAR *gun = Make(type, FACING_RIGHT, 10);
		gun->rect = {1, 2, 3, 4};
		Run(gun, 20);
		EXPECT_EQ(gun->x, X0);
		EXPECT_EQ(gun->action_wait, 0);
		EXPECT_TRUE(RectIs(gun->rect, {1, 2, 3, 4}));

		memset(gBul, 0, sizeof(gBul));
		NPCHAR *other = Make(184, FACING_LEFT, 1, 100);
		other->state = 0; // the companion's slot, free now
		other->counter2 = 10;
		NPCHAR *idle = Make(type, FACING_RIGHT, 0, 171);
		idle->parent = other;
		Run(idle, 20);
		EXPECT_EQ(other->counter2, 10);
		EXPECT_EQ(idle->action_no, 0);
		EXPECT_EQ(FirstBullet(), nullptr);
	}
}

// --- 183: the bubble --------------------------------------------------------------

// It starts on the companion, then closes half the way each frame (rounded
// toward zero), and is drawn only while the companion is in water, its
// two frames two frames each.
TEST_F(NpcAct180Test, Type183FollowsAndShowsOnlyInWater)
{
	NPCHAR *ally = Make(180, FACING_LEFT, 100, 100);
	ally->hit_flags = HIT_WATER;
	NPCHAR *bubble = Make(183, FACING_LEFT, 0, 170);
	bubble->x = 0;
	bubble->y = 0;
	bubble->parent = ally;
	Run(bubble);
	EXPECT_EQ(bubble->x, X0);
	EXPECT_EQ(bubble->y, Y0);
	EXPECT_TRUE(RectIs(bubble->rect, {56, 96, 80, 120}));

	const RECT second = {80, 96, 104, 120};
	const RECT first = {56, 96, 80, 120};
	const struct
	{
		int parent_dx, parent_dy, x, y;
		RECT rect;
	} steps[] = {{0x1000, -0x800, X0 + 0x800, Y0 - 0x400, second}, {0x1000, -0x800, X0 + 0xC00, Y0 - 0x600, second},
		{-0x1000, 0x800, X0 - 0x200, Y0 + 0x100, first}};
	for (const auto &s : steps)
	{
		ally->x = X0 + s.parent_dx;
		ally->y = Y0 + s.parent_dy;
		Run(bubble);
		EXPECT_EQ(bubble->x, s.x);
		EXPECT_EQ(bubble->y, s.y);
		EXPECT_TRUE(RectIs(bubble->rect, s.rect));
	}

	// Truncation toward zero: 3 short of the companion it closes by 1.
	bubble->x = ally->x + 3;
	bubble->y = ally->y - 3;
	Run(bubble);
	EXPECT_EQ(bubble->x, ally->x + 2);
	EXPECT_EQ(bubble->y, ally->y - 2);

	ally->hit_flags = HIT_FLOOR;
	Run(bubble);
	EXPECT_EQ(bubble->rect.right, 0) << "out of water it draws nothing";

	NPCHAR *orphan = Make(183, FACING_LEFT, 0, 171);
	orphan->rect = {1, 2, 3, 4};
	Run(orphan, 3);
	EXPECT_EQ(orphan->action_no, 0);
	EXPECT_EQ(orphan->x, X0);
	EXPECT_TRUE(RectIs(orphan->rect, {1, 2, 3, 4}));
}

// --- 184 to 186: gates and block ----------------------------------------------------

// Set in motion (state 10) they leave the map and slide 0x80 a frame along
// their direction (none for other directions); only the large gate grinds
// (sound 26 every 8th frame) and shakes the ground.
TEST_F(NpcAct180Test, Type184To186SlideAlongTheirDirection)
{
	const struct
	{
		int type, direction, dx, dy, grinds;
	} cases[] = {{184, FACING_LEFT, -0x800, 0, 2}, {184, FACING_DOWN, 0, 0x800, 2}, {184, 4, 0, 0, 2},
		{185, FACING_RIGHT, 0x800, 0, 0}, {185, FACING_UP, 0, -0x800, 0}, {186, FACING_UP, 0, -0x800, 0},
		{186, FACING_RIGHT, 0x800, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(c.type, c.direction, 10);
		Run(npc, 16);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_EQ(SoundsOf(26), c.grinds);
		EXPECT_EQ(gFrame.quake, c.grinds != 0 ? 20 : 0);
	}
}

// Their set-up nudges them into place; the narrow gate's state 20 lifts it
// by 0x3000; the large gate's state 20 raises four puffs of dust along its
// foot, 0x2000 below it.
TEST_F(NpcAct180Test, Type184To186SetUpLiftAndDust)
{
	const struct
	{
		int type, state, dx, dy;
		RECT rect;
	} cases[] = {{184, 0, 0x1000, 0x1000, {0, 64, 32, 96}}, {185, 0, 0, 0x1000, {96, 64, 112, 96}},
		{185, 20, 0, -0x3000, {96, 64, 112, 96}}, {186, 0, 0, 0, {48, 48, 64, 64}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state);
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}

	spawns->clear();
	NPCHAR *gate = Make(184, FACING_LEFT, 20);
	Run(gate);
	EXPECT_EQ(gate->action_no, 1);
	ASSERT_EQ(SpawnsOf(4), 4);
	for (const Spawn &s : *spawns)
	{
		EXPECT_EQ(s.y, Y0 + 0x2000);
		EXPECT_EQ((s.x - X0) % 0x200, 0);
		EXPECT_LE(s.x - X0, 12 * 0x200);
		EXPECT_GE(s.x - X0, -12 * 0x200);
		EXPECT_GE(s.vx, -341);
		EXPECT_LE(s.vx, 341);
		EXPECT_GE(s.vy, -0x600);
		EXPECT_LE(s.vy, 0);
	}
}

// The puffs' draws come last argument first: for the gate's dust the
// vertical speed, the horizontal speed, then the x offset; for the
// machine's smoke the vertical speed, the horizontal speed, then the y
// offset.
TEST_F(NpcAct180Test, Type184And190DrawTheirPuffsLastArgumentFirst)
{
	constexpr unsigned int seed = 1234;
	msvc_srand(seed);
	std::vector<Spawn> dust;
	for (int i = 0; i < 4; ++i)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		const int dx = Random(-12, 12);
		dust.push_back({4, X0 + dx * 0x200, Y0 + 0x2000, vx, vy, 0, nullptr, 0x100});
	}
	std::vector<Spawn> smoke;
	for (int i = 0; i < 8; ++i)
	{
		const int vy = Random(-3, 3) * 0x200;
		const int vx = Random(-8, -2) * 0x200;
		const int dy = Random(-8, 8) * 0x200;
		smoke.push_back({4, X0, Y0 + dy, vx, vy, 0, nullptr, 0x100});
	}

	const struct
	{
		int type, state;
		const std::vector<Spawn> &puffs;
	} cases[] = {{184, 20, dust}, {190, 10, smoke}};
	msvc_srand(seed);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		spawns->clear();
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		Run(npc);
		ASSERT_EQ(spawns->size(), c.puffs.size());
		for (size_t i = 0; i < c.puffs.size(); ++i)
		{
			const Spawn &got = (*spawns)[i];
			const Spawn &want = c.puffs[i];
			SCOPED_TRACE(testing::Message() << "puff " << i);
			EXPECT_EQ(got.type, want.type);
			EXPECT_EQ(got.x, want.x);
			EXPECT_EQ(got.y, want.y);
			EXPECT_EQ(got.vx, want.vx);
			EXPECT_EQ(got.vy, want.vy);
			EXPECT_EQ(got.direction, want.direction);
			EXPECT_EQ(got.parent, want.parent);
			EXPECT_EQ(got.start, want.start);
		}
	}
}

// The large gate and the block step through their four frames every 11
// frames in any state.
TEST_F(NpcAct180Test, Type184And186AnimateEveryElevenFrames)
{
	const struct
	{
		int type;
		RECT frames[4];
	} cases[] = {{184, {{0, 64, 32, 96}, {32, 64, 64, 96}, {64, 64, 96, 96}, {32, 64, 64, 96}}},
		{186, {{48, 48, 64, 64}, {64, 48, 80, 64}, {80, 48, 96, 64}, {64, 48, 80, 64}}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		NPCHAR *npc = Make(c.type, FACING_LEFT, 1);
		for (int n = 0; n < 5; ++n)
		{
			Run(npc, 10);
			EXPECT_TRUE(RectIs(npc->rect, c.frames[n % 4])) << "after " << 11 * n + 10 << " frames";
			Run(npc);
			EXPECT_TRUE(RectIs(npc->rect, c.frames[(n + 1) % 4])) << "after " << 11 * n + 11 << " frames";
		}
	}
}

// --- 187, 188: the ringed floater -------------------------------------------------

// Its set-up brings five fireballs at angles 0, 51, 102, 153 and 204, given
// it as their parent; after its pause (49 frames from a wait of 0) it bobs
// about its home height at up to 0x355, facing the player, turning its ring
// by 4 a frame.
TEST_F(NpcAct180Test, Type187RingsItselfAndBobs)
{
	NPCHAR *npc = Make(187, FACING_LEFT, 0);
	Run(npc);
	EXPECT_EQ(npc->counter1, 120);
	ASSERT_EQ(SpawnsOf(188), 5);
	const int angles[] = {0, 51, 102, 153, 204};
	for (size_t i = 0; i < 5; ++i)
	{
		const Spawn &s = (*spawns)[i];
		EXPECT_EQ(s.direction, angles[i]);
		EXPECT_EQ(s.parent, npc);
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0);
		EXPECT_EQ(s.start, 0x100);
	}

	NPCHAR *bob = Make(187, FACING_LEFT, 1, 171);
	bob->target_y = Y0;
	Run(bob, 49);
	EXPECT_EQ(bob->action_no, 1);
	EXPECT_EQ(bob->y, Y0);
	Run(bob);
	EXPECT_EQ(bob->action_no, 2);
	EXPECT_EQ(bob->vy, 0x300);
	EXPECT_EQ(bob->y, Y0 + 0x300);
	gMC.x = X0 + 1;
	Run(bob);
	EXPECT_EQ(bob->vy, 0x300 - 0x10) << "below home it slows";
	EXPECT_EQ(bob->direction, FACING_RIGHT);
	EXPECT_EQ(bob->counter1, 4);
	bob->y = Y0 - 0x100;
	bob->vy = 0x350;
	Run(bob);
	EXPECT_EQ(bob->vy, 0x355) << "above home it gains, up to its limit";
	bob->y = Y0;
	bob->vy = 0;
	Run(bob);
	EXPECT_EQ(bob->vy, 0) << "level with home it keeps its speed";
}

// Its pause is Random(0, 50) and counts on from the set-up's own frame: it
// starts to bob once the count, increased, is above 49.
TEST_F(NpcAct180Test, Type187PausesARandomWhile)
{
	const struct
	{
		int draw, frames;
	} cases[] = {{0, 50}, {48, 2}, {49, 1}, {50, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "pause drawn " << c.draw);
		InitNpChar();
		NPCHAR *npc = Make(187, FACING_LEFT, 0);
		SeedForFirstDraw(0, 50, c.draw);
		Run(npc, c.frames - 1);
		EXPECT_EQ(npc->action_no, c.frames == 1 ? 0 : 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->vy, 0x300);
		EXPECT_EQ(npc->y, Y0 + 0x300);
	}
}

// A fireball rides its floater at (GetSin(a) x 20, GetCos(a) x 32) from it,
// a being its own offset plus the floater's angle, modulo 256.
TEST_F(NpcAct180Test, Type188CirclesItsFloater)
{
	const struct
	{
		int offset, ring;
	} cases[] = {{0, 0}, {51, 13}, {153, 39}, {204, 180}, {102, 1000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "offset " << c.offset << " ring " << c.ring);
		NPCHAR *floater = Make(187, FACING_LEFT, 2, 100);
		floater->counter1 = c.ring;
		NPCHAR *ball = Make(188, c.offset, 0, 170);
		ball->parent = floater;
		Run(ball);
		EXPECT_EQ(ball->counter1, c.offset);
		Run(ball);
		const unsigned char a = static_cast<unsigned char>((c.offset + c.ring) % 256);
		EXPECT_EQ(ball->action_no, 1);
		EXPECT_EQ(ball->x, X0 + GetSin(a) * 20);
		EXPECT_EQ(ball->y, Y0 + GetCos(a) * 32);
	}

	// Offset 0 with the ring at 0 sits straight below; at 128 straight above.
	NPCHAR *floater = Make(187, FACING_LEFT, 2, 100);
	NPCHAR *ball = Make(188, 0, 0, 170);
	ball->parent = floater;
	Run(ball, 2);
	EXPECT_EQ(ball->x, X0);
	EXPECT_GT(ball->y, Y0 + 31 * 0x200);
	floater->counter1 = 128;
	Run(ball);
	EXPECT_EQ(ball->x, X0);
	EXPECT_LT(ball->y, Y0 - 31 * 0x200);
}

// With its floater dead, retyped or never given, a fireball breaks loose
// at a random speed and from the next frame chases the player by 0x20 a
// frame, up to 0x800 sideways and 0x200 up and down; level with him it
// goes right and down.
TEST_F(NpcAct180Test, Type188BreaksLooseAndChases)
{
	enum Parent
	{
		DEAD,
		RETYPED,
		NONE
	};
	for (const Parent p : {DEAD, RETYPED, NONE})
	{
		SCOPED_TRACE(testing::Message() << "parent case " << p);
		NPCHAR *floater = Make(187, FACING_LEFT, 2, 100);
		if (p == DEAD)
			floater->state = 0;
		if (p == RETYPED)
			floater->npc_code = 3;
		NPCHAR *ball = Make(188, 0, 1, 170);
		ball->parent = p == NONE ? nullptr : floater;
		Run(ball);
		EXPECT_EQ(ball->action_no, 10);
		EXPECT_GE(ball->vx, -0x200);
		EXPECT_LE(ball->vx, 0x200);
		EXPECT_GE(ball->vy, -0x200);
		EXPECT_LE(ball->vy, 0x200);
		EXPECT_EQ(ball->x, X0) << "it leaves on the next frame";

		ball->vx = 0;
		ball->vy = 0;
		gMC.x = X0;
		gMC.y = Y0;
		Run(ball);
		EXPECT_EQ(ball->vx, 0x20);
		EXPECT_EQ(ball->vy, 0x20);
		EXPECT_EQ(ball->x, X0 + 0x20);

		gMC.x = -FAR;
		gMC.y = -FAR;
		Run(ball, 100);
		EXPECT_EQ(ball->vx, -0x800);
		EXPECT_EQ(ball->vy, -0x200);
		EXPECT_EQ(ball->direction, FACING_LEFT);
		EXPECT_TRUE(RectIs(ball->rect, ball->anim_frame == 0 ? RECT{288, 104, 304, 120} : RECT{304, 104, 320, 120}));
	}
}

// --- 189: the wisp --------------------------------------------------------------

// It drifts up or down by its spawn speed for 256 frames, not sideways,
// then homes in on the player by 8 a frame on each axis up to 0x400.
TEST_F(NpcAct180Test, Type189DriftsThenHomes)
{
	NPCHAR *npc = Make(189, FACING_LEFT, 0);
	npc->vy = -0x100;
	gMC.x = X0 + 0x100000;
	gMC.y = Y0 + 0x100000;
	Run(npc, 256);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0 - 256 * 0x100);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->y, Y0 - 257 * 0x100);
	Run(npc);
	EXPECT_EQ(npc->vx, -0x40 + 8);
	EXPECT_EQ(npc->vy, -0x100 + 8);
	EXPECT_EQ(npc->x, X0 - 0x40 + 8);
	Run(npc, 200);
	EXPECT_EQ(npc->vx, 0x400);
	EXPECT_EQ(npc->vy, 0x400);

	// Level with the player it steps toward plus.
	npc->vx = 0;
	npc->vy = 0;
	gMC.x = npc->x;
	gMC.y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->vx, 8);
	EXPECT_EQ(npc->vy, 8);
}

// --- 190: the broken machine ----------------------------------------------------

// Blown up (state 10) it plays sound 72 and leaves eight puffs of smoke
// blowing left from its place; flickering (state 20) it changes frame every
// 11 frames.
TEST_F(NpcAct180Test, Type190BlowsUpOrFlickers)
{
	NPCHAR *npc = Make(190, FACING_LEFT, 10);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(SoundsOf(72), 1);
	ASSERT_EQ(SpawnsOf(4), 8);
	for (const Spawn &s : *spawns)
	{
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ((s.y - Y0) % 0x200, 0);
		EXPECT_LE(s.y - Y0, 8 * 0x200);
		EXPECT_GE(s.y - Y0, -8 * 0x200);
		EXPECT_EQ(s.vx % 0x200, 0);
		EXPECT_GE(s.vx, -8 * 0x200);
		EXPECT_LE(s.vx, -2 * 0x200);
		EXPECT_EQ(s.vy % 0x200, 0);
		EXPECT_GE(s.vy, -3 * 0x200);
		EXPECT_LE(s.vy, 3 * 0x200);
	}

	NPCHAR *flicker = Make(190, FACING_LEFT, 20, 171);
	Run(flicker, 10);
	EXPECT_TRUE(RectIs(flicker->rect, {192, 32, 208, 48}));
	Run(flicker);
	EXPECT_TRUE(RectIs(flicker->rect, {208, 32, 224, 48}));
	Run(flicker, 11);
	EXPECT_TRUE(RectIs(flicker->rect, {192, 32, 208, 48}));

	NPCHAR *still = Make(190, FACING_LEFT, 0, 172);
	still->anim_frame = 1;
	Run(still);
	EXPECT_EQ(still->action_no, 0);
	EXPECT_TRUE(RectIs(still->rect, {192, 32, 208, 48}));
}

// --- 191: the water line ----------------------------------------------------------

// One frame of each state: the step of 4 toward its level (up when level
// with it), the clamp of the state, the move, and the water line at its new
// height; a state it does not know only writes the line.
TEST_F(NpcAct180Test, Type191SwellsAndWritesTheWaterLine)
{
	const struct
	{
		int state, y, target_y, vy;
		int expected_state, expected_vy;
	} cases[] = {
		{0, Y0, 0, 0, 10, 0x100},
		{10, Y0, Y0, 0x100, 10, 0xFC},
		{10, Y0 - 1, Y0, 0xFE, 10, 0x100},
		{10, Y0 + 1, Y0, -0xFE, 10, -0x100},
		{20, Y0 - 1, Y0, 0x1FE, 21, 0x200},
		{21, Y0 + 1, Y0, -0x1FE, 21, -0x200},
		{22, 0x10000, Y0, -0x1FE, 22, -0x200},
		{30, 0x10000, Y0, -0x1FE, 30, -0x200},
		{30, -0x1000, Y0, 0xFE, 30, 0x100},
		{1, Y0, Y0 + 0x1000, 0x80, 1, 0x80},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " y " << c.y << " vy " << c.vy);
		NPCHAR *npc = Make(191, FACING_LEFT, c.state);
		npc->y = c.y;
		npc->target_y = c.target_y;
		npc->vy = c.vy;
		gWaterY = 0;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.expected_state);
		EXPECT_EQ(npc->vy, c.expected_vy);
		const int y = c.state == 1 ? c.y : c.y + c.expected_vy;
		EXPECT_EQ(npc->y, y);
		EXPECT_EQ(gWaterY, y);
		EXPECT_EQ(npc->rect.right, 0);
		EXPECT_EQ(npc->rect.bottom, 0);
		if (c.state == 0)
		{
			EXPECT_EQ(npc->target_y, c.y) << "home at its place";
		}
	}
}

// Rough water (state 20) lasts 1000 frames, then the line rises until it is
// above 0x8000 or gSuperYpos is set, and settles about its home again.
TEST_F(NpcAct180Test, Type191RisesAfterRoughWaterAndSettles)
{
	for (const bool stop_cue : {false, true})
	{
		SCOPED_TRACE(stop_cue ? "stopped by the cue" : "stopped near the top");
		gSuperYpos = 0;
		NPCHAR *npc = Make(191, FACING_LEFT, 0);
		Run(npc);
		npc->action_no = 20;
		Run(npc, 1000);
		EXPECT_EQ(npc->action_no, 21);
		Run(npc);
		EXPECT_EQ(npc->action_no, 22);
		if (stop_cue)
		{
			Run(npc, 5);
			EXPECT_EQ(npc->action_no, 22);
			gSuperYpos = 1;
			Run(npc);
		}
		else
		{
			int frames = 0;
			while (npc->action_no == 22 && frames < 5000)
			{
				EXPECT_GE(npc->y, 0x8000);
				Run(npc);
				++frames;
			}
			EXPECT_LT(npc->y, 0x8000);
		}
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(gWaterY, npc->y);
	}
}

// --- 192: the vehicle ------------------------------------------------------------

// Set up it is 32 x 16; raised it is 32 x 32 and 0xA00 higher.
TEST_F(NpcAct180Test, Type192SetUpAndRaised)
{
	NPCHAR *npc = Make(192, FACING_LEFT, 0);
	Run(npc);
	EXPECT_EQ(npc->view_box.front, 0x2000);
	EXPECT_EQ(npc->view_box.top, 0x1000);
	EXPECT_EQ(npc->view_box.back, 0x2000);
	EXPECT_EQ(npc->view_box.bottom, 0x1000);
	EXPECT_TRUE(RectIs(npc->rect, {224, 64, 256, 80}));
	npc->action_no = 10;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->y, Y0 - 0xA00);
	EXPECT_EQ(npc->view_box.top, 0x2000);
	EXPECT_EQ(npc->view_box.bottom, 0x2000);
	EXPECT_TRUE(RectIs(npc->rect, {256, 64, 288, 96}));
	npc->direction = FACING_RIGHT;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {288, 64, 320, 96}));
}

// Idling (state 20) it trembles within a pixel of its place for 30 frames;
// then it roars off (sound 44) from there at -0x800 gaining 0x20 a frame,
// turning right from the roar's 10th frame, and from its 200th it flies
// away left at 0x1000, 0x6000 higher. Its exhaust puffs (sound 34, caret
// 7 behind it) whenever its frame count is a multiple of 4.
TEST_F(NpcAct180Test, Type192IdlesRoarsOffAndFliesAway)
{
	NPCHAR *npc = Make(192, FACING_LEFT, 20);
	for (int frame = 1; frame <= 30; ++frame)
	{
		Run(npc);
		ASSERT_EQ(npc->action_no, frame < 30 ? 21 : 30) << "frame " << frame;
		EXPECT_LE(npc->x - X0, 0x200);
		EXPECT_GE(npc->x - X0, -0x200);
		EXPECT_LE(npc->y - Y0, 0x200);
		EXPECT_GE(npc->y - Y0, -0x200);
	}
	// Frame counts 2 .. 31 passed: 4, 8, ..., 28 puff.
	EXPECT_EQ(SoundsOf(34), 7);
	EXPECT_EQ(Carets(7), 7);

	Run(npc);
	EXPECT_EQ(npc->action_no, 31);
	EXPECT_EQ(SoundsOf(44), 1);
	EXPECT_EQ(npc->x, X0 - 0x800 + 0x20);
	Run(npc, 8);
	EXPECT_EQ(npc->direction, FACING_LEFT) << "frame count 10";
	Run(npc);
	EXPECT_EQ(npc->direction, FACING_RIGHT) << "frame count 11";
	Run(npc, 189);
	EXPECT_EQ(npc->action_no, 31) << "frame count 200";
	Run(npc);
	EXPECT_EQ(npc->action_no, 40);
	const int x = npc->x;
	const int y = npc->y;
	InitCaret();
	Run(npc);
	EXPECT_EQ(npc->action_no, 41);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_EQ(npc->x, x - 0x1000);
	EXPECT_EQ(npc->y, y - 0x6000);
	EXPECT_EQ(npc->action_wait, 4);
	const CARET *puff = FirstCaret(7);
	ASSERT_NE(puff, nullptr) << "frame count 4 puffs";
	EXPECT_EQ(puff->x, npc->x + 0x1400);
	EXPECT_EQ(puff->y, npc->y + 0x1400);
	EXPECT_EQ(puff->direction, FACING_RIGHT);
}

// The exhaust puffs behind it: facing left at 0x1400 to its right with
// caret direction 2, facing right at 0x1400 to its left with direction 0,
// 0x1400 below it either way; only on frame counts that are multiples of 4.
TEST_F(NpcAct180Test, Type192PuffsBehindIt)
{
	const struct
	{
		int direction, wait;
		bool puffs;
		int caret_dx, caret_direction;
	} cases[] = {{FACING_LEFT, 3, true, 0x1400, 2}, {FACING_RIGHT, 3, true, -0x1400, 0},
		{FACING_RIGHT, 7, true, -0x1400, 0}, {FACING_LEFT, 4, false, 0, 0}, {FACING_RIGHT, 5, false, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " frame count " << c.wait + 1);
		sounds->clear();
		InitCaret();
		NPCHAR *npc = Make(192, c.direction, 21);
		npc->target_x = X0;
		npc->target_y = Y0;
		npc->action_wait = c.wait;
		Run(npc);
		EXPECT_EQ(npc->action_wait, c.wait + 1);
		EXPECT_EQ(SoundsOf(34), c.puffs ? 1 : 0);
		const CARET *puff = FirstCaret(7);
		if (!c.puffs)
		{
			EXPECT_EQ(puff, nullptr);
			continue;
		}
		ASSERT_NE(puff, nullptr);
		EXPECT_EQ(puff->x, npc->x + c.caret_dx);
		EXPECT_EQ(puff->y, npc->y + 0x1400);
		EXPECT_EQ(puff->direction, c.caret_direction);
	}
}

// Flying away its frame count runs by 2 from 2; it is gone once above 1200
// (on its 600th frame), puffing on every second frame.
TEST_F(NpcAct180Test, Type192IsGoneAfterItsFlight)
{
	NPCHAR *npc = Make(192, FACING_LEFT, 40);
	Run(npc, 599);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	EXPECT_EQ(npc->x, X0 - 599 * 0x1000);
	EXPECT_EQ(SoundsOf(34), 300) << "counts 4, 8, ..., 1200";
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(SoundsOf(34), 300);
}

// --- 193 to 196: pictures and scenery ----------------------------------------------

TEST_F(NpcAct180Test, Type193To196PicturesAndScenery)
{
	const struct
	{
		int type, direction, x, frames, expected_x, expected_y;
		RECT rect;
	} cases[] = {
		{193, FACING_LEFT, X0, 3, X0 + 0x3000, Y0, {256, 96, 320, 112}},
		{194, FACING_RIGHT, X0, 3, X0, Y0 + 0x800, {192, 120, 224, 128}},
		{195, FACING_LEFT, X0, 3, X0, Y0, {112, 64, 128, 80}},
		{196, FACING_LEFT, X0, 2, X0 - 2 * 0xC00, Y0, {112, 64, 144, 80}},
		{196, FACING_RIGHT, 0x26C01, 1, 0x26001, Y0, {112, 80, 144, 96}},
		{196, FACING_LEFT, 0x26C00, 1, 0x26000 + 0x2C000, Y0, {112, 64, 144, 80}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " x " << c.x);
		NPCHAR *npc = Make(c.type, c.direction, 0);
		npc->x = c.x;
		Run(npc, c.frames);
		EXPECT_EQ(npc->x, c.expected_x);
		EXPECT_EQ(npc->y, c.expected_y);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// --- 197: the swimmer ------------------------------------------------------------

// It darts in at 0x800, slowing by 12 a frame, its first two frames three
// frames each; the frame after its speed turns negative it starts to bite
// (contact damage 3, frames 2 and 3 one a frame). Ceiling and floor turn
// it at 0x200.
TEST_F(NpcAct180Test, Type197DartsInSlowsAndBites)
{
	NPCHAR *npc = Make(197, FACING_LEFT, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->vx, 0x800 - 12);
	EXPECT_EQ(npc->x, X0 + 0x800 - 12);
	EXPECT_GE(npc->vy, -0x200);
	EXPECT_LE(npc->vy, 0x200);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc, 2);
	EXPECT_TRUE(RectIs(npc->rect, {16, 0, 32, 16}));
	Run(npc, 168);
	EXPECT_EQ(npc->vx, 0x800 - 171 * 12) << "negative after 171 frames";
	EXPECT_EQ(npc->action_no, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(npc->contact_damage, 3);
	const int frame = npc->anim_frame;
	Run(npc);
	EXPECT_EQ(npc->anim_frame, frame == 3 ? 2 : frame + 1);
	Run(npc);
	Run(npc);
	const RECT a = npc->rect;
	Run(npc);
	EXPECT_TRUE(RectIs(a, {32, 0, 48, 16}) || RectIs(a, {48, 0, 64, 16}));
	EXPECT_FALSE(SameRect(a, npc->rect)) << "one frame a frame";

	const struct
	{
		unsigned int flags;
		int vy;
	} walls[] = {{HIT_CEILING, 0x200}, {HIT_FLOOR, -0x200}, {HIT_CEILING | HIT_FLOOR, -0x200}};
	for (const auto &w : walls)
	{
		NPCHAR *s = Make(197, FACING_LEFT, 10, 171);
		s->vx = 0x400;
		s->vy = 0x123;
		s->hit_flags = w.flags;
		Run(s);
		EXPECT_EQ(s->vy, w.vy) << "flags " << w.flags;
		EXPECT_EQ(s->y, Y0 + w.vy);
	}
}

// Past x 0x6000 while biting it dies without its death sound, with its
// smoke; at 0x6000 it lives on, and so does one still darting in (the frame
// it turns to bite included).
TEST_F(NpcAct180Test, Type197DiesQuietlyPastTheLeftEdge)
{
	const struct
	{
		int state, x;
		bool dies;
	} cases[] = {{20, 0x5FFF, true}, {20, 0x6000, false}, {10, 0x5FFF, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " x " << c.x);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(197, FACING_LEFT, c.state);
		npc->x = c.x;
		npc->vx = -0x100;
		npc->death_sound = 71;
		npc->size_class = 1;
		Run(npc);
		EXPECT_EQ((npc->state & STATE_ALIVE) == 0, c.dies);
		EXPECT_EQ(SoundsOf(71), 0);
		EXPECT_EQ(npc->death_sound, c.dies ? 0 : 71);
		EXPECT_EQ(Alive(4) > 0, c.dies) << "its smoke";
	}
}

// --- 198: the bolt -----------------------------------------------------------------

// It drifts 20 frames at its spawn speed, stops on the 21st, then speeds
// right by 0x20 a frame; it hums (sound 46) on its 1st, 5th, 9th ... frame,
// counted afresh from the stop, and is gone 100 frames after it.
TEST_F(NpcAct180Test, Type198DriftsStopsSpeedsAndFades)
{
	NPCHAR *npc = Make(198, FACING_LEFT, 0);
	npc->vx = 0x100;
	npc->vy = -0x80;
	Run(npc, 20);
	EXPECT_EQ(npc->x, X0 + 20 * 0x100);
	EXPECT_EQ(npc->y, Y0 - 20 * 0x80);
	EXPECT_EQ(SoundsOf(46), 5);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->x, X0 + 20 * 0x100);
	EXPECT_EQ(SoundsOf(46), 6);
	Run(npc, 2);
	EXPECT_EQ(npc->vx, 0x40);
	EXPECT_EQ(npc->x, X0 + 20 * 0x100 + 0x20 + 0x40);
	EXPECT_EQ(npc->vy, 0);
	Run(npc, 97);
	EXPECT_TRUE(npc->state & STATE_ALIVE) << "100 frames counted from the stop";
	EXPECT_EQ(SoundsOf(46), 30);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(SoundsOf(46), 30) << "no hum as it goes";
}

TEST_F(NpcAct180Test, Type198CyclesItsThreeFrames)
{
	NPCHAR *npc = Make(198, FACING_LEFT, 0);
	const RECT frames[3] = {{208, 48, 224, 72}, {224, 48, 240, 72}, {240, 48, 256, 72}};
	for (int n = 1; n <= 6; ++n)
	{
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, frames[n % 3])) << "frame " << n;
	}
}

// --- 199: the wind speck ------------------------------------------------------------

// Its direction picks the speed it sets to 1 or -1 (the other keeps its
// spawn value); then Random(4, 8) x 0x100 scales vx and another draw vy,
// after Random(0, 2) for its first frame. It ends once its frame passes 4,
// a frame every 7.
TEST_F(NpcAct180Test, Type199FliesAlongItsDirectionAndEnds)
{
	const struct
	{
		int direction, vx, vy; // spawn speed
		int sign_x, sign_y;    // what the speeds become before scaling
	} cases[] = {{FACING_LEFT, 0, 0, -1, 0}, {FACING_UP, 0, 0, 0, -1}, {FACING_RIGHT, 0, 3, 1, 3},
		{FACING_DOWN, 0, 0, 0, 1}, {FACING_UP, 2, 0, 2, -1}, {7, 1, -1, 1, -1}};
	unsigned int seed = 5;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " spawn speed " << c.vx << ", " << c.vy);
		NPCHAR *npc = Make(199, c.direction, 0);
		npc->vx = c.vx;
		npc->vy = c.vy;
		msvc_srand(++seed);
		const int frame = Random(0, 2);
		const int scale_x = Random(4, 8);
		const int scale_y = Random(4, 8);
		msvc_srand(seed);
		Run(npc);
		const int vx = c.sign_x * scale_x * 0x100;
		const int vy = c.sign_y * scale_y * 0x100;
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->anim_frame, frame);
		const int life = (5 - frame) * 7;
		Run(npc, life - 2);
		EXPECT_TRUE(npc->state & STATE_ALIVE);
		EXPECT_EQ(npc->x, X0 + (life - 1) * vx);
		EXPECT_EQ(npc->y, Y0 + (life - 1) * vy);
		Run(npc);
		EXPECT_EQ(npc->state, 0) << "gone on frame " << life;
		EXPECT_EQ(npc->x, X0 + (life - 1) * vx) << "without a last move";
	}
}

} // namespace
} // namespace npctest
