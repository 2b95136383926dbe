// Frame pacing on the headless back end's virtual clock.

#include <gtest/gtest.h>

#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"
#include "backends/Platform.h"

namespace
{

class Pacing : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		gbUseJoystick = false;

		// Put the schedule on a known footing: after a stall of 100 ms it
		// restarts from the current time.
		ASSERT_TRUE(Flip_SystemTask());
		headless::AdvanceClock(100);
		ASSERT_TRUE(Flip_SystemTask());
		start = headless::Clock();
	}

	// A frame whose work takes `ms` milliseconds; returns the clock after it.
	unsigned long Frame(unsigned long ms)
	{
		headless::AdvanceClock(ms);
		EXPECT_TRUE(Flip_SystemTask());
		return headless::Clock() - start;
	}

	unsigned long start = 0;
};

TEST_F(Pacing, FramesWithoutWorkAreTwentyMillisecondsApart)
{
	for (unsigned long n = 1; n <= 10; ++n)
		EXPECT_EQ(Frame(0), 20 * n);
}

TEST_F(Pacing, AFrameWaitsForItsScheduledTimeOnly)
{
	const struct
	{
		unsigned long work;
		unsigned long ends_at;
	} cases[] = {{7, 20}, {19, 20}, {20, 20}, {21, 21}};
	for (const auto &c : cases)
	{
		SetUp();
		EXPECT_EQ(Frame(c.work), c.ends_at) << "work " << c.work;
	}
}

TEST_F(Pacing, InputIsSampledOnEveryMillisecondOfTheWait)
{
	const unsigned long before = headless::Platform().system_task_calls;
	Frame(0);
	// One system task at each of the times 0, 1, ..., 20 ms.
	EXPECT_EQ(headless::Platform().system_task_calls - before, 21u);
}

TEST_F(Pacing, LateFramesRunWithoutWaitingAndAreCaughtUp)
{
	// Fifteen frames of 25 ms: the schedule falls 5 ms further behind each time.
	for (unsigned long n = 1; n <= 15; ++n)
		EXPECT_EQ(Frame(25), 25 * n) << "frame " << n;

	// The lag (75 ms) is caught up by frames that do not wait, on the old schedule.
	EXPECT_EQ(Frame(0), 375u);
	EXPECT_EQ(Frame(0), 375u);
	EXPECT_EQ(Frame(0), 375u);
	EXPECT_EQ(Frame(0), 380u);
	EXPECT_EQ(Frame(0), 400u);
}

TEST_F(Pacing, ScheduleRestartsOnceTheLagReachesOneHundredMilliseconds)
{
	for (unsigned long n = 1; n <= 16; ++n)
		EXPECT_EQ(Frame(25), 25 * n) << "frame " << n;

	// The sixteenth frame came 100 ms after its predecessor's scheduled time:
	// the schedule now starts from it, so the next frame waits its full 20 ms.
	EXPECT_EQ(Frame(0), 420u);
	EXPECT_EQ(Frame(0), 440u);
}

TEST_F(Pacing, StallBoundary)
{
	const struct
	{
		unsigned long stall;
		unsigned long next_ends_at; // the frame after the stalled one, without work
	} cases[] = {{99, 99}, {100, 120}, {250, 270}};
	for (const auto &c : cases)
	{
		SetUp();
		EXPECT_EQ(Frame(c.stall), c.stall) << "stall " << c.stall;
		EXPECT_EQ(Frame(0), c.next_ends_at) << "stall " << c.stall;
	}
}

TEST_F(Pacing, KeyChangesDuringTheWaitReachTheKeyWord)
{
	gKey = 0;
	headless::ScheduleKey(headless::Frame(), KEY_A + ('Z' - 'A'), true);
	Frame(0);
	EXPECT_NE(gKey & KEYBIT_Z, 0);
	headless::ScheduleKey(headless::Frame(), KEY_A + ('Z' - 'A'), false);
	Frame(0);
	EXPECT_EQ(gKey & KEYBIT_Z, 0);
}

TEST_F(Pacing, EachFlipPresentsOnce)
{
	const unsigned long frames = headless::Frame();
	Frame(0);
	Frame(300);
	EXPECT_EQ(headless::Frame(), frames + 2);
}

} // namespace
