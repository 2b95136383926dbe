// NPCs against tiles: blocks, 0x44, slopes, water, the water line and
// currents, for small and large NPCs, on a map whose tile numbers equal
// their attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Back.h"
#include "Map.h"
#include "MycHit.h"
#include "NpcEngineSupport.h"
#include "NpcHit.h"

namespace
{

// Side of the square test map in tiles. Run indexes cells with it unchecked, so every tile
// coordinate in a case must stay within 0 to 7.
constexpr int kMapSize = 8;

// One non-empty cell of the map; cells a case does not list keep attribute 0.
struct Tile
{
	int x, y;
	unsigned char attribute;
};

// One row of the table: the map, the NPC before the pass and what must be left after it. Rows are
// filled by position, so a field added or moved here shifts the values of every row below.
struct MapCase
{
	// Becomes the test's name in the suite, so it must be unique there and hold only letters,
	// digits and underscores; cases built by hand in the other tests leave it empty.
	const char *name;
	std::vector<Tile> tiles;
	// Chooses how many tiles are tested: the cases expect four for classes 1 and 2, nine for 3 and
	// 4.
	int size_class;
	unsigned short attr_bits;
	int x, y, vx, vy;
	// The whole expected value of hit_flags, not a mask, so an extra bit fails the case too.
	unsigned int flags;
	// Position and speed after the pass. In floor_block the NPC at y 0x4200 reaches down to
	// 0x5200, 0x200 into the tile whose top is 0x5000, so it ends at 0x4000 with vy 0.
	int end_x, end_y, end_vx, end_vy;
};

class NpcMapTest : public npctest::NpcTest, public testing::WithParamInterface<MapCase>
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		// Saved before the next lines overwrite the global map, so that TearDown can put it back.
		saved_map = gMap;
		saved_water = gWaterY;
		cells.assign(kMapSize * kMapSize, 0);
		// The map borrows the vector's memory: cells may be refilled but not resized while a test
		// runs, or this pointer would dangle.
		gMap.tiles = cells.data();
		gMap.width = kMapSize;
		gMap.height = kMapSize;
		// With each tile number mapped to itself, a case can write the attribute straight into the
		// map.
		for (int i = 0; i < 256; ++i)
			gMap.attributes[i] = static_cast<unsigned char>(i);
		// Far below every position used here, so water flags come from tiles alone unless a test
		// moves the line.
		gWaterY = 0x7FFFFFF;
	}

	void TearDown() override
	{
		// Restored while cells still exists, so the global map does not outlive the memory it
		// points to.
		gMap = saved_map;
		gWaterY = saved_water;
		NpcTest::TearDown();
	}

	// Lays the tiles, rebuilds the NPC from zero and makes one map pass, with no movement step: a
	// changed position is the push of a tile. Tiles of an earlier call stay in place, so a test
	// that needs a clean map must clear cells itself.
	NPCHAR *Run(const MapCase &c)
	{
		for (const Tile &t : c.tiles)
			cells[static_cast<size_t>(t.y * kMapSize + t.x)] = t.attribute;
		NPCHAR *npc = &gNPC[40];
		*npc = NPCHAR{};
		npc->state = STATE_ALIVE;
		npc->size_class = c.size_class;
		npc->attr_bits = c.attr_bits;
		// An asymmetric box: only back, top and bottom count.
		npc->hit_box = {0x300, 0x1000, 0x1000, 0x1000};
		npc->x = c.x;
		npc->y = c.y;
		npc->vx = c.vx;
		npc->vy = c.vy;
		// A marker from before the pass. Cases that meet the map expect it gone, which shows that
		// old flags are cleared; no_map_keeps_old_flags expects it to survive.
		npc->hit_flags = 0x40000000;
		HitNpCharMap();
		return npc;
	}

	// Owns the tiles of the test map, row by row: tile (x, y) is at y * 8 + x.
	std::vector<unsigned char> cells;
	MAP_STATE saved_map{};
	int saved_water = 0;
};

TEST_P(NpcMapTest, FlagsPositionAndSpeed)
{
	const MapCase &c = GetParam();
	const NPCHAR *npc = Run(c);
	EXPECT_EQ(npc->hit_flags, c.flags) << std::hex << npc->hit_flags;
	EXPECT_EQ(npc->x, c.end_x);
	EXPECT_EQ(npc->y, c.end_y);
	EXPECT_EQ(npc->vx, c.end_vx);
	EXPECT_EQ(npc->vy, c.end_vy);
}

