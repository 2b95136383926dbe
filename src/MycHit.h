// The player against tiles, NPCs and bosses.
#pragma once

void ResetMyCharFlag();
void HitMyCharMap();
void HitMyCharNpChar();
void HitMyCharBoss();
