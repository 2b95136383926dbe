#include "RenderingFrameTest.h"

#include <cstdio>

namespace
{

constexpr size_t kSheetWidth = 32;
constexpr size_t kSheetHeight = 16;
// The sheet's image is larger than the sheet: the upload keeps its top-left
// part, reading rows 35 pixels (105 bytes, no padding) apart.
constexpr size_t kImageWidth = 35;
constexpr size_t kImageHeight = 17;

constexpr size_t kGlyphSize = 8;
constexpr size_t kGlyphPitch = 11; // rows of the coverage image lie 11 bytes apart

// Text on the framebuffer: glyph 0 at these positions.
struct GlyphPlacement
{
	long x, y;
};
const GlyphPlacement kBlendedGlyphs[] = {{10, 200}, {-3, 236}};

RenderBackend_Rect Rect(long long left, long long top, long long right, long long bottom)
{
	RenderBackend_Rect rect = {left, top, right, bottom};
	return rect;
}

// Glyph 0: a solid frame, empty inside, its last row a ramp of partial
// coverage. Glyph 1: a solid cross, coverage 0 or 255 only.
unsigned char GlyphCoverage(int glyph, size_t x, size_t y)
{
	if (glyph == 0)
	{
		if (y == kGlyphSize - 1)
			return (unsigned char)(x * 32 + 16);
		return (x == 0 || y == 0 || x == kGlyphSize - 1) ? 255 : 0;
	}
	return (x == 3 || y == 4) ? 255 : 0;
}

} // namespace

bool DrawComparisonFrame(RenderBackend_Surface *framebuffer, FrameResources *resources)
{
	resources->sheet = RenderBackend_CreateSurface(kSheetWidth, kSheetHeight, false);
	resources->target = RenderBackend_CreateSurface(48, 32, true);
	resources->atlas = RenderBackend_CreateGlyphAtlas(2 * kGlyphSize, kGlyphSize);

	if (resources->sheet == NULL || resources->target == NULL || resources->atlas == NULL)
		return false;

	// The sheet: every pixel its own colour, every fifth diagonal pure black
	// (transparent), and one nearly black pixel (0, 0, 1) that stays opaque.
	std::vector<unsigned char> image(kImageWidth * kImageHeight * 3);
	for (size_t y = 0; y < kImageHeight; ++y)
		for (size_t x = 0; x < kImageWidth; ++x)
		{
			unsigned char *pixel = &image[(y * kImageWidth + x) * 3];
			pixel[0] = (unsigned char)(10 + x * 7);
			pixel[1] = (unsigned char)(20 + y * 11);
			pixel[2] = (unsigned char)(x * 13 + y * 3 + 1);
			if ((x + y) % 5 == 0)
				pixel[0] = pixel[1] = pixel[2] = 0;
		}
	image[(0 * kImageWidth + 1) * 3 + 0] = 0;
	image[(0 * kImageWidth + 1) * 3 + 1] = 0;
	image[(0 * kImageWidth + 1) * 3 + 2] = 1;
	RenderBackend_UploadSurface(resources->sheet, image.data(), kImageWidth, kImageHeight);

	// Two glyphs side by side in the atlas.
	std::vector<unsigned char> coverage(kGlyphPitch * kGlyphSize, 0x5A);
	for (int glyph = 0; glyph < 2; ++glyph)
	{
		for (size_t y = 0; y < kGlyphSize; ++y)
			for (size_t x = 0; x < kGlyphSize; ++x)
				coverage[y * kGlyphPitch + x] = GlyphCoverage(glyph, x, y);
		RenderBackend_UploadGlyph(resources->atlas, glyph * kGlyphSize, 0, coverage.data(), kGlyphSize, kGlyphSize, kGlyphPitch);
	}

	const RenderBackend_Rect whole_frame = Rect(0, 0, (long long)kFrameWidth, (long long)kFrameHeight);
	const RenderBackend_Rect whole_sheet = Rect(0, 0, (long long)kSheetWidth, (long long)kSheetHeight);

	RenderBackend_ColourFill(framebuffer, &whole_frame, 16, 32, 48);

	// Copies: opaque, colour-keyed, a source rectangle running off the sheet
	// (right, bottom, then left, top), destinations running off every edge.
	RenderBackend_Blit(resources->sheet, &whole_sheet, framebuffer, 4, 4, false);
	RenderBackend_Blit(resources->sheet, &whole_sheet, framebuffer, 40, 4, true);
	const RenderBackend_Rect past_the_end = Rect(24, 8, 40, 24);
	RenderBackend_Blit(resources->sheet, &past_the_end, framebuffer, 80, 4, true);
	const RenderBackend_Rect before_the_start = Rect(-4, -4, 12, 12);
	RenderBackend_Blit(resources->sheet, &before_the_start, framebuffer, 120, 4, false);
	RenderBackend_Blit(resources->sheet, &whole_sheet, framebuffer, -5, 230, true);
	RenderBackend_Blit(resources->sheet, &whole_sheet, framebuffer, 310, 232, false);
	const RenderBackend_Rect upside_down = Rect(10, 10, 2, 2);
	RenderBackend_Blit(resources->sheet, &upside_down, framebuffer, 60, 60, false);

	// Fills: black (transparent), one running off the corner, one empty.
	const RenderBackend_Rect black_box = Rect(200, 10, 230, 30);
	RenderBackend_ColourFill(framebuffer, &black_box, 0, 0, 0);
	const RenderBackend_Rect corner_box = Rect(300, 200, 340, 260);
	RenderBackend_ColourFill(framebuffer, &corner_box, 255, 0, 0);
	const RenderBackend_Rect empty_box = Rect(50, 50, 40, 60);
	RenderBackend_ColourFill(framebuffer, &empty_box, 0, 255, 0);

	// A render target: filled, a keyed copy and text on it, a black corner;
	// then copied to the framebuffer with and without the colour key.
	const RenderBackend_Rect whole_target = Rect(0, 0, 48, 32);
	RenderBackend_ColourFill(resources->target, &whole_target, 200, 100, 50);
	RenderBackend_Blit(resources->sheet, &whole_sheet, resources->target, 8, 8, true);
	const RenderBackend_Rect target_corner = Rect(0, 0, 8, 8);
	RenderBackend_ColourFill(resources->target, &target_corner, 0, 0, 0);
	RenderBackend_PrepareToDrawGlyphs(resources->atlas, resources->target, 0, 255, 255);
	RenderBackend_DrawGlyph(30, 20, kGlyphSize, 0, kGlyphSize, kGlyphSize);
	RenderBackend_Blit(resources->target, &whole_target, framebuffer, 150, 100, true);
	RenderBackend_Blit(resources->target, &whole_target, framebuffer, 210, 100, false);

	// Text on the framebuffer, the last glyph cut off by the bottom-left corner.
	RenderBackend_PrepareToDrawGlyphs(resources->atlas, framebuffer, 255, 255, 0);
	RenderBackend_DrawGlyph(kBlendedGlyphs[0].x, kBlendedGlyphs[0].y, 0, 0, kGlyphSize, kGlyphSize);
	RenderBackend_DrawGlyph(18, 200, kGlyphSize, 0, kGlyphSize, kGlyphSize);
	RenderBackend_DrawGlyph(kBlendedGlyphs[1].x, kBlendedGlyphs[1].y, 0, 0, kGlyphSize, kGlyphSize);

	return true;
}

