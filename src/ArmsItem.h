// Weapons, items and the inventory screen.
#pragma once

enum
{
	ARMS_MAX = 8,
	ITEM_MAX = 32,
	ARMS_CODE_MAX = 13, // weapon numbers are 1..13
	ARMS_LEVEL_MAX = 3
};

struct ARMS_SLOT
{
	int arms_code; // weapon number 1..13, 0 = empty
	int level;     // 1..3
	int exp;
	int ammo_max; // 0 = unlimited
	int ammo;
};

struct ITEM_SLOT
{
	int item_code; // 0 = empty
};

extern ARMS_SLOT gArmsData[ARMS_MAX];
extern ITEM_SLOT gItemData[ITEM_MAX];
extern int gSelectedArms;
extern int gSelectedItem;
// Horizontal offset of the HUD's ammunition panel (slides back to 0).
extern int gArmsEnergyX;

void ClearArmsData();
void ClearItemData();
// The weapon operations refuse codes outside 1..13: false, nothing changes.
bool AddArmsData(long code, long amount);
bool SubArmsData(long code);
bool TradeArms(long old_code, long new_code, long amount);
bool AddItemData(long code);
bool SubItemData(long code);
bool CheckArms(long code);
bool CheckItem(long code);
// Ammunition of the selected weapon; FullArmsEnergy fills every weapon.
bool UseArmsEnergy(long n);
void ChargeArmsEnergy(long n);
void FullArmsEnergy();
// The weapon keys: the new selected weapon code, 0 when none is held.
int RotationArms();
int RotationArmsRev();
void ChangeToFirstArms();
// The inventory screen: 0 quit, 1 closed, 2 restart. It keeps the loaded
// script and puts it back when it closes.
int CampLoop();

// Inventory screen state: 0 the cursor is on the weapon row, 1 on the item
// grid; the y of the two titles.
extern unsigned char gCampActive;
extern int gCampTitleY;
// The cursor keys of the inventory screen and its drawing.
void MoveCampCursor();
void PutCampObject();

// The selected slot, always a valid index (profiles and scripts can leave
// gSelectedArms anywhere), and its weapon code, 0 unless it is 1..13.
int SelectedArmsSlot();
int SelectedArmsCode();
// Number of held weapons and items (slots up to the first empty one).
int CountHeldArms();
int CountHeldItems();
