// The warden fought through the whole program on the built data, with
// scripted input alone: a new game (whose test-only opening gives the
// Blaster and sends the player to the trial hall), the hall's save stone
// and the chest by its door at column 40 (the Machine Gun and a life
// capsule), the seal hall, the marker that drops the boss, and a fight with
// real bullets until its second death, as the walk of the whole adventure
// fights it (demo::WardenFighter); then the way back to the hall and its
// closed door. Checked: the player arrives with the chest's gifts; every
// part stands where the set-up puts it before the fight; the drop comes
// down over the player; the transformation begins only at life 0 and gives
// 1200 life; the circling ends only on the top side with its countdown
// over, past the middle; the death begins only at life 0 in the late phase;
// the death event runs twice, told apart by its flag; afterwards no part
// and nothing it spawned is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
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
#include "SecondActSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kArenaStage = 87;
constexpr int kHallDoorX = 40 * demo::kTile;
constexpr int kArenaDoorX = 8 * demo::kTile;
constexpr int kInsideX = 14 * demo::kTile; // past the marker at column 12
// The Machine Gun at its first level wears both of the warden's lives down
// in about 15000 frames, more than most fights take; 40000 says it is
// stuck.
constexpr unsigned long kFightFrames = 40000;
constexpr int kChestX = 41 * demo::kTile; // by the door, on the hall's floor
constexpr int kChestFlag = 660;
constexpr int kChestType = 15;
constexpr int kOpenChestType = 21;
// What the player carries in from the hall: 3 life, the stone's 24 and the
// chest's capsule 15.
constexpr int kLifeFromTheHall = 3 + 24 + 15;
constexpr int kStartX = 0x28000;
constexpr int kStartY = -0x8000;
constexpr int kWonFlag = 1018;
constexpr int kFirstDeathFlag = 1019;
// Everything the boss spawns, and what those leave behind (312: the
// archers' arrows).
constexpr int kSpawned[] = {270, 312, 332, 333, 339, 342, 343, 344, 345, 346, 348, 350, 353};
constexpr int kVanishedType = 3;
constexpr int kSmokeType = 4;

struct Change
{
	int from, to;
	int life_before; // part 0's life on the frame before the change
	int life;        // and on the frame of it
	int counter1_before;
	int x; // part 0's x on the frame of the change
};

struct Fight
{
	demo::BossRun run{kHallDoorX, kArenaStage, kInsideX, kArenaDoorX};
	bool set_up_seen = false;
	bool set_up_ok = false;
	int arrival_max_life = 0;
	bool arrived_with_machine_gun = false;
	bool healing_token = false;
	bool drop_over_player = false;
	int last_state = -1;
	int prev_life = 0;
	int prev_counter1 = 0;
	std::vector<Change> changes;
	std::map<int, int> most; // the most alive at once, by spawned type
	int death_event_runs_first = 0;
	int death_event_runs_second = 0;
	bool script_was_idle = true;
	bool flag_set_by_first_run = false;
	int hits_taken = 0;
	int prev_player_life = 0;
	int least_life = 0; // the player's least life in the fight
	demo::WardenFighter fighter;
	int damage[3] = {0, 0, 0}; // life lost in the first, circling and late phases
	int max_life = 0;
	int late_smoke = -1; // fresh puffs on the frame the late phase began
	bool late_smoke_from_slot_0 = false;
	int after_frames = 0;
	bool after_checked = false;
	bool parts_gone = false;
	std::vector<int> left_over;
};

// Every part as the set-up puts it, while the boss waits for the script.
bool SetUpAtStart()
{
	const NPCHAR *b = gBoss;
	return b[0].action_no == 1 && b[0].x == kStartX && b[0].y == kStartY && b[0].life == 800 && b[1].x == kStartX - 0x3000 && b[2].x == kStartX + 0x3000 && b[1].y == kStartY - 0x4800 && b[2].y == kStartY - 0x4800 && b[3].x == kStartX && b[3].y == kStartY && b[4].y == kStartY - 0x5800 && b[5].y == kStartY && b[1].life == 10000 && b[2].life == 10000;
}

