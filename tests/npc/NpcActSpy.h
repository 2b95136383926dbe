// Recorders of the spawns and the sounds that behaviours make. Every SetNpChar call of the
// program goes through it (a linker wrap, see CMakeLists.txt) and on to the
// real function; while recording, each call is also kept with its arguments.
#pragma once

#include <vector>

struct NPCHAR;

namespace npctest
{

struct Spawn
{
	int type, x, y, vx, vy, direction;
	NPCHAR *parent;
	int start;
};

// Starts recording (dropping any earlier record) and gives the record.
std::vector<Spawn> &RecordSpawns();
void StopRecordingSpawns();

// The same for the sounds played: one entry a PlaySoundObject call, its
// sound number (every mode counts).
std::vector<int> &RecordSounds();
void StopRecordingSounds();

} // namespace npctest
