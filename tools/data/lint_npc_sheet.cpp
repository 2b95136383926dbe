// lint_npc_sheet: reports the regions of different NPC types that overlap on
// NPC sheets. The owner of a region (the part of its name before the first
// '.') is the NPC type it belongs to. The painter refuses such sheets too;
// this command lists every overlap of every sheet given, without painting
// any file.
//
//   lint_npc_sheet LAYOUT...
#include <cstdio>
#include <string>

#include "Layout.h"

int main(int argc, char **argv)
{
	if (argc < 2)
	{
		fprintf(stderr, "usage: lint_npc_sheet LAYOUT...\n");
		return 2;
	}
	bool clean = true;
	for (int i = 1; i < argc; ++i)
	{
		LAYOUT layout;
		std::string error;
		if (!PaintLayoutFile(argv[i], LAYOUT_VARS(), &layout, &error))
		{
			fprintf(stderr, "%s\n", error.c_str());
			clean = false;
		}
		else if (!LintLayoutRegions(layout, &error))
		{
			fprintf(stderr, "%s", error.c_str());
			clean = false;
		}
	}
	return clean ? 0 : 1;
}
