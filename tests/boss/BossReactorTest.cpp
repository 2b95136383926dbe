// Boss 4, the reactor: its set-up, the chase and the attacks in their order
// (three volleys, then the current), what ends each, the shots and the
// particles it spawns, the small cores' dance, the damage its window passes
// on, and its death sequence and breakdown.
#include "BossFixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "Frame.h"
#include "Map.h"
#include "MyRandom.h"
#include "Triangle.h"

namespace bosstest
{
namespace
{

constexpr int kX = 0x9A000;
constexpr int kY = 0x1C000;
constexpr int kPlayerX = 0x40000;
constexpr int kPlayerY = 0x2A000;
constexpr int kMapWidth = 86;
constexpr int kSmoke = 4;
constexpr int kCoreShot = 179;
constexpr int kMiniShot = 178;
constexpr int kLargeShot = 218;
constexpr int kCurrent = 199;
constexpr int kMinis[] = {1, 2, 3, 6, 7};
constexpr int kFace = 4;
constexpr int kTail = 5;
constexpr int kWindow = 11;
constexpr unsigned short kShootable = NPC_ATTR_SHOOTABLE;
constexpr unsigned short kBlocks = NPC_ATTR_BLOCK_SHOTS;
constexpr unsigned short kNoMap = NPC_ATTR_NO_MAP;

const RECT kFaceFrames[] = {{0, 0, 72, 112}, {0, 112, 72, 224}, {160, 0, 232, 112}, {0, 0, 0, 0}};
const RECT kTailFrames[] = {{72, 0, 160, 112}, {72, 112, 160, 224}, {0, 0, 0, 0}};
const RECT kMiniFrames[] = {{256, 0, 320, 40}, {256, 40, 320, 80}, {256, 80, 320, 120}};

std::vector<const NPCHAR *> Npcs(int type)
{
	std::vector<const NPCHAR *> found;
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == type)
			found.push_back(&npc);
	return found;
}

int CountCalls(const std::string &line)
{
	return static_cast<int>(std::count(Calls().begin(), Calls().end(), line));
}

void ClearNpcs()
{
	for (NPCHAR &npc : gNPC)
		npc.state = 0;
}

class ReactorTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		InitTriangleTable();
		memset(&gFrame, 0, sizeof(gFrame));
		saved_width_ = gMap.width;
		gMap.width = kMapWidth;
		gSuperYpos = -1;
		gAllyShoot_wait = 0;
		PlacePlayer();
		msvc_srand(1234);
		InitBossChar(4);
		ActBossChar(); // the set-up frame
		ClearCalls();
	}

	void TearDown() override
	{
		gMap.width = saved_width_;
		SpawningBossTest::TearDown();
	}

	static void PlacePlayer()
	{
		gMC.x = kPlayerX;
		gMC.y = kPlayerY;
		gMC.vx = 0;
		gMC.state = STATE_ALIVE;
	}

	static NPCHAR &Body() { return gBoss[0]; }
	static NPCHAR &Part(int i) { return gBoss[i]; }

	// One frame with the player held in place.
	static void Frame()
	{
		PlacePlayer();
		ActBossChar();
	}

	// Frames until part 0 runs `state` (checked before each frame); the
	// frames run.
	static int RunUntil(int state, int limit = 5000)
	{
		int frames = 0;
		while (Body().action_no != state && frames < limit)
		{
			Frame();
			++frames;
		}
		return frames;
	}

	// The fight started and run up to the first frame of `state`.
	static void StartAndRunTo(int state)
	{
		SetBossCharActNo(200);
		RunUntil(state);
		ClearNpcs();
		ClearCalls();
	}

	short saved_width_ = 0;
};

