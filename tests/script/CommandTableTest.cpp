// Every script command run through the interpreter with the other units
// stubbed: the calls it makes, where reading stands afterwards, whether the
// step went on, and the interpreter state it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "CommandScriptSupport.h"
#include "CommandSpySupport.h"
#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "TextScr.h"

namespace
{

using scripttest::Calls;
using scripttest::SpySession;
using Setup = std::function<void(SpySession &)>;
using Check = std::function<void()>;

// One row of the command table. The runner puts the command into event 100, applies setup, takes a
// single interpreter step, then compares the recorded calls, the return value, the read position
// and the mode before running check. Rows are filled by position, and step, event, offset and mode
// are neighbouring ints, so two swapped values still compile and show up only as a failing row.
struct CommandCase
{
	// Becomes the last part of the test's name, where gtest takes only letters, digits and
	// underscores and wants no duplicates. That is why <FL+ is called FLplus here.
	std::string name;
	std::string command; // the command's text in event 100
	Calls calls;         // calls into other units, in order
	// In the table 1 stands for a normal step, 0 for a quit or a failed load, and 2 for a restart,
	// as with ESC.
	int step;            // what the step returns
	int event;           // the event whose start the read position is counted from
	int offset;          // read position minus that start
	int mode;            // interpreter mode after the step
	// May be null, as may check; the runner tests both before calling them.
	Setup setup;         // after the event started, before the step
	Check check;
};

// gtest finds this through the argument's type when it prints a row's parameter, so a failure
// shows the script text instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const CommandCase &c)
{
	return out << c.command;
}

// Every event ends in a wait for ever, so a command that goes on runs it
// (reading stands 8 bytes further, mode 4); event 300 opens the box first.
std::string RowScript(const std::string &command)
{
	// Events 200 and 300 are the targets that the rows jump to or start. The event numbers and the
	// lengths of these bodies are built into the offsets below: 8 for <WAI9999, 4 for <MSG and 12
	// for both together.
	const std::string rest = "#0200\r\n<WAI9999\r\n"
							 "#0300\r\n<MSG<WAI9999\r\n";
	return "#0100\r\n" + command + "<WAI9999\r\n" + rest;
}

// A marker, not a distance. The runner replaces it with the command's length, and being negative
// it cannot be mistaken for the real offsets in the table, which start at 0.
constexpr int kLength = -1; // offset: just past the command

// For commands that let the same step run on into the <WAI9999 behind them. With <FL+0010 the read
// position ends at 8 + 8 = 16 from the start of event 100; a command that took one character too
// many or too few would miss that wait.
CommandCase GoesOn(std::string name, std::string command, Calls calls, Setup setup = nullptr, Check check = nullptr)
{
	const int offset = static_cast<int>(command.size()) + 8;
	return {name, command, calls, 1, 100, offset, TS_MODE_WAIT, setup, check};
}

// For commands after which the step stops with the following <WAI9999 still unread. The position
// tells the two apart even when the mode cannot: <WAI0020 also leaves the wait mode, but reading
// must stand at 8, not 16.
CommandCase EndsStep(std::string name, std::string command, Calls calls, int mode, Setup setup = nullptr, Check check = nullptr)
{
	return {name, command, calls, 1, 100, kLength, mode, setup, check};
}

// Jumps to event 200 and goes on there.
CommandCase Jumps(std::string name, std::string command, Calls calls, Setup setup = nullptr)
{
	// The 8 is the length of <WAI9999 in event 200, counted from that event's own start, so the
	// length of the jumping command plays no part.
	return {name, command, calls, 1, 200, 8, TS_MODE_WAIT, setup, nullptr};
}

// The key must be the spied function's name exactly as it appears in the recorded calls. A value
// of 1 makes a getter say yes, while 0 turns an operation that succeeds by default into a failing
// one.
Setup Answer(const std::string &function, int value)
{
	// Captured by value, because the closure is stored in the table and runs long after the
	// arguments are gone.
	return [function, value](SpySession &session) { session.answers[function] = value; };
}

Setup Flags(unsigned char flags)
{
	// Replaces the whole byte instead of adding bits, so that FlagsAre can compare every bit
	// afterwards, including those the command should have cleared.
	return [flags](SpySession &) { gTS.flags = flags; };
}

Check FlagsAre(unsigned char flags)
{
	return [flags] { EXPECT_EQ(gTS.flags, flags); };
}

Check GameFlagsAre(int flags)
{
	return [flags] { EXPECT_EQ(g_GameFlags, flags); };
}

// Lines written, a cursor away from the start and moved line offsets.
void DirtyLines(SpySession &)
{
	// Each value differs from its cleared state, so a command that forgets one of them is caught.
	gTS.column = 7;
	gTS.line = 2;
	for (int i = 0; i < 4; ++i)
	{
		gTS.line_y[i] = 4 * i;
		strcpy(gTextScriptLine[i], "abc");
	}
}

void ExpectLinesCleared()
{
	EXPECT_EQ(gTS.column, 0);
	EXPECT_EQ(gTS.line, 0);
	for (int i = 0; i < 4; ++i)
	{
		// Cleared lines lie 16 apart: 0, 16, 32 and 48.
		EXPECT_EQ(gTS.line_y[i], 16 * i) << "line " << i;
		EXPECT_STREQ(gTextScriptLine[i], "") << "line " << i;
	}
}

// Runs a before b, so b wins where both write the same field. Neither may be null: they are called
// without a test, and an empty std::function throws.
Setup Both(Setup a, Setup b)
{
	return [a, b](SpySession &session) {
		a(session);
		b(session);
	};
}

// The compiler picks between the two overloads by what the arguments can be called with: a Setup
// takes the session, a Check takes nothing. An ASSERT that fails in a leaves only a, so b still
// runs.
Check Both(Check a, Check b)
{
	return [a, b] {
		a();
		b();
	};
}

void ExpectLoadFailureBox()
{
	// ASSERT, because the next lines index the first box. Exactly one is wanted: when a stubbed
	// new game fails the spy already shows the box, so a second one from the interpreter would
	// fail here.
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "エラー");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
}

