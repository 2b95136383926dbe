// SDL2 renderer back end under SDL's dummy video driver and the
// software renderer; pixels are read back with SDL_RenderReadPixels.

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "backends/Platform.h"
#include "backends/Rendering.h"
#include "backends/sdl2/RenderingInternal.h"
#include "backends/sdl2/Window.h"
#include "Sdl2TestSupport.h"

namespace
{

RenderBackend_Rect Rect(long long left, long long top, long long right, long long bottom)
{
	RenderBackend_Rect rect = {left, top, right, bottom};
	return rect;
}

////////////////////
// Letterbox maths (pure)
////////////////////

struct LetterboxRow
{
	size_t window_width, window_height, framebuffer_width, framebuffer_height;
	size_t scale;
	int x, y, width, height;
	bool upscaled;
};

} // namespace

TEST(LetterboxTest, Table)
{
	const LetterboxRow rows[] = {
		// The two cases the renderer must get right in any case.
		{1920, 1080, 640, 480, 2, 240, 0, 1440, 1080, true},
		{640, 480, 320, 240, 2, 0, 0, 640, 480, false},
		// A window smaller than half the framebuffer still gets s = 1:
		// (100 + 160) / 320 = 0 and (50 + 120) / 240 = 0; picture 66 x 50.
		{100, 50, 320, 240, 1, 17, 0, 66, 50, true},
		// Same size: straight.
		{320, 240, 320, 240, 1, 0, 0, 320, 240, false},
		// Wide window, whole multiple: pillarboxed, straight.
		{1000, 480, 320, 240, 2, 180, 0, 640, 480, false},
		// Tall window: letterboxed top and bottom, straight.
		{640, 1000, 320, 240, 2, 0, 260, 640, 480, false},
		// Exact 4:3 but 2.5 x: s = 3 from rounding, picture fills the window, upscaled.
		{800, 600, 320, 240, 3, 0, 0, 800, 600, true},
		// 1.5 x rounds to 2.
		{480, 360, 320, 240, 2, 0, 0, 480, 360, true},
		// Just under 1.5 x rounds to 1; width 359 * 320 / 240 = 478 (rounded down), centred by a shift.
		{479, 359, 320, 240, 1, 0, 0, 478, 359, true},
		// Whole multiple 4.
		{1280, 960, 320, 240, 4, 0, 0, 1280, 960, false},
		// The ratio taken is the smaller one: 3 across, 2 down.
		{1000, 500, 320, 240, 2, 167, 0, 666, 500, true},
		// Magnification-1 framebuffer in a full-HD screen.
		{1920, 1080, 320, 240, 5, 240, 0, 1440, 1080, true},
		// Window of zero size (minimised): nothing to draw, no division fault.
		{0, 0, 320, 240, 1, 0, 0, 0, 0, false},
	};

	for (const LetterboxRow &row : rows)
	{
		SCOPED_TRACE(std::to_string(row.framebuffer_width) + "x" + std::to_string(row.framebuffer_height) + " in " + std::to_string(row.window_width) + "x" + std::to_string(row.window_height));
		const RenderBackend_Letterbox box = RenderBackend_ComputeLetterbox(row.window_width, row.window_height, row.framebuffer_width, row.framebuffer_height);
		EXPECT_EQ(box.scale, row.scale);
		EXPECT_EQ(box.x, row.x);
		EXPECT_EQ(box.y, row.y);
		EXPECT_EQ(box.width, row.width);
		EXPECT_EQ(box.height, row.height);
		EXPECT_EQ(box.upscaled, row.upscaled);
		EXPECT_EQ(box.upscaled_width, row.framebuffer_width * row.scale);
		EXPECT_EQ(box.upscaled_height, row.framebuffer_height * row.scale);
	}
}

////////////////////
// Copy clipping (pure)
////////////////////

TEST(ClipCopyTest, ExtremeCoordinatesClipExactly)
{
	SDL_Rect source, destination;

	// Source columns from -2^50 land 2^50 + 5 - 2^50 = 5 pixels in: the visible
	// part is source column 0 onwards at x = 5.
	RenderBackend_Rect rect = Rect(-(1LL << 50), 0, 8, 4);
	ASSERT_TRUE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, -(1LL << 50) + 5, 0, 64, 48, &source, &destination));
	EXPECT_EQ(source.x, 0);
	EXPECT_EQ(source.y, 0);
	EXPECT_EQ(source.w, 8);
	EXPECT_EQ(source.h, 4);
	EXPECT_EQ(destination.x, 5);
	EXPECT_EQ(destination.y, 0);
	EXPECT_EQ(destination.w, 8);
	EXPECT_EQ(destination.h, 4);

	// The whole 64-bit range as a rectangle at the origin: source pixel 0 lies 2^63 pixels off.
	rect = Rect(LLONG_MIN, LLONG_MIN, LLONG_MAX, LLONG_MAX);
	EXPECT_FALSE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, 0, 0, 64, 48, &source, &destination));

	// From the origin to the end of the range: the whole source.
	rect = Rect(0, 0, LLONG_MAX, LLONG_MAX);
	ASSERT_TRUE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, 0, 0, 64, 48, &source, &destination));
	EXPECT_EQ(source.w, 16);
	EXPECT_EQ(source.h, 12);
	EXPECT_EQ(destination.w, 16);
	EXPECT_EQ(destination.h, 12);

	// Positions at the ends of long.
	rect = Rect(0, 0, 16, 12);
	EXPECT_FALSE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, LONG_MAX, LONG_MAX, 64, 48, &source, &destination));
	EXPECT_FALSE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, LONG_MIN, LONG_MIN, 64, 48, &source, &destination));

	// Negative width and height count as 0.
	rect = Rect(10, 10, 2, 2);
	EXPECT_FALSE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, 0, 0, 64, 48, &source, &destination));
	rect = Rect(LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN);
	EXPECT_FALSE(RenderBackend_SDL2_ClipCopy(&rect, 16, 12, 0, 0, 64, 48, &source, &destination));
}

