// The whole program on the built demo data: a new game enters the grotto
// where it starts (or, from there, the teleporter room), and the characters
// placed there are alive with their table values and drawn from their sheets
// at their screen positions. The frame is written as a PNG into the build's
// scratch folder for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Draw.h"
#include "Frame.h"
#include "Game.h"
#include "Headless.h"
#include "NpcScreenSupport.h"
#include "KeyControl.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "Stage.h"

namespace
{

const int kNewGameStage = 13;
const int kTeleporterRoom = 12;
// Frames the new-game stage runs before the frame is taken: its fade-in
// and its banner are over by then.
const unsigned long kSettleFrames = 120;
const int kZ = KEY_A + ('Z' - 'A');
const unsigned long kNewGamePressFrame = 40;

struct Placed
{
	int slot;
	int type;
	int event_no;
	int surface;
	const char *sheet; // the file behind that surface slot on this stage
	unsigned short entity_bits;
};

const Placed kPlaced[] = {
	{170, 18, 530, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE},  // door
	{171, 15, 510, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE},  // chest
	{172, 17, 500, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE},  // lamp post
	{173, 16, 520, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE},  // save stone
	{174, 2, 0, SURF_NPC_STAGE_1, "Npc/NpcGrave", NPC_ATTR_FACE_RIGHT}, // stone boar
	{175, 5, 0, SURF_NPC_STAGE_1, "Npc/NpcGrave", 0},                   // pebble hopper
};

const Placed kTeleporterRoomPlaced[] = {
	{170, 18, 310, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE}, // door to the grotto
	{171, 22, 300, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE}, // teleporter
	{172, 17, 320, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE}, // lamp post
};

// The burial chamber's first screen: its door, the keeper, the two plaques
// and the floater (the flyer hides and the dasher stands farther on).
const Placed kChamberPlaced[] = {
	{170, 18, 310, SURF_NPC_SHARED, "Npc/NpcSym", NPC_ATTR_CHECKABLE},    // door to the storage
	{171, 55, 500, SURF_NPC_STAGE_1, "Npc/NpcGrave", NPC_ATTR_CHECKABLE}, // keeper
	{172, 52, 0, SURF_NPC_STAGE_1, "Npc/NpcGrave", 0},                    // plaque
	{173, 90, 0, SURF_NPC_REGULAR, "Npc/NpcRegu", 0},                     // plaque
	{174, 95, 0, SURF_NPC_REGULAR, "Npc/NpcRegu", NPC_ATTR_FACE_RIGHT},   // floater
};

// A stage to look at, how it is entered, and what stands there.
struct Scene
{
	const char *name;
	int stage;
	int event, x, y; // the transfer that enters it when the new game does not
	std::vector<Placed> placed;
};

struct Capture
{
	bool taken = false;
	std::vector<NPCHAR> npcs;          // the placed slots, in kPlaced order
	std::vector<NPC_TABLE_ENTRY> rows; // their types' table entries
	npctest::DrawnFrame frame;
};

struct SheetPixels
{
	std::vector<unsigned char> rgb;
	size_t width = 0, height = 0;
};

SheetPixels LoadSheet(const std::string &name)
{
	SheetPixels sheet;
	unsigned char *pixels = DecodeBitmapFromFile((headless::DataDirectory() + "/" + name + ".qbm").c_str(), &sheet.width, &sheet.height, 3);
	if (pixels != nullptr)
	{
		sheet.rgb.assign(pixels, pixels + sheet.width * sheet.height * 3);
		FreeBitmap(pixels);
	}
	return sheet;
}

class DemoNpcFrame : public ::testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
	}
	void TearDown() override { headless::SetPresentHook({}); }
};