// State 0 builds the twelve parts and idles in state 10: the controller with
// its values, the small cores, the face and tail beside the body and the
// four hit parts around it; nothing more is alive.
TEST_F(ReactorTest, SetUpBuildsEveryPartAtItsPlace)
{
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 10);
	EXPECT_EQ(body.x, kX);
	EXPECT_EQ(body.y, kY);
	EXPECT_EQ(body.life, 650);
	EXPECT_EQ(body.exp, 1);
	EXPECT_EQ(body.hurt_sound, 114);
	EXPECT_EQ(body.event_no, 1000);
	EXPECT_EQ(body.attr_bits, 0x820C);
	ExpectBox(body.hit_box, {0, 0, 0, 0}, "body hit");
	ExpectRect(body.rect, {0, 0, 0, 0}, "body");

	const struct
	{
		int part, x, y;
	} minis[] = {{1, 0x99000, 0x14000}, {2, 0x9C000, 0x1C000}, {3, 0x99000, 0x24000}, {6, 0x94000, 0x18000}, {7, 0x94000, 0x20000}};
	for (const auto &m : minis)
	{
		SCOPED_TRACE(testing::Message() << "small core " << m.part);
		const NPCHAR &mini = Part(m.part);
		EXPECT_EQ(mini.state, STATE_ALIVE);
		EXPECT_EQ(mini.action_no, 10);
		EXPECT_EQ(mini.x, m.x);
		EXPECT_EQ(mini.y, m.y);
		EXPECT_EQ(mini.life, 1000);
		EXPECT_EQ(mini.hurt_sound, 54);
		EXPECT_EQ(mini.attr_bits, kNoMap | kBlocks); // state 10 is not shootable
		ExpectBox(mini.hit_box, {0, 0x2000, 0x3000, 0x2000}, "core hit");
		ExpectBox(mini.view_box, {0x4000, 0x2800, 0, 0}, "core view");
		ExpectRect(mini.rect, kMiniFrames[2], "core");
	}

	const struct
	{
		int part, dx, view_front;
		RECT rect;
	} shells[] = {{kFace, -0x4800, 0x4800, kFaceFrames[2]}, {kTail, 0x5800, 0x5800, kTailFrames[0]}};
	for (const auto &s : shells)
	{
		SCOPED_TRACE(testing::Message() << "part " << s.part);
		const NPCHAR &shell = Part(s.part);
		EXPECT_EQ(shell.state, STATE_ALIVE);
		EXPECT_EQ(shell.action_no, 11);
		EXPECT_EQ(shell.attr_bits, kNoMap);
		EXPECT_EQ(shell.x, kX + s.dx);
		EXPECT_EQ(shell.y, kY);
		ExpectBox(shell.view_box, {s.view_front, 0x7000, 0, 0}, "shell view");
		ExpectRect(shell.rect, s.rect, "shell");
	}

	const struct
	{
		int part, x, y;
		SIDE_BOX box;
		unsigned char state;
	} hits[] = {{8, kX, kY - 0x4000, {0, 0x2000, 0x5000, 0x2000}, STATE_ALIVE},
		{9, kX + 0x3800, kY, {0, 0x3000, 0x4800, 0x3000}, STATE_ALIVE},
		{10, kX + 0x800, kY + 0x4000, {0, 0x1000, 0x5800, 0x1000}, STATE_ALIVE},
		{11, kX - 0x3800, kY + 0x800, {0, 0x2800, 0x2800, 0x2800}, STATE_ALIVE | NPC_STATE_PASS_DAMAGE}};
	for (const auto &h : hits)
	{
		SCOPED_TRACE(testing::Message() << "hit part " << h.part);
		const NPCHAR &hit = Part(h.part);
		EXPECT_EQ(hit.state, h.state);
		EXPECT_EQ(hit.counter1, h.part - 8);
		EXPECT_EQ(hit.attr_bits, kNoMap | kBlocks);
		EXPECT_EQ(hit.x, h.x);
		EXPECT_EQ(hit.y, h.y);
		ExpectBox(hit.hit_box, h.box, "hit box");
		ExpectRect(hit.rect, {0, 0, 0, 0}, "hit part");
	}
	for (int part = 12; part < BOSS_MAX; ++part)
		EXPECT_EQ(Part(part).state, 0) << "part " << part;

	// State 10 stays put, whatever the player does.
	gMC.x = 0;
	ActBossChar();
	EXPECT_EQ(body.action_no, 10);
	EXPECT_EQ(body.x, kX);
	EXPECT_EQ(body.y, kY);
}

