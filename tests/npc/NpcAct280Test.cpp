// NPC behaviours 280 to 299 besides the boss's partners and their minions
// (NpcAct280PartnerTest.cpp): the materialising character, the particle
// gatherer, the spiral's sparks, the drifting smoke, the resting platform,
// the quake source, the block rain, the drifting scenery and its source, the
// rider, the scripted character and the bobbing figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MyRandom.h"
#include "MycHit.h"
#include "NpcAct280Test.h"

namespace npctest
{
namespace
{

constexpr RECT kNone = {0, 0, 0, 0};
constexpr int TILE = 0x2000;

using NpcAct280Test = NpcAct280Fixture;

// --- 280: the materialising character --------------------------------------------

// It arrives 0xC00 to the right with sound 29 and for 63 frames shows the
// top action_wait / 4 lines of its frame, trembling a pixel to the right
// while (action_wait / 2) is even; on the 64th frame it is whole and falls
// (0x20 a frame up to 0x5FF, never sideways) until it lands with sound 23 on
// its second frame.
TEST_F(NpcAct280Test, Type280MaterialisesThenDropsAndLands)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		sounds->clear();
		NPCHAR *npc = Make(280, direction);
		const int top = direction == FACING_LEFT ? 32 : 48;
		const struct
		{
			int frames, lines, tremble;
		} steps[] = {{1, 0, 0x200}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0x200}, {5, 1, 0x200}, {6, 1, 0}, {40, 10, 0x200},
			{63, 15, 0}};
		int ran = 0;
		for (const auto &s : steps)
		{
			Run(npc, s.frames - ran);
			ran = s.frames;
			EXPECT_EQ(npc->action_no, 1) << "frame " << s.frames;
			EXPECT_TRUE(RectIs(npc->rect, {112, top, 128, top + s.lines})) << "frame " << s.frames;
			EXPECT_EQ(npc->x, X0 + 0xC00 + s.tremble) << "frame " << s.frames;
			EXPECT_EQ(npc->y, Y0) << "frame " << s.frames;
		}
		EXPECT_EQ(SoundsOf(29), 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_TRUE(RectIs(npc->rect, {112, top, 128, top + 16}));
		Run(npc, 60);
		EXPECT_EQ(npc->vy, 0x5FF);
		EXPECT_EQ(npc->x, X0 + 0xC00);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_TRUE(RectIs(npc->rect, {144, top, 160, top + 16}));
		EXPECT_EQ(SoundsOf(23), 1);
		EXPECT_EQ(npc->x, X0 + 0xC00);
	}
}

// --- 281: the particle gatherer --------------------------------------------------

// Told to gather (state 10) it draws one particle (type 270, 128 pixels
// below it, swirling toward it as its parent) a frame for 151 frames; told
// to end (state 20) it removes every particle without smoke after 250 more
// frames. It is never drawn.
TEST_F(NpcAct280Test, Type281GathersParticlesThenTakesThemAway)
{
	NPCHAR *npc = Make(281, FACING_LEFT, 10);
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &first = spawns->front();
	EXPECT_EQ(first.type, 270);
	EXPECT_EQ(first.x, X0);
	EXPECT_EQ(first.y, Y0 + 0x10000);
	EXPECT_EQ(first.direction, 2);
	EXPECT_EQ(first.parent, npc);
	EXPECT_EQ(first.start, NPC_DEBRIS_FIRST_SLOT);
	Run(npc, 149);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(SpawnsOf(270), 150);
	Run(npc);
	EXPECT_EQ(npc->action_no, 12);
	Run(npc, 20);
	EXPECT_EQ(SpawnsOf(270), 151);
	EXPECT_EQ(Alive(270), 151);

	npc->action_no = 20;
	Run(npc, 250);
	EXPECT_EQ(npc->action_no, 21);
	EXPECT_EQ(Alive(270), 151);
	Run(npc);
	EXPECT_EQ(npc->action_no, 22);
	EXPECT_EQ(Alive(270), 0);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 0);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
}

// --- 286, 287: the spark and the drifting smoke ---------------------------------

