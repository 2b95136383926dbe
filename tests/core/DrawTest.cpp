// The drawing layer on the headless renderer: slots, blits, fills, numbers,
// sheet loading with its error log, and the repair of lost surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "CoreTestSupport.h"
#include "Draw.h"
#include "Generic.h"
#include "Headless.h"
#include "Input.h"
#include "Main.h"
#include "Map.h"
#include "Resource.h"
#include "backends/Platform.h"

// For comparing and printing the rectangles of the drawing log. These stay
// static at global scope: the test macros find them by argument-dependent
// lookup, which never looks inside an unnamed namespace.
static bool operator==(const RenderBackend_Rect &a, const RenderBackend_Rect &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Without this, GoogleTest would show a mismatch as raw bytes.
static std::ostream &operator<<(std::ostream &out, const RenderBackend_Rect &r)
{
	return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace
{

using coretest::Bytes;

// The drawing layer started at magnification `mag` (1 or 2) in a module
// folder of its own.
class DrawingLayer : public testing::Test
{
protected:
	// Can be called again inside a test to change the magnification: SheetLoading does so after
	// SetUp has already started the layer at 1. The helper must be followed by a check of
	// `started` wherever the layer is ended.
	void Start(int magnification)
	{
		if (started)
			EndDirectDraw();
		// Cleared before the checks below, so that after a failed start TearDown does not end a
		// layer that never came up.
		started = false;
		headless::Reset();
		headless::SetEcho(false);
		folder = coretest::MakeModuleFolder("core_draw");
		ASSERT_FALSE(folder.empty());
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		// The game's clipping view is a global that a test may narrow, so it is set to the whole
		// screen here and again in TearDown.
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("draw test", 320 * magnification, 240 * magnification, magnification == 1 ? 0 : 1));
		// The layer works out `mag` itself from the arguments above; the expected coordinates in
		// the tests rely on it.
		ASSERT_EQ(mag, magnification);
		started = true;
	}

	void SetUp() override
	{
		Start(1);
	}

	void TearDown() override
	{
		if (started)
			EndDirectDraw();
		started = false;
		grcGame = RECT{0, 0, 320, 240};
		// Checked after the layer has ended, so misuse during shutdown counts too. The message is
		// evaluated only on failure, when the list has a first entry.
		EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
	}

	// Returns copies in drawing order, so the result survives a later ClearDrawLog.
	static std::vector<headless::DrawOp> Blits()
	{
		std::vector<headless::DrawOp> blits;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit)
				blits.push_back(op);
		return blits;
	}

	std::vector<std::string> LogLines() const
	{
		return coretest::Lines(coretest::ReadText(folder + "/error.log"));
	}

	// Fails if either step fails; the sheet is not loaded unless it was written.
	static bool WriteSheetAndLoad(const char *name, int width, int height, int slot)
	{
		return coretest::WriteSheet(name, width, height) && MakeSurface_File(name, slot);
	}

	// The same path that the loader writes into its log lines, so the expected lines are built
	// from it.
	std::string SheetPath(const std::string &name) const
	{
		return folder + "/data/" + name + ".qbm";
	}

	std::string folder;
	bool started = false;
};

class DrawingLayerAtMag : public DrawingLayer, public testing::WithParamInterface<int>
{
protected:
	// Does not call the base SetUp, so the layer is started just once, at the tested
	// magnification.
	void SetUp() override
	{
		Start(GetParam());
	}
};

// --- PutBitmap3 clipping ---------------------------------------------------------

struct ClipCase
{
	const char *what;
	RECT clip;
	// Where the cell's top-left corner is asked to go, before clipping.
	int x, y;
	RECT cell;
	bool drawn;
	RECT source; // in screen pixels, before magnification
	// Where the remaining part must land, in screen pixels as well.
	int at_x, at_y;
};

const RECT kGameView = {0, 0, 320, 240};
// The cell does not start at 0, so a clipped source that forgot the cell's own offset would show.
const RECT kCell = {16, 16, 32, 32};

// What is cut on the left or top moves both the source and the target. At x = -4 the source starts
// at 16 + 4 = 20 and lands at 0. What is cut on the right or bottom only shortens the source: 310
// + 16 is 6 past 320, so it ends at 32 - 6 = 26. In the small view the cell spans 90 to 122 and
// the view 100 to 110, leaving source columns 10 to 20.
const ClipCase kClipCases[] = {
	{"inside", kGameView, 100, 50, kCell, true, {16, 16, 32, 32}, 100, 50},
	{"4 left of the view", kGameView, -4, 0, kCell, true, {20, 16, 32, 32}, 0, 0},
	{"over the right edge", kGameView, 310, 10, kCell, true, {16, 16, 26, 32}, 310, 10},
	{"4 above the view", kGameView, 7, -4, kCell, true, {16, 20, 32, 32}, 7, 0},
	{"over the bottom edge", kGameView, 7, 230, kCell, true, {16, 16, 32, 26}, 7, 230},
	{"over the top left corner", kGameView, -5, -6, kCell, true, {21, 22, 32, 32}, 0, 0},
	{"touching the right edge", kGameView, 304, 0, kCell, true, {16, 16, 32, 32}, 304, 0},
	{"one column inside on the left", kGameView, -15, 0, kCell, true, {31, 16, 32, 32}, 0, 0},
	{"just left of the view", kGameView, -16, 0, kCell, false, {}, 0, 0},
	{"far left", kGameView, -100, 0, kCell, false, {}, 0, 0},
	{"just right of the view", kGameView, 320, 0, kCell, false, {}, 0, 0},
	{"just above the view", kGameView, 0, -16, kCell, false, {}, 0, 0},
	{"just below the view", kGameView, 0, 240, kCell, false, {}, 0, 0},
	{"credits view", RECT{160, 0, 320, 240}, 150, 20, kCell, true, {26, 16, 32, 32}, 160, 20},
	{"cell larger than a small view", RECT{100, 100, 110, 110}, 90, 90, RECT{0, 0, 32, 32}, true, {10, 10, 20, 20}, 100, 100},
};

TEST_P(DrawingLayerAtMag, PutBitmap3ClipsToTheViewThenMagnifies)
{
	const int m = GetParam();
	ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_PLAYER, false, false));

	for (const ClipCase &c : kClipCases)
	{
		headless::ClearDrawLog();
		PutBitmap3(&c.clip, c.x, c.y, &c.cell, SURF_PLAYER);
		const std::vector<headless::DrawOp> blits = Blits();
		// A cell wholly outside must not reach the renderer at all, not even as an empty blit.
		if (!c.drawn)
		{
			EXPECT_TRUE(blits.empty()) << c.what;
			continue;
		}
		ASSERT_EQ(blits.size(), 1u) << c.what;
		const headless::DrawOp &op = blits[0];
		EXPECT_EQ(op.source, GetSurface(SURF_PLAYER)) << c.what;
		EXPECT_EQ(op.destination, GetFramebuffer()) << c.what;
		// Clipping happens in screen pixels and the result is multiplied: "4 left of the view" at
		// magnification 2 reads source columns 40 to 64.
		EXPECT_EQ(op.rect, (RenderBackend_Rect{c.source.left * m, c.source.top * m, c.source.right * m, c.source.bottom * m})) << c.what;
		EXPECT_EQ(op.x, c.at_x * m) << c.what;
		EXPECT_EQ(op.y, c.at_y * m) << c.what;
		EXPECT_TRUE(op.colour_key) << c.what;
	}
}

