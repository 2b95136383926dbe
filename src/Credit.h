// The ending credits: the credit script reader, the rising text lines with
// their cast pictures, the large picture that slides in on the left, and the
// scripted island scene.
#pragma once

enum
{
	STRIP_COUNT = 16,
	STRIP_TEXT_SIZE = 64,
	CREDIT_TEXT_MAX = 39, // bytes of one credit line's text
	CREDIT_CAST_COLUMNS = 13,
	CREDIT_CAST_SIZE = 24,
	CREDIT_LINE_START_Y = 0x1F000, // new lines start 248 pixels down
	ILLUST_HIDDEN_X = -0x14000     // 160 pixels left of the screen
};

// Reader modes.
enum
{
	CREDIT_MODE_STOPPED = 0,
	CREDIT_MODE_READING = 1,
	CREDIT_MODE_WAITING = 2
};

struct CREDIT_STATE
{
	long long size; // bytes in the buffer
	char *buffer;   // the descrambled credit script
	int offset;     // read position
	int wait;       // frames left to wait
	int mode;
	int x; // x of new lines, world units
};

struct STRIP_ENTRY
{
	int state; // 0x80: in use
	int x;
	int y;
	int cast;
	char text[STRIP_TEXT_SIZE];
};

struct ILLUST_STATE
{
	int state; // 0 hidden, 1 sliding in, 2 sliding out
	int x;
};

extern CREDIT_STATE Credit;
extern STRIP_ENTRY Strip[STRIP_COUNT];
extern ILLUST_STATE Illust;

void InitCreditScript();
void ReleaseCreditScript();
// Loads "Credit.tsc" and starts the credits.
bool StartCreditScript();
void ActionCredit();
void ActionIllust();
void ActionStripper();
void PutIllust();
void PutStripper();
// Starts a line in the first free row; nothing when all rows are in use.
void SetStripper(int x, int y, const char *text, int cast);
// Redraws the line texts after a surface loss.
void RestoreStripper();
// Loads credit picture `n` and slides it in; CutCreditIllust slides it out.
void SetCreditIllust(int n);
void CutCreditIllust();
// Loads credit picture `n` without moving it.
void ReloadIllust(int n);
// The island scene: 0 quit, 1 done, 2 restart.
int Scene_Descent(int variant);
