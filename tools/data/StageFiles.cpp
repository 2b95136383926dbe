/*
 * Turns the text sources of tile maps, tile attributes and entity lists into the bytes of their
 * binary files. The converters share one pattern: split the text into lines, skip comments, gather
 * problems with line numbers, and return true only when none were found. ConvertTileMap and
 * ConvertEntities collect their data in a local buffer and touch *out after the checks pass,
 * whereas ConvertAttributes clears *out at once and fills it as it reads. A null `error` is
 * accepted and drops the messages.
 */
#include "StageFiles.h"

#include <cstdio>

#include "DataFormats.h"
#include "DataToolCommon.h"
#include "ToolCommon.h"

namespace
{

// The version byte of the maps we write; the game accepts any.
constexpr unsigned char kMapVersion = 0x10;

// Blank lines count as comments too, so a line that gets past this has something on it to split.
bool IsComment(const std::string &line)
{
	const size_t first = line.find_first_not_of(" \t");
	return first == std::string::npos || line[first] == '#';
}

std::string Quoted(char c)
{
	return std::string("\"") + c + "\"";
}

// Used for warnings alone: a smaller map still converts.
constexpr int kCameraColumns = 21;
constexpr int kCameraRows = 16;

} // namespace

// Works in two phases. Up to "rows", lines are split into words and set the size and keys; after
// it, they are raw cells until a line "end". The warnings are written only on success.
bool ConvertTileMap(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error, std::string *warnings)
{
	PROBLEMS problems;
	problems.source = source_name;
	const std::vector<std::string> lines = SplitLines(text);

	long long width = 0, height = 0;
	int keys[256];
	int key_lines[256];
	// -1 marks a character without a key line. key_lines needs no start value, since it is read
	// only where keys is set.
	for (int k = 0; k < 256; ++k)
		keys[k] = -1;
	std::vector<unsigned char> cells;
	bool have_size = false, in_rows = false, ended = false;
	int rows = 0;

	for (size_t i = 0; i < lines.size(); ++i)
	{
		const int line_no = (int)i + 1;
		const std::string &line = lines[i];
		// Comes before the comment test, so '#' can serve as a cell and a blank line counts as a
		// row. A row spelled exactly "end" closes the map.
		if (in_rows)
		{
			if (line == "end")
			{
				ended = true;
				break;
			}
			++rows;
			// Surplus rows are counted but not stored, so `cells` cannot outgrow the declared
			// size.
			if (rows > height)
				continue; // reported once, after the loop
			if ((long long)line.size() != width)
				problems.Add(line_no, "row " + std::to_string(rows) + " has " + std::to_string(line.size()) + " cells; the map is " + std::to_string(width) + " wide");
			for (long long x = 0; x < width; ++x)
			{
				// The unsigned cast keeps bytes from 128 up as indexes 128 to 255 instead of
				// negative ones.
				const unsigned char key = x < (long long)line.size() ? (unsigned char)line[(size_t)x] : ' ';
				if (x < (long long)line.size() && keys[key] < 0)
				{
					problems.Add(line_no, "key " + Quoted((char)key) + " of column " + std::to_string(x) + " has no \"key\" line");
					// Stops at the first unknown key, so a row reports one at most. The row is
					// left short, but the problem already rules out any output.
					break;
				}
				// Columns a short row lacks are filled with 0; its length was reported above.
				cells.push_back(x < (long long)line.size() ? (unsigned char)keys[key] : 0);
			}
			continue;
		}
		if (IsComment(line))
			continue;

		std::vector<std::string> tokens;
		if (!SplitTokens(line, &tokens))
		{
			problems.Add(line_no, "a quote is not closed");
			continue;
		}
		// have_size is set by a valid line alone. After a rejected size another "map" line may
		// follow, while a second one after a valid size falls through to the "expected" message.
		if (tokens[0] == "map" && tokens.size() == 3 && !have_size)
		{
			if (!ParseValue(tokens[1], 1, 32767, &width) || !ParseValue(tokens[2], 1, 32767, &height))
				problems.Add(line_no, "width and height are 1..32767 cells");
			else if (width * height > MAP_BUFFER_CELLS)
				problems.Add(line_no, std::to_string(width) + " x " + std::to_string(height) + " cells; the tile buffer holds " + std::to_string(MAP_BUFFER_CELLS));
			else
				have_size = true;
		}
		else if (tokens[0] == "key" && tokens.size() == 3 && tokens[1].size() == 1 && tokens[1][0] != ' ')
		{
			const unsigned char key = (unsigned char)tokens[1][0];
			long long tile;
			if (!ParseValue(tokens[2], 0, 255, &tile))
				problems.Add(line_no, "tile numbers are 0..255");
			else if (keys[key] >= 0)
				problems.Add(line_no, "key " + Quoted((char)key) + " is already tile " + std::to_string(keys[key]) + " (line " + std::to_string(key_lines[key]) + ")");
			else
			{
				keys[key] = (int)tile;
				key_lines[key] = line_no;
			}
		}
		else if (tokens[0] == "rows" && tokens.size() == 1)
		{
			if (!have_size)
			{
				problems.Add(line_no, "\"rows\" before a valid \"map W H\" line");
				// Without a size the rows cannot be measured, so reading stops here.
				break;
			}
			in_rows = true;
		}
		else
		{
			problems.Add(line_no, "expected \"map W H\" (once), \"key C TILE\" or \"rows\"");
		}
	}

	// Checked only when nothing else went wrong, so a loop that stopped early does not add a
	// misleading "no rows".
	if (!problems.Any())
	{
		if (!in_rows)
			problems.Add((int)lines.size(), "no \"rows\"");
		else if (!ended)
			problems.Add((int)lines.size(), "the rows do not end with a line \"end\"");
		else if (rows != height)
			problems.Add((int)lines.size(), std::to_string(rows) + " rows; the map is " + std::to_string(height) + " high");
	}
	if (error != nullptr)
		*error = problems.text;
	if (problems.Any())
		return false;

	// The camera keeps the screen inside maps of at least 21 x 16 cells; a
	// smaller map leaves a strip of fill colour beside or above it and cuts
	// its last column or row.
	if (warnings != nullptr)
	{
		PROBLEMS small;
		small.source = source_name;
		if (width < kCameraColumns)
			small.Add(1, std::to_string(width) + " columns: the camera needs " + std::to_string(kCameraColumns) + ", so a strip shows beside the map");
		if (height < kCameraRows)
			small.Add(1, std::to_string(height) + " rows: the camera needs " + std::to_string(kCameraRows) + ", so a strip shows above the map and its bottom row is cut");
		*warnings = small.text;
	}

	const char magic[] = MAP_FILE_MAGIC;
	// Header of three magic characters without the terminating zero, the version, then width and
	// height as 16-bit values. Cells follow row by row, one byte each: a 21 x 16 map has 8 header
	// bytes and 336 cells, 344 in all.
	out->assign(magic, magic + 3);
	out->push_back(kMapVersion);
	AppendLE16(out, (unsigned int)width);
	AppendLE16(out, (unsigned int)height);
	out->insert(out->end(), cells.begin(), cells.end());
	return true;
}

