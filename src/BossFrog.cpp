// Boss 2, the frog: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	FROG_BODY = 0,  // the body and controller
	FROG_MOUTH = 1, // passes its damage to the body
	FROG_BLOCK = 2, // the body's shot-blocking box
	FROG_PARTS = 3
};

} // namespace

void ActBossChar_Frog()
{
}
