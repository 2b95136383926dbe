// NPC behaviours 320 to 339: the riding companion's places and poses and its
// gun's places and shots; the timed bomb's flash, countdown and explosion;
// the spinning projectile's flight and its turn into the homing flyer, and
// its launcher's eight launches; the vertical strike; the scripted character
// in its two variants and its effect; the picture and the fan; the rolling
// spike's ring; the fragment's bounce and spin and the shockwave's throws;
// the strike marker; the blinking effect; the small swimmer's darts and its
// spawner; the hovering character; the flyer and its spawner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Bullet.h"
#include "Frame.h"
#include "Game.h"
#include "KeyControl.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr int MAP_W = 64;
constexpr int MAP_H = 32;
constexpr long long SHOT_KEY = 0x40;

class NpcAct320Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		ASSERT_TRUE(InitMapData2());
		gMap.width = MAP_W;
		gMap.height = MAP_H;
		memset(gMap.tiles, 1, MAP_W * MAP_H);
		InitBullet();
		gFrame.quake = 0;
		gMC.hit_flags = 0;
		gMC.look_up = 0;
		gMC.look_down = 0;
		gMC.anim_frame = 0;
		gMC.hurt_timer = 0;
		gMC.direction = FACING_RIGHT;
		saved_flags = g_GameFlags;
		saved_shot = gKeyShot;
		saved_trg = gKeyTrg;
		saved_key = gKey;
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		gKeyShot = SHOT_KEY;
		gKeyTrg = 0;
		gKey = 0;
	}
	void TearDown() override
	{
		g_GameFlags = saved_flags;
		gKeyShot = saved_shot;
		gKeyTrg = saved_trg;
		gKey = saved_key;
		InitBullet();
		gFrame.quake = 0;
		memset(&gMC, 0, sizeof(gMC));
		EndMapData();
		NpcBehaviourTest::TearDown();
	}

	static unsigned char Tile(int x, int y) { return gMap.tiles[y * MAP_W + x]; }

	std::vector<Spawn> SpawnList(int type) const
	{
		std::vector<Spawn> list;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				list.push_back(s);
		return list;
	}

	static std::vector<const BULLET *> Bullets(int kind)
	{
		std::vector<const BULLET *> list;
		for (const BULLET &b : gBul)
			if ((b.state & STATE_ALIVE) && b.bullet_code == kind)
				list.push_back(&b);
		return list;
	}

	static const CARET *FindCaret(int kind)
	{
		for (const CARET &c : gCrt)
			if (c.state != 0 && c.caret_code == kind)
				return &c;
		return nullptr;
	}

	int saved_flags = 0;
	long long saved_shot = 0, saved_trg = 0, saved_key = 0;
};

// --- 320, the riding companion ------------------------------------------------

// Its first frame puts it on the player and spawns its gun at the map's
// origin with itself as the parent, from slot 0x100.
TEST_F(NpcAct320Test, CompanionStartsOnThePlayerAndSpawnsItsGun)
{
	gMC.x = X0 + 0x8000;
	gMC.y = Y0 - 0x4000;
	gMC.hit_flags = HIT_FLOOR;
	gMC.look_up = 1; // its aim point is then the player's x: it stays there
	NPCHAR *npc = Make(320);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->x, gMC.x);
	const std::vector<Spawn> guns = SpawnList(321);
	ASSERT_EQ(guns.size(), 1u);
	EXPECT_EQ(guns[0].x, 0);
	EXPECT_EQ(guns[0].y, 0);
	EXPECT_EQ(guns[0].direction, 0);
	EXPECT_EQ(guns[0].parent, npc);
	EXPECT_EQ(guns[0].start, 0x100);
	Run(npc, 5);
	EXPECT_EQ(SpawnsOf(321), 1) << "one gun only";
}

