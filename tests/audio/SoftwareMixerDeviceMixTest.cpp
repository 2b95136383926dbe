// The conversion that every sound device runs in its callback: pieces of at
// most 2048 frames, each on a zeroed accumulator, clamped to signed 16 bits
// with the asymmetric lower bound.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "backends/SoundDevice.h"

namespace
{

struct MixCalls
{
	std::vector<unsigned long> pieces;
	bool all_zeroed = true;
	unsigned long frames_so_far = 0;
	std::vector<long> values; // written to every accumulator in turn, when set
	size_t next_value = 0;
};

MixCalls calls;

// Left holds the running frame number, right its negation; or the next
// entries of `values`.
void RecordingMix(long *accumulators, unsigned long frames)
{
	calls.pieces.push_back(frames);
	for (unsigned long i = 0; i < frames * 2; ++i)
		if (accumulators[i] != 0)
			calls.all_zeroed = false;

	for (unsigned long i = 0; i < frames; ++i)
	{
		if (calls.values.empty())
		{
			accumulators[i * 2] = static_cast<long>(calls.frames_so_far + i);
			accumulators[i * 2 + 1] = -static_cast<long>(calls.frames_so_far + i);
		}
		else
		{
			for (int channel = 0; channel < 2; ++channel)
				accumulators[i * 2 + channel] = calls.values[calls.next_value++ % calls.values.size()];
		}
	}
	calls.frames_so_far += frames;
}

struct PieceCase
{
	unsigned long frames;
	std::vector<unsigned long> pieces;
};

class DeviceMixPieces : public testing::TestWithParam<PieceCase>
{
protected:
	void SetUp() override
	{
		calls = MixCalls();
	}
};

TEST_P(DeviceMixPieces, RequestIsMixedInPiecesOfAtMost2048Frames)
{
	const PieceCase &c = GetParam();
	// One spare frame shows that nothing is written past the request.
	std::vector<short> output(c.frames * 2 + 2, 12345);
	SoftwareMixerBackend_MixInto(RecordingMix, output.data(), c.frames);

	EXPECT_EQ(calls.pieces, c.pieces);
	EXPECT_TRUE(calls.all_zeroed);
	for (unsigned long frame = 0; frame < c.frames; ++frame)
	{
		ASSERT_EQ(output[frame * 2], static_cast<short>(frame)) << "left of frame " << frame;
		ASSERT_EQ(output[frame * 2 + 1], static_cast<short>(-static_cast<long>(frame))) << "right of frame " << frame;
	}
	EXPECT_EQ(output[c.frames * 2], 12345);
	EXPECT_EQ(output[c.frames * 2 + 1], 12345);
}

INSTANTIATE_TEST_SUITE_P(Requests, DeviceMixPieces,
	testing::Values(
		PieceCase{0, {}},
		PieceCase{1, {1}},
		PieceCase{1024, {1024}}, // 4096 bytes
		PieceCase{2048, {2048}},
		PieceCase{2049, {2048, 1}},
		PieceCase{2500, {2048, 452}}, // 10000 bytes
		PieceCase{4096, {2048, 2048}}),
	[](const testing::TestParamInfo<PieceCase> &info) { return std::to_string(info.param.frames) + "_frames"; });

TEST(DeviceMix, ClampNeverWritesTheMostNegativeValue)
{
	calls = MixCalls();
	calls.values = {40000, 32767, 32768, -32767, -32768, -32769, -40000, 0, -1, LONG_MAX, LONG_MIN, 12345};
	const std::vector<short> expected = {32767, 32767, 32767, -32767, -32767, -32767, -32767, 0, -1, 32767, -32767, 12345};

	std::vector<short> output(12);
	SoftwareMixerBackend_MixInto(RecordingMix, output.data(), 6);
	EXPECT_EQ(output, expected);
}

} // namespace
