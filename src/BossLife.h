// The boss life bar.
#pragma once

void InitBossLife();
void PutBossLife();
// The bar follows the first NPC with event number `event` (false when none
// has it); StartBossLife2 follows boss part 0.
bool StartBossLife(int event);
bool StartBossLife2();
