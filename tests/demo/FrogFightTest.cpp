// The frog fought through the whole program on the built data: a new game
// (whose test-only opening gives the Blaster and sends the player to the
// trial hall), the hall's second door, the bog, the marker that starts the
// fight, and a fight with real bullets until it dies. Checked: the boss
// waits unseen at its start before the fight, every volley ends after its
// sixteenth shot or once more than 90 life is lost in it, every third
// volley leads to the high jump, the death event runs, and afterwards no
// part, no shot and no small frog is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Boss.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kArenaStage = 28;
constexpr int kArenaDoorX = 12 * demo::kTile;
constexpr int kInsideX = 17 * demo::kTile; // past the marker at column 19
constexpr int kArenaLeft = 2 * demo::kTile;
constexpr int kArenaRight = 20 * demo::kTile;
constexpr int kGapColumn = 22;
constexpr int kStartX = 0xC000;
constexpr int kStartY = 0x19000;
constexpr int kWonFlag = 1011;
constexpr int kShotType = 108;
constexpr int kBigFrog = 104;
constexpr int kSmallFrog = 110;
constexpr int kVanishedType = 3;
constexpr int kSmokeType = 4;

struct Volley
{
	int start_life;      // the life at its start, as the body keeps it
	bool ended = false;  // by the body itself, not by the death
	int life_at_end = 0; // the life its last frame saw
	int shots_left = 0;
};

struct Fight
{
	demo::BossRun run{kArenaDoorX, kArenaStage, kInsideX};
	bool set_up_seen = false;
	bool set_up_ok = false;
	bool gap_shut = false;
	int last_state = -1;
	int prev_life = 0; // the life at the end of the frame before
	std::vector<Volley> volleys;
	bool volley_overran = false;
	std::vector<int> high_jumps; // the volleys before each
	int small_frogs_seen = 0;
	int big_frogs_seen = 0;
	bool death_seen = false;
	bool death_event_seen = false;
	bool gap_open_after = false;
	int hits_taken = 0;
};

// The boss as it waits before the fight: at its start, unseen, its life
// full, its parts not yet alive.
bool SetUpAtStart()
{
	const NPCHAR &body = gBoss[0];
	return body.action_no == 0 && body.x == kStartX && body.y == kStartY && body.life == 300 && body.anim_frame == 0 && body.rect.right == 0 && gBoss[1].state == 0 && gBoss[2].state == 0;
}

bool GapShut()
{
	return GetAttribute(kGapColumn, 12) == 0x41 && GetAttribute(kGapColumn, 13) == 0x41;
}

// The fight: behind the frog while it rests and hops, so that it turns to
// the player and opens its mouth; in front of the open mouth, jumping to
// its height and shooting.
void FightStep(demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	const int facing = body.direction == FACING_LEFT ? -1 : 1;
	const bool volley = body.action_no >= 110 && body.action_no < 120;
	// The Blaster reaches about four tiles: three from the mouth.
	int goal = volley ? body.x + facing * (0x3000 + 3 * demo::kTile) : body.x - facing * 6 * demo::kTile;
	goal = std::max(goal, kArenaLeft);
	goal = std::min(goal, kArenaRight);
	const bool there = pilot->WalkTo(goal, 0x1000, false);
	if (volley && (there || std::abs(gMC.x - goal) < 0x1800))
	{
		pilot->Hold(body.x < gMC.x ? KEY_LEFT : KEY_RIGHT);
		pilot->Jump();
	}
	if (frame % 4 == 0)
		pilot->Tap(demo::kKeyX);
}

