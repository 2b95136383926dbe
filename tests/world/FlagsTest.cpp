// Event and skip flags: their bit layout, independence within a byte, and
// numbers outside the ranges (scripts can pass up to 9999).
#include <gtest/gtest.h>

#include "Flags.h"

namespace
{

TEST(Flags, EventFlagsSitInTheirBytesBit)
{
	InitFlags();
	SetNPCFlag(9);
	EXPECT_EQ(gFlagNPC[1], 0x02);
	SetNPCFlag(7999);
	EXPECT_EQ(gFlagNPC[999], 0x80);
	SetNPCFlag(8); // same byte as 9
	SetNPCFlag(9); // twice changes nothing
	EXPECT_EQ(gFlagNPC[1], 0x03);
	CutNPCFlag(10); // already clear
	EXPECT_EQ(gFlagNPC[1], 0x03);
	CutNPCFlag(8);
	EXPECT_EQ(gFlagNPC[1], 0x02);
	EXPECT_TRUE(GetNPCFlag(9));
	EXPECT_FALSE(GetNPCFlag(8));
	InitFlags();
	EXPECT_FALSE(GetNPCFlag(9));
	EXPECT_FALSE(GetNPCFlag(7999));
}

TEST(Flags, NumbersOutsideTheRangesAreIgnored)
{
	InitFlags();
	InitSkipFlags();
	for (long n : {-1L, 8000L, 9999L})
	{
		SetNPCFlag(n);
		EXPECT_FALSE(GetNPCFlag(n)) << n;
	}
	for (long n : {-1L, 64L, 9999L})
	{
		SetSkipFlag(n);
		EXPECT_FALSE(GetSkipFlag(n)) << n;
	}
	for (unsigned char byte : gFlagNPC)
		EXPECT_EQ(byte, 0);
	for (unsigned char byte : gSkipFlag)
		EXPECT_EQ(byte, 0);
}

TEST(Flags, SkipFlagsAreSeparateFromEventFlags)
{
	InitFlags();
	InitSkipFlags();
	SetSkipFlag(63);
	EXPECT_EQ(gSkipFlag[7], 0x80);
	EXPECT_TRUE(GetSkipFlag(63));
	EXPECT_FALSE(GetNPCFlag(63));
	CutSkipFlag(63);
	EXPECT_FALSE(GetSkipFlag(63));
}

} // namespace
