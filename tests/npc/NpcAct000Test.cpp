// NPC behaviours 000 to 019 (their rows of the sweep of every type are in
// NpcAllTypesTest.cpp): the outcomes of the crystal, the smoke puff, the scripted character's flight and the posing object, and one table
// of the outcomes of the demo's own enemies and objects (types 2, 5 to 9, 13
// to 16 and 19).
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Back.h"
#include "Caret.h"
#include "Map.h"
#include "MycHit.h"
#include "NpcAct.h"
#include "NpcActSpy.h"
#include "NpcEngineSupport.h"

namespace npctest
{
namespace
{

// A map of 20 x 40 tiles, every cell holding tile 1.
constexpr int MAP_W = 20;
constexpr int MAP_H = 40;

class NpcAct000Test : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		gBack.type = 0;
		spawns = &RecordSpawns();
		ASSERT_TRUE(InitMapData2());
		gMap.width = MAP_W;
		gMap.height = MAP_H;
		memset(gMap.tiles, 1, MAP_W * MAP_H);
	}
	void TearDown() override
	{
		StopRecordingSpawns();
		EndMapData();
		gBack.type = 0;
		NpcTest::TearDown();
	}

	NPCHAR *Make(int type, int x, int y, int direction = FACING_LEFT, int action = 0)
	{
		NPCHAR *npc = Place(170, type, x, y);
		npc->direction = direction;
		npc->action_no = action;
		return npc;
	}

	static void Run(NPCHAR *npc)
	{
		gpNpcFuncTbl[npc->npc_code](npc);
	}

	static int Tile(int x, int y)
	{
		return gMap.tiles[y * MAP_W + x];
	}

	std::vector<Spawn> *spawns = nullptr;
};

// --- the demo's own enemies and objects ---------------------------------------

constexpr int ANY = INT_MIN; // an outcome the case does not look at

// Where a case starts: the NPC's resting point and, relative to it, the player.
constexpr int X0 = 0x40000;
constexpr int Y0 = 0x40000;

// A case: how the NPC starts and what it meets, then what it is after its
// frames. Setters name the inputs, Expect... the outcomes; an outcome not
// named is not looked at.
struct DemoTypeCase
{
	const char *name = "";
	int type = 0;
	int frames = 1;
	// The start.
	int direction = FACING_LEFT, state = 0;
	int start_dy = 0; // placed this far from Y0 (state 0 may move it back)
	int vx = 0, vy = 0;
	int hurt_timer = 0; // counts down after each frame, as the dispatch does
	unsigned short attr_bits = 0;
	int player_dx = 0, player_dy = 0;
	int floor_dy = ANY;     // a floor this far below Y0 stops the NPC there and
							// reports HIT_FLOOR, unless the NPC has NO_MAP
	unsigned int flags = 0; // also reported on frames [flags_from, flags_to]
	int flags_from = 0, flags_to = 0;
	int seed_draw = ANY; // the value of the first Random(0, 30)
	// The outcome.
	int action_no = ANY, anim_frame = ANY, direction_after = ANY;
	int dx = ANY, dy = ANY, expect_vx = ANY, expect_vy = ANY, contact_damage = ANY;
	unsigned short bits_set = 0, bits_clear = 0;
	int smoke = ANY; // smoke puffs (type 4) spawned
	int rect_left = ANY, rect_top = ANY;

	DemoTypeCase Facing(int d) const
	{
		DemoTypeCase c = *this;
		c.direction = d;
		return c;
	}
	DemoTypeCase InState(int n) const
	{
		DemoTypeCase c = *this;
		c.state = n;
		return c;
	}
	DemoTypeCase Placed(int dy) const
	{
		DemoTypeCase c = *this;
		c.start_dy = dy;
		return c;
	}
	DemoTypeCase Speed(int x, int y) const
	{
		DemoTypeCase c = *this;
		c.vx = x;
		c.vy = y;
		return c;
	}
	DemoTypeCase Hurt(int t) const
	{
		DemoTypeCase c = *this;
		c.hurt_timer = t;
		return c;
	}
	DemoTypeCase Bits(unsigned short b) const
	{
		DemoTypeCase c = *this;
		c.attr_bits = b;
		return c;
	}
	DemoTypeCase Player(int x, int y) const
	{
		DemoTypeCase c = *this;
		c.player_dx = x;
		c.player_dy = y;
		return c;
	}
	DemoTypeCase Floor(int dy) const
	{
		DemoTypeCase c = *this;
		c.floor_dy = dy;
		return c;
	}
	DemoTypeCase Touching(unsigned int f, int from, int to) const
	{
		DemoTypeCase c = *this;
		c.flags = f;
		c.flags_from = from;
		c.flags_to = to;
		return c;
	}
	DemoTypeCase Draw(int v) const
	{
		DemoTypeCase c = *this;
		c.seed_draw = v;
		return c;
	}

	DemoTypeCase ExpectState(int n) const
	{
		DemoTypeCase c = *this;
		c.action_no = n;
		return c;
	}
	DemoTypeCase ExpectFrame(int f) const
	{
		DemoTypeCase c = *this;
		c.anim_frame = f;
		return c;
	}
	DemoTypeCase ExpectFacing(int d) const
	{
		DemoTypeCase c = *this;
		c.direction_after = d;
		return c;
	}
	DemoTypeCase ExpectAt(int x, int y) const
	{
		DemoTypeCase c = *this;
		c.dx = x;
		c.dy = y;
		return c;
	}
	DemoTypeCase ExpectSpeed(int x, int y) const
	{
		DemoTypeCase c = *this;
		c.expect_vx = x;
		c.expect_vy = y;
		return c;
	}
	DemoTypeCase ExpectDamage(int n) const
	{
		DemoTypeCase c = *this;
		c.contact_damage = n;
		return c;
	}
	DemoTypeCase ExpectBits(unsigned short set, unsigned short clear) const
	{
		DemoTypeCase c = *this;
		c.bits_set = set;
		c.bits_clear = clear;
		return c;
	}
	DemoTypeCase ExpectSmoke(int n) const
	{
		DemoTypeCase c = *this;
		c.smoke = n;
		return c;
	}
	DemoTypeCase ExpectRect(int left, int top) const
	{
		DemoTypeCase c = *this;
		c.rect_left = left;
		c.rect_top = top;
		return c;
	}
};

