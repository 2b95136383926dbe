// The reactor fought through the whole program on the built data: a new game
// (whose test-only opening gives the Blaster and sends the player to the
// trial hall), the hall's fourth door, the reactor's hall, the marker that
// starts the fight, and a fight with real bullets until its death event.
// Checked: the machine waits at its set-up places before the fight; every
// chase lasts its 401 frames; three volleys come before every current; a
// volley ends once its count passes 400 or more than 200 life is lost in it
// (both are seen), the current after its 401 frames; the ally's cue comes
// only in volleys, at their counts 1, 101, ...; the current pushes the
// player and its specks draw from the sheet they are painted on; the death
// event runs the death sequence and the breakdown; afterwards the small
// cores have flown off, the face and tail are gone, nothing blocks or takes
// shots, no shot or particle it spawned is left, and the door back leads to
// the hall, which holds no boss part at all; the player is set down at the
// hall's fourth door, which then says it is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Boss.h"
#include "Draw.h"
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
constexpr int kArenaStage = 47;
constexpr int kHallDoorX = 20 * demo::kTile;
constexpr int kInsideX = 17 * demo::kTile; // past the marker at column 14
constexpr int kChaseDx = 15 * demo::kTile; // how far left of the window a chase is waited out
constexpr int kArenaLeft = 3 * demo::kTile;
constexpr int kArenaRight = 80 * demo::kTile;
constexpr int kArenaDoorX = 4 * demo::kTile;
constexpr int kWonFlag = 1013;
constexpr int kBlaster = 2;
constexpr int kShotTypes[] = {178, 179, 218, 199};
constexpr int kMinis[] = {1, 2, 3, 6, 7};
constexpr int kSpeck = 199;
// The sheet the current's specks are painted on, which the arena loads.
constexpr const char *kSpeckSheet = "Npc/NpcRegu";

struct Attack
{
	int state;             // 210 (volley) or 220 (current)
	int chase_frames = 0;  // the count of the chase it ended
	int start_life = 0;    // counter2 of a volley
	bool ended = false;    // by itself, not by the death
	int end_wait = 0;      // its count on its last frame
	int life_at_end = 0;   // the life that frame saw
	bool pushed = false;   // the player was pushed in it (a current)
	std::vector<int> cues; // the counts at which the ally's cue was set
};

enum Phase
{
	TO_ARENA,
	IN_ARENA,
	FIGHT,
	DYING,
	AFTER,
	BACK,
	HALL_DOOR,
	DONE
};

struct Fight
{
	Phase phase = TO_ARENA;
	unsigned long phase_frame = 0;
	std::string stuck;
	demo::TrialHallWalk walk;
	demo::Inspect door;
	bool set_up_seen = false;
	bool set_up_ok = false;
	int last_state = -1;
	int last_wait = 0;
	int prev_life = 0;
	std::vector<Attack> attacks;
	bool stray_cue = false; // the ally's cue set outside a volley
	bool death_event_seen = false;
	bool breakdown_seen = false;
	bool shrink_seen = false;
	int specks_seen = 0;             // specks on screen in a current
	std::string speck_sheet_strayed; // a sheet a speck drew from, other than its own
	unsigned long death_frame = 0;
	int hits_taken = 0;
	// What stood after the breakdown, in the arena.
	bool after_checked = false;
	bool cores_gone = false, shells_gone = false, nothing_blocks = false, shots_gone = false;
	bool hall_clear = false;
	int back_x = 0, back_y = 0;
	demo::HallDoorLook look; // at the hall's door to the arena, afterwards
};

