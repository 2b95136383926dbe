// Boss 7, the husk: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	HUSK_CONTROLLER = 0, // the controller, never drawn
	HUSK_MINI_1 = 1,     // the four orbiting cores: 1, 2, 6 and 7
	HUSK_MINI_2 = 2,
	HUSK_FACE = 3,
	HUSK_FRONT = 4,
	HUSK_BACK = 5,
	HUSK_MINI_6 = 6,
	HUSK_MINI_7 = 7,
	HUSK_HIT_FIRST = 8, // hit parts 8 to 11, placed by their counter1 (0 to 3)
	HUSK_WINDOW = 11,   // the last hit part, the core window: passes its damage on
	HUSK_HITS = 4,
	HUSK_PARTS = 12
};

} // namespace

void ActBossChar_Husk()
{
}
