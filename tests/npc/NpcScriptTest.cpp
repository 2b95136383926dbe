// The operations the event script drives: type changes, states, moves,
// deletions, the existence tests and the player's back-step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Caret.h"
#include "Flags.h"
#include "MyChar.h"
#include "NpcEngineSupport.h"

namespace
{

using npctest::gSpyCalls;
using npctest::gSpyHook;
using npctest::NpcTest;

// Overwrites a slot with a fresh live walker. The flag number follows from the slot, so slot 12
// gets flag 612, which lets the tests tell whose flag was set.
NPCHAR *Actor(int slot, int event, int x)
{
	NPCHAR *npc = &gNPC[slot];
	*npc = NPCHAR{};
	npc->state = STATE_ALIVE;
	npc->npc_code = npctest::TYPE_WALKER;
	npc->event_no = event;
	npc->flag_no = 600 + slot;
	npc->x = x;
	npc->y = 0x3000;
	return npc;
}

TEST_F(NpcTest, TypeChangeKeepsPlaceEventFlagAndParentAndRunsTheNewBehaviourOnce)
{
	// The player stands between the two matching NPCs, at 0x4000 and 0x6000, so facing the player
	// must give them opposite directions.
	gMC.x = 0x5000;
	NPCHAR *a = Actor(12, 50, 0x4000);
	NPCHAR *b = Actor(300, 50, 0x6000);
	NPCHAR *other = Actor(13, 51, 0);
	NPCHAR *dead = Actor(14, 50, 0);
	dead->state = 0;
	// Starting with all these bits set shows which ones survive the change: 0x7F00 stays, while
	// 0x8000 and the low byte go.
	a->attr_bits = 0xFFFF;
	a->parent = &gNPC[2];
	a->target_x = 77;
	a->vx2 = 5;
	a->action_no = a->action_wait = a->anim_wait = a->anim_frame = 3;
	a->counter1 = a->counter2 = a->vx = a->vy = 4;
	a->life = 99;
	std::vector<int> actions;
	// The hook notes action_no while the behaviour runs. Reading 0 there instead of 3 proves that
	// the reset comes before the call.
	gSpyHook = [&actions](NPCHAR *npc) { actions.push_back(npc->action_no); };

	ChangeNpCharByEvent(50, npctest::TYPE_SPY, FACING_TOWARD_PLAYER);

	// One call per matching slot, in ascending order; the other event and the dead record get
	// none.
	EXPECT_EQ(gSpyCalls, (std::vector<int>{12, 300}));
	EXPECT_EQ(actions, (std::vector<int>{0, 0}));
	EXPECT_EQ(a->npc_code, npctest::TYPE_SPY);
	EXPECT_EQ(a->event_no, 50);
	EXPECT_EQ(a->flag_no, 612);
	EXPECT_EQ(a->x, 0x4000);
	EXPECT_EQ(a->y, 0x3000);
	EXPECT_EQ(a->parent, &gNPC[2]);
	EXPECT_EQ(a->target_x, 77);
	EXPECT_EQ(a->vx2, 5);
	EXPECT_EQ(a->attr_bits, 0x7F00); // table entry 0 has no bits
	EXPECT_EQ(a->life, 0);           // table entry 0
	for (int v : {a->action_no, a->action_wait, a->anim_wait, a->anim_frame, a->counter1, a->counter2, a->vx, a->vy})
		EXPECT_EQ(v, 0);
	EXPECT_EQ(a->direction, FACING_RIGHT); // left of the player
	EXPECT_EQ(b->direction, FACING_LEFT);
	EXPECT_EQ(other->npc_code, npctest::TYPE_WALKER);
	EXPECT_EQ(dead->npc_code, npctest::TYPE_WALKER);
	EXPECT_EQ(dead->state, 0);
}

TEST_F(NpcTest, TypeChangeToAnUnknownTypeChangesNothing)
{
	Actor(12, 50, 0);
	// The whole table is copied and later compared byte by byte, so a change to any field of any
	// slot fails the test.
	std::vector<NPCHAR> before(gNPC, gNPC + NPC_MAX);
	for (int type : {361, -1})
	{
		ChangeNpCharByEvent(50, type, 0);
		ChangeCheckableNpCharByEvent(0, type, 0);
	}
	EXPECT_EQ(0, memcmp(before.data(), gNPC, sizeof(gNPC)));
}

TEST_F(NpcTest, CheckableChangeWakesOnlyRecordsThatAreNotAlive)
{
	NPCHAR *alive = Actor(12, 50, 0);
	NPCHAR *asleep = Actor(200, 50, 0);
	asleep->state = 0;
	// One bit that must survive and one that must be dropped; the change then adds
	// NPC_ATTR_CHECKABLE.
	asleep->attr_bits = NPC_ATTR_IF_FLAG | NPC_ATTR_PUSH_SOFT;
	gSpyHook = [](NPCHAR *) {};

	ChangeCheckableNpCharByEvent(50, npctest::TYPE_SPY, 0x1FF); // as a signed byte: -1

	EXPECT_EQ(gSpyCalls, std::vector<int>{200});
	EXPECT_EQ(alive->npc_code, npctest::TYPE_WALKER);
	EXPECT_EQ(asleep->state, STATE_ALIVE);
	EXPECT_EQ(asleep->npc_code, npctest::TYPE_SPY);
	EXPECT_EQ(asleep->attr_bits, NPC_ATTR_IF_FLAG | NPC_ATTR_CHECKABLE);
	EXPECT_EQ(asleep->direction, -1);
}

// One row of the facing table. npc_x is both where the NPCs start and where the move sends the
// first one, so one expected direction serves both calls.
struct Facing
{
	const char *name;
	int argument;
	int npc_x;
	int expected;
};

class ScriptFacingTest : public NpcTest, public testing::WithParamInterface<Facing>
{
};

// The player stands at x 0x5000; the NPC faced up before.
TEST_P(ScriptFacingTest, DirectionArgument)
{
	const Facing &c = GetParam();
	gMC.x = 0x5000;
	NPCHAR *first = Actor(40, 9, c.npc_x);
	NPCHAR *second = Actor(41, 9, c.npc_x);
	// No row passes FACING_UP as its argument, so a result of FACING_UP can only mean that the
	// direction was left alone.
	first->direction = second->direction = FACING_UP;

	SetNpCharActionNo(9, 33, c.argument);
	EXPECT_EQ(first->action_no, 33);
	EXPECT_EQ(first->direction, c.expected);
	EXPECT_EQ(second->action_no, 0); // only the first match
	EXPECT_EQ(second->direction, FACING_UP);

	// MoveNpChar decides toward the player from the new position.
	first->direction = FACING_UP;
	// The new y differs from the 0x3000 set by Actor, so the second NPC's unchanged y shows that
	// the move also stops at the first match.
	MoveNpChar(9, c.npc_x, 0x7000, c.argument);
	EXPECT_EQ(first->x, c.npc_x);
	EXPECT_EQ(first->y, 0x7000);
	EXPECT_EQ(first->direction, c.expected);
	EXPECT_EQ(second->y, 0x3000);
}

// The explicit left row puts the NPC left of the player, where turning toward the player would
// give right, so the argument itself must decide. The last three rows fix the boundary: 0x4FFF is
// left of 0x5000 and faces right, while an equal x faces left.
INSTANTIATE_TEST_SUITE_P(Npc, ScriptFacingTest,
	testing::Values(Facing{"left", FACING_LEFT, 0, FACING_LEFT},
		Facing{"right", FACING_RIGHT, 0, FACING_RIGHT},
		Facing{"keep", FACING_KEEP, 0, FACING_UP},
		Facing{"toward_player_from_left", FACING_TOWARD_PLAYER, 0x4FFF, FACING_RIGHT},
		Facing{"toward_player_level", FACING_TOWARD_PLAYER, 0x5000, FACING_LEFT},
		Facing{"toward_player_from_right", FACING_TOWARD_PLAYER, 0x9000, FACING_LEFT}),
	[](const testing::TestParamInfo<Facing> &info) { return std::string(info.param.name); });

TEST_F(NpcTest, MoveDecidesTowardThePlayerFromTheNewPosition)
{
	gMC.x = 0x5000;
	NPCHAR *npc = Actor(40, 9, 0x9000); // right of the player before
	// From the old position, 0x9000, the answer would be left; only the new one, 0x1000, gives
	// right.
	MoveNpChar(9, 0x1000, 0, FACING_TOWARD_PLAYER);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
}

TEST_F(NpcTest, DeletionsFreeEveryMatchAndSetTheirFlags)
{
	Actor(10, 50, 0);
	Actor(20, 50, 0);
	Actor(30, 51, 0);
	DeleteNpCharEvent(50);
	EXPECT_EQ(gNPC[10].state, 0);
	EXPECT_EQ(gNPC[20].state, 0);
	// Actor gave slots 10 and 20 the flags 610 and 620, so both deletions must have set their own
	// flag.
	EXPECT_TRUE(GetNPCFlag(610));
	EXPECT_TRUE(GetNPCFlag(620));
	EXPECT_EQ(gNPC[30].state, STATE_ALIVE);
	EXPECT_FALSE(GetNPCFlag(630));
	EXPECT_FALSE(GetNpCharAlive(50));
	EXPECT_TRUE(GetNpCharAlive(51));

	// Deleted NPCs gated on their flag do not come back on the next load.
	ASSERT_TRUE(npctest::WriteDataFile("Stage/T.qve", npctest::EntityFile({{1, 1, 610, 50, 1, NPC_ATTR_IF_NO_FLAG}})));
	// The entity carries flag 610, set by the deletion above, and NPC_ATTR_IF_NO_FLAG, so loading
	// must leave its record, slot 170, not alive.
	ASSERT_TRUE(LoadEvent("Stage/T.qve"));
	EXPECT_EQ(gNPC[170].state, 0);
}

TEST_F(NpcTest, DeletionByTypeWithSmokeBySizeClass)
{
	// Expected smoke count, indexed by size class.
	const int puffs[] = {0, 4, 8, 16};
	for (int size = 0; size <= 3; ++size)
	{
		// Both tables start afresh in each pass, or smoke from the previous size would be counted
		// again.
		InitNpChar();
		InitCaret();
		NPCHAR *a = Actor(10, 0, 0x4000);
		NPCHAR *b = Actor(11, 0, 0x4000);
		b->npc_code = 1;
		a->size_class = size;
		DeleteNpCharCode(npctest::TYPE_WALKER, true);
		EXPECT_EQ(a->state, 0);
		EXPECT_EQ(b->state, STATE_ALIVE);
		EXPECT_TRUE(GetNPCFlag(610));
		// Smoke takes NPC records of its own, so the count is the surviving b plus the puffs: size
		// class 2 gives 1 + 8 = 9.
		EXPECT_EQ(CountAliveNpChar(), 1 + puffs[size]) << size;
		EXPECT_FALSE(IsNpCharCode(npctest::TYPE_WALKER));
		EXPECT_TRUE(IsNpCharCode(1));
	}
	InitNpChar();
	// The largest size class would leave 16 puffs if smoke were on, so a count of 0 shows that the
	// false argument suppresses it.
	Actor(10, 0, 0)->size_class = 3;
	DeleteNpCharCode(npctest::TYPE_WALKER, false);
	EXPECT_EQ(CountAliveNpChar(), 0);
}

// One row of the back-step table: the argument, the NPC's position, and the direction and vx
// expected afterwards.
struct BackStep
{
	const char *name;
	int d;
	int npc_x; // NPC with event 7; player at 0x5000
	int direction;
	int vx;
};

class BackStepTest : public NpcTest, public testing::WithParamInterface<BackStep>
{
};

TEST_P(BackStepTest, HopsAwayFromTheSideOrTheNpc)
{
	const BackStep &c = GetParam();
	gMC.x = 0x5000;
	// The starting vx and direction differ from what a hop sets, so the row without a matching NPC
	// can show that both were left alone.
	gMC.vx = 0x55;
	gMC.direction = FACING_UP;
	gMC.state = MY_STATE_INSPECT | STATE_ALIVE;
	Actor(30, 7, c.npc_x);
	BackStepMyChar(c.d);
	// vy and the cleared MY_STATE_INSPECT bit are expected in every row, even when no NPC has the
	// event number.
	EXPECT_EQ(gMC.vy, -0x200);
	EXPECT_EQ(gMC.state, STATE_ALIVE);
	EXPECT_EQ(gMC.direction, c.direction);
	EXPECT_EQ(gMC.vx, c.vx);
}

// Arguments 0 and 2 name a side; 7 and 8 are looked up as event numbers. The player ends up facing
// the NPC with vx pointing away from it: an NPC at 0x4FFF gives left and 0x200. An equal x counts
// as the NPC being on the right. Event 8 belongs to no NPC, so the starting direction and 0x55
// remain.
INSTANTIATE_TEST_SUITE_P(Npc, BackStepTest,
	testing::Values(BackStep{"left", 0, 0, FACING_LEFT, 0x200},
		BackStep{"right", 2, 0, FACING_RIGHT, -0x200},
		BackStep{"npc_on_the_left", 7, 0x4FFF, FACING_LEFT, 0x200},
		BackStep{"npc_level", 7, 0x5000, FACING_RIGHT, -0x200},
		BackStep{"npc_on_the_right", 7, 0x9000, FACING_RIGHT, -0x200},
		BackStep{"no_such_npc", 8, 0, FACING_UP, 0x55}),
	[](const testing::TestParamInfo<BackStep> &info) { return std::string(info.param.name); });

} // namespace
