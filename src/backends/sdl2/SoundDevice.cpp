// The SDL2 sound device under the software mixer. SDL's own device lock
// serves as both the mixer lock and the music lock: SDL holds it while the
// device callback runs and lets the holding thread take it again, so the
// mixing function's nested locking inside the callback cannot block itself.

#include "backends/SoundDevice.h"

#include <string>

#include <SDL.h>

#include "backends/Platform.h"

namespace
{

SDL_AudioDeviceID device_id;
SoftwareMixerBackend_Callback parent_callback;

void ReportFailure(const char *call)
{
	const std::string message = std::string("'") + call + "' failed: " + SDL_GetError();
	Backend_ShowMessageBox("Fatal error (SDL2 audio backend)", message.c_str());
}

void Callback(void *user_data, Uint8 *stream, int length)
{
	(void)user_data;
	// Two signed 16-bit channels a frame.
	SoftwareMixerBackend_MixInto(parent_callback, reinterpret_cast<short *>(stream), static_cast<unsigned long>(length) / 4);
}

} // namespace

unsigned long SoftwareMixerBackend_Init(SoftwareMixerBackend_Callback callback)
{
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
	{
		ReportFailure("SDL_InitSubSystem(SDL_INIT_AUDIO)");
		return 0;
	}

	Backend_PrintInfo("Available SDL audio drivers:");
	for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
	{
		const char *name = SDL_GetAudioDriver(i);
		Backend_PrintInfo("%s", name != NULL ? name : "");
	}

	// Stored before the device thread exists; the device opens paused, so the
	// callback does not run before SoftwareMixerBackend_Start either way.
	parent_callback = callback;

	SDL_AudioSpec desired;
	SDL_zero(desired);
	desired.freq = 48000;
	desired.format = AUDIO_S16;
	desired.channels = 2;
	desired.samples = 1024;
	desired.callback = Callback;
	desired.userdata = NULL;

	SDL_AudioSpec obtained;
	device_id = SDL_OpenAudioDevice(NULL, 0, &desired, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);

	// The audio subsystem stays initialised after this failure.
	if (device_id == 0)
	{
		ReportFailure("SDL_OpenAudioDevice");
		return 0;
	}

	const char *driver = SDL_GetCurrentAudioDriver();
	Backend_PrintInfo("Selected SDL audio driver: %s", driver != NULL ? driver : "");

	return static_cast<unsigned long>(obtained.freq);
}

void SoftwareMixerBackend_Deinit()
{
	SDL_CloseAudioDevice(device_id);
	device_id = 0;
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoftwareMixerBackend_Start()
{
	SDL_PauseAudioDevice(device_id, 0);
	return true;
}

void SoftwareMixerBackend_LockMixerMutex()
{
	SDL_LockAudioDevice(device_id);
}

void SoftwareMixerBackend_UnlockMixerMutex()
{
	SDL_UnlockAudioDevice(device_id);
}

void SoftwareMixerBackend_LockMelcoraMutex()
{
	SDL_LockAudioDevice(device_id);
}

void SoftwareMixerBackend_UnlockMelcoraMutex()
{
	SDL_UnlockAudioDevice(device_id);
}