// The token of healing on the east ledge, there for a player fighting
// without help: checkable, event 330, standing on the ledge at (39, 14).
bool HealingTokenOnTheEastLedge()
{
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == 13 && npc.event_no == 330 && (npc.attr_bits & NPC_ATTR_CHECKABLE) && npc.x / demo::kTile == 39 && npc.y / demo::kTile == 14)
			return true;
	return false;
}

// The 256 puffs that open the late phase, spawned this frame (none has run
// its first frame yet) into the first free slots from slot 0: no slot below
// the last of them is free.
void CountLateSmoke(Fight *run)
{
	int fresh = 0;
	int last = -1;
	for (int slot = 0; slot < NPC_MAX; ++slot)
		if ((gNPC[slot].state & STATE_ALIVE) && gNPC[slot].npc_code == kSmokeType && gNPC[slot].action_no == 0)
		{
			++fresh;
			last = slot;
		}
	run->late_smoke = fresh;
	run->late_smoke_from_slot_0 = true;
	for (int slot = 0; slot < last; ++slot)
		run->late_smoke_from_slot_0 = run->late_smoke_from_slot_0 && (gNPC[slot].state & STATE_ALIVE);
}

// The life the player lost since the last frame, by the boss's phase, and
// his least life.
void CountDamage(Fight *run)
{
	run->max_life = std::max<int>(run->max_life, gMC.max_life);
	if (run->prev_player_life == 0)
		run->least_life = gMC.life;
	if (run->prev_player_life > gMC.life)
	{
		const int state = gBoss[0].action_no;
		++run->hits_taken;
		run->damage[state < 220 ? 0 : (state < 400 ? 1 : 2)] += run->prev_player_life - gMC.life;
	}
	run->prev_player_life = gMC.life;
	run->least_life = std::min<int>(run->least_life, gMC.life);
}

void CheckAfter(Fight *run)
{
	run->after_checked = true;
	run->parts_gone = true;
	for (const NPCHAR &part : gBoss)
		run->parts_gone = run->parts_gone && part.state == 0;
	for (int type : kSpawned)
		if (demo::CountNpcs(type) != 0)
			run->left_over.push_back(type);
	for (int type : {kVanishedType, kSmokeType})
		if (demo::CountNpcs(type) != 0)
			run->left_over.push_back(type);
}

void Watch(Fight *run)
{
	const NPCHAR &boss = gBoss[0];
	if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
	{
		run->set_up_seen = true;
		run->set_up_ok = SetUpAtStart();
		run->arrival_max_life = gMC.max_life;
		for (const ARMS_SLOT &arms : gArmsData)
			run->arrived_with_machine_gun = run->arrived_with_machine_gun || arms.arms_code == demo::kMachineGun;
		run->healing_token = HealingTokenOnTheEastLedge();
	}
	// The death event: each start of a script while part 0's life is 0 in
	// the fight (the script may already have set its first state).
	const bool running = gTS.mode != TS_MODE_IDLE;
	if (running && run->script_was_idle && (boss.state & STATE_ALIVE) && boss.life == 0 && boss.action_no >= 100)
	{
		if (boss.action_no < 300)
			++run->death_event_runs_first;
		else
			++run->death_event_runs_second;
	}
	run->script_was_idle = !running;
	if (GetNPCFlag(kFirstDeathFlag) && boss.action_no >= 220 && boss.action_no < 1000)
		run->flag_set_by_first_run = true;
	if (!(boss.state & STATE_ALIVE))
		return;
	for (int type : kSpawned)
		run->most[type] = std::max(run->most[type], demo::CountNpcs(type));
	const int state = boss.action_no;
	if (state != run->last_state)
	{
		run->changes.push_back({run->last_state, state, run->prev_life, boss.life, run->prev_counter1, boss.x});
		if (state == 101)
			run->drop_over_player = boss.x == gMC.x;
		if (run->last_state == 420 && state == 421)
			CountLateSmoke(run);
	}
	run->last_state = state;
	run->prev_life = boss.life;
	run->prev_counter1 = boss.counter1;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage)
	{
		CountDamage(run);
		Watch(run);
		if (run->run.phase() == demo::BossRun::AFTER && !run->after_checked && ++run->after_frames > 290)
			CheckAfter(run);
	}
	run->run.Step(pilot, frame, [run](demo::Pilot *p, unsigned long f) { run->fighter.Step(p, f); });
}

} // namespace

