#include "Bitmap.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <stb_image.h>

#include "File.h"

namespace
{

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Only PNG and BMP are accepted, whatever else the decoder knows.
bool IsPngOrBmp(const unsigned char *data, size_t data_size)
{
	const bool png = data_size >= sizeof(kPngSignature) && memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
	const bool bmp = data_size >= 2 && data[0] == 'B' && data[1] == 'M';
	return png || bmp;
}

// A PNG's chunks, each a 4-byte length, a 4-byte type, the data and a 4-byte
// CRC, up to the closing IEND chunk: true when every chunk that the
// decoder would read lies inside the data. The decoder grows its buffer of
// image data to a chunk's stated length before it finds the bytes missing,
// so a small file stating a long chunk would make it allocate gigabytes.
bool PngChunksInside(const unsigned char *data, size_t data_size)
{
	size_t at = sizeof(kPngSignature);
	while (data_size - at >= 12)
	{
		const size_t length = ReadBE32(data + at);
		if (length > data_size - at - 12)
			return false;
		if (memcmp(data + at + 4, "IEND", 4) == 0)
			return true;
		at += 12 + length;
	}
	return false; // no IEND: the decoder refuses such a file as well
}

} // namespace

bool GetBitmapSize(const unsigned char *data, size_t data_size, size_t *width, size_t *height)
{
	if (data == nullptr || data_size > INT_MAX || !IsPngOrBmp(data, data_size))
		return false;

	int w, h, channels_in_file;
	if (!stbi_info_from_memory(data, static_cast<int>(data_size), &w, &h, &channels_in_file) || w <= 0 || h <= 0)
		return false;

	*width = static_cast<size_t>(w);
	*height = static_cast<size_t>(h);
	return true;
}

unsigned char *DecodeBitmap(const unsigned char *data, size_t data_size, size_t *width, size_t *height, unsigned int bytes_per_pixel,
	size_t max_width, size_t max_height)
{
	if (data == nullptr || data_size > INT_MAX || bytes_per_pixel < 1 || bytes_per_pixel > 4)
		return nullptr;

	// The header first: the decoder allocates the whole stated picture before
	// it reads a pixel, so a too large size is refused here, and so is a
	// chunk that states more bytes than the file holds.
	size_t stated_width, stated_height;
	if (!GetBitmapSize(data, data_size, &stated_width, &stated_height) || stated_width > max_width || stated_height > max_height)
		return nullptr;
	if (data[0] == kPngSignature[0] && !PngChunksInside(data, data_size))
		return nullptr;

	int w, h, channels_in_file;
	unsigned char *pixels = stbi_load_from_memory(data, static_cast<int>(data_size), &w, &h, &channels_in_file, static_cast<int>(bytes_per_pixel));
	if (pixels == nullptr)
		return nullptr;

	// The decoder reads the same header again; never trust a size it did
	// not state first.
	if (static_cast<size_t>(w) != stated_width || static_cast<size_t>(h) != stated_height)
	{
		stbi_image_free(pixels);
		return nullptr;
	}

	*width = static_cast<size_t>(w);
	*height = static_cast<size_t>(h);
	return pixels;
}

unsigned char *DecodeBitmapFromFile(const char *path, size_t *width, size_t *height, unsigned int bytes_per_pixel, size_t max_width, size_t max_height)
{
	size_t size;
	unsigned char *data = static_cast<unsigned char *>(LoadFileToMemory(path, &size));
	if (data == nullptr)
		return nullptr;

	unsigned char *pixels = DecodeBitmap(data, size, width, height, bytes_per_pixel, max_width, max_height);
	free(data);
	return pixels;
}

void FreeBitmap(unsigned char *buffer)
{
	stbi_image_free(buffer);
}
