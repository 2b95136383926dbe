/*
 * Accepts an uncompressed 24-bit BMP within the background size limits and returns its bytes with
 * the sheet end mark added. The header checks leave at most one message in a local string, and the
 * output is written only while that string is empty, so a refused BMP leaves *out untouched.
 */
#include "Background.h"

#include <cstdint>

#include "DataFormats.h"

namespace
{

// There is no bounds check: the caller must make sure that at + 3 lies inside the vector.
uint32_t ReadLE32(const std::vector<unsigned char> &b, size_t at)
{
	return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

unsigned int ReadLE16(const std::vector<unsigned char> &b, size_t at)
{
	return (unsigned int)b[at] | (unsigned int)b[at + 1] << 8;
}

// File header (14 bytes) and the information header up to the compression.
constexpr size_t kBmpHeaderSize = 54;

} // namespace

bool MakeBackgroundFile(const std::string &source_name, const std::vector<unsigned char> &bmp, std::vector<unsigned char> *out, std::string *error)
{
	std::string problem;
	if (bmp.size() < kBmpHeaderSize || bmp[0] != 'B' || bmp[1] != 'M')
	{
		problem = "not a BMP file";
	}
	else
	{
		const int32_t width = (int32_t)ReadLE32(bmp, 18);
		const int32_t height = (int32_t)ReadLE32(bmp, 22);
		const unsigned int bits = ReadLE16(bmp, 28);
		const uint32_t compression = ReadLE32(bmp, 30);
		const uint32_t pixels = ReadLE32(bmp, 10);
		// Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, stored as 16. A
		// negative width counts as 0 here and is refused just below.
		const uint64_t row_bytes = ((uint64_t)(width > 0 ? width : 0) * 3 + 3) / 4 * 4;
		if (width <= 0 || height <= 0 || width > BACKGROUND_MAX_WIDTH || height > BACKGROUND_MAX_HEIGHT)
			problem = std::to_string(width) + " x " + std::to_string(height) + " pixels; a background is 1 x 1 to " + std::to_string(BACKGROUND_MAX_WIDTH) + " x " + std::to_string(BACKGROUND_MAX_HEIGHT) + ", rows bottom-up";
		else if (bits != 24 || compression != 0)
			problem = std::to_string(bits) + "-bit BMP with compression " + std::to_string(compression) + "; a background is uncompressed 24-bit";
		else if (pixels < kBmpHeaderSize || pixels + row_bytes * (uint64_t)height > bmp.size())
			problem = "the pixel rows do not fit the file";
	}
	if (!problem.empty())
	{
		if (error != nullptr)
			*error = source_name + ": " + problem + "\n";
		return false;
	}
	*out = bmp;
	out->insert(out->end(), kSheetEndMark, kSheetEndMark + SHEET_END_MARK_SIZE);
	return true;
}
