/*
 * Changes the player's experience, life and missiles, draws them on the screen, and runs a clock
 * whose best time goes to a small encoded file. Gains and losses act on gMC and on the selected
 * slot of gArmsData, and the level rules go through LevelledSlot so that a slot without valid
 * levels is never looked up in the table. The drawing functions also carry state: they slide the
 * weapon panel, drain the trailing life bar and advance the clock, so their pace is that of the
 * calls. The clock's count is shared by PutTimeCounter, SaveTimeCounter and LoadTimeCounter.
 */
#include "MycParam.h"

#include <climits>
#include <cstdio>
#include <string>

#include "ArmsItem.h"
#include "Caret.h"
#include "Common.h"
#include "DataFormats.h"
#include "Draw.h"
#include "File.h"
#include "Game.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "SaveFile.h"
#include "Sound.h"
#include "TextScr.h"
#include "ValueView.h"

// The row is the weapon's code. Row 9 ends in 0, so a weapon with that code is full as soon as it
// reaches level 3.
const ARMS_LEVEL_ENTRY gArmsLevelTable[ARMS_LEVEL_TABLE_SIZE] = {
	{{0, 0, 100}}, {{30, 40, 16}}, {{10, 20, 10}}, {{10, 20, 20}}, {{30, 40, 10}},
	{{10, 20, 10}}, {{10, 20, 30}}, {{10, 20, 5}}, {{10, 20, 100}}, {{30, 60, 0}},
	{{30, 60, 10}}, {{10, 20, 100}}, {{1, 1, 1}}, {{40, 60, 200}}};

namespace
{

constexpr int kMaxLifeCap = 232;
constexpr int kHurtFrames = 128;
constexpr int kMaxStars = 3;
// The charge weapon neither shows its gains nor marks its level changes.
constexpr int kChargeWeapon = 13;
constexpr int kCaretLevel = 10;
constexpr int kCaretLevelUp = 0;
constexpr int kCaretLevelDown = 2;

enum
{
	SOUND_HURT = 16,
	SOUND_DIE = 17,
	SOUND_LEVEL_UP = 27
};

// Frames counted so far, 50 to the second. PutTimeCounter stops it at BEST_TIME_MAX, the largest
// time that ReadRecord accepts.
int time_count;

// Saturates instead of wrapping: 40000 becomes 32767, not a negative life.
short ClampShort(int value)
{
	return static_cast<short>(Clamp(value, static_cast<int>(SHRT_MIN), static_cast<int>(SHRT_MAX)));
}

// The selected slot when its level is 1..3 and its code has a row in the
// level table (profiles and scripts can leave anything there); null when it
// has no levels. A code of 0 with a level is a real case: removing a weapon
// clears only the last slot's code, so a stale level stays behind, and such a
// slot follows row 0 (thresholds 0, 0, maximum 100).
ARMS_SLOT *LevelledSlot()
{
	ARMS_SLOT *slot = &gArmsData[SelectedArmsSlot()];
	if (slot->arms_code < 0 || slot->arms_code >= ARMS_LEVEL_TABLE_SIZE || slot->level < 1 || slot->level > ARMS_LEVEL_MAX)
		return nullptr;
	return slot;
}

// Only for a slot that LevelledSlot returned.
int Needed(const ARMS_SLOT *slot, int level)
{
	// Levels count from 1 and the row from 0, so a level of 0 would read before the row.
	return gArmsLevelTable[slot->arms_code].exp_needed[level - 1];
}

void Blit(const RECT &clip, long long x, long long y, const RECT &rect, int surf)
{
	PutBitmap3(&clip, static_cast<int>(x), static_cast<int>(y), &rect, surf);
}

} // namespace

void AddExpMyChar(int n)
{
	ARMS_SLOT *slot = LevelledSlot();
	const int code = SelectedArmsCode();
	if (slot != nullptr)
	{
		slot->exp += n;
		if (slot->level == ARMS_LEVEL_MAX)
		{
			const int max = Needed(slot, ARMS_LEVEL_MAX);
			if (slot->exp >= max)
			{
				slot->exp = max;
				// A star comes with a gain that fills the weapon or finds it already full, not
				// with a level-up.
				if ((gMC.equip & MY_EQUIP_STARS) && gMC.stars < kMaxStars)
					++gMC.stars;
			}
		}
		else
		{
			// A level-up drops the surplus: code 1 at level 1 with 25 points gains 10, passes 30
			// and starts level 2 at 0. A second pass therefore succeeds only where the next
			// threshold is 0, as in row 0, which climbs straight to level 3.
			while (slot->level < ARMS_LEVEL_MAX && slot->exp >= Needed(slot, slot->level))
			{
				++slot->level;
				slot->exp = 0;
				if (code != kChargeWeapon)
				{
					PlaySoundObject(SOUND_LEVEL_UP, SOUND_PLAY_ONCE);
					SetCaret(gMC.x, gMC.y, kCaretLevel, kCaretLevelUp);
				}
			}
		}
	}

	// Runs even when the slot has no levels, so the shown gain does not depend on the weapon
	// having taken it.
	if (code == kChargeWeapon)
	{
		gMC.exp_flash = 10;
	}
	else
	{
		gMC.exp_shown += n;
		gMC.exp_flash = 30;
	}
}

