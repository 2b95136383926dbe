// What a player of the demo sees at six places, each asserted on the running
// game and kept as a screenshot below the test's scratch folder: the sage's
// box in the storage, the credits, the drain's basin, the death box, the
// emptied chest and the inventory with two weapons. Each scenario starts a
// new game through the title and then moves on from the new-game stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Credit.h"
#include "Flags.h"
#include "Frame.h"
#include "Game.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Profile.h"
#include "Stage.h"
#include "TextScr.h"

#include "DemoSupport.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr int kOpeningStage = 72;
constexpr int kDrainStage = 46;
constexpr int kStorageStage = 83;
constexpr int kCorridorStage = 88;
constexpr int kSealHallStage = 87;
constexpr int kOpenChest = 21;

// Entity slots (170 + the line of the entity file).
constexpr int kStartOpenChestSlot = 178;
constexpr int kStorageChestSlot = 175;

class DemoScreens : public testing::Test
{
public:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
	}
	void TearDown() override
	{
		headless::SetPresentHook({});
		const std::vector<headless::MessageBoxRecord> &boxes = headless::MessageBoxes();
		for (size_t i = expected_boxes_; i < boxes.size(); ++i)
			ADD_FAILURE() << "message box at frame " << boxes[i].frame << " \"" << boxes[i].title << "\": " << boxes[i].text;
		if (HasFailure())
			headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/demo_screens_failed.png");
	}

	// Runs a new game; `step` gets every frame from the first one in which
	// the player controls the new-game stage, and returns true when done.
	void Play(unsigned long frame_limit, const std::function<bool(demo::Pilot *, unsigned long)> &step)
	{
		const std::string module = demo::MakeTestModule();
		ASSERT_FALSE(module.empty());
		module_ = module;
		demo::Pilot pilot;
		bool started = false, done = false;
		headless::SetPresentHook([&](unsigned long frame) {
			if (!started)
				started = demo::PlayerInControl(kNewGameStage) && demo::OnGround();
			if (started && !done && step(&pilot, frame))
			{
				done = true;
				headless::ScheduleQuit(frame + 1);
			}
			pilot.Apply();
		});
		demo::ScheduleTitleKeys();
		EXPECT_EQ(demo::RunGame(module, frame_limit), 0);
		headless::SetPresentHook({});
		EXPECT_TRUE(done) << "the scenario did not come to its end";
	}

	std::string Shot(const std::string &name)
	{
		const std::string path = headless::ScratchDirectory() + "/" + name + ".png";
		EXPECT_TRUE(headless::WriteFramebufferPNG(path));
		std::printf("%s\n", path.c_str());
		return path;
	}

	std::string module_;
	size_t expected_boxes_ = 0; // boxes a test has checked itself
};

// The screen's magnification, from the framebuffer's width.
int Scale()
{
	size_t w = 0, h = 0;
	headless::FramebufferSize(&w, &h);
	return static_cast<int>(w / 320);
}

// A game pixel of the screen (its top-left framebuffer pixel).
headless::Pixel ScreenPixel(int x, int y)
{
	const int s = Scale();
	return headless::FramebufferPixel(static_cast<size_t>(x * s), static_cast<size_t>(y * s));
}

// Answers whatever waits: boxes with OK, yes/no questions with `yes` (after
// the box's 16 frames without input).
void Answer(demo::Pilot *pilot, unsigned long frame, bool yes)
{
	if (frame % 4 != 0)
		return;
	if (gTS.mode == TS_MODE_KEY_WAIT)
		pilot->Tap(demo::kKeyZ);
	else if (gTS.mode == TS_MODE_YES_NO && gTS.wait > 15)
		pilot->Tap(yes || gTS.select == 1 ? demo::kKeyZ : KEY_RIGHT);
}

