// The Roller fought through the whole program on the built data: a new
// game (whose test-only opening gives the Blaster and sends the player to
// the trial hall), the hall's third door, the roller's hall, the marker that
// starts the machine, and a fight with real bullets until it dies, riding
// its drive units; then the way back to the hall and a look at its closed
// door. Checked: the machine is
// built at its place before the fight; its first roll comes after the
// 100-frame pause and every roll heads for the player; every roll that
// brakes is a third one on its 121st frame and every turn comes from the
// 122nd on with the player behind; every brake opens for the turrets while
// any is left and for the face once all are gone; the turret phase closes
// on its 300th frame or once the turrets are gone, the face phase on its
// damage or its time, and neither goes on past that; the covers close for
// 51 frames; the death comes at life 0, smokes until its wait passes 100
// and bursts 51 frames later; the death event runs, and afterwards no part
// and none of the shots, smoke or the wreck it left is there; the way back
// sets the player down at the hall's third door, which then says it is
// closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Boss.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kHallStage = 44;
constexpr int kArenaStage = 39;
constexpr int kHallDoorX = 16 * demo::kTile;
constexpr int kArenaDoorX = 106 * demo::kTile;
constexpr int kMarkerX = 111 * demo::kTile;
constexpr int kHomeX = 128 * demo::kTile;
constexpr int kHomeY = 0x19000;
constexpr int kWonFlag = 1012;
constexpr int kTurretShot = 156;
constexpr int kHatchShot = 158;
constexpr int kWreck = 159;
constexpr int kVanishedType = 3;
constexpr int kSmokeType = 4;
// How far the player must stand to one side of the body for the side to be
// sure, though both have moved a little since the frame before.
constexpr int kSideMargin = 0x1000;

enum Phase
{
	TO_ARENA,
	IN_ARENA,
	FIGHT,
	AFTER,
	TO_WAY_BACK,
	THROUGH_WAY_BACK,
	BACK,
	DONE
};

// A change of the machine's state, with what the frame before left.
struct Change
{
	int from, to;
	int wait;        // action_wait as the new state begins
	int wait_before; // and on the frame before
	int rolls;       // counter1
	int life;        // and the life then
	int life_at;     // counter2 (the life as the face phase began)
	int turrets;     // turrets still alive
	int side;        // the player's side of the body the frame before: -1 left, +1 right, 0 too close to tell
};

struct Fight
{
	demo::TrialHallWalk walk;
	Phase phase = TO_ARENA;
	unsigned long phase_frame = 0;
	demo::Inspect inspect; // the way back
	std::string stuck;
	bool set_up_seen = false;
	bool set_up_ok = false;
	int last_state = -1;
	int last_wait = 0;
	int last_life = 0;
	int last_turrets = 0;
	int last_side = 0;
	std::vector<Change> changes;
	bool phase_overran = false; // a turret, face or dying state past its end
	int burst_frames = 0;       // frames shown in the burst
	bool death_event_seen = false;
	int turret_shots = 0;
	int hatch_shots = 0;
	int hits_taken = 0;
	unsigned long death_frame = 0;
	int back_x = 0, back_y = 0;
	demo::HallDoorLook look; // at the hall's door to the arena, afterwards
};

void Enter(Fight *run, Phase phase, unsigned long frame)
{
	run->phase = phase;
	run->phase_frame = frame;
}

// The machine as it is built, asleep before the fight.
bool BuiltInPlace()
{
	const NPCHAR *b = gBoss;
	const int unit_tiles[4][2] = {{124, 9}, {132, 9}, {124, 16}, {132, 16}};
	const int turret_offsets[4][2] = {{-0x2C00, -0x2000}, {0x3800, -0x2000}, {-0x1E00, 0x1C00}, {0x2200, 0x1C00}};
	bool ok = b[0].action_no == 2 && b[0].x == kHomeX && b[0].y == kHomeY && b[0].life == 700;
	ok = ok && b[7].x == kHomeX && b[7].y == kHomeY && b[7].rect.top == 144; // the sleeping face
	ok = ok && b[1].x == kHomeX - 0x3000 && b[2].x == kHomeX + 0x3000;
	for (int n = 0; n < 4; ++n)
	{
		const int unit_x = unit_tiles[n][0] * demo::kTile;
		const int unit_y = unit_tiles[n][1] * demo::kTile;
		const NPCHAR &turret = b[3 + n];
		const NPCHAR &hatch = b[13 + n];
		ok = ok && b[9 + n].x == unit_x && b[9 + n].y == unit_y;
		ok = ok && hatch.x == (kHomeX + unit_x) / 2 && hatch.y == (kHomeY + unit_y) / 2;
		ok = ok && turret.x == kHomeX + turret_offsets[n][0] && turret.y == kHomeY + turret_offsets[n][1];
		ok = ok && (turret.state & STATE_ALIVE) && (turret.attr_bits & NPC_ATTR_SHOOTABLE) == 0;
	}
	return ok;
}

