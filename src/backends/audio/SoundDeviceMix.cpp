/*
 * Turns a mixing callback's wide sums into 16-bit samples. SoftwareMixerBackend_MixInto is the
 * entry: for each piece it clears a stack buffer, lets the callback add its sound, clamps the sums
 * into the caller's output and moves on. The clamp uses AVX2 where the processor has it and goes
 * value by value elsewhere, with equal results. No state is kept between calls.
 */
#include "backends/SoundDevice.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GAME_CLAMP_WIDE 1
#include <immintrin.h>
#else
#define GAME_CLAMP_WIDE 0
#endif

namespace
{

constexpr unsigned long kPieceFrames = 2048;

// Not symmetric: the output never holds -32768.
short Clamped(long value)
{
	return static_cast<short>(std::min(std::max(value, -32767L), 32767L));
}

void ClampPlain(const long *values, short *output, unsigned long count)
{
	for (unsigned long i = 0; i < count; ++i)
		output[i] = Clamped(values[i]);
}

#if GAME_CLAMP_WIDE
// Eight values at a time: each 64-bit value held to -32767..32767 (the same
// as Clamped), its low 32 bits gathered and packed to 16.
__attribute__((target("avx2"))) void ClampWide(const long *values, short *output, unsigned long count)
{
	const __m256i high = _mm256_set1_epi64x(32767);
	const __m256i low = _mm256_set1_epi64x(-32767);
	// The even lanes are the low halves. A clamped value fits in one with its sign, so moving the
	// four to the lower 128 bits lets the cast keep them all.
	const __m256i low_halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
	unsigned long i = 0;
	for (; i + 8 <= count; i += 8)
	{
		__m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(values + i));
		__m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(values + i + 4));
		first = _mm256_blendv_epi8(first, high, _mm256_cmpgt_epi64(first, high));
		second = _mm256_blendv_epi8(second, high, _mm256_cmpgt_epi64(second, high));
		first = _mm256_blendv_epi8(first, low, _mm256_cmpgt_epi64(low, first));
		second = _mm256_blendv_epi8(second, low, _mm256_cmpgt_epi64(low, second));
		const __m128i first_words = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(first, low_halves));
		const __m128i second_words = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(second, low_halves));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(output + i), _mm_packs_epi32(first_words, second_words));
	}
	// At most seven values are left: 441 frames are 882 values, 110 groups of eight and 2 here.
	ClampPlain(values + i, output + i, count - i);
}
#endif

} // namespace

void SoftwareMixerBackend_MixInto(SoftwareMixerBackend_Callback callback, short *output, unsigned long frames)
{
	long accumulators[kPieceFrames * 2];
#if GAME_CLAMP_WIDE
	const bool wide = __builtin_cpu_supports("avx2");
#endif

	while (frames > 0)
	{
		// 5000 frames go as 2048, 2048 and 904.
		const unsigned long piece = frames < kPieceFrames ? frames : kPieceFrames;
		// Mixer_MixSounds adds to what it finds, so each piece must start from silence.
		memset(accumulators, 0, sizeof(accumulators[0]) * piece * 2);
		callback(accumulators, piece);

#if GAME_CLAMP_WIDE
		if (wide)
			ClampWide(accumulators, output, piece * 2);
		else
#endif
			ClampPlain(accumulators, output, piece * 2);

		output += piece * 2;
		frames -= piece;
	}
}
