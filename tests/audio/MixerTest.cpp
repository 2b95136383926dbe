// The software mixer on its own: frequency steps, the decibel curves, linear
// interpolation, the ends of one-shot and looping sounds and the sound list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "backends/audio/Mixer.h"

namespace
{

using audiotest::Byte;
using audiotest::Constant;
using audiotest::Ramp;
using audiotest::RampSample;

// Tracks the sounds that tests create, because the mixer keeps its own list across tests and a
// sound left there would add to the next test's buffer.
class MixerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// At this output rate a 48000 Hz sound has a step of 65536, exactly one sample a frame. A
		// test that needs another rate calls Mixer_Init again before it creates its sounds.
		Mixer_Init(48000);
	}

	void TearDown() override
	{
		// Runs after a failed ASSERT as well, so sounds are unlinked even when a test stops early.
		for (Mixer_Sound *sound : sounds)
			Mixer_DestroySound(sound);
	}

	// Passes a null result on for the test to assert, and records only real sounds for TearDown.
	Mixer_Sound *Make(unsigned int frequency, const std::vector<unsigned char> &bytes)
	{
		Mixer_Sound *sound = Mixer_CreateSound(frequency, bytes.data(), bytes.size());
		if (sound != nullptr)
			sounds.push_back(sound);
		return sound;
	}

	// Tests that destroy a sound themselves must do it here, or TearDown would destroy the same
	// pointer again.
	void Destroy(Mixer_Sound *sound)
	{
		Mixer_DestroySound(sound);
		// Erasing moves the next entry into slot i and the loop then skips it, which does no harm
		// because a live pointer is listed once.
		for (size_t i = 0; i < sounds.size(); ++i)
			if (sounds[i] == sound)
				sounds.erase(sounds.begin() + static_cast<long>(i));
	}

	// The buffer holds two longs a frame, left then right. The mixer adds to what is there, so a
	// nonzero `fill` must show up in the result.
	static std::vector<long> Mix(unsigned long frames, long fill = 0)
	{
		std::vector<long> buffer(frames * 2, fill);
		Mixer_MixSounds(buffer.data(), frames);
		return buffer;
	}

	// The left channel of each frame, divided by the unity gain.
	static std::vector<long> LeftSamples(const std::vector<long> &buffer)
	{
		std::vector<long> left;
		// At unity gain every sum is a multiple of 256, so the division is exact for negative
		// samples too. With any other gain it would truncate toward zero.
		for (size_t i = 0; i < buffer.size(); i += 2)
			left.push_back(buffer[i] / 256);
		return left;
	}

	std::vector<Mixer_Sound *> sounds;
};

TEST_F(MixerTest, CreateStoresSignedSamplesAndNeutralSettings)
{
	Mixer_Sound *sound = Make(22050, {0, 128, 255, 1, 127});
	ASSERT_NE(sound, nullptr);

	// Input bytes are unsigned with silence at 128, so each is stored less 128: 0 becomes -128,
	// 128 becomes 0 and 255 becomes 127.
	const signed char expected[5] = {-128, 0, 127, -127, -1};
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(sound->samples[i], expected[i]) << "sample " << i;
	EXPECT_EQ(sound->frame_count, 5u);
	EXPECT_EQ(sound->position, 0u);
	EXPECT_EQ(sound->position_fraction, 0u);
	EXPECT_FALSE(sound->playing);
	// Volume, pan and gain are factors in 256ths, so 256 leaves a sample's level unchanged.
	EXPECT_EQ(sound->volume, 256);
	EXPECT_EQ(sound->pan_left, 256);
	EXPECT_EQ(sound->pan_right, 256);
	EXPECT_EQ(sound->gain_left, 256);
	EXPECT_EQ(sound->gain_right, 256);
}

TEST_F(MixerTest, ZeroLengthSoundIsRefused)
{
	const unsigned char byte = 128;
	EXPECT_EQ(Mixer_CreateSound(22050, &byte, 0), nullptr);
}

// The step is frequency * 65536 / output, rounded down: the upper bits count whole samples a
// frame, the low 16 bits the fraction.
struct StepCase
{
	unsigned int frequency;
	unsigned long output;
	size_t step;
};

class MixerStep : public MixerTest, public testing::WithParamInterface<StepCase>
{
};

