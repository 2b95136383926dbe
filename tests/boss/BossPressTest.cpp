// Boss 8, the press: its set-up and the scripted states, the fall to the
// shaft's bottom, the fight's parts, shots and spawns, the rows that break as
// it loses life, and its death and drop through the floor.
#include "BossFixture.h"

#include <algorithm>
#include <ostream>

#include "Map.h"
#include "MyRandom.h"

namespace bosstest
{
namespace
{

constexpr int kShaftX = 0x14000;
constexpr int kHangY = 0x9400;
constexpr int kBottomY = 0x33A00;
constexpr int kMapWidth = 20;
constexpr int kMapHeight = 32;
constexpr unsigned char kWall = 5;
constexpr int kRandomSeed = 4321;

std::string Smoke(int x, int y, int range, int n)
{
	return "smoke " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(range) + " " + std::to_string(n);
}

// The alive NPCs of a type at (x, y) with direction d.
int CountAt(int type, int x, int y, int direction)
{
	int count = 0;
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == type && npc.x == x && npc.y == y && npc.direction == direction)
			++count;
	return count;
}

class PressTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		saved_map = gMap;
		cells.assign(kMapWidth * kMapHeight, kWall);
		gMap.tiles = cells.data();
		gMap.width = kMapWidth;
		gMap.height = kMapHeight;
		msvc_srand(kRandomSeed);
		InitBossChar(8);
		Frame(); // the set-up frame
		ClearCalls();
	}

	void TearDown() override
	{
		gMap = saved_map;
		SpawningBossTest::TearDown();
	}

	static NPCHAR &Body() { return gBoss[0]; }
	static void Frame() { ActBossChar(); }
	unsigned char Cell(int x, int y) const { return cells[y * kMapWidth + x]; }

	// The press hung at the top of the shaft and the fight's first frame run.
	static void StartFight()
	{
		SetBossCharActNo(10);
		Frame();
		SetBossCharActNo(100);
		Frame();
	}

	// The tiles of row `row` in columns 8 to 12 are all broken (0), or none.
	bool RowBroken(int row) const
	{
		for (int column = 8; column <= 12; ++column)
			if (Cell(column, row) != 0)
				return false;
		return true;
	}

	MAP_STATE saved_map{};
	std::vector<unsigned char> cells;
};

TEST_F(PressTest, SetUpGivesThePressItsRecordAndHangsItNext)
{
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 10);
	EXPECT_EQ(body.x, 0);
	EXPECT_EQ(body.y, 0);
	ExpectBox(body.hit_box, {0x6200, 0x7800, 0x5000, 0x6000}, "hit");
	ExpectBox(body.view_box, {0x5000, 0x7800, 0x5000, 0x7800}, "view");
	EXPECT_EQ(body.life, 700);
	EXPECT_EQ(body.exp, 1);
	EXPECT_EQ(body.size_class, 3);
	EXPECT_EQ(body.direction, FACING_RIGHT);
	EXPECT_EQ(body.hurt_sound, 54);
	EXPECT_EQ(body.attr_bits, 0x8248);
	EXPECT_EQ(body.contact_damage, 10);
	EXPECT_EQ(body.event_no, 1000);
	ExpectRect(body.rect, {0, 0, 80, 120}, "frame 0");
	for (int part = 1; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;

	// The next frame hangs it at the top of the shaft, its parts under it.
	Frame();
	EXPECT_EQ(body.action_no, 11);
	EXPECT_EQ(body.x, kShaftX);
	EXPECT_EQ(body.y, kHangY);
	struct PartCase
	{
		int part, x, y;
	};
	const PartCase parts[] = {{1, kShaftX - 0x3000, kHangY + 0x6800}, {2, kShaftX + 0x3000, kHangY + 0x6800},
		{3, kShaftX, kHangY + 0x5000}};
	for (const PartCase &c : parts)
	{
		EXPECT_EQ(gBoss[c.part].x, c.x) << c.part;
		EXPECT_EQ(gBoss[c.part].y, c.y) << c.part;
	}
}

