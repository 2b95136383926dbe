/*
 * Moves the game into a stage and switches the music. A stage number picks a row of gTMT, and the
 * row's strings are turned into the names of the sheets, map, events and script to load.
 * PrefetchStageSheets can start on the sheets of a row ahead of time, and TransferStage does the
 * whole move: it loads first, and resets the per-stage state only once every load has succeeded.
 * The music half keeps the current song and one remembered song with its position, so ReCallMusic
 * can go back a single step after ChangeMusic.
 */
#include "Stage.h"

#include <string>

#include "Back.h"
#include "Boss.h"
#include "Bullet.h"
#include "Caret.h"
#include "Draw.h"
#include "File.h"
#include "Flash.h"
#include "Frame.h"
#include "LoadError.h"
#include "Map.h"
#include "MapName.h"
#include "Melcora.h"
#include "MyChar.h"
#include "NpChar.h"
#include "TextScr.h"
#include "ValueView.h"

// parts, map, back_type, back, npc1, npc2, boss_no, name
const STAGE_RECORD gTMT[STAGE_COUNT] = {
	{"0", "0", 4, "bg0", "Visitor", "0", 0, "Null"},                               // 0
	{"Cabin", "Cabin1", 1, "bgAzure", "Visitor", "0", 0, "Cabin"},                 // 1
	{"Hatchery", "Hatchery", 1, "bgMoss", "Hatch1", "Beast", 0, "Hatchery Hall"},  // 2
	{"Vault", "Vault", 4, "bg0", "Hatch1", "0", 0, "Vault No. 00"},                // 3
	{"Pod", "Pod6", 4, "bg0", "Hatch1", "0", 0, "Pod No. 06"},                     // 4
	{"Depot", "Watch", 4, "bg0", "Hatch1", "0", 0, "Watch Room"},                  // 5
	{"Meadow", "Meadow", 1, "bgAzure", "Meadow", "0", 0, "Meadowmere"},            // 6
	{"Hut", "Lodge", 4, "bg0", "Meadow", "0", 0, "Lodge"},                         // 7
	{"Hut", "Cottage", 1, "bgAzure", "Visitor", "0", 0, "Cottage"},                // 8
	{"Warren", "WarrenI", 4, "bg0", "Warren", "0", 0, "Warren I"},                 // 9
	{"Dune", "Dune", 1, "bgMoss", "Dune", "Burrow", 1, "Dunes"},                   // 10
	{"Hamlet", "Hamlet", 1, "bgAzure", "Visitor", "0", 0, "Hamlet"},               // 11
	{"Grotto", "Grotto", 4, "bg0", "Grave", "0", 0, "Grotto"},                     // 12
	{"Grotto", "Start", 4, "bg0", "Grave", "0", 0, "Start Point"},                 // 13
	{"Hamlet", "Shack", 4, "bg0", "Grave", "Brute", 0, "Shack"},                   // 14
	{"Hamlet", "Pool", 1, "bgAzure", "Visitor", "0", 0, "Reservoir"},              // 15
	{"Hamlet", "Grave", 4, "bg0", "Grave", "0", 0, "Graveyard"},                   // 16
	{"Hamlet", "Farm", 1, "bgMoss", "Farm", "0", 0, "Hill Farm"},                  // 17
	{"Depot", "Refuge", 4, "bg0", "Hatch1", "0", 0, "Shelter"},                    // 18
	{"Cabin", "Hall", 1, "bgAzure", "Visitor", "0", 0, "Assembly Hall"},           // 19
	{"Hamlet", "HamSave", 4, "bg0", "0", "0", 0, "Save Point"},                    // 20
	{"Depot", "Annex1", 4, "bg0", "0", "0", 0, "Side Room"},                       // 21
	{"Depot", "Recluse", 4, "bg0", "0", "0", 0, "Recluse's Abode"},                // 22
	{"Pod", "Pod1", 4, "bg0", "Hatch1", "0", 0, "Pod No. 01"},                     // 23
	{"Cabin", "Cabin2", 1, "bgAzure", "Visitor", "0", 0, "Cabin"},                 // 24
	{"Hut", "Power", 1, "bgAzure", "Meadow", "Brute", 0, "Power Room"},            // 25
	{"Hut", "MeadowS", 1, "bgAzure", "0", "0", 0, "Save Point"},                   // 26
	{"Depot", "MeadowD", 1, "bgAzure", "0", "0", 0, "Execution Chamber"},          // 27
	{"Meadow", "Bog", 2, "bgMoss", "Meadow", "Frog", 2, "Bog"},                    // 28
	{"Dune", "DuneHome", 4, "bg0", "Dune", "Ally", 0, "Dune Residence"},           // 29
	{"Cabin", "MeadowB", 1, "bgAzure", "Beast", "0", 0, "Meadow Hut"},             // 30
	{"Canal", "Torrent", 5, "bgAzure", "Current", "Swim", 5, "Torrent"},           // 31
	{"Cabin", "DuneRoom", 4, "bg0", "Dune", "Ally", 0, "Small Room"},              // 32
	{"Hut", "Manor1", 4, "bg0", "Dune", "Brute", 0, "Manor"},                      // 33
	{"Dune", "Ruin", 1, "bgNight", "Dune", "0", 0, "Deserted House"},              // 34
	{"Cellar", "Cellar", 1, "bgCellar", "Rampage", "Brute", 0, "Dune Storehouse"}, // 35
	{"Hut", "Manor2", 4, "bg0", "Dune", "Brute", 0, "Manor"},                      // 36
	{"Dune", "DuneE", 1, "bgMoss", "Dune", "Brute", 0, "Dunes"},                   // 37
	{"Warren", "WarrenH", 4, "bg0", "Warren", "0", 0, "Warren H"},                 // 38
	{"Warren", "WarrenW", 1, "bgWarren", "Warren", "Roller", 3, "Warren W"},       // 39
	{"Warren", "WarrenO", 4, "bg0", "Visitor", "0", 0, "Camp"},                    // 40
	{"Warren", "WarrenD", 4, "bg0", "Visitor", "Shade", 0, "Ruined Clinic"},       // 41
	{"Depot", "WarrenA", 4, "bg0", "Warren", "0", 0, "Warren Shop"},               // 42
	{"Warren", "WarrenB", 1, "bgAzure", "Warren", "0", 0, "Warren B"},             // 43
	{"Warren", "WarrenS", 2, "bgSlate", "Warren", "Brute", 0, "Boulder Hall"},     // 44
	{"Warren", "WarrenM", 1, "bgEmber", "Warren", "0", 0, "Warren M"},             // 45
	{"Grotto", "Drain", 3, "bgTide", "Grave", "0", 0, "Dim Place"},                // 46
	{"Reactor", "Reactor", 3, "bgTide", "Grave", "Reac1", 4, "Reactor"},           // 47
	{"Canal", "Canal", 2, "bgMoss", "Meadow", "0", 0, "Canal"},                    // 48
	{"Hatchery", "Hatchery2", 1, "bgMoss", "Hatch2", "0", 0, "Hatchery Hall?"},    // 49
	{"Depot", "Recluse2", 4, "bg0", "Hatch1", "0", 0, "Recluse's Abode?"},         // 50
	{"Depot", "Watch2", 4, "bg0", "Hatch1", "Twin", 6, "Watch Room?"},             // 51
	{"Vault", "Vault2", 4, "bg0", "Hatch1", "0", 0, "Vault No. 00"},               // 52
	{"Cliff", "Cliff", 6, "bgStars", "Night", "0", 0, "Cliffside"},                // 53
	{"Depot", "Annex2", 4, "bg0", "Hatch1", "0", 0, "Side Room"},                  // 54
	{"Depot", "Storage", 2, "bgAzure", "Visitor", "0", 0, "Storehouse"},           // 55
	{"Terrace", "Terrace", 1, "bgMoss", "Visitor", "Garden", 0, "Terraces"},       // 56
	{"Cells", "Cells1", 4, "bg0", "Visitor", "Garden", 0, "Cell No. 1"},           // 57
	{"Cells", "Hideout", 4, "bg0", "Visitor", "0", 0, "Hideout"},                  // 58
	{"Cells", "Lounge", 4, "bg0", "Visitor", "0", 0, "Rest Area"},                 // 59
	{"Depot", "TerraceW", 4, "bg0", "Visitor", "Garden", 0, "Teleporter"},         // 60
	{"Depot", "Cells2", 4, "bg0", "Visitor", "Garden", 0, "Cell No. 2"},           // 61
	{"Keep", "Ledge1", 7, "bgMist", "Beast", "Copter", 0, "Ledge"},                // 62
	{"Cells", "Deep1", 4, "bgSlate", "Crimson", "0", 0, "Deep Cave"},              // 63
	{"Keep", "Tower1", 7, "bgMist", "Visitor", "Witch", 0, "Throne Room"},         // 64
	{"Keep", "Tower2", 7, "bgMist", "Visitor", "Sage", 0, "High Table"},           // 65
	{"Cabin", "Prefab1", 4, "bg0", "0", "0", 0, "Prefab Building"},                // 66
	{"Cells", "Deep2", 4, "bgSlate", "Crimson", "0", 0, "Deep Cave (Hidden)"},     // 67
	{"Keep", "Tower3", 4, "bg0", "Witch", "Reac2", 7, "Void"},                     // 68
	{"Cabin", "Tiny", 2, "bgAzure", "Visitor", "0", 0, "Tiny House"},              // 69
	{"Keep", "Ledge2", 7, "bgMist", "Beast", "Copter", 0, "Ledge"},                // 70
	{"Sky", "Sky", 1, "bgClouds", "Visitor", "Copter", 0, "Sky"},                  // 71
	{"Keep", "Prologue", 4, "bg0", "Hero", "0", 0, "u"},                           // 72
	{"Cabin", "CanalHut", 1, "bgAzure", "Visitor", "0", 0, "Canal Hut"},           // 73
	{"Warren", "e_Warren", 1, "bgWarren", "Visitor", "Warren", 3, ""},             // 74
	{"Hut", "e_Manor", 4, "bg0", "Dune", "Brute", 0, ""},                          // 75
	{"Hut", "e_Power", 1, "bgAzure", "Meadow", "Brute", 0, ""},                    // 76
	{"Hamlet", "e_Grave", 4, "bg0", "Farm", "0", 0, ""},                           // 77
	{"Sky", "e_Sky", 1, "bgClouds", "Visitor", "Copter", 0, ""},                   // 78
	{"Cabin", "Prefab2", 4, "bg0", "0", "0", 0, "Prefab House"},                   // 79
	{"Abyss", "Abyss1", 2, "bgEmber", "Abyss", "0", 0, "Abyss - B1"},              // 80
	{"Abyss", "Abyss2", 2, "bgEmber", "Abyss", "0", 0, "Abyss - B2"},              // 81
	{"Abyss", "Abyss3", 1, "bgEmber", "Abyss", "Press", 8, "Abyss - B3"},          // 82
	{"Grotto", "Storeroom", 2, "bg0", "Grave", "0", 0, "Storage"},                 // 83
	{"Abyss", "Abyss4", 4, "bg0", "Abyss", "0", 0, "Passage?"},                    // 84
	{"Abyss", "Abyss42", 4, "bg0", "Abyss", "Press", 8, "Passage?"},               // 85
	{"Abyss", "Statue", 1, "bgAzure", "0", "Garden", 0, "Statue Hall"},            // 86
	{"Abyss", "Seal1", 2, "bgAzure", "Warden", "Final", 9, "Seal Hall"},           // 87
	{"Keep", "Stair", 7, "bgMist", "0", "0", 0, "Corridor"},                       // 88
	{"Lab", "e_Lab", 4, "bg0", "Visitor", "0", 0, ""},                             // 89
	{"Grotto", "Smithy", 4, "bg0", "Visitor", "0", 0, "Old Smithy"},               // 90
	{"0", "Isle", 4, "bg0", "Isle", "0", 0, ""},                                   // 91
	{"Abyss", "Seal2", 2, "bgAzure", "Warden", "Brute", 9, "Seal Hall"},           // 92
	{"Keep", "e_Ledge", 7, "bgMist", "Witch", "0", 9, ""},                         // 93
	{"Cliff", "Clock", 6, "bgStars", "Night", "0", 0, "Clock Room"},               // 94
};

