// Boss 7, the husk: its set-up, the face's showing and the fight's start,
// the drift and its turns, the stages in their order and what ends each,
// the bolts, spirals, blasts and blocks it launches, its orbiting cores, the
// blink, the damage its window passes on, and its death sequence and
// explosion.
#include "BossFixture.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Frame.h"
#include "Map.h"
#include "MyRandom.h"
#include "Triangle.h"

namespace bosstest
{
namespace
{

constexpr int kX = 0x4A000;
constexpr int kY = 0xF000;
constexpr int kMapWidth = 50;
constexpr int kRightTurn = (kMapWidth - 4) * 0x2000;
constexpr int kPlayerX = 0x10000;
constexpr int kPlayerY = 0x1C000;
constexpr int kSmoke = 4;
constexpr int kBlock = 282;
constexpr int kSpiral = 285;
constexpr int kBolt = 288;
constexpr int kBlast = 293;
constexpr int kMinis[] = {1, 2, 6, 7};
constexpr int kFace = 3;
constexpr int kFront = 4;
constexpr int kBack = 5;
constexpr int kWindow = 11;
constexpr unsigned short kShootable = NPC_ATTR_SHOOTABLE;
constexpr unsigned short kBlocks = NPC_ATTR_BLOCK_SHOTS;
constexpr unsigned short kNoMap = NPC_ATTR_NO_MAP;

const RECT kFaceFrames[] = {
	{0, 0, 0, 0}, {160, 112, 232, 152}, {160, 152, 232, 192}, {160, 192, 232, 232}, {248, 160, 320, 200}};
const RECT kFrontFrames[] = {{0, 0, 72, 112}, {0, 112, 72, 224}, {160, 0, 232, 112}, {0, 0, 0, 0}};
const RECT kBackFrames[] = {{72, 0, 160, 112}, {72, 112, 160, 224}, {0, 0, 0, 0}};
const RECT kMiniFrames[] = {{256, 0, 320, 40}, {256, 40, 320, 80}, {256, 80, 320, 120}};

// The NPCs of a type, in slot order, with their slots.
std::vector<int> Slots(int type)
{
	std::vector<int> found;
	for (int i = 0; i < NPC_MAX; ++i)
		if ((gNPC[i].state & STATE_ALIVE) && gNPC[i].npc_code == type)
			found.push_back(i);
	return found;
}

void ClearNpcs()
{
	for (NPCHAR &npc : gNPC)
		npc.state = 0;
}

// A core's place on its ellipse around the body for its half and count.
void OrbitPlace(const NPCHAR &body, int half, int count, int *x, int *y)
{
	const unsigned char angle = static_cast<unsigned char>(((count + (half != 0 ? 128 : 384)) / 2) % 256);
	*x = body.x + GetCos(angle) * 48 - 0x1000;
	*y = body.y + GetSin(angle) * 80;
}

class HuskTest : public SpawningBossTest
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
		msvc_srand(4321);
		InitBossChar(7);
		ActBossChar(); // state 0 waits
		SetBossCharActNo(1);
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

	static void Frame()
	{
		PlacePlayer();
		ActBossChar();
	}

	// Frames until part 0 runs `state` (checked before each frame).
	static int RunUntil(int state, int limit = 20000)
	{
		int frames = 0;
		while (Body().action_no != state && frames < limit)
		{
			Frame();
			++frames;
		}
		return frames;
	}

	// The body put into `state` at (x, y) with its drift direction and life;
	// the NPCs and the spies' record cleared.
	static void Put(int state, int x = kX, int direction = FACING_LEFT, int life = 700)
	{
		NPCHAR &body = Body();
		body.action_no = state;
		body.x = x;
		body.vx = 0;
		body.direction = direction;
		body.life = life;
		body.action_wait = 0;
		ClearNpcs();
		ClearCalls();
	}

	short saved_width_ = 0;
};

// State 1 builds the twelve parts and waits in state 10: the controller with
// its values, the four cores on their ellipse (no longer shootable once
// their state 0 has run), the face, the front and back beside the body and
// the four hit parts around it; nothing more is alive.
TEST_F(HuskTest, SetUpBuildsEveryPartAtItsPlace)
{
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 10);
	EXPECT_EQ(body.x, kX);
	EXPECT_EQ(body.y, kY);
	EXPECT_EQ(body.life, 700);
	EXPECT_EQ(body.exp, 1);
	EXPECT_EQ(body.hurt_sound, 114);
	EXPECT_EQ(body.event_no, 1000);
	EXPECT_EQ(body.attr_bits, 0x820C);
	ExpectRect(body.rect, {0, 0, 0, 0}, "body");

