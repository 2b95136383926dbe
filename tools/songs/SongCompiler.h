// The song compiler: turns the text notation of tools/songs/README.md into
// the binary song that the music player loads ("Mlc-02", little-endian):
//
//   0    "Mlc-02"
//   6    tick_ms u16, bar_beats u8, beat_steps u8, loop_start s32, loop_end s32
//   18   16 track entries: tuning u16, instrument u8, long_sample u8, count u16
//   114  per track of n notes: n ticks (s32), n keys, n durations, n volumes,
//        n pans (u8 each)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataFormats.h"

enum
{
	SONG_TRACK_COUNT = SONG_FILE_TRACKS,
	SONG_MELODY_TRACK_COUNT = 8,
	// Drum track 8 + d plays sound slot 150 + d; only slots 150..155 hold
	// a sound, so tracks 14 and 15 would stay silent.
	SONG_FIRST_SILENT_TRACK = 14,
	SONG_NOTE_CAPACITY = SONG_FILE_NOTE_CAPACITY,
	SONG_HEADER_SIZE = SONG_FILE_HEADER_SIZE,
	SONG_NOTE_SIZE = SONG_FILE_NOTE_BYTES,
	SONG_MAX_KEY = SONG_FILE_MAX_KEY,
	SONG_MAX_PAN = SONG_FILE_MAX_PAN,
	SONG_CENTRE_PAN = 6,
	SONG_MAX_VOLUME = 254,
	SONG_NO_CHANGE = SONG_FILE_NO_CHANGE,
	SONG_WAVE_COUNT = 100,
	SONG_NEUTRAL_TUNING = 1000,
	SONG_MAX_DURATION = 255,
};

const char kSongMagic[SONG_FILE_MAGIC_SIZE + 1] = SONG_FILE_MAGIC;

struct SONG_NOTE
{
	int32_t tick;
	uint8_t key; // 0..95, or SONG_NO_CHANGE for a pan or volume change alone
	uint8_t duration;
	uint8_t volume; // 0..254, or SONG_NO_CHANGE
	uint8_t pan;    // 0..12, or SONG_NO_CHANGE
};

struct SONG_TRACK
{
	uint16_t tuning = SONG_NEUTRAL_TUNING;
	uint8_t instrument = 0;
	uint8_t long_sample = 0;
	std::vector<SONG_NOTE> notes;
};

struct SONG
{
	uint16_t tick_ms = 0;
	uint8_t bar_beats = 0;
	uint8_t beat_steps = 0;
	int32_t loop_start = 0;
	int32_t loop_end = 0;
	SONG_TRACK tracks[SONG_TRACK_COUNT];
};

// Reads the notation. On failure *error holds "line N: message".
bool ParseSongText(const std::string &text, SONG *song, std::string *error);

// The checks of the music player's loader, which refuses a song with more
// notes on a track than it holds, a melody key above 95 or a pan above 12
// (255 meaning "no change" in both), plus the order the sequencer relies on:
// each track's ticks strictly ascending.
bool CheckSong(const SONG &song, std::string *error);

// CheckSong, then the binary song.
bool EncodeSong(const SONG &song, std::vector<unsigned char> *bytes, std::string *error);

// ParseSongText and EncodeSong in one.
bool CompileSongText(const std::string &text, std::vector<unsigned char> *bytes, std::string *error);
