/*
 * Turns a song image into a linked note list per track and plays those lists tick by tick on audio
 * voices. StartMelcoraWithWaveTable has to come first: it copies the waveforms, sets up the note
 * arrays and installs the callback. A song is then loaded, and PlayMelcoraMusic turns the timer
 * on. From there MelcoraCallback runs PlayData, which plays the tick in PlayPos through the
 * cursors in np, melody before drums, and moves on or back to the loop start. Melody voices are
 * built here from the waveforms, while drum voices are borrowed from the sound slots.
 */
#include "Melcora.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "File.h"
#include "LoadError.h"
#include "Resource.h"
#include "Sound.h"
#include "backends/Audio.h"
#include "backends/Platform.h"

namespace
{

// Pitches in Hz of the twelve notes as they sound in octave 3; ChangeOrganFrequency scales them to
// the other octaves, so index 9 gives 440 Hz there and 55 Hz in octave 0.
const short freq_tbl[12] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};
const short pan_tbl[MLC_MAX_PAN + 1] = {0, 43, 86, 129, 172, 215, 256, 297, 340, 383, 426, 469, 512};

struct OCTWAVE
{
	// Must divide MLC_WAVE_LENGTH evenly, because MakeSoundObject8 thins the waveform by a whole
	// stride: a period of 64 takes one sample in 4.
	short period_samples;
	// The pitch heard is the table frequency times this, divided by 8; the period length cancels
	// out. Octave 3 has 8 and so sounds at the table pitch.
	short pitch_multiplier;
	// Repeats of the period in a voice made with long_sample set. A released voice plays its
	// current pass to the end, so more repeats leave a longer tail.
	short long_periods;
};

constexpr OCTWAVE oct_wave[MLC_OCTAVES] = {
	{256, 1, 4}, {256, 2, 8}, {128, 4, 12}, {128, 8, 16},
	{64, 16, 20}, {32, 32, 24}, {16, 64, 28}, {8, 128, 32}};

// Worked out at compile time to size the sample buffer of MakeSoundObject8, so a longer row in
// oct_wave enlarges that buffer by itself. The present rows give 2048, from 256 * 8 and 128 * 16.
constexpr int LongestVoice()
{
	int longest = 0;
	for (const OCTWAVE &octave : oct_wave)
	{
		const int length = octave.period_samples * octave.long_periods;
		if (length > longest)
			longest = length;
	}
	return longest;
}

constexpr int kMaxVoiceLength = LongestVoice();

const unsigned char kMagicVersion1[6] = {'M', 'l', 'c', '-', '0', '1'};
const unsigned char kMagicVersion2[SONG_FILE_MAGIC_SIZE] = {'M', 'l', 'c', '-', '0', '2'};
static_assert(sizeof(SONG_FILE_MAGIC) == SONG_FILE_MAGIC_SIZE + 1, "the compiler writes the second version");

constexpr int kMaxVolume = 100;
constexpr int kFadeStep = 2;
constexpr unsigned int kStopWaitMs = 100;

// Play cursors: the next note of each track, or null.
MLCNOTE *np[MLC_TRACK_COUNT];
// The tick now being played; read by the main thread while the tick runs.
std::atomic<long long> PlayPos(0);

// Main-thread state: the player has started, and whether the tick is on.
bool music_running = false;
bool tick_running = false;

bool AudioWorks()
{
	return audio_backend_initialised;
}

bool MusicWorks()
{
	return audio_backend_initialised && music_running;
}

bool MelodyTrack(signed char track)
{
	return track >= 0 && track < MLC_MELODY_TRACKS;
}

bool DrumTrack(signed char track)
{
	return track >= 0 && track < MLC_DRUM_TRACKS;
}

// The centre, pan 6, gives 256 * 10 - 2560 = 0, and the ends give -2560 and 2560. The caller must
// have checked the pan against MLC_MAX_PAN, as the table is indexed directly.
long PanToCentibels(unsigned char pan)
{
	return pan_tbl[pan] * 10 - 2560;
}

// A volume of 255 would give 0, no attenuation. A track volume of 200 under a master volume of 100
// mixes to 200 * 100 / 127 = 157, which gives 157 * 8 - 2040 = -784.
long VolumeToCentibels(long volume)
{
	return volume * 8 - 2040;
}

// The volume that a track's voice gets from its own volume and the master volume.
long MixedTrackVolume(int track)
{
	return TrackVol[track] * Volume / 127;
}

