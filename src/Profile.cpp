#include "Profile.h"

bool IsProfile()
{
	return false;
}

bool LoadProfile(const char *name)
{
	(void)name;
	return false;
}

bool InitializeGame()
{
	return true;
}

bool SaveProfile(const char *name)
{
	(void)name;
	return false;
}
