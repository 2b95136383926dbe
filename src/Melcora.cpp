#include "Melcora.h"

bool StartMelcora(const char *path)
{
	(void)path;
	return false;
}

void EndMelcora()
{
}

void StopMelcoraMusic()
{
}

void PlayMelcoraMusic()
{
}
