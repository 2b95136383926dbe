// The credit script on any bytes. The input is the script text; it is
// scrambled with its own middle byte, written as the credit script, started
// and rolled for a few hundred frames of the credits' passes with the casts
// and pictures drawn now and then.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Credit.h"
#include "DataFormats.h"
#include "Draw.h"
#include "FuzzGame.h"
#include "Game.h"

namespace
{
constexpr int kFrames = 600;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_credit_script"))
		__builtin_trap();
	fuzzgame::FreshStage();
	if (size > SCRIPT_BUFFER_SIZE * 2)
		return 0;

	const std::vector<unsigned char> file = fuzzgame::Scrambled(data, size);
	if (fuzzgame::WriteDataFile("Credit.tsc", file.data(), file.size()) && StartCreditScript())
	{
		for (int frame = 0; frame < kFrames; ++frame)
		{
			ActionCredit();
			ActionIllust();
			ActionStripper();
			// Drawing is the slow part; every tenth frame still reaches it.
			if (frame % 10 == 0)
			{
				PutIllust();
				PutStripper();
			}
		}
	}
	ReleaseCreditScript();
	InitCreditScript();
	grcGame.left = 0;
	return 0;
}
