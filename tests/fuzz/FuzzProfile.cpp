// The profile loader on any bytes: the input is written as the save file
// and loaded; a profile that loads is played for a few frames of the world
// and drawing passes with its HUD, weapon list and time counter drawn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzGame.h"
#include "Main.h"
#include "MycParam.h"
#include "Profile.h"

namespace
{
constexpr int kFrames = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_profile"))
		__builtin_trap();
	fuzzgame::FreshStage();

	const std::string path = gModulePath + "/" + PROFILE_FILE_NAME;
	FILE *file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		__builtin_trap();
	const bool written = size == 0 || fwrite(data, 1, size, file) == size;
	if (fclose(file) != 0 || !written)
		return 0;

	if (!LoadProfile(nullptr))
		return 0;
	for (int frame = 0; frame < kFrames; ++frame)
	{
		fuzzgame::RunWorldFrames(1);
		PutMyLife(true);
		PutArmsEnergy(true);
		PutMyAir(120, 104);
		PutActiveArmsList();
		PutTimeCounter(16, 8);
	}
	return 0;
}
