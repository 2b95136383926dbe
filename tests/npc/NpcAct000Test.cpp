// NPC behaviours 000 to 019: a sweep of every type through its states and
// directions, and the outcomes of the crystal, the smoke puff, the scripted
// character's flight and the posing object.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Back.h"
#include "Caret.h"
#include "Map.h"
#include "MycHit.h"
#include "NpcHit.h"
#include "NpcAct.h"
#include "NpcActSpy.h"
#include "NpcEngineSupport.h"

namespace npctest
{
namespace
{

// A map of 20 x 40 tiles, every cell holding tile 1.
constexpr int MAP_W = 20;
constexpr int MAP_H = 40;

class NpcAct000Test : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		gBack.type = 0;
		spawns = &RecordSpawns();
		ASSERT_TRUE(InitMapData2());
		gMap.width = MAP_W;
		gMap.height = MAP_H;
		memset(gMap.tiles, 1, MAP_W * MAP_H);
	}
	void TearDown() override
	{
		StopRecordingSpawns();
		EndMapData();
		gBack.type = 0;
		NpcTest::TearDown();
	}

	NPCHAR *Make(int type, int x, int y, int direction = FACING_LEFT, int action = 0)
	{
		NPCHAR *npc = Place(170, type, x, y);
		npc->direction = direction;
		npc->action_no = action;
		return npc;
	}

	static void Run(NPCHAR *npc)
	{
		gpNpcFuncTbl[npc->npc_code](npc);
	}

	static int Tile(int x, int y)
	{
		return gMap.tiles[y * MAP_W + x];
	}

	std::vector<Spawn> *spawns = nullptr;
};

// --- the sweep --------------------------------------------------------------

// The sweep's stage: 20 x 15 cells with a solid floor (rows 13 and 14), walls
// (columns 0, 1, 18 and 19) and a ceiling (row 3), all of tile 1.
constexpr int ROOM_W = 20;
constexpr int ROOM_H = 15;

void BuildRoom()
{
	gMap.width = ROOM_W;
	gMap.height = ROOM_H;
	memset(gMap.attributes, 0, sizeof(gMap.attributes));
	gMap.attributes[1] = 0x41;
	for (int y = 0; y < ROOM_H; ++y)
	{
		for (int x = 0; x < ROOM_W; ++x)
		{
			const bool solid = y == 3 || y >= 13 || x <= 1 || x >= 18;
			gMap.tiles[y * ROOM_W + x] = solid ? 1 : 0;
		}
	}
	gWaterY = 0x1000000; // far below the room
}

struct SweepCase
{
	int type;
	int background;
	std::vector<int> states;
};

std::ostream &operator<<(std::ostream &out, const SweepCase &c)
{
	return out << "type " << c.type << " background " << c.background;
}

class NpcAct000Sweep : public NpcAct000Test, public testing::WithParamInterface<SweepCase>
{
};

