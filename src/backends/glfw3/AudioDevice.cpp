// game-glfw3's audio-device layer over ALSA, with a clock-paced null device
// when ALSA has no device to give.

#include "AudioDevice.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include <alsa/asoundlib.h>

#include "File.h"

namespace
{

constexpr unsigned int kDefaultRate = 48000;
constexpr unsigned int kDefaultPeriodMilliseconds = 10;
constexpr unsigned int kChannels = 2;
constexpr unsigned int kBytesPerFrame = kChannels * 2;
// With the default period of 10 ms this asks for about 30 ms of buffering.
constexpr unsigned int kAlsaPeriods = 3;
constexpr long kWavHeaderBytes = 44;

struct ResultText
{
	AudioDevice_Result result;
	const char *text;
};

const ResultText kResultTexts[] = {
	{AUDIO_DEVICE_SUCCESS, "No error"},
	{AUDIO_DEVICE_ERROR, "Unknown error"},
	{AUDIO_DEVICE_INVALID_ARGS, "Invalid argument"},
	{AUDIO_DEVICE_INVALID_OPERATION, "Invalid operation"},
	{AUDIO_DEVICE_OUT_OF_MEMORY, "Out of memory"},
	{AUDIO_DEVICE_NO_BACKEND, "No audio back end available"},
	{AUDIO_DEVICE_FAILED_TO_OPEN_DEVICE, "Failed to open the audio device"},
	{AUDIO_DEVICE_FAILED_TO_OPEN_CAPTURE, "Failed to open the capture file"},
	{AUDIO_DEVICE_FAILED_TO_START_DEVICE, "Failed to start the audio device"},
	{AUDIO_DEVICE_FAILED_TO_STOP_DEVICE, "Failed to stop the audio device"},
	{AUDIO_DEVICE_FAILED_TO_CREATE_THREAD, "Failed to create a thread"},
	{AUDIO_DEVICE_FAILED_TO_CREATE_MUTEX, "Failed to create a mutex"},
};

#ifdef GAME_AUDIO_TEST_HOOKS
struct FailureName
{
	const char *name;
	AudioDevice_ForcedFailure failure;
};

// The values that GAME_AUDIO_FAIL is compared with, letter for letter; "1" is a second spelling of
// "device".
const FailureName kFailureNames[] = {
	{"context", AUDIO_DEVICE_FAIL_CONTEXT},
	{"device", AUDIO_DEVICE_FAIL_DEVICE},
	{"1", AUDIO_DEVICE_FAIL_DEVICE},
	{"mutex", AUDIO_DEVICE_FAIL_MUTEX},
	{"mutex2", AUDIO_DEVICE_FAIL_MUTEX2},
	{"start", AUDIO_DEVICE_FAIL_START},
	{"stop", AUDIO_DEVICE_FAIL_STOP},
};
#endif

// Mutexes take no context, so the context that read GAME_AUDIO_FAIL last
// leaves the mutex failure here.
AudioDevice_ForcedFailure mutex_failure = AUDIO_DEVICE_FAIL_NONE;
// Calls of AudioDevice_MutexInit since the last AudioDevice_ContextInit, failed ones included; it
// tells the first mutex from the second.
int mutexes_initialised;

// Without the test hooks the environment is not read at all. With them, an unset variable or an
// unknown name means no forced failure.
AudioDevice_ForcedFailure ReadForcedFailure()
{
#ifndef GAME_AUDIO_TEST_HOOKS
	return AUDIO_DEVICE_FAIL_NONE;
#else
	const char *value = getenv("GAME_AUDIO_FAIL");
	if (value == nullptr)
		return AUDIO_DEVICE_FAIL_NONE;
	for (const FailureName &entry : kFailureNames)
		if (strcmp(value, entry.name) == 0)
			return entry.failure;
	return AUDIO_DEVICE_FAIL_NONE;
#endif
}

// ALSA writes its own diagnostics to stderr while it searches its
// configuration; a missing sound card is not an error here, the null device
// takes over.
void QuietAlsaError(const char *file, int line, const char *function, int error, const char *format, ...)
{
	(void)file;
	(void)line;
	(void)function;
	(void)error;
	(void)format;
}

// The canonical 44-byte header of 16-bit PCM stereo, for `frames` frames.
void WriteWavHeader(FILE *file, unsigned int rate, unsigned long long frames)
{
	unsigned long long data_bytes = frames * kBytesPerFrame;
	// The header's sizes are 32-bit fields. The cap leaves 4294967251 data bytes, about 6.2 hours
	// at 48000 Hz; a longer capture keeps growing while its header stays at that size.
	if (data_bytes > 0xFFFFFFFFull - kWavHeaderBytes)
		data_bytes = 0xFFFFFFFFull - kWavHeaderBytes;

	unsigned char header[kWavHeaderBytes];
	memcpy(header, "RIFF", 4);
	// This size counts what follows its own field, so 8 bytes less than the file: 480 frames give
	// 1920 data bytes and 1956 here.
	WriteLE32(header + 4, static_cast<unsigned long>(data_bytes + kWavHeaderBytes - 8));
	memcpy(header + 8, "WAVEfmt ", 8);
	WriteLE32(header + 16, 16);
	WriteLE16(header + 20, 1); // PCM
	WriteLE16(header + 22, kChannels);
	WriteLE32(header + 24, rate);
	WriteLE32(header + 28, static_cast<unsigned long>(rate) * kBytesPerFrame);
	WriteLE16(header + 32, kBytesPerFrame);
	WriteLE16(header + 34, 16);
	memcpy(header + 36, "data", 4);
	WriteLE32(header + 40, static_cast<unsigned long>(data_bytes));

	// The header is rewritten in place, first with 0 frames and later with the real count. The
	// seek back to the end lets a restarted device append its samples instead of writing over the
	// first ones.
	fseek(file, 0, SEEK_SET);
	fwrite(header, 1, sizeof(header), file);
	fflush(file);
	fseek(file, 0, SEEK_END);
}

// Runs on the device thread between the callback and the write to ALSA, so the file holds what was
// mixed, even when ALSA then drops or refuses it.
void CapturePeriod(AudioDevice *device)
{
	if (device->capture == nullptr)
		return;

	// Little-endian whatever the host.
	unsigned char bytes[2];
	for (unsigned int i = 0; i < device->period_frames * kChannels; ++i)
	{
		WriteLE16(bytes, static_cast<unsigned short>(device->period_buffer[i]));
		fwrite(bytes, 1, 2, device->capture);
	}
	device->captured_frames += device->period_frames;
}

snd_pcm_t *Pcm(AudioDevice *device)
{
	return static_cast<snd_pcm_t *>(device->pcm);
}

// Opens ALSA's "default" PCM for interleaved S16_LE stereo. A rate of 0 asks
// for the device's own rate: with ALSA's resampling off only the rates the
// hardware runs at are left, and the one nearest 48000 Hz is taken.
bool OpenAlsa(AudioDevice *device, unsigned int rate, unsigned int period_frames)
{
	// The device record is written only at the very end, so after a false return AudioDevice_Init
	// can fill it in for the null device.
	snd_pcm_t *pcm = nullptr;
	if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
		return false;

	snd_pcm_hw_params_t *hw = nullptr;
	if (snd_pcm_hw_params_malloc(&hw) < 0)
	{
		snd_pcm_close(pcm);
		return false;
	}

	// The first call loads every configuration the device offers and each later one narrows that
	// set, so the order matters and the chain ends at the first refusal.
	bool ok = snd_pcm_hw_params_any(pcm, hw) >= 0
		&& snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
		&& snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) >= 0
		&& snd_pcm_hw_params_set_channels(pcm, hw, kChannels) >= 0;