TEST_F(DemoScreens, TheSagesLinesFitBesideHisFace)
{
	int phase = 0, boxes = 0;
	unsigned long shown_at = 0;
	std::string too_long;
	Play(6000, [&](demo::Pilot *pilot, unsigned long frame) {
		switch (phase)
		{
		case 0:
			EXPECT_TRUE(TransferStage(kStorageStage, 100, 6, 12));
			phase = 1;
			return false;
		case 1:
			if (!demo::PlayerInControl(kStorageStage))
				return false;
			StartTextScript(500);
			phase = 2;
			return false;
		default:
			break;
		}
		if (gTS.mode == TS_MODE_KEY_WAIT || gTS.mode == TS_MODE_YES_NO)
		{
			if (shown_at == 0)
				shown_at = frame;
			// Text starts at x 108 beside a face and is clipped at 268.
			for (int i = 0; i < 4; ++i)
			{
				const int right = (gTS.face != 0 ? 108 : 52) + 6 * static_cast<int>(std::strlen(gTextScriptLine[i]));
				if (right > 268)
					too_long += std::string("\"") + gTextScriptLine[i] + "\" ";
			}
			if (frame - shown_at == 10)
			{
				EXPECT_EQ(gTS.face, 2);
				Shot("demo_sage_box_" + std::to_string(++boxes));
			}
			if (frame - shown_at > 10)
			{
				Answer(pilot, frame, true);
				if (frame % 4 == 0)
					shown_at = 0;
			}
			return false;
		}
		shown_at = 0;
		return gTS.mode == TS_MODE_IDLE;
	});
	EXPECT_EQ(too_long, "") << "lines the box clips";
	EXPECT_GE(boxes, 3) << "the two boxes and the question";
	EXPECT_TRUE(GetNPCFlag(600)) << "the pillars were woken";
}

TEST_F(DemoScreens, TheCreditsStandBesideThePictureAndEndOnTheWayBack)
{
	int phase = 0;
	unsigned long credits_at = 0, stopped_at = 0;
	int lines_seen = 0;
	std::string misplaced;
	bool end_line_shown = false;
	Play(12000, [&](demo::Pilot *pilot, unsigned long frame) {
		switch (phase)
		{
		case 0:
			EXPECT_TRUE(TransferStage(kCorridorStage, 100, 21, 5));
			phase = 1;
			return false;
		case 1:
			if (!demo::PlayerInControl(kCorridorStage))
				return false;
			// The great door is three tiles of the map around the marker.
			EXPECT_EQ(gMap.tiles[3 * gMap.width + 21], 33);
			Shot("demo_great_door");
			// The credits follow the warden's second death on the long way
			// (the seal hall's event 1002), at the seal hall's door.
			EXPECT_TRUE(TransferStage(kSealHallStage, 101, 8, 20));
			phase = 2;
			return false;
		case 2:
			if (!demo::PlayerInControl(kSealHallStage))
				return false;
			StartTextScript(1002);
			phase = 3;
			return false;
		case 3:
			Answer(pilot, frame, true);
			if (g_GameFlags & GAMEFLAG_CREDITS_RUNNING)
			{
				credits_at = frame;
				phase = 4;
			}
			return false;
		case 4:
			// Every line in use: its cast picture (24 pixels to its left) and
			// its text right of the credit picture, the text within the screen.
			for (const STRIP_ENTRY &s : Strip)
			{
				if (!(s.state & 0x80))
					continue;
				++lines_seen;
				const int x = s.x / 512;
				if (x - 24 < 160 || x + 6 * static_cast<int>(std::strlen(s.text)) > 320)
					misplaced += std::string("\"") + s.text + "\" at " + std::to_string(x) + " ";
				if (std::strcmp(s.text, "Z: back to the title") == 0 && s.y / 512 > 0 && s.y / 512 < 232)
					end_line_shown = true;
			}
			if (frame - credits_at == 900)
				Shot("demo_credits_roll");
			if (Credit.mode == CREDIT_MODE_STOPPED && Credit.offset > 0 && stopped_at == 0)
				stopped_at = frame;
			// Past the roll's wait, OK leaves for the opening demo.
			if (stopped_at != 0 && frame - stopped_at == 100)
			{
				Shot("demo_credits_end");
				EXPECT_EQ(gStageNo, kSealHallStage) << "the last screen stays until OK";
			}
			if (stopped_at != 0 && frame - stopped_at > 100 && frame % 8 == 0)
				pilot->Tap(demo::kKeyZ);
			return stopped_at != 0 && gStageNo == kOpeningStage;
		}
		return false;
	});
	EXPECT_GT(lines_seen, 0);
	EXPECT_EQ(misplaced, "") << "lines over the picture or past the edge";
	EXPECT_TRUE(end_line_shown) << "the last screen says which key returns";
	EXPECT_GT(stopped_at, credits_at);
}

