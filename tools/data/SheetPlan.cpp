/*
 * Loads the frame list, NPC table, sheet rules and hand-drawn layouts, works out which sheet a
 * frame lands on and reports where these sources disagree. LoadSheetPlan reads the rules before
 * the layouts, because the rules name the sheets whose layouts are looked for. CheckSheetPlan then
 * runs PlaceFrames, groups the result by sheet and passes each group to FindOverlaps. A file that
 * cannot be read or parsed ends the work with false and *error, while plan problems are appended
 * to one shared list. Placed frames point into the frame list, so it must outlive them unchanged.
 */
#include "SheetPlan.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DataFormats.h"
#include "DataToolCommon.h"
#include "ToolCommon.h"

namespace
{

// The blank-separated words of every line that holds any, with its number.
std::vector<std::pair<int, std::vector<std::string>>> WordLines(const std::string &text)
{
	std::vector<std::pair<int, std::vector<std::string>>> found;
	std::stringstream lines(text);
	std::string line;
	// Blank lines still advance the number, so it matches what an editor shows.
	for (int line_no = 1; std::getline(lines, line); ++line_no)
	{
		std::stringstream words(line);
		std::vector<std::string> f;
		// Extraction splits at any white space, a carriage return included, so CRLF text gives the
		// same words.
		for (std::string w; words >> w;)
			f.push_back(w);
		if (!f.empty())
			found.emplace_back(line_no, f);
	}
	return found;
}

// *value is written on success alone. The cast loses nothing as long as callers pass limits that
// fit an int, as those here do.
bool GetNumber(const std::string &token, long long min, long long max, int *value)
{
	long long v;
	if (!ParseValue(token, min, max, &v))
		return false;
	*value = static_cast<int>(v);
	return true;
}

// Reads the words from index `first` to the end as type numbers. On a bad word *types keeps the
// numbers before it, so callers pass a local vector and drop it on failure. No words at all also
// counts as failure.
bool GetTypes(const std::vector<std::string> &f, size_t first, std::vector<int> *types)
{
	for (size_t i = first; i < f.size(); ++i)
	{
		int type;
		if (!GetNumber(f[i], 0, NPC_TYPE_COUNT - 1, &type))
			return false;
		types->push_back(type);
	}
	return !types->empty();
}

// One line of the rules; false with *why when it does not parse.
bool ParseRule(const std::vector<std::string> &f, int line, SHEET_RULES *rules, std::string *why)
{
	// The caller must pass at least one word; WordLines leaves out lines without any.
	const std::string &cmd = f[0];
	if (cmd == "stage")
	{
		SHEET_STAGE stage;
		stage.line = line;
		// The word count is tested first, so the later f[...] reads stay in range. In the return,
		// the comma operator stores the message and then yields false, a form the other commands
		// repeat.
		if (f.size() != 6 || !GetNumber(f[1], 0, 999, &stage.row) || !GetNumber(f[5], 0, 9, &stage.boss))
			return *why = "expected stage ROW MAP NPC1 NPC2 BOSS", false;
		stage.map = f[2];
		stage.npc1 = f[3];
		stage.npc2 = f[4];
		rules->stages.push_back(stage);
		return true;
	}
	if (cmd == "boss")
	{
		int boss, row;
		if (f.size() != 4 || !GetNumber(f[1], 1, 9, &boss) || !GetNumber(f[3], 0, 999, &row))
			return *why = "expected boss N SHEET ROW with N 1..9", false;
		// emplace keeps the first entry, and a repeated boss returns here before boss_row is
		// touched, so both maps hold the same bosses.
		if (!rules->boss_sheet.emplace(boss, f[2]).second)
			return *why = "boss " + f[1] + " given twice", false;
		rules->boss_row[boss] = row;
		return true;
	}
	if (cmd == "switch")
	{
		int type, slot;
		if (f.size() != 4 || !GetNumber(f[1], 0, NPC_TYPE_COUNT - 1, &type) || !GetNumber(f[2], SLOT_STAGE_1, SLOT_STAGE_2, &slot))
			return *why = "expected switch TYPE SLOT SHEET with SLOT 21 or 22", false;
		// A later line for the same type and slot replaces the earlier one.
		rules->switches[{type, slot}] = f[3];
		return true;
	}
	if (cmd == "offsheet")
	{
		int index;
		if (f.size() != 4 || !GetNumber(f[3], 0, 255, &index))
			return *why = "expected offsheet GROUP LIST INDEX", false;
		// Joined in the form FrameKey builds, since PlaceFrames and CheckSheetPlan compare the two
		// as text.
		rules->off_sheet.insert(f[1] + " " + f[2] + " " + f[3]);
		return true;
	}
	if (cmd == "share")
	{
		int type;
		if (f.size() != 3 || !GetNumber(f[1], 0, NPC_TYPE_COUNT - 1, &type) || f[2].empty())
			return *why = "expected share TYPE OWNER", false;
		// Kept as text, because the owner may be a type number, a boss name or a region's owner.
		rules->shares.insert({f[1], f[2]});
		return true;
	}
	if (cmd == "together")
	{
		std::vector<int> types;
		if (f.size() < 3 || !GetTypes(f, 1, &types))
			return *why = "expected together TYPE TYPE...", false;
		rules->together.push_back(types);
		return true;
	}
	if (cmd == "prefer")
	{
		std::vector<int> types;
		if (f.size() < 3 || !GetTypes(f, 2, &types))
			return *why = "expected prefer SHEET[:SLOT] TYPE...", false;
		// The sheet word is stored whole, with its optional :SLOT part still attached and
		// unchecked.
		rules->prefer.emplace_back(f[1], types);
		return true;
	}
	if (cmd == "life")
	{
		int type, value;
		if (f.size() != 3 || !GetNumber(f[1], 0, NPC_TYPE_COUNT - 1, &type) || !GetNumber(f[2], 0, 0xFFFF, &value))
			return *why = "expected life TYPE VALUE", false;
		// Repeated lines keep the highest value: 300 and then 100 for one type leaves 300, so life
		// above it clears both. A type not seen before starts from the map's default of 0.
		rules->life_above[type] = std::max(rules->life_above[type], value);
		return true;
	}
	return *why = "unknown line \"" + cmd + "\"", false;
}

std::string RectText(int l, int t, int r, int b)
{
	return "(" + std::to_string(l) + "," + std::to_string(t) + ")-(" + std::to_string(r) + "," + std::to_string(b) + ")";
}

// Common shape for placed frames and hand regions, so that FindOverlaps can sort and compare them
// in one list. `what` is the wording used in the message.
struct ITEM
{
	std::string owner;
	std::string what;
	const FRAME_ROW *row; // null for a hand region
	int l, t, r, b;
};

// Owners match when their names are equal, or when one is a single type number that the other
// lists. "141" and "141/142" match, so frames of a group do not clash with those of a member type.
bool SameOwner(const std::string &a, const std::string &b)
{
	if (a == b)
		return true;
	for (const std::string *one : {&a, &b})
	{
		// Compares addresses, not text, to pick whichever argument `one` is not pointing at.
		const std::string &other = one == &a ? b : a;
		long long type;
		if (ParseValue(*one, 0, NPC_TYPE_COUNT - 1, &type) && OwnerHasType(other, static_cast<int>(type)))
			return true;
	}
	return false;
}

// The names an item answers to in "share" lines: its types, "bossN", or a
// hand-drawn region's owner.
std::vector<std::string> ShareNames(const ITEM &item)
{
	if (item.row == nullptr)
		return {item.owner};
	if (item.row->boss != 0)
		return {item.row->group};
	std::vector<std::string> names;
	for (int type : item.row->types)
		names.push_back(std::to_string(type));
	return names;
}

// Whether a "share" line lets frame `in` lie inside (or on) frame `out`.
bool Shared(const ITEM &in, const ITEM &out, const SHEET_RULES &rules)
{
	// `in` must be a frame and lie wholly within `out`, edges included. A hand region can
	// therefore be the outer rectangle but not the inner one. FindOverlaps asks in both
	// directions.
	if (in.row == nullptr || in.l < out.l || in.t < out.t || in.r > out.r || in.b > out.b)
		return false;
	// One matching pair is enough: for a group 141/142, a line "share 141 20" covers a frame lying
	// inside one of type 20.
	for (const std::string &a : ShareNames(in))
		for (const std::string &b : ShareNames(out))
			if (rules.shares.count({a, b}) != 0)
				return true;
	return false;
}

} // namespace

