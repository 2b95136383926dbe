/*
 * Turns the text of a recording into a Recording and back, and feeds the result to the headless
 * keyboard. LoadRecording reads a file and hands its text to ParseRecording, which cuts each line
 * into words, checks them and gathers key changes, waypoints and the credits frame.
 * FormatRecording writes the same line forms, and both directions share KeyName, so a name written
 * out is found again on reading. ScheduleRecording relies on the sorted key lists that parsing
 * leaves, and turns whole sets of held keys into single presses and releases.
 */
#include "ReplaySupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Headless.h"
#include "KeyControl.h"

namespace replay
{

namespace
{

// Names of the keys that are not letters, digits or F-keys.
struct NamedKey
{
	int index;
	const char *name;
};

const NamedKey kNamedKeys[] = {
	{KEY_UP, "Up"},
	{KEY_DOWN, "Down"},
	{KEY_LEFT, "Left"},
	{KEY_RIGHT, "Right"},
	{KEY_ESCAPE, "Escape"},
	{KEY_BACK_QUOTE, "BackQuote"},
	{KEY_TAB, "Tab"},
	{KEY_CAPS_LOCK, "CapsLock"},
	{KEY_LEFT_SHIFT, "LShift"},
	{KEY_LEFT_CTRL, "LCtrl"},
	{KEY_LEFT_ALT, "LAlt"},
	{KEY_SPACE, "Space"},
	{KEY_RIGHT_ALT, "RAlt"},
	{KEY_RIGHT_CTRL, "RCtrl"},
	{KEY_RIGHT_SHIFT, "RShift"},
	{KEY_RETURN, "Return"},
	{KEY_BACKSPACE, "Backspace"},
	{KEY_MINUS, "Minus"},
	{KEY_EQUALS, "Equals"},
	{KEY_LEFT_BRACKET, "LBracket"},
	{KEY_RIGHT_BRACKET, "RBracket"},
	{KEY_BACKSLASH, "Backslash"},
	{KEY_SEMICOLON, "Semicolon"},
	{KEY_APOSTROPHE, "Apostrophe"},
	{KEY_COMMA, "Comma"},
	{KEY_PERIOD, "Period"},
	{KEY_SLASH, "Slash"},
};

// Takes plain decimal digits only, so a sign or a trailing letter is refused. The limit of nine
// digits keeps the value at 999999999 or less, so std::stoul cannot throw and the callers' casts
// to long and int cannot overflow.
bool ParseFrame(const std::string &word, unsigned long *frame)
{
	if (word.empty() || word.size() > 9 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
		return false;
	*frame = std::stoul(word);
	return true;
}

std::vector<std::string> Words(const std::string &line)
{
	// Without a '#', find gives npos and substr keeps the whole line. A line that is blank or only
	// a comment yields no words.
	std::istringstream in(line.substr(0, line.find('#')));
	std::vector<std::string> words;
	std::string word;
	while (in >> word)
		words.push_back(word);
	return words;
}

} // namespace

std::string KeyName(int index)
{
	if (index >= KEY_A && index < KEY_A + 26)
		return std::string(1, static_cast<char>('A' + index - KEY_A));
	if (index >= KEY_0 && index < KEY_0 + 10)
		return std::string(1, static_cast<char>('0' + index - KEY_0));
	if (index >= KEY_F1 && index < KEY_F1 + 12)
		return "F" + std::to_string(index - KEY_F1 + 1);
	for (const NamedKey &key : kNamedKeys)
		if (key.index == index)
			return key.name;
	return "";
}

// Searches through KeyName itself, so the two cannot drift apart. The match is exact in case: "Z"
// is found, "z" gives -1.
int KeyIndexOfName(const std::string &name)
{
	for (int index = 0; index < KEY_INDEX_COUNT; ++index)
		if (KeyName(index) == name)
			return index;
	return -1;
}

bool ParseRecording(const std::string &text, Recording *recording, std::string *error)
{
	*recording = Recording{};
	bool have_length = false;
	std::istringstream in(text);
	std::string line;
	int line_no = 0;
	auto fail = [&](const std::string &why) {
		*error = "line " + std::to_string(line_no) + ": " + why;
		return false;
	};
	while (std::getline(in, line))
	{
		++line_no;
		const std::vector<std::string> words = Words(line);
		if (words.empty())
			continue;
		unsigned long frame = 0;
		if (words[0] == "length")
		{
			if (have_length || words.size() != 2 || !ParseFrame(words[1], &frame))
				return fail("expected one \"length FRAMES\"");
			recording->length = frame;
			have_length = true;
		}
		else if (words[0] == "expect")
		{
			unsigned long stage = 0;
			// A second credits line fails the credits_by test here, falls to the check below and
			// is refused there.
			if (words.size() == 3 && words[2] == "credits" && ParseFrame(words[1], &frame) && recording->credits_by < 0)
			{
				recording->credits_by = static_cast<long>(frame);
				continue;
			}
			if (words.size() != 4 || !ParseFrame(words[1], &frame) || words[2] != "stage" || !ParseFrame(words[3], &stage))
				return fail("expected \"expect FRAME stage NUMBER\" or \"expect FRAME credits\"");
			recording->waypoints.push_back({frame, static_cast<int>(stage)});
		}
		else
		{
			if (!ParseFrame(words[0], &frame))
				return fail("expected a frame number, \"length\" or \"expect\"");
			// Strict ascent also rejects two lines for one frame, which would give it two
			// different sets.
			if (!recording->changes.empty() && frame <= recording->changes.back().frame)
				return fail("frames of key lines must ascend");
			KeyChange change{frame, {}};
			// "-" means an empty set only when it stands alone. Beside a key it is looked up as a
			// name and refused.
			if (words.size() == 2 && words[1] == "-")
			{
				// nothing held
			}
			else if (words.size() < 2)
			{
				return fail("a key line names its keys, or \"-\" for none");
			}
			else
			{
				for (size_t i = 1; i < words.size(); ++i)
				{
					const int index = KeyIndexOfName(words[i]);
					if (index < 0)
						return fail("unknown key \"" + words[i] + "\"");
					change.keys.push_back(index);
				}
			}
			// ScheduleRecording searches these lists with std::binary_search, so they must be
			// sorted. "Z Right Z" ends as two indices in ascending order.
			std::sort(change.keys.begin(), change.keys.end());
			change.keys.erase(std::unique(change.keys.begin(), change.keys.end()), change.keys.end());
			recording->changes.push_back(change);
		}
	}
	line_no = 0;
	if (!have_length)
		return fail("no \"length\" line");
	// These checks wait until the end because the length line may stand anywhere. With length 9000
	// the last frame allowed is 8999.
	if (!recording->changes.empty() && recording->changes.back().frame >= recording->length)
		return fail("a key line lies past the length");
	for (const Waypoint &waypoint : recording->waypoints)
		if (waypoint.frame >= recording->length)
			return fail("a waypoint lies past the length");
	// The comparison must be signed: an unclaimed -1 converted to unsigned would look larger than
	// any length.
	if (recording->credits_by >= static_cast<long>(recording->length))
		return fail("the credits' end lies past the length");
	return true;
}

bool LoadRecording(const std::string &path, Recording *recording, std::string *error)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
	{
		*error = "cannot read " + path;
		return false;
	}
	std::ostringstream text;
	text << in.rdbuf();
	if (!ParseRecording(text.str(), recording, error))
	{
		*error = path + ", " + *error;
		return false;
	}
	return true;
}

std::string FormatRecording(const Recording &recording, const std::string &header)
{
	std::ostringstream out;
	std::istringstream lines(header);
	std::string line;
	while (std::getline(lines, line))
		out << "# " << line << "\n";
	out << "length " << recording.length << "\n";
	for (const KeyChange &change : recording.changes)
	{
		out << change.frame;
		// The dash is required, since the parser refuses a line with a bare frame number.
		if (change.keys.empty())
			out << " -";
		for (int key : change.keys)
			out << " " << KeyName(key);
		out << "\n";
	}
	for (const Waypoint &waypoint : recording.waypoints)
		out << "expect " << waypoint.frame << " stage " << waypoint.stage << "\n";
	if (recording.credits_by >= 0)
		out << "expect " << recording.credits_by << " credits\n";
	return out.str();
}

void ScheduleRecording(const Recording &recording)
{
	std::vector<int> held;
	for (const KeyChange &change : recording.changes)
	{
		// Releases first, so that a key that moves between lines is never
		// lost (every line is the whole set).
		for (int key : held)
			if (!std::binary_search(change.keys.begin(), change.keys.end(), key))
				headless::ScheduleKey(change.frame, key, false);
		// Only differences are sent: going from "30 Z" to "40 Right Z" presses Right at 40 and
		// leaves Z down without a new press.
		for (int key : change.keys)
			if (!std::binary_search(held.begin(), held.end(), key))
				headless::ScheduleKey(change.frame, key, true);
		held = change.keys;
	}
}

// Scanning the indices upward gives the ascending order KeyChange asks for, without a sort.
std::vector<int> HeldKeys()
{
	std::vector<int> keys;
	for (int index = 0; index < KEY_INDEX_COUNT; ++index)
		if (headless::KeyDown(index))
			keys.push_back(index);
	return keys;
}

std::string RecordingsDirectory()
{
	return DEMO_RECORDINGS_DIR;
}

} // namespace replay
