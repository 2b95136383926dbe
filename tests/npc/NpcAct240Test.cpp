// NPC behaviours 240 to 259: the wandering character's pictures, the hopper,
// the flier and its spawner, the drop and its spout, the crusher, the caster
// with its shot, sparkles, orbs, bolts and minions, the container of
// experience, the vehicle and its blades, the kneeling character and its
// floating pieces, the picture and the character on the player's back.
#include <gtest/gtest.h>

#include <vector>

#include "Frame.h"
#include "Map.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr RECT kNone = {0, 0, 0, 0};

class NpcAct240Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		saved_width = gMap.width;
		gFrame.quake = 0;
		gSuperXpos = 0;
		gSuperYpos = 0;
		gMC.direction = FACING_LEFT;
		gMC.anim_frame = 0;
	}
	void TearDown() override
	{
		gMap.width = saved_width;
		gFrame.quake = 0;
		gSuperXpos = 0;
		gSuperYpos = 0;
		NpcBehaviourTest::TearDown();
	}

	// The frame (from 1) on which the record's state first differs from
	// `state`, or 0 when it still has it after `limit` frames.
	static int FramesUntilLeaves(NPCHAR *npc, int state, int limit)
	{
		for (int frame = 1; frame <= limit; ++frame)
		{
			Run(npc);
			if (npc->action_no != state || npc->state == 0)
				return frame;
		}
		return 0;
	}

	// The frames (from 1) of `frames` on which a spawn of `type` was made.
	std::vector<int> SpawnFrames(NPCHAR *npc, int type, int frames)
	{
		std::vector<int> on;
		for (int frame = 1; frame <= frames; ++frame)
		{
			const int before = SpawnsOf(type);
			Run(npc);
			if (SpawnsOf(type) > before)
				on.push_back(frame);
		}
		return on;
	}

	// Its speed after one frame from (X0, Y0), and the move by it.
	static void ExpectMovedOnceFromStart(const NPCHAR *npc, int vx, int vy)
	{
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->x, X0 + vx);
		EXPECT_EQ(npc->y, Y0 + vy);
	}

	std::vector<Spawn> SpawnsOfType(int type) const
	{
		std::vector<Spawn> of;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				of.push_back(s);
		return of;
	}

	short saved_width = 0;
};

// --- type 240: wandering character ---------------------------------------------

// Its pictures are its own: six frames, the right ones 16 pixels lower. The
// states here keep their frame on the frame run (a blink just begun, a walk
// step not yet due, a state of no behaviour of its own).
TEST_F(NpcAct240Test, WanderingCharacterShowsItsOwnPictures)
{
	const struct
	{
		int state, frame;
		RECT left;
	} cases[] = {{12, 0, {160, 64, 176, 80}}, {2, 1, {176, 64, 192, 80}}, {11, 2, {192, 64, 208, 80}},
		{11, 3, {160, 64, 176, 80}}, {11, 4, {208, 64, 224, 80}}, {11, 5, {160, 64, 176, 80}}};
	for (const auto &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "state " << c.state << " frame " << c.frame << " direction " << direction);
			NPCHAR *npc = Make(240, direction, c.state);
			npc->anim_frame = c.frame;
			Run(npc);
			const int down = direction == FACING_LEFT ? 0 : 16;
			EXPECT_TRUE(RectIs(npc->rect, {c.left.left, c.left.top + down, c.left.right, c.left.bottom + down}));
		}
	}
}

// Apart from its pictures it does what type 221 does, frame for frame and
// draw for draw: the same states, timers, facing, speeds and position from
// the same start, at walls too.
TEST_F(NpcAct240Test, WanderingCharacterMovesAsType221Does)
{
	struct Trace
	{
		int x, y, vx, vy, direction, action_no, action_wait, anim_frame, anim_wait;
		bool operator==(const Trace &o) const
		{
			return x == o.x && y == o.y && vx == o.vx && vy == o.vy && direction == o.direction && action_no == o.action_no && action_wait == o.action_wait && anim_frame == o.anim_frame && anim_wait == o.anim_wait;
		}
	};
	const struct
	{
		int state, direction;
		unsigned int hits;
	} cases[] = {{0, FACING_LEFT, 0}, {1, FACING_RIGHT, HIT_FLOOR}, {2, FACING_LEFT, 0}, {10, FACING_RIGHT, HIT_FLOOR},
		{11, FACING_LEFT, HIT_WALL_LEFT}, {11, FACING_RIGHT, HIT_WALL_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " direction " << c.direction);
		std::vector<Trace> traces[2];
		const int types[2] = {221, 240};
		for (int i = 0; i < 2; ++i)
		{
			msvc_srand(17);
			NPCHAR *npc = Make(types[i], c.direction, c.state);
			npc->hit_flags = c.hits;
			for (int frame = 0; frame < 300; ++frame)
			{
				Run(npc);
				traces[i].push_back({npc->x, npc->y, npc->vx, npc->vy, npc->direction, npc->action_no, npc->action_wait, npc->anim_frame, npc->anim_wait});
			}
		}
		for (size_t frame = 0; frame < traces[0].size(); ++frame)
			ASSERT_TRUE(traces[0][frame] == traces[1][frame]) << "frame " << frame + 1;
	}
}

// --- type 241: hopping enemy ---------------------------------------------------

// Once it has waited 8 frames it hops at a player within 0xC000 either side,
// 0xA000 above and 0xC000 below (bounds excluded), or at once when hurt.
TEST_F(NpcAct240Test, HopperNoticesThePlayerInItsWindowOrWhenHurt)
{
	const struct
	{
		int dx, dy, waited, hurt;
		int noticed_on; // the frame it goes to state 2 on, 0: not in 12
	} cases[] = {{0xBFFF, 0, 8, 0, 1}, {-0xBFFF, 0, 8, 0, 1}, {0xC000, 0, 8, 0, 0}, {-0xC000, 0, 8, 0, 0},
		{0, -0x9FFF, 8, 0, 1}, {0, -0xA000, 8, 0, 0}, {0, 0xBFFF, 8, 0, 1}, {0, 0xC000, 8, 0, 0},
		{0x100, 0, 0, 0, 8}, {0x100, 0, 5, 0, 3}, {FAR, 0, 8, 16, 1}, {FAR, 0, 0, 16, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " waited " << c.waited << " hurt " << c.hurt);
		NPCHAR *npc = Make(241, FACING_LEFT, 1);
		npc->action_wait = c.waited;
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		npc->hit_flags = HIT_FLOOR;
		gMC.x = c.dx == FAR ? FAR : X0 + c.dx;
		gMC.y = Y0 + c.dy;
		int noticed_on = 0;
		for (int frame = 1; frame <= 12 && noticed_on == 0; ++frame)
		{
			Run(npc);
			if (npc->action_no != 1)
				noticed_on = frame;
			npc->y = Y0; // held by the floor, as the map pass would
			npc->vy = 0;
		}
		EXPECT_EQ(noticed_on, c.noticed_on);
		if (c.noticed_on != 0)
		{
			EXPECT_EQ(npc->action_no, 2);
			EXPECT_EQ(npc->anim_frame, 0);
		}
	}
}

// Watching, it faces the player and shows its looking frame while he is
// within 0x12000 either side and 0xA000 above or below, out of its hop.
TEST_F(NpcAct240Test, HopperLooksAtAPlayerWithinItsSight)
{
	const struct
	{
		int dx, dy;
		RECT rect;
		int direction;
	} cases[] = {{0x11FFF, 0, {16, 16, 32, 32}, FACING_RIGHT}, {-0x11FFF, 0x9FFF, {16, 0, 32, 16}, FACING_LEFT},
		{0x12000, 0, {0, 16, 16, 32}, FACING_RIGHT}, {-0xD000, -0xA000, {0, 0, 16, 16}, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(241, FACING_LEFT, 1);
		npc->action_wait = 8;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// It crouches for 8 frames, leaps on the 9th (up at 0x5FF, 0x200 toward its
// facing, sound 30, its leaping frame), falls at 0x55 a frame, and lands
// with sound 23, still, to wait again.
TEST_F(NpcAct240Test, HopperCrouchesLeapsAndLands)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		sounds->clear();
		NPCHAR *npc = Make(241, direction, 2);
		npc->hit_flags = HIT_FLOOR;
		Run(npc, 8);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(SoundsOf(30), 0);
		npc->y = Y0; // where the floor held it
		Run(npc);
		const int vx = direction == FACING_LEFT ? -0x200 : 0x200;
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, -0x5FF + 0x55);
		EXPECT_EQ(npc->x, X0 + vx);
		EXPECT_EQ(npc->y, Y0 - 0x5FF + 0x55);
		EXPECT_EQ(SoundsOf(30), 1);
		EXPECT_TRUE(RectIs(npc->rect, direction == FACING_LEFT ? RECT{32, 0, 48, 16} : RECT{32, 16, 48, 32}));

		npc->hit_flags = 0;
		Run(npc);
		EXPECT_EQ(npc->vy, -0x5FF + 2 * 0x55);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_EQ(SoundsOf(23), 1);
	}
}