// Finds the voice of the last started note from old_key and key_twin together, so both must still
// hold that note's values when its voice is to be released or changed.
AudioBackend_Sound *SoundingVoice(int track)
{
	if (old_key[track] > MLC_MAX_KEY) // also "nothing sounding"
		return nullptr;
	return lpORGANBUFFER[track][old_key[track] / 12][key_twin[track]];
}

// Octave 0 answers for the whole track, because MakeSoundObject8 fills the octaves from 0 upwards
// and ReleaseMelcoraObject clears them together.
bool TrackHasVoices(int track)
{
	return lpORGANBUFFER[track][0][key_twin[track]] != nullptr;
}

AudioBackend_Sound *DrumSlot(int track)
{
	return lpSECONDARYBUFFER[MLC_DRUM_FIRST_SLOT + track];
}

// Lets the sounding voice finish its current pass.
void ReleaseVoice(AudioBackend_Sound *voice)
{
	AudioBackend_PlaySound(voice, false);
}

// The key is forgotten only after SoundingVoice has used it to find the voice. With old_key at
// MLC_NO_VALUE a second call does nothing.
void ReleaseSoundingNote(int track)
{
	if (TrackHasVoices(track) && old_key[track] != MLC_NO_VALUE)
	{
		ReleaseVoice(SoundingVoice(track));
		old_key[track] = MLC_NO_VALUE;
	}
}

// Relies on the list being in rising tick order. Null means the track has no note at or after the
// tick and stays silent until the cursors are pointed again.
MLCNOTE *FirstNoteFrom(MLCNOTE *note, long long tick)
{
	while (note != nullptr && note->tick < tick)
		note = note->next;
	return note;
}

void PointCursors(long long tick)
{
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
		np[t] = FirstNoteFrom(mlc_data.info.tracks[t].head, tick);
}

void ClearCursors()
{
	for (MLCNOTE *&cursor : np)
		cursor = nullptr;
}

// A track whose instrument is outside the table keeps the voices it had.
void RebuildMelodyVoices()
{
	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
	{
		const MLCTRACK &track = mlc_data.info.tracks[t];
		MakeMelcoraWave(static_cast<signed char>(t), track.instrument, track.long_sample);
	}
}

const unsigned char *FindWaveTable(size_t *size)
{
	return FindResource("WAVE100", "WAVE", size);
}

// The size is checked before the copy, so a refused table leaves wave_data as it was. Bytes beyond
// MLC_WAVE_TABLE_SIZE are ignored.
bool CopyWaveTable(const unsigned char *data, size_t size)
{
	if (data == nullptr || size < MLC_WAVE_TABLE_SIZE)
		return false;
	memcpy(wave_data, data, MLC_WAVE_TABLE_SIZE);
	return true;
}

// Stops a running tick so that the main thread may change the song state;
// ResumeTick starts it again when it ran before.
bool PauseTick()
{
	const bool was_running = tick_running;
	if (was_running)
	{
		AudioBackend_SetMelcoraTimer(0);
		tick_running = false;
	}
	return was_running;
}

// Reads tick_ms afresh, so a tempo that changed while the tick was paused takes effect here. A
// tempo of 0 is also the value that stops the timer, so the tick then counts as not running.
void StartTick()
{
	AudioBackend_SetMelcoraTimer(mlc_data.info.tick_ms);
	tick_running = mlc_data.info.tick_ms != 0;
}

void ResumeTick(bool was_running)
{
	if (was_running)
		StartTick();
}

// A refused song leaves position, volume and fade alone, so the old song plays on from where it
// was paused. An accepted one starts at tick 0 at full volume.
bool LoadSongAndReset(const unsigned char *data, size_t size)
{
	const bool was_running = PauseTick();
	const bool loaded = mlc_data.InitMusicData(data, size);
	if (loaded)
	{
		Volume = kMaxVolume;
		bFadeout = false;
	}
	ResumeTick(was_running);
	return loaded;
}

// --- Reading the song image -------------------------------------------------

struct SongTrackHeader
{
	unsigned short tuning;
	unsigned char instrument;
	unsigned char long_sample;
	unsigned int count;
	// Added up from the counts of the tracks before it, as the image stores the note blocks back
	// to back without offsets of their own.
	size_t notes_offset; // of the track's tick column
};

