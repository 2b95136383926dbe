// NPC behaviours 060 to 079: the scripted characters, the stick swinger,
// the hoppers and flyers, the capturing bubble and its caster, the grabber,
// the drop emitter and its drops, and the pictures; and their rows of the
// sweep of every built type.
#include <gtest/gtest.h>

#include <vector>

#include "NpcBehaviourTest.h"
#include "NpcHit.h"

namespace npctest
{
namespace
{

// The player of these tests has some life; tests that change the map's
// height get it back.
class NpcAct060Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		gMC.hurt_timer = 0;
		gMC.life = 10;
		saved_height = gMap.height;
	}
	void TearDown() override
	{
		gMap.height = saved_height;
		gMC.state = 0;
		NpcBehaviourTest::TearDown();
	}

	short saved_height = 0;
};

// --- scripted characters ------------------------------------------------------

// Type 60 runs at 0x400 toward its facing (script state 3), its running
// frames 1 to 4 three frames each, and turns at the walls.
TEST_F(NpcAct060Test, Type60RunsAndTurnsAtWalls)
{
	const struct
	{
		int direction;
		unsigned int walls;
		int expected_direction;
	} cases[] = {{FACING_LEFT, 0, FACING_LEFT}, {FACING_RIGHT, 0, FACING_RIGHT},
		{FACING_LEFT, HIT_WALL_LEFT, FACING_RIGHT}, {FACING_RIGHT, HIT_WALL_RIGHT, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " walls " << c.walls);
		NPCHAR *npc = Make(60, c.direction, 3);
		npc->hit_flags = c.walls;
		std::vector<int> frames;
		for (int i = 0; i < 12; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1}));
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_EQ(npc->direction, c.expected_direction);
		EXPECT_EQ(npc->x, X0 + (c.expected_direction == FACING_LEFT ? -12 : 12) * 0x400);
	}
}

// Type 60 turns to a player within 0x2000 each way (bounds excluded) while
// it stands, and not to one farther off.
TEST_F(NpcAct060Test, Type60FacesAPlayerCloseBy)
{
	const struct
	{
		int dx, dy, expected;
	} cases[] = {{-0x1FFF, 0, FACING_LEFT}, {-0x2000, 0, FACING_RIGHT}, {0x1FFF, 0x1FFF, FACING_RIGHT},
		{-0x100, -0x1FFF, FACING_LEFT}, {-0x100, 0x2000, FACING_RIGHT}, {0, 0, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(60, c.dx == 0x1FFF ? FACING_LEFT : FACING_RIGHT);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->direction, c.expected);
	}
}

// The scripted hops end on the floor from their second frame on, not on the
// first: type 60 runs on after its forward hop and stands after its hop in
// place; type 61 stands after its jump; type 63 starts to swing after it has
// hopped in.
TEST_F(NpcAct060Test, HopsLandFromTheirSecondFrame)
{
	const struct
	{
		int type, start, airborne, landed;
		int vx; // toward the right, on the first frame
		int vy; // after the first frame, gravity included
	} cases[] = {{60, 6, 7, 3, 0x100, -0x3C0}, {60, 8, 9, 0, 0, -0x1C0}, {61, 6, 7, 5, 0x200, -0x3C0},
		{63, 0, 1, 2, 0x100, -0x3C0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.start);
		NPCHAR *npc = Make(c.type, FACING_RIGHT, c.start);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.airborne);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->x, X0 + c.vx);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.landed);
	}
}

// Knocked down by the script (state 10), type 60 cries out, flies back and,
// from its second frame in the air on, lies where it lands and can be
// inspected.
TEST_F(NpcAct060Test, Type60KnockedDownBecomesInspectable)
{
	NPCHAR *npc = Make(60, FACING_LEFT, 10);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(SoundsOf(50), 1);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->vx, -0x100);
	EXPECT_EQ(npc->vy, -0x3C0);
	EXPECT_TRUE(RectIs(npc->rect, {112, 64, 128, 80}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 11) << "the first frame of state 11 does not land";
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	Run(npc);
	EXPECT_EQ(npc->action_no, 12);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	EXPECT_TRUE(RectIs(npc->rect, {128, 64, 144, 80}));
	Run(npc);
	EXPECT_EQ(npc->vx, 0);
}