// The machine as it waits before the fight.
bool SetUpAtStart()
{
	const NPCHAR &body = gBoss[0];
	const struct
	{
		int part, x, y;
	} places[] = {{1, 0x99000, 0x14000}, {2, 0x9C000, 0x1C000}, {3, 0x99000, 0x24000}, {4, 0x9A000 - 0x4800, 0x1C000}, {5, 0x9A000 + 0x5800, 0x1C000}, {6, 0x94000, 0x18000}, {7, 0x94000, 0x20000}, {8, 0x9A000, 0x1C000 - 0x4000}, {9, 0x9A000 + 0x3800, 0x1C000}, {10, 0x9A000 + 0x800, 0x1C000 + 0x4000}, {11, 0x9A000 - 0x3800, 0x1C000 + 0x800}};
	if (body.action_no != 10 || body.x != 0x9A000 || body.y != 0x1C000 || body.life != 650)
		return false;
	for (const auto &p : places)
		if (!(gBoss[p.part].state & STATE_ALIVE) || gBoss[p.part].x != p.x || gBoss[p.part].y != p.y)
			return false;
	return gBoss[11].state == (STATE_ALIVE | NPC_STATE_PASS_DAMAGE);
}

bool Attacking(int state)
{
	return state >= 210 && state <= 221;
}

// The fight: near the open window, a few tiles to its left, shooting; well
// left of it while it is shut, which draws the machine back after the
// player (it keeps ten tiles to his right). The first volley and every
// current are only watched from there, so that they run their full 400
// frames; the other volleys are fought. Shots coming level at him are
// jumped.
void FightStep(const Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	const NPCHAR &window = gBoss[11];
	const bool volley = body.action_no == 210 || body.action_no == 211;
	const bool fought = volley && run->attacks.size() > 1;
	int goal = window.x - (fought ? 3 * demo::kTile : kChaseDx);
	goal = std::max(goal, kArenaLeft);
	goal = std::min(goal, kArenaRight);
	const bool there = pilot->WalkTo(goal, 0x1000, false);
	if (there || std::abs(gMC.x - goal) < 0x1800)
		pilot->Hold(KEY_RIGHT);
	bool incoming = false;
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && (npc.npc_code == 179 || npc.npc_code == 218) && npc.x > gMC.x && npc.x - gMC.x < 0x6000 && std::abs(npc.y - gMC.y) < 0x1800)
			incoming = true;
	if (incoming && demo::OnGround())
		pilot->Tap(demo::kKeyZ);
	if (fought && frame % 4 == 0)
		pilot->Tap(demo::kKeyX);
}

void Watch(Fight *run, unsigned long frame)
{
	const NPCHAR &body = gBoss[0];
	if (!run->set_up_seen && demo::PlayerInControl(kArenaStage))
	{
		run->set_up_seen = true;
		run->set_up_ok = SetUpAtStart();
	}
	const int state = body.action_no;
	// The behaviour of a frame sees the life the frame before left.
	if (Attacking(state) && !Attacking(run->last_state))
	{
		Attack attack;
		attack.state = state;
		attack.chase_frames = run->last_state == 201 ? body.action_wait : -1;
		run->attacks.push_back(attack);
	}
	if (!run->attacks.empty() && Attacking(state))
	{
		Attack &attack = run->attacks.back();
		if (state == 211)
			attack.start_life = body.counter2;
		if (state == 221 && (gMC.state & MY_STATE_PUSHED))
			attack.pushed = true;
	}
	if (state == 221)
		for (const NPCHAR &npc : gNPC)
			if ((npc.state & STATE_ALIVE) && npc.npc_code == kSpeck && demo::NpcOnScreen(npc))
			{
				++run->specks_seen;
				const SURFACE_METADATA *sheet = GetSurfaceMetadata(npc.surface);
				if (sheet == nullptr || std::string(sheet->name) != kSpeckSheet)
					run->speck_sheet_strayed = sheet == nullptr ? "none" : sheet->name;
			}
	// The cue is cleared every frame, so that a set one is this frame's.
	if (gAllyShoot_wait != 0)
	{
		if (!run->attacks.empty() && (state == 210 || state == 211))
			run->attacks.back().cues.push_back(body.action_wait);
		else
			run->stray_cue = true;
		gAllyShoot_wait = 0;
	}
	if (!run->attacks.empty() && Attacking(run->last_state) && state == 200)
	{
		Attack &attack = run->attacks.back();
		attack.ended = true;
		attack.end_wait = body.action_wait;
		attack.life_at_end = run->prev_life;
	}
	if (state == 501 && run->last_state != 501)
		run->death_frame = frame;
	if (gTS.mode != TS_MODE_IDLE && state >= 500 && body.life == 0)
		run->death_event_seen = true;
	if (state == 601)
		run->breakdown_seen = true;
	if (gBoss[4].action_no == 51 && gBoss[4].rect.bottom - gBoss[4].rect.top < 112)
		run->shrink_seen = true;
	run->last_state = state;
	run->last_wait = body.action_wait;
	run->prev_life = body.life;
}

