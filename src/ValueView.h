// Floating numbers: damage, healing and experience rising from their object.
#pragma once

#include "Common.h"

enum
{
	VALUE_VIEW_MAX = 16,
	VALUE_VIEW_LIMIT = 9999 // four digits fit the picture's row
};

struct VALUEVIEW_ENTRY
{
	unsigned char active;
	int *x_ref; // the followed object's position
	int *y_ref;
	int offset_y;
	int value;
	int count; // age in frames
	RECT rect; // the picture in the value-view surface
};

extern VALUEVIEW_ENTRY gVV[VALUE_VIEW_MAX];
extern int gVVIndex;

// Adds to the shown number of the same object and sign, or shows a new one in
// the next slot of the ring. Sums are held within -9999..9999.
void SetValueView(int *x_ref, int *y_ref, int value);
void ActValueView();
void PutValueView(int flx, int fly);
void ClearValueView();
