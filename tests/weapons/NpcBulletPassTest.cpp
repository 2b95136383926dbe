// The NPC bullet pass against the plain pass it replaces: every NPC in slot
// order against every live bullet in slot order, each pair through
// HitNpCharWithBullet. Seeded random worlds (crowded boxes on a coarse grid
// so that edges meet exactly, every attribute and state bit, lives at and
// around 0, bullets spread from one spot to far corners, all 64 slots used)
// run both passes from copies of the same world, frame after frame, and
// everything either pass can touch is compared after each frame: every NPC,
// bullet and caret record, the player, the NPC flags, the value views, the
// script's start, the random generator and, with the spies on, the calls in
// their order (sounds, carets, spawns, events, removals).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Bullet.h"
#include "Caret.h"
#include "Flags.h"
#include "Game.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "NpcHit.h"
#include "TextScr.h"
#include "ValueView.h"
#include "WeaponSpySupport.h"

namespace
{

// The pass as it stood before the broad phase: every pair is tested.
void PlainHitNpCharBullet()
{
	for (int n = 0; n < NPC_MAX; ++n)
	{
		NPCHAR &npc = gNPC[n];
		const unsigned short attr = npc.attr_bits;
		const bool talks = (attr & NPC_ATTR_SHOOTABLE) && (attr & NPC_ATTR_CHECKABLE);
		if (!(npc.state & STATE_ALIVE) || talks)
			continue;
		for (int b = 0; b < BULLET_MAX; ++b)
		{
			const bool live = (gBul[b].state & STATE_ALIVE) && gBul[b].damage != -1;
			if (live && (attr & (NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS)))
				HitNpCharWithBullet(npc, gBul[b]);
		}
		if (npc.state & NPC_STATE_KILLED)
			LoseNpChar(&npc, true);
	}
}

// Everything the pass reads or writes.
struct World
{
	NPCHAR npc[NPC_MAX];
	BULLET bul[BULLET_MAX];
	CARET crt[CARET_MAX];
	MYCHAR mc;
	unsigned char flags[NPC_FLAG_COUNT / 8];
	VALUEVIEW_ENTRY vv[VALUE_VIEW_MAX];
	int vv_index;
	int game_flags;
	unsigned char ts_mode;
	int ts_read_pos;
	int ts_wait;
};

void Capture(World &world)
{
	memcpy(world.npc, gNPC, sizeof(gNPC));
	memcpy(world.bul, gBul, sizeof(gBul));
	memcpy(world.crt, gCrt, sizeof(gCrt));
	memcpy(&world.mc, &gMC, sizeof(gMC));
	memcpy(world.flags, gFlagNPC, sizeof(gFlagNPC));
	memcpy(world.vv, gVV, sizeof(gVV));
	world.vv_index = gVVIndex;
	world.game_flags = g_GameFlags;
	world.ts_mode = gTS.mode;
	world.ts_read_pos = gTS.read_pos;
	world.ts_wait = gTS.wait;
}

void Restore(const World &world)
{
	memcpy(gNPC, world.npc, sizeof(gNPC));
	memcpy(gBul, world.bul, sizeof(gBul));
	memcpy(gCrt, world.crt, sizeof(gCrt));
	SyncNpCharFreeSlots();
	SyncCaretFreeSlots();
	memcpy(&gMC, &world.mc, sizeof(gMC));
	memcpy(gFlagNPC, world.flags, sizeof(gFlagNPC));
	memcpy(gVV, world.vv, sizeof(gVV));
	gVVIndex = world.vv_index;
	g_GameFlags = world.game_flags;
	gTS.mode = world.ts_mode;
	gTS.read_pos = world.ts_read_pos;
	gTS.wait = world.ts_wait;
}

// The first difference between two worlds, or "" when there is none.
std::string Difference(const World &a, const World &b)
{
	for (int i = 0; i < NPC_MAX; ++i)
		if (memcmp(&a.npc[i], &b.npc[i], sizeof(NPCHAR)) != 0)
			return "npc " + std::to_string(i) + ": life " + std::to_string(a.npc[i].life) + " / " + std::to_string(b.npc[i].life) + ", state " + std::to_string(a.npc[i].state) + " / " + std::to_string(b.npc[i].state);
	for (int i = 0; i < BULLET_MAX; ++i)
		if (memcmp(&a.bul[i], &b.bul[i], sizeof(BULLET)) != 0)
			return "bullet " + std::to_string(i) + ": hits_left " + std::to_string(a.bul[i].hits_left) + " / " + std::to_string(b.bul[i].hits_left);
	for (int i = 0; i < CARET_MAX; ++i)
		if (memcmp(&a.crt[i], &b.crt[i], sizeof(CARET)) != 0)
			return "caret " + std::to_string(i);
	if (memcmp(&a.mc, &b.mc, sizeof(MYCHAR)) != 0)
		return "player";
	if (memcmp(a.flags, b.flags, sizeof(a.flags)) != 0)
		return "npc flags";
	if (memcmp(a.vv, b.vv, sizeof(a.vv)) != 0 || a.vv_index != b.vv_index)
		return "value views";
	if (a.game_flags != b.game_flags || a.ts_mode != b.ts_mode || a.ts_read_pos != b.ts_read_pos || a.ts_wait != b.ts_wait)
		return "script start";
	return "";
}

// Positions and sizes on a grid of 0x200, so that boxes often touch exactly.
class WorldMaker
{
public:
	explicit WorldMaker(unsigned int seed) : rng_(seed) {}

	int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
	bool Chance(int percent) { return Int(0, 99) < percent; }
	unsigned int Seed() { return static_cast<unsigned int>(rng_()); }

	// A half size: mostly small, now and then 0, negative or huge.
	int Half()
	{
		const int pick = Int(0, 99);
		if (pick < 5)
			return 0;
		if (pick < 9)
			return -0x200 * Int(1, 8);
		if (pick < 12)
			return 0x200 * Int(40, 400);
		return 0x200 * Int(1, 16);
	}

	// A coordinate around `centre` within `spread` grid steps, now and then
	// far away.
	int Near(int centre, int spread)
	{
		if (Chance(2))
			return centre + (Chance(50) ? -1 : 1) * 0x200 * Int(100000, 400000);
		return centre + 0x200 * Int(-spread, spread);
	}

	void Npc(NPCHAR &npc, int spread)
	{
		memset(&npc, 0, sizeof(npc));
		if (!Chance(85))
			return;
		npc.state = static_cast<unsigned char>(STATE_ALIVE | (Chance(5) ? static_cast<unsigned int>(NPC_STATE_KILLED) : 0u) | (Chance(10) ? 0x10u : 0u));
		npc.npc_code = Int(0, 20);
		npc.attr_bits = static_cast<unsigned short>(Int(0, 0xFFFF));
		const unsigned short usual[] = {NPC_ATTR_SHOOTABLE, NPC_ATTR_BLOCK_SHOTS, NPC_ATTR_CHECKABLE, NPC_ATTR_DEATH_EVENT, NPC_ATTR_DAMAGE_NUMBERS};
		const int odds[] = {70, 25, 8, 15, 25};
		if (Chance(70))
		{
			npc.attr_bits = 0;
			for (int i = 0; i < 5; ++i)
				if (Chance(odds[i]))
					npc.attr_bits |= usual[i];
		}
		npc.life = Int(-2, 12);
		npc.hurt_timer = static_cast<unsigned char>(Int(0, 20));
		npc.damage_shown = Int(-5, 5);
		npc.x = Near(0x100000, spread);
		npc.y = Near(0x80000, spread);
		npc.hit_box = {Half(), Half(), Half(), Half()};
		npc.view_box = {0x1000, 0x1000, 0x1000, 0x1000};
		npc.size_class = Int(0, 4);
		npc.exp = Chance(50) ? 0 : Int(1, 9);
		npc.flag_no = Int(0, 999);
		npc.event_no = Int(0, 999);
		npc.hurt_sound = Int(1, 60);
		npc.death_sound = Int(1, 60);
	}