struct SongHeader
{
	unsigned short tick_ms;
	unsigned char bar_beats;
	unsigned char beat_steps;
	long long loop_start;
	long long loop_end;
	SongTrackHeader tracks[MLC_TRACK_COUNT];
};

// Reads and checks the whole image; the object is not touched.
bool ReadSongHeader(const unsigned char *data, size_t size, unsigned int capacity, SongHeader *header)
{
	if (data == nullptr || size < MLC_HEADER_SIZE)
		return false;

	int version;
	if (memcmp(data, kMagicVersion1, sizeof(kMagicVersion1)) == 0)
		version = 1;
	else if (memcmp(data, kMagicVersion2, sizeof(kMagicVersion2)) == 0)
		version = 2;
	else
		return false;

	// The common fields take 18 bytes and are followed by 6 bytes for each track, so the entry of
	// track 1 begins at byte 24.
	header->tick_ms = static_cast<unsigned short>(ReadLE16(data + 6));
	header->bar_beats = data[8];
	header->beat_steps = data[9];
	header->loop_start = ReadLE32Signed(data + 10);
	header->loop_end = ReadLE32Signed(data + 14);

	size_t offset = MLC_HEADER_SIZE;
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		const unsigned char *entry = data + 18 + 6 * t;
		SongTrackHeader &track = header->tracks[t];
		track.tuning = static_cast<unsigned short>(ReadLE16(entry));
		track.instrument = entry[2];
		// The first version gives this byte no meaning for the player, so it is read as 0 whatever
		// it holds.
		track.long_sample = version == 1 ? 0 : entry[3];
		track.count = ReadLE16(entry + 4);
		if (track.count > capacity)
			return false;
		track.notes_offset = offset;
		offset += static_cast<size_t>(MLC_NOTE_BYTES) * track.count;
	}
	// Must pass before the loop below reads any note column; the offset is by now the end of the
	// last track's block.
	if (offset > size)
		return false;

	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		const SongTrackHeader &track = header->tracks[t];
		// A block stores columns, not records: 4-byte ticks, then one byte per note for keys,
		// durations, volumes and pans. With 10 notes the keys begin at byte 40 and the pans at
		// byte 70.
		const unsigned char *keys = data + track.notes_offset + 4 * track.count;
		const unsigned char *pans = keys + 3 * track.count;
		for (unsigned int i = 0; i < track.count; ++i)
		{
			// These checks let the tick use keys and pans as table indexes. Drum keys are left
			// unchecked because they only go into a frequency formula.
			if (t < MLC_MELODY_TRACKS && keys[i] > MLC_MAX_KEY && keys[i] != MLC_NO_VALUE)
				return false;
			if (pans[i] > MLC_MAX_PAN && pans[i] != MLC_NO_VALUE)
				return false;
		}
	}
	return true;
}

// --- The tick, per track ----------------------------------------------------

void PlayMelodyTrack(int t, long long pos)
{
	const signed char track = static_cast<signed char>(t);
	MLCNOTE *note = np[t];
	if (note != nullptr && note->tick == pos)
	{
		if (note->key != MLC_NO_VALUE)
		{
			// Runs before the pan and volume below, so that those reach the voice of the new note
			// and not the one it replaces.
			PlayOrganObject(note->key, -1, track, mlc_data.info.tracks[t].tuning);
			now_leng[t] = note->duration;
		}
		if (note->pan != MLC_NO_VALUE && AudioWorks() && old_key[t] != MLC_NO_VALUE)
			ChangeOrganPan(old_key[t], note->pan, track);
		if (note->volume != MLC_NO_VALUE)
			TrackVol[t] = note->volume;
		np[t] = note->next;
	}

	// The countdown already runs in the note's first tick: a duration of 1 drops to 0 at once and
	// the release comes one tick later. A new note on that later tick is started above first, so
	// the two join without a gap.
	if (now_leng[t] != 0)
	{
		if (now_leng[t] > 0)
			--now_leng[t];
	}
	else if (AudioWorks())
	{
		ReleaseSoundingNote(t);
	}

	// Sent on each tick while a further note waits, not just when a note changes the volume, so
	// that a fading master volume is heard during held notes.
	if (np[t] != nullptr && AudioWorks() && old_key[t] != MLC_NO_VALUE)
		ChangeOrganVolume(old_key[t], MixedTrackVolume(t), track);
}

