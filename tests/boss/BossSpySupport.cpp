/*
 * Stands between callers and five game functions by means of the linker's symbol wrapping. Each
 * __wrap_ function hands its arguments to Record, whose answer tells four of them whether to skip
 * the __real_ function. The flag and the list are shared by all tests in the process, so a session
 * should be stopped before the next test.
 */
#include "BossSpySupport.h"

#include <initializer_list>

namespace bosstest
{
namespace
{
bool spying;
std::vector<std::string> calls;
} // namespace

void StartSpying()
{
	calls.clear();
	spying = true;
}

void StopSpying()
{
	// The recorded lines stay readable until the next start or clear.
	spying = false;
}

const std::vector<std::string> &Calls()
{
	// This is the live list, so later calls change what the caller holds.
	return calls;
}

void ClearCalls()
{
	calls.clear();
}

// Records the call; true while a session runs.
bool Record(const char *name, std::initializer_list<int> args)
{
	if (!spying)
		return false;
	std::string line = name;
	for (int arg : args)
		line += " " + std::to_string(arg);
	calls.push_back(line);
	return true;
}

} // namespace bosstest

using bosstest::Record;

extern "C" {
// The suffix encodes the parameter types (ii is two ints), so it must change with the signature.
void __real__Z15PlaySoundObjectii(int no, int mode);
void __real__Z8SetCaretiiii(int x, int y, int kind, int direction);
bool __real__Z15StartTextScripti(int event);
void __real__Z16SetDestroyNpChariiii(int x, int y, int range, int n);
void __real__Z9SetBulletiiii(int kind, int x, int y, int direction);

void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	if (!Record("sound", {no, mode}))
		__real__Z15PlaySoundObjectii(no, mode);
}

void __wrap__Z8SetCaretiiii(int x, int y, int kind, int direction)
{
	if (!Record("caret", {x, y, kind, direction}))
		__real__Z8SetCaretiiii(x, y, kind, direction);
}

bool __wrap__Z15StartTextScripti(int event)
{
	if (Record("event", {event}))
		return true;
	return __real__Z15StartTextScripti(event);
}

void __wrap__Z16SetDestroyNpChariiii(int x, int y, int range, int n)
{
	if (!Record("smoke", {x, y, range, n}))
		__real__Z16SetDestroyNpChariiii(x, y, range, n);
}

void __wrap__Z9SetBulletiiii(int kind, int x, int y, int direction)
{
	// The result is ignored because the bullet must exist even while spying.
	Record("bullet", {kind, x, y, direction});
	__real__Z9SetBulletiiii(kind, x, y, direction);
}
}
