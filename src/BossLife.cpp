#include "BossLife.h"

void InitBossLife()
{
}

void PutBossLife()
{
}
