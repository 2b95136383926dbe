// The bullet array and table: spawning into the first free record with the
// table row copied (boxes in world units), refused kinds and directions, the
// counting functions and the kind-to-weapon mapping, and the pass that ends
// bullets without hits.
#include "BulletFixture.h"

#include <cstring>
#include <ostream>

namespace bullettest
{
namespace
{

// Sizes are given in pixels and multiplied by 512 in the test, since the record holds world units:
// an enemy_w of 4 is expected as 2048.
struct RowCase
{
	int kind;
	int damage;
	int hits;
	int range;
	unsigned int bits;
	int enemy_w, enemy_h, block_w, block_h; // pixels
	SIDE_BOX view;                          // pixels
};

// googletest finds this by argument-dependent lookup and calls it when it names a failing
// parameter; without it the message would show the struct's raw bytes.
void PrintTo(const RowCase &c, std::ostream *os)
{
	*os << "kind " << c.kind;
}

class SetBulletRow : public BulletTest, public testing::WithParamInterface<RowCase>
{
};

TEST_P(SetBulletRow, CopiesTheRowWithBoxesInWorldUnits)
{
	const RowCase c = GetParam();

	// A freed record still holding an earlier bullet's values.
	memset(&gBul[0], 0x5A, sizeof(gBul[0]));
	// The fill leaves state nonzero, so it has to be cleared for the spawn to take slot 0. The
	// other fields keep the 0x5A pattern, which is what gives the zero checks below their force: a
	// field SetBullet forgot to reset would show up.
	gBul[0].state = 0;

	// Neither coordinate is a multiple of 512 and one is negative, so rounding to pixels or losing
	// the sign would fail the position checks.
	SetBullet(c.kind, 0x12345, -0x2345, FACING_DOWN);
	const BULLET &b = gBul[0];
	EXPECT_EQ(b.state, static_cast<unsigned int>(STATE_ALIVE));
	EXPECT_EQ(b.bullet_code, c.kind);
	EXPECT_EQ(b.direction, FACING_DOWN);
	EXPECT_EQ(b.x, 0x12345);
	EXPECT_EQ(b.y, -0x2345);
	EXPECT_EQ(b.damage, c.damage);
	EXPECT_EQ(b.hits_left, c.hits);
	EXPECT_EQ(b.range, c.range);
	EXPECT_EQ(b.bullet_bits, c.bits);
	EXPECT_EQ(b.enemy_w, c.enemy_w * 512);
	EXPECT_EQ(b.enemy_h, c.enemy_h * 512);
	EXPECT_EQ(b.block_w, c.block_w * 512);
	EXPECT_EQ(b.block_h, c.block_h * 512);
	EXPECT_EQ(b.view_box.front, c.view.front * 512);
	EXPECT_EQ(b.view_box.top, c.view.top * 512);
	EXPECT_EQ(b.view_box.back, c.view.back * 512);
	EXPECT_EQ(b.view_box.bottom, c.view.bottom * 512);

	// Everything else starts from zero.
	EXPECT_EQ(b.hit_flags, 0u);
	EXPECT_EQ(b.vx, 0);
	EXPECT_EQ(b.vy, 0);
	EXPECT_EQ(b.target_x, 0);
	EXPECT_EQ(b.target_y, 0);
	EXPECT_EQ(b.action_no, 0);
	EXPECT_EQ(b.action_wait, 0);
	EXPECT_EQ(b.anim_wait, 0);
	EXPECT_EQ(b.anim_frame, 0);
	EXPECT_EQ(b.counter1, 0);
	EXPECT_EQ(b.counter2, 0);
	EXPECT_TRUE(SameRect(b.rect, RECT{0, 0, 0, 0}));
}

// The kind alone forms the test name, and names within a suite must be unique, so a kind can have
// only one row here.
INSTANTIATE_TEST_SUITE_P(Rows, SetBulletRow,
	testing::Values(
		RowCase{1, 4, 1, 20, 0x24, 4, 4, 2, 2, {8, 8, 8, 8}},
		RowCase{7, 2, 2, 100, 0x08, 8, 16, 4, 2, {8, 8, 8, 8}},
		RowCase{15, 0, 10, 90, 0x28, 4, 4, 0, 0, {8, 8, 8, 8}},
		RowCase{17, 1, 100, 100, 0x14, 16, 16, 0, 0, {0, 0, 0, 0}},
		RowCase{23, 0, 100, 0, 0x24, 8, 8, 8, 8, {12, 12, 12, 12}},
		RowCase{24, 127, 1, 2, 0x04, 8, 4, 8, 4, {0, 0, 0, 0}},
		RowCase{26, 6, 3, 18, 0x24, 10, 10, 4, 2, {12, 12, 12, 12}},
		RowCase{30, 0, 10, 40, 0x28, 4, 4, 0, 0, {8, 8, 8, 8}},
		RowCase{31, 2, 100, 100, 0x14, 12, 12, 0, 0, {0, 0, 0, 0}},
		RowCase{34, 4, 4, 20, 0x20, 4, 4, 3, 3, {8, 8, 24, 8}},
		RowCase{39, 12, 12, 30, 0x40, 6, 6, 3, 3, {8, 8, 8, 8}},
		RowCase{42, 11, 100, 30, 0x20, 6, 6, 3, 3, {4, 4, 4, 4}},
		RowCase{44, 0, 4, 4, 0x04, 0, 0, 0, 0, {0, 0, 0, 0}},
		RowCase{45, 1, 1, 1, 0x24, 1, 1, 1, 1, {1, 1, 1, 1}}),
	[](const testing::TestParamInfo<RowCase> &info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(BulletTest, SpawnTakesTheFirstFreeRecordAndNothingWhenFull)
{
	SetBullet(1, 0, 0, FACING_LEFT);
	SetBullet(2, 0, 0, FACING_LEFT);
	SetBullet(3, 0, 0, FACING_LEFT);
	// Clearing state is enough to free a record. Slots 0 and 2 stay taken, so kind 4 must land in
	// slot 1 and slot 3 must stay untouched.
	gBul[1].state = 0;
	SetBullet(4, 0, 0, FACING_LEFT);
	EXPECT_EQ(gBul[1].bullet_code, 4);
	EXPECT_EQ(gBul[3].state, 0u);

	// AliveCount is read once, at the start, giving 3; each pass then has to add exactly one
	// bullet. The assertion after the loop stops the test if one did not.
	for (int n = AliveCount(); n < BULLET_MAX; ++n)
		SetBullet(10, 0, 0, FACING_RIGHT);
	ASSERT_EQ(AliveCount(), BULLET_MAX);

	// A 65th bullet replaces nothing.
	SetBullet(44, 7, 7, FACING_UP);
	EXPECT_EQ(AliveCount(), BULLET_MAX);
	EXPECT_EQ(CountBulletNum(44), 0);
	// The first and last slots keep their old kinds, so the refused spawn overwrote neither end of
	// the array.
	EXPECT_EQ(gBul[0].bullet_code, 1);
	EXPECT_EQ(gBul[BULLET_MAX - 1].bullet_code, 10);
}

struct RefusedCase
{
	const char *name;
	int kind;
	int direction;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
	*os << c.name;
}

class SetBulletRefused : public BulletTest, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(SetBulletRefused, TakesNoRecord)
{
	SetBullet(GetParam().kind, 0x1000, 0x1000, GetParam().direction);
	EXPECT_EQ(AliveCount(), 0);
}

// Each case spoils one argument and keeps the other valid, so a refusal can be put down to that
// argument. Direction 256 would become 0 if it were cut to eight bits before the range check.
INSTANTIATE_TEST_SUITE_P(BadArguments, SetBulletRefused,
	testing::Values(
		RefusedCase{"KindMinusOne", -1, FACING_RIGHT},
		RefusedCase{"Kind46", 46, FACING_RIGHT},
		RefusedCase{"KindHuge", 100000, FACING_LEFT},
		RefusedCase{"DirectionMinusOne", 1, -1},
		RefusedCase{"Direction4", 1, 4},
		RefusedCase{"Direction256", 13, 256}),
	[](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(BulletTest, EdgeKindsAndDirectionsAreAccepted)
{
	SetBullet(0, 0, 0, FACING_LEFT);
	SetBullet(45, 0, 0, FACING_DOWN);
	EXPECT_EQ(AliveCount(), 2);
	// Finding kind 45 in slot 1 also shows that kind 0 took a real record in slot 0.
	EXPECT_EQ(gBul[1].bullet_code, 45);
	EXPECT_EQ(gBul[1].direction, FACING_DOWN);
}

struct WeaponCase
{
	int kind;
	int weapon;
};

void PrintTo(const WeaponCase &c, std::ostream *os)
{
	*os << "kind " << c.kind;
}

class KindWeapon : public BulletTest, public testing::WithParamInterface<WeaponCase>
{
};

// Two bullets facing opposite ways show that the count ignores direction. Asking for the weapons
// on either side catches a mapping that is off by one.
TEST_P(KindWeapon, CountsUnderItsWeaponOnly)
{
	const WeaponCase c = GetParam();
	SetBullet(c.kind, 0, 0, FACING_RIGHT);
	SetBullet(c.kind, 0, 0, FACING_LEFT);
	EXPECT_EQ(CountArmsBullet(c.weapon), 2);
	EXPECT_EQ(CountArmsBullet(c.weapon - 1), 0);
	EXPECT_EQ(CountArmsBullet(c.weapon + 1), 0);
	EXPECT_EQ(CountBulletNum(c.kind), 2);

	// Only alive bullets count.
	gBul[0].state = 0;
	EXPECT_EQ(CountArmsBullet(c.weapon), 1);
	EXPECT_EQ(CountBulletNum(c.kind), 1);
}

// The listed pairs follow (kind - 1) / 3 + 1 in integer division: kind 15 gives 14 / 3 + 1 = 5,
// and kind 16 gives 15 / 3 + 1 = 6. Many cases sit at the first or last kind of a group of three,
// where a wrong boundary would show.
INSTANTIATE_TEST_SUITE_P(Kinds, KindWeapon,
	testing::Values(
		WeaponCase{1, 1}, WeaponCase{3, 1}, WeaponCase{4, 2},
		WeaponCase{6, 2}, // also the charge weapon's level-1 shot
		WeaponCase{7, 3}, WeaponCase{12, 4}, WeaponCase{13, 5}, WeaponCase{15, 5},
		WeaponCase{16, 6}, WeaponCase{18, 6}, WeaponCase{19, 7}, WeaponCase{22, 8},
		WeaponCase{24, 8}, WeaponCase{25, 9}, WeaponCase{27, 9}, WeaponCase{28, 10},
		WeaponCase{31, 11}, WeaponCase{34, 12}, WeaponCase{37, 13}, WeaponCase{39, 13},
		WeaponCase{40, 14}, WeaponCase{42, 14}, WeaponCase{43, 15}, WeaponCase{45, 15}),
	[](const testing::TestParamInfo<WeaponCase> &info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(BulletTest, DeleteBulletFreesOnlyThatWeapon)
{
	SetBullet(13, 0, 0, FACING_RIGHT);
	// The other weapon's bullet lies between the two that go, so the deletion must step over it
	// and carry on to slot 2.
	SetBullet(16, 0, 0, FACING_LEFT);
	SetBullet(14, 0, 0, FACING_UP);
	DeleteBullet(5);
	EXPECT_EQ(CountArmsBullet(5), 0);
	EXPECT_EQ(CountArmsBullet(6), 1);
	EXPECT_EQ(AliveCount(), 1);
}

TEST_F(BulletTest, SomeBulletIsActiveForMissilesExplosionsBladesAndEdges)
{
	struct Case
	{
		int kind;
		bool active;
	};
	// The kinds are chosen in neighbouring pairs where the answer flips, such as 12 and 13, 18 and
	// 19, or 33 and 34.
	const Case cases[] = {
		{12, false}, {13, true}, {18, true}, {19, false}, {22, false}, {23, true},
		{24, false}, {25, true}, {27, true}, {28, true}, {33, true}, {34, false}, {45, false}};
	for (const Case &c : cases)
	{
		// Emptying the array puts the new bullet in slot 0, which the freeing step below relies
		// on.
		InitBullet();
		SetBullet(c.kind, 0, 0, FACING_RIGHT);
		EXPECT_EQ(IsActiveSomeBullet(), c.active) << "kind " << c.kind;
		gBul[0].state = 0;
		EXPECT_FALSE(IsActiveSomeBullet()) << "kind " << c.kind << " freed";
	}
}

TEST_F(BulletTest, ClearBulletFreesEveryRecord)
{
	for (int n = 0; n < 10; ++n)
		SetBullet(1, 0, 0, FACING_RIGHT);
	ClearBullet();
	EXPECT_EQ(AliveCount(), 0);
}

TEST_F(BulletTest, NoHitsLeftEndsTheBulletBeforeItsBehaviour)
{
	// A held bubble would burst into a spine when the key is up; with no
	// hits left it just vanishes.
	SetBullet(21, 0x4000, 0x4000, FACING_RIGHT);
	gBul[0].hits_left = 0;
	ActBullet();
	EXPECT_EQ(AliveCount(), 0);
	EXPECT_TRUE(spy->sounds.empty());
	EXPECT_TRUE(spy->carets.empty());
	// An unchanged x, with no sounds or carets, is the sign that the behaviour never ran.
	EXPECT_EQ(gBul[0].x, 0x4000);
}

// Every kind, fired in each direction, ends on its own in open air (the
// held bubble because the key is up); drawing it on the way never leaves
// the bullet sheet.
class EveryKind : public BulletTest, public testing::WithParamInterface<int>
{
};

TEST_P(EveryKind, EndsWithinTwoHundredFramesInEachDirection)
{
	const int kind = GetParam();
	// Relies on the direction constants being consecutive from FACING_LEFT to FACING_DOWN.
	for (int direction = FACING_LEFT; direction <= FACING_DOWN; ++direction)
	{
		InitBullet();
		SetBullet(kind, 0x40000, 0x40000, direction);
		int frames = 0;
		// Slot 0 alone decides when the loop ends; the cap keeps a bullet that never dies from
		// hanging the test, and the check after the loop then reports it.
		while ((gBul[0].state & STATE_ALIVE) && frames < 200)
		{
			ActBullet();
			++frames;
			// Goes over the whole array, so bullets spawned by the first one have their rectangles
			// checked too.
			for (const BULLET &b : gBul)
			{
				if (!(b.state & STATE_ALIVE))
					continue;
				EXPECT_GE(b.rect.left, 0);
				EXPECT_GE(b.rect.top, 0);
				EXPECT_LE(b.rect.right, 320);
				EXPECT_LE(b.rect.bottom, 240);
			}
		}
		EXPECT_FALSE(gBul[0].state & STATE_ALIVE) << "direction " << direction;
	}
}

// testing::Range leaves out its end value, so the last kind run is BULLET_KIND_COUNT - 1. Kind 0
// is not run.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, testing::Range(1, static_cast<int>(BULLET_KIND_COUNT)));

} // namespace
} // namespace bullettest
