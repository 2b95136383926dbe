// The NPC sheet tools' rules (content/npc/sheets.txt) against the game's
// stage table: every row's NPC sheets and boss as the table has them, each
// boss's sheet the second NPC sheet of a row that fights it, and every sheet
// the table names painted into the data directory.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Stage.h"

namespace
{

std::vector<std::vector<std::string>> RulesLines(const std::string &keyword)
{
	std::ifstream in(WORLD_TEST_SHEET_RULES);
	EXPECT_TRUE(in.good()) << WORLD_TEST_SHEET_RULES;
	std::vector<std::vector<std::string>> found;
	for (std::string line; std::getline(in, line);)
	{
		std::stringstream words(line);
		std::vector<std::string> f;
		for (std::string w; words >> w;)
			f.push_back(w);
		if (!f.empty() && f[0] == keyword)
			found.push_back(f);
	}
	return found;
}

TEST(NpcSheetRules, StageRowsMatchTheStageTable)
{
	const auto rows = RulesLines("stage");
	ASSERT_EQ(rows.size(), static_cast<size_t>(STAGE_COUNT));
	for (size_t i = 0; i < rows.size(); ++i)
	{
		const std::vector<std::string> &f = rows[i];
		ASSERT_EQ(f.size(), 6u);
		ASSERT_EQ(f[1], std::to_string(i)) << "rows in order";
		const STAGE_RECORD &row = gTMT[i];
		EXPECT_EQ(f[2], row.map) << "row " << i;
		EXPECT_EQ(f[3], row.npc1) << "row " << i;
		EXPECT_EQ(f[4], row.npc2) << "row " << i;
		EXPECT_EQ(f[5], std::to_string(row.boss_no)) << "row " << i;
	}
}

TEST(NpcSheetRules, EveryBossDrawsFromTheSecondSheetOfARowThatFightsIt)
{
	const auto bosses = RulesLines("boss");
	std::set<int> seen;
	for (const std::vector<std::string> &f : bosses)
	{
		ASSERT_EQ(f.size(), 4u);
		const int boss = std::stoi(f[1]), row = std::stoi(f[3]);
		ASSERT_GE(row, 0);
		ASSERT_LT(row, STAGE_COUNT);
		EXPECT_EQ(gTMT[row].boss_no, boss) << "boss " << boss << " row " << row;
		EXPECT_EQ(f[2], gTMT[row].npc2) << "boss " << boss;
		EXPECT_TRUE(seen.insert(boss).second) << "boss " << boss << " given twice";
	}
	// Every boss the table fights has its line.
	for (int i = 0; i < STAGE_COUNT; ++i)
		EXPECT_TRUE(gTMT[i].boss_no == 0 || seen.count(gTMT[i].boss_no) == 1) << "boss " << static_cast<int>(gTMT[i].boss_no) << " of row " << i;
	EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(NpcSheetRules, EverySheetTheTableNamesIsInTheDataDirectory)
{
	std::set<std::string> names = {"Sym", "Regu"};
	for (int i = 0; i < STAGE_COUNT; ++i)
	{
		names.insert(gTMT[i].npc1);
		names.insert(gTMT[i].npc2);
	}
	for (const std::string &name : names)
	{
		const std::string path = std::string(WORLD_TEST_DATA_DIR) + "/Npc/Npc" + name + ".qbm";
		EXPECT_TRUE(std::ifstream(path).good()) << path;
	}
}

} // namespace
