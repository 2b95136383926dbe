// The headless back end's own rules, which every other test relies on.

#include "Headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "backends/Controller.h"
#include "backends/Platform.h"
#include "backends/Rendering.h"
#include "backends/SoundDevice.h"

namespace
{

using headless::Pixel;

// The back end's state is global, so each test starts and ends with a reset. A test that provokes
// a misuse on purpose has to call headless::Reset itself before it ends, or TearDown fails it.
class Headless : public ::testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
	}

	void TearDown() override
	{
		// The message after << is evaluated only when the expectation fails, so front() is not
		// called on an empty list. The check has to come before the reset, which empties that
		// list.
		EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
		headless::Reset();
	}
};

struct RGB
{
	unsigned char r, g, b;
};

// Packs the colours into the three-byte rows that the upload reads; `pixels` must hold at least
// width * height entries.
void Upload(RenderBackend_Surface *surface, const std::vector<RGB> &pixels, size_t width, size_t height)
{
	std::vector<unsigned char> bytes;
	for (const RGB &p : pixels)
	{
		bytes.push_back(p.r);
		bytes.push_back(p.g);
		bytes.push_back(p.b);
	}
	RenderBackend_UploadSurface(surface, bytes.data(), width, height);
}

// Goes through SetSurfaceRGBA, not ColourFill, so it can set any alpha and adds nothing to the
// draw log. A failed ASSERT here leaves only this helper; the calling test goes on.
void Fill(RenderBackend_Surface *surface, Pixel colour)
{
	size_t width = 0;
	size_t height = 0;
	ASSERT_TRUE(headless::SurfaceSize(surface, &width, &height));
	std::vector<unsigned char> rgba;
	for (size_t i = 0; i < width * height; ++i)
	{
		rgba.push_back(colour.r);
		rgba.push_back(colour.g);
		rgba.push_back(colour.b);
		rgba.push_back(colour.a);
	}
	ASSERT_TRUE(headless::SetSurfaceRGBA(surface, rgba, width, height));
}

// Comparing text makes a failure print all four channels at once.
std::string Show(Pixel p)
{
	return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) + ")";
}

// A macro, so a failure names the line of the test that used it. An expected value written with
// braces needs parentheses around it, because the preprocessor would otherwise split it at its
// commas.
#define EXPECT_PIXEL(surface, x, y, expected) \
	EXPECT_EQ(Show(headless::SurfacePixel((surface), (x), (y))), Show(expected)) << "at (" << (x) << ", " << (y) << ")"

// --- Renderer ---------------------------------------------------------------------

TEST_F(Headless, UploadMakesOnlyPureBlackTransparent)
{
	RenderBackend_Surface *surface = RenderBackend_CreateSurface(5, 1, false);
	ASSERT_NE(surface, nullptr);
	// Pure black, then a single step away from black in each channel, then white: only the first
	// may become transparent.
	Upload(surface, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {255, 255, 255}}, 5, 1);

	EXPECT_PIXEL(surface, 0, 0, (Pixel{0, 0, 0, 0}));
	EXPECT_PIXEL(surface, 1, 0, (Pixel{0, 0, 1, 255}));
	EXPECT_PIXEL(surface, 2, 0, (Pixel{1, 0, 0, 255}));
	EXPECT_PIXEL(surface, 3, 0, (Pixel{0, 1, 0, 255}));
	EXPECT_PIXEL(surface, 4, 0, (Pixel{255, 255, 255, 255}));
	RenderBackend_FreeSurface(surface);
}

TEST_F(Headless, UploadLargerThanTheSurfaceIsCroppedKeepingItsRowPitch)
{
	RenderBackend_Surface *surface = RenderBackend_CreateSurface(2, 2, false);
	ASSERT_NE(surface, nullptr);
	// A background unlike any picture colour, so a pixel that the upload missed would show.
	Fill(surface, Pixel{9, 9, 9, 255});
	// 3 x 3 picture: pixel (x, y) = (10 + x, 20 + y, 30).
	std::vector<RGB> picture;
	for (int y = 0; y < 3; ++y)
		for (int x = 0; x < 3; ++x)
			picture.push_back(RGB{static_cast<unsigned char>(10 + x), static_cast<unsigned char>(20 + y), 30});
	// If the rows were read two pixels apart instead of three, pixel (0, 1) would become the
	// picture's (2, 0), which is (12, 20, 30), instead of (10, 21, 30).
	Upload(surface, picture, 3, 3);

	for (size_t y = 0; y < 2; ++y)
		for (size_t x = 0; x < 2; ++x)
			EXPECT_PIXEL(surface, x, y, (Pixel{static_cast<unsigned char>(10 + x), static_cast<unsigned char>(20 + y), 30, 255}));

	// A smaller upload leaves the rest alone.
	Upload(surface, {{1, 1, 1}}, 1, 1);
	EXPECT_PIXEL(surface, 0, 0, (Pixel{1, 1, 1, 255}));
	EXPECT_PIXEL(surface, 1, 0, (Pixel{11, 20, 30, 255}));
	RenderBackend_FreeSurface(surface);
}