std::map<std::string, std::set<int>> SHEET_RULES::SheetSlots() const
{
	std::map<std::string, std::set<int>> slots;
	// Entered before the stages, so both sheets exist even when the rules hold no stage line.
	slots["Sym"].insert(SLOT_SYM);
	slots["Regu"].insert(SLOT_REGU);
	for (const SHEET_STAGE &stage : stages)
	{
		// A sheet named in both columns collects both slots, for example {21, 22}.
		slots[stage.npc1].insert(SLOT_STAGE_1);
		slots[stage.npc2].insert(SLOT_STAGE_2);
	}
	return slots;
}

// Goes through the whole text before failing, so one run reports the bad lines together. *rules is
// reset first and is left partly filled on failure.
bool ParseSheetRules(const std::string &source_name, const std::string &text, SHEET_RULES *rules, std::string *error)
{
	PROBLEMS problems;
	problems.source = source_name;
	*rules = SHEET_RULES();
	for (const auto &line : WordLines(text))
	{
		std::string why;
		// A '#' starts a comment at the first word alone; further along a line it counts as an
		// ordinary word and upsets the word count. WordLines yields no empty words, so [0][0]
		// exists.
		if (line.second[0][0] != '#' && !ParseRule(line.second, line.first, rules, &why))
			problems.Add(line.first, why);
	}
	// Checked after the last line, so boss and switch lines may stand before the stage lines they
	// rely on. These problems concern no single line and carry the number 0.
	const auto slots = rules->SheetSlots();
	for (const auto &boss : rules->boss_sheet)
		if (slots.count(boss.second) == 0 || slots.at(boss.second).count(SLOT_STAGE_2) == 0)
			problems.Add(0, "boss " + std::to_string(boss.first) + ": sheet \"" + boss.second + "\" is no stage row's second NPC sheet");
	for (const auto &sw : rules->switches)
		if (slots.count(sw.second) == 0 || slots.at(sw.second).count(sw.first.second) == 0)
			problems.Add(0, "switch " + std::to_string(sw.first.first) + ": sheet \"" + sw.second + "\" is not loaded into slot " + std::to_string(sw.first.second));
	if (problems.Any())
	{
		*error = problems.text;
		return false;
	}
	return true;
}

