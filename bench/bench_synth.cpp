// Start-up synthesis of the 87 sound effects: the synthesiser alone over the
// runs of records, and the whole path into the sound slots on the headless
// sound device.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "GenericLoad.h"
#include "Headless.h"
#include "Sindra.h"
#include "Sound.h"

namespace
{

int64_t SamplesOfAllRuns()
{
	int64_t samples = 0;
	for (const SOUND_RECIPE &run : gSoundRecipes)
		for (int i = 0; i < run.count; ++i)
			samples += gSnpTable[run.first + i].sample_count;
	return samples;
}

void BM_SynthesiseAllRuns(benchmark::State &state)
{
	int longest = 0;
	for (const SINDRAPARAMETER &record : gSnpTable)
		longest = std::max(longest, record.sample_count);
	std::vector<unsigned char> work(static_cast<size_t>(longest));

	for (auto _ : state)
		for (const SOUND_RECIPE &run : gSoundRecipes)
			for (int i = 0; i < run.count; ++i)
			{
				MakeTamskWaveData(&gSnpTable[run.first + i], work.data());
				benchmark::DoNotOptimize(work.data());
			}

	state.SetItemsProcessed(state.iterations() * SamplesOfAllRuns());
}
BENCHMARK(BM_SynthesiseAllRuns)->Unit(benchmark::kMillisecond);

// What every record pays before its samples: the six wave tables.
void BM_MakeWaveTables(benchmark::State &state)
{
	for (auto _ : state)
	{
		MakeWaveTables();
		benchmark::DoNotOptimize(gWaveModelTable);
	}
}
BENCHMARK(BM_MakeWaveTables)->Unit(benchmark::kMicrosecond);

// Synthesis, mixing and sound creation into the slots, as start-up runs it.
void BM_MakeAllSoundEffects(benchmark::State &state)
{
	headless::SetEcho(false);
	if (!InitDirectSound())
	{
		state.SkipWithError("no sound device");
		return;
	}

	for (auto _ : state)
		for (const SOUND_RECIPE &run : gSoundRecipes)
			benchmark::DoNotOptimize(MakeSindraObject(&gSnpTable[run.first], run.count, run.slot));

	state.SetItemsProcessed(state.iterations() * SamplesOfAllRuns());
	EndDirectSound();
}
BENCHMARK(BM_MakeAllSoundEffects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
