// The sweep of every built NPC type: from each of its states and directions
// it runs for 300 frames, with the map pass, on a small walled stage, and
// every picture that any NPC shows stays on the sheet and every type within
// the table.
//
// The sweep's one test lives in NpcSweepSupport.cpp; each behaviour file's
// test adds one row per type it builds:
//
//   const SweepRow kRows[] = {{21, {0, 1}}, {22, {0, 1, 2}}};
//   INSTANTIATE_TEST_SUITE_P(Types020, NpcSweep, testing::ValuesIn(kRows));
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "NpcEngineSupport.h"

namespace npctest
{

struct SweepRow
{
	int type;
	// The script states it starts from.
	std::vector<int> states;
	// The background kind of the stage (some types move by it).
	int background = 0;
	// States of this type whose picture may reach one pixel past the
	// sheet's right edge (a shiver the renderer clips).
	std::vector<int> shiver_states = {};
	std::vector<int> directions = {0, 1, 2, 3, 4, 5};
	// The sheet its pictures must stay on, in pixels.
	int sheet_width = 320;
	int sheet_height = 240;
};

std::ostream &operator<<(std::ostream &out, const SweepRow &row);

class NpcSweep : public NpcTest, public testing::WithParamInterface<SweepRow>
{
protected:
	void SetUp() override;
	void TearDown() override;
};

} // namespace npctest
