// NPC behaviours 349 to 360: the small and the still picture, the flying
// archer, the breakable statue, the cast of fourteen characters, the spinning
// shot that turns into a chaser, the closing wall, the flying carrier and its
// riders, the fading figure, the scripted character and the drip generator.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Flags.h"
#include "Frame.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"
#include "NpcHit.h"

namespace npctest
{
namespace
{

// A map of 20 x 40 cells of tile 0 for the closing wall, which writes into it.
constexpr int MAP_W = 20;
constexpr int MAP_H = 40;

class NpcAct349Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		ASSERT_TRUE(InitMapData2());
		gMap.width = MAP_W;
		gMap.height = MAP_H;
		memset(gMap.tiles, 0, MAP_W * MAP_H);
		gFrame.quake = 0;
	}
	void TearDown() override
	{
		EndMapData();
		gFrame.quake = 0;
		NpcBehaviourTest::TearDown();
	}

	static int Tile(int x, int y)
	{
		return gMap.tiles[y * MAP_W + x];
	}

	// How many frames it stays in the state it has now (up to `limit`): the
	// frame, from 1, on which it is in another or ended, else 0.
	static int FramesInState(NPCHAR *npc, int limit)
	{
		const int state = npc->action_no;
		int frame = 0;
		while (frame < limit)
		{
			++frame;
			Run(npc);
			if (npc->state == 0 || npc->action_no != state)
				return frame;
		}
		return 0;
	}

	// The `n`-th recorded spawn of the type (from 0), or null.
	const Spawn *NthSpawnOf(int type, int n) const
	{
		for (const Spawn &s : *spawns)
			if (s.type == type && n-- == 0)
				return &s;
		return nullptr;
	}

	// A statue of the direction and flag, full of life, set up and then told
	// by the script to stand ready (state 10).
	NPCHAR *StatueToldToBreak(int direction, int flag)
	{
		NPCHAR *npc = Make(351, direction);
		npc->flag_no = flag;
		npc->life = 1000;
		Run(npc);
		npc->action_no = 10;
		Run(npc);
		return npc;
	}
};

// --- the pictures 349 and 360 ---------------------------------------------------

// Each picture nudges itself once on its first frame (349 by its direction)
// and shows its one picture.
TEST_F(NpcAct349Test, PicturesNudgeThemselvesOnce)
{
	const struct
	{
		int type, direction, dx, dy;
		RECT rect;
	} cases[] = {{349, FACING_LEFT, 0x1000, 0, {0, 0, 16, 16}}, {349, FACING_RIGHT, 0, 0x2000, {0, 0, 16, 16}},
		{349, FACING_UP, 0, 0, {0, 0, 16, 16}}, {360, FACING_LEFT, -0x1000, -0x1000, {0, 176, 48, 184}},
		{360, FACING_RIGHT, -0x1000, -0x1000, {0, 176, 48, 184}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction);
		Run(npc, 3);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// --- type 350, the flying archer --------------------------------------------------

// Set up, it aims for a point 0x10000 ahead at its own height and starts at
// twice two random speeds, the vertical one drawn first; the steering of
// the same frame adds 0x2A toward the point (none level with it) within
// +-0x400, and it moves.
TEST_F(NpcAct349Test, Type350SetsItsHoverPointAndFliesOff)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		msvc_srand(7);
		const int vy = Random(-0x200, 0x200) * 2;
		const int vx = Random(-0x200, 0x200) * 2 + (direction == FACING_LEFT ? -0x2A : 0x2A);
		const int expected_vx = vx > 0x400 ? 0x400 : (vx < -0x400 ? -0x400 : vx);
		msvc_srand(7);
		NPCHAR *npc = Make(350, direction);
		Run(npc);
		EXPECT_EQ(npc->target_x, X0 + (direction == FACING_LEFT ? -0x10000 : 0x10000));
		EXPECT_EQ(npc->target_y, Y0);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->vx, expected_vx);
		EXPECT_EQ(npc->x, X0 + expected_vx);
		EXPECT_EQ(npc->y, Y0 + vy);
	}
}

// Flying in, it starts to hover only once it is past its point toward its
// facing, not level with it; the steering caps its speed at 0x400.
TEST_F(NpcAct349Test, Type350HoversOncePastItsPoint)
{
	const struct
	{
		int direction, dx; // the archer's x from its point
		int expected_state;
	} cases[] = {{FACING_RIGHT, 1, 20}, {FACING_RIGHT, 0, 1}, {FACING_RIGHT, -1, 1}, {FACING_LEFT, -1, 20},
		{FACING_LEFT, 0, 1}, {FACING_LEFT, 1, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " dx " << c.dx);
		NPCHAR *npc = Make(350, c.direction, 1);
		npc->target_x = X0 - c.dx;
		npc->target_y = Y0;
		npc->vx = 0x400;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.expected_state);
		EXPECT_EQ(npc->vx, c.dx > 0 ? 0x400 - 0x2A : 0x400) << "short of its point: capped";
		EXPECT_EQ(npc->x, X0 + npc->vx);
	}
}

