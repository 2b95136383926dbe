/*
 * Loads whole files into malloc'd buffers, and moves 16- and 32-bit fields through a stream byte
 * by byte, so the machine's own byte order does not matter.
 */
#include "File.h"

#include <cstdlib>

void *LoadFileToMemory(const char *path, size_t *size)
{
	FILE *file = fopen(path, "rb");
	if (file == nullptr)
		return nullptr;

	void *buffer = nullptr;
	long length = -1;
	if (fseek(file, 0, SEEK_END) == 0)
		length = ftell(file);

	// A length of 0, or -1 from a failed seek or ftell, skips the read and leaves the buffer null.
	if (length > 0 && fseek(file, 0, SEEK_SET) == 0)
	{
		buffer = malloc(static_cast<size_t>(length));
		// The file is read as one item, so a short read returns 0 and the partial buffer is
		// dropped.
		if (buffer != nullptr && fread(buffer, static_cast<size_t>(length), 1, file) != 1)
		{
			free(buffer);
			buffer = nullptr;
		}
	}

	fclose(file);

	// The size is written only on success; callers must test the buffer first.
	if (buffer != nullptr && size != nullptr)
		*size = static_cast<size_t>(length);

	return buffer;
}

namespace
{

// The read helpers do not check for the end of the file: missing bytes read as 0.
unsigned int ReadByte(FILE *stream)
{
	int c = fgetc(stream);
	return c == EOF ? 0u : static_cast<unsigned int>(c);
}

} // namespace

unsigned short File_ReadLE16(FILE *stream)
{
	// Separate statements fix which byte is read first; within one expression the order would be
	// unspecified.
	unsigned int b0 = ReadByte(stream);
	unsigned int b1 = ReadByte(stream);
	return static_cast<unsigned short>(b0 | (b1 << 8));
}

unsigned short File_ReadBE16(FILE *stream)
{
	unsigned int b0 = ReadByte(stream);
	unsigned int b1 = ReadByte(stream);
	return static_cast<unsigned short>((b0 << 8) | b1);
}

long File_ReadLE32(FILE *stream)
{
	unsigned long value = 0;
	for (int i = 0; i < 4; ++i)
		value |= static_cast<unsigned long>(ReadByte(stream)) << (8 * i);
	// Going through 32 bits keeps the sign where long has 64: bytes FF FF FF FF give -1, not
	// 4294967295.
	return static_cast<long>(static_cast<int>(static_cast<unsigned int>(value)));
}

long File_ReadBE32(FILE *stream)
{
	unsigned long value = 0;
	for (int i = 0; i < 4; ++i)
		value = (value << 8) | ReadByte(stream);
	return static_cast<long>(static_cast<int>(static_cast<unsigned int>(value)));
}

void File_WriteLE16(unsigned short value, FILE *stream)
{
	for (int i = 0; i < 2; ++i)
		fputc((value >> (8 * i)) & 0xFF, stream);
}

void File_WriteLE32(unsigned long value, FILE *stream)
{
	for (int i = 0; i < 4; ++i)
		fputc(static_cast<int>((value >> (8 * i)) & 0xFF), stream);
}

void File_WriteBE16(unsigned short value, FILE *stream)
{
	for (int i = 1; i >= 0; --i)
		fputc((value >> (8 * i)) & 0xFF, stream);
}

void File_WriteBE32(unsigned long value, FILE *stream)
{
	for (int i = 3; i >= 0; --i)
		fputc(static_cast<int>((value >> (8 * i)) & 0xFF), stream);
}
