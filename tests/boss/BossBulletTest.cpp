// Bullets against boss parts: damage routed to part 0 by parts that pass it
// on, the hurt burst at the bullet, death by event or by smoke, and parts
// that block shots.
#include "BossFixture.h"

#include <ostream>

namespace bosstest
{
namespace
{

using Lines = std::vector<std::string>;

constexpr int kX = 0x40000;
constexpr int kY = 0x20000;
constexpr int kBulletX = kX + 0x800; // inside an 8-pixel box
constexpr unsigned short kShoot = NPC_ATTR_SHOOTABLE;

class BossBulletTest : public BossTest
{
protected:
	NPCHAR &Part(int slot, unsigned short attr, int life, unsigned char extra_state = 0)
	{
		NPCHAR &part = gBoss[slot];
		part.state = STATE_ALIVE | extra_state;
		part.attr_bits = attr;
		part.life = life;
		part.x = kX;
		part.y = kY;
		part.hit_box = {0x1000, 0x1000, 0x1000, 0x1000};
		part.view_box = {0x2000, 0x2000, 0x3000 + slot * 0x200, 0x2000};
		part.hurt_sound = 50 + slot;
		part.death_sound = 70 + slot;
		part.event_no = 500 + slot;
		part.size_class = 2;
		return part;
	}

