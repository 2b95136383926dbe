// The credit reader: one command a frame, the lines it starts, its waits,
// stops, jumps and labels, and scripts cut off in the middle of a command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CreditFixture.h"

namespace
{

using credittest::CreditTest;

constexpr int kAtEnd = -1; // the read position is the end of the script

struct ReaderCase
{
	const char *name;
	std::string script;
	std::vector<long> flags;
	int frames;
	std::vector<std::pair<std::string, int>> lines; // text and cast, by row
	int mode;
	int offset;
	int rises = -1; // half-pixel rises of row 0, when checked
	int line_x = 0; // x of every line
};

const std::vector<ReaderCase> kReaderCases = {
	// Rises half a pixel a frame while it reads and waits, then stands
	// still from the frame that reads the stop.
	{"LineWaitStop", "[Hello]0005-0100/", {}, 200, {{"Hello", 5}}, CREDIT_MODE_STOPPED, 16, 102},
	{"SkipsOtherBytesInOneFrame", "abc \r\n[A]0000", {}, 1, {{"A", 0}}, CREDIT_MODE_READING, kAtEnd, 1},
	{"OneCommandAFrame", "[A]0000[B]0001", {}, 1, {{"A", 0}}, CREDIT_MODE_READING, 7},
	{"WaitCountsDown", "-0003[A]0000", {}, 4, {}, CREDIT_MODE_READING, 5},
	{"WaitEndsThenReads", "-0003[A]0000", {}, 5, {{"A", 0}}, CREDIT_MODE_READING, kAtEnd},
	{"FlagClearReadsOn", "f0010:0001[A]0000l0001[B]0002/", {}, 5, {{"A", 0}, {"B", 2}}, CREDIT_MODE_STOPPED, 29},
	{"FlagSetJumps", "f0010:0001[A]0000l0001[B]0002/", {10}, 5, {{"B", 2}}, CREDIT_MODE_STOPPED, 29},
	{"JumpPassesOtherLabels", "j0002[A]0000l0001[B]0000l0002[C]0003/", {}, 5, {{"C", 3}}, CREDIT_MODE_STOPPED, 36},
	{"JumpToMissingLabelEnds", "j0009[A]0000l0001", {}, 3, {}, CREDIT_MODE_READING, kAtEnd},
	{"XOfLines", "+0040[A]0000", {}, 2, {{"A", 0}}, CREDIT_MODE_READING, kAtEnd, -1, 40 * 512},
	{"TwoByteCharacterHidesBracket", "[\x81]]0003", {}, 1, {{"\x81]", 3}}, CREDIT_MODE_READING, kAtEnd},
	// Cut off by the end of the script: reading ends as at the end.
	{"CutText", "[Abc", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"CutCast", "[Abc]00", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"CutWait", "[A]0000-00", {}, 3, {{"A", 0}}, CREDIT_MODE_READING, kAtEnd},
	{"CutFlagJump", "f0001:00", {1}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"CutJump", "j00", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"CutMusic", "!00", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"CutX", "+00", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"LeadByteLast", "[ab\x81", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"LeadByteTakesClosingBracket", "[ab\x81]", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
	{"LabelCutInJumpSearch", "j0001[A]0000l00", {}, 2, {}, CREDIT_MODE_READING, kAtEnd},
};

class CreditReader : public CreditTest, public testing::WithParamInterface<ReaderCase>
{
};

TEST_P(CreditReader, LinesModeAndPosition)
{
	const ReaderCase &c = GetParam();
	UseScript(c.script);
	for (long flag : c.flags)
		SetNPCFlag(flag);
	ASSERT_TRUE(StartCreditScript());
	Step(c.frames);

	std::vector<std::pair<std::string, int>> lines;
	for (const STRIP_ENTRY &strip : Strip)
		if (strip.state & 0x80)
			lines.emplace_back(strip.text, strip.cast);
	EXPECT_EQ(lines, c.lines);
	EXPECT_EQ(Credit.mode, c.mode);
	EXPECT_EQ(Credit.offset, c.offset == kAtEnd ? static_cast<int>(c.script.size()) : c.offset);
	if (c.rises >= 0)
	{
		EXPECT_EQ(Strip[0].y, CREDIT_LINE_START_Y - c.rises * 256);
	}
	for (const STRIP_ENTRY &strip : Strip)
	{
		if (strip.state & 0x80)
		{
			EXPECT_EQ(strip.x, c.line_x);
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Scripts, CreditReader, testing::ValuesIn(kReaderCases),
	[](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

// A text is kept whole up to 39 bytes and cut before the character that
// would not fit; reading goes on after the cast number either way.
struct CutCase
{
	const char *name;
	std::string text;
	std::string kept;
};

const std::string k37(37, 'a');
const std::string k38(38, 'b');
const std::string k39(39, 'c');
const std::string kPair = "\x82\xA0";

const std::vector<CutCase> kCutCases = {
	{"ThirtyNineKept", k39, k39},
	{"LongerCutAt39", k39 + "defgh", k39},
	{"PairEndingAt39Kept", k37 + kPair, k37 + kPair},
	{"PairAcross39Dropped", k38 + kPair + "zz", k38},
	{"PairsOnly", kPair + kPair + kPair + k37, kPair + kPair + kPair + std::string(33, 'a')},
};

class CreditCut : public CreditTest, public testing::WithParamInterface<CutCase>
{
};

TEST_P(CreditCut, TextIsCutOnACharacter)
{
	const CutCase &c = GetParam();
	UseScript("[" + c.text + "]0004[Z]0001");
	ASSERT_TRUE(StartCreditScript());
	Step(2);

	ASSERT_TRUE(Strip[0].state & 0x80);
	EXPECT_EQ(std::string(Strip[0].text), c.kept);
	EXPECT_EQ(Strip[0].cast, 4);
	ASSERT_TRUE(Strip[1].state & 0x80);
	EXPECT_STREQ(Strip[1].text, "Z");
	EXPECT_EQ(Strip[1].cast, 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, CreditCut, testing::ValuesIn(kCutCases),
	[](const testing::TestParamInfo<CutCase> &info) { return std::string(info.param.name); });

TEST_F(CreditTest, SeventeenthLineIsNotShown)
{
	std::string script;
	for (int i = 0; i < 17; ++i)
		script += "[" + std::string(1, static_cast<char>('A' + i)) + "]0000";
	UseScript(script);
	ASSERT_TRUE(StartCreditScript());
	Step(17);

	for (int i = 0; i < STRIP_COUNT; ++i)
	{
		ASSERT_TRUE(Strip[i].state & 0x80) << i;
		EXPECT_EQ(Strip[i].text[0], 'A' + i);
	}
	EXPECT_EQ(Credit.offset, static_cast<int>(script.size()));
}

TEST_F(CreditTest, SongAndFade)
{
	gMusicNo = 0;
	bFadeout = false;
	UseScript("!0024~");
	ASSERT_TRUE(StartCreditScript());
	Step(1);
	EXPECT_EQ(gMusicNo, 24);
	EXPECT_FALSE(bFadeout);
	Step(1);
	EXPECT_TRUE(bFadeout);
	bFadeout = false;
}

TEST_F(CreditTest, StartSetsTheScene)
{
	grcGame = RECT{0, 0, 320, 240};
	Illust = ILLUST_STATE{2, -5};
	UseScript("[A]0000");
	ASSERT_TRUE(StartCreditScript());
	EXPECT_EQ(grcGame.left, 160);
	EXPECT_EQ(Illust.state, 0);
	EXPECT_EQ(Illust.x, ILLUST_HIDDEN_X);
	EXPECT_EQ(Credit.mode, CREDIT_MODE_READING);
	EXPECT_EQ(Credit.size, 7);
	EXPECT_STREQ(GetSurfaceMetadata(SURF_CREDIT_CAST)->name, "casts");
}

TEST_F(CreditTest, MissingScriptFails)
{
	UseScript("[A]0000");
	gDataPath = folder + "/nowhere";
	EXPECT_FALSE(StartCreditScript());
	Step(3);
	EXPECT_EQ(Strip[0].state, 0);
}

TEST_F(CreditTest, LinesLeaveAboveTheScreen)
{
	UseScript("[A]0000");
	ASSERT_TRUE(StartCreditScript());
	// From 248 pixels down to below -16: 528 rises.
	Step(527);
	EXPECT_EQ(Strip[0].state, 0x80);
	EXPECT_EQ(Strip[0].y, CREDIT_LINE_START_Y - 527 * 256);
	Step(1);
	EXPECT_EQ(Strip[0].state, 0);
}

} // namespace
