// The stage's entity file and SetNpChar's slot search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Flags.h"
#include "NpcEngineSupport.h"

namespace
{

using npctest::Bytes;
using npctest::EntityFile;
using npctest::EntityRecord;
using npctest::NpcTest;

bool Load(const Bytes &file)
{
	// EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
	// void.
	EXPECT_TRUE(npctest::WriteDataFile("Stage/T.qve", file));
	return LoadEvent("Stage/T.qve");
}

TEST_F(NpcTest, EntityRecordsGoFromSlot170WithTheTablesDefaults)
{
	Place(3, npctest::TYPE_WALKER); // the whole pool is cleared
	const std::vector<EntityRecord> records = {
		{5, -2, 400, 1234, npctest::TYPE_WALKER, 0x0100},
		{7, 3, 401, 99, 1, 0},
	};
	ASSERT_TRUE(Load(EntityFile(records)));
	EXPECT_EQ(gNPC[3].state, 0);
	EXPECT_EQ(CountAliveNpChar(), 2);

	const NPCHAR &a = gNPC[170];
	EXPECT_EQ(a.state, STATE_ALIVE);
	// The file counts in tiles of 0x2000 units: 5 becomes 0xA000 and -2 becomes -0x4000, which
	// also shows that the 16-bit fields are read as signed.
	EXPECT_EQ(a.x, 5 * 0x2000);
	EXPECT_EQ(a.y, -2 * 0x2000);
	EXPECT_EQ(a.flag_no, 400);
	EXPECT_EQ(a.event_no, 1234);
	EXPECT_EQ(a.npc_code, npctest::TYPE_WALKER);
	// The record's bits are added to the table's: 0x0021 | 0x0100 = 0x0121.
	EXPECT_EQ(a.attr_bits, 0x0121);
	EXPECT_EQ(a.exp, 7);
	EXPECT_EQ(a.life, 12);
	EXPECT_EQ(a.hit_box.front, 8 * 512);
	EXPECT_EQ(a.direction, FACING_LEFT);
	EXPECT_EQ(gNPC[171].npc_code, 1);
	EXPECT_EQ(gNPC[171].event_no, 99);
}

struct Gate
{
	const char *name;
	int type;
	int bits;
	int flag;      // flag number of the record
	bool flag_set; // whether that flag is set before loading
	bool alive;
	int direction;
};

class EntityGateTest : public NpcTest, public testing::WithParamInterface<Gate>
{
};

TEST_P(EntityGateTest, AppearanceAndFacing)
{
	const Gate &c = GetParam();
	// The flag must be set before the load, since the load itself decides whether the record
	// appears.
	if (c.flag_set)
		SetNPCFlag(c.flag);
	ASSERT_TRUE(Load(EntityFile({{1, 2, c.flag, 77, c.type, c.bits}})));
	const NPCHAR &npc = gNPC[170];
	EXPECT_EQ(npc.state, c.alive ? STATE_ALIVE : 0);
	EXPECT_EQ(npc.direction, c.direction);
	// One that does not appear keeps its fields for a script to wake.
	EXPECT_EQ(npc.event_no, 77);
	EXPECT_EQ(npc.x, 0x2000);
	EXPECT_EQ(npc.npc_code, c.type);
}

// 0x0800 lets a record appear only if its flag is set, 0x4000 only if it is clear. With both bits
// (0x4800) and a clear flag, the second alone would let it appear, but the first keeps it dead.
INSTANTIATE_TEST_SUITE_P(Npc, EntityGateTest,
	testing::Values(Gate{"plain", 1, 0, 10, true, true, FACING_LEFT},
		Gate{"if_flag_clear", 1, 0x0800, 10, false, false, FACING_LEFT},
		Gate{"if_flag_set", 1, 0x0800, 10, true, true, FACING_LEFT},
		Gate{"if_no_flag_set", 1, 0x4000, 10, true, false, FACING_LEFT},
		Gate{"if_no_flag_clear", 1, 0x4000, 10, false, true, FACING_LEFT},
		Gate{"if_flag_wins_over_if_no_flag", 1, 0x4800, 10, false, false, FACING_LEFT},
		Gate{"flag_out_of_range_reads_clear", 1, 0x0800, 9000, true, false, FACING_LEFT},
		Gate{"record_face_right", 1, 0x1000, 10, false, true, FACING_RIGHT},
		// The table's bits gate it but do not turn it.
		Gate{"table_bits_gate_not_face", npctest::TYPE_GATED, 0, 10, false, false, FACING_LEFT},
		Gate{"table_gate_flag_set", npctest::TYPE_GATED, 0, 10, true, true, FACING_LEFT}),
	[](const testing::TestParamInfo<Gate> &info) { return std::string(info.param.name); });

TEST_F(NpcTest, EntityFileWithCountZeroClearsThePool)
{
	// Slots 0 and 511 are the two ends of the pool, so the clearing has to cover all of it.
	Place(0, 1);
	Place(511, 1);
	ASSERT_TRUE(Load(EntityFile({})));
	EXPECT_EQ(CountAliveNpChar(), 0);
	// The type is back to 0 as well, so the record is wiped and not merely marked dead.
	EXPECT_EQ(gNPC[511].npc_code, 0);
}

TEST_F(NpcTest, EntityFileOfTheMostRecordsFillsThePool)
{
	// Records start at slot 170, so 512 - 170 = 342 fit and the last one lands in slot 511.
	std::vector<EntityRecord> records(ENTITY_MAX_COUNT, EntityRecord{1, 1, 0, 0, 1, 0});
	ASSERT_TRUE(Load(EntityFile(records)));
	EXPECT_EQ(CountAliveNpChar(), ENTITY_MAX_COUNT);
	EXPECT_EQ(gNPC[511].state, STATE_ALIVE);
}

struct BadFile
{
	const char *name;
	Bytes bytes; // empty: no file at all
};

std::vector<BadFile> BadFiles()
{
	// The refused files are built from a valid one where possible, so that a single thing is wrong
	// in each.
	const std::vector<EntityRecord> one = {{1, 1, 0, 0, 1, 0}};
	Bytes short_by_one = EntityFile(one);
	short_by_one.pop_back();
	Bytes one_extra = EntityFile(one);
	one_extra.push_back(0);
	// 343 records are one more than fit. In type_361 the bad type comes second, after a valid
	// record, so the file must be checked in full before the pool is touched.
	return {
		{"missing", {}},
		{"wrong_magic", EntityFile(one, -10000, "QVX\x01")},
		{"header_cut", Bytes{'Q', 'V', 'E', 0, 1}},
		{"negative_count", EntityFile({}, -1)},
		{"count_343", EntityFile(std::vector<EntityRecord>(343, EntityRecord{1, 1, 0, 0, 1, 0}))},
		{"record_cut", short_by_one},
		{"extra_byte", one_extra},
		{"count_beyond_records", EntityFile(one, 2)},
		{"type_361", EntityFile({{1, 1, 0, 0, 1, 0}, {1, 1, 0, 0, 361, 0}})},
		{"type_negative", EntityFile({{1, 1, 0, 0, -1, 0}})},
	};
}

class EntityRefusalTest : public NpcTest, public testing::WithParamInterface<size_t>
{
};

TEST_P(EntityRefusalTest, LeavesThePoolUntouched)
{
	const BadFile c = BadFiles()[GetParam()];
	SCOPED_TRACE(c.name);
	Place(5, npctest::TYPE_WALKER, 123, 456);
	Place(170, 1, 7, 8);
	gNPC[300].event_no = 55; // a dead record's leftovers
	// Covers dead slots too, so a load that clears the pool before it refuses the file would be
	// caught.
	std::vector<NPCHAR> before(gNPC, gNPC + NPC_MAX);

	if (!c.bytes.empty())
	{
		ASSERT_TRUE(npctest::WriteDataFile("Stage/T.qve", c.bytes));
	}
	EXPECT_FALSE(LoadEvent("Stage/T.qve"));
	EXPECT_EQ(0, memcmp(before.data(), gNPC, sizeof(gNPC)));
}

// The upper bound must equal the number of entries in BadFiles(): a new entry needs a larger
// bound, and a bound that is too large would index past the end.
INSTANTIATE_TEST_SUITE_P(Npc, EntityRefusalTest, testing::Range<size_t>(0, 10),
	[](const testing::TestParamInfo<size_t> &info) { return std::string(BadFiles()[info.param].name); });

TEST_F(NpcTest, SetNpCharTakesTheFirstFreeSlotFromTheStart)
{
	int parent_slot = 9;
	// Takes the very slot where the search starts, so the new record must go to 257.
	Place(256, 1);
	SetNpChar(npctest::TYPE_WALKER, 0x1000, 0x2000, 3, -4, FACING_RIGHT, &gNPC[parent_slot], 0x100);
	// Slots below 256 are free but never taken from start 0x100.
	EXPECT_EQ(CountAliveNpChar(), 2);
	const NPCHAR &npc = gNPC[257];
	EXPECT_EQ(npc.state, STATE_ALIVE);
	EXPECT_EQ(npc.npc_code, npctest::TYPE_WALKER);
	EXPECT_EQ(npc.x, 0x1000);
	EXPECT_EQ(npc.y, 0x2000);
	EXPECT_EQ(npc.vx, 3);
	EXPECT_EQ(npc.vy, -4);
	EXPECT_EQ(npc.direction, FACING_RIGHT);
	EXPECT_EQ(npc.parent, &gNPC[parent_slot]);
	EXPECT_EQ(npc.attr_bits, 0x0021);
	EXPECT_EQ(npc.exp, 7);

	// From start 0 the search reaches the low slots that the call above left alone.
	SetNpChar(1, 0, 0, 0, 0, 0, nullptr, 0);
	EXPECT_EQ(gNPC[0].state, STATE_ALIVE);
}

struct Refused
{
	const char *name;
	int type;
	int start;
	int fill_from; // slots fill_from..511 are taken first (512: none)
};

class SetNpCharRefusalTest : public NpcTest, public testing::WithParamInterface<Refused>
{
};

TEST_P(SetNpCharRefusalTest, SpawnsNothing)
{
	const Refused &c = GetParam();
	// With fill_from 512 the range is empty and no slot is taken.
	Fill(c.fill_from, NPC_MAX - 1);
	std::vector<NPCHAR> before(gNPC, gNPC + NPC_MAX);
	SetNpChar(c.type, 1, 2, 3, 4, 0, nullptr, c.start);
	EXPECT_EQ(0, memcmp(before.data(), gNPC, sizeof(gNPC)));
}

// In full_range slots 0..255 are still free, so the search must not wrap round to them. The other
// cases leave the pool empty, so the bad start or type alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(Npc, SetNpCharRefusalTest,
	testing::Values(Refused{"full_range", 1, 0x100, 0x100},
		Refused{"start_512", 1, 512, 512},
		Refused{"type_361", 361, 0, 512},
		Refused{"type_negative", -1, 0, 512},
		Refused{"start_negative", 1, -1, 512}),
	[](const testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });

} // namespace
