// Boss 3, the roller: its wait off the map and its build, the rolls and the
// brakes of its drive units, the turret phase and the face phase with the
// life threshold between them, the shots of turrets and hatches, which part
// takes the damage, and its death with the wreck it leaves.
#include "BossFixture.h"

#include <algorithm>
#include <string>

#include "Frame.h"
#include "MyRandom.h"
#include "NpcTbl.h"
#include "Triangle.h"

namespace bosstest
{
namespace
{

constexpr int kTile = 0x2000;
constexpr int kHomeX = 128 * kTile;
constexpr int kHomeY = 0x19000;
constexpr int kTurretShot = 156;
constexpr int kHatchShot = 158;
constexpr int kWreck = 159;

bool Has(const std::vector<std::string> &lines, const std::string &line)
{
	return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RollerTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		InitTriangleTable();
		msvc_srand(4321);
		InitBossChar(3);
		gMC.x = kHomeX - 100 * kTile; // far to the left, level with the lower units
		gMC.y = 16 * kTile;
		ClearCalls();
	}

	static NPCHAR &Body() { return gBoss[0]; }

	// One frame of the boss as the action frame runs it; so many frames.
	static void Frame() { ActBossChar(); }
	static void Frames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}

	// Frames until part 0's state differs from `state`; the frames run.
	static int RunWhile(int state, int limit = 2000)
	{
		int frames = 0;
		while (Body().action_no == state && frames < limit)
		{
			Frame();
			++frames;
		}
		return frames;
	}

	// Frames until part 0 is in `state`, at most `limit`.
	static void RunInto(int state, int limit = 3000)
	{
		for (int frames = 0; Body().action_no != state && frames < limit; ++frames)
			Frame();
		ASSERT_EQ(Body().action_no, state);
	}

	// Built and started: the frame of script state 10 has run.
	static void Start()
	{
		SetBossCharActNo(1);
		Frame();
		SetBossCharActNo(10);
		Frame();
	}

	static void KillTurrets()
	{
		for (int part = 3; part <= 6; ++part)
			gBoss[part].state = 0;
	}
};

