// Pieces shared by the stage, script and table tools: problem lists, numbers
// in decimal or hexadecimal, the names of the NPC behaviour bits, the ranges
// the game accepts, and the command line of a text-to-data converter.
#pragma once

#include <string>
#include <vector>

// Problems found in one source, one "source:line: message" line each. The
// tools report every problem of a file, not only the first.
struct PROBLEMS
{
	std::string source;
	std::string text;

	void Add(int line, const std::string &message);
	bool Any() const { return !text.empty(); }
};

// A whole token as a decimal or "0x" hexadecimal integer within [min, max].
bool ParseValue(const std::string &token, long long min, long long max, long long *value);

// NPC behaviour bits: a number, or bit names joined by '|' ("SHOOTABLE|IF_FLAG";
// the NPC_ATTR_ prefix may be written). On an unknown name *bad holds it.
bool ParseNpcBits(const std::string &token, unsigned int *bits, std::string *bad);

// Ranges of the numbers that data files and scripts hand to the game.
enum
{
	GAME_FLAG_COUNT = 8000,
	GAME_SKIP_FLAG_COUNT = 64,
	GAME_SONG_COUNT = 42,
	GAME_STAGE_COUNT = 95,
	GAME_NUMBER_SLOT_COUNT = 4
};

void AppendLE16(std::vector<unsigned char> *out, unsigned int value);
