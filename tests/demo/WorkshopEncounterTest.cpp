// The workshop off the trial hall's east end, played: the player goes in
// by the hall's last door and meets the old tinker, his broken machine,
// the pod launcher with the swarmers it fires, the chaser that lurks
// unseen and the smoking vent. Each is alive and drawn from the sheet its
// stage row loads; the tinker blinks and talks, the machine bursts into
// smoke when looked at, the launcher fires swarmers and breaks to the
// blaster without a drop, the chaser wakes, swoops and falls to the
// blaster leaving its drop, and the vent breathes smoke.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Headless.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"

#include "DemoSupport.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr int kHallStage = 44;
constexpr int kWorkshopStage = 43;
constexpr int kBlaster = 2;
constexpr int kWarrenSheet = 21; // the row's one NPC sheet
constexpr int kSymSheet = 20;
constexpr int kStoneLife = 24;     // what the hall's save stone adds
constexpr int kBurst = 72;         // sound of the machine bursting
constexpr int kLaunch = 39;        // sound of a pod leaving the launcher
constexpr int kLauncherLife = 945; // its table life: it breaks below 940

constexpr int kSmoke = 4;
constexpr int kTinker = 166;
constexpr int kMachine = 190;
constexpr int kLauncher = 176;
constexpr int kSwarmer = 177;
constexpr int kChaser = 210;
constexpr int kVent = 219;


// Every type of the range the workshop shows that draws a picture: placed
// there, or fired by the launcher (the swarmer). The vent draws nothing.
const std::vector<demo::Met> kMet = {{kTinker, kWarrenSheet, "tinker"}, {kMachine, kWarrenSheet, "machine"},
	{kLauncher, kWarrenSheet, "launcher"}, {kSwarmer, kWarrenSheet, "swarmer"}, {kChaser, kWarrenSheet, "chaser"}};

int TileX(int tile)
{
	return tile * demo::kTile + demo::kTile / 2;
}

// Smoke puffs within `dx` of `x` horizontally.
int PuffsNear(int x, int dx)
{
	int n = 0;
	for (const NPCHAR &npc : gNPC)
		n += (npc.state & 0x80) != 0 && npc.npc_code == kSmoke && std::abs(npc.x - x) <= dx ? 1 : 0;
	return n;
}

