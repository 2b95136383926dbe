// The music player.
#pragma once

void StopMelcoraMusic();
void PlayMelcoraMusic();