// Its aim point and pose by the player's floor, looks and facing; it moves
// half the way there (truncating toward zero) and its picture follows the
// player's facing.
TEST_F(NpcAct320Test, CompanionAimsByThePlayersStance)
{
	const struct
	{
		const char *name;
		bool floor;
		int look_up, look_down, facing;
		int tx, ty, pose;
		RECT rect;
	} cases[] = {
		{"floor, facing right: behind", true, 0, 0, FACING_RIGHT, -0xE00, -0x600, 0, {16, 96, 32, 112}},
		{"floor, facing left: behind", true, 0, 0, FACING_LEFT, 0xE00, -0x600, 0, {16, 112, 32, 128}},
		{"floor, looking up: above", true, 1, 0, FACING_RIGHT, 0, -0x1400, 1, {48, 96, 64, 112}},
		{"floor, looking down: behind", true, 0, 1, FACING_LEFT, 0xE00, -0x600, 0, {16, 112, 32, 128}},
		{"air, looking up: below", false, 1, 0, FACING_RIGHT, 0, 0x1000, 2, {96, 96, 112, 112}},
		{"air, looking up and down: below", false, 1, 1, FACING_LEFT, 0, 0x1000, 2, {96, 112, 112, 128}},
		{"air, looking down: above", false, 0, 1, FACING_LEFT, 0, -0x1000, 1, {48, 112, 64, 128}},
		{"air, no look: behind", false, 0, 0, FACING_RIGHT, -0xE00, -0x600, 0, {16, 96, 32, 112}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		gMC.x = X0 + 0x3001;
		gMC.y = Y0 - 0x2001;
		gMC.hit_flags = c.floor ? static_cast<unsigned int>(HIT_FLOOR) : 0u;
		gMC.look_up = static_cast<unsigned char>(c.look_up);
		gMC.look_down = static_cast<unsigned char>(c.look_down);
		gMC.direction = c.facing;
		NPCHAR *npc = Make(320, FACING_LEFT, 1);
		Run(npc);
		const int tx = gMC.x + c.tx, ty = gMC.y + c.ty;
		EXPECT_EQ(npc->target_x, tx);
		EXPECT_EQ(npc->target_y, ty);
		EXPECT_EQ(npc->anim_frame, c.pose);
		EXPECT_EQ(npc->x, X0 + (tx - X0) / 2);
		EXPECT_EQ(npc->y, Y0 + (ty - Y0) / 2);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Half the way is truncated toward zero both ways, and it bobs 0x200 up on
// the player's odd walking frames.
TEST_F(NpcAct320Test, CompanionHalvesTowardZeroAndBobsWithTheWalk)
{
	// The aim point's offset from the companion (behind a player who faces
	// right on a floor), the player's walking frame, where it ends.
	const struct
	{
		int dx, dy, player_frame, x, y;
	} cases[] = {{-0x1001, 0x601, 0, X0 - 0x800, Y0 + 0x300}, {0x1001, -0x601, 0, X0 + 0x800, Y0 - 0x300},
		{0, 0, 1, X0, Y0 - 0x200}, {0, 0, 2, X0, Y0}, {0x400, 0x400, 3, X0 + 0x200, Y0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " frame " << c.player_frame);
		gMC.x = X0 + c.dx + 0xE00;
		gMC.y = Y0 + c.dy + 0x600;
		gMC.hit_flags = HIT_FLOOR;
		gMC.direction = FACING_RIGHT;
		gMC.anim_frame = c.player_frame;
		NPCHAR *npc = Make(320, FACING_LEFT, 1);
		Run(npc);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->y, c.y);
	}
}

// --- 321, the companion's gun -------------------------------------------------

// Its place and its shot's direction by its rider's pose and the player's
// facing; a shot starts at the rider's position (not the gun's) with caret
// 3 there and sound 117. An unknown pose leaves it where it is, shooting
// left, and draws nothing.
TEST_F(NpcAct320Test, GunTakesItsPlaceAndFiresFromTheRider)
{
	const struct
	{
		int pose, facing, dx, dy, shot;
		RECT rect;
	} cases[] = {{1, FACING_RIGHT, 0, -0x1400, FACING_UP, {152, 152, 168, 168}},
		{2, FACING_LEFT, 0, 0x1400, FACING_DOWN, {168, 168, 184, 184}},
		{0, FACING_LEFT, 0x1000, 0, FACING_RIGHT, {136, 168, 152, 184}},
		{0, FACING_RIGHT, -0x1000, 0, FACING_LEFT, {136, 152, 152, 168}}, {7, FACING_RIGHT, 0, 0, FACING_LEFT, {0, 0, 0, 0}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "pose " << c.pose << " facing " << c.facing);
		InitBullet();
		InitCaret();
		sounds->clear();
		NPCHAR *rider = Make(320, FACING_LEFT, 1, 170);
		rider->x = X0 + 0x10000;
		rider->y = Y0 + 0x6000;
		rider->anim_frame = c.pose;
		NPCHAR *gun = Make(321, FACING_LEFT, 0, 300);
		gun->parent = rider;
		gMC.direction = c.facing;
		gKeyTrg = SHOT_KEY;
		Run(gun);
		const int x = c.pose == 7 ? X0 : rider->x + c.dx;
		const int y = c.pose == 7 ? Y0 : rider->y + c.dy;
		EXPECT_EQ(gun->x, x);
		EXPECT_EQ(gun->y, y);
		EXPECT_EQ(gun->anim_frame, c.pose);
		EXPECT_TRUE(RectIs(gun->rect, c.rect));
		const std::vector<const BULLET *> shots = Bullets(43);
		ASSERT_EQ(shots.size(), 1u);
		EXPECT_EQ(shots[0]->x, rider->x);
		EXPECT_EQ(shots[0]->y, rider->y);
		EXPECT_EQ(shots[0]->direction, c.shot);
		const CARET *flash = FindCaret(3);
		ASSERT_NE(flash, nullptr);
		EXPECT_EQ(flash->x, rider->x);
		EXPECT_EQ(flash->y, rider->y);
		EXPECT_EQ(SoundsOf(117), 1);
	}
}

// It fires only on a new press of the shot key, only while the player has
// control, and only while fewer than two of its bullets fly.
TEST_F(NpcAct320Test, GunFiresOnANewPressWithControlAndAtMostTwoShots)
{
	const struct
	{
		const char *name;
		int flags;
		long long trg, held;
		int flying, shots_after;
	} cases[] = {{"new press", GAMEFLAG_PLAYER_CONTROL, SHOT_KEY, SHOT_KEY, 0, 1},
		{"one flying", GAMEFLAG_PLAYER_CONTROL, SHOT_KEY, SHOT_KEY, 1, 2},
		{"two flying", GAMEFLAG_PLAYER_CONTROL, SHOT_KEY, SHOT_KEY, 2, 2},
		{"held, not new", GAMEFLAG_PLAYER_CONTROL, 0, SHOT_KEY, 0, 0},
		{"another key", GAMEFLAG_PLAYER_CONTROL, SHOT_KEY << 1, SHOT_KEY << 1, 0, 0},
		{"no control", GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING, SHOT_KEY, SHOT_KEY, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		InitBullet();
		sounds->clear();
		for (int i = 0; i < c.flying; ++i)
			SetBullet(43, 0, 0, FACING_LEFT);
		NPCHAR *rider = Make(320, FACING_LEFT, 1, 170);
		NPCHAR *gun = Make(321, FACING_LEFT, 0, 300);
		gun->parent = rider;
		g_GameFlags = c.flags;
		gKeyTrg = c.trg;
		gKey = c.held;
		Run(gun);
		EXPECT_EQ(static_cast<int>(Bullets(43).size()), c.shots_after);
		EXPECT_EQ(SoundsOf(117), c.shots_after > c.flying ? 1 : 0);
	}
}

// Through the engine's pass: the companion from an entity slot spawns its
// gun in a later slot, which takes its place in the same frame; a new press
// of the shot key then fires from the companion, toward the player's back.
TEST_F(NpcAct320Test, CompanionAndGunRideTogetherThroughTheEngine)
{
	gMC.x = X0;
	gMC.y = Y0;
	gMC.hit_flags = HIT_FLOOR;
	gMC.direction = FACING_LEFT;
	NPCHAR *rider = Place(170, 320, 0, 0);
	ActNpChar();
	NPCHAR *gun = &gNPC[256];
	ASSERT_TRUE(gun->state & STATE_ALIVE);
	ASSERT_EQ(gun->npc_code, 321);
	EXPECT_EQ(gun->parent, rider);
	// Behind the player: half way from his position to 0xE00 behind him.
	EXPECT_EQ(rider->x, X0 + 0xE00 / 2);
	EXPECT_EQ(rider->y, Y0 - 0x600 / 2);
	EXPECT_EQ(gun->x, rider->x + 0x1000);
	EXPECT_EQ(gun->y, rider->y);
	EXPECT_TRUE(RectIs(gun->rect, {136, 168, 152, 184}));
	EXPECT_TRUE(Bullets(43).empty());

	gKeyTrg = SHOT_KEY;
	ActNpChar();
	const std::vector<const BULLET *> shots = Bullets(43);
	ASSERT_EQ(shots.size(), 1u);
	EXPECT_EQ(shots[0]->x, rider->x);
	EXPECT_EQ(shots[0]->y, rider->y);
	EXPECT_EQ(shots[0]->direction, FACING_RIGHT);
	EXPECT_EQ(SpawnsOf(321), 1);
}

// Without a rider, or with one that is gone, it stays where it is and never
// fires.
TEST_F(NpcAct320Test, GunWithoutALiveRiderDoesNothing)
{
	for (const bool gone : {false, true})
	{
		SCOPED_TRACE(gone ? "rider gone" : "no rider");
		InitBullet();
		NPCHAR *rider = Make(320, FACING_LEFT, 1, 170);
		rider->x = X0 + 0x10000;
		NPCHAR *gun = Make(321, FACING_LEFT, 0, 300);
		gun->parent = gone ? rider : nullptr;
		if (gone)
			rider->state = 0;
		gKeyTrg = SHOT_KEY;
		Run(gun, 3);
		EXPECT_EQ(gun->x, X0);
		EXPECT_EQ(gun->y, Y0);
		EXPECT_TRUE(Bullets(43).empty());
		EXPECT_TRUE(RectIs(gun->rect, {0, 0, 0, 0}));
	}
}

// --- 322, the timed bomb -------------------------------------------------------

// It moves half a tile down (direction 0) or right (any other) once, and
// while hurt it flashes by counter1 / 2; unhurt it shows frame 0.
TEST_F(NpcAct320Test, BombSettlesAndFlashesWhileHurt)
{
	const struct
	{
		int direction, x, y;
	} cases[] = {{FACING_LEFT, X0, Y0 + 0x1000}, {FACING_RIGHT, X0 + 0x1000, Y0}, {FACING_UP, X0 + 0x1000, Y0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(322, c.direction);
		npc->life = 1000;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		Run(npc, 2);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->y, c.y);
		EXPECT_TRUE(RectIs(npc->rect, {272, 216, 296, 240}));
		npc->hurt_timer = 16;
		std::vector<int> frames;
		for (int i = 0; i < 4; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 0}));
		EXPECT_TRUE(RectIs(npc->rect, {272, 216, 296, 240}));
		Run(npc, 2);
		EXPECT_TRUE(RectIs(npc->rect, {296, 216, 320, 240})) << "counter1 6";
		npc->hurt_timer = 0;
		Run(npc);
		EXPECT_EQ(npc->counter1, 0);
		EXPECT_TRUE(RectIs(npc->rect, {272, 216, 296, 240}));
	}
}

// Below life 969 (969 itself is not) it arms at once, even on its first
// frame: sound 22, no longer shootable but blocking shots, the countdown
// picture and the first digit in the same frame.
TEST_F(NpcAct320Test, BombArmsBelowItsLifeThreshold)
{
	const struct
	{
		int life, action;
		bool armed;
	} cases[] = {{969, 1, false}, {968, 1, true}, {968, 0, true}, {500, 0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life " << c.life << " state " << c.action);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(322, FACING_LEFT, c.action);
		npc->life = c.life;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.armed ? 2 : 1);
		EXPECT_EQ(SoundsOf(22), c.armed ? 1 : 0);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, !c.armed);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0, c.armed);
		EXPECT_EQ(SpawnsOf(207), c.armed ? 1 : 0);
		if (c.armed)
		{
			EXPECT_TRUE(RectIs(npc->rect, {160, 216, 184, 240}));
		}
	}
}

