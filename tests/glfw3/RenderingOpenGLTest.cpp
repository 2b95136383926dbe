// The OpenGL 3 renderer on a real context (an X display, e.g. Xvfb with
// Mesa's software rasteriser). Pixels are read back from the textures.
// Without a display every test is skipped.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <glad/gl.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "RenderingFrameTest.h"
#include "backends/Platform.h"
#include "backends/Rendering.h"
#include "backends/glfw3/RenderingInternal.h"
#include "backends/glfw3/Window.h"

namespace
{

// Every library loaded by then (the OpenGL driver and the X libraries that
// GLFW opens) stays loaded, so that what they leave behind at exit (reported
// by the leak checker in sanitizer builds) is still named by its library.
int KeepLoaded(struct dl_phdr_info *info, size_t size, void *data)
{
	(void)size;
	(void)data;
	if (info->dlpi_name != NULL && info->dlpi_name[0] != '\0')
		dlopen(info->dlpi_name, RTLD_NOW | RTLD_NODELETE | RTLD_NOLOAD);
	return 0;
}

void KeepOpenGLLibrariesLoaded()
{
	dl_iterate_phdr(KeepLoaded, NULL);
}

// What the window's own framebuffer held when the frame was presented: a
// linker wrap of the present call reads it back first.
std::vector<unsigned char> presented_rgb;
int presented_width, presented_height;

} // namespace

extern "C" {
void __real__Z28WindowBackend_OpenGL_Displayv();
void __wrap__Z28WindowBackend_OpenGL_Displayv()
{
	glfwGetFramebufferSize(window, &presented_width, &presented_height);
	presented_rgb.assign((size_t)presented_width * (size_t)presented_height * 3, 0);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, presented_width, presented_height, GL_RGB, GL_UNSIGNED_BYTE, presented_rgb.data());
	__real__Z28WindowBackend_OpenGL_Displayv();
}
}

