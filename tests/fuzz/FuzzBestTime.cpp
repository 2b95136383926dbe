// The best-time record on any bytes: the input is written as the record and
// read as the title does; then, with the timer equipped, the counter is
// drawn and a time saved over it, which reads the old record again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "DataFormats.h"
#include "FuzzGame.h"
#include "Main.h"
#include "MyChar.h"
#include "MycParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_best_time"))
		__builtin_trap();
	fuzzgame::FreshStart();

	const std::string path = gModulePath + "/" + BEST_TIME_FILE_NAME;
	FILE *file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		__builtin_trap();
	const bool written = size == 0 || fwrite(data, 1, size, file) == size;
	if (fclose(file) != 0 || !written)
		return 0;

	LoadTimeCounter();
	gMC.equip |= MY_EQUIP_TIMER;
	for (int frame = 0; frame < 3; ++frame)
		PutTimeCounter(16, 8);
	SaveTimeCounter();
	LoadTimeCounter();
	gMC.equip &= ~MY_EQUIP_TIMER;
	return 0;
}
