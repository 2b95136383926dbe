// Boss 1, the burrower: its set-up, the first phase's rise, mouth and sinking,
// the switch to the legs at its life threshold, the shots it spits, the jumps
// and its death.
#include "BossFixture.h"

#include <algorithm>
#include <ostream>

#include "Collision.h"
#include "MyRandom.h"
#include "NpcTbl.h"

namespace bosstest
{
namespace
{

constexpr int kHomeX = 219 * 0x2000;
constexpr int kHomeY = 16 * 0x2000;
constexpr int kShotType = 48;
constexpr int kRandomSeed = 12345;

bool Has(const std::vector<std::string> &lines, const std::string &line)
{
	return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The newest alive NPC in the debris slots, or null.
const NPCHAR *LastSpawned()
{
	const NPCHAR *last = nullptr;
	for (int slot = NPC_DEBRIS_FIRST_SLOT; slot < NPC_MAX; ++slot)
		if (gNPC[slot].state & STATE_ALIVE)
			last = &gNPC[slot];
	return last;
}

class BurrowerTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		msvc_srand(kRandomSeed);
		InitBossChar(1);
		ActBossChar(); // the set-up frame
		ClearCalls();
	}

	static NPCHAR &Body() { return gBoss[0]; }

	// One frame of the boss as the action frame runs it.
	static void Frame() { ActBossChar(); }

	// Frames until part 0's state differs from `state`; the frames run.
	static int RunWhile(int state, int limit = 1000)
	{
		int frames = 0;
		while (Body().action_no == state && frames < limit)
		{
			Frame();
			++frames;
		}
		return frames;
	}

	// The fight started and run until the frame that enters `state`.
	static void RunInto(int state)
	{
		if (Body().action_no == 0)
			SetBossCharActNo(20);
		for (int frames = 0; Body().action_no != state && frames < 2000; ++frames)
			Frame();
		ASSERT_EQ(Body().action_no, state);
	}

	// A live bullet of weapon `weapon` (kinds 3w-2 .. 3w).
	static void WeaponBullet(int weapon)
	{
		BULLET &bul = gBul[0];
		memset(&bul, 0, sizeof(bul));
		bul.state = STATE_ALIVE;
		bul.bullet_code = weapon * 3 - 2;
		bul.x = bul.y = 0x100;
	}
};

TEST_F(BurrowerTest, SetUpPlacesEveryPartAndRepeatsUntilTheScriptStarts)
{
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 0);
	EXPECT_EQ(body.x, kHomeX);
	EXPECT_EQ(body.y, kHomeY);
	EXPECT_EQ(body.target_x, kHomeX);
	EXPECT_EQ(body.target_y, kHomeY);
	ExpectBox(body.hit_box, {0x1000, 0x3000, 0x1000, 0x2000}, "body hit");
	ExpectBox(body.view_box, {0x5000, 0x5000, 0x5000, 0x2000}, "body view");
	EXPECT_EQ(body.attr_bits, 0x8208);
	EXPECT_EQ(body.life, 400);
	EXPECT_EQ(body.exp, 1);
	EXPECT_EQ(body.hurt_sound, 52);
	EXPECT_EQ(body.event_no, 210);
	EXPECT_EQ(body.size_class, 3);
	ExpectRect(body.rect, {0, 0, 80, 56}, "body closed");

