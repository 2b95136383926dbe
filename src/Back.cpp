/*
 * Loads a stage's background picture and draws it behind the stage, or in front of it as water.
 * InitBack checks the file and fills gBack, which the other functions read; ActBack advances the
 * scroll counter of the self-moving kinds, and PutBack and PutFront choose the drawing by kind.
 * Positions are in world units, 512 to a pixel.
 */
#include "Back.h"

#include <cstdio>
#include <string>

#include "Draw.h"
#include "File.h"
#include "LoadError.h"

BACK_STATE gBack;
int gWaterY;

namespace
{

// Below every stage: 240 tiles down.
constexpr int kWaterYNone = 0x1E0000;

// Kind 5 moves 6 pixels a frame; the bands of kinds 6 and 7 repeat every 640 frames.
constexpr int kAutoScrollStep = 0xC00;
constexpr int kBandPeriod = 640;

bool HasSize()
{
	// False until a picture has been loaded, as gBack starts zeroed. PutBack relies on it, because
	// a zero size would divide by zero and keep PutTiled looping.
	return gBack.width > 0 && gBack.height > 0;
}

// The image repeated from (x0, y0) over the screen.
void PutTiled(int x0, int y0)
{
	const RECT rect = {0, 0, gBack.width, gBack.height};
	for (int y = y0; y < 240; y += gBack.height)
		for (int x = x0; x < 320; x += gBack.width)
			PutBitmap4(&grcGame, x, y, &rect, SURF_BACKGROUND);
}

// One band that moves left by `offset` pixels, drawn twice to wrap around.
void PutBand(int top, int bottom, int offset)
{
	// With offset 100, columns 100..319 land at x = 0 and the second copy starts at x = 220. The
	// offset must stay within 0..319.
	const RECT moved = {offset, top, 320, bottom};
	const RECT wrapped = {0, top, 320, bottom};
	PutBitmap4(&grcGame, 0, top, &moved, SURF_BACKGROUND);
	PutBitmap4(&grcGame, 320 - offset, top, &wrapped, SURF_BACKGROUND);
}

void PutBands()
{
	// Lower bands move faster, which gives depth. Each offset returns to 0 when the counter wraps
	// at 640: at 639 they are 319, 319, 318 and 316, one step short of a full turn.
	const int s = gBack.scroll;
	const RECT sky = {0, 0, 320, 88};
	PutBitmap4(&grcGame, 0, 0, &sky, SURF_BACKGROUND);
	PutBand(88, 123, s / 2);
	PutBand(123, 146, s % 320);
	PutBand(146, 176, (s * 2) % 320);
	PutBand(176, 240, (s * 4) % 320);
}

} // namespace

bool InitBack(const char *fName, int type)
{
	const std::string path = DataFilePath(std::string(fName) + ".qbm");
	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
	{
		ReportLoadError(path, "the background cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}

	// Just enough of the header to reach the width at byte 18 and the height at byte 22, four
	// bytes each.
	unsigned char header[26];
	const size_t got = fread(header, 1, sizeof(header), fp);
	fclose(fp);
	if (got != sizeof(header) || header[0] != 'B' || header[1] != 'M')
	{
		ReportLoadError(path, "the background is not a BMP picture", LOAD_ERROR_DAMAGED);
		return false;
	}

	const long width = ReadLE32Signed(header + 18);
	const long height = ReadLE32Signed(header + 22);

	// A size the surface cannot hold, or none at all, would tile forever or
	// divide by zero.
	const SURFACE_METADATA *slot = GetSurfaceMetadata(SURF_BACKGROUND);
	if (slot == nullptr)
		return false;
	// Negative heights, which BMP uses for rows stored top to bottom, are refused here as well.
	if (width <= 0 || height <= 0 || width > static_cast<long>(slot->width) || height > static_cast<long>(slot->height))
	{
		ReportLoadError(path, LoadProblem("the background's %ld x %ld pixels are outside 1 x 1 .. %u x %u", width, height, slot->width, slot->height), LOAD_ERROR_DAMAGED);
		return false;
	}

	gBack.width = static_cast<int>(width);
	gBack.height = static_cast<int>(height);

	if (!ReloadBitmap_File(fName, SURF_BACKGROUND))
		return false;

	gWaterY = kWaterYNone;
	gBack.type = type;
	return true;
}

void ActBack()
{
	switch (gBack.type)
	{
	case 5:
		gBack.scroll += kAutoScrollStep;
		// The drawing repeats every image width, so the counter cannot run long.
		if (gBack.width > 0)
			gBack.scroll %= gBack.width * 0x200;
		break;
	case 6:
	case 7:
		gBack.scroll = (gBack.scroll + 1) % kBandPeriod;
		break;
	default:
		break;
	}
}

void PutBack(int fx, int fy)
{
	if (!HasSize())
		return;

	switch (gBack.type)
	{
	case 0:
		PutTiled(0, 0);
		break;
	case 1:
		// Half the camera's speed: at fx = 20480 the stage has moved 40 pixels and the picture 20.
		// The negated remainder starts the tiling at or left of the screen edge.
		PutTiled(-((fx / 1024) % gBack.width), -((fy / 1024) % gBack.height));
		break;
	case 2:
		PutTiled(-((fx / 512) % gBack.width), -((fy / 512) % gBack.height));
		break;
	case 5:
		PutTiled(-((gBack.scroll / 512) % gBack.width), -gBack.height);
		break;
	case 6:
	case 7:
		PutBands();
		break;
	default:
		break;
	}
}

void PutFront(int fx, int fy)
{
	if (gBack.type != 3)
		return;

	const RECT body = {0, 16, 32, 48};
	const RECT surface = {0, 0, 32, 16};
	const int ox = fx / 512;
	const int oy = fy / 512;
	// Aligns the columns to 32 pixel steps in the stage: fx = 25600 is 50 pixels, so x0 = 32 - 50
	// = -18. Eleven columns cover 352 pixels, enough for the screen at any such shift.
	const int x0 = 32 * (fx / 16384) - ox;

	for (int k = 0; k < 32; ++k)
	{
		const int y = gWaterY / 512 - oy + 32 * k;
		if (y < -32)
			continue;
		// Rows run downwards from the water line, so the first one below the screen ends the work,
		// while one above it is merely skipped.
		if (y > 240)
			break;

		for (int column = 0; column < 11; ++column)
		{
			const int x = x0 + 32 * column;
			PutBitmap3(&grcGame, x, y, &body, SURF_BACKGROUND);
			if (k == 0)
				PutBitmap3(&grcGame, x, y, &surface, SURF_BACKGROUND);
		}
	}
}