TEST_P(MixerStep, FrequencyBecomesTruncatedSixteenSixteenStep)
{
	const StepCase &c = GetParam();
	// Must come before Make, because the step is worked out from the output rate when the sound is
	// created.
	Mixer_Init(c.output);

	Mixer_Sound *created = Make(c.frequency, Constant(4, 0));
	ASSERT_NE(created, nullptr);
	EXPECT_EQ(created->step, c.step) << "created at " << c.frequency << " Hz";

	// Starts from an unrelated frequency, so the step can match only if the setter recomputes it
	// the same way as creation does.
	Mixer_Sound *changed = Make(1000, Constant(4, 0));
	ASSERT_NE(changed, nullptr);
	Mixer_SetSoundFrequency(changed, c.frequency);
	EXPECT_EQ(changed->step, c.step) << "changed to " << c.frequency << " Hz";
}

// 65700 Hz is 65536 + 164; shifted left by 16 it loses the bit above 32 and acts as 164 Hz, and
// 164 * 65536 / 48000 = 223.9 gives 223.
INSTANTIATE_TEST_SUITE_P(Steps, MixerStep,
	testing::Values(
		StepCase{22050, 48000, 30105}, // 30105.6 truncated
		StepCase{48000, 48000, 65536},
		StepCase{44100, 44100, 65536},
		StepCase{22050, 22050, 65536},
		StepCase{100, 48000, 136},
		StepCase{0, 48000, 0},
		StepCase{164, 48000, 223},
		StepCase{65536 + 164, 48000, 223}, // the shifted frequency keeps 32 bits
		StepCase{131072 + 1000, 48000, 1365},
		StepCase{65535, 48000, 89477}),
	[](const testing::TestParamInfo<StepCase> &info) {
		return std::to_string(info.param.frequency) + "Hz_at_" + std::to_string(info.param.output);
	});

// The expected factors follow 256 * 10^(value / 2000), rounded down, with value in hundredths of a
// decibel. For -1000 that is 80.95, so 80.
struct CurveCase
{
	long value;
	short left;
	short right;
};

std::string CurveName(const testing::TestParamInfo<CurveCase> &info)
{
	const long v = info.param.value;
	// GoogleTest allows only letters, digits and underscores in these names, so the sign is
	// spelled out.
	return (v < 0 ? "minus" : "plus") + std::to_string(v < 0 ? -v : v);
}

class MixerVolume : public MixerTest, public testing::WithParamInterface<CurveCase>
{
};

TEST_P(MixerVolume, VolumeFollowsTheDecibelCurveAndSetsBothGains)
{
	const CurveCase &c = GetParam();
	Mixer_Sound *sound = Make(22050, Constant(4, 0));
	ASSERT_NE(sound, nullptr);

	Mixer_SetSoundVolume(sound, c.value);
	// The pan factors of a new sound are 256, so both gains come out equal to the volume factor
	// itself.
	EXPECT_EQ(sound->volume, c.left);
	EXPECT_EQ(sound->gain_left, c.left);
	EXPECT_EQ(sound->gain_right, c.right);
	EXPECT_EQ(sound->pan_left, 256);
	EXPECT_EQ(sound->pan_right, 256);
}

INSTANTIATE_TEST_SUITE_P(Curve, MixerVolume,
	testing::Values(
		CurveCase{0, 256, 256},
		CurveCase{-1, 255, 255}, // a fractional exponent, not an integer one
		CurveCase{-1000, 80, 80},
		CurveCase{-1999, 25, 25},
		CurveCase{-2000, 25, 25},
		CurveCase{-10000, 0, 0},
		CurveCase{500, 256, 256}, // clamped to 0
		CurveCase{-20000, 0, 0}), // clamped to -10000
	CurveName);

class MixerPan : public MixerTest, public testing::WithParamInterface<CurveCase>
{
};

// Pan only ever attenuates: a positive value lowers the left factor, a negative one the right, and
// the opposite side stays at 256.
TEST_P(MixerPan, PositivePanQuietensTheLeftChannel)
{
	const CurveCase &c = GetParam();
	Mixer_Sound *sound = Make(22050, Constant(4, 0));
	ASSERT_NE(sound, nullptr);

	Mixer_SetSoundPan(sound, c.value);
	EXPECT_EQ(sound->pan_left, c.left);
	EXPECT_EQ(sound->pan_right, c.right);
	EXPECT_EQ(sound->gain_left, c.left);
	EXPECT_EQ(sound->gain_right, c.right);
	EXPECT_EQ(sound->volume, 256);
}

// 2560 gives 256 * 10^-1.28 = 13.4, so 13. Values beyond 10000 either way give the same factors as
// the limit.
INSTANTIATE_TEST_SUITE_P(Curve, MixerPan,
	testing::Values(
		CurveCase{0, 256, 256},
		CurveCase{10000, 0, 256},
		CurveCase{-10000, 256, 0},
		CurveCase{2560, 13, 256},
		CurveCase{-2560, 256, 13},
		CurveCase{20000, 0, 256},
		CurveCase{-20000, 256, 0}),
	CurveName);

