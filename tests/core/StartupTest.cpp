// Start-up and shut-down of the whole program on the headless back end, and
// the state the game starts with. The game keeps its state in file statics,
// so every test here needs a process of its own (ctest runs each test of this
// program separately); a second test in the same process is skipped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DataFormats.h"
#include "Draw.h"
#include "Game.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"
#include "MyRandom.h"
#include "backends/Platform.h"

namespace
{

bool process_used = false;

class FreshProcess : public testing::Test
{
protected:
	void SetUp() override
	{
		if (process_used)
			GTEST_SKIP() << "needs a process of its own: run it through ctest or with --gtest_filter";
		process_used = true;
		headless::Reset();
		headless::SetEcho(false);
	}
};

// The thirteen generic sheets in the order the game loads them.
const char *const kGenericSheets[13] = {
	"MyChar", "Title", "ArmsImage", "Arms", "ItemImage", "StageImage", "Npc/NpcSym",
	"Npc/NpcRegu", "TextBox", "Caret", "Bullet", "Face", "Fade"};

class Startup : public FreshProcess
{
protected:
	// A fresh module folder holding the loading picture and the generic
	// sheets; it becomes the working directory too, so that nothing the game
	// writes lands elsewhere.
	void Prepare(const std::string &name)
	{
		folder = coretest::MakeModuleFolder(name);
		ASSERT_FALSE(folder.empty());
		WriteGameData(folder + "/data");
		ASSERT_EQ(chdir(folder.c_str()), 0);
	}

	static void WriteGameData(const std::string &data)
	{
		const std::string saved = gDataPath;
		gDataPath = data;
		ASSERT_TRUE(coretest::WriteSheet("Loading", 64, 8));
		for (const char *sheet : kGenericSheets)
			ASSERT_TRUE(coretest::WriteSheet(sheet, std::string(sheet) == "TextBox" ? 256 : 32, std::string(sheet) == "TextBox" ? 128 : 32));
		// An NPC table of all-zero entries: the game refuses to start without one.
		ASSERT_TRUE(coretest::WriteFile(data + "/npc.tbl", coretest::Bytes(NPC_TYPE_COUNT * NPC_TABLE_ENTRY_SIZE, 0)));
		gDataPath = saved;
	}

	void WriteSettings(int display_mode, bool pad_enabled = false)
	{
		coretest::ConfigFile config;
		config.display_mode = display_mode;
		config.pad_enabled = pad_enabled ? 1 : 0;
		ASSERT_TRUE(coretest::WriteConfig(folder, config));
	}

	static int Run(const std::string &program = "game")
	{
		std::string argument = program;
		char *argv[] = {&argument[0], nullptr};
		return GameEntry(1, argv);
	}

	std::vector<std::string> ErrorLogLines() const
	{
		return coretest::Lines(coretest::ReadText(folder + "/error.log"));
	}

	std::string folder;
};

// --- Start-up failures -------------------------------------------------------------

TEST_F(Startup, PlatformFailureExitsWithOne)
{
	Prepare("startup_platform_fails");
	WriteSettings(1);
	headless::SetPlatformInitFails(true);
	EXPECT_EQ(Run(), 1);
	EXPECT_EQ(headless::Window().init_calls, 0);
	EXPECT_EQ(headless::Frame(), 0u);
}

TEST_F(Startup, RendererFailureExitsWithOne)
{
	Prepare("startup_renderer_fails");
	WriteSettings(1, true);
	headless::SetRendererInitFails(true);
	headless::ScheduleQuit(100); // in case it ran on
	EXPECT_EQ(Run(), 1);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "Fatal error (SDLTexture rendering backend)");
	EXPECT_EQ(headless::Platform().deinit_calls, 1);
	EXPECT_EQ(headless::Frame(), 0u);
	EXPECT_EQ(headless::Controller().init_calls, 0);
}

