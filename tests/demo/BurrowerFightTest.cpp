// The Burrower fought through the whole program on the built data: a new
// game (whose test-only opening gives the Blaster and sends the player to
// the trial hall), the hall's first door, the dunes, the marker that wakes
// the boss, and a fight with real bullets until it dies; then the way back
// to the hall and its closed door. Checked: the boss stands at its home
// before the fight, every end of a rise goes on into the first or the
// second phase by the life at that moment, the death event runs, and
// afterwards no part and none of its shots is left; the way back sets the
// player down at the hall's first door, which then says it is closed.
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
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kArenaStage = 10;
constexpr int kHallStage = 44;
constexpr int kArenaDoorX = 8 * demo::kTile;
constexpr int kBackDoorX = 198 * demo::kTile;
constexpr int kClosedEvent = 411;
constexpr int kInsideX = 210 * demo::kTile; // past the marker at column 204
constexpr int kStrengthFlag = 1000;
constexpr int kHomeX = 219 * demo::kTile;
constexpr int kHomeY = 16 * demo::kTile;
constexpr int kWonFlag = 1010;
constexpr int kShotType = 48;
constexpr int kVanishedType = 3;
constexpr int kSmokeType = 4;

struct Rise
{
	int life;  // at the end of the rise
	int state; // the state it went on into
};

struct Fight
{
	demo::BossRun run{kArenaDoorX, kArenaStage, kInsideX, kBackDoorX};
	bool set_up_seen = false;
	bool set_up_ok = false;
	int last_state = -1;
	std::vector<Rise> rises;
	bool dying_seen = false;
	bool death_event_seen = false;
	int hits_taken = 0;
	// What the fight left in the dunes, once the player has control again.
	bool left_over_checked = false;
	int parts_left = 0;
	int shots_left = -1, vanished_left = -1, smoke_left = -1;
};

// Every part of the boss as it stands before the fight.
bool SetUpAtHome()
{
	const NPCHAR *b = gBoss;
	return b[0].action_no == 0 && b[0].x == kHomeX && b[0].y == kHomeY && b[0].life == 400 && b[3].x == kHomeX - 0x2000 && b[4].x == kHomeX + 0x2000 && b[3].y == kHomeY && b[4].y == kHomeY && b[5].x == kHomeX && b[5].y == kHomeY && b[1].y == kHomeY - 0x800 && b[2].y == kHomeY - 0x800;
}

// The fight: under the body while it is up in the first phase, shooting
// up; level with it, a few tiles away, in the second.
void FightStep(demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	const bool legs = body.action_no >= 110;
	int goal = body.x;
	if (legs)
		goal = body.x + (gMC.x < body.x ? -5 : 5) * demo::kTile;
	goal = std::max(goal, 199 * demo::kTile);
	goal = std::min(goal, 227 * demo::kTile);
	const bool there = pilot->WalkTo(goal, 0x1800, false);
	if (legs)
	{
		if (there || std::abs(gMC.x - goal) < 0x2000)
			pilot->Hold(body.x < gMC.x ? KEY_LEFT : KEY_RIGHT);
	}
	else
		pilot->Hold(KEY_UP);
	if (frame % 4 == 0)
		pilot->Tap(demo::kKeyX);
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
		const NPCHAR &body = gBoss[0];
		// Once the arrival has faded in, the boss has stood a while at home.
		if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
		{
			run->set_up_seen = true;
			run->set_up_ok = SetUpAtHome();
		}
		if (body.state & STATE_ALIVE)
		{
			if (run->last_state == 30 && body.action_no != 30)
				run->rises.push_back({body.life, body.action_no});
			if (body.action_no == 150)
				run->dying_seen = true;
			run->last_state = body.action_no;
		}
		if (gTS.mode != TS_MODE_IDLE && GetNPCFlag(kWonFlag))
			run->death_event_seen = true;
	}
	// Shots that vanished on the sand linger 100 frames as placeholders: the
	// run's 300 frames after the death outlast them.
	if (!run->left_over_checked && run->run.phase() > demo::BossRun::AFTER && gStageNo == kArenaStage)
	{
		run->left_over_checked = true;
		for (const NPCHAR &part : gBoss)
			run->parts_left += part.state != 0 ? 1 : 0;
		run->shots_left = demo::CountNpcs(kShotType);
		run->vanished_left = demo::CountNpcs(kVanishedType);
		run->smoke_left = demo::CountNpcs(kSmokeType);
	}
	run->run.Step(pilot, frame, FightStep);
}

} // namespace

TEST(BurrowerFight, TheBossIsFoughtAndBeatenInItsArena)
{
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 60000);

	ASSERT_EQ(run.run.Stuck(), "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.run.phase(), demo::BossRun::DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_TRUE(GetNPCFlag(kStrengthFlag));
	EXPECT_EQ(run.run.Walk().MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the boss was not at its home before the fight";

	// Every end of a rise: the first phase above 280 life, the legs at or
	// below it, and the legs only once.
	ASSERT_FALSE(run.rises.empty());
	int to_legs = 0;
	for (const Rise &rise : run.rises)
	{
		if (rise.state == 110)
		{
			++to_legs;
			EXPECT_LE(rise.life, 280);
		}
		else
		{
			EXPECT_EQ(rise.state, 40);
			EXPECT_GT(rise.life, 280);
		}
	}
	EXPECT_EQ(to_legs, 1);
	EXPECT_TRUE(run.dying_seen);
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));

	// Before the player leaves the dunes.
	ASSERT_TRUE(run.left_over_checked);
	EXPECT_EQ(run.parts_left, 0);
	EXPECT_EQ(run.shots_left, 0);
	EXPECT_EQ(run.vanished_left, 0);
	EXPECT_EQ(run.smoke_left, 0); // the death's smoke has cleared

	// Back in the hall at its first door, which now only says that the sand
	// lies still.
	EXPECT_EQ(gStageNo, kHallStage);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, kClosedEvent));
	std::printf("boss beaten %lu frames into the run; the player was hit %d times\n", run.run.DeathFrame(), run.hits_taken);
}