void ZeroExpMyChar()
{
	// Writes the slot directly rather than through LevelledSlot, so a level outside 1..3 also
	// comes back to 1.
	ARMS_SLOT &slot = gArmsData[SelectedArmsSlot()];
	slot.level = 1;
	slot.exp = 0;
}

bool IsMaxExpMyChar()
{
	const ARMS_SLOT *slot = LevelledSlot();
	return slot != nullptr && slot->level == ARMS_LEVEL_MAX && slot->exp >= Needed(slot, ARMS_LEVEL_MAX);
}

void ZeroArmsEnergy_All()
{
	for (ARMS_SLOT &slot : gArmsData)
	{
		slot.level = 1;
		slot.exp = 0;
	}
}

void DamageMyChar(int n)
{
	// The timer set below makes further hits return here until it is 0 again, so one long contact
	// does not cost life on every frame.
	if (gMC.hurt_timer != 0)
		return;

	PlaySoundObject(SOUND_HURT, SOUND_PLAY_ONCE);
	gMC.state &= ~MY_STATE_INSPECT;
	gMC.hurt_timer = kHurtFrames;
	if (gMC.unit != 1)
		gMC.vy = -0x400;

	gMC.life = ClampShort(gMC.life - n);
	if ((gMC.equip & MY_EQUIP_STARS) && gMC.stars > 0)
		--gMC.stars;

	ARMS_SLOT *slot = LevelledSlot();
	if (slot != nullptr)
	{
		const int code = SelectedArmsCode();
		// In 64 bits, so that a huge hit cannot wrap round to a gain.
		long long exp = slot->exp - ((gMC.equip & MY_EQUIP_EXP_GUARD) ? 1LL : 2LL) * n;
		// Walks down through the levels, refilling from the threshold of the level it enters. Code
		// 1 at level 2 with 3 points, hit for 5 without the guard, gives 3 - 10 = -7, then level 1
		// with -7 + 30 = 23. At level 1 the rest of the debt is dropped, which also ends the loop.
		while (exp < 0)
		{
			if (slot->level > 1)
			{
				--slot->level;
				exp += Needed(slot, slot->level);
				// Life is already reduced here, so a fatal hit lowers the level without showing
				// the mark.
				if (gMC.life > 0 && code != kChargeWeapon)
					SetCaret(gMC.x, gMC.y, kCaretLevel, kCaretLevelDown);
			}
			else
			{
				exp = 0;
			}
		}
		slot->exp = static_cast<int>(exp);
	}

	SetValueView(&gMC.x, &gMC.y, -n);

	// Clearing the whole state also drops the bits that were set before the hit. The burst spreads
	// 64 pieces of smoke up to 0x1400 / 0x200 = 10 pixels each way, as far as free NPC slots
	// allow, and then event 40 starts.
	if (gMC.life <= 0)
	{
		PlaySoundObject(SOUND_DIE, SOUND_PLAY_ONCE);
		gMC.state = 0;
		SetDestroyNpChar(gMC.x, gMC.y, 0x1400, 64);
		StartTextScript(40);
	}
}

void AddBulletMyChar(int kind, int n)
{
	(void)kind;
	static const int kMissileCodes[2] = {5, 10};
	// The codes are the outer loop so that code 5 wins wherever it lies: with code 10 in slot 0
	// and code 5 in slot 3, slot 3 gets the missiles. Only one slot is filled, and what exceeds
	// its maximum is lost.
	for (const int code : kMissileCodes)
	{
		for (ARMS_SLOT &slot : gArmsData)
		{
			if (slot.arms_code != code)
				continue;
			// Added in 64 bits so that a large amount meets the maximum instead of overflowing.
			const long long ammo = static_cast<long long>(slot.ammo) + n;
			slot.ammo = ammo > slot.ammo_max ? slot.ammo_max : static_cast<int>(ammo);
			return;
		}
	}
}

