// Boss 9, the warden: its set-up, the drop and the jumping fight, the eyes,
// the transformation, the rise among its orbiting parts, the circling, the
// settling with its platforms and floor spikes, the late phase's cycle and
// attacks, the damage its parts pass on, its pictures and its death.
#include "BossFixture.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "Collision.h"
#include "Frame.h"
#include "MyRandom.h"

namespace bosstest
{
namespace
{

constexpr int kStartX = 0x28000;
constexpr int kStartY = -0x8000;
constexpr int kFloorY = 0x26000 - 0x6000; // the ground less the hit bottom
constexpr int kRandomSeed = 4242;

int SlotOf(const NPCHAR *npc)
{
	return static_cast<int>(npc - gNPC);
}

// An NPC of `type` put by hand into slot `slot`.
void PlaceNpc(int slot, int type)
{
	NPCHAR &npc = gNPC[slot];
	memset(&npc, 0, sizeof(npc));
	npc.state = STATE_ALIVE;
	npc.npc_code = type;
	npc.x = 0x10000;
	npc.y = 0x10000;
}

class WardenTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		msvc_srand(kRandomSeed);
		gMC.life = 100;
		gMC.max_life = 100;
		ResetQuake();
		InitBossChar(9);
		ActBossChar(); // the set-up frame
		ClearCalls();
	}

	static NPCHAR &Boss() { return gBoss[0]; }

	static void Frame() { ActBossChar(); }

	// Frames until part 0's state differs from `state`; the frames run.
	static int RunWhile(int state, int limit = 5000)
	{
		int frames = 0;
		while (Boss().action_no == state && frames < limit)
		{
			Frame();
			++frames;
		}
		return frames;
	}

	// Part 0 put in `state` at (x, y) with its frame count restarted.
	static void Put(int state, int x, int y)
	{
		Boss().action_no = state;
		Boss().action_wait = 0;
		Boss().x = x;
		Boss().y = y;
	}

	// The player standing at (x, y), still.
	static void PlayerAt(int x, int y, bool on_floor)
	{
		gMC.x = x;
		gMC.y = y;
		gMC.vx = gMC.vy = 0;
		gMC.hurt_timer = 0;
		gMC.hit_flags = on_floor ? static_cast<unsigned int>(HIT_FLOOR) : 0u;
	}
};

