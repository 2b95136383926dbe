// The two-form fighter fought through the whole program on the built data:
// a new game (whose test-only opening gives the Blaster and sends the
// player to the trial hall), the hall's door at column 38, the hill farm's
// barn, the marker in the yard that starts the fight, a fight with real
// bullets through both forms until the large one is gone, and the way back
// to the hall. Checked: the small form (type 263) drops in where it waits,
// fires its wave shots in pairs half a turn apart at the same step of every
// stand, reappears at whole cells of columns 5 to 35 and rows 5 to 7 and
// after every fourth reappearance trembles and lets a ring of sixteen balls
// go; the script's state 500 ends it and its type change makes the large
// form (type 267) in the same slot beside where the small one stood; the
// large form's attacks follow their order of eleven, a stand cut short by
// hard shots stomps the player back with 5 damage, and the script's states
// 500, 510 and 520 end it; the gap under the fence is shut while the fight
// lasts; no shot, spark, ball, flyer or speck is left afterwards; and back
// in the hall its door stays shut. On the way in, the barn's farmhand and
// picture (types 223 and 227) are there and drawn, and the farmhand turns
// to the player on either side of him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "BossLife.h"
#include "Collision.h"
#include "Draw.h"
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

constexpr int kTile = demo::kTile;
constexpr int kArenaStage = 17;
constexpr int kHallStage = 44;
constexpr int kArenaDoorX = 38 * kTile;
constexpr int kInsideX = 34 * kTile; // past the marker at column 36
constexpr int kBackDoorX = 57 * kTile;
constexpr int kYardLeft = 2 * kTile;
constexpr int kYardRight = 38 * kTile;
constexpr int kGapColumn = 40;
constexpr int kFighterEvent = 500;
constexpr int kWonFlag = 1031;
constexpr int kBlaster = 2;
constexpr int kStartX = 20 * kTile; // the entity's cell; state 0 drops it half a cell
constexpr int kStartY = 8 * kTile + 0x1000;

constexpr int kSmallForm = 263;
constexpr int kWaveShot = 264;
constexpr int kSpark = 265;
constexpr int kBall = 266;
constexpr int kLargeForm = 267;
constexpr int kFlyer = 269;
constexpr int kSpeck = 270;
constexpr int kFarmhand = 223;
constexpr int kPicture = 227;

constexpr int kLeftOverTypes[] = {kWaveShot, kSpark, kBall, kFlyer, kSpeck};

// Every picture of the fight: both forms and all they spawn, from the farm's
// sheet in slot 21.
const std::vector<demo::Met> kFightMet = {{kSmallForm, SURF_NPC_STAGE_1, "small form"},
	{kWaveShot, SURF_NPC_STAGE_1, "wave shot"}, {kSpark, SURF_NPC_STAGE_1, "spark"}, {kBall, SURF_NPC_STAGE_1, "ball"},
	{kLargeForm, SURF_NPC_STAGE_1, "large form"}, {kFlyer, SURF_NPC_STAGE_1, "flyer"},
	{kSpeck, SURF_NPC_STAGE_1, "speck"}};

// The large form's next attack after each stand, by the attack counter the
// stand leaves: 1 and 9 the high leap, 2 and 7 the teleport, 3 and 6 the
// dash, 8 the volley, 4, 5, 10 and the wrap to 0 the hop.
const std::map<int, int> kAttackByCounter = {{1, 40}, {2, 100}, {3, 30}, {4, 15}, {5, 15}, {6, 30}, {7, 100}, {8, 20},
	{9, 40}, {10, 15}, {0, 15}};

struct Attack
{
	int counter;
	int state;
};

struct Stomp
{
	int life_lost;     // by the player in its frame
	bool was_blinking; // the player was still blinking from a hit before it
	int vx, vy;        // the player's speed after it
	int expected_vx;   // away from the fighter
	int specks;        // type 270 new in its frame
};

