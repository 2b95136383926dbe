// The sound device's cost per buffer, on game-sdl2's own sound device under
// SDL's dummy audio driver.
//
// BM_DeviceBuffers times the whole path that SDL's audio thread pays for
// each device buffer: it takes the device lock and calls the callback that
// game-sdl2 handed to SDL_OpenAudioDevice, which converts the request into
// frames, mixes them through the audio layer's mixing function (the music
// lock, the song's ticks at their frames, the mixer lock around each mixed
// piece, every playing sound) and clamps them to 16 bits. The scene: every
// sound effect synthesised as at start-up, 32 of them looping at assorted
// volumes, pans and frequencies, and the boss fight's song playing with its
// melody voices and drums. SDL's own thread is kept paused, so the benchmark
// is the only caller of the callback.
//
// BM_MixThirtyTwoVoices is the mixer's inner loop alone: 32 looping 22050 Hz
// voices of noise mixed straight into accumulators, without the music, the
// locks or the clamp.
//
// The counter "audio_per_cpu" of both is the seconds of audio produced per
// second of CPU time (times real time).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "File.h"
#include "GenericLoad.h"
#include "Melcora.h"
#include "MyRandom.h"
#include "Sound.h"
#include "backends/audio/Mixer.h"

// The program's paths, defined by game-sdl2's main unit; nothing here loads a file.
std::string gModulePath;
std::string gDataPath;

namespace
{

// What game-sdl2 gave SDL when it opened its device.
struct OpenedDevice
{
	SDL_AudioDeviceID id = 0;
	SDL_AudioCallback callback = nullptr;
	void *userdata = nullptr;
	SDL_AudioSpec obtained = {};
};

OpenedDevice opened;

} // namespace

// Linked with --wrap: the device game-sdl2 opens is recorded, and it is never
// unpaused, so SDL's thread does not call the callback.
extern "C" SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char *device, int iscapture, const SDL_AudioSpec *desired, SDL_AudioSpec *obtained, int allowed_changes);
extern "C" void __real_SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on);

extern "C" SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char *device, int iscapture, const SDL_AudioSpec *desired, SDL_AudioSpec *obtained, int allowed_changes)
{
	const SDL_AudioDeviceID id = __real_SDL_OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes);
	if (id != 0)
	{
		opened.id = id;
		opened.callback = desired->callback;
		opened.userdata = desired->userdata;
		opened.obtained = *obtained;
	}
	return id;
}

extern "C" void __wrap_SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
	(void)pause_on;
	__real_SDL_PauseAudioDevice(dev, 1);
}

namespace
{

constexpr unsigned long kOutputRate = 48000;
constexpr int kVoices = 32;
constexpr unsigned long kPiece = 2048;
constexpr int kFirstDrumSlot = 150;
// About one second of device buffers per iteration.
constexpr unsigned long kBuffersPerIteration = 47;
constexpr const char *kSong = "SHOWDOWN";

void BM_DeviceBuffers(benchmark::State &state)
{
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	if (!InitDirectSound() || opened.callback == nullptr || !MelcoraRunning())
	{
		state.SkipWithError("no sound device");
		return;
	}

	// Every sound effect, as start-up makes them.
	for (const SOUND_RECIPE &recipe : gSoundRecipes)
		MakeSindraObject(&gSnpTable[recipe.first], recipe.count, recipe.slot);

	int looping = 0;
	for (int slot = 0; slot < kFirstDrumSlot && looping < kVoices; ++slot)
	{
		if (lpSECONDARYBUFFER[slot] == nullptr)
			continue;
		ChangeSoundVolume(slot, 300 - looping * 9 % 300);
		ChangeSoundPan(slot, looping * 37 % 512);
		if (looping % 3 == 1)
			ChangeSoundFrequency(slot, 1000 + static_cast<unsigned long>(looping) * 97);
		PlaySoundObject(slot, SOUND_PLAY_LOOPED);
		++looping;
	}
	if (looping != kVoices)
	{
		state.SkipWithError("fewer than 32 sound effects");
		EndDirectSound();
		return;
	}

	// The song as the game starts it.
	LoadMelcora(kSong);
	ChangeMelcoraVolume(100);
	SetMelcoraPosition(0);
	PlayMelcoraMusic();

	const unsigned long frames = opened.obtained.samples;
	const int bytes = static_cast<int>(frames * 4); // two 16-bit channels
	std::vector<Uint8> stream(static_cast<size_t>(bytes));
	for (auto _ : state)
	{
		for (unsigned long buffer = 0; buffer < kBuffersPerIteration; ++buffer)
		{
			// As SDL's audio thread calls it.
			SDL_LockAudioDevice(opened.id);
			opened.callback(opened.userdata, stream.data(), bytes);
			SDL_UnlockAudioDevice(opened.id);
			benchmark::DoNotOptimize(stream.data());
			benchmark::ClobberMemory();
		}
	}

	const double seconds = static_cast<double>(kBuffersPerIteration * frames) / opened.obtained.freq;
	state.counters["audio_per_cpu"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
	state.counters["buffer_frames"] = static_cast<double>(frames);

	EndDirectSound();
}
BENCHMARK(BM_DeviceBuffers)->Unit(benchmark::kMillisecond);

void BM_MixThirtyTwoVoices(benchmark::State &state)
{
	Mixer_Init(kOutputRate);

	// Lengths between 400 and about 20000 samples, noisy content, assorted
	// volumes and pans, as a busy scene would have them.
	msvc_srand(1);
	std::vector<Mixer_Sound *> voices;
	for (int v = 0; v < kVoices; ++v)
	{
		std::vector<unsigned char> samples(static_cast<size_t>(400 + v * 613));
		for (unsigned char &sample : samples)
			sample = static_cast<unsigned char>(msvc_rand());
		Mixer_Sound *sound = Mixer_CreateSound(22050, samples.data(), samples.size());
		if (sound == nullptr)
		{
			state.SkipWithError("Mixer_CreateSound failed");
			return;
		}
		Mixer_SetSoundVolume(sound, -(v * 97 % 2000));
		Mixer_SetSoundPan(sound, (v * 331 % 4000) - 2000);
		Mixer_PlaySound(sound, true);
		voices.push_back(sound);
	}

	std::vector<long> accumulators(kPiece * 2);
	for (auto _ : state)
	{
		for (unsigned long done = 0; done < kOutputRate; done += kPiece)
		{
			const unsigned long piece = kOutputRate - done < kPiece ? kOutputRate - done : kPiece;
			memset(accumulators.data(), 0, piece * 2 * sizeof(long));
			Mixer_MixSounds(accumulators.data(), piece);
			benchmark::DoNotOptimize(accumulators.data());
			benchmark::ClobberMemory();
		}
	}

	// One second of audio per iteration, divided by the CPU time.
	state.counters["audio_per_cpu"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);

	for (Mixer_Sound *sound : voices)
		Mixer_DestroySound(sound);
}
BENCHMARK(BM_MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
