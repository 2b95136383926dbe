// Boss 2, the frog: its set-up, its entrance, the hops and their landings,
// the volleys from its mouth and what ends them, the high jump after every
// third volley with the small frogs it drops, the damage its mouth passes
// on, and its death.
#include "BossFixture.h"

#include <algorithm>
#include <ostream>

#include "Collision.h"
#include "Frame.h"
#include "MyRandom.h"
#include "NpcTbl.h"
#include "Triangle.h"

namespace bosstest
{
namespace
{

constexpr int kStartX = 0xC000;
constexpr int kStartY = 0x19000;
constexpr int kShotType = 108;
constexpr int kBigFrog = 104;
constexpr int kSmallFrog = 110;
constexpr int kSmoke = 4;
constexpr int kRandomSeed = 4321;
constexpr unsigned short kDamageNumbers = NPC_ATTR_DAMAGE_NUMBERS;
constexpr unsigned short kDeathEvent = NPC_ATTR_DEATH_EVENT;

// The alive NPCs of a type, in slot order.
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

const SIDE_BOX kBodyView = {0x6000, 0x6000, 0x4000, 0x2000};
const SIDE_BOX kSmallView = {0x2800, 0x1800, 0x2800, 0x1800};

// The draws of a dropped frog: its row, then its column.
struct DropDraw
{
	int ty, tx;
};

std::vector<DropDraw> DrawDrops(int count)
{
	std::vector<DropDraw> drops(static_cast<size_t>(count));
	for (DropDraw &d : drops)
	{
		d.ty = Random(0, 4);
		d.tx = Random(4, 16);
	}
	return drops;
}

// The draws of a puff at the feet: its speeds, then its offset.
struct PuffDraw
{
	int vy, vx, dx;
};

std::vector<PuffDraw> DrawFeetPuffs(int count)
{
	std::vector<PuffDraw> puffs(static_cast<size_t>(count));
	for (PuffDraw &p : puffs)
	{
		p.vy = Random(-0x600, 0);
		p.vx = Random(-341, 341);
		p.dx = Random(-12, 12);
	}
	return puffs;
}

// The smoke at the feet of a body at (x, y) with hit bottom 0x2000, from
// slot 0x100 on, as the draws give it.
void ExpectFeetPuffs(const std::vector<PuffDraw> &puffs, int x, int y)
{
	const std::vector<const NPCHAR *> smoke = Npcs(kSmoke);
	ASSERT_EQ(smoke.size(), puffs.size());
	for (size_t i = 0; i < puffs.size(); ++i)
	{
		SCOPED_TRACE(testing::Message() << "puff " << i);
		EXPECT_EQ(smoke[i]->x, x + puffs[i].dx * 0x200);
		EXPECT_EQ(smoke[i]->y, y + 0x2000);
		EXPECT_EQ(smoke[i]->vx, puffs[i].vx);
		EXPECT_EQ(smoke[i]->vy, puffs[i].vy);
		EXPECT_GE(smoke[i] - gNPC, 0x100);
	}
}

class FrogTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		InitTriangleTable();
		memset(&gFrame, 0, sizeof(gFrame));
		gMC.x = 0x40000;
		gMC.y = kStartY;
		msvc_srand(kRandomSeed);
		InitBossChar(2);
		ActBossChar(); // the set-up frame
		ClearCalls();
	}

	static NPCHAR &Body() { return gBoss[0]; }
	static NPCHAR &Mouth() { return gBoss[1]; }
	static NPCHAR &Block() { return gBoss[2]; }

	static void Frame() { ActBossChar(); }

	// One frame with the body held still: its speeds cancel the tail's
	// gravity, as a floor would.
	static void StillFrame()
	{
		Body().vy = -0x40;
		Body().vx = 0;
		Frame();
	}

	// The entrance (state 10), then the script's state `state`.
	static void Appear(int state)
	{
		SetBossCharActNo(10);
		Frame();
		SetBossCharActNo(state);
		for (NPCHAR &npc : gNPC)
			npc.state = 0;
		ClearCalls();
	}

