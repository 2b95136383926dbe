// Boss 6, the twin: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Twin()
{
}
