// Whole-file and field-by-field file helpers.
#pragma once

#include <cstddef>
#include <cstdio>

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
