// Floating numbers: merging, the ring of 16 entries, ageing, the rendered
// layout in the value-view surface and the drawn position.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BackScreenSupport.h"
#include "Draw.h"
#include "Headless.h"
#include "ValueView.h"

namespace
{

using worldfx::Blit;

// Each test starts with an empty ring and zeroed coordinates. Entries keep pointers into refs, and
// gVV outlasts a single test, so SetUp must drop leftover numbers before new ones are set.
class ValueView : public worldfx::ScreenTest
{
protected:
	void SetUp() override
	{
		worldfx::ScreenTest::SetUp();
		ClearValueView();
		memset(refs, 0, sizeof(refs));
	}

	static int Active()
	{
		// Scans the whole ring, because gVVIndex is the next slot to write and is back at 0 once
		// 16 numbers have been set.
		int active = 0;
		for (const VALUEVIEW_ENTRY &entry : gVV)
			active += entry.active ? 1 : 0;
		return active;
	}

	static void Age(int frames)
	{
		for (int i = 0; i < frames; ++i)
			ActValueView();
	}

	// Positions of 20 objects: x, y pairs.
	int refs[20][2];
};

// A merge sets count to 32, past the 31 rising frames, so the offset stays at the ten frames
// already risen. The count then runs on: 32 + 40 = 72 is still whole, 73 cuts the first row, 80
// leaves top at 8 with nothing of the 8-pixel picture showing, and 81 ends the entry.
TEST_F(ValueView, HitsOfOneSignOnOneObjectAddUp)
{
	SetValueView(&refs[0][0], &refs[0][1], -2);
	Age(10);
	SetValueView(&refs[0][0], &refs[0][1], -3);

	EXPECT_EQ(Active(), 1);
	EXPECT_EQ(gVV[0].value, -5);
	EXPECT_EQ(gVV[0].count, 32);
	EXPECT_EQ(gVV[0].offset_y, -10 * 256);
	EXPECT_EQ(gVVIndex, 1);

	// No more rising; 40 frames whole, then one row a frame off the top.
	Age(40);
	EXPECT_EQ(gVV[0].offset_y, -10 * 256);
	EXPECT_EQ(gVV[0].rect.top, 0);
	Age(1);
	EXPECT_EQ(gVV[0].rect.top, 1);
	Age(7);
	EXPECT_TRUE(gVV[0].active);
	EXPECT_EQ(gVV[0].rect.top, 8);
	Age(1);
	EXPECT_FALSE(gVV[0].active);
}

// Each pair must leave two entries. A zero already in the ring takes in neither another zero nor a
// positive number. The second entry's count of 0 shows that it starts its own life, since a merge
// would have set 32.
TEST_F(ValueView, WhatDoesNotMerge)
{
	struct Pair
	{
		const char *why;
		int first;
		int second;
		int second_object;
	};
	const Pair pairs[] = {
		{"opposite signs", -2, 2, 0},
		{"positive then negative", 3, -1, 0},
		{"zero", 0, 0, 0},
		{"zero then positive", 0, 4, 0},
		{"other object", -2, -2, 1},
	};
	for (const Pair &p : pairs)
	{
		// Without this the pairs would pile up, and the checks on slots 0 and 1 would see numbers
		// from an earlier case.
		ClearValueView();
		SetValueView(&refs[0][0], &refs[0][1], p.first);
		SetValueView(&refs[p.second_object][0], &refs[p.second_object][1], p.second);
		EXPECT_EQ(Active(), 2) << p.why;
		EXPECT_EQ(gVV[0].value, p.first) << p.why;
		EXPECT_EQ(gVV[1].value, p.second) << p.why;
		EXPECT_EQ(gVV[1].count, 0) << p.why;
	}
}

TEST_F(ValueView, MergeFindsTheFirstMatchingEntry)
{
	SetValueView(&refs[0][0], &refs[0][1], 5);
	SetValueView(&refs[1][0], &refs[1][1], -1);
	// Slot 0 has the other sign and slot 1 another object, so -7 opens slot 2. The following -1
	// skips the same two slots and joins it: -7 - 1 = -8.
	SetValueView(&refs[0][0], &refs[0][1], -7);
	SetValueView(&refs[0][0], &refs[0][1], -1);
	EXPECT_EQ(gVV[0].value, 5);
	EXPECT_EQ(gVV[1].value, -1);
	EXPECT_EQ(gVV[2].value, -8);
	EXPECT_EQ(gVVIndex, 3);
}

TEST_F(ValueView, TheSeventeenthReplacesTheOldestSlot)
{
	// Sixteen separate objects keep the numbers from merging, and the index wraps from 15 to 0.
	// Slot i holds i + 1, so a wrongly replaced slot would show in its value.
	for (int i = 0; i < 16; ++i)
		SetValueView(&refs[i][0], &refs[i][1], i + 1);
	EXPECT_EQ(Active(), 16);
	EXPECT_EQ(gVVIndex, 0);

	Age(5);
	// Slot 0 is taken over while its number is still active. Count and offset back at 0 show that
	// nothing of its five frames carries over, and slot 1 keeps its 2.
	SetValueView(&refs[16][0], &refs[16][1], 77);
	EXPECT_EQ(Active(), 16);
	EXPECT_EQ(gVVIndex, 1);
	EXPECT_EQ(gVV[0].x_ref, &refs[16][0]);
	EXPECT_EQ(gVV[0].value, 77);
	EXPECT_EQ(gVV[0].count, 0);
	EXPECT_EQ(gVV[0].offset_y, 0);
	EXPECT_EQ(gVV[1].value, 2);
}

// Positions have 512 units to a pixel, so 31 steps of 256 lift the number 15.5 pixels. It then
// stands still up to count 72 (31 + 41), loses one row a frame from 73 to 80, and is gone at 81.
TEST_F(ValueView, ANewNumberRisesHalfAPixelForThirtyOneFrames)
{
	SetValueView(&refs[0][0], &refs[0][1], 1);
	Age(31);
	EXPECT_EQ(gVV[0].offset_y, -31 * 256);
	Age(41);
	EXPECT_EQ(gVV[0].offset_y, -31 * 256);
	EXPECT_EQ(gVV[0].rect.top, 0);
	Age(1); // 73
	EXPECT_EQ(gVV[0].rect.top, 1);
	Age(7); // 80
	EXPECT_TRUE(gVV[0].active);
	Age(1);
	EXPECT_FALSE(gVV[0].active);
}

TEST_F(ValueView, ClearValueViewEmptiesTheRing)
{
	SetValueView(&refs[0][0], &refs[0][1], 1);
	SetValueView(&refs[1][0], &refs[1][1], 1);
	ClearValueView();
	EXPECT_EQ(Active(), 0);
	EXPECT_EQ(gVVIndex, 0);
}

// One expected blit. It has no y, because all glyphs of a number share the row of its entry.
struct Glyph
{
	long long x;
	RECT source; // in the text-box sheet
};

struct LayoutCase
{
	const char *name;
	int value;
	int shown;                 // the value kept
	long long left;            // of the entry's picture
	std::vector<Glyph> glyphs; // sign first, then digits
};

// Adds the parameter to the same fixture, so the layout cases also start from a cleared ring.
class ValueViewLayout : public ValueView, public testing::WithParamInterface<LayoutCase>
{
};

const RECT kPlus = {32, 48, 40, 56};
const RECT kMinus = {40, 48, 48, 56};

// The sign picks the digit row as well as the sign glyph: PlusDigit(4) is {32, 56, 40, 64}, while
// MinusDigit(4) has the same columns eight rows lower.
RECT PlusDigit(int d)
{
	return RECT{8 * d, 56, 8 * d + 8, 64};
}

RECT MinusDigit(int d)
{
	return RECT{8 * d, 64, 8 * d + 8, 72};
}

// The right edge is fixed at 40 and every glyph is 8 wide, so left is 40 - 8 * (digits + 1). For
// 42 that is 40 - 24 = 16.
TEST_P(ValueViewLayout, RightAlignedSignAndDigitsInTheEntrysRow)
{
	const LayoutCase c = GetParam();
	// Three numbers first, so the entry is number 3 and owns row y 24.
	for (int i = 0; i < 3; ++i)
		SetValueView(&refs[i][0], &refs[i][1], 1);
	// Emptied after the three fillers, so that the front of the log is the first operation for the
	// entry under test.
	headless::ClearDrawLog();
	SetValueView(&refs[5][0], &refs[5][1], c.value);

	const VALUEVIEW_ENTRY &entry = gVV[3];
	EXPECT_EQ(entry.value, c.shown);
	EXPECT_TRUE(worldfx::SameRect(entry.rect, RECT{c.left, 24, 40, 32})) << entry.rect;

	// The row is cleared to black before anything is drawn into it.
	ASSERT_FALSE(headless::DrawLog().empty());
	const headless::DrawOp &clear = headless::DrawLog().front();
	EXPECT_TRUE(clear.kind == headless::DrawKind::Fill && clear.destination == GetSurface(SURF_VALUE_VIEW));
	EXPECT_EQ(clear.rect.left, c.left);
	EXPECT_EQ(clear.rect.top, 24);
	EXPECT_EQ(clear.rect.right, 40);
	EXPECT_EQ(clear.rect.bottom, 32);
	EXPECT_EQ(clear.red | clear.green | clear.blue, 0);

	const std::vector<Blit> blits = worldfx::BlitsInto(SURF_VALUE_VIEW, SURF_TEXT_BOX);
	// Must stop the test on a mismatch, as the loop indexes both lists by the same i.
	ASSERT_EQ(blits.size(), c.glyphs.size());
	for (size_t i = 0; i < blits.size(); ++i)
	{
		EXPECT_EQ(blits[i].x, c.glyphs[i].x) << "glyph " << i;
		EXPECT_EQ(blits[i].y, 24) << "glyph " << i;
		EXPECT_TRUE(blits[i].colour_key);
		EXPECT_TRUE(worldfx::SameRect(blits[i].rect, c.glyphs[i].source)) << "glyph " << i << ": " << blits[i].rect << " want " << c.glyphs[i].source;
	}
}

// Covers one to four digits, zeros inside and at the end of a number, zero itself with a plus
// sign, and both limits. The names become part of the test names, so they must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Values, ValueViewLayout,
	testing::Values(
		LayoutCase{"Thousand", 1000, 1000, 0, {{0, kPlus}, {8, PlusDigit(1)}, {16, PlusDigit(0)}, {24, PlusDigit(0)}, {32, PlusDigit(0)}}},
		LayoutCase{"MinusFive", -5, -5, 24, {{24, kMinus}, {32, MinusDigit(5)}}},
		LayoutCase{"Nine", 9, 9, 24, {{24, kPlus}, {32, PlusDigit(9)}}},
		LayoutCase{"Ten", 10, 10, 16, {{16, kPlus}, {24, PlusDigit(1)}, {32, PlusDigit(0)}}},
		LayoutCase{"FortyTwo", 42, 42, 16, {{16, kPlus}, {24, PlusDigit(4)}, {32, PlusDigit(2)}}},
		LayoutCase{"MinusThreeHundredFive", -305, -305, 8, {{8, kMinus}, {16, MinusDigit(3)}, {24, MinusDigit(0)}, {32, MinusDigit(5)}}},
		LayoutCase{"MinusNineHundredNinetyNine", -999, -999, 8, {{8, kMinus}, {16, MinusDigit(9)}, {24, MinusDigit(9)}, {32, MinusDigit(9)}}},
		LayoutCase{"Zero", 0, 0, 24, {{24, kPlus}, {32, PlusDigit(0)}}},
		LayoutCase{"TooLargeIsHeld", 12000, 9999, 0, {{0, kPlus}, {8, PlusDigit(9)}, {16, PlusDigit(9)}, {24, PlusDigit(9)}, {32, PlusDigit(9)}}},
		LayoutCase{"TooSmallIsHeld", -100000, -9999, 0, {{0, kMinus}, {8, MinusDigit(9)}, {16, MinusDigit(9)}, {24, MinusDigit(9)}, {32, MinusDigit(9)}}}),
	[](const testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// The limit applies to the sum too, not just to a single input: 9000 + 9000 = 18000 is held at
// 9999.
TEST_F(ValueView, MergedSumsAreHeldToFourDigits)
{
	SetValueView(&refs[0][0], &refs[0][1], 9000);
	SetValueView(&refs[0][0], &refs[0][1], 9000);
	EXPECT_EQ(gVV[0].value, 9999);
}

TEST_F(ValueView, DrawnCentredAboveTheObject)
{
	refs[0][0] = 100 * 512;
	refs[0][1] = 50 * 512;
	SetValueView(&refs[0][0], &refs[0][1], 42);
	Age(3); // offset -768: -1 pixel, truncated toward zero
	headless::ClearDrawLog();
	PutValueView(-700, 0);

	const std::vector<Blit> blits = worldfx::BlitsFrom(SURF_VALUE_VIEW);
	ASSERT_EQ(blits.size(), 1u);
	// The picture is 24 by 8, so half of it is 12 and 4. Camera -700 also truncates to -1 pixel,
	// which gives 101 and 45; rounding down would give 102 and 44.
	EXPECT_EQ(blits[0].x, 100 - 12 - (-1));
	EXPECT_EQ(blits[0].y, 50 - 1 - 4);
	EXPECT_TRUE(blits[0].colour_key);
	EXPECT_TRUE(worldfx::SameRect(blits[0].rect, RECT{16, 0, 40, 8}));

	// The number follows its object.
	refs[0][0] += 20 * 512;
	// SetValueView is not called again: the new x is read through the stored pointer at draw time,
	// giving 120 - 12 = 108.
	headless::ClearDrawLog();
	PutValueView(0, 0);
	ASSERT_EQ(worldfx::BlitsFrom(SURF_VALUE_VIEW).size(), 1u);
	EXPECT_EQ(worldfx::BlitsFrom(SURF_VALUE_VIEW)[0].x, 120 - 12);
}

TEST_F(ValueView, NullReferencesAreIgnored)
{
	// One pointer is null at a time, so either alone must be enough to refuse the number without
	// using up a slot.
	SetValueView(nullptr, &refs[0][1], 3);
	SetValueView(&refs[0][0], nullptr, 3);
	EXPECT_EQ(Active(), 0);
	EXPECT_EQ(gVVIndex, 0);
}

} // namespace