struct Fight
{
	demo::BossRun run{kArenaDoorX, kArenaStage, kInsideX, kBackDoorX};
	int slot = -1; // the fighter's slot, kept through the type change
	bool slot_changed = false;
	bool waiting_ok = false; // unseen at its start before the marker
	std::vector<int> entrance_small, entrance_large, defeat;
	bool dropped_in_place = false; // fell straight down from its start to the floor
	bool gap_shut = false;
	bool gap_open_after = false;
	bool small_bar = false, large_bar = false;
	// The small form.
	int stands = 0;
	int shot_steps = 0;  // frames of a stand at the step that fires
	int wrong_pairs = 0; // such frames without a pair, or new shots at other frames
	int wrong_reappear = 0;
	int reappearances = 0;
	std::vector<bool> ring_after; // per reappearance: whether the ring followed
	std::vector<int> ring_balls;
	int wrong_balls = 0;            // balls of the wrong speed
	bool coming_position_ok = true; // the shared position is the coming one while unseen
	bool small_state_500 = false;
	// The type change.
	bool changed = false;
	bool change_ok = false;
	std::string change_detail;
	// The large form.
	std::vector<Attack> attacks;
	std::vector<Stomp> stomps;
	int teleports = 0;
	int wrong_teleports = 0;
	int flyers_seen = 0;
	bool flyers_in_500 = false;
	bool death_event_seen = false;
	bool left_over_checked = false;
	std::vector<int> npcs_left;
	bool door_shut_seen = false;
	int hits_taken = 0;
	std::map<int, bool> fight_drawn;
	std::string waves_shot, volley_shot; // frames written for a look
	// The barn.
	std::map<int, bool> barn_drawn;
	bool farmhand_faced_right = false, farmhand_faced_left = false;
	// The frame before, as it ended.
	int last_code = 0, last_state = -1;
	int last_super_x = 0, last_super_y = 0;
	int last_x = 0;
	int last_hurt = 0;
};

const NPCHAR *FighterRecord()
{
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.event_no == kFighterEvent)
			return &npc;
	return nullptr;
}

bool GapShut()
{
	for (int row = 11; row <= 13; ++row)
		if (GetAttribute(kGapColumn, row) != 0x41)
			return false;
	return true;
}

// Alive NPCs of `type` that came this frame: not yet run (state 0), or run
// once (their counter of frames at 1).
std::vector<const NPCHAR *> NewNpcs(int type)
{
	std::vector<const NPCHAR *> found;
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == type && (npc.action_no == 0 || npc.action_wait == 1))
			found.push_back(&npc);
	return found;
}

// A wave shot's phase: packed in its direction until it has run, in its
// angle (six ahead) after.
int WavePhase(const NPCHAR &shot)
{
	return shot.action_no == 0 ? shot.direction / 8 : (shot.counter1 - 6 + 256) % 256;
}

// The fight: about two and a half tiles off the fighter on the player's
// side (the other side at the yard's ends), facing it and shooting: at the
// small form every twelfth frame, so that its stands run their course and
// it comes back often enough to show its ring, at the large form every
// fourth, so that a stand can be cut short.
void FightStep(demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR *f = FighterRecord();
	if (f == nullptr)
		return;
	int goal = gMC.x < f->x ? f->x - 0x5000 : f->x + 0x5000;
	if (goal < kYardLeft)
		goal = f->x + 0x5000;
	if (goal > kYardRight)
		goal = f->x - 0x5000;
	if (pilot->WalkTo(goal, 0x1800, false))
	{
		const bool facing_right = gMC.direction == FACING_RIGHT;
		if (facing_right != (f->x > gMC.x))
			pilot->Hold(f->x > gMC.x ? KEY_RIGHT : KEY_LEFT);
	}
	if (frame % (f->npc_code == kSmallForm ? 12 : 4) == 0)
		pilot->Tap(demo::kKeyX);
}