TEST_F(MixerTest, GainsMultiplyVolumeAndPanWhicheverIsSetLast)
{
	Mixer_Sound *a = Make(22050, Constant(4, 0));
	Mixer_Sound *b = Make(22050, Constant(4, 0));
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);

	Mixer_SetSoundVolume(a, -2000); // 25
	Mixer_SetSoundPan(a, 2560);     // 13 / 256
	Mixer_SetSoundPan(b, 2560);
	Mixer_SetSoundVolume(b, -2000);

	for (Mixer_Sound *sound : {a, b})
	{
		// 13 * 25 = 325, shifted right by 8 gives 1. The right side has a pan factor of 256 and
		// keeps 25. Both orders agree only if each setter combines its new factor with the stored
		// other one.
		EXPECT_EQ(sound->gain_left, 13 * 25 >> 8);
		EXPECT_EQ(sound->gain_right, 25);
	}
}

TEST_F(MixerTest, PanAppliesToTheMixedChannels)
{
	Mixer_Sound *sound = Make(48000, Constant(8, 100));
	ASSERT_NE(sound, nullptr);
	Mixer_SetSoundPan(sound, 10000);
	Mixer_PlaySound(sound, true);

	const std::vector<long> buffer = Mix(4);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(buffer[i * 2], 0) << "left of frame " << i;
		EXPECT_EQ(buffer[i * 2 + 1], 100 * 256) << "right of frame " << i;
	}
}

// One slot past the last sample serves as the second interpolation point of the final frame. Each
// play call has to rewrite it, since the same sound may loop once and then play as a one-shot.
TEST_F(MixerTest, GuardSampleIsTheLoopStartOrSilence)
{
	Mixer_Sound *sound = Make(22050, {200, 10, 20});
	ASSERT_NE(sound, nullptr);

	Mixer_PlaySound(sound, true);
	EXPECT_TRUE(sound->looping);
	EXPECT_EQ(sound->samples[3], 200 - 128);

	Mixer_PlaySound(sound, false);
	EXPECT_FALSE(sound->looping);
	EXPECT_EQ(sound->samples[3], 0);
}

// `first` and `second` are signed samples, and `expected` is the interpolated value before the
// gain of 256.
struct InterpolationCase
{
	int first;
	int second;
	unsigned short fraction;
	long expected;
	const char *name;
};

class MixerInterpolation : public MixerTest, public testing::WithParamInterface<InterpolationCase>
{
};

// With f as the fraction's high byte, the sample is (first * (256 - f) + second * f) >> 8. For -1
// and 0 at 0x8000 that is -128 >> 8 = -1, where a division would give 0.
TEST_P(MixerInterpolation, UsesTheHighFractionByteAndAnArithmeticShift)
{
	const InterpolationCase &c = GetParam();
	Mixer_Sound *sound = Make(48000, {Byte(c.first), Byte(c.second)});
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, true);
	// Set directly in the record so that the single mixed frame falls between samples 0 and 1,
	// away from the guard.
	sound->position_fraction = c.fraction;

	const std::vector<long> buffer = Mix(1);
	EXPECT_EQ(buffer[0], c.expected * 256);
	EXPECT_EQ(buffer[1], c.expected * 256);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerInterpolation,
	testing::Values(
		InterpolationCase{100, 100, 0x8000, 100, "constant"},
		InterpolationCase{0, 100, 0x8000, 50, "halfway"},
		InterpolationCase{-1, 0, 0x8000, -1, "negative_halfway_rounds_down"},
		InterpolationCase{127, -128, 0x8000, -1, "falling_halfway_rounds_down"},
		InterpolationCase{-128, 127, 0x0100, -128, "just_past_minimum_rounds_down"},
		InterpolationCase{-128, 127, 0xFF00, 126, "almost_at_maximum"},
		InterpolationCase{0, -128, 0x00FF, 0, "low_fraction_byte_is_ignored"},
		InterpolationCase{-128, 127, 0, -128, "no_weight_on_the_next_sample"}),
	[](const testing::TestParamInfo<InterpolationCase> &info) { return std::string(info.param.name); });