// Hovering, it draws its bow when the player is within 0xDFFF either side
// and 0x1FFF above or below (bounds included), also on the frame it starts
// to hover (state 20), and else once its random start (0 to 150) has
// counted past 300.
TEST_F(NpcAct349Test, Type350DrawsItsBowWhenThePlayerComesLevel)
{
	const struct
	{
		int state, dx, dy, expected_state;
	} cases[] = {{21, 0xDFFF, 0x1FFF, 30}, {21, -0xDFFF, -0x1FFF, 30}, {21, 0, 0, 30}, {21, 0xE000, 0, 21},
		{21, -0xE000, 0, 21}, {21, 0, 0x2000, 21}, {21, 0, -0x2000, 21}, {20, 0xDFFF, -0x1FFF, 30},
		{20, 0xE000, 0, 21}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(350, FACING_RIGHT, c.state);
		npc->target_x = X0;
		npc->target_y = Y0;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.expected_state);
	}

	gMC.x = FAR;
	gMC.y = FAR;
	const struct
	{
		int draw, frames;
	} waits[] = {{0, 301}, {150, 151}};
	for (const auto &w : waits)
	{
		SCOPED_TRACE(testing::Message() << "drawn start " << w.draw);
		NPCHAR *npc = Make(350, FACING_RIGHT, 20);
		npc->target_x = X0;
		npc->target_y = Y0;
		SeedForFirstDraw(0, 150, w.draw);
		Run(npc);
		ASSERT_EQ(npc->action_no, 21);
		EXPECT_EQ(1 + FramesInState(npc, 400), w.frames);
		EXPECT_EQ(npc->action_no, 30);
	}
}

// From drawing its bow (state 30) it shoots on its 31st frame: one arrow
// (type 312) from its own position at 0x800 toward its facing, from slot
// 409, with the bow's last picture; 40 frames later it leaves (state 50)
// at rest on its first picture.
TEST_F(NpcAct349Test, Type350ShootsOneArrowAndLeaves)
{
	const struct
	{
		int direction, vx;
		RECT shooting, leaving;
	} cases[] = {{FACING_LEFT, -0x800, {120, 160, 144, 184}, {0, 160, 24, 184}},
		{FACING_RIGHT, 0x800, {120, 184, 144, 208}, {0, 184, 24, 208}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		NPCHAR *npc = Make(350, c.direction, 30);
		npc->target_x = X0;
		npc->target_y = Y0;
		Run(npc, 30);
		EXPECT_EQ(SpawnsOf(312), 0);
		EXPECT_EQ(npc->action_no, 31);
		Run(npc);
		ASSERT_EQ(SpawnsOf(312), 1);
		const Spawn &arrow = *NthSpawnOf(312, 0);
		EXPECT_EQ(arrow.x, X0);
		EXPECT_EQ(arrow.y, Y0);
		EXPECT_EQ(arrow.vx, c.vx);
		EXPECT_EQ(arrow.vy, 0);
		EXPECT_EQ(arrow.direction, c.direction);
		EXPECT_EQ(arrow.parent, nullptr);
		EXPECT_EQ(arrow.start, 409);
		EXPECT_EQ(npc->action_no, 40);
		EXPECT_TRUE(RectIs(npc->rect, c.shooting));

		EXPECT_EQ(FramesInState(npc, 5), 1);
		EXPECT_EQ(FramesInState(npc, 100), 40);
		EXPECT_EQ(npc->action_no, 50);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_TRUE(RectIs(npc->rect, c.leaving));
		EXPECT_EQ(SpawnsOf(312), 1);
	}
}

// While it draws the bow its picture is 3 or 4 by the animation timer
// (frame 4 - ((anim_wait / 2) & 1)), the timer starting at 1.
TEST_F(NpcAct349Test, Type350BowPictures)
{
	NPCHAR *npc = Make(350, FACING_LEFT, 30);
	npc->target_x = X0;
	npc->target_y = Y0;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {96, 160, 120, 184}));
	std::vector<int> frames;
	for (int i = 0; i < 6; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{3, 3, 4, 4, 3, 3}));
}

