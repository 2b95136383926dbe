/*
 * Turns the text of a frame list into checked rows and answers which of them belong to a type or a
 * boss. ReadFrameListFile loads the bytes and hands them to ParseFrameList, which checks each line
 * alone, then against earlier rows, and checks whole lists once the last line is read. A bad line
 * is noted and skipped, so one run can report many mistakes. The lookups scan the rows and return
 * pointers into them, so rows must not change while such pointers are in use.
 */
#include "FrameList.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "DataFormats.h"
#include "DataToolCommon.h"

namespace
{

bool IsListName(const std::string &name)
{
	if (name.empty())
		return false;
	for (char c : name)
		if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
			return false;
	return true;
}

// "20", "141/142" or "boss3" into the row; false with *why on a bad group.
bool ParseGroup(const std::string &group, FRAME_ROW *row, std::string *why)
{
	// "boss0" has the right length but fails the digit test, falls through to the type loop and is
	// rejected there.
	if (group.size() == 5 && group.compare(0, 4, "boss") == 0 && group[4] >= '1' && group[4] <= '9')
	{
		row->boss = group[4] - '0';
		return true;
	}
	std::stringstream parts(group);
	std::string part;
	while (std::getline(parts, part, '/'))
	{
		long long type;
		// Leading zeros are refused because the clash check in ParseFrameList compares group
		// texts: "020" and "20" would be one type under two groups.
		const bool digits = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos && (part[0] != '0' || part.size() == 1);
		if (!digits || !ParseValue(part, 0, NPC_TYPE_COUNT - 1, &type))
		{
			*why = "group \"" + group + "\" is not a type 0.." + std::to_string(NPC_TYPE_COUNT - 1) + ", a family of them joined by '/', nor boss1..boss9";
			return false;
		}
		// "142/141" and "141/141" both stop here, which leaves one spelling per family.
		if (!row->types.empty() && type <= row->types.back())
		{
			*why = "family \"" + group + "\" must list its types once each, in ascending order";
			return false;
		}
		row->types.push_back(static_cast<int>(type));
	}
	// getline yields no empty last part, so "141/" gets here with type 141 accepted and only the
	// slash at its end gives it away. "141//142" has already failed on its empty middle part.
	if (row->types.empty() || group.back() == '/')
	{
		*why = "group \"" + group + "\" is not a type, a family nor a boss";
		return false;
	}
	return true;
}

} // namespace

std::vector<const FRAME_ROW *> FRAME_LIST::OfType(int type) const
{
	std::vector<const FRAME_ROW *> found;
	for (const FRAME_ROW &row : rows)
		if (std::find(row.types.begin(), row.types.end(), type) != row.types.end())
			found.push_back(&row);
	return found;
}

std::vector<const FRAME_ROW *> FRAME_LIST::OfBoss(int boss) const
{
	std::vector<const FRAME_ROW *> found;
	// Type rows keep boss 0, so without the second test a query for boss 0 would return all of
	// them.
	for (const FRAME_ROW &row : rows)
		if (row.boss == boss && boss != 0)
			found.push_back(&row);
	return found;
}

bool FRAME_LIST::TypeHasFrame(int type, int left, int top, int right, int bottom) const
{
	for (const FRAME_ROW *row : OfType(type))
		if (row->left == left && row->top == top && row->right == right && row->bottom == bottom)
			return true;
	return false;
}

bool FRAME_LIST::BossHasFrame(int boss, int left, int top, int right, int bottom) const
{
	for (const FRAME_ROW *row : OfBoss(boss))
		if (row->left == left && row->top == top && row->right == right && row->bottom == bottom)
			return true;
	return false;
}

