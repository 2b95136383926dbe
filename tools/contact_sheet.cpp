// contact_sheet: one PNG showing every sprite sheet of a data directory side
// by side, each under its name, for looking the pictures over.
//
//   contact_sheet [--scale N] [--width PIXELS] [--sheet NAME]... --out PATH DATA_DIR
//
// Sheets (".qbm" files, also in subfolders; with --sheet only those named,
// as "MyChar" or "Npc/NpcSym") are enlarged N times (default 2)
// and packed in rows up to PIXELS wide (default 1400). The game's transparent
// black shows as a grey checkerboard; ticks along the top and left edges mark
// every 16 sheet pixels, longer ones every 64.
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

#include "Image.h"
#include "PixelFont.h"
#include "ToolCommon.h"

namespace
{

const COLOUR kBackground{104, 106, 116, 255};
const COLOUR kFrame{226, 226, 232, 255};
const COLOUR kTick{60, 62, 72, 255};
const COLOUR kLabel{250, 250, 250, 255};
const COLOUR kWarning{255, 120, 96, 255};

constexpr int kMargin = 16;
constexpr int kLabelScale = 2;
constexpr int kLabelGap = 6;
constexpr int kTickSpace = 8; // room left of and above each picture for the ticks
constexpr int kLabelHeight = PIXEL_GLYPH_HEIGHT * kLabelScale + kLabelGap;
constexpr int kMaxCanvas = 4096; // the largest picture MakeImage makes

struct SHEET
{
	std::string name;
	IMAGE image;
	bool marked = false;
	std::string label;
};

struct PLACE
{
	int x, y; // top-left corner of the label
};

// Shelf packing: sheets left to right until a row is `width` wide.
void Pack(const std::vector<SHEET> &sheets, int scale, int width, std::vector<PLACE> *places, int *total_w, int *total_h)
{
	places->clear();
	int x = kMargin, y = kMargin, row_h = 0;
	*total_w = 0;
	for (const SHEET &sheet : sheets)
	{
		const int label_w = MeasurePixelText(sheet.label, kLabelScale, kLabelScale);
		const int cell_w = std::max(sheet.image.width * scale + kTickSpace + 1, label_w);
		const int cell_h = kLabelHeight + kTickSpace + sheet.image.height * scale + 1;
		if (x > kMargin && x + cell_w + kMargin > width)
		{
			x = kMargin;
			y += row_h + kMargin;
			row_h = 0;
		}
		places->push_back(PLACE{x, y});
		x += cell_w + kMargin;
		*total_w = std::max(*total_w, x);
		row_h = std::max(row_h, cell_h);
	}
	*total_h = y + row_h + kMargin;
}

int Usage()
{
	fprintf(stderr, "usage: contact_sheet [--scale N] [--width PIXELS] [--sheet NAME]... --out PATH DATA_DIR\n");
	return 2;
}

void CollectSheetNames(const std::string &dir, const std::string &prefix, std::vector<std::string> *names)
{
	DIR *d = opendir(dir.c_str());
	if (d == nullptr)
		return;
	while (dirent *entry = readdir(d))
	{
		const std::string name = entry->d_name;
		if (name == "." || name == "..")
			continue;
		if (entry->d_type == DT_DIR)
			CollectSheetNames(dir + "/" + name, prefix + name + "/", names);
		else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".qbm") == 0)
			names->push_back(prefix + name.substr(0, name.size() - 4));
	}
	closedir(d);
}

void PutLabel(IMAGE *image, int x, int y, const std::string &text, COLOUR c)
{
	for (const auto &px : PixelTextPixels(text, x, y, kLabelScale, kLabelScale))
		SetPixel(image, px.first, px.second, c);
}

