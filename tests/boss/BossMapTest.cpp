// Boss parts against tiles: water tiles are walls to them, currents and the
// NPC-only solid tiles do nothing, large parts test the ring of 16 cells
// around their cell, and there is no water-line test. The map's tile numbers
// equal their attributes.
#include "BossFixture.h"

#include <ostream>

#include "Back.h"
#include "Map.h"
#include "MycHit.h"

namespace bosstest
{
namespace
{

constexpr int kMapSize = 8;

struct MapCase
{
	const char *name;
	int tx, ty; // the one non-empty cell
	unsigned char attribute;
	int size_class;
	int box; // hit box back and top
	unsigned short attr_bits;
	int x, y; // start
	unsigned int flags;
	int end_x;
};

void PrintTo(const MapCase &c, std::ostream *os)
{
	*os << c.name;
}

class BossMapTest : public BossTest, public testing::WithParamInterface<MapCase>
{
protected:
	void SetUp() override
	{
		BossTest::SetUp();
		saved_map = gMap;
		saved_water = gWaterY;
		cells.assign(kMapSize * kMapSize, 0);
		gMap.tiles = cells.data();
		gMap.width = kMapSize;
		gMap.height = kMapSize;
		for (int i = 0; i < 256; ++i)
			gMap.attributes[i] = static_cast<unsigned char>(i);
		gWaterY = 0; // a water line above everything: bosses ignore it
	}

	void TearDown() override
	{
		gMap = saved_map;
		gWaterY = saved_water;
		BossTest::TearDown();
	}

	MAP_STATE saved_map;
	int saved_water;
	std::vector<unsigned char> cells;
};

TEST_P(BossMapTest, Judges)
{
	const MapCase c = GetParam();
	cells[static_cast<size_t>(c.ty * kMapSize + c.tx)] = c.attribute;
	NPCHAR &part = gBoss[6];
	part.state = STATE_ALIVE;
	part.size_class = c.size_class;
	part.attr_bits = c.attr_bits;
	part.hit_box = {0x300, c.box, c.box, 0x1000};
	part.x = c.x;
	part.y = c.y;
	part.hit_flags = 0x40000000;

	HitBossMap();

	EXPECT_EQ(part.hit_flags, c.flags);
	EXPECT_EQ(part.x, c.end_x);
	EXPECT_EQ(part.y, c.y);
}

// A part whose right edge lies 0x800 into cell (3, 2) is pushed out of it.
constexpr int kNearX = 0x4800;
constexpr int kY = 0x4000;

MapCase Right(const char *name, unsigned char attribute, unsigned int flags, unsigned short bits = 0)
{
	return MapCase{name, 3, 2, attribute, 1, 0x1000, bits, kNearX, kY, flags,
		(flags & HIT_WALL_RIGHT) ? 0x4000 : kNearX};
}

INSTANTIATE_TEST_SUITE_P(Cases, BossMapTest,
	testing::Values(Right("water_02_is_a_wall", 0x02, HIT_WALL_RIGHT),
		Right("water_60_is_a_wall", 0x60, HIT_WALL_RIGHT),
		Right("block_61", 0x61, HIT_WALL_RIGHT),
		Right("block_64", 0x64, HIT_WALL_RIGHT),
		Right("block_05", 0x05, HIT_WALL_RIGHT),
		Right("block_41", 0x41, HIT_WALL_RIGHT),
		Right("block_43", 0x43, HIT_WALL_RIGHT),
		Right("block_44", 0x44, HIT_WALL_RIGHT),
		Right("pass_44", 0x44, 0, NPC_ATTR_PASS_44),
		// Solid to NPCs, nothing to bosses.
		Right("npc_block_03_passes", 0x03, 0),
		Right("npc_block_04_passes", 0x04, 0),
		Right("water_62_nothing", 0x62, 0),
		Right("current_nothing", 0x80, 0),
		Right("water_current_nothing", 0xA0, 0),
		// A floor slope always gives its kind; the water variant adds water.
		Right("slope_e_kind_bit", 0x54, HIT_TRIANGLE_E),
		Right("water_slope_e", 0x74, HIT_TRIANGLE_E | HIT_WATER),
		// Inside its own water cell, not pushed: water only.
		MapCase{"inside_water", 2, 2, 0x02, 1, 0x1000, 0, 0x4000, kY, HIT_WATER, 0x4000},
		MapCase{"inside_03", 2, 2, 0x03, 1, 0x1000, 0, 0x4000, kY, 0, 0x4000},
		// Cell (1, 1) is the (-1, -1) offset: large parts only.
		MapCase{"large_tests_up_left", 1, 1, 0x41, 3, 0x1800, 0, 0x4000, kY, HIT_WALL_LEFT, 0x4800},
		MapCase{"medium_does_not", 1, 1, 0x41, 2, 0x1800, 0, 0x4000, kY, 0, 0x4000},
		// Cell (4, 1) is the last offset (2, -1).
		MapCase{"large_tests_up_right", 4, 1, 0x41, 3, 0x1800, 0, 0x5C00, kY, HIT_WALL_RIGHT, 0x5800},
		MapCase{"no_map_keeps_flags", 3, 2, 0x41, 1, 0x1000, NPC_ATTR_NO_MAP, kNearX, kY, 0x40000000, kNearX}),
	[](const testing::TestParamInfo<MapCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace bosstest
