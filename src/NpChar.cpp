#include "NpChar.h"

NPCHAR gNPC[NPC_MAX];

void InitNpChar()
{
}

void ActNpChar()
{
}

void PutNpChar(int fx, int fy)
{
	(void)fx;
	(void)fy;
}

bool LoadEvent(const char *name)
{
	(void)name;
	return true;
}

void SetNpChar(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start)
{
	(void)type;
	(void)x;
	(void)y;
	(void)vx;
	(void)vy;
	(void)direction;
	(void)parent;
	(void)start;
}
