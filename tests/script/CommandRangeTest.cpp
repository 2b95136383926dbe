// Script commands against the real units: numbers out of the callee's range
// do nothing, the short form of the flag jump, the failed transfer, the
// weapon-get number, the fades holding the script, and the end and restart
// commands leaving the box state alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "ArmsItem.h"
#include "CommandScriptSupport.h"
#include "CommandSpySupport.h"
#include "Fade.h"
#include "Flags.h"
#include "Frame.h"
#include "Game.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "TextScr.h"

namespace
{

using scripttest::Calls;

// One row of the table below: a single command, the calls it must cause and the state it must
// leave. A null setup or check is skipped.
struct RangeCase
{
	std::string name;
	// Goes directly after the label of event 100. Its length enters the expected reading position,
	// so it must be plain text that does not jump.
	std::string command;
	Calls calls; // recorded, with the real functions running
	// Runs after the script has started but before spying does, so calls it makes stay out of the
	// record.
	std::function<void()> setup;
	std::function<void()> check;
};

std::ostream &operator<<(std::ostream &out, const RangeCase &c)
{
	return out << c.command;
}

// Lets a whole flag array be checked, so a bit set or cleared anywhere in it is noticed.
bool AllBytesAre(const unsigned char *bytes, size_t count, unsigned char value)
{
	for (size_t i = 0; i < count; ++i)
		if (bytes[i] != value)
			return false;
	return true;
}

// Two weapons with the second one selected, so that a removal or trade touching either slot or the
// selection shows.
void HoldWeapons()
{
	gArmsData[0] = ARMS_SLOT{2, 1, 0, 100, 100};
	gArmsData[1] = ARMS_SLOT{5, 2, 7, 0, 0};
	gSelectedArms = 1;
}

void ExpectWeaponsHeld()
{
	EXPECT_EQ(gArmsData[0].arms_code, 2);
	EXPECT_EQ(gArmsData[0].ammo, 100);
	EXPECT_EQ(gArmsData[0].level, 1);
	EXPECT_EQ(gArmsData[1].arms_code, 5);
	EXPECT_EQ(gArmsData[1].level, 2);
	// The slot after the two weapons must still be empty, which catches a trade that adds instead
	// of replacing.
	EXPECT_EQ(gArmsData[2].arms_code, 0);
	EXPECT_EQ(gSelectedArms, 1);
}

// Relies on the fixture having cleared the weapons; code 0 marks an empty slot.
void ExpectNoWeapons()
{
	for (const ARMS_SLOT &slot : gArmsData)
		EXPECT_EQ(slot.arms_code, 0);
}

unsigned char gTiles[12];

// A 4 x 3 map of tile 7.
void SmallMap()
{
	// 7 differs from the tile 1 that the cell commands write, so a write inside the array is
	// visible.
	memset(gTiles, 7, sizeof(gTiles));
	gMap.tiles = gTiles;
	gMap.width = 4;
	gMap.height = 3;
}

// Cell (4, 0) taken as y * width + x would be index 4, the first cell of the second row. A write
// that wrapped round like that lands inside the array and fails here.
void ExpectMapUnchanged()
{
	EXPECT_TRUE(AllBytesAre(gTiles, sizeof(gTiles), 7));
}

// "-001" reads as -2999 and ":000" as 10000: the decoding validates nothing.
const RangeCase kOutOfRange[] = {
	{"FlagAbove", "<FL+8000", {"SetNPCFlag 8000"}, nullptr, [] { EXPECT_TRUE(AllBytesAre(gFlagNPC, sizeof(gFlagNPC), 0)); }},
	{"FlagNegative", "<FL+-001", {"SetNPCFlag -2999"}, nullptr, [] { EXPECT_TRUE(AllBytesAre(gFlagNPC, sizeof(gFlagNPC), 0)); }},
	{"FlagCutAbove", "<FL-8000", {"CutNPCFlag 8000"}, [] { memset(gFlagNPC, 0xFF, sizeof(gFlagNPC)); },
		[] { EXPECT_TRUE(AllBytesAre(gFlagNPC, sizeof(gFlagNPC), 0xFF)); }},
	{"FlagTestAbove", "<FLJ8000:0200", {"GetNPCFlag 8000"}, [] { memset(gFlagNPC, 0xFF, sizeof(gFlagNPC)); }, nullptr},
	{"SkipFlagAbove", "<SK+0064", {"SetSkipFlag 64"}, nullptr, [] { EXPECT_TRUE(AllBytesAre(gSkipFlag, sizeof(gSkipFlag), 0)); }},
	{"SkipFlagTestAbove", "<SKJ0064:0200", {"GetSkipFlag 64"}, [] { memset(gSkipFlag, 0xFF, sizeof(gSkipFlag)); }, nullptr},
	{"WeaponAbove", "<AM+0014:0010", {"PlaySoundObject 38 1", "AddArmsData 14 10"}, nullptr, ExpectNoWeapons},
	{"WeaponZero", "<AM+0000:0010", {"PlaySoundObject 38 1", "AddArmsData 0 10"}, nullptr, ExpectNoWeapons},
	{"WeaponRemoveAbove", "<AM-0014", {"SubArmsData 14"}, HoldWeapons, ExpectWeaponsHeld},
	{"WeaponTradeToAbove", "<TAM0002:0014:0010", {"TradeArms 2 14 10"}, HoldWeapons, ExpectWeaponsHeld},
	// Empty slots hold code 0, which is no weapon.
	{"WeaponTestZero", "<AMJ0000:0200", {"CheckArms 0"}, nullptr, nullptr},
	{"NumberSlotAbove", "<NUM0004", {}, [] { gNumberTextScript[0] = 12; },
		[] {
			// Slot 0 holds 12, so a number slot that fell back to 0 would print "12" here.
			EXPECT_STREQ(gTextScriptLine[0], "");
			EXPECT_EQ(gTS.column, 0);
		}},
	{"BossPartAbove", "<FOB0020:0016", {"SetFrameTargetBoss 20 16"}, nullptr, [] { EXPECT_EQ(gFrame.target_x, nullptr); }},
	{"CameraWaitZero", "<FOM0000", {"SetFrameTargetMyChar 0"}, nullptr,
		[] {
			// 16 is the value the fixture set; the refused 0 must not replace it.
			EXPECT_EQ(gFrame.wait, 16);
			EXPECT_EQ(gFrame.target_x, nullptr);
		}},
	{"QuakeNegative", "<QUA-001", {"SetQuake -2999"}, [] { gFrame.quake = 5; }, [] { EXPECT_EQ(gFrame.quake, 5); }},
	// A hum that starts plays its two looped sounds; a refused one plays none.
	{"HumFrequencyAbove", "<SSS:000", {"SetNoise 1 10000"}, nullptr, nullptr},
	{"HumFrequencyNegative", "<SSS-001", {"SetNoise 1 -2999"}, nullptr, nullptr},
	// Cells outside the map: no change and no smoke.
	{"MapCellRight", "<CMP0004:0000:0001", {"ChangeMapParts 4 0 1"}, SmallMap, ExpectMapUnchanged},
	{"MapCellBelow", "<CMP0000:0003:0001", {"ChangeMapParts 0 3 1"}, SmallMap, ExpectMapUnchanged},
	{"MapShiftNegative", "<SMP-001:0000", {"ShiftMapParts -2999 0"}, SmallMap, ExpectMapUnchanged},
};

// ScriptTest is a plain testing::Test, so the parameter comes in through the separate interface
// class.
class ScriptCommandRange : public scripttest::ScriptTest, public testing::WithParamInterface<RangeCase>
{
protected:
	void TearDown() override
	{
		// The map rows point gMap at a static array. It is detached before the base class shuts
		// things down, so no later code takes the array for a loaded map.
		if (gMap.tiles == gTiles)
		{
			gMap.tiles = nullptr;
			gMap.width = 0;
			gMap.height = 0;
		}
		ScriptTest::TearDown();
	}
};

// The command is followed by a long wait, which stops the reading at a known place. Event 200 is
// there as the target of the jump commands, which must not be taken.
TEST_P(ScriptCommandRange, DoesNothingAndReadsOn)
{
	const RangeCase &c = GetParam();
	LoadScript("#0100\r\n" + c.command + "<WAI9999\r\n#0200\r\n<WAI9999\r\n");
	ASSERT_TRUE(StartTextScript(100));
	if (c.setup)
		c.setup();
	// With false the real functions run as well, so their own range checks are what is tested.
	scripttest::SpySession &session = scripttest::StartSpying(false);

	EXPECT_EQ(TextScriptProc(), 1);
	scripttest::StopSpying();

	EXPECT_EQ(session.calls, c.calls);
	// The label "#0100\r\n" is 7 characters, so for "<FL+8000" this is 7 + 8 + 8 = 23, just after
	// "<WAI9999". A taken jump would end in event 200 instead.
	EXPECT_EQ(gTS.read_pos, EventStart(100) + static_cast<int>(c.command.size()) + 8) << "no jump, no wait of its own";
	EXPECT_EQ(gTS.mode, TS_MODE_WAIT);
	EXPECT_TRUE(headless::MessageBoxes().empty());
	if (c.check)
		c.check();
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Arguments, ScriptCommandRange, testing::ValuesIn(kOutOfRange),
	[](const testing::TestParamInfo<RangeCase> &info) { return info.param.name; });

using ScriptCommandCase = scripttest::ScriptTest;

// "850:0111" is flag 850 and event 111; the advance stays 13, one byte past
// those twelve characters.
TEST_F(ScriptCommandCase, ShortFlagJumpMeansFlag850)
{
	const struct
	{
		bool flag_set;
		int event;
		// Distance from the event's start to the end of "<WAI9999": 8 after the jump, or 13 + 8 =
		// 21 when reading goes on past the command.
		int offset;
	} cases[] = {
		{true, 111, 8},
		{false, 100, 13 + 8},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.flag_set ? "flag set" : "flag clear");
		// Both rows run in one test, so flag 850 from the first has to be cleared for the second.
		InitFlags();
		if (c.flag_set)
			SetNPCFlag(850);
		// The "?" fills the thirteenth byte that the advance skips; without it the "<" of the next
		// command would be lost.
		LoadScript("#0100\r\n<FLJ850:0111?<WAI9999\r\n#0111\r\n<WAI9999\r\n");
		ASSERT_TRUE(StartTextScript(100));
		EXPECT_EQ(TextScriptProc(), 1);
		EXPECT_EQ(gTS.read_pos, EventStart(c.event) + c.offset);
		EXPECT_EQ(gTS.mode, TS_MODE_WAIT);
	}
}

