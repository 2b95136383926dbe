// The stage table, stage transfer and the song changes.
#pragma once

enum { MUSIC_SILENCE = 0, MUSIC_SAFETY = 2, MUSIC_ALLY = 24, MUSIC_ABYSS = 36, MUSIC_RAMPAGE = 40, MUSIC_PALE = 41 };

bool TransferStage(int no, int w, int x, int y);
void ChangeMusic(int no);
