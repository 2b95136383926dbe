// The player against tiles: blocks, slopes, water, damage tiles and currents,
// on a small map whose tile numbers equal their attributes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Back.h"
#include "Caret.h"
#include "KeyControl.h"
#include "Map.h"
#include "MyChar.h"
#include "MycHit.h"

namespace
{

constexpr int kMapSize = 8;
// Tile (2, 2) is the tile under test: its centre is (0x4000, 0x4000).
constexpr int kB = 0x4000;

class MycHitTest : public testing::Test
{
protected:
	void SetUp() override
	{
		saved_map = gMap;
		saved_water = gWaterY;
		saved_key = gKey;
		cells.assign(kMapSize * kMapSize, 0);
		gMap.tiles = cells.data();
		gMap.width = kMapSize;
		gMap.height = kMapSize;
		for (int i = 0; i < 256; ++i)
			gMap.attributes[i] = static_cast<unsigned char>(i);
		gWaterY = 0x7FFFFF;
		gKey = 0;
		InitCaret();
		memset(&gMC, 0, sizeof(gMC));
		gMC.hit_box = {0xA00, 0x1000, 0xA00, 0x1000};
	}

	void TearDown() override
	{
		gMap = saved_map;
		gWaterY = saved_water;
		gKey = saved_key;
	}

	void Put(int x, int y, unsigned char attribute) { cells[y * kMapSize + x] = attribute; }

	void Place(int x, int y, int vx = 0, int vy = 0)
	{
		gMC.x = x;
		gMC.y = y;
		gMC.vx = vx;
		gMC.vy = vy;
	}

	unsigned int Run()
	{
		ResetMyCharFlag();
		HitMyCharMap();
		return gMC.hit_flags;
	}