TEST_F(MixerTest, OneShotOfOneHundredFramesContributesOneHundredFramesThenStops)
{
	Mixer_Sound *sound = Make(48000, Constant(100, 100));
	ASSERT_NE(sound, nullptr);
	ASSERT_EQ(sound->step, 65536u);
	Mixer_PlaySound(sound, false);

	// Asks for 50 frames more than the sound has, so the end falls inside the call and the rest of
	// the buffer must stay untouched.
	const std::vector<long> left = LeftSamples(Mix(150));
	for (size_t i = 0; i < 150; ++i)
		ASSERT_EQ(left[i], i < 100 ? 100 : 0) << "frame " << i;
	EXPECT_FALSE(sound->playing);
	EXPECT_EQ(sound->position, 0u);
	EXPECT_EQ(sound->position_fraction, 0u);

	const std::vector<long> after = Mix(10);
	EXPECT_EQ(after, std::vector<long>(20, 0));
}

TEST_F(MixerTest, OneShotEndingBetweenSamplesClearsTheFraction)
{
	Mixer_Sound *sound = Make(36000, Constant(4, 100)); // three quarters of a sample a frame
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, false);

	// The sixth frame, at 3.75, weighs the last sample by 64 and the guard by 192, giving 25. The
	// next position would be 4.5, so a half-sample fraction is left over that has to be cleared.
	const std::vector<long> left = LeftSamples(Mix(8));
	// Frames at 0, 0.75, 1.5, 2.25, 3 and 3.75 samples; the last one leans on
	// the silent guard.
	const std::vector<long> expected = {100, 100, 100, 100, 100, 100 * 64 >> 8, 0, 0};
	EXPECT_EQ(left, expected);
	EXPECT_FALSE(sound->playing);
	EXPECT_EQ(sound->position, 0u);
	EXPECT_EQ(sound->position_fraction, 0u);
}

TEST_F(MixerTest, LastFrameLeansOnTheGuard)
{
	Mixer_Sound *once = Make(24000, Constant(4, 100)); // half a sample a frame
	ASSERT_NE(once, nullptr);
	Mixer_PlaySound(once, false);
	// The eighth frame is at 3.5, halfway between 100 and the silent guard, hence 50. When
	// looping, the guard repeats the first sample and the level stays at 100.
	EXPECT_EQ(LeftSamples(Mix(9)), (std::vector<long>{100, 100, 100, 100, 100, 100, 100, 50, 0}));
	Destroy(once);

	Mixer_Sound *looped = Make(24000, Constant(4, 100));
	ASSERT_NE(looped, nullptr);
	Mixer_PlaySound(looped, true);
	EXPECT_EQ(LeftSamples(Mix(9)), std::vector<long>(9, 100));
	EXPECT_TRUE(looped->playing);
}

// `frames_read` lists the sample index behind each output frame, starting from position 8 of a
// ten-sample loop.
struct WrapCase
{
	unsigned int frequency; // at 1000 Hz output: samples per frame x 1000
	std::vector<size_t> frames_read;
};

class MixerWrap : public MixerTest, public testing::WithParamInterface<WrapCase>
{
};

TEST_P(MixerWrap, LoopingSoundWrapsWithinOneCall)
{
	const WrapCase &c = GetParam();
	// At 1000 Hz output the frequencies used here give whole-sample steps, so no interpolation
	// blurs which sample was read.
	Mixer_Init(1000);
	Mixer_Sound *sound = Make(c.frequency, Ramp(10));
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, true);
	sound->position = 8;

	const std::vector<long> left = LeftSamples(Mix(static_cast<unsigned long>(c.frames_read.size())));
	for (size_t i = 0; i < c.frames_read.size(); ++i)
		EXPECT_EQ(left[i], RampSample(c.frames_read[i])) << "output frame " << i;
	EXPECT_TRUE(sound->playing);
	EXPECT_LT(sound->position, 10u);
}

// With a step of 13, position 8 moves to 21 and must wrap to 1; taking the length off only once
// would leave 11, still outside the sound.
INSTANTIATE_TEST_SUITE_P(Steps, MixerWrap,
	testing::Values(
		WrapCase{5000, {8, 3, 8, 3}},     // passes the end by 3
		WrapCase{13000, {8, 1, 4, 7, 0}}, // passes the end by more than a length
		WrapCase{2000, {8, 0, 2, 4, 6, 8}}),
	[](const testing::TestParamInfo<WrapCase> &info) { return "step_" + std::to_string(info.param.frequency / 1000); });

TEST_F(MixerTest, LoopingWrapKeepsTheFraction)
{
	Mixer_Init(1000);
	std::vector<unsigned char> bytes;
	for (int i = 0; i < 10; ++i)
		bytes.push_back(Byte(i * 10 - 100));
	Mixer_Sound *sound = Make(1500, bytes); // one and a half samples a frame
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, true);
	sound->position = 8;
	sound->position_fraction = 0x4000;

	// Frames at 8.25, 9.75 (toward the guard, the first sample), 1.25 and 2.75.
	EXPECT_EQ(LeftSamples(Mix(4)), (std::vector<long>{-18, -78, -88, -73}));
	EXPECT_EQ(sound->position, 4u);
	EXPECT_EQ(sound->position_fraction, 0x4000u);
}

