// The stage rows of the nine boss fights on the built data: a transfer into
// each succeeds without a load error, loads the files its row names (tile
// set, attributes, map, background and both NPC sheets), sets its boss up
// by number, and leaves the player on a floor. Each map holds every fixed
// position its boss moves to or edits, so the fights can be written on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Back.h"
#include "Boss.h"
#include "BuiltStageSupport.h"
#include "Draw.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "Stage.h"

namespace
{

constexpr int kTile = 0x2000; // one cell in world units
constexpr int kHalf = 0x1000; // half a cell: positions are cell centres
constexpr unsigned int kSolid = 0x41;

// A world position in 1/512 pixels.
struct Point
{
	int x, y;
};

struct BossStage
{
	int stage, boss;
	const char *parts, *map, *back, *npc1, *npc2;
	int back_type;
	int arrive_x, arrive_y;   // the arrival cell of the test's transfer
	int floor_row;            // the first solid cell below it
	std::vector<Point> fixed; // positions the boss's behaviour uses
	std::vector<Point> solid; // cells that must hold ground, as (column, row)
};

Point Cell(int x, int y)
{
	return Point{x * kTile, y * kTile};
}

// Every row of the stage table with a boss of its own; the positions are
// those the bosses' behaviours name.
const std::vector<BossStage> &Stages()
{
	static const std::vector<BossStage> stages = {
		// Home (219, 16), resurfacing up to 64 pixels to either side; the
		// legs hang 0x3000 below the body. The floor lies near row 18; the
		// trial hall's door sets the player down at (198, 17).
		{10, 1, "Dune", "Dune", "bgMoss", "Dune", "Burrow", 1, 198, 17, 18,
			{Cell(219, 16), {219 * kTile - 64 * 0x200, 16 * kTile}, {219 * kTile + 64 * 0x200, 16 * kTile}, {219 * kTile + 0x2000, 16 * kTile + 0x3000}},
			{{219, 18}, {215, 18}, {223, 18}}},
		// Set up at (0xC000, 0x19000), landing with its bottom 0x2000 lower;
		// small frogs drop from columns 4 to 16 of rows 0 to 4.
		{28, 2, "Meadow", "Bog", "bgMoss", "Meadow", "Frog", 2, 30, 13, 14,
			{{0xC000, 0x19000}, Cell(4, 0), Cell(16, 4)},
			{{6, 14}}},
		// Body at (128, 0x19000); the drive units run on rows 9 and 16 at
		// columns 124 and 132, the lower ones with their bottom 0x1000 down.
		// The trial hall's door sets the player down at (106, 16), inside
		// the arena's walls at columns 104 and 152.
		{39, 3, "Warren", "WarrenW", "bgWarren", "Warren", "Roller", 1, 106, 16, 17,
			{{128 * kTile, 0x19000}, Cell(124, 9), Cell(132, 9), Cell(124, 16), Cell(132, 16)},
			{{124, 17}, {132, 17}, {104, 16}, {152, 16}, {128, 8}}},
		// Body at (0x9A000, 0x1C000) with its tail 0x5800 to the right, the
		// five small cores, and the drift of its death toward (0x7E000, 0x16000).
		{47, 4, "Reactor", "Reactor", "bgTide", "Grave", "Reac1", 3, 10, 21, 22,
			{{0x9A000, 0x1C000}, {0x9A000 + 0x5800, 0x1C000}, {0x99000, 0x14000}, {0x9C000, 0x1C000}, {0x99000, 0x24000}, {0x94000, 0x18000}, {0x94000, 0x20000}, {0x7E000, 0x16000}},
			{}},
		// Set up at (0x14000, 0x10000); swimmers at columns 15 to 18 of rows
		// 2 to 13; passes from 0x1E000 to 0x5A000, turning below 0x22000.
		{31, 5, "Canal", "Torrent", "bgAzure", "Current", "Swim", 5, 4, 2, 14,
			{{0x14000, 0x10000}, Cell(15, 2), Cell(18, 13), {0x1E000, 2 * kTile}, {0x5A000, 13 * kTile}, {0x22000, 8 * kTile}},
			{}},
		// Centre (0x14000, 0x10000); the ellipse's radii are 180 (112 once it
		// has tightened) and 61 times the sine's 512.
		{51, 6, "Depot", "Watch2", "bg0", "Hatch1", "Twin", 4, 3, 13, 14,
			{{0x14000, 0x10000}, {0x14000 + 180 * 512, 0x10000}, {0x14000 - 112 * 512, 0x10000}, {0x14000, 0x10000 - 61 * 512}, {0x14000, 0x10000 + 61 * 512}},
			{}},
		// Starts at (0x4A000, 0xF000) and drifts right until four columns
		// from the map's right end, so that end lies right of the start; it
		// turns at 0x17FFF; blocks fly in on rows 0 to 3 and 9 to 13.
		{68, 7, "Keep", "Tower3", "bg0", "Witch", "Reac2", 4, 4, 13, 14,
			{{0x4A000, 0xF000}, {0x4A000 + 4 * kTile, 0xF000}, {0x17FFF, 0xF000}, {0x4A000, 0}, {0x4A000, 13 * kTile}},
			{}},
		// Hangs at (0x14000, 0x9400), falls to 0x33A00 in its scenes and
		// below 0x3C000 at its end; breaks rows 1 to 8 of columns 8 to 12 in
		// the fight and row 14 of columns 7 to 13 when it drops; spawns at
		// (0x6000, 0x1E000) and (0x22000, 0x1E000).
		{82, 8, "Abyss", "Abyss3", "bgEmber", "Abyss", "Press", 1, 3, 15, 16,
			{{0x14000, 0x9400}, {0x14000, 0x33A00}, {0x14000, 0x3C000}, Cell(8, 1), Cell(12, 8), {0x6000, 0x1E000}, {0x22000, 0x1E000}},
			{{7, 14}, {10, 14}, {13, 14}}},
		// Drops from (0x28000, -0x8000) to the floor 0x26000 (its centre
		// 0x6000 above); jumps between 0x9FFF and 0x44001; circles x 0xDE00 to
		// 0x40200, y 0xDE00 to 0x1C200; floor spikes at 0x4000 steps up to
		// 19 x 0x4000 on y 0x2A000; fliers from up to 160 x 0x800 and
		// 68 x 0x800. The hall's door sets the player down at (8, 20), east of
		// the west stair.
		{87, 9, "Abyss", "Seal1", "bgAzure", "Warden", "Final", 2, 8, 20, 21,
			{{0x28000, 0x26000 - 0x6000}, {0x9FFF, 0x20000}, {0x44001, 0x20000}, {0xDE00, 0xDE00}, {0x40200, 0x1C200}, {19 * 0x4000, 0x2A000}, {160 * 0x800, 68 * 0x800}},
			{}},
	};
	return stages;
}

class BossStages : public stagetest::BuiltDataTest<testing::TestWithParam<int>>
{
};

std::string LoadedName(int slot)
{
	const SURFACE_METADATA *meta = GetSurfaceMetadata(slot);
	return meta == nullptr ? std::string() : std::string(meta->name);
}

TEST_P(BossStages, TransferLoadsTheStageAndItsBoss)
{
	const BossStage &row = Stages()[static_cast<size_t>(GetParam())];
	headless::ClearDrawLog();
	const size_t lines_before = headless::LogLines().size();

	ASSERT_TRUE(TransferStage(row.stage, 100, row.arrive_x, row.arrive_y));
	EXPECT_EQ(gStageNo, row.stage);
	for (size_t i = lines_before; i < headless::LogLines().size(); ++i)
		EXPECT_FALSE(headless::LogLines()[i].error) << headless::LogLines()[i].text;
	EXPECT_TRUE(headless::MessageBoxes().empty());

	// The files of the row, in their slots.
	EXPECT_EQ(LoadedName(SURF_TILESET), std::string("Stage/Prt") + row.parts);
	EXPECT_EQ(LoadedName(SURF_NPC_STAGE_1), std::string("Npc/Npc") + row.npc1);
	EXPECT_EQ(LoadedName(SURF_NPC_STAGE_2), std::string("Npc/Npc") + row.npc2);
	EXPECT_EQ(LoadedName(SURF_BACKGROUND), row.back);
	EXPECT_EQ(gBack.type, row.back_type);
	EXPECT_GT(gBack.width, 0);
	EXPECT_GT(gBack.height, 0);

	// The tile set: at most 256 x 256, 16 tiles a row, and the slot holds it.
	stagetest::Image tiles;
	ASSERT_TRUE(tiles.Decode(stagetest::BuiltDataFile(std::string("Stage/Prt") + row.parts + ".qbm")));
	EXPECT_EQ(tiles.width, 256);
	EXPECT_LE(tiles.height, 256);
	EXPECT_EQ(tiles.height % 16, 0);
	size_t painted = 0;
	for (int y = 0; y < tiles.height; ++y)
	{
		for (int x = 0; x < tiles.width; ++x)
		{
			const unsigned char *want;
			if (!tiles.Opaque(x, y, &want))
				continue;
			++painted;
			const headless::Pixel got = headless::SurfacePixel(GetSurface(SURF_TILESET), static_cast<size_t>(x), static_cast<size_t>(y));
			ASSERT_TRUE(got.r == want[0] && got.g == want[1] && got.b == want[2]) << "tile set pixel (" << x << ", " << y << ")";
		}
	}
	EXPECT_GT(painted, 0u);

	// The boss of the row, set up by its number; a frame of it keeps it
	// alive and of its kind, whatever its behaviour does in its first state.
	EXPECT_EQ(gBoss[0].npc_code, row.boss);
	EXPECT_NE(gBoss[0].state & STATE_ALIVE, 0u);
	ActBossChar();
	EXPECT_EQ(gBoss[0].npc_code, row.boss);

	// The map: the camera's 21 x 16 cells at least, and every fixed position
	// of the boss inside the walls at both ends.
	EXPECT_GE(gMap.width, 21);
	EXPECT_GE(gMap.height, 16);
	for (const Point &p : row.fixed)
	{
		const int column = stagetest::FloorDiv(p.x + kHalf, kTile);
		const int cell_row = stagetest::FloorDiv(p.y + kHalf, kTile);
		EXPECT_TRUE(column >= 1 && column <= gMap.width - 2 && cell_row >= 0 && cell_row < gMap.height)
			<< "(0x" << std::hex << p.x << ", 0x" << p.y << ") is cell (" << std::dec << column << ", " << cell_row << ") of a map of "
			<< gMap.width << " x " << gMap.height;
	}
	for (const Point &c : row.solid)
		EXPECT_EQ(GetAttribute(c.x, c.y), kSolid) << "cell (" << c.x << ", " << c.y << ")";
	// Walls at both ends of the arena's floor.
	EXPECT_EQ(GetAttribute(0, row.floor_row - 1), kSolid);
	EXPECT_EQ(GetAttribute(gMap.width - 1, row.floor_row - 1), kSolid);

	// The player stands where the transfer put it, over open cells down to
	// the floor.
	EXPECT_EQ(gMC.x, row.arrive_x * kTile);
	EXPECT_EQ(gMC.y, row.arrive_y * kTile);
	for (int y = row.arrive_y; y < row.floor_row; ++y)
		EXPECT_NE(GetAttribute(row.arrive_x, y) & 0x40u, 0x40u) << "cell (" << row.arrive_x << ", " << y << ") is solid";
	EXPECT_EQ(GetAttribute(row.arrive_x, row.floor_row), kSolid);

	// One frame of the stage as the game draws it, kept for looking at.
	int fx, fy;
	stagetest::DrawStageLayers(&fx, &fy);
	PutFront(fx, fy);
	headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/boss_stage_" + row.map + ".png");
}

// Transfers one after another, as the game makes them: each replaces the
// map, the boss and the sheets of the one before, larger or smaller.
class BossStagesInTurn : public stagetest::BuiltDataTest<testing::Test>
{
};

TEST_F(BossStagesInTurn, EachTransferReplacesWhatTheOneBeforeLoaded)
{
	for (int pass = 0; pass < 2; ++pass)
	{
		for (const BossStage &row : Stages())
		{
			SCOPED_TRACE(row.map);
			ASSERT_TRUE(TransferStage(row.stage, 100, row.arrive_x, row.arrive_y));
			EXPECT_EQ(gStageNo, row.stage);
			EXPECT_EQ(gBoss[0].npc_code, row.boss);
			EXPECT_EQ(LoadedName(SURF_NPC_STAGE_2), std::string("Npc/Npc") + row.npc2);
			// The map's size as its file gives it.
			const stagetest::Bytes map = stagetest::BuiltDataFile(std::string("Stage/") + row.map + ".qvm");
			ASSERT_GE(map.size(), 8u);
			EXPECT_EQ(gMap.width, map[4] | map[5] << 8);
			EXPECT_EQ(gMap.height, map[6] | map[7] << 8);
			EXPECT_EQ(GetAttribute(row.arrive_x, row.floor_row), kSolid);
		}
	}
}

std::string RowName(const testing::TestParamInfo<int> &info)
{
	return std::string(Stages()[static_cast<size_t>(info.param)].map);
}

INSTANTIATE_TEST_SUITE_P(EveryBossRow, BossStages, testing::Range(0, 9), RowName);

} // namespace
