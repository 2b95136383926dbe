/*
 * Runs the program as a loop of modes, in which each mode function plays its own frames and
 * returns the mode to enter next. A frame reads the keys, advances the world, draws it from back
 * to front, lets the text script run and ends with Flip_SystemTask, whose false result ends the
 * game. Modal screens report through LeavesMode, which turns quit and restart into a next mode.
 * The title leaves its choice in bContinue for the action mode, and a dropped file waits in
 * dropped_profile until a title or action frame picks it up.
 */
#include "Game.h"

#include <string>
#include <utility>

#include "ArmsItem.h"
#include "Back.h"
#include "Boss.h"
#include "BossLife.h"
#include "BulHit.h"
#include "Bullet.h"
#include "Caret.h"
#include "Common.h"
#include "Credit.h"
#include "Draw.h"
#include "Escape.h"
#include "Fade.h"
#include "File.h"
#include "Flags.h"
#include "Flash.h"
#include "Frame.h"
#include "Generic.h"
#include "GenericLoad.h"
#include "HeapWarmup.h"
#include "Input.h"
#include "KeyControl.h"
#include "LoadError.h"
#include "Map.h"
#include "MapName.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "MycHit.h"
#include "MycParam.h"
#include "NpChar.h"
#include "NpcHit.h"
#include "NpcTbl.h"
#include "Profile.h"
#include "SelStage.h"
#include "Shoot.h"
#include "Sound.h"
#include "Stage.h"
#include "Star.h"
#include "TextScr.h"
#include "ValueView.h"
#include "backends/Platform.h"

int g_GameFlags;
int gCounter;

namespace
{

// The title cursor's choice: true for continue, false for new. ModeAction reads it once on entry.
bool bContinue;

// True only while the mode loop in Game runs.
bool accepting_drops;
std::string dropped_profile;

} // namespace

void QueueDroppedProfile(const char *path)
{
	// The string keeps its own copy, so the caller's buffer may go away afterwards. A second drop
	// before the next frame replaces the first.
	if (accepting_drops && path != nullptr && path[0] != '\0')
		dropped_profile = path;
}

bool HasPendingDroppedProfile()
{
	return !dropped_profile.empty();
}

namespace
{

// A failed drop leaves the game as it was. A file that is no save at all is
// ignored; a save that cannot be applied says why.
void LoadDroppedProfile()
{
	if (dropped_profile.empty())
		return;

	// The path is taken out before loading, so a file that fails is not tried again on the next
	// frame. The clear is needed because a moved-from string may still hold text.
	const std::string path = std::move(dropped_profile);
	dropped_profile.clear();
	if (LoadProfile(path.c_str()) || GetProfileFailure() != ProfileFailure::REFUSED)
		return;
	const std::string text = "The dropped file " + path + " was not loaded: " + GetProfileError() + ".\nThe game goes on as it was.";
	Backend_ShowMessageBox("Save not loaded", text.c_str());
}

} // namespace

bool ContinueSavedGame()
{
	if (LoadProfile(nullptr))
		return true;
	// These two results mean that a file was there but could not be used; the player is told about
	// both. Other failures fall through to a new game without a box.
	const ProfileFailure failure = GetProfileFailure();
	if (failure != ProfileFailure::NOT_A_SAVE && failure != ProfileFailure::REFUSED)
		return false; // nothing was saved: a new game, as always

	const std::string path = ModuleFilePath(PROFILE_FILE_NAME);
	// The load error goes into the text before KeepProfileAside touches the file, so the message
	// describes the load and not the move.
	std::string text = "The journey saved in " + path + " could not be continued: " + GetProfileError() + ".\n";
	std::string kept_as;
	std::string why;
	if (KeepProfileAside(&kept_as, &why))
		text += "The save was kept as " + kept_as + ". A new game starts.";
	else
		text += "The save could not be moved aside (" + why + "), so no save of this run will replace it. A new game starts.";
	Backend_ShowMessageBox("Save not loaded", text.c_str());
	return false;
}

