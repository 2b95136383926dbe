// Floating numbers.
#pragma once

void ActValueView();
void PutValueView(int flx, int fly);
void ClearValueView();
