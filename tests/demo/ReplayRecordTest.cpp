// The recorder: plays the whole game from a plan of goals ("walk to column
// 17", "read the sign", "wait for stage 14") through the pilot of
// DemoSupport and writes the keys it held as a recording. Not part of the
// normal run; it is started by hand when the content's path changes:
//
//   DEMO_RECORD_PLAN=tests/demo/recordings/playthrough.plan
//   DEMO_RECORD_OUT=tests/demo/recordings/playthrough.rec
//   build/tests/demo/demo_test --gtest_also_run_disabled_tests
//       --gtest_filter='ReplayRecord.*'
// (the two variables set in the environment of the last command)
//
// Plan lines (one goal each, "#" starts a comment):
//   wait N            nothing held for N frames
//   hold N KEY...     the keys held for N frames
//   tap KEY           a new press for one frame
//   control STAGE     answer boxes until the player is in control on STAGE
//                     and stands; also a waypoint of the recording
//   stage STAGE       answer boxes until the game is on STAGE
//   walk COLUMN       walk to the centre of that tile column and stand,
//                     jumping at walls on the way
//   walk-flat COLUMN  the same without jumping
//   past COLUMN KEY...  hold the keys until the player is right of the
//                     centre of that column
//   through KEY       until the player is in control again: answer boxes,
//                     and press KEY every 10 frames at other screens
//   shoot-tile C R    fire until the tile at column C, row R changes
//   inspect           press Down and answer the boxes of the event
//   answer            answer boxes until the event ends
//   shoot N           fire for N frames
//   credits           answer boxes until the credits have finished
//   clear COLUMN TYPE walk toward the column, shooting every NPC of TYPE
//                     that comes within six tiles, until none is left
//   fight-press       from the press's shaft door: fight the press until
//                     its death event has run (SecondActSupport.h)
//   fight-warden      from the seal hall's door: fight the warden until the
//                     credits begin
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Map.h"
#include "MyChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"
#include "SecondActSupport.h"
#include "ReplaySupport.h"
#include "ReplayTraceSupport.h"

namespace
{

struct Goal
{
	int line;
	std::string verb;
	std::vector<std::string> args;
};

bool ReadPlan(const std::string &path, std::vector<Goal> *goals, std::string *error)
{
	std::ifstream in(path);
	if (!in)
	{
		*error = "cannot read " + path;
		return false;
	}
	std::string text;
	int line_no = 0;
	while (std::getline(in, text))
	{
		++line_no;
		std::istringstream words(text.substr(0, text.find('#')));
		Goal goal{line_no, "", {}};
		if (!(words >> goal.verb))
			continue;
		std::string word;
		while (words >> word)
			goal.args.push_back(word);
		// Key names are checked before the run.
		const size_t first_key = goal.verb == "hold" || goal.verb == "past" ? 1 : goal.verb == "tap" || goal.verb == "through" ? 0
																															   : goal.args.size();
		for (size_t i = first_key; i < goal.args.size(); ++i)
			if (replay::KeyIndexOfName(goal.args[i]) < 0)
			{
				*error = path + ":" + std::to_string(line_no) + ": unknown key \"" + goal.args[i] + "\"";
				return false;
			}
		goals->push_back(goal);
	}
	return true;
}

constexpr unsigned long kGoalFrames = 4000;   // no goal takes longer
constexpr unsigned long kFightFrames = 40000; // but a fight

class Recorder
{
public:
	explicit Recorder(std::vector<Goal> goals) : goals_(std::move(goals)) {}

	// Decides the keys of the next frame and notes them; Done() once the
	// plan is through or stuck.
	void Step(unsigned long frame);
	bool Done() const { return done_; }
	const std::string &Failure() const { return failure_; }
	replay::Recording &Result() { return recording_; }

private:
	// One frame of a goal; true once it is reached.
	bool Run(const Goal &goal, unsigned long frame);
	void Next(unsigned long frame)
	{
		++index_;
		goal_frame_ = frame;
		inspect_ = demo::Inspect();
		asked_ = false;
	}
	void Fail(const std::string &why)
	{
		failure_ = why;
		done_ = true;
	}

