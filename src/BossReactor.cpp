// Boss 4, the reactor: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	REACTOR_CONTROLLER = 0, // the controller, never drawn
	REACTOR_MINI_1 = 1,     // the five small cores: 1, 2, 3, 6 and 7
	REACTOR_MINI_2 = 2,
	REACTOR_MINI_3 = 3,
	REACTOR_FACE = 4,
	REACTOR_TAIL = 5,
	REACTOR_MINI_6 = 6,
	REACTOR_MINI_7 = 7,
	REACTOR_HIT_FIRST = 8, // hit parts 8 to 11, placed by their counter1 (0 to 3)
	REACTOR_WINDOW = 11,   // the last hit part, the core window: passes its damage on
	REACTOR_HITS = 4,
	REACTOR_PARTS = 12
};

} // namespace

void ActBossChar_Reactor()
{
}
