// The swimmer fought through the whole program on the built data: a new
// game (whose test-only opening gives the Blaster and sends the player to
// the trial hall), the hall's fifth door, the torrent, where the fight
// starts by itself, and a fight with real bullets until it dies. Checked:
// the boss sets out from its start; every release lasts until its wait
// passes 50; the passes alternate from a first one to the right, each
// starting at its edge and ending past its turning line; only leftward
// passes fire, three bolts each; the death event sets the dying state,
// clears the small swimmers, and carries the player back to the hall with
// no part or helper left, at the hall's fifth door; and that door is
// closed afterwards: its event says so and the player stays in the hall.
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
constexpr int kArenaStage = 31;
constexpr int kDoorX = 24 * demo::kTile;
constexpr int kArenaLeft = 2 * demo::kTile;
constexpr int kArenaRight = 48 * demo::kTile;
constexpr int kStartX = 0x14000;
constexpr int kStartY = 0x10000;
constexpr int kWonFlag = 1014;
constexpr int kSwimmer = 197;
constexpr int kBolt = 198;
constexpr int kBlock = 271;
constexpr int kBlockSource = 272;
constexpr unsigned long kPhaseLimit = 30000;

struct Pass
{
	int direction = 0;
	int start_x = 0;
	int start_y = 0;
	int player_y = 0; // at its start
	int frames = 0;
	int bolts = 0;
	bool ended = false;
	int end_x = 0;
	int turned_to = -1;
};

struct Fight
{
	enum Phase
	{
		WALK,
		FIGHT,
		BACK_IN_HALL,
		DONE
	};
	Phase phase = WALK;
	unsigned long phase_frame = 0;
	std::string stuck;
	demo::TrialHallWalk walk;

	bool start_seen = false;
	bool start_ok = false;
	std::string start_text;
	int last_state = -1;
	int release_frames = 0;
	std::vector<int> releases; // the frames of each release in state 101
	bool release_overran = false;
	std::vector<Pass> passes;
	int bolts_seen = 0;
	int bolts_before = 0; // alive at the end of the frame before
	int swimmers_seen = 0;
	bool death_state_seen = false;
	bool helpers_gone_at_death = true;
	bool sinking_left = true;
	int last_sink_target = 0;
	bool death_event_seen = false;
	int hits_taken = 0;
	// The last frame in the arena.
	int last_swimmers = -1, last_bolts = -1, last_blocks = -1;
	int last_state_in_arena = -1;
	// Back in the hall.
	bool arrived_at_door = false;
	bool boss_gone = false;
	bool door_kept_shut = false;
	demo::HallDoorLook look;
};

void Enter(Fight *run, Fight::Phase phase, unsigned long frame)
{
	run->phase = phase;
	run->phase_frame = frame;
}

// Keeps about three tiles left of the boss, at its height as far as a jump
// takes him, and shoots at it; while it releases its shoal he shoots the
// small swimmers that come at him.
void FightStep(demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	int goal = body.x - 3 * demo::kTile;
	goal = std::max(goal, kArenaLeft);
	goal = std::min(goal, kArenaRight);
	const bool there = pilot->WalkTo(goal, 0x1000, false);
	if (there || std::abs(gMC.x - goal) < 0x1800)
		pilot->Hold(body.x < gMC.x ? KEY_LEFT : KEY_RIGHT);
	if (body.y < gMC.y - 0x1800)
		pilot->Jump();
	if (frame % 4 == 0)
		pilot->Tap(demo::kKeyX);
}

