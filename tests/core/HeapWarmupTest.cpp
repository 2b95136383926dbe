// The heap warmed ahead of the start-up's textures: blocks of a texture's
// size made after the warm-up lie on pages that are already faulted in.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "HeapWarmup.h"

namespace
{

// How many of the pages under [block, block + size) are resident, read
// without touching them.
size_t ResidentPages(const void *block, size_t size, size_t *pages)
{
	const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
	const uintptr_t first = reinterpret_cast<uintptr_t>(block) / page * page;
	const uintptr_t end = reinterpret_cast<uintptr_t>(block) + size;
	*pages = (end - first + page - 1) / page;
	std::vector<unsigned char> resident(*pages);
	if (mincore(reinterpret_cast<void *>(first), end - first, resident.data()) != 0)
		return 0;
	size_t count = 0;
	for (unsigned char flags : resident)
		count += flags & 1;
	return count;
}

// Six textures of a 320 x 240 sheet at magnification 2, 7.4 MB in all: on a
// fresh heap their pages would fault in as they are written.
TEST(HeapWarmup, TexturesMadeAfterItLieOnPagesFaultedIn)
{
	HeapWarmup warmup(8u << 20);
	if (!warmup.Started())
		GTEST_SKIP() << "this allocator does not keep freed blocks in the heap";
	warmup.Finish();
	EXPECT_FALSE(warmup.Started());
	warmup.Finish(); // a second call does nothing

	const size_t size = 640 * 480 * 4;
	std::vector<void *> textures;
	for (int i = 0; i < 6; ++i)
	{
		void *texture = malloc(size);
		ASSERT_NE(texture, nullptr);
		textures.push_back(texture);
		size_t pages = 0;
		const size_t resident = ResidentPages(texture, size, &pages);
		EXPECT_EQ(resident, pages) << "texture " << i;
	}

	// What the textures left goes back to the system: a block as large as
	// the rest, made next, lies on pages not yet faulted in.
	HeapWarmup::GiveBackUnused();
	const size_t rest = (8u << 20) - textures.size() * size - (256u << 10);
	void *later = malloc(rest);
	ASSERT_NE(later, nullptr);
	size_t pages = 0;
	const size_t resident = ResidentPages(later, rest, &pages);
	EXPECT_LT(resident, pages / 8);
	free(later);
	for (void *texture : textures)
		free(texture);
}

// A warm-up left unfinished is finished when it goes, and sizes it cannot
// serve from the heap warm nothing.
TEST(HeapWarmup, UnfinishedAndOutsizedWarmUpsEndCleanly)
{
	{
		HeapWarmup unfinished(1u << 20);
	}
	HeapWarmup none(0);
	EXPECT_FALSE(none.Started());
	HeapWarmup outsized(size_t(1) << 40);
	EXPECT_FALSE(outsized.Started());
}

} // namespace