bool ReadSheetRulesFile(const std::string &path, SHEET_RULES *rules, std::string *error)
{
	std::string text;
	if (!ReadTextFile(path, &text))
	{
		*error = path + ": cannot be read\n";
		return false;
	}
	return ParseSheetRules(path, text, rules, error);
}

std::string FrameKey(const FRAME_ROW &row)
{
	// The same text form as the off_sheet keys; changing one without the other would stop offsheet
	// lines from matching.
	return row.group + " " + row.list + " " + std::to_string(row.index);
}

bool RectsOverlap(int l0, int t0, int r0, int b0, int l1, int t1, int r1, int b1)
{
	// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: spans
	// 0 to 16 and 16 to 32 fail at 16 < 16.
	return l0 < r1 && l1 < r0 && t0 < b1 && t1 < b0;
}

bool OwnerHasType(const std::string &owner, int type)
{
	std::stringstream parts(owner);
	std::string part;
	// Compares whole parts between slashes, so type 14 is not found in "141/142".
	while (std::getline(parts, part, '/'))
		if (part == std::to_string(type))
			return true;
	return false;
}

// A sheet named in the table wins over the surface fallback. An unknown type or a row with neither
// gives "", which callers have to test for.
std::string TypeSheet(const std::vector<NPC_TABLE_ROW> &table, int type)
{
	if (type < 0 || type >= static_cast<int>(table.size()))
		return "";
	const NPC_TABLE_ROW &row = table[type];
	if (!row.sheet.empty())
		return row.sheet;
	if (row.surface == SLOT_SYM)
		return "Sym";
	if (row.surface == SLOT_REGU)
		return "Regu";
	return "";
}

