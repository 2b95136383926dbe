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
#include "KeyControl.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "Stage.h"

namespace
{

constexpr int kNewGameStage = 13;
constexpr int kTeleporterRoom = 12;
// Frames the new-game stage runs before the frame is taken: its fade-in
// and its banner are over by then.
constexpr unsigned long kSettleFrames = 120;
constexpr int kZ = KEY_A + ('Z' - 'A');
constexpr unsigned long kNewGamePressFrame = 40;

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
	int magnification = 0;
	const RenderBackend_Surface *framebuffer = nullptr;
	int camera_x = 0, camera_y = 0;
	std::vector<headless::DrawOp> ops;
	std::vector<unsigned char> rgb;
	std::vector<std::vector<unsigned char>> sources; // RGBA of each blit's source
	std::vector<size_t> source_widths;
};

struct SheetPixels
{
	std::vector<unsigned char> rgb;
	size_t width = 0, height = 0;
	const unsigned char *At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3]; }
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

bool IsBlack(const unsigned char *p)
{
	return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

int Boot(const std::string &name)
{
	const std::string module = headless::MakeModuleFolder(name);
	EXPECT_FALSE(module.empty());
	std::string program = module + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	return GameEntry(1, argv);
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
			seen.magnification = mag;
			seen.framebuffer = headless::Framebuffer();
			seen.camera_x = gFrame.x;
			seen.camera_y = gFrame.y;
			seen.ops = headless::DrawLog();
			for (const headless::DrawOp &op : seen.ops)
			{
				size_t width = 0, height = 0;
				const bool blit = op.kind == headless::DrawKind::Blit && headless::SurfaceSize(op.source, &width, &height);
				seen.sources.push_back(blit ? headless::SurfaceRGBA(op.source) : std::vector<unsigned char>());
				seen.source_widths.push_back(width);
			}
			seen.rgb = headless::FramebufferRGB();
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

	EXPECT_EQ(Boot(scene.name), 0);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	ASSERT_TRUE(seen.taken) << "the new-game stage never ran " << kSettleFrames << " frames";
	ASSERT_EQ(seen.rows.size(), seen.npcs.size()) << "no NPC table";
	const int scale = seen.magnification; // screen pixels per game pixel

	size_t fb_width = 0, fb_height = 0;
	ASSERT_TRUE(headless::FramebufferSize(&fb_width, &fb_height));
	ASSERT_EQ(fb_width, 320u * scale);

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
		const int side = npc.direction == 0 ? npc.view_box.front : npc.view_box.back;
		const int screen_x = (npc.x - side) / 0x200 - seen.camera_x / 0x200;
		const int screen_y = (npc.y - npc.view_box.top) / 0x200 - seen.camera_y / 0x200;
		// The first screen shows every one of them whole.
		ASSERT_GE(screen_x, 0);
		ASSERT_GE(screen_y, 0);
		ASSERT_LE(screen_x + npc.rect.right - npc.rect.left, 320);
		ASSERT_LE(screen_y + npc.rect.bottom - npc.rect.top, 240);
		size_t found = seen.ops.size();
		for (size_t k = 0; k < seen.ops.size(); ++k)
		{
			const headless::DrawOp &op = seen.ops[k];
			if (op.kind == headless::DrawKind::Blit && op.destination == seen.framebuffer && op.x == screen_x * scale
				&& op.y == screen_y * scale && op.rect.left == npc.rect.left * scale && op.rect.top == npc.rect.top * scale
				&& op.rect.right == npc.rect.right * scale && op.rect.bottom == npc.rect.bottom * scale)
				found = k;
		}
		ASSERT_LT(found, seen.ops.size()) << "no blit of {" << npc.rect.left << "," << npc.rect.top << "," << npc.rect.right << ","
										  << npc.rect.bottom << "} at (" << screen_x << ", " << screen_y << ")";

		// ... from a surface that holds its sheet, whose painted pixels the
		// framebuffer shows there (mostly: the player or another sprite may
		// cover a few).
		const SheetPixels sheet = LoadSheet(p.sheet);
		ASSERT_FALSE(sheet.rgb.empty()) << p.sheet;
		const std::vector<unsigned char> &source = seen.sources[found];
		const size_t source_width = seen.source_widths[found];
		ASSERT_GE(source.size(), static_cast<size_t>(npc.rect.bottom * scale) * source_width * 4);
		int painted = 0, same_source = 0, shown = 0;
		for (int y = npc.rect.top; y < npc.rect.bottom; ++y)
			for (int x = npc.rect.left; x < npc.rect.right; ++x)
			{
				const unsigned char *s = sheet.At(x, y);
				const unsigned char *src = &source[(static_cast<size_t>(y) * scale * source_width + static_cast<size_t>(x) * scale) * 4];
				if (src[0] == s[0] && src[1] == s[1] && src[2] == s[2])
					++same_source;
				if (IsBlack(s))
					continue;
				++painted;
				const int fx = (screen_x + x - npc.rect.left) * scale;
				const int fy = (screen_y + y - npc.rect.top) * scale;
				if (fx < 0 || fy < 0 || fx >= static_cast<int>(fb_width) || fy >= static_cast<int>(fb_height))
					continue;
				const unsigned char *f = &seen.rgb[(static_cast<size_t>(fy) * fb_width + static_cast<size_t>(fx)) * 3];
				if (f[0] == s[0] && f[1] == s[1] && f[2] == s[2])
					++shown;
			}
		const int area = (npc.rect.right - npc.rect.left) * (npc.rect.bottom - npc.rect.top);
		EXPECT_EQ(same_source, area) << "the blit's source is not " << p.sheet;
		EXPECT_GT(painted, area / 8) << "the frame is (nearly) empty on " << p.sheet;
		EXPECT_GE(shown * 2, painted) << "the framebuffer does not show the sprite";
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
