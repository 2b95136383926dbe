// The song reader on any bytes: the input is loaded as a song, played, and
// about a second and a half of audio mixed, with a jump into the song's
// middle on the way; then the music stops.
#include <cstddef>
#include <cstdint>

#include "FuzzGame.h"
#include "Headless.h"
#include "Melcora.h"

namespace
{
constexpr unsigned long kChunkFrames = 4800; // a tenth of a second at 48 kHz
constexpr int kChunks = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_song"))
		__builtin_trap();
	if (!MelcoraRunning())
		__builtin_trap();

	if (!LoadMelcoraSong(data, size))
		return 0;
	PlayMelcoraMusic();
	for (int chunk = 0; chunk < kChunks; ++chunk)
	{
		if (chunk == kChunks / 2)
			SetMelcoraPosition(GetMelcoraPosition() * 3 + 17);
		if (chunk == kChunks - 4)
			SetMelcoraFadeout();
		headless::PullAudio(kChunkFrames);
	}
	StopMelcoraMusic();
	return 0;
}
