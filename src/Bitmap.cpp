#include "Bitmap.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <stb_image.h>

#include "File.h"

static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

unsigned char *DecodeBitmap(const unsigned char *data, size_t data_size, size_t *width, size_t *height, unsigned int bytes_per_pixel)
{
	if (data == nullptr || data_size > INT_MAX || bytes_per_pixel < 1 || bytes_per_pixel > 4)
		return nullptr;

	// Only PNG and BMP are accepted, whatever else the decoder knows.
	const bool png = data_size >= sizeof(kPngSignature) && memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
	const bool bmp = data_size >= 2 && data[0] == 'B' && data[1] == 'M';
	if (!png && !bmp)
		return nullptr;

	int w, h, channels_in_file;
	unsigned char *pixels = stbi_load_from_memory(data, static_cast<int>(data_size), &w, &h, &channels_in_file, static_cast<int>(bytes_per_pixel));
	if (pixels == nullptr)
		return nullptr;

	*width = static_cast<size_t>(w);
	*height = static_cast<size_t>(h);
	return pixels;
}

unsigned char *DecodeBitmapFromFile(const char *path, size_t *width, size_t *height, unsigned int bytes_per_pixel)
{
	size_t size;
	unsigned char *data = static_cast<unsigned char *>(LoadFileToMemory(path, &size));
	if (data == nullptr)
		return nullptr;

	unsigned char *pixels = DecodeBitmap(data, size, width, height, bytes_per_pixel);
	free(data);
	return pixels;
}

void FreeBitmap(unsigned char *buffer)
{
	stbi_image_free(buffer);
}
