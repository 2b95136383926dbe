// NPC behaviours 260 to 279 (besides the drifting blocks and their source):
// the standing characters; the shrinking boss's first form, its wave shots,
// sparks and ring of balls; its second form's attacks, stomp, teleport and
// sinking, its flyers and its debris; the leaping walker; the hopping and the
// jumping shooters and their shots; the small characters; the falling block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Frame.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr RECT kNone = {0, 0, 0, 0};

class NpcAct260Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		gFrame.quake = 0;
		gMC.hurt_timer = 0;
		gMC.life = 20;
		gMC.hit_flags = 0;
		saved_width = gMap.width;
		saved_height = gMap.height;
		gMap.width = 64;
		gMap.height = 32;
		gSuperXpos = 0;
		gSuperYpos = 0;
	}
	void TearDown() override
	{
		gMap.width = saved_width;
		gMap.height = saved_height;
		gFrame.quake = 0;
		gMC.hit_flags = 0;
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

	// The boss's second form standing on the floor (state 11) with a full
	// life budget, after `waited` frames of its stand.
	NPCHAR *StandingSecondForm(int counter1, int waited, int life = 500)
	{
		NPCHAR *npc = Make(267, FACING_LEFT, 11);
		npc->life = life;
		npc->counter2 = 500;
		npc->counter1 = counter1;
		npc->action_wait = waited;
		npc->anim_frame = 1;
		npc->hit_flags = HIT_FLOOR;
		return npc;
	}

	short saved_width = 0;
	short saved_height = 0;
};

// --- the standing characters ----------------------------------------------------

// The three standing characters move from their place on their first frame
// (260 one pixel right, the others one pixel left; all two pixels up), turn
// to the player, and hold their blink 13 frames.
TEST_F(NpcAct260Test, StandingCharactersSetUpFaceThePlayerAndBlink)
{
	const struct
	{
		int type, dx;
		RECT left0, right1;
	} cases[] = {{260, 0x200, {128, 64, 144, 80}, {144, 80, 160, 96}}, {261, -0x200, {112, 32, 128, 48}, {128, 48, 144, 64}},
		{262, -0x200, {128, 0, 144, 16}, {144, 16, 160, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		gMC.x = X0 - 0x1000;
		gMC.y = Y0;
		NPCHAR *npc = Make(c.type, FACING_RIGHT);
		SeedForFirstDraw(0, 160, 0); // no blink on the first frame
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 - 0x400);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		EXPECT_TRUE(RectIs(npc->rect, c.left0));

		// The blink: frame 1 on 13 frames, then frame 0 again.
		gMC.x = npc->x; // level with it: it faces right
		SeedForFirstDraw(0, 160, 1);
		npc->action_no = 1;
		npc->anim_frame = 0;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
		EXPECT_TRUE(RectIs(npc->rect, c.right1));
		Run(npc, 12);
		EXPECT_EQ(npc->anim_frame, 1) << "held 12 more frames";
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// Type 260 asked by the script (state 10) shows its giving frame and leaves
// a heart 16 pixels above itself, once.
TEST_F(NpcAct260Test, Type260HandsOutAHeartAboveItself)
{
	NPCHAR *npc = Make(260, FACING_LEFT, 10);
	Run(npc, 3);
	const std::vector<Spawn> hearts = SpawnList(NPC_TYPE_LIFE);
	ASSERT_EQ(hearts.size(), 1u);
	EXPECT_EQ(hearts[0].x, X0);
	EXPECT_EQ(hearts[0].y, Y0 - 0x2000);
	EXPECT_EQ(hearts[0].start, 0x100);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(RectIs(npc->rect, {224, 80, 240, 96})) << "the player is far right: it faces right";
}

// --- the boss, first form ---------------------------------------------------------

// It starts unseen one half tile lower; the script's state 2 flickers it in
// pairs of frames for 50 frames before it falls; until then it reports no
// position.
TEST_F(NpcAct260Test, FirstFormFlickersInThenFalls)
{
	NPCHAR *npc = Make(263);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0x1000);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
	EXPECT_EQ(npc->view_box.top, 0x2000);
	npc->action_no = 2;
	std::vector<int> frames;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{3, 0, 0, 3}));
	EXPECT_EQ(gSuperXpos, 0) << "no position before it falls";
	Run(npc, 46);
	EXPECT_EQ(npc->action_no, 2) << "50 frames";
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(gSuperXpos, npc->x);
	EXPECT_EQ(gSuperYpos, npc->y);
}

// Falling it becomes shootable and harmful by 3 and falls at 0x80 a frame up
// to 0x5FF; on the floor it stands and keeps its life as the budget.
TEST_F(NpcAct260Test, FirstFormFallsAndStands)
{
	NPCHAR *npc = Make(263, FACING_LEFT, 10);
	npc->life = 300;
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 3);
	EXPECT_EQ(npc->vy, 0x80);
	Run(npc, 20);
	EXPECT_EQ(npc->vy, 0x5FF);
	npc->hit_flags = HIT_FLOOR;
	npc->vy = 0;
	gMC.x = X0 + 0x4000;
	npc->life = 280;
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(npc->counter2, 280);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {0, 32, 24, 64}));
}

// The stand: frame 4 at 50, the two wave shots at 80 (the second half a
// turn out of phase, in the direction's upper bits), frame 0 at 120, gone
// at 161 to shrink away.
TEST_F(NpcAct260Test, FirstFormFiresAPairOfWaveShots)
{
	const struct
	{
		int direction, dx, first, second;
	} cases[] = {{FACING_LEFT, -0x2000, 0, 0x400}, {FACING_RIGHT, 0x2000, 2, 0x402}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		sounds->clear();
		gMC.x = c.direction == FACING_LEFT ? X0 - 0x8000 : X0 + 0x8000;
		gMC.y = Y0;
		NPCHAR *npc = Make(263, c.direction, 20);
		npc->life = npc->counter2 = 300;
		Run(npc, 49);
		EXPECT_EQ(npc->anim_frame, 0);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 4);
		Run(npc, 29);
		EXPECT_EQ(SpawnsOf(264), 0);
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 5);
		EXPECT_EQ(SoundsOf(25), 1);
		const std::vector<Spawn> shots = SpawnList(264);
		ASSERT_EQ(shots.size(), 2u);
		EXPECT_EQ(shots[0].x, X0 + c.dx);
		EXPECT_EQ(shots[0].y, Y0);
		EXPECT_EQ(shots[0].direction, c.first);
		EXPECT_EQ(shots[1].x, X0 + c.dx);
		EXPECT_EQ(shots[1].direction, c.second);
		Run(npc, 40);
		EXPECT_EQ(npc->anim_frame, 0);
		Run(npc, 40);
		EXPECT_EQ(npc->action_no, 20);
		Run(npc);
		EXPECT_EQ(npc->action_no, 100) << "on its 161st frame";
	}
}

// Shot for more than 20 in its first 50 frames it goes to the wave-shot
// step at once; shot for more than 50 after frame 130 it leaves at once.
TEST_F(NpcAct260Test, FirstFormShotHardCutsItsStandShort)
{
	const struct
	{
		int waited, lost, action, wait, frame;
	} cases[] = {
		{10, 21, 20, 50, 4},    // 21 below: to the step for 50 at once
		{10, 20, 20, 11, 0},    // 20 below is not enough
		{140, 51, 100, 161, 0}, // after 130: to shrink at once
		{140, 50, 20, 141, 0},
		{120, 51, 20, 121, 0} // not before frame 131
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "waited " << c.waited << " lost " << c.lost);
		NPCHAR *npc = Make(263, FACING_LEFT, 20);
		npc->counter2 = 300;
		npc->life = 300 - c.lost;
		npc->action_wait = c.waited;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.action);
		EXPECT_EQ(npc->action_wait, c.wait);
		EXPECT_EQ(npc->anim_frame, c.frame);
	}
}

