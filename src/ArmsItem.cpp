#include "ArmsItem.h"

#include <cstring>

#include "Common.h"
#include "Shoot.h"
#include "Sound.h"

ARMS_SLOT gArmsData[ARMS_MAX];
ITEM_SLOT gItemData[ITEM_MAX];
int gSelectedArms;
int gSelectedItem;
int gArmsEnergyX = 32;

namespace
{
const int SOUND_SWITCH_WEAPON = 4;

// Weapon numbers from scripts and profiles are refused outside 1..13.
bool IsArmsCode(long code)
{
	return code >= 1 && code <= ARMS_CODE_MAX;
}
} // namespace

int SelectedArmsSlot()
{
	return (gSelectedArms >= 0 && gSelectedArms < ARMS_MAX) ? gSelectedArms : 0;
}

int SelectedArmsCode()
{
	const int code = gArmsData[SelectedArmsSlot()].arms_code;
	return (code >= 1 && code <= ARMS_CODE_MAX) ? code : 0;
}

int CountHeldArms()
{
	int n = 0;
	while (n < ARMS_MAX && gArmsData[n].arms_code != 0)
		++n;
	return n;
}

int CountHeldItems()
{
	int n = 0;
	while (n < ITEM_MAX && gItemData[n].item_code != 0)
		++n;
	return n;
}

void ClearArmsData()
{
	memset(gArmsData, 0, sizeof(gArmsData));
	gArmsEnergyX = 32;
}

void ClearItemData()
{
	memset(gItemData, 0, sizeof(gItemData));
}

bool AddArmsData(long code, long amount)
{
	if (!IsArmsCode(code))
		return false;
	int i = 0;
	while (i < ARMS_MAX && gArmsData[i].arms_code != code && gArmsData[i].arms_code != 0)
		++i;
	if (i == ARMS_MAX)
		return false;

	ARMS_SLOT &slot = gArmsData[i];
	if (slot.arms_code == 0)
	{
		slot = ARMS_SLOT{};
		slot.level = 1;
	}
	slot.arms_code = static_cast<int>(code);
	slot.ammo_max += static_cast<int>(amount);
	slot.ammo += static_cast<int>(amount);
	if (slot.ammo > slot.ammo_max)
		slot.ammo = slot.ammo_max;
	return true;
}

bool SubArmsData(long code)
{
	if (!IsArmsCode(code))
		return false;
	int i = 0;
	while (i < ARMS_MAX && gArmsData[i].arms_code != code)
		++i;
	if (i < ARMS_MAX)
	{
		for (; i < ARMS_MAX - 1; ++i)
			gArmsData[i] = gArmsData[i + 1];
		gArmsData[ARMS_MAX - 1].arms_code = 0;
	}
	gSelectedArms = 0;
	return true;
}

bool TradeArms(long old_code, long new_code, long amount)
{
	if (!IsArmsCode(old_code) || !IsArmsCode(new_code))
		return false;
	int i = 0;
	while (i < ARMS_MAX && gArmsData[i].arms_code != old_code)
		++i;
	if (i == ARMS_MAX)
		return false;

	ARMS_SLOT &slot = gArmsData[i];
	slot.ammo_max += static_cast<int>(amount);
	slot.ammo += static_cast<int>(amount);
	slot.arms_code = static_cast<int>(new_code);
	slot.level = 1;
	slot.exp = 0;
	return true;
}

bool AddItemData(long code)
{
	int i = 0;
	while (i < ITEM_MAX && gItemData[i].item_code != code && gItemData[i].item_code != 0)
		++i;
	if (i == ITEM_MAX)
		return false;
	gItemData[i].item_code = static_cast<int>(code);
	return true;
}

bool SubItemData(long code)
{
	int i = 0;
	while (i < ITEM_MAX && gItemData[i].item_code != code)
		++i;
	if (i == ITEM_MAX)
		return false;
	for (; i < ITEM_MAX - 1; ++i)
		gItemData[i] = gItemData[i + 1];
	gItemData[ITEM_MAX - 1].item_code = 0;
	gSelectedItem = 0;
	return true;
}

bool CheckArms(long code)
{
	if (!IsArmsCode(code))
		return false;
	for (const ARMS_SLOT &slot : gArmsData)
		if (slot.arms_code == code)
			return true;
	return false;
}

bool CheckItem(long code)
{
	for (const ITEM_SLOT &slot : gItemData)
		if (slot.item_code == code)
			return true;
	return false;
}

bool UseArmsEnergy(long n)
{
	ARMS_SLOT &slot = gArmsData[SelectedArmsSlot()];
	if (slot.ammo_max == 0)
		return true;
	if (slot.ammo == 0)
		return false;
	slot.ammo -= static_cast<int>(n);
	if (slot.ammo < 0)
		slot.ammo = 0;
	return true;
}

void ChargeArmsEnergy(long n)
{
	ARMS_SLOT &slot = gArmsData[SelectedArmsSlot()];
	slot.ammo += static_cast<int>(n);
	if (slot.ammo > slot.ammo_max)
		slot.ammo = slot.ammo_max;
}

void FullArmsEnergy()
{
	for (ARMS_SLOT &slot : gArmsData)
		slot.ammo = slot.ammo_max;
}

int RotationArms()
{
	const int held = CountHeldArms();
	if (held == 0)
		return 0;

	ResetRayCharge();
	gSelectedArms = SelectedArmsSlot() + 1;
	if (gSelectedArms >= held)
		gSelectedArms = 0;
	gArmsEnergyX = 32;
	PlaySoundObject(SOUND_SWITCH_WEAPON, SOUND_PLAY_ONCE);
	return gArmsData[gSelectedArms].arms_code;
}

int RotationArmsRev()
{
	const int held = CountHeldArms();
	if (held == 0)
		return 0;

	ResetRayCharge();
	gSelectedArms = SelectedArmsSlot() - 1;
	if (gSelectedArms < 0 || gSelectedArms >= held)
		gSelectedArms = held - 1;
	gArmsEnergyX = 0;
	PlaySoundObject(SOUND_SWITCH_WEAPON, SOUND_PLAY_ONCE);
	return gArmsData[gSelectedArms].arms_code;
}

void ChangeToFirstArms()
{
	gSelectedArms = 0;
	gArmsEnergyX = 32;
	PlaySoundObject(SOUND_SWITCH_WEAPON, SOUND_PLAY_ONCE);
}

int CampLoop()
{
	return MODAL_CONTINUE;
}