// Its fall is capped at 0x5FF; it starts 0x600 lower than placed.
TEST_F(NpcAct240Test, HopperStartsLowerAndFallsAtMost0x5FF)
{
	NPCHAR *npc = Make(241);
	npc->vy = 0x5C0;
	Run(npc);
	EXPECT_EQ(npc->vy, 0x5FF);
	EXPECT_EQ(npc->y, Y0 + 0x600 + 0x5FF);
}

// --- type 242: flier -----------------------------------------------------------

// It vanishes once it is left of the map or past its right edge (the edge
// itself is inside).
TEST_F(NpcAct240Test, FlierVanishesOutsideTheMapSideways)
{
	gMap.width = 40;
	const struct
	{
		int x;
		bool vanishes;
	} cases[] = {{-1, true}, {0, false}, {40 * 0x2000, false}, {40 * 0x2000 + 1, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x " << c.x);
		NPCHAR *npc = Make(242, FACING_RIGHT, 2);
		npc->x = c.x;
		npc->vx = 0x100;
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.vanishes ? 3 : 242);
		EXPECT_EQ(npc->x, c.vanishes ? c.x : c.x + 0x100);
	}
}

// After a pause of Random(0, 50) frames it flies ahead at 0x100, starting
// down at 0x400 held to 0x300, then bobbing 0x10 a frame about its start
// height; its wings beat over frames 0..2, two frames each.
TEST_F(NpcAct240Test, FlierPausesThenFliesAheadBobbingAboutItsHeight)
{
	gMap.width = 100;
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		msvc_srand(11);
		const int pause = Random(0, 50);
		msvc_srand(11);
		NPCHAR *npc = Make(242, direction);
		Run(npc, pause);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		Run(npc);
		const int vx = direction == FACING_LEFT ? -0x100 : 0x100;
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->vy, 0x300);
		EXPECT_EQ(npc->x, X0 + vx);
		EXPECT_EQ(npc->y, Y0 + 0x300);
		Run(npc);
		EXPECT_EQ(npc->vy, 0x2F0);
		EXPECT_EQ(npc->x, X0 + 2 * vx);
		EXPECT_EQ(npc->target_y, Y0);
	}

	NPCHAR *npc = Make(242, FACING_RIGHT, 2);
	npc->target_y = Y0;
	std::vector<RECT> shown;
	for (int i = 0; i < 7; ++i)
	{
		Run(npc);
		shown.push_back(npc->rect);
	}
	const RECT a = {32, 48, 48, 64}, b = {48, 48, 64, 64}, c = {64, 48, 80, 64};
	const RECT expected[] = {a, b, b, c, c, a, a};
	for (size_t i = 0; i < shown.size(); ++i)
		EXPECT_TRUE(RectIs(shown[i], expected[i])) << "frame " << i + 1;
}

// In flight it steers 0x10 a frame toward its start height (down while
// above it, up while below, not at all when level), within 0x300, and flies
// 0x100 a frame its own way.
TEST_F(NpcAct240Test, FlierBobsTowardItsStartHeight)
{
	gMap.width = 100;
	const struct
	{
		int direction, dy_to_height, vy;
		int expected_vx, expected_vy;
	} cases[] = {{FACING_RIGHT, 0x1000, 0, 0x100, 0x10}, {FACING_LEFT, -0x1000, 0, -0x100, -0x10},
		{FACING_RIGHT, 0, 0x40, 0x100, 0x40}, {FACING_LEFT, 0x1000, 0x2F8, -0x100, 0x300},
		{FACING_RIGHT, -0x1000, -0x2F8, 0x100, -0x300}, {FACING_RIGHT, 0, -0x400, 0x100, -0x300}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " height " << c.dy_to_height << " vy " << c.vy);
		NPCHAR *npc = Make(242, c.direction, 2);
		npc->target_y = Y0 + c.dy_to_height;
		npc->vy = c.vy;
		Run(npc);
		ExpectMovedOnceFromStart(npc, c.expected_vx, c.expected_vy);
	}
}

// --- type 243: spawner of fliers -----------------------------------------------

// It draws nothing; after Random(0, 500) frames it spawns one flier its own
// way at Random(-32, 32) pixels about its height, then draws a new wait.
TEST_F(NpcAct240Test, FlierSpawnerSendsOneFlierAfterEachRandomWait)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		spawns->clear();
		msvc_srand(5);
		const int first = Random(0, 500);
		const int dy1 = Random(-32, 32);
		const int second = Random(0, 500);
		const int dy2 = Random(-32, 32);
		msvc_srand(5);
		NPCHAR *npc = Make(243, direction);
		const std::vector<int> on = SpawnFrames(npc, 242, first + second + 2);
		EXPECT_EQ(on, (std::vector<int>{first + 1, first + second + 2}));
		EXPECT_TRUE(RectIs(npc->rect, kNone));
		const std::vector<Spawn> fliers = SpawnsOfType(242);
		ASSERT_EQ(fliers.size(), 2u);
		const int dys[] = {dy1, dy2};
		for (size_t i = 0; i < 2; ++i)
		{
			EXPECT_EQ(fliers[i].x, X0);
			EXPECT_EQ(fliers[i].y, Y0 + dys[i] * 0x200);
			EXPECT_EQ(fliers[i].vx, 0);
			EXPECT_EQ(fliers[i].vy, 0);
			EXPECT_EQ(fliers[i].direction, direction);
			EXPECT_EQ(fliers[i].parent, nullptr);
			EXPECT_EQ(fliers[i].start, 0x100);
		}
	}
}

// --- type 244: falling drop ----------------------------------------------------

