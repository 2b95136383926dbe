// Boss 8, the press: its behaviour does nothing yet.
#include "Boss.h"

void ActBossChar_Press()
{
}
