// Boss 6, the twin dragons: the set-up of the centre, bodies and heads, the
// ellipse that tightens before the fight, the speeds of the turns and the
// life threshold of the fury, the bodies' glide and facing, the heads'
// cycle (idle, opening, fire, stun) and their fire, which parts take the
// damage and where it goes, and the death's smoke, spin and removal.
#include "BossFixture.h"

#include <string>

#include "MyRandom.h"
#include "Triangle.h"

namespace bosstest
{
namespace
{

constexpr int kCentreX = 0x14000;
constexpr int kCentreY = 0x10000;
constexpr int kFire = 202;
constexpr int kPicture = 211;
constexpr int kSeed = 2468;

class TwinTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		InitTriangleTable();
		msvc_srand(kSeed);
		InitBossChar(6);
		gMC.x = -0x20000; // left of everything, low in the room
		gMC.y = 13 * 0x2000;
		ClearCalls();
	}

	static NPCHAR &Centre() { return gBoss[0]; }
	static NPCHAR &Head(int n) { return gBoss[n == 0 ? 2 : 4]; }
	static NPCHAR &Body(int n) { return gBoss[n == 0 ? 3 : 5]; }

	static void Frame() { ActBossChar(); }
	static void Frames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}

	// Set up, and the fight started: the ellipse drawn in to 112.
	static void StartFight()
	{
		Frame();
		SetBossCharActNo(20);
		while (Centre().action_no == 20)
			Frame();
		ASSERT_EQ(Centre().action_no, 100);
	}

	// Where body n belongs on the ellipse as the centre stands now.
	static void Point(int n, int *x, int *y)
	{
		const NPCHAR &c = Centre();
		const unsigned char angle = static_cast<unsigned char>((c.counter1 / 4 + Body(n).counter1) % 256);
		*x = c.x + GetCos(angle) * c.target_x;
		*y = c.y + GetSin(angle) * c.target_y;
	}

	// Head A's cycle run on to frame `wait` of its opening (6: wide open).
	static void OpenHeadA(int wait)
	{
		StartFight();
		Head(0).action_no = 200;
		Frame();
		Head(0).counter1 = 1;
		Frame();
		ASSERT_EQ(Head(0).action_no, 210);
		Frames(wait);
		ASSERT_EQ(Head(0).action_wait, wait);
	}
};

