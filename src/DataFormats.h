// Constants of the data formats that the game and the data tools share.
#pragma once

// The last 8 bytes of every sprite-sheet file (".qbm").
static const unsigned char kSheetEndMark[8] = {'Q', 'B', 'M', 0x1A, 'E', 'N', 'D', 0x00};
enum { SHEET_END_MARK_SIZE = 8 };

// "Config.dat": the magic's first 16 bytes, then a zero byte; 148 bytes in all.
#define CONFIG_MAGIC "VASHTIMO20041206"
enum { CONFIG_MAGIC_LENGTH = 16, CONFIG_FILE_SIZE = 148 };

// Bitmap font files below the data directory (without extension).
#define FONT_NAME_MAG1 "Font/font_bitmap_6x12"
#define FONT_NAME_MAG2 "Font/font_bitmap_10x20"
