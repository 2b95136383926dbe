// Boss 6, the twin: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	TWIN_CENTRE = 0, // the invisible centre and controller
	// part 1 is not used
	TWIN_HEAD_A = 2, // on body A; passes its damage to the centre
	TWIN_BODY_A = 3,
	TWIN_HEAD_B = 4, // on body B
	TWIN_BODY_B = 5,
	TWIN_PARTS = 6
};

} // namespace

void ActBossChar_Twin()
{
}
