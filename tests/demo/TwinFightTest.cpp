// The twin dragons fought through the whole program on the built data: a
// new game (whose test-only opening gives the Blaster and sends the player
// to the trial hall), the hall's sixth door, the watch room, the marker
// that starts the fight, and a fight with real bullets into the open heads
// until the dragons die; then the way back to the hall and a look at its
// closed door. Checked: the
// centre, bodies and heads stand where the set-up puts them before the
// fight, the fight starts once the x radius is 112, every turn ends on its
// frame, the fury starts only from a backward turn that ends below 300
// life and lasts its 100 + 560 frames, a head is stunned only by 11 hurt
// frames, the death event runs and the death goes through its states, and
// afterwards no part and none of the fire, the smoke or the room's
// pictures is left; the way back sets the player down at the hall's sixth
// door, which then says it is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Boss.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"
#include "Triangle.h"

#include "DemoSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kHallStage = 44;
constexpr int kArenaStage = 51;
constexpr int kHallDoorX = 28 * demo::kTile;
constexpr int kArenaDoorX = 3 * demo::kTile;
constexpr int kInsideX = 9 * demo::kTile; // past the marker at column 7
constexpr int kCentreX = 0x14000;
constexpr int kCentreY = 0x10000;
constexpr int kWonFlag = 1015;
constexpr int kFire = 202;
constexpr int kPicture = 211;
constexpr int kVanishedType = 3;
constexpr int kSmokeType = 4;
constexpr int kFuryLife = 300;
constexpr int kBlaster = 2;
constexpr int kLowArcY = kCentreY; // a head below the centre is on the lower arc

// A change of the centre's state, with what the frame before left.
struct Change
{
	int from, to;
	int wait_before;     // action_wait at the end of the frame before
	int counter2_before; // the length of the turn that ends
	int counter2;        // and the new one
	int life_before;     // the life the behaviour saw
	int life;            // the life at the end of the frame
	int radius_x;        // the x radius then
};

struct Fight
{
	demo::TrialHallWalk walk;
	int phase = 0; // 0: to the arena, 1: the fight, 2: after it
	unsigned long phase_frame = 0;
	unsigned long death_frame = 0;
	std::string stuck;
	bool set_up_seen = false;
	bool set_up_ok = false;
	int last_state = -1;
	int last_wait = 0;
	int last_counter2 = 0;
	int last_life = 0;
	std::vector<Change> changes;
	int last_head_state[2] = {-1, -1};
	int last_head_hurt[2] = {0, 0};
	int stuns = 0;
	int bad_stuns = 0;
	int heads_fury = 0; // frames with both heads in their fury state
	int fire_seen = 0;
	int pictures_before = 0;
	bool death_event_seen = false;
	int hits_taken = 0;
	// After the fight.
	int parts_after = -1, fire_after = -1, smoke_after = -1, vanished_after = -1, pictures_after = -1;
	int phase_after = 0; // 0: waiting, 1: to the door, 2: through it, 3: back, 4: the hall's door
	demo::Inspect way_back;
	int back_x = 0, back_y = 0;
	demo::HallDoorLook look;
	bool done = false;
};

// The dragons as the set-up leaves them, waiting for the marker: the centre
// at its place with the ellipse at 180 by 61, the bodies opposite on it,
// each head beside its body on its facing side.
bool SetUpInPlace()
{
	const NPCHAR *b = gBoss;
	bool ok = b[0].action_no == 10 && b[0].x == kCentreX && b[0].y == kCentreY && b[0].life == 500;
	ok = ok && b[0].target_x == 180 && b[0].target_y == 61 && b[0].counter1 == 0 && b[0].rect.right == 0;
	ok = ok && b[3].x == kCentreX + GetCos(0) * 180 && b[3].y == kCentreY + GetSin(0) * 61;
	ok = ok && b[5].x == kCentreX + GetCos(128) * 180 && b[5].y == kCentreY + GetSin(128) * 61;
	for (int head : {2, 4})
	{
		const NPCHAR &body = b[head + 1];
		const int dx = body.direction == FACING_LEFT ? -0x800 : 0x800;
		ok = ok && b[head].x == body.x + dx && b[head].y == body.y - 0x1000 && b[head].direction == body.direction;
		ok = ok && (b[head].attr_bits & NPC_ATTR_SHOOTABLE) == 0 && (b[head].state & NPC_STATE_PASS_DAMAGE);
	}
	return ok && b[1].state == 0;
}

bool Shootable(const NPCHAR &part)
{
	return (part.state & STATE_ALIVE) && (part.attr_bits & NPC_ATTR_SHOOTABLE);
}