// Type 61's dash (state 30) flies level at 0x600, without gravity; a wall
// on its right does not stop a dash to the right, one on its left throws it
// back to the right with a crash, four puffs of smoke and a hop.
TEST_F(NpcAct060Test, Type61DashEndsOnlyAtALeftWall)
{
	NPCHAR *right = Make(61, FACING_RIGHT, 30);
	right->hit_flags = HIT_WALL_RIGHT;
	Run(right, 5);
	EXPECT_EQ(right->action_no, 31);
	EXPECT_EQ(right->x, X0 + 5 * 0x600);
	EXPECT_EQ(right->y, Y0) << "no gravity while dashing";
	EXPECT_TRUE(RectIs(right->rect, {256, 48, 272, 64}));
	EXPECT_EQ(SoundsOf(71), 0);

	NPCHAR *left = Make(61, FACING_LEFT, 30, 171);
	Run(left, 3);
	EXPECT_EQ(left->x, X0 - 3 * 0x600);
	EXPECT_EQ(left->y, Y0);
	left->hit_flags = HIT_WALL_LEFT;
	const int x = left->x;
	Run(left);
	EXPECT_EQ(left->action_no, 7);
	EXPECT_EQ(left->direction, FACING_RIGHT);
	EXPECT_EQ(SoundsOf(71), 1);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(left->vx, 0x200);
	EXPECT_EQ(left->vy, -0x3C0) << "the jump's gravity applies at once";
	EXPECT_EQ(left->x, x + 0x200);
}

// Type 61 fading out (state 40) flickers between its picture and nothing for
// 100 frames, then leaves four puffs of smoke and shows its last picture from
// the shared sheet.
TEST_F(NpcAct060Test, Type61FadesOut)
{
	NPCHAR *npc = Make(61, FACING_LEFT, 40);
	npc->hit_flags = HIT_FLOOR;
	EXPECT_EQ(SoundsOf(29), 0);
	std::vector<bool> empty;
	for (int i = 0; i < 4; ++i)
	{
		Run(npc);
		empty.push_back(npc->rect.right == 0);
	}
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_NE(empty[0], empty[1]);
	EXPECT_NE(empty[1], empty[2]);
	EXPECT_NE(empty[2], empty[3]);
	Run(npc, 96);
	EXPECT_EQ(npc->action_no, 42) << "100 frames";
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 50);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(npc->surface, SURF_NPC_SHARED);
	EXPECT_TRUE(RectIs(npc->rect, {112, 32, 128, 48}));
}

// Type 61 thrown (state 60) flies up to the right and falls twice as fast
// until it lands; state 20 spawns type 145 with itself as the parent.
TEST_F(NpcAct060Test, Type61ThrownAndItsCompanion)
{
	NPCHAR *npc = Make(61, FACING_LEFT, 60);
	Run(npc);
	EXPECT_EQ(npc->action_no, 61);
	EXPECT_EQ(npc->counter2, 1);
	EXPECT_EQ(npc->vx, 0x400);
	EXPECT_EQ(npc->vy, -0x5FF + 0x40);
	Run(npc);
	EXPECT_EQ(npc->vy, -0x5FF + 0x40 + 0x80);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->counter2, 0);
	EXPECT_EQ(npc->vx, 0);

	NPCHAR *other = Make(61, FACING_LEFT, 20, 171);
	Run(other);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &s = spawns->front();
	EXPECT_EQ(s.type, 145);
	EXPECT_EQ(s.x, 0);
	EXPECT_EQ(s.y, 0);
	EXPECT_EQ(s.direction, FACING_RIGHT);
	EXPECT_EQ(s.parent, other);
	EXPECT_EQ(s.start, 0x100);
	EXPECT_EQ(other->action_no, 0);
}

// Type 62 sits half a tile left of and one tile below where it is placed.
TEST_F(NpcAct060Test, Type62SitsBelowItsPlace)
{
	NPCHAR *npc = Make(62);
	Run(npc, 3);
	EXPECT_EQ(npc->x, X0 - 0x800);
	EXPECT_EQ(npc->y, Y0 + 0x2000);
	EXPECT_EQ(npc->rect.top, 192);
	EXPECT_EQ(npc->rect.bottom, 216);
}

