// paint_sheet: paints a picture from its layout description.
//
//   paint_sheet --format qbm|png|png-rgba|bmp [--set NAME=VALUE]...
//               [--expect-size WxH] [--depfile PATH] --out PATH LAYOUT
//
// qbm: a sprite sheet (RGB PNG followed by the sheet end mark); png: RGB PNG;
// png-rgba: PNG with alpha; bmp: uncompressed 24-bit BMP.
#include <cstdio>
#include <string>
#include <vector>

#include "Image.h"
#include "Layout.h"
#include "ToolCommon.h"

namespace
{

int Usage()
{
	fprintf(stderr, "usage: paint_sheet --format qbm|png|png-rgba|bmp [--set NAME=VALUE]... [--expect-size WxH] [--depfile PATH] --out PATH LAYOUT\n");
	return 2;
}

// Splits at the first 'x', so "320x240" gives 320 and 240. Both numbers must parse before *w or *h
// is written, and neither can be 0.
bool ParseSize(const std::string &text, int *w, int *h)
{
	size_t x = text.find('x');
	long long a, b;
	if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, 4096, &a) || !ParseInt(text.substr(x + 1), 1, 4096, &b))
		return false;
	*w = (int)a;
	*h = (int)b;
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	std::string format, out, depfile, layout_path;
	LAYOUT_VARS vars;
	int expect_w = 0, expect_h = 0;

	for (int i = 1; i < argc; ++i)
	{
		std::string arg = argv[i];
		// An option that comes last has no value. It then matches no option branch, and its
		// leading '-' keeps it from being taken as the layout path, so it ends in the usage text.
		bool has_value = i + 1 < argc;
		if (arg == "--format" && has_value)
			format = argv[++i];
		else if (arg == "--out" && has_value)
			out = argv[++i];
		else if (arg == "--depfile" && has_value)
			depfile = argv[++i];
		else if (arg == "--set" && has_value)
		{
			std::string setting = argv[++i];
			// Only the first '=' separates, so a value may hold more of them or be empty, while an
			// empty name is refused. A later --set of the same name replaces the earlier one.
			size_t eq = setting.find('=');
			if (eq == std::string::npos || eq == 0)
				return Usage();
			vars[setting.substr(0, eq)] = setting.substr(eq + 1);
		}
		else if (arg == "--expect-size" && has_value)
		{
			if (!ParseSize(argv[++i], &expect_w, &expect_h))
				return Usage();
		}
		else if (!arg.empty() && arg[0] != '-' && layout_path.empty())
			layout_path = arg;
		else
			return Usage();
	}
	if (out.empty() || layout_path.empty() || (format != "qbm" && format != "png" && format != "png-rgba" && format != "bmp"))
		return Usage();

	LAYOUT layout;
	std::string error;
	if (!PaintLayoutFile(layout_path, vars, &layout, &error))
	{
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	// The region and size checks come before encoding, so a layout that fails them leaves no
	// output file.
	if (!LintLayoutRegions(layout, &error))
	{
		fprintf(stderr, "%s", error.c_str());
		return 1;
	}
	// Width 0 means --expect-size was not given, since ParseSize accepts nothing below 1.
	if (expect_w != 0 && (layout.image.width != expect_w || layout.image.height != expect_h))
	{
		fprintf(stderr, "%s: the sheet is %dx%d, expected %dx%d\n", layout_path.c_str(), layout.image.width, layout.image.height, expect_w, expect_h);
		return 1;
	}

	std::vector<unsigned char> bytes;
	bool ok = false;
	if (format == "qbm")
		ok = EncodeSheet(layout.image, &bytes);
	else if (format == "png")
		ok = EncodePng(layout.image, 3, &bytes);
	else if (format == "png-rgba")
		ok = EncodePng(layout.image, 4, &bytes);
	else
		ok = EncodeBmp24(layout.image, &bytes);
	if (!ok)
	{
		fprintf(stderr, "%s: cannot encode the picture\n", layout_path.c_str());
		return 1;
	}
	if (!WriteWholeFile(out, bytes))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	// The depfile comes after the picture, so it is not written for a picture that failed. If the
	// depfile itself fails, the picture is already on disk although the exit code is 1.
	if (!depfile.empty() && !WriteDepFile(depfile, out, layout.files))
	{
		fprintf(stderr, "%s: cannot write\n", depfile.c_str());
		return 1;
	}
	return 0;
}
