// NPC type 340, the boss fought as an NPC: its opening, its stands, its
// move sequences of dashes and slams, its strike sweep and its defeat.
#include <gtest/gtest.h>

#include <vector>

#include "NpcAct340Test.h"

namespace npctest
{
namespace
{

class NpcAct340BossTest : public NpcAct340Fixture
{
protected:
	void SetUp() override
	{
		NpcAct340Fixture::SetUp();
		ResetQuake();
	}
	void TearDown() override
	{
		ResetQuake();
		NpcAct340Fixture::TearDown();
	}

	// The boss in `state`, facing left, with its life of 600.
	NPCHAR *Boss(int state, int slot = 170)
	{
		NPCHAR *npc = Make(340, FACING_LEFT, state, slot);
		npc->life = 600;
		return npc;
	}

	// Runs until the state is not `state` any more (at most `limit` frames);
	// gives the frames run.
	static int RunWhile(NPCHAR *npc, int state, int limit = 2000)
	{
		int frames = 0;
		while (npc->action_no == state && frames < limit)
		{
			Run(npc);
			++frames;
		}
		return frames;
	}
};

// --- the opening ---------------------------------------------------------------------------

// State 0: the state byte is exactly alive, exp 1, harmless, facing left,
// 0xC00 up, and the overlay (341) 0x2C00 above where it stood, its parent
// the boss, from slot 0x100. The script's state 10 waits 100 frames more.
TEST_F(NpcAct340BossTest, OpeningSpawnsTheOverlayAndWaitsForTheScript)
{
	NPCHAR *npc = Boss(0);
	npc->state |= NPC_STATE_KILLED;
	npc->direction = FACING_RIGHT;
	npc->contact_damage = 7;
	Run(npc);
	EXPECT_EQ(npc->state, STATE_ALIVE);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->exp, 1);
	EXPECT_EQ(npc->y, Y0 - 0xC00);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_EQ(npc->contact_damage, 0);
	const std::vector<Spawn> overlay = SpawnsOfType(341);
	ASSERT_EQ(overlay.size(), 1u);
	EXPECT_EQ(overlay[0].x, X0);
	EXPECT_EQ(overlay[0].y, Y0 - 0x2C00);
	EXPECT_EQ(overlay[0].parent, npc);
	EXPECT_EQ(overlay[0].start, 0x100);
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 48, 40}));

	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 1);

	npc->action_no = 10;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->action_wait, 1);
	Run(npc, 99);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc);
	EXPECT_EQ(npc->action_no, 100);
	Run(npc);
	EXPECT_EQ(npc->action_no, 111);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 3);
	EXPECT_EQ(npc->target_x, 600);
	EXPECT_EQ(npc->anim_frame, 1);
}

// --- the stand -----------------------------------------------------------------------------

// A stand lasts 150 frames after state 100's first (it ends on the 151st),
// or ends as soon as it has lost more than 50 of its life; every fifth stand
// (counter2 4, 9, 14 ...) goes to the strike sweep, the others to a move
// sequence, and counter2 counts on.
TEST_F(NpcAct340BossTest, StandEndsByTimeOrDamageAndEveryFifthSweeps)
{
	const struct
	{
		int counter2, next;
	} cases[] = {{0, 200}, {3, 200}, {4, 300}, {5, 200}, {9, 300}, {14, 300}, {15, 200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "counter2 " << c.counter2);
		NPCHAR *npc = Boss(100);
		npc->counter2 = c.counter2;
		Run(npc, 150);
		EXPECT_EQ(npc->action_no, 111);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
		EXPECT_EQ(npc->counter2, c.counter2 + 1);
	}

	const struct
	{
		int lost;
		bool ends;
	} damage[] = {{50, false}, {51, true}};
	for (const auto &d : damage)
	{
		SCOPED_TRACE(testing::Message() << "lost " << d.lost);
		NPCHAR *npc = Boss(110);
		Run(npc);
		npc->life -= d.lost;
		Run(npc);
		EXPECT_EQ(npc->action_no, d.ends ? 200 : 111);
	}
}

// While it stands it faces the player and shows frames 1 and 2, eleven
// frames each.
TEST_F(NpcAct340BossTest, StandFacesThePlayerAndBreathes)
{
	NPCHAR *npc = Boss(100);
	gMC.x = X0 + 0x100;
	gMC.y = Y0;
	std::vector<int> frames;
	for (int i = 0; i < 23; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1}));
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {48, 40, 96, 80}));
}

