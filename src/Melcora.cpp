#include "Melcora.h"

void StopMelcoraMusic()
{
}

void PlayMelcoraMusic()
{
}