DemoTypeCase Case(const char *name, int type, int frames)
{
	DemoTypeCase c;
	c.name = name;
	c.type = type;
	c.frames = frames;
	return c;
}

std::ostream &operator<<(std::ostream &out, const DemoTypeCase &c)
{
	return out << c.name;
}

// Hand-worked outcomes of each type's rules: what sets it off, how fast it
// moves, how long each state lasts.
const DemoTypeCase kDemoTypeCases[] = {
	// Type 2, the large walker: 0x100 a frame by its facing, walls turn it,
	// a hit stuns it for 41 frames, a hit that lasts makes it charge at
	// 0x400 for 200 frames, stomping every 6 frames.
	Case("2 walks right", 2, 3).Facing(FACING_RIGHT).Floor(0).ExpectState(0).ExpectFrame(0).ExpectFacing(FACING_RIGHT).ExpectAt(0x300, 0).ExpectSpeed(0x100, 0).ExpectSmoke(0),
	Case("2 steps its walk every 9 frames", 2, 9).Facing(FACING_RIGHT).Floor(0).ExpectFrame(1).ExpectAt(0x900, 0).ExpectRect(0, 24),
	Case("2 turns at a wall on the right", 2, 1).Facing(FACING_RIGHT).Floor(0).Touching(HIT_WALL_RIGHT, 1, 1).ExpectFacing(FACING_LEFT).ExpectAt(-0x100, 0).ExpectSpeed(-0x100, 0),
	Case("2 turns at a wall on the left", 2, 1).Facing(FACING_LEFT).Floor(0).Touching(HIT_WALL_LEFT, 1, 1).ExpectFacing(FACING_RIGHT).ExpectAt(0x100, 0).ExpectSpeed(0x100, 0),
	Case("2 is stunned by a hit and slows by 7/8", 2, 2).Facing(FACING_RIGHT).Floor(0).Hurt(1).ExpectState(1).ExpectFrame(4).ExpectAt(0x1E0, 0).ExpectSpeed(0xE0, 0),
	Case("2 is still stunned on frame 41", 2, 41).Facing(FACING_RIGHT).Floor(0).Hurt(1).ExpectState(1),
	Case("2 walks again after the stun", 2, 42).Facing(FACING_RIGHT).Floor(0).Hurt(1).ExpectState(0),
	Case("2 charges when still hurt", 2, 42).Facing(FACING_RIGHT).Floor(0).Hurt(300).ExpectState(2).ExpectFrame(6).ExpectDamage(5),
	Case("2 charges at 0x400", 2, 43).Facing(FACING_RIGHT).Floor(0).Hurt(300).ExpectState(2).ExpectFrame(6).ExpectSpeed(0x400, 0).ExpectDamage(5),
	Case("2 has not stomped after 5 charging frames", 2, 47).Facing(FACING_RIGHT).Floor(0).Hurt(300).ExpectFrame(6).ExpectSmoke(0),
	Case("2 stomps on the 6th charging frame", 2, 48).Facing(FACING_RIGHT).Floor(0).Hurt(300).ExpectState(2).ExpectFrame(5).ExpectSmoke(1).ExpectRect(128, 24),
	Case("2 still charges on its 200th frame", 2, 242).Facing(FACING_RIGHT).Floor(0).Hurt(300).ExpectState(2).ExpectSpeed(0x400, 0).ExpectDamage(5),
	Case("2 ends its charge after 200 frames", 2, 243).Facing(FACING_RIGHT).Floor(0).Hurt(300).ExpectState(0).ExpectDamage(1),

	// Type 5, the hopper: it rests 0x600 lower than placed, jumps when shot
	// or when the player comes within ±0x6000 across, 0xA000 above and
	// 0x6000 below (not before its 8th frame), and watches him within
	// ±0xE000 and ±0xA000. A jump crouches 8 frames and leaps at -0x5FF.
	Case("5 ignores a far player", 5, 50).Placed(-0x600).Floor(0).Player(0xE000, 0).ExpectState(1).ExpectFrame(0).ExpectFacing(FACING_RIGHT).ExpectAt(0, 0),
	Case("5 watches a near player", 5, 20).Placed(-0x600).Floor(0).Player(0xDFFF, 0).ExpectState(1).ExpectFrame(1).ExpectFacing(FACING_RIGHT).ExpectRect(16, 64),
	Case("5 watches a player to its left", 5, 20).Facing(FACING_RIGHT).Placed(-0x600).Floor(0).Player(-0x9000, 0x9FFF).ExpectState(1).ExpectFrame(1).ExpectFacing(FACING_LEFT).ExpectRect(16, 48),
	Case("5 waits 8 frames before it jumps", 5, 7).Placed(-0x600).Floor(0).Player(0x5FFF, 0).ExpectState(1).ExpectFrame(0),
	Case("5 jumps on its 8th frame", 5, 8).Placed(-0x600).Floor(0).Player(0x5FFF, 0).ExpectState(2).ExpectFrame(0).ExpectFacing(FACING_RIGHT),
	Case("5 jumps at a player to its left", 5, 8).Facing(FACING_RIGHT).Placed(-0x600).Floor(0).Player(-0x5FFF, 0).ExpectState(2).ExpectFacing(FACING_LEFT),
	Case("5 does not jump at 0x6000 across", 5, 30).Placed(-0x600).Floor(0).Player(0x6000, 0).ExpectState(1).ExpectFrame(1),
	Case("5 jumps at a player just within 0xA000 above", 5, 8).Placed(-0x600).Floor(0).Player(0, -0x9FFF).ExpectState(2),
	Case("5 does not jump at 0xA000 above", 5, 30).Placed(-0x600).Floor(0).Player(0, -0xA000).ExpectState(1).ExpectFrame(0),
	Case("5 jumps at a player just within 0x6000 below", 5, 8).Placed(-0x600).Floor(0).Player(0, 0x5FFF).ExpectState(2),
	Case("5 does not jump at 0x6000 below", 5, 30).Placed(-0x600).Floor(0).Player(0, 0x6000).ExpectState(1).ExpectFrame(1),
	Case("5 jumps at once when shot", 5, 1).Placed(-0x600).Floor(0).Player(0x10000, 0).Hurt(1).ExpectState(2),
	Case("5 leaps on the 9th frame of its crouch", 5, 17).Placed(-0x600).Floor(0).Player(0x5000, 0).ExpectState(3).ExpectFrame(2).ExpectFacing(FACING_RIGHT).ExpectAt(0x100, -0x5BF).ExpectSpeed(0x100, -0x5BF).ExpectRect(32, 64),
	Case("5 is still in the air on frame 63", 5, 63).Placed(-0x600).Floor(0).Player(0x5000, 0).ExpectState(3).ExpectFrame(2).ExpectAt(0x2F00, 0).ExpectSpeed(0x100, 0),
	Case("5 lands on frame 64", 5, 64).Placed(-0x600).Floor(0).Player(0x5000, 0).ExpectState(1).ExpectFrame(0).ExpectFacing(FACING_RIGHT).ExpectAt(0x2F00, 0).ExpectSpeed(0, 0),

	// Type 6, the flyer between walls: 0x10 a frame faster up to 0x400, at
	// half speed while hurt, resting 60 frames at each wall.
	Case("6 speeds up to the left", 6, 2).InState(1).Player(0x30000, 0).ExpectState(1).ExpectFacing(FACING_LEFT).ExpectAt(-0x30, 0).ExpectSpeed(-0x20, 0),
	Case("6 flies no faster than 0x400", 6, 2).InState(1).Speed(-0x3F8, 0).Player(0x30000, 0).ExpectState(1).ExpectAt(-0x800, 0).ExpectSpeed(-0x400, 0),
	Case("6 flies at half speed while hurt", 6, 1).InState(1).Speed(-0x100, 0).Hurt(10).Player(0x30000, 0).ExpectAt(-0x88, 0).ExpectSpeed(-0x110, 0),
	Case("6 speeds up to the right", 6, 3).Facing(FACING_RIGHT).InState(3).Player(0x30000, 0).ExpectState(3).ExpectFacing(FACING_RIGHT).ExpectAt(0x60, 0).ExpectSpeed(0x30, 0),
	Case("6 stops at a wall on the left", 6, 1).InState(1).Speed(-0x100, 0).Touching(HIT_WALL_LEFT, 1, 1).ExpectState(2).ExpectFrame(0).ExpectFacing(FACING_RIGHT).ExpectAt(-0x110, 0).ExpectSpeed(0, 0).ExpectRect(0, 96),
	Case("6 rests 60 frames at the wall", 6, 61).InState(1).Speed(-0x100, 0).Touching(HIT_WALL_LEFT, 1, 1).ExpectState(2).ExpectFrame(0).ExpectAt(-0x110, 0).ExpectSpeed(0, 0),
	Case("6 flies off to the right after resting", 6, 62).InState(1).Speed(-0x100, 0).Touching(HIT_WALL_LEFT, 1, 1).ExpectState(3).ExpectFrame(1).ExpectFacing(FACING_RIGHT).ExpectAt(-0x110, 0).ExpectSpeed(0, 0),
	Case("6 stops at a wall on the right", 6, 1).Facing(FACING_RIGHT).InState(3).Speed(0x100, 0).Touching(HIT_WALL_RIGHT, 1, 1).ExpectState(4).ExpectFrame(0).ExpectFacing(FACING_LEFT).ExpectAt(0x110, 0).ExpectSpeed(0, 0),

	// Type 7, the runner: 0x40 a frame faster toward its turn, up to 0x5FF,
	// turning about once it is more than 0x18000 past the player, or at a wall.
	Case("7 runs left faster and faster", 7, 3).InState(1).ExpectState(1).ExpectFacing(FACING_LEFT).ExpectAt(-0x180, 0).ExpectSpeed(-0xC0, 0),
	Case("7 runs at most 0x5FF", 7, 1).InState(1).Speed(-0x5F0, 0).ExpectAt(-0x5FF, 0).ExpectSpeed(-0x5FF, 0),
	Case("7 runs on at 0x18000 left of the player", 7, 1).InState(1).Speed(-0x100, 0).Player(0x18000, 0).ExpectState(1).ExpectSpeed(-0x140, 0),
	Case("7 turns about beyond 0x18000", 7, 1).InState(1).Speed(-0x100, 0).Player(0x18001, 0).ExpectState(2).ExpectFacing(FACING_LEFT).ExpectAt(-0x140, 0).ExpectSpeed(-0x140, 0),
	Case("7 brakes after turning about", 7, 2).InState(1).Speed(-0x100, 0).Player(0x18001, 0).ExpectState(2).ExpectAt(-0x240, 0).ExpectSpeed(-0x100, 0),
	Case("7 stops dead at a wall on the left", 7, 1).InState(1).Speed(-0x100, 0).Touching(HIT_WALL_LEFT, 1, 1).ExpectState(2).ExpectFacing(FACING_RIGHT).ExpectAt(0, 0).ExpectSpeed(0, 0),
	Case("7 stops dead at a wall on the right", 7, 1).Facing(FACING_RIGHT).InState(2).Speed(0x100, 0).Touching(HIT_WALL_RIGHT, 1, 1).ExpectState(1).ExpectFacing(FACING_RIGHT).ExpectAt(0, 0).ExpectSpeed(0, 0),

	// Type 8, the ambushing flyer: hidden, harmless and not shootable until
	// the player is within ±0x2000 across, then placed 0x20000 behind him.
	Case("8 stays hidden", 8, 5).Player(0x2000, 0).ExpectState(0).ExpectAt(0, 0).ExpectSpeed(0, 0).ExpectDamage(0).ExpectBits(0, NPC_ATTR_SHOOTABLE),
	Case("8 appears behind the player on its left", 8, 1).Player(0x1FFF, 0).ExpectState(1).ExpectFacing(FACING_LEFT).ExpectAt(0x1FFF + 0x20000, 0).ExpectSpeed(-0x2FF, -0x100).ExpectDamage(2).ExpectBits(NPC_ATTR_SHOOTABLE, 0),
	Case("8 appears behind the player on its right", 8, 1).Facing(FACING_RIGHT).Player(-0x1FFF, 0).ExpectState(1).ExpectFacing(FACING_RIGHT).ExpectAt(-0x1FFF - 0x20000, 0).ExpectSpeed(0x2FF, -0x100).ExpectDamage(2).ExpectBits(NPC_ATTR_SHOOTABLE, 0),
	Case("8 sways about the height where it appeared", 8, 3).Player(0x1FFF, 0).ExpectState(1).ExpectFacing(FACING_LEFT).ExpectAt(0x1FFF + 0x20000 - 0x5FE, -0x1F8).ExpectSpeed(-0x2FF, -0xF8),

	// Type 9, the falling heavy enemy: 0x20 a frame faster up to 0x5FF,
	// through the tiles for its first 40 frames; it lands with smoke and
	// stands up on the 17th frame after.
	Case("9 falls faster and faster", 9, 3).InState(1).ExpectState(1).ExpectAt(0, 0xC0).ExpectSpeed(0, 0x60),
	Case("9 falls no faster than 0x5FF", 9, 50).InState(1).ExpectState(1).ExpectSpeed(0, 0x5FF),
	Case("9 passes through the tiles for 40 frames", 9, 40).InState(1).Bits(NPC_ATTR_NO_MAP).ExpectState(1).ExpectBits(NPC_ATTR_NO_MAP, NPC_ATTR_PUSH_SOFT),
	Case("9 meets the tiles from frame 41", 9, 41).InState(1).Bits(NPC_ATTR_NO_MAP).ExpectState(1).ExpectBits(NPC_ATTR_PUSH_SOFT, NPC_ATTR_NO_MAP),
	Case("9 is still falling on frame 16", 9, 16).InState(1).Floor(0x1000).ExpectState(1).ExpectAt(0, 0x1000).ExpectSmoke(0),
	Case("9 lands with smoke on frame 17", 9, 17).InState(1).Floor(0x1000).ExpectState(2).ExpectFrame(1).ExpectAt(0, 0x1000).ExpectSmoke(4).ExpectRect(80, 0),
	Case("9 crouches 16 frames after landing", 9, 33).InState(1).Floor(0x1000).ExpectState(2).ExpectFrame(1),
	Case("9 stands up on the 17th frame after landing", 9, 34).Facing(FACING_RIGHT).InState(1).Floor(0x1000).ExpectState(3).ExpectFrame(0).ExpectRect(0, 24),

	// Types 13 to 16: the spinning token, and the falling objects (0x40 a
	// frame faster up to 0x5FF, never sideways; facing right they pop up at
	// -0x200 with four puffs of smoke).
	Case("13 turns one picture a frame", 13, 5).ExpectFrame(1).ExpectAt(0, 0).ExpectRect(144, 0),
	Case("13 comes round every 4 frames", 13, 4).Facing(FACING_RIGHT).ExpectFrame(0).ExpectRect(128, 0),
	Case("14 falls and never drifts", 14, 3).Speed(0x100, 0).ExpectState(1).ExpectAt(0, 0x180).ExpectSpeed(0x100, 0xC0).ExpectSmoke(0).ExpectRect(208, 0),
	Case("14 falls no faster than 0x5FF", 14, 30).ExpectAt(0, ANY).ExpectSpeed(ANY, 0x5FF),
	Case("14 pops up facing right", 14, 1).Facing(FACING_RIGHT).ExpectState(1).ExpectAt(0, -0x1C0).ExpectSpeed(ANY, -0x1C0).ExpectSmoke(4),
	Case("15 can be inspected and rests closed", 15, 1).Draw(5).ExpectState(1).ExpectFrame(0).ExpectAt(0, 0x40).ExpectSpeed(ANY, 0x40).ExpectBits(NPC_ATTR_CHECKABLE, 0).ExpectSmoke(0).ExpectRect(240, 0),
	Case("15 glints when the draw is 0", 15, 1).Draw(0).ExpectState(2).ExpectBits(NPC_ATTR_CHECKABLE, 0).ExpectRect(240, 0),
	Case("15 glints one picture every 2 frames", 15, 5).Draw(0).ExpectState(2).ExpectFrame(2).ExpectRect(272, 0),
	Case("16 can be inspected where it is placed", 16, 1)
		.ExpectFrame(0)
		.ExpectAt(0, 0x40)
		.ExpectBits(NPC_ATTR_CHECKABLE, 0)
		.ExpectSmoke(0)
		.ExpectRect(96, 16),
	Case("16 popping up cannot be inspected", 16, 1).Facing(FACING_RIGHT).ExpectAt(0, -0x1C0).ExpectSpeed(ANY, -0x1C0).ExpectBits(0, NPC_ATTR_CHECKABLE).ExpectSmoke(4),
	Case("16 lands and can be inspected", 16, 2).Facing(FACING_RIGHT).Touching(HIT_FLOOR, 2, 2).ExpectAt(0, -0x340).ExpectBits(NPC_ATTR_CHECKABLE, 0).ExpectSmoke(4),
	Case("16 glows one picture every 3 frames", 16, 3).ExpectFrame(1).ExpectRect(112, 16),

	// Type 19, bursting in: it comes up from 0x1400 lower than placed at
	// -0x100, slowing by 0x10 a frame, lands only once falling, and stands
	// up on the 17th frame after.
	Case("19 bursts up with 16 puffs", 19, 1).Placed(-0x1400).Floor(0).ExpectState(1).ExpectFrame(3).ExpectFacing(FACING_LEFT).ExpectAt(0, -0xF0).ExpectSpeed(0, -0xF0).ExpectSmoke(16).ExpectRect(120, 0),
	Case("19 is not stopped by a floor while rising", 19, 16).Placed(-0x1400).Floor(0).Touching(HIT_FLOOR, 1, 31).ExpectState(1).ExpectFrame(3).ExpectSpeed(0, 0),
	Case("19 comes back down on frame 31", 19, 31).Placed(-0x1400).Floor(0).ExpectState(1).ExpectFrame(3).ExpectAt(0, 0).ExpectSpeed(0, 0),
	Case("19 lands on frame 32", 19, 32).Placed(-0x1400).Floor(0).ExpectState(2).ExpectFrame(2).ExpectAt(0, 0).ExpectRect(80, 0),
	Case("19 stands up on the 17th frame after landing", 19, 49).Facing(FACING_RIGHT).Placed(-0x1400).Floor(0).ExpectState(3).ExpectAt(0, 0).ExpectSpeed(0, 0),
};

class NpcAct000DemoTypes : public NpcAct000Test, public testing::WithParamInterface<DemoTypeCase>
{
};

TEST_P(NpcAct000DemoTypes, FollowTheirTriggersSpeedsAndTimings)
{
	const DemoTypeCase &c = GetParam();
	if (c.seed_draw != ANY)
		SeedForFirstDraw(0, 30, c.seed_draw);
	NPCHAR *npc = Make(c.type, X0, Y0 + c.start_dy, c.direction, c.state);
	npc->vx = c.vx;
	npc->vy = c.vy;
	npc->hurt_timer = static_cast<unsigned char>(c.hurt_timer);
	npc->attr_bits = c.attr_bits;
	npc->contact_damage = 0;
	gMC.x = X0 + c.player_dx;
	gMC.y = Y0 + c.player_dy;

	unsigned int floor_flags = 0; // what the floor reported after the last frame
	for (int frame = 1; frame <= c.frames; ++frame)
	{
		npc->hit_flags = floor_flags;
		if (frame >= c.flags_from && frame <= c.flags_to)
			npc->hit_flags |= c.flags;
		Run(npc);
		if (npc->hurt_timer != 0)
			--npc->hurt_timer;
		floor_flags = 0;
		if (c.floor_dy != ANY && !(npc->attr_bits & NPC_ATTR_NO_MAP) && npc->y >= Y0 + c.floor_dy)
		{
			npc->y = Y0 + c.floor_dy;
			if (npc->vy > 0)
				npc->vy = 0;
			floor_flags = HIT_FLOOR;
		}
		ASSERT_TRUE(npc->state & STATE_ALIVE) << "frame " << frame;
	}

	const auto check = [](const char *what, int expected, long long seen) {
		if (expected != ANY)
		{
			EXPECT_EQ(seen, expected) << what;
		}
	};
	check("state", c.action_no, npc->action_no);
	check("frame", c.anim_frame, npc->anim_frame);
	check("direction", c.direction_after, npc->direction);
	check("x - X0", c.dx, npc->x - X0);
	check("y - Y0", c.dy, npc->y - Y0);
	check("vx", c.expect_vx, npc->vx);
	check("vy", c.expect_vy, npc->vy);
	check("contact damage", c.contact_damage, npc->contact_damage);
	EXPECT_EQ(npc->attr_bits & c.bits_set, c.bits_set) << "bits set";
	EXPECT_EQ(npc->attr_bits & c.bits_clear, 0) << "bits clear";
	int smoke = 0;
	for (const Spawn &s : *spawns)
		if (s.type == 4)
			++smoke;
	check("smoke puffs", c.smoke, smoke);
	check("rect left", c.rect_left, npc->rect.left);
	check("rect top", c.rect_top, npc->rect.top);
	if (c.action_no == 0 && c.type == 8)
	{
		EXPECT_EQ(npc->rect.right, 0) << "hidden";
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, NpcAct000DemoTypes, testing::ValuesIn(kDemoTypeCases),
	[](const testing::TestParamInfo<DemoTypeCase> &info) {
		std::string name;
		for (const char *p = info.param.name; *p != '\0'; ++p)
			name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
		return name;
	});

// --- type 1, the experience crystal ------------------------------------------

// An old crystal goes only where anim_wait is 2 and anim_frame 5 after the
// step, so up to 17 frames past its 501st.
TEST_F(NpcAct000Test, OldCrystalGoesAtOnePointOfItsSpin)
{
	struct Case
	{
		int direction, age, anim_wait, anim_frame;
		int removed_at_age;
	};
	const Case cases[] = {
		{FACING_LEFT, 500, 1, 5, 501}, // at the point on the first frame above 500
		{FACING_LEFT, 500, 0, 5, 502},
		{FACING_LEFT, 500, 2, 5, 518}, // just past the point: a whole spin more
		{FACING_RIGHT, 500, 1, 5, 501},
		{FACING_RIGHT, 500, 2, 5, 518}, // spinning the other way round
		{FACING_LEFT, 499, 1, 5, 518},  // at the point while still 500
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " age " << c.age << " wait " << c.anim_wait);
		NPCHAR *npc = Make(1, 0x40000, 0x40000, c.direction, 1);
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->counter1 = c.age;
		npc->anim_wait = c.anim_wait;
		npc->anim_frame = c.anim_frame;
		for (int frame = 0; frame < 40 && (npc->state & STATE_ALIVE); ++frame)
			Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(npc->counter1, c.removed_at_age);
		EXPECT_EQ(npc->anim_wait, 2);
		EXPECT_EQ(npc->anim_frame, 5);
	}
}

// Above 400 frames the crystal blinks: no picture while bit 1 of its age is set.
TEST_F(NpcAct000Test, CrystalBlinksAfter400AndTakesItsValuesRow)
{
	NPCHAR *npc = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
	npc->counter1 = 397;
	const bool shown[] = {true, true, true, true, false, false, true, true, false}; // ages 398..406
	for (bool expect_shown : shown)
	{
		Run(npc);
		EXPECT_EQ(npc->rect.right != 0, expect_shown) << "age " << npc->counter1;
	}

	const struct
	{
		int exp;
		long long top;
	} rows[] = {{1, 16}, {5, 32}, {20, 48}, {2, 16}};
	for (const auto &row : rows)
	{
		NPCHAR *crystal = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
		crystal->exp = row.exp;
		Run(crystal);
		EXPECT_EQ(crystal->rect.top, row.top) << "exp " << row.exp;
		EXPECT_EQ(crystal->rect.bottom, row.top + 16) << "exp " << row.exp;
	}
}

// Off the wind backgrounds the crystal falls and bounces off what it meets.
TEST_F(NpcAct000Test, CrystalBouncesOffWallsCeilingAndFloor)
{
	struct Case
	{
		const char *name;
		unsigned int flags;
		int vx, vy;
		int expect_vx, expect_vy;
	};
	const Case cases[] = {
		{"falling", 0, 0x100, 0, 0x100, 0x2A},
		{"in water", HIT_WATER, 0x100, 0, 0x100, 0x15},
		{"left wall", HIT_WALL_LEFT, -0x100, 0, 0x100, 0x2A},
		{"left wall, moving away", HIT_WALL_LEFT, 0x100, 0, 0x100, 0x2A},
		{"between walls", HIT_WALL_LEFT | HIT_WALL_RIGHT, -0x100, 0, -0x100, 0x2A},
		{"right wall", HIT_WALL_RIGHT, 0x100, 0, -0x100, 0x2A},
		{"right wall, moving away", HIT_WALL_RIGHT, -0x100, 0, -0x100, 0x2A},
		{"ceiling", HIT_CEILING, 0, -0x100, 0, 0x100 - 0x2A},
		{"ceiling, falling", HIT_CEILING, 0, 0x100, 0, 0x12A},
		{"floor", HIT_FLOOR, -0x100, 0x200, -0x100 * 2 / 3, -0x280},
		{"fast", 0, 0x700, 0x600, 0x5FF, 0x5FF},
		{"fast up and left", 0, -0x700, -0x700, -0x5FF, -0x5FF},
	};
	for (const Case &c : cases)
	{
		NPCHAR *npc = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
		npc->hit_flags = c.flags;
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expect_vx) << c.name;
		EXPECT_EQ(npc->vy, c.expect_vy) << c.name;
		EXPECT_EQ(npc->x, 0x40000 + c.expect_vx) << c.name;
		EXPECT_EQ(npc->y, 0x40000 + c.expect_vy) << c.name;
	}
}

// From the third frame running against walls or floor it is lifted 0x200 a
// frame; one free frame starts the count again.
TEST_F(NpcAct000Test, CrystalStuckInTilesIsLifted)
{
	NPCHAR *npc = Make(1, 0x40000, 0x40000, FACING_LEFT, 1);
	const unsigned int flags[] = {HIT_WALL_RIGHT, HIT_WALL_LEFT, HIT_WALL_RIGHT, HIT_WALL_LEFT, 0, HIT_WALL_RIGHT};
	const int lifted[] = {0, 0, 0x200, 0x200, 0, 0};
	for (size_t i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
	{
		npc->hit_flags = flags[i];
		npc->vx = 0;
		npc->vy = -0x2A; // no fall this frame
		const int y = npc->y;
		Run(npc);
		EXPECT_EQ(y - npc->y, lifted[i]) << "frame " << i;
	}
}

// The first frame draws the frame, vx, vy and the facing, in this order.
TEST_F(NpcAct000Test, CrystalFirstFrameDrawOrder)
{
	msvc_srand(77);
	const int frame = Random(0, 4);
	const int vx = Random(-0x200, 0x200);
	const int vy = Random(-0x400, 0);
	const int facing = Random(0, 1) == 0 ? FACING_RIGHT : FACING_LEFT;

	msvc_srand(77);
	NPCHAR *npc = Make(1, 0x40000, 0x40000);
	npc->attr_bits |= NPC_ATTR_NO_MAP;
	Run(npc);
	EXPECT_EQ(npc->direction, facing);
	EXPECT_EQ(npc->vx, vx);
	EXPECT_EQ(npc->vy, vy + 0x2A);
	// The first step has not yet advanced the frame (anim_wait is 1).
	EXPECT_EQ(npc->anim_frame, frame);
}

// On a wind background the crystal draws vy then vx, drifts left with no
// gravity and goes in the first frame that starts left of 0xA000, walls or not.
TEST_F(NpcAct000Test, CrystalOnWindDriftsLeftAndIsLostAtTheEdge)
{
	struct Case
	{
		int background;
		int x;
		unsigned int flags;
		int removed_on_frame; // 0: still there after 20 frames
	};
	const Case cases[] = {
		{5, 0xA000 - 1, 0, 1},
		{6, 0xA000 - 1, 0xFFFF, 1}, // inside walls
		{5, 0xA000, 0, 2},
		{5, 0xA000 + 0x30, 0, 5}, // -8, -16, -24 bring it to 0xA000 itself
		{0, 0xA000 - 1, 0, 0},    // no wind: no edge
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "background " << c.background << " x " << c.x);
		gBack.type = c.background;
		NPCHAR *npc = Make(1, c.x, 0x40000, FACING_LEFT, 1);
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		int removed_on = 0;
		for (int frame = 1; frame <= 20 && removed_on == 0; ++frame)
		{
			npc->hit_flags = c.flags;
			Run(npc);
			if (npc->state == 0)
			{
				removed_on = frame;
			}
			else if (c.background != 0)
			{
				EXPECT_EQ(npc->y, 0x40000) << "wind crystals do not fall";
			}
		}
		EXPECT_EQ(removed_on, c.removed_on_frame);
	}

	gBack.type = 5;
	msvc_srand(31);
	const int vy = Random(-128, 128);
	const int vx = Random(127, 256);
	msvc_srand(31);
	NPCHAR *npc = Make(1, 0x40000, 0x40000);
	Run(npc);
	EXPECT_EQ(npc->vy, vy);
	EXPECT_EQ(npc->vx, vx - 8);
	EXPECT_EQ(npc->x, 0x40000 + vx - 8);
}

