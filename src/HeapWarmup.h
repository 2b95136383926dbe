// Warming the heap ahead of the start-up's textures.
#pragma once

#include <cstddef>
#include <thread>

// A texture is written in full when it is made, so on fresh memory each of
// its pages faults in on the main thread, which is most of what making it
// costs. A warm-up has a worker thread fault in a block of the heap while the
// main thread opens the window and shows the loading picture, then frees the
// block back to the heap, where the textures made next are carved from it;
// what they leave is given back to the system once they are made.
//
// It needs an allocator that serves blocks of a few megabytes from the heap
// and keeps what is freed there: the C library's, told so when the warm-up
// starts (for the rest of the run). Under a sanitizer's allocator, or when
// the block or the thread cannot be had, nothing is warmed and the textures
// fault in as before.
class HeapWarmup
{
public:
	explicit HeapWarmup(size_t bytes);
	~HeapWarmup();
	HeapWarmup(const HeapWarmup &) = delete;
	HeapWarmup &operator=(const HeapWarmup &) = delete;

	// Whether a block is being warmed (until Finish).
	bool Started() const
	{
		return block != nullptr;
	}
	// Waits for the worker and frees the block into the heap; later calls do
	// nothing.
	void Finish();
	// Gives what the textures left of a warm-up's block back to the system,
	// once they are made; nothing without a warm-up.
	static void GiveBackUnused();

private:
	unsigned char *block = nullptr;
	std::thread worker;
};
