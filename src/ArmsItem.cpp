/*
 * Keeps the held weapons and items in two fixed arrays and runs the inventory screen over them.
 * Both lists are packed from slot 0 and the first code 0 ends them, so adding fills the first
 * empty slot and removing shifts later slots down. The weapon, ammunition and rotation functions
 * share gSelectedArms, which is range-checked before it indexes the array. CampLoop runs its own
 * frame loop: keys move the cursor, a move starts the script event for the code under it, then the
 * script runs, the screen is drawn and closing is tested.
 */
#include "ArmsItem.h"

#include <cstring>
#include <string>

#include "Common.h"
#include "Draw.h"
#include "Escape.h"
#include "Game.h"
#include "Input.h"
#include "KeyControl.h"
#include "Shoot.h"
#include "Sound.h"
#include "TextScr.h"

ARMS_SLOT gArmsData[ARMS_MAX];
ITEM_SLOT gItemData[ITEM_MAX];
int gSelectedArms;
int gSelectedItem;
int gArmsEnergyX = 32;

namespace
{
constexpr int SOUND_SWITCH_WEAPON = 4;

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
	// The bound is tested first, so a full list ends at ARMS_MAX without reading past the array.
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
	// Zeroed codes make every slot empty. gSelectedArms keeps its value, which SelectedArmsSlot
	// tolerates.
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
	// Stops at the slot that already holds the weapon or at the first empty one, so a weapon never
	// takes two slots and adding it again only raises its ammunition.
	while (i < ARMS_MAX && gArmsData[i].arms_code != code && gArmsData[i].arms_code != 0)
		++i;
	if (i == ARMS_MAX)
		return false;

	ARMS_SLOT &slot = gArmsData[i];
	if (slot.arms_code == 0)
	{
		// SubArmsData clears just the code of the last slot, so an empty slot can still hold old
		// ammunition and experience. Without this reset the additions below would build on them.
		slot = ARMS_SLOT{};
		slot.level = 1;
	}
	slot.arms_code = static_cast<int>(code);
	// The amount raises the maximum and the current count alike: 4 of 10 plus 5 becomes 9 of 15. A
	// new weapon added with amount 0 keeps a maximum of 0, which means unlimited.
	slot.ammo_max += static_cast<int>(amount);
	slot.ammo += static_cast<int>(amount);
	if (slot.ammo > slot.ammo_max)
		slot.ammo = slot.ammo_max;
	return true;
}

