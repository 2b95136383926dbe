// The save profile and the new game.
#pragma once

#include <string>

#include "ArmsItem.h"
#include "Flags.h"
#include "MiniMap.h"
#include "SelStage.h"

// "Profile.dat": 1540 bytes, numbers little-endian. The field offsets:
#define PROFILE_MAGIC "Va041220"
#define PROFILE_FLAG_MAGIC "FLAG"
#define PROFILE_FILE_NAME "Profile.dat"
enum
{
	PROFILE_MAGIC_SIZE = 8,
	PROFILE_FLAG_MAGIC_SIZE = 4,
	PROFILE_OFFSET_STAGE = 8,
	PROFILE_OFFSET_MUSIC = 12,
	PROFILE_OFFSET_X = 16,
	PROFILE_OFFSET_Y = 20,
	PROFILE_OFFSET_DIRECTION = 24,
	PROFILE_OFFSET_MAX_LIFE = 28, // 16 bits
	PROFILE_OFFSET_STARS = 30,    // 16 bits
	PROFILE_OFFSET_LIFE = 32,     // 16 bits
	PROFILE_OFFSET_UNUSED = 34,   // 16 bits, written 0, ignored
	PROFILE_OFFSET_SELECTED_ARMS = 36,
	PROFILE_OFFSET_SELECTED_ITEM = 40,
	PROFILE_OFFSET_EQUIP = 44,
	PROFILE_OFFSET_UNIT = 48,
	PROFILE_OFFSET_COUNTER = 52,
	PROFILE_OFFSET_ARMS = 56,    // 8 x (code, level, exp, ammo_max, ammo)
	PROFILE_OFFSET_ITEMS = 216,  // 32 x code
	PROFILE_OFFSET_PERMIT = 344, // 8 x (picture, event)
	PROFILE_OFFSET_MAPPING = 408,
	PROFILE_OFFSET_FLAG_MAGIC = 536,
	PROFILE_OFFSET_FLAGS = 540,
	PROFILE_FILE_SIZE = 1540
};

// The profile's fields as numbers.
struct PROFILE_RECORD
{
	char code[PROFILE_MAGIC_SIZE];
	int stage;
	int music;
	int x;
	int y;
	int direction;
	short max_life;
	short stars;
	short life;
	short unused;
	int select_arms;
	int select_item;
	unsigned int equip;
	int unit;
	int counter;
	ARMS_SLOT arms[ARMS_MAX];
	ITEM_SLOT items[ITEM_MAX];
	PERMIT_SLOT permit[PERMIT_STAGE_MAX];
	unsigned char mapping[MAPPING_STAGES];
	char flag_code[PROFILE_FLAG_MAGIC_SIZE];
	unsigned char flags[NPC_FLAG_COUNT / 8];
};

// Whether module directory + "/Profile.dat" is a regular file that can be
// opened for reading.
bool IsProfile();
// Reads and applies a save file: null means "Profile.dat" in the module
// directory, else `name` is the full path. A path that is not a regular file
// is refused before it is opened. The whole file is read and checked first
// (both magics, the stage, the song, the selections, the weapon codes and
// levels, the direction, life and maximum life at least 1); a refused file
// changes nothing. When the saved stage cannot be entered, the game is put
// back as it was before the call (lists, player, the current stage's files
// and the stars) and false is given.
bool LoadProfile(const char *name);
// Starts a new game on stage 13 (event 200, tile (10, 8)); false, after a
// message box, when that stage cannot be entered.
bool InitializeGame();
// Writes the profile; null means "Profile.dat" in the module directory, else
// that name in the module directory. A path that is there but not a regular
// file is refused. The record goes to the same path with ".tmp" appended,
// which is flushed and synced and then renamed over the old file, and the
// folder is synced; on any failure the old file stays whole and false is
// given.
bool SaveProfile(const char *name);

// Why the last LoadProfile or SaveProfile failed, in words for a message box.
const std::string &GetProfileError();
// How the last LoadProfile failed.
enum class ProfileFailure
{
	NONE,       // it loaded
	MISSING,    // no file at the path
	NOT_A_SAVE, // not a regular file, unreadable, cut short or without the save mark
	REFUSED     // a save with a field out of range, or whose stage cannot be entered
};
ProfileFailure GetProfileFailure();
// Moves the default save, which could not be loaded, aside as "Profile.dat.bad"
// (or ".bad2", ".bad3" ... when that is taken) and gives the new path, so
// that no later save overwrites the journey. When it cannot be moved, false
// with the reason, and SaveProfile refuses to write over it for the rest of
// the run.
bool KeepProfileAside(std::string *kept_as, std::string *why);
