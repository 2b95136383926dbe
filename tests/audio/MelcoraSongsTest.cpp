// Every song of the song table, end to end: the game's loader takes the
// embedded data, ChangeMusic plays it through the real mixer past its loop
// end, and the output is written as a WAV file (test-scratch/songs-wav/) and
// judged: sound without clipping (silence for "XXXX"), and the play position
// back inside the loop. A line per song gives its peak and RMS level.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "Melcora.h"
#include "MelcoraSongsRender.h"
#include "Resource.h"
#include "Stage.h"

namespace
{

using namespace songs_render;

void PutLE(std::string *out, uint32_t value, int bytes)
{
	for (int i = 0; i < bytes; ++i)
		out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Signed 16-bit stereo PCM.
bool WriteWav(const std::string &path, const std::vector<short> &stereo, unsigned long rate)
{
	const uint32_t data_bytes = static_cast<uint32_t>(stereo.size() * 2);
	std::string header = "RIFF";
	PutLE(&header, 36 + data_bytes, 4);
	header += "WAVEfmt ";
	PutLE(&header, 16, 4);
	PutLE(&header, 1, 2); // PCM
	PutLE(&header, 2, 2); // channels
	PutLE(&header, static_cast<uint32_t>(rate), 4);
	PutLE(&header, static_cast<uint32_t>(rate * 4), 4); // bytes a second
	PutLE(&header, 4, 2);                               // bytes a frame
	PutLE(&header, 16, 2);                              // bits a sample
	header += "data";
	PutLE(&header, data_bytes, 4);

	std::string body;
	body.reserve(data_bytes);
	for (short sample : stereo)
		PutLE(&body, static_cast<uint16_t>(sample), 2);

	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(header.data(), static_cast<std::streamsize>(header.size()));
	file.write(body.data(), static_cast<std::streamsize>(body.size()));
	file.close();
	return static_cast<bool>(file);
}

bool LoadedSongHasNotes()
{
	for (const MLCTRACK &track : mlc_data.info.tracks)
		if (track.head != nullptr)
			return true;
	return false;
}

// Where the sequencer stands after `ticks` ticks from the start: ticks
// 0 .. loop_end - 1 play once, then loop_start .. loop_end - 1 over and over.
long long PositionAfter(unsigned long long ticks, long long loop_start, long long loop_end)
{
	const long long played = static_cast<long long>(ticks);
	if (played < loop_end)
		return played;
	return loop_start + (played - loop_end) % (loop_end - loop_start);
}

class MelcoraSongs : public ::testing::TestWithParam<int>
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(StartMusic());
	}

	void TearDown() override
	{
		StopMusic();
		EXPECT_TRUE(headless::SoundLocksPaired());
	}
};

TEST_P(MelcoraSongs, PlaysPastItsLoopEndThroughTheMixer)
{
	const int id = GetParam();
	const std::string name = gMusicTable[id];
	const bool silence = id == MUSIC_SILENCE;

	size_t size = 0;
	const unsigned char *data = FindResource(name.c_str(), "MLC", &size);
	ASSERT_NE(data, nullptr) << name;
	ASSERT_TRUE(LoadMelcoraSong(data, size)) << name;
	EXPECT_EQ(LoadedSongHasNotes(), !silence) << name;

	SongRun run;
	ASSERT_TRUE(ChangeSong(id, &run));
	ASSERT_EQ(run.position, 0u);
	ASSERT_GT(run.frames_per_tick, 0u) << "tick_ms " << run.tick_ms;
	ASSERT_GE(run.loop_start, 0);
	ASSERT_LT(run.loop_start, run.loop_end);
	ASSERT_TRUE(PlayTicks(TicksPastLoopEnd(run.tick_ms, run.loop_end), &run));

	const std::string folder = headless::ScratchDirectory() + "/songs-wav";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	EXPECT_TRUE(WriteWav(folder + "/" + name + ".wav", run.stereo, kRate)) << folder;

	const Levels levels = MeasureLevels(run.stereo.data(), run.stereo.size());
	std::printf("song %-10s %s\n", name.c_str(), Describe(levels).c_str());
	char figure[32];
	std::snprintf(figure, sizeof(figure), "%.1f", Dbfs(levels.peak));
	RecordProperty("peak_dbfs", figure);
	std::snprintf(figure, sizeof(figure), "%.1f", Dbfs(levels.rms));
	RecordProperty("rms_dbfs", figure);

	if (silence)
		EXPECT_EQ(levels.peak, 0);
	else
		EXPECT_TRUE(Audible(levels)) << name << ": " << Describe(levels);
	EXPECT_FALSE(Clipped(levels)) << name << ": " << Describe(levels);

	ASSERT_GT(run.ticks, static_cast<unsigned long long>(run.loop_end));
	EXPECT_GE(run.position, run.loop_start);
	EXPECT_LT(run.position, run.loop_end);
	EXPECT_EQ(run.position, PositionAfter(run.ticks, run.loop_start, run.loop_end))
		<< "after " << run.ticks << " ticks, loop " << run.loop_start << ".." << run.loop_end;
}

INSTANTIATE_TEST_SUITE_P(SongTable, MelcoraSongs, ::testing::Range(0, static_cast<int>(MUSIC_COUNT)),
	[](const ::testing::TestParamInfo<int> &info) { return std::string(gMusicTable[info.param]); });

} // namespace