// Shrinking, the picture is cut toward its middle line by 2 more lines a
// frame; unseen it reports where it is coming to; it reappears there after
// 41 frames, facing the player, and grows back.
TEST_F(NpcAct260Test, FirstFormShrinksAwayAndReappears)
{
	NPCHAR *npc = Make(263, FACING_LEFT, 100);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	npc->contact_damage = 3;
	Run(npc);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(npc->action_no, 101);
	EXPECT_TRUE(RectIs(npc->rect, {0, 2, 24, 30}));
	EXPECT_EQ(npc->view_box.top, 14 * 0x200);
	Run(npc, 7);
	EXPECT_EQ(npc->action_no, 101);
	EXPECT_EQ(npc->rect.top, npc->rect.bottom) << "cut to nothing at 16";
	Run(npc);
	ASSERT_EQ(npc->action_no, 102);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
	EXPECT_EQ(npc->view_box.top, 0x2000);
	EXPECT_EQ(npc->target_x % 0x2000, 0);
	EXPECT_GE(npc->target_x, 5 * 0x2000);
	EXPECT_LE(npc->target_x, 35 * 0x2000);
	EXPECT_GE(npc->target_y, 5 * 0x2000);
	EXPECT_LE(npc->target_y, 7 * 0x2000);
	EXPECT_EQ(gSuperXpos, npc->target_x);
	EXPECT_EQ(gSuperYpos, npc->target_y);
	EXPECT_EQ(npc->x, X0);

	gMC.x = npc->target_x + 0x100;
	gMC.y = npc->target_y;
	Run(npc, 40);
	EXPECT_EQ(npc->action_no, 102);
	Run(npc);
	EXPECT_EQ(npc->action_no, 103);
	EXPECT_EQ(npc->x, npc->target_x);
	EXPECT_EQ(npc->y, npc->target_y);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->action_wait, 16);
	// Frame 2, cut by its 16: nothing yet.
	EXPECT_EQ(npc->rect.top, 48);
	EXPECT_EQ(npc->rect.bottom, 48);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {48, 46, 72, 50}));
	EXPECT_EQ(npc->view_box.top, 2 * 0x200);
}

// Shrunk away, it draws its next place across (5 to 35 tiles) before its
// height (5 to 7 tiles), whole tiles both.
TEST_F(NpcAct260Test, FirstFormDrawsItsNextPlaceAcrossThenDown)
{
	for (unsigned int seed : {1u, 2u, 3u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		msvc_srand(seed);
		const int across = Random(5, 35);
		const int down = Random(5, 7);
		msvc_srand(seed);
		NPCHAR *npc = Make(263, FACING_LEFT, 101);
		npc->action_wait = 16;
		Run(npc);
		ASSERT_EQ(npc->action_no, 102);
		EXPECT_EQ(npc->target_x, across * 0x2000);
		EXPECT_EQ(npc->target_y, down * 0x2000);
	}
}

// Grown back, it counts its returns: after the first three it falls again,
// after the fourth it trembles (counter back to 0).
TEST_F(NpcAct260Test, FirstFormTremblesAfterEveryFourthReturn)
{
	const struct
	{
		int counter, next_state, next_counter;
	} cases[] = {{0, 10, 1}, {1, 10, 2}, {2, 10, 3}, {3, 30, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "counter1 " << c.counter);
		NPCHAR *npc = Make(263, FACING_LEFT, 103);
		npc->action_wait = 2;
		npc->counter1 = c.counter;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next_state);
		EXPECT_EQ(npc->counter1, c.next_counter);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_EQ(npc->contact_damage, 3);
		EXPECT_EQ(npc->view_box.top, 0x2000);
	}
}

// The tremble shakes it one pixel right on alternate pairs of frames; after
// 51 frames it lets go sixteen balls in a ring at two pixels a frame, then
// 51 frames on it shrinks away.
TEST_F(NpcAct260Test, FirstFormReleasesARingOfBalls)
{
	NPCHAR *npc = Make(263, FACING_LEFT, 30);
	std::vector<int> xs;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		xs.push_back(npc->x - X0);
	}
	EXPECT_EQ(xs, (std::vector<int>{0x200, 0, 0, 0x200}));
	EXPECT_EQ(npc->anim_frame, 6);
	Run(npc, 46);
	EXPECT_EQ(SpawnsOf(266), 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 32);
	EXPECT_EQ(npc->anim_frame, 7);
	EXPECT_EQ(SoundsOf(101), 1);
	const std::vector<Spawn> balls = SpawnList(266);
	ASSERT_EQ(balls.size(), 16u);
	for (size_t i = 0; i < balls.size(); ++i)
	{
		const unsigned char angle = static_cast<unsigned char>(8 + 16 * i);
		EXPECT_EQ(balls[i].vx, GetCos(angle) * 2) << i;
		EXPECT_EQ(balls[i].vy, GetSin(angle) * 2) << i;
		EXPECT_EQ(balls[i].direction, 0);
	}
	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 32);
	Run(npc);
	EXPECT_EQ(npc->action_no, 100);
}

// Defeated by the script it falls slowly, and on the floor trembles in its
// last frame, facing the player.
TEST_F(NpcAct260Test, FirstFormDefeatedTrembles)
{
	NPCHAR *npc = Make(263, FACING_LEFT, 500);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->vy, 0x10);
	EXPECT_EQ(npc->anim_frame, 6);
	npc->hit_flags = HIT_FLOOR;
	npc->vy = 0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 501);
	EXPECT_EQ(npc->target_x, X0);
	Run(npc);
	EXPECT_EQ(npc->x, X0 + 0x200);
	EXPECT_TRUE(RectIs(npc->rect, {264, 32, 288, 64}));
	Run(npc);
	EXPECT_EQ(npc->x, X0);
}

// --- wave shots, sparks, balls ------------------------------------------------------

// The wave shot speeds up along its base line by 21 a frame and swings
// around it, its phase 6 further each frame and its swing widening; a shot
// of direction 0x400 swings half a turn out of phase. A spark every frame.
TEST_F(NpcAct260Test, WaveShotSwingsOnAWideningWave)
{
	const struct
	{
		int direction, facing, phase, step;
	} cases[] = {{0, FACING_LEFT, 0, -21}, {0x400, FACING_LEFT, 128, -21}, {2, FACING_RIGHT, 0, 21},
		{0x402, FACING_RIGHT, 128, 21}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		NPCHAR *npc = Make(264, c.direction);
		int base_x = X0;
		for (int frame = 1; frame <= 3; ++frame)
		{
			Run(npc);
			base_x += c.step * frame;
			const unsigned char angle = static_cast<unsigned char>(c.phase + 6 * frame);
			EXPECT_EQ(npc->direction, c.facing);
			EXPECT_EQ(npc->counter1, angle);
			EXPECT_EQ(npc->target_x, base_x);
			EXPECT_EQ(npc->x, base_x + GetCos(angle) * frame / 8) << "frame " << frame;
			EXPECT_EQ(npc->y, Y0 + GetSin(angle) * frame / 2) << "frame " << frame;
		}
		EXPECT_EQ(SpawnsOf(265), 3);
		EXPECT_TRUE(RectIs(npc->rect, {288, 0, 304, 16}));
	}
}

// Its swing stops widening at 128; off either end of the map it vanishes.
TEST_F(NpcAct260Test, WaveShotWideningStopsAndItVanishesOffTheMap)
{
	NPCHAR *npc = Make(264, FACING_RIGHT);
	npc->x = 0x20000;
	Run(npc, 140);
	EXPECT_EQ(npc->action_wait, 128);
	const struct
	{
		int x, type;
	} cases[] = {{-1, NPC_TYPE_PLACEHOLDER}, {0, 264}, {64 * 0x2000, 264}, {64 * 0x2000 + 1, NPC_TYPE_PLACEHOLDER}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x " << c.x);
		NPCHAR *shot = Make(264, FACING_LEFT, 0, 171);
		shot->x = c.x;
		spawns->clear();
		Run(shot);
		EXPECT_EQ(shot->npc_code, c.type);
		EXPECT_EQ(SpawnsOf(265), c.type == 264 ? 1 : 0);
	}
}

// The spark shows its three pictures (the first on 3 frames, the others on
// 4) and is gone on its 12th frame.
TEST_F(NpcAct260Test, SparkShowsThreePicturesAndEnds)
{
	NPCHAR *npc = Make(265);
	std::vector<int> tops;
	for (int i = 0; i < 11; ++i)
	{
		Run(npc);
		tops.push_back(static_cast<int>(npc->rect.top));
	}
	EXPECT_EQ(tops, (std::vector<int>{16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48}));
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// The ball bounces: both walls at once keep its vx, floor and ceiling at
// once send it up.
TEST_F(NpcAct260Test, BallBouncesOffWallsFloorAndCeiling)
{
	const struct
	{
		unsigned int hits;
		int vx, vy;
	} cases[] = {{0, 0x300, 0x100}, {HIT_WALL_LEFT, -0x300, 0x100}, {HIT_WALL_RIGHT, -0x300, 0x100},
		{HIT_WALL_LEFT | HIT_WALL_RIGHT, 0x300, 0x100}, {HIT_CEILING, 0x300, 0x200}, {HIT_FLOOR, 0x300, -0x200},
		{HIT_FLOOR | HIT_CEILING, 0x300, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hits " << c.hits);
		NPCHAR *npc = Make(266);
		npc->vx = 0x300;
		npc->vy = 0x100;
		npc->hit_flags = c.hits;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
	}
}

// The ball alternates its two pictures, sparks on frames 1, 5, 9 ... and
// vanishes on its 251st frame.
TEST_F(NpcAct260Test, BallSparksAndVanishes)
{
	NPCHAR *npc = Make(266);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {304, 32, 320, 48}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {304, 16, 320, 32}));
	Run(npc, 7);
	EXPECT_EQ(SpawnsOf(265), 3);
	Run(npc, 241);
	EXPECT_EQ(npc->npc_code, 266);
	Run(npc);
	EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
}

