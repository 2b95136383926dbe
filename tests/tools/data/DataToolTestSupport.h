// Shared by the data tools' tests: running a tool program, a scratch folder
// per test, and readers of the game's files written from their layouts (not
// from the tools' code).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TOOL_RUN
{
	int exit_code = -1;
	std::string output; // standard output and error
};

// Runs a tool with arguments (no shell interpretation of their content).
TOOL_RUN RunTool(const std::string &program, const std::vector<std::string> &args);

// A fresh folder for the running test, below the build folder.
std::string TestScratchDir();

// Writes a text file in the test's scratch folder; returns its path.
std::string WriteScratchFile(const std::string &name, const std::string &text);

std::vector<unsigned char> ReadBytes(const std::string &path);
std::vector<unsigned char> BytesOf(const std::string &text);

int16_t ReadS16(const std::vector<unsigned char> &b, size_t at);
uint16_t ReadU16(const std::vector<unsigned char> &b, size_t at);
int32_t ReadS32(const std::vector<unsigned char> &b, size_t at);

// Undoes the scrambling of ".tsc" files as the game's loader does.
std::vector<unsigned char> Descramble(std::vector<unsigned char> bytes);

// ".qvm"
struct MAP_FILE
{
	bool magic_ok = false;
	int width = 0, height = 0;
	std::vector<unsigned char> cells;
};
bool ReadMapFile(const std::vector<unsigned char> &bytes, MAP_FILE *map);

// ".qve"
struct ENTITY_RECORD
{
	int x, y, flag, event, type;
	unsigned int bits;
};
bool ReadEntityFile(const std::vector<unsigned char> &bytes, std::vector<ENTITY_RECORD> *records);

// "npc.tbl", entry by entry.
struct NPC_ENTRY
{
	unsigned int attr_bits, life, surface, hurt_sound, death_sound, size_class;
	int32_t exp, contact_damage;
	unsigned int hit[4], view[4];
};
std::vector<NPC_ENTRY> ReadNpcTableFile(const std::vector<unsigned char> &bytes);

// A BMP header's fields that the game and stb look at.
struct BMP_INFO
{
	bool bm = false;
	int32_t width = 0, height = 0;
	unsigned int bits = 0;
	uint32_t compression = 0, pixel_offset = 0;
};
BMP_INFO ReadBmpInfo(const std::vector<unsigned char> &bytes);