TEST_F(Startup, ClosingTheWindowAtTheLoadingPictureEndsAtOnce)
{
	Prepare("startup_quit_at_loading");
	WriteSettings(1, true);
	headless::ScheduleQuit(0);
	EXPECT_EQ(Run(), 0);

	EXPECT_EQ(headless::Frame(), 0u);
	EXPECT_EQ(headless::Sound().init_calls, 0);      // before any sound
	EXPECT_EQ(headless::Controller().init_calls, 0); // and before the pad
	EXPECT_EQ(headless::Platform().deinit_calls, 1);
	EXPECT_EQ(headless::Window().deinit_calls, 0); // no other shut-down step

	// The loading picture had been drawn: black screen, then its 64 x 8 cell.
	ASSERT_NE(GetSurface(SURF_LOADING), nullptr);
	bool filled = false;
	bool blitted = false;
	for (const headless::DrawOp &op : headless::DrawLog())
	{
		if (op.kind == headless::DrawKind::Fill && op.rect.left == 0 && op.rect.top == 0 && op.rect.right == 320 && op.rect.bottom == 240 && op.red == 0 && op.green == 0 && op.blue == 0)
			filled = true;
		if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_LOADING))
		{
			EXPECT_TRUE(filled);
			EXPECT_EQ(op.x, 128);
			EXPECT_EQ(op.y, 116);
			EXPECT_EQ(op.rect.right - op.rect.left, 64);
			EXPECT_EQ(op.rect.bottom - op.rect.top, 8);
			blitted = true;
		}
	}
	EXPECT_TRUE(filled);
	EXPECT_TRUE(blitted);
}

TEST_F(Startup, RunsAndShutsDownCompletely)
{
	Prepare("startup_full_run");
	WriteSettings(1);
	headless::Pixel loading_corner = {};
	headless::Pixel screen_corner = {};
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame == 1)
		{
			loading_corner = headless::FramebufferPixel(128, 116);
			screen_corner = headless::FramebufferPixel(0, 0);
		}
	});
	headless::ScheduleQuit(5);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Frame(), 5u);

	// The first frame is the loading picture: the sheet's pixel (0, 0) is (0, 0, 200).
	EXPECT_EQ(loading_corner, (headless::Pixel{0, 0, 200, 255}));
	EXPECT_EQ(screen_corner, (headless::Pixel{0, 0, 0, 255}));

	// Window icon and cursor from the embedded images.
	EXPECT_EQ(headless::Platform().window_icon_calls, 1);
	EXPECT_EQ(headless::Platform().window_icon_width, 64u);
	EXPECT_EQ(headless::Platform().cursor_calls, 1);
	EXPECT_EQ(headless::Platform().cursor_width, 32u);

	EXPECT_EQ(headless::Window().deinit_calls, 1);
	EXPECT_EQ(headless::Window().surfaces_alive_at_deinit, 0u);
	EXPECT_EQ(headless::LiveGlyphAtlases(), 0u);
	EXPECT_EQ(headless::Platform().deinit_calls, 1);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	// This folder holds the generic sheets only: the one thing missing is the
	// opening demo's stage, whose sheets the transfer logs (and goes on).
	const std::string log = coretest::ReadText(folder + "/error.log");
	for (const char *generic : {"/Loading.qbm", "/Title.qbm", "/TextBox.qbm", "/MyChar.qbm", "/Fade.qbm"})
		EXPECT_EQ(log.find(generic), std::string::npos) << log;
	EXPECT_NE(log.find("/Stage/Prt"), std::string::npos) << log;
	EXPECT_TRUE(headless::Misuses().empty());
}

TEST_F(Startup, TheBuiltDataDirectoryStartsCleanly)
{
	folder = headless::MakeModuleFolder(std::string("startup_built_data_") + testing::UnitTest::GetInstance()->current_test_info()->name(), true);
	ASSERT_FALSE(folder.empty()) << "the data directory " << headless::DataDirectory() << " could not be copied";
	ASSERT_EQ(chdir(folder.c_str()), 0);
	WriteSettings(2);
	size_t atlases_while_running = 0;
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame == 10)
			atlases_while_running = headless::LiveGlyphAtlases();
	});
	headless::ScheduleQuit(30);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Frame(), 30u);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_FALSE(coretest::FileExists(folder + "/error.log")) << coretest::ReadText(folder + "/error.log");
	EXPECT_EQ(atlases_while_running, 1u); // the font of magnification 2 loaded
	EXPECT_EQ(headless::Window().surfaces_alive_at_deinit, 0u);
	EXPECT_TRUE(headless::Misuses().empty());
}

class MissingSheets : public Startup, public testing::WithParamInterface<std::vector<std::string>>
{
};

