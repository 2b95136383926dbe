// The free-slot map of the NPC pool against the plain search it replaces:
// the first record at or after the start whose state is 0. Random sequences
// of spawns, deaths, drops, script deletions, whole NPC passes whose
// behaviours write state fields directly, and pool resets, with the map
// compared to the records after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FreeSlots.h"
#include "NpChar.h"
#include "NpcEngineSupport.h"

namespace
{

using npctest::NpcTest;

// The search as a plain walk over the records.
int PlainFreeSlot(int start)
{
	for (int i = start < 0 ? NPC_MAX : start; i < NPC_MAX; ++i)
	{
		if (gNPC[i].state == 0)
			return i;
	}
	return -1;
}

std::vector<unsigned char> States()
{
	std::vector<unsigned char> states;
	for (const NPCHAR &npc : gNPC)
		states.push_back(npc.state);
	return states;
}

// The slots a run of spawns from `start` took: exactly the lowest slots at
// or after `start` that were free before, as many as were asked for or as
// there were; no other record changed its state.
void ExpectTakenInOrder(const std::vector<unsigned char> &before, int start, int asked, const std::string &what)
{
	const std::vector<unsigned char> after = States();
	int taken = 0;
	for (int i = 0; i < NPC_MAX; ++i)
	{
		if (i < start || before[i] != 0)
		{
			ASSERT_EQ(after[i], before[i]) << what << ": slot " << i << " changed";
			continue;
		}
		if (taken < asked)
		{
			ASSERT_NE(after[i], 0) << what << ": free slot " << i << " skipped";
			++taken;
		}
		else
		{
			ASSERT_EQ(after[i], 0) << what << ": slot " << i << " taken past the " << asked << " asked";
		}
	}
}

int CrystalCount(int amount)
{
	int count = 0;
	while (amount > 0)
	{
		amount -= amount >= 20 ? 20 : amount >= 5 ? 5
												  : 1;
		++count;
	}
	return count;
}

TEST(FreeSlotBitsTest, FirstFreeSlotIsThePlainWalkOverTheBits)
{
	std::mt19937 random(7);
	const auto check = [&](auto bits, int slots) {
		for (int round = 0; round < 200; ++round)
		{
			std::vector<bool> free(slots);
			const int density = static_cast<int>(random() % 100);
			MarkAllSlotsFree(bits);
			for (int i = 0; i < slots; ++i)
			{
				free[i] = static_cast<int>(random() % 100) < density;
				MarkSlot(bits, i, free[i]);
			}
			for (int start = 0; start <= slots; ++start)
			{
				int plain = -1;
				for (int i = start; i < slots && plain < 0; ++i)
					if (free[i])
						plain = i;
				ASSERT_EQ(FirstFreeSlot(bits, start), plain) << slots << " slots, start " << start << ", round " << round;
			}
		}
	};
	check(FreeSlotBits<NPC_MAX>{}, NPC_MAX);
	check(FreeSlotBits<64>{}, 64);
	check(FreeSlotBits<100>{}, 100); // a last word only partly used
	check(FreeSlotBits<1>{}, 1);
}

TEST_F(NpcTest, TheFreeSlotMapAgreesWithThePlainSearchThroughRandomPoolHistories)
{
	npctest::WriteDataFile("Stage/F.qve", npctest::EntityFile({{1, 1, 10, 300, npctest::TYPE_WALKER, 0}, {2, 1, 11, 301, 4, 0}, {3, 1, 12, 302, npctest::TYPE_SPY, 0x0800}}));
	const int types[] = {npctest::TYPE_SPY, npctest::TYPE_WALKER, 3, 4, 1, 87};
	const unsigned char states[] = {0, STATE_ALIVE, NPC_STATE_KILLED, NPC_STATE_PASS_DAMAGE, STATE_ALIVE | NPC_STATE_KILLED, STATE_ALIVE | NPC_STATE_PASS_DAMAGE};
	std::mt19937 random(20261227);
	const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

	// Behaviours of type 0 in an NPC pass: free themselves, free or wake
	// another record, or spawn, all by direct writes or engine calls.
	npctest::gSpyHook = [&](NPCHAR *npc) {
		switch (pick(6))
		{
		case 0:
			npc->state = 0;
			break;
		case 1:
			gNPC[pick(NPC_MAX)].state = 0;
			break;
		case 2:
			gNPC[pick(NPC_MAX)].state = states[pick(6)];
			break;
		case 3:
			SetNpChar(types[pick(6)], 0, 0, 0, 0, 0, nullptr, pick(NPC_MAX));
			break;
		case 4:
			SetDestroyNpChar(0, 0, 0x2000, pick(5));
			break;
		default:
			break;
		}
	};

	std::vector<NPCHAR> backup(NPC_MAX);
	int spawns = 0;
	for (int step = 0; step < 20000; ++step)
	{
		const std::vector<unsigned char> before = States();
		const int op = pick(100);
		const std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
		if (op < 30)
		{
			const int start = pick(NPC_MAX + 4) - 2;
			const int expected = PlainFreeSlot(start);
			ASSERT_EQ(FreeNpCharSlot(start), expected) << what << ", start " << start;
			SetNpChar(types[pick(6)], pick(0x10000), 0, 0, 0, 0, nullptr, start);
			if (start >= 0)
				ExpectTakenInOrder(before, start, 1, what);
			spawns += expected >= 0;
		}
		else if (op < 40)
		{
			const int n = pick(14);
			SetDestroyNpChar(0x4000, 0x4000, pick(0x4000), n);
			ExpectTakenInOrder(before, NPC_DEBRIS_FIRST_SLOT, n, what);
		}
		else if (op < 45)
		{
			const int amount = 1 + pick(60);
			SetExpObjects(0, 0, amount);
			ExpectTakenInOrder(before, NPC_DEBRIS_FIRST_SLOT, CrystalCount(amount), what);
		}
		else if (op < 48)
		{
			SetLifeObject(0, 0, 2);
			ExpectTakenInOrder(before, NPC_DEBRIS_FIRST_SLOT, 1, what);
		}
		else if (op < 58)
		{
			gNPC[pick(NPC_MAX)].state = states[pick(6)];
		}
		else if (op < 62)
		{
			NPCHAR &npc = gNPC[pick(NPC_MAX)];
			if (pick(2) == 0)
				npc.state |= STATE_ALIVE;
			else
				npc.state &= static_cast<unsigned char>(~STATE_ALIVE);
		}
		else if (op < 70)
		{
			NPCHAR &npc = gNPC[pick(NPC_MAX)];
			if (npc.state & STATE_ALIVE)
				LoseNpChar(&npc, pick(2) == 0);
		}
		else if (op < 73)
		{
			NPCHAR &npc = gNPC[pick(NPC_MAX)];
			if (npc.state & STATE_ALIVE)
				VanishNpChar(&npc);
		}
		else if (op < 76)
		{
			DeleteNpCharCode(types[pick(6)], pick(2) == 0);
		}
		else if (op < 78)
		{
			DeleteNpCharEvent(0);
		}
		else if (op < 80)
		{
			ChangeCheckableNpCharByEvent(pick(2) == 0 ? 0 : 301, 3, FACING_KEEP);
		}
		else if (op < 88)
		{
			ActNpChar();
		}
		else if (op < 90)
		{
			memcpy(backup.data(), gNPC, sizeof(gNPC));
		}
		else if (op < 92)
		{
			// A restore as the game's backup makes it.
			memcpy(gNPC, backup.data(), sizeof(gNPC));
			SyncNpCharFreeSlots();
		}
		else if (op < 94)
		{
			memset(gNPC, 0, sizeof(gNPC));
			SyncNpCharFreeSlots();
		}
		else if (op < 95)
		{
			InitNpChar();
		}
		else if (op < 96)
		{
			ASSERT_TRUE(LoadEvent("Stage/F.qve")) << what;
		}
		else
		{
			// Long spawn runs, to fill the pool often.
			for (int i = pick(300); i > 0; --i)
				SetNpChar(types[pick(6)], 0, 0, 0, 0, 0, nullptr, pick(2) == 0 ? 0 : NPC_DEBRIS_FIRST_SLOT);
		}

		ASSERT_TRUE(NpCharFreeSlotsExact()) << what;
		for (int k = 0; k < 4; ++k)
		{
			const int start = k == 0 ? 0 : k == 1 ? NPC_DEBRIS_FIRST_SLOT
												  : pick(NPC_MAX + 1);
			ASSERT_EQ(FreeNpCharSlot(start), PlainFreeSlot(start)) << what << ", start " << start;
		}
	}
	npctest::gSpyHook = nullptr;
	// The histories reach both a full pool and an empty one.
	EXPECT_GT(spawns, 1000);
}

// Boss parts and copies share the record type; their writes leave the pool's
// map alone.
TEST_F(NpcTest, StateWritesOutsideThePoolLeaveTheFreeSlotMapAlone)
{
	Fill(0, NPC_MAX - 1);
	gNPC[300].state = 0;
	NPCHAR copy = gNPC[5];
	copy.state = 0;
	NPCHAR local[2] = {};
	local[1].state = 0;
	EXPECT_TRUE(NpCharFreeSlotsExact());
	EXPECT_EQ(FreeNpCharSlot(0), 300);
	EXPECT_EQ(FreeNpCharSlot(301), -1);
	EXPECT_EQ(FreeNpCharSlot(NPC_MAX), -1);
	EXPECT_EQ(FreeNpCharSlot(-1), -1);
}

} // namespace
