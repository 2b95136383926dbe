// The frog fought through the whole program on the built data: a new game
// (whose test-only opening gives the Blaster and sends the player to the
// trial hall), the hall's second door, the bog, the marker that starts the
// fight, a fight with real bullets until it dies, and the way back to the
// hall. Checked: the boss waits unseen at its start before the fight, comes
// in through the script's states 10, 20 and 100 with its parts in place,
// its mouth takes bullets only during a volley, every volley ends after its
// sixteenth shot or once more than 90 life is lost in it, every third
// volley leads to the high jump, the death event runs, afterwards no part,
// no shot and no small frog is left, and back in the hall its door stays
// shut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Boss.h"
#include "BossLife.h"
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
constexpr int kInsideX = 17 * demo::kTile;   // past the marker at column 19
constexpr int kBackDoorX = 30 * demo::kTile; // the reed hut's door
constexpr int kHallStage = 44;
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
	demo::BossRun run{kArenaDoorX, kArenaStage, kInsideX, kBackDoorX};
	bool set_up_seen = false;
	bool set_up_ok = false;
	std::vector<int> entrance; // the states until the fight's first
	bool parts_placed = false; // the parts alive and in place as it appears
	bool mouth_shootable_wrong = false;
	bool life_bar_seen = false; // on part 0, full at 300, once the fight is on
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
	bool left_over_checked = false;
	int parts_left = 0;
	std::vector<int> npcs_left; // of the types of kLeftOverTypes
	bool door_shut_seen = false;
	int hits_taken = 0;
};

constexpr int kLeftOverTypes[] = {kShotType, kBigFrog, kSmallFrog, kVanishedType, kSmokeType};

// The parts as the script's state 10 makes them: the mouth passing its
// damage on beside the open mouth (frame 3, facing right), the block on
// the body, both hurting on contact. They are placed after the frame's fall
// of 0x40, and then the floor puts the body and the block (its box the
// body's) back at the start; the mouth, clear of the floor, stays.
bool PartsInPlace()
{
	const NPCHAR &body = gBoss[0];
	const NPCHAR &mouth = gBoss[1];
	const NPCHAR &block = gBoss[2];
	return mouth.state == (STATE_ALIVE | NPC_STATE_PASS_DAMAGE) && block.state == STATE_ALIVE && body.x == kStartX && body.y == kStartY && mouth.x == kStartX + 0x3000 && mouth.y == kStartY + 0x40 - 0x2000 && block.x == kStartX && block.y == kStartY && mouth.contact_damage == 5 && block.contact_damage == 5 && mouth.event_no == 1000;
}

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
		if (run->entrance.empty() || (run->entrance.back() != body.action_no && run->entrance.back() != 101))
		{
			run->entrance.push_back(body.action_no);
			if (body.action_no == 11)
				run->parts_placed = PartsInPlace();
		}
		if (body.action_no == 101 && gBL.shown && gBL.life == &body.life && gBL.max_life == 300)
			run->life_bar_seen = true;
		if (body.action_no >= 100 && body.action_no < 130 && ((gBoss[1].attr_bits & NPC_ATTR_SHOOTABLE) != 0) != (body.action_no == 113))
			run->mouth_shootable_wrong = true;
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
	// What the fight left in the arena, once the player has control again.
	if (!run->left_over_checked && run->run.phase() > demo::BossRun::AFTER && gStageNo == kArenaStage)
	{
		run->left_over_checked = true;
		run->gap_open_after = GetAttribute(kGapColumn, 12) == 0 && GetAttribute(kGapColumn, 13) == 0;
		for (const NPCHAR &part : gBoss)
			run->parts_left += (part.state & STATE_ALIVE) ? 1 : 0;
		for (int type : kLeftOverTypes)
			run->npcs_left.push_back(demo::CountNpcs(type));
	}
	run->run.Step(pilot, frame, FightStep);
	if (gStageNo == kHallStage && run->run.phase() == demo::BossRun::HALL_DOOR)
		for (const char *line : gTextScriptLine)
			if (std::string(line).find("No croak") != std::string::npos)
				run->door_shut_seen = true;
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
	// The script sets 10, 20 and 100; each moves on in the boss's next frame.
	EXPECT_EQ(run.entrance, (std::vector<int>{0, 10, 11, 20, 21, 100, 101})) << "smoke, flicker, fight";
	EXPECT_TRUE(run.parts_placed);
	EXPECT_TRUE(run.life_bar_seen);
	EXPECT_FALSE(run.mouth_shootable_wrong) << "the mouth took bullets outside a volley";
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
	ASSERT_TRUE(run.left_over_checked);
	EXPECT_TRUE(run.gap_open_after);
	EXPECT_EQ(run.parts_left, 0);
	for (size_t i = 0; i < run.npcs_left.size(); ++i)
		EXPECT_EQ(run.npcs_left[i], 0) << "type " << kLeftOverTypes[i];

	// Back in the hall, its door to the bog only says that the frog is gone.
	EXPECT_EQ(gStageNo, kHallStage);
	EXPECT_TRUE(run.door_shut_seen);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, 412));
	int cut_short = 0;
	for (const Volley &v : run.volleys)
		cut_short += v.ended && v.shots_left > 0 ? 1 : 0;
	std::printf("boss beaten %lu frames into the run after %zu volleys (%d cut short by damage); the player was hit %d times\n", run.run.DeathFrame(), run.volleys.size(), cut_short, run.hits_taken);
}
