/*
 * Builds a complete game environment around the script interpreter for one test and takes it down
 * again. SetUp prepares the folder, renderer, sheets, keys and flags, then starts the call spy
 * before the interpreter; a test then loads text with UseScript, advances it with Step and reads
 * the results through Sounds or the pixel helpers. The interpreter and key state are the game's
 * own globals, so they are set afresh for each test. Sound collection is incremental: a position
 * in the spy's call list marks what has already been read.
 */
#include "ScriptTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Draw.h"
#include "CommandSpySupport.h"
#include "EventScript.h"
#include "Game.h"
#include "KeyControl.h"
#include "Main.h"
#include "MyChar.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace tscread
{

namespace
{

std::vector<int> played;
scripttest::SpySession *spy;
// Index of the first spy call that Sounds() has not looked at yet.
size_t calls_seen;

struct SheetSlot
{
	int slot;
	int width;
	int height;
	unsigned long colour;
};

const SheetSlot kSheets[] = {
	{SURF_TEXT_BOX, 244, 144, TEXT_BOX_COLOUR},
	{SURF_FACES, 288, 240, FACE_COLOUR},
	{SURF_ITEM_ICONS, 256, 128, ICON_COLOUR},
	{SURF_WEAPON_ICONS, 256, 64, ICON_COLOUR},
};

// UseScript copies this with its own NUL, 17 bytes in all, so a reader that runs on still meets an
// end.
const char kPoison[] = "<XYZ<XYZ<XYZ<XYZ";

} // namespace

void InterpreterTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
	folder = headless::MakeModuleFolder(std::string("script_") + info->test_suite_name() + "_" + info->name(), false);
	ASSERT_FALSE(folder.empty());
	gModulePath = folder;
	gDataPath = folder + "/data";
	std::error_code error;
	std::filesystem::create_directories(gDataPath + "/Stage", error);
	ASSERT_FALSE(error) << error.message();
	std::filesystem::copy(headless::DataDirectory() + "/Font", gDataPath + "/Font", error);
	ASSERT_FALSE(error) << error.message();

	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	bActive = true;
	grcGame = RECT{0, 0, 320, 240};
	ASSERT_TRUE(StartDirectDraw("script test", 320, 240, 0));
	InitTextObject(nullptr);
	for (const SheetSlot &sheet : kSheets)
	{
		ASSERT_TRUE(MakeSurface_Generic(sheet.width, sheet.height, sheet.slot, false, false));
		const RECT all = {0, 0, sheet.width, sheet.height};
		CortBox2(&all, sheet.colour, sheet.slot);
	}

	gKeyLeft = 0x1;
	gKeyRight = 0x2;
	gKeyOk = 0x40;
	gKeyCancel = 0x20;
	gKey = 0;
	gKeyTrg = 0;
	gMC = MYCHAR();
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;

	spy = &scripttest::StartSpying(false);
	calls_seen = 0;
	ASSERT_TRUE(InitTextScript2());
	gTS.flags = 0;
	gTS.face = 0;
	gTS.face_x = 0;
	gTS.item = 0;
	for (int &number : gNumberTextScript)
		number = 0;
	// Drops calls recorded during the set-up, and sounds left in the list by an earlier test.
	ClearSounds();
	headless::ClearDrawLog();
}

void InterpreterTest::TearDown()
{
	scripttest::StopSpying();
	// Sounds() checks this pointer, so it must not go on naming a session that has ended.
	spy = nullptr;
	EndTextScript();
	EndTextObject();
	EndDirectDraw();
	EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
}

void UseScript(const std::string &text)
{
	ASSERT_NE(gTS.data, nullptr);
	// The copy needs text + 1 + 17 bytes; the strict comparison with text + 17 leaves room for
	// that one extra NUL.
	ASSERT_LT(text.size() + sizeof(kPoison), static_cast<size_t>(TEXT_SCRIPT_BUFFER_SIZE));
	memcpy(gTS.data, text.data(), text.size());
	gTS.data[text.size()] = 0;
	memcpy(gTS.data + text.size() + 1, kPoison, sizeof(kPoison));
	gTS.size = static_cast<long long>(text.size());
}

int Step(int steps, long long held, long long pressed)
{
	// With zero steps the loop is skipped and this value is returned.
	int result = MODAL_CONTINUE;
	for (int i = 0; i < steps && result == MODAL_CONTINUE; ++i)
	{
		gKey = held;
		gKeyTrg = pressed;
		result = TextScriptProc();
	}
	gKey = 0;
	gKeyTrg = 0;
	return result;
}

// The sounds come from the command tests' spy, which records every call and
// lets it through.
const std::vector<int> &Sounds()
{
	const std::string prefix = "PlaySoundObject ";
	if (spy != nullptr)
		for (; calls_seen < spy->calls.size(); ++calls_seen)
			if (spy->calls[calls_seen].compare(0, prefix.size(), prefix) == 0)
				played.push_back(atoi(spy->calls[calls_seen].c_str() + prefix.size()));
	return played;
}

void ClearSounds()
{
	// Moves calls_seen past the pending calls first; otherwise the next Sounds() would bring them
	// back.
	Sounds();
	played.clear();
}

bool WriteDataFile(const std::string &name, const Bytes &bytes)
{
	FILE *fp = fopen((gDataPath + "/" + name).c_str(), "wb");
	if (fp == nullptr)
		return false;
	const bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
	// fclose comes first in the condition so that the file is closed after a short write too.
	return fclose(fp) == 0 && written;
}

Bytes ToBytes(const std::string &text)
{
	return Bytes(text.begin(), text.end());
}

Bytes Scrambled(const std::string &text)
{
	Bytes bytes = ToBytes(text);
	ScrambleScript(&bytes);
	return bytes;
}

int BrightPixels(const RenderBackend_Surface *surface, int left, int top, int right, int bottom)
{
	int count = 0;
	for (int y = top; y < bottom; ++y)
		for (int x = left; x < right; ++x)
		{
			const headless::Pixel p = headless::SurfacePixel(surface, static_cast<size_t>(x), static_cast<size_t>(y));
			if (p.r >= 200 && p.g >= 200 && p.b >= 200)
				++count;
		}
	return count;
}

bool IsColour(const headless::Pixel &pixel, unsigned long colour)
{
	// Red is the low byte: 0x804020 means red 0x20, green 0x40 and blue 0x80.
	return pixel.r == (colour & 0xFF) && pixel.g == ((colour >> 8) & 0xFF) && pixel.b == ((colour >> 16) & 0xFF);
}

} // namespace tscread