	const struct
	{
		int part, half, count;
	} minis[] = {{1, 0, 0}, {2, 0, 128}, {6, 1, 0}, {7, 1, 128}};
	for (const auto &m : minis)
	{
		SCOPED_TRACE(testing::Message() << "core " << m.part);
		const NPCHAR &mini = Part(m.part);
		EXPECT_EQ(mini.state, STATE_ALIVE);
		EXPECT_EQ(mini.action_no, 0);
		EXPECT_EQ(mini.counter1, m.half);
		EXPECT_EQ(mini.counter2, m.count);
		EXPECT_EQ(mini.parent, &gBoss[0]);
		EXPECT_EQ(mini.life, 1000);
		EXPECT_EQ(mini.hurt_sound, 54);
		EXPECT_EQ(mini.attr_bits, kNoMap);
		ExpectBox(mini.hit_box, {0, 0x2000, 0x3000, 0x2000}, "core hit");
		ExpectBox(mini.view_box, {0x4000, 0x2800, 0, 0}, "core view");
		int x, y;
		OrbitPlace(body, m.half, m.count, &x, &y);
		EXPECT_EQ(mini.x, x);
		EXPECT_EQ(mini.y, y);
		ExpectRect(mini.rect, kMiniFrames[0], "core");
	}
	const NPCHAR &face = Part(kFace);
	EXPECT_EQ(face.state, STATE_ALIVE);
	EXPECT_EQ(face.action_no, 0);
	EXPECT_EQ(face.attr_bits, kNoMap);
	EXPECT_EQ(face.x, kX - 0x4800);
	EXPECT_EQ(face.y, kY + 0x800);
	EXPECT_EQ(face.view_box.front, 0x4800);
	EXPECT_EQ(face.view_box.top, 0x2800);
	EXPECT_EQ(face.view_box.back, 0x4800);
	ExpectRect(face.rect, kFaceFrames[0], "face");

	const struct
	{
		int part, dx, view_front;
		RECT rect;
	} shells[] = {{kFront, -0x4800, 0x4800, kFrontFrames[2]}, {kBack, 0x5800, 0x5800, kBackFrames[0]}};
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
		EXPECT_EQ(hit.attr_bits, kNoMap);
		EXPECT_EQ(hit.x, h.x);
		EXPECT_EQ(hit.y, h.y);
		ExpectBox(hit.hit_box, h.box, "hit box");
	}
	for (int part = 12; part < BOSS_MAX; ++part)
		EXPECT_EQ(Part(part).state, 0) << "part " << part;

	// State 10 stays put and launches nothing.
	for (int i = 0; i < 300; ++i)
		Frame();
	EXPECT_EQ(body.action_no, 10);
	EXPECT_EQ(body.x, kX);
	EXPECT_EQ(body.y, kY);
	EXPECT_TRUE(Slots(kBlock).empty());
}

// State 15 shows the face (state 10, frame 1) and opens the front; state 20
// starts the fight in stage 1 with the cores orbiting slowly. Both shake the
// screen (quake 20), sound 26 and blow eight puffs of smoke from the front.
TEST_F(HuskTest, TheFaceShowsAndTheFightBegins)
{
	const struct
	{
		int state, next;
	} cases[] = {{15, 16}, {20, 210}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		Body().direction = FACING_RIGHT;
		SetBossCharActNo(c.state);
		ClearNpcs();
		ClearCalls();
		gFrame.quake = 0;
		Frame();
		EXPECT_EQ(Body().action_no, c.next);
		EXPECT_EQ(Body().direction, FACING_LEFT);
		EXPECT_EQ(gFrame.quake, 20);
		EXPECT_EQ(CallCount("sound 26 1"), 1);
		EXPECT_EQ(CountNpcs(kSmoke), 8);
	}
	EXPECT_EQ(Part(kFace).action_no, 10);
	ExpectRect(Part(kFace).rect, kFaceFrames[1], "face");
	ExpectRect(Part(kFront).rect, kFrontFrames[0], "front");
	for (int mini : kMinis)
		EXPECT_EQ(Part(mini).action_no, 5) << "core " << mini;

	// The next frame opens stage 1: the window takes shots, hit parts 8 to
	// 10 block them, and the ally is cued to the window.
	gAllyShoot_wait = 0;
	Frame();
	EXPECT_EQ(Body().action_no, 211);
	EXPECT_EQ(Body().action_wait, 1);
	EXPECT_NE(Part(kWindow).attr_bits & kShootable, 0);
	for (int part = 8; part <= 10; ++part)
		EXPECT_NE(Part(part).attr_bits & kBlocks, 0) << "part " << part;
	EXPECT_GE(gAllyShoot_wait, 80);
	EXPECT_LE(gAllyShoot_wait, 100);
	EXPECT_EQ(gAllyShoot_x, Part(kWindow).x - Body().vx);
}

