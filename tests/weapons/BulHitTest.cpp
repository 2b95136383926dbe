// Bullets against tiles: the flags of the four tiles around a bullet,
// breaking tiles, ending on walls and slopes, and pushing bouncing bullets
// out. The map is 8 x 8 tiles whose tile numbers equal their attributes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "BulHit.h"
#include "Bullet.h"
#include "Caret.h"
#include "Map.h"
#include "MycHit.h"
#include "WeaponSpySupport.h"

namespace
{

using weapontest::CallsOf;
using Lines = std::vector<std::string>;

constexpr int kMapSize = 8;
// Tile (2, 2) has its centre at (kB, kB); the line between it and tile (3, 3)
// lies at kB + 0x1000.
constexpr int kB = 0x4000;
constexpr int kMid = kB + 0x1000;

// Kinds by what they do on the map.
enum
{
	KIND_PLAIN = 4,   // breaks 0x43 and ends; block box 2 px
	KIND_BREAKS = 10, // breaks 0x43 and ends
	KIND_BOUNCES = 7, // pushed out of walls; block box 4 x 2 px
	KIND_CHARGE = 37, // flies through 0x43, breaking it
	KIND_NO_MAP = 24,
	KIND_WAVE = 1 // no map collision either
};

std::string At(const char *what, std::initializer_list<int> args)
{
	std::string line = what;
	for (int arg : args)
		line += " " + std::to_string(arg);
	return line;
}

class BulHitTest : public testing::Test
{
protected:
	void SetUp() override
	{
		saved_map = gMap;
		cells.assign(kMapSize * kMapSize, 0);
		gMap.tiles = cells.data();
		gMap.width = kMapSize;
		gMap.height = kMapSize;
		for (int i = 0; i < 256; ++i)
			gMap.attributes[i] = static_cast<unsigned char>(i);
		InitBullet();
		InitCaret();
		weapontest::StartSpying();
	}

	void TearDown() override
	{
		weapontest::StopSpying();
		gMap = saved_map;
	}

	void Put(int x, int y, unsigned char attribute) { cells[y * kMapSize + x] = attribute; }
	unsigned char Tile(int x, int y) const { return cells[y * kMapSize + x]; }

	// A bullet of `kind` in slot 0, then one run of the pass.
	BULLET &Run(int kind, int x, int y)
	{
		SetBullet(kind, x, y, FACING_RIGHT);
		weapontest::ClearCalls();
		HitBulletMap();
		return gBul[0];
	}

	std::vector<unsigned char> cells;
	MAP_STATE saved_map;
};

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case> &info)
{
	std::string name = info.param.name;
	for (char &ch : name)
		if (!isalnum(static_cast<unsigned char>(ch)))
			ch = '_';
	return name;
}

// Weapon 1's bullets carry the no-map bit too: they neither stop on walls
// nor break tiles.
TEST_F(BulHitTest, NoMapBulletKeepsNoFlagsInsideWalls)
{
	for (int x = 1; x <= 4; ++x)
		for (int y = 1; y <= 4; ++y)
			Put(x, y, 0x41);
	Put(3, 3, 0x43);
	for (int kind : {KIND_NO_MAP, KIND_WAVE})
	{
		InitBullet();
		BULLET &bul = gBul[0];
		SetBullet(kind, kB + 0x1800, kB + 0x1800, FACING_RIGHT);
		bul.hit_flags = 0xFFFF;
		HitBulletMap();
		EXPECT_EQ(bul.hit_flags, 0u) << kind;
		EXPECT_TRUE(bul.state & STATE_ALIVE) << kind;
	}
	EXPECT_EQ(Tile(3, 3), 0x43);
	EXPECT_TRUE(CallsOf("sound").empty());
}

TEST_F(BulHitTest, FreeBulletsAreLeftAlone)
{
	Put(2, 2, 0x41);
	gBul[5].x = gBul[5].y = kB;
	gBul[5].block_w = gBul[5].block_h = 0x400;
	gBul[5].hit_flags = 0x1234;
	HitBulletMap();
	EXPECT_EQ(gBul[5].hit_flags, 0x1234u);
	EXPECT_TRUE(CallsOf("sound").empty());
}

// A 0x44 tile only blocks NPCs: the bullet learns of it and flies on.
TEST_F(BulHitTest, NpcOnlyBlockGivesOnlyTheBlockBit)
{
	for (unsigned char attribute : {0x44, 0x64})
	{
		InitBullet();
		Put(3, 2, attribute);
		const BULLET &bul = Run(KIND_PLAIN, kB + 0x1000, kB);
		EXPECT_EQ(bul.hit_flags, static_cast<unsigned int>(HIT_BLOCK)) << int(attribute);
		EXPECT_TRUE(bul.state & STATE_ALIVE);
		EXPECT_TRUE(CallsOf("sound").empty());
	}
}

