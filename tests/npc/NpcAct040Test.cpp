// NPC behaviours 040 to 059: the scripted characters, the pictures, the
// crawler and its bouncers, the ambusher, the bouncing shot, the hopper and
// the flyer it rides, the walker and its legs, the dasher, the flyers and
// the eye; and their rows of the sweep of every built type.
#include <gtest/gtest.h>

#include <vector>

#include "NpcBehaviourTest.h"
#include "NpcSweep.h"

namespace npctest
{
namespace
{

using NpcAct040Test = NpcBehaviourTest;

// --- scripted characters ----------------------------------------------------

// Type 40 turns to a player inside its window (0x4000 either side, 0x4000
// above, 0x2000 below, bounds excluded) and keeps its facing otherwise; level
// with him it faces right.
TEST_F(NpcAct040Test, Type40FacesAPlayerInsideItsWindow)
{
	const struct
	{
		int dx, dy, start, expected;
	} cases[] = {
		{-0x3FFF, 0, FACING_RIGHT, FACING_LEFT}, {-0x4000, 0, FACING_RIGHT, FACING_RIGHT},
		{0x3FFF, 0, FACING_LEFT, FACING_RIGHT}, {0x4000, 0, FACING_LEFT, FACING_LEFT},
		{-0x100, -0x3FFF, FACING_RIGHT, FACING_LEFT}, {-0x100, -0x4000, FACING_RIGHT, FACING_RIGHT},
		{-0x100, 0x1FFF, FACING_RIGHT, FACING_LEFT}, {-0x100, 0x2000, FACING_RIGHT, FACING_RIGHT},
		{0, 0, FACING_LEFT, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(40, c.start);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->direction, c.expected);
		EXPECT_EQ(npc->x, X0) << "standing, it does not move";
		EXPECT_EQ(npc->y, Y0) << "no gravity";
	}
}

// The walk of types 40 and 55 (script state 3): 0x200 a frame toward the
// facing from the first frame, the first walking frame held four frames and
// the next ones five; type 55 falls, type 40 does not.
TEST_F(NpcAct040Test, WalkersStepTheirFramesAndMove)
{
	const struct
	{
		int type;
		std::vector<int> frames;
		int fall; // y after ten frames
		RECT left_last, right_last;
	} cases[] = {
		{40, {2, 2, 2, 2, 3, 3, 3, 3, 3, 4}, 0, {48, 32, 64, 48}, {48, 48, 64, 64}},
		{55, {1, 1, 1, 1, 2, 2, 2, 2, 2, 3}, 0x20 * 55, {224, 192, 240, 216}, {224, 216, 240, 240}}};
	for (const auto &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << direction);
			NPCHAR *npc = Make(c.type, direction, 3);
			std::vector<int> frames;
			for (int i = 0; i < 10; ++i)
			{
				Run(npc);
				frames.push_back(npc->anim_frame);
			}
			EXPECT_EQ(frames, c.frames);
			EXPECT_EQ(npc->action_no, 4);
			EXPECT_EQ(npc->x, X0 + (direction == FACING_LEFT ? -10 : 10) * 0x200);
			EXPECT_EQ(npc->y, Y0 + c.fall);
			EXPECT_TRUE(RectIs(npc->rect, direction == FACING_LEFT ? c.left_last : c.right_last));
		}
	}
}

// Still pictures: 41 and 43 sit a tile higher once, 52 never moves; 46 runs
// its event on touch and keeps up with the player along x (placed facing
// left) or y.
TEST_F(NpcAct040Test, PicturesAndTheTrackingTrigger)
{
	const struct
	{
		int type, direction;
		int x_after, y_after; // after two frames
		RECT rect;
	} cases[] = {
		{41, FACING_LEFT, X0, Y0 - 0x2000, {0, 80, 48, 112}},
		{41, FACING_RIGHT, X0, Y0 - 0x2000, {0, 80, 48, 112}},
		{43, FACING_LEFT, X0, Y0 - 0x2000, {128, 80, 168, 112}},
		{43, FACING_RIGHT, X0, Y0 - 0x2000, {168, 80, 208, 112}},
		{52, FACING_RIGHT, X0, Y0, {240, 96, 256, 112}},
		{46, FACING_LEFT, X0 + 2 * 0x5FF, Y0, {0, 0, 16, 16}},
		{46, FACING_RIGHT, X0, Y0 - 2 * 0x5FF, {0, 0, 16, 16}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction);
		gMC.x = X0 + 0x10000;
		gMC.y = Y0 - 0x10000;
		Run(npc, 2);
		EXPECT_EQ(npc->x, c.x_after);
		EXPECT_EQ(npc->y, c.y_after);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_TOUCH_EVENT) != 0, c.type == 46);
	}
}

// Type 42's script states, one frame each from the state the script sets.
TEST_F(NpcAct040Test, Type42ScriptStates)
{
	const struct
	{
		const char *name;
		int state, direction, player_dx;
		int action_after, direction_after, dx, dy, vx, vy, frame, sound;
	} cases[] = {
		// Knocked away backward: vy -0x200 then gravity 0x40.
		{"knocked facing left", 8, FACING_LEFT, 0x8000, 9, FACING_LEFT, 0x400, -0x1C0, 0x400, -0x1C0, 7, 50},
		{"knocked facing right", 8, FACING_RIGHT, 0x8000, 9, FACING_RIGHT, -0x400, -0x1C0, -0x400, -0x1C0, 7, 50},
		{"hit", 6, FACING_LEFT, 0x8000, 7, FACING_LEFT, 0, 0x40, 0, 0x40, 7, 50},
		{"jump", 40, FACING_LEFT, 0x8000, 41, FACING_LEFT, 0, -0x3C0, 0, -0x3C0, 9, 0},
		{"walk", 3, FACING_RIGHT, 0x8000, 4, FACING_RIGHT, 0x200, 0x40, 0x200, 0x40, 2, 0},
		{"run", 30, FACING_LEFT, 0x8000, 31, FACING_LEFT, -0x400, 0x40, -0x400, 0x40, 2, 0},
		// Running to the player: far to his left it stops, facing right.
		{"run, player passed", 20, FACING_LEFT, 0x1001, 0, FACING_RIGHT, -0x400, 0x40, -0x400, 0x40, 2, 0},
		{"run, player near", 20, FACING_LEFT, 0x1000, 21, FACING_LEFT, -0x400, 0x40, -0x400, 0x40, 2, 0},
		{"lie", 10, FACING_RIGHT, 0x8000, 10, FACING_RIGHT, 0, 0x40, 0, 0x40, 8, 0},
		{"pose", 17, FACING_RIGHT, 0x8000, 17, FACING_RIGHT, 0, 0x40, 0, 0x40, 12, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		InitNpChar();
		sounds->clear();
		NPCHAR *npc = Make(42, c.direction, c.state);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.action_after);
		EXPECT_EQ(npc->direction, c.direction_after);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(*sounds, c.sound != 0 ? std::vector<int>{c.sound} : std::vector<int>{});
	}
}

