// The demo adventure walked from a new game to the end of the credits
// through the whole program, one leg at a time: the chest and the hillside
// door of the grotto, the map stone and the drain door of the hollow, the
// dive under the drain's wall with the air gauge and the loose stones, the
// sage's question, the save stone, the breakable block and the second
// weapon of the storage, the stair back up, the teleporter to the keep, the
// climb to the great door; then the second act: the ember stair's leaper,
// archer and brute, the press fought in its shaft and its reward, the jump
// down the shaft, the passage's save stone, and the warden fought to its
// second death, which rolls the credits. Both fights are won with scripted
// input alone: no life given back but by the game, no weapon level held.
// Each leg must finish within its own frame budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "ArmsItem.h"
#include "Boss.h"
#include "Credit.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "SelStage.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"
#include "SecondActSupport.h"

namespace
{

using demo::kTile;

struct Journey
{
	size_t leg = 0;
	unsigned long leg_frame = 0;
	bool leg_started = false;
	demo::ChestRun chest;
	int least_air = 1000;
	bool credits_started = false;
	bool credits_finished = false;
	std::string stuck;
	std::string stages;
	int last_stage = -1;
	int press_hits = 0, warden_hits = 0;
	int last_life = -1;
	bool warden_second_death = false;
	demo::WardenFighter warden;
	std::string press_shot, warden_shot, stair_shot; // frames of the second act
};

// Walks to tile column `x`, jumping at walls.
bool WalkTo(demo::Pilot *pilot, int x, bool jump = true)
{
	return pilot->WalkTo(x * kTile, 0x800, jump);
}

// Looks at what stands here and answers its boxes (yes to questions, any
// key on the map screen) until the player has control on `stage`.
bool TalkUntil(Journey *run, demo::Pilot *pilot, int stage, unsigned long frame)
{
	if (!run->leg_started)
	{
		if (gTS.mode != TS_MODE_IDLE || (g_GameFlags & GAMEFLAG_EVENT_RUNNING))
			run->leg_started = true;
		else
			pilot->Tap(KEY_DOWN);
		return false;
	}
	if (pilot->AnswerScript() && gTS.mode == TS_MODE_READ && frame % 2 == 0)
		pilot->Tap(demo::kKeyZ); // closes the map screen
	return demo::PlayerInControl(stage) && frame - run->leg_frame > 30;
}

// Shoots to the right until the tile at (x, y) is no longer breakable.
bool BreakTile(demo::Pilot *pilot, int x, int y, unsigned long frame)
{
	if (GetAttribute(x, y) != 0x43)
		return true;
	if (gMC.direction != 2) // 2: facing right
		pilot->Hold(KEY_RIGHT);
	else if (frame % 8 == 0)
		pilot->Tap(demo::kKeyX);
	return false;
}

// Shoots ahead until no hopper is left on the stage.
bool ShootHoppers(Journey *, demo::Pilot *pilot, unsigned long frame)
{
	if (frame % 8 == 0)
		pilot->Tap(demo::kKeyX);
	return demo::CountNpcs(5) == 0;
}

struct Leg
{
	const char *name;
	int stage;
	bool (*step)(Journey *, demo::Pilot *, unsigned long);
	unsigned long budget = 3000;
};

constexpr unsigned long kFightBudget = 20000;

const Leg kLegs[] = {
	{"the chest", 13, [](Journey *r, demo::Pilot *p, unsigned long f) { return r->chest.Step(p, f); }},
	{"to the hillside door", 13, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 7); }},
	{"through the hillside door", 13, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 12, f); }},
	{"to the map stone", 12, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 16); }},
	{"read the map stone", 12, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 12, f); }},
	{"to the drain door", 12, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 19); }},
	{"down to the drain", 12, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 46, f); }},
	// No jumping before the hanging wall: the player sinks under it.
	{"under the hanging wall", 46, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 22, gMC.x > 16 * kTile); }},
	{"take the token", 46, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 46, f); }},
	{"to the loose stones", 46, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 24); }},
	{"break the loose stones", 46, [](Journey *, demo::Pilot *p, unsigned long f) { return BreakTile(p, 25, 6, f); }},
	{"shoot the hopper", 46, ShootHoppers},
	{"to the storage door", 46, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 29); }},
	{"into the storage", 46, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 83, f); }},
	{"to the sage's lamp", 83, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 6); }},
	{"answer the sage", 83, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 83, f); }},
	{"to the save stone", 83, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 9); }},
	{"save", 83, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 83, f); }},
	{"to the hopper", 83, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 12); }},
	{"shoot the hopper", 83, ShootHoppers},
	{"to the block", 83, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 18); }},
	{"break the block", 83, [](Journey *, demo::Pilot *p, unsigned long f) { return BreakTile(p, 20, 12, f); }},
	{"to the chest", 83, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 22); }},
	{"open the chest", 83, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 83, f); }},
	{"to the stair", 83, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 13); }},
	{"up to the hollow", 83, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 12, f); }},
	{"to the teleporter", 12, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 11); }},
	{"teleport to the keep", 12,
		[](Journey *r, demo::Pilot *p, unsigned long f) {
			// On the destination screen: right until the ruins, then choose.
			if (GetTextScriptPath().find("StageSelect") != std::string::npos)
			{
				if (f % 4 == 0)
					p->Tap(gPermitStage[gSelectedStage].icon == 8 ? demo::kKeyZ : KEY_RIGHT);
				return false;
			}
			return TalkUntil(r, p, 88, f);
		}},
	{"climb to the great door", 88, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 21); }},
	{"open the great door", 88, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 81, f); }},
	{"to the ember stone", 81, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 5); }},
	{"touch the ember stone", 81, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 81, f); }},
	{"shoot the leaper", 81, [](Journey *, demo::Pilot *p, unsigned long f) { return demo::ClearType(p, 8 * kTile, 310, f); }},
	{"up to the archer", 81, [](Journey *, demo::Pilot *p, unsigned long f) { return demo::ClearType(p, 28 * kTile, 311, f); }},
	{"shoot the brute", 81, [](Journey *, demo::Pilot *p, unsigned long f) { return demo::ClearType(p, 37 * kTile, 317, f); }},
	{"to the capsule's chest", 81, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 44); }},
	{"open the capsule's chest", 81, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 81, f); }},
	{"to the shaft door", 81, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 46); }},
	{"into the shaft", 81, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 82, f); }},
	{"fight the press", 82, [](Journey *, demo::Pilot *p, unsigned long f) { return demo::FightPress(p, f); }, kFightBudget},
	{"down the shaft", 82, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 10) && gMC.y > 30 * kTile; }},
	{"through the bottom door", 82, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 84, f); }},
	{"to the passage's stone", 84, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 6); }},
	{"touch the stone", 84, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 84, f); }},
	{"to the sealed door", 84, [](Journey *, demo::Pilot *p, unsigned long) { return WalkTo(p, 27); }},
	{"into the seal hall", 84, [](Journey *r, demo::Pilot *p, unsigned long f) { return TalkUntil(r, p, 87, f); }},
	{"fight the warden", 87,
		[](Journey *r, demo::Pilot *p, unsigned long f) {
			r->warden_second_death = r->warden_second_death || gBoss[0].action_no >= 1000;
			return r->warden.Step(p, f);
		},
		2 * kFightBudget},
	{"the credits", 87, [](Journey *r, demo::Pilot *p, unsigned long) { p->AnswerScript(); return r->credits_finished; }, 30000},
};

