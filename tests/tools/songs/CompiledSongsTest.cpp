// The 42 compiled songs of resources/songs/, read back from the build and
// from the embedded-resource table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Resource.h"
#include "SongReader.h"
#include "ToolCommon.h"

namespace
{

// In the order of the game's song numbers: 0 is the silent song.
const char *const kSongNames[42] = {
	"XXXX", "MISCHIEF", "SAFETY", "GAMEOVER", "ORBIT", "MEADOW", "FALLDOWN", "EMBER", "LIVELY",
	"VILLAGE", "FANFARE1", "RAMBLE", "GRAVES", "HARVEST", "HEARTBEAT", "FANFARE3", "FANFARE2",
	"SAGE", "FLIGHT", "MANOR", "WARREN", "SIGNAL", "TORRENT", "GRANDEUR", "ALLY", "CLIFF",
	"ELEGY", "MISCHIEF2", "HUSH", "DEEPCAVE", "LEDGE", "SHOWDOWN", "SHOWDOWN3", "FINALE",
	"SHAMBLE", "BREAKDOWN", "ABYSS", "MANOR2", "TIDE", "WARDEN", "RAMPAGE", "PALE"};

// Our own limits for the songs we ship, well inside the player's.
constexpr int kMaxNotesPerTrack = 600;
// In bytes, for the whole compiled file.
constexpr size_t kMaxSongSize = 8192;

// Does not report a failed read itself; callers have to assert that the bytes parse or that their
// size is the expected one.
std::vector<unsigned char> ReadCompiled(const std::string &name)
{
	std::vector<unsigned char> bytes;
	ReadWholeFile(std::string(SONGS_TEST_MLC_DIR) + "/" + name + ".bin", &bytes);
	return bytes;
}

// Checks one song: every field the player reads lies in its range, the
// ticks run forwards inside the loop, and every note ends by the loop end,
// so nothing is left sounding across the jump back.
void CheckSongFormat(const std::string &name, const READ_SONG &song)
{
	EXPECT_EQ(song.magic, "Mlc-02") << name;
	EXPECT_GT(song.tick_ms, 0) << name;
	EXPECT_GT(song.bar_beats, 0) << name;
	EXPECT_GT(song.beat_steps, 0) << name;
	EXPECT_GE(song.loop_start, 0) << name;
	// Strictly below, so the loop is at least one tick long.
	EXPECT_LT(song.loop_start, song.loop_end) << name;
	EXPECT_LE(song.size, kMaxSongSize) << name;
	for (int t = 0; t < 16; ++t)
	{
		const READ_TRACK &tr = song.tracks[t];
		const std::string where = name + " track " + std::to_string(t);
		// Tracks 0 to 7 carry the melody. Only they have the instrument and duration checks; the
		// rest start sounds by key alone as far as this check goes.
		const bool melody = t < 8;
		EXPECT_LE(tr.count, kMaxNotesPerTrack) << where;
		if (melody)
		{
			EXPECT_LT(tr.instrument, 100) << where;
		}
		if (t >= 14)
		{
			EXPECT_EQ(tr.count, 0) << where << ": its sound slot is empty";
		}
		// An empty track is valid, and the checks below need a first note.
		if (tr.notes.empty())
			continue;
		// In a note, 255 stands for "no change" in volume, key or pan. The first note has no
		// earlier value to keep, so it has to set all three.
		EXPECT_NE(tr.notes[0].volume, 255) << where << ": the first note sets no volume";
		EXPECT_NE(tr.notes[0].key, 255) << where << ": the first event plays no note";
		EXPECT_NE(tr.notes[0].pan, 255) << where << ": the first note sets no pan";
		for (size_t i = 0; i < tr.notes.size(); ++i)
		{
			const READ_NOTE &n = tr.notes[i];
			const std::string at = where + " note " + std::to_string(i);
			EXPECT_GE(n.tick, 0) << at;
			EXPECT_LT(n.tick, song.loop_end) << at;
			if (i > 0)
			{
				// Strictly later than the note before, so two events of one track on the same tick
				// fail.
				EXPECT_GT(n.tick, tr.notes[i - 1].tick) << at;
			}
			EXPECT_TRUE(n.key <= 95 || n.key == 255) << at << ": key " << n.key;
			EXPECT_TRUE(n.pan <= 12 || n.pan == 255) << at << ": pan " << n.pan;
			EXPECT_TRUE(n.volume <= 254 || n.volume == 255) << at;
			// An event without a key starts no sound, so its duration is not checked.
			if (melody && n.key != 255)
			{
				// Ending exactly at the loop end is allowed: with a loop end of 64, a note at tick
				// 60 may last 4 ticks but not 5.
				EXPECT_LE(n.tick + n.duration, song.loop_end) << at << " sounds past the loop end";
			}
		}
	}
}

TEST(CompiledSongs, EverySongPassesTheFormatCheck)
{
	for (const char *name : kSongNames)
	{
		READ_SONG song;
		// Ends the whole test at the first song that cannot be read, as its fields could not be
		// judged.
		ASSERT_TRUE(ReadSongBytes(ReadCompiled(name), &song)) << name << ": missing, short or with counts that do not match its size";
		CheckSongFormat(name, song);
	}
}

TEST(CompiledSongs, EveryMusicalSongHasMelodyAndTheSilentSongHasNothing)
{
	for (const char *name : kSongNames)
	{
		READ_SONG song;
		ASSERT_TRUE(ReadSongBytes(ReadCompiled(name), &song)) << name;
		int melody_notes = 0, all_notes = 0;
		for (int t = 0; t < 16; ++t)
		{
			all_notes += song.tracks[t].count;
			if (t < 8)
				melody_notes += song.tracks[t].count;
		}
		if (std::strcmp(name, "XXXX") == 0)
		{
			EXPECT_EQ(all_notes, 0);
			// With no notes, what remains is the fixed part of the format, 114 bytes.
			EXPECT_EQ(song.size, 114u);
		}
		else
		{
			EXPECT_GT(melody_notes, 0) << name;
		}
	}
}

TEST(CompiledSongs, TheResourceTableEmbedsEachCompiledSong)
{
	for (const char *name : kSongNames)
	{
		// The type has to match as well as the name, since the table may hold other kinds of
		// resource. The scan does not stop at a match, so the last one counts.
		const RESOURCE_ROW *row = nullptr;
		for (size_t i = 0; i < gResourceTableCount; ++i)
			if (std::strcmp(gResourceTable[i].type, "MLC") == 0 && std::strcmp(gResourceTable[i].name, name) == 0)
				row = &gResourceTable[i];
		ASSERT_NE(row, nullptr) << name;
		const std::vector<unsigned char> compiled = ReadCompiled(name);
		// The sizes have to agree first, because the comparison below reads as many bytes from the
		// row as the compiled file has.
		ASSERT_EQ(row->size, compiled.size()) << name;
		EXPECT_TRUE(std::equal(compiled.begin(), compiled.end(), row->data)) << name;
	}
}

} // namespace