// From each script state and each direction, for 300 frames on a stage with
// the map pass: every rect stays on a 320 x 240 sheet and every type within
// the table.
TEST_P(NpcAct000Sweep, RectsStayOnTheSheet)
{
	const SweepCase &c = GetParam();
	for (int state : c.states)
	{
		for (int direction = 0; direction <= 5; ++direction)
		{
			SCOPED_TRACE(testing::Message() << "state " << state << " direction " << direction);
			InitNpChar();
			BuildRoom();
			gBack.type = c.background;
			msvc_srand(static_cast<unsigned int>(state * 8 + direction));
			NPCHAR *placed = Make(c.type, 10 * 0x2000, 11 * 0x2000, direction, state);
			placed->hit_box = {0x1000, 0x1000, 0x1000, 0x1000};
			gMC.x = placed->x + 0x1000;
			gMC.y = placed->y;

			for (int frame = 0; frame < 300; ++frame)
			{
				for (NPCHAR &npc : gNPC)
				{
					if (!(npc.state & STATE_ALIVE))
						continue;
					ASSERT_GE(npc.npc_code, 0);
					ASSERT_LT(npc.npc_code, NPC_TYPE_COUNT);
					gpNpcFuncTbl[npc.npc_code](&npc);
					if (npc.hurt_timer != 0)
						--npc.hurt_timer;
				}
				HitNpCharMap();

				for (const NPCHAR &npc : gNPC)
				{
					if (!(npc.state & STATE_ALIVE))
						continue;
					ASSERT_GE(npc.npc_code, 0);
					ASSERT_LT(npc.npc_code, NPC_TYPE_COUNT);
					// The fading character shivers one pixel to the right of
					// its rightmost picture; the renderer clips that column.
					const bool fading = npc.npc_code == 12 && npc.action_no == 71;
					const RECT &r = npc.rect;
					ASSERT_TRUE(r.left >= 0 && r.left <= 320 && r.right >= 0 && r.right <= (fading ? 321 : 320) &&
					            r.top >= 0 && r.top <= 240 && r.bottom >= 0 && r.bottom <= 240)
						<< "frame " << frame << " slot " << (&npc - gNPC) << " type " << npc.npc_code << " action "
						<< npc.action_no << " rect " << r.left << "," << r.top << "," << r.right << ","
						<< r.bottom;
				}
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(
	Types, NpcAct000Sweep,
	testing::Values(SweepCase{0, 0, {0}}, SweepCase{1, 0, {0, 1}}, SweepCase{1, 5, {0, 1}}, SweepCase{1, 6, {0}},
	                SweepCase{2, 0, {0, 1, 2}}, SweepCase{3, 0, {0}}, SweepCase{4, 0, {0, 1}},
	                SweepCase{5, 0, {0, 1, 2, 3}}, SweepCase{6, 0, {0, 1, 2, 3, 4}}, SweepCase{7, 0, {0, 1, 2}},
	                SweepCase{8, 0, {0, 1}}, SweepCase{9, 0, {0, 1, 2, 3}}, SweepCase{10, 0, {0, 1, 2, 3, 4, 5}},
	                SweepCase{11, 0, {0}},
	                SweepCase{12, 0, {0, 1, 2, 10, 11, 12, 20, 21, 30, 40, 41, 42, 43, 50, 60, 61, 70, 71, 80, 81,
	                                  100, 101, 102}},
	                SweepCase{13, 0, {0}}, SweepCase{14, 0, {0, 1}}, SweepCase{15, 0, {0, 1, 2}},
	                SweepCase{16, 0, {0, 1}}, SweepCase{17, 0, {0, 1, 2, 3, 4}}, SweepCase{18, 0, {0, 1}},
	                SweepCase{19, 0, {0, 1, 2, 3, 4}}));

// --- type 1, the experience crystal ------------------------------------------

// An old crystal goes only where anim_wait is 2 and anim_frame 5 after the
// step, so up to 17 frames past its 501st.
TEST_F(NpcAct000Test, OldCrystalGoesAtOnePointOfItsSpin)
{
	struct Case
	{
		int direction, age, anim_wait, anim_frame;
		int removed_at_age;
	};
	const Case cases[] = {
		{FACING_LEFT, 500, 1, 5, 501},  // at the point on the first frame above 500
		{FACING_LEFT, 500, 0, 5, 502},
		{FACING_LEFT, 500, 2, 5, 518},  // just past the point: a whole spin more
		{FACING_RIGHT, 500, 1, 5, 501},
		{FACING_RIGHT, 500, 2, 5, 518}, // spinning the other way round
		{FACING_LEFT, 499, 1, 5, 518},  // at the point while still 500
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " age " << c.age << " wait " << c.anim_wait);
		NPCHAR *npc = Make(1, 0x40000, 0x40000, c.direction, 1);
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->counter1 = c.age;
		npc->anim_wait = c.anim_wait;
		npc->anim_frame = c.anim_frame;
		for (int frame = 0; frame < 40 && (npc->state & STATE_ALIVE); ++frame)
			Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(npc->counter1, c.removed_at_age);
		EXPECT_EQ(npc->anim_wait, 2);
		EXPECT_EQ(npc->anim_frame, 5);
	}
}

// Above 400 frames the crystal blinks: no picture while bit 1 of its age is set.
TEST_F(NpcAct000Test, CrystalBlinksAfter400AndTakesItsValuesRow)
{
	NPCHAR *npc = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
	npc->counter1 = 397;
	const bool shown[] = {true, true, true, true, false, false, true, true, false}; // ages 398..406
	for (bool expect_shown : shown)
	{
		Run(npc);
		EXPECT_EQ(npc->rect.right != 0, expect_shown) << "age " << npc->counter1;
	}

	const struct
	{
		int exp;
		long long top;
	} rows[] = {{1, 16}, {5, 32}, {20, 48}, {2, 16}};
	for (const auto &row : rows)
	{
		NPCHAR *crystal = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
		crystal->exp = row.exp;
		Run(crystal);
		EXPECT_EQ(crystal->rect.top, row.top) << "exp " << row.exp;
		EXPECT_EQ(crystal->rect.bottom, row.top + 16) << "exp " << row.exp;
	}
}

// Off the wind backgrounds the crystal falls and bounces off what it meets.
TEST_F(NpcAct000Test, CrystalBouncesOffWallsCeilingAndFloor)
{
	struct Case
	{
		const char *name;
		unsigned int flags;
		int vx, vy;
		int expect_vx, expect_vy;
	};
	const Case cases[] = {
		{"falling", 0, 0x100, 0, 0x100, 0x2A},
		{"in water", HIT_WATER, 0x100, 0, 0x100, 0x15},
		{"left wall", HIT_WALL_LEFT, -0x100, 0, 0x100, 0x2A},
		{"left wall, moving away", HIT_WALL_LEFT, 0x100, 0, 0x100, 0x2A},
		{"between walls", HIT_WALL_LEFT | HIT_WALL_RIGHT, -0x100, 0, -0x100, 0x2A},
		{"right wall", HIT_WALL_RIGHT, 0x100, 0, -0x100, 0x2A},
		{"right wall, moving away", HIT_WALL_RIGHT, -0x100, 0, -0x100, 0x2A},
		{"ceiling", HIT_CEILING, 0, -0x100, 0, 0x100 - 0x2A},
		{"ceiling, falling", HIT_CEILING, 0, 0x100, 0, 0x12A},
		{"floor", HIT_FLOOR, -0x100, 0x200, -0x100 * 2 / 3, -0x280},
		{"fast", 0, 0x700, 0x600, 0x5FF, 0x5FF},
		{"fast up and left", 0, -0x700, -0x700, -0x5FF, -0x5FF},
	};
	for (const Case &c : cases)
	{
		NPCHAR *npc = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
		npc->hit_flags = c.flags;
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expect_vx) << c.name;
		EXPECT_EQ(npc->vy, c.expect_vy) << c.name;
		EXPECT_EQ(npc->x, 0x40000 + c.expect_vx) << c.name;
		EXPECT_EQ(npc->y, 0x40000 + c.expect_vy) << c.name;
	}
}

// From the third frame running against walls or floor it is lifted 0x200 a
// frame; one free frame starts the count again.
TEST_F(NpcAct000Test, CrystalStuckInTilesIsLifted)
{
	NPCHAR *npc = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
	const unsigned int flags[] = {HIT_WALL_RIGHT, HIT_WALL_LEFT, HIT_WALL_RIGHT, HIT_WALL_LEFT, 0, HIT_WALL_RIGHT};
	const int lifted[] = {0, 0, 0x200, 0x200, 0, 0};
	for (size_t i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
	{
		npc->hit_flags = flags[i];
		npc->vx = 0;
		npc->vy = -0x2A; // no fall this frame
		const int y = npc->y;
		Run(npc);
		EXPECT_EQ(y - npc->y, lifted[i]) << "frame " << i;
	}
}

// The first frame draws the frame, vx, vy and the facing, in this order.
TEST_F(NpcAct000Test, CrystalFirstFrameDrawOrder)
{
	msvc_srand(77);
	const int frame = Random(0, 4);
	const int vx = Random(-0x200, 0x200);
	const int vy = Random(-0x400, 0);
	const int facing = Random(0, 1) == 0 ? FACING_RIGHT : FACING_LEFT;

	msvc_srand(77);
	NPCHAR *npc = Make(1, 0x40000, 0x40000);
	npc->attr_bits |= NPC_ATTR_NO_MAP;
	Run(npc);
	EXPECT_EQ(npc->direction, facing);
	EXPECT_EQ(npc->vx, vx);
	EXPECT_EQ(npc->vy, vy + 0x2A);
	// The first step has not yet advanced the frame (anim_wait is 1).
	EXPECT_EQ(npc->anim_frame, frame);
}

// On a wind background the crystal draws vy then vx, drifts left with no
// gravity and goes in the first frame that starts left of 0xA000, walls or not.
TEST_F(NpcAct000Test, CrystalOnWindDriftsLeftAndIsLostAtTheEdge)
{
	struct Case
	{
		int background;
		int x;
		unsigned int flags;
		int removed_on_frame; // 0: still there after 20 frames
	};
	const Case cases[] = {
		{5, 0xA000 - 1, 0, 1},
		{6, 0xA000 - 1, 0xFFFF, 1}, // inside walls
		{5, 0xA000, 0, 2},
		{5, 0xA000 + 0x30, 0, 5}, // -8, -16, -24 bring it to 0xA000 itself
		{0, 0xA000 - 1, 0, 0},    // no wind: no edge
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "background " << c.background << " x " << c.x);
		gBack.type = c.background;
		NPCHAR *npc = Make(1, c.x, 0x40000, FACING_LEFT, 1);
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		int removed_on = 0;
		for (int frame = 1; frame <= 20 && removed_on == 0; ++frame)
		{
			npc->hit_flags = c.flags;
			Run(npc);
			if (npc->state == 0)
			{
				removed_on = frame;
			}
			else if (c.background != 0)
			{
				EXPECT_EQ(npc->y, 0x40000) << "wind crystals do not fall";
			}
		}
		EXPECT_EQ(removed_on, c.removed_on_frame);
	}

	gBack.type = 5;
	msvc_srand(31);
	const int vy = Random(-128, 128);
	const int vx = Random(127, 256);
	msvc_srand(31);
	NPCHAR *npc = Make(1, 0x40000, 0x40000);
	Run(npc);
	EXPECT_EQ(npc->vy, vy);
	EXPECT_EQ(npc->vx, vx - 8);
	EXPECT_EQ(npc->x, 0x40000 + vx - 8);
}

// --- type 4, the smoke puff --------------------------------------------------

// Facing left or up a puff picks a random speed; facing right or down it
// keeps its own; facing down it is never drawn.
TEST_F(NpcAct000Test, SmokePuffSpeedAndPictureByDirection)
{
	for (int direction = 0; direction <= 3; ++direction)
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		const bool random_speed = direction == FACING_LEFT || direction == FACING_UP;
		msvc_srand(4242);
		int vx = 0x300;
		int vy = -0x100;
		if (random_speed)
		{
			const unsigned char angle = static_cast<unsigned char>(Random(0, 255));
			const int speed_x = Random(0x200, 0x5FF);
			vx = GetCos(angle) * speed_x / 512;
			const int speed_y = Random(0x200, 0x5FF);
			vy = GetSin(angle) * speed_y / 512;
		}
		const int frame = Random(0, 4);
		const int wait = Random(0, 3);

		msvc_srand(4242);
		InitNpChar();
		NPCHAR *npc = Make(4, 0x40000, 0x40000, direction);
		npc->vx = 0x300;
		npc->vy = -0x100;
		Run(npc);
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->x, 0x40000) << "no move on the first frame";
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, wait + 1 > 4 ? frame + 1 : frame);

		Run(npc);
		EXPECT_EQ(npc->vx, vx * 20 / 21);
		EXPECT_EQ(npc->x, 0x40000 + vx * 20 / 21);
		EXPECT_EQ(npc->y, 0x40000 + vy * 20 / 21);

		int frames = 2;
		while ((npc->state & STATE_ALIVE) && frames < 100)
		{
			EXPECT_EQ(npc->rect.right == 0, direction == FACING_DOWN) << "frame " << frames;
			if (direction == FACING_UP && npc->anim_frame >= 2)
			{
				EXPECT_EQ(npc->rect.top, 128);
			}
			Run(npc);
			++frames;
		}
		EXPECT_EQ(npc->state, 0);
		EXPECT_LE(frames, 8 * 5 + 1);
	}
}