void Watch(Fight *run)
{
	const NPCHAR &body = gBoss[0];
	if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
	{
		run->set_up_seen = true;
		run->set_up_ok = SetUpAtStart();
	}
	if (body.state & STATE_ALIVE)
	{
		// The behaviour of a frame sees the life the frame before left.
		if (body.action_no == 113 && run->last_state != 113)
			run->volleys.push_back({body.target_x});
		else if (body.action_no == 113 && run->prev_life < body.target_x - 90)
			run->volley_overran = true;
		if (body.action_no == 114 && run->last_state == 113)
		{
			Volley &v = run->volleys.back();
			v.ended = true;
			v.life_at_end = run->prev_life;
			v.shots_left = body.counter1;
		}
		if (body.action_no == 120 && run->last_state != 120)
		{
			int ended = 0;
			for (const Volley &v : run->volleys)
				ended += v.ended ? 1 : 0;
			run->high_jumps.push_back(ended);
		}
		if (body.action_no == 100 && GapShut())
			run->gap_shut = true;
		if (body.action_no == 130)
			run->death_seen = true;
		run->last_state = body.action_no;
		run->prev_life = body.life;
	}
	run->small_frogs_seen = std::max(run->small_frogs_seen, demo::CountNpcs(kSmallFrog));
	run->big_frogs_seen = std::max(run->big_frogs_seen, demo::CountNpcs(kBigFrog));
	if (gTS.mode != TS_MODE_IDLE && GetNPCFlag(kWonFlag))
		run->death_event_seen = true;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage)
	{
		// The player is kept alive: the test is of the boss, not of dodging.
		if (gMC.life < gMC.max_life)
		{
			++run->hits_taken;
			gMC.life = gMC.max_life;
		}
		Watch(run);
	}
	const bool was_done = run->run.phase() == demo::BossRun::DONE;
	run->run.Step(pilot, frame, FightStep);
	if (!was_done && run->run.phase() == demo::BossRun::DONE)
		run->gap_open_after = GetAttribute(kGapColumn, 12) == 0 && GetAttribute(kGapColumn, 13) == 0;
}

} // namespace

TEST(FrogFight, TheBossIsFoughtAndBeatenInItsArena)
{
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 40000);

	ASSERT_EQ(run.run.Stuck(), "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.run.phase(), demo::BossRun::DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.run.Walk().MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the boss was not waiting at its start before the fight";
	EXPECT_TRUE(run.gap_shut) << "the way out stayed open during the fight";

	// Every volley ends after its sixteenth shot or once more than 90 life
	// is lost in it, and none goes on past that; the death may cut the last
	// one short.
	ASSERT_GE(run.volleys.size(), 3u);
	EXPECT_FALSE(run.volley_overran);
	for (size_t i = 0; i < run.volleys.size(); ++i)
	{
		SCOPED_TRACE("volley " + std::to_string(i + 1));
		const Volley &v = run.volleys[i];
		if (!v.ended)
		{
			EXPECT_EQ(i + 1, run.volleys.size()) << "only the last volley ends by the death";
			continue;
		}
		EXPECT_TRUE(v.shots_left == 0 || v.life_at_end < v.start_life - 90) << "shots left " << v.shots_left << ", life " << v.start_life << " to " << v.life_at_end;
	}
	// A high jump after every third volley, with small frogs dropped.
	ASSERT_FALSE(run.high_jumps.empty());
	for (size_t i = 0; i < run.high_jumps.size(); ++i)
		EXPECT_EQ(run.high_jumps[i], 3 * static_cast<int>(i + 1));
	EXPECT_GT(run.small_frogs_seen, 0);
	EXPECT_GT(run.big_frogs_seen, 0);

	EXPECT_TRUE(run.death_seen);
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));
	EXPECT_TRUE(run.gap_open_after);

	for (int part = 0; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << "part " << part;
	for (int type : {kShotType, kBigFrog, kSmallFrog, kVanishedType, kSmokeType})
		EXPECT_EQ(demo::CountNpcs(type), 0) << "type " << type;
	EXPECT_EQ(gStageNo, kArenaStage);
	std::printf("boss beaten %lu frames into the run after %zu volleys; the player was hit %d times\n", run.run.DeathFrame(), run.volleys.size(), run.hits_taken);
}
