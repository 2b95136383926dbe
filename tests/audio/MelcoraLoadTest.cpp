// Loading songs into the song object: the fields and columns of the format,
// the refusals of bad images, and what a refused load leaves alone.

#include "MelcoraTestSupport.h"

#include "Headless.h"

#include <functional>
#include <random>
#include <string>
#include <ostream>
#include <vector>

namespace
{

using namespace melcora_test;

// Everything a load may change, flattened for comparison.
std::vector<long long> DescribeSong()
{
	// A reference to the live song, so each call reads the current state. The returned vector is a
	// copy, which lets a description taken before a load be compared with one taken after it.
	const MUSICINFO &info = mlc_data.info;
	// The order of the values must match Expected(), since the two vectors are compared position
	// by position.
	std::vector<long long> d = {info.tick_ms, info.bar_beats, info.beat_steps, info.note_capacity, info.loop_start, info.loop_end};
	for (const MLCTRACK &track : info.tracks)
	{
		d.push_back(track.tuning);
		d.push_back(track.instrument);
		d.push_back(track.long_sample);
		d.push_back(-1); // list separator
		// Follows the list, not the array, so records that no list reaches do not show. A track
		// without notes adds just its three fields and the separator.
		for (const MLCNOTE *note = track.head; note != nullptr; note = note->next)
		{
			d.push_back(note->tick);
			d.push_back(note->key);
			d.push_back(note->duration);
			d.push_back(note->volume);
			d.push_back(note->pan);
		}
	}
	return d;
}

// Flattens the voice pointers of every track and octave. Comparing two results shows whether a
// voice was replaced or dropped; it does not look at the samples behind the pointers.
std::vector<const void *> DescribeVoices()
{
	std::vector<const void *> voices;
	for (auto &track : lpORGANBUFFER)
		for (auto &octave : track)
			for (AudioBackend_Sound *voice : octave)
				voices.push_back(voice);
	return voices;
}

// Collects a track's notes by following next from head. The pointers lead into the live song, so
// they describe it only until the next load or release. The track index is not checked.
std::vector<const MLCNOTE *> List(int track)
{
	std::vector<const MLCNOTE *> notes;
	for (const MLCNOTE *note = mlc_data.info.tracks[track].head; note != nullptr; note = note->next)
		notes.push_back(note);
	return notes;
}

// The song loaded before each refused image.
Song OldSong()
{
	// Differs from NewSong() in tempo, loop and in which tracks hold notes (1 and 9 against 0 and
	// 10), so even a partly applied load changes what DescribeSong() returns.
	Song song;
	song.tick_ms = 20;
	song.bar_beats = 3;
	song.beat_steps = 6;
	song.loop_start = 3;
	song.loop_end = 77;
	song.tracks[1].tuning = 1005;
	song.tracks[1].instrument = 7;
	song.tracks[1].long_sample = 1;
	song.tracks[1].notes = {KeyNote(4, 30, 2), KeyNote(8, 31, 2)};
	song.tracks[9].notes = {Note{6, 12, 0, 100, 4}};
	return song;
}

// A valid image that each case below spoils in one field. Notes on melody
// track 0 and drum track 10.
Song NewSong()
{
	// Two notes in each used track let a case spoil either the first or the second record of a
	// column.
	Song song;
	song.tick_ms = 11;
	song.loop_start = 0;
	song.loop_end = 50;
	song.tracks[0].instrument = 3;
	song.tracks[0].notes = {Note{0, 40, 5, 90, 6}, Note{10, 41, 5, 91, 7}};
	song.tracks[10].notes = {Note{2, 20, 0, 80, 5}, Note{12, 21, 0, 81, 6}};
	return song;
}

// The image is a function rather than stored bytes, so it is built when the test asks for it and
// each call returns a fresh vector.
struct RefusalCase
{
	const char *name;
	std::function<std::vector<unsigned char>()> image;
};

// Writes the valid song, then lets the callback change or resize the image in place. The callback
// also gets the song because the column offsets depend on its note counts.
std::vector<unsigned char> Spoiled(const std::function<void(const Song &, std::vector<unsigned char> *)> &spoil)
{
	const Song song = NewSong();
	std::vector<unsigned char> image = WriteSong(song);
	spoil(song, &image);
	return image;
}

// Offsets of note i's key and pan in a track of NewSong().
size_t KeyOffset(const Song &song, int track, size_t i)
{
	// The tick column comes first with four bytes a note, then the keys with one byte each. With
	// two notes, the key of note 1 lies 4 * 2 + 1 = 9 bytes into the track's columns.
	return NoteColumnsOffset(song, track) + 4 * song.tracks[track].notes.size() + i;
}

size_t PanOffset(const Song &song, int track, size_t i)
{
	// Three one-byte columns, the keys among them, lie between the ticks and the pans, hence 4 + 3
	// = 7 bytes a note. With two notes, the pan of note 1 lies 7 * 2 + 1 = 15 bytes in.
	return NoteColumnsOffset(song, track) + 7 * song.tracks[track].notes.size() + i;
}

// Puts one note more than the capacity on track 5. All of the notes are really written, so the
// image is complete and the count alone is what must be refused.
std::vector<unsigned char> OverCapacity()
{
	Song song = NewSong();
	for (long long i = 0; i < MLC_NOTE_CAPACITY + 1; ++i)
		song.tracks[5].notes.push_back(KeyNote(i, MLC_NO_VALUE, 0));
	return WriteSong(song);
}

// The value 254 is refused as a key and as a pan, although BoundaryValuesAreAccepted loads it as a
// volume. There is no drum key case, since drum tracks take any key.
const RefusalCase kRefusals[] = {
	{"empty image", [] { return std::vector<unsigned char>(); }},
	{"last magic byte 3", [] { return Spoiled([](const Song &, std::vector<unsigned char> *image) { (*image)[5] = '3'; }); }},
	{"last magic byte 0", [] { return Spoiled([](const Song &, std::vector<unsigned char> *image) { (*image)[5] = '0'; }); }},
	{"first magic byte", [] { return Spoiled([](const Song &, std::vector<unsigned char> *image) { (*image)[0] = 'm'; }); }},
	{"header one byte short", [] { return Spoiled([](const Song &, std::vector<unsigned char> *image) { image->resize(MLC_HEADER_SIZE - 1); }); }},
	{"notes one byte short", [] { return Spoiled([](const Song &, std::vector<unsigned char> *image) { image->pop_back(); }); }},
	{"last track's count one too many", [] {
		 // NewSong() has no notes on track 15, so its count goes from 0 to 1 while the image holds
		 // no bytes for that note.
		 return Spoiled([](const Song &, std::vector<unsigned char> *image) { (*image)[TrackEntryOffset(15) + 4] = 1; });
	 }},
	{"count over capacity", OverCapacity},
	{"melody key 96", [] { return Spoiled([](const Song &s, std::vector<unsigned char> *image) { (*image)[KeyOffset(s, 0, 1)] = 96; }); }},
	{"melody key 254", [] { return Spoiled([](const Song &s, std::vector<unsigned char> *image) { (*image)[KeyOffset(s, 0, 0)] = 254; }); }},
	{"melody pan 13", [] { return Spoiled([](const Song &s, std::vector<unsigned char> *image) { (*image)[PanOffset(s, 0, 1)] = 13; }); }},
	{"melody pan 254", [] { return Spoiled([](const Song &s, std::vector<unsigned char> *image) { (*image)[PanOffset(s, 0, 0)] = 254; }); }},
	{"drum pan 13", [] { return Spoiled([](const Song &s, std::vector<unsigned char> *image) { (*image)[PanOffset(s, 10, 1)] = 13; }); }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw bytes. It has to stay in the namespace of RefusalCase.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
	*os << c.name;
}

// MusicTest brings the test fixture and the second base brings GetParam(); TEST_P needs both.
class MelcoraRefusal : public MusicTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(MelcoraRefusal, LeavesTheLoadedSongVolumeFadeAndPositionAlone)
{
	// The load comes first because a successful load resets position, volume and fade. The values
	// set after it all differ from that reset state (0, 100, false), so a refusal that resets one
	// of them is caught.
	ASSERT_TRUE(Load(OldSong()));
	SetMelcoraPosition(9);
	ASSERT_TRUE(ChangeMelcoraVolume(40));
	SetMelcoraFadeout();
	const std::vector<long long> song_before = DescribeSong();
	const std::vector<const void *> voices_before = DescribeVoices();

	// Kept in a local so that data() and size() belong to the same vector. For the empty case the
	// size is 0 and data() may be null.
	const std::vector<unsigned char> image = GetParam().image();
	EXPECT_FALSE(LoadMelcoraSong(image.data(), image.size()));

	EXPECT_EQ(DescribeSong(), song_before);
	EXPECT_EQ(DescribeVoices(), voices_before);
	EXPECT_EQ(GetMelcoraPosition(), 9u);
	EXPECT_EQ(Volume, 40);
	EXPECT_TRUE(bFadeout);
}

// Makes one test per entry of kRefusals, so a new case needs only a new row there.
INSTANTIATE_TEST_SUITE_P(BadImages, MelcoraRefusal, ::testing::ValuesIn(kRefusals));

class MelcoraLoad : public MusicTest
{
};

TEST_F(MelcoraLoad, BoundaryValuesAreAccepted)
{
	Song song = NewSong();
	// The first note holds the highest accepted key, volume and pan; the second has the no-value
	// marker in all three fields.
	song.tracks[0].notes = {Note{0, MLC_MAX_KEY, 0, 254, MLC_MAX_PAN}, Note{1, MLC_NO_VALUE, 0, MLC_NO_VALUE, MLC_NO_VALUE}};
	// Drum keys only set a frequency, so any value is fine there.
	song.tracks[8].notes = {Note{0, 200, 0, 0, 0}};
	// Fills track 15 to exactly the capacity, the largest count that loads. OverCapacity() covers
	// one note more.
	for (long long i = 0; i < MLC_NOTE_CAPACITY; ++i)
		song.tracks[15].notes.push_back(KeyNote(i, 30, 0));
	std::vector<unsigned char> image = WriteSong(song);
	image.push_back(0xAB); // trailing bytes are ignored

	ASSERT_TRUE(LoadMelcoraSong(image.data(), image.size()));
	EXPECT_EQ(List(0).size(), 2u);
	EXPECT_EQ(List(15).size(), static_cast<size_t>(MLC_NOTE_CAPACITY));
	EXPECT_EQ(List(0)[0]->key, MLC_MAX_KEY);
	EXPECT_EQ(List(8)[0]->key, 200);
}

TEST_F(MelcoraLoad, HeaderTracksAndColumnsLandInTheirFields)
{
	// Multi-byte fields get values whose bytes all differ, so a swapped or truncated read fails:
	// 0x12345678 read in the wrong byte order would give 0x78563412. The negative loop start
	// checks that the sign survives.
	Song song;
	song.tick_ms = 0x1234;
	song.bar_beats = 7;
	song.beat_steps = 9;
	song.loop_start = -5;
	song.loop_end = 0x12345678;
	song.tracks[3].tuning = 0xABCD;
	song.tracks[3].instrument = 42;
	song.tracks[3].long_sample = 1;
	// Ticks span the signed 32-bit range: -70000 does not fit in 16 bits and 0x7FFFFFFF is the
	// largest positive value.
	song.tracks[3].notes = {Note{-70000, 10, 1, 100, 0}, Note{5, 20, 2, 101, 6}, Note{0x7FFFFFFF, 30, 3, 102, 12}};
	song.tracks[12].tuning = 999;
	song.tracks[12].instrument = 250;
	song.tracks[12].notes = {Note{4, 250, 9, 254, 3}};
	ASSERT_TRUE(Load(song));

	const MUSICINFO &info = mlc_data.info;
	EXPECT_EQ(info.tick_ms, 0x1234);
	EXPECT_EQ(info.bar_beats, 7);
	EXPECT_EQ(info.beat_steps, 9);
	EXPECT_EQ(info.note_capacity, MLC_NOTE_CAPACITY);
	EXPECT_EQ(info.loop_start, -5);
	EXPECT_EQ(info.loop_end, 0x12345678);
	EXPECT_EQ(info.tracks[3].tuning, 0xABCD);
	EXPECT_EQ(info.tracks[3].instrument, 42);
	EXPECT_EQ(info.tracks[3].long_sample, 1);
	EXPECT_EQ(info.tracks[12].tuning, 999);
	EXPECT_EQ(info.tracks[12].instrument, 250);

	const std::vector<const MLCNOTE *> notes = List(3);
	ASSERT_EQ(notes.size(), 3u);
	EXPECT_EQ(info.tracks[3].head, &info.tracks[3].notes[0]);
	for (size_t i = 0; i < notes.size(); ++i)
	{
		// Neighbours in the list must also be neighbours in the array, with prev leading back to
		// the record before and null at the first.
		EXPECT_EQ(notes[i], &info.tracks[3].notes[i]);
		EXPECT_EQ(notes[i]->prev, i == 0 ? nullptr : notes[i - 1]);
		const Note &expected = song.tracks[3].notes[i];
		EXPECT_EQ(notes[i]->tick, expected.tick);
		EXPECT_EQ(notes[i]->key, expected.key);
		EXPECT_EQ(notes[i]->duration, expected.duration);
		EXPECT_EQ(notes[i]->volume, expected.volume);
		EXPECT_EQ(notes[i]->pan, expected.pan);
	}
	ASSERT_EQ(List(12).size(), 1u);
	EXPECT_EQ(List(12)[0]->key, 250);
	EXPECT_EQ(List(12)[0]->duration, 9);
	EXPECT_EQ(List(12)[0]->volume, 254);
	EXPECT_EQ(List(12)[0]->pan, 3);

	// The song gave the other tracks no notes, so their lists must be empty.
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		if (t != 3 && t != 12)
		{
			EXPECT_EQ(info.tracks[t].head, nullptr) << "track " << t;
		}
	}
}

TEST_F(MelcoraLoad, VersionOneIgnoresTheLongSampleByte)
{
	// The same song is loaded under both magics, so the differing results come from the version
	// alone.
	for (const char *magic : {"Mlc-01", "Mlc-02"})
	{
		Song song;
		song.magic = magic;
		song.tracks[2].long_sample = 1;
		song.tracks[2].instrument = 4;
		ASSERT_TRUE(Load(song)) << magic;
		const bool version2 = magic[5] == '2';
		EXPECT_EQ(mlc_data.info.tracks[2].long_sample, version2 ? 1 : 0) << magic;
		// Octave 7: 8 samples, 32 periods when long.
		EXPECT_EQ(Voice(2, 7, 0)->frame_count, version2 ? 256u : 8u) << magic;
	}
}

TEST_F(MelcoraLoad, ShorterSongKeepsOnlyItsOwnNotesInTheList)
{
	// Ten notes, then two on the same track: if the second load linked records left from the
	// first, the list would run past its second note.
	Song longer;
	for (long long i = 0; i < 10; ++i)
		longer.tracks[4].notes.push_back(KeyNote(i, 50, 0));
	ASSERT_TRUE(Load(longer));

	Song shorter;
	shorter.tracks[4].notes = {KeyNote(1, 60, 0), KeyNote(2, 61, 0)};
	ASSERT_TRUE(Load(shorter));

	const std::vector<const MLCNOTE *> notes = List(4);
	ASSERT_EQ(notes.size(), 2u);
	EXPECT_EQ(notes[1]->next, nullptr);
	EXPECT_EQ(notes[1]->key, 61);
}

TEST_F(MelcoraLoad, LoadRestoresFullVolumeEndsTheFadeAndStartsAtTickZero)
{
	ASSERT_TRUE(Load(OldSong()));
	SetMelcoraPosition(30);
	ASSERT_TRUE(ChangeMelcoraVolume(10));
	SetMelcoraFadeout();

	// Position, volume and fade were all moved away from their starting values above, so each
	// check below proves that this load reset it.
	ASSERT_TRUE(Load(NewSong()));
	EXPECT_EQ(Volume, 100);
	EXPECT_FALSE(bFadeout);
	EXPECT_EQ(GetMelcoraPosition(), 0u);
}

TEST_F(MelcoraLoad, UnknownSongNameKeepsEverything)
{
	// Volume and fade are set after the load, which would otherwise reset them.
	ASSERT_TRUE(Load(OldSong()));
	ASSERT_TRUE(ChangeMelcoraVolume(60));
	SetMelcoraFadeout();
	const std::vector<long long> before = DescribeSong();

	// The unknown name is tried both through the free function and directly on the song object;
	// neither may change anything.
	EXPECT_FALSE(LoadMelcora("NO_SUCH_SONG"));
	EXPECT_FALSE(mlc_data.InitMusicData("NO_SUCH_SONG"));

	EXPECT_EQ(DescribeSong(), before);
	EXPECT_EQ(Volume, 60);
	EXPECT_TRUE(bFadeout);
}

TEST_F(MelcoraLoad, AnUnknownSongIsNamedOnTheErrorStream)
{
	// Only lines logged after this point are examined, so earlier output does not matter. Exactly
	// one error line is expected; lines not marked as errors are skipped.
	const size_t before = headless::LogLines().size();
	EXPECT_FALSE(LoadMelcora("NO_SUCH_SONG"));
	std::vector<std::string> errors;
	for (size_t i = before; i < headless::LogLines().size(); ++i)
		if (headless::LogLines()[i].error)
			errors.push_back(headless::LogLines()[i].text);
	EXPECT_EQ(errors, std::vector<std::string>{"embedded song NO_SUCH_SONG: the song is not in the program"});
}

// The note arrays, not the header's capacity, bound what a song may hold.
TEST_F(MelcoraLoad, SmallerNoteArraysBoundTheCounts)
{
	ASSERT_TRUE(mlc_data.NoteAlloc(4));
	EXPECT_EQ(mlc_data.info.note_capacity, MLC_NOTE_CAPACITY);

	Song song;
	// Five notes exceed the arrays of four and are refused. Removing one leaves four, which fits
	// exactly.
	for (long long i = 0; i < 5; ++i)
		song.tracks[6].notes.push_back(KeyNote(i, 10, 0));
	EXPECT_FALSE(Load(song));

	song.tracks[6].notes.pop_back();
	EXPECT_TRUE(Load(song));
	EXPECT_EQ(List(6).size(), 4u);
}

// What a load must leave, written from the song itself: the header, every
// track's fields and its notes in order, as DescribeSong() lists them.
std::vector<long long> Expected(const Song &song)
{
	// Mirrors the order of DescribeSong(). The long-sample byte is taken as given, so the result
	// would not fit a version 1 song that sets it, because the loader ignores the byte there.
	std::vector<long long> d = {song.tick_ms, song.bar_beats, song.beat_steps, MLC_NOTE_CAPACITY, song.loop_start, song.loop_end};
	for (const Track &track : song.tracks)
	{
		d.insert(d.end(), {track.tuning, track.instrument, track.long_sample, -1});
		for (const Note &note : track.notes)
			d.insert(d.end(), {note.tick, note.key, note.duration, note.volume, note.pan});
	}
	return d;
}

// Songs of random lengths, growing and shrinking each track, with refused
// ones between them: every load lists exactly its own notes, in the first
// records of the track's array in array order, and a refusal keeps the song
// before it whole.
TEST_F(MelcoraLoad, RandomSongsListTheirOwnNotesAndRefusalsKeepTheOld)
{
	// The fixed seed gives the same songs on every run, so a failing round number can be
	// reproduced.
	std::mt19937 random(30);
	// Returns 0 to n - 1; n must not be 0.
	auto pick = [&random](unsigned int n) { return static_cast<unsigned int>(random() % n); };
	// Taken before the first load, because round 0 may already be a refused one and must then
	// leave this state.
	std::vector<long long> loaded = DescribeSong();
	for (int round = 0; round < 300; ++round)
	{
		Song song;
		song.tick_ms = static_cast<unsigned short>(1 + pick(500));
		song.loop_start = pick(100);
		// At least loop_start + 1, so the loop is never empty.
		song.loop_end = song.loop_start + 1 + pick(4000);
		const bool refused = pick(6) == 0;
		for (int t = 0; t < MLC_TRACK_COUNT; ++t)
		{
			Track &track = song.tracks[t];
			track.tuning = static_cast<unsigned short>(900 + pick(200));
			track.instrument = static_cast<unsigned char>(pick(100));
			// Mostly short tracks, now and then a long one, rarely a full one.
			const unsigned int n = pick(8) == 0 ? pick(MLC_NOTE_CAPACITY + 1) : pick(40);
			// Starts at 0, -1 or -2 and grows by 1 to 5 before each note, so ticks strictly
			// increase and the first one lies between -1 and 5.
			long long tick = -static_cast<long long>(pick(3));
			for (unsigned int i = 0; i < n; ++i)
			{
				tick += 1 + pick(5);
				// At least a quarter of the keys, volumes and pans carry the no-value marker; the
				// rest stay within the accepted range, so these fields never cause a refusal.
				const unsigned char key = pick(4) == 0 ? static_cast<unsigned char>(MLC_NO_VALUE) : static_cast<unsigned char>(pick(MLC_MAX_KEY + 1));
				const unsigned char volume = pick(4) == 0 ? static_cast<unsigned char>(MLC_NO_VALUE) : static_cast<unsigned char>(pick(255));
				const unsigned char pan = pick(4) == 0 ? static_cast<unsigned char>(MLC_NO_VALUE) : static_cast<unsigned char>(pick(MLC_MAX_PAN + 1));
				track.notes.push_back(Note{tick, key, static_cast<unsigned char>(pick(256)), volume, pan});
			}
		}
		// Tops track 3 up from whatever length it has to MLC_NOTE_CAPACITY + 1 notes, so the count
		// is one too many in every refused round.
		if (refused)
			for (long long i = static_cast<long long>(song.tracks[3].notes.size()); i <= MLC_NOTE_CAPACITY; ++i)
				song.tracks[3].notes.push_back(KeyNote(100000 + i, 10, 0));

		ASSERT_EQ(Load(song), !refused) << round;
		// Updated only after an accepted load. In a refused round it still describes the last
		// accepted song, which the next check then expects to find unchanged.
		if (!refused)
			loaded = Expected(song);
		ASSERT_EQ(DescribeSong(), loaded) << round;
		for (int t = 0; t < MLC_TRACK_COUNT; ++t)
		{
			const std::vector<const MLCNOTE *> notes = List(t);
			for (size_t i = 0; i < notes.size(); ++i)
			{
				ASSERT_EQ(notes[i], mlc_data.info.tracks[t].notes + i) << round << " track " << t;
				ASSERT_EQ(notes[i]->prev, i == 0 ? nullptr : notes[i - 1]);
			}
		}
		// Holds after refusals too, since nothing in this test moves the position.
		ASSERT_EQ(GetMelcoraPosition(), 0u);
	}
}

TEST_F(MelcoraLoad, SongWithoutNotesIsSilent)
{
	Song song;
	const std::vector<unsigned char> image = WriteSong(song);
	// With no notes there are no columns, so the image is the header alone.
	ASSERT_EQ(image.size(), static_cast<size_t>(MLC_HEADER_SIZE));
	ASSERT_TRUE(Load(song));
	for (const MLCTRACK &track : mlc_data.info.tracks)
		EXPECT_EQ(track.head, nullptr);

	PlayMelcoraMusic();
	for (int i = 0; i < 20; ++i)
	{
		Tick();
		ASSERT_TRUE(LastOutputSilent()) << "tick " << i;
	}
	// The position has moved one step per tick, so the silence does not come from playback
	// standing still.
	EXPECT_EQ(GetMelcoraPosition(), 20u);
}

// Flags choose the header fields to copy; tuning only for melody tracks.
TEST_F(MelcoraLoad, SetMusicInfoCopiesByFlag)
{
	// Every value differs from the defaults that InitMlcData() leaves, so a copied field can be
	// told from an untouched one.
	MUSICINFO source = {};
	source.tick_ms = 77;
	source.bar_beats = 5;
	source.beat_steps = 6;
	source.note_capacity = 12;
	source.loop_start = 8;
	source.loop_end = 99;
	for (MLCTRACK &track : source.tracks)
	{
		track.tuning = 1234;
		track.instrument = 55;
		track.long_sample = 1;
	}

	struct FlagCase
	{
		unsigned long flags;
		std::vector<long long> expected; // tick, bar, step, loop start, loop end, tuning 0, tuning 8, instrument 8, long 8
	};
	// Each row is the default state with only the fields of its flag replaced. Flag 0x10 changes
	// the tuning of track 0 but not of drum track 8, and 0x04 changes none of the listed fields.
	const FlagCase cases[] = {
		{0x01, {77, 4, 4, 0, 4080, 1000, 1000, 0, 0}},
		{0x02, {128, 5, 6, 0, 4080, 1000, 1000, 0, 0}},
		{0x04, {128, 4, 4, 0, 4080, 1000, 1000, 0, 0}},
		{0x08, {128, 4, 4, 8, 99, 1000, 1000, 0, 0}},
		{0x10, {128, 4, 4, 0, 4080, 1234, 1000, 0, 0}},
		{0x20, {128, 4, 4, 0, 4080, 1000, 1000, 55, 0}},
		{0x40, {128, 4, 4, 0, 4080, 1000, 1000, 0, 1}},
	};
	for (const FlagCase &c : cases)
	{
		// Back to the defaults before each case, so that fields copied under one flag do not carry
		// over into the next.
		mlc_data.InitMlcData();
		mlc_data.SetMusicInfo(&source, c.flags);
		MUSICINFO out = {};
		mlc_data.GetMusicInfo(&out);
		const std::vector<long long> got = {out.tick_ms, out.bar_beats, out.beat_steps, out.loop_start, out.loop_end,
			out.tracks[0].tuning, out.tracks[8].tuning, out.tracks[8].instrument, out.tracks[8].long_sample};
		EXPECT_EQ(got, c.expected) << "flags " << c.flags;
		// The source says 12, yet no flag, 0x04 included, may bring that capacity into the song.
		EXPECT_EQ(out.note_capacity, MLC_NOTE_CAPACITY) << "flags " << c.flags;
	}
}

// Releasing the notes leaves every track without its array or list, and the
// arrays can be made again for the next song.
TEST_F(MelcoraLoad, ReleasedNotesLeaveNoListUntilTheArraysAreMadeAgain)
{
	ASSERT_TRUE(Load(OldSong()));
	// Makes sure there was a list to lose; otherwise the null checks below could pass without a
	// release.
	ASSERT_FALSE(List(1).empty());

	mlc_data.ReleaseNote();
	for (const MLCTRACK &track : mlc_data.info.tracks)
	{
		EXPECT_EQ(track.notes, nullptr);
		EXPECT_EQ(track.head, nullptr);
	}

	// The release took the arrays away, so they are allocated again before the next load.
	ASSERT_TRUE(mlc_data.NoteAlloc(MLC_NOTE_CAPACITY));
	ASSERT_TRUE(Load(NewSong()));
	EXPECT_EQ(DescribeSong(), Expected(NewSong()));
}

} // namespace
