// The event-script commands: one row per command name with its argument
// count and handler. A handler runs with gTS.read_pos on the "<", advances or
// jumps itself and tells the reading loop whether to go on.

#include <cstring>
#include <string>

#include "ArmsItem.h"
#include "Boss.h"
#include "BossLife.h"
#include "Credit.h"
#include "Draw.h"
#include "Fade.h"
#include "Flags.h"
#include "Flash.h"
#include "Frame.h"
#include "Game.h"
#include "LoadError.h"
#include "Map.h"
#include "MapName.h"
#include "Melcora.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "MycParam.h"
#include "NpChar.h"
#include "Profile.h"
#include "SelStage.h"
#include "Sound.h"
#include "Stage.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace
{

using Result = TextScriptCommandResult;

// Tile cells to world units; a multiplication, so negative cells stay defined.
int TileToWorld(int cell)
{
	return cell * 0x2000;
}

Result Advance(int args)
{
	gTS.read_pos += TextScriptCommandLength(args);
	return TSC_GO_ON;
}

Result AdvanceAndEndStep(int args)
{
	gTS.read_pos += TextScriptCommandLength(args);
	return TSC_END_STEP;
}

// The conditional jumps: to event `args[1]` when the test held, else past
// the command.
Result JumpWhen(bool condition, const int *args)
{
	if (condition)
		JumpTextScript(args[1]);
	else
		gTS.read_pos += TextScriptCommandLength(2);
	return TSC_GO_ON;
}

// A stage that cannot be entered ends the program.
Result QuitOnLoadFailure()
{
	ShowFatalError("エラー", "ステージの読み込みに失敗");
	return TSC_QUIT;
}

// --- message box and text -------------------------------------------------

Result Cmd_MSG(const int *)
{
	ClearTextLine();
	gTS.flags &= ~(TS_INSTANT | TS_BOX_TOP);
	gTS.flags |= TS_BOX_OPEN | TS_BOX_FRAME;
	if (gTS.flags & TS_INSTANT_STICKY)
		gTS.flags |= TS_INSTANT;
	return AdvanceAndEndStep(0);
}

Result Cmd_MS2(const int *)
{
	ClearTextLine();
	gTS.face = 0;
	gTS.flags &= ~(TS_BOX_FRAME | TS_INSTANT);
	gTS.flags |= TS_BOX_OPEN | TS_BOX_TOP;
	if (gTS.flags & TS_INSTANT_STICKY)
		gTS.flags |= TS_INSTANT;
	return AdvanceAndEndStep(0);
}

Result Cmd_MS3(const int *)
{
	ClearTextLine();
	gTS.flags |= TS_BOX_OPEN | TS_BOX_FRAME | TS_BOX_TOP;
	if (gTS.flags & TS_INSTANT_STICKY)
		gTS.flags |= TS_INSTANT;
	else
		gTS.flags &= ~TS_INSTANT;
	return AdvanceAndEndStep(0);
}

Result Cmd_CLO(const int *)
{
	// Only the sticky instant bit outlives the box.
	gTS.flags &= 0xCC;
	return Advance(0);
}

Result Cmd_CLR(const int *)
{
	ClearTextLine();
	return Advance(0);
}

Result Cmd_TUR(const int *)
{
	gTS.flags |= TS_INSTANT;
	return Advance(0);
}

Result Cmd_SAT(const int *)
{
	gTS.flags |= TS_INSTANT_STICKY;
	return Advance(0);
}

Result Cmd_FAC(const int *args)
{
	if (gTS.face != args[0])
	{
		gTS.face = args[0];
		gTS.face_x = 2048; // slides in again
	}
	return Advance(1);
}

Result Cmd_GIT(const int *args)
{
	gTS.item = args[0];
	gTS.item_y = 128;
	return Advance(1);
}

Result Cmd_NUM(const int *args)
{
	SetNumberTextScript(args[0]);
	return Advance(1);
}

Result Cmd_NOD(const int *)
{
	gTS.mode = TS_MODE_KEY_WAIT;
	return AdvanceAndEndStep(0);
}

Result Cmd_YNJ(const int *args)
{
	gTS.mode = TS_MODE_YES_NO;
	gTS.no_event = args[0];
	PlaySoundObject(5, SOUND_PLAY_ONCE);
	gTS.select = 0;
	gTS.wait = 0;
	return AdvanceAndEndStep(1);
}

Result Cmd_WAI(const int *args)
{
	// The reading loop has just set wait to 0.
	gTS.mode = TS_MODE_WAIT;
	gTS.wait_target = args[0];
	return AdvanceAndEndStep(1);
}

Result Cmd_WAS(const int *)
{
	gTS.mode = TS_MODE_WAIT_FLOOR;
	return AdvanceAndEndStep(0);
}

// --- flow and control -----------------------------------------------------

Result Cmd_END(const int *)
{
	// The box flags stay; nothing is drawn while the mode is idle.
	gMC.state &= ~MY_STATE_INSPECT;
	gTS.mode = TS_MODE_IDLE;
	gTS.face = 0;
	g_GameFlags |= GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	g_GameFlags &= ~GAMEFLAG_EVENT_RUNNING;
	return TSC_END_STEP;
}

Result Cmd_EVE(const int *args)
{
	JumpTextScript(args[0]);
	return TSC_GO_ON;
}

Result Cmd_ESC(const int *)
{
	return TSC_RESTART;
}

Result Cmd_KEY(const int *)
{
	g_GameFlags &= ~GAMEFLAG_PLAYER_CONTROL;
	g_GameFlags |= GAMEFLAG_WORLD_RUNS;
	gMC.look_up = 0;
	gMC.hurt_timer = 0;
	return Advance(0);
}

Result Cmd_PRI(const int *)
{
	g_GameFlags &= ~(GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL);
	gMC.hurt_timer = 0;
	return Advance(0);
}

Result Cmd_FRE(const int *)
{
	g_GameFlags |= GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	return Advance(0);
}

// --- flags and conditions -------------------------------------------------

Result Cmd_FLp(const int *args)
{
	SetNPCFlag(args[0]);
	return Advance(1);
}

Result Cmd_FLm(const int *args)
{
	CutNPCFlag(args[0]);
	return Advance(1);
}

Result Cmd_SKp(const int *args)
{
	SetSkipFlag(args[0]);
	return Advance(1);
}

Result Cmd_SKm(const int *args)
{
	CutSkipFlag(args[0]);
	return Advance(1);
}

Result Cmd_FLJ(const int *args)
{
	// A three-digit flag written as "850:0111" still means flag 850 and
	// event 111; the advance past it stays 13.
	static const char kShortForm[] = "850:0111";
	const int start = gTS.read_pos + 4;
	if (gTS.data != nullptr && start >= 0 && start + 8 <= gTS.size && std::memcmp(gTS.data + start, kShortForm, 8) == 0)
	{
		const int short_args[2] = {850, 111};
		return JumpWhen(GetNPCFlag(850), short_args);
	}
	return JumpWhen(GetNPCFlag(args[0]), args);
}

Result Cmd_SKJ(const int *args)
{
	return JumpWhen(GetSkipFlag(args[0]), args);
}

Result Cmd_ITJ(const int *args)
{
	return JumpWhen(CheckItem(args[0]), args);
}

Result Cmd_AMJ(const int *args)
{
	return JumpWhen(CheckArms(args[0]), args);
}

Result Cmd_UNJ(const int *args)
{
	return JumpWhen(GetUnitMyChar() == args[0], args);
}

Result Cmd_ECJ(const int *args)
{
	return JumpWhen(GetNpCharAlive(args[0]), args);
}

Result Cmd_NCJ(const int *args)
{
	return JumpWhen(IsNpCharCode(args[0]), args);
}

Result Cmd_MPJ(const int *args)
{
	if (IsMapping())
	{
		JumpTextScript(args[0]);
		return TSC_GO_ON;
	}
	return Advance(1);
}

// --- game state and screens -----------------------------------------------

Result Cmd_TRA(const int *args)
{
	// A successful transfer has started the new stage's event.
	if (!TransferStage(args[0], args[1], args[2], args[3]))
		return QuitOnLoadFailure();
	return TSC_GO_ON;
}

Result Cmd_LDP(const int *)
{
	// The loaded or the new game has started its event. An unreadable save
	// is kept aside with a box, as on the title; a new game that fails has
	// shown its box already.
	if (!ContinueSavedGame() && !InitializeGame())
		return TSC_QUIT;
	return TSC_GO_ON;
}

Result Cmd_INI(const int *)
{
	// A failed new game has shown its box already.
	if (!InitializeGame())
		return TSC_QUIT;
	// Reading goes on four bytes into the new game's first event.
	gTS.read_pos += TextScriptCommandLength(0);
	return TSC_GO_ON;
}

// A save that did not reach the disk says so at once, whatever the script
// says next; the script goes on as after a save.
void ShowSaveFailure(const char *title, const char *what, const std::string &why)
{
	const std::string text = std::string(what) + " was not saved: " + why + ".\nAny earlier save on disk is left as it was.";
	Backend_ShowMessageBox(title, text.c_str());
}

Result Cmd_SVP(const int *)
{
	if (!SaveProfile(nullptr))
		ShowSaveFailure("Journey not saved", "The journey", GetProfileError());
	return Advance(0);
}

Result Cmd_STC(const int *)
{
	if (!SaveTimeCounter())
		ShowSaveFailure("Best time not saved", "The best time", GetTimeCounterError());
	return Advance(0);
}

Result Cmd_MLP(const int *)
{
	gTS.read_pos += TextScriptCommandLength(0);
	// The map opens over the world drawn in this frame, as it does from the
	// map key; the copy may still hold an older screen (another stage even).
	BackupSurface(SURF_SCREEN_COPY, &grcGame);
	Result result;
	if (ModalEndsCommand(MiniMapLoop(), &result))
		return result;
	return TSC_END_STEP;
}

Result Cmd_SLP(const int *)
{
	int event = 0;
	Result result;
	if (ModalEndsCommand(StageSelectLoop(&event), &result))
		return result;
	JumpTextScript(event);
	g_GameFlags &= ~(GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL);
	return TSC_END_STEP;
}

Result Cmd_XX1(const int *args)
{
	Result result;
	if (ModalEndsCommand(Scene_Descent(args[0]), &result))
		return result;
	return AdvanceAndEndStep(1);
}

// --- NPCs and bosses ------------------------------------------------------

Result Cmd_ANP(const int *args)
{
	SetNpCharActionNo(args[0], args[1], args[2]);
	return Advance(3);
}

Result Cmd_CNP(const int *args)
{
	ChangeNpCharByEvent(args[0], args[1], args[2]);
	return Advance(3);
}

Result Cmd_INP(const int *args)
{
	ChangeCheckableNpCharByEvent(args[0], args[1], args[2]);
	return Advance(3);
}

Result Cmd_MNP(const int *args)
{
	MoveNpChar(args[0], TileToWorld(args[1]), TileToWorld(args[2]), args[3]);
	return Advance(4);
}

Result Cmd_SNP(const int *args)
{
	SetNpChar(args[0], TileToWorld(args[1]), TileToWorld(args[2]), 0, 0, args[3], nullptr, NPC_DEBRIS_FIRST_SLOT);
	return Advance(4);
}

Result Cmd_DNA(const int *args)
{
	DeleteNpCharCode(args[0], true);
	return Advance(1);
}

Result Cmd_DNP(const int *args)
{
	DeleteNpCharEvent(args[0]);
	return Advance(1);
}

Result Cmd_BOA(const int *args)
{
	SetBossCharActNo(args[0]);
	return Advance(1);
}

Result Cmd_BSL(const int *args)
{
	if (args[0] != 0)
		StartBossLife(args[0]);
	else
		StartBossLife2();
	return Advance(1);
}

// --- map ------------------------------------------------------------------

Result Cmd_CMP(const int *args)
{
	ChangeMapParts(args[0], args[1], static_cast<unsigned char>(args[2] & 0xFF));
	return Advance(3);
}

Result Cmd_SMP(const int *args)
{
	ShiftMapParts(args[0], args[1]);
	return Advance(2);
}

Result Cmd_MPp(const int *args)
{
	SetMapping(args[0]);
	return Advance(1);
}

Result Cmd_MNA(const int *)
{
	StartMapName();
	return Advance(0);
}

// --- player ---------------------------------------------------------------

Result Cmd_MOV(const int *args)
{
	SetMyCharPosition(TileToWorld(args[0]), TileToWorld(args[1]));
	return Advance(2);
}

Result Cmd_MYB(const int *args)
{
	BackStepMyChar(args[0]);
	return Advance(1);
}

Result Cmd_MYD(const int *args)
{
	SetMyCharDirect(static_cast<unsigned char>(args[0] & 0xFF));
	return Advance(1);
}

Result Cmd_HMC(const int *)
{
	ShowMyChar(false);
	return Advance(0);
}

Result Cmd_SMC(const int *)
{
	ShowMyChar(true);
	return Advance(0);
}

Result Cmd_MM0(const int *)
{
	ZeroMyCharXMove();
	return Advance(0);
}

Result Cmd_UNI(const int *args)
{
	ChangeMyUnit(static_cast<unsigned char>(args[0] & 0xFF));
	return Advance(1);
}

Result Cmd_LIp(const int *args)
{
	AddLifeMyChar(args[0]);
	return Advance(1);
}

Result Cmd_MLp(const int *args)
{
	AddMaxLifeMyChar(args[0]);
	return Advance(1);
}

Result Cmd_EQp(const int *args)
{
	EquipItem(args[0], true);
	return Advance(1);
}

Result Cmd_EQm(const int *args)
{
	EquipItem(args[0], false);
	return Advance(1);
}

// --- weapons, items and teleporters ---------------------------------------

Result Cmd_AMp(const int *args)
{
	// A following number command prints the ammunition given.
	gNumberTextScript[0] = args[1];
	PlaySoundObject(38, SOUND_PLAY_ONCE);
	AddArmsData(args[0], args[1]);
	return Advance(2);
}

Result Cmd_AMm(const int *args)
{
	SubArmsData(args[0]);
	return Advance(1);
}

Result Cmd_TAM(const int *args)
{
	TradeArms(args[0], args[1], args[2]);
	return Advance(3);
}

Result Cmd_AEp(const int *)
{
	FullArmsEnergy();
	return Advance(0);
}

Result Cmd_ZAM(const int *)
{
	ZeroArmsEnergy_All();
	return Advance(0);
}

Result Cmd_ITp(const int *args)
{
	PlaySoundObject(38, SOUND_PLAY_ONCE);
	AddItemData(args[0]);
	return Advance(1);
}

Result Cmd_ITm(const int *args)
{
	SubItemData(args[0]);
	return Advance(1);
}

Result Cmd_PSp(const int *args)
{
	AddPermitStage(args[0], args[1]);
	return Advance(2);
}

// --- camera and screen effects --------------------------------------------

Result Cmd_FOM(const int *args)
{
	SetFrameTargetMyChar(args[0]);
	return Advance(1);
}

Result Cmd_FON(const int *args)
{
	SetFrameTargetNpChar(args[0], args[1]);
	return Advance(2);
}

Result Cmd_FOB(const int *args)
{
	SetFrameTargetBoss(args[0], args[1]);
	return Advance(2);
}

Result Cmd_QUA(const int *args)
{
	SetQuake(args[0]);
	return Advance(1);
}

Result Cmd_FLA(const int *)
{
	SetFlash(0, 0, FLASHMODE_SCREEN_BLINK);
	return Advance(0);
}

// The fades hold the script until they have finished.
Result Cmd_FAI(const int *args)
{
	StartFadeIn(static_cast<signed char>(args[0]));
	gTS.mode = TS_MODE_FADE_WAIT;
	return AdvanceAndEndStep(1);
}

Result Cmd_FAO(const int *args)
{
	StartFadeOut(static_cast<signed char>(args[0]));
	gTS.mode = TS_MODE_FADE_WAIT;
	return AdvanceAndEndStep(1);
}

// --- sound and music ------------------------------------------------------

Result Cmd_SOU(const int *args)
{
	PlaySoundObject(args[0], SOUND_PLAY_ONCE);
	return Advance(1);
}

Result Cmd_SSS(const int *args)
{
	SetNoise(1, args[0]);
	return Advance(1);
}

Result Cmd_SPS(const int *)
{
	SetNoise(2, 0);
	return Advance(0);
}

Result Cmd_CSS(const int *)
{
	CutNoise();
	return Advance(0);
}

Result Cmd_CMU(const int *args)
{
	ChangeMusic(args[0]);
	return Advance(1);
}

Result Cmd_FMU(const int *)
{
	SetMelcoraFadeout();
	return Advance(0);
}

Result Cmd_RMU(const int *)
{
	ReCallMusic();
	return Advance(0);
}

// --- credits --------------------------------------------------------------

Result Cmd_CRE(const int *)
{
	g_GameFlags |= GAMEFLAG_CREDITS_RUNNING;
	StartCreditScript();
	return Advance(0);
}

Result Cmd_SIL(const int *args)
{
	SetCreditIllust(args[0]);
	return Advance(1);
}

Result Cmd_CIL(const int *)
{
	CutCreditIllust();
	return Advance(0);
}

const TextScriptCommand kCommands[] = {
	// message box and text
	{"MSG", 0, Cmd_MSG},
	{"MS2", 0, Cmd_MS2},
	{"MS3", 0, Cmd_MS3},
	{"CLO", 0, Cmd_CLO},
	{"CLR", 0, Cmd_CLR},
	{"TUR", 0, Cmd_TUR},
	{"SAT", 0, Cmd_SAT},
	{"CAT", 0, Cmd_SAT},
	{"FAC", 1, Cmd_FAC},
	{"GIT", 1, Cmd_GIT},
	{"NUM", 1, Cmd_NUM},
	{"NOD", 0, Cmd_NOD},
	{"YNJ", 1, Cmd_YNJ},
	{"WAI", 1, Cmd_WAI},
	{"WAS", 0, Cmd_WAS},
	// flow and control
	{"END", 0, Cmd_END},
	{"EVE", 1, Cmd_EVE},
	{"ESC", 0, Cmd_ESC},
	{"KEY", 0, Cmd_KEY},
	{"PRI", 0, Cmd_PRI},
	{"FRE", 0, Cmd_FRE},
	// flags and conditions
	{"FL+", 1, Cmd_FLp},
	{"FL-", 1, Cmd_FLm},
	{"SK+", 1, Cmd_SKp},
	{"SK-", 1, Cmd_SKm},
	{"FLJ", 2, Cmd_FLJ},
	{"SKJ", 2, Cmd_SKJ},
	{"ITJ", 2, Cmd_ITJ},
	{"AMJ", 2, Cmd_AMJ},
	{"UNJ", 2, Cmd_UNJ},
	{"ECJ", 2, Cmd_ECJ},
	{"NCJ", 2, Cmd_NCJ},
	{"MPJ", 1, Cmd_MPJ},
	// game state and screens
	{"TRA", 4, Cmd_TRA},
	{"LDP", 0, Cmd_LDP},
	{"INI", 0, Cmd_INI},
	{"SVP", 0, Cmd_SVP},
	{"STC", 0, Cmd_STC},
	{"MLP", 0, Cmd_MLP},
	{"SLP", 0, Cmd_SLP},
	{"XX1", 1, Cmd_XX1},
	// NPCs and bosses
	{"ANP", 3, Cmd_ANP},
	{"CNP", 3, Cmd_CNP},
	{"INP", 3, Cmd_INP},
	{"MNP", 4, Cmd_MNP},
	{"SNP", 4, Cmd_SNP},
	{"DNA", 1, Cmd_DNA},
	{"DNP", 1, Cmd_DNP},
	{"BOA", 1, Cmd_BOA},
	{"BSL", 1, Cmd_BSL},
	// map
	{"CMP", 3, Cmd_CMP},
	{"SMP", 2, Cmd_SMP},
	{"MP+", 1, Cmd_MPp},
	{"MNA", 0, Cmd_MNA},
	// player
	{"MOV", 2, Cmd_MOV},
	{"MYB", 1, Cmd_MYB},
	{"MYD", 1, Cmd_MYD},
	{"HMC", 0, Cmd_HMC},
	{"SMC", 0, Cmd_SMC},
	{"MM0", 0, Cmd_MM0},
	{"UNI", 1, Cmd_UNI},
	{"LI+", 1, Cmd_LIp},
	{"ML+", 1, Cmd_MLp},
	{"EQ+", 1, Cmd_EQp},
	{"EQ-", 1, Cmd_EQm},
	// weapons, items and teleporters
	{"AM+", 2, Cmd_AMp},
	{"AM-", 1, Cmd_AMm},
	{"TAM", 3, Cmd_TAM},
	{"AE+", 0, Cmd_AEp},
	{"ZAM", 0, Cmd_ZAM},
	{"IT+", 1, Cmd_ITp},
	{"IT-", 1, Cmd_ITm},
	{"PS+", 2, Cmd_PSp},
	// camera and screen effects
	{"FOM", 1, Cmd_FOM},
	{"FON", 2, Cmd_FON},
	{"FOB", 2, Cmd_FOB},
	{"QUA", 1, Cmd_QUA},
	{"FLA", 0, Cmd_FLA},
	{"FAI", 1, Cmd_FAI},
	{"FAO", 1, Cmd_FAO},
	// sound and music
	{"SOU", 1, Cmd_SOU},
	{"SSS", 1, Cmd_SSS},
	{"SPS", 0, Cmd_SPS},
	{"CSS", 0, Cmd_CSS},
	{"CPS", 0, Cmd_CSS},
	{"CMU", 1, Cmd_CMU},
	{"FMU", 0, Cmd_FMU},
	{"RMU", 0, Cmd_RMU},
	// credits
	{"CRE", 0, Cmd_CRE},
	{"SIL", 1, Cmd_SIL},
	{"CIL", 0, Cmd_CIL},
};

} // namespace

const TextScriptCommand *FindTextScriptCommand(const unsigned char *name)
{
	if (name == nullptr)
		return nullptr;
	for (const TextScriptCommand &command : kCommands)
		if (std::memcmp(command.name, name, 3) == 0)
			return &command;
	return nullptr;
}