TEST_P(DrawingLayerAtMag, PutBitmap4IsTheSameWithoutTheColourKey)
{
	const int m = GetParam();
	ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_PLAYER, false, false));
	headless::ClearDrawLog();
	// Four columns are cut on the left, so the source starts at 20 and lands at 0; nothing is cut
	// vertically.
	PutBitmap4(&grcGame, -4, 3, &kCell, SURF_PLAYER);
	const std::vector<headless::DrawOp> blits = Blits();
	ASSERT_EQ(blits.size(), 1u);
	EXPECT_EQ(blits[0].rect, (RenderBackend_Rect{20 * m, 16 * m, 32 * m, 32 * m}));
	EXPECT_EQ(blits[0].x, 0);
	EXPECT_EQ(blits[0].y, 3 * m);
	EXPECT_FALSE(blits[0].colour_key);
}

TEST_P(DrawingLayerAtMag, TheRightmostTwelveColumnsLandAtTheLeftEdge)
{
	const int m = GetParam();
	ASSERT_TRUE(WriteSheetAndLoad("Cells", 16, 16, SURF_PLAYER));

	const RECT background = {0, 0, 320, 240};
	CortBox(&background, 0x000080); // dark red, so that untouched pixels show
	const RECT cell = {0, 0, 16, 16};
	PutBitmap3(&grcGame, -4, 0, &cell, SURF_PLAYER);

	// Screen pixel (x, y) shows sheet pixel (x + 4, y), which holds (x + 4, y, 200).
	for (int x = 0; x < 12; ++x)
	{
		// Looks at the top-left pixel of each magnified block, in row 5 of the sheet.
		const headless::Pixel p = headless::FramebufferPixel(static_cast<size_t>(x * m), static_cast<size_t>(5 * m));
		EXPECT_EQ(p, (headless::Pixel{static_cast<unsigned char>(x + 4), 5, 200, 255})) << "x " << x;
	}
	// The cell covers -4 to 12, so column 12 is the first that still shows the background.
	EXPECT_EQ(headless::FramebufferPixel(static_cast<size_t>(12 * m), static_cast<size_t>(5 * m)), (headless::Pixel{0x80, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Magnifications, DrawingLayerAtMag, testing::Values(1, 2),
	[](const testing::TestParamInfo<int> &info) { return "mag_" + std::to_string(info.param); });

// --- Slot numbers -----------------------------------------------------------

TEST_F(DrawingLayer, SlotNumbersOutsideTheTableDoNothing)
{
	// The one surface that exists. It is a render target, so the calls that name it beside a bad
	// slot could draw if the bad slot were let through.
	ASSERT_TRUE(MakeSurface_Generic(32, 32, SURF_PLAYER, false, true));
	ASSERT_TRUE(coretest::WriteSheet("Good", 8, 8));
	const RECT rect = {0, 0, 8, 8};
	headless::ClearDrawLog();

	// The values next to the refused range's edges are joined by the extremes of int, which would
	// upset a check that first calculates with the slot number.
	for (int slot : {-1, -40, 40, 41, 1000, INT_MIN, INT_MAX})
	{
		EXPECT_FALSE(MakeSurface_Generic(8, 8, slot, false, false)) << slot;
		EXPECT_FALSE(MakeSurface_Resource("TAMSK", slot)) << slot;
		EXPECT_FALSE(ReloadBitmap_Resource("TAMSK", slot)) << slot;
		PutBitmap3(&grcGame, 0, 0, &rect, slot);
		PutBitmap4(&grcGame, 0, 0, &rect, slot);
		// The destination slot comes before the source slot, so these two calls try the bad number
		// in each role.
		Surface2Surface(0, 0, &rect, slot, SURF_PLAYER);
		Surface2Surface(0, 0, &rect, SURF_PLAYER, slot);
		CortBox2(&rect, 0xFFFFFF, slot);
		BackupSurface(slot, &rect);
		PutText2(0, 0, "text", 0xFFFFFF, slot);
		ReleaseSurface(slot);
		EXPECT_EQ(GetSurface(slot), nullptr) << slot;
		EXPECT_EQ(GetSurfaceMetadata(slot), nullptr) << slot;
	}
	EXPECT_TRUE(headless::DrawLog().empty());
	EXPECT_EQ(headless::LiveSurfaces(), 1u);

	// The sheet loader refuses them with a log line.
	EXPECT_FALSE(MakeSurface_File("Good", 40));
	EXPECT_FALSE(ReloadBitmap_File("Good", 40));
	EXPECT_FALSE(MakeSurface_File("Good", -1));
	// One line for each refused call, in the order of the calls; the reload logs the same text as
	// the first load.
	EXPECT_EQ(LogLines(), (std::vector<std::string>{"surface no,40", "surface no,40", "surface no,-1"}));
	EXPECT_EQ(headless::LiveSurfaces(), 1u);
}

TEST_F(DrawingLayer, EmptySlotsDrawNothing)
{
	const RECT rect = {0, 0, 8, 8};
	ASSERT_TRUE(MakeSurface_Generic(32, 32, SURF_PLAYER, false, true));
	headless::ClearDrawLog();
	PutBitmap3(&grcGame, 0, 0, &rect, SURF_TITLE);
	PutBitmap4(&grcGame, 0, 0, &rect, SURF_TITLE);
	Surface2Surface(0, 0, &rect, SURF_TITLE, SURF_PLAYER);
	Surface2Surface(0, 0, &rect, SURF_PLAYER, SURF_TITLE);
	CortBox2(&rect, 0xFFFFFF, SURF_TITLE);
	BackupSurface(SURF_TITLE, &rect);
	EXPECT_TRUE(headless::DrawLog().empty());
	// An empty slot inside the table still has metadata, with no source. A number outside the
	// table gives null instead.
	EXPECT_EQ(GetSurfaceMetadata(SURF_TITLE)->source, SURFACE_SOURCE_NONE);
}

// --- Surfaces ------------------------------------------------------------------

TEST_P(DrawingLayerAtMag, GenericSurfacesAreMadeAtTheMagnifiedSize)
{
	const int m = GetParam();
	// The fourth argument marks a system surface and the fifth makes a render target, as the
	// checks below show for each combination used.
	ASSERT_TRUE(MakeSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));
	ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_SCREEN_COPY, true, true));
	ASSERT_TRUE(MakeSurface_Generic(40, 240, SURF_BACKGROUND, false, false));

	size_t width = 0, height = 0;
	ASSERT_TRUE(headless::SurfaceSize(GetSurface(SURF_STAGE_NAME), &width, &height));
	// The renderer's surface has the magnified size, 320 x 32 at magnification 2, while the
	// metadata further down keeps 160 x 16.
	EXPECT_EQ(width, 160u * m);
	EXPECT_EQ(height, 16u * m);
	EXPECT_TRUE(headless::IsRenderTarget(GetSurface(SURF_STAGE_NAME)));
	EXPECT_FALSE(headless::IsRenderTarget(GetSurface(SURF_BACKGROUND)));

	const SURFACE_METADATA *meta = GetSurfaceMetadata(SURF_STAGE_NAME);
	EXPECT_STREQ(meta->name, "generic");
	EXPECT_EQ(meta->width, 160u); // screen pixels
	EXPECT_EQ(meta->height, 16u);
	EXPECT_EQ(meta->source, SURFACE_SOURCE_GENERIC);
	EXPECT_FALSE(meta->system);
	EXPECT_TRUE(GetSurfaceMetadata(SURF_SCREEN_COPY)->system);

	// A used slot is refused; a released one can be made again.
	EXPECT_FALSE(MakeSurface_Generic(8, 8, SURF_STAGE_NAME, false, false));
	ReleaseSurface(SURF_STAGE_NAME);
	EXPECT_EQ(GetSurface(SURF_STAGE_NAME), nullptr);
	EXPECT_EQ(GetSurfaceMetadata(SURF_STAGE_NAME)->source, SURFACE_SOURCE_NONE);
	EXPECT_TRUE(MakeSurface_Generic(8, 8, SURF_STAGE_NAME, false, false));
	// The remade stage name, the screen copy and the background. Neither the refused call nor the
	// released surface left one behind.
	EXPECT_EQ(headless::LiveSurfaces(), 3u);
}

