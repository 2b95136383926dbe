// Boss 5, the swimmer: its behaviour does nothing yet.
#include "BossAct.h"

namespace
{

// The parts, by index in gBoss.
enum
{
	SWIMMER_BODY = 0, // its one part
	SWIMMER_PARTS = 1
};

} // namespace

void ActBossChar_Swimmer()
{
}
