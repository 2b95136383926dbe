// game-glfw3's sound device (the SoftwareMixerBackend_ family) over its
// audio-device layer, on the null device: its start-up failures, each one
// "ERROR: " line after which the game runs silent, the conversion and the
// locks, and the title song captured to a WAV file and judged against the
// headless rendering of the same song.
//
// Each test sets its environment before the device is initialised: ctest
// runs every discovered test in a process of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "GenericLoad.h"
#include "Melcora.h"
#include "Sindra.h"
#include "Sound.h"
#include "backends/Audio.h"
#include "backends/SoundDevice.h"
#include "backends/audio/Mixer.h"

// The entry point owns these; this program links the game without it.
std::string gModulePath = GAME_TEST_SCRATCH;
std::string gDataPath = GAME_TEST_SCRATCH;

namespace
{

std::string ScratchFile(const std::string &name)
{
	return std::string(GAME_TEST_SCRATCH) + "/" + name;
}

std::vector<unsigned char> ReadFile(const std::string &path)
{
	std::vector<unsigned char> bytes;
	FILE *file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return bytes;
	unsigned char buffer[4096];
	size_t got;
	while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
		bytes.insert(bytes.end(), buffer, buffer + got);
	fclose(file);
	return bytes;
}

short LE16(const std::vector<unsigned char> &bytes, size_t at)
{
	return static_cast<short>(bytes[at] | (bytes[at + 1] << 8));
}

// ALSA reads a configuration without any PCM, so the null device plays;
// GAME_AUDIO_CAPTURE is set to `capture` when it is not empty.
void UseNullDevice(const char *fail, const std::string &capture)
{
	const std::string config = ScratchFile("sound_device_no_alsa.conf");
	FILE *file = fopen(config.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	fputs("# no PCM at all\n", file);
	fclose(file);
	setenv("ALSA_CONFIG_PATH", config.c_str(), 1);

	if (fail != nullptr)
		setenv("GAME_AUDIO_FAIL", fail, 1);
	else
		unsetenv("GAME_AUDIO_FAIL");

	if (!capture.empty())
	{
		std::remove(capture.c_str());
		setenv("GAME_AUDIO_CAPTURE", capture.c_str(), 1);
	}
	else
	{
		unsetenv("GAME_AUDIO_CAPTURE");
	}
}

struct FailureCase
{
	const char *step;
	const char *line;
};

class SoundDeviceFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(SoundDeviceFailure, IsOneErrorLineAndTheGameRunsSilent)
{
	const FailureCase &c = GetParam();
	const std::string capture = ScratchFile(std::string("sound_device_fail_") + c.step + ".wav");
	UseNullDevice(c.step, capture);

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	const bool opened = InitDirectSound();
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_FALSE(opened);
	EXPECT_FALSE(audio_backend_initialised);
	EXPECT_EQ(err, std::string("ERROR: ") + c.line + "\n");
	EXPECT_EQ(out, "");

	// The device calls do nothing now: taking a plain lock twice on one
	// thread would hang, and no device runs.
	testing::internal::CaptureStderr();
	SoftwareMixerBackend_LockMelcoraMutex();
	SoftwareMixerBackend_LockMixerMutex();
	SoftwareMixerBackend_LockMixerMutex();
	SoftwareMixerBackend_UnlockMixerMutex();
	SoftwareMixerBackend_UnlockMelcoraMutex();
	EXPECT_FALSE(SoftwareMixerBackend_Start());
	SoftwareMixerBackend_Deinit();

	// Every sound call returns at once.
	Mixer_Sound stranger = {};
	lpSECONDARYBUFFER[7] = reinterpret_cast<AudioBackend_Sound *>(&stranger);
	PlaySoundObject(7, SOUND_PLAY_LOOPED);
	ChangeSoundVolume(7, 100);
	EXPECT_FALSE(stranger.playing);
	EXPECT_EQ(MakeSindraObject(&gSnpTable[0], 2, 32), 0);
	EndDirectSound();
	lpSECONDARYBUFFER[7] = nullptr;
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	// A device that was opened and closed again left its empty capture
	// behind; a failure before the device opened left none.
	const std::string step = c.step;
	const bool device_opened = step != "context" && step != "device" && step != "1";
	EXPECT_EQ(ReadFile(capture).size(), device_opened ? 44u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, SoundDeviceFailure,
	testing::Values(
		FailureCase{"context", "Failed to initialize context: No audio back end available"},
		FailureCase{"device", "Failed to initialize playback device: Failed to open the audio device"},
		FailureCase{"1", "Failed to initialize playback device: Failed to open the audio device"},
		FailureCase{"mutex", "Failed to create mutex: Failed to create a mutex"},
		FailureCase{"mutex2", "Failed to create melcora mutex: Failed to create a mutex"},
		FailureCase{"start", "Failed to start playback device: Failed to start the audio device"}),
	[](const testing::TestParamInfo<FailureCase> &info) { return std::string("step_") + info.param.step; });

// What the mixing function saw, written on the device thread.
struct MixLog
{
	std::atomic<int> calls{0};
	std::atomic<bool> pieces_of_480{true};
	std::atomic<bool> zeroed{true};
};

MixLog mix_log;

const long kPattern[6] = {40000, 32767, -32767, -32768, -40000, 12345};
const short kConverted[6] = {32767, 32767, -32767, -32767, -32767, 12345};

// Takes both locks as the audio layer does: the music lock, then the mixer lock.
void PatternMix(long *accumulators, unsigned long frames)
{
	SoftwareMixerBackend_LockMelcoraMutex();
	SoftwareMixerBackend_LockMixerMutex();
	if (frames != 480)
		mix_log.pieces_of_480 = false;
	for (unsigned long i = 0; i < frames * 2; ++i)
	{
		if (accumulators[i] != 0)
			mix_log.zeroed = false;
		accumulators[i] = kPattern[i % 6];
	}
	SoftwareMixerBackend_UnlockMixerMutex();
	SoftwareMixerBackend_UnlockMelcoraMutex();
	++mix_log.calls;
}

void WaitForMixes(int calls)
{
	while (mix_log.calls.load() < calls)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(SoundDevice, MixesEachPeriodInOnePieceUnderBothLocksAndClamps)
{
	const std::string capture = ScratchFile("sound_device_pattern.wav");
	UseNullDevice(nullptr, capture);

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	const unsigned long rate = SoftwareMixerBackend_Init(PatternMix);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // nothing said on success
	ASSERT_EQ(rate, 48000u);

	// The null device plays: the user is told once that the game runs silent.
	testing::internal::CaptureStderr();
	ASSERT_TRUE(SoftwareMixerBackend_Start());
	ASSERT_TRUE(SoftwareMixerBackend_Start());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: No ALSA playback device opened: the game runs silent\n");
	WaitForMixes(3);

	// While the main thread holds either lock the device thread waits.
	const struct
	{
		void (*lock)();
		void (*unlock)();
	} locks[] = {
		{SoftwareMixerBackend_LockMixerMutex, SoftwareMixerBackend_UnlockMixerMutex},
		{SoftwareMixerBackend_LockMelcoraMutex, SoftwareMixerBackend_UnlockMelcoraMutex},
	};
	for (const auto &lock : locks)
	{
		lock.lock();
		const int held = mix_log.calls.load();
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		EXPECT_EQ(mix_log.calls.load(), held);
		lock.unlock();
		WaitForMixes(held + 2);
	}

	testing::internal::CaptureStderr();
	SoftwareMixerBackend_Deinit();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	const int calls = mix_log.calls.load();
	EXPECT_TRUE(mix_log.pieces_of_480.load());
	EXPECT_TRUE(mix_log.zeroed.load());

	// Every captured frame is the converted pattern; none came after Deinit.
	const std::vector<unsigned char> wav = ReadFile(capture);
	ASSERT_EQ(wav.size(), 44u + static_cast<size_t>(calls) * 480 * 4);
	for (size_t i = 0; i < (wav.size() - 44) / 2; ++i)
		ASSERT_EQ(LE16(wav, 44 + 2 * i), kConverted[i % 960 % 6]) << "sample " << i;
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_EQ(mix_log.calls.load(), calls);

	// A second shut-down does nothing.
	SoftwareMixerBackend_Deinit();
}

TEST(SoundDevice, StopFailureIsReportedAndTheShutDownGoesOn)
{
	UseNullDevice("stop", "");

	ASSERT_EQ(SoftwareMixerBackend_Init(PatternMix), 48000u);
	ASSERT_TRUE(SoftwareMixerBackend_Start());
	WaitForMixes(2);

	testing::internal::CaptureStderr();
	SoftwareMixerBackend_Deinit();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Failed to stop playback device: Failed to stop the audio device\n");

	const int calls = mix_log.calls.load();
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_EQ(mix_log.calls.load(), calls);
	// The locks are gone with the device: taking one twice does not hang.
	SoftwareMixerBackend_LockMixerMutex();
	SoftwareMixerBackend_LockMixerMutex();
}

bool DrumSlot(int slot)
{
	return slot >= MLC_DRUM_FIRST_SLOT && slot < MLC_DRUM_FIRST_SLOT + MLC_DRUM_TRACKS;
}

// The title song through the device as the game plays it, captured for a few
// seconds, then judged by the analyser of the SDL2 disk-driver smoke test:
// audible, not clipped and at the level of its headless rendering.
TEST(SoundDevice, CapturedTitleSongIsAtTheLevelOfTheHeadlessRendering)
{
	const std::string capture = ScratchFile("sound_device_title_song.wav");
	UseNullDevice(nullptr, capture);

	testing::internal::CaptureStdout();
	ASSERT_TRUE(InitDirectSound());
	testing::internal::GetCapturedStdout();
	ASSERT_TRUE(MelcoraRunning());
	for (const SOUND_RECIPE &recipe : gSoundRecipes)
	{
		if (DrumSlot(recipe.slot))
		{
			ASSERT_GT(MakeSindraObject(&gSnpTable[recipe.first], recipe.count, recipe.slot), 0);
		}
	}

	// What the song change does when the title starts.
	LoadMelcora("ALLY");
	ChangeMelcoraVolume(100);
	SetMelcoraPosition(0);
	PlayMelcoraMusic();
	std::this_thread::sleep_for(std::chrono::milliseconds(3500));
	EndDirectSound();

	const std::vector<unsigned char> wav = ReadFile(capture);
	ASSERT_GT(wav.size(), 44u + 48000u * 4 * 3);
	const std::string raw_path = ScratchFile("sound_device_title_song.raw");
	FILE *raw = fopen(raw_path.c_str(), "wb");
	ASSERT_NE(raw, nullptr);
	fwrite(wav.data() + 44, 1, wav.size() - 44, raw);
	fclose(raw);

	// Nothing needs to be quiet first; the song begins within its first second.
	const std::string command = std::string("\"") + GAME_RAW_LEVELS + "\" \"" + raw_path + "\" ALLY 0 1";
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace
