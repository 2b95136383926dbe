/*
 * Records calls to two engine functions that the linker redirects here. Each __wrap_ function
 * appends the call to its list while its flag is set, then runs the __real_ function either way. A
 * start hands out a reference to the one shared list, so a later start also empties what an
 * earlier caller holds.
 */
#include "NpcActSpy.h"

namespace npctest
{
namespace
{
bool recording;
std::vector<Spawn> spawns;
bool recording_sounds;
std::vector<int> sounds;
} // namespace

std::vector<Spawn> &RecordSpawns()
{
	spawns.clear();
	recording = true;
	return spawns;
}

void StopRecordingSpawns()
{
	// Only the flag drops; the entries stay readable until the next start.
	recording = false;
}

std::vector<int> &RecordSounds()
{
	sounds.clear();
	recording_sounds = true;
	return sounds;
}

void StopRecordingSounds()
{
	recording_sounds = false;
}

} // namespace npctest

extern "C" {
void __real__Z9SetNpChariiiiiiP6NPCHARi(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start);

void __wrap__Z9SetNpChariiiiiiP6NPCHARi(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start)
{
	if (npctest::recording)
		npctest::spawns.push_back({type, x, y, vx, vy, direction, parent, start});
	__real__Z9SetNpChariiiiiiP6NPCHARi(type, x, y, vx, vy, direction, parent, start);
}

void __real__Z15PlaySoundObjectii(int no, int mode);

void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	if (npctest::recording_sounds)
		npctest::sounds.push_back(no);
	__real__Z15PlaySoundObjectii(no, mode);
}
}
