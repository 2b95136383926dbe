// The settings-file reader on any bytes: the input is written as the
// settings file next to the program, read, and its key layout assigned;
// then the defaults are assigned again for the next input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Config.h"
#include "FuzzGame.h"
#include "Main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_config"))
		__builtin_trap();
	fuzzgame::FreshStage();

	const std::string path = gModulePath + "/Config.dat";
	FILE *file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		__builtin_trap();
	const bool written = size == 0 || fwrite(data, 1, size, file) == size;
	if (fclose(file) != 0 || !written)
		return 0;

	CONFIGDATA conf;
	if (!LoadConfigData(&conf))
		DefaultConfigData(&conf);
	AssignKeys(&conf);
	fuzzgame::RunWorldFrames(1);

	DefaultConfigData(&conf);
	AssignKeys(&conf);
	return 0;
}