// The countdown: digits 0 to 4 (by direction) 0x800 to its right from slot
// 0x180 at its frames 0, 50, 100, 150 and 200; at 250 the explosion: damage
// 12 within 0x6000 each way, sound 26, 40 puffs and the explosion caret,
// quake 10, the two tiles beside it along its axis cleared, and the
// engine's death.
TEST_F(NpcAct320Test, BombCountsDownAndBlowsTwoTilesAway)
{
	const struct
	{
		int direction;
		int tile_a[2], tile_b[2], kept[2];
	} cases[] = {{FACING_LEFT, {32, 24}, {32, 25}, {33, 24}}, {FACING_RIGHT, {32, 24}, {33, 24}, {32, 25}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		memset(gMap.tiles, 1, MAP_W * MAP_H);
		InitNpChar();
		InitCaret();
		spawns->clear();
		sounds->clear();
		gFrame.quake = 0;
		NPCHAR *npc = Make(322, c.direction);
		npc->life = 1000;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		Run(npc);
		npc->life = 900;
		Run(npc, 250);
		const std::vector<Spawn> digits = SpawnList(207);
		ASSERT_EQ(digits.size(), 5u);
		for (int i = 0; i < 5; ++i)
		{
			EXPECT_EQ(digits[i].direction, i);
			EXPECT_EQ(digits[i].x, npc->x + 0x800);
			EXPECT_EQ(digits[i].y, npc->y);
			EXPECT_EQ(digits[i].start, 0x180);
		}
		EXPECT_EQ(npc->state & NPC_STATE_KILLED, 0) << "not yet at frame 249";
		EXPECT_EQ(SoundsOf(26), 0);
		Run(npc);
		EXPECT_NE(npc->state & NPC_STATE_KILLED, 0);
		EXPECT_EQ(npc->contact_damage, 12);
		EXPECT_EQ(npc->hit_box.front, 0x6000);
		EXPECT_EQ(npc->hit_box.top, 0x6000);
		EXPECT_EQ(npc->hit_box.back, 0x6000);
		EXPECT_EQ(npc->hit_box.bottom, 0x6000);
		EXPECT_EQ(SoundsOf(26), 1);
		EXPECT_EQ(gFrame.quake, 10);
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 40);
		EXPECT_EQ(Carets(12), 1);
		EXPECT_EQ(Tile(c.tile_a[0], c.tile_a[1]), 0);
		EXPECT_EQ(Tile(c.tile_b[0], c.tile_b[1]), 0);
		EXPECT_EQ(Tile(c.kept[0], c.kept[1]), 1);
		Run(npc, 60);
		EXPECT_EQ(SpawnsOf(207), 5);
		EXPECT_EQ(SoundsOf(26), 1) << "it explodes once";
	}
}

// The digits come at the countdown's frames 0, 50, 100, 150 and 200 only: a
// countdown whose wait starts below 0 shows none until its frame 0, and the
// first digit then is still digit 0.
TEST_F(NpcAct320Test, BombShowsDigitsOnlyAtItsFiveCountdownFrames)
{
	NPCHAR *npc = Make(322, FACING_LEFT, 2);
	npc->action_wait = -100;
	Run(npc, 100);
	EXPECT_EQ(SpawnsOf(207), 0) << "waits -100 to -1";
	Run(npc);
	const std::vector<Spawn> digits = SpawnList(207);
	ASSERT_EQ(digits.size(), 1u);
	EXPECT_EQ(digits[0].direction, 0);
	EXPECT_TRUE(RectIs(npc->rect, {160, 216, 184, 240}));
}