TEST_F(Headless, ColourKeySkipsTransparentPixelsAndOpaqueCopiesAlpha)
{
	RenderBackend_Surface *source = RenderBackend_CreateSurface(2, 1, false);
	RenderBackend_Surface *destination = RenderBackend_CreateSurface(2, 1, true);
	ASSERT_NE(source, nullptr);
	ASSERT_NE(destination, nullptr);
	Upload(source, {{0, 0, 0}, {200, 10, 20}}, 2, 1);
	const RenderBackend_Rect whole = {0, 0, 2, 1};

	// The destination is refilled before each comparison, since the previous blit has changed it.
	Fill(destination, Pixel{0, 0, 255, 255});
	RenderBackend_Blit(source, &whole, destination, 0, 0, true);
	EXPECT_PIXEL(destination, 0, 0, (Pixel{0, 0, 255, 255}));
	EXPECT_PIXEL(destination, 1, 0, (Pixel{200, 10, 20, 255}));

	Fill(destination, Pixel{0, 0, 255, 255});
	RenderBackend_Blit(source, &whole, destination, 0, 0, false);
	// The opaque copy takes over the source's alpha 0 as well, replacing the blue.
	EXPECT_PIXEL(destination, 0, 0, (Pixel{0, 0, 0, 0}));
	EXPECT_PIXEL(destination, 1, 0, (Pixel{200, 10, 20, 255}));

	// A surface filled black: colour-keyed draws nothing, opaque draws black.
	RenderBackend_ColourFill(source, &whole, 0, 0, 0);
	Fill(destination, Pixel{50, 60, 70, 255});
	RenderBackend_Blit(source, &whole, destination, 0, 0, true);
	EXPECT_PIXEL(destination, 0, 0, (Pixel{50, 60, 70, 255}));
	EXPECT_PIXEL(destination, 1, 0, (Pixel{50, 60, 70, 255}));
	RenderBackend_Blit(source, &whole, destination, 0, 0, false);
	EXPECT_PIXEL(destination, 0, 0, (Pixel{0, 0, 0, 0}));
	EXPECT_PIXEL(destination, 1, 0, (Pixel{0, 0, 0, 0}));

	RenderBackend_FreeSurface(source);
	RenderBackend_FreeSurface(destination);
}

TEST_F(Headless, ColourKeyBlendsPartialAlpha)
{
	RenderBackend_Surface *source = RenderBackend_CreateSurface(1, 1, false);
	RenderBackend_Surface *destination = RenderBackend_CreateSurface(2, 1, false);
	ASSERT_NE(source, nullptr);
	ASSERT_NE(destination, nullptr);
	// Set directly, as an upload can only produce alpha 0 or 255.
	Fill(source, Pixel{200, 0, 50, 128});
	ASSERT_TRUE(headless::SetSurfaceRGBA(destination, {100, 100, 100, 255, 0, 0, 0, 0}, 2, 1));
	const RenderBackend_Rect one = {0, 0, 1, 1};
	RenderBackend_Blit(source, &one, destination, 0, 0, true);
	// Over zeros only the source part counts: red (200 * 128 + 127) / 255 = 100, blue (50 * 128 +
	// 127) / 255 = 25.
	RenderBackend_Blit(source, &one, destination, 1, 0, true);

	// 200 * 128/255 + 100 * 127/255 = 150.2; 100 * 127/255 = 49.8; 25.1 + 49.8.
	EXPECT_PIXEL(destination, 0, 0, (Pixel{150, 50, 75, 255}));
	// Over a transparent pixel: alpha 128 + 0.
	EXPECT_PIXEL(destination, 1, 0, (Pixel{100, 0, 25, 128}));
	RenderBackend_FreeSurface(source);
	RenderBackend_FreeSurface(destination);
}

TEST_F(Headless, ColourFillWritesWithoutBlendingAndClips)
{
	RenderBackend_Surface *surface = RenderBackend_CreateSurface(4, 4, false);
	ASSERT_NE(surface, nullptr);
	const Pixel before = {7, 8, 9, 255};

	// `expected` is the clipped rectangle with exclusive right and bottom edges; `colour` is what
	// those pixels must hold afterwards.
	struct Case
	{
		const char *name;
		RenderBackend_Rect rect;
		unsigned char red, green, blue;
		RenderBackend_Rect expected; // pixels written
		Pixel colour;
	};
	// For the bottom right case, {3, 2, 9, 9} on the 4 x 4 surface is cut to min(9, 4) on both
	// axes, giving {3, 2, 4, 4}. Where nothing is drawn the colour is left empty, because no pixel
	// is compared with it.
	const Case cases[] = {
		{"inside", {1, 1, 3, 2}, 10, 20, 30, {1, 1, 3, 2}, {10, 20, 30, 255}},
		{"black is transparent", {0, 0, 4, 4}, 0, 0, 0, {0, 0, 4, 4}, {0, 0, 0, 0}},
		{"nearly black is opaque", {0, 0, 1, 1}, 0, 0, 1, {0, 0, 1, 1}, {0, 0, 1, 255}},
		{"clipped at the top left", {-2, -2, 2, 2}, 5, 5, 5, {0, 0, 2, 2}, {5, 5, 5, 255}},
		{"clipped at the bottom right", {3, 2, 9, 9}, 5, 5, 5, {3, 2, 4, 4}, {5, 5, 5, 255}},
		{"negative width", {3, 0, 1, 4}, 5, 5, 5, {0, 0, 0, 0}, {}},
		{"negative height", {0, 3, 4, 1}, 5, 5, 5, {0, 0, 0, 0}, {}},
		{"outside", {4, 0, 6, 4}, 5, 5, 5, {0, 0, 0, 0}, {}},
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Fill(surface, before);
		// Clearing the log for each case makes the operation under test the only entry, at index
		// 0.
		headless::ClearDrawLog();
		RenderBackend_ColourFill(surface, &c.rect, c.red, c.green, c.blue);

		// The entry is required for the cases that draw nothing too.
		ASSERT_EQ(headless::DrawLog().size(), 1u);
		const headless::DrawOp &op = headless::DrawLog()[0];
		EXPECT_EQ(op.kind, headless::DrawKind::Fill);
		EXPECT_EQ(op.destination, surface);
		EXPECT_EQ(op.written.left, c.expected.left);
		EXPECT_EQ(op.written.top, c.expected.top);
		EXPECT_EQ(op.written.right, c.expected.right);
		EXPECT_EQ(op.written.bottom, c.expected.bottom);

		// All 16 pixels are checked, so writing outside the rectangle fails just as a missing
		// pixel does.
		for (long long y = 0; y < 4; ++y)
			for (long long x = 0; x < 4; ++x)
			{
				const bool inside = x >= c.expected.left && x < c.expected.right && y >= c.expected.top && y < c.expected.bottom;
				EXPECT_PIXEL(surface, static_cast<size_t>(x), static_cast<size_t>(y), inside ? c.colour : before);
			}
	}
	RenderBackend_FreeSurface(surface);
}

