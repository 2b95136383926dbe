// Whole-game runs that start at the trial hall: a new game whose test-only
// opening gives the Blaster and sends the player to the hall, and the walk
// from there past the save stone and through one of the arena doors.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoSupport.h"

namespace demo
{

// Boots the game from the title into a new game whose event 200 gives the
// Blaster and transfers to the trial hall, calling `step` after every
// present, for at most `frame_limit` frames; gives RunGame's result, or -1
// when the test module could not be made.
int RunFromTrialHall(const std::function<void(unsigned long)> &step, unsigned long frame_limit);
// The same with the test-only new-game script `start_script` (the source
// format of content/scripts/, holding event 200) in place of the hall's.
int RunFromNewGame(const char *start_script, const std::function<void(unsigned long)> &step, unsigned long frame_limit);

// The number of the event whose text the script reads now, or 0 while no
// script runs.
int RunningEvent();

// A look at a door from the hall once its arena's fight is won: the walk to
// the door at `door_x`, the ask (a lone Down) and the answers to its boxes.
// Step() gives true once its event has run and the player has control
// again; Events() lists every event seen running meanwhile, in order, and
// LeftTheHall() says whether the door led anywhere.
class HallDoorLook
{
public:
	bool Step(Pilot *pilot, int door_x);
	const std::vector<int> &Events() const { return events_; }
	bool LeftTheHall() const { return left_; }

private:
	bool at_door_ = false;
	bool left_ = false;
	std::vector<int> events_;
	Inspect door_;
};

// Whether `look` saw the closed door's event `closed_event` run and the
// player stay in the hall.
testing::AssertionResult SaysItIsClosed(const HallDoorLook &look, int closed_event);

// From the arrival in the hall: to the save stone and its boxes (more life
// for the trials, a save), with OpenOnTheWay() to a chest and its boxes,
// then to the door at `door_x` and through it. Step() gives true once the
// player is on stage `arena_stage`.
class TrialHallWalk
{
public:
	bool Step(Pilot *pilot, int door_x, int arena_stage);
	// Between the stone and the door, open the chest at `chest_x`.
	void OpenOnTheWay(int chest_x) { chest_x_ = chest_x; }
	// The maximum life once the stone has been touched.
	int MaxLifeAfterStone() const { return max_life_; }

private:
	int phase_ = 0;
	int max_life_ = 0;
	int chest_x_ = 0;
	Inspect stone_;
	Inspect chest_;
	Inspect door_;
};

// A boss fought from the trial hall, phase by phase: the walk through the
// hall's door, into the arena toward `inside_x` until the script has
// started the boss, the fight (the caller's `fight` step, every frame of
// control) until part 0 is gone, then 300 frames more once the player has
// control again; with a `back_x`, the walk back to the arena's door at that
// x and through it to the hall, and a look at the hall's door to the arena
// again (its event runs and the player stays in the hall); then the end of
// the run. A phase that lasts more than 15000 frames (or PhaseLimit()'s)
// ends the run, and Stuck() says where. FightNpc() makes the run watch an NPC fought as a boss
// in place of part 0; Approach() adds a phase between the arrival and the
// walk into the arena.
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

	BossRun(int door_x, int arena_stage, int inside_x, int back_x = 0);
	// The boss is the first alive NPC with `event_no`: the fight begins once
	// its state is neither 0 nor `waiting_state` (where it waits for the
	// script) and ends once no NPC with that event number is alive.
	void FightNpc(int event_no, int waiting_state);
	// An NPC boss that stays once beaten (it lies where it fell): the fight
	// begins once its state reaches `first` and ends once it reaches `last`.
	void FightStates(int first, int last);
	// `step` runs every frame from the arrival until it gives true; then the
	// walk into the arena begins.
	void Approach(std::function<bool(Pilot *, unsigned long)> step);
	// The walk through the hall opens the chest at `chest_x` on its way.
	void OpenOnTheWay(int chest_x) { walk_.OpenOnTheWay(chest_x); }
	// A longer fight than most: a phase may last `frames` before the run
	// counts as stuck.
	void PhaseLimit(unsigned long frames) { phase_limit_ = frames; }
	void Step(Pilot *pilot, unsigned long frame, const std::function<void(Pilot *, unsigned long)> &fight);
	Phase phase() const { return phase_; }
	// The x of the hall's door to the arena.
	int DoorX() const { return door_x_; }
	const std::string &Stuck() const { return stuck_; }
	unsigned long DeathFrame() const { return death_frame_; }
	const TrialHallWalk &Walk() const { return walk_; }
	// Where the way back set the player down in the hall, on its first
	// frame of control there (0, 0 before it).
	int BackX() const { return back_x_in_hall_; }
	int BackY() const { return back_y_in_hall_; }
	// The look at the hall's door to the arena after the way back.
	const HallDoorLook &Look() const { return look_; }

private:
	void Enter(Phase phase, unsigned long frame);
	void Finish(unsigned long frame);
	// Part 0, or the NPC of FightNpc(); null once that NPC is gone.
	const NPCHAR *Fighter() const;
	int door_x_, arena_stage_, inside_x_, back_x_;
	int npc_event_ = 0;
	int waiting_state_ = 0;
	int first_state_ = 0, last_state_ = 0;
	std::function<bool(Pilot *, unsigned long)> approach_;
	Phase phase_ = TO_ARENA;
	unsigned long phase_frame_ = 0;
	unsigned long phase_limit_ = 15000;
	unsigned long death_frame_ = 0;
	std::string stuck_;
	TrialHallWalk walk_;
	bool at_door_ = false; // standing at the arena's door back
	Inspect back_door_;
	int back_x_in_hall_ = 0, back_y_in_hall_ = 0;
	HallDoorLook look_;
};

// Whether a run of RunFromTrialHall with `run` as its step ended as it
// should: not stuck, the game's exit status (`result`) 0, every phase
// done, and no message box shown.
testing::AssertionResult RanToTheEnd(const BossRun &run, int result);

// Whether a run with a way back came back as it should: set down in the
// hall at the door it left by, tile (door_x, 12), and that door then said,
// with its event `closed_event`, that it is closed.
testing::AssertionResult CameBackToAClosedDoor(const BossRun &run, int closed_event);

} // namespace demo