// Tile (2, 2) has its centre at (0x4000, 0x4000); the box is 0x1000 on
// every side that counts.
INSTANTIATE_TEST_SUITE_P(Npc, NpcMapTest,
	testing::Values(
		MapCase{"floor_block", {{2, 3, 0x41}}, 1, 0, 0x4000, 0x4200, 0x100, 0x300,
			HIT_FLOOR, 0x4000, 0x4000, 0x100, 0},
		MapCase{"floor_edge_exact_is_not_floor", {{2, 3, 0x41}}, 1, 0, 0x4000, 0x4000, 0, 0x300,
			0, 0x4000, 0x4000, 0, 0x300},
		MapCase{"solid_03", {{2, 3, 0x03}}, 2, 0, 0x4000, 0x4200, 0, 0x300,
			HIT_FLOOR, 0x4000, 0x4000, 0, 0},
		MapCase{"ceiling_block_zeroes_vy", {{2, 2, 0x05}}, 1, 0, 0x4000, 0x5E00, 0, 0x100,
			HIT_CEILING, 0x4000, 0x6000, 0, 0},
		MapCase{"wall_right_keeps_vx", {{3, 2, 0x41}}, 1, 0, 0x4200, 0x4000, 0x400, 0,
			HIT_WALL_RIGHT, 0x4000, 0x4000, 0x400, 0},
		// The side band reaches 0xA00 from the tile's centre line.
		MapCase{"wall_band_is_0xA00", {{3, 2, 0x41}}, 1, 0, 0x4200, 0x2700, 0x400, 0,
			HIT_WALL_RIGHT, 0x4000, 0x2700, 0x400, 0},
		MapCase{"wall_band_edge_exact", {{3, 2, 0x41}}, 1, 0, 0x4200, 0x2600, 0x400, 0,
			0, 0x4200, 0x2600, 0x400, 0},
		MapCase{"wall_left_keeps_vx", {{1, 2, 0x43}}, 1, 0, 0x3E00, 0x4000, -0x400, 0,
			HIT_WALL_LEFT, 0x4000, 0x4000, -0x400, 0},
		MapCase{"block_44_stops_npcs", {{2, 3, 0x44}}, 1, 0, 0x4000, 0x4200, 0, 0x300,
			HIT_FLOOR, 0x4000, 0x4000, 0, 0},
		MapCase{"block_44_passed_with_bit", {{2, 3, 0x44}}, 1, NPC_ATTR_PASS_44, 0x4000, 0x4200, 0, 0x300,
			0, 0x4000, 0x4200, 0, 0x300},
		MapCase{"damage_42_is_empty", {{2, 3, 0x42}}, 1, 0, 0x4000, 0x4200, 0, 0x300,
			0, 0x4000, 0x4200, 0, 0x300},
		// The water test sees the position the block left: not in water.
		MapCase{"block_then_water_on_new_position", {{2, 3, 0x61}}, 1, 0, 0x4000, 0x4200, 0, 0x300,
			HIT_FLOOR, 0x4000, 0x4000, 0, 0},
		// Embedded in the middle of the block: no push, but water.
		MapCase{"block_then_water_04", {{2, 2, 0x04}}, 1, 0, 0x4000, 0x4000, 0, 0,
			HIT_WATER, 0x4000, 0x4000, 0, 0},
		MapCase{"water_tile_near", {{3, 3, 0x02}}, 1, 0, 0x4401, 0x4401, 0, 0,
			HIT_WATER, 0x4401, 0x4401, 0, 0},
		// Right edge 0x5400 is not beyond 0x6000 - 0xC00.
		MapCase{"water_tile_too_far", {{3, 3, 0x60}}, 1, 0, 0x4400, 0x4401, 0, 0,
			0, 0x4400, 0x4401, 0, 0},
		MapCase{"water_tile_62", {{2, 2, 0x62}}, 1, 0, 0x4000, 0x4000, 0, 0,
			HIT_WATER, 0x4000, 0x4000, 0, 0},
		MapCase{"floor_slope_e", {{2, 3, 0x54}}, 1, 0, 0x4600, 0x4D00, 0, 0x200,
			HIT_FLOOR | HIT_SLOPE_FALL | HIT_TRIANGLE_E, 0x4600, 0x4B00, 0, 0},
		MapCase{"floor_slope_g_in_water", {{2, 3, 0x76}}, 1, 0, 0x4600, 0x5600, 0, 0x200,
			HIT_FLOOR | HIT_SLOPE_RISE | HIT_TRIANGLE_G | HIT_WATER, 0x4600, 0x5500, 0, 0},
		MapCase{"floor_slope_kind_bit_untouched", {{3, 2, 0x57}}, 1, 0, 0x4000, 0x4000, 0, 0x200,
			HIT_TRIANGLE_H, 0x4000, 0x4000, 0, 0x200},
		// Slope F alone takes a centre on its tile's left edge.
		MapCase{"slope_f_left_edge", {{3, 3, 0x55}}, 1, 0, 0x5000, 0x5200, 0, 0x200,
			HIT_FLOOR | HIT_SLOPE_FALL | HIT_TRIANGLE_F, 0x5000, 0x5000, 0, 0},
		MapCase{"slope_e_left_edge", {{3, 3, 0x54}}, 1, 0, 0x5000, 0x5200, 0, 0x200,
			HIT_TRIANGLE_E, 0x5000, 0x5200, 0, 0x200},
		MapCase{"ceiling_slope_a", {{2, 2, 0x50}}, 1, 0, 0x4000, 0x5400, 0, -0x300,
			HIT_CEILING, 0x4000, 0x5800, 0, 0},
		MapCase{"ceiling_slope_d_keeps_positive_vy", {{2, 2, 0x53}}, 1, 0, 0x4400, 0x5400, 0, 0x100,
			HIT_CEILING, 0x4400, 0x5A00, 0, 0x100},
		MapCase{"currents_without_overlap", {{3, 3, 0x80}, {2, 3, 0x83}}, 1, 0, 0x4000, 0x4000, 0, 0,
			HIT_VECT_LEFT | HIT_VECT_DOWN, 0x4000, 0x4000, 0, 0},
		MapCase{"water_current", {{3, 2, 0xA2}, {2, 2, 0xA1}}, 2, 0, 0x4000, 0x4000, 0, 0,
			HIT_VECT_RIGHT | HIT_VECT_UP | HIT_WATER, 0x4000, 0x4000, 0, 0},
		MapCase{"no_map_keeps_old_flags", {{2, 3, 0x41}, {3, 3, 0x80}}, 1, NPC_ATTR_NO_MAP, 0x4000, 0x4200, 0, 0x300,
			0x40000000, 0x4000, 0x4200, 0, 0x300},
		MapCase{"large_block_below", {{2, 3, 0x41}}, 3, 0, 0x4000, 0x4200, 0, 0x300,
			HIT_FLOOR, 0x4000, 0x4000, 0, 0}),
	[](const testing::TestParamInfo<MapCase> &info) { return std::string(info.param.name); });