namespace
{

constexpr unsigned long kBlack = 0x000000;
constexpr int kOpeningStage = 72;

// Whether a modal loop's result leaves the current mode, and for which:
// quitting ends the game, a restart goes back to the opening demo.
bool LeavesMode(int modal_result, int *next_mode)
{
	switch (modal_result)
	{
	case MODAL_QUIT:
		*next_mode = GAME_MODE_END;
		return true;
	case MODAL_RESTART:
		*next_mode = GAME_MODE_OPENING;
		return true;
	// next_mode is left unset here, so callers may read it only after a true result.
	default:
		return false;
	}
}

// Frames that only fill the game view black, for `ms` milliseconds.
// False when the window was closed.
bool BlackPause(unsigned long ms)
{
	const unsigned long start = Backend_GetTicks();
	// The loop goes on flipping frames instead of sleeping, so a closed window is still noticed
	// during the pause.
	while (Backend_GetTicks() < start + ms)
	{
		CortBox(&grcGame, kBlack);
		PutFramePerSecound();
		if (!Flip_SystemTask())
			return false;
	}

	return true;
}

int ModeOpening()
{
	InitNpChar();
	InitCaret();
	InitStar();
	InitFade();
	InitFlash();
	InitBossLife();
	// The opening stage's sheets decode while the music stops.
	PrefetchStageSheets(kOpeningStage);
	ChangeMusic(MUSIC_SILENCE);
	// The stage takes its sheets from the prefetch started above; what is left of it is dropped
	// right after.
	TransferStage(kOpeningStage, 100, 3, 3); // the demo runs on whatever loaded
	DropPrefetchedSheets();
	SetFrameTargetMyChar(16);
	SetFadeMask();
	grcGame.left = 0;
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	CutNoise();

	// The demo lasts at most 500 frames; the OK key ends it sooner, and both ways lead through the
	// black pause to the title.
	int frames_left = 500;
	while (frames_left > 0)
	{
		GetTrg();

		int next_mode;
		// The key is tested first, so the escape screen opens only while the key is down. Any
		// result other than quit or restart resumes the demo.
		if ((gKey & KEYBIT_ESCAPE) && LeavesMode(Call_Escape(), &next_mode))
			return next_mode;

		if (gKey & gKeyOk)
			break;

		ActNpChar();
		ActBossChar();
		ActBack();
		// The collision passes follow the movement above, so they test this frame's positions. The
		// flags are reset before the player's passes, which would otherwise have their results
		// wiped.
		ResetMyCharFlag();
		HitMyCharMap();
		HitMyCharNpChar();
		HitMyCharBoss();
		HitNpCharMap();
		HitBossMap();
		HitBossBullet();
		ActCaret();
		// The camera moves after its possible targets have, so the drawing below uses their
		// current positions.
		MoveFrame3();

		ProcFade();
		CortBox(&grcFull, kBlack);
		int fx, fy;
		GetFramePosition(&fx, &fy);
		PutBack(fx, fy);
		PutStage_Back(fx, fy);
		PutBossChar(fx, fy);
		PutNpChar(fx, fy);
		PutMapDataVector(fx, fy);
		PutStage_Front(fx, fy);
		PutFront(fx, fy);
		PutCaret(fx, fy);
		PutFade();

		// The script runs once the scene is drawn, so what it changes in the world shows from the
		// next frame, while its text is still put on top of this one.
		if (LeavesMode(TextScriptProc(), &next_mode))
			return next_mode;

		PutMapName(false);
		PutTextScript();
		PutFramePerSecound();

		if (!Flip_SystemTask())
			return GAME_MODE_END;

		++gCounter;
		--frames_left;
	}

	// The start-up's textures are made: what they left of the warmed heap
	// goes back.
	HeapWarmup::GiveBackUnused();

	if (!BlackPause(500))
		return GAME_MODE_END;

	return GAME_MODE_TITLE;
}

// A song and the four steps of a walk cycle, cut from the given surface. The third step repeats
// the first, so the character goes stand, step, stand, other step.
struct TitleCursor
{
	int song;
	SurfaceID surface;
	RECT frames[4];
};

// The best time chooses the title's song and its cursor character.
const TitleCursor &TitleCursorForBestTime(int best_time)
{
	static const TitleCursor kCursors[5] = {
		{MUSIC_ALLY, SURF_PLAYER, {{0, 16, 16, 32}, {16, 16, 32, 32}, {0, 16, 16, 32}, {32, 16, 48, 32}}},
		{MUSIC_ABYSS, SURF_NPC_REGULAR, {{0, 112, 16, 128}, {16, 112, 32, 128}, {0, 112, 16, 128}, {32, 112, 48, 128}}},
		{MUSIC_RAMPAGE, SURF_NPC_REGULAR, {{64, 80, 80, 96}, {80, 80, 96, 96}, {64, 80, 80, 96}, {96, 80, 112, 96}}},
		{MUSIC_PALE, SURF_NPC_REGULAR, {{224, 48, 240, 64}, {288, 48, 304, 64}, {224, 48, 240, 64}, {304, 48, 320, 64}}},
		{MUSIC_SAFETY, SURF_NPC_REGULAR, {{0, 16, 16, 32}, {32, 16, 48, 32}, {0, 16, 16, 32}, {48, 16, 64, 32}}},
	};

	// No recorded time, or one of 18000 and more, gives the default character. The tests below run
	// downwards, so each needs only its lower bound: 16000 passes this one and stops at 15000,
	// giving the second entry.
	if (best_time <= 0 || best_time >= 18000)
		return kCursors[0];
	if (best_time >= 15000)
		return kCursors[1];
	if (best_time >= 12000)
		return kCursors[2];
	if (best_time >= 9000)
		return kCursors[3];
	return kCursors[4];
}

int ModeTitle()
{
	InitCaret();
	InitStar();
	CutNoise();

	const unsigned long back_colour = GetCortBoxColor(0x202020);

	int version[4];
	GetCompileVersion(&version[0], &version[1], &version[2], &version[3]);

	// The cursor starts on continue when a profile exists and on new otherwise.
	bContinue = IsProfile();
	const int best_time = LoadTimeCounter();

	const TitleCursor &cursor = TitleCursorForBestTime(best_time);
	ChangeMusic(cursor.song);

	gMC.equip |= MY_EQUIP_TIMER;
	grcGame.left = 0;
	g_GameFlags = 0;

	static const RECT rcVersion = {152, 80, 208, 88};
	static const RECT rcPeriod = {152, 88, 208, 96};
	static const RECT rcTitle = {0, 0, 144, 40};
	static const RECT rcNew = {144, 0, 192, 16};
	static const RECT rcContinue = {144, 16, 192, 32};
	static const RECT rcLogo = {0, 0, 160, 16};

	int anime = 0;
	for (int frame = 1;; ++frame)
	{
		GetTrg();
		LoadDroppedProfile();

		// A key held from the previous screen must not start the game at once.
		if (frame >= 10 && (gKeyTrg & gKeyOk))
			break;

		int next_mode;
		if ((gKey & KEYBIT_ESCAPE) && LeavesMode(Call_Escape(), &next_mode))
			return next_mode;

		// With only two entries, up and down do the same thing: they switch to the other one.
		if (gKeyTrg & (gKeyUp | gKeyDown))
		{
			PlaySoundObject(1, SOUND_PLAY_ONCE);
			bContinue = !bContinue;
		}

		ActCaret();

		// The count runs from 0 to 39, and dividing it by 10 below picks one of the four cursor
		// frames for ten frames each; 25 shows frame 2.
		if (++anime > 39)
			anime = 0;

		CortBox(&grcGame, back_colour);
		PutBitmap3(&grcGame, 100, 216, &rcVersion, SURF_TEXT_BOX);
		PutBitmap3(&grcGame, 156, 216, &rcPeriod, SURF_TEXT_BOX);
		PutNumber4(140, 216, version[0], false);
		PutNumber4(156, 216, version[1], false);
		PutNumber4(172, 216, version[2], false);
		PutNumber4(188, 216, version[3], false);
		PutBitmap3(&grcGame, 88, 40, &rcTitle, SURF_TITLE);
		PutBitmap3(&grcGame, 136, 128, &rcNew, SURF_TITLE);
		PutBitmap3(&grcGame, 136, 148, &rcContinue, SURF_TITLE);
		PutBitmap3(&grcGame, 80, 192, &rcLogo, SURF_LOGO);
		// The cursor's y is one pixel above that of its entry: 147 beside continue at 148, 127
		// beside new at 128.
		PutBitmap3(&grcGame, 116, bContinue ? 147 : 127, &cursor.frames[anime / 10], cursor.surface);

		PutCaret(0, 0);
		// A best time of 0 means there is none to show.
		if (best_time != 0)
			PutTimeCounter(16, 8);
		PutFramePerSecound();

		if (!Flip_SystemTask())
			return GAME_MODE_END;
	}

	PlaySoundObject(18, SOUND_PLAY_ONCE);
	ChangeMusic(MUSIC_SILENCE);

	if (!BlackPause(1000))
		return GAME_MODE_END;

	return GAME_MODE_ACTION;
}

} // namespace

