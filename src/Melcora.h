// The music player: one loaded song, its melody and drum voices, and the
// sequencer tick that runs on the audio thread.
#pragma once

bool StartMelcora(const char *path);
void EndMelcora();
void StopMelcoraMusic();
void PlayMelcoraMusic();
