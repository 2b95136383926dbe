// The recording format: what it accepts, what it refuses, and that its key
// lines become exactly the key events of the headless back end.
#include <gtest/gtest.h>

#include <string>

#include "Headless.h"
#include "KeyControl.h"

#include "DemoSupport.h"
#include "ReplaySupport.h"

namespace
{

// Going from index to name and back for the whole range also proves that no two keys share a name,
// since a shared one could lead back to only one of them.
TEST(ReplayFormat, KeyNamesRoundTripOverTheWholeIndex)
{
	for (int index = 0; index < KEY_INDEX_COUNT; ++index)
	{
		const std::string name = replay::KeyName(index);
		// An empty name is the answer for an index out of range, as the last two checks show, so
		// no real key may have it.
		ASSERT_FALSE(name.empty()) << index;
		EXPECT_EQ(replay::KeyIndexOfName(name), index) << name;
	}
	EXPECT_EQ(replay::KeyIndexOfName("Z"), KEY_A + 25);
	EXPECT_EQ(replay::KeyIndexOfName("F12"), KEY_F1 + 11);
	EXPECT_EQ(replay::KeyIndexOfName("9"), KEY_0 + 9);
	EXPECT_EQ(replay::KeyIndexOfName("z"), -1); // names are exact
	EXPECT_EQ(replay::KeyName(KEY_INDEX_COUNT), "");
	EXPECT_EQ(replay::KeyName(-1), "");
}

TEST(ReplayFormat, ReadsKeyLinesWaypointsAndComments)
{
	replay::Recording recording;
	std::string error;
	ASSERT_TRUE(replay::ParseRecording("# start\n"
									   "length 100\n"
									   "\n"
									   "0 Z   # skip the demo\n"
									   "30 -\n"
									   "40 Z Right Z\n"
									   "expect 99 stage 13\n"
									   "expect 98 credits\n",
		&recording, &error))
		<< error;
	EXPECT_EQ(recording.length, 100u);
	ASSERT_EQ(recording.changes.size(), 3u);
	EXPECT_EQ(recording.changes[0].frame, 0u);
	EXPECT_EQ(recording.changes[0].keys, std::vector<int>{KEY_A + 25});
	// A lone "-" still makes a change, one with no keys held, so it releases everything instead of
	// being skipped like a blank line.
	EXPECT_TRUE(recording.changes[1].keys.empty());
	// Sorted, the repeat dropped.
	EXPECT_EQ(recording.changes[2].keys, (std::vector<int>{KEY_A + 25, KEY_RIGHT}));
	ASSERT_EQ(recording.waypoints.size(), 1u);
	EXPECT_EQ(recording.waypoints[0].frame, 99u);
	EXPECT_EQ(recording.waypoints[0].stage, 13);
	// The credits' frame is kept apart from the waypoints, which is why two "expect" lines leave
	// just one waypoint. It may also be earlier than a waypoint written before it.
	EXPECT_EQ(recording.credits_by, 98);

	// What the recorder writes reads back the same.
	replay::Recording again;
	// The header spans two lines on purpose: unless both are written as comments, the parser would
	// meet "lines" as a line of its own and refuse the text.
	ASSERT_TRUE(replay::ParseRecording(replay::FormatRecording(recording, "two\nlines"), &again, &error)) << error;
	EXPECT_EQ(replay::FormatRecording(again, ""), replay::FormatRecording(recording, ""));
}

TEST(ReplayFormat, RefusesMalformedRecordingsNamingTheLine)
{
	struct Case
	{
		const char *text;
		const char *error;
	};
	const Case cases[] = {
		{"0 Z\n", "line 0: no \"length\" line"},
		{"length 10\nlength 20\n", "line 2: expected one \"length FRAMES\""},
		{"length ten\n", "line 1: expected one \"length FRAMES\""},
		{"length 10\n5 Z\n5 -\n", "line 3: frames of key lines must ascend"},
		{"length 10\n6 Z\n5 -\n", "line 3: frames of key lines must ascend"},
		{"length 10\n5\n", "line 2: a key line names its keys, or \"-\" for none"},
		{"length 10\n5 Jump\n", "line 2: unknown key \"Jump\""},
		{"length 10\n-5 Z\n", "line 2: expected a frame number, \"length\" or \"expect\""},
		{"length 10\n10 Z\n", "line 0: a key line lies past the length"},
		{"length 10\nexpect 10 stage 1\n", "line 0: a waypoint lies past the length"},
		{"length 10\nexpect 5 13\n", "line 2: expected \"expect FRAME stage NUMBER\" or \"expect FRAME credits\""},
		{"length 10\nexpect 5 stage 13 14\n", "line 2: expected \"expect FRAME stage NUMBER\" or \"expect FRAME credits\""},
		{"length 10\nexpect 3 credits\nexpect 4 credits\n", "line 3: expected \"expect FRAME stage NUMBER\" or \"expect FRAME credits\""},
		{"length 10\nexpect 10 credits\n", "line 0: the credits' end lies past the length"},
		{"length 10\n99999999999 Z\n", "line 2: expected a frame number, \"length\" or \"expect\""},
	};
	for (const Case &c : cases)
	{
		replay::Recording recording;
		std::string error;
		EXPECT_FALSE(replay::ParseRecording(c.text, &recording, &error)) << c.text;
		EXPECT_EQ(error, c.error) << c.text;
	}
}

TEST(ReplayFormat, KeyLinesTakeEffectAfterThePresentOfTheirFrame)
{
	headless::Reset();
	headless::SetEcho(false);
	replay::Recording recording;
	std::string error;
	ASSERT_TRUE(replay::ParseRecording("length 10\n0 Z\n2 Z Right\n3 Left\n5 -\n", &recording, &error)) << error;
	replay::ScheduleRecording(recording);
	// The keyboard as each present sees it: the line of frame N arrives
	// after the N-th present, so present N + 1 is the first to show it.
	std::vector<std::vector<int>> seen;
	headless::SetPresentHook([&](unsigned long) { seen.push_back(replay::HeldKeys()); });
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	EXPECT_EQ(demo::RunGame(module, 7), 0);
	// The hook holds a reference to the local list, so it must be removed before the test returns,
	// or a later present would write to a dead object.
	headless::SetPresentHook({});
	const int z = KEY_A + 25;
	// Seven presents, one entry each. Frame 0's Z shows in presents 1 and 2, frame 2 adds Right
	// for present 3, frame 3 leaves Left alone for 4 and 5, and frame 5 empties 6 and 7. Each line
	// replaces the whole set of held keys, so Z and Right go up without being named.
	const std::vector<std::vector<int>> expected = {{z}, {z}, {z, KEY_RIGHT}, {KEY_LEFT}, {KEY_LEFT}, {}, {}};
	EXPECT_EQ(seen, expected);
}

} // namespace
