// Boss 9, the warden: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Warden()
{
}