// What the fight leaves in the arena once its events are over.
void CheckAfter(Fight *run)
{
	run->after_checked = true;
	run->cores_gone = true;
	for (int mini : kMinis)
		run->cores_gone = run->cores_gone && gBoss[mini].state == 0;
	run->shells_gone = true;
	for (int shell : {4, 5})
		run->shells_gone = run->shells_gone && gBoss[shell].action_no == 100 && gBoss[shell].rect.right == gBoss[shell].rect.left;
	run->nothing_blocks = true;
	for (const NPCHAR &part : gBoss)
		if ((part.state & STATE_ALIVE) && (part.attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS)))
			run->nothing_blocks = false;
	run->shots_gone = true;
	for (int type : kShotTypes)
		run->shots_gone = run->shots_gone && demo::CountNpcs(type) == 0;
}

void Enter(Fight *run, Phase phase, unsigned long frame)
{
	run->phase = phase;
	run->phase_frame = frame;
}

void Step(Fight *run, demo::Pilot *pilot, unsigned long frame)
{
	if (run->phase != DONE && frame - run->phase_frame > 20000)
	{
		run->stuck = "phase " + std::to_string(run->phase) + ", boss state " + std::to_string(gBoss[0].action_no) + ", life " + std::to_string(gBoss[0].life);
		Enter(run, DONE, frame);
		headless::ScheduleQuit(frame + 1);
	}
	if (gStageNo == kArenaStage)
	{
		// The player is kept alive, his Blaster at level 3 (as its
		// experience from the demo's enemies makes it): the test is of the
		// boss, not of dodging, and a volley should be cut short by its
		// damage now and then.
		if (gMC.life < gMC.max_life)
		{
			++run->hits_taken;
			gMC.life = gMC.max_life;
		}
		for (ARMS_SLOT &arms : gArmsData)
			if (arms.arms_code == kBlaster)
				arms.level = ARMS_LEVEL_MAX;
		Watch(run, frame);
	}

	switch (run->phase)
	{
	case TO_ARENA:
		if (run->walk.Step(pilot, kHallDoorX, kArenaStage))
			Enter(run, IN_ARENA, frame);
		break;
	case IN_ARENA:
		pilot->AnswerScript();
		if (demo::PlayerInControl(kArenaStage) && gBoss[0].action_no == 10)
			pilot->WalkTo(kInsideX, 0x800);
		if (gBoss[0].action_no >= 200)
			Enter(run, FIGHT, frame);
		break;
	case FIGHT:
		pilot->AnswerScript();
		if (gBoss[0].action_no >= 500)
			Enter(run, DYING, frame);
		else if ((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING))
			FightStep(run, pilot, frame);
		break;
	case DYING:
		pilot->AnswerScript();
		if (frame - run->phase_frame > 300 && demo::PlayerInControl(kArenaStage))
		{
			CheckAfter(run);
			Enter(run, AFTER, frame);
		}
		break;
	case AFTER:
		if (pilot->WalkTo(kArenaDoorX, 0x600))
			Enter(run, BACK, frame);
		break;
	case BACK:
		run->door.Step(pilot);
		if (gStageNo == kHallStage && demo::PlayerInControl(kHallStage))
		{
			run->hall_clear = gBoss[0].npc_code == 0;
			for (int part = 1; part < BOSS_MAX; ++part)
				run->hall_clear = run->hall_clear && gBoss[part].state == 0;
			run->back_x = gMC.x;
			run->back_y = gMC.y;
			Enter(run, HALL_DOOR, frame);
		}
		break;
	case HALL_DOOR:
		if (run->look.Step(pilot, kHallDoorX))
		{
			Enter(run, DONE, frame);
			headless::ScheduleQuit(frame + 1);
		}
		break;
	case DONE:
		break;
	}
	pilot->Apply();
}

} // namespace

