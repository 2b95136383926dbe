// plan_npc_sheets: proposes the sheet of every NPC type 20..360 that the
// frame list gives frames, so that on no sheet the frames of different
// owners overlap (see SheetPlan.h).
//
//   plan_npc_sheets --frames FRAMES --table CSV --rules RULES --layouts DIR [--keep] [--update]
//
// Greedy first fit: the bosses, the hand-drawn regions of DIR/Npc<name>.layout,
// types 0..19 and the types whose frames are hand-drawn (their sheet is kept)
// come first; then the types with "prefer" lines (and the scenes of
// "together" lines that hold one), the other scenes, then every other type,
// each step by the area of its pictures, largest first. A type takes the first sheet its frames fit on: its preferred
// sheets, then the stage sheets in the stage table's order, then Sym and
// Regu, the bosses' sheets last. A scene that fits on no sheet as one is
// placed type by type. With --keep, every type whose frames still fit where
// the table puts them (sharing identical rectangles as the lint allows) stays
// there, and only the others are planned: a table the lint accepts comes out
// unchanged, so a new type or frame moves nothing else. Prints "TYPE SURFACE
// SHEET" a line; with --update it writes the surface and sheet columns into
// CSV instead (nothing else of the file changes).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataFormats.h"
#include "DataToolCommon.h"
#include "SheetPlan.h"
#include "ToolCommon.h"

namespace
{

struct UNIT
{
	std::vector<std::string> groups;
	std::vector<const FRAME_ROW *> rows; // on the unit's own sheet
	std::vector<std::string> prefer;     // "Sheet" or "Sheet:22"
	int slot = 0;                        // a stage slot its frames require, or 0
	long long area = 0;
	int order = 2; // 0 preferred, 1 scenes, 2 the rest
};

struct SHEET_STATE
{
	std::vector<PLACED_FRAME> frames;
	std::vector<HAND_REGION> hands;
};

// Whether the unit's frames fit on the sheet beside what it holds.
bool Fits(const SHEET_STATE &state, const UNIT &unit, const SHEET_RULES &rules, const std::string &sheet, bool share_identical)
{
	std::vector<PLACED_FRAME> mine;
	for (const FRAME_ROW *row : unit.rows)
	{
		PLACED_FRAME f;
		f.sheet = sheet;
		f.owner = row->group;
		f.row = row;
		mine.push_back(f);
	}
	std::vector<const PLACED_FRAME *> all;
	for (const PLACED_FRAME &f : state.frames)
		all.push_back(&f);
	for (const PLACED_FRAME &f : mine)
		all.push_back(&f);
	// Only overlaps that involve the unit matter: the sheet was clean.
	std::vector<std::string> problems;
	FindOverlaps(sheet, all, state.hands, rules, &problems, share_identical);
	return problems.empty();
}

int SlotOn(const std::map<std::string, std::set<int>> &slots, const std::string &sheet, int wanted)
{
	const std::set<int> &held = slots.at(sheet);
	if (wanted != 0)
		return held.count(wanted) != 0 ? wanted : 0;
	return *held.begin();
}

// Rewrites the surface and sheet fields of the CSV's type rows.
bool UpdateCsv(const std::string &path, const std::map<int, std::pair<int, std::string>> &plan)
{
	std::string text;
	if (!ReadTextFile(path, &text))
		return false;
	std::stringstream in(text);
	std::string out, line;
	int surface_col = -1, sheet_col = -1;
	while (std::getline(in, line))
	{
		if (line.empty() || line[0] == '#' || (surface_col >= 0 && sheet_col < 0))
		{
			out += line + "\n";
			continue;
		}
		std::vector<std::string> f;
		std::stringstream fields(line);
		for (std::string v; std::getline(fields, v, ',');)
			f.push_back(v);
		if (surface_col < 0)
		{
			for (size_t i = 0; i < f.size(); ++i)
			{
				if (f[i] == "surface")
					surface_col = static_cast<int>(i);
				if (f[i] == "sheet")
					sheet_col = static_cast<int>(i);
			}
			out += line + "\n";
			continue;
		}
		auto found = plan.find(atoi(f[0].c_str()));
		if (found != plan.end() && static_cast<int>(f.size()) > std::max(surface_col, sheet_col))
		{
			f[surface_col] = std::to_string(found->second.first);
			f[sheet_col] = found->second.second;
		}
		std::string joined;
		for (size_t i = 0; i < f.size(); ++i)
			joined += (i ? "," : "") + f[i];
		if (!line.empty() && line.back() == ',')
			joined += ",";
		out += joined + "\n";
	}
	if (sheet_col < 0)
	{
		fprintf(stderr, "%s: no sheet column\n", path.c_str());
		return false;
	}
	return WriteTextFile(path, out);
}

} // namespace

