// Boss 8, the press: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	PRESS_BODY = 0,       // the press and controller
	PRESS_BLOCK_LEFT = 1, // the side blocks, not drawn
	PRESS_BLOCK_RIGHT = 2,
	PRESS_WEAK_SPOT = 3, // not drawn; passes its damage to the press
	PRESS_PARTS = 4
};

} // namespace

void ActBossChar_Press()
{
}
