#include "MapName.h"

void PutMapName(bool bMini)
{
	(void)bMini;
}

void RestoreMapName()
{
}
