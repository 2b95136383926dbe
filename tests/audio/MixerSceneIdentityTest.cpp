// The whole path of a sound device, on the headless device: a busy scene of
// 32 sound effects (loops and one-shots ending within a buffer, at assorted
// frequencies, volumes and pans) with the boss fight's song playing. Every
// call of the mixer is checked against the plain mix from the same state,
// and every 16-bit sample of the device's output against the plain clamp of
// the plain mix. The executable is linked with --wrap for the mixer's
// create, destroy and mix calls, so that it sees the sound list in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GenericLoad.h"
#include "Headless.h"
#include "Melcora.h"
#include "PlainMix.h"
#include "Sound.h"
#include "backends/Audio.h"
#include "backends/audio/Mixer.h"

extern "C" Mixer_Sound *__real__Z17Mixer_CreateSoundjPKhm(unsigned int frequency, const unsigned char *samples, size_t length);
extern "C" void __real__Z18Mixer_DestroySoundP11Mixer_Sound(Mixer_Sound *sound);
extern "C" void __real__Z15Mixer_MixSoundsPlm(long *stereo_buffer, unsigned long frames);

namespace
{

struct Checks
{
	bool on = false;
	unsigned long calls = 0;
	unsigned long mismatches = 0;
	std::string first_mismatch;
	unsigned long one_shot_ends = 0; // one-shots that ended before a call's last frame
	size_t most_playing = 0;
	std::vector<long> plain_stream; // the plain accumulators of every mixed frame, in order
};

// The sound list as the mixer keeps it: new records at the front.
std::vector<const Mixer_Sound *> sound_list;
Checks checks;
unsigned long ticks;

void CountedTick()
{
	++ticks;
	MelcoraCallback();
}

} // namespace

extern "C" Mixer_Sound *__wrap__Z17Mixer_CreateSoundjPKhm(unsigned int frequency, const unsigned char *samples, size_t length)
{
	Mixer_Sound *sound = __real__Z17Mixer_CreateSoundjPKhm(frequency, samples, length);
	if (sound != nullptr)
		sound_list.insert(sound_list.begin(), sound);
	return sound;
}

extern "C" void __wrap__Z18Mixer_DestroySoundP11Mixer_Sound(Mixer_Sound *sound)
{
	sound_list.erase(std::remove(sound_list.begin(), sound_list.end(), sound), sound_list.end());
	__real__Z18Mixer_DestroySoundP11Mixer_Sound(sound);
}

extern "C" void __wrap__Z15Mixer_MixSoundsPlm(long *stereo_buffer, unsigned long frames)
{
	if (!checks.on)
	{
		__real__Z15Mixer_MixSoundsPlm(stereo_buffer, frames);
		return;
	}

	std::vector<long> plain(stereo_buffer, stereo_buffer + frames * 2);
	const std::vector<plain_mix::Voice> before = plain_mix::Snapshot(sound_list);
	std::vector<plain_mix::Voice> voices = before;
	plain_mix::Mix(voices, plain.data(), frames);

	__real__Z15Mixer_MixSoundsPlm(stereo_buffer, frames);

	++checks.calls;
	const std::string differences = plain_mix::Differences(voices);
	if (!differences.empty() || !std::equal(plain.begin(), plain.end(), stereo_buffer))
	{
		if (checks.mismatches++ == 0)
			checks.first_mismatch = "call " + std::to_string(checks.calls) + " of " + std::to_string(frames) + " frames: " + (differences.empty() ? "accumulators differ" : differences);
	}
	checks.plain_stream.insert(checks.plain_stream.end(), plain.begin(), plain.end());

	size_t playing = 0;
	for (size_t i = 0; i < before.size(); ++i)
	{
		if (!before[i].playing)
			continue;
		++playing;
		if (!voices[i].playing && frames > 1)
			++checks.one_shot_ends;
	}
	checks.most_playing = std::max(checks.most_playing, playing);
}

namespace
{

struct SceneCase
{
	const char *name;
	unsigned long rate;
	bool wide;
};

constexpr int kFirstDrumSlot = 150;
constexpr int kEffects = 32;
constexpr int kOneShots = 10; // the first ten effects; the others loop

class MixerSceneIdentityTest : public testing::TestWithParam<SceneCase>
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		headless::SetSoundRate(GetParam().rate);
		checks = Checks();
		ticks = 0;
	}

	void TearDown() override
	{
		checks.on = false;
		EndDirectSound();
		Mixer_SetWideMixing(true);
	}

	std::vector<int> effects;
};