TEST_P(MissingSheets, ShowTheGenericDataBoxAndAreAllLogged)
{
	Prepare("startup_missing_sheets");
	WriteSettings(1);
	std::vector<std::string> expected_log;
	for (const char *sheet : kGenericSheets)
	{
		for (const std::string &missing : GetParam())
		{
			if (missing == sheet)
			{
				const std::string path = folder + "/data/" + missing + ".qbm";
				ASSERT_EQ(remove(path.c_str()), 0) << path;
				expected_log.push_back(path + ",0");
			}
		}
	}
	headless::ScheduleQuit(100); // in case it ran on

	// The box is fatal: the program exits with 1.
	EXPECT_EQ(Run(), 1);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "エラー");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "汎用ファイルが読めない");
	// This folder holds no font either; it is logged before the sheets.
	expected_log.insert(expected_log.begin(), folder + "/data/Font/font_bitmap_6x12.png: the font file cannot be opened,0");
	EXPECT_EQ(ErrorLogLines(), expected_log);
	EXPECT_EQ(headless::Frame(), 1u); // the loading picture only

	// The normal shut-down ran.
	EXPECT_EQ(headless::Window().deinit_calls, 1);
	EXPECT_EQ(headless::Window().surfaces_alive_at_deinit, 0u);
	EXPECT_EQ(headless::Platform().deinit_calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Sheets, MissingSheets,
	testing::Values(
		std::vector<std::string>{"Fade"},
		std::vector<std::string>{"MyChar", "Npc/NpcSym", "Fade"},
		std::vector<std::string>(kGenericSheets, kGenericSheets + 13)),
	[](const testing::TestParamInfo<std::vector<std::string>> &info) {
		if (info.param.size() == 13)
			return std::string("all");
		std::string name;
		for (const std::string &sheet : info.param)
			name += (name.empty() ? "" : "_") + coretest::NamePart(sheet);
		return name;
	});

// --- The display mode ----------------------------------------------------------------

struct DisplayCase
{
	int mode;
	size_t width;
	size_t height;
	bool fullscreen;
	int magnification;
	int hide_mouse_calls;
};

class DisplayModes : public Startup, public testing::WithParamInterface<DisplayCase>
{
};

TEST_P(DisplayModes, ChooseWindowAndMagnification)
{
	const DisplayCase c = GetParam();
	Prepare("startup_display_mode");
	WriteSettings(c.mode);
	headless::ScheduleQuit(0);
	EXPECT_EQ(Run(), 0);

	const headless::WindowRecord &window = headless::Window();
	EXPECT_EQ(window.init_calls, 1);
	EXPECT_EQ(window.title, "Quendrel ~ Vashtimo Lunedra");
	EXPECT_EQ(window.width, c.width);
	EXPECT_EQ(window.height, c.height);
	EXPECT_EQ(window.fullscreen, c.fullscreen);
	EXPECT_EQ(mag, c.magnification);
	EXPECT_EQ(headless::Platform().hide_mouse_calls, c.hide_mouse_calls);
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayModes,
	testing::Values(
		DisplayCase{0, 640, 480, true, 2, 1},
		DisplayCase{1, 320, 240, false, 1, 0},
		DisplayCase{2, 640, 480, false, 2, 0},
		DisplayCase{3, 640, 480, true, 2, 1},
		DisplayCase{4, 640, 480, true, 2, 1},
		// Outside 0..4: mode 0's row.
		DisplayCase{5, 640, 480, true, 2, 1},
		DisplayCase{7, 640, 480, true, 2, 1},
		DisplayCase{-1, 640, 480, true, 2, 1}),
	[](const testing::TestParamInfo<DisplayCase> &info) { return "mode_" + coretest::NamePart(info.param.mode); });

class SettingsDefaults : public Startup, public testing::WithParamInterface<const char *>
{
};

