// The background tool: BMP pictures checked against what the game reads
// from their header, written with the sheet end mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Background.h"
#include "DataFormats.h"
#include "DataToolTestSupport.h"
#include "ToolCommon.h"

namespace
{

// Writes the lowest `size` bytes of `v`, least significant first: 320 is 0x140, so two bytes
// become 40 01. A negative height passed through uint32_t keeps its two's complement form. The
// target bytes must already exist, as the vector is not grown.
void PutLE(std::vector<unsigned char> *b, size_t at, uint32_t v, int size)
{
	for (int i = 0; i < size; ++i)
		(*b)[at + (size_t)i] = (unsigned char)(v >> (8 * i));
}

// A BMP file with the given header fields and room for its 24-bit rows.
std::vector<unsigned char> MakeBmp(int32_t width, int32_t height, unsigned int bits = 24, uint32_t compression = 0)
{
	// Rows are padded to a multiple of four bytes: width 10 needs 30 and takes (30 + 3) / 4 * 4 =
	// 32. A width of 0 or less gives empty rows.
	const size_t row = ((size_t)(width > 0 ? width : 0) * 3 + 3) / 4 * 4;
	// A negative height means rows stored top-down, and its magnitude is still the row count. The
	// file therefore has all its pixel data, and the sign is the only thing to object to.
	const size_t rows = (size_t)(height > 0 ? height : -height);
	// The pixels start at 54, after a 14-byte file header and a 40-byte info header; the same 54
	// is written at offset 10 below.
	std::vector<unsigned char> b(54 + row * rows, 0x11);
	b[0] = 'B';
	b[1] = 'M';
	PutLE(&b, 2, (uint32_t)b.size(), 4);
	PutLE(&b, 6, 0, 4);
	PutLE(&b, 10, 54, 4);
	PutLE(&b, 14, 40, 4);
	PutLE(&b, 18, (uint32_t)width, 4);
	PutLE(&b, 22, (uint32_t)height, 4);
	PutLE(&b, 26, 1, 2);
	PutLE(&b, 28, bits, 2);
	PutLE(&b, 30, compression, 4);
	PutLE(&b, 34, (uint32_t)(row * rows), 4);
	return b;
}

TEST(BackgroundTool, AcceptsPicturesThatFitTheSurface)
{
	// The sizes include the largest in both directions, 320 x 240, and widths whose rows need
	// padding: 1 pixel is 3 bytes stored as 4, and 77 pixels are 231 stored as 232.
	const struct
	{
		int w, h;
	} sizes[] = {{1, 1}, {320, 240}, {320, 1}, {1, 240}, {77, 13}};
	for (const auto &s : sizes)
	{
		const std::vector<unsigned char> bmp = MakeBmp(s.w, s.h);
		std::vector<unsigned char> out;
		std::string error;
		ASSERT_TRUE(MakeBackgroundFile("bg.bmp", bmp, &out, &error)) << s.w << "x" << s.h << ": " << error;
		ASSERT_EQ(out.size(), bmp.size() + SHEET_END_MARK_SIZE);
		// The tool must pass the picture through unchanged and only append the mark.
		EXPECT_TRUE(std::equal(bmp.begin(), bmp.end(), out.begin()));
		EXPECT_EQ(memcmp(out.data() + bmp.size(), kSheetEndMark, SHEET_END_MARK_SIZE), 0);
		const BMP_INFO info = ReadBmpInfo(out);
		EXPECT_EQ(info.width, s.w);
		EXPECT_EQ(info.height, s.h);
	}
}

TEST(BackgroundTool, RefusesWhatTheGameCannotShow)
{
	std::vector<unsigned char> short_rows = MakeBmp(10, 10);
	// One byte short of the 54 + 10 * 32 = 374 that the header promises, which is the smallest cut
	// that has to be noticed.
	short_rows.resize(short_rows.size() - 1);
	std::vector<unsigned char> not_bm = MakeBmp(10, 10);
	not_bm[0] = 'P';
	// The sizes go one pixel past each limit while the other stays at its largest allowed value,
	// so each limit is tested alone. The message has to repeat the offending value from the
	// header.
	const struct
	{
		const char *what;
		std::vector<unsigned char> bmp;
		const char *message;
	} cases[] = {
		{"321 wide", MakeBmp(321, 240), "321 x 240 pixels"},
		{"241 high", MakeBmp(320, 241), "320 x 241 pixels"},
		{"0 wide", MakeBmp(0, 10), "0 x 10 pixels"},
		{"rows top-down", MakeBmp(10, -10), "10 x -10 pixels"},
		{"32-bit", MakeBmp(10, 10, 32), "32-bit BMP"},
		{"run-length coded", MakeBmp(10, 10, 24, 1), "compression 1"},
		{"cut short", short_rows, "do not fit the file"},
		{"not a BMP", not_bm, "not a BMP file"},
		{"a header only", std::vector<unsigned char>(not_bm.begin(), not_bm.begin() + 20), "not a BMP file"},
	};
	for (const auto &c : cases)
	{
		std::vector<unsigned char> out;
		std::string error;
		EXPECT_FALSE(MakeBackgroundFile("bg.bmp", c.bmp, &out, &error)) << c.what;
		// The name passed as the first argument must lead the message, so a user with several
		// pictures can tell which one failed.
		EXPECT_NE(error.find("bg.bmp: "), std::string::npos) << c.what << ": " << error;
		EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
	}
}

TEST(BackgroundTool, ProgramWritesTheFileOrRefuses)
{
	const std::string dir = TestScratchDir();
	const std::string good = dir + "/good.bmp", bad = dir + "/bad.bmp";
	ASSERT_TRUE(WriteWholeFile(good, MakeBmp(8, 4)));
	ASSERT_TRUE(WriteWholeFile(bad, MakeBmp(400, 4)));

	const TOOL_RUN ok = RunTool(DATA_TOOLS_TEST_MAKE_BACKGROUND, {"--out", dir + "/bg.qbm", good});
	ASSERT_EQ(ok.exit_code, 0) << ok.output;
	// The expected file is built here from the same picture plus the mark, without calling the
	// tool's library.
	std::vector<unsigned char> expected = MakeBmp(8, 4);
	expected.insert(expected.end(), kSheetEndMark, kSheetEndMark + SHEET_END_MARK_SIZE);
	EXPECT_EQ(ReadBytes(dir + "/bg.qbm"), expected);

	const TOOL_RUN refused = RunTool(DATA_TOOLS_TEST_MAKE_BACKGROUND, {"--out", dir + "/bad.qbm", bad});
	// The program separates its failures: 1 for a picture it refuses, 2 for a wrong command line,
	// such as the call below without "--out".
	EXPECT_EQ(refused.exit_code, 1);
	EXPECT_NE(refused.output.find("400 x 4 pixels"), std::string::npos) << refused.output;
	EXPECT_EQ(RunTool(DATA_TOOLS_TEST_MAKE_BACKGROUND, {good}).exit_code, 2);
}

// The backgrounds the build puts in the data directory load as the game
// loads them: "BM", a size within the surface, the end mark, and pixels.
TEST(GeneratedBackgrounds, PlainBackgroundLoads)
{
	const std::vector<unsigned char> bytes = ReadBytes(std::string(DATA_TOOLS_TEST_DATA_DIR) + "/bg0.qbm");
	const BMP_INFO info = ReadBmpInfo(bytes);
	EXPECT_TRUE(info.bm);
	EXPECT_GT(info.width, 0);
	EXPECT_LE(info.width, BACKGROUND_MAX_WIDTH);
	EXPECT_GT(info.height, 0);
	EXPECT_LE(info.height, BACKGROUND_MAX_HEIGHT);
	EXPECT_EQ(info.bits, 24u);
	EXPECT_EQ(info.compression, 0u);
	// Without this stop, a file shorter than the mark would make the pointer below start before
	// the buffer.
	ASSERT_GE(bytes.size(), (size_t)SHEET_END_MARK_SIZE);
	EXPECT_EQ(memcmp(bytes.data() + bytes.size() - SHEET_END_MARK_SIZE, kSheetEndMark, SHEET_END_MARK_SIZE), 0);
}

} // namespace