// The fight without damage: a chase of 401 frames in state 201, then an
// attack; three volleys (211 ends once its count passes 400) and then one
// current (221 ends above 400), over and over. The attack's start counts
// volleys in counter1, sounds 115 and opens the face (frame 0); its end
// shuts it (frame 2); each change sends the small cores out (state 100)
// with a quake of 20.
TEST_F(ReactorTest, ChaseAndAttacksFollowInTheirOrder)
{
	SetBossCharActNo(200);
	std::vector<std::pair<int, int>> runs; // (state run, frames in a row)
	std::vector<int> counts;               // counter1 at each attack's start
	int attack_sounds = 0;
	for (int frame = 0; frame < 2 * (4 * 402 + 3 * 401 + 402); ++frame)
	{
		const int state = Body().action_no;
		if (runs.empty() || runs.back().first != state)
			runs.push_back({state, 0});
		++runs.back().second;
		ClearCalls();
		gFrame.quake = 0;
		Frame();
		attack_sounds += CountCalls("sound 115 1");
		// A quake of 20 with each change of phase, of 100 as a current starts.
		if (state == 220)
		{
			EXPECT_EQ(gFrame.quake, 100);
		}
		else if (state != Body().action_no && (state == 201 || state == 211 || state == 221))
		{
			EXPECT_EQ(gFrame.quake, 20) << "change from " << state;
		}
		const int now = Body().action_no;
		if (state == 201 && now != 201)
		{
			counts.push_back(Body().counter1);
			EXPECT_EQ(Part(kFace).anim_frame, 0) << "attack " << counts.size();
			for (int mini : kMinis)
				EXPECT_EQ(Part(mini).action_no, 101) << "core " << mini << ", attack " << counts.size();
			EXPECT_EQ(CountCalls("sound 26 1"), 1);
		}
		if ((state == 211 || state == 221) && now == 200)
		{
			EXPECT_EQ(Part(kFace).anim_frame, 2);
			EXPECT_EQ(CountCalls("sound 26 1"), 1);
		}
	}
	const std::vector<std::pair<int, int>> chase_volley = {{200, 1}, {201, 401}, {210, 1}, {211, 400}};
	const std::vector<std::pair<int, int>> chase_current = {{200, 1}, {201, 401}, {220, 1}, {221, 401}};
	std::vector<std::pair<int, int>> want;
	for (int cycle = 0; cycle < 2; ++cycle)
	{
		for (int v = 0; v < 3; ++v)
			want.insert(want.end(), chase_volley.begin(), chase_volley.end());
		want.insert(want.end(), chase_current.begin(), chase_current.end());
	}
	ASSERT_GE(runs.size(), want.size());
	runs.resize(want.size());
	EXPECT_EQ(runs, want);
	EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
	EXPECT_EQ(attack_sounds, 8);
}

// A volley ends early once the life falls below its starting life less
// 200; 200 lost exactly is not enough.
TEST_F(ReactorTest, VolleyEndsOnceMoreThan200LifeIsLost)
{
	const struct
	{
		int lost;
		bool ends;
	} cases[] = {{0, false}, {199, false}, {200, false}, {201, true}, {400, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.lost << " lost");
		InitBossChar(4);
		ActBossChar();
		StartAndRunTo(211);
		for (int i = 0; i < 10; ++i)
			Frame();
		ASSERT_EQ(Body().action_no, 211);
		EXPECT_EQ(Body().counter2, 650);
		Body().life = 650 - c.lost;
		Frame();
		EXPECT_EQ(Body().action_no, c.ends ? 200 : 211);
		EXPECT_EQ(Part(kFace).anim_frame, c.ends ? 2 : 0);
	}
}

// The volley's shots: one type 179 every 20 frames while the count is below
// 200 (at 1, 21, ... 181), at (x + a px, y + b px) with b = Random(-64, 64)
// drawn before a = Random(-48, -16), standing still; the ally's cue at 1,
// 101, 201 and 301 only: Random(80, 100) frames toward the window.
TEST_F(ReactorTest, VolleyFiresCoreShotsAndCuesTheAlly)
{
	StartAndRunTo(210);
	// The first frame (state 210, count 1): the cue's draw, then the shot's,
	// from where the body and the window stand before it moves.
	const int x = Body().x;
	const int y = Body().y;
	const int window_x = Part(kWindow).x;
	const int window_y = Part(kWindow).y;
	msvc_srand(99);
	const int wait = Random(80, 100);
	const int b = Random(-64, 64);
	const int a = Random(-48, -16);
	msvc_srand(99);
	Frame();
	EXPECT_EQ(Body().action_no, 211);
	EXPECT_EQ(Body().action_wait, 1);
	EXPECT_EQ(gAllyShoot_wait, wait);
	EXPECT_EQ(gAllyShoot_x, window_x);
	EXPECT_EQ(gAllyShoot_y, window_y);
	ASSERT_EQ(Npcs(kCoreShot).size(), 1u);
	const NPCHAR &first = *Npcs(kCoreShot)[0];
	EXPECT_EQ(first.x, x + a * 0x200);
	EXPECT_EQ(first.y, y + b * 0x200);
	EXPECT_EQ(first.vx, 0);
	EXPECT_EQ(first.vy, 0);
	EXPECT_EQ(first.direction, 0);
	EXPECT_EQ(&first - gNPC, 0x100);

	// To the volley's end after 400 frames: no cue on that last frame (401),
	// when the window shuts.
	std::vector<int> shots = {1}, cues = {1};
	while (Body().action_no == 211)
	{
		ClearNpcs();
		gAllyShoot_wait = 0;
		Frame();
		if (!Npcs(kCoreShot).empty())
			shots.push_back(Body().action_wait);
		if (gAllyShoot_wait != 0)
			cues.push_back(Body().action_wait);
	}
	EXPECT_EQ(shots, (std::vector<int>{1, 21, 41, 61, 81, 101, 121, 141, 161, 181}));
	EXPECT_EQ(cues, (std::vector<int>{1, 101, 201, 301}));
	EXPECT_EQ(Body().action_no, 200);
	EXPECT_EQ(Body().action_wait, 401);
}

