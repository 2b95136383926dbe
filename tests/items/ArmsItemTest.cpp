// The weapon and item slots: giving, taking, trading, ammunition and the
// weapon keys.
#include <gtest/gtest.h>

#include <cstring>

#include "ArmsItem.h"

namespace
{

// Each test starts from empty slots with slot 0 selected.
class ArmsItem : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The slots and both selections are globals that outlive a test. Without this reset, the
		// slot numbers asserted below would depend on which test ran before.
		ClearArmsData();
		ClearItemData();
		gSelectedArms = 0;
		gSelectedItem = 0;
	}
};

TEST_F(ArmsItem, AWeaponGivenAgainGainsCapacityAndAmmunition)
{
	ASSERT_TRUE(AddArmsData(2, 10));
	ASSERT_TRUE(AddArmsData(2, 10));
	EXPECT_EQ(gArmsData[0].arms_code, 2);
	EXPECT_EQ(gArmsData[0].level, 1);
	EXPECT_EQ(gArmsData[0].ammo_max, 20);
	EXPECT_EQ(gArmsData[0].ammo, 20);
	EXPECT_EQ(gArmsData[1].arms_code, 0);
	EXPECT_EQ(CountHeldArms(), 1);
}

TEST_F(ArmsItem, ANinthWeaponDoesNotFit)
{
	// Codes 1 to ARMS_MAX fill the slots in order, so code 3 sits in slot 2, the slot checked at
	// the end.
	for (int code = 1; code <= ARMS_MAX; ++code)
		ASSERT_TRUE(AddArmsData(code, 0));
	EXPECT_FALSE(AddArmsData(9, 5));
	EXPECT_TRUE(AddArmsData(3, 5)); // one already held still takes ammunition
	EXPECT_EQ(gArmsData[2].ammo_max, 5);
}

TEST_F(ArmsItem, RemovingAWeaponMovesTheLaterSlotsDownAndSelectsSlotZero)
{
	AddArmsData(2, 0);
	AddArmsData(3, 0);
	AddArmsData(4, 0);
	// Slot 2 holds weapon 4, which moves down to slot 1. The selection does not follow it but
	// returns to 0.
	gSelectedArms = 2;
	EXPECT_TRUE(SubArmsData(3));
	EXPECT_EQ(gArmsData[0].arms_code, 2);
	EXPECT_EQ(gArmsData[1].arms_code, 4);
	EXPECT_EQ(gArmsData[2].arms_code, 0);
	EXPECT_EQ(gSelectedArms, 0);

	gSelectedArms = 1;
	EXPECT_TRUE(SubArmsData(9)); // not held: nothing moves, the selection resets
	EXPECT_EQ(gArmsData[1].arms_code, 4);
	EXPECT_EQ(gSelectedArms, 0);
}

TEST_F(ArmsItem, TradingResetsLevelAndExperienceAndAddsUncappedAmmunition)
{
	AddArmsData(5, 10);
	gArmsData[0].level = 3;
	gArmsData[0].exp = 40;
	gArmsData[0].ammo = 10;
	// The 5 rounds are added to both numbers: the maximum goes from 10 to 15 and so does the
	// ammunition.
	EXPECT_TRUE(TradeArms(5, 10, 5));
	EXPECT_EQ(gArmsData[0].arms_code, 10);
	EXPECT_EQ(gArmsData[0].level, 1);
	EXPECT_EQ(gArmsData[0].exp, 0);
	EXPECT_EQ(gArmsData[0].ammo_max, 15);
	EXPECT_EQ(gArmsData[0].ammo, 15);
	// The slot now holds weapon 10, so there is no weapon 5 left to trade.
	EXPECT_FALSE(TradeArms(5, 3, 1));
}

TEST_F(ArmsItem, AmmunitionOfTheSelectedWeapon)
{
	AddArmsData(2, 0);  // unlimited
	AddArmsData(5, 10); // 10 rounds
	gSelectedArms = 0;
	// A maximum of 0 means unlimited: the shot succeeds although the count is 0, and the count
	// stays there.
	EXPECT_TRUE(UseArmsEnergy(1));
	EXPECT_EQ(gArmsData[0].ammo, 0);

	gSelectedArms = 1;
	EXPECT_TRUE(UseArmsEnergy(4));
	EXPECT_EQ(gArmsData[1].ammo, 6);
	EXPECT_TRUE(UseArmsEnergy(9)); // spends what is left
	EXPECT_EQ(gArmsData[1].ammo, 0);
	EXPECT_FALSE(UseArmsEnergy(1));
	ChargeArmsEnergy(3);
	EXPECT_EQ(gArmsData[1].ammo, 3);
	// 3 + 30 is cut to the maximum of 10.
	ChargeArmsEnergy(30);
	EXPECT_EQ(gArmsData[1].ammo, 10);
	gArmsData[1].ammo = 1;
	FullArmsEnergy();
	EXPECT_EQ(gArmsData[1].ammo, 10);

	gSelectedArms = -7; // a broken selection reaches slot 0, never out of bounds
	EXPECT_EQ(SelectedArmsSlot(), 0);
	EXPECT_EQ(SelectedArmsCode(), 2);
	gSelectedArms = ARMS_MAX;
	EXPECT_EQ(SelectedArmsSlot(), 0);
}

TEST_F(ArmsItem, TheWeaponKeysWrapOverTheHeldWeapons)
{
	EXPECT_EQ(RotationArms(), 0);
	EXPECT_EQ(RotationArmsRev(), 0);

	AddArmsData(2, 0);
	AddArmsData(3, 0);
	AddArmsData(4, 0);
	gSelectedArms = 2;
	// Rotation returns the weapon code, not the slot: slot 2 wraps forward to slot 0, which holds
	// code 2.
	EXPECT_EQ(RotationArms(), 2);
	EXPECT_EQ(gSelectedArms, 0);
	EXPECT_EQ(gArmsEnergyX, 32);
	EXPECT_EQ(RotationArmsRev(), 4);
	EXPECT_EQ(gSelectedArms, 2);
	EXPECT_EQ(gArmsEnergyX, 0);
	ChangeToFirstArms();
	EXPECT_EQ(gSelectedArms, 0);
	EXPECT_EQ(gArmsEnergyX, 32);
}

TEST_F(ArmsItem, ItemsStaySingleAndCloseUpWhenRemoved)
{
	EXPECT_TRUE(AddItemData(7));
	EXPECT_TRUE(AddItemData(7));
	EXPECT_TRUE(AddItemData(9));
	EXPECT_EQ(CountHeldItems(), 2);
	EXPECT_TRUE(CheckItem(9));
	gSelectedItem = 1;
	EXPECT_TRUE(SubItemData(7));
	EXPECT_EQ(gItemData[0].item_code, 9);
	EXPECT_EQ(gItemData[1].item_code, 0);
	EXPECT_EQ(gSelectedItem, 0);
	EXPECT_FALSE(SubItemData(7));
	EXPECT_FALSE(CheckItem(7));

	// Weapon-like stacking does not apply, so slot 0 keeps item 9 and the last code of this loop
	// finds the list full. Removing item 9 must then also empty the last slot, not leave a copy of
	// its item there.
	for (int code = 1; code <= ITEM_MAX; ++code)
		AddItemData(100 + code);
	EXPECT_FALSE(AddItemData(500));
	EXPECT_TRUE(SubItemData(9)); // slot 0 of the full list
	EXPECT_EQ(gItemData[ITEM_MAX - 1].item_code, 0);
}

} // namespace
