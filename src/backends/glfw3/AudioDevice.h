// A small audio-device layer of game-glfw3's own: a context, one playback
// device of signed 16-bit stereo at the device's own rate whose thread calls
// a data callback once per period, plain mutexes and result descriptions.
//
// The device plays through ALSA's "default" PCM. When no ALSA device opens,
// it falls back to a null device whose thread calls the data callback at the
// real-time pace of its periods and discards the frames, so whatever the
// callback drives (the music's tick) keeps its tempo.
//
// Two environment variables serve the tests. They are read only in a build
// with the tests (GAME_AUDIO_TEST_HOOKS, set with GAME_BUILD_TESTS), where
// each context reads them once, when it is initialised; the program that a
// user runs reads neither:
//   GAME_AUDIO_CAPTURE=path.wav  every frame the device plays is also written
//                                to this WAV file (16-bit stereo at the
//                                device's rate; its sizes are filled in when
//                                the device stops).
//   GAME_AUDIO_FAIL=step         makes one step fail as if the system had
//                                refused it: "context", "device" (or "1"),
//                                "mutex" (the first mutex initialised),
//                                "mutex2" (the second), "start" or "stop".
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <pthread.h>

enum AudioDevice_Result
{
	AUDIO_DEVICE_SUCCESS = 0,
	AUDIO_DEVICE_ERROR = -1,
	AUDIO_DEVICE_INVALID_ARGS = -2,
	AUDIO_DEVICE_INVALID_OPERATION = -3,
	AUDIO_DEVICE_OUT_OF_MEMORY = -4,
	AUDIO_DEVICE_NO_BACKEND = -5,
	AUDIO_DEVICE_FAILED_TO_OPEN_DEVICE = -6,
	AUDIO_DEVICE_FAILED_TO_OPEN_CAPTURE = -7,
	AUDIO_DEVICE_FAILED_TO_START_DEVICE = -8,
	AUDIO_DEVICE_FAILED_TO_STOP_DEVICE = -9,
	AUDIO_DEVICE_FAILED_TO_CREATE_THREAD = -10,
	AUDIO_DEVICE_FAILED_TO_CREATE_MUTEX = -11,
};

// A fixed English text for every result; "Unknown error" for any other value.
const char *AudioDevice_ResultDescription(AudioDevice_Result result);

enum AudioDevice_Kind
{
	AUDIO_DEVICE_KIND_ALSA,
	AUDIO_DEVICE_KIND_NULL,
};

// The step that GAME_AUDIO_FAIL makes fail.
enum AudioDevice_ForcedFailure
{
	AUDIO_DEVICE_FAIL_NONE,
	AUDIO_DEVICE_FAIL_CONTEXT,
	AUDIO_DEVICE_FAIL_DEVICE,
	AUDIO_DEVICE_FAIL_MUTEX,
	AUDIO_DEVICE_FAIL_MUTEX2,
	AUDIO_DEVICE_FAIL_START,
	AUDIO_DEVICE_FAIL_STOP,
};

struct AudioDevice_Context
{
	bool initialised;
	// GAME_AUDIO_FAIL and GAME_AUDIO_CAPTURE as read by AudioDevice_ContextInit.
	AudioDevice_ForcedFailure forced_failure;
	char capture_path[1024]; // empty: no capture
};

struct AudioDevice;

// Fills `output` with `frames` interleaved stereo frames of signed 16 bits.
typedef void (*AudioDevice_DataCallback)(AudioDevice *device, void *output, const void *input, unsigned int frames);

struct AudioDevice_Config
{
	unsigned int sample_rate;   // 0: the device's own rate
	unsigned int period_frames; // 0: the default period, 10 ms at the rate
	AudioDevice_DataCallback data_callback;
	void *user_data;
};

// Starts from AudioDevice_DefaultConfig(): 16-bit stereo playback is all
// this layer offers, so only the rate, the period and the callback remain.
AudioDevice_Config AudioDevice_DefaultConfig();

struct AudioDevice
{
	AudioDevice_Context *context;
	AudioDevice_Kind kind;
	unsigned int sample_rate;
	unsigned int period_frames;
	AudioDevice_DataCallback data_callback;
	void *user_data;

	void *pcm;            // the ALSA PCM handle, null for the null device
	short *period_buffer; // period_frames stereo frames

	FILE *capture;
	unsigned long long captured_frames; // written by the device thread while it runs

	bool initialised;
	bool started; // touched by the owning thread only
	std::thread thread;
	std::atomic<bool> stop_requested;
	// The null device's thread waits here between periods, so a stop
	// request wakes it at once.
	std::mutex wait_mutex;
	std::condition_variable wait_condition;
};

AudioDevice_Result AudioDevice_ContextInit(AudioDevice_Context *context);
void AudioDevice_ContextUninit(AudioDevice_Context *context);

// Opens the device, stopped. Falls back to the null device when ALSA has none.
AudioDevice_Result AudioDevice_Init(AudioDevice_Context *context, const AudioDevice_Config *config, AudioDevice *device);
// Stops the device (joining its thread) if it still runs, then closes it.
void AudioDevice_Uninit(AudioDevice *device);
// Starts the device thread; starting a started device does nothing.
AudioDevice_Result AudioDevice_Start(AudioDevice *device);
// Asks the device thread to finish its period, joins it and stops the
// output; stopping a stopped device does nothing. After it returns the data
// callback is no longer called.
AudioDevice_Result AudioDevice_Stop(AudioDevice *device);

// Plain, non-re-entrant mutexes.
struct AudioDevice_Mutex
{
	pthread_mutex_t handle;
};

// A "mutex" or "mutex2" failure of GAME_AUDIO_FAIL counts the mutexes
// initialised since the last context was.
AudioDevice_Result AudioDevice_MutexInit(AudioDevice_Mutex *mutex);
void AudioDevice_MutexUninit(AudioDevice_Mutex *mutex);
void AudioDevice_MutexLock(AudioDevice_Mutex *mutex);
void AudioDevice_MutexUnlock(AudioDevice_Mutex *mutex);
