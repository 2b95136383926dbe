// The audio back-end layer: every sound lives in the software mixer, the
// device layer supplies the thread and the two locks, and the mixing function
// runs the music tick at exact frame positions.

#include "backends/Audio.h"

#include <cstdint>

#include "backends/SoundDevice.h"
#include "backends/audio/Mixer.h"

namespace
{

// Written once before the device starts, read only afterwards.
unsigned long long output_frequency;

// Guarded by the music lock.
void (*melcora_callback)();
uint32_t melcora_callback_timer_master; // output frames per tick, 0 = stopped

// A handle is the mixer's own record. A null handle is ignored without taking
// the lock.
template <typename Operation>
void WithSound(AudioBackend_Sound *sound, Operation operation)
{
	if (sound == nullptr)
		return;
	SoftwareMixerBackend_LockMixerMutex();
	operation(reinterpret_cast<Mixer_Sound *>(sound));
	SoftwareMixerBackend_UnlockMixerMutex();
}

void MixLocked(long *stereo_buffer, unsigned long frames)
{
	SoftwareMixerBackend_LockMixerMutex();
	Mixer_MixSounds(stereo_buffer, frames);
	SoftwareMixerBackend_UnlockMixerMutex();
}

// Runs on the device thread. The music lock is held for the whole call, so a
// tick never runs while the main thread changes the timer or the callback;
// the mixer lock is held only around each mixed piece, never across a tick.
void MixSoundsAndUpdateMelcora(long *stereo_buffer, unsigned long frames)
{
	// Frames still to mix before the next tick; kept while the tick is stopped.
	static unsigned long long melcora_callback_timer;

	SoftwareMixerBackend_LockMelcoraMutex();

	if (melcora_callback_timer_master == 0 || melcora_callback == nullptr)
	{
		MixLocked(stereo_buffer, frames);
	}
	else
	{
		uint32_t done = 0;
		while (done != frames)
		{
			if (melcora_callback_timer == 0)
			{
				melcora_callback_timer = melcora_callback_timer_master;
				melcora_callback();
			}

			const unsigned long long left = frames - done;
			const unsigned long long piece = melcora_callback_timer < left ? melcora_callback_timer : left;
			MixLocked(stereo_buffer + static_cast<size_t>(done) * 2, static_cast<unsigned long>(piece));

			melcora_callback_timer -= piece;
			done += static_cast<uint32_t>(piece);
		}
	}

	SoftwareMixerBackend_UnlockMelcoraMutex();
}

} // namespace

bool AudioBackend_Init()
{
	output_frequency = SoftwareMixerBackend_Init(MixSoundsAndUpdateMelcora);

	// A device that did not open has already told the user.
	if (output_frequency == 0)
		return false;

	Mixer_Init(static_cast<unsigned long>(output_frequency));

	if (SoftwareMixerBackend_Start())
		return true;

	SoftwareMixerBackend_Deinit();
	return false;
}

void AudioBackend_Deinit()
{
	SoftwareMixerBackend_Deinit();
}

AudioBackend_Sound *AudioBackend_CreateSound(unsigned int frequency, const unsigned char *samples, size_t length)
{
	SoftwareMixerBackend_LockMixerMutex();
	Mixer_Sound *sound = Mixer_CreateSound(frequency, samples, length);
	SoftwareMixerBackend_UnlockMixerMutex();
	return reinterpret_cast<AudioBackend_Sound *>(sound);
}

void AudioBackend_DestroySound(AudioBackend_Sound *sound)
{
	WithSound(sound, [](Mixer_Sound *record) { Mixer_DestroySound(record); });
}

void AudioBackend_PlaySound(AudioBackend_Sound *sound, bool looping)
{
	WithSound(sound, [looping](Mixer_Sound *record) { Mixer_PlaySound(record, looping); });
}

void AudioBackend_StopSound(AudioBackend_Sound *sound)
{
	WithSound(sound, [](Mixer_Sound *record) { Mixer_StopSound(record); });
}

void AudioBackend_RewindSound(AudioBackend_Sound *sound)
{
	WithSound(sound, [](Mixer_Sound *record) { Mixer_RewindSound(record); });
}

void AudioBackend_SetSoundFrequency(AudioBackend_Sound *sound, unsigned int frequency)
{
	WithSound(sound, [frequency](Mixer_Sound *record) { Mixer_SetSoundFrequency(record, frequency); });
}

void AudioBackend_SetSoundVolume(AudioBackend_Sound *sound, long volume)
{
	WithSound(sound, [volume](Mixer_Sound *record) { Mixer_SetSoundVolume(record, volume); });
}

void AudioBackend_SetSoundPan(AudioBackend_Sound *sound, long pan)
{
	WithSound(sound, [pan](Mixer_Sound *record) { Mixer_SetSoundPan(record, pan); });
}

void AudioBackend_SetMelcoraCallback(void (*callback)())
{
	SoftwareMixerBackend_LockMelcoraMutex();
	melcora_callback = callback;
	SoftwareMixerBackend_UnlockMelcoraMutex();
}

void AudioBackend_SetMelcoraTimer(unsigned int milliseconds)
{
	// The product needs 64 bits; the frames per tick are kept in 32.
	const uint32_t frames = static_cast<uint32_t>(static_cast<unsigned long long>(milliseconds) * output_frequency / 1000);

	SoftwareMixerBackend_LockMelcoraMutex();
	melcora_callback_timer_master = frames;
	SoftwareMixerBackend_UnlockMelcoraMutex();
}