// It splashes (three carets 1 with direction 2, 0x800 below it, and its end)
// on anything solid, and on water only after its 10th frame of fall.
TEST_F(NpcAct240Test, DropSplashesOnSolidsAndOnWaterOnlyAfterTenFrames)
{
	const struct
	{
		unsigned int hits;
		int frames_fallen;
		bool splashes;
	} cases[] = {{HIT_FLOOR, 0, true}, {HIT_WALL_LEFT, 0, true}, {HIT_CEIL_RISE, 3, true}, {HIT_SLOPE_FALL, 0, true},
		{HIT_WATER, 0, false}, {HIT_WATER, 9, false}, {HIT_WATER, 10, true}, {HIT_DAMAGE, 20, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hits " << c.hits << " fallen " << c.frames_fallen);
		InitCaret();
		NPCHAR *npc = Make(244);
		npc->action_wait = c.frames_fallen;
		npc->hit_flags = c.hits;
		Run(npc);
		EXPECT_EQ(npc->state == 0, c.splashes);
		EXPECT_EQ(Carets(1), c.splashes ? 3 : 0);
		if (c.splashes)
		{
			for (const CARET &caret : gCrt)
			{
				if (caret.state == 0)
					continue;
				EXPECT_EQ(caret.x, X0);
				EXPECT_EQ(caret.y, Y0 + 0x800);
				EXPECT_EQ(caret.direction, 2);
			}
		}
		else
		{
			EXPECT_EQ(npc->vy, 0x40);
			EXPECT_EQ(npc->y, Y0 + 0x40);
			EXPECT_TRUE(RectIs(npc->rect, {96, 0, 104, 16}));
		}
	}
}

// The splash sounds (21) only with the player within 0x20000 either side and
// 0x14000 above or below, bounds excluded.
TEST_F(NpcAct240Test, DropSplashIsHeardOnlyNearby)
{
	const struct
	{
		int dx, dy;
		bool heard;
	} cases[] = {{0x1FFFF, 0, true}, {-0x1FFFF, 0x13FFF, true}, {0x20000, 0, false}, {-0x20000, 0, false},
		{0, 0x14000, false}, {0, -0x14000, false}, {0, -0x13FFF, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		sounds->clear();
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		NPCHAR *npc = Make(244);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(SoundsOf(21), c.heard ? 1 : 0);
	}
}

// It falls faster by 0x40 a frame, at most 0x5FF.
TEST_F(NpcAct240Test, DropFallsAtMost0x5FF)
{
	NPCHAR *npc = Make(244);
	npc->vy = 0x5F0;
	Run(npc);
	EXPECT_EQ(npc->vy, 0x5FF);
	EXPECT_EQ(npc->y, Y0 + 0x5FF);
}

// --- type 245: dripping spout ----------------------------------------------------

// It waits its event number of frames showing nothing new, then a drop forms
// over 44 frames (frames 0 to 3, 11 frames each, jiggling one pixel) and
// falls as type 244 from its resting x; then it waits its flag number.
TEST_F(NpcAct240Test, SpoutWaitsItsEventNumberThenDripsEveryFlagNumber)
{
	NPCHAR *npc = Make(245);
	npc->event_no = 5;
	npc->flag_no = 3;
	npc->rect = {1, 2, 3, 4};
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, {1, 2, 3, 4})); // nothing at all while it waits
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->x, X0 + 0x200);
	EXPECT_TRUE(RectIs(npc->rect, kNone));

	std::vector<RECT> shown;
	std::vector<int> xs;
	std::vector<int> drops;
	for (int frame = 1; frame <= 44; ++frame)
	{
		const int before = SpawnsOf(244);
		Run(npc);
		shown.push_back(npc->rect);
		xs.push_back(npc->x - X0);
		if (SpawnsOf(244) > before)
			drops.push_back(frame);
	}
	EXPECT_EQ(drops, std::vector<int>{44});
	const RECT forming[] = {kNone, {104, 0, 112, 16}, {112, 0, 120, 16}, {120, 0, 128, 16}};
	for (int frame = 1; frame <= 43; ++frame)
		EXPECT_TRUE(RectIs(shown[frame - 1], forming[frame / 11])) << "frame " << frame;
	EXPECT_TRUE(RectIs(shown[43], kNone));
	// The jiggle within one picture: anim_wait 1, 2, 3, 4, 5, 6 give
	// +0x200, 0, 0, +0x200, +0x200, 0.
	EXPECT_EQ((std::vector<int>(xs.begin(), xs.begin() + 6)), (std::vector<int>{0x200, 0, 0, 0x200, 0x200, 0}));
	const std::vector<Spawn> drop = SpawnsOfType(244);
	ASSERT_EQ(drop.size(), 1u);
	EXPECT_EQ(drop[0].x, X0);
	EXPECT_EQ(drop[0].y, Y0);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->action_wait, 3);

	// The next drop forms after the flag number's wait.
	Run(npc, 3);
	EXPECT_EQ(npc->action_no, 1);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
}

// A negative event or flag number from the entity file is a wait that does
// not end in a game: counted down one a frame it moves away from 0, so the
// spout keeps waiting, drawing nothing new, and no drop forms.
TEST_F(NpcAct240Test, SpoutWithANegativeWaitNeverDrips)
{
	const struct
	{
		int event_no, flag_no;
		int drops; // in 3000 frames
	} cases[] = {{-1, 0, 0}, {-32768, 5, 0}, {0, -1, 1}, {0, -5, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "event " << c.event_no << " flag " << c.flag_no);
		spawns->clear();
		NPCHAR *npc = Make(245);
		npc->event_no = c.event_no;
		npc->flag_no = c.flag_no;
		npc->rect = {1, 2, 3, 4};
		Run(npc, 3000);
		EXPECT_EQ(SpawnsOf(244), c.drops);
		EXPECT_EQ(npc->action_no, 1);
		// Counted down on every frame of its wait: all 3000 frames for the
		// first, all but the 45 of the first drop for the second.
		EXPECT_EQ(npc->action_wait, c.drops == 0 ? c.event_no - 3000 : c.flag_no - (3000 - 45));
		// The wait shows nothing new: the picture of the state before it.
		EXPECT_TRUE(RectIs(npc->rect, c.drops == 0 ? RECT{1, 2, 3, 4} : kNone));
	}
}

// --- type 246: crusher -------------------------------------------------------------

// It lets go when the player is within 0x1000 either side and more than
// 0x1000 but less than 0x10000 below it.
TEST_F(NpcAct240Test, CrusherLetsGoWhenThePlayerPassesBelow)
{
	const struct
	{
		int dx, dy;
		bool lets_go;
	} cases[] = {{0xFFF, 0x1001, true}, {-0xFFF, 0xFFFF, true}, {0x1000, 0x8000, false}, {-0x1000, 0x8000, false},
		{0, 0x1000, false}, {0, 0x10000, false}, {0, -0x2000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(246, FACING_LEFT, 1);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.lets_go ? 5 : 1);
		// Hanging it does not move; let go, it falls from that frame on.
		EXPECT_EQ(npc->y, Y0 + (c.lets_go ? 0x80 : 0));
	}

	NPCHAR *npc = Make(246);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 - 0x800);
	EXPECT_TRUE(RectIs(npc->rect, {144, 112, 160, 136}));
}

// Falling (0x80 a frame, at most 0x5FF) it is deadly (127) and soft while it
// is above the player, harmless and hard once level with him or below.
TEST_F(NpcAct240Test, CrusherIsDeadlyOnlyWhileAboveThePlayer)
{
	const struct
	{
		int dy;
		int damage;
		bool hard;
	} cases[] = {{1, 127, false}, {0x4000, 127, false}, {0, 0, true}, {-1, 0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.dy << " below");
		NPCHAR *npc = Make(246, FACING_LEFT, 10);
		npc->attr_bits = c.hard ? 0 : NPC_ATTR_PUSH_HARD;
		npc->anim_frame = 1;
		npc->vy = 0x5C0;
		gMC.x = X0;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_HARD) != 0, c.hard);
		EXPECT_EQ(npc->vy, 0x5FF);
		EXPECT_EQ(npc->y, Y0 + 0x5FF);
	}
}

// It starts falling only once it is off the floor; its falling frames are 1,
// then 2 from the 3rd frame on.
TEST_F(NpcAct240Test, CrusherFallsOffItsPerchShowingItsFallingFrames)
{
	NPCHAR *npc = Make(246, FACING_LEFT, 5);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_EQ(npc->vy, 0x80); // it would fall, but stands on the floor
	npc->hit_flags = 0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_TRUE(RectIs(npc->rect, {160, 112, 176, 136}));
	std::vector<int> frames;
	for (int i = 0; i < 5; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 2}));
}

// Landing: from frame 2 with four smoke puffs at its position, sound 26 and
// quake 10; from frame 1 silently. Either way it rests hard and harmless.
TEST_F(NpcAct240Test, CrusherLandsWithSmokeAndQuakeOnlyAfterAFullFall)
{
	for (int frame : {1, 2})
	{
		SCOPED_TRACE(testing::Message() << "frame " << frame);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(246, FACING_LEFT, 10);
		npc->anim_frame = frame;
		npc->anim_wait = 0;
		npc->hit_flags = HIT_FLOOR;
		gMC.x = X0;
		gMC.y = Y0 + 0x4000;
		Run(npc);
		const bool full = frame == 2;
		const std::vector<Spawn> smoke = SpawnsOfType(4);
		EXPECT_EQ(smoke.size(), full ? 4u : 0u);
		for (const Spawn &s : smoke)
		{
			EXPECT_EQ(s.x, X0);
			EXPECT_EQ(s.y, Y0);
			EXPECT_GE(s.vx, -341);
			EXPECT_LE(s.vx, 341);
			EXPECT_GE(s.vy, -0x600);
			EXPECT_LE(s.vy, 0);
		}
		EXPECT_EQ(SoundsOf(26), full ? 1 : 0);
		EXPECT_EQ(gFrame.quake, full ? 10 : 0);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_NE(npc->attr_bits & NPC_ATTR_PUSH_HARD, 0);
		EXPECT_TRUE(RectIs(npc->rect, {144, 112, 160, 136}));
	}
}

