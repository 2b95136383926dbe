// Every other weapon through the whole program: a test-only script of the
// new-game stage gives weapons 3 to 10 and later trades them for 11 to 13
// (eight slots hold no more); each is chosen with the next-weapon key, set
// to each level in turn and fired once, and the bullets of the right kind
// appear (none for the three weapons that fire nothing).
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Bullet.h"
#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "TextScr.h"

#include "DemoSupport.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr int kSwapEvent = 210;

// Event 200 gives the first eight, event 210 trades them for the rest.
const char kTestStageScript[] =
	"Test-only script of the new-game stage: every weapon but the first two.\n"
	"#0200\n"
	"<KEY<FAI0004<AM+0003:0100<AM+0004:0100<AM+0005:0100<AM+0006:0100"
	"<AM+0007:0100<AM+0008:0100<AM+0009:0100<AM+0010:0100<END\n"
	"#0210\n"
	"<KEY<AM-0003<AM-0004<AM-0005<AM-0006<AM-0007<AM-0008<AM-0009<AM-0010"
	"<AM+0011:0100<AM+0012:0100<AM+0013:0100<END\n"
	"#1100\n"
	"<END\n";

// The bullet kind each weapon fires at levels 1, 2 and 3 (0: nothing).
struct Expected
{
	int code;
	int kinds[3];
};
const Expected kExpected[] = {
	{3, {7, 8, 9}},     // fire balls
	{4, {10, 11, 12}},  // machine gun
	{5, {13, 14, 15}},  // missiles
	{6, {0, 0, 0}},     // fires nothing
	{7, {19, 20, 21}},  // bubbles
	{8, {0, 0, 0}},     // fires nothing
	{9, {25, 26, 27}},  // sword
	{10, {28, 29, 30}}, // heavy missiles
	{11, {0, 0, 0}},    // fires nothing
	{12, {34, 35, 36}}, // lance
	{13, {6, 37, 38}},  // ray: a level-1 press fires the small shot
};

enum Phase
{
	WAIT_FOR_WEAPONS,
	SELECT,
	SETTLE,
	FIRE,
	WATCH,
	SWAP,
	DONE
};

struct WeaponRun
{
	Phase phase = WAIT_FOR_WEAPONS;
	unsigned long phase_frame = 0;
	size_t weapon = 0; // index into kExpected
	int level = 1;
	bool swapped = false;
	std::set<int> kinds;                                // bullet kinds alive during this shot
	std::map<std::pair<int, int>, std::set<int>> fired; // (code, level) -> kinds
	std::string stuck;
};

bool NoBullets()
{
	for (const BULLET &bul : gBul)
		if (bul.state & STATE_ALIVE)
			return false;
	return true;
}

bool Holds(int code)
{
	for (const ARMS_SLOT &slot : gArmsData)
		if (slot.arms_code == code)
			return true;
	return false;
}

void Enter(WeaponRun *run, Phase phase, unsigned long frame)
{
	run->phase = phase;
	run->phase_frame = frame;
}

void Step(WeaponRun *run, demo::Pilot *pilot, unsigned long frame)
{
	for (const BULLET &bul : gBul)
		if (bul.state & STATE_ALIVE)
			run->kinds.insert(bul.bullet_code);
	if (run->phase != DONE && run->phase != WAIT_FOR_WEAPONS && frame - run->phase_frame > 600)
	{
		run->stuck = std::to_string(run->phase) + " at weapon " + std::to_string(kExpected[run->weapon].code);
		Enter(run, DONE, frame);
		headless::ScheduleQuit(frame + 1);
	}
	const int code = run->weapon < std::size(kExpected) ? kExpected[run->weapon].code : 0;
	switch (run->phase)
	{
	case WAIT_FOR_WEAPONS:
		if (demo::PlayerInControl(kNewGameStage) && demo::OnGround() && Holds(10))
			Enter(run, SELECT, frame);
		break;
	case SELECT:
		if (!Holds(code))
			Enter(run, SWAP, frame);
		else if (gArmsData[gSelectedArms].arms_code == code)
			Enter(run, SETTLE, frame);
		else
			pilot->Tap(demo::kKeyS);
		break;
	case SETTLE:
		// The last shot's bullets are gone (or had long enough).
		if (NoBullets() || frame - run->phase_frame > 300)
		{
			run->kinds.clear();
			pilot->Hold(demo::kKeyX);
			Enter(run, FIRE, frame);
		}
		break;
	case FIRE:
		// Keys set now reach the game a frame later, and the ray's level
		// falls back to 1 on every frame without its key: the level is set
		// just before the game sees the key go down.
		if (frame - run->phase_frame == 1)
		{
			gArmsData[gSelectedArms].level = run->level;
			gArmsData[gSelectedArms].exp = 0;
		}
		// Held for eight frames: long enough for the automatic weapons.
		if (frame - run->phase_frame < 8)
			pilot->Hold(demo::kKeyX);
		else
			Enter(run, WATCH, frame);
		break;
	case WATCH:
		if (frame - run->phase_frame >= 30)
		{
			run->fired[{code, run->level}] = run->kinds;
			if (++run->level > 3)
			{
				run->level = 1;
				++run->weapon;
			}
			if (run->weapon == std::size(kExpected))
			{
				Enter(run, DONE, frame);
				headless::ScheduleQuit(frame + 1);
			}
			else
				Enter(run, SELECT, frame);
		}
		break;
	case SWAP:
		if (!run->swapped)
		{
			run->swapped = true;
			StartTextScript(kSwapEvent);
		}
		else if (demo::PlayerInControl(kNewGameStage) && Holds(code))
			Enter(run, SELECT, frame);
		break;
	case DONE:
		break;
	}
	pilot->Apply();
}

} // namespace

TEST(EveryWeapon, EachFiresItsOwnBulletsAtEachLevel)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	ASSERT_TRUE(demo::WriteStageScript(module + "/data/Stage/Start.tsc", "Stage/Start.txt", kTestStageScript));

	WeaponRun run;
	demo::Pilot pilot;
	headless::SetPresentHook([&](unsigned long frame) { Step(&run, &pilot, frame); });
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 20000), 0);
	headless::SetPresentHook({});

	ASSERT_EQ(run.stuck, "") << "the run got stuck";
	ASSERT_EQ(run.phase, DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_TRUE(headless::Misuses().empty());
	EXPECT_GT(gMC.life, 0);
	for (const Expected &e : kExpected)
		for (int level = 1; level <= 3; ++level)
		{
			const std::set<int> &kinds = run.fired[{e.code, level}];
			const int want = e.kinds[level - 1];
			if (want == 0)
				EXPECT_TRUE(kinds.empty()) << "weapon " << e.code << " level " << level;
			else
				EXPECT_EQ(kinds.count(want), 1u) << "weapon " << e.code << " level " << level << " fired kinds " << testing::PrintToString(kinds);
		}
}
