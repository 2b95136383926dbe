// The boss engine's set-up and dispatch: InitBossChar, the script's state
// change, the behaviour table by boss number and the hurt timers.
#include "BossFixture.h"

#include <ostream>
#include <set>

namespace bosstest
{
namespace
{

// Boss 2's behaviour is spied (a linker wrap, see CMakeLists.txt): while
// `frog_spied` is set it only records part 1's hurt_timer as the behaviour
// sees it; otherwise the real behaviour runs.
bool frog_spied;
std::vector<int> frog_calls;

} // namespace
} // namespace bosstest

extern "C" void __real__Z16ActBossChar_Frogv();
extern "C" void __wrap__Z16ActBossChar_Frogv()
{
	if (!bosstest::frog_spied)
	{
		__real__Z16ActBossChar_Frogv();
		return;
	}
	bosstest::frog_calls.push_back(gBoss[1].hurt_timer);
}

namespace bosstest
{
namespace
{

using BossEngineTest = BossTest;

TEST_F(BossEngineTest, InitClearsEveryPartAndMakesPartZeroTheBoss)
{
	for (NPCHAR &part : gBoss)
	{
		part.state = STATE_ALIVE;
		part.life = 77;
		part.action_no = 5;
	}
	InitBossChar(7);

	EXPECT_EQ(gBoss[0].state, STATE_ALIVE);
	EXPECT_EQ(gBoss[0].npc_code, 7);
	EXPECT_EQ(gBoss[0].life, 0);
	EXPECT_EQ(gBoss[0].action_no, 0);
	for (int i = 1; i < BOSS_MAX; ++i)
	{
		EXPECT_EQ(gBoss[i].state, 0) << i;
		EXPECT_EQ(gBoss[i].life, 0) << i;
	}

	SetBossCharActNo(420);
	EXPECT_EQ(gBoss[0].action_no, 420);
	EXPECT_EQ(gBoss[1].action_no, 0);
}

// Every boss number has a behaviour of its own: no empty entry, and no
// behaviour reached from two numbers (a doubled or shifted row). Which
// behaviour boss 2 reaches is checked through the dispatch below.
TEST_F(BossEngineTest, EachBossNumberHasItsOwnBehaviour)
{
	std::set<BOSSFUNCTION> behaviours;
	for (int i = 0; i < BOSS_KIND_COUNT; ++i)
	{
		EXPECT_NE(gpBossFuncTbl[i], nullptr) << i;
		EXPECT_TRUE(behaviours.insert(gpBossFuncTbl[i]).second) << "boss " << i << " shares its behaviour";
	}
	EXPECT_EQ(BOSS_KIND_COUNT, 10);
}

struct DispatchCase
{
	const char *name;
	int boss;
	bool part0_alive;
	size_t behaviour_calls; // of boss 2
	int timer_after;        // of part 1, which starts at 3
};

void PrintTo(const DispatchCase &c, std::ostream *os)
{
	*os << c.name;
}

class BossDispatchTest : public BossTest, public testing::WithParamInterface<DispatchCase>
{
};

TEST_P(BossDispatchTest, RunsTheBehaviourThenCountsTimersDown)
{
	const DispatchCase c = GetParam();
	frog_spied = true;
	frog_calls.clear();
	InitBossChar(c.boss);
	if (!c.part0_alive)
		gBoss[0].state = 0;
	gBoss[1].state = STATE_ALIVE;
	gBoss[1].hurt_timer = 3;
	gBoss[2].hurt_timer = 1; // a dead part counts down too
	gBoss[3].hurt_timer = 0; // stays at 0

	ActBossChar();

	ASSERT_EQ(frog_calls.size(), c.behaviour_calls);
	if (c.behaviour_calls != 0)
	{
		EXPECT_EQ(frog_calls[0], 3); // the behaviour runs before the count-down
	}
	EXPECT_EQ(gBoss[1].hurt_timer, c.timer_after);
	EXPECT_EQ(gBoss[2].hurt_timer, c.part0_alive ? 0 : 1);
	EXPECT_EQ(gBoss[3].hurt_timer, 0);
	frog_spied = false;
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossDispatchTest,
	testing::Values(DispatchCase{"boss_2_runs", 2, true, 1, 2},
		DispatchCase{"no_boss_still_counts", 0, true, 0, 2},
		DispatchCase{"other_boss", 3, true, 0, 2},
		DispatchCase{"part_0_dead_nothing_runs", 2, false, 0, 3},
		// A boss number outside the table runs no behaviour.
		DispatchCase{"number_10_refused", 10, true, 0, 2},
		DispatchCase{"negative_number_refused", -1, true, 0, 2}),
	[](const testing::TestParamInfo<DispatchCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace bosstest
