#include "BossLife.h"

void InitBossLife()
{
}

void PutBossLife()
{
}

bool StartBossLife(int event)
{
	(void)event;
	return false;
}

bool StartBossLife2()
{
	return true;
}