// State 0 makes the centre and its four parts as the text lists them, and
// the bodies start on the ellipse of radii 180 and 61, opposite each other.
TEST_F(TwinTest, SetUpMakesTheCentreBodiesAndHeads)
{
	Frame();
	const NPCHAR &c = Centre();
	EXPECT_EQ(c.action_no, 10);
	EXPECT_EQ(c.npc_code, 6);
	EXPECT_EQ(c.state, STATE_ALIVE);
	EXPECT_EQ(c.x, kCentreX);
	EXPECT_EQ(c.y, kCentreY);
	ExpectBox(c.hit_box, {0x1000, 0x1000, 0x1000, 0x1000}, "centre hit");
	ExpectBox(c.view_box, {0x1000, 0x1000, 0x10000, 0x1000}, "centre view");
	EXPECT_EQ(c.life, 500);
	EXPECT_EQ(c.size_class, 3);
	EXPECT_EQ(c.hurt_sound, 54);
	EXPECT_EQ(c.attr_bits, 0x208);
	EXPECT_EQ(c.event_no, 1000);
	EXPECT_EQ(c.contact_damage, 0);
	EXPECT_EQ(c.target_x, 180);
	EXPECT_EQ(c.target_y, 61);
	EXPECT_EQ(c.counter1, 0);
	ExpectRect(c.rect, {0, 0, 0, 0}, "centre");
	EXPECT_EQ(gBoss[1].state, 0);

	struct PartCase
	{
		int part;
		int state;
		unsigned short attr;
		NPCHAR *parent;
		int counter1;
		int x, y;
		SIDE_BOX hit, view;
		RECT rect;
	};
	// The player is on the left: both bodies face left; a head sits 0x800
	// to its body's left and 0x1000 above it. A head acts before its body,
	// so on this first frame it follows the body as it stood before it was
	// placed; from the next frame on it sits by the placed body.
	const int a_x = kCentreX + GetCos(0) * 180;
	const int b_x = kCentreX + GetCos(128) * 180;
	EXPECT_EQ(Head(0).x, -0x800);
	EXPECT_EQ(Head(0).y, -0x1000);
	Frame();
	const SIDE_BOX body_hit = {0x1800, 0x0400, 0x1800, 0x2000};
	const SIDE_BOX body_view = {0x2800, 0x2800, 0x2800, 0x2800};
	const SIDE_BOX head_hit = {0x1800, 0x1400, 0x1800, 0x1400};
	const SIDE_BOX head_view = {0x2800, 0x2000, 0x2800, 0x2000};
	const PartCase cases[] = {
		{3, STATE_ALIVE, 0x08, &gBoss[0], 0, a_x, kCentreY, body_hit, body_view, {0, 0, 40, 40}},
		{5, STATE_ALIVE, 0x08, &gBoss[0], 128, b_x, kCentreY, body_hit, body_view, {0, 0, 40, 40}},
		{2, STATE_ALIVE | 0x10, 0x0C, &gBoss[3], 0, a_x - 0x800, kCentreY - 0x1000, head_hit, head_view,
			{0, 80, 40, 112}},
		{4, STATE_ALIVE | 0x10, 0x0C, &gBoss[5], 0, b_x - 0x800, kCentreY - 0x1000, head_hit, head_view,
			{0, 80, 40, 112}}};
	for (const PartCase &p : cases)
	{
		SCOPED_TRACE("part " + std::to_string(p.part));
		const NPCHAR &part = gBoss[p.part];
		EXPECT_EQ(part.state, p.state);
		EXPECT_EQ(part.attr_bits, p.attr);
		EXPECT_EQ(part.contact_damage, 10);
		EXPECT_EQ(part.parent, p.parent);
		EXPECT_EQ(part.counter1, p.counter1);
		EXPECT_EQ(part.x, p.x);
		EXPECT_EQ(part.y, p.y);
		EXPECT_EQ(part.direction, FACING_LEFT);
		EXPECT_EQ(part.life, 0);
		ExpectBox(part.hit_box, p.hit, "hit");
		ExpectBox(part.view_box, p.view, "view");
		ExpectRect(part.rect, p.rect, "rect");
	}
	EXPECT_EQ(Body(0).action_no, 10);
	EXPECT_EQ(Head(0).action_no, 1);
	EXPECT_EQ(c.target_x, 180);

	// Waiting for the script, nothing moves but the bodies' wings.
	Frames(200);
	EXPECT_EQ(c.action_no, 10);
	EXPECT_EQ(Body(0).x, a_x);
	EXPECT_EQ(Body(1).x, b_x);
	EXPECT_EQ(Head(0).action_no, 1);
}

// The bodies face the player (right when level) while they wait, and show
// the pictures of their facing, one wing beat every 3 frames.
TEST_F(TwinTest, BodiesFaceThePlayerAndBeatTheirWings)
{
	Frame();
	const struct
	{
		int player_dx;
		int direction;
		int top; // of the body's pictures
		int head_dx, head_top;
	} cases[] = {{-1, FACING_LEFT, 0, -0x800, 80}, {0, FACING_RIGHT, 40, 0x800, 112}, {1, FACING_RIGHT, 40, 0x800, 112}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("player dx " + std::to_string(c.player_dx));
		gMC.x = Body(0).x + c.player_dx;
		Body(0).anim_wait = 0;
		Body(0).anim_frame = 0;
		for (int frame = 1; frame <= 9; ++frame)
		{
			Frame();
			const int f = (frame / 3) % 3;
			EXPECT_EQ(Body(0).direction, c.direction);
			ExpectRect(Body(0).rect, {40 * f, c.top, 40 * f + 40, c.top + 40}, "body");
			if (frame == 1)
				continue; // the head, acting first, takes the new facing a frame later
			EXPECT_EQ(Head(0).direction, c.direction);
			EXPECT_EQ(Head(0).x, Body(0).x + c.head_dx);
			ExpectRect(Head(0).rect, {0, c.head_top, 40, c.head_top + 32}, "head");
		}
	}
}