	std::vector<Goal> goals_;
	size_t index_ = 0;
	unsigned long goal_frame_ = 0;
	demo::Pilot pilot_;
	demo::Inspect inspect_;
	demo::WardenFighter warden_;
	bool asked_ = false;
	unsigned int tile_ = 0;
	bool done_ = false;
	std::string failure_;
	replay::Recording recording_;
	std::vector<int> last_keys_;
	bool first_ = true;
};

int Number(const Goal &goal, size_t i)
{
	return i < goal.args.size() ? std::atoi(goal.args[i].c_str()) : 0;
}

bool Recorder::Run(const Goal &goal, unsigned long frame)
{
	const unsigned long elapsed = frame - goal_frame_;
	const std::string &verb = goal.verb;
	if (verb == "wait")
		return elapsed >= static_cast<unsigned long>(Number(goal, 0));
	if (verb == "hold")
	{
		if (elapsed >= static_cast<unsigned long>(Number(goal, 0)))
			return true;
		for (size_t i = 1; i < goal.args.size(); ++i)
			pilot_.Hold(replay::KeyIndexOfName(goal.args[i]));
		return false;
	}
	if (verb == "tap")
	{
		// One frame up when it was down, then one frame down.
		const int key = replay::KeyIndexOfName(goal.args.empty() ? "" : goal.args[0]);
		if (asked_)
			return true;
		if (headless::KeyDown(key))
			return false;
		pilot_.Hold(key);
		asked_ = true;
		return false;
	}
	if (verb == "control")
	{
		if (demo::PlayerInControl(Number(goal, 0)) && demo::OnGround() && gMC.vx == 0)
		{
			recording_.waypoints.push_back({frame, Number(goal, 0)});
			return true;
		}
		pilot_.AnswerScript();
		return false;
	}
	if (verb == "stage")
	{
		if (gStageNo == Number(goal, 0))
			return true;
		pilot_.AnswerScript();
		return false;
	}
	if (verb == "walk" || verb == "walk-flat")
		return pilot_.WalkTo(Number(goal, 0) * demo::kTile, 0x600, verb == "walk");
	if (verb == "past")
	{
		if (gMC.x >= Number(goal, 0) * demo::kTile)
			return true;
		for (size_t i = 1; i < goal.args.size(); ++i)
			pilot_.Hold(replay::KeyIndexOfName(goal.args[i]));
		return false;
	}
	if (verb == "through")
	{
		if (elapsed > 0 && (g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING)
			&& gTS.mode == TS_MODE_IDLE)
			return true;
		if (gTS.mode == TS_MODE_KEY_WAIT || gTS.mode == TS_MODE_YES_NO)
			pilot_.AnswerScript();
		else if (elapsed % 10 == 5)
			pilot_.Tap(replay::KeyIndexOfName(goal.args.empty() ? "Z" : goal.args[0]));
		return false;
	}
	if (verb == "shoot-tile")
	{
		if (!asked_)
		{
			tile_ = GetAttribute(Number(goal, 0), Number(goal, 1));
			asked_ = true;
		}
		if (GetAttribute(Number(goal, 0), Number(goal, 1)) != tile_)
			return true;
		pilot_.Tap(demo::kKeyX);
		return false;
	}
	if (verb == "inspect")
		return inspect_.Step(&pilot_);
	if (verb == "answer")
		return !pilot_.AnswerScript() && (g_GameFlags & GAMEFLAG_PLAYER_CONTROL);
	if (verb == "shoot")
	{
		if (elapsed >= static_cast<unsigned long>(Number(goal, 0)))
			return true;
		pilot_.Tap(demo::kKeyX);
		return false;
	}
	if (verb == "credits")
	{
		pilot_.AnswerScript();
		if (!replay::CreditsFinished())
			return false;
		recording_.credits_by = static_cast<long>(frame);
		return true;
	}
	if (verb == "clear")
		return demo::ClearType(&pilot_, Number(goal, 0) * demo::kTile, Number(goal, 1), frame);
	if (verb == "fight-press")
		return demo::FightPress(&pilot_, frame);
	if (verb == "fight-warden")
		return warden_.Step(&pilot_, frame);
	Fail("plan line " + std::to_string(goal.line) + ": unknown goal \"" + verb + "\"");
	return false;
}

void Recorder::Step(unsigned long frame)
{
	while (!done_ && index_ < goals_.size())
	{
		const Goal &goal = goals_[index_];
		if (frame - goal_frame_ > (goal.verb.rfind("fight-", 0) == 0 ? kFightFrames : kGoalFrames))
		{
			Fail("plan line " + std::to_string(goal.line) + " (" + goal.verb + ") still not reached at frame "
				+ std::to_string(frame));
			break;
		}
		if (!Run(goal, frame))
			break;
		std::printf("plan line %d (%s) done at frame %lu, stage %d\n", goal.line, goal.verb.c_str(), frame, gStageNo);
		Next(frame);
	}
	if (!done_ && index_ >= goals_.size())
	{
		done_ = true;
		recording_.length = frame + 50;
		headless::ScheduleQuit(frame + 1);
	}
	else if (done_)
	{
		recording_.length = frame + 1;
		headless::ScheduleQuit(frame + 1);
	}
	pilot_.Apply();
	const std::vector<int> keys = replay::HeldKeys();
	if (first_ || keys != last_keys_)
		recording_.changes.push_back({frame, keys});
	first_ = false;
	last_keys_ = keys;
}

} // namespace

