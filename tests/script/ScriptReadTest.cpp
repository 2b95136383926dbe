// The interpreter step: reading speed, lines and wrapping, the scroll, the
// waiting modes, the yes/no choice, instant text, numbers and the end of the
// text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Game.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "ScriptTestSupport.h"
#include "TextScr.h"

namespace
{

using tscread::InterpreterTest;
using tscread::Sounds;
using tscread::Step;
using tscread::UseScript;

// Runs short script bodies step by step and checks what each step leaves in gTS, in the line
// copies and in the list of sounds. StartBody puts a body behind the label of event 100 and starts
// it; Step then runs a number of steps with given held and newly pressed keys. Most cases hold OK
// in a scene, so that one step writes one character and step counts can be worked out from the
// text. The number test calls SetNumberTextScript directly instead of stepping.
const std::string kLabel = "#0100\r\n";
const std::string kTwoByte = "\x82\xA0";

// Starts event 100 of `body`, with the player's control taken away when
// `scene` is set.
void StartBody(const std::string &body, bool scene = true)
{
	// The label is 7 bytes long, so the body begins at read_pos 7; the positions expected further
	// down count from there.
	UseScript(kLabel + body);
	ASSERT_TRUE(StartTextScript(100));
	if (scene)
		g_GameFlags &= ~GAMEFLAG_PLAYER_CONTROL;
}

std::vector<int> Ints(std::initializer_list<int> values)
{
	return std::vector<int>(values);
}

// Unhurried text writes at steps 1, 5 and 9. A held OK or Cancel shortens the gap to one step, but
// only while the player has no control.
struct TimingCase
{
	const char *name;
	bool control;
	long long held;
	std::vector<int> steps; // the steps that write A, B and C
};

void PrintTo(const TimingCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscTiming : public InterpreterTest, public testing::WithParamInterface<TimingCase>
{
};

TEST_P(TscTiming, OneCharacterEveryFourStepsOrEveryStepWhenHurried)
{
	const TimingCase c = GetParam();
	StartBody("ABC<NOD", !c.control);
	std::vector<int> written;
	for (int step = 1; step <= 12; ++step)
	{
		// Three letters cannot wrap, so a changed column means that this step wrote one.
		const int column = gTS.column;
		ASSERT_EQ(Step(1, c.held), MODAL_CONTINUE);
		if (gTS.column != column)
			written.push_back(step);
	}
	EXPECT_EQ(written, c.steps);
	EXPECT_EQ(Sounds(), Ints({2, 2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TscTiming,
	testing::Values(
		TimingCase{"Scene", false, 0, {1, 5, 9}},
		TimingCase{"SceneOkHeld", false, 0x40, {1, 2, 3}},
		TimingCase{"SceneCancelHeld", false, 0x20, {1, 2, 3}},
		TimingCase{"ControlOkHeld", true, 0x40, {1, 5, 9}}),
	[](const testing::TestParamInfo<TimingCase> &info) { return std::string(info.param.name); });

struct LineCase
{
	const char *name;
	std::string body;
	int steps; // with OK held in a scene: one character a step
	int line;
	int column;
	std::string copy0;
	std::string copy1;
};

void PrintTo(const LineCase &c, std::ostream *out)
{
	*out << c.name;
}

// The line wraps in the step that brings the column to 35 or more. After 33 cells a two-byte
// character makes 35 and wraps; after 32 it makes 34 and stays.
class TscLines : public InterpreterTest, public testing::WithParamInterface<LineCase>
{
};

TEST_P(TscLines, WrapAfterThirtyFiveCellsAndLineEnds)
{
	const LineCase c = GetParam();
	StartBody(c.body + "<NOD");
	ASSERT_EQ(Step(c.steps, 0x40), MODAL_CONTINUE);
	EXPECT_EQ(gTS.line, c.line);
	EXPECT_EQ(gTS.column, c.column);
	EXPECT_EQ(gTextScriptLine[0], c.copy0);
	EXPECT_EQ(gTextScriptLine[1], c.copy1);
	EXPECT_EQ(gTS.mode, TS_MODE_READ);
}

const std::string a32(32, 'a');
const std::string a33(33, 'a');
const std::string a34(34, 'a');
const std::string a35(35, 'a');

std::string Repeat(const std::string &text, int times)
{
	std::string out;
	for (int i = 0; i < times; ++i)
		out += text;
	return out;
}

// <MSG uses up a step of its own, so 34 letters need 35 steps. A line end uses none: in
// "<MSGab\r\nc" the c is written in step 4, together with the line end. With the box closed, a
// line end only sets the column back, so the c joins "ab" in the same copy.
INSTANTIATE_TEST_SUITE_P(Cases, TscLines,
	testing::Values(
		LineCase{"ThirtyFourStay", "<MSG" + a34, 35, 0, 34, a34, ""},
		LineCase{"ThirtyFifthWraps", "<MSG" + a35 + "b", 36, 1, 0, a35, ""},
		LineCase{"NextCharacterOnTheNewLine", "<MSG" + a35 + "b", 37, 1, 1, a35, "b"},
		LineCase{"TwoByteAtCells32And33Stays", "<MSG" + a32 + kTwoByte, 34, 0, 34, a32 + kTwoByte, ""},
		LineCase{"TwoByteAtCells33And34Wraps", "<MSG" + a33 + kTwoByte, 35, 1, 0, a33 + kTwoByte, ""},
		LineCase{"TwoByteAtCells34And35Wraps", "<MSG" + a34 + kTwoByte, 36, 1, 0, a34 + kTwoByte, ""},
		LineCase{"LineEndInAnOpenBox", "<MSGab\r\nc", 4, 1, 1, "ab", "c"},
		LineCase{"LineEndInAClosedBoxKeepsTheLine", "ab\r\nc", 3, 0, 1, "abc", ""},
		// Rewritten over and over, the closed line's copy stops at 35 cells.
		LineCase{"ClosedBoxCopyStopsAtThirtyFiveCells", Repeat("a\r\n", 50), 50, 0, 1, a35, ""}),
	[](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

struct HiddenSlotCase
{
	const char *name;
	std::string body;
	int steps;               // until the line in the hidden slot starts
	std::string hidden_copy; // that line's copy then
};

void PrintTo(const HiddenSlotCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscHiddenSlot : public InterpreterTest, public testing::WithParamInterface<HiddenSlotCase>
{
};

// The fourth line lies at y 48, just below the visible 48 rows, until the scroll brings it up.
TEST_P(TscHiddenSlot, FourthLineScrollsUpOverFourSteps)
{
	const HiddenSlotCase c = GetParam();
	StartBody(c.body + "d<NOD");
	ASSERT_EQ(Step(c.steps, 0x40), MODAL_CONTINUE);
	ASSERT_EQ(gTS.mode, TS_MODE_SCROLL);
	EXPECT_EQ(gTS.line, 3);
	EXPECT_EQ(gTextScriptLine[3], c.hidden_copy);

	// Each step moves the slots up by 4 pixels, from 0, 16, 32 and 48. On the fourth the top slot
	// would reach -16 and goes round to 48 instead, ready for the next line.
	const int expected[4][4] = {{-4, 12, 28, 44}, {-8, 8, 24, 40}, {-12, 4, 20, 36}, {48, 0, 16, 32}};
	for (int frame = 0; frame < 4; ++frame)
	{
		ASSERT_EQ(gTS.mode, TS_MODE_SCROLL) << "frame " << frame;
		Step(1, 0x40);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(gTS.line_y[i], expected[frame][i]) << "frame " << frame << " slot " << i;
	}
	EXPECT_EQ(gTS.mode, TS_MODE_READ);
	EXPECT_EQ(gTextScriptLine[3], c.hidden_copy);

	// After a wrap this step writes the "d". After a line end it was written before the scroll,
	// and this step must leave it alone.
	Step(1, 0x40);
	EXPECT_EQ(gTextScriptLine[3], std::string("d"));
}

// The wrap case takes one step for <MSG and 105 for three lines of 35 letters, 106 in all.
INSTANTIATE_TEST_SUITE_P(Cases, TscHiddenSlot,
	testing::Values(
		// The line end goes on reading: "d" is written in the same step.
		HiddenSlotCase{"LineEnd", "<MSGa\r\nb\r\nc\r\n", 5, "d"},
		// The wrap has ended the step: "d" waits for the scroll.
		HiddenSlotCase{"Wrap", "<MSG" + std::string(35, 'a') + std::string(35, 'b') + std::string(35, 'c'), 106, ""}),
	[](const testing::TestParamInfo<HiddenSlotCase> &info) { return std::string(info.param.name); });

struct ChoiceCase
{
	const char *name;
	std::vector<long long> presses; // one step each, after the 16 quiet steps
	int mode;
	int select;
	int read_pos;
	std::vector<int> sounds;
};

void PrintTo(const ChoiceCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscYesNo : public InterpreterTest, public testing::WithParamInterface<ChoiceCase>
{
};

// The first 16 steps ignore even new presses, so a key struck for the text before cannot answer
// the question.
TEST_P(TscYesNo, KeysCountAfterSixteenFrames)
{
	const ChoiceCase c = GetParam();
	// "yes" starts at 15 and event 200's text at 31.
	StartBody("<YNJ0200yes<END\r\n#0200\r\nno<END");
	ASSERT_EQ(Step(1), MODAL_CONTINUE);
	ASSERT_EQ(gTS.mode, TS_MODE_YES_NO);
	EXPECT_EQ(Sounds(), Ints({5}));

	tscread::ClearSounds();
	// All four keys are pressed anew in each of these steps, yet the choice, the mode and the
	// sounds stay as they were.
	ASSERT_EQ(Step(16, 0, 0x40 | 0x20 | 0x1 | 0x2), MODAL_CONTINUE);
	EXPECT_EQ(gTS.mode, TS_MODE_YES_NO);
	EXPECT_EQ(gTS.select, 0);
	EXPECT_EQ(gTS.wait, 16);
	EXPECT_TRUE(Sounds().empty());

	for (long long keys : c.presses)
		ASSERT_EQ(Step(1, 0, keys), MODAL_CONTINUE);
	EXPECT_EQ(gTS.mode, c.mode);
	EXPECT_EQ(gTS.select, c.select);
	EXPECT_EQ(gTS.read_pos, c.read_pos);
	EXPECT_EQ(Sounds(), c.sounds);
}

// Yes reads on at 15, behind the command; No jumps to 31, the text of event 200. An arrow towards
// the side already chosen still makes its sound, but leaves the choice alone.
INSTANTIATE_TEST_SUITE_P(Cases, TscYesNo,
	testing::Values(
		ChoiceCase{"Yes", {0x40}, TS_MODE_READ, 0, 15, {18}},
		ChoiceCase{"No", {0x2, 0x40}, TS_MODE_READ, 1, 31, {1, 18}},
		ChoiceCase{"LeftOnYes", {0x1}, TS_MODE_YES_NO, 0, 15, {1}},
		ChoiceCase{"RightOnNo", {0x2, 0x2}, TS_MODE_YES_NO, 1, 15, {1, 1}},
		ChoiceCase{"RightThenLeft", {0x2, 0x1}, TS_MODE_YES_NO, 0, 15, {1, 1}},
		ChoiceCase{"CancelDoesNothing", {0x20}, TS_MODE_YES_NO, 0, 15, {}}),
	[](const testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

struct WaitCase
{
	const char *name;
	std::string body;
	int mode;
	int waiting_steps; // steps that still wait, then the one that goes on
};

void PrintTo(const WaitCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscWaits : public InterpreterTest, public testing::WithParamInterface<WaitCase>
{
};

// The step that reads the command only enters the mode; the counting begins with the next.
// <WAI0003 thus waits through two more steps and goes on in the third, and <WAI0000 still costs
// one.
TEST_P(TscWaits, WaitModesEndWhenTheirConditionHolds)
{
	const WaitCase c = GetParam();
	StartBody(c.body + "x");
	ASSERT_EQ(Step(1), MODAL_CONTINUE);
	ASSERT_EQ(gTS.mode, c.mode);
	ASSERT_EQ(Step(c.waiting_steps), MODAL_CONTINUE);
	EXPECT_EQ(gTS.mode, c.mode);
	// Over 20000 steps the counter has to stop at 9999 instead of running on.
	EXPECT_LE(gTS.wait, 9999);
	// The floor wait has no count: it lasts until the player's hit flags hold this bit.
	if (c.mode == TS_MODE_WAIT_FLOOR)
		gMC.hit_flags = 0x8;
	// The wait without end has no step that goes on, so its 20000 steps also mark the case to
	// leave out here.
	if (c.waiting_steps < 20000)
	{
		Step(1);
		EXPECT_EQ(gTS.mode, TS_MODE_READ);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, TscWaits,
	testing::Values(
		WaitCase{"WaitZero", "<WAI0000", TS_MODE_WAIT, 0},
		WaitCase{"WaitThree", "<WAI0003", TS_MODE_WAIT, 2},
		WaitCase{"WaitForEver", "<WAI9999", TS_MODE_WAIT, 20000},
		WaitCase{"FloorWait", "<WAS", TS_MODE_WAIT_FLOOR, 5}),
	[](const testing::TestParamInfo<WaitCase> &info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture: it has no case, so GetParam() must not be called
// here.
TEST_F(TscWaits, KeyWaitEndsWithANewPressAndAForeverWaitWithANewEvent)
{
	StartBody("<NOD<WAI9999x");
	Step(1);
	ASSERT_EQ(gTS.mode, TS_MODE_KEY_WAIT);
	// A key that is merely held does not end the wait; it takes a new press, and Cancel does as
	// well as OK.
	Step(3, 0x40);
	ASSERT_EQ(gTS.mode, TS_MODE_KEY_WAIT);
	Step(1, 0, 0x20);
	ASSERT_EQ(gTS.mode, TS_MODE_READ);
	Step(4);
	ASSERT_EQ(gTS.mode, TS_MODE_WAIT);
	// Starting an event sets the mode back to reading, even out of a wait that would never end by
	// itself.
	ASSERT_TRUE(StartTextScript(100));
	EXPECT_EQ(gTS.mode, TS_MODE_READ);
}

struct EndCase
{
	const char *name;
	std::string body;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscTextEnd : public InterpreterTest, public testing::WithParamInterface<EndCase>
{
};

TEST_P(TscTextEnd, ReadingToTheEndEndsTheEvent)
{
	StartBody(GetParam().body);
	// State bit and face are set by hand, so that the checks below can see the end of the event
	// clear them.
	gMC.state = MY_STATE_INSPECT;
	gTS.face = 4;
	// Twenty steps are more than these short texts need; one that never becomes idle fails at the
	// next check.
	for (int step = 0; step < 20 && gTS.mode != TS_MODE_IDLE; ++step)
		ASSERT_EQ(Step(1, 0x40), MODAL_CONTINUE);
	EXPECT_EQ(gTS.mode, TS_MODE_IDLE);
	EXPECT_EQ(gTS.face, 0);
	EXPECT_EQ(gMC.state & MY_STATE_INSPECT, 0);
	EXPECT_EQ(g_GameFlags, GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL);
	// GoogleTest evaluates the streamed message only on failure, so front() is not called on an
	// empty list.
	EXPECT_TRUE(headless::MessageBoxes().empty()) << headless::MessageBoxes().front().text;
}

// The text's NUL has to stop the reading wherever it falls: within a command, behind a lead byte
// that expects a second one, or behind a \r that expects its \n. In the NUL case the explicit
// length keeps the <WAI9999 behind it in the buffer; were it read, the mode would never become
// idle.
INSTANTIATE_TEST_SUITE_P(Cases, TscTextEnd,
	testing::Values(
		EndCase{"TextWithoutEnd", "abc"},
		EndCase{"CommandCutOffInItsArgument", "ab<WAI00"},
		EndCase{"CommandCutOffInItsName", "<MSGab<WA"},
		EndCase{"LeadByteBeforeTheEnd", "ab\x82"},
		EndCase{"LineEndAsTheLastByte", "ab\r"},
		EndCase{"NulInsideTheText", std::string("ab\0<WAI9999", 11)},
		EndCase{"InstantTextToTheEnd", "<TURabc"}),
	[](const testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

TEST_F(TscTextEnd, EventNotFoundReadsFromWhereTheSearchStopped)
{
	UseScript("#0090\r\n<END\r\n#0200\r\n<END");
	EXPECT_FALSE(StartTextScript(100));
	ASSERT_EQ(Step(1), MODAL_CONTINUE);
	// The search fails, yet a step still reads. The copy gets "0" and not "#", so reading begins
	// inside a label, past its '#'.
	EXPECT_EQ(gTextScriptLine[0], std::string("0"));
}

TEST_F(TscTextEnd, UnknownCommandShowsTheErrorAndQuits)
{
	StartBody("ab<ZZZ0001");
	EXPECT_EQ(Step(1, 0x40), MODAL_CONTINUE);
	// The first step wrote the a; these two write the b and then meet the unknown command.
	EXPECT_EQ(Step(2, 0x40), MODAL_QUIT);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "エラー");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "不明のコード:<ZZZ");
}

// The jump leads back to the same command, so reading on within one step would never return. Each
// step ends at the jump instead, with the position at the start of the event's text.
TEST_F(TscTextEnd, AnEventThatJumpsToItselfEndsTheStep)
{
	StartBody("<EVE0100");
	EXPECT_EQ(Step(3), MODAL_CONTINUE);
	EXPECT_EQ(gTS.mode, TS_MODE_READ);
	EXPECT_EQ(gTS.read_pos, static_cast<int>(kLabel.size()));
}

struct InstantCase
{
	const char *name;
	std::string body;
	std::string copy;
	int column;
	std::string next; // text at read_pos afterwards
};

void PrintTo(const InstantCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscInstant : public InterpreterTest, public testing::WithParamInterface<InstantCase>
{
};

// Characters beyond the cut are skipped, not kept for later: the 50 x's fill 35 cells, and reading
// still goes on at <NOD. The run does not wrap, so the line stays 0 even with the column at 35.
TEST_P(TscInstant, RunsAppearAtOnceCutAtThirtyFiveCells)
{
	const InstantCase c = GetParam();
	StartBody("<TUR" + c.body);
	ASSERT_EQ(Step(1), MODAL_CONTINUE);
	EXPECT_EQ(gTextScriptLine[0], c.copy);
	EXPECT_EQ(gTS.column, c.column);
	EXPECT_EQ(gTS.line, 0);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(gTS.data) + gTS.read_pos), c.next);
	EXPECT_TRUE(Sounds().empty());
}

// A two-byte character that starts in cell 34 is not split, which lets the column reach 36.
INSTANTIATE_TEST_SUITE_P(Cases, TscInstant,
	testing::Values(
		InstantCase{"UpToTheCommand", "Hello<NOD", "Hello", 5, "<NOD"},
		InstantCase{"UpToTheLineEnd", "Hi\r\nthere", "Hi", 2, "\r\nthere"},
		InstantCase{"TwoByteKeptWhole", "ab" + kTwoByte + "c<NOD", "ab" + kTwoByte + "c", 5, "<NOD"},
		InstantCase{"LongRunCut", std::string(50, 'x') + "<NOD", std::string(35, 'x'), 35, "<NOD"},
		InstantCase{"TwoByteAtCell34Kept", std::string(34, 'x') + kTwoByte + "yy<NOD", std::string(34, 'x') + kTwoByte, 36, "<NOD"}),
	[](const testing::TestParamInfo<InstantCase> &info) { return std::string(info.param.name); });

struct NumberCase
{
	const char *name;
	int index;
	int value;
	int column; // before
	std::string copy;
	int column_after;
	int line_after;
};

void PrintTo(const NumberCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscNumber : public InterpreterTest, public testing::WithParamInterface<NumberCase>
{
};

TEST_P(TscNumber, PrintsTheEntryInDecimal)
{
	const NumberCase c = GetParam();
	StartBody("<NOD");
	gTS.column = c.column;
	// The unused entries are 0, so a number printed from the wrong entry shows up in the copy.
	gNumberTextScript[0] = gNumberTextScript[1] = gNumberTextScript[2] = gNumberTextScript[3] = 0;
	// The cases with index 4 and -1 lie outside the four entries and must not be written.
	if (c.index >= 0 && c.index <= 3)
		gNumberTextScript[c.index] = c.value;
	SetNumberTextScript(c.index);
	EXPECT_EQ(gTextScriptLine[0], c.copy);
	EXPECT_EQ(gTS.column, c.column_after);
	EXPECT_EQ(gTS.line, c.line_after);
	// One sound for the whole number, however many digits it has, and none when nothing is
	// printed.
	EXPECT_EQ(Sounds().size(), c.copy.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TscNumber,
	testing::Values(
		NumberCase{"TwoDigits", 0, 42, 3, "42", 5, 0},
		NumberCase{"FourDigits", 3, 9999, 0, "9999", 4, 0},
		NumberCase{"Zero", 1, 0, 0, "0", 1, 0},
		NumberCase{"NegativeShowsZero", 2, -5, 0, "0", 1, 0},
		NumberCase{"AboveFourDigitsShows9999", 2, 123456, 0, "9999", 4, 0},
		NumberCase{"PastTheLineWraps", 0, 123, 32, "123", 0, 1},
		NumberCase{"IndexFourPrintsNothing", 4, 7, 0, "", 0, 0},
		NumberCase{"NegativeIndexPrintsNothing", -1, 7, 0, "", 0, 0}),
	[](const testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

} // namespace
