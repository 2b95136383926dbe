// The save profile and the new game.
#pragma once

bool IsProfile();
bool LoadProfile(const char *name);
bool InitializeGame();
