/*
 * Runs the whole game from a test's own opening script and plays it through the trial hall by
 * state machines that move on a little each frame. BossRun::Step hands the pilot to TrialHallWalk
 * until the arena's stage is loaded, then to the caller's fight, and with a way back to
 * HallDoorLook at the end. The phases queue keys on the pilot, and BossRun::Step applies them once
 * as its last act, so a caller using the walk or the look alone must call Apply() itself. The
 * closing functions turn what a run recorded into test results.
 */
#include "TrialHallSupport.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Boss.h"
#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

namespace demo
{
namespace
{

constexpr int kHallStage = 44;
constexpr int kStoneX = 5 * kTile;
constexpr int kDoorRow = 12; // the hall's doors stand on its floor, row 13

// The new game's event 200: the Blaster, and on to the trial hall.
const char kStartScript[] = "Test-only script of the new-game stage: the Blaster and the trial hall.\n"
							"#0200\n"
							"<KEY<AM+0002:0000<FAI0004<TRA0044:0100:0004:0012\n"
							"#1100\n"
							"<END\n";

// The phases of TrialHallWalk in the order they are passed. TO_HALL must stay 0, the value phase_
// starts with.
enum
{
	TO_HALL,
	TO_STONE,
	AT_STONE,
	TO_CHEST,
	AT_CHEST,
	TO_DOOR,
	THROUGH_DOOR,
	ARRIVED
};

} // namespace

int RunFromTrialHall(const std::function<void(unsigned long)> &step, unsigned long frame_limit)
{
	return RunFromNewGame(kStartScript, step, frame_limit);
}

// The script is written over the module's Start.tsc before the game boots, and a failed write also
// gives -1.
int RunFromNewGame(const char *start_script, const std::function<void(unsigned long)> &step, unsigned long frame_limit)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = MakeTestModule();
	if (module.empty() || !WriteStageScript(module + "/data/Stage/Start.tsc", "Stage/Start.txt", start_script))
		return -1;
	headless::SetPresentHook(step);
	ScheduleTitleKeys();
	const int result = RunGame(module, frame_limit);
	// The step may refer to the caller's locals, so the hook is dropped before returning.
	headless::SetPresentHook({});
	return result;
}

// Searches back from the read position for the nearest '#' with four digits: text being read below
// "#0410" gives 410.
int RunningEvent()
{
	if (gTS.mode == TS_MODE_IDLE || gTS.data == nullptr)
		return 0;
	const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
	// Starting no later than size - 5 keeps the label's five bytes inside the text.
	for (long long i = std::min<long long>(gTS.read_pos, gTS.size - 5); i >= 0; --i)
	{
		const unsigned char *at = gTS.data + i;
		if (at[0] == '#' && digit(at[1]) && digit(at[2]) && digit(at[3]) && digit(at[4]))
			return (at[1] - '0') * 1000 + (at[2] - '0') * 100 + (at[3] - '0') * 10 + (at[4] - '0');
	}
	return 0;
}

bool HallDoorLook::Step(Pilot *pilot, int door_x)
{
	if (gStageNo != kHallStage)
		left_ = true;
	const int event = RunningEvent();
	// An event running for many frames is noted once, but one that returns after another is noted
	// again.
	if (event != 0 && (events_.empty() || events_.back() != event))
		events_.push_back(event);
	if (!at_door_ && pilot->WalkTo(door_x, 0x600))
		at_door_ = true;
	return at_door_ && door_.Step(pilot);
}

testing::AssertionResult SaysItIsClosed(const HallDoorLook &look, int closed_event)
{
	std::string events;
	for (int event : look.Events())
		events += " " + std::to_string(event);
	if (look.LeftTheHall())
		return testing::AssertionFailure() << "the door led out of the hall (events" << events << ")";
	// Other events may have run as well; the closed event need only be among them.
	if (std::find(look.Events().begin(), look.Events().end(), closed_event) == look.Events().end())
		return testing::AssertionFailure() << "event " << closed_event << " did not run; events seen:" << events;
	return testing::AssertionSuccess();
}

bool TrialHallWalk::Step(Pilot *pilot, int door_x, int arena_stage)
{
	switch (phase_)
	{
	case TO_HALL:
		if (PlayerInControl(kHallStage) && OnGround())
			phase_ = TO_STONE;
		break;
	case TO_STONE:
		if (pilot->WalkTo(kStoneX, 0x600))
			phase_ = AT_STONE;
		break;
	case AT_STONE:
		if (stone_.Step(pilot))
		{
			max_life_ = gMC.max_life;
			// A chest x of 0 means that no chest was asked for.
			phase_ = chest_x_ != 0 ? TO_CHEST : TO_DOOR;
		}
		break;
	case TO_CHEST:
		if (pilot->WalkTo(chest_x_, 0x600))
			phase_ = AT_CHEST;
		break;
	case AT_CHEST:
		if (chest_.Step(pilot))
			phase_ = TO_DOOR;
		break;
	case TO_DOOR:
		if (pilot->WalkTo(door_x, 0x600))
			phase_ = THROUGH_DOOR;
		break;
	case THROUGH_DOOR:
		door_.Step(pilot);
		// The stage number decides the arrival, not the result of the door's Step().
		if (gStageNo == arena_stage)
			phase_ = ARRIVED;
		break;
	default:
		break;
	}
	return phase_ == ARRIVED;
}

BossRun::BossRun(int door_x, int arena_stage, int inside_x, int back_x) : door_x_(door_x), arena_stage_(arena_stage), inside_x_(inside_x), back_x_(back_x)
{
}