// ---------------------------------------------------------------------------
// Breakable tiles

struct BreakCase
{
	const char *name;
	int kind;
	int x, y;
	bool alive; // the bullet flies on
	bool ended; // the map's end effects follow the break (sound 28, spark)
	unsigned int bits;
};

class BulHitBreakTest : public BulHitTest, public testing::WithParamInterface<BreakCase>
{
};

// The breakable tile is (3, 3), right of and below the bullet's tile.
const BreakCase kBreakCases[] = {
	// The box reaches into the tile's corner but not into its wall bands.
	{"corner breaks without end effects", KIND_BREAKS, kMid, kMid, false, false, HIT_BLOCK},
	{"deep hit also ends on the wall", KIND_PLAIN, kMid + 0x800, kMid + 0x800, false, true,
		HIT_BLOCK | HIT_WALL_RIGHT | HIT_FLOOR},
	{"charge shot breaks and flies on", KIND_CHARGE, kMid + 0x800, kMid + 0x800, true, false, HIT_BLOCK},
};

TEST_P(BulHitBreakTest, TileIsBroken)
{
	const BreakCase &c = GetParam();
	Put(3, 3, 0x43);
	const BULLET &bul = Run(c.kind, c.x, c.y);

	EXPECT_EQ(bul.hit_flags, c.bits);
	EXPECT_EQ((bul.state & STATE_ALIVE) != 0, c.alive);
	EXPECT_EQ(Tile(3, 3), 0x42);

	Lines sounds{"sound 12"};
	Lines carets{At("caret", {c.x, c.y, 2, 0})};
	if (c.ended)
	{
		sounds.push_back("sound 28");
		carets.push_back(At("caret", {c.x, c.y, 2, 2}));
	}
	EXPECT_EQ(CallsOf("sound"), sounds);
	EXPECT_EQ(CallsOf("caret"), carets);

	// Four puffs of smoke from the tile's centre.
	const std::vector<std::string> npcs = CallsOf("npc");
	ASSERT_EQ(npcs.size(), 4u);
	for (const std::string &line : npcs)
	{
		int type, x, y, vx, vy, direction, start;
		ASSERT_EQ(sscanf(line.c_str(), "npc %d %d %d %d %d %d %d", &type, &x, &y, &vx, &vy, &direction, &start), 7);
		EXPECT_EQ(type, 4);
		EXPECT_EQ(x, 3 * 0x2000);
		EXPECT_EQ(y, 3 * 0x2000);
		EXPECT_LE(vx < 0 ? -vx : vx, 0x200);
		EXPECT_LE(vy < 0 ? -vy : vy, 0x200);
		EXPECT_EQ(direction, 0);
		EXPECT_EQ(start, 0x100);
	}
}

INSTANTIATE_TEST_SUITE_P(Tiles, BulHitBreakTest, testing::ValuesIn(kBreakCases), CaseName<BreakCase>);

// A bullet that cannot break tiles treats 0x43 as a wall.
TEST_F(BulHitTest, BreakableTileIsAWallToOtherBullets)
{
	Put(3, 3, 0x43);
	const BULLET &bul = Run(KIND_BOUNCES, kMid + 0x800, kMid + 0x800);
	EXPECT_EQ(Tile(3, 3), 0x43);
	EXPECT_TRUE(CallsOf("npc").empty());
	EXPECT_EQ(bul.hit_flags, static_cast<unsigned int>(HIT_BLOCK | HIT_WALL_RIGHT | HIT_FLOOR));
}

// ---------------------------------------------------------------------------
// Walls: ending or sliding

struct WallCase
{
	const char *name;
	std::vector<std::pair<int, int>> tiles; // cells made walls
	int kind;
	int x, y;
	unsigned int bits;
	bool alive;
	int want_x, want_y; // after the push-out (a bouncing bullet)
};

class BulHitWallTest : public BulHitTest, public testing::WithParamInterface<WallCase>
{
};