int TurretsAlive()
{
	int alive = 0;
	for (int part = 3; part <= 6; ++part)
		if (gBoss[part].state & STATE_ALIVE)
			++alive;
	return alive;
}

int PlayerSide()
{
	const int dx = gMC.x - gBoss[0].x;
	return dx < -kSideMargin ? -1 : (dx > kSideMargin ? 1 : 0);
}

// The roll a state starts toward a player on `side`: 100 to the left, 200
// to the right.
bool RollsToward(int state, int side)
{
	return side == 0 || state == (side < 0 ? 100 : 200);
}

// The fight, riding the drive units: during a roll on the side the body
// rolls away from, so that it turns; in the turret phase under a turret
// still alive (the lower ones first); else just left of the body's middle,
// shooting up into it.
void FightStep(demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	if (!(g_GameFlags & GAMEFLAG_PLAYER_CONTROL) || (g_GameFlags & GAMEFLAG_EVENT_RUNNING))
		return;
	const int state = body.action_no;
	int goal = body.x - 0x1800;
	if (state == 101)
		goal = body.x + 0x1800;
	else if (state >= 500 && state < 600)
	{
		for (int part : {5, 6, 3, 4})
		{
			if (gBoss[part].state & STATE_ALIVE)
			{
				goal = gBoss[part].x;
				break;
			}
		}
	}
	goal = std::max(goal, 106 * demo::kTile);
	goal = std::min(goal, 150 * demo::kTile);
	pilot->WalkTo(goal, 0x300, true);
	pilot->Hold(KEY_UP);
	if (frame % 4 == 0)
		pilot->Tap(demo::kKeyX);
}