// Knocked away, type 42 lands no sooner than its fourth frame, then lies
// turned round; hit, it stands again after 10 more frames.
TEST_F(NpcAct040Test, Type42LandsTurnedRoundAndGetsUpAfterAHit)
{
	NPCHAR *npc = Make(42, FACING_LEFT, 8);
	Run(npc);
	npc->hit_flags = HIT_FLOOR;
	Run(npc, 2);
	EXPECT_EQ(npc->action_no, 9);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {96, 48, 112, 64}));

	npc = Make(42, FACING_LEFT, 6, 171);
	Run(npc, 10);
	EXPECT_EQ(npc->action_no, 7);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_TRUE(RectIs(npc->rect, {80, 32, 96, 48}));
}

// Type 42 mounts the first entry of event 501, alive or not, and rides it
// facing the other way, 0xC00 behind its front and 0x800 below its centre
// (0x600 on the mount's frames 2 and 4). With no such entry it stands.
TEST_F(NpcAct040Test, Type42RidesTheEntryOfEvent501)
{
	const struct
	{
		int mount_direction, mount_frame;
		bool mount_alive;
		int direction, dx, dy;
		RECT rect;
	} cases[] = {
		{FACING_LEFT, 2, true, FACING_RIGHT, -0xC00, 0x600, {112, 48, 128, 64}},
		{FACING_RIGHT, 0, true, FACING_LEFT, 0xC00, 0x800, {112, 32, 128, 48}},
		{FACING_RIGHT, 4, false, FACING_LEFT, 0xC00, 0x600, {112, 32, 128, 48}},
		{FACING_UP, 1, true, FACING_LEFT, 0xC00, 0x800, {112, 32, 128, 48}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mount direction " << c.mount_direction << " frame " << c.mount_frame);
		InitNpChar();
		NPCHAR *mount = Place(300, 52, 0x50000, 0x20000);
		mount->event_no = 501;
		mount->direction = c.mount_direction;
		mount->anim_frame = c.mount_frame;
		if (!c.mount_alive)
			mount->state = 0;
		gNPC[400].event_no = 501; // a later entry is not chosen
		NPCHAR *npc = Make(42, FACING_LEFT, 13);
		npc->vx = 0x300;
		npc->vy = 0x300;
		for (int frame = 0; frame < 3; ++frame)
		{
			Run(npc);
			EXPECT_EQ(npc->action_no, 14);
			EXPECT_EQ(npc->parent, mount);
			EXPECT_EQ(npc->direction, c.direction);
			EXPECT_EQ(npc->x, mount->x + c.dx);
			EXPECT_EQ(npc->y, mount->y + c.dy);
			EXPECT_TRUE(RectIs(npc->rect, c.rect));
			mount->x += 0x100; // it follows its mount
			mount->y -= 0x300;
		}
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->vy, 0);
	}

	InitNpChar();
	NPCHAR *npc = Make(42, FACING_LEFT, 13);
	npc->vx = 0x300;
	Run(npc);
	EXPECT_EQ(npc->action_no, 0) << "nothing to mount";
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0 + 0x40) << "it stands and falls";

	// Asked to ride with nothing to ride (no parent): it stands.
	npc = Make(42, FACING_LEFT, 14, 171);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->y, Y0 + 0x40);
}

// States 15 to 17 of type 42: two type 257 spawns, and the point it
// publishes for others.
TEST_F(NpcAct040Test, Type42PublishesItsPoint)
{
	NPCHAR *npc = Make(42, FACING_RIGHT, 15);
	Run(npc);
	ASSERT_EQ(spawns->size(), 2u);
	const Spawn &a = (*spawns)[0];
	const Spawn &b = (*spawns)[1];
	EXPECT_EQ(a.type, 257);
	EXPECT_EQ(a.x, X0 + 0x10000);
	EXPECT_EQ(a.y, Y0);
	EXPECT_EQ(a.vx, 0);
	EXPECT_EQ(a.vy, 0);
	EXPECT_EQ(a.direction, FACING_LEFT);
	EXPECT_EQ(a.parent, nullptr);
	EXPECT_EQ(a.start, 0);
	EXPECT_EQ(b.type, 257);
	EXPECT_EQ(b.x, X0 + 0x10000);
	EXPECT_EQ(b.y, Y0);
	EXPECT_EQ(b.direction, FACING_RIGHT);
	EXPECT_EQ(b.parent, nullptr);
	EXPECT_EQ(b.start, 0x80);
	EXPECT_EQ(npc->action_no, 16);
	EXPECT_EQ(gSuperXpos, X0 - 0x3000);
	EXPECT_EQ(gSuperYpos, Y0 - 0x1000) << "published before it falls";
	Run(npc);
	EXPECT_EQ(spawns->size(), 2u);
	EXPECT_EQ(gSuperYpos, Y0 + 0x40 - 0x1000);

	npc->action_no = 17;
	const int y = npc->y;
	Run(npc);
	EXPECT_EQ(gSuperXpos, X0);
	EXPECT_EQ(gSuperYpos, y - 0x1000);
	EXPECT_TRUE(RectIs(npc->rect, {160, 48, 176, 64}));
}

// --- the crawler and its bouncers -------------------------------------------

// Type 44 starts downward when placed facing right (state 2) and upward
// when facing left (state 8), 0x20 a frame up to 0x200, on frames 1 and 2.
TEST_F(NpcAct040Test, Type44StartsByItsFacingAndKeepsToTheClamp)
{
	const struct
	{
		int direction, state, sign;
		RECT first;
	} cases[] = {{FACING_RIGHT, 2, 1, {32, 0, 64, 32}}, {FACING_LEFT, 8, -1, {96, 0, 128, 32}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(44, c.direction);
		npc->life = 1000;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->vy, c.sign * 0x20);
		EXPECT_EQ(npc->y, Y0 + c.sign * 0x20);
		EXPECT_TRUE(RectIs(npc->rect, c.first));
		Run(npc, 19);
		EXPECT_EQ(npc->vy, c.sign * 0x200);
		EXPECT_EQ(npc->y, Y0 + c.sign * (0x20 * 136 + 4 * 0x200));
		EXPECT_EQ(npc->x, X0);
	}
}

