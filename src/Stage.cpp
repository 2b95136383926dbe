#include "Stage.h"

#include "Melcora.h"

const char *const gMusicTable[MUSIC_COUNT] = {
	"XXXX", "MISCHIEF", "SAFETY", "GAMEOVER", "ORBIT", "MEADOW",
	"FALLDOWN", "EMBER", "LIVELY", "VILLAGE", "FANFARE1",
	"RAMBLE", "GRAVES", "HARVEST", "HEARTBEAT", "FANFARE3",
	"FANFARE2", "SAGE", "FLIGHT", "MANOR", "WARREN",
	"SIGNAL", "TORRENT", "GRANDEUR", "ALLY", "CLIFF",
	"ELEGY", "MISCHIEF2", "HUSH", "DEEPCAVE", "LEDGE",
	"SHOWDOWN", "SHOWDOWN3", "FINALE", "SHAMBLE", "BREAKDOWN",
	"ABYSS", "MANOR2", "TIDE", "WARDEN", "RAMPAGE",
	"PALE",
};

int gMusicNo;
int gOldNo;
unsigned int gOldPos;

bool TransferStage(int no, int w, int x, int y)
{
	(void)no;
	(void)w;
	(void)x;
	(void)y;
	return false;
}

static bool IsSong(int no)
{
	return no >= 0 && no < MUSIC_COUNT;
}

void ChangeMusic(int no)
{
	if (!IsSong(no) || (no != MUSIC_SILENCE && no == gMusicNo))
		return;

	gOldPos = GetMelcoraPosition();
	gOldNo = gMusicNo;

	StopMelcoraMusic();
	LoadMelcora(gMusicTable[no]);
	ChangeMelcoraVolume(100);
	SetMelcoraPosition(0);
	PlayMelcoraMusic();

	gMusicNo = no;
}

void ReCallMusic()
{
	StopMelcoraMusic();
	LoadMelcora(gMusicTable[gOldNo]);
	SetMelcoraPosition(gOldPos);
	ChangeMelcoraVolume(100);
	PlayMelcoraMusic();

	gMusicNo = gOldNo;
}