void WatchSmall(Fight *run, const NPCHAR &f)
{
	if (run->entrance_small.empty() || run->entrance_small.back() != f.action_no)
		if (run->entrance_small.empty() || run->entrance_small.back() != 20)
			run->entrance_small.push_back(f.action_no);
	if (f.action_no == 20 && run->last_state == 10 && run->stands == 0)
		run->dropped_in_place = f.x == kStartX && (f.hit_flags & HIT_FLOOR) != 0 && f.y > kStartY;
	if (f.action_no == 10 && GapShut())
		run->gap_shut = true;
	if (f.action_no >= 10 && f.action_no < 500 && gBL.shown && gBL.life == &f.life && gBL.max_life == 300)
		run->small_bar = true;
	if (f.action_no == 20 && run->last_state != 20)
		++run->stands;

	// The wave shots: a pair at the stand's step 80 and at no other frame.
	const std::vector<const NPCHAR *> shots = NewNpcs(kWaveShot);
	const bool step = f.action_no == 20 && f.action_wait == 80;
	if (step)
	{
		++run->shot_steps;
		bool ok = shots.size() == 2;
		if (ok)
		{
			const int a = WavePhase(*shots[0]), b = WavePhase(*shots[1]);
			ok = std::min(a, b) == 0 && std::max(a, b) == 128;
			for (const NPCHAR *s : shots)
				ok = ok && s->direction % 8 == f.direction;
		}
		run->wrong_pairs += ok ? 0 : 1;
	}
	else if (!shots.empty())
	{
		++run->wrong_pairs;
	}

	// Unseen, it tells where it comes back; it comes back there.
	if (f.action_no == 102 && (gSuperXpos != f.target_x || gSuperYpos != f.target_y))
		run->coming_position_ok = false;
	if (f.action_no == 103 && run->last_state == 102)
	{
		const bool cell = f.x % kTile == 0 && f.y % kTile == 0;
		if (!cell || f.x / kTile < 5 || f.x / kTile > 35 || f.y / kTile < 5 || f.y / kTile > 7)
			++run->wrong_reappear;
	}
	if (run->last_state == 103 && f.action_no != 103)
	{
		++run->reappearances;
		run->ring_after.push_back(f.action_no == 30);
	}
	if (f.action_no == 32 && run->last_state == 31)
	{
		const std::vector<const NPCHAR *> balls = NewNpcs(kBall);
		run->ring_balls.push_back(static_cast<int>(balls.size()));
		// Each flies off at twice the unit circle's 512.
		for (const NPCHAR *ball : balls)
			if (std::abs(std::hypot(ball->vx, ball->vy) - 1024.0) > 16.0)
				++run->wrong_balls;
	}
	if (f.action_no == 20 && f.action_wait == 100 && run->waves_shot.empty())
		run->waves_shot = demo::Shot("two_form_waves.png");
	if (f.action_no == 500 && f.life == 0)
		run->small_state_500 = true;
	if (f.action_no == 501 && run->entrance_small.back() != 501)
		run->entrance_small.push_back(501);
}

