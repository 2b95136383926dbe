/*
 * Runs the data tools as separate programs and decodes the files they write, so tests can compare
 * results without the tools' own readers. A test usually writes its input to the scratch folder,
 * runs a tool there and reads the output back as bytes, which the format readers then split into
 * fields. The scratch folder is chosen from the running test's name, so the functions that use it,
 * the tool runner included, must be called from inside a test. The format readers build on the
 * small little-endian helpers, which throw when asked to read past the end.
 */
#include "DataToolTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "DataFormats.h"
#include "ToolCommon.h"

namespace
{

// Inside single quotes the shell treats nothing as special, so only the quote itself needs care:
// it is written as close, escaped quote, reopen. The argument it's becomes 'it'\''s'.
std::string ShellQuote(const std::string &s)
{
	std::string q = "'";
	for (char c : s)
		q += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return q + "'";
}

} // namespace

std::string TestScratchDir()
{
	const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
	const std::string dir = std::string(DATA_TOOLS_TEST_SCRATCH_DIR) + "/" + info->test_suite_name() + "." + info->name();
	// Emptied once per test, so no file of an earlier run can pass for output.
	static std::string emptied;
	// Later calls in the same test find the name unchanged and keep the files already written,
	// which lets input, tool output and log share the folder.
	if (emptied != dir)
	{
		std::filesystem::remove_all(dir);
		emptied = dir;
	}
	MakeFolders(dir);
	return dir;
}

std::string WriteScratchFile(const std::string &name, const std::string &text)
{
	const std::string path = TestScratchDir() + "/" + name;
	EXPECT_TRUE(WriteTextFile(path, text)) << path;
	return path;
}

TOOL_RUN RunTool(const std::string &program, const std::vector<std::string> &args)
{
	const std::string log = TestScratchDir() + "/tool-output.txt";
	std::string command = ShellQuote(program);
	for (const std::string &a : args)
		command += " " + ShellQuote(a);
	// Standard error is joined after the redirection to the log, so both streams end up there.
	// Empty input makes a tool that reads it see the end at once instead of waiting.
	command += " >" + ShellQuote(log) + " 2>&1 </dev/null";
	TOOL_RUN run;
	const int status = system(command.c_str());
	// The exit code stays -1 if the shell could not be started or did not end normally, so such a
	// run cannot be mistaken for success.
	if (status != -1 && WIFEXITED(status))
		run.exit_code = WEXITSTATUS(status);
	ReadTextFile(log, &run.output);
	return run;
}

std::vector<unsigned char> ReadBytes(const std::string &path)
{
	std::vector<unsigned char> bytes;
	// A failed read marks the test as failed but does not stop it, so callers must still check the
	// size before indexing.
	EXPECT_TRUE(ReadWholeFile(path, &bytes)) << path;
	return bytes;
}

std::vector<unsigned char> BytesOf(const std::string &text)
{
	return std::vector<unsigned char>(text.begin(), text.end());
}

uint16_t ReadU16(const std::vector<unsigned char> &b, size_t at)
{
	return (uint16_t)(b.at(at) | b.at(at + 1) << 8);
}

int16_t ReadS16(const std::vector<unsigned char> &b, size_t at)
{
	return (int16_t)ReadU16(b, at);
}

int32_t ReadS32(const std::vector<unsigned char> &b, size_t at)
{
	return (int32_t)((uint32_t)b.at(at) | (uint32_t)b.at(at + 1) << 8 | (uint32_t)b.at(at + 2) << 16 | (uint32_t)b.at(at + 3) << 24);
}

// The middle byte is the key and is stored as it is, so it is skipped; every other byte has the
// key subtracted, modulo 256. With key 7, the byte 0x68 becomes 0x61. A key of 0 would change
// nothing, and the default key is used in its place.
std::vector<unsigned char> Descramble(std::vector<unsigned char> bytes)
{
	const size_t len = bytes.size();
	if (len == 0)
		return bytes;
	int key = bytes[len / 2];
	if (key == 0)
		key = SCRIPT_DEFAULT_KEY;
	for (size_t i = 0; i < len; ++i)
		if (i != len / 2)
			bytes[i] = (unsigned char)(bytes[i] - key);
	return bytes;
}