// --- type 247: the caster ----------------------------------------------------------

class CasterTest : public NpcAct240Test
{
protected:
	NPCHAR *Caster(int action, int life = 500)
	{
		NPCHAR *npc = Make(247, FACING_LEFT, action);
		npc->life = life;
		npc->view_box = {0x1000, 0x1000, 0x1000, 0x1000};
		return npc;
	}
};

// It starts 0xC00 lower with its hover height at 0x8000, and on the floor it
// blinks with its frames 2 and 3.
TEST_F(CasterTest, StartsLowerAndBlinksOnTheFloorWithItsOwnFrames)
{
	NPCHAR *npc = Caster(0);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0xC00);
	EXPECT_EQ(npc->target_y, 0x8000);
	EXPECT_TRUE(npc->action_no == 1 || npc->action_no == 2);

	NPCHAR *fallen = Caster(20, 500);
	fallen->vx = 0x300;
	Run(fallen);
	EXPECT_EQ(fallen->vx, 0);
	EXPECT_EQ(fallen->vy, 0x40);
	fallen->hit_flags = HIT_FLOOR;
	Run(fallen);
	EXPECT_EQ(fallen->action_no, 21);
	EXPECT_TRUE(RectIs(fallen->rect, {32, 0, 48, 16}));

	unsigned int seed = SeedForFirstDraw(0, 120, 10);
	msvc_srand(seed);
	Run(fallen);
	EXPECT_EQ(fallen->action_no, 22);
	EXPECT_TRUE(RectIs(fallen->rect, {48, 0, 64, 16}));
	Run(fallen, 8);
	EXPECT_EQ(fallen->action_no, 22);
	Run(fallen);
	EXPECT_EQ(fallen->action_no, 21);
	EXPECT_TRUE(RectIs(fallen->rect, {32, 0, 48, 16}));
}

// Standing (state 1) it blinks: Random(0, 120) == 10 shows frame 1 for 9
// frames, then frame 0 again.
TEST_F(CasterTest, BlinksWhileStanding)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		const int down = direction == FACING_LEFT ? 0 : 16;
		NPCHAR *npc = Caster(1);
		npc->direction = direction;
		msvc_srand(SeedForFirstDraw(0, 120, 10));
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, {16, down, 32, down + 16}));
		Run(npc, 8);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, {16, down, 32, down + 16}));
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_TRUE(RectIs(npc->rect, {0, down, 16, down + 16}));
	}
}

// Its hover (shootable, facing the player, bobbing toward its height) ends
// after 200 frames, or early once it has lost 80 life since the hover began.
TEST_F(CasterTest, HoverEndsAfter200FramesOrOnceItHasLost80Life)
{
	const struct
	{
		int life_after_first; // its life from the second frame on
		int ends_on;
	} cases[] = {{500, 201}, {421, 201}, {420, 2}, {100, 2}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life_after_first);
		NPCHAR *npc = Caster(100, 500);
		npc->target_y = Y0;
		gMC.x = X0 + 0x4000;
		gMC.y = Y0;
		Run(npc);
		EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(npc->counter2, 500);
		EXPECT_EQ(npc->direction, FACING_RIGHT);
		npc->life = c.life_after_first;
		const int more = FramesUntilLeaves(npc, 101, 300);
		EXPECT_EQ(more + 1, c.ends_on);
		EXPECT_EQ(npc->action_no, 110);
	}
}

// Its hover steers 0x20 a frame toward its height (up when level), within
// 0x200 either way.
TEST_F(CasterTest, HoverBobsTowardItsHeight)
{
	const struct
	{
		int dy_to_height, vy, expected_vy;
	} cases[] = {{0x1000, 0, 0x20}, {-0x1000, 0, -0x20}, {0, 0, -0x20}, {0x1000, 0x1F0, 0x200}, {-0x1000, -0x1F0, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "height " << c.dy_to_height << " vy " << c.vy);
		NPCHAR *npc = Caster(101);
		npc->target_y = Y0 + c.dy_to_height;
		npc->counter2 = 500;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
	}
}

// It gathers for 31 frames, unshootable and still, then casts: a volley on
// the first and second cast, the block drop on every third.
TEST_F(CasterTest, CastsVolleyVolleyBlockDrop)
{
	const struct
	{
		int casts_before, state;
	} cases[] = {{0, 112}, {1, 112}, {2, 113}, {3, 112}, {4, 112}, {5, 113}, {8, 113}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "casts before " << c.casts_before);
		NPCHAR *npc = Caster(110);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->vx = 0x100;
		npc->vy = 0x100;
		npc->counter1 = c.casts_before;
		EXPECT_EQ(FramesUntilLeaves(npc, 111, 40), 31);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->counter1, c.casts_before + 1);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_TRUE(RectIs(npc->rect, {64, 0, 80, 16}));
	}
}

// Gathering it shows frame 5 on odd frames, 6 on even ones.
TEST_F(CasterTest, GatheringFlickersBetweenItsFrames5And6)
{
	NPCHAR *npc = Caster(110);
	const RECT five = {80, 0, 96, 16}, six = {96, 0, 112, 16};
	for (int frame = 1; frame <= 4; ++frame)
	{
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, frame % 2 != 0 ? five : six)) << "frame " << frame;
	}
}

// A volley is five shots (type 248) on frames 6, 12, 18, 24 and 30, each
// with sound 34, from 0x800 below it, aimed at the player from its position
// with a spread of +-4, four pixels a frame; on frame 31 it teleports.
TEST_F(CasterTest, VolleyIsFiveAimedShots)
{
	msvc_srand(21);
	int spread[5];
	for (int &s : spread)
		s = Random(-4, 4);
	msvc_srand(21);
	NPCHAR *npc = Caster(112);
	gMC.x = X0 - 0x9000;
	gMC.y = Y0 + 0x3000;
	EXPECT_EQ(SpawnFrames(npc, 248, 30), (std::vector<int>{6, 12, 18, 24, 30}));
	EXPECT_EQ(SoundsOf(34), 5);
	Run(npc);
	EXPECT_EQ(npc->action_no, 150);
	const std::vector<Spawn> shots = SpawnsOfType(248);
	ASSERT_EQ(shots.size(), 5u);
	for (size_t i = 0; i < shots.size(); ++i)
	{
		const unsigned char angle = static_cast<unsigned char>((GetArktan(X0 - gMC.x, Y0 - gMC.y) + spread[i]) & 0xFF);
		EXPECT_EQ(shots[i].x, X0);
		EXPECT_EQ(shots[i].y, Y0 + 0x800);
		EXPECT_EQ(shots[i].vx, GetCos(angle) * 4);
		EXPECT_EQ(shots[i].vy, GetSin(angle) * 4);
		EXPECT_LT(shots[i].vx, 0); // toward the player, on its left
	}
}

// The block drop: one type 279 0x8000 above the player, direction 1, on its
// 10th frame; on frame 31 it teleports.
TEST_F(CasterTest, BlockDropFallsOnThePlayerOnce)
{
	NPCHAR *npc = Caster(113);
	gMC.x = X0 + 0x6000;
	gMC.y = Y0 + 0x2000;
	EXPECT_EQ(SpawnFrames(npc, 279, 30), std::vector<int>{10});
	Run(npc);
	EXPECT_EQ(npc->action_no, 150);
	const std::vector<Spawn> blocks = SpawnsOfType(279);
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0].x, X0 + 0x6000);
	EXPECT_EQ(blocks[0].y, Y0 + 0x2000 - 0x8000);
	EXPECT_EQ(blocks[0].direction, 1);
	EXPECT_EQ(blocks[0].parent, nullptr);
	EXPECT_EQ(blocks[0].start, 0x100);
}