// The crawl's table: from each state, moving into its surface it is thrown
// back and along; the next surface leads to the next state.
TEST_F(NpcAct040Test, Type44CrawlsRoundTheSurfaces)
{
	const struct
	{
		int state;
		int vx, vy; // before
		unsigned int flags;
		int vx_after, vy_after, state_after;
	} cases[] = {
		{2, 0, 0x100, HIT_FLOOR, 0x100, -0x100, 2}, {2, 0, 0x100, HIT_WALL_RIGHT, 0, 0x120, 3},
		{2, 0, -0x40, HIT_FLOOR, 0, -0x20, 2}, {3, 0x100, 0, HIT_WALL_RIGHT, -0x100, -0x100, 3},
		{3, 0, 0, HIT_CEILING, 0x20, 0, 4}, {4, 0, -0x100, HIT_CEILING, -0x100, 0x100, 4},
		{4, 0, 0, HIT_WALL_LEFT, 0, -0x20, 5}, {5, -0x100, 0, HIT_WALL_LEFT, 0x100, 0x100, 5},
		{5, 0, 0, HIT_FLOOR, -0x20, 0, 2}, {6, 0, 0x100, HIT_FLOOR, -0x100, -0x100, 6},
		{6, 0, 0, HIT_WALL_LEFT, 0, 0x20, 7}, {7, -0x100, 0, HIT_WALL_LEFT, 0x100, -0x100, 7},
		{7, 0, 0, HIT_CEILING, -0x20, 0, 8}, {8, 0, -0x100, HIT_CEILING, 0x100, 0x100, 8},
		{8, 0, 0, HIT_WALL_RIGHT, 0, -0x20, 9}, {9, 0x100, 0, HIT_WALL_RIGHT, -0x100, 0x100, 9},
		{9, 0, 0, HIT_FLOOR, 0x20, 0, 6}, {10, 0x100, 0x100, HIT_FLOOR, 0x100, 0x100, 10}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " flags " << c.flags);
		NPCHAR *npc = Make(44, FACING_RIGHT, c.state);
		npc->life = 1000;
		npc->vx = c.vx;
		npc->vy = c.vy;
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx_after);
		EXPECT_EQ(npc->vy, c.vy_after);
		EXPECT_EQ(npc->action_no, c.state_after);
		EXPECT_EQ(npc->x, X0 + c.vx_after);
		EXPECT_EQ(npc->y, Y0 + c.vy_after);
	}

	// While hurt it moves half as far.
	NPCHAR *npc = Make(44, FACING_RIGHT, 2);
	npc->life = 1000;
	npc->vy = 0x1E0;
	npc->hurt_timer = 5;
	Run(npc);
	EXPECT_EQ(npc->y, Y0 + 0x100);
}

// Worn down to 100 life or less, in any state, type 44 bursts into ten
// bouncers at its position with smoke and sound 25, and is gone.
TEST_F(NpcAct040Test, Type44BurstsAtOneHundredLife)
{
	for (int state : {0, 2, 5, 9, 50})
	{
		for (int life : {101, 100, 1})
		{
			SCOPED_TRACE(testing::Message() << "state " << state << " life " << life);
			InitNpChar();
			InitCaret();
			spawns->clear();
			sounds->clear();
			NPCHAR *npc = Make(44, FACING_RIGHT, state);
			npc->life = life;
			npc->view_box.back = 16 * 0x200;
			Run(npc);
			const bool bursts = life <= 100;
			EXPECT_EQ((npc->state & STATE_ALIVE) != 0, !bursts);
			EXPECT_EQ(SpawnsOf(45), bursts ? 10 : 0);
			for (const Spawn &s : *spawns)
			{
				EXPECT_EQ(s.x, X0);
				EXPECT_EQ(s.y, Y0);
				EXPECT_EQ(s.vx, 0);
				EXPECT_EQ(s.vy, 0);
				EXPECT_EQ(s.direction, 0);
				EXPECT_EQ(s.parent, nullptr);
				EXPECT_EQ(s.start, 0x100);
			}
			EXPECT_EQ(Alive(NPC_TYPE_SMOKE), bursts ? 8 : 0);
			EXPECT_EQ(SoundsOf(25), bursts ? 1 : 0);
		}
	}
}

// Type 45 flies off at 0x100 to 0x200 on each axis, bounces off what it
// moves into, and moves half as far while hurt.
TEST_F(NpcAct040Test, Type45Bounces)
{
	for (unsigned int seed = 0; seed < 20; ++seed)
	{
		msvc_srand(seed);
		NPCHAR *npc = Make(45);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		for (int v : {npc->vx2, npc->vy2})
		{
			EXPECT_GE(v < 0 ? -v : v, 0x100);
			EXPECT_LE(v < 0 ? -v : v, 0x200);
		}
		EXPECT_EQ(npc->vx2, npc->vx);
		EXPECT_EQ(npc->x, X0 + npc->vx2);
		EXPECT_EQ(npc->y, Y0 + npc->vy2);
		EXPECT_GE(npc->anim_frame, 1);
		EXPECT_LE(npc->anim_frame, 2);
	}

	const struct
	{
		int vx2, vy2;
		unsigned int flags;
		unsigned char hurt;
		int dx, dy;
	} cases[] = {
		{-0x180, 0x180, HIT_WALL_LEFT | HIT_FLOOR, 0, 0x180, -0x180},
		{0x180, -0x180, HIT_WALL_RIGHT | HIT_CEILING, 0, -0x180, 0x180},
		{0x180, 0x180, HIT_WALL_LEFT | HIT_CEILING, 0, 0x180, 0x180},
		{-0x181, 0x300, 0, 3, -0xC0, 0x100}};
	for (const auto &c : cases)
	{
		NPCHAR *npc = Make(45, FACING_LEFT, 2);
		npc->vx2 = c.vx2;
		npc->vy2 = c.vy2;
		npc->hit_flags = c.flags;
		npc->hurt_timer = c.hurt;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
	}
}

// --- the ambusher -------------------------------------------------------------