// The states the scripts set, each from a press in the fight with its side
// blocks alive.
TEST_F(PressTest, ScriptStatesPlaceThePress)
{
	struct StateCase
	{
		int state;
		int next;
		int x, y;
		bool blocks_alive;
		unsigned short attr;
		int contact;
		int frame;
	};
	const StateCase cases[] = {{5, 6, 0, 0, false, 0x8248, 10, 0}, {10, 11, kShaftX, kHangY, true, 0x8248, 10, 0},
		{20, 21, kShaftX, kBottomY, false, 0x8208, 0, 0}, {30, 31, kShaftX, 0x8800, true, 0x8248, 10, 2}};
	for (const StateCase &c : cases)
	{
		SCOPED_TRACE(c.state);
		InitBossChar(8);
		Frame();
		StartFight();
		SetBossCharActNo(c.state);
		Frame();
		const NPCHAR &body = Body();
		EXPECT_EQ(body.action_no, c.next);
		EXPECT_EQ(body.x, c.x);
		EXPECT_EQ(body.y, c.y);
		EXPECT_EQ(body.attr_bits, c.attr);
		EXPECT_EQ(body.contact_damage, c.contact);
		EXPECT_EQ(body.anim_frame, c.frame);
		EXPECT_EQ((gBoss[1].state & STATE_ALIVE) != 0, c.blocks_alive);
		EXPECT_EQ((gBoss[2].state & STATE_ALIVE) != 0, c.blocks_alive);
		EXPECT_EQ(gBoss[3].state, STATE_ALIVE | NPC_STATE_PASS_DAMAGE); // only the blocks go
	}
}

// From 0x8800 at 0x800 a frame it reaches 0x33A00 on its 87th falling frame,
// lands with sound 44 and five still puffs under it, and lies there.
TEST_F(PressTest, FallLandsAtTheBottomAndLiesThere)
{
	SetBossCharActNo(30);
	Frame();
	// The frame that starts the fall places the parts as ever.
	EXPECT_EQ(gBoss[1].y, 0x8800 + 0x6800);
	EXPECT_EQ(gBoss[3].y, 0x8800 + 0x5000);
	for (int frame = 1; frame <= 86; ++frame)
	{
		Frame();
		ASSERT_EQ(Body().action_no, 31) << frame;
		ASSERT_EQ(Body().y, 0x8800 + frame * 0x800);
		EXPECT_EQ(gBoss[1].y, Body().y + 0x7000);
		EXPECT_EQ(gBoss[2].y, Body().y + 0x7000);
		EXPECT_EQ(gBoss[3].y, Body().y + 0x5800);
		EXPECT_EQ(gBoss[1].x, kShaftX - 0x3000);
	}
	EXPECT_FALSE(Called("sound 44 1"));
	msvc_srand(99);
	int xs[5];
	for (int &x : xs)
		x = kShaftX + Random(-40, 40) * 0x200;
	msvc_srand(99);
	Frame();
	EXPECT_EQ(Body().y, kBottomY);
	EXPECT_EQ(Body().action_no, 20);
	EXPECT_EQ(Body().anim_frame, 0);
	// The landing frame is still a falling frame for the parts.
	EXPECT_EQ(gBoss[1].y, kBottomY + 0x7000);
	EXPECT_EQ(gBoss[2].y, kBottomY + 0x7000);
	EXPECT_EQ(gBoss[3].y, kBottomY + 0x5800);
	EXPECT_TRUE(Called("sound 44 1"));
	EXPECT_EQ(CountNpcs(4), 5);
	for (int x : xs)
		EXPECT_GE(CountAt(4, x, kBottomY + 0x7800, 0), 1) << x;
	for (const NPCHAR &npc : gNPC)
		if (npc.state & STATE_ALIVE)
		{
			EXPECT_EQ(npc.vx, 0);
			EXPECT_EQ(npc.vy, 0);
		}

	// Lying: a puff every 16th frame, its vertical offset drawn first.
	Frame();
	EXPECT_EQ(Body().action_no, 21);
	EXPECT_EQ(gBoss[1].y, kBottomY + 0x6800);
	EXPECT_EQ(gBoss[3].y, kBottomY + 0x5000);
	const int wait = Body().action_wait;
	for (int frame = 1; frame <= 32; ++frame)
	{
		msvc_srand(static_cast<unsigned int>(frame));
		const int b = Random(-60, 60);
		const int a = Random(-40, 40);
		msvc_srand(static_cast<unsigned int>(frame));
		ClearCalls();
		Frame();
		const bool puff = (wait + frame) % 16 == 0;
		EXPECT_EQ(CallCount(Smoke(kShaftX + a * 0x200, kBottomY + b * 0x200, 1, 1)), puff ? 1 : 0) << frame;
	}
}

