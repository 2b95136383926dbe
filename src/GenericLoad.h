// Loading of everything that does not change from stage to stage.
#pragma once

struct SOUND_RECIPE
{
	int slot;
	int first; // first record in gSnpTable
	int count;
};

// Which run of synthesiser records makes which sound slot, in the order made.
constexpr int SOUND_RECIPE_COUNT = 87;
extern const SOUND_RECIPE gSoundRecipes[SOUND_RECIPE_COUNT];

// The blank surfaces made at the start (on first use), in the order made.
struct BLANK_SURFACE
{
	int slot;
	int width;
	int height;
	bool system;
	bool render_target;
};
constexpr int BLANK_SURFACE_COUNT = 10;
extern const BLANK_SURFACE gBlankSurfaces[BLANK_SURFACE_COUNT];

// Starts decoding the generic sheets on a thread, for a LoadGenericData
// later on (once the data folder is known); the load takes them, or decodes
// afresh what changed since, and drops the rest.
void StartGenericSheetPrefetch();
// Starts mixing the sound effects' waves on threads, for a LoadGenericData
// later on: they need nothing the window or the sound device make. The load
// makes the sounds from them when the sound device started, and drops them
// otherwise; the random generator is left as making the sounds there leaves
// it, and untouched without sound.
void StartGenericSoundPrefetch();
bool LoadGenericData();
