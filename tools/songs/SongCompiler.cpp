/*
 * Compiles a song written as text into the bytes of a song file. The text is first split into
 * statements with their tokens; the header is read next, because the bar length and loop end it
 * yields are needed to build the tracks. Each declared track is then expanded by two functions
 * that call each other, one walking token lists and repeats, the other handling single tokens and
 * phrases. They share one state per track, which holds the position, the settings and the note
 * still sounding. The finished song is checked again before it is encoded. Failures return false
 * with a message.
 */
#include "SongCompiler.h"

#include <map>

#include "ToolCommon.h"

namespace
{

// Bounds on the work one track may cause, so that a runaway repeat or a
// phrase that uses itself ends with an error instead of a hang.
constexpr long long kMaxExpandedTokens = 1000000;
// Phrases and repeats share one depth count, so a phrase used inside a repeat is already two
// levels down.
constexpr int kMaxPhraseDepth = 16;
constexpr long long kMaxRepeat = 9999;

// The result is false in every case, so a caller can report and leave with a single return
// statement.
bool Fail(std::string *error, int line, const std::string &message)
{
	if (error != nullptr)
		*error = "line " + std::to_string(line) + ": " + message;
	return false;
}

// For errors found in a finished song, where no source line is known.
bool FailSong(std::string *error, const std::string &message)
{
	if (error != nullptr)
		*error = message;
	return false;
}

// The line travels with the token, so an error inside an expanded phrase points to where the token
// was written, not to where the phrase was used.
struct TOKEN
{
	std::string text;
	int line;
};

struct BODY
{
	std::vector<TOKEN> tokens;
	int line = 0;
};

// Statements as read, before their meaning is checked. Lines count from 1, so a line of 0 means
// that the statement has not appeared.
struct SOURCE
{
	std::vector<TOKEN> tempo, grid, loop; // the statements' arguments
	int tempo_line = 0, grid_line = 0, loop_line = 0;
	std::map<std::string, BODY> phrases;
	BODY tracks[SONG_TRACK_COUNT];
	bool declared[SONG_TRACK_COUNT] = {};
};

// Never returns an empty word, even after trailing blanks. Later code relies on this when it looks
// at the first character of a word without a size check.
std::vector<std::string> SplitBlanks(const std::string &line)
{
	std::vector<std::string> out;
	size_t i = 0;
	while (i < line.size())
	{
		while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
			++i;
		size_t start = i;
		while (i < line.size() && line[i] != ' ' && line[i] != '\t')
			++i;
		if (i > start)
			out.push_back(line.substr(start, i - start));
	}
	return out;
}

// Signs must stay out of names, because "@name+3" is cut at the first '+' or '-'.
bool IsPhraseName(const std::string &s)
{
	if (s.empty() || s.size() > 32)
		return false;
	for (char c : s)
		if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
			return false;
	return true;
}

// Splits the text into statements; lines that start with no keyword continue
// the body of the track or phrase above them.
bool ReadStatements(const std::string &text, SOURCE *src, std::string *error)
{
	// The body that continuation lines are added to, null while none is open.
	BODY *body = nullptr;
	std::vector<std::string> lines = SplitLines(text);
	for (size_t n = 0; n < lines.size(); ++n)
	{
		const int line = (int)n + 1;
		std::vector<std::string> words = SplitBlanks(lines[n]);
		// A '#' starts a comment only at the beginning of a word, so the sharp in "C#4" survives.
		for (size_t i = 0; i < words.size(); ++i)
			if (words[i][0] == '#')
			{
				words.resize(i);
				break;
			}
		if (words.empty())
			continue;

		std::vector<TOKEN> args;
		for (size_t i = 1; i < words.size(); ++i)
			args.push_back(TOKEN{words[i], line});

		const std::string &key = words[0];
		if (key == "tempo" || key == "grid" || key == "loop")
		{
			std::vector<TOKEN> *slot = key == "tempo" ? &src->tempo : key == "grid" ? &src->grid
																					: &src->loop;
			int *slot_line = key == "tempo" ? &src->tempo_line : key == "grid" ? &src->grid_line
																			   : &src->loop_line;
			if (*slot_line != 0)
				return Fail(error, line, "\"" + key + "\" given twice");
			*slot = args;
			*slot_line = line;
			// A header statement closes the open body, so a stray line of notes after it is an
			// error instead of joining the track above.
			body = nullptr;
		}
		else if (key == "track")
		{
			long long t = 0;
			// The full track range is parsed first so that the two silent tracks get their own
			// message below.
			if (args.empty() || !ParseInt(args[0].text, 0, SONG_TRACK_COUNT - 1, &t))
				return Fail(error, line, "\"track\" needs a track number 0..13");
			if (t >= SONG_FIRST_SILENT_TRACK)
				return Fail(error, line, "tracks 14 and 15 play sound slots 156 and 157, which hold no sound");
			if (src->declared[t])
				return Fail(error, line, "track " + std::to_string(t) + " given twice");
			src->declared[t] = true;
			body = &src->tracks[t];
			body->line = line;
			// The first argument is the track number; anything after it on the same line already
			// belongs to the body.
			body->tokens.assign(args.begin() + 1, args.end());
		}
		else if (key == "phrase")
		{
			if (args.empty() || !IsPhraseName(args[0].text))
				return Fail(error, line, "\"phrase\" needs a name of letters, digits or '_'");
			if (src->phrases.count(args[0].text) != 0)
				return Fail(error, line, "phrase " + args[0].text + " given twice");
			body = &src->phrases[args[0].text];
			body->line = line;
			body->tokens.assign(args.begin() + 1, args.end());
		}
		else
		{
			if (body == nullptr)
				return Fail(error, line, "\"" + key + "\" is outside a track or phrase");
			// The first word is a token too, as it was no keyword.
			for (size_t i = 0; i < words.size(); ++i)
				body->tokens.push_back(TOKEN{words[i], line});
		}
	}
	return true;
}

// A loop position: whole bars, optionally "+TICKS" more.
bool ParsePosition(const std::string &text, long long bar_ticks, long long *ticks)
{
	// With bars of 16 ticks, "4+6" becomes 4 * 16 + 6 = 70, and "4" becomes 64.
	std::string bars = text, extra = "0";
	size_t plus = text.find('+');
	if (plus != std::string::npos)
	{
		bars = text.substr(0, plus);
		extra = text.substr(plus + 1);
	}
	long long b = 0, e = 0;
	if (bars.empty() || extra.empty() || bars[0] == '+' || extra[0] == '+' || bars[0] == '-' || extra[0] == '-')
		return false;
	if (!ParseInt(bars, 0, INT32_MAX, &b) || !ParseInt(extra, 0, INT32_MAX, &e))
		return false;
	// The limit is divided instead of multiplying first, so the sum below stays within 32 bits.
	// With 16 ticks per bar and no extra, the highest bar is 134217727. bar_ticks is at least 1,
	// since both grid numbers are.
	if (b > (INT32_MAX - e) / bar_ticks)
		return false;
	*ticks = b * bar_ticks + e;
	return true;
}

bool ReadHeader(const SOURCE &src, SONG *song, long long *bar_ticks, std::string *error)
{
	long long v = 0, w = 0;
	if (src.tempo_line == 0)
		return Fail(error, 1, "\"tempo MS\" (milliseconds per tick) is missing");
	if (src.tempo.size() != 1 || !ParseInt(src.tempo[0].text, 1, 65535, &v))
		return Fail(error, src.tempo_line, "\"tempo\" takes one number of milliseconds per tick, 1..65535");
	song->tick_ms = (uint16_t)v;

	if (src.grid_line == 0)
		return Fail(error, 1, "\"grid BEATS STEPS\" (beats per bar, ticks per beat) is missing");
	if (src.grid.size() != 2 || !ParseInt(src.grid[0].text, 1, 255, &v) || !ParseInt(src.grid[1].text, 1, 255, &w))
		return Fail(error, src.grid_line, "\"grid\" takes beats per bar and ticks per beat, each 1..255");
	song->bar_beats = (uint8_t)v;
	song->beat_steps = (uint8_t)w;
	*bar_ticks = v * w;

	if (src.loop_line == 0)
		return Fail(error, 1, "\"loop START END\" (in bars) is missing");
	long long start = 0, end = 0;
	if (src.loop.size() != 2 || !ParsePosition(src.loop[0].text, *bar_ticks, &start) || !ParsePosition(src.loop[1].text, *bar_ticks, &end))
		return Fail(error, src.loop_line, "\"loop\" takes two positions, BARS or BARS+TICKS");
	// This also makes the loop end at least 1, so a declared track with an empty body cannot match
	// it.
	if (end <= start)
		return Fail(error, src.loop_line, "the loop must end after it starts");
	song->loop_start = (int32_t)start;
	song->loop_end = (int32_t)end;
	return true;
}

// Settings that change as a track is read, and the note that a hold extends.
struct TRACK_STATE
{
	int number = 0;
	bool drum = false;
	SONG_TRACK *out = nullptr;
	long long loop_end = 0;
	long long bar_ticks = 1;
	// The tick at which the next event goes.
	long long pos = 0;
	// Steps spent so far, checked against kMaxExpandedTokens.
	long long tokens = 0;
	bool started = false; // a note has been written
	int volume = -1;      // -1 until vol= is given
	int pan = SONG_CENTRE_PAN;
	// Set by vol= or pan= and cleared by the next event written. A change still pending at the end
	// of the track is an error.
	bool volume_pending = false;
	bool pan_pending = false;
	int gate = 100;
	int length = 4;
	int drum_key = -1;
	// The note that is still sounding, -1 when none.
	int open = -1;
	// Ticks from the note's start, including its holds, before the gate shortens them.
	long long open_length = 0;
	// The gate in force when the note began, so a later gate= leaves this note alone.
	int open_gate = 100;
	int open_line = 0;
};

// Fills in the duration, which is known only once no more holds can follow. A length of 4 at gate
// 50 sounds 2 ticks; a length of 1 gives 0 and is raised to 1. With no open note it does nothing
// and succeeds.
bool CloseNote(TRACK_STATE *st, std::string *error)
{
	if (st->open < 0)
		return true;
	long long d = st->open_length * st->open_gate / 100;
	if (d < 1)
		d = 1;
	// The duration is stored in one byte. The error names the line where the note began, not the
	// one that ended it.
	if (d > SONG_MAX_DURATION)
		return Fail(error, st->open_line, "the note sounds " + std::to_string(d) + " ticks; at most 255");
	st->out->notes[st->open].duration = (uint8_t)d;
	st->open = -1;
	return true;
}

// Writes one event at the current position; key is SONG_NO_CHANGE for a
// hold that only carries a volume or pan change.
bool WriteEvent(TRACK_STATE *st, int key, int line, std::string *error)
{
	// The loop end itself is excluded: with the end at tick 64, the last usable tick is 63. The
	// check also keeps the position within the 32-bit tick field.
	if (st->pos >= st->loop_end)
		return Fail(error, line, "a note at tick " + std::to_string(st->pos) + " never plays: the loop ends at tick " + std::to_string(st->loop_end));
	if (st->out->notes.size() >= SONG_NOTE_CAPACITY)
		return Fail(error, line, "track " + std::to_string(st->number) + " has more than " + std::to_string(SONG_NOTE_CAPACITY) + " notes");
	// The first note carries a volume, and -1 is no value to store.
	if (!st->started && st->volume < 0)
		return Fail(error, line, "set vol= before the first note of track " + std::to_string(st->number));
	SONG_NOTE note;
	note.tick = (int32_t)st->pos;
	note.key = (uint8_t)key;
	// CloseNote replaces the 0 for a note; an event written for a hold keeps it.
	note.duration = 0;
	// The track's volume stays with the track, so it is written on the first
	// note and on changes. The pan belongs to the mixer voice that sounds,
	// and each note may sound on another voice, so every note carries it.
	note.volume = (!st->started || st->volume_pending) ? (uint8_t)st->volume : (uint8_t)SONG_NO_CHANGE;
	note.pan = (uint8_t)st->pan;
	st->out->notes.push_back(note);
	st->started = true;
	st->volume_pending = false;
	st->pan_pending = false;
	return true;
}

// Unlike the gated duration, the length is what moves the position, and its minimum of 1 gives
// successive events rising ticks.
bool ParseLength(const std::string &text, int line, int *length, std::string *error)
{
	long long v = 0;
	if (!ParseInt(text, 1, 255, &v) || text[0] == '+')
		return Fail(error, line, "length \"" + text + "\" is not 1..255 ticks");
	*length = (int)v;
	return true;
}

// A pitch name: letter A..G, optional '#' or 'b', octave number. The key is
// octave * 12 + semitone, so octave 3 holds middle C and A 440.
bool ParsePitch(const std::string &text, int *key)
{
	// Indexed from A, while octaves count from C, which is why A and B hold the highest values.
	static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
	if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
		return false;
	// "A3" gives 3 * 12 + 9 = 45. Accidentals may cross an octave: "Cb3" gives 35, the same as
	// "B2". "Cb0" gives -1 and is left for CheckKey to refuse.
	int k = kSemitone[text[0] - 'A'];
	size_t i = 1;
	if (text[i] == '#')
		k += 1, ++i;
	else if (text[i] == 'b')
		k -= 1, ++i;
	long long octave = 0;
	// A digit is demanded here so that a sign before the octave is refused.
	if (i >= text.size() || text[i] < '0' || text[i] > '9' || !ParseInt(text.substr(i), 0, 99, &octave))
		return false;
	*key = (int)octave * 12 + k;
	return true;
}

// Runs after transposition, so a written key beyond the range is accepted if the shift brings it
// back.
bool CheckKey(long long key, int line, const std::string &text, std::string *error)
{
	if (key < 0 || key > SONG_MAX_KEY)
		return Fail(error, line, "\"" + text + "\" is key " + std::to_string(key) + "; keys are 0..95");
	return true;
}

bool ApplySetting(TRACK_STATE *st, const TOKEN &tok, std::string *error)
{
	// The caller has already found a '=' in the token, so eq is a valid position.
	const size_t eq = tok.text.find('=');
	const std::string name = tok.text.substr(0, eq);
	const std::string value = tok.text.substr(eq + 1);
	struct RANGE
	{
		const char *name;
		long long min, max;
	};
	// The last branch of this function takes whatever name is left as key=, so a name added here
	// also needs a branch of its own.
	static const RANGE kRanges[] = {
		{"vol", 0, SONG_MAX_VOLUME}, {"pan", 0, SONG_MAX_PAN}, {"gate", 1, 100}, {"len", 1, 255},
		{"key", 0, SONG_MAX_KEY}, {"wave", 0, SONG_WAVE_COUNT - 1}, {"tune", 0, 65535}};
	const RANGE *range = nullptr;
	for (const RANGE &r : kRanges)
		if (name == r.name)
			range = &r;
	if (range == nullptr)
		return Fail(error, tok.line, "unknown setting \"" + name + "\"");
	long long v = 0;
	if (value.empty() || value[0] == '+' || !ParseInt(value, range->min, range->max, &v))
		return Fail(error, tok.line, name + "= takes " + std::to_string(range->min) + ".." + std::to_string(range->max));

	// These two belong to the whole track and are not stored per note, so a change after the first
	// note would alter notes already written.
	if (name == "wave" || name == "tune")
	{
		if (st->drum)
			return Fail(error, tok.line, name + "= is for melody tracks; drum tracks play their sound slot");
		if (st->started)
			return Fail(error, tok.line, name + "= belongs before the track's first note");
		if (name == "wave")
			st->out->instrument = (uint8_t)v;
		else
			st->out->tuning = (uint16_t)v;
	}
	else if (name == "vol")
	{
		st->volume = (int)v;
		// Set even when the value is unchanged, so a repeated vol= still needs an event to carry
		// it.
		st->volume_pending = true;
	}
	else if (name == "pan")
	{
		st->pan = (int)v;
		st->pan_pending = true;
	}
	else if (name == "gate")
		st->gate = (int)v;
	else if (name == "len")
		st->length = (int)v;
	else
		st->drum_key = (int)v;
	return true;
}

// Declared ahead because ExpandOne calls it for phrases and is itself called by it.
bool ExpandTokens(TRACK_STATE *st, const SOURCE &src, const std::vector<TOKEN> &tokens, size_t first, size_t last, int transpose, int depth, std::string *error);

// Charged for each token and for each pass of a repeat. Without the second charge, nested repeats
// with empty bodies could loop for a very long time at almost no cost.
bool Spend(TRACK_STATE *st, int line, std::string *error)
{
	if (++st->tokens > kMaxExpandedTokens)
		return Fail(error, line, "track " + std::to_string(st->number) + " expands to more than a million steps");
	return true;
}

// One token of a track body, with the phrase transposition in force.
bool ExpandOne(TRACK_STATE *st, const SOURCE &src, const TOKEN &tok, int transpose, int depth, std::string *error)
{
	if (!Spend(st, tok.line, error))
		return false;
	const std::string &t = tok.text;

	// A bar line writes nothing; it only checks the count. In bars of 16 ticks, position 32
	// passes, while 36 is reported as 4 ticks into a bar.
	if (t == "|")
	{
		if (st->pos % st->bar_ticks != 0)
			return Fail(error, tok.line, "bar line " + std::to_string(st->pos % st->bar_ticks) + " ticks into a bar of " + std::to_string(st->bar_ticks));
		return true;
	}
	if (t == "long")
	{
		if (st->drum)
			return Fail(error, tok.line, "\"long\" is for melody tracks");
		if (st->started)
			return Fail(error, tok.line, "\"long\" belongs before the track's first note");
		st->out->long_sample = 1;
		return true;
	}
	if (t[0] == '@')
	{
		std::string name = t.substr(1);
		long long shift = 0;
		// "@riff-5" splits into the name "riff" and a shift of -5.
		size_t sign = name.find_first_of("+-");
		if (sign != std::string::npos)
		{
			if (!ParseInt(name.substr(sign + 1), 0, 95, &shift))
				return Fail(error, tok.line, "\"" + t + "\": the transposition is 0..95 semitones");
			if (name[sign] == '-')
				shift = -shift;
			name = name.substr(0, sign);
		}
		auto found = src.phrases.find(name);
		if (found == src.phrases.end())
			return Fail(error, tok.line, "no phrase named \"" + name + "\"");
		// A phrase that uses itself is caught here, since each use goes one level deeper.
		if (depth >= kMaxPhraseDepth)
			return Fail(error, tok.line, "phrases nest more than 16 deep (does \"" + name + "\" use itself?)");
		const BODY &body = found->second;
		// Transpositions add up: a phrase used with +3 inside one used with -1 is shifted by 2.
		// The state is shared, so a setting made inside the phrase stays in force after it.
		return ExpandTokens(st, src, body.tokens, 0, body.tokens.size(), transpose + (int)shift, depth + 1, error);
	}
	if (t.find('=') != std::string::npos)
		return ApplySetting(st, tok, error);

	std::string head = t;
	// A ":N" suffix applies to this token alone. "C3:8" leaves the len= default as it was.
	int length = st->length;
	const size_t colon = t.find(':');
	if (colon != std::string::npos)
	{
		head = t.substr(0, colon);
		if (!ParseLength(t.substr(colon + 1), tok.line, &length, error))
			return false;
	}

	if (head == "r")
	{
		// The note is closed before the position moves, so a rest never adds to its duration, and
		// a hold after a rest has nothing to extend.
		if (!CloseNote(st, error))
			return false;
		st->pos += length;
		return true;
	}
	if (head == "~")
	{
		if (st->open < 0)
			return Fail(error, tok.line, "\"~\" holds a note, but none is sounding");
		// A change made during a held note gets its own event at the tick where the hold begins.
		// st->open still refers to the original note, so its duration keeps growing.
		if (st->volume_pending || st->pan_pending)
			if (!WriteEvent(st, SONG_NO_CHANGE, tok.line, error))
				return false;
		// "C3:4 ~:4" reaches a length of 8; the gate is applied once to the total when the note
		// closes.
		st->open_length += length;
		st->pos += length;
		return true;
	}

	long long key = 0;
	if (head == "x")
	{
		if (st->drum_key < 0)
			return Fail(error, tok.line, "\"x\" plays the track's key=, which is not set");
		// The key= value is used as it stands, without the phrase's transposition, unlike "n" keys
		// and pitch names.
		key = st->drum_key;
	}
	else if (head.size() > 1 && head[0] == 'n' && head[1] >= '0' && head[1] <= '9')
	{
		if (!ParseInt(head.substr(1), 0, 255, &key))
			return Fail(error, tok.line, "\"" + head + "\": n takes a key number");
		key += transpose;
	}
	else
	{
		int k = 0;
		if (!ParsePitch(head, &k))
			return Fail(error, tok.line, "\"" + t + "\" is neither a note, a rest, a hold nor a setting");
		key = k + transpose;
	}
	// The previous note must be closed before st->open is replaced below, or its duration would
	// stay 0.
	if (!CheckKey(key, tok.line, head, error) || !CloseNote(st, error))
		return false;
	// Taken before WriteEvent appends, so it is the new note's place. An index stays valid when
	// the vector grows, which a pointer would not.
	const int index = (int)st->out->notes.size();
	if (!WriteEvent(st, (int)key, tok.line, error))
		return false;
	st->open = index;
	st->open_length = length;
	st->open_gate = st->gate;
	st->open_line = tok.line;
	st->pos += length;
	return true;
}

// Index of the "]..." token that closes the "[" at `open`, or `last`.
size_t MatchingClose(const std::vector<TOKEN> &tokens, size_t open, size_t last)
{
	// The scan begins on the opening bracket, so the depth is 1 after the first step. In "[ C3 [
	// D3 ]3 ]", starting at index 0 passes the inner "]3" and returns 5.
	int depth = 0;
	for (size_t i = open; i < last; ++i)
	{
		if (tokens[i].text == "[")
			++depth;
		else if (tokens[i].text[0] == ']' && --depth == 0)
			return i;
	}
	return last;
}

bool ExpandTokens(TRACK_STATE *st, const SOURCE &src, const std::vector<TOKEN> &tokens, size_t first, size_t last, int transpose, int depth, std::string *error)
{
	for (size_t i = first; i < last; ++i)
	{
		const TOKEN &tok = tokens[i];
		if (tok.text == "[")
		{
			const size_t close = MatchingClose(tokens, i, last);
			// The search stops at the end of the current list, so a repeat must open and close
			// within the same phrase or track body.
			if (close == last)
				return Fail(error, tok.line, "\"[\" is not closed");
			const std::string count_text = tokens[close].text.substr(1);
			// A plain "]" plays the body twice; "]4" plays it four times in all.
			long long count = 2;
			if (!count_text.empty() && (count_text[0] == '+' || !ParseInt(count_text, 1, kMaxRepeat, &count)))
				return Fail(error, tokens[close].line, "\"" + tokens[close].text + "\": a repeat closes with ] or ]N, N 1..9999");
			if (depth >= kMaxPhraseDepth)
				return Fail(error, tok.line, "repeats nest more than 16 deep");
			// Each pass expands the body afresh on the shared state, so a setting changed late in
			// the body is in force when the next pass begins.
			for (long long n = 0; n < count; ++n)
				if (!Spend(st, tok.line, error) || !ExpandTokens(st, src, tokens, i + 1, close, transpose, depth + 1, error))
					return false;
			// The loop's own increment then steps past the closing bracket.
			i = close;
		}
		else if (tok.text[0] == ']')
			return Fail(error, tok.line, "\"]\" without \"[\"");
		else if (!ExpandOne(st, src, tok, transpose, depth, error))
			return false;
	}
	return true;
}

bool BuildTrack(const SOURCE &src, int number, long long bar_ticks, SONG *song, std::string *error)
{
	TRACK_STATE st;
	st.number = number;
	st.drum = number >= SONG_MELODY_TRACK_COUNT;
	st.out = &song->tracks[number];
	st.loop_end = song->loop_end;
	st.bar_ticks = bar_ticks;
	const BODY &body = src.tracks[number];
	// The last note has no follower to close it, so it is closed here.
	if (!ExpandTokens(&st, src, body.tokens, 0, body.tokens.size(), 0, 0, error) || !CloseNote(&st, error))
		return false;
	if (st.volume_pending || st.pan_pending)
		return Fail(error, body.line, "track " + std::to_string(number) + " ends with a vol= or pan= change that no note carries");
	// The length must match exactly, and rests count: a loop ending at bar 4 with 16 ticks per bar
	// needs 64 ticks from every declared track.
	if (st.pos != st.loop_end)
		return Fail(error, body.line, "track " + std::to_string(number) + " is " + std::to_string(st.pos) + " ticks long; the loop ends at tick " + std::to_string(st.loop_end));
	return true;
}

// Low byte first, so 0x1234 is written as 34 12. Bits above the sixteenth are dropped.
void AppendLE16(std::vector<unsigned char> *out, unsigned int value)
{
	out->push_back((unsigned char)(value & 0xFF));
	out->push_back((unsigned char)((value >> 8) & 0xFF));
}

} // namespace

