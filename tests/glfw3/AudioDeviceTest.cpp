// The audio-device layer of game-glfw3: the null device that paces itself on
// the clock, the ALSA device (on an ALSA configuration of the test's own,
// whose "default" PCM writes to a file), the WAV capture and the results.
//
// Each test sets its environment before it initialises a context: ctest runs
// every discovered test in a process of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "AudioDevice.h"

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

void WriteFile(const std::string &path, const std::string &text)
{
	FILE *file = fopen(path.c_str(), "wb");
	ASSERT_NE(file, nullptr) << path;
	fputs(text.c_str(), file);
	fclose(file);
}

unsigned long LE32(const std::vector<unsigned char> &bytes, size_t at)
{
	return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<unsigned long>(bytes[at + 3]) << 24);
}

short LE16(const std::vector<unsigned char> &bytes, size_t at)
{
	return static_cast<short>(bytes[at] | (bytes[at + 1] << 8));
}

// ALSA reads only this configuration, which has no "default" PCM: the
// device falls back to the null device, whatever sound card the machine has.
void UseNoAlsaDevice()
{
	const std::string path = ScratchFile("audio_device_no_alsa.conf");
	WriteFile(path, "# no PCM at all\n");
	setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
	unsetenv("GAME_AUDIO_CAPTURE");
	unsetenv("GAME_AUDIO_FAIL");
}

// What the data callback saw, written on the device thread.
struct CallbackLog
{
	std::atomic<int> calls{0};
	std::atomic<unsigned int> last_frames{0};
	std::atomic<bool> same_device{true};
	AudioDevice *expected_device = nullptr;
};

CallbackLog callback_log;

// Fills each frame with (frame index within the period, its negation).
void PatternCallback(AudioDevice *device, void *output, const void *input, unsigned int frames)
{
	if (device != callback_log.expected_device || input != nullptr)
		callback_log.same_device = false;
	short *samples = static_cast<short *>(output);
	for (unsigned int i = 0; i < frames; ++i)
	{
		samples[2 * i] = static_cast<short>(i + 1);
		samples[2 * i + 1] = static_cast<short>(-static_cast<int>(i + 1));
	}
	callback_log.last_frames = frames;
	++callback_log.calls;
}

// Waits until the callback has run `calls` times; ctest's timeout ends a
// device that never calls back.
void WaitForCalls(int calls)
{
	while (callback_log.calls.load() < calls)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct OpenDevice
{
	AudioDevice_Context context;
	AudioDevice device;

	AudioDevice_Result Open(unsigned int rate)
	{
		AudioDevice_Result result = AudioDevice_ContextInit(&context);
		if (result != AUDIO_DEVICE_SUCCESS)
			return result;
		AudioDevice_Config config = AudioDevice_DefaultConfig();
		config.sample_rate = rate;
		config.data_callback = PatternCallback;
		callback_log.expected_device = &device;
		return AudioDevice_Init(&context, &config, &device);
	}

	~OpenDevice()
	{
		AudioDevice_Uninit(&device);
		AudioDevice_ContextUninit(&context);
	}
};

struct RateCase
{
	unsigned int requested;
	unsigned int rate;
	unsigned int period; // 10 ms
};

class AudioDeviceNullRate : public testing::TestWithParam<RateCase>
{
};

TEST_P(AudioDeviceNullRate, CallsBackWithTheDefaultPeriodAtTheRealTimePace)
{
	const RateCase &c = GetParam();
	UseNoAlsaDevice();
	OpenDevice open;
	ASSERT_EQ(open.Open(c.requested), AUDIO_DEVICE_SUCCESS);
	EXPECT_EQ(open.device.kind, AUDIO_DEVICE_KIND_NULL);
	EXPECT_EQ(open.device.sample_rate, c.rate);
	EXPECT_EQ(open.device.period_frames, c.period);

	// Opened stopped.
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_EQ(callback_log.calls.load(), 0);

	const auto started = std::chrono::steady_clock::now();
	ASSERT_EQ(AudioDevice_Start(&open.device), AUDIO_DEVICE_SUCCESS);
	WaitForCalls(21);
	const auto elapsed = std::chrono::steady_clock::now() - started;
	ASSERT_EQ(AudioDevice_Stop(&open.device), AUDIO_DEVICE_SUCCESS);

	EXPECT_EQ(callback_log.last_frames.load(), c.period);
	EXPECT_TRUE(callback_log.same_device.load());
	// The first period is asked for at once and each further one only when
	// the one before has played: 21 calls take at least 20 periods of real
	// time. (No upper bound: a loaded machine may be slower.)
	const long long period_microseconds = 1000000ll * c.period / c.rate;
	EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count(), 20 * period_microseconds);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioDeviceNullRate,
	testing::Values(
		RateCase{0, 48000, 480}, // the device's own rate
		RateCase{44100, 44100, 441},
		RateCase{22050, 22050, 220}),
	[](const testing::TestParamInfo<RateCase> &info) { return "rate_" + std::to_string(info.param.requested); });

