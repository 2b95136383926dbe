// raw_levels RECORDING SONG QUIET_UNTIL SONG_BY
//
// Judges a recording of game-sdl2's sound (signed 16-bit little-endian
// stereo at 48000 Hz, as SDL's disk driver writes it): the part before
// QUIET_UNTIL seconds must be (near) silence, and by SONG_BY seconds the song
// SONG must have begun. From its first audible frame to the end of the
// recording it must be audible, not clipped, and at the level of the headless
// rendering of the same song over the same length from its own first audible
// frame. Exit code 0 when all holds.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MelcoraSongsRender.h"

namespace
{

using namespace songs_render;

// The end of the recording holds the shut-down: the music stops there.
constexpr double kTailSeconds = 0.5;
// Shortest stretch of song worth comparing.
constexpr double kMinSongSeconds = 1.5;
constexpr double kLevelToleranceDb = 1.0;

bool ReadRecording(const std::string &path, std::vector<short> *stereo)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return false;
	const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	// A frame cut off by the end of the file is dropped.
	const size_t samples = bytes.size() / 4 * 2;
	stereo->resize(samples);
	for (size_t i = 0; i < samples; ++i)
		(*stereo)[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
	return true;
}

bool ParseSeconds(const char *text, double *seconds)
{
	char *end = nullptr;
	*seconds = std::strtod(text, &end);
	return end != text && *end == '\0' && *seconds >= 0.0 && *seconds < 3600.0;
}

size_t FrameAt(double seconds)
{
	return static_cast<size_t>(seconds * kRate);
}

double SecondsAt(size_t frame)
{
	return static_cast<double>(frame) / kRate;
}

std::string SecondsText(double seconds)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%.2f s", seconds);
	return text;
}

// Levels of frames [first, last) of a stereo buffer.
Levels FrameLevels(const std::vector<short> &stereo, size_t first, size_t last)
{
	return MeasureLevels(stereo.data() + 2 * first, 2 * (last - first));
}

bool Fail(const std::string &why)
{
	std::printf("FAIL: %s\n", why.c_str());
	return false;
}

// The song as the headless back end plays it, long enough for `frames`
// frames from its first audible one.
bool RenderReference(int id, size_t frames, std::vector<short> *stereo)
{
	if (!StartMusic())
		return Fail("the headless sound device did not start");
	SongRun run;
	bool played = ChangeSong(id, &run) && run.frames_per_tick != 0;
	if (played)
	{
		// The first audible frame lies within the song's first loop_end ticks.
		const unsigned long long ticks = frames / run.frames_per_tick + 1 + static_cast<unsigned long long>(run.loop_end);
		played = PlayTicks(ticks, &run);
	}
	StopMusic();
	if (!played)
		return Fail("the headless rendering failed");
	*stereo = run.stereo;
	return true;
}

bool Judge(const std::vector<short> &recording, const std::string &song, double quiet_until, double song_by)
{
	const size_t frames = recording.size() / 2;
	const size_t tail = FrameAt(kTailSeconds);
	std::printf("recording: %.2f s\n", SecondsAt(frames));
	if (frames < FrameAt(song_by))
		return Fail("the recording ends before " + SecondsText(song_by));

	bool ok = true;
	const Levels quiet = FrameLevels(recording, 0, FrameAt(quiet_until));
	std::printf("0.00 .. %.2f s: %s\n", quiet_until, Describe(quiet).c_str());
	if (quiet.peak > kNearSilence)
		ok = Fail("the opening part is not silent");

	const size_t onset = FirstAudibleFrame(recording);
	std::printf("first audible frame at %.3f s\n", SecondsAt(onset));
	if (onset > FrameAt(song_by))
		return Fail("nothing sounds by " + SecondsText(song_by));
	if (frames < onset + tail + FrameAt(kMinSongSeconds))
		return Fail("the recording ends before the song has played long enough");

	const int id = SongId(song);
	if (id < 0)
		return Fail("no song is named " + song);
	const size_t length = frames - tail - onset;
	std::vector<short> reference;
	if (!RenderReference(id, length, &reference))
		return false;
	const size_t reference_onset = FirstAudibleFrame(reference);
	if (reference_onset + length > reference.size() / 2)
		return Fail("the headless rendering is shorter than the recording");

	const Levels recorded = FrameLevels(recording, onset, onset + length);
	const Levels headless = FrameLevels(reference, reference_onset, reference_onset + length);
	int largest_difference = 0;
	for (size_t i = 0; i < 2 * length; ++i)
	{
		const int difference = std::abs(recording[2 * onset + i] - reference[2 * reference_onset + i]);
		if (difference > largest_difference)
			largest_difference = difference;
	}
	std::printf("%.2f .. %.2f s, %s from its first audible frame:\n  recorded: %s\n  headless: %s\n  largest sample difference %d\n",
		SecondsAt(onset), SecondsAt(onset + length), song.c_str(), Describe(recorded).c_str(), Describe(headless).c_str(), largest_difference);
	if (!Audible(recorded))
		ok = Fail("the song part is silent");
	if (Clipped(recorded))
		ok = Fail("the song part is clipped");
	if (std::fabs(Dbfs(recorded.rms) - Dbfs(headless.rms)) > kLevelToleranceDb)
		ok = Fail("the recorded level differs from the headless rendering");
	return ok;
}

} // namespace

int main(int argc, char **argv)
{
	double quiet_until = 0.0;
	double song_by = 0.0;
	if (argc != 5 || !ParseSeconds(argv[3], &quiet_until) || !ParseSeconds(argv[4], &song_by) || song_by < quiet_until)
	{
		std::fprintf(stderr, "usage: raw_levels RECORDING SONG QUIET_UNTIL SONG_BY (seconds, QUIET_UNTIL <= SONG_BY)\n");
		return 2;
	}

	std::vector<short> recording;
	if (!ReadRecording(argv[1], &recording))
	{
		std::printf("FAIL: cannot read %s\n", argv[1]);
		return 1;
	}
	return Judge(recording, argv[2], quiet_until, song_by) ? 0 : 1;
}