// The window opens only in the attacks: a bullet on it in the chase is
// stopped, in a volley or the current it takes the life off part 0 and the
// window itself keeps none of it.
TEST_F(ReactorTest, WindowPassesItsDamageToTheBodyOnlyWhileOpen)
{
	const struct
	{
		int state;
		bool hurts;
	} cases[] = {{201, false}, {211, true}, {221, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		InitBossChar(4);
		ActBossChar();
		StartAndRunTo(c.state);
		Frame();
		const NPCHAR &window = Part(kWindow);
		EXPECT_EQ((window.attr_bits & kShootable) != 0, c.hurts);
		// The small cores, which take and stop shots too, out of the way.
		for (int mini : kMinis)
			Part(mini).y = 0;
		BULLET &bul = gBul[0];
		memset(&bul, 0, sizeof(bul));
		bul.state = STATE_ALIVE;
		bul.bullet_code = 4;
		bul.x = window.x;
		bul.y = window.y;
		bul.damage = 6;
		bul.hits_left = 1;
		bul.enemy_w = bul.enemy_h = bul.block_w = bul.block_h = 0x400;
		const int life = Body().life;
		HitBossBullet();
		EXPECT_EQ(bul.state, 0);
		EXPECT_EQ(Body().life, c.hurts ? life - 6 : life);
		EXPECT_EQ(window.life, 0);
		EXPECT_EQ(Body().hurt_timer, c.hurts ? 8 : 0);
	}
}

// While part 0 is hurt the face and tail blink: frame 1 when the blink
// counter, increased, has bit 1 clear, else 0, so two frames of 1 and two
// of 0 in turn; the counter is the same from fight to fight (the set-up does
// not restart it) and stands still on frames without hurt, which show frame
// 0. Checked in a volley and in the current.
TEST_F(ReactorTest, FaceAndTailBlinkWhileTheBodyIsHurt)
{
	const int states[] = {211, 221};
	for (const int state : states)
	{
		SCOPED_TRACE(testing::Message() << "state " << state);
		InitBossChar(4);
		ActBossChar();
		StartAndRunTo(210);
		if (state == 221)
		{
			Body().counter1 = 3; // the next attack is the current
			RunUntil(201);
			RunUntil(221);
		}
		Frame();
		ASSERT_EQ(Body().action_no, state);
		// Twelve hurt frames, with one unhurt frame after the fifth.
		std::vector<int> hurt;
		for (int i = 0; i < 12; ++i)
		{
			SCOPED_TRACE(testing::Message() << "hurt frame " << i + 1);
			Body().hurt_timer = 8;
			Frame();
			EXPECT_EQ(Part(kTail).anim_frame, Part(kFace).anim_frame);
			ExpectRect(Part(kFace).rect, kFaceFrames[Part(kFace).anim_frame], "face");
			ExpectRect(Part(kTail).rect, kTailFrames[Part(kTail).anim_frame], "tail");
			hurt.push_back(Part(kFace).anim_frame);
			if (i == 4)
			{
				Body().hurt_timer = 0;
				Frame();
				EXPECT_EQ(Part(kFace).anim_frame, 0);
				EXPECT_EQ(Part(kTail).anim_frame, 0);
			}
		}
		// Some turn of 1, 1, 0, 0 over all twelve, across the unhurt frame.
		bool turn_found = false;
		for (int start = 0; start < 4; ++start)
		{
			bool same = true;
			for (int i = 0; i < 12; ++i)
				same = same && hurt[i] == (((start + i) & 2) == 0 ? 1 : 0);
			turn_found = turn_found || same;
		}
		EXPECT_TRUE(turn_found) << testing::PrintToString(hurt);
	}
}

// The current: state 220 hums (the noise of kind 1 at 1000: sounds 40 and
// 41 looping), quakes 100 and sets gSuperYpos to 1; every frame of 221
// pushes the player left by 0x20 with MY_STATE_PUSHED and blows a particle
// 199 around him (b = Random(-160, 160) before a = Random(-50, 150), at
// (player x + a * 0x400, player y + b * 0x200)); at 300, 350 and 400 a
// large shot 218 from (x - 0x5000, y), 3 pixels a frame along the angle from
// the body to the player, sound 101. Back in the chase (200) the hum stops.
TEST_F(ReactorTest, CurrentPushesThePlayerAndFiresLargeShots)
{
	StartAndRunTo(210);
	Body().counter1 = 3; // the next attack is the current
	RunUntil(201);
	RunUntil(220);
	ClearCalls();
	gFrame.quake = 0;
	Frame();
	EXPECT_EQ(Body().action_no, 221);
	EXPECT_EQ(gSuperYpos, 1);
	EXPECT_EQ(gFrame.quake, 100);
	EXPECT_EQ(CountCalls("sound 40 -1"), 1);
	EXPECT_EQ(CountCalls("sound 41 -1"), 1);
	EXPECT_TRUE(Part(kWindow).attr_bits & kShootable);

	ClearNpcs();
	msvc_srand(7);
	const int b = Random(-160, 160);
	const int a = Random(-50, 150);
	msvc_srand(7);
	PlacePlayer();
	gMC.vx = 0x100;
	ActBossChar();
	EXPECT_EQ(gMC.vx, 0x100 - 0x20);
	EXPECT_TRUE(gMC.state & MY_STATE_PUSHED);
	ASSERT_EQ(Npcs(kCurrent).size(), 1u);
	EXPECT_EQ(Npcs(kCurrent)[0]->x, kPlayerX + a * 0x400);
	EXPECT_EQ(Npcs(kCurrent)[0]->y, kPlayerY + b * 0x200);
	EXPECT_EQ(Npcs(kCurrent)[0]->direction, 0);

	std::vector<int> large;
	while (Body().action_no == 221)
	{
		ClearNpcs();
		ClearCalls();
		PlacePlayer();
		gMC.state &= ~MY_STATE_PUSHED;
		ActBossChar();
		EXPECT_TRUE(gMC.state & MY_STATE_PUSHED);
		EXPECT_EQ(Npcs(kCurrent).size(), 1u);
		const std::vector<const NPCHAR *> shots = Npcs(kLargeShot);
		if (shots.empty())
			continue;
		large.push_back(Body().action_wait);
		ASSERT_EQ(shots.size(), 1u);
		EXPECT_EQ(CountCalls("sound 101 1"), 1);
		const NPCHAR &body = Body();
		// The shot leaves from where the body stood before its move.
		const int x = body.x - body.vx;
		const int y = body.y - body.vy;
		const unsigned char angle = static_cast<unsigned char>(GetArktan(x - kPlayerX, y - kPlayerY));
		EXPECT_EQ(shots[0]->x, x - 0x5000);
		EXPECT_EQ(shots[0]->y, y);
		EXPECT_EQ(shots[0]->vx, GetCos(angle) * 3);
		EXPECT_EQ(shots[0]->vy, GetSin(angle) * 3);
	}
	EXPECT_EQ(large, (std::vector<int>{300, 350, 400}));
	EXPECT_EQ(Body().action_no, 200);
	ClearCalls();
	Frame();
	EXPECT_EQ(gSuperYpos, 0);
	EXPECT_EQ(CountCalls("sound 40 0"), 1);
	EXPECT_EQ(CountCalls("sound 41 0"), 1);
}

// The body keeps 0x14000 right of its target and level with it, speeding
// by 4 a frame up to 0x80 each way.
TEST_F(ReactorTest, BodySeeksAPointRightOfThePlayer)
{
	const struct
	{
		int player_x, player_y;
		int vx, vy; // after the first frame of 201
	} cases[] = {{kX - 0x14000, kY, 0, 0}, {kX - 0x14000 + 1, kY, 4, 0}, {kX - 0x14000 - 1, kY - 1, -4, -4},
		{0, kY + 0x10000, -4, 4}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at 0x" << std::hex << c.player_x << ", 0x" << c.player_y);
		InitBossChar(4);
		ActBossChar();
		SetBossCharActNo(200);
		ActBossChar();
		// From rest at the start, whatever the first frame did.
		Body().x = kX;
		Body().y = kY;
		Body().vx = 0;
		Body().vy = 0;
		gMC.x = c.player_x;
		gMC.y = c.player_y;
		ActBossChar();
		EXPECT_EQ(Body().vx, c.vx);
		EXPECT_EQ(Body().vy, c.vy);
		EXPECT_EQ(Body().x, kX + c.vx);
		EXPECT_EQ(Body().y, kY + c.vy);
	}
	gMC.x = 0;
	gMC.y = 0;
	for (int i = 0; i < 100; ++i)
		ActBossChar();
	EXPECT_EQ(Body().vx, -0x80);
	EXPECT_EQ(Body().vy, -0x80);
}

// The small cores in the chase: at counts 80, 110, 140, 170 and 200 cores
// 1, 2, 3, 6 and 7 in turn flash (frames 1 and 0 by two frames) for 20
// frames, then dart 24 to 48 pixels right, firing two shots of type 178 at
// the player (counts 1 and 3, sound 39), and light up after 50 frames.
TEST_F(ReactorTest, SmallCoresDartInTurnAndFire)
{
	StartAndRunTo(201);
	std::vector<int> flashes;
	while (Body().action_wait < 200)
	{
		Frame();
		for (int mini : kMinis)
			if (Part(mini).action_no == 121 && Part(mini).action_wait == 1)
				flashes.push_back(Body().action_wait * 10 + mini);
	}
	EXPECT_EQ(flashes, (std::vector<int>{801, 1102, 1403, 1706, 2007}));

	// Core 1's flash and dart, from its first frame in 121.
	InitBossChar(4);
	ActBossChar();
	StartAndRunTo(201);
	NPCHAR &core = Part(1);
	RunUntil(-1, 80); // to count 80, when core 1 gets state 120
	ASSERT_EQ(core.action_no, 121);
	ExpectRect(core.rect, kMiniFrames[1], "flash start");
	std::vector<int> frames;
	while (core.action_no == 121)
	{
		Frame();
		frames.push_back(core.anim_frame);
	}
	// Counts 2 to 21: 1 - ((count / 2) & 1).
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}));
	ASSERT_EQ(core.action_no, 130);

	ClearNpcs();
	ClearCalls();
	const int x = core.x;
	const int y = core.y;
	msvc_srand(5);
	const int tx = Random(24, 48);
	const int ty = Random(-4, 4);
	msvc_srand(5);
	Frame();
	EXPECT_EQ(core.action_no, 131);
	EXPECT_EQ(core.anim_frame, 2);
	EXPECT_EQ(core.target_x, x + tx * 0x200);
	EXPECT_EQ(core.target_y, y + ty * 0x200);
	// Its shots leave from where it stands after its glide, 2 pixels a
	// frame (core 2 darts 30 frames later and fires its own).
	std::vector<int> fired;
	for (int i = 0; i < 60 && core.action_no == 131; ++i)
	{
		ClearNpcs();
		ClearCalls();
		Frame();
		for (const NPCHAR *shot : Npcs(kMiniShot))
		{
			if (shot->x != core.x || shot->y != core.y)
				continue;
			fired.push_back(core.action_wait);
			EXPECT_NEAR(std::hypot(shot->vx, shot->vy), 2 * 512, 12);
			EXPECT_EQ(CountCalls("sound 39 1"), 1);
		}
	}
	EXPECT_EQ(fired, (std::vector<int>{1, 3}));
	EXPECT_EQ(core.action_no, 140);
	EXPECT_EQ(core.anim_frame, 0);
}