TEST_F(Headless, BlitClipsSourceAndDestinationLikeTheRenderer)
{
	RenderBackend_Surface *source = RenderBackend_CreateSurface(4, 4, false);
	RenderBackend_Surface *destination = RenderBackend_CreateSurface(4, 4, false);
	ASSERT_NE(source, nullptr);
	ASSERT_NE(destination, nullptr);
	// Source pixel (x, y) = (10 + x, 20 + y, 30).
	std::vector<RGB> picture;
	for (int y = 0; y < 4; ++y)
		for (int x = 0; x < 4; ++x)
			picture.push_back(RGB{static_cast<unsigned char>(10 + x), static_cast<unsigned char>(20 + y), 30});
	// Each source pixel has its own colour, so the result shows exactly which source position
	// landed where.
	Upload(source, picture, 4, 4);
	const Pixel before = {1, 2, 3, 255};

	struct Case
	{
		const char *name;
		RenderBackend_Rect rect;
		long x, y;
		RenderBackend_Rect written;
		long long source_x, source_y; // source pixel drawn at the written rectangle's corner
	};
	// In the case cut at the top, {0, -2, 1, 2} drawn at (1, 1) loses two source rows, which moves
	// the destination to y = 3 with height 2; the bottom edge then leaves one row, hence {1, 3, 2,
	// 4}. In the far outside case the width falls to 2 - 100000, so nothing is left.
	const Case cases[] = {
		{"inside", {0, 0, 2, 2}, 1, 1, {1, 1, 3, 3}, 0, 0},
		{"source cut on the left moves the destination", {-1, 0, 2, 1}, 0, 0, {1, 0, 3, 1}, 0, 0},
		{"source cut at the top moves the destination", {0, -2, 1, 2}, 1, 1, {1, 3, 2, 4}, 0, 0},
		{"source cut on the right", {2, 0, 6, 1}, 0, 0, {0, 0, 2, 1}, 2, 0},
		{"source cut at the bottom", {0, 3, 1, 7}, 0, 0, {0, 0, 1, 1}, 0, 3},
		{"destination cut on the left", {0, 0, 3, 1}, -2, 0, {0, 0, 1, 1}, 2, 0},
		{"destination cut at the top", {1, 0, 2, 3}, 0, -1, {0, 0, 1, 2}, 1, 1},
		{"destination cut on the right", {0, 0, 3, 1}, 2, 0, {2, 0, 4, 1}, 0, 0},
		{"destination cut at the bottom", {0, 0, 1, 3}, 0, 2, {0, 2, 1, 4}, 0, 0},
		{"both cut on the left", {-1, 0, 3, 1}, -2, 0, {0, 0, 2, 1}, 1, 0},
		{"negative width", {2, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 0, 0},
		{"negative height", {0, 2, 1, 1}, 0, 0, {0, 0, 0, 0}, 0, 0},
		{"source outside", {4, 0, 6, 1}, 0, 0, {0, 0, 0, 0}, 0, 0},
		{"destination outside", {0, 0, 2, 2}, 4, 0, {0, 0, 0, 0}, 0, 0},
		{"destination far outside", {0, 0, 2, 2}, -100000, 0, {0, 0, 0, 0}, 0, 0},
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Fill(destination, before);
		headless::ClearDrawLog();
		// An opaque blit, so the destination shows the source bytes unchanged.
		RenderBackend_Blit(source, &c.rect, destination, c.x, c.y, false);

		ASSERT_EQ(headless::DrawLog().size(), 1u);
		const headless::DrawOp &op = headless::DrawLog()[0];
		EXPECT_EQ(op.kind, headless::DrawKind::Blit);
		EXPECT_EQ(op.source, source);
		EXPECT_EQ(op.destination, destination);
		// The logged rectangle and position are the ones passed in; only `written` is clipped.
		EXPECT_EQ(op.rect.left, c.rect.left);
		EXPECT_EQ(op.x, c.x);
		EXPECT_EQ(op.written.left, c.written.left);
		EXPECT_EQ(op.written.top, c.written.top);
		EXPECT_EQ(op.written.right, c.written.right);
		EXPECT_EQ(op.written.bottom, c.written.bottom);

		for (long long y = 0; y < 4; ++y)
			for (long long x = 0; x < 4; ++x)
			{
				const bool inside = x >= c.written.left && x < c.written.right && y >= c.written.top && y < c.written.bottom;
				// Inside the written rectangle the expected source pixel is its corner plus the
				// distance from that corner. When both are cut on the left, x = 1 reads source
				// column 1 + 1 = 2, so red is 12.
				Pixel expected = before;
				if (inside)
					expected = Pixel{static_cast<unsigned char>(10 + c.source_x + (x - c.written.left)), static_cast<unsigned char>(20 + c.source_y + (y - c.written.top)), 30, 255};
				EXPECT_PIXEL(destination, static_cast<size_t>(x), static_cast<size_t>(y), expected);
			}
	}
	RenderBackend_FreeSurface(source);
	RenderBackend_FreeSurface(destination);
}

TEST_F(Headless, BlitOntoItselfReadsThePixelsAsTheyWere)
{
	RenderBackend_Surface *surface = RenderBackend_CreateSurface(3, 1, false);
	ASSERT_NE(surface, nullptr);
	Upload(surface, {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 3, 1);
	const RenderBackend_Rect first_two = {0, 0, 2, 1};
	// The target overlaps the source by one pixel. Copying pixel by pixel in place would spread
	// the first value and give 10, 10, 10.
	RenderBackend_Blit(surface, &first_two, surface, 1, 0, false);

	EXPECT_PIXEL(surface, 0, 0, (Pixel{10, 0, 0, 255}));
	EXPECT_PIXEL(surface, 1, 0, (Pixel{10, 0, 0, 255}));
	EXPECT_PIXEL(surface, 2, 0, (Pixel{20, 0, 0, 255}));
	RenderBackend_FreeSurface(surface);
}

TEST_F(Headless, GlyphBlendsTheTextColourWithCoverageAsAlpha)
{
	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(4, 2);
	RenderBackend_Surface *destination = RenderBackend_CreateSurface(4, 2, true);
	ASSERT_NE(atlas, nullptr);
	ASSERT_NE(destination, nullptr);

	// A 3 x 1 glyph stored at (1, 1) from rows 4 bytes apart.
	const unsigned char coverage[] = {0, 128, 255, 99};
	// The rows are 4 bytes apart but the glyph is 3 wide, so the trailing 99 is padding and must
	// not reach the atlas.
	RenderBackend_UploadGlyph(atlas, 1, 1, coverage, 3, 1, 4);

	// The first three pixels of row 0 are opaque grey; the last one and all of row 1 are
	// transparent, so the two glyphs meet both kinds of background.
	ASSERT_TRUE(headless::SetSurfaceRGBA(destination, {100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 2));
	RenderBackend_PrepareToDrawGlyphs(atlas, destination, 200, 0, 50);
	// Both draws use the colour prepared once above: the first covers x = 0 to 2 of row 0, the
	// second x = 1 to 3 of row 1.
	RenderBackend_DrawGlyph(0, 0, 1, 1, 3, 1);
	RenderBackend_DrawGlyph(1, 1, 1, 1, 3, 1);

	EXPECT_PIXEL(destination, 0, 0, (Pixel{100, 100, 100, 255})); // coverage 0: untouched
	EXPECT_PIXEL(destination, 1, 0, (Pixel{150, 50, 75, 255}));   // coverage 128
	EXPECT_PIXEL(destination, 2, 0, (Pixel{200, 0, 50, 255}));    // coverage 255
	EXPECT_PIXEL(destination, 3, 0, (Pixel{0, 0, 0, 0}));         // beyond the glyph
	EXPECT_PIXEL(destination, 1, 1, (Pixel{0, 0, 0, 0}));
	EXPECT_PIXEL(destination, 2, 1, (Pixel{100, 0, 25, 128})); // over transparent
	EXPECT_PIXEL(destination, 3, 1, (Pixel{200, 0, 50, 255}));

	ASSERT_EQ(headless::DrawLog().size(), 2u);
	EXPECT_EQ(headless::DrawLog()[1].kind, headless::DrawKind::Glyph);
	EXPECT_EQ(headless::DrawLog()[1].red, 200);
	// The second glyph starts at x = 1 and is 3 wide, so its exclusive right edge is 4 and just
	// fits.
	EXPECT_EQ(headless::DrawLog()[1].written.right, 4);

	RenderBackend_DestroyGlyphAtlas(atlas);
	RenderBackend_FreeSurface(destination);
}

TEST_F(Headless, RendererInitRecordsTheWindowOrFailsWithItsBox)
{
	RenderBackend_Surface *framebuffer = RenderBackend_Init("Title", 320, 240, true);
	ASSERT_NE(framebuffer, nullptr);
	EXPECT_EQ(framebuffer, headless::Framebuffer());
	EXPECT_TRUE(headless::Window().open);
	EXPECT_EQ(headless::Window().title, "Title");
	EXPECT_EQ(headless::Window().width, 320u);
	EXPECT_EQ(headless::Window().height, 240u);
	EXPECT_TRUE(headless::Window().fullscreen);
	// One call, made by the successful init itself.
	EXPECT_EQ(headless::Platform().post_window_creation_calls, 1);
	RenderBackend_Deinit();
	EXPECT_FALSE(headless::Window().open);

	headless::SetRendererInitFails(true);
	EXPECT_EQ(RenderBackend_Init("Title", 320, 240, false), nullptr);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "Fatal error (SDLTexture rendering backend)");
	// rfind with position 0 can match only at the start, so this checks the prefix and leaves the
	// rest of the message free.
	EXPECT_EQ(headless::MessageBoxes()[0].text.rfind("Could not create window: ", 0), 0u);
}

// The picture keeps the framebuffer's proportions and is centred, while `scale` is the whole
// factor used for the intermediate step.
TEST_F(Headless, WindowResizeLetterboxesAtAWholeScale)
{
	struct Case
	{
		size_t framebuffer_width, framebuffer_height, window_width, window_height;
		size_t scale;
		long long x, y, width, height;
		bool upscaled;
	};
	// A 320 x 240 framebuffer in a 100 x 50 window is limited by the height: 50 * 320 / 240 = 66
	// after rounding down, placed at (100 - 66) / 2 = 17, with the scale held at 1. At 640 x 480
	// the factor 2 fits exactly, so no intermediate step is needed.
	const Case cases[] = {
		{640, 480, 1920, 1080, 2, 240, 0, 1440, 1080, true},
		{320, 240, 640, 480, 2, 0, 0, 640, 480, false},
		{320, 240, 100, 50, 1, 17, 0, 66, 50, true},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.window_width) + " x " + std::to_string(c.window_height));
		ASSERT_NE(RenderBackend_Init("t", c.framebuffer_width, c.framebuffer_height, false), nullptr);
		RenderBackend_HandleWindowResize(c.window_width, c.window_height);
		const headless::WindowRecord &w = headless::Window();
		EXPECT_EQ(w.scale, c.scale);
		EXPECT_EQ(w.picture_x, c.x);
		EXPECT_EQ(w.picture_y, c.y);
		EXPECT_EQ(w.picture_width, c.width);
		EXPECT_EQ(w.picture_height, c.height);
		EXPECT_EQ(w.upscaled, c.upscaled);
		// Without the intermediate step the record holds 0 for both sizes, so they are compared
		// only when it is used.
		if (c.upscaled)
		{
			EXPECT_EQ(w.upscaled_width, c.framebuffer_width * c.scale);
			EXPECT_EQ(w.upscaled_height, c.framebuffer_height * c.scale);
		}
		// Closing inside the loop matters: a second init with a live framebuffer is reported as
		// misuse, which TearDown would turn into a failure.
		RenderBackend_Deinit();
	}
}

