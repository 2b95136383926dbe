/*
 * Records calls as text and decides for each one whether the real function runs. The linker sends
 * a call to the __wrap_ function, which builds its line and hands it to Record; the __real_ name
 * reaches the original. Functions that return bool fall back on StubAnswer when the real one is
 * held back, while void ones simply return. All spies share one static session, so StartSpying has
 * to come before the calls under test.
 */
#include "StageSpySupport.h"

#include <string>

// A declaration is enough, since the spy only passes the pointer on and compares it with null.
struct NPCHAR;

namespace stagetest
{
namespace
{
// False at program start, so calls pass through until the first StartSpying.
bool spying;
SpySession session;

// Records the call; true when the real function is to be called.
bool Record(const std::string &line)
{
	if (!spying)
		return true;
	session.calls.push_back(line);
	return !session.stub;
}

bool StubAnswer(const std::string &line)
{
	// The match is on the whole recorded line, arguments included, so a failing entry must be
	// spelled exactly as the spy writes it.
	return session.failing.count(line) == 0;
}
} // namespace

SpySession &StartSpying(bool stub)
{
	// Clears the one session in place: references from an earlier start now see the new session,
	// and failing lines must be added after this call.
	session = SpySession();
	session.stub = stub;
	spying = true;
	return session;
}

void StopSpying()
{
	// The session itself is kept, so its recorded calls can still be read.
	spying = false;
}

} // namespace stagetest

using stagetest::Record;
using stagetest::StubAnswer;

// The real functions and their spies, by mangled name.
extern "C" {
// These names are already mangled, and extern "C" keeps the compiler from mangling them again. The
// linker matches names only, so parameter and return types here must be kept equal to the real
// functions by hand. If a signature changes, its mangled name changes too, and both the __real_
// and __wrap_ names must follow.
void __real__Z17SetMyCharPositionii(int x, int y);
bool __real__Z17ReloadBitmap_FilePKci(const char *name, int surf_no);
bool __real__Z17LoadAttributeDataPKc(const char *name);
bool __real__Z12LoadMapData2PKc(const char *name);
bool __real__Z9LoadEventPKc(const char *name);
bool __real__Z20LoadTextScript_StagePKc(const char *name);
bool __real__Z8InitBackPKci(const char *name, int type);
void __real__Z12ReadyMapNamePKc(const char *name);
bool __real__Z15StartTextScripti(int event);
void __real__Z14SetFrameMyCharv();
void __real__Z11ClearBulletv();
void __real__Z9InitCaretv();
void __real__Z14ClearValueViewv();
void __real__Z10ResetQuakev();
void __real__Z12InitBossChari(int boss);
void __real__Z10ResetFlashv();
void __real__Z9SetNpChariiiiiiP6NPCHARi(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start);

void __wrap__Z17SetMyCharPositionii(int x, int y)
{
	if (Record("SetMyCharPosition " + std::to_string(x) + " " + std::to_string(y)))
		__real__Z17SetMyCharPositionii(x, y);
}

bool __wrap__Z17ReloadBitmap_FilePKci(const char *name, int surf_no)
{
	const std::string line = std::string("ReloadBitmap_File ") + name + " " + std::to_string(surf_no);
	// Only one branch is evaluated, so in stub mode the real function is not touched and the
	// answer comes from the line alone.
	return Record(line) ? __real__Z17ReloadBitmap_FilePKci(name, surf_no) : StubAnswer(line);
}

bool __wrap__Z17LoadAttributeDataPKc(const char *name)
{
	const std::string line = std::string("LoadAttributeData ") + name;
	return Record(line) ? __real__Z17LoadAttributeDataPKc(name) : StubAnswer(line);
}

bool __wrap__Z12LoadMapData2PKc(const char *name)
{
	const std::string line = std::string("LoadMapData2 ") + name;
	return Record(line) ? __real__Z12LoadMapData2PKc(name) : StubAnswer(line);
}

bool __wrap__Z9LoadEventPKc(const char *name)
{
	const std::string line = std::string("LoadEvent ") + name;
	return Record(line) ? __real__Z9LoadEventPKc(name) : StubAnswer(line);
}

bool __wrap__Z20LoadTextScript_StagePKc(const char *name)
{
	const std::string line = std::string("LoadTextScript_Stage ") + name;
	return Record(line) ? __real__Z20LoadTextScript_StagePKc(name) : StubAnswer(line);
}

bool __wrap__Z8InitBackPKci(const char *name, int type)
{
	const std::string line = std::string("InitBack ") + name + " " + std::to_string(type);
	return Record(line) ? __real__Z8InitBackPKci(name, type) : StubAnswer(line);
}

void __wrap__Z12ReadyMapNamePKc(const char *name)
{
	if (Record(std::string("ReadyMapName ") + name))
		__real__Z12ReadyMapNamePKc(name);
}

bool __wrap__Z15StartTextScripti(int event)
{
	const std::string line = "StartTextScript " + std::to_string(event);
	return Record(line) ? __real__Z15StartTextScripti(event) : StubAnswer(line);
}

void __wrap__Z14SetFrameMyCharv()
{
	if (Record("SetFrameMyChar"))
		__real__Z14SetFrameMyCharv();
}

void __wrap__Z11ClearBulletv()
{
	if (Record("ClearBullet"))
		__real__Z11ClearBulletv();
}

void __wrap__Z9InitCaretv()
{
	if (Record("InitCaret"))
		__real__Z9InitCaretv();
}

void __wrap__Z14ClearValueViewv()
{
	if (Record("ClearValueView"))
		__real__Z14ClearValueViewv();
}

void __wrap__Z10ResetQuakev()
{
	if (Record("ResetQuake"))
		__real__Z10ResetQuakev();
}

void __wrap__Z12InitBossChari(int boss)
{
	if (Record("InitBossChar " + std::to_string(boss)))
		__real__Z12InitBossChari(boss);
}

void __wrap__Z10ResetFlashv()
{
	if (Record("ResetFlash"))
		__real__Z10ResetFlashv();
}

void __wrap__Z9SetNpChariiiiiiP6NPCHARi(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start)
{
	// The parent is written as a word, not an address, because addresses differ between runs and
	// could not be compared with fixed text. A call with the arguments 1 to 6, no parent and 7
	// reads "SetNpChar 1 2 3 4 5 6 none 7".
	const std::string line = "SetNpChar " + std::to_string(type) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(vx) + " " + std::to_string(vy) + " " + std::to_string(direction) + (parent == nullptr ? " none " : " parent ") + std::to_string(start);
	if (Record(line))
		__real__Z9SetNpChariiiiiiP6NPCHARi(type, x, y, vx, vy, direction, parent, start);
}
}