	std::vector<unsigned char> cells;
	MAP_STATE saved_map;
	int saved_water = 0;
	long long saved_key = 0;
};

// A test name from the case's name, with every other character an underscore.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case> &info)
{
	std::string name = info.param.name;
	for (char &ch : name)
		if (!isalnum(static_cast<unsigned char>(ch)))
			ch = '_';
	return name;
}

int CaretsOfKind(int kind)
{
	int n = 0;
	for (const CARET &crt : gCrt)
		if (crt.state != 0 && crt.caret_code == kind)
			++n;
	return n;
}

TEST_F(MycHitTest, ResetClearsEveryBit)
{
	gMC.hit_flags = 0xFFFFFFFFu;
	ResetMyCharFlag();
	EXPECT_EQ(gMC.hit_flags, 0u);
}

struct BlockCase
{
	const char *name;
	unsigned char attribute;
	int x, y, vx, vy;
	long long keys; // which of gKeyLeft / gKeyRight are held: 1 left, 2 right
	int want_x, want_y, want_vx, want_vy;
	unsigned int want_bits;
};

const BlockCase kBlockCases[] = {
	// The floor's top edge is by - 0x1000: a bottom exactly there is not on it.
	{"bottom exactly on top edge", 0x41, kB, kB - 0x2000, 0, 0x300, 0, kB, kB - 0x2000, 0, 0x300, 0},
	{"bottom one unit into floor", 0x41, kB, kB - 0x1FFF, 0, 0x300, 0, kB, kB - 0x2000, 0, 0, HIT_FLOOR},
	{"rising speed kept on floor", 0x41, kB, kB - 0x1FFF, 0, -0x100, 0, kB, kB - 0x2000, 0, -0x100, HIT_FLOOR},
	{"solid 0x05", 0x05, kB, kB - 0x1FFF, 0, 0x300, 0, kB, kB - 0x2000, 0, 0, HIT_FLOOR},
	{"solid 0x43", 0x43, kB, kB - 0x1FFF, 0, 0x300, 0, kB, kB - 0x2000, 0, 0, HIT_FLOOR},
	{"solid 0x46", 0x46, kB, kB - 0x1FFF, 0, 0x300, 0, kB, kB - 0x2000, 0, 0, HIT_FLOOR},
	{"0x44 lets the player through", 0x44, kB, kB - 0x1FFF, 0, 0x300, 0, kB, kB - 0x1FFF, 0, 0x300, 0},
	// Floor band: left edge < bx + 0xA00 and right edge > bx - 0xA00.
	{"floor band right limit", 0x41, kB + 0x1400, kB - 0x1FFF, 0, 0x300, 0, kB + 0x1400, kB - 0x1FFF, 0, 0x300, 0},
	{"floor band right inside", 0x41, kB + 0x13FF, kB - 0x1FFF, 0, 0x300, 0, kB + 0x13FF, kB - 0x2000, 0, 0, HIT_FLOOR},
	{"ceiling exactly at bottom edge", 0x41, kB, kB + 0x2000, 0, -0x100, 0, kB, kB + 0x2000, 0, -0x100, 0},
	{"ceiling bump", 0x41, kB, kB + 0x1FFF, 0, -0x100, 0, kB, kB + 0x2000, 0, 0, HIT_CEILING},
	{"falling speed kept under ceiling", 0x41, kB, kB + 0x1FFF, 0, 0x100, 0, kB, kB + 0x2000, 0, 0x100, HIT_CEILING},
	// Left edge strictly between bx and bx + 0x1000.
	{"left wall edge exactly at tile side", 0x41, kB + 0x1A00, kB, -0x400, 0, 0, kB + 0x1A00, kB, -0x400, 0, 0},
	{"left wall, key free", 0x41, kB + 0x19FF, kB, -0x400, 0, 0, kB + 0x1A00, kB, 0, 0, HIT_WALL_LEFT},
	{"left wall, key held clamps", 0x41, kB + 0x19FF, kB, -0x400, 0, 1, kB + 0x1A00, kB, -0x180, 0, HIT_WALL_LEFT},
	{"left wall, key held keeps slow", 0x41, kB + 0x19FF, kB, -0x100, 0, 1, kB + 0x1A00, kB, -0x100, 0, HIT_WALL_LEFT},
	{"left wall, wrong key held", 0x41, kB + 0x19FF, kB, -0x400, 0, 2, kB + 0x1A00, kB, 0, 0, HIT_WALL_LEFT},
	{"left wall, moving away kept", 0x41, kB + 0x19FF, kB, 0x100, 0, 0, kB + 0x1A00, kB, 0x100, 0, HIT_WALL_LEFT},
	{"right wall, key free", 0x41, kB - 0x19FF, kB, 0x400, 0, 0, kB - 0x1A00, kB, 0, 0, HIT_WALL_RIGHT},
	{"right wall, key held clamps", 0x41, kB - 0x19FF, kB, 0x400, 0, 2, kB - 0x1A00, kB, 0x180, 0, HIT_WALL_RIGHT},
	{"right wall edge exactly at tile side", 0x41, kB - 0x1A00, kB, 0x400, 0, 0, kB - 0x1A00, kB, 0x400, 0, 0},
	// Side band: top < by + 0x800 and bottom > by - 0x800.
	{"side band, bottom at limit", 0x41, kB + 0x19FF, kB - 0x1800, -0x400, 0, 0, kB + 0x19FF, kB - 0x1800, -0x400, 0, 0},
	{"side band, top at limit", 0x41, kB + 0x19FF, kB + 0x1800, -0x400, 0, 0, kB + 0x19FF, kB + 0x1800, -0x400, 0, 0},
	// The sides come first: pushed out of the central band, no floor as well.
	{"corner pushes sideways only", 0x41, kB + 0x19FF, kB - 0x17FF, -0x400, 0x300, 0, kB + 0x1A00, kB - 0x17FF, 0, 0x300,
		HIT_WALL_LEFT},
};

class MycHitBlock : public MycHitTest, public testing::WithParamInterface<BlockCase>
{
};

TEST_P(MycHitBlock, PushesOutAndSetsBits)
{
	const BlockCase &c = GetParam();
	Put(2, 2, c.attribute);
	Place(c.x, c.y, c.vx, c.vy);
	gKey = ((c.keys & 1) ? gKeyLeft : 0) | ((c.keys & 2) ? gKeyRight : 0);
	EXPECT_EQ(Run(), c.want_bits);
	EXPECT_EQ(gMC.x, c.want_x);
	EXPECT_EQ(gMC.y, c.want_y);
	EXPECT_EQ(gMC.vx, c.want_vx);
	EXPECT_EQ(gMC.vy, c.want_vy);
}

INSTANTIATE_TEST_SUITE_P(Tiles, MycHitBlock, testing::ValuesIn(kBlockCases),
	CaseName<BlockCase>);

struct BumpCase
{
	const char *name;
	unsigned char state;
	int vy;
	int want_carets;
};

class MycHitBump : public MycHitTest, public testing::WithParamInterface<BumpCase>
{
};

TEST_P(MycHitBump, CeilingPuffsOnlyWhenFastAndVisible)
{
	const BumpCase &c = GetParam();
	for (unsigned char attribute : {0x41, 0x50})
	{
		SCOPED_TRACE(attribute);
		InitCaret();
		Put(2, 2, attribute);
		gMC.state = c.state;
		// Under the block's bottom edge, or under slope A's centre line.
		Place(kB, attribute == 0x41 ? kB + 0x1FFF : kB + 0x17FF, 0, c.vy);
		EXPECT_EQ(Run() & HIT_CEILING, HIT_CEILING);
		EXPECT_EQ(CaretsOfKind(13), c.want_carets);
		EXPECT_EQ(gMC.vy, 0);
	}
}

INSTANTIATE_TEST_SUITE_P(Tiles, MycHitBump,
	testing::Values(BumpCase{"fast", 0, -0x201, 2}, BumpCase{"at threshold", 0, -0x200, 0},
		BumpCase{"hidden", MY_STATE_HIDDEN, -0x400, 0}),
	CaseName<BumpCase>);

struct SlopeCase
{
	unsigned char attribute;
	int dx;      // player's centre minus the tile's centre
	int surface; // the slope's surface line at dx, relative to the tile's centre
	unsigned int bits;
};

constexpr unsigned int kCeil = HIT_CEILING;
constexpr unsigned int kE = HIT_FLOOR | HIT_SLOPE_FALL | HIT_TRIANGLE_E;
constexpr unsigned int kF = HIT_FLOOR | HIT_SLOPE_FALL | HIT_TRIANGLE_F;
constexpr unsigned int kG = HIT_FLOOR | HIT_SLOPE_RISE | HIT_TRIANGLE_G;
constexpr unsigned int kH = HIT_FLOOR | HIT_SLOPE_RISE | HIT_TRIANGLE_H;

// dx / 2 rounds toward zero: at dx = -0xFFF it is -0x7FF.
const SlopeCase kSlopeCases[] = {
	{0x50, -0xFFF, 0xFFF, kCeil}, {0x50, 0, 0x800, kCeil}, {0x50, 0xFFF, 0x001, kCeil},
	{0x51, -0xFFF, -0x001, kCeil}, {0x51, 0, -0x800, kCeil}, {0x51, 0xFFF, -0xFFF, kCeil},
	{0x52, -0xFFF, -0xFFF, kCeil}, {0x52, 0, -0x800, kCeil}, {0x52, 0xFFF, -0x001, kCeil},
	{0x53, -0xFFF, 0x001, kCeil}, {0x53, 0, 0x800, kCeil}, {0x53, 0xFFF, 0xFFF, kCeil},
	{0x54, -0xFFF, -0xFFF, kE}, {0x54, 0, -0x800, kE}, {0x54, 0xFFF, -0x001, kE},
	{0x55, -0xFFF, 0x001, kF}, {0x55, 0, 0x800, kF}, {0x55, 0xFFF, 0xFFF, kF},
	{0x56, -0xFFF, 0xFFF, kG}, {0x56, 0, 0x800, kG}, {0x56, 0xFFF, 0x001, kG},
	{0x57, -0xFFF, -0x001, kH}, {0x57, 0, -0x800, kH}, {0x57, 0xFFF, -0xFFF, kH},
	// The slopes with water run the same judge.
	{0x70, 0, 0x800, kCeil}, {0x74, -0xFFF, -0xFFF, kE}, {0x77, 0xFFF, -0xFFF, kH}};

bool IsCeiling(unsigned char attribute)
{
	return (attribute & 0x0F) < 4;
}

class MycHitSlope : public MycHitTest, public testing::WithParamInterface<SlopeCase>
{
};

TEST_P(MycHitSlope, OneUnitPastTheSurfaceIsPushedOntoIt)
{
	const SlopeCase &c = GetParam();
	Put(2, 2, c.attribute);
	const int line = kB + c.surface;
	if (IsCeiling(c.attribute))
		Place(kB + c.dx, line - 1 + 0x1000, 0, -0x100);
	else
		Place(kB + c.dx, line + 1 - 0x1000, 0, 0x100);
	// Water-slopes may add the water bit; the slope's own bits are exact.
	EXPECT_EQ(Run() & ~HIT_WATER, c.bits);
	EXPECT_EQ(gMC.y, IsCeiling(c.attribute) ? line + 0x1000 : line - 0x1000);
	EXPECT_EQ(gMC.vy, 0);
	EXPECT_EQ(gMC.x, kB + c.dx);
}

TEST_P(MycHitSlope, ExactlyOnTheSurfaceIsNoContact)
{
	const SlopeCase &c = GetParam();
	Put(2, 2, c.attribute);
	const int line = kB + c.surface;
	const int y = IsCeiling(c.attribute) ? line + 0x1000 : line - 0x1000;
	Place(kB + c.dx, y, 0, 0x100);
	const unsigned int kind = c.bits & (HIT_TRIANGLE_E | HIT_TRIANGLE_F | HIT_TRIANGLE_G | HIT_TRIANGLE_H);
	EXPECT_EQ(Run() & ~HIT_WATER, kind);
	EXPECT_EQ(gMC.y, y);
	EXPECT_EQ(gMC.vy, 0x100);
}

INSTANTIATE_TEST_SUITE_P(Tiles, MycHitSlope, testing::ValuesIn(kSlopeCases));

TEST_F(MycHitTest, SlopeNeedsTheCentreOverTheTile)
{
	const struct
	{
		unsigned char attribute;
		unsigned int kind;
	} slopes[] = {{0x50, 0}, {0x53, 0}, {0x54, HIT_TRIANGLE_E}, {0x55, HIT_TRIANGLE_F}, {0x56, HIT_TRIANGLE_G},
		{0x57, HIT_TRIANGLE_H}};
	for (const auto &s : slopes)
	{
		for (int dx : {-0x1000, 0x1000})
		{
			SCOPED_TRACE(testing::Message() << std::hex << int(s.attribute) << " dx " << dx);
			Put(2, 2, s.attribute);
			// Deep inside the tile, box overlapping it everywhere.
			Place(kB + dx, kB, 0, 0);
			EXPECT_EQ(Run(), s.kind);
			EXPECT_EQ(gMC.y, kB);
		}
	}
}

TEST_F(MycHitTest, SlopeAndBlockAcrossTheirBoundaryBothApply)
{
	Put(2, 3, 0x57); // slope H, its surface 0x5100 at the player's centre
	Put(3, 3, 0x41); // a block whose top edge is 0x5000
	Place(0x4E00, 0x4200, 0, 0x100);
	EXPECT_EQ(Run(), kH);
	EXPECT_EQ(gMC.y, 0x4000);
}

TEST_F(MycHitTest, TheFourTilesAroundTheCentreAreTested)
{
	// The player's cell is (2, 2); the block below-right is the fourth tile.
	Put(3, 3, 0x41);
	Place(0x5C00, 0x4001, 0, 0x100);
	EXPECT_EQ(Run(), HIT_FLOOR);
	EXPECT_EQ(gMC.y, 0x4000);

	// A tile up-left of the player's cell is not among them.
	Put(3, 3, 0);
	Put(1, 1, 0x42);
	Place(0x4000 + 0x1C00, 0x4000 + 0x1C00);
	EXPECT_EQ(Run(), 0u);
}

struct PointCase
{
	const char *name;
	unsigned char attribute;
	int dx, dy; // player's centre minus the tile's centre
	unsigned int bits;
};

constexpr unsigned int kDamageW = HIT_DAMAGE_W | HIT_DAMAGE | HIT_WATER;

const PointCase kPointCases[] = {
	{"damage centre", 0x42, 0, 0, HIT_DAMAGE},
	{"damage left inside", 0x42, -0xFFF, 0, HIT_DAMAGE},
	{"damage left outside", 0x42, -0x1000, 0, 0},
	{"damage right inside", 0x42, 0xFFF, 0, HIT_DAMAGE},
	{"damage right outside", 0x42, 0x1000, 0, 0},
	{"damage above inside", 0x42, 0, -0xDFF, HIT_DAMAGE},
	{"damage above outside", 0x42, 0, -0xE00, 0},
	{"damage below inside", 0x42, 0, 0xDFF, HIT_DAMAGE},
	{"damage below outside", 0x42, 0, 0xE00, 0},
	{"water damage centre", 0x62, 0, 0, kDamageW},
	{"water damage below inside", 0x62, 0, 0xDFF, kDamageW},
	{"water damage below outside", 0x62, 0, 0xE00, 0},
	{"water damage right outside", 0x62, 0x1000, 0, 0},
	// Water: the bottom (y + 0x1000) must pass the centre line by.
	{"water bottom on centre line", 0x02, 0, -0x1000, 0},
	{"water bottom past centre line", 0x02, 0, -0xFFF, HIT_WATER},
	{"front water past centre line", 0x60, 0, -0xFFF, HIT_WATER},
	{"water top limit", 0x02, 0, 0x1A00, 0},
	{"water top inside", 0x02, 0, 0x19FF, HIT_WATER},
	{"water side limit", 0x02, 0x1400, 0, 0},
	{"water side inside", 0x02, -0x13FF, 0, HIT_WATER},
	// Currents: the box within 0xC00 of the centre on every side.
	{"current left", 0x80, 0, 0, HIT_VECT_LEFT},
	{"current up", 0x81, 0, 0, HIT_VECT_UP},
	{"current right", 0x82, 0, 0, HIT_VECT_RIGHT},
	{"current down", 0x83, 0, 0, HIT_VECT_DOWN},
	{"water current left", 0xA0, 0, 0, HIT_VECT_LEFT | HIT_WATER},
	{"water current up", 0xA1, 0, 0, HIT_VECT_UP | HIT_WATER},
	{"water current right", 0xA2, 0, 0, HIT_VECT_RIGHT | HIT_WATER},
	{"water current down", 0xA3, 0, 0, HIT_VECT_DOWN | HIT_WATER},
	{"current right edge limit", 0x82, -0x1600, 0, 0},
	{"current right edge inside", 0x82, -0x15FF, 0, HIT_VECT_RIGHT},
	{"current left edge limit", 0x80, 0x1600, 0, 0},
	{"current bottom limit", 0x83, 0, -0x1C00, 0},
	{"current bottom inside", 0x83, 0, -0x1BFF, HIT_VECT_DOWN},
	{"current top limit", 0x81, 0, 0x1C00, 0},
	{"current top inside", 0x81, 0, 0x1BFF, HIT_VECT_UP},
	{"unused attribute 0x84", 0x84, 0, 0, 0},
	{"unused attribute 0x03", 0x03, 0, 0, 0},
};

class MycHitPoint : public MycHitTest, public testing::WithParamInterface<PointCase>
{
};

TEST_P(MycHitPoint, TestsWithoutMoving)
{
	const PointCase &c = GetParam();
	Put(2, 2, c.attribute);
	Place(kB + c.dx, kB + c.dy, 0x100, 0x100);
	EXPECT_EQ(Run(), c.bits);
	EXPECT_EQ(gMC.x, kB + c.dx);
	EXPECT_EQ(gMC.y, kB + c.dy);
	EXPECT_EQ(gMC.vx, 0x100);
	EXPECT_EQ(gMC.vy, 0x100);
}

INSTANTIATE_TEST_SUITE_P(Tiles, MycHitPoint, testing::ValuesIn(kPointCases),
	CaseName<PointCase>);

TEST_F(MycHitTest, DamageIgnoresTheHitBox)
{
	Put(2, 2, 0x42);
	gMC.hit_box = {0x3000, 0x3000, 0x3000, 0x3000};
	Place(kB + 0x1000, kB);
	EXPECT_EQ(Run(), 0u);
	gMC.hit_box = {0, 0, 0, 0};
	Place(kB + 0xFFF, kB + 0xDFF);
	EXPECT_EQ(Run(), HIT_DAMAGE);
}

TEST_F(MycHitTest, SolidWaterTilePushesOutBeforeTheWaterTest)
{
	// Standing one unit into the block: pushed onto its top, where the
	// bottom no longer passes the centre line.
	Put(2, 2, 0x61);
	Place(kB, kB - 0x1FFF, 0, 0x100);
	EXPECT_EQ(Run(), HIT_FLOOR);
	EXPECT_EQ(gMC.y, kB - 0x2000);
}

TEST_F(MycHitTest, WaterLineCountsOnlyWellBelowIt)
{
	const struct
	{
		int y;
		unsigned int bits;
	} cases[] = {{0x3000 + 0x800, 0}, {0x3000 + 0x801, HIT_WATER}, {0x3000, 0}, {0x3000 - 0x1000, 0}};
	gWaterY = 0x3000;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.y);
		Place(kB, c.y);
		EXPECT_EQ(Run(), c.bits);
	}
}

TEST_F(MycHitTest, OutsideTheMapIsOpen)
{
	for (int i = 0; i < kMapSize * kMapSize; ++i)
		cells[i] = 0x41;
	// The centre's cell is (-1, -1): only (0, 0) of the four lies in the map,
	// and the player is far from it.
	Place(-0x2001, -0x2001);
	EXPECT_EQ(Run(), 0u);
}

} // namespace
