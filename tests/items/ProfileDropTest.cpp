// A profile dropped on the window while the title runs: the whole program on
// the headless back end and the built demo data.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "Stage.h"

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
	Put32(&b, 8, 13);         // stage
	Put32(&b, 16, 40 << 13);  // x
	Put32(&b, 20, 8 << 13);   // y
	b[28] = 5;                // max life
	b[32] = 4;                // life
	Put32(&b, 52, 777);       // play time
	Put32(&b, 216, 35);       // item slot 0
	memcpy(b.data() + 536, "FLAG", 4);
	b[540 + 999] = 0x80;      // flag 7999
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
		bytes[32] = 6; // more life than its maximum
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
	}
	else
	{
		EXPECT_EQ(gStageNo, 13);
		EXPECT_TRUE(GetNPCFlag(7999));
		EXPECT_EQ(gItemData[0].item_code, 35);
		EXPECT_EQ(gCounter, 777);
		EXPECT_EQ(gMC.life, 4);
		EXPECT_EQ(gMC.x, 40 << 13);
	}
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileDrop, testing::Values(DropCase{"sound", false}, DropCase{"damaged", true}),
	[](const testing::TestParamInfo<DropCase> &info) { return std::string(info.param.what); });

} // namespace