// What each frame of the fight shows, seen after the frame: the behaviour
// of a frame acts on what the frame before left (the bullets come after it).
void Watch(Fight *run)
{
	const NPCHAR &body = gBoss[0];
	if (!(body.state & STATE_ALIVE) || run->phase < FIGHT)
		return;
	const int state = body.action_no;
	if (state != run->last_state && run->last_state >= 10)
	{
		run->changes.push_back({run->last_state, state, body.action_wait, run->last_wait, body.counter1, body.life,
			body.counter2, TurretsAlive(), run->last_side});
	}
	if (state == run->last_state)
	{
		const bool turrets_overran = state == 501 && run->last_turrets == 0;
		const bool face_overran = state == 601 && run->last_life < body.counter2 - 200;
		const bool dying_overran = state == 1000 && run->last_wait >= 100;
		if (turrets_overran || face_overran || dying_overran)
			run->phase_overran = true;
	}
	if (state == 1001)
		++run->burst_frames;
	run->last_state = state;
	run->last_wait = body.action_wait;
	run->last_life = body.life;
	run->last_turrets = TurretsAlive();
	run->last_side = PlayerSide();
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (run->phase != DONE && frame - run->phase_frame > 30000)
	{
		run->stuck = "phase " + std::to_string(run->phase) + ", boss state " + std::to_string(gBoss[0].action_no) + ", life " + std::to_string(gBoss[0].life);
		Enter(run, DONE, frame);
		headless::ScheduleQuit(frame + 1);
	}
	if (gStageNo == kArenaStage)
	{
		// The player is kept alive: the test is of the boss, not of dodging.
		if (gMC.life < gMC.max_life)
		{
			++run->hits_taken;
			gMC.life = gMC.max_life;
		}
		if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
		{
			run->set_up_seen = true;
			run->set_up_ok = BuiltInPlace();
		}
		run->turret_shots = std::max(run->turret_shots, demo::CountNpcs(kTurretShot));
		run->hatch_shots = std::max(run->hatch_shots, demo::CountNpcs(kHatchShot));
		Watch(run);
		if (gTS.mode != TS_MODE_IDLE && GetNPCFlag(kWonFlag))
			run->death_event_seen = true;
	}

	switch (run->phase)
	{
	case TO_ARENA:
		if (run->walk.Step(pilot, kHallDoorX, kArenaStage))
			Enter(run, IN_ARENA, frame);
		break;
	case IN_ARENA:
		pilot->AnswerScript();
		if (demo::PlayerInControl(kArenaStage) && gBoss[0].action_no == 2)
			pilot->WalkTo(kMarkerX + demo::kTile, 0x800);
		if (gBoss[0].action_no >= 10)
		{
			run->last_state = gBoss[0].action_no;
			Enter(run, FIGHT, frame);
		}
		break;
	case FIGHT:
		pilot->AnswerScript();
		if (!(gBoss[0].state & STATE_ALIVE))
		{
			run->death_frame = frame;
			Enter(run, AFTER, frame);
		}
		else
			FightStep(pilot, frame);
		break;
	case AFTER:
		pilot->AnswerScript();
		// The wreck falls for about 100 frames; the last shots and the
		// vanished ones are gone a few hundred frames later.
		if (frame - run->phase_frame > 400 && demo::PlayerInControl(kArenaStage))
			Enter(run, TO_WAY_BACK, frame);
		break;
	case TO_WAY_BACK:
		if (pilot->WalkTo(kArenaDoorX, 0x600))
			Enter(run, THROUGH_WAY_BACK, frame);
		break;
	case THROUGH_WAY_BACK:
		run->inspect.Step(pilot);
		if (gStageNo == kHallStage)
			Enter(run, BACK, frame);
		break;
	case BACK:
		// Where the first frame of control sets him down; then a look at
		// the door he came out of.
		if (run->back_x == 0 && demo::PlayerInControl(kHallStage))
		{
			run->back_x = gMC.x;
			run->back_y = gMC.y;
		}
		if (run->back_x != 0 && run->look.Step(pilot, kHallDoorX))
		{
			Enter(run, DONE, frame);
			headless::ScheduleQuit(frame + 1);
		}
		break;
	case DONE:
		break;
	}
	pilot->Apply();
}

} // namespace

