// Boss 3, the roller: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Roller()
{
}
