// Boss 4, the reactor: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Reactor()
{
}
