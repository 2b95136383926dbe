// The stage table, stage transfer and the song changes.
#pragma once

// One stage: the names of its files (tile set, map, background, two NPC
// sheets), its background kind, its boss and the name its banner shows.
struct STAGE_RECORD
{
	char parts[32];
	char map[32];
	int back_type;
	char back[32];
	char npc1[32];
	char npc2[32];
	signed char boss_no;
	char name[35];
};

constexpr int STAGE_COUNT = 95;

// Indexed by stage number. Row 13 starts a new game, row 72 is the opening demo.
extern const STAGE_RECORD gTMT[STAGE_COUNT];

extern int gStageNo; // the stage last entered successfully

enum MusicID
{
	MUSIC_SILENCE = 0, // "XXXX", a song without notes
	MUSIC_MISCHIEF,
	MUSIC_SAFETY,
	MUSIC_GAMEOVER,
	MUSIC_ORBIT,
	MUSIC_MEADOW,
	MUSIC_FALLDOWN,
	MUSIC_EMBER,
	MUSIC_LIVELY,
	MUSIC_VILLAGE,
	MUSIC_FANFARE1,
	MUSIC_RAMBLE,
	MUSIC_GRAVES,
	MUSIC_HARVEST,
	MUSIC_HEARTBEAT,
	MUSIC_FANFARE3,
	MUSIC_FANFARE2,
	MUSIC_SAGE,
	MUSIC_FLIGHT,
	MUSIC_MANOR,
	MUSIC_WARREN,
	MUSIC_SIGNAL,
	MUSIC_TORRENT,
	MUSIC_GRANDEUR,
	MUSIC_ALLY,
	MUSIC_CLIFF,
	MUSIC_ELEGY,
	MUSIC_MISCHIEF2,
	MUSIC_HUSH,
	MUSIC_DEEPCAVE,
	MUSIC_LEDGE,
	MUSIC_SHOWDOWN,
	MUSIC_SHOWDOWN3,
	MUSIC_FINALE,
	MUSIC_SHAMBLE,
	MUSIC_BREAKDOWN,
	MUSIC_ABYSS,
	MUSIC_MANOR2,
	MUSIC_TIDE,
	MUSIC_WARDEN,
	MUSIC_RAMPAGE,
	MUSIC_PALE,
	MUSIC_COUNT
};

// The embedded songs' resource names, indexed by MusicID.
extern const char *const gMusicTable[MUSIC_COUNT];

extern int gMusicNo; // the song now playing
extern int gOldNo;   // the song and position that the last change replaced
extern unsigned int gOldPos;

// Enters stage `stage` with the player at tile (x, y) and starts event
// `event`. Every load of the row is attempted even after one fails; only when
// all succeed is the per-stage state reset and gStageNo set. Nothing is
// rolled back on failure. Stage numbers outside the table are refused before
// anything changes.
// Starts decoding the stage's sheets on a thread, for a TransferStage to
// that stage after a wait (see StartSheetPrefetch); the caller drops what
// the transfer did not take with DropPrefetchedSheets.
void PrefetchStageSheets(int stage);
bool TransferStage(int stage, int event, int x, int y);

// Plays song `no` from its start; the playing song goes on when asked for it
// again (except silence, which always restarts). Ids outside the table are ignored.
void ChangeMusic(int no);
// Back to the song and position that the last change replaced.
void ReCallMusic();