bool ConvertTileMap(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error)
{
	return ConvertTileMap(source_name, text, out, error, nullptr);
}

bool ConvertAttributes(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error)
{
	PROBLEMS problems;
	problems.source = source_name;
	const std::vector<std::string> lines = SplitLines(text);
	out->clear();
	int rows = 0;
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const int line_no = (int)i + 1;
		if (IsComment(lines[i]))
			continue;
		std::vector<std::string> tokens;
		SplitTokens(lines[i], &tokens);
		// Counts data rows only, and stops at the seventeenth because it has no place in the
		// table.
		if (++rows > 16)
		{
			problems.Add(line_no, "more than 16 rows: the tile set has 256 tiles");
			break;
		}
		if (tokens.size() != 16)
			problems.Add(line_no, "row " + std::to_string(rows) + " has " + std::to_string(tokens.size()) + " values, not 16");
		// Adds 16 bytes whatever the row's length, with 0 for missing values. Values past the
		// sixteenth are covered by the count problem above.
		for (size_t k = 0; k < 16; ++k)
		{
			long long value = 0;
			// Exactly two characters are required, then read as hex: "1f" gives 31, while "7" is
			// refused.
			if (k < tokens.size() && (tokens[k].size() != 2 || !ParseValue("0x" + tokens[k], 0, 255, &value)))
				problems.Add(line_no, "\"" + tokens[k] + "\" is not a two-digit hex value");
			out->push_back((unsigned char)value);
		}
	}
	if (rows < 16 && !problems.Any())
		problems.Add((int)lines.size(), std::to_string(rows) + " rows; the tile set has 16 rows of 16 tiles");
	if (error != nullptr)
		*error = problems.text;
	return !problems.Any() && out->size() == ATTRIBUTE_FILE_SIZE;
}

