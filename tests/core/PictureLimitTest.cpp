// Pictures whose header states a size above what their kind allows: refused
// before the decoder allocates anything for them, by the decoder and by every
// loader that uses it (sheets into their slots, the tile set, glyph sheets).
//
// This program counts the requests that reach malloc (the decoder library
// allocates through it), so it is a program of its own. Under the sanitizers,
// whose allocators own malloc, the counting is off and only the outcomes are
// checked.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "CoreTestSupport.h"
#include "Draw.h"
#include "Font.h"
#include "Generic.h"
#include "Headless.h"
#include "Main.h"
#include "backends/Platform.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PICTURE_TEST_NO_MALLOC_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PICTURE_TEST_NO_MALLOC_COUNT 1
#endif
#endif

namespace
{
std::atomic<bool> counting{false};
std::atomic<size_t> largest_request{0};
} // namespace

#ifndef PICTURE_TEST_NO_MALLOC_COUNT
extern "C" void *__libc_malloc(size_t size);
extern "C" void *malloc(size_t size)
{
	if (counting.load(std::memory_order_relaxed))
	{
		size_t seen = largest_request.load(std::memory_order_relaxed);
		while (size > seen && !largest_request.compare_exchange_weak(seen, size))
		{
		}
	}
	return __libc_malloc(size);
}
extern "C" void *__libc_realloc(void *block, size_t size);
extern "C" void *realloc(void *block, size_t size)
{
	if (counting.load(std::memory_order_relaxed))
	{
		size_t seen = largest_request.load(std::memory_order_relaxed);
		while (size > seen && !largest_request.compare_exchange_weak(seen, size))
		{
		}
	}
	return __libc_realloc(block, size);
}
constexpr bool kCountsMalloc = true;
#else
constexpr bool kCountsMalloc = false;
#endif

