// The tile map: loading maps and attributes (and refusing bad files without
// touching the live map), the attribute query at the map's edges, and the
// cell edits with the smoke of a changed cell.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DataFormats.h"
#include "Map.h"
#include "MapTestSupport.h"
#include "StageSpySupport.h"

namespace
{

using stagetest::Bytes;
using stagetest::MapFile;

// A live 4 x 3 map with tiles 1..12 and attribute 0x10 + tile, to be kept by
// every refused load.
class MapLoad : public stagetest::MapTest
{
protected:
	// Loads the map that refused loads must preserve, then copies its tiles and attributes for
	// ExpectUnchanged. Attributes wrap past 255, but tiles 1 to 12 get 0x11 to 0x1C, all distinct
	// and nonzero, so a wrong cell or a zero result shows up.
	void SetUp() override
	{
		MapTest::SetUp();
		Bytes cells;
		for (int i = 1; i <= 12; ++i)
			cells.push_back(static_cast<unsigned char>(i));
		Bytes attributes;
		for (int i = 0; i < 256; ++i)
			attributes.push_back(static_cast<unsigned char>(0x10 + i));
		LoadMap(4, 3, cells, attributes);
		memcpy(before_tiles.data(), gMap.tiles, before_tiles.size());
		memcpy(before_attributes, gMap.attributes, sizeof(before_attributes));
	}

	// Compares 64 tile bytes, more than the map's 12, so a write just past its end is noticed too.
	// It reads gMap.tiles and so needs the buffer to exist.
	void ExpectUnchanged()
	{
		EXPECT_EQ(gMap.width, 4);
		EXPECT_EQ(gMap.height, 3);
		EXPECT_EQ(memcmp(before_tiles.data(), gMap.tiles, before_tiles.size()), 0);
		EXPECT_EQ(memcmp(before_attributes, gMap.attributes, sizeof(before_attributes)), 0);
	}