	struct PartCase
	{
		int part;
		int x, y;
		int direction;
		unsigned short attr;
		SIDE_BOX hit, view;
		RECT rect;
		int action;
	};
	const int strut_y = (kHomeY - 0x1000 + kHomeY) / 2;
	const PartCase cases[] = {
		{1, kHomeX - 0x2000, strut_y, 0, 0x08, {0, 0, 0, 0}, {0x1800, 0x1000, 0x1800, 0x1000}, {80, 56, 104, 72}, 0},
		{2, kHomeX + 0x2000, strut_y, 2, 0x08, {0, 0, 0, 0}, {0x1800, 0x1000, 0x1800, 0x1000}, {104, 56, 128, 72}, 0},
		{3, kHomeX - 0x2000, kHomeY, 0, 0x08, {0x1000, 0x1000, 0x1000, 0x1000}, {0x3000, 0x2000, 0x2000, 0x2000},
			{0, 56, 40, 88}, 1},
		{4, kHomeX + 0x2000, kHomeY, 2, 0x08, {0x1000, 0x1000, 0x1000, 0x1000}, {0x3000, 0x2000, 0x2000, 0x2000},
			{0, 88, 40, 120}, 1},
		{5, kHomeX, kHomeY, 0, 0x09, {0x2800, 0x4800, 0x2800, 0x2000}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1}};
	for (const PartCase &c : cases)
	{
		SCOPED_TRACE("part " + std::to_string(c.part));
		const NPCHAR &part = gBoss[c.part];
		EXPECT_EQ(part.state, STATE_ALIVE);
		EXPECT_EQ(part.x, c.x);
		EXPECT_EQ(part.y, c.y);
		EXPECT_EQ(part.direction, c.direction);
		EXPECT_EQ(part.attr_bits, c.attr);
		ExpectBox(part.hit_box, c.hit, "hit");
		ExpectBox(part.view_box, c.view, "view");
		ExpectRect(part.rect, c.rect, "rect");
		EXPECT_EQ(part.action_no, c.action);
		EXPECT_EQ(part.life, 0);
	}
	EXPECT_EQ(gBoss[3].hurt_sound, 52);
	EXPECT_EQ(gBoss[4].hurt_sound, 52);

	// The set-up holds until the script moves on: life lost is given back.
	Body().life = 100;
	Body().x += 0x4000;
	Frame();
	EXPECT_EQ(Body().life, 400);
	EXPECT_EQ(Body().x, kHomeX);
}

