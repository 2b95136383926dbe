// Image decoding, the error log, the debug log and the build date.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bitmap.h"
#include "CoreTestSupport.h"
#include "Generic.h"
#include "Headless.h"
#include "Main.h"

namespace
{

using coretest::Bytes;

// These tests decode images built in memory, write logs into a scratch folder and read them back
// whole, and parse date texts. The in-memory image tests go through Decode, which turns the
// decoder's raw buffer into a Decoded value that can be compared and needs no freeing. The log
// tests share the ErrorLogFile fixture, whose folder is where both logs are expected. Setting
// gModulePath to a folder that does not exist makes a write fail, so a test does that after its
// other checks on that folder.
struct Decoded
{
	bool ok = false;
	size_t width = 0;
	size_t height = 0;
	Bytes pixels;
};

// channels is the number wanted in the output, not the number in the file. The buffer is read as
// tightly packed rows, so 5 x 3 pixels at 3 channels copy 45 bytes. On failure the result keeps ok
// false and zero sizes, whatever the decoder wrote to the locals.
Decoded Decode(const Bytes &data, unsigned int channels)
{
	Decoded out;
	size_t width = 0, height = 0;
	unsigned char *pixels = DecodeBitmap(data.data(), data.size(), &width, &height, channels);
	if (pixels == nullptr)
		return out;
	out.ok = true;
	out.width = width;
	out.height = height;
	out.pixels.assign(pixels, pixels + width * height * channels);
	// The caller owns the decoder's buffer, so it is released here, after the copy.
	FreeBitmap(pixels);
	return out;
}

TEST(Decoding, PngAndBmpGiveTheirPixels)
{
	const Bytes pattern = coretest::CoordinatePattern(5, 3);
	// A row of 5 pixels is 15 bytes, which BMP pads to 16. Padding left in the output would shift
	// the later rows and break the comparison.
	for (const Bytes &file : {coretest::EncodePng(5, 3, 3, pattern), coretest::EncodeBmp(5, 3, 3, pattern)})
	{
		const Decoded d = Decode(file, 3);
		ASSERT_TRUE(d.ok);
		EXPECT_EQ(d.width, 5u);
		EXPECT_EQ(d.height, 3u);
		EXPECT_EQ(d.pixels, pattern);
	}
}

TEST(Decoding, TheEndMarkChangesNothing)
{
	const Bytes pattern = coretest::CoordinatePattern(4, 4);
	for (const Bytes &file : {coretest::EncodeBmp(4, 4, 3, pattern), coretest::EncodePng(4, 4, 3, pattern)})
	{
		const Decoded plain = Decode(file, 3);
		const Decoded marked = Decode(coretest::WithEndMark(file), 3);
		// Without these two checks, a pair of failed decodes would compare equal, with zero sizes
		// and no pixels.
		ASSERT_TRUE(plain.ok);
		ASSERT_TRUE(marked.ok);
		EXPECT_EQ(marked.width, plain.width);
		EXPECT_EQ(marked.height, plain.height);
		EXPECT_EQ(marked.pixels, plain.pixels);
	}
}

TEST(Decoding, ColourToGreyUsesTheDecodersWeighting)
{
	// Red, green, blue, white, black in one row.
	const Bytes colours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0};
	// The expected values fit integer weights 77, 150 and 29 over 256, rounded down: red is 255 *
	// 77 / 256 = 76. Rounding to nearest would give 77 for red and 29 for blue.
	const Decoded grey = Decode(coretest::EncodePng(5, 1, 3, colours), 1);
	ASSERT_TRUE(grey.ok);
	EXPECT_EQ(grey.pixels, (Bytes{76, 149, 28, 255, 0}));
}

