// Music off: without a sound device, with a missing or short wave table, or
// after the player ended, every music call does nothing (the fade flag
// excepted) and nothing crashes.

#include "MelcoraTestSupport.h"

#include <ostream>
#include <vector>

#include "Headless.h"
#include "Resource.h"
#include "Sound.h"

namespace
{

using namespace melcora_test;

bool AnyVoice()
{
	for (auto &track : lpORGANBUFFER)
		for (auto &octave : track)
			for (AudioBackend_Sound *voice : octave)
				if (voice != nullptr)
					return true;
	return false;
}

Song OneNoteSong()
{
	Song song;
	song.tracks[0].notes = {KeyNote(0, 48, 5), KeyNote(3, 50, 5)};
	return song;
}

// Every player operation, checked for doing nothing.
void ExpectEveryCallIsANoOp()
{
	EXPECT_FALSE(MelcoraRunning());
	const std::vector<unsigned char> image = WriteSong(OneNoteSong());
	EXPECT_FALSE(LoadMelcoraSong(image.data(), image.size()));
	EXPECT_FALSE(LoadMelcora("NO_SUCH_SONG"));
	EXPECT_EQ(mlc_data.info.tracks[0].head, nullptr);

	const int volume = Volume;
	EXPECT_FALSE(ChangeMelcoraVolume(50));
	SetMelcoraPosition(25);
	EXPECT_EQ(Volume, volume);
	EXPECT_EQ(GetMelcoraPosition(), 0u);

	const unsigned long clock = headless::Clock();
	PlayMelcoraMusic();
	StopMelcoraMusic();
	EXPECT_EQ(headless::Clock(), clock) << "no wait without music";
	PlayMelcoraMusic();
	EndMelcora();

	EXPECT_FALSE(AnyVoice());
	EXPECT_TRUE(headless::SoundLocksPaired());
}

TEST(MelcoraOff, WithoutASoundDevice)
{
	headless::Reset();
	headless::SetEcho(false);
	headless::SetSoundDeviceFails(true);
	ASSERT_FALSE(InitDirectSound());

	ExpectEveryCallIsANoOp();
	EXPECT_EQ(mlc_data.info.tracks[0].notes, nullptr);
	EXPECT_FALSE(InitWaveData100());
	EXPECT_FALSE(StartMelcora("Mlc/Wave.dat"));

	// The fade flag alone is set without audio.
	EXPECT_FALSE(bFadeout);
	SetMelcoraFadeout();
	EXPECT_TRUE(bFadeout);
}

struct WaveTableCase
{
	const char *name;
	size_t size; // of the embedded table's bytes handed over; 0 with a null pointer
	bool null_table;
};

void PrintTo(const WaveTableCase &c, std::ostream *os)
{
	*os << c.name;
}

class MelcoraWaveTable : public ::testing::TestWithParam<WaveTableCase>
{
};

TEST_P(MelcoraWaveTable, MissingOrShortTableLeavesTheMusicOff)
{
	headless::Reset();
	headless::SetEcho(false);
	ASSERT_TRUE(InitDirectSound());
	ASSERT_TRUE(MelcoraRunning());
	EndMelcora();

	size_t size = 0;
	const unsigned char *table = FindResource("WAVE100", "WAVE", &size);
	ASSERT_NE(table, nullptr);
	ASSERT_GE(size, static_cast<size_t>(MLC_WAVE_TABLE_SIZE));

	const WaveTableCase c = GetParam();
	EXPECT_FALSE(StartMelcoraWithWaveTable(c.null_table ? nullptr : table, c.size));
	ExpectEveryCallIsANoOp();

	// The device still mixes; no tick runs.
	const std::vector<short> out = headless::PullAudio(4800);
	EXPECT_EQ(out.size(), 9600u);
	EndDirectSound();
	EXPECT_TRUE(headless::SoundLocksPaired());
}

INSTANTIATE_TEST_SUITE_P(Tables, MelcoraWaveTable,
	::testing::Values(WaveTableCase{"missing", 0, true}, WaveTableCase{"empty", 0, false},
		WaveTableCase{"one_byte_short", MLC_WAVE_TABLE_SIZE - 1, false}));

TEST(MelcoraOff, AfterTheEndOfThePlayer)
{
	headless::Reset();
	headless::SetEcho(false);
	ASSERT_TRUE(InitDirectSound());
	const std::vector<unsigned char> image = WriteSong(OneNoteSong());
	ASSERT_TRUE(LoadMelcoraSong(image.data(), image.size()));
	PlayMelcoraMusic();
	headless::PullAudio(480 * 2);

	EndMelcora();
	ExpectEveryCallIsANoOp();
	// The tick was stopped: pulling runs no sequencer over the freed notes.
	headless::PullAudio(480 * 4);
	EndDirectSound();
}

} // namespace