////////////////////
// The renderer under the software driver
////////////////////

namespace
{

class RenderingTest : public ::testing::Test
{
protected:
	RenderBackend_Surface *framebuffer = NULL;
	size_t framebuffer_width = 0, framebuffer_height = 0;
	std::vector<RenderBackend_Surface *> surfaces;
	std::vector<RenderBackend_GlyphAtlas *> atlases;

	void SetUp() override
	{
		UseDummyDrivers();
		ASSERT_TRUE(Backend_Init(NULL, NULL));
	}

	void TearDown() override
	{
		for (RenderBackend_GlyphAtlas *atlas : atlases)
			RenderBackend_DestroyGlyphAtlas(atlas);
		for (RenderBackend_Surface *surface : surfaces)
			if (surface != NULL)
				RenderBackend_FreeSurface(surface);
		if (framebuffer != NULL)
			RenderBackend_Deinit();
		Backend_Deinit();
	}

	void Start(size_t width, size_t height)
	{
		framebuffer = RenderBackend_Init("test", width, height, false);
		ASSERT_NE(framebuffer, nullptr);
		framebuffer_width = width;
		framebuffer_height = height;
	}

	RenderBackend_Surface *MakeSurface(size_t width, size_t height, bool render_target)
	{
		RenderBackend_Surface *surface = RenderBackend_CreateSurface(width, height, render_target);
		EXPECT_NE(surface, nullptr);
		surfaces.push_back(surface);
		return surface;
	}

	void Free(RenderBackend_Surface *surface)
	{
		for (RenderBackend_Surface *&entry : surfaces)
			if (entry == surface)
				entry = NULL;
		RenderBackend_FreeSurface(surface);
	}

	// An uploaded surface of width x height whose every pixel has its own
	// colour (none of them black, unless `black` says where).
	RenderBackend_Surface *MakePatternSurface(size_t width, size_t height, bool render_target, std::vector<Pixel> *pattern, bool with_black_pixels)
	{
		RenderBackend_Surface *surface = MakeSurface(width, height, render_target);
		std::vector<unsigned char> rgb(width * height * 3);
		pattern->assign(width * height, Pixel{0, 0, 0, 0});
		for (size_t y = 0; y < height; ++y)
			for (size_t x = 0; x < width; ++x)
			{
				Pixel pixel = {(std::uint8_t)(10 + x * 7), (std::uint8_t)(20 + y * 11), (std::uint8_t)(x * 13 + y * 3 + 1), 0xFF};
				if (with_black_pixels && (x + y) % 3 == 0)
					pixel = Pixel{0, 0, 0, 0};
				(*pattern)[y * width + x] = pixel;
				rgb[(y * width + x) * 3 + 0] = pixel.r;
				rgb[(y * width + x) * 3 + 1] = pixel.g;
				rgb[(y * width + x) * 3 + 2] = pixel.b;
			}
		RenderBackend_UploadSurface(surface, rgb.data(), width, height);
		return surface;
	}

	std::vector<Pixel> ReadFramebuffer()
	{
		return ReadPixels(RenderBackend_SDL2_GetRenderer(), RenderBackend_SDL2_GetFramebufferTexture(), (int)framebuffer_width, (int)framebuffer_height);
	}

	Pixel FramebufferPixel(int x, int y)
	{
		return ReadFramebuffer()[(size_t)y * framebuffer_width + (size_t)x];
	}

	void FillFramebuffer(unsigned char red, unsigned char green, unsigned char blue)
	{
		const RenderBackend_Rect all = Rect(0, 0, (long long)framebuffer_width, (long long)framebuffer_height);
		RenderBackend_ColourFill(framebuffer, &all, red, green, blue);
	}

	std::vector<Pixel> ReadWindow(int *width, int *height)
	{
		SDL_GetWindowSize(window, width, height);
		return ReadPixels(RenderBackend_SDL2_GetRenderer(), NULL, *width, *height);
	}
};

void PushResize(int width, int height)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_WINDOWEVENT;
	event.window.event = SDL_WINDOWEVENT_RESIZED;
	event.window.data1 = width;
	event.window.data2 = height;
	ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushRenderTargetsReset()
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_RENDER_TARGETS_RESET;
	ASSERT_EQ(SDL_PushEvent(&event), 1);
}

bool Near(const Pixel &a, const Pixel &b, int tolerance)
{
	return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance && abs(a.a - b.a) <= tolerance;
}

} // namespace

TEST_F(RenderingTest, InitMakesTheWindowAndAnUnblendedRenderTargetFramebuffer)
{
	testing::internal::CaptureStdout();
	Start(320, 240);
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_EQ(out.rfind("INFO: Available SDL render drivers:\n", 0), 0u) << out;
	EXPECT_NE(out.find("INFO: Selected SDL render driver: software\n"), std::string::npos) << out;

	ASSERT_NE(window, nullptr);
	int width, height;
	SDL_GetWindowSize(window, &width, &height);
	EXPECT_EQ(width, 320);
	EXPECT_EQ(height, 240);
	EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);

	SDL_RendererInfo info;
	ASSERT_EQ(SDL_GetRendererInfo(RenderBackend_SDL2_GetRenderer(), &info), 0);
	EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_BATCHING), "1");

	Uint32 format;
	int access, texture_width, texture_height;
	ASSERT_EQ(SDL_QueryTexture(RenderBackend_SDL2_GetFramebufferTexture(), &format, &access, &texture_width, &texture_height), 0);
	EXPECT_EQ(format, (Uint32)SDL_PIXELFORMAT_RGBA32);
	EXPECT_EQ(access, SDL_TEXTUREACCESS_TARGET);
	EXPECT_EQ(texture_width, 320);
	EXPECT_EQ(texture_height, 240);
	SDL_BlendMode blend_mode;
	ASSERT_EQ(SDL_GetTextureBlendMode(RenderBackend_SDL2_GetFramebufferTexture(), &blend_mode), 0);
	EXPECT_EQ(blend_mode, SDL_BLENDMODE_NONE);

	// The initial window size maps straight, without an upscaled texture.
	const SDL_Rect rect = RenderBackend_SDL2_GetWindowRect();
	EXPECT_EQ(rect.x, 0);
	EXPECT_EQ(rect.y, 0);
	EXPECT_EQ(rect.w, 320);
	EXPECT_EQ(rect.h, 240);
	EXPECT_EQ(RenderBackend_SDL2_GetUpscaledFramebufferTexture(), nullptr);
}

