// The escape menu: which key closes it with which result, and what it shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Common.h"
#include "Escape.h"
#include "Input.h"
#include "KeyControl.h"
#include "ScreensSupport.h"

namespace
{

using screenstest::ScreenTest;

class EscapeMenu : public ScreenTest
{
};

struct KeyEvent
{
	// Counted from the moment the test calls the menu; the test adds its own start frame before
	// scheduling.
	unsigned long frame;
	int key;
	bool down;
};

struct EscapeCase
{
	const char *name;
	bool escape_held_on_entry; // as when a loop opens the menu
	std::vector<KeyEvent> keys;
	int result;
	// One more than the frame of the closing key: with F1 going down at frame 2, the menu returns
	// after three presents.
	unsigned long frames; // presents before the menu returned
};

const std::vector<EscapeCase> kEscapeCases = {
	{"F1Resumes", false, {{2, KEY_F1, true}}, MODAL_CONTINUE, 3},
	{"F2Restarts", false, {{0, KEY_F2, true}}, MODAL_RESTART, 1},
	{"EscapeQuits", false, {{4, KEY_ESCAPE, true}}, MODAL_QUIT, 5},
	{"F1BeatsF2", false, {{1, KEY_F2, true}, {1, KEY_F1, true}}, MODAL_CONTINUE, 2},
	// The Escape press that opened the menu does not close it; only a new one does.
	{"OpeningEscapeIsNotANewPress", true, {{3, KEY_ESCAPE, false}, {5, KEY_ESCAPE, true}}, MODAL_QUIT, 6},
};

void PrintTo(const EscapeCase &c, std::ostream *os)
{
	*os << c.name;
}

class EscapeKeys : public ScreenTest, public testing::WithParamInterface<EscapeCase>
{
};

TEST_P(EscapeKeys, CloseWithTheirResult)
{
	const EscapeCase &c = GetParam();
	// Brings the Escape press into gKeyTrg before the call, as a calling loop would. The menu
	// therefore starts with a trigger that it has to ignore until the key has gone up at frame 3
	// and down again at frame 5.
	if (c.escape_held_on_entry)
	{
		headless::SetKey(KEY_ESCAPE, true);
		ASSERT_TRUE(Flip_SystemTask());
		GetTrg();
		ASSERT_TRUE(gKeyTrg & KEYBIT_ESCAPE);
	}
	// Read after the Flip_SystemTask above, which can advance the frame counter; ScheduleKey takes
	// absolute frame numbers.
	const unsigned long start = headless::Frame();
	for (const KeyEvent &key : c.keys)
		headless::ScheduleKey(start + key.frame, key.key, key.down);

	EXPECT_EQ(Call_Escape(), c.result);
	EXPECT_EQ(headless::Frame() - start, c.frames);
	EXPECT_EQ(gKeyTrg, 0) << "the closing key must not act again";
}

INSTANTIATE_TEST_SUITE_P(Screens, EscapeKeys, testing::ValuesIn(kEscapeCases),
	[](const testing::TestParamInfo<EscapeCase> &info) { return std::string(info.param.name); });

TEST_F(EscapeMenu, ClosingTheWindowQuits)
{
	// A quit at frame 2 ends the menu after two presents, where a key at frame 2 takes three. No
	// start frame is subtracted, so this relies on SetUp presenting nothing.
	headless::ScheduleQuit(2);
	EXPECT_EQ(Call_Escape(), MODAL_QUIT);
	EXPECT_EQ(headless::Frame(), 2u);
}

TEST_F(EscapeMenu, ShowsThePromptOnBlack)
{
	headless::ScheduleKey(3, KEY_F1, true);
	ASSERT_EQ(Call_Escape(), MODAL_CONTINUE);

	// The prompt's area is 208 by 16 pixels, with x 264 and y 128 already outside. The points
	// tested afterwards lie one pixel beyond each side and in two screen corners.
	int lit_inside = 0;
	for (int y = 112; y < 128; ++y)
		for (int x = 56; x < 264; ++x)
			lit_inside += !screenstest::IsBlack(screenstest::ScreenPixel(x, y));
	EXPECT_GT(lit_inside, 100);
	for (const auto &point : {std::pair<int, int>{0, 0}, {55, 120}, {264, 120}, {160, 111}, {160, 128}, {319, 239}})
		EXPECT_TRUE(screenstest::IsBlack(screenstest::ScreenPixel(point.first, point.second))) << point.first << "," << point.second;
	screenstest::SaveScreenshot("escape");
}

} // namespace
