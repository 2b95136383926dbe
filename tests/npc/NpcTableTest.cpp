// The attribute table "npc.tbl": its columns, trailing bytes, the refusals
// that leave the loaded table in place, and the copy into records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Main.h"
#include "NpcEngineSupport.h"

namespace
{

using npctest::Bytes;
using npctest::NpcTest;

// Entry i gets values that tell it and its column apart.
std::vector<NPC_TABLE_ENTRY> Distinct(size_t n)
{
	// Every value must stay one the loader accepts, since the refusal cases break one field of
	// this table and expect that field alone to fail the load.
	std::vector<NPC_TABLE_ENTRY> table(n);
	for (size_t i = 0; i < n; ++i)
	{
		NPC_TABLE_ENTRY &e = table[i];
		memset(&e, 0, sizeof(e));
		// The set top bit makes both bytes matter: entry 360 gets 0x8168, so a lost or swapped
		// byte shows.
		e.attr_bits = static_cast<unsigned short>(0x8000 | i);
		e.life = static_cast<unsigned short>(1000 + i);
		e.surface = static_cast<unsigned char>(i % 40);
		e.death_sound = static_cast<unsigned char>(i % 150);
		// Seven ahead of the death sound modulo 150, so the two sounds of an entry always differ
		// (entry 360 has 60 and 67) and exchanged columns are caught.
		e.hurt_sound = static_cast<unsigned char>((i + 7) % 150);
		e.size_class = static_cast<unsigned char>(i % 4);
		// Negative up to entry 166 (-2) and positive from 167 (1), so the entries compared below
		// cover both signs.
		e.exp = static_cast<long long>(i) * 3 - 500; // negative values too
		e.contact_damage = static_cast<long long>(i) * 100000;
		for (int k = 0; k < 4; ++k)
		{
			// Box bytes wrap at 256: entry 360 holds 104 to 107 here and 208 to 211 in the view
			// box.
			e.hit_box[k] = static_cast<unsigned char>(i + k);
			e.view_box[k] = static_cast<unsigned char>(i * 2 + k);
		}
	}
	return table;
}

// Must name the same "test.tbl" that the tests write through WriteDataFile.
std::string TablePath()
{
	return gDataPath + "/test.tbl";
}

TEST_F(NpcTest, TableColumnsLoadInFileOrderAndTrailingBytesAreIgnored)
{
	const auto expected = Distinct(NPC_TYPE_COUNT);
	ASSERT_TRUE(npctest::WriteDataFile("test.tbl", npctest::TableFile(expected, 23)));
	ASSERT_TRUE(LoadNpcTable(TablePath().c_str()));
	ASSERT_EQ(gNpcTableCount, NPC_TYPE_COUNT);
	// The first two entries, one from the middle and the last; a wrong column offset or entry
	// count would shift at least one of them.
	for (size_t i : {0u, 1u, 200u, 360u})
	{
		SCOPED_TRACE(i);
		const NPC_TABLE_ENTRY &got = gNpcTable[i];
		const NPC_TABLE_ENTRY &want = expected[i];
		EXPECT_EQ(got.attr_bits, want.attr_bits);
		EXPECT_EQ(got.life, want.life);
		EXPECT_EQ(got.surface, want.surface);
		// The file holds death_sound before hurt_sound.
		EXPECT_EQ(got.death_sound, want.death_sound);
		EXPECT_EQ(got.hurt_sound, want.hurt_sound);
		EXPECT_EQ(got.size_class, want.size_class);
		EXPECT_EQ(got.exp, want.exp);
		EXPECT_EQ(got.contact_damage, want.contact_damage);
		EXPECT_EQ(0, memcmp(got.hit_box, want.hit_box, 4));
		EXPECT_EQ(0, memcmp(got.view_box, want.view_box, 4));
	}
}

TEST_F(NpcTest, TableBoxBytesBecomeRecordExtentsTimes512)
{
	SetNpChar(npctest::TYPE_WALKER, 0, 0, 0, 0, 0, nullptr, 0);
	const NPCHAR &npc = gNPC[0];
	// 0x1000 is 8 * 512. The eight box bytes, 8, 4, 6, 9 and 10 to 13, all differ, so two
	// exchanged sides cannot pass.
	EXPECT_EQ(npc.hit_box.front, 0x1000);
	EXPECT_EQ(npc.hit_box.top, 4 * 512);
	EXPECT_EQ(npc.hit_box.back, 6 * 512);
	EXPECT_EQ(npc.hit_box.bottom, 9 * 512);
	EXPECT_EQ(npc.view_box.front, 10 * 512);
	EXPECT_EQ(npc.view_box.top, 11 * 512);
	EXPECT_EQ(npc.view_box.back, 12 * 512);
	EXPECT_EQ(npc.view_box.bottom, 13 * 512);
	EXPECT_EQ(npc.hurt_sound, 5);
	EXPECT_EQ(npc.death_sound, 6);
	EXPECT_EQ(npc.surface, SURF_NPC_REGULAR);
	EXPECT_EQ(npc.life, 12);
	EXPECT_EQ(npc.size_class, 2);
	EXPECT_EQ(npc.exp, 7);
	EXPECT_EQ(npc.contact_damage, 3);
	EXPECT_EQ(npc.attr_bits, 0x0021);
}

// One file that LoadNpcTable must refuse: absent, too short, or whole with a single bad value.
struct Refusal
{
	const char *name;
	size_t entries;
	int broken_entry; // -1: none
	int field;        // 0 surface, 1 hurt sound, 2 death sound
	unsigned char value;
	// When true no file is written and the fields above, except the name, go unused.
	bool missing;
};

class TableRefusalTest : public NpcTest, public testing::WithParamInterface<Refusal>
{
};

TEST_P(TableRefusalTest, LeavesTheLoadedTableAsItWas)
{
	const Refusal &c = GetParam();
	if (!c.missing)
	{
		auto table = Distinct(c.entries);
		if (c.broken_entry >= 0)
		{
			NPC_TABLE_ENTRY &e = table[static_cast<size_t>(c.broken_entry)];
			(c.field == 0 ? e.surface : c.field == 1 ? e.hurt_sound
													 : e.death_sound) = c.value;
		}
		ASSERT_TRUE(npctest::WriteDataFile("test.tbl", npctest::TableFile(table, 23)));
	}

	// The pointer shows whether the table was replaced, the copied entry whether it was
	// overwritten in place.
	const NPC_TABLE_ENTRY *before = gNpcTable;
	const NPC_TABLE_ENTRY type10 = gNpcTable[10];
	EXPECT_FALSE(LoadNpcTable(TablePath().c_str()));
	EXPECT_EQ(gNpcTable, before);
	EXPECT_EQ(gNpcTableCount, NPC_TYPE_COUNT);
	EXPECT_EQ(0, memcmp(&gNpcTable[10], &type10, sizeof(type10)));

	// With no table loaded it stays unloaded.
	ReleaseNpcTable();
	// A refused load must not leave a partly read table behind either.
	EXPECT_FALSE(LoadNpcTable(TablePath().c_str()));
	EXPECT_EQ(gNpcTable, nullptr);
	EXPECT_EQ(gNpcTableCount, 0);
}

// The bad values sit in the first, a middle and the last entry, so checking only part of the table
// would not pass. Surface 40 is just one above the largest value Distinct writes.
INSTANTIATE_TEST_SUITE_P(Npc, TableRefusalTest,
	testing::Values(Refusal{"missing", 0, -1, 0, 0, true},
		Refusal{"one_entry_short", NPC_TYPE_COUNT - 1, -1, 0, 0, false},
		Refusal{"surface_40", NPC_TYPE_COUNT, 100, 0, 40, false},
		Refusal{"hurt_sound_160", NPC_TYPE_COUNT, 360, 1, 160, false},
		Refusal{"death_sound_255", NPC_TYPE_COUNT, 0, 2, 255, false}),
	[](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST_F(NpcTest, ReleasingTheTableTwiceIsHarmless)
{
	ReleaseNpcTable();
	EXPECT_EQ(gNpcTable, nullptr);
	// This call starts from a null table.
	ReleaseNpcTable();
	EXPECT_EQ(gNpcTable, nullptr);
	EXPECT_EQ(gNpcTableCount, 0);
	// Nothing can be spawned without a table.
	SetNpChar(npctest::TYPE_WALKER, 0, 0, 0, 0, 0, nullptr, 0);
	EXPECT_EQ(CountAliveNpChar(), 0);
}

TEST_F(NpcTest, APositionIsReadBySlotAndASlotOutsideThePoolIsRefused)
{
	gNPC[0].x = 0x1000;
	gNPC[0].y = -0x2000;
	gNPC[NPC_MAX - 1].x = 7;
	gNPC[NPC_MAX - 1].y = 9;
	int x = 1, y = 2;
	GetNpCharPosition(&x, &y, 0);
	EXPECT_EQ(x, 0x1000);
	EXPECT_EQ(y, -0x2000);
	GetNpCharPosition(&x, &y, NPC_MAX - 1);
	EXPECT_EQ(x, 7);
	EXPECT_EQ(y, 9);
	// Just below the pool, just past its end, and an index so large that multiplying it by the
	// record size overflows 32 bits.
	for (int slot : {-1, int{NPC_MAX}, 1 << 30})
	{
		// Reset for each slot, so a write made for one cannot be blamed on the next.
		x = 1;
		y = 2;
		GetNpCharPosition(&x, &y, slot);
		EXPECT_EQ(x, 1) << slot;
		EXPECT_EQ(y, 2) << slot;
	}
}

} // namespace
