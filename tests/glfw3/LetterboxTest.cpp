// Where the OpenGL renderer puts the framebuffer in the window: the whole
// factor, the centred picture and whether an upscaled buffer is needed.

#include <string>

#include <gtest/gtest.h>

#include "backends/Letterbox.h"

TEST(Glfw3LetterboxTest, WindowSizes)
{
	struct Row
	{
		size_t window_width, window_height, framebuffer_width, framebuffer_height;
		size_t factor;
		int left, top, width, height;
		bool upscaled;
	};
	const Row rows[] = {
		// An exact multiple is drawn straight.
		{640, 480, 320, 240, 2, 0, 0, 640, 480, false},
		// min(6, 5) = 5; 1440 x 1080 at left 240 is no multiple: 1600 x 1200 upscaled buffer.
		{1920, 1080, 320, 240, 5, 240, 0, 1440, 1080, true},
		// (100 + 160) / 320 = 0 becomes 1; 100 x 75 centred vertically.
		{100, 100, 320, 240, 1, 0, 12, 100, 75, true},
		// The magnification-2 framebuffer on a full-HD screen.
		{1920, 1080, 640, 480, 2, 240, 0, 1440, 1080, true},
		// Tall window: letterboxed top and bottom at a whole factor.
		{960, 1000, 320, 240, 3, 0, 140, 960, 720, false},
	};

	for (const Row &row : rows)
	{
		SCOPED_TRACE(std::to_string(row.window_width) + "x" + std::to_string(row.window_height) + " window");
		const RenderBackend_Letterbox box = RenderBackend_ComputeLetterbox(row.window_width, row.window_height, row.framebuffer_width, row.framebuffer_height);
		EXPECT_EQ(box.scale, row.factor);
		EXPECT_EQ(box.x, row.left);
		EXPECT_EQ(box.y, row.top);
		EXPECT_EQ(box.width, row.width);
		EXPECT_EQ(box.height, row.height);
		EXPECT_EQ(box.upscaled, row.upscaled);
		EXPECT_EQ(box.upscaled_width, row.framebuffer_width * row.factor);
		EXPECT_EQ(box.upscaled_height, row.framebuffer_height * row.factor);
	}
}
