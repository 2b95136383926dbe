// The tile-map loader on any bytes: the input is written as a stage's map
// file and loaded; a map that loads is drawn and walked on for a few frames,
// with the player placed at its middle, and the minimap of it drawn.
#include <cstddef>
#include <cstdint>

#include "FuzzGame.h"
#include "Map.h"
#include "MyChar.h"

namespace
{
constexpr int kFrames = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_map"))
		__builtin_trap();
	fuzzgame::FreshStage();

	if (!fuzzgame::WriteDataFile("Stage/Fuzz.qvm", data, size) || !LoadMapData2("Stage/Fuzz.qvm"))
		return 0;

	short width, height;
	GetMapData(nullptr, &width, &height);
	SetMyCharPosition(width / 2 * 0x2000, height / 2 * 0x2000);
	fuzzgame::RunWorldFrames(kFrames);
	// The map edits a script can make, at the corners and just outside.
	ChangeMapParts(width - 1, height - 1, 1);
	ChangeMapParts(width, height, 1);
	DeleteMapParts(-1, 0);
	ShiftMapParts(0, height - 1);
	fuzzgame::RunWorldFrames(1);
	return 0;
}