// The fall ends once y reaches the bottom (equal counts); the drop breaks
// the floor and ends only once y is past its marks (equal does not count).
TEST_F(PressTest, FallAndDropCompareWithTheirMarks)
{
	struct MarkCase
	{
		int state;
		int y_before;
		int counter1;
		int y_after;
		int state_after;
		bool floor_broken;
	};
	const MarkCase cases[] = {{31, kBottomY - 0x800, 0, kBottomY, 20, false},
		{31, kBottomY - 0x801, 0, kBottomY - 1, 31, false}, {510, 0x14000 - 0x40, 0, 0x14000, 510, false},
		{510, 0x14000 - 0x3F, 0, 0x14001, 510, true}, {510, 0x3C000 - 0x40, 1, 0x3C000, 510, false},
		{510, 0x3C000 - 0x3F, 1, 0x3C001, 520, false}};
	for (const MarkCase &c : cases)
	{
		SCOPED_TRACE(c.y_before);
		InitBossChar(8);
		Frame();
		std::fill(cells.begin(), cells.end(), kWall);
		Body().action_no = c.state;
		Body().y = c.y_before;
		Body().vy = 0;
		Body().counter1 = c.counter1;
		Frame();
		EXPECT_EQ(Body().y, c.y_after);
		EXPECT_EQ(Body().action_no, c.state_after);
		EXPECT_EQ(Cell(10, 14) == 0, c.floor_broken);
		EXPECT_EQ(Body().counter1, c.floor_broken ? 1 : c.counter1);
	}
}

TEST_F(PressTest, FightMakesItsPartsAndDropsTheFirstBomb)
{
	StartFight();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 101);
	EXPECT_EQ(body.action_wait, -99);
	EXPECT_EQ(body.counter2, 9);
	for (int part : {1, 2})
	{
		EXPECT_EQ(gBoss[part].state, STATE_ALIVE) << part;
		EXPECT_EQ(gBoss[part].attr_bits, NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS) << part;
		ExpectBox(gBoss[part].hit_box, {0x1C00, 0x1000, 0x1C00, 0x1000}, "block");
		EXPECT_EQ(gBoss[part].y, kHangY + 0x6800);
	}
	EXPECT_EQ(gBoss[3].state, STATE_ALIVE | NPC_STATE_PASS_DAMAGE);
	EXPECT_EQ(gBoss[3].attr_bits, NPC_ATTR_SHOOTABLE);
	ExpectBox(gBoss[3].hit_box, {0x0C00, 0x1000, 0x0C00, 0x1000}, "weak spot");
	EXPECT_EQ(gBoss[3].y, kHangY + 0x5000);
	EXPECT_EQ(CountNpcs(325), 1);
	EXPECT_EQ(CountAt(325, kShaftX, kHangY + 0x7800, 0), 1);
}

// Fight frame n (the frame that sets 101 is frame 1) counts action_wait to
// n - 100: the crawlers come at waits 1 and 161 on the right, 81 and 241 on
// the left, and a bomb above 299, which starts the count again from 0.
TEST_F(PressTest, CrawlersAndBombsComeOnTime)
{
	StartFight();
	struct SpawnCase
	{
		int frame;
		int type, x, y, direction;
	};
	const SpawnCase cases[] = {{101, 323, 0x22000, 0x1E000, 1}, {181, 323, 0x6000, 0x1E000, 1},
		{261, 323, 0x22000, 0x1E000, 1}, {341, 323, 0x6000, 0x1E000, 1}, {400, 325, kShaftX, kHangY + 0x7800, 0},
		{401, 323, 0x22000, 0x1E000, 1}, {481, 323, 0x6000, 0x1E000, 1}};
	int frame = 1;
	for (const SpawnCase &c : cases)
	{
		while (frame < c.frame - 1)
		{
			Frame();
			++frame;
		}
		const int before = CountAt(c.type, c.x, c.y, c.direction);
		const int all_before = CountNpcs(323) + CountNpcs(325);
		Frame();
		++frame;
		EXPECT_EQ(CountAt(c.type, c.x, c.y, c.direction), before + 1) << c.frame;
		EXPECT_EQ(CountNpcs(323) + CountNpcs(325), all_before + 1) << c.frame;
	}
	EXPECT_EQ(CountNpcs(323), 6);
	EXPECT_EQ(CountNpcs(325), 2);
}

