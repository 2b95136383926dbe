// Whole-file and field-by-field file helpers, the byte order of fields in
// memory, and the folders that files are found in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The program's folder (no trailing separator), where the settings, the saves
// and error.log live, and its data folder (gModulePath + "/data" unless the
// platform names another). The entry point owns both; a program that links
// the game without it defines the ones it uses.
extern std::string gModulePath;
extern std::string gDataPath;

// `name` (relative, may hold '/') in the module folder or in the data folder.
inline std::string ModuleFilePath(const std::string &name)
{
	return gModulePath + "/" + name;
}

inline std::string DataFilePath(const std::string &name)
{
	return gDataPath + "/" + name;
}

// The whole file in a new buffer (free it with free()); null on failure or when empty.
void *LoadFileToMemory(const char *path, size_t *size);

unsigned short File_ReadLE16(FILE *stream);
unsigned short File_ReadBE16(FILE *stream);
long File_ReadLE32(FILE *stream);
long File_ReadBE32(FILE *stream);
void File_WriteLE16(unsigned short value, FILE *stream);
void File_WriteLE32(unsigned long value, FILE *stream);
void File_WriteBE16(unsigned short value, FILE *stream);
void File_WriteBE32(unsigned long value, FILE *stream);

// Fields of a buffer in memory, read and written at `p`; the caller has
// checked that the bytes are there. The signed readers give the two's
// complement value of the field's own width.
inline uint32_t ReadLE16(const unsigned char *p)
{
	return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

inline uint32_t ReadBE16(const unsigned char *p)
{
	return static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]);
}

inline uint32_t ReadLE32(const unsigned char *p)
{
	return ReadLE16(p) | ReadLE16(p + 2) << 16;
}

inline uint32_t ReadBE32(const unsigned char *p)
{
	return ReadBE16(p) << 16 | ReadBE16(p + 2);
}

inline int16_t ReadLE16Signed(const unsigned char *p)
{
	return static_cast<int16_t>(ReadLE16(p));
}

inline int32_t ReadLE32Signed(const unsigned char *p)
{
	return static_cast<int32_t>(ReadLE32(p));
}

inline void WriteLE16(unsigned char *p, uint32_t value)
{
	p[0] = static_cast<unsigned char>(value);
	p[1] = static_cast<unsigned char>(value >> 8);
}

inline void WriteLE32(unsigned char *p, uint32_t value)
{
	WriteLE16(p, value);
	WriteLE16(p + 2, value >> 16);
}