const WallCase kWallCases[] = {
	// Bouncing fire ball (block box 0x800 x 0x400) pushed out to the line.
	{"slides off left wall", {{2, 2}, {2, 3}}, KIND_BOUNCES, kMid + 0x600, kMid, HIT_BLOCK | HIT_WALL_LEFT, true,
		kMid + 0x800, kMid},
	{"slides off right wall", {{3, 2}, {3, 3}}, KIND_BOUNCES, kMid - 0x600, kMid, HIT_BLOCK | HIT_WALL_RIGHT, true,
		kMid - 0x800, kMid},
	{"slides off ceiling", {{2, 2}, {3, 2}}, KIND_BOUNCES, kMid, kMid + 0x200, HIT_BLOCK | HIT_CEILING, true, kMid,
		kMid + 0x400},
	{"slides off floor", {{2, 3}, {3, 3}}, KIND_BOUNCES, kMid, kMid - 0x200, HIT_BLOCK | HIT_FLOOR, true, kMid,
		kMid - 0x400},
	// In a corner the left wall is chosen first.
	{"corner pushes off left wall first", {{2, 2}, {2, 3}, {3, 2}}, KIND_BOUNCES, kMid + 0x600, kMid + 0x200,
		HIT_BLOCK | HIT_WALL_LEFT | HIT_CEILING, true, kMid + 0x800, kMid + 0x200},
	// A lone tile only catches a box reaching its own half.
	{"lone top-left tile within its band", {{2, 2}}, KIND_BOUNCES, kMid + 0x600, kB + 0xDFF,
		HIT_BLOCK | HIT_WALL_LEFT, true, kMid + 0x800, kB + 0xDFF},
	{"lone top-left tile below its band", {{2, 2}}, KIND_BOUNCES, kMid + 0x600, kB + 0xE00, HIT_BLOCK, true,
		kMid + 0x600, kB + 0xE00},
	{"box edge on the line is clear", {{2, 2}, {2, 3}}, KIND_BOUNCES, kMid + 0x800, kMid, 0, true, kMid + 0x800, kMid},
	// Others end on the wall.
	{"ends on right wall", {{3, 2}, {3, 3}}, KIND_PLAIN, kMid - 0x200, kMid, HIT_BLOCK | HIT_WALL_RIGHT, false,
		kMid - 0x200, kMid},
	{"water wall ends it too", {{3, 2}, {3, 3}}, KIND_PLAIN, kMid - 0x200, kMid, HIT_BLOCK | HIT_WALL_RIGHT, false,
		kMid - 0x200, kMid}};

TEST_P(BulHitWallTest, EndsOrSlides)
{
	const WallCase &c = GetParam();
	const unsigned char wall = strstr(c.name, "water") ? 0x61 : 0x41;
	for (const auto &cell : c.tiles)
		Put(cell.first, cell.second, wall);
	const BULLET &bul = Run(c.kind, c.x, c.y);

	EXPECT_EQ(bul.hit_flags, c.bits);
	EXPECT_EQ((bul.state & STATE_ALIVE) != 0, c.alive);
	EXPECT_EQ(bul.x, c.want_x);
	EXPECT_EQ(bul.y, c.want_y);
	if (c.alive)
	{
		EXPECT_TRUE(CallsOf("sound").empty());
		EXPECT_TRUE(CallsOf("caret").empty());
	}
	else
	{
		EXPECT_EQ(CallsOf("sound"), Lines{"sound 28"});
		EXPECT_EQ(CallsOf("caret"), Lines{At("caret", {c.x, c.y, 2, 2})});
	}
}

INSTANTIATE_TEST_SUITE_P(Tiles, BulHitWallTest, testing::ValuesIn(kWallCases), CaseName<WallCase>);

// The charge shots end with two sparks and no sound.
TEST_F(BulHitTest, ChargeShotEndsWithTwoSparks)
{
	Put(3, 2, 0x41);
	Put(3, 3, 0x41);
	const BULLET &bul = Run(KIND_CHARGE, kMid - 0x200, kMid);
	EXPECT_FALSE(bul.state & STATE_ALIVE);
	EXPECT_TRUE(CallsOf("sound").empty());
	EXPECT_EQ(CallsOf("caret"), (Lines{At("caret", {kMid - 0x200, kMid, 2, 1}), At("caret", {kMid - 0x200, kMid, 2, 2})}));
}

// ---------------------------------------------------------------------------
// Slopes

struct SlopeCase
{
	const char *name;
	unsigned char attribute;
	int x, y;     // of the bullet; the slope is tile (2, 2)
	bool touches; // at (x, y)
	int pushed_y; // for a bouncing bullet that touches
	unsigned int bits;
};

class BulHitSlopeTest : public BulHitTest, public testing::WithParamInterface<SlopeCase>
{
};