TEST_P(MixerSceneIdentityTest, EveryBufferMatchesThePlainMixAndClamp)
{
	const SceneCase &c = GetParam();
	ASSERT_TRUE(InitDirectSound());
	ASSERT_TRUE(MelcoraRunning());
	if (c.wide && !Mixer_WideMixingAvailable())
		GTEST_SKIP() << "this processor has no AVX2";
	ASSERT_EQ(Mixer_SetWideMixing(c.wide), c.wide);
	AudioBackend_SetMelcoraCallback(CountedTick);

	// Every sound effect and drum, as start-up makes them.
	for (const SOUND_RECIPE &recipe : gSoundRecipes)
		ASSERT_GT(MakeSindraObject(&gSnpTable[recipe.first], recipe.count, recipe.slot), 0) << "slot " << recipe.slot;

	for (int slot = 0; slot < kFirstDrumSlot && static_cast<int>(effects.size()) < kEffects; ++slot)
		if (lpSECONDARYBUFFER[slot] != nullptr)
			effects.push_back(slot);
	ASSERT_EQ(static_cast<int>(effects.size()), kEffects);

	for (int i = 0; i < kEffects; ++i)
	{
		const int slot = effects[static_cast<size_t>(i)];
		ChangeSoundVolume(slot, 300 - i * 9 % 300);
		ChangeSoundPan(slot, i * 37 % 513);
		// Some at other pitches: up to 64000 Hz, 80100 Hz (over 65535), 5100 Hz.
		if (i % 3 == 1)
			ChangeSoundFrequency(slot, 500 + static_cast<unsigned long>(i) * 197);
		if (i == 5)
			ChangeSoundFrequency(slot, 8000);
		if (i >= kOneShots)
			PlaySoundObject(slot, SOUND_PLAY_LOOPED);
	}

	LoadMelcora("SHOWDOWN");
	ChangeMelcoraVolume(100);
	SetMelcoraPosition(0);
	PlayMelcoraMusic();

	checks.on = true;
	const unsigned long kPulls[] = {1024, 2048, 441, 4096, 1, 1500, 333};
	std::vector<short> output;
	for (int pull = 0; pull < 600; ++pull)
	{
		// The one-shots start again now and then, one of them within a few frames.
		for (int i = 0; i < kOneShots; ++i)
			if ((pull + i) % (3 + i) == 0)
				PlaySoundObject(effects[static_cast<size_t>(i)], SOUND_PLAY_ONCE);
		if (pull % 17 == 0)
			ChangeSoundVolume(effects[static_cast<size_t>(kOneShots + pull % (kEffects - kOneShots))], pull % 300);
		if (pull % 23 == 0)
			ChangeSoundPan(effects[static_cast<size_t>(kOneShots + pull % (kEffects - kOneShots))], pull % 513);

		const std::vector<short> pulled = headless::PullAudio(kPulls[pull % (sizeof(kPulls) / sizeof(kPulls[0]))]);
		ASSERT_FALSE(pulled.empty());
		output.insert(output.end(), pulled.begin(), pulled.end());
	}
	checks.on = false;

	EXPECT_EQ(checks.mismatches, 0u) << checks.first_mismatch;
	ASSERT_EQ(checks.plain_stream.size(), output.size());
	size_t clamp_mismatches = 0;
	size_t first_clamp_mismatch = 0;
	for (size_t i = 0; i < output.size(); ++i)
		if (output[i] != plain_mix::Clamp(checks.plain_stream[i]) && clamp_mismatches++ == 0)
			first_clamp_mismatch = i;
	EXPECT_EQ(clamp_mismatches, 0u) << "first at sample " << first_clamp_mismatch;

	// The scene was as busy as it is meant to be.
	EXPECT_GT(checks.calls, 600u);
	EXPECT_GE(checks.most_playing, static_cast<size_t>(kEffects + 4));
	EXPECT_GT(checks.one_shot_ends, 300u);
	EXPECT_GT(ticks, 50u);
	EXPECT_GT(std::count_if(output.begin(), output.end(), [](short sample) { return sample == 32767 || sample == -32767; }), 0) << "the scene never reaches the clamp";
}

const SceneCase kSceneCases[] = {
	{"Plain48000", 48000, false},
	{"Wide48000", 48000, true},
	{"Wide22050", 22050, true},
};

INSTANTIATE_TEST_SUITE_P(Scenes, MixerSceneIdentityTest, testing::ValuesIn(kSceneCases), [](const testing::TestParamInfo<SceneCase> &info) { return std::string(info.param.name); });

} // namespace
