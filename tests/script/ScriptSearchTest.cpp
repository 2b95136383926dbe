// Finding an event: where reading starts, where a failed search stops, and
// what StartTextScript and JumpTextScript set up.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Game.h"
#include "MyChar.h"
#include "ScriptTestSupport.h"
#include "TextScr.h"

namespace
{

using tscread::InterpreterTest;
using tscread::UseScript;

struct SearchCase
{
	// Becomes the last part of the test's name, so it must be unique within the list and use only
	// letters, digits and underscores.
	const char *name;
	std::string script;
	int event;
	bool found;
	int read_pos;
};

void PrintTo(const SearchCase &c, std::ostream *out)
{
	*out << c.name;
}

// The TEST_F cases below share this fixture but carry no parameter, so GetParam() may be called
// only from the TEST_P body.
class TscEventSearch : public InterpreterTest, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(TscEventSearch, StartsAfterTheLabelLineOrStopsWhereTheSearchEnded)
{
	const SearchCase c = GetParam();
	UseScript(c.script);
	EXPECT_EQ(StartTextScript(c.event), c.found);
	EXPECT_EQ(gTS.read_pos, c.read_pos);
	EXPECT_EQ(gTS.mode, TS_MODE_READ);
}

// In FoundCrLf the '#' of 0100 is byte 10, its digits end at 14 and CR LF fills 15 and 16, so
// reading starts at 17. A search stopped by a larger number rests one byte past that '#': 11 in
// StopsAtTheLargerLabel, and 9 in HashInTextEndsSmallerSearches, where the '#' sits in the middle
// of a line.
INSTANTIATE_TEST_SUITE_P(Cases, TscEventSearch,
	testing::Values(
		SearchCase{"FoundCrLf", "#0090\r\nA\r\n#0100\r\nB", 100, true, 17},
		SearchCase{"FoundLfRightAfterLabel", "#0100\nB", 100, true, 6},
		SearchCase{"FoundAtTheEndOfTheText", "#0100", 100, true, 5},
		SearchCase{"StopsAtTheLargerLabel", "#0090\r\nA\r\n#0200\r\nB", 100, false, 11},
		SearchCase{"HashInTextEndsSmallerSearches", "#0090\r\nA#9999B\r\n#0100\r\nC", 100, false, 9},
		SearchCase{"ReachesTheEnd", "#0090\r\nA\r\n", 100, false, 10},
		SearchCase{"ReachesANulInsideTheSize", std::string("#0090\r\n\0#0100\r\n", 15), 100, false, 7},
		SearchCase{"LabelCutOffByTheEnd", "#0090\r\n#01", 100, false, 10},
		SearchCase{"EmptyScript", "", 100, false, 0}),
	[](const testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

// The state is dirtied first so that a skipped reset shows. The scroll offset and the line text
// must outlive the start, unlike in JumpTextScript.
TEST_F(TscEventSearch, StartResetsTheEventButNotTheLines)
{
	UseScript("#0100\r\nA");
	gTS.flags = TS_BOX_OPEN | TS_BOX_TOP;
	gTS.face = 3;
	gTS.item = 1002;
	gTS.column = 7;
	gTS.line = 5;
	gTS.line_y[0] = -8;
	gTextScriptLine[1][0] = 'k';
	gMC.hurt_timer = 9;
	g_GameFlags = 0;

	ASSERT_TRUE(StartTextScript(100));
	EXPECT_EQ(gTS.flags, 0);
	EXPECT_EQ(gTS.face, 0);
	EXPECT_EQ(gTS.item, 0);
	EXPECT_EQ(gTS.column, 0);
	EXPECT_EQ(gTS.line, 0);
	EXPECT_EQ(gTS.wait, 4);
	EXPECT_EQ(gTS.clip_rect.top, 184);
	EXPECT_EQ(gTS.clip_rect.bottom, 232);
	EXPECT_EQ(gMC.hurt_timer, 0);
	EXPECT_EQ(g_GameFlags, GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING);
	EXPECT_EQ(gTS.line_y[0], -8);
	EXPECT_EQ(gTextScriptLine[1][0], 'k');
}

TEST_F(TscEventSearch, JumpClearsTheLinesAndKeepsTheBox)
{
	UseScript("#0100\r\nA\r\n#0200\r\nB");
	ASSERT_TRUE(StartTextScript(100));
	gTS.flags = TS_BOX_OPEN | TS_BOX_FRAME;
	gTS.face = 3;
	gTS.column = 7;
	gTS.line = 5;
	gTS.line_y[0] = -8;
	gTextScriptLine[1][0] = 'k';
	gTS.mode = TS_MODE_YES_NO;

	ASSERT_TRUE(JumpTextScript(200));
	EXPECT_EQ(gTS.read_pos, 17);
	EXPECT_EQ(gTS.mode, TS_MODE_READ);
	EXPECT_EQ(gTS.flags, TS_BOX_OPEN | TS_BOX_FRAME);
	EXPECT_EQ(gTS.face, 3);
	EXPECT_EQ(gTS.column, 0);
	EXPECT_EQ(gTS.line, 0);
	EXPECT_EQ(gTS.line_y[0], 0);
	EXPECT_EQ(gTS.line_y[3], 48);
	EXPECT_EQ(gTextScriptLine[1][0], '\0');
}

} // namespace