TEST_P(DrawingLayerAtMag, FillsAndCopiesAreMagnified)
{
	const int m = GetParam();
	ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_PLAYER, false, true));
	ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_TITLE, false, true));
	headless::ClearDrawLog();

	// Four different edges, and a width of 4 against a height of 7, so swapped fields cannot go
	// unnoticed.
	const RECT rect = {1, 2, 5, 9};
	CortBox(&rect, 0x00123456);
	CortBox2(&rect, 0x00ABCDEF, SURF_PLAYER);
	Surface2Surface(-3, 4, &rect, SURF_TITLE, SURF_PLAYER);
	BackupSurface(SURF_PLAYER, &rect);

	const std::vector<headless::DrawOp> &ops = headless::DrawLog();
	// One operation for each call, in call order; the indices below depend on it.
	ASSERT_EQ(ops.size(), 4u);
	const RenderBackend_Rect scaled = {1 * m, 2 * m, 5 * m, 9 * m};

	EXPECT_EQ(ops[0].kind, headless::DrawKind::Fill);
	EXPECT_EQ(ops[0].destination, GetFramebuffer());
	EXPECT_EQ(ops[0].rect, scaled);
	EXPECT_EQ(ops[0].red, 0x56); // colours are 0x00BBGGRR
	EXPECT_EQ(ops[0].green, 0x34);
	EXPECT_EQ(ops[0].blue, 0x12);

	EXPECT_EQ(ops[1].kind, headless::DrawKind::Fill);
	EXPECT_EQ(ops[1].destination, GetSurface(SURF_PLAYER));
	EXPECT_EQ(ops[1].rect, scaled);
	// The low byte is red: 0x00ABCDEF splits into red EF, green CD and blue AB.
	EXPECT_EQ(ops[1].red, 0xEF);
	EXPECT_EQ(ops[1].green, 0xCD);
	EXPECT_EQ(ops[1].blue, 0xAB);

	// Slot to slot: colour-keyed, not clipped by the drawing layer.
	EXPECT_EQ(ops[2].kind, headless::DrawKind::Blit);
	EXPECT_EQ(ops[2].source, GetSurface(SURF_PLAYER));
	EXPECT_EQ(ops[2].destination, GetSurface(SURF_TITLE));
	EXPECT_EQ(ops[2].rect, scaled);
	// The negative position is handed on as it is, unlike in PutBitmap3, which would move it to 0
	// and shorten the source.
	EXPECT_EQ(ops[2].x, -3 * m);
	EXPECT_EQ(ops[2].y, 4 * m);
	EXPECT_TRUE(ops[2].colour_key);

	// Screen to slot, opaque, at the same position.
	EXPECT_EQ(ops[3].kind, headless::DrawKind::Blit);
	EXPECT_EQ(ops[3].source, GetFramebuffer());
	EXPECT_EQ(ops[3].destination, GetSurface(SURF_PLAYER));
	EXPECT_EQ(ops[3].rect, scaled);
	EXPECT_EQ(ops[3].x, 1 * m);
	EXPECT_EQ(ops[3].y, 2 * m);
	EXPECT_FALSE(ops[3].colour_key);
}