void ResetActionState()
{
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	InitMyChar();
	InitNpChar();
	InitBullet();
	InitCaret();
	InitStar();
	InitFade();
	InitFlash();
	ClearArmsData();
	ClearItemData();
	ClearPermitStage();
	StartMapping();
	InitFlags();
	InitBossLife();
}

namespace
{

int ModeAction()
{
	const unsigned long back_colour = GetCortBoxColor(0x200000);

	gCounter = 0;
	grcGame.left = 0;
	// This has to come before the load or the new game, whose player, flags and items it would
	// otherwise wipe.
	ResetActionState();

	// A new game starts when continue was not chosen, and also when the save could not be loaded.
	// Only a failed InitializeGame ends the loop here.
	if (!(bContinue && ContinueSavedGame()) && !InitializeGame())
		return GAME_MODE_END;

	for (;;)
	{
		GetTrg();
		LoadDroppedProfile();

		int next_mode;
		if ((gKey & KEYBIT_ESCAPE) && LeavesMode(Call_Escape(), &next_mode))
			return next_mode;

		// Each test reads the flags afresh: an earlier call may have changed them.
		int fx, fy;
		// With this flag clear the world stands still, but drawing, the script and the modal
		// screens below go on.
		if (g_GameFlags & GAMEFLAG_WORLD_RUNS)
		{
			ActMyChar((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) != 0);
			ActStar();
			ActNpChar();
			ActBossChar();
			ActValueView();
			ActBack();
			ResetMyCharFlag();
			HitMyCharMap();
			HitMyCharNpChar();
			HitMyCharBoss();
			HitNpCharMap();
			HitBossMap();
			HitBulletMap();
			HitNpCharBullet();
			HitBossBullet();
			if (g_GameFlags & GAMEFLAG_PLAYER_CONTROL)
				ShootBullet();
			ActBullet();
			ActCaret();
			MoveFrame3();
			// The flash gets the camera position as it is after this frame's move and shake.
			GetFramePosition(&fx, &fy);
			ActFlash(fx, fy);
			AnimationMyChar((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) != 0);
		}

		if (g_GameFlags & GAMEFLAG_CREDITS_RUNNING)
		{
			ActionCredit();
			ActionIllust();
			ActionStripper();
		}

		ProcFade();
		CortBox(&grcFull, back_colour);
		// Read again because the block above is skipped while the world stands still, which would
		// leave both values unset.
		GetFramePosition(&fx, &fy);
		PutBack(fx, fy);
		PutStage_Back(fx, fy);
		PutBossChar(fx, fy);
		PutNpChar(fx, fy);
		PutBullet(fx, fy);
		PutMyChar(fx, fy);
		PutStar(fx, fy);
		PutMapDataVector(fx, fy);
		PutStage_Front(fx, fy);
		PutFront(fx, fy);
		PutFlash();
		PutCaret(fx, fy);
		PutValueView(fx, fy);
		PutBossLife();
		PutFade();

		// The inventory and map screens stay closed during an event. If both keys are pressed in
		// one frame, the inventory wins.
		if (!(g_GameFlags & GAMEFLAG_EVENT_RUNNING))
		{
			int result = MODAL_CONTINUE;
			if (gKeyTrg & gKeyItem)
			{
				// The copy must be taken before the loop draws over the game view; it holds the
				// scene without the status display, which is put later.
				BackupSurface(SURF_SCREEN_COPY, &grcGame);
				result = CampLoop();
				gMC.state &= ~MY_STATE_INSPECT;
			}
			else if ((gMC.equip & MY_EQUIP_MAP) && (gKeyTrg & gKeyMap))
			{
				BackupSurface(SURF_SCREEN_COPY, &grcGame);
				result = MiniMapLoop();
			}

			if (LeavesMode(result, &next_mode))
				return next_mode;
		}

		if (g_GameFlags & GAMEFLAG_PLAYER_CONTROL)
		{
			if (gKeyTrg & gKeyArms)
				RotationArms();
			else if (gKeyTrg & gKeyArmsRev)
				RotationArmsRev();
		}

		// The script may change the game flags, so the tests after this call decide on the status
		// display and credits by the new values.
		if (LeavesMode(TextScriptProc(), &next_mode))
			return next_mode;

		PutMapName(false);
		PutTimeCounter(16, 8);

		if (g_GameFlags & GAMEFLAG_PLAYER_CONTROL)
		{
			PutMyLife(true);
			PutArmsEnergy(true);
			PutMyAir(120, 104);
			PutActiveArmsList();
		}

		if (g_GameFlags & GAMEFLAG_CREDITS_RUNNING)
		{
			PutIllust();
			PutStripper();
		}

		PutTextScript();
		PutFramePerSecound();

		if (!Flip_SystemTask())
			return GAME_MODE_END;

		// Counts finished action frames since the mode was entered; time inside a modal screen
		// adds nothing here.
		++gCounter;
	}
}

} // namespace