TEST(AudioDevice, StopJoinsTheThreadAndTheDeviceStartsAgain)
{
	UseNoAlsaDevice();
	OpenDevice open;
	ASSERT_EQ(open.Open(0), AUDIO_DEVICE_SUCCESS);

	// Stopping a stopped device does nothing.
	EXPECT_EQ(AudioDevice_Stop(&open.device), AUDIO_DEVICE_SUCCESS);

	ASSERT_EQ(AudioDevice_Start(&open.device), AUDIO_DEVICE_SUCCESS);
	EXPECT_EQ(AudioDevice_Start(&open.device), AUDIO_DEVICE_SUCCESS); // already started
	WaitForCalls(3);
	ASSERT_EQ(AudioDevice_Stop(&open.device), AUDIO_DEVICE_SUCCESS);
	EXPECT_FALSE(open.device.thread.joinable());

	// No call after Stop returned, even a few periods later.
	const int calls = callback_log.calls.load();
	std::this_thread::sleep_for(std::chrono::milliseconds(40));
	EXPECT_EQ(callback_log.calls.load(), calls);

	ASSERT_EQ(AudioDevice_Start(&open.device), AUDIO_DEVICE_SUCCESS);
	WaitForCalls(calls + 3);
	// Uninit (by the fixture) stops the running device and joins its thread.
}

TEST(AudioDevice, CallsOnAClosedDeviceAreRefused)
{
	UseNoAlsaDevice();
	AudioDevice_Context context;
	ASSERT_EQ(AudioDevice_ContextInit(&context), AUDIO_DEVICE_SUCCESS);
	AudioDevice device;
	AudioDevice_Config config = AudioDevice_DefaultConfig();
	EXPECT_EQ(AudioDevice_Init(&context, &config, &device), AUDIO_DEVICE_INVALID_ARGS); // no callback
	EXPECT_EQ(AudioDevice_Start(&device), AUDIO_DEVICE_INVALID_OPERATION);
	EXPECT_EQ(AudioDevice_Stop(&device), AUDIO_DEVICE_INVALID_OPERATION);
	AudioDevice_Uninit(&device);
	AudioDevice_ContextUninit(&context);

	// A context that is not initialised opens no device.
	config.data_callback = PatternCallback;
	EXPECT_EQ(AudioDevice_Init(&context, &config, &device), AUDIO_DEVICE_INVALID_ARGS);
}

TEST(AudioDevice, CaptureWritesEveryPlayedFrameToAWavFile)
{
	UseNoAlsaDevice();
	const std::string path = ScratchFile("audio_device_capture.wav");
	std::remove(path.c_str());
	setenv("GAME_AUDIO_CAPTURE", path.c_str(), 1);

	unsigned int period = 0;
	int calls = 0;
	{
		OpenDevice open;
		ASSERT_EQ(open.Open(22050), AUDIO_DEVICE_SUCCESS);
		period = open.device.period_frames;
		ASSERT_EQ(AudioDevice_Start(&open.device), AUDIO_DEVICE_SUCCESS);
		WaitForCalls(5);
		ASSERT_EQ(AudioDevice_Stop(&open.device), AUDIO_DEVICE_SUCCESS);
		calls = callback_log.calls.load();
	}

	const std::vector<unsigned char> wav = ReadFile(path);
	ASSERT_GE(wav.size(), 44u);
	EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
	EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
	EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
	const size_t data_bytes = static_cast<size_t>(calls) * period * 4;
	EXPECT_EQ(LE32(wav, 4), data_bytes + 36);
	EXPECT_EQ(LE16(wav, 20), 1); // PCM
	EXPECT_EQ(LE16(wav, 22), 2); // stereo
	EXPECT_EQ(LE32(wav, 24), 22050u);
	EXPECT_EQ(LE32(wav, 28), 22050u * 4);
	EXPECT_EQ(LE16(wav, 32), 4);
	EXPECT_EQ(LE16(wav, 34), 16);
	EXPECT_EQ(LE32(wav, 40), data_bytes);
	ASSERT_EQ(wav.size(), 44 + data_bytes);
	for (size_t frame = 0; frame < data_bytes / 4; ++frame)
	{
		const short expected = static_cast<short>(frame % period + 1);
		ASSERT_EQ(LE16(wav, 44 + 4 * frame), expected) << "frame " << frame;
		ASSERT_EQ(LE16(wav, 44 + 4 * frame + 2), -expected) << "frame " << frame;
	}
}

