// Helpers of the NPC engine's tests: "npc.tbl" and ".qve" files in a fresh
// data folder, a loaded table with a few recognisable types, and a spy on
// type 0's behaviour to see what the engine dispatches.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "NpcTbl.h"

namespace npctest
{

using Bytes = std::vector<unsigned char>;

// The file of these entries, column by column, plus `trailing` extra bytes.
Bytes TableFile(const std::vector<NPC_TABLE_ENTRY> &entries, size_t trailing = 0);

// x, y, flag, event, type, bits.
using EntityRecord = std::array<int, 6>;
// An entity file; `count` < -1000 means the number of records.
Bytes EntityFile(const std::vector<EntityRecord> &records, int count = -10000, const char *magic = "QVE\x01");

// Writes gDataPath + "/" + name.
bool WriteDataFile(const std::string &name, const Bytes &bytes);

// Types of the test table besides the engine's own (1, 3, 4, 86, 87).
enum
{
	TYPE_SPY = 0,     // the spied behaviour
	TYPE_WALKER = 10, // every field distinct
	TYPE_GATED = 11   // the table's bits include IF_FLAG and FACE_RIGHT
};

// 361 entries: zero except the types above and 3 and 4.
std::vector<NPC_TABLE_ENTRY> TestTable();

// The seed after which the first Random(min, max) answers `value`.
unsigned int SeedForFirstDraw(int min, int max, int value);

// A fresh module folder with the test table loaded, an empty pool, flags,
// carets, floating numbers and weapons cleared, the generator seeded with 0.
class NpcTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// An alive record of the type with the table's defaults (SetNpChar's).
	NPCHAR *Place(int slot, int type, int x = 0, int y = 0);
	// Makes every slot of [first, last] alive.
	void Fill(int first, int last);

	std::string folder;
};

// While set, the engine's calls of ActNpc000 go here instead.
extern std::function<void(NPCHAR *)> gSpyHook;
// Slots of the records passed to ActNpc000 while hooked, in call order.
extern std::vector<int> gSpyCalls;

} // namespace npctest
