// A map of the free slots of a fixed pool, one bit a slot, and a state field
// that keeps such a map up to date on every write.
#pragma once

#include <cstdint>

// Bit (slot % 64) of word (slot / 64) is set while the slot is free.
template <int N>
struct FreeSlotBits
{
	std::uint64_t words[(N + 63) / 64];
};

template <int N>
constexpr int FreeSlotWords()
{
	return (N + 63) / 64;
}

// Every slot free; the bits past the last slot stay clear.
template <int N>
constexpr FreeSlotBits<N> AllSlotsFree()
{
	FreeSlotBits<N> bits{};
	for (int w = 0; w < FreeSlotWords<N>(); ++w)
	{
		const int left = N - w * 64;
		bits.words[w] = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
	}
	return bits;
}

template <int N>
void MarkAllSlotsFree(FreeSlotBits<N> &bits)
{
	bits = AllSlotsFree<N>();
}

template <int N>
void MarkSlot(FreeSlotBits<N> &bits, int slot, bool free)
{
	const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
	if (free)
		bits.words[slot >> 6] |= bit;
	else
		bits.words[slot >> 6] &= ~bit;
}

template <int N>
bool IsSlotMarkedFree(const FreeSlotBits<N> &bits, int slot)
{
	return (bits.words[slot >> 6] >> (slot & 63)) & 1;
}

// The first slot marked free at or after `start` (0..N), or -1.
template <int N>
int FirstFreeSlot(const FreeSlotBits<N> &bits, int start)
{
	if (start >= N)
		return -1;
	int w = start >> 6;
	std::uint64_t word = bits.words[w] & (~std::uint64_t{0} << (start & 63));
	for (;;)
	{
		if (word != 0)
			return w * 64 + __builtin_ctzll(word);
		if (++w == FreeSlotWords<N>())
			return -1;
		word = bits.words[w];
	}
}

// A pool record's state: reads as the plain value, and every write tells
// `Note` the field's address and the new value, so that the pool can keep
// its free-slot map exact whoever writes. Same size and layout as T; whole
// records copied with memcpy or memset bypass it, and the pool's owner
// offers a resync for those.
template <typename T, void (*Note)(const void *field, T value)>
struct WatchedState
{
	T value;

	operator T() const
	{
		return value;
	}
	WatchedState &operator=(T v)
	{
		value = v;
		Note(this, v);
		return *this;
	}
	WatchedState &operator|=(T bits)
	{
		return *this = static_cast<T>(value | bits);
	}
	WatchedState &operator&=(T bits)
	{
		return *this = static_cast<T>(value & bits);
	}
};
