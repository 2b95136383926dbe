// The fixture of the tests of NPC behaviours 280 to 299: a 64 x 32 map, no
// quake, the player without equipment or contacts and no cue between the
// boss's partners, the spawns of one type in order, and a seed for a given
// run of draws.
#pragma once

#include <initializer_list>
#include <vector>

#include "Frame.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{

class NpcAct280Fixture : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		saved_width = gMap.width;
		saved_height = gMap.height;
		gMap.width = 64;
		gMap.height = 32;
		gFrame.quake = 0;
		gSuperXpos = 0;
		gMC.equip = 0;
		gMC.hit_flags = 0;
	}
	void TearDown() override
	{
		gMap.width = saved_width;
		gMap.height = saved_height;
		gFrame.quake = 0;
		gSuperXpos = 0;
		gMC.hit_flags = 0;
		NpcBehaviourTest::TearDown();
	}

	// One draw Random(min, max) answering value.
	struct Draw
	{
		int min, max, value;
	};

	// Seeds the generator so that its next draws answer `draws` in order, and
	// returns the seed.
	static unsigned int SeedForDraws(std::initializer_list<Draw> draws)
	{
		for (unsigned int seed = 0;; ++seed)
		{
			msvc_srand(seed);
			bool all = true;
			for (const Draw &d : draws)
				all = all && Random(d.min, d.max) == d.value;
			if (all)
			{
				msvc_srand(seed);
				return seed;
			}
		}
	}

	std::vector<Spawn> SpawnList(int type) const
	{
		std::vector<Spawn> list;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				list.push_back(s);
		return list;
	}

	short saved_width = 0;
	short saved_height = 0;
};

} // namespace npctest