// --- the stick swinger ----------------------------------------------------------

// Type 63 swinging can be shot from its 36th frame on and turns round on
// its 51st; a hit knocks it down harmless, and landed it can be inspected.
TEST_F(NpcAct060Test, Type63SwingsIsKnockedDownAndBeaten)
{
	NPCHAR *npc = Make(63, FACING_LEFT, 2);
	Run(npc); // state 2: the first swing frame
	EXPECT_EQ(npc->action_no, 3);
	Run(npc, 34);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	Run(npc, 15);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->action_wait, 40);
	EXPECT_GE(npc->vx, -0x400);

	npc->contact_damage = 3;
	npc->hurt_timer = 5;
	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->vy, -0x400) << "knocked up, no gravity on the hit frame";
	EXPECT_EQ(npc->y, y - 0x400);
	EXPECT_TRUE(RectIs(npc->rect, {112, 80, 128, 96}));

	npc->hurt_timer = 0;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_CHECKABLE);
	Run(npc);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_TRUE(RectIs(npc->rect, {128, 80, 144, 96}));
}

// --- hoppers and flyers ---------------------------------------------------------

// Type 64 jumps at a close player (within 0x8000 each side, 0xA000 above and
// 0x6000 below) only once it has been about for 100 frames, on the 8th frame
// of its rest; a hit makes it jump at once.
TEST_F(NpcAct060Test, Type64JumpsAtTheRightTime)
{
	const struct
	{
		int age, dx, dy, hurt;
		bool jumps;
	} cases[] = {{100, 0x7FFF, 0, 0, true}, {100, -0x7FFF, -0x9FFF, 0, true}, {100, 0x8000, 0, 0, false},
		{100, 0, -0xA000, 0, false}, {100, 0, 0x5FFF, 0, true}, {100, 0, 0x6000, 0, false},
		{50, 0x100, 0, 0, false}, {0, FAR, 0, 3, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "age " << c.age << " player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(64, FACING_LEFT, 1);
		npc->target_x = c.age;
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		// Level: what lies under it is the map pass's business.
		const auto frame = [npc]() {
			npc->y = Y0;
			npc->vy = 0;
			Run(npc);
		};
		for (int i = 0; i < (c.hurt != 0 ? 1 : 7); ++i)
			frame();
		EXPECT_EQ(npc->action_no, c.hurt != 0 ? 2 : 1);
		frame();
		EXPECT_EQ(npc->action_no, c.jumps ? 2 : 1);
	}
}

// A fresh type 64 by a player does not jump in its first 100 frames, and
// shows its alert picture while he is near.
TEST_F(NpcAct060Test, Type64WaitsAndWatches)
{
	NPCHAR *npc = Make(64);
	gMC.x = X0 + 0x1000;
	gMC.y = Y0 + 0x600;
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0x600 + 0x40) << "it sits a little lower than placed";
	for (int i = 1; i < 100; ++i)
	{
		npc->y = Y0 + 0x600;
		npc->vy = 0;
		Run(npc);
	}
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->target_x, 100);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {16, 16, 32, 32}));
	// Past the 8th frame of its rest only a hit makes it jump.
	npc->y = Y0 + 0x600;
	npc->vy = 0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
}

// The jump: 8 frames crouched, then up at 0x5FF and forward at 0x100 with
// its sound; landing it rests with another sound.
TEST_F(NpcAct060Test, Type64Jump)
{
	NPCHAR *npc = Make(64, FACING_LEFT, 2);
	Run(npc, 8);
	EXPECT_EQ(npc->action_no, 2);
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(SoundsOf(30), 1);
	EXPECT_EQ(npc->vx, -0x100);
	EXPECT_EQ(npc->vy, -0x5FF + 0x40);
	EXPECT_TRUE(RectIs(npc->rect, {32, 0, 48, 16}));
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(SoundsOf(23), 1);
}

