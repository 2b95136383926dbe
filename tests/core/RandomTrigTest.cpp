// The random generator and the sine and arctangent tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "CoreTestSupport.h"
#include "MyRandom.h"
#include "Triangle.h"

namespace
{

// The generator's outputs from state 1: the sequence the whole game's
// randomness (and every recorded demo) depends on.
const int kSequenceFromOne[6] = {41, 18467, 6334, 26500, 19169, 15724};

TEST(Random, SeedOneGivesTheKnownSequence)
{
	msvc_srand(1);
	for (int expected : kSequenceFromOne)
		EXPECT_EQ(msvc_rand(), expected);
}

TEST(Random, ValuesStayWithinFifteenBits)
{
	msvc_srand(0xDEADBEEF);
	for (int i = 0; i < 10000; ++i)
	{
		const int value = msvc_rand();
		ASSERT_GE(value, 0);
		ASSERT_LE(value, 32767);
	}
}

// Random draws exactly once and maps the draw d to min + d mod (max - min + 1).
struct RandomCase
{
	int min;
	int max;
	int low; // the range after a swap
	int high;
};

class RandomRange : public testing::TestWithParam<RandomCase>
{
};

TEST_P(RandomRange, DrawsOnceAndMapsTheDrawIntoTheRange)
{
	const RandomCase c = GetParam();
	for (unsigned int seed = 1; seed < 200; ++seed)
	{
		msvc_srand(seed);
		const int draw = msvc_rand();
		const int following = msvc_rand();

		msvc_srand(seed);
		const int value = Random(c.min, c.max);
		EXPECT_EQ(value, c.low + draw % (c.high - c.low + 1)) << "seed " << seed;
		// Exactly one draw was taken.
		EXPECT_EQ(msvc_rand(), following) << "seed " << seed;
	}
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange,
	testing::Values(
		RandomCase{5, 5, 5, 5}, // a single value still advances the generator
		RandomCase{0, 1, 0, 1},
		RandomCase{-3, 3, -3, 3},
		RandomCase{-10, -4, -10, -4},
		RandomCase{80, 100, 80, 100},
		RandomCase{10, 3, 3, 10}, // max below min: swapped, still one draw
		RandomCase{0, -1, -1, 0}),
	[](const testing::TestParamInfo<RandomCase> &info) {
		return "from_" + coretest::NamePart(info.param.min) + "_to_" + coretest::NamePart(info.param.max);
	});

TEST(Random, BothEndsAreReached)
{
	msvc_srand(7);
	bool low = false;
	bool high = false;
	for (int i = 0; i < 1000; ++i)
	{
		const int value = Random(-2, 2);
		ASSERT_GE(value, -2);
		ASSERT_LE(value, 2);
		low = low || value == -2;
		high = high || value == 2;
	}
	EXPECT_TRUE(low);
	EXPECT_TRUE(high);
}

TEST(Random, WholeIntRangeDoesNotTrap)
{
	msvc_srand(3);
	const int draw = msvc_rand();
	msvc_srand(3);
	// max - min + 1 wraps to 0 here; the draw still lands in range.
	const int value = Random(INT_MIN, INT_MAX);
	EXPECT_EQ(value, INT_MIN + draw);
}

class Trigonometry : public testing::Test
{
protected:
	void SetUp() override
	{
		InitTriangleTable();
	}
};

TEST_F(Trigonometry, SineExtremesAndZeros)
{
	EXPECT_EQ(gSin[0], 0);
	EXPECT_EQ(gSin[64], 511);
	EXPECT_EQ(gSin[128], 0);
	EXPECT_EQ(gSin[192], -511);
	EXPECT_EQ(gSin[32], 362);
	EXPECT_EQ(gSin[154], -305); // -304 with two pi itself

	int highest = INT_MIN;
	int lowest = INT_MAX;
	for (int value : gSin)
	{
		highest = std::max(highest, value);
		lowest = std::min(lowest, value);
	}
	EXPECT_EQ(highest, 511);
	EXPECT_EQ(lowest, -511);
}

TEST_F(Trigonometry, SineFollowsTheAngleConvention)
{
	// Down (64) is positive y; the first half turn is non-negative.
	for (int i = 1; i < 128; ++i)
		EXPECT_GT(gSin[i], 0) << i;
	for (int i = 129; i < 256; ++i)
		EXPECT_LT(gSin[i], 0) << i;
	for (int i = 0; i < 256; ++i)
		EXPECT_EQ(GetSin(static_cast<unsigned char>(i)), gSin[i]);
}

TEST_F(Trigonometry, CosineIsTheSineAQuarterTurnOn)
{
	EXPECT_EQ(GetCos(0), 511);
	EXPECT_EQ(GetCos(64), 0);
	EXPECT_EQ(GetCos(128), -511);
	EXPECT_EQ(GetCos(192), 0);
	// Wraps around the end of the table.
	EXPECT_EQ(GetCos(200), gSin[8]);
	EXPECT_EQ(GetCos(255), gSin[63]);
	EXPECT_EQ(GetCos(191), gSin[255]);
}

TEST_F(Trigonometry, TangentTable)
{
	EXPECT_EQ(gTan[0], 0);
	EXPECT_EQ(gTan[16], 3393);
	EXPECT_EQ(gTan[31], 7799);
	EXPECT_EQ(gTan[32], 8192);
	for (int i = 1; i <= 32; ++i)
		EXPECT_GT(gTan[i], gTan[i - 1]) << i;
}

struct ArktanCase
{
	int x;
	int y;
	int angle;
};

class Arktan : public testing::TestWithParam<ArktanCase>
{
protected:
	void SetUp() override
	{
		InitTriangleTable();
	}
};

std::string ArktanName(const testing::TestParamInfo<ArktanCase> &info)
{
	return "x_" + coretest::NamePart(info.param.x) + "_y_" + coretest::NamePart(info.param.y);
}

TEST_P(Arktan, AngleOfTheNegatedVector)
{
	const ArktanCase c = GetParam();
	EXPECT_EQ(GetArktan(c.x, c.y), c.angle) << "(" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Axes, Arktan,
	testing::Values(
		ArktanCase{100, 0, 128},
		ArktanCase{-100, 0, 0},
		ArktanCase{0, 100, 192},
		ArktanCase{0, -100, 64}),
	ArktanName);

INSTANTIATE_TEST_SUITE_P(Diagonals, Arktan,
	testing::Values(
		ArktanCase{-100, -100, 32},
		ArktanCase{100, 100, 160},
		ArktanCase{100, -100, 96},
		ArktanCase{-100, 100, 224}),
	ArktanName);

// One vector in each octant, with a ratio of 1 : 2 (tangent index 19).
INSTANTIATE_TEST_SUITE_P(Octants, Arktan,
	testing::Values(
		ArktanCase{100, 50, 147},
		ArktanCase{50, 100, 173},
		ArktanCase{100, -50, 109},
		ArktanCase{50, -100, 83},
		ArktanCase{-100, 50, 237},
		ArktanCase{-50, 100, 211},
		ArktanCase{-100, -50, 19},
		ArktanCase{-50, -100, 45}),
	ArktanName);

// The zero vector, and magnitudes where a x 8192 no longer fits 32 bits.
INSTANTIATE_TEST_SUITE_P(Extremes, Arktan,
	testing::Values(
		ArktanCase{0, 0, 192},
		ArktanCase{600000, 300000, 147},
		ArktanCase{-300000, -600000, 45},
		ArktanCase{262145, 262144, 160},
		ArktanCase{INT_MAX, INT_MAX, 160},
		ArktanCase{INT_MIN, 0, 0},
		ArktanCase{0, INT_MIN, 64},
		ArktanCase{INT_MIN, INT_MIN, 32},
		ArktanCase{INT_MAX, INT_MIN, 96}),
	ArktanName);

TEST(ArktanProperty, WithinOneStepOfTheTrueAngle)
{
	InitTriangleTable();
	const double pi = std::acos(-1.0);
	for (int scale : {1, 1000})
	{
		for (int x = -200; x <= 200; x += 3)
		{
			for (int y = -200; y <= 200; y += 7)
			{
				if (x == 0 && y == 0)
					continue;
				const double exact = std::fmod(std::atan2(-static_cast<double>(y), -static_cast<double>(x)) * 128.0 / pi + 256.0, 256.0);
				double distance = std::fabs(GetArktan(x * scale, y * scale) - exact);
				distance = std::min(distance, 256.0 - distance);
				EXPECT_LE(distance, 1.0) << "(" << x * scale << ", " << y * scale << ")";
			}
		}
	}
}

} // namespace
