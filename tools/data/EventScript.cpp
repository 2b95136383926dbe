/*
 * Checks event and credit scripts and turns their LF text into CR LF bytes, and scrambles or
 * descrambles script bytes. The event check reads line by line against a command table, then
 * simulates the message box over the same lines. The credit check reads byte by byte, collects
 * jumps and labels, and matches them once the whole text is read. Problems gather in a PROBLEMS
 * list, so one run reports many of them, and the result is false when the list holds any. The
 * output is filled even then, so callers must go by the returned value.
 */
#include "EventScript.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "DataFormats.h"
#include "DataToolCommon.h"

namespace
{

// The values index kArgRanges, so both must keep the same order. ARG_ANY must stay 0, because
// kinds left out of a kCommands row are zero-initialised and mean "no special range".
enum ARG_KIND
{
	ARG_ANY,
	ARG_FLAG,
	ARG_SKIP_FLAG,
	ARG_SOUND,
	ARG_SONG,
	ARG_STAGE,
	ARG_NPC_TYPE,
	ARG_NPC_EVENT, // an NPC that the command changes; event 0 would reach every unnumbered NPC
	ARG_NUMBER_SLOT,
	ARG_BOSS_PART,
	ARG_CAMERA_WAIT
};

struct ARG_RANGE
{
	int min, max;
	const char *what;
};

// Both ends are inclusive. 9999 is the most that four digits can give, so the first row lets every
// argument through.
const ARG_RANGE kArgRanges[] = {
	{0, 9999, ""},
	{0, GAME_FLAG_COUNT - 1, "flag"},
	{0, GAME_SKIP_FLAG_COUNT - 1, "skip flag"},
	{0, SOUND_SLOT_COUNT - 1, "sound"},
	{0, GAME_SONG_COUNT - 1, "song"},
	{0, GAME_STAGE_COUNT - 1, "stage"},
	{0, NPC_TYPE_COUNT - 1, "NPC type"},
	{1, 9999, "NPC event number"},
	{0, GAME_NUMBER_SLOT_COUNT - 1, "number slot"},
	{0, 19, "boss part"},
	{1, 9999, "camera wait"},
};

// Only the first args entries of kinds are read, and args may not exceed 4. In {"TRA", 4,
// {ARG_STAGE}} the first argument must be a stage, and the other three fall back to ARG_ANY.
struct SCRIPT_COMMAND
{
	const char *name;
	int args;
	ARG_KIND kinds[4];
};

// Names are exactly three characters, as the readers cut three after the "<". A command missing
// here is reported as unknown and ignored by the message box check.
const SCRIPT_COMMAND kCommands[] = {
	// message box and waiting
	{"MSG", 0, {}}, {"MS2", 0, {}}, {"MS3", 0, {}}, {"CLO", 0, {}}, {"CLR", 0, {}}, {"TUR", 0, {}},
	{"SAT", 0, {}}, {"CAT", 0, {}}, {"FAC", 1, {}}, {"GIT", 1, {}}, {"NUM", 1, {ARG_NUMBER_SLOT}},
	{"NOD", 0, {}}, {"YNJ", 1, {}}, {"WAI", 1, {}}, {"WAS", 0, {}},
	// flow and flags
	{"END", 0, {}}, {"EVE", 1, {}}, {"ESC", 0, {}}, {"KEY", 0, {}}, {"PRI", 0, {}}, {"FRE", 0, {}},
	{"FL+", 1, {ARG_FLAG}}, {"FL-", 1, {ARG_FLAG}}, {"SK+", 1, {ARG_SKIP_FLAG}}, {"SK-", 1, {ARG_SKIP_FLAG}},
	{"FLJ", 2, {ARG_FLAG}}, {"SKJ", 2, {ARG_SKIP_FLAG}}, {"ITJ", 2, {}}, {"AMJ", 2, {}}, {"UNJ", 2, {}},
	{"ECJ", 2, {}}, {"NCJ", 2, {ARG_NPC_TYPE}}, {"MPJ", 1, {}},
	// the game as a whole
	{"TRA", 4, {ARG_STAGE}}, {"LDP", 0, {}}, {"INI", 0, {}}, {"SVP", 0, {}}, {"STC", 0, {}},
	{"MLP", 0, {}}, {"SLP", 0, {}}, {"XX1", 1, {}},
	// NPCs and bosses
	{"ANP", 3, {ARG_NPC_EVENT}}, {"CNP", 3, {ARG_NPC_EVENT, ARG_NPC_TYPE}}, {"INP", 3, {ARG_NPC_EVENT, ARG_NPC_TYPE}},
	{"MNP", 4, {ARG_NPC_EVENT}}, {"SNP", 4, {ARG_NPC_TYPE}}, {"DNA", 1, {ARG_NPC_TYPE}}, {"DNP", 1, {ARG_NPC_EVENT}},
	{"BOA", 1, {}}, {"BSL", 1, {}},
	// map
	{"CMP", 3, {}}, {"SMP", 2, {}}, {"MP+", 1, {ARG_STAGE}}, {"MNA", 0, {}},
	// player
	{"MOV", 2, {}}, {"MYB", 1, {}}, {"MYD", 1, {}}, {"HMC", 0, {}}, {"SMC", 0, {}}, {"MM0", 0, {}},
	{"UNI", 1, {}}, {"LI+", 1, {}}, {"ML+", 1, {}}, {"EQ+", 1, {}}, {"EQ-", 1, {}},
	// weapons and items
	{"AM+", 2, {}}, {"AM-", 1, {}}, {"TAM", 3, {}}, {"AE+", 0, {}}, {"ZAM", 0, {}}, {"IT+", 1, {}},
	{"IT-", 1, {}}, {"PS+", 2, {}},
	// camera and screen
	{"FOM", 1, {ARG_CAMERA_WAIT}}, {"FON", 2, {ARG_ANY, ARG_CAMERA_WAIT}}, {"FOB", 2, {ARG_BOSS_PART, ARG_CAMERA_WAIT}},
	{"QUA", 1, {}}, {"FLA", 0, {}}, {"FAI", 1, {}}, {"FAO", 1, {}},
	// sound and music
	{"SOU", 1, {ARG_SOUND}}, {"SSS", 1, {}}, {"SPS", 0, {}}, {"CSS", 0, {}}, {"CPS", 0, {}},
	{"CMU", 1, {ARG_SONG}}, {"FMU", 0, {}}, {"RMU", 0, {}},
	// credits
	{"CRE", 0, {}}, {"SIL", 1, {}}, {"CIL", 0, {}}};

const SCRIPT_COMMAND *FindCommand(const std::string &name)
{
	for (const SCRIPT_COMMAND &c : kCommands)
		if (name == c.name)
			return &c;
	return nullptr;
}

std::string Label(int number)
{
	char text[8];
	snprintf(text, sizeof(text), "%04d", number);
	return text;
}

// On failure *value keeps what it had, so callers set it beforehand. A fifth digit is not looked
// at; CheckCommand tests for that itself.
bool FourDigits(const std::string &text, size_t at, int *value)
{
	if (at + 4 > text.size())
		return false;
	int v = 0;
	for (size_t i = at; i < at + 4; ++i)
	{
		if (text[i] < '0' || text[i] > '9')
			return false;
		v = v * 10 + (text[i] - '0');
	}
	*value = v;
	return true;
}

// What neither kind of script may hold: CR (the sources have LF line ends),
// other control bytes, and bytes outside ASCII. One report per line.
void CheckSourceBytes(const std::string &text, PROBLEMS *problems)
{
	int line = 1;
	bool reported = false;
	for (unsigned char c : text)
	{
		if (c == '\n')
		{
			++line;
			reported = false;
			continue;
		}
		// A tab counts as a control byte here and is reported. The loop variable is unsigned, so
		// bytes from 0x80 up compare above 0x7F and not as negative numbers.
		if (reported || (c >= 0x20 && c < 0x7F))
			continue;
		char hex[8];
		snprintf(hex, sizeof(hex), "0x%02X", c);
		problems->Add(line, c == '\r' ? std::string("CR in the source: save it with LF line ends (the tool writes CR LF)") : std::string("byte ") + hex + " is not printable ASCII");
		reported = true;
	}
}

// A CR already in the text is kept, so CR LF would come out as CR CR LF; CheckSourceBytes reports
// such a source as a problem.
std::vector<unsigned char> WithCrLf(const std::string &text)
{
	std::vector<unsigned char> out;
	// Room for one added CR per 16 bytes; a wrong guess only costs a reallocation.
	out.reserve(text.size() + text.size() / 16);
	for (char c : text)
	{
		if (c == '\n')
			out.push_back('\r');
		out.push_back((unsigned char)c);
	}
	return out;
}

// An LF at the very end adds no empty line, while empty lines inside are kept so that index + 1
// stays the line number: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> LinesOf(const std::string &text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while (start <= text.size())
	{
		size_t lf = text.find('\n', start);
		if (lf == std::string::npos)
		{
			if (start < text.size())
				lines.push_back(text.substr(start));
			break;
		}
		lines.push_back(text.substr(start, lf - start));
		start = lf + 1;
	}
	return lines;
}

