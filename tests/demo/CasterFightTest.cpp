// The caster fought through the whole program on the built data: a new game
// (whose test-only opening gives the Blaster and sends the player to the
// trial hall), the hall's door at column 34, the canal's approach with its
// crystal cache and crusher, the marker that starts the fight, a fight with
// real bullets until the caster is beaten, and the way back to the hall.
// Checked: the room holds every place the caster moves to; the cache and
// the crusher stand in the approach, are drawn from their sheet and act
// (the cache spills its experience, the crusher drops behind the walking
// player and then lies still); the caster floats at its place until the
// script drops it (state 20) and starts it (state 100), first hovering
// about y 0x8000; its attacks go volley, volley, block drop; a hover ends
// after 200 frames or once it has lost 80 life; every teleport lands on
// columns 9 to 31 and rows 5 to 7; minions come with a teleport once its
// life is 339 or less, four once it is 179 or less, and launch at the next
// teleport; the script sets its defeat (1000) and its fall (1010), the
// death event runs, nothing it spawned is left, and back in the hall its
// door stays shut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ArmsItem.h"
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

constexpr int kArenaStage = 48;
constexpr int kHallStage = 44;
constexpr int kArenaDoorX = 34 * demo::kTile;
constexpr int kInsideX = 27 * demo::kTile; // past the marker at column 28
constexpr int kBackDoorX = 52 * demo::kTile;
constexpr int kArenaLeft = 7 * demo::kTile;
constexpr int kArenaRight = 33 * demo::kTile;
constexpr int kGateColumn = 35;
constexpr int kWonFlag = 1030;
constexpr int kDeathEvent = 1000; // the caster's event number
constexpr int kBlaster = 2;

constexpr int kCaster = 247;
constexpr int kShot = 248;
constexpr int kSparkle = 249;
constexpr int kOrb = 250;
constexpr int kBolt = 251;
constexpr int kMinion = 252;
constexpr int kBlock = 279;
constexpr int kCache = 253;
constexpr int kCrusher = 246;
constexpr int kCrystal = 1;

constexpr int kMeadowSheet = 21; // the row's own NPC sheet
constexpr int kBlockSheet = 22;  // the sheet of rows with no second sheet
constexpr int kReguSheet = 23;

constexpr int kCasterX = 22 * demo::kTile;
constexpr int kCasterY = 5 * demo::kTile + 0xC00; // its set-up lowers it by 0xC00
constexpr int kFirstHover = 0x8000;
// A hover steers by 0x20 a frame with its speed held to 0x200: it passes
// its height by at most 0x200 * 16 / 2 = 0x1000 before it turns.
constexpr int kHoverSwing = 0x1000 + 0x400;
constexpr int kHoverFrames = 200;
constexpr int kHoverLoss = 80;
constexpr int kCacheX = 46 * demo::kTile;
constexpr int kCrusherX = 41 * demo::kTile;

// The types of the fight and the sheets they draw from. The falling block
// draws from the row's second sheet, which this row leaves empty.
const std::vector<demo::Met> kFightMet = {{kCaster, kMeadowSheet, "caster"}, {kShot, kMeadowSheet, "shot"},
	{kSparkle, kMeadowSheet, "sparkle"}, {kOrb, kMeadowSheet, "orb"}, {kBolt, kReguSheet, "bolt"},
	{kMinion, kMeadowSheet, "minion"}, {kBlock, kBlockSheet, "falling block"}};
const std::vector<demo::Met> kApproachMet = {{kCache, kMeadowSheet, "crystal cache"}, {kCrusher, kMeadowSheet, "crusher"}};
constexpr int kSpawned[] = {kShot, kSparkle, kOrb, kBolt, kMinion, kBlock};

struct Hover
{
	int start_life;
	int frames = 0;      // frames spent in the hover when it ended
	int loss_at_end = 0; // life lost as its last frame saw it
	bool ended = false;
};