// Before the script builds it, the boss waits off the map with life 1, and
// its other parts do not exist.
TEST_F(RollerTest, WaitsOffTheMapUntilTheScriptBuildsIt)
{
	for (int frame = 0; frame < 3; ++frame)
	{
		Body().life = 50;
		Body().x = 0;
		Frame();
		EXPECT_EQ(Body().life, 1);
		EXPECT_EQ(Body().action_no, 0);
		// It sets x to -0x28000, then follows its absent units 1/16 of the way.
		EXPECT_EQ(Body().x, -0x28000 + 0x28000 / 16);
	}
	for (int part = 1; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;
}

// Script state 1 builds every part as the fight starts from; then it waits
// in state 2 for the script's 10.
TEST_F(RollerTest, BuildPlacesEveryPartWithItsBoxes)
{
	SetBossCharActNo(1);
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 2);
	EXPECT_EQ(body.npc_code, 3);
	EXPECT_EQ(body.x, kHomeX);
	EXPECT_EQ(body.y, kHomeY);
	EXPECT_EQ(body.hurt_sound, 54);
	EXPECT_EQ(body.attr_bits, 0x8208);
	EXPECT_EQ(body.size_class, 3);
	EXPECT_EQ(body.event_no, 1000);
	EXPECT_EQ(body.life, 700);
	EXPECT_EQ(body.exp, 1);
	ExpectBox(body.hit_box, {0x3000, 0x3000, 0x3000, 0x3000}, "body hit");
	ExpectRect(body.rect, {0, 0, 0, 0}, "body");

	struct PartCase
	{
		int part;
		int x, y, direction;
		unsigned short attr;
		int size, hurt, life;
		SIDE_BOX hit, view;
		RECT rect;
	};
	const SIDE_BOX none = {0, 0, 0, 0};
	const SIDE_BOX turret_hit = {0x0A00, 0x0A00, 0x0A00, 0x0A00};
	const SIDE_BOX turret_view = {0x1000, 0x1000, 0x1000, 0x1000};
	const SIDE_BOX hatch_hit = {0x3800, 0x1000, 0x3800, 0x2000};
	const int upper_hatch_y = (kHomeY + 9 * kTile) / 2;
	const int lower_hatch_y = (kHomeY + 16 * kTile) / 2;
	const PartCase cases[] = {
		{1, kHomeX - 0x3000, kHomeY, 0, 0x08, 3, 0, 0, none, {0x3000, 0x3000, 0x3000, 0x3000}, {216, 96, 264, 144}},
		{2, kHomeX + 0x3000, kHomeY, 2, 0x08, 3, 0, 0, none, {0x3000, 0x3000, 0x3000, 0x3000}, {264, 96, 312, 144}},
		{3, kHomeX - 0x2C00, kHomeY - 0x2000, 0, 0x08, 2, 54, 60, turret_hit, turret_view, {0, 192, 16, 208}},
		{4, kHomeX + 0x3800, kHomeY - 0x2000, 0, 0x08, 2, 54, 60, turret_hit, turret_view, {16, 192, 32, 208}},
		{5, kHomeX - 0x1E00, kHomeY + 0x1C00, 0, 0x08, 2, 54, 100, turret_hit, turret_view, {32, 192, 48, 208}},
		{6, kHomeX + 0x2200, kHomeY + 0x1C00, 0, 0x08, 2, 54, 100, turret_hit, turret_view, {48, 192, 64, 208}},
		{7, kHomeX, kHomeY, 0, 0x08, 3, 52, 0, {0x1000, 0x3000, 0x1000, 0x2000}, {0x6800, 0x3000, 0x6800, 0x3000},
			{216, 144, 320, 192}},
		{9, 124 * kTile, 9 * kTile, 1, 0x8D, 3, 52, 0, {0x3800, 0x1000, 0x3800, 0x2000}, {0x4800, 0x1000, 0x4800, 0x3000},
			{0, 0, 72, 32}},
		{10, 132 * kTile, 9 * kTile, 1, 0x8D, 3, 52, 0, {0x3800, 0x1000, 0x3800, 0x2000},
			{0x4800, 0x1000, 0x4800, 0x3000}, {0, 0, 72, 32}},
		{11, 124 * kTile, 16 * kTile, 3, 0x8D, 3, 52, 0, {0x3800, 0x2000, 0x3800, 0x1000},
			{0x4800, 0x3000, 0x4800, 0x1000}, {0, 64, 72, 96}},
		{12, 132 * kTile, 16 * kTile, 3, 0x8D, 3, 52, 0, {0x3800, 0x2000, 0x3800, 0x1000},
			{0x4800, 0x3000, 0x4800, 0x1000}, {0, 64, 72, 96}},
		{13, 126 * kTile, upper_hatch_y, 0, 0x08, 3, 52, 0, hatch_hit, {0x3C00, 0x2000, 0x5400, 0x2000}, {0, 128, 72, 160}},
		{14, 130 * kTile, upper_hatch_y, 0, 0x08, 3, 52, 0, hatch_hit, {0x5400, 0x2000, 0x3C00, 0x2000},
			{72, 128, 144, 160}},
		{15, 126 * kTile, lower_hatch_y, 0, 0x08, 3, 52, 0, hatch_hit, {0x3C00, 0x2000, 0x5400, 0x2000}, {0, 160, 72, 192}},
		{16, 130 * kTile, lower_hatch_y, 0, 0x08, 3, 52, 0, hatch_hit, {0x5400, 0x2000, 0x3C00, 0x2000},
			{72, 160, 144, 192}}};
	for (const PartCase &c : cases)
	{
		SCOPED_TRACE("part " + std::to_string(c.part));
		const NPCHAR &part = gBoss[c.part];
		EXPECT_EQ(part.state, STATE_ALIVE);
		EXPECT_EQ(part.x, c.x);
		EXPECT_EQ(part.y, c.y);
		EXPECT_EQ(part.direction, c.direction);
		EXPECT_EQ(part.attr_bits, c.attr);
		EXPECT_EQ(part.size_class, c.size);
		EXPECT_EQ(part.hurt_sound, c.hurt);
		EXPECT_EQ(part.life, c.life);
		ExpectBox(part.hit_box, c.hit, "hit");
		ExpectBox(part.view_box, c.view, "view");
		ExpectRect(part.rect, c.rect, "rect");
		EXPECT_EQ(part.action_no, 0);
	}
	EXPECT_EQ(gBoss[8].state, 0);
	for (int n = 0; n < 4; ++n)
	{
		EXPECT_EQ(gBoss[3 + n].target_x, n);
		EXPECT_EQ(gBoss[3 + n].death_sound, 71);
		EXPECT_EQ(gBoss[13 + n].anim_frame, n);
		EXPECT_EQ(gBoss[13 + n].counter1, 9 + n);
	}
	EXPECT_EQ(gBoss[1].target_x, 0);

	// Built, it stays put until the script starts it.
	Frames(200);
	EXPECT_EQ(Body().action_no, 2);
	EXPECT_EQ(Body().x, kHomeX);
}