// The fight: under the lower of the open heads while it is on the lower
// arc of the ellipse, where the Blaster reaches it, shooting up and jumping
// at it while it is more than three tiles up; with no open head low
// enough, waiting below the ellipse's lowest point. Once the life is below
// 300 the player holds his fire until the fury has begun, so that the fury
// is seen before the end.
void FightStep(demo::Pilot *pilot, unsigned long frame, bool hold_fire)
{
	if (gBoss[0].action_no == 10)
	{
		pilot->WalkTo(kInsideX, 0x800);
		return;
	}
	const NPCHAR *target = nullptr;
	for (int head : {2, 4})
		if (Shootable(gBoss[head]) && gBoss[head].y > kLowArcY && (target == nullptr || gBoss[head].y > target->y))
			target = &gBoss[head];
	if (target == nullptr || hold_fire)
	{
		pilot->WalkTo(kCentreX, 0x800, false);
		return;
	}
	int goal = std::max(target->x, 2 * demo::kTile);
	goal = std::min(goal, 21 * demo::kTile);
	pilot->WalkTo(goal, 0x400, false);
	pilot->Hold(KEY_UP);
	if (target->y < gMC.y - 3 * demo::kTile && std::abs(gMC.x - target->x) < demo::kTile)
	{
		if (demo::OnGround())
			pilot->Tap(demo::kKeyZ);
		else
			pilot->Hold(demo::kKeyZ);
	}
	if (frame % 2 == 0)
		pilot->Tap(demo::kKeyX);
}

bool FurySeen(const Fight &run)
{
	for (const Change &c : run.changes)
		if (c.to == 400)
			return true;
	return false;
}

void Watch(Fight *run)
{
	const NPCHAR &centre = gBoss[0];
	if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
	{
		run->set_up_seen = true;
		run->set_up_ok = SetUpInPlace();
		run->pictures_before = demo::CountNpcs(kPicture);
	}
	if (!(centre.state & STATE_ALIVE))
		return;
	if (centre.action_no != run->last_state && run->last_state >= 0)
	{
		run->changes.push_back({run->last_state, centre.action_no, run->last_wait, run->last_counter2, centre.counter2,
			run->last_life, centre.life, centre.target_x});
	}
	run->last_state = centre.action_no;
	run->last_wait = centre.action_wait;
	run->last_counter2 = centre.counter2;
	run->last_life = centre.life;

	for (int n = 0; n < 2; ++n)
	{
		const NPCHAR &head = gBoss[2 + 2 * n];
		if (head.action_no == 300 && run->last_head_state[n] == 210)
		{
			++run->stuns;
			if (head.counter2 != 11)
				++run->bad_stuns;
		}
		run->last_head_state[n] = head.action_no;
		run->last_head_hurt[n] = head.hurt_timer;
	}
	if (gBoss[2].action_no == 401 && gBoss[4].action_no == 401)
		++run->heads_fury;
	run->fire_seen = std::max(run->fire_seen, demo::CountNpcs(kFire));
	if (gTS.mode != TS_MODE_IDLE && GetNPCFlag(kWonFlag))
		run->death_event_seen = true;
}

// Once the dragons are gone: what is left after the fire has burnt out,
// then the way back through the door to the hall.
void After(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	switch (run->phase_after)
	{
	case 0:
		pilot->AnswerScript();
		// A fireball lives 300 frames at most, the smoke less.
		if (frame - run->phase_frame > 400 && demo::PlayerInControl(kArenaStage))
		{
			run->parts_after = 0;
			for (const NPCHAR &part : gBoss)
				run->parts_after += part.state != 0 ? 1 : 0;
			run->fire_after = demo::CountNpcs(kFire);
			run->smoke_after = demo::CountNpcs(kSmokeType);
			run->vanished_after = demo::CountNpcs(kVanishedType);
			run->pictures_after = demo::CountNpcs(kPicture);
			run->phase_after = 1;
		}
		break;
	case 1:
		if (pilot->WalkTo(kArenaDoorX, 0x600))
			run->phase_after = 2;
		break;
	case 2:
		run->way_back.Step(pilot);
		if (gStageNo == kHallStage)
			run->phase_after = 3;
		break;
	case 3:
		if (demo::PlayerInControl(kHallStage))
		{
			run->back_x = gMC.x;
			run->back_y = gMC.y;
			run->phase_after = 4;
		}
		break;
	case 4:
		if (run->look.Step(pilot, kHallDoorX))
		{
			run->done = true;
			headless::ScheduleQuit(frame + 1);
		}
		break;
	}
	pilot->Apply();
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage)
	{
		// The player is kept alive, his Blaster at level 3 (as its
		// experience from the demo's enemies makes it): the test is of the
		// boss, not of dodging, and its stronger shots keep the fight short.
		if (gMC.life < gMC.max_life)
		{
			++run->hits_taken;
			gMC.life = gMC.max_life;
		}
		for (ARMS_SLOT &arms : gArmsData)
			if (arms.arms_code == kBlaster)
				arms.level = ARMS_LEVEL_MAX;
		Watch(run);
	}
	// A fight that has not ended in this many frames is stuck.
	if (!run->done && run->stuck.empty() && frame - run->phase_frame > 40000)
	{
		run->stuck = "phase " + std::to_string(run->phase) + ", boss state " + std::to_string(gBoss[0].action_no) + ", life " + std::to_string(gBoss[0].life);
		headless::ScheduleQuit(frame + 1);
	}
	switch (run->phase)
	{
	case 0:
		if (run->walk.Step(pilot, kHallDoorX, kArenaStage))
		{
			run->phase = 1;
			run->phase_frame = frame;
		}
		pilot->Apply();
		break;
	case 1:
		pilot->AnswerScript();
		if (!(gBoss[0].state & STATE_ALIVE))
		{
			run->death_frame = frame;
			run->phase = 2;
			run->phase_frame = frame;
		}
		else if ((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING))
		{
			FightStep(pilot, frame, gBoss[0].life < kFuryLife && !FurySeen(*run));
		}
		pilot->Apply();
		break;
	default:
		After(run, pilot, frame);
		break;
	}
}

} // namespace