// The spark shows its next picture every frame and is gone after the third.
TEST_F(NpcAct280Test, Type286SparksOutInThreeFrames)
{
	NPCHAR *npc = Make(286);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {232, 136, 248, 152}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {232, 152, 248, 168}));
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// The smoke takes a sideways speed of a whole number of pixels from -4 to 4
// and stands that frame; then both speeds shrink to 20/21 a frame (toward
// zero) before it moves. Its seven pictures show two frames each; then it
// is gone.
TEST_F(NpcAct280Test, Type287DriftsSlowsAndFades)
{
	const struct
	{
		int draw, vx, vx_next;
	} cases[] = {{3, 0x600, 1462}, {-4, -0x800, -1950}, {0, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "draw " << c.draw);
		msvc_srand(SeedForFirstDraw(-4, 4, c.draw));
		NPCHAR *npc = Make(287);
		npc->vy = 0x300;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_TRUE(RectIs(npc->rect, {0, 224, 16, 240}));
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx_next);
		EXPECT_EQ(npc->vy, 731);
		EXPECT_EQ(npc->x, X0 + c.vx_next);
		EXPECT_EQ(npc->y, Y0 + 731);
		for (int frame = 3; frame <= 13; ++frame)
		{
			Run(npc);
			const int n = frame / 2;
			EXPECT_TRUE(RectIs(npc->rect, {16 * n, 224, 16 * n + 16, 240})) << "frame " << frame;
		}
		EXPECT_NE(npc->state, 0);
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// --- 291, 292: the resting platform and the quake source -------------------------

// The resting platform carries a player who lands on it, unless it was
// placed facing right: then it is not solid and shows its other picture.
TEST_F(NpcAct280Test, Type291CarriesThePlayerUnlessItFacesRight)
{
	const struct
	{
		int direction;
		bool carries;
		RECT rect;
	} cases[] = {{FACING_LEFT, true, {256, 80, 320, 120}}, {FACING_RIGHT, false, {256, 0, 320, 40}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(291, c.direction);
		npc->attr_bits = NPC_ATTR_PUSH_HARD;
		npc->hit_box = SIDE_BOX{28 * 0x200, 16 * 0x200, 28 * 0x200, 16 * 0x200};
		Run(npc, 3);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_HARD) != 0, c.carries);

		gMC.state = STATE_ALIVE;
		gMC.hit_flags = 0;
		gMC.hit_box = SIDE_BOX{0x1000, 0x1000, 0x1000, 0x1000};
		gMC.x = X0 + 0x2000;
		const int landed_y = Y0 - npc->hit_box.top - gMC.hit_box.bottom + 0x200;
		gMC.y = landed_y + 0x100;
		gMC.vy = 0x300;
		HitMyCharNpChar();
		EXPECT_EQ((gMC.hit_flags & HIT_FLOOR) != 0, c.carries);
		EXPECT_EQ(gMC.y, c.carries ? landed_y : landed_y + 0x100);
		EXPECT_EQ(gMC.vy, c.carries ? 0 : 0x300);
		gMC.state = 0;
	}
}

// The quake source keeps a quake of 10 frames going while it exists, and is
// never drawn.
TEST_F(NpcAct280Test, Type292KeepsTheQuakeGoing)
{
	NPCHAR *npc = Make(292);
	Run(npc);
	EXPECT_EQ(gFrame.quake, 10);
	gFrame.quake = 3;
	Run(npc);
	EXPECT_EQ(gFrame.quake, 10);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
}

// --- 294: the block rain --------------------------------------------------------

// It starts only while the player is more than six tiles from the map's
// right end (64 tiles here: left of tile 58).
TEST_F(NpcAct280Test, Type294StartsOnlyAwayFromTheRightEnd)
{
	const struct
	{
		int player_x;
		bool starts;
	} cases[] = {{58 * TILE - 1, true}, {58 * TILE, false}, {63 * TILE, false}, {0x10000, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player x " << c.player_x);
		spawns->clear();
		gMC.x = c.player_x;
		gMC.y = Y0;
		NPCHAR *npc = Make(294);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.starts ? 1 : 0);
		EXPECT_TRUE(spawns->empty()) << "the first block comes later";
		if (!c.starts)
		{
			Run(npc, 500);
			EXPECT_EQ(npc->action_no, 0);
			EXPECT_TRUE(spawns->empty());
		}
		EXPECT_TRUE(RectIs(npc->rect, kNone));
	}
}

