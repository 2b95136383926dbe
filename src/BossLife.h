// The boss life bar: the life of one tracked NPC or of boss part 0 at the
// bottom of the screen, with a trailing bar that follows damage after a pause.
#pragma once

struct BOSSLIFE_STATE
{
	unsigned char shown;
	int *life;           // into gNPC or gBoss
	int max_life;        // the life when the bar started: the full width
	int life_shown;      // the trailing value
	int life_shown_wait; // frames the trailing value has waited
};

extern BOSSLIFE_STATE gBL;

void InitBossLife();
// Hides itself once the tracked life falls below 1 (and when the starting
// life was 0, which leaves nothing to measure against).
void PutBossLife();
// The bar follows the first NPC with event number `event`, alive or not
// (false and no change when none has it); StartBossLife2 follows boss part 0.
bool StartBossLife(int event);
bool StartBossLife2();