// Its pictures, frame by frame: told to hover (state 20) it shows picture 2
// with its timer at 1 and then steps between 2 and 3 every three frames;
// after the shot (state 40, picture 5, timer 1) it steps between 5 and 6
// every three frames; leaving, between 0 and 1 every two.
TEST_F(NpcAct349Test, Type350PicturesWhileHoveringAndAfterTheShot)
{
	const struct
	{
		int state, frame;
		std::vector<int> frames;
	} cases[] = {{20, 0, {2, 2, 3, 3, 3, 2, 2, 2, 3}}, {40, 5, {5, 5, 6, 6, 6, 5, 5, 5, 6}},
		{50, 0, {0, 1, 1, 0, 0, 1}}};
	gMC.x = FAR;
	gMC.y = FAR;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		NPCHAR *npc = Make(350, FACING_RIGHT, c.state);
		npc->x = 0x10000; // inside the map, which ends at 0x28000
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->anim_frame = c.frame;
		SeedForFirstDraw(0, 150, 0);
		std::vector<int> shown;
		for (size_t i = 0; i < c.frames.size(); ++i)
		{
			Run(npc);
			shown.push_back(npc->anim_frame);
			EXPECT_TRUE(RectIs(npc->rect, {24 * npc->anim_frame, 184, 24 * npc->anim_frame + 24, 208}));
		}
		EXPECT_EQ(shown, c.frames);
	}
}

// Leaving, it speeds up by 0x20 a frame toward its facing without a limit,
// and vanishes once it is past the map's edge before it moves.
TEST_F(NpcAct349Test, Type350VanishesPastTheMapsEdge)
{
	const int edge = MAP_W * 0x2000;
	const struct
	{
		int direction, x, dv;
	} cases[] = {{FACING_RIGHT, edge, 0x20}, {FACING_LEFT, 0, -0x20}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(350, c.direction, 50);
		npc->x = c.x;
		Run(npc);
		EXPECT_EQ(npc->npc_code, 350) << "level with the edge it still moves";
		EXPECT_EQ(npc->vx, c.dv);
		EXPECT_EQ(npc->x, c.x + c.dv);
		Run(npc);
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER);
	}

	NPCHAR *npc = Make(350, FACING_RIGHT, 50);
	npc->x = 0x2000;
	Run(npc, 40);
	EXPECT_EQ(npc->vx, 40 * 0x20);
	EXPECT_EQ(npc->npc_code, 350);
}

// --- type 351, the breakable statue ----------------------------------------------

