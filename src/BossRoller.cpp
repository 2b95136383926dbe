// Boss 3, the roller: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	ROLLER_CONTROLLER = 0,   // the controller and damage target, never drawn
	ROLLER_COVER_LEFT = 1,   // the cover halves, facing left
	ROLLER_COVER_RIGHT = 2,  // and right
	ROLLER_TURRET_FIRST = 3, // turrets 3 to 6, turret number n at 3 + n
	ROLLER_FACE = 7,
	// part 8 is not used
	ROLLER_UNIT_FIRST = 9,   // drive units 9 to 12: 9 and 10 face up, 11 and 12 down
	ROLLER_HATCH_FIRST = 13, // hatches 13 to 16, hatch number n at 13 + n
	ROLLER_TURRETS = 4,      // four of each
	ROLLER_UNITS = 4,
	ROLLER_HATCHES = 4,
	ROLLER_PARTS = 17
};

} // namespace

void ActBossChar_Roller()
{
}