void CheckScene(const Scene &scene)
{
	const std::vector<Placed> &placed = scene.placed;
	Capture seen;
	unsigned long stage_frames = 0;
	bool transferred = false;
	headless::SetPresentHook([&](unsigned long frame) {
		// Once the action mode runs: while a new game does not enter its
		// stage by itself, the stage is entered here as the new game would.
		if (frame > kNewGamePressFrame && (g_GameFlags & GAMEFLAG_WORLD_RUNS) && gStageNo != scene.stage && !transferred)
		{
			transferred = true;
			EXPECT_TRUE(TransferStage(scene.stage, scene.event, scene.x, scene.y));
		}
		if (!seen.taken && gStageNo == scene.stage && (gNPC[placed[0].slot].state & STATE_ALIVE) && ++stage_frames == kSettleFrames)
		{
			seen.taken = true;
			for (const Placed &p : placed)
			{
				seen.npcs.push_back(gNPC[p.slot]);
				if (gNpcTable != nullptr && p.type < gNpcTableCount)
					seen.rows.push_back(gNpcTable[p.type]);
			}
			seen.frame = npctest::TakeDrawnFrame();
			const std::string png = headless::ScratchDirectory() + "/" + scene.name + ".png";
			if (headless::WriteFramebufferPNG(png))
				std::printf("demo NPC frame: %s\n", png.c_str());
		}
		headless::ClearDrawLog();
	});

	// Skip the opening demo with a held OK, let go on the title, and a new
	// press there starts a new game.
	headless::ScheduleKey(0, kZ, true);
	headless::ScheduleKey(30, kZ, false);
	headless::ScheduleKey(kNewGamePressFrame, kZ, true);
	headless::ScheduleKey(kNewGamePressFrame + 2, kZ, false);
	headless::ScheduleQuit(600);

	EXPECT_EQ(npctest::BootGame(scene.name), 0);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	ASSERT_TRUE(seen.taken) << "the new-game stage never ran " << kSettleFrames << " frames";
	ASSERT_EQ(seen.rows.size(), seen.npcs.size()) << "no NPC table";
	const int scale = seen.frame.magnification; // screen pixels per game pixel
	ASSERT_EQ(seen.frame.width, 320u * scale);

	for (size_t i = 0; i < placed.size(); ++i)
	{
		const Placed &p = placed[i];
		const NPCHAR &npc = seen.npcs[i];
		SCOPED_TRACE("slot " + std::to_string(p.slot) + ", type " + std::to_string(p.type));
		ASSERT_TRUE(npc.state & STATE_ALIVE);
		ASSERT_EQ(npc.npc_code, p.type);
		const NPC_TABLE_ENTRY &row = seen.rows[i];

		// The table's values, and the sheet each of these types is drawn from.
		EXPECT_EQ(npc.event_no, p.event_no);
		EXPECT_EQ(row.surface, p.surface);
		EXPECT_EQ(npc.surface, row.surface);
		EXPECT_EQ(npc.life, row.life);
		EXPECT_EQ(npc.attr_bits & (row.attr_bits | p.entity_bits), row.attr_bits | p.entity_bits);
		const int hit[4] = {npc.hit_box.front, npc.hit_box.top, npc.hit_box.back, npc.hit_box.bottom};
		const int view[4] = {npc.view_box.front, npc.view_box.top, npc.view_box.back, npc.view_box.bottom};
		for (int side = 0; side < 4; ++side)
		{
			EXPECT_EQ(hit[side], row.hit_box[side] * 0x200) << "hit box side " << side;
			EXPECT_EQ(view[side], row.view_box[side] * 0x200) << "view box side " << side;
		}
		// The view box fits the frame: the sprite is front + back wide and
		// top + bottom high.
		EXPECT_EQ(npc.rect.right - npc.rect.left, (row.view_box[0] + row.view_box[2]));
		EXPECT_EQ(npc.rect.bottom - npc.rect.top, (row.view_box[1] + row.view_box[3]));
		// Nothing has hurt it, so it is drawn without the hurt shake.
		EXPECT_EQ(npc.hurt_timer, 0);

		// Drawn this frame: a blit of its rect to its screen position ...
		const SheetPixels sheet = LoadSheet(p.sheet);
		ASSERT_FALSE(sheet.rgb.empty()) << p.sheet;
		const npctest::SpriteSeen sprite = npctest::FindSprite(seen.frame, npc, sheet.rgb, sheet.width);
		// The first screen shows every one of them whole.
		ASSERT_GE(sprite.screen_x, 0);
		ASSERT_GE(sprite.screen_y, 0);
		ASSERT_LE(sprite.screen_x + npc.rect.right - npc.rect.left, 320);
		ASSERT_LE(sprite.screen_y + npc.rect.bottom - npc.rect.top, 240);
		ASSERT_TRUE(sprite.blitted) << "no blit of {" << npc.rect.left << "," << npc.rect.top << "," << npc.rect.right
									<< "," << npc.rect.bottom << "} at (" << sprite.screen_x << ", " << sprite.screen_y
									<< ")";

		// ... from a surface that holds its sheet, whose painted pixels the
		// framebuffer shows there (mostly: the player or another sprite may
		// cover a few).
		EXPECT_EQ(sprite.same_source, sprite.area) << "the blit's source is not " << p.sheet;
		EXPECT_GT(sprite.painted, sprite.area / 8) << "the frame is (nearly) empty on " << p.sheet;
		EXPECT_GE(sprite.shown * 2, sprite.painted) << "the framebuffer does not show the sprite";
	}
}

} // namespace

TEST_F(DemoNpcFrame, NewGameStageShowsItsPlacedCharactersFromTheirSheets)
{
	CheckScene(Scene{"demo_npc_frame", kNewGameStage, 200, 10, 8,
		std::vector<Placed>(std::begin(kPlaced), std::end(kPlaced))});
}

// The teleporter stands dark on the room's floor, drawn from the shared sheet.
TEST_F(DemoNpcFrame, TeleporterRoomShowsItsTeleporterFromTheSharedSheet)
{
	CheckScene(Scene{"demo_teleporter_room", kTeleporterRoom, 100, 3, 12,
		std::vector<Placed>(std::begin(kTeleporterRoomPlaced), std::end(kTeleporterRoomPlaced))});
}

// The chamber behind the storage shows types of the 20 to 99 range from the
// stage's sheet and the regular one.
TEST_F(DemoNpcFrame, BurialChamberShowsItsKeeperPlaquesAndFloaterFromTheirSheets)
{
	CheckScene(Scene{"demo_burial_chamber", 16, 100, 2, 13,
		std::vector<Placed>(std::begin(kChamberPlaced), std::end(kChamberPlaced))});
}
