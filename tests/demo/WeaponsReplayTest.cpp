// The first weapon on the new-game stage, played through the whole program:
// a new game, the chest gives the blaster, the player crosses the pool to
// the save stone, shoots the hopper until it dies, collects its crystals
// (the weapon gains experience), breaks the lowest of the loose stones and
// is healed by the token in the nook behind them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArmsItem.h"
#include "Bullet.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"

#include "DemoSupport.h"

namespace
{

using demo::kTile;

constexpr int kBlaster = 2;
constexpr int kBrassKey = 2;
constexpr int kChestFlag = 510;
constexpr int kCrystal = 1;
constexpr int kSmoke = 4;
constexpr int kBreakSound = 12;
constexpr int kAttrBreakable = 0x43;
// The loose stones close the nook at column 23, rows 10 to 12.
constexpr int kStoneColumn = 23;
constexpr int kFloorRow = 12;

enum Phase
{
	THE_CHEST,
	TO_THE_SAVE_STONE,
	SHOOT_THE_HOPPER,
	COLLECT,
	TO_THE_STONES,
	SHOOT_THE_STONES,
	INTO_THE_NOOK,
	USE_THE_TOKEN,
	DONE
};

struct Seen
{
	Phase phase = THE_CHEST;
	demo::ChestRun chest;
	demo::Inspect token;
	unsigned long phase_frame = 0; // frame the phase began
	bool weapon_given = false;     // after the chest: the blaster in slot 0
	bool key_given = false;
	bool chest_flag = false;
	int hopper_life_start = 0;
	int hopper_hits = 0; // frames on which its life dropped
	int hopper_life_seen = 0;
	bool blaster_bullets = false; // kind 4 bullets while shooting
	bool other_bullets = false;
	int crystals_at_death = 0;
	int exp_before = -1;
	int exp_after = -1;
	int life_lowest = 1000;
	bool stone_broken = false;
	bool upper_stones_stay = false;
	int smoke_after_break = 0;
	bool break_sound = false;
	int life_before_token = 0;
	int life_after_token = 0;
	int max_life = 0;
	std::string hud_png;
	std::string failed_phase;
};

class WeaponsReplay : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		demo::ClearSounds();
	}
	void TearDown() override
	{
		headless::SetPresentHook({});
		if (HasFailure())
			headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/demo_weapons_failed.png");
	}
};

void Enter(Seen *seen, Phase phase, unsigned long frame)
{
	seen->phase = phase;
	seen->phase_frame = frame;
}

