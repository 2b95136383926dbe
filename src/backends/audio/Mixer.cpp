#include "backends/audio/Mixer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "Common.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GAME_MIXER_WIDE 1
#include <immintrin.h>
#else
#define GAME_MIXER_WIDE 0
#endif

namespace
{

// One piece of the sound device at most, so that a piece walks the sound list once.
constexpr unsigned long kBlockFrames = 2048;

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

// The sample at a 48.16 fixed-point position, interpolated between its frame
// and the next. a + ((b - a) x weight >> 8) equals (a x (256 - weight) +
// b x weight) >> 8, the right shift rounding toward minus infinity.
inline int64_t InterpolatedSample(const signed char *samples, size_t position)
{
	const signed char *pair = samples + (position >> 16);
	const int64_t weight = static_cast<int64_t>((position >> 8) & 0xFF);
	const int64_t first = pair[0];
	return first + (((pair[1] - first) * weight) >> 8);
}

// The plain accumulator. Both channels of an output frame in one 64-bit word,
// left + right x 2^32 in wrap-around arithmetic: one multiplication and one
// addition mix a sample into both channels. The sum of such words still comes
// apart into the two channel sums exactly while each stays within 32 signed
// bits, which a few hundred sounds of at most 128 x 256 per frame are far
// from reaching.
struct PackedAccumulator
{
	uint64_t packed[kBlockFrames];
	uint64_t gains;

	void Clear(unsigned long frames)
	{
		std::memset(packed, 0, frames * sizeof(packed[0]));
	}

	void Begin(const Mixer_Sound *sound)
	{
		gains = static_cast<uint64_t>(static_cast<int64_t>(sound->gain_left)) + (static_cast<uint64_t>(static_cast<int64_t>(sound->gain_right)) << 32);
	}

	// Mixes `run` frames from output frame `first` on, none of them at or past
	// the limit of MixSound (the end, or the end of a loop's extension);
	// returns the position after them.
	size_t Add(const signed char *samples, size_t position, size_t step, unsigned long first, unsigned long run)
	{
#pragma GCC unroll 4
		for (uint64_t *out = packed + first, *const run_end = out + run; out != run_end; ++out)
		{
			*out += static_cast<uint64_t>(InterpolatedSample(samples, position)) * gains;
			position += step;
		}
		return position;
	}

