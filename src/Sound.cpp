#include "Sound.h"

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

int MakeSindraObject(const SINDRAPARAMETER *records, int count, int slot)
{
	(void)records;
	(void)count;
	(void)slot;
	return 0; // without audio nothing is synthesised
}