bool ParseSongText(const std::string &text, SONG *song, std::string *error)
{
	SOURCE src;
	// Built locally and copied out at the end, so a failure leaves the caller's song untouched.
	SONG out;
	long long bar_ticks = 1;
	if (!ReadStatements(text, &src, error) || !ReadHeader(src, &out, &bar_ticks, error))
		return false;
	// Tracks that were not declared are skipped and keep the state a new SONG gives them.
	for (int t = 0; t < SONG_TRACK_COUNT; ++t)
		if (src.declared[t] && !BuildTrack(src, t, bar_ticks, &out, error))
			return false;
	*song = out;
	return true;
}

// Tests the song itself, whatever built it. Ticks must rise strictly within a track, the key limit
// covers melody tracks only, and SONG_NO_CHANGE is accepted for key and pan.
bool CheckSong(const SONG &song, std::string *error)
{
	for (int t = 0; t < SONG_TRACK_COUNT; ++t)
	{
		const std::vector<SONG_NOTE> &notes = song.tracks[t].notes;
		const std::string track = "track " + std::to_string(t);
		if (notes.size() > SONG_NOTE_CAPACITY)
			return FailSong(error, track + " holds " + std::to_string(notes.size()) + " notes; the player takes at most " + std::to_string(SONG_NOTE_CAPACITY));
		for (size_t i = 0; i < notes.size(); ++i)
		{
			const std::string where = track + " note " + std::to_string(i);
			if (i > 0 && notes[i].tick <= notes[i - 1].tick)
				return FailSong(error, where + ": tick " + std::to_string(notes[i].tick) + " is not after the note before it");
			if (t < SONG_MELODY_TRACK_COUNT && notes[i].key > SONG_MAX_KEY && notes[i].key != SONG_NO_CHANGE)
				return FailSong(error, where + ": key " + std::to_string(notes[i].key) + " is above 95");
			if (notes[i].pan > SONG_MAX_PAN && notes[i].pan != SONG_NO_CHANGE)
				return FailSong(error, where + ": pan " + std::to_string(notes[i].pan) + " is above 12");
		}
	}
	return true;
}