TEST(RollerFight, TheMachineIsFoughtAndBeatenInItsHall)
{
	Fight run;
	demo::Pilot pilot;
	// Counts of the arena's types while the machine was beaten.
	int shots_after = -1, wrecks_after = -1, homing_after = -1, smoke_after = -1, vanished_after = -1;
	int parts_after = -1;
	const int result = demo::RunFromTrialHall(
		[&](unsigned long frame) {
			Step(&run, &pilot, frame);
			if (run.phase == TO_WAY_BACK && shots_after < 0)
			{
				shots_after = demo::CountNpcs(kTurretShot);
				homing_after = demo::CountNpcs(kHatchShot);
				wrecks_after = demo::CountNpcs(kWreck);
				smoke_after = demo::CountNpcs(kSmokeType);
				vanished_after = demo::CountNpcs(kVanishedType);
				parts_after = 0;
				for (const NPCHAR &part : gBoss)
					if (part.state != 0)
						++parts_after;
			}
		},
		120000);

	ASSERT_EQ(run.stuck, "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.phase, DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.walk.MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the machine was not built in its place before the fight";

	// The changes its text ties to thresholds.
	int first_rolls = 0, brakes = 0, turns = 0, turret_phases = 0, face_phases = 0, face_closes = 0, closings = 0;
	int deaths = 0, bursts = 0;
	for (const Change &c : run.changes)
	{
		SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to));
		// The death comes at life 0 and keeps the wait its state left: in
		// the face phase the wait counted on, unless the phase ended on this
		// frame (by its damage or its 301st frame) and began again from 0.
		if (c.to == 1000)
		{
			++deaths;
			EXPECT_EQ(c.life, 0);
			if (c.from == 601)
			{
				const bool phase_ended = 0 < c.life_at - 200 || c.wait_before + 1 > 300;
				EXPECT_EQ(c.wait, phase_ended ? 0 : c.wait_before + 1);
			}
			continue;
		}
		if (c.from == 11)
		{
			++first_rolls;
			EXPECT_EQ(c.wait_before, 100);
			EXPECT_EQ(c.wait, 0);
			EXPECT_TRUE(RollsToward(c.to, c.side)) << "side " << c.side;
		}
		if ((c.from == 101 && c.to == 300) || (c.from == 201 && c.to == 400))
		{
			++brakes;
			EXPECT_EQ(c.wait, 121);
			EXPECT_EQ(c.rolls, 3);
		}
		if ((c.from == 101 && c.to == 200) || (c.from == 201 && c.to == 100))
		{
			++turns;
			EXPECT_GE(c.wait, 122);
			EXPECT_LT(c.rolls, 3);
			EXPECT_TRUE(RollsToward(c.to, c.side)) << "side " << c.side;
		}
		if (c.from == 301 || c.from == 401)
		{
			EXPECT_EQ(c.wait, 51);
			EXPECT_EQ(c.to, c.turrets > 0 ? 500 : 600);
			++(c.to == 500 ? turret_phases : face_phases);
		}
		// The turret phase ends after 300 frames, or once every turret is gone.
		if (c.from == 501)
		{
			EXPECT_EQ(c.to, 502);
			EXPECT_TRUE(c.turrets == 0 || c.wait_before == 300) << c.turrets << " " << c.wait_before;
		}
		// The face phase: after more than 200 life lost in it, or its 300
		// frames, and not before.
		if (c.from == 601 && c.to == 602)
		{
			++face_closes;
			const bool hurt_enough = c.life < c.life_at - 200;
			EXPECT_TRUE(hurt_enough || c.wait_before == 300) << c.life << " of " << c.life_at << ", wait " << c.wait_before;
		}
		// The covers close for 51 frames; then a roll toward the player.
		if (c.from == 503 || c.from == 603)
		{
			++closings;
			EXPECT_EQ(c.wait, 51);
			EXPECT_TRUE(c.to == 100 || c.to == 200);
			EXPECT_TRUE(RollsToward(c.to, c.side)) << "side " << c.side;
		}
		// The smoke ends once its wait passes 100.
		if (c.from == 1000)
		{
			++bursts;
			EXPECT_EQ(c.to, 1001);
			EXPECT_GE(c.wait_before, 100);
			EXPECT_EQ(c.wait, 0);
		}
	}
	EXPECT_EQ(first_rolls, 1);
	EXPECT_GE(brakes, 2);
	EXPECT_GE(turns, 1);
	EXPECT_GE(turret_phases, 1);
	EXPECT_GE(face_phases, 1);
	EXPECT_GE(face_closes, 1);
	EXPECT_GE(closings, 2);
	EXPECT_FALSE(run.phase_overran) << "a turret, face or dying state went on past its end";
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(bursts, 1);
	EXPECT_EQ(run.burst_frames, 51);
	EXPECT_GT(run.turret_shots, 0);
	EXPECT_GT(run.hatch_shots, 0);
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));

	// Everything the machine was and made is gone before the player leaves.
	EXPECT_EQ(parts_after, 0);
	EXPECT_EQ(shots_after, 0);
	EXPECT_EQ(homing_after, 0);
	EXPECT_EQ(wrecks_after, 0);
	EXPECT_EQ(smoke_after, 0);
	EXPECT_EQ(vanished_after, 0);

	// The way back arrives at the hall's third door.
	EXPECT_EQ(gStageNo, kHallStage);
	EXPECT_EQ(run.back_x, kHallDoorX);
	EXPECT_EQ(run.back_y, 12 * demo::kTile);
	// That door now only says that the machine rolls no more.
	EXPECT_TRUE(demo::SaysItIsClosed(run.look, 413));
	std::printf("machine beaten %lu frames into the run; the player was hit %d times\n", run.death_frame, run.hits_taken);
}
