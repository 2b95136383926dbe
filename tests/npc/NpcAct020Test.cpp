// NPC behaviours 020 to 039: the still object (21) and the teleporter (22).
#include <gtest/gtest.h>

#include <vector>

#include "NpcAct.h"
#include "NpcEngineSupport.h"

namespace npctest
{
namespace
{

class NpcAct020Test : public NpcTest
{
protected:
	NPCHAR *Make(int type, int direction, int action = 0)
	{
		NPCHAR *npc = Place(170, type, 0x40000, 0x30000);
		npc->direction = direction;
		npc->action_no = action;
		return npc;
	}

	static void Run(NPCHAR *npc)
	{
		gpNpcFuncTbl[npc->npc_code](npc);
	}
};

bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Type 21 shows one picture in every direction; facing right it moves down
// a tile on its first frame, and only then.
TEST_F(NpcAct020Test, Type21SitsATileLowerFacingRight)
{
	const struct
	{
		int direction;
		int y_after;
	} cases[] = {
		{FACING_LEFT, 0x30000},
		{FACING_UP, 0x30000},
		{FACING_RIGHT, 0x32000},
		{FACING_DOWN, 0x30000},
	};
	const RECT picture = {224, 40, 240, 48};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(21, c.direction);
		for (int frame = 0; frame < 5; ++frame)
		{
			Run(npc);
			EXPECT_EQ(npc->y, c.y_after) << "frame " << frame;
			EXPECT_EQ(npc->x, 0x40000);
			EXPECT_EQ(npc->action_no, 1);
			EXPECT_TRUE(SameRect(npc->rect, picture)) << "frame " << frame;
		}
	}
}

// Type 22 rests on its first picture; in state 1 (from the script) it
// changes picture every frame; in any other state it keeps the one it has.
TEST_F(NpcAct020Test, Type22FlickersOnlyWhileTheScriptRunsIt)
{
	const RECT rest = {240, 16, 264, 48};
	const RECT lit = {248, 152, 272, 184};
	struct Case
	{
		const char *name;
		int state;
		int frame_before;
		std::vector<bool> lit; // the picture of each of the frames that follow
	};
	const Case cases[] = {
		{"resting", 0, 1, {false, false, false}},
		{"switched on", 1, 0, {true, false, true, false}},
		{"switched on while lit", 1, 1, {false, true, false}},
		{"another state, lit", 2, 1, {true, true, true}},
		{"another state, dark", 7, 0, {false, false}},
	};
	for (const Case &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << c.name << ", direction " << direction);
			NPCHAR *npc = Make(22, direction, c.state);
			npc->anim_frame = c.frame_before;
			for (size_t i = 0; i < c.lit.size(); ++i)
			{
				Run(npc);
				EXPECT_TRUE(SameRect(npc->rect, c.lit[i] ? lit : rest)) << "frame " << i;
				EXPECT_EQ(npc->action_no, c.state) << "it never changes its own state";
			}
			EXPECT_EQ(npc->x, 0x40000);
			EXPECT_EQ(npc->y, 0x30000);
		}
	}
}

} // namespace
} // namespace npctest
