// Whole-game runs that start at the trial hall: a new game whose test-only
// opening gives the Blaster and sends the player to the hall, and the walk
// from there past the save stone and through one of the arena doors.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "DemoSupport.h"

namespace demo
{

// Boots the game from the title into a new game whose event 200 gives the
// Blaster and transfers to the trial hall, calling `step` after every
// present, for at most `frame_limit` frames; gives RunGame's result, or -1
// when the test module could not be made.
int RunFromTrialHall(const std::function<void(unsigned long)> &step, unsigned long frame_limit);

// From the arrival in the hall: to the save stone and its boxes (more life
// for the trials, a save), to the door at `door_x` and through it. Step()
// gives true once the player is on stage `arena_stage`.
class TrialHallWalk
{
public:
	bool Step(Pilot *pilot, int door_x, int arena_stage);
	// The maximum life once the stone has been touched.
	int MaxLifeAfterStone() const { return max_life_; }

private:
	int phase_ = 0;
	int max_life_ = 0;
	Inspect stone_;
	Inspect door_;
};

// What a run fights: by default boss part 0, whose fight has started once
// the script has changed its state and is over once it is gone. An NPC
// fought like a boss gives its own tests, and `approach` (optional) is a
// step run every frame from the arrival until it gives true, before the
// walk into the arena.
struct Fighter
{
	std::function<bool()> started;
	std::function<bool()> beaten;
	std::function<std::string()> state; // where it is, for Stuck()
	std::function<bool(Pilot *, unsigned long)> approach;
};
Fighter BossPartZero();

// A boss fought from the trial hall, phase by phase: the walk through the
// hall's door, the fighter's approach if it has one, into the arena toward
// `inside_x` until the script has started the fight, the fight (the
// caller's `fight` step, every frame of control) until the fighter is
// beaten, then 300 frames more once the player has control again; with a
// `back_x`, the walk back to the arena's door at that x and through it to
// the hall, and a look at the hall's door to the arena again (its event
// runs and the player stays in the hall); then the end of the run. A phase
// that lasts more than 15000 frames ends the run, and Stuck() says where.
class BossRun
{
public:
	enum Phase
	{
		TO_ARENA,
		APPROACH,
		IN_ARENA,
		FIGHT,
		AFTER,
		BACK,
		HALL_DOOR,
		DONE
	};

	BossRun(int door_x, int arena_stage, int inside_x, int back_x = 0, Fighter fighter = BossPartZero());
	void Step(Pilot *pilot, unsigned long frame, const std::function<void(Pilot *, unsigned long)> &fight);
	Phase phase() const { return phase_; }
	const std::string &Stuck() const { return stuck_; }
	unsigned long DeathFrame() const { return death_frame_; }
	const TrialHallWalk &Walk() const { return walk_; }

private:
	void Enter(Phase phase, unsigned long frame);
	void Finish(unsigned long frame);
	int door_x_, arena_stage_, inside_x_, back_x_;
	Fighter fighter_;
	Phase phase_ = TO_ARENA;
	unsigned long phase_frame_ = 0;
	unsigned long death_frame_ = 0;
	std::string stuck_;
	TrialHallWalk walk_;
	bool at_door_ = false; // standing at the door of the phase, BACK or HALL_DOOR
	Inspect back_door_;
	Inspect hall_door_;
};

// Whether a run ended as it should: not stuck, the program's exit code
// `result` 0, every phase done and no message box shown.
testing::AssertionResult RunFinished(const BossRun &run, int result);

} // namespace demo
