/*
 * Runs the whole game program from a test, copies out what one frame drew, and searches that copy
 * for an NPC's sprite. TakeDrawnFrame reads the live globals and the draw log, while FindSprite
 * takes the camera, scale and pixels from the copy. The NPC and its sheet come from the caller, so
 * the NPC's fields must still be those the frame was drawn with.
 */
#include "NpcScreenSupport.h"

#include <gtest/gtest.h>

#include "Draw.h"
#include "Frame.h"

namespace npctest
{

int BootGame(const std::string &name)
{
	const std::string module = headless::MakeModuleFolder(name);
	EXPECT_FALSE(module.empty());
	std::string program = module + "/game";
	// The argument goes through a writable, null-terminated buffer because argv holds char *, not
	// const char *.
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	return GameEntry(1, argv);
}

DrawnFrame TakeDrawnFrame()
{
	DrawnFrame frame;
	frame.magnification = mag;
	frame.framebuffer = headless::Framebuffer();
	headless::FramebufferSize(&frame.width, &frame.height);
	frame.camera_x = gFrame.x;
	frame.camera_y = gFrame.y;
	frame.ops = headless::DrawLog();
	for (const headless::DrawOp &op : frame.ops)
	{
		size_t width = 0, height = 0;
		const bool blit = op.kind == headless::DrawKind::Blit && headless::SurfaceSize(op.source, &width, &height);
		// An entry is pushed for non-blits too, empty and with width 0, so index k means the same
		// operation in ops, sources and source_widths.
		frame.sources.push_back(blit ? headless::SurfaceRGBA(op.source) : std::vector<unsigned char>());
		frame.source_widths.push_back(width);
	}
	frame.rgb = headless::FramebufferRGB();
	return frame;
}

SpriteSeen FindSprite(const DrawnFrame &frame, const NPCHAR &npc, const std::vector<unsigned char> &sheet,
	size_t sheet_width)
{
	SpriteSeen seen;
	const int scale = frame.magnification;
	const RECT &r = npc.rect;
	const int side = npc.direction == 0 ? npc.view_box.front : npc.view_box.back;
	// NPC and camera are divided separately, each dropping its fraction: 0x400 against camera
	// 0x300 gives 2 - 1 = 1, while dividing the difference would give 0.
	seen.screen_x = (npc.x - side) / 0x200 - frame.camera_x / 0x200;
	seen.screen_y = (npc.y - npc.view_box.top) / 0x200 - frame.camera_y / 0x200;
	seen.area = (r.right - r.left) * (r.bottom - r.top);

	size_t found = frame.ops.size();
	// There is no break, so the last matching blit wins; ops.size() means none matched.
	for (size_t k = 0; k < frame.ops.size(); ++k)
	{
		const headless::DrawOp &op = frame.ops[k];
		if (op.kind == headless::DrawKind::Blit && op.destination == frame.framebuffer && op.x == seen.screen_x * scale && op.y == seen.screen_y * scale && op.rect.left == r.left * scale && op.rect.top == r.top * scale && op.rect.right == r.right * scale && op.rect.bottom == r.bottom * scale)
			found = k;
	}
	if (found == frame.ops.size())
		return seen;
	const std::vector<unsigned char> &source = frame.sources[found];
	const size_t source_width = frame.source_widths[found];
	// Buffers too small for the rect end the search with blitted still false, before the loops
	// index them.
	if (source.size() < static_cast<size_t>(r.bottom * scale) * source_width * 4 || sheet.size() < static_cast<size_t>(r.bottom) * sheet_width * 3 || static_cast<size_t>(r.right) > sheet_width)
		return seen;
	seen.blitted = true;
	for (int y = r.top; y < r.bottom; ++y)
	{
		for (int x = r.left; x < r.right; ++x)
		{
			const unsigned char *s = &sheet[(static_cast<size_t>(y) * sheet_width + static_cast<size_t>(x)) * 3];
			// Only the top-left pixel of each magnified block is compared.
			const unsigned char *src =
				&source[(static_cast<size_t>(y) * scale * source_width + static_cast<size_t>(x) * scale) * 4];
			if (src[0] == s[0] && src[1] == s[1] && src[2] == s[2])
				++seen.same_source;
			if (s[0] == 0 && s[1] == 0 && s[2] == 0)
				continue;
			++seen.painted;
			const int fx = (seen.screen_x + x - r.left) * scale;
			const int fy = (seen.screen_y + y - r.top) * scale;
			// Pixels off the screen stay counted as painted but not as shown, so a clipped sprite
			// has shown below painted.
			if (fx < 0 || fy < 0 || fx >= static_cast<int>(frame.width) || fy >= static_cast<int>(frame.height))
				continue;
			const unsigned char *f = &frame.rgb[(static_cast<size_t>(fy) * frame.width + static_cast<size_t>(fx)) * 3];
			if (f[0] == s[0] && f[1] == s[1] && f[2] == s[2])
				++seen.shown;
		}
	}
	return seen;
}

} // namespace npctest