// TransferStage writes this last, so after a failed transfer it still holds the previous stage's
// number.
int gStageNo;

// An entry's place is its song number: 5 is MEADOW and 41 is PALE. Putting a name in the middle
// would renumber every song after it.
const char *const gMusicTable[MUSIC_COUNT] = {
	"XXXX", "MISCHIEF", "SAFETY", "GAMEOVER", "ORBIT", "MEADOW",
	"FALLDOWN", "EMBER", "LIVELY", "VILLAGE", "FANFARE1",
	"RAMBLE", "GRAVES", "HARVEST", "HEARTBEAT", "FANFARE3",
	"FANFARE2", "SAGE", "FLIGHT", "MANOR", "WARREN",
	"SIGNAL", "TORRENT", "GRANDEUR", "ALLY", "CLIFF",
	"ELEGY", "MISCHIEF2", "HUSH", "DEEPCAVE", "LEDGE",
	"SHOWDOWN", "SHOWDOWN3", "FINALE", "SHAMBLE", "BREAKDOWN",
	"ABYSS", "MANOR2", "TIDE", "WARDEN", "RAMPAGE",
	"PALE"};

// Both music functions set this after starting the song; ChangeMusic compares against it to ignore
// a request for the song already chosen.
int gMusicNo;
// The song ChangeMusic replaced last, which ReCallMusic goes back to. It starts at 0, so a recall
// before any change loads entry 0.
int gOldNo;
// Where gOldNo had got to when it was replaced. It belongs to that song alone, so the two must be
// saved together.
unsigned int gOldPos;