struct Teleport
{
	int target_x, target_y;
	bool landed = false;
	bool landed_there = false;
	int life_seen = 0; // the life its arrival saw
	std::vector<int> minion_angles;
};

struct Fight
{
	demo::BossRun run;
	int caster = -1; // its slot
	// The approach.
	int phase = 0;
	unsigned long phase_at = 0;
	bool approach_ok = false;
	bool cache_broke = false;
	bool crystals_spilled = false;
	int level_after_cache = 0;
	bool crusher_dropped = false;
	bool crusher_landed = false;
	int life_under_crusher = 0;
	bool crusher_missed = false;
	int crusher_rest_y = 0;
	unsigned long crusher_landed_at = 0;
	bool crusher_moved = false;
	// The fight.
	bool set_up_seen = false;
	bool set_up_ok = false;
	std::vector<int> entrance; // its states until its first hover
	bool first_hover_near = false;
	bool first_hover_strayed = false;
	bool life_bar_seen = false;
	bool gate_shut = false;
	int last_state = -1, last_wait = 0, prev_life = 0;
	std::vector<Hover> hovers;
	bool hover_overran = false;
	std::vector<int> attacks; // 112 (volley) or 113 (block drop), in order
	std::vector<int> volley_shots;
	int blocks_dropped = 0;
	bool block_placed_wrong = false;
	std::vector<Teleport> teleports;
	bool minions_launched = false;
	int orbs_seen = 0;
	std::vector<int> prev_code = std::vector<int>(NPC_MAX, -1);
	std::map<int, bool> drawn;
	bool death_event_seen = false;
	std::vector<int> death; // its states from the defeat on
	bool left_over_checked = false;
	std::vector<int> left_over;
	bool gate_open_after = false;
	bool door_shut_seen = false;
	int hits_taken = 0;
	std::string shot;

	Fight();
	const NPCHAR *Npc() const { return caster >= 0 ? &gNPC[caster] : nullptr; }
	bool Approach(demo::Pilot *pilot, unsigned long frame);
};

int FindCaster()
{
	for (int i = 0; i < NPC_MAX; ++i)
		if ((gNPC[i].state & STATE_ALIVE) && gNPC[i].npc_code == kCaster)
			return i;
	return -1;
}

// The caster (event 1000) floats in states 1 and 2 until the script drops
// it (state 20); once beaten (state 1000) it stays, lying on the floor.
Fight::Fight() : run(kArenaDoorX, kArenaStage, kInsideX, kBackDoorX)
{
	run.FightNpc(kDeathEvent, 0);
	run.FightStates(20, 1000);
	run.Approach([this](demo::Pilot *pilot, unsigned long frame) { return Approach(pilot, frame); });
}

