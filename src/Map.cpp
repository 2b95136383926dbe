#include "Map.h"

bool InitMapData2()
{
	return true;
}

void EndMapData()
{
}

void PutStage_Back(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

void PutStage_Front(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

void PutMapDataVector(int fx, int fy)
{
	(void)fx;
	(void)fy;
}