// --- 323, the spinning projectile, and 324, its launcher ---------------------

// It flies at 0x600 along its direction and spins every 4 frames; the map
// reaches it from its 16th frame on.
TEST_F(NpcAct320Test, ProjectileFliesAlongItsDirection)
{
	const struct
	{
		int direction, vx, vy;
	} cases[] = {{FACING_LEFT, -0x600, 0}, {FACING_UP, 0, -0x600}, {FACING_RIGHT, 0x600, 0}, {FACING_DOWN, 0, 0x600}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		gMC.x = X0 + (c.vx <= 0 ? -FAR : FAR);
		gMC.y = Y0 + (c.vy <= 0 ? -FAR : FAR);
		NPCHAR *npc = Make(323, c.direction);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
		EXPECT_TRUE(RectIs(npc->rect, {216, 32, 232, 56}));
		Run(npc, 3);
		EXPECT_TRUE(RectIs(npc->rect, {232, 32, 248, 56})) << "the second frame from the fourth on";
		Run(npc, 11);
		EXPECT_NE(npc->attr_bits & NPC_ATTR_NO_MAP, 0) << "15 frames";
		Run(npc);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_NO_MAP, 0) << "16 frames";
		Run(npc, 84);
		EXPECT_EQ(npc->npc_code, 323) << "it never came near the player";
		EXPECT_EQ(npc->x, X0 + 100 * c.vx);
		EXPECT_EQ(npc->y, Y0 + 100 * c.vy);
	}
}

// Near the player along its path (bounds included), from its 21st frame
// on, it becomes the homing flyer in its chasing state: type 309, state 11,
// damage 5, shootable, on the map, a view box 8 pixels high above it, frame
// 0 of its own list.
TEST_F(NpcAct320Test, ProjectileTurnsIntoTheFlyerNearThePlayer)
{
	const struct
	{
		int direction;
		int px, py; // the player's place relative to its position after 21 frames
		int turn_frame;
	} cases[] = {{FACING_LEFT, -0x4000, 0, 21}, {FACING_LEFT, -0x4001, 0, 22}, {FACING_UP, 0, -0x4000, 21},
		{FACING_UP, 0, -0x4001, 22}, {FACING_RIGHT, 0x4000, 0, 21}, {FACING_RIGHT, 0x4001, 0, 22},
		{FACING_DOWN, 0, 0x4000, 21}, {FACING_DOWN, 0, 0x4001, 22}, {FACING_LEFT, 0x10000, 0, 21}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player " << c.px << ", " << c.py);
		const int step_x = c.direction == FACING_LEFT ? -0x600 : (c.direction == FACING_RIGHT ? 0x600 : 0);
		const int step_y = c.direction == FACING_UP ? -0x600 : (c.direction == FACING_DOWN ? 0x600 : 0);
		gMC.x = X0 + 21 * step_x + c.px;
		gMC.y = Y0 + 21 * step_y + c.py;
		NPCHAR *npc = Make(323, c.direction);
		npc->attr_bits = NPC_ATTR_NO_MAP;
		int turned = 0;
		for (int frame = 1; frame <= 30 && turned == 0; ++frame)
		{
			Run(npc);
			if (npc->npc_code == 309)
				turned = frame;
		}
		EXPECT_EQ(turned, c.turn_frame);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->contact_damage, 5);
		EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_NO_MAP, 0);
		EXPECT_EQ(npc->view_box.top, 0x1000);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_TRUE(RectIs(npc->rect, {216, 32, 232, 56}));
	}
}

// Meeting anything solid turns it at once, whatever its age; the script's
// state 10 turns it too.
TEST_F(NpcAct320Test, ProjectileTurnsWhereItMeetsAWallOrWhenTold)
{
	const struct
	{
		int action;
		unsigned int hit;
		int frames;
	} cases[] = {{1, HIT_WALL_LEFT, 1}, {1, HIT_CEILING, 1}, {1, HIT_CEIL_RISE, 1}, {10, 0, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.action << " hit " << c.hit);
		NPCHAR *npc = Make(323, FACING_LEFT, c.action);
		npc->hit_flags = c.hit;
		npc->action_wait = 2;
		npc->anim_frame = 3;
		npc->vx = -0x600;
		Run(npc, c.frames);
		// State 1 moves before it turns; the script's turn does not move.
		EXPECT_EQ(npc->x, c.action == 1 ? X0 - 0x600 : X0);
		EXPECT_EQ(npc->npc_code, 309);
		EXPECT_EQ(npc->action_no, 11);
		EXPECT_EQ(npc->anim_frame, 0);
		EXPECT_TRUE(RectIs(npc->rect, {216, 32, 232, 56}));
	}
}

// Told to launch (state 10) it sends eight projectiles in its direction, at
// its frames 1, 51, ... 351, and waits again from 352.
TEST_F(NpcAct320Test, LauncherSendsEightProjectiles)
{
	NPCHAR *npc = Make(324, FACING_RIGHT, 10);
	std::vector<int> at;
	for (int frame = 0; frame < 500; ++frame)
	{
		const size_t before = spawns->size();
		Run(npc);
		if (spawns->size() != before)
			at.push_back(npc->action_wait);
	}
	EXPECT_EQ(at, (std::vector<int>{1, 51, 101, 151, 201, 251, 301, 351}));
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->action_wait, 352);
	for (const Spawn &s : SpawnList(323))
	{
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0);
		EXPECT_EQ(s.direction, FACING_RIGHT);
	}
	EXPECT_EQ(SpawnsOf(323), 8);
	EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
}

// --- 325, the vertical strike ----------------------------------------------------