TEST_F(DemoScreens, TheDrainsCurrentRunsThroughWater)
{
	int phase = 0;
	unsigned long in_water_at = 0;
	int current_cells = 0, unfilled = 0;
	Play(3000, [&](demo::Pilot *, unsigned long frame) {
		if (phase == 0)
		{
			// Into the basin, under the hanging wall, above the current.
			EXPECT_TRUE(TransferStage(kDrainStage, 100, 12, 10));
			gMC.air = 1000; // as if just dived in
			phase = 1;
			return false;
		}
		if (!demo::PlayerInControl(kDrainStage))
			return false;
		if (in_water_at == 0)
			in_water_at = frame;
		if (frame - in_water_at < 30)
			return false;
		// Nothing but the current's stripe is drawn in a current cell, over the
		// actors: it must be water at least every other pixel, so that no two
		// side by side show the screen's fill colour (0x200000 cleared).
		int fx = 0, fy = 0;
		GetFramePosition(&fx, &fy);
		for (int cy = 0; cy < gMap.height; ++cy)
			for (int cx = 0; cx < gMap.width; ++cx)
			{
				if ((GetAttribute(cx, cy) & 0xDC) != 0x80)
					continue;
				const int sx = 16 * cx - fx / 512 - 8, sy = 16 * cy - fy / 512 - 8;
				if (sx < 0 || sy < 0 || sx + 16 > 320 || sy + 16 > 240)
					continue;
				++current_cells;
				auto dark = [](const headless::Pixel &p) { return p.r + p.g + p.b <= 0x20; };
				for (int y = sy; y < sy + 16; ++y)
					for (int x = sx; x + 1 < sx + 16; ++x)
						if (dark(ScreenPixel(x, y)) && dark(ScreenPixel(x + 1, y)))
							++unfilled;
			}
		Shot("demo_drain_basin");
		return true;
	});
	EXPECT_GT(current_cells, 3) << "the current lies in view";
	EXPECT_EQ(unfilled, 0) << "pairs of pixels of current cells that show the fill colour";
}

// Death asks whether to go back to the last save; yes loads it when there is
// one and starts a new game when there is none. A save that is there but
// unreadable (`damaged`) is kept aside with a box, and a new game starts.
void Death(DemoScreens *test, bool saved, int event, int stage_after_yes, bool damaged = false)
{
	int phase = 0;
	bool asked = false;
	unsigned long asked_at = 0;
	std::vector<unsigned char> damaged_save;
	test->Play(4000, [&](demo::Pilot *pilot, unsigned long frame) {
		switch (phase)
		{
		case 0:
			EXPECT_TRUE(TransferStage(kStorageStage, 100, 9, 12));
			phase = 1;
			return false;
		case 1:
			if (!demo::PlayerInControl(kStorageStage))
				return false;
			if (saved)
			{
				EXPECT_TRUE(SaveProfile(nullptr));
			}
			if (damaged)
			{
				// The saved stage number out of the stage table.
				const std::string path = test->module_ + "/Profile.dat";
				FILE *file = std::fopen(path.c_str(), "r+b");
				EXPECT_NE(file, nullptr);
				if (file != nullptr)
				{
					damaged_save.resize(2048);
					damaged_save.resize(std::fread(damaged_save.data(), 1, damaged_save.size(), file));
					EXPECT_GT(damaged_save.size(), 8u);
					damaged_save[8] = 200;
					std::fseek(file, 0, SEEK_SET);
					std::fwrite(damaged_save.data(), 1, damaged_save.size(), file);
					std::fclose(file);
				}
			}
			// Away from the save point, hurt, then the end.
			gMC.x = 16 * demo::kTile;
			gMC.life = 1;
			StartTextScript(event);
			phase = 2;
			return false;
		case 2:
			if (gTS.mode == TS_MODE_YES_NO && !asked)
			{
				asked_at = frame;
				asked = true;
			}
			if (asked && frame - asked_at < 20)
				return false;
			if (asked && frame - asked_at == 20)
				test->Shot(std::string("demo_death_box_") + (damaged ? "damaged" : saved ? "saved"
																						 : "unsaved"));
			Answer(pilot, frame, true);
			if (asked && gTS.mode != TS_MODE_YES_NO)
				phase = 3;
			return false;
		default:
			return demo::PlayerInControl(stage_after_yes) && frame % 50 == 0;
		}
	});
	EXPECT_TRUE(asked) << "the yes/no question";
	EXPECT_EQ(gStageNo, stage_after_yes);
	if (saved && !damaged)
	{
		EXPECT_EQ(gMC.x, 9 * demo::kTile) << "where the save was made";
		EXPECT_GT(gMC.life, 1);
	}
	else
	{
		EXPECT_EQ(CountHeldArms(), 0) << "a new game";
	}
	if (damaged)
	{
		const std::string kept = test->module_ + "/Profile.dat.bad";
		const std::vector<headless::MessageBoxRecord> &boxes = headless::MessageBoxes();
		ASSERT_EQ(boxes.size(), 1u);
		test->expected_boxes_ = 1;
		EXPECT_NE(boxes[0].text.find(kept), std::string::npos) << boxes[0].text;
		std::vector<unsigned char> bytes(4096);
		FILE *file = std::fopen(kept.c_str(), "rb");
		ASSERT_NE(file, nullptr) << "the unreadable save kept aside";
		bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
		std::fclose(file);
		EXPECT_EQ(bytes, damaged_save);
	}
}

