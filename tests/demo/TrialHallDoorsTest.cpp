// Every door of the trial hall walked through on the built data, none of
// its fights fought: a new game whose test-only opening puts the player in
// the grotto, the grotto's door to the hall, then each door of the hall in
// turn, from the first arena's to the workshop's: its event runs, the
// player arrives on its stage at its tile, standing on the floor with
// control, and the stage's door back sets him down in the hall at the door
// he left by; last, the hall's own door back leads to the grotto's door.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kTile = demo::kTile;
constexpr int kGrottoStage = 12;
constexpr int kHallStage = 44;
constexpr int kHallDoorRow = 12;
constexpr unsigned long kPhaseLimit = 3000;

// The new game's event 200: the Blaster, and on to the grotto at its door
// from the west.
const char kStartScript[] = "Test-only script of the new-game stage: the Blaster and the grotto.\n"
							"#0200\n"
							"<KEY<AM+0002:0000<FAI0004<TRA0012:0100:0003:0012\n"
							"#1100\n"
							"<END\n";

// A door: its column (it stands on the floor the player walks), the event
// it runs, the stage it leads to and the tile it sets the player down on.
struct Door
{
	const char *what;
	int column;
	int event;
	int stage;
	int arrive_x, arrive_y;
};

// A door of the hall and the door back from its stage.
struct HallDoor
{
	Door in;
	int back_column; // on the floor the player arrives on
};

const HallDoor kHallDoors[] = {
	{{"the Burrower's dunes", 8, 401, 10, 198, 17}, 198},
	{{"the frog's bog", 12, 402, 28, 30, 13}, 30},
	{{"the Roller's hall", 16, 403, 39, 106, 16}, 106},
	{{"the reactor's hall", 20, 404, 47, 4, 21}, 4},
	{{"the swimmer's torrent", 24, 405, 31, 4, 13}, 2},
	{{"the dragons' watch room", 28, 406, 51, 3, 13}, 3},
	{{"the husk's void", 32, 407, 68, 4, 13}, 4},
	{{"the caster's canal", 34, 430, 48, 52, 9}, 52},
	{{"the press's shaft", 36, 408, 82, 3, 15}, 3},
	{{"the hill farm's yard", 38, 440, 17, 57, 13}, 57},
	{{"the warden's seal hall", 40, 409, 87, 8, 20}, 8},
	{{"the workshop", 42, 420, 43, 2, 12}, 2},
};

// The grotto's door into the hall and the hall's door back to the grotto.
constexpr Door kIntoTheHall = {"the grotto's door to the hall", 7, 340, kHallStage, 2, kHallDoorRow};
constexpr Door kBackToTheGrotto = {"the hall's door back to the grotto", 2, 310, kGrottoStage, 7, 12};

// The door back from a hall door's stage: event 310 there, to that door.
Door BackDoor(const HallDoor &d)
{
	return {"its door back", d.back_column, 310, kHallStage, d.in.column, kHallDoorRow};
}

// What a walk through a door saw: the events that ran, and where the
// player was on his first frame of control after them.
struct Through
{
	std::vector<int> events;
	int stage = -1;
	int x = 0, y = 0;
	bool standing = false;
	bool arrived = false;
};

// Walks to a door, asks its event and waits for control on another stage,
// noting the events that run from the ask on.
class DoorWalk
{
public:
	// Gives true once the player has control on a stage other than
	// `from_stage`, the door's event having run.
	bool Step(demo::Pilot *pilot, const Door &door, int from_stage, Through *seen)
	{
		if (!at_door_)
		{
			at_door_ = demo::PlayerInControl(from_stage) && pilot->WalkTo(door.column * kTile, 0x600);
			return false;
		}
		const int event = demo::RunningEvent();
		if (event != 0 && (seen->events.empty() || seen->events.back() != event))
			seen->events.push_back(event);
		if (!inspect_.Step(pilot) || gStageNo == from_stage || !demo::PlayerInControl(gStageNo))
			return false;
		seen->arrived = true;
		seen->stage = gStageNo;
		seen->x = gMC.x;
		seen->y = gMC.y;
		seen->standing = demo::OnGround();
		return true;
	}

private:
	bool at_door_ = false;
	demo::Inspect inspect_;
};