// The bobbers steer toward their home height and keep to their limits:
// type 65 by 0x10 up to 0x300, type 71 by 8 up to 0x100.
TEST_F(NpcAct060Test, BobbersSteerHome)
{
	const struct
	{
		int type, state, offset, vy, expected_vy;
	} cases[] = {{65, 2, 0x10000, 0x300, 0x2F0}, {65, 2, 0x10000, -0x300, -0x300}, {65, 2, -0x10000, 0x300, 0x300},
		{65, 2, -0x10000, 0, 0x10}, {71, 1, 0x10000, 0x100, 0xF8}, {71, 1, 0x10000, -0x100, -0x100},
		{71, 1, -0x10000, 0xFC, 0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " offset " << c.offset << " vy " << c.vy);
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->target_x = X0;
		npc->target_y = Y0 - c.offset;
		npc->vy = c.vy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy);
	}

	// Type 71 shows its hurt picture while hit.
	NPCHAR *npc = Make(71, FACING_RIGHT, 1);
	npc->hurt_timer = 2;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {96, 48, 112, 64}));
}

// --- the capturing bubble and its caster ------------------------------------

// Type 66 without any NPC of event 1000 waits where it is.
TEST_F(NpcAct060Test, Type66WithoutATargetWaits)
{
	NPCHAR *npc = Make(66);
	Run(npc, 20);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);

	// Set flying by the script with no slot of its own to take, it reaches
	// its point and takes nothing.
	NPCHAR *stray = Make(66, FACING_LEFT, 1, 171);
	stray->counter1 = NPC_MAX + 5;
	stray->target_x = X0;
	stray->target_y = Y0;
	Run(stray);
	EXPECT_EQ(stray->action_no, 2);
	EXPECT_EQ(SoundsOf(21), 1);
}

// It flies at 2 pixels a frame to where the NPC of event 1000 stood, takes
// that slot (no ending of its own: no sound of death, no smoke) with its
// sound, and rises away, gone above the map. A slot that another NPC has
// taken since is left alone.
TEST_F(NpcAct060Test, Type66CarriesOffTheNpcOfEvent1000)
{
	for (bool reused : {false, true})
	{
		SCOPED_TRACE(testing::Message() << "slot reused " << reused);
		InitNpChar();
		NPCHAR *target = Place(10, 1, X0 - 0x8000, Y0);
		target->event_no = 1000;
		NPCHAR *npc = Make(66);
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, GetCos(128) * 2) << "two pixels a frame to the left";
		EXPECT_EQ(npc->vy, 0);
		target->x += 0x10000; // it moves away: the point counts
		if (reused)
			target->event_no = 5;
		int frames = 1;
		while (npc->action_no == 1 && frames < 100)
		{
			Run(npc);
			++frames;
		}
		EXPECT_EQ(npc->action_no, 2);
		// 0x8000 away at 2 pixels a frame less a hair (GetCos(128) is -511):
		// within 0x600 after 31 moves, seen on the frame after.
		EXPECT_EQ(frames, 32);
		EXPECT_EQ(target->state != 0, reused);
		EXPECT_EQ(SoundsOf(21), reused ? 2 : 1);
		EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 0);
		Run(npc, 200);
		EXPECT_EQ(npc->state, 0) << "gone above the map";
	}
}

// Type 67 appears with its sound, growing from the top a pixel every two
// frames, and hovers after 32 frames.
TEST_F(NpcAct060Test, Type67Appears)
{
	NPCHAR *npc = Make(67);
	Run(npc);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_TRUE(RectIs(npc->rect, {80, 0, 96, 0}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {80, 0, 96, 1}));
	Run(npc, 29);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, {80, 0, 96, 15}));
	EXPECT_LE(npc->x - X0, 0x200);
	EXPECT_GE(npc->x - X0, -0x200);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->rect.bottom - npc->rect.top, 16);
}

