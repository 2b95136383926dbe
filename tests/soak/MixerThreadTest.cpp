// The music player driven from the game's thread while the SDL2 sound
// device's own thread mixes (SDL's disk driver): song changes, fades,
// position reads and volume changes race the mixer's tick as the game does.
// Built with ThreadSanitizer (GAME_SANITIZE_THREAD) this is the race check of
// the music player; in other builds it checks that the mixer thread keeps
// running through all of it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "Melcora.h"
#include "Sound.h"
#include "Stage.h"

// The entry point owns these; this program links the game without it.
std::string gModulePath = GAME_TEST_SCRATCH;
std::string gDataPath = GAME_TEST_SCRATCH;
bool bFPS;
bool bActive = true;
bool gbUseJoystick;

namespace
{

long FileSize(const std::string &path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

TEST(MixerThread, SongChangesAndFadesWhileTheDeviceThreadMixes)
{
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
	const std::string path = std::string(GAME_TEST_SCRATCH) + "/mixer_thread.raw";
	std::remove(path.c_str());
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
	setenv("SDL_DISKAUDIODELAY", "5", 1);

	ASSERT_TRUE(InitDirectSound());
	ASSERT_TRUE(MelcoraRunning());

	// About three seconds of changes, each followed by a short wait so that
	// the device thread mixes in between.
	unsigned int last_position = 0;
	for (int step = 0; step < 150; ++step)
	{
		switch (step % 6)
		{
		case 0:
			ChangeMusic(1 + step / 6 % (MUSIC_COUNT - 1));
			break;
		case 1:
			last_position = GetMelcoraPosition();
			break;
		case 2:
			ChangeMelcoraVolume(40 + step % 60);
			break;
		case 3:
			SetMelcoraFadeout();
			break;
		case 4:
			SetMelcoraPosition(last_position);
			break;
		default:
			ReCallMusic();
			break;
		}
		SDL_Delay(20);
	}

	const long written = FileSize(path);
	EndDirectSound();
	// 3 s at 48000 Hz in 4-byte frames, with much room for a slow machine.
	EXPECT_GT(written, 48000L * 4 / 2);
}

} // namespace