void Step(Journey *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo != run->last_stage && run->leg_frame != 0)
	{
		run->last_stage = gStageNo;
		run->stages += (run->stages.empty() ? "" : " ") + std::to_string(gStageNo);
	}
	if (gStageNo == 46 && (gMC.air_shown || gMC.air < 1000))
		run->least_air = std::min(run->least_air, gMC.air);
	if (gMC.life < run->last_life && gStageNo == 82)
		++run->press_hits;
	if (gMC.life < run->last_life && gStageNo == 87)
		++run->warden_hits;
	run->last_life = gMC.life;
	// A frame of each room of the second act, once the fight is well on.
	if (run->stair_shot.empty() && gStageNo == 81 && demo::TypesOnScreen({311}))
		run->stair_shot = demo::Shot("act2_ember_stair.png");
	if (run->press_shot.empty() && gStageNo == 82 && gBoss[0].action_no == 101 && gBoss[0].life < 600)
		run->press_shot = demo::Shot("act2_press.png");
	if (run->warden_shot.empty() && gStageNo == 87 && gBoss[0].action_no >= 300 && gBoss[0].action_no < 1000)
		run->warden_shot = demo::Shot("act2_warden.png");
	if (Credit.mode != CREDIT_MODE_STOPPED)
		run->credits_started = true;
	else if (run->credits_started)
		run->credits_finished = true;

	if (run->leg >= std::size(kLegs))
		return;
	const Leg &leg = kLegs[run->leg];
	const unsigned long budget = leg.budget;
	if ((run->leg_frame != 0 && frame - run->leg_frame > budget) || (run->leg_frame != 0 && gStageNo != leg.stage && !run->leg_started))
	{
		run->stuck = std::string(leg.name) + (run->leg_started ? " (started)" : "") + ": stage " + std::to_string(gStageNo) + ", script mode " + std::to_string(gTS.mode) + ", game flags " + std::to_string(g_GameFlags) + ", life " + std::to_string(gMC.life) + ", weapon " + std::to_string(gArmsData[gSelectedArms].arms_code) + " level " + std::to_string(gArmsData[gSelectedArms].level) + ", hits " + std::to_string(run->press_hits) + "/" + std::to_string(run->warden_hits) + ", heals " + std::to_string(run->warden.Heals()) + ", leg frames " + std::to_string(frame - run->leg_frame) + ", boss state " + std::to_string(gBoss[0].action_no) + " life " + std::to_string(gBoss[0].life) + ", at pixel (" + std::to_string(gMC.x / 0x200) + ", " + std::to_string(gMC.y / 0x200) + ")";
		run->leg = std::size(kLegs);
		headless::ScheduleQuit(frame + 1);
		return;
	}
	if (run->leg_frame == 0)
	{
		if (gStageNo != leg.stage)
			return; // the title, before the new game
		run->leg_frame = frame;
	}
	if (leg.step(run, pilot, frame))
	{
		++run->leg;
		run->leg_frame = frame;
		run->leg_started = false;
		if (run->leg == std::size(kLegs))
			headless::ScheduleQuit(frame + 1);
	}
	pilot->Apply();
}

} // namespace