namespace
{

RenderBackend_Rect Rect(long long left, long long top, long long right, long long bottom)
{
	RenderBackend_Rect rect = {left, top, right, bottom};
	return rect;
}

struct RGB
{
	unsigned char r, g, b;
	bool operator==(const RGB &other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream &operator<<(std::ostream &stream, const RGB &pixel)
{
	return stream << "(" << (int)pixel.r << ", " << (int)pixel.g << ", " << (int)pixel.b << ")";
}

RGB PixelAt(const std::vector<unsigned char> &rgb, size_t width, size_t x, size_t y)
{
	const unsigned char *pixel = &rgb[(y * width + x) * 3];
	return RGB{pixel[0], pixel[1], pixel[2]};
}

// Draw calls seen by the loader's after-call hook; errors still go to the
// renderer's own hook.
unsigned long draw_calls;

void CountingHook(void *ret, const char *name, GLADapiproc apiproc, int len_args, ...)
{
	if (std::string(name) == "glDrawArrays")
		++draw_calls;
	RenderBackend_OpenGL3_PostGLCallCallback(ret, name, apiproc, len_args);
}

class OpenGLRenderingTest : public ::testing::Test
{
protected:
	RenderBackend_Surface *framebuffer = NULL;
	bool platform = false;

	void SetUp() override
	{
		const char *display = getenv("DISPLAY");
		if (display == NULL || display[0] == '\0')
			GTEST_SKIP() << "no X display: run it in one, e.g. through tests/glfw3/in_xvfb.sh --screen 1280x1024x24";

		ASSERT_TRUE(Backend_Init(NULL, NULL));
		platform = true;
		framebuffer = RenderBackend_Init("test", kFrameWidth, kFrameHeight, false);
		ASSERT_NE(framebuffer, nullptr);
		KeepOpenGLLibrariesLoaded();
		gladSetGLPostCallback(CountingHook);
		draw_calls = 0;
	}

	void TearDown() override
	{
		if (framebuffer != NULL)
			RenderBackend_Deinit();
		if (platform)
			Backend_Deinit();
	}

	std::vector<unsigned char> Read(RenderBackend_Surface *surface)
	{
		std::vector<unsigned char> rgb;
		EXPECT_TRUE(RenderBackend_OpenGL3_ReadSurface(surface, &rgb));
		return rgb;
	}

	RGB FramebufferPixel(size_t x, size_t y)
	{
		return PixelAt(Read(framebuffer), kFrameWidth, x, y);
	}

	// A surface of one colour.
	RenderBackend_Surface *SolidSurface(size_t width, size_t height, unsigned char red, unsigned char green, unsigned char blue)
	{
		RenderBackend_Surface *surface = RenderBackend_CreateSurface(width, height, false);
		EXPECT_NE(surface, nullptr);
		std::vector<unsigned char> image(width * height * 3);
		for (size_t i = 0; i < width * height; ++i)
		{
			image[i * 3 + 0] = red;
			image[i * 3 + 1] = green;
			image[i * 3 + 2] = blue;
		}
		RenderBackend_UploadSurface(surface, image.data(), width, height);
		return surface;
	}

	unsigned long DrawCallsOfFlush()
	{
		RenderBackend_OpenGL3_Flush();
		const unsigned long count = draw_calls;
		draw_calls = 0;
		return count;
	}
};

std::string RunDump(const char *program, const std::string &output)
{
	const std::string command = std::string("'") + program + "' '" + output + "'";
	const int status = std::system(command.c_str());
	return status == 0 ? std::string() : command + " failed with status " + std::to_string(status);
}

struct Difference
{
	size_t count = 0;
	size_t outside_partial_coverage = 0;
	int largest = 0;
	std::string first;
};

Difference Compare(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
	Difference result;
	for (size_t y = 0; y < kFrameHeight; ++y)
		for (size_t x = 0; x < kFrameWidth; ++x)
		{
			const RGB pa = PixelAt(a, kFrameWidth, x, y);
			const RGB pb = PixelAt(b, kFrameWidth, x, y);
			if (pa == pb)
				continue;
			++result.count;
			if (!IsPartialCoveragePixel(x, y))
				++result.outside_partial_coverage;
			const int channels[3] = {abs(pa.r - pb.r), abs(pa.g - pb.g), abs(pa.b - pb.b)};
			for (int channel : channels)
				if (channel > result.largest)
					result.largest = channel;
			if (result.first.empty())
			{
				std::ostringstream text;
				text << "first at (" << x << ", " << y << "): " << pa << " vs " << pb;
				result.first = text.str();
			}
		}
	return result;
}

TEST_F(OpenGLRenderingTest, FrameMatchesTheSdl2AndHeadlessRenderers)
{
	FrameResources resources = FrameResources();
	ASSERT_TRUE(DrawComparisonFrame(framebuffer, &resources));
	const std::vector<unsigned char> opengl = Read(framebuffer);
	FreeComparisonFrame(&resources);

	const std::string folder = std::string(RENDERING_SCRATCH) + "/";
	const std::string sdl2_file = folder + "frame-sdl2-" + std::to_string(getpid()) + ".rgb";
	const std::string headless_file = folder + "frame-headless-" + std::to_string(getpid()) + ".rgb";
	ASSERT_EQ(RunDump(RENDERING_FRAME_SDL2, sdl2_file), "");
	ASSERT_EQ(RunDump(RENDERING_FRAME_HEADLESS, headless_file), "");
	std::vector<unsigned char> sdl2, headless_rgb;
	ASSERT_TRUE(ReadFrameFile(sdl2_file, &sdl2));
	ASSERT_TRUE(ReadFrameFile(headless_file, &headless_rgb));
	remove(sdl2_file.c_str());
	remove(headless_file.c_str());

	// What the frame must show, whichever renderer drew it.
	const RGB background = {16, 32, 48};
	struct Expected
	{
		size_t x, y;
		RGB pixel;
	} const expected[] = {
		{4, 4, {0, 0, 0}},   // opaque copy writes black
		{5, 4, {0, 0, 1}},   // nearly black stays a colour
		{40, 4, background}, // keyed copy skips black
		{41, 4, {0, 0, 1}},
		{42, 4, {24, 20, 27}}, // sheet (2, 0)
		{88, 4, background},   // source clipped at the sheet's right edge
		{125, 8, {0, 0, 1}},   // source clipped at its left and top: (0, 0) lands at (124, 8)
		{124, 9, {10, 31, 4}},
		{123, 8, background},
		{0, 230, background}, // destination clipped: sheet (5, 0) at (0, 230), black
		{0, 231, {45, 31, 69}},
		{60, 60, background}, // upside-down rectangle draws nothing
		{210, 20, {0, 0, 0}}, // black fill
		{319, 239, {255, 0, 0}},
		{45, 55, background},              // empty fill
		{150, 100, background},            // keyed copy of the target's black corner
		{210, 100, {0, 0, 0}},             // opaque copy of it
		{158 + 2, 108 + 0, {24, 20, 27}},  // sheet inside the target
		{180 + 3, 120 + 0, {0, 255, 255}}, // glyph drawn into the target
		{10, 200, {255, 255, 0}},          // text, full coverage
		{11, 201, background},             // text, no coverage
	};
	for (const Expected &row : expected)
	{
		EXPECT_EQ(PixelAt(opengl, kFrameWidth, row.x, row.y), row.pixel) << "OpenGL at (" << row.x << ", " << row.y << ")";
		EXPECT_EQ(PixelAt(headless_rgb, kFrameWidth, row.x, row.y), row.pixel) << "headless at (" << row.x << ", " << row.y << ")";
	}

	// Pixel by pixel: identical except where text is blended with partial
	// coverage, where the back ends may round one step apart.
	struct Pair
	{
		const char *names;
		const std::vector<unsigned char> *a, *b;
	} const pairs[] = {
		{"OpenGL / headless", &opengl, &headless_rgb},
		{"OpenGL / SDL2", &opengl, &sdl2},
		{"SDL2 / headless", &sdl2, &headless_rgb},
	};
	for (const Pair &pair : pairs)
	{
		const Difference difference = Compare(*pair.a, *pair.b);
		printf("%s: %zu pixels differ, largest channel difference %d %s\n", pair.names, difference.count, difference.largest, difference.first.c_str());
		EXPECT_EQ(difference.outside_partial_coverage, 0u) << pair.names << ": " << difference.first;
		EXPECT_LE(difference.largest, 1) << pair.names << ": " << difference.first;
	}
}

// How many draw calls a run of operations makes.
enum Step
{
	BLIT_A,
	BLIT_A_KEYED,
	BLIT_B,
	BLIT_A_TO_TARGET,
	FILL_RED,
	FILL_BLUE,
	GLYPHS_YELLOW,
	GLYPHS_WHITE
};

TEST_F(OpenGLRenderingTest, OneDrawCallPerRunOfTheSameState)
{
	RenderBackend_Surface *sheet_a = SolidSurface(16, 16, 10, 20, 30);
	RenderBackend_Surface *sheet_b = SolidSurface(16, 16, 40, 50, 60);
	RenderBackend_Surface *target = SolidSurface(32, 32, 70, 80, 90);
	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(8, 8);
	ASSERT_NE(atlas, nullptr);
	const std::vector<unsigned char> coverage(64, 255);
	RenderBackend_UploadGlyph(atlas, 0, 0, coverage.data(), 8, 8, 8);

	struct Case
	{
		const char *name;
		std::vector<Step> steps;
		unsigned long draw_calls;
	} const cases[] = {
		{"two blits from one sheet", {BLIT_A, BLIT_A}, 1},
		{"a fill between them", {BLIT_A, FILL_RED, BLIT_A}, 3},
		{"keyed and opaque", {BLIT_A, BLIT_A_KEYED, BLIT_A}, 3},
		{"two sheets in turn", {BLIT_A, BLIT_B, BLIT_A}, 3},
		{"another destination", {BLIT_A, BLIT_A_TO_TARGET}, 2},
		{"fills of one colour", {FILL_RED, FILL_RED, FILL_RED}, 1},
		{"fills of two colours", {FILL_RED, FILL_BLUE}, 2},
		{"text of one colour", {GLYPHS_YELLOW, GLYPHS_YELLOW}, 1},
		{"text of two colours", {GLYPHS_YELLOW, GLYPHS_WHITE}, 2},
	};

	const RenderBackend_Rect cell = Rect(0, 0, 8, 8);
	for (const Case &test : cases)
	{
		DrawCallsOfFlush();
		// A state no case starts with, so every case begins a new batch.
		RenderBackend_ColourFill(framebuffer, &cell, 1, 2, 3);
		DrawCallsOfFlush();

		long x = 0;
		for (Step step : test.steps)
		{
			x += 8;
			switch (step)
			{
			case BLIT_A: RenderBackend_Blit(sheet_a, &cell, framebuffer, x, 0, false); break;
			case BLIT_A_KEYED: RenderBackend_Blit(sheet_a, &cell, framebuffer, x, 0, true); break;
			case BLIT_B: RenderBackend_Blit(sheet_b, &cell, framebuffer, x, 0, false); break;
			case BLIT_A_TO_TARGET: RenderBackend_Blit(sheet_a, &cell, target, 0, 0, false); break;
			case FILL_RED:
			{
				const RenderBackend_Rect box = Rect(x, 0, x + 8, 8);
				RenderBackend_ColourFill(framebuffer, &box, 255, 0, 0);
				break;
			}
			case FILL_BLUE:
			{
				const RenderBackend_Rect box = Rect(x, 0, x + 8, 8);
				RenderBackend_ColourFill(framebuffer, &box, 0, 0, 255);
				break;
			}
			case GLYPHS_YELLOW:
				RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 255, 255, 0);
				RenderBackend_DrawGlyph(x, 0, 0, 0, 8, 8);
				break;
			case GLYPHS_WHITE:
				RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 255, 255, 255);
				RenderBackend_DrawGlyph(x, 0, 0, 0, 8, 8);
				break;
			}
		}
		EXPECT_EQ(DrawCallsOfFlush(), test.draw_calls) << test.name;
	}