TEST_F(DrawingLayer, EmptyRectanglesDrawNothing)
{
	ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_PLAYER, false, true));
	ASSERT_TRUE(MakeSurface_Generic(64, 64, SURF_TITLE, false, true));
	headless::ClearDrawLog();
	// No width, no height, and one with its edges the wrong way round in both directions.
	for (const RECT &rect : {RECT{5, 5, 5, 9}, RECT{5, 5, 9, 5}, RECT{9, 9, 5, 5}})
	{
		CortBox(&rect, 0xFFFFFF);
		CortBox2(&rect, 0xFFFFFF, SURF_PLAYER);
		Surface2Surface(0, 0, &rect, SURF_TITLE, SURF_PLAYER);
		BackupSurface(SURF_PLAYER, &rect);
		PutBitmap3(&grcGame, 10, 10, &rect, SURF_PLAYER);
	}
	EXPECT_TRUE(headless::DrawLog().empty());
}

TEST_F(DrawingLayer, GetCortBoxColorKeepsTheColour)
{
	// No conversion takes place: the result has the same byte order as the argument and can go
	// straight to CortBox.
	EXPECT_EQ(GetCortBoxColor(0x202020), 0x202020u);
	EXPECT_EQ(GetCortBoxColor(0x200000), 0x200000u);
	EXPECT_EQ(GetCortBoxColor(0x00ABCDEF), 0x00ABCDEFu);
}

// --- PutNumber4 ----------------------------------------------------------------

struct Digit
{
	// Distance from the number's x. The four places stand at 0, 8, 16 and 24, and the ones are at
	// 24 however short the number is.
	int x_offset;
	int digit;
};

struct NumberCase
{
	int value;
	// Draws the tens place even when it is 0, so that 7 appears as 07.
	bool zero;
	std::vector<Digit> digits;
};

TEST_P(DrawingLayerAtMag, PutNumber4DrawsUpToFourDigits)
{
	const int m = GetParam();
	// Ten digits of 8 pixels fill the 80 columns; their row is 56 to 64, the bottom of this
	// surface.
	ASSERT_TRUE(MakeSurface_Generic(80, 64, SURF_TEXT_BOX, false, false));

	// Values are held to 0 to 9999 before they are split: -1234 draws a single 0 and 123456 draws
	// 9999. Leading zeros are left out, but zeros inside a number stay, so 1005 needs all four
	// places. The flag changes nothing once the tens are drawn anyway, as with 42.
	const NumberCase cases[] = {
		{7, false, {{24, 7}}},
		{7, true, {{16, 0}, {24, 7}}},
		{0, false, {{24, 0}}},
		{0, true, {{16, 0}, {24, 0}}},
		{-5, false, {{24, 0}}},
		{-1234, false, {{24, 0}}},
		{50, false, {{16, 5}, {24, 0}}},
		{105, false, {{8, 1}, {16, 0}, {24, 5}}},
		{1005, false, {{0, 1}, {8, 0}, {16, 0}, {24, 5}}},
		{9999, false, {{0, 9}, {8, 9}, {16, 9}, {24, 9}}},
		{10000, false, {{0, 9}, {8, 9}, {16, 9}, {24, 9}}},
		{123456, true, {{0, 9}, {8, 9}, {16, 9}, {24, 9}}},
		{42, true, {{16, 4}, {24, 2}}},
	};
	const int x = 100;
	const int y = 30;
	for (const NumberCase &c : cases)
	{
		headless::ClearDrawLog();
		PutNumber4(x, y, c.value, c.zero);
		const std::vector<headless::DrawOp> blits = Blits();
		// The digits are compared by index, so a wrong count has to stop the test here.
		ASSERT_EQ(blits.size(), c.digits.size()) << c.value << (c.zero ? " with zero" : "");
		for (size_t i = 0; i < blits.size(); ++i)
		{
			const Digit &d = c.digits[i];
			EXPECT_EQ(blits[i].source, GetSurface(SURF_TEXT_BOX));
			EXPECT_EQ(blits[i].x, (x + d.x_offset) * m) << c.value << " place " << i;
			EXPECT_EQ(blits[i].y, y * m) << c.value;
			// Digit d is cut from columns 8d to 8d + 8. For a 5 at magnification 2 that is 80 to
			// 96, in rows 112 to 128.
			EXPECT_EQ(blits[i].rect, (RenderBackend_Rect{8 * d.digit * m, 56 * m, (8 * d.digit + 8) * m, 64 * m})) << c.value << " place " << i;
			EXPECT_TRUE(blits[i].colour_key);
		}
	}
}

