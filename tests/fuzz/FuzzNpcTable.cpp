// The NPC attribute-table loader on any bytes: the input is written as the
// table and loaded; a table that loads is used by the running stage's
// entities (reloaded so that they take its sizes, sheets, sounds and life)
// for a few frames, and then the built table is put back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGame.h"
#include "NpChar.h"
#include "NpcTbl.h"

namespace
{
constexpr int kFrames = 12;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_npc_table"))
		__builtin_trap();
	fuzzgame::FreshStage();

	const std::string path = fuzzgame::DataFolder() + "/npc.tbl";
	if (fuzzgame::WriteDataFile("npc.tbl", data, size) && LoadNpcTable(path.c_str()))
	{
		if (LoadEvent("Stage/Start.qve"))
			fuzzgame::RunWorldFrames(kFrames);
		InitNpChar();
	}
	if (!fuzzgame::RestoreDataFile("npc.tbl") || !LoadNpcTable(path.c_str()))
		__builtin_trap();
	return 0;
}