	// Many copies from one sheet are still one call.
	for (long i = 0; i < 300; ++i)
		RenderBackend_Blit(sheet_a, &cell, framebuffer, i % 300, i % 200, true);
	EXPECT_EQ(DrawCallsOfFlush(), 1u);

	RenderBackend_DestroyGlyphAtlas(atlas);
	RenderBackend_FreeSurface(target);
	RenderBackend_FreeSurface(sheet_b);
	RenderBackend_FreeSurface(sheet_a);
}

TEST_F(OpenGLRenderingTest, BatchGrowsByDoublingAndKeepsItsSize)
{
	RenderBackend_Surface *sheet = SolidSurface(4, 4, 9, 9, 9);
	const RenderBackend_Rect cell = Rect(0, 0, 1, 1);
	RenderBackend_OpenGL3_Flush();

	for (long i = 0; i < 256; ++i)
		RenderBackend_Blit(sheet, &cell, framebuffer, i % 320, 0, false);
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCount(), 256u);
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCapacity(), 256u);

	RenderBackend_Blit(sheet, &cell, framebuffer, 0, 1, false);
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCount(), 257u);
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCapacity(), 512u);

	RenderBackend_OpenGL3_Flush();
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCount(), 0u);
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCapacity(), 512u);
	EXPECT_EQ(FramebufferPixel(255, 0), (RGB{9, 9, 9}));

	RenderBackend_FreeSurface(sheet);
}

