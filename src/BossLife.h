// The boss life bar.
#pragma once

void InitBossLife();
void PutBossLife();
