// The generated embedded-resource table: its rows in order, and the bytes
// each row embeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>

#include "Resource.h"
#include "ToolCommon.h"

namespace
{

struct ROW
{
	const char *type;
	const char *name;
};

// The order matters as well as the content, because later tests address rows by position: 0 to 17
// are the bitmaps, 21 to 62 the songs. A row added or removed ahead of them shifts those ranges,
// so the loop bounds must change with it.
const ROW kExpectedRows[] = {
	{"BITMAP", "CREDIT01"}, {"BITMAP", "CREDIT02"}, {"BITMAP", "CREDIT03"}, {"BITMAP", "CREDIT04"}, {"BITMAP", "CREDIT05"},
	{"BITMAP", "CREDIT06"}, {"BITMAP", "CREDIT07"}, {"BITMAP", "CREDIT08"}, {"BITMAP", "CREDIT09"}, {"BITMAP", "CREDIT10"},
	{"BITMAP", "CREDIT11"}, {"BITMAP", "CREDIT12"}, {"BITMAP", "CREDIT14"}, {"BITMAP", "CREDIT15"}, {"BITMAP", "CREDIT16"},
	{"BITMAP", "CREDIT17"}, {"BITMAP", "CREDIT18"}, {"BITMAP", "TAMSK"},
	{"CURSOR", "CURSOR_ZUB"}, {"CURSOR", "CURSOR_NORMAL"},
	{"ICON", "ICON_MINI"},
	{"MLC", "ABYSS"}, {"MLC", "ALLY"}, {"MLC", "BREAKDOWN"}, {"MLC", "CLIFF"}, {"MLC", "DEEPCAVE"}, {"MLC", "ELEGY"},
	{"MLC", "EMBER"}, {"MLC", "FALLDOWN"}, {"MLC", "FANFARE1"}, {"MLC", "FANFARE2"}, {"MLC", "FANFARE3"}, {"MLC", "FINALE"},
	{"MLC", "FLIGHT"}, {"MLC", "GAMEOVER"}, {"MLC", "GRANDEUR"}, {"MLC", "GRAVES"}, {"MLC", "HARVEST"}, {"MLC", "HEARTBEAT"},
	{"MLC", "HUSH"}, {"MLC", "LEDGE"}, {"MLC", "LIVELY"}, {"MLC", "MANOR"}, {"MLC", "MANOR2"}, {"MLC", "MEADOW"},
	{"MLC", "MISCHIEF"}, {"MLC", "MISCHIEF2"}, {"MLC", "ORBIT"}, {"MLC", "PALE"}, {"MLC", "RAMBLE"}, {"MLC", "RAMPAGE"},
	{"MLC", "SAFETY"}, {"MLC", "SAGE"}, {"MLC", "SHAMBLE"}, {"MLC", "SHOWDOWN"}, {"MLC", "SHOWDOWN3"}, {"MLC", "SIGNAL"},
	{"MLC", "TIDE"}, {"MLC", "TORRENT"}, {"MLC", "VILLAGE"}, {"MLC", "WARDEN"}, {"MLC", "WARREN"}, {"MLC", "XXXX"},
	{"WAVE", "WAVE100"},
	{"DUMMY", "DUMMY"}};
constexpr size_t kExpectedCount = sizeof(kExpectedRows) / sizeof(kExpectedRows[0]);

// Scans from the front, so the first matching row wins. Returns null when no row has both strings,
// hence callers assert the result before reading through it.
const RESOURCE_ROW *Row(const char *type, const char *name)
{
	for (size_t i = 0; i < gResourceTableCount; ++i)
		if (strcmp(gResourceTable[i].type, type) == 0 && strcmp(gResourceTable[i].name, name) == 0)
			return &gResourceTable[i];
	return nullptr;
}

// Assembles a little-endian number by starting at the highest byte and shifting down: the bytes 36
// 01 (hex) give 1, then 1 << 8 | 0x36 = 310. The result holds at most 4 bytes.
uint32_t LE(const unsigned char *p, int bytes)
{
	uint32_t v = 0;
	for (int i = bytes - 1; i >= 0; --i)
		v = v << 8 | p[i];
	return v;
}

TEST(ResourceTable, HasTheRowsInTableOrderEndingWithDummy)
{
	// A literal count, so that a row dropped from both the table and the list above still fails.
	ASSERT_EQ(kExpectedCount, 65u);
	// Must stop the test on a mismatch: the loop below indexes both arrays with one bound.
	ASSERT_EQ(gResourceTableCount, kExpectedCount);
	for (size_t i = 0; i < kExpectedCount; ++i)
	{
		EXPECT_STREQ(gResourceTable[i].type, kExpectedRows[i].type) << "row " << i;
		EXPECT_STREQ(gResourceTable[i].name, kExpectedRows[i].name) << "row " << i;
	}
	// The closing row carries no bytes at all, only its type and name.
	const RESOURCE_ROW &last = gResourceTable[gResourceTableCount - 1];
	EXPECT_EQ(last.data, nullptr);
	EXPECT_EQ(last.size, 0u);
}

// The embedded bytes are exactly the built files (the escaping of the
// generated source loses nothing).
TEST(ResourceTable, EmbedsTheBuiltFilesByteForByte)
{
	const struct
	{
		const char *type, *name, *file;
	} files[] = {
		{"BITMAP", "CREDIT01", "BITMAP/CREDIT01.bmp"},
		{"BITMAP", "CREDIT18", "BITMAP/CREDIT18.bmp"},
		{"BITMAP", "TAMSK", "BITMAP/TAMSK.bmp"},
		{"CURSOR", "CURSOR_NORMAL", "CURSOR/CURSOR_NORMAL.png"},
		{"ICON", "ICON_MINI", "ICON/ICON_MINI.png"},
		{"WAVE", "WAVE100", "WAVE/WAVE100.bin"},
	};
	for (const auto &f : files)
	{
		std::vector<unsigned char> bytes;
		ASSERT_TRUE(ReadWholeFile(std::string(TOOLS_TEST_RESOURCE_DIR) + "/" + f.file, &bytes)) << f.file;
		const RESOURCE_ROW *row = Row(f.type, f.name);
		ASSERT_NE(row, nullptr);
		// Equal sizes are required before the memcmp, which would otherwise read past the shorter
		// buffer.
		ASSERT_EQ(row->size, bytes.size()) << f.name;
		EXPECT_EQ(0, memcmp(row->data, bytes.data(), bytes.size())) << f.name;
	}
}

TEST(ResourceTable, BitmapsAreUncompressed24BitBmpOfTheirSize)
{
	for (size_t i = 0; i < 18; ++i)
	{
		const RESOURCE_ROW &row = gResourceTable[i];
		const bool logo = strcmp(row.name, "TAMSK") == 0;
		// A BMP file header (14 bytes) plus the basic info header (40) makes 54, which covers
		// every fixed offset read below.
		ASSERT_GE(row.size, 54u) << row.name;
		const unsigned char *b = row.data;
		EXPECT_EQ(b[0], 'B');
		EXPECT_EQ(b[1], 'M');
		EXPECT_EQ(LE(b + 2, 4), row.size) << row.name;
		EXPECT_EQ((int32_t)LE(b + 18, 4), 160) << row.name;
		// BMP heights are signed, and a negative one marks rows stored top-down. Read as signed,
		// -240 fails here, so only bottom-up pictures pass.
		EXPECT_EQ((int32_t)LE(b + 22, 4), logo ? 16 : 240) << row.name;
		EXPECT_EQ(LE(b + 28, 2), 24u) << row.name;
		EXPECT_EQ(LE(b + 30, 4), 0u) << row.name << " is compressed";

		int w, h, n;
		// Asking for 3 channels fixes the stride at 3 bytes a pixel, whatever channel count is
		// reported in n.
		unsigned char *pixels = stbi_load_from_memory(row.data, (int)row.size, &w, &h, &n, 3);
		ASSERT_NE(pixels, nullptr) << row.name;
		if (!logo)
		{
			// A credit picture is shown whole: no transparent holes.
			size_t black = 0;
			for (size_t p = 0; p < (size_t)w * (size_t)h; ++p)
				black += pixels[p * 3] == 0 && pixels[p * 3 + 1] == 0 && pixels[p * 3 + 2] == 0;
			EXPECT_EQ(black, 0u) << row.name;
		}
		stbi_image_free(pixels);
	}
}

TEST(ResourceTable, CursorsAndIconArePngOfTheirSize)
{
	const struct
	{
		const char *type, *name;
		int size;
		bool needs_alpha;
	} images[] = {
		{"CURSOR", "CURSOR_ZUB", 32, true},
		{"CURSOR", "CURSOR_NORMAL", 32, true},
		{"ICON", "ICON_MINI", 64, false},
	};
	for (const auto &image : images)
	{
		const RESOURCE_ROW *row = Row(image.type, image.name);
		ASSERT_NE(row, nullptr);
		// Ensures the 8 signature bytes can be compared without running off the row.
		ASSERT_GT(row->size, 8u);
		EXPECT_EQ(0, memcmp(row->data, "\x89PNG\r\n\x1a\n", 8)) << image.name;
		int w, h, n;
		// Forcing 4 channels gives a picture without alpha an alpha of 255, so an opaque icon
		// still counts as solid.
		unsigned char *pixels = stbi_load_from_memory(row->data, (int)row->size, &w, &h, &n, 4);
		ASSERT_NE(pixels, nullptr) << image.name;
		EXPECT_EQ(w, image.size);
		EXPECT_EQ(h, image.size);
		// Partly transparent pixels count as neither clear nor solid.
		size_t clear = 0, solid = 0;
		for (size_t p = 0; p < (size_t)w * (size_t)h; ++p)
		{
			clear += pixels[p * 4 + 3] == 0;
			solid += pixels[p * 4 + 3] == 255;
		}
		stbi_image_free(pixels);
		EXPECT_GT(solid, 0u) << image.name;
		if (image.needs_alpha)
		{
			EXPECT_GT(clear, 0u) << image.name << " has no transparent pixels";
		}
	}
}

TEST(ResourceTable, WaveTableAndSongs)
{
	const RESOURCE_ROW *wave = Row("WAVE", "WAVE100");
	ASSERT_NE(wave, nullptr);
	EXPECT_EQ(wave->size, 25600u);
	// Every one of the 100 waveforms sounds, leaves headroom, and is carried by
	// its fundamental (at least half of its energy), which keeps its pitch in
	// the decimated voices of the high octaves.
	const double pi = 3.14159265358979323846;
	// The size is tested again because the EXPECT above does not stop the test; 100 waveforms of
	// 256 samples fill exactly 25600 bytes.
	for (size_t w = 0; w < 100 && wave->size == 25600u; ++w)
	{
		// Each starts at the opposite end of the signed byte range, so the first sample replaces
		// both.
		int lo = 127, hi = -128;
		double c = 0, sn = 0, energy = 0;
		for (size_t i = 0; i < 256; ++i)
		{
			// Samples are signed, so a stored byte of 0xFF counts as -1, not 255.
			const int s = (signed char)wave->data[w * 256 + i];
			lo = std::min(lo, s);
			hi = std::max(hi, s);
			// Correlates the waveform with one cosine and one sine cycle over its 256 samples;
			// using both makes the result independent of phase.
			c += s * std::cos(2 * pi * i / 256.0);
			sn += s * std::sin(2 * pi * i / 256.0);
			energy += double(s) * s;
		}
		EXPECT_GT(hi - lo, 64) << "waveform " << w;
		EXPECT_LE(std::max(hi, -lo), 120) << "waveform " << w;
		// Scales the correlation to the same units as energy. A pure sine of amplitude A gives sn
		// = 128A, so this is 2 * (128A)^2 / 256 = 128A^2, equal to its energy and a ratio of 1.
		const double fundamental = 2 * (c * c + sn * sn) / 256.0;
		EXPECT_GE(fundamental / energy, 0.49) << "waveform " << w;
	}
	// Every song row holds a compiled song, at least its header.
	for (size_t i = 21; i < 63; ++i)
	{
		// Ties the fixed range to the song type, so shifted rows are reported here.
		EXPECT_STREQ(gResourceTable[i].type, "MLC");
		EXPECT_NE(gResourceTable[i].data, nullptr) << gResourceTable[i].name;
		EXPECT_GE(gResourceTable[i].size, 114u) << gResourceTable[i].name;
	}
}

} // namespace