TEST_F(Headless, RenderTargetLossMarksOnlyRenderTargets)
{
	RenderBackend_Surface *framebuffer = RenderBackend_Init("t", 8, 8, false);
	RenderBackend_Surface *target = RenderBackend_CreateSurface(2, 2, true);
	RenderBackend_Surface *plain = RenderBackend_CreateSurface(2, 2, false);
	ASSERT_NE(target, nullptr);
	ASSERT_NE(plain, nullptr);

	// The reset is due after the second present, and it is delivered by Backend_SystemTask, not by
	// the present itself.
	headless::ScheduleRenderTargetReset(2);
	RenderBackend_DrawScreen();
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(target)); // only after the second present

	RenderBackend_DrawScreen();
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_TRUE(RenderBackend_IsSurfaceLost(target));
	// The plain surface was created with render_target false, and the framebuffer is kept outside
	// the list of surfaces that can be lost.
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(plain));
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(framebuffer));

	RenderBackend_RestoreSurface(target);
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(target));

	RenderBackend_FreeSurface(target);
	RenderBackend_FreeSurface(plain);
	RenderBackend_Deinit();
}

TEST_F(Headless, FramebufferReadsShowRGBAndSurviveDeinit)
{
	RenderBackend_Surface *framebuffer = RenderBackend_Init("t", 3, 2, false);
	ASSERT_NE(framebuffer, nullptr);
	const RenderBackend_Rect all = {0, 0, 3, 2};
	RenderBackend_ColourFill(framebuffer, &all, 0, 0, 0);
	// Taken while the framebuffer is all black, to show below that changing one pixel's colour
	// changes the hash.
	const uint64_t black = headless::FramebufferHash();
	// RGB with alpha 0, as a drawing may leave it: the window shows the RGB.
	ASSERT_TRUE(headless::SetSurfaceRGBA(framebuffer, {10, 20, 30, 0}, 1, 1));
	// The stored alpha is 0, yet the framebuffer reader reports 255.
	EXPECT_EQ(Show(headless::FramebufferPixel(0, 0)), Show(Pixel{10, 20, 30, 255}));
	EXPECT_NE(headless::FramebufferHash(), black);

	const std::string path = headless::ScratchDirectory() + "/headless-framebuffer.png";
	ASSERT_TRUE(headless::WriteFramebufferPNG(path));
	// From here on the reads come from the framebuffer that the renderer kept when it closed.
	RenderBackend_Deinit();

	// Still readable after the renderer closed.
	EXPECT_EQ(headless::FramebufferRGB().size(), 3u * 2u * 3u);
	EXPECT_EQ(headless::FramebufferRGB()[0], 10);

	int width = 0;
	int height = 0;
	int channels = 0;
	// Asking for 3 channels makes the decoded data RGB, so the second pixel starts at png[3].
	unsigned char *png = stbi_load(path.c_str(), &width, &height, &channels, 3);
	ASSERT_NE(png, nullptr);
	EXPECT_EQ(width, 3);
	EXPECT_EQ(height, 2);
	EXPECT_EQ(png[0], 10);
	EXPECT_EQ(png[1], 20);
	EXPECT_EQ(png[2], 30);
	// The second pixel was never set after the black fill.
	EXPECT_EQ(png[3], 0);
	stbi_image_free(png);
	std::remove(path.c_str());
}