// From the door: shoot the cache open and take its crystals, then walk on
// under the crusher, which drops behind the walking player.
bool Fight::Approach(demo::Pilot *pilot, unsigned long frame)
{
	if (!demo::PlayerInControl(kArenaStage))
		return false;
	demo::MarkDrawn(kApproachMet, &drawn);
	const unsigned long in_phase = frame - phase_at;
	const auto next = [&] {
		++phase;
		phase_at = frame;
	};
	switch (phase)
	{
	case 0: // what the approach holds, standing ready
		approach_ok = demo::NearestNpc(kCache) >= 0 && demo::NearestNpc(kCrusher) >= 0 && caster >= 0 && gNPC[demo::NearestNpc(kCrusher)].action_no == 1;
		next();
		break;
	case 1: // three tiles from the cache, facing it, firing
	{
		const int i = demo::NearestNpc(kCache);
		if (i < 0)
		{
			cache_broke = true;
			next();
			break;
		}
		if (pilot->WalkTo(kCacheX + 3 * demo::kTile, 0x600, false))
			demo::ShootAt(pilot, kCache, frame);
		break;
	}
	case 2: // over the crystals until they are all taken
		crystals_spilled = crystals_spilled || demo::CountNpcs(kCrystal) > 0;
		if (demo::CountNpcs(kCrystal) == 0 || in_phase > 600)
		{
			level_after_cache = gArmsData[0].level;
			life_under_crusher = gMC.life;
			next();
			break;
		}
		if (demo::NearestNpc(kCrystal) >= 0)
			pilot->WalkTo(gNPC[demo::NearestNpc(kCrystal)].x, 0x400, true);
		break;
	case 3: // on under the crusher without stopping
	{
		const NPCHAR &c = gNPC[demo::NearestNpc(kCrusher)];
		crusher_dropped = crusher_dropped || c.action_no == 10;
		if (crusher_dropped && c.action_no == 20 && !crusher_landed)
		{
			crusher_landed = true;
			crusher_missed = gMC.life == life_under_crusher;
			crusher_rest_y = c.y;
			crusher_landed_at = frame;
		}
		// Down, it lies still on the floor.
		if (crusher_landed && c.y != crusher_rest_y)
			crusher_moved = true;
		if (crusher_landed && frame - crusher_landed_at > 30)
			return true;
		pilot->WalkTo(kCrusherX - 5 * demo::kTile, 0x800, false);
		return in_phase > 600;
	}
	default:
		break;
	}
	return false;
}

bool GateShut()
{
	return GetAttribute(kGateColumn, 8) == 0x41 && GetAttribute(kGateColumn, 9) == 0x41;
}

// The fight: below the caster while it can be hurt, shooting up (and
// jumping when it hovers high); while it is away, toward where it lands.
void FightStep(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &c = *run->Npc();
	int goal = c.action_no == 151 ? c.target_x : c.x;
	goal = std::max(goal, kArenaLeft);
	goal = std::min(goal, kArenaRight);
	pilot->WalkTo(goal, 0x800, false);
	if (std::abs(gMC.x - c.x) < 0x1800)
	{
		pilot->Hold(KEY_UP);
		if (c.y < gMC.y - 4 * demo::kTile)
			pilot->Jump();
	}
	if (frame % 4 == 0)
		pilot->Tap(demo::kKeyX);
}

// New NPCs of the frame just presented, by slot.
std::vector<int> NewNpcs(Fight *run, int type)
{
	std::vector<int> slots;
	for (int i = 0; i < NPC_MAX; ++i)
		if ((gNPC[i].state & STATE_ALIVE) && gNPC[i].npc_code == type && run->prev_code[i] != type)
			slots.push_back(i);
	return slots;
}

