// The script files: descrambling, the two loaders and their refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "DataFormats.h"
#include "EventScript.h"
#include "ScriptTestSupport.h"
#include "TextScr.h"

namespace
{

using tscread::Bytes;
using tscread::InterpreterTest;
using tscread::Scrambled;
using tscread::ToBytes;
using tscread::UseScript;
using tscread::WriteDataFile;

// Checks the way of a script from its stored bytes to the interpreter's buffer.
// EncryptionBinaryData2 takes the byte at size / 2 as the key and subtracts it from the other
// bytes; the load tests write scrambled files and let the loaders undo this. LoadTextScript2 fills
// the buffer with one file, LoadTextScript_Stage with Head.tsc and the stage's script behind it.
// The failure cases first put a known script and path in place, to see what a refused load leaves
// behind.
struct DescrambleCase
{
	const char *name;
	Bytes stored;
	Bytes text;
};

void PrintTo(const DescrambleCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscDescramble : public testing::TestWithParam<DescrambleCase>
{
};

TEST_P(TscDescramble, EveryByteButTheMiddleLosesTheKey)
{
	Bytes bytes = GetParam().stored;
	EncryptionBinaryData2(bytes.data(), static_cast<long>(bytes.size()));
	EXPECT_EQ(bytes, GetParam().text);
}

// Four bytes have their key at index 2: with key 3, 0x10 becomes 0x0D and 0x00 wraps round to
// 0xFD. The key itself stays as it is, so a single byte does not change, and a key of 0 stays 0
// while its neighbours lose the default key.
INSTANTIATE_TEST_SUITE_P(Bytes, TscDescramble,
	testing::Values(
		DescrambleCase{"MiddleKey", {0x10, 0x05, 0x20}, {0x0B, 0x05, 0x1B}},
		DescrambleCase{"EvenLengthKeyAtHalf", {0x00, 0x10, 0x03, 0x14}, {0xFD, 0x0D, 0x03, 0x11}},
		DescrambleCase{"KeyZeroTakesTheDefault", {0x30, 0x00, 0x40}, {0x30 - SCRIPT_DEFAULT_KEY, 0x00, 0x40 - SCRIPT_DEFAULT_KEY}},
		DescrambleCase{"OneByteIsItsOwnKey", {0x41}, {0x41}},
		DescrambleCase{"Empty", {}, {}}),
	[](const testing::TestParamInfo<DescrambleCase> &info) { return std::string(info.param.name); });

// The first text needs its explicit length of 14, since a plain literal would end at the NUL at
// index 7, which is the middle byte.
TEST(TscDescrambleTool, UndoesTheToolsScrambling)
{
	// The middle byte of the first text is 0: the default key on both sides.
	for (const std::string &text : {std::string("#0100\r\n\0<END\r\n", 14), std::string("#0200\r\nHello.<NOD<END\r\n"), std::string("x")})
	{
		Bytes bytes = Scrambled(text);
		EncryptionBinaryData2(bytes.data(), static_cast<long>(bytes.size()));
		EXPECT_EQ(bytes, ToBytes(text));
	}
}

class TscScriptLoad : public InterpreterTest
{
protected:
	// What the buffer holds up to and with the NUL.
	static std::string Loaded()
	{
		// Reads one byte past gTS.size, so that a comparison with text + '\0' also proves the
		// terminator.
		return std::string(reinterpret_cast<const char *>(gTS.data), static_cast<size_t>(gTS.size) + 1);
	}
};

TEST_F(TscScriptLoad, WholeScriptIsReadDescrambledAndEnded)
{
	const std::string text = "#1000\r\n<MSGArms.<NOD<END\r\n";
	ASSERT_TRUE(WriteDataFile("ArmsItem.tsc", Scrambled(text)));
	ASSERT_TRUE(LoadTextScript2("ArmsItem.tsc"));
	EXPECT_EQ(Loaded(), text + '\0');
	EXPECT_EQ(GetTextScriptPath(), "ArmsItem.tsc");

	// A file that cannot be found must leave text, size and path of the earlier load in place.
	EXPECT_FALSE(LoadTextScript2("Missing.tsc"));
	EXPECT_EQ(Loaded(), text + '\0');
	EXPECT_EQ(GetTextScriptPath(), "ArmsItem.tsc");
}

struct StageLoadCase
{
	const char *name;
	bool stage_exists;
	std::string stage;
	bool loaded;
};

void PrintTo(const StageLoadCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscStageLoad : public TscScriptLoad, public testing::WithParamInterface<StageLoadCase>
{
};

TEST_P(TscStageLoad, HeadThenStageEachWithItsOwnKey)
{
	const StageLoadCase c = GetParam();
	const std::string head = "#0000\r\n<END\r\n#0040\r\n<END\r\n";
	const std::string before = "#0001\r\nkept\r\n";
	UseScript(before);
	gTS.path = "Stage/Before.tsc";

	// Each file has to be descrambled by itself. The middle byte of the head is '#', that of the
	// BothFiles script 'i', so one key for the joined text would spoil a part of it.
	ASSERT_TRUE(WriteDataFile("Head.tsc", Scrambled(head)));
	if (c.stage_exists)
	{
		ASSERT_TRUE(WriteDataFile("Stage/Cave.tsc", Scrambled(c.stage)));
	}

	EXPECT_EQ(LoadTextScript_Stage("Stage/Cave.tsc"), c.loaded);
	if (c.loaded)
	{
		EXPECT_EQ(Loaded(), head + c.stage + '\0');
		EXPECT_EQ(GetTextScriptPath(), "Stage/Cave.tsc");
	}
	else
	{
		// The head is in the buffer; size and path are the old ones.
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(gTS.data), head.size() + 1), head + '\0');
		// Loaded() is no use here: the size is still the 13 bytes of `before`, while the buffer
		// holds the 26 of the head.
		EXPECT_EQ(gTS.size, static_cast<long long>(before.size()));
		EXPECT_EQ(GetTextScriptPath(), "Stage/Before.tsc");
	}
}

// An empty stage script still counts as loaded, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(Cases, TscStageLoad,
	testing::Values(
		StageLoadCase{"BothFiles", true, "#0200\r\n<MSGHi.<NOD<END\r\n", true},
		StageLoadCase{"EmptyStageScript", true, "", true},
		StageLoadCase{"MissingStageScript", false, "", false}),
	[](const testing::TestParamInfo<StageLoadCase> &info) { return std::string(info.param.name); });

