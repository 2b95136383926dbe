#include "Stage.h"

bool TransferStage(int no, int w, int x, int y)
{
	(void)no;
	(void)w;
	(void)x;
	(void)y;
	return false;
}

void ChangeMusic(int no)
{
	(void)no;
}