// --- type 12, the scripted character -----------------------------------------

// Flying up in state 102 it clears the tile of its cell's row (0 to 34 only)
// and, when that tile changed, the tiles left and right of it.
TEST_F(NpcAct000Test, Type12BreaksTilesOnlyInRows0To34)
{
	struct Case
	{
		int y;
		int row;
		bool already_clear;
		bool cleared;
	};
	const Case cases[] = {
		{0x1000, 0, false, true},
		{-0x1000, 0, false, true}, // y / 0x2000 rounds toward zero: still row 0
		{34 * 0x2000 + 0x1FFF, 34, false, true},
		{35 * 0x2000, 35, false, false},
		{36 * 0x2000, 36, false, false},
		{10 * 0x2000, 10, true, false}, // nothing to break: the neighbours stay
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "y " << c.y);
		memset(gMap.tiles, 1, MAP_W * MAP_H);
		if (c.already_clear)
			gMap.tiles[c.row * MAP_W + 5] = 0;
		NPCHAR *npc = Make(12, 5 * 0x2000, c.y, FACING_LEFT, 102);
		Run(npc);
		EXPECT_EQ(Tile(5, c.row), c.cleared || c.already_clear ? 0 : 1);
		EXPECT_EQ(Tile(4, c.row), c.cleared ? 0 : 1);
		EXPECT_EQ(Tile(6, c.row), c.cleared ? 0 : 1);
		EXPECT_EQ(Tile(3, c.row), 1);
		EXPECT_EQ(Tile(7, c.row), 1);
	}
}

