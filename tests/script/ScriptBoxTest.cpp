// The message box on the screen: frame and text at the bottom and the top,
// the cursor, the sliding face, the item picture, the yes/no box, and the
// line surfaces redrawn after a surface loss.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Draw.h"
#include "Game.h"
#include "Headless.h"
#include "Input.h"
#include "ScriptTestSupport.h"
#include "TextScr.h"

namespace
{

using tscread::BrightPixels;
using tscread::InterpreterTest;
using tscread::IsColour;
using tscread::Step;
using tscread::UseScript;

// Brings the interpreter to a known waiting mode, draws its box on a cleared screen and checks
// both the pixels and the logged draw operations. RunUntilKeyWait or a few single steps bring the
// script to the wanted point; DrawBox then draws once into an emptied log, which ScreenBlitsFrom
// filters by source surface. The face, the item picture and the cursor move on with each draw,
// without a step in between, so the number of draws matters. The last two tests lose the line
// surfaces and look for the text again.
struct BlitSeen
{
	long long x;
	long long y;
	RenderBackend_Rect rect;
};

// Blits from slot `from` to the screen, oldest first.
std::vector<BlitSeen> ScreenBlitsFrom(int from)
{
	std::vector<BlitSeen> blits;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(from) && op.destination == GetFramebuffer())
			blits.push_back(BlitSeen{op.x, op.y, op.rect});
	return blits;
}

// Runs event 100 of `body` in a scene (one character a step with OK held)
// until it waits for a key.
void RunUntilKeyWait(const std::string &body)
{
	UseScript("#0100\r\n" + body);
	ASSERT_TRUE(StartTextScript(100));
	// Without the player's control a held OK hurries the text. The limit of 100 steps turns a body
	// that never waits into a failure instead of a hang.
	g_GameFlags &= ~GAMEFLAG_PLAYER_CONTROL;
	for (int step = 0; step < 100 && gTS.mode != TS_MODE_KEY_WAIT; ++step)
		ASSERT_EQ(Step(1, 0x40), MODAL_CONTINUE);
	// A failed assertion returns from this helper alone; the calling test runs on.
	ASSERT_EQ(gTS.mode, TS_MODE_KEY_WAIT);
}

void DrawBox()
{
	CortBox(&grcFull, 0);
	// Emptied after the screen is cleared, so that the log holds only what PutTextScript draws.
	headless::ClearDrawLog();
	PutTextScript();
}

