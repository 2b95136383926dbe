// The whole program on the built demo data: a dozen NPC types, built ones and
// types whose behaviour is not built yet, stand in a grid on the new-game
// stage, drawn through the game's own frame. The types not built yet draw
// nothing of themselves, so once the world stops they are given a frame of
// theirs from the frame list. The frame is written as a PNG into the build's
// scratch folder (npc_gallery.png) for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Draw.h"
#include "Frame.h"
#include "FrameList.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcSweep.h"
#include "NpcScreenSupport.h"
#include "NpcTbl.h"
#include "Stage.h"

namespace npctest
{
namespace
{

constexpr int NEW_GAME_STAGE = 13;
constexpr int Z_KEY = KEY_A + ('Z' - 'A');
constexpr unsigned long NEW_GAME_PRESS_FRAME = 40;
// Frames of the new-game stage before the gallery is placed (its fade-in and
// banner are over), the frames its built types run before the world stops,
// and the frames after that until the picture is taken.
constexpr unsigned long SETTLE_FRAMES = 200;
constexpr unsigned long RUN_FRAMES = 3;
constexpr unsigned long STILL_FRAMES = 3;
constexpr int FIRST_SLOT = 0x180;
// The grid, in game pixels of the screen: cell centres in the open cave
// above the planks, below the life and weapon panel.
constexpr int GRID_COLUMNS = 6;
constexpr int GRID_ROWS = 2;
constexpr int CELL_W = 53;
constexpr int CELL_H = 44;
constexpr int GRID_TOP = 72;

// Built types drawn from the sheets the new-game stage loads.
const int kBuiltTypes[] = {2, 5, 15, 16, 18, 22};
// One type not built yet is taken from each band of types; a band whose
// types are all built shows one of these instead, built types that stand
// still on a sheet the stage loads (the burial chamber's scene of
// DemoNpcFrameTest checks the first four there; 167 stands in its frame 1;
// 234 is a still picture of the burial chamber's sheet; 287 is a puff of
// smoke of the shared sheet Regu, alive for its first 14 frames, drifting
// a little; 322 is the timed bomb of the burial chamber's sheet, still
// until it is hurt).
const int kBands[][2] = {{20, 80}, {80, 140}, {140, 200}, {200, 260}, {260, 300}, {300, 361}};
const int kBuiltStandIns[] = {52, 55, 90, 95, 167, 234, 287, 322};

struct Shown
{
	int type;
	bool built;
	RECT frame; // the frame given to a type not built yet
	std::string sheet;
};

// The first frame of the type in the frame list that is not empty and lies
// on a 320 x 240 sheet.
bool FirstFrame(const FRAME_LIST &list, int type, RECT *frame)
{
	for (const FRAME_ROW *row : list.OfType(type))
	{
		if (!row->Empty() && row->surface < 0 && row->left >= 0 && row->top >= 0 && row->right <= 320 && row->bottom <= 240)
		{
			*frame = RECT{row->left, row->top, row->right, row->bottom};
			return true;
		}
	}
	return false;
}

// The sheet the stage loads for a type's own surface, empty when the stage
// does not load the one its pictures are planned on.
std::string LoadedSheet(int type)
{
	const int surface = gNpcTable[type].surface;
	const std::string planned = PlannedSheet(type, surface);
	const STAGE_RECORD &stage = gTMT[NEW_GAME_STAGE];
	if (surface == SURF_NPC_SHARED || surface == SURF_NPC_REGULAR)
		return planned;
	if ((surface == SURF_NPC_STAGE_1 && planned == stage.npc1) || (surface == SURF_NPC_STAGE_2 && planned == stage.npc2))
		return planned;
	return std::string();
}

std::vector<Shown> ChooseTypes(const FRAME_LIST &list)
{
	std::vector<Shown> shown;
	for (int type : kBuiltTypes)
		shown.push_back(Shown{type, true, RECT{0, 0, 0, 0}, LoadedSheet(type)});
	const std::vector<SweepRow> &rows = AllSweepRows();
	for (const auto &band : kBands)
	{
		bool found = false;
		for (int type = band[0]; type < band[1] && !found; ++type)
		{
			RECT frame;
			if (rows[type].built || !FirstFrame(list, type, &frame) || LoadedSheet(type).empty())
				continue;
			shown.push_back(Shown{type, false, frame, LoadedSheet(type)});
			found = true;
		}
		for (int type : kBuiltStandIns)
		{
			if (!found && type >= band[0] && type < band[1] && rows[type].built)
			{
				shown.push_back(Shown{type, true, RECT{0, 0, 0, 0}, LoadedSheet(type)});
				found = true;
			}
		}
	}
	return shown;
}

// The stage's own NPCs leave and the player hides; the gallery stands in a
// grid on the screen, not held by the map.
std::vector<Shown> PlaceGallery(const FRAME_LIST &list)
{
	const std::vector<Shown> shown = ChooseTypes(list);
	for (int slot = NPC_ENTITY_FIRST_SLOT; slot < NPC_MAX; ++slot)
		gNPC[slot].state = 0;
	gMC.state |= MY_STATE_HIDDEN;
	for (size_t i = 0; i < shown.size() && i < GRID_COLUMNS * GRID_ROWS; ++i)
	{
		const int x = CELL_W / 2 + static_cast<int>(i % GRID_COLUMNS) * CELL_W;
		const int y = GRID_TOP + static_cast<int>(i / GRID_COLUMNS) * CELL_H;
		const int slot = FIRST_SLOT + static_cast<int>(i);
		SetNpChar(shown[i].type, gFrame.x + x * 0x200, gFrame.y + y * 0x200, 0, 0, FACING_LEFT, nullptr, slot);
		gNPC[slot].attr_bits |= NPC_ATTR_NO_MAP;
	}
	return shown;
}

struct Capture
{
	bool taken = false;
	std::vector<NPCHAR> npcs;
	DrawnFrame frame;
};

class NpcGallery : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
	}
	void TearDown() override { headless::SetPresentHook({}); }
};