TEST_F(Headless, PresentHookSeesEveryFrameNumber)
{
	ASSERT_NE(RenderBackend_Init("t", 2, 2, false), nullptr);
	std::vector<unsigned long> frames;
	// The hook holds a reference to the local vector, so it is removed below before that vector
	// goes out of scope.
	headless::SetPresentHook([&frames](unsigned long frame) { frames.push_back(frame); });
	RenderBackend_DrawScreen();
	RenderBackend_DrawScreen();
	RenderBackend_DrawScreen();
	// Numbering starts at 1, since the count goes up before the hook is called.
	EXPECT_EQ(frames, (std::vector<unsigned long>{1, 2, 3}));
	EXPECT_EQ(headless::Frame(), 3u);
	headless::SetPresentHook(nullptr);
	RenderBackend_Deinit();
}

TEST_F(Headless, UnknownSurfacesAreReportedNotTouched)
{
	RenderBackend_Surface *surface = RenderBackend_CreateSurface(1, 1, false);
	ASSERT_NE(surface, nullptr);
	RenderBackend_FreeSurface(surface);
	const RenderBackend_Rect one = {0, 0, 1, 1};
	// The pointer is stale on purpose. The back end only compares its address with the live
	// surfaces, so it reports one misuse and writes nothing.
	RenderBackend_ColourFill(surface, &one, 1, 2, 3);
	EXPECT_EQ(headless::Misuses().size(), 1u);
	headless::Reset(); // the fixture expects none at the end
}

