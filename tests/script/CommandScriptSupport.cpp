/*
 * Runs the script interpreter inside a test. SetUp brings up headless drawing and a cleared game
 * state, LoadScript writes the test's text in scrambled form and loads it back, and EventStart
 * looks up positions in the plain copy, so it needs LoadScript first. A failed ASSERT in
 * LoadScript leaves only that function, not the calling test.
 */
#include "CommandScriptSupport.h"

#include <cstdio>
#include <cstring>

#include "ArmsItem.h"
#include "CommandSpySupport.h"
#include "CoreTestSupport.h"
#include "Draw.h"
#include "Fade.h"
#include "Flags.h"
#include "Frame.h"
#include "Game.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace scripttest
{

std::vector<unsigned char> ScrambledScript(const std::string &text)
{
	std::vector<unsigned char> bytes(text.begin(), text.end());
	if (bytes.empty())
		return bytes;
	// With five bytes the middle is index 2; it stays as the key, and the others wrap modulo 256.
	const size_t middle = bytes.size() / 2;
	const unsigned char key = bytes[middle];
	for (size_t i = 0; i < bytes.size(); ++i)
		if (i != middle)
			bytes[i] = static_cast<unsigned char>(bytes[i] + key);
	return bytes;
}

void ScriptTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	folder = coretest::MakeModuleFolder("script_command");
	ASSERT_FALSE(folder.empty());
	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	bActive = true;
	grcGame = RECT{0, 0, 320, 240};
	ASSERT_TRUE(StartDirectDraw("script test", 320, 240, 0));
	// TearDown also runs after a failed ASSERT above, and must then not end drawing that never
	// started.
	started = true;
	ASSERT_TRUE(InitTextScript2());

	InitFlags();
	InitSkipFlags();
	ClearArmsData();
	ClearItemData();
	gSelectedArms = 0;
	gMC = MYCHAR{};
	gFrame = FRAME_STATE{};
	gFrame.wait = 16;
	InitFade();
	memset(gNumberTextScript, 0, sizeof(gNumberTextScript));
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
}

void ScriptTest::TearDown()
{
	StopSpying();
	EndTextScript();
	if (started)
		EndDirectDraw();
}

void ScriptTest::LoadScript(const std::string &text)
{
	script = text;
	ASSERT_TRUE(coretest::WriteFile(gDataPath + "/Command.tsc", ScrambledScript(text)));
	ASSERT_TRUE(LoadTextScript2("Command.tsc"));
}

// Returns -1 for a missing label; "#0100\r\n" at offset 0 gives 7.
int ScriptTest::EventStart(int event) const
{
	char label[16];
	snprintf(label, sizeof(label), "#%04d\r\n", event);
	const size_t at = script.find(label);
	if (at == std::string::npos)
		return -1;
	return static_cast<int>(at + strlen(label));
}

} // namespace scripttest