// --- type 4, the smoke puff --------------------------------------------------

// Facing left or up a puff picks a random speed; facing right or down it
// keeps its own; facing down it is never drawn.
TEST_F(NpcAct000Test, SmokePuffSpeedAndPictureByDirection)
{
	for (int direction = 0; direction <= 3; ++direction)
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		const bool random_speed = direction == FACING_LEFT || direction == FACING_UP;
		msvc_srand(4242);
		int vx = 0x300;
		int vy = -0x100;
		if (random_speed)
		{
			const unsigned char angle = static_cast<unsigned char>(Random(0, 255));
			const int speed_x = Random(0x200, 0x5FF);
			vx = GetCos(angle) * speed_x / 512;
			const int speed_y = Random(0x200, 0x5FF);
			vy = GetSin(angle) * speed_y / 512;
		}
		const int frame = Random(0, 4);
		const int wait = Random(0, 3);

		msvc_srand(4242);
		InitNpChar();
		NPCHAR *npc = Make(4, 0x40000, 0x40000, direction);
		npc->vx = 0x300;
		npc->vy = -0x100;
		Run(npc);
		EXPECT_EQ(npc->vx, vx);
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->x, 0x40000) << "no move on the first frame";
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, wait + 1 > 4 ? frame + 1 : frame);

		Run(npc);
		EXPECT_EQ(npc->vx, vx * 20 / 21);
		EXPECT_EQ(npc->x, 0x40000 + vx * 20 / 21);
		EXPECT_EQ(npc->y, 0x40000 + vy * 20 / 21);

		int frames = 2;
		while ((npc->state & STATE_ALIVE) && frames < 100)
		{
			EXPECT_EQ(npc->rect.right == 0, direction == FACING_DOWN) << "frame " << frames;
			if (direction == FACING_UP && npc->anim_frame >= 2)
			{
				EXPECT_EQ(npc->rect.top, 128);
			}
			Run(npc);
			++frames;
		}
		EXPECT_EQ(npc->state, 0);
		EXPECT_LE(frames, 8 * 5 + 1);
	}
}

