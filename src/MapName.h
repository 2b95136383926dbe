// The stage-name banner.
#pragma once

constexpr int MAP_NAME_SIZE = 32;
constexpr int MAP_NAME_SHOWN_FRAMES = 160;

struct MAPNAME_STATE
{
	int shown;                // non-zero while the banner is on screen
	int count;                // frames shown so far
	char name[MAP_NAME_SIZE]; // the text on the banner canvas
};

extern MAPNAME_STATE gMapName;

// Draws the banner: over the world while shown, or (on the minimap screen)
// always, on a black strip near the top.
void PutMapName(bool on_minimap);
// Redraws the banner canvas after a surface loss.
void RestoreMapName();
// Prepares the banner for a stage and hides it.
void ReadyMapName(const char *name);
// Shows the banner of the current stage (the script command).
void StartMapName();