// Gives a frame one entry per different sheet its types draw from. *placement is reset, but
// *problems is appended to, so earlier findings stay. The entries keep pointers to rows of
// `frames`.
void PlaceFrames(const FRAME_LIST &frames, const std::vector<NPC_TABLE_ROW> &table, const SHEET_RULES &rules, SHEET_PLACEMENT *placement, std::vector<std::string> *problems)
{
	const auto slots = rules.SheetSlots();
	*placement = SHEET_PLACEMENT();
	for (const FRAME_ROW &row : frames.rows)
	{
		if (row.Empty())
			continue;
		const std::string where = "frames:" + std::to_string(row.line) + ": " + FrameKey(row) + ": ";
		// A right edge of 320 or a bottom edge of 240 still fits, because those edges are
		// exclusive.
		if (row.right > SHEET_WIDTH || row.bottom > SHEET_HEIGHT)
		{
			if (rules.off_sheet.count(FrameKey(row)) != 0)
				placement->off_sheet.push_back(FrameKey(row));
			else
				problems->push_back(where + RectText(row.left, row.top, row.right, row.bottom) + " lies off the " + std::to_string(SHEET_WIDTH) + " x " + std::to_string(SHEET_HEIGHT) + " sheet");
			// Off-sheet frames are not placed either way, so they take no part in the overlap
			// search.
			continue;
		}
		// A set, so types of one group that share a sheet place the frame there once; types on two
		// sheets place it on both.
		std::set<std::string> sheets;
		// The boss number decides before the surface mark is looked at.
		if (row.boss != 0)
		{
			auto found = rules.boss_sheet.find(row.boss);
			if (found == rules.boss_sheet.end())
				problems->push_back(where + "boss " + std::to_string(row.boss) + " has no sheet");
			else
				sheets.insert(found->second);
		}
		else if (row.surface == SLOT_SYM)
			sheets.insert("Sym");
		else if (row.surface == SLOT_REGU)
			sheets.insert("Regu");
		else if (row.surface == SLOT_PLAYER)
			continue; // drawn from the player's sheet, which no NPC sheet holds
		for (int type : row.types)
		{
			// A negative surface means the frame carries no slot mark and follows the type's own
			// sheet. Marks 20 and 23 were handled above, so here they just skip the type.
			if (row.surface >= 0 && row.surface != SLOT_STAGE_1 && row.surface != SLOT_STAGE_2)
			{
				if (row.surface != SLOT_SYM && row.surface != SLOT_REGU)
					problems->push_back(where + "slot " + std::to_string(row.surface) + " holds no NPC sheet");
				continue;
			}
			std::string sheet = TypeSheet(table, type);
			if (row.surface >= 0)
			{
				// For a frame marked with a stage slot, a switch line decides first. Without one,
				// the type's own sheet serves if its table surface is the same slot: a type on
				// surface 21 with a frame marked 22 is a problem until a switch line names the
				// sheet.
				auto sw = rules.switches.find({type, row.surface});
				if (sw != rules.switches.end())
					sheet = sw->second;
				else if (type < static_cast<int>(table.size()) && static_cast<int>(table[type].surface) != row.surface)
				{
					problems->push_back(where + "type " + std::to_string(type) + " switches to slot " + std::to_string(row.surface) + ", which its own sheet does not take, and no switch line names a sheet for it");
					continue;
				}
			}
			if (sheet.empty())
				problems->push_back(where + "type " + std::to_string(type) + " has frames but no sheet");
			else if (slots.count(sheet) == 0)
				problems->push_back(where + "type " + std::to_string(type) + ": \"" + sheet + "\" is not an NPC sheet of the stage table, Sym or Regu");
			else
				sheets.insert(sheet);
		}
		// Runs after the type loop, so a type with a problem does not keep the frame off the
		// sheets found for the others.
		for (const std::string &sheet : sheets)
		{
			PLACED_FRAME placed;
			placed.sheet = sheet;
			placed.owner = row.group;
			placed.row = &row;
			placed.type = row.types.empty() ? -1 : row.types[0];
			placement->frames.push_back(placed);
		}
	}
}