// Checks the command at `at` of one line; gives the index after it.
size_t CheckCommand(const std::string &line, size_t at, int line_no, PROBLEMS *problems)
{
	// A command needs "<" and three more characters. Returning the line's size ends the caller's
	// search on this line.
	if (at + 4 > line.size())
	{
		problems->Add(line_no, "command \"" + line.substr(at) + "\" cut off by the line end");
		return line.size();
	}
	const std::string name = line.substr(at + 1, 3);
	const SCRIPT_COMMAND *command = FindCommand(name);
	if (command == nullptr)
	{
		problems->Add(line_no, "unknown command <" + name);
		// Only the name is skipped, so the commands after an unknown one are still checked.
		return at + 4;
	}

	// For <FLJ0100:0200 at 0, the first argument is read at 4, the ':' stands at 8, the second
	// argument is read at 9, and 13 is returned. Every return lies beyond the "<", which keeps the
	// caller's loop moving.
	size_t pos = at + 4;
	for (int k = 0; k < command->args; ++k)
	{
		const std::string which = "argument " + std::to_string(k + 1) + " of <" + name;
		if (k > 0)
		{
			if (pos >= line.size() || line[pos] != ':')
			{
				problems->Add(line_no, which + " must follow a ':' (<" + name + " takes " + std::to_string(command->args) + ")");
				return pos;
			}
			++pos;
		}
		int value = 0;
		if (!FourDigits(line, pos, &value))
		{
			problems->Add(line_no, which + " is not four digits");
			return pos;
		}
		const ARG_RANGE &range = kArgRanges[command->kinds[k]];
		// A value out of range is still well formed, so reading goes on with the next argument.
		if (value < range.min || value > range.max)
			problems->Add(line_no, which + " is " + std::string(range.what) + " " + std::to_string(value) + ", outside " + std::to_string(range.min) + ".." + std::to_string(range.max));
		pos += 4;
	}
	// A ':' is refused after any command, but a digit only after one with arguments: in "<CLR2
	// keys" the 2 is ordinary text.
	if (pos < line.size() && line[pos] == ':')
		problems->Add(line_no, "<" + name + " takes " + std::to_string(command->args) + " argument(s), and more follow");
	else if (command->args > 0 && pos < line.size() && line[pos] >= '0' && line[pos] <= '9')
		problems->Add(line_no, "argument " + std::to_string(command->args) + " of <" + name + " has more than four digits");
	return pos;
}