TEST_F(OpenGLRenderingTest, WindowSizesLetterboxAndUpscale)
{
	struct Case
	{
		size_t window_width, window_height;
		RenderBackend_Rect picture;
		bool upscaled;
		size_t upscaled_width, upscaled_height;
	} const cases[] = {
		{640, 480, {0, 0, 640, 480}, false, 0, 0},
		{1920, 1080, {240, 0, 1680, 1080}, true, 1600, 1200},
		{100, 100, {0, 12, 100, 87}, true, 320, 240},
		{320, 240, {0, 0, 320, 240}, false, 0, 0},
	};

	for (const Case &test : cases)
	{
		RenderBackend_HandleWindowResize(test.window_width, test.window_height);
		const RenderBackend_Rect picture = RenderBackend_OpenGL3_GetWindowRect();
		EXPECT_EQ(picture.left, test.picture.left) << test.window_width << "x" << test.window_height;
		EXPECT_EQ(picture.top, test.picture.top) << test.window_width << "x" << test.window_height;
		EXPECT_EQ(picture.right, test.picture.right) << test.window_width << "x" << test.window_height;
		EXPECT_EQ(picture.bottom, test.picture.bottom) << test.window_width << "x" << test.window_height;

		RenderBackend_Surface *upscaled = RenderBackend_OpenGL3_GetUpscaledFramebuffer();
		ASSERT_EQ(upscaled != NULL, test.upscaled) << test.window_width << "x" << test.window_height;
		if (upscaled != NULL)
		{
			size_t width = 0, height = 0;
			ASSERT_TRUE(RenderBackend_OpenGL3_GetSurfaceSize(upscaled, &width, &height));
			EXPECT_EQ(width, test.upscaled_width);
			EXPECT_EQ(height, test.upscaled_height);
			GLint filter = 0;
			glBindTexture(GL_TEXTURE_2D, RenderBackend_OpenGL3_GetSurfaceTexture(upscaled));
			glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
			glBindTexture(GL_TEXTURE_2D, 0);
			EXPECT_EQ(filter, GL_LINEAR);
		}

		// Presenting through either path raises no OpenGL error and leaves
		// the framebuffer as it was.
		const RenderBackend_Rect box = Rect(0, 0, 10, 10);
		RenderBackend_ColourFill(framebuffer, &box, 1, 2, 3);
		testing::internal::CaptureStderr();
		RenderBackend_DrawScreen();
		RenderBackend_DrawScreen();
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(FramebufferPixel(9, 9), (RGB{1, 2, 3}));
	}
}