struct SizeCase
{
	const char *name;
	long head; // 0: a single script loaded with LoadTextScript2
	long script;
	bool loaded;
};

void PrintTo(const SizeCase &c, std::ostream *out)
{
	*out << c.name;
}

class TscScriptSize : public TscScriptLoad, public testing::WithParamInterface<SizeCase>
{
};

TEST_P(TscScriptSize, ScriptsBeyondTheBufferAreRefusedAndLeaveItAlone)
{
	const SizeCase c = GetParam();
	const std::string before = "#0001\r\nkept\r\n";
	UseScript(before);
	gTS.path = "Before.tsc";

	bool loaded;
	// A head of 0 chooses the single loader.
	if (c.head == 0)
	{
		ASSERT_TRUE(WriteDataFile("Big.tsc", Scrambled(std::string(static_cast<size_t>(c.script), 'a'))));
		loaded = LoadTextScript2("Big.tsc");
	}
	else
	{
		ASSERT_TRUE(WriteDataFile("Head.tsc", Scrambled(std::string(static_cast<size_t>(c.head), 'h'))));
		ASSERT_TRUE(WriteDataFile("Stage/Big.tsc", Scrambled(std::string(static_cast<size_t>(c.script), 's'))));
		loaded = LoadTextScript_Stage("Stage/Big.tsc");
	}

	EXPECT_EQ(loaded, c.loaded);
	if (c.loaded)
	{
		EXPECT_EQ(gTS.size, c.head + c.script);
		EXPECT_EQ(gTS.data[gTS.size], 0);
	}
	else
	{
		// Even the old text is still there, so the sizes must be checked before the head is copied
		// in, also when only the sum is too large.
		EXPECT_EQ(Loaded(), before + '\0');
		EXPECT_EQ(GetTextScriptPath(), "Before.tsc");
	}
}

// One byte is kept for the NUL, so the longest text is TEXT_SCRIPT_BUFFER_SIZE - 1, counted over
// both files together: 20000 for the head leaves the stage that many fewer.
INSTANTIATE_TEST_SUITE_P(Sizes, TscScriptSize,
	testing::Values(
		SizeCase{"SingleFits", 0, TEXT_SCRIPT_BUFFER_SIZE - 1, true},
		SizeCase{"SingleTooLarge", 0, TEXT_SCRIPT_BUFFER_SIZE, false},
		SizeCase{"TogetherFit", 20000, TEXT_SCRIPT_BUFFER_SIZE - 1 - 20000, true},
		SizeCase{"TogetherTooLarge", 20000, TEXT_SCRIPT_BUFFER_SIZE - 20000, false},
		SizeCase{"HeadAloneTooLarge", TEXT_SCRIPT_BUFFER_SIZE, 1, false}),
	[](const testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

} // namespace