// Whether a walk through `door` ran its event and set the player down on
// its stage at its tile, standing.
testing::AssertionResult WentThrough(const Door &door, const Through &seen)
{
	std::string events;
	for (int event : seen.events)
		events += " " + std::to_string(event);
	if (!seen.arrived)
		return testing::AssertionFailure() << door.what << ": the walk through it did not end (events" << events << ")";
	if (seen.events.empty() || seen.events.front() != door.event)
		return testing::AssertionFailure() << door.what << ": the events that ran were" << events << ", not " << door.event << " first";
	if (seen.stage != door.stage)
		return testing::AssertionFailure() << door.what << ": arrived on stage " << seen.stage << ", not " << door.stage;
	if (seen.x != door.arrive_x * kTile || seen.y != door.arrive_y * kTile)
		return testing::AssertionFailure() << door.what << ": arrived at (" << seen.x / static_cast<double>(kTile) << ", " << seen.y / static_cast<double>(kTile) << "), not at tile (" << door.arrive_x << ", " << door.arrive_y << ")";
	if (!seen.standing)
		return testing::AssertionFailure() << door.what << ": the player was not standing on the floor on arrival";
	return testing::AssertionSuccess();
}

struct Tour
{
	demo::Walk walk;
	size_t door = 0;  // the hall's door being walked through
	bool out = false; // through it, on the way back
	DoorWalk through;
	Through into_hall, to_grotto;
	std::vector<Through> ins = std::vector<Through>(std::size(kHallDoors));
	std::vector<Through> backs = std::vector<Through>(std::size(kHallDoors));

	void Step(demo::Pilot *pilot, unsigned long frame);
};

enum
{
	TO_HALL,
	DOORS,
	TO_GROTTO,
	OVER
};

void Tour::Step(demo::Pilot *pilot, unsigned long frame)
{
	if (walk.done)
		return;
	if (walk.Late(frame, kPhaseLimit, "phase " + std::to_string(walk.phase) + ", door " + std::to_string(door) + ", stage " + std::to_string(gStageNo)))
		return;
	pilot->AnswerScript();
	switch (walk.phase)
	{
	case TO_HALL:
		if (through.Step(pilot, kIntoTheHall, kGrottoStage, &into_hall))
		{
			through = DoorWalk();
			walk.Next(frame);
		}
		break;
	case DOORS:
	{
		const HallDoor &d = kHallDoors[door];
		if (!out)
		{
			if (through.Step(pilot, d.in, kHallStage, &ins[door]))
			{
				through = DoorWalk();
				out = true;
				walk.phase_at = frame;
			}
			break;
		}
		if (through.Step(pilot, BackDoor(d), d.in.stage, &backs[door]))
		{
			through = DoorWalk();
			out = false;
			walk.phase_at = frame;
			if (++door == std::size(kHallDoors) || gStageNo != kHallStage)
				walk.Next(frame);
		}
		break;
	}
	case TO_GROTTO:
		if (through.Step(pilot, kBackToTheGrotto, kHallStage, &to_grotto))
			walk.Finish(frame);
		break;
	default:
		break;
	}
	pilot->Apply();
}

TEST(TrialHallDoors, EveryDoorOfTheHallLeadsToItsStageAndBack)
{
	Tour tour;
	demo::Pilot pilot;
	const int result = demo::RunFromNewGame(
		kStartScript, [&](unsigned long frame) { tour.Step(&pilot, frame); }, 60000);

	ASSERT_EQ(result, 0);
	EXPECT_TRUE(tour.walk.done);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_TRUE(WentThrough(kIntoTheHall, tour.into_hall));
	for (size_t i = 0; i < std::size(kHallDoors); ++i)
	{
		const HallDoor &d = kHallDoors[i];
		SCOPED_TRACE(d.in.what);
		EXPECT_TRUE(WentThrough(d.in, tour.ins[i]));
		EXPECT_TRUE(WentThrough(BackDoor(d), tour.backs[i]));
	}
	EXPECT_TRUE(WentThrough(kBackToTheGrotto, tour.to_grotto));
	EXPECT_EQ(gStageNo, kGrottoStage);
}

} // namespace