void WatchArena(Fight *run)
{
	const NPCHAR &body = gBoss[0];
	if (!run->start_seen && (body.state & STATE_ALIVE) && body.npc_code == 5 && body.action_no != 0)
	{
		// The first frame after the set-up: at the start, full life, facing
		// right, about to release.
		run->start_seen = true;
		run->start_ok = body.x == kStartX && body.y == kStartY && body.life == 400 && body.direction == FACING_RIGHT && (body.action_no == 100 || body.action_no == 101);
		run->start_text = "state " + std::to_string(body.action_no) + " at (0x" + std::to_string(body.x) + ", " + std::to_string(body.y) + ") life " + std::to_string(body.life);
	}
	const int state = body.action_no;
	if (state == 101)
	{
		++run->release_frames;
		if (body.x != kStartX && run->passes.empty())
			run->start_ok = false; // it stays at its start until the first pass
	}
	if (run->last_state == 101 && state != 101)
	{
		run->releases.push_back(run->release_frames);
		if (body.action_wait != 51)
			run->release_overran = true;
		run->release_frames = 0;
	}
	if (state == 251 && run->last_state == 250)
	{
		// The pass began this frame in 250 and ran on: its start is where
		// the target was set, less this frame's step of it.
		Pass pass;
		pass.direction = body.direction;
		pass.start_x = body.target_x - (body.direction == FACING_RIGHT ? 0x400 : -0x200);
		pass.start_y = body.direction == FACING_RIGHT ? body.target_y : 0;
		pass.player_y = gMC.y;
		run->passes.push_back(pass);
	}
	const int bolts = demo::CountNpcs(kBolt);
	if (!run->passes.empty() && !run->passes.back().ended)
	{
		Pass &pass = run->passes.back();
		++pass.frames;
		if (bolts > run->bolts_before)
			pass.bolts += bolts - run->bolts_before;
		if (state == 100)
		{
			pass.ended = true;
			pass.end_x = body.x;
			pass.turned_to = body.direction;
		}
	}
	run->bolts_before = bolts;
	run->bolts_seen = std::max(run->bolts_seen, bolts);
	run->swimmers_seen = std::max(run->swimmers_seen, demo::CountNpcs(kSwimmer));

	if (state == 1001)
	{
		if (!run->death_state_seen)
		{
			run->death_state_seen = true;
			run->helpers_gone_at_death = demo::CountNpcs(kSwimmer) == 0 && demo::CountNpcs(kBlock) == 0 && demo::CountNpcs(kBlockSource) == 0;
			run->last_sink_target = body.target_x;
		}
		else
		{
			if (body.target_x != run->last_sink_target - 0x200)
				run->sinking_left = false;
			run->last_sink_target = body.target_x;
		}
		if (std::abs(body.x - body.target_x) > 0x200)
			run->sinking_left = false;
	}
	if (gTS.mode != TS_MODE_IDLE && GetNPCFlag(kWonFlag))
		run->death_event_seen = true;
	run->last_state = state;

	run->last_swimmers = demo::CountNpcs(kSwimmer);
	run->last_bolts = demo::CountNpcs(kBolt);
	run->last_blocks = demo::CountNpcs(kBlock) + demo::CountNpcs(kBlockSource);
	run->last_state_in_arena = state;
}

bool NoBoss()
{
	if (gBoss[0].npc_code != 0)
		return false;
	for (int part = 1; part < BOSS_MAX; ++part)
		if (gBoss[part].state != 0)
			return false;
	return true;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (run->phase != Fight::DONE && frame - run->phase_frame > kPhaseLimit)
	{
		run->stuck = "phase " + std::to_string(run->phase) + ", stage " + std::to_string(gStageNo) + ", boss state " + std::to_string(gBoss[0].action_no) + ", life " + std::to_string(gBoss[0].life);
		Enter(run, Fight::DONE, frame);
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
		WatchArena(run);
	}

	switch (run->phase)
	{
	case Fight::WALK:
		if (run->walk.Step(pilot, kDoorX, kArenaStage))
			Enter(run, Fight::FIGHT, frame);
		break;
	case Fight::FIGHT:
		pilot->AnswerScript();
		if (demo::PlayerInControl(kHallStage))
		{
			run->arrived_at_door = gMC.x == kDoorX && gMC.y == 12 * demo::kTile;
			run->boss_gone = NoBoss();
			Enter(run, Fight::BACK_IN_HALL, frame);
		}
		else if (demo::PlayerInControl(kArenaStage))
		{
			FightStep(pilot, frame);
		}
		break;
	case Fight::BACK_IN_HALL:
		// The door again: its event says the torrent is still, and the
		// player stays in the hall.
		if (run->look.Step(pilot, kDoorX))
		{
			run->door_kept_shut = gStageNo == kHallStage && demo::PlayerInControl(kHallStage);
			Enter(run, Fight::DONE, frame);
			headless::ScheduleQuit(frame + 1);
		}
		if (gStageNo != kHallStage)
			run->door_kept_shut = false;
		break;
	case Fight::DONE:
		break;
	}
	pilot->Apply();
}

} // namespace