// --- the move sequence ---------------------------------------------------------------------

// Standing still (vx 0) it turns to the player for 20 frames and dashes at
// 0x800, harmful by 10; moving, it slows for 20 frames and slams: down when
// its y + 0x17FF is above the player's, else up.
TEST_F(NpcAct340BossTest, SequenceDashesFromStillAndSlamsFromMoving)
{
	NPCHAR *npc = Boss(200);
	gMC.x = X0 + 0x10000;
	gMC.y = Y0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 202);
	EXPECT_EQ(npc->counter1, 1);
	EXPECT_EQ(npc->contact_damage, 3);
	EXPECT_EQ(npc->anim_frame, 3);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	Run(npc, 19);
	EXPECT_EQ(npc->action_no, 202);
	Run(npc);
	EXPECT_EQ(npc->action_no, 210);
	sounds->clear();
	Run(npc);
	EXPECT_EQ(npc->action_no, 211);
	EXPECT_EQ(npc->vx, 0x800);
	EXPECT_EQ(npc->contact_damage, 10);
	EXPECT_EQ(SoundsOf(25), 1);
	EXPECT_EQ(npc->x, X0 + 0x800);
	EXPECT_TRUE(RectIs(npc->rect, {48, 120, 96, 160}));

	const struct
	{
		int player_dy, next;
	} slams[] = {{0x1800, 230}, {0x17FF, 220}, {-0x4000, 220}};
	for (const auto &c : slams)
	{
		SCOPED_TRACE(testing::Message() << "player below by " << c.player_dy);
		NPCHAR *moving = Boss(201, 200);
		moving->counter1 = 1;
		moving->vx = 0x900;
		gMC.y = Y0 + c.player_dy;
		Run(moving);
		EXPECT_EQ(moving->action_no, 203);
		EXPECT_EQ(moving->counter1, 2);
		EXPECT_EQ(moving->vx, 0x800);
		Run(moving, 19);
		EXPECT_EQ(moving->action_no, 203);
		Run(moving);
		EXPECT_EQ(moving->action_no, c.next);
	}
}

// A dash stops at a wall on its side (strong quake 10, sound 26, harmful by
// 3 again)
// and after 30 frames starts the next move, or after the fourth move falls
// (state 240). Level with the player (within 0x1FFF either side, bounds
// included) a dash ends early in the next move, even at a wall, but not on
// the fourth move.
TEST_F(NpcAct340BossTest, DashEndsAtTheWallOrLevelWithThePlayer)
{
	const struct
	{
		int direction;
		unsigned int walls;
		int player_dx, counter1, expected;
	} cases[] = {{FACING_RIGHT, HIT_WALL_RIGHT, 0x10000, 1, 212}, {FACING_LEFT, HIT_WALL_LEFT, 0x10000, 1, 212},
		{FACING_LEFT, HIT_WALL_RIGHT, 0x10000, 1, 211}, {FACING_RIGHT, 0, 0x1FFF, 1, 201},
		{FACING_RIGHT, 0, -0x1FFF, 3, 201}, {FACING_RIGHT, 0, 0x2000, 1, 211}, {FACING_RIGHT, HIT_WALL_RIGHT, 0, 2, 201},
		{FACING_RIGHT, 0, 0, 4, 211}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " walls " << c.walls << " player "
										<< c.player_dx << " move " << c.counter1);
		NPCHAR *npc = Boss(211);
		npc->direction = c.direction;
		npc->hit_flags = c.walls;
		npc->counter1 = c.counter1;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		sounds->clear();
		ResetQuake();
		Run(npc);
		EXPECT_EQ(npc->action_no, c.expected);
		const bool stopped = c.walls != 0 && c.expected != 211;
		EXPECT_EQ(SoundsOf(26), stopped ? 1 : 0);
		EXPECT_EQ(gFrame.quake2, stopped ? 10 : 0);
	}

	for (int moves : {3, 4})
	{
		SCOPED_TRACE(testing::Message() << "move " << moves);
		NPCHAR *npc = Boss(212);
		npc->counter1 = moves;
		npc->vx = 0x800;
		Run(npc);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->anim_frame, 6);
		Run(npc, 29);
		EXPECT_EQ(npc->action_no, 212);
		Run(npc);
		EXPECT_EQ(npc->action_no, moves < 4 ? 201 : 240);
	}
}

