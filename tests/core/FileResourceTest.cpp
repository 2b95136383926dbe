// File helpers, the small helpers next to the sheet loader, and the table of
// embedded files.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Bitmap.h"
#include "Common.h"
#include "CoreTestSupport.h"
#include "DataFormats.h"
#include "File.h"
#include "Generic.h"
#include "Headless.h"
#include "Main.h"
#include "Resource.h"

namespace
{

using coretest::Bytes;

// Fixture for the tests that need real files. Each test starts from reset headless state with its
// own module folder path in `folder`, and writes there whatever files it reads.
class FileHelpers : public testing::Test
{
protected:
	// The fatal assertion keeps the test body from running when no folder could be made; otherwise
	// paths such as `folder + "/bytes.bin"` would point at the root directory.
	void SetUp() override
	{
		headless::Reset();
		folder = coretest::MakeModuleFolder("core_file_helpers");
		ASSERT_FALSE(folder.empty());
	}

	// Opens a file holding `bytes` for binary reading.
	FILE *OpenBytes(const Bytes &bytes)
	{
		// Every call reuses this one name, so a second call replaces the earlier bytes; close the
		// earlier handle first.
		const std::string path = folder + "/bytes.bin";
		// EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
		// used in a function that returns a handle.
		EXPECT_TRUE(coretest::WriteFile(path, bytes));
		// The result may be null, so each test checks it before reading and closes it afterwards.
		return fopen(path.c_str(), "rb");
	}