// The teleport: invisible, two sparkles (type 249) leave its place to either
// side with sound 29, two more gather at its destination (tile Random(9, 31)
// across, Random(5, 7) down) on its 42nd frame, and on its 51st it appears
// there, shootable, rising at 0x200.
TEST_F(CasterTest, TeleportsToARandomTileWithSparkles)
{
	msvc_srand(3);
	const int tx = Random(9, 31) * 0x2000;
	const int ty = Random(5, 7) * 0x2000;
	msvc_srand(3);
	NPCHAR *npc = Caster(150);
	gMC.x = tx;
	gMC.y = ty;
	Run(npc);
	EXPECT_EQ(npc->action_no, 151);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
	EXPECT_EQ(npc->target_x, tx);
	EXPECT_EQ(npc->target_y, ty);
	EXPECT_EQ(SoundsOf(29), 1);
	std::vector<Spawn> sparkles = SpawnsOfType(249);
	ASSERT_EQ(sparkles.size(), 2u);
	EXPECT_EQ(sparkles[0].x, X0);
	EXPECT_EQ(sparkles[0].direction, 0);
	EXPECT_EQ(sparkles[1].x, X0);
	EXPECT_EQ(sparkles[1].direction, 2);

	EXPECT_EQ(SpawnFrames(npc, 249, 49), std::vector<int>{41}); // its 42nd frame
	sparkles = SpawnsOfType(249);
	ASSERT_EQ(sparkles.size(), 4u);
	EXPECT_EQ(sparkles[2].x, tx + 0x2000);
	EXPECT_EQ(sparkles[2].y, ty);
	EXPECT_EQ(sparkles[2].direction, 0);
	EXPECT_EQ(sparkles[3].x, tx - 0x2000);
	EXPECT_EQ(sparkles[3].direction, 2);
	EXPECT_EQ(npc->action_no, 151);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);

	Run(npc); // its 51st frame
	EXPECT_EQ(npc->action_no, 100);
	EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(npc->vy, -0x200);
	EXPECT_EQ(npc->x, tx);
	EXPECT_EQ(npc->y, ty - 0x200);
}

// On arrival it brings minions (type 252, parented to it, given their angle
// as direction): none above 339 life, two at 339 or less, four at 179 or
// less. A player farther than 0xE000 either side gets orbs, else a hover.
TEST_F(CasterTest, ArrivalBringsMinionsByLifeAndPicksOrbsForAFarPlayer)
{
	const struct
	{
		int life;
		std::vector<int> angles;
		int player_dx;
		int next;
	} cases[] = {{500, {}, 0xE000, 100}, {340, {}, 0xE001, 160}, {339, {0, 128}, -0xE000, 100},
		{180, {0, 128}, -0xE001, 160}, {179, {0, 128, 64, 192}, 0, 100}, {1, {0, 128, 64, 192}, 0x20000, 160}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life << " player " << c.player_dx);
		InitNpChar();
		spawns->clear();
		NPCHAR *npc = Caster(151, c.life);
		npc->action_wait = 50;
		npc->target_x = 0x30000;
		npc->target_y = 0xA000;
		gMC.x = 0x30000 + c.player_dx;
		gMC.y = 0xA000;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
		const std::vector<Spawn> minions = SpawnsOfType(252);
		ASSERT_EQ(minions.size(), c.angles.size());
		for (size_t i = 0; i < minions.size(); ++i)
		{
			EXPECT_EQ(minions[i].direction, c.angles[i]);
			EXPECT_EQ(minions[i].parent, npc);
			EXPECT_EQ(minions[i].x, 0);
			EXPECT_EQ(minions[i].y, 0);
			EXPECT_EQ(minions[i].start, 0x100);
		}
	}
}

// Far from the player it faces him and sends three orbs (type 250) from
// 0x800 below it, 24 frames apart with sound 34, then hovers again.
TEST_F(CasterTest, OrbsForAFarPlayer)
{
	NPCHAR *npc = Caster(160);
	gMC.x = X0 + 0x20000;
	gMC.y = Y0;
	npc->target_y = Y0 - 0x2000;
	std::vector<int> on;
	for (int frame = 1; frame <= 71; ++frame)
	{
		const int x = npc->x;
		const int y = npc->y;
		const int before = SpawnsOf(250);
		Run(npc);
		if (SpawnsOf(250) == before)
			continue;
		on.push_back(frame);
		EXPECT_EQ(spawns->back().x, x);
		EXPECT_EQ(spawns->back().y, y + 0x800);
	}
	EXPECT_EQ(on, (std::vector<int>{23, 47, 71}));
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->action_no, 161);
	EXPECT_EQ(SoundsOf(34), 3);
	EXPECT_TRUE(RectIs(npc->rect, {64, 16, 80, 32}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 100);
}

// Defeated (state 1000 from the script), it clears its minions with their
// smoke, puffs three still smoke puffs, turns unshootable and shakes one
// pixel about its place, two frames each way.
TEST_F(CasterTest, DefeatClearsMinionsAndShakes)
{
	NPCHAR *npc = Caster(1000);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	npc->vx = 0x100;
	npc->vy = 0x100;
	NPCHAR *minion = Place(300, 252, X0, Y0);
	Place(301, 252, X0, Y0);
	Run(npc);
	EXPECT_EQ(Alive(252), 0);
	EXPECT_EQ(minion->state, 0);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
	const std::vector<Spawn> smoke = SpawnsOfType(4);
	int still = 0;
	for (const Spawn &s : smoke)
		if (s.x == X0 && s.y == Y0 && s.vx == 0 && s.vy == 0 && s.start == 0x100)
			++still;
	EXPECT_EQ(still, 3);
	std::vector<int> xs = {npc->x - X0};
	for (int i = 0; i < 5; ++i)
	{
		Run(npc);
		xs.push_back(npc->x - X0);
	}
	EXPECT_EQ(xs, (std::vector<int>{0, 0x200, 0x200, 0, 0, 0x200}));
	EXPECT_EQ(npc->y, Y0);
	EXPECT_TRUE(RectIs(npc->rect, {64, 0, 80, 16}));
}

// Let fall (state 1010) it speeds up by 0x10 a frame and lies on the floor
// with its frame 8.
TEST_F(CasterTest, FallsAndLiesOnTheFloor)
{
	NPCHAR *npc = Caster(1010);
	Run(npc, 3);
	EXPECT_EQ(npc->vy, 0x30);
	EXPECT_EQ(npc->y, Y0 + 0x10 + 0x20 + 0x30);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1020);
	EXPECT_TRUE(RectIs(npc->rect, {112, 0, 128, 16}));
	npc->direction = FACING_RIGHT;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {112, 16, 128, 32}));
}

// Its speed is held to 0x200 across and 0x400 up or down.
TEST_F(CasterTest, SpeedIsHeldWithinItsLimits)
{
	NPCHAR *npc = Caster(1020);
	npc->vx = -0x900;
	npc->vy = 0x900;
	Run(npc);
	EXPECT_EQ(npc->vx, -0x200);
	EXPECT_EQ(npc->vy, 0x400);
	EXPECT_EQ(npc->x, X0 - 0x200);
	EXPECT_EQ(npc->y, Y0 + 0x400);
}

// --- types 248 to 251: the caster's shot, sparkle, orb and bolt -------------------

