// A profile dropped on the window while the title runs: the whole program on
// the headless back end and the built demo data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Back.h"
#include "Draw.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

namespace
{

using Bytes = std::vector<unsigned char>;

void Put32(Bytes *bytes, size_t offset, unsigned int value)
{
	for (int i = 0; i < 4; ++i)
		(*bytes)[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A save on the new-game stage with one item, one flag and a play time.
Bytes DroppedProfile()
{
	Bytes b(1540, 0);
	memcpy(b.data(), "Va041220", 8);
	Put32(&b, 8, 13);        // stage
	Put32(&b, 16, 40 << 13); // x
	Put32(&b, 20, 8 << 13);  // y
	b[28] = 5;               // max life
	b[32] = 4;               // life
	Put32(&b, 52, 777);      // play time
	Put32(&b, 216, 35);      // item slot 0
	memcpy(b.data() + 536, "FLAG", 4);
	b[540 + 999] = 0x80; // flag 7999
	return b;
}

struct DropCase
{
	const char *what;
	bool damaged;
};

class ProfileDrop : public testing::TestWithParam<DropCase>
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
	}
};

TEST_P(ProfileDrop, IsLoadedByTheNextTitleFrameUnlessRefused)
{
	const std::string module = headless::MakeModuleFolder(std::string("items_drop_") + GetParam().what);
	ASSERT_FALSE(module.empty());
	Bytes bytes = DroppedProfile();
	if (GetParam().damaged)
		bytes[32] = 0; // no life left
	const std::string path = module + "/dropped.dat";
	{
		std::ofstream out(path, std::ios::binary);
		out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	// OK held from the start skips the demo: the title runs from frame 28.
	const int z = KEY_A + ('Z' - 'A');
	headless::ScheduleKey(0, z, true);
	headless::ScheduleKey(27, z, false);
	headless::ScheduleDrop(40, path);
	headless::ScheduleQuit(50);

	std::string program = module + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	EXPECT_EQ(GameEntry(1, argv), 0);

	if (GetParam().damaged)
	{
		EXPECT_EQ(gStageNo, 72); // still the opening demo's stage
		EXPECT_FALSE(GetNPCFlag(7999));
		EXPECT_EQ(CountHeldItems(), 0);
		// A save that is refused says why.
		ASSERT_EQ(headless::MessageBoxes().size(), 1u);
		EXPECT_NE(headless::MessageBoxes()[0].text.find(path), std::string::npos);
		EXPECT_NE(headless::MessageBoxes()[0].text.find("life (0)"), std::string::npos) << headless::MessageBoxes()[0].text;
	}
	else
	{
		EXPECT_EQ(gStageNo, 13);
		EXPECT_TRUE(GetNPCFlag(7999));
		EXPECT_EQ(gItemData[0].item_code, 35);
		EXPECT_EQ(gCounter, 777);
		EXPECT_EQ(gMC.life, 4);
		EXPECT_EQ(gMC.x, 40 << 13);
		EXPECT_TRUE(headless::MessageBoxes().empty());
	}
}

// What a drop that fails must leave as it found it.
struct RunningGame
{
	int stage = -1, song = 0;
	int x = 0, y = 0, life = 0, max_life = 0;
	unsigned int equip = 0;
	int counter = 0;
	Bytes flags, items, arms, npcs, tiles, attributes, script, back, tileset_pixels;
	short map_width = 0, map_height = 0;
	std::string script_path;
	std::vector<std::string> sheets;

	template <typename T>
	static Bytes Raw(const T &value)
	{
		const unsigned char *p = reinterpret_cast<const unsigned char *>(&value);
		return Bytes(p, p + sizeof(value));
	}

	static RunningGame Now()
	{
		RunningGame g;
		g.stage = gStageNo;
		g.song = gMusicNo;
		g.x = gMC.x;
		g.y = gMC.y;
		g.life = gMC.life;
		g.max_life = gMC.max_life;
		g.equip = gMC.equip;
		g.counter = gCounter;
		g.flags = Raw(gFlagNPC);
		g.items = Raw(gItemData);
		g.arms = Raw(gArmsData);
		g.npcs = Raw(gNPC);
		g.map_width = gMap.width;
		g.map_height = gMap.height;
		g.tiles.assign(gMap.tiles, gMap.tiles + gMap.width * gMap.height);
		g.attributes = Raw(gMap.attributes);
		g.script.assign(gTS.data, gTS.data + gTS.size);
		g.script_path = gTS.path;
		g.back = Raw(gBack);
		for (int slot : {SURF_TILESET, SURF_BACKGROUND, SURF_NPC_STAGE_1, SURF_NPC_STAGE_2})
			g.sheets.push_back(GetSurfaceMetadata(slot)->name);
		g.tileset_pixels = headless::SurfaceRGBA(GetSurface(SURF_TILESET));
		return g;
	}
};

#define EXPECT_SAME(field) EXPECT_EQ(before.field, after.field) << #field

// A save of a stage whose map file is cut short: nothing of it may reach the
// running game (the title, with the opening demo's stage loaded), and a box
// says why.
TEST_F(ProfileDrop, ASaveWhoseStageCannotLoadLeavesTheGameAsItWas)
{
	const std::string module = headless::MakeModuleFolder("items_drop_stage_fails");
	ASSERT_FALSE(module.empty());
	Bytes bytes = DroppedProfile();
	Put32(&bytes, 8, 12); // the grotto, which shares the new game's tile set
	const std::string path = module + "/dropped.dat";
	{
		std::ofstream out(path, std::ios::binary);
		out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}
	std::filesystem::resize_file(module + "/data/Stage/Grotto.qvm", 20);

	const int z = KEY_A + ('Z' - 'A');
	headless::ScheduleKey(0, z, true);
	headless::ScheduleKey(27, z, false);
	headless::ScheduleDrop(40, path);
	headless::ScheduleQuit(50);
	RunningGame before, after;
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame == 38)
			before = RunningGame::Now();
		if (frame == 45)
			after = RunningGame::Now();
	});

	std::string program = module + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	EXPECT_EQ(GameEntry(1, argv), 0);

	ASSERT_EQ(before.stage, 72);
	EXPECT_SAME(stage);
	EXPECT_SAME(song);
	EXPECT_SAME(x);
	EXPECT_SAME(y);
	EXPECT_SAME(life);
	EXPECT_SAME(max_life);
	EXPECT_SAME(equip);
	EXPECT_SAME(counter);
	EXPECT_SAME(flags);
	EXPECT_SAME(items);
	EXPECT_SAME(arms);
	EXPECT_SAME(npcs);
	EXPECT_SAME(map_width);
	EXPECT_SAME(map_height);
	EXPECT_SAME(tiles);
	EXPECT_SAME(attributes);
	EXPECT_SAME(script);
	EXPECT_SAME(script_path);
	EXPECT_SAME(back);
	EXPECT_SAME(sheets);
	EXPECT_SAME(tileset_pixels);

	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	const std::string &text = headless::MessageBoxes()[0].text;
	EXPECT_NE(text.find(path), std::string::npos) << text;
	EXPECT_NE(text.find("stage 12"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileDrop, testing::Values(DropCase{"sound", false}, DropCase{"damaged", true}),
	[](const testing::TestParamInfo<DropCase> &info) { return std::string(info.param.what); });

} // namespace
