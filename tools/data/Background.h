// Stage backgrounds: the game reads a background's size from its BMP header
// (bytes 18 and 22) before loading it as a sprite sheet, so a background
// file is an uncompressed 24-bit BMP that fits the background surface,
// followed by the sheet end mark.
#pragma once

#include <string>
#include <vector>

// Checks BMP bytes (as paint_sheet --format bmp writes them) and gives the
// background file: the same bytes and the end mark.
bool MakeBackgroundFile(const std::string &source_name, const std::vector<unsigned char> &bmp, std::vector<unsigned char> *out, std::string *error);
