// Constants of the data formats that the game and the data tools share.
#pragma once

// The last 8 bytes of every sprite-sheet file (".qbm").
const unsigned char kSheetEndMark[8] = {'Q', 'B', 'M', 0x1A, 'E', 'N', 'D', 0x00};
constexpr int SHEET_END_MARK_SIZE = 8;

// "Config.dat": the magic's first 16 bytes, then a zero byte; 148 bytes in all.
#define CONFIG_MAGIC "VASHTIMO20041206"
constexpr int CONFIG_MAGIC_LENGTH = 16;
constexpr int CONFIG_FILE_SIZE = 148;

// Bitmap font files below the data directory (without extension).
#define FONT_NAME_MAG1 "Font/font_bitmap_6x12"
#define FONT_NAME_MAG2 "Font/font_bitmap_10x20"

// Event scripts (".tsc") and the credit script: every byte but the middle one
// (index size / 2) is stored plus the middle byte, modulo 256; a middle byte of
// 0 stands for this key instead. The script buffer holds the head and the
// stage script together and a terminating NUL.
constexpr int SCRIPT_DEFAULT_KEY = 0x2D;
constexpr int SCRIPT_BUFFER_SIZE = 20480;

// Tile maps (".qvm"): "QVM", a version byte, width and height (LE16 each),
// then one tile number a cell, row after row, into a buffer of this many
// cells. Tile-set attributes (".qva"): one byte per tile number.
#define MAP_FILE_MAGIC "QVM"
constexpr int MAP_HEADER_SIZE = 8;
constexpr int MAP_BUFFER_CELLS = 307200;
constexpr int ATTRIBUTE_FILE_SIZE = 256;

// Entity files (".qve"): "QVE" and a byte of any value, the count (LE32),
// then records of six LE16 values: x, y, flag, event, type, bits. Record i
// goes to NPC slot 170 + i, so at most 342 fit.
#define ENTITY_FILE_MAGIC "QVE"
constexpr int ENTITY_HEADER_SIZE = 8;
constexpr int ENTITY_RECORD_SIZE = 12;
constexpr int ENTITY_MAX_COUNT = 342;

// "npc.tbl": one entry per NPC type, stored column by column: attr_bits and
// life (LE16 each), surface, death_sound, hurt_sound and size_class (a byte
// each), exp and contact_damage (LE32 each), then the hit box and the view box
// (4 bytes each: front, top, back, bottom), every column for all types in turn.
constexpr int NPC_TYPE_COUNT = 361;
constexpr int NPC_TABLE_ENTRY_SIZE = 24;

// Slots that data files name: the NPC table's surface column one of the
// drawing layer's surface slots, its sound columns and the scripts' sound
// arguments one of the sound slots.
constexpr int SURFACE_ID_MAX = 40;
constexpr int SOUND_SLOT_COUNT = 160;

// Background pictures must fit their surface.
constexpr int BACKGROUND_MAX_WIDTH = 320;
constexpr int BACKGROUND_MAX_HEIGHT = 240;

// The banner shows this title instead of the stage name "u". It is kept
// scrambled (every byte XOR STAGE_TITLE_KEY, no terminating NUL) and is
// unscrambled only when the banner is prepared.
const unsigned char kScrambledStageTitle[] = {
	0x1B, 0x7A, 0x0B, 0x2F, 0x33, 0x3F, 0x2E, 0x7A, 0x18, 0x3F, 0x3D, 0x33, 0x34, 0x34, 0x33, 0x34, 0x3D};
constexpr int STAGE_TITLE_KEY = 0x5A;
constexpr int STAGE_TITLE_LENGTH = sizeof(kScrambledStageTitle);

// The best-time record ("290.rec" in the module directory), 20 bytes: four
// copies of the time (LE32 each), then their four addends (a byte each, drawn
// from 0..255). A copy stores each of the time's three low bytes plus its
// addend and the top byte plus (addend XOR BEST_TIME_TOP_BYTE_MASK), all
// modulo 256. Only times 0..BEST_TIME_MAX count.
#define BEST_TIME_FILE_NAME "290.rec"
enum
{
	BEST_TIME_FILE_SIZE = 20,
	BEST_TIME_COPIES = 4,
	BEST_TIME_TOP_BYTE_MASK = 0xA5,
	BEST_TIME_MAX = 300000
};

// Songs (embedded "MLC" resources): the magic of the version the song compiler
// writes, the fixed header and the limits that the music player checks.
#define SONG_FILE_MAGIC "Mlc-02"
enum
{
	SONG_FILE_MAGIC_SIZE = 6,
	SONG_FILE_HEADER_SIZE = 114,
	SONG_FILE_TRACKS = 16,
	SONG_FILE_NOTE_BYTES = 8, // tick (4), key, duration, volume, pan
	SONG_FILE_NOTE_CAPACITY = 4096,
	SONG_FILE_MAX_KEY = 95,
	SONG_FILE_MAX_PAN = 12,
	SONG_FILE_NO_CHANGE = 255 // key, volume or pan that leaves it as it was
};