TEST_P(SettingsDefaults, FullScreenAtTwoWithThePad)
{
	Prepare("startup_settings_defaults");
	const std::string what = GetParam();
	if (what == "wrong magic")
	{
		coretest::ConfigFile config;
		config.magic = "VASHTIMO20041207";
		config.display_mode = 1;
		config.pad_enabled = 0;
		ASSERT_TRUE(coretest::WriteConfig(folder, config));
	}
	headless::ScheduleQuit(2);
	EXPECT_EQ(Run(), 0);

	EXPECT_EQ(headless::Window().width, 640u);
	EXPECT_EQ(headless::Window().height, 480u);
	EXPECT_TRUE(headless::Window().fullscreen);
	EXPECT_EQ(mag, 2);
	EXPECT_EQ(headless::Platform().hide_mouse_calls, 1);
	EXPECT_EQ(headless::Controller().init_calls, 1);
	EXPECT_TRUE(gbUseJoystick);
	// The default pad buttons: button 1 shoots, button 2 jumps.
	EXPECT_EQ(gJoystickButtonTable[0], KEYBIT_X);
	EXPECT_EQ(gJoystickButtonTable[1], KEYBIT_Z);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsDefaults, testing::Values("missing file", "wrong magic"),
	[](const testing::TestParamInfo<const char *> &info) { return coretest::NamePart(info.param); });

TEST_F(Startup, PadOffInTheSettingsLeavesThePadAlone)
{
	Prepare("startup_pad_off");
	WriteSettings(1, false);
	headless::ScheduleQuit(2);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Controller().init_calls, 0);
	EXPECT_FALSE(gbUseJoystick);
}

TEST_F(Startup, PadThatFailsToStartIsNotUsed)
{
	Prepare("startup_pad_fails");
	WriteSettings(1, true);
	headless::SetControllerInitFails(true);
	headless::ScheduleQuit(2);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Controller().init_calls, 1);
	EXPECT_FALSE(gbUseJoystick);
}

// --- The module directory from the program's path ------------------------------------

struct ProgramPathCase
{
	const char *program;
	const char *module;
};

class ProgramPath : public Startup, public testing::WithParamInterface<ProgramPathCase>
{
};

TEST_P(ProgramPath, GivesTheModuleAndDataDirectories)
{
	const ProgramPathCase c = GetParam();
	Prepare("startup_program_path");
	headless::SetGetPathsFails(true);

	// Settings and sheets where the program's path says the module directory is.
	const std::string module = folder + "/" + c.module;
	WriteGameData(module + "/data");
	coretest::ConfigFile config;
	config.display_mode = 1;
	ASSERT_TRUE(coretest::WriteFile(module + "/Config.dat", coretest::ConfigBytes(config)));

	headless::ScheduleQuit(0);
	EXPECT_EQ(Run(c.program), 0);
	EXPECT_EQ(gModulePath, c.module);
	EXPECT_EQ(gDataPath, std::string(c.module) + "/data");
	EXPECT_EQ(headless::Window().width, 320u);    // the settings were found
	EXPECT_NE(GetSurface(SURF_LOADING), nullptr); // and the loading picture
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramPath,
	testing::Values(
		ProgramPathCase{"bin/game", "bin"},
		ProgramPathCase{"bin/sub/game", "bin/sub"},
		// Without a separator: the current directory, never the root.
		ProgramPathCase{"game", "."}),
	[](const testing::TestParamInfo<ProgramPathCase> &info) { return coretest::NamePart(info.param.program); });

TEST_F(Startup, ReportedPathsWin)
{
	Prepare("startup_reported_paths");
	WriteSettings(2);
	headless::ScheduleQuit(0);
	EXPECT_EQ(Run("elsewhere/game"), 0);
	EXPECT_EQ(gModulePath, folder);
	EXPECT_EQ(gDataPath, folder + "/data");
	EXPECT_EQ(headless::Window().width, 640u);
}

// --- Focus, quit and dropped files while running ----------------------------------------

TEST_F(Startup, LosingFocusFreezesTheGameUntilItReturns)
{
	Prepare("startup_focus");
	WriteSettings(1);
	std::vector<unsigned long> clock_at(13, 0);
	std::vector<bool> active_at(13, false);
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame < clock_at.size())
		{
			clock_at[frame] = headless::Clock();
			active_at[frame] = bActive;
		}
	});
	headless::ScheduleFocus(5, false);
	headless::ScheduleFocus(5, false); // a repeated notification
	headless::ScheduleFocus(9, true);
	headless::ScheduleQuit(12);

	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Frame(), 12u);
	EXPECT_EQ(clock_at[5] - clock_at[4], 20u);
	// No frame ran while the window was inactive: frame 6 came only once
	// focus returned, four frames' time later.
	EXPECT_GE(clock_at[6] - clock_at[5], 80u);
	for (unsigned long frame = 1; frame <= 12; ++frame)
		EXPECT_TRUE(active_at[frame]) << frame;
	EXPECT_TRUE(bActive);
}