	std::string folder;
};

TEST_F(FileHelpers, AllOnesReadAsMinusOneOrUnsigned)
{
	// Twelve bytes feed reads of 4, 2, 2 and 4. The 32-bit readers give a signed -1, while the
	// 16-bit ones do not extend the sign and give 65535.
	FILE *file = OpenBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(File_ReadLE32(file), -1);
	EXPECT_EQ(File_ReadLE16(file), 65535);
	EXPECT_EQ(File_ReadBE16(file), 65535);
	EXPECT_EQ(File_ReadBE32(file), -1);
	fclose(file);
}

TEST_F(FileHelpers, ByteOrderAndSignExtension)
{
	// The reads share one file position, so their order must follow this layout: 4, 4, 2, 2 and 4
	// bytes, sixteen in all. CD AB read low byte first gives 0xABCD.
	FILE *file = OpenBytes({0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0x80, 0x12, 0x34, 0xCD, 0xAB, 0x80, 0x00, 0x00, 0x01});
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(File_ReadLE32(file), 0x12345678L);
	EXPECT_EQ(File_ReadLE32(file), static_cast<long>(INT_MIN)); // sign-extended, not 2147483648
	EXPECT_EQ(File_ReadBE16(file), 0x1234);
	EXPECT_EQ(File_ReadLE16(file), 0xABCD);
	// The cast goes through int so that the expected value turns negative (-2147483647) before it
	// widens; straight to a 64-bit long it would stay 2147483649.
	EXPECT_EQ(File_ReadBE32(file), static_cast<long>(static_cast<int>(0x80000001u)));
	fclose(file);
}

TEST_F(FileHelpers, BytesPastTheEndReadAsZero)
{
	// The first read is one byte short: 01 02 03 and a zero for the missing top byte give
	// 0x00030201. The later reads start at the end and give 0.
	FILE *file = OpenBytes({0x01, 0x02, 0x03});
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(File_ReadLE32(file), 0x030201L);
	EXPECT_EQ(File_ReadLE16(file), 0);
	EXPECT_EQ(File_ReadLE32(file), 0);
	fclose(file);

	// In big-endian order the missing byte is the low one, so a single FF reads as 0xFF00 and not
	// 0x00FF.
	file = OpenBytes({0xFF});
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(File_ReadBE16(file), 0xFF00);
	fclose(file);
}

TEST_F(FileHelpers, WritersPutTheLowBytesInTheirOrder)
{
	const std::string path = folder + "/written.bin";
	FILE *file = fopen(path.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	File_WriteLE16(0xABCD, file);
	File_WriteLE32(0x12345678UL, file);
	File_WriteBE16(0xABCD, file);
	File_WriteBE32(0x12345678UL, file);
	File_WriteLE32(0xFFFFFFFFFFFFFFFFUL, file); // only the low four bytes
	// Closing flushes the buffered bytes, which must be on disk before the file is read back.
	fclose(file);

	const Bytes expected = {0xCD, 0xAB, 0x78, 0x56, 0x34, 0x12, 0xAB, 0xCD, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFF};
	EXPECT_EQ(coretest::ReadFile(path), expected);
}

// The readers of fields in memory at their edges: the sign bit, all ones, and
// bytes beyond the field left alone; each row reads the same four bytes.
TEST(MemoryFields, ReadersAtTheirEdges)
{
	// One set of four bytes and what each reader must make of it; the 16-bit readers use only the
	// first two.
	struct Row
	{
		unsigned char bytes[4];
		uint32_t le16, be16, le32, be32;
		int16_t le16_signed;
		int32_t le32_signed;
	};
	// In the last row, 01 00 FF FF gives 1 as a 16-bit field, since the FF bytes lie beyond it,
	// but 0xFFFF0001 as a 32-bit one, which is -65535 when signed.
	const Row rows[] = {
		{{0x00, 0x00, 0x00, 0x00}, 0x0000, 0x0000, 0x00000000u, 0x00000000u, 0, 0},
		{{0x34, 0x12, 0x78, 0x56}, 0x1234, 0x3412, 0x56781234u, 0x34127856u, 0x1234, 0x56781234},
		{{0xFF, 0x7F, 0xFF, 0x7F}, 0x7FFF, 0xFF7F, 0x7FFF7FFFu, 0xFF7FFF7Fu, SHRT_MAX, 0x7FFF7FFF},
		{{0xFF, 0xFF, 0xFF, 0x7F}, 0xFFFF, 0xFFFF, 0x7FFFFFFFu, 0xFFFFFF7Fu, -1, INT_MAX},
		{{0x00, 0x80, 0x00, 0x80}, 0x8000, 0x0080, 0x80008000u, 0x00800080u, SHRT_MIN, static_cast<int32_t>(0x80008000u)},
		{{0x00, 0x00, 0x00, 0x80}, 0x0000, 0x0000, 0x80000000u, 0x00000080u, 0, INT_MIN},
		{{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu, -1, -1},
		{{0x01, 0x00, 0xFF, 0xFF}, 0x0001, 0x0100, 0xFFFF0001u, 0x0100FFFFu, 1, -65535},
	};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
		EXPECT_EQ(ReadLE16(row.bytes), row.le16);
		EXPECT_EQ(ReadBE16(row.bytes), row.be16);
		EXPECT_EQ(ReadLE32(row.bytes), row.le32);
		EXPECT_EQ(ReadBE32(row.bytes), row.be32);
		EXPECT_EQ(ReadLE16Signed(row.bytes), row.le16_signed);
		EXPECT_EQ(ReadLE32Signed(row.bytes), row.le32_signed);
	}
}

// The writers put the low bytes of the value in order and nothing beyond the
// field; what they write reads back.
TEST(MemoryFields, WritersAtTheirEdges)
{
	struct Row
	{
		uint32_t value;
		unsigned char le16[2];
		unsigned char le32[4];
	};
	const Row rows[] = {
		{0x00000000u, {0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
		{0x12345678u, {0x78, 0x56}, {0x78, 0x56, 0x34, 0x12}},
		{0x80000000u, {0x00, 0x00}, {0x00, 0x00, 0x00, 0x80}},
		{0xFFFFFFFFu, {0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
		{static_cast<uint32_t>(-2), {0xFE, 0xFF}, {0xFE, 0xFF, 0xFF, 0xFF}},
	};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(testing::Message() << "value " << row.value);
		// Room for the widest field, four bytes at offset 1, with a guard byte on either side.
		unsigned char bytes[6];
		// 0xAA occurs in none of the expected fields, so a guard byte that changes, or a field
		// byte left unwritten, shows up.
		memset(bytes, 0xAA, sizeof(bytes));
		WriteLE16(bytes + 1, row.value);
		EXPECT_EQ(bytes[0], 0xAA);
		EXPECT_EQ(memcmp(bytes + 1, row.le16, 2), 0);
		EXPECT_EQ(bytes[3], 0xAA);
		// The 16-bit writer drops the upper half, so 0x12345678 reads back as 0x5678.
		EXPECT_EQ(ReadLE16(bytes + 1), row.value & 0xFFFF);

		// Filled again because the 16-bit write left correct low bytes behind, which could hide a
		// 32-bit write that skipped them.
		memset(bytes, 0xAA, sizeof(bytes));
		WriteLE32(bytes + 1, row.value);
		EXPECT_EQ(bytes[0], 0xAA);
		EXPECT_EQ(memcmp(bytes + 1, row.le32, 4), 0);
		EXPECT_EQ(bytes[5], 0xAA);
		EXPECT_EQ(ReadLE32(bytes + 1), row.value);
	}
}

// Files of the module and data folders: one separator, the name kept whole.
TEST(Folders, ModuleAndDataFilePaths)
{
	// These paths are globals shared with the other tests in the process. The checks below are
	// non-fatal, so the restore at the end is reached even when one fails.
	const std::string saved_module = gModulePath;
	const std::string saved_data = gDataPath;
	gModulePath = "/game";
	gDataPath = "/game/data";
	EXPECT_EQ(ModuleFilePath("Profile.dat"), "/game/Profile.dat");
	EXPECT_EQ(DataFilePath("Stage/Start.tsc"), "/game/data/Stage/Start.tsc");
	EXPECT_EQ(DataFilePath(""), "/game/data/");
	gModulePath = saved_module;
	gDataPath = saved_data;
}

TEST_F(FileHelpers, LoadFileToMemory)
{
	const std::string path = folder + "/whole.bin";
	// The zero in the middle would expose a loader that treats the content as text and stops
	// there.
	const Bytes content = {1, 2, 3, 0, 255};
	ASSERT_TRUE(coretest::WriteFile(path, content));

	size_t size = 0;
	void *data = LoadFileToMemory(path.c_str(), &size);
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(size, content.size());
	EXPECT_EQ(Bytes(static_cast<unsigned char *>(data), static_cast<unsigned char *>(data) + size), content);
	// The caller owns the buffer and releases it with free.
	free(data);
}

// Both cases return null, so the pointer alone does not tell a caller whether the file was empty
// or absent.
TEST_F(FileHelpers, LoadFileToMemoryRefusesEmptyAndMissingFiles)
{
	const std::string empty = folder + "/empty.bin";
	ASSERT_TRUE(coretest::WriteFile(empty, Bytes()));

	size_t size = 12345;
	EXPECT_EQ(LoadFileToMemory(empty.c_str(), &size), nullptr);
	EXPECT_EQ(LoadFileToMemory((folder + "/missing.bin").c_str(), &size), nullptr);
}

TEST_F(FileHelpers, FileSizeAndMarkerFiles)
{
	ASSERT_TRUE(coretest::WriteFile(folder + "/seven.bin", Bytes(7, 0)));
	EXPECT_EQ(GetFileSizeLong((folder + "/seven.bin").c_str()), 7);
	EXPECT_EQ(GetFileSizeLong((folder + "/missing.bin").c_str()), -1);

	// Marker files are looked up in the module directory, empty or not.
	ASSERT_TRUE(coretest::WriteFile(folder + "/fps", Bytes()));
	// Only the bare name is passed, so this relies on `folder` being the current module directory.
	EXPECT_TRUE(IsKeyFile("fps"));
	EXPECT_FALSE(IsKeyFile("s_reverse"));
}

struct MarkCase
{
	const char *what;
	Bytes bytes;
	bool marked;
};

TEST_F(FileHelpers, SheetEndMarkIsTheFilesLastEightBytes)
{
	// Built from an explicit length, since the mark is raw bytes and not a terminated string.
	const Bytes mark(kSheetEndMark, kSheetEndMark + SHEET_END_MARK_SIZE);
	Bytes image = coretest::EncodePng(2, 2, 3, coretest::Solid(2, 2, 3, 9, 9, 9));
	Bytes marked = image;
	marked.insert(marked.end(), mark.begin(), mark.end());
	// One more byte shifts the window: the last eight bytes are now the mark without its first
	// byte, then a zero.
	Bytes mark_then_byte = marked;
	mark_then_byte.push_back(0);
	Bytes wrong_last = marked;
	// Flipping one bit guarantees a different byte whatever the mark holds.
	wrong_last.back() ^= 1;
	// Seven bytes, so there is no position eight bytes before the end to read from.
	const Bytes short_mark(mark.begin() + 1, mark.end());

	const MarkCase cases[] = {
		{"image with the mark", marked, true},
		{"the mark alone", mark, true},
		{"image without the mark", image, false},
		{"the mark followed by a byte", mark_then_byte, false},
		{"last byte of the mark changed", wrong_last, false},
		{"shorter than the mark", short_mark, false},
		{"empty file", Bytes(), false},
	};
	for (const MarkCase &c : cases)
	{
		const std::string path = folder + "/sheet.qbm";
		ASSERT_TRUE(coretest::WriteFile(path, c.bytes));
		EXPECT_EQ(IsEnableBitmap(path.c_str()), c.marked) << c.what;
	}
	EXPECT_FALSE(IsEnableBitmap((folder + "/missing.qbm").c_str()));
}

TEST(SmallHelpers, ShiftJisLeadBytes)
{
	// Lead bytes are 0x81 to 0x9F and 0xE0 to 0xEF; each end is tested together with its neighbour
	// outside the range.
	const struct
	{
		unsigned char byte;
		bool lead;
	} cases[] = {{0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false}, {0xE0, true}, {0xEF, true}, {0xF0, false}, {'A', false}};
	for (const auto &c : cases)
		EXPECT_EQ(IsShiftJIS(c.byte), c.lead) << static_cast<int>(c.byte);
}

// Below, at and above each end, inside, an empty range, and a wider type.
TEST(SmallHelpers, ClampHoldsAValueToItsRange)
{
	// With equal ends only one result is possible: 5 in 1..1 gives 1. The INT_MIN and INT_MAX rows
	// would upset a version that subtracts, as the difference overflows.
	const struct
	{
		int value, lo, hi, held;
	} cases[] = {
		{-0x801, -0x800, 0x800, -0x800}, {-0x800, -0x800, 0x800, -0x800}, {0, -0x800, 0x800, 0},
		{0x800, -0x800, 0x800, 0x800}, {0x801, -0x800, 0x800, 0x800}, {5, 1, 1, 1},
		{INT_MIN, 1, 3, 1}, {INT_MAX, 1, 3, 3}};
	for (const auto &c : cases)
		EXPECT_EQ(Clamp(c.value, c.lo, c.hi), c.held) << c.value << " in " << c.lo << ".." << c.hi;
	// Twenty billion does not fit in 32 bits, so narrowing the value to int on the way would be
	// noticed.
	EXPECT_EQ(Clamp(-20000000000L, -10000L, 0L), -10000L);
	EXPECT_EQ(Clamp(20000000000L, -10000L, 0L), 0L);
	static_assert(Clamp(7, 0, 5) == 5, "usable in constant expressions");
}

TEST(SmallHelpers, VersionNumbers)
{
	// Each starting value differs from the expected one, so an output that is never written fails
	// its check.
	int a = 0, b = 9, c = 9, d = 0;
	EXPECT_TRUE(GetCompileVersion(&a, &b, &c, &d));
	EXPECT_EQ(a, 1);
	EXPECT_EQ(b, 0);
	EXPECT_EQ(c, 0);
	EXPECT_EQ(d, 6);
}

// --- The embedded files ---------------------------------------------------------

TEST(Resources, LookupNeedsNameAndTypeExactly)
{
	size_t size = 0;
	const unsigned char *logo = FindResource("TAMSK", "BITMAP", &size);
	ASSERT_NE(logo, nullptr);
	EXPECT_GT(size, 0u);
	// The size pointer is optional, and a repeated lookup returns the same address rather than a
	// new copy.
	EXPECT_EQ(FindResource("TAMSK", "BITMAP", nullptr), logo);

	EXPECT_EQ(FindResource("TAMSK", "ICON", &size), nullptr);
	EXPECT_EQ(FindResource("tamsk", "BITMAP", &size), nullptr);
	EXPECT_EQ(FindResource("TAMSK", "bitmap", &size), nullptr);
	EXPECT_EQ(FindResource("TAMS", "BITMAP", &size), nullptr);
	// The credit pictures skip number 13, so this name is absent although its neighbours exist.
	EXPECT_EQ(FindResource("CREDIT13", "BITMAP", &size), nullptr);
	EXPECT_NE(FindResource("ICON_MINI", "ICON", &size), nullptr);
}

TEST(Resources, TableHasItsRowsAndEndsWithTheDummyRow)
{
	// The count is 18 BITMAP, 2 CURSOR, 1 ICON, 1 WAVE, 42 MLC and the dummy row: 65. It is fatal
	// because a count of zero would make the index below wrap around.
	ASSERT_EQ(gResourceTableCount, 65u);

	const RESOURCE_ROW &last = gResourceTable[gResourceTableCount - 1];
	EXPECT_STREQ(last.type, "DUMMY");
	EXPECT_STREQ(last.name, "DUMMY");
	EXPECT_EQ(last.size, 0u);

	std::map<std::string, std::set<std::string>> names;
	for (size_t i = 0; i < gResourceTableCount; ++i)
	{
		// insert reports false for a name already seen under the same type; the same name under
		// two types is allowed.
		const bool added = names[gResourceTable[i].type].insert(gResourceTable[i].name).second;
		EXPECT_TRUE(added) << "row " << i << " repeats " << gResourceTable[i].type << " " << gResourceTable[i].name;
	}

	std::set<std::string> bitmaps = {"TAMSK"};
	for (int n = 1; n <= 18; ++n)
	{
		if (n == 13)
			continue;
		char name[16];
		std::snprintf(name, sizeof(name), "CREDIT%02d", n);
		bitmaps.insert(name);
	}
	// Indexing the map creates an empty set for a type that is absent, so a missing type fails its
	// own comparison, and the final size check catches unexpected extra types.
	EXPECT_EQ(names["BITMAP"], bitmaps);
	EXPECT_EQ(names["CURSOR"], (std::set<std::string>{"CURSOR_ZUB", "CURSOR_NORMAL"}));
	EXPECT_EQ(names["ICON"], (std::set<std::string>{"ICON_MINI"}));
	EXPECT_EQ(names["WAVE"], (std::set<std::string>{"WAVE100"}));
	EXPECT_EQ(names["MLC"], (std::set<std::string>{"ABYSS", "ALLY", "BREAKDOWN", "CLIFF", "DEEPCAVE", "ELEGY", "EMBER", "FALLDOWN", "FANFARE1", "FANFARE2", "FANFARE3", "FINALE", "FLIGHT", "GAMEOVER", "GRANDEUR", "GRAVES", "HARVEST", "HEARTBEAT", "HUSH", "LEDGE", "LIVELY", "MANOR", "MANOR2", "MEADOW", "MISCHIEF", "MISCHIEF2", "ORBIT", "PALE", "RAMBLE", "RAMPAGE", "SAFETY", "SAGE", "SHAMBLE", "SHOWDOWN", "SHOWDOWN3", "SIGNAL", "TIDE", "TORRENT", "VILLAGE", "WARDEN", "WARREN", "XXXX"}));
	EXPECT_EQ(names.size(), 6u); // BITMAP, CURSOR, ICON, MLC, WAVE, DUMMY

	size_t wave_size = 0;
	EXPECT_NE(FindResource("WAVE100", "WAVE", &wave_size), nullptr);
	EXPECT_EQ(wave_size, 25600u);
}

// An embedded picture with the channel count to request from the decoder and the size it must
// report.
struct ImageResource
{
	const char *name;
	const char *type;
	unsigned int channels;
	size_t width;
	size_t height;
};

TEST(Resources, EmbeddedPicturesDecodeAtTheirSizes)
{
	const ImageResource cases[] = {
		{"TAMSK", "BITMAP", 3, 160, 16},
		{"CREDIT01", "BITMAP", 3, 160, 240},
		{"CREDIT18", "BITMAP", 3, 160, 240},
		{"CURSOR_NORMAL", "CURSOR", 4, 32, 32},
		{"ICON_MINI", "ICON", 3, 64, 64},
	};
	for (const ImageResource &c : cases)
	{
		size_t size = 0;
		const unsigned char *data = FindResource(c.name, c.type, &size);
		ASSERT_NE(data, nullptr) << c.name;
		size_t width = 0, height = 0;
		unsigned char *pixels = DecodeBitmap(data, size, &width, &height, c.channels);
		ASSERT_NE(pixels, nullptr) << c.name;
		// Non-fatal, so a wrong size still reaches the release of the pixels. Only the decoded
		// pixels are freed; the embedded data belongs to the table.
		EXPECT_EQ(width, c.width) << c.name;
		EXPECT_EQ(height, c.height) << c.name;
		FreeBitmap(pixels);
	}
}

} // namespace