// A warning of sound 29 that cycles its three frames one a frame for 50
// frames; then the strike: sound 101, damage 10, the explosion caret 0xA800
// below it, frames 3 to 6 three frames each, then it is gone.
TEST_F(NpcAct320Test, StrikeWarnsThenFallsAndEnds)
{
	NPCHAR *npc = Make(325);
	Run(npc);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_TRUE(RectIs(npc->rect, {272, 96, 304, 128}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {240, 128, 272, 160}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {240, 96, 272, 128}));
	Run(npc, 47);
	EXPECT_EQ(npc->action_no, 1) << "50 frames of warning";
	EXPECT_EQ(npc->contact_damage, 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->contact_damage, 10);
	EXPECT_EQ(npc->view_box.front, 0x1000);
	EXPECT_EQ(npc->view_box.top, 0x1800);
	EXPECT_EQ(SoundsOf(101), 1);
	const CARET *boom = FindCaret(12);
	ASSERT_NE(boom, nullptr);
	EXPECT_EQ(boom->x, X0);
	EXPECT_EQ(boom->y, Y0 + 0xA800);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 3) << "three puffs exactly there";
	const RECT strike[] = {{240, 0, 256, 96}, {256, 0, 272, 96}, {272, 0, 288, 96}, {288, 0, 304, 96}};
	for (int i = 0; i < 12; ++i)
	{
		if (i > 0)
			Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, strike[i / 3])) << "strike frame " << i;
	}
	EXPECT_NE(npc->state, 0);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// --- 326, the scripted character, and 327, its effect ------------------------

// Both variants through their whole scene: the blink, the shake, the wait
// (20 frames longer for the second), the drop and the effect above it, the
// last two poses and the blink of its end.
TEST_F(NpcAct320Test, ScriptedCharacterPlaysItsScene)
{
	const struct
	{
		int direction;
		int blink_on, blink_off, wait15, effect_dy;
		RECT idle, blink, shake2, shake3, pose4, pose6, pose7;
	} cases[] = {{FACING_LEFT, 30, 40, 41, -0x2000, {0, 128, 16, 152}, {16, 128, 32, 152}, {32, 128, 48, 152},
					 {48, 128, 64, 152}, {64, 128, 80, 152}, {96, 128, 112, 152}, {112, 128, 128, 152}},
		{FACING_RIGHT, 50, 60, 61, -0x1000, {128, 128, 144, 152}, {144, 128, 160, 152}, {160, 128, 176, 152},
			{176, 128, 192, 152}, {192, 128, 208, 152}, {224, 128, 240, 152}, {32, 152, 48, 176}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		NPCHAR *npc = Make(326, c.direction);
		Run(npc);
		EXPECT_EQ(npc->x, X0 + 0x2000);
		EXPECT_EQ(npc->y, Y0 - 0x1000);
		EXPECT_TRUE(RectIs(npc->rect, c.idle));
		Run(npc, c.blink_on - 2);
		EXPECT_TRUE(RectIs(npc->rect, c.idle));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.blink)) << "frame " << c.blink_on;
		Run(npc, c.blink_off - c.blink_on - 1);
		EXPECT_TRUE(RectIs(npc->rect, c.blink));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.idle)) << "frame " << c.blink_off;
		Run(npc, 80 - c.blink_off);
		EXPECT_EQ(npc->action_no, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 10) << "81 frames";

		// The shake: frame 3, 3, 2, 2, ... by (action_wait / 2).
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.shake3));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.shake2));
		Run(npc, 48);
		EXPECT_EQ(npc->action_no, 10);
		Run(npc);
		EXPECT_EQ(npc->action_no, 15);
		EXPECT_TRUE(RectIs(npc->rect, c.pose4));
		Run(npc, c.wait15 - 1);
		EXPECT_EQ(npc->action_no, 15);
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);

		// The drop: gravity 0x40 capped at 0x5FF, for 51 frames.
		const int y0 = npc->y;
		Run(npc);
		EXPECT_EQ(npc->vy, 0x40);
		EXPECT_EQ(npc->y, y0 + 0x40);
		Run(npc, 49);
		EXPECT_EQ(npc->vy, 0x5FF);
		EXPECT_EQ(SpawnsOf(327), 0);
		Run(npc);
		EXPECT_EQ(npc->action_no, 30);
		EXPECT_TRUE(RectIs(npc->rect, c.pose6));
		const std::vector<Spawn> effects = SpawnList(327);
		ASSERT_EQ(effects.size(), 1u);
		EXPECT_EQ(effects[0].x, npc->x);
		EXPECT_EQ(effects[0].y, npc->y + c.effect_dy);
		EXPECT_EQ(effects[0].parent, npc);
		Run(npc, 29);
		EXPECT_TRUE(RectIs(npc->rect, c.pose6));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.pose7));
		Run(npc, 10);
		EXPECT_EQ(npc->action_no, 40);
		Run(npc);
		EXPECT_EQ(npc->action_no, 41);
		EXPECT_EQ(npc->action_wait, 1);
		EXPECT_TRUE(RectIs(npc->rect, c.idle));
		Run(npc, 29);
		EXPECT_TRUE(RectIs(npc->rect, c.blink)) << "at 30";
		Run(npc, 10);
		EXPECT_TRUE(RectIs(npc->rect, c.idle)) << "at 40";
	}
}

// The effect rises 0x400 a frame for three frames; when its character shows
// its last pose it trembles by a pixel about that place until its 48th
// frame, then rests there, and is gone after its 70th frame.
TEST_F(NpcAct320Test, EffectRisesTremblesAndEnds)
{
	NPCHAR *mother = Make(326, FACING_LEFT, 30, 200);
	NPCHAR *npc = Make(327);
	npc->parent = mother;
	Run(npc, 5);
	EXPECT_EQ(npc->y, Y0 - 0xC00);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_TRUE(RectIs(npc->rect, {240, 80, 256, 96}));
	mother->anim_frame = 7;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->target_x, X0);
	EXPECT_EQ(npc->target_y, Y0 - 0xC00);
	EXPECT_TRUE(RectIs(npc->rect, {256, 80, 272, 96}));
	bool moved = false;
	for (int wait = 7; wait < 48; ++wait)
	{
		Run(npc);
		EXPECT_LE(std::abs(npc->x - X0), 0x200);
		EXPECT_LE(std::abs(npc->y - (Y0 - 0xC00)), 0x200);
		EXPECT_EQ((npc->x - X0) % 0x200, 0);
		moved = moved || npc->x != X0 || npc->y != Y0 - 0xC00;
	}
	EXPECT_TRUE(moved);
	Run(npc);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0 - 0xC00);
	Run(npc, 22);
	EXPECT_NE(npc->state, 0) << "70 frames";
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// Its tremble draws its x offset first, then its y offset, one Random(-1, 1)
// each, in pixels.
TEST_F(NpcAct320Test, EffectTrembleDrawsXThenY)
{
	unsigned int seed = 1;
	int dx = 0, dy = 0;
	for (;; ++seed)
	{
		msvc_srand(seed);
		dx = Random(-1, 1);
		dy = Random(-1, 1);
		if (dx != dy)
			break;
	}
	NPCHAR *npc = Make(327, FACING_LEFT, 1);
	npc->target_x = X0 + 0x4000;
	npc->target_y = Y0 - 0x4000;
	msvc_srand(seed);
	Run(npc);
	EXPECT_EQ(npc->x, X0 + 0x4000 + dx * 0x200);
	EXPECT_EQ(npc->y, Y0 - 0x4000 + dy * 0x200);
}