// Script state 20 draws the x radius in by 1 a frame; once it is 112 the
// fight starts and every head and body gets state 100. The bodies wait
// where they were made until then, and glide an eighth of the way to their
// point every frame after.
TEST_F(TwinTest, TheEllipseTightensThenTheFightStarts)
{
	Frame();
	const int a_x = Body(0).x;
	SetBossCharActNo(20);
	for (int frame = 1; frame <= 67; ++frame)
	{
		Frame();
		EXPECT_EQ(Centre().target_x, 180 - frame);
		EXPECT_EQ(Centre().action_no, 20);
		EXPECT_EQ(Body(0).x, a_x);
	}
	Frame();
	EXPECT_EQ(Centre().target_x, 112);
	EXPECT_EQ(Centre().action_no, 100);
	EXPECT_EQ(Centre().action_wait, 0);
	EXPECT_EQ(Body(0).action_no, 100);
	EXPECT_EQ(Body(1).action_no, 100);
	// The heads and bodies act on their new state in the same frame: the
	// heads closed and counting down.
	EXPECT_EQ(Head(0).action_no, 201);
	EXPECT_EQ(Head(1).action_no, 201);

	for (int frame = 0; frame < 30; ++frame)
	{
		int want_x[2], want_y[2], x[2], y[2];
		for (int n = 0; n < 2; ++n)
		{
			x[n] = Body(n).x;
			y[n] = Body(n).y;
		}
		Frame();
		for (int n = 0; n < 2; ++n)
		{
			Point(n, &want_x[n], &want_y[n]);
			EXPECT_EQ(Body(n).target_x, want_x[n]);
			EXPECT_EQ(Body(n).target_y, want_y[n]);
			EXPECT_EQ(Body(n).x, x[n] + (want_x[n] - x[n]) / 8) << n;
			EXPECT_EQ(Body(n).y, y[n] + (want_y[n] - y[n]) / 8) << n;
		}
	}
}