	void Bullet(BULLET &bul, int spread)
	{
		memset(&bul, 0, sizeof(bul));
		if (!Chance(80))
			return;
		bul.state = STATE_ALIVE;
		bul.bullet_code = Int(1, BULLET_KIND_COUNT - 1);
		bul.bullet_bits = Chance(20) ? static_cast<unsigned int>(BULLET_THROUGH_GUARD) : 0u;
		if (Chance(10))
			bul.bullet_bits |= static_cast<unsigned int>(Int(0, 0x7F));
		bul.damage = Chance(10) ? -1 : Int(0, 6);
		bul.hits_left = Int(-1, 4);
		bul.x = Near(0x100000, spread);
		bul.y = Near(0x80000, spread);
		bul.enemy_w = Half();
		bul.enemy_h = Half();
		bul.block_w = Chance(30) ? bul.enemy_w : Half();
		bul.block_h = Chance(30) ? bul.enemy_h : Half();
	}

	// A whole new world; `spread` sets how crowded it is.
	void Make(int spread)
	{
		for (NPCHAR &npc : gNPC)
			Npc(npc, spread);
		const int bullets = Chance(20) ? BULLET_MAX : Int(0, BULLET_MAX);
		for (int i = 0; i < BULLET_MAX; ++i)
		{
			Bullet(gBul[i], spread);
			if (i >= bullets && !Chance(5))
				gBul[i].state = 0;
		}
		if (Chance(20))
			gBul[0].state = gBul[BULLET_MAX - 1].state = STATE_ALIVE;
		// Every slot alive and tested: the last bullet is the mask's top bit.
		if (Chance(10))
			for (BULLET &bul : gBul)
			{
				bul.state = STATE_ALIVE;
				if (bul.damage == -1)
					bul.damage = Int(0, 6);
			}
		memset(&gMC, 0, sizeof(gMC));
		gMC.state = Chance(90) ? STATE_ALIVE : 0u;
		gMC.life = gMC.max_life = 3;
	}

	// The next frame of the same world: the bullets fly on, some records
	// move, and a few bits change as behaviours would change them.
	void Step(int spread)
	{
		for (BULLET &bul : gBul)
		{
			bul.x += 0x200 * Int(-4, 4);
			bul.y += 0x200 * Int(-4, 4);
			if (Chance(3))
				Bullet(bul, spread);
		}
		for (NPCHAR &npc : gNPC)
		{
			if (npc.hurt_timer > 0)
				--npc.hurt_timer;
			if (Chance(10))
				npc.x += 0x200 * Int(-2, 2);
			if (Chance(2))
				npc.state |= NPC_STATE_KILLED;
			if (Chance(2))
				npc.attr_bits ^= NPC_ATTR_BLOCK_SHOTS;
			if (Chance(2))
				Npc(npc, spread);
		}
	}

private:
	std::mt19937 rng_;
};

class NpcBulletPassTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitNpChar();
		memset(&gMC, 0, sizeof(gMC));
		memset(gFlagNPC, 0, sizeof(gFlagNPC));
		InitBullet();
		InitCaret();
	}

	void TearDown() override { weapontest::StopSpying(); }

	// Both passes from the present world; the new pass's result stays.
	// Returns the first difference, or "".
	std::string RunBoth(bool spied, unsigned int seed)
	{
		World start, plain, banded;
		Capture(start);

		weapontest::SpySession *session = spied ? &weapontest::StartSpying() : nullptr;
		msvc_srand(seed);
		PlainHitNpCharBullet();
		const int plain_draw = Random(0, 0x7FFF);
		Capture(plain);
		std::vector<std::string> plain_calls;
		if (session != nullptr)
		{
			plain_calls = session->calls;
			weapontest::ClearCalls();
		}

		Restore(start);
		msvc_srand(seed);
		HitNpCharBullet();
		const int banded_draw = Random(0, 0x7FFF);
		Capture(banded);
		if (session != nullptr)
		{
			const std::vector<std::string> calls = session->calls;
			weapontest::StopSpying();
			if (calls != plain_calls)
			{
				for (size_t i = 0; i < calls.size() && i < plain_calls.size(); ++i)
					if (calls[i] != plain_calls[i])
						return "call " + std::to_string(i) + ": " + plain_calls[i] + " / " + calls[i];
				return "call count " + std::to_string(plain_calls.size()) + " / " + std::to_string(calls.size());
			}
		}
		if (plain_draw != banded_draw)
			return "random generator";
		return Difference(plain, banded);
	}
};