TEST_F(RenderingTest, DeinitDestroysTheWindow)
{
	Start(64, 48);
	RenderBackend_Deinit();
	framebuffer = NULL;
	EXPECT_EQ(window, nullptr);
	EXPECT_EQ(RenderBackend_SDL2_GetRenderer(), nullptr);
}

TEST_F(RenderingTest, ResizeEventThroughTheSystemTaskLetterboxesTheScreen)
{
	Start(320, 240);

	// The dummy driver reports the new size as an event. The frame is drawn
	// after the resize, as the game does: SDL's software renderer, with
	// batching on, sends drawing still queued for a render target at the moment
	// of a real size change to the window instead (an SDL 2.26 quirk).
	SDL_SetWindowSize(window, 1000, 480);
	ASSERT_TRUE(Backend_SystemTask(true));
	FillFramebuffer(200, 30, 40);
	const SDL_Rect rect = RenderBackend_SDL2_GetWindowRect();
	EXPECT_EQ(rect.x, 180);
	EXPECT_EQ(rect.y, 0);
	EXPECT_EQ(rect.w, 640);
	EXPECT_EQ(rect.h, 480);
	EXPECT_EQ(RenderBackend_SDL2_GetUpscaledFramebufferTexture(), nullptr);

	RenderBackend_DrawScreen();

	int width, height;
	const std::vector<Pixel> screen = ReadWindow(&width, &height);
	ASSERT_EQ(width, 1000);
	ASSERT_EQ(height, 480);
	const Pixel black = {0, 0, 0, 0xFF}, colour = {200, 30, 40, 0xFF};
	for (int y : {0, 240, 479})
	{
		EXPECT_EQ(screen[y * 1000 + 0], black);
		EXPECT_EQ(screen[y * 1000 + 179], black);
		EXPECT_EQ(screen[y * 1000 + 180], colour);
		EXPECT_EQ(screen[y * 1000 + 500], colour);
		EXPECT_EQ(screen[y * 1000 + 819], colour);
		EXPECT_EQ(screen[y * 1000 + 820], black);
		EXPECT_EQ(screen[y * 1000 + 999], black);
	}
}

TEST_F(RenderingTest, DrawScreenScalesEachFramebufferPixelByTheWholeScale)
{
	Start(320, 240);
	SDL_SetWindowSize(window, 640, 480);
	ASSERT_TRUE(Backend_SystemTask(true));

	FillFramebuffer(10, 20, 30);
	const RenderBackend_Rect dot = Rect(5, 7, 6, 8);
	RenderBackend_ColourFill(framebuffer, &dot, 250, 251, 252);
	RenderBackend_DrawScreen();

	int width, height;
	const std::vector<Pixel> screen = ReadWindow(&width, &height);
	ASSERT_EQ(width, 640);
	const Pixel dot_colour = {250, 251, 252, 0xFF}, background = {10, 20, 30, 0xFF};
	for (int y = 13; y <= 16; ++y)
		for (int x = 9; x <= 12; ++x)
		{
			const bool inside = x >= 10 && x <= 11 && y >= 14 && y <= 15;
			EXPECT_EQ(screen[y * 640 + x], inside ? dot_colour : background) << x << "," << y;
		}
}

TEST_F(RenderingTest, FractionalScaleUsesALinearUpscaledFramebuffer)
{
	Start(640, 480);
	SDL_SetWindowSize(window, 1920, 1080);
	ASSERT_TRUE(Backend_SystemTask(true));
	FillFramebuffer(90, 160, 220);

	const SDL_Rect rect = RenderBackend_SDL2_GetWindowRect();
	EXPECT_EQ(rect.x, 240);
	EXPECT_EQ(rect.y, 0);
	EXPECT_EQ(rect.w, 1440);
	EXPECT_EQ(rect.h, 1080);

	SDL_Texture *upscaled = RenderBackend_SDL2_GetUpscaledFramebufferTexture();
	ASSERT_NE(upscaled, nullptr);
	int access, texture_width, texture_height;
	ASSERT_EQ(SDL_QueryTexture(upscaled, NULL, &access, &texture_width, &texture_height), 0);
	EXPECT_EQ(access, SDL_TEXTUREACCESS_TARGET);
	EXPECT_EQ(texture_width, 1280);
	EXPECT_EQ(texture_height, 960);
	SDL_ScaleMode scale_mode;
	ASSERT_EQ(SDL_GetTextureScaleMode(upscaled, &scale_mode), 0);
	EXPECT_EQ(scale_mode, SDL_ScaleModeLinear);
	SDL_BlendMode blend_mode;
	ASSERT_EQ(SDL_GetTextureBlendMode(upscaled, &blend_mode), 0);
	EXPECT_EQ(blend_mode, SDL_BLENDMODE_NONE);
	// The hint is back to nearest for every later texture.
	EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "nearest");

	RenderBackend_DrawScreen();

	int width, height;
	const std::vector<Pixel> screen = ReadWindow(&width, &height);
	ASSERT_EQ(width, 1920);
	const Pixel black = {0, 0, 0, 0xFF}, colour = {90, 160, 220, 0xFF};
	EXPECT_EQ(screen[540 * 1920 + 239], black);
	EXPECT_EQ(screen[540 * 1920 + 245], colour);
	EXPECT_EQ(screen[540 * 1920 + 960], colour);
	EXPECT_EQ(screen[540 * 1920 + 1674], colour);
	EXPECT_EQ(screen[540 * 1920 + 1680], black);

	// Back to a whole multiple: the upscaled texture goes away.
	SDL_SetWindowSize(window, 1280, 960);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(RenderBackend_SDL2_GetUpscaledFramebufferTexture(), nullptr);
	RenderBackend_DrawScreen();
}