TEST(ReplayRecord, DISABLED_WritesTheRecordingOfAPlan)
{
	const char *plan_path = std::getenv("DEMO_RECORD_PLAN");
	const char *out_path = std::getenv("DEMO_RECORD_OUT");
	ASSERT_TRUE(plan_path != nullptr && out_path != nullptr) << "set DEMO_RECORD_PLAN and DEMO_RECORD_OUT";
	std::vector<Goal> goals;
	std::string error;
	ASSERT_TRUE(ReadPlan(plan_path, &goals, &error)) << error;

	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	Recorder recorder(goals);
	replay::Trace trace;
	recorder.Step(0);
	headless::SetPresentHook([&](unsigned long frame) {
		trace.Frame(frame);
		if (!recorder.Done())
			recorder.Step(frame);
	});
	EXPECT_EQ(demo::RunGame(module, 200000), 0);
	headless::SetPresentHook({});
	headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/demo_record_last.png");
	std::printf("last frame: %s\n", (headless::ScratchDirectory() + "/demo_record_last.png").c_str());

	for (const headless::MessageBoxRecord &box : headless::MessageBoxes())
		ADD_FAILURE() << "message box \"" << box.title << "\": " << box.text;
	EXPECT_EQ(recorder.Failure(), "");

	replay::Recording &recording = recorder.Result();
	if (recording.length <= recording.changes.back().frame)
		recording.length = recording.changes.back().frame + 1;
	std::ofstream out(out_path, std::ios::binary);
	out << replay::FormatRecording(recording,
		"A playthrough of the demo from program start to the end of the credits.\n"
		"Written by the recorder of tests/demo/ReplayRecordTest.cpp from "
			+ std::string(plan_path).substr(std::string(plan_path).find_last_of('/') + 1) + ".\nFormat: README.md, \"Playthrough recordings\".");
	ASSERT_TRUE(out.good());
	std::printf("recording: %s, %lu frames, %zu key lines\n", out_path, recording.length, recording.changes.size());
}
