// Boss 5, the swimmer: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Swimmer()
{
}