// Above the stage it turns into the placeholder type 0 on the spot: in state
// 12 once y < 0, in state 102 once y < -0x4000.
TEST_F(NpcAct000Test, Type12BecomesType0AboveTheStage)
{
	struct Case
	{
		int state;
		int y;
		int type_after;
	};
	const Case cases[] = {
		{12, 0, 12},
		{12, -1, 0},
		{102, -0x4000, 12},
		{102, -0x4001, 0},
	};
	for (const Case &c : cases)
	{
		NPCHAR *npc = Make(12, 5 * 0x2000, c.y, FACING_LEFT, c.state);
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.type_after) << "state " << c.state << " y " << c.y;
		EXPECT_EQ(npc->state, STATE_ALIVE);
		EXPECT_EQ(npc->y, c.y) << "no speed, no move";
	}
}

// State 101 takes off into state 102 after 20 frames and spawns its two
// helpers at (0, 0).
TEST_F(NpcAct000Test, Type12TakeOffSpawnsTwoChildren)
{
	NPCHAR *npc = Make(12, 5 * 0x2000, 20 * 0x2000, FACING_LEFT, 100);
	for (int i = 0; i < 21 && npc->action_no != 102; ++i)
		Run(npc);
	EXPECT_EQ(npc->action_no, 102);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	std::vector<Spawn> children;
	for (const Spawn &s : *spawns)
		if (s.type == 355)
			children.push_back(s);
	ASSERT_EQ(children.size(), 2u);
	for (int i = 0; i < 2; ++i)
	{
		EXPECT_EQ(children[i].x, 0);
		EXPECT_EQ(children[i].y, 0);
		EXPECT_EQ(children[i].direction, i);
		EXPECT_EQ(children[i].parent, npc);
		EXPECT_EQ(children[i].start, 0x100);
	}
}