// Drums have no countdown or release; a hit plays until its sample ends or the next hit restarts
// it. The track number passed on is 0 to 7, while np, TrackVol and the song's tracks use 8 to 15.
void PlayDrumTrack(int d, long long pos)
{
	const int t = MLC_MELODY_TRACKS + d;
	const signed char track = static_cast<signed char>(d);
	MLCNOTE *note = np[t];
	if (note == nullptr)
		return;

	if (note->tick == pos)
	{
		if (note->key != MLC_NO_VALUE && AudioWorks() && DrumSlot(d) != nullptr)
			PlayDramObject(note->key, 1, track);
		if (note->pan != MLC_NO_VALUE && AudioWorks())
			ChangeDramPan(note->pan, track);
		if (note->volume != MLC_NO_VALUE)
			TrackVol[t] = note->volume;
		np[t] = note->next;
	}

	if (np[t] != nullptr && AudioWorks())
		ChangeDramVolume(MixedTrackVolume(t), track);
}

} // namespace

MlcData mlc_data;

signed char wave_data[MLC_WAVE_COUNT][MLC_WAVE_LENGTH];
AudioBackend_Sound *lpORGANBUFFER[MLC_MELODY_TRACKS][MLC_OCTAVES][MLC_TWINS];
// Tracks 8..15 start at 0; only the melody tracks use the key state.
unsigned char old_key[MLC_TRACK_COUNT] = {MLC_NO_VALUE, MLC_NO_VALUE, MLC_NO_VALUE, MLC_NO_VALUE, MLC_NO_VALUE, MLC_NO_VALUE, MLC_NO_VALUE, MLC_NO_VALUE};
unsigned char key_twin[MLC_TRACK_COUNT];
unsigned char key_on[MLC_TRACK_COUNT];
long long now_leng[MLC_MELODY_TRACKS];
int TrackVol[MLC_TRACK_COUNT];
int Volume = kMaxVolume;
std::atomic<bool> bFadeout(false);

// --- The song object ----------------------------------------------------------

MlcData::MlcData() : info(), allocated_notes(0), note_room()
{
}

MlcData::~MlcData()
{
	ReleaseNote();
}

// Needs wave_data to be filled already, because NoteAlloc builds the melody voices at its end. A
// failed allocation shows only as null note arrays, which the caller has to test for.
void MlcData::InitMlcData()
{
	info.tick_ms = 128;
	info.bar_beats = 4;
	info.beat_steps = 4;
	info.note_capacity = MLC_NOTE_CAPACITY;
	info.loop_start = 0;
	info.loop_end = 4080;
	for (MLCTRACK &track : info.tracks)
	{
		track.tuning = 1000;
		track.instrument = 0;
		track.long_sample = 0;
		track.head = nullptr;
	}

	NoteAlloc(info.note_capacity);
}

namespace
{

// An array of `count` blank notes; null when it cannot be allocated.
MLCNOTE *NewNotes(unsigned int count)
{
	MLCNOTE *notes = new (std::nothrow) MLCNOTE[count];
	if (notes == nullptr)
		return nullptr;
	for (unsigned int i = 0; i < count; ++i)
	{
		notes[i].prev = nullptr;
		notes[i].next = nullptr;
		notes[i].tick = 0;
		notes[i].duration = 0;
		notes[i].key = MLC_NO_VALUE;
		notes[i].volume = MLC_NO_VALUE;
		notes[i].pan = MLC_NO_VALUE;
	}
	return notes;
}

} // namespace

bool MlcData::NoteAlloc(unsigned short count)
{
	ReleaseNote();

	// Each track may hold `count` notes; its array grows to that when a song
	// needs it (InitMusicData).
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		// An array of no notes still has a non-null address, and that address is how InitMusicData
		// and StartMelcoraWithWaveTable tell that the allocation was done.
		MLCNOTE *notes = NewNotes(0);
		if (notes == nullptr)
		{
			ReleaseNote();
			return false;
		}
		info.tracks[t].notes = notes;
		note_room[t] = 0;
	}
	allocated_notes = count;

	for (MLCTRACK &track : info.tracks)
	{
		track.instrument = 0;
		track.head = nullptr;
	}
	RebuildMelodyVoices();
	return true;
}

