// The song compiler: what it refuses, what it writes, and the program around
// it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "SongCompiler.h"
#include "SongReader.h"
#include "ToolCommon.h"

namespace
{

// A header, then the given lines; bars are 16 ticks and the loop ends after
// one bar unless the lines say otherwise.
std::string Song(const std::string &body, const std::string &loop = "loop 0 1")
{
	return "tempo 100\ngrid 4 4\n" + loop + "\n" + body;
}

// One refused song. The label `what` goes into failure output, `text` is the whole source with its
// header, and `message` only has to occur somewhere in the error, so the wording around it may
// change freely.
struct REFUSAL
{
	const char *what;
	std::string text;
	const char *message; // a part of the error
};

TEST(SongCompiler, RefusesWhatThePlayerOrTheNotationCannotTake)
{
	// Rests pad the rows so that other checks stay quiet. 4097 one-tick notes and r:15 make 4112
	// ticks, exactly 257 bars of 16, so the length fits and the count is left to refuse. The
	// 256-tick note is 255 plus 1 held, and r:64 brings the track to 320 ticks, or 20 bars. Loop
	// end 134217728 times 16 is 2147483648, one more than a signed 32-bit tick can hold. The
	// runaway repeats contain only pan=1, which takes no ticks, so the track length alone would
	// not stop them.
	const REFUSAL cases[] = {
		// What the player's loader refuses.
		{"melody key 96", Song("track 0 vol=200 C8:16"), "line 4: \"C8\" is key 96"},
		{"key 96 by number", Song("track 0 vol=200 n96:16"), "key 96; keys are 0..95"},
		{"key 255 by number", Song("track 0 vol=200 n255:16"), "key 255"},
		{"drum key 96", Song("track 8 key=96 vol=200 x:16"), "key= takes 0..95"},
		{"transposed above 95", Song("phrase p B7:16\ntrack 0 vol=200 @p+1"), "key 96"},
		{"transposed below 0", Song("phrase p C0:16\ntrack 0 vol=200 @p-1"), "key -1"},
		{"flat below C0", Song("track 0 vol=200 Cb0:16"), "key -1"},
		{"pan 13", Song("track 0 vol=200 pan=13 C3:16"), "pan= takes 0..12"},
		{"volume 255 means no change", Song("track 0 vol=255 C3:16"), "vol= takes 0..254"},
		{"4097 notes on a track", Song("track 0 vol=200 [ C3:1 ]4097 r:15", "loop 0 257"), "track 0 has more than 4096 notes"},
		{"4097 drum notes", Song("track 9 key=30 vol=200 [ x:1 ]4097 r:15", "loop 0 257"), "track 9 has more than 4096 notes"},
		{"waveform 100", Song("track 0 wave=100 vol=200 C3:16"), "wave= takes 0..99"},
		// Durations are one byte.
		{"a note of 256 ticks", Song("track 0 vol=200 C3:255 ~:1 r:64", "loop 0 20"), "sounds 256 ticks"},
		{"length 0", Song("track 0 vol=200 C3:0 r:16"), "length \"0\""},
		{"length 256", Song("track 0 vol=200 C3:256", "loop 0 16"), "length \"256\""},
		// The loop and the track lengths.
		{"no tempo", "grid 4 4\nloop 0 1\n", "\"tempo MS\""},
		{"tempo 0", "tempo 0\ngrid 4 4\nloop 0 1\n", "line 1: \"tempo\" takes"},
		{"tempo above 16 bits", "tempo 65536\ngrid 4 4\nloop 0 1\n", "\"tempo\" takes"},
		{"no grid", "tempo 100\nloop 0 1\n", "\"grid BEATS STEPS\""},
		{"grid of 0 beats", "tempo 100\ngrid 0 4\nloop 0 1\n", "line 2: \"grid\" takes"},
		{"no loop", "tempo 100\ngrid 4 4\n", "\"loop START END\""},
		{"empty loop", Song("", "loop 2 2"), "line 3: the loop must end after it starts"},
		{"loop backwards", Song("", "loop 2 1+15"), "the loop must end after it starts"},
		{"loop beyond 32 bits", Song("", "loop 0 134217728"), "\"loop\" takes two positions"},
		{"negative loop start", Song("", "loop -1 1"), "\"loop\" takes two positions"},
		{"tempo twice", "tempo 100\ntempo 90\ngrid 4 4\nloop 0 1\n", "line 2: \"tempo\" given twice"},
		{"note after the loop end", Song("track 0 vol=200 C3:16 C3:1"), "never plays: the loop ends at tick 16"},
		{"track shorter than the loop", Song("track 0 vol=200 C3:15"), "track 0 is 15 ticks long; the loop ends at tick 16"},
		{"rest past the loop end", Song("track 3 vol=200 C3:8 r:9"), "track 3 is 17 ticks long"},
		// Tracks.
		{"silent drum track 14", Song("track 14 key=30 vol=200 x:16"), "tracks 14 and 15"},
		{"track 16", Song("track 16 vol=200 C3:16"), "track number"},
		{"track twice", Song("track 2 vol=200 C3:16\ntrack 2 vol=200 C3:16"), "line 5: track 2 given twice"},
		{"no volume before the first note", Song("track 0 r:4 C3:12"), "set vol= before the first note of track 0"},
		{"waveform on a drum track", Song("track 8 wave=3 key=30 vol=200 x:16"), "wave= is for melody tracks"},
		{"tuning after the first note", Song("track 0 vol=200 C3:8 tune=1001 C3:8"), "tune= belongs before"},
		{"long after the first note", Song("track 0 vol=200 C3:8 long C3:8"), "\"long\" belongs before"},
		{"long on a drum track", Song("track 8 long key=30 vol=200 x:16"), "\"long\" is for melody tracks"},
		{"x without a key", Song("track 8 vol=200 x:16"), "key=, which is not set"},
		{"change no note carries", Song("track 0 vol=200 C3:16 vol=100"), "ends with a vol= or pan= change"},
		// Tokens.
		{"notes outside a track", Song("C3:16"), "line 4: \"C3:16\" is outside a track or phrase"},
		{"unknown token", Song("track 0 vol=200 H3:16"), "line 4: \"H3:16\" is neither"},
		{"unknown setting", Song("track 0 volume=200 C3:16"), "unknown setting \"volume\""},
		{"hold with nothing sounding", Song("track 0 vol=200 r:4 ~:12"), "none is sounding"},
		{"hold after a rest", Song("track 0 vol=200 C3:4 r:4 ~:8"), "none is sounding"},
		{"bar line off the bar", Song("track 0 vol=200 C3:4 | C3:12", "loop 0 1"), "bar line 4 ticks into a bar of 16"},
		{"open repeat", Song("track 0 vol=200 [ C3:16"), "\"[\" is not closed"},
		{"stray close", Song("track 0 vol=200 C3:16 ]"), "\"]\" without \"[\""},
		{"repeat count 0", Song("track 0 vol=200 [ C3:16 ]0"), "a repeat closes with"},
		{"unknown phrase", Song("track 0 vol=200 @nothing"), "no phrase named \"nothing\""},
		{"phrase that uses itself", Song("phrase p C3:1 @p\ntrack 0 vol=200 @p"), "nest more than 16 deep"},
		{"runaway repeats", Song("track 0 vol=200 C3:16 [ [ [ pan=1 ]9999 ]9999 ]9999"), "more than a million steps"},
		{"phrase twice", Song("phrase p C3:16\nphrase p C3:16"), "line 5: phrase p given twice"},
	};
	for (const REFUSAL &c : cases)
	{
		// Both are new for each row, so that bytes or an error from one song cannot satisfy the
		// checks of the next.
		std::vector<unsigned char> bytes;
		std::string error;
		// EXPECT rather than ASSERT, so that one failing row does not hide the rows after it.
		EXPECT_FALSE(CompileSongText(c.text, &bytes, &error)) << c.what;
		EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
		// A refusal must leave no partial song behind, even when the fault comes late in the text,
		// such as a vol= after the last note.
		EXPECT_TRUE(bytes.empty()) << c.what;
	}
}

// The edges just inside what the refusals above turn away.
TEST(SongCompiler, AcceptsTheLimits)
{
	// The rests again fill the loop exactly: 4096 + 16 ticks are 257 bars, and 250 + 5 + 1 are 16
	// bars. The empty body passes although nothing reaches the loop end, so the length rule binds
	// only tracks that the text gives.
	const std::pair<const char *, std::string> cases[] = {
		{"key 95", Song("track 0 vol=200 B7:16")},
		{"key 0", Song("track 0 vol=200 C0:16")},
		{"pan 0 and 12", Song("track 0 vol=0 pan=0 C3:8 pan=12 C3:8")},
		{"volume 254", Song("track 0 vol=254 C3:16")},
		{"4096 notes", Song("track 0 vol=200 [ C3:1 ]4096 r:16", "loop 0 257")},
		{"a note of 255 ticks", Song("track 0 vol=200 C3:250 ~:5 r:1", "loop 0 16")},
		{"waveform 99", Song("track 0 wave=99 vol=200 C3:16")},
		{"drum track 13", Song("track 13 key=95 vol=200 x:16")},
		{"no tracks at all", Song("")},
	};
	for (const auto &c : cases)
	{
		std::vector<unsigned char> bytes;
		std::string error;
		EXPECT_TRUE(CompileSongText(c.second, &bytes, &error)) << c.first << ": " << error;
	}
}

// Builds a one-bar song directly in memory, with a single note at tick 0 of the given track. Key
// and pan are cast to a byte, so callers must stay within 0..255; 256 would silently become 0.
SONG OneNoteSong(int track, int key, int pan)
{
	SONG song;
	song.tick_ms = 100;
	song.bar_beats = 4;
	song.beat_steps = 4;
	song.loop_end = 16;
	// The values are tick, key, duration, volume and pan, in that order.
	song.tracks[track].notes.push_back(SONG_NOTE{0, (uint8_t)key, 4, 200, (uint8_t)pan});
	return song;
}

// The binary-level checks, for records that the notation cannot produce.
TEST(SongCompiler, CheckSongRefusesRecordsThePlayerWouldRefuse)
{
	struct CASE
	{
		const char *what;
		SONG song;
		bool ok;
	};
	// The key rule depends on the track. Melody tracks refuse 96 and 254 but take 255 as an event
	// without a key, while drum track 8 takes even 200. Pan 13 is refused on both kinds.
	std::vector<CASE> cases = {
		{"melody key 95", OneNoteSong(0, 95, 6), true},
		{"melody key 96", OneNoteSong(7, 96, 6), false},
		{"melody key 255 (no key)", OneNoteSong(0, 255, 6), true},
		{"melody key 254", OneNoteSong(3, 254, 6), false},
		{"drum key 200", OneNoteSong(8, 200, 6), true},
		{"pan 12", OneNoteSong(0, 40, 12), true},
		{"pan 13", OneNoteSong(0, 40, 13), false},
		{"drum pan 13", OneNoteSong(15, 40, 13), false},
		{"pan 255 (no change)", OneNoteSong(0, 40, 255), true},
	};
	SONG full = OneNoteSong(5, 40, 6);
	// Without this the helper's note at tick 0 would share its tick with the first note added
	// below and bring the count to 4097.
	full.tracks[5].notes.clear();
	// One note per tick keeps the ticks rising. They run far past loop_end, which is 16, and the
	// song must still pass: notes beyond the loop are refused when text is compiled, not here.
	for (int i = 0; i < SONG_NOTE_CAPACITY; ++i)
		full.tracks[5].notes.push_back(SONG_NOTE{i, 40, 1, 255, 6});
	// The row holds its own copy of the song, so the note added to `full` next does not reach it.
	cases.push_back({"4096 notes", full, true});
	// The next unused tick keeps the order valid, which leaves the count as the only fault.
	full.tracks[5].notes.push_back(SONG_NOTE{SONG_NOTE_CAPACITY, 40, 1, 255, 6});
	cases.push_back({"4097 notes", full, false});
	// Ticks must rise strictly: a repeated tick is refused just as an earlier one is in the row
	// after this.
	SONG same_tick = OneNoteSong(2, 40, 6);
	same_tick.tracks[2].notes.push_back(same_tick.tracks[2].notes[0]);
	cases.push_back({"two notes on one tick", same_tick, false});
	SONG backwards = OneNoteSong(2, 40, 6);
	backwards.tracks[2].notes.push_back(SONG_NOTE{-1, 40, 1, 255, 6});
	cases.push_back({"a note before the one before it", backwards, false});

	for (const CASE &c : cases)
	{
		std::vector<unsigned char> bytes;
		std::string error;
		EXPECT_EQ(EncodeSong(c.song, &bytes, &error), c.ok) << c.what << ": " << error;
		// Ties the output to the verdict both ways: an accepted song yields bytes, a refused one
		// none.
		EXPECT_EQ(bytes.empty(), !c.ok) << c.what;
	}
}

// Compiles one text and checks it field by field through the separate reader. Each track has to
// add up to the loop end of 30 ticks: track 0 is 4 + 8 + 6 + 12, track 3 is three phrases of 6
// plus 6 + 6, and track 9 is 12 + 6 + 6 + 6. An edit to the text must keep these sums, and the
// size, counts and notes expected below must follow it.
TEST(SongCompiler, RoundTripOfEveryField)
{
	// Bars of 12 ticks; the loop runs from tick 12 to tick 30.
	const std::string text =
		"# a small song\n"
		"tempo 120\n"
		"grid 3 4\n"
		"loop 1 2+6\n"
		"phrase p C2:3 G2:3\n"
		"track 0 wave=41 tune=1003 long vol=200 pan=3 gate=50\n"
		"  C3:4 D3:8 | vol=100 ~:6 E3:12\n"
		"track 3 wave=5 vol=150\n"
		"  @p+2 [ @p ]2 r:6 C#2:6\n"
		"track 9 key=30 vol=180 pan=10\n"
		"  x:12 | r:6 pan=2 x:6 x:6\n";
	std::vector<unsigned char> bytes;
	std::string error;
	ASSERT_TRUE(CompileSongText(text, &bytes, &error)) << error;

	READ_SONG song;
	// ASSERT, because a failed read can leave fields unset that the checks below use.
	ASSERT_TRUE(ReadSongBytes(bytes, &song));
	// The header takes 114 bytes, and each of the 4 + 7 + 3 notes takes 8.
	EXPECT_EQ(song.size, 114u + 8u * 14u);
	EXPECT_EQ(song.magic, "Mlc-02");
	EXPECT_EQ(song.tick_ms, 120);
	EXPECT_EQ(song.bar_beats, 3);
	EXPECT_EQ(song.beat_steps, 4);
	EXPECT_EQ(song.loop_start, 12);
	// The position 2+6 means two bars and six ticks: 2 * 12 + 6.
	EXPECT_EQ(song.loop_end, 30);

	struct HEADER
	{
		int tuning, instrument, long_sample, count;
	};
	HEADER expected_headers[16];
	// Tracks that the text leaves out still have a header, with tuning 1000 and no notes, so all
	// 16 are compared.
	for (HEADER &h : expected_headers)
		h = HEADER{1000, 0, 0, 0};
	expected_headers[0] = HEADER{1003, 41, 1, 4};
	expected_headers[3] = HEADER{1000, 5, 0, 7};
	expected_headers[9] = HEADER{1000, 0, 0, 3};
	for (int t = 0; t < 16; ++t)
	{
		EXPECT_EQ(song.tracks[t].tuning, expected_headers[t].tuning) << "track " << t;
		EXPECT_EQ(song.tracks[t].instrument, expected_headers[t].instrument) << "track " << t;
		EXPECT_EQ(song.tracks[t].long_sample, expected_headers[t].long_sample) << "track " << t;
		EXPECT_EQ(song.tracks[t].count, expected_headers[t].count) << "track " << t;
	}

	// tick, key, duration, volume, pan. The volume comes on a track's first
	// note and where it changes; the pan on every note; a hold with a change
	// is an event without a key, and the note it holds lasts through it.
	const std::vector<std::vector<READ_NOTE>> expected = {
		{{0, 36, 2, 200, 3}, {4, 38, 7, 255, 3}, {12, 255, 0, 100, 3}, {18, 40, 6, 255, 3}},
		{{0, 26, 3, 150, 6}, {3, 33, 3, 255, 6}, {6, 24, 3, 255, 6}, {9, 31, 3, 255, 6}, {12, 24, 3, 255, 6}, {15, 31, 3, 255, 6}, {24, 25, 6, 255, 6}},
		{{0, 30, 12, 180, 10}, {18, 30, 6, 255, 2}, {24, 30, 6, 255, 2}},
	};
	// Row i of `expected` belongs to tracks[i]. Under gate=50 on track 0, C3:4 lasts 2 ticks, and
	// D3:8 held for 6 more lasts half of 14, which is 7. On track 3, @p+2 raises keys 24 and 31 to
	// 26 and 33, and pan is 6 because none is set.
	const int tracks[] = {0, 3, 9};
	for (int i = 0; i < 3; ++i)
	{
		const std::vector<READ_NOTE> &got = song.tracks[tracks[i]].notes;
		// Stops here on a wrong count, since the loop below indexes both lists by the same n.
		ASSERT_EQ(got.size(), expected[i].size()) << "track " << tracks[i];
		for (size_t n = 0; n < got.size(); ++n)
		{
			const READ_NOTE &a = got[n], &b = expected[i][n];
			EXPECT_EQ(a.tick, b.tick) << "track " << tracks[i] << " note " << n;
			EXPECT_EQ(a.key, b.key) << "track " << tracks[i] << " note " << n;
			EXPECT_EQ(a.duration, b.duration) << "track " << tracks[i] << " note " << n;
			EXPECT_EQ(a.volume, b.volume) << "track " << tracks[i] << " note " << n;
			EXPECT_EQ(a.pan, b.pan) << "track " << tracks[i] << " note " << n;
		}
	}
}

TEST(SongCompiler, PitchNamesAndGates)
{
	struct CASE
	{
		const char *note;
		int gate;
		int key, duration;
	};
	// Keys count semitones from C0 = 0, twelve to an octave: A3 is 3 * 12 + 9 = 45. Accidentals
	// may cross the octave, so B#2 equals C3 at 36 and Cb3 is 35. Gates are percentages rounded
	// down, but never to nothing: 99% of 16 is 15.84 and gives 15, while 1% is 0.16 and gives 1.
	const CASE cases[] = {
		{"C0:16", 100, 0, 16}, {"A3:16", 100, 45, 16}, {"C3:16", 100, 36, 16},
		{"B#2:16", 100, 36, 16}, {"Cb3:16", 100, 35, 16}, {"E#3:16", 100, 41, 16},
		{"F#4:16", 100, 54, 16}, {"Bb7:16", 100, 94, 16}, {"n77:16", 100, 77, 16},
		{"C3:16", 75, 36, 12}, {"C3:16", 99, 36, 15}, {"C3:16", 1, 36, 1}};
	for (const CASE &c : cases)
	{
		// The 16-tick note fills the default one-bar loop by itself, so no padding is needed at
		// any gate.
		const std::string text = Song("track 1 vol=200 gate=" + std::to_string(c.gate) + " " + c.note);
		std::vector<unsigned char> bytes;
		std::string error;
		ASSERT_TRUE(CompileSongText(text, &bytes, &error)) << c.note << ": " << error;
		READ_SONG song;
		ASSERT_TRUE(ReadSongBytes(bytes, &song));
		ASSERT_EQ(song.tracks[1].notes.size(), 1u) << c.note;
		EXPECT_EQ(song.tracks[1].notes[0].key, c.key) << c.note;
		EXPECT_EQ(song.tracks[1].notes[0].duration, c.duration) << c.note << " gate " << c.gate;
	}
}

// --- the program ------------------------------------------------------------

int RunCompiler(const std::string &args)
{
	// The line goes through the shell unquoted, so a path with spaces would split into several
	// arguments. Messages on stderr are dropped because refusals are expected here.
	const std::string command = std::string(SONGS_TEST_COMPILE_SONG) + " " + args + " 2>/dev/null";
	const int status = std::system(command.c_str());
	// std::system returns a wait status, not the exit code. -1 marks a command that did not exit
	// normally and matches none of the codes expected below.
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CompileSongProgram, WritesTheSongOrNothing)
{
	const std::string dir = std::string(SONGS_TEST_SCRATCH_DIR) + "/compile_song";
	ASSERT_TRUE(MakeFolders(dir));
	const std::string good = dir + "/good.song", bad = dir + "/bad.song";
	const std::string good_text = Song("track 0 wave=3 vol=200 C3:8 E3:8");
	ASSERT_TRUE(WriteTextFile(good, good_text));
	// The fault comes after a valid first note, so the program meets it with part of the song
	// already read.
	ASSERT_TRUE(WriteTextFile(bad, Song("track 0 vol=200 C3:8 pan=13 E3:8")));
	// Files left by an earlier run would spoil the checks: an old bad.bin would look like output
	// from a refused song. A file that is not there is fine, so the result is ignored.
	std::remove((dir + "/good.bin").c_str());
	std::remove((dir + "/bad.bin").c_str());

	EXPECT_EQ(RunCompiler("--out " + dir + "/good.bin " + good), 0);
	std::vector<unsigned char> written, expected;
	std::string error;
	ASSERT_TRUE(ReadWholeFile(dir + "/good.bin", &written));
	ASSERT_TRUE(CompileSongText(good_text, &expected, &error)) << error;
	// The program must write exactly the bytes that the library call gives for the same text.
	EXPECT_EQ(written, expected);

	EXPECT_EQ(RunCompiler("--out " + dir + "/bad.bin " + bad), 1);
	EXPECT_FALSE(ReadWholeFile(dir + "/bad.bin", &written));
	EXPECT_EQ(RunCompiler("--out " + dir + "/missing.bin " + dir + "/missing.song"), 1);
	// Exit code 2 means a wrong command line, here a missing --out and then two inputs; 1 means
	// the input was missing or refused.
	EXPECT_EQ(RunCompiler(good), 2);
	EXPECT_EQ(RunCompiler("--out " + dir + "/x.bin " + good + " " + bad), 2);
}

} // namespace
