// make_font: renders a bitmap font into the game's glyph sheet and metrics.
//
//   make_font --source FONT --cell WxH [--columns N] [--advance N] --png PATH --dat PATH
//
// The glyphs are those of every Windows-1252 byte from 0x20 to 0xFF that the
// code page defines. --advance sets the pen step that the metrics give every
// glyph (default: the cell width).
#include <cstdio>
#include <string>
#include <vector>

#include "FontBake.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	FONT_BAKE_OPTIONS options;
	std::string png_path, dat_path;
	bool bad = false;
	for (int i = 1; i < argc; ++i)
	{
		std::string arg = argv[i];
		if (i + 1 >= argc)
		{
			bad = true;
			break;
		}
		std::string value = argv[++i];
		long long n;
		if (arg == "--source")
			options.source = value;
		else if (arg == "--png")
			png_path = value;
		else if (arg == "--dat")
			dat_path = value;
		else if (arg == "--columns" && ParseInt(value, 1, 256, &n))
			options.columns = (int)n;
		else if (arg == "--advance" && ParseInt(value, 1, 64, &n))
			options.advance = (int)n;
		else if (arg == "--cell")
		{
			size_t x = value.find('x');
			long long w, h;
			if (x == std::string::npos || !ParseInt(value.substr(0, x), 1, 64, &w) || !ParseInt(value.substr(x + 1), 1, 64, &h))
			{
				bad = true;
				break;
			}
			options.cell_width = (int)w;
			options.cell_height = (int)h;
		}
		else
		{
			bad = true;
			break;
		}
	}
	if (bad || options.source.empty() || png_path.empty() || dat_path.empty() || options.cell_width == 0)
	{
		fprintf(stderr, "usage: make_font --source FONT --cell WxH [--columns N] [--advance N] --png PATH --dat PATH\n");
		return 2;
	}

	BAKED_FONT font;
	std::string error;
	if (!BakeFont(options, Windows1252CodePoints(), &font, &error))
	{
		fprintf(stderr, "%s: %s\n", options.source.c_str(), error.c_str());
		return 1;
	}
	if (!font.missing.empty())
	{
		// Every character of the code page must be drawable.
		for (uint32_t cp : font.missing)
			fprintf(stderr, "%s: no glyph for U+%04X\n", options.source.c_str(), (unsigned int)cp);
		return 1;
	}

	if (font.clipped_pixels != 0)
		fprintf(stderr, "%s: warning: %d glyph pixels fall outside their cells and were dropped\n", options.source.c_str(), font.clipped_pixels);

	std::vector<unsigned char> png;
	if (!EncodePng(font.sheet, 1, &png) || !WriteWholeFile(png_path, png))
	{
		fprintf(stderr, "%s: cannot write\n", png_path.c_str());
		return 1;
	}
	if (!WriteWholeFile(dat_path, font.metrics))
	{
		fprintf(stderr, "%s: cannot write\n", dat_path.c_str());
		return 1;
	}
	return 0;
}