TEST_F(DrawingLayer, PutNumber4IsClippedToTheWholeScreenNotTheGameView)
{
	ASSERT_TRUE(MakeSurface_Generic(80, 64, SURF_TEXT_BOX, false, false));
	grcGame.left = 160; // as while the credits run
	headless::ClearDrawLog();
	// The digits land at 36 and 44, left of the narrowed view, and must be drawn all the same.
	PutNumber4(20, 8, 12, false);
	EXPECT_EQ(Blits().size(), 2u);

	headless::ClearDrawLog();
	PutNumber4(300, 8, 1234, false); // the last digit would start at 324
	const std::vector<headless::DrawOp> blits = Blits();
	ASSERT_EQ(blits.size(), 3u);
	EXPECT_EQ(blits[2].x, 316);
	// The places start at 300, 308, 316 and 324. The third would end at 324, so 4 of its 8 columns
	// are cut and digit 3 keeps 24 to 28; the fourth is outside and gives no blit.
	EXPECT_EQ(blits[2].rect, (RenderBackend_Rect{24, 56, 28, 64}));
}

// --- Sprite-sheet loading and its log ---------------------------------------------

// The tile set's own release empties its slot and no other.
TEST_F(DrawingLayer, ReleasingThePartsImageEmptiesOnlyTheTileSetSlot)
{
	ASSERT_TRUE(MakeSurface_Generic(32, 32, SURF_TILESET, false, false));
	ASSERT_TRUE(MakeSurface_Generic(32, 32, SURF_BACKGROUND, false, false));
	const size_t live = headless::LiveSurfaces();

	ReleasePartsImage();
	EXPECT_EQ(GetSurface(SURF_TILESET), nullptr);
	EXPECT_EQ(GetSurfaceMetadata(SURF_TILESET)->source, SURFACE_SOURCE_NONE);
	EXPECT_NE(GetSurface(SURF_BACKGROUND), nullptr);
	EXPECT_EQ(headless::LiveSurfaces(), live - 1);

	ReleasePartsImage(); // an empty slot stays empty
	EXPECT_EQ(headless::LiveSurfaces(), live - 1);
}

// A name of its own for the loading tests, which run at magnification 1 unless they call Start
// again.
class SheetLoading : public DrawingLayer
{
};

TEST_F(SheetLoading, ASheetIsLoadedAtTheMagnifiedSize)
{
	// Ends the layer that SetUp started and moves to a freshly made folder, so the sheet has to be
	// written after this.
	Start(2);
	ASSERT_TRUE(coretest::WriteSheet("Npc/NpcSym", 6, 5)); // names may hold a folder
	ASSERT_TRUE(MakeSurface_File("Npc/NpcSym", SURF_NPC_SHARED));

	const SURFACE_METADATA *meta = GetSurfaceMetadata(SURF_NPC_SHARED);
	EXPECT_STREQ(meta->name, "Npc/NpcSym");
	EXPECT_EQ(meta->source, SURFACE_SOURCE_FILE);
	EXPECT_EQ(meta->width, 6u);
	EXPECT_EQ(meta->height, 5u);
	EXPECT_FALSE(meta->system);

	size_t width = 0, height = 0;
	ASSERT_TRUE(headless::SurfaceSize(GetSurface(SURF_NPC_SHARED), &width, &height));
	EXPECT_EQ(width, 12u);
	EXPECT_EQ(height, 10u);
	EXPECT_FALSE(headless::IsRenderTarget(GetSurface(SURF_NPC_SHARED)));

	// Each pixel repeated twice across and twice down.
	for (size_t y = 0; y < 10; ++y)
		for (size_t x = 0; x < 12; ++x)
			EXPECT_EQ(headless::SurfacePixel(GetSurface(SURF_NPC_SHARED), x, y), (headless::Pixel{static_cast<unsigned char>(x / 2), static_cast<unsigned char>(y / 2), 200, 255})) << x << ", " << y;

	EXPECT_FALSE(coretest::FileExists(folder + "/error.log"));
}