void ExpectNoBox()
{
	EXPECT_TRUE(headless::MessageBoxes().empty());
}

Check ExpectSaveFailureBox(std::string title, std::string text_start)
{
	return [title, text_start] {
		ASSERT_EQ(headless::MessageBoxes().size(), 1u);
		EXPECT_EQ(headless::MessageBoxes()[0].title, title);
		// rfind with position 0 can match only at the very beginning, so this tests a prefix and
		// leaves the rest of the message free. The full text is printed on failure.
		EXPECT_EQ(headless::MessageBoxes()[0].text.rfind(text_start, 0), 0u) << headless::MessageBoxes()[0].text;
	};
}

// Combining these gives an int, which becomes an unsigned char again when passed to Flags or
// FlagsAre.
constexpr unsigned char kOpen = TS_BOX_OPEN, kFrame = TS_BOX_FRAME, kInstant = TS_INSTANT, kTop = TS_BOX_TOP, kSticky = TS_INSTANT_STICKY;

// Several expected arguments are derived. Tile positions are multiplied by 8192, so MOV 10 gives
// 81920. Some values are cut to a byte: CMP 300 becomes 44, UNI 257 becomes 1, and FAO 254 becomes
// -2 as a signed byte. Digits are not validated: in -001 the minus sign lies 3 below '0' in the
// character set, so the number is -3 * 1000 + 1 = -2999, and -2999 * 8192 = -24567808.
const CommandCase kCommands[] = {
	// message box and text
	EndsStep("MSG", "<MSG", {}, TS_MODE_READ, Both(Flags(kInstant | kTop), DirtyLines), Both(FlagsAre(kOpen | kFrame), ExpectLinesCleared)),
	EndsStep("MSG_sticky", "<MSG", {}, TS_MODE_READ, Flags(kSticky | kTop), FlagsAre(kSticky | kOpen | kFrame | kInstant)),
	EndsStep("MS2", "<MS2", {}, TS_MODE_READ,
		Both(Both(Flags(kFrame | kInstant), DirtyLines), [](SpySession &) { gTS.face = 3; }),
		Both(Both(FlagsAre(kOpen | kTop), ExpectLinesCleared), [] { EXPECT_EQ(gTS.face, 0); })),
	EndsStep("MS2_sticky", "<MS2", {}, TS_MODE_READ, Flags(kSticky | kFrame), FlagsAre(kSticky | kOpen | kTop | kInstant)),
	EndsStep("MS3", "<MS3", {}, TS_MODE_READ, Both(Flags(kInstant), DirtyLines), Both(FlagsAre(kOpen | kFrame | kTop), ExpectLinesCleared)),
	EndsStep("MS3_sticky", "<MS3", {}, TS_MODE_READ, Flags(kSticky), FlagsAre(kSticky | kOpen | kFrame | kTop | kInstant)),
	GoesOn("CLO", "<CLO", {}, Flags(kSticky | kOpen | kFrame | kInstant | kTop), FlagsAre(kSticky)),
	GoesOn("CLR", "<CLR", {}, Both(Flags(kOpen | kFrame | kTop), DirtyLines), Both(FlagsAre(kOpen | kFrame | kTop), ExpectLinesCleared)),
	GoesOn("TUR", "<TUR", {}, Flags(kOpen | kFrame), FlagsAre(kOpen | kFrame | kInstant)),
	GoesOn("SAT", "<SAT", {}, Flags(kOpen), FlagsAre(kOpen | kSticky)),
	GoesOn("CAT", "<CAT", {}, Flags(kOpen), FlagsAre(kOpen | kSticky)),
	GoesOn(
		"FAC", "<FAC0005", {}, [](SpySession &) { gTS.face_x = 30000; },
		[] {
			EXPECT_EQ(gTS.face, 5);
			// A new face starts its slide again from 2048, which is 4 pixels at 512 units each.
			EXPECT_EQ(gTS.face_x, 2048);
		}),
	GoesOn(
		"FAC_same_face", "<FAC0005", {},
		[](SpySession &) {
			gTS.face = 5;
			// A value the slide's start would overwrite: naming the face already shown must leave
			// its position alone.
			gTS.face_x = 30000;
		},
		[] { EXPECT_EQ(gTS.face_x, 30000); }),
	GoesOn("GIT", "<GIT1003", {}, nullptr,
		[] {
			EXPECT_EQ(gTS.item, 1003);
			EXPECT_EQ(gTS.item_y, 128);
		}),
	GoesOn(
		"NUM", "<NUM0002", {"PlaySoundObject 2 1"}, [](SpySession &) { gNumberTextScript[2] = 42; },
		[] {
			EXPECT_STREQ(gTextScriptLine[0], "42");
			// The cursor moves by the number of digits written, two for 42.
			EXPECT_EQ(gTS.column, 2);
		}),
	EndsStep("NOD", "<NOD", {}, TS_MODE_KEY_WAIT),
	EndsStep(
		"YNJ", "<YNJ0200", {"PlaySoundObject 5 1"}, TS_MODE_YES_NO,
		[](SpySession &) {
			gTS.select = 1;
			// Left over from an earlier wait; the question has to begin with its counter at 0 and
			// its choice reset.
			gTS.wait = 7;
		},
		[] {
			EXPECT_EQ(gTS.no_event, 200);
			EXPECT_EQ(gTS.select, 0);
			EXPECT_EQ(gTS.wait, 0);
		}),
	EndsStep("WAI", "<WAI0020", {}, TS_MODE_WAIT, nullptr,
		[] {
			EXPECT_EQ(gTS.wait_target, 20);
			EXPECT_EQ(gTS.wait, 0);
		}),
	EndsStep("WAS", "<WAS", {}, TS_MODE_WAIT_FLOOR),

	// flow and control
	{"END", "<END", {}, 1, 100, 0, TS_MODE_IDLE,
		[](SpySession &) {
			gTS.flags = kOpen | kFrame;
			gTS.face = 4;
			gMC.state = MY_STATE_INSPECT | MY_STATE_HIDDEN;
			// The credits bit is set so that the check can show END changing the other bits
			// without stopping the credits.
			g_GameFlags = GAMEFLAG_EVENT_RUNNING | GAMEFLAG_CREDITS_RUNNING;
		},
		[] {
			EXPECT_EQ(gTS.flags, kOpen | kFrame); // the box flags stay
			EXPECT_EQ(gTS.face, 0);
			// Only the inspect bit goes; a hidden player stays hidden after the event.
			EXPECT_EQ(gMC.state, MY_STATE_HIDDEN);
			EXPECT_EQ(g_GameFlags, GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL | GAMEFLAG_CREDITS_RUNNING);
		}},
	Jumps("EVE", "<EVE0200", {}),
	{"ESC", "<ESC", {}, 2, 100, 0, TS_MODE_READ,
		[](SpySession &) {
			// Nonzero values throughout, since ESC must hand back 2 without clearing the box, the
			// face or the cursor.
			gTS.flags = kOpen | kTop;
			gTS.face = 3;
			gTS.column = 5;
			gTS.line = 1;
			g_GameFlags = GAMEFLAG_EVENT_RUNNING;
		},
		[] {
			EXPECT_EQ(gTS.flags, kOpen | kTop);
			EXPECT_EQ(gTS.face, 3);
			EXPECT_EQ(gTS.column, 5);
			EXPECT_EQ(gTS.line, 1);
			EXPECT_EQ(g_GameFlags, GAMEFLAG_EVENT_RUNNING);
		}},
	GoesOn(
		"KEY", "<KEY", {},
		[](SpySession &) {
			// Starts from control alone, so KEY has to set both expected bits itself and take
			// control away.
			g_GameFlags = GAMEFLAG_PLAYER_CONTROL;
			gMC.look_up = 1;
			gMC.hurt_timer = 5;
		},
		[] {
			EXPECT_EQ(g_GameFlags, GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING);
			EXPECT_EQ(gMC.look_up, 0);
			EXPECT_EQ(gMC.hurt_timer, 0);
		}),
	GoesOn(
		"PRI", "<PRI", {}, [](SpySession &) { gMC.hurt_timer = 5; },
		[] {
			// The world bit is absent too, which is what separates PRI from KEY.
			EXPECT_EQ(g_GameFlags, GAMEFLAG_EVENT_RUNNING);
			EXPECT_EQ(gMC.hurt_timer, 0);
		}),
	GoesOn(
		"FRE", "<FRE", {}, [](SpySession &) { g_GameFlags = 0; }, GameFlagsAre(GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL | GAMEFLAG_EVENT_RUNNING)),

	// flags and conditions
	GoesOn("FLplus", "<FL+0010", {"SetNPCFlag 10"}),
	GoesOn("FLminus", "<FL-0010", {"CutNPCFlag 10"}),
	GoesOn("SKplus", "<SK+0010", {"SetSkipFlag 10"}),
	GoesOn("SKminus", "<SK-0010", {"CutSkipFlag 10"}),
	Jumps("FLJ", "<FLJ0010:0200", {"GetNPCFlag 10"}, Answer("GetNPCFlag", 1)),
	GoesOn("FLJ_clear", "<FLJ0010:0200", {"GetNPCFlag 10"}),
	Jumps("SKJ", "<SKJ0010:0200", {"GetSkipFlag 10"}, Answer("GetSkipFlag", 1)),
	Jumps("ITJ", "<ITJ0010:0200", {"CheckItem 10"}, Answer("CheckItem", 1)),
	GoesOn("ITJ_not_held", "<ITJ0010:0200", {"CheckItem 10"}),
	Jumps("AMJ", "<AMJ0003:0200", {"CheckArms 3"}, Answer("CheckArms", 1)),
	Jumps("UNJ", "<UNJ0001:0200", {"GetUnitMyChar"}, Answer("GetUnitMyChar", 1)),
	GoesOn("UNJ_other_unit", "<UNJ0001:0200", {"GetUnitMyChar"}),
	Jumps("ECJ", "<ECJ0010:0200", {"GetNpCharAlive 10"}, Answer("GetNpCharAlive", 1)),
	Jumps("NCJ", "<NCJ0010:0200", {"IsNpCharCode 10"}, Answer("IsNpCharCode", 1)),
	Jumps("MPJ", "<MPJ0200", {"IsMapping"}, Answer("IsMapping", 1)),
	GoesOn("MPJ_no_map", "<MPJ0200", {"IsMapping"}),

	// game state and screens
	{"TRA", "<TRA0013:0300:0010:0008", {"TransferStage 13 300 10 8"}, 1, 300, 4, TS_MODE_READ, nullptr, nullptr},
	{"TRA_fails", "<TRA0013:0300:0010:0008", {"TransferStage 13 300 10 8"}, 0, 100, 0, TS_MODE_READ, Answer("TransferStage", 0), ExpectLoadFailureBox},
	{"LDP", "<LDP", {"LoadProfile null"}, 1, 300, 4, TS_MODE_READ, nullptr, nullptr},
	{"LDP_new_game", "<LDP", {"LoadProfile null", "InitializeGame"}, 1, 300, 4, TS_MODE_READ, Answer("LoadProfile", 0), nullptr},
	{"LDP_both_fail", "<LDP", {"LoadProfile null", "InitializeGame"}, 0, 100, 0, TS_MODE_READ, Both(Answer("LoadProfile", 0), Answer("InitializeGame", 0)), ExpectLoadFailureBox},
	// Reading goes on four bytes into the new game's event: past its MSG.
	{"INI", "<INI", {"InitializeGame"}, 1, 300, 12, TS_MODE_WAIT, nullptr, nullptr},
	{"INI_fails", "<INI", {"InitializeGame"}, 0, 100, 0, TS_MODE_READ, Answer("InitializeGame", 0), ExpectLoadFailureBox},
	GoesOn("SVP", "<SVP", {"SaveProfile null"}, nullptr, ExpectNoBox),
	GoesOn("STC", "<STC", {"SaveTimeCounter"}, nullptr, ExpectNoBox),
	// A failed save says so at the command; the script goes on as after a
	// save.
	GoesOn("SVP_fails", "<SVP", {"SaveProfile null"}, Answer("SaveProfile", 0), ExpectSaveFailureBox("Journey not saved", "The journey was not saved")),
	GoesOn("STC_fails", "<STC", {"SaveTimeCounter"}, Answer("SaveTimeCounter", 0), ExpectSaveFailureBox("Best time not saved", "The best time was not saved")),
	EndsStep("MLP", "<MLP", {"MiniMapLoop"}, TS_MODE_READ),
	{"MLP_quit", "<MLP", {"MiniMapLoop"}, 0, 100, 4, TS_MODE_READ, Answer("MiniMapLoop", 0), nullptr},
	{"MLP_restart", "<MLP", {"MiniMapLoop"}, 2, 100, 4, TS_MODE_READ, Answer("MiniMapLoop", 2), nullptr},
	{"SLP", "<SLP", {"StageSelectLoop"}, 1, 200, 0, TS_MODE_READ, nullptr, GameFlagsAre(GAMEFLAG_EVENT_RUNNING)},
	{"SLP_quit", "<SLP", {"StageSelectLoop"}, 0, 100, 0, TS_MODE_READ, Answer("StageSelectLoop", 0), nullptr},
	EndsStep("XX1", "<XX10001", {"Scene_Descent 1"}, TS_MODE_READ),
	{"XX1_restart", "<XX10001", {"Scene_Descent 1"}, 2, 100, 0, TS_MODE_READ, Answer("Scene_Descent", 2), nullptr},

	// NPCs and bosses
	GoesOn("ANP", "<ANP0010:0020:0002", {"SetNpCharActionNo 10 20 2"}),
	GoesOn("CNP", "<CNP0010:0020:0002", {"ChangeNpCharByEvent 10 20 2"}),
	GoesOn("INP", "<INP0010:0020:0002", {"ChangeCheckableNpCharByEvent 10 20 2"}),
	GoesOn("MNP", "<MNP0010:0003:0004:0005", {"MoveNpChar 10 24576 32768 5"}),
	GoesOn("SNP", "<SNP0005:0001:0002:0002", {"SetNpChar 5 8192 16384 0 0 2 none 256"}),
	GoesOn("DNA", "<DNA0030", {"DeleteNpCharCode 30 1"}),
	GoesOn("DNP", "<DNP0010", {"DeleteNpCharEvent 10"}),
	GoesOn("BOA", "<BOA0100", {"SetBossCharActNo 100"}),
	GoesOn("BSL", "<BSL0010", {"StartBossLife 10"}),
	GoesOn("BSL_boss", "<BSL0000", {"StartBossLife2"}),

	// map
	GoesOn("CMP", "<CMP0010:0005:0300", {"ChangeMapParts 10 5 44"}),
	GoesOn("SMP", "<SMP0010:0005", {"ShiftMapParts 10 5"}),
	GoesOn("MPplus", "<MP+0013", {"SetMapping 13"}),
	GoesOn("MNA", "<MNA", {"StartMapName"}),

	// player
	GoesOn("MOV", "<MOV0010:0008", {"SetMyCharPosition 81920 65536"}),
	GoesOn("MOV_negative", "<MOV-001:0000", {"SetMyCharPosition -24567808 0"}),
	GoesOn("MYB", "<MYB0002", {"BackStepMyChar 2"}),
	GoesOn("MYD", "<MYD0258", {"SetMyCharDirect 2"}),
	GoesOn("HMC", "<HMC", {"ShowMyChar 0"}),
	GoesOn("SMC", "<SMC", {"ShowMyChar 1"}),
	GoesOn("MM0", "<MM0", {"ZeroMyCharXMove"}),
	GoesOn("UNI", "<UNI0257", {"ChangeMyUnit 1"}),
	GoesOn("LIplus", "<LI+0005", {"AddLifeMyChar 5"}),
	GoesOn("MLplus", "<ML+0005", {"AddMaxLifeMyChar 5"}),
	GoesOn("EQplus", "<EQ+0032", {"EquipItem 32 1"}),
	GoesOn("EQminus", "<EQ-0032", {"EquipItem 32 0"}),

	// weapons, items and teleporters
	GoesOn("AMplus", "<AM+0002:0050", {"PlaySoundObject 38 1", "AddArmsData 2 50"}, nullptr, [] { EXPECT_EQ(gNumberTextScript[0], 50); }),
	GoesOn("AMminus", "<AM-0002", {"SubArmsData 2"}),
	GoesOn("TAM", "<TAM0002:0005:0010", {"TradeArms 2 5 10"}),
	GoesOn("AEplus", "<AE+", {"FullArmsEnergy"}),
	GoesOn("ZAM", "<ZAM", {"ZeroArmsEnergy_All"}),
	GoesOn("ITplus", "<IT+0003", {"PlaySoundObject 38 1", "AddItemData 3"}),
	GoesOn("ITminus", "<IT-0003", {"SubItemData 3"}),
	GoesOn("PSplus", "<PS+0004:0300", {"AddPermitStage 4 300"}),

	// camera and screen effects
	GoesOn("FOM", "<FOM0016", {"SetFrameTargetMyChar 16"}),
	GoesOn("FON", "<FON0010:0016", {"SetFrameTargetNpChar 10 16"}),
	GoesOn("FOB", "<FOB0001:0016", {"SetFrameTargetBoss 1 16"}),
	GoesOn("QUA", "<QUA0030", {"SetQuake 30"}),
	GoesOn("FLA", "<FLA", {"SetFlash 0 0 2"}),
	EndsStep("FAI", "<FAI0004", {"StartFadeIn 4"}, TS_MODE_FADE_WAIT),
	EndsStep("FAO", "<FAO0254", {"StartFadeOut -2"}, TS_MODE_FADE_WAIT),

	// sound and music
	GoesOn("SOU", "<SOU0011", {"PlaySoundObject 11 1"}),
	GoesOn("SSS", "<SSS1000", {"SetNoise 1 1000"}),
	GoesOn("SPS", "<SPS", {"SetNoise 2 0"}),
	GoesOn("CSS", "<CSS", {"CutNoise"}),
	GoesOn("CPS", "<CPS", {"CutNoise"}),
	GoesOn("CMU", "<CMU0008", {"ChangeMusic 8"}),
	GoesOn("FMU", "<FMU", {"SetMelcoraFadeout"}),
	GoesOn("RMU", "<RMU", {"ReCallMusic"}),

	// credits
	GoesOn(
		"CRE", "<CRE", {"StartCreditScript"}, [](SpySession &) { g_GameFlags = 0; }, GameFlagsAre(GAMEFLAG_CREDITS_RUNNING | GAMEFLAG_EVENT_RUNNING)),
	GoesOn("SIL", "<SIL0003", {"SetCreditIllust 3"}),
	GoesOn("CIL", "<CIL", {"CutCreditIllust"}),
};

// ScriptTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class ScriptCommand : public scripttest::ScriptTest, public testing::WithParamInterface<CommandCase>
{
};

TEST_P(ScriptCommand, RunsThroughTheInterpreter)
{
	const CommandCase &c = GetParam();
	LoadScript(RowScript(c.command));
	// Comes before the spies and the setup, so calls made while starting the event are not
	// recorded and nothing it sets can replace the prepared state.
	ASSERT_TRUE(StartTextScript(100));
	SpySession &session = scripttest::StartSpying(true);
	// Must name events that RowScript writes: 300 for a load or new game, 200 for the teleporter
	// choice.
	session.started_event = 300;
	session.chosen_event = 200;
	if (c.setup)
		c.setup(session);

	// EXPECT rather than ASSERT, so a wrong result still reaches StopSpying and the spies do not
	// stay active for the next row.
	EXPECT_EQ(TextScriptProc(), c.step);
	scripttest::StopSpying();

	// The session is read after StopSpying, which therefore has to leave it alive. The order of
	// the calls counts as well as their text.
	EXPECT_EQ(session.calls, c.calls);
	const int offset = c.offset == kLength ? static_cast<int>(c.command.size()) : c.offset;
	// Taken relative to the event's start, so rows do not depend on where the events lie in the
	// loaded script.
	EXPECT_EQ(gTS.read_pos, EventStart(c.event) + offset) << "event " << c.event;
	EXPECT_EQ(gTS.mode, c.mode);
	if (c.check)
		c.check();
}

// Makes each row a test of its own, such as
// Commands/ScriptCommand.RunsThroughTheInterpreter/FLplus, which can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Commands, ScriptCommand, testing::ValuesIn(kCommands),
	[](const testing::TestParamInfo<CommandCase> &info) { return info.param.name; });

} // namespace
