// The sound interface that the game calls: every sound lives in the software
// mixer, reached through the sound-device layer of each program.
#pragma once

#include <cstddef>

struct AudioBackend_Sound;

bool AudioBackend_Init();
void AudioBackend_Deinit();

AudioBackend_Sound *AudioBackend_CreateSound(unsigned int frequency, const unsigned char *samples, size_t length);
void AudioBackend_DestroySound(AudioBackend_Sound *sound);
void AudioBackend_PlaySound(AudioBackend_Sound *sound, bool looping);
void AudioBackend_StopSound(AudioBackend_Sound *sound);
void AudioBackend_RewindSound(AudioBackend_Sound *sound);
void AudioBackend_SetSoundFrequency(AudioBackend_Sound *sound, unsigned int frequency);
void AudioBackend_SetSoundVolume(AudioBackend_Sound *sound, long volume);
void AudioBackend_SetSoundPan(AudioBackend_Sound *sound, long pan);

void AudioBackend_SetMelcoraCallback(void (*callback)());
void AudioBackend_SetMelcoraTimer(unsigned int milliseconds);
