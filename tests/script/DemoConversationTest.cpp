// The sign on the new-game stage, played on the built demo data: a new game
// fades in and gives control, then the sign's event runs frame by frame with
// real key presses: the sage's face slides in, the text is written, the
// yes/no box asks, and each answer leads where it should before the box
// closes and control comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "ArmsItem.h"
#include "Back.h"
#include "Bitmap.h"
#include "Caret.h"
#include "Config.h"
#include "Draw.h"
#include "Fade.h"
#include "Flags.h"
#include "Frame.h"
#include "Game.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "Stage.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace
{

constexpr int kSignEvent = 500; // the sign's event on the new-game stage
constexpr int kLantern = 4;     // the item the sign offers
constexpr int kSageFace = 2;    // the sage's cell of the face sheet
constexpr int kKeyOk = KEY_A + ('Z' - 'A');
constexpr int kKeyRight = KEY_RIGHT;

// The picture the sheet has at (x, y), or false where it is black
// (transparent) or outside the sheet.
struct Sheet
{
	unsigned char *pixels = nullptr;
	size_t width = 0, height = 0;

	~Sheet()
	{
		FreeBitmap(pixels);
	}
	bool Load(const std::string &path)
	{
		pixels = DecodeBitmapFromFile(path.c_str(), &width, &height, 3);
		return pixels != nullptr;
	}
	bool Opaque(int x, int y, headless::Pixel *pixel) const
	{
		if (x < 0 || y < 0 || static_cast<size_t>(x) >= width || static_cast<size_t>(y) >= height)
			return false;
		const unsigned char *p = pixels + (static_cast<size_t>(y) * width + x) * 3;
		*pixel = headless::Pixel{p[0], p[1], p[2], 255};
		return p[0] != 0 || p[1] != 0 || p[2] != 0;
	}
};

// How many of the sheet's opaque pixels in `src` (left, top, width, height)
// the screen shows at (x, y), out of how many were compared; rows above
// `clip_top` on the screen are skipped.
struct Match
{
	int compared = 0;
	int wrong = 0;
};
Match CompareWithSheet(const Sheet &sheet, int left, int top, int width, int height, int x, int y, int clip_top = 0)
{
	Match match;
	for (int v = 0; v < height; ++v)
	{
		if (y + v < clip_top)
			continue;
		for (int u = 0; u < width; ++u)
		{
			headless::Pixel want;
			if (!sheet.Opaque(left + u, top + v, &want))
				continue;
			++match.compared;
			if (headless::FramebufferPixel(static_cast<size_t>(x + u), static_cast<size_t>(y + v)) != want)
				++match.wrong;
		}
	}
	return match;
}

// Bright text pixels on the screen inside [left, right) x [top, bottom).
int BrightPixels(int left, int top, int right, int bottom)
{
	int count = 0;
	for (int y = top; y < bottom; ++y)
		for (int x = left; x < right; ++x)
		{
			const headless::Pixel p = headless::FramebufferPixel(static_cast<size_t>(x), static_cast<size_t>(y));
			count += p.r >= 200 && p.g >= 200 && p.b >= 200 ? 1 : 0;
		}
	return count;
}

class DemoConversation : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		module = headless::MakeModuleFolder("demo_conversation_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
		ASSERT_FALSE(module.empty());
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		gModulePath = module;
		gDataPath = module + "/data";
		bActive = true;
		CONFIGDATA conf;
		DefaultConfigData(&conf);
		AssignKeys(&conf);
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("demo conversation", 320, 240, 0)); // magnification 1
		started = true;
		InitTextObject(conf.font_name);
		ASSERT_TRUE(LoadGenericData());
		ASSERT_TRUE(LoadNpcTable((gDataPath + "/npc.tbl").c_str()));
		ASSERT_TRUE(InitTextScript2());
		InitSkipFlags();
		ASSERT_TRUE(InitMapData2());
		InitNpChar();
		InitCaret();
		InitFade();
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	}

	void TearDown() override
	{
		if (HasFailure())
			headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/demo_conversation_failed.png");
		EndTextScript();
		EndMapData();
		if (started)
		{
			EndTextObject();
			EndDirectDraw();
		}
		Backend_Deinit();
	}

	// One frame of the action mode as far as the script sees it: keys, the
	// fade, the stage, one interpreter step, the box, present.
	void Frame()
	{
		GetTrg();
		int fx, fy;
		ProcFade();
		CortBox(&grcFull, 0x000000);
		GetFramePosition(&fx, &fy);
		PutBack(fx, fy);
		PutStage_Back(fx, fy);
		PutStage_Front(fx, fy);
		PutFade();
		ASSERT_EQ(TextScriptProc(), MODAL_CONTINUE);
		PutTextScript();
		ASSERT_TRUE(Flip_SystemTask());
		++frames;
	}

	// Frames until the interpreter is in `mode` (at most `limit`); false
	// when it never got there.
	bool RunUntilMode(int mode, int limit = 600)
	{
		for (int i = 0; i < limit && !HasFatalFailure(); ++i)
		{
			if (gTS.mode == mode)
				return true;
			Frame();
		}
		return gTS.mode == mode;
	}

	// A key held for one frame: the system task at the end of this frame
	// reads it down, the next frame's GetTrg sees the new press.
	void Press(int key)
	{
		headless::SetKey(key, true);
		Frame();
		headless::SetKey(key, false);
		Frame();
	}

	// What a new game does: a fresh player without items or flags on the
	// new-game stage, event 200 started, the screen hidden behind the fade
	// mask until the event fades it in.
	bool NewGame()
	{
		InitMyChar();
		ClearArmsData();
		ClearItemData();
		InitFlags();
		if (!TransferStage(13, 200, 10, 8))
			return false;
		SetFrameMyChar();
		SetFrameTargetMyChar(16);
		SetFadeMask();
		return true;
	}

	std::string Line(int i) const
	{
		return gTextScriptLine[i];
	}

	std::string module;
	bool started = false;
	int frames = 0;
};