// Running, it keeps ahead of the player: 0xC000 ahead but at least at
// 0x2E000, or with the four-way thruster 0x8000 ahead but at least at
// 0x34000; never nearer than ten tiles to the right end (0x6C000 here).
TEST_F(NpcAct280Test, Type294KeepsAheadOfThePlayer)
{
	const struct
	{
		int player_x;
		unsigned int equip;
		int x;
	} cases[] = {{0x10000, 0, 0x2E000}, {0x20000, 0, 0x2E000}, {0x30000, 0, 0x3C000}, {0x62000, 0, 0x6C000}, {0x60000, 0, 0x6C000},
		{0x10000, MY_EQUIP_THRUST_4WAY, 0x34000}, {0x28000, MY_EQUIP_THRUST_4WAY, 0x34000}, {0x40000, MY_EQUIP_THRUST_4WAY, 0x48000},
		{0x66000, MY_EQUIP_THRUST_4WAY, 0x6C000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player x " << c.player_x << " equip " << c.equip);
		gMC.x = c.player_x;
		gMC.equip = c.equip;
		NPCHAR *npc = Make(294, FACING_LEFT, 1);
		Run(npc);
		EXPECT_EQ(npc->x, c.x);
	}
}

// The first block falls on the 25th frame; then one every 10 to 25 frames,
// a large (direction 0) or a small one (2), 0x1C000 above the player, a
// whole number of tiles from the rain's place: up to 11 either way, or 14
// with the four-way thruster.
TEST_F(NpcAct280Test, Type294DropsBlocksAboveThePlayer)
{
	const struct
	{
		unsigned int equip;
		int reach;
	} cases[] = {{0, 11}, {MY_EQUIP_THRUST_4WAY, 14}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "equip " << c.equip);
		spawns->clear();
		gMC.x = 0x30000;
		gMC.y = Y0;
		gMC.equip = c.equip;
		NPCHAR *npc = Make(294, FACING_LEFT, 1);
		Run(npc, 24);
		EXPECT_TRUE(spawns->empty());
		std::vector<int> when;
		for (int frame = 25; frame < 1500; ++frame)
		{
			const size_t before = spawns->size();
			Run(npc);
			if (spawns->size() != before)
				when.push_back(frame);
		}
		ASSERT_FALSE(when.empty());
		EXPECT_EQ(when.front(), 25);
		for (size_t i = 1; i < when.size(); ++i)
		{
			EXPECT_GE(when[i] - when[i - 1], 10);
			EXPECT_LE(when[i] - when[i - 1], 25);
		}
		int widest = 0;
		bool large = false, small = false;
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.type, 279);
			EXPECT_EQ(s.y, Y0 - 0x1C000);
			EXPECT_EQ((s.x - npc->x) % TILE, 0);
			widest = std::max(widest, std::abs(s.x - npc->x) / TILE);
			EXPECT_TRUE(s.direction == 0 || s.direction == 2) << s.direction;
			large = large || s.direction == 0;
			small = small || s.direction == 2;
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.parent, nullptr);
			EXPECT_EQ(s.start, NPC_DEBRIS_FIRST_SLOT);
		}
		EXPECT_EQ(widest, c.reach);
		EXPECT_TRUE(large);
		EXPECT_TRUE(small);
	}
}

// The block's place is drawn before its size.
TEST_F(NpcAct280Test, Type294DrawsTheBlocksPlaceFirst)
{
	const struct
	{
		unsigned int equip;
		int reach, draw, x;
	} cases[] = {{0, 11, 11, 0x3C000 + 11 * TILE}, {MY_EQUIP_THRUST_4WAY, 14, -14, 0x38000 - 14 * TILE}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "equip " << c.equip);
		spawns->clear();
		gMC.x = 0x30000;
		gMC.equip = c.equip;
		NPCHAR *npc = Make(294, FACING_LEFT, 1);
		npc->action_wait = 24;
		msvc_srand(SeedForFirstDraw(-c.reach, c.reach, c.draw));
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		EXPECT_EQ(spawns->front().x, c.x);
	}
}