TEST_F(Startup, ClosingTheWindowWhileInactiveQuits)
{
	Prepare("startup_quit_inactive");
	WriteSettings(1);
	headless::ScheduleFocus(3, false);
	headless::ScheduleQuit(7);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Frame(), 3u);
	EXPECT_FALSE(bActive);
	EXPECT_EQ(headless::Window().deinit_calls, 1);
}

TEST_F(Startup, ADroppedFileOnTheTitleDoesNotDisturbTheRun)
{
	Prepare("startup_drop");
	WriteSettings(1);
	const std::string dropped = folder + "/Profile.dat";
	ASSERT_TRUE(coretest::WriteFile(dropped, coretest::Bytes(16, 0)));
	// Holding OK ends the opening demo at once; after its 500 ms of black the
	// title runs.
	headless::ScheduleKeyPress(1, KEY_A + ('Z' - 'A'), 3);
	headless::ScheduleDrop(40, dropped);
	headless::ScheduleQuit(45);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Frame(), 45u);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_EQ(headless::PendingEvents(), 0u);
}

// --- The opening demo, the title and the action mode ------------------------------------

// What each presented frame showed, told apart by its background fill:
// 'B' black (loading picture, opening demo, black pauses), 'T' the title's
// dark grey, 'A' the action mode's dark blue; and the title cursor's row.
class ModeTimeline : public Startup
{
protected:
	void Record()
	{
		headless::SetPresentHook([this](unsigned long frame) {
			char kind = '-';
			long long cursor_y = -1;
			for (const headless::DrawOp &op : headless::DrawLog())
			{
				if (op.frame + 1 != frame)
					continue;
				if (kind == '-' && op.kind == headless::DrawKind::Fill && op.destination == headless::Framebuffer())
				{
					if (op.red == 0 && op.green == 0 && op.blue == 0)
						kind = 'B';
					else if (op.red == 0x20 && op.green == 0x20 && op.blue == 0x20)
						kind = 'T';
					else if (op.red == 0 && op.green == 0 && op.blue == 0x20)
						kind = 'A';
				}
				if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_PLAYER) && op.x == 116)
					cursor_y = op.y;
			}
			timeline += kind;
			cursor_rows.push_back(cursor_y);
			counters.push_back(gCounter);
			headless::ClearDrawLog();
		});
	}

	static const int kZ = KEY_A + ('Z' - 'A');

	std::string timeline;
	std::vector<long long> cursor_rows; // by frame - 1
	std::vector<int> counters;
};

TEST_F(ModeTimeline, OkHeldFromTheStartSkipsTheDemoAndNeverStartsTheGame)
{
	Prepare("modes_ok_held");
	WriteSettings(1);
	Record();
	headless::SetKey(kZ, true);
	headless::ScheduleQuit(80);
	EXPECT_EQ(Run(), 0);

	// Loading picture, then straight to 500 ms of black without a demo frame:
	// the demo's song change waited 100 ms for the old song, so the first
	// black frame follows at once and the pause takes 26 frames. Then the
	// title for as long as the key stays held.
	EXPECT_EQ(timeline, std::string(27, 'B') + std::string(53, 'T'));
	EXPECT_EQ(counters.back(), 0);
}

struct TitleOkCase
{
	unsigned long press_frame; // scheduled frame of the new press
	bool starts;
};

class TitleOk : public ModeTimeline, public testing::WithParamInterface<TitleOkCase>
{
};

