// The software mixer: every sound as signed 8-bit mono samples at its own
// frequency, resampled with linear interpolation into a stereo accumulator.
// It does no locking: the audio back-end layer holds the mixer lock.
#pragma once

#include <cstddef>

// After the guard, a looping sound goes on through this many samples that
// repeat it from its second sample on, so that the mixer reads short loops in
// long runs without wrapping.
constexpr size_t kMixerLoopExtension = 1024;
// Then samples that the mixer may read but never uses.
constexpr size_t kMixerSamplePadding = 15;

struct Mixer_Sound
{
	signed char *samples; // frame_count + 1 entries, the last one the guard sample, then the loop's extension and the padding
	size_t frame_count;
	size_t position;
	unsigned short position_fraction;
	size_t step; // 16.16 fixed point
	bool playing;
	bool looping;
	short volume; // 256 = unity
	short pan_left;
	short pan_right;
	short gain_left;
	short gain_right;
	Mixer_Sound *next;
};

void Mixer_Init(unsigned long output_frequency);
Mixer_Sound *Mixer_CreateSound(unsigned int frequency, const unsigned char *samples, size_t length);
void Mixer_DestroySound(Mixer_Sound *sound);
void Mixer_PlaySound(Mixer_Sound *sound, bool looping);
void Mixer_StopSound(Mixer_Sound *sound);
void Mixer_RewindSound(Mixer_Sound *sound);
void Mixer_SetSoundFrequency(Mixer_Sound *sound, unsigned int frequency);
void Mixer_SetSoundVolume(Mixer_Sound *sound, long volume);
void Mixer_SetSoundPan(Mixer_Sound *sound, long pan);
void Mixer_MixSounds(long *stereo_buffer, unsigned long frames);

// The mixing loop comes in two forms with the same results: the plain one and
// a wide one for processors with AVX2, which Mixer_Init chooses when it can.
// Mixer_SetWideMixing(false) makes the plain one mix (the tests compare both);
// it returns whether the wide one mixes now.
bool Mixer_WideMixingAvailable();
bool Mixer_SetWideMixing(bool wide);