// The drift (states 200 to 299) turns left once the body is past four
// columns from the map's right end, right once it is at or left of
// 0x17FFF, and otherwise keeps its way; vx changes by 4 a frame that way,
// up to 0x80.
TEST_F(HuskTest, TheDriftTurnsAtItsBounds)
{
	const struct
	{
		int x, direction, vx, want_direction, want_vx;
	} cases[] = {{kRightTurn + 1, FACING_RIGHT, 0, FACING_LEFT, -4}, {kRightTurn, FACING_RIGHT, 0, FACING_RIGHT, 4},
		{0x18000, FACING_LEFT, 0, FACING_LEFT, -4}, {0x17FFF, FACING_LEFT, 0, FACING_RIGHT, 4},
		{0x30000, FACING_RIGHT, 0x80, FACING_RIGHT, 0x80}, {0x30000, FACING_LEFT, -0x7E, FACING_LEFT, -0x80},
		{0x30000, FACING_LEFT, 0x40, FACING_LEFT, 0x3C}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "x 0x" << std::hex << c.x);
		Put(201, c.x, c.direction);
		Body().vx = c.vx;
		Frame();
		EXPECT_EQ(Body().direction, c.want_direction);
		EXPECT_EQ(Body().vx, c.want_vx);
		EXPECT_EQ(Body().x, c.x + c.want_vx);
	}
	// Outside the drift's states it stays still.
	Put(16, 0x30000, FACING_RIGHT);
	Frame();
	EXPECT_EQ(Body().vx, 0);
	EXPECT_EQ(Body().x, 0x30000);
}

// A drift ends once its count is above 200 while the body drifts right, or
// its life is below 200; the count of drifts picks the next stage: stage 1
// on counts 1 and 2, stage 2 on 3 (which starts the count again), stage 3
// whenever life is below 200. Sound 115 comes with the choice.
TEST_F(HuskTest, ADriftEndsDriftingRightAfter200FramesAndPicksTheStage)
{
	const struct
	{
		int direction, life, count, frames, next, next_count;
	} cases[] = {{FACING_RIGHT, 700, 0, 201, 210, 1}, {FACING_RIGHT, 700, 1, 201, 210, 2},
		{FACING_RIGHT, 700, 2, 201, 220, 0}, {FACING_RIGHT, 200, 2, 201, 220, 0}, {FACING_RIGHT, 199, 0, 201, 230, 1},
		{FACING_LEFT, 199, 1, 201, 230, 2}, {FACING_LEFT, 700, 0, -1, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", life " << c.life << ", count " << c.count);
		Put(200, 0x30000, c.direction, c.life);
		Body().counter1 = c.count;
		Frame(); // state 200 starts the drift
		ASSERT_EQ(Body().action_no, 201);
		EXPECT_EQ(Body().action_wait, 0);
		int frames = 0;
		int sounds = 0;
		// Drifting left from the middle of the map it does not turn for
		// over 300 frames.
		while (Body().action_no == 201 && frames < 300)
		{
			ClearCalls();
			Frame();
			++frames;
			sounds += CallCount("sound 115 1");
		}
		if (c.frames < 0)
		{
			EXPECT_EQ(Body().action_no, 201);
			EXPECT_EQ(sounds, 0);
			continue;
		}
		EXPECT_EQ(frames, c.frames);
		EXPECT_EQ(Body().action_no, c.next);
		EXPECT_EQ(Body().action_wait, 201); // kept
		EXPECT_EQ(Body().counter1, c.count + 1);
		EXPECT_EQ(sounds, 1);
		Frame(); // the stage's first frame
		EXPECT_EQ(Body().counter1, c.next_count);
	}
}

// Entering a drift shuts the window (nothing takes or blocks shots), clears
// the face, shuts the front, cues gSuperYpos 0, cuts the hum and sets the
// cores orbiting (state 10).
TEST_F(HuskTest, ADriftShutsTheWindow)
{
	Put(220, 0x30000);
	Frame();
	ASSERT_EQ(gSuperYpos, 1);
	Body().action_no = 200;
	ClearCalls();
	Frame();
	EXPECT_EQ(Body().action_no, 201);
	for (int part = 8; part <= 11; ++part)
		EXPECT_EQ(Part(part).attr_bits & (kShootable | kBlocks), 0) << "part " << part;
	EXPECT_EQ(Part(kFace).action_no, 0);
	ExpectRect(Part(kFace).rect, kFaceFrames[0], "face");
	ExpectRect(Part(kFront).rect, kFrontFrames[2], "front");
	ExpectRect(Part(kBack).rect, kBackFrames[0], "back");
	EXPECT_EQ(gSuperYpos, 0);
	EXPECT_EQ(CallCount("sound 40 0"), 1);
	for (int mini : kMinis)
		EXPECT_EQ(Part(mini).action_no, 10) << "core " << mini;
}

