#include "Frame.h"

void SetFrameTargetMyChar(int wait)
{
	(void)wait;
}

void MoveFrame3()
{
}

void GetFramePosition(int *fx, int *fy)
{
	*fx = 0;
	*fy = 0;
}

void SetFrameMyChar()
{
}

void ResetQuake()
{
}
