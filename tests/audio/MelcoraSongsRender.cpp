/*
 * Plays a song on the headless device and reduces its output to level figures. StartMusic opens
 * the device and wraps the sequencer tick in a counter; ChangeSong then loads a song and fills a
 * SongRun, and PlayTicks appends mixed frames to that same SongRun. The counter is shared by all
 * runs, so one song is played at a time. The level functions work on plain samples and need no
 * device.
 */
#include "MelcoraSongsRender.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "GenericLoad.h"
#include "Headless.h"
#include "Melcora.h"
#include "Sindra.h"
#include "Sound.h"
#include "Stage.h"
#include "backends/Audio.h"

namespace songs_render
{

namespace
{

unsigned long long ticks_run;

// The sequencer tick of the game, counted.
void CountedTick()
{
	++ticks_run;
	MelcoraCallback();
}

bool DrumSlot(int slot)
{
	return slot >= MLC_DRUM_FIRST_SLOT && slot < MLC_DRUM_FIRST_SLOT + MLC_DRUM_TRACKS;
}

} // namespace

Levels MeasureLevels(const short *samples, size_t count)
{
	Levels levels;
	levels.samples = count;
	double sum = 0.0;
	for (size_t i = 0; i < count; ++i)
	{
		// Widened to int first, so -32768 gives 32768, which a short could not hold.
		const int magnitude = std::abs(static_cast<int>(samples[i]));
		if (magnitude > levels.peak)
			levels.peak = magnitude;
		if (magnitude >= kRail)
			++levels.at_rails;
		sum += static_cast<double>(samples[i]) * samples[i];
	}
	// An empty buffer keeps an rms of 0 instead of dividing 0 by 0.
	if (count != 0)
		levels.rms = std::sqrt(sum / static_cast<double>(count));
	return levels;
}

double Dbfs(double amplitude)
{
	if (amplitude <= 0.0)
		return -std::numeric_limits<double>::infinity();
	return 20.0 * std::log10(amplitude / kFullScale);
}

bool Audible(const Levels &levels)
{
	return Dbfs(levels.rms) >= kAudibleRmsDbfs;
}

bool Clipped(const Levels &levels)
{
	return static_cast<double>(levels.at_rails) >= kClippedShare * static_cast<double>(levels.samples);
}

std::string Describe(const Levels &levels)
{
	char text[160];
	std::snprintf(text, sizeof(text), "peak %6.1f dBFS, rms %6.1f dBFS, %zu of %zu samples at the rails",
		Dbfs(levels.peak), Dbfs(levels.rms), levels.at_rails, levels.samples);
	return text;
}

size_t FirstAudibleFrame(const std::vector<short> &stereo)
{
	for (size_t i = 0; i < stereo.size(); ++i)
		if (std::abs(static_cast<int>(stereo[i])) > kNearSilence)
			return i / 2;
	return stereo.size() / 2;
}

int SongId(const std::string &name)
{
	for (int id = 0; id < MUSIC_COUNT; ++id)
		if (name == gMusicTable[id])
			return id;
	return -1;
}

bool StartMusic()
{
	headless::Reset();
	headless::SetEcho(false);
	headless::SetSoundRate(kRate);
	if (!InitDirectSound() || !MelcoraRunning())
		return false;
	AudioBackend_SetMelcoraCallback(CountedTick);

	for (const SOUND_RECIPE &recipe : gSoundRecipes)
		if (DrumSlot(recipe.slot) && MakeSindraObject(&gSnpTable[recipe.first], recipe.count, recipe.slot) <= 0)
			return false;
	return true;
}

void StopMusic()
{
	EndDirectSound();
}

bool ChangeSong(int id, SongRun *run)
{
	if (id < 0 || id >= MUSIC_COUNT)
		return false;
	ChangeMusic(id);
	// Zeroed after ChangeMusic, so that ticks of the previous song are not counted for this one.
	ticks_run = 0;

	const MUSICINFO &info = mlc_data.info;
	*run = SongRun();
	run->tick_ms = info.tick_ms;
	run->loop_start = info.loop_start;
	run->loop_end = info.loop_end;
	// Rounded down to whole frames: 10 ms at 48000 Hz gives 480.
	run->frames_per_tick = static_cast<unsigned long>(static_cast<unsigned long long>(info.tick_ms) * kRate / 1000);
	run->position = GetMelcoraPosition();
	return gMusicNo == id;
}

bool PlayTicks(unsigned long long ticks, SongRun *run)
{
	unsigned long long frames = ticks * run->frames_per_tick;
	while (frames > 0)
	{
		// 200 ticks of 480 frames are 96000 frames: 46 full chunks of 2048 and a last one of 1792.
		const unsigned long chunk = frames < kChunkFrames ? static_cast<unsigned long>(frames) : kChunkFrames;
		const std::vector<short> mixed = headless::PullAudio(chunk);
		// Two shorts a frame. On failure the chunks already appended stay in run->stereo, while
		// ticks and position keep their old values.
		if (mixed.size() != 2 * static_cast<size_t>(chunk))
			return false;
		run->stereo.insert(run->stereo.end(), mixed.begin(), mixed.end());
		frames -= chunk;
	}
	run->ticks = ticks_run;
	run->position = GetMelcoraPosition();
	return true;
}

unsigned long long TicksPastLoopEnd(unsigned int tick_ms, long long loop_end)
{
	// Ticks of 10 ms give 100, so a loop end of 1600 gives 1700. A tick longer than a second
	// divides to 0 and is raised to 1, so the loop end is still passed.
	const unsigned long long one_second = tick_ms == 0 ? 1 : 1000 / tick_ms;
	return static_cast<unsigned long long>(loop_end < 0 ? 0 : loop_end) + (one_second < 1 ? 1 : one_second);
}

} // namespace songs_render