// Casting (state 15), type 67 sends the bubble from a tile above itself on
// its 30th frame and rests on its 50th; its flash (state 25) blinks the
// screen on its 30th frame and rests 20 frames later.
TEST_F(NpcAct060Test, Type67CastsAndFlashes)
{
	NPCHAR *npc = Make(67, FACING_RIGHT, 15);
	Run(npc, 29);
	EXPECT_EQ(SpawnsOf(66), 0);
	Run(npc);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &s = spawns->front();
	EXPECT_EQ(s.type, 66);
	EXPECT_EQ(s.x, X0);
	EXPECT_EQ(s.y, Y0 - 0x2000);
	EXPECT_EQ(s.direction, FACING_LEFT);
	EXPECT_EQ(s.parent, npc);
	EXPECT_EQ(s.start, 0);
	EXPECT_EQ(SoundsOf(21), 1);
	Run(npc, 19);
	EXPECT_EQ(npc->action_no, 16);
	Run(npc);
	EXPECT_EQ(npc->action_no, 14);

	NPCHAR *flash = Make(67, FACING_LEFT, 25, 171);
	Run(flash, 29);
	EXPECT_EQ(SoundsOf(101), 0);
	Run(flash);
	EXPECT_EQ(SoundsOf(101), 1);
	EXPECT_EQ(flash->action_no, 27);
	EXPECT_TRUE(RectIs(flash->rect, {144, 0, 160, 16}));
	Run(flash, 19);
	EXPECT_EQ(flash->action_no, 27);
	Run(flash);
	EXPECT_EQ(flash->action_no, 14);
}

// Flying away (state 20), type 67 rises ever faster through everything and
// is gone once it starts a frame above the map.
TEST_F(NpcAct060Test, Type67FliesAway)
{
	NPCHAR *npc = Make(67, FACING_LEFT, 20);
	npc->y = 0x1000;
	Run(npc, 3);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->vy, -0x60);
	EXPECT_EQ(npc->y, 0x1000 - 0x20 - 0x40 - 0x60);
	int frames = 3;
	while (npc->state != 0 && frames < 100)
	{
		const int y = npc->y;
		Run(npc);
		++frames;
		if (npc->state == 0)
			EXPECT_LT(y, -0x1000);
		else
			EXPECT_GE(y, -0x1000);
	}
	EXPECT_EQ(npc->state, 0);
}

// Dropped by the script (state 13), type 67 falls under gravity and lands
// with a sound, after which it passes through the map and rests with its
// eyes open or, now and then, closed.
TEST_F(NpcAct060Test, Type67DropsAndRests)
{
	NPCHAR *npc = Make(67, FACING_LEFT, 13);
	Run(npc, 2);
	EXPECT_EQ(npc->vy, 0x80);
	EXPECT_EQ(npc->y, Y0 + 0x40 + 0x80);
	EXPECT_TRUE(RectIs(npc->rect, {96, 0, 112, 16}));
	npc->hit_flags = HIT_FLOOR;
	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(SoundsOf(23), 1);
	EXPECT_EQ(npc->action_no, 14);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(npc->y, y) << "no move on the landing frame";
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_TRUE(RectIs(npc->rect, {112, 0, 128, 16}));
	for (int i = 0; i < 300; ++i)
	{
		Run(npc);
		EXPECT_TRUE(npc->anim_frame == 2 || npc->anim_frame == 3);
	}
	EXPECT_EQ(npc->y, y);
}

// Type 74 walks at 0x200 toward its facing (script state 8), its walking
// frames 2 to 5 five frames each, and falls.
TEST_F(NpcAct060Test, Type74Walks)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Make(74, direction, 8);
		std::vector<int> frames;
		for (int i = 0; i < 10; ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, (std::vector<int>{2, 2, 2, 2, 3, 3, 3, 3, 3, 4}));
		EXPECT_EQ(npc->x, X0 + (direction == FACING_LEFT ? -10 : 10) * 0x200);
		EXPECT_EQ(npc->vy, 10 * 0x40);
		EXPECT_TRUE(RectIs(npc->rect, direction == FACING_LEFT ? RECT{112, 0, 128, 16} : RECT{112, 16, 128, 32}));
	}
}

// --- the grabber ----------------------------------------------------------------

