#include "MiniMap.h"

unsigned char gMapping[MAPPING_STAGES];

void StartMapping()
{
}

int MiniMapLoop()
{
	return 1; // continue
}

void SetMapping(int stage)
{
	(void)stage;
}

bool IsMapping()
{
	return false;
}