// Builds the same four sheet names that TransferStage will ask for from the same row. A change to
// the names or slots in one of them has to be made in the other too, or the prefetched sheets
// won't match.
void PrefetchStageSheets(int stage)
{
	// An unknown stage is ignored here without a word; TransferStage is the one that tells its
	// caller.
	if (stage < 0 || stage >= STAGE_COUNT)
		return;
	const STAGE_RECORD &row = gTMT[stage];
	// The sheets TransferStage reloads, into the slots it reloads them into.
	const std::string tiles = std::string("Stage/Prt") + row.parts;
	const std::string npc1 = std::string("Npc/Npc") + row.npc1;
	const std::string npc2 = std::string("Npc/Npc") + row.npc2;
	// Three of these pointers borrow from the local strings above, which is why the strings are
	// named variables and not temporaries: they have to outlive this line and last through the
	// call below. The background's name goes in as the table has it, with no folder in front.
	const char *const names[] = {tiles.c_str(), row.back, npc1.c_str(), npc2.c_str()};
	// Runs parallel to `names`: entry i is the slot for sheet i. The count passed below is taken
	// from this array, 4, so both must grow together.
	const int slots[] = {SURF_TILESET, SURF_BACKGROUND, SURF_NPC_STAGE_1, SURF_NPC_STAGE_2};
	StartSheetPrefetch(names, slots, sizeof(slots) / sizeof(slots[0]));
}

