// Sound effects: the 160 sound slots, the play modes and the audio start-up.
#pragma once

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
