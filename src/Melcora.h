// The music player: one loaded song in `mlc_data`, its melody voices (built
// from the wave table) and drum voices (sound slots 150..157), and the
// sequencer tick that runs on the audio thread.
//
// Threads: the tick (`MelcoraCallback`) runs on the audio thread. The main
// thread changes the song, the cursors, the position, the volume and the
// voices only while the tick is stopped; the operations below that change
// them stop a running tick for the change and start it again afterwards.
// While the tick runs the main thread only sets the fade flag and reads the
// play position, both atomic.
#pragma once

#include "DataFormats.h"

#include <atomic>
#include <cstddef>

struct AudioBackend_Sound;

enum
{
	MLC_TRACK_COUNT = SONG_FILE_TRACKS,
	MLC_MELODY_TRACKS = 8,
	MLC_DRUM_TRACKS = 8,
	MLC_OCTAVES = 8,
	MLC_TWINS = 2,
	MLC_NOTE_CAPACITY = SONG_FILE_NOTE_CAPACITY,
	MLC_HEADER_SIZE = SONG_FILE_HEADER_SIZE,
	MLC_NOTE_BYTES = SONG_FILE_NOTE_BYTES,
	MLC_WAVE_COUNT = 100,
	MLC_WAVE_LENGTH = 256,
	MLC_WAVE_TABLE_SIZE = MLC_WAVE_COUNT * MLC_WAVE_LENGTH,
	MLC_VOICE_FREQUENCY = 22050,
	MLC_DRUM_FIRST_SLOT = 150,
	MLC_NO_VALUE = SONG_FILE_NO_CHANGE, // key, volume or pan of a note that leaves it unchanged
	MLC_MAX_KEY = SONG_FILE_MAX_KEY,
	MLC_MAX_PAN = SONG_FILE_MAX_PAN
};

// Flag bits of MlcData::SetMusicInfo.
enum
{
	MLC_SET_TICK = 0x01,
	MLC_SET_GRID = 0x02,
	MLC_SET_LOOP = 0x08,
	MLC_SET_TUNING = 0x10,
	MLC_SET_INSTRUMENT = 0x20,
	MLC_SET_LONG_SAMPLE = 0x40
};

struct MLCNOTE
{
	MLCNOTE *prev;
	MLCNOTE *next;
	long long tick;
	unsigned char duration; // melody: ticks until the release
	unsigned char key;      // octave key / 12, note key % 12; 255 = none
	unsigned char volume;   // 0..254; 255 = no change
	unsigned char pan;      // 0..12, 6 = centre; 255 = no change
};

struct MLCTRACK
{
	unsigned short tuning;     // voices sound at table frequency + (tuning - 1000) Hz
	unsigned char instrument;  // melody: waveform 0..99; drums: not used
	unsigned char long_sample; // melody: each octave's voice repeats the period
	MLCNOTE *notes;            // the track's note array, owned by the song object
	MLCNOTE *head;             // first note of the track's list, or null
};

struct MUSICINFO
{
	unsigned short tick_ms;
	unsigned char bar_beats;  // editing grid only
	unsigned char beat_steps; // editing grid only
	unsigned short note_capacity;
	long long loop_start;
	long long loop_end;               // first tick not played; reaching it jumps to loop_start
	MLCTRACK tracks[MLC_TRACK_COUNT]; // 0..7 melody, 8..15 drums
};

class MlcData
{
public:
	MlcData();
	~MlcData();
	MlcData(const MlcData &) = delete;
	MlcData &operator=(const MlcData &) = delete;

	void InitMlcData();
	// Loads the embedded song `name` (type "MLC"). A refused or missing song
	// leaves the object as it was.
	bool InitMusicData(const char *name);
	// The same from a song image in memory.
	bool InitMusicData(const unsigned char *data, size_t size);
	void PlayData();
	void SetPlayPointer(long tick);
	void SetMusicInfo(const MUSICINFO *source, unsigned long flags);
	void GetMusicInfo(MUSICINFO *destination) const;
	bool NoteAlloc(unsigned short count);
	void ReleaseNote();

	MUSICINFO info;

private:
	// The most notes a track may hold (what NoteAlloc was asked for);
	// note_capacity is only what the header says.
	unsigned short allocated_notes;
	// Records really in each track's array. The arrays start empty and grow
	// to the longest track a loaded song has held, so the memory is sized to
	// the songs rather than to the capacity; a record past a track's notes
	// is never reachable, so no song can tell.
	unsigned short note_room[MLC_TRACK_COUNT];
};

extern MlcData mlc_data;

// Player state, shared with the tick.
extern signed char wave_data[MLC_WAVE_COUNT][MLC_WAVE_LENGTH];
extern AudioBackend_Sound *lpORGANBUFFER[MLC_MELODY_TRACKS][MLC_OCTAVES][MLC_TWINS];
extern unsigned char old_key[MLC_TRACK_COUNT];
extern unsigned char key_twin[MLC_TRACK_COUNT];
extern unsigned char key_on[MLC_TRACK_COUNT];
extern long long now_leng[MLC_MELODY_TRACKS];
extern int TrackVol[MLC_TRACK_COUNT];
extern int Volume;
extern std::atomic<bool> bFadeout;

// Player operations (main thread).
bool StartMelcora(const char *path);
// StartMelcora's work with a given wave table image; a missing or short table
// leaves the music off.
bool StartMelcoraWithWaveTable(const unsigned char *wave_table, size_t size);
void EndMelcora();
// Whether the player started: without it every music call does nothing.
bool MelcoraRunning();
bool LoadMelcora(const char *name); // always false: callers ignore it
// LoadMelcora's work with a song image in memory; true when it was loaded.
bool LoadMelcoraSong(const unsigned char *data, size_t size);
void PlayMelcoraMusic();
void StopMelcoraMusic();
void SetMelcoraPosition(unsigned int tick);
unsigned int GetMelcoraPosition();
bool ChangeMelcoraVolume(int volume);
void SetMelcoraFadeout();
void MelcoraCallback();

// Voice operations. Track numbers are 0..7 within the melody or drum tracks;
// out-of-range tracks, keys and pans do nothing.
bool MakeSoundObject8(const signed char *wave, signed char track, unsigned char long_sample);
bool MakeMelcoraWave(signed char track, unsigned char instrument, unsigned char long_sample);
void ReleaseMelcoraObject(signed char track);
void ChangeOrganFrequency(unsigned char key, signed char track, long tuning);
void ChangeOrganPan(unsigned char key, unsigned char pan, signed char track);
void ChangeOrganVolume(unsigned char key, long volume, signed char track);
void PlayOrganObject(unsigned char key, int mode, signed char track, long tuning);
void ChangeDramFrequency(unsigned char key, signed char track);
void ChangeDramPan(unsigned char pan, signed char track);
void ChangeDramVolume(long volume, signed char track);
void PlayDramObject(unsigned char key, int mode, signed char track);
bool InitWaveData100();