// --- the boss, second form -----------------------------------------------------------

// It takes over where the first form was, 6 pixels to the player's side,
// and waits flickering for the script.
TEST_F(NpcAct260Test, SecondFormStartsBesideTheFirstFormsPlace)
{
	const struct
	{
		int player_dx, direction, dx;
	} cases[] = {{-1, FACING_LEFT, -0xC00}, {0, FACING_RIGHT, 0xC00}, {0x4000, FACING_RIGHT, 0xC00}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dx " << c.player_dx);
		gSuperXpos = 0x30000;
		gSuperYpos = 0x20000;
		gMC.x = 0x30000 + c.player_dx;
		NPCHAR *npc = Make(267);
		Run(npc);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, 0x30000 + c.dx);
		EXPECT_EQ(npc->y, 0x20000 + 0x80);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->vy, 0x80);
		EXPECT_EQ(npc->anim_frame, 3);
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
		EXPECT_EQ(gSuperXpos, 0x30000) << "it reports nothing before its stand";
	}
}

// After a full 30-frame stand it takes the next of its attacks in the fixed
// order, and after the tenth starts again.
TEST_F(NpcAct260Test, SecondFormAttacksInItsFixedOrder)
{
	const struct
	{
		int counter, state, next_counter, wait;
	} cases[] = {{0, 40, 1, 31}, {1, 100, 2, 31}, {2, 30, 3, 31}, {3, 15, 4, 0}, {4, 15, 5, 0}, {5, 30, 6, 31},
		{6, 100, 7, 31}, {7, 20, 8, 31}, {8, 40, 9, 31}, {9, 15, 10, 0}, {10, 15, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "counter1 " << c.counter);
		NPCHAR *npc = StandingSecondForm(c.counter, 29);
		Run(npc);
		EXPECT_EQ(npc->action_no, 11) << "30 frames";
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->counter1, c.next_counter);
		EXPECT_EQ(npc->action_wait, c.wait);
	}
}

// Shot for more than 20 while standing it stomps when the player stands on a
// floor within 0x5FFF either side: he is hurt by 5 and thrown back and up,
// with a quake and 100 particles from slot 170. A player in the air, too far
// or a stomp already shown is spared; the next attack comes at once anyway.
TEST_F(NpcAct260Test, SecondFormStompsAPlayerOnTheFloorNearby)
{
	const struct
	{
		int player_dx;
		bool on_floor;
		int frame;
		bool stomps;
		int vx;
	} cases[] = {{-0x5FFF, true, 1, true, -0x5FF}, {0x5FFF, true, 1, true, 0x5FF}, {0, true, 1, true, 0x5FF},
		{-0x6000, true, 1, false, 0}, {0x6000, true, 1, false, 0}, {0x1000, false, 1, false, 0},
		{0x1000, true, 6, false, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dx " << c.player_dx << " floor " << c.on_floor);
		spawns->clear();
		sounds->clear();
		gFrame.quake = 0;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		gMC.vx = 0;
		gMC.vy = 0;
		gMC.life = 20;
		gMC.hurt_timer = 0;
		gMC.hit_flags = c.on_floor ? static_cast<unsigned int>(HIT_FLOOR) : 0u;
		NPCHAR *npc = StandingSecondForm(0, 0, 479);
		npc->anim_frame = c.frame;
		Run(npc);
		EXPECT_EQ(npc->action_no, 40) << "the next attack in the same frame";
		int dust = 0;
		for (const Spawn &s : *spawns)
			if (s.type == 270 && s.start == 170)
			{
				++dust;
				EXPECT_EQ(s.direction, 3);
				EXPECT_LE(std::abs(s.x - X0), 16 * 0x200);
				EXPECT_LE(std::abs(s.y - Y0), 16 * 0x200);
				EXPECT_EQ(s.vx % 3, 0);
				EXPECT_LE(std::abs(s.vx), 0x600);
			}
		if (c.stomps)
		{
			EXPECT_EQ(gMC.life, 15);
			EXPECT_EQ(gMC.vx, c.vx);
			EXPECT_EQ(gMC.vy, -0x400);
			EXPECT_EQ(gFrame.quake, 10);
			EXPECT_EQ(SoundsOf(26), 1);
			EXPECT_EQ(dust, 100);
			EXPECT_EQ(npc->anim_frame, 6);
		}
		else
		{
			EXPECT_EQ(gMC.life, 20);
			EXPECT_EQ(gMC.vx, 0);
			EXPECT_EQ(gMC.vy, 0);
			EXPECT_EQ(SoundsOf(26), 0);
			EXPECT_EQ(dust, 0);
		}
	}
}

// Off the floor it shows its air frame; on it with its budget whole, its
// stand frames 1 and 2, a new one every 11 frames (the first frame of the
// stand already counts one).
TEST_F(NpcAct260Test, SecondFormStandFrames)
{
	NPCHAR *npc = Make(267, FACING_LEFT, 10);
	npc->life = 500;
	npc->hit_flags = HIT_FLOOR;
	gMC.x = X0 - 0x100;
	std::vector<int> frames;
	for (int i = 0; i < 13; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}));
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	EXPECT_EQ(npc->counter2, 500);
	EXPECT_TRUE(RectIs(npc->rect, {40, 64, 80, 112}));
	EXPECT_EQ(npc->view_box.top, 0x3800);
	npc->hit_flags = 0;
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 4);
}

// The high leap goes up at 0x800 on its first frame after a full stand, but
// waits until past 20 when it came early; above the player within 0xFFF
// either side it drops straight at 0x5FF.
TEST_F(NpcAct260Test, SecondFormLeapsHighAndDropsOntoThePlayer)
{
	const struct
	{
		int wait, frames_to_leap;
	} cases[] = {{31, 1}, {5, 16}, {20, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "wait " << c.wait);
		gMC.x = X0 - 0x10000;
		gMC.y = Y0;
		NPCHAR *npc = Make(267, FACING_LEFT, 40);
		npc->action_wait = c.wait;
		Run(npc, c.frames_to_leap - 1);
		EXPECT_EQ(npc->action_no, 40);
		Run(npc);
		EXPECT_EQ(npc->action_no, 41);
		EXPECT_EQ(npc->vx, -0x400);
		EXPECT_EQ(npc->vy, -0x800);
		EXPECT_EQ(npc->anim_frame, 4);
	}

	const struct
	{
		int player_dx, player_dy;
		bool drops;
	} drops[] = {{0xFFF, 0x1000, true}, {-0xFFF, 0x1000, true}, {0x1000, 0x1000, false}, {0, 0, false}};
	for (const auto &c : drops)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.player_dx << ", " << c.player_dy);
		NPCHAR *npc = Make(267, FACING_LEFT, 41);
		npc->vx = -0x400;
		npc->vy = -0x100;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0 + c.player_dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.drops ? 16 : 41);
		EXPECT_EQ(npc->vx, c.drops ? 0 : -0x400);
		EXPECT_EQ(npc->vy, c.drops ? 0x5FF : -0xC0);
	}
}

// Landing from a hop or leap: a quake and a thud, three more frames of
// skidding (vx by 7/8 a frame), then a new stand.
TEST_F(NpcAct260Test, SecondFormLandsWithAQuake)
{
	NPCHAR *npc = Make(267, FACING_RIGHT, 16);
	npc->vy = 0x100;
	npc->vx = 0x400;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 17);
	Run(npc);
	EXPECT_EQ(npc->action_no, 18);
	EXPECT_EQ(gFrame.quake, 10);
	EXPECT_EQ(SoundsOf(26), 1);
	EXPECT_EQ(npc->vx, 0x380);
	Run(npc, 9);
	EXPECT_EQ(npc->action_no, 18);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
}

