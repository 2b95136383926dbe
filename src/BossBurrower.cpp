// Boss 1, the burrower: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Burrower()
{
}
