// Every text steps 6 screen pixels a character at both magnifications, on
// the built fonts: the message box's typed text (one character a column),
// the same line drawn at once, and the stage-name banner centred on it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Draw.h"
#include "Game.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"
#include "MapName.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace
{

const char kLine[] = "Mind the water, wanderer: it bites!"; // 35 columns

class TextAdvance : public testing::TestWithParam<int>
{
protected:
	void SetUp() override
	{
		m = GetParam();
		headless::Reset();
		headless::SetEcho(false);
		const std::string module = headless::MakeModuleFolder("script_text_advance_" + std::to_string(m), false);
		ASSERT_FALSE(module.empty());
		gModulePath = module;
		gDataPath = headless::DataDirectory(); // only read
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("text advance", 320 * m, 240 * m, m == 1 ? 0 : 1));
		ASSERT_EQ(mag, m);
		InitTextObject(nullptr);
		ASSERT_TRUE(InitTextScript2());
		ASSERT_TRUE(MakeSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));
		g_GameFlags = GAMEFLAG_WORLD_RUNS;
	}

	void TearDown() override
	{
		EndTextScript();
		EndTextObject();
		EndDirectDraw();
	}

	// Runs event 100 of `body` until it waits for a key, holding OK in a
	// scene so that the typed text comes one character a step.
	void RunUntilKeyWait(const std::string &body)
	{
		const std::string text = "#0100\r\n" + body + "\r\n";
		ASSERT_LT(text.size(), static_cast<size_t>(TEXT_SCRIPT_BUFFER_SIZE));
		memcpy(gTS.data, text.c_str(), text.size() + 1);
		gTS.size = static_cast<long long>(text.size());
		gKeyOk = KEYBIT_Z;
		ASSERT_TRUE(StartTextScript(100));
		for (int step = 0; step < 400 && gTS.mode != TS_MODE_KEY_WAIT; ++step)
		{
			gKey = gKeyOk;
			ASSERT_EQ(TextScriptProc(), MODAL_CONTINUE);
		}
		gKey = 0;
		ASSERT_EQ(gTS.mode, TS_MODE_KEY_WAIT);
	}

	// The x of every glyph drawn into a slot since the log was cleared, in
	// the slot's own (magnified) pixels, for glyphs of the given colour.
	static std::vector<long long> GlyphXs(int slot, unsigned char red)
	{
		std::vector<long long> xs;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Glyph && op.destination == GetSurface(slot) && op.red == red)
				xs.push_back(op.x);
		return xs;
	}

	// The rightmost column of a slot with a lit pixel, -1 for none.
	static int RightmostLit(int slot, int width, int height)
	{
		for (int x = width - 1; x >= 0; --x)
			for (int y = 0; y < height; ++y)
			{
				const headless::Pixel p = headless::SurfacePixel(GetSurface(slot), static_cast<size_t>(x), static_cast<size_t>(y));
				if (p.r != 0 || p.g != 0 || p.b != 0)
					return x;
			}
		return -1;
	}

	int m = 1;
};

TEST_P(TextAdvance, TypedAndInstantLinesEndAtTheSameColumn)
{
	const int n = static_cast<int>(strlen(kLine));
	std::vector<long long> expected;
	for (int i = 0; i < n; ++i)
		expected.push_back(6 * m * i);

	headless::ClearDrawLog();
	RunUntilKeyWait(std::string("<MSG") + kLine + "<NOD<END");
	const std::vector<long long> typed = GlyphXs(SURF_TEXT_LINE_0, 0xFF);
	const int typed_end = RightmostLit(SURF_TEXT_LINE_0, 216 * m, 16 * m);
	EXPECT_EQ(gTS.line, 1) << "the 35th character starts the next line";

	headless::ClearDrawLog();
	RunUntilKeyWait(std::string("<MSG<TUR") + kLine + "<NOD<END");
	const std::vector<long long> instant = GlyphXs(SURF_TEXT_LINE_0, 0xFF);
	const int instant_end = RightmostLit(SURF_TEXT_LINE_0, 216 * m, 16 * m);
	EXPECT_EQ(gTS.column, n);

	EXPECT_EQ(typed, expected);
	EXPECT_EQ(instant, expected);
	ASSERT_GT(typed_end, 6 * m * (n - 1)) << "the last character is drawn";
	EXPECT_EQ(typed_end, instant_end);
	EXPECT_LT(instant_end, 6 * m * n) << "the line ends inside its 35th column";
}

// The banner centres its name on 6 pixels a character: the text runs from
// (160 - 6 len) / 2 + 6 for 6 len pixels of the canvas.
TEST_P(TextAdvance, BannerSpacesItsNameAsItCentresIt)
{
	for (const char *name : {"Grotto", "The Flooded Drain", "A"})
	{
		SCOPED_TRACE(name);
		const int len = static_cast<int>(strlen(name));
		const int left = (160 - 6 * len) / 2 + 6;
		headless::ClearDrawLog();
		ReadyMapName(name);
		std::vector<long long> expected;
		for (int i = 0; i < len; ++i)
			expected.push_back(static_cast<long long>(m) * (left + 6 * i));
		EXPECT_EQ(GlyphXs(SURF_STAGE_NAME, 0xFF), expected);
		const int right = RightmostLit(SURF_STAGE_NAME, 160 * m, 12 * m);
		EXPECT_GE(right, m * (left + 6 * (len - 1)));
		EXPECT_LT(right, m * (left + 6 * len));
	}
}

INSTANTIATE_TEST_SUITE_P(Magnifications, TextAdvance, testing::Values(1, 2),
	[](const testing::TestParamInfo<int> &info) { return "mag_" + std::to_string(info.param); });

} // namespace