// The first phase, frame by frame from the script's state 20: the frame
// (counted from the start) on which each state begins and what it does then.
TEST_F(BurrowerTest, FirstPhaseRunsThroughItsStatesOnTime)
{
	struct Step
	{
		int frame;
		int state;
		int y;                          // the body's y after that frame
		std::vector<std::string> calls; // some of the calls of that frame
	};
	const Step steps[] = {{48, 40, kHomeY - 48 * 0x200, {"sound 26 1"}},
		{96, 50, kHomeY - 48 * 0x200, {"sound 102 1"}}, {105, 60, kHomeY - 48 * 0x200, {}},
		{305, 70, kHomeY - 48 * 0x200, {"sound 102 1"}}, {314, 80, kHomeY - 48 * 0x200, {"sound 102 0", "sound 12 1"}},
		{362, 90, kHomeY - 48 * 0x200, {}}, {410, 100, kHomeY, {"sound 26 1"}}, {530, 30, kHomeY, {}},
		{578, 40, kHomeY - 48 * 0x200, {}}};

	SetBossCharActNo(20);
	Frame(); // 20 goes on into the rise at once
	ASSERT_EQ(Body().action_no, 30);
	int frame = 1;
	for (const Step &step : steps)
	{
		SCOPED_TRACE("state " + std::to_string(step.state));
		const int from = Body().action_no;
		ClearCalls();
		frame += RunWhile(from);
		EXPECT_EQ(frame, step.frame);
		EXPECT_EQ(Body().action_no, step.state);
		EXPECT_EQ(Body().action_wait, step.state == 70 ? 200 : 0); // 70 keeps the wait
		EXPECT_EQ(Body().y, step.y);
		for (const std::string &call : step.calls)
			EXPECT_TRUE(Has(Calls(), call)) << call;
		switch (step.state)
		{
		case 50:
			EXPECT_EQ(gBoss[5].hit_box.top, 0x2000);
			EXPECT_EQ(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
			break;
		case 60:
			EXPECT_EQ(Body().counter2, 3);
			ExpectRect(Body().rect, {80, 0, 160, 56}, "mouth open");
			EXPECT_NE(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
			EXPECT_EQ(Body().hit_box.front, 0x2000);
			EXPECT_EQ(Body().hit_box.back, 0x2000);
			break;
		case 80:
			EXPECT_EQ(Body().counter2, 0);
			EXPECT_EQ(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
			EXPECT_EQ(Body().hit_box.front, 0x3000);
			EXPECT_EQ(Body().hit_box.back, 0x3000);
			EXPECT_EQ(gBoss[5].hit_box.top, 0x4800);
			EXPECT_EQ(Body().contact_damage, 0);
			break;
		case 30:
			EXPECT_GE(Body().x, kHomeX - 64 * 0x200);
			EXPECT_LE(Body().x, kHomeX + 64 * 0x200);
			break;
		}
	}
	// The legs stayed at the body's height through the whole phase.
	EXPECT_EQ(gBoss[3].y, Body().y);
	EXPECT_EQ(gBoss[3].attr_bits & NPC_ATTR_NO_MAP, NPC_ATTR_NO_MAP);
}

// The mouth's pictures while it opens and closes; it bites on its last step.
TEST_F(BurrowerTest, MouthStepsEveryThirdFrameAndBitesAsItCloses)
{
	RunInto(50);
	const int opening[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
	for (int counter : opening)
	{
		EXPECT_EQ(Body().counter2, counter);
		Frame();
	}
	RunInto(70);
	const int closing[][2] = {{3, 0}, {3, 0}, {2, 0}, {2, 0}, {2, 0}, {1, 20}, {1, 20}, {1, 20}};
	for (const auto &step : closing)
	{
		Frame();
		EXPECT_EQ(Body().counter2, step[0]);
		EXPECT_EQ(Body().contact_damage, step[1]);
	}
	Frame();
	EXPECT_EQ(Body().action_no, 80);
	EXPECT_EQ(Body().contact_damage, 0);
}

// Twenty shots, on every third frame from the 21st to the 78th of the
// spitting, each with the two draws in the order given.
TEST_F(BurrowerTest, SpittingShootsTwentyShotsWithTheirDraws)
{
	RunInto(60);
	std::vector<int> spit_frames;
	for (int wait = 1; wait <= 199; ++wait)
	{
		// The draws this frame should make, from a copy of the generator.
		const unsigned int seed = static_cast<unsigned int>(wait * 7919);
		msvc_srand(seed);
		const int r = Random(0, 9);
		const int vx = Random(-256, 256);
		msvc_srand(seed);
		const int before = CountNpcs(kShotType);
		ClearCalls();
		Frame();
		ASSERT_EQ(Body().action_wait, wait);
		if (CountNpcs(kShotType) == before)
			continue;
		spit_frames.push_back(wait);
		const NPCHAR *shot = LastSpawned();
		ASSERT_NE(shot, nullptr);
		EXPECT_EQ(shot->npc_code, kShotType);
		EXPECT_EQ(shot->x, Body().x);
		EXPECT_EQ(shot->y, Body().y - 0x2000);
		EXPECT_EQ(shot->vx, vx);
		EXPECT_EQ(shot->vy, -0x333);
		EXPECT_EQ(shot->direction, r > 7 ? FACING_RIGHT : FACING_LEFT);
		EXPECT_TRUE(Has(Calls(), "sound 39 1"));
	}
	std::vector<int> want;
	for (int wait = 21; wait <= 78; wait += 3)
		want.push_back(wait);
	EXPECT_EQ(spit_frames, want);
	EXPECT_EQ(CountNpcs(kShotType), 20);
	Frame();
	EXPECT_EQ(Body().action_no, 70);
	EXPECT_EQ(Body().action_wait, 200); // the wait is kept
}

// A bullet of weapon 6 on screen shuts the mouth at once; other weapons do
// not.
TEST_F(BurrowerTest, WeaponSixBulletCutsTheMouthShort)
{
	struct Case
	{
		int weapon;
		int state_after;
	};
	const Case cases[] = {{6, 70}, {5, 60}, {7, 60}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("weapon " + std::to_string(c.weapon));
		SetUp();
		RunInto(60);
		Frame();
		WeaponBullet(c.weapon);
		Frame();
		EXPECT_EQ(Body().action_no, c.state_after);
		InitBullet();
	}
}

// The second phase begins at the end of a rise whose life is 280 or less.
TEST_F(BurrowerTest, LegsComeOutAtTheEndOfARiseAtTheThreshold)
{
	struct Case
	{
		int life;
		int state;
	};
	const Case cases[] = {{400, 40}, {281, 40}, {280, 110}, {1, 110}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("life " + std::to_string(c.life));
		SetUp();
		SetBossCharActNo(20);
		Frame();
		Body().life = c.life;
		RunWhile(30);
		EXPECT_EQ(Body().action_no, c.state);
		const bool legs = c.state == 110;
		for (int leg : {3, 4})
		{
			EXPECT_EQ(gBoss[leg].action_no, legs ? 3 : 1);
			EXPECT_EQ((gBoss[leg].attr_bits & NPC_ATTR_NO_MAP) == 0, legs);
		}
		EXPECT_EQ((Body().attr_bits & NPC_ATTR_NO_MAP) == 0, legs);
		EXPECT_EQ((Body().attr_bits & NPC_ATTR_SHOOTABLE) != 0, legs);
		if (legs)
		{
			EXPECT_EQ(gBoss[5].hit_box.top, 0x2000);
		}
	}

	// Life lost while the body spits or is down waits for the next rise.
	SetUp();
	RunInto(60);
	Body().life = 200;
	RunInto(100);
	RunInto(30);
	EXPECT_EQ(RunWhile(30), 48);
	EXPECT_EQ(Body().action_no, 110);
}

// The legs hang halfway toward their rest height each frame.
TEST_F(BurrowerTest, HangingLegsMoveHalfwayToTheirRest)
{
	SetBossCharActNo(20);
	Frame();
	Body().life = 280;
	RunWhile(30);
	ASSERT_EQ(gBoss[3].action_no, 3);
	const int rest = Body().y + 0x3000;
	int y = gBoss[3].y;
	for (int frame = 0; frame < 4; ++frame)
	{
		Frame();
		y += (rest - y) / 2;
		for (int leg : {3, 4})
		{
			EXPECT_EQ(gBoss[leg].target_y, rest);
			EXPECT_EQ(gBoss[leg].y, y);
			EXPECT_EQ(gBoss[leg].anim_frame, 1); // in the air, above its rest
		}
		EXPECT_EQ(gBoss[1].y, (Body().y - 0x1000 + y) / 2);
		EXPECT_EQ(gBoss[3].x, Body().x - 0x2000);
		EXPECT_EQ(gBoss[4].x, Body().x + 0x2000);
	}
	gBoss[3].hit_flags = HIT_FLOOR;
	Frame();
	EXPECT_EQ(gBoss[3].anim_frame, 0);
	ExpectRect(gBoss[3].rect, {0, 56, 40, 88}, "leg on the floor");
	ExpectRect(gBoss[4].rect, {40, 88, 80, 120}, "leg in the air");
}

// The second phase: the mouth opens, five shots and a closing shot, the jump
// toward the player and the landing.
TEST_F(BurrowerTest, SecondPhaseShootsJumpsAndLands)
{
	struct Case
	{
		int player_dx; // the player's x from the body's
		int vx_before;
		int vx;
	};
	const Case cases[] = {{0x4000, 0, 0x100}, {-0x4000, 0, -0x100}, {0, 0x77, 0x77}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("player dx " + std::to_string(c.player_dx));
		SetUp();
		SetBossCharActNo(20);
		Frame();
		Body().life = 280;
		RunWhile(30);
		ASSERT_EQ(Body().action_no, 110);
		EXPECT_EQ(RunWhile(110), 9);
		EXPECT_EQ(Body().action_no, 120);
		std::vector<int> shots;
		for (int wait = 1; Body().action_no == 120; ++wait)
		{
			const int before = CountNpcs(kShotType);
			Frame();
			if (CountNpcs(kShotType) > before)
			{
				shots.push_back(wait);
				EXPECT_EQ(LastSpawned()->direction, 0);
				EXPECT_EQ(LastSpawned()->vy, -0x333);
				EXPECT_GE(LastSpawned()->vx, -341);
				EXPECT_LE(LastSpawned()->vx, 341);
			}
		}
		EXPECT_EQ(shots, (std::vector<int>{5, 10, 15, 20, 25, 50}));
		EXPECT_EQ(Body().action_no, 130);
		gMC.x = Body().x + c.player_dx;
		Body().vx = c.vx_before;
		ClearCalls();
		EXPECT_EQ(RunWhile(130), 9);
		EXPECT_EQ(Body().action_no, 140);
		EXPECT_EQ(Body().vy, -0x5FF);
		EXPECT_EQ(Body().vx, c.vx);
		EXPECT_NE(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(gBoss[5].hit_box.top, 0x4800);
		EXPECT_TRUE(Has(Calls(), "sound 12 1"));
		EXPECT_TRUE(Has(Calls(), "sound 25 1"));
		EXPECT_TRUE(Has(Calls(), "sound 102 0"));

		// In the air: gravity 0x24, capped at 0x5FF.
		const int x = Body().x;
		const int y = Body().y;
		Frame();
		EXPECT_EQ(Body().vy, -0x5FF + 0x24);
		EXPECT_EQ(Body().x, x + c.vx);
		EXPECT_EQ(Body().y, y - 0x5FF + 0x24);
		Body().vy = 0x5F0;
		Frame();
		EXPECT_EQ(Body().vy, 0x5FF);

		// Falling onto a player who stands: the block crushes.
		gMC.hit_flags = HIT_FLOOR;
		Frame();
		EXPECT_EQ(gBoss[5].contact_damage, 20);
		gMC.hit_flags = 0;
		Frame();
		EXPECT_EQ(gBoss[5].contact_damage, 0);
		gMC.hit_flags = HIT_FLOOR;
		Body().vy = -0x100; // rising: no crush
		Frame();
		EXPECT_EQ(gBoss[5].contact_damage, 0);

		// The landing.
		gMC.hit_flags = HIT_FLOOR;
		Body().vy = 0x100;
		Body().hit_flags = HIT_FLOOR;
		ClearCalls();
		Frame();
		EXPECT_EQ(Body().action_no, 110);
		EXPECT_EQ(Body().counter1, 0);
		EXPECT_EQ(gBoss[5].hit_box.top, 0x2000);
		EXPECT_EQ(gBoss[5].contact_damage, 0);
		EXPECT_TRUE(Has(Calls(), "sound 26 1"));
		EXPECT_TRUE(Has(Calls(), "sound 12 1"));
		Body().hit_flags = 0;
		gMC.hit_flags = 0;
		gMC.x = 0;
	}
}

// A bullet that takes the last life starts event 210; the next frame the
// body begins to die, its shots go up in smoke, and after the burst every
// part is gone.
TEST_F(BurrowerTest, DeathStartsTheEventAndClearsEveryPart)
{
	RunInto(60);
	for (int frame = 0; frame < 30; ++frame)
		Frame();
	ASSERT_GT(CountNpcs(kShotType), 0);
	Body().life = 3;
	Body().contact_damage = 20;
	gBoss[5].contact_damage = 20;
	BULLET &bul = gBul[1];
	memset(&bul, 0, sizeof(bul));
	bul.state = STATE_ALIVE;
	bul.bullet_code = 4;
	bul.x = Body().x;
	bul.y = Body().y;
	bul.damage = 5;
	bul.hits_left = 1;
	bul.enemy_w = bul.enemy_h = 0x400;
	ClearCalls();
	HitBossBullet();
	EXPECT_EQ(Body().life, 0);
	EXPECT_TRUE(Has(Calls(), "event 210"));

	Frame();
	EXPECT_EQ(Body().action_no, 150);
	EXPECT_EQ(Body().contact_damage, 0);
	EXPECT_EQ(gBoss[5].contact_damage, 0);
	EXPECT_EQ(CountNpcs(kShotType), 0);

	// 101 frames of smoke: one puff a frame (offset b drawn before a), the
	// hurt sound every twelfth.
	for (int wait = 1; wait <= 101; ++wait)
	{
		msvc_srand(static_cast<unsigned int>(wait));
		const int b = Random(-48, 24);
		const int a = Random(-48, 48);
		msvc_srand(static_cast<unsigned int>(wait));
		ClearCalls();
		Frame();
		const std::string puff = "smoke " + std::to_string(Body().x + a * 0x200) + " " + std::to_string(Body().y + b * 0x200) + " 1 1";
		EXPECT_TRUE(Has(Calls(), puff)) << wait;
		EXPECT_EQ(Has(Calls(), "sound 52 1"), wait % 12 == 0) << wait;
	}
	EXPECT_EQ(Body().action_no, 160);
	EXPECT_TRUE(Has(Calls(), "sound 35 1"));
	for (int frame = 0; frame < 50; ++frame)
		Frame();
	for (int part = 0; part < 6; ++part)
		EXPECT_NE(gBoss[part].state & STATE_ALIVE, 0) << part;
	Frame();
	for (int part = 0; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;
	Frame(); // nothing runs any more
	EXPECT_EQ(gBoss[0].state, 0);
}

} // namespace
} // namespace bosstest
