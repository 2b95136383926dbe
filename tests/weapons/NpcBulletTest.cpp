// NPCs against bullets: damage and the hurt burst, piercing bullets, NPCs
// that block shots, death events and the killed bit. NPC records are set up
// directly; the NPC engine's removal and the script start are answered by
// the spies.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Bullet.h"
#include "Caret.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcHit.h"
#include "WeaponSpySupport.h"

namespace
{

using weapontest::CallsOf;
using Lines = std::vector<std::string>;

constexpr int kX = 0x20000;
constexpr int kY = 0x10000;

std::string At(const char *what, std::initializer_list<int> args)
{
	std::string line = what;
	for (int arg : args)
		line += " " + std::to_string(arg);
	return line;
}

class NpcBulletTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitNpChar();
		memset(&gMC, 0, sizeof(gMC));
		gMC.state = STATE_ALIVE;
		InitBullet();
		InitCaret();
		weapontest::StartSpying();
	}

	void TearDown() override { weapontest::StopSpying(); }

	// An NPC with an 8-pixel box around (x, y).
	NPCHAR &Npc(int slot, unsigned short attr, int life, int x = kX, int y = kY)
	{
		NPCHAR &npc = gNPC[slot];
		npc.state = STATE_ALIVE;
		npc.attr_bits = attr;
		npc.life = life;
		npc.x = x;
		npc.y = y;
		npc.hit_box = {0x1000, 0x1000, 0x1000, 0x1000};
		npc.hurt_sound = 50 + slot;
		return npc;
	}

	// A bullet with square enemy and block boxes.
	BULLET &Bullet(int slot, int damage, int hits, int enemy, int block, int x = kX, int y = kY, int kind = 4)
	{
		BULLET &bul = gBul[slot];
		memset(&bul, 0, sizeof(bul));
		bul.state = STATE_ALIVE;
		bul.bullet_code = kind;
		bul.x = x;
		bul.y = y;
		bul.damage = damage;
		bul.hits_left = hits;
		bul.enemy_w = bul.enemy_h = enemy;
		bul.block_w = bul.block_h = block;
		return bul;
	}
};

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case> &info)
{
	std::string name = info.param.name;
	for (char &ch : name)
		if (!isalnum(static_cast<unsigned char>(ch)))
			ch = '_';
	return name;
}

// ---------------------------------------------------------------------------
// Damage

struct DamageCase
{
	const char *name;
	unsigned short attr;
	int hurt_timer;
	int bullet_dx;    // bullet offset from the NPC
	int enemy, block; // the bullet's half boxes
	bool hit;
	bool burst; // sparks, hurt sound, hurt_timer 16
};

class NpcBulletDamageTest : public NpcBulletTest, public testing::WithParamInterface<DamageCase>
{
};

constexpr unsigned short kShoot = NPC_ATTR_SHOOTABLE;

const DamageCase kDamageCases[] = {
	{"fresh hit bursts", kShoot, 0, 0x800, 0x400, 0x400, true, true},
	{"timer 13 bursts again", kShoot, 13, 0x800, 0x400, 0x400, true, true},
	{"timer 14 holds the burst", kShoot, 14, 0x800, 0x400, 0x400, true, false},
	{"timer 16 holds the burst", kShoot, 16, 0x800, 0x400, 0x400, true, false},
	{"damage numbers", kShoot | NPC_ATTR_DAMAGE_NUMBERS, 0, 0x800, 0x400, 0x400, true, true},
	// Boxes meet strictly: edges that touch do not overlap.
	{"enemy box edge touching misses", kShoot, 0, 0x1400, 0x400, 0x400, false, false},
	{"enemy box one unit in", kShoot, 0, 0x13FF, 0x400, 0x400, true, true},
	// A shot-blocking target is also hit by the block box.
	{"block box hurts a blocking target", kShoot | NPC_ATTR_BLOCK_SHOTS, 0, 0x1600, 0x100, 0x800, true, true},
	{"block box alone misses a plain target", kShoot, 0, 0x1600, 0x100, 0x800, false, false},
	{"not shootable", 0, 0, 0, 0x400, 0x400, false, false},
};