void FreeComparisonFrame(FrameResources *resources)
{
	if (resources->atlas != NULL)
		RenderBackend_DestroyGlyphAtlas(resources->atlas);
	if (resources->target != NULL)
		RenderBackend_FreeSurface(resources->target);
	if (resources->sheet != NULL)
		RenderBackend_FreeSurface(resources->sheet);
	*resources = FrameResources();
}

bool IsPartialCoveragePixel(size_t x, size_t y)
{
	for (const GlyphPlacement &glyph : kBlendedGlyphs)
	{
		const long long gx = (long long)x - glyph.x;
		const long long gy = (long long)y - glyph.y;
		if (gx >= 0 && gx < (long long)kGlyphSize && gy == (long long)kGlyphSize - 1)
			return true;
	}
	return false;
}

bool WriteFrameFile(const std::string &path, const std::vector<unsigned char> &rgb)
{
	FILE *file = fopen(path.c_str(), "wb");
	if (file == NULL)
		return false;
	const bool written = fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
	return fclose(file) == 0 && written && rgb.size() == kFrameWidth * kFrameHeight * 3;
}

bool ReadFrameFile(const std::string &path, std::vector<unsigned char> *rgb)
{
	FILE *file = fopen(path.c_str(), "rb");
	if (file == NULL)
		return false;
	rgb->assign(kFrameWidth * kFrameHeight * 3, 0);
	const bool read = fread(rgb->data(), 1, rgb->size(), file) == rgb->size();
	const bool at_end = fgetc(file) == EOF;
	fclose(file);
	return read && at_end;
}
