// Boss 9, the warden: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	WARDEN_CONTROLLER = 0, // the controller, never drawn
	WARDEN_EYE_LEFT = 1,   // the eyes, facing left
	WARDEN_EYE_RIGHT = 2,  // and right; both pass their damage on
	WARDEN_BODY = 3,
	WARDEN_TOP = 4, // the blocks over and under the body
	WARDEN_BOTTOM = 5,
	WARDEN_PARTS = 6
};

} // namespace

void ActBossChar_Warden()
{
}