	// Still frames until the body's state is `state`; the frames counted.
	static int RunUntil(int state, int limit = 2000)
	{
		int frames = 0;
		while (Body().action_no != state && frames < limit)
		{
			StillFrame();
			++frames;
		}
		return frames;
	}
};

// State 0 repeats every frame: the body at (0xC000, 0x19000) before the
// tail adds its falling speed, its values and boxes, drawing nothing; the
// parts are given their settings but stay dead.
TEST_F(FrogTest, SetUpHoldsTheBodyAtItsStartUntilTheScriptMovesOn)
{
	InitBossChar(2);
	const struct
	{
		int frames;
		int y;
	} cases[] = {{1, kStartY + 0x40}, {2, kStartY + 0x80}, {23, kStartY + 0x5C0}, {24, kStartY + 0x5FF}, {60, kStartY + 0x5FF}};
	int run = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "after " << c.frames << " frames");
		Body().life = 12; // life lost is given back
		for (; run < c.frames; ++run)
			Frame();
		const NPCHAR &body = Body();
		EXPECT_EQ(body.action_no, 0);
		EXPECT_EQ(body.x, kStartX);
		EXPECT_EQ(body.y, c.y);
		EXPECT_EQ(body.life, 300);
		EXPECT_EQ(body.hurt_sound, 52);
		EXPECT_EQ(body.attr_bits, kDamageNumbers | kDeathEvent);
		EXPECT_EQ(body.event_no, 1000);
		EXPECT_EQ(body.exp, 1);
		EXPECT_EQ(body.size_class, 3);
		EXPECT_EQ(body.direction, FACING_RIGHT);
		ExpectBox(body.hit_box, {0x3000, 0x2000, 0x3000, 0x2000}, "body hit");
		ExpectBox(body.view_box, kBodyView, "body view");
		ExpectRect(body.rect, {0, 0, 0, 0}, "body");

		EXPECT_EQ(Mouth().state, 0);
		EXPECT_EQ(Block().state, 0);
		EXPECT_EQ(Mouth().attr_bits, NPC_ATTR_BLOCK_SHOTS);
		EXPECT_EQ(Block().attr_bits, NPC_ATTR_BLOCK_SHOTS);
		ExpectBox(Mouth().hit_box, {0x2000, 0x2000, 0x2000, 0x2000}, "mouth hit");
		ExpectBox(Block().hit_box, {0x3000, 0x2000, 0x3000, 0x2000}, "block hit");
		for (const NPCHAR *part : {&Mouth(), &Block()})
		{
			EXPECT_EQ(part->hurt_sound, 52);
			EXPECT_EQ(part->size_class, 3);
		}
	}
}

// State 10: in a puff of 8 smokes, mouth open (frame 3), with its mouth
// (passing damage on, the death event's number) and its block alive and
// hurting on contact, carried with it.
TEST_F(FrogTest, EntranceInSmokeMakesThePartsAlive)
{
	SetBossCharActNo(10);
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 11);
	EXPECT_EQ(body.anim_frame, 3);
	ExpectRect(body.rect, {80, 176, 160, 240}, "facing right, frame 3");
	EXPECT_EQ(CountNpcs(kSmoke), 8);
	EXPECT_EQ(Mouth().state, STATE_ALIVE | NPC_STATE_PASS_DAMAGE);
	EXPECT_EQ(Mouth().event_no, 1000);
	EXPECT_EQ(Mouth().contact_damage, 5);
	EXPECT_EQ(Block().state, STATE_ALIVE);
	EXPECT_EQ(Block().contact_damage, 5);
	EXPECT_EQ(Mouth().x, body.x + 0x3000);
	EXPECT_EQ(Mouth().y, body.y - 0x2000);
	EXPECT_EQ(Block().x, body.x);
	EXPECT_EQ(Block().y, body.y);
	// State 11 only falls.
	const int y = body.y;
	const int vy = body.vy;
	Frame();
	EXPECT_EQ(body.action_no, 11);
	EXPECT_EQ(body.y, y + std::min(vy + 0x40, 0x5FF));
}