// The rise goes up at 0x800 and stops at y 0x6000 whatever is above: the
// strong quake, eight puffs on the line 0x1400 above, two shockwaves (332) 0x1800 out either way
// and 0x1800 up, facing left and right. The dive stops on the floor and
// throws the same below, from where it was before that frame's move (its
// speed is kept on that frame).
TEST_F(NpcAct340BossTest, SlamsStopAtTheCeilingLineAndTheFloorWithShockwaves)
{
	const struct
	{
		int state, start_y;
		unsigned int hits;
		int impact_y, final_y, side, next;
	} cases[] = {{221, 0x6100, 0, 0x6000, 0x6000, -1, 222}, {221, 0x6000, 0, 0x6000, 0x6000, -1, 222},
		{231, Y0, HIT_FLOOR, Y0, Y0 + 0x800, 1, 232}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " from y " << c.start_y);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		ResetQuake();
		NPCHAR *npc = Boss(c.state);
		npc->y = c.start_y;
		npc->counter1 = 4;
		npc->hit_flags = c.hits;
		for (int i = 0; i < 3 && npc->action_no == c.state; ++i)
			Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
		EXPECT_EQ(npc->y, c.final_y);
		EXPECT_EQ(npc->vy, c.side < 0 ? 0 : 0x800);
		EXPECT_EQ(npc->contact_damage, 3);
		EXPECT_EQ(SoundsOf(26), 1);
		EXPECT_EQ(gFrame.quake2, 10);
		const std::vector<Spawn> puffs = SpawnsOfType(NPC_TYPE_SMOKE);
		ASSERT_EQ(puffs.size(), 8u);
		for (const Spawn &p : puffs)
		{
			EXPECT_EQ(p.y, c.impact_y + c.side * 0x1400);
			EXPECT_GE(p.x, X0 - 16 * 0x200);
			EXPECT_LE(p.x, X0 + 16 * 0x200);
			EXPECT_EQ(p.vx, 0);
			EXPECT_EQ(p.vy, 0);
		}
		const std::vector<Spawn> waves = SpawnsOfType(332);
		ASSERT_EQ(waves.size(), 2u);
		EXPECT_EQ(waves[0].x, X0 - 0x1800);
		EXPECT_EQ(waves[0].direction, FACING_LEFT);
		EXPECT_EQ(waves[1].x, X0 + 0x1800);
		EXPECT_EQ(waves[1].direction, FACING_RIGHT);
		for (const Spawn &w : waves)
			EXPECT_EQ(w.y, c.impact_y + c.side * 0x1800);
	}
}

// A slam level with the player (his y within 0x1FFF of the y before the
// frame's move, bounds included) ends early on the first three moves; the fall after the fourth lands on the
// floor (frame 3) and slows for 10 frames before the next stand.
TEST_F(NpcAct340BossTest, SlamEndsLevelWithThePlayerAndTheSequenceLands)
{
	const struct
	{
		int state, player_dy, counter1, expected;
	} cases[] = {{221, -0x1FFF, 1, 201}, {221, -0x2000, 1, 221}, {221, 0x1FFF, 2, 201}, {231, 0x1FFF, 3, 201},
		{231, 0x2000, 3, 231}, {231, 0, 4, 231}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " player " << c.player_dy);
		NPCHAR *npc = Boss(c.state);
		npc->counter1 = c.counter1;
		gMC.x = FAR;
		gMC.y = Y0 + c.player_dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.expected);
	}

	NPCHAR *npc = Boss(240);
	npc->direction = FACING_RIGHT;
	npc->vx = 0x400;
	Run(npc);
	EXPECT_EQ(npc->action_no, 241);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_EQ(npc->vy, 0x80);
	Run(npc, 20);
	EXPECT_EQ(npc->vy, 0x5FF);
	npc->hit_flags = HIT_FLOOR;
	gMC.x = X0 + 0x100000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 242);
	EXPECT_EQ(npc->anim_frame, 3);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	Run(npc);
	EXPECT_EQ(npc->vx, 0x300);
	Run(npc, 9);
	EXPECT_EQ(npc->action_no, 242);
	Run(npc);
	EXPECT_EQ(npc->action_no, 110);
}