// State 10 pauses 100 frames, then rolls toward the player (right when he
// is level with the body).
TEST_F(RollerTest, StartRollsTowardThePlayerAfterAPause)
{
	const struct
	{
		int player_dx;
		int state;
	} cases[] = {{-0x100, 101}, {0x100, 201}, {0, 201}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("player dx " + std::to_string(c.player_dx));
		SetUp();
		gMC.x = kHomeX + c.player_dx;
		Start();
		EXPECT_EQ(Body().action_no, 11);
		EXPECT_EQ(Body().action_wait, 1);
		EXPECT_EQ(RunWhile(11), 100);
		Frame(); // the roll's own first frame
		EXPECT_EQ(Body().action_no, c.state);
		EXPECT_EQ(Body().counter1, 1);
	}
}

// The drive units set off one by one on frames 4, 8, 10 and 12 of a roll,
// spin up, grip and run, accelerating 0x20 a frame to 0x400; the body
// follows their mean a sixteenth of the way a frame.
TEST_F(RollerTest, DriveUnitsSetOffInTurnAndTheBodyFollows)
{
	Start();
	RunWhile(11);
	Frame(); // state 100: wait 1
	ASSERT_EQ(Body().action_no, 101);
	const int starts[] = {4, 8, 10, 12};
	for (int wait = 2; wait <= 12; ++wait)
	{
		Frame();
		for (int n = 0; n < 4; ++n)
		{
			const NPCHAR &unit = gBoss[9 + n];
			const bool started = wait >= starts[n];
			EXPECT_EQ(unit.action_no, started ? 101 : 0) << "unit " << n << " wait " << wait;
			EXPECT_EQ(unit.vx, started ? -0x20 * (wait - starts[n] + 1) : 0) << "unit " << n << " wait " << wait;
		}
	}
	// Unit 9's spin: frames 3, 2, 3, ... with sound 112 on odd waits.
	NPCHAR &unit = gBoss[9];
	EXPECT_NE(unit.attr_bits & NPC_ATTR_SPRING, 0);
	int expected_x = Body().x;
	for (int i = 0; i < 40; ++i)
	{
		const int wait_before = unit.action_wait;
		const int state_before = unit.action_no;
		ClearCalls();
		Frame();
		int sum = 0;
		for (int n = 0; n < 4; ++n)
			sum += gBoss[9 + n].x;
		expected_x += (sum / 4 - expected_x) / 16;
		EXPECT_EQ(Body().x, expected_x);
		if (state_before == 101 && wait_before + 1 <= 30)
		{
			EXPECT_EQ(unit.anim_frame, (wait_before + 1) % 2 == 0 ? 2 : 3);
		}
	}
	EXPECT_EQ(unit.action_no, 103);
	EXPECT_EQ(unit.vx, -0x400); // capped
	EXPECT_EQ(unit.attr_bits & NPC_ATTR_SPRING, 0);
}

// A unit's sounds and pictures state by state: 112 on odd waits while it
// spins (not on the frame it leaves the spin), 111 on waits 1, 5, 9, ...
// while it runs, its frames stepping every second frame over 0 and 1.
TEST_F(RollerTest, DriveUnitSoundsAndPicturesByState)
{
	SetBossCharActNo(1);
	Frame();
	NPCHAR &unit = gBoss[11];
	const struct
	{
		int state, wait;
		int next_state, frame;
		bool spin_sound, run_sound;
		int vx;
		int vx_before = 0;
	} cases[] = {
		{100, 7, 101, 3, false, false, -0x20},
		{101, 4, 101, 2, true, false, -0x20},   // wait 5: odd
		{101, 5, 101, 2, false, false, -0x20},  // wait 6: even
		{101, 30, 102, 2, false, false, -0x20}, // wait 31 leaves: no sound
		{102, 40, 103, 0, false, false, -0x20}, // on into the run at wait 41
		{201, 4, 201, 4, true, false, 0x20},
		{203, 8, 203, 0, false, true, 0x20},
		{203, 9, 203, 0, false, false, 0x20},
		// The brakes count no wait of their own: the sound follows the wait
		// the roll left, from the frame of 300 or 400 on, and the unit
		// stops once its speed has crossed 0.
		{300, 7, 301, 4, true, false, -0x1E0, -0x200}, {301, 8, 301, 4, false, false, -0x1E0, -0x200},
		{301, 9, 10, 4, true, false, 0, -0x10}, {401, 3, 401, 2, true, false, 0x1E0, 0x200},
		{400, 6, 10, 2, false, false, 0, 0x10}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("state " + std::to_string(c.state) + " wait " + std::to_string(c.wait));
		unit.action_no = c.state;
		unit.action_wait = c.wait;
		unit.anim_frame = c.state >= 200 ? 5 : 3;
		unit.anim_wait = 0;
		unit.vx = c.vx_before;
		unit.x = 124 * kTile;
		if (c.state % 100 == 3)
		{
			unit.anim_frame = 0;
			unit.anim_wait = 0;
		}
		ClearCalls();
		Frame();
		EXPECT_EQ(unit.action_no, c.next_state);
		EXPECT_EQ(unit.anim_frame, c.frame);
		EXPECT_EQ(Has(Calls(), "sound 112 1"), c.spin_sound);
		EXPECT_EQ(Has(Calls(), "sound 111 1"), c.run_sound);
		EXPECT_EQ(unit.vx, c.vx);
		EXPECT_EQ(unit.x, 124 * kTile + c.vx);
		EXPECT_EQ(unit.y, 16 * kTile); // y never changes
	}
}