// State 20 flickers in: frame 3 while bit 1 of its count is set, else
// nothing; every empty frame gives the mouth back its shot-blocking only.
TEST_F(FrogTest, FlickerShowsTheBodyEveryOtherPairOfFramesAndResetsTheMouth)
{
	Appear(20);
	const int expected[] = {0, 3, 3, 0, 0, 3, 3, 0, 0, 3};
	for (int i = 0; i < 10; ++i)
	{
		SCOPED_TRACE(testing::Message() << "frame " << i + 1);
		Mouth().attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS;
		StillFrame();
		EXPECT_EQ(Body().action_no, 21);
		EXPECT_EQ(Body().anim_frame, expected[i]);
		EXPECT_EQ(Mouth().attr_bits, expected[i] == 0 ? NPC_ATTR_BLOCK_SHOTS : NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS);
	}
}

// The mouth by the body's frame: beside it on its facing side, at a height
// by the frame; the block on the body; frames 6 to 8 leave both be.
TEST_F(FrogTest, PartsFollowTheBodyByItsFrame)
{
	const struct
	{
		int frame;
		int direction;
		int mouth_dx, mouth_dy;
		bool carried;
	} cases[] = {{1, FACING_RIGHT, 0x3000, -0x3000, true}, {1, FACING_LEFT, -0x3000, -0x3000, true},
		{2, FACING_RIGHT, 0x3000, -0x2800, true}, {3, FACING_LEFT, -0x3000, -0x2000, true},
		{4, FACING_RIGHT, 0x3000, -0x2000, true}, {5, FACING_LEFT, -0x3000, -0x5600, true},
		{6, FACING_RIGHT, 0, 0, false}, {7, FACING_LEFT, 0, 0, false}, {8, FACING_RIGHT, 0, 0, false}};
	Appear(99); // a state the body does not handle: only the tail runs
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "frame " << c.frame << " direction " << c.direction);
		Mouth().x = Mouth().y = 0x1234;
		Block().x = Block().y = 0x5678;
		Body().anim_frame = c.frame;
		Body().direction = c.direction;
		StillFrame();
		if (c.carried)
		{
			EXPECT_EQ(Mouth().x, Body().x + c.mouth_dx);
			EXPECT_EQ(Mouth().y, Body().y + c.mouth_dy);
			EXPECT_EQ(Block().x, Body().x);
			EXPECT_EQ(Block().y, Body().y);
		}
		else
		{
			EXPECT_EQ(Mouth().x, 0x1234);
			EXPECT_EQ(Block().y, 0x5678);
		}
	}
}