// Takes x and y in map cells and `event` as a script number. A bad stage number returns false with
// nothing changed, but a failed load returns false after the character has moved and some of the
// data may have been replaced. A missing event is reported and still counts as success.
bool TransferStage(int stage, int event, int x, int y)
{
	if (stage < 0 || stage >= STAGE_COUNT)
		return false;

	const STAGE_RECORD &row = gTMT[stage];
	// Held as std::string so that the names below can be joined with +. For stage 13, parts is
	// Grotto and map is Start, which gives Stage/PrtGrotto and Stage/Grotto.qva, but
	// Stage/Start.qvm, Stage/Start.qve and Stage/Start.tsc.
	const std::string parts = row.parts;
	const std::string map = row.map;

	// Multiplied rather than shifted: scripts may pass negative cells.
	SetMyCharPosition(x * 0x2000, y * 0x2000);

	// Every load runs even after a failure, so each good file replaces its data.
	bool loaded = true;
	// The load is this function's argument, so it has already run before the flag is looked at;
	// chaining the loads with && would skip those after the first failure. The flag only goes from
	// true to false, so a later success can't hide an earlier failure.
	const auto attempt = [&loaded](bool ok) {
		if (!ok)
			loaded = false;
	};
	attempt(ReloadBitmap_File(("Stage/Prt" + parts).c_str(), SURF_TILESET));
	attempt(LoadAttributeData(("Stage/" + parts + ".qva").c_str()));
	attempt(LoadMapData2(("Stage/" + map + ".qvm").c_str()));
	attempt(LoadEvent(("Stage/" + map + ".qve").c_str()));
	attempt(LoadTextScript_Stage(("Stage/" + map + ".tsc").c_str()));
	attempt(InitBack(row.back, row.back_type));
	attempt(ReloadBitmap_File((std::string("Npc/Npc") + row.npc1).c_str(), SURF_NPC_STAGE_1));
	attempt(ReloadBitmap_File((std::string("Npc/Npc") + row.npc2).c_str(), SURF_NPC_STAGE_2));
	// Leaving here keeps the bullets, carets, boss and gStageNo as they were.
	if (!loaded)
		return false;

	ReadyMapName(row.name);
	// Comes after LoadTextScript_Stage, since the event is looked for in the script just loaded.
	// On failure the transfer carries on to the resets below.
	if (!StartTextScript(event))
	{
		// The stage would stay as it was entered, most often behind the fade
		// mask, with nothing to say why.
		ReportLoadError(DataFilePath("Stage/" + map + ".tsc"), LoadProblem("has no event %04d to enter the stage with, nor has Head.tsc", event), LOAD_ERROR_DAMAGED);
	}
	SetFrameMyChar();
	ClearBullet();
	InitCaret();
	ClearValueView();
	ResetQuake();
	// The row's number picks the boss: 1 for stage 10, and 0 in the many rows that name none.
	InitBossChar(row.boss_no);
	ResetFlash();
	gStageNo = stage;
	return true;
}

