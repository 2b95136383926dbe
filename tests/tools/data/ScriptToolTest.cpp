// The script tool: checks of event and credit script sources, the CR LF
// conversion, and the scrambling with the middle byte as the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFormats.h"
#include "DataToolTestSupport.h"
#include "EventScript.h"

namespace
{

// Gives short script sources to the event and credit converters and checks the converted text, the
// labels, the errors and the warnings. Refusals are tables of cases run through ExpectRefusals,
// which wants the file name, the line and a piece of the reason in the report. Limits tend to be
// tested from both sides, with the last value that passes in one table and the first that fails in
// another. The program tests write a source to the scratch directory, run the tool on it and read
// the result back. Exit code 0 means written, 1 a refused source and 2 wrong arguments.
const std::string kMakeTsc = DATA_TOOLS_TEST_MAKE_TSC;

// The line counts from 1 in the source as given, before line ends are converted.
struct REFUSAL
{
	const char *what;
	std::string source;
	int line;
	const char *message; // a piece of the report
};

// Each source must be refused with a report on the given line.
void ExpectRefusals(bool (*convert)(const std::string &, const std::string &, std::vector<unsigned char> *, std::string *), const std::vector<REFUSAL> &cases)
{
	for (const REFUSAL &c : cases)
	{
		// Output and error are new for each case, so a report left from the case before cannot
		// satisfy the checks.
		std::vector<unsigned char> out;
		std::string error;
		EXPECT_FALSE(convert("src.txt", c.source, &out, &error)) << c.what;
		EXPECT_NE(error.find("src.txt:" + std::to_string(c.line) + ": "), std::string::npos) << c.what << ": " << error;
		EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
	}
}

// Drops the label list so that the event converter has the signature ExpectRefusals takes. Tests
// that look at the labels call ConvertEventScript itself.
bool ConvertEvent(const std::string &name, const std::string &text, std::vector<unsigned char> *out, std::string *error)
{
	std::vector<int> labels;
	return ConvertEventScript(name, text, out, &labels, error);
}

std::string Repeat(char c, size_t n)
{
	return std::string(n, c);
}

// --- scrambling ---------------------------------------------------------------

TEST(ScriptScramble, EveryByteButTheMiddleOneGainsTheMiddleByte)
{
	// Lengths 1 to 4 cover odd and even middles. "A" is its own key and stays as it is; "AB" has
	// its key at index 1 and becomes 0x83 0x42. In the last one the key is 0x01, so 0xFF wraps
	// round to 0x00.
	const std::vector<std::string> plains = {"A", "AB", "ABC", "ABCD", "#0100\r\n<MSGHello<NOD<END\r\n", std::string("\xff\x01\x80", 3)};
	for (const std::string &plain : plains)
	{
		std::vector<unsigned char> bytes = BytesOf(plain);
		ScrambleScript(&bytes);
		const size_t middle = plain.size() / 2;
		const unsigned char key = (unsigned char)plain[middle];
		ASSERT_EQ(bytes.size(), plain.size());
		for (size_t i = 0; i < plain.size(); ++i)
		{
			// The middle byte is stored unchanged because the reader needs it as the key. The cast
			// keeps the sum to one byte.
			const unsigned char expected = i == middle ? key : (unsigned char)((unsigned char)plain[i] + key);
			EXPECT_EQ(bytes[i], expected) << "\"" << plain << "\" byte " << i;
		}
		// Two decoders must agree: Descramble returns a new vector, DescrambleScript changes the
		// bytes in place.
		EXPECT_EQ(Descramble(bytes), BytesOf(plain)) << plain;
		DescrambleScript(&bytes);
		EXPECT_EQ(bytes, BytesOf(plain)) << plain;
	}
}

TEST(ScriptScramble, ZeroMiddleByteStandsForTheDefaultKey)
{
	// With five bytes the middle is index 2, the zero. Adding a key of zero would leave the script
	// readable, so the default key is used for the other bytes and the zero itself stays.
	const std::vector<unsigned char> stored = {0x10, 0xA0, 0x00, 0x05, 0x7F};
	std::vector<unsigned char> plain = stored;
	DescrambleScript(&plain);
	const std::vector<unsigned char> expected = {
		(unsigned char)(0x10 - SCRIPT_DEFAULT_KEY), (unsigned char)(0xA0 - SCRIPT_DEFAULT_KEY), 0x00,
		(unsigned char)(0x05 - SCRIPT_DEFAULT_KEY), (unsigned char)(0x7F - SCRIPT_DEFAULT_KEY)};
	EXPECT_EQ(plain, expected);
	EXPECT_EQ(Descramble(stored), expected);
	// Scrambling must choose the default key by the same rule, or the bytes would not come back.
	ScrambleScript(&plain);
	EXPECT_EQ(plain, stored);

	// An empty script has no middle byte to take a key from, so both calls must leave it alone.
	std::vector<unsigned char> empty;
	ScrambleScript(&empty);
	DescrambleScript(&empty);
	EXPECT_TRUE(empty.empty());
}

// --- event scripts ------------------------------------------------------------

TEST(EventScriptTool, AcceptsGoodSourcesWithCrLfLineEnds)
{
	// A last line without a line end gets none added, and text in front of the first label is kept
	// but yields no label. The range case holds the highest accepted numbers, such as flag 7999,
	// song 41 and stage 94; the next number up is refused in the test below. For <CNP the event
	// number 1 is the lowest allowed.
	const struct
	{
		const char *what;
		std::string source;
		std::string text;
		std::vector<int> labels;
	} cases[] = {
		{"one event", "#0100\n<MSGHi<NOD<END\n", "#0100\r\n<MSGHi<NOD<END\r\n", {100}},
		{"notes in front of the first label", "Notes: <END\n#0000\n<END\n", "Notes: <END\r\n#0000\r\n<END\r\n", {0}},
		{"no final line end", "#0001\n#9999\n<END", "#0001\r\n#9999\r\n<END", {1, 9999}},
		{"empty", "", "", {}},
		{"four arguments at the line end", "#0100\n<TRA0013:0200:0010:0008\n", "#0100\r\n<TRA0013:0200:0010:0008\r\n", {100}},
		{"text right after a command", "#0100\n<MSG<NUM0003 coins<WAI9999\n", "#0100\r\n<MSG<NUM0003 coins<WAI9999\r\n", {100}},
		{"top of every range",
			"#0100\n<FL+7999<SK+0063<CMU0041<SOU0159<TRA0094:0001:0000:0000<SNP0360:0000:0000:0000<CNP0001:0360:0000<NUM0003<FOB0019:0001\n",
			"#0100\r\n<FL+7999<SK+0063<CMU0041<SOU0159<TRA0094:0001:0000:0000<SNP0360:0000:0000:0000<CNP0001:0360:0000<NUM0003<FOB0019:0001\r\n", {100}}};
	for (const auto &c : cases)
	{
		std::vector<unsigned char> out;
		std::vector<int> labels;
		std::string error;
		EXPECT_TRUE(ConvertEventScript("src.txt", c.source, &out, &labels, &error)) << c.what << ": " << error;
		EXPECT_EQ(std::string(out.begin(), out.end()), c.text) << c.what;
		EXPECT_EQ(labels, c.labels) << c.what;
	}
}

TEST(EventScriptTool, RefusesBadSources)
{
	// A label fault is reported at the later label and names the earlier one. CR LF is refused in
	// a source because the converter puts the CR in itself. Arguments are exactly four digits,
	// joined by colons, and their number is fixed by the command: a fifth digit, a missing
	// argument and a surplus one each have a report of their own.
	ExpectRefusals(ConvertEvent, {
									 {"labels out of order", "#0200\n<END\n#0100\n<END\n", 3, "#0100 follows #0200 (line 1)"},
									 {"a label twice", "#0100\n<END\n#0100\n", 3, "#0100 repeats"},
									 {"a # in text", "#0100\n<MSGRoom #2<NOD<END\n", 2, "\"#\" outside a label line"},
									 {"a three-digit label", "#100\n<END\n", 1, "four digits alone"},
									 {"text behind a label", "#0100 start\n<END\n", 1, "four digits alone"},
									 {"a three-digit argument", "#0100\n<TRA0013:200:0010:0008\n", 2, "argument 2 of <TRA is not four digits"},
									 {"a five-digit argument", "#0100\n<WAI00100\n", 2, "argument 1 of <WAI has more than four digits"},
									 {"a missing argument", "#0100\n<FLJ0010\n", 2, "argument 2 of <FLJ must follow a ':'"},
									 {"another separator", "#0100\n<FLJ0010-0200\n", 2, "argument 2 of <FLJ must follow a ':'"},
									 {"an argument too many", "#0100\n<FL+0001:0002\n", 2, "<FL+ takes 1 argument(s)"},
									 {"an unknown command", "#0100\n<MSG\n<XYZ<END\n", 3, "unknown command <XYZ"},
									 {"a command cut off", "#0100\n<EN\n", 2, "cut off"},
									 {"CR LF in the source", "#0100\r\n<END\r\n", 1, "CR in the source"},
									 {"a byte outside ASCII", "#0100\n<MSGCaf\xe9<NOD\n", 2, "byte 0xE9"},
									 {"a tab", "#0100\n\t<END\n", 2, "byte 0x09"},
									 {"flag 8000", "#0100\n<FL+8000\n", 2, "flag 8000, outside 0..7999"},
									 {"skip flag 64", "#0100\n<SKJ0064:0100\n", 2, "skip flag 64"},
									 {"song 42", "#0100\n<CMU0042\n", 2, "song 42"},
									 {"sound 160", "#0100\n<SOU0160\n", 2, "sound 160"},
									 {"stage 95", "#0100\n<TRA0095:0100:0001:0001\n", 2, "stage 95"},
									 {"NPC type 361", "#0100\n<SNP0361:0001:0001:0000\n", 2, "NPC type 361"},
									 {"changing the NPCs of event 0", "#0100\n<CNP0000:0001:0000\n", 2, "NPC event number 0"},
									 {"number slot 4", "#0100\n<NUM0004\n", 2, "number slot 4"},
									 {"boss part 20", "#0100\n<FOB0020:0016\n", 2, "boss part 20"},
									 {"camera wait 0", "#0100\n<FOM0000\n", 2, "camera wait 0"},
								 });
}

// A face leaves 26 characters of a box line visible (text from x 108, clipped
// at 268, 6 pixels a character); without one the line wraps after 35.
TEST(EventScriptTool, BoxLinesMustFitTheirBox)
{
	// From x 108 to 268 there are 160 pixels; 26 characters take 156 and a 27th would end at 162.
	const std::string face26 = Repeat('a', 26), face27 = Repeat('a', 27);
	// The face is a state that outlives the line: <CLR, <CLO and a yes/no jump to another event
	// all keep it, and setting it after the box opened counts too. A <NUM is counted as four
	// characters, so 23 + 4 = 27 is too long. Without a face, 35 characters followed by a line
	// break are refused, since such a line has already wrapped by itself.
	ExpectRefusals(ConvertEvent, {
									 {"27 beside a face", "#0100\n<FAC0002<MSG" + face27 + "<NOD<END\n", 2, "26 characters a line beside a face; this line has 27"},
									 {"the face set after the box opened", "#0100\n<MSG<FAC0002" + face27 + "<NOD<END\n", 2, "beside a face"},
									 {"a later line of the box", "#0100\n<FAC0002<MSGHello\n" + face27 + "<NOD<END\n", 3, "has 27"},
									 {"text after a clear in the same line", "#0100\n<FAC0002<MSGHi<NOD<CLR" + face27 + "<NOD<END\n", 2, "has 27"},
									 {"a number counts four", "#0100\n<FAC0002<MSG" + Repeat('a', 23) + "<NUM0000<NOD<END\n", 2, "has 27"},
									 {"the face survives a yes/no jump", "#0100\n<FAC0002<MSGOk?<YNJ0101<END\n#0101\n<CLR" + face27 + "<NOD<END\n", 4, "beside a face"},
									 {"the face survives <CLO", "#0100\n<FAC0002<MSGHi<NOD<CLO<MSG" + face27 + "<NOD<END\n", 2, "beside a face"},
									 {"36 without a face", "#0100\n<MSG" + Repeat('a', 36) + "<NOD<END\n", 2, "35 characters a line without a face; this line has 36"},
									 {"35 and a line end", "#0100\n<MSG" + Repeat('a', 35) + "\nb<NOD<END\n", 2, "wrap by themselves"},
									 {"the title's choices under other names", "#0100\n<MSGSaved. Choose\nContinue on the title.<NOD<END\n", 2, "names its choices as the title shows them: START or LOAD"},
								 });
	// The other side of the same rules. <FAC0000, <MS2 and <END each take the face away, after
	// which 27 characters fit. Text that no box shows is not measured: a closed box, notes after
	// <END and notes before the first label may be longer. Text in a box that speaks of the title
	// passes when it says START or LOAD.
	const struct
	{
		const char *what;
		std::string source;
	} fits[] = {
		{"26 beside a face", "#0100\n<FAC0002<MSG" + face26 + "<NOD<END\n"},
		{"35 without a face before a command", "#0100\n<MSG" + Repeat('a', 35) + "<NOD<END\n"},
		{"<FAC0000 removes the face", "#0100\n<FAC0002<MSGHi<NOD<FAC0000<CLR" + face27 + "<NOD<END\n"},
		{"<MS2 removes the face", "#0100\n<FAC0002<MS2" + face27 + "<NOD<END\n"},
		{"<END removes the face for a new event", "#0100\n<FAC0002<MSGHi<NOD<END\n#0101\n<MSG" + face27 + "<NOD<END\n"},
		{"a closed box shows nothing", "#0100\n" + Repeat('a', 80) + "<END\n"},
		{"notes after the event's end are not read", "#0100\n<FAC0002<MSGHi<NOD<END\n" + face27 + " " + face27 + "\n#0101\n<END\n"},
		{"notes in front of the first label", face27 + face27 + "\n#0100\n<END\n"},
		{"the title's choices by their names", "#0100\n<MSGSaved. Choose\nLOAD on the title.<NOD<CLRAt the title, START<NOD<END\n"},
		{"the title outside a box", "#0100\n<KEY the title<END\n"},
	};
	for (const auto &c : fits)
	{
		std::vector<unsigned char> out;
		std::string error;
		EXPECT_TRUE(ConvertEvent("src.txt", c.source, &out, &error)) << c.what << ": " << error;
	}
}

TEST(EventScriptTool, WarnsOfALineBreakRightAfterTheBoxIsCleared)
{
	// The warning belongs to the line that ends in the break, where the clearing command stands,
	// not to the text line after it. A picture command in between does not hide the break, but any
	// text does. With the box closed or the event ended there is nothing to warn of.
	const struct
	{
		const char *what;
		std::string source;
		int warned_line; // 0: no warning
	} cases[] = {
		{"after <CLR", "#0100\n<MSGOne<NOD<CLR\nTwo<NOD<END\n", 2},
		{"after <MSG", "#0100\n<KEY<MSG\nOne<NOD<END\n", 2},
		{"after <CLR and a picture", "#0100\n<MSGOne<NOD<CLR<GIT0002\nTwo<NOD<END\n", 2},
		{"text on the same line", "#0100\n<MSGOne<NOD<CLRTwo\nThree<NOD<END\n", 0},
		{"a closed box", "#0100\n<KEY<CLR\n<MSGOne<NOD<END\n", 0},
		{"after the event's end", "#0100\n<MSGOne<NOD<END<CLR\n", 0},
	};
	for (const auto &c : cases)
	{
		std::vector<unsigned char> out;
		std::vector<int> labels;
		std::string error, warnings;
		// A warning goes into its own string and does not make the conversion fail.
		EXPECT_TRUE(ConvertEventScript("src.txt", c.source, &out, &labels, &error, &warnings)) << c.what << ": " << error;
		if (c.warned_line == 0)
			EXPECT_EQ(warnings, "") << c.what;
		else
			EXPECT_EQ(warnings.find("src.txt:" + std::to_string(c.warned_line) + ": a line break right after"), 0u) << c.what << ": " << warnings;
	}
}

TEST(EventScriptTool, ScriptBufferSizeIsTheLimit)
{
	// A label line and a line of text, each ending in CR LF in the file.
	const std::string head = "#0100\n";
	// The converted script may fill the buffer but for one byte. The label line takes 7 bytes with
	// its CR LF and the text line's end takes 2; for a buffer of 20480 bytes that leaves 20480 - 1
	// - 7 - 2 = 20470 letters. They stand outside a box, so the line width rule does not stop
	// them.
	const size_t fits = SCRIPT_BUFFER_SIZE - 1 - (head.size() + 1) - 2;
	const std::string ok = head + Repeat('a', fits) + "\n";
	std::vector<unsigned char> out;
	std::vector<int> labels;
	std::string error;
	EXPECT_TRUE(ConvertEventScript("src.txt", ok, &out, &labels, &error)) << error;
	EXPECT_EQ(out.size(), (size_t)SCRIPT_BUFFER_SIZE - 1);
	// One letter more reaches the full buffer size and must be refused.
	EXPECT_FALSE(ConvertEventScript("src.txt", head + Repeat('a', fits + 1) + "\n", &out, &labels, &error));
	EXPECT_NE(error.find("20480 bytes"), std::string::npos) << error;
}

TEST(EventScriptTool, StageEventsComeAfterTheHeadAndFitWithIt)
{
	// The first stage label must be above the last head label: 100 after 99 passes, 100 after 100
	// or 150 does not. If either list is empty there is nothing to compare. The two sizes together
	// may reach SCRIPT_BUFFER_SIZE - 1, and one byte more fails.
	const struct
	{
		size_t head_size, stage_size;
		std::vector<int> head, stage;
		bool ok;
	} cases[] = {
		{100, 100, {0, 40, 99}, {100, 200}, true},
		{100, 100, {0, 40, 100}, {100, 200}, false},
		{100, 100, {0, 40, 150}, {100, 200}, false},
		{100, 100, {}, {100}, true},
		{100, 100, {0}, {}, true},
		{10000, SCRIPT_BUFFER_SIZE - 1 - 10000, {0}, {100}, true},
		{10000, SCRIPT_BUFFER_SIZE - 10000, {0}, {100}, false},
	};
	for (const auto &c : cases)
	{
		std::string error;
		EXPECT_EQ(CheckStageAfterHead("stage.txt", c.head_size, c.head, c.stage_size, c.stage, &error), c.ok)
			<< c.head_size << " + " << c.stage_size << ": " << error;
	}
}

TEST(EventScriptTool, ProgramWritesTheScrambledScriptAndDecodesIt)
{
	// The line break right after <MSG is one the converter warns of, and the program must still
	// end with exit code 0.
	const std::string text = "#0100\n<KEY<MSG\nHello.<NOD<END\n#0200\n<END\n";
	const std::string source = WriteScratchFile("Stage.txt", text);
	const std::string tsc = TestScratchDir() + "/Stage.tsc";
	const TOOL_RUN run = RunTool(kMakeTsc, {"--out", tsc, source});
	ASSERT_EQ(run.exit_code, 0) << run.output;

	const std::vector<unsigned char> stored = ReadBytes(tsc);
	// The expected text is built here by hand, so the check does not lean on the converter.
	std::string crlf;
	for (char c : text)
		crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
	ASSERT_EQ(stored.size(), crlf.size());
	// The converted text has 46 bytes, so the key is byte 23, the '<' of <NOD. It must be in the
	// file as it is.
	EXPECT_EQ(stored[stored.size() / 2], (unsigned char)crlf[crlf.size() / 2]);
	EXPECT_EQ(Descramble(stored), BytesOf(crlf));

	const std::string back = TestScratchDir() + "/back.txt";
	// Decoding also takes the CRs out again, so the result equals the source and could be
	// converted anew.
	ASSERT_EQ(RunTool(kMakeTsc, {"--decode", "--out", back, tsc}).exit_code, 0);
	EXPECT_EQ(ReadBytes(back), BytesOf(text));
}

TEST(EventScriptTool, ProgramChecksAStageBehindItsHead)
{
	// The head ends with event 100. Good.txt starts above it at 200; Bad.txt starts at the same
	// number, which is already too low.
	const std::string head = WriteScratchFile("Head.txt", "#0000\n<END\n#0100\n<END\n");
	const std::string good = WriteScratchFile("Good.txt", "#0200\n<END\n");
	const std::string bad = WriteScratchFile("Bad.txt", "#0100\n<END\n");
	const std::string out = TestScratchDir() + "/out.tsc";

	EXPECT_EQ(RunTool(kMakeTsc, {"--head", head, "--out", out, good}).exit_code, 0);
	const TOOL_RUN refused = RunTool(kMakeTsc, {"--head", head, "--out", TestScratchDir() + "/bad.tsc", bad});
	EXPECT_EQ(refused.exit_code, 1);
	EXPECT_NE(refused.output.find("Bad.txt:1: first event #0100 is not above the head script's last event #0100"), std::string::npos) << refused.output;

	const TOOL_RUN broken = RunTool(kMakeTsc, {"--out", TestScratchDir() + "/x.tsc", WriteScratchFile("X.txt", "#0001\n<TRA0001\n")});
	EXPECT_EQ(broken.exit_code, 1);
	EXPECT_NE(broken.output.find("X.txt:2: argument 2 of <TRA"), std::string::npos) << broken.output;

	// No source at all is a wrong call, not a refused script, hence 2 and not 1.
	EXPECT_EQ(RunTool(kMakeTsc, {"--out", out}).exit_code, 2);
	// The same good file passed with --head above, so what is refused here is --head together with
	// --credit.
	EXPECT_EQ(RunTool(kMakeTsc, {"--credit", "--head", head, "--out", out, good}).exit_code, 2);
}

// --- the credit script ----------------------------------------------------------

TEST(CreditScriptTool, AcceptsCommandsBetweenTexts)
{
	// The 39 letters are one short of the refused 40 bytes, and +0000 before them moves the line
	// to the left so that it fits the screen. Both jumps, f to 1000 and j to 2000, find their
	// label further down, as they must. Song 41 and flag 7999 are the highest allowed.
	const std::string source =
		"+0160\n"
		"[Staff]0000\n"
		"[Hello all]0005 -0100\n"
		"!0041 f7999:1000 +0000\n"
		"["
		+ Repeat('w', 39) + "]0001\n"
							"l1000 j2000 [shown never]0002\n"
							"l2000 ~ /\n";
	std::vector<unsigned char> out;
	std::string error;
	EXPECT_TRUE(ConvertCreditScript("src.txt", source, &out, &error)) << error;
	std::string crlf;
	for (char c : source)
		crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
	EXPECT_EQ(std::string(out.begin(), out.end()), crlf);
}

TEST(CreditScriptTool, RefusesBadSources)
{
	// A jump looks for its label forward only, and text in brackets can be mistaken for one. In
	// "l/z00" the four characters after the l, each less '0', give -1, 74, 0 and 0, so -1000 +
	// 7400 = 6400, the label wanted. For the right edge, 22 characters of 6 pixels from x 188 end
	// at 320 and 23 at 326. An x set behind a text holds for the next one: 21 characters from x
	// 200 also end at 326.
	ExpectRefusals(ConvertCreditScript, {
											{"l and a digit in a text", "[Lvl2 done]0000\n", 1, "\"l\" and a digit in a text"},
											{"a text that reads as a jump's label", "-0001\nj6400\n[l/z00]0000\nl6400\n", 3, "reads as the label 6400 of the jump on line 2"},
											{"a text of 40 bytes", "\n[" + Repeat('x', 40) + "]0000\n", 2, "a text of 40 bytes"},
											{"a word outside the brackets", "[Hi]0000\nfade\n", 2, "\"f\" takes"},
											{"a letter outside the brackets", "[Hi]0000\nThe end\n", 2, "\"T\" outside a text"},
											{"a jump back", "l1000\n[Hi]0000\nj1000\n", 3, "finds no \"l1000\" after it"},
											{"a jump to no label", "f0001:0300\n", 1, "finds no \"l0300\""},
											{"song 42", "!0042\n", 1, "song 42"},
											{"flag 8000", "f8000:0001\nl0001\n", 1, "flag 8000"},
											{"a flag jump without its separator", "f0001 0002\nl0002\n", 1, "\"f\" takes a four-digit flag"},
											{"a three-digit wait", "-100\n", 1, "\"-\" takes a four-digit number"},
											{"no cast number", "[Hi]\n", 1, "four-digit cast picture number"},
											{"a text over two lines", "[Hi\nthere]0000\n", 1, "without its \"]\""},
											{"a bracket in a text", "[a[b]0000\n", 1, "\"[\" inside a text"},
											{"CR LF", "[Hi]0000\r\n", 1, "CR in the source"},
											{"a text past the right edge", "+0188\n[" + Repeat('x', 23) + "]0000\n", 2, "23 characters from x 188 runs past the screen's right edge (22 fit)"},
											{"x set after a line counts for the next", "[" + Repeat('x', 30) + "]0000 +0200\n[" + Repeat('x', 21) + "]0000\n", 2, "from x 200"},
										});
}

// The credit picture covers the left half; lines left of x 184 put their
// cast picture (24 pixels left of the text) or their text over it.
TEST(CreditScriptTool, WarnsOfLinesOverTheCreditPicture)
{
	// At x 184 the cast picture starts at 160, the middle of a 320 pixel screen; at 183 it starts
	// at 159 and is warned of. The report names the line of the text, not the one that set x.
	const struct
	{
		const char *what;
		std::string source;
		int warned_line; // 0: no warning
	} cases[] = {
		{"beside the picture", "+0184\n[" + Repeat('x', 22) + "]0001\n", 0},
		{"the cast picture over it", "+0183\n[Hi]0001\n", 2},
		{"no x given", "[Hi]0000\n", 1},
	};
	for (const auto &c : cases)
	{
		std::vector<unsigned char> out;
		std::string error, warnings;
		EXPECT_TRUE(ConvertCreditScript("src.txt", c.source, &out, &error, &warnings)) << c.what << ": " << error;
		if (c.warned_line == 0)
		{
			EXPECT_EQ(warnings, "") << c.what;
		}
		else
		{
			// Position 0 means that the warning comes first in the string, with nothing in front
			// of it.
			EXPECT_EQ(warnings.find("src.txt:" + std::to_string(c.warned_line) + ": the line's cast picture"), 0u) << c.what << ": " << warnings;
		}
	}
}

TEST(CreditScriptTool, ProgramScramblesTheCreditScript)
{
	// The text has no x set, which the converter warns of, and the program must write the file all
	// the same.
	const std::string text = "[Thanks]0000\n-0050\n/\n";
	const std::string tsc = TestScratchDir() + "/Credit.tsc";
	const TOOL_RUN run = RunTool(kMakeTsc, {"--credit", "--out", tsc, WriteScratchFile("Credit.txt", text)});
	ASSERT_EQ(run.exit_code, 0) << run.output;
	EXPECT_EQ(Descramble(ReadBytes(tsc)), BytesOf("[Thanks]0000\r\n-0050\r\n/\r\n"));

	// The jump has no label to find. The refused run gets another output name, so it does not
	// touch the file written above.
	const TOOL_RUN refused = RunTool(kMakeTsc, {"--credit", "--out", tsc + "2", WriteScratchFile("Bad.txt", "j0001\n")});
	EXPECT_EQ(refused.exit_code, 1);
	EXPECT_NE(refused.output.find("Bad.txt:1:"), std::string::npos) << refused.output;
}

} // namespace
