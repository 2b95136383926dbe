#include "Flags.h"

void InitFlags()
{
}

void InitSkipFlags()
{
}

bool GetNPCFlag(long)
{
	return false;
}