// Writes the header, then one entry per track, then the notes of each track in the same order.
// *bytes is replaced only on success.
bool EncodeSong(const SONG &song, std::vector<unsigned char> *bytes, std::string *error)
{
	if (!CheckSong(song, error))
		return false;
	size_t total = 0;
	for (const SONG_TRACK &track : song.tracks)
		total += track.notes.size();
	std::vector<unsigned char> out(kSongMagic, kSongMagic + 6);
	out.reserve(SONG_HEADER_SIZE + SONG_NOTE_SIZE * total);
	AppendLE16(&out, song.tick_ms);
	out.push_back(song.bar_beats);
	out.push_back(song.beat_steps);
	AppendLE32(&out, (uint32_t)song.loop_start);
	AppendLE32(&out, (uint32_t)song.loop_end);
	for (const SONG_TRACK &track : song.tracks)
	{
		AppendLE16(&out, track.tuning);
		out.push_back(track.instrument);
		out.push_back(track.long_sample);
		// The count tells how long each of the track's note columns is.
		AppendLE16(&out, (unsigned int)track.notes.size());
	}
	// Notes are stored by column: all ticks of a track, then all keys, durations, volumes and
	// pans. Two notes take 8 bytes of ticks and 2 bytes for each other column, 16 in total.
	for (const SONG_TRACK &track : song.tracks)
	{
		for (const SONG_NOTE &n : track.notes)
			AppendLE32(&out, (uint32_t)n.tick);
		for (const SONG_NOTE &n : track.notes)
			out.push_back(n.key);
		for (const SONG_NOTE &n : track.notes)
			out.push_back(n.duration);
		for (const SONG_NOTE &n : track.notes)
			out.push_back(n.volume);
		for (const SONG_NOTE &n : track.notes)
			out.push_back(n.pan);
	}
	*bytes = out;
	return true;
}

// Encoding runs only if parsing succeeded, so the error text comes from the first step that
// failed.
bool CompileSongText(const std::string &text, std::vector<unsigned char> *bytes, std::string *error)
{
	SONG song;
	return ParseSongText(text, &song, error) && EncodeSong(song, bytes, error);
}
