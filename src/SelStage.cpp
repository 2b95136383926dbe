#include "SelStage.h"

void ClearPermitStage()
{
}
