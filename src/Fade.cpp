#include "Fade.h"

void InitFade()
{
}

void SetFadeMask()
{
}

void ProcFade()
{
}

void PutFade()
{
}