// Its direction / 10 is its picture, and it is set half a tile right and
// 0xC00 down; a picture past the list draws nothing.
TEST_F(NpcAct349Test, Type351PictureByDirection)
{
	const struct
	{
		int direction;
		RECT rect;
	} cases[] = {{0, {0, 96, 32, 136}}, {30, {96, 96, 128, 136}}, {40, {128, 96, 160, 136}},
		{70, {64, 176, 96, 216}}, {80, {96, 176, 128, 216}}, {90, {0, 0, 0, 0}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(351, c.direction);
		Run(npc, 2);
		EXPECT_EQ(npc->x, X0 + 0x1000);
		EXPECT_EQ(npc->y, Y0 + 0x1800);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Made shootable by the script, it breaks at life 900 or less, not above:
// a broken copy (its picture + 4) appears exactly in its place, and the
// statue dies through the engine, which sets its flag.
TEST_F(NpcAct349Test, Type351BreaksAtLife900)
{
	const struct
	{
		int life;
		bool breaks;
	} cases[] = {{1000, false}, {901, false}, {900, true}, {1, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life);
		InitNpChar();
		spawns->clear();
		CutNPCFlag(500);
		NPCHAR *npc = StatueToldToBreak(30, 500);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_EQ(npc->action_no, 11);
		npc->life = c.life;
		Run(npc);
		EXPECT_EQ((npc->state & NPC_STATE_KILLED) != 0, c.breaks);
		ASSERT_EQ(SpawnsOf(351), c.breaks ? 1 : 0);
		if (!c.breaks)
			continue;
		const Spawn &broken = *NthSpawnOf(351, 0);
		EXPECT_EQ(broken.direction, 70);
		EXPECT_EQ(broken.start, 0);
		EXPECT_EQ(broken.x, X0);
		EXPECT_EQ(broken.y, Y0);
		NPCHAR *copy = nullptr;
		for (NPCHAR &other : gNPC)
			if ((other.state & STATE_ALIVE) && other.npc_code == 351 && &other != npc)
				copy = &other;
		ASSERT_NE(copy, nullptr);
		Run(copy);
		EXPECT_EQ(copy->x, X0 + 0x1000);
		EXPECT_EQ(copy->y, Y0 + 0x1800);
		EXPECT_TRUE(RectIs(copy->rect, {64, 176, 96, 216}));
		EXPECT_FALSE(copy->attr_bits & NPC_ATTR_SHOOTABLE);

		HitNpCharBullet();
		EXPECT_EQ(npc->state, 0);
		EXPECT_TRUE(GetNPCFlag(500));
	}
	CutNPCFlag(500);
}

// With its flag set, the script's state 10 shows the broken picture at once
// (on the next frame), and it cannot be shot.
TEST_F(NpcAct349Test, Type351AlreadyBrokenShowsTheBrokenPicture)
{
	SetNPCFlag(501);
	NPCHAR *npc = StatueToldToBreak(20, 501);
	EXPECT_EQ(npc->action_no, 20);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, {32, 176, 64, 216}));
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(SpawnsOf(351), 0);
	CutNPCFlag(501);
}

// --- type 352, the cast -----------------------------------------------------------

// The direction packs the character and the facing (character x 100 +
// facing): some characters switch to the first stage sheet, stand taller
// or wider; the picture is entry 2 x character + frame, frame 0 while it
// falls and 1 once it stands; a character past the list draws nothing.
TEST_F(NpcAct349Test, Type352CharacterFromItsDirection)
{
	const struct
	{
		int direction, character, facing, surface, view_top, view_side, dx;
		RECT falling, standing;
	} cases[] = {{1202, 12, 2, SURF_NPC_STAGE_1, 0x2000, 0, 0, {16, 152, 32, 176}, {0, 152, 16, 176}},
		{300, 3, 0, 0, 0, 0, 0, {48, 16, 64, 32}, {0, 16, 16, 32}},
		{402, 4, 2, 0, 0x2000, 0, 0, {112, 192, 128, 216}, {80, 192, 96, 216}},
		{700, 7, 0, SURF_NPC_STAGE_1, 0, 0, 0, {240, 16, 256, 32}, {224, 16, 240, 32}},
		{902, 9, 2, SURF_NPC_STAGE_1, 0x2000, 0x2800, -0x200, {280, 128, 320, 152}, {280, 152, 320, 176}},
		{1300, 13, 0, SURF_NPC_STAGE_1, 0, 0, 0, {48, 16, 64, 32}, {48, 0, 64, 16}},
		{1400, 14, 0, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(352, c.direction);
		Run(npc);
		EXPECT_EQ(npc->counter1, c.character);
		EXPECT_EQ(npc->direction, c.facing);
		EXPECT_EQ(npc->surface, c.surface);
		EXPECT_EQ(npc->view_box.top, c.view_top);
		EXPECT_EQ(npc->view_box.front, c.view_side);
		EXPECT_EQ(npc->view_box.back, c.view_side);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_TRUE(RectIs(npc->rect, c.falling));
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, c.standing));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.standing));
		EXPECT_EQ(npc->surface, c.surface);
	}
}

// It falls at 0x40 a frame more, capped at 0x5FF, and stops on the floor
// with no move on that frame; character 0 alone holds an item (type 145) at
// the map's origin, facing right, with itself as parent.
TEST_F(NpcAct349Test, Type352FallsToTheFloorAndCharacter0HoldsAnItem)
{
	NPCHAR *npc = Make(352, 2);
	ASSERT_EQ(SpawnsOf(145), 0);
	Run(npc);
	ASSERT_EQ(SpawnsOf(145), 1);
	const Spawn &item = *NthSpawnOf(145, 0);
	EXPECT_EQ(item.x, 0);
	EXPECT_EQ(item.y, 0);
	EXPECT_EQ(item.direction, FACING_RIGHT);
	EXPECT_EQ(item.parent, npc);
	EXPECT_TRUE(RectIs(npc->rect, {304, 48, 320, 64}));
	EXPECT_EQ(npc->vy, 0x40);
	EXPECT_EQ(npc->y, Y0 + 0x40);
	Run(npc, 29);
	EXPECT_EQ(npc->vy, 0x5FF);
	const int y = npc->y;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(npc->y, y);
	EXPECT_TRUE(RectIs(npc->rect, {224, 48, 240, 64}));

	NPCHAR *other = Make(352, 100, 0, 171);
	Run(other);
	EXPECT_EQ(SpawnsOf(145), 1);
}

// --- type 353, the spinning shot ------------------------------------------------