// Each block takes three draws in turn: its place, then its size (an odd
// Random(0, 10) a large block, direction 0; an even one a small block,
// direction 2), then the rain's new wait Random(0, 15), so that the next
// block falls 25 - wait frames later.
TEST_F(NpcAct280Test, Type294DrawsPlaceThenSizeThenWait)
{
	const struct
	{
		unsigned int equip;
		int reach, place, size, wait;
		int x, direction, next;
	} cases[] = {{0, 11, -11, 3, 0, 0x3C000 - 11 * TILE, 0, 25}, {0, 11, 5, 4, 15, 0x3C000 + 5 * TILE, 2, 10},
		{0, 11, 0, 10, 7, 0x3C000, 2, 18}, {0, 11, 2, 0, 3, 0x3C000 + 2 * TILE, 2, 22},
		{MY_EQUIP_THRUST_4WAY, 14, 14, 1, 9, 0x38000 + 14 * TILE, 0, 16}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "draws " << c.place << ", " << c.size << ", " << c.wait);
		spawns->clear();
		gMC.x = 0x30000;
		gMC.y = Y0;
		gMC.equip = c.equip;
		NPCHAR *npc = Make(294, FACING_LEFT, 1);
		npc->action_wait = 24;
		SeedForDraws({{-c.reach, c.reach, c.place}, {0, 10, c.size}, {0, 15, c.wait}});
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		EXPECT_EQ(spawns->front().x, c.x);
		EXPECT_EQ(spawns->front().y, Y0 - 0x1C000);
		EXPECT_EQ(spawns->front().direction, c.direction);
		EXPECT_EQ(npc->action_wait, c.wait);
		Run(npc, c.next - 1);
		EXPECT_EQ(spawns->size(), 1u);
		Run(npc);
		EXPECT_EQ(spawns->size(), 2u);
	}
}

// --- 295, 296: the drifting scenery and its source -------------------------------

// Its direction picks the layer: 0 to 3 rise (the first at 1000 units a
// frame), 4 to 7 drift left, with a view box to match; the picture is the
// direction's layer (direction % 4). It does not move on its first frame;
// beyond direction 7 only the picture is chosen.
TEST_F(NpcAct280Test, Type295DriftsByItsLayer)
{
	const RECT pictures[4] = {{0, 0, 208, 64}, {32, 64, 144, 96}, {32, 96, 104, 128}, {104, 96, 144, 128}};
	const struct
	{
		int direction, vx, vy, view;
	} cases[] = {{0, 0, -1000, 0xD000}, {1, 0, -0x800, 0x7000}, {2, 0, -0x400, 0x4000}, {3, 0, -0x200, 0x2800},
		{4, -0x400, 0, 0xD000}, {5, -0x200, 0, 0x7000}, {6, -0x100, 0, 0x4000}, {7, -0x80, 0, 0x2800},
		{9, 0, 0, 0x1000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(295, c.direction);
		npc->view_box.front = 0x1000;
		npc->view_box.back = 0x1000;
		Run(npc);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->view_box.front, c.view);
		EXPECT_EQ(npc->view_box.back, c.view);
		EXPECT_TRUE(RectIs(npc->rect, pictures[c.direction % 4]));
		Run(npc, 3);
		EXPECT_EQ(npc->x, X0 + 3 * c.vx);
		EXPECT_EQ(npc->y, Y0 + 3 * c.vy);
	}
}

