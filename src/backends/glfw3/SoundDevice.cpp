// game-glfw3's sound device under the software mixer, over the audio-device
// layer of AudioDevice.h. The mixer lock and the music lock are two plain
// mutexes; the audio layer takes each of them once at a time. Failures are
// reported only as "ERROR: " lines, and after a failed start-up every call
// here does nothing.

#include "backends/SoundDevice.h"

#include "AudioDevice.h"
#include "backends/Platform.h"

namespace
{

AudioDevice_Context context;
AudioDevice device;
AudioDevice_Mutex mutex;         // the mixer lock
AudioDevice_Mutex melcora_mutex; // the music lock
SoftwareMixerBackend_Callback parent_callback;

// True from a successful SoftwareMixerBackend_Init to SoftwareMixerBackend_Deinit.
// Written only while the device thread does not run.
bool initialised;

// Whether the null device's line was written (once a run).
bool null_device_reported;

// The device thread's data callback: the request is given in frames.
void Callback(AudioDevice *callback_device, void *output, const void *input, unsigned int frames)
{
	(void)callback_device;
	(void)input;
	SoftwareMixerBackend_MixInto(parent_callback, static_cast<short *>(output), frames);
}

} // namespace

unsigned long SoftwareMixerBackend_Init(SoftwareMixerBackend_Callback callback)
{
	AudioDevice_Config config = AudioDevice_DefaultConfig();
	config.sample_rate = 0; // the device's own rate
	config.data_callback = Callback;

	AudioDevice_Result result = AudioDevice_ContextInit(&context);
	if (result != AUDIO_DEVICE_SUCCESS)
	{
		Backend_PrintError("Failed to initialize context: %s", AudioDevice_ResultDescription(result));
		return 0;
	}

	result = AudioDevice_Init(&context, &config, &device);
	if (result != AUDIO_DEVICE_SUCCESS)
	{
		Backend_PrintError("Failed to initialize playback device: %s", AudioDevice_ResultDescription(result));
		AudioDevice_ContextUninit(&context);
		return 0;
	}

	result = AudioDevice_MutexInit(&mutex);
	if (result != AUDIO_DEVICE_SUCCESS)
	{
		Backend_PrintError("Failed to create mutex: %s", AudioDevice_ResultDescription(result));
		AudioDevice_Uninit(&device);
		AudioDevice_ContextUninit(&context);
		return 0;
	}

	result = AudioDevice_MutexInit(&melcora_mutex);
	if (result != AUDIO_DEVICE_SUCCESS)
	{
		Backend_PrintError("Failed to create melcora mutex: %s", AudioDevice_ResultDescription(result));
		AudioDevice_MutexUninit(&mutex);
		AudioDevice_Uninit(&device);
		AudioDevice_ContextUninit(&context);
		return 0;
	}

	// The device thread starts only in SoftwareMixerBackend_Start.
	parent_callback = callback;
	initialised = true;
	return device.sample_rate;
}

void SoftwareMixerBackend_Deinit()
{
	if (!initialised)
		return;

	const AudioDevice_Result result = AudioDevice_Stop(&device);
	if (result != AUDIO_DEVICE_SUCCESS)
		Backend_PrintError("Failed to stop playback device: %s", AudioDevice_ResultDescription(result));

	// The device thread is joined before the locks it takes are destroyed.
	AudioDevice_Uninit(&device);
	AudioDevice_MutexUninit(&melcora_mutex);
	AudioDevice_MutexUninit(&mutex);
	AudioDevice_ContextUninit(&context);
	initialised = false;
}

bool SoftwareMixerBackend_Start()
{
	if (!initialised)
		return false;

	const AudioDevice_Result result = AudioDevice_Start(&device);
	if (result != AUDIO_DEVICE_SUCCESS)
	{
		Backend_PrintError("Failed to start playback device: %s", AudioDevice_ResultDescription(result));
		return false;
	}

	// Without an ALSA device the null device keeps the music's pace and
	// nothing is heard; the user is told once, as for the failures above.
	if (device.kind == AUDIO_DEVICE_KIND_NULL && !null_device_reported)
	{
		Backend_PrintError("No ALSA playback device opened: the game runs silent");
		null_device_reported = true;
	}
	return true;
}

void SoftwareMixerBackend_LockMixerMutex()
{
	if (initialised)
		AudioDevice_MutexLock(&mutex);
}

void SoftwareMixerBackend_UnlockMixerMutex()
{
	if (initialised)
		AudioDevice_MutexUnlock(&mutex);
}

void SoftwareMixerBackend_LockMelcoraMutex()
{
	if (initialised)
		AudioDevice_MutexLock(&melcora_mutex);
}

void SoftwareMixerBackend_UnlockMelcoraMutex()
{
	if (initialised)
		AudioDevice_MutexUnlock(&melcora_mutex);
}