TEST_P(NpcBulletDamageTest, LifeHurtTimerAndNumbers)
{
	const DamageCase &c = GetParam();
	NPCHAR &npc = Npc(3, c.attr, 20);
	npc.hurt_timer = static_cast<unsigned char>(c.hurt_timer);
	const BULLET &bul = Bullet(0, 6, 1, c.enemy, c.block, kX + c.bullet_dx, kY + 0x200);

	HitNpCharBullet();

	EXPECT_EQ(npc.life, c.hit ? 14 : 20);
	EXPECT_EQ(bul.hits_left, c.hit ? 0 : 1);
	EXPECT_EQ(npc.damage_shown, (c.hit && (c.attr & NPC_ATTR_DAMAGE_NUMBERS)) ? -6 : 0);
	EXPECT_EQ(npc.hurt_timer, c.burst ? 16 : c.hurt_timer);
	const int mx = kX + c.bullet_dx / 2;
	const int my = kY + 0x100;
	const std::string spark = At("caret", {mx, my, 11, 0});
	EXPECT_EQ(CallsOf("caret"), c.burst ? Lines(3, spark) : Lines{});
	EXPECT_EQ(CallsOf("sound"), c.burst ? Lines{"sound 53"} : Lines{});
	EXPECT_TRUE(npc.state & STATE_ALIVE);
	EXPECT_FALSE(npc.state & NPC_STATE_KILLED);
}

INSTANTIATE_TEST_SUITE_P(Npcs, NpcBulletDamageTest, testing::ValuesIn(kDamageCases), CaseName<DamageCase>);

TEST_F(NpcBulletTest, PiercingBulletHitsEachNpcOnceInSlotOrder)
{
	Npc(9, kShoot, 20);
	Npc(4, kShoot, 20);
	Npc(6, kShoot, 20);
	const BULLET &bul = Bullet(2, 5, 2, 0x400, 0x400);

	HitNpCharBullet();

	EXPECT_EQ(gNPC[4].life, 15);
	EXPECT_EQ(gNPC[6].life, 15);
	// Out of hits after the second, it still damages the third this pass.
	EXPECT_EQ(gNPC[9].life, 15);
	EXPECT_EQ(bul.hits_left, -1);
	EXPECT_EQ(CallsOf("sound"), (Lines{"sound 54", "sound 56", "sound 59"}));
}

TEST_F(NpcBulletTest, SpentBladePassesThrough)
{
	Npc(1, kShoot, 20);
	Npc(2, NPC_ATTR_BLOCK_SHOTS, 20);
	const BULLET &bul = Bullet(0, -1, 5, 0x400, 0x400);
	HitNpCharBullet();
	EXPECT_EQ(gNPC[1].life, 20);
	EXPECT_EQ(bul.hits_left, 5);
	EXPECT_TRUE(CallsOf("caret").empty());
}

TEST_F(NpcBulletTest, CheckableShootableNpcCannotBeShot)
{
	NPCHAR &npc = Npc(1, kShoot | NPC_ATTR_CHECKABLE, 20);
	npc.state |= NPC_STATE_KILLED;
	const BULLET &bul = Bullet(0, 5, 1, 0x400, 0x400);
	HitNpCharBullet();
	EXPECT_EQ(npc.life, 20);
	EXPECT_EQ(bul.hits_left, 1);
	// Its killed bit is not finished by this pass either.
	EXPECT_TRUE(CallsOf("lose").empty());
}

// ---------------------------------------------------------------------------
// Shot-blocking NPCs

struct BlockCase
{
	const char *name;
	int kind;
	unsigned int bits;
	bool stopped; // spark, sound 31 and no hits left
};

class NpcBulletBlockTest : public NpcBulletTest, public testing::WithParamInterface<BlockCase>
{
};

const BlockCase kBlockCases[] = {
	{"plain bullet is stopped", 4, 0, true},
	{"missile loses one hit", 14, 0, false},
	{"super missile loses one hit", 30, 0, false},
	{"guard piercer loses one hit", 16, BULLET_THROUGH_GUARD, false},
	{"bubble is stopped", 19, 0, true},
};

// The blocker in slot 2 sits before a shootable NPC in slot 5 at the same
// place: the stopped bullet still damages it in the same pass.
TEST_P(NpcBulletBlockTest, BlockerStopsOrWears)
{
	const BlockCase &c = GetParam();
	Npc(2, NPC_ATTR_BLOCK_SHOTS, 20, kX, kY);
	Npc(5, kShoot, 20, kX, kY);
	BULLET &bul = Bullet(0, 3, 4, 0x400, 0x400, kX + 0x600, kY - 0x200, c.kind);
	bul.bullet_bits = c.bits;

	HitNpCharBullet();

	EXPECT_EQ(gNPC[2].life, 20);
	EXPECT_EQ(gNPC[5].life, 17);
	EXPECT_EQ(bul.hits_left, c.stopped ? -1 : 2);
	EXPECT_TRUE(bul.state & STATE_ALIVE);
	Lines carets;
	Lines sounds;
	if (c.stopped)
	{
		carets.push_back(At("caret", {kX + 0x300, kY - 0x100, 2, 2}));
		sounds.push_back("sound 31");
	}
	carets.insert(carets.end(), 3, At("caret", {kX + 0x300, kY - 0x100, 11, 0}));
	sounds.push_back("sound 55");
	EXPECT_EQ(CallsOf("caret"), carets);
	EXPECT_EQ(CallsOf("sound"), sounds);
}

