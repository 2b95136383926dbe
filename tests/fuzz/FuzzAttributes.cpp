// The tile-attribute loader on any bytes: the input is written as a stage's
// attribute file and loaded over the running stage's map, which is then
// drawn and walked on (player, NPCs and bullets against the tiles) for a few
// frames.
#include <cstddef>
#include <cstdint>

#include "FuzzGame.h"
#include "Map.h"

namespace
{
constexpr int kFrames = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_attributes"))
		__builtin_trap();
	fuzzgame::FreshStage();

	if (!fuzzgame::WriteDataFile("Stage/Fuzz.qva", data, size) || !LoadAttributeData("Stage/Fuzz.qva"))
		return 0;
	fuzzgame::RunWorldFrames(kFrames);
	return 0;
}
