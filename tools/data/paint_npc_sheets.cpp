// paint_npc_sheets: paints every NPC sheet of the plan (see NpcSprites.h):
// Sym, Regu and every NPC sheet the stage table names become
// OUT/Npc<name>.qbm.
//
//   paint_npc_sheets --frames FRAMES --table CSV --rules RULES --layouts DIR --out DIR
//
// Refuses a plan the lint finds fault with.
#include <cstdio>
#include <string>
#include <vector>

#include "Image.h"
#include "NpcSprites.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	std::string frames, table, rules, layouts, out;
	for (int i = 1; i < argc; ++i)
	{
		const std::string a = argv[i];
		std::string *value = a == "--frames" ? &frames : a == "--table" ? &table
			: a == "--rules"                                            ? &rules
			: a == "--layouts"                                          ? &layouts
			: a == "--out"                                              ? &out
																		: nullptr;
		if (value == nullptr || i + 1 >= argc)
		{
			fprintf(stderr, "usage: paint_npc_sheets --frames FRAMES --table CSV --rules RULES --layouts DIR --out DIR\n");
			return 2;
		}
		*value = argv[++i];
	}
	SHEET_PLAN_INPUT input;
	if (!LoadCheckedSheetPlan(frames, table, rules, layouts, {}, &input))
		return 1;
	std::string error;
	std::vector<std::pair<std::string, LAYOUT>> sheets;
	if (!PaintNpcSheets(input, &sheets, &error))
	{
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	for (const auto &sheet : sheets)
	{
		std::vector<unsigned char> bytes;
		const std::string path = out + "/Npc" + sheet.first + ".qbm";
		if (!EncodeSheet(sheet.second.image, &bytes) || !WriteWholeFile(path, bytes))
		{
			fprintf(stderr, "%s: cannot be written\n", path.c_str());
			return 1;
		}
	}
	return 0;
}
