// The husk fought through the whole program on the built data: a new game
// (whose test-only opening gives the Blaster and sends the player to the
// trial hall), the hall's seventh door, the void, the marker that shows its
// face and begins the fight, and a fight with real bullets, shot up into its
// open window from the gap beside the hit part below it, until it dies;
// then the way back to the hall and its closed door. Checked: every part
// stands where the set-up puts it before the fight; the face shows and the
// fight begins in stage 1; every drift ends only once its count is above
// 200 and it drifts right (or life is below 200) and picks the stage its
// count of drifts and the life give; stage 1 ends at its count 401 or once
// 50 life is lost in it, stage 2 at its count 401, once 150 is lost or
// below 200 life, stage 3 never; the death event runs and the death goes
// through its states; afterwards no part and nothing it launched is left.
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
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "Stage.h"
#include "TextScr.h"
#include "Triangle.h"

#include "DemoSupport.h"
#include "TrialHallSupport.h"

namespace
{

constexpr int kArenaStage = 68;
constexpr int kHallDoorX = 32 * demo::kTile;
constexpr int kArenaDoorX = 4 * demo::kTile;
constexpr int kInsideX = 10 * demo::kTile; // past the marker at column 8
constexpr int kStartX = 0x4A000;
constexpr int kStartY = 0xF000;
constexpr int kWonFlag = 1016;
constexpr int kBlaster = 2;
constexpr int kLastStageLife = 200;
// Under the window, left of the hit part below the body that blocks shots
// in the stages: a shot up from here meets the window first.
constexpr int kUnderWindowDx = -0x6000;
// Everything the husk launches, and what those leave behind.
constexpr int kLaunched[] = {282, 285, 286, 287, 288, 293};
// Each with the sheet it draws from: the void loads Witch and Reac2, and
// every stage Sym and Regu.
const std::vector<demo::Met> kLaunchedMet = {{282, 22, "block"}, {285, 22, "spiral"}, {286, 23, "spark"},
	{287, 23, "smoke"}, {288, 22, "bolt"}, {293, 22, "blast"}};
constexpr int kVanishedType = 3;
constexpr int kSmokeType = 4;

// A change of the controller's state, with what the frames before left.
struct Change
{
	int from, to;
	int wait;           // action_wait after the change (kept by it)
	int life_before;    // the life the changing frame saw
	int life_earlier;   // the life the frame before it saw
	int direction;      // the drift's direction that frame saw
	int count;          // counter1 after the change
	int stage_life = 0; // the life at the start of the stage that ends
};

struct Fight
{
	demo::BossRun run{kHallDoorX, kArenaStage, kInsideX, kArenaDoorX};
	bool set_up_seen = false;
	bool set_up_ok = false;
	bool face_shown = false;
	int last_state = -1;
	int prev_life = 0, prev_prev_life = 0, prev_direction = 0;
	int stage_life = 0;
	int stages_begun = 0;
	std::vector<Change> changes;
	bool death_event_seen = false;
	std::vector<int> death_states;
	int most_blocks = 0, most_spirals = 0, most_bolts = 0, most_blasts = 0;
	int hits_taken = 0;
	std::map<int, bool> drawn; // launched types seen drawn from their sheet
	// What is left in the arena 290 frames after the last part has gone.
	int after_frames = 0;
	bool after_checked = false;
	std::vector<int> left_over; // types still alive
	bool parts_gone = false;
};

// Everything the fight leaves in the arena once it is over.
void CheckAfter(Fight *run)
{
	run->after_checked = true;
	run->parts_gone = true;
	for (const NPCHAR &part : gBoss)
		run->parts_gone = run->parts_gone && part.state == 0;
	for (int type : kLaunched)
		if (demo::CountNpcs(type) != 0)
			run->left_over.push_back(type);
	for (int type : {kVanishedType, kSmokeType})
		if (demo::CountNpcs(type) != 0)
			run->left_over.push_back(type);
}

// Whether an NPC of `type` on its own ends within 50 frames.
bool EndsByItself(int type)
{
	NPCHAR npc = {};
	npc.state = STATE_ALIVE;
	npc.npc_code = type;
	for (int i = 0; i < 50 && (npc.state & STATE_ALIVE) && npc.npc_code == type; ++i)
		gpNpcFuncTbl[type](&npc);
	return !(npc.state & STATE_ALIVE) || npc.npc_code != type;
}

// Every part as it stands before the fight.
bool SetUpAtStart()
{
	const NPCHAR *b = gBoss;
	if (b[0].action_no != 10 || b[0].x != kStartX || b[0].y != kStartY || b[0].life != 700)
		return false;
	const struct
	{
		int part, x, y;
	} places[] = {{3, kStartX - 0x4800, kStartY + 0x800}, {4, kStartX - 0x4800, kStartY}, {5, kStartX + 0x5800, kStartY},
		{8, kStartX, kStartY - 0x4000}, {9, kStartX + 0x3800, kStartY}, {10, kStartX + 0x800, kStartY + 0x4000},
		{11, kStartX - 0x3800, kStartY + 0x800}};
	for (const auto &p : places)
		if (!(b[p.part].state & STATE_ALIVE) || b[p.part].x != p.x || b[p.part].y != p.y)
			return false;
	// The cores on their ellipse: 48 x 512 across, 80 x 512 up and down,
	// 0x1000 left of the body; halves 0, 0, 1, 1 and places 0, 128, 0, 128.
	const struct
	{
		int part, half, place;
	} cores[] = {{1, 0, 0}, {2, 0, 128}, {6, 1, 0}, {7, 1, 128}};
	for (const auto &c : cores)
	{
		const unsigned char angle = static_cast<unsigned char>(((c.place + (c.half != 0 ? 128 : 384)) / 2) % 256);
		if (b[c.part].x != kStartX + GetCos(angle) * 48 - 0x1000 || b[c.part].y != kStartY + GetSin(angle) * 80)
			return false;
	}
	return b[11].state == (STATE_ALIVE | NPC_STATE_PASS_DAMAGE);
}

// The fight: under the window, shooting up, except in the first stage,
// which is watched from there so that it runs its full count. A block low
// enough to push is jumped onto.
void FightStep(const Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	if (body.action_no < 200)
	{
		pilot->WalkTo(kInsideX, 0x800);
		return;
	}
	int goal = body.x + kUnderWindowDx;
	goal = std::max(goal, 2 * demo::kTile);
	goal = std::min(goal, (gMap.width - 3) * demo::kTile);
	pilot->WalkTo(goal, 0x300, false);
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == 282 && (npc.attr_bits & NPC_ATTR_PUSH_HARD) && npc.y > 11 * demo::kTile + demo::kTile / 2 && npc.x > gMC.x && npc.x - gMC.x < 0x7000 && demo::OnGround())
			pilot->Jump();
	pilot->Hold(KEY_UP);
	if (run->stages_begun > 1 && frame % 4 == 0)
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
	if (!(body.state & STATE_ALIVE))
		return;
	const int state = body.action_no;
	if (state == 16 && gBoss[3].action_no == 10)
		run->face_shown = true;
	if (state != run->last_state)
	{
		if (state == 211 || state == 221 || state == 231)
		{
			++run->stages_begun;
			run->stage_life = run->prev_life;
		}
		Change change{run->last_state, state, body.action_wait, run->prev_life, run->prev_prev_life, run->prev_direction,
			body.counter1};
		change.stage_life = run->stage_life;
		run->changes.push_back(change);
		if (state >= 500)
			run->death_states.push_back(state);
	}
	for (int type : {282, 285, 288, 293})
	{
		const int n = demo::CountNpcs(type);
		int *most = type == 282 ? &run->most_blocks : type == 285 ? &run->most_spirals
			: type == 288                                         ? &run->most_bolts
																  : &run->most_blasts;
		*most = std::max(*most, n);
	}
	run->last_state = state;
	run->prev_prev_life = run->prev_life;
	run->prev_life = body.life;
	run->prev_direction = body.direction;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage)
	{
		// The player is kept alive, his Blaster at level 3 (as the demo's
		// enemies make it): the test is of the boss, not of dodging.
		if (gMC.life < gMC.max_life)
		{
			++run->hits_taken;
			gMC.life = gMC.max_life;
		}
		for (ARMS_SLOT &arms : gArmsData)
			if (arms.arms_code == kBlaster)
				arms.level = ARMS_LEVEL_MAX;
		Watch(run);
		demo::MarkDrawn(kLaunchedMet, &run->drawn);
		headless::ClearDrawLog(); // this frame's draws are read: keep the log short
		if (run->run.phase() == demo::BossRun::AFTER && !run->after_checked && ++run->after_frames > 290)
			CheckAfter(run);
		if (gTS.mode != TS_MODE_IDLE && gBoss[0].action_no >= 500 && gBoss[0].life == 0)
			run->death_event_seen = true;
	}
	run->run.Step(pilot, frame, [run](demo::Pilot *p, unsigned long f) { FightStep(run, p, f); });
}

} // namespace

