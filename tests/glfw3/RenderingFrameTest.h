// One frame of drawing operations that every renderer back end must draw
// alike: opaque and colour-keyed copies (clipped at every edge), fills
// (black among them), a render target and text. It calls only the
// RenderBackend_ family, so the same source is built against each back end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "backends/Rendering.h"

constexpr size_t kFrameWidth = 320;
constexpr size_t kFrameHeight = 240;

struct FrameResources
{
	RenderBackend_Surface *sheet;
	RenderBackend_Surface *target;
	RenderBackend_GlyphAtlas *atlas;
};

// Draws the frame into `framebuffer`; `resources` receives what it made.
// False when a surface or the atlas could not be made.
bool DrawComparisonFrame(RenderBackend_Surface *framebuffer, FrameResources *resources);
void FreeComparisonFrame(FrameResources *resources);

// Framebuffer pixels where text is blended with a coverage strictly between
// 0 and 255 (the only pixels whose value depends on how a back end rounds).
bool IsPartialCoveragePixel(size_t x, size_t y);

// The frame's RGB bytes (kFrameWidth x kFrameHeight x 3) to and from a file.
bool WriteFrameFile(const std::string &path, const std::vector<unsigned char> &rgb);
bool ReadFrameFile(const std::string &path, std::vector<unsigned char> *rgb);
