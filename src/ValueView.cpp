#include "ValueView.h"

void ActValueView()
{
}

void PutValueView(int flx, int fly)
{
	(void)flx;
	(void)fly;
}

void ClearValueView()
{
}