// A rolling or braking unit hurts (10, and hurts while moving) a player
// whose y is within 0x7FF of its own, bounds included; a stopped one never
// does. The test is made in the states from 100 up only: a unit that stops
// this frame, or has not rolled yet, keeps what it had (here 5) until its
// stopped state clears it.
TEST_F(RollerTest, RollingUnitsHurtAPlayerLevelWithThem)
{
	SetBossCharActNo(1);
	Frame();
	NPCHAR &unit = gBoss[11];
	const struct
	{
		int state, dy, vx;
		int damage;
		int state_after;
	} cases[] = {{103, 0, -0x200, 10, 103}, {103, 0x7FF, -0x200, 10, 103}, {103, -0x7FF, -0x200, 10, 103},
		{103, 0x800, -0x200, 0, 103}, {103, -0x800, -0x200, 0, 103}, {301, 0x100, -0x200, 10, 301},
		{301, 0x100, -0x10, 5, 10}, {10, 0, 0, 0, 10}, {0, 0, 0, 5, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("state " + std::to_string(c.state) + " dy " + std::to_string(c.dy) + " vx " + std::to_string(c.vx));
		unit.action_no = c.state;
		unit.vx = c.vx;
		unit.contact_damage = 5;
		unit.attr_bits |= NPC_ATTR_HURT_MOVING;
		gMC.y = unit.y + c.dy;
		Frame();
		EXPECT_EQ(unit.action_no, c.state_after);
		EXPECT_EQ(unit.contact_damage, c.damage);
		EXPECT_EQ((unit.attr_bits & NPC_ATTR_HURT_MOVING) != 0, c.damage != 0);
	}
}

// The roll's end: after its 121st frame a third roll brakes; earlier rolls
// turn round from their 122nd frame on, once the player is behind.
TEST_F(RollerTest, ARollBrakesAfterThreeOrTurnsOnceThePlayerIsBehind)
{
	const struct
	{
		int rolls_before; // counter1 before this roll starts
		int cross_at;     // the wait on which the player crosses behind
		int state;        // the state it goes on into
		int wait;         // on this wait
	} cases[] = {{2, 1000, 300, 121}, {2, 50, 300, 121}, {1, 50, 200, 122}, {0, 1000, 101, 400}, {1, 200, 200, 200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("rolls " + std::to_string(c.rolls_before) + " cross " + std::to_string(c.cross_at));
		SetUp();
		Start();
		RunWhile(11); // the player is left: a roll to the left
		Body().counter1 = c.rolls_before;
		Frame();
		ASSERT_EQ(Body().action_no, 101);
		int wait = 1;
		while (Body().action_no == 101 && wait < 400)
		{
			if (wait + 1 == c.cross_at)
				gMC.x = Body().x + 0x20000;
			Frame();
			++wait;
		}
		EXPECT_EQ(Body().action_no, c.state);
		EXPECT_EQ(wait, c.wait);
	}
}

// The brake: the units brake in turn and stop once their speed crosses 0;
// after 50 frames the turret phase while any turret is left, else the face
// phase.
TEST_F(RollerTest, BrakeStopsTheUnitsThenOpensForTurretsOrFace)
{
	const struct
	{
		bool turrets_left;
		int phase;
	} cases[] = {{true, 500}, {false, 600}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.turrets_left ? "turrets left" : "turrets gone");
		SetUp();
		Start();
		RunWhile(11);
		Body().counter1 = 2;
		RunInto(300);
		if (!c.turrets_left)
			KillTurrets();
		Frame();
		EXPECT_EQ(Body().action_no, 301);
		EXPECT_EQ(Body().action_wait, 1);
		EXPECT_EQ(RunWhile(301), 50);
		EXPECT_EQ(Body().action_no, c.phase);
		for (int n = 0; n < 4; ++n)
		{
			EXPECT_EQ(gBoss[9 + n].action_no, 10) << n;
			EXPECT_EQ(gBoss[9 + n].vx, 0) << n;
			EXPECT_EQ(gBoss[9 + n].contact_damage, 0) << n;
		}
	}
}

// The turret phase: the covers open 0x200 a frame to 0x4000, the turrets
// wake, each fires its first spark n x 10 + 40 frames later, aimed at the
// player, then every 40; after 300 frames the covers close and the turrets
// sleep.
TEST_F(RollerTest, TurretPhaseOpensFiresAndCloses)
{
	Start();
	RunWhile(11);
	Body().counter1 = 2;
	RunInto(500);
	Frame();
	ASSERT_EQ(Body().action_no, 501);
	EXPECT_EQ(gBoss[1].action_no, 10);
	for (int step = 1; step <= 32; ++step)
	{
		EXPECT_EQ(gBoss[1].target_x, step * 0x200);
		EXPECT_EQ(gBoss[2].x, Body().x + step * 0x200 + 0x3000);
		EXPECT_EQ(gBoss[1].x, Body().x - step * 0x200 - 0x3000);
		Frame();
	}
	// The 33rd step would pass 0x4000: the covers stop there and wake the
	// turrets, which act after them in the same frame: shootable, counting
	// down.
	EXPECT_EQ(gBoss[1].target_x, 0x4000);
	EXPECT_EQ(gBoss[1].action_no, 0);
	EXPECT_EQ(gBoss[2].action_no, 0);
	for (int n = 0; n < 4; ++n)
	{
		EXPECT_EQ(gBoss[3 + n].action_no, 11);
		EXPECT_EQ(gBoss[3 + n].action_wait, n * 10 + 40);
		EXPECT_NE(gBoss[3 + n].attr_bits & NPC_ATTR_SHOOTABLE, 0);
	}
	std::vector<std::vector<int>> shots(4);
	for (int frame = 1; frame <= 130; ++frame)
	{
		int waits[4];
		for (int n = 0; n < 4; ++n)
			waits[n] = gBoss[3 + n].action_wait;
		const int before = CountNpcs(kTurretShot);
		Frame();
		for (int n = 0; n < 4; ++n)
		{
			const NPCHAR &turret = gBoss[3 + n];
			const int blink = waits[n] > 15 ? 0 : (waits[n] / 2) & 1;
			EXPECT_EQ(turret.anim_frame, blink) << n << " " << frame;
			ExpectRect(turret.rect, {16 * n, 192 + 16 * blink, 16 * n + 16, 208 + 16 * blink}, "turret");
			if (waits[n] == 1)
				shots[n].push_back(frame);
		}
		EXPECT_LE(CountNpcs(kTurretShot) - before, 4);
	}
	EXPECT_EQ(shots[0], (std::vector<int>{40, 80, 120}));
	EXPECT_EQ(shots[1], (std::vector<int>{50, 90, 130}));
	EXPECT_EQ(shots[2], (std::vector<int>{60, 100}));
	EXPECT_EQ(shots[3], (std::vector<int>{70, 110}));
	EXPECT_EQ(CountNpcs(kTurretShot), 10);

	// Each spark: from its turret, 3 pixels a frame toward the player, within
	// two steps of the straight line.
	for (const NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE) || npc.npc_code != kTurretShot)
			continue;
		// The shots are not run here: each still stands where it was made.
		bool aimed = false;
		const int angle = GetArktan(npc.x - gMC.x, npc.y - gMC.y);
		for (int spread = -2; spread <= 2; ++spread)
		{
			const unsigned char a = static_cast<unsigned char>((angle + spread) & 0xFF);
			if (npc.vx == GetCos(a) * 3 && npc.vy == GetSin(a) * 3)
				aimed = true;
		}
		EXPECT_TRUE(aimed) << "spark speed " << npc.vx << ", " << npc.vy;
		EXPECT_EQ(npc.npc_code, kTurretShot);
	}

	// 300 frames from the phase's start the covers close.
	EXPECT_EQ(Body().action_no, 501);
	RunWhile(501);
	EXPECT_EQ(Body().action_no, 502);
	Frame();
	EXPECT_EQ(Body().action_no, 503);
	EXPECT_EQ(Body().counter1, 0);
	EXPECT_EQ(gBoss[1].action_no, 20);
	Frames(33);
	EXPECT_EQ(gBoss[1].target_x, 0);
	EXPECT_EQ(gBoss[1].action_no, 0);
	Frame();
	for (int n = 0; n < 4; ++n)
	{
		EXPECT_EQ(gBoss[3 + n].action_no, 0);
		EXPECT_EQ(gBoss[3 + n].attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(gBoss[3 + n].anim_frame, 0);
	}
	// 503 rolls again on its 51st frame toward the player (left).
	RunWhile(503);
	EXPECT_EQ(Body().action_no, 100);
}