// Without a character it only rises, and still ends after 70 frames.
TEST_F(NpcAct320Test, EffectWithoutACharacterEndsAlone)
{
	NPCHAR *npc = Make(327);
	Run(npc, 70);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->y, Y0 - 0xC00);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// --- 328 and 329 ----------------------------------------------------------------

// The picture's one rect, and the fan's two by (anim_wait / 2).
TEST_F(NpcAct320Test, PictureAndFan)
{
	NPCHAR *picture = Make(328, FACING_RIGHT, 0, 170);
	Run(picture);
	EXPECT_TRUE(RectIs(picture->rect, {96, 0, 128, 48}));

	NPCHAR *fan = Make(329, FACING_LEFT, 0, 171);
	const RECT a = {64, 0, 80, 16}, b = {48, 0, 64, 16};
	const RECT expected[] = {a, b, b, a, a, b};
	for (const RECT &r : expected)
	{
		Run(fan);
		EXPECT_TRUE(RectIs(fan->rect, r));
	}
}

// --- 330, the rolling spike ------------------------------------------------------

// It clears the tile it starts on (with three puffs from slot 0) and starts
// along the floor to the left (direction 0) or along the ceiling to the
// right (any other).
TEST_F(NpcAct320Test, SpikeClearsItsTileAndPicksItsSide)
{
	const struct
	{
		int direction, state;
	} cases[] = {{FACING_LEFT, 10}, {FACING_RIGHT, 30}, {FACING_UP, 30}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		memset(gMap.tiles, 1, MAP_W * MAP_H);
		spawns->clear();
		NPCHAR *npc = Make(330, c.direction);
		Run(npc);
		EXPECT_EQ(Tile(X0 / 0x2000, Y0 / 0x2000), 0);
		EXPECT_EQ(Tile(X0 / 0x2000 + 1, Y0 / 0x2000), 1);
		EXPECT_EQ(npc->action_no, c.state);
		// Its set-up frame picks the side and does not roll yet.
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->vy, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
		const std::vector<Spawn> smoke = SpawnList(NPC_TYPE_SMOKE);
		ASSERT_EQ(smoke.size(), 3u);
		EXPECT_EQ(smoke[0].x, X0);
		EXPECT_EQ(smoke[0].y, Y0);
		EXPECT_EQ(smoke[0].start, 0);
	}
}

// Round the ring: each side's acceleration, the other speed held at 0, the
// speed capped at 0x400, and the wall that sends it on.
TEST_F(NpcAct320Test, SpikeRollsRoundTheRing)
{
	const struct
	{
		int state;
		unsigned int wall, other_wall;
		int vx, vy, next;
	} cases[] = {{10, HIT_WALL_LEFT, HIT_CEILING, -0x40, 0, 20}, {20, HIT_CEILING, HIT_WALL_RIGHT, 0, -0x40, 30},
		{30, HIT_WALL_RIGHT, HIT_FLOOR, 0x40, 0, 40}, {40, HIT_FLOOR, HIT_WALL_LEFT, 0, 0x40, 10}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		NPCHAR *npc = Make(330, FACING_LEFT, c.state);
		npc->vx = c.vx == 0 ? 0x300 : 0;
		npc->vy = c.vy == 0 ? 0x300 : 0;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 + c.vy);
		npc->hit_flags = c.other_wall;
		Run(npc, 20);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->vx, c.vx * 16);
		EXPECT_EQ(npc->vy, c.vy * 16);
		npc->hit_flags = c.wall;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
	}
}

// --- 331, the fragment, and 332, the shockwave ----------------------------------

// It falls (0x40 a frame), bounces once off the floor at -0x1C0 without
// gravity in that frame, and at the next floor leaves caret 2 and is gone,
// having moved once more.
TEST_F(NpcAct320Test, FragmentBouncesOnceThenEnds)
{
	NPCHAR *npc = Make(331);
	npc->vx = 0x100;
	Run(npc);
	EXPECT_EQ(npc->vy, 0x40);
	EXPECT_EQ(npc->x, X0 + 0x100);
	EXPECT_EQ(npc->y, Y0 + 0x40);
	Run(npc, 30);
	EXPECT_EQ(npc->vy, 0x5FF);
	npc->hit_flags = HIT_FLOOR;
	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->vy, -0x1C0);
	EXPECT_EQ(npc->y, y - 0x1C0);
	npc->hit_flags = 0;
	Run(npc);
	EXPECT_EQ(npc->vy, -0x1C0 + 0x40);
	npc->hit_flags = HIT_FLOOR;
	const int x = npc->x;
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(npc->x, x + 0x100);
	const CARET *end = FindCaret(CARET_PROJECTILE_END);
	ASSERT_NE(end, nullptr);
	EXPECT_EQ(end->x, x);
}

// It spins every 4 frames, forward for direction 0 and backward otherwise.
TEST_F(NpcAct320Test, FragmentSpinsByItsDirection)
{
	const struct
	{
		int direction;
		std::vector<int> frames;
	} cases[] = {{FACING_LEFT, {1, 2, 3, 0, 1}}, {FACING_RIGHT, {3, 2, 1, 0, 3}}};
	const RECT list[] = {{288, 80, 304, 96}, {304, 80, 320, 96}, {288, 96, 304, 112}, {304, 96, 320, 112}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(331, c.direction);
		Run(npc, 3);
		EXPECT_TRUE(RectIs(npc->rect, list[0]));
		for (int frame : c.frames)
		{
			Run(npc);
			EXPECT_EQ(npc->anim_frame, frame);
			EXPECT_TRUE(RectIs(npc->rect, list[frame]));
			Run(npc, 3);
		}
	}
}