// The dash: 21 frames of wind-up, unshootable and pushing; then at 0x5FF
// harmful by 10 for 31 frames, or until a wall, which sends it to hop.
TEST_F(NpcAct260Test, SecondFormDashesUntilAWallOrItsTimeIsUp)
{
	const struct
	{
		int direction, vx;
		unsigned int wall;
		int dash_frames, end_state;
	} cases[] = {{FACING_LEFT, -0x5FF, 0, 31, 18}, {FACING_RIGHT, 0x5FF, 0, 31, 18},
		{FACING_RIGHT, 0x5FF, HIT_WALL_RIGHT, 1, 15}, {FACING_LEFT, -0x5FF, HIT_WALL_LEFT, 1, 15}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " wall " << c.wall);
		sounds->clear();
		NPCHAR *npc = Make(267, c.direction, 30);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		Run(npc, 20);
		EXPECT_EQ(npc->action_no, 31);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_PUSH_SOFT);
		Run(npc);
		EXPECT_EQ(npc->action_no, 32);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->contact_damage, 10);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_HURT_MOVING);
		EXPECT_EQ(SoundsOf(25), 1);
		npc->hit_flags = c.wall;
		Run(npc, c.dash_frames - 1);
		EXPECT_EQ(npc->action_no, 32);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.end_state);
		EXPECT_EQ(npc->contact_damage, 5);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_FALSE(npc->attr_bits & (NPC_ATTR_HURT_MOVING | NPC_ATTR_PUSH_SOFT));
	}
}

// The volley: from frame 22 of it one flyer every third frame (24 in all,
// the last on the frame it leaves), from just ahead of it toward its facing
// at four times a speed of 0x100..0x200.
TEST_F(NpcAct260Test, SecondFormLaunchesAVolleyOfFlyers)
{
	const struct
	{
		int direction, dx, sign;
	} cases[] = {{FACING_LEFT, -0x1000, -1}, {FACING_RIGHT, 0x1000, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(267, c.direction, 20);
		Run(npc, 21);
		EXPECT_EQ(SpawnsOf(269), 0);
		Run(npc);
		EXPECT_EQ(SpawnsOf(269), 1);
		Run(npc, 68);
		EXPECT_EQ(npc->action_no, 21);
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(SoundsOf(39), 24);
		const std::vector<Spawn> flyers = SpawnList(269);
		ASSERT_EQ(flyers.size(), 24u);
		for (const Spawn &s : flyers)
		{
			EXPECT_EQ(s.y - (Y0 - 0x800), 0) << "the boss does not move in its volley";
			EXPECT_EQ(s.x, X0 + c.dx);
			EXPECT_EQ(s.direction, c.direction);
			EXPECT_GE(s.vx * c.sign, 0x400);
			EXPECT_LE(s.vx * c.sign, 0x800);
			EXPECT_EQ(s.vx % 4, 0);
			EXPECT_LE(std::abs(s.vy), 0x200);
		}
	}
}

// The teleport aims 32 pixels above the player, kept inside 0x8000..0x48000
// across and no higher than 0x8000; it reports the coming place while away
// and appears there after 41 frames, shootable again and dropping.
TEST_F(NpcAct260Test, SecondFormTeleportsAboveThePlayer)
{
	const struct
	{
		int player_x, player_y, target_x, target_y;
	} cases[] = {{0x20000, 0x20000, 0x20000, 0x1C000}, {0x2000, 0x20000, 0x8000, 0x1C000},
		{0x60000, 0x20000, 0x48000, 0x1C000}, {0x20000, 0x6000, 0x20000, 0x8000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.player_x << ", " << c.player_y);
		gMC.x = c.player_x;
		gMC.y = c.player_y;
		NPCHAR *npc = Make(267, FACING_LEFT, 100);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS;
		npc->anim_frame = 1;
		Run(npc);
		EXPECT_EQ(npc->action_no, 101);
		EXPECT_FALSE(npc->attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS));
		EXPECT_TRUE(RectIs(npc->rect, {0, 66, 40, 110}));
		EXPECT_EQ(npc->view_box.top, 26 * 0x200);
		Run(npc, 13);
		EXPECT_EQ(npc->action_no, 101);
		Run(npc);
		ASSERT_EQ(npc->action_no, 102);
		EXPECT_EQ(npc->target_x, c.target_x);
		EXPECT_EQ(npc->target_y, c.target_y);
		EXPECT_EQ(gSuperXpos, c.target_x);
		EXPECT_EQ(gSuperYpos, c.target_y);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
		Run(npc, 40);
		EXPECT_EQ(npc->action_no, 102);
		Run(npc);
		EXPECT_EQ(npc->action_no, 103);
		EXPECT_EQ(npc->x, c.target_x);
		EXPECT_EQ(npc->y, c.target_y);
		Run(npc, 13);
		EXPECT_EQ(npc->action_no, 103);
		Run(npc);
		EXPECT_EQ(npc->action_no, 16);
		EXPECT_EQ(npc->vy, -0x200);
		EXPECT_EQ(npc->contact_damage, 5);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	}
}

// Defeated, it clears every flyer away in smoke, falls slowly and trembles
// on the floor; the script sinks it into the floor for 352 frames with a
// quake, four particles a frame at its top edge, after which it is unseen.
TEST_F(NpcAct260Test, SecondFormDefeatedSinksIntoTheFloor)
{
	NPCHAR *flyer = Make(269, FACING_LEFT, 1, 200);
	NPCHAR *npc = Make(267, FACING_LEFT, 500);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	Run(npc);
	EXPECT_EQ(flyer->state, 0);
	EXPECT_EQ(npc->vy, 0x20);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 501);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {40, 160, 80, 208})) << "the player is far right";

	npc->action_no = 510;
	const int y = npc->y;
	spawns->clear();
	Run(npc);
	EXPECT_EQ(npc->y, y + 0x2000 + npc->vy);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(gFrame.quake, 2);
	int edge = 0;
	for (const Spawn &s : *spawns)
		if (s.type == 270 && s.start == 170)
		{
			++edge;
			EXPECT_EQ(s.y, npc->y - (335 / 8) * 0x200);
			EXPECT_LE(s.vy, 0);
		}
	EXPECT_EQ(edge, 4);
	EXPECT_EQ(npc->view_box.bottom, 0x800);
	EXPECT_EQ(npc->view_box.top, 44 * 0x200);
	Run(npc, 15);
	EXPECT_EQ(npc->rect.top, 162) << "two lines down at 16";
	EXPECT_EQ(npc->view_box.top, 42 * 0x200);
	Run(npc, 336);
	EXPECT_EQ(npc->action_no, 511);
	Run(npc);
	EXPECT_EQ(npc->action_no, 512);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
	EXPECT_EQ(SoundsOf(25), 59) << "at 3, 9, ... 351";
}

// The script's other states: 5 shows frames 1 and 2 by turns, a new one
// every 41 frames, falling at 0x80 a frame; 7 shows frame 3, falls at 0x40 a
// frame and stands after 41 frames; 520 is harmless and reports a height 32
// pixels above the map's top every frame, and no x.
TEST_F(NpcAct260Test, SecondFormScriptedStates)
{
	gMC.x = X0 - 0x4000;
	const struct
	{
		int state, next, vy;
		RECT rect;
	} cases[] = {{5, 6, 0x80, {0, 64, 40, 112}}, {7, 8, 0x40, {80, 64, 120, 112}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		NPCHAR *npc = Make(267, FACING_LEFT, c.state);
		npc->anim_frame = 4;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}

	NPCHAR *npc = Make(267, FACING_LEFT, 6);
	npc->anim_frame = 1;
	Run(npc, 40);
	EXPECT_EQ(npc->anim_frame, 1);
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_EQ(npc->vy, 0x5FF);
	Run(npc, 40);
	EXPECT_EQ(npc->anim_frame, 2);
	Run(npc);
	EXPECT_EQ(npc->anim_frame, 1);
	EXPECT_EQ(npc->action_no, 6);

	NPCHAR *lands = Make(267, FACING_LEFT, 8, 171);
	Run(lands, 40);
	EXPECT_EQ(lands->action_no, 8);
	Run(lands);
	EXPECT_EQ(lands->action_no, 10);

	NPCHAR *gone = Make(267, FACING_LEFT, 520, 172);
	gone->contact_damage = 5;
	gSuperXpos = 0x1234;
	gSuperYpos = 0;
	Run(gone);
	EXPECT_EQ(gone->contact_damage, 0);
	EXPECT_EQ(gSuperYpos, -0x4000);
	EXPECT_EQ(gSuperXpos, 0x1234);
	gSuperYpos = 0;
	Run(gone);
	EXPECT_EQ(gSuperYpos, -0x4000) << "every frame";
}

// After its move, in every state below 510 but its teleport's last two, it
// draws Random(0, 3); a 2 sheds a fleck of type 270 falling (direction 3)
// at its own vx from slot 0x100, up to 16 pixels either side and from 8
// above to 4 below it, the height drawn before the place across.
TEST_F(NpcAct260Test, SecondFormShedsDebrisAsItMoves)
{
	const struct
	{
		int state, wait, first;
		bool draws;
		int vx; // its vx after the frame
	} cases[] = {{2, 0, 2, true, 0x300}, {2, 0, 1, true, 0x300}, {18, 0, 2, true, 0x300 * 7 / 8},
		{102, 0, 2, false, 0x300}, {103, 10, 2, false, 0x300}, {512, 0, 2, false, 0x300}, {520, 0, 2, false, 0x300}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " first draw " << c.first);
		spawns->clear();
		const unsigned int seed = SeedForFirstDraw(0, 3, c.first);
		Random(0, 3);
		const int dy = Random(-8, 4);
		const int dx = Random(-16, 16);
		// What the generator gives next after the draws the frame makes.
		msvc_srand(seed);
		const int made = !c.draws ? 0 : (c.first == 2 ? 3 : 1);
		for (int i = 0; i < made; ++i)
			msvc_rand();
		const int next = msvc_rand();

		msvc_srand(seed);
		NPCHAR *npc = Make(267, FACING_LEFT, c.state);
		npc->vx = 0x300;
		npc->action_wait = c.wait;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(msvc_rand(), next);
		const std::vector<Spawn> flecks = SpawnList(270);
		if (c.draws && c.first == 2)
		{
			ASSERT_EQ(flecks.size(), 1u);
			EXPECT_EQ(flecks[0].x, npc->x + dx * 0x200);
			EXPECT_EQ(flecks[0].y, npc->y + dy * 0x200);
			EXPECT_EQ(flecks[0].vx, c.vx);
			EXPECT_EQ(flecks[0].vy, 0);
			EXPECT_EQ(flecks[0].direction, 3);
			EXPECT_EQ(flecks[0].start, 0x100);
		}
		else
		{
			EXPECT_TRUE(flecks.empty());
		}
	}
}

