// Shared by the music player's tests: a writer of song images in the song
// format, views of the mixer records behind the voices, and a fixture that
// opens the headless sound device with the player started and drum sounds
// in slots 150..155 (156 and 157 stay empty, as in the game).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Melcora.h"
#include "backends/audio/Mixer.h"

namespace melcora_test
{

struct Note
{
	long long tick; // written as s32
	unsigned char key;
	unsigned char duration;
	unsigned char volume;
	unsigned char pan;
};

struct Track
{
	unsigned short tuning = 1000;
	unsigned char instrument = 0;
	unsigned char long_sample = 0;
	std::vector<Note> notes;
};

struct Song
{
	std::string magic = "Mlc-02";
	unsigned short tick_ms = 10;
	unsigned char bar_beats = 4;
	unsigned char beat_steps = 4;
	long long loop_start = 0; // written as s32
	long long loop_end = 1000;
	Track tracks[MLC_TRACK_COUNT];
};

// A note that only starts a key, with volume and pan left unchanged.
Note KeyNote(long long tick, unsigned char key, unsigned char duration);

std::vector<unsigned char> WriteSong(const Song &song);

// Image offsets, for corrupting single fields.
size_t TrackEntryOffset(int track);
// Start of the track's tick column; its key, duration, volume and pan columns
// follow at 4n, 5n, 6n and 7n bytes after it for a track of n notes.
size_t NoteColumnsOffset(const Song &song, int track);

constexpr unsigned long kRate = 48000;
constexpr int kFirstDrumSlot = 150;
constexpr int kSynthesisedDrums = 6; // slots 150..155
constexpr size_t kDrumLength = 24000;

Mixer_Sound *Voice(int track, int octave, int twin);
Mixer_Sound *Slot(int no);
// The mixer's step for a frequency at kRate.
size_t StepFor(unsigned int frequency);
// The mixer's volume or pan factor for an attenuation in 1/100 dB.
short Factor(long centibels);
// The embedded wave table, waveform w.
const signed char *EmbeddedWave(int w);

// Every melody voice currently playing: (track, octave, twin) packed as
// track * 100 + octave * 10 + twin.
std::vector<int> PlayingVoices();

class MusicTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// LoadMelcoraSong; sets the frames of one tick from the song.
	bool Load(const Song &song);
	// Pulls `count` ticks of output; each pull starts with exactly one tick.
	void Tick(int count = 1);
	bool LastOutputSilent() const;

	unsigned long frames_per_tick = 0;
	std::vector<short> last_output;
};

} // namespace melcora_test