// State 100 and on: sitting 50 frames, crouching 11, sitting 5, then the
// hop: frame 5, up at 0x400 and 0x200 toward its facing, sound 25, the
// taller view.
TEST_F(FrogTest, RestCrouchAndHopOnTime)
{
	for (int direction : {FACING_RIGHT, FACING_LEFT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitBossChar(2);
		Frame();
		Appear(100);
		Body().direction = direction;
		struct Change
		{
			int frame, state, anim_frame;
		};
		std::vector<Change> changes;
		int last = Body().action_no;
		for (int frame = 1; frame <= 67; ++frame)
		{
			StillFrame();
			if (Body().action_no != last)
			{
				changes.push_back({frame, Body().action_no, Body().anim_frame});
				last = Body().action_no;
			}
		}
		ASSERT_EQ(changes.size(), 4u);
		const Change want[] = {{1, 101, 1}, {51, 102, 2}, {62, 103, 1}, {67, 104, 5}};
		for (int i = 0; i < 4; ++i)
		{
			EXPECT_EQ(changes[i].frame, want[i].frame) << "into " << want[i].state;
			EXPECT_EQ(changes[i].state, want[i].state);
			EXPECT_EQ(changes[i].anim_frame, want[i].anim_frame);
		}
		EXPECT_EQ(Body().vy, -0x400 + 0x40);
		EXPECT_EQ(Body().vx, direction == FACING_RIGHT ? 0x200 : -0x200);
		EXPECT_EQ(Body().view_box.top, 0x8000);
		EXPECT_EQ(Body().view_box.bottom, 0x3000);
		EXPECT_EQ(CountCalls("sound 25 1"), 1);
	}
}

// In a hop it turns at the walls: facing left, a wall on the left turns it
// right and then one on the right left again; facing right, a wall on the
// right turns it left. A wall behind it changes nothing.
TEST_F(FrogTest, HopTurnsAtWalls)
{
	const struct
	{
		int direction;
		unsigned int walls;
		int direction_after, vx_after;
	} cases[] = {{FACING_LEFT, HIT_WALL_LEFT, FACING_RIGHT, 0x200}, {FACING_LEFT, HIT_WALL_RIGHT, FACING_LEFT, 0x123},
		{FACING_LEFT, HIT_WALL_LEFT | HIT_WALL_RIGHT, FACING_LEFT, -0x200},
		{FACING_RIGHT, HIT_WALL_RIGHT, FACING_LEFT, -0x200}, {FACING_RIGHT, HIT_WALL_LEFT, FACING_RIGHT, 0x123},
		{FACING_LEFT, 0, FACING_LEFT, 0x123}};
	Appear(104);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " walls " << c.walls);
		Body().action_no = 104;
		Body().direction = c.direction;
		Body().vx = 0x123;
		Body().vy = -0x100;
		Body().hit_flags = c.walls;
		const int x = Body().x;
		Frame();
		EXPECT_EQ(Body().action_no, 104);
		EXPECT_EQ(Body().direction, c.direction_after);
		EXPECT_EQ(Body().vx, c.vx_after);
		EXPECT_EQ(Body().x, x + c.vx_after);
	}
}