	// Its size sets how much of the tile buffer is copied and compared.
	std::vector<unsigned char> before_tiles = std::vector<unsigned char>(64);
	unsigned char before_attributes[256];
};

// One map file and its expected outcome. The width and height are checked only for accepted files,
// so refused cases leave them at 0.
struct MapFileCase
{
	const char *label;
	Bytes bytes;
	bool accepted;
	short width, height;
};

Bytes Cells(size_t count, unsigned char value = 9)
{
	return Bytes(count, value);
}

// Cuts bytes off the end. The drop must not exceed the size, or the unsigned subtraction wraps to
// a huge length.
Bytes Truncated(Bytes bytes, size_t drop)
{
	bytes.resize(bytes.size() - drop);
	return bytes;
}

void PrintTo(const MapFileCase &c, std::ostream *out)
{
	*out << c.label;
}

class MapFiles : public MapLoad, public testing::WithParamInterface<MapFileCase>
{
};

// Runs each file against the live 4 x 3 map. An accepted file must bring its own size and cells; a
// refused one must leave everything as it was.
TEST_P(MapFiles, AcceptedOrRefusedWithoutChange)
{
	const MapFileCase &c = GetParam();
	ASSERT_TRUE(stagetest::WriteDataFile("Stage/Case.qvm", c.bytes));
	EXPECT_EQ(LoadMapData2("Stage/Case.qvm"), c.accepted);
	if (!c.accepted)
	{
		ExpectUnchanged();
		return;
	}
	EXPECT_EQ(gMap.width, c.width);
	EXPECT_EQ(gMap.height, c.height);
	const size_t cells = static_cast<size_t>(c.width) * c.height;
	// The cells follow the header directly, row by row, and are stored without conversion.
	// Trailing bytes lie outside the compared length.
	EXPECT_EQ(memcmp(gMap.tiles, c.bytes.data() + MAP_HEADER_SIZE, cells), 0);
}

// The size limit sits between 640 x 480 = 307200 cells, accepted, and 641 x 480 = 307680, refused.
// The negative_both case has the product -2 x -3 = 6 and supplies 6 cells, so checking the product
// alone would let it in; each dimension must be positive. The wrong-magic files are otherwise
// complete 1 x 1 maps, so only their first three bytes can be the reason for refusal.
INSTANTIATE_TEST_SUITE_P(Cases, MapFiles, testing::Values(MapFileCase{"good", MapFile(3, 2, {1, 2, 3, 4, 5, 6}), true, 3, 2}, MapFileCase{"any_version", MapFile(2, 1, {7, 8}, 0xFF), true, 2, 1}, MapFileCase{"trailing_bytes", MapFile(2, 1, {7, 8, 9, 9}), true, 2, 1}, MapFileCase{"whole_buffer", MapFile(640, 480, Cells(640 * 480)), true, 640, 480}, MapFileCase{"one_row_of_buffer", MapFile(MAP_BUFFER_CELLS / 10, 10, Cells(MAP_BUFFER_CELLS)), true, MAP_BUFFER_CELLS / 10, 10}, MapFileCase{"zero_width", MapFile(0, 5, {}), false, 0, 0}, MapFileCase{"zero_height", MapFile(5, 0, {}), false, 0, 0}, MapFileCase{"negative_width", MapFile(-2, 3, Cells(6)), false, 0, 0}, MapFileCase{"negative_both", MapFile(-2, -3, Cells(6)), false, 0, 0}, MapFileCase{"one_cell_too_many", MapFile(641, 480, Cells(641 * 480)), false, 0, 0}, MapFileCase{"far_too_large", MapFile(32767, 32767, Cells(16)), false, 0, 0}, MapFileCase{"short_by_one", Truncated(MapFile(3, 2, {1, 2, 3, 4, 5, 6}), 1), false, 0, 0}, MapFileCase{"header_only", MapFile(3, 2, {}), false, 0, 0}, MapFileCase{"short_header", Truncated(MapFile(3, 2, {}), 1), false, 0, 0}, MapFileCase{"wrong_magic", Bytes{'Q', 'V', 'N', 0, 1, 0, 1, 0, 5}, false, 0, 0}, MapFileCase{"lower_case_magic", Bytes{'q', 'v', 'm', 0, 1, 0, 1, 0, 5}, false, 0, 0}, MapFileCase{"empty", Bytes{}, false, 0, 0}),
	[](const testing::TestParamInfo<MapFileCase> &info) { return std::string(info.param.label); });

TEST_F(MapLoad, MissingFilesAreRefused)
{
	EXPECT_FALSE(LoadMapData2("Stage/Nowhere.qvm"));
	EXPECT_FALSE(LoadAttributeData("Stage/Nowhere.qva"));
	ExpectUnchanged();
}

TEST_F(MapLoad, NoBufferRefusesTheMap)
{
	ASSERT_TRUE(stagetest::WriteDataFile("Stage/Case.qvm", MapFile(2, 2, {1, 2, 3, 4})));
	// Takes the tile buffer away but leaves the dimensions at 4 x 3. A lookup inside the map must
	// therefore test for the buffer as well as the bounds, and gives 0. ExpectUnchanged cannot be
	// used here, as it reads the tiles.
	EndMapData();
	EXPECT_FALSE(LoadMapData2("Stage/Case.qvm"));
	EXPECT_EQ(gMap.width, 4);
	EXPECT_EQ(gMap.height, 3);
	EXPECT_EQ(GetAttribute(0, 0), 0u);
}

// A file length and whether it is enough; the contents are generated in the test.
struct AttributeCase
{
	size_t size;
	bool accepted;
};

void PrintTo(const AttributeCase &c, std::ostream *out)
{
	*out << c.size << " bytes";
}

class AttributeFiles : public MapLoad, public testing::WithParamInterface<AttributeCase>
{
};

TEST_P(AttributeFiles, NeedAll256)
{
	Bytes bytes;
	// Counts down from 0xFF, the reverse of the live table, so an accepted load is visible at both
	// ends. In the 257-byte file the extra byte is 0xFF again, and entry 255 staying 0x00 shows
	// that it was ignored.
	for (size_t i = 0; i < GetParam().size; ++i)
		bytes.push_back(static_cast<unsigned char>(0xFF - i));
	ASSERT_TRUE(stagetest::WriteDataFile("Stage/Case.qva", bytes));
	EXPECT_EQ(LoadAttributeData("Stage/Case.qva"), GetParam().accepted);
	if (!GetParam().accepted)
	{
		// Even a file just one byte short must not replace the first 255 entries.
		ExpectUnchanged();
		return;
	}
	EXPECT_EQ(gMap.attributes[0], 0xFF);
	EXPECT_EQ(gMap.attributes[255], 0x00);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AttributeFiles, testing::Values(AttributeCase{256, true}, AttributeCase{257, true}, AttributeCase{255, false}, AttributeCase{1, false}, AttributeCase{0, false}),
	[](const testing::TestParamInfo<AttributeCase> &info) { return "size" + std::to_string(info.param.size); });

// A cell and the attribute expected there. MapEditOutside reuses it for coordinates alone and
// ignores the attribute.
struct CellCase
{
	int x, y;
	unsigned int attribute;
};

void PrintTo(const CellCase &c, std::ostream *out)
{
	*out << "cell (" << c.x << ", " << c.y << ")";
}

class Attributes : public MapLoad, public testing::WithParamInterface<CellCase>
{
};

// Each coordinate has to be checked on its own. Cell (-4, 1) would give index 1 * 4 - 4 = 0 and
// cell (4, 0) index 4, both real tiles of the 4-wide map, yet both must read 0.
TEST_P(Attributes, ZeroOutsideTheMap)
{
	EXPECT_EQ(GetAttribute(GetParam().x, GetParam().y), GetParam().attribute);
}

// Cell (x, y) holds tile 1 + y * 4 + x, whose attribute is 0x10 + that.
INSTANTIATE_TEST_SUITE_P(Cells, Attributes, testing::Values(CellCase{0, 0, 0x11}, CellCase{3, 0, 0x14}, CellCase{0, 2, 0x19}, CellCase{3, 2, 0x1C}, CellCase{1, 1, 0x16}, CellCase{-1, 0, 0}, CellCase{0, -1, 0}, CellCase{4, 0, 0}, CellCase{0, 3, 0}, CellCase{4, 2, 0}, CellCase{-4, 1, 0}, CellCase{INT_MIN, 0, 0}, CellCase{0, INT_MAX, 0}, CellCase{INT_MAX, INT_MAX, 0}),
	[](const testing::TestParamInfo<CellCase> &info) {
		// A test name may hold only letters, digits and underscores, so signed coordinates go
		// through NamePart.
		return "x" + coretest::NamePart(info.param.x) + "_y" + coretest::NamePart(info.param.y);
	});

// The inline lookup against the out-of-line one, cell by cell: every cell of
// maps whose sizes sit at the edges (one cell, one row, one column, the
// widest row the buffer allows), a border of cells around each, and
// coordinates far outside in every direction; then with no tile buffer.
TEST_F(MapLoad, TheInlineAttributeLookupMatchesTheOutOfLineOneEverywhere)
{
	struct Size
	{
		short width, height;
	};
	// The widest map has 32767 x 9 = 294903 cells, within the 307200 that the loader accepts. The
	// sizes are written straight into gMap without loading a file, and the attribute table stays
	// the one from SetUp.
	const Size sizes[] = {{1, 1}, {1, 7}, {7, 1}, {4, 3}, {21, 16}, {SHRT_MAX, 9}};
	// Crossed with itself for x and y, so extreme values meet each other as well as ordinary ones,
	// and index arithmetic done before the bounds check would come to light.
	const int far[] = {INT_MIN, INT_MIN + 1, -65536, -2, -1, 0, 1, SHRT_MAX - 1, SHRT_MAX, SHRT_MAX + 1, 65536, INT_MAX - 1, INT_MAX};
	for (const Size &size : sizes)
	{
		const int cells = size.width * size.height;
		// Because 7 is odd, any 256 consecutive cells hold 256 different tiles, so a lookup that
		// lands on a neighbouring cell finds a different tile.
		for (int i = 0; i < cells; ++i)
			gMap.tiles[i] = static_cast<unsigned char>(i * 7 + 3);
		gMap.width = size.width;
		gMap.height = size.height;
		const std::string label = std::to_string(size.width) + " x " + std::to_string(size.height) + ": ";
		// Only the first 64 columns are walked in full, to keep the widest map quick. The next
		// loop covers the columns around the right edge, which this one misses on that map.
		const int columns = size.width > 64 ? 64 : size.width;
		for (int y = -2; y < size.height + 2; ++y)
			for (int x = -2; x < columns + 2; ++x)
				ASSERT_EQ(GetAttribute(x, y), GetAttributeOutOfLine(x, y)) << label << "cell (" << x << ", " << y << ")";
		for (int y = -2; y < size.height + 2; ++y)
			for (int x = size.width - 3; x < size.width + 2; ++x)
				ASSERT_EQ(GetAttribute(x, y), GetAttributeOutOfLine(x, y)) << label << "cell (" << x << ", " << y << ")";
		for (int x : far)
			for (int y : far)
				ASSERT_EQ(GetAttribute(x, y), GetAttributeOutOfLine(x, y)) << label << "cell (" << x << ", " << y << ")";
		// Agreement alone would also hold if both lookups were wrong in the same way, so the last
		// cell is checked against the table. For 4 x 3 that is tile 11 * 7 + 3 = 80, with
		// attribute 0x60.
		EXPECT_EQ(GetAttribute(size.width - 1, size.height - 1), gMap.attributes[static_cast<unsigned char>((cells - 1) * 7 + 3)]) << label;
	}

	// Keeps the pointer while the lookups run without a buffer, and restores it afterwards so that
	// the buffer is not lost.
	unsigned char *tiles = gMap.tiles;
	gMap.tiles = nullptr;
	for (int x : far)
		for (int y : far)
			ASSERT_EQ(GetAttribute(x, y), GetAttributeOutOfLine(x, y)) << "no buffer: cell (" << x << ", " << y << ")";
	EXPECT_EQ(GetAttribute(0, 0), 0u);
	gMap.tiles = tiles;
}

TEST_F(MapLoad, GetMapDataSkipsNullOutputs)
{
	unsigned char *tiles = nullptr;
	short width = 0, height = 0;
	GetMapData(&tiles, &width, &height);
	EXPECT_EQ(tiles, gMap.tiles);
	EXPECT_EQ(width, 4);
	EXPECT_EQ(height, 3);
	// Only the height is asked for; the two null pointers must be passed over, not written
	// through.
	GetMapData(nullptr, nullptr, &height);
	EXPECT_EQ(height, 3);
}

// The edits, with the smoke of ChangeMapParts watched through its spawner.
class MapEdit : public MapLoad
{
protected:
	// Ends the spying here so that it stops even when a test returns early on a failed assertion.
	// DeleteAndShift never starts it, so stopping must also work without a session.
	void TearDown() override
	{
		stagetest::StopSpying();
		MapLoad::TearDown();
	}