// --- type 12, the scripted character -----------------------------------------

// Flying up in state 102 it clears the tile of its cell's row (0 to 34 only)
// and, when that tile changed, the tiles left and right of it.
TEST_F(NpcAct000Test, Type12BreaksTilesOnlyInRows0To34)
{
	struct Case
	{
		int y;
		int row;
		bool already_clear;
		bool cleared;
	};
	const Case cases[] = {
		{0x1000, 0, false, true},
		{-0x1000, 0, false, true}, // y / 0x2000 rounds toward zero: still row 0
		{34 * 0x2000 + 0x1FFF, 34, false, true},
		{35 * 0x2000, 35, false, false},
		{36 * 0x2000, 36, false, false},
		{10 * 0x2000, 10, true, false}, // nothing to break: the neighbours stay
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "y " << c.y);
		memset(gMap.tiles, 1, MAP_W * MAP_H);
		if (c.already_clear)
			gMap.tiles[c.row * MAP_W + 5] = 0;
		NPCHAR *npc = Make(12, 5 * 0x2000, c.y, FACING_LEFT, 102);
		Run(npc);
		EXPECT_EQ(Tile(5, c.row), c.cleared || c.already_clear ? 0 : 1);
		EXPECT_EQ(Tile(4, c.row), c.cleared ? 0 : 1);
		EXPECT_EQ(Tile(6, c.row), c.cleared ? 0 : 1);
		EXPECT_EQ(Tile(3, c.row), 1);
		EXPECT_EQ(Tile(7, c.row), 1);
	}
}

