/*
 * Stands between the script interpreter and the game functions it calls, using the linker's symbol
 * wrapping: a call to a wrapped function arrives at its __wrap_ version, and the __real_ name
 * reaches the function itself. Each wrapper writes its call as a line of text and lets Record
 * decide whether the real function runs or a prepared answer is returned. All wrappers share one
 * session, which StartSpying resets, so answers have to be filled in after that call. Wrapping
 * acts on undefined symbols, so calls within the source file that defines a function are normally
 * not seen.
 */
#include "CommandSpySupport.h"

#include <string>

#include "Flash.h"
#include "TextScr.h"
#include "backends/Platform.h"

// A declaration is enough, as the pointer is only passed on and compared with null. It stays in
// the global namespace to match the type in the mangled name.
struct NPCHAR;

namespace scripttest
{
namespace
{
// False at program start, so the wrappers simply pass calls on until a test begins spying.
bool spying;
SpySession session;
} // namespace

// Drops the calls and answers of any earlier session. The returned reference is to the shared
// session: it stays valid after StopSpying, but the next StartSpying empties what it refers to.
SpySession &StartSpying(bool stub)
{
	session = SpySession();
	session.stub = stub;
	spying = true;
	return session;
}

// Only switches recording off; the recorded calls stay readable for the test's checks. Calling it
// twice does no harm, which the fixture's TearDown relies on.
void StopSpying()
{
	spying = false;
}

// The event that a stubbed LoadProfile or InitializeGame starts, since neither receives an event
// number.
int StartedEvent()
{
	return session.started_event;
}

// The event that a stubbed StageSelectLoop reports as the player's choice.
int ChosenEvent()
{
	return session.chosen_event;
}

// Records the call; true when the real function is to be called.
bool Record(const std::string &line)
{
	// Outside a session nothing is written down and the real function runs.
	if (!spying)
		return true;
	// Written before the real function runs, so wrapped calls made inside it come after their
	// caller's line.
	session.calls.push_back(line);
	return !session.stub;
}

// Looks up the prepared result by plain function name, without arguments, so every call of one
// function gets the same answer. A name without an entry gets the fallback: in the wrappers below
// 0 for queries, and 1 for actions and screens.
int Answer(const std::string &name, int fallback)
{
	const auto found = session.answers.find(name);
	return found == session.answers.end() ? fallback : found->second;
}

// A stubbed load that succeeds starts its event, as the real one does.
bool AnswerAndStart(const std::string &name, int event)
{
	// An answer of 0 plays a failed load: no event is started and the caller sees false.
	if (Answer(name, 1) == 0)
		return false;
	StartTextScript(event);
	return true;
}

// Takes integers, bools, character types and the flash mode alike through conversion, so true is
// written as "1" and an unsigned char of 7 as "7", not as a character.
std::string Arg(long long value)
{
	return std::to_string(value);
}

// Building a string from a null pointer is undefined, so null gets a word of its own.
std::string Arg(const char *text)
{
	return text == nullptr ? "null" : text;
}

// An address changes from run to run and could not be compared, so only whether there is a parent
// is written.
std::string Arg(const NPCHAR *parent)
{
	return parent == nullptr ? "none" : "parent";
}

// "Name arg arg ...".
template <typename... Args>
std::string Line(const char *name, Args... args)
{
	// Each argument adds a space and its text: "AddArmsData" with 14 and 10 gives "AddArmsData 14
	// 10". Without arguments the bare name is left, with no space at the end.
	std::string line = name;
	((line += " " + Arg(args)), ...);
	return line;
}

} // namespace scripttest

using scripttest::Answer;
using scripttest::AnswerAndStart;
using scripttest::Line;
using scripttest::Record;