// Finds the tested cells by probing one at a time. The expected block starts at x / 0x2000 for
// small NPCs and (x - 0x1000) / 0x2000 for large ones, likewise for y: 0x5FFF gives 2, while a
// large NPC at 0x4FFF gives 1 and at 0x5000 gives 2.
TEST_F(NpcMapTest, SmallNpcsTestFourTilesLargeOnesNine)
{
	// A current in every cell of the 5 x 5 block around tile (2, 2): the
	// cells that set their bit are the cells tested.
	struct
	{
		int size_class;
		int x, y;
		std::vector<std::pair<int, int>> seen;
	} cases[] = {
		{1, 0x4000, 0x4000, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
		{2, 0x5FFF, 0x5FFF, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
		{3, 0x4000, 0x4000, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
		{3, 0x4FFF, 0x4FFF, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
		{4, 0x5000, 0x5000, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
	};
	for (const auto &c : cases)
	{
		// Tiles 0 to 5 on both axes take in every expected block and cells around it, so a search
		// that reaches too far fails as well as one that stops short.
		for (int ty = 0; ty < 6; ++ty)
		{
			for (int tx = 0; tx < 6; ++tx)
			{
				// Run only adds tiles; without this the currents of earlier probes would still set
				// the flag.
				std::fill(cells.begin(), cells.end(), 0);
				// The end values are left at zero because only hit_flags is read here.
				MapCase one{"", {{tx, ty, 0x80}}, c.size_class, 0, c.x, c.y, 0, 0, 0, 0, 0, 0, 0};
				const bool expected = std::find(c.seen.begin(), c.seen.end(), std::make_pair(tx, ty)) != c.seen.end();
				EXPECT_EQ(Run(one)->hit_flags == HIT_VECT_LEFT, expected)
					<< "size " << c.size_class << " tile " << tx << "," << ty;
			}
		}
	}
}

// The bound is 0x800 below the line and is itself excluded: with the line at 0x3000, y 0x3800 is
// dry and 0x3801 is in water. The map has no tiles, so the line alone can set the flag.
TEST_F(NpcMapTest, WaterLineCountsOnlyWellBelowIt)
{
	gWaterY = 0x3000;
	MapCase c{"", {}, 1, 0, 0x4000, 0x3800, 0, 0, 0, 0, 0, 0, 0};
	EXPECT_EQ(Run(c)->hit_flags, 0u);
	c.y = 0x3801;
	EXPECT_EQ(Run(c)->hit_flags, static_cast<unsigned int>(HIT_WATER));
}

// The first pass runs on a living NPC and pushes it up to 0x4000. It is then put back into the
// floor with state 0, where a second push would show in y, and the 7 would be lost if its flags
// were rebuilt.
TEST_F(NpcMapTest, DeadNpcsAreLeftAlone)
{
	MapCase c{"", {{2, 3, 0x41}}, 1, 0, 0x4000, 0x4200, 0, 0x300, 0, 0, 0, 0, 0};
	NPCHAR *npc = Run(c);
	npc->state = 0;
	npc->y = 0x4200;
	npc->hit_flags = 7;
	HitNpCharMap();
	EXPECT_EQ(npc->y, 0x4200);
	EXPECT_EQ(npc->hit_flags, 7u);
}

} // namespace