TEST(TwinFight, TheDragonsAreFoughtAndBeatenInTheirWatchRoom)
{
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 100000);

	ASSERT_EQ(run.stuck, "");
	ASSERT_EQ(result, 0);
	ASSERT_TRUE(run.done) << "the fight or the way back did not end; boss state " << gBoss[0].action_no << ", life "
						  << gBoss[0].life;
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.walk.MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the dragons were not set up in their places before the fight";
	EXPECT_EQ(run.pictures_before, 4);

	// The changes of the centre's state and the thresholds its text gives.
	std::vector<int> path;
	int turns = 0, turns_back = 0, furies = 0;
	for (const Change &c : run.changes)
	{
		SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to));
		path.push_back(c.to);
		const int turn_end = c.counter2_before == 0 ? 120 : c.counter2_before + 60;
		if (c.from == 20)
		{
			EXPECT_EQ(c.to, 100);
			EXPECT_EQ(c.radius_x, 112);
		}
		if (c.from == 100 && c.to == 110)
		{
			++turns;
			EXPECT_EQ(c.wait_before + 1, turn_end);
			EXPECT_GE(c.counter2, 400);
			EXPECT_LE(c.counter2, 700);
		}
		if (c.from == 110 && c.to != 1000)
		{
			++turns_back;
			EXPECT_EQ(c.wait_before + 1, turn_end);
			EXPECT_EQ(c.to, c.life_before < kFuryLife ? 400 : 100) << "life " << c.life_before;
			if (c.to == 100)
			{
				EXPECT_GE(c.counter2, 400);
				EXPECT_LE(c.counter2, 700);
			}
		}
		if (c.from == 400 && c.to != 1000)
		{
			++furies;
			EXPECT_EQ(c.to, 401);
			EXPECT_EQ(c.wait_before + 1, 100);
		}
		if (c.from == 401 && c.to != 1000)
		{
			EXPECT_EQ(c.to, 100);
			EXPECT_EQ(c.wait_before + 1, 560);
		}
		if (c.to == 1000)
		{
			EXPECT_EQ(c.life, 0); // set by the event that the last life started
		}
		if (c.from == 1001)
		{
			EXPECT_EQ(c.to, 1010);
			EXPECT_EQ(c.wait_before + 1, 101); // the smoke's 101 frames
		}
		if (c.from == 1010)
		{
			// The y radius ran from 61 to 0, one a frame, the x radius down
			// with it from 112.
			EXPECT_EQ(c.to, 1020);
			EXPECT_EQ(c.radius_x, 112 - 61);
		}
	}
	ASSERT_GE(path.size(), 5u);
	// Made on the first frame in the room, started by the marker, the fight
	// on its own once the ellipse has drawn in.
	const std::vector<int> start = {10, 20, 100};
	EXPECT_EQ(run.changes.front().from, 0);
	EXPECT_EQ(std::vector<int>(path.begin(), path.begin() + 3), start);
	EXPECT_GE(turns, 2);
	EXPECT_GE(turns_back, 2);
	EXPECT_GE(furies, 1);
	EXPECT_GT(run.heads_fury, 0);
	// The death: set by its event, then its states in order.
	const std::vector<int> death = {1000, 1001, 1010, 1020};
	ASSERT_GE(path.size(), death.size());
	EXPECT_EQ(std::vector<int>(path.end() - 4, path.end()), death);
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));

	EXPECT_GT(run.stuns, 0);
	EXPECT_EQ(run.bad_stuns, 0);
	EXPECT_GT(run.fire_seen, 0);

	// Everything the dragons were and made is gone before the player leaves.
	EXPECT_EQ(run.parts_after, 0);
	EXPECT_EQ(run.fire_after, 0);
	EXPECT_EQ(run.smoke_after, 0);
	EXPECT_EQ(run.vanished_after, 0);
	EXPECT_EQ(run.pictures_after, 0);

	// The way back arrives at the hall's sixth door.
	EXPECT_EQ(gStageNo, kHallStage);
	EXPECT_EQ(run.back_x, kHallDoorX);
	EXPECT_EQ(run.back_y, 12 * demo::kTile);
	// That door now only says that no wings beat behind it.
	EXPECT_TRUE(demo::SaysItIsClosed(run.look, 416));
	std::printf("dragons beaten %lu frames into the run, %d stuns; the player was hit %d times\n", run.death_frame,
		run.stuns, run.hits_taken);
}