TEST_F(SheetLoading, FailuresAreLoggedAndLeaveTheSlotAsItWas)
{
	ASSERT_TRUE(coretest::WriteSheet("Good", 8, 8));
	// A readable picture that lacks only the end mark.
	ASSERT_TRUE(coretest::WriteFile(SheetPath("Unmarked"), coretest::EncodePng(8, 8, 3, coretest::CoordinatePattern(8, 8))));
	// The reverse: the mark is there, so the loader gets as far as decoding and fails then. The
	// log shows the stage, 0 for the end mark and 1 for the picture.
	ASSERT_TRUE(coretest::WriteFile(SheetPath("Garbage"), coretest::WithEndMark(Bytes(100, 0x42))));
	ASSERT_TRUE(MakeSurface_Generic(8, 8, SURF_FACES, false, false));
	// Kept to show later that the refused load did not swap the surface in the used slot.
	RenderBackend_Surface *const faces = GetSurface(SURF_FACES);

	const struct
	{
		const char *name;
		int slot;
		std::string line;
	} cases[] = {
		{"Missing", SURF_TITLE, SheetPath("Missing") + ",0"},
		{"Unmarked", SURF_TITLE, SheetPath("Unmarked") + ",0"},
		{"Garbage", SURF_TITLE, SheetPath("Garbage") + ",1"},
		{"Good", 40, "surface no,40"},
		{"Good", SURF_FACES, "existing,27"},
		// The end mark is checked first.
		{"Missing", 40, SheetPath("Missing") + ",0"},
		{"Unmarked", SURF_FACES, SheetPath("Unmarked") + ",0"},
	};
	std::vector<std::string> expected;
	for (const auto &c : cases)
	{
		EXPECT_FALSE(MakeSurface_File(c.name, c.slot)) << c.name;
		expected.push_back(c.line);
		// The whole log is compared after each case, so a failure must add exactly one line and
		// keep the earlier ones.
		EXPECT_EQ(LogLines(), expected) << c.name;
	}
	EXPECT_EQ(GetSurface(SURF_TITLE), nullptr);
	EXPECT_EQ(GetSurfaceMetadata(SURF_TITLE)->source, SURFACE_SOURCE_NONE);
	EXPECT_EQ(GetSurface(SURF_FACES), faces);
	EXPECT_EQ(GetSurfaceMetadata(SURF_FACES)->source, SURFACE_SOURCE_GENERIC);
	// Only the faces are left: no failed load kept a surface.
	EXPECT_EQ(headless::LiveSurfaces(), 1u);
}

TEST_F(SheetLoading, AFailedSurfaceIsNotLogged)
{
	ASSERT_TRUE(coretest::WriteSheet("Good", 8, 8));
	headless::SetCreateSurfaceFails(true);
	// The sheet itself is in order, so the surface is the only thing that can fail here.
	EXPECT_FALSE(MakeSurface_File("Good", SURF_TITLE));
	EXPECT_FALSE(MakeSurface_Resource("TAMSK", SURF_LOGO));
	EXPECT_FALSE(MakeSurface_Generic(8, 8, SURF_FADE, false, false));
	headless::SetCreateSurfaceFails(false);
	EXPECT_EQ(GetSurface(SURF_TITLE), nullptr);
	EXPECT_FALSE(coretest::FileExists(folder + "/error.log"));
	// The failed attempt left the slot empty; otherwise this would be refused as a used slot.
	EXPECT_TRUE(MakeSurface_File("Good", SURF_TITLE));
}

TEST_F(SheetLoading, ReloadReplacesThePictureAndKeepsTheSlotsSize)
{
	ASSERT_TRUE(coretest::WriteSheet("Small", 4, 3));
	// Larger than the sheet and marked as a system surface, so the test can tell what the reload
	// changes, name and source, from what it must keep, size and system mark.
	ASSERT_TRUE(MakeSurface_Generic(16, 16, SURF_TILESET, true, false));
	RenderBackend_Surface *const surface = GetSurface(SURF_TILESET);

	ASSERT_TRUE(ReloadBitmap_File("Small", SURF_TILESET));
	EXPECT_EQ(GetSurface(SURF_TILESET), surface); // the same surface object
	const SURFACE_METADATA *meta = GetSurfaceMetadata(SURF_TILESET);
	EXPECT_STREQ(meta->name, "Small");
	EXPECT_EQ(meta->source, SURFACE_SOURCE_FILE);
	EXPECT_EQ(meta->width, 16u);
	EXPECT_EQ(meta->height, 16u);
	EXPECT_TRUE(meta->system);
	// The last pixel of the 4 x 3 picture, so the whole of it has arrived.
	EXPECT_EQ(headless::SurfacePixel(surface, 3, 2), (headless::Pixel{3, 2, 200, 255}));

	// Failures: logged like the first load, an empty slot silently.
	EXPECT_FALSE(ReloadBitmap_File("Missing", SURF_TILESET));
	EXPECT_FALSE(ReloadBitmap_File("Small", SURF_TITLE));
	EXPECT_EQ(LogLines(), (std::vector<std::string>{SheetPath("Missing") + ",0"}));
	// The name changes only on success. It is what a later repair loads from, so it must go on
	// matching the picture in the slot.
	EXPECT_STREQ(GetSurfaceMetadata(SURF_TILESET)->name, "Small");
}

TEST_F(SheetLoading, EmbeddedBitmapsFailWithoutALogLine)
{
	// The one call that succeeds; the size in the metadata comes from the bitmap, not from the
	// caller.
	ASSERT_TRUE(MakeSurface_Resource("TAMSK", SURF_LOGO));
	const SURFACE_METADATA *meta = GetSurfaceMetadata(SURF_LOGO);
	EXPECT_STREQ(meta->name, "TAMSK");
	EXPECT_EQ(meta->source, SURFACE_SOURCE_RESOURCE);
	EXPECT_EQ(meta->width, 160u);
	EXPECT_EQ(meta->height, 16u);

	EXPECT_FALSE(MakeSurface_Resource("TAMSK", SURF_LOGO));      // used slot
	EXPECT_FALSE(MakeSurface_Resource("CREDIT13", SURF_TITLE));  // no such resource
	EXPECT_FALSE(MakeSurface_Resource("ICON_MINI", SURF_TITLE)); // not of type BITMAP
	EXPECT_FALSE(ReloadBitmap_Resource("TAMSK", SURF_TITLE));    // empty slot
	EXPECT_FALSE(coretest::FileExists(folder + "/error.log"));
}

// --- Lost surfaces -----------------------------------------------------------

class LostSurfaces : public DrawingLayerAtMag
{
protected:
	// x1 and y1 are exclusive and all coordinates are surface pixels, so callers multiply by the
	// magnification.
	static bool AllPixels(RenderBackend_Surface *surface, size_t x0, size_t y0, size_t x1, size_t y1, unsigned char r, unsigned char g, unsigned char b)
	{
		for (size_t y = y0; y < y1; ++y)
		{
			for (size_t x = x0; x < x1; ++x)
			{
				const headless::Pixel p = headless::SurfacePixel(surface, x, y);
				if (p.r != r || p.g != g || p.b != b)
					return false;
			}
		}
		return true;
	}

