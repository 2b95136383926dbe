#include "MapName.h"

void PutMapName(bool bMini)
{
	(void)bMini;
}

void RestoreMapName()
{
}

void ReadyMapName(const char *name)
{
	(void)name;
}

void StartMapName()
{
}
