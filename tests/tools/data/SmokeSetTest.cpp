// The smoke stage set (content/smoke), built by the data tools at build time,
// read back as the game's loaders read it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>

#include "DataFormats.h"
#include "DataToolTestSupport.h"

namespace
{

// Checks the built smoke stage set by its content: the map and its attributes, the entities, the
// scripts and the background picture. Files are read from one folder and decoded with the shared
// format readers, scripts through Descramble first. A failed read or a wrong size ends a test
// before the contents are indexed.
const std::string kSmoke = DATA_TOOLS_TEST_SMOKE_DIR;

std::string ScriptText(const std::string &name)
{
	const std::vector<unsigned char> plain = Descramble(ReadBytes(kSmoke + "/" + name));
	return std::string(plain.begin(), plain.end());
}

// The labels as the event search finds them: every "#" and the four bytes
// after it.
std::vector<int> Labels(const std::string &text)
{
	std::vector<int> labels;
	// The search resumes one byte after the "#", so the digits are passed over again without harm.
	for (size_t i = text.find('#'); i != std::string::npos; i = text.find('#', i + 1))
	{
		int n = 0;
		// Builds the number digit by digit: "#0040" goes 0, 0, 4, 40. The second bound stops at
		// the end of a text cut short after a "#".
		for (size_t k = i + 1; k < i + 5 && k < text.size(); ++k)
			n = n * 10 + (text[k] - '0');
		labels.push_back(n);
	}
	return labels;
}

// Checks both directions: a line feed needs a carriage return before it, and a carriage return
// needs a line feed after it. An empty text passes.
bool EveryLineEndIsCrLf(const std::string &text)
{
	for (size_t i = 0; i < text.size(); ++i)
	{
		if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
			return false;
		if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
			return false;
	}
	return true;
}

TEST(SmokeSet, TileMapAndAttributes)
{
	MAP_FILE map;
	ASSERT_TRUE(ReadMapFile(ReadBytes(kSmoke + "/Stage/Smoke.qvm"), &map));
	EXPECT_EQ(map.width, 12);
	EXPECT_EQ(map.height, 8);
	const std::vector<unsigned char> attributes = ReadBytes(kSmoke + "/Stage/Smoke.qva");
	// Cells are used as indexes into the attributes below, so the table has to be complete first.
	ASSERT_GE(attributes.size(), (size_t)ATTRIBUTE_FILE_SIZE);
	// A walled room: every border cell is tile 1, solid.
	for (int x = 0; x < map.width; ++x)
	{
		EXPECT_EQ(map.cells[(size_t)x], 1) << x;
		EXPECT_EQ(map.cells[(size_t)((map.height - 1) * map.width + x)], 1) << x;
	}
	EXPECT_EQ(attributes[1], 0x41);
	EXPECT_EQ(attributes[255], 0xFF);
	// Row 5, column 7: a right-moving current.
	EXPECT_EQ(attributes[map.cells[(size_t)(5 * map.width + 7)]], 0xA2);
}

TEST(SmokeSet, EntitiesWithinTheLoadersRanges)
{
	std::vector<ENTITY_RECORD> records;
	ASSERT_TRUE(ReadEntityFile(ReadBytes(kSmoke + "/Stage/Smoke.qve"), &records));
	// Ends the test on any other count, since records 1 to 3 are indexed below.
	ASSERT_EQ(records.size(), 4u);
	for (const ENTITY_RECORD &r : records)
	{
		EXPECT_GE(r.type, 0);
		EXPECT_LT(r.type, NPC_TYPE_COUNT);
	}
	EXPECT_EQ(records[1].bits, 0x1800u);
	EXPECT_EQ(records[2].type, 360);
	EXPECT_EQ(records[3].x, -1);
	EXPECT_EQ(records[3].bits, 0x4000u);
}

TEST(SmokeSet, ScriptsDescrambleToCrLfTextWithAscendingLabels)
{
	const std::string head = ScriptText("Head.tsc");
	const std::string stage = ScriptText("Stage/Smoke.tsc");
	EXPECT_TRUE(EveryLineEndIsCrLf(head));
	EXPECT_TRUE(EveryLineEndIsCrLf(stage));
	EXPECT_NE(head.find("#0040\r\n<KEY<MSG\r\n"), std::string::npos) << head;

	// Not const, because the stage's labels are appended to it further down.
	std::vector<int> labels = Labels(head);
	const std::vector<int> stage_labels = Labels(stage);
	EXPECT_EQ(labels, (std::vector<int>{0, 40, 41}));
	EXPECT_EQ(stage_labels, (std::vector<int>{100, 200, 1100}));
	// Joining the lists also checks the step between the files: the head's last label, 41, has to
	// lie below the stage's first, 100.
	labels.insert(labels.end(), stage_labels.begin(), stage_labels.end());
	for (size_t i = 1; i < labels.size(); ++i)
		EXPECT_LT(labels[i - 1], labels[i]);
	// Both texts together have to fit the script buffer with one byte to spare.
	EXPECT_LE(head.size() + stage.size(), (size_t)SCRIPT_BUFFER_SIZE - 1);
}

TEST(SmokeSet, CreditScript)
{
	const std::string text = ScriptText("Credit.tsc");
	EXPECT_TRUE(EveryLineEndIsCrLf(text));
	EXPECT_EQ(text.compare(0, 7, "+0160\r\n"), 0) << text;
	EXPECT_NE(text.find("f4000:1000"), std::string::npos);
	EXPECT_LT(text.find("f4000:1000"), text.find("l1000"));
}

TEST(SmokeSet, BackgroundLoadsAsASheet)
{
	const std::vector<unsigned char> bytes = ReadBytes(kSmoke + "/bgSmoke.qbm");
	const BMP_INFO info = ReadBmpInfo(bytes);
	EXPECT_TRUE(info.bm);
	EXPECT_EQ(info.width, 64);
	EXPECT_EQ(info.height, 48);
	EXPECT_EQ(info.bits, 24u);
	// Without this size the subtraction below would point before the start of the data.
	ASSERT_GE(bytes.size(), (size_t)SHEET_END_MARK_SIZE);
	EXPECT_EQ(memcmp(bytes.data() + bytes.size() - SHEET_END_MARK_SIZE, kSheetEndMark, SHEET_END_MARK_SIZE), 0);

	int w = 0, h = 0, channels = 0;
	// The last argument asks for three channels whatever the file holds, hence the step of 3 per
	// pixel below.
	unsigned char *pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &channels, 3);
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(w, 64);
	EXPECT_EQ(h, 48);
	// The sky's gradient starts at the palette's light blue, and no pixel is
	// the transparent pure black.
	EXPECT_EQ(pixels[0], 0x9c);
	EXPECT_EQ(pixels[1], 0xc2);
	EXPECT_EQ(pixels[2], 0xf2);
	// Each comparison adds 1 for a pixel whose three channels are all 0.
	int black = 0;
	for (int i = 0; i < w * h; ++i)
		black += pixels[i * 3] == 0 && pixels[i * 3 + 1] == 0 && pixels[i * 3 + 2] == 0;
	EXPECT_EQ(black, 0);
	stbi_image_free(pixels);
}

} // namespace