// The real TransferStage refuses stage 95. The script call then returns 0, which tells its caller
// to quit.
TEST_F(ScriptCommandCase, RefusedTransferShowsTheBoxAndQuits)
{
	LoadScript("#0100\r\n<TRA0095:0100:0001:0001<WAI9999\r\n");
	ASSERT_TRUE(StartTextScript(100));
	// A marker value: a refused transfer must not place the player at the position in the command.
	gMC.x = 1234;
	scripttest::SpySession &session = scripttest::StartSpying(false);

	EXPECT_EQ(TextScriptProc(), 0);
	EXPECT_EQ(session.calls, Calls{"TransferStage 95 100 1 1"});
	EXPECT_EQ(gMC.x, 1234);
	// Has to be an ASSERT, because the next lines index the first box.
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "エラー");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
}

TEST_F(ScriptCommandCase, NumberAfterWeaponGetPrintsTheAmmunition)
{
	LoadScript("#0100\r\n<MSG\r\n<AM+0002:0050<NUM0000<WAI9999\r\n");
	ASSERT_TRUE(StartTextScript(100));
	// Writing is spread over frames, so the script is run until the final wait is reached, for 8
	// frames at the most.
	for (int frame = 0; frame < 8 && gTS.mode != TS_MODE_WAIT; ++frame)
		ASSERT_EQ(TextScriptProc(), 1);

	EXPECT_EQ(gTS.mode, TS_MODE_WAIT);
	// The line end after <MSG moved writing to the second line, hence index 1.
	EXPECT_STREQ(gTextScriptLine[1], "50");
	EXPECT_EQ(gTS.column, 2);
	EXPECT_EQ(gArmsData[0].arms_code, 2);
	EXPECT_EQ(gArmsData[0].ammo, 50);
	EXPECT_EQ(gArmsData[0].ammo_max, 50);
}