// Type 47 lurks, following the player along x; it bites when he is right
// over it (within 0x1000 either side and up to 0x1000 below its centre),
// can be shot once its mouth is open, and sinks away for a while when shot.
TEST_F(NpcAct040Test, Type47Ambushes)
{
	const struct
	{
		int dx, dy;
		bool bites;
		int x_after;
	} notice[] = {{0, 0x800, true, X0}, {0x800, 0x800, true, X0 + 0x400}, {-0xFFF, 1, true, X0 - 0x400},
		{0, 0, false, X0}, {0, 0x1000, false, X0}, {0x1000, 0x800, false, X0 + 0x400},
		{-0x8000, 0x800, false, X0 - 0x400}};
	for (const auto &c : notice)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		sounds->clear();
		NPCHAR *npc = Make(47);
		npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_PUSH_SOFT | NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.bites ? 2 : 1);
		EXPECT_EQ(SoundsOf(102), c.bites ? 1 : 0);
		EXPECT_EQ(npc->x, c.x_after);
		EXPECT_EQ(npc->attr_bits, 0);
	}

	NPCHAR *npc = Make(47);
	gMC.x = X0;
	gMC.y = Y0 + 0x800;
	Run(npc);
	ASSERT_EQ(npc->action_no, 2);
	// A frame every four: frame 3 from the 12th frame, with contact damage
	// 10; on frame 4 (the 16th) it opens to shots.
	for (int frame = 1; frame <= 16; ++frame)
	{
		Run(npc);
		EXPECT_EQ(npc->anim_frame, frame / 4) << "frame " << frame;
		EXPECT_EQ(npc->contact_damage, frame >= 12 ? 10 : 0) << "frame " << frame;
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, frame >= 16) << "frame " << frame;
	}
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_TRUE(RectIs(npc->rect, {192, 48, 240, 80}));
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_PUSH_SOFT);

	// Shot: it sinks 0x200 a frame for 32 frames, then hides 101 frames and
	// comes back where it was.
	npc->hurt_timer = 16;
	Run(npc);
	npc->hurt_timer = 0;
	ASSERT_EQ(npc->action_no, 4);
	Run(npc, 31);
	EXPECT_EQ(npc->action_no, 4);
	Run(npc);
	EXPECT_EQ(npc->action_no, 5);
	EXPECT_EQ(npc->y, Y0 + 32 * 0x200);
	EXPECT_FALSE(npc->attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_PUSH_SOFT));
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc, 100);
	EXPECT_EQ(npc->action_no, 5);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_EQ(npc->anim_frame, 0);
}

// --- the bouncing shot --------------------------------------------------------

// Type 48 turns at walls, bounces on the floor twice (vy -0x100, then 5 of
// gravity) and ends with caret 2 at the third landing; fired facing right it
// cannot be shot, stops shots and ends at the first.
TEST_F(NpcAct040Test, Type48BouncesTwiceOrEndsAtOnce)
{
	for (int direction : {FACING_LEFT, FACING_UP, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitNpChar();
		InitCaret();
		NPCHAR *npc = Make(48, direction);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->vx = -0x100;
		Run(npc);
		EXPECT_EQ(npc->vy, 5);
		EXPECT_EQ(npc->x, X0 - 0x100);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, direction != FACING_RIGHT);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0, direction == FACING_RIGHT);

		const int landings = direction == FACING_RIGHT ? 1 : 3;
		for (int landing = 1; landing <= landings; ++landing)
		{
			npc->hit_flags = HIT_FLOOR;
			Run(npc);
			if (landing < landings)
			{
				EXPECT_EQ(npc->npc_code, 48);
				EXPECT_EQ(npc->vy, -0x100 + 5);
				EXPECT_EQ(Carets(CARET_PROJECTILE_END), 0);
			}
		}
		EXPECT_EQ(npc->npc_code, NPC_TYPE_PLACEHOLDER) << "it vanished";
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 0, 0})) << "and draws nothing from that frame";
		EXPECT_EQ(Carets(CARET_PROJECTILE_END), 1);
	}

	// At a wall it turns, and a landing in the same frame does not count.
	NPCHAR *npc = Make(48, FACING_LEFT);
	npc->vx = -0x100;
	npc->hit_flags = HIT_WALL_LEFT | HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->vx, 0x100);
	EXPECT_EQ(npc->counter1, 0);
	npc->vx = 0x100;
	npc->hit_flags = HIT_WALL_LEFT;
	Run(npc);
	EXPECT_EQ(npc->vx, 0x100) << "a wall it moves away from";

	// It lasts 750 frames.
	InitCaret();
	npc = Make(48, FACING_LEFT, 0, 171);
	Run(npc, 750);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	Run(npc);
	EXPECT_FALSE(npc->state & STATE_ALIVE);
	EXPECT_EQ(Carets(CARET_PROJECTILE_END), 1);
}

// --- the hopper and the flyer it rides ----------------------------------------

// Alone, type 49 hops every fourth frame on the ground: 0x100 toward its
// facing, 0x200 once it has fallen off a flyer; it turns at walls.
TEST_F(NpcAct040Test, Type49HopsAlone)
{
	const struct
	{
		int direction, counter2;
		unsigned int flags;
		int vx, direction_after;
	} cases[] = {{FACING_LEFT, 0, 0, -0x100, FACING_LEFT},
		{FACING_RIGHT, 0, 0, 0x100, FACING_RIGHT},
		{FACING_RIGHT, 1, 0, 0x200, FACING_RIGHT},
		{FACING_RIGHT, 0, HIT_WALL_RIGHT, -0x100, FACING_LEFT},
		{FACING_LEFT, 1, HIT_WALL_LEFT, 0x200, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " counter2 " << c.counter2);
		NPCHAR *npc = Make(49, c.direction);
		npc->counter2 = c.counter2;
		npc->hit_flags = HIT_FLOOR | c.flags;
		Run(npc, 3);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->anim_frame, 1);
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_EQ(npc->direction, c.direction_after);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x400 + 0x40);
		npc->hit_flags = 0;
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 2) << "rising";
		npc->vy = 0x10;
		Run(npc);
		EXPECT_EQ(npc->anim_frame, 1) << "falling";
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->vx, 0);
	}
}