// The shot flies straight, its frames 0..2 two frames each, and ends with
// caret 2 on anything solid or after 300 frames of flight.
TEST_F(NpcAct240Test, CasterShotFliesStraightUntilAWallOrItsAge)
{
	const struct
	{
		unsigned int hits;
		int age;
		bool ends;
	} cases[] = {{0, 0, false}, {HIT_WALL_RIGHT, 0, true}, {HIT_FLOOR, 10, true}, {HIT_WATER, 10, false}, {0, 299, false}, {0, 300, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hits " << c.hits << " age " << c.age);
		InitCaret();
		NPCHAR *npc = Make(248);
		npc->vx = 0x300;
		npc->vy = -0x100;
		npc->hit_flags = c.hits;
		npc->counter1 = c.age;
		Run(npc);
		EXPECT_EQ(npc->state == 0, c.ends);
		EXPECT_EQ(Carets(2), c.ends ? 1 : 0);
		EXPECT_EQ(npc->x, X0 + 0x300);
		EXPECT_EQ(npc->y, Y0 - 0x100);
		// Ended or not, it takes its frame: the first, the step not yet due.
		EXPECT_EQ(npc->anim_wait, 1);
		EXPECT_TRUE(RectIs(npc->rect, {0, 48, 16, 64}));
	}

	NPCHAR *npc = Make(248);
	std::vector<RECT> shown;
	for (int i = 0; i < 6; ++i)
	{
		Run(npc);
		shown.push_back(npc->rect);
	}
	const RECT a = {0, 48, 16, 64}, b = {16, 48, 32, 64}, c = {32, 48, 48, 64};
	const RECT expected[] = {a, b, b, c, c, a};
	for (size_t i = 0; i < shown.size(); ++i)
		EXPECT_TRUE(RectIs(shown[i], expected[i])) << "frame " << i + 1;
}

// A sparkle flies 0x400 a frame to its side for nine frames, then is gone.
TEST_F(NpcAct240Test, SparkleFliesToItsSideForNineFrames)
{
	const struct
	{
		int direction, step;
		RECT rect;
	} cases[] = {{0, -0x400, {48, 48, 64, 64}}, {2, 0x400, {64, 48, 80, 64}}, {1, 0x400, {64, 48, 80, 64}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(249, c.direction);
		EXPECT_EQ(FramesUntilLeaves(npc, 0, 20), 9);
		EXPECT_EQ(npc->x, X0 + 9 * c.step);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// The orb drifts toward the player's side (0x10 a frame) and bobs about its
// height (0x20 a frame), both within 0x200; it starts rising at 0x200.
TEST_F(NpcAct240Test, OrbDriftsTowardThePlayerBobbingAboutItsHeight)
{
	NPCHAR *npc = Make(250);
	gMC.x = X0 + 0x10000;
	gMC.y = Y0 - 0x10000;
	Run(npc);
	EXPECT_EQ(npc->target_y, Y0);
	EXPECT_EQ(npc->vx, 0x10);
	EXPECT_EQ(npc->vy, -0x200); // -0x200 - 0x20, held to -0x200
	EXPECT_EQ(npc->x, X0 + 0x10);
	EXPECT_EQ(npc->y, Y0 - 0x200);
	Run(npc);
	EXPECT_EQ(npc->vx, 0x20);
	EXPECT_EQ(npc->vy, -0x200 + 0x20);

	NPCHAR *fast = Make(250, FACING_LEFT, 1);
	fast->target_y = Y0;
	fast->vx = -0x1F8;
	fast->vy = 0x1F0;
	gMC.x = X0 - 0x10000;
	Run(fast);
	EXPECT_EQ(fast->vx, -0x200);
	EXPECT_EQ(fast->vy, 0x1D0);
}

// It crackles once the player is within 0x1000 either side of its new x and
// below it; eleven frames later it drops a bolt (type 251) with sound 101
// and is gone.
TEST_F(NpcAct240Test, OrbDropsABoltOnThePlayerBelow)
{
	const struct
	{
		int rel_x; // from its x after the frame's move
		int rel_y; // from its y after the frame's move
		bool crackles;
	} cases[] = {{0xFFF, 0x8000, true}, {-0xFFF, 0x8000, true}, {0x1000, 0x8000, false}, {-0x1000, 0x8000, false},
		{0x800, 1, true}, {0x800, 0, false}, {0x800, -0x4000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.rel_x << ", " << c.rel_y);
		NPCHAR *npc = Make(250, FACING_LEFT, 1);
		npc->target_y = Y0;
		// Level with its height it steers up 0x20, and 0x10 toward the side
		// the player is on.
		const int new_x = X0 + (c.rel_x > 0 ? 0x10 : -0x10);
		const int new_y = Y0 - 0x20;
		gMC.x = new_x + c.rel_x;
		gMC.y = new_y + c.rel_y;
		Run(npc);
		EXPECT_EQ(npc->x, new_x);
		EXPECT_EQ(npc->y, new_y);
		EXPECT_EQ(npc->action_no, c.crackles ? 10 : 1);
	}

	NPCHAR *npc = Make(250, FACING_LEFT, 10);
	std::vector<RECT> shown;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		shown.push_back(npc->rect);
	}
	const RECT one = {16, 32, 32, 48}, two = {32, 32, 48, 48};
	const RECT expected[] = {one, two, two, one};
	for (size_t i = 0; i < shown.size(); ++i)
		EXPECT_TRUE(RectIs(shown[i], expected[i])) << "frame " << i + 1;
	EXPECT_EQ(FramesUntilLeaves(npc, 11, 20), 7); // its 11th frame crackling
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(SpawnsOf(251), 1);
	EXPECT_EQ(SoundsOf(101), 1);
	EXPECT_EQ(spawns->back().x, X0);
	EXPECT_EQ(spawns->back().y, Y0);
}

// The bolt drops 0x1000 a frame flickering between its two frames, and
// breaks on anything solid into three smoke puffs.
TEST_F(NpcAct240Test, BoltDropsAndBreaksOnSolids)
{
	NPCHAR *npc = Make(251);
	npc->view_box = {0x800, 0x1000, 0x800, 0x1000};
	std::vector<RECT> shown;
	for (int i = 0; i < 3; ++i)
	{
		Run(npc);
		shown.push_back(npc->rect);
	}
	EXPECT_EQ(npc->y, Y0 + 3 * 0x1000);
	EXPECT_TRUE(RectIs(shown[0], {96, 32, 112, 64}));
	EXPECT_TRUE(RectIs(shown[1], {80, 32, 96, 64}));
	EXPECT_TRUE(RectIs(shown[2], {96, 32, 112, 64}));

	for (unsigned int hits : {HIT_FLOOR, HIT_WALL_LEFT, HIT_SLOPE_RISE, HIT_WATER})
	{
		SCOPED_TRACE(testing::Message() << "hits " << hits);
		InitNpChar();
		NPCHAR *bolt = Make(251, FACING_LEFT, 1);
		bolt->view_box = {0x800, 0x1000, 0x800, 0x1000};
		bolt->hit_flags = hits;
		Run(bolt);
		const bool breaks = hits != HIT_WATER;
		EXPECT_EQ(bolt->state == 0, breaks);
		EXPECT_EQ(Alive(4), breaks ? 3 : 0);
	}
}

// --- type 252: the caster's minion --------------------------------------------------

// It circles the caster from the angle it was given (+2), 2 steps a frame,
// its radius growing a quarter pixel a frame up to 48 pixels.
TEST_F(NpcAct240Test, MinionCirclesTheCasterOnAWideningOrbit)
{
	const struct
	{
		int angle, frames;
		int radius; // in quarter pixels
	} cases[] = {{0, 1, 1}, {64, 1, 1}, {128, 10, 10}, {192, 191, 191}, {0, 192, 192}, {64, 300, 192}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "angle " << c.angle << " frames " << c.frames);
		NPCHAR *caster = Make(247, FACING_LEFT, 101, 200);
		caster->x = 0x50000;
		caster->y = 0x20000;
		NPCHAR *npc = Make(252, c.angle, 0, 201);
		npc->parent = caster;
		Run(npc, c.frames);
		const unsigned char at = static_cast<unsigned char>((c.angle + 2 * c.frames) % 256);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->x, 0x50000 + GetCos(at) * c.radius / 4);
		EXPECT_EQ(npc->y, 0x20000 + GetSin(at) * c.radius / 4);
		EXPECT_TRUE(RectIs(npc->rect, {48, 32, 64, 48}));
	}
}

// When the caster teleports (its state 151) the minion launches itself at
// the player: shootable, meeting the map and shots, aimed with a spread of
// +-3 at one pixel a frame, facing him; it breaks on a wall into three still
// smoke puffs.
TEST_F(NpcAct240Test, MinionLaunchesAtThePlayerWhenTheCasterTeleports)
{
	NPCHAR *caster = Make(247, FACING_LEFT, 151, 200);
	NPCHAR *npc = Make(252, 0, 1, 201);
	npc->parent = caster;
	npc->action_wait = 192;
	npc->attr_bits = NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->anim_frame, 0);
	const int x = npc->x;
	const int y = npc->y;

	msvc_srand(9);
	const int spread = Random(-3, 3);
	msvc_srand(9);
	gMC.x = x + 0x8000;
	gMC.y = y - 0x3000;
	Run(npc);
	const unsigned char angle = static_cast<unsigned char>((GetArktan(x - gMC.x, y - gMC.y) + spread) & 0xFF);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->vx, GetCos(angle));
	EXPECT_EQ(npc->vy, GetSin(angle));
	EXPECT_EQ(npc->x, x + npc->vx);
	EXPECT_EQ(npc->y, y + npc->vy);
	EXPECT_EQ(npc->attr_bits, NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {112, 48, 128, 64}));

	spawns->clear();
	npc->hit_flags = HIT_WALL_RIGHT;
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	const std::vector<Spawn> smoke = SpawnsOfType(4);
	ASSERT_EQ(smoke.size(), 3u);
	for (const Spawn &s : smoke)
	{
		EXPECT_EQ(s.x, x + 2 * npc->vx);
		EXPECT_EQ(s.vx, 0);
		EXPECT_EQ(s.vy, 0);
	}
}

