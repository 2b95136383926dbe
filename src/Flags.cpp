#include "Flags.h"

void InitFlags()
{
}

void InitSkipFlags()
{
}