// Sinking, it sheds four flecks a frame at its top edge, (336 - wait) / 8
// pixels above it, from slot 170: two with a sideways speed, then two
// without; each draws its rise, then its sideways speed, then its place
// across.
TEST_F(NpcAct260Test, SinkingSecondFormShedsFlecksAtItsTopEdge)
{
	struct
	{
		int vx, vy, dx;
	} expected[4];
	msvc_srand(21);
	for (int i = 0; i < 4; ++i)
	{
		expected[i].vy = Random(-0x200, 0) * 2;
		expected[i].vx = i < 2 ? Random(-0x200, 0x200) : 0;
		expected[i].dx = Random(-16, 16);
	}
	msvc_srand(21);
	NPCHAR *npc = Make(267, FACING_LEFT, 511);
	npc->action_wait = 99;
	npc->target_x = X0;
	Run(npc);
	EXPECT_EQ(npc->x, X0 + 0x200) << "the tremble at 100";
	const std::vector<Spawn> flecks = SpawnList(270);
	ASSERT_EQ(flecks.size(), 4u);
	for (int i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(testing::Message() << "fleck " << i);
		EXPECT_EQ(flecks[i].x, X0 + 0x200 + expected[i].dx * 0x200);
		EXPECT_EQ(flecks[i].y, Y0 - 29 * 0x200);
		EXPECT_EQ(flecks[i].vx, expected[i].vx);
		EXPECT_EQ(flecks[i].vy, expected[i].vy);
		EXPECT_EQ(flecks[i].direction, 3);
		EXPECT_EQ(flecks[i].start, 170);
	}
}

// Each of the stomp's 100 flecks draws its vertical speed, its horizontal
// speed, then its offsets down and across, in that order.
TEST_F(NpcAct260Test, SecondFormStompDustDrawsSpeedsBeforeOffsets)
{
	gMC.x = X0;
	gMC.y = Y0;
	gMC.hit_flags = HIT_FLOOR;
	struct
	{
		int dx, dy, vx, vy;
	} expected[100];
	msvc_srand(9);
	for (auto &e : expected)
	{
		e.vy = Random(-0x200, 0x200) * 3;
		e.vx = Random(-0x200, 0x200) * 3;
		e.dy = Random(-16, 16) * 0x200;
		e.dx = Random(-16, 16) * 0x200;
	}
	msvc_srand(9);
	NPCHAR *npc = StandingSecondForm(0, 0, 479);
	Run(npc);
	std::vector<Spawn> dust;
	for (const Spawn &s : *spawns)
		if (s.type == 270 && s.start == 170)
			dust.push_back(s);
	ASSERT_EQ(dust.size(), 100u);
	for (size_t i = 0; i < dust.size(); ++i)
	{
		SCOPED_TRACE(testing::Message() << "fleck " << i);
		EXPECT_EQ(dust[i].x, X0 + expected[i].dx);
		EXPECT_EQ(dust[i].y, Y0 + expected[i].dy);
		EXPECT_EQ(dust[i].vx, expected[i].vx);
		EXPECT_EQ(dust[i].vy, expected[i].vy);
	}
}

// Each flyer of the volley draws its vertical speed before its pace s, and
// flies at 4s toward the boss's facing.
TEST_F(NpcAct260Test, VolleyFlyerDrawsItsRiseBeforeItsPace)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		spawns->clear();
		NPCHAR *npc = Make(267, direction, 20);
		Run(npc, 21);
		msvc_srand(5);
		const int vy = Random(-0x200, 0x200);
		const int s = Random(0x100, 0x200);
		msvc_srand(5);
		Run(npc);
		const std::vector<Spawn> flyers = SpawnList(269);
		ASSERT_EQ(flyers.size(), 1u);
		EXPECT_EQ(flyers[0].vx, direction == FACING_LEFT ? -4 * s : 4 * s);
		EXPECT_EQ(flyers[0].vy, vy);
	}
}

// --- the leaping walker ---------------------------------------------------------------

// It wakes with the player within 0x6000 to its left or 0xE000 to its right
// (bounds excluded), or when hit; it walks at 0x200 toward him.
TEST_F(NpcAct260Test, WalkerWakesForAPlayerNearOrAHit)
{
	const struct
	{
		int player_dx, hurt, state;
	} cases[] = {{-0x5FFF, 0, 10}, {-0x6000, 0, 1}, {0xDFFF, 0, 10}, {0xE000, 0, 1}, {0x20000, 5, 10}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dx " << c.player_dx);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		NPCHAR *npc = Make(268);
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->y, Y0 + 0x1000 + 0x33);
	}
	gMC.x = X0 + 0xA000;
	gMC.y = Y0;
	NPCHAR *npc = Make(268, FACING_LEFT, 10);
	Run(npc);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->vx, 0x200);
	EXPECT_EQ(npc->action_no, 11);
	// A player out of its wide reach puts it back to idling.
	gMC.x = npc->x + 0x28001;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
}

// Walking it crouches once the player is within 0x8000 either side or a wall
// is ahead; it leaps after 11 frames of crouching and lands with a quake.
TEST_F(NpcAct260Test, WalkerCrouchesLeapsAndLands)
{
	const struct
	{
		int direction, player_dx;
		unsigned int walls;
		bool crouches;
	} cases[] = {{FACING_RIGHT, 0x7FFF, 0, true}, {FACING_RIGHT, 0x8000, 0, false},
		{FACING_RIGHT, 0xA000, HIT_WALL_RIGHT, true}, {FACING_RIGHT, 0xA000, HIT_WALL_LEFT, false},
		{FACING_LEFT, -0xA000, HIT_WALL_LEFT, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player dx " << c.player_dx);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		NPCHAR *npc = Make(268, c.direction, 11);
		npc->hit_flags = c.walls;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.crouches ? 20 : 11);
	}

	sounds->clear();
	gMC.x = X0 + 0x4000;
	NPCHAR *npc = Make(268, FACING_RIGHT, 20);
	npc->hit_flags = HIT_FLOOR;
	Run(npc, 10);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(npc->anim_frame, 6);
	Run(npc);
	EXPECT_EQ(npc->action_no, 30);
	EXPECT_EQ(npc->vy, -0x5FF + 0x33);
	EXPECT_EQ(npc->vx, 0x200);
	EXPECT_EQ(SoundsOf(108), 1);
	npc->hit_flags = 0;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {120, 80, 160, 120}));
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 40);
	EXPECT_EQ(gFrame.quake, 20);
	EXPECT_EQ(SoundsOf(26), 1);
}

