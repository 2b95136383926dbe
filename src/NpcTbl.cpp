#include "NpcTbl.h"

bool LoadNpcTable(const char *path)
{
	(void)path;
	return true;
}

void ReleaseNpcTable()
{
}
