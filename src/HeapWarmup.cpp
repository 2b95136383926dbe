#include "HeapWarmup.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_WARMUP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_WARMUP_SANITIZED 1
#endif

// From a warm-up's start on, blocks up to this size come from the heap rather
// than from mappings of their own (fresh memory each time, given back when
// freed), and the heap's top is not given back below it either.
constexpr size_t kHeapBlockLimit = 32u << 20;

// Whether a warm-up has started.
bool heap_kept;

// Keeps blocks of up to kHeapBlockLimit bytes in the heap; false when the
// allocator cannot be told to.
bool KeepBlocksInHeap()
{
#if defined(__GLIBC__) && !defined(HEAP_WARMUP_SANITIZED)
	const int limit = static_cast<int>(kHeapBlockLimit);
	return mallopt(M_MMAP_THRESHOLD, limit) == 1 && mallopt(M_TRIM_THRESHOLD, limit) == 1;
#else
	return false;
#endif
}

void TouchPages(unsigned char *block, size_t size)
{
	const long page = sysconf(_SC_PAGESIZE);
	const size_t step = page > 0 ? static_cast<size_t>(page) : 4096;
	volatile unsigned char *bytes = block;
	for (size_t at = 0; at < size; at += step)
		bytes[at] = 0;
}

} // namespace

HeapWarmup::HeapWarmup(size_t bytes)
{
	if (bytes == 0 || bytes > kHeapBlockLimit || !KeepBlocksInHeap())
		return;
	heap_kept = true;
	block = static_cast<unsigned char *>(malloc(bytes));
	if (block == nullptr)
		return;
	try
	{
		worker = std::thread(TouchPages, block, bytes);
	}
	catch (const std::system_error &)
	{
		free(block);
		block = nullptr;
	}
}

HeapWarmup::~HeapWarmup()
{
	Finish();
}

void HeapWarmup::Finish()
{
	if (block == nullptr)
		return;
	worker.join();
	free(block);
	block = nullptr;
}

void HeapWarmup::GiveBackUnused()
{
	if (!heap_kept)
		return;
	heap_kept = false;
#if defined(__GLIBC__)
	malloc_trim(0);
#endif
}