// --- types 10, 17 and 18 -----------------------------------------------------

// A volley shot leaves the muzzle below the shooter, aimed with one spread draw.
TEST_F(NpcAct000Test, Type10ShotIsAimedFromItsMuzzle)
{
	NPCHAR *npc = Make(10, 0x40000, 0x40000, FACING_LEFT, 2);
	npc->action_wait = 16;
	npc->counter1 = 3;
	gMC.x = 0x30000;
	gMC.y = 0x38000;

	msvc_srand(8);
	const int angle = (GetArktan(0x40000 - gMC.x, 0x40000 + 0x800 - gMC.y) + Random(-16, 16)) & 0xFF;
	msvc_srand(8);
	Run(npc);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &shot = (*spawns)[0];
	EXPECT_EQ(shot.type, 11);
	EXPECT_EQ(shot.x, 0x40000);
	EXPECT_EQ(shot.y, 0x40800);
	EXPECT_EQ(shot.vx, GetCos(static_cast<unsigned char>(angle)));
	EXPECT_EQ(shot.vy, GetSin(static_cast<unsigned char>(angle)));
	EXPECT_EQ(shot.start, 0x100);
	EXPECT_EQ(npc->counter1, 2);
}

// The energy shot ends on any solid contact left by the last map pass (still
// moving that frame) and after 150 frames of age, each with caret 2.
TEST_F(NpcAct000Test, Type11ShotEndsOnContactOrAge)
{
	struct Case
	{
		unsigned int flags;
		int age;
		bool alive;
		std::vector<int> caret_x; // where the carets of kind 2 appear
	};
	const Case cases[] = {
		{0, 0, true, {}},
		{HIT_WATER, 149, true, {}},
		{HIT_CEIL_RISE, 0, false, {0x40000}},
		{HIT_FLOOR, 0, false, {0x40000}},
		{0, 150, false, {0x40100}},
		{HIT_WALL_LEFT, 150, false, {0x40000, 0x40100}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags << " age " << c.age);
		InitCaret();
		NPCHAR *npc = Make(11, 0x40000, 0x40000);
		npc->vx = 0x100;
		npc->hit_flags = c.flags;
		npc->counter1 = c.age;
		Run(npc);
		EXPECT_EQ((npc->state & STATE_ALIVE) != 0, c.alive);
		EXPECT_EQ(npc->x, 0x40100) << "it moves in its last frame too";
		std::vector<int> caret_x;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == 2)
				caret_x.push_back(caret.x);
		EXPECT_EQ(caret_x, c.caret_x);
	}
}