TEST(SwimmerFight, TheBossIsFoughtAndBeatenInItsArena)
{
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 80000);

	ASSERT_EQ(run.stuck, "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.phase, Fight::DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.walk.MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.start_ok) << run.start_text;

	// Every release ends as its wait passes 50: 50 frames in state 101 (the
	// wait starts at 1), the last one perhaps cut short by the death.
	ASSERT_GE(run.releases.size(), 3u);
	EXPECT_FALSE(run.release_overran);
	for (size_t i = 0; i + 1 < run.releases.size(); ++i)
		EXPECT_EQ(run.releases[i], 50) << "release " << i + 1;
	EXPECT_GT(run.swimmers_seen, 0);

	// The passes alternate, the first to the right; each starts at its edge
	// (rightward at the player's height) and ends past its turning line,
	// turned about; only the leftward ones fire, three bolts each.
	ASSERT_GE(run.passes.size(), 2u);
	for (size_t i = 0; i < run.passes.size(); ++i)
	{
		SCOPED_TRACE("pass " + std::to_string(i + 1));
		const Pass &p = run.passes[i];
		const bool rightward = i % 2 == 0;
		EXPECT_EQ(p.direction, rightward ? FACING_RIGHT : FACING_LEFT);
		EXPECT_EQ(p.start_x, rightward ? 0x1E000 : 0x5A000);
		// The boss reads the player's height after his move and before the
		// map sets him back onto the floor: within a pixel or two of it.
		if (rightward)
		{
			EXPECT_LE(std::abs(p.start_y - p.player_y), 0x400) << p.start_y << " " << p.player_y;
		}
		if (!p.ended)
		{
			EXPECT_EQ(i + 1, run.passes.size()) << "only the last pass ends by the death";
			continue;
		}
		EXPECT_EQ(p.turned_to, rightward ? FACING_LEFT : FACING_RIGHT);
		if (rightward)
		{
			EXPECT_GT(p.end_x, 0x5A000);
			EXPECT_EQ(p.bolts, 0);
		}
		else
		{
			EXPECT_LT(p.end_x, 0x22000);
			EXPECT_GT(p.frames, 300);
			EXPECT_EQ(p.bolts, 3);
		}
	}
	EXPECT_GT(run.bolts_seen, 0);

	// The death: the event, the dying state with the small swimmers gone, the
	// tremble away to the left; by the last frame in the arena no swimmer,
	// bolt or block is left.
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(run.death_state_seen);
	EXPECT_TRUE(run.helpers_gone_at_death);
	EXPECT_TRUE(run.sinking_left);
	EXPECT_EQ(run.last_state_in_arena, 1001);
	EXPECT_EQ(run.last_swimmers, 0);
	EXPECT_EQ(run.last_bolts, 0);
	EXPECT_EQ(run.last_blocks, 0);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));

	// Back in the hall at the fifth door, with no boss; the door stays shut.
	EXPECT_TRUE(run.arrived_at_door);
	EXPECT_TRUE(run.boss_gone);
	EXPECT_TRUE(run.door_kept_shut);
	EXPECT_TRUE(demo::SaysItIsClosed(run.look, 415));
	EXPECT_EQ(gStageNo, kHallStage);
	std::printf("boss beaten after %zu passes and %zu releases; the player was hit %d times\n", run.passes.size(), run.releases.size(), run.hits_taken);
}