// Type 68 running takes hold of a player in its grab box (0x1800 either
// side, 0x1800 above, 0x1000 below, bounds excluded) once it has run 8
// frames: he is hidden and hurt by 2.
TEST_F(NpcAct060Test, Type68GrabBox)
{
	const struct
	{
		int dx, dy, wait;
		bool grabs;
	} cases[] = {{0, 0, 8, true}, {0x17FF, 0, 8, true}, {0x1800, 0, 8, false}, {-0x17FF, 0, 8, true},
		{-0x1800, 0, 8, false}, {0, -0x17FF, 8, true}, {0, -0x1800, 8, false}, {0, 0xFFF, 8, true},
		{0, 0x1000, 8, false}, {0, 0, 7, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " wait " << c.wait);
		NPCHAR *npc = Make(68, FACING_RIGHT, 3);
		npc->action_wait = c.wait;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		gMC.state = 0;
		gMC.hurt_timer = 0;
		gMC.life = 10;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.grabs ? 10 : 3);
		EXPECT_EQ((gMC.state & MY_STATE_HIDDEN) != 0, c.grabs);
		EXPECT_EQ(gMC.life, c.grabs ? 8 : 10);
	}
}

// Held, the player stays hidden inside it and moves with it; after the hold
// he is thrown out behind it, up and away, both turned round.
TEST_F(NpcAct060Test, Type68HoldsAndThrowsThePlayer)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Make(68, direction, 3);
		npc->action_wait = 10;
		npc->vx = NpcTowardFacing(npc, 0x300);
		gMC.x = X0;
		gMC.y = Y0;
		gMC.state = 0;
		gMC.hurt_timer = 0;
		gMC.life = 10;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		ASSERT_EQ(npc->action_no, 10);
		gMC.hurt_timer = 0;
		for (int i = 0; i < 150 && npc->action_no != 20; ++i)
		{
			Run(npc);
			EXPECT_EQ(gMC.x, npc->x - npc->vx);
			EXPECT_TRUE(gMC.state & MY_STATE_HIDDEN);
		}
		ASSERT_EQ(npc->action_no, 20);
		const int held_x = gMC.x;
		const int held_y = gMC.y;
		Run(npc);
		ASSERT_EQ(npc->action_no, 21);
		EXPECT_EQ(gMC.life, 8) << "hurt once, at the grab";
		EXPECT_FALSE(gMC.state & MY_STATE_HIDDEN);
		EXPECT_EQ(gMC.vx, direction == FACING_LEFT ? 0x5FF : -0x5FF);
		EXPECT_EQ(gMC.vy, -0x200);
		EXPECT_EQ(gMC.x, held_x + (direction == FACING_LEFT ? 0x800 : -0x800));
		EXPECT_EQ(gMC.y, held_y - 0x1000);
		const int turned = direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		EXPECT_EQ(npc->direction, turned);
		EXPECT_EQ(gMC.direction, turned);
		EXPECT_EQ(SoundsOf(25), direction == FACING_LEFT ? 1 : 2);
		Run(npc, 48);
		EXPECT_EQ(npc->action_no, 21) << "50 frames in all, the throw's included";
		Run(npc);
		EXPECT_EQ(npc->action_no, 0);
	}
}

// Killed while it holds the player, type 68 lets him go: he is shown again
// where it held him. Killed at any other time it leaves his state alone.
TEST_F(NpcAct060Test, Type68KilledLetsGoOfThePlayer)
{
	const struct
	{
		int action;
		bool shown;
	} cases[] = {{10, true}, {11, true}, {3, false}, {20, false}, {21, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.action);
		NPCHAR *npc = Make(68, FACING_RIGHT, c.action);
		gMC.x = X0;
		gMC.y = Y0;
		gMC.state = STATE_ALIVE | MY_STATE_HIDDEN;
		LoseNpChar(npc, true);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ((gMC.state & MY_STATE_HIDDEN) == 0, c.shown);
		EXPECT_TRUE(gMC.state & STATE_ALIVE);
		EXPECT_EQ(gMC.x, X0);
		EXPECT_EQ(gMC.y, Y0);
	}

	// The same through a grab and the bullet pass's death.
	NPCHAR *npc = Make(68, FACING_RIGHT, 3, 171);
	npc->action_wait = 8;
	gMC.x = X0;
	gMC.y = Y0;
	gMC.state = STATE_ALIVE;
	gMC.hurt_timer = 0;
	Run(npc, 2);
	ASSERT_EQ(npc->action_no, 10);
	ASSERT_TRUE(gMC.state & MY_STATE_HIDDEN);
	npc->state |= NPC_STATE_KILLED;
	HitNpCharBullet();
	EXPECT_EQ(npc->state, 0);
	EXPECT_FALSE(gMC.state & MY_STATE_HIDDEN);
}

