#include "Sound.h"

AudioBackend_Sound *lpSECONDARYBUFFER[SOUND_SLOT_COUNT];
bool audio_backend_initialised;

bool InitDirectSound()
{
	return false;
}

void EndDirectSound()
{
}

void PlaySoundObject(int no, int mode)
{
	(void)no;
	(void)mode;
}

void ChangeSoundFrequency(int no, unsigned long rate)
{
	(void)no;
	(void)rate;
}

void ChangeSoundVolume(int no, long volume)
{
	(void)no;
	(void)volume;
}

void ChangeSoundPan(int no, long pan)
{
	(void)no;
	(void)pan;
}

bool InitSoundObject(const char *resource_name, int no)
{
	(void)resource_name;
	(void)no;
	return true;
}

bool LoadSoundObject(const char *file_name, int no)
{
	(void)file_name;
	(void)no;
	return true;
}

int MakeSindraObject(const SINDRAPARAMETER *records, int count, int slot)
{
	(void)records;
	(void)count;
	(void)slot;
	return 0; // without audio nothing is synthesised
}