bool Game()
{
	if (!LoadGenericData())
	{
		ShowFatalError("エラー", "汎用ファイルが読めない");
		return false;
	}

	// Sound 7 is among those LoadGenericData makes, so it cannot start earlier. It loops through
	// all modes and is stopped after the loop.
	PlaySoundObject(7, SOUND_PLAY_LOOPED);

	const std::string npc_table_path = DataFilePath("npc.tbl");
	if (!LoadNpcTable(npc_table_path.c_str()))
	{
		ShowFatalError("エラー", "NPCテーブルが読めない");
		return false;
	}

	InitTextScript2();
	InitSkipFlags();
	InitMapData2();
	InitCreditScript();

	// Drops count from here on, when the data and tables that a profile load may need are in
	// place.
	accepting_drops = true;
	int mode = GAME_MODE_OPENING;
	while (mode != GAME_MODE_END)
	{
		switch (mode)
		{
		case GAME_MODE_OPENING:
			mode = ModeOpening();
			break;
		case GAME_MODE_TITLE:
			mode = ModeTitle();
			break;
		case GAME_MODE_ACTION:
			mode = ModeAction();
			break;
		// An unknown mode ends the game instead of looping forever.
		default:
			mode = GAME_MODE_END;
			break;
		}
	}

	accepting_drops = false;
	// A path still waiting is thrown away, since no frame is left to load it.
	dropped_profile.clear();

	PlaySoundObject(7, SOUND_STOP);
	EndMapData();
	EndTextScript();
	ReleaseNpcTable();
	ReleaseCreditScript();

	// A fatal load inside the game (a stage, a new game) ended the loop.
	return !FatalErrorOccurred();
}