// --- Platform ---------------------------------------------------------------------

std::vector<std::string> calls;

// Both callbacks append to the same list, so the order between drops and focus changes can be
// checked.
void RecordDrop(const char *path)
{
	calls.push_back(std::string("drop ") + path);
}

void RecordFocus(bool focused)
{
	calls.push_back(focused ? "focus on" : "focus off");
}

TEST_F(Headless, ScheduledEventsArriveAfterTheirPresentInOrder)
{
	// The list is a global that the fixture does not reset.
	calls.clear();
	ASSERT_TRUE(Backend_Init(RecordDrop, RecordFocus));
	// Frame 1's event is scheduled after those of frame 2, so arrival must follow the frame
	// number, and within one frame the order of scheduling.
	headless::ScheduleKey(2, 0, true);
	headless::ScheduleDrop(2, "/tmp/a");
	headless::ScheduleFocus(2, false);
	headless::ScheduleFocus(1, true);
	headless::ScheduleQuit(3);
	headless::ScheduleKey(3, 0, false);
	bool keys[BACKEND_KEYBOARD_KEYS];

	ASSERT_TRUE(Backend_SystemTask(true)); // frame 0: nothing due
	EXPECT_TRUE(calls.empty());

	RenderBackend_DrawScreen(); // frame 1
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(calls, (std::vector<std::string>{"focus on"}));
	Backend_GetKeyboardState(keys);
	EXPECT_FALSE(keys[0]);

	RenderBackend_DrawScreen(); // frame 2
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(calls, (std::vector<std::string>{"focus on", "drop /tmp/a", "focus off"}));
	Backend_GetKeyboardState(keys);
	EXPECT_TRUE(keys[0]);
	// A second task in the same frame finds the events already taken from the queue.
	ASSERT_TRUE(Backend_SystemTask(true)); // delivered once only
	EXPECT_EQ(calls.size(), 3u);

	RenderBackend_DrawScreen(); // frame 3: the quit, then the key stays queued
	// The quit makes the task return at once, so the key release scheduled behind it has to wait
	// for the next call.
	EXPECT_FALSE(Backend_SystemTask(true));
	EXPECT_EQ(headless::PendingEvents(), 1u);
	// Still down from frame 2, because its release has not been delivered yet.
	EXPECT_TRUE(headless::KeyDown(0));
	EXPECT_TRUE(Backend_SystemTask(true));
	EXPECT_FALSE(headless::KeyDown(0));
	EXPECT_EQ(headless::PendingEvents(), 0u);
}

TEST_F(Headless, InactiveWaitJumpsToTheNextEventAndNeverHangs)
{
	calls.clear();
	ASSERT_TRUE(Backend_Init(RecordDrop, RecordFocus));
	headless::ScheduleFocus(5, true);
	headless::ScheduleFocus(7, false);

	// Nothing due at frame 0: the wait takes frame 5's event, 100 ms later.
	EXPECT_TRUE(Backend_SystemTask(false));
	EXPECT_EQ(calls, (std::vector<std::string>{"focus on"}));
	// Five frames took 100 ms, so the wait counts 20 ms per frame.
	EXPECT_EQ(headless::Clock(), 100u);
	EXPECT_EQ(headless::PendingEvents(), 1u);

	// A due event does not move the clock.
	headless::ScheduleKey(0, 3, true);
	// An event scheduled for frame 0 is already due, so it is delivered before frame 7's.
	EXPECT_TRUE(Backend_SystemTask(false));
	EXPECT_TRUE(headless::KeyDown(3));
	EXPECT_EQ(headless::Clock(), 100u);

	// Frame 7's event: only the time from frame 5 on passes, not again
	// from the frame the game stands in.
	EXPECT_TRUE(Backend_SystemTask(false));
	EXPECT_EQ(calls.back(), "focus off");
	// Two more frames of 20 ms on top of the 100 already passed; counting from frame 0 again would
	// have added 140.
	EXPECT_EQ(headless::Clock(), 140u);

	// Nothing left to wait for: treated as a quit.
	EXPECT_FALSE(Backend_SystemTask(false));
	// The ended wait is counted, so a test can tell it from a scheduled quit.
	EXPECT_EQ(headless::Platform().exhausted_waits, 1u);
	// An active task does not wait.
	EXPECT_TRUE(Backend_SystemTask(true));
}

TEST_F(Headless, VirtualClockMovesOnlyWithDelay)
{
	EXPECT_EQ(Backend_GetTicks(), 0u);
	Backend_Delay(1);
	Backend_Delay(19);
	EXPECT_EQ(Backend_GetTicks(), 20u);
	// Read twice, to show that asking for the time does not advance it.
	EXPECT_EQ(Backend_GetTicks(), 20u);
	headless::AdvanceClock(80);
	EXPECT_EQ(Backend_GetTicks(), 100u);
}

TEST_F(Headless, StartUpPathsAndFailures)
{
	std::string module;
	std::string data;
	headless::SetModulePath("/x/game");
	ASSERT_TRUE(Backend_GetPaths(&module, &data));
	// The data path is derived from the module path by adding /data.
	EXPECT_EQ(module, "/x/game");
	EXPECT_EQ(data, "/x/game/data");
	headless::SetGetPathsFails(true);
	EXPECT_FALSE(Backend_GetPaths(&module, &data));

	headless::SetPlatformInitFails(true);
	EXPECT_FALSE(Backend_Init(RecordDrop, RecordFocus));
	ASSERT_FALSE(headless::LogLines().empty());
	EXPECT_TRUE(headless::LogLines().back().error);
}

