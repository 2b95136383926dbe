// The NPC pool.
#pragma once

void InitNpChar();
void ActNpChar();
void PutNpChar(int fx, int fy);