// Type 51 wakes with the player within 0x28000 on both axes and gives
// itself a rider (type 49 at 0, 0, from slot 0) that hangs 0x2000 below it.
// While the rider rides the flyer hovers; once it has gone the flyer chases.
TEST_F(NpcAct040Test, Type51CarriesARiderAndChasesOnceItHasGone)
{
	NPCHAR *flyer = Make(51, FACING_LEFT, 0, 10);
	gMC.x = X0 + 0x28000;
	gMC.y = Y0;
	ActNpChar();
	EXPECT_EQ(flyer->action_no, 0) << "not yet near";
	EXPECT_TRUE(spawns->empty());

	gMC.x = X0 + 0x27FFF;
	gMC.y = Y0 + 0x4000;
	ActNpChar();
	EXPECT_EQ(flyer->action_no, 1);
	EXPECT_EQ(flyer->target_x, X0);
	EXPECT_EQ(flyer->target_y, Y0);
	EXPECT_EQ(flyer->direction, FACING_RIGHT);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &s = (*spawns)[0];
	EXPECT_EQ(s.type, 49);
	EXPECT_EQ(s.x, 0);
	EXPECT_EQ(s.y, 0);
	EXPECT_EQ(s.vx, 0);
	EXPECT_EQ(s.vy, 0);
	EXPECT_EQ(s.direction, 0);
	EXPECT_EQ(s.parent, flyer);
	EXPECT_EQ(s.start, 0);
	NPCHAR *rider = &gNPC[0];
	ASSERT_EQ(rider->npc_code, 49);

	for (int frame = 0; frame < 40; ++frame)
	{
		const int flyer_x = flyer->x;
		const int flyer_y = flyer->y;
		ActNpChar();
		EXPECT_EQ(flyer->action_no, 1) << "frame " << frame;
		EXPECT_EQ(rider->action_no >= 10, true) << "frame " << frame;
		EXPECT_EQ(rider->x, flyer_x + rider->vx);
		EXPECT_EQ(rider->y, flyer_y + 0x2000 + rider->vy);
		EXPECT_EQ(rider->direction, flyer->direction);
	}
	EXPECT_EQ(rider->vy, 0x5FF) << "its fall speed still grows to the cap";

	NpcRemove(rider);
	int frames = 0;
	while (flyer->action_no == 1 && frames < 30)
	{
		ActNpChar();
		++frames;
	}
	EXPECT_EQ(flyer->action_no, 2);
	EXPECT_EQ(frames, 10);
}

// Riding, type 49 waits 50 frames, then, with the player within 0x10000
// and 0xC000, throws two stones (type 50) at him on the 30th and 35th frames
// from 0x800 below its centre at 2 pixels a frame, and rides on after 50.
TEST_F(NpcAct040Test, Type49ThrowsStonesFromItsMount)
{
	NPCHAR *mount = Place(20, 52, X0, Y0 - 0x2000);
	mount->counter1 = 100;
	NPCHAR *rider = Make(49, FACING_LEFT, 0, 30);
	rider->parent = mount;
	gMC.x = X0 - 0x8000;
	gMC.y = Y0 + 0x6000;
	Run(rider, 51);
	EXPECT_EQ(rider->action_no, 10);
	EXPECT_EQ(mount->counter1, 49) << "one less a frame";
	Run(rider);
	EXPECT_EQ(rider->action_no, 11);
	EXPECT_EQ(rider->anim_frame, 2);

	std::vector<int> shot_frames;
	for (int frame = 1; frame <= 51; ++frame)
	{
		const size_t before = spawns->size();
		Run(rider);
		if (spawns->size() != before)
		{
			shot_frames.push_back(frame);
			const Spawn &s = spawns->back();
			const unsigned char a = GetArktan(rider->x - gMC.x, rider->y + 0x800 - gMC.y);
			EXPECT_EQ(s.type, 50);
			EXPECT_EQ(s.x, rider->x);
			EXPECT_EQ(s.y, rider->y);
			EXPECT_EQ(s.vx, GetCos(a) * 2);
			EXPECT_EQ(s.vy, GetSin(a) * 2);
			EXPECT_EQ(s.start, 0x100);
		}
	}
	EXPECT_EQ(shot_frames, (std::vector<int>{30, 35}));
	EXPECT_EQ(SoundsOf(39), 2);
	EXPECT_EQ(rider->action_no, 10);
	EXPECT_EQ(rider->anim_frame, 1);
	EXPECT_EQ(rider->counter1, 0);

	// A player out of reach is not shot at.
	gMC.y = rider->y + 0xC000;
	Run(rider, 100);
	EXPECT_EQ(rider->action_no, 10);
}

// A rider whose mount vanished falls off and later hops at 0x200; so does
// one whose mount's slot was freed or which has none at all.
TEST_F(NpcAct040Test, Type49FallsOffAGoneMount)
{
	const char *ends[] = {"vanished", "freed", "none"};
	for (int end = 0; end < 3; ++end)
	{
		SCOPED_TRACE(ends[end]);
		InitNpChar();
		NPCHAR *mount = Place(20, 51, X0, Y0 - 0x2000);
		mount->direction = FACING_RIGHT;
		NPCHAR *rider = Make(49, FACING_LEFT, 0, 30);
		rider->parent = mount;
		Run(rider, 5);
		ASSERT_EQ(rider->action_no, 10);
		const int counter1 = mount->counter1;
		if (end == 0)
			VanishNpChar(mount);
		else if (end == 1)
			NpcRemove(mount);
		else
			rider->parent = nullptr;
		Run(rider);
		EXPECT_EQ(rider->action_no, 3);
		EXPECT_EQ(rider->counter2, 1);
		EXPECT_EQ(rider->vx, 0);
		EXPECT_EQ(rider->vy, 0x40);
		if (end == 1)
		{
			EXPECT_EQ(mount->counter1, counter1) << "nothing written into a freed slot";
		}
		rider->hit_flags = HIT_FLOOR;
		Run(rider, 4);
		EXPECT_EQ(rider->action_no, 1);
		Run(rider);
		EXPECT_EQ(rider->action_no, 3);
		EXPECT_EQ(rider->vx, 0x200);
	}
}

// Type 50 flies straight until it meets a surface, then falls; it ends with
// caret 2 at its second contact. Thrown facing right it only falls.
TEST_F(NpcAct040Test, Type50FliesThenFalls)
{
	const struct
	{
		unsigned int flags;
		int vx, vy, state;
	} cases[] = {{0, -0x300, 0x100, 0},
		{HIT_WALL_LEFT, 0x200, 0x100, 2},
		{HIT_WALL_RIGHT, -0x200, 0x100, 2},
		{HIT_CEILING, -0x300, 0x200, 2},
		{HIT_FLOOR, -0x300, -0x200, 2}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags);
		NPCHAR *npc = Make(50);
		npc->vx = -0x300;
		npc->vy = 0x100;
		npc->hit_flags = c.flags;
		Run(npc);
		EXPECT_EQ(npc->x, X0 - 0x300) << "it moves before it looks";
		EXPECT_EQ(npc->y, Y0 + 0x100);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->counter1, c.flags != 0 ? 1 : 0);
	}

	NPCHAR *npc = Make(50, FACING_RIGHT);
	npc->vx = 0x100;
	npc->vy = 0x7FF;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vy, 0x5FF) << "clamped";
	Run(npc);
	EXPECT_EQ(npc->vy, 0x5FF);
	EXPECT_EQ(npc->y, Y0 + 0x7FF + 0x5FF + 0x40);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_TRUE(npc->state & STATE_ALIVE) << "first contact";
	Run(npc);
	EXPECT_FALSE(npc->state & STATE_ALIVE);
	EXPECT_EQ(Carets(CARET_PROJECTILE_END), 1);
}