// The script waits while the fade runs, reads again on the frame after it
// ended, and writes the next character at the normal pace, four frames on.
TEST_F(ScriptCommandCase, FadesHoldTheScriptUntilTheyEnd)
{
	for (const char *command : {"<FAI0000", "<FAO0002"})
	{
		SCOPED_TRACE(command);
		// The second command must not start on the fade state left by the first.
		InitFade();
		LoadScript(std::string("#0100\r\n") + command + "A<WAI9999\r\n");
		ASSERT_TRUE(StartTextScript(100));
		// The first pass leaves an "A" in the line, which the second could take for its own at
		// frame 1.
		memset(gTextScriptLine, 0, sizeof(gTextScriptLine));

		// Frames count from 1, so 0 in these three means that it has not happened yet.
		int fade_end = 0;
		int reading_again = 0;
		int written = 0;
		for (int frame = 1; frame <= 100 && written == 0; ++frame)
		{
			ASSERT_EQ(TextScriptProc(), 1);
			// Frame 1 is passed over because the fade command itself is read there.
			if (reading_again == 0 && gTS.mode == TS_MODE_READ && frame > 1)
				reading_again = frame;
			if (gTextScriptLine[0][0] == 'A')
				written = frame;
			if (fade_end == 0)
			{
				// The script runs before the fade in each frame, so it learns of the fade's end
				// only on the next one. A fade ending in frame 20 gives reading again in 21 and
				// the character in 25.
				ASSERT_TRUE(frame == 1 || gTS.mode == TS_MODE_FADE_WAIT) << "frame " << frame;
				ProcFade();
				if (!GetFadeActive())
					fade_end = frame;
			}
		}
		// Proves that the fade lasted beyond its first frame, so that the script had something to
		// wait for.
		ASSERT_GT(fade_end, 1);
		EXPECT_EQ(reading_again, fade_end + 1);
		EXPECT_EQ(written, fade_end + 5);
	}
}

