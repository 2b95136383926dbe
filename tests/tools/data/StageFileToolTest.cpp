// The stage file tools: tile maps, tile-set attributes and entity lists,
// written by the programs and read back by the loaders' layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DataFormats.h"
#include "DataToolTestSupport.h"
#include "StageFiles.h"

namespace
{

// Tests the three stage file converters in two ways. Good sources mostly go through the built
// programs with BuildWith, and the bytes are read back with the shared format readers. Limits and
// refusals mostly call the Convert functions directly, with ExpectRefusals checking the line and
// wording of each error. Small generators supply sources of a chosen size, and a last test checks
// that the programs turn refusals into exit codes and leave no output file.
const std::string kMakeQvm = DATA_TOOLS_TEST_MAKE_QVM;
const std::string kMakeQva = DATA_TOOLS_TEST_MAKE_QVA;
const std::string kMakeQve = DATA_TOOLS_TEST_MAKE_QVE;

// The shape shared by the converters: source name, source text, bytes out, error out.
// ConvertTileMap can also take a fifth argument for warnings; passing it as this type selects the
// form with four.
typedef bool (*CONVERTER)(const std::string &, const std::string &, std::vector<unsigned char> *, std::string *);

// A source that has to be refused, the line the error must name, counted from 1, and a piece of
// its wording.
struct REFUSAL
{
	const char *what;
	std::string source;
	int line;
	const char *message;
};

void ExpectRefusals(CONVERTER convert, const std::vector<REFUSAL> &cases)
{
	for (const REFUSAL &c : cases)
	{
		std::vector<unsigned char> out;
		std::string error;
		EXPECT_FALSE(convert("src", c.source, &out, &error)) << c.what;
		EXPECT_NE(error.find("src:" + std::to_string(c.line) + ": "), std::string::npos) << c.what << ": " << error;
		EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
	}
}

// Runs a tool on a source written to the scratch folder; gives the output.
std::vector<unsigned char> BuildWith(const std::string &tool, const std::string &source)
{
	const std::string in = WriteScratchFile("source.txt", source);
	const std::string out = TestScratchDir() + "/out.bin";
	const TOOL_RUN run = RunTool(tool, {"--out", out, in});
	EXPECT_EQ(run.exit_code, 0) << run.output;
	// A failed run gives no bytes instead of reading out.bin, which might still hold the output of
	// an earlier run.
	return run.exit_code == 0 ? ReadBytes(out) : std::vector<unsigned char>();
}

std::string MapSource(int width, int height)
{
	std::string s = "map " + std::to_string(width) + " " + std::to_string(height) + "\nkey . 0\nrows\n";
	const std::string row = std::string((size_t)width, '.') + "\n";
	for (int y = 0; y < height; ++y)
		s += row;
	return s + "end\n";
}

// Makes rows of sixteen "00" values with no blank in front, so that a test can cut off the first
// values by character count.
std::string AttributeRows(int rows)
{
	std::string s;
	for (int r = 0; r < rows; ++r)
	{
		for (int c = 0; c < 16; ++c)
			s += c == 0 ? "00" : " 00";
		s += "\n";
	}
	return s;
}

// Each line leaves out the optional bits and is a valid entity, so only the count can cause a
// refusal.
std::string EntityLines(int count)
{
	std::string s;
	for (int i = 0; i < count; ++i)
		s += "1 1 0 0 1\n";
	return s;
}

// --- tile maps ----------------------------------------------------------------

TEST(TileMapTool, WritesHeaderAndCellsRowAfterRow)
{
	// Tile numbers may be decimal or hex. "#" starts a comment on the first line but is an
	// ordinary key here, and the row "#.z" still has to be read as cells: 0x41, 0, 255.
	const std::vector<unsigned char> bytes = BuildWith(kMakeQvm,
		"# three wide, two high\n"
		"map 3 2\n"
		"key . 0\n"
		"key # 0x41\n"
		"key z 255\n"
		"rows\n"
		"#.z\n"
		"z##\n"
		"end\n");
	MAP_FILE map;
	ASSERT_TRUE(ReadMapFile(bytes, &map)) << bytes.size() << " bytes";
	EXPECT_EQ(map.width, 3);
	EXPECT_EQ(map.height, 2);
	EXPECT_EQ(map.cells, (std::vector<unsigned char>{0x41, 0, 255, 255, 0x41, 0x41}));
}

TEST(TileMapTool, TileBufferSizeIsTheLimit)
{
	std::vector<unsigned char> out;
	std::string error;
	ASSERT_TRUE(ConvertTileMap("src", MapSource(640, 480), &out, &error)) << error;
	// 640 x 480 is 307200 cells, exactly what the buffer holds.
	EXPECT_EQ(out.size(), (size_t)MAP_HEADER_SIZE + MAP_BUFFER_CELLS);
	// The same vector is passed again: a size of header plus one shows that the earlier map's
	// bytes are gone.
	EXPECT_TRUE(ConvertTileMap("src", MapSource(1, 1), &out, &error)) << error;
	EXPECT_EQ(out.size(), (size_t)MAP_HEADER_SIZE + 1);

	// One more row makes 307840 cells and is refused. The sides have their own limit, so 32768 x 1
	// fails although it would fit the buffer.
	ExpectRefusals(ConvertTileMap, {
									   {"one row beyond the buffer", MapSource(640, 481), 1, "the tile buffer holds 307200"},
									   {"a width beyond 16 bits", "map 32768 1\n", 1, "1..32767"},
									   {"width 0", "map 0 5\n", 1, "1..32767"},
									   {"a negative height", "map 5 -1\n", 1, "1..32767"},
								   });
}

// The camera's view is 21 x 16 cells: a smaller map is written, with a
// warning for each side that falls short.
TEST(TileMapTool, WarnsOfMapsSmallerThanTheCamerasView)
{
	const struct
	{
		int width, height;
		std::vector<std::string> warned; // pieces of the warnings, in order
	} cases[] = {
		{21, 16, {}},
		{40, 30, {}},
		{21, 15, {"src:1: 15 rows: the camera needs 16"}},
		{20, 16, {"src:1: 20 columns: the camera needs 21"}},
		{12, 8, {"12 columns", "8 rows"}},
	};
	for (const auto &c : cases)
	{
		std::vector<unsigned char> out;
		std::string error, warnings;
		EXPECT_TRUE(ConvertTileMap("src", MapSource(c.width, c.height), &out, &error, &warnings)) << error;
		size_t at = 0;
		for (const std::string &piece : c.warned)
		{
			// Each search starts where the last piece was found, which checks the order. After a
			// miss the position is npos, so later pieces are reported missing too.
			at = warnings.find(piece, at);
			EXPECT_NE(at, std::string::npos) << c.width << " x " << c.height << ": " << piece << " in " << warnings;
		}
		// With no pieces listed the loop above checks nothing, so silence is tested here.
		if (c.warned.empty())
		{
			EXPECT_EQ(warnings, "") << c.width << " x " << c.height;
		}
	}
}

TEST(TileMapTool, RefusesBadSources)
{
	ExpectRefusals(ConvertTileMap, {
									   {"a short row", "map 3 2\nkey . 0\nrows\n...\n..\nend\n", 5, "row 2 has 2 cells; the map is 3 wide"},
									   {"a long row", "map 3 2\nkey . 0\nrows\n....\n...\nend\n", 4, "row 1 has 4 cells"},
									   {"a row too few", "map 3 2\nkey . 0\nrows\n...\nend\n", 5, "1 rows; the map is 2 high"},
									   {"a row too many", "map 3 1\nkey . 0\nrows\n...\n...\nend\n", 6, "2 rows; the map is 1 high"},
									   {"a key without its line", "map 2 1\nkey . 0\nrows\n.x\nend\n", 4, "key \"x\" of column 1"},
									   {"a key twice", "map 1 1\nkey . 0\nkey . 1\nrows\n.\nend\n", 3, "is already tile 0 (line 2)"},
									   {"tile 256", "map 1 1\nkey . 256\nrows\n.\nend\n", 2, "0..255"},
									   {"no end", "map 1 1\nkey . 0\nrows\n.\n", 4, "end with a line \"end\""},
									   {"no rows", "map 1 1\nkey . 0\n", 2, "no \"rows\""},
									   {"rows before the size", "key . 0\nrows\n.\nend\n", 2, "before a valid \"map W H\""},
									   {"the size twice", "map 1 1\nmap 2 2\n", 2, "expected \"map W H\" (once)"},
									   {"a two-character key", "map 1 1\nkey ab 0\n", 2, "expected"},
								   });
}

// --- attributes ---------------------------------------------------------------

TEST(AttributeTool, WritesTheByteOfEveryTile)
{
	std::string source = "# attributes\n";
	for (int r = 0; r < 16; ++r)
	{
		for (int c = 0; c < 16; ++c)
		{
			// Two digits and the closing zero need three characters.
			char hex[4];
			// The exclusive or gives every tile a different value, 0x5A for tile 0 and 0x5B for
			// tile 1, so bytes out of place would show.
			snprintf(hex, sizeof(hex), "%02X", (r * 16 + c) ^ 0x5A);
			source += (c == 0 ? "" : " ") + std::string(hex);
		}
		// An empty line after the eighth row checks that blank lines are not counted as rows.
		source += r == 7 ? "\n\n" : "\n";
	}
	const std::vector<unsigned char> bytes = BuildWith(kMakeQva, source);
	ASSERT_EQ(bytes.size(), (size_t)ATTRIBUTE_FILE_SIZE);
	for (int n = 0; n < 256; ++n)
		EXPECT_EQ(bytes[(size_t)n], (unsigned char)(n ^ 0x5A)) << "tile " << n;
}

TEST(AttributeTool, RefusesBadSources)
{
	// The substr calls swap values at the start of the first row: dropping 5 characters removes
	// "00 00", for which "00 1G" steps in, and dropping 2 removes a single "00". The row keeps its
	// sixteen values, so only the bad one can be the cause.
	ExpectRefusals(ConvertAttributes, {
										  {"15 rows", AttributeRows(15), 15, "15 rows"},
										  {"17 rows", AttributeRows(17), 17, "more than 16 rows"},
										  {"a row of 15", AttributeRows(3) + "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n" + AttributeRows(12), 4, "row 4 has 15 values"},
										  {"not hex", "00 1G" + AttributeRows(16).substr(5), 1, "\"1G\" is not a two-digit hex value"},
										  {"three digits", "100" + AttributeRows(16).substr(2), 1, "\"100\""},
										  {"a one-digit value", "0" + AttributeRows(16).substr(2), 1, "\"0\""},
									  });
}

// --- entities -----------------------------------------------------------------

TEST(EntityTool, WritesEveryFieldOfEveryRecord)
{
	// The records cover both ends of the signed 16-bit coordinates, the highest flag, event and
	// type, and bits given as names, as hex, as a mix of both, or not at all.
	const std::vector<unsigned char> bytes = BuildWith(kMakeQve,
		"# x y flag event type bits\n"
		"12 -3 4000 170 360 FACE_RIGHT|IF_FLAG\n"
		"\n"
		"-32768 32767 7999 9999 0 0x8000\n"
		"0 1 2 3 4\n"
		"5 6 7 8 9 NPC_ATTR_CHECKABLE|0x0001\n");
	std::vector<ENTITY_RECORD> r;
	ASSERT_TRUE(ReadEntityFile(bytes, &r)) << bytes.size() << " bytes";
	ASSERT_EQ(r.size(), 4u);
	// Missing bits read as 0, and a name joined to a number by "|" gives both: 0x2000 and 0x0001
	// make 0x2001.
	const ENTITY_RECORD expected[4] = {
		{12, -3, 4000, 170, 360, 0x1800},
		{-32768, 32767, 7999, 9999, 0, 0x8000},
		{0, 1, 2, 3, 4, 0},
		{5, 6, 7, 8, 9, 0x2001},
	};
	for (size_t i = 0; i < 4; ++i)
	{
		EXPECT_EQ(r[i].x, expected[i].x) << i;
		EXPECT_EQ(r[i].y, expected[i].y) << i;
		EXPECT_EQ(r[i].flag, expected[i].flag) << i;
		EXPECT_EQ(r[i].event, expected[i].event) << i;
		EXPECT_EQ(r[i].type, expected[i].type) << i;
		EXPECT_EQ(r[i].bits, expected[i].bits) << i;
	}
}

TEST(EntityTool, CountGoesUpToTheSlotsFrom170)
{
	std::vector<unsigned char> out;
	std::string error;
	ASSERT_TRUE(ConvertEntities("src", EntityLines(ENTITY_MAX_COUNT), &out, &error)) << error;
	std::vector<ENTITY_RECORD> r;
	ASSERT_TRUE(ReadEntityFile(out, &r));
	EXPECT_EQ(r.size(), (size_t)ENTITY_MAX_COUNT);
	ASSERT_TRUE(ConvertEntities("src", "# none\n", &out, &error)) << error;
	// A source with only a comment is a valid empty list: the letters, a zero byte and four more
	// zero bytes, with no record after them.
	EXPECT_EQ(out, (std::vector<unsigned char>{'Q', 'V', 'E', 0, 0, 0, 0, 0}));
}

TEST(EntityTool, RefusesBadSources)
{
	ExpectRefusals(ConvertEntities, {
										{"type 361", "1 1 0 0 361\n", 1, "NPC type \"361\" is not 0..360"},
										{"343 entities", EntityLines(343), 343, "more than 342 entities"},
										{"flag 8000", "# c\n1 1 8000 0 1\n", 2, "flag \"8000\""},
										{"event 10000", "1 1 0 10000 1\n", 1, "event \"10000\""},
										{"x beyond 16 bits", "32768 1 0 0 1\n", 1, "-32768..32767"},
										{"an unknown bit", "1 1 0 0 1 SHOOTABLE|FLY\n", 1, "\"FLY\" is not a behaviour bit name"},
										{"bits beyond 16", "1 1 0 0 1 0x10000\n", 1, "\"0x10000\""},
										{"a field short", "1 1 0 0\n", 1, "expected \"X Y FLAG EVENT TYPE [BITS]\""},
										{"a field too many", "1 1 0 0 1 0 0\n", 1, "expected"},
										{"not a number", "1 one 0 0 1\n", 1, "-32768..32767"},
									});
}

TEST(StageFileTools, ProgramsRefuseWithExitCodeOne)
{
	const struct
	{
		std::string tool, source, report;
	} cases[] = {
		{kMakeQvm, "map 2 1\nkey . 0\nrows\n.\nend\n", "source.txt:4: row 1 has 1 cells"},
		{kMakeQva, AttributeRows(2), "source.txt:2: 2 rows"},
		{kMakeQve, "1 1 0 0 361\n", "source.txt:1: NPC type"},
	};
	for (const auto &c : cases)
	{
		// The three tools share this path, so a file left by one would also fail the checks of
		// those after it.
		const std::string out = TestScratchDir() + "/refused.bin";
		const TOOL_RUN run = RunTool(c.tool, {"--out", out, WriteScratchFile("source.txt", c.source)});
		EXPECT_EQ(run.exit_code, 1) << c.tool;
		EXPECT_NE(run.output.find(c.report), std::string::npos) << c.tool << ": " << run.output;
		EXPECT_FALSE(std::ifstream(out).good()) << c.tool << " wrote a refused file";
		// The same call without a source is a usage error and gives 2, not the 1 of a refused
		// source.
		EXPECT_EQ(RunTool(c.tool, {"--out", out}).exit_code, 2) << c.tool;
	}
}

} // namespace