// The tick must be stopped, since it follows the cursors into these arrays. Calling it again is
// harmless: the pointers are null by then, and deleting null does nothing.
void MlcData::ReleaseNote()
{
	// The cursors and lists point into the arrays.
	ClearCursors();
	for (MLCTRACK &track : info.tracks)
	{
		delete[] track.notes;
		track.notes = nullptr;
		track.head = nullptr;
	}
	for (unsigned short &room : note_room)
		room = 0;
	allocated_notes = 0;
}

bool MlcData::InitMusicData(const char *name)
{
	size_t size = 0;
	const unsigned char *data = FindResource(name, "MLC", &size);
	return InitMusicData(data, size);
}

bool MlcData::InitMusicData(const unsigned char *data, size_t size)
{
	// A song must fit both the header's capacity and what was allocated.
	unsigned int capacity = 0;
	// With no arrays the capacity stays 0, so any song that has a note is refused.
	if (info.tracks[0].notes != nullptr)
		capacity = allocated_notes < info.note_capacity ? allocated_notes : info.note_capacity;
	SongHeader header;
	if (!ReadSongHeader(data, size, capacity, &header))
		return false;

	// Tracks longer than their arrays get larger ones first; if one cannot
	// be had, the song is refused and the old one stays whole.
	MLCNOTE *grown[MLC_TRACK_COUNT] = {};
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		const unsigned int n = header.tracks[t].count;
		if (n <= note_room[t])
			continue;
		// Nothing in the object changes until all the larger arrays exist, which is what lets a
		// failure here return with the old song intact.
		grown[t] = NewNotes(n);
		if (grown[t] == nullptr)
		{
			for (MLCNOTE *notes : grown)
				delete[] notes;
			return false;
		}
	}
	// The cursors point into the arrays; they are set again below.
	ClearCursors();
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		if (grown[t] == nullptr)
			continue;
		// Arrays only grow: after a track of 300 notes, one of 50 reuses the same array and its
		// list simply ends at the 50th note.
		delete[] info.tracks[t].notes;
		info.tracks[t].notes = grown[t];
		note_room[t] = static_cast<unsigned short>(header.tracks[t].count);
	}

	info.tick_ms = header.tick_ms;
	info.bar_beats = header.bar_beats;
	info.beat_steps = header.beat_steps;
	info.loop_start = header.loop_start;
	info.loop_end = header.loop_end;

	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		const SongTrackHeader &source = header.tracks[t];
		MLCTRACK &track = info.tracks[t];
		track.tuning = source.tuning;
		track.instrument = source.instrument;
		track.long_sample = source.long_sample;

		const unsigned int n = source.count;
		if (n == 0)
		{
			track.head = nullptr;
			continue;
		}

		const unsigned char *ticks = data + source.notes_offset;
		const unsigned char *keys = ticks + 4 * n;
		const unsigned char *durations = keys + n;
		const unsigned char *volumes = durations + n;
		const unsigned char *pans = volumes + n;
		for (unsigned int i = 0; i < n; ++i)
		{
			MLCNOTE &note = track.notes[i];
			note.prev = i == 0 ? nullptr : &track.notes[i - 1];
			note.next = i + 1 == n ? nullptr : &track.notes[i + 1];
			note.tick = ReadLE32Signed(ticks + 4 * i);
			note.key = keys[i];
			note.duration = durations[i];
			note.volume = volumes[i];
			note.pan = pans[i];
		}
		track.head = &track.notes[0];
	}

	RebuildMelodyVoices();
	SetPlayPointer(0);
	return true;
}

void MlcData::PlayData()
{
	// A fade from 100 takes 50 ticks, so its length in time depends on the tempo. From an odd
	// volume the last step goes from 1 to -1, which the next check lifts to 0.
	if (bFadeout && Volume != 0)
		Volume -= kFadeStep;
	if (Volume < 0)
		Volume = 0;

	const long long pos = PlayPos;
	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
		PlayMelodyTrack(t, pos);
	for (int d = 0; d < MLC_DRUM_TRACKS; ++d)
		PlayDrumTrack(d, pos);

	long long next = pos + 1;
	// With a loop_end of 4080, tick 4079 is the last one played. The cursors have moved past their
	// notes by then, so they must be pointed again along with the position.
	if (next >= info.loop_end)
	{
		next = info.loop_start;
		PointCursors(next);
	}
	PlayPos = next;
}

// Cursors and position must change together, because a note plays only when its tick equals
// PlayPos. A position at or past loop_end plays that one tick and then jumps to loop_start.
void MlcData::SetPlayPointer(long tick)
{
	PointCursors(tick);
	PlayPos = tick;
}

