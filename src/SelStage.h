// The teleporter screen and its list of destinations.
#pragma once

constexpr int PERMIT_STAGE_MAX = 8;

// A teleporter destination: its picture (0 = empty) and the event it runs.
struct PERMIT_SLOT
{
	int icon;
	int event;
};

// Filled from slot 0 without gaps; saved with the profile.
extern PERMIT_SLOT gPermitStage[PERMIT_STAGE_MAX];
// The destination under the cursor and the title's height on the screen.
extern int gSelectedStage;
extern int gStageSelectTitleY;

void ClearPermitStage();
// Adds a teleporter destination, or gives an existing one a new event; false
// when all eight slots hold other pictures.
bool AddPermitStage(int icon, int event);
// Removes the destination with that picture; the later ones move up.
bool SubPermitStage(int icon);
// The teleporter screen: 0 quit, 1 closed with `event` set, 2 restart.
int StageSelectLoop(int *event);