void WatchLarge(Fight *run, const NPCHAR &f)
{
	if (!run->changed)
	{
		// The frame of the type change: beside where the small form stood
		// (its last shared position), on the player's side, flickering.
		run->changed = true;
		const bool left = gMC.x < run->last_super_x;
		const int x = left ? run->last_super_x - 0xC00 : run->last_super_x + 0xC00;
		run->change_ok = run->last_code == kSmallForm && run->last_state == 501 && run->last_x == run->last_super_x && f.x == x && f.direction == (left ? FACING_LEFT : FACING_RIGHT) && f.y >= run->last_super_y && f.y <= run->last_super_y + 0x80 && f.action_no == 2;
		run->change_detail = "x " + std::to_string(f.x) + " from " + std::to_string(run->last_super_x) + ", y " + std::to_string(f.y) + " from " + std::to_string(run->last_super_y) + ", state " + std::to_string(f.action_no) + " after " + std::to_string(run->last_state);
	}
	if (f.action_no < 500)
	{
		if (run->entrance_large.empty() || (run->entrance_large.back() != f.action_no && run->entrance_large.back() != 11))
			run->entrance_large.push_back(f.action_no);
	}
	else if (run->defeat.empty() || run->defeat.back() != f.action_no)
	{
		run->defeat.push_back(f.action_no);
	}
	if (f.action_no >= 10 && f.action_no < 500 && gBL.shown && gBL.life == &f.life && gBL.max_life == 700)
		run->large_bar = true;

	const int specks = static_cast<int>(NewNpcs(kSpeck).size());
	if (run->last_state == 11 && f.action_no != 11 && f.action_no < 500)
	{
		run->attacks.push_back({f.counter1, f.action_no});
		if (f.anim_frame == 6)
		{
			Stomp s;
			s.life_lost = gMC.max_life - gMC.life;
			s.was_blinking = run->last_hurt != 0;
			s.vx = gMC.vx;
			s.vy = gMC.vy;
			s.expected_vx = gMC.x < f.x ? -0x5FF : 0x5FF;
			s.specks = specks;
			run->stomps.push_back(s);
		}
	}
	// Its teleport aims two tiles above the player, within columns 4 to 36
	// and no higher than row 4 (raised to it, when the player is higher),
	// and comes back there.
	if (f.action_no == 102 && run->last_state == 101)
	{
		++run->teleports;
		const int x = std::min(std::max(gMC.x, 0x8000), 0x48000);
		const int y = std::max(gMC.y - 0x4000, 0x8000);
		// It aims in the middle of the frame, after the player's own step:
		// a player standing on the floor is a gravity step lower then than
		// once the floor has put him back.
		const int below = f.target_y - y;
		if (f.target_x != x || below < 0 || (below > 0 && !(gMC.hit_flags & HIT_FLOOR)) || below > 0x5FF)
			++run->wrong_teleports;
	}
	if (f.action_no == 103 && run->last_state == 102 && (f.x != f.target_x || f.y != f.target_y))
		++run->wrong_teleports;
	run->flyers_seen = std::max(run->flyers_seen, demo::CountNpcs(kFlyer));
	if (f.action_no == 21 && f.action_wait == 70 && run->volley_shot.empty())
		run->volley_shot = demo::Shot("two_form_volley.png");
	if (f.action_no == 500 && run->last_state == 500 && demo::CountNpcs(kFlyer) > 0)
		run->flyers_in_500 = true;
}

void Watch(Fight *run)
{
	const NPCHAR *f = FighterRecord();
	if (f != nullptr && run->run.phase() <= demo::BossRun::IN_ARENA && !run->waiting_ok && demo::PlayerInControl(kArenaStage))
		run->waiting_ok = f->npc_code == kSmallForm && f->action_no == 1 && f->x == kStartX && f->y == kStartY && f->rect.right == f->rect.left;
	if (f != nullptr && run->run.phase() == demo::BossRun::FIGHT)
		demo::MarkDrawn(kFightMet, &run->fight_drawn);
	if (f != nullptr)
	{
		const int slot = static_cast<int>(f - gNPC);
		if (run->slot < 0)
			run->slot = slot;
		else if (slot != run->slot)
			run->slot_changed = true;
		if (f->npc_code == kSmallForm)
			WatchSmall(run, *f);
		else if (f->npc_code == kLargeForm)
			WatchLarge(run, *f);
		run->last_code = f->npc_code;
		run->last_state = f->action_no;
		run->last_x = f->x;
	}
	if (gTS.mode != TS_MODE_IDLE && GetNPCFlag(kWonFlag))
		run->death_event_seen = true;
	run->last_super_x = gSuperXpos;
	run->last_super_y = gSuperYpos;
	run->last_hurt = gMC.hurt_timer;
}