TEST(AudioDevice, CaptureFileThatCannotBeOpenedFailsTheDevice)
{
	UseNoAlsaDevice();
	setenv("GAME_AUDIO_CAPTURE", ScratchFile("no-such-folder/capture.wav").c_str(), 1);
	OpenDevice open;
	EXPECT_EQ(open.Open(0), AUDIO_DEVICE_FAILED_TO_OPEN_CAPTURE);
}

// ALSA on a configuration whose "default" PCM takes interleaved S16_LE
// stereo and writes it to a file, in front of a null PCM.
TEST(AudioDevice, AlsaDeviceWritesEveryPeriod)
{
	const std::string output = ScratchFile("audio_device_alsa.raw");
	std::remove(output.c_str());
	const std::string config_path = ScratchFile("audio_device_alsa.conf");
	WriteFile(config_path,
		"pcm.!default {\n"
		"\ttype file\n"
		"\tslave.pcm { type null }\n"
		"\tfile \""
			+ output + "\"\n"
					   "\tformat \"raw\"\n"
					   "}\n");
	setenv("ALSA_CONFIG_PATH", config_path.c_str(), 1);
	unsetenv("GAME_AUDIO_CAPTURE");
	unsetenv("GAME_AUDIO_FAIL");

	unsigned int period = 0;
	{
		OpenDevice open;
		ASSERT_EQ(open.Open(0), AUDIO_DEVICE_SUCCESS);
		ASSERT_EQ(open.device.kind, AUDIO_DEVICE_KIND_ALSA);
		EXPECT_EQ(open.device.sample_rate, 48000u);
		period = open.device.period_frames;
		EXPECT_GT(period, 0u);

		ASSERT_EQ(AudioDevice_Start(&open.device), AUDIO_DEVICE_SUCCESS);
		WaitForCalls(4);
		ASSERT_EQ(AudioDevice_Stop(&open.device), AUDIO_DEVICE_SUCCESS);
		EXPECT_EQ(callback_log.last_frames.load(), period);
	}

	// Whole periods of the pattern, as many as were written before the stop.
	const std::vector<unsigned char> raw = ReadFile(output);
	ASSERT_GE(raw.size(), 2u * period * 4);
	for (size_t frame = 0; frame < raw.size() / 4; ++frame)
	{
		const short expected = static_cast<short>(frame % period + 1);
		ASSERT_EQ(LE16(raw, 4 * frame), expected) << "frame " << frame;
		ASSERT_EQ(LE16(raw, 4 * frame + 2), -expected) << "frame " << frame;
	}
}

TEST(AudioDevice, MutexLocksAndUnlocks)
{
	UseNoAlsaDevice();
	AudioDevice_Context context;
	ASSERT_EQ(AudioDevice_ContextInit(&context), AUDIO_DEVICE_SUCCESS);
	AudioDevice_Mutex mutex;
	ASSERT_EQ(AudioDevice_MutexInit(&mutex), AUDIO_DEVICE_SUCCESS);

	// Another thread waits while this one holds the mutex.
	std::atomic<bool> entered{false};
	AudioDevice_MutexLock(&mutex);
	std::thread other([&] {
		AudioDevice_MutexLock(&mutex);
		entered = true;
		AudioDevice_MutexUnlock(&mutex);
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_FALSE(entered.load());
	AudioDevice_MutexUnlock(&mutex);
	other.join();
	EXPECT_TRUE(entered.load());

	AudioDevice_MutexUninit(&mutex);
	AudioDevice_ContextUninit(&context);
}

TEST(AudioDevice, ResultDescriptions)
{
	const struct
	{
		int result;
		const char *text;
	} cases[] = {
		{AUDIO_DEVICE_SUCCESS, "No error"},
		{AUDIO_DEVICE_NO_BACKEND, "No audio back end available"},
		{AUDIO_DEVICE_FAILED_TO_OPEN_DEVICE, "Failed to open the audio device"},
		{AUDIO_DEVICE_FAILED_TO_START_DEVICE, "Failed to start the audio device"},
		{AUDIO_DEVICE_FAILED_TO_STOP_DEVICE, "Failed to stop the audio device"},
		{AUDIO_DEVICE_FAILED_TO_CREATE_MUTEX, "Failed to create a mutex"},
		{AUDIO_DEVICE_FAILED_TO_CREATE_THREAD, "Failed to create a thread"},
		{-12, "Unknown error"},
		{5, "Unknown error"},
	};
	for (const auto &c : cases)
		EXPECT_STREQ(AudioDevice_ResultDescription(static_cast<AudioDevice_Result>(c.result)), c.text) << c.result;
}

} // namespace
