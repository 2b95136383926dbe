// Screen fades: a wave over a grid of 16 x 16 cells turns the screen black or
// clear, and a mask hides it between a fade-out and the next fade-in.
#pragma once

enum FadeDirection
{
	FADE_DIR_LEFT = 0,
	FADE_DIR_UP = 1,
	FADE_DIR_RIGHT = 2,
	FADE_DIR_DOWN = 3,
	FADE_DIR_CENTRE = 4
};

enum
{
	FADE_MODE_NONE = 0,
	FADE_MODE_IN = 1,
	FADE_MODE_OUT = 2
};

enum
{
	FADE_COLUMNS = 20,
	FADE_ROWS = 15,
	FADE_LAST_FRAME = 15 // cell frame 0 is clear, 15 black
};

struct FADE_STATE
{
	int mode;
	unsigned char mask;
	int count;
	signed char cell_frame[FADE_ROWS][FADE_COLUMNS];
	signed char cell_armed[FADE_ROWS][FADE_COLUMNS];
	signed char direction;
};

extern FADE_STATE gFade;

void InitFade();
void SetFadeMask();
void ClearFade();
void StartFadeOut(signed char direction);
void StartFadeIn(signed char direction);
void ProcFade();
void PutFade();
bool GetFadeActive();