// A run ends at a wall or after 75 frames, braking to a stop; every third
// run may end in a jump after 25 frames, which lands with a quake.
TEST_F(NpcAct060Test, Type68RunsBrakesAndJumps)
{
	NPCHAR *npc = Make(68, FACING_RIGHT);
	Run(npc, 30);
	EXPECT_EQ(npc->action_no, 2) << "30 frames of waiting";
	EXPECT_EQ(npc->counter1, 1);
	Run(npc, 75);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->vx, 0x400);
	Run(npc);
	EXPECT_EQ(npc->action_no, 9);
	EXPECT_EQ(npc->vx, 0x400);
	Run(npc);
	EXPECT_EQ(npc->vx, 0x400 * 4 / 5);

	NPCHAR *wall = Make(68, FACING_LEFT, 3, 171);
	wall->hit_flags = HIT_WALL_RIGHT;
	Run(wall);
	EXPECT_EQ(wall->action_no, 9);

	NPCHAR *jumper = Make(68, FACING_LEFT, 3, 172);
	jumper->counter1 = 3;
	jumper->action_wait = 25;
	Run(jumper);
	EXPECT_EQ(jumper->action_no, 4);
	EXPECT_EQ(jumper->vy, -0x400 + 0x20);
	EXPECT_TRUE(RectIs(jumper->rect, {120, 0, 160, 24}));
	jumper->hit_flags = HIT_FLOOR;
	Run(jumper);
	EXPECT_EQ(jumper->action_no, 9);
	EXPECT_EQ(SoundsOf(26), 1);
	EXPECT_TRUE(RectIs(jumper->rect, {80, 0, 120, 24}));
}

// --- the wanderer, the drops ------------------------------------------------

// Type 69 hit while it stands, blinks or walks hops (frame 5, up at 0x200)
// and stands again once it lands.
TEST_F(NpcAct060Test, Type69HopsWhenHit)
{
	for (int state : {1, 2, 4})
	{
		SCOPED_TRACE(testing::Message() << "state " << state);
		NPCHAR *npc = Make(69, FACING_RIGHT, state);
		npc->action_wait = 20;
		npc->hurt_timer = 4;
		Run(npc);
		EXPECT_EQ(npc->action_no, 5);
		EXPECT_EQ(npc->vy, -0x200 + 0x40);
		EXPECT_TRUE(RectIs(npc->rect, {112, 16, 128, 32}));
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 0);
	}
}

// Type 69's walk lasts 50 frames at 0x100 toward its facing.
TEST_F(NpcAct060Test, Type69Walks)
{
	NPCHAR *npc = Make(69, FACING_LEFT, 3);
	npc->action_wait = 50;
	Run(npc, 49);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->x, X0 - 49 * 0x100);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
}

