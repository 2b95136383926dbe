#include "WeaponSpySupport.h"

#include <string>

#include "BulletSpySupport.h"
#include "NpChar.h"

namespace weapontest
{
namespace
{
bool spying;
SpySession session;

std::string Line(const char *name, std::initializer_list<long long> args)
{
	std::string line = name;
	for (long long arg : args)
		line += " " + std::to_string(arg);
	return line;
}

// Records the call; true while a session runs.
bool Record(const std::string &line)
{
	if (!spying)
		return false;
	session.calls.push_back(line);
	return true;
}
} // namespace

namespace
{
bullettest::SpySession *shared;
} // namespace

SpySession &StartSpying()
{
	session = SpySession();
	shared = &bullettest::StartSpying();
	spying = true;
	return session;
}

void StopSpying()
{
	spying = false;
	bullettest::StopSpying();
}

void ClearCalls()
{
	session.calls.clear();
	*shared = bullettest::SpySession();
}

std::vector<std::string> CallsOf(const std::string &prefix)
{
	std::vector<std::string> found;
	if (prefix == "sound")
	{
		for (const bullettest::SoundCall &c : shared->sounds)
			found.push_back(Line("sound", {c.no}));
	}
	else if (prefix == "caret")
	{
		for (const bullettest::CaretCall &c : shared->carets)
			found.push_back(Line("caret", {c.x, c.y, c.kind, c.direction}));
	}
	else if (prefix == "npc")
	{
		for (const bullettest::NpcCall &c : shared->npcs)
			found.push_back(Line("npc", {c.type, c.x, c.y, c.vx, c.vy, c.direction, c.start}));
	}
	else
	{
		for (const std::string &line : session.calls)
			if (line.compare(0, prefix.size() + 1, prefix + " ") == 0 || line == prefix)
				found.push_back(line);
	}
	return found;
}

} // namespace weapontest

using weapontest::Line;
using weapontest::Record;
using weapontest::session;

// The real functions and their spies, by mangled name.
extern "C" {
void __real__Z9SetBulletiiii(int kind, int x, int y, int direction);
bool __real__Z15StartTextScripti(int event);
void __real__Z10LoseNpCharP6NPCHARb(NPCHAR *npc, bool vanish);
void __real__Z12AddExpMyChari(int n);
void __real__Z13ZeroExpMyCharv();
bool __real__Z14IsMaxExpMyCharv();

void __wrap__Z9SetBulletiiii(int kind, int x, int y, int direction)
{
	Record(Line("bullet", {kind, x, y, direction}));
	__real__Z9SetBulletiiii(kind, x, y, direction);
}

bool __wrap__Z15StartTextScripti(int event)
{
	if (Record(Line("event", {event})))
		return true;
	return __real__Z15StartTextScripti(event);
}

void __wrap__Z10LoseNpCharP6NPCHARb(NPCHAR *npc, bool vanish)
{
	// The NPC is named by its slot.
	if (!Record(Line("lose", {npc - gNPC, vanish ? 1 : 0})))
		__real__Z10LoseNpCharP6NPCHARb(npc, vanish);
}

void __wrap__Z12AddExpMyChari(int n)
{
	if (!Record(Line("exp", {n})))
		__real__Z12AddExpMyChari(n);
}

void __wrap__Z13ZeroExpMyCharv()
{
	if (Record("zero_exp"))
		session.max_exp = false;
	else
		__real__Z13ZeroExpMyCharv();
}

bool __wrap__Z14IsMaxExpMyCharv()
{
	return weapontest::spying ? session.max_exp : __real__Z14IsMaxExpMyCharv();
}
}
