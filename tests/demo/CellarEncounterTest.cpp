// The cellar under the burial chamber, played: the player goes down by the
// chamber's door and meets the portrait, the cellar mouse, the crusher on
// its loose slab, the leaper, the brute that rises past the marker with the
// blocks it throws (which turn into small hoppers) and the nook's sliding
// door. Each is alive and drawn from the sheet its stage row loads; the
// mouse runs and can be looked at, the crusher drops into its pit once its slab is shot away, the leaper
// leaps and falls to the blaster, leaving its drop, the brute throws and
// is beaten, and its defeat opens the nook.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Collision.h"
#include "Draw.h"
#include "Flags.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr int kChamberStage = 16;
constexpr int kCellarStage = 35;
constexpr int kBlaster = 2;
constexpr int kRampageSheet = 21; // the row's first NPC sheet
constexpr int kBruteSheet = 22;   // and its second
constexpr int kReguSheet = 23;
constexpr int kBeatenFlag = 1020;
constexpr int kThud = 26; // sound of a heavy landing

constexpr int kPortrait = 120;
constexpr int kMouse = 126;
constexpr int kCrusher = 114;
constexpr int kLeaper = 115;
constexpr int kBrute = 140;
constexpr int kBlock = 141;
constexpr int kHopper = 142;
constexpr int kNookDoor = 138;


// Every type of the range the cellar shows: placed, raised by its script
// (the brute) or thrown (the block and what it becomes).
const std::vector<demo::Met> kMet = {{kPortrait, kBruteSheet, "portrait"}, {kMouse, kRampageSheet, "mouse"},
	{kCrusher, kBruteSheet, "crusher"}, {kLeaper, kBruteSheet, "leaper"}, {kNookDoor, kReguSheet, "nook door"},
	{kBrute, kRampageSheet, "brute"}, {kBlock, kRampageSheet, "block"}, {kHopper, kRampageSheet, "hopper"}};

int TileX(int tile)
{
	return tile * demo::kTile + demo::kTile / 2;
}