TEST_F(NpcGallery, ADozenTypesStandReadableOnTheNewGameStage)
{
	const FRAME_LIST *list = SweepFrameList();
	if (list == nullptr)
		GTEST_SKIP() << NPC_FRAME_LIST << " is missing or does not read: the gallery takes its frames from it";

	std::vector<Shown> shown;
	Capture seen;
	unsigned long stage_frames = 0;
	headless::SetPresentHook([&](unsigned long) {
		if (seen.taken)
		{
			headless::ClearDrawLog();
			return;
		}
		if (stage_frames < SETTLE_FRAMES)
		{
			const bool running = gStageNo == NEW_GAME_STAGE && (g_GameFlags & GAMEFLAG_WORLD_RUNS) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING);
			stage_frames = running ? stage_frames + 1 : 0;
			if (stage_frames == SETTLE_FRAMES)
				shown = PlaceGallery(*list);
		}
		else if (++stage_frames == SETTLE_FRAMES + RUN_FRAMES)
		{
			// The world stops; the types not built yet show a frame of theirs.
			g_GameFlags &= ~GAMEFLAG_WORLD_RUNS;
			for (size_t i = 0; i < shown.size(); ++i)
			{
				if (!shown[i].built)
					gNPC[FIRST_SLOT + i].rect = shown[i].frame;
			}
		}
		else if (stage_frames == SETTLE_FRAMES + RUN_FRAMES + STILL_FRAMES)
		{
			seen.taken = true;
			for (size_t i = 0; i < shown.size(); ++i)
				seen.npcs.push_back(gNPC[FIRST_SLOT + i]);
			seen.frame = TakeDrawnFrame();
			const std::string png = headless::ScratchDirectory() + "/npc_gallery.png";
			if (headless::WriteFramebufferPNG(png))
				std::printf("NPC gallery: %s\n", png.c_str());
		}
		headless::ClearDrawLog();
	});

	// Skip the opening demo with a held OK, let go on the title, and a new
	// press there starts a new game.
	headless::ScheduleKey(0, Z_KEY, true);
	headless::ScheduleKey(30, Z_KEY, false);
	headless::ScheduleKey(NEW_GAME_PRESS_FRAME, Z_KEY, true);
	headless::ScheduleKey(NEW_GAME_PRESS_FRAME + 2, Z_KEY, false);
	headless::ScheduleQuit(600);

	EXPECT_EQ(BootGame("npc_gallery"), 0);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	ASSERT_TRUE(seen.taken) << "the new-game stage never ran " << SETTLE_FRAMES << " frames with the world running";
	ASSERT_EQ(shown.size(), std::size(kBuiltTypes) + std::size(kBands)) << "a band has no type to show";

	std::vector<int> types;
	for (size_t i = 0; i < shown.size(); ++i)
	{
		const NPCHAR &npc = seen.npcs[i];
		SCOPED_TRACE(testing::Message() << "type " << shown[i].type);
		ASSERT_TRUE(npc.state & STATE_ALIVE);
		ASSERT_EQ(npc.npc_code, shown[i].type);
		for (int other : types)
		{
			EXPECT_NE(other, npc.npc_code) << "shown twice";
		}
		types.push_back(npc.npc_code);
		ASSERT_FALSE(shown[i].sheet.empty()) << "the stage does not load the sheet of a built type";
		const RECT &r = npc.rect;
		ASSERT_TRUE(r.right > r.left && r.bottom > r.top) << "nothing to draw";
		if (!shown[i].built)
		{
			EXPECT_TRUE(memcmp(&r, &shown[i].frame, sizeof(r)) == 0) << "the frame given is not the one drawn";
		}

		// A blit of its rect from its sheet, whose painted pixels the
		// framebuffer shows (mostly: a neighbour may cover a few).
		const PaintedSheet &sheet = LoadPaintedSheet(shown[i].sheet);
		ASSERT_GT(sheet.width, 0) << shown[i].sheet;
		const SpriteSeen sprite = FindSprite(seen.frame, npc, sheet.rgb, static_cast<size_t>(sheet.width));
		ASSERT_TRUE(sprite.blitted) << "no blit of {" << r.left << "," << r.top << "," << r.right << "," << r.bottom
									<< "} at (" << sprite.screen_x << ", " << sprite.screen_y << ")";
		EXPECT_EQ(sprite.same_source, sprite.area) << "the blit's source is not Npc" << shown[i].sheet;
		EXPECT_GT(sprite.painted, 0) << "the frame is empty on Npc" << shown[i].sheet;
		EXPECT_GE(sprite.shown * 2, sprite.painted) << "the framebuffer does not show the sprite";
	}
}

} // namespace
} // namespace npctest