TEST_F(DemoScreens, DeathAfterASaveGoesBackToIt)
{
	Death(this, true, 40, kStorageStage);
}

TEST_F(DemoScreens, DrowningWithoutASaveStartsANewGame)
{
	Death(this, false, 41, kNewGameStage);
}

// The load after death with an unreadable save keeps it aside, as the
// title's LOAD does, so that the new game's first save cannot replace it.
TEST_F(DemoScreens, DeathWithAnUnreadableSaveKeepsItAside)
{
	Death(this, true, 40, kNewGameStage, true);
}

TEST_F(DemoScreens, AnEmptiedChestStaysOpen)
{
	demo::ChestRun chest;
	int phase = 0;
	unsigned long phase_at = 0;
	int type_after = -1, type_back = -1, closed_back = -1;
	Play(6000, [&](demo::Pilot *pilot, unsigned long frame) {
		switch (phase)
		{
		case 0:
			if (!chest.Step(pilot, frame))
				return false;
			type_after = gNPC[demo::kChestSlot].npc_code;
			phase = 1;
			return false;
		case 1:
			if (!demo::PlayerInControl(kNewGameStage))
				return false;
			if (phase_at == 0)
			{
				// Three tiles to the left, so that the chest shows.
				gMC.x -= 3 * demo::kTile;
				phase_at = frame;
			}
			if (frame - phase_at < 10)
				return false;
			Shot("demo_chest_emptied");
			// Leave and come back: the stage's entity file places it open.
			EXPECT_TRUE(TransferStage(kNewGameStage, 200, 10, 8));
			phase = 2;
			return false;
		default:
			if (!demo::PlayerInControl(kNewGameStage))
				return false;
			closed_back = (gNPC[demo::kChestSlot].state & STATE_ALIVE) ? 1 : 0;
			type_back = (gNPC[kStartOpenChestSlot].state & STATE_ALIVE) ? gNPC[kStartOpenChestSlot].npc_code : -1;
			return true;
		}
	});
	EXPECT_EQ(type_after, kOpenChest) << "the chest opens when emptied";
	EXPECT_EQ(closed_back, 0) << "the closed chest stays away";
	EXPECT_EQ(type_back, kOpenChest);
	const RECT open = {224, 40, 240, 48};
	EXPECT_EQ(gNPC[kStartOpenChestSlot].rect.left, open.left);
	EXPECT_EQ(gNPC[kStartOpenChestSlot].rect.bottom, open.bottom);
}

TEST_F(DemoScreens, TheInventoryShowsTwoWeapons)
{
	demo::ChestRun chest;
	int phase = 0;
	unsigned long phase_at = 0;
	int arms_shown = 0;
	Play(8000, [&](demo::Pilot *pilot, unsigned long frame) {
		switch (phase)
		{
		case 0:
			if (!chest.Step(pilot, frame))
				return false;
			EXPECT_TRUE(TransferStage(kStorageStage, 100, 22, 12));
			phase = 1;
			return false;
		case 1:
			if (!demo::PlayerInControl(kStorageStage))
				return false;
			EXPECT_EQ(gNPC[kStorageChestSlot].npc_code, 15);
			StartTextScript(510);
			phase = 2;
			return false;
		case 2:
			Answer(pilot, frame, true);
			if (!demo::PlayerInControl(kStorageStage))
				return false;
			phase = 3;
			return false;
		case 3:
			if (gCampTitleY != 0)
			{
				phase = 4;
				phase_at = frame;
			}
			else
				pilot->Tap(demo::kKeyQ);
			return false;
		default:
			if (frame - phase_at == 40)
			{
				arms_shown = CountHeldArms();
				Shot("demo_inventory_two_weapons");
				return true;
			}
			return false;
		}
	});
	EXPECT_EQ(arms_shown, 2);
	EXPECT_EQ(gArmsData[0].arms_code, 2);
	EXPECT_EQ(gArmsData[1].arms_code, 3);
}

} // namespace
