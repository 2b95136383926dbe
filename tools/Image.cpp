/*
 * Holds pictures as rows of four-byte RGBA pixels and converts them to and from file bytes.
 * MakeImage fixes the size and the buffer together, and the pixel functions index by that size.
 * The encoders refuse an image whose buffer and size disagree, then pack the channels they need
 * and let stb append the result to a byte vector. DecodeImage goes the other way and ends in the
 * same four-channel form.
 */
#include "Image.h"

#include <cstdint>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "DataFormats.h"

bool MakeImage(int width, int height, COLOUR fill, IMAGE *image)
{
	// The limit is tested before anything is written, so a refused size leaves the image as it
	// was. It also bounds the buffer at 4096 * 4096 * 4 bytes.
	if (width < 1 || height < 1 || width > 4096 || height > 4096)
		return false;
	image->width = width;
	image->height = height;
	image->rgba.assign((size_t)width * (size_t)height * 4, 0);
	for (size_t i = 0; i < image->rgba.size(); i += 4)
	{
		image->rgba[i + 0] = fill.r;
		image->rgba[i + 1] = fill.g;
		image->rgba[i + 2] = fill.b;
		image->rgba[i + 3] = fill.a;
	}
	return true;
}

// Pixels outside the image are ignored, which is what lets FillRect take rectangles that overlap
// the edges.
void SetPixel(IMAGE *image, int x, int y, COLOUR c)
{
	if (x < 0 || y < 0 || x >= image->width || y >= image->height)
		return;
	unsigned char *p = &image->rgba[((size_t)y * (size_t)image->width + (size_t)x) * 4];
	p[0] = c.r;
	p[1] = c.g;
	p[2] = c.b;
	p[3] = c.a;
}

COLOUR GetPixel(const IMAGE &image, int x, int y)
{
	COLOUR c;
	// Alpha 0 marks a read outside the image, so IsSheetTransparent accepts such a result.
	c.a = 0;
	if (x < 0 || y < 0 || x >= image.width || y >= image.height)
		return c;
	const unsigned char *p = &image.rgba[((size_t)y * (size_t)image.width + (size_t)x) * 4];
	c.r = p[0];
	c.g = p[1];
	c.b = p[2];
	c.a = p[3];
	return c;
}

namespace
{

// Callback for stb, which may deliver a file in several pieces. It only appends, so the encoders
// clear the vector first.
void AppendBytes(void *context, void *data, int size)
{
	std::vector<unsigned char> *out = static_cast<std::vector<unsigned char> *>(context);
	const unsigned char *bytes = static_cast<const unsigned char *>(data);
	out->insert(out->end(), bytes, bytes + size);
}

// Takes the first channels of each pixel: 1 keeps red alone, which suits grey images with equal
// channels, and 3 drops alpha.
std::vector<unsigned char> PackChannels(const IMAGE &image, int channels)
{
	std::vector<unsigned char> packed;
	packed.reserve((size_t)image.width * (size_t)image.height * (size_t)channels);
	for (size_t i = 0; i < image.rgba.size(); i += 4)
		for (int c = 0; c < channels; ++c)
			packed.push_back(image.rgba[i + (size_t)c]);
	return packed;
}

} // namespace

bool EncodePng(const IMAGE &image, int channels, std::vector<unsigned char> *out)
{
	out->clear();
	if (channels != 1 && channels != 3 && channels != 4)
		return false;
	if (image.width < 1 || image.height < 1 || image.rgba.size() != (size_t)image.width * (size_t)image.height * 4)
		return false;
	std::vector<unsigned char> packed = PackChannels(image, channels);
	return stbi_write_png_to_func(AppendBytes, out, image.width, image.height, channels, packed.data(), image.width * channels) != 0 && !out->empty();
}

bool EncodeBmp24(const IMAGE &image, std::vector<unsigned char> *out)
{
	out->clear();
	if (image.width < 1 || image.height < 1 || image.rgba.size() != (size_t)image.width * (size_t)image.height * 4)
		return false;
	std::vector<unsigned char> packed = PackChannels(image, 3);
	return stbi_write_bmp_to_func(AppendBytes, out, image.width, image.height, 3, packed.data()) != 0 && !out->empty();
}

bool EncodeSheet(const IMAGE &image, std::vector<unsigned char> *out)
{
	if (!EncodePng(image, 3, out))
		return false;
	// The mark follows the finished PNG data, where HasSheetEndMark looks for it at the very end
	// of the bytes.
	out->insert(out->end(), kSheetEndMark, kSheetEndMark + SHEET_END_MARK_SIZE);
	return true;
}

bool HasSheetEndMark(const std::vector<unsigned char> &bytes)
{
	// The size test must come first, or the subtraction would point before the start of a short
	// buffer.
	return bytes.size() >= SHEET_END_MARK_SIZE && memcmp(bytes.data() + bytes.size() - SHEET_END_MARK_SIZE, kSheetEndMark, SHEET_END_MARK_SIZE) == 0;
}

bool DecodeImage(const std::vector<unsigned char> &bytes, IMAGE *image)
{
	if (bytes.empty() || bytes.size() > (size_t)INT32_MAX)
		return false;
	int w = 0, h = 0, channels = 0;
	// The final 4 makes stb expand any source to RGBA; channels only receives the count found in
	// the file.
	unsigned char *pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &channels, 4);
	if (pixels == nullptr)
		return false;
	bool ok = MakeImage(w, h, COLOUR{}, image);
	if (ok)
		image->rgba.assign(pixels, pixels + (size_t)w * (size_t)h * 4);
	// Reached whether or not MakeImage accepted the size, so the stb buffer is freed in both
	// cases.
	stbi_image_free(pixels);
	return ok;
}

void FillRect(IMAGE *image, int x, int y, int w, int h, COLOUR c)
{
	for (int yy = y; yy < y + h; ++yy)
		for (int xx = x; xx < x + w; ++xx)
			SetPixel(image, xx, yy, c);
}

COLOUR TransparentChecker(int x, int y)
{
	// Squares are 4 pixels wide: (0, 0) is light, (4, 0) gives 1 and is dark, and (4, 4) gives 2
	// and is light again.
	return ((x / 4 + y / 4) % 2 == 0) ? COLOUR{178, 178, 186, 255} : COLOUR{146, 146, 154, 255};
}

bool IsSheetTransparent(COLOUR c)
{
	// Black counts as transparent at any alpha, so the opaque black background of a baked font
	// sheet does too.
	return c.a == 0 || (c.r == 0 && c.g == 0 && c.b == 0);
}