// The barn on the way in: its two types drawn from the farm's sheet, and the
// farmhand turned to the player, who passes him from right to left.
void WatchBarn(Fight *run)
{
	static const std::vector<demo::Met> kBarn = {{kFarmhand, SURF_NPC_STAGE_1, "farmhand"}, {kPicture, SURF_NPC_STAGE_1, "picture"}};
	demo::MarkDrawn(kBarn, &run->barn_drawn);
	const int i = demo::NearestNpc(kFarmhand);
	if (i < 0 || std::abs(gMC.y - gNPC[i].y) > 0x1000 || std::abs(gMC.x - gNPC[i].x) < 0x1000)
		return;
	if (gMC.x > gNPC[i].x && gNPC[i].direction == FACING_RIGHT)
		run->farmhand_faced_right = true;
	if (gMC.x < gNPC[i].x && gNPC[i].direction == FACING_LEFT)
		run->farmhand_faced_left = true;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (gStageNo == kArenaStage)
	{
		// The player is kept alive, his Blaster at level 3 (as its
		// experience from the demo's enemies makes it): the test is of the
		// fighter, not of dodging, and stronger shots cut its stands short.
		if (gMC.life < gMC.max_life)
		{
			++run->hits_taken;
			Watch(run);
			gMC.life = gMC.max_life;
		}
		else
		{
			Watch(run);
		}
		for (ARMS_SLOT &arms : gArmsData)
			if (arms.arms_code == kBlaster)
				arms.level = ARMS_LEVEL_MAX;
		if (run->run.phase() == demo::BossRun::IN_ARENA)
			WatchBarn(run);
	}
	// What the fight left in the yard, once the player has control again.
	if (!run->left_over_checked && run->run.phase() > demo::BossRun::AFTER && gStageNo == kArenaStage)
	{
		run->left_over_checked = true;
		run->gap_open_after = GetAttribute(kGapColumn, 11) == 0 && GetAttribute(kGapColumn, 12) == 0 && GetAttribute(kGapColumn, 13) == 0;
		for (int type : kLeftOverTypes)
			run->npcs_left.push_back(demo::CountNpcs(type));
		run->npcs_left.push_back(FighterRecord() == nullptr ? 0 : 1);
	}
	run->run.Step(pilot, frame, FightStep);
	if (gStageNo == kHallStage && run->run.phase() == demo::BossRun::HALL_DOOR)
		for (const char *line : gTextScriptLine)
			if (std::string(line).find("Nothing stirs") != std::string::npos)
				run->door_shut_seen = true;
	headless::ClearDrawLog();
}

} // namespace