void Watch(Fight *run)
{
	if (run->caster < 0)
		run->caster = FindCaster();
	const NPCHAR *cp = run->Npc();
	if (cp == nullptr)
		return;
	const NPCHAR &c = *cp;
	if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
	{
		run->set_up_seen = true;
		run->set_up_ok = (c.action_no == 1 || c.action_no == 2) && c.x == kCasterX && c.y == kCasterY && c.target_y == kFirstHover && c.life == 500;
	}
	const int state = c.action_no;
	if (run->hovers.empty() && state < 1000)
	{
		// The entrance, blinks folded into their idle states.
		const int folded = state == 2 ? 1 : state == 22 ? 21
														: state;
		if (run->entrance.empty() || run->entrance.back() != folded)
			run->entrance.push_back(folded);
	}
	if (state == 101 && gBL.shown && gBL.life == &c.life && gBL.max_life == 500)
		run->life_bar_seen = true;
	if (state == 101 && GateShut())
		run->gate_shut = true;

	// Hovers: 100 starts one, which the next frame runs as 101.
	if (state == 101 && run->last_state == 100)
		run->hovers.push_back({c.counter2});
	else if (state == 101 && run->last_state == 101 && (run->last_wait + 1 > kHoverFrames || c.counter2 - run->prev_life >= kHoverLoss))
		run->hover_overran = true;
	if (state == 110 && run->last_state == 101 && !run->hovers.empty())
	{
		Hover &h = run->hovers.back();
		h.ended = true;
		h.frames = run->last_wait + 1;
		h.loss_at_end = h.start_life - run->prev_life;
	}
	if (run->hovers.size() == 1 && state == 101)
	{
		if (c.y <= kFirstHover)
			run->first_hover_near = true;
		if (run->first_hover_near && std::abs(c.y - kFirstHover) > kHoverSwing)
			run->first_hover_strayed = true;
	}
	// Attacks, and what each spawns.
	if ((state == 112 || state == 113) && run->last_state == 111)
	{
		run->attacks.push_back(state);
		if (state == 112)
			run->volley_shots.push_back(0);
	}
	if (state == 112)
		run->volley_shots.back() += static_cast<int>(NewNpcs(run, kShot).size());
	for (int b : NewNpcs(run, kBlock))
	{
		++run->blocks_dropped;
		const NPCHAR &block = gNPC[b];
		if (state != 113 || c.action_wait != 10 || block.direction != 1 || std::abs(block.x - gMC.x) > 0x800 || std::abs(block.y - (gMC.y - 0x8000)) > 0x800)
			run->block_placed_wrong = true;
	}
	// Teleports: the destination drawn at 150, the landing after 151.
	if (state == 151 && run->last_state != 151)
		run->teleports.push_back({c.target_x, c.target_y, false, false, 0, {}});
	if ((state == 100 || state == 160) && run->last_state == 151 && !run->teleports.empty())
	{
		Teleport &t = run->teleports.back();
		t.landed = true;
		t.landed_there = c.x == t.target_x && std::abs(c.y - t.target_y) <= 0x200;
		t.life_seen = run->prev_life;
		for (int m : NewNpcs(run, kMinion))
			if (gNPC[m].parent == &c)
				t.minion_angles.push_back(gNPC[m].counter1);
		std::sort(t.minion_angles.begin(), t.minion_angles.end());
	}
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == kMinion && npc.action_no == 11)
			run->minions_launched = true;
	run->orbs_seen += static_cast<int>(NewNpcs(run, kOrb).size());
	demo::MarkDrawn(kFightMet, &run->drawn);
	if (run->shot.empty() && state == 112 && run->hovers.size() >= 2 && demo::TypesOnScreen({kCaster, kShot}))
		run->shot = demo::Shot("caster_fight.png");

	// The defeat.
	if (state >= 1000 && (run->death.empty() || run->death.back() != state))
		run->death.push_back(state);
	if (gTS.mode != TS_MODE_IDLE && c.life == 0 && GetNPCFlag(kWonFlag))
		run->death_event_seen = true;

	run->last_state = state;
	run->last_wait = c.action_wait;
	run->prev_life = c.life;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage && run->run.phase() != demo::BossRun::TO_ARENA)
	{
		// The player is kept alive: the test is of the caster, not of dodging.
		if (gMC.life < gMC.max_life && run->run.phase() >= demo::BossRun::IN_ARENA)
		{
			++run->hits_taken;
			gMC.life = gMC.max_life;
		}
		Watch(run);
	}
	if (!run->left_over_checked && run->run.phase() > demo::BossRun::AFTER && gStageNo == kArenaStage)
	{
		run->left_over_checked = true;
		run->gate_open_after = GetAttribute(kGateColumn, 8) == 0 && GetAttribute(kGateColumn, 9) == 0;
		for (int type : kSpawned)
			run->left_over.push_back(demo::CountNpcs(type));
	}
	run->run.Step(pilot, frame, [run](demo::Pilot *p, unsigned long f) { FightStep(run, p, f); });
	if (gStageNo == kHallStage && run->run.phase() == demo::BossRun::HALL_DOOR)
		for (const char *line : gTextScriptLine)
			if (std::string(line).find("No sparks crackle") != std::string::npos)
				run->door_shut_seen = true;
	for (int i = 0; i < NPC_MAX; ++i)
		run->prev_code[i] = (gNPC[i].state & STATE_ALIVE) ? gNPC[i].npc_code : -1;
	headless::ClearDrawLog();
}

