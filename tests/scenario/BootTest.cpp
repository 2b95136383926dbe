// The whole program on the headless back end: start-up, the opening demo,
// the title screen and the way into the action mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bitmap.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"

namespace
{
const headless::Pixel kTitleGrey = {0x20, 0x20, 0x20, 255};
const headless::Pixel kActionBlue = {0x00, 0x00, 0x20, 255};

// What the screen shows at a game pixel; the default settings run at
// magnification 2.
headless::Pixel ScreenPixel(int x, int y)
{
	return headless::FramebufferPixel(static_cast<size_t>(x) * 2, static_cast<size_t>(y) * 2);
}

struct Observation
{
	unsigned long first_title_frame = 0;
	unsigned long first_action_frame = 0;
	unsigned long last_demo_frame = 0; // last frame before the black pause
};

// Whether the frame just presented began with a fill of the whole screen in
// that colour (the stage drawn over it may hide it everywhere).
bool FrameFilledWith(const headless::Pixel &colour)
{
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Fill && op.destination == headless::Framebuffer()
			&& op.rect.left == 0 && op.rect.top == 0 && op.rect.right == 640 && op.rect.bottom == 480
			&& op.red == colour.r && op.green == colour.g && op.blue == colour.b)
			return true;
	return false;
}

// Watches every presented frame for the title's grey and the action mode's blue.
void WatchModes(Observation *seen)
{
	headless::SetPresentHook([seen](unsigned long frame) {
		if (ScreenPixel(5, 105) == kTitleGrey && seen->first_title_frame == 0)
			seen->first_title_frame = frame;
		if (FrameFilledWith(kActionBlue) && seen->first_action_frame == 0)
			seen->first_action_frame = frame;
		headless::ClearDrawLog();
	});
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

class BootScenario : public ::testing::Test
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
			headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
	}
};

} // namespace

TEST_F(BootScenario, OpeningDemoLeadsToTheTitleWithItsPictures)
{
	Observation seen;
	WatchModes(&seen);

	// The demo runs 500 frames, the black pause 500 ms (25 frames).
	std::vector<unsigned char> title_frame;
	headless::SetPresentHook([&](unsigned long frame) {
		if (ScreenPixel(5, 105) == kTitleGrey && seen.first_title_frame == 0)
			seen.first_title_frame = frame;
		if (frame == 560)
			title_frame = headless::FramebufferRGB();
	});
	headless::ScheduleQuit(561);

	EXPECT_EQ(Boot("boot_title"), 0);

	// Frame 1 is the loading picture, 2..501 the demo, then 25 black frames.
	EXPECT_EQ(seen.first_title_frame, 527u);
	EXPECT_TRUE(headless::MessageBoxes().empty());

	const headless::WindowRecord &window = headless::Window();
	EXPECT_EQ(window.title, "Quendrel ~ Vashtimo Lunedra");
	EXPECT_EQ(window.width, 640u);
	EXPECT_EQ(window.height, 480u);
	EXPECT_TRUE(window.fullscreen);
	EXPECT_EQ(window.init_calls, 1);
	EXPECT_EQ(window.deinit_calls, 1);
	EXPECT_EQ(window.surfaces_alive_at_deinit, 0u);
	EXPECT_EQ(headless::Platform().hide_mouse_calls, 1);
	EXPECT_EQ(headless::Platform().window_icon_calls, 1);
	EXPECT_EQ(headless::Platform().cursor_calls, 1);
	EXPECT_EQ(headless::Platform().deinit_calls, 1);
	EXPECT_EQ(headless::LiveGlyphAtlases(), 0u);

	// The title picture as the sheet has it, black showing the grey behind.
	ASSERT_FALSE(title_frame.empty());
	size_t sheet_width, sheet_height;
	unsigned char *sheet = DecodeBitmapFromFile((headless::DataDirectory() + "/Title.qbm").c_str(), &sheet_width, &sheet_height, 3);
	ASSERT_NE(sheet, nullptr);
	int differences = 0;
	int drawn = 0;
	for (int y = 0; y < 40; ++y)
	{
		for (int x = 0; x < 144; ++x)
		{
			const unsigned char *s = sheet + (y * sheet_width + x) * 3;
			const bool transparent = s[0] == 0 && s[1] == 0 && s[2] == 0;
			const unsigned char expected[3] = {
				transparent ? kTitleGrey.r : s[0], transparent ? kTitleGrey.g : s[1], transparent ? kTitleGrey.b : s[2]};
			for (int dy = 0; dy < 2; ++dy)
			{
				for (int dx = 0; dx < 2; ++dx)
				{
					const size_t fx = static_cast<size_t>(88 + x) * 2 + dx;
					const size_t fy = static_cast<size_t>(40 + y) * 2 + dy;
					const unsigned char *f = &title_frame[(fy * 640 + fx) * 3];
					if (f[0] != expected[0] || f[1] != expected[1] || f[2] != expected[2])
						++differences;
				}
			}
			drawn += transparent ? 0 : 1;
		}
	}
	FreeBitmap(sheet);
	EXPECT_EQ(differences, 0);
	EXPECT_GT(drawn, 0);
}

TEST_F(BootScenario, NewPressOnTheTitleStartsTheActionModeAfterABlackSecond)
{
	Observation seen;
	WatchModes(&seen);

	const int kZ = KEY_A + ('Z' - 'A');
	headless::ScheduleKey(0, kZ, true);   // skip the demo
	headless::ScheduleKey(30, kZ, false); // let go on the title
	headless::ScheduleKey(40, kZ, true);  // a new press starts the game
	headless::ScheduleQuit(150);

	EXPECT_EQ(Boot("new_game"), 0);

	EXPECT_EQ(seen.first_title_frame, 28u);
	// The press arrives while frame 41 is presented and is seen by the next
	// title frame, which starts the game: the song change waits 100 ms, then
	// 1000 ms of black from that moment (frames 42 to 92), then the first
	// action frame.
	EXPECT_EQ(seen.first_action_frame, 93u);
}

TEST_F(BootScenario, DroppedFilesWaitForTheNextTitleFrameAndStartUpDropsAreIgnored)
{
	// Frame 0's events arrive with the loading picture, before the game runs;
	// frame 100's in the opening demo, frame 600's on the title.
	headless::ScheduleDrop(0, "start-up.dat");
	headless::ScheduleDrop(100, "demo.dat");
	headless::ScheduleDrop(600, "title.dat");
	headless::ScheduleQuit(700);

	std::vector<unsigned long> pending_frames;
	headless::SetPresentHook([&](unsigned long frame) {
		if (HasPendingDroppedProfile())
			pending_frames.push_back(frame);
	});

	EXPECT_EQ(Boot("drops"), 0);

	// The demo's drop waits through the demo and the black pause until the
	// first title frame (527) takes it; the title's drop is delivered while
	// frame 601 is presented and taken by the next frame.
	std::vector<unsigned long> expected;
	for (unsigned long frame = 101; frame <= 526; ++frame)
		expected.push_back(frame);
	expected.push_back(601);
	EXPECT_EQ(pending_frames, expected);
}
