#include "Back.h"

void ActBack()
{
}

void PutBack(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

void PutFront(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

bool InitBack(const char *fName, int type)
{
	(void)fName;
	(void)type;
	return true;
}
