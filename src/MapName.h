// The stage-name banner.
#pragma once

void PutMapName(bool bMini);
void RestoreMapName();
// Prepares the banner for a stage and hides it.
void ReadyMapName(const char *name);
// Shows the banner of the current stage (the script command).
void StartMapName();