// The stone spins one way facing left and the other way otherwise, a frame
// every two.
TEST_F(NpcAct040Test, Type50Spins)
{
	const struct
	{
		int direction;
		std::vector<int> frames;
	} cases[] = {{FACING_LEFT, {0, 1, 1, 2, 2, 3, 3, 0}}, {FACING_RIGHT, {0, 3, 3, 2, 2, 1, 1, 0}}};
	for (const auto &c : cases)
	{
		NPCHAR *npc = Make(50, c.direction);
		std::vector<int> frames;
		for (size_t i = 0; i < c.frames.size(); ++i)
		{
			Run(npc);
			frames.push_back(npc->anim_frame);
		}
		EXPECT_EQ(frames, c.frames) << "direction " << c.direction;
		EXPECT_TRUE(RectIs(npc->rect, {48, 32, 64, 48}));
	}
}

// --- the walker and its legs ----------------------------------------------------

// Type 54 gives itself two legs (type 53), the second half a turn ahead.
TEST_F(NpcAct040Test, Type54GrowsTwoLegs)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		InitNpChar();
		spawns->clear();
		NPCHAR *walker = Make(54, direction);
		Run(walker);
		ASSERT_EQ(spawns->size(), 2u);
		for (int i = 0; i < 2; ++i)
		{
			const Spawn &s = (*spawns)[i];
			EXPECT_EQ(s.type, 53);
			EXPECT_EQ(s.x, 0);
			EXPECT_EQ(s.y, 0);
			EXPECT_EQ(s.vx, i == 0 ? 0 : 0x80);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.direction, direction);
			EXPECT_EQ(s.parent, walker);
			EXPECT_EQ(s.start, i == 0 ? 0x100 : 0);
		}
		EXPECT_EQ(walker->counter2, direction == FACING_LEFT ? 250 : 6);
		EXPECT_EQ(walker->vy, 0x80);
		EXPECT_TRUE(RectIs(walker->rect, direction == FACING_LEFT ? RECT{32, 80, 64, 104} : RECT{32, 104, 64, 128}));
	}
}

// A leg stands 10 x the sine and cosine of its angle (the walker's plus its
// own offset) from the walker, on frame 0 while the angle is 20 to 108.
TEST_F(NpcAct040Test, Type53CirclesItsWalker)
{
	const struct
	{
		int walker_angle, offset, direction;
		RECT rect;
	} cases[] = {{64, 0, FACING_LEFT, {0, 128, 24, 144}}, {64, 0x80, FACING_RIGHT, {72, 128, 96, 144}},
		{20, 0, FACING_RIGHT, {48, 128, 72, 144}}, {19, 0, FACING_RIGHT, {72, 128, 96, 144}},
		{108, 0, FACING_LEFT, {0, 128, 24, 144}}, {109, 0, FACING_LEFT, {24, 128, 48, 144}},
		{200, 0x180, FACING_LEFT, {0, 128, 24, 144}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "angle " << c.walker_angle << " offset " << c.offset);
		InitNpChar();
		NPCHAR *walker = Place(100, 52, X0, Y0);
		walker->counter2 = c.walker_angle;
		walker->direction = c.direction;
		NPCHAR *leg = Make(53, FACING_LEFT, 0, 101);
		leg->parent = walker;
		leg->vx = c.offset;
		Run(leg);
		const unsigned char angle = static_cast<unsigned char>(c.walker_angle + (c.offset & 0xFF));
		EXPECT_EQ(leg->x, X0 + 10 * GetCos(angle));
		EXPECT_EQ(leg->y, Y0 + 10 * GetSin(angle));
		EXPECT_EQ(leg->direction, c.direction);
		EXPECT_TRUE(RectIs(leg->rect, c.rect));
	}
}

// A leg on the floor lifts the walker and pushes it along its facing; on a
// slope going down ahead it only lifts it.
TEST_F(NpcAct040Test, Type53PushesItsWalker)
{
	const struct
	{
		int direction;
		unsigned int flags;
		int dy, dvy, dvx;
	} cases[] = {{FACING_LEFT, HIT_FLOOR, -0x400, -0x100, -0x80},
		{FACING_RIGHT, HIT_FLOOR, -0x400, -0x100, 0x80},
		{FACING_LEFT, HIT_SLOPE_FALL, -0x400, -0x100, 0},
		{FACING_RIGHT, HIT_SLOPE_RISE, -0x400, -0x100, 0},
		{FACING_LEFT, HIT_SLOPE_RISE, 0, 0, 0},
		{FACING_RIGHT, HIT_SLOPE_FALL | HIT_FLOOR, -0x400, -0x100, 0x80},
		{FACING_LEFT, HIT_SLOPE_FALL | HIT_FLOOR, -0x800, -0x200, -0x80}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " flags " << c.flags);
		InitNpChar();
		NPCHAR *walker = Place(100, 52, X0, Y0);
		walker->direction = c.direction;
		NPCHAR *leg = Make(53, c.direction, 1, 101);
		leg->parent = walker;
		leg->counter1 = 10;
		leg->hit_flags = c.flags;
		Run(leg);
		EXPECT_EQ(walker->y, Y0 + c.dy);
		EXPECT_EQ(walker->vy, c.dvy);
		EXPECT_EQ(walker->vx, c.dvx);
		EXPECT_EQ(leg->y, walker->y + 10 * GetSin(static_cast<unsigned char>(walker->counter2)));
	}
}

// A leg whose walker is gone (vanished, its slot freed, or none) vanishes
// in four puffs of smoke.
TEST_F(NpcAct040Test, Type53BurstsWithoutItsWalker)
{
	for (int end = 0; end < 3; ++end)
	{
		SCOPED_TRACE(testing::Message() << "end " << end);
		InitNpChar();
		InitCaret();
		NPCHAR *walker = Place(100, 54, X0, Y0);
		NPCHAR *leg = Make(53, FACING_LEFT, 1, 101);
		leg->parent = end == 2 ? nullptr : walker;
		leg->view_box.back = 12 * 0x200;
		if (end == 0)
			VanishNpChar(walker);
		if (end == 1)
			NpcRemove(walker);
		const int y = walker->y;
		Run(leg);
		EXPECT_EQ(leg->npc_code, NPC_TYPE_PLACEHOLDER);
		EXPECT_TRUE(RectIs(leg->rect, {0, 0, 0, 0}));
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 4);
		EXPECT_EQ(Carets(12), 1);
		EXPECT_EQ(walker->y, y);
	}
}