TEST(WardenFight, TheWardenIsFoughtAndBeatenInTheSealHall)
{
	Fight run;
	run.run.OpenOnTheWay(kChestX);
	run.run.PhaseLimit(kFightFrames);
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 150000);

	ASSERT_EQ(run.run.Stuck(), "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.run.phase(), demo::BossRun::DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.arrival_max_life, kLifeFromTheHall) << "the stone's and the chest's life";
	EXPECT_TRUE(run.arrived_with_machine_gun) << "no Machine Gun from the chest";
	EXPECT_TRUE(run.set_up_ok) << "the warden was not set up in its places before the fight";
	EXPECT_TRUE(run.drop_over_player);
	EXPECT_TRUE(run.healing_token) << "no token of healing on the east ledge";

	int circling_ends = 0;
	for (const Change &c : run.changes)
	{
		SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to) + ", life " + std::to_string(c.life_before) + " then " + std::to_string(c.life));
		// The bullet that takes the last life starts the death event, which
		// sets its state in the same frame: the life is 0 at the change.
		if (c.to == 220)
		{
			EXPECT_LT(c.from, 220);
			EXPECT_EQ(c.life, 0) << "transformed before its life ran out";
		}
		if (c.from == 220)
		{
			// 220 runs into its fall, landing at once when it was on the floor.
			EXPECT_TRUE(c.to == 221 || c.to == 222);
			EXPECT_LE(c.life, 1200);
			EXPECT_GT(c.life, 1200 - 20);
		}
		if (c.to == 1000)
		{
			EXPECT_GE(c.from, 421);
			EXPECT_LE(c.from, 428);
			EXPECT_EQ(c.life, 0) << "died before its life ran out";
		}
		if (c.to == 400)
		{
			++circling_ends;
			EXPECT_EQ(c.from, 313);
			EXPECT_LE(c.counter1_before, 1);
			EXPECT_GT(c.x, 0x26000);
			EXPECT_LT(c.x, 0x2A000);
		}
	}
	EXPECT_EQ(circling_ends, 1);
	// The phases in their order, each by the first state seen of it (a state
	// the script sets shows for a frame, or runs into the next at once).
	std::vector<int> phases;
	for (const Change &c : run.changes)
		for (int s : {101, 203, 220, 301, 311, 401, 411, 421, 1000, 1002})
			if (c.to == s && std::find(phases.begin(), phases.end(), s) == phases.end())
				phases.push_back(s);
	EXPECT_EQ(phases, (std::vector<int>{101, 203, 220, 301, 311, 401, 411, 421, 1000, 1002}));

	EXPECT_EQ(run.late_smoke, 256) << "the late phase's burst of smoke";
	EXPECT_TRUE(run.late_smoke_from_slot_0) << "the burst left a free slot below its last puff";

	EXPECT_EQ(run.death_event_runs_first, 1);
	EXPECT_EQ(run.death_event_runs_second, 1);
	EXPECT_TRUE(run.flag_set_by_first_run);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));
	for (int type : {332, 333, 342, 343, 344, 346, 348, 350, 353})
		EXPECT_GT(run.most[type], 0) << "type " << type << " was never spawned";

	ASSERT_TRUE(run.after_checked);
	EXPECT_TRUE(run.parts_gone) << "a part of the warden is left";
	EXPECT_EQ(run.left_over, std::vector<int>{}) << "something it spawned is left";

	// Back in the hall at its door at column 40, which now says it is closed.
	EXPECT_EQ(gStageNo, 44);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, 419));
	// The chest stands open (flag 660 remembers it) when the hall is seen
	// again.
	EXPECT_TRUE(GetNPCFlag(kChestFlag));
	EXPECT_EQ(demo::CountNpcs(kChestType), 0);
	EXPECT_EQ(demo::CountNpcs(kOpenChestType), 1);
	for (int part = 1; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << "part " << part;
	std::printf("warden beaten %lu frames into the run; %zu state changes; the player was hit %d times, losing %d, "
				"%d and %d life in the three phases (his most life %d, his least %d; %d heals)\n",
		run.run.DeathFrame(), run.changes.size(), run.hits_taken, run.damage[0], run.damage[1], run.damage[2],
		run.max_life, run.least_life, run.fighter.Heals());
}
