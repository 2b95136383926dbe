// Death and drops: smoke, the drop draw and its outcomes, the flag, the
// placeholder, and the spawners behind them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ArmsItem.h"
#include "Caret.h"
#include "Flags.h"
#include "MyRandom.h"
#include "NpcEngineSupport.h"
#include "ValueView.h"

namespace
{

using npctest::NpcTest;

// (type, exp) of the alive records in slots 256..511, in slot order.
std::vector<std::pair<int, int>> Debris()
{
	std::vector<std::pair<int, int>> out;
	for (int i = NPC_DEBRIS_FIRST_SLOT; i < NPC_MAX; ++i)
		if (gNPC[i].state & STATE_ALIVE)
			out.emplace_back(gNPC[i].npc_code, gNPC[i].exp);
	return out;
}

int ExplosionCarets()
{
	int n = 0;
	for (const CARET &crt : gCrt)
		if (crt.state && crt.caret_code == 12)
			++n;
	return n;
}

// A dying NPC of size class 0 (no smoke), so the drop draw is the first.
NPCHAR *Victim(int exp)
{
	// Slot 20 lies below the debris range, so Debris() does not count the victim itself.
	NPCHAR *npc = &gNPC[20];
	*npc = NPCHAR{};
	npc->state = STATE_ALIVE;
	npc->npc_code = npctest::TYPE_WALKER;
	npc->x = 0x10000;
	npc->y = 0x8000;
	npc->exp = exp;
	npc->flag_no = 321;
	return npc;
}

TEST_F(NpcTest, DeathWithoutExperienceDropsNothingAndDrawsNothing)
{
	// The seed's first value is read, then the seed is set again. If LoseNpChar drew even once,
	// the msvc_rand() after it would give the second value of the sequence instead.
	msvc_srand(77);
	const int first = msvc_rand();
	msvc_srand(77);
	NPCHAR *npc = Victim(0);
	LoseNpChar(npc, true);
	EXPECT_EQ(msvc_rand(), first);
	EXPECT_EQ(npc->state, 0);
	EXPECT_TRUE(GetNPCFlag(321));
	EXPECT_TRUE(Debris().empty());
	EXPECT_EQ(ExplosionCarets(), 0);
}

struct Drop
{
	const char *name;
	int exp;
	int draw;            // the first Random(1, 5)
	bool missile_weapon; // weapon 5 in slot 2
	std::vector<std::pair<int, int>> debris;
};

class DropTest : public NpcTest, public testing::WithParamInterface<Drop>
{
};

TEST_P(DropTest, OutcomeOfTheDropDraw)
{
	const Drop &c = GetParam();
	// The fixture clears gArmsData, so without this line the player owns no missile weapon.
	if (c.missile_weapon)
		gArmsData[2].arms_code = 5;
	npctest::SeedForFirstDraw(1, 5, c.draw);
	NPCHAR *npc = Victim(c.exp);
	LoseNpChar(npc, true);
	EXPECT_EQ(Debris(), c.debris);
	EXPECT_EQ(npc->state, 0);
	EXPECT_TRUE(GetNPCFlag(321));
	// Whatever the kind, a drop lies exactly where the victim died.
	for (int i = NPC_DEBRIS_FIRST_SLOT; i < NPC_MAX; ++i)
	{
		if (!gNPC[i].state)
			continue;
		EXPECT_EQ(gNPC[i].x, 0x10000);
		EXPECT_EQ(gNPC[i].y, 0x8000);
	}
}

// Draw 1 gives life, draw 2 missiles, and draws 3 and 5 crystals. Experience 6 and 7 stand on both
// sides of the step to the larger drop: life goes from 2 to 6, missiles from 1 to 3. Draw 2
// without a missile weapon falls back to crystals, and 6 splits into 5 + 1.
INSTANTIATE_TEST_SUITE_P(Npc, DropTest,
	testing::Values(Drop{"exp6_life_2", 6, 1, false, {{87, 2}}},
		Drop{"exp7_life_6", 7, 1, false, {{87, 6}}},
		Drop{"exp6_missiles_1", 6, 2, true, {{86, 1}}},
		Drop{"exp7_missiles_3", 7, 2, true, {{86, 3}}},
		Drop{"no_missile_weapon_gives_crystals", 6, 2, false, {{1, 5}, {1, 1}}},
		Drop{"draw3_crystals", 7, 3, true, {{1, 5}, {1, 1}, {1, 1}}},
		Drop{"draw5_crystals", 25, 5, true, {{1, 20}, {1, 5}}}),
	[](const testing::TestParamInfo<Drop> &info) { return std::string(info.param.name); });

TEST_F(NpcTest, MissileKindComesFromTheSecondDrawOverTheWeaponList)
{
	// Weapon 10 in slot 0 and weapon 5 in slot 3: the list is {1, 0}.
	gArmsData[0].arms_code = 10;
	gArmsData[3].arms_code = 5;
	for (int seed = 0; seed < 8; ++seed)
	{
		// The seed is used twice, first to predict the draw and then for the call itself. The
		// remainder of r by 2 indexes the list {1, 0}: r = 7 gives index 1 and so event_no 0, r =
		// 8 gives index 0 and so 1.
		msvc_srand(static_cast<unsigned int>(seed));
		const int r = Random(1, 20);
		const int expected = r % 2 == 0 ? 1 : 0;
		msvc_srand(static_cast<unsigned int>(seed));
		// Empties slot 256 again, where each pass expects its drop. It stands between seeding and
		// drawing, so it must not draw a number itself.
		InitNpChar();
		ASSERT_TRUE(SetBulletObject(0x100, 0x200, 3));
		EXPECT_EQ(gNPC[256].npc_code, 86);
		EXPECT_EQ(gNPC[256].event_no, expected) << seed;
		EXPECT_EQ(gNPC[256].exp, 3);
	}
}

TEST_F(NpcTest, WithoutAMissileWeaponSetBulletObjectDrawsNothing)
{
	msvc_srand(5);
	const int first = msvc_rand();
	msvc_srand(5);
	EXPECT_FALSE(SetBulletObject(0, 0, 1));
	EXPECT_EQ(msvc_rand(), first);
	EXPECT_EQ(CountAliveNpChar(), 0);
}

TEST_F(NpcTest, DamageNumbersWithoutVanishKeepTheNpcAlive)
{
	NPCHAR *npc = Victim(6);
	// This bit is what keeps the record alive when vanish is false; without it the slot is freed.
	npc->attr_bits = NPC_ATTR_DAMAGE_NUMBERS;
	npc->size_class = 1;
	npc->damage_shown = -4;
	LoseNpChar(npc, false);
	EXPECT_EQ(npc->state, STATE_ALIVE);
	EXPECT_EQ(npc->npc_code, npctest::TYPE_WALKER);
	EXPECT_TRUE(GetNPCFlag(321));
	// Three puffs of smoke and one drop.
	int puffs = 0;
	for (const auto &d : Debris())
		puffs += d.first == 4;
	EXPECT_EQ(puffs, 3);
	// The drop draw is not fixed here. Experience 6 without a weapon gives either one life drop or
	// two crystals, so only a lower bound holds for every outcome.
	EXPECT_GT(Debris().size(), 3u);
	EXPECT_EQ(ExplosionCarets(), 1);
	ASSERT_TRUE(gVV[0].active);
	EXPECT_EQ(gVV[0].value, -4);
}

TEST_F(NpcTest, DamageNumbersWithVanishLeaveAPlaceholderInPlace)
{
	NPCHAR *npc = Victim(0);
	npc->attr_bits = NPC_ATTR_DAMAGE_NUMBERS;
	npc->damage_shown = -9;
	// These three fields get values that differ from the placeholder's, so the checks below prove
	// a reset and not just a record that was zero from the start.
	npc->event_no = 42;
	npc->parent = &gNPC[3];
	npc->direction = FACING_RIGHT;
	LoseNpChar(npc, true);
	EXPECT_EQ(npc->state, STATE_ALIVE);
	EXPECT_EQ(npc->npc_code, 3);
	EXPECT_EQ(npc->x, 0x10000);
	EXPECT_EQ(npc->y, 0x8000);
	EXPECT_EQ(npc->event_no, 0);
	EXPECT_EQ(npc->parent, nullptr);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_EQ(npc->attr_bits, 0x0400); // table entry 3
	EXPECT_EQ(npc->life, 1);
	EXPECT_EQ(npc->damage_shown, 0);
	ASSERT_TRUE(gVV[0].active);
	// The floating number points at the x of this very record, so the placeholder has to stay in
	// the same slot and keep the position.
	EXPECT_EQ(gVV[0].x_ref, &npc->x);
}

TEST_F(NpcTest, WithoutDamageNumbersTheSlotIsFreedEvenWithoutVanish)
{
	NPCHAR *npc = Victim(0);
	LoseNpChar(npc, false);
	EXPECT_EQ(npc->state, 0);
}

TEST_F(NpcTest, AFullDebrisRangeDropsEverythingButStillSetsTheExplosion)
{
	Fill(NPC_DEBRIS_FIRST_SLOT, NPC_MAX - 1);
	// A byte copy of the full range, to show that no taken slot is overwritten when the search
	// finds nothing free.
	std::vector<NPCHAR> before(gNPC + NPC_DEBRIS_FIRST_SLOT, gNPC + NPC_MAX);
	for (int draw = 1; draw <= 3; ++draw)
	{
		gArmsData[0].arms_code = 5;
		npctest::SeedForFirstDraw(1, 5, draw);
		NPCHAR *npc = Victim(30);
		npc->size_class = 3;
		npc->view_box.back = 0x2000;
		LoseNpChar(npc, true);
		EXPECT_EQ(npc->state, 0);
	}
	EXPECT_EQ(0, memcmp(before.data(), gNPC + NPC_DEBRIS_FIRST_SLOT, before.size() * sizeof(NPCHAR)));
	// One explosion for each of the three deaths; the carets are not cleared between passes, so
	// they add up.
	EXPECT_EQ(ExplosionCarets(), 3);
	EXPECT_FALSE(SetLifeObject(0, 0, 2));
	// Weapon 5 is still in slot 0, so this refusal comes from the full range and not from a
	// missing weapon.
	EXPECT_FALSE(SetBulletObject(0, 0, 1));
}

TEST_F(NpcTest, SmokeCountBySizeClass)
{
	// Indexed by size class. The victim has no experience, so all debris is smoke; class 4 gives
	// none, like class 0.
	const int counts[] = {0, 3, 7, 12, 0};
	for (int size = 0; size <= 4; ++size)
	{
		InitNpChar();
		NPCHAR *npc = Victim(0);
		npc->size_class = size;
		LoseNpChar(npc, true);
		EXPECT_EQ(static_cast<int>(Debris().size()), counts[size]) << size;
	}
}

TEST_F(NpcTest, SmokeBurstOffsetsAreDrawnXThenYInWholePixels)
{
	for (bool up : {false, true})
	{
		InitNpChar();
		InitCaret();
		msvc_srand(9);
		// range 0x1200 gives offsets within +-9 pixels.
		std::vector<std::pair<int, int>> expected;
		for (int i = 0; i < 3; ++i)
		{
			// Two statements fix the order of the draws, as C++ leaves the evaluation order of
			// function arguments open. A dx of -9 gives x = 0x4000 - 0x1200 = 0x2E00.
			const int dx = Random(-9, 9);
			const int dy = Random(-9, 9);
			expected.emplace_back(0x4000 + dx * 512, 0x6000 + dy * 512);
		}
		msvc_srand(9);
		Place(256, 1); // taken: the puffs go to 257..259
		if (up)
			SetDestroyNpCharUp(0x4000, 0x6000, 0x1200, 3);
		else
			SetDestroyNpChar(0x4000, 0x6000, 0x1200, 3);
		for (int i = 0; i < 3; ++i)
		{
			const NPCHAR &puff = gNPC[257 + i];
			EXPECT_EQ(puff.npc_code, 4);
			EXPECT_EQ(std::make_pair(puff.x, puff.y), expected[static_cast<size_t>(i)]) << i;
			EXPECT_EQ(puff.direction, up ? FACING_UP : FACING_LEFT);
			EXPECT_EQ(puff.hit_box.front, 2 * 512); // table entry 4
			EXPECT_EQ(puff.vx, 0);
		}
		// A burst sets one explosion at its centre, however many puffs it makes.
		EXPECT_EQ(ExplosionCarets(), 1);
		EXPECT_EQ(gCrt[0].x, 0x4000);
		EXPECT_EQ(gCrt[0].y, 0x6000);
	}
}

TEST_F(NpcTest, ExperienceSplitsIntoTwentiesFivesAndOnes)
{
	Place(257, 1);
	SetExpObjects(0x100, 0x200, 27);
	// Slot 257 was taken: the search goes on past it.
	const int slots[] = {256, 258, 259, 260};
	const int values[] = {20, 5, 1, 1};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(gNPC[slots[i]].npc_code, 1);
		EXPECT_EQ(gNPC[slots[i]].exp, values[i]);
		EXPECT_EQ(gNPC[slots[i]].x, 0x100);
	}
	// Four crystals for 27 = 20 + 5 + 1 + 1, plus the record placed in slot 257.
	EXPECT_EQ(CountAliveNpChar(), 5);