struct PassCase
{
	const char *name;
	int spread; // grid steps of 0x200 around the centre
	bool spied; // calls recorded, removals and events answered by the spies
	int worlds; // new worlds
	int frames; // frames run on each
};

class NpcBulletPassCaseTest : public NpcBulletPassTest, public testing::WithParamInterface<PassCase>
{
};

const PassCase kPassCases[] = {
	{"crowded_spied", 24, true, 400, 5},
	{"crowded_real", 24, false, 400, 5},
	{"spread_spied", 400, true, 300, 5},
	{"spread_real", 400, false, 300, 5},
	{"one_spot_real", 2, false, 200, 5},
};

TEST_P(NpcBulletPassCaseTest, SameAsEveryPairInSlotOrder)
{
	const PassCase &c = GetParam();
	WorldMaker maker(0x5EED0000u + static_cast<unsigned int>(c.spread) * 2u + (c.spied ? 1u : 0u));
	long hits = 0; // pairs whose bullet lost a hit, so that the worlds are known to bite
	for (int w = 0; w < c.worlds; ++w)
	{
		maker.Make(c.spread);
		for (int f = 0; f < c.frames; ++f)
		{
			long before = 0;
			for (const BULLET &bul : gBul)
				before += bul.hits_left;
			const std::string difference = RunBoth(c.spied, maker.Seed());
			ASSERT_EQ(difference, "") << "world " << w << ", frame " << f;
			for (const BULLET &bul : gBul)
				before -= bul.hits_left;
			hits += before > 0 ? before : 0;
			maker.Step(c.spread);
		}
	}
	EXPECT_GT(hits, c.worlds * c.frames) << "the worlds should be full of hits";
}

INSTANTIATE_TEST_SUITE_P(Worlds, NpcBulletPassCaseTest, testing::ValuesIn(kPassCases), [](const testing::TestParamInfo<PassCase> &info) { return std::string(info.param.name); });

// A single pair at every offset around an edge: each strictly overlapping
// pair is hit and each touching one is not, through the bands as through
// the plain pass.
TEST_F(NpcBulletPassTest, EdgesMeetLikeThePlainPass)
{
	for (int dx = -0x1C00; dx <= 0x1C00; dx += 0x200)
		for (int dy = -0x1C00; dy <= 0x1C00; dy += 0x200)
		{
			InitNpChar();
			InitBullet();
			InitCaret();
			NPCHAR &npc = gNPC[7];
			npc.state = STATE_ALIVE;
			npc.attr_bits = NPC_ATTR_SHOOTABLE;
			npc.life = 100;
			npc.x = 0x10000;
			npc.y = 0x10000;
			npc.hit_box = {0x800, 0x800, 0x800, 0xC00};
			for (int slot : {0, BULLET_MAX - 1})
			{
				BULLET &bul = gBul[slot];
				bul.state = STATE_ALIVE;
				bul.damage = 1;
				bul.hits_left = 1;
				bul.x = npc.x + dx + (slot == 0 ? 0 : 0x40000);
				bul.y = npc.y + dy;
				bul.enemy_w = bul.enemy_h = bul.block_w = bul.block_h = 0x800;
			}
			const bool overlaps = dx > -0x1000 && dx < 0x1000 && dy > -0x1000 && dy < 0x1400;
			ASSERT_EQ(RunBoth(false, 1), "") << dx << " " << dy;
			EXPECT_EQ(gNPC[7].life, overlaps ? 99 : 100) << dx << " " << dy;
			EXPECT_EQ(gBul[0].hits_left, overlaps ? 0 : 1) << dx << " " << dy;
			EXPECT_EQ(gBul[BULLET_MAX - 1].hits_left, 1) << dx << " " << dy;
		}
}

} // namespace