constexpr unsigned int kCeilRise = HIT_CEILING | HIT_CEIL_RISE;
constexpr unsigned int kCeilFall = HIT_CEILING | HIT_CEIL_FALL;
constexpr unsigned int kFloorFall = HIT_FLOOR | HIT_SLOPE_FALL;
constexpr unsigned int kFloorRise = HIT_FLOOR | HIT_SLOPE_RISE;
// Half a tile right of the centre: the lines lie 0x400 off the centre's.
constexpr int kSx = kB + 0x800;

const SlopeCase kSlopeCases[] = {
	{"A touches", 0x50, kSx, 0x47FF, true, 0x4800, kCeilRise},
	{"A clear", 0x50, kSx, 0x4800, false, 0, 0},
	{"B touches", 0x51, kSx, 0x37FF, true, 0x3800, kCeilRise},
	{"B clear", 0x51, kSx, 0x3800, false, 0, 0},
	{"C touches", 0x72, kSx, 0x3FFF, true, 0x4000, kCeilFall},
	{"C clear", 0x52, kSx, 0x4000, false, 0, 0},
	{"D touches", 0x53, kSx, 0x4FFF, true, 0x5000, kCeilFall},
	{"D clear", 0x73, kSx, 0x5000, false, 0, 0},
	{"E touches", 0x54, kSx, 0x3801, true, 0x3800, kFloorFall},
	{"E clear", 0x54, kSx, 0x3800, false, 0, 0},
	{"F touches", 0x55, kSx, 0x4801, true, 0x4800, kFloorFall},
	{"F clear", 0x75, kSx, 0x4800, false, 0, 0},
	{"G touches", 0x76, kSx, 0x4001, true, 0x4000, kFloorRise},
	{"G clear", 0x56, kSx, 0x4000, false, 0, 0},
	{"H touches", 0x57, kSx, 0x3001, true, 0x3000, kFloorRise},
	{"H clear", 0x57, kSx, 0x3000, false, 0, 0},
	// The centre must lie over the tile; E's left bound is 0x200 further in.
	{"H at left edge", 0x57, kB - 0xE00, 0x4000, true, 0x3B00, kFloorRise},
	{"E at left edge", 0x54, kB - 0xE00, 0x4000, false, 0, 0},
	// The half of -0xDFF rounds toward zero.
	{"E just inside", 0x54, kB - 0xDFF, 0x4000, true, 0x2D01, kFloorFall},
	{"A past right edge", 0x50, kB + 0x1000, 0x4000, false, 0, 0},
};

TEST_P(BulHitSlopeTest, PlainBulletEnds)
{
	const SlopeCase &c = GetParam();
	Put(2, 2, c.attribute);
	const BULLET &bul = Run(KIND_PLAIN, c.x, c.y);

	EXPECT_EQ(bul.hit_flags, c.bits);
	EXPECT_EQ((bul.state & STATE_ALIVE) == 0, c.touches);
	EXPECT_EQ(CallsOf("sound"), c.touches ? Lines{"sound 28"} : Lines{});
	EXPECT_EQ(CallsOf("caret"), c.touches ? Lines{At("caret", {c.x, c.y, 2, 2})} : Lines{});
}

TEST_P(BulHitSlopeTest, BouncingBulletIsPushedOut)
{
	const SlopeCase &c = GetParam();
	Put(2, 2, c.attribute);
	const BULLET &bul = Run(KIND_BOUNCES, c.x, c.y);

	EXPECT_EQ(bul.hit_flags, c.bits);
	EXPECT_TRUE(bul.state & STATE_ALIVE);
	EXPECT_EQ(bul.x, c.x);
	EXPECT_EQ(bul.y, c.touches ? c.pushed_y : c.y);
	EXPECT_TRUE(CallsOf("sound").empty());
}

INSTANTIATE_TEST_SUITE_P(Tiles, BulHitSlopeTest, testing::ValuesIn(kSlopeCases), CaseName<SlopeCase>);

// A slope that ends the bullet does not stop the wall judge of the same pass.
TEST_F(BulHitTest, SlopeEndAndWallEndInOnePass)
{
	Put(2, 2, 0x50);
	Put(3, 2, 0x41);
	Put(3, 3, 0x41);
	const BULLET &bul = Run(KIND_PLAIN, kB + 0xE00, 0x4200);
	EXPECT_EQ(bul.hit_flags, kCeilRise | HIT_WALL_RIGHT);
	EXPECT_EQ(CallsOf("sound"), (Lines{"sound 28", "sound 28"}));
}

} // namespace