// It flies straight at 0x600 toward its direction for 16 frames, its
// map-free bit cleared on the frame its count reaches 8, and then chases.
TEST_F(NpcAct349Test, Type353FliesStraightThenChases)
{
	const struct
	{
		int direction, vx, vy;
	} cases[] = {{FACING_LEFT, -0x600, 0}, {FACING_UP, 0, -0x600}, {FACING_RIGHT, 0x600, 0}, {FACING_DOWN, 0, 0x600}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(353, c.direction);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		Run(npc, 7);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
		Run(npc);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
		Run(npc, 7);
		EXPECT_EQ(npc->action_no, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(npc->x, X0 + 16 * c.vx);
		EXPECT_EQ(npc->y, Y0 + 16 * c.vy);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	}
}

// Spinning, its picture steps every three frames through its four spinning
// pictures.
TEST_F(NpcAct349Test, Type353SpinningPictures)
{
	NPCHAR *npc = Make(353, FACING_LEFT);
	std::vector<RECT> shown;
	for (int i = 0; i < 13; i += 3)
	{
		Run(npc);
		shown.push_back(npc->rect);
		Run(npc, 2);
	}
	const RECT expected[] = {{168, 160, 184, 184}, {184, 160, 200, 184}, {168, 184, 184, 208}, {184, 184, 200, 208},
		{168, 160, 184, 184}};
	ASSERT_EQ(shown.size(), 5u);
	for (size_t i = 0; i < shown.size(); ++i)
		EXPECT_TRUE(RectIs(shown[i], expected[i])) << "picture " << i;
}

// Turned chaser (state 10), it can be shot, hurts by 5 and closes in on the
// player by 0x10 a frame each way, except that well above him (more than
// 0x3000) it swerves away horizontally; it faces the player, ties right.
TEST_F(NpcAct349Test, Type353ChasesThePlayer)
{
	const struct
	{
		int dx, dy; // the player from the shot
		int direction, vx2, vy2;
		RECT rect;
	} cases[] = {{-0x100, 0, FACING_LEFT, -0x10, 0x10, {200, 160, 216, 176}},
		{-0x100, 0x3001, FACING_LEFT, 0x10, 0x10, {200, 160, 216, 176}},
		{-0x100, 0x3000, FACING_LEFT, -0x10, 0x10, {200, 160, 216, 176}},
		{0x100, 0, FACING_RIGHT, 0x10, 0x10, {200, 176, 216, 192}},
		{0x100, 0x3001, FACING_RIGHT, -0x10, 0x10, {200, 176, 216, 192}},
		{0, -1, FACING_RIGHT, 0x10, -0x10, {200, 176, 216, 192}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(353, FACING_UP, 10);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->contact_damage, 5);
		EXPECT_EQ(npc->view_box.top, 0x1000);
		EXPECT_EQ(npc->attr_bits, NPC_ATTR_SHOOTABLE);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->vx2, c.vx2);
		EXPECT_EQ(npc->vy2, c.vy2);
		EXPECT_EQ(npc->x, X0 + c.vx2);
		EXPECT_EQ(npc->y, Y0 + c.vy2);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// It bounces off what the last map pass met, after its speed step: a speed
// into a wall, ceiling or floor is turned round; a speed away from it is
// kept; between two walls (or a ceiling and a floor) it is turned twice;
// both speeds stay within +-0x5FF.
TEST_F(NpcAct349Test, Type353BouncesAndKeepsItsSpeedInBounds)
{
	const struct
	{
		unsigned int hits;
		int vx2, vy2; // before the frame
		int expected_vx2, expected_vy2;
	} cases[] = {{HIT_WALL_LEFT, -0x100, 0, 0x110, 0x10}, {HIT_WALL_LEFT, 0x100, 0, 0xF0, 0x10},
		{HIT_WALL_RIGHT, 0x100, 0, -0xF0, 0x10}, {HIT_CEILING, 0, -0x100, -0x10, 0xF0},
		{HIT_FLOOR, 0, 0x100, -0x10, -0x110}, {0, -0x5FF, 0x5FF, -0x5FF, 0x5FF},
		{HIT_WALL_LEFT | HIT_WALL_RIGHT, -0x100, 0, -0x110, 0x10}, {HIT_CEILING | HIT_FLOOR, 0, -0x100, -0x10, -0xF0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hits " << c.hits << " speed " << c.vx2 << ", " << c.vy2);
		NPCHAR *npc = Make(353, FACING_LEFT, 11);
		gMC.x = X0 - 0x100; // to its left, level: vx2 - 0x10, vy2 + 0x10
		gMC.y = Y0;
		npc->hit_flags = c.hits;
		npc->vx2 = c.vx2;
		npc->vy2 = c.vy2;
		Run(npc);
		EXPECT_EQ(npc->vx2, c.expected_vx2);
		EXPECT_EQ(npc->vy2, c.expected_vy2);
	}
}

// --- type 354, the closing wall -----------------------------------------------

// Started by the script, it steps back a tile from its direction and then,
// every 101 frames (the first after 100), shakes the screen, plays sounds
// 26 and 12, steps a tile toward its direction and fills the column of
// twenty cells from its own row down with tile 109.
TEST_F(NpcAct349Test, Type354ClosesInAndRewritesTheMap)
{
	const struct
	{
		int direction, first_column, second_column;
	} cases[] = {{FACING_RIGHT, 5, 6}, {FACING_LEFT, 5, 4}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		memset(gMap.tiles, 0, MAP_W * MAP_H);
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(354, c.direction, 10);
		npc->x = 5 * 0x2000 + 0x100;
		npc->y = 3 * 0x2000 + 0x100;
		Run(npc);
		EXPECT_EQ(npc->x, (c.direction == FACING_LEFT ? 6 : 4) * 0x2000 + 0x100);
		Run(npc, 99);
		EXPECT_EQ(Tile(c.first_column, 3), 0);
		EXPECT_EQ(SoundsOf(26), 0);
		Run(npc);
		EXPECT_EQ(npc->x, 5 * 0x2000 + 0x100);
		EXPECT_EQ(gFrame.quake, 20);
		EXPECT_EQ(SoundsOf(26), 1);
		EXPECT_EQ(SoundsOf(12), 1);
		EXPECT_EQ(Tile(c.first_column, 2), 0);
		for (int row = 3; row < 23; ++row)
			EXPECT_EQ(Tile(c.first_column, row), 109) << "row " << row;
		EXPECT_EQ(Tile(c.first_column, 23), 0);
		EXPECT_EQ(Tile(c.second_column, 3), 0);
		Run(npc, 100);
		EXPECT_EQ(Tile(c.second_column, 3), 0);
		Run(npc);
		EXPECT_EQ(SoundsOf(26), 2);
		for (int row = 3; row < 23; ++row)
			EXPECT_EQ(Tile(c.second_column, row), 109) << "row " << row;
		EXPECT_EQ(npc->rect.right, 0) << "it draws nothing";
	}
}

// Its hit box reaches 0x23000 below it from its first frame; near the map's
// bottom the column's cells past the map are left alone; a column already
// of tile 109 is written again, without smoke.
TEST_F(NpcAct349Test, Type354AtTheMapsBottomAndOnItsOwnTiles)
{
	NPCHAR *npc = Make(354, FACING_RIGHT);
	Run(npc);
	EXPECT_EQ(npc->hit_box.bottom, 0x23000);

	npc->action_no = 11;
	npc->action_wait = 100;
	npc->x = 7 * 0x2000;
	npc->y = 30 * 0x2000;
	spawns->clear();
	Run(npc);
	for (int row = 30; row < MAP_H; ++row)
		EXPECT_EQ(Tile(8, row), 109) << "row " << row;
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 3 * (MAP_H - 30)) << "three puffs a changed cell";

	for (int row = 0; row < MAP_H; ++row)
		gMap.tiles[row * MAP_W + 9] = 109;
	npc->action_wait = 100;
	npc->y = 0;
	spawns->clear();
	Run(npc);
	EXPECT_EQ(npc->x, 9 * 0x2000);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 0);
	EXPECT_EQ(SoundsOf(12), 2);
}

// --- types 355 and 356, the carrier and its riders -------------------------------

// The carrier sets its hover point 0xC00 left and 0x2000 above where it
// appeared and takes on two riders (directions 3, then 2) from slot 170,
// itself their parent.
TEST_F(NpcAct349Test, Type356TakesOnTwoRiders)
{
	NPCHAR *carrier = Make(356, FACING_LEFT, 0, 300);
	Run(carrier);
	EXPECT_EQ(carrier->action_no, 11);
	EXPECT_EQ(carrier->target_x, X0 - 0xC00);
	EXPECT_EQ(carrier->target_y, Y0 - 0x2000);
	ASSERT_EQ(SpawnsOf(355), 2);
	const int directions[2] = {FACING_DOWN, FACING_RIGHT};
	for (int i = 0; i < 2; ++i)
	{
		const Spawn &rider = *NthSpawnOf(355, i);
		EXPECT_EQ(rider.x, 0);
		EXPECT_EQ(rider.y, 0);
		EXPECT_EQ(rider.direction, directions[i]);
		EXPECT_EQ(rider.parent, carrier);
		EXPECT_EQ(rider.start, 170);
	}
	EXPECT_EQ(gNPC[170].npc_code, 355);
	EXPECT_EQ(gNPC[171].npc_code, 355);
	// Hovering (the first frame's step included): 8 a frame toward the point,
	// down or up, without a limit.
	EXPECT_EQ(carrier->vx, -8);
	EXPECT_EQ(carrier->vy, -8);
	EXPECT_EQ(carrier->x, X0 - 8);
	EXPECT_EQ(carrier->y, Y0 - 8);
	carrier->x = carrier->target_x;
	carrier->y = carrier->target_y + 1;
	carrier->vx = -0x1000;
	carrier->vy = 0;
	Run(carrier);
	EXPECT_EQ(carrier->vx, -0x1000 - 8) << "level with its point it still steps back";
	EXPECT_EQ(carrier->vy, -8);
}

// Each rider sits by its direction at its place on the carrier, with its
// picture and sheet; placed without a carrier it stays where it is.
TEST_F(NpcAct349Test, Type355RidesItsCarrier)
{
	const struct
	{
		int direction, dx, dy, surface;
		RECT rect;
	} cases[] = {{0, -0x1C00, 0x1400, SURF_PLAYER, {80, 16, 96, 32}},
		{1, 0x1C00, 0x1400, SURF_NPC_REGULAR, {80, 96, 96, 112}},
		{2, -0xE00, -0x2600, SURF_PLAYER, {128, 16, 144, 32}},
		{3, 0x800, -0x2600, SURF_NPC_REGULAR, {208, 96, 224, 112}}};
	NPCHAR *carrier = Place(300, 356, X0 + 0x4000, Y0 - 0x4000);
	carrier->action_no = 11;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *rider = Make(355, c.direction);
		rider->parent = carrier;
		Run(rider);
		EXPECT_EQ(rider->x, carrier->x + c.dx);
		EXPECT_EQ(rider->y, carrier->y + c.dy);
		EXPECT_EQ(rider->surface, c.surface);
		EXPECT_TRUE(RectIs(rider->rect, c.rect));
		carrier->x += 0x300;
		carrier->y -= 0x100;
		Run(rider);
		EXPECT_EQ(rider->x, carrier->x + c.dx);
		EXPECT_EQ(rider->y, carrier->y + c.dy);

		NPCHAR *alone = Make(355, c.direction, 0, 171);
		Run(alone);
		EXPECT_EQ(alone->x, X0);
		EXPECT_EQ(alone->y, Y0);
		EXPECT_EQ(alone->surface, c.surface);
		EXPECT_TRUE(RectIs(alone->rect, c.rect));
	}
}