// Only stores the values. A new tempo reaches the timer at the next StartTick, and a new
// instrument is heard once MakeMelcoraWave rebuilds the voices. The note pointers and capacity of
// the source are ignored.
void MlcData::SetMusicInfo(const MUSICINFO *source, unsigned long flags)
{
	if (flags & MLC_SET_TICK)
		info.tick_ms = source->tick_ms;
	if (flags & MLC_SET_GRID)
	{
		info.bar_beats = source->bar_beats;
		info.beat_steps = source->beat_steps;
	}
	if (flags & MLC_SET_LOOP)
	{
		info.loop_start = source->loop_start;
		info.loop_end = source->loop_end;
	}
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		if ((flags & MLC_SET_TUNING) && t < MLC_MELODY_TRACKS)
			info.tracks[t].tuning = source->tracks[t].tuning;
		if (flags & MLC_SET_INSTRUMENT)
			info.tracks[t].instrument = source->tracks[t].instrument;
		if (flags & MLC_SET_LONG_SAMPLE)
			info.tracks[t].long_sample = source->tracks[t].long_sample;
	}
}

// Leaves the notes and head pointers of the destination untouched, so the song object stays the
// only owner of its arrays.
void MlcData::GetMusicInfo(MUSICINFO *destination) const
{
	destination->tick_ms = info.tick_ms;
	destination->bar_beats = info.bar_beats;
	destination->beat_steps = info.beat_steps;
	destination->note_capacity = info.note_capacity;
	destination->loop_start = info.loop_start;
	destination->loop_end = info.loop_end;
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		destination->tracks[t].tuning = info.tracks[t].tuning;
		destination->tracks[t].instrument = info.tracks[t].instrument;
		destination->tracks[t].long_sample = info.tracks[t].long_sample;
	}
}

// --- Voices -------------------------------------------------------------------

bool MakeSoundObject8(const signed char *wave, signed char track, unsigned char long_sample)
{
	if (!AudioWorks() || !MelodyTrack(track) || wave == nullptr)
		return false;

	unsigned char samples[kMaxVoiceLength];
	for (int j = 0; j < MLC_OCTAVES; ++j)
	{
		const int period = oct_wave[j].period_samples;
		const int length = long_sample != 0 ? period * oct_wave[j].long_periods : period;
		const int stride = MLC_WAVE_LENGTH / period;
		// The stride fits the whole waveform into the shorter period: with 8 samples it is 32, and
		// the modulo starts the next repeat at i = 8. Adding 128 turns signed samples into
		// unsigned ones centred on 128.
		for (int i = 0; i < length; ++i)
			samples[i] = static_cast<unsigned char>(wave[(i * stride) % MLC_WAVE_LENGTH] + 128);

		for (int twin = 0; twin < MLC_TWINS; ++twin)
		{
			AudioBackend_Sound *voice = AudioBackend_CreateSound(MLC_VOICE_FREQUENCY, samples, static_cast<size_t>(length));
			lpORGANBUFFER[track][j][twin] = voice;
			if (voice == nullptr)
				return false;
			AudioBackend_RewindSound(voice);
		}
	}
	return true;
}

// The checks come before the release, so a bad instrument number keeps the track's present voices
// instead of silencing it.
bool MakeMelcoraWave(signed char track, unsigned char instrument, unsigned char long_sample)
{
	if (!AudioWorks() || !MelodyTrack(track) || instrument >= MLC_WAVE_COUNT)
		return false;
	ReleaseMelcoraObject(track);
	MakeSoundObject8(wave_data[instrument], track, long_sample);
	return true;
}

void ReleaseMelcoraObject(signed char track)
{
	if (!AudioWorks() || !MelodyTrack(track))
		return;
	for (auto &octave : lpORGANBUFFER[track])
	{
		for (AudioBackend_Sound *&voice : octave)
		{
			AudioBackend_DestroySound(voice);
			// A null entry is what makes PlayOrganObject and ReleaseSoundingNote pass over a track
			// without voices.
			voice = nullptr;
		}
	}
}