void AddLifeMyChar(int n)
{
	int life = gMC.life + n;
	if (life > gMC.max_life)
		life = gMC.max_life;
	gMC.life = ClampShort(life);
	// Keeps the trailing bar level with the new life. DamageMyChar leaves life_shown alone, which
	// is what gives PutMyLife something to drain.
	gMC.life_shown = gMC.life;
}

void AddMaxLifeMyChar(int n)
{
	int max_life = gMC.max_life + n;
	if (max_life > kMaxLifeCap)
		max_life = kMaxLifeCap;
	gMC.max_life = ClampShort(max_life);
	// Adds the full n even when the maximum was capped: 230 of 230 plus 5 gives a life of 235 with
	// a maximum of 232. PutMyLife limits its bar widths for such a case.
	gMC.life = ClampShort(gMC.life + n);
	gMC.life_shown = gMC.life;
}

void PutArmsEnergy(bool blink)
{
	static unsigned char add_flash;

	static const RECT kDash = {80, 48, 96, 56};
	static const RECT kSlash = {72, 48, 80, 56};
	static const RECT kLevelLabel = {80, 80, 96, 88};
	static const RECT kBarEmpty = {0, 72, 40, 80};
	static const RECT kBarFull = {40, 72, 80, 80};
	static const RECT kBarFlash = {40, 80, 80, 88};

	// Slides the panel two pixels per call towards its resting place at 16, for example 20, 18,
	// 16. PutActiveArmsList places its icons from the same value.
	if (gArmsEnergyX > 16)
		gArmsEnergyX -= 2;
	if (gArmsEnergyX < 16)
		gArmsEnergyX += 2;
	const int X = gArmsEnergyX;

	const ARMS_SLOT &slot = gArmsData[SelectedArmsSlot()];
	if (slot.ammo_max != 0)
	{
		PutNumber4(X + 32, 16, slot.ammo, false);
		PutNumber4(X + 32, 24, slot.ammo_max, false);
	}
	else
	{
		Blit(grcFull, X + 48, 16, kDash, SURF_TEXT_BOX);
		Blit(grcFull, X + 48, 24, kDash, SURF_TEXT_BOX);
	}

	// The ammunition above stays visible while the player blinks; only the level and the bar skip
	// frames.
	if (blink && (gMC.hurt_timer & 0x02))
		return;

	Blit(grcFull, X + 32, 24, kSlash, SURF_TEXT_BOX);
	Blit(grcFull, X, 32, kLevelLabel, SURF_TEXT_BOX);
	PutNumber4(X - 8, 32, slot.level, false);

	Blit(grcFull, X + 24, 32, kBarEmpty, SURF_TEXT_BOX);
	const ARMS_SLOT *levelled = LevelledSlot();
	if (levelled != nullptr && levelled->level == ARMS_LEVEL_MAX && levelled->exp == Needed(levelled, ARMS_LEVEL_MAX))
	{
		Blit(grcFull, X + 24, 32, kBarFull, SURF_TEXT_BOX);
	}
	else
	{
		// A needed value of 0 stands for both no levels and a zero threshold, so the division and
		// the null slot are avoided together. With 15 of 30 points the bar is 15 * 40 / 30 = 20
		// pixels wide.
		const int needed = levelled != nullptr ? Needed(levelled, levelled->level) : 0;
		const long long width = needed != 0 ? static_cast<long long>(levelled->exp) * 40 / needed : 0;
		const RECT fill = {0, 80, width, 88};
		Blit(grcFull, X + 24, 32, fill, SURF_TEXT_BOX);
	}

	if (gMC.exp_flash != 0)
	{
		// Counts only while exp_flash is set and shows the flash on two calls out of four.
		// Wrapping after 255 keeps that rhythm, since 256 is a multiple of 4.
		const unsigned char before = add_flash++;
		if (before & 0x02)
			Blit(grcFull, X + 24, 32, kBarFlash, SURF_TEXT_BOX);
	}
}

