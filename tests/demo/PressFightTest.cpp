// The press fought through the whole program on the built data: a new game
// (whose test-only opening gives the Blaster and sends the player to the
// trial hall), the hall's eighth door, the shaft, the marker that begins the
// fight, and a fight with real bullets and no help (no life given back, the
// Blaster at the level it came with): the pillars of light dodged, the
// flyers shot for their crystals, and bolts shot up from the bridge into the
// weak spot under the press, until it dies; then the way back to the hall
// and its closed door. Checked: the press hangs at the top of the shaft
// with its parts under it before the fight; every row of the frame above it
// breaks only once the life is below its threshold, one row a frame, from
// row 8 up; the death event runs, the press shakes and drops through the
// bridge, which breaks, while the player stands clear on the ledge; and
// afterwards nothing it sent is left and only the put-away press remains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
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

constexpr int kArenaStage = 82;
constexpr int kHallDoorX = 36 * demo::kTile;
constexpr int kArenaDoorX = 3 * demo::kTile;
constexpr int kInsideX = 7 * demo::kTile; // past the marker at column 5
constexpr int kShaftX = 0x14000;
constexpr int kHangY = 0x9400;
constexpr int kWonFlag = 1017;
constexpr int kLifePerRow = 70;
constexpr int kBridgeRow = 14;
constexpr int kBlaster = 2;
constexpr int kFlyerType = 309;
constexpr int kStrikeType = 325;
// Everything the press sends, and what those turn into or leave behind.
constexpr int kSent[] = {309, 323, 325, 330, 3, 4};

// A row of the frame breaking: the rows' counter before and after, and
// the life the frame saw.
struct Break
{
	int from, to;
	int life;
	int life_before;   // the frame before
	bool broke_before; // a row broke the frame before too
	bool tiles_gone;
};

struct Fight
{
	demo::BossRun run{kHallDoorX, kArenaStage, kInsideX, kArenaDoorX};
	bool set_up_seen = false;
	bool set_up_ok = false;
	bool fight_parts_ok = false;
	int last_state = -1;
	int last_rows = 0;
	int prev_life = 0, prev_prev_life = 0;
	bool broke_last_frame = false;
	std::vector<Break> breaks;
	std::vector<int> states; // every state part 0 was seen in, in order, from the fight on
	bool death_event_seen = false;
	bool clear_at_drop = false;
	bool drop_seen = false;
	bool bridge_broken = false;
	int most_crawlers = 0, most_strikes = 0;
	int hits_taken = 0;
	int last_player_life = -1;
	int top_level = 0;
	int arrival_level = 0; // the Blaster's level on the first frame in the shaft
	int after_frames = 0;
	bool after_checked = false;
	std::vector<int> left_over;
	bool put_away = false;
};

bool RowGone(int row)
{
	for (int column = 8; column <= 12; ++column)
		if (gMap.tiles[row * gMap.width + column] != 0)
			return false;
	return true;
}

// The press and its parts as they hang before the fight.
bool SetUpAtTop()
{
	const NPCHAR *b = gBoss;
	return b[0].action_no == 11 && b[0].x == kShaftX && b[0].y == kHangY && b[0].life == 700 && b[1].x == kShaftX - 0x3000 && b[1].y == kHangY + 0x6800 && b[2].x == kShaftX + 0x3000 && b[2].y == kHangY + 0x6800 && b[3].x == kShaftX && b[3].y == kHangY + 0x5000 && b[1].state == 0 && b[2].state == 0 && b[3].state == 0;
}

void CheckAfter(Fight *run)
{
	run->after_checked = true;
	for (int type : kSent)
		if (demo::CountNpcs(type) != 0)
			run->left_over.push_back(type);
	const NPCHAR *b = gBoss;
	run->put_away = b[0].action_no == 6 && b[0].x == 0 && b[0].y == 0 && b[1].state == 0 && b[2].state == 0 && !(b[3].attr_bits & NPC_ATTR_SHOOTABLE);
	for (int part = 4; part < BOSS_MAX; ++part)
		run->put_away = run->put_away && b[part].state == 0;
}

// An awake flyer level with the player and near him, or none.
const NPCHAR *FlyerNear()
{
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == kFlyerType && npc.action_no >= 10 && std::abs(npc.x - gMC.x) < 4 * demo::kTile && std::abs(npc.y - gMC.y) < 0x1800)
			return &npc;
	return nullptr;
}

// The fight as a player fights it, with nothing but the Blaster he came
// with: while a pillar of light flickers or strikes under the press, stand
// clear of it on the bridge's left; a flyer coming level is shot, facing
// it (its crystals power the Blaster); otherwise under the press in the
// middle of the bridge, shooting up.
void FightStep(demo::Pilot *pilot, unsigned long frame)
{
	const bool shoot = frame % 4 == 0;
	if (demo::CountNpcs(kStrikeType) != 0)
	{
		pilot->WalkTo(kShaftX - 0x5000, 0x400, true);
		return;
	}
	if (const NPCHAR *flyer = FlyerNear())
	{
		if ((flyer->x < gMC.x) != (gMC.direction == FACING_LEFT))
			pilot->Hold(flyer->x < gMC.x ? KEY_LEFT : KEY_RIGHT);
		if (shoot)
			pilot->Tap(demo::kKeyX);
		return;
	}
	pilot->WalkTo(kShaftX, 0x200, true);
	pilot->Hold(KEY_UP);
	if (shoot)
		pilot->Tap(demo::kKeyX);
}