void ChangeOrganFrequency(unsigned char key, signed char track, long tuning)
{
	if (!AudioWorks() || !MelodyTrack(track) || key >= 12)
		return;
	for (int j = 0; j < MLC_OCTAVES; ++j)
	{
		// This is a sample rate, not a pitch: for note 9 in octave 3 it is 128 * 440 * 8 / 8 =
		// 56320, which over a period of 128 samples sounds at 440 Hz. The tuning is added in Hz of
		// that rate.
		const int frequency = oct_wave[j].period_samples * freq_tbl[key] * oct_wave[j].pitch_multiplier / 8 + static_cast<int>(tuning - 1000);
		for (AudioBackend_Sound *voice : lpORGANBUFFER[track][j])
			AudioBackend_SetSoundFrequency(voice, static_cast<unsigned int>(frequency));
	}
}

void ChangeOrganPan(unsigned char key, unsigned char pan, signed char track)
{
	(void)key;
	if (!AudioWorks() || !MelodyTrack(track) || pan > MLC_MAX_PAN)
		return;
	AudioBackend_SetSoundPan(SoundingVoice(track), PanToCentibels(pan));
}

void ChangeOrganVolume(unsigned char key, long volume, signed char track)
{
	(void)key;
	if (!AudioWorks() || !MelodyTrack(track))
		return;
	AudioBackend_SetSoundVolume(SoundingVoice(track), VolumeToCentibels(volume));
}

// Mode -1 starts a note, 0 cuts the sounding voice off at once, and 2 lets it finish its pass. A
// missing voice makes all modes do nothing and leaves the key state unchanged.
void PlayOrganObject(unsigned char key, int mode, signed char track, long tuning)
{
	if (!AudioWorks() || !MelodyTrack(track) || key > MLC_MAX_KEY)
		return;
	const int octave = key / 12;
	if (lpORGANBUFFER[track][octave][key_twin[track]] == nullptr)
		return;

	switch (mode)
	{
	case 0:
		AudioBackend_StopSound(SoundingVoice(track));
		AudioBackend_RewindSound(SoundingVoice(track));
		break;

	case -1:
		if (old_key[track] == MLC_NO_VALUE)
		{
			ChangeOrganFrequency(key % 12, track, tuning);
			AudioBackend_PlaySound(lpORGANBUFFER[track][octave][key_twin[track]], true);
			key_on[track] = 1;
			old_key[track] = key;
		}
		else
		{
			// The finishing note plays out on one twin while the new one
			// starts on the other.
			const bool same_key = key_on[track] == 1 && key == old_key[track];
			// The old voice has to be released before the twin flips, since SoundingVoice looks it
			// up through key_twin. An unchanged key skips the retuning because both twins already
			// have that pitch.
			ReleaseVoice(SoundingVoice(track));
			key_twin[track] ^= 1;
			if (!same_key)
				ChangeOrganFrequency(key % 12, track, tuning);
			AudioBackend_PlaySound(lpORGANBUFFER[track][octave][key_twin[track]], true);
			old_key[track] = key;
		}
		break;

	case 2:
		ReleaseSoundingNote(track);
		break;

	default:
		break;
	}
}

void ChangeDramFrequency(unsigned char key, signed char track)
{
	if (!AudioWorks() || !DrumTrack(track))
		return;
	// The key sets the playback rate of the sample in even steps: key 0 gives 100 Hz and key 45
	// gives 36100 Hz.
	AudioBackend_SetSoundFrequency(DrumSlot(track), key * 800 + 100);
}

void ChangeDramPan(unsigned char pan, signed char track)
{
	if (!AudioWorks() || !DrumTrack(track) || pan > MLC_MAX_PAN)
		return;
	AudioBackend_SetSoundPan(DrumSlot(track), PanToCentibels(pan));
}

void ChangeDramVolume(long volume, signed char track)
{
	if (!AudioWorks() || !DrumTrack(track))
		return;
	AudioBackend_SetSoundVolume(DrumSlot(track), VolumeToCentibels(volume));
}

void PlayDramObject(unsigned char key, int mode, signed char track)
{
	if (!AudioWorks() || !DrumTrack(track))
		return;
	AudioBackend_Sound *slot = DrumSlot(track);
	switch (mode)
	{
	case 0:
		AudioBackend_StopSound(slot);
		AudioBackend_RewindSound(slot);
		break;

	// A drum has a single voice and no twin, so a new hit cuts off the one before and starts the
	// sample from its beginning.
	case 1:
		AudioBackend_StopSound(slot);
		AudioBackend_RewindSound(slot);
		ChangeDramFrequency(key, track);
		AudioBackend_PlaySound(slot, false);
		break;

	default:
		break;
	}
}

