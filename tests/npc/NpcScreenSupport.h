// Whole-program helpers of the NPC tests on the built demo data: booting the
// game in a module folder of its own, taking one presented frame with its
// drawing operations, and finding an NPC's sprite in it.
#pragma once

#include <string>
#include <vector>

#include "Headless.h"
#include "NpChar.h"

namespace npctest
{

// GameEntry in a fresh module folder named `name` with the built data.
int BootGame(const std::string &name);

// A presented frame: the framebuffer's RGB, the drawing operations that made
// it, and the RGBA of each blit's source as it was then.
struct DrawnFrame
{
	int magnification = 0;
	const RenderBackend_Surface *framebuffer = nullptr;
	size_t width = 0, height = 0;
	int camera_x = 0, camera_y = 0;
	std::vector<headless::DrawOp> ops;
	std::vector<std::vector<unsigned char>> sources;
	std::vector<size_t> source_widths;
	std::vector<unsigned char> rgb;
};

// The frame just presented (call it from the present hook).
DrawnFrame TakeDrawnFrame();

// Where an NPC's sprite is in a frame, and how much of its sheet it shows.
struct SpriteSeen
{
	int screen_x = 0, screen_y = 0; // game pixels
	bool blitted = false;           // a blit of its rect to its position
	int area = 0;                   // pixels of its rect
	int same_source = 0;            // of those, the blit's source equal to the sheet
	int painted = 0;                // of those, not black (transparent) on the sheet
	int shown = 0;                  // of the painted ones, shown in the framebuffer
};

// The NPC's rect looked up in the frame against its sheet (RGB, 3 bytes a
// pixel, rows of `sheet_width`).
SpriteSeen FindSprite(const DrawnFrame &frame, const NPCHAR &npc, const std::vector<unsigned char> &sheet,
	size_t sheet_width);

} // namespace npctest