TEST_F(Headless, MessageBoxIsRecordedAndLoggedWithoutBlocking)
{
	Backend_ShowMessageBox("Error", "Couldn't read general purpose files");
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "Error");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "Couldn't read general purpose files");
	ASSERT_EQ(headless::LogLines().size(), 1u);
	EXPECT_FALSE(headless::LogLines()[0].error);
	// The recorded line ends in a newline, whereas the error text below is stored without one.
	EXPECT_EQ(headless::LogLines()[0].text, "ShowMessageBox - 'Error' - 'Couldn't read general purpose files'\n");

	Backend_PrintError("code %d", 7);
	EXPECT_TRUE(headless::LogLines().back().error);
	EXPECT_EQ(headless::LogLines().back().text, "code 7");
}

TEST_F(Headless, ModuleFolderIsFreshAndBecomesTheModulePath)
{
	const std::string folder = headless::MakeModuleFolder("Headless/Module Folder", false);
	// The slash and the space in the name both become underscores, so the result is a single
	// folder directly below the scratch directory.
	ASSERT_EQ(folder, headless::ScratchDirectory() + "/Headless_Module_Folder");
	// Leaves a file behind, so that the second call has something to clear away.
	std::FILE *file = std::fopen((folder + "/left-over").c_str(), "w");
	ASSERT_NE(file, nullptr);
	std::fclose(file);

	ASSERT_EQ(headless::MakeModuleFolder("Headless/Module Folder", false), folder);
	EXPECT_TRUE(std::filesystem::is_empty(folder));
	std::string module;
	std::string data;
	// No SetModulePath here: making the folder has already set the path.
	ASSERT_TRUE(Backend_GetPaths(&module, &data));
	EXPECT_EQ(module, folder);
	EXPECT_EQ(data, folder + "/data");
	std::filesystem::remove_all(folder);
}

TEST_F(Headless, ModuleFolderGetsACopyOfTheWholeDataDirectory)
{
	namespace fs = std::filesystem;
	const fs::path data(headless::DataDirectory());
	// A test build always generates the data directory.
	ASSERT_TRUE(fs::is_directory(data)) << data;

	// Called without the second argument, which the test above passes as false to get a folder
	// with no data.
	const std::string folder = headless::MakeModuleFolder("headless_data_copy");
	ASSERT_FALSE(folder.empty());
	const fs::path copy = fs::path(folder) / "data";

	size_t files = 0;
	// Walks the original tree and looks up each file under the same relative path in the copy, so
	// a missing or shortened file fails by name.
	for (const fs::directory_entry &entry : fs::recursive_directory_iterator(data))
	{
		if (!entry.is_regular_file())
			continue;
		const fs::path copied = copy / fs::relative(entry.path(), data);
		ASSERT_TRUE(fs::is_regular_file(copied)) << copied;
		EXPECT_EQ(fs::file_size(copied), entry.file_size()) << copied;
		++files;
	}
	// Without this, an empty data directory would pass the test with no file compared.
	EXPECT_GT(files, 0u);
	fs::remove_all(folder);
}

TEST_F(Headless, ResetForgetsEverything)
{
	// Leaves a framebuffer, a surface, a key, a queued event, a moved clock and a failure switch
	// behind, so that each can be seen to vanish.
	ASSERT_NE(RenderBackend_Init("t", 2, 2, false), nullptr);
	ASSERT_NE(RenderBackend_CreateSurface(1, 1, true), nullptr);
	RenderBackend_DrawScreen();
	headless::SetKey(5, true);
	headless::ScheduleQuit(9);
	Backend_Delay(5);
	headless::SetSoundDeviceFails(true);

	headless::Reset();
	EXPECT_EQ(headless::LiveSurfaces(), 0u);
	EXPECT_EQ(headless::Framebuffer(), nullptr);
	EXPECT_EQ(headless::Frame(), 0u);
	EXPECT_FALSE(headless::KeyDown(5));
	EXPECT_EQ(headless::PendingEvents(), 0u);
	EXPECT_EQ(headless::Clock(), 0u);
	headless::SetEcho(false);
	// A non-zero rate shows that the failure switch set above was forgotten.
	EXPECT_NE(SoftwareMixerBackend_Init([](long *, unsigned long) {}), 0u);
}

// --- Controller -------------------------------------------------------------------

TEST_F(Headless, PadReportsTheScriptedLists)
{
	bool *buttons = nullptr;
	unsigned int button_count = 0;
	short *axes = nullptr;
	unsigned int axis_count = 0;

	headless::SetControllerInitFails(true);
	EXPECT_FALSE(ControllerBackend_Init());
	// A pad is present now, but the init failed, so the status must still be refused.
	headless::SetPad({true}, {1});
	EXPECT_FALSE(ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count));

	headless::SetControllerInitFails(false);
	// Takes away the pad set above; otherwise the next status call would find it.
	headless::RemovePad();
	ASSERT_TRUE(ControllerBackend_Init());
	EXPECT_FALSE(ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count));

	headless::SchedulePad(1, {false, true, false}, {-20000, 300});
	// Still frame 0, so the pad scheduled for frame 1 has not arrived.
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_FALSE(ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count));
	RenderBackend_DrawScreen();
	ASSERT_TRUE(Backend_SystemTask(true));
	ASSERT_TRUE(ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count));
	ASSERT_EQ(button_count, 3u);
	ASSERT_EQ(axis_count, 2u);
	EXPECT_FALSE(buttons[0]);
	EXPECT_TRUE(buttons[1]);
	EXPECT_FALSE(buttons[2]);
	EXPECT_EQ(axes[0], -20000);
	EXPECT_EQ(axes[1], 300);

	headless::SchedulePadRemoval(2);
	RenderBackend_DrawScreen();
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_FALSE(ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count));
}