// Turrets take their own damage and die by the engine (sound 71, smoke);
// with all four gone the turret phase closes at once, and the next brake
// leads to the face phase.
TEST_F(RollerTest, TurretsDieOfTheirOwnDamageAndTheirLossEndsThePhase)
{
	Start();
	RunWhile(11);
	Body().counter1 = 2;
	RunInto(501);
	Frames(40);
	for (int n = 0; n < 4; ++n)
	{
		NPCHAR &turret = gBoss[3 + n];
		ASSERT_NE(turret.attr_bits & NPC_ATTR_SHOOTABLE, 0);
		const int life = turret.life;
		BulletAt(turret.x, turret.y, life - 1);
		HitBossBullet();
		EXPECT_EQ(turret.life, 1);
		EXPECT_EQ(Body().life, 700);
		ClearCalls();
		BulletAt(turret.x, turret.y, 5);
		HitBossBullet();
		EXPECT_EQ(turret.state, 0);
		EXPECT_TRUE(Has(Calls(), "sound 71 1"));
		Frame();
		EXPECT_EQ(Body().action_no, n < 3 ? 501 : 502);
	}
	RunInto(100);
	Body().counter1 = 2;
	RunInto(600);
}

// The face phase: the covers open to 0x2800, the face opens and makes the
// body shootable; it closes once the body has lost more than 200 life since
// the phase began, or after 300 frames.
TEST_F(RollerTest, FacePhaseEndsAfterTwoHundredDamageOrThreeHundredFrames)
{
	const struct
	{
		int damage;     // taken on the phase's 50th frame
		int close_wait; // the 601 frame that closes it, counted from 1
	} cases[] = {{200, 301}, {201, 50}, {0, 301}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("damage " + std::to_string(c.damage));
		SetUp();
		Start();
		RunWhile(11);
		KillTurrets();
		Body().counter1 = 2;
		RunInto(600);
		Frame();
		ASSERT_EQ(Body().action_no, 601);
		EXPECT_EQ(Body().counter2, 700);
		EXPECT_EQ(gBoss[1].action_no, 30);
		EXPECT_EQ(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
		int wait = 1;
		while (Body().action_no == 601 && wait < 400)
		{
			if (wait == 22)
			{
				// The covers stopped at 0x2800 two frames before, the face
				// opened on the frame before.
				EXPECT_EQ(gBoss[1].target_x, 0x2800);
				EXPECT_EQ(gBoss[7].action_no, 11);
				EXPECT_NE(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
			}
			if (wait == 49 && c.damage != 0)
			{
				BulletAt(Body().x, Body().y, c.damage);
				HitBossBullet();
			}
			Frame();
			++wait;
		}
		EXPECT_EQ(Body().action_no, 602);
		EXPECT_EQ(wait, c.close_wait);
		Frame();
		EXPECT_EQ(gBoss[1].action_no, 40);
		RunWhile(603);
		EXPECT_EQ(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(gBoss[7].action_no, 0);
	}
}

// While the face is open the hatches fire homing shots: hatch n first on
// the (n x 30 + 30)th frame, then every 120, from beside it toward its own
// heading; the face flashes while the body is hurt.
TEST_F(RollerTest, HatchesFireHomingShotsWhileTheFaceIsOpen)
{
	Start();
	RunWhile(11);
	KillTurrets();
	Body().counter1 = 2;
	RunInto(601);
	while (gBoss[13].action_no != 10)
		Frame();
	const struct
	{
		int dx, dy, direction;
	} muzzles[] = {{-0x3C00, 0xC00, 3}, {0x3C00, 0xC00, 2}, {-0x3C00, -0xC00, 0}, {0x3C00, -0xC00, 1}};
	std::vector<std::vector<int>> fired(4);
	for (int frame = 1; frame <= 160; ++frame)
	{
		int x[4], y[4];
		for (int n = 0; n < 4; ++n)
		{
			x[n] = gBoss[13 + n].x;
			y[n] = gBoss[13 + n].y;
		}
		ClearCalls();
		const int before = CountNpcs(kHatchShot);
		Frame();
		if (CountNpcs(kHatchShot) == before)
			continue;
		EXPECT_TRUE(Has(Calls(), "sound 39 1"));
		for (int n = 0; n < 4; ++n)
		{
			for (const NPCHAR &npc : gNPC)
			{
				if ((npc.state & STATE_ALIVE) && npc.npc_code == kHatchShot && npc.direction == muzzles[n].direction && npc.action_no == 0 && npc.x == x[n] + muzzles[n].dx && npc.y == y[n] + muzzles[n].dy)
					fired[n].push_back(frame);
			}
		}
		// The shots are not run here; marked, only new ones match above.
		for (NPCHAR &npc : gNPC)
			if (npc.npc_code == kHatchShot)
				npc.action_no = 1;
	}
	EXPECT_EQ(fired[0], (std::vector<int>{30, 150}));
	EXPECT_EQ(fired[1], (std::vector<int>{60}));
	EXPECT_EQ(fired[2], (std::vector<int>{90}));
	EXPECT_EQ(fired[3], (std::vector<int>{120}));

	// The face's pictures: normal, and flashing in pairs of frames while hurt.
	ExpectRect(gBoss[7].rect, {216, 0, 320, 48}, "face");
	Body().hurt_timer = 9;
	std::vector<int> flashes;
	for (int i = 0; i < 8; ++i)
	{
		Body().hurt_timer = 9;
		Frame();
		flashes.push_back(gBoss[7].anim_frame);
	}
	const bool paired = flashes[0] == flashes[1] && flashes[2] == flashes[3] && flashes[0] != flashes[2];
	EXPECT_TRUE(paired) << flashes[0] << flashes[1] << flashes[2] << flashes[3];
	for (int i = 4; i < 8; ++i)
		EXPECT_EQ(flashes[i], flashes[i - 4]);
}

// Damage: the body takes bullets only while the face is open; the covers,
// hatches and face never take any, closed turrets let them pass; the drive
// units stop bullets.
TEST_F(RollerTest, OnlyTheOpenFaceLetsTheBodyBeHurtAndTheUnitsBlockShots)
{
	SetBossCharActNo(1);
	Frame();
	// Closed: a bullet on the body passes through it.
	BulletAt(Body().x, Body().y, 10);
	HitBossBullet();
	EXPECT_EQ(Body().life, 700);
	EXPECT_NE(gBul[0].state, 0);

	// Closed turrets neither take a bullet nor stop it.
	BulletAt(gBoss[3].x, gBoss[3].y, 10);
	HitBossBullet();
	EXPECT_EQ(gBoss[3].life, 60);
	EXPECT_NE(gBul[0].state, 0);

	// A bullet into a drive unit ends with caret 2 and sound 31.
	ClearCalls();
	BulletAt(gBoss[11].x, gBoss[11].y, 10);
	HitBossBullet();
	EXPECT_EQ(gBul[0].state, 0);
	EXPECT_TRUE(Has(Calls(), "sound 31 1"));
	EXPECT_EQ(gBoss[11].life, 0);
	EXPECT_EQ(gBoss[11].state, STATE_ALIVE);

	// Open: the body loses the damage, shows it, and its hurt sound is 54.
	gBoss[7].action_no = 10;
	Frame();
	ASSERT_NE(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
	ClearCalls();
	BulletAt(Body().x, Body().y - 0x2000, 10);
	HitBossBullet();
	EXPECT_EQ(Body().life, 690);
	EXPECT_EQ(Body().hurt_timer, 8);
	EXPECT_TRUE(Has(Calls(), "sound 54 1"));
	for (int part : {1, 2, 7, 13, 14, 15, 16})
		EXPECT_EQ(gBoss[part].life, 0) << part;
}

// The last life starts event 1000; the next frame the face phase ends (its
// life threshold, which restarts the wait) and the boss begins to die (the
// units brake; a hit starts no second event), smokes until its wait passes 100, flashes and
// bursts 50 frames later: every part goes, the homing shots go up in smoke,
// and the wreck is left.
TEST_F(RollerTest, DeathStartsTheEventAndLeavesTheWreck)
{
	Start();
	RunWhile(11);
	KillTurrets();
	Body().counter1 = 2;
	RunInto(601);
	while (CountNpcs(kHatchShot) == 0)
		Frame();
	ASSERT_EQ(Body().action_no, 601);
	ASSERT_NE(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
	Body().life = 5;
	ClearCalls();
	BulletAt(Body().x, Body().y, 10);
	HitBossBullet();
	EXPECT_EQ(Body().life, 0);
	EXPECT_TRUE(Has(Calls(), "event 1000"));

	ClearCalls();
	Frame();
	EXPECT_EQ(Body().action_no, 1000);
	EXPECT_EQ(Body().action_wait, 0);
	EXPECT_EQ(Body().hurt_timer, 149); // 150, less this frame's count
	EXPECT_NE(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0) << "the open face keeps it shootable";
	for (int n = 0; n < 4; ++n)
		EXPECT_EQ(gBoss[9 + n].action_no, 300) << n;
	// Another bullet no longer starts the event.
	ClearCalls();
	BulletAt(Body().x, Body().y, 10);
	HitBossBullet();
	EXPECT_FALSE(Has(Calls(), "event 1000"));

	int frames = 0;
	while (Body().action_no == 1000)
	{
		const int w = Body().action_wait + 1;
		const unsigned int seed = static_cast<unsigned int>(w * 31);
		msvc_srand(seed);
		const int b = Random(-64, 64);
		const int a = Random(-72, 72);
		msvc_srand(seed);
		const int x = Body().x;
		const int y = Body().y;
		ClearCalls();
		Frame();
		++frames;
		if (Body().action_no == 1000)
		{
			const std::string puff = "smoke " + std::to_string(x + a * 0x200) + " " + std::to_string(y + b * 0x200) + " 1 1";
			EXPECT_TRUE(Has(Calls(), puff)) << w;
			EXPECT_EQ(Has(Calls(), "sound 52 1"), w % 8 == 0) << w;
		}
	}
	EXPECT_EQ(frames, 101);
	EXPECT_EQ(gFrame.quake, 2);
	EXPECT_EQ(Body().action_no, 1001);
	EXPECT_TRUE(Has(Calls(), "sound 35 1"));
	EXPECT_GT(CountNpcs(kHatchShot), 0);
	Frames(50);
	EXPECT_EQ(gFrame.quake, 40);
	EXPECT_NE(Body().state & STATE_ALIVE, 0);
	EXPECT_EQ(CountNpcs(kWreck), 0);
	const int x = Body().x;
	Frame();
	for (int part = 0; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;
	EXPECT_EQ(CountNpcs(kHatchShot), 0);
	ASSERT_EQ(CountNpcs(kWreck), 1);
	int slot = 0;
	while (gNPC[slot].npc_code != kWreck)
		++slot;
	EXPECT_LT(slot, 0x100); // from slot 0
	EXPECT_EQ(gNPC[slot].x, x);
	EXPECT_EQ(gNPC[slot].y, kHomeY - 0x3000);
}

// The death keeps the wait of the state it came in (the face phase here):
// the smoke lasts until that wait passes 100, and the burst always 51
// frames. The phase's own end comes first when the last life is more than
// 200 below the life the phase began with, or on its 301st frame: the
// wait starts again from 0. The parts cleared by the burst do no more: a
// hatch due to fire on that frame fires nothing.
TEST_F(RollerTest, DeathKeepsTheWaitOfTheStateItCameIn)
{
	const struct
	{
		int phase_life; // counter2, the life as the face phase began
		int wait;       // the face phase's wait as the last life goes
		int dying_wait; // the wait the death starts with
		int dying_frames;
	} cases[] = {{700, 49, 0, 101}, {201, 49, 0, 101}, {200, 49, 50, 51}, {150, 98, 99, 2}, {150, 99, 100, 1},
		{150, 150, 151, 1}, {150, 299, 300, 1}, {150, 300, 0, 101}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("phase life " + std::to_string(c.phase_life) + " wait " + std::to_string(c.wait));
		SetUp();
		Start();
		RunWhile(11);
		KillTurrets();
		Body().counter1 = 2;
		RunInto(601);
		Body().counter2 = c.phase_life;
		Body().action_wait = c.wait;
		Body().life = 0;
		Frame();
		ASSERT_EQ(Body().action_no, 1000);
		EXPECT_EQ(Body().action_wait, c.dying_wait);
		EXPECT_EQ(RunWhile(1000), c.dying_frames);
		ASSERT_EQ(Body().action_no, 1001);
		Frames(50);
		ASSERT_NE(Body().state & STATE_ALIVE, 0);
		gBoss[13].action_no = 11;
		gBoss[13].action_wait = 1;
		ClearCalls();
		Frame();
		EXPECT_EQ(Body().state, 0);
		EXPECT_EQ(CountNpcs(kHatchShot), 0);
		EXPECT_FALSE(Has(Calls(), "sound 39 1"));
		EXPECT_EQ(CountNpcs(kWreck), 1);
	}
}

} // namespace
} // namespace bosstest
