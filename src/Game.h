// The game modes and the action frame.
#pragma once

enum GameFlag
{
	GAMEFLAG_WORLD_RUNS = 0x01,
	GAMEFLAG_PLAYER_CONTROL = 0x02,
	GAMEFLAG_EVENT_RUNNING = 0x04,
	GAMEFLAG_CREDITS_RUNNING = 0x08
};

enum GameMode
{
	GAME_MODE_END = 0,
	GAME_MODE_OPENING = 1,
	GAME_MODE_TITLE = 2,
	GAME_MODE_ACTION = 3
};

extern int g_GameFlags;
extern int gCounter;

// Runs the game until the player quits; false when it ended on a fatal error
// (its box shown), which makes the program exit with 1.
bool Game();

// What the action mode clears before its first stage: the world running
// with the player in control, the player, the pools, the effects, the
// weapons, items, teleporter destinations, maps, flags and the boss bar.
void ResetActionState();

// Continue (the title's LOAD, and the script's load command): the saved game.
// A save that is there but cannot be loaded is kept aside, so that the new
// game's first save does not overwrite the journey, and a box says so. False
// when nothing was loaded.
bool ContinueSavedGame();

// A file dropped on the window is loaded as a profile at the start of the next
// title or action frame, never in the middle of start-up or a modal screen;
// drops while the mode loop does not run are ignored.
void QueueDroppedProfile(const char *path);
bool HasPendingDroppedProfile();
