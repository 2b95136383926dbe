// The SDL2 sound device under SDL's disk driver, which writes the device's
// output to a file that the tests read back, and under drivers that fail,
// where the game reports the failure and runs silent.
//
// The environment is set here, before SDL starts its audio subsystem: ctest
// cannot pass more than one variable to a discovered test.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "Main.h"
#include "Sindra.h"
#include "Sound.h"
#include "backends/Audio.h"
#include "backends/SoundDevice.h"
#include "backends/audio/Mixer.h"

// The entry point owns the module directory; this program links the game
// without it.
std::string gModulePath = GAME_TEST_SCRATCH;

namespace
{

const char kTitle[] = "Fatal error (SDL2 audio backend)";
constexpr size_t kDeviceBufferBytes = 1024 * 4; // 1024 stereo frames of 16 bits

std::string ScratchFile(const std::string &name)
{
	return std::string(GAME_TEST_SCRATCH) + "/" + name;
}

long FileSize(const std::string &path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

std::vector<short> ReadSamples(const std::string &path)
{
	std::vector<short> samples;
	FILE *file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return samples;
	unsigned char bytes[2];
	while (fread(bytes, 1, 2, file) == 2)
		samples.push_back(static_cast<short>(bytes[0] | (bytes[1] << 8)));
	fclose(file);
	return samples;
}

// A message box can never reach a display here: it fails at once and the
// platform layer only writes its line.
void NoDisplay()
{
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
}

// Routes the device's output into a fresh file below the scratch folder.
std::string UseDiskDriver(const std::string &name)
{
	NoDisplay();
	const std::string path = ScratchFile(name);
	std::remove(path.c_str());
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
	return path;
}

// Waits until the disk driver has written `bytes` more than `from`. Polling
// only: ctest's timeout ends a device that never writes.
void WaitForOutput(const std::string &path, long from, long bytes)
{
	while (FileSize(path) < from + bytes)
		SDL_Delay(5);
}

TEST(Sdl2SoundDevice, AudioLayerPlaysThroughTheDiskDriver)
{
	const std::string path = UseDiskDriver("sdl2_sound_device_layer.raw");

	testing::internal::CaptureStdout();
	const bool opened = AudioBackend_Init();
	const std::string out = testing::internal::GetCapturedStdout();
	ASSERT_TRUE(opened) << out;
	EXPECT_NE(out.find("INFO: Available SDL audio drivers:\n"), std::string::npos) << out;
	EXPECT_NE(out.find("INFO: disk\n"), std::string::npos) << out;
	EXPECT_NE(out.find("INFO: Selected SDL audio driver: disk\n"), std::string::npos) << out;

	// A 48000 Hz sound steps one sample a frame only if the device runs at 48000 Hz.
	const std::vector<unsigned char> bytes(480, 228); // signed 100
	AudioBackend_Sound *sound = AudioBackend_CreateSound(48000, bytes.data(), bytes.size());
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(reinterpret_cast<Mixer_Sound *>(sound)->step, 65536u);

	const long before = FileSize(path);
	AudioBackend_PlaySound(sound, true);
	WaitForOutput(path, before, 16 * kDeviceBufferBytes);
	AudioBackend_Deinit();
	AudioBackend_DestroySound(sound);

	// Silence until the sound started, then the looping sound at unity gain
	// in both channels, frame for frame.
	const std::vector<short> samples = ReadSamples(path);
	ASSERT_EQ(samples.size() % 2, 0u);
	size_t first = 0;
	while (first < samples.size() && samples[first] == 0)
		++first;
	ASSERT_EQ(first % 2, 0u);
	EXPECT_GE(samples.size() - first, 14u * 2048);
	for (size_t i = first; i < samples.size(); ++i)
		ASSERT_EQ(samples[i], 100 * 256) << "sample " << i << " of " << samples.size();
}

// What the device callback saw, written on SDL's audio thread under the
// device lock and read after the device was closed.
struct CallbackLog
{
	std::atomic<int> calls{0};
	bool pieces_of_1024 = true;
	bool zeroed = true;
};

CallbackLog callback_log;

const long kPattern[6] = {40000, 32767, -32767, -32768, -40000, 12345};
const short kConverted[6] = {32767, 32767, -32767, -32767, -32767, 12345};

void PatternMix(long *accumulators, unsigned long frames)
{
	// The audio layer takes both locks inside SDL's own hold of the same lock.
	SoftwareMixerBackend_LockMelcoraMutex();
	SoftwareMixerBackend_LockMixerMutex();

	if (frames != 1024)
		callback_log.pieces_of_1024 = false;
	for (unsigned long i = 0; i < frames * 2; ++i)
	{
		if (accumulators[i] != 0)
			callback_log.zeroed = false;
		accumulators[i] = kPattern[i % 6];
	}

	SoftwareMixerBackend_UnlockMixerMutex();
	SoftwareMixerBackend_UnlockMelcoraMutex();
	++callback_log.calls;
}

TEST(Sdl2SoundDevice, CallbackConvertsEveryDeviceBufferAndTheLockIsReentrant)
{
	const std::string path = UseDiskDriver("sdl2_sound_device_callback.raw");

	testing::internal::CaptureStdout();
	const unsigned long rate = SoftwareMixerBackend_Init(PatternMix);
	testing::internal::GetCapturedStdout();
	ASSERT_EQ(rate, 48000u);

	// Opened paused: nothing is mixed before Start.
	SDL_Delay(50);
	EXPECT_EQ(callback_log.calls.load(), 0);

	ASSERT_TRUE(SoftwareMixerBackend_Start());
	while (callback_log.calls.load() < 10)
		SDL_Delay(5);

	// The main thread may take the lock twice as well.
	SoftwareMixerBackend_LockMixerMutex();
	SoftwareMixerBackend_LockMelcoraMutex();
	SoftwareMixerBackend_UnlockMelcoraMutex();
	SoftwareMixerBackend_UnlockMixerMutex();

	SoftwareMixerBackend_Deinit();
	const int calls = callback_log.calls.load();
	EXPECT_TRUE(callback_log.pieces_of_1024);
	EXPECT_TRUE(callback_log.zeroed);

	// Each device buffer is silence (while paused) or the converted pattern.
	const std::vector<short> samples = ReadSamples(path);
	ASSERT_EQ(samples.size() % 2048, 0u);
	int converted_buffers = 0;
	for (size_t block = 0; block < samples.size(); block += 2048)
	{
		bool silent = true;
		bool pattern = true;
		for (size_t i = 0; i < 2048; ++i)
		{
			silent = silent && samples[block + i] == 0;
			pattern = pattern && samples[block + i] == kConverted[i % 6];
		}
		ASSERT_TRUE(silent || pattern) << "device buffer " << block / 2048;
		if (pattern)
			++converted_buffers;
	}
	EXPECT_GE(converted_buffers, 9);
	EXPECT_LE(converted_buffers, calls);
}

TEST(Sdl2SoundDevice, MissingDriverLeavesTheGameSilent)
{
	NoDisplay();
	setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	const bool opened = InitDirectSound();
	testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_FALSE(opened);
	EXPECT_FALSE(audio_backend_initialised);
	EXPECT_NE(out.find(std::string("INFO: ShowMessageBox - '") + kTitle + "' - ''SDL_InitSubSystem(SDL_INIT_AUDIO)' failed: Audio target 'no-such-audio-driver' not available'"), std::string::npos) << out;
	EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

	// Every call returns at once with its fixed result.
	Mixer_Sound stranger = {};
	lpSECONDARYBUFFER[7] = reinterpret_cast<AudioBackend_Sound *>(&stranger);
	PlaySoundObject(7, SOUND_PLAY_LOOPED);
	PlaySoundObject(7, SOUND_PLAY_ONCE);
	PlaySoundObject(7, SOUND_STOP);
	ChangeSoundFrequency(7, 100);
	ChangeSoundVolume(7, 100);
	ChangeSoundPan(7, 100);
	EXPECT_FALSE(stranger.playing);
	EXPECT_TRUE(InitSoundObject("NO_SUCH_WAVE", 7));
	EXPECT_TRUE(LoadSoundObject("missing.wav", 7));
	EXPECT_EQ(MakeSindraObject(&gSnpTable[0], 2, 32), 0);
	EXPECT_EQ(lpSECONDARYBUFFER[32], nullptr);
	EndDirectSound();
	EXPECT_EQ(lpSECONDARYBUFFER[7], reinterpret_cast<AudioBackend_Sound *>(&stranger));
	lpSECONDARYBUFFER[7] = nullptr;
}

TEST(Sdl2SoundDevice, DeviceThatCannotOpenIsReportedAndLeavesTheGameSilent)
{
	UseDiskDriver("no-such-folder/output.raw");

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	const bool opened = InitDirectSound();
	testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_FALSE(opened);
	EXPECT_NE(out.find(std::string("INFO: ShowMessageBox - '") + kTitle + "' - ''SDL_OpenAudioDevice' failed: "), std::string::npos) << out;
	EXPECT_EQ(out.find("Selected SDL audio driver"), std::string::npos) << out;

	// The audio subsystem stays up after this failure.
	EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
