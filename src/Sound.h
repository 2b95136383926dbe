// Sound effects: the 160 sound slots, the play modes and the audio start-up.
#pragma once

#include <memory>

#include "DataFormats.h"
#include "Sindra.h"

struct AudioBackend_Sound;

enum SoundMode
{
	SOUND_STOP = 0,
	SOUND_PLAY_ONCE = 1,
	SOUND_PLAY_LOOPED = -1
};

// Slot n's sound, or null when empty. Slots 150..157 are the music's drums.
extern AudioBackend_Sound *lpSECONDARYBUFFER[SOUND_SLOT_COUNT];
// Whether the sound device opened; every sound and music call tests it.
extern bool audio_backend_initialised;

bool InitDirectSound();
void EndDirectSound();
void PlaySoundObject(int no, int mode);
void ChangeSoundFrequency(int no, unsigned long rate);
void ChangeSoundVolume(int no, long volume);
void ChangeSoundPan(int no, long pan);
bool InitSoundObject(const char *resource_name, int no);
bool LoadSoundObject(const char *file_name, int no);

// Synthesises `count` consecutive records, mixes them and stores the sound in
// slot `slot`; the sound's length, -1 on failure, 0 without audio.
int MakeSindraObject(const SINDRAPARAMETER *records, int count, int slot);

// A mixed wave of synthesiser records, made ahead of the sound that holds it.
struct SINDRA_WAVE
{
	std::unique_ptr<unsigned char[]> samples;
	int size = 0; // 0: the records were refused, or memory ran out
};
// Room for the wave MakeSindraObject would make of these records (size 0
// when it would refuse them or memory runs out).
SINDRA_WAVE ReserveSindraWave(const SINDRAPARAMETER *records, int count);
// Mixes into the room ReserveSindraWave made for the same records the wave
// MakeSindraObject would store, from the wave tables as they stand (see
// SynthesiseFromWaveTables): nothing is drawn from the random generator and
// no sound is made, so it may run on another thread.
void MixSindraWave(const SINDRAPARAMETER *records, int count, SINDRA_WAVE *wave);
// Stores a wave MixSindraWave made for `records` in slot `slot`: the same
// sound and result as MakeSindraObject(records, count, slot), but for the
// wave tables' rebuild, which the caller does (MakeWaveTables).
int MakeSindraObjectFromWave(const SINDRA_WAVE &wave, int slot);