// It is gone once it is left of -0x8000 or above -0x4000.
TEST_F(NpcAct280Test, Type295LeavesAtTheTopOrTheLeft)
{
	const struct
	{
		int x, y;
		bool gone;
	} cases[] = {{-0x8000, 0, false}, {-0x8001, 0, true}, {0, -0x4000, false}, {0, -0x4001, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
		NPCHAR *npc = Make(295, 0, 1);
		npc->x = c.x;
		npc->y = c.y;
		Run(npc);
		EXPECT_EQ(npc->state == 0, c.gone);
	}
}

// The source lets go its first piece on its 17th frame, then one every 1 to
// 17 frames, of a random layer: facing left it spreads rising pieces (layer
// 0 to 3) up to ten tiles along its row, otherwise pieces drifting left
// (layer + 4) up to seven tiles up or down its column, each from the start
// slot of its layer, so that near layers are drawn over far ones.
TEST_F(NpcAct280Test, Type296LetsGoScenery)
{
	const struct
	{
		int direction, reach_x, reach_y, first_direction;
		int starts[4];
	} cases[] = {{FACING_LEFT, 10, 0, 0, {384, 128, 64, 0}}, {FACING_RIGHT, 0, 7, 4, {128, 85, 64, 0}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		NPCHAR *npc = Make(296, c.direction);
		Run(npc, 16);
		EXPECT_TRUE(spawns->empty());
		std::vector<int> when;
		for (int frame = 17; frame < 1000; ++frame)
		{
			const size_t before = spawns->size();
			Run(npc);
			if (spawns->size() != before)
				when.push_back(frame);
		}
		ASSERT_FALSE(when.empty());
		EXPECT_EQ(when.front(), 17);
		for (size_t i = 1; i < when.size(); ++i)
		{
			EXPECT_GE(when[i] - when[i - 1], 1);
			EXPECT_LE(when[i] - when[i - 1], 17);
		}
		bool layers[4] = {false, false, false, false};
		int widest_x = 0, widest_y = 0;
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.type, 295);
			const int layer = s.direction - c.first_direction;
			ASSERT_TRUE(layer >= 0 && layer < 4) << s.direction;
			layers[layer] = true;
			EXPECT_EQ(s.start, c.starts[layer]) << "layer " << layer;
			EXPECT_EQ((s.x - X0) % TILE, 0);
			EXPECT_EQ((s.y - Y0) % TILE, 0);
			widest_x = std::max(widest_x, std::abs(s.x - X0) / TILE);
			widest_y = std::max(widest_y, std::abs(s.y - Y0) / TILE);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
		}
		EXPECT_EQ(widest_x, c.reach_x);
		EXPECT_EQ(widest_y, c.reach_y);
		EXPECT_TRUE(layers[0] && layers[1] && layers[2] && layers[3]);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
	}
}

// Each piece takes three draws in turn: the source's new wait Random(0, 16)
// (the next piece 17 - wait frames later), the layer Random(0, 100) % 4,
// then the offset in tiles: Random(-10, 10) along its row facing left,
// Random(-7, 7) up or down otherwise.
TEST_F(NpcAct280Test, Type296DrawsWaitThenLayerThenOffset)
{
	const struct
	{
		int direction, wait, layer_draw, offset;
		int piece_direction, start, dx, dy, next;
	} cases[] = {{FACING_LEFT, 16, 0, -10, 0, 384, -10 * TILE, 0, 1}, {FACING_LEFT, 0, 99, 10, 3, 0, 10 * TILE, 0, 17},
		{FACING_LEFT, 7, 41, 4, 1, 128, 4 * TILE, 0, 10}, {FACING_RIGHT, 5, 57, -7, 5, 85, 0, -7 * TILE, 12},
		{FACING_RIGHT, 9, 42, 3, 6, 64, 0, 3 * TILE, 8}, {FACING_RIGHT, 2, 100, 7, 4, 128, 0, 7 * TILE, 15}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " draws " << c.wait << ", " << c.layer_draw
										<< ", " << c.offset);
		spawns->clear();
		NPCHAR *npc = Make(296, c.direction);
		npc->action_wait = 16;
		const int reach = c.direction == FACING_LEFT ? 10 : 7;
		SeedForDraws({{0, 16, c.wait}, {0, 100, c.layer_draw}, {-reach, reach, c.offset}});
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		const Spawn &s = spawns->front();
		EXPECT_EQ(s.type, 295);
		EXPECT_EQ(s.direction, c.piece_direction);
		EXPECT_EQ(s.start, c.start);
		EXPECT_EQ(s.x, X0 + c.dx);
		EXPECT_EQ(s.y, Y0 + c.dy);
		EXPECT_EQ(npc->action_wait, c.wait);
		Run(npc, c.next - 1);
		EXPECT_EQ(spawns->size(), 1u);
		Run(npc);
		EXPECT_EQ(spawns->size(), 2u);
	}
}

// --- 297: the rider ---------------------------------------------------------------