	// The largest value that still fits is taken first, so 19 becomes three fives and four ones.
	// Zero and negative amounts give no crystal.
	const struct
	{
		int amount;
		std::vector<std::pair<int, int>> crystals;
	} cases[] = {
		{20, {{1, 20}}},
		{19, {{1, 5}, {1, 5}, {1, 5}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
		{5, {{1, 5}}},
		{4, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
		{45, {{1, 20}, {1, 20}, {1, 5}}},
		{0, {}},
		{-5, {}},
	};
	for (const auto &c : cases)
	{
		InitNpChar();
		SetExpObjects(0, 0, c.amount);
		EXPECT_EQ(Debris(), c.crystals) << c.amount;
		// Debris() sees only slots from 256 up; the count over the whole pool shows that no
		// crystal landed below them.
		EXPECT_EQ(CountAliveNpChar(), static_cast<int>(c.crystals.size())) << c.amount;
	}
}

TEST_F(NpcTest, ExperienceStopsAtTheEndOfThePool)
{
	// Leaves just slots 510 and 511 free. 45 needs three crystals (20, 20, 5), so the last one
	// finds no slot and its 5 is lost.
	Fill(NPC_DEBRIS_FIRST_SLOT, NPC_MAX - 3);
	SetExpObjects(0, 0, 45);
	EXPECT_EQ(gNPC[510].exp, 20);
	EXPECT_EQ(gNPC[511].exp, 20);
	EXPECT_EQ(CountAliveNpChar(), NPC_MAX - NPC_DEBRIS_FIRST_SLOT);
}

} // namespace
