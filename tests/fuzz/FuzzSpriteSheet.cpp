// The sprite-sheet loader on any bytes: the input is written as a sheet file
// and loaded into a free surface slot, and over a loaded sheet; a sheet that
// loads is drawn at a few places and sizes, also in part off screen, and
// copied between surfaces, then released.
#include <cstddef>
#include <cstdint>

#include "Draw.h"
#include "FuzzGame.h"

namespace
{
constexpr int kFreeSlot = 39;

void DrawSheet(int slot)
{
	static const RECT kRects[] = {
		{0, 0, 16, 16}, {0, 0, 320, 240}, {300, 200, 340, 260}, {-8, -8, 8, 8}, {0, 0, 4096, 4096}};
	static const int kPlaces[][2] = {{0, 0}, {160, 120}, {-12, 230}, {310, -5}};
	for (const RECT &rect : kRects)
		for (const auto &place : kPlaces)
		{
			PutBitmap3(&grcGame, place[0], place[1], &rect, slot);
			PutBitmap4(&grcFull, place[0], place[1], &rect, slot);
		}
	Surface2Surface(8, 8, &kRects[1], SURF_SCREEN_COPY, slot);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_sprite_sheet"))
		__builtin_trap();
	fuzzgame::FreshStart();

	if (!fuzzgame::WriteDataFile("Fuzz.qbm", data, size))
		return 0;
	if (MakeSurface_File("Fuzz", kFreeSlot))
	{
		DrawSheet(kFreeSlot);
		ReleaseSurface(kFreeSlot);
	}
	// Over a loaded sheet (the fade sheet, made again after).
	if (ReloadBitmap_File("Fuzz", SURF_FADE))
		DrawSheet(SURF_FADE);
	if (!fuzzgame::RestoreDataFile("Fade.qbm") || !ReloadBitmap_File("Fade", SURF_FADE))
		__builtin_trap();
	return 0;
}
