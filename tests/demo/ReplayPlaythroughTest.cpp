// The committed playthrough, replayed through the whole program on the built
// demo data: nothing but the recorded keys, frame by frame, from program
// start. The game is deterministic, so the same keys must reach the same
// places: the waypoints' stages at their frames, then the credits, whose
// script must come to its end by the recorded frame, with no message box.
//
// DEMO_REPLAY_TRACE=FILE writes one line a frame (stage, position, flags,
// keys) for mending the recording; DEMO_REPLAY_FILE=FILE replays another
// recording instead of the committed one; DEMO_REPLAY_SHOTS=N writes the
// framebuffer every N frames as demo_playthrough_FRAME.png into the scratch
// folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Caret.h"
#include "Game.h"
#include "NpChar.h"
#include "Headless.h"
#include "Stage.h"

#include "DemoSupport.h"
#include "ReplaySupport.h"
#include "ReplayTraceSupport.h"

namespace
{

struct Seen
{
	size_t next_waypoint = 0;
	std::string waypoint_failures;
	long credits_started = -1;
	long credits_finished = -1;
	int stage_at_credits = -1;
	std::string stages; // the stages entered, in order
	int last_stage = -1;
};

class ReplayPlaythrough : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		headless::SetDrawLogCapacity(0); // a long run: no log of every blit
	}
	void TearDown() override
	{
		headless::SetPresentHook({});
		if (HasFailure())
		{
			const std::string png = headless::ScratchDirectory() + "/demo_playthrough_failed.png";
			headless::WriteFramebufferPNG(png);
			std::printf("last frame: %s\n", png.c_str());
		}
	}
};

TEST_F(ReplayPlaythrough, TheRecordedKeysReachTheEndOfTheCredits)
{
	const char *other = std::getenv("DEMO_REPLAY_FILE");
	const std::string path = other != nullptr && *other != '\0' ? std::string(other)
																: replay::RecordingsDirectory() + "/playthrough.rec";
	replay::Recording recording;
	std::string error;
	ASSERT_TRUE(replay::LoadRecording(path, &recording, &error)) << error;
	ASSERT_FALSE(recording.waypoints.empty()) << "the recording names no waypoint";

	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	replay::ScheduleRecording(recording);

	Seen seen;
	replay::Trace trace;
	const char *shots = std::getenv("DEMO_REPLAY_SHOTS");
	const unsigned long shot_every = shots != nullptr ? std::strtoul(shots, nullptr, 10) : 0;
	// Frames at whose end a pool's free-slot map disagreed with its records.
	std::string free_slot_frames;
	headless::SetPresentHook([&](unsigned long frame) {
		trace.Frame(frame);
		if ((!NpCharFreeSlotsExact() || !CaretFreeSlotsExact()) && free_slot_frames.size() < 200)
			free_slot_frames += std::to_string(frame) + " ";
		if (shot_every > 0 && frame % shot_every == 0)
			headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/demo_playthrough_" + std::to_string(frame) + ".png");
		if (gStageNo != seen.last_stage)
		{
			seen.last_stage = gStageNo;
			seen.stages += (seen.stages.empty() ? "" : " ") + std::to_string(gStageNo);
		}
		while (seen.next_waypoint < recording.waypoints.size() && recording.waypoints[seen.next_waypoint].frame == frame)
		{
			const replay::Waypoint &waypoint = recording.waypoints[seen.next_waypoint++];
			if (gStageNo != waypoint.stage)
				seen.waypoint_failures += "frame " + std::to_string(frame) + ": stage " + std::to_string(gStageNo)
					+ " instead of " + std::to_string(waypoint.stage) + "; ";
		}
		if (seen.credits_started < 0 && replay::CreditsRunning())
		{
			seen.credits_started = static_cast<long>(frame);
			seen.stage_at_credits = gStageNo;
		}
		if (seen.credits_finished < 0 && replay::CreditsFinished())
		{
			seen.credits_finished = static_cast<long>(frame);
			headless::ScheduleQuit(frame + 1); // nothing more to see
		}
	});

	EXPECT_EQ(demo::RunGame(module, recording.length), 0);
	headless::SetPresentHook({});

	std::printf("stages entered: %s; credits from frame %ld to %ld of %lu\n", seen.stages.c_str(), seen.credits_started,
		seen.credits_finished, recording.length);
	for (const headless::MessageBoxRecord &box : headless::MessageBoxes())
		ADD_FAILURE() << "message box at frame " << box.frame << " \"" << box.title << "\": " << box.text;
	EXPECT_TRUE(headless::Misuses().empty());
	EXPECT_EQ(free_slot_frames, "") << "the free-slot maps disagreed with the pools";
	EXPECT_EQ(seen.next_waypoint, recording.waypoints.size()) << "the run ended before the last waypoint";
	EXPECT_EQ(seen.waypoint_failures, "");
	if (recording.credits_by < 0)
	{
		// A recording of part of the way: it claims no credits, and none run.
		std::printf("this recording stops before the credits\n");
		EXPECT_LT(seen.credits_started, 0);
		return;
	}
	ASSERT_GE(seen.credits_started, 0) << "the credits never started";
	EXPECT_GE(seen.credits_finished, seen.credits_started) << "the credit script did not come to its end";
	EXPECT_LE(seen.credits_finished, recording.credits_by);
}

} // namespace
