// The second act's two fights, as scripted input alone plays them.
#include "SecondActSupport.h"

#include <algorithm>
#include <cstdlib>

#include "Boss.h"
#include "ArmsItem.h"
#include "Credit.h"
#include "Flags.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "NpChar.h"
#include "TextScr.h"

namespace demo
{

namespace
{

constexpr int kPastMarkerX = 7 * kTile;        // the press's marker is at column 5
constexpr int kPastWardenMarkerX = 14 * kTile; // the warden's at column 12
constexpr int kShaftX = 10 * kTile;            // the press hangs over the middle of the bridge
constexpr int kPressStrike = 325;
constexpr int kToppledSmall = 316;
constexpr int kToppledBrute = 318;
constexpr int kPressFlyer = 309;

constexpr int kEastLedgeX = 41 * kTile + 0x400; // against the east wall
constexpr int kHealingToken = 13;

// The token of healing on the seal hall's east ledge, or null.
const NPCHAR *HealingToken()
{
	const int slot = NearestNpc(kHealingToken);
	return slot >= 0 ? &gNPC[slot] : nullptr;
}

} // namespace

bool ClearType(Pilot *pilot, int x, int type, unsigned long frame)
{
	const int nearest = NearestNpc(type);
	if (nearest >= 0 && std::abs(gNPC[nearest].x - gMC.x) < 6 * kTile)
		ShootAt(pilot, type, frame);
	else if (nearest >= 0)
		pilot->WalkTo(x, 0x800);
	return nearest < 0 && CountNpcs(kToppledSmall) == 0 && CountNpcs(kToppledBrute) == 0;
}

bool FightPress(Pilot *pilot, unsigned long frame)
{
	if (gBoss[0].action_no >= 500 || gBoss[0].life == 0)
	{
		pilot->AnswerScript();
		return gBoss[0].life == 0 && GetNPCFlag(1017) && PlayerInControl(82);
	}
	if (gTS.mode != TS_MODE_IDLE)
		return false; // the marker's event
	if (gBoss[0].action_no < 100)
	{
		pilot->WalkTo(kPastMarkerX, 0x800);
		return false;
	}
	if (CountNpcs(kPressStrike) != 0)
	{
		pilot->WalkTo(kShaftX - 0x5000, 0x400);
		return false;
	}
	const int flyer = NearestNpc(kPressFlyer);
	if (flyer >= 0 && gNPC[flyer].action_no >= 10 && std::abs(gNPC[flyer].x - gMC.x) < 4 * kTile && std::abs(gNPC[flyer].y - gMC.y) < 0x1800)
	{
		ShootAt(pilot, kPressFlyer, frame);
		return false;
	}
	pilot->WalkTo(kShaftX, 0x200);
	pilot->Hold(KEY_UP);
	if (frame % 4 == 0)
		pilot->Tap(kKeyX);
	return false;
}

bool WardenFighter::Step(Pilot *pilot, unsigned long frame)
{
	const NPCHAR &boss = gBoss[0];
	// The token's event has filled the life: whoever runs this step may not
	// have shown it the event (a caller that steps only while the player is
	// in control), so the full life says the heal is done.
	if (healing_ && gMC.life >= gMC.max_life)
		healing_ = false;
	if (healing_)
	{
		const NPCHAR *token = HealingToken();
		if (heal_.Started() || (token && pilot->WalkTo(token->x, 0x400)))
			healing_ = !heal_.Step(pilot);
		return false;
	}
	if (gTS.mode != TS_MODE_IDLE)
	{
		pilot->AnswerScript();
		return Credit.mode != CREDIT_MODE_STOPPED;
	}
	if (gArmsData[gSelectedArms].arms_code != kMachineGun)
	{
		if (frame % 8 == 0)
			pilot->Tap(kKeyS); // the Machine Gun reaches the boss from the floor
		return false;
	}
	if (boss.action_no < 100)
	{
		pilot->WalkTo(kPastWardenMarkerX, 0x800);
		return false;
	}
	if (gMC.life * 2 < gMC.max_life && HealingToken() && boss.action_no < 1000)
	{
		healing_ = true;
		heal_ = Inspect();
		++heals_;
		return false;
	}
	if (boss.action_no < 220)
	{
		const bool on_ledge = OnGround() && gMC.x > 39 * kTile && gMC.y < 15 * kTile;
		if (!on_ledge)
			pilot->WalkTo(kEastLedgeX, 0x400);
		else if (gMC.direction != FACING_LEFT)
			pilot->Hold(KEY_LEFT);
		else if (frame % 4 == 0)
			pilot->Tap(kKeyX);
		return false;
	}
	pilot->WalkTo(std::clamp(boss.x, 8 * kTile, 33 * kTile), 0x1800, false);
	pilot->Hold(KEY_UP);
	if (frame % 4 == 0)
		pilot->Tap(kKeyX);
	return false;
}


} // namespace demo
