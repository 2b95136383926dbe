#include "MycHit.h"

void ResetMyCharFlag()
{
}

void HitMyCharMap()
{
}

void HitMyCharNpChar()
{
}

void HitMyCharBoss()
{
}