	// In and out: set_rate_near replaces it with the rate it found, and the default period below
	// is computed from that.
	unsigned int chosen_rate = rate != 0 ? rate : kDefaultRate;
	if (ok)
	{
		if (rate == 0)
			snd_pcm_hw_params_set_rate_resample(pcm, hw, 0);
		ok = snd_pcm_hw_params_set_rate_near(pcm, hw, &chosen_rate, nullptr) >= 0;
	}

	// With no period asked for, 10 ms of the chosen rate is requested: 480 frames at 48000 Hz, 441
	// at 44100 Hz.
	if (ok)
	{
		// Best effort: the device may round the period and the count.
		snd_pcm_uframes_t period = period_frames != 0 ? period_frames : chosen_rate * kDefaultPeriodMilliseconds / 1000;
		snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr);
		unsigned int periods = kAlsaPeriods;
		snd_pcm_hw_params_set_periods_near(pcm, hw, &periods, nullptr);
		ok = snd_pcm_hw_params(pcm, hw) >= 0;
	}

	// What the device really settled on is read back, since the caller's mixing rate and the
	// buffer size depend on it. Zeros are refused: RunDevice divides by the rate, and a period of
	// 0 frames would never advance its clock.
	snd_pcm_uframes_t period = 0;
	if (ok)
		ok = snd_pcm_hw_params_get_rate(hw, &chosen_rate, nullptr) >= 0
			&& snd_pcm_hw_params_get_period_size(hw, &period, nullptr) >= 0
			&& chosen_rate != 0 && period != 0;

	snd_pcm_hw_params_free(hw);
	if (!ok)
	{
		snd_pcm_close(pcm);
		return false;
	}

	// From here the device record owns the PCM; AudioDevice_Uninit closes it, or AudioDevice_Init
	// when a later step fails.
	device->pcm = pcm;
	device->kind = AUDIO_DEVICE_KIND_ALSA;
	device->sample_rate = chosen_rate;
	device->period_frames = static_cast<unsigned int>(period);
	return true;
}

