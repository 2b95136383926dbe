// The island scene: where the island is drawn on chosen frames of each
// variant, how many frames each variant shows, and how it ends.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CreditFixture.h"
#include "KeyControl.h"

namespace
{

using credittest::CreditTest;

class Descent : public CreditTest
{
protected:
	void SetUp() override
	{
		CreditTest::SetUp();
		// Stands in for the stage sheet the scene draws from.
		ASSERT_TRUE(MakeSurface_Generic(320, 80, SURF_NPC_STAGE_1, false, true));
		const RECT backdrop = {0, 0, 160, 80};
		const RECT island = {160, 0, 200, 24};
		const RECT ground = {160, 48, 320, 80};
		CortBox2(&backdrop, 0x804020, SURF_NPC_STAGE_1);
		CortBox2(&island, 0x20C040, SURF_NPC_STAGE_1);
		CortBox2(&ground, 0x2040A0, SURF_NPC_STAGE_1);
		headless::SetDrawLogCapacity(1 << 20);
		headless::ClearDrawLog();
	}

	// The y at which the island was drawn, by frame, for the frames on which
	// some of it showed inside the scene's window (the drawing layer clips
	// its top off above the window); *backdrops counts the backdrop's blits.
	static std::map<unsigned long, long long> IslandTops(unsigned long first_frame, unsigned long *backdrops)
	{
		std::map<unsigned long, long long> tops;
		*backdrops = 0;
		for (const headless::DrawOp &op : headless::DrawLog())
		{
			if (op.kind != headless::DrawKind::Blit || op.source != GetSurface(SURF_NPC_STAGE_1))
				continue;
			if (op.rect.left == 160 && op.rect.right <= 200 && op.rect.top < 24)
				tops[op.frame - first_frame] = op.y - static_cast<long long>(op.rect.top);
			else if (op.rect.left == 0)
				++*backdrops;
		}
		return tops;
	}
};

struct DescentCase
{
	const char *name;
	int variant;
	unsigned long frames; // presents
	long first_visible;   // first frame on which the island shows, -1 none
	std::map<unsigned long, long long> tops;
};

const std::vector<DescentCase> kDescentCases = {
	// Starts at 52, hidden above the window, and shows from 57 on.
	{"Falls", 0, 900, 50, {{50, 57}, {600, 111}, {899, 141}}},
	{"SlowsAndStops", 1, 751, 50, {{50, 57}, {349, 86}, {499, 94}, {599, 96}, {750, 96}}},
	{"Stays", 2, 900, -1, {}},
	{"OtherVariantStays", -3, 900, -1, {}},
};

class DescentVariants : public Descent, public testing::WithParamInterface<DescentCase>
{
};

TEST_P(DescentVariants, IslandFramesAndEnd)
{
	const DescentCase &c = GetParam();
	const unsigned long first = headless::Frame();
	EXPECT_EQ(Scene_Descent(c.variant), MODAL_CONTINUE);
	EXPECT_EQ(headless::Frame() - first, c.frames);

	unsigned long backdrops;
	const std::map<unsigned long, long long> tops = IslandTops(first, &backdrops);
	EXPECT_EQ(backdrops, c.frames);
	if (c.first_visible < 0)
	{
		EXPECT_TRUE(tops.empty());
	}
	else
	{
		ASSERT_FALSE(tops.empty());
		EXPECT_EQ(tops.begin()->first, static_cast<unsigned long>(c.first_visible));
	}
	for (const auto &entry : c.tops)
	{
		const auto found = tops.find(entry.first);
		ASSERT_NE(found, tops.end()) << "frame " << entry.first;
		EXPECT_EQ(found->second, entry.second) << "frame " << entry.first;
	}
}

INSTANTIATE_TEST_SUITE_P(Variants, DescentVariants, testing::ValuesIn(kDescentCases),
	[](const testing::TestParamInfo<DescentCase> &info) { return std::string(info.param.name); });

TEST_F(Descent, DrawsInsideItsWindow)
{
	// Colours are 0xBBGGRR.
	const headless::Pixel island = {0x40, 0xC0, 0x20, 0xFF};
	const headless::Pixel backdrop = {0x20, 0x40, 0x80, 0xFF};
	const headless::Pixel ground = {0xA0, 0x40, 0x20, 0xFF};
	std::vector<headless::Pixel> seen;
	const unsigned long first = headless::Frame();
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame - first != 600)
			return;
		// Frame 599: the island's top at 111.
		seen = {screenstest::ScreenPixel(150, 112), screenstest::ScreenPixel(150, 109), screenstest::ScreenPixel(100, 90),
			screenstest::ScreenPixel(100, 140), screenstest::ScreenPixel(150, 170), screenstest::ScreenPixel(60, 100),
			screenstest::ScreenPixel(245, 100)};
		screenstest::SaveScreenshot("island-descent");
	});
	EXPECT_EQ(Scene_Descent(0), MODAL_CONTINUE);
	headless::SetPresentHook(nullptr);

	ASSERT_EQ(seen.size(), 7u);
	EXPECT_EQ(seen[0], island);
	EXPECT_EQ(seen[1], backdrop);
	EXPECT_EQ(seen[2], backdrop);
	EXPECT_EQ(seen[3], ground);
	for (size_t i = 4; i < seen.size(); ++i)
		EXPECT_TRUE(screenstest::IsBlack(seen[i])) << i;
}

struct EndCase
{
	const char *name;
	std::vector<std::pair<unsigned long, int>> presses; // frame, key
	bool quit_at_10;
	int result;
};

const std::vector<EndCase> kEndCases = {
	{"WindowClosed", {}, true, MODAL_QUIT},
	{"EscapeThenRestart", {{5, KEY_ESCAPE}, {8, KEY_F2}}, false, MODAL_RESTART},
	{"EscapeThenQuit", {{5, KEY_ESCAPE}, {9, KEY_ESCAPE}}, false, MODAL_QUIT},
};

class DescentEnds : public Descent, public testing::WithParamInterface<EndCase>
{
};

TEST_P(DescentEnds, EarlyEnd)
{
	const EndCase &c = GetParam();
	const unsigned long first = headless::Frame();
	for (const auto &press : c.presses)
		headless::ScheduleKeyPress(first + press.first, press.second);
	if (c.quit_at_10)
		headless::ScheduleQuit(first + 10);
	EXPECT_EQ(Scene_Descent(0), c.result);
	EXPECT_LT(headless::Frame() - first, 20u);
}

INSTANTIATE_TEST_SUITE_P(Ends, DescentEnds, testing::ValuesIn(kEndCases),
	[](const testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

} // namespace