// Each row breaks once life is below counter2 x 70: rows 8 down to 1, one
// row a frame, five tiles each with smoke and sound 12.
TEST_F(PressTest, RowsAboveBreakAsLifeFalls)
{
	StartFight();
	struct RowCase
	{
		int life;
		int rows_broken; // from row 8 upward
	};
	const RowCase cases[] = {{630, 0}, {629, 1}, {561, 1}, {559, 2}, {350, 4}, {349, 5}, {140, 7}, {139, 8}, {1, 8}};
	for (const RowCase &c : cases)
	{
		SCOPED_TRACE(c.life);
		Body().life = c.life;
		for (int frame = 0; frame < 10; ++frame)
			Frame();
		EXPECT_EQ(Body().counter2, 9 - c.rows_broken);
		for (int row = 1; row <= 8; ++row)
			EXPECT_EQ(RowBroken(row), row > 8 - c.rows_broken) << row;
		for (int row = 0; row < kMapHeight; ++row)
		{
			EXPECT_EQ(Cell(7, row), kWall) << row;
			EXPECT_EQ(Cell(13, row), kWall) << row;
		}
		EXPECT_EQ(Cell(10, 0), kWall);
		EXPECT_EQ(Cell(10, 9), kWall);
	}
}

TEST_F(PressTest, LargeHitBreaksOneRowAFrame)
{
	StartFight();
	Body().life = 100;
	for (int row = 8; row >= 1; --row)
	{
		ClearCalls();
		Frame();
		EXPECT_EQ(Body().counter2, row);
		EXPECT_TRUE(RowBroken(row)) << row;
		if (row > 1)
		{
			EXPECT_FALSE(RowBroken(row - 1)) << row;
		}
		for (int column = 8; column <= 12; ++column)
			EXPECT_TRUE(Called(Smoke(column * 0x2000, row * 0x2000, 0, 4))) << column;
		EXPECT_EQ(CallCount("sound 12 1"), 5);
	}
	ClearCalls();
	Frame();
	EXPECT_EQ(Body().counter2, 1);
	EXPECT_FALSE(Called("sound 12 1"));
}

// A shot at the weak spot hurts the press; the side blocks stop shots; the
// press's own body takes no shot.
TEST_F(PressTest, OnlyTheWeakSpotPassesDamage)
{
	StartFight();
	struct ShotCase
	{
		const char *where;
		int x, y;
		int life_after;
		bool stopped;
	};
	const ShotCase cases[] = {{"weak spot", kShaftX, kHangY + 0x5000, 695, true},
		{"left block", kShaftX - 0x3000, kHangY + 0x6800, 700, true},
		{"right block", kShaftX + 0x3000, kHangY + 0x6800, 700, true}, {"body", kShaftX, kHangY - 0x4000, 700, false}};
	for (const ShotCase &c : cases)
	{
		SCOPED_TRACE(c.where);
		Body().life = 700;
		for (NPCHAR &part : gBoss)
			part.hurt_timer = 0;
		ClearCalls();
		BULLET &bul = BulletAt(c.x, c.y, 5);
		HitBossBullet();
		EXPECT_EQ(Body().life, c.life_after);
		EXPECT_EQ(gBoss[3].life, 0);
		EXPECT_EQ(bul.state == 0, c.stopped);
		if (c.life_after == 700 && c.stopped)
		{
			EXPECT_TRUE(Called("caret " + std::to_string(c.x) + " " + std::to_string(c.y) + " 2 2"));
			EXPECT_TRUE(Called("sound 31 1"));
		}
		if (c.life_after < 700)
		{
			EXPECT_TRUE(Called("sound 54 1"));
		}
	}
}

TEST_F(PressTest, HurtBlinkUsesTheLowerListEveryOtherPair)
{
	StartFight();
	ExpectRect(Body().rect, {0, 0, 80, 120}, "still");
	bool hurt[8];
	for (bool &h : hurt)
	{
		Body().hurt_timer = 5;
		Frame();
		h = Body().rect.top == 120;
		EXPECT_TRUE(Body().rect.top == 0 || Body().rect.top == 120);
		EXPECT_EQ(Body().rect.left, 0);
	}
	EXPECT_EQ(std::count(hurt, hurt + 8, true), 4);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(hurt[i], hurt[i + 4]) << i;
		EXPECT_NE(hurt[i], hurt[(i + 2) % 8]) << i;
	}
	Body().hurt_timer = 0;
	Frame();
	ExpectRect(Body().rect, {0, 0, 80, 120}, "healed");
}

