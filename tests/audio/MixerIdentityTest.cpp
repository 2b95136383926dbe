// The mixer's loops against the plain mix, and the device's clamp against the
// plain clamp, over thousands of random calls: every accumulator value, every
// output sample and every sound's position and state must be the same.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "PlainMix.h"
#include "backends/SoundDevice.h"
#include "backends/audio/Mixer.h"

namespace
{

struct MixerCase
{
	const char *name;
	unsigned long rate;
	bool wide;
};

// What the random calls went through, so that a test can tell it reached
// every path.
struct Coverage
{
	unsigned long one_shot_ends = 0; // a one-shot sound ended within a call
	unsigned long loop_wraps = 0;    // a looping sound passed its end
	unsigned long large_steps = 0;   // playing with a step over two samples a frame
	unsigned long still = 0;         // playing with a step of 0
	unsigned long long frames = 0;
};

class MixerIdentityTest : public testing::TestWithParam<MixerCase>
{
protected:
	void TearDown() override
	{
		for (Mixer_Sound *sound : list)
			Mixer_DestroySound(sound);
		Mixer_SetWideMixing(true);
	}

	unsigned int Pick(unsigned int low, unsigned int high)
	{
		return std::uniform_int_distribution<unsigned int>(low, high)(random);
	}

	size_t RandomLength()
	{
		static const size_t kLengths[] = {1, 2, 3, 7, 8, 9, 16, 64, 256, 1023, 1024, 1025};
		switch (Pick(0, 3))
		{
		case 0:
			return kLengths[Pick(0, sizeof(kLengths) / sizeof(kLengths[0]) - 1)];
		case 1:
			return Pick(10000, 25000);
		default:
			return Pick(1, 3000);
		}
	}

	unsigned int RandomFrequency()
	{
		static const unsigned int kFrequencies[] = {0, 1, 100, 8000, 11025, 22050, 44100, 48000, 65535, 65536, 65536 + 164, 96000, 100000, 200000, 0xFFFFFFFFu};
		if (Pick(0, 1) == 0)
			return kFrequencies[Pick(0, sizeof(kFrequencies) / sizeof(kFrequencies[0]) - 1)];
		return Pick(0, 70000);
	}

	void Create()
	{
		std::vector<unsigned char> bytes(RandomLength());
		for (unsigned char &byte : bytes)
			byte = static_cast<unsigned char>(Pick(0, 255));
		Mixer_Sound *sound = Mixer_CreateSound(RandomFrequency(), bytes.data(), bytes.size());
		ASSERT_NE(sound, nullptr);
		list.insert(list.begin(), sound); // new records go to the front
		Mixer_SetSoundVolume(sound, Pick(0, 3) == 0 ? 0 : -static_cast<long>(Pick(0, 10000)));
		Mixer_SetSoundPan(sound, static_cast<long>(Pick(0, 20000)) - 10000);
		Mixer_PlaySound(sound, Pick(0, 1) == 0);
	}

	// One change to a random sound, as the game's calls between two mixes make them.
	void Change()
	{
		const size_t index = Pick(0, static_cast<unsigned int>(list.size() - 1));
		Mixer_Sound *sound = list[index];
		switch (Pick(0, 12))
		{
		case 0:
		case 1:
		case 2:
			Mixer_PlaySound(sound, Pick(0, 1) == 0);
			break;
		case 3:
			Mixer_StopSound(sound);
			break;
		case 4:
		case 5:
			Mixer_RewindSound(sound);
			Mixer_PlaySound(sound, false);
			break;
		case 6:
			Mixer_RewindSound(sound);
			break;
		case 7:
			Mixer_SetSoundFrequency(sound, RandomFrequency());
			break;
		case 8:
			Mixer_SetSoundVolume(sound, -static_cast<long>(Pick(0, 10000)));
			break;
		case 9:
			Mixer_SetSoundPan(sound, static_cast<long>(Pick(0, 20000)) - 10000);
			break;
		case 10:
			if (list.size() > 20)
			{
				Mixer_DestroySound(sound);
				list.erase(list.begin() + static_cast<long>(index));
			}
			break;
		default:
			Create();
			break;
		}
	}

	unsigned long RandomFrames()
	{
		static const unsigned long kFrames[] = {0, 1, 7, 8, 9, 511, 512, 513, 1024, 2047, 2048, 2049, 4100};
		if (Pick(0, 1) == 0)
			return kFrames[Pick(0, sizeof(kFrames) / sizeof(kFrames[0]) - 1)];
		return Pick(0, 3000);
	}

	void Count(const std::vector<plain_mix::Voice> &before, const std::vector<plain_mix::Voice> &after, unsigned long frames)
	{
		coverage.frames += frames;
		for (size_t i = 0; i < before.size(); ++i)
		{
			if (!before[i].playing || frames == 0)
				continue;
			if (!after[i].playing)
				++coverage.one_shot_ends;
			else if (after[i].position < before[i].position)
				++coverage.loop_wraps;
			if (before[i].step > 2 * 65536)
				++coverage.large_steps;
			if (before[i].step == 0)
				++coverage.still;
		}
	}