void FindOverlaps(const std::string &sheet, const std::vector<const PLACED_FRAME *> &frames, const std::vector<HAND_REGION> &hands, const SHEET_RULES &rules, std::vector<std::string> *problems, bool share_identical)
{
	// Hand regions go in first, and the stable sort keeps them ahead of frames with the same left
	// edge, so messages come out in a repeatable order.
	std::vector<ITEM> items;
	for (const HAND_REGION &hand : hands)
		items.push_back({hand.owner, "region of " + hand.owner + " at " + hand.where, nullptr, hand.left, hand.top, hand.right, hand.bottom});
	for (const PLACED_FRAME *f : frames)
		items.push_back({f->owner, FrameKey(*f->row) + " (frames:" + std::to_string(f->row->line) + ")", f->row, f->row->left, f->row->top, f->row->right, f->row->bottom});
	// Sorted by left edge, each item is compared with those that start
	// before it ends.
	std::stable_sort(items.begin(), items.end(), [](const ITEM &a, const ITEM &b) { return a.l < b.l; });
	std::set<std::string> reported;
	for (size_t i = 0; i < items.size(); ++i)
		for (size_t j = i + 1; j < items.size() && items[j].l < items[i].r; ++j)
		{
			const ITEM &a = items[i], &b = items[j];
			// The sort and the loop limit settle the horizontal side; this test adds the vertical
			// one.
			if (SameOwner(a.owner, b.owner) || !RectsOverlap(a.l, a.t, a.r, a.b, b.l, b.t, b.r, b.b))
				continue;
			// Identical rectangles are excused between two frames when share_identical is set.
			// With a hand region on either side, a share line is needed.
			const bool identical = a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
			if ((identical && share_identical && a.row != nullptr && b.row != nullptr) || Shared(a, b, rules) || Shared(b, a, rules))
				continue;
			// The text names both items and their rectangles, and `reported` uses it to drop
			// repeats within this call.
			const std::string line = "sheet " + sheet + ": " + a.what + " " + RectText(a.l, a.t, a.r, a.b) + " overlaps " + b.what + " " + RectText(b.l, b.t, b.r, b.b);
			if (reported.insert(line).second)
				problems->push_back(line);
		}
}

// Fills *input step by step, so after a false return it may be partly filled and should not be
// used.
bool LoadSheetPlan(const std::string &frames_path, const std::string &table_path, const std::string &rules_path, const std::string &layouts_dir, SHEET_PLAN_INPUT *input, std::string *error)
{
	std::string text;
	if (!ReadFrameListFile(frames_path, &input->frames, error) || !ReadSheetRulesFile(rules_path, &input->rules, error))
		return false;
	if (!ReadTextFile(table_path, &text))
	{
		*error = table_path + ": cannot be read\n";
		return false;
	}
	if (!ParseNpcTableCsv(table_path, text, &input->table, error))
		return false;
	input->layouts_dir = layouts_dir;
	for (const auto &entry : input->rules.SheetSlots())
	{
		const std::string path = layouts_dir + "/Npc" + entry.first + ".layout";
		// A sheet without a layout file is normal and gets no entry in `layouts`. A file that
		// opens but does not paint fails the whole load.
		if (!std::ifstream(path))
			continue;
		if (!PaintLayoutFile(path, LAYOUT_VARS(), &input->layouts[entry.first], error))
			return false;
	}
	return true;
}

