/*
 * Runs the stage selection as a modal loop over a packed list of picture and event pairs. The list
 * ends at the first icon 0, so adding takes the first free slot and removing shifts the later
 * slots down. The loop swaps the stage's script for "StageSelect.tsc", whose events describe the
 * picture under the cursor, and a confirm or cancel loads the stage's script again.
 */
#include "SelStage.h"

#include <string>

#include "Common.h"
#include "Draw.h"
#include "Escape.h"
#include "Input.h"
#include "KeyControl.h"
#include "Sound.h"
#include "TextScr.h"

PERMIT_SLOT gPermitStage[PERMIT_STAGE_MAX];
int gSelectedStage;
int gStageSelectTitleY;

namespace
{

// Description events of "StageSelect.tsc": this plus the picture number.
constexpr int DESCRIPTION_EVENT_BASE = 1000;

const RECT kTitle = {80, 64, 144, 72};
const RECT kCursor[2] = {{80, 88, 112, 104}, {80, 104, 112, 120}};

int blink_counter;

int CountPermitStage()
{
	int count = 0;
	while (count < PERMIT_STAGE_MAX && gPermitStage[count].icon != 0)
		++count;
	return count;
}

void MoveStageSelectCursor()
{
	const int count = CountPermitStage();
	if (count == 0)
		return;

	const bool left = (gKeyTrg & gKeyLeft) != 0;
	const bool right = (gKeyTrg & gKeyRight) != 0;
	// Both ends wrap: with 3 slots, left from 0 gives 2 and right from 2 gives 0. Both keys at
	// once cancel out.
	if (left)
		gSelectedStage = gSelectedStage == 0 ? count - 1 : gSelectedStage - 1;
	if (right)
		gSelectedStage = gSelectedStage == count - 1 ? 0 : gSelectedStage + 1;

	if (left || right)
	{
		StartTextScript(DESCRIPTION_EVENT_BASE + gPermitStage[gSelectedStage].icon);
		PlaySoundObject(1, SOUND_PLAY_ONCE);
	}
}

void PutStageSelectObject()
{
	if (gStageSelectTitleY > 46)
		--gStageSelectTitleY;
	PutBitmap3(&grcFull, 128, gStageSelectTitleY, &kTitle, SURF_TEXT_BOX);

	const int count = CountPermitStage();
	if (count == 0)
		return;

	// Centres the row on a 320-pixel screen, 40 pixels per slot: 3 slots start at 100, 140 and
	// 180.
	const int x0 = (320 - 40 * count) / 2;
	PutBitmap3(&grcFull, x0 + 40 * gSelectedStage, 64, &kCursor[(blink_counter++ / 2) % 2], SURF_TEXT_BOX);

	for (int i = 0; i < count; ++i)
	{
		const int icon = gPermitStage[i].icon;
		// The sheet holds eight 32x16 pictures per row, so icon 10 is cut from (64, 16).
		const RECT picture = {(icon % 8) * 32, (icon / 8) * 16, (icon % 8) * 32 + 32, (icon / 8) * 16 + 16};
		PutBitmap3(&grcFull, x0 + 40 * i, 64, &picture, SURF_STAGE_ICONS);
	}
}

// Puts the stage script back and hands the chosen event to the caller.
int CloseStageSelect(const std::string &stage_script, int chosen, int *event)
{
	StopTextScript();
	LoadTextScript_Stage(stage_script.c_str());
	if (event != nullptr)
		*event = chosen;
	return MODAL_CONTINUE;
}

} // namespace

void ClearPermitStage()
{
	for (PERMIT_SLOT &slot : gPermitStage)
		slot = PERMIT_SLOT{0, 0};
}

bool AddPermitStage(int icon, int event)
{
	for (PERMIT_SLOT &slot : gPermitStage)
	{
		// With no gaps in the list, a known icon is met before the first free slot, so its event
		// is replaced rather than added twice.
		if (slot.icon == 0 || slot.icon == icon)
		{
			slot.icon = icon;
			slot.event = event;
			return true;
		}
	}
	return false;
}

bool SubPermitStage(int icon)
{
	int i = 0;
	while (i < PERMIT_STAGE_MAX && gPermitStage[i].icon != icon)
		++i;
	// An icon that is not listed counts as removed.
	if (i == PERMIT_STAGE_MAX)
		return true;

	for (; i < PERMIT_STAGE_MAX - 1; ++i)
		gPermitStage[i] = gPermitStage[i + 1];
	gPermitStage[PERMIT_STAGE_MAX - 1] = PERMIT_SLOT{0, 0};
	return true;
}

int StageSelectLoop(int *event)
{
	gSelectedStage = 0;
	BackupSurface(SURF_SCREEN_COPY, &grcFull);
	// The path is taken before the next load replaces the script, because closing needs it.
	const std::string stage_script = GetTextScriptPath();
	LoadTextScript2("StageSelect.tsc");
	gStageSelectTitleY = 54;
	StartTextScript(DESCRIPTION_EVENT_BASE + gPermitStage[0].icon);

	for (;;)
	{
		GetTrg();
		if (gKey & KEYBIT_ESCAPE)
		{
			const int escape = Call_Escape();
			if (escape != MODAL_CONTINUE)
				return escape;
		}

		MoveStageSelectCursor();

		const int step = TextScriptProc();
		if (step != MODAL_CONTINUE)
			return step;

		PutBitmap3(&grcFull, 0, 0, &grcFull, SURF_SCREEN_COPY);
		PutStageSelectObject();
		PutTextScript();

		if (gKeyTrg & gKeyOk)
		{
			// Without destinations there is nothing to go to.
			const int chosen = CountPermitStage() > 0 ? gPermitStage[gSelectedStage].event : 0;
			return CloseStageSelect(stage_script, chosen, event);
		}
		// Cancelling reports event 0, just as confirming an empty list does.
		if (gKeyTrg & gKeyCancel)
			return CloseStageSelect(stage_script, 0, event);

		PutFramePerSecound();
		if (!Flip_SystemTask())
			return MODAL_QUIT;
	}
}