// The window pixel (x, y), counted from the window's top-left corner.
RGB WindowPixel(int x, int y)
{
	return PixelAt(presented_rgb, (size_t)presented_width, (size_t)x, (size_t)(presented_height - 1 - y));
}

bool ResizeWindow(int width, int height)
{
	glfwSetWindowSize(window, width, height);
	int actual_width = 0, actual_height = 0;
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		glfwWaitEventsTimeout(0.05);
		glfwGetFramebufferSize(window, &actual_width, &actual_height);
		if (actual_width == width && actual_height == height)
		{
			RenderBackend_HandleWindowResize((size_t)width, (size_t)height);
			return true;
		}
	}
	return false;
}

TEST_F(OpenGLRenderingTest, WindowShowsTheFramebufferUprightScaledAndLetterboxed)
{
	// Blue, the top-left quarter red, the first pixel green.
	const RenderBackend_Rect all = Rect(0, 0, (long long)kFrameWidth, (long long)kFrameHeight);
	const RenderBackend_Rect quarter = Rect(0, 0, (long long)kFrameWidth / 2, (long long)kFrameHeight / 2);
	const RenderBackend_Rect first = Rect(0, 0, 1, 1);
	RenderBackend_ColourFill(framebuffer, &all, 0, 0, 255);
	RenderBackend_ColourFill(framebuffer, &quarter, 255, 0, 0);
	RenderBackend_ColourFill(framebuffer, &first, 0, 255, 0);

	const RGB red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255}, black = {0, 0, 0};

	// Twice the size: every framebuffer pixel becomes a 2 x 2 block.
	// (The drawable takes its new size with the first present after a resize,
	// so each size is presented twice and the second frame is looked at.)
	ASSERT_TRUE(ResizeWindow(640, 480));
	RenderBackend_DrawScreen();
	RenderBackend_DrawScreen();
	ASSERT_EQ(presented_width, 640);
	EXPECT_EQ(WindowPixel(0, 0), green);
	EXPECT_EQ(WindowPixel(1, 1), green);
	EXPECT_EQ(WindowPixel(2, 0), red);
	EXPECT_EQ(WindowPixel(319, 239), red);
	EXPECT_EQ(WindowPixel(320, 240), blue);
	EXPECT_EQ(WindowPixel(639, 479), blue);

	// Three times the size, presented without drawing anything new: the
	// picture follows the new size.
	ASSERT_TRUE(ResizeWindow(960, 720));
	RenderBackend_DrawScreen();
	RenderBackend_DrawScreen();
	ASSERT_EQ(presented_width, 960);
	EXPECT_EQ(WindowPixel(2, 2), green);
	EXPECT_EQ(WindowPixel(3, 0), red);
	EXPECT_EQ(WindowPixel(959, 719), blue);

	// 1000 x 700: scale 3 (960 x 720), shown 933 x 700 at x 33 through the
	// linearly filtered upscaled copy, black bars left and right.
	ASSERT_TRUE(ResizeWindow(1000, 700));
	ASSERT_NE(RenderBackend_OpenGL3_GetUpscaledFramebuffer(), nullptr);
	RenderBackend_DrawScreen();
	RenderBackend_DrawScreen();
	ASSERT_EQ(presented_width, 1000);
	EXPECT_EQ(WindowPixel(10, 350), black);
	EXPECT_EQ(WindowPixel(32, 350), black);
	EXPECT_EQ(WindowPixel(990, 350), black);
	EXPECT_EQ(WindowPixel(267, 176), red);
	EXPECT_EQ(WindowPixel(734, 526), blue);
	// Where red meets blue the filter mixes them.
	const RGB edge = WindowPixel(499, 176);
	EXPECT_GT(edge.r, 64);
	EXPECT_GT(edge.b, 64);
}