TEST(WorkshopEncounter, ThePlayerMeetsTheRangeAndWins)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	demo::Pilot pilot;
	demo::Inspect door, tinker, machine;
	demo::Walk walk;
	bool started = false;
	std::map<int, bool> drawn;
	int machine_x = 0, vent_x = 0, chaser_x = 0, drops_before = 0, launcher_drops = 0;
	bool tinker_talked = false, machine_stirred = false, machine_burst = false, launched = false, swarmed = false;
	bool launcher_hurt = false, launcher_broke = false, chaser_hidden = false, chaser_woke = false, chaser_moved = false, chaser_killed = false;
	bool vent_smoked = false, tinker_blinked = false;
	std::string launcher_shot, chaser_shot;
	headless::SetPresentHook([&](unsigned long frame) {
		if (!started)
			started = demo::PlayerInControl(kNewGameStage) && demo::OnGround();
		if (started && !walk.done && gStageNo == kWorkshopStage)
		{
			demo::MarkDrawn(kMet, &drawn);
			const int t = demo::NearestNpc(kTinker);
			if (t >= 0 && gNPC[t].anim_frame == 1)
				tinker_blinked = true;
		}
		if (started && !walk.done)
		{
			switch (walk.phase)
			{
			case 0: // at the hall's last door, blaster in hand, strengthened by its stone
				AddArmsData(kBlaster, 0);
				gMC.max_life += kStoneLife;
				gMC.life = gMC.max_life;
				EXPECT_TRUE(TransferStage(kHallStage, 100, 42, 12));
				walk.Next(frame);
				break;
			case 1:
				if (gStageNo == kWorkshopStage)
					walk.Next(frame);
				else if (demo::PlayerInControl(kHallStage) && demo::OnGround() && door.Step(&pilot))
					door = demo::Inspect{}; // the arrival's event ran: ask again
				walk.Late(frame, 600, "the hall's door did not lead to the workshop");
				break;
			case 2: // in the workshop: what is placed there stands ready
			{
				if (!demo::PlayerInControl(kWorkshopStage) || frame - walk.phase_at < 30)
					break;
				if (!walk.AllAlive({kTinker, kMachine, kLauncher, kChaser, kVent}, frame))
					break;
				const NPCHAR &c = gNPC[demo::NearestNpc(kChaser)];
				chaser_hidden = c.rect.right == 0 && (c.attr_bits & NPC_ATTR_SHOOTABLE) == 0 && c.contact_damage == 0;
				chaser_x = c.x;
				const NPCHAR &v = gNPC[demo::NearestNpc(kVent)];
				EXPECT_EQ(static_cast<int>(v.surface), kSymSheet) << "the vent";
				EXPECT_EQ(v.rect.right - v.rect.left, 0) << "the vent draws nothing";
				vent_x = v.x;
				machine_x = gNPC[demo::NearestNpc(kMachine)].x;
				EXPECT_LT(demo::NearestNpc(kSwarmer), 0) << "the launcher waits for the player";
				walk.Next(frame);
				break;
			}
			case 3: // the tinker: talk to him
				if (pilot.WalkTo(TileX(5), 0x400) || tinker_talked)
				{
					if (tinker.Step(&pilot))
					{
						tinker_talked = true;
						drops_before = demo::CountDrops();
						walk.Next(frame);
					}
				}
				walk.Late(frame, 900, "the tinker could not be talked to");
				break;
			case 4: // the launcher, near enough now, fires swarmers: break it
			{
				const int l = demo::NearestNpc(kLauncher);
				if (demo::CountNpcs(kSwarmer) > 0 && demo::SoundPlayed(kLaunch))
					launched = true;
				const int s = demo::NearestNpc(kSwarmer);
				if (s >= 0 && gNPC[s].action_no == 10)
					swarmed = true;
				if (launcher_shot.empty() && launched && demo::TypesOnScreen({kTinker, kMachine, kLauncher, kSwarmer}))
					launcher_shot = demo::Shot("workshop_launcher.png");
				if (l < 0)
				{
					launcher_broke = true;
					launcher_drops = demo::CountDrops() - drops_before;
					walk.Next(frame);
					break;
				}
				if (gNPC[l].life < kLauncherLife)
					launcher_hurt = true;
				drops_before = demo::CountDrops();
				if (pilot.WalkTo(TileX(11), 0x600))
					demo::ShootAt(&pilot, kLauncher, frame);
				walk.Late(frame, 1500, "the launcher still stands with life " + std::to_string(gNPC[l].life));
				break;
			}
			case 5: // back to the broken machine: looked at, it bursts
			{
				const int m = demo::NearestNpc(kMachine);
				if (m >= 0 && gNPC[m].action_no == 20 && gNPC[m].anim_frame == 1)
					machine_stirred = true;
				if (m < 0 && !machine_burst)
				{
					machine_burst = true;
					EXPECT_TRUE(demo::SoundPlayed(kBurst)) << "the machine bursts with a bang";
					EXPECT_GE(PuffsNear(machine_x, 0x1000), 8) << "and eight puffs of smoke";
				}
				if (m >= 0 && pilot.WalkTo(TileX(8), 0x400) && machine.Step(&pilot))
					machine = demo::Inspect{};
				if (machine_burst && demo::PlayerInControl(kWorkshopStage))
					walk.Next(frame);
				if (m >= 0 && gNPC[m].action_no == 0)
					demo::ClearSounds(); // from here on: the burst
				walk.Late(frame, 1200, "the machine did not burst");
				break;
			}
			case 6: // toward the chaser: it wakes, swoops and falls to the blaster
			{
				if (pilot.AnswerScript())
					break;
				const int c = demo::NearestNpc(kChaser);
				if (c < 0)
				{
					chaser_killed = true;
					EXPECT_GT(demo::CountDrops(), drops_before) << "the chaser left its drop";
					walk.Next(frame);
					break;
				}
				const NPCHAR &ch = gNPC[c];
				if (ch.action_no == 1)
				{
					if (!chaser_woke)
						chaser_x = ch.x;
					chaser_woke = true;
					EXPECT_NE(ch.rect.right, 0) << "an awake chaser is drawn";
					if (ch.x != chaser_x)
						chaser_moved = true;
					if (chaser_shot.empty() && chaser_moved && std::abs(ch.x - gMC.x) < 6 * demo::kTile && demo::DrawnFromItsSheet(ch))
						chaser_shot = demo::Shot("workshop_chaser.png");
					demo::ShootAt(&pilot, kChaser, frame);
				}
				else
					pilot.WalkTo(TileX(24), 0x400);
				drops_before = demo::CountDrops();
				walk.Late(frame, 2000, "the chaser still flies");
				break;
			}
			case 7: // on to the vent: it breathes smoke
				if (PuffsNear(vent_x, 21 * 0x200) > 0)
					vent_smoked = true;
				if (vent_smoked && pilot.WalkTo(TileX(30), 0x400))
				{
					walk.Finish(frame);
				}
				else if (!vent_smoked)
					pilot.WalkTo(TileX(30), 0x400);
				walk.Late(frame, 900, "the vent gave no smoke");
				break;
			default:
				break;
			}
		}
		headless::ClearDrawLog();
		pilot.Apply();
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 12000), 0);
	headless::SetPresentHook({});
	EXPECT_TRUE(walk.done) << "the walk stopped in phase " << walk.phase;
	for (const demo::Met &m : kMet)
		EXPECT_TRUE(drawn[m.type]) << "the " << m.what << " (type " << m.type << ") was drawn from its sheet";
	EXPECT_TRUE(tinker_talked) << "the tinker talked";
	EXPECT_TRUE(tinker_blinked) << "the tinker blinked";
	EXPECT_TRUE(launched) << "the launcher fired swarmers";
	EXPECT_TRUE(swarmed) << "a swarmer darted about the player";
	EXPECT_TRUE(launcher_hurt) << "the blaster hurt the launcher";
	EXPECT_TRUE(launcher_broke) << "the launcher broke";
	EXPECT_EQ(launcher_drops, 0) << "a broken launcher leaves nothing";
	EXPECT_TRUE(machine_stirred) << "the machine sputtered";
	EXPECT_TRUE(machine_burst) << "the machine burst";
	EXPECT_TRUE(chaser_hidden) << "the chaser lurked unseen and harmless";
	EXPECT_TRUE(chaser_woke) << "the chaser woke";
	EXPECT_TRUE(chaser_moved) << "the chaser swooped";
	EXPECT_TRUE(chaser_killed) << "the blaster killed the chaser";
	EXPECT_TRUE(vent_smoked) << "the vent breathed smoke";
	EXPECT_FALSE(launcher_shot.empty());
	EXPECT_FALSE(chaser_shot.empty());
	EXPECT_GT(gMC.life, 0) << "the player lived through it";
	EXPECT_EQ(headless::MessageBoxes().size(), 0u) << "no message box";
	if (testing::Test::HasFailure())
		headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/workshop_failed.png");
}

} // namespace
