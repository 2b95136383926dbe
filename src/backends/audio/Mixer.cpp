#include "backends/audio/Mixer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "Common.h"

namespace
{

constexpr unsigned long kBlockFrames = 512;

unsigned long long output_frequency;
Mixer_Sound *sound_list_head;

size_t FrequencyToStep(unsigned int frequency)
{
	// The shifted frequency keeps 32 bits, so 65536 Hz and above wrap around.
	const unsigned int shifted = frequency << 16;
	return static_cast<size_t>(shifted / output_frequency);
}

// The 8.8 factor of an attenuation in 1/100 dB, which must lie in -10000..0.
short AttenuationFactor(long attenuation)
{
	return static_cast<short>(256.0 * std::pow(10.0, attenuation / 2000.0));
}

void UpdateGains(Mixer_Sound *sound)
{
	sound->gain_left = static_cast<short>((sound->pan_left * sound->volume) >> 8);
	sound->gain_right = static_cast<short>((sound->volume * sound->pan_right) >> 8);
}

// Both channels of an output frame in one 64-bit word, left + right x 2^32 in
// wrap-around arithmetic: one multiplication and one addition mix a sample
// into both channels. The sum of such words still comes apart into the two
// channel sums exactly while each stays within 32 signed bits, which a few
// hundred sounds of at most 128 x 256 per frame are far from reaching.
uint64_t PackedGains(const Mixer_Sound *sound)
{
	return static_cast<uint64_t>(static_cast<int64_t>(sound->gain_left)) + (static_cast<uint64_t>(static_cast<int64_t>(sound->gain_right)) << 32);
}

void UnpackInto(long *stereo_buffer, const uint64_t *packed, unsigned long frames)
{
	for (unsigned long i = 0; i < frames; ++i)
	{
		const int64_t left = static_cast<int32_t>(static_cast<uint32_t>(packed[i]));
		const int64_t right = static_cast<int32_t>(static_cast<uint32_t>((packed[i] - static_cast<uint64_t>(left)) >> 32));
		stereo_buffer[i * 2] += left;
		stereo_buffer[i * 2 + 1] += right;
	}
}

// Adds one playing sound into the packed accumulator. The position is kept as
// one 48.16 fixed-point value, and the frames up to the sound's end are mixed
// in a loop without the end test.
void MixSound(Mixer_Sound *sound, uint64_t *packed, unsigned long frames)
{
	const signed char *const samples = sound->samples;
	const size_t frame_count = sound->frame_count;
	const size_t end = frame_count << 16;
	const size_t step = sound->step;
	const uint64_t gains = PackedGains(sound);
	size_t position = (sound->position << 16) | sound->position_fraction;

	uint64_t *out = packed;
	unsigned long left = frames;
	while (left > 0)
	{
		// Frames after which the position reaches the end.
		const size_t to_end = step == 0 ? left : (end - position + step - 1) / step;
		const unsigned long run = to_end < left ? static_cast<unsigned long>(to_end) : left;

#pragma GCC unroll 4
		for (uint64_t *const run_end = out + run; out != run_end; ++out)
		{
			const signed char *pair = samples + (position >> 16);
			const int64_t weight = static_cast<int64_t>((position >> 8) & 0xFF);
			const int64_t first = pair[0];
			// a + ((b - a) x weight >> 8) equals (a x (256 - weight) + b x weight) >> 8,
			// the right shift rounding toward minus infinity.
			const int64_t sample = first + (((pair[1] - first) * weight) >> 8);
			*out += static_cast<uint64_t>(sample) * gains;
			position += step;
		}
		left -= run;

		if (position >= end)
		{
			if (!sound->looping)
			{
				sound->playing = false;
				position = 0;
				break;
			}

			position = (((position >> 16) % frame_count) << 16) | (position & 0xFFFF);
		}
	}

	sound->position = position >> 16;
	sound->position_fraction = static_cast<unsigned short>(position & 0xFFFF);
}

} // namespace

void Mixer_Init(unsigned long frequency)
{
	output_frequency = frequency;
}

Mixer_Sound *Mixer_CreateSound(unsigned int frequency, const unsigned char *samples, size_t length)
{
	// A sound needs at least one frame: the mixing loop reads the frame at its position.
	if (length == 0)
		return nullptr;

	Mixer_Sound *sound = new (std::nothrow) Mixer_Sound;
	if (sound == nullptr)
		return nullptr;

	sound->samples = new (std::nothrow) signed char[length + 1];
	if (sound->samples == nullptr)
	{
		delete sound;
		return nullptr;
	}

	for (size_t i = 0; i < length; ++i)
		sound->samples[i] = static_cast<signed char>(samples[i] - 128);
	sound->samples[length] = 0; // set again by Mixer_PlaySound

	sound->frame_count = length;
	sound->position = 0;
	sound->position_fraction = 0;
	sound->step = FrequencyToStep(frequency);
	sound->playing = false;
	sound->looping = false;
	sound->volume = 256;
	sound->pan_left = 256;
	sound->pan_right = 256;
	sound->gain_left = 256;
	sound->gain_right = 256;

	sound->next = sound_list_head;
	sound_list_head = sound;
	return sound;
}

void Mixer_DestroySound(Mixer_Sound *sound)
{
	for (Mixer_Sound **link = &sound_list_head; *link != nullptr; link = &(*link)->next)
	{
		if (*link == sound)
		{
			*link = sound->next;
			delete[] sound->samples;
			delete sound;
			return;
		}
	}
}

void Mixer_PlaySound(Mixer_Sound *sound, bool looping)
{
	sound->playing = true;
	sound->looping = looping;
	// The last frame interpolates toward the guard: the loop's start, or silence.
	sound->samples[sound->frame_count] = looping ? sound->samples[0] : 0;
}

void Mixer_StopSound(Mixer_Sound *sound)
{
	sound->playing = false;
}

void Mixer_RewindSound(Mixer_Sound *sound)
{
	sound->position = 0;
	sound->position_fraction = 0;
}

void Mixer_SetSoundFrequency(Mixer_Sound *sound, unsigned int frequency)
{
	sound->step = FrequencyToStep(frequency);
}

void Mixer_SetSoundVolume(Mixer_Sound *sound, long volume)
{
	sound->volume = AttenuationFactor(Clamp(volume, -10000L, 0L));
	UpdateGains(sound);
}

void Mixer_SetSoundPan(Mixer_Sound *sound, long pan)
{
	sound->pan_left = AttenuationFactor(Clamp(-pan, -10000L, 0L));
	sound->pan_right = AttenuationFactor(Clamp(pan, -10000L, 0L));
	UpdateGains(sound);
}

void Mixer_MixSounds(long *stereo_buffer, unsigned long frames)
{
	// The packed accumulator lives on the stack; longer calls go block by block.
	uint64_t packed[kBlockFrames];

	for (unsigned long done = 0; done < frames; done += kBlockFrames)
	{
		const unsigned long block = frames - done < kBlockFrames ? frames - done : kBlockFrames;
		std::memset(packed, 0, block * sizeof(packed[0]));

		for (Mixer_Sound *sound = sound_list_head; sound != nullptr; sound = sound->next)
			if (sound->playing)
				MixSound(sound, packed, block);

		UnpackInto(stereo_buffer + done * 2, packed, block);
	}
}
