#include "SelStage.h"

PERMIT_SLOT gPermitStage[PERMIT_STAGE_MAX];

void ClearPermitStage()
{
}

bool AddPermitStage(int icon, int event)
{
	(void)icon;
	(void)event;
	return false;
}

int StageSelectLoop(int *event)
{
	(void)event;
	return 1; // continue
}