TEST_F(RenderingTest, PushedResizeEventRecomputesTheLetterbox)
{
	Start(640, 480);
	PushResize(1920, 1080);
	ASSERT_TRUE(Backend_SystemTask(true));
	SDL_Rect rect = RenderBackend_SDL2_GetWindowRect();
	EXPECT_EQ(rect.x, 240);
	EXPECT_EQ(rect.y, 0);
	EXPECT_EQ(rect.w, 1440);
	EXPECT_EQ(rect.h, 1080);
	EXPECT_NE(RenderBackend_SDL2_GetUpscaledFramebufferTexture(), nullptr);

	PushResize(640, 480);
	ASSERT_TRUE(Backend_SystemTask(true));
	rect = RenderBackend_SDL2_GetWindowRect();
	EXPECT_EQ(rect.x, 0);
	EXPECT_EQ(rect.y, 0);
	EXPECT_EQ(rect.w, 640);
	EXPECT_EQ(rect.h, 480);
	EXPECT_EQ(RenderBackend_SDL2_GetUpscaledFramebufferTexture(), nullptr);
}

TEST_F(RenderingTest, UploadMakesOnlyPureBlackTransparent)
{
	Start(8, 2);
	RenderBackend_Surface *surface = MakeSurface(5, 1, false);
	const unsigned char rgb[5 * 3] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 255, 255, 255};
	RenderBackend_UploadSurface(surface, rgb, 5, 1);

	// An opaque copy carries the alpha over unchanged.
	FillFramebuffer(100, 100, 100);
	const RenderBackend_Rect all = Rect(0, 0, 5, 1);
	RenderBackend_Blit(surface, &all, framebuffer, 0, 0, false);
	std::vector<Pixel> pixels = ReadFramebuffer();
	EXPECT_EQ(pixels[0], (Pixel{0, 0, 0, 0}));
	EXPECT_EQ(pixels[1], (Pixel{0, 0, 1, 0xFF}));
	EXPECT_EQ(pixels[2], (Pixel{1, 0, 0, 0xFF}));
	EXPECT_EQ(pixels[3], (Pixel{0, 1, 0, 0xFF}));
	EXPECT_EQ(pixels[4], (Pixel{255, 255, 255, 0xFF}));
	EXPECT_EQ(pixels[5], (Pixel{100, 100, 100, 0xFF}));

	// A colour-keyed copy skips the transparent pixel only.
	FillFramebuffer(100, 100, 100);
	RenderBackend_Blit(surface, &all, framebuffer, 0, 1, true);
	pixels = ReadFramebuffer();
	EXPECT_EQ(pixels[8 + 0], (Pixel{100, 100, 100, 0xFF}));
	EXPECT_EQ(pixels[8 + 1], (Pixel{0, 0, 1, 0xFF}));
	EXPECT_EQ(pixels[8 + 2], (Pixel{1, 0, 0, 0xFF}));
	EXPECT_EQ(pixels[8 + 4], (Pixel{255, 255, 255, 0xFF}));
}

TEST_F(RenderingTest, UploadLargerThanTheSurfaceIsCroppedAtItsOwnStride)
{
	Start(8, 8);
	RenderBackend_Surface *surface = MakeSurface(4, 3, false);

	// A 6 x 5 picture into a 4 x 3 surface: the top-left 4 x 3 of it.
	std::vector<unsigned char> rgb(6 * 5 * 3);
	for (size_t i = 0; i < 6 * 5; ++i)
	{
		rgb[i * 3 + 0] = (unsigned char)(i + 1);
		rgb[i * 3 + 1] = (unsigned char)(100 + i);
		rgb[i * 3 + 2] = 7;
	}
	RenderBackend_UploadSurface(surface, rgb.data(), 6, 5);

	FillFramebuffer(1, 1, 1);
	const RenderBackend_Rect all = Rect(0, 0, 4, 3);
	RenderBackend_Blit(surface, &all, framebuffer, 0, 0, false);
	const std::vector<Pixel> pixels = ReadFramebuffer();
	for (int y = 0; y < 3; ++y)
		for (int x = 0; x < 4; ++x)
			EXPECT_EQ(pixels[y * 8 + x], (Pixel{(std::uint8_t)(y * 6 + x + 1), (std::uint8_t)(100 + y * 6 + x), 7, 0xFF})) << x << "," << y;
	EXPECT_EQ(pixels[4], (Pixel{1, 1, 1, 0xFF}));

	// A smaller picture replaces only the top-left part.
	const unsigned char one[3] = {9, 9, 9};
	RenderBackend_UploadSurface(surface, one, 1, 1);
	RenderBackend_Blit(surface, &all, framebuffer, 0, 0, false);
	const std::vector<Pixel> after = ReadFramebuffer();
	EXPECT_EQ(after[0], (Pixel{9, 9, 9, 0xFF}));
	EXPECT_EQ(after[1], pixels[1]);
	EXPECT_EQ(after[8], pixels[8]);

	// An empty picture does nothing.
	RenderBackend_UploadSurface(surface, one, 0, 0);
}