void PutActiveArmsList()
{
	const int held = CountHeldArms();
	if (held == 0)
		return;

	// At most seven icons are drawn, from slot 0 on.
	const int m = held - 1 < 6 ? held - 1 : 6;
	const int W = 64 + 16 * m;
	const int selected = SelectedArmsSlot();
	for (int i = 0; i <= m; ++i)
	{
		// Lays the icons out as a ring with the selected one at the panel and a 48-pixel gap after
		// it for the ammunition. With three weapons, slot 1 selected and the panel at 16, W is 96:
		// slot 1 stays at 16, slot 2 goes from 32 to 80, and slot 0 goes from 0 round to 96.
		int x = (i - selected) * 16 + gArmsEnergyX;
		if (x < 8)
			x += W;
		else if (x >= 24)
			x += 48;
		if (x >= W + 8)
			x -= W;
		// A position that wrapping has left inside the gap moves back out of it.
		if (x >= 24 && x < 72)
			x -= 48;

		const long long c = gArmsData[i].arms_code;
		const RECT icon = {16 * c, 0, 16 * c + 16, 16};
		Blit(grcGame, x, 16, icon, SURF_WEAPON_ICONS);
	}
}

void PutMyLife(bool blink)
{
	static const RECT kFrame = {0, 40, 64, 48};

	if (blink && (gMC.hurt_timer & 0x02))
		return;

	if (gMC.life_shown < gMC.life)
	{
		gMC.life_shown = gMC.life;
		gMC.life_shown_wait = 0;
	}
	else if (gMC.life_shown > gMC.life)
	{
		// After a loss the shown life holds for 30 calls, then falls by one per call. The wait is
		// not restarted by another hit during the drain, only once the two values meet or life
		// rises above the shown one.
		if (++gMC.life_shown_wait > 30)
			--gMC.life_shown;
	}
	else
	{
		gMC.life_shown_wait = 0;
	}

	Blit(grcGame, 16, 40, kFrame, SURF_TEXT_BOX);
	// A maximum of 0 (a broken profile) has no bars; the widths stay within
	// the frame whatever life holds.
	if (gMC.max_life > 0)
	{
		const auto width = [](int value) {
			// Half life gives 40 / 2 - 1 = 19 pixels and full life 39; no life would give -1 and
			// is raised to 0.
			long long w = static_cast<long long>(value) * 40 / gMC.max_life - 1;
			if (w < 0)
				w = 0;
			if (w > 39)
				w = 39;
			return w;
		};
		// The trailing bar is drawn first so that the life bar covers it and only the recently
		// lost part shows.
		const RECT trailing = {0, 32, width(gMC.life_shown), 40};
		const RECT life = {0, 24, width(gMC.life), 32};
		Blit(grcGame, 40, 40, trailing, SURF_TEXT_BOX);
		Blit(grcGame, 40, 40, life, SURF_TEXT_BOX);
	}
	PutNumber4(8, 40, gMC.life_shown, false);
}

void PutMyAir(int x, int y)
{
	static const RECT kLabelDim = {112, 80, 144, 88};
	static const RECT kLabel = {112, 72, 144, 80};

	if ((gMC.equip & MY_EQUIP_AIR) || gMC.air_shown == 0)
		return;

	// The number is left out for two of every six values of air_shown, which makes it blink as
	// that field changes.
	if (gMC.air_shown % 6 < 4)
		PutNumber4(x + 32, y, gMC.air / 10, false);
	Blit(grcGame, x, y, gMC.air % 30 < 11 ? kLabelDim : kLabel, SURF_TEXT_BOX);
}

void PutTimeCounter(int x, int y)
{
	static const RECT kClockLit = {120, 104, 128, 112};
	static const RECT kClock = {112, 104, 120, 112};
	static const RECT kSeparators = {128, 104, 160, 112};

	if (!(gMC.equip & MY_EQUIP_TIMER))
	{
		time_count = 0;
		return;
	}

	const RECT *clock = &kClock;
	if (g_GameFlags & GAMEFLAG_PLAYER_CONTROL)
	{
		if (time_count < BEST_TIME_MAX)
			++time_count;
		if (time_count % 30 < 11)
			clock = &kClockLit;
	}

	const int t = time_count;
	Blit(grcFull, x, y, *clock, SURF_TEXT_BOX);
	// A count of 3725 shows 3725 / 3000 = 1 minute, 74 % 60 = 14 seconds and 745 % 10 = 5 tenths.
	PutNumber4(x, y, t / 3000, false);
	PutNumber4(x + 20, y, (t / 50) % 60, true);
	PutNumber4(x + 32, y, (t / 5) % 10, false);
	Blit(grcFull, x + 30, y, kSeparators, SURF_TEXT_BOX);
}

// The best-time record.

namespace
{

std::string RecordPath()
{
	return ModuleFilePath(BEST_TIME_FILE_NAME);
}

unsigned char TopByteAddend(unsigned char addend)
{
	return static_cast<unsigned char>(addend ^ BEST_TIME_TOP_BYTE_MASK);
}

// Stores the time low byte first, adding the addend to each byte modulo 256 and a masked addend to
// the top one. With time 300 (0x12C) and addend 0xFA, the first byte is 0x2C + 0xFA = 0x26 after
// the wrap. DecodeCopy must subtract the same amounts.
void EncodeCopy(int time, unsigned char addend, unsigned char *out)
{
	const unsigned long value = static_cast<unsigned long>(static_cast<unsigned int>(time));
	for (int i = 0; i < 4; ++i)
	{
		const unsigned char amount = i == 3 ? TopByteAddend(addend) : addend;
		out[i] = static_cast<unsigned char>(((value >> (8 * i)) & 0xFF) + amount);
	}
}

long long DecodeCopy(const unsigned char *in, unsigned char addend)
{
	unsigned long value = 0;
	for (int i = 0; i < 4; ++i)
	{
		const unsigned char amount = i == 3 ? TopByteAddend(addend) : addend;
		value |= static_cast<unsigned long>(static_cast<unsigned char>(in[i] - amount)) << (8 * i);
	}
	// Goes through a 32-bit int so that a set top bit gives a negative time, which ReadRecord then
	// refuses.
	return static_cast<long long>(static_cast<int>(static_cast<unsigned int>(value)));
}

enum class Record
{
	NONE, // no file
	BAD,  // a file that holds no valid time
	GOOD
};

// Why the last save of the record failed.
std::string record_error;

// Reads and checks the whole file: exactly 20 bytes, the first three copies
// agreeing on a time within 0..300000. A path that is not a regular file (a
// named pipe would block the title) is refused before it is opened.
Record ReadRecord(int *time)
{
	const std::string path = RecordPath();
	if (GetSavePathKind(path, nullptr) == SavePathKind::MISSING)
		return Record::NONE;
	// One byte more than a record, so that a longer file cannot pass for one of the exact size.
	unsigned char bytes[BEST_TIME_FILE_SIZE + 1];
	size_t size = 0;
	if (!ReadSaveFile(path, bytes, sizeof(bytes), &size, nullptr) || size != BEST_TIME_FILE_SIZE)
		return Record::BAD;

	const unsigned char *addends = bytes + 4 * BEST_TIME_COPIES;
	const long long first = DecodeCopy(bytes, addends[0]);
	for (int i = 1; i < 3; ++i)
		if (DecodeCopy(bytes + 4 * i, addends[i]) != first)
			return Record::BAD;
	if (first < 0 || first > BEST_TIME_MAX)
		return Record::BAD;
	*time = static_cast<int>(first);
	return Record::GOOD;
}

// Writes a temporary file beside the record, syncs it and renames it over
// the old one only when every byte, the sync and the close succeeded.
bool WriteRecord(const unsigned char *bytes)
{
	return WriteSaveFile(RecordPath(), bytes, BEST_TIME_FILE_SIZE, &record_error);
}

} // namespace

bool SaveTimeCounter()
{
	record_error.clear();
	if (!(gMC.equip & MY_EQUIP_TIMER))
		return true;

	int stored = 0;
	// Only a valid, strictly better time is kept. An equal one is written again, and a missing or
	// bad record is replaced.
	if (ReadRecord(&stored) == Record::GOOD && stored < time_count)
		return true;

	unsigned char bytes[BEST_TIME_FILE_SIZE];
	unsigned char *addends = bytes + 4 * BEST_TIME_COPIES;
	// Fresh addends at every save make the same time give different bytes. They lie behind the
	// copies, where ReadRecord looks for them.
	for (int i = 0; i < BEST_TIME_COPIES; ++i)
		addends[i] = static_cast<unsigned char>(Random(0, 255));
	for (int i = 0; i < BEST_TIME_COPIES; ++i)
		EncodeCopy(time_count, addends[i], bytes + 4 * i);
	return WriteRecord(bytes);
}

int LoadTimeCounter()
{
	int stored = 0;
	switch (ReadRecord(&stored))
	{
	case Record::NONE:
		// Without a record the current count is left as it is, while a bad record resets it.
		return 0;
	case Record::BAD:
		time_count = 0;
		return 0;
	case Record::GOOD:
		break;
	}
	time_count = stored;
	return stored;
}

const std::string &GetTimeCounterError()
{
	return record_error;
}