void BossRun::FightNpc(int event_no, int waiting_state)
{
	npc_event_ = event_no;
	waiting_state_ = waiting_state;
}

void BossRun::FightStates(int first, int last)
{
	first_state_ = first;
	last_state_ = last;
}

void BossRun::Approach(std::function<bool(Pilot *, unsigned long)> step)
{
	approach_ = std::move(step);
}

// Without FightNpc() this is never null, even once part 0 is dead, so the caller must check its
// state too.
const NPCHAR *BossRun::Fighter() const
{
	if (npc_event_ == 0)
		return &gBoss[0];
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.event_no == npc_event_)
			return &npc;
	return nullptr;
}

// Restarts the count that both the phase limit and the wait in AFTER measure from.
void BossRun::Enter(Phase phase, unsigned long frame)
{
	phase_ = phase;
	phase_frame_ = frame;
}

void BossRun::Finish(unsigned long frame)
{
	Enter(DONE, frame);
	headless::ScheduleQuit(frame + 1);
}

void BossRun::Step(Pilot *pilot, unsigned long frame, const std::function<void(Pilot *, unsigned long)> &fight)
{
	const NPCHAR *boss = Fighter();
	// DONE is exempt, or a finished run could still be marked as stuck.
	if (phase_ != DONE && frame - phase_frame_ > phase_limit_)
	{
		stuck_ = "phase " + std::to_string(phase_) + (boss == nullptr ? std::string(", boss gone") : ", boss state " + std::to_string(boss->action_no) + ", life " + std::to_string(boss->life));
		Finish(frame);
	}
	// Part 0 waits only in state 0. An NPC also waits below first_state_ if that is set, otherwise
	// in waiting_state_: with a first state of 20, state 10 still waits and 20 starts the fight.
	const bool waiting = boss != nullptr && (boss->action_no == 0 || (npc_event_ != 0 && (first_state_ != 0 ? boss->action_no < first_state_ : boss->action_no == waiting_state_)));
	const bool beaten = boss == nullptr || !(boss->state & STATE_ALIVE) || (last_state_ != 0 && boss->action_no >= last_state_);

	switch (phase_)
	{
	case TO_ARENA:
		if (walk_.Step(pilot, door_x_, arena_stage_))
			Enter(approach_ ? APPROACH : IN_ARENA, frame);
		break;
	case APPROACH:
		pilot->AnswerScript();
		if (approach_(pilot, frame))
			Enter(IN_ARENA, frame);
		break;
	case IN_ARENA:
		pilot->AnswerScript();
		if (PlayerInControl(arena_stage_) && waiting)
			pilot->WalkTo(inside_x_, 0x800);
		// A missing NPC counts as beaten, so the fight may not begin until one has been found.
		if (boss != nullptr && !waiting)
			Enter(FIGHT, frame);
		break;
	case FIGHT:
		pilot->AnswerScript();
		// Tested before the control flags, so the end is noticed even while a script holds the
		// player.
		if (beaten)
		{
			death_frame_ = frame;
			Enter(AFTER, frame);
		}
		else if ((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING))
		{
			fight(pilot, frame);
		}
		break;
	case AFTER:
		pilot->AnswerScript();
		// The 300 frames count from the end of the fight; if the player lacks control by then, the
		// phase waits on.
		if (frame - phase_frame_ > 300 && PlayerInControl(arena_stage_))
		{
			if (back_x_ != 0)
				Enter(BACK, frame);
			else
				Finish(frame);
		}
		break;
	case BACK:
		// Once the door is reached the walk is not asked for again, leaving the pilot to the
		// door's Step().
		if (!at_door_ && pilot->WalkTo(back_x_, 0x600))
			at_door_ = true;
		if (at_door_ && back_door_.Step(pilot) && PlayerInControl(kHallStage))
		{
			back_x_in_hall_ = gMC.x;
			back_y_in_hall_ = gMC.y;
			Enter(HALL_DOOR, frame);
		}
		break;
	case HALL_DOOR:
		if (look_.Step(pilot, door_x_))
			Finish(frame);
		break;
	case DONE:
		break;
	}
	pilot->Apply();
}

testing::AssertionResult RanToTheEnd(const BossRun &run, int result)
{
	// Comes first because a stuck run also finishes in DONE, so the phase alone would not tell it
	// apart.
	if (!run.Stuck().empty())
		return testing::AssertionFailure() << "stuck in " << run.Stuck();
	if (result != 0)
		return testing::AssertionFailure() << "the game ended with " << result;
	if (run.phase() != BossRun::DONE)
		return testing::AssertionFailure() << "the run ended in phase " << run.phase();
	if (!headless::MessageBoxes().empty())
		return testing::AssertionFailure() << headless::MessageBoxes().size() << " message boxes";
	return testing::AssertionSuccess();
}

testing::AssertionResult CameBackToAClosedDoor(const BossRun &run, int closed_event)
{
	// The match is exact. A run that never came back still holds 0, 0 and fails here on the row.
	if (run.BackX() != run.DoorX() || run.BackY() != kDoorRow * kTile)
		return testing::AssertionFailure() << "set down in the hall at (0x" << std::hex << run.BackX() << ", 0x" << run.BackY() << "), not at its door (0x" << run.DoorX() << ", 0x" << kDoorRow * kTile << ")";
	return SaysItIsClosed(run.Look(), closed_event);
}

} // namespace demo
