// Boss 5, the swimmer: its set-up, the release of the small swimmers, the
// passes to the right and to the left with the bolts of the long leftward
// ones, the hurt blink, the bullet that starts its death event and the death
// that the event's state starts.
#include "BossFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Frame.h"
#include "MyRandom.h"

namespace bosstest
{
namespace
{

constexpr int kStartX = 0x14000;
constexpr int kStartY = 0x10000;
constexpr int kSwimmer = 197;
constexpr int kBolt = 198;
constexpr int kBlock = 271;
constexpr int kBlockSource = 272;
constexpr int kSmoke = 4;
constexpr int kPlayerY = 0xE000;

bool Has(const std::vector<std::string> &lines, const std::string &line)
{
	return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SwimmerTest : public SpawningBossTest
{
protected:
	void SetUp() override
	{
		SpawningBossTest::SetUp();
		memset(&gFrame, 0, sizeof(gFrame));
		gMC.x = 0xC000;
		gMC.y = kPlayerY;
		msvc_srand(4321);
		InitBossChar(5);
		ClearCalls();
	}

	static NPCHAR &Body() { return gBoss[0]; }

	// One frame of the boss as the action frame runs it.
	static void Frame() { ActBossChar(); }

	// Frames until part 0 is in `state`.
	static void RunInto(int state)
	{
		for (int frames = 0; Body().action_no != state && frames < 3000; ++frames)
			Frame();
		ASSERT_EQ(Body().action_no, state);
	}

	// The body in the middle of a pass, far from both of its ends.
	static void MidPass(int direction, int wait)
	{
		RunInto(251);
		NPCHAR &body = Body();
		body.direction = direction;
		body.x = body.target_x = 0x40000;
		body.y = body.target_y = kPlayerY;
		body.vx = body.vy = 0;
		body.action_wait = wait;
	}
};

// The first frame sets the body up and moves on to the release at once,
// without the script.
TEST_F(SwimmerTest, SetUpPlacesTheBodyAndStartsTheFightByItself)
{
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 100);
	EXPECT_EQ(body.x, kStartX);
	EXPECT_EQ(body.y, kStartY);
	ExpectBox(body.hit_box, {0x2000, 0x1400, 0x2000, 0x1400}, "hit");
	ExpectBox(body.view_box, {0x5000, 0x1800, 0x3000, 0x1800}, "view");
	EXPECT_EQ(body.hurt_sound, 54);
	EXPECT_EQ(body.attr_bits, 0x8228);
	EXPECT_EQ(body.contact_damage, 10);
	EXPECT_EQ(body.event_no, 1000);
	EXPECT_EQ(body.life, 400);
	EXPECT_EQ(body.exp, 1);
	EXPECT_EQ(body.size_class, 3);
	EXPECT_EQ(body.direction, FACING_RIGHT);
	ExpectRect(body.rect, {0, 0, 64, 24}, "frame 0");
	for (int part = 1; part < BOSS_MAX; ++part)
		EXPECT_EQ(gBoss[part].state, 0) << part;

	Frame();
	EXPECT_EQ(body.action_no, 101);
	EXPECT_EQ(body.action_wait, 1);
	EXPECT_EQ(body.attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(body.x, kStartX);
	EXPECT_EQ(body.y, kStartY);
}

// The release: a swimmer on every wait that is a multiple of 4 and one more
// as the wait passes 50, each at a random tile (the row drawn first) with
// no speed and direction 0; then the pass begins with the wait kept.
TEST_F(SwimmerTest, ReleaseLetsThirteenSwimmersGoThenStartsAPass)
{
	RunInto(101);
	std::vector<int> release_waits;
	for (int wait = 2; wait <= 51; ++wait)
	{
		const unsigned int seed = static_cast<unsigned int>(wait * 131);
		msvc_srand(seed);
		const int row = Random(2, 13);
		const int column = Random(15, 18);
		msvc_srand(seed);
		const size_t before = NpcsOf(kSwimmer).size();
		Frame();
		ASSERT_EQ(Body().action_wait, wait);
		const std::vector<const NPCHAR *> swimmers = NpcsOf(kSwimmer);
		if (swimmers.size() == before)
			continue;
		release_waits.push_back(wait);
		ASSERT_EQ(swimmers.size(), before + 1);
		const NPCHAR *s = swimmers.back();
		EXPECT_EQ(s->x, column * 0x2000) << wait;
		EXPECT_EQ(s->y, row * 0x2000) << wait;
		EXPECT_EQ(s->vx, 0);
		EXPECT_EQ(s->vy, 0);
		EXPECT_EQ(s->direction, 0);
		EXPECT_GE(s - gNPC, NPC_DEBRIS_FIRST_SLOT);
	}
	const std::vector<int> want = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 51};
	EXPECT_EQ(release_waits, want);
	EXPECT_EQ(Body().action_no, 250);
	EXPECT_EQ(Body().action_wait, 51);
	EXPECT_EQ(Body().attr_bits & NPC_ATTR_SHOOTABLE, 0);
}

// The first frame of a pass: the start at the edge it faces (rightward at
// the player's height, leftward at a random row), the target there, the
// two speeds drawn (vy first), shootable, and the pass's first step.
TEST_F(SwimmerTest, PassStartsAtItsEdgeAndTakesItsFirstStep)
{
	struct Case
	{
		int direction;
		int start_x;
		int target_dx;
	};
	const Case cases[] = {{FACING_RIGHT, 0x1E000, 0x400}, {FACING_LEFT, 0x5A000, -0x200}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("direction " + std::to_string(c.direction));
		SetUp();
		RunInto(250);
		Body().direction = c.direction;
		msvc_srand(99);
		const int row = c.direction == FACING_LEFT ? Random(2, 13) : 0;
		const int vy0 = Random(-0x200, 0x200);
		const int vx0 = Random(-0x200, 0x200);
		msvc_srand(99);
		const int start_y = c.direction == FACING_LEFT ? row * 0x2000 : kPlayerY;
		Frame();
		const NPCHAR &body = Body();
		EXPECT_EQ(body.action_no, 251);
		EXPECT_EQ(body.action_wait, c.direction == FACING_LEFT ? 52 : 51); // only leftward counts on
		EXPECT_NE(body.attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(body.target_x, c.start_x + c.target_dx);
		// Leftward, the target's height steps 0x200 toward the player's.
		const int target_y = c.direction == FACING_LEFT ? start_y + (start_y < kPlayerY ? 0x200 : -0x200) : start_y;
		EXPECT_EQ(body.target_y, target_y);
		const int vx = vx0 + (c.start_x < body.target_x ? 8 : -8);
		const int vy = std::max(-0x200, std::min(0x200, vy0 + (start_y < target_y ? 8 : -8)));
		EXPECT_EQ(body.vx, vx);
		EXPECT_EQ(body.vy, vy);
		EXPECT_EQ(body.x, c.start_x + vx);
		EXPECT_EQ(body.y, start_y + vy);
	}
}

// A whole cycle from the set-up: the first pass runs rightward at the
// player's height and fires nothing; it turns left past 0x5A000 and goes back
// to the release; the next pass runs leftward, fires its three bolts, and
// turns right short of 0x22000. On the passes vy keeps within 0x200 but vx
// goes past it.
TEST_F(SwimmerTest, PassesAlternateAndOnlyTheLongLeftwardOneFires)
{
	struct PassCase
	{
		int direction;
		int bolts;
		int turn_direction;
	};
	const PassCase passes[] = {{FACING_RIGHT, 0, FACING_LEFT}, {FACING_LEFT, 3, FACING_RIGHT}, {FACING_RIGHT, 0, FACING_LEFT}};
	for (const PassCase &p : passes)
	{
		SCOPED_TRACE("pass direction " + std::to_string(p.direction));
		RunInto(251);
		EXPECT_EQ(Body().direction, p.direction);
		int bolts = 0;
		int max_vx = 0;
		int max_vy = 0;
		int frames = 0;
		int last_x = Body().x;
		while (Body().action_no == 251 && frames < 3000)
		{
			ClearCalls();
			const size_t before = NpcsOf(kBolt).size();
			last_x = Body().x;
			Frame();
			++frames;
			bolts += static_cast<int>(NpcsOf(kBolt).size() - before);
			if (NpcsOf(kBolt).size() > before)
			{
				EXPECT_TRUE(Has(Calls(), "sound 39 1"));
			}
			max_vx = std::max(max_vx, std::abs(Body().vx));
			max_vy = std::max(max_vy, std::abs(Body().vy));
		}
		EXPECT_EQ(Body().action_no, 100);
		EXPECT_EQ(Body().direction, p.turn_direction);
		EXPECT_EQ(bolts, p.bolts);
		EXPECT_LE(max_vy, 0x200);
		EXPECT_GT(max_vx, 0x200);
		if (p.direction == FACING_RIGHT)
		{
			EXPECT_LE(last_x, 0x5A000);
			EXPECT_GT(Body().x, 0x5A000);
		}
		else
		{
			EXPECT_GE(last_x, 0x22000);
			EXPECT_LT(Body().x, 0x22000);
			EXPECT_GT(frames, 300);
		}
		for (const NPCHAR *bolt : NpcsOf(kBolt))
			EXPECT_EQ(bolt->direction, FACING_RIGHT);
		InitNpChar();
	}
}

// The bolt check of a pass: the wait counts on, and a bolt leaves when its
// value before the count was 299, 309 or 319, from (x + 0x1400, y + 0x200)
// after the move, its speed drawn vy first, each in -3..3 and -3..0 pixels.
// Leftward the check runs every frame of the pass; rightward only on the
// frame it turns.
TEST_F(SwimmerTest, BoltsLeaveOnTheirThreeWaits)
{
	struct Case
	{
		int direction;
		bool turning; // placed just short of the rightward end
		int wait;
		bool bolt;
		int wait_after;
	};
	const Case cases[] = {{FACING_LEFT, false, 298, false, 299}, {FACING_LEFT, false, 299, true, 300},
		{FACING_LEFT, false, 300, false, 301}, {FACING_LEFT, false, 309, true, 310},
		{FACING_LEFT, false, 319, true, 320}, {FACING_LEFT, false, 320, false, 321},
		{FACING_RIGHT, false, 299, false, 299}, {FACING_RIGHT, true, 299, true, 300},
		{FACING_RIGHT, true, 51, false, 52}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("direction " + std::to_string(c.direction) + " wait " + std::to_string(c.wait));
		SetUp();
		MidPass(c.direction, c.wait);
		if (c.turning)
		{
			Body().x = 0x5A000 - 0x100;
			Body().vx = 0x200;
			Body().target_x = 0x60000;
		}
		msvc_srand(7);
		const int vy = Random(-3, 3);
		const int vx = Random(-3, 0);
		msvc_srand(7);
		ClearCalls();
		Frame();
		EXPECT_EQ(Body().action_wait, c.wait_after);
		const std::vector<const NPCHAR *> bolts = NpcsOf(kBolt);
		EXPECT_EQ(Has(Calls(), "sound 39 1"), c.bolt);
		ASSERT_EQ(bolts.size(), c.bolt ? 1u : 0u);
		if (!c.bolt)
			continue;
		const NPCHAR *bolt = bolts.front();
		EXPECT_EQ(bolt->x, Body().x + 0x1400);
		EXPECT_EQ(bolt->y, Body().y + 0x200);
		EXPECT_EQ(bolt->vx, vx * 0x200);
		EXPECT_EQ(bolt->vy, vy * 0x200);
		EXPECT_EQ(bolt->direction, FACING_RIGHT);
		EXPECT_GE(bolt - gNPC, NPC_DEBRIS_FIRST_SLOT);
	}
}

// A pass steers at its moving target: across by 8 a frame toward it with no
// limit, up and down by 8 clamped to 0x200 (level with it counts as past
// it); the leftward target hunts the player's height 0x200 a frame.
TEST_F(SwimmerTest, PassSteersAtItsTargetWithOnlyTheVerticalSpeedLimited)
{
	struct Case
	{
		int direction;
		int x, target_x, vx;
		int y, target_y, vy;
		int player_y;
		int want_target_x, want_target_y, want_vx, want_vy;
	};
	const Case cases[] = {
		{FACING_RIGHT, 0x30000, 0x40000, 0x900, 0x8000, 0x9000, 0x1FC, kPlayerY, 0x40400, 0x9000, 0x908, 0x200},
		{FACING_RIGHT, 0x40000, 0x30000, -0x900, 0x9000, 0x8000, -0x1FC, kPlayerY, 0x30400, 0x8000, -0x908, -0x200},
		{FACING_LEFT, 0x40000, 0x40000, 0, 0x8000, 0x8000, 0, 0xA000, 0x3FE00, 0x8200, -8, 8},
		{FACING_LEFT, 0x40000, 0x50000, 0x1000, 0x8000, 0xA000, -0x200, 0x6000, 0x4FE00, 0x9E00, 0x1008, -0x1F8},
		// Level with its target (after the target's step) it slows by 8 each
		// way; a leftward target level with the player's height rises.
		{FACING_RIGHT, 0x40400, 0x40000, 0, 0x9000, 0x9000, 0, kPlayerY, 0x40400, 0x9000, -8, -8},
		{FACING_LEFT, 0x40000, 0x40200, 0, 0x9E00, 0xA000, 0, 0xA000, 0x40000, 0x9E00, -8, -8}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE("direction " + std::to_string(c.direction) + " x " + std::to_string(c.x));
		SetUp();
		MidPass(c.direction, 100);
		NPCHAR &body = Body();
		gMC.y = c.player_y;
		body.x = c.x;
		body.target_x = c.target_x;
		body.vx = c.vx;
		body.y = c.y;
		body.target_y = c.target_y;
		body.vy = c.vy;
		Frame();
		EXPECT_EQ(body.action_no, 251);
		EXPECT_EQ(body.target_x, c.want_target_x);
		EXPECT_EQ(body.target_y, c.want_target_y);
		EXPECT_EQ(body.vx, c.want_vx);
		EXPECT_EQ(body.vy, c.want_vy);
		EXPECT_EQ(body.x, c.x + c.want_vx);
		EXPECT_EQ(body.y, c.y + c.want_vy);
	}
}

// Frames: every third frame of a pass the next of the eight; while hurt, the
// list 24 pixels lower on two frames of every four; frame 8 the same in both.
TEST_F(SwimmerTest, PassAnimatesAndTheHurtBlinkShowsTheLowerRow)
{
	RunInto(251);
	Body().anim_frame = 0;
	Body().anim_wait = 0;
	const RECT normal[] = {{0, 0, 64, 24}, {64, 0, 128, 24}, {128, 0, 192, 24}, {64, 0, 128, 24}, {0, 0, 64, 24},
		{192, 0, 256, 24}, {256, 0, 320, 24}, {192, 0, 256, 24}};
	for (int step = 0; step < 24; ++step)
	{
		Frame();
		const int frame = (step + 1) / 3 % 8;
		EXPECT_EQ(Body().anim_frame, frame) << step;
		ExpectRect(Body().rect, normal[frame], "pass frame");
	}

	// Hurt: two frames in the lower row, two in the upper, in turn.
	std::vector<bool> lower;
	Body().hurt_timer = 100;
	for (int i = 0; i < 12; ++i)
	{
		Frame();
		const RECT want = normal[Body().anim_frame];
		const RECT &got = Body().rect;
		EXPECT_EQ(got.left, want.left);
		EXPECT_TRUE(got.top == want.top || got.top == want.top + 24) << i;
		EXPECT_EQ(got.bottom - got.top, 24);
		lower.push_back(got.top == want.top + 24);
	}
	int lower_count = 0;
	for (size_t i = 0; i + 2 < lower.size(); ++i)
		EXPECT_NE(lower[i], lower[i + 2]) << i;
	for (bool b : lower)
		lower_count += b ? 1 : 0;
	EXPECT_EQ(lower_count, 6);

	// Not hurt: always the upper row.
	Body().hurt_timer = 0;
	Frame();
	EXPECT_EQ(Body().rect.top, 0);

	// The death frame is the same in both lists.
	SetBossCharActNo(1000);
	Body().hurt_timer = 100;
	for (int i = 0; i < 4; ++i)
	{
		Frame();
		ExpectRect(Body().rect, {256, 48, 320, 72}, "death frame");
	}
}

// The bullet that takes the last life starts event 1000.
TEST_F(SwimmerTest, LastLifeLostStartsEventThousand)
{
	RunInto(251);
	Body().life = 4;
	BULLET &bul = gBul[1];
	memset(&bul, 0, sizeof(bul));
	bul.state = STATE_ALIVE;
	bul.bullet_code = 4;
	bul.x = Body().x;
	bul.y = Body().y;
	bul.damage = 6;
	bul.hits_left = 1;
	bul.enemy_w = bul.enemy_h = 0x400;
	ClearCalls();
	HitBossBullet();
	EXPECT_EQ(Body().life, 0);
	EXPECT_TRUE(Has(Calls(), "event 1000"));
	EXPECT_NE(Body().state & STATE_ALIVE, 0); // the event ends it, not the bullet
}

// State 1000: harmless, frame 8, a quake of 20, 32 puffs (speeds drawn
// before offsets), the small swimmers and the blocks and their sources gone
// in smoke (the bolts stay); then it trembles away to the left, 0x200 a
// frame, with a puff every fourth frame.
TEST_F(SwimmerTest, DeathStateClearsTheHelpersAndSinksAwayLeft)
{
	RunInto(251);
	for (int i = 0; i < 20; ++i)
		Frame();
	InitNpChar();
	struct Helper
	{
		int type;
		bool stays;
	};
	const Helper helpers[] = {{kSwimmer, false}, {kBlock, false}, {kBlockSource, false}, {kBolt, true}, {kSwimmer, false}};
	// Each with a death sound of its own: removed with smoke, it plays.
	constexpr int kFirstSound = 60;
	for (size_t i = 0; i < sizeof(helpers) / sizeof(helpers[0]); ++i)
	{
		SetNpChar(helpers[i].type, 0x10000 + static_cast<int>(i) * 0x2000, 0x8000, 0, 0, 0, nullptr, 0x100);
		gNPC[NPC_DEBRIS_FIRST_SLOT + i].death_sound = kFirstSound + static_cast<int>(i);
	}
	Body().action_wait = 6; // the wait is kept into the sinking: 7 is no puff frame
	const int x0 = Body().x;
	const int y0 = Body().y;

	const unsigned int seed = 555;
	msvc_srand(seed);
	const int vy = Random(-128, 128) * 0x200;
	const int vx = Random(-128, 128) * 0x200;
	const int b = Random(-64, 64);
	const int a = Random(-128, 128);
	msvc_srand(seed);
	ClearCalls();
	SetBossCharActNo(1000);
	Frame();
	const NPCHAR &body = Body();
	EXPECT_EQ(body.action_no, 1001);
	EXPECT_EQ(body.attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(body.contact_damage, 0);
	EXPECT_EQ(body.anim_frame, 8);
	EXPECT_EQ(body.action_wait, 7);
	EXPECT_EQ(gFrame.quake, 20);
	EXPECT_EQ(body.target_x, x0 - 0x200);
	EXPECT_EQ(body.target_y, y0);
	EXPECT_LE(std::abs(body.x - body.target_x), 0x200);
	EXPECT_LE(std::abs(body.y - body.target_y), 0x200);

	const std::vector<const NPCHAR *> puffs = NpcsOf(kSmoke);
	EXPECT_EQ(puffs.size(), 32u);
	ASSERT_FALSE(puffs.empty());
	// The puffs come before the helpers go: the first takes the lowest slot
	// free then, after the helpers', and is the lowest of them.
	EXPECT_EQ(puffs.front()->x, x0 + a * 0x200);
	EXPECT_EQ(puffs.front()->y, y0 + b * 0x200);
	EXPECT_EQ(puffs.front()->vx, vx);
	EXPECT_EQ(puffs.front()->vy, vy);
	for (size_t i = 0; i < sizeof(helpers) / sizeof(helpers[0]); ++i)
	{
		const Helper &h = helpers[i];
		EXPECT_EQ(NpcsOf(h.type).empty(), !h.stays) << h.type;
		EXPECT_EQ(Has(Calls(), "sound " + std::to_string(kFirstSound + static_cast<int>(i)) + " 1"), !h.stays) << h.type;
	}

	// The sinking, frame by frame.
	for (int wait = 8; wait <= 40; ++wait)
	{
		const int target_x = body.target_x - 0x200;
		const size_t before = NpcsOf(kSmoke).size();
		Frame();
		EXPECT_EQ(body.action_no, 1001);
		EXPECT_EQ(body.action_wait, wait);
		EXPECT_EQ(body.target_x, target_x);
		EXPECT_EQ(body.target_y, y0);
		EXPECT_TRUE(body.x == target_x - 0x200 || body.x == target_x || body.x == target_x + 0x200);
		EXPECT_TRUE(body.y == y0 - 0x200 || body.y == y0 || body.y == y0 + 0x200);
		EXPECT_EQ(NpcsOf(kSmoke).size() - before, wait % 4 == 0 ? 1u : 0u) << wait;
	}
	EXPECT_NE(body.state & STATE_ALIVE, 0); // the script ends the fight
}

} // namespace
} // namespace bosstest