// A small core cannot die: its life is back at 1000 every frame, and each
// frame its hurt timer runs pushes its target 0x400 to the right.
TEST_F(ReactorTest, SmallCoresCannotDieAndDriftBackWhenHit)
{
	StartAndRunTo(211);
	NPCHAR &core = Part(2);
	EXPECT_TRUE(core.attr_bits & kShootable);
	const int target = core.target_x;
	core.life = 3;
	core.hurt_timer = 3;
	Frame();
	EXPECT_EQ(core.life, 1000);
	Frame();
	Frame();
	Frame();
	EXPECT_EQ(core.target_x, target + 3 * 0x400);
}

// The small cores' spread at a phase change: each glides 1/16 of the way a
// frame to body + (Random(-128, 32), Random(-64, 64)) pixels, drawn in that
// order, dark (frame 2) for 50 frames and lit (frame 0) after.
TEST_F(ReactorTest, SmallCoresSpreadAroundTheBodyAtEachPhaseChange)
{
	StartAndRunTo(201);
	NPCHAR &core = Part(7);
	for (int i = 0; i < 400; ++i)
		Frame();
	ASSERT_EQ(Body().action_wait, 400);
	// The next frame ends the chase; the body draws nothing before the
	// cores, which set their targets in core order (1, 2, 3, 6, 7) after
	// the eight smoke puffs (three draws each).
	msvc_srand(11);
	const int puff_vy = Random(-256, 256);
	const int puff_vx = Random(-512, 512);
	const int puff_c = Random(-32, 16);
	for (int i = 3; i < 8 * 3 + 4 * 2; ++i)
		Random(0, 1);
	const int dx = Random(-128, 32);
	const int dy = Random(-64, 64);
	const int face_x = Part(kFace).x;
	const int face_y = Part(kFace).y;
	msvc_srand(11);
	Frame();
	ASSERT_EQ(Body().action_no, 210);
	// Eight puffs at the face's height, the first one by the first draws.
	ASSERT_EQ(Npcs(kSmoke).size(), 8u);
	const NPCHAR &puff = *Npcs(kSmoke)[0];
	EXPECT_EQ(puff.x, face_x + puff_c * 0x200);
	EXPECT_EQ(puff.y, face_y);
	EXPECT_EQ(puff.vx, puff_vx);
	EXPECT_EQ(puff.vy, puff_vy);
	EXPECT_EQ(core.action_no, 101);
	EXPECT_EQ(core.target_x, Body().x + dx * 0x200);
	EXPECT_EQ(core.target_y, Body().y + dy * 0x200);
	int x = core.x, y = core.y;
	for (int i = 1; i <= 51; ++i)
	{
		SCOPED_TRACE(testing::Message() << "glide frame " << i);
		x += (core.target_x - x) / 16;
		y += (core.target_y - y) / 16;
		Frame();
		EXPECT_EQ(core.x, x);
		EXPECT_EQ(core.y, y);
		EXPECT_EQ(core.anim_frame, i > 50 ? 0 : 2);
	}
}