// The shockwave: sound 44, 0x400 along its direction, a fragment every 6
// frames from its first (thrown its way at 0x100 to 0x400 in steps of 0x40,
// up at 0x400, direction 0) with sound 12; a wall on either side ends it.
TEST_F(NpcAct320Test, ShockwaveRunsAndThrowsFragments)
{
	const struct
	{
		int direction, vx, sign;
	} cases[] = {{FACING_LEFT, -0x400, -1}, {FACING_RIGHT, 0x400, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(332, c.direction);
		Run(npc);
		EXPECT_EQ(SoundsOf(44), 1);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(SpawnsOf(331), 1);
		Run(npc, 12);
		EXPECT_EQ(npc->x, X0 + 13 * c.vx);
		const std::vector<Spawn> fragments = SpawnList(331);
		ASSERT_EQ(fragments.size(), 3u) << "frames 1, 7 and 13";
		EXPECT_EQ(SoundsOf(12), 3);
		for (const Spawn &s : fragments)
		{
			EXPECT_GE(s.vx * c.sign, 0x100);
			EXPECT_LE(s.vx * c.sign, 0x400);
			EXPECT_EQ(s.vx % 0x40, 0);
			EXPECT_EQ(s.vy, -0x400);
			EXPECT_EQ(s.direction, 0);
			EXPECT_EQ(s.start, 0x100);
		}
		EXPECT_TRUE(RectIs(npc->rect, {144, 96, 168, 120}));
		npc->hit_flags = c.direction == FACING_LEFT ? HIT_WALL_LEFT : HIT_WALL_RIGHT;
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// --- 333, the strike marker --------------------------------------------------------

// It shows at the player's height with sound 103, blinking in pairs of
// frames; direction 0 calls the lightning strike down on its spawn point at
// its 20th frame; it is gone after its 40th.
TEST_F(NpcAct320Test, MarkerShowsAtThePlayersHeightAndCallsTheStrike)
{
	for (const int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		spawns->clear();
		sounds->clear();
		gMC.y = Y0 - 0x6000;
		NPCHAR *npc = Make(333, direction);
		Run(npc);
		EXPECT_EQ(SoundsOf(103), 1);
		EXPECT_EQ(npc->y, gMC.y);
		const RECT on = {104, 120, 128, 144}, off = {80, 120, 104, 144};
		EXPECT_TRUE(RectIs(npc->rect, on));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, off));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, off));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, on));
		Run(npc, 15);
		EXPECT_EQ(SpawnsOf(146), 0);
		Run(npc);
		const std::vector<Spawn> strikes = SpawnList(146);
		if (direction == FACING_LEFT)
		{
			ASSERT_EQ(strikes.size(), 1u);
			EXPECT_EQ(strikes[0].x, X0);
			EXPECT_EQ(strikes[0].y, Y0);
			EXPECT_EQ(strikes[0].direction, 0);
			EXPECT_EQ(strikes[0].start, 0x100);
		}
		else
		{
			EXPECT_TRUE(strikes.empty());
		}
		Run(npc, 20);
		EXPECT_NE(npc->state, 0);
		Run(npc);
		EXPECT_EQ(npc->state, 0);
	}
}

// --- 334, the blinking effect ---------------------------------------------------

// Direction 0 moves from its place by (+0x1400, -0x2400), any other goes
// beside the player; it shows the second frame, then the first, eight
// frames each, and is gone at its 64th frame.
TEST_F(NpcAct320Test, BlinkingEffectPlacesItselfAndEnds)
{
	const struct
	{
		int direction, x, y;
		RECT first, second;
	} cases[] = {{FACING_LEFT, X0 + 0x1400, Y0 - 0x2400, {160, 184, 168, 200}, {168, 184, 176, 200}},
		{FACING_RIGHT, FAR - 0x1400, FAR - 0x400, {176, 184, 184, 200}, {184, 184, 192, 200}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(334, c.direction);
		Run(npc);
		EXPECT_EQ(npc->x, c.x);
		EXPECT_EQ(npc->y, c.y);
		EXPECT_TRUE(RectIs(npc->rect, c.second));
		Run(npc, 6);
		EXPECT_TRUE(RectIs(npc->rect, c.second));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.first)) << "frame 8";
		Run(npc, 8);
		EXPECT_TRUE(RectIs(npc->rect, c.second)) << "frame 16";
		Run(npc, 47);
		EXPECT_EQ(npc->x, c.x) << "placed once";
		EXPECT_NE(npc->state, 0);
		Run(npc);
		EXPECT_EQ(npc->state, 0) << "frame 64";
	}
}

// --- 335, the small swimmer, and 336, its spawner --------------------------------

// A dart at 0x5F0 with frame 1 when its wait runs out, slowing by 0x10 a
// frame; then frame 2 and a new vertical drift; then back to state 1 with no
// wait, which darts again on the next frame.
TEST_F(NpcAct320Test, SwimmerDartsAndDrifts)
{
	NPCHAR *npc = Make(335, FACING_LEFT, 1);
	npc->action_wait = 3;
	npc->vx = 0x100;
	Run(npc, 2);
	EXPECT_EQ(npc->vx, 0x100 - 0x20);
	EXPECT_EQ(npc->x, X0 + 0xF0 + 0xE0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vx, 0x5F0);
	EXPECT_TRUE(RectIs(npc->rect, {16, 16, 32, 32}));
	EXPECT_GE(npc->action_wait, 10);
	EXPECT_LE(npc->action_wait, 50);
	const int dart = npc->action_wait;
	Run(npc, dart - 1);
	EXPECT_EQ(npc->action_no, 2);
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->vx, 0x5F0 - 0x10 * dart);
	EXPECT_TRUE(RectIs(npc->rect, {32, 16, 48, 32}));
	EXPECT_GE(npc->action_wait, 40);
	EXPECT_LE(npc->action_wait, 50);
	EXPECT_GE(npc->vy, -0x100);
	EXPECT_LE(npc->vy, 0x100);
	Run(npc, npc->action_wait);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->action_wait, 0);
	EXPECT_TRUE(RectIs(npc->rect, {0, 16, 16, 32}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 2) << "one frame in state 1";
	EXPECT_EQ(npc->vx, 0x5F0);
}

// At the end of its dart it draws its drift's length, Random(40, 50), then
// its vertical speed, Random(-0x100, 0x100).
TEST_F(NpcAct320Test, SwimmerDrawsItsDriftThenItsVerticalSpeed)
{
	msvc_srand(7);
	const int wait = Random(40, 50);
	const int vy = Random(-0x100, 0x100);
	NPCHAR *npc = Make(335, FACING_LEFT, 2);
	npc->action_wait = 1;
	msvc_srand(7);
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->action_wait, wait);
	EXPECT_EQ(npc->vy, vy);
	EXPECT_EQ(npc->y, Y0 + vy);
}

// Its first wait is Random(3, 20).
TEST_F(NpcAct320Test, SwimmerFirstWaitIsRandom)
{
	for (const int wait : {3, 20})
	{
		SeedForFirstDraw(3, 20, wait);
		NPCHAR *npc = Make(335);
		Run(npc);
		EXPECT_EQ(npc->action_wait, wait - 1);
		EXPECT_EQ(npc->action_no, 1);
	}
}

