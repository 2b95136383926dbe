// Spies on the calls that bullets make into other units: sounds, carets,
// NPC spawns and smoke bursts. The linker routes those calls through the
// spies (see CMakeLists.txt); while a session runs every call is recorded,
// and the real function is always called as well.
#pragma once

#include <vector>

namespace bullettest
{

struct SoundCall
{
	int no;
	int mode;
};

struct CaretCall
{
	int x;
	int y;
	int kind;
	int direction;
};

struct NpcCall
{
	int type;
	int x;
	int y;
	int vx;
	int vy;
	int direction;
	int start;
};

struct SmokeCall
{
	int x;
	int y;
	int range;
	int count;
};

struct SpySession
{
	std::vector<SoundCall> sounds;
	std::vector<CaretCall> carets;
	std::vector<NpcCall> npcs;
	std::vector<SmokeCall> smokes;
};

// Starts recording (replacing any earlier session) and gives the session.
SpySession &StartSpying();
void StopSpying();

} // namespace bullettest
