// The stage table, stage transfer and the song changes.
#pragma once

enum MusicID
{
	MUSIC_SILENCE = 0, // "XXXX", a song without notes
	MUSIC_MISCHIEF, MUSIC_SAFETY, MUSIC_GAMEOVER, MUSIC_ORBIT, MUSIC_MEADOW,
	MUSIC_FALLDOWN, MUSIC_EMBER, MUSIC_LIVELY, MUSIC_VILLAGE, MUSIC_FANFARE1,
	MUSIC_RAMBLE, MUSIC_GRAVES, MUSIC_HARVEST, MUSIC_HEARTBEAT, MUSIC_FANFARE3,
	MUSIC_FANFARE2, MUSIC_SAGE, MUSIC_FLIGHT, MUSIC_MANOR, MUSIC_WARREN,
	MUSIC_SIGNAL, MUSIC_TORRENT, MUSIC_GRANDEUR, MUSIC_ALLY, MUSIC_CLIFF,
	MUSIC_ELEGY, MUSIC_MISCHIEF2, MUSIC_HUSH, MUSIC_DEEPCAVE, MUSIC_LEDGE,
	MUSIC_SHOWDOWN, MUSIC_SHOWDOWN3, MUSIC_FINALE, MUSIC_SHAMBLE, MUSIC_BREAKDOWN,
	MUSIC_ABYSS, MUSIC_MANOR2, MUSIC_TIDE, MUSIC_WARDEN, MUSIC_RAMPAGE,
	MUSIC_PALE,
	MUSIC_COUNT
};

// The embedded songs' resource names, indexed by MusicID.
extern const char *const gMusicTable[MUSIC_COUNT];

extern int gMusicNo; // the song now playing
extern int gOldNo;   // the song and position that the last change replaced
extern unsigned int gOldPos;

bool TransferStage(int no, int w, int x, int y);

// Plays song `no` from its start; the playing song goes on when asked for it
// again (except silence, which always restarts). Ids outside the table are ignored.
void ChangeMusic(int no);
// Back to the song and position that the last change replaced.
void ReCallMusic();