// The picture enlarged at (x, y), framed, with the coordinate ticks.
void PutSheet(IMAGE *out, const SHEET &sheet, int x, int y, int scale)
{
	const int w = sheet.image.width * scale, h = sheet.image.height * scale;
	FillRect(out, x - 1, y - 1, w + 2, 1, kFrame);
	FillRect(out, x - 1, y + h, w + 2, 1, kFrame);
	FillRect(out, x - 1, y, 1, h, kFrame);
	FillRect(out, x + w, y, 1, h, kFrame);
	for (int sx = 0; sx <= sheet.image.width; sx += 16)
	{
		const int len = sx % 64 == 0 ? kTickSpace - 2 : 3;
		FillRect(out, x + sx * scale - (sx == sheet.image.width ? 1 : 0), y - 1 - len, 1, len, kTick);
	}
	for (int sy = 0; sy <= sheet.image.height; sy += 16)
	{
		const int len = sy % 64 == 0 ? kTickSpace - 2 : 3;
		FillRect(out, x - 1 - len, y + sy * scale - (sy == sheet.image.height ? 1 : 0), len, 1, kTick);
	}
	for (int py = 0; py < h; ++py)
		for (int px = 0; px < w; ++px)
		{
			COLOUR c = GetPixel(sheet.image, px / scale, py / scale);
			if (IsSheetTransparent(c))
				c = TransparentChecker(px, py);
			SetPixel(out, x + px, y + py, c);
		}
}

} // namespace

int main(int argc, char **argv)
{
	std::string out, data_dir;
	std::vector<std::string> only;
	long long scale = 2, max_width = 1400;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		const bool has_value = i + 1 < argc;
		if (arg == "--out" && has_value)
			out = argv[++i];
		else if (arg == "--sheet" && has_value)
			only.push_back(argv[++i]);
		else if (arg == "--scale" && has_value)
		{
			if (!ParseInt(argv[++i], 1, 8, &scale))
				return Usage();
		}
		else if (arg == "--width" && has_value)
		{
			if (!ParseInt(argv[++i], 64, 4096, &max_width))
				return Usage();
		}
		else if (!arg.empty() && arg[0] != '-' && data_dir.empty())
			data_dir = arg;
		else
			return Usage();
	}
	if (out.empty() || data_dir.empty())
		return Usage();

	std::vector<std::string> names;
	if (only.empty())
		CollectSheetNames(data_dir, "", &names);
	else
		names = only;
	std::sort(names.begin(), names.end());
	if (names.empty())
	{
		fprintf(stderr, "%s: no sheets\n", data_dir.c_str());
		return 1;
	}

	std::vector<SHEET> sheets;
	for (const std::string &name : names)
	{
		std::vector<unsigned char> bytes;
		SHEET sheet;
		sheet.name = name;
		if (!ReadWholeFile(data_dir + "/" + name + ".qbm", &bytes) || !DecodeImage(bytes, &sheet.image))
		{
			fprintf(stderr, "%s: cannot read or decode\n", name.c_str());
			return 1;
		}
		sheet.marked = HasSheetEndMark(bytes);
		sheet.label = name + " " + std::to_string(sheet.image.width) + "X" + std::to_string(sheet.image.height) + (sheet.marked ? "" : " NO END MARK");
		sheets.push_back(sheet);
	}

	// Rows widen when the picture would grow too tall for the canvas.
	std::vector<PLACE> places;
	int total_w = 0, total_h = 0;
	int width = (int)max_width;
	for (;;)
	{
		Pack(sheets, (int)scale, width, &places, &total_w, &total_h);
		if (total_h <= kMaxCanvas || width >= kMaxCanvas)
			break;
		width = std::min(kMaxCanvas, width + 256);
	}

	IMAGE canvas;
	if (!MakeImage(total_w, total_h, kBackground, &canvas))
	{
		fprintf(stderr, "the contact sheet would be %dx%d, too large; use a smaller --scale\n", total_w, total_h);
		return 1;
	}
	for (size_t i = 0; i < sheets.size(); ++i)
	{
		const SHEET &sheet = sheets[i];
		PutLabel(&canvas, places[i].x, places[i].y, sheet.label, sheet.marked ? kLabel : kWarning);
		PutSheet(&canvas, sheet, places[i].x + kTickSpace, places[i].y + kLabelHeight + kTickSpace, (int)scale);
	}

	std::vector<unsigned char> png;
	if (!EncodePng(canvas, 3, &png) || !WriteWholeFile(out, png))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	printf("%s: %zu sheets\n", out.c_str(), sheets.size());
	return 0;
}