// Writes one period, recovering from underruns and suspends. False when the
// device cannot go on.
bool WriteAlsaPeriod(AudioDevice *device)
{
	const short *data = device->period_buffer;
	snd_pcm_uframes_t left = device->period_frames;
	// A stop request ends the loop with frames unwritten and still returns true: that is no device
	// failure, and RunDevice sees the same flag next.
	while (left > 0 && !device->stop_requested.load())
	{
		const snd_pcm_sframes_t written = snd_pcm_writei(Pcm(device), data, left);
		if (written == -EAGAIN)
			continue;
		if (written < 0)
		{
			// After a successful recovery the same frames are tried again, so none are skipped.
			// The last argument keeps ALSA from printing about it.
			if (snd_pcm_recover(Pcm(device), static_cast<int>(written), 1) < 0)
				return false;
			continue;
		}
		// A write may take fewer frames than offered. If 300 of 480 are taken, the pointer moves
		// on 600 samples and 180 frames remain.
		data += static_cast<size_t>(written) * kChannels;
		left -= static_cast<snd_pcm_uframes_t>(written);
	}
	return true;
}

// The device thread: one data callback per period. ALSA paces it by blocking
// in the write; the null device (or an ALSA device that failed for good)
// waits for each period's end on the steady clock, counted from the start,
// so the pace does not drift.
void RunDevice(AudioDevice *device)
{
	typedef std::chrono::steady_clock Clock;

	// True while the clock, not ALSA, sets the pace. Once set it stays so until the thread ends; a
	// restarted ALSA device tries ALSA again.
	bool paced = device->kind == AUDIO_DEVICE_KIND_NULL;
	Clock::time_point start = Clock::now();
	unsigned long long paced_frames = 0;

	while (!device->stop_requested.load())
	{
		device->data_callback(device, device->period_buffer, nullptr, device->period_frames);
		CapturePeriod(device);

		if (!paced)
		{
			if (WriteAlsaPeriod(device))
				continue;
			// The clock starts anew at the failure. Counted from the thread's start, the deadlines
			// would lie in the past and periods would rush by without waiting; paced_frames is
			// still 0 here, because it grows only while paced.
			paced = true;
			start = Clock::now();
		}

		paced_frames += device->period_frames;
		// Whole seconds and the rest apart, so the product cannot overflow
		// however long the device runs.
		const unsigned long long rate = device->sample_rate;
		// At 48000 Hz with periods of 480 frames, the 101st period ends at frame 48480: 1 second
		// plus 480 x 1000000000 / 48000 = 10000000 ns, so 1.01 s after the start.
		const Clock::time_point deadline = start + std::chrono::seconds(paced_frames / rate)
			+ std::chrono::nanoseconds(paced_frames % rate * 1000000000ull / rate);
		std::unique_lock<std::mutex> lock(device->wait_mutex);
		// Returns at the deadline, or early on a stop request; the test sends a spurious wake-up
		// back to waiting. A deadline already past returns at once, so a late thread catches up.
		device->wait_condition.wait_until(lock, deadline, [device] { return device->stop_requested.load(); });
	}
}

// Called only when the device thread is not running, so the frame count and the file position hold
// still.
void FinishCapture(AudioDevice *device)
{
	if (device->capture != nullptr)
		WriteWavHeader(device->capture, device->sample_rate, device->captured_frames);
}

} // namespace

const char *AudioDevice_ResultDescription(AudioDevice_Result result)
{
	// A result missing from the table gets the same text as AUDIO_DEVICE_ERROR.
	for (const ResultText &entry : kResultTexts)
		if (entry.result == result)
			return entry.text;
	return "Unknown error";
}

AudioDevice_Config AudioDevice_DefaultConfig()
{
	// A rate or period of 0 leaves the choice to AudioDevice_Init. The callback must be set by the
	// caller, as AudioDevice_Init refuses a null one.
	AudioDevice_Config config;
	config.sample_rate = 0;
	config.period_frames = 0;
	config.data_callback = nullptr;
	config.user_data = nullptr;
	return config;
}