// The landing of a hop: sound 26, quake 30, sitting (frame 1, the normal
// view), one small frog dropped in from tiles 4..16 x 0..4 (row drawn
// first) from slot 0x80, four puffs at its feet; with the player behind it,
// it turns to him and goes on to a volley.
TEST_F(FrogTest, HopLandingDropsAFrogAndTurnsToAPlayerBehind)
{
	const struct
	{
		int direction;
		int player_dx;
		int state_after, direction_after;
	} cases[] = {{FACING_LEFT, -0x100, 100, FACING_LEFT}, {FACING_LEFT, 0x100, 110, FACING_RIGHT},
		{FACING_LEFT, 0, 100, FACING_LEFT}, {FACING_RIGHT, 0x100, 100, FACING_RIGHT},
		{FACING_RIGHT, -0x100, 110, FACING_LEFT}, {FACING_RIGHT, 0, 100, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player " << c.player_dx);
		Appear(104);
		Body().direction = c.direction;
		Body().anim_frame = 5;
		Body().view_box.top = 0x8000;
		Body().view_box.bottom = 0x3000;
		Body().vx = 0;
		Body().vy = 0;
		Body().hit_flags = HIT_FLOOR;
		gMC.x = Body().x + c.player_dx;
		gFrame.quake = 0;
		const int x = Body().x;
		const int y = Body().y;

		msvc_srand(99);
		const DropDraw drop = DrawDrops(1)[0];
		const std::vector<PuffDraw> puffs = DrawFeetPuffs(4);
		msvc_srand(99);
		Frame();

		EXPECT_EQ(Body().action_no, c.state_after);
		EXPECT_EQ(Body().direction, c.direction_after);
		EXPECT_EQ(Body().anim_frame, 1);
		ExpectBox(Body().view_box, kBodyView, "view");
		EXPECT_EQ(CountCalls("sound 26 1"), 1);
		EXPECT_EQ(gFrame.quake, 30);

		ASSERT_EQ(CountNpcs(kSmallFrog), 1);
		const NPCHAR &frog = gNPC[0x80];
		EXPECT_EQ(frog.npc_code, kSmallFrog);
		EXPECT_EQ(frog.x, drop.tx * 0x2000);
		EXPECT_EQ(frog.y, drop.ty * 0x2000);
		EXPECT_EQ(frog.direction, FACING_TOWARD_PLAYER);
		EXPECT_EQ(frog.parent, nullptr);

		ExpectFeetPuffs(puffs, x, y);
	}
}

// The volley: sitting 51 frames, crouching 5, then the mouth opens and is
// shootable; 16 shots of type 108, one every 17 frames, from 0x4000 before
// it and 0x1000 up, aimed at the player with a spread of 16; then the mouth
// shuts (frame 2) and, 11 frames later, it counts the volley and sits.
TEST_F(FrogTest, VolleyFiresSixteenAimedShotsFromTheOpenMouth)
{
	for (int direction : {FACING_RIGHT, FACING_LEFT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitBossChar(2);
		Frame();
		Appear(110);
		Body().direction = direction;
		gMC.x = Body().x + (direction == FACING_RIGHT ? 0x30000 : -0x30000);
		gMC.y = Body().y - 0x8000;
		EXPECT_EQ(RunUntil(112), 51);
		EXPECT_EQ(Mouth().attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(RunUntil(113), 5);
		EXPECT_NE(Mouth().attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(Body().counter1, 16);
		EXPECT_EQ(Body().target_x, 300);
		EXPECT_EQ(Body().anim_frame, 3);

		const int ox = direction == FACING_RIGHT ? 0x4000 : -0x4000;
		int frames = 0;
		int shots = 0;
		while (Body().action_no == 113 && frames < 400)
		{
			const unsigned int seed = 1000u + static_cast<unsigned int>(frames);
			msvc_srand(seed);
			const unsigned char angle = static_cast<unsigned char>((GetArktan(Body().x + ox - gMC.x, Body().y - 0x1000 - gMC.y) + Random(-16, 16)) & 0xFF);
			msvc_srand(seed);
			StillFrame();
			++frames;
			const std::vector<const NPCHAR *> now = Npcs(kShotType);
			if (static_cast<int>(now.size()) == shots)
				continue;
			ASSERT_EQ(static_cast<int>(now.size()), shots + 1);
			EXPECT_EQ(frames, 17 * (shots + 1)) << "shot " << shots + 1;
			const NPCHAR *shot = now.back();
			EXPECT_EQ(shot->x, Body().x + ox);
			EXPECT_EQ(shot->y, Body().y - 0x1000);
			EXPECT_EQ(shot->vx, GetCos(angle));
			EXPECT_EQ(shot->vy, GetSin(angle));
			EXPECT_GE(shot - gNPC, 0x100);
			++shots;
		}
		EXPECT_EQ(shots, 16);
		EXPECT_EQ(frames, 16 * 17);
		EXPECT_EQ(CountCalls("sound 39 1"), 16);
		EXPECT_EQ(Body().action_no, 114);
		EXPECT_EQ(Body().anim_frame, 2);
		EXPECT_EQ(Mouth().attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(RunUntil(100), 11);
		EXPECT_EQ(Mouth().counter1, 1);
		EXPECT_EQ(Body().anim_frame, 1);
	}
}

// A volley ends at once when the life falls more than 90 below what it
// was at the volley's start.
TEST_F(FrogTest, VolleyEndsEarlyOnceMoreThanNinetyLifeIsLost)
{
	const struct
	{
		int lost;
		bool ends;
	} cases[] = {{0, false}, {89, false}, {90, false}, {91, true}, {200, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "life lost " << c.lost);
		InitBossChar(2);
		Frame();
		Appear(112);
		EXPECT_EQ(RunUntil(113), 5);
		Body().life = 300 - c.lost;
		StillFrame();
		EXPECT_EQ(Body().action_no, c.ends ? 114 : 113);
		EXPECT_EQ(Body().action_wait, c.ends ? 0 : 1) << "a new state counts from 0";
		EXPECT_EQ(Body().anim_frame, c.ends ? 2 : 3);
		EXPECT_EQ((Mouth().attr_bits & NPC_ATTR_SHOOTABLE) == 0, c.ends);
		EXPECT_EQ(CountNpcs(kShotType), 0);
	}
}

// The mouth counts the volleys: after the third the body gathers for its
// high jump (state 120) and the count starts over.
TEST_F(FrogTest, EveryThirdVolleyLeadsToTheHighJump)
{
	const struct
	{
		int count_before;
		int state_after, count_after;
	} cases[] = {{0, 100, 1}, {1, 100, 2}, {2, 120, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "volleys before " << c.count_before);
		Appear(114);
		Body().anim_wait = 0;
		Mouth().counter1 = c.count_before;
		for (int i = 0; i < 10; ++i)
			StillFrame();
		EXPECT_EQ(Body().action_no, 114);
		StillFrame();
		EXPECT_EQ(Body().action_no, c.state_after);
		EXPECT_EQ(Mouth().counter1, c.count_after);
		EXPECT_EQ(Body().anim_frame, 1);
	}
}

// The high jump: sitting 51 frames, crouching 21, sitting 5, then straight
// up at 0xA00 (sound 25, the taller view); its landing quakes 60, drops two
// frogs of type 104 and then six of type 110, makes eight puffs at its
// feet, and turns to a player behind it.
TEST_F(FrogTest, HighJumpLandingDropsEightFrogs)
{
	Appear(120);
	Body().direction = FACING_LEFT;
	gMC.x = Body().x + 0x8000; // behind it
	EXPECT_EQ(RunUntil(122), 51);
	EXPECT_EQ(RunUntil(123), 21);
	EXPECT_EQ(RunUntil(124), 5);
	EXPECT_EQ(Body().anim_frame, 5);
	EXPECT_EQ(Body().vx, 0);
	EXPECT_EQ(Body().view_box.top, 0x8000);
	EXPECT_EQ(Body().view_box.bottom, 0x3000);
	EXPECT_EQ(CountCalls("sound 25 1"), 1);
	EXPECT_EQ(Body().vy, -0xA00 + 0x40); // after the frame's gravity
	Frame();
	EXPECT_EQ(Body().action_no, 124);

	Body().hit_flags = HIT_FLOOR;
	Body().vy = 0;
	gFrame.quake = 0;
	ClearCalls();
	// The draws of the landing: each drop its row then its column, the two
	// large frogs first; then each puff its speeds and its offset.
	msvc_srand(77);
	const std::vector<DropDraw> drops = DrawDrops(8);
	const std::vector<PuffDraw> puffs = DrawFeetPuffs(8);
	const int x = Body().x;
	const int y = Body().y;
	msvc_srand(77);
	Frame();
	EXPECT_EQ(gFrame.quake, 60);
	EXPECT_EQ(CountCalls("sound 26 1"), 1);
	EXPECT_EQ(Body().action_no, 110);
	EXPECT_EQ(Body().direction, FACING_RIGHT);
	ExpectBox(Body().view_box, kBodyView, "view");
	const int types[] = {kBigFrog, kBigFrog, kSmallFrog, kSmallFrog, kSmallFrog, kSmallFrog, kSmallFrog, kSmallFrog};
	for (int i = 0; i < 8; ++i)
	{
		SCOPED_TRACE(testing::Message() << "drop " << i);
		const NPCHAR &frog = gNPC[0x80 + i];
		EXPECT_NE(frog.state & STATE_ALIVE, 0);
		EXPECT_EQ(frog.npc_code, types[i]);
		EXPECT_EQ(frog.direction, FACING_TOWARD_PLAYER);
		EXPECT_EQ(frog.x, drops[i].tx * 0x2000);
		EXPECT_EQ(frog.y, drops[i].ty * 0x2000);
		EXPECT_EQ(frog.vx, 0);
		EXPECT_EQ(frog.vy, 0);
		EXPECT_EQ(frog.parent, nullptr);
	}
	ExpectFeetPuffs(puffs, x, y);
}

// The body's pictures by frame: the left list facing left, the right list
// facing right; frame 0 draws nothing.
TEST_F(FrogTest, BodyDrawsTheFrameOfItsFacing)
{
	const RECT left[] = {{0, 0, 0, 0}, {0, 48, 80, 112}, {0, 112, 80, 176}, {0, 176, 80, 240}, {160, 48, 240, 112},
		{160, 112, 240, 200}, {200, 0, 240, 24}, {80, 0, 120, 24}, {120, 0, 160, 24}};
	const RECT right[] = {{0, 0, 0, 0}, {80, 48, 160, 112}, {80, 112, 160, 176}, {80, 176, 160, 240},
		{240, 48, 320, 112}, {240, 112, 320, 200}, {200, 24, 240, 48}, {80, 24, 120, 48}, {120, 24, 160, 48}};
	Appear(99); // a state the body does not handle: only the tail runs
	for (int frame = 0; frame < 9; ++frame)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "frame " << frame << " direction " << direction);
			Body().anim_frame = frame;
			Body().direction = direction;
			StillFrame();
			ExpectRect(Body().rect, direction == FACING_LEFT ? left[frame] : right[frame], "body");
		}
	}
}

// Only the open mouth takes bullets, and its damage goes to the body's
// life; shut, the mouth and the block stop them. The last life lost starts
// the death event 1000 and leaves the body alive.
TEST_F(FrogTest, TheOpenMouthPassesItsDamageToTheBody)
{
	const struct
	{
		const char *name;
		int part;
		bool open;
		int life_before;
		int life_after;
		bool blocked;
		bool event;
	} cases[] = {{"open mouth", 1, true, 300, 295, false, false}, {"shut mouth", 1, false, 300, 300, true, false},
		{"block", 2, true, 300, 300, true, false}, {"last life", 1, true, 4, 0, false, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		InitBossChar(2);
		Frame();
		Appear(99);
		Body().anim_frame = 1;
		StillFrame(); // the parts carried to their places
		if (c.open)
			Mouth().attr_bits |= NPC_ATTR_SHOOTABLE;
		Body().life = c.life_before;
		// Block and mouth apart, so that one bullet meets one part.
		Block().x = Mouth().x + 0x10000;
		const NPCHAR &target = gBoss[c.part];
		BULLET &bul = gBul[0];
		memset(&bul, 0, sizeof(bul));
		bul.state = STATE_ALIVE;
		bul.bullet_code = 4;
		bul.x = target.x;
		bul.y = target.y;
		bul.damage = 5;
		bul.hits_left = 1;
		bul.enemy_w = bul.enemy_h = 0x400;
		bul.block_w = bul.block_h = 0x400;
		ClearCalls();
		HitBossBullet();
		EXPECT_EQ(Body().life, c.life_after);
		EXPECT_EQ(Mouth().life, 0);
		EXPECT_EQ(bul.state, 0) << "the bullet ends either way";
		EXPECT_EQ(CountCalls("sound 31 1"), c.blocked ? 1 : 0);
		EXPECT_EQ(CountCalls("event 1000"), c.event ? 1 : 0);
		EXPECT_NE(Body().state & STATE_ALIVE, 0);
		if (!c.blocked && !c.event)
		{
			EXPECT_EQ(Body().hurt_timer, 8);
			EXPECT_EQ(Mouth().hurt_timer, 8);
			EXPECT_EQ(Body().damage_shown, -5);
		}
	}
}

// While hurt in a volley, frame 4 shows when bit 1 of the blink count was
// set before its step; unhurt, frame 3 and the count starts over.
TEST_F(FrogTest, VolleyBlinksWhileHurt)
{
	Appear(112);
	RunUntil(113);
	std::vector<int> frames;
	for (int i = 0; i < 8; ++i)
	{
		Body().hurt_timer = 9; // kept running; the engine counts it down
		StillFrame();
		frames.push_back(Body().anim_frame);
	}
	EXPECT_EQ(frames, (std::vector<int>{3, 3, 4, 4, 3, 3, 4, 4}));
	Body().hurt_timer = 0;
	StillFrame();
	EXPECT_EQ(Body().anim_frame, 3);
	EXPECT_EQ(Body().counter2, 0);
}

// The death (state 130, from the death event): sound 72, eight smokes, the
// parts gone; 101 frames of shaking with a puff every fifth, 151 frames of
// flickering small with a puff every ninth, a drop onto the floor, 31
// frames lying there, then up through the top of the map at 0x9C0 a frame
// until it is gone (sound 26, quake 30).
TEST_F(FrogTest, DeathShakesFlickersAndLeavesThroughTheTop)
{
	Appear(130);
	Body().direction = FACING_RIGHT;
	Body().vx = 0x155;
	Body().vy = -0x40;
	const int x = Body().x;
	Frame();
	EXPECT_EQ(Body().x, x);
	EXPECT_EQ(Body().action_no, 131);
	EXPECT_EQ(Body().anim_frame, 3);
	EXPECT_EQ(Body().vx, 0);
	EXPECT_EQ(CountCalls("sound 72 1"), 1);
	EXPECT_EQ(CountNpcs(kSmoke), 8);
	EXPECT_EQ(Mouth().state, 0);
	EXPECT_EQ(Block().state, 0);

	for (NPCHAR &npc : gNPC)
		npc.state = 0;
	int shaken = x;
	for (int wait = 1; wait <= 100; ++wait)
	{
		Body().vy = -0x40;
		Frame();
		shaken += (wait & 2) ? -0x200 : 0x200;
		EXPECT_EQ(Body().x, shaken) << "frame " << wait;
	}
	EXPECT_EQ(Body().action_no, 131);
	EXPECT_EQ(Body().x, x); // as many steps left as right
	Body().vy = -0x40;
	Frame();
	EXPECT_EQ(Body().action_no, 132);
	EXPECT_EQ(Body().x, x + 0x200);
	EXPECT_EQ(CountNpcs(kSmoke), 20);

	for (NPCHAR &npc : gNPC)
		npc.state = 0;
	for (int wait = 1; wait <= 150; ++wait)
	{
		Body().vy = -0x40;
		Frame();
		const bool small = (wait & 2) != 0;
		EXPECT_EQ(Body().anim_frame, small ? 6 : 3) << "frame " << wait;
		ExpectBox(Body().view_box, small ? kSmallView : kBodyView, "view");
		EXPECT_EQ(Body().action_no, 132);
	}
	EXPECT_EQ(CountNpcs(kSmoke), 16);
	Body().vy = -0x40;
	Frame();
	EXPECT_EQ(Body().action_no, 140);
	EXPECT_EQ(Body().hit_box.bottom, 0x1800);
	ExpectRect(Body().rect, {200, 24, 240, 48}, "frame 6 facing right");

	// It falls until a floor, and lies there.
	const int y = Body().y;
	Frame();
	EXPECT_GT(Body().y, y);
	Body().hit_flags = HIT_FLOOR;
	StillFrame();
	EXPECT_EQ(Body().action_no, 142);
	EXPECT_EQ(Body().anim_frame, 7);
	for (int i = 0; i < 30; ++i)
		StillFrame();
	EXPECT_EQ(Body().action_no, 142);

	const int lying_y = Body().y;
	ClearCalls();
	gFrame.quake = 0;
	Frame();
	EXPECT_EQ(Body().action_no, 143);
	EXPECT_EQ(Body().anim_frame, 8);
	EXPECT_NE(Body().attr_bits & NPC_ATTR_NO_MAP, 0);
	EXPECT_EQ(Body().y, lying_y - 0x9C0) << "no gravity on this frame";

	// Up by 0x9C0 a frame, gone once above the map's top.
	const int moves = lying_y / 0x9C0 + 1;
	int frames = 0;
	while ((Body().state & STATE_ALIVE) && frames < 200)
	{
		const int before = Body().y;
		Frame();
		++frames;
		EXPECT_EQ(Body().y, before - 0x9C0);
	}
	EXPECT_EQ(frames, moves - 1);
	EXPECT_EQ(Body().state, 0);
	EXPECT_EQ(CountCalls("sound 26 1"), 1);
	EXPECT_EQ(gFrame.quake, 30);
	for (int part = 0; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << "part " << part;
}

} // namespace
} // namespace bosstest