	void AddInto(long *stereo_buffer, unsigned long frames) const
	{
		for (unsigned long i = 0; i < frames; ++i)
		{
			const int64_t left = static_cast<int32_t>(static_cast<uint32_t>(packed[i]));
			const int64_t right = static_cast<int32_t>(static_cast<uint32_t>((packed[i] - static_cast<uint64_t>(left)) >> 32));
			stereo_buffer[i * 2] += left;
			stereo_buffer[i * 2 + 1] += right;
		}
	}
};

#if GAME_MIXER_WIDE
// Eight frames at a time with AVX2, on two 32-bit channel sums per frame
// (exact for the same reason as the packed words). Up to this step the eight
// frames of a group read within the 16 samples from the group's first frame
// on: the last one's pair starts at most 14 samples further.
constexpr size_t kWideStepLimit = 2 << 16;
static_assert((0xFFFF + 7 * kWideStepLimit) >> 16 <= 14, "a group's pairs lie within 16 samples");
static_assert(kMixerSamplePadding >= 14, "the 16 samples that a group loads lie within the array");

__attribute__((target("avx2"))) size_t AddWide(const signed char *samples, size_t position, size_t step, int32_t gain_left, int32_t gain_right, int32_t *left, int32_t *right, unsigned long run)
{
	unsigned long i = 0;
	if (step <= kWideStepLimit)
	{
		// The fraction of each of the eight frames, counted from the
		// group's first sample.
		const __m256i lane_steps = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(step)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
		const __m256i gains_left = _mm256_set1_epi32(gain_left & 0xFFFF);
		const __m256i gains_right = _mm256_set1_epi32(gain_right & 0xFFFF);
		const __m256i low_byte = _mm256_set1_epi32(0xFF);
		const __m256i unity = _mm256_set1_epi32(256);
		// The shuffle's bytes for words (a << 8, b << 8): zero, a, zero, b.
		const __m256i pair_control = _mm256_set1_epi32(0x01800080);

		for (; i + 8 <= run; i += 8)
		{
			const __m256i fraction = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(position & 0xFFFF)), lane_steps);
			const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + (position >> 16)));
			const __m256i offsets = _mm256_srli_epi32(fraction, 16);
			const __m256i control = _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(offsets, 8), _mm256_slli_epi32(offsets, 24)), pair_control);
			// Each 32-bit lane: the words a and b, sign-extended.
			const __m256i pairs = _mm256_srai_epi16(_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(window), control), 8);
			// Each 32-bit lane: the words 256 - weight and weight.
			const __m256i weights = _mm256_and_si256(_mm256_srli_epi32(fraction, 8), low_byte);
			const __m256i factors = _mm256_add_epi32(_mm256_slli_epi32(weights, 16), _mm256_sub_epi32(unity, weights));
			// a x (256 - weight) + b x weight, shifted arithmetically; its low
			// word times the gain gives the channel's addend.
			const __m256i sample = _mm256_srai_epi32(_mm256_madd_epi16(pairs, factors), 8);

			__m256i *const left_out = reinterpret_cast<__m256i *>(left + i);
			__m256i *const right_out = reinterpret_cast<__m256i *>(right + i);
			_mm256_storeu_si256(left_out, _mm256_add_epi32(_mm256_loadu_si256(left_out), _mm256_madd_epi16(sample, gains_left)));
			_mm256_storeu_si256(right_out, _mm256_add_epi32(_mm256_loadu_si256(right_out), _mm256_madd_epi16(sample, gains_right)));
			position += step * 8;
		}
	}

	for (; i < run; ++i)
	{
		const int32_t sample = static_cast<int32_t>(InterpolatedSample(samples, position));
		left[i] += sample * gain_left;
		right[i] += sample * gain_right;
		position += step;
	}
	return position;
}

// Adds the two channel sums of each frame into the interleaved 64-bit pairs.
__attribute__((target("avx2"))) void AddChannelsWide(const int32_t *left, const int32_t *right, long *stereo_buffer, unsigned long frames)
{
	unsigned long i = 0;
	for (; i + 4 <= frames; i += 4)
	{
		const __m128i lefts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(left + i));
		const __m128i rights = _mm_loadu_si128(reinterpret_cast<const __m128i *>(right + i));
		__m256i *const first = reinterpret_cast<__m256i *>(stereo_buffer + i * 2);
		__m256i *const second = reinterpret_cast<__m256i *>(stereo_buffer + i * 2 + 4);
		_mm256_storeu_si256(first, _mm256_add_epi64(_mm256_loadu_si256(first), _mm256_cvtepi32_epi64(_mm_unpacklo_epi32(lefts, rights))));
		_mm256_storeu_si256(second, _mm256_add_epi64(_mm256_loadu_si256(second), _mm256_cvtepi32_epi64(_mm_unpackhi_epi32(lefts, rights))));
	}
	for (; i < frames; ++i)
	{
		stereo_buffer[i * 2] += left[i];
		stereo_buffer[i * 2 + 1] += right[i];
	}
}

struct WideAccumulator
{
	int32_t left[kBlockFrames];
	int32_t right[kBlockFrames];
	int32_t gain_left;
	int32_t gain_right;

	void Clear(unsigned long frames)
	{
		std::memset(left, 0, frames * sizeof(left[0]));
		std::memset(right, 0, frames * sizeof(right[0]));
	}

	void Begin(const Mixer_Sound *sound)
	{
		gain_left = sound->gain_left;
		gain_right = sound->gain_right;
	}

