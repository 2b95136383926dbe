/*
 * Converts a CSV of NPC attributes into the bytes of a binary table. ConvertNpcTable parses the
 * text into rows, and only if that found no problem does it build the output. The parser first
 * maps the header's names to field positions, then reads each data line through that map, so the
 * source may order its columns freely while the output order stays fixed. Problems are gathered
 * rather than thrown, and a row's place in the vector is its type number.
 */
#include "NpcTable.h"

#include "DataFormats.h"
#include "DataToolCommon.h"
#include "ToolCommon.h"

namespace
{

// The order matters in three ways: kColumns is indexed by these values, the columns before
// COL_NAME are the required numeric ones, and each box's four sides must stay adjacent in front,
// top, back, bottom order.
enum COLUMN
{
	COL_TYPE,
	COL_ATTR_BITS,
	COL_LIFE,
	COL_SURFACE,
	COL_HURT_SOUND,
	COL_DEATH_SOUND,
	COL_SIZE_CLASS,
	COL_EXP,
	COL_CONTACT_DAMAGE,
	COL_HIT_FRONT,
	COL_HIT_TOP,
	COL_HIT_BACK,
	COL_HIT_BOTTOM,
	COL_VIEW_FRONT,
	COL_VIEW_TOP,
	COL_VIEW_BACK,
	COL_VIEW_BOTTOM,
	COL_NAME,
	COL_SHEET,
	COL_ROLE,
	COLUMN_COUNT
};

// One entry per COLUMN, in the same order. The limits of the three text columns are placeholders,
// since the range check stops before COL_NAME.
const struct
{
	const char *name;
	long long min, max;
} kColumns[COLUMN_COUNT] = {
	{"type", 0, NPC_TYPE_COUNT - 1},
	{"attr_bits", 0, 0xFFFF},
	{"life", 0, 0xFFFF},
	{"surface", 0, SURFACE_ID_MAX - 1},
	{"hurt_sound", 0, SOUND_SLOT_COUNT - 1},
	{"death_sound", 0, SOUND_SLOT_COUNT - 1},
	{"size_class", 0, 3},
	{"exp", 0, 0x7FFFFFFF},
	{"contact_damage", 0, 0x7FFFFFFF},
	{"hit_front", 0, 255},
	{"hit_top", 0, 255},
	{"hit_back", 0, 255},
	{"hit_bottom", 0, 255},
	{"view_front", 0, 255},
	{"view_top", 0, 255},
	{"view_back", 0, 255},
	{"view_bottom", 0, 255},
	{"name", 0, 0},
	{"sheet", 0, 0},
	{"role", 0, 0},
};

// The roles the sheet painter draws a type's frames as.
const char *const kRoles[] = {"enemy", "flier", "shot", "character", "object", "machine", "scenery"};

bool IsSheetName(const std::string &name)
{
	if (name.empty() || name.size() > 31)
		return false;
	for (char c : name)
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
			return false;
	return true;
}

bool IsRole(const std::string &role)
{
	for (const char *known : kRoles)
		if (role == known)
			return true;
	return false;
}

// There is no quoting, so a comma always ends a field. "5, ,x," gives "5", "", "x" and "": blanks
// are trimmed, and a comma at the end adds an empty field. Even an empty line yields one field.
std::vector<std::string> SplitCsv(const std::string &line)
{
	std::vector<std::string> fields;
	size_t start = 0;
	for (;;)
	{
		const size_t comma = line.find(',', start);
		std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
		const size_t first = field.find_first_not_of(" \t");
		const size_t last = field.find_last_not_of(" \t");
		fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
		if (comma == std::string::npos)
			return fields;
		start = comma + 1;
	}
}

bool IsBlankOrComment(const std::string &line)
{
	const size_t first = line.find_first_not_of(" \t");
	return first == std::string::npos || line[first] == '#';
}

} // namespace