// The last life lost on the window starts event 1000 (the death event);
// state 500, set by it, shuts the face, stills the body, sends the small
// cores off to the right and stops every part blocking or taking shots,
// with 32 puffs of smoke and the hum cut.
TEST_F(ReactorTest, DeathEventThenTheDeathSequence)
{
	StartAndRunTo(211);
	Body().life = 5;
	BULLET &bul = gBul[0];
	memset(&bul, 0, sizeof(bul));
	bul.state = STATE_ALIVE;
	bul.x = Part(kWindow).x;
	bul.y = Part(kWindow).y;
	bul.damage = 6;
	bul.hits_left = 1;
	bul.enemy_w = bul.enemy_h = bul.block_w = bul.block_h = 0x400;
	HitBossBullet();
	EXPECT_EQ(Body().life, 0);
	EXPECT_EQ(CountCalls("event 1000"), 1);
	EXPECT_TRUE(Body().state & STATE_ALIVE);

	SetBossCharActNo(500);
	ClearCalls();
	gFrame.quake = 0;
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 501);
	EXPECT_EQ(body.vx, 0);
	EXPECT_EQ(body.vy, 0);
	EXPECT_EQ(Part(kFace).anim_frame, 2);
	EXPECT_EQ(Part(kTail).anim_frame, 0);
	EXPECT_EQ(gFrame.quake, 20);
	EXPECT_EQ(Npcs(kSmoke).size(), 32u);
	EXPECT_EQ(CountCalls("sound 40 0"), 1);
	for (int part = 0; part < 12; ++part)
		EXPECT_EQ(Part(part).attr_bits & (kShootable | kBlocks), 0) << "part " << part;
	for (int mini : kMinis)
		EXPECT_EQ(Part(mini).action_no, 201) << "core " << mini;

	// The cores speed up by 0x20 a frame to the right and are gone past
	// (map width + 2) tiles.
	NPCHAR &core = Part(6);
	int vx = 0x20;
	int x = core.x;
	while (x <= (kMapWidth + 2) * 0x2000)
	{
		vx += 0x20;
		x += vx;
		Frame();
		if (x <= (kMapWidth + 2) * 0x2000)
		{
			ASSERT_TRUE(core.state & STATE_ALIVE);
			ASSERT_EQ(core.x, x);
		}
	}
	EXPECT_EQ(core.state, 0);
	for (int i = 0; i < 200; ++i)
		Frame();
	for (int mini : kMinis)
		EXPECT_EQ(Part(mini).state, 0) << "core " << mini;
}