	// Reads the live map row by row with no bounds check, so the cell must lie inside it.
	unsigned char Tile(int x, int y) const
	{
		return gMap.tiles[y * gMap.width + x];
	}
};

TEST_F(MapEdit, ChangeStoresTheTileAndPuffsThreeSmokes)
{
	stagetest::SpySession &spy = stagetest::StartSpying(true);
	EXPECT_TRUE(ChangeMapParts(2, 1, 200));
	EXPECT_EQ(Tile(2, 1), 200);
	// The smoke is placed at the cell's coordinates times 0x2000: 2 * 8192 = 16384 and 1 * 8192 =
	// 8192. The three calls are identical, with no speed given.
	const std::string smoke = "SetNpChar 4 16384 8192 0 0 0 none 0";
	EXPECT_EQ(spy.calls, std::vector<std::string>({smoke, smoke, smoke}));
}

// Cell (2, 1) already holds tile 7, and writing 7 again returns false and makes no smoke, so the
// result tells a caller whether the map really changed.
TEST_F(MapEdit, ChangeToTheSameTileDoesNothing)
{
	stagetest::SpySession &spy = stagetest::StartSpying(true);
	EXPECT_FALSE(ChangeMapParts(2, 1, Tile(2, 1)));
	EXPECT_TRUE(spy.calls.empty());
	ExpectUnchanged();
}

TEST_F(MapEdit, DeleteAndShift)
{
	DeleteMapParts(3, 2);
	EXPECT_EQ(Tile(3, 2), 0);
	// Shifting lowers the tile number by one, so the 0 just stored becomes 255. Below, tile 1
	// becomes 0 while its neighbour keeps 2.
	ShiftMapParts(3, 2);
	EXPECT_EQ(Tile(3, 2), 255); // wraps
	ShiftMapParts(0, 0);
	EXPECT_EQ(Tile(0, 0), 0);
	EXPECT_EQ(Tile(1, 0), 2);
}

class MapEditOutside : public MapEdit, public testing::WithParamInterface<CellCase>
{
};

// All three edits must ignore a cell outside the map. Only ChangeMapParts reports this, by
// returning false, and it must not make smoke either.
TEST_P(MapEditOutside, NothingChanges)
{
	const int x = GetParam().x;
	const int y = GetParam().y;
	stagetest::SpySession &spy = stagetest::StartSpying(true);
	EXPECT_FALSE(ChangeMapParts(x, y, 77));
	DeleteMapParts(x, y);
	ShiftMapParts(x, y);
	EXPECT_TRUE(spy.calls.empty());
	ExpectUnchanged();
	// Cells just past the map's end in the buffer stay as they were too.
	for (size_t i = 12; i < before_tiles.size(); ++i)
		EXPECT_EQ(gMap.tiles[i], before_tiles[i]) << i;
}

// Cell (4, 0) would fall on the first tile of the next row, and (0, 3) and (4, 2) on index 12,
// just past the map but still in the buffer. Such writes would not crash, so only the comparison
// of the tiles reveals them.
INSTANTIATE_TEST_SUITE_P(Cells, MapEditOutside, testing::Values(CellCase{-1, 0, 0}, CellCase{0, -1, 0}, CellCase{4, 0, 0}, CellCase{0, 3, 0}, CellCase{4, 2, 0}, CellCase{INT_MIN, INT_MIN, 0}, CellCase{INT_MAX, 0, 0}),
	[](const testing::TestParamInfo<CellCase> &info) {
		return "x" + coretest::NamePart(info.param.x) + "_y" + coretest::NamePart(info.param.y);
	});

} // namespace
