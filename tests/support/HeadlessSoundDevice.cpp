// Headless sound device: no thread and no output. The stored mixing function
// runs only when a test pulls samples (or, with automatic mixing, as the
// virtual clock moves on), on the caller's thread. The locks only count.

#include "Headless.h"
#include "HeadlessInternal.h"

#include <string>
#include <vector>

#include "backends/Platform.h"
#include "backends/SoundDevice.h"

namespace
{

constexpr unsigned long kDefaultRate = 48000;

struct SoundState
{
	bool start_fails = false;
	bool init_fails = false;
	unsigned long requested_rate = kDefaultRate;
	SoftwareMixerBackend_Callback callback = nullptr;
	// Automatic mixing: chunk size (0 = off), the clock it counts from and
	// the frames it has mixed since then.
	unsigned long auto_chunk = 0;
	unsigned long auto_base_clock = 0;
	unsigned long long auto_frames = 0;
	// Set while the callback runs, so a callback that pulls sound or moves the clock cannot start
	// a second mix inside the first.
	bool mixing = false;
	std::vector<short> captured;
	headless::SoundRecord record = {};
};

SoundState state;

bool Playing()
{
	return state.record.open && state.record.started && state.callback != nullptr;
}

void LockFault(const std::string &what)
{
	++state.record.lock_faults;
	headless_internal::Misuse(what);
}

// Mixes into `output` (2 x frames samples); false when the device is not playing.
bool Mix(short *output, unsigned long frames)
{
	// Refused before the lock checks, so pulling from a closed or stopped device adds no lock
	// fault.
	if (!Playing() || state.mixing)
		return false;

	// The fault is recorded and mixing goes on; the same test after the callback catches a lock
	// that it failed to release.
	if (state.record.mixer_depth != 0 || state.record.music_depth != 0)
		LockFault("sound pulled while a sound lock is held");

	state.mixing = true;
	SoftwareMixerBackend_MixInto(state.callback, output, frames);
	state.mixing = false;
	state.record.frames_mixed += frames;

	if (state.record.mixer_depth != 0 || state.record.music_depth != 0)
		LockFault("the mixing function left a sound lock held");
	return true;
}

// Starts counting from the present clock, so time that passed before is not owed as sound.
void RestartAutoMix()
{
	state.auto_base_clock = headless::Clock();
	state.auto_frames = 0;
}

} // namespace

namespace headless_internal
{

void ResetSound()
{
	state = SoundState();
}

// Mixes as many whole chunks as the time since the base covers. At 48000 Hz, 25 ms are 1200
// frames: chunks of 480 end at 480 and 960, and 1440 is too many. The remaining 240 frames are not
// lost, since `due` is always worked out from the base.
void ClockAdvanced(unsigned long now)
{
	if (state.auto_chunk == 0 || !Playing() || state.mixing)
		return;

	const unsigned long long due = static_cast<unsigned long long>(now - state.auto_base_clock) * state.record.rate / 1000;
	std::vector<short> chunk(state.auto_chunk * 2);
	while (state.auto_frames + state.auto_chunk <= due)
	{
		if (!Mix(chunk.data(), state.auto_chunk))
			return;
		state.auto_frames += state.auto_chunk;
		state.captured.insert(state.captured.end(), chunk.begin(), chunk.end());
	}
}

} // namespace headless_internal

unsigned long SoftwareMixerBackend_Init(SoftwareMixerBackend_Callback callback)
{
	++state.record.init_calls;
	// A rate of 0 has to fail, because 0 is the return value that reports failure.
	if (state.init_fails || state.requested_rate == 0)
	{
		Backend_PrintError("Could not open the headless sound device (refused by the test)");
		return 0;
	}

	state.callback = callback;
	state.record.open = true;
	state.record.started = false;
	state.record.rate = state.requested_rate;
	return state.record.rate;
}

void SoftwareMixerBackend_Deinit()
{
	++state.record.deinit_calls;
	state.record.open = false;
	state.record.started = false;
	state.callback = nullptr;
}

// Only an open device can start; success also restarts the automatic mixing count.
bool SoftwareMixerBackend_Start()
{
	++state.record.start_calls;
	if (!state.record.open)
	{
		headless_internal::Misuse("SoftwareMixerBackend_Start: the device is not open");
		return false;
	}
	if (state.start_fails)
		return false;
	state.record.started = true;
	RestartAutoMix();
	return true;
}

void SoftwareMixerBackend_LockMixerMutex()
{
	++state.record.mixer_locks;
	++state.record.mixer_depth;
}

void SoftwareMixerBackend_UnlockMixerMutex()
{
	++state.record.mixer_unlocks;
	// The depth is unsigned or at least never meant to pass below 0, so a surplus release is
	// recorded as a fault and leaves it at 0.
	if (state.record.mixer_depth == 0)
	{
		LockFault("mixer lock released without being taken");
		return;
	}
	--state.record.mixer_depth;
}

void SoftwareMixerBackend_LockMelcoraMutex()
{
	++state.record.music_locks;
	++state.record.music_depth;
}

void SoftwareMixerBackend_UnlockMelcoraMutex()
{
	++state.record.music_unlocks;
	if (state.record.music_depth == 0)
	{
		LockFault("music lock released without being taken");
		return;
	}
	--state.record.music_depth;
}

namespace headless
{

void SetSoundDeviceFails(bool fails)
{
	state.init_fails = fails;
}

void SetSoundStartFails(bool fails)
{
	state.start_fails = fails;
}

// Used by the next SoftwareMixerBackend_Init; a device already open keeps its rate.
void SetSoundRate(unsigned long rate)
{
	state.requested_rate = rate;
}

// Two samples per frame. An empty result means that the device was not playing or was already
// mixing.
std::vector<short> PullAudio(unsigned long frames)
{
	std::vector<short> samples(static_cast<size_t>(frames) * 2);
	if (!Mix(samples.data(), frames))
		return std::vector<short>();
	return samples;
}

// 0 turns automatic mixing off; sound captured so far stays until ClearCapturedAudio.
void SetAutoMix(unsigned long chunk_frames)
{
	state.auto_chunk = chunk_frames;
	RestartAutoMix();
}

const std::vector<short> &CapturedAudio()
{
	return state.captured;
}

void ClearCapturedAudio()
{
	state.captured.clear();
}

const SoundRecord &Sound()
{
	return state.record;
}

// A fault is remembered until the reset, so later balanced calls do not make this true again.
bool SoundLocksPaired()
{
	return state.record.mixer_depth == 0 && state.record.music_depth == 0 && state.record.lock_faults == 0;
}

} // namespace headless
