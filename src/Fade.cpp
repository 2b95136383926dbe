/*
 * Moves a wave over a grid of cells and draws each cell as one frame of a strip. A Start call
 * resets the cells and sets the mode, ProcFade advances the wave by one step per call, and PutFade
 * only reads the state. They share gFade, whose mask overrides the cells while it is set. InitFade
 * must run before the mask is drawn, since it computes the mask's colour.
 */
#include "Fade.h"

#include <cstring>

#include "Draw.h"

FADE_STATE gFade;

namespace
{

unsigned long mask_color;

// Steps a fade runs: the fronts of steps 0..19, then the 15 frames that the
// last armed cells need, with a few to spare.
constexpr int kFadeSteps = 37;

// Distance of a cell from the nearest corner of its quarter of the screen.
int CornerDistance(int x, int y)
{
	// Folds columns onto 0..9 and rows onto 0..7: cell (12, 9) gives 7 + 5 = 12.
	const int dx = x < 10 ? x : 19 - x;
	const int dy = y < 7 ? y : 14 - y;
	return dx + dy;
}

void Arm(int x, int y)
{
	// The count runs on to 36, so a straight front leaves the grid; its cells are dropped here.
	if (x >= 0 && x < FADE_COLUMNS && y >= 0 && y < FADE_ROWS)
		gFade.cell_armed[y][x] = 1;
}

// Arms the cells that the wave reaches at this step.
void ArmFront(bool fading_in)
{
	const int count = gFade.count;
	switch (gFade.direction)
	{
	case FADE_DIR_LEFT:
		for (int y = 0; y < FADE_ROWS; ++y)
			Arm(19 - count, y);
		break;
	case FADE_DIR_UP:
		for (int x = 0; x < FADE_COLUMNS; ++x)
			Arm(x, 14 - count);
		break;
	case FADE_DIR_RIGHT:
		for (int y = 0; y < FADE_ROWS; ++y)
			Arm(count, y);
		break;
	case FADE_DIR_DOWN:
		for (int x = 0; x < FADE_COLUMNS; ++x)
			Arm(x, count);
		break;
	case FADE_DIR_CENTRE:
	{
		// The largest distance is 9 + 7 = 16, so a fade-in arms nothing until count 3 and then
		// starts in the middle, while a fade-out starts at the corners.
		const int distance = fading_in ? 19 - count : count;
		for (int y = 0; y < FADE_ROWS; ++y)
			for (int x = 0; x < FADE_COLUMNS; ++x)
				if (CornerDistance(x, y) == distance)
					Arm(x, y);
		break;
	}
	default:
		break;
	}
}

void ResetCells(signed char frame)
{
	memset(gFade.cell_frame, frame, sizeof(gFade.cell_frame));
	memset(gFade.cell_armed, 0, sizeof(gFade.cell_armed));
}

void StepArmedCells(int step)
{
	for (int y = 0; y < FADE_ROWS; ++y)
	{
		for (int x = 0; x < FADE_COLUMNS; ++x)
		{
			if (!gFade.cell_armed[y][x])
				continue;
			signed char &frame = gFade.cell_frame[y][x];
			if ((step < 0 && frame > 0) || (step > 0 && frame < FADE_LAST_FRAME))
				frame = static_cast<signed char>(frame + step);
		}
	}
}

} // namespace

void InitFade()
{
	memset(&gFade, 0, sizeof(gFade));
	mask_color = GetCortBoxColor(0x200000);
}

void SetFadeMask()
{
	gFade.mask = 1;
}

void ClearFade()
{
	gFade.mask = 0;
	gFade.mode = FADE_MODE_NONE;
}

void StartFadeOut(signed char direction)
{
	gFade.direction = direction;
	gFade.mask = 0;
	gFade.mode = FADE_MODE_OUT;
	gFade.count = 0;
	ResetCells(0);
}

void StartFadeIn(signed char direction)
{
	gFade.direction = direction;
	ResetCells(FADE_LAST_FRAME);
	gFade.mask = 1;
	gFade.mode = FADE_MODE_IN;
	gFade.count = 0;
}

void ProcFade()
{
	switch (gFade.mode)
	{
	case FADE_MODE_IN:
		// The cells still hold the black frame from StartFadeIn, so dropping the mask here does
		// not uncover the screen early.
		gFade.mask = 0;
		ArmFront(true);
		StepArmedCells(-1);
		if (++gFade.count >= kFadeSteps)
			gFade.mode = FADE_MODE_NONE;
		break;
	case FADE_MODE_OUT:
		ArmFront(false);
		StepArmedCells(1);
		if (++gFade.count >= kFadeSteps)
		{
			// Hidden until the next fade-in or ClearFade.
			gFade.mask = 1;
			gFade.mode = FADE_MODE_NONE;
		}
		break;
	default:
		break;
	}
}

void PutFade()
{
	if (gFade.mask)
	{
		CortBox(&grcGame, mask_color);
		return;
	}

	if (gFade.mode == FADE_MODE_NONE)
		return;

	for (int y = 0; y < FADE_ROWS; ++y)
	{
		for (int x = 0; x < FADE_COLUMNS; ++x)
		{
			const long long frame = gFade.cell_frame[y][x];
			const RECT rect = {frame * 16, 0, frame * 16 + 16, 16};
			PutBitmap3(&grcGame, x * 16, y * 16, &rect, SURF_FADE);
		}
	}
}

bool GetFadeActive()
{
	return gFade.mode != FADE_MODE_NONE;
}
