// The font loader on any metrics and glyph sheet. The input is a metrics
// file followed by a glyph sheet: the metrics are the first 6 + 4n bytes,
// n being the glyph count that they state (all of the input when it is
// shorter), and the rest is the sheet; an input with nothing after its
// metrics uses the built sheet. Both are written to the data folder and
// loaded; a font that loads draws a few lines (every byte value, so every
// glyph look-up and the cache eviction run) and is unloaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Draw.h"
#include "Font.h"
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_font"))
		__builtin_trap();
	fuzzgame::FreshStart();

	const size_t count = size >= 6 ? (static_cast<size_t>(data[4]) << 8 | data[5]) : 0;
	const size_t metrics_size = size >= 6 + 4 * count ? 6 + 4 * count : size;
	if (!fuzzgame::WriteDataFile("Font/fuzz.dat", data, metrics_size))
		return 0;
	std::string sheet = fuzzgame::DataFolder() + "/Font/font_bitmap_6x12.png";
	if (metrics_size < size)
	{
		if (!fuzzgame::WriteDataFile("Font/fuzz.png", data + metrics_size, size - metrics_size))
			return 0;
		sheet = fuzzgame::DataFolder() + "/Font/fuzz.png";
	}
	const std::string metrics = fuzzgame::DataFolder() + "/Font/fuzz.dat";
	Font *font = LoadBitmapFont(sheet.c_str(), metrics.c_str());
	if (font == nullptr)
		return 0;

	char line[33];
	for (int start = 1; start < 256; start += 32)
	{
		for (int i = 0; i < 32; ++i)
			line[i] = static_cast<char>(start + i > 255 ? ' ' : start + i);
		line[32] = '\0';
		DrawText(font, GetFramebuffer(), 0, start / 4, 0xFFFFFF, line);
		DrawText(font, GetFramebuffer(), 300, 230, 0xFF00FF, line);
	}
	UnloadFont(font);
	return 0;
}