// A new game on the built data reaches the new-game stage, fades in and hands
// control to the player.
TEST_F(DemoConversation, NewGameFadesInAndGivesControl)
{
	ASSERT_TRUE(NewGame());
	EXPECT_EQ(gStageNo, 13);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	ASSERT_TRUE(RunUntilMode(TS_MODE_IDLE));
	EXPECT_FALSE(GetFadeActive());
	EXPECT_TRUE(g_GameFlags & GAMEFLAG_PLAYER_CONTROL);
	EXPECT_FALSE(g_GameFlags & GAMEFLAG_EVENT_RUNNING);
	// The fade is gone: the middle of the screen shows the stage, not the
	// fade's colour everywhere.
	const headless::Pixel corner = headless::FramebufferPixel(0, 0);
	bool varied = false;
	for (size_t x = 0; x < 320 && !varied; x += 7)
		for (size_t y = 0; y < 240 && !varied; y += 5)
			varied = headless::FramebufferPixel(x, y) != corner;
	EXPECT_TRUE(varied);
}

struct Answer
{
	const char *name;
	bool has_lantern_before; // read the sign a second time
	bool say_no;             // move to No before OK
	bool has_lantern_after;
	const char *reply; // the first line after the answer
	int picture;       // shown above the box with the reply
};

const Answer kAnswers[] = {
	{"Yes", false, false, true, "You take the lantern.", 1000 + kLantern},
	{"No", false, true, false, "All right. The note will", 0},
	{"AlreadyGiven", true, false, true, "Keep the lantern lit,", 0},
};

void PrintTo(const Answer &answer, std::ostream *out)
{
	*out << answer.name;
}

class SignAnswers : public DemoConversation, public testing::WithParamInterface<Answer>
{
};