// Above the stage it turns into the placeholder type 0 on the spot: in state
// 12 once y < 0, in state 102 once y < -0x4000.
TEST_F(NpcAct000Test, Type12BecomesType0AboveTheStage)
{
	struct Case
	{
		int state;
		int y;
		int type_after;
	};
	const Case cases[] = {
		{12, 0, 12},
		{12, -1, 0},
		{102, -0x4000, 12},
		{102, -0x4001, 0},
	};
	for (const Case &c : cases)
	{
		NPCHAR *npc = Make(12, 5 * 0x2000, c.y, FACING_LEFT, c.state);
		Run(npc);
		EXPECT_EQ(npc->npc_code, c.type_after) << "state " << c.state << " y " << c.y;
		EXPECT_EQ(npc->state, STATE_ALIVE);
		EXPECT_EQ(npc->y, c.y) << "no speed, no move";
	}
}

// State 101 takes off into state 102 after 20 frames and spawns its two
// helpers at (0, 0).
TEST_F(NpcAct000Test, Type12TakeOffSpawnsTwoChildren)
{
	NPCHAR *npc = Make(12, 5 * 0x2000, 20 * 0x2000, FACING_LEFT, 100);
	for (int i = 0; i < 21 && npc->action_no != 102; ++i)
		Run(npc);
	EXPECT_EQ(npc->action_no, 102);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	std::vector<Spawn> children;
	for (const Spawn &s : *spawns)
		if (s.type == 355)
			children.push_back(s);
	ASSERT_EQ(children.size(), 2u);
	for (int i = 0; i < 2; ++i)
	{
		EXPECT_EQ(children[i].x, 0);
		EXPECT_EQ(children[i].y, 0);
		EXPECT_EQ(children[i].direction, i);
		EXPECT_EQ(children[i].parent, npc);
		EXPECT_EQ(children[i].start, 0x100);
	}
}

// --- types 10, 17 and 18 -----------------------------------------------------

// A volley shot leaves the muzzle below the shooter, aimed with one spread draw.
TEST_F(NpcAct000Test, Type10ShotIsAimedFromItsMuzzle)
{
	NPCHAR *npc = Make(10, 0x40000, 0x40000, FACING_LEFT, 2);
	npc->action_wait = 16;
	npc->counter1 = 3;
	gMC.x = 0x30000;
	gMC.y = 0x38000;

	msvc_srand(8);
	const int angle = (GetArktan(0x40000 - gMC.x, 0x40000 + 0x800 - gMC.y) + Random(-16, 16)) & 0xFF;
	msvc_srand(8);
	Run(npc);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &shot = (*spawns)[0];
	EXPECT_EQ(shot.type, 11);
	EXPECT_EQ(shot.x, 0x40000);
	EXPECT_EQ(shot.y, 0x40800);
	EXPECT_EQ(shot.vx, GetCos(static_cast<unsigned char>(angle)));
	EXPECT_EQ(shot.vy, GetSin(static_cast<unsigned char>(angle)));
	EXPECT_EQ(shot.start, 0x100);
	EXPECT_EQ(npc->counter1, 2);
}

// The energy shot ends on any solid contact left by the last map pass (still
// moving that frame) and after 150 frames of age, each with caret 2.
TEST_F(NpcAct000Test, Type11ShotEndsOnContactOrAge)
{
	struct Case
	{
		unsigned int flags;
		int age;
		bool alive;
		std::vector<int> caret_x; // where the carets of kind 2 appear
	};
	const Case cases[] = {
		{0, 0, true, {}},
		{HIT_WATER, 149, true, {}},
		{HIT_CEIL_RISE, 0, false, {0x40000}},
		{HIT_FLOOR, 0, false, {0x40000}},
		{0, 150, false, {0x40100}},
		{HIT_WALL_LEFT, 150, false, {0x40000, 0x40100}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags << " age " << c.age);
		InitCaret();
		NPCHAR *npc = Make(11, 0x40000, 0x40000);
		npc->vx = 0x100;
		npc->hit_flags = c.flags;
		npc->counter1 = c.age;
		Run(npc);
		EXPECT_EQ((npc->state & STATE_ALIVE) != 0, c.alive);
		EXPECT_EQ(npc->x, 0x40100) << "it moves in its last frame too";
		std::vector<int> caret_x;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == 2)
				caret_x.push_back(caret.x);
		EXPECT_EQ(caret_x, c.caret_x);
	}
}

// Type 17 picks its first pose on its first frame without a picture.
TEST_F(NpcAct000Test, Type17IsInvisibleOnItsFirstFrame)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		InitNpChar();
		NPCHAR *npc = Make(17, 0x40000, 0x40000, direction);
		Run(npc);
		EXPECT_EQ(npc->rect.right, 0) << "direction " << direction;
		EXPECT_GE(npc->action_no, 2);
		EXPECT_LE(npc->action_no, 4);
		Run(npc);
		EXPECT_EQ(npc->rect.left == 288 || npc->rect.left == 304, true) << "direction " << direction;
	}
}

// Type 18's burst: four puffs at its own position, vy drawn before vx.
TEST_F(NpcAct000Test, Type18BurstsIntoFourPuffsAtItsPosition)
{
	NPCHAR *npc = Make(18, 0x40000, 0x30000, FACING_RIGHT, 1);
	msvc_srand(3);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->rect.left, 224);
	msvc_srand(3);
	ASSERT_EQ(spawns->size(), 4u);
	for (const Spawn &s : *spawns)
	{
		const int vy = Random(-0x600, 0);
		const int vx = Random(-341, 341);
		EXPECT_EQ(s.type, 4);
		EXPECT_EQ(s.x, 0x40000);
		EXPECT_EQ(s.y, 0x30000);
		EXPECT_EQ(s.vx, vx);
		EXPECT_EQ(s.vy, vy);
	}
}

} // namespace
} // namespace npctest