// The real functions and their spies, by mangled name.
extern "C" {
// The mangled part holds the name's length, the name and the parameter types: "10SetNPCFlagl" is
// ten letters and a long. A changed parameter type therefore needs new names here and in the
// wrapper. The return type is not part of the name, so a wrong one still links and has to be kept
// right by hand.
void __real__Z10SetNPCFlagl(long a0);
void __real__Z10CutNPCFlagl(long a0);
bool __real__Z10GetNPCFlagl(long a0);
void __real__Z11SetSkipFlagl(long a0);
void __real__Z11CutSkipFlagl(long a0);
bool __real__Z11GetSkipFlagl(long a0);
bool __real__Z9CheckIteml(long a0);
bool __real__Z9CheckArmsl(long a0);
int __real__Z13GetUnitMyCharv();
bool __real__Z14GetNpCharAlivei(int a0);
bool __real__Z12IsNpCharCodei(int a0);
bool __real__Z9IsMappingv();
bool __real__Z13TransferStageiiii(int a0, int a1, int a2, int a3);
bool __real__Z11LoadProfilePKc(const char *a0);
bool __real__Z14InitializeGamev();
bool __real__Z11SaveProfilePKc(const char *a0);
bool __real__Z15SaveTimeCounterv();
int __real__Z11MiniMapLoopv();
int __real__Z15StageSelectLoopPi(int *a0);
int __real__Z13Scene_Descenti(int a0);
void __real__Z17SetNpCharActionNoiii(int a0, int a1, int a2);
void __real__Z19ChangeNpCharByEventiii(int a0, int a1, int a2);
void __real__Z28ChangeCheckableNpCharByEventiii(int a0, int a1, int a2);
void __real__Z10MoveNpChariiii(int a0, int a1, int a2, int a3);
void __real__Z9SetNpChariiiiiiP6NPCHARi(int a0, int a1, int a2, int a3, int a4, int a5, NPCHAR *a6, int a7);
void __real__Z16DeleteNpCharCodeib(int a0, bool a1);
void __real__Z17DeleteNpCharEventi(int a0);
void __real__Z16SetBossCharActNoi(int a0);
bool __real__Z13StartBossLifei(int a0);
bool __real__Z14StartBossLife2v();
bool __real__Z14ChangeMapPartsiih(int a0, int a1, unsigned char a2);
void __real__Z13ShiftMapPartsii(int a0, int a1);
void __real__Z10SetMappingi(int a0);
void __real__Z12StartMapNamev();
void __real__Z17SetMyCharPositionii(int a0, int a1);
void __real__Z14BackStepMyChari(int a0);
void __real__Z15SetMyCharDirecth(unsigned char a0);
void __real__Z10ShowMyCharb(bool a0);
void __real__Z15ZeroMyCharXMovev();
void __real__Z12ChangeMyUnith(unsigned char a0);
void __real__Z13AddLifeMyChari(int a0);
void __real__Z16AddMaxLifeMyChari(int a0);
void __real__Z9EquipItemib(int a0, bool a1);
bool __real__Z11AddArmsDatall(long a0, long a1);
bool __real__Z11SubArmsDatal(long a0);
bool __real__Z9TradeArmslll(long a0, long a1, long a2);
void __real__Z14FullArmsEnergyv();
void __real__Z18ZeroArmsEnergy_Allv();
bool __real__Z11AddItemDatal(long a0);
bool __real__Z11SubItemDatal(long a0);
bool __real__Z14AddPermitStageii(int a0, int a1);
void __real__Z20SetFrameTargetMyChari(int a0);
void __real__Z20SetFrameTargetNpCharii(int a0, int a1);
void __real__Z18SetFrameTargetBossii(int a0, int a1);
void __real__Z8SetQuakei(int a0);
// An enum parameter appears in the name as its own length and name, "9FlashMode".
void __real__Z8SetFlashii9FlashMode(int a0, int a1, FlashMode a2);
// The final "a" is signed char; "h" in other names is unsigned char and "b" is bool.
void __real__Z11StartFadeIna(signed char a0);
void __real__Z12StartFadeOuta(signed char a0);
void __real__Z15PlaySoundObjectii(int a0, int a1);
void __real__Z8SetNoiseii(int a0, int a1);
void __real__Z8CutNoisev();
void __real__Z11ChangeMusici(int a0);
void __real__Z17SetMelcoraFadeoutv();
void __real__Z11ReCallMusicv();
bool __real__Z17StartCreditScriptv();
void __real__Z15SetCreditIllusti(int a0);
void __real__Z15CutCreditIllustv();

// The pattern for functions without a result: under stubbing the call is recorded and nothing else
// happens, so the game state stays as the test set it.
void __wrap__Z10SetNPCFlagl(long a0)
{
	if (Record(Line("SetNPCFlag", a0)))
		__real__Z10SetNPCFlagl(a0);
}

void __wrap__Z10CutNPCFlagl(long a0)
{
	if (Record(Line("CutNPCFlag", a0)))
		__real__Z10CutNPCFlagl(a0);
}

bool __wrap__Z10GetNPCFlagl(long a0)
{
	if (Record(Line("GetNPCFlag", a0)))
		return __real__Z10GetNPCFlagl(a0);
	// Queries answer false unless the test says otherwise, so a stubbed conditional command sees
	// its condition as not met.
	return Answer("GetNPCFlag", 0) != 0;
}

void __wrap__Z11SetSkipFlagl(long a0)
{
	if (Record(Line("SetSkipFlag", a0)))
		__real__Z11SetSkipFlagl(a0);
}

void __wrap__Z11CutSkipFlagl(long a0)
{
	if (Record(Line("CutSkipFlag", a0)))
		__real__Z11CutSkipFlagl(a0);
}

bool __wrap__Z11GetSkipFlagl(long a0)
{
	if (Record(Line("GetSkipFlag", a0)))
		return __real__Z11GetSkipFlagl(a0);
	return Answer("GetSkipFlag", 0) != 0;
}

bool __wrap__Z9CheckIteml(long a0)
{
	if (Record(Line("CheckItem", a0)))
		return __real__Z9CheckIteml(a0);
	return Answer("CheckItem", 0) != 0;
}

bool __wrap__Z9CheckArmsl(long a0)
{
	if (Record(Line("CheckArms", a0)))
		return __real__Z9CheckArmsl(a0);
	return Answer("CheckArms", 0) != 0;
}

int __wrap__Z13GetUnitMyCharv()
{
	if (Record(Line("GetUnitMyChar")))
		return __real__Z13GetUnitMyCharv();
	return Answer("GetUnitMyChar", 0);
}

bool __wrap__Z14GetNpCharAlivei(int a0)
{
	if (Record(Line("GetNpCharAlive", a0)))
		return __real__Z14GetNpCharAlivei(a0);
	return Answer("GetNpCharAlive", 0) != 0;
}

bool __wrap__Z12IsNpCharCodei(int a0)
{
	if (Record(Line("IsNpCharCode", a0)))
		return __real__Z12IsNpCharCodei(a0);
	return Answer("IsNpCharCode", 0) != 0;
}

bool __wrap__Z9IsMappingv()
{
	if (Record(Line("IsMapping")))
		return __real__Z9IsMappingv();
	return Answer("IsMapping", 0) != 0;
}

// The second argument is the event to run in the new stage, so a stubbed transfer that succeeds
// starts that one.
bool __wrap__Z13TransferStageiiii(int a0, int a1, int a2, int a3)
{
	if (Record(Line("TransferStage", a0, a1, a2, a3)))
		return __real__Z13TransferStageiiii(a0, a1, a2, a3);
	return AnswerAndStart("TransferStage", a1);
}

// The path is recorded as given, and a null one as "null".
bool __wrap__Z11LoadProfilePKc(const char *a0)
{
	if (Record(Line("LoadProfile", a0)))
		return __real__Z11LoadProfilePKc(a0);
	return AnswerAndStart("LoadProfile", scripttest::StartedEvent());
}

bool __wrap__Z14InitializeGamev()
{
	if (Record(Line("InitializeGame")))
		return __real__Z14InitializeGamev();
	// A new game whose stage fails says so itself, as the real one does.
	if (Answer("InitializeGame", 1) == 0)
		Backend_ShowMessageBox("エラー", "ステージの読み込みに失敗");
	// After the message above, the same answer of 0 makes this return false without starting an
	// event.
	return AnswerAndStart("InitializeGame", scripttest::StartedEvent());
}

bool __wrap__Z11SaveProfilePKc(const char *a0)
{
	if (Record(Line("SaveProfile", a0)))
		return __real__Z11SaveProfilePKc(a0);
	// Saving succeeds by default, and no file is written under stubbing.
	return Answer("SaveProfile", 1) != 0;
}

bool __wrap__Z15SaveTimeCounterv()
{
	if (Record(Line("SaveTimeCounter")))
		return __real__Z15SaveTimeCounterv();
	return Answer("SaveTimeCounter", 1) != 0;
}

int __wrap__Z11MiniMapLoopv()
{
	if (Record(Line("MiniMapLoop")))
		return __real__Z11MiniMapLoopv();
	// A stubbed screen returns at once instead of running its own frames; a test prepares another
	// answer to try the other ways out.
	return Answer("MiniMapLoop", 1);
}

int __wrap__Z15StageSelectLoopPi(int *a0)
{
	// The pointer is left out of the line, as its address says nothing a test could compare.
	if (Record(Line("StageSelectLoop")))
		return __real__Z15StageSelectLoopPi(a0);
	*a0 = scripttest::ChosenEvent();
	// The chosen event has been stored whatever the answer is, so the pointer must be valid even
	// when the test plays a cancelled screen.
	return Answer("StageSelectLoop", 1);
}

int __wrap__Z13Scene_Descenti(int a0)
{
	if (Record(Line("Scene_Descent", a0)))
		return __real__Z13Scene_Descenti(a0);
	return Answer("Scene_Descent", 1);
}

void __wrap__Z17SetNpCharActionNoiii(int a0, int a1, int a2)
{
	if (Record(Line("SetNpCharActionNo", a0, a1, a2)))
		__real__Z17SetNpCharActionNoiii(a0, a1, a2);
}

void __wrap__Z19ChangeNpCharByEventiii(int a0, int a1, int a2)
{
	if (Record(Line("ChangeNpCharByEvent", a0, a1, a2)))
		__real__Z19ChangeNpCharByEventiii(a0, a1, a2);
}

void __wrap__Z28ChangeCheckableNpCharByEventiii(int a0, int a1, int a2)
{
	if (Record(Line("ChangeCheckableNpCharByEvent", a0, a1, a2)))
		__real__Z28ChangeCheckableNpCharByEventiii(a0, a1, a2);
}

void __wrap__Z10MoveNpChariiii(int a0, int a1, int a2, int a3)
{
	if (Record(Line("MoveNpChar", a0, a1, a2, a3)))
		__real__Z10MoveNpChariiii(a0, a1, a2, a3);
}

// The parent pointer is written as "none" or "parent", between the sixth number and the last.
void __wrap__Z9SetNpChariiiiiiP6NPCHARi(int a0, int a1, int a2, int a3, int a4, int a5, NPCHAR *a6, int a7)
{
	if (Record(Line("SetNpChar", a0, a1, a2, a3, a4, a5, a6, a7)))
		__real__Z9SetNpChariiiiiiP6NPCHARi(a0, a1, a2, a3, a4, a5, a6, a7);
}

// The bool is recorded as 0 or 1.
void __wrap__Z16DeleteNpCharCodeib(int a0, bool a1)
{
	if (Record(Line("DeleteNpCharCode", a0, a1)))
		__real__Z16DeleteNpCharCodeib(a0, a1);
}

void __wrap__Z17DeleteNpCharEventi(int a0)
{
	if (Record(Line("DeleteNpCharEvent", a0)))
		__real__Z17DeleteNpCharEventi(a0);
}

void __wrap__Z16SetBossCharActNoi(int a0)
{
	if (Record(Line("SetBossCharActNo", a0)))
		__real__Z16SetBossCharActNoi(a0);
}

bool __wrap__Z13StartBossLifei(int a0)
{
	if (Record(Line("StartBossLife", a0)))
		return __real__Z13StartBossLifei(a0);
	return Answer("StartBossLife", 1) != 0;
}

bool __wrap__Z14StartBossLife2v()
{
	if (Record(Line("StartBossLife2")))
		return __real__Z14StartBossLife2v();
	return Answer("StartBossLife2", 1) != 0;
}

// The tile is already narrowed to a byte when it gets here: 256 would be recorded as 0.
bool __wrap__Z14ChangeMapPartsiih(int a0, int a1, unsigned char a2)
{
	if (Record(Line("ChangeMapParts", a0, a1, a2)))
		return __real__Z14ChangeMapPartsiih(a0, a1, a2);
	return Answer("ChangeMapParts", 1) != 0;
}

void __wrap__Z13ShiftMapPartsii(int a0, int a1)
{
	if (Record(Line("ShiftMapParts", a0, a1)))
		__real__Z13ShiftMapPartsii(a0, a1);
}

void __wrap__Z10SetMappingi(int a0)
{
	if (Record(Line("SetMapping", a0)))
		__real__Z10SetMappingi(a0);
}

void __wrap__Z12StartMapNamev()
{
	if (Record(Line("StartMapName")))
		__real__Z12StartMapNamev();
}

void __wrap__Z17SetMyCharPositionii(int a0, int a1)
{
	if (Record(Line("SetMyCharPosition", a0, a1)))
		__real__Z17SetMyCharPositionii(a0, a1);
}

void __wrap__Z14BackStepMyChari(int a0)
{
	if (Record(Line("BackStepMyChar", a0)))
		__real__Z14BackStepMyChari(a0);
}

void __wrap__Z15SetMyCharDirecth(unsigned char a0)
{
	if (Record(Line("SetMyCharDirect", a0)))
		__real__Z15SetMyCharDirecth(a0);
}

void __wrap__Z10ShowMyCharb(bool a0)
{
	if (Record(Line("ShowMyChar", a0)))
		__real__Z10ShowMyCharb(a0);
}

void __wrap__Z15ZeroMyCharXMovev()
{
	if (Record(Line("ZeroMyCharXMove")))
		__real__Z15ZeroMyCharXMovev();
}

void __wrap__Z12ChangeMyUnith(unsigned char a0)
{
	if (Record(Line("ChangeMyUnit", a0)))
		__real__Z12ChangeMyUnith(a0);
}

void __wrap__Z13AddLifeMyChari(int a0)
{
	if (Record(Line("AddLifeMyChar", a0)))
		__real__Z13AddLifeMyChari(a0);
}

void __wrap__Z16AddMaxLifeMyChari(int a0)
{
	if (Record(Line("AddMaxLifeMyChar", a0)))
		__real__Z16AddMaxLifeMyChari(a0);
}

void __wrap__Z9EquipItemib(int a0, bool a1)
{
	if (Record(Line("EquipItem", a0, a1)))
		__real__Z9EquipItemib(a0, a1);
}

// A stubbed success adds no weapon. Stubs do not know of each other, so CheckArms goes on
// answering 0 until the test prepares something else.
bool __wrap__Z11AddArmsDatall(long a0, long a1)
{
	if (Record(Line("AddArmsData", a0, a1)))
		return __real__Z11AddArmsDatall(a0, a1);
	return Answer("AddArmsData", 1) != 0;
}

bool __wrap__Z11SubArmsDatal(long a0)
{
	if (Record(Line("SubArmsData", a0)))
		return __real__Z11SubArmsDatal(a0);
	return Answer("SubArmsData", 1) != 0;
}

// Recorded in parameter order, so "<TAM0002:0014:0010" gives "TradeArms 2 14 10".
bool __wrap__Z9TradeArmslll(long a0, long a1, long a2)
{
	if (Record(Line("TradeArms", a0, a1, a2)))
		return __real__Z9TradeArmslll(a0, a1, a2);
	return Answer("TradeArms", 1) != 0;
}

void __wrap__Z14FullArmsEnergyv()
{
	if (Record(Line("FullArmsEnergy")))
		__real__Z14FullArmsEnergyv();
}

void __wrap__Z18ZeroArmsEnergy_Allv()
{
	if (Record(Line("ZeroArmsEnergy_All")))
		__real__Z18ZeroArmsEnergy_Allv();
}

// As with weapons, a stubbed success leaves the item list unchanged.
bool __wrap__Z11AddItemDatal(long a0)
{
	if (Record(Line("AddItemData", a0)))
		return __real__Z11AddItemDatal(a0);
	return Answer("AddItemData", 1) != 0;
}

bool __wrap__Z11SubItemDatal(long a0)
{
	if (Record(Line("SubItemData", a0)))
		return __real__Z11SubItemDatal(a0);
	return Answer("SubItemData", 1) != 0;
}

bool __wrap__Z14AddPermitStageii(int a0, int a1)
{
	if (Record(Line("AddPermitStage", a0, a1)))
		return __real__Z14AddPermitStageii(a0, a1);
	return Answer("AddPermitStage", 1) != 0;
}

void __wrap__Z20SetFrameTargetMyChari(int a0)
{
	if (Record(Line("SetFrameTargetMyChar", a0)))
		__real__Z20SetFrameTargetMyChari(a0);
}

void __wrap__Z20SetFrameTargetNpCharii(int a0, int a1)
{
	if (Record(Line("SetFrameTargetNpChar", a0, a1)))
		__real__Z20SetFrameTargetNpCharii(a0, a1);
}

void __wrap__Z18SetFrameTargetBossii(int a0, int a1)
{
	if (Record(Line("SetFrameTargetBoss", a0, a1)))
		__real__Z18SetFrameTargetBossii(a0, a1);
}

void __wrap__Z8SetQuakei(int a0)
{
	if (Record(Line("SetQuake", a0)))
		__real__Z8SetQuakei(a0);
}

// The mode is recorded as its number, so an expected line depends on the order of the enum's
// values.
void __wrap__Z8SetFlashii9FlashMode(int a0, int a1, FlashMode a2)
{
	if (Record(Line("SetFlash", a0, a1, a2)))
		__real__Z8SetFlashii9FlashMode(a0, a1, a2);
}

// The argument is a signed char by now, so a script number of 200 would be recorded as -56.
void __wrap__Z11StartFadeIna(signed char a0)
{
	if (Record(Line("StartFadeIn", a0)))
		__real__Z11StartFadeIna(a0);
}

void __wrap__Z12StartFadeOuta(signed char a0)
{
	if (Record(Line("StartFadeOut", a0)))
		__real__Z12StartFadeOuta(a0);
}

// Sounds that wrapped functions ask for are recorded too, so the expected calls must list them in
// order, such as the sound before AddArmsData in a weapon get.
void __wrap__Z15PlaySoundObjectii(int a0, int a1)
{
	if (Record(Line("PlaySoundObject", a0, a1)))
		__real__Z15PlaySoundObjectii(a0, a1);
}

// With the real function running, the sounds of a hum that starts follow as lines of their own; a
// refused one leaves this line alone.
void __wrap__Z8SetNoiseii(int a0, int a1)
{
	if (Record(Line("SetNoise", a0, a1)))
		__real__Z8SetNoiseii(a0, a1);
}

void __wrap__Z8CutNoisev()
{
	if (Record(Line("CutNoise")))
		__real__Z8CutNoisev();
}

void __wrap__Z11ChangeMusici(int a0)
{
	if (Record(Line("ChangeMusic", a0)))
		__real__Z11ChangeMusici(a0);
}

void __wrap__Z17SetMelcoraFadeoutv()
{
	if (Record(Line("SetMelcoraFadeout")))
		__real__Z17SetMelcoraFadeoutv();
}

void __wrap__Z11ReCallMusicv()
{
	if (Record(Line("ReCallMusic")))
		__real__Z11ReCallMusicv();
}

// Counts as started by default, though under stubbing no credits are loaded.
bool __wrap__Z17StartCreditScriptv()
{
	if (Record(Line("StartCreditScript")))
		return __real__Z17StartCreditScriptv();
	return Answer("StartCreditScript", 1) != 0;
}

void __wrap__Z15SetCreditIllusti(int a0)
{
	if (Record(Line("SetCreditIllust", a0)))
		__real__Z15SetCreditIllusti(a0);
}

void __wrap__Z15CutCreditIllustv()
{
	if (Record(Line("CutCreditIllust")))
		__real__Z15CutCreditIllustv();
}
}
