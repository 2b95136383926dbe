// The stage-name banner.
#pragma once

void PutMapName(bool bMini);
void RestoreMapName();