TEST_P(SignAnswers, SignConversation)
{
	const Answer &answer = GetParam();
	ASSERT_TRUE(NewGame());
	ASSERT_TRUE(RunUntilMode(TS_MODE_IDLE)); // the stage's own event is over
	if (answer.has_lantern_before)
	{
		ASSERT_TRUE(AddItemData(kLantern));
	}

	// The sign is read, as the player's inspect key would start it.
	ASSERT_TRUE(StartTextScript(kSignEvent));
	Frame();
	EXPECT_FALSE(g_GameFlags & GAMEFLAG_PLAYER_CONTROL);
	EXPECT_TRUE(gTS.flags & TS_BOX_OPEN);
	EXPECT_EQ(gTS.face, kSageFace);

	if (!answer.has_lantern_before)
	{
		// The face slides in from behind the box's left edge and rests at x 52.
		const int first_x = gTS.face_x / 512;
		EXPECT_LT(first_x, 52);
		for (int i = 0; i < 8; ++i)
			Frame();
		EXPECT_EQ(gTS.face_x / 512, 52);

		// The question, written one character at a time, ends in the yes/no box.
		ASSERT_TRUE(RunUntilMode(TS_MODE_YES_NO));
		EXPECT_EQ(Line(0), "Hello, traveller! This is");
		EXPECT_EQ(Line(1), "a note from the old sage.");
		EXPECT_EQ(Line(2), "Would you like a lantern?");
		for (int i = 0; i < 20; ++i)
			Frame(); // the box rises and the hand appears after 16 frames

		Sheet face, box;
		ASSERT_TRUE(face.Load(gDataPath + "/Face.qbm"));
		ASSERT_TRUE(box.Load(gDataPath + "/TextBox.qbm"));
		const Match face_match = CompareWithSheet(face, (kSageFace % 6) * 48, (kSageFace / 6) * 48, 48, 48, 52, 181, 184);
		EXPECT_GT(face_match.compared, 200);
		EXPECT_EQ(face_match.wrong, 0);
		// The yes/no picture right of the hand, and the hand on Yes.
		const Match yes_no = CompareWithSheet(box, 152 + 12, 48, 92 - 12, 32, 216 + 12, 144);
		EXPECT_GT(yes_no.compared, 100);
		EXPECT_EQ(yes_no.wrong, 0);
		const Match hand = CompareWithSheet(box, 112, 88, 16, 16, 211, 154);
		EXPECT_GT(hand.compared, 10);
		EXPECT_EQ(hand.wrong, 0);
		EXPECT_GT(BrightPixels(108, 184, 268, 232), 100); // the three lines of text

		if (std::string(answer.name) == "Yes")
		{
			const std::string png = headless::ScratchDirectory() + "/demo_sign_question.png";
			ASSERT_TRUE(headless::WriteFramebufferPNG(png));
			printf("The sign's question: %s\n", png.c_str());
		}

		if (answer.say_no)
		{
			Press(kKeyRight);
			EXPECT_EQ(gTS.select, 1);
		}
		Press(kKeyOk);
	}

	// The reply, then a key closes the box and gives control back.
	ASSERT_TRUE(RunUntilMode(TS_MODE_KEY_WAIT));
	EXPECT_EQ(Line(0), answer.reply);
	EXPECT_EQ(gTS.item, answer.picture);
	EXPECT_EQ(CheckItem(kLantern), answer.has_lantern_after);
	if (answer.picture != 0)
	{
		// The lantern's picture has sunk to rest above the box.
		for (int i = 0; i < 10; ++i)
			Frame();
		Sheet items;
		ASSERT_TRUE(items.Load(gDataPath + "/ItemImage.qbm"));
		const int n = answer.picture - 1000;
		const Match picture = CompareWithSheet(items, (n % 8) * 32, (n / 8) * 16, 32, 16, 140, 136);
		EXPECT_GT(picture.compared, 20);
		EXPECT_EQ(picture.wrong, 0);
	}
	Press(kKeyOk);
	ASSERT_TRUE(RunUntilMode(TS_MODE_IDLE, 60));
	EXPECT_FALSE(gTS.flags & TS_BOX_OPEN);
	EXPECT_TRUE(g_GameFlags & GAMEFLAG_PLAYER_CONTROL);
	EXPECT_FALSE(g_GameFlags & GAMEFLAG_EVENT_RUNNING);
	EXPECT_EQ(CheckItem(kLantern), answer.has_lantern_after);
	EXPECT_TRUE(headless::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Demo, SignAnswers, testing::ValuesIn(kAnswers),
	[](const testing::TestParamInfo<Answer> &info) { return std::string(info.param.name); });

// Every event that the inventory and teleporter screens start on the demo's
// weapons, items and destinations exists, shows its text in the box and
// waits for a key, without an error box and without leaving the stage.
struct ScreenScript
{
	const char *file;
	int first, last; // events first..last
};

const ScreenScript kScreenScripts[] = {
	{"ArmsItem.tsc", 1000, 1013},   // no weapon, weapons 1..13
	{"ArmsItem.tsc", 5000, 5024},   // no item, items 1..24
	{"ArmsItem.tsc", 6001, 6024},   // using an item
	{"StageSelect.tsc", 1000, 1008} // no destination, pictures 1..8
};

TEST_F(DemoConversation, ScreenDescriptionsShowAndWait)
{
	ASSERT_TRUE(NewGame());
	ASSERT_TRUE(RunUntilMode(TS_MODE_IDLE));
	for (const ScreenScript &script : kScreenScripts)
	{
		ASSERT_TRUE(LoadTextScript2(script.file)) << script.file;
		for (int event = script.first; event <= script.last; ++event)
		{
			SCOPED_TRACE(std::string(script.file) + " event " + std::to_string(event));
			ASSERT_TRUE(StartTextScript(event));
			EXPECT_TRUE(RunUntilMode(TS_MODE_KEY_WAIT, 120));
			EXPECT_TRUE(gTS.flags & TS_BOX_OPEN);
			EXPECT_FALSE(Line(0).empty());
			EXPECT_EQ(gStageNo, 13);
		}
	}
	EXPECT_TRUE(headless::MessageBoxes().empty());
}

} // namespace