TEST(CellarEncounter, ThePlayerMeetsTheRangeAndOpensTheNook)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	demo::Pilot pilot;
	demo::Inspect door, mouse;
	demo::Walk walk;
	bool started = false;
	std::map<int, bool> drawn;
	int mouse_x = 0, crusher_y = 0, leaper_x = 0, drops_before = 0, brute_life = 0;
	bool mouse_ran = false, mouse_looked = false, looking = false, crusher_fell = false, crusher_landed = false, leaper_leapt = false, leaper_killed = false;
	bool brute_threw = false, brute_hurt = false, brute_beaten = false, door_slid = false, nook_open = false;
	std::string west_shot, brute_shot;
	headless::SetPresentHook([&](unsigned long frame) {
		if (!started)
			started = demo::PlayerInControl(kNewGameStage) && demo::OnGround();
		if (started && !walk.done && gStageNo == kCellarStage)
		{
			demo::MarkDrawn(kMet, &drawn);
		}
		if (started && !walk.done)
		{
			switch (walk.phase)
			{
			case 0: // into the chamber by its door to the cellar, blaster in hand
				AddArmsData(kBlaster, 0);
				EXPECT_TRUE(TransferStage(kChamberStage, 100, 5, 13));
				walk.Next(frame);
				break;
			case 1:
				if (gStageNo == kCellarStage)
					walk.Next(frame);
				else if (demo::PlayerInControl(kChamberStage) && demo::OnGround() && door.Step(&pilot))
					door = demo::Inspect{}; // the arrival's event ran: ask again
				break;
			case 2: // in the cellar: what is placed there stands ready
				if (!demo::PlayerInControl(kCellarStage) || frame - walk.phase_at < 60)
					break;
				if (!walk.AllAlive({kPortrait, kMouse, kCrusher, kLeaper, kNookDoor}, frame))
					break;
				EXPECT_LT(demo::NearestNpc(kBrute), 0) << "the brute waits for the marker";
				EXPECT_EQ(GetAttribute(12, 13), static_cast<unsigned int>(ATTR_BREAKABLE));
				EXPECT_EQ(GetAttribute(31, 13), static_cast<unsigned int>(ATTR_PLAYER_BLOCK));
				mouse_x = gNPC[demo::NearestNpc(kMouse)].x;
				crusher_y = gNPC[demo::NearestNpc(kCrusher)].y;
				leaper_x = gNPC[demo::NearestNpc(kLeaper)].x;
				walk.Next(frame);
				break;
			case 3: // toward the loose slab; the mouse runs off
				if (pilot.WalkTo(TileX(9), 0x400))
					walk.Next(frame);
				break;
			case 4: // it runs to and fro past the player: look at it as it goes by
			{
				const int mo = demo::NearestNpc(kMouse);
				if (looking || (mo >= 0 && std::abs(gNPC[mo].x - gMC.x) < 0x1000))
				{
					looking = true;
					if (mouse.Step(&pilot))
					{
						mouse_looked = true;
						walk.Next(frame);
					}
				}
				walk.Late(frame, 1500, "the mouse never came by to be looked at");
				break;
			}
			case 5: // shoot the slab away: the crusher drops
				if (west_shot.empty() && demo::TypesOnScreen({kPortrait, kMouse, kCrusher, kLeaper}))
					west_shot = demo::Shot("cellar_west.png");
				if (GetAttribute(12, 13) != static_cast<unsigned int>(ATTR_BREAKABLE))
				{
					demo::ClearSounds(); // from here on: the crusher's landing
					walk.Next(frame);
					break;
				}
				if (gMC.direction != 2)
					pilot.Tap(KEY_RIGHT);
				if (frame % 8 < 4)
					pilot.Hold(demo::kKeyX);
				walk.Late(frame, 600, "the loose slab still stands");
				break;
			case 6:
			{
				const NPCHAR &c = gNPC[demo::NearestNpc(kCrusher)];
				if (c.action_no == 10)
					crusher_fell = true;
				if (crusher_fell && c.action_no == 1)
				{
					crusher_landed = true;
					EXPECT_GE(c.y, crusher_y + 0x3800) << "the crusher fell into the pit";
					EXPECT_TRUE(demo::SoundPlayed(kThud)) << "a full fall lands with a thud";
					drops_before = demo::CountDrops();
					walk.Next(frame);
				}
				walk.Late(frame, 200, "the crusher did not land");
				break;
			}
			case 7: // over the fallen crusher toward the leaper, which wakes and leaps
			{
				const int l = demo::NearestNpc(kLeaper);
				if (l < 0)
				{
					leaper_killed = true;
					EXPECT_GT(demo::CountDrops(), drops_before) << "the leaper left its drop";
					walk.Next(frame);
					break;
				}
				if (gNPC[l].action_no == 21 && gNPC[l].x != leaper_x)
					leaper_leapt = true;
				if (gNPC[l].action_no >= 10)
					demo::ShootAt(&pilot, kLeaper, frame); // it falls to the blaster
				else
					pilot.WalkTo(TileX(15), 0x400);
				walk.Late(frame, 1500, "the leaper still stands");
				break;
			}
			case 8: // on past the crusher's pit
				if (pilot.WalkTo(TileX(18), 0x400))
					walk.Next(frame);
				walk.Late(frame, 600, "the player did not get past the crusher's pit");
				break;
			case 9: // past the marker: the brute rises
				// Whole again, as the token by the door would make it.
				gMC.life = gMC.max_life;
				if (demo::NearestNpc(kBrute) >= 0)
				{
					brute_life = gNPC[demo::NearestNpc(kBrute)].life;
					EXPECT_EQ(static_cast<int>(gNPC[demo::NearestNpc(kBrute)].surface), kRampageSheet);
					walk.Next(frame);
				}
				else
					pilot.WalkTo(TileX(22), 0x400);
				walk.Late(frame, 600, "the marker did not raise the brute");
				break;
			case 10: // the fight: it throws blocks that turn into hoppers
			{
				if (pilot.AnswerScript())
					break;
				const int b = demo::NearestNpc(kBrute);
				ASSERT_GE(b, 0);
				if (demo::CountNpcs(kBlock) > 0)
					brute_threw = true;
				if (gNPC[b].life < brute_life)
					brute_hurt = true;
				if (brute_shot.empty() && brute_threw && demo::TypesOnScreen({kBrute, kNookDoor}) && (demo::TypesOnScreen({kBlock}) || demo::TypesOnScreen({kHopper})))
					brute_shot = demo::Shot("cellar_brute.png");
				if (gNPC[b].action_no >= 100)
				{
					brute_beaten = true;
					walk.Next(frame);
					break;
				}
				demo::ShootAt(&pilot, kBrute, frame);
				walk.Late(frame, 3000, "the brute still stands with life " + std::to_string(gNPC[b].life));
				break;
			}
			case 11: // its defeat's event: the box, then the nook opens
			{
				const bool event = pilot.AnswerScript();
				const int d = demo::NearestNpc(kNookDoor);
				if (d >= 0 && gNPC[d].action_no == 11)
					door_slid = true;
				if (!event && d < 0 && demo::PlayerInControl(kCellarStage))
					walk.Next(frame);
				walk.Late(frame, 1200, "the nook did not open");
				break;
			}
			case 12: // into the nook, through where the posts stood
				if (pilot.WalkTo(TileX(33), 0x400, false))
				{
					nook_open = true;
					walk.Finish(frame);
				}
				if (frame - walk.phase_at > 600)
				{
					walk.Finish(frame);
				}
				break;
			default:
				break;
			}
			const int mo = demo::NearestNpc(kMouse);
			if (walk.phase >= 3 && mo >= 0 && gNPC[mo].action_no >= 10 && gNPC[mo].x != mouse_x)
				mouse_ran = true;
		}
		headless::ClearDrawLog();
		pilot.Apply();
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 16000), 0);
	headless::SetPresentHook({});
	EXPECT_TRUE(walk.done) << "the walk stopped in phase " << walk.phase;
	for (const demo::Met &m : kMet)
		EXPECT_TRUE(drawn[m.type]) << "the " << m.what << " (type " << m.type << ") was drawn from its sheet";
	EXPECT_TRUE(mouse_ran) << "the mouse ran from the player";
	EXPECT_TRUE(mouse_looked) << "the mouse could be looked at";
	EXPECT_TRUE(crusher_fell && crusher_landed) << "the crusher dropped once its slab was gone";
	EXPECT_TRUE(leaper_leapt) << "the leaper leapt";
	EXPECT_TRUE(leaper_killed) << "the blaster killed the leaper";
	EXPECT_TRUE(brute_threw) << "the brute threw a block";
	EXPECT_TRUE(brute_hurt) << "the blaster hurt the brute";
	EXPECT_TRUE(brute_beaten) << "the brute was beaten";
	EXPECT_TRUE(GetNPCFlag(kBeatenFlag));
	EXPECT_TRUE(door_slid) << "the nook's door slid open";
	EXPECT_EQ(GetAttribute(31, 13), 0u) << "the posts are gone";
	EXPECT_TRUE(nook_open) << "the player walked into the nook";
	EXPECT_FALSE(west_shot.empty());
	EXPECT_FALSE(brute_shot.empty());
	EXPECT_GT(gMC.life, 0) << "the player lived through it";
	EXPECT_EQ(headless::MessageBoxes().size(), 0u) << "no message box";
	if (testing::Test::HasFailure())
		headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/cellar_failed.png");
}

} // namespace