namespace
{

// Guards the index into gMusicTable.
bool IsSong(int no)
{
	return no >= 0 && no < MUSIC_COUNT;
}

} // namespace

void ChangeMusic(int no)
{
	// Asking for the current song lets it play on and leaves the remembered song alone. Silence is
	// exempt, so a second request for it goes through and makes silence the remembered song as
	// well.
	if (!IsSong(no) || (no != MUSIC_SILENCE && no == gMusicNo))
		return;

	// Read before the stop and the load below, while the outgoing song is still the one loaded.
	gOldPos = GetMelcoraPosition();
	gOldNo = gMusicNo;

	StopMelcoraMusic();
	LoadMelcora(gMusicTable[no]);
	ChangeMelcoraVolume(100);
	// Follows the load because the position applies to the song just loaded; a new song starts
	// from its beginning, unlike in ReCallMusic.
	SetMelcoraPosition(0);
	PlayMelcoraMusic();

	gMusicNo = no;
}

// Goes back to the song and position ChangeMusic saved: if song 5 gave way to 10, this resumes 5
// where it broke off. It saves nothing about the song it stops, so a second call starts 5 again
// from the same saved position and doesn't return to 10.
void ReCallMusic()
{
	StopMelcoraMusic();
	LoadMelcora(gMusicTable[gOldNo]);
	SetMelcoraPosition(gOldPos);
	ChangeMelcoraVolume(100);
	PlayMelcoraMusic();

	// Keeps ChangeMusic's comparison right: asking for the recalled song now does nothing, while
	// the one it replaced can be started again.
	gMusicNo = gOldNo;
}