	size_t Add(const signed char *samples, size_t position, size_t step, unsigned long first, unsigned long run)
	{
		return AddWide(samples, position, step, gain_left, gain_right, left + first, right + first, run);
	}

	void AddInto(long *stereo_buffer, unsigned long frames) const
	{
		AddChannelsWide(left, right, stereo_buffer, frames);
	}
};

bool wide_mixing;
#endif

// Adds one playing sound into the accumulator. The position is kept as one
// 48.16 fixed-point value, and the frames up to the sound's end are mixed in
// a run without the end test. A looping sound's run goes on into the loop's
// extension, where sample k stands for sample k mod frame_count, and wraps
// after it: the position it keeps is the same.
template <typename Accumulator>
void MixSound(Mixer_Sound *sound, Accumulator &accumulator, unsigned long frames)
{
	const size_t frame_count = sound->frame_count;
	const size_t end = frame_count << 16;
	const size_t limit = sound->looping ? (frame_count + kMixerLoopExtension) << 16 : end;
	const size_t step = sound->step;
	accumulator.Begin(sound);
	size_t position = (sound->position << 16) | sound->position_fraction;

	unsigned long done = 0;
	while (done < frames)
	{
		// Frames after which the position reaches the limit.
		const unsigned long left = frames - done;
		const size_t to_limit = step == 0 ? left : (limit - position + step - 1) / step;
		const unsigned long run = to_limit < left ? static_cast<unsigned long>(to_limit) : left;

		position = accumulator.Add(sound->samples, position, step, done, run);
		done += run;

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

// Longer calls go block by block through the accumulator.
template <typename Accumulator>
void MixBlocks(Accumulator &accumulator, long *stereo_buffer, unsigned long frames)
{
	for (unsigned long done = 0; done < frames; done += kBlockFrames)
	{
		const unsigned long block = frames - done < kBlockFrames ? frames - done : kBlockFrames;
		accumulator.Clear(block);

		for (Mixer_Sound *sound = sound_list_head; sound != nullptr; sound = sound->next)
			if (sound->playing)
				MixSound(sound, accumulator, block);

		accumulator.AddInto(stereo_buffer + done * 2, block);
	}
}

} // namespace

void Mixer_Init(unsigned long frequency)
{
	output_frequency = frequency;
	Mixer_SetWideMixing(true);
}

Mixer_Sound *Mixer_CreateSound(unsigned int frequency, const unsigned char *samples, size_t length)
{
	// A sound needs at least one frame: the mixing loop reads the frame at its position.
	if (length == 0)
		return nullptr;

	Mixer_Sound *sound = new (std::nothrow) Mixer_Sound;
	if (sound == nullptr)
		return nullptr;

	sound->samples = new (std::nothrow) signed char[length + 1 + kMixerLoopExtension + kMixerSamplePadding];
	if (sound->samples == nullptr)
	{
		delete sound;
		return nullptr;
	}

	for (size_t i = 0; i < length; ++i)
		sound->samples[i] = static_cast<signed char>(samples[i] - 128);
	sound->samples[length] = 0; // set again by Mixer_PlaySound
	for (size_t i = 1; i <= kMixerLoopExtension + kMixerSamplePadding; ++i)
		sound->samples[length + i] = sound->samples[i % length];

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
	// The accumulator lives on the stack.
#if GAME_MIXER_WIDE
	if (wide_mixing)
	{
		WideAccumulator accumulator;
		MixBlocks(accumulator, stereo_buffer, frames);
		return;
	}
#endif
	PackedAccumulator accumulator;
	MixBlocks(accumulator, stereo_buffer, frames);
}

bool Mixer_WideMixingAvailable()
{
#if GAME_MIXER_WIDE
	return __builtin_cpu_supports("avx2");
#else
	return false;
#endif
}

bool Mixer_SetWideMixing(bool wide)
{
#if GAME_MIXER_WIDE
	wide_mixing = wide && Mixer_WideMixingAvailable();
	return wide_mixing;
#else
	(void)wide;
	return false;
#endif
}