void AddSizeProblem(PROBLEMS *problems, size_t size, const std::string &what)
{
	problems->Add(1, what + " " + std::to_string(size) + " bytes; the script buffer holds " + std::to_string(SCRIPT_BUFFER_SIZE - 1));
}

// What the message box shows of a line: text starts at x 108 beside a face
// and at x 52 without one, each character advances 6 pixels, and the box
// clips its text at x 268. Without a face the interpreter wraps after 35
// characters, before the clip.
constexpr int kTextAdvance = 6;
constexpr int kTextClipRight = 268;
constexpr int kColumnsBesideFace = (kTextClipRight - 108) / kTextAdvance; // 26
constexpr int kColumnsWithoutFace = 35;
constexpr int kNumberColumns = 4; // <NUM prints up to four digits
// The title's two choices, as its picture shows them.
const char *const kTitleChoices[2] = {"START", "LOAD"};

// The defaults are the state of a newly started event, so a label that no jump has reached can be
// created in the map as it is.
struct BOX_STATE
{
	bool open = false;
	bool face = false;
};

// Follows the message box through every event that can run: which lines are
// written while the box is open, whether a face shows beside them, and where
// a box starts with a line end. Text between an event's last command and the
// next label is never read. A label is entered with the box closed and no
// face (a new event), or with whatever the jumps into it leave (the box
// flags and the face survive a jump), so the check runs until those settle.
void CheckMessageLines(const std::vector<std::string> &lines, PROBLEMS *problems, PROBLEMS *warnings)
{
	std::map<int, BOX_STATE> entry;      // per label: what the jumps into it may leave
	for (int pass = 0; pass < 4; ++pass) // each pass may carry a jump's state one label further
	{
		const std::map<int, BOX_STATE> before = entry;
		// Each pass gathers its own reports, and only the last pass hands them on; otherwise the
		// same problem would appear once per pass.
		PROBLEMS pass_problems, pass_warnings;
		pass_problems.source = problems->source;
		pass_warnings.source = warnings->source;

		// live tells whether the text being read can run: it is false before the first label and
		// after a command that ends the event. fresh means that the box was just opened or cleared
		// and nothing has been written since.
		bool live = false, fresh = false;
		BOX_STATE box;
		int column = 0;
		// What one box shows (its lines joined by blanks), and where it began.
		std::string shown;
		int shown_line = 0;
		// Has to run before the box's text is dropped or replaced. The search is case-sensitive,
		// and one of the two choices is enough.
		auto box_ends = [&]() {
			if (shown.find("title") != std::string::npos && shown.find(kTitleChoices[0]) == std::string::npos && shown.find(kTitleChoices[1]) == std::string::npos)
				pass_problems.Add(shown_line, "a box that speaks of the title names its choices as the title shows them: " + std::string(kTitleChoices[0]) + " or " + kTitleChoices[1]);
			shown.clear();
		};
		for (size_t i = 0; i < lines.size(); ++i)
		{
			const std::string &line = lines[i];
			const int line_no = (int)i + 1;
			int number = 0;
			if (!line.empty() && line[0] == '#')
			{
				// A malformed label changes nothing here; ConvertEventScript has already reported
				// it.
				if (line.size() == 5 && FourDigits(line, 1, &number))
				{
					box_ends();
					live = true;
					// Holds what the jumps read so far have left. A jump from further down the
					// file reaches this label only in the next pass.
					box = entry[number];
					column = 0;
					fresh = false;
				}
				continue;
			}
			int longest = 0, limit = 0; // the longest run that passed its box's limit
			// Keeps only the longest overrun, so a line gives one report: 30 characters beside a
			// face pass the limit of 26 at the 27th, and the report says 30.
			auto write = [&](int columns) {
				column += columns;
				fresh = false;
				const int box_limit = box.face ? kColumnsBesideFace : kColumnsWithoutFace;
				if (box.open && column > box_limit && column > longest)
				{
					longest = column;
					limit = box_limit;
				}
			};
			// Stops as soon as live turns false, so what follows <END on its line is not measured.
			for (size_t at = 0; live && at < line.size();)
			{
				// A "<" too close to the line end is counted as text; CheckCommand has reported it
				// as cut off.
				if (line[at] != '<' || at + 4 > line.size())
				{
					if (box.open)
					{
						if (shown.empty())
							shown_line = line_no;
						shown += line[at];
					}
					write(1);
					++at;
					continue;
				}
				const std::string name = line.substr(at + 1, 3);
				const SCRIPT_COMMAND *command = FindCommand(name);
				if (command == nullptr)
				{
					at += 4;
					continue;
				}
				int args[4] = {0, 0, 0, 0};
				// Arguments start at offsets 4, 9, 14 and 19 from the "<". One that does not parse
				// stays 0, as its problem is already on the list.
				for (int k = 0; k < command->args; ++k)
					FourDigits(line, at + 4 + 5 * k, &args[k]);
				// Two arguments take 3 + 5 * 2 = 13 characters: "<", the name, 4 digits, ':' and 4
				// digits. Without arguments the formula would give 3, hence the separate case.
				at += command->args == 0 ? 4 : 3 + 5 * command->args;

				// Flags are only ever switched on, so repeated passes can settle. When some jumps
				// bring a face and others do not, the face wins and the narrower limit applies.
				// The target is the first argument of YNJ, EVE and MPJ, and the second of the
				// two-argument names ending in J: <FLJ0100:0200 carries the state into event 0200.
				auto jump_to = [&](int event) {
					BOX_STATE &e = entry[event];
					e.open = e.open || box.open;
					e.face = e.face || box.face;
				};
				// Comes before the state changes below, so that the finished box is judged on its
				// own text.
				if (name == "MSG" || name == "MS3" || name == "MS2" || name == "CLR" || name == "CLO" || name == "END")
					box_ends();
				if (name == "MSG" || name == "MS3" || name == "MS2" || name == "CLR")
				{
					// <CLR empties the box without opening a closed one. Of the three that open
					// it, only <MS2 also removes the face.
					if (name != "CLR")
						box.open = true;
					if (name == "MS2")
						box.face = false;
					column = 0;
					fresh = true;
				}
				else if (name == "CLO")
					box.open = false;
				else if (name == "FAC")
					box.face = args[0] != 0;
				else if (name == "NUM")
					write(kNumberColumns);
				else if (name == "YNJ" || name == "EVE" || name == "MPJ")
					jump_to(args[0]);
				else if (command->args == 2 && name[2] == 'J')
					jump_to(args[1]);
				// <EVE has handed its state to the target above before the event stops here. The
				// conditional jumps are not listed, as the event may run on past them.
				if (name == "END" || name == "EVE" || name == "TRA" || name == "ESC" || name == "LDP" || name == "INI" || name == "SLP")
					live = false;
			}
			if (longest > 0)
				pass_problems.Add(line_no, "the box shows " + std::to_string(limit) + " characters a line " + (limit == kColumnsBesideFace ? "beside a face" : "without a face") + "; this line has " + std::to_string(longest) + ": wrap it");
			if (!live)
			{
				// Closes the text of events that end without a box command, such as by <EVE or
				// <TRA. The line end itself is not run, so the checks below are skipped.
				box_ends();
				continue;
			}
			// The line end.
			if (!shown.empty())
				shown += ' ';
			if (box.open && fresh)
				pass_warnings.Add(line_no, "a line break right after the box is cleared or opened leaves its first line empty");
			if (box.open && !box.face && column == kColumnsWithoutFace)
				pass_problems.Add(line_no, "35 characters fill a box line and wrap by themselves; the line end after them leaves an empty line");
			column = 0;
			fresh = false;
		}
		box_ends();
		// A pass that changed no entry would only repeat itself, so its reports are final. The
		// sizes are compared first because std::equal is given no end for the second map. The
		// first pass adds every label to the map, so a script with a label takes at least two
		// passes.
		if (pass == 3 || (entry.size() == before.size() && std::equal(entry.begin(), entry.end(), before.begin(), [](const auto &a, const auto &b) { return a.first == b.first && a.second.open == b.second.open && a.second.face == b.second.face; })))
		{
			problems->text += pass_problems.text;
			warnings->text += pass_warnings.text;
			return;
		}
	}
}

} // namespace

