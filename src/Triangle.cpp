#include "Triangle.h"

#include <cmath>
#include <cstdlib>

int gSin[256];
short gTan[33];

void InitTriangleTable()
{
	// 6.2831998 is a little more than two pi: the extremes are 511 and -511.
	gSin[0] = 0;
	for (int i = 1; i < 256; ++i)
		gSin[i] = static_cast<int>(sin(i * 6.2831998 / 256.0) * 512.0);

	gTan[0] = 0;
	for (int i = 1; i < 33; ++i)
	{
		const float a = static_cast<float>(i) * 6.2831855f * (1.0f / 256.0f);
		float s, c;
		sincosf(a, &s, &c);
		gTan[i] = static_cast<short>(s / c * 8192.0f);
	}
	gTan[32] = 8192;
}

int GetSin(unsigned char deg)
{
	return gSin[deg];
}

int GetCos(unsigned char deg)
{
	return gSin[(deg + 64) & 0xFF];
}

namespace
{

// The smallest index whose tangent reaches a / b (scaled by 8192).
int TangentIndex(long long a, long long b)
{
	const long long k = a * 8192 / b;
	if (k <= 0)
		return 0;

	int c = 0;
	while (c < 32 && gTan[c] < k)
		++c;
	return c;
}

} // namespace

unsigned char GetArktan(int x, int y)
{
	// The vector of zero length points nowhere; straight up is as good as any.
	if (x == 0 && y == 0)
		return 192;

	// Magnitudes in 64 bits: a x 8192 leaves 32 bits for magnitudes from 262144 on.
	const long long ax = std::llabs(static_cast<long long>(x));
	const long long ay = std::llabs(static_cast<long long>(y));
	int result;

	if (x >= 0)
	{
		if (y >= 0)
			result = ax > ay ? 128 + TangentIndex(ay, ax) : 192 - TangentIndex(ax, ay);
		else
			result = ax > ay ? 128 - TangentIndex(ay, ax) : 64 + TangentIndex(ax, ay);
	}
	else
	{
		if (y >= 0)
			result = ax > ay ? 256 - TangentIndex(ay, ax) : 192 + TangentIndex(ax, ay);
		else
			result = ax > ay ? TangentIndex(ay, ax) : 64 - TangentIndex(ax, ay);
	}

	return static_cast<unsigned char>(result & 0xFF);
}