// Waiting for the script it goes for good once the player is hurt; started,
// it sends a swimmer every 4 frames from its first, from slot 0, on one of
// the 14 rows from its own down.
TEST_F(NpcAct320Test, SwimmerSpawnerWaitsAndSends)
{
	NPCHAR *waiting = Make(336, FACING_LEFT, 0, 170);
	Run(waiting, 5);
	EXPECT_NE(waiting->state, 0);
	gMC.hurt_timer = 5;
	Run(waiting);
	EXPECT_EQ(waiting->state, 0);

	gMC.hurt_timer = 5;
	NPCHAR *npc = Make(336, FACING_LEFT, 10, 171);
	Run(npc, 9);
	const std::vector<Spawn> swimmers = SpawnList(335);
	ASSERT_EQ(swimmers.size(), 3u) << "frames 1, 5 and 9";
	for (const Spawn &s : swimmers)
	{
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ((s.y - Y0) % 0x2000, 0);
		EXPECT_GE(s.y - Y0, 0);
		EXPECT_LE(s.y - Y0, 13 * 0x2000);
		EXPECT_EQ(s.start, 0);
		EXPECT_EQ(s.direction, 0);
	}
	EXPECT_NE(npc->state, 0) << "started, the player's hurt does not end it";
}

// --- 337, the hovering character ---------------------------------------------------

// It starts 0x1000 higher, falls at 0x40 a frame up to 0x5FF, and changes
// its frame every 51 frames.
TEST_F(NpcAct320Test, HoveringCharacterFallsAndSways)
{
	NPCHAR *npc = Make(337);
	npc->vx = 0x300;
	Run(npc);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->vy, 0x40);
	EXPECT_EQ(npc->y, Y0 - 0x1000 + 0x40);
	EXPECT_TRUE(RectIs(npc->rect, {256, 112, 288, 152}));
	Run(npc, 49);
	EXPECT_TRUE(RectIs(npc->rect, {256, 112, 288, 152}));
	EXPECT_EQ(npc->vy, 0x5FF);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {288, 112, 320, 152})) << "frame 51";
	Run(npc, 51);
	EXPECT_TRUE(RectIs(npc->rect, {256, 112, 288, 152}));
}

// --- 338, the flyer, and 339, its spawner ------------------------------------------

// It becomes shootable and harmful by 3, 8 pixels high each way, starts at a
// vertical speed of Random(-10, 10) x 0x100, bobs about its height and
// speeds up 0x20 a frame in its facing up to 0x400.
TEST_F(NpcAct320Test, FlyerBobsAndSpeedsUp)
{
	const struct
	{
		int direction, sign;
		RECT first;
	} cases[] = {{FACING_LEFT, -1, {288, 0, 304, 16}}, {FACING_RIGHT, 1, {288, 16, 304, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		SeedForFirstDraw(-10, 10, -10);
		NPCHAR *npc = Make(338, c.direction);
		Run(npc);
		EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(npc->contact_damage, 3);
		EXPECT_EQ(npc->view_box.top, 0x1000);
		EXPECT_EQ(npc->view_box.bottom, 0x1000);
		EXPECT_EQ(npc->target_y, Y0);
		EXPECT_EQ(npc->vy, -0xA00 - 0x80) << "level with its height it steps up";
		EXPECT_EQ(npc->vx, 0x20 * c.sign);
		EXPECT_EQ(npc->x, X0 + 0x20 * c.sign);
		EXPECT_EQ(npc->y, Y0 - 0xA80);
		EXPECT_TRUE(RectIs(npc->rect, c.first));
		Run(npc, 40);
		EXPECT_EQ(npc->vx, 0x400 * c.sign);
	}
}

// Its vertical speed steps 0x80 down while it is above its height, and 0x80
// up level with it or below, with no cap.
TEST_F(NpcAct320Test, FlyerSeeksItsHeight)
{
	const struct
	{
		int dy, vy, vy_after;
	} cases[] = {{-1, 0, 0x80}, {0, 0, -0x80}, {1, 0, -0x80}, {-0x2000, 0x400, 0x480}, {0x2000, -0x400, -0x480}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dy " << c.dy << " vy " << c.vy);
		NPCHAR *npc = Make(338, FACING_RIGHT, 1);
		npc->target_y = Y0;
		npc->y = Y0 + c.dy;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.vy_after);
		EXPECT_EQ(npc->y, Y0 + c.dy + c.vy_after);
	}
}

// Outside the map (strictly, before its move) it vanishes into the
// placeholder and moves no more.
TEST_F(NpcAct320Test, FlyerVanishesOutsideTheMap)
{
	const struct
	{
		int x, y;
		bool vanished;
	} cases[] = {{-1, Y0, true}, {0, Y0, false}, {X0, -1, true}, {X0, 0, false}, {MAP_W * 0x2000, Y0, false},
		{MAP_W * 0x2000 + 1, Y0, true}, {X0, MAP_H * 0x2000, false}, {X0, MAP_H * 0x2000 + 1, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
		NPCHAR *npc = Make(338, FACING_LEFT, 1);
		npc->x = c.x;
		npc->y = c.y;
		npc->target_y = c.y;
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.vanished ? NPC_TYPE_PLACEHOLDER : 338);
		if (c.vanished)
		{
			EXPECT_EQ(npc->x, c.x);
			EXPECT_EQ(npc->y, c.y);
		}
	}
}

// The spawner waits Random(0, 40) frames, then sends a flyer in its own
// direction within 16 pixels of its height, and waits again.
TEST_F(NpcAct320Test, FlyerSpawnerSendsFlyersAfterARandomWait)
{
	for (const int wait : {0, 40})
	{
		SCOPED_TRACE(testing::Message() << "wait " << wait);
		spawns->clear();
		SeedForFirstDraw(0, 40, wait);
		NPCHAR *npc = Make(339, FACING_RIGHT);
		Run(npc, wait);
		EXPECT_EQ(SpawnsOf(338), 0);
		Run(npc);
		const std::vector<Spawn> flyers = SpawnList(338);
		ASSERT_EQ(flyers.size(), 1u);
		EXPECT_EQ(flyers[0].x, X0);
		EXPECT_EQ(flyers[0].direction, FACING_RIGHT);
		EXPECT_EQ((flyers[0].y - Y0) % 0x200, 0);
		EXPECT_LE(std::abs(flyers[0].y - Y0), 16 * 0x200);
		EXPECT_EQ(npc->action_no, 0);
		Run(npc, 42);
		EXPECT_GE(SpawnsOf(338), 2) << "it waits again, at most 41 frames";
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0}));
	}
}

} // namespace
} // namespace npctest
