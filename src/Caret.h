// Carets: the small effects.
#pragma once

void InitCaret();
void ActCaret();
void PutCaret(int fx, int fy);