TEST(ReactorFight, TheBossIsFoughtAndBeatenInItsArena)
{
	Fight run;
	demo::Pilot pilot;
	const int result = demo::RunFromTrialHall([&](unsigned long frame) { Step(&run, &pilot, frame); }, 120000);

	ASSERT_EQ(run.stuck, "");
	ASSERT_EQ(result, 0);
	ASSERT_EQ(run.phase, DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(run.walk.MaxLifeAfterStone(), 27); // 3 at a new game, 24 from the stone
	EXPECT_TRUE(run.set_up_ok) << "the machine was not waiting at its set-up places before the fight";

	// Every attack follows a full chase; three volleys, then one current,
	// over and over; a volley ends once its count passes 400 or more than
	// 200 life is lost in it, a current after its 401 frames.
	ASSERT_GE(run.attacks.size(), 4u);
	int early = 0;    // volleys ended by the damage before their 400 frames
	int full = 0;     // volleys that ran their 400 frames
	int currents = 0; // currents that ran to their end
	for (size_t i = 0; i < run.attacks.size(); ++i)
	{
		SCOPED_TRACE("attack " + std::to_string(i + 1));
		const Attack &a = run.attacks[i];
		EXPECT_EQ(a.chase_frames, 401);
		EXPECT_EQ(a.state, i % 4 == 3 ? 220 : 210);
		if (!a.ended)
		{
			EXPECT_EQ(i + 1, run.attacks.size()) << "only the last attack ends by the death";
			continue;
		}
		if (a.state == 210)
		{
			EXPECT_TRUE(a.end_wait > 400 || a.life_at_end < a.start_life - 200) << "count " << a.end_wait << ", life " << a.start_life << " to " << a.life_at_end;
			if (a.end_wait <= 400)
				++early;
			else
				++full;
			// The cue at counts 1, 101, 201, ... of the volley.
			ASSERT_FALSE(a.cues.empty());
			EXPECT_EQ(a.cues.front(), 1);
			for (size_t c = 0; c < a.cues.size(); ++c)
				EXPECT_EQ(a.cues[c], static_cast<int>(1 + 100 * c));
		}
		else
		{
			++currents;
			EXPECT_EQ(a.end_wait, 401);
			EXPECT_TRUE(a.pushed) << "the current did not push the player";
		}
	}

	EXPECT_GE(early, 1) << "no volley was cut short by the damage";
	EXPECT_GE(full, 1) << "no volley ran its 400 frames";
	EXPECT_GE(currents, 1) << "no current ran to its end";
	EXPECT_FALSE(run.stray_cue) << "the ally was cued outside a volley";
	EXPECT_TRUE(run.death_event_seen);
	EXPECT_TRUE(GetNPCFlag(kWonFlag));
	EXPECT_TRUE(run.breakdown_seen);
	EXPECT_TRUE(run.shrink_seen);
	EXPECT_GT(run.specks_seen, 0) << "no speck of the current was on screen";
	EXPECT_EQ(run.speck_sheet_strayed, "") << "a speck drew from another sheet";
	ASSERT_TRUE(run.after_checked);
	EXPECT_TRUE(run.cores_gone) << "a small core is still there";
	EXPECT_TRUE(run.shells_gone) << "the face or the tail is still drawn";
	EXPECT_TRUE(run.nothing_blocks) << "a part still blocks or takes shots";
	EXPECT_TRUE(run.shots_gone) << "a shot or a particle is left";
	EXPECT_TRUE(run.hall_clear) << "boss parts followed the player to the hall";
	EXPECT_EQ(gStageNo, kHallStage);
	// Set down at the hall's fourth door, which now says no hum comes
	// through it.
	EXPECT_EQ(run.back_x, kHallDoorX);
	EXPECT_EQ(run.back_y, 12 * demo::kTile);
	EXPECT_TRUE(demo::SaysItIsClosed(run.look, 414));
	std::printf("boss beaten %lu frames into the run after %zu attacks (%d volleys cut short); the player was hit %d times\n", run.death_frame, run.attacks.size(), early, run.hits_taken);
}
