// Boss 1, the burrower: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	BURROWER_BODY = 0,        // the body and controller
	BURROWER_STRUT_LEFT = 1,  // the struts between body and legs, facing left
	BURROWER_STRUT_RIGHT = 2, // and right
	BURROWER_LEG_LEFT = 3,    // the legs, facing left
	BURROWER_LEG_RIGHT = 4,   // and right
	BURROWER_BLOCK = 5,       // the solid block over the body, not drawn
	BURROWER_PARTS = 6
};

} // namespace

void ActBossChar_Burrower()
{
}