// After landing it fires: from frame 33 of its shooting every fourth frame a
// shot of type 11 at 5 pixels a frame from 4 pixels below its middle, in a
// fan toward its facing (13 in all); at 83 it walks again.
TEST_F(NpcAct260Test, WalkerFiresAFanOfShots)
{
	const struct
	{
		int direction, centre;
	} cases[] = {{FACING_LEFT, 136}, {FACING_RIGHT, -8}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		sounds->clear();
		gMC.x = X0 + (c.direction == FACING_LEFT ? -0x4000 : 0x4000);
		gMC.y = Y0;
		NPCHAR *npc = Make(268, c.direction, 50);
		npc->hit_flags = HIT_FLOOR;
		std::vector<int> shot_frames;
		for (int frame = 1; frame <= 83; ++frame)
		{
			const size_t before = SpawnList(11).size();
			Run(npc);
			if (SpawnList(11).size() != before)
				shot_frames.push_back(frame);
			npc->y = Y0; // standing on the floor
			npc->vy = 0;
			if (frame < 83)
			{
				EXPECT_EQ(npc->action_no, 51);
			}
		}
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(shot_frames, (std::vector<int>{33, 37, 41, 45, 49, 53, 57, 61, 65, 69, 73, 77, 81}));
		EXPECT_EQ(SoundsOf(12), 13);
		const std::vector<Spawn> shots = SpawnList(11);
		ASSERT_EQ(shots.size(), 13u);
		for (const Spawn &s : shots)
		{
			EXPECT_EQ(s.x, X0);
			EXPECT_EQ(s.y, Y0 + 0x800);
			// Within 16 of the fan's centre: its speed's direction.
			bool found = false;
			for (int d = -16; d <= 16; ++d)
			{
				const unsigned char angle = static_cast<unsigned char>((c.centre + d) & 0xFF);
				if (s.vx == GetCos(angle) * 5 && s.vy == GetSin(angle) * 5)
					found = true;
			}
			EXPECT_TRUE(found) << s.vx << ", " << s.vy;
		}
	}
}

// Landed, it stands still on frame 6 and starts shooting after 31 frames;
// shooting, it shows frames 9 and 8 by pairs of frames up to its frame 49,
// then frame 8.
TEST_F(NpcAct260Test, WalkerPausesThenShowsItsShootingFrames)
{
	gMC.x = X0 + 0x4000;
	gMC.y = Y0;
	NPCHAR *npc = Make(268, FACING_RIGHT, 40);
	npc->vx = 0x200;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->x, X0);
	EXPECT_TRUE(RectIs(npc->rect, {160, 80, 200, 120}));
	Run(npc, 29);
	EXPECT_EQ(npc->action_no, 40);
	Run(npc);
	EXPECT_EQ(npc->action_no, 50);
	for (int wait = 1; wait <= 60; ++wait)
	{
		Run(npc);
		npc->y = Y0; // standing on the floor
		npc->vy = 0;
		const int frame = wait <= 49 && (wait / 2) % 2 == 1 ? 9 : 8;
		EXPECT_EQ(npc->anim_frame, frame) << "shooting frame " << wait;
	}
}

// --- the bouncing flyer ------------------------------------------------------------------

// The flyer steps its three pictures, a new one every third frame.
TEST_F(NpcAct260Test, FlyerStepsItsPictures)
{
	NPCHAR *npc = Make(269, FACING_LEFT);
	npc->vx = -0x200;
	std::vector<int> frames;
	for (int i = 0; i < 9; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
		if (i == 3)
		{
			EXPECT_TRUE(RectIs(npc->rect, {248, 0, 264, 16}));
		}
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 0}));
	EXPECT_EQ(npc->x, X0 - 9 * 0x200);
}

// It keeps its launch speed, turning at a wall it flies into (and then not
// bouncing up or down that frame), bouncing off floor and ceiling.
TEST_F(NpcAct260Test, FlyerTurnsAtWallsAndBounces)
{
	const struct
	{
		int vx, vy;
		unsigned int hits;
		int vx2, vy2, direction;
	} cases[] = {{-0x400, 0x100, HIT_WALL_LEFT | HIT_FLOOR, 0x400, 0x100, FACING_RIGHT},
		{0x400, 0x100, HIT_WALL_RIGHT, -0x400, 0x100, FACING_LEFT}, {0x400, 0x100, HIT_WALL_LEFT, 0x400, 0x100, 7},
		{0x400, 0x100, HIT_FLOOR, 0x400, -0x100, 7}, {0x400, -0x100, HIT_FLOOR, 0x400, -0x100, 7},
		{0x400, -0x100, HIT_CEILING, 0x400, 0x100, 7}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "speed " << c.vx << ", " << c.vy << " hits " << c.hits);
		NPCHAR *npc = Make(269, 7);
		npc->vx = c.vx;
		npc->vy = c.vy;
		npc->hit_flags = c.hits;
		Run(npc);
		EXPECT_EQ(npc->vx2, c.vx2);
		EXPECT_EQ(npc->vy2, c.vy2);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, X0 + c.vx2);
		EXPECT_EQ(npc->y, Y0 + c.vy2);
	}
}

// --- the particle ---------------------------------------------------------------------------

// Direction 3 falls and direction 1 rises, by 0x40 a frame, each gone after
// 51 frames or on touching the map; other directions but 2 stay put.
TEST_F(NpcAct260Test, ParticleFallsOrRisesAndEnds)
{
	const struct
	{
		int direction, vy1;
	} cases[] = {{3, 0x40}, {1, -0x40}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(270, c.direction);
		npc->vx = 0x100;
		Run(npc);
		EXPECT_EQ(npc->vy, c.vy1);
		EXPECT_EQ(npc->y, Y0 + c.vy1);
		EXPECT_EQ(npc->x, X0 + 0x100);
		Run(npc, 49);
		EXPECT_TRUE(npc->state & STATE_ALIVE);
		Run(npc);
		EXPECT_EQ(npc->state, 0);

		NPCHAR *other = Make(270, c.direction, 0, 171);
		other->hit_flags = HIT_SLOPE_RISE;
		Run(other);
		EXPECT_EQ(other->state, 0);
	}
	NPCHAR *fall = Make(270, 3);
	Run(fall, 30);
	EXPECT_EQ(fall->vy, 0x5FF);

	NPCHAR *still = Make(270, 0, 0, 172);
	still->vx = 0x100;
	Run(still, 60);
	EXPECT_EQ(still->x, X0);
	EXPECT_TRUE(still->state & STATE_ALIVE);
	EXPECT_TRUE(SameRect(still->rect, {170, 34, 174, 38}) || SameRect(still->rect, {170, 42, 174, 46}));
}

// Direction 2 swirls toward its parent: each frame its speed steps toward
// the parent by 0x200 / its divisor, within its limits; without a parent
// it drifts on unsteered.
TEST_F(NpcAct260Test, ParticleSwirlsAroundItsParent)
{
	NPCHAR *parent = Make(0, FACING_LEFT, 0, 10);
	parent->x = X0 + 0x10000;
	parent->y = Y0 - 0x10000;
	NPCHAR *npc = Make(270, FACING_RIGHT);
	npc->parent = parent;
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	ASSERT_GE(npc->counter1, 16);
	ASSERT_LE(npc->counter1, 51);
	EXPECT_GE(npc->counter2, 128);
	EXPECT_LE(npc->counter2, 256);
	for (int i = 0; i < 200; ++i)
	{
		const int vx = npc->vx, vy = npc->vy;
		const int step = 0x200 / npc->counter1;
		const int x = npc->x, y = npc->y;
		Run(npc);
		EXPECT_EQ(npc->vx, NpcClamp(vx + (x < parent->x ? step : (x > parent->x ? -step : 0)), 2 * npc->counter2));
		EXPECT_EQ(npc->vy, NpcClamp(vy + (y < parent->y ? step : (y > parent->y ? -step : 0)), 3 * npc->counter2));
		EXPECT_EQ(npc->x, x + npc->vx);
	}

	NPCHAR *orphan = Make(270, FACING_RIGHT, 0, 171);
	Run(orphan);
	const int vx = orphan->vx, vy = orphan->vy;
	Run(orphan, 5);
	EXPECT_EQ(orphan->vx, vx);
	EXPECT_EQ(orphan->vy, vy);
	EXPECT_TRUE(orphan->state & STATE_ALIVE);

	// Put past its set-up from outside (its divisor and limit base still 0),
	// it is not steered and its limits hold it still.
	NPCHAR *unset = Make(270, FACING_RIGHT, 1, 172);
	unset->parent = parent;
	unset->vx = 0x100;
	unset->vy = -0x100;
	Run(unset, 3);
	EXPECT_EQ(unset->vx, 0);
	EXPECT_EQ(unset->vy, 0);
	EXPECT_EQ(unset->x, X0);
	EXPECT_EQ(unset->y, Y0);
	EXPECT_TRUE(unset->state & STATE_ALIVE);
}

