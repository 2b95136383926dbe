// The save profile and the new game.
#pragma once

bool IsProfile();
bool LoadProfile(const char *name);
bool InitializeGame();
// Writes the profile; null means "Profile.dat" in the module directory, else
// that name in the module directory.
bool SaveProfile(const char *name);