TEST_F(RenderingTest, FilledBlackIsTransparentToColourKeyedCopiesAndBlackToOpaqueOnes)
{
	Start(16, 16);
	RenderBackend_Surface *surface = MakeSurface(4, 4, true);
	const RenderBackend_Rect all = Rect(0, 0, 4, 4);
	RenderBackend_ColourFill(surface, &all, 0, 0, 0);

	FillFramebuffer(200, 100, 50);
	RenderBackend_Blit(surface, &all, framebuffer, 2, 2, true);
	std::vector<Pixel> pixels = ReadFramebuffer();
	for (const Pixel &pixel : pixels)
		ASSERT_EQ(pixel, (Pixel{200, 100, 50, 0xFF})) << "a colour-keyed copy of black drew something";

	RenderBackend_Blit(surface, &all, framebuffer, 2, 2, false);
	pixels = ReadFramebuffer();
	EXPECT_EQ(pixels[2 * 16 + 2], (Pixel{0, 0, 0, 0}));
	EXPECT_EQ(pixels[5 * 16 + 5], (Pixel{0, 0, 0, 0}));
	EXPECT_EQ(pixels[6 * 16 + 6], (Pixel{200, 100, 50, 0xFF}));
	EXPECT_EQ(pixels[1 * 16 + 1], (Pixel{200, 100, 50, 0xFF}));

	// A coloured fill is opaque, also through a colour-keyed copy.
	const RenderBackend_Rect corner = Rect(0, 0, 1, 1);
	RenderBackend_ColourFill(surface, &corner, 3, 4, 5);
	FillFramebuffer(200, 100, 50);
	RenderBackend_Blit(surface, &all, framebuffer, 0, 0, true);
	pixels = ReadFramebuffer();
	EXPECT_EQ(pixels[0], (Pixel{3, 4, 5, 0xFF}));
	EXPECT_EQ(pixels[1], (Pixel{200, 100, 50, 0xFF}));
}

TEST_F(RenderingTest, ColourFillClipsAndIgnoresEmptyRectangles)
{
	Start(8, 8);
	FillFramebuffer(1, 2, 3);

	const RenderBackend_Rect cases[] = {
		Rect(6, 6, 100, 100),               // partly outside: fills (6..7, 6..7)
		Rect(-5, -5, 1, 1),                 // partly outside: fills (0, 0)
		Rect(4, 4, 2, 2),                   // negative size: nothing
		Rect(3, 3, 3, 9),                   // zero width: nothing
		Rect(LLONG_MIN, 20, LLONG_MAX, 30), // below the surface: nothing
		Rect(100, 0, 200, 8),               // right of the surface: nothing
		Rect(LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN),
	};
	for (const RenderBackend_Rect &rect : cases)
		RenderBackend_ColourFill(framebuffer, &rect, 9, 8, 7);

	const std::vector<Pixel> pixels = ReadFramebuffer();
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 8; ++x)
		{
			const bool filled = (x >= 6 && y >= 6) || (x == 0 && y == 0);
			EXPECT_EQ(pixels[y * 8 + x], filled ? (Pixel{9, 8, 7, 0xFF}) : (Pixel{1, 2, 3, 0xFF})) << x << "," << y;
		}

	// The whole 64-bit range fills the whole surface.
	const RenderBackend_Rect everything = Rect(LLONG_MIN, LLONG_MIN, LLONG_MAX, LLONG_MAX);
	RenderBackend_ColourFill(framebuffer, &everything, 50, 60, 70);
	for (const Pixel &pixel : ReadFramebuffer())
		ASSERT_EQ(pixel, (Pixel{50, 60, 70, 0xFF}));
}

namespace
{

struct ClipRow
{
	RenderBackend_Rect rect;
	long x, y;
	bool colour_key;
};

} // namespace