void Watch(Fight *run)
{
	const NPCHAR &body = gBoss[0];
	if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
	{
		run->set_up_seen = true;
		run->set_up_ok = SetUpAtTop();
	}
	const int state = body.action_no;
	if (state == 101 && run->last_state != 101)
	{
		run->fight_parts_ok = body.counter2 == 9 && gBoss[1].state == STATE_ALIVE && gBoss[2].state == STATE_ALIVE && gBoss[3].state == (STATE_ALIVE | NPC_STATE_PASS_DAMAGE);
		run->last_rows = body.counter2;
	}
	bool broke = false;
	if (state == 101 && body.counter2 != run->last_rows)
	{
		broke = true;
		run->breaks.push_back(
			{run->last_rows, body.counter2, run->prev_life, run->prev_prev_life, run->broke_last_frame,
				RowGone(body.counter2)});
		run->last_rows = body.counter2;
	}
	run->broke_last_frame = broke;
	if (state != run->last_state && (state >= 100 || !run->states.empty()))
		run->states.push_back(state);
	if (state == 510 && run->last_state != 510)
		run->clear_at_drop = gMC.x < 6 * demo::kTile;
	if (state == 510)
		run->drop_seen = true;
	if (run->drop_seen)
	{
		bool broken = true;
		for (int column = 7; column <= 13; ++column)
			broken = broken && gMap.tiles[kBridgeRow * gMap.width + column] == 0;
		run->bridge_broken = run->bridge_broken || broken;
	}
	if (gTS.mode != TS_MODE_IDLE && state >= 500 && body.life == 0)
		run->death_event_seen = true;
	run->most_crawlers = std::max(run->most_crawlers, demo::CountNpcs(323) + demo::CountNpcs(309));
	run->most_strikes = std::max(run->most_strikes, demo::CountNpcs(325));
	run->last_state = state;
	run->prev_prev_life = run->prev_life;
	run->prev_life = body.life;
}

// The player's hits and the Blaster's highest level: no life is given back
// and no level held.
void CountHits(Fight *run)
{
	if (run->last_player_life >= 0 && gMC.life < run->last_player_life)
		++run->hits_taken;
	run->last_player_life = gMC.life;
	for (const ARMS_SLOT &arms : gArmsData)
		if (arms.arms_code == kBlaster)
		{
			if (run->arrival_level == 0)
				run->arrival_level = arms.level;
			run->top_level = std::max(run->top_level, arms.level);
		}
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage)
	{
		CountHits(run);
		Watch(run);
		headless::ClearDrawLog();
		if (run->run.phase() == demo::BossRun::AFTER && !run->after_checked && ++run->after_frames > 290)
			CheckAfter(run);
	}
	run->run.Step(pilot, frame, FightStep);
}

} // namespace

TEST(PressFight, ThePressIsFoughtAndBeatenInItsShaft)
{
	Fight run;
	run.run.FightStates(100, 520);
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 60000);

	ASSERT_TRUE(demo::RanToTheEnd(run.run, result));
	EXPECT_EQ(run.run.Walk().MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the press did not hang at the top of the shaft before the fight";
	EXPECT_TRUE(run.fight_parts_ok);
	// Won with the Blaster at the level it came with, powered only by the
	// crystals of the flyers shot on the way: standing on the bridge, a level 1
	// bolt falls short of the weak spot.
	EXPECT_EQ(run.arrival_level, 1);
	EXPECT_GE(run.top_level, 2);

	// Rows 8 down to 1, each once its threshold was passed, one a frame.
	ASSERT_EQ(run.breaks.size(), 8u);
	int row = 9;
	for (const Break &b : run.breaks)
	{
		SCOPED_TRACE("row " + std::to_string(b.to) + ", life " + std::to_string(b.life));
		EXPECT_EQ(b.from, row);
		EXPECT_EQ(b.to, row - 1);
		EXPECT_LT(b.life, b.from * kLifePerRow);
		EXPECT_TRUE(b.broke_before || b.life_before >= b.from * kLifePerRow);
		EXPECT_TRUE(b.tiles_gone);
		--row;
	}
	EXPECT_GT(run.most_crawlers, 0);
	EXPECT_GT(run.most_strikes, 0);

	EXPECT_TRUE(run.death_event_seen);
	// The states the script sets (100, 500, 5) run on into the next one in
	// their first frame, before or after the frame's look.
	std::vector<int> states;
	for (int state : run.states)
		if (state != 100 && state != 500 && state != 5)
			states.push_back(state);
	EXPECT_EQ(states, (std::vector<int>{101, 501, 510, 520, 6}));
	EXPECT_TRUE(run.clear_at_drop) << "the player was on the bridge when the press dropped";
	EXPECT_TRUE(run.bridge_broken);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));
	ASSERT_TRUE(run.after_checked);
	EXPECT_EQ(run.left_over, std::vector<int>{}) << "something it sent is left";
	EXPECT_TRUE(run.put_away) << "the press was not put away after its drop";

	// Back in the hall at its eighth door, which now says it is closed.
	EXPECT_EQ(gStageNo, 44);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, 418));
	EXPECT_EQ(gBoss[0].npc_code, 0);
	for (int part = 1; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << "part " << part;
	std::printf("press beaten %lu frames into the run; the player was hit %d times, the Blaster reached level %d\n",
		run.run.DeathFrame(), run.hits_taken, run.top_level);
}