// Replaces only the waveform table; the melody voices are not rebuilt here.
bool InitWaveData100()
{
	if (!AudioWorks())
		return false;
	size_t size = 0;
	const unsigned char *data = FindWaveTable(&size);
	return CopyWaveTable(data, size);
}

// --- Player operations ----------------------------------------------------------

bool StartMelcora(const char *path)
{
	(void)path;
	if (!AudioWorks())
		return false;
	size_t size = 0;
	const unsigned char *data = FindWaveTable(&size);
	return StartMelcoraWithWaveTable(data, size);
}

bool StartMelcoraWithWaveTable(const unsigned char *wave_table, size_t size)
{
	if (!AudioWorks())
		return false;
	// A running player is ended before the new table is looked at, so a refused table leaves the
	// music off even if it was on before.
	if (music_running)
		EndMelcora();

	if (!CopyWaveTable(wave_table, size))
		return false;
	mlc_data.InitMlcData();
	if (mlc_data.info.tracks[0].notes == nullptr)
		return false;

	AudioBackend_SetMelcoraCallback(MelcoraCallback);
	music_running = true;
	return true;
}

void EndMelcora()
{
	if (!MusicWorks())
		return;

	// The timer goes off first, because the tick uses the notes and voices released below.
	AudioBackend_SetMelcoraTimer(0);
	tick_running = false;
	music_running = false;

	mlc_data.ReleaseNote();
	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
	{
		AudioBackend_Sound *voice = SoundingVoice(t);
		AudioBackend_StopSound(voice);
		AudioBackend_RewindSound(voice);
		ReleaseMelcoraObject(static_cast<signed char>(t));
	}
}

bool MelcoraRunning()
{
	return MusicWorks();
}

bool LoadMelcora(const char *name)
{
	if (!MusicWorks())
		return false;
	size_t size = 0;
	const unsigned char *data = FindResource(name, "MLC", &size);
	// The name is replaced when null because a std::string cannot be built from a null pointer.
	const std::string song = std::string("embedded song ") + (name != nullptr ? name : "(none)");
	if (data == nullptr)
		ReportLoadError(song, "the song is not in the program", LOAD_ERROR_MISSING);
	else if (!LoadSongAndReset(data, size))
		ReportLoadError(song, "the song data is refused (counts beyond its size or the note capacity, or keys or pans out of range)", LOAD_ERROR_DAMAGED);
	return false;
}

bool LoadMelcoraSong(const unsigned char *data, size_t size)
{
	if (!MusicWorks())
		return false;
	return LoadSongAndReset(data, size);
}

void PlayMelcoraMusic()
{
	if (!MusicWorks())
		return;
	StartTick();
}

void StopMelcoraMusic()
{
	if (!MusicWorks())
		return;

	AudioBackend_SetMelcoraTimer(0);
	tick_running = false;

	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
		ReleaseSoundingNote(t);
	// Clearing the key state makes the next note of a track start afresh on twin 0, with its
	// frequency set again.
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		old_key[t] = MLC_NO_VALUE;
		key_on[t] = 0;
		key_twin[t] = 0;
	}

	Backend_Delay(kStopWaitMs);
}

// Also ends a fade and restores full volume. Notes already sounding are not released by the jump.
void SetMelcoraPosition(unsigned int tick)
{
	if (!MusicWorks())
		return;
	const bool was_running = PauseTick();
	mlc_data.SetPlayPointer(static_cast<long>(tick));
	Volume = kMaxVolume;
	bFadeout = false;
	ResumeTick(was_running);
}

unsigned int GetMelcoraPosition()
{
	if (!MusicWorks())
		return 0;
	return static_cast<unsigned int>(PlayPos.load());
}

// Does not end a fade: one that is running goes on downwards from the new volume.
bool ChangeMelcoraVolume(int volume)
{
	if (!MusicWorks() || volume < 0 || volume > kMaxVolume)
		return false;
	const bool was_running = PauseTick();
	Volume = volume;
	ResumeTick(was_running);
	return true;
}

// Needs no pause, as the flag is atomic and the tick does the lowering itself. Loading a song or
// setting the position clears it.
void SetMelcoraFadeout()
{
	bFadeout = true;
}

void MelcoraCallback()
{
	mlc_data.PlayData();
}