// Copies a 16 x 12 source into the 64 x 48 framebuffer and compares the result
// with SDL_BlitSurface doing the same copy between SDL surfaces.
TEST_F(RenderingTest, BlitClippingMatchesSdlBlitSurface)
{
	Start(64, 48);
	std::vector<Pixel> pattern;
	RenderBackend_Surface *source = MakePatternSurface(16, 12, false, &pattern, true);

	const ClipRow rows[] = {
		{Rect(0, 0, 16, 12), 3, 4, false}, // all inside
		{Rect(2, 3, 10, 9), 30, 20, true},
		{Rect(-3, -2, 8, 6), 10, 10, false},   // source rectangle starts left of and above the source
		{Rect(10, 8, 25, 30), 5, 5, true},     // ... ends right of and below it
		{Rect(-10, -10, 40, 40), 0, 0, false}, // larger than the source on every side
		{Rect(0, 0, 16, 12), -5, -7, false},   // destination partly left of and above the screen
		{Rect(0, 0, 16, 12), 56, 40, true},    // ... partly right of and below it
		{Rect(-4, -4, 20, 16), -6, 40, false}, // both at once
		{Rect(0, 0, 16, 12), -16, 0, false},   // just off the left edge: nothing
		{Rect(0, 0, 16, 12), 64, 0, false},    // just off the right edge: nothing
		{Rect(0, 0, 16, 12), 0, 48, true},     // just below: nothing
		{Rect(16, 0, 32, 12), 0, 0, false},    // right of the source: nothing
		{Rect(8, 0, 4, 12), 0, 0, false},      // negative width: nothing
		{Rect(0, 6, 16, 2), 0, 0, true},       // negative height: nothing
		{Rect(5, 5, 5, 9), 0, 0, false},       // zero width: nothing
		{Rect(15, 11, 16, 12), 63, 47, false}, // the last source pixel to the last screen pixel
	};

	SDL_Surface *reference_source = SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_RGBA32);
	SDL_Surface *reference_destination = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
	ASSERT_NE(reference_source, nullptr);
	ASSERT_NE(reference_destination, nullptr);
	for (int y = 0; y < 12; ++y)
		memcpy((Uint8 *)reference_source->pixels + y * reference_source->pitch, &pattern[y * 16], 16 * 4);

	for (const ClipRow &row : rows)
	{
		SCOPED_TRACE("rect {" + std::to_string(row.rect.left) + ", " + std::to_string(row.rect.top) + ", " + std::to_string(row.rect.right) + ", " + std::to_string(row.rect.bottom) + "} at (" + std::to_string(row.x) + ", " + std::to_string(row.y) + ")" + (row.colour_key ? " colour-keyed" : " opaque"));

		FillFramebuffer(1, 2, 3);
		RenderBackend_Blit(source, &row.rect, framebuffer, row.x, row.y, row.colour_key);
		const std::vector<Pixel> actual = ReadFramebuffer();

		SDL_FillRect(reference_destination, NULL, SDL_MapRGBA(reference_destination->format, 1, 2, 3, 0xFF));
		SDL_SetSurfaceBlendMode(reference_source, row.colour_key ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
		SDL_Rect source_rect = {(int)row.rect.left, (int)row.rect.top, (int)(row.rect.right - row.rect.left), (int)(row.rect.bottom - row.rect.top)};
		SDL_Rect destination_rect = {(int)row.x, (int)row.y, 0, 0};
		SDL_BlitSurface(reference_source, &source_rect, reference_destination, &destination_rect);

		int differences = 0;
		for (int y = 0; y < 48; ++y)
			for (int x = 0; x < 64; ++x)
			{
				Pixel expected;
				memcpy(&expected, (Uint8 *)reference_destination->pixels + y * reference_destination->pitch + x * 4, 4);
				if (actual[y * 64 + x] != expected && differences++ < 5)
					ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << ToString(actual[y * 64 + x]) << " instead of " << ToString(expected);
			}
		EXPECT_EQ(differences, 0);
	}

	SDL_FreeSurface(reference_source);
	SDL_FreeSurface(reference_destination);
}

TEST_F(RenderingTest, BlitWithExtremeCoordinatesDrawsTheVisiblePartOrNothing)
{
	Start(64, 48);
	std::vector<Pixel> pattern;
	RenderBackend_Surface *source = MakePatternSurface(16, 12, true, &pattern, false);

	// Nothing visible: the screen stays as it was, nothing crashes.
	FillFramebuffer(1, 2, 3);
	const struct
	{
		RenderBackend_Rect rect;
		long position;
	} nothing[] = {
		{Rect(LLONG_MIN, LLONG_MIN, LLONG_MAX, LLONG_MAX), -1}, // source pixel 0 lands 2^63 - 1 pixels off
		{Rect(LLONG_MIN, LLONG_MIN, LLONG_MAX, LLONG_MAX), 0},
		{Rect(LLONG_MIN, LLONG_MIN, LLONG_MAX, LLONG_MAX), LONG_MAX},
		{Rect(LLONG_MAX - 1, 0, LLONG_MAX, 12), LONG_MIN}, // right of the source
		{Rect(LLONG_MAX - 1, 0, LLONG_MAX, 12), LONG_MAX},
		{Rect(LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN), LONG_MIN}, // negative size
		{Rect(LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN), 0},
		{Rect(0, 0, 16, 12), LONG_MIN},
		{Rect(0, 0, 16, 12), LONG_MAX},
	};
	for (const auto &entry : nothing)
		RenderBackend_Blit(source, &entry.rect, framebuffer, entry.position, entry.position, false);
	for (const Pixel &pixel : ReadFramebuffer())
		ASSERT_EQ(pixel, (Pixel{1, 2, 3, 0xFF}));

	// The whole 64-bit range placed at the most negative position: source
	// pixel 0 lands on screen pixel 0, so the whole source shows at the origin.
	const RenderBackend_Rect everything = Rect(LLONG_MIN, LLONG_MIN, LLONG_MAX, LLONG_MAX);
	RenderBackend_Blit(source, &everything, framebuffer, LONG_MIN, LONG_MIN, false);
	std::vector<Pixel> pixels = ReadFramebuffer();
	for (int y = 0; y < 13; ++y)
		for (int x = 0; x < 17; ++x)
			EXPECT_EQ(pixels[y * 64 + x], x < 16 && y < 12 ? pattern[y * 16 + x] : (Pixel{1, 2, 3, 0xFF})) << x << "," << y;

	// A rectangle starting 2^50 pixels left of the source, placed 2^50 - 5
	// pixels left of the screen: source column 0 lands at x = 5.
	const RenderBackend_Rect far = Rect(-(1LL << 50), 0, 8, 4);
	FillFramebuffer(1, 2, 3);
	RenderBackend_Blit(source, &far, framebuffer, -(1L << 50) + 5, 0, false);
	pixels = ReadFramebuffer();
	for (int y = 0; y < 5; ++y)
		for (int x = 0; x < 14; ++x)
		{
			const bool inside = x >= 5 && x < 13 && y < 4;
			EXPECT_EQ(pixels[y * 64 + x], inside ? pattern[y * 16 + (x - 5)] : (Pixel{1, 2, 3, 0xFF})) << x << "," << y;
		}
}