TEST_F(OpenGLRenderingTest, TheHookLogsOpenGLErrorsOnce)
{
	struct Case
	{
		void (*provoke)();
		const char *line;
	} const cases[] = {
		{[] { glBindTexture(GL_TEXTURE_2D, 0x7FFFFFF0u); }, "ERROR: Error 1282 in glBindTexture: The specified operation is not allowed in the current state\n"},
		{[] { glEnable(0x1234); }, "ERROR: Error 1280 in glEnable: An unacceptable value was specified for enumerated argument\n"},
		{[] { glViewport(0, 0, -1, -1); }, "ERROR: Error 1281 in glViewport: A numeric argument is out of range\n"},
	};

	for (const Case &test : cases)
	{
		testing::internal::CaptureStderr();
		test.provoke();
		EXPECT_EQ(testing::internal::GetCapturedStderr(), test.line);
		EXPECT_EQ(glad_glGetError(), (GLenum)GL_NO_ERROR);
	}
	glViewport(0, 0, (GLsizei)kFrameWidth, (GLsizei)kFrameHeight);
}

TEST_F(OpenGLRenderingTest, PendingQuadsAreDrawnBeforeTheirTextureGoes)
{
	RenderBackend_Surface *sheet = SolidSurface(8, 8, 200, 10, 10);
	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(8, 8);
	ASSERT_NE(atlas, nullptr);
	const std::vector<unsigned char> coverage(64, 255);
	RenderBackend_UploadGlyph(atlas, 0, 0, coverage.data(), 8, 8, 8);

	const RenderBackend_Rect cell = Rect(0, 0, 8, 8);
	RenderBackend_Blit(sheet, &cell, framebuffer, 0, 0, false);
	RenderBackend_FreeSurface(sheet);
	RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 0, 0, 255);
	RenderBackend_DrawGlyph(8, 0, 0, 0, 8, 8);
	RenderBackend_DestroyGlyphAtlas(atlas);

	// A new texture may take a freed name; it must start its own batch.
	RenderBackend_Surface *next = SolidSurface(8, 8, 10, 200, 10);
	RenderBackend_Blit(next, &cell, framebuffer, 16, 0, false);

	EXPECT_EQ(FramebufferPixel(4, 4), (RGB{200, 10, 10}));
	EXPECT_EQ(FramebufferPixel(12, 4), (RGB{0, 0, 255}));
	EXPECT_EQ(FramebufferPixel(20, 4), (RGB{10, 200, 10}));

	// Glyphs after their atlas or destination went are dropped.
	RenderBackend_DrawGlyph(24, 0, 0, 0, 8, 8);
	EXPECT_EQ(RenderBackend_OpenGL3_GetBatchCount(), 0u);

	RenderBackend_FreeSurface(next);
}