TEST_F(MixerTest, StopKeepsThePositionAndOnlyRewindReturnsToTheStart)
{
	Mixer_Sound *sound = Make(48000, Ramp(100));
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, false);
	Mix(10);

	Mixer_StopSound(sound);
	// A stopped sound adds nothing and does not advance, so the position is still 10 after these
	// five frames.
	EXPECT_EQ(Mix(5), std::vector<long>(10, 0));
	EXPECT_EQ(sound->position, 10u);

	Mixer_PlaySound(sound, false);
	EXPECT_EQ(LeftSamples(Mix(1)), std::vector<long>{RampSample(10)});

	// Rewinding moves only the position: a playing sound goes on from the start, and a stopped one
	// stays stopped.
	Mixer_RewindSound(sound);
	EXPECT_TRUE(sound->playing);
	EXPECT_EQ(LeftSamples(Mix(1)), std::vector<long>{RampSample(0)});

	Mixer_StopSound(sound);
	Mixer_RewindSound(sound);
	EXPECT_FALSE(sound->playing);
	EXPECT_EQ(sound->position, 0u);
}

TEST_F(MixerTest, FrequencyChangeTakesEffectFromTheNextFrame)
{
	Mixer_Init(16000);
	Mixer_Sound *sound = Make(16000, Ramp(100));
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, false);
	Mix(2);

	Mixer_SetSoundFrequency(sound, 32000);
	// The position already stands at 2 when the step doubles, so the next frame still reads sample
	// 2 and only then moves on by two.
	EXPECT_EQ(LeftSamples(Mix(3)), (std::vector<long>{RampSample(2), RampSample(4), RampSample(6)}));
}

TEST_F(MixerTest, MixingAddsToTheBufferWithoutClamping)
{
	Mixer_Sound *a = Make(48000, Constant(8, 127));
	Mixer_Sound *b = Make(48000, Constant(8, 127));
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	Mixer_PlaySound(a, true);
	Mixer_PlaySound(b, true);

	const std::vector<long> buffer = Mix(4, 1000);
	// Each sound adds 127 * 256 = 32512, so the total is 66024, beyond 16 bits. The accumulators
	// must hold it, as limiting is left to the later conversion.
	EXPECT_EQ(buffer, std::vector<long>(8, 1000 + 2 * 32512));
}

TEST_F(MixerTest, ZeroFramesChangesNothing)
{
	// The step here is 40960, so even one frame mixed by mistake would show in the fraction.
	Mixer_Sound *sound = Make(30000, Ramp(10));
	ASSERT_NE(sound, nullptr);
	Mixer_PlaySound(sound, false);

	long sentinel[2] = {7, -7};
	Mixer_MixSounds(sentinel, 0);
	EXPECT_EQ(sentinel[0], 7);
	EXPECT_EQ(sentinel[1], -7);
	EXPECT_EQ(sound->position, 0u);
	EXPECT_EQ(sound->position_fraction, 0u);
}

TEST_F(MixerTest, DestroyUnlinksAnyRecordAndLeavesStrangersAlone)
{
	// The values 1, 10 and 100 make each sum tell which sounds are still linked.
	Mixer_Sound *first = Make(48000, Constant(4, 1));
	Mixer_Sound *middle = Make(48000, Constant(4, 10));
	Mixer_Sound *last = Make(48000, Constant(4, 100));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(middle, nullptr);
	ASSERT_NE(last, nullptr);
	for (Mixer_Sound *sound : {first, middle, last})
		Mixer_PlaySound(sound, true);
	EXPECT_EQ(LeftSamples(Mix(1)), std::vector<long>{111});

	Destroy(middle);
	EXPECT_EQ(LeftSamples(Mix(1)), std::vector<long>{101});
	Destroy(last); // the front of the list
	EXPECT_EQ(LeftSamples(Mix(1)), std::vector<long>{1});

	// One frame plus its guard, on the stack: destroying a record that is not in the list must
	// neither free nor change it.
	signed char stranger_samples[2] = {5, 5};
	Mixer_Sound stranger = {};
	stranger.samples = stranger_samples;
	stranger.frame_count = 1;
	stranger.playing = true;
	Mixer_DestroySound(&stranger);
	EXPECT_EQ(stranger.samples, stranger_samples);
	EXPECT_TRUE(stranger.playing);
	EXPECT_EQ(LeftSamples(Mix(1)), std::vector<long>{1});
}

} // namespace