TEST(HuskFight, TheHuskIsFoughtAndBeatenInItsVoid)
{
	// A spiral leaves a spark every frame and a bolt a puff of smoke every
	// fourth: both must end within a few frames, or they would fill every
	// slot from 0x100 and leave none for the spirals.
	EXPECT_TRUE(EndsByItself(286));
	EXPECT_TRUE(EndsByItself(287));
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 120000);

	ASSERT_EQ(run.run.Stuck(), "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.run.phase(), demo::BossRun::DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.run.Walk().MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the husk was not set up in its places before the fight";
	EXPECT_TRUE(run.face_shown);

	int stage1_by_count = 0, stage1_by_damage = 0, stage2 = 0, drifts = 0;
	bool in_last_stage = false;
	for (const Change &c : run.changes)
	{
		SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to) + ", count " + std::to_string(c.wait) + ", life " + std::to_string(c.life_before));
		if (in_last_stage && c.to < 500)
			ADD_FAILURE() << "stage 3 was left";
		if (c.to == 231)
			in_last_stage = true;
		if (c.from == 20)
		{
			EXPECT_EQ(c.to, 210);
		}
		if (c.from == 211 && c.to == 200)
		{
			// Ended at its count or by the damage, and not a frame earlier.
			EXPECT_TRUE(c.wait >= 401 || c.life_before < c.stage_life - 50);
			EXPECT_TRUE(c.wait - 1 < 401 && c.life_earlier >= c.stage_life - 50);
			if (c.wait >= 401)
				++stage1_by_count;
			else
				++stage1_by_damage;
		}
		if (c.from == 221 && c.to == 200)
		{
			++stage2;
			EXPECT_TRUE(c.wait > 400 || c.life_before < c.stage_life - 150 || c.life_before < kLastStageLife);
			EXPECT_TRUE(c.wait - 1 <= 400 && c.life_earlier >= c.stage_life - 150 && c.life_earlier >= kLastStageLife);
		}
		if (c.from == 201 && c.to < 500)
		{
			++drifts;
			EXPECT_GT(c.wait, 200);
			EXPECT_TRUE(c.direction == FACING_RIGHT || c.life_before < kLastStageLife);
			if (c.life_before < kLastStageLife)
				EXPECT_EQ(c.to, 230);
			else
				EXPECT_EQ(c.to, c.count < 3 ? 210 : 220);
		}
	}
	EXPECT_GE(stage1_by_count, 1) << "no stage 1 ran its full count";
	EXPECT_GE(stage1_by_damage, 1) << "no stage 1 was cut short by the damage";
	EXPECT_GE(stage2, 1) << "no stage 2 ended";
	EXPECT_GE(drifts, 3);
	EXPECT_TRUE(in_last_stage) << "stage 3 was never reached";
	EXPECT_GT(run.most_blocks, 0);
	EXPECT_GT(run.most_spirals, 0);
	EXPECT_GT(run.most_bolts, 0);
	EXPECT_GT(run.most_blasts, 0);

	EXPECT_TRUE(run.death_event_seen);
	EXPECT_EQ(run.death_states, (std::vector<int>{500, 501, 1000, 1001}));
	EXPECT_TRUE(GetNPCFlag(kWonFlag));

	ASSERT_TRUE(run.after_checked);
	EXPECT_TRUE(run.parts_gone) << "a part of the husk is left";
	EXPECT_EQ(run.left_over, std::vector<int>{}) << "something it launched is left";
	for (const demo::Met &m : kLaunchedMet)
		EXPECT_TRUE(run.drawn[m.type]) << "the " << m.what << " (type " << m.type << ") was drawn from its sheet";

	// Back in the hall at its seventh door, which now says it is closed.
	EXPECT_EQ(gStageNo, 44);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, 417));
	EXPECT_EQ(gBoss[0].npc_code, 0);
	for (int part = 1; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << "part " << part;
	std::printf("husk beaten %lu frames into the run; path of %zu changes; the player was hit %d times\n", run.run.DeathFrame(),
		run.changes.size(), run.hits_taken);
}