bool ConvertEntities(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error)
{
	PROBLEMS problems;
	problems.source = source_name;
	const std::vector<std::string> lines = SplitLines(text);
	std::vector<unsigned char> records;
	int count = 0;
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const int line_no = (int)i + 1;
		if (IsComment(lines[i]))
			continue;
		std::vector<std::string> t;
		SplitTokens(lines[i], &t);
		// Tests for equality, so the limit is reported once, at the first entity too many, while
		// later lines are still checked.
		if (++count == ENTITY_MAX_COUNT + 1)
			problems.Add(line_no, "more than " + std::to_string(ENTITY_MAX_COUNT) + " entities: the NPC slots from 170 on hold no more");
		if (t.size() != 5 && t.size() != 6)
		{
			problems.Add(line_no, "expected \"X Y FLAG EVENT TYPE [BITS]\"");
			continue;
		}
		long long x = 0, y = 0, flag = 0, event = 0, type = 0;
		unsigned int bits = 0;
		std::string bad;
		// The fields are checked separately, so one line can report several problems.
		if (!ParseValue(t[0], -32768, 32767, &x) || !ParseValue(t[1], -32768, 32767, &y))
			problems.Add(line_no, "tile column and row are -32768..32767");
		if (!ParseValue(t[2], 0, GAME_FLAG_COUNT - 1, &flag))
			problems.Add(line_no, "flag \"" + t[2] + "\" is not 0.." + std::to_string(GAME_FLAG_COUNT - 1));
		if (!ParseValue(t[3], 0, 9999, &event))
			problems.Add(line_no, "event \"" + t[3] + "\" is not 0..9999");
		if (!ParseValue(t[4], 0, NPC_TYPE_COUNT - 1, &type))
			problems.Add(line_no, "NPC type \"" + t[4] + "\" is not 0.." + std::to_string(NPC_TYPE_COUNT - 1));
		if (t.size() == 6 && !ParseNpcBits(t[5], &bits, &bad))
			problems.Add(line_no, "\"" + bad + "\" is not a behaviour bit name nor a number 0..0xFFFF");
		const long long fields[6] = {x, y, flag, event, type, (long long)bits};
		// A record is six 16-bit values, 12 bytes. The mask keeps the low 16 bits, so a column of
		// -1 is stored as 0xFFFF.
		for (long long f : fields)
			AppendLE16(&records, (unsigned int)(f & 0xFFFF));
	}
	if (error != nullptr)
		*error = problems.text;
	if (problems.Any())
		return false;

	const char magic[] = ENTITY_FILE_MAGIC;
	out->assign(magic, magic + 3);
	out->push_back(0);
	// `count` matches the records, because a line that added none has already led to a false
	// return. Three entities give 8 header bytes and 36 of records.
	AppendLE32(out, (uint32_t)count);
	out->insert(out->end(), records.begin(), records.end());
	return true;
}
