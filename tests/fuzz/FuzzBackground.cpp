// The background loader on any bytes: the input is written as a background
// sheet and loaded with each scroll kind in turn; a background that loads is
// moved and drawn for a few frames at a few camera positions. The built
// background is loaded again afterwards.
#include <cstddef>
#include <cstdint>

#include "Back.h"
#include "FuzzGame.h"

namespace
{
constexpr int kKinds = 8;
constexpr int kFrames = 3;
const int kCameras[][2] = {{0, 0}, {0x12345, 0x6789}, {-0x4000, -0x2000}, {0x7FFFFF, 0x3FFFFF}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_background"))
		__builtin_trap();
	fuzzgame::FreshStart();

	if (!fuzzgame::WriteDataFile("FuzzBack.qbm", data, size))
		return 0;
	for (int kind = 0; kind < kKinds; ++kind)
	{
		if (!InitBack("FuzzBack", kind))
			break;
		for (int frame = 0; frame < kFrames; ++frame)
			for (const auto &camera : kCameras)
			{
				ActBack();
				PutBack(camera[0], camera[1]);
				PutFront(camera[0], camera[1]);
			}
	}
	if (!InitBack("bg0", 0))
		__builtin_trap();
	return 0;
}