TEST_P(TitleOk, IgnoredForTheFirstNineTitleFrames)
{
	const TitleOkCase c = GetParam();
	Prepare("modes_title_ok");
	WriteSettings(1);
	Record();
	// Held from the start (which skips the demo), let go during the title's
	// first frames, pressed anew. A key change scheduled for frame N reaches
	// the title frame presented as frame N + 2, which is title frame N - 25.
	headless::SetKey(kZ, true);
	headless::ScheduleKey(28, kZ, false);
	headless::ScheduleKey(c.press_frame, kZ, true);
	headless::ScheduleQuit(120);
	// A new game that cannot enter its stage ends the program with 1.
	EXPECT_EQ(Run(), c.starts ? 1 : 0);

	if (c.starts)
	{
		// Nine title frames were drawn; the tenth took the key: the song
		// change waits 100 ms, then a second of black from there (51 frames,
		// the first at once), then the action mode, whose new game finds no
		// first stage in this data: its box, and the game ends.
		EXPECT_EQ(timeline, std::string(27, 'B') + std::string(9, 'T') + std::string(51, 'B'));
		ASSERT_EQ(headless::MessageBoxes().size(), 1u);
		EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
	}
	else
		EXPECT_EQ(timeline, std::string(27, 'B') + std::string(93, 'T'));
}

INSTANTIATE_TEST_SUITE_P(Frames, TitleOk,
	testing::Values(TitleOkCase{34, false}, TitleOkCase{35, true}),
	[](const testing::TestParamInfo<TitleOkCase> &info) {
		return std::string(info.param.starts ? "title_frame_10" : "title_frame_9");
	});

TEST_F(ModeTimeline, DemoRunsFiveHundredFramesThenTheTitle)
{
	Prepare("modes_demo_length");
	WriteSettings(1);
	Record();
	headless::ScheduleQuit(530);
	EXPECT_EQ(Run(), 0);
	// Loading picture, 500 demo frames, 25 frames of black, the title.
	EXPECT_EQ(timeline, std::string(1 + 500 + 25, 'B') + std::string(4, 'T'));
	// Each presented demo frame is counted once its present is done.
	EXPECT_EQ(counters[500], 499); // during the last demo frame's present
	EXPECT_EQ(counters[501], 500);
	EXPECT_EQ(counters.back(), 500);
}

TEST_F(ModeTimeline, UpAndDownMoveTheCursorEvenWithoutASave)
{
	Prepare("modes_title_cursor");
	WriteSettings(1);
	Record();
	headless::SetKey(kZ, true);
	headless::ScheduleKey(28, kZ, false);
	headless::ScheduleKeyPress(31, KEY_UP, 2);   // seen in title frame 6
	headless::ScheduleKeyPress(36, KEY_DOWN, 2); // seen in title frame 11
	headless::ScheduleKeyPress(41, KEY_UP, 2);   // seen in title frame 16
	headless::ScheduleKeyPress(46, kZ, 2);       // continue is chosen in title frame 21
	headless::ScheduleQuit(140);
	EXPECT_EQ(Run(), 1); // the new game's fatal box

	// Title frame f is frame 27 + f, recorded at index 26 + f.
	auto row = [this](int title_frame) { return cursor_rows.at(static_cast<size_t>(26 + title_frame)); };
	EXPECT_EQ(row(1), 127);
	EXPECT_EQ(row(5), 127);
	EXPECT_EQ(row(6), 147);
	EXPECT_EQ(row(10), 147);
	EXPECT_EQ(row(11), 127);
	EXPECT_EQ(row(16), 147);
	EXPECT_EQ(row(20), 147);

	// Without a save to continue, the action mode starts a new game (which
	// finds no first stage in this data: its box, and the game ends).
	EXPECT_EQ(timeline, std::string(27, 'B') + std::string(20, 'T') + std::string(51, 'B'));
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
}

// --- The frame counter of the "fps" marker -----------------------------------------------

class FrameCounter : public Startup, public testing::WithParamInterface<bool>
{
};

TEST_P(FrameCounter, ShowsFiftyWhenTheScheduleIsKept)
{
	const bool marker = GetParam();
	Prepare("startup_fps");
	WriteSettings(1);
	if (marker)
	{
		ASSERT_TRUE(coretest::WriteFile(folder + "/fps", coretest::Bytes()));
	}

	std::vector<headless::DrawOp> counter;
	headless::SetPresentHook([&](unsigned long frame) {
		if (frame != 200)
			return;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.frame == 199 && op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_TEXT_BOX) && op.y == 8 && op.x >= 280)
				counter.push_back(op);
	});
	headless::ScheduleQuit(205);
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(bFPS, marker);

	if (!marker)
	{
		EXPECT_TRUE(counter.empty());
		return;
	}
	ASSERT_EQ(counter.size(), 2u);
	EXPECT_EQ(counter[0].x, 296);
	EXPECT_EQ(counter[0].rect.left, 40); // 5
	EXPECT_EQ(counter[1].x, 304);
	EXPECT_EQ(counter[1].rect.left, 0); // 0
}