TEST(CasterFight, TheRoomHoldsEveryPlaceTheCasterMovesTo)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	bool checked = false;
	headless::SetPresentHook([&](unsigned long frame) {
		if (checked || !demo::PlayerInControl(13))
			return;
		checked = true;
		ASSERT_TRUE(TransferStage(kArenaStage, 0, 52, 9));
		// Open air where it hovers and teleports (columns 9 to 31, rows 4 to
		// 7), its sparkles a tile to either side and its minions three tiles
		// about it; the floor below; rock walls beyond.
		for (int x = 6; x <= 34; ++x)
		{
			for (int y = 1; y <= 9; ++y)
				EXPECT_EQ(GetAttribute(x, y), 0u) << "(" << x << ", " << y << ")";
			EXPECT_EQ(GetAttribute(x, 10), 0x41u) << "floor at column " << x;
			EXPECT_EQ(GetAttribute(x, 0), 0x41u) << "rock above column " << x;
		}
		for (int y = 0; y <= 10; ++y)
			EXPECT_EQ(GetAttribute(5, y), 0x41u) << "west wall, row " << y;
		for (int y = 0; y <= 7; ++y)
			EXPECT_EQ(GetAttribute(kGateColumn, y), 0x41u) << "east wall, row " << y;
		headless::ScheduleQuit(frame + 1);
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 2000), 0);
	headless::SetPresentHook({});
	EXPECT_TRUE(checked);
}

