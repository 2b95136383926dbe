// The teleporter screen.
#pragma once

void ClearPermitStage();
// Adds a teleporter destination, or gives an existing one a new event; false
// when all eight slots hold other pictures.
bool AddPermitStage(int icon, int event);
// The teleporter screen: 0 quit, 1 closed with `event` set, 2 restart.
int StageSelectLoop(int *event);
