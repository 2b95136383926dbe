// The entity-file loader on any bytes: the input is written as a stage's
// entity file and loaded into the NPC pool, which then runs for a few frames
// of the world and drawing passes.
#include <cstddef>
#include <cstdint>

#include "FuzzGame.h"
#include "NpChar.h"

namespace
{
constexpr int kFrames = 24;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_entities"))
		__builtin_trap();
	fuzzgame::FreshStage();

	if (!fuzzgame::WriteDataFile("Stage/Fuzz.qve", data, size) || !LoadEvent("Stage/Fuzz.qve"))
		return 0;
	fuzzgame::RunWorldFrames(kFrames);
	InitNpChar();
	return 0;
}
