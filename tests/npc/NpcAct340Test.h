// The fixture of the tests of types 340 to 348: the behaviour fixture with
// the list of the recorded spawns of one type.
#pragma once

#include <vector>

#include "NpcBehaviourTest.h"

namespace npctest
{

class NpcAct340Fixture : public NpcBehaviourTest
{
protected:
	std::vector<Spawn> SpawnsOfType(int type) const
	{
		std::vector<Spawn> found;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				found.push_back(s);
		return found;
	}
};

} // namespace npctest
