// lint_npc_sheet: checks the NPC sheets.
//
//   lint_npc_sheet LAYOUT...
//   lint_npc_sheet --plan --frames FRAMES --table CSV --rules RULES --layouts DIR [ENTITIES...]
//
// With layouts alone it reports the regions of different owners (the part of
// a region's name before the first '.') that overlap; the painter refuses
// such sheets too. With --plan it checks the whole sheet plan (SheetPlan.h):
// every frame within its sheet, except those the rules know to lie off it
// (listed on the output as known); no overlap of different owners on any
// sheet among the frames, the bosses' frames and the hand-drawn regions;
// every type with frames has a sheet; surface and sheet agree (20 Sym, 23
// Regu, 21 and 22 a stage sheet loaded into that slot); frames drawn from
// another slot land on a sheet that slot serves; every type placed in a
// demo stage's entity file is on a sheet that stage loads; and every type's
// life lies above the values its behaviour compares it with.
#include <cstdio>
#include <string>
#include <vector>

#include "Layout.h"
#include "SheetPlan.h"

namespace
{

int LintLayouts(int argc, char **argv)
{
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

int LintPlan(int argc, char **argv)
{
	std::string frames, table, rules, layouts;
	std::vector<std::string> entities;
	for (int i = 2; i < argc; ++i)
	{
		const std::string a = argv[i];
		std::string *value = a == "--frames" ? &frames : a == "--table" ? &table
			: a == "--rules"                                            ? &rules
			: a == "--layouts"                                          ? &layouts
																		: nullptr;
		if (value != nullptr && i + 1 < argc)
			*value = argv[++i];
		else if (value == nullptr && a.compare(0, 2, "--") != 0)
			entities.push_back(a);
		else
			return -1;
	}
	if (frames.empty() || table.empty() || rules.empty() || layouts.empty())
		return -1;
	SHEET_PLAN_INPUT input;
	return LoadCheckedSheetPlan(frames, table, rules, layouts, entities, &input) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
	int result = -1;
	if (argc >= 2 && std::string(argv[1]) == "--plan")
		result = LintPlan(argc, argv);
	else if (argc >= 2)
		result = LintLayouts(argc, argv);
	if (result < 0)
	{
		fprintf(stderr, "usage: lint_npc_sheet LAYOUT...\n"
						"       lint_npc_sheet --plan --frames FRAMES --table CSV --rules RULES --layouts DIR [ENTITIES...]\n");
		return 2;
	}
	return result;
}