TEST(TwoFormFight, BothFormsAreFoughtAndBeatenInTheYard)
{
	Fight run;
	run.run.FightNpc(kFighterEvent, 1);
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 60000);

	ASSERT_TRUE(demo::RanToTheEnd(run.run, result));

	// The barn.
	EXPECT_TRUE(run.barn_drawn[kFarmhand]) << "the farmhand was not drawn from the farm's sheet";
	EXPECT_TRUE(run.barn_drawn[kPicture]) << "the picture was not drawn from the farm's sheet";
	EXPECT_TRUE(run.farmhand_faced_right);
	EXPECT_TRUE(run.farmhand_faced_left);

	// Every picture of the fight drawn from the farm's sheet.
	for (const demo::Met &m : kFightMet)
		EXPECT_TRUE(run.fight_drawn[m.type]) << m.what << " (type " << m.type << ") was not drawn from its sheet";
	EXPECT_FALSE(run.waves_shot.empty());
	EXPECT_FALSE(run.volley_shot.empty());

	// The small form: unseen at its start (state 0 as the stage loads, then
	// 1), then the script's state 2, the fall, the stand; its life bar; the gap shut.
	EXPECT_TRUE(run.waiting_ok) << "the fighter was not waiting unseen at its start";
	ASSERT_GE(run.entrance_small.size(), 5u);
	EXPECT_EQ(std::vector<int>(run.entrance_small.begin(), run.entrance_small.begin() + 5), (std::vector<int>{0, 1, 2, 10, 20}));
	EXPECT_TRUE(run.dropped_in_place) << "it did not drop straight down from its start onto the floor";
	EXPECT_TRUE(run.small_bar);
	EXPECT_TRUE(run.gap_shut) << "the way out stayed open during the fight";
	EXPECT_GE(run.stands, 5);
	EXPECT_GT(run.shot_steps, 0);
	EXPECT_EQ(run.wrong_pairs, 0) << "wave shots not in pairs half a turn apart at step 80 of a stand";
	EXPECT_TRUE(run.coming_position_ok);
	EXPECT_EQ(run.wrong_reappear, 0) << "a reappearance off the cells of columns 5 to 35, rows 5 to 7";
	ASSERT_GE(run.reappearances, 4);
	for (size_t i = 0; i < run.ring_after.size(); ++i)
		EXPECT_EQ(run.ring_after[i], (i + 1) % 4 == 0) << "reappearance " << i + 1;
	ASSERT_FALSE(run.ring_balls.empty());
	for (int balls : run.ring_balls)
		EXPECT_EQ(balls, 16);
	EXPECT_EQ(run.wrong_balls, 0);
	EXPECT_TRUE(run.small_state_500) << "the script did not set state 500 at life 0";
	EXPECT_EQ(run.entrance_small.back(), 501);

	// The type change, in the same slot, beside where it stood.
	EXPECT_FALSE(run.slot_changed);
	ASSERT_TRUE(run.changed);
	EXPECT_TRUE(run.change_ok) << run.change_detail;

	// The large form: flicker, the script's states 5 and 7 (each moves on in
	// the form's next frame), then its stands.
	ASSERT_GE(run.entrance_large.size(), 7u);
	EXPECT_EQ(std::vector<int>(run.entrance_large.begin(), run.entrance_large.begin() + 7), (std::vector<int>{2, 5, 6, 7, 8, 10, 11}));
	EXPECT_TRUE(run.large_bar);
	ASSERT_GE(run.attacks.size(), 11u);
	for (size_t i = 0; i < run.attacks.size(); ++i)
	{
		SCOPED_TRACE("attack " + std::to_string(i + 1));
		EXPECT_EQ(run.attacks[i].counter, static_cast<int>((i + 1) % 11));
		const auto expected = kAttackByCounter.find(run.attacks[i].counter);
		ASSERT_NE(expected, kAttackByCounter.end());
		EXPECT_EQ(run.attacks[i].state, expected->second);
	}
	EXPECT_GT(run.flyers_seen, 0);
	EXPECT_GT(run.teleports, 0);
	EXPECT_EQ(run.wrong_teleports, 0);
	// Its stomp: 5 damage unless the player still blinks, thrown up and away.
	ASSERT_FALSE(run.stomps.empty()) << "no stand was cut short by hard shots with the player on the floor";
	int hurt = 0;
	for (const Stomp &s : run.stomps)
	{
		if (!s.was_blinking)
		{
			EXPECT_EQ(s.life_lost, 5);
			++hurt;
		}
		EXPECT_EQ(s.vy, -0x400);
		EXPECT_EQ(s.vx, s.expected_vx);
		EXPECT_GE(s.specks, 100);
	}
	EXPECT_GT(hurt, 0);

	// The defeat: the script's 500 (the flyers gone), 510 (sinking: 511 and
	// then 512) and 520, and its death event.
	EXPECT_EQ(run.defeat, (std::vector<int>{500, 501, 510, 511, 512, 520}));
	EXPECT_FALSE(run.flyers_in_500);
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));
	ASSERT_TRUE(run.left_over_checked);
	EXPECT_TRUE(run.gap_open_after);
	for (size_t i = 0; i < run.npcs_left.size(); ++i)
		EXPECT_EQ(run.npcs_left[i], 0) << (i < std::size(kLeftOverTypes) ? "type " + std::to_string(kLeftOverTypes[i]) : std::string("the fighter"));

	// Back in the hall, its door to the farm only says that the yard is still.
	EXPECT_EQ(gStageNo, kHallStage);
	EXPECT_TRUE(run.door_shut_seen);
	EXPECT_TRUE(demo::CameBackToAClosedDoor(run.run, 441));
	std::printf("fighter beaten %lu frames into the run: %d stands, %d reappearances, %zu attacks, %zu stomps; the player was hit %d times\n", run.run.DeathFrame(), run.stands, run.reappearances, run.attacks.size(), run.stomps.size(), run.hits_taken);
}