TEST(Decoding, AlphaIsOpaqueWhenTheImageHasNone)
{
	const Bytes pattern = coretest::CoordinatePattern(3, 2);
	const Decoded rgba = Decode(coretest::EncodePng(3, 2, 3, pattern), 4);
	ASSERT_TRUE(rgba.ok);
	ASSERT_EQ(rgba.pixels.size(), 3u * 2u * 4u);
	// Output pixels are 4 bytes apart and source pixels 3, so pixel 2 is compared at bytes 8 to 10
	// against bytes 6 to 8.
	for (size_t i = 0; i < 6; ++i)
	{
		EXPECT_EQ(rgba.pixels[i * 4 + 0], pattern[i * 3 + 0]);
		EXPECT_EQ(rgba.pixels[i * 4 + 1], pattern[i * 3 + 1]);
		EXPECT_EQ(rgba.pixels[i * 4 + 2], pattern[i * 3 + 2]);
		EXPECT_EQ(rgba.pixels[i * 4 + 3], 255);
	}

	// An image with alpha keeps it.
	const Bytes with_alpha = {10, 20, 30, 40};
	// The colour must also come back unscaled by the alpha of 40.
	const Decoded kept = Decode(coretest::EncodePng(1, 1, 4, with_alpha), 4);
	ASSERT_TRUE(kept.ok);
	EXPECT_EQ(kept.pixels, with_alpha);
}

TEST(Decoding, OnlyPngAndBmpAreAccepted)
{
	const Bytes pattern = coretest::CoordinatePattern(4, 4);
	Bytes broken_png = coretest::EncodePng(4, 4, 3, pattern);
	// Twenty bytes end after the width field, so the signature matches and the refusal has to come
	// from reading the header.
	broken_png.resize(20); // signature and a cut header
	const Bytes bmp_signature_only = {'B', 'M', 0, 0, 0, 0};

	const struct
	{
		const char *what;
		Bytes data;
	} refused[] = {
		// The decoder library reads TGA, which has no signature: it must not get the chance.
		{"TGA", coretest::EncodeTga(4, 4, 3, pattern)},
		{"GIF header", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
		{"damaged PNG", broken_png},
		{"BMP signature only", bmp_signature_only},
		{"one byte", Bytes{0x89}},
	};
	for (const auto &c : refused)
		EXPECT_FALSE(Decode(c.data, 3).ok) << c.what;

	size_t width = 0, height = 0;
	EXPECT_EQ(DecodeBitmap(nullptr, 0, &width, &height, 3), nullptr);
}

TEST(Decoding, FromFile)
{
	headless::Reset();
	const std::string folder = coretest::MakeModuleFolder("core_decode_file");
	ASSERT_FALSE(folder.empty());
	ASSERT_TRUE(coretest::WriteFile(folder + "/a.png", coretest::EncodePng(2, 3, 3, coretest::CoordinatePattern(2, 3))));

	size_t width = 0, height = 0;
	unsigned char *pixels = DecodeBitmapFromFile((folder + "/a.png").c_str(), &width, &height, 3);
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(width, 2u);
	EXPECT_EQ(height, 3u);
	FreeBitmap(pixels);

	EXPECT_EQ(DecodeBitmapFromFile((folder + "/missing.png").c_str(), &width, &height, 3), nullptr);
}

// --- The error log ------------------------------------------------------------------

class ErrorLogFile : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		folder = coretest::MakeModuleFolder("core_error_log");
		ASSERT_FALSE(folder.empty());
		// Stays on the original folder even when a test changes gModulePath.
		path = folder + "/error.log";
	}

	std::string folder;
	std::string path;
};

TEST_F(ErrorLogFile, AppendsTextCommaNumberLines)
{
	EXPECT_TRUE(ErrorLog("first", 0));
	EXPECT_TRUE(ErrorLog("surface no", 40));
	EXPECT_TRUE(ErrorLog("negative", -7));
	EXPECT_EQ(coretest::ReadText(path), "first,0\nsurface no,40\nnegative,-7\n");
}