// Swirling, its set-up draws its speed across, its speed down (each
// Random(-0x200, 0x200) x 3), its divisor (16..51), then its limit base
// (128..256); the picture's draw comes after them. Level with its parent it
// is not steered; its speed is held within twice and three times the base.
TEST_F(NpcAct260Test, SwirlingParticleDrawsItsSetUpInOrder)
{
	NPCHAR *parent = Make(0, FACING_LEFT, 0, 10);
	for (unsigned int seed : {4u, 8u, 15u})
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		msvc_srand(seed);
		const int vx = Random(-0x200, 0x200) * 3;
		const int vy = Random(-0x200, 0x200) * 3;
		const int divisor = Random(16, 51);
		const int base = Random(128, 256);
		const RECT rect = Random(0, 1) == 0 ? RECT{170, 34, 174, 38} : RECT{170, 42, 174, 46};
		const int held_vx = std::max(-2 * base, std::min(2 * base, vx));
		const int held_vy = std::max(-3 * base, std::min(3 * base, vy));
		msvc_srand(seed);
		NPCHAR *npc = Make(270, FACING_RIGHT);
		npc->parent = parent;
		Run(npc);
		EXPECT_EQ(npc->counter1, divisor);
		EXPECT_EQ(npc->counter2, base);
		EXPECT_EQ(npc->vx, held_vx);
		EXPECT_EQ(npc->vy, held_vy);
		EXPECT_EQ(npc->x, X0 + held_vx);
		EXPECT_EQ(npc->y, Y0 + held_vy);
		EXPECT_TRUE(RectIs(npc->rect, rect));
	}
}

// --- the shooters and their shots ---------------------------------------------------------------

// Both shots fly straight, hiss every fifth frame, cycle their three
// pictures and end at the map in three puffs of smoke.
TEST_F(NpcAct260Test, ShooterShotsFlyAndEndAtTheMap)
{
	const struct
	{
		int type;
		RECT first;
	} cases[] = {{273, {272, 40, 296, 64}}, {277, {152, 0, 176, 24}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(c.type);
		npc->vx = 0x300;
		npc->vy = -0x100;
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.first));
		Run(npc, 9);
		EXPECT_EQ(npc->x, X0 + 10 * 0x300);
		EXPECT_EQ(npc->y, Y0 - 10 * 0x100);
		EXPECT_EQ(SoundsOf(110), 2);
		npc->hit_flags = HIT_CEILING;
		Run(npc);
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
		const std::vector<Spawn> smoke = SpawnList(NPC_TYPE_SMOKE);
		ASSERT_EQ(smoke.size(), 3u);
		for (const Spawn &s : smoke)
		{
			EXPECT_EQ(s.x, X0 + 11 * 0x300);
			EXPECT_EQ(s.y, Y0 - 11 * 0x100);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
		}
	}
}

// The hopping shooter idles until hit, then after 11 frames hops toward its
// home x and, once falling, fires one shot of type 273 at the player from
// 10 pixels above itself.
TEST_F(NpcAct260Test, HoppingShooterHopsHomeAndFiresOnce)
{
	const struct
	{
		int home_dx, vx;
	} cases[] = {{0x100, 0x200}, {0, -0x200}, {-0x100, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "home dx " << c.home_dx);
		spawns->clear();
		sounds->clear();
		gMC.x = X0 - 0x8000;
		gMC.y = Y0;
		NPCHAR *npc = Make(274, FACING_RIGHT);
		Run(npc);
		EXPECT_EQ(npc->target_x, X0);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		EXPECT_EQ(npc->action_no, 2);
		npc->target_x = X0 + c.home_dx;
		npc->hit_flags = HIT_FLOOR;
		npc->hurt_timer = 1;
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		Run(npc, 10);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->anim_frame, 2);
		Run(npc);
		EXPECT_EQ(npc->action_no, 12);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x600 + 0x55);
		npc->hit_flags = 0;
		int shot_at = 0;
		for (int frame = 1; frame <= 40 && shot_at == 0; ++frame)
		{
			const int vy = npc->vy;
			const int x = npc->x, y = npc->y;
			Run(npc);
			if (SpawnsOf(273) != 0)
			{
				shot_at = frame;
				EXPECT_GT(vy, 0) << "fired once it falls";
				const Spawn s = SpawnList(273)[0];
				EXPECT_EQ(s.x, x);
				EXPECT_EQ(s.y, y - 0x1400);
				int vx = 0, svy = 0;
				NpcSpeedAlong(GetArktan(x - gMC.x, y - 0x1400 - gMC.y), 4, &vx, &svy);
				EXPECT_EQ(s.vx, vx);
				EXPECT_EQ(s.vy, svy);
			}
		}
		EXPECT_NE(shot_at, 0);
		Run(npc, 10);
		EXPECT_EQ(SpawnsOf(273), 1);
		EXPECT_EQ(SoundsOf(39), 1);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 13);
		EXPECT_EQ(npc->vx, 0);
		Run(npc, 10);
		EXPECT_EQ(npc->action_no, 13);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1) << "after 11 frames";
	}
}

// The large jumping shooter, hit, fires three shots standing (frames 30, 40
// and 50) and three jumping, lands with a quake and begins again.
TEST_F(NpcAct260Test, JumpingShooterFiresThreeStandingAndThreeJumping)
{
	gMC.x = X0 + 0x8000;
	gMC.y = Y0;
	NPCHAR *npc = Make(276);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 - 0x1000 + 0x20);
	npc->hurt_timer = 1;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	Run(npc, 29);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(SpawnsOf(277), 0);
	Run(npc);
	EXPECT_EQ(SpawnsOf(277), 1);
	EXPECT_TRUE(RectIs(npc->rect, {128, 104, 160, 144}));
	Run(npc, 30);
	EXPECT_EQ(SpawnsOf(277), 3);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	Run(npc, 21);
	EXPECT_EQ(npc->action_no, 21);
	EXPECT_EQ(npc->vx, 0x100);
	EXPECT_EQ(npc->vy, -0x5FF + 0x20);
	npc->hit_flags = 0;
	Run(npc, 50);
	const std::vector<Spawn> shots = SpawnList(277);
	ASSERT_EQ(shots.size(), 6u);
	EXPECT_EQ(SoundsOf(39), 6);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 22);
	EXPECT_EQ(gFrame.quake, 10);
	EXPECT_EQ(SoundsOf(26), 1);
	Run(npc, 22);
	EXPECT_EQ(npc->action_no, 22);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
}

// Defeated by the script (state 50), it lands, leaves 19 experience and
// smoke, and lies there sliding to a stop.
TEST_F(NpcAct260Test, JumpingShooterDefeated)
{
	NPCHAR *npc = Make(276, FACING_LEFT, 50);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	npc->contact_damage = 5;
	npc->vx = 0x100;
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(SoundsOf(72), 0);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 51);
	EXPECT_EQ(SoundsOf(72), 1);
	EXPECT_EQ(gFrame.quake, 10);
	EXPECT_GT(Alive(NPC_TYPE_CRYSTAL), 0);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8);
	Run(npc);
	EXPECT_EQ(npc->vx, 0x100 * 7 / 8);
	EXPECT_TRUE(RectIs(npc->rect, {256, 64, 288, 104}));
}

// After its move, below state 50 it faces the player with ties to the left,
// judged by its new x; from state 50 on it keeps its way.
TEST_F(NpcAct260Test, JumpingShooterFacesThePlayerByItsNewX)
{
	const struct
	{
		int state, vx, player_dx, start, direction;
	} cases[] = {
		{22, 0x200, 0x80, FACING_RIGHT, FACING_LEFT}, // halved to 0x100, it moved past the player
		{22, 0, 0, FACING_RIGHT, FACING_LEFT},        // level: left
		{22, 0, 1, FACING_LEFT, FACING_RIGHT}, {51, 0, 0x4000, FACING_LEFT, FACING_LEFT},
		{51, 0, -0x4000, FACING_RIGHT, FACING_RIGHT}, {50, 0, 0x4000, FACING_LEFT, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " player dx " << c.player_dx);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		NPCHAR *npc = Make(276, c.start, c.state);
		npc->vx = c.vx;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.vx / 2);
		EXPECT_EQ(npc->direction, c.direction);
	}
}

// --- the small characters ------------------------------------------------------------------------

