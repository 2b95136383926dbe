// Playing the embedded songs as the game does (ChangeMusic, the real mixer,
// the drum sounds synthesised from the game's own recipes) on the headless
// sound device, and measuring the levels of the output. Shared by the song
// checks of the music tests and by the analyser of the disk-driver smoke
// test, so that both judge the same rendering by the same thresholds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace songs_render
{

constexpr unsigned long kRate = 48000;
// What a device asks for at most in one call.
constexpr unsigned long kChunkFrames = 2048;

constexpr int kFullScale = 32767;
// The mixer's output saturates here (it never writes -32768).
constexpr int kRail = 32767;
// Louder than this is not silence; about -60 dBFS.
constexpr int kNearSilence = 32;
// A song quieter than this RMS level counts as silent.
constexpr double kAudibleRmsDbfs = -40.0;
// A song with at least this share of its samples at the rails is clipped.
constexpr double kClippedShare = 0.01;

struct Levels
{
	size_t samples = 0;
	int peak = 0; // largest magnitude
	double rms = 0.0;
	size_t at_rails = 0; // samples whose magnitude reaches kRail
};

Levels MeasureLevels(const short *samples, size_t count);
// Relative to kFullScale; minus infinity for 0.
double Dbfs(double amplitude);
bool Audible(const Levels &levels);
bool Clipped(const Levels &levels);
// "peak -12.3 dBFS, rms -25.0 dBFS, 0 of 96000 samples at the rails"
std::string Describe(const Levels &levels);

// Index of the first frame with a channel louder than kNearSilence, or the
// frame count when there is none.
size_t FirstAudibleFrame(const std::vector<short> &stereo);

// The song id of a resource name in the song table, or -1.
int SongId(const std::string &name);

// Opens the headless sound device at kRate, starts the music player and
// synthesises the drum slots as the game's start-up does. Every tick of the
// sequencer is counted from here on.
bool StartMusic();
void StopMusic();

struct SongRun
{
	// From the loaded song's header.
	unsigned int tick_ms = 0;
	long long loop_start = 0;
	long long loop_end = 0;
	unsigned long frames_per_tick = 0;
	// Sequencer ticks that ran while the song played.
	unsigned long long ticks = 0;
	// GetMelcoraPosition() after the last pull.
	unsigned int position = 0;
	std::vector<short> stereo; // left, right
};

// ChangeMusic(id); fills the header fields of `run` from the loaded song.
bool ChangeSong(int id, SongRun *run);
// Pulls kChunkFrames at a time, as a device does, until `ticks` ticks' worth
// of frames are mixed; appends them to run->stereo and brings its tick count
// and position up to date. False when the device gave no output.
bool PlayTicks(unsigned long long ticks, SongRun *run);

// Ticks to play so that the song passes its loop end and plays about one
// more second of its loop.
unsigned long long TicksPastLoopEnd(unsigned int tick_ms, long long loop_end);

} // namespace songs_render