INSTANTIATE_TEST_SUITE_P(Npcs, NpcBulletBlockTest, testing::ValuesIn(kBlockCases), CaseName<BlockCase>);

// The blocker tests the block box, not the larger enemy box.
TEST_F(NpcBulletTest, BlockerUsesTheBlockBox)
{
	Npc(2, NPC_ATTR_BLOCK_SHOTS, 20);
	const BULLET &bul = Bullet(0, 3, 1, 0x800, 0x200, kX + 0x1400, kY);
	HitNpCharBullet();
	EXPECT_EQ(bul.hits_left, 1);
	EXPECT_TRUE(CallsOf("sound").empty());
}

// ---------------------------------------------------------------------------
// Deaths

struct DeathCase
{
	const char *name;
	unsigned short attr;
	bool player_alive;
	bool event; // the death event starts, the NPC stays in its slot
};

class NpcBulletDeathTest : public NpcBulletTest, public testing::WithParamInterface<DeathCase>
{
};

const DeathCase kDeathCases[] = {
	{"event with player alive", kShoot | NPC_ATTR_DEATH_EVENT, true, true},
	{"event with player dead", kShoot | NPC_ATTR_DEATH_EVENT, false, false},
	{"plain death", kShoot, true, false},
	{"plain death with numbers", kShoot | NPC_ATTR_DAMAGE_NUMBERS, true, false},
};

TEST_P(NpcBulletDeathTest, LifeZeroEndsOrRunsEvent)
{
	const DeathCase &c = GetParam();
	gMC.state = c.player_alive ? STATE_ALIVE : 0;
	NPCHAR &npc = Npc(7, c.attr, 3);
	npc.event_no = 500;
	const BULLET &bul = Bullet(0, 8, 1, 0x400, 0x400);

	HitNpCharBullet();

	EXPECT_EQ(npc.life, 0);
	EXPECT_EQ(bul.hits_left, 0);
	EXPECT_EQ(npc.damage_shown, (c.attr & NPC_ATTR_DAMAGE_NUMBERS) ? -8 : 0);
	EXPECT_EQ(CallsOf("event"), c.event ? Lines{"event 500"} : Lines{});
	EXPECT_EQ(CallsOf("lose"), c.event ? Lines{} : Lines{"lose 7 1"});
	EXPECT_EQ((npc.state & NPC_STATE_KILLED) != 0, !c.event);
	// A death gives no hurt burst.
	EXPECT_TRUE(CallsOf("caret").empty());
	EXPECT_TRUE(CallsOf("sound").empty());
}

INSTANTIATE_TEST_SUITE_P(Npcs, NpcBulletDeathTest, testing::ValuesIn(kDeathCases), CaseName<DeathCase>);

// A record its death event leaves standing at life 0 takes the next shots
// without starting the event again: it started once, at its last life.
TEST_F(NpcBulletTest, ADeathEventStartsOnce)
{
	gMC.state = STATE_ALIVE;
	NPCHAR &npc = Npc(7, kShoot | NPC_ATTR_DEATH_EVENT, 3);
	npc.event_no = 500;
	for (int shot = 0; shot < 3; ++shot)
	{
		Bullet(0, 8, 1, 0x400, 0x400);
		HitNpCharBullet();
	}
	EXPECT_EQ(npc.life, 0);
	EXPECT_EQ(CallsOf("event"), Lines{"event 500"});
	EXPECT_NE(npc.state & STATE_ALIVE, 0);
	EXPECT_EQ(npc.state & NPC_STATE_KILLED, 0);
}

// A killed bit set elsewhere is finished by the next pass, bullets or not.
TEST_F(NpcBulletTest, KilledBitIsFinishedByThePass)
{
	gNPC[12].state = STATE_ALIVE | NPC_STATE_KILLED;
	gNPC[13].state = NPC_STATE_KILLED; // not alive: skipped
	HitNpCharBullet();
	EXPECT_EQ(CallsOf("lose"), Lines{"lose 12 1"});
}

} // namespace