AudioDevice_Result AudioDevice_ContextInit(AudioDevice_Context *context)
{
	if (context == nullptr)
		return AUDIO_DEVICE_INVALID_ARGS;

	// Cleared first, so that a context whose set-up fails is refused by AudioDevice_Init and
	// ignored by AudioDevice_ContextUninit.
	context->initialised = false;
	context->forced_failure = ReadForcedFailure();
	mutex_failure = context->forced_failure;
	mutexes_initialised = 0;

	// An empty path means no capture; a path too long for the field is ignored and leaves it
	// empty.
	context->capture_path[0] = '\0';
#ifdef GAME_AUDIO_TEST_HOOKS
	const char *capture = getenv("GAME_AUDIO_CAPTURE");
	if (capture != nullptr && strlen(capture) < sizeof(context->capture_path))
		strcpy(context->capture_path, capture);
#endif

	if (context->forced_failure == AUDIO_DEVICE_FAIL_CONTEXT)
		return AUDIO_DEVICE_NO_BACKEND;

	// The handler belongs to the whole process, not to this context; AudioDevice_ContextUninit
	// puts ALSA's own back.
	snd_lib_error_set_handler(QuietAlsaError);
	context->initialised = true;
	return AUDIO_DEVICE_SUCCESS;
}

void AudioDevice_ContextUninit(AudioDevice_Context *context)
{
	if (context == nullptr || !context->initialised)
		return;
	snd_lib_error_set_handler(nullptr);
	context->initialised = false;
}

AudioDevice_Result AudioDevice_Init(AudioDevice_Context *context, const AudioDevice_Config *config, AudioDevice *device)
{
	if (device == nullptr)
		return AUDIO_DEVICE_INVALID_ARGS;
	// Set before the other checks, so that after any failure below the start, stop and uninit
	// functions turn this device away. Each failure path must therefore release what it opened
	// itself.
	device->initialised = false;
	if (context == nullptr || !context->initialised || config == nullptr || config->data_callback == nullptr)
		return AUDIO_DEVICE_INVALID_ARGS;
	if (context->forced_failure == AUDIO_DEVICE_FAIL_DEVICE)
		return AUDIO_DEVICE_FAILED_TO_OPEN_DEVICE;

	device->context = context;
	device->data_callback = config->data_callback;
	device->user_data = config->user_data;
	device->pcm = nullptr;
	device->capture = nullptr;
	device->captured_frames = 0;
	device->started = false;
	device->stop_requested.store(false);

	if (!OpenAlsa(device, config->sample_rate, config->period_frames))
	{
		device->kind = AUDIO_DEVICE_KIND_NULL;
		device->sample_rate = config->sample_rate != 0 ? config->sample_rate : kDefaultRate;
		device->period_frames = config->period_frames != 0 ? config->period_frames : device->sample_rate * kDefaultPeriodMilliseconds / 1000;
		// A rate below 100 Hz rounds to no frames: 50 x 10 / 1000 is 0. One frame keeps the paced
		// loop moving.
		if (device->period_frames == 0)
			device->period_frames = 1;
	}

	// Allocated only now, because ALSA may have chosen another period than the one requested.
	device->period_buffer = new (std::nothrow) short[static_cast<size_t>(device->period_frames) * kChannels];
	if (device->period_buffer == nullptr)
	{
		if (device->pcm != nullptr)
			snd_pcm_close(Pcm(device));
		device->pcm = nullptr;
		return AUDIO_DEVICE_OUT_OF_MEMORY;
	}

	if (context->capture_path[0] != '\0')
	{
		device->capture = fopen(context->capture_path, "wb");
		if (device->capture == nullptr)
		{
			delete[] device->period_buffer;
			device->period_buffer = nullptr;
			if (device->pcm != nullptr)
				snd_pcm_close(Pcm(device));
			device->pcm = nullptr;
			return AUDIO_DEVICE_FAILED_TO_OPEN_CAPTURE;
		}
		// Reserves the 44 bytes ahead of the samples; the count is filled in when the device
		// stops.
		WriteWavHeader(device->capture, device->sample_rate, 0);
	}

	device->initialised = true;
	return AUDIO_DEVICE_SUCCESS;
}

