// Saving and continuing through the whole program: a new game opens the
// chest, looks into the inventory, saves at the save stone and quits; the
// program started again continues from the title and finds the same stage,
// position, life, weapons with their ammunition, items and flags. The save
// file is written into the test's module folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ArmsItem.h"
#include "Flags.h"
#include "Game.h"
#include "Main.h"
#include "Headless.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Profile.h"
#include "Stage.h"

#include "DemoSupport.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr size_t kProfileSize = 1540;

// What a save must bring back.
struct GameState
{
	int stage = -1;
	int x = 0, y = 0, direction = 0;
	int life = 0, max_life = 0;
	int selected_arms = -1;
	std::vector<int> arms; // code, level, exp, capacity, ammunition of each slot
	std::vector<int> items;
	std::vector<unsigned char> flags;

	static GameState Now()
	{
		GameState s;
		s.stage = gStageNo;
		s.x = gMC.x;
		s.y = gMC.y;
		s.direction = gMC.direction;
		s.life = gMC.life;
		s.max_life = gMC.max_life;
		s.selected_arms = gSelectedArms;
		for (const ARMS_SLOT &a : gArmsData)
			s.arms.insert(s.arms.end(), {a.arms_code, a.level, a.exp, a.ammo_max, a.ammo});
		for (const ITEM_SLOT &i : gItemData)
			s.items.push_back(i.item_code);
		s.flags.assign(gFlagNPC, gFlagNPC + sizeof(gFlagNPC));
		return s;
	}
};

enum Phase
{
	THE_CHEST,
	OPEN_INVENTORY,
	LOOK_AT_INVENTORY,
	CLOSE_INVENTORY,
	TO_THE_SAVE_STONE,
	SAVE,
	DONE
};

struct FirstRun
{
	Phase phase = THE_CHEST;
	unsigned long phase_frame = 0;
	demo::ChestRun chest;
	demo::Inspect stone;
	bool inventory_titles_in_place = false;
	std::string inventory_png;
	GameState saved;
	bool saved_file = false;
	std::string stuck;
};

long FileSize(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void Enter(FirstRun *run, Phase phase, unsigned long frame)
{
	run->phase = phase;
	run->phase_frame = frame;
}

void StepFirstRun(FirstRun *run, demo::Pilot *pilot, unsigned long frame, const std::string &module)
{
	if (run->phase != DONE && (run->chest.Stuck(frame) || (run->phase > THE_CHEST && frame - run->phase_frame > 900)))
	{
		run->stuck = std::to_string(run->phase);
		Enter(run, DONE, frame);
		headless::ScheduleQuit(frame + 1);
	}
	switch (run->phase)
	{
	case THE_CHEST:
		if (run->chest.Step(pilot, frame))
			Enter(run, OPEN_INVENTORY, frame);
		break;
	case OPEN_INVENTORY:
		// The screen sets its titles at 24 on entry and slides them up.
		if (gCampTitleY != 0)
			Enter(run, LOOK_AT_INVENTORY, frame);
		else
			pilot->Tap(demo::kKeyQ);
		break;
	case LOOK_AT_INVENTORY:
		if (frame - run->phase_frame == 30)
		{
			run->inventory_titles_in_place = gCampTitleY == 16 && gCampActive == 0;
			run->inventory_png = headless::ScratchDirectory() + "/demo_inventory.png";
			headless::WriteFramebufferPNG(run->inventory_png);
			pilot->Tap(demo::kKeyQ);
			Enter(run, CLOSE_INVENTORY, frame);
		}
		break;
	case CLOSE_INVENTORY:
		if (frame - run->phase_frame > 5 && demo::PlayerInControl(kNewGameStage))
			Enter(run, TO_THE_SAVE_STONE, frame);
		break;
	case TO_THE_SAVE_STONE:
		if (pilot->WalkTo(gNPC[demo::kSaveStoneSlot].x, 0x600))
		{
			gMC.life = 2; // as if hurt on the way: life is saved as it is
			Enter(run, SAVE, frame);
		}
		break;
	case SAVE:
		if (run->stone.Step(pilot))
		{
			run->saved = GameState::Now();
			run->saved_file = FileSize(module + "/Profile.dat") == static_cast<long>(kProfileSize);
			Enter(run, DONE, frame);
			headless::ScheduleQuit(frame + 1); // the program quits
		}
		break;
	case DONE:
		break;
	}
	pilot->Apply();
}

class SaveContinue : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
	}
	void TearDown() override
	{
		headless::SetPresentHook({});
		if (HasFailure())
			headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/demo_save_failed.png");
	}
};

} // namespace