// --- Sound device -----------------------------------------------------------------

// A mixing function that takes both locks, checks that its accumulator
// arrives zeroed and writes a repeating table of values.
struct MixLog
{
	// The frame count of each call, in order, which shows how a long pull was divided.
	std::vector<unsigned long> pieces;
	bool zeroed = true;
	// Runs on across calls, so the table continues from one piece to the next instead of starting
	// again.
	unsigned long written = 0;
	std::vector<long> values;
};
MixLog mix_log;

// Releases the locks in the reverse order of taking them, so the device sees both free when the
// call returns.
void TableMixer(long *accumulators, unsigned long frames)
{
	SoftwareMixerBackend_LockMelcoraMutex();
	SoftwareMixerBackend_LockMixerMutex();
	mix_log.pieces.push_back(frames);
	for (unsigned long i = 0; i < frames * 2; ++i)
	{
		// Has to be looked at before the slot is overwritten in the next statement.
		if (accumulators[i] != 0)
			mix_log.zeroed = false;
		accumulators[i] = mix_log.values[mix_log.written++ % mix_log.values.size()];
	}
	SoftwareMixerBackend_UnlockMixerMutex();
	SoftwareMixerBackend_UnlockMelcoraMutex();
}

TEST_F(Headless, SoundDeviceThatFailsReportsAndReturnsZero)
{
	headless::SetSoundDeviceFails(true);
	EXPECT_EQ(SoftwareMixerBackend_Init(TableMixer), 0u);
	EXPECT_FALSE(headless::Sound().open);
	ASSERT_FALSE(headless::LogLines().empty());
	EXPECT_TRUE(headless::LogLines().back().error);
	// The failed init left the device closed, so there is nothing to pull and the mixing function
	// is not run.
	EXPECT_TRUE(headless::PullAudio(16).empty());
}

TEST_F(Headless, PulledSoundIsMixedInPiecesAndClamped)
{
	// The log is a global that headless::Reset does not know about, so each test using it starts
	// with a fresh one.
	mix_log = MixLog();
	mix_log.values = {40000, 32767, 32766, 0, -32767, -32768, -40000};
	// The limits are symmetric: -32768 would fit in a short but comes out as -32767, like
	// everything below it.
	const short expected[] = {32767, 32767, 32766, 0, -32767, -32767, -32767};

	headless::SetSoundRate(44100);
	ASSERT_EQ(SoftwareMixerBackend_Init(TableMixer), 44100u);
	EXPECT_TRUE(headless::PullAudio(16).empty()); // not started yet
	ASSERT_TRUE(SoftwareMixerBackend_Start());

	const std::vector<short> samples = headless::PullAudio(3000);
	ASSERT_EQ(samples.size(), 6000u);
	// 2048 + 952 = 3000 frames, and with two samples per frame that makes the 6000 checked above.
	EXPECT_EQ(mix_log.pieces, (std::vector<unsigned long>{2048, 952}));
	EXPECT_TRUE(mix_log.zeroed);
	// The second piece begins at sample 4096, which is entry 1 of the seven values, so a table or
	// buffer that started afresh there would be noticed.
	for (size_t i = 0; i < samples.size(); ++i)
		ASSERT_EQ(samples[i], expected[i % 7]) << "sample " << i;

	// The mixing function takes each lock once per piece, and there were two pieces.
	EXPECT_EQ(headless::Sound().mixer_locks, 2u);
	EXPECT_EQ(headless::Sound().mixer_unlocks, 2u);
	EXPECT_EQ(headless::Sound().music_locks, 2u);
	EXPECT_TRUE(headless::SoundLocksPaired());

	SoftwareMixerBackend_Deinit();
	EXPECT_TRUE(headless::PullAudio(16).empty());
}

TEST_F(Headless, UnpairedLocksAreCaught)
{
	SoftwareMixerBackend_LockMixerMutex();
	EXPECT_FALSE(headless::SoundLocksPaired());
	SoftwareMixerBackend_UnlockMixerMutex();
	EXPECT_TRUE(headless::SoundLocksPaired());
	// Released without being taken: the depth stays 0, but the recorded fault alone makes the
	// pairing check fail.
	SoftwareMixerBackend_UnlockMelcoraMutex();
	EXPECT_FALSE(headless::SoundLocksPaired());
	EXPECT_EQ(headless::Sound().lock_faults, 1u);
	headless::Reset(); // the fixture expects no misuse at the end
}

TEST_F(Headless, AutoMixKeepsStepWithTheVirtualClock)
{
	mix_log = MixLog();
	mix_log.values = {1};
	ASSERT_EQ(SoftwareMixerBackend_Init(TableMixer), 48000u);
	ASSERT_TRUE(SoftwareMixerBackend_Start());
	// 480 frames at 48000 Hz last 10 ms; the count starts at the present clock.
	headless::SetAutoMix(480); // 10 ms chunks

	// 9 ms are 432 frames, which is less than one chunk.
	Backend_Delay(9);
	EXPECT_TRUE(headless::CapturedAudio().empty());
	Backend_Delay(16); // 25 ms: two whole chunks
	EXPECT_EQ(mix_log.pieces, (std::vector<unsigned long>{480, 480}));
	// Two chunks of 480 frames with two samples each, 1920 samples in all.
	EXPECT_EQ(headless::CapturedAudio().size(), 2u * 480u * 2u);
	// At 30 ms 1440 frames are due, so the 5 ms left over from before complete the third chunk.
	Backend_Delay(5);
	EXPECT_EQ(mix_log.pieces.size(), 3u);
}

} // namespace