	BULLET &Bullet(int slot, int damage, int hits, int kind = 4, unsigned int bits = 0)
	{
		BULLET &bul = gBul[slot];
		memset(&bul, 0, sizeof(bul));
		bul.state = STATE_ALIVE;
		bul.bullet_code = kind;
		bul.bullet_bits = bits;
		bul.x = kBulletX;
		bul.y = kY;
		bul.damage = damage;
		bul.hits_left = hits;
		bul.enemy_w = bul.enemy_h = 0x400;
		bul.block_w = bul.block_h = 0x400;
		return bul;
	}
};

const Lines kBurst = {"caret 264192 131072 11 0", "caret 264192 131072 11 0", "caret 264192 131072 11 0"};

Lines Join(Lines a, const Lines &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

struct HitCase
{
	const char *name;
	int slot;                  // the part hit (part 0 is always alive)
	unsigned char extra_state; // of the hit part
	unsigned short attr;       // of the hit part
	int hurt_timer;            // of the hit part before the hit
	int damage, hits;
	bool player_alive;
	int size_class; // of the target
	// Outcome.
	int life0, life_hit;
	bool alive0, alive_hit;
	int timer0, timer_hit;
	int shown0;     // damage_shown of part 0
	int hits_after; // the bullet ends when none is left
	Lines calls;
};

void PrintTo(const HitCase &c, std::ostream *os)
{
	*os << c.name;
}

class BossHitTest : public BossBulletTest, public testing::WithParamInterface<HitCase>
{
};

TEST_P(BossHitTest, RoutesDamageAndEffects)
{
	const HitCase c = GetParam();
	if (!c.player_alive)
		gMC.state = 0;
	NPCHAR &part0 = Part(0, kShoot | NPC_ATTR_DEATH_EVENT, 20);
	part0.size_class = c.size_class;
	// Part 0 away from the bullet unless it is the one hit.
	if (c.slot != 0)
		part0.x = kX + 0x100000;
	NPCHAR &hit = c.slot == 0 ? part0 : Part(c.slot, c.attr, 30, c.extra_state);
	if (c.slot == 0)
	{
		hit.attr_bits = c.attr;
		hit.state |= c.extra_state;
	}
	hit.hurt_timer = static_cast<unsigned char>(c.hurt_timer);
	BULLET &bul = Bullet(5, c.damage, c.hits);

	HitBossBullet();

	EXPECT_EQ(part0.life, c.life0);
	EXPECT_EQ(hit.life, c.life_hit);
	EXPECT_EQ((part0.state & STATE_ALIVE) != 0, c.alive0);
	EXPECT_EQ((hit.state & STATE_ALIVE) != 0, c.alive_hit);
	EXPECT_EQ(part0.hurt_timer, c.timer0);
	EXPECT_EQ(hit.hurt_timer, c.timer_hit);
	EXPECT_EQ(part0.damage_shown, c.shown0);
	EXPECT_EQ(bul.hits_left, c.hits_after);
	EXPECT_EQ((bul.state & STATE_ALIVE) != 0, c.hits_after >= 1);
	EXPECT_EQ(Calls(), c.calls);
}

constexpr unsigned char kPass = NPC_STATE_PASS_DAMAGE;
constexpr unsigned short kEvent = NPC_ATTR_DEATH_EVENT;

INSTANTIATE_TEST_SUITE_P(Cases, BossHitTest,
	testing::Values(
		// Part 0 itself: sparks at the bullet, its hurt sound, the timer of 8,
		// the damage kept to show whatever its bits.
		HitCase{"part0_hurt", 0, 0, kShoot, 0, 3, 1, true, 2, 17, 17, true, true, 8, 8, -3, 0,
			Join(kBurst, {"sound 50 1"})},
		HitCase{"piercing_bullet_lives_on", 0, 0, kShoot, 0, 3, 2, true, 2, 17, 17, true, true, 8, 8, -3, 1,
			Join(kBurst, {"sound 50 1"})},
		HitCase{"timer_13_bursts", 0, 0, kShoot, 13, 3, 1, true, 2, 17, 17, true, true, 8, 8, -3, 0,
			Join(kBurst, {"sound 50 1"})},
		// No burst, but the timer is set to 8 all the same.
		HitCase{"timer_14_no_burst", 0, 0, kShoot, 14, 3, 1, true, 2, 17, 17, true, true, 8, 8, -3, 0, {}},
		// Another part without the bit loses its own life.
		HitCase{"own_life", 4, 0, kShoot, 0, 3, 1, true, 2, 20, 27, true, true, 0, 8, 0, 0,
			Join(kBurst, {"sound 54 1"})},
		// With the bit: part 0 loses the life and gives the sound; both
		// parts jitter.
		HitCase{"passes_to_part0", 4, kPass, kShoot, 0, 3, 1, true, 2, 17, 30, true, true, 8, 8, -3, 0,
			Join(kBurst, {"sound 50 1"})},
		// The burst is gated by the hit part's timer, not part 0's.
		HitCase{"passes_gated_by_hit_part", 4, kPass, kShoot, 14, 3, 1, true, 2, 17, 30, true, true, 8, 8, -3, 0,
			{}},
		// Part 0 reaches 0 through another part: its event runs.
		HitCase{"pass_kills_by_event", 4, kPass, kShoot, 0, 25, 1, true, 2, 0, 30, true, true, 0, 0, 0, 0,
			{"event 500"}},
		// The player is dead: smoke instead (8 puffs for class 2), no drops.
		HitCase{"pass_kills_player_dead", 4, kPass, kShoot, 0, 25, 1, false, 2, 0, 30, false, true, 0, 0, 0, 0,
			{"sound 70 1", "smoke 1310720 131072 12288 8"}},
		HitCase{"class1_smoke", 4, kPass, kShoot, 0, 20, 1, false, 1, 0, 30, false, true, 0, 0, 0, 0,
			{"sound 70 1", "smoke 1310720 131072 12288 4"}},
		HitCase{"class3_smoke", 4, kPass, kShoot, 0, 20, 1, false, 3, 0, 30, false, true, 0, 0, 0, 0,
			{"sound 70 1", "smoke 1310720 131072 12288 16"}},
		HitCase{"class0_no_smoke", 4, kPass, kShoot, 0, 20, 1, false, 0, 0, 30, false, true, 0, 0, 0, 0,
			{"sound 70 1"}},
		// A part without a death event dies with its own smoke.
		HitCase{"own_death", 4, 0, kShoot, 0, 40, 1, true, 2, 20, 0, true, false, 0, 0, 0, 0,
			{"sound 74 1", "smoke 262144 131072 14336 8"}},
		HitCase{"own_death_event", 4, 0, kShoot | kEvent, 0, 40, 1, true, 2, 20, 0, true, true, 0, 0, 0, 0,
			{"event 504"}},
		// Not shootable: untouched.
		HitCase{"not_shootable", 4, kPass, 0, 0, 3, 1, true, 2, 20, 30, true, true, 0, 0, 0, 1, {}}),
	[](const testing::TestParamInfo<HitCase> &info) { return std::string(info.param.name); });

TEST_F(BossBulletTest, SpentBladeAndDeadPartsAreNotTested)
{
	Part(0, kShoot, 20);
	Part(1, kShoot, 20).state = 0;
	BULLET &spent = Bullet(0, -1, 1);
	HitBossBullet();
	EXPECT_EQ(gBoss[0].life, 20);
	EXPECT_EQ(gBoss[1].life, 20);
	EXPECT_EQ(spent.hits_left, 1);
	EXPECT_TRUE(Calls().empty());
}

TEST_F(BossBulletTest, OtherPartsAreStillShotWithoutABoss)
{
	Part(0, kShoot, 20).state = 0;
	NPCHAR &arm = Part(2, kShoot, 20);
	Bullet(0, 4, 1);
	HitBossBullet();
	EXPECT_EQ(gBoss[0].life, 20);
	EXPECT_EQ(arm.life, 16);
	EXPECT_EQ(arm.hurt_timer, 8);
}

// The death event starts at the last life only: a boss that plays out its
// death still shootable (part 0 itself, or a part passing its damage on)
// takes the next shots without starting the event over.
TEST_F(BossBulletTest, ADeathEventStartsOnceWhateverPartIsShot)
{
	gMC.state = STATE_ALIVE;
	for (int slot : {0, 3})
	{
		SCOPED_TRACE(slot);
		ClearCalls();
		NPCHAR &body = Part(0, kShoot | NPC_ATTR_DEATH_EVENT, 3);
		if (slot != 0)
		{
			body.x = kX + 0x100000;
			Part(slot, kShoot, 30, NPC_STATE_PASS_DAMAGE);
		}
		for (int shot = 0; shot < 3; ++shot)
		{
			Bullet(0, 4, 1);
			HitBossBullet();
		}
		EXPECT_EQ(body.life, 0);
		EXPECT_NE(body.state & STATE_ALIVE, 0);
		int events = 0;
		for (const std::string &call : Calls())
			events += call.rfind("event ", 0) == 0 ? 1 : 0;
		EXPECT_EQ(events, 1);
		EXPECT_TRUE(std::find(Calls().begin(), Calls().end(), "event 500") != Calls().end());
	}
}

TEST_F(BossBulletTest, ABulletHitsPartsInSlotOrderWhileItsHitsLast)
{
	Part(0, kShoot, 20);
	Part(1, kShoot, 20);
	Part(2, kShoot, 20);
	BULLET &bul = Bullet(0, 2, 2);
	HitBossBullet();
	EXPECT_EQ(gBoss[0].life, 18);
	EXPECT_EQ(gBoss[1].life, 18);
	EXPECT_EQ(gBoss[2].life, 20); // the bullet ended on its second hit
	EXPECT_EQ(bul.state, 0u);
}

struct BlockCase
{
	const char *name;
	int kind;
	unsigned int bits;
	bool alive;
	int hits_after;
	Lines calls;
};

void PrintTo(const BlockCase &c, std::ostream *os)
{
	*os << c.name;
}

class BossBlockTest : public BossBulletTest, public testing::WithParamInterface<BlockCase>
{
};

TEST_P(BossBlockTest, ShotBlockingPart)
{
	const BlockCase c = GetParam();
	NPCHAR &shell = Part(0, NPC_ATTR_BLOCK_SHOTS, 20);
	BULLET &bul = Bullet(0, 4, 3, c.kind, c.bits);
	bul.enemy_w = bul.enemy_h = 0x10000; // the enemy box does not count
	HitBossBullet();
	EXPECT_EQ(shell.life, 20);
	EXPECT_EQ((bul.state & STATE_ALIVE) != 0, c.alive);
	EXPECT_EQ(bul.hits_left, c.hits_after);
	EXPECT_EQ(Calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossBlockTest,
	testing::Values(BlockCase{"plain_bullet_ends", 4, 0, false, 3, {"caret 264192 131072 2 2", "sound 31 1"}},
		BlockCase{"missile_loses_a_hit", 14, 0x28, true, 2, {}},
		BlockCase{"super_missile_loses_a_hit", 30, 0x28, true, 2, {}},
		BlockCase{"through_guard_untouched", 16, BULLET_THROUGH_GUARD, true, 3, {}}),
	[](const testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.name); });

TEST_F(BossBulletTest, ShootableBlockerIsHurtThroughItsBlockBox)
{
	NPCHAR &part = Part(0, kShoot | NPC_ATTR_BLOCK_SHOTS, 20);
	BULLET &bul = Bullet(0, 4, 1);
	bul.enemy_w = bul.enemy_h = 0; // only the block box reaches the part
	HitBossBullet();
	EXPECT_EQ(part.life, 16);
	EXPECT_EQ(bul.state, 0u);
}

} // namespace
} // namespace bosstest