// The step of the rotation phase by the turn and its frame count.
TEST_F(TwinTest, TurnSpeedsFollowTheFrameCount)
{
	StartFight();
	const struct
	{
		int state, wait; // the wait after this frame's increase
		int counter2;
		int step;
	} cases[] = {{100, 1, 0, 1}, {100, 99, 0, 1}, {100, 100, 0, 2}, {100, 119, 0, 2}, {100, 120, 400, 4},
		{100, 399, 400, 4}, {100, 400, 400, 2}, {100, 439, 400, 2}, {100, 440, 400, 1}, {100, 459, 400, 1},
		{110, 1, 500, -1}, {110, 19, 500, -1}, {110, 20, 500, -2}, {110, 59, 500, -2}, {110, 60, 500, -4},
		{110, 499, 500, -4}, {110, 500, 500, -2}, {110, 539, 500, -2}, {110, 540, 500, -1}, {110, 559, 500, -1},
		{401, 1, 0, 1}, {401, 99, 0, 1}, {401, 100, 0, 2}, {401, 119, 0, 2}, {401, 120, 0, 4}, {401, 499, 0, 4},
		{401, 500, 0, 2}, {401, 539, 0, 2}, {401, 540, 0, 1}, {401, 559, 0, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("state " + std::to_string(c.state) + " wait " + std::to_string(c.wait));
		Centre().action_no = c.state;
		Centre().action_wait = c.wait - 1;
		Centre().counter2 = c.counter2;
		Centre().counter1 = 500;
		Frame();
		EXPECT_EQ(Centre().action_no, c.state);
		EXPECT_EQ(Centre().action_wait, c.wait);
		EXPECT_EQ(Centre().counter1, 500 + c.step);
	}
}

// The rotation phase wraps: forward from 1024 to 0, back below 1 by 1024.
TEST_F(TwinTest, ThePhaseWrapsAroundTheTurn)
{
	StartFight();
	const struct
	{
		int state, wait, phase, after;
	} cases[] = {{100, 0, 1023, 0}, {100, 120, 1022, 2}, {401, 200, 1021, 1}, {110, 0, 1, 1024}, {110, 100, 2, 1022},
		{110, 100, 5, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("state " + std::to_string(c.state) + " phase " + std::to_string(c.phase));
		Centre().action_no = c.state;
		Centre().action_wait = c.wait;
		Centre().counter2 = 600;
		Centre().counter1 = c.phase;
		Frame();
		EXPECT_EQ(Centre().counter1, c.after);
	}
}

// A turn's end: state 100 past counter2 + 59 turns back with a new
// counter2 of Random(400, 700) and no step; a backward turn's end starts
// the fury when the life is below 300, else turns again with a new
// counter2; the fury waits 100 frames, turns until its 560th frame, and
// sends the heads back to their cycle.
TEST_F(TwinTest, TurnsEndAndTheFuryStartsBelowThreeHundred)
{
	const struct
	{
		int state, counter2, life;
		int last_wait; // the frame count of the turn's last step
		int next;
		int heads;  // the heads' state after the frame
		bool draws; // a new counter2 drawn
	} cases[] = {{100, 0, 500, 119, 110, 201, true}, {100, 450, 500, 509, 110, 201, true},
		{110, 450, 300, 509, 100, 201, true}, {110, 450, 299, 509, 400, 401, false},
		{110, 450, 1, 509, 400, 401, false}, {401, 0, 100, 559, 100, 201, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("state " + std::to_string(c.state) + " life " + std::to_string(c.life));
		SetUp();
		StartFight();
		Frames(2); // the heads in their idle countdown
		NPCHAR &centre = Centre();
		centre.action_no = c.state;
		centre.action_wait = c.last_wait - 1;
		centre.counter2 = c.counter2;
		centre.life = c.life;
		centre.counter1 = 300;
		if (c.state == 401)
			Head(0).action_no = Head(1).action_no = 401;
		Frame();
		ASSERT_EQ(centre.action_no, c.state);
		ASSERT_NE(centre.counter1, 300);
		const int phase = centre.counter1;
		Head(0).counter1 = Head(1).counter1 = 1000; // keep them from opening
		msvc_srand(99);
		const int drawn = Random(400, 700);
		msvc_srand(99);
		Frame();
		EXPECT_EQ(centre.action_no, c.next);
		EXPECT_EQ(centre.action_wait, 0);
		EXPECT_EQ(centre.counter1, phase) << "no step on the frame a turn ends";
		EXPECT_EQ(centre.counter2, c.draws ? drawn : c.counter2);
		EXPECT_EQ(Head(0).action_no, c.heads);
		EXPECT_EQ(Head(1).action_no, c.heads);
	}

	// The fury's wait: 100 frames without a step, then its turn.
	NPCHAR &centre = Centre();
	ASSERT_EQ(centre.action_no, 100);
	centre.action_no = 400;
	centre.action_wait = 0;
	const int phase = centre.counter1;
	for (int frame = 1; frame < 100; ++frame)
	{
		Frame();
		EXPECT_EQ(centre.action_no, 400);
	}
	Frame();
	EXPECT_EQ(centre.action_no, 401);
	EXPECT_EQ(centre.counter1, phase);
}

// A head's cycle: idle for Random(100, 200) frames (counted from the
// frame it closes), opening (frame 1 at 3, wide open and shootable at 6
// with the narrow front), fire after its 150th open frame: seven
// fireballs on frames 1, 9, ... 49, each from 0x1000 ahead of the mouth,
// aimed from the head itself; closed again after the 50th.
TEST_F(TwinTest, AHeadIdlesOpensBreathesFireAndCloses)
{
	StartFight();
	msvc_srand(7);
	NPCHAR &head = Head(0);
	head.action_no = 200;
	Head(1).action_no = 1;
	const int idle = Random(100, 200);
	msvc_srand(7);
	Frame();
	EXPECT_EQ(head.action_no, 201);
	EXPECT_EQ(head.counter1, idle - 1);
	EXPECT_EQ(head.attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(head.hit_box.front, 0x2000);
	EXPECT_EQ(head.anim_frame, 0);
	Frames(idle - 2);
	EXPECT_EQ(head.action_no, 201);
	Frame();
	EXPECT_EQ(head.action_no, 210);
	EXPECT_EQ(head.action_wait, 0);

	const struct
	{
		int wait, frame;
		bool shootable;
		int front;
	} opening[] = {{1, 0, false, 0x2000}, {2, 0, false, 0x2000}, {3, 1, false, 0x2000}, {5, 1, false, 0x2000},
		{6, 2, true, 0x1000}, {150, 2, true, 0x1000}};
	for (const auto &o : opening)
	{
		while (head.action_wait < o.wait)
			Frame();
		SCOPED_TRACE("wait " + std::to_string(o.wait));
		EXPECT_EQ(head.action_no, 210);
		EXPECT_EQ(head.anim_frame, o.frame);
		EXPECT_EQ((head.attr_bits & NPC_ATTR_SHOOTABLE) != 0, o.shootable);
		EXPECT_EQ(head.hit_box.front, o.front);
	}
	Frame();
	EXPECT_EQ(head.action_no, 220);
	EXPECT_EQ(head.action_wait, 0);

	std::vector<int> fired;
	for (int wait = 1; wait <= 51; ++wait)
	{
		const int x = head.x, y = head.y;
		const int before = CountNpcs(kFire);
		ClearCalls();
		Frame();
		if (CountNpcs(kFire) == before)
			continue;
		fired.push_back(wait);
		EXPECT_TRUE(Called("sound 33 1"));
		for (NPCHAR &npc : gNPC)
		{
			if (!(npc.state & STATE_ALIVE) || npc.npc_code != kFire || npc.action_no != 0)
				continue;
			EXPECT_EQ(npc.x, x - 0x1000); // facing left, toward the player
			EXPECT_EQ(npc.y, y);
			bool aimed = false;
			const int angle = GetArktan(x - gMC.x, y - gMC.y);
			for (int spread = -6; spread <= 6; ++spread)
			{
				const unsigned char a = static_cast<unsigned char>((angle + spread) & 0xFF);
				aimed = aimed || (npc.vx == GetCos(a) && npc.vy == GetSin(a));
			}
			EXPECT_TRUE(aimed) << npc.vx << ", " << npc.vy;
			npc.action_no = 1; // marked as seen
		}
	}
	EXPECT_EQ(fired, (std::vector<int>{1, 9, 17, 25, 33, 41, 49}));
	// Past its 50th frame it closes (the wait kept), then idles anew.
	EXPECT_EQ(head.action_no, 200);
	EXPECT_EQ(head.action_wait, 51);
	Frame();
	EXPECT_EQ(head.action_no, 201);
	EXPECT_EQ(head.attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(head.anim_frame, 0);
}

// The fire starts 0x1000 to the side the head faces (its body's facing,
// toward the player), level with the head, and is aimed from the head's own
// centre: with the player straight below the head it falls straight down.
TEST_F(TwinTest, TheFireStartsBesideTheMouthOnTheFacingSide)
{
	const struct
	{
		int player_dx; // the player's x from head A's body
		int facing, fire_dx;
	} cases[] = {{-0x20000, FACING_LEFT, -0x1000}, {0x20000, FACING_RIGHT, 0x1000}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("facing " + std::to_string(c.facing));
		SetUp();
		StartFight();
		Head(1).action_no = 1;
		gMC.x = Body(0).x + c.player_dx;
		Frames(2);
		ASSERT_EQ(Head(0).direction, c.facing);
		// The player straight below the head's centre, not below the muzzle.
		gMC.x = Head(0).x;
		gMC.y = Head(0).y + 0x2000; // near enough that aiming from the muzzle would miss by far
		Head(0).action_no = 220;
		Head(0).action_wait = 0;
		const int x = Head(0).x, y = Head(0).y;
		ClearCalls();
		Frame();
		EXPECT_TRUE(Called("sound 33 1"));
		int fire = 0;
		for (const NPCHAR &npc : gNPC)
		{
			if (!(npc.state & STATE_ALIVE) || npc.npc_code != kFire)
				continue;
			++fire;
			EXPECT_EQ(npc.x, x + c.fire_dx);
			EXPECT_EQ(npc.y, y);
			bool aimed = false;
			for (int spread = -6; spread <= 6; ++spread)
			{
				const unsigned char a = static_cast<unsigned char>((64 + spread) & 0xFF); // straight down
				aimed = aimed || (npc.vx == GetCos(a) && npc.vy == GetSin(a));
			}
			EXPECT_TRUE(aimed) << npc.vx << ", " << npc.vy;
		}
		EXPECT_EQ(fire, 1);
	}
}

// Hurt on 11 frames while open, counted across hits (8 frames each), the
// head is stunned: sound 51, smoke, frame 3, its wide front again; 100
// frames later it closes. Hurt on the frame it opens counts as 1, whatever
// was counted before.
TEST_F(TwinTest, ElevenHurtFramesWhileOpenStunAHead)
{
	const struct
	{
		int hurt_before;       // a hurt timer of 8 started after this frame of the opening (0: none)
		std::vector<int> hits; // the open frames after which a bullet hits
		int stun_wait;         // 0: none before its fire
	} cases[] = {{0, {6, 20}, 23}, {0, {10, 14}, 21}, {0, {6}, 0}, {5, {30}, 33}, {3, {30}, 35}, {0, {40, 44, 48}, 51}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("first hit " + std::to_string(c.hits[0]) + ", hurt before " + std::to_string(c.hurt_before));
		SetUp();
		OpenHeadA(c.hurt_before != 0 ? c.hurt_before : 6);
		NPCHAR &head = Head(0);
		Head(1).action_no = 1;
		if (c.hurt_before != 0)
			head.hurt_timer = 8;
		size_t next = 0;
		int stunned_at = 0;
		while (head.action_no == 210 && head.action_wait < 150)
		{
			if (next < c.hits.size() && head.action_wait == c.hits[next])
			{
				const int life = Centre().life;
				BulletAt(head.x, head.y, 1);
				HitBossBullet();
				EXPECT_EQ(Centre().life, life - 1);
				EXPECT_EQ(head.hurt_timer, 8);
				++next;
			}
			const int wait = head.action_wait + 1;
			const int x = head.x, y = head.y;
			ClearCalls();
			Frame();
			if (head.action_no == 300)
			{
				stunned_at = wait;
				EXPECT_TRUE(Called("sound 51 1"));
				EXPECT_EQ(CallCount("smoke " + std::to_string(x) + " " + std::to_string(y) + " 10240 4"), 1);
			}
		}
		EXPECT_EQ(stunned_at, c.stun_wait);
		if (c.stun_wait == 0)
		{
			EXPECT_EQ(head.action_no, 210);
			EXPECT_EQ(head.counter2, 8);
			continue;
		}
		ASSERT_EQ(head.action_no, 300);
		EXPECT_EQ(head.action_wait, 0);
		EXPECT_EQ(head.counter2, 11);
		EXPECT_EQ(head.anim_frame, 3);
		EXPECT_EQ(head.hit_box.front, 0x2000);
		EXPECT_NE(head.attr_bits & NPC_ATTR_SHOOTABLE, 0) << "still shootable while stunned";
		ExpectRect(head.rect, {120, 80, 160, 112}, "stunned");
		Frames(100);
		EXPECT_EQ(head.action_no, 300);
		Frame();
		EXPECT_EQ(head.action_no, 200);
		Frame();
		EXPECT_EQ(head.action_no, 201);
	}
}

// Where a bullet's damage goes: a closed head stops it (caret 2, sound 31);
// an open head passes it to the centre, which loses it with its own hurt
// sound 54; bodies and the centre let bullets through.
TEST_F(TwinTest, OnlyOpenHeadsTakeDamageAndPassItToTheCentre)
{
	OpenHeadA(6);
	NPCHAR &open = Head(0);
	NPCHAR &closed = Head(1);
	ASSERT_NE(open.attr_bits & NPC_ATTR_SHOOTABLE, 0);
	ASSERT_EQ(closed.attr_bits & NPC_ATTR_SHOOTABLE, 0);
	// A bullet into a body's lower half, clear of its head.
	const struct
	{
		const NPCHAR *part;
		int dy;
		int life_lost;
		bool bullet_ends;
		const char *sound;
	} cases[] = {{&open, 0, 7, true, "sound 54 1"}, {&closed, 0, 0, true, "sound 31 1"},
		{&Body(0), 0x1800, 0, false, nullptr}, {&Body(1), 0x1800, 0, false, nullptr}, {&Centre(), 0, 0, false, nullptr}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("part " + std::to_string(c.part - gBoss));
		const int life = Centre().life;
		ClearCalls();
		BulletAt(c.part->x, c.part->y + c.dy, 7);
		HitBossBullet();
		EXPECT_EQ(Centre().life, life - c.life_lost);
		EXPECT_EQ(gBul[0].state == 0, c.bullet_ends);
		if (c.sound)
		{
			EXPECT_TRUE(Called(c.sound));
		}
		EXPECT_EQ(open.life, 0);
	}
	EXPECT_EQ(open.hurt_timer, 8);
	EXPECT_EQ(Centre().hurt_timer, 8);

	// The last life starts the death event, 1000.
	Centre().life = 3;
	ClearCalls();
	BulletAt(open.x, open.y, 7);
	HitBossBullet();
	EXPECT_EQ(Centre().life, 0);
	EXPECT_TRUE(Called("event 1000"));
	EXPECT_NE(Centre().state & STATE_ALIVE, 0);
}

// The fury opens both heads at once (frame 1 on their 3rd frame, open on
// the 6th) and they breathe fire on frames 33, 65, 97, ... of it; hurt as
// long as they like, they are not stunned.
TEST_F(TwinTest, FuryOpensBothHeadsWithFireEveryThirtyTwoFrames)
{
	StartFight();
	Frame();
	NPCHAR &centre = Centre();
	centre.action_no = 400;
	centre.action_wait = 0;
	Head(0).action_no = Head(1).action_no = 400;
	Frame();
	for (int n = 0; n < 2; ++n)
	{
		EXPECT_EQ(Head(n).action_no, 401);
		EXPECT_EQ(Head(n).action_wait, 1);
		EXPECT_EQ(Head(n).anim_frame, 0);
		EXPECT_EQ(Head(n).hit_box.front, 0x2000);
	}
	std::vector<int> fired;
	for (int wait = 2; wait <= 130; ++wait)
	{
		Head(0).hurt_timer = 8;
		const int before = CountNpcs(kFire);
		Frame();
		EXPECT_EQ(Head(0).action_wait, wait);
		if (wait == 3)
		{
			EXPECT_EQ(Head(0).anim_frame, 1);
		}
		if (wait == 5)
		{
			EXPECT_EQ(Head(0).attr_bits & NPC_ATTR_SHOOTABLE, 0);
		}
		if (wait == 6)
		{
			EXPECT_EQ(Head(1).anim_frame, 2);
			EXPECT_NE(Head(1).attr_bits & NPC_ATTR_SHOOTABLE, 0);
			EXPECT_EQ(Head(1).hit_box.front, 0x1000);
		}
		const int made = CountNpcs(kFire) - before;
		if (made != 0)
		{
			EXPECT_EQ(made, 2) << wait;
			fired.push_back(wait);
		}
	}
	EXPECT_EQ(fired, (std::vector<int>{33, 65, 97, 129}));
	EXPECT_EQ(Head(0).action_no, 401);
	EXPECT_EQ(Head(0).anim_frame, 2);
}

// The death: smoke of 40 over the centre's wide view, heads shut (frame 3,
// not shootable), bodies facing the centre as they glide; 101 frames of
// still puffs around the centre (the vertical offset drawn first), the
// spin (phase + 4, the y radius to 0 and the x radius toward 8), the
// flash with sound 35, and 51 frames later every part and every picture
// (type 211) gone.
TEST_F(TwinTest, DeathSmokesSpinsFlashesAndRemovesEverything)
{
	StartFight();
	Frames(3);
	// Two pictures of the room and a fireball in flight.
	for (int n = 0; n < 2; ++n)
	{
		gNPC[10 + n].state = STATE_ALIVE;
		gNPC[10 + n].npc_code = kPicture;
		gNPC[10 + n].x = 0x4000 * (n + 1);
	}
	gNPC[0x120].state = STATE_ALIVE;
	gNPC[0x120].npc_code = kFire;

	NPCHAR &centre = Centre();
	centre.life = 0;
	SetBossCharActNo(1000);
	ClearCalls();
	Frame();
	EXPECT_TRUE(Called("smoke " + std::to_string(kCentreX) + " " + std::to_string(kCentreY) + " 65536 40"));
	EXPECT_EQ(centre.action_no, 1001);
	for (int n = 0; n < 2; ++n)
	{
		EXPECT_EQ(Head(n).action_no, 1000);
		EXPECT_EQ(Head(n).anim_frame, 3);
		EXPECT_EQ(Head(n).attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(Body(n).action_no, 1001);
	}

	int frames = 0;
	while (centre.action_no == 1001)
	{
		// Each frame's two draws, replayed from a known seed.
		const unsigned int seed = 500u + static_cast<unsigned int>(frames);
		msvc_srand(seed);
		const int b = Random(-70, 70);
		const int a = Random(-128, 128);
		msvc_srand(seed);
		Frame();
		++frames;
		bool puff = false;
		for (const NPCHAR &npc : gNPC)
			puff = puff || ((npc.state & STATE_ALIVE) && npc.npc_code == NPC_TYPE_SMOKE && npc.x == kCentreX + a * 0x200 && npc.y == kCentreY + b * 0x200 && npc.vx == 0 && npc.vy == 0 && npc.direction == 0);
		EXPECT_TRUE(puff) << frames;
		for (int n = 0; n < 2; ++n)
			EXPECT_EQ(Body(n).direction, kCentreX < Body(n).x ? FACING_LEFT : FACING_RIGHT);
	}
	EXPECT_EQ(frames, 101);
	EXPECT_EQ(centre.action_no, 1010);
	EXPECT_EQ(centre.action_wait, 101);

	const int radius_x = centre.target_x;
	ASSERT_EQ(radius_x, 112);
	ASSERT_EQ(centre.target_y, 61);
	for (int frame = 1; frame <= 61; ++frame)
	{
		const int phase = centre.counter1;
		ClearCalls();
		Frame();
		EXPECT_EQ(centre.counter1, (phase + 4) % 1024);
		EXPECT_EQ(centre.target_y, 61 - frame);
		EXPECT_EQ(centre.target_x, 112 - frame);
		EXPECT_EQ(centre.action_no, frame < 61 ? 1010 : 1020);
		EXPECT_EQ(Called("sound 35 1"), frame == 61);
	}
	EXPECT_EQ(centre.action_wait, 0);
	Frames(50);
	EXPECT_NE(centre.state & STATE_ALIVE, 0);
	EXPECT_EQ(CountNpcs(kPicture), 2);
	ClearCalls();
	Frame();
	for (int part = 0; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;
	EXPECT_EQ(centre.action_no, 0);
	EXPECT_EQ(CountNpcs(kPicture), 0);
	EXPECT_EQ(gNPC[0x120].state, STATE_ALIVE) << "fire in flight is left to burn out";
}

// The dying x radius stops inside +-8 and moves toward 0 from either side.
TEST_F(TwinTest, TheDyingRadiusStopsNearTheCentre)
{
	StartFight();
	const struct
	{
		int x_before, x_after, y_before, y_after;
	} cases[] = {{9, 8, 5, 4}, {8, 8, 5, 4}, {-8, -8, -3, -2}, {-9, -8, 2, 1}, {0, 0, 1, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("x radius " + std::to_string(c.x_before));
		Centre().action_no = 1010;
		Centre().target_x = c.x_before;
		Centre().target_y = c.y_before;
		Frame();
		EXPECT_EQ(Centre().target_x, c.x_after);
		EXPECT_EQ(Centre().target_y, c.y_after);
		EXPECT_EQ(Centre().action_no, c.y_after == 0 ? 1020 : 1010);
	}
}

// A script state set before the set-up has run finds no parts: the centre
// goes through its states alone and nothing else is made or moved.
TEST_F(TwinTest, AScriptStateBeforeTheSetUpRunsTheCentreAlone)
{
	for (int state : {20, 100, 400, 1000})
	{
		SCOPED_TRACE("state " + std::to_string(state));
		SetUp();
		SetBossCharActNo(state);
		Frames(300);
		for (int part = 1; part < BOSS_MAX; ++part)
			EXPECT_EQ(gBoss[part].state, 0) << part;
	}
}

} // namespace
} // namespace bosstest