// The death's smoke, first puff of each kind: state 500 makes 32 and each
// frame of 501 (but every 16th) one, at (x + a px, y + b px) from where the
// body stands before it moves, vy = Random(-s, s) * 0x200 drawn first, then
// vx the same, then b = Random(-h, h), then a = Random(-w, w): s 128, h 64,
// w 128 on entering; s 128, h 32, w 64 while dying.
TEST_F(ReactorTest, DeathSmokeDrawsItsSpeedsThenItsPlace)
{
	const struct
	{
		int state; // the state run by the frame
		int speed, dy, dx, puffs;
	} cases[] = {{500, 128, 64, 128, 32}, {501, 128, 32, 64, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		InitBossChar(4);
		ActBossChar();
		StartAndRunTo(201);
		SetBossCharActNo(500);
		if (c.state == 501)
			Frame();
		ASSERT_EQ(Body().action_no, c.state);
		ClearNpcs();
		const int x = Body().x;
		const int y = Body().y;
		msvc_srand(31);
		const int vy = Random(-c.speed, c.speed) * 0x200;
		const int vx = Random(-c.speed, c.speed) * 0x200;
		const int b = Random(-c.dy, c.dy);
		const int a = Random(-c.dx, c.dx);
		msvc_srand(31);
		Frame();
		const std::vector<const NPCHAR *> puffs = Npcs(kSmoke);
		ASSERT_EQ(static_cast<int>(puffs.size()), c.puffs);
		const NPCHAR &puff = *puffs[0];
		EXPECT_EQ(&puff - gNPC, 0x100);
		EXPECT_EQ(puff.x, x + a * 0x200);
		EXPECT_EQ(puff.y, y + b * 0x200);
		EXPECT_EQ(puff.vx, vx);
		EXPECT_EQ(puff.vy, vy);
		EXPECT_EQ(puff.direction, 0);
	}
}

// State 501 shakes the body by 0x200 (left while bit 1 of its count is
// set) and moves it 0x80 a frame toward (0x7E000, 0x16000), where it stays
// within a few steps; 15 frames of 16 make a puff of smoke.
TEST_F(ReactorTest, DyingBodyShakesAndDriftsToItsResting)
{
	StartAndRunTo(201);
	SetBossCharActNo(500);
	Frame();
	ClearNpcs();
	const int x = Body().x, y = Body().y;
	Frame(); // count 1: +0x200, then toward the resting point
	EXPECT_EQ(Body().x, x + 0x200 + (x > 0x7DFFF ? -0x80 : 0x80));
	EXPECT_EQ(Body().y, y + (y < 0x16000 ? 0x80 : -0x80));
	EXPECT_EQ(Npcs(kSmoke).size(), 1u);
	for (int i = 2; i <= 16; ++i)
		Frame();
	EXPECT_EQ(Npcs(kSmoke).size(), 15u); // count 16 makes none
	for (int i = 0; i < 2000; ++i)
		Frame();
	// Within the shake (0x200 twice) and a step of the drift.
	EXPECT_LE(std::abs(Body().x - 0x7E000), 0x400 + 0x80);
	EXPECT_LE(std::abs(Body().y - 0x16000), 0x80);
}

// State 600: the hit parts stop blocking, the body shakes by 0x800 (right
// while bit 1 of its count is clear), and the face and tail shrink away:
// state 50 (in the same frame, as they act after the body) gives 51 with
// 111, which counts down and cuts their picture to that height from its
// top; at the end, state 100 and the empty frame.
TEST_F(ReactorTest, BreakdownShrinksFaceAndTailAway)
{
	StartAndRunTo(201);
	SetBossCharActNo(500);
	Frame();
	for (int part = 8; part < 12; ++part)
		Part(part).attr_bits |= kBlocks;
	SetBossCharActNo(600);
	Body().action_wait = 5;
	Frame();
	EXPECT_EQ(Body().action_no, 601);
	for (int part = 8; part < 12; ++part)
		EXPECT_EQ(Part(part).attr_bits & kBlocks, 0) << "part " << part;
	EXPECT_EQ(Part(kFace).action_no, 51);
	EXPECT_EQ(Part(kTail).action_no, 51);
	int x = Body().x;
	for (int count = 6; count <= 9; ++count)
	{
		Frame();
		x += (count & 2) ? -0x800 : 0x800;
		EXPECT_EQ(Body().x, x) << "count " << count;
	}

	InitBossChar(4);
	ActBossChar();
	StartAndRunTo(201);
	SetBossCharActNo(500);
	Frame();
	SetBossCharActNo(600);
	Frame(); // face and tail through state 50 to 51 with 111
	const NPCHAR &face = Part(kFace);
	const NPCHAR &tail = Part(kTail);
	EXPECT_EQ(face.action_no, 51);
	EXPECT_EQ(face.action_wait, 111);
	// Already in 51 at the end of that frame: cut to 111 lines from the top.
	ExpectRect(face.rect, {160, 0, 232, 111}, "face, first shrink");
	ExpectRect(tail.rect, {72, 0, 160, 111}, "tail, first shrink");
	for (int height = 110; height >= 1; --height)
	{
		SCOPED_TRACE(testing::Message() << "height " << height);
		Frame();
		ASSERT_EQ(face.action_no, 51);
		ExpectRect(face.rect, {160, 0, 232, height}, "face");
		ExpectRect(tail.rect, {72, 0, 160, height}, "tail");
		EXPECT_EQ(face.x, Body().x - 0x4800);
		EXPECT_EQ(tail.x, Body().x + 0x5800);
	}
	Frame();
	EXPECT_EQ(face.action_no, 100);
	EXPECT_EQ(tail.action_no, 100);
	EXPECT_EQ(face.anim_frame, 3);
	EXPECT_EQ(tail.anim_frame, 2);
	ExpectRect(face.rect, {0, 0, 0, 0}, "face gone");
	ExpectRect(tail.rect, {0, 0, 0, 0}, "tail gone");
}

// A hit part whose place number is not one of the four stays where it is.
TEST_F(ReactorTest, HitPartWithAnUnknownPlaceStaysPut)
{
	NPCHAR &hit = Part(9);
	hit.counter1 = 7;
	hit.x = 0x1234;
	hit.y = 0x5678;
	Frame();
	EXPECT_EQ(hit.x, 0x1234);
	EXPECT_EQ(hit.y, 0x5678);
}

} // namespace
} // namespace bosstest