TEST(CasterFight, TheCasterIsFoughtAndBeatenInTheCanal)
{
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 60000);

	ASSERT_TRUE(demo::RanToTheEnd(run.run, result));
	EXPECT_EQ(run.run.Walk().MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone

	// The approach.
	EXPECT_TRUE(run.approach_ok) << "the cache, the crusher and the caster stand ready";
	EXPECT_TRUE(run.cache_broke);
	EXPECT_TRUE(run.crystals_spilled);
	EXPECT_EQ(run.level_after_cache, 3) << "its 40 points of experience raise the Blaster to level 3";
	EXPECT_EQ(gArmsData[0].arms_code, kBlaster);
	EXPECT_TRUE(run.crusher_dropped && run.crusher_landed) << "the crusher dropped";
	EXPECT_TRUE(run.crusher_missed) << "the crusher fell behind the walking player";
	EXPECT_FALSE(run.crusher_moved) << "the crusher bobbed on the floor once down";
	for (const demo::Met &m : kApproachMet)
		EXPECT_TRUE(run.drawn[m.type]) << "the " << m.what << " (type " << m.type << ") was drawn from its sheet";

	// The set-up and the entrance: it floats (1), the script drops it (20),
	// it lands (21), the script starts it (100) and it hovers (101).
	EXPECT_TRUE(run.set_up_ok) << "the caster was not floating at its place before the fight";
	EXPECT_EQ(run.entrance, (std::vector<int>{1, 20, 21, 100, 101}));
	EXPECT_TRUE(run.first_hover_near) << "the first hover rose to y 0x8000";
	EXPECT_FALSE(run.first_hover_strayed) << "the first hover kept about y 0x8000";
	EXPECT_TRUE(run.life_bar_seen);
	EXPECT_TRUE(run.gate_shut) << "the way out stayed open during the fight";

	// Volley, volley, block drop; five shots a volley, one block a drop.
	ASSERT_GE(run.attacks.size(), 3u);
	for (size_t i = 0; i < run.attacks.size(); ++i)
		EXPECT_EQ(run.attacks[i], i % 3 == 2 ? 113 : 112) << "attack " << i + 1;
	for (size_t i = 0; i < run.volley_shots.size(); ++i)
		EXPECT_EQ(run.volley_shots[i], 5) << "volley " << i + 1;
	int drops = 0;
	for (int a : run.attacks)
		drops += a == 113 ? 1 : 0;
	EXPECT_EQ(run.blocks_dropped, drops);
	EXPECT_FALSE(run.block_placed_wrong) << "a block fell from anywhere but four tiles above the player";

	// Every hover ends after 200 frames or once 80 life is lost in it.
	ASSERT_GE(run.hovers.size(), 3u);
	EXPECT_FALSE(run.hover_overran);
	int early = 0;
	for (size_t i = 0; i < run.hovers.size(); ++i)
	{
		SCOPED_TRACE("hover " + std::to_string(i + 1));
		const Hover &h = run.hovers[i];
		if (!h.ended)
			continue; // cut short by the defeat
		EXPECT_TRUE(h.frames == kHoverFrames + 1 || h.loss_at_end >= kHoverLoss) << h.frames << " frames, " << h.loss_at_end << " lost";
		if (h.frames <= kHoverFrames)
		{
			EXPECT_GE(h.loss_at_end, kHoverLoss);
			++early;
		}
	}
	EXPECT_GT(early, 0) << "no hover was ended by damage";

	// Teleports: within the ranges, landing there, with the minions its
	// life calls for.
	ASSERT_GE(run.teleports.size(), 3u);
	bool two = false, four = false;
	for (size_t i = 0; i < run.teleports.size(); ++i)
	{
		SCOPED_TRACE("teleport " + std::to_string(i + 1));
		const Teleport &t = run.teleports[i];
		EXPECT_EQ(t.target_x % demo::kTile, 0);
		EXPECT_EQ(t.target_y % demo::kTile, 0);
		EXPECT_GE(t.target_x, 9 * demo::kTile);
		EXPECT_LE(t.target_x, 31 * demo::kTile);
		EXPECT_GE(t.target_y, 5 * demo::kTile);
		EXPECT_LE(t.target_y, 7 * demo::kTile);
		if (!t.landed)
			continue;
		EXPECT_TRUE(t.landed_there);
		const std::vector<int> want = t.life_seen <= 179 ? std::vector<int>{2, 66, 130, 194} : t.life_seen <= 339 ? std::vector<int>{2, 130}
																												  : std::vector<int>{};
		EXPECT_EQ(t.minion_angles, want) << "life " << t.life_seen;
		two = two || want.size() == 2;
		four = four || want.size() == 4;
	}
	EXPECT_TRUE(two) << "no teleport at 339 life or less";
	EXPECT_TRUE(four) << "no teleport at 179 life or less";
	EXPECT_TRUE(run.minions_launched);
	for (const demo::Met &m : kFightMet)
		EXPECT_TRUE(run.drawn[m.type]) << "the " << m.what << " (type " << m.type << ") was drawn from its sheet";
	EXPECT_FALSE(run.shot.empty());

	// The defeat, set by the script, its fall, and what is left.
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));
	EXPECT_EQ(run.death, (std::vector<int>{1000, 1001, 1010, 1020}));
	ASSERT_TRUE(run.left_over_checked);
	EXPECT_TRUE(run.gate_open_after);
	for (size_t i = 0; i < run.left_over.size(); ++i)
		EXPECT_EQ(run.left_over[i], 0) << "type " << kSpawned[i];

	// Back in the hall, its door to the canal only says that it is over.
	EXPECT_EQ(gStageNo, kHallStage);
	EXPECT_TRUE(run.door_shut_seen);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, 431));
	std::printf("caster beaten %lu frames into the run after %zu hovers (%d ended by damage), %zu teleports, %d orbs; the player was hit %d times\n", run.run.DeathFrame(), run.hovers.size(), early, run.teleports.size(), run.orbs_seen, run.hits_taken);
}

} // namespace
