#include "Caret.h"

void InitCaret()
{
}

void ActCaret()
{
}

void PutCaret(int fx, int fy)
{
	(void)fx;
	(void)fy;
}