TEST_F(SaveContinue, TheSavedJourneyComesBackAfterTheProgramIsStartedAgain)
{
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	ASSERT_EQ(FileSize(module + "/Profile.dat"), -1);

	FirstRun run;
	demo::Pilot pilot;
	headless::SetPresentHook([&](unsigned long frame) { StepFirstRun(&run, &pilot, frame, module); });
	demo::ScheduleTitleKeys();
	ASSERT_EQ(demo::RunGame(module, 6000), 0);
	headless::SetPresentHook({});

	ASSERT_EQ(run.stuck, "") << "the first run got stuck in that phase";
	ASSERT_EQ(run.phase, DONE);
	EXPECT_TRUE(run.inventory_titles_in_place);
	EXPECT_TRUE(run.saved_file);
	// What the first run carried when it saved.
	ASSERT_EQ(run.saved.stage, kNewGameStage);
	EXPECT_EQ(run.saved.arms[0], 2);  // the blaster
	EXPECT_EQ(run.saved.items[0], 2); // the brass key
	EXPECT_TRUE(run.saved.flags[510 / 8] & (1 << (510 % 8)));
	EXPECT_EQ(run.saved.life, 2);

	// The program again; the title now offers to continue.
	headless::Reset();
	headless::SetEcho(false);
	GameState restored;
	headless::SetPresentHook([&](unsigned long frame) {
		// Past the title's choice, the first frame on the saved stage.
		if (frame > 41 && restored.stage < 0 && gStageNo == kNewGameStage)
		{
			restored = GameState::Now();
			headless::ScheduleQuit(frame + 1);
		}
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 300), 0);
	headless::SetPresentHook({});

	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(restored.stage, run.saved.stage);
	EXPECT_EQ(restored.x, run.saved.x);
	EXPECT_EQ(restored.y, run.saved.y);
	EXPECT_EQ(restored.direction, run.saved.direction);
	EXPECT_EQ(restored.life, run.saved.life);
	EXPECT_EQ(restored.max_life, run.saved.max_life);
	EXPECT_EQ(restored.selected_arms, run.saved.selected_arms);
	EXPECT_EQ(restored.arms, run.saved.arms);
	EXPECT_EQ(restored.items, run.saved.items);
	EXPECT_EQ(restored.flags, run.saved.flags);

	std::printf("Inventory screen: %s\n", run.inventory_png.c_str());
}

namespace
{

std::vector<unsigned char> ReadFileBytes(const std::string &path)
{
	std::vector<unsigned char> bytes;
	if (FILE *fp = std::fopen(path.c_str(), "rb"))
	{
		int c;
		while ((c = std::fgetc(fp)) != EOF)
			bytes.push_back(static_cast<unsigned char>(c));
		std::fclose(fp);
	}
	return bytes;
}

} // namespace

// Continue with the game's own save whose stage has lost part of its map
// file: the box names the save and the reason, the save is kept aside, and
// the new game's first save at the stone does not overwrite the journey.
TEST_F(SaveContinue, ASaveThatCannotBeContinuedIsKeptAsideAndSaysSo)
{
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	const std::string profile = module + "/Profile.dat";

	// A journey on the grotto (stage 12), saved by the game itself.
	gModulePath = module;
	InitMyChar();
	InitFlags();
	ClearArmsData();
	ClearItemData();
	gStageNo = 12;
	gMC.x = 5 << 13;
	gMC.y = 6 << 13;
	SetNPCFlag(510);
	ASSERT_TRUE(SaveProfile(nullptr));
	const std::vector<unsigned char> journey = ReadFileBytes(profile);
	ASSERT_EQ(journey.size(), kProfileSize);

	// The grotto's map file cut short.
	FILE *map = std::fopen((module + "/data/Stage/Grotto.qvm").c_str(), "r+b");
	ASSERT_NE(map, nullptr);
	ASSERT_EQ(ftruncate(fileno(map), 20), 0);
	std::fclose(map);

	headless::Reset();
	headless::SetEcho(false);
	int landed_on = -1;
	bool saved_at_the_stone = false;
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame > 41 && landed_on < 0 && g_GameFlags != 0)
		{
			landed_on = gStageNo;
			saved_at_the_stone = SaveProfile(nullptr); // as the stone's script does
			headless::ScheduleQuit(frame + 1);
		}
	});
	demo::ScheduleTitleKeys(); // the title offers to continue
	EXPECT_EQ(demo::RunGame(module, 300), 0);
	headless::SetPresentHook({});

	EXPECT_EQ(landed_on, kNewGameStage);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	const std::string &text = headless::MessageBoxes()[0].text;
	EXPECT_NE(text.find(profile), std::string::npos) << text;
	EXPECT_NE(text.find("stage 12"), std::string::npos) << text;
	EXPECT_NE(text.find(profile + ".bad"), std::string::npos) << text;

	EXPECT_EQ(ReadFileBytes(profile + ".bad"), journey);
	EXPECT_TRUE(saved_at_the_stone);
	const std::vector<unsigned char> new_save = ReadFileBytes(profile);
	ASSERT_EQ(new_save.size(), kProfileSize);
	EXPECT_EQ(new_save[8], kNewGameStage);
}
