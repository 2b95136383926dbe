// The NPC table tool: the CSV source, the column-by-column file and the
// ranges the game's loader refuses; and the table the build makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFormats.h"
#include "DataToolTestSupport.h"
#include "NpcTable.h"

namespace
{

// Runs generated CSV text through the table converter and checks the entries, the error reports
// and the bytes of the finished file. Many cases take a table of plain valid rows and change one
// of them, so that a failure points at that change. The text goes straight to ParseNpcTableCsv, or
// through a scratch file to the program, whose output ReadNpcTableFile reads back. NeutralRow and
// the hand-written rows follow the column order named here, so a column moved here must be moved
// there too. The last test reads the data directory's table, which must have been built
// beforehand.
const std::string kHeader = "type,attr_bits,life,surface,hurt_sound,death_sound,size_class,exp,contact_damage,hit_front,hit_top,hit_back,hit_bottom,view_front,view_top,view_back,view_bottom";

// A row that the parser accepts for types 0..360: no behaviour bits, life 1, surface 20, size
// class 1, hit sides 6, view sides 8 and the rest 0. A refused table therefore fails on what the
// test changed.
std::string NeutralRow(int type)
{
	return std::to_string(type) + ",0,1,20,0,0,1,0,0,6,6,6,6,8,8,8,8";
}

std::string NeutralTable(int rows)
{
	std::string s = kHeader + "\n";
	for (int t = 0; t < rows; ++t)
		s += NeutralRow(t) + "\n";
	return s;
}

// The neutral table with one row replaced.
std::string TableWithRow(int type, const std::string &row)
{
	std::string s = kHeader + "\n";
	// The row is placed by the type argument but brings its own type number, and the two may
	// disagree: a row starting with 5 put in place 4 makes the out-of-order case.
	for (int t = 0; t < NPC_TYPE_COUNT; ++t)
		s += (t == type ? row : NeutralRow(t)) + "\n";
	return s;
}

// Distinct values in every field of every type, so that a swapped column or
// a field written at the wrong width shows.
NPC_ENTRY Distinct(int t)
{
	NPC_ENTRY e;
	// The masks keep this and life within 16 bits. Up to type 360 they cut nothing: 360 * 181 =
	// 65160 and 360 * 179 + 1 = 64441.
	e.attr_bits = (unsigned int)(t * 181) & 0xFFFF;
	e.life = (unsigned int)(t * 179 + 1) & 0xFFFF;
	// The remainders stay inside the ranges the parser accepts. The two sounds are half a range
	// apart, so they differ in each type and a swap of the two shows.
	e.surface = (unsigned int)(t % 40);
	e.hurt_sound = (unsigned int)(t % 160);
	e.death_sound = (unsigned int)((t + 80) % 160);
	e.size_class = (unsigned int)(t % 4);
	// From type 1 on this no longer fits in 16 bits, and contact_damage stays just below the
	// signed 32-bit limit, so a field written too narrow loses part of its value.
	e.exp = t * 100003;
	e.contact_damage = 0x7FFFFFFF - t;
	for (unsigned int k = 0; k < 4; ++k)
	{
		// Sides are 64 apart here and 32 apart in view, so no two sides of one box are equal. Type
		// 100 gets hit 100, 164, 228, 36 (292 wrapped to a byte) and view 45, 77, 109, 141.
		e.hit[k] = ((unsigned int)t + k * 64) & 0xFF;
		e.view[k] = ((unsigned int)t * 3 + k * 32 + 1) & 0xFF;
	}
	return e;
}

TEST(NpcTableTool, WritesEveryFieldColumnByColumn)
{
	// Columns in another order than the file's, and a name column.
	std::string csv = "# a comment\n\nname,view_bottom,view_back,view_top,view_front,hit_bottom,hit_back,hit_top,hit_front,contact_damage,exp,size_class,death_sound,hurt_sound,surface,life,attr_bits,type\n";
	for (int t = 0; t < NPC_TYPE_COUNT; ++t)
	{
		const NPC_ENTRY e = Distinct(t);
		csv += "type " + std::to_string(t);
		// The header above names the sides from bottom to front, so the index runs down from 3 to
		// 0.
		for (int k = 3; k >= 0; --k)
			csv += "," + std::to_string(e.view[k]);
		for (int k = 3; k >= 0; --k)
			csv += "," + std::to_string(e.hit[k]);
		csv += "," + std::to_string(e.contact_damage) + "," + std::to_string(e.exp) + "," + std::to_string(e.size_class) + "," + std::to_string(e.death_sound) + "," + std::to_string(e.hurt_sound) + "," + std::to_string(e.surface) + "," + std::to_string(e.life) + "," + std::to_string(e.attr_bits) + "," + std::to_string(t) + "\n";
	}
	const std::string in = WriteScratchFile("npc.csv", csv);
	const std::string out = TestScratchDir() + "/npc.tbl";
	const TOOL_RUN run = RunTool(DATA_TOOLS_TEST_MAKE_NPC_TBL, {"--out", out, in});
	ASSERT_EQ(run.exit_code, 0) << run.output;

	const std::vector<unsigned char> bytes = ReadBytes(out);
	// ASSERT ends the test on a wrong size, before the loop below indexes the table up to the last
	// type.
	ASSERT_EQ(bytes.size(), (size_t)NPC_TYPE_COUNT * 24);
	const std::vector<NPC_ENTRY> table = ReadNpcTableFile(bytes);
	for (int t = 0; t < NPC_TYPE_COUNT; ++t)
	{
		const NPC_ENTRY want = Distinct(t);
		const NPC_ENTRY &got = table[(size_t)t];
		EXPECT_EQ(got.attr_bits, want.attr_bits) << t;
		EXPECT_EQ(got.life, want.life) << t;
		EXPECT_EQ(got.surface, want.surface) << t;
		EXPECT_EQ(got.hurt_sound, want.hurt_sound) << t;
		EXPECT_EQ(got.death_sound, want.death_sound) << t;
		EXPECT_EQ(got.size_class, want.size_class) << t;
		EXPECT_EQ(got.exp, want.exp) << t;
		EXPECT_EQ(got.contact_damage, want.contact_damage) << t;
		for (int k = 0; k < 4; ++k)
		{
			EXPECT_EQ(got.hit[k], want.hit[k]) << t << " hit " << k;
			EXPECT_EQ(got.view[k], want.view[k]) << t << " view " << k;
		}
	}
}

TEST(NpcTableTool, BehaviourBitsByName)
{
	std::vector<NPC_TABLE_ROW> rows;
	std::string error;
	// Two names come without the NPC_ATTR_ prefix and one with it, and both spellings must be
	// read. Together they set 0x8000 + 0x0020 + 0x0001 = 0x8021, while the next row must stay at
	// 0.
	ASSERT_TRUE(ParseNpcTableCsv("npc.csv", TableWithRow(7, "7,SHOOTABLE|DAMAGE_NUMBERS|NPC_ATTR_PUSH_SOFT,1,20,0,0,1,0,0,6,6,6,6,8,8,8,8"), &rows, &error)) << error;
	ASSERT_EQ(rows.size(), (size_t)NPC_TYPE_COUNT);
	EXPECT_EQ(rows[7].attr_bits, 0x8021u);
	EXPECT_EQ(rows[8].attr_bits, 0u);
}

TEST(NpcTableTool, SheetAndRoleColumnsAreReadButNotStored)
{
	std::string csv = kHeader + ",sheet,role\n";
	// Rows other than type 2 end in two empty fields, which keeps them at the 19 fields the header
	// names.
	for (int t = 0; t < NPC_TYPE_COUNT; ++t)
		csv += std::to_string(t) + ",0,1,21,0,0,1,0,0,6,6,6,6,8,8,8,8," + (t == 2 ? "Grave,enemy" : ",") + "\n";
	std::vector<NPC_TABLE_ROW> rows;
	std::string error;
	ASSERT_TRUE(ParseNpcTableCsv("npc.csv", csv, &rows, &error)) << error;
	EXPECT_EQ(rows[2].sheet, "Grave");
	EXPECT_EQ(rows[2].role, "enemy");
	EXPECT_EQ(rows[3].sheet, "");
	// The size is still one fixed entry per type, so the two text columns add nothing to the file.
	EXPECT_EQ(BuildNpcTableFile(rows).size(), (size_t)NPC_TYPE_COUNT * NPC_TABLE_ENTRY_SIZE);

	const struct
	{
		const char *row;
		const char *message;
	} bad[] = {
		{"2,0,1,21,0,0,1,0,0,6,6,6,6,8,8,8,8,Npc/Grave,enemy", "sheet \"Npc/Grave\" is not a sheet name"},
		{"2,0,1,21,0,0,1,0,0,6,6,6,6,8,8,8,8,Grave,monster", "role \"monster\" is not one of"},
	};
	for (const auto &c : bad)
	{
		std::string table = kHeader + ",sheet,role\n";
		for (int t = 0; t < NPC_TYPE_COUNT; ++t)
			table += (t == 2 ? std::string(c.row) : std::to_string(t) + ",0,1,21,0,0,1,0,0,6,6,6,6,8,8,8,8,,") + "\n";
		EXPECT_FALSE(ParseNpcTableCsv("npc.csv", table, &rows, &error)) << c.row;
		EXPECT_NE(error.find("npc.csv:4: " + std::string(c.message)), std::string::npos) << error;
	}
}

TEST(NpcTableTool, RefusesWhatTheLoaderWouldRefuseAndBadRows)
{
	const std::string top = "1,0,1,20,0,0,1,0,0,6,6,6,6,8,8,8,8";
	const struct
	{
		const char *what;
		std::string csv;
		int line;
		const char *message;
	} cases[] = {
		{"360 rows", NeutralTable(360), 361, "360 rows; the table needs one per type 0..360"},
		{"362 rows", NeutralTable(362), 363, "type \"361\" is not 0..360"},
		{"surface 40", TableWithRow(5, "5,0,1,40,0,0,1,0,0,6,6,6,6,8,8,8,8"), 7, "surface \"40\" is not 0..39"},
		{"hurt sound 160", TableWithRow(5, "5,0,1,20,160,0,1,0,0,6,6,6,6,8,8,8,8"), 7, "hurt_sound \"160\" is not 0..159"},
		{"death sound 160", TableWithRow(360, "360,0,1,20,0,160,1,0,0,6,6,6,6,8,8,8,8"), 362, "death_sound \"160\""},
		{"life 65536", TableWithRow(0, "0,0,65536,20,0,0,1,0,0,6,6,6,6,8,8,8,8"), 2, "life \"65536\""},
		{"size class 4", TableWithRow(0, "0,0,1,20,0,0,4,0,0,6,6,6,6,8,8,8,8"), 2, "size_class \"4\" is not 0..3"},
		{"a negative exp", TableWithRow(0, "0,0,1,20,0,0,1,-1,0,6,6,6,6,8,8,8,8"), 2, "exp \"-1\""},
		{"a box side of 256", TableWithRow(0, "0,0,1,20,0,0,1,0,0,6,6,6,6,8,8,8,256"), 2, "view_bottom \"256\""},
		{"an unknown bit", TableWithRow(3, "3,SHOOTABLE|GLOW,1,20,0,0,1,0,0,6,6,6,6,8,8,8,8"), 5, "\"GLOW\" is not a behaviour bit name"},
		{"a type out of order", TableWithRow(4, "5,0,1,20,0,0,1,0,0,6,6,6,6,8,8,8,8"), 6, "type 5 where type 4 comes"},
		{"a field short", TableWithRow(4, "4,0,1,20,0,0,1,0,0,6,6,6,6,8,8,8"), 6, "16 fields; the header names 17"},
		{"no header", "", 1, "no header line"},
		{"a column missing", "type,attr_bits\n" + top, 1, "no column \"life\""},
		{"an unknown column", kHeader + ",colour\n", 1, "unknown column \"colour\""},
		{"a column twice", kHeader + ",life\n", 1, "column \"life\" named twice"},
	};
	for (const auto &c : cases)
	{
		std::vector<NPC_TABLE_ROW> rows;
		std::string error;
		EXPECT_FALSE(ParseNpcTableCsv("npc.csv", c.csv, &rows, &error)) << c.what;
		EXPECT_NE(error.find("npc.csv:" + std::to_string(c.line) + ": "), std::string::npos) << c.what << ": " << error;
		EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
	}

	const std::string out = TestScratchDir() + "/npc.tbl";
	// The program must pass a refusal on as exit code 1 with the reason in its output.
	const TOOL_RUN run = RunTool(DATA_TOOLS_TEST_MAKE_NPC_TBL, {"--out", out, WriteScratchFile("npc.csv", NeutralTable(360))});
	EXPECT_EQ(run.exit_code, 1);
	EXPECT_NE(run.output.find("360 rows"), std::string::npos) << run.output;
}

// The table the build puts in the data directory passes the loader's checks.
TEST(GeneratedNpcTable, HasAnEntryPerTypeWithinTheLoadersRanges)
{
	const std::vector<unsigned char> bytes = ReadBytes(std::string(DATA_TOOLS_TEST_DATA_DIR) + "/npc.tbl");
	ASSERT_EQ(bytes.size(), (size_t)NPC_TYPE_COUNT * NPC_TABLE_ENTRY_SIZE);
	const std::vector<NPC_ENTRY> table = ReadNpcTableFile(bytes);
	// The raw numbers are checked without the CSV parser, so this also covers the writing of the
	// file.
	for (size_t t = 0; t < table.size(); ++t)
	{
		EXPECT_LT(table[t].surface, 40u) << t;
		EXPECT_LT(table[t].hurt_sound, 160u) << t;
		EXPECT_LT(table[t].death_sound, 160u) << t;
		EXPECT_LE(table[t].size_class, 3u) << t;
	}
}

} // namespace
