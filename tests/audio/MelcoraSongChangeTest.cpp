// The song changes of the game on the embedded songs: change, the playing
// song going on, silence always restarting, the recall of the replaced song
// at its position, and ids outside the song table.
#include <gtest/gtest.h>

#include "Headless.h"
#include "Melcora.h"
#include "MelcoraTestSupport.h"
#include "Stage.h"

namespace
{

class SongChange : public melcora_test::MusicTest
{
protected:
	void SetUp() override
	{
		MusicTest::SetUp();
		gMusicNo = MUSIC_SILENCE;
		gOldNo = MUSIC_SILENCE;
		gOldPos = 0;
	}

	// Mixed output as a device would pull it, about `ms` milliseconds.
	static void Play(unsigned long ms)
	{
		for (unsigned long frames = melcora_test::kRate * ms / 1000; frames > 0;)
		{
			const unsigned long chunk = frames < 2048 ? frames : 2048;
			headless::PullAudio(chunk);
			frames -= chunk;
		}
	}
};

TEST_F(SongChange, AskingForThePlayingSongLetsItGoOn)
{
	ChangeMusic(MUSIC_MEADOW);
	Play(1500);
	const unsigned int position = GetMelcoraPosition();
	ASSERT_GT(position, 0u);

	ChangeMusic(MUSIC_MEADOW);
	EXPECT_EQ(gOldNo, MUSIC_SILENCE);
	EXPECT_EQ(gOldPos, 0u);
	EXPECT_EQ(GetMelcoraPosition(), position);
}

TEST_F(SongChange, SilenceIsAlwaysRestarted)
{
	ChangeMusic(MUSIC_SILENCE);
	Play(500);
	const unsigned int position = GetMelcoraPosition();

	ChangeMusic(MUSIC_SILENCE);
	EXPECT_EQ(gOldNo, MUSIC_SILENCE);
	EXPECT_EQ(gOldPos, position);
	EXPECT_EQ(GetMelcoraPosition(), 0u);
}

TEST_F(SongChange, RecallResumesTheReplacedSongWhereItWasReplaced)
{
	ChangeMusic(MUSIC_VILLAGE);
	Play(2000);
	const unsigned int replaced_at = GetMelcoraPosition();

	ChangeMusic(MUSIC_FANFARE1);
	EXPECT_EQ(gOldNo, MUSIC_VILLAGE);
	EXPECT_EQ(gOldPos, replaced_at);
	EXPECT_EQ(GetMelcoraPosition(), 0u);
	Play(1000);

	ReCallMusic();
	EXPECT_EQ(gMusicNo, MUSIC_VILLAGE);
	EXPECT_EQ(GetMelcoraPosition(), replaced_at);
	// The remembered song and position stay, so a second recall does the same.
	Play(500);
	ReCallMusic();
	EXPECT_EQ(GetMelcoraPosition(), replaced_at);
}

TEST_F(SongChange, IdsOutsideTheSongTableAreIgnored)
{
	ChangeMusic(MUSIC_ALLY);
	Play(500);
	const unsigned int position = GetMelcoraPosition();

	for (int id : {-1, static_cast<int>(MUSIC_COUNT), 1000})
	{
		ChangeMusic(id);
		EXPECT_EQ(gMusicNo, MUSIC_ALLY) << id;
		EXPECT_EQ(gOldNo, MUSIC_SILENCE) << id;
		EXPECT_EQ(GetMelcoraPosition(), position) << id;
	}
}

} // namespace