std::vector<HAND_REGION> HandRegions(const SHEET_PLAN_INPUT &input, const std::string &sheet)
{
	std::vector<HAND_REGION> hands;
	auto found = input.layouts.find(sheet);
	if (found != input.layouts.end())
		for (const LAYOUT_REGION &r : found->second.regions)
			hands.push_back({sheet, r.owner, r.file + ":" + std::to_string(r.line), r.x, r.y, r.x + r.width, r.y + r.height});
	return hands;
}

namespace
{

// Surface and sheet of one table row agree.
void CheckRowSheet(const NPC_TABLE_ROW &row, int type, const std::map<std::string, std::set<int>> &slots, std::vector<std::string> *problems)
{
	const std::string what = "npc.csv: type " + std::to_string(type) + ": ";
	// Wrapped in a one-row table so that TypeSheet applies its surface fallback to this row,
	// whatever its real type number is.
	const std::string sheet = TypeSheet(std::vector<NPC_TABLE_ROW>{row}, 0);
	const int surface = static_cast<int>(row.surface);
	if (sheet.empty())
	{
		// Types 0 to 19 may go without a sheet.
		if (type >= 20)
			problems->push_back(what + "has no sheet");
		return;
	}
	// The order matters: slots.at below needs the name to be known, which this first test settles.
	// Next, Sym goes with surface 20 and Regu with 23, in both directions, and a sheet on surface
	// 21 or 22 must be loaded into that slot. The last test catches surfaces outside those four.
	if (slots.count(sheet) == 0)
		problems->push_back(what + "sheet \"" + sheet + "\" is not an NPC sheet of the stage table, Sym or Regu");
	else if ((sheet == "Sym") != (surface == SLOT_SYM) || (sheet == "Regu") != (surface == SLOT_REGU) || ((surface == SLOT_STAGE_1 || surface == SLOT_STAGE_2) && slots.at(sheet).count(surface) == 0))
		problems->push_back(what + "surface " + std::to_string(surface) + " does not take sheet \"" + sheet + "\" (20 Sym, 23 Regu, 21 and 22 the stage sheets of those slots)");
	else if (surface != SLOT_SYM && surface != SLOT_REGU && surface != SLOT_STAGE_1 && surface != SLOT_STAGE_2)
		problems->push_back(what + "surface " + std::to_string(surface) + " is no NPC sheet's slot");
}

// The types placed in an entity file ("X Y FLAG EVENT TYPE [BITS]").
std::vector<std::pair<int, int>> EntityTypes(const std::string &text)
{
	std::vector<std::pair<int, int>> types; // (line, type)
	for (const auto &line : WordLines(text))
	{
		const std::vector<std::string> &f = line.second;
		long long type;
		// Lines that do not fit are passed over without a problem here; ConvertEntities in
		// StageFiles.cpp is where field counts and type numbers are reported.
		if (f.size() >= 5 && f[0][0] != '#' && ParseValue(f[4], 0, NPC_TYPE_COUNT - 1, &type))
			types.emplace_back(line.first, static_cast<int>(type));
	}
	return types;
}

void CheckEntities(const SHEET_PLAN_INPUT &input, const std::string &path, std::vector<std::string> *problems)
{
	std::string text;
	if (!ReadTextFile(path, &text))
	{
		problems->push_back(path + ": cannot be read");
		return;
	}
	// Without a slash, find_last_of gives npos and adding 1 wraps to 0, so a bare file name works
	// too. The name ends at the first dot: "dir/Cave.entities" gives "Cave".
	std::string name = path.substr(path.find_last_of('/') + 1);
	name = name.substr(0, name.find('.'));
	for (const SHEET_STAGE &stage : input.rules.stages)
	{
		// Several stage rows may use one map, and each of them is checked with its own pair of
		// sheets.
		if (stage.map != name)
			continue;
		for (const auto &placed : EntityTypes(text))
		{
			if (placed.second >= static_cast<int>(input.table.size()))
				continue;
			const NPC_TABLE_ROW &row = input.table[placed.second];
			const std::string sheet = TypeSheet(input.table, placed.second);
			// Sym and Regu count as loaded on every stage; a stage sheet must match the name this
			// row puts in the type's slot.
			const bool loaded = row.surface == SLOT_SYM || row.surface == SLOT_REGU || (row.surface == SLOT_STAGE_1 && sheet == stage.npc1) || (row.surface == SLOT_STAGE_2 && sheet == stage.npc2);
			if (!loaded)
				problems->push_back(path + ":" + std::to_string(placed.first) + ": type " + std::to_string(placed.second) + " draws from \"" + sheet + "\" (slot " + std::to_string(row.surface) + "), which stage row " + std::to_string(stage.row) + " does not load (" + stage.npc1 + ", " + stage.npc2 + ")");
		}
	}
}

} // namespace

