// The software mixer's inner loop: 32 looping voices, each a 22050 Hz 8-bit
// sound like the game's sound effects, mixed for one second of 48 kHz output
// in the device's pieces of 2048 frames. The counter "audio_per_cpu" is the
// seconds of audio mixed per second of CPU time.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "MyRandom.h"
#include "backends/audio/Mixer.h"

namespace
{

constexpr unsigned long kOutputRate = 48000;
constexpr int kVoices = 32;
constexpr unsigned long kPiece = 2048;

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

} // namespace

BENCHMARK(BM_MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