TEST_F(ScriptCommandCase, EndLeavesTheBoxFlagsButNothingIsDrawn)
{
	LoadScript("#0100\r\n<MSG<END\r\n#0200\r\n<WAI9999\r\n");
	ASSERT_TRUE(StartTextScript(100));
	EXPECT_EQ(TextScriptProc(), 1);
	// Brings the counter up to the four-frame pace, so the next call reads <END without idle
	// frames between.
	gTS.wait = 4;
	EXPECT_EQ(TextScriptProc(), 1);
	EXPECT_EQ(gTS.mode, TS_MODE_IDLE);
	EXPECT_EQ(gTS.flags, TS_BOX_OPEN | TS_BOX_FRAME);
	EXPECT_EQ(g_GameFlags & GAMEFLAG_EVENT_RUNNING, 0);

	// Only what PutTextScript draws from here on may count.
	headless::ClearDrawLog();
	PutTextScript();
	EXPECT_TRUE(headless::DrawLog().empty());

	ASSERT_TRUE(StartTextScript(200));
	// The old box flags go when the next event starts, not when the last one ends.
	EXPECT_EQ(gTS.flags, 0);
}

TEST_F(ScriptCommandCase, RestartLeavesTheStateAsItWas)
{
	LoadScript("#0100\r\n<MSG\r\nAB<ESC<WAI9999\r\n");
	ASSERT_TRUE(StartTextScript(100));
	// The box opens, then "A" and "B" are written four frames apart.
	for (int frame = 0; frame < 12 && gTS.read_pos < EventStart(100) + 8; ++frame)
		ASSERT_EQ(TextScriptProc(), 1);
	// "<MSG", the line end and "AB" make 4 + 2 + 2 = 8 bytes, so reading now stands right at <ESC.
	ASSERT_EQ(gTS.read_pos, EventStart(100) + 8);
	const TEXT_SCRIPT before = gTS;
	char lines_before[4][TEXT_LINE_COPY_SIZE];
	memcpy(lines_before, gTextScriptLine, sizeof(lines_before));
	const int game_flags = g_GameFlags;

	// Starts at 1 so that the loop is entered; the pace may put up to three idle frames before
	// <ESC is read.
	int result = 1;
	for (int frame = 0; frame < 4 && result == 1; ++frame)
		result = TextScriptProc();
	EXPECT_EQ(result, 2);
	// The position still points at <ESC itself, not past it. The wait counter is not among the
	// compared fields.
	EXPECT_EQ(gTS.read_pos, before.read_pos);
	EXPECT_EQ(gTS.mode, before.mode);
	EXPECT_EQ(gTS.flags, before.flags);
	EXPECT_EQ(gTS.column, before.column);
	EXPECT_EQ(gTS.line, before.line);
	EXPECT_EQ(gTS.face, before.face);
	EXPECT_EQ(g_GameFlags, game_flags);
	EXPECT_EQ(memcmp(lines_before, gTextScriptLine, sizeof(lines_before)), 0);
}

} // namespace
