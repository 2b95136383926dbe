/*
 * Catches two game functions through the linker's --wrap option, which sends calls from other
 * object files to __wrap_ and keeps the originals as __real_.
 */
#include "PlayerSpySupport.h"

namespace playertest
{
namespace
{
bool listening;
Heard heard;
} // namespace

Heard &Listen()
{
	// Empties the one shared record, also for holders of earlier references.
	heard = Heard();
	listening = true;
	return heard;
}

void StopListening()
{
	listening = false;
}

} // namespace playertest

extern "C" {
// The mangled suffix encodes the parameter types: ii is (int, int).
void __real__Z15PlaySoundObjectii(int no, int mode);
bool __real__Z15StartTextScripti(int event);

void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	if (playertest::listening && mode != 0)
		playertest::heard.sounds.push_back(no);
	__real__Z15PlaySoundObjectii(no, mode);
}

bool __wrap__Z15StartTextScripti(int event)
{
	if (playertest::listening)
		playertest::heard.events.push_back(event);
	return __real__Z15StartTextScripti(event);
}
}