// On failure the list still holds the rows that passed, so callers must go by the result. On
// success *error is left as it was.
bool ParseFrameList(const std::string &source_name, const std::string &text, FRAME_LIST *list, std::string *error)
{
	PROBLEMS problems;
	problems.source = source_name;
	list->rows.clear();

	std::map<int, std::string> group_of_type;                             // which group holds each type
	std::map<std::pair<std::string, std::string>, std::set<int>> indices; // (group, list) -> indices
	std::map<std::pair<std::string, std::string>, int> first_line;

	std::stringstream lines(text);
	std::string line;
	int line_no = 0;
	while (std::getline(lines, line))
	{
		++line_no;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		std::stringstream words(line);
		std::vector<std::string> f;
		for (std::string w; words >> w;)
			f.push_back(w);
		if (f.empty() || f[0][0] == '#')
			continue;
		if (f.size() != 7 && f.size() != 8)
		{
			problems.Add(line_no, "expected GROUP LIST INDEX LEFT TOP RIGHT BOTTOM [SURFACE], found " + std::to_string(f.size()) + " fields");
			continue;
		}
		FRAME_ROW row;
		row.group = f[0];
		row.list = f[1];
		row.line = line_no;
		std::string why;
		if (!ParseGroup(f[0], &row, &why))
		{
			problems.Add(line_no, why);
			continue;
		}
		if (!IsListName(f[1]))
		{
			problems.Add(line_no, "list \"" + f[1] + "\" must be lowercase letters, digits, '_' and '.'");
			continue;
		}
		long long v[5];
		bool numbers = ParseValue(f[2], 0, 255, &v[0]);
		for (int i = 0; i < 4 && numbers; ++i)
			numbers = ParseValue(f[3 + i], 0, 4095, &v[1 + i]);
		if (!numbers)
		{
			problems.Add(line_no, "the index must be 0..255 and the rectangle's sides 0..4095");
			continue;
		}
		row.index = static_cast<int>(v[0]);
		row.left = static_cast<int>(v[1]);
		row.top = static_cast<int>(v[2]);
		row.right = static_cast<int>(v[3]);
		row.bottom = static_cast<int>(v[4]);
		if (f.size() == 8)
		{
			long long surface;
			if (row.boss != 0)
			{
				problems.Add(line_no, "boss rows carry no surface: bosses always draw from the stage's second NPC sheet");
				continue;
			}
			if (!ParseValue(f[7], 0, SURFACE_ID_MAX - 1, &surface))
			{
				problems.Add(line_no, "surface \"" + f[7] + "\" is not a slot 0.." + std::to_string(SURFACE_ID_MAX - 1));
				continue;
			}
			row.surface = static_cast<int>(surface);
		}
		bool clash = false;
		for (int type : row.types)
		{
			// emplace keeps the first group seen for a type. Many rows of "141/142" agree with it,
			// but a later row of plain "141" clashes.
			auto held = group_of_type.emplace(type, row.group);
			if (!held.second && held.first->second != row.group)
			{
				problems.Add(line_no, "type " + std::to_string(type) + " is in group \"" + row.group + "\" and in \"" + held.first->second + "\"");
				clash = true;
			}
		}
		if (clash)
			continue;
		const auto key = std::make_pair(row.group, row.list);
		if (!indices[key].insert(row.index).second)
		{
			problems.Add(line_no, row.group + " " + row.list + ": index " + std::to_string(row.index) + " given twice");
			continue;
		}
		first_line.emplace(key, line_no);
		list->rows.push_back(row);
	}
	for (const auto &entry : indices)
	{
		const std::set<int> &seen = entry.second;
		// The indices are distinct and not negative, so they run 0..n-1 exactly when the largest
		// is n-1. {0, 1, 3} has largest 3 and size 3, and 3 is not 2. A row skipped for another
		// mistake can also leave a gap that is reported here.
		if (*seen.rbegin() != static_cast<int>(seen.size()) - 1)
			problems.Add(first_line[entry.first], entry.first.first + " " + entry.first.second + ": indices do not run from 0 to " + std::to_string(seen.size() - 1));
	}
	if (problems.Any())
	{
		*error = problems.text;
		return false;
	}
	return true;
}

bool ReadFrameListFile(const std::string &path, FRAME_LIST *list, std::string *error)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
	{
		*error = path + ": cannot be read\n";
		return false;
	}
	std::stringstream text;
	// An empty file makes this insertion set the stream's fail bit, but str() still gives an empty
	// text, which parses as a list of no rows.
	text << in.rdbuf();
	return ParseFrameList(path, text.str(), list, error);
}