// On failure the rows may be partly filled or hold rejected values, so use them only when the
// result is true. A null error pointer is allowed.
bool ParseNpcTableCsv(const std::string &source_name, const std::string &text, std::vector<NPC_TABLE_ROW> *rows, std::string *error)
{
	PROBLEMS problems;
	problems.source = source_name;
	rows->clear();
	const std::vector<std::string> lines = SplitLines(text);

	// where[c]: the field index of column c, or -1.
	int where[COLUMN_COUNT];
	for (int &w : where)
		w = -1;
	size_t field_count = 0;
	bool have_header = false;
	int last_line = 0;

	for (size_t i = 0; i < lines.size(); ++i)
	{
		const int line_no = (int)i + 1;
		if (IsBlankOrComment(lines[i]))
			continue;
		last_line = line_no;
		const std::vector<std::string> fields = SplitCsv(lines[i]);
		if (!have_header)
		{
			have_header = true;
			field_count = fields.size();
			for (size_t f = 0; f < fields.size(); ++f)
			{
				int c = 0;
				while (c < COLUMN_COUNT && fields[f] != kColumns[c].name)
					++c;
				if (c == COLUMN_COUNT)
					problems.Add(line_no, "unknown column \"" + fields[f] + "\"");
				else if (where[c] >= 0)
					problems.Add(line_no, "column \"" + fields[f] + "\" named twice");
				else
					where[c] = (int)f;
			}
			for (int c = 0; c < COL_NAME; ++c)
				if (where[c] < 0)
					problems.Add(line_no, std::string("no column \"") + kColumns[c].name + "\"");
			// Data rows cannot be read with a faulty header: a missing column would leave -1 in
			// where, which is used below as an index.
			if (problems.Any())
				break;
			continue;
		}

		const int expected_type = (int)rows->size();
		if (fields.size() != field_count)
		{
			problems.Add(line_no, std::to_string(fields.size()) + " fields; the header names " + std::to_string(field_count));
			// An empty row holds the place, so that expected_type stays in step and the lines
			// after this one are not reported as well.
			rows->push_back(NPC_TABLE_ROW());
			continue;
		}
		long long v[COL_NAME] = {};
		bool parsed[COL_NAME] = {};
		for (int c = 0; c < COL_NAME; ++c)
		{
			const std::string &field = fields[(size_t)where[c]];
			unsigned int bits = 0;
			std::string bad;
			if (c == COL_ATTR_BITS)
			{
				if ((parsed[c] = ParseNpcBits(field, &bits, &bad)))
					v[c] = bits;
				else
					problems.Add(line_no, "attr_bits: \"" + bad + "\" is not a behaviour bit name nor a number 0..0xFFFF");
			}
			else if (!(parsed[c] = ParseValue(field, kColumns[c].min, kColumns[c].max, &v[c])))
			{
				problems.Add(line_no, std::string(kColumns[c].name) + " \"" + field + "\" is not " + std::to_string(kColumns[c].min) + ".." + std::to_string(kColumns[c].max));
			}
		}
		// A type that did not parse has already been reported, so it is not compared. If the row
		// of type 7 is left out, type 8 comes where 7 is expected, and every later well-formed row
		// is reported too, each being one ahead.
		if (parsed[COL_TYPE] && v[COL_TYPE] != expected_type)
			problems.Add(line_no, "type " + std::to_string(v[COL_TYPE]) + " where type " + std::to_string(expected_type) + " comes: one row per type, in order");

		NPC_TABLE_ROW row;
		row.attr_bits = (unsigned int)v[COL_ATTR_BITS];
		row.life = (unsigned int)v[COL_LIFE];
		row.surface = (unsigned int)v[COL_SURFACE];
		row.hurt_sound = (unsigned int)v[COL_HURT_SOUND];
		row.death_sound = (unsigned int)v[COL_DEATH_SOUND];
		row.size_class = (unsigned int)v[COL_SIZE_CLASS];
		row.exp = v[COL_EXP];
		row.contact_damage = v[COL_CONTACT_DAMAGE];
		for (int k = 0; k < 4; ++k)
		{
			row.hit_box[k] = (unsigned int)v[COL_HIT_FRONT + k];
			row.view_box[k] = (unsigned int)v[COL_VIEW_FRONT + k];
		}
		// The column is optional, and so is its value: an empty field passes and leaves the sheet
		// unsaid.
		if (where[COL_SHEET] >= 0)
		{
			row.sheet = fields[(size_t)where[COL_SHEET]];
			if (!row.sheet.empty() && !IsSheetName(row.sheet))
				problems.Add(line_no, "sheet \"" + row.sheet + "\" is not a sheet name (letters, digits and '_', up to 31)");
		}
		if (where[COL_ROLE] >= 0)
		{
			row.role = fields[(size_t)where[COL_ROLE]];
			if (!row.role.empty() && !IsRole(row.role))
				problems.Add(line_no, "role \"" + row.role + "\" is not one of enemy, flier, shot, character, object, machine, scenery");
		}
		// Rows with bad values are kept too, again to hold the numbering.
		rows->push_back(row);
	}

	if (!have_header)
		problems.Add(1, "no header line");
	else if (!problems.Any() && rows->size() != NPC_TYPE_COUNT)
		problems.Add(last_line, std::to_string(rows->size()) + " rows; the table needs one per type 0.." + std::to_string(NPC_TYPE_COUNT - 1));
	if (error != nullptr)
		*error = problems.text;
	return !problems.Any();
}

// Each loop writes one attribute for all types before the next begins. With 361 rows the 16-bit
// attr_bits fill 722 bytes, so life starts at offset 722 and surface at 1444. The narrowing casts
// rely on the ranges the parser enforced; rows built elsewhere must keep to them.
std::vector<unsigned char> BuildNpcTableFile(const std::vector<NPC_TABLE_ROW> &rows)
{
	std::vector<unsigned char> out;
	out.reserve(rows.size() * NPC_TABLE_ENTRY_SIZE);
	for (const NPC_TABLE_ROW &r : rows)
		AppendLE16(&out, r.attr_bits);
	for (const NPC_TABLE_ROW &r : rows)
		AppendLE16(&out, r.life);
	for (const NPC_TABLE_ROW &r : rows)
		out.push_back((unsigned char)r.surface);
	// The file keeps death_sound before hurt_sound.
	for (const NPC_TABLE_ROW &r : rows)
		out.push_back((unsigned char)r.death_sound);
	for (const NPC_TABLE_ROW &r : rows)
		out.push_back((unsigned char)r.hurt_sound);
	for (const NPC_TABLE_ROW &r : rows)
		out.push_back((unsigned char)r.size_class);
	for (const NPC_TABLE_ROW &r : rows)
		AppendLE32(&out, (uint32_t)r.exp);
	for (const NPC_TABLE_ROW &r : rows)
		AppendLE32(&out, (uint32_t)r.contact_damage);
	// Boxes are grouped by type instead: the four sides of type 0, then those of type 1. All hit
	// boxes come before the first view box.
	for (const NPC_TABLE_ROW &r : rows)
		for (unsigned int side : r.hit_box)
			out.push_back((unsigned char)side);
	for (const NPC_TABLE_ROW &r : rows)
		for (unsigned int side : r.view_box)
			out.push_back((unsigned char)side);
	return out;
}

// *out is replaced only on success and keeps its old content when parsing fails.
bool ConvertNpcTable(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error)
{
	std::vector<NPC_TABLE_ROW> rows;
	if (!ParseNpcTableCsv(source_name, text, &rows, error))
		return false;
	*out = BuildNpcTableFile(rows);
	return true;
}
