// The melody voices built from the wave table: one per octave and twin, their
// lengths and samples, and which tracks a song load rebuilds.

#include "MelcoraTestSupport.h"

#include <vector>

namespace
{

using namespace melcora_test;

// The period is how many samples of the 256-sample waveform one cycle keeps, and long_periods how
// often a long-sample voice repeats that cycle. Octave 2 keeps every second sample, 128 in all,
// and its long voice has 128 * 12 = 1536 frames.
struct OctaveCase
{
	int octave;
	size_t period;
	size_t long_periods;
};

// Each row stands at the index of its octave, which the kept[c.octave] lookup below relies on.
// Periods must divide 256, or the stride would be cut to a wrong whole number.
const OctaveCase kOctaves[] = {
	{0, 256, 4}, {1, 256, 8}, {2, 128, 12}, {3, 128, 16}, {4, 64, 20}, {5, 32, 24}, {6, 16, 28}, {7, 8, 32}};

// The voice holds every (256 / period)-th sample of the waveform, repeated.
void ExpectVoiceFromWave(const Mixer_Sound *voice, const signed char *wave, const OctaveCase &c, bool long_sample)
{
	ASSERT_NE(voice, nullptr);
	ASSERT_NE(wave, nullptr);
	ASSERT_EQ(voice->frame_count, long_sample ? c.period * c.long_periods : c.period) << "octave " << c.octave;
	const size_t stride = 256 / c.period;
	for (size_t i = 0; i < voice->frame_count; ++i)
		ASSERT_EQ(voice->samples[i], wave[(i * stride) % 256]) << "octave " << c.octave << " sample " << i;
}

class MelcoraVoices : public MusicTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MelcoraVoices, EachOctaveAndTwinHoldsTheTracksWaveform)
{
	const bool long_sample = GetParam();
	Song song;
	song.tracks[5].instrument = 17;
	song.tracks[5].long_sample = long_sample ? 1 : 0;
	ASSERT_TRUE(Load(song));

	for (const OctaveCase &c : kOctaves)
	{
		for (int twin = 0; twin < MLC_TWINS; ++twin)
		{
			const Mixer_Sound *voice = Voice(5, c.octave, twin);
			ExpectVoiceFromWave(voice, EmbeddedWave(17), c, long_sample);
			EXPECT_FALSE(voice->playing);
			EXPECT_EQ(voice->position, 0u);
			// The step is the same for all octaves, so the pitch differs only through the period:
			// 256 samples a cycle in octave 0, 8 in octave 7.
			EXPECT_EQ(voice->step, StepFor(MLC_VOICE_FREQUENCY));
		}
		// Equal samples alone would not show that the twins are two separate records.
		EXPECT_NE(Voice(5, c.octave, 0), Voice(5, c.octave, 1));
	}
}

// Runs with short and long voices: octave 7 has 8 frames in the first run and 256 in the second.
INSTANTIATE_TEST_SUITE_P(LongSample, MelcoraVoices, ::testing::Bool());

class MelcoraVoiceBuild : public MusicTest
{
};

// Loads no song: the voices checked here come from the fixture's start-up alone.
TEST_F(MelcoraVoiceBuild, AfterStartUpEveryMelodyTrackPlaysWaveformZero)
{
	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
		for (const OctaveCase &c : kOctaves)
			for (int twin = 0; twin < MLC_TWINS; ++twin)
				ExpectVoiceFromWave(Voice(t, c.octave, twin), EmbeddedWave(0), c, false);
}

TEST_F(MelcoraVoiceBuild, InstrumentOutsideTheTableKeepsTheOldVoices)
{
	Song first;
	first.tracks[2].instrument = 9;
	first.tracks[3].instrument = 9;
	ASSERT_TRUE(Load(first));
	std::vector<const Mixer_Sound *> kept;
	for (const OctaveCase &c : kOctaves)
		kept.push_back(Voice(2, c.octave, 1));

	Song second;
	second.tracks[2].instrument = 100;
	// Still inside the table, so track 3 shows that this load does rebuild voices while track 2
	// keeps its own.
	second.tracks[3].instrument = 99;
	ASSERT_TRUE(Load(second));

	for (const OctaveCase &c : kOctaves)
	{
		// The same pointer shows that the record was kept, and the samples below that its contents
		// were not overwritten.
		EXPECT_EQ(Voice(2, c.octave, 1), kept[c.octave]);
		ExpectVoiceFromWave(Voice(2, c.octave, 1), EmbeddedWave(9), c, false);
		ExpectVoiceFromWave(Voice(3, c.octave, 0), EmbeddedWave(99), c, false);
	}
	// The header keeps the number from the song, although the voices still hold waveform 9.
	EXPECT_EQ(mlc_data.info.tracks[2].instrument, 100);
}

TEST_F(MelcoraVoiceBuild, EndMelcoraDestroysEveryVoiceAndNoteArray)
{
	EndMelcora();
	EXPECT_FALSE(MelcoraRunning());
	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
		for (const OctaveCase &c : kOctaves)
			for (int twin = 0; twin < MLC_TWINS; ++twin)
				EXPECT_EQ(Voice(t, c.octave, twin), nullptr);
	for (const MLCTRACK &track : mlc_data.info.tracks)
	{
		EXPECT_EQ(track.notes, nullptr);
		EXPECT_EQ(track.head, nullptr);
	}

	// The player can start again.
	EXPECT_TRUE(StartMelcora("Mlc/Wave.dat"));
	// One voice of the highest octave stands for the whole rebuilt set.
	EXPECT_NE(Voice(7, 7, 1), nullptr);
}

} // namespace