// The rider sits a tile right of and half a tile below its carrier, wherever
// the carrier goes; without a carrier it stays where it is.
TEST_F(NpcAct280Test, Type297RidesItsCarrier)
{
	NPCHAR *carrier = Place(100, 0, 0x50000, 0x20000);
	NPCHAR *npc = Make(297);
	npc->parent = carrier;
	Run(npc);
	EXPECT_EQ(npc->x, 0x52000);
	EXPECT_EQ(npc->y, 0x21000);
	EXPECT_TRUE(RectIs(npc->rect, {112, 48, 128, 64}));
	carrier->x -= 0x3000;
	carrier->y += 0x800;
	Run(npc);
	EXPECT_EQ(npc->x, 0x4F000);
	EXPECT_EQ(npc->y, 0x21800);

	NPCHAR *alone = Make(297, FACING_LEFT, 0, 171);
	Run(alone, 3);
	EXPECT_EQ(alone->x, X0);
	EXPECT_EQ(alone->y, Y0);
	EXPECT_TRUE(RectIs(alone->rect, {112, 48, 128, 64}));
}

// --- 298: the scripted character --------------------------------------------------

// It stands 0x1000 higher than placed. Each gesture shows its two pictures
// in turns, seven frames each, eight times over; the first ends standing
// (state 1, frame 0), the second holding its first picture (state 30).
TEST_F(NpcAct280Test, Type298GesturesEightTimes)
{
	const RECT pictures[8] = {{72, 128, 88, 160}, {88, 128, 104, 160}, {104, 128, 120, 160}, {72, 128, 88, 160},
		{120, 128, 136, 160}, {72, 128, 88, 160}, {104, 160, 120, 192}, {120, 160, 136, 192}};
	NPCHAR *npc = Make(298);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 - 0x1000);
	EXPECT_TRUE(RectIs(npc->rect, pictures[0]));

	const struct
	{
		int state, first, rest_state;
	} cases[] = {{10, 0, 1}, {40, 6, 30}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		npc->action_no = c.state;
		int second_picture = 0;
		int frames = 0;
		while (npc->action_no != c.rest_state && frames < 300)
		{
			Run(npc);
			++frames;
			ASSERT_TRUE(npc->anim_frame == c.first || npc->anim_frame == c.first + 1) << npc->anim_frame;
			EXPECT_TRUE(RectIs(npc->rect, pictures[npc->anim_frame]));
			if (npc->anim_frame == c.first + 1)
				++second_picture;
		}
		EXPECT_EQ(npc->action_no, c.rest_state);
		EXPECT_EQ(second_picture, 8 * 7);
		EXPECT_EQ(npc->counter1, 8);
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, pictures[c.first]));
	}
	npc->action_no = 30;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, pictures[6]));
}

// Told to walk (state 20) it steps 0x100 right every frame, its walking
// pictures 2 to 5 eleven frames each.
TEST_F(NpcAct280Test, Type298WalksRight)
{
	NPCHAR *npc = Make(298, FACING_LEFT, 20);
	std::vector<int> frames;
	for (int i = 0; i < 46; ++i)
	{
		Run(npc);
		if (frames.empty() || frames.back() != npc->anim_frame)
			frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 2}));
	EXPECT_EQ(npc->x, X0 + 46 * 0x100);
	EXPECT_EQ(npc->y, Y0);
}

// --- 299: the bobbing figure -------------------------------------------------------

// It bobs 0x40 a frame, 50 frames up and 50 down, between 0xC40 above and
// 0x40 below its place. Placed facing left it shows its other picture and is
// 25 frames ahead of the others.
TEST_F(NpcAct280Test, Type299BobsOutOfStep)
{
	const struct
	{
		int direction;
		RECT rect;
		int first_top, first_bottom;
	} cases[] = {{FACING_LEFT, {48, 0, 96, 48}, 24, 74}, {FACING_RIGHT, {0, 0, 48, 48}, 49, 99}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(299, c.direction);
		int top = Y0, bottom = -1;
		int top_at = 0, bottom_at = 0;
		for (int frame = 1; frame <= 120; ++frame)
		{
			Run(npc);
			EXPECT_TRUE(RectIs(npc->rect, c.rect));
			if (npc->y < top)
			{
				top = npc->y;
				top_at = frame;
			}
			if (npc->y > bottom)
			{
				bottom = npc->y;
				bottom_at = frame;
			}
		}
		EXPECT_EQ(top, Y0 - 0xC40);
		EXPECT_EQ(bottom, Y0 + 0x40);
		EXPECT_EQ(top_at, c.first_top);
		EXPECT_EQ(bottom_at, c.first_bottom);
	}
}

} // namespace
} // namespace npctest
