// Carets: the small short-lived effects (dust, splashes, impacts, labels).
#pragma once

#include "Common.h"
#include "FreeSlots.h"

enum
{
	CARET_MAX = 64,
	CARET_KIND_COUNT = 18
};

// Keeps the pool's free-slot map in step with a write of a record's state;
// does nothing for records outside gCrt.
void NoteCaretState(const void *field, int value);
typedef WatchedState<int, NoteCaretState> CARET_STATE;

struct CARET
{
	CARET_STATE state;
	int caret_code;
	int direction;
	int x;
	int y;
	int vx;
	int vy;
	int action_no; // 0 until the first-frame set-up has run
	int anim_frame;
	int anim_wait;
	int view_left; // from the position to the picture's left and top edge
	int view_top;
	RECT rect; // the current picture in the effect sheet
};

struct CARET_TABLE_ENTRY
{
	int view_left;
	int view_top;
};

typedef void (*CARETFUNCTION)(CARET *crt);

extern CARET gCrt[CARET_MAX];
extern const CARET_TABLE_ENTRY gCaretTable[CARET_KIND_COUNT];
extern const CARETFUNCTION gpCaretFuncTbl[CARET_KIND_COUNT];

void InitCaret();
// The first record whose state is 0, or -1; read from the free-slot map.
int FreeCaretSlot();
// After a copy into gCrt that bypassed the state fields (memcpy of the
// whole pool), rebuilds the free-slot map from the records.
void SyncCaretFreeSlots();
// True when the free-slot map agrees with every record's state.
bool CaretFreeSlotsExact();
// Kinds outside 0..17, kinds 4 and 6 with a direction outside their rows 0..2,
// and a call when all 64 records are in use are ignored. Every other direction
// is taken: where a kind names no case for it, it gets that kind's other
// directions' pictures, or no motion (kind 7 stays put, as the trails left by
// some NPCs do), or, for kind 2, nothing at all until InitCaret.
void SetCaret(int x, int y, int kind, int direction);
void ActCaret();
void PutCaret(int fx, int fy);
