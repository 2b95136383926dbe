/*
 * Builds a fresh game state on the headless backend for each test, tears it down again, and gives
 * the tests ways to look at pixels and sounds. SetUp resets the backend before anything else, then
 * starts drawing, makes the surfaces, and sets keys, player and script state. TearDown releases
 * these and fails the test if the backend noted a misuse. Sound calls pass through a wrapper that
 * notes their numbers in a list shared by the whole program, which SetUp empties last.
 */
#include "ScreensSupport.h"

#include <cstdio>

#include "Draw.h"
#include "Game.h"
#include "KeyControl.h"
#include "Main.h"
#include "MyChar.h"
#include "Sound.h"
#include "TextScr.h"
#include "backends/Platform.h"

// PlaySoundObject is wrapped at link time (see CMakeLists.txt): the screens'
// sounds are recorded here and then played as usual.
extern "C" void __real__Z15PlaySoundObjectii(int no, int mode);
// The symbol spells PlaySoundObject(int, int) in its mangled form, and extern "C" stops it from
// being mangled a second time. If that function's parameters change, both names here must change
// too.
extern "C" void __wrap__Z15PlaySoundObjectii(int no, int mode);

namespace screenstest
{

namespace
{

std::vector<int> played;

// Far beyond any test's frames: a runaway loop ends with the window closing.
constexpr unsigned long kGuardQuitFrame = 5000;

} // namespace

void ScreenTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
	// Suite and test name together give each test a folder of its own.
	folder = headless::MakeModuleFolder(std::string("screens_") + info->test_suite_name() + "_" + info->name(), false);
	ASSERT_FALSE(folder.empty());
	gModulePath = folder;
	gDataPath = headless::DataDirectory(); // read only

	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	bActive = true;
	grcGame = RECT{0, 0, 320, 240};
	ASSERT_TRUE(StartDirectDraw("screens test", 320, 240, 0));
	InitTextObject(nullptr);
	ASSERT_TRUE(MakeSurface_File("TextBox", SURF_TEXT_BOX));
	ASSERT_TRUE(MakeSurface_File("StageImage", SURF_STAGE_ICONS));
	ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_SCREEN_COPY, true, true));
	ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_MINIMAP, true, true));
	ASSERT_TRUE(MakeSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));

	gKeyLeft = KEYBIT_ARROW_LEFT;
	gKeyRight = KEYBIT_ARROW_RIGHT;
	gKeyUp = KEYBIT_ARROW_UP;
	gKeyDown = KEYBIT_ARROW_DOWN;
	gKeyOk = KEYBIT_Z;
	gKeyCancel = KEYBIT_X;
	// Key state is global and would otherwise carry over from the previous test, where a leftover
	// trigger could act in the first frame.
	gKey = 0;
	gKeyTrg = 0;
	gMC = MYCHAR();
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	ASSERT_TRUE(InitTextScript2());

	headless::ScheduleQuit(kGuardQuitFrame);
	ClearSounds();
}

void ScreenTest::TearDown()
{
	EndTextScript();
	EndTextObject();
	EndDirectDraw();
	// The streamed text is evaluated only when the check fails, so front() is never called on an
	// empty list.
	EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
}

const std::vector<int> &Sounds()
{
	return played;
}

void ClearSounds()
{
	played.clear();
}

headless::Pixel PixelAt(int surf_no, int x, int y)
{
	// Coordinates must not be negative: the cast would turn -1 into a huge index.
	return headless::SurfacePixel(GetSurface(surf_no), static_cast<size_t>(x), static_cast<size_t>(y));
}

headless::Pixel ScreenPixel(int x, int y)
{
	return headless::FramebufferPixel(static_cast<size_t>(x), static_cast<size_t>(y));
}

bool IsBlack(const headless::Pixel &pixel)
{
	return pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
}

void SaveScreenshot(const std::string &name)
{
	const std::string path = std::string(GAME_SCREENS_SHOT_DIR) + "/screens-" + name + ".png";
	EXPECT_TRUE(headless::WriteFramebufferPNG(path)) << path;
	printf("screenshot: %s\n", path.c_str());
}

} // namespace screenstest

extern "C" void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	// Noted before playing, in call order and with repeats; the mode is not kept.
	screenstest::played.push_back(no);
	__real__Z15PlaySoundObjectii(no, mode);
}
