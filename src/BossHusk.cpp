// Boss 7, the husk: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Husk()
{
}