	// Overwrites the pixels behind the drawing layer's back. CortBox2 would not do: it turns the
	// slot into a blank one, and the repair would then clear it and not load the picture again.
	static void Scribble(RenderBackend_Surface *surface, unsigned char r, unsigned char g, unsigned char b)
	{
		size_t width = 0, height = 0;
		ASSERT_TRUE(headless::SurfaceSize(surface, &width, &height));
		std::vector<unsigned char> rgba;
		for (size_t i = 0; i < width * height; ++i)
			rgba.insert(rgba.end(), {r, g, b, 255});
		ASSERT_TRUE(headless::SetSurfaceRGBA(surface, rgba, width, height));
	}
};

TEST_P(LostSurfaces, RestoredByTheirSource)
{
	const size_t m = static_cast<size_t>(GetParam());
	const RECT all = {0, 0, 320, 240};

	// A blank render target filled by the game: cleared to black.
	ASSERT_TRUE(MakeSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));
	// The rectangle is larger than the surface, so all of it turns red and the black found later
	// must come from the repair.
	CortBox2(&all, 0x0000FF, SURF_STAGE_NAME);
	// A sheet loaded into a render target: loaded again.
	ASSERT_TRUE(coretest::WriteSheet("Sheet", 8, 4));
	ASSERT_TRUE(MakeSurface_Generic(40, 24, SURF_VALUE_VIEW, false, true));
	// Loading into an existing render target is what makes a surface that can be lost and still
	// has a file to come back from.
	ASSERT_TRUE(ReloadBitmap_File("Sheet", SURF_VALUE_VIEW));
	// An embedded bitmap in a render target: loaded again.
	ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_CREDIT_TEXT, false, true));
	ASSERT_TRUE(ReloadBitmap_Resource("TAMSK", SURF_CREDIT_TEXT));
	// A system surface: left as the renderer keeps it.
	ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_SCREEN_COPY, true, true));
	CortBox2(&all, 0xFF0000, SURF_SCREEN_COPY);
	// A sheet in an ordinary surface: never lost.
	ASSERT_TRUE(MakeSurface_File("Sheet", SURF_TITLE));

	// What the pictures looked like, then contents that only a repair replaces.
	const std::vector<unsigned char> credit_before = headless::SurfaceRGBA(GetSurface(SURF_CREDIT_TEXT));
	Scribble(GetSurface(SURF_VALUE_VIEW), 0, 255, 0);
	Scribble(GetSurface(SURF_CREDIT_TEXT), 0, 255, 0);
	Scribble(GetSurface(SURF_TITLE), 0, 255, 0);

	headless::LoseRenderTargets();
	// The four render targets count, the system surface among them although it is not repainted.
	// The title is no render target and does not count.
	EXPECT_EQ(RestoreSurfaces(), 4);

	EXPECT_TRUE(AllPixels(GetSurface(SURF_STAGE_NAME), 0, 0, 160 * m, 16 * m, 0, 0, 0));
	EXPECT_EQ(GetSurfaceMetadata(SURF_STAGE_NAME)->source, SURFACE_SOURCE_GENERIC);

	RenderBackend_Surface *const value_view = GetSurface(SURF_VALUE_VIEW);
	for (size_t y = 0; y < 4 * m; ++y)
		for (size_t x = 0; x < 8 * m; ++x)
			EXPECT_EQ(headless::SurfacePixel(value_view, x, y), (headless::Pixel{static_cast<unsigned char>(x / m), static_cast<unsigned char>(y / m), 200, 255}));
	// The picture covers the surface's top-left part only.
	EXPECT_TRUE(AllPixels(value_view, 8 * m, 0, 40 * m, 24 * m, 0, 255, 0));

	const std::vector<unsigned char> credit_after = headless::SurfaceRGBA(GetSurface(SURF_CREDIT_TEXT));
	for (size_t y = 0; y < 16 * m; ++y)
	{
		// Offset of a row in bytes, four to a pixel. The surface is 320 wide but the bitmap only
		// 160, so the left half is compared: at magnification 2 a row is 2560 bytes, of which 1280
		// are checked.
		const size_t row = y * 320 * m * 4;
		EXPECT_TRUE(std::equal(credit_before.begin() + static_cast<long>(row), credit_before.begin() + static_cast<long>(row + 160 * m * 4), credit_after.begin() + static_cast<long>(row))) << "row " << y;
	}

	EXPECT_TRUE(AllPixels(GetSurface(SURF_SCREEN_COPY), 0, 0, 320 * m, 240 * m, 0, 0, 255));
	// Still green, so the repair did not touch the sheet in the ordinary surface.
	EXPECT_TRUE(AllPixels(GetSurface(SURF_TITLE), 0, 0, 8 * m, 4 * m, 0, 255, 0));

	for (int slot : {SURF_STAGE_NAME, SURF_VALUE_VIEW, SURF_CREDIT_TEXT, SURF_SCREEN_COPY})
		EXPECT_FALSE(headless::IsLost(GetSurface(slot))) << slot;
	// The first call cleared the lost state, so there is nothing left to do.
	EXPECT_EQ(RestoreSurfaces(), 0);

	// The slots still know where their pictures came from, so a second loss
	// is repaired as well.
	EXPECT_STREQ(GetSurfaceMetadata(SURF_VALUE_VIEW)->name, "Sheet");
	EXPECT_EQ(GetSurfaceMetadata(SURF_VALUE_VIEW)->source, SURFACE_SOURCE_FILE);
	EXPECT_STREQ(GetSurfaceMetadata(SURF_CREDIT_TEXT)->name, "TAMSK");
	EXPECT_EQ(GetSurfaceMetadata(SURF_CREDIT_TEXT)->source, SURFACE_SOURCE_RESOURCE);
	Scribble(GetSurface(SURF_VALUE_VIEW), 0, 255, 0);
	headless::LoseRenderTargets();
	EXPECT_EQ(RestoreSurfaces(), 4);
	// At magnification 1 this is sheet pixel (1, 1), at 2 it is still (0, 0).
	EXPECT_EQ(headless::SurfacePixel(value_view, 1, 1), (headless::Pixel{static_cast<unsigned char>(1 / m), static_cast<unsigned char>(1 / m), 200, 255}));
	EXPECT_FALSE(coretest::FileExists(folder + "/error.log"));
}

