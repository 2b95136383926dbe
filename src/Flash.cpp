/*
 * Works out two screen bands per frame and fills them with one colour. SetFlash arms the single
 * shared state but leaves the old bands in place, so ActFlash must run before PutFlash draws. Each
 * mode clears the active flag itself when it ends.
 */
#include "Flash.h"

#include "Common.h"
#include "Draw.h"

unsigned long gFlashColor;

namespace
{

struct FLASH_STATE
{
	int mode;
	int phase; // 0 growing, 1 shrinking
	unsigned char active;
	int count;
	int width; // world units
	int x;
	int y;
	RECT band_v;
	RECT band_h;
};

FLASH_STATE flash;

const RECT kEmpty = {0, 0, 0, 0};

// The span centre +- width in screen pixels, clamped to 0..limit.
void Span(int centre, int width, int limit, long long *from, long long *to)
{
	// A pixel is 512 world units: centre 81920 with width 512 spans pixels 159 to 161.
	const int low = centre - width;
	const int high = centre + width;
	*from = low < -511 ? 0 : low / 512;
	*to = high > limit * 512 + 511 ? limit : high / 512;
}

void SetBandH(int sy)
{
	flash.band_h.left = 0;
	flash.band_h.right = 320;
	Span(sy, flash.width, 240, &flash.band_h.top, &flash.band_h.bottom);
}

void ActCrossBurst(int sx, int sy)
{
	if (flash.phase == 0)
	{
		flash.count += 0x200;
		// The growth itself grows, so the width runs 512, 1536, 3072.
		flash.width += flash.count;

		flash.band_v.top = 0;
		flash.band_v.bottom = 240;
		Span(sx, flash.width, 320, &flash.band_v.left, &flash.band_v.right);
		SetBandH(sy);

		if (flash.width > 0xA0000)
		{
			flash.phase = 1;
			flash.count = 0;
			flash.width = 0x1E000;
		}
	}
	else
	{
		// Below 8 the eighth rounds to 0 and the width stops shrinking, so the end test uses a
		// threshold instead of zero.
		flash.width -= flash.width / 8;
		SetBandH(sy);
		flash.band_v = kEmpty;

		if (flash.width > -256 && flash.width < 256)
			flash.active = 0;
	}
}

void ActScreenBlink()
{
	++flash.count;
	flash.band_v = kEmpty;
	// Bit 1 is set at counts 2, 3, 6, 7 and so on: two frames lit, two dark.
	flash.band_h = (flash.count & 2) ? RECT{0, 0, 320, 240} : kEmpty;

	if (flash.count > 20)
		flash.active = 0;
}

} // namespace

void InitFlash()
{
	gFlashColor = GetCortBoxColor(0xFEFFFF);
}

void SetFlash(int x, int y, FlashMode mode)
{
	flash.phase = 0;
	flash.active = 1;
	flash.x = x;
	flash.y = y;
	flash.mode = mode;
	flash.count = 0;
	flash.width = 0;
}

void ActFlash(int flx, int fly)
{
	if (!flash.active)
		return;

	switch (flash.mode)
	{
	case FLASHMODE_CROSS_BURST:
		ActCrossBurst(flash.x - flx, flash.y - fly);
		break;
	case FLASHMODE_SCREEN_BLINK:
		ActScreenBlink();
		break;
	default:
		break;
	}
}

void PutFlash()
{
	if (!flash.active)
		return;

	CortBox(&flash.band_v, gFlashColor);
	CortBox(&flash.band_h, gFlashColor);
}

void ResetFlash()
{
	flash.active = 0;
}