// Warnings never change the result. *labels also keeps numbers that were refused for their order,
// so it is sure to ascend only when true is returned.
bool ConvertEventScript(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::vector<int> *labels, std::string *error, std::string *warnings)
{
	PROBLEMS problems;
	problems.source = source_name;
	CheckSourceBytes(text, &problems);
	labels->clear();

	const std::vector<std::string> lines = LinesOf(text);
	int last_label_line = 0;
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const std::string &line = lines[i];
		const int line_no = (int)i + 1;
		int number = 0;
		if (!line.empty() && line[0] == '#')
		{
			// The line must be exactly five characters, so a blank after the digits is refused
			// too. Such a label does not enter *labels.
			if (line.size() != 5 || !FourDigits(line, 1, &number))
			{
				problems.Add(line_no, "a label is \"#\" and four digits alone on their line");
				continue;
			}
			// Each label is compared with the one just before it, even if that was refused: 0300,
			// 0200, 0250 gives one report, for 0200.
			if (!labels->empty() && number <= labels->back())
				problems.Add(line_no, "label #" + Label(number) + (number == labels->back() ? " repeats" : " follows #" + Label(labels->back())) + " (line " + std::to_string(last_label_line) + "): labels must ascend");
			labels->push_back(number);
			last_label_line = line_no;
			continue;
		}
		if (line.find('#') != std::string::npos)
			problems.Add(line_no, "\"#\" outside a label line: the event search takes every \"#\" for a label");
		// CheckCommand returns the position to search on from, which is the line's size when
		// nothing is left.
		for (size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at))
			at = CheckCommand(line, at, line_no, &problems);
	}
	PROBLEMS box_warnings;
	box_warnings.source = source_name;
	CheckMessageLines(lines, &problems, &box_warnings);
	if (warnings != nullptr)
		*warnings = box_warnings.text;

	*out = WithCrLf(text);
	// Measured after the conversion, so every line end counts as two bytes.
	if (out->size() > (size_t)SCRIPT_BUFFER_SIZE - 1)
		AddSizeProblem(&problems, out->size(), "the script is");
	if (error != nullptr)
		*error = problems.text;
	return !problems.Any();
}