// The walker turns after pressing into a wall ahead for 9 frames, and,
// stuck on the floor for 61 frames, shakes for 50 and bursts with sound 25.
TEST_F(NpcAct040Test, Type54TurnsAtWallsAndBurstsWhenStuck)
{
	NPCHAR *walker = Make(54, FACING_LEFT, 1);
	walker->vx = -0x100;
	walker->hit_flags = HIT_WALL_LEFT;
	Run(walker, 8);
	EXPECT_EQ(walker->direction, FACING_LEFT);
	Run(walker);
	EXPECT_EQ(walker->direction, FACING_RIGHT);
	EXPECT_EQ(walker->vx, 0x100);

	walker = Make(54, FACING_RIGHT, 1, 171);
	walker->vx = 0x100;
	walker->hit_flags = HIT_FLOOR;
	Run(walker);
	EXPECT_EQ(walker->vx, 0xC0) << "three quarters on the floor";
	Run(walker, 60);
	EXPECT_EQ(walker->action_no, 2);
	walker->view_box.back = 16 * 0x200;
	for (int frame = 1; frame <= 50; ++frame)
	{
		const unsigned char hurt = walker->hurt_timer;
		Run(walker);
		EXPECT_EQ(walker->hurt_timer, static_cast<unsigned char>(hurt + frame)) << "frame " << frame;
	}
	EXPECT_EQ(walker->npc_code, 54);
	EXPECT_EQ(SoundsOf(25), 0);
	Run(walker);
	EXPECT_EQ(walker->npc_code, NPC_TYPE_PLACEHOLDER);
	EXPECT_TRUE(RectIs(walker->rect, {0, 0, 0, 0})) << "nothing drawn from the frame it bursts";
	EXPECT_EQ(SoundsOf(25), 1);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8);
}

// The walker's slowing on the floor (three quarters) and the crawler's half
// move while hurt round toward zero on both sides.
TEST_F(NpcAct040Test, SlowingAndHalfMovesRoundTowardZero)
{
	const struct
	{
		const char *name;
		int type, state, vx, vy;
		unsigned int flags;
		unsigned char hurt;
		int vx_after, dx, dy;
	} cases[] = {{"walker slows leftward", 54, 1, -0x101, 0, HIT_FLOOR, 0, -0xC0, -0xC0, 0x80},
		{"walker slows rightward", 54, 1, 0x101, 0, HIT_FLOOR, 0, 0xC0, 0xC0, 0x80},
		{"crawler rises half as far", 44, 4, 0, -0x1C1, 0, 5, 0, 0, -0xF0},
		{"crawler sinks half as far", 44, 2, 0, 0x1C1, 0, 5, 0, 0, 0xF0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->life = 1000;
		npc->vx = c.vx;
		npc->vy = c.vy;
		npc->hit_flags = c.flags;
		npc->hurt_timer = c.hurt;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx_after);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + c.dy);
	}
}

// --- the dasher, the flyers and the eye ---------------------------------------

// Type 56 runs left (placed facing left) gaining 0x10 a frame up to 0x400,
// waits at the wall facing right until the player is in front of it within
// 0x20000 and 0x1000 either side vertically, then runs right.
TEST_F(NpcAct040Test, Type56DashesFromWallToWall)
{
	NPCHAR *npc = Make(56, FACING_LEFT);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->x, X0);
	Run(npc, 70);
	EXPECT_EQ(npc->vx, -0x400);
	EXPECT_EQ(npc->x, X0 - 0x10 * (64 * 65 / 2) - 6 * 0x400);
	npc->hit_flags = HIT_WALL_LEFT;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {0, 160, 16, 176}));

	const struct
	{
		int dx, dy;
		bool goes;
	} cases[] = {{0, 0, false}, {1, 0, true}, {0x1FFFF, 0xFFF, true}, {0x20000, 0, false},
		{0x100, 0x1000, false}, {0x100, -0xFFF, true}, {-0x100, 0, false}};
	for (const auto &c : cases)
	{
		npc->action_no = 2;
		gMC.x = npc->x + c.dx;
		gMC.y = npc->y + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.goes ? 3 : 2) << "player at " << c.dx << ", " << c.dy;
		if (c.goes)
		{
			EXPECT_EQ(npc->anim_frame, 1);
		}
	}

	// Half as far while hurt.
	npc = Make(56, FACING_RIGHT, 3, 171);
	npc->vx = 0x100;
	npc->hurt_timer = 3;
	Run(npc);
	EXPECT_EQ(npc->x, X0 + 0x88);
}

// Type 57 drifts round a home point near its place until it is shot; then
// it darts 0x200 away from the player along x and chases him.
TEST_F(NpcAct040Test, Type57HoversUntilShot)
{
	const unsigned int seed = 7;
	msvc_srand(seed);
	const unsigned char a = static_cast<unsigned char>(Random(0, 255));
	const unsigned char b = static_cast<unsigned char>(Random(0, 255));
	const int frame = Random(0, 1);
	const int wait = Random(0, 4);
	msvc_srand(seed);
	NPCHAR *npc = Make(57);
	gMC.x = X0 - 0x10000;
	gMC.y = Y0;
	Run(npc);
	EXPECT_EQ(npc->target_x, X0 + GetCos(static_cast<unsigned char>(a + 64)) * 8);
	EXPECT_EQ(npc->target_y, Y0 + GetSin(static_cast<unsigned char>(b + 64)) * 8);
	EXPECT_EQ(npc->counter1, 120);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	const int vx = NpcClamp(GetCos(a) + (npc->target_x < X0 ? -0x10 : (X0 < npc->target_x ? 0x10 : 0)), 0x200);
	EXPECT_EQ(npc->vx, vx);
	EXPECT_EQ(npc->x, X0 + vx);
	// The animation step from its random start.
	const int expected_frame = wait + 1 > 1 ? frame + 1 : frame;
	EXPECT_EQ(npc->anim_frame, expected_frame > 1 ? 0 : expected_frame);

	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 1);

	for (int side : {-1, 1})
	{
		npc->action_no = 1;
		gMC.x = npc->x + side * 0x10000;
		const int x = npc->x;
		const int y = npc->y;
		npc->hurt_timer = 16;
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->vx, -side * 0x200);
		EXPECT_EQ(npc->x, x - side * 0x200);
		EXPECT_EQ(npc->y, y) << "this frame it moves only along x";
		EXPECT_EQ(npc->vy, 0);
		EXPECT_TRUE(RectIs(npc->rect, side < 0 ? RECT{224, 80, 256, 112} : RECT{224, 112, 256, 144}));
	}

	// Chasing, it climbs toward a player above and flies away from him
	// along x while he is more than 0x6000 above.
	npc->hurt_timer = 0;
	npc->vx = 0;
	npc->vy = 0;
	gMC.x = npc->x - 0x10000;
	gMC.y = npc->y - 0x6001;
	Run(npc);
	EXPECT_EQ(npc->vx, 0x10);
	EXPECT_EQ(npc->vy, -0x10);
	gMC.y = npc->y - 0x6000;
	Run(npc);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(npc->vy, -0x20);
}