	std::mt19937 random{20261227};
	std::vector<Mixer_Sound *> list;
	Coverage coverage;
};

// ThreadSanitizer slows every access of the plain loop many times over, and
// these calls run on one thread: it gets a tenth of the calls.
#if defined(__SANITIZE_THREAD__)
constexpr int kRunDivisor = 10;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int kRunDivisor = 10;
#else
constexpr int kRunDivisor = 1;
#endif
#else
constexpr int kRunDivisor = 1;
#endif

TEST_P(MixerIdentityTest, EveryCallMixesAsThePlainLoop)
{
	const MixerCase &c = GetParam();
	Mixer_Init(c.rate);
	if (c.wide && !Mixer_WideMixingAvailable())
		GTEST_SKIP() << "this processor has no AVX2";
	ASSERT_EQ(Mixer_SetWideMixing(c.wide), c.wide);

	for (int i = 0; i < 40; ++i)
		Create();

	constexpr int kCalls = 4000 / kRunDivisor;
	for (int call = 0; call < kCalls; ++call)
	{
		const unsigned int changes = Pick(0, 4);
		for (unsigned int i = 0; i < changes; ++i)
			Change();

		const unsigned long frames = RandomFrames();
		// The mixer adds to what the buffer holds.
		std::vector<long> mixed(frames * 2);
		for (long &value : mixed)
			value = static_cast<long>(Pick(0, 2000000)) - 1000000;
		std::vector<long> plain = mixed;

		const std::vector<const Mixer_Sound *> records(list.begin(), list.end());
		const std::vector<plain_mix::Voice> before = plain_mix::Snapshot(records);
		std::vector<plain_mix::Voice> voices = before;
		plain_mix::Mix(voices, plain.data(), frames);
		Mixer_MixSounds(mixed.data(), frames);

		ASSERT_EQ(mixed, plain) << "call " << call << " of " << frames << " frames";
		ASSERT_EQ(plain_mix::Differences(voices), "") << "call " << call << " of " << frames << " frames";
		Count(before, voices, frames);
	}

	EXPECT_GT(coverage.one_shot_ends, 1000u / kRunDivisor);
	EXPECT_GT(coverage.loop_wraps, 1000u / kRunDivisor);
	EXPECT_GT(coverage.still, 100u / kRunDivisor);
	if (c.rate < 30000) // at 48000 Hz no frequency steps more than two samples
	{
		EXPECT_GT(coverage.large_steps, 100u / kRunDivisor);
	}
	EXPECT_GT(coverage.frames, 4000000u / kRunDivisor);
}

const MixerCase kMixerCases[] = {
	{"Plain48000", 48000, false},
	{"Wide48000", 48000, true},
	{"Plain22050", 22050, false},
	{"Wide22050", 22050, true},
	{"Wide11025", 11025, true},
};

INSTANTIATE_TEST_SUITE_P(Loops, MixerIdentityTest, testing::ValuesIn(kMixerCases), [](const testing::TestParamInfo<MixerCase> &info) { return std::string(info.param.name); });

// --- The clamp ----------------------------------------------------------------

std::vector<long> pending_values;
size_t next_value;

void ValuesMix(long *accumulators, unsigned long frames)
{
	for (unsigned long i = 0; i < frames * 2; ++i)
		accumulators[i] = pending_values[next_value++];
}

TEST(DeviceClampIdentityTest, EveryValueClampsAsThePlainClamp)
{
	std::mt19937 random(7);
	const long kEdges[] = {LONG_MIN, LONG_MIN + 1, -4294967296L, -2147483649L, -2147483648L, -65536, -40000, -32769, -32768, -32767, -32766, -1, 0, 1, 32766, 32767, 32768, 40000, 65535, 2147483647L, 2147483648L, 4294967296L, LONG_MAX - 1, LONG_MAX};
	unsigned long long samples = 0;
	for (int call = 0; call < 2000; ++call)
	{
		const unsigned long frames = std::uniform_int_distribution<unsigned long>(1, 5000)(random);
		pending_values.resize(frames * 2);
		for (long &value : pending_values)
		{
			switch (random() % 4)
			{
			case 0:
				value = kEdges[random() % (sizeof(kEdges) / sizeof(kEdges[0]))];
				break;
			case 1:
				value = static_cast<long>(static_cast<unsigned long>(random()) << 32 | random());
				break;
			default:
				value = std::uniform_int_distribution<long>(-70000, 70000)(random);
				break;
			}
		}
		next_value = 0;

		std::vector<short> output(frames * 2);
		SoftwareMixerBackend_MixInto(ValuesMix, output.data(), frames);

		for (size_t i = 0; i < output.size(); ++i)
			ASSERT_EQ(output[i], plain_mix::Clamp(pending_values[i])) << "value " << pending_values[i] << " at sample " << i << " of call " << call;
		samples += output.size();
	}
	EXPECT_GT(samples, 5000000u);
}

} // namespace