// Type 17 picks its first pose on its first frame without a picture.
TEST_F(NpcAct000Test, Type17IsInvisibleOnItsFirstFrame)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		InitNpChar();
		NPCHAR *npc = Make(17, 0x40000, 0x40000, direction);
		Run(npc);
		EXPECT_EQ(npc->rect.right, 0) << "direction " << direction;
		EXPECT_GE(npc->action_no, 2);
		EXPECT_LE(npc->action_no, 4);
		Run(npc);
		EXPECT_EQ(npc->rect.left == 288 || npc->rect.left == 304, true) << "direction " << direction;
	}
}

// Type 18's burst: four puffs at its own position, vy drawn before vx.
TEST_F(NpcAct000Test, Type18BurstsIntoFourPuffsAtItsPosition)
{
	NPCHAR *npc = Make(18, 0x40000, 0x30000, FACING_RIGHT, 1);
	msvc_srand(3);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->rect.left, 224);
	msvc_srand(3);
	ASSERT_EQ(spawns->size(), 4u);
	for (const Spawn &s : *spawns)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		EXPECT_EQ(s.type, 4);
		EXPECT_EQ(s.x, 0x40000);
		EXPECT_EQ(s.y, 0x30000);
		EXPECT_EQ(s.vx, vx);
		EXPECT_EQ(s.vy, vy);
	}
}

} // namespace
} // namespace npctest
