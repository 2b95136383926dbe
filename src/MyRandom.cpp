#include "MyRandom.h"

#include <cstdint>
#include <utility>

namespace
{

// Shared with the sound synthesiser, which reseeds it for every record it makes.
uint64_t next = 1;

} // namespace

int msvc_rand()
{
	next = next * 214013 + 2531011;
	return static_cast<int>((next >> 16) & 0x7FFF);
}

void msvc_srand(unsigned int seed)
{
	next = seed;
}

uint64_t GetRandomState()
{
	return next;
}

void SetRandomState(uint64_t state)
{
	next = state;
}

int Random(int min, int max)
{
	if (max < min)
		std::swap(min, max);

	const int range = max - min + 1; // wraps only for ranges beyond any caller's
	const int draw = msvc_rand();
	if (range <= 0)
		return min + draw;

	return min + draw % range;
}