void Step(Seen *seen, demo::Pilot *pilot, unsigned long frame)
{
	const NPCHAR &hopper = gNPC[demo::kHopperSlot];
	if (seen->phase > THE_CHEST && gMC.life < seen->life_lowest)
		seen->life_lowest = gMC.life;
	// No phase takes longer than this; a stuck one ends the run.
	if (seen->phase != DONE && (seen->chest.Stuck(frame) || (seen->phase > THE_CHEST && frame - seen->phase_frame > 900)))
	{
		seen->failed_phase = std::to_string(seen->phase);
		Enter(seen, DONE, frame);
		headless::ScheduleQuit(frame + 1);
	}
	switch (seen->phase)
	{
	case THE_CHEST:
		if (seen->chest.Step(pilot, frame))
		{
			seen->weapon_given = gArmsData[0].arms_code == kBlaster && gArmsData[1].arms_code == 0;
			seen->key_given = CheckItem(kBrassKey);
			seen->chest_flag = GetNPCFlag(kChestFlag);
			seen->exp_before = gArmsData[0].exp;
			Enter(seen, TO_THE_SAVE_STONE, frame);
		}
		break;
	case TO_THE_SAVE_STONE:
		if (pilot->WalkTo(gNPC[demo::kSaveStoneSlot].x, 0x600) && gMC.direction == FACING_RIGHT)
		{
			// The HUD with the new weapon, for a look.
			seen->hud_png = headless::ScratchDirectory() + "/demo_hud_weapon.png";
			headless::WriteFramebufferPNG(seen->hud_png);
			seen->hopper_life_start = seen->hopper_life_seen = hopper.life;
			Enter(seen, SHOOT_THE_HOPPER, frame);
		}
		break;
	case SHOOT_THE_HOPPER:
	{
		if (hopper.life < seen->hopper_life_seen)
			++seen->hopper_hits;
		seen->hopper_life_seen = hopper.life;
		for (const BULLET &bul : gBul)
			if (bul.state & STATE_ALIVE)
				(bul.bullet_code == 4 ? seen->blaster_bullets : seen->other_bullets) = true;
		if (!(hopper.state & STATE_ALIVE) || hopper.npc_code != 5)
		{
			seen->crystals_at_death = demo::CountNpcs(kCrystal);
			Enter(seen, COLLECT, frame);
			break;
		}
		pilot->Tap(demo::kKeyX);
		break;
	}
	case COLLECT:
	{
		const int crystal = demo::NearestNpc(kCrystal);
		if (crystal < 0)
		{
			seen->exp_after = gArmsData[0].exp;
			Enter(seen, TO_THE_STONES, frame);
			break;
		}
		// Wait for it to settle, then walk through it.
		if (frame - seen->phase_frame > 40)
			pilot->WalkTo(gNPC[crystal].x, 0x200);
		break;
	}
	case TO_THE_STONES:
		if (pilot->WalkTo((kStoneColumn - 1) * kTile, 0x600, false) && gMC.direction == FACING_RIGHT)
		{
			demo::ClearSounds();
			Enter(seen, SHOOT_THE_STONES, frame);
		}
		break;
	case SHOOT_THE_STONES:
		if (GetAttribute(kStoneColumn, kFloorRow) != kAttrBreakable)
		{
			seen->stone_broken = true;
			seen->upper_stones_stay = GetAttribute(kStoneColumn, kFloorRow - 1) == kAttrBreakable
				&& GetAttribute(kStoneColumn, kFloorRow - 2) == kAttrBreakable;
			for (const NPCHAR &npc : gNPC)
				if ((npc.state & STATE_ALIVE) && npc.npc_code == kSmoke && std::abs(npc.x - kStoneColumn * kTile) <= kTile
					&& std::abs(npc.y - kFloorRow * kTile) <= kTile)
					++seen->smoke_after_break; // puffs at the broken stone
			seen->break_sound = demo::SoundPlayed(kBreakSound);
			Enter(seen, INTO_THE_NOOK, frame);
			break;
		}
		pilot->Tap(demo::kKeyX);
		break;
	case INTO_THE_NOOK:
		if (pilot->WalkTo(gNPC[demo::kTokenSlot].x, 0x600, false))
		{
			gMC.life = 1; // as if hurt on the way
			seen->life_before_token = gMC.life;
			Enter(seen, USE_THE_TOKEN, frame);
		}
		break;
	case USE_THE_TOKEN:
		if (seen->token.Step(pilot))
		{
			seen->life_after_token = gMC.life;
			seen->max_life = gMC.max_life;
			Enter(seen, DONE, frame);
			headless::ScheduleQuit(frame + 1);
		}
		break;
	case DONE:
		break;
	}
	pilot->Apply();
}

} // namespace

TEST_F(WeaponsReplay, TheBlasterBreaksTheStonesAndTheHopperDropsCrystalsThatFeedIt)
{
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	Seen seen;
	demo::Pilot pilot;
	headless::SetPresentHook([&](unsigned long frame) { Step(&seen, &pilot, frame); });
	demo::ScheduleTitleKeys();

	EXPECT_EQ(demo::RunGame(module, 8000), 0);
	headless::SetPresentHook({});

	EXPECT_EQ(seen.failed_phase, "") << "the replay got stuck in that phase";
	EXPECT_EQ(seen.phase, DONE);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	EXPECT_TRUE(headless::Misuses().empty());

	// The chest: the weapon with its ammunition rules, the key and its flag.
	EXPECT_TRUE(seen.weapon_given);
	EXPECT_TRUE(seen.key_given);
	EXPECT_TRUE(seen.chest_flag);

	// The hopper took one point a hit from the level-1 blaster until it died.
	EXPECT_TRUE(seen.blaster_bullets);
	EXPECT_FALSE(seen.other_bullets);
	EXPECT_GT(seen.hopper_life_start, 0);
	// One point a hit: as many hits as it had life (the killing one may leave
	// the slot before its life is seen).
	EXPECT_GE(seen.hopper_hits, seen.hopper_life_start - 1);
	EXPECT_LE(seen.hopper_hits, seen.hopper_life_start);
	EXPECT_GT(seen.crystals_at_death, 0);
	EXPECT_GT(seen.life_lowest, 0);

	// Its crystals were all collected and the weapon gained their worth.
	EXPECT_EQ(seen.exp_before, 0);
	EXPECT_GT(seen.exp_after, seen.exp_before);

	// The lowest stone broke with smoke and its sound; the two above it stay.
	EXPECT_TRUE(seen.stone_broken);
	EXPECT_TRUE(seen.upper_stones_stay);
	EXPECT_EQ(seen.smoke_after_break, 4);
	EXPECT_TRUE(seen.break_sound);

	// The token behind them heals fully.
	EXPECT_EQ(seen.life_before_token, 1);
	EXPECT_EQ(seen.life_after_token, seen.max_life);
	EXPECT_GT(seen.max_life, 1);

	std::printf("HUD with the weapon: %s\n", seen.hud_png.c_str());
}
