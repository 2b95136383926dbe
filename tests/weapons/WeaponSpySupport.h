// Spies on the calls that firing, the bullets' map pass and the NPC bullet
// pass make into other units. The linker routes those calls through the spies
// (see CMakeLists.txt); sounds, carets and NPC spawns are recorded by the
// bullet spies (BulletSpySupport.h), the rest here. While a session runs the
// calls are read back as lines of text ("sound 33", "caret 4608 2048 3 0",
// "bullet 1 4608 2048 2", "npc 4 x y vx vy direction start", "event 500",
// "lose 7 1", "exp 2", "zero_exp"). Bullets, sounds, carets and NPC spawns
// still go on to the real functions, while the script start, the NPC removal
// and the weapon-experience calls are answered by the spies (IsMaxExpMyChar
// answers `max_exp`, which ZeroExpMyChar clears). Outside a session every
// call goes straight through.
#pragma once

#include <string>
#include <vector>

namespace weapontest
{

struct SpySession
{
	bool max_exp = false;
	std::vector<std::string> calls;
};

// Starts recording (replacing any earlier session) and gives the session.
SpySession &StartSpying();
void StopSpying();

// Forgets what has been recorded so far.
void ClearCalls();
// The recorded lines of one kind of call, `prefix` being its first word ("sound", "caret", ...).
std::vector<std::string> CallsOf(const std::string &prefix);

} // namespace weapontest
