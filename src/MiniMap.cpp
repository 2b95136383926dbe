#include "MiniMap.h"

void StartMapping()
{
}

int MiniMapLoop()
{
	return 1; // continue
}