// Sent off (state 20), it starts down to the left at (-0x3F0, 0x1F8) and
// then turns up to the right by 0x10 and -8 a frame, its wings beating a
// picture every three frames instead of five, and stops past x 0x78000.
TEST_F(NpcAct349Test, Type356FliesOffAndStops)
{
	NPCHAR *carrier = Make(356, FACING_LEFT, 20, 300);
	Run(carrier);
	EXPECT_EQ(carrier->action_no, 21);
	EXPECT_EQ(carrier->vx, -0x3F0);
	EXPECT_EQ(carrier->vy, 0x1F8);
	EXPECT_EQ(carrier->x, X0 - 0x3F0);
	EXPECT_EQ(carrier->y, Y0 + 0x1F8);
	Run(carrier);
	EXPECT_EQ(carrier->vx, -0x3F0 + 0x10);
	EXPECT_EQ(carrier->vy, 0x1F8 - 8);
	EXPECT_EQ(carrier->x, X0 - 0x3F0 - 0x3E0);

	carrier->anim_wait = 0;
	carrier->anim_frame = 0;
	std::vector<int> flying;
	for (int i = 0; i < 6; ++i)
	{
		Run(carrier);
		flying.push_back(carrier->anim_frame);
	}
	EXPECT_EQ(flying, (std::vector<int>{0, 0, 1, 1, 1, 0}));

	carrier->x = 0x78000 - 0x500;
	carrier->vx = 0x4F0;
	Run(carrier);
	EXPECT_EQ(carrier->action_no, 21) << "level with 0x78000 it flies on";
	Run(carrier);
	EXPECT_EQ(carrier->action_no, 22);
	const int x = carrier->x, y = carrier->y;
	Run(carrier, 3);
	EXPECT_EQ(carrier->vx, 0);
	EXPECT_EQ(carrier->vy, 0);
	EXPECT_EQ(carrier->x, x);
	EXPECT_EQ(carrier->y, y);

	NPCHAR *hovering = Make(356, FACING_LEFT, 11, 301);
	std::vector<int> hover;
	for (int i = 0; i < 10; ++i)
	{
		Run(hovering);
		hover.push_back(hovering->anim_frame);
	}
	EXPECT_EQ(hover, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
	EXPECT_TRUE(RectIs(hovering->rect, {240, 128, 280, 152}));
}

// --- type 357, the fading figure ------------------------------------------------

// It gives off a sparkle (caret 13, direction 1) 0x1000 below it, at a
// random x within 8 pixels, whenever its count is 1 modulo 8; told by the
// script, it plays sound 29, flickers (nothing drawn while (count / 2) is
// odd) and is gone after 50 frames.
TEST_F(NpcAct349Test, Type357SparklesAndFadesOut)
{
	NPCHAR *npc = Make(357);
	msvc_srand(3);
	const int dx = Random(-8, 8);
	msvc_srand(3);
	Run(npc);
	ASSERT_EQ(Carets(13), 1);
	for (const CARET &caret : gCrt)
	{
		if (caret.state != 0 && caret.caret_code == 13)
		{
			EXPECT_EQ(caret.x, X0 + dx * 0x200);
			EXPECT_EQ(caret.y, Y0 + 0x1000);
			EXPECT_EQ(caret.direction, 1);
		}
	}
	EXPECT_TRUE(RectIs(npc->rect, {224, 136, 240, 152}));
	Run(npc, 7);
	EXPECT_EQ(Carets(13), 1);
	Run(npc);
	EXPECT_EQ(Carets(13), 2);

	NPCHAR *fading = Make(357, FACING_LEFT, 10, 171);
	const int carets_before = Carets(13);
	std::vector<long long> rights;
	for (int i = 0; i < 6; ++i)
	{
		Run(fading);
		rights.push_back(fading->rect.right);
	}
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_EQ(rights, (std::vector<long long>{240, 224, 224, 240, 240, 224}));
	Run(fading, 44);
	EXPECT_EQ(fading->state, STATE_ALIVE) << "after 50 frames";
	EXPECT_EQ(Carets(13) - carets_before, 7) << "counts 1, 9, 17, 25, 33, 41 and 49";
	Run(fading);
	EXPECT_EQ(fading->state, 0);
}

// --- type 358, the scripted character --------------------------------------------

// Standing, it shows pictures 0 and 1 in turn, each for seven frames; told
// by the script it counts on to 4 and then shows 3 and 4 in turn.
TEST_F(NpcAct349Test, Type358Pictures)
{
	const struct
	{
		int state;
		std::vector<int> frames; // every seventh frame
	} cases[] = {{0, {1, 0, 1, 0}}, {10, {1, 2, 3, 4, 3, 4}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		NPCHAR *npc = Make(358, FACING_LEFT, c.state);
		std::vector<int> shown;
		for (size_t i = 0; i < c.frames.size(); ++i)
		{
			Run(npc, 6);
			EXPECT_EQ(npc->anim_frame, i == 0 ? 0 : c.frames[i - 1]);
			Run(npc);
			shown.push_back(npc->anim_frame);
		}
		EXPECT_EQ(shown, c.frames);
	}
	NPCHAR *npc = Make(358, FACING_RIGHT, 10);
	npc->anim_frame = 4;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {272, 8, 288, 32}));
}