// In flight its frames 1..3 turn every 5 frames.
TEST_F(NpcAct240Test, MinionInFlightTurnsItsFrames)
{
	NPCHAR *npc = Make(252, FACING_LEFT, 11);
	npc->anim_frame = 1;
	std::vector<int> frames;
	for (int i = 0; i < 16; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 1, 1}));
	EXPECT_TRUE(RectIs(npc->rect, {112, 32, 128, 48}));
}

// Placed without a caster (an entity file, a type change) it has nothing to
// orbit and no teleport to wait for: it stays where it is, its angle and
// radius counting on, and never launches itself.
TEST_F(NpcAct240Test, MinionWithoutACasterStaysPut)
{
	NPCHAR *npc = Make(252, 64, 0);
	npc->parent = nullptr;
	npc->attr_bits = NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP;
	gMC.x = X0 + 0x1000;
	gMC.y = Y0;
	Run(npc, 300);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(npc->counter1, (64 + 2 * 300) % 256);
	EXPECT_EQ(npc->action_wait, 192);
	EXPECT_EQ(npc->attr_bits, NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP);
	EXPECT_TRUE(RectIs(npc->rect, {48, 32, 64, 48}));
}

// --- type 253: container of experience ---------------------------------------------

// Shot down to 100 life it breaks: crystals worth its flag number, smoke,
// sound 25, gone. Above 100 it stays, its two frames turning every 5.
TEST_F(NpcAct240Test, ContainerBreaksAt100LifeIntoItsFlagNumberOfExperience)
{
	const struct
	{
		int life, flag_no;
		bool breaks;
		int experience;
	} cases[] = {{101, 26, false, 0}, {100, 26, true, 26}, {3, 7, true, 7}, {100, 0, true, 0}, {100, -40, true, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life << " flag " << c.flag_no);
		InitNpChar();
		sounds->clear();
		NPCHAR *npc = Make(253);
		npc->life = c.life;
		npc->flag_no = c.flag_no;
		npc->view_box = {0x1000, 0x1000, 0x1000, 0x1000};
		Run(npc);
		EXPECT_EQ(npc->state == 0, c.breaks);
		EXPECT_EQ(SoundsOf(25), c.breaks ? 1 : 0);
		int experience = 0;
		for (const NPCHAR &n : gNPC)
			if ((n.state & STATE_ALIVE) && n.npc_code == NPC_TYPE_CRYSTAL)
				experience += n.exp;
		EXPECT_EQ(experience, c.experience);
		EXPECT_EQ(Alive(4), c.breaks ? 8 : 0);
	}

	NPCHAR *npc = Make(253);
	npc->life = 130;
	std::vector<int> frames;
	for (int i = 0; i < 11; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0}));
	EXPECT_TRUE(RectIs(npc->rect, {0, 64, 16, 80}));
}

// --- types 254 and 255: the vehicle and its blades ---------------------------------

// It brings its two blades on its first frame; the script starts them (20)
// and seats riders: one of type 223 (30), or types 223, 40 and 93 (40).
TEST_F(NpcAct240Test, VehicleBringsItsBladesAndSeatsRiders)
{
	NPCHAR *npc = Make(254);
	Run(npc);
	const std::vector<Spawn> blades = SpawnsOfType(255);
	ASSERT_EQ(blades.size(), 2u);
	EXPECT_EQ(blades[0].x, X0 + 0x2400);
	EXPECT_EQ(blades[0].y, Y0 - 0x7200);
	EXPECT_EQ(blades[0].direction, 0);
	EXPECT_EQ(blades[1].x, X0 - 0x4000);
	EXPECT_EQ(blades[1].y, Y0 - 0x6800);
	EXPECT_EQ(blades[1].direction, 2);
	for (const Spawn &b : blades)
	{
		EXPECT_EQ(b.parent, npc);
		EXPECT_EQ(b.start, 0x100);
	}
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 128, 64}));
	Run(npc);
	EXPECT_EQ(SpawnsOf(255), 2);

	const struct
	{
		int state;
		std::vector<std::vector<int>> riders; // type, dx, dy
	} cases[] = {{20, {}}, {30, {{223, -0x1600, -0x1C00}}},
		{40, {{223, -0x1200, -0x1C00}, {40, -0x2C00, -0x1C00}, {93, -0x4600, -0x1C00}}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		spawns->clear();
		NPCHAR *body = Make(254, FACING_RIGHT, c.state);
		Run(body);
		EXPECT_EQ(body->action_no, 21);
		EXPECT_TRUE(RectIs(body->rect, {0, 64, 128, 128}));
		ASSERT_EQ(spawns->size(), c.riders.size());
		for (size_t i = 0; i < c.riders.size(); ++i)
		{
			EXPECT_EQ((*spawns)[i].type, c.riders[i][0]);
			EXPECT_EQ((*spawns)[i].x, X0 + c.riders[i][1]);
			EXPECT_EQ((*spawns)[i].y, Y0 + c.riders[i][2]);
			EXPECT_EQ((*spawns)[i].direction, 0);
			EXPECT_EQ((*spawns)[i].parent, nullptr);
		}
		Run(body);
		EXPECT_EQ(spawns->size(), c.riders.size());
	}
}

// A blade sits on the body every frame (the big one, direction 0, above its
// middle; the other at its tail), with a view box to match, and turns one
// frame a frame once the body's state is 20 or more.
TEST_F(NpcAct240Test, BladeSitsOnTheBodyAndTurnsOnceStarted)
{
	const struct
	{
		int direction, dx, dy, half_width;
		RECT first, second;
	} cases[] = {{0, 0x2400, -0x7200, 0x7000, {128, 0, 240, 16}, {128, 16, 240, 32}},
		{2, -0x4000, -0x6800, 0x5000, {240, 0, 320, 16}, {240, 16, 320, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *body = Make(254, FACING_LEFT, 1, 200);
		NPCHAR *npc = Make(255, c.direction, 0, 201);
		npc->parent = body;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_EQ(npc->view_box.front, c.half_width);
		EXPECT_EQ(npc->view_box.back, c.half_width);
		Run(npc, 3);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_TRUE(RectIs(npc->rect, c.first));

		body->x += 0x1000;
		body->action_no = 19;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->x, X0 + 0x1000 + c.dx);
		body->action_no = 20;
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		std::vector<int> frames;
		for (int i = 0; i < 6; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2}));
		EXPECT_EQ(npc->action_no, 11);
		Run(npc, 3);
		EXPECT_TRUE(RectIs(npc->rect, c.second)); // frame 1 and 3 are alike
	}
}

// A blade without a body (an entity file, a type change) stays where it is.
TEST_F(NpcAct240Test, BladeWithoutABodyStaysPut)
{
	NPCHAR *npc = Make(255, 0, 0);
	npc->parent = nullptr;
	Run(npc, 3);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_EQ(npc->action_no, 1);
}

// --- types 256 and 257: the kneeling character and its floating pieces -------------