// Type 72 placed facing left emits two drops and one on alternate frames
// while the player is within 0x28000 horizontally and 0x1E000 vertically,
// and none on every fourth frame; placed facing right, or with the player
// away, none.
TEST_F(NpcAct060Test, Type72EmitsDrops)
{
	const struct
	{
		int direction, dx, dy;
		std::vector<int> drops;
	} cases[] = {{FACING_LEFT, 0x27FFF, -0x1DFFF, {2, 1, 2, 0, 1, 2, 1, 0}},
		{FACING_LEFT, 0x28000, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, {FACING_LEFT, 0, 0x1E000, {0, 0, 0, 0, 0, 0, 0, 0}},
		{FACING_RIGHT, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.dx << ", " << c.dy);
		InitNpChar();
		NPCHAR *npc = Make(72, c.direction);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		std::vector<int> drops;
		for (int i = 0; i < 8; ++i)
		{
			spawns->clear();
			Run(npc);
			drops.push_back(SpawnsOf(73));
			for (const Spawn &s : *spawns)
			{
				EXPECT_EQ(s.x, X0);
				EXPECT_EQ(s.y, Y0);
				EXPECT_EQ(s.vx % 2, 0);
				EXPECT_GE(s.vx, -0x400);
				EXPECT_LE(s.vx, 0x400);
				EXPECT_EQ(s.vy % 3, 0);
				EXPECT_GE(s.vy, -0x600);
				EXPECT_LE(s.vy, 0x180);
				EXPECT_EQ(s.direction, 0);
				EXPECT_EQ(s.parent, nullptr);
				EXPECT_EQ(s.start, 0x100);
			}
		}
		EXPECT_EQ(drops, c.drops);
	}
}

// Type 73 ends on a wall, the floor or water only after 10 frames, and
// below the bottom of the map at once.
TEST_F(NpcAct060Test, Type73EndsWhereItLands)
{
	gMap.height = 0x20;
	const struct
	{
		unsigned int hits;
		int y;
		int frames_alive; // frames run before it is gone (0x20 down in the first)
	} cases[] = {{HIT_FLOOR, Y0, 10}, {HIT_WALL_LEFT, Y0, 10}, {HIT_WALL_RIGHT, Y0, 10}, {HIT_WATER, Y0, 10},
		{HIT_CEILING, Y0, 40}, {0, 0x20 * 0x2000 - 0x20, 1}, {0, 0x20 * 0x2000 - 0x1F, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "hits " << c.hits << " y " << c.y);
		NPCHAR *npc = Make(73);
		npc->y = c.y;
		npc->hit_flags = c.hits;
		Run(npc, c.frames_alive);
		EXPECT_NE(npc->state, 0);
		if (c.frames_alive < 40)
		{
			Run(npc);
			EXPECT_EQ(npc->state, 0);
		}
	}
}

// --- pictures ----------------------------------------------------------------

// The pictures: by event number (76), by facing (77, 78), the alert
// character (75) and the sitter (79).
TEST_F(NpcAct060Test, Pictures)
{
	const struct
	{
		int type, direction, event, action;
		int player_dy;
		RECT rect;
	} cases[] = {{76, 0, 0, 0, FAR, {0, 0, 16, 16}}, {76, 0, 5, 0, FAR, {80, 0, 96, 16}},
		{76, 2, 19, 0, FAR, {304, 0, 320, 16}}, {76, 0, 20, 0, FAR, {0, 0, 0, 0}}, {76, 0, -1, 0, FAR, {0, 0, 0, 0}},
		{77, 0, 0, 0, FAR, {0, 16, 48, 48}}, {77, 2, 0, 0, FAR, {96, 16, 144, 48}},
		{78, 0, 0, 0, FAR, {160, 48, 176, 64}}, {78, 2, 0, 0, FAR, {176, 48, 192, 64}},
		{75, 0, 0, 0, 0x1FFF, {296, 32, 320, 56}}, {75, 0, 0, 0, 0x2000, {272, 32, 296, 56}},
		{75, 0, 0, 0, -0x5FFF, {296, 32, 320, 56}}, {79, 0, 0, 0, FAR, {32, 0, 48, 16}},
		{79, 2, 0, 1, FAR, {32, 16, 48, 32}}, {62, 0, 0, 0, FAR, {272, 192, 288, 216}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction << " event " << c.event);
		NPCHAR *npc = Make(c.type, c.direction, c.action);
		npc->event_no = c.event;
		gMC.x = X0;
		gMC.y = Y0 + c.player_dy;
		// One frame: no blink can be held yet.
		msvc_srand(SeedForFirstDraw(0, 120, 0));
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// Type 79 stood up by the script turns to a player close by and falls; type
// 70 shows its four pictures in turn, four frames each.
TEST_F(NpcAct060Test, Type79StandsAndType70Animates)
{
	NPCHAR *npc = Make(79, FACING_LEFT, 2);
	gMC.x = X0 + 0x3FFF;
	gMC.y = Y0 + 0x1FFF;
	msvc_srand(SeedForFirstDraw(0, 120, 0));
	Run(npc);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {0, 16, 16, 32}));
	EXPECT_EQ(npc->y, Y0 + 0x40);

	NPCHAR *picture = Make(70, FACING_LEFT, 0, 171);
	std::vector<int> frames;
	for (int i = 0; i < 17; ++i)
	{
		Run(picture);
		frames.push_back(picture->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0}));
}

} // namespace
} // namespace npctest