INSTANTIATE_TEST_SUITE_P(Marker, FrameCounter, testing::Values(true, false),
	[](const testing::TestParamInfo<bool> &info) { return std::string(info.param ? "with_marker" : "without_marker"); });

// --- The state the game starts with ----------------------------------------------------

TEST_F(FreshProcess, InitialValues)
{
	EXPECT_EQ(gKeyLeft, 0x1);
	EXPECT_EQ(gKeyRight, 0x2);
	EXPECT_EQ(gKeyUp, 0x4);
	EXPECT_EQ(gKeyDown, 0x8);
	EXPECT_EQ(gKeyJump, 0x40);
	EXPECT_EQ(gKeyShot, 0x20);
	EXPECT_EQ(gKeyOk, 0x40);
	EXPECT_EQ(gKeyCancel, 0x20);
	EXPECT_EQ(gKeyArms, 0x80);
	EXPECT_EQ(gKeyArmsRev, 0x100);
	EXPECT_EQ(gKeyItem, 0x1000);
	EXPECT_EQ(gKeyMap, 0x10);
	for (int mask : gJoystickButtonTable)
		EXPECT_EQ(mask, 0);
	EXPECT_EQ(gKey, 0);
	EXPECT_EQ(gKeyTrg, 0);

	EXPECT_TRUE(bActive);
	EXPECT_FALSE(bFPS);
	EXPECT_FALSE(gbUseJoystick);

	for (const RECT *r : {&grcGame, &grcFull})
	{
		EXPECT_EQ(r->left, 0);
		EXPECT_EQ(r->top, 0);
		EXPECT_EQ(r->right, 320);
		EXPECT_EQ(r->bottom, 240);
	}
}

TEST_F(FreshProcess, FirstRandomNumberIs41)
{
	EXPECT_EQ(msvc_rand(), 41);
	EXPECT_EQ(msvc_rand(), 18467);
}

TEST_F(FreshProcess, FirstFrameIsScheduledTwentyMillisecondsAfterZero)
{
	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	headless::AdvanceClock(7);
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_EQ(headless::Clock(), 20u);
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_EQ(headless::Clock(), 40u);
}

TEST_F(FreshProcess, FrameCounterCountsTheFramesOfTheLastWholeSecond)
{
	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	ASSERT_FALSE(coretest::MakeModuleFolder("fresh_frame_counter").empty());
	ASSERT_TRUE(StartDirectDraw("frame counter", 320, 240, 0));
	ASSERT_TRUE(MakeSurface_Generic(80, 64, SURF_TEXT_BOX, false, false));
	bFPS = true;

	// What the counter shows now, as the digits drawn from left to right.
	auto shown = []() {
		headless::ClearDrawLog();
		PutFramePerSecound();
		std::string digits;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit && op.y == 8)
				digits += static_cast<char>('0' + op.rect.left / 8);
		return digits;
	};

	// Before a whole second has passed: 0.
	EXPECT_EQ(shown(), "0");
	ASSERT_TRUE(Flip_SystemTask());

	// Frames that keep the schedule.
	std::string last;
	for (int frame = 0; frame < 150; ++frame)
	{
		last = shown();
		ASSERT_TRUE(Flip_SystemTask());
	}
	EXPECT_EQ(last, "50");

	// Frames of 25 ms: forty a second.
	for (int frame = 0; frame < 160; ++frame)
	{
		headless::AdvanceClock(25);
		last = shown();
		ASSERT_TRUE(Flip_SystemTask());
	}
	EXPECT_EQ(last, "40");

	// Frames of 30 ms: 33 or 34 in a second, as the seconds are counted on
	// the clock and not from whichever frame ended the previous one.
	std::set<std::string> seen;
	for (int frame = 0; frame < 200; ++frame)
	{
		headless::AdvanceClock(30);
		last = shown();
		if (frame >= 70)
			seen.insert(last);
		ASSERT_TRUE(Flip_SystemTask());
	}
	EXPECT_EQ(seen, (std::set<std::string>{"33", "34"}));

	EndDirectDraw();
}

} // namespace
