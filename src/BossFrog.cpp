// Boss 2, the frog: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Frog()
{
}
