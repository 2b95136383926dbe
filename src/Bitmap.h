// PNG and BMP decoding into plain pixel arrays.
#pragma once

#include <cstddef>

unsigned char *DecodeBitmap(const unsigned char *data, size_t data_size, size_t *width, size_t *height, unsigned int bytes_per_pixel);
unsigned char *DecodeBitmapFromFile(const char *path, size_t *width, size_t *height, unsigned int bytes_per_pixel);
void FreeBitmap(unsigned char *buffer);