// The first frame of a drift and of each stage: after the state's own steps
// (stage 1's cue draws first), a quake of 20 (it stands over stage 2's quake
// 100 of the same frame), sound 26, the cores set going for the state just
// entered (10 for 201, 20 for 221, 30 for 231, kept for 211) and eight puffs
// of smoke on the front's level, each drawing its vy in -256..256, its vx in
// -512..512, then its offset c in -32..16 (x = front x + c px).
TEST_F(HuskTest, EachStageStartsWithAQuakeASoundAndSmokeFromTheFront)
{
	const struct
	{
		int state, life, cores;
		bool cue_first;
	} cases[] = {{200, 700, 10, false}, {210, 700, 3, true}, {220, 700, 20, false}, {230, 150, 30, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		Put(c.state, 0x30000, FACING_LEFT, c.life);
		Body().counter2 = 0;
		for (int mini : kMinis)
			Part(mini).action_no = 3; // not a state of theirs: only a change shows
		const int front_x = Part(kFront).x;
		const int front_y = Part(kFront).y;
		gFrame.quake = 0;
		msvc_srand(77);
		Frame();
		EXPECT_EQ(Body().action_no, c.state + 1);
		EXPECT_EQ(gFrame.quake, 20);
		EXPECT_EQ(CallCount("sound 26 1"), 1);
		for (int mini : kMinis)
			EXPECT_EQ(Part(mini).action_no, c.cores) << "core " << mini;

		msvc_srand(77);
		if (c.cue_first)
			Random(80, 100);
		const std::vector<int> smoke = Slots(kSmoke);
		ASSERT_EQ(smoke.size(), 8u);
		for (int slot : smoke)
		{
			const NPCHAR &puff = gNPC[slot];
			EXPECT_GE(slot, 0x100);
			const int vy = Random(-256, 256);
			const int vx = Random(-512, 512);
			const int dx = Random(-32, 16);
			EXPECT_EQ(puff.vy, vy) << "slot " << slot;
			EXPECT_EQ(puff.vx, vx) << "slot " << slot;
			EXPECT_EQ(puff.x, front_x + dx * 0x200) << "slot " << slot;
			EXPECT_EQ(puff.y, front_y) << "slot " << slot;
		}
	}
}

// Stage 1 ends once life falls below its start less 50, or its count
// reaches 401; stage 2 once life falls below its start less 150, its count
// passes 400 or life is below 200; stage 3 never.
TEST_F(HuskTest, EachStageEndsAtItsThreshold)
{
	const struct
	{
		int stage, life, loss, ends_at;
	} cases[] = {{210, 700, 0, 401}, {210, 700, 50, 401}, {210, 700, 51, 2}, {220, 700, 0, 401}, {220, 700, 150, 401},
		{220, 700, 151, 1}, {220, 350, 150, 401}, {220, 250, 51, 1}, {230, 199, 0, -1}, {230, 199, 198, -1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", life " << c.life << ", loss " << c.loss);
		Put(c.stage, 0x30000, FACING_LEFT, c.life);
		Frame();
		ASSERT_EQ(Body().action_no, c.stage + 1);
		Body().life = c.life - c.loss;
		int wait = -1;
		for (int frame = 0; frame < 1000 && Body().action_no == c.stage + 1; ++frame)
		{
			Frame();
			if (Body().action_no == 200)
				wait = Body().action_wait;
		}
		if (c.ends_at < 0)
		{
			EXPECT_EQ(Body().action_no, c.stage + 1);
			continue;
		}
		EXPECT_EQ(Body().action_no, 200);
		EXPECT_EQ(wait, c.ends_at); // its count is kept
	}
}

// Stage 1 launches a bolt falling to the floor at counts 61 and 181 and one
// rising to the ceiling at 121 and 241 (none after 299), 0x4000 left of the
// body and 0x2000 below or above it, from slot 32; the ally is cued at
// counts 1, 101, 201, 301 and 401.
TEST_F(HuskTest, StageOneLaunchesBoltsAndCuesTheAlly)
{
	Put(210, 0x30000);
	std::vector<int> cues;
	struct Bolt
	{
		int wait, slot, dx, dy, direction;
	};
	std::vector<Bolt> bolts;
	std::set<int> seen;
	for (int frame = 0; frame < 401; ++frame)
	{
		gAllyShoot_wait = 0;
		const int x = Body().x;
		const int y = Body().y;
		Frame();
		if (gAllyShoot_wait != 0)
			cues.push_back(Body().action_wait);
		for (int slot : Slots(kBolt))
			if (seen.insert(slot).second)
			{
				const NPCHAR &bolt = gNPC[slot];
				// Its first frame (a higher slot runs only in the next
				// engine pass; nothing runs NPCs here) leaves it as spawned.
				bolts.push_back({Body().action_wait, slot, bolt.x - x, bolt.y - y, bolt.direction});
			}
	}
	EXPECT_EQ(cues, (std::vector<int>{1, 101, 201, 301, 401}));
	ASSERT_EQ(bolts.size(), 4u);
	const struct
	{
		int wait, dy, direction;
	} want[] = {{61, 0x2000, FACING_DOWN}, {121, -0x2000, FACING_UP}, {181, 0x2000, FACING_DOWN}, {241, -0x2000, FACING_UP}};
	for (size_t i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(testing::Message() << "bolt " << i);
		EXPECT_EQ(bolts[i].wait, want[i].wait);
		EXPECT_EQ(bolts[i].dx, -0x4000);
		EXPECT_EQ(bolts[i].dy, want[i].dy);
		EXPECT_EQ(bolts[i].direction, want[i].direction);
		EXPECT_GE(bolts[i].slot, 32);
		EXPECT_LT(bolts[i].slot, 48);
	}
	EXPECT_EQ(Body().action_no, 200);
}

// Stage 2 sounds 25 and fires a pair of mirrored spirals (directions 0 and
// 0x400) from 0x2000 left of one of the four cores at counts 1, 41, 81, ...;
// it cues gSuperYpos 1, shows the glaring face and brightens the cores.
TEST_F(HuskTest, StageTwoFiresSpiralPairsFromItsCores)
{
	Put(220, 0x30000);
	Frame();
	EXPECT_EQ(gSuperYpos, 1);
	EXPECT_EQ(Part(kFace).action_no, 20);
	ExpectRect(Part(kFace).rect, kFaceFrames[2], "face");
	for (int frame = 1; frame <= 400; ++frame)
	{
		ClearNpcs();
		ClearCalls();
		std::vector<std::pair<int, int>> places;
		for (int mini : kMinis)
			places.push_back({Part(mini).x - 0x2000, Part(mini).y});
		Frame();
		const std::vector<int> spirals = Slots(kSpiral);
		if (frame % 40 != 1)
		{
			ASSERT_TRUE(spirals.empty()) << "count " << frame;
			continue;
		}
		SCOPED_TRACE(testing::Message() << "count " << frame);
		EXPECT_EQ(CallCount("sound 25 1"), 1);
		ASSERT_EQ(spirals.size(), 2u);
		const NPCHAR &a = gNPC[spirals[0]];
		const NPCHAR &b = gNPC[spirals[1]];
		EXPECT_EQ(a.direction, 0);
		EXPECT_EQ(b.direction, 0x400);
		EXPECT_EQ(a.x, b.x);
		EXPECT_EQ(a.y, b.y);
		EXPECT_NE(std::find(places.begin(), places.end(), std::make_pair(a.x, a.y)), places.end()) << "not beside a core";
	}
	for (int mini : kMinis)
	{
		EXPECT_EQ(Part(mini).action_no, 20);
		ExpectRect(Part(mini).rect, kMiniFrames[1], "core");
	}
}

// Stage 3 opens with sound 25 and six spirals, a mirrored pair each 0x2000
// left of, above and below the face; its face flashes and fires a large
// blast (293, from slot 128, sound 101) at counts 263, 279 and 295 of every
// 300, with sound 116 at 200 and sound 26 at 257, 273 and 289; the bolts of
// stage 1 come at 1 and 61 modulo 120 on and on.
TEST_F(HuskTest, StageThreeSpiralsBlastsAndBolts)
{
	Put(230, 0x30000, FACING_LEFT, 150);
	const int face_x = Part(kFace).x;
	const int face_y = Part(kFace).y;
	Frame();
	EXPECT_EQ(CallCount("sound 25 1"), 1);
	const std::vector<int> spirals = Slots(kSpiral);
	ASSERT_EQ(spirals.size(), 6u);
	const struct
	{
		int dx, dy, direction;
	} want[] = {{-0x2000, 0, 0}, {-0x2000, 0, 0x400}, {0, -0x2000, 0}, {0, -0x2000, 0x400}, {0, 0x2000, 0}, {0, 0x2000, 0x400}};
	for (size_t i = 0; i < 6; ++i)
	{
		const NPCHAR &s = gNPC[spirals[i]];
		EXPECT_EQ(s.x, face_x + want[i].dx) << "spiral " << i;
		EXPECT_EQ(s.y, face_y + want[i].dy) << "spiral " << i;
		EXPECT_EQ(s.direction, want[i].direction) << "spiral " << i;
	}
	EXPECT_EQ(Part(kFace).action_no, 31);
	EXPECT_EQ(Part(kFace).action_wait, 101);
	ExpectRect(Part(kFace).rect, kFaceFrames[3], "face");
	for (int mini : kMinis)
		EXPECT_EQ(Part(mini).action_no, 30);

	// Two face cycles: 199 frames to 300, then 300 more.
	std::vector<int> blasts, face_sounds, stage_sounds;
	std::set<int> seen;
	int bolts = 0;
	for (int frame = 1; frame <= 499; ++frame)
	{
		ClearCalls();
		Frame();
		const int wait = Part(kFace).action_wait;
		const bool flashing = wait > 200 && wait <= 300;
		const RECT &want_rect = flashing && wait % 2 != 0 ? kFaceFrames[4] : kFaceFrames[3];
		ExpectRect(Part(kFace).rect, want_rect, "face");
		if (CallCount("sound 116 1") != 0)
			face_sounds.push_back(wait);
		if (CallCount("sound 26 1") != 0)
			stage_sounds.push_back(wait);
		for (int slot : Slots(kBlast))
			if (seen.insert(slot).second)
			{
				blasts.push_back(wait);
				EXPECT_GE(slot, 128);
				EXPECT_EQ(gNPC[slot].x, Part(kFace).x);
				EXPECT_EQ(gNPC[slot].y, Part(kFace).y);
				EXPECT_EQ(CallCount("sound 101 1"), 1);
			}
		bolts += static_cast<int>(Slots(kBolt).size());
		ClearNpcs();
		seen.clear();
	}
	EXPECT_EQ(blasts, (std::vector<int>{263, 279, 295, 263, 279, 295}));
	EXPECT_EQ(face_sounds, (std::vector<int>{200, 200}));
	EXPECT_EQ(stage_sounds, (std::vector<int>{257, 273, 289, 257, 273, 289}));
	// Counts 1, 61, 121, 181, 241, 301, 361, 421 and 481.
	EXPECT_EQ(bolts, 9);
	EXPECT_EQ(Body().action_no, 231);
}

// In the states that end in 1 the block count runs: a high block (rows 0 to
// 3) at 75 and a low one (rows 9 to 13) at 150, just off the map's right
// edge, from slot 48; the count then starts again. Other states launch none.
TEST_F(HuskTest, BlocksEnterFromTheRightEdge)
{
	const struct
	{
		int state;
		bool launches;
	} cases[] = {{201, true}, {211, true}, {221, true}, {231, true}, {16, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		Put(c.state, 0x30000, FACING_LEFT, c.state == 231 ? 150 : 700);
		Body().counter2 = 0;
		std::vector<int> rows, waits;
		std::set<int> seen;
		for (int frame = 1; frame <= 450; ++frame)
		{
			// Held at a count of no shot, cue or end in any of the states.
			Body().action_no = c.state;
			Body().action_wait = 350;
			Frame();
			for (int slot : Slots(kBlock))
				if (seen.insert(slot).second)
				{
					EXPECT_GE(slot, 48);
					EXPECT_EQ(gNPC[slot].x, kMapWidth * 0x2000 + 0x40);
					EXPECT_EQ(gNPC[slot].y % 0x2000, 0);
					rows.push_back(gNPC[slot].y / 0x2000);
					waits.push_back(frame);
				}
		}
		if (!c.launches)
		{
			EXPECT_TRUE(rows.empty());
			continue;
		}
		ASSERT_EQ(waits, (std::vector<int>{75, 150, 225, 300, 375, 450}));
		for (size_t i = 0; i < rows.size(); ++i)
		{
			if (i % 2 == 0)
				EXPECT_TRUE(rows[i] >= 0 && rows[i] <= 3) << "row " << rows[i];
			else
				EXPECT_TRUE(rows[i] >= 9 && rows[i] <= 13) << "row " << rows[i];
		}
	}
}

// The cores go round: counter2 gains 1 a frame in state 5, 2 in 10 and 20,
// 4 in 30, modulo 256; frame 1 in state 20, else frame 0; never shootable.
TEST_F(HuskTest, CoresOrbitAtTheirStatesSpeed)
{
	const struct
	{
		int state, step, frame;
	} cases[] = {{5, 1, 0}, {10, 2, 0}, {20, 2, 1}, {30, 4, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		Put(16, 0x30000);
		for (int mini : kMinis)
		{
			Part(mini).action_no = c.state;
			Part(mini).attr_bits |= kShootable;
		}
		const int start = Part(2).counter2;
		for (int frame = 1; frame <= 100; ++frame)
		{
			Frame();
			const NPCHAR &mini = Part(2);
			const int count = (start + c.step * frame) % 256;
			ASSERT_EQ(mini.counter2, count) << "frame " << frame;
			int x, y;
			OrbitPlace(Body(), mini.counter1, count, &x, &y);
			ASSERT_EQ(mini.x, x);
			ASSERT_EQ(mini.y, y);
		}
		for (int mini : kMinis)
		{
			EXPECT_EQ(Part(mini).attr_bits & kShootable, 0);
			ExpectRect(Part(mini).rect, kMiniFrames[c.frame], "core");
			EXPECT_EQ(Part(mini).life, 1000);
		}
	}
}

// In the stages the front and back show frame 1 while the body is hurt on
// two frames of every four (bit 1 of a counter that runs every frame of the
// stages), else frame 0.
TEST_F(HuskTest, TheShellsBlinkWhileTheBodyIsHurtInAStage)
{
	Put(210, 0x30000);
	Frame();
	std::vector<int> frames;
	for (int i = 0; i < 12; ++i)
	{
		Body().hurt_timer = 8;
		Frame();
		EXPECT_EQ(Part(kFront).anim_frame, Part(kBack).anim_frame);
		frames.push_back(Part(kFront).anim_frame);
	}
	int hurt = 0;
	for (size_t i = 0; i < frames.size(); ++i)
	{
		hurt += frames[i];
		if (i >= 4)
		{
			EXPECT_EQ(frames[i], frames[i - 4]) << "frame " << i;
		}
	}
	EXPECT_EQ(hurt, 6);
	Body().hurt_timer = 0;
	for (int i = 0; i < 4; ++i)
	{
		Frame();
		EXPECT_EQ(Part(kFront).anim_frame, 0);
	}
}

// Only the window takes shots, and only in a stage; its damage goes to the
// body. In a stage hit parts 8 to 10 stop a bullet; the cores never take or
// stop one.
TEST_F(HuskTest, OnlyTheOpenWindowPassesDamageOn)
{
	const struct
	{
		int state, part, loss;
		bool bullet_ends;
	} cases[] = {{211, kWindow, 6, true}, {211, 9, 0, true}, {211, 7, 0, false}, {201, kWindow, 0, false},
		{201, 9, 0, false}, {16, kWindow, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << ", part " << c.part);
		Put(c.state == 211 ? 210 : c.state == 201 ? 200
												  : 16,
			0x30000);
		Frame();
		const int life = Body().life;
		BULLET &bul = BulletAt(Part(c.part).x, Part(c.part).y, 6);
		bul.enemy_w = bul.enemy_h = bul.block_w = bul.block_h = 0x400;
		HitBossBullet();
		EXPECT_EQ(Body().life, life - c.loss);
		EXPECT_EQ(bul.state == 0, c.bullet_ends);
		EXPECT_EQ(Part(7).life, 1000);
	}
}

// The last life lost on the window starts event 1000; state 500, set by it,
// stills the body, shuts the face and front, slows the cores, cuts the hum,
// quakes, sends 100 puffs of smoke from slot 0, clears the blocks with smoke
// and stops every part blocking or taking shots. 501 smokes and sinks right
// for 200 frames; 1000 explodes for 100 (sound 44 every 8, a puff with its
// explosion each frame, quake 100); 1001 flashes (sound 35), quakes 40 and
// after 50 frames removes every part and any 158 or 301 left.
TEST_F(HuskTest, DeathEventThenTheDeathSequence)
{
	Put(210, 0x30000);
	Frame();
	Body().life = 5;
	Frame();
	BULLET &bul = BulletAt(Part(kWindow).x, Part(kWindow).y, 6);
	bul.enemy_w = bul.enemy_h = bul.block_w = bul.block_h = 0x400;
	HitBossBullet();
	EXPECT_EQ(Body().life, 0);
	EXPECT_EQ(CallCount("event 1000"), 1);
	EXPECT_TRUE(Body().state & STATE_ALIVE);

	SetNpChar(kBlock, 0x20000, 0x2000, 0, 0, 0, nullptr, 48);
	SetNpChar(kBlock, 0x28000, 0x14000, 0, 0, 0, nullptr, 49);
	SetBossCharActNo(500);
	ClearCalls();
	gFrame.quake = 0;
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 501);
	EXPECT_EQ(body.vx, 0);
	EXPECT_EQ(body.vy, 0);
	EXPECT_EQ(Part(kFace).action_no, 0);
	ExpectRect(Part(kFront).rect, kFrontFrames[2], "front");
	ExpectRect(Part(kBack).rect, kBackFrames[0], "back");
	EXPECT_EQ(gFrame.quake, 20);
	EXPECT_EQ(CallCount("sound 40 0"), 1);
	EXPECT_EQ(CountNpcs(kBlock), 0);
	const std::vector<int> smoke = Slots(kSmoke);
	ASSERT_GE(smoke.size(), 100u); // and the blocks' own
	EXPECT_EQ(smoke.front(), 0);
	EXPECT_LT(smoke[99], 0x100);
	for (int part = 0; part < 12; ++part)
		EXPECT_EQ(Part(part).attr_bits & (kShootable | kBlocks), 0) << "part " << part;
	for (int mini : kMinis)
		EXPECT_EQ(Part(mini).action_no, 5) << "core " << mini;

	// 501: 0x40 right and 0x80 down a frame; smoke on 15 of 16 frames.
	const int x = body.x;
	const int y = body.y;
	ClearNpcs();
	int frames = 0;
	while (body.action_no == 501 && frames < 1000)
	{
		Frame();
		++frames;
	}
	EXPECT_EQ(frames, 201);
	EXPECT_EQ(body.x, x + 0x40 * 201);
	EXPECT_EQ(body.y, y + 0x80 * 201);
	EXPECT_EQ(CountNpcs(kSmoke), 201 - 201 / 16);
	EXPECT_EQ(body.action_no, 1000);

	// 1000: the explosion.
	int booms = 0, puffs = 0;
	frames = 0;
	while (body.action_no == 1000 && frames < 1000)
	{
		ClearCalls();
		gFrame.quake = 0;
		Frame();
		++frames;
		EXPECT_EQ(gFrame.quake, 100);
		booms += CallCount("sound 44 1");
		for (const std::string &line : Calls())
			if (line.rfind("smoke ", 0) == 0 && line.size() > 4 && line.substr(line.size() - 4) == " 1 1")
				++puffs;
	}
	EXPECT_EQ(frames, 101);
	EXPECT_EQ(booms, 12); // counts 8, 16, ..., 96
	EXPECT_EQ(puffs, 101);
	EXPECT_EQ(CallCount("sound 35 1"), 1);
	EXPECT_EQ(body.action_no, 1001);

	// 1001: 51 frames, then nothing is left.
	SetNpChar(158, 0x20000, 0x20000, 0, 0, 0, nullptr, 0x100);
	SetNpChar(301, 0x20000, 0x20000, 0, 0, 0, nullptr, 0x100);
	frames = 0;
	while ((body.state & STATE_ALIVE) && frames < 1000)
	{
		gFrame.quake = 0;
		Frame();
		++frames;
		if (body.state & STATE_ALIVE)
		{
			EXPECT_EQ(gFrame.quake, 40);
		}
	}
	EXPECT_EQ(frames, 51);
	for (int part = 0; part < BOSS_MAX; ++part)
		EXPECT_EQ(Part(part).state, 0) << "part " << part;
	EXPECT_EQ(CountNpcs(158), 0);
	EXPECT_EQ(CountNpcs(301), 0);
}

// The death's smoke in its draw order. State 500: 100 puffs from slot 0 at
// (x + a px, y + b px), each drawing vy = Random(-128, 128) x 512, vx the
// same, b in -64..64, then a in -128..128. State 501: on 15 of 16 frames one
// puff from slot 0x100 with ranges 128, 128, 32 and 64. State 1000: the
// explosion's smoke at (x + a px, y + b px) with b in -64..64 drawn before a
// in -72..72.
TEST_F(HuskTest, TheDeathSmokeComesInItsDrawOrder)
{
	Put(500, 0x30000);
	const int x = Body().x;
	const int y = Body().y;
	msvc_srand(99);
	Frame();
	ASSERT_EQ(Body().action_no, 501);
	msvc_srand(99);
	std::vector<int> smoke = Slots(kSmoke);
	ASSERT_EQ(smoke.size(), 100u);
	for (int i = 0; i < 100; ++i)
	{
		const NPCHAR &puff = gNPC[smoke[i]];
		EXPECT_EQ(smoke[i], i);
		const int vy = Random(-128, 128) * 0x200;
		const int vx = Random(-128, 128) * 0x200;
		const int b = Random(-64, 64);
		const int a = Random(-128, 128);
		EXPECT_EQ(puff.vy, vy) << "puff " << i;
		EXPECT_EQ(puff.vx, vx) << "puff " << i;
		EXPECT_EQ(puff.x, x + a * 0x200) << "puff " << i;
		EXPECT_EQ(puff.y, y + b * 0x200) << "puff " << i;
	}

	// 501, count 1: one puff from 0x100 around the body as it stands before
	// its 0x40 right and 0x80 down.
	ClearNpcs();
	const int x1 = Body().x;
	const int y1 = Body().y;
	msvc_srand(5);
	Frame();
	msvc_srand(5);
	smoke = Slots(kSmoke);
	ASSERT_EQ(smoke.size(), 1u);
	EXPECT_GE(smoke[0], 0x100);
	const NPCHAR &puff = gNPC[smoke[0]];
	EXPECT_EQ(puff.vy, Random(-128, 128) * 0x200);
	EXPECT_EQ(puff.vx, Random(-128, 128) * 0x200);
	const int b1 = Random(-32, 32);
	const int a1 = Random(-64, 64);
	EXPECT_EQ(puff.x, x1 + a1 * 0x200);
	EXPECT_EQ(puff.y, y1 + b1 * 0x200);
	EXPECT_EQ(Body().x, x1 + 0x40);
	EXPECT_EQ(Body().y, y1 + 0x80);

	// 1000: the explosion's smoke.
	Body().action_no = 1000;
	Body().action_wait = 0;
	for (int frame = 1; frame <= 3; ++frame)
	{
		const int seed = 200 + frame;
		msvc_srand(seed);
		const int b = Random(-64, 64);
		const int a = Random(-72, 72);
		msvc_srand(seed);
		const int bx = Body().x;
		const int by = Body().y;
		ClearCalls();
		Frame();
		EXPECT_EQ(CallCount("smoke " + std::to_string(bx + a * 0x200) + " " + std::to_string(by + b * 0x200) + " 1 1"), 1)
			<< "frame " << frame;
	}
}

} // namespace
} // namespace bosstest