// --- the strike sweep ----------------------------------------------------------------------

// The sweep rises toward a hover point over the player and, from frame 201
// on, calls a strike marker (333) at his x on the floor line 0x26000 every
// 40 frames up to its last frame 481 (eight in all); after 480 frames it stops and calls a row of ten
// across the room, at tile columns 2, 6 ... 38, then falls (state 240).
TEST_F(NpcAct340BossTest, StrikeSweepCallsMarkersOnThePlayerThenARow)
{
	NPCHAR *npc = Boss(300);
	gMC.x = X0 + 0x4000;
	gMC.y = Y0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 310);
	EXPECT_EQ(npc->target_x, X0 + 0x4000);
	EXPECT_EQ(npc->target_y, 0x16000);
	EXPECT_EQ(npc->vy, -0x400);
	EXPECT_EQ(npc->vx, 0x40);
	EXPECT_EQ(npc->anim_frame, 5);
	EXPECT_EQ(npc->direction, FACING_LEFT);

	// It faces left, and right for the 19 frames after each marker (from
	// its frame 201 on).
	int frames = 0;
	while (npc->action_no == 310 && frames < 2000)
	{
		Run(npc);
		++frames;
		const int since_marker = (npc->action_wait - 201) % 40;
		const bool casting = npc->action_wait > 201 && since_marker >= 1 && since_marker <= 19;
		if (npc->action_no == 310)
		{
			EXPECT_EQ(npc->direction, casting ? FACING_RIGHT : FACING_LEFT) << "frame " << npc->action_wait;
		}
	}
	EXPECT_EQ(frames, 480);
	EXPECT_EQ(npc->action_no, 320);
	const std::vector<Spawn> aimed = SpawnsOfType(333);
	ASSERT_EQ(aimed.size(), 8u);
	for (const Spawn &s : aimed)
	{
		EXPECT_EQ(s.x, X0 + 0x4000);
		EXPECT_EQ(s.y, 0x26000);
		EXPECT_EQ(s.start, 0x100);
	}

	spawns->clear();
	EXPECT_EQ(RunWhile(npc, 320), 141);
	EXPECT_EQ(npc->action_no, 240);
	std::vector<int> columns;
	for (const Spawn &s : SpawnsOfType(333))
	{
		columns.push_back(s.x / 0x2000);
		EXPECT_EQ(s.x % 0x2000, 0);
		EXPECT_EQ(s.y, 0x26000);
	}
	EXPECT_EQ(columns, (std::vector<int>{2, 6, 10, 14, 18, 22, 26, 30, 34, 38}));
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->vy, 0);
}

// --- the defeat ----------------------------------------------------------------------------

// State 1000: no longer shootable, frame 10, smoke and sound 72; it falls
// trembling 0x200 about the x where it was beaten, lands, trembles 150
// frames more, stands 30 (frame 3), then rises through the map off the top
// of the screen, where it stops with sound 29.
TEST_F(NpcAct340BossTest, DefeatTremblesThenRisesOffTheScreen)
{
	NPCHAR *npc = Boss(1000);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	npc->vx = 0x300;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1001);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->anim_frame, 10);
	EXPECT_EQ(SoundsOf(72), 1);
	EXPECT_EQ(npc->x, X0 - 0x200);
	EXPECT_EQ(npc->vy, 0x20);
	Run(npc);
	EXPECT_EQ(npc->x, X0 + 0x200);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1002);
	npc->hit_flags = 0;
	npc->vy = 0;
	Run(npc, 150);
	EXPECT_EQ(npc->action_no, 1002);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1003);
	EXPECT_EQ(npc->anim_frame, 3);
	Run(npc, 31);
	EXPECT_EQ(npc->action_no, 1004);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->vy, -0xA00);
	EXPECT_EQ(npc->direction, FACING_LEFT);

	npc->y = 0x100;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1004);
	EXPECT_LT(npc->y, 0);
	sounds->clear();
	Run(npc);
	EXPECT_EQ(npc->action_no, 1005);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_EQ(npc->vy, 0);
	const int y = npc->y;
	Run(npc, 10);
	EXPECT_EQ(npc->y, y);
}

} // namespace
} // namespace npctest