// --- type 359, the drip generator --------------------------------------------------

// With the player within 0x27FFF either side, 0x13FFF above and 0x27FFF
// below (bounds included) it draws one number a frame; outside that window
// none at all.
TEST_F(NpcAct349Test, Type359DrawsOnlyWithThePlayerNear)
{
	const struct
	{
		int dx, dy;
		bool draws;
	} cases[] = {{0x27FFF, 0x27FFF, true}, {-0x27FFF, -0x13FFF, true}, {0, 0, true}, {0x28000, 0, false},
		{-0x28000, 0, false}, {0, -0x14000, false}, {0, 0x28000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(359);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		const unsigned int seed = SeedForFirstDraw(0, 100, 50); // no drop
		Run(npc);
		const int next = Random(0, 1000);
		msvc_srand(seed);
		if (c.draws)
			Random(0, 100);
		EXPECT_EQ(next, Random(0, 1000));
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	}
}

// A draw of 2 lets a drop of water (type 73) fall from 0xE00 above it at a
// random x within 6 pixels, from slot 0.
TEST_F(NpcAct349Test, Type359DripsOnADrawOf2)
{
	NPCHAR *npc = Make(359);
	gMC.x = X0;
	gMC.y = Y0;
	const unsigned int seed = SeedForFirstDraw(0, 100, 2);
	Random(0, 100);
	const int dx = Random(-6, 6);
	msvc_srand(seed);
	Run(npc);
	ASSERT_EQ(SpawnsOf(73), 1);
	const Spawn &drop = *NthSpawnOf(73, 0);
	EXPECT_EQ(drop.x, X0 + dx * 0x200);
	EXPECT_EQ(drop.y, Y0 - 0xE00);
	EXPECT_EQ(drop.vx, 0);
	EXPECT_EQ(drop.vy, 0);
	EXPECT_EQ(drop.direction, 0);
	EXPECT_EQ(drop.start, 0);

	SeedForFirstDraw(0, 100, 3);
	Run(npc);
	EXPECT_EQ(SpawnsOf(73), 1);
}

} // namespace
} // namespace npctest
