// A reader of binary songs for the tests, written apart from the compiler so
// that the two cannot share a mistake. It reads every field and refuses data
// that ends before the counts say.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct READ_NOTE
{
	int32_t tick;
	int key, duration, volume, pan;
};

struct READ_TRACK
{
	int tuning, instrument, long_sample, count;
	std::vector<READ_NOTE> notes;
};

struct READ_SONG
{
	std::string magic;
	int tick_ms, bar_beats, beat_steps;
	int32_t loop_start, loop_end;
	READ_TRACK tracks[16];
	size_t size;
};

inline bool ReadSongBytes(const std::vector<unsigned char> &b, READ_SONG *song)
{
	// 114 bytes are 18 of song header plus 16 track headers of 6, so the fixed offsets below stay
	// within the data.
	if (b.size() < 114)
		return false;
	auto u16 = [&](size_t at) { return (int)(b[at] | b[at + 1] << 8); };
	auto s32 = [&](size_t at) {
		// Bytes are joined lowest first in an unsigned value, then copied bit for bit, so negative
		// numbers survive.
		uint32_t v = (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
		int32_t out;
		std::memcpy(&out, &v, sizeof(out));
		return out;
	};
	song->magic.assign(b.begin(), b.begin() + 6);
	song->tick_ms = u16(6);
	song->bar_beats = b[8];
	song->beat_steps = b[9];
	song->loop_start = s32(10);
	song->loop_end = s32(14);
	song->size = b.size();
	size_t total = 0;
	for (int t = 0; t < 16; ++t)
	{
		const size_t at = 18 + 6 * (size_t)t;
		READ_TRACK &tr = song->tracks[t];
		tr.tuning = u16(at);
		tr.instrument = b[at + 2];
		tr.long_sample = b[at + 3];
		tr.count = u16(at + 4);
		total += (size_t)tr.count;
	}
	// The size must match exactly, so extra bytes are refused too, and the note reads below need
	// no checks. The header fields of `song` are already filled when this fails.
	if (b.size() != 114 + 8 * total)
		return false;
	size_t pos = 114;
	for (READ_TRACK &tr : song->tracks)
	{
		const size_t n = (size_t)tr.count;
		tr.notes.assign(n, READ_NOTE{});
		for (size_t i = 0; i < n; ++i)
		{
			// A track stores its notes field by field, not note by note. With n = 4, ticks take 16
			// bytes, keys start at pos + 16, durations at pos + 20, and the next track at pos +
			// 32.
			tr.notes[i].tick = s32(pos + 4 * i);
			tr.notes[i].key = b[pos + 4 * n + i];
			tr.notes[i].duration = b[pos + 5 * n + i];
			tr.notes[i].volume = b[pos + 6 * n + i];
			tr.notes[i].pan = b[pos + 7 * n + i];
		}
		pos += 8 * n;
	}
	return true;
}