bool ReadMapFile(const std::vector<unsigned char> &bytes, MAP_FILE *map)
{
	if (bytes.size() < 8)
		return false;
	map->magic_ok = bytes[0] == 'Q' && bytes[1] == 'V' && bytes[2] == 'M';
	map->width = ReadS16(bytes, 4);
	map->height = ReadS16(bytes, 6);
	map->cells.assign(bytes.begin() + 8, bytes.end());
	// The cells must fill the rest of the file exactly: a 20 x 15 map has 300 of them and is 308
	// bytes long. On a failure here the fields are already filled in, so a test can still inspect
	// them.
	return map->magic_ok && map->width > 0 && map->height > 0 && map->cells.size() == (size_t)map->width * (size_t)map->height;
}

bool ReadEntityFile(const std::vector<unsigned char> &bytes, std::vector<ENTITY_RECORD> *records)
{
	records->clear();
	if (bytes.size() < 8 || bytes[0] != 'Q' || bytes[1] != 'V' || bytes[2] != 'E')
		return false;
	const int32_t count = ReadS32(bytes, 4);
	// The negative count is ruled out first because the cast to size_t would turn it into a huge
	// number. Two records need exactly 8 + 2 * 12 = 32 bytes.
	if (count < 0 || bytes.size() != 8 + (size_t)count * 12)
		return false;
	for (int32_t i = 0; i < count; ++i)
	{
		const size_t at = 8 + (size_t)i * 12;
		records->push_back({ReadS16(bytes, at), ReadS16(bytes, at + 2), ReadS16(bytes, at + 4), ReadS16(bytes, at + 6), ReadS16(bytes, at + 8), ReadU16(bytes, at + 10)});
	}
	return true;
}

// The file stores one whole column after another, not entry by entry, so each column's start
// depends on the entry count, size / 24. With two entries, life starts at byte 4, surface at 8,
// exp at 16, hit at 32 and view at 40, for 48 bytes in all. The death sounds come before the hurt
// sounds.
std::vector<NPC_ENTRY> ReadNpcTableFile(const std::vector<unsigned char> &bytes)
{
	const size_t n = bytes.size() / 24;
	std::vector<NPC_ENTRY> table(n);
	for (size_t i = 0; i < n; ++i)
	{
		NPC_ENTRY &e = table[i];
		e.attr_bits = ReadU16(bytes, i * 2);
		e.life = ReadU16(bytes, 2 * n + i * 2);
		e.surface = bytes[4 * n + i];
		e.death_sound = bytes[5 * n + i];
		e.hurt_sound = bytes[6 * n + i];
		e.size_class = bytes[7 * n + i];
		e.exp = ReadS32(bytes, 8 * n + i * 4);
		e.contact_damage = ReadS32(bytes, 12 * n + i * 4);
		for (size_t k = 0; k < 4; ++k)
		{
			e.hit[k] = bytes[16 * n + i * 4 + k];
			e.view[k] = bytes[20 * n + i * 4 + k];
		}
	}
	return table;
}

BMP_INFO ReadBmpInfo(const std::vector<unsigned char> &bytes)
{
	BMP_INFO info;
	// Too short for both headers: the defaults are returned, with `bm` false and a size of 0 x 0.
	if (bytes.size() < 54)
		return info;
	info.bm = bytes[0] == 'B' && bytes[1] == 'M';
	info.pixel_offset = (uint32_t)ReadS32(bytes, 10);
	info.width = ReadS32(bytes, 18);
	info.height = ReadS32(bytes, 22);
	info.bits = ReadU16(bytes, 28);
	info.compression = (uint32_t)ReadS32(bytes, 30);
	return info;
}