TEST_F(OpenGLRenderingTest, UploadsAndGlyphsPastTheEdgeAreCropped)
{
	// A glyph image wider than the room left in the atlas and with rows
	// farther apart than its width: only the part inside is stored.
	RenderBackend_GlyphAtlas *atlas = RenderBackend_CreateGlyphAtlas(8, 4);
	ASSERT_NE(atlas, nullptr);
	const std::vector<unsigned char> clear(8 * 4, 0);
	RenderBackend_UploadGlyph(atlas, 0, 0, clear.data(), 8, 4, 8);
	const size_t pitch = 13;
	std::vector<unsigned char> coverage(pitch * 6, 0);
	for (size_t y = 0; y < 6; ++y)
		for (size_t x = 0; x < 6; ++x)
			coverage[y * pitch + x] = 255;
	RenderBackend_UploadGlyph(atlas, 5, 2, coverage.data(), 6, 6, pitch);
	RenderBackend_UploadGlyph(atlas, 8, 0, coverage.data(), 6, 6, pitch);

	const RenderBackend_Rect box = Rect(0, 0, 16, 8);
	RenderBackend_ColourFill(framebuffer, &box, 50, 50, 50);
	RenderBackend_PrepareToDrawGlyphs(atlas, framebuffer, 255, 255, 255);
	RenderBackend_DrawGlyph(0, 0, 0, 0, 100, 100); // the cell is clipped to the atlas

	const RGB white = {255, 255, 255};
	const RGB grey = {50, 50, 50};
	EXPECT_EQ(FramebufferPixel(5, 2), white);
	EXPECT_EQ(FramebufferPixel(7, 3), white);
	EXPECT_EQ(FramebufferPixel(4, 2), grey);
	EXPECT_EQ(FramebufferPixel(5, 1), grey);
	EXPECT_EQ(FramebufferPixel(8, 2), grey); // beyond the atlas: nothing drawn
	EXPECT_EQ(FramebufferPixel(5, 4), grey);

	RenderBackend_DestroyGlyphAtlas(atlas);
}

TEST_F(OpenGLRenderingTest, SurfacesAreNeverLost)
{
	RenderBackend_Surface *surface = SolidSurface(4, 4, 30, 60, 90);
	RenderBackend_HandleRenderTargetLoss();
	EXPECT_FALSE(RenderBackend_IsSurfaceLost(surface));
	RenderBackend_RestoreSurface(surface);
	EXPECT_EQ(PixelAt(Read(surface), 4, 3, 3), (RGB{30, 60, 90}));
	RenderBackend_FreeSurface(surface);
}

} // namespace