TEST_F(RenderingTest, BlitBetweenSurfacesAndOntoANonTargetSurfaceFails)
{
	Start(16, 16);
	std::vector<Pixel> pattern;
	RenderBackend_Surface *source = MakePatternSurface(4, 4, false, &pattern, false);
	RenderBackend_Surface *target = MakeSurface(8, 8, true);
	RenderBackend_Surface *static_surface = MakeSurface(8, 8, false);

	const RenderBackend_Rect all8 = Rect(0, 0, 8, 8);
	RenderBackend_ColourFill(target, &all8, 5, 5, 5);
	const RenderBackend_Rect all4 = Rect(0, 0, 4, 4);
	RenderBackend_Blit(source, &all4, target, 4, 4, false);
	const std::vector<Pixel> pixels = ReadPixels(RenderBackend_SDL2_GetRenderer(), RenderBackend_SDL2_GetSurfaceTexture(target), 8, 8);
	EXPECT_EQ(pixels[0], (Pixel{5, 5, 5, 0xFF}));
	EXPECT_EQ(pixels[4 * 8 + 4], pattern[0]);
	EXPECT_EQ(pixels[7 * 8 + 7], pattern[15]);

	testing::internal::CaptureStderr();
	RenderBackend_Blit(source, &all4, static_surface, 0, 0, false);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err.rfind("ERROR: Couldn't set current rendering target: ", 0), 0u) << err;
}

TEST_F(RenderingTest, GlyphsBlendTheTextColourByCoverage)
{
	Start(16, 4);
	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(8, 2);
	ASSERT_NE(atlas, nullptr);
	atlases.push_back(atlas);

	// Row 0: coverage 0, 255, 128, 64; row 1 (pitch 8, only 4 used): 255 everywhere.
	const unsigned char coverage[2 * 8] = {0, 255, 128, 64, 99, 99, 99, 99, 255, 255, 255, 255, 99, 99, 99, 99};
	RenderBackend_UploadGlyph(atlas, 0, 0, coverage, 4, 2, 8);

	FillFramebuffer(0, 0, 200);
	RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 255, 100, 0);
	RenderBackend_DrawGlyph(2, 1, 0, 0, 4, 2);

	const std::vector<Pixel> pixels = ReadFramebuffer();
	const Pixel background = {0, 0, 200, 0xFF};
	EXPECT_EQ(pixels[1 * 16 + 1], background);
	EXPECT_EQ(pixels[1 * 16 + 2], background);                 // coverage 0
	EXPECT_EQ(pixels[1 * 16 + 3], (Pixel{255, 100, 0, 0xFF})); // full coverage: the text colour
	EXPECT_TRUE(Near(pixels[1 * 16 + 4], Pixel{128, 50, 100, 0xFF}, 2)) << ToString(pixels[1 * 16 + 4]);
	EXPECT_TRUE(Near(pixels[1 * 16 + 5], Pixel{64, 25, 150, 0xFF}, 2)) << ToString(pixels[1 * 16 + 5]);
	EXPECT_EQ(pixels[1 * 16 + 6], background);
	for (int x = 2; x < 6; ++x)
		EXPECT_EQ(pixels[2 * 16 + x], (Pixel{255, 100, 0, 0xFF})) << x;
	EXPECT_EQ(pixels[3 * 16 + 2], background);

	// Another colour for the next text.
	RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 0, 255, 0);
	RenderBackend_DrawGlyph(10, 0, 1, 0, 1, 1);
	EXPECT_EQ(FramebufferPixel(10, 0), (Pixel{0, 255, 0, 0xFF}));
}

TEST_F(RenderingTest, GlyphsOntoASurfaceAndClippedAtEveryEdge)
{
	Start(8, 8);
	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(4, 4);
	ASSERT_NE(atlas, nullptr);
	atlases.push_back(atlas);

	// Columns 0 and 1 empty, 2 and 3 full.
	const unsigned char coverage[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
	RenderBackend_UploadGlyph(atlas, 0, 0, coverage, 4, 4, 4);
	// Uploads that reach past the atlas are cropped: this one only clears
	// atlas pixel (3, 3); the ones outside the atlas do nothing.
	const unsigned char empty[4 * 4] = {0};
	RenderBackend_UploadGlyph(atlas, 3, 3, empty, 4, 4, 4);
	RenderBackend_UploadGlyph(atlas, 4, 0, empty, 4, 4, 4);
	RenderBackend_UploadGlyph(atlas, 0, 100, empty, 4, 4, 4);
	RenderBackend_UploadGlyph(atlas, (size_t)-1, (size_t)-1, empty, 4, 4, 4);

	RenderBackend_Surface *text = MakeSurface(8, 8, true);
	const RenderBackend_Rect all = Rect(0, 0, 8, 8);
	RenderBackend_ColourFill(text, &all, 0, 0, 0);

	RenderBackend_PrepareToDrawGlyphs(atlas, text, 255, 255, 255);
	RenderBackend_DrawGlyph(-2, 0, 0, 0, 4, 4);              // left edge: atlas columns 2, 3 land on x = 0, 1
	RenderBackend_DrawGlyph(5, -3, 0, 0, 4, 4);              // top and right edges: atlas row 3, columns 0..2, on y = 0, x = 5..7
	RenderBackend_DrawGlyph(0, 6, 2, 0, 100, 100);           // a cell reaching past the atlas and the surface: rows 0..1 on y = 6..7
	RenderBackend_DrawGlyph(8, 8, 0, 0, 4, 4);               // outside: nothing
	RenderBackend_DrawGlyph(LONG_MIN, LONG_MAX, 0, 0, 4, 4); // far outside: nothing
	RenderBackend_DrawGlyph(0, 0, (size_t)-1, (size_t)-1, (size_t)-1, (size_t)-1);

	const std::vector<Pixel> pixels = ReadPixels(RenderBackend_SDL2_GetRenderer(), RenderBackend_SDL2_GetSurfaceTexture(text), 8, 8);
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 8; ++x)
		{
			const bool white = (x < 2 && y < 4 && !(x == 1 && y == 3)) // first glyph, without the cleared atlas pixel
				|| (x == 7 && y == 0)                                  // second glyph
				|| (x < 2 && y >= 6);                                  // third glyph
			const Pixel expected = white ? Pixel{255, 255, 255, 0xFF} : Pixel{0, 0, 0, 0};
			EXPECT_EQ(pixels[y * 8 + x], expected) << x << "," << y;
		}
}