bool CheckStageAfterHead(const std::string &stage_name, size_t head_size, const std::vector<int> &head_labels, size_t stage_size, const std::vector<int> &stage_labels, std::string *error)
{
	PROBLEMS problems;
	problems.source = stage_name;
	if (head_size + stage_size > (size_t)SCRIPT_BUFFER_SIZE - 1)
		AddSizeProblem(&problems, head_size + stage_size, "with the head script it is");
	// Comparing the two ends is enough because each list ascends: with a last head event of 0399,
	// the stage may start at 0400. An empty list has no end to read and nothing to collide with.
	if (!head_labels.empty() && !stage_labels.empty() && stage_labels.front() <= head_labels.back())
		problems.Add(1, "first event #" + Label(stage_labels.front()) + " is not above the head script's last event #" + Label(head_labels.back()));
	if (error != nullptr)
		*error = problems.text;
	return !problems.Any();
}

// Walks the text once, with next holding where reading resumes after each command. Jumps are
// matched only after the walk, because their labels stand further on.
bool ConvertCreditScript(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error, std::string *warnings)
{
	PROBLEMS problems, notes;
	problems.source = source_name;
	notes.source = source_name;
	// Where the lines stand: the credit picture covers the left half of the
	// screen (x 0..159), a line's cast picture is drawn 24 pixels left of its
	// text, and the text, 6 pixels a character, is clipped at x 320.
	const int kPictureRight = 160, kCastWidth = 24, kScreenRight = 320, kCharAdvance = 6;
	// The x from the last "+", which holds for all texts until the next one. It starts at 0, so a
	// text before any "+" gets the picture note.
	int line_x = 0;
	CheckSourceBytes(text, &problems);

	struct MARK
	{
		size_t at; // the label's "l", or the position right after a jump
		int number;
		int line;
	};
	// All three hold positions in the same text, so comparing them tells what stands after a jump.
	// text_ells lists the "l" bytes inside texts, which the label search also meets.
	std::vector<MARK> labels, jumps, text_ells;

	int line = 1;
	size_t i = 0;
	while (i < text.size())
	{
		const char c = text[i];
		// A command that does not parse is reported, and reading goes on
		// with the next byte.
		size_t next = i + 1;
		int value = 0, label = 0;
		auto four_digits_after = [&](const char *what) {
			if (FourDigits(text, i + 1, &value))
				return true;
			problems.Add(line, std::string("\"") + c + "\" takes " + what);
			return false;
		};
		if (c == '\n')
		{
			++line;
		}
		else if (c == ' ' || c == '/' || c == '~')
		{
		}
		else if (c == '[')
		{
			// Stops at whichever comes first, so a missing "]" cannot swallow the following lines.
			const size_t close = text.find_first_of("]\n", i + 1);
			if (close == std::string::npos || text[close] != ']')
			{
				problems.Add(line, "a text without its \"]\" on the same line");
				// Resumes on the LF itself so that the line count stays right, and skips the text
				// so that its letters are not reported as stray commands.
				next = close == std::string::npos ? text.size() : close;
			}
			else
			{
				const std::string body = text.substr(i + 1, close - i - 1);
				if (body.size() > 39)
					problems.Add(line, "a text of " + std::to_string(body.size()) + " bytes; a credit line holds 39");
				// With "+" at 184, 22 characters end at 184 + 132 = 316 and fit; 23 would end at
				// 322, past 320.
				if (line_x + kCharAdvance * (int)body.size() > kScreenRight)
					problems.Add(line, "a text of " + std::to_string(body.size()) + " characters from x " + std::to_string(line_x) + " runs past the screen's right edge (" + std::to_string((kScreenRight - line_x) / kCharAdvance) + " fit)");
				// 184 is the first x that passes: 184 - 24 = 160, just right of the picture.
				if (line_x - kCastWidth < kPictureRight)
					notes.Add(line, "the line's cast picture and text start at x " + std::to_string(line_x - kCastWidth) + ", over the credit picture (x 0.." + std::to_string(kPictureRight - 1) + "): set \"+\" to " + std::to_string(kPictureRight + kCastWidth) + " or more");
				if (body.find('[') != std::string::npos)
					problems.Add(line, "\"[\" inside a text");
				for (size_t k = 0; k < body.size(); ++k)
				{
					if (body[k] != 'l')
						continue;
					if (k + 1 < body.size() && body[k + 1] >= '0' && body[k + 1] <= '9')
						problems.Add(line, "\"l\" and a digit in a text: the jumps' label search reads it");
					text_ells.push_back({i + 1 + k, 0, line});
				}
				// If the cast number does not parse, reading resumes right after the "]";
				// otherwise it also skips the four digits.
				next = close + 1;
				if (!FourDigits(text, close + 1, &value))
					problems.Add(line, "a text's \"]\" is followed by its four-digit cast picture number");
				else
					next = close + 5;
			}
		}
		else if (c == '!')
		{
			if (four_digits_after("a four-digit song number"))
			{
				if (value >= GAME_SONG_COUNT)
					problems.Add(line, "song " + std::to_string(value) + ", outside 0.." + std::to_string(GAME_SONG_COUNT - 1));
				next = i + 5;
			}
		}
		else if (c == '+' || c == '-')
		{
			if (four_digits_after("a four-digit number"))
			{
				next = i + 5;
				if (c == '+')
					line_x = value;
			}
		}
		else if (c == 'f')
		{
			const char *form = "a four-digit flag, \":\" and a four-digit label";
			if (four_digits_after(form))
			{
				// In "f0100:0200" the flag is at i + 1, the ':' at i + 5 and the label at i + 6,
				// so the command ends at i + 10.
				if (i + 5 >= text.size() || text[i + 5] != ':' || !FourDigits(text, i + 6, &label))
				{
					problems.Add(line, std::string("\"f\" takes ") + form);
				}
				else
				{
					if (value >= GAME_FLAG_COUNT)
						problems.Add(line, "flag " + std::to_string(value) + ", outside 0.." + std::to_string(GAME_FLAG_COUNT - 1));
					next = i + 10;
					jumps.push_back({next, label, line});
				}
			}
		}
		else if (c == 'j' || c == 'l')
		{
			if (four_digits_after(c == 'j' ? "a four-digit label" : "four digits: it is the label command"))
			{
				next = i + 5;
				if (c == 'j')
					jumps.push_back({next, value, line});
				else
					labels.push_back({i, value, line});
			}
		}
		else
		{
			problems.Add(line, std::string("\"") + c + "\" outside a text: only commands and blanks may stand between the texts");
		}
		i = next;
	}

	for (const MARK &jump : jumps)
	{
		bool found = false;
		// The label must stand at or after the end of the jump; the same number earlier in the
		// text does not count.
		for (const MARK &l : labels)
			found = found || (l.at >= jump.at && l.number == jump.number);
		if (!found)
			problems.Add(jump.line, "the jump to label " + Label(jump.number) + " finds no \"l" + Label(jump.number) + "\" after it (jumps look only forward)");
		// The label search decodes every "l" it meets as four characters
		// minus "0", digits or not.
		for (const MARK &ell : text_ells)
		{
			// An "l" before the jump is never searched, and one with fewer than four characters
			// after it cannot be decoded. Those four may reach past the "]" into the cast number.
			if (ell.at < jump.at || ell.at + 5 > text.size())
				continue;
			int v = 0;
			// Characters other than digits can still hit a label: "l: AB" gives 10, then 100 - 16
			// = 84, then 840 + 17 = 857, then 8570 + 18 = 8588.
			for (size_t k = ell.at + 1; k < ell.at + 5; ++k)
				v = v * 10 + ((unsigned char)text[k] - '0');
			if (v == jump.number)
				problems.Add(ell.line, "an \"l\" in this text reads as the label " + Label(jump.number) + " of the jump on line " + std::to_string(jump.line));
		}
	}

	*out = WithCrLf(text);
	if (error != nullptr)
		*error = problems.text;
	if (warnings != nullptr)
		*warnings = notes.text;
	return !problems.Any();
}