TEST(PathWalk, TheAdventureLeadsFromANewGameToTheEndOfTheCredits)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());

	Journey run;
	demo::Pilot pilot;
	headless::SetPresentHook([&](unsigned long frame) { Step(&run, &pilot, frame); });
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 150000), 0);
	headless::SetPresentHook({});

	ASSERT_EQ(run.stuck, "") << "stages entered: " << run.stages;
	ASSERT_EQ(run.leg, std::size(kLegs));
	EXPECT_EQ(run.stages, "13 12 46 83 12 88 81 82 84 87");
	EXPECT_LT(run.least_air, 1000) << "the air gauge never ran under water";
	EXPECT_TRUE(gMC.equip & MY_EQUIP_MAP);
	EXPECT_TRUE(GetNPCFlag(600)) << "the sage woke the pillars";
	EXPECT_TRUE(CheckArms(2) && CheckArms(3));
	EXPECT_TRUE(CheckItem(2) && CheckItem(5));
	EXPECT_TRUE(CheckArms(demo::kMachineGun)) << "the press's reward";
	EXPECT_TRUE(GetNPCFlag(1017) && GetNPCFlag(1018)) << "both bosses of the second act beaten";
	EXPECT_TRUE(run.warden_second_death);
	EXPECT_NE(run.stair_shot, "") << "the archer never came into view";
	EXPECT_NE(run.press_shot, "");
	EXPECT_NE(run.warden_shot, "");
	EXPECT_TRUE(GetNPCFlag(1050)) << "the long way's flag";
	EXPECT_TRUE(GetNPCFlag(650)) << "the life capsule's chest";
	// 3 at the start, the storage's heart, the ember stair's stone, the
	// capsule and the press's reward.
	EXPECT_EQ(gMC.max_life, 3 + 3 + 24 + 10 + 5);
	std::printf("the player was hit %d times by the press and %d times by the warden, took the token of healing %d times (his most life %d)\n", run.press_hits, run.warden_hits, run.warden.Heals(), gMC.max_life);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_TRUE(headless::Misuses().empty());
}