// The small characters' blinks: 275 on Random(0, 120) == 10, 278 on
// Random(0, 60) == 1 (with its second draw, which would start a walk, not
// 1); frame 1 on 9 frames, then frame 0 again.
TEST_F(NpcAct260Test, SmallCharactersBlink)
{
	const struct
	{
		int type, range, value;
		RECT blink;
	} cases[] = {{275, 120, 10, {288, 80, 304, 96}}, {278, 60, 1, {40, 120, 48, 128}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		unsigned int seed = 0;
		for (;; ++seed)
		{
			msvc_srand(seed);
			if (Random(0, c.range) == c.value && (c.type != 278 || Random(0, 60) != 1))
				break;
		}
		msvc_srand(seed);
		NPCHAR *npc = Make(c.type, FACING_LEFT, 1);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, c.blink));
		Run(npc, 8);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// Starting a walk, type 278 draws the walk's start count (0..16) before its
// way: an odd Random(0, 9) sends it left, an even one right, at 0x100.
TEST_F(NpcAct260Test, WandererDrawsItsWalkThenItsWay)
{
	bool went[2] = {false, false};
	for (unsigned int seed = 1; seed <= 8; ++seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		msvc_srand(seed);
		const int wait = Random(0, 16);
		const bool left = Random(0, 9) % 2 == 1;
		went[left ? 0 : 1] = true;
		msvc_srand(seed);
		NPCHAR *npc = Make(278, FACING_RIGHT, 10);
		npc->anim_frame = 1;
		Run(npc);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->action_wait, wait + 1);
		EXPECT_EQ(npc->direction, left ? FACING_LEFT : FACING_RIGHT);
		EXPECT_EQ(npc->vx, left ? -0x100 : 0x100);
		EXPECT_EQ(npc->anim_frame, 0);
	}
	EXPECT_TRUE(went[0] && went[1]) << "both ways among the seeds";
}

// Type 275 moves on its frames 2 and 3 only with the player within 0x8000
// either side, 0x4000 above and 0x2000 below.
TEST_F(NpcAct260Test, SmallCharacterAnimatesWithThePlayerNear)
{
	const struct
	{
		int dx, dy;
		bool near;
	} cases[] = {{0x7FFF, 0, true}, {0x8000, 0, false}, {0, -0x3FFF, true}, {0, -0x4000, false}, {0, 0x1FFF, true},
		{0, 0x2000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		msvc_srand(3);
		NPCHAR *npc = Make(275);
		npc->hit_flags = HIT_FLOOR;
		bool moved = false;
		for (int i = 0; i < 12; ++i)
		{
			Run(npc);
			if (npc->anim_frame >= 2)
				moved = true;
			npc->y = Y0;
			npc->vy = 0;
		}
		EXPECT_EQ(moved, c.near);
	}
}

// Type 278's event number picks its pictures; wandering, it walks at 0x100
// and turns at a wall ahead.
TEST_F(NpcAct260Test, WandererPicturesAndWalk)
{
	const struct
	{
		int event;
		RECT first;
	} pictures[] = {{200, {0, 120, 8, 128}}, {210, {16, 120, 24, 128}}, {0, {32, 120, 40, 128}}, {201, {32, 120, 40, 128}}};
	for (const auto &c : pictures)
	{
		SCOPED_TRACE(testing::Message() << "event " << c.event);
		NPCHAR *npc = Make(278, FACING_LEFT, 2);
		npc->event_no = c.event;
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.first));
	}

	const struct
	{
		int direction;
		unsigned int walls;
		int vx, end_direction;
	} walks[] = {{FACING_LEFT, 0, -0x100, FACING_LEFT}, {FACING_LEFT, HIT_WALL_LEFT, 0x100, FACING_RIGHT},
		{FACING_RIGHT, 0, 0x100, FACING_RIGHT}, {FACING_RIGHT, HIT_WALL_RIGHT, -0x100, FACING_LEFT},
		{FACING_RIGHT, HIT_WALL_LEFT, 0x100, FACING_RIGHT}, {5, 0, 0x100, 5}};
	for (const auto &c : walks)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " walls " << c.walls);
		NPCHAR *npc = Make(278, c.direction, 11);
		npc->hit_flags = c.walls;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->direction, c.end_direction);
		EXPECT_EQ(npc->x, X0 + c.vx);
	}
	// The walk ends after 32 frames.
	NPCHAR *npc = Make(278, FACING_RIGHT, 11);
	Run(npc, 32);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
}

// --- the falling block -------------------------------------------------------------------------------

// It hurts only while it is above the player, judged by its y before the
// frame's move.
TEST_F(NpcAct260Test, FallingBlockHurtsOnlyFromAbove)
{
	const struct
	{
		int player_dy, damage;
	} cases[] = {{1, 10}, {0, 0}, {-1, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dy " << c.player_dy);
		gMC.x = X0;
		gMC.y = Y0 + c.player_dy;
		NPCHAR *npc = Make(279, FACING_LEFT, 100);
		npc->vy = 0x400; // it moves below the player this frame
		Run(npc);
		EXPECT_EQ(npc->contact_damage, c.damage);
	}
}

// The large and small blocks fall at up to 0x700; below 0x10000 they meet
// the map; on the floor they bounce up with a thud, a quake and four puffs 16
// pixels lower, and fall out below the map.
TEST_F(NpcAct260Test, FallingBlockFallsLandsAndFallsOut)
{
	const struct
	{
		int direction;
		RECT rect;
		int box;
	} cases[] = {{FACING_LEFT, {0, 16, 32, 48}, 0}, {FACING_RIGHT, {16, 0, 32, 16}, 0x1000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(279, c.direction);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		npc->y = 0x8000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 100);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		if (c.box != 0)
		{
			EXPECT_EQ(npc->hit_box.front, c.box);
			EXPECT_EQ(npc->view_box.bottom, c.box);
		}
		Run(npc);
		EXPECT_EQ(npc->vy, 0x40);
		Run(npc, 40);
		EXPECT_EQ(npc->vy, 0x700);
		EXPECT_GT(npc->y, 0x10000);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
		npc->hit_flags = HIT_FLOOR;
		const int y = npc->y;
		Run(npc);
		EXPECT_EQ(npc->action_no, 110);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		EXPECT_EQ(npc->vy, -0x200);
		EXPECT_EQ(npc->y, y - 0x200);
		EXPECT_EQ(SoundsOf(26), 1);
		EXPECT_EQ(gFrame.quake, 10);
		const std::vector<Spawn> smoke = SpawnList(NPC_TYPE_SMOKE);
		ASSERT_EQ(smoke.size(), 4u);
		for (const Spawn &s : smoke)
		{
			EXPECT_EQ(s.y, y + 0x2000);
			EXPECT_LE(std::abs(s.x - npc->x), 12 * 0x200);
		}
		npc->y = (32 + 2) * 0x2000;
		npc->vy = 0;
		Run(npc);
		EXPECT_TRUE(npc->state & STATE_ALIVE) << "not yet below";
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// Landing, each of its four puffs draws its rise, its sideways speed, then
// its place across; all 16 pixels below its middle.
TEST_F(NpcAct260Test, FallingBlockSmokeDrawsSpeedsBeforePlace)
{
	struct
	{
		int dx, vx, vy;
	} expected[4];
	msvc_srand(13);
	for (auto &e : expected)
	{
		e.vy = Random(-0x600, 0);
		e.vx = Random(-341, 341);
		e.dx = Random(-12, 12);
	}
	msvc_srand(13);
	NPCHAR *npc = Make(279, FACING_LEFT, 100);
	npc->y = 0x20000;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	const std::vector<Spawn> smoke = SpawnList(NPC_TYPE_SMOKE);
	ASSERT_EQ(smoke.size(), 4u);
	for (int i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(testing::Message() << "puff " << i);
		EXPECT_EQ(smoke[i].x, X0 + expected[i].dx * 0x200);
		EXPECT_EQ(smoke[i].y, 0x20000 + 0x2000);
		EXPECT_EQ(smoke[i].vx, expected[i].vx);
		EXPECT_EQ(smoke[i].vy, expected[i].vy);
		EXPECT_EQ(smoke[i].start, 0x100);
	}
}

// Direction 1 (or the script's state 10) first grows in place, its picture
// cut toward its middle by 14, 12, ... lines, then falls.
TEST_F(NpcAct260Test, FallingBlockGrowsInFirst)
{
	NPCHAR *npc = Make(279, 1);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->action_wait, 14);
	EXPECT_TRUE(RectIs(npc->rect, {0, 30, 32, 34}));
	EXPECT_EQ(npc->view_box.top, 2 * 0x200);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {0, 28, 32, 36}));
	EXPECT_EQ(npc->view_box.top, 4 * 0x200);
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	Run(npc);
	EXPECT_EQ(npc->action_no, 100);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS);
	EXPECT_TRUE(RectIs(npc->rect, {0, 16, 32, 48}));

	NPCHAR *scripted = Make(279, FACING_RIGHT, 10, 171);
	Run(scripted);
	EXPECT_EQ(scripted->action_no, 11);
	EXPECT_EQ(scripted->action_wait, 14);
}

} // namespace
} // namespace npctest