int main(int argc, char **argv)
{
	std::string frames_path, table_path, rules_path, layouts;
	bool update = false, keep = false;
	for (int i = 1; i < argc; ++i)
	{
		const std::string a = argv[i];
		if (a == "--update")
			update = true;
		else if (a == "--keep")
			keep = true;
		else if (i + 1 < argc && (a == "--frames" || a == "--table" || a == "--rules" || a == "--layouts"))
			(a == "--frames" ? frames_path : a == "--table" ? table_path
					: a == "--rules"                        ? rules_path
															: layouts) = argv[++i];
		else
		{
			fprintf(stderr, "usage: plan_npc_sheets --frames FRAMES --table CSV --rules RULES --layouts DIR [--keep] [--update]\n");
			return 2;
		}
	}
	SHEET_PLAN_INPUT input;
	std::string error;
	if (!LoadSheetPlan(frames_path, table_path, rules_path, layouts, &input, &error))
	{
		fprintf(stderr, "%s", error.c_str());
		return 1;
	}
	const FRAME_LIST &frames = input.frames;
	const SHEET_RULES &rules = input.rules;
	const std::vector<NPC_TABLE_ROW> &table = input.table;
	const auto slots = rules.SheetSlots();
	std::map<std::string, SHEET_STATE> sheets;
	// The sheet of rows with no second sheet ("0") is planned onto by no one,
	// but with --keep a type the table puts there stays.
	for (const auto &entry : slots)
		if (entry.first != "0" || keep)
			sheets[entry.first].hands = HandRegions(input, entry.first);

	// Fixed first: bosses, frames drawn from Sym or Regu by slot, switches, and
	// the types whose sheet is kept (0..19, and those with hand-drawn regions).
	std::set<int> kept;
	for (int type = 0; type < 20; ++type)
		kept.insert(type);
	for (const auto &entry : sheets)
		for (const HAND_REGION &hand : entry.second.hands)
		{
			long long type;
			if (ParseValue(hand.owner, 0, NPC_TYPE_COUNT - 1, &type) && TypeSheet(table, static_cast<int>(type)) == entry.first)
				kept.insert(static_cast<int>(type));
		}
	std::map<std::string, UNIT> by_group;
	for (const FRAME_ROW &row : frames.rows)
	{
		if (row.Empty() || row.right > SHEET_WIDTH || row.bottom > SHEET_HEIGHT)
			continue;
		PLACED_FRAME f;
		f.owner = row.group;
		f.row = &row;
		if (row.boss != 0)
			f.sheet = rules.boss_sheet.at(row.boss);
		else if (row.surface == SLOT_SYM || row.surface == SLOT_REGU)
			f.sheet = row.surface == SLOT_SYM ? "Sym" : "Regu";
		else if (row.surface == SLOT_PLAYER)
			continue;
		else if (row.surface > 0 && rules.switches.count({row.types[0], row.surface}) != 0)
			f.sheet = rules.switches.at({row.types[0], row.surface});
		else if (kept.count(row.types[0]) != 0)
			f.sheet = TypeSheet(table, row.types[0]);
		if (!f.sheet.empty())
		{
			sheets[f.sheet].frames.push_back(f);
			continue;
		}
		UNIT &unit = by_group[row.group];
		if (unit.groups.empty())
			unit.groups.push_back(row.group);
		unit.rows.push_back(&row);
		if (row.surface > 0)
			unit.slot = row.surface;
	}
	for (auto &entry : by_group)
	{
		std::set<std::string> seen;
		for (const FRAME_ROW *row : entry.second.rows)
		{
			const std::string key = std::to_string(row->left) + "," + std::to_string(row->top) + "," + std::to_string(row->right) + "," + std::to_string(row->bottom);
			if (seen.insert(key).second)
				entry.second.area += static_cast<long long>(row->right - row->left) * (row->bottom - row->top);
		}
	}
	// With --keep, the groups that still fit on the sheet and slot the table
	// gives them are fixed there before anything is planned.
	std::map<int, std::pair<int, std::string>> fixed;
	if (keep)
		for (auto it = by_group.begin(); it != by_group.end();)
		{
			std::string sheet;
			int surface = -1;
			bool same = true;
			std::stringstream parts(it->first);
			std::vector<int> types;
			for (std::string part; std::getline(parts, part, '/');)
			{
				const int type = atoi(part.c_str());
				types.push_back(type);
				const std::string s = TypeSheet(table, type);
				const int slot = type < static_cast<int>(table.size()) ? static_cast<int>(table[type].surface) : -1;
				same = same && !s.empty() && (sheet.empty() || (s == sheet && slot == surface));
				sheet = s;
				surface = slot;
			}
			const auto held = slots.find(sheet);
			if (!same || sheets.count(sheet) == 0 || held == slots.end() || held->second.count(surface) == 0 || (it->second.slot != 0 && it->second.slot != surface) || !Fits(sheets[sheet], it->second, rules, sheet, true))
			{
				++it;
				continue;
			}
			for (const FRAME_ROW *row : it->second.rows)
			{
				PLACED_FRAME f;
				f.sheet = sheet;
				f.owner = row->group;
				f.row = row;
				sheets[sheet].frames.push_back(f);
			}
			for (int type : types)
				fixed[type] = {surface, sheet};
			it = by_group.erase(it);
		}
	const auto group_of = [&](int type) -> std::string {
		for (const auto &entry : by_group)
			if (OwnerHasType(entry.first, type))
				return entry.first;
		return "";
	};
	for (const auto &pref : rules.prefer)
		for (int type : pref.second)
		{
			const std::string g = group_of(type);
			if (!g.empty())
			{
				by_group[g].prefer.push_back(pref.first);
				by_group[g].order = 0;
			}
		}

	// Scenes: the units of a "together" line merged. Preferred units and the
	// scenes that hold one go first, then the other scenes, then the rest, the
	// largest pictures first.
	std::vector<UNIT> units;
	std::set<std::string> in_scene;
	for (const std::vector<int> &scene : rules.together)
	{
		UNIT merged;
		merged.order = 1;
		for (int type : scene)
		{
			const std::string g = group_of(type);
			if (g.empty() || in_scene.count(g) != 0)
				continue;
			const UNIT &u = by_group[g];
			merged.groups.push_back(g);
			merged.rows.insert(merged.rows.end(), u.rows.begin(), u.rows.end());
			merged.prefer.insert(merged.prefer.end(), u.prefer.begin(), u.prefer.end());
			merged.area += u.area;
			merged.order = std::min(merged.order, u.order);
			if (u.slot != 0)
				merged.slot = u.slot;
		}
		if (merged.groups.empty())
			continue;
		for (const std::string &g : merged.groups)
			in_scene.insert(g);
		units.push_back(merged);
	}
	for (const auto &entry : by_group)
		if (in_scene.count(entry.first) == 0)
			units.push_back(entry.second);
	std::stable_sort(units.begin(), units.end(), [](const UNIT &a, const UNIT &b) { return a.order != b.order ? a.order < b.order : a.area > b.area; });

	// The general order of sheets.
	std::vector<std::string> order;
	std::set<std::string> boss_sheets;
	for (const auto &b : rules.boss_sheet)
		boss_sheets.insert(b.second);
	for (const SHEET_STAGE &stage : rules.stages)
		for (const std::string *name : {&stage.npc1, &stage.npc2})
			if (*name != "0" && boss_sheets.count(*name) == 0 && std::find(order.begin(), order.end(), *name) == order.end())
				order.push_back(*name);
	order.push_back("Sym");
	order.push_back("Regu");
	for (const std::string &b : boss_sheets)
		order.push_back(b);

	for (const auto &pref : rules.prefer)
		if (slots.count(pref.first.substr(0, pref.first.find(':'))) == 0)
		{
			fprintf(stderr, "plan: unknown sheet \"%s\" preferred\n", pref.first.c_str());
			return 1;
		}
	std::map<int, std::pair<int, std::string>> plan;
	int shared = 0; // units placed only by sharing a rectangle
	std::vector<std::string> unplaced;
	// One pass over the units. Sharing a rectangle another type draws:
	// never (mode 0), where a unit fits on no sheet without (1), on the
	// first sheet it fits on so (2). A unit is placed whole or, as a scene,
	// split into its groups.
	std::map<std::string, SHEET_STATE> state;
	struct PLACEMENT
	{
		UNIT unit;
		std::vector<std::pair<std::string, int>> tries;
		bool shared;
	};
	std::vector<PLACEMENT> placements;
	const auto run = [&](int mode) {
		state = sheets;
		placements.clear();
		plan.clear();
		unplaced.clear();
		shared = 0;
		for (int type : kept)
			if (!TypeSheet(table, type).empty())
				plan[type] = {static_cast<int>(table[type].surface), TypeSheet(table, type)};
		plan.insert(fixed.begin(), fixed.end());
		std::vector<UNIT> queue = units;
		for (size_t q = 0; q < queue.size(); ++q)
		{
			const UNIT unit = queue[q];
			std::vector<std::pair<std::string, int>> tries;
			for (const std::string &p : unit.prefer)
			{
				const size_t colon = p.find(':');
				tries.emplace_back(p.substr(0, colon), colon == std::string::npos ? unit.slot : atoi(p.c_str() + colon + 1));
			}
			for (const std::string &sheet : order)
				tries.emplace_back(sheet, unit.slot);
			bool placed = false;
			for (size_t n = mode == 2 ? tries.size() : 0; n < (mode == 0 ? 1 : 2) * tries.size() && !placed; ++n)
			{
				const auto &t = tries[n % tries.size()];
				const bool share = n >= tries.size();
				const int slot = SlotOn(slots, t.first, t.second);
				if (slot == 0 || !Fits(state[t.first], unit, rules, t.first, share))
					continue;
				for (const FRAME_ROW *row : unit.rows)
				{
					PLACED_FRAME f;
					f.sheet = t.first;
					f.owner = row->group;
					f.row = row;
					state[t.first].frames.push_back(f);
				}
				for (const std::string &g : unit.groups)
				{
					std::stringstream parts(g);
					for (std::string part; std::getline(parts, part, '/');)
						plan[atoi(part.c_str())] = {slot, t.first};
				}
				placed = true;
				shared += share ? 1 : 0;
				placements.push_back({unit, tries, share});
			}
			if (placed)
				continue;
			if (unit.groups.size() > 1)
				for (const std::string &g : unit.groups)
					queue.push_back(by_group[g]);
			else
				unplaced.push_back(unit.groups[0]);
		}
		return unplaced.empty();
	};
	// As little sharing as lets every type have a sheet, six passes a mode;
	// after a pass that leaves types without a sheet, those go first.
	bool all_placed = false;
	for (int pass = 0; pass < 18 && !all_placed; ++pass)
	{
		all_placed = run(pass / 6);
		// The preferred (bosses' helpers) stay ahead of everything.
		std::vector<UNIT> preferred, first, rest;
		for (const UNIT &unit : units)
		{
			bool failed = false;
			for (const std::string &g : unit.groups)
				failed = failed || std::find(unplaced.begin(), unplaced.end(), g) != unplaced.end();
			(unit.order == 0 ? preferred : failed ? first
												  : rest)
				.push_back(unit);
		}
		units = preferred;
		units.insert(units.end(), first.begin(), first.end());
		units.insert(units.end(), rest.begin(), rest.end());
	}
	for (const std::string &g : unplaced)
		fprintf(stderr, "plan: group %s fits on no sheet\n", g.c_str());
	// Then each unit that shares a rectangle moves to a sheet where it fits
	// without, if there is one now; three rounds.
	for (int round = 0; round < 3 * static_cast<int>(placements.size()); ++round)
	{
		PLACEMENT &p = placements[static_cast<size_t>(round) % placements.size()];
		if (!all_placed || !p.shared)
			continue;
		const std::string from = plan[atoi(p.unit.groups[0].c_str())].second;
		std::vector<PLACED_FRAME> &held = state[from].frames, mine;
		for (size_t i = held.size(); i-- > 0;)
			if (std::find(p.unit.groups.begin(), p.unit.groups.end(), held[i].owner) != p.unit.groups.end())
			{
				mine.push_back(held[i]);
				held.erase(held.begin() + static_cast<long>(i));
			}
		std::string to = from;
		int slot = plan[atoi(p.unit.groups[0].c_str())].first;
		// A type with preferred sheets keeps to them.
		const size_t count = p.unit.prefer.empty() ? p.tries.size() : p.unit.prefer.size();
		for (size_t n = 0; n < count; ++n)
		{
			const auto &t = p.tries[n];
			const int s = SlotOn(slots, t.first, t.second);
			if (s != 0 && Fits(state[t.first], p.unit, rules, t.first, false))
			{
				to = t.first;
				slot = s;
				p.shared = false;
				--shared;
				break;
			}
		}
		for (PLACED_FRAME &f : mine)
		{
			f.sheet = to;
			state[to].frames.push_back(f);
		}
		for (const std::string &g : p.unit.groups)
		{
			std::stringstream parts(g);
			for (std::string part; std::getline(parts, part, '/');)
				plan[atoi(part.c_str())] = {slot, to};
		}
	}
	fprintf(stderr, "plan: %d groups or scenes share a rectangle with another type\n", shared);
	if (update)
	{
		if (!UpdateCsv(table_path, plan))
			return 1;
	}
	else
		for (const auto &entry : plan)
			printf("%d %d %s\n", entry.first, entry.second.first, entry.second.second.c_str());
	return all_placed ? 0 : 1;
}