namespace
{

using coretest::Bytes;

// The largest single allocation that `run` made.
template <typename Run>
size_t LargestAllocation(Run run)
{
	largest_request = 0;
	counting = true;
	run();
	counting = false;
	return largest_request;
}

// Nothing of a refused picture may come near the size that it states.
constexpr size_t kSmallAllocation = 1 << 20;

void PutBE32(Bytes *out, uint32_t v)
{
	for (int i = 3; i >= 0; --i)
		out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutLE(Bytes *out, uint32_t v, int bytes)
{
	for (int i = 0; i < bytes; ++i)
		out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutChunk(Bytes *out, const char *type, const Bytes &data)
{
	PutBE32(out, static_cast<uint32_t>(data.size()));
	out->insert(out->end(), type, type + 4);
	out->insert(out->end(), data.begin(), data.end());
	PutBE32(out, 0); // the decoder does not check the CRC
}

// A PNG that states width x height (16-bit RGBA by default) and holds one
// zlib block of a single byte: some 70 bytes.
Bytes PngHeader(uint32_t width, uint32_t height, unsigned char depth = 16, unsigned char colour_type = 6)
{
	Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	Bytes ihdr;
	PutBE32(&ihdr, width);
	PutBE32(&ihdr, height);
	ihdr.insert(ihdr.end(), {depth, colour_type, 0, 0, 0});
	PutChunk(&out, "IHDR", ihdr);
	PutChunk(&out, "IDAT", {0x78, 0x01, 0x01, 0x01, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x01});
	PutChunk(&out, "IEND", {});
	return out;
}

// A 1 x 1 PNG of 8-bit RGB whose IDAT chunk states `length` bytes, of which
// the file holds 12.
Bytes PngLongChunk(uint32_t length)
{
	Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	Bytes ihdr;
	PutBE32(&ihdr, 1);
	PutBE32(&ihdr, 1);
	ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
	PutChunk(&out, "IHDR", ihdr);
	PutBE32(&out, length);
	const char idat[] = "IDAT";
	out.insert(out.end(), idat, idat + 4);
	out.insert(out.end(), {0x78, 0x01, 0x01, 0x04, 0x00, 0xFB, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00});
	return out;
}

// A 24-bit BMP header stating width x height, with no pixel data: 54 bytes.
Bytes BmpHeader(uint32_t width, uint32_t height)
{
	Bytes out = {'B', 'M'};
	PutLE(&out, 54, 4); // file size
	PutLE(&out, 0, 4);
	PutLE(&out, 54, 4); // pixel data offset
	PutLE(&out, 40, 4);
	PutLE(&out, width, 4);
	PutLE(&out, height, 4);
	PutLE(&out, 1, 2);
	PutLE(&out, 24, 2);
	for (int i = 0; i < 6; ++i)
		PutLE(&out, 0, 4);
	return out;
}

Bytes Picture(int width, int height)
{
	return coretest::EncodePng(width, height, 3, coretest::CoordinatePattern(width, height));
}

TEST(PictureLimits, TheDecoderRefusesAStatedSizeAboveTheLimitBeforeAllocating)
{
	const struct
	{
		const char *what;
		Bytes file;
		size_t max_width, max_height;
		bool decoded;
	} cases[] = {
		// 16384 x 16384 pixels of 8 bytes: the decoder would ask for 2 GiB for
		// the inflated rows before it found the data missing.
		{"PNG stating 16384 x 16384 x 64 bits", PngHeader(16384, 16384), BITMAP_MAX_SIDE, BITMAP_MAX_SIDE, false},
		{"PNG stating 16384 x 16384 x 64 bits as a sheet", PngHeader(16384, 16384), BITMAP_SHEET_MAX_WIDTH, BITMAP_SHEET_MAX_HEIGHT, false},
		{"PNG stating 4097 x 1", PngHeader(4097, 1, 8, 2), BITMAP_MAX_SIDE, BITMAP_MAX_SIDE, false},
		// A 54-byte BMP that would decode to 27 MB of black pixels.
		{"BMP stating 3000 x 3000 as a sheet", BmpHeader(3000, 3000), BITMAP_SHEET_MAX_WIDTH, BITMAP_SHEET_MAX_HEIGHT, false},
		{"BMP stating 4097 x 1", BmpHeader(4097, 1), BITMAP_MAX_SIDE, BITMAP_MAX_SIDE, false},
		// A chunk stating 1 GiB: the decoder would grow its data buffer to
		// 2 GiB before it found the bytes missing.
		{"PNG with an IDAT chunk stating 2^30 bytes", PngLongChunk(1u << 30), BITMAP_MAX_SIDE, BITMAP_MAX_SIDE, false},
		{"PNG with an IDAT chunk one byte past the end", PngLongChunk(13), BITMAP_MAX_SIDE, BITMAP_MAX_SIDE, false},
		{"sheet one column too wide", Picture(321, 240), BITMAP_SHEET_MAX_WIDTH, BITMAP_SHEET_MAX_HEIGHT, false},
		{"sheet one row too tall", Picture(320, 241), BITMAP_SHEET_MAX_WIDTH, BITMAP_SHEET_MAX_HEIGHT, false},
		{"sheet at the limit", Picture(320, 240), BITMAP_SHEET_MAX_WIDTH, BITMAP_SHEET_MAX_HEIGHT, true},
		{"tile set one row too tall", Picture(256, 257), BITMAP_TILESET_MAX_WIDTH, BITMAP_TILESET_MAX_HEIGHT, false},
		{"tile set at the limit", Picture(256, 256), BITMAP_TILESET_MAX_WIDTH, BITMAP_TILESET_MAX_HEIGHT, true},
	};
	for (const auto &c : cases)
	{
		size_t width = 0, height = 0;
		unsigned char *pixels = nullptr;
		const size_t largest = LargestAllocation([&] {
			pixels = DecodeBitmap(c.file.data(), c.file.size(), &width, &height, 3, c.max_width, c.max_height);
		});
		EXPECT_EQ(pixels != nullptr, c.decoded) << c.what << ": " << width << " x " << height;
		if (pixels != nullptr)
		{
			EXPECT_LE(width, c.max_width) << c.what;
			EXPECT_LE(height, c.max_height) << c.what;
			FreeBitmap(pixels);
		}
		else if (kCountsMalloc)
		{
			EXPECT_LT(largest, kSmallAllocation) << c.what;
		}
	}
}

TEST(PictureLimits, TheHeaderGivesTheStatedSize)
{
	size_t width = 0, height = 0;
	const Bytes png = PngHeader(16384, 12000);
	ASSERT_TRUE(GetBitmapSize(png.data(), png.size(), &width, &height));
	EXPECT_EQ(width, 16384u);
	EXPECT_EQ(height, 12000u);
	const Bytes bmp = BmpHeader(3000, 7);
	ASSERT_TRUE(GetBitmapSize(bmp.data(), bmp.size(), &width, &height));
	EXPECT_EQ(width, 3000u);
	EXPECT_EQ(height, 7u);
	const Bytes neither(64, 0x42);
	EXPECT_FALSE(GetBitmapSize(neither.data(), neither.size(), &width, &height));
}

class PictureLoaders : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		folder = coretest::MakeModuleFolder("core_picture_limit");
		ASSERT_FALSE(folder.empty());
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		ASSERT_TRUE(StartDirectDraw("picture limit test", 320, 240, 0));
		started = true;
	}

	void TearDown() override
	{
		if (started)
			EndDirectDraw();
	}

	std::string SheetPath(const std::string &name) const
	{
		return folder + "/data/" + name + ".qbm";
	}

	bool WriteSheet(const std::string &name, const Bytes &picture) const
	{
		return coretest::WriteFile(SheetPath(name), coretest::WithEndMark(picture));
	}

	std::vector<std::string> LogLines() const
	{
		return coretest::Lines(coretest::ReadText(folder + "/error.log"));
	}

	std::string folder;
	bool started = false;
};

TEST_F(PictureLoaders, ASheetAboveItsSlotsLimitIsRefusedAndTheOldPictureKept)
{
	ASSERT_TRUE(coretest::WriteSheet("Good", 8, 8));
	ASSERT_TRUE(WriteSheet("Huge", PngHeader(16384, 16384)));
	ASSERT_TRUE(WriteSheet("Flat", BmpHeader(3000, 3000)));
	ASSERT_TRUE(WriteSheet("Wide", Picture(321, 16)));
	ASSERT_TRUE(WriteSheet("Screen", Picture(320, 240)));
	ASSERT_TRUE(WriteSheet("Tiles", Picture(256, 256)));
	ASSERT_TRUE(WriteSheet("TallTiles", Picture(256, 257)));
	ASSERT_TRUE(MakeSurface_File("Good", SURF_NPC_STAGE_1));
	ASSERT_TRUE(MakeSurface_Generic(256, 256, SURF_TILESET, false, false));

	const struct
	{
		const char *name;
		int slot;
		bool reload;
		bool loaded;
	} cases[] = {
		{"Huge", SURF_TITLE, false, false},
		{"Flat", SURF_TITLE, false, false},
		{"Wide", SURF_TITLE, false, false},
		{"Huge", SURF_NPC_STAGE_1, true, false},
		{"Flat", SURF_NPC_STAGE_1, true, false},
		{"Wide", SURF_NPC_STAGE_1, true, false},
		// The tile set's slot takes at most 256 x 256, the other slots 320 x 240.
		{"Screen", SURF_TILESET, true, false},
		{"TallTiles", SURF_TILESET, true, false},
		{"Tiles", SURF_TILESET, true, true},
		{"Screen", SURF_NPC_STAGE_1, true, true},
	};
	std::vector<std::string> expected;
	for (const auto &c : cases)
	{
		RenderBackend_Surface *const before = GetSurface(c.slot);
		const headless::Pixel pixel = before != nullptr ? headless::SurfacePixel(before, 3, 2) : headless::Pixel{};
		const std::string name = before != nullptr ? GetSurfaceMetadata(c.slot)->name : "";
		bool loaded = false;
		const size_t largest = LargestAllocation([&] { loaded = c.reload ? ReloadBitmap_File(c.name, c.slot) : MakeSurface_File(c.name, c.slot); });
		EXPECT_EQ(loaded, c.loaded) << c.name << " into " << c.slot;
		EXPECT_EQ(GetSurface(c.slot), before) << c.name << " into " << c.slot;
		if (c.loaded)
			continue;
		if (kCountsMalloc)
		{
			EXPECT_LT(largest, kSmallAllocation) << c.name << " into " << c.slot;
		}
		expected.push_back(SheetPath(c.name) + ",1");
		EXPECT_EQ(LogLines(), expected) << c.name << " into " << c.slot;
		if (c.reload)
		{
			// The refused sheet left the slot's picture and its name alone.
			EXPECT_EQ(headless::SurfacePixel(GetSurface(c.slot), 3, 2), pixel) << c.name;
			EXPECT_EQ(GetSurfaceMetadata(c.slot)->name, name) << c.name;
		}
	}
	EXPECT_EQ(GetSurface(SURF_TITLE), nullptr);
	EXPECT_STREQ(GetSurfaceMetadata(SURF_TILESET)->name, "Tiles");
}

TEST_F(PictureLoaders, AGlyphSheetAboveTheLimitRefusesTheFont)
{
	// Metrics of one 6 x 12 glyph, which any of these sheets would hold.
	const Bytes metrics = {0, 6, 0, 12, 0, 1, 0, 'A', 0, 6};
	ASSERT_TRUE(coretest::WriteFile(folder + "/font.dat", metrics));
	const struct
	{
		const char *what;
		Bytes sheet;
		bool loaded;
	} cases[] = {
		{"PNG stating 16384 x 16384 x 64 bits", PngHeader(16384, 16384), false},
		{"BMP stating 3000 x 3000", BmpHeader(3000, 3000), false},
		{"2049 columns", coretest::EncodePng(2049, 12, 1, Bytes(2049 * 12, 255)), false},
		{"2048 columns", coretest::EncodePng(2048, 12, 1, Bytes(2048 * 12, 255)), true},
	};
	for (const auto &c : cases)
	{
		ASSERT_TRUE(coretest::WriteFile(folder + "/font.png", c.sheet));
		Font *font = nullptr;
		const size_t largest = LargestAllocation([&] { font = LoadBitmapFont((folder + "/font.png").c_str(), (folder + "/font.dat").c_str()); });
		EXPECT_EQ(font != nullptr, c.loaded) << c.what;
		if (!c.loaded && kCountsMalloc)
		{
			EXPECT_LT(largest, kSmallAllocation) << c.what;
		}
		UnloadFont(font);
	}
}

} // namespace
