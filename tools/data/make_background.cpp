// make_background: turns a BMP painted by paint_sheet into a stage background
// file: checked against what the game reads, followed by the sheet end mark.
//
//   make_background --out PATH BMP
#include <cstdio>
#include <string>
#include <vector>

#include "Background.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	if (argc != 4 || std::string(argv[1]) != "--out")
	{
		fprintf(stderr, "usage: make_background --out PATH BMP\n");
		return 2;
	}
	const std::string out = argv[2], source = argv[3];
	std::vector<unsigned char> bmp, bytes;
	std::string error;
	if (!ReadWholeFile(source, &bmp))
	{
		fprintf(stderr, "%s: cannot read\n", source.c_str());
		return 1;
	}
	if (!MakeBackgroundFile(source, bmp, &bytes, &error))
	{
		fprintf(stderr, "%s", error.c_str());
		return 1;
	}
	if (!WriteWholeFile(out, bytes))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	return 0;
}