TEST_F(RenderingTest, DrawGlyphWithoutAPreparedAtlasDoesNothing)
{
	Start(8, 8);
	FillFramebuffer(1, 1, 1);
	RenderBackend_DrawGlyph(0, 0, 0, 0, 4, 4);

	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(4, 4);
	ASSERT_NE(atlas, nullptr);
	RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 255, 255, 255);
	RenderBackend_DestroyGlyphAtlas(atlas); // the font ends while its atlas is still selected
	RenderBackend_DrawGlyph(0, 0, 0, 0, 4, 4);

	for (const Pixel &pixel : ReadFramebuffer())
		ASSERT_EQ(pixel, (Pixel{1, 1, 1, 0xFF}));
}

TEST_F(RenderingTest, RenderTargetResetMarksOnlyRenderTargetSurfacesLost)
{
	Start(16, 16);
	RenderBackend_Surface *target_a = MakeSurface(4, 4, true);
	RenderBackend_Surface *static_surface = MakeSurface(4, 4, false);
	RenderBackend_Surface *target_b = MakeSurface(4, 4, true);
	RenderBackend_Surface *target_c = MakeSurface(4, 4, true);

	EXPECT_FALSE(RenderBackend_IsSurfaceLost(target_a));
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(target_b));

	// Free one from the middle of the list: the list stays whole.
	Free(target_b);

	PushRenderTargetsReset();
	ASSERT_TRUE(Backend_SystemTask(true));

	EXPECT_TRUE(RenderBackend_IsSurfaceLost(target_a));
	EXPECT_TRUE(RenderBackend_IsSurfaceLost(target_c));
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(static_surface));
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(framebuffer)); // not in the list

	RenderBackend_RestoreSurface(target_a);
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(target_a));
	EXPECT_TRUE(RenderBackend_IsSurfaceLost(target_c));

	// Free the newest (the list head) and the oldest, then lose again.
	Free(target_c);
	Free(target_a);
	RenderBackend_Surface *target_d = MakeSurface(2, 2, true);
	RenderBackend_HandleRenderTargetLoss();
	EXPECT_TRUE(RenderBackend_IsSurfaceLost(target_d));
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(static_surface));
}

TEST_F(RenderingTest, CreateSurfaceFailsCleanly)
{
	Start(8, 8);
	EXPECT_EQ(RenderBackend_CreateSurface(0, 0, true), nullptr);
	EXPECT_EQ(RenderBackend_CreateSurface((size_t)INT_MAX + 1, 1, true), nullptr);

	testing::internal::CaptureStderr();
	EXPECT_EQ(RenderBackend_CreateGlyphAtlas(0, 0), nullptr);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err.rfind("ERROR: Couldn't create texture for renderer: ", 0), 0u) << err;
}

TEST_F(RenderingTest, InitFailureShowsTheFatalBox)
{
	testing::internal::CaptureStdout();
	RenderBackend_Surface *result = RenderBackend_Init("test", 0, 0, false);
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_EQ(result, nullptr);
	EXPECT_NE(out.find("INFO: ShowMessageBox - 'Fatal error (SDLTexture rendering backend)' - 'Could not create window: "), std::string::npos) << out;
	EXPECT_EQ(window, nullptr);
}

TEST_F(RenderingTest, FullscreenStartsWithoutFailing)
{
	framebuffer = RenderBackend_Init("test", 320, 240, true);
	ASSERT_NE(framebuffer, nullptr);
	framebuffer_width = 320;
	framebuffer_height = 240;
	ASSERT_TRUE(Backend_SystemTask(true));
	FillFramebuffer(1, 2, 3);
	RenderBackend_DrawScreen();
}

TEST_F(RenderingTest, FullscreenLetterboxesForTheScreenNotForTheAskedSize)
{
	// The dummy driver's screen is 1024 x 768; 320 x 240 is asked for.
	framebuffer = RenderBackend_Init("test", 320, 240, true);
	ASSERT_NE(framebuffer, nullptr);
	framebuffer_width = 320;
	framebuffer_height = 240;
	int width, height;
	ASSERT_EQ(SDL_GetRendererOutputSize(RenderBackend_SDL2_GetRenderer(), &width, &height), 0);
	ASSERT_EQ(width, 1024);
	ASSERT_EQ(height, 768);

	// Before any event the picture fills the screen (same shape), drawn from
	// a linearly filtered 960 x 720 copy; for the asked size it would be a
	// plain 640 x 480.
	const SDL_Rect rect = RenderBackend_SDL2_GetWindowRect();
	EXPECT_EQ(rect.x, 0);
	EXPECT_EQ(rect.y, 0);
	EXPECT_EQ(rect.w, 1024);
	EXPECT_EQ(rect.h, 768);
	SDL_Texture *upscaled = RenderBackend_SDL2_GetUpscaledFramebufferTexture();
	ASSERT_NE(upscaled, nullptr);
	ASSERT_EQ(SDL_QueryTexture(upscaled, nullptr, nullptr, &width, &height), 0);
	EXPECT_EQ(width, 960);
	EXPECT_EQ(height, 720);
}