// A valid code that is not held also returns true, and the selection goes back to the first slot
// in either case.
bool SubArmsData(long code)
{
	if (!IsArmsCode(code))
		return false;
	int i = 0;
	while (i < ARMS_MAX && gArmsData[i].arms_code != code)
		++i;
	if (i < ARMS_MAX)
	{
		// Closes the gap, because CountHeldArms stops at the first empty slot: codes 2, 5, 7
		// without 5 become 2, 7. The last slot has no successor to copy, so its code is cleared
		// separately.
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

	// The new weapon takes over the old one's slot, so the order and the selection stay as they
	// were. It inherits the old ammunition plus the amount, but starts again at level 1 without
	// experience.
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
	// An item already held is found in its own slot and rewritten with the same code, so it
	// succeeds without a duplicate. It fails only when all slots hold other items.
	while (i < ITEM_MAX && gItemData[i].item_code != code && gItemData[i].item_code != 0)
		++i;
	if (i == ITEM_MAX)
		return false;
	gItemData[i].item_code = static_cast<int>(code);
	return true;
}

bool SubItemData(long code)
{
	// Unlike SubArmsData, an item that is not held returns false and leaves the cursor alone.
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
	// An unlimited weapon always fires and its count is not touched.
	if (slot.ammo_max == 0)
		return true;
	if (slot.ammo == 0)
		return false;
	// Any ammunition left is enough for a shot: with 2 left and a cost of 3 the count stops at 0
	// and the shot succeeds. The next one is refused.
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
	// Steps from the checked slot, so a stray selection counts as slot 0. With 3 weapons held,
	// slot 2 goes to 3 and wraps to 0.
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
	// The second test catches a selection that lay beyond the held weapons: with 3 held, slot 6
	// steps to 5 and becomes 2.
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

// --- the inventory screen ------------------------------------------------------

unsigned char gCampActive;
int gCampTitleY;

namespace
{
constexpr int SOUND_CURSOR = 1;
constexpr int CAMP_COLUMNS = 6;
constexpr int EVENT_ARMS = 1000;
constexpr int EVENT_ITEM = 5000;
constexpr int EVENT_ITEM_USE = 6000;

unsigned int camp_flash; // the cursor blink

// The code of the item under the cursor, 0 for an empty or impossible slot.
int CampItemCode()
{
	return (gSelectedItem >= 0 && gSelectedItem < ITEM_MAX) ? gItemData[gSelectedItem].item_code : 0;
}

void StartArmsEvent()
{
	PlaySoundObject(SOUND_SWITCH_WEAPON, SOUND_PLAY_ONCE);
	// The event number carries the weapon code: weapon 3 starts event 1003, and no weapon starts
	// 1000.
	StartTextScript(EVENT_ARMS + SelectedArmsCode());
}

void StartItemEvent()
{
	PlaySoundObject(SOUND_CURSOR, SOUND_PLAY_ONCE);
	StartTextScript(EVENT_ITEM + CampItemCode());
}

// Whether the screen closes this frame.
bool CampLeaves()
{
	// On the weapon row the OK key closes the screen too, even while a description is running.
	if (gCampActive == 0)
		return (gKeyTrg & (gKeyOk | gKeyCancel | gKeyItem)) != 0;
	// On the item grid OK is left out because it uses the item, and the screen cannot close until
	// the running event has given control back.
	return (g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && (gKeyTrg & (gKeyCancel | gKeyItem));
}
} // namespace

void MoveCampCursor()
{
	const int arms_num = CountHeldArms();
	const int item_num = CountHeldItems();
	if (arms_num == 0 && item_num == 0)
		return;

	bool moved = false;
	if (gCampActive == 0)
	{
		if (gKeyTrg & gKeyLeft)
		{
			--gSelectedArms;
			moved = true;
		}
		if (gKeyTrg & gKeyRight)
		{
			++gSelectedArms;
			moved = true;
		}
		if (gKeyTrg & (gKeyUp | gKeyDown))
		{
			// With no items the cursor stays on the weapon row, but the move still counts and
			// restarts the weapon's description.
			if (item_num > 0)
				gCampActive = 1;
			moved = true;
		}

		// Wraps at both ends. The empty row is handled first, since arms_num - 1 would select slot
		// -1.
		if (arms_num == 0)
			gSelectedArms = 0;
		else if (gSelectedArms < 0)
			gSelectedArms = arms_num - 1;
		else if (gSelectedArms > arms_num - 1)
			gSelectedArms = 0;
	}
	else
	{
		if (gKeyTrg & gKeyLeft)
		{
			// Wraps to the last column of the same row. In a short last row this overshoots and
			// the clamp below corrects it: with 8 items, slot 6 goes to 11 and then to 7.
			if (gSelectedItem % CAMP_COLUMNS == 0)
				gSelectedItem += CAMP_COLUMNS - 1;
			else
				--gSelectedItem;
			moved = true;
		}
		if (gKeyTrg & gKeyRight)
		{
			// The last item wraps to the start of its own row, not to the next column: with 8
			// items, slot 7 goes to 7 / 6 * 6 = 6.
			if (gSelectedItem == item_num - 1)
				gSelectedItem = gSelectedItem / CAMP_COLUMNS * CAMP_COLUMNS;
			else if (gSelectedItem % CAMP_COLUMNS == CAMP_COLUMNS - 1)
				gSelectedItem -= CAMP_COLUMNS - 1;
			else
				++gSelectedItem;
			moved = true;
		}
		if (gKeyTrg & gKeyUp)
		{
			if (gSelectedItem / CAMP_COLUMNS == 0)
				gCampActive = 0;
			else
				gSelectedItem -= CAMP_COLUMNS;
			moved = true;
		}
		if (gKeyTrg & gKeyDown)
		{
			// Down from the last row returns to the weapon row. Above it, a column missing in the
			// next row is clamped: with 8 items, slot 4 goes to 10 and then to 7.
			if (gSelectedItem / CAMP_COLUMNS == (item_num - 1) / CAMP_COLUMNS)
				gCampActive = 0;
			else
				gSelectedItem += CAMP_COLUMNS;
			moved = true;
		}

		// An event may have taken every item: the cursor stays on slot 0.
		if (gSelectedItem >= item_num)
			gSelectedItem = item_num > 0 ? item_num - 1 : 0;
		if (gSelectedItem < 0)
			gSelectedItem = 0;

		if (!moved && gCampActive == 1 && (gKeyTrg & gKeyOk))
			StartTextScript(EVENT_ITEM_USE + CampItemCode());
	}

	if (moved)
	{
		// Reads gCampActive after the move, so changing lists describes the entry in the list just
		// entered.
		if (gCampActive == 0)
			StartArmsEvent();
		else
			StartItemEvent();
	}
}

void PutCampObject()
{
	static const RECT rcFrameTop = {0, 0, 244, 8};
	static const RECT rcFrameMiddle = {0, 8, 244, 16};
	static const RECT rcFrameBottom = {0, 16, 244, 24};
	static const RECT rcArmsTitle = {80, 48, 144, 56};
	static const RECT rcItemTitle = {80, 56, 144, 64};
	static const RECT rcArmsCursor[2] = {{0, 88, 40, 128}, {40, 88, 80, 128}};
	static const RECT rcItemCursor[2] = {{80, 88, 112, 104}, {80, 104, 112, 120}};
	static const RECT rcSlash = {72, 48, 80, 56};
	static const RECT rcLevel = {80, 80, 96, 88};
	static const RECT rcUnlimited = {80, 48, 96, 56};

	PutBitmap3(&grcFull, 38, 8, &rcFrameTop, SURF_TEXT_BOX);
	for (int y = 16; y <= 144; y += 8)
		PutBitmap3(&grcFull, 38, y, &rcFrameMiddle, SURF_TEXT_BOX);
	PutBitmap3(&grcFull, 38, 152, &rcFrameBottom, SURF_TEXT_BOX);

	// The titles slide up one pixel per drawn frame, from the 24 set by CampLoop to 16.
	if (gCampTitleY > 16)
		--gCampTitleY;
	PutBitmap3(&grcFull, 48, gCampTitleY, &rcArmsTitle, SURF_TEXT_BOX);
	PutBitmap3(&grcFull, 48, gCampTitleY + 52, &rcItemTitle, SURF_TEXT_BOX);

	// The cursor of the active list blinks, every 2 frames.
	const int blink = (camp_flash / 2) % 2;
	++camp_flash;

	// The list without the cursor shows the second image steadily. Cursors are drawn before the
	// icons, which therefore lie on top.
	const RECT &arms_cursor = gCampActive == 0 ? rcArmsCursor[blink] : rcArmsCursor[1];
	PutBitmap3(&grcFull, 48 + 40 * gSelectedArms, 24, &arms_cursor, SURF_TEXT_BOX);

	const int arms_num = CountHeldArms();
	for (int k = 0; k < arms_num; ++k)
	{
		const ARMS_SLOT &slot = gArmsData[k];
		const int x = 48 + 40 * k;
		const long long icon_left = (slot.arms_code % 16) * 16;
		const long long icon_top = (slot.arms_code / 16) * 16;
		const RECT icon = {icon_left, icon_top, icon_left + 16, icon_top + 16};
		PutBitmap3(&grcFull, x, 24, &icon, SURF_WEAPON_ICONS);
		PutBitmap3(&grcFull, x, 56, &rcSlash, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, x, 40, &rcLevel, SURF_TEXT_BOX);
		PutNumber4(x, 40, slot.level, false);
		if (slot.ammo_max != 0)
		{
			PutNumber4(x, 48, slot.ammo, false);
			PutNumber4(x, 56, slot.ammo_max, false);
		}
		else
		{
			PutBitmap3(&grcFull, x + 16, 48, &rcUnlimited, SURF_TEXT_BOX);
			PutBitmap3(&grcFull, x + 16, 56, &rcUnlimited, SURF_TEXT_BOX);
		}
	}

	const int n = gSelectedItem;
	const RECT &item_cursor = gCampActive == 1 ? rcItemCursor[blink] : rcItemCursor[1];
	// Slot 8 is column 2 of row 1, at x = 48 + 64 = 112 and y = 76 + 16 = 92.
	PutBitmap3(&grcFull, 48 + 32 * (n % CAMP_COLUMNS), 76 + 16 * (n / CAMP_COLUMNS), &item_cursor, SURF_TEXT_BOX);

	const int item_num = CountHeldItems();
	for (int j = 0; j < item_num; ++j)
	{
		const int code = gItemData[j].item_code;
		// Icons are 32 x 16 in rows of 8: item 10 is cut from left 64, top 16.
		const long long left = (code % 8) * 32;
		const long long top = (code / 8) * 16;
		const RECT icon = {left, top, left + 32, top + 16};
		PutBitmap3(&grcFull, 48 + 32 * (j % CAMP_COLUMNS), 76 + 16 * (j / CAMP_COLUMNS), &icon, SURF_ITEM_ICONS);
	}
}

int CampLoop()
{
	// Must be read before the next line replaces the loaded script, since closing the screen
	// reloads the stage script from this path.
	const std::string stage_script = GetTextScriptPath();
	LoadTextScript2("ArmsItem.tsc");

	gCampTitleY = 24;
	gCampActive = 0;
	gSelectedItem = 0;
	if (CountHeldArms() > 0)
		StartTextScript(EVENT_ARMS + SelectedArmsCode());
	else
		StartTextScript(EVENT_ITEM + gItemData[0].item_code);

	for (;;)
	{
		GetTrg();

		if (gKeyTrg & KEYBIT_ESCAPE)
		{
			const int escape = Call_Escape();
			if (escape == MODAL_QUIT || escape == MODAL_RESTART)
				return escape;
		}

		// The description events give control back with their end command.
		if (g_GameFlags & GAMEFLAG_PLAYER_CONTROL)
			MoveCampCursor();

		// Runs after the cursor, so an event started by a key begins in the same frame.
		const int script = TextScriptProc();
		if (script == MODAL_QUIT || script == MODAL_RESTART)
			return script;

		PutBitmap4(&grcFull, 0, 0, &grcFull, SURF_SCREEN_COPY);
		PutCampObject();
		PutTextScript();
		PutFramePerSecound();

		if (CampLeaves())
		{
			StopTextScript();
			LoadTextScript_Stage(stage_script.c_str());
			gArmsEnergyX = 32;
			return MODAL_CONTINUE;
		}

		if (!Flip_SystemTask())
			return MODAL_QUIT;
	}
}
