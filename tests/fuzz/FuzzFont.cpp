// The font loader on any metrics: the input is written as the metrics file
// of the built font sheet and loaded; a font that loads draws a few lines
// (every byte value, so every glyph look-up and the cache eviction run) and
// is unloaded.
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

	if (!fuzzgame::WriteDataFile("Font/fuzz.dat", data, size))
		return 0;
	const std::string sheet = fuzzgame::DataFolder() + "/Font/font_bitmap_6x12.png";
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
