// Sound effects: the 160 sound slots and the audio start-up.
#pragma once

#include "Sindra.h"

enum SoundMode
{
	SOUND_STOP = 0,
	SOUND_PLAY_ONCE = 1,
	SOUND_PLAY_LOOPED = -1
};

bool InitDirectSound();
void EndDirectSound();
void PlaySoundObject(int no, int mode);
void ChangeSoundFrequency(int no, unsigned long rate);
int MakeSindraObject(const SINDRAPARAMETER *records, int count, int slot);
