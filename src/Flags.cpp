/*
 * Packs two sets of flags eight to a byte and sends each set, cut and test through shared bit
 * helpers that check the number against the size of its array.
 */
#include "Flags.h"

#include <cstring>

unsigned char gFlagNPC[NPC_FLAG_COUNT / 8];
unsigned char gSkipFlag[SKIP_FLAG_COUNT / 8];

namespace
{
void SetBit(unsigned char *bits, long count, long n)
{
	// Flag 19 is bit 3 of byte 2, so its mask is 0x08.
	if (n >= 0 && n < count)
		bits[n / 8] |= static_cast<unsigned char>(1u << (n % 8));
}

void CutBit(unsigned char *bits, long count, long n)
{
	if (n >= 0 && n < count)
		bits[n / 8] &= static_cast<unsigned char>(~(1u << (n % 8)));
}

bool GetBit(const unsigned char *bits, long count, long n)
{
	// The range test comes first, so a bad number stops the expression before the array is read.
	return n >= 0 && n < count && (bits[n / 8] & (1u << (n % 8))) != 0;
}
} // namespace

void InitFlags()
{
	memset(gFlagNPC, 0, sizeof(gFlagNPC));
}

void InitSkipFlags()
{
	memset(gSkipFlag, 0, sizeof(gSkipFlag));
}

void SetNPCFlag(long n)
{
	SetBit(gFlagNPC, NPC_FLAG_COUNT, n);
}

void CutNPCFlag(long n)
{
	CutBit(gFlagNPC, NPC_FLAG_COUNT, n);
}

bool GetNPCFlag(long n)
{
	return GetBit(gFlagNPC, NPC_FLAG_COUNT, n);
}

void SetSkipFlag(long n)
{
	SetBit(gSkipFlag, SKIP_FLAG_COUNT, n);
}

void CutSkipFlag(long n)
{
	CutBit(gSkipFlag, SKIP_FLAG_COUNT, n);
}

bool GetSkipFlag(long n)
{
	return GetBit(gSkipFlag, SKIP_FLAG_COUNT, n);
}