// Life 0 starts event 1000; its 500 clears the bombs and blasts with smoke,
// shakes for 100 frames, then the press drops, breaks the floor once and
// rests below 0x3C000.
TEST_F(PressTest, DeathEventShakeDropAndFloorBreak)
{
	StartFight();
	SetNpChar(330, 0x10000, 0x10000, 0, 0, 0, nullptr, 0x100);
	SetNpChar(323, 0x6000, 0x1E000, 0, 0, 1, nullptr, 0x100);
	ASSERT_EQ(CountNpcs(325), 1);
	Body().life = 3;
	BulletAt(kShaftX, kHangY + 0x5000, 5);
	HitBossBullet();
	EXPECT_EQ(Body().life, 0);
	EXPECT_TRUE(Called("event 1000"));

	SetBossCharActNo(500);
	Frame();
	EXPECT_EQ(Body().action_no, 501);
	EXPECT_EQ(Body().action_wait, 0);
	EXPECT_EQ(Body().counter1, 0);
	EXPECT_EQ(gBoss[3].attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(CountNpcs(325), 0);
	EXPECT_EQ(CountNpcs(330), 0);
	EXPECT_EQ(CountNpcs(323), 1); // the seeds are the script's to remove

	const int frames[] = {0, 1, 1, 2}; // by wait: below 95, 95, 97, 98
	for (int wait = 1; wait <= 101; ++wait)
	{
		msvc_srand(static_cast<unsigned int>(wait));
		const int b = Random(-60, 60);
		const int a = Random(-40, 40);
		msvc_srand(static_cast<unsigned int>(wait));
		ClearCalls();
		Frame();
		const bool puff = wait % 16 == 0;
		EXPECT_EQ(Called(Smoke(kShaftX + a * 0x200, kHangY + b * 0x200, 1, 1)), puff) << wait;
		EXPECT_EQ(Called("sound 12 1"), puff) << wait;
		const int want = wait < 95 ? frames[0] : wait < 97 ? frames[1]
			: wait < 98                                    ? frames[2]
														   : frames[3];
		EXPECT_EQ(Body().anim_frame, want) << wait;
		EXPECT_EQ(Body().action_no, wait <= 100 ? 501 : 510) << wait;
	}
	EXPECT_EQ(Body().y, kHangY);

	// The drop: vy grows by 0x40 a frame with 127 contact damage until the
	// press passes 0x14000.
	int y = kHangY;
	int vy = 0;
	int frame = 0;
	while (true)
	{
		vy += 0x40;
		y += vy;
		ClearCalls();
		Frame();
		++frame;
		ASSERT_EQ(Body().y, y) << frame;
		if (y > 0x14000)
			break;
		EXPECT_EQ(Body().contact_damage, 127) << frame;
		EXPECT_FALSE(Called("sound 12 1"));
	}
	EXPECT_EQ(Body().counter1, 1);
	EXPECT_EQ(Body().vy, -0x200);
	EXPECT_EQ(Body().contact_damage, 0);
	EXPECT_EQ(CallCount("sound 12 1"), 7);
	for (int column = 0; column < kMapWidth; ++column)
	{
		const bool broken = column >= 7 && column <= 13;
		EXPECT_EQ(Cell(column, 14), broken ? 0 : kWall) << column;
		EXPECT_EQ(Called(Smoke(column * 0x2000, 0x1C000, 0, 0)), broken) << column;
	}

	// Once only: the rest of the way down breaks nothing more.
	vy = -0x200;
	while (Body().action_no == 510 && frame < 500)
	{
		vy += 0x40;
		y += vy;
		ClearCalls();
		Frame();
		++frame;
		ASSERT_EQ(Body().y, y);
		EXPECT_FALSE(Called("sound 12 1"));
		EXPECT_EQ(Body().contact_damage, 127);
		if (y <= 0x3C000)
		{
			EXPECT_EQ(Body().action_no, 510);
		}
	}
	EXPECT_EQ(Body().action_no, 520);
	EXPECT_GT(Body().y, 0x3C000);
	const int rest = Body().y;
	Frame();
	EXPECT_EQ(Body().y, rest);
}

} // namespace
} // namespace bosstest