// It starts 0x1000 higher and clears gSuperXpos; its scenes run six cycles
// of two frames (6 frames each), 72 frames, then rest.
TEST_F(NpcAct240Test, KneelerClearsTheCueAndRunsItsScenes)
{
	gSuperXpos = 0x1234;
	NPCHAR *npc = Make(256);
	Run(npc);
	EXPECT_EQ(gSuperXpos, 0);
	EXPECT_EQ(npc->y, Y0 - 0x1000);
	EXPECT_TRUE(RectIs(npc->rect, {48, 160, 72, 192}));

	const struct
	{
		int state, rests_in;
		RECT a, b;
	} cases[] = {{10, 1, {48, 160, 72, 192}, {72, 160, 96, 192}}, {50, 41, {0, 160, 24, 192}, {24, 160, 48, 192}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		NPCHAR *k = Make(256, FACING_LEFT, c.state);
		std::vector<RECT> shown;
		int rested_on = 0;
		for (int frame = 1; frame <= 80 && rested_on == 0; ++frame)
		{
			Run(k);
			shown.push_back(k->rect);
			if (k->action_no == c.rests_in)
				rested_on = frame;
		}
		EXPECT_EQ(rested_on, 72);
		for (int frame = 1; frame <= 71; ++frame)
			EXPECT_TRUE(RectIs(shown[frame - 1], (frame / 6) % 2 == 0 ? c.a : c.b)) << "frame " << frame;
		Run(k);
		EXPECT_TRUE(RectIs(k->rect, c.a));
	}

	NPCHAR *up = Make(256, FACING_LEFT, 20);
	Run(up);
	EXPECT_EQ(up->action_no, 21);
	EXPECT_TRUE(RectIs(up->rect, {0, 128, 24, 160}));
}

// Its scene 40 brings the two floating pieces (type 257), one facing left
// from slot 0x100 and one facing right from slot 170, both 0x1C00 left and
// 0x2000 above it.
TEST_F(NpcAct240Test, KneelerBringsTheTwoPieces)
{
	NPCHAR *npc = Make(256, FACING_LEFT, 40);
	Run(npc);
	EXPECT_EQ(npc->action_no, 41);
	EXPECT_TRUE(RectIs(npc->rect, {0, 160, 24, 192}));
	const std::vector<Spawn> pieces = SpawnsOfType(257);
	ASSERT_EQ(pieces.size(), 2u);
	const int directions[] = {0, 2};
	const int starts[] = {0x100, 170};
	for (size_t i = 0; i < 2; ++i)
	{
		EXPECT_EQ(pieces[i].x, X0 - 0x1C00);
		EXPECT_EQ(pieces[i].y, Y0 - 0x2000);
		EXPECT_EQ(pieces[i].direction, directions[i]);
		EXPECT_EQ(pieces[i].start, starts[i]);
	}
	Run(npc);
	EXPECT_EQ(SpawnsOf(257), 2);
}

// A piece stays put while gSuperXpos is 0, whatever gSuperYpos holds.
TEST_F(NpcAct240Test, PieceWaitsForTheCue)
{
	gSuperYpos = 0x40000;
	NPCHAR *npc = Make(257);
	Run(npc, 20);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	gSuperXpos = X0 + 0x10000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->x, X0);
}

// Cued, it steers 0x55 a frame toward (gSuperXpos, gSuperYpos) on each axis
// (not at all where level), within 0x400; moving against its facing it is
// not drawn.
TEST_F(NpcAct240Test, PieceDriftsTowardTheCuedPoint)
{
	const struct
	{
		int direction, to_x, to_y, vx, vy;
		int expected_vx, expected_vy;
		bool hidden;
	} cases[] = {{0, 0x1000, 0x1000, 0, 0, 0x55, 0x55, true}, {0, -0x1000, -0x1000, 0, 0, -0x55, -0x55, false},
		{2, 0x1000, 0, 0, 0x100, 0x55, 0x100, false}, {2, -0x1000, 0, 0, 0, -0x55, 0, true},
		{0, 0, 0, 0x30, -0x30, 0x30, -0x30, true}, {2, 0x1000, -0x1000, 0x3D0, -0x3D0, 0x400, -0x400, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " to " << c.to_x << ", " << c.to_y);
		NPCHAR *npc = Make(257, c.direction, 10);
		npc->vx = c.vx;
		npc->vy = c.vy;
		gSuperXpos = X0 + c.to_x;
		gSuperYpos = Y0 + c.to_y;
		Run(npc);
		ExpectMovedOnceFromStart(npc, c.expected_vx, c.expected_vy);
		EXPECT_TRUE(RectIs(npc->rect, c.hidden ? kNone : RECT{176, 32, 184, 48}));
	}
}

// Its two frames turn every 4 frames.
TEST_F(NpcAct240Test, PieceTwinklesOverItsTwoFrames)
{
	NPCHAR *npc = Make(257);
	std::vector<int> frames;
	for (int i = 0; i < 9; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 0, 0}));
	EXPECT_TRUE(RectIs(npc->rect, {176, 32, 184, 48}));
}

// --- types 258 and 259 ------------------------------------------------------------

TEST_F(NpcAct240Test, PictureShowsItsOneFrame)
{
	NPCHAR *npc = Make(258);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {48, 32, 64, 48}));
}

// Carried, it sits 0x800 above the player and 0x600 toward his back, facing
// his way, one pixel lower on his odd walking frames; it cannot be checked.
TEST_F(NpcAct240Test, CarriedCharacterRidesOnThePlayersBack)
{
	const struct
	{
		int player_direction, player_frame;
		int dx, direction;
		RECT rect;
	} cases[] = {{FACING_RIGHT, 0, -0x600, FACING_RIGHT, {224, 112, 240, 128}}, {FACING_RIGHT, 3, -0x600, FACING_RIGHT, {224, 113, 240, 128}},
		{FACING_LEFT, 0, 0x600, FACING_LEFT, {224, 96, 240, 112}}, {FACING_LEFT, 1, 0x600, FACING_LEFT, {224, 97, 240, 112}},
		{FACING_UP, 2, 0x600, FACING_LEFT, {224, 96, 240, 112}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player facing " << c.player_direction << " frame " << c.player_frame);
		NPCHAR *npc = Make(259, FACING_RIGHT);
		npc->attr_bits = NPC_ATTR_CHECKABLE | NPC_ATTR_NO_MAP;
		gMC.x = 0x50000;
		gMC.y = 0x20000;
		gMC.direction = c.player_direction;
		gMC.anim_frame = c.player_frame;
		Run(npc);
		EXPECT_EQ(npc->attr_bits, NPC_ATTR_NO_MAP);
		EXPECT_EQ(npc->x, 0x50000 + c.dx);
		EXPECT_EQ(npc->y, 0x20000 - 0x800);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		gMC.x += 0x3000; // it follows him the next frame
		Run(npc);
		EXPECT_EQ(npc->x, 0x53000 + c.dx);
	}
}

// States above 20 are no scenes of its own: it neither follows the player
// nor moves nor changes its picture.
TEST_F(NpcAct240Test, CarriedCharacterDoesNothingAboveState20)
{
	for (int state : {21, 30, 100})
	{
		SCOPED_TRACE(testing::Message() << "state " << state);
		NPCHAR *npc = Make(259, FACING_LEFT, state);
		npc->vx = 0x40;
		npc->vy = -0x20;
		npc->rect = {1, 2, 3, 4};
		gMC.x = X0 + 0x3000;
		gMC.y = Y0;
		gMC.direction = FACING_RIGHT;
		Run(npc, 5);
		EXPECT_EQ(npc->action_no, state);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		EXPECT_EQ(npc->npc_code, 259);
		EXPECT_TRUE(RectIs(npc->rect, {1, 2, 3, 4}));
	}
}

// Let go (10) it floats off to the right and up from the next frame on, at
// 0x40 and 0x20 a frame; above 0x8000 it drifts down at 0x20.
TEST_F(NpcAct240Test, CarriedCharacterFloatsOff)
{
	NPCHAR *npc = Make(259, FACING_RIGHT, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_TRUE(RectIs(npc->rect, {224, 96, 240, 112}));
	Run(npc, 2);
	EXPECT_EQ(npc->x, X0 + 2 * 0x40);
	EXPECT_EQ(npc->y, Y0 - 2 * 0x20);

	NPCHAR *high = Make(259, FACING_RIGHT, 11);
	high->y = 0x7FFF;
	high->vx = 0x40;
	high->vy = -0x20;
	Run(high);
	EXPECT_EQ(high->vy, 0x20);
	EXPECT_EQ(high->y, 0x7FFF + 0x20);
}

// Its last scene (20) vanishes it in 64 puffs of rising smoke.
TEST_F(NpcAct240Test, CarriedCharacterVanishesInRisingSmoke)
{
	NPCHAR *npc = Make(259, FACING_RIGHT, 20);
	Run(npc);
	EXPECT_EQ(npc->npc_code, 3);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	int rising = 0;
	for (const NPCHAR &n : gNPC)
		if ((n.state & STATE_ALIVE) && n.npc_code == NPC_TYPE_SMOKE && n.direction == FACING_UP)
			++rising;
	EXPECT_EQ(rising, 64);
}

} // namespace
} // namespace npctest