TEST_F(WardenTest, SetUpPlacesEveryPartWithItsBoxesAndBits)
{
	const NPCHAR &boss = Boss();
	EXPECT_EQ(boss.action_no, 1);
	EXPECT_EQ(boss.x, kStartX);
	EXPECT_EQ(boss.y, kStartY);
	ExpectBox(boss.hit_box, {0x4000, 0x6000, 0x4000, 0x6000}, "controller hit");
	EXPECT_EQ(boss.life, 800);
	EXPECT_EQ(boss.exp, 1);
	EXPECT_EQ(boss.size_class, 3);
	EXPECT_EQ(boss.hurt_sound, 54);
	EXPECT_EQ(boss.attr_bits, 0x8248);
	EXPECT_EQ(boss.contact_damage, 0);
	EXPECT_EQ(boss.event_no, 1000);
	ExpectRect(boss.rect, {0, 0, 0, 0}, "controller draws nothing");

	struct PartCase
	{
		int part;
		int state;
		unsigned short attr;
		int life;
		int direction;
		int x, y;
		SIDE_BOX hit, view;
		RECT rect;
	};
	const int pass = STATE_ALIVE | NPC_STATE_PASS_DAMAGE;
	const SIDE_BOX eye_box = {0x1800, 0, 0x1800, 0x2000};
	const PartCase cases[] = {{1, pass, 0x08, 10000, 0, kStartX - 0x3000, kStartY - 0x4800, eye_box, eye_box,
								  {272, 0, 296, 16}},
		{2, pass, 0x08, 10000, 2, kStartX + 0x3000, kStartY - 0x4800, eye_box, eye_box, {296, 0, 320, 16}},
		{3, pass, 0x0D, 0, 0, kStartX, kStartY, {0x6000, 0x3000, 0x6000, 0x4000}, {0x7800, 0x7800, 0x7800, 0x7800},
			{0, 0, 120, 120}},
		{4, pass, 0x0D, 0, 0, kStartX, kStartY - 0x5800, {0x4000, 0x1000, 0x4000, 0x1000}, {0, 0, 0, 0},
			{0, 0, 0, 0}},
		{5, pass, 0x4C, 0, 0, kStartX, kStartY, {0x4000, 0, 0x4000, 0x6000}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
	for (const PartCase &c : cases)
	{
		SCOPED_TRACE("part " + std::to_string(c.part));
		const NPCHAR &part = gBoss[c.part];
		EXPECT_EQ(part.state, c.state);
		EXPECT_EQ(part.attr_bits, c.attr);
		EXPECT_EQ(part.life, c.life);
		EXPECT_EQ(part.direction, c.direction);
		EXPECT_EQ(part.x, c.x);
		EXPECT_EQ(part.y, c.y);
		ExpectBox(part.hit_box, c.hit, "hit");
		ExpectBox(part.view_box, c.view, "view");
		ExpectRect(part.rect, c.rect, "rect");
	}
	for (int part = 6; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;

	// State 1 waits for the script.
	for (int i = 0; i < 100; ++i)
		Frame();
	EXPECT_EQ(Boss().action_no, 1);
	EXPECT_EQ(Boss().y, kStartY);
}

// The drop: over the player, a marker on the ground, 30 frames of aim, then
// the fall under gravity 0x40 (cap 0xC00) onto the floor.
TEST_F(WardenTest, DropFollowsThePlayerMarksTheGroundAndLands)
{
	PlayerAt(0x20000, 0x25000, true);
	SetBossCharActNo(100);
	Frame();
	EXPECT_EQ(Boss().action_no, 101);
	EXPECT_EQ(Boss().action_wait, 1);
	EXPECT_EQ(Boss().x, 0x20000);
	const std::vector<const NPCHAR *> markers = NpcsOf(333);
	ASSERT_EQ(markers.size(), 1u);
	EXPECT_EQ(markers[0]->x, 0x20000);
	EXPECT_EQ(markers[0]->y, 0x26000);
	EXPECT_EQ(markers[0]->direction, 2);
	EXPECT_GE(SlotOf(markers[0]), 0x100);

	EXPECT_EQ(RunWhile(101), 30); // the wait goes from 1 past 30
	ASSERT_EQ(Boss().action_no, 102);

	// The fall, worked out from the gravity and the cap.
	int y = kStartY;
	int vy = 0;
	int frames = 0;
	while (true)
	{
		vy = std::min(vy + 0x40, 0xC00);
		y += vy;
		++frames;
		if (y >= kFloorY)
			break;
	}
	ClearCalls();
	EXPECT_EQ(RunWhile(102), frames);
	EXPECT_EQ(Boss().action_no, 103);
	EXPECT_EQ(Boss().y, kFloorY);
	EXPECT_EQ(Boss().vy, 0);
	EXPECT_EQ(gFrame.quake2, 30);
	EXPECT_TRUE(Called("sound 44 1"));
	EXPECT_EQ(gMC.vy, -0x200); // standing, he is bounced
	EXPECT_EQ(gMC.life, 100);  // level with the body, not under it

	// Sixteen puffs at the feet, no speed, within 40 pixels of the middle.
	const std::vector<const NPCHAR *> smoke = NpcsOf(4);
	ASSERT_EQ(smoke.size(), 16u);
	for (const NPCHAR *puff : smoke)
	{
		EXPECT_EQ(puff->y, kFloorY + 0x5000);
		EXPECT_GE(puff->x, 0x20000 - 40 * 0x200);
		EXPECT_LE(puff->x, 0x20000 + 40 * 0x200);
		EXPECT_EQ(puff->vx, 0);
		EXPECT_EQ(puff->vy, 0);
	}

	// At 50 frames of rest the eyes start to open.
	EXPECT_EQ(RunWhile(103), 50);
	EXPECT_EQ(Boss().action_no, 104);
	EXPECT_EQ(Boss().action_wait, 50);
	EXPECT_EQ(gBoss[1].action_no, 101);
	EXPECT_EQ(gBoss[2].action_no, 101);
}

// The drop hurts the player only when he is more than 0x6000 below the
// body and within 0x2FFF of its x, bounds included; standing, he bounces.
TEST_F(WardenTest, DropHurtsOnlyAPlayerRightUnderIt)
{
	struct Case
	{
		int dx, dy;
		bool on_floor;
		bool hurt;
		int vy; // the player's vy after the landing
	};
	const Case cases[] = {{0, 0x6001, false, true, -0x400}, {0x2FFF, 0x7000, true, true, -0x200},
		{-0x2FFF, 0x7000, false, true, -0x400}, {0x3000, 0x7000, true, false, -0x200},
		{-0x3000, 0x7000, false, false, 0}, {0, 0x6000, false, false, 0}, {0, -0x2000, true, false, -0x200}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy));
		SetUp();
		PlayerAt(0x20000, 0x25000, true);
		SetBossCharActNo(100);
		RunWhile(100);
		RunWhile(101);
		PlayerAt(0x20000 + c.dx, kFloorY + c.dy, c.on_floor);
		RunWhile(102);
		EXPECT_EQ(gMC.life, c.hurt ? 84 : 100);
		EXPECT_EQ(gMC.vy, c.vy);
	}
}

// The eyes open a frame at a time, every third frame, and can be shot only
// while open; they close the same way.
TEST_F(WardenTest, EyesOpenAndCloseAndAreShootableOnlyWhileOpen)
{
	for (int part : {1, 2})
		gBoss[part].action_no = 100;
	// Frame 0 on the first frame; then the frame steps on every third frame
	// from anim_wait 1; it is open (3) from the ninth frame.
	const int opening[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
	for (int frame : opening)
	{
		Frame();
		for (int part : {1, 2})
		{
			EXPECT_EQ(gBoss[part].anim_frame, frame) << part;
			EXPECT_EQ((gBoss[part].attr_bits & NPC_ATTR_SHOOTABLE) != 0, frame == 3) << part;
		}
	}
	EXPECT_EQ(gBoss[1].action_no, 102);
	ExpectRect(gBoss[1].rect, {0, 0, 0, 0}, "open");

	for (int part : {1, 2})
		gBoss[part].action_no = 200;
	const int closing[] = {3, 3, 2, 2, 2, 1, 1, 1, 0, 0};
	for (int frame : closing)
	{
		Frame();
		EXPECT_EQ(gBoss[1].anim_frame, frame);
		EXPECT_EQ((gBoss[1].attr_bits & NPC_ATTR_SHOOTABLE) != 0, frame == 3);
	}
	EXPECT_EQ(gBoss[1].action_no, 202);
	ExpectRect(gBoss[1].rect, {272, 0, 296, 16}, "closed left");
	ExpectRect(gBoss[2].rect, {296, 0, 320, 16}, "closed right");
}

// The jumping loop: 49 frames of crouch before each jump, 149 after every
// third landing; each landing sends two shockwaves along the floor.
TEST_F(WardenTest, JumpingLoopPausesLongerAfterEveryThirdLanding)
{
	Put(104, 0x20000, kFloorY);
	PlayerAt(0x30000, 0x25000, false);
	SetBossCharActNo(200);
	Frame();
	EXPECT_EQ(Boss().action_no, 203);
	EXPECT_EQ(Boss().counter1, 1);
	EXPECT_EQ(Boss().action_wait, 49);
	EXPECT_EQ(Boss().hit_box.bottom, 0x6000);
	EXPECT_EQ(Boss().vx, 0);

	const int crouches[] = {49, 49, 149, 49, 49, 149};
	for (int i = 0; i < 6; ++i)
	{
		SCOPED_TRACE("jump " + std::to_string(i + 1));
		EXPECT_EQ(Boss().counter1, i + 1);
		EXPECT_EQ(RunWhile(203), crouches[i]);
		ASSERT_EQ(Boss().action_no, 204);
		EXPECT_EQ(Boss().vy, -0xC00);
		EXPECT_EQ(Boss().vx, Boss().x < gMC.x ? 0x200 : -0x200);

		const int shockwaves = static_cast<int>(NpcsOf(332).size());
		ClearCalls();
		RunWhile(204);
		ASSERT_EQ(Boss().action_no, 201);
		EXPECT_EQ(Boss().y, kFloorY);
		EXPECT_EQ(gFrame.quake2, 30);
		EXPECT_TRUE(Called("sound 26 1"));
		EXPECT_TRUE(Called("sound 44 1"));
		const std::vector<const NPCHAR *> waves = NpcsOf(332);
		ASSERT_EQ(static_cast<int>(waves.size()), shockwaves + 2);
		const NPCHAR *left = waves[waves.size() - 2];
		const NPCHAR *right = waves[waves.size() - 1];
		EXPECT_EQ(left->x, Boss().x - 0x1800);
		EXPECT_EQ(left->y, Boss().y + 0x6800);
		EXPECT_EQ(left->direction, 0);
		EXPECT_EQ(right->x, Boss().x + 0x1800);
		EXPECT_EQ(right->direction, 2);
		Frame(); // 201 counts the landing and crouches again
		EXPECT_EQ(Boss().action_no, 203);
	}
}

// In the air the jump turns back from the ends of the arena; a landing
// hurts a player below 0x2D000 less the hit bottom.
TEST_F(WardenTest, JumpTurnsAtTheArenaEndsAndLandingHurtsBelowTheLine)
{
	struct TurnCase
	{
		int x, vx, vx_after;
	};
	const TurnCase turns[] = {{0x9FFF, -0x200, 0x200}, {0xA000, -0x200, -0x200}, {0x44001, 0x200, -0x200},
		{0x44000, 0x200, 0x200}};
	for (const TurnCase &c : turns)
	{
		SCOPED_TRACE("x " + std::to_string(c.x));
		SetUp();
		Put(204, c.x, 0x10000);
		Boss().vx = c.vx;
		Boss().vy = -0xC00;
		Boss().hit_box.bottom = 0x6000;
		Frame();
		EXPECT_EQ(Boss().vx, c.vx_after);
		EXPECT_EQ(Boss().x, c.x + c.vx_after);
		EXPECT_EQ(Boss().vy, -0xC00 + 0x55);
	}

	struct HurtCase
	{
		int player_y;
		bool hurt;
	};
	const HurtCase hurts[] = {{0x27000, false}, {0x27001, true}, {0x25000, false}};
	for (const HurtCase &c : hurts)
	{
		SCOPED_TRACE("player y " + std::to_string(c.player_y));
		SetUp();
		Put(204, 0x20000, kFloorY - 0x100);
		Boss().vy = 0x400;
		Boss().hit_box.bottom = 0x6000;
		PlayerAt(0x30000, c.player_y, false);
		Frame();
		ASSERT_EQ(Boss().action_no, 201);
		EXPECT_EQ(gMC.life, c.hurt ? 84 : 100);
	}
}

// The transformation gives the boss 1200 life, closes the eyes, and drops
// it to the floor on the same frame it starts.
TEST_F(WardenTest, TransformationSetsItsLifeClosesTheEyesAndFalls)
{
	Put(104, 0x20000, kFloorY - 0x2000);
	Boss().life = 0;
	Boss().vx = 0x200;
	Boss().hurt_timer = 5;
	for (int part : {1, 2})
	{
		gBoss[part].action_no = 102;
		gBoss[part].anim_frame = 3;
	}
	SetBossCharActNo(220);
	Frame();
	EXPECT_EQ(Boss().action_no, 221);
	EXPECT_EQ(Boss().life, 1200);
	EXPECT_EQ(Boss().vx, 0);
	EXPECT_EQ(Boss().vy, 0x40); // it fell in the same frame
	EXPECT_EQ(Boss().y, kFloorY - 0x2000 + 0x40);
	EXPECT_EQ(Boss().hurt_timer, 0);
	EXPECT_EQ(gBoss[1].action_no, 201);
	EXPECT_EQ(gBoss[2].action_no, 201);
	ClearCalls();
	RunWhile(221);
	EXPECT_EQ(Boss().action_no, 222);
	EXPECT_EQ(Boss().y, kFloorY);
	EXPECT_EQ(gFrame.quake2, 30);
	EXPECT_TRUE(Called("sound 26 1"));
	EXPECT_EQ(NpcsOf(4).size(), 16u);
	for (int i = 0; i < 100; ++i)
		Frame();
	EXPECT_EQ(Boss().action_no, 222); // it waits for the script
}

// What the rise (300) and the end of the settling (401) spawn, with part 0
// as parent, each from its own first slot.
TEST_F(WardenTest, RiseAndSettleSummonTheirPartsWithThePartsAsParent)
{
	struct Spawn
	{
		int type;
		int slot;
		int dx, dy;
		int direction;
	};
	const Spawn rise[] = {{342, 90, 0, 0, 0}, {342, 91, 0, 0, 544}, {342, 92, 0, 0, 64}, {342, 93, 0, 0, 608},
		{342, 94, 0, 0, 128}, {342, 95, 0, 0, 672}, {342, 96, 0, 0, 192}, {342, 97, 0, 0, 736}, {343, 24, 0, 0, 0},
		{344, 32, -0x3000, -0x4800, 0}, {344, 33, 0x3000, -0x4800, 2}};
	const Spawn settle[] = {{346, 80, 0, 0, 0}, {346, 81, 0, 0, 32}, {346, 82, 0, 0, 64}, {346, 83, 0, 0, 96},
		{346, 84, 0, 0, 128}, {346, 85, 0, 0, 160}, {346, 86, 0, 0, 192}, {346, 87, 0, 0, 224}, {343, 24, 0, 0, 0},
		{344, 32, -0x3000, -0x4800, 0}, {344, 33, 0x3000, -0x4800, 2}};

	const int x = 0x28000;
	const int y = kFloorY;
	Put(222, x, y);
	SetBossCharActNo(300);
	Frame();
	EXPECT_EQ(Boss().action_no, 301);
	EXPECT_EQ(Boss().y, y + (0x1C200 - y) / 8); // it rose in the same frame
	for (const Spawn &s : rise)
	{
		SCOPED_TRACE("rise slot " + std::to_string(s.slot));
		const NPCHAR &npc = gNPC[s.slot];
		EXPECT_EQ(npc.state & STATE_ALIVE, STATE_ALIVE);
		EXPECT_EQ(npc.npc_code, s.type);
		EXPECT_EQ(npc.x, x + s.dx);
		EXPECT_EQ(npc.y, y + s.dy);
		EXPECT_EQ(npc.direction, s.direction);
		EXPECT_EQ(npc.parent, &gBoss[0]);
	}

	// The rise eases an eighth of the way to 0x1C200 a frame, and after 51
	// frames it rests in 310 for the script.
	int want_y = y + (0x1C200 - y) / 8;
	for (int frame = 2; frame <= 51; ++frame)
	{
		want_y += (0x1C200 - want_y) / 8;
		Frame();
	}
	EXPECT_EQ(Boss().action_no, 310);
	EXPECT_EQ(Boss().y, want_y);
	for (int i = 0; i < 50; ++i)
		Frame();
	EXPECT_EQ(Boss().action_no, 310);

	// The settling, with the 339 shots removed quietly.
	InitNpChar();
	PlaceNpc(300, 339);
	PlaceNpc(301, 339);
	Put(400, 0x28000, 0xDE00);
	Boss().vx = 0x3AA;
	Frame();
	EXPECT_EQ(Boss().action_no, 401);
	EXPECT_EQ(Boss().vx, 0);
	EXPECT_EQ(Boss().vy, 0);
	EXPECT_TRUE(NpcsOf(339).empty());
	EXPECT_TRUE(NpcsOf(4).empty());
	want_y = 0xDE00;
	for (int frame = 1; frame <= 51; ++frame)
	{
		want_y += (0x13E00 - want_y) / 8;
		Frame();
	}
	EXPECT_EQ(Boss().action_no, 410);
	EXPECT_EQ(Boss().y, want_y);
	for (const Spawn &s : settle)
	{
		SCOPED_TRACE("settle slot " + std::to_string(s.slot));
		const NPCHAR &npc = gNPC[s.slot];
		EXPECT_EQ(npc.npc_code, s.type);
		EXPECT_EQ(npc.x, 0x28000 + s.dx);
		EXPECT_EQ(npc.y, want_y + s.dy);
		EXPECT_EQ(npc.direction, s.direction);
		EXPECT_EQ(npc.parent, &gBoss[0]);
	}
	EXPECT_EQ(RunWhile(410), 51);
	EXPECT_EQ(Boss().action_no, 411);
}

// The circling runs clockwise around the rectangle at 0x3AA a frame, each
// side ending exactly on its corner.
TEST_F(WardenTest, CirclingGoesRoundTheRectangleCornerToCorner)
{
	struct Side
	{
		int state;
		int direction;
		int vx, vy;
		int next;
		int corner_x, corner_y;
	};
	const Side sides[] = {{311, 0, -0x3AA, 0, 312, 0xDE00, 0x1C200}, {312, 1, 0, -0x3AA, 313, 0xDE00, 0xDE00},
		{313, 2, 0x3AA, 0, 314, 0x40200, 0xDE00}, {314, 3, 0, 0x3AA, 311, 0x40200, 0x1C200}};
	Put(311, 0x30000, 0x1C200);
	Boss().counter1 = 10000; // the countdown runs: the top side is passed
	for (const Side &side : sides)
	{
		SCOPED_TRACE("state " + std::to_string(side.state));
		ASSERT_EQ(Boss().action_no, side.state);
		Frame();
		EXPECT_EQ(Boss().direction, side.direction);
		EXPECT_EQ(Boss().vx, side.vx);
		EXPECT_EQ(Boss().vy, side.vy);
		RunWhile(side.state);
		EXPECT_EQ(Boss().action_no, side.next);
		EXPECT_EQ(Boss().x, side.corner_x);
		EXPECT_EQ(Boss().y, side.corner_y);
	}
}

// On the top side the countdown runs down to 1 and is then cleared; only
// with it cleared does passing the middle end the circling.
TEST_F(WardenTest, CirclingEndsInTheTopMiddleOnlyOnceTheCountdownIsOver)
{
	struct Case
	{
		int x;
		int counter1;
		int state_after;
		int counter1_after;
	};
	const Case cases[] = {{0x25C56, 0, 313, 0}, {0x25C57, 0, 400, 0}, {0x29C55, 0, 400, 0}, {0x29C56, 0, 313, 0},
		{0x28000, 1, 400, 0}, {0x28000, 2, 313, 1}, {0x28000, 500, 313, 499}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("x " + std::to_string(c.x) + " counter " + std::to_string(c.counter1));
		SetUp();
		Put(313, c.x, 0xDE00);
		Boss().counter1 = c.counter1;
		Frame();
		EXPECT_EQ(Boss().action_no, c.state_after);
		EXPECT_EQ(Boss().counter1, c.counter1_after);
	}
}

// The floor spikes: one every 30 frames from the first, further right each
// time, 19 in all, the last on frame 541 as the late phase begins.
TEST_F(WardenTest, SpikesRiseEveryThirtyFramesThenTheLatePhaseBegins)
{
	Put(411, 0x28000, 0x13E00);
	int sounds = 0;
	for (int wait = 1; wait <= 541; ++wait)
	{
		const int before = static_cast<int>(NpcsOf(348).size());
		ClearCalls();
		Frame();
		if (wait < 541)
		{
			ASSERT_EQ(Boss().action_wait, wait);
		}
		const std::vector<const NPCHAR *> spikes = NpcsOf(348);
		if (wait % 30 == 1)
		{
			ASSERT_EQ(static_cast<int>(spikes.size()), before + 1) << wait;
			const NPCHAR *spike = spikes.back();
			EXPECT_EQ(spike->x, (wait / 30 + 1) * 0x4000);
			EXPECT_EQ(spike->y, 0x2A000);
			EXPECT_GE(SlotOf(spike), 384);
		}
		else
		{
			EXPECT_EQ(static_cast<int>(spikes.size()), before) << wait;
		}
		const bool rumble = Called("sound 26 1");
		EXPECT_EQ(rumble, (wait / 3) % 2 == 1) << wait;
		sounds += rumble;
	}
	EXPECT_EQ(NpcsOf(348).size(), 19u);
	EXPECT_EQ(Boss().action_no, 420);
	EXPECT_GT(sounds, 0);
	for (int part : {3, 4, 5})
		EXPECT_EQ(gBoss[part].attr_bits & NPC_ATTR_SHOOTABLE, 0) << part;
}

// The start of the late phase: 256 still puffs from slot 0, each offset
// drawn x first; the eyes open; the body turns shootable.
TEST_F(WardenTest, LatePhaseStartsWithABurstOfSmokeFromSlotZero)
{
	const int x = 0x28000;
	const int y = 0x13E00;
	Put(420, x, y);
	msvc_srand(99);
	std::vector<std::pair<int, int>> offsets;
	for (int i = 0; i < 256; ++i)
	{
		const int a = Random(-60, 60);
		const int b = Random(-60, 60);
		offsets.emplace_back(a, b);
	}
	msvc_srand(99);
	Frame();
	EXPECT_EQ(Boss().action_no, 421);
	EXPECT_EQ(Boss().anim_wait, 0);
	EXPECT_EQ(gFrame.quake2, 30);
	EXPECT_TRUE(Called("sound 35 1"));
	EXPECT_EQ(gBoss[1].action_no, 102);
	EXPECT_EQ(gBoss[2].action_no, 102);
	for (int slot = 0; slot < 256; ++slot)
	{
		SCOPED_TRACE("slot " + std::to_string(slot));
		const NPCHAR &puff = gNPC[slot];
		ASSERT_EQ(puff.npc_code, 4);
		EXPECT_EQ(puff.x, x + offsets[slot].first * 0x200);
		EXPECT_EQ(puff.y, y + offsets[slot].second * 0x200);
		EXPECT_EQ(puff.vx, 0);
		EXPECT_EQ(puff.vy, 0);
	}
	for (int part : {3, 4, 5})
		EXPECT_NE(gBoss[part].attr_bits & NPC_ATTR_SHOOTABLE, 0) << part;
	ExpectRect(gBoss[3].rect, {0, 120, 120, 240}, "late body");
}

// The late phase's states follow each other on their own timer, which the
// attack timer does not disturb.
TEST_F(WardenTest, LatePhaseCyclesThroughItsStatesOnTheirLimits)
{
	const int lengths[][2] = {{421, 501}, {422, 201}, {423, 21}, {424, 201}, {425, 501}, {426, 201}, {427, 21},
		{428, 201}};
	Put(420, 0x28000, 0x13E00);
	Frame();
	for (const auto &length : lengths)
	{
		SCOPED_TRACE("state " + std::to_string(length[0]));
		ASSERT_EQ(Boss().action_no, length[0]);
		EXPECT_EQ(RunWhile(length[0]), length[1]);
		EXPECT_EQ(Boss().anim_wait, 0);
	}
	EXPECT_EQ(Boss().action_no, 421);
}

// Every 301 frames eight flyers come in from the side away from the
// player; at 270, 280 and 290 a riser leaves the top of the body.
TEST_F(WardenTest, LateAttacksSendFlyersFromTheFarSideAndRisers)
{
	struct Case
	{
		int player_x;
		int base_x;
		int direction;
	};
	const Case cases[] = {{0x30000, 156, 0}, {0x20000, 0, 2}, {0x28000, 0, 2}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("player x " + std::to_string(c.player_x));
		SetUp();
		PlayerAt(c.player_x, 0x20000, false);
		Put(425, 0x28000, 0x13E00);
		Boss().action_wait = 300;
		msvc_srand(7);
		std::vector<std::pair<int, int>> points;
		for (int i = 0; i < 8; ++i)
		{
			const int x = (Random(-4, 4) + c.base_x) * 0x800;
			const int y = Random(8, 68) * 0x800;
			points.emplace_back(x, y);
		}
		msvc_srand(7);
		Frame();
		EXPECT_EQ(Boss().action_wait, 0);
		const std::vector<const NPCHAR *> flyers = NpcsOf(350);
		ASSERT_EQ(flyers.size(), 8u);
		for (int i = 0; i < 8; ++i)
		{
			EXPECT_EQ(flyers[i]->x, points[i].first) << i;
			EXPECT_EQ(flyers[i]->y, points[i].second) << i;
			EXPECT_EQ(flyers[i]->direction, c.direction) << i;
			EXPECT_GE(SlotOf(flyers[i]), 0x100);
		}
	}

	SetUp();
	Put(425, 0x28000, 0x13E00);
	Boss().action_wait = 260;
	std::vector<int> riser_waits;
	for (int i = 0; i < 40; ++i)
	{
		const int before = static_cast<int>(NpcsOf(353).size());
		const int smoke_before = static_cast<int>(NpcsOf(4).size());
		ClearCalls();
		Frame();
		const std::vector<const NPCHAR *> risers = NpcsOf(353);
		if (static_cast<int>(risers.size()) == before)
			continue;
		riser_waits.push_back(Boss().action_wait);
		EXPECT_EQ(risers.back()->x, 0x28000);
		EXPECT_EQ(risers.back()->y, 0x13E00 - 0x6800);
		EXPECT_EQ(risers.back()->direction, 1);
		EXPECT_TRUE(Called("sound 39 1"));
		EXPECT_EQ(static_cast<int>(NpcsOf(4).size()), smoke_before + 4);
	}
	EXPECT_EQ(riser_waits, (std::vector<int>{270, 280, 290}));
}

// Each late frame one draw decides on a spark: Random(0, 4) at 500 life or
// less, Random(0, 10) above; a 2 spawns a 270 below the body from slot 0.
TEST_F(WardenTest, LateSparksComeMoreOftenAtLowLife)
{
	for (int life : {500, 501})
	{
		SCOPED_TRACE("life " + std::to_string(life));
		SetUp();
		Put(425, 0x28000, 0x13E00);
		Boss().life = life;
		int sparks = 0;
		for (int frame = 0; frame < 200; ++frame)
		{
			const unsigned int seed = static_cast<unsigned int>(frame * 131 + 17);
			msvc_srand(seed);
			const bool spark = Random(0, life <= 500 ? 4 : 10) == 2;
			const int a = Random(-40, 40);
			const int b = Random(0, 40);
			msvc_srand(seed);
			const int before = static_cast<int>(NpcsOf(270).size());
			Frame();
			const std::vector<const NPCHAR *> found = NpcsOf(270);
			ASSERT_EQ(static_cast<int>(found.size()), before + (spark ? 1 : 0)) << frame;
			if (!spark)
				continue;
			++sparks;
			const NPCHAR *newest = nullptr;
			for (const NPCHAR *npc : found)
				if (npc->x == 0x28000 + a * 0x200 && npc->y == 0x13E00 + b * 0x200)
					newest = npc;
			ASSERT_NE(newest, nullptr) << frame;
			EXPECT_EQ(newest->direction, 3);
			EXPECT_LT(SlotOf(newest), 0x100); // from slot 0, before any debris
		}
		EXPECT_GT(sparks, 0);
	}
}

// Bullets against the parts: an open eye passes its damage to part 0, a
// closed one lets the bullet by, the body blocks it until the late phase.
// A dying boss (life 0 already) still takes the shots at its open eyes and
// its body: each costs the bullet a hit and leaves the life at 0 without
// sparks. Whether such a shot starts the death event again is the bullet
// pass's own rule, tested with it; the seal hall's script is right either
// way.
TEST_F(WardenTest, PartsPassTheirDamageToTheController)
{
	struct Case
	{
		const char *name;
		int part;
		int eye_frame; // shown by both eyes, -1 to leave them
		int state;     // part 0's state
		int life;
		int life_after;
		bool blocked;
		bool event;
	};
	const Case cases[] = {{"open_eye", 1, 3, 104, 800, 795, false, false},
		{"closed_eye", 1, 0, 104, 800, 800, false, false}, {"open_right_eye", 2, 3, 104, 800, 795, false, false},
		{"early_body_blocks", 3, 0, 104, 800, 800, true, false},
		{"late_body_takes_it", 3, 3, 425, 800, 795, false, false},
		{"last_hit_starts_the_event", 1, 3, 104, 4, 0, false, true},
		{"dying_eye_takes_the_shot", 1, 3, 1001, 0, 0, false, false},
		{"dying_body_takes_the_shot", 3, 3, 1001, 0, 0, false, false}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		SetUp();
		if (c.state >= 1000)
		{
			// Dying after the late phase, which left the body shootable.
			Put(425, 0x28000, kFloorY);
			Frame();
		}
		Put(c.state, 0x28000, kFloorY);
		Boss().life = c.life;
		for (int eye : {1, 2})
		{
			gBoss[eye].action_no = c.eye_frame == 3 ? 102 : 202;
			gBoss[eye].anim_frame = c.eye_frame;
		}
		Frame(); // the parts placed and their bits set
		const NPCHAR &part = gBoss[c.part];
		const int y = c.part == 3 ? part.y : part.y + 0x1000;
		BULLET &bul = BulletAt(part.x, y, 5);
		bul.enemy_h = bul.block_h = 0x400; // clear of the parts above and below the eye
		const int hits = bul.hits_left;
		ClearCalls();
		HitBossBullet();
		if (c.life == 0)
		{
			EXPECT_EQ(bul.hits_left, hits - 1) << "the dying part still takes the shot";
		}
		EXPECT_EQ(Boss().life, c.life_after);
		EXPECT_EQ(gBoss[c.part].life, c.part <= 2 ? 10000 : 0);
		EXPECT_EQ(Called("sound 31 1"), c.blocked);
		if (c.life != 0)
		{
			EXPECT_EQ(Called("event 1000"), c.event);
		}
		else
		{
			EXPECT_FALSE(Called("sound 54 1")) << "no sparks at life 0";
		}
		if (c.life_after != c.life && !c.event)
		{
			EXPECT_EQ(Boss().hurt_timer, 8);
			EXPECT_TRUE(Called("sound 54 1"));
		}
	}
}

// The body's pictures: calm or, above 420, late, each with its hurt blink
// while part 0's hurt_timer runs; the blocks follow the body.
TEST_F(WardenTest, BodyBlinksWhileHurtAndBlocksFollowIt)
{
	struct Case
	{
		int state;
		RECT calm, hurt;
	};
	const Case cases[] = {{222, {0, 0, 120, 120}, {120, 0, 240, 120}},
		{425, {0, 120, 120, 240}, {120, 120, 240, 240}}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("state " + std::to_string(c.state));
		SetUp();
		Put(220, 0x28000, kFloorY); // the transformation clears the count
		Frame();
		Put(c.state, 0x28000, kFloorY);
		Boss().hurt_timer = 8;
		// The count goes 1, 2, 3, ...: frames with its bit 1 set blink.
		const bool blink[] = {false, true, true, false, false, true, true, false};
		for (bool hurt : blink)
		{
			Frame();
			ExpectRect(gBoss[3].rect, hurt ? c.hurt : c.calm, hurt ? "hurt" : "calm");
		}
		Frame(); // the timer is out
		ExpectRect(gBoss[3].rect, c.calm, "after");
		EXPECT_EQ(gBoss[3].x, Boss().x);
		EXPECT_EQ(gBoss[3].y, Boss().y);
		EXPECT_EQ(gBoss[5].y, Boss().y);
		EXPECT_EQ(gBoss[4].x, Boss().x);
		EXPECT_EQ(gBoss[4].y, Boss().y - 0x5800);
	}
}

// The death: the eyes burst, 150 frames of smoke (sound 44 every twelfth),
// the flash, then 50 frames of quake; all parts go, and the flyers and
// spikes with smoke, but the other helpers stay.
TEST_F(WardenTest, DeathSmokesBurstsAndRemovesPartsFlyersAndSpikes)
{
	const int x = 0x28000;
	const int y = 0x13E00;
	Put(425, x, y);
	Frame();
	PlaceNpc(300, 350);
	PlaceNpc(301, 348);
	PlaceNpc(302, 346);
	for (int slot : {300, 301, 302})
		gNPC[slot].size_class = 1; // so that a removal with smoke shows
	SetBossCharActNo(1000);
	ClearCalls();
	Frame();
	EXPECT_EQ(Boss().action_no, 1001);
	EXPECT_EQ(Boss().action_wait, 1);
	for (int part : {0, 3, 4, 5})
		EXPECT_EQ(gBoss[part].attr_bits & (NPC_ATTR_PUSH_SOFT | NPC_ATTR_PUSH_HARD), 0) << part;
	EXPECT_EQ(gBoss[1].action_no, 301);
	EXPECT_EQ(gBoss[1].anim_frame, 4);
	ExpectRect(gBoss[1].rect, {240, 16, 264, 32}, "left eye destroyed");
	ExpectRect(gBoss[2].rect, {240, 32, 264, 48}, "right eye destroyed");
	EXPECT_TRUE(Called("smoke " + std::to_string(x - 0x3000 - 0x800) + " " + std::to_string(y - 0x4800) + " 2048 10"));
	EXPECT_TRUE(Called("smoke " + std::to_string(x + 0x3000 + 0x800) + " " + std::to_string(y - 0x4800) + " 2048 10"));

	for (int wait = 2; wait <= 151; ++wait)
	{
		msvc_srand(static_cast<unsigned int>(wait));
		const int b = Random(-60, 60);
		const int a = Random(-60, 60);
		msvc_srand(static_cast<unsigned int>(wait));
		ClearCalls();
		Frame();
		EXPECT_TRUE(Called("smoke " + std::to_string(x + a * 0x200) + " " + std::to_string(y + b * 0x200) + " 1 1"))
			<< wait;
		EXPECT_EQ(Called("sound 44 1"), wait % 12 == 0) << wait;
		if (wait < 151)
		{
			ASSERT_EQ(Boss().action_no, 1001);
		}
	}
	EXPECT_EQ(Boss().action_no, 1002);
	EXPECT_TRUE(Called("sound 35 1"));

	for (int wait = 1; wait < 50; ++wait)
	{
		Frame();
		EXPECT_EQ(gFrame.quake2, 40);
		ASSERT_EQ(Boss().state & STATE_ALIVE, STATE_ALIVE) << wait;
	}
	ClearCalls();
	Frame();
	for (int part = 0; part < 6; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;
	EXPECT_TRUE(NpcsOf(350).empty());
	EXPECT_TRUE(NpcsOf(348).empty());
	EXPECT_EQ(NpcsOf(346).size(), 1u);
	const int removal_smoke = static_cast<int>(std::count_if(Calls().begin(), Calls().end(),
		[](const std::string &call) { return call.rfind("smoke 65536 65536 ", 0) == 0; }));
	EXPECT_EQ(removal_smoke, 2); // the flyer's and the spike's, not the platform's
	ClearCalls();
	Frame();
	EXPECT_TRUE(Calls().empty()); // nothing runs any more
}

} // namespace
} // namespace bosstest