struct PlaceCase
{
	const char *name;
	std::string open; // the box-opening command
	int top;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const PlaceCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscBoxPlace : public InterpreterTest, public testing::WithParamInterface<PlaceCase>
{
};

TEST_P(TscBoxPlace, FrameAndTextAtTheBoxPosition)
{
	const PlaceCase c = GetParam();
	RunUntilKeyWait(c.open + "Hi<NOD");
	DrawBox();
	EXPECT_EQ(gTS.clip_rect.top, c.top);
	EXPECT_EQ(gTS.clip_rect.bottom, c.top + 48);

	const unsigned long box = tscread::TEXT_BOX_COLOUR;
	// Opposite corners of a frame 244 wide and 64 high: x 38 to 281, and y 174 to 237 for the
	// bottom box. The four checks after them probe one pixel outside each edge.
	EXPECT_TRUE(IsColour(headless::FramebufferPixel(38, c.top - 10), box));
	EXPECT_TRUE(IsColour(headless::FramebufferPixel(281, c.top + 53), box));
	EXPECT_TRUE(IsColour(headless::FramebufferPixel(37, c.top - 10), 0));
	EXPECT_TRUE(IsColour(headless::FramebufferPixel(38, c.top - 11), 0));
	EXPECT_TRUE(IsColour(headless::FramebufferPixel(282, c.top + 53), 0));
	EXPECT_TRUE(IsColour(headless::FramebufferPixel(281, c.top + 54), 0));

	// "Hi" in the first two cells of the first row, nothing else bright.
	RenderBackend_Surface *screen = GetFramebuffer();
	// A cell is 6 pixels wide, so two characters from x 52 end at 64.
	const int text = BrightPixels(screen, 52, c.top, 64, c.top + 16);
	EXPECT_GT(text, 0);
	EXPECT_EQ(BrightPixels(screen, 0, 0, 320, 240), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TscBoxPlace,
	testing::Values(
		PlaceCase{"Bottom", "<MSG", 184},
		PlaceCase{"Top", "<MS3", 32}),
	[](const testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

class TscBox : public InterpreterTest
{
};

TEST_F(TscBox, NothingIsDrawnOnceTheEventHasEnded)
{
	RunUntilKeyWait("<MSGHi<NOD<END");
	Step(1, 0, 0x40);
	Step(4);
	ASSERT_EQ(gTS.mode, TS_MODE_IDLE);
	// The open flag outlives the event, so the flag alone must not make the box appear.
	ASSERT_TRUE(gTS.flags & TS_BOX_OPEN);
	DrawBox();
	EXPECT_TRUE(headless::DrawLog().empty());
}

TEST_F(TscBox, CursorBlinksAfterTheLastCharacterWhileWaitingForAKey)
{
	RunUntilKeyWait("<MSGHi<NOD");
	const RenderBackend_Rect cursor = {64, 184, 69, 195};
	for (int draw = 0; draw < 20; ++draw)
	{
		DrawBox();
		bool seen = false;
		// Each fill on the screen overwrites `seen`, so the cursor has to be the last one of the
		// draw.
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Fill && op.destination == GetFramebuffer())
				seen = op.rect.left == cursor.left && op.rect.top == cursor.top && op.rect.right == cursor.right && op.rect.bottom == cursor.bottom;
		// The blink counts draws: 0 to 12 are without the cursor, 13 to 19 with it.
		EXPECT_EQ(seen, draw > 12) << "draw " << draw;
	}
}

TEST_F(TscBox, FaceSlidesInOnceAndMovesTheText)
{
	RunUntilKeyWait("<FAC0005<MSGHi<NOD");
	std::vector<long long> cut; // columns of the face cut off by the box edge
	for (int draw = 0; draw < 7; ++draw)
	{
		DrawBox();
		const std::vector<BlitSeen> faces = ScreenBlitsFrom(SURF_FACES);
		ASSERT_EQ(faces.size(), 1u);
		// The text area cuts the face at its left edge, so x stays 52 while the source's left edge
		// moves from 280 to 240: 40 columns are missing at first, 8 fewer on each draw, none from
		// the sixth on.
		EXPECT_EQ(faces[0].x, 52);
		// Drawn at y 181, its top rows cut off by the text area.
		EXPECT_EQ(faces[0].y, 184);
		EXPECT_EQ(faces[0].rect.top, 3);
		cut.push_back(faces[0].rect.left - 240);
	}
	EXPECT_EQ(cut, (std::vector<long long>{40, 32, 24, 16, 8, 0, 0}));
	// The face pushes the text 56 pixels to the right, from 52 to 108.
	EXPECT_GT(BrightPixels(GetFramebuffer(), 108, 184, 120, 200), 0);
	EXPECT_EQ(BrightPixels(GetFramebuffer(), 52, 184, 108, 232), 0);
}

struct ItemCase
{
	const char *name;
	std::string command;
	int surface;
	long long x;
	RenderBackend_Rect rect;
};

void PrintTo(const ItemCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscItem : public InterpreterTest, public testing::WithParamInterface<ItemCase>
{
};

TEST_P(TscItem, PictureSinksIntoItsFrame)
{
	const ItemCase c = GetParam();
	RunUntilKeyWait(c.command + "<MSGHi<NOD");
	std::vector<long long> ys;
	for (int draw = 0; draw < 10; ++draw)
	{
		DrawBox();
		const std::vector<BlitSeen> pictures = ScreenBlitsFrom(c.surface);
		ASSERT_EQ(pictures.size(), 1u);
		EXPECT_EQ(pictures[0].x, c.x);
		EXPECT_EQ(pictures[0].rect.left, c.rect.left);
		EXPECT_EQ(pictures[0].rect.top, c.rect.top);
		EXPECT_EQ(pictures[0].rect.right, c.rect.right);
		EXPECT_EQ(pictures[0].rect.bottom, c.rect.bottom);
		ys.push_back(pictures[0].y);
	}
	EXPECT_EQ(ys, (std::vector<long long>{129, 130, 131, 132, 133, 134, 135, 136, 136, 136}));
}

// 1011 is item 11: in rows of 8 pictures, 32 wide, that is row 1, column 3, so left is 96 and top
// 16. Weapon 18 in rows of 16 pictures, 16 wide, is row 1, column 2. Both are centred on x 156.
INSTANTIATE_TEST_SUITE_P(Cases, TscItem,
	testing::Values(
		ItemCase{"Item", "<GIT1011", SURF_ITEM_ICONS, 140, {96, 16, 128, 32}},
		ItemCase{"Weapon", "<GIT0018", SURF_WEAPON_ICONS, 148, {32, 16, 48, 32}}),
	[](const testing::TestParamInfo<ItemCase> &info) { return std::string(info.param.name); });

TEST_F(TscBox, YesNoBoxRisesThenShowsTheHand)
{
	UseScript("#0100\r\n<MSG<YNJ0200<END\r\n#0200\r\n<END");
	ASSERT_TRUE(StartTextScript(100));
	Step(1);
	Step(4);
	ASSERT_EQ(gTS.mode, TS_MODE_YES_NO);

	const RenderBackend_Rect box = {152, 48, 244, 80};
	std::vector<long long> box_y;
	std::vector<long long> hand_x;
	for (int frame = 0; frame < 18; ++frame)
	{
		// Frames 0 to 15 each end with a step, so frame 16 is the first with 16 steps of waiting
		// behind it, and the first with the hand. Only then does the press count.
		if (frame == 17)
			Step(1, 0, 0x2); // Right: No
		DrawBox();
		for (const BlitSeen &blit : ScreenBlitsFrom(SURF_TEXT_BOX))
		{
			// Box and hand come from the same surface and are told apart by their source
			// rectangles.
			if (blit.rect.left == box.left && blit.rect.top == box.top && blit.rect.right == box.right)
				box_y.push_back(blit.y);
			if (blit.rect.left == 112 && blit.rect.top == 88)
			{
				EXPECT_EQ(blit.y, 154);
				hand_x.push_back(blit.x);
			}
		}
		if (frame < 16)
			Step(1);
	}
	ASSERT_EQ(box_y.size(), 18u);
	EXPECT_EQ(box_y[0], 152);
	EXPECT_EQ(box_y[1], 148);
	EXPECT_EQ(box_y[2], 144);
	EXPECT_EQ(box_y[17], 144);
	EXPECT_EQ(hand_x, (std::vector<long long>{211, 252}));
}

TEST_F(TscBox, LinesComeBackAfterASurfaceLoss)
{
	RunUntilKeyWait("<MSGHi=<NOD");
	const RenderBackend_Surface *line = GetSurface(SURF_TEXT_LINE_0);
	const std::vector<unsigned char> before = headless::SurfaceRGBA(line);
	EXPECT_TRUE(IsColour(headless::SurfacePixel(line, 12, 2), tscread::TEXT_BOX_COLOUR));

	headless::LoseRenderTargets();
	ASSERT_GT(RestoreSurfaces(), 0);
	// The restored surface is empty at first; the text returns only with RestoreTextScript, which
	// therefore has to come second.
	EXPECT_EQ(BrightPixels(line, 0, 0, 216, 16), 0);
	RestoreTextScript();

	// "Hi" as it was; the picture of "=" comes back as the character.
	const std::vector<unsigned char> after = headless::SurfaceRGBA(line);
	ASSERT_EQ(after.size(), before.size());
	// The line is 216 pixels wide with 4 bytes a pixel; 12 columns cover the two cells of "Hi".
	for (size_t y = 0; y < 16; ++y)
		for (size_t x = 0; x < 12; ++x)
			for (size_t k = 0; k < 4; ++k)
				ASSERT_EQ(after[(y * 216 + x) * 4 + k], before[(y * 216 + x) * 4 + k]) << x << ", " << y;
	EXPECT_GT(BrightPixels(line, 12, 0, 18, 16), 0);
	EXPECT_FALSE(IsColour(headless::SurfacePixel(line, 12, 2), tscread::TEXT_BOX_COLOUR));
}

TEST_F(TscBox, TheFrameRedrawsTheLinesAfterALoss)
{
	RunUntilKeyWait("<MSGHi<NOD");
	const RenderBackend_Surface *line = GetSurface(SURF_TEXT_LINE_0);
	const std::vector<unsigned char> before = headless::SurfaceRGBA(line);
	ASSERT_GT(BrightPixels(line, 0, 0, 12, 16), 0);

	// The loss falls in the current frame, and one Flip_SystemTask has to restore both the surface
	// and its text. Without a picture in the line all bytes can be compared.
	headless::ScheduleRenderTargetReset(headless::Frame());
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_FALSE(headless::IsLost(line));
	EXPECT_EQ(headless::SurfaceRGBA(line), before);
}

} // namespace
