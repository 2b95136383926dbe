// The burial chamber behind the storage, played: the player comes in by the
// storage's low door and meets the keeper, the two plaques, the floater, the
// hidden flyer and the dasher. Each is alive, draws from the sheet its row
// names and shows on screen; the floater strokes off its home, the keeper
// walks when spoken to, the flyer swoops in and shoots, and the dasher runs
// and falls to the blaster, leaving its drop.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Flags.h"
#include "Headless.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr int kStorageStage = 83;
constexpr int kChamberStage = 16;
constexpr int kBlaster = 2;
constexpr int kGraveSheet = 21; // the stage's first NPC sheet
constexpr int kReguSheet = 23;
constexpr int kShot = 84;

struct Placed
{
	int type;
	int sheet;
	const char *what;
};

const Placed kPlaced[] = {{55, kGraveSheet, "keeper"}, {52, kGraveSheet, "plaque"},
	{90, kReguSheet, "plaque"}, {95, kReguSheet, "floater"},
	{58, kGraveSheet, "flyer"}, {56, kGraveSheet, "dasher"}};

// Whether every placed type shows at once.
bool AllOnScreen()
{
	for (const Placed &p : kPlaced)
	{
		const int i = demo::NearestNpc(p.type);
		if (i < 0 || !demo::NpcOnScreen(gNPC[i]))
			return false;
	}
	return demo::NearestNpc(kShot) >= 0 && demo::NpcOnScreen(gNPC[demo::NearestNpc(kShot)]);
}

TEST(ChamberEncounter, ThePlayerMeetsTheRangeAndBeatsTheDasher)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	demo::Pilot pilot;
	demo::Inspect door, keeper;
	int phase = 0;
	bool started = false, done = false;
	unsigned long phase_at = 0;
	int floater_home = 0, keeper_x = 0, dasher_x = 0, shots_seen = 0, drops_before = 0, life_before = 0;
	bool floater_moved = false, dasher_ran = false, flyer_shown = false, dasher_killed = false;
	std::string screenshot;
	const auto next = [&](unsigned long frame) {
		++phase;
		phase_at = frame;
	};
	headless::SetPresentHook([&](unsigned long frame) {
		if (!started)
			started = demo::PlayerInControl(kNewGameStage) && demo::OnGround();
		if (started && !done)
		{
			switch (phase)
			{
			case 0: // to the storage's low door, with the chest's blaster in hand
				AddArmsData(kBlaster, 0);
				EXPECT_TRUE(TransferStage(kStorageStage, 100, 4, 12));
				next(frame);
				break;
			case 1:
				if (gStageNo == kChamberStage)
					next(frame);
				else if (demo::PlayerInControl(kStorageStage) && demo::OnGround() && door.Step(&pilot))
					door = demo::Inspect{}; // the arrival's event ran: ask again
				break;
			case 2: // in the chamber: everything placed is there and drawn
				if (!demo::PlayerInControl(kChamberStage) || frame - phase_at < 60)
					break;
				for (const Placed &p : kPlaced)
				{
					const int i = demo::NearestNpc(p.type);
					ASSERT_GE(i, 0) << p.what << " " << p.type << " is alive";
					EXPECT_EQ(static_cast<int>(gNPC[i].surface), p.sheet) << p.what << " " << p.type;
					if (p.type != 58 && p.type != 56)
					{
						EXPECT_TRUE(demo::NpcOnScreen(gNPC[i])) << p.what << " " << p.type << " shows on the first screen";
					}
				}
				floater_home = gNPC[demo::NearestNpc(95)].target_x;
				keeper_x = gNPC[demo::NearestNpc(55)].x;
				next(frame);
				break;
			case 3: // the keeper walks on when spoken to
				if (pilot.WalkTo(8 * demo::kTile + demo::kTile / 2, 0x400) && keeper.Step(&pilot))
					next(frame);
				break;
			case 4:
				if (frame - phase_at < 60)
					break;
				EXPECT_GT(gNPC[demo::NearestNpc(55)].x, keeper_x + 0x2000) << "the keeper walked right";
				EXPECT_TRUE(GetNPCFlag(630));
				next(frame);
				break;
			case 5: // under the flyer's hiding place: it swoops in and shoots
			{
				const int f0 = demo::NearestNpc(58);
				const bool woken = f0 >= 0 && gNPC[f0].action_no != 0;
				pilot.WalkTo((woken ? 19 : 22) * demo::kTile + demo::kTile / 2, 0x400);
			}
				if (demo::CountNpcs(kShot) > 0)
					++shots_seen;
				{
					const int f = demo::NearestNpc(58);
					if (f >= 0 && gNPC[f].action_no == 1 && demo::NpcOnScreen(gNPC[f]))
						flyer_shown = true;
					if (flyer_shown && shots_seen > 0 && screenshot.empty() && AllOnScreen())
					{
						screenshot = headless::ScratchDirectory() + "/chamber_encounter.png";
						EXPECT_TRUE(headless::WriteFramebufferPNG(screenshot));
						std::printf("%s\n", screenshot.c_str());
					}
				}
				if (frame - phase_at > 600 || (!screenshot.empty() && frame - phase_at > 300))
				{
					gMC.x = 37 * demo::kTile + demo::kTile / 2; // past the low stone, by the far wall
					dasher_x = gNPC[demo::NearestNpc(56)].x;
					drops_before = demo::CountDrops();
					gMC.life = gMC.max_life; // whole again for the second fight
					life_before = gMC.life;
					next(frame);
				}
				break;
			case 6: // the dasher runs at the player and falls to the blaster
			{
				const int d = demo::NearestNpc(56);
				if (d < 0)
				{
					dasher_killed = true;
					EXPECT_GT(demo::CountDrops(), drops_before) << "the dasher left its drop";
					done = true;
					headless::ScheduleQuit(frame + 1);
					break;
				}
				if (gNPC[d].x != dasher_x)
					dasher_ran = true;
				// Face it with a lone tap and stand: it runs into the shots.
				const int facing = gNPC[d].x > gMC.x ? 2 : 0;
				if (gMC.direction != facing)
					pilot.Tap(facing == 2 ? KEY_RIGHT : KEY_LEFT);
				if (frame % 8 < 4)
					pilot.Hold(demo::kKeyX);
				if (frame - phase_at > 1500)
				{
					done = true;
					headless::ScheduleQuit(frame + 1);
				}
				break;
			}
			default:
				break;
			}
			const int fl = demo::NearestNpc(95);
			if (phase >= 3 && fl >= 0 && gNPC[fl].x != floater_home)
				floater_moved = true;
		}
		pilot.Apply();
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 12000), 0);
	headless::SetPresentHook({});
	EXPECT_TRUE(done) << "the walk stopped in phase " << phase;
	EXPECT_TRUE(floater_moved) << "the floater strokes off its home";
	EXPECT_TRUE(flyer_shown) << "the hidden flyer showed itself";
	EXPECT_GT(shots_seen, 0) << "the flyer shot";
	EXPECT_FALSE(screenshot.empty());
	EXPECT_TRUE(dasher_ran) << "the dasher ran";
	EXPECT_TRUE(dasher_killed) << "the blaster killed the dasher";
	EXPECT_GT(life_before, 0);
	EXPECT_GT(gMC.life, 0) << "the player lived through it";
	EXPECT_EQ(headless::MessageBoxes().size(), 0u) << "no message box";
	if (testing::Test::HasFailure())
		headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/chamber_failed.png");
}

} // namespace