// Type 51's chase: toward the player along x, away from him while he is
// more than 0x4000 above; while hurt it drops and keeps off the side walls'
// bounce.
TEST_F(NpcAct040Test, Type51Chases)
{
	const struct
	{
		int dx, dy;
		unsigned char hurt;
		unsigned int flags;
		int vx, vy, direction;
	} cases[] = {{-0x10000, 0, 0, 0, -0x10, 0, FACING_LEFT},
		{0x10000, 0, 0, 0, 0x10, 0, FACING_RIGHT},
		{-0x10000, -0x4001, 0, 0, 0x10, -0x10, FACING_LEFT},
		{0x10000, -0x4001, 0, 0, -0x10, -0x10, FACING_RIGHT},
		{0x10000, 0x100, 0, 0, 0x10, 0x10, FACING_RIGHT},
		{0, 0, 0, 0, 0, 0, FACING_RIGHT},
		{0x10000, 0x100, 4, HIT_WALL_LEFT, 0, 0x30, FACING_RIGHT},
		{-0x10000, 0x100, 0, HIT_WALL_LEFT, 0x100, 0x10, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " hurt " << int(c.hurt));
		NPCHAR *npc = Make(51, FACING_LEFT, 2);
		npc->hurt_timer = c.hurt;
		npc->hit_flags = c.flags;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, c.vy);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->anim_frame, c.hurt != 0 ? 4 : 0);
	}
}

// Type 58 hides, harmless and unshootable, until the player passes within
// 0x2000 of it along x; then it comes in from 0x20000 behind him.
TEST_F(NpcAct040Test, Type58AmbushesFromBehind)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Make(58, direction);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 3;
		gMC.x = X0 + 0x2000;
		gMC.y = Y0 + 0x50000;
		Run(npc, 5);
		EXPECT_EQ(npc->action_no, 0);
		EXPECT_EQ(npc->rect.right, 0);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE);

		gMC.x = X0 + 0x1FFF;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->contact_damage, 6);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
		EXPECT_EQ(npc->target_x, X0);
		EXPECT_EQ(npc->target_y, Y0);
		EXPECT_EQ(npc->counter1, direction);
		EXPECT_EQ(npc->vy, -0x100);
		EXPECT_EQ(npc->x, direction == FACING_LEFT ? gMC.x + 0x20000 : gMC.x - 0x20000);
		EXPECT_EQ(npc->vx, direction == FACING_LEFT ? -0x2FF : 0x2FF);
		EXPECT_EQ(npc->rect.right, 0) << "not drawn on that frame";

		// Flying; once the player is more than 0x32000 away it hides again
		// at its home x, keeping its height.
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_GT(npc->rect.right, 0);
		const int y = npc->y;
		gMC.x = npc->x + 0x33000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_NE(npc->y, Y0);
		EXPECT_EQ(npc->y, y + (y < Y0 ? -0x100 + 8 : -0x100 - 8));
		EXPECT_EQ(npc->direction, direction);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_EQ(npc->rect.right, 0);
	}
}

// Out of hiding, type 58 fires one aimed shot (type 84, spread 6, 2 pixels a
// frame) on the 157th frame of each 158, at a player within 0x14000 along x,
// and flickers before it.
TEST_F(NpcAct040Test, Type58ShootsOnceABurst)
{
	const struct
	{
		int dx;
		int shots;
	} cases[] = {{0x13FFF, 1}, {-0x13FFF, 1}, {0x14000, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(58, FACING_LEFT, 2); // a state that only shoots
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + 0x3000;
		std::vector<int> shot_frames;
		for (int frame = 1; frame <= 158; ++frame)
		{
			const size_t before = spawns->size();
			if (frame == 157)
				msvc_srand(3);
			Run(npc);
			if (spawns->size() != before)
				shot_frames.push_back(frame);
		}
		EXPECT_EQ(shot_frames, c.shots != 0 ? std::vector<int>{157} : std::vector<int>{});
		EXPECT_EQ(SoundsOf(39), c.shots);
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(npc->counter2, 0);
		if (c.shots != 0)
		{
			msvc_srand(3);
			const int angle = (GetArktan(X0 - gMC.x, Y0 - gMC.y) + Random(-6, 6)) & 0xFF;
			const Spawn &s = spawns->back();
			EXPECT_EQ(s.type, 84);
			EXPECT_EQ(s.x, X0);
			EXPECT_EQ(s.y, Y0);
			EXPECT_EQ(s.vx, GetCos(static_cast<unsigned char>(angle)) * 2);
			EXPECT_EQ(s.vy, GetSin(static_cast<unsigned char>(angle)) * 2);
			EXPECT_EQ(s.direction, 0);
		}
	}

	// The flicker: frame 2 in place of frame 1 on frames with the 2 bit of
	// action_wait above 120.
	NPCHAR *npc = Make(58, FACING_RIGHT, 2, 171);
	npc->action_wait = 121;
	npc->anim_frame = 1;
	npc->anim_wait = 0;
	Run(npc); // wait 122: bit 2 set
	EXPECT_EQ(npc->anim_frame, 2);
	EXPECT_TRUE(RectIs(npc->rect, {240, 24, 264, 48}));
}

// Type 59 opens, a frame every three, while the player is within 0x8000 on
// both axes, and closes once he has left; shot, it shows its hurt picture.
TEST_F(NpcAct040Test, Type59OpensNearThePlayer)
{
	NPCHAR *npc = Make(59);
	gMC.x = X0 + 0x7FFF;
	gMC.y = Y0 - 0x7FFF;
	std::vector<int> frames;
	for (int i = 0; i < 8; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2}));
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_TRUE(RectIs(npc->rect, {224, 80, 240, 104}));

	gMC.y = Y0 - 0x8000;
	frames.clear();
	for (int i = 0; i < 8; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{2, 2, 2, 1, 1, 1, 0, 0}));
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, {224, 16, 240, 40}));

	npc->hurt_timer = 2;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {240, 80, 256, 104}));
}

} // namespace
} // namespace npctest