bool ConvertCreditScript(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error)
{
	return ConvertCreditScript(source_name, text, out, error, nullptr);
}

namespace
{

// The bytes must not be empty. A key of 0 would leave the script unchanged, hence the default.
unsigned char ScriptKey(const std::vector<unsigned char> &bytes)
{
	const unsigned char middle = bytes[bytes.size() / 2];
	return middle != 0 ? middle : (unsigned char)SCRIPT_DEFAULT_KEY;
}

} // namespace

// The middle byte stays as it is, so that DescrambleScript finds the same key. Sums wrap at 256:
// 250, 20, 30 has the key 20 and becomes 14, 20, 50.
void ScrambleScript(std::vector<unsigned char> *bytes)
{
	if (bytes->empty())
		return;
	const size_t middle = bytes->size() / 2;
	const unsigned char key = ScriptKey(*bytes);
	for (size_t i = 0; i < bytes->size(); ++i)
		if (i != middle)
			(*bytes)[i] = (unsigned char)((*bytes)[i] + key);
}

// Subtracts with the same wrap: 14 - 20 gives 250 again. The length must be unchanged, since it
// decides which byte is the key.
void DescrambleScript(std::vector<unsigned char> *bytes)
{
	if (bytes->empty())
		return;
	const size_t middle = bytes->size() / 2;
	const unsigned char key = ScriptKey(*bytes);
	for (size_t i = 0; i < bytes->size(); ++i)
		if (i != middle)
			(*bytes)[i] = (unsigned char)((*bytes)[i] - key);
}

// Only a CR directly before an LF is dropped; a lone CR or one at the very end is kept. This
// reverses WithCrLf for any source without a CR.
std::string ScriptSourceText(const std::vector<unsigned char> &bytes)
{
	std::string text;
	text.reserve(bytes.size());
	for (size_t i = 0; i < bytes.size(); ++i)
		if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
			text += (char)bytes[i];
	return text;
}