void AudioDevice_Uninit(AudioDevice *device)
{
	if (device == nullptr || !device->initialised)
		return;

	// The thread uses the PCM, the capture file and the period buffer, so it must have ended
	// before they are released.
	AudioDevice_Stop(device);

	if (device->pcm != nullptr)
		snd_pcm_close(Pcm(device));
	device->pcm = nullptr;

	if (device->capture != nullptr)
	{
		// Needed for a device that was never started, where AudioDevice_Stop returns early;
		// otherwise it writes the same header again.
		FinishCapture(device);
		fclose(device->capture);
		device->capture = nullptr;
	}

	delete[] device->period_buffer;
	device->period_buffer = nullptr;
	device->initialised = false;
}

AudioDevice_Result AudioDevice_Start(AudioDevice *device)
{
	if (device == nullptr || !device->initialised)
		return AUDIO_DEVICE_INVALID_OPERATION;
	if (device->started)
		return AUDIO_DEVICE_SUCCESS;
	if (device->context->forced_failure == AUDIO_DEVICE_FAIL_START)
		return AUDIO_DEVICE_FAILED_TO_START_DEVICE;

	// A stop leaves the PCM dropped, and it takes no more frames until it is prepared again.
	if (device->pcm != nullptr && snd_pcm_prepare(Pcm(device)) < 0)
		return AUDIO_DEVICE_FAILED_TO_START_DEVICE;

	// Must precede the thread: a flag left from an earlier stop would end RunDevice before its
	// first period.
	device->stop_requested.store(false);
	try
	{
		device->thread = std::thread(RunDevice, device);
	}
	catch (const std::system_error &)
	{
		// The device stays marked as not started, so a later stop does not join a thread that does
		// not exist.
		return AUDIO_DEVICE_FAILED_TO_CREATE_THREAD;
	}

	device->started = true;
	return AUDIO_DEVICE_SUCCESS;
}

AudioDevice_Result AudioDevice_Stop(AudioDevice *device)
{
	if (device == nullptr || !device->initialised)
		return AUDIO_DEVICE_INVALID_OPERATION;
	if (!device->started)
		return AUDIO_DEVICE_SUCCESS;

	// Set under the wait mutex, so the null device cannot miss the wake-up
	// between its test of the flag and its wait.
	{
		std::lock_guard<std::mutex> lock(device->wait_mutex);
		device->stop_requested.store(true);
	}
	device->wait_condition.notify_all();
	// Waits for a callback or ALSA write in progress. The caller must therefore not be the data
	// callback itself, nor hold a lock that the callback needs.
	device->thread.join();
	device->started = false;

	AudioDevice_Result result = AUDIO_DEVICE_SUCCESS;
	// Discards what is still queued instead of playing it out, after the join so that no write is
	// under way. A failure changes only the result: the device counts as stopped either way.
	if (device->pcm != nullptr && snd_pcm_drop(Pcm(device)) < 0)
		result = AUDIO_DEVICE_FAILED_TO_STOP_DEVICE;
	if (device->context->forced_failure == AUDIO_DEVICE_FAIL_STOP)
		result = AUDIO_DEVICE_FAILED_TO_STOP_DEVICE;

	// The count is not reset by a restart, so the header covers every run since AudioDevice_Init.
	FinishCapture(device);
	return result;
}

AudioDevice_Result AudioDevice_MutexInit(AudioDevice_Mutex *mutex)
{
	if (mutex == nullptr)
		return AUDIO_DEVICE_INVALID_ARGS;

	// Counted before the test, so "mutex" fails the first call and "mutex2" the second; later
	// calls go through.
	++mutexes_initialised;
	if ((mutex_failure == AUDIO_DEVICE_FAIL_MUTEX && mutexes_initialised == 1)
		|| (mutex_failure == AUDIO_DEVICE_FAIL_MUTEX2 && mutexes_initialised == 2))
		return AUDIO_DEVICE_FAILED_TO_CREATE_MUTEX;

	// Default attributes: a thread must not lock the mutex again while it holds it.
	if (pthread_mutex_init(&mutex->handle, nullptr) != 0)
		return AUDIO_DEVICE_FAILED_TO_CREATE_MUTEX;
	return AUDIO_DEVICE_SUCCESS;
}

void AudioDevice_MutexUninit(AudioDevice_Mutex *mutex)
{
	// The mutex must be unlocked and no longer used by any thread.
	pthread_mutex_destroy(&mutex->handle);
}

void AudioDevice_MutexLock(AudioDevice_Mutex *mutex)
{
	pthread_mutex_lock(&mutex->handle);
}

void AudioDevice_MutexUnlock(AudioDevice_Mutex *mutex)
{
	pthread_mutex_unlock(&mutex->handle);
}