TEST_F(ErrorLogFile, SizeLimit)
{
	// The limit applies to the size before the append: 102400 bytes are kept and grow to 102408,
	// while 102401 are dropped and only the new entry remains.
	const struct
	{
		size_t size;
		bool kept;
	} cases[] = {{102400, true}, {102401, false}, {200000, false}, {0, true}};

	for (const auto &c : cases)
	{
		const std::string old_content(c.size, 'x');
		ASSERT_TRUE(coretest::WriteText(path, old_content));
		EXPECT_TRUE(ErrorLog("entry", 1));
		const std::string now = coretest::ReadText(path);
		if (c.kept)
			EXPECT_EQ(now, old_content + "entry,1\n") << c.size;
		else
			EXPECT_EQ(now, "entry,1\n") << c.size;
	}
}

TEST_F(ErrorLogFile, UnwritableLogReportsFalse)
{
	gModulePath = folder + "/no_such_folder";
	EXPECT_FALSE(ErrorLog("lost", 1));
	EXPECT_FALSE(coretest::FileExists(gModulePath + "/error.log"));
}

// The debug log: four fields a line, no size limit, and deleted on request.
TEST_F(ErrorLogFile, DebugLogAppendsWithoutALimitAndIsDeleted)
{
	const std::string debug = folder + "/debug.txt";
	// Well over the size at which the error log starts afresh.
	const std::string old_content(200000, 'x');
	ASSERT_TRUE(coretest::WriteText(debug, old_content));

	EXPECT_TRUE(WriteLog("first", 1, -2, 3));
	EXPECT_TRUE(WriteLog("second", 0, 0, 40));
	EXPECT_EQ(coretest::ReadText(debug), old_content + "first,1,-2,3\nsecond,0,0,40\n");
	EXPECT_FALSE(coretest::FileExists(path));

	// Must come before gModulePath changes, while the log functions still point at this folder.
	DeleteLog();
	EXPECT_FALSE(coretest::FileExists(debug));

	gModulePath = folder + "/no_such_folder";
	EXPECT_FALSE(WriteLog("lost", 1, 2, 3));
}

// --- The build date -------------------------------------------------------------------

TEST(CompileDate, MonthDayAndYearFromTheText)
{
	// A month of 0 can come with a successful result, so success alone does not promise 1 to 12.
	// The zeros in the refused rows are not compared.
	const struct
	{
		const char *text;
		bool ok;
		int year, month, day;
	} cases[] = {
		{"Nov 24 2020", true, 2020, 11, 24},
		{"Jan  1 2027", true, 2027, 1, 1}, // a one-digit day is padded with a space
		{"Jun 15 2024", true, 2024, 6, 15},
		{"Dec 31 1999", true, 1999, 12, 31}, // December is not in the table
		{"Mai 5 2021", true, 2021, 12, 5},   // nor is any other text
		{"XXX 3 2000", true, 2000, 0, 3},    // the table's placeholder
		{"Nov 24", false, 0, 0, 0},
		{"", false, 0, 0, 0},
	};
	for (const auto &c : cases)
	{
		int year = 0, month = 0, day = 0;
		ASSERT_EQ(ReadCompileDate(c.text, &year, &month, &day), c.ok) << c.text;
		if (!c.ok)
			continue;
		EXPECT_EQ(year, c.year) << c.text;
		EXPECT_EQ(month, c.month) << c.text;
		EXPECT_EQ(day, c.day) << c.text;
	}
}

TEST(CompileDate, TheProgramsOwnDateIsARealDate)
{
	int year = 0, month = 0, day = 0;
	ASSERT_TRUE(GetCompileDate(&year, &month, &day));
	// The date changes with the build, so only ranges can be checked. The lower bound on the month
	// also catches the placeholder's 0.
	EXPECT_GE(year, 2024);
	EXPECT_GE(month, 1);
	EXPECT_LE(month, 12);
	EXPECT_GE(day, 1);
	EXPECT_LE(day, 31);
}

} // namespace