void CheckSheetPlan(const SHEET_PLAN_INPUT &input, const std::vector<std::string> &entity_files, std::vector<std::string> *problems, std::vector<std::string> *known)
{
	const auto slots = input.rules.SheetSlots();
	for (size_t type = 0; type < input.table.size(); ++type)
		CheckRowSheet(input.table[type], static_cast<int>(type), slots, problems);
	SHEET_PLACEMENT placement;
	// PlaceFrames fills both the placement and the off-sheet keys, which the last loop of this
	// function needs in *known.
	PlaceFrames(input.frames, input.table, input.rules, &placement, problems);
	*known = placement.off_sheet;
	std::map<std::string, std::vector<const PLACED_FRAME *>> by_sheet;
	// Stores pointers into placement.frames, so that vector must not grow from here on.
	for (const PLACED_FRAME &f : placement.frames)
		by_sheet[f.sheet].push_back(&f);
	// Walks the sheets of the rules, not by_sheet, so a sheet with hand regions but no placed
	// frames is checked as well.
	for (const auto &entry : slots)
		FindOverlaps(entry.first, by_sheet[entry.first], HandRegions(input, entry.first), input.rules, problems);
	for (const std::string &path : entity_files)
		CheckEntities(input, path, problems);
	// Equal is not enough: with a value of 100, life 100 is a problem and 101 passes.
	for (const auto &life : input.rules.life_above)
		if (life.first < static_cast<int>(input.table.size()) && input.table[life.first].life <= static_cast<unsigned int>(life.second))
			problems->push_back("npc.csv: type " + std::to_string(life.first) + ": life " + std::to_string(input.table[life.first].life) + " is not above " + std::to_string(life.second) + ", the value its behaviour compares it with");
	// Finds stale offsheet lines, whose frame is gone, empty or now within its sheet.
	for (const std::string &key : input.rules.off_sheet)
		if (std::find(known->begin(), known->end(), key) == known->end())
			problems->push_back("sheets: offsheet " + key + " names no frame that lies off its sheet");
}

bool LoadCheckedSheetPlan(const std::string &frames_path, const std::string &table_path, const std::string &rules_path, const std::string &layouts_dir, const std::vector<std::string> &entity_files, SHEET_PLAN_INPUT *input)
{
	std::string error;
	if (!LoadSheetPlan(frames_path, table_path, rules_path, layouts_dir, input, &error))
	{
		// Adds a line end unless the message already has one.
		fprintf(stderr, "%s%s", error.c_str(), error.empty() || error.back() != '\n' ? "\n" : "");
		return false;
	}
	std::vector<std::string> problems, known;
	CheckSheetPlan(*input, entity_files, &problems, &known);
	for (const std::string &k : known)
		printf("known: %s lies off its sheet and is never painted\n", k.c_str());
	for (const std::string &p : problems)
		fprintf(stderr, "%s\n", p.c_str());
	// Known off-sheet frames are printed but do not cause a false return. *input stays loaded even
	// when there are problems.
	return problems.empty();
}