TEST_P(LostSurfaces, AFilledSheetIsClearedNotReloaded)
{
	const size_t m = static_cast<size_t>(GetParam());
	ASSERT_TRUE(coretest::WriteSheet("Sheet", 8, 4));
	ASSERT_TRUE(MakeSurface_Generic(8, 4, SURF_STAGE_NAME, false, true));
	// From here the slot's source is the file, and a loss would bring the sheet back; the fill
	// below has to undo that.
	ASSERT_TRUE(ReloadBitmap_File("Sheet", SURF_STAGE_NAME));

	// Even an empty fill makes the slot a blank one.
	const RECT nothing = {0, 0, 0, 0};
	CortBox2(&nothing, 0xFFFFFF, SURF_STAGE_NAME);
	EXPECT_EQ(GetSurfaceMetadata(SURF_STAGE_NAME)->source, SURFACE_SOURCE_GENERIC);

	headless::LoseRenderTargets();
	EXPECT_EQ(RestoreSurfaces(), 1);
	// Black and not the sheet: once a slot has been drawn on, the file no longer describes its
	// content.
	EXPECT_TRUE(AllPixels(GetSurface(SURF_STAGE_NAME), 0, 0, 8 * m, 4 * m, 0, 0, 0));
}

TEST_P(LostSurfaces, TheFrameRepairsThemAfterPresenting)
{
	const size_t m = static_cast<size_t>(GetParam());
	const RECT all = {0, 0, 320, 240};
	ASSERT_TRUE(MakeSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));
	CortBox2(&all, 0x0000FF, SURF_STAGE_NAME);

	bool lost_when_presented = false;
	// Runs while the frame is presented and notes the state at that moment, before the repair can
	// hide it.
	headless::SetPresentHook([&](unsigned long) { lost_when_presented = headless::IsLost(GetSurface(SURF_STAGE_NAME)); });
	// Sets the loss for the frame that the next call presents.
	headless::ScheduleRenderTargetReset(headless::Frame());
	ASSERT_TRUE(Flip_SystemTask());
	// The hook refers to a local variable, so it must be gone before the test returns.
	headless::SetPresentHook(nullptr);
	EXPECT_TRUE(lost_when_presented); // presented first, repaired after
	EXPECT_FALSE(headless::IsLost(GetSurface(SURF_STAGE_NAME)));
	EXPECT_TRUE(AllPixels(GetSurface(SURF_STAGE_NAME), 0, 0, 160 * m, 16 * m, 0, 0, 0));
}

// Global because the restore hooks are plain functions without a context argument; each adds its
// own slot number.
std::vector<int> hooks_heard;
void HearCreditStrips() { hooks_heard.push_back(RESTORE_SLOT_CREDIT_STRIPS); }
void HearMapName() { hooks_heard.push_back(RESTORE_SLOT_MAP_NAME); }
void HearTextScript() { hooks_heard.push_back(RESTORE_SLOT_TEXT_SCRIPT); }

TEST_P(LostSurfaces, TheFrameCallsTheRestoreHooksInSlotOrderAfterALoss)
{
	// There must be a render target to lose, or the frame would have no loss to report.
	ASSERT_TRUE(MakeSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));
	// Registered in the reverse order: the slots decide.
	SetSurfaceRestoreHook(RESTORE_SLOT_TEXT_SCRIPT, HearTextScript);
	SetSurfaceRestoreHook(RESTORE_SLOT_MAP_NAME, HearMapName);
	SetSurfaceRestoreHook(RESTORE_SLOT_CREDIT_STRIPS, HearCreditStrips);

	hooks_heard.clear();
	// A frame without a loss comes first, to show that the hooks are not called on every flip.
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_TRUE(hooks_heard.empty()); // nothing was lost

	headless::ScheduleRenderTargetReset(headless::Frame());
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_EQ(hooks_heard, (std::vector<int>{RESTORE_SLOT_CREDIT_STRIPS, RESTORE_SLOT_MAP_NAME, RESTORE_SLOT_TEXT_SCRIPT}));

	// An empty slot is skipped.
	SetSurfaceRestoreHook(RESTORE_SLOT_MAP_NAME, nullptr);
	// Emptied so that only the calls of the next loss are compared.
	hooks_heard.clear();
	headless::ScheduleRenderTargetReset(headless::Frame());
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_EQ(hooks_heard, (std::vector<int>{RESTORE_SLOT_CREDIT_STRIPS, RESTORE_SLOT_TEXT_SCRIPT}));

	// Taken out again so that a loss in a later test does not call them; the map name's slot is
	// already empty.
	SetSurfaceRestoreHook(RESTORE_SLOT_CREDIT_STRIPS, nullptr);
	SetSurfaceRestoreHook(RESTORE_SLOT_TEXT_SCRIPT, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Magnifications, LostSurfaces, testing::Values(1, 2),
	[](const testing::TestParamInfo<int> &info) { return "mag_" + std::to_string(info.param); });

} // namespace
