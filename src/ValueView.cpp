/*
 * Keeps a ring of signed numbers that follow moving objects, each slot owning one 8-pixel row of
 * the value-view surface. SetValueView draws a number into its row once; after that ActValueView
 * only ages the slots and PutValueView copies the finished rows to the screen. The position
 * pointers are read again on every draw, so they must stay valid while their entry is active.
 */
#include "ValueView.h"

#include <cstring>

#include "Common.h"
#include "Draw.h"

VALUEVIEW_ENTRY gVV[VALUE_VIEW_MAX];
int gVVIndex;

namespace
{

// A merged number starts again at this age: it no longer rises.
constexpr int kMergedCount = 32;
constexpr int kRiseFrames = 31;
// Ages 73 to 80 each cut one row off the top, so all 8 rows are gone when the entry expires at 81.
constexpr int kShrinkFrom = 73;
constexpr int kLastFrame = 80;
constexpr int kLimit = VALUE_VIEW_LIMIT;

VALUEVIEW_ENTRY *FindMerge(const int *x_ref, int value)
{
	// Zero has no sign to match, so it takes a new slot.
	if (value == 0)
		return nullptr;

	for (VALUEVIEW_ENTRY &entry : gVV)
		if (entry.active && entry.x_ref == x_ref && ((value < 0 && entry.value < 0) || (value > 0 && entry.value > 0)))
			return &entry;
	return nullptr;
}

// Renders the signed number, right-aligned, into its entry's row.
void Render(const VALUEVIEW_ENTRY &entry, int row_y)
{
	const bool negative = entry.value < 0;
	const int magnitude = negative ? -entry.value : entry.value;

	CortBox2(&entry.rect, 0x000000, SURF_VALUE_VIEW);

	const RECT sign = negative ? RECT{40, 48, 48, 56} : RECT{32, 48, 40, 56};
	Surface2Surface(static_cast<int>(entry.rect.left), row_y, &sign, SURF_VALUE_VIEW, SURF_TEXT_BOX);

	const int digit_top = negative ? 64 : 56;
	static const int kPlaces[4] = {1000, 100, 10, 1};
	for (int i = 0; i < 4; ++i)
	{
		// Skips leading zeros only: 105 keeps its middle 0, and 0 itself still shows one digit.
		if (magnitude < kPlaces[i] && kPlaces[i] != 1)
			continue;
		const int digit = magnitude / kPlaces[i] % 10;
		const RECT glyph = {digit * 8, digit_top, digit * 8 + 8, digit_top + 8};
		Surface2Surface(8 + 8 * i, row_y, &glyph, SURF_VALUE_VIEW, SURF_TEXT_BOX);
	}
}

} // namespace

void ClearValueView()
{
	memset(gVV, 0, sizeof(gVV));
	gVVIndex = 0;
}

void SetValueView(int *x_ref, int *y_ref, int value)
{
	if (x_ref == nullptr || y_ref == nullptr)
		return;

	VALUEVIEW_ENTRY *entry = FindMerge(x_ref, value);
	if (entry != nullptr)
	{
		// Stops the rise at the height reached so far and leaves the sum 48 more visible frames at
		// most.
		entry->count = kMergedCount;
		value = entry->value + value;
	}
	else
	{
		entry = &gVV[gVVIndex];
		// When the ring is full, this replaces the oldest slot even if it is still showing.
		gVVIndex = (gVVIndex + 1) % VALUE_VIEW_MAX;
		entry->count = 0;
		entry->offset_y = 0;
	}

	const int e = static_cast<int>(entry - gVV);
	entry->active = 1;
	entry->x_ref = x_ref;
	entry->y_ref = y_ref;
	entry->value = Clamp(value, -kLimit, kLimit);

	const int magnitude = entry->value < 0 ? -entry->value : entry->value;
	int left = 24;
	if (magnitude >= 1000)
		left = 0;
	else if (magnitude >= 100)
		left = 8;
	else if (magnitude >= 10)
		left = 16;
	// Rebuilding the whole rectangle also restores rows already cut from a merged number. For 50,
	// left is 16: sign at 16, digits at 24 and 32.
	entry->rect = RECT{left, 8 * e, 40, 8 * e + 8};

	Render(*entry, 8 * e);
}

void ActValueView()
{
	for (VALUEVIEW_ENTRY &entry : gVV)
	{
		if (!entry.active)
			continue;

		++entry.count;
		// Half a pixel per frame in 1/512 units.
		if (entry.count <= kRiseFrames)
			entry.offset_y -= 0x100;
		if (entry.count >= kShrinkFrom)
			++entry.rect.top;
		if (entry.count > kLastFrame)
			entry.active = 0;
	}
}

void PutValueView(int flx, int fly)
{
	for (const VALUEVIEW_ENTRY &entry : gVV)
	{
		if (!entry.active)
			continue;

		const int half_width = static_cast<int>((entry.rect.right - entry.rect.left) / 2);
		const int x = *entry.x_ref / 512 - half_width - flx / 512;
		const int y = *entry.y_ref / 512 + entry.offset_y / 512 - 4 - fly / 512;
		PutBitmap3(&grcGame, x, y, &entry.rect, SURF_VALUE_VIEW);
	}
}
