// The save commands against real files: a save that cannot be written says
// so in a box at the command, names the reason, leaves the old file whole,
// and the script goes on as after a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "CommandScriptSupport.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "MycParam.h"
#include "TextScr.h"

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SaveCommandCase
{
	const char *name;
	const char *command;
	const char *file;
	bool folder_in_the_way; // the save path itself is a folder, else its temporary file
	const char *title;
	const char *text_start;
};

void PrintTo(const SaveCommandCase &c, std::ostream *out)
{
	*out << c.name;
}

class SaveCommand : public scripttest::ScriptTest, public testing::WithParamInterface<SaveCommandCase>
{
};

TEST_P(SaveCommand, AFailedSaveSaysWhyAndTheScriptGoesOn)
{
	const SaveCommandCase &c = GetParam();
	const std::string path = gModulePath + "/" + c.file;
	gMC.max_life = 3;
	gMC.life = 3;
	gMC.equip = MY_EQUIP_TIMER; // the best time is written only with the timer

	Bytes old_file;
	if (c.folder_in_the_way)
	{
		ASSERT_TRUE(std::filesystem::create_directory(path));
	}
	else
	{
		// A good old file, and a folder where the new one would be written.
		LoadScript("#0100\r\n" + std::string(c.command) + "<END\r\n");
		ASSERT_TRUE(StartTextScript(100));
		EXPECT_EQ(TextScriptProc(), 1);
		ASSERT_TRUE(headless::MessageBoxes().empty());
		old_file = ReadBytes(path);
		ASSERT_FALSE(old_file.empty());
		ASSERT_TRUE(std::filesystem::create_directory(path + ".tmp"));
	}

	const std::string text = "#0100\r\n" + std::string(c.command) + "<WAI9999\r\n";
	LoadScript(text);
	ASSERT_TRUE(StartTextScript(100));
	EXPECT_EQ(TextScriptProc(), 1);

	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	const headless::MessageBoxRecord &box = headless::MessageBoxes()[0];
	EXPECT_EQ(box.title, c.title);
	EXPECT_EQ(box.text.rfind(c.text_start, 0), 0u) << box.text;
	// The reason names the path in the way and what it is.
	const std::string in_the_way = c.folder_in_the_way ? path : path + ".tmp";
	EXPECT_NE(box.text.find(in_the_way), std::string::npos) << box.text;
	EXPECT_NE(box.text.find(c.folder_in_the_way ? "is a folder" : "is in the way"), std::string::npos) << box.text;

	// The command went on: reading waits in the next command.
	EXPECT_EQ(gTS.read_pos, EventStart(100) + static_cast<int>(std::string(c.command).size()) + 8);
	EXPECT_EQ(gTS.mode, TS_MODE_WAIT);
	if (c.folder_in_the_way)
	{
		EXPECT_TRUE(std::filesystem::is_directory(path));
	}
	else
	{
		EXPECT_EQ(ReadBytes(path), old_file);
	}
}

const SaveCommandCase kSaveCommandCases[] = {
	{"SVP_path_is_a_folder", "<SVP", "Profile.dat", true, "Journey not saved", "The journey was not saved"},
	{"SVP_cannot_write", "<SVP", "Profile.dat", false, "Journey not saved", "The journey was not saved"},
	{"STC_path_is_a_folder", "<STC", "290.rec", true, "Best time not saved", "The best time was not saved"},
	{"STC_cannot_write", "<STC", "290.rec", false, "Best time not saved", "The best time was not saved"},
};

INSTANTIATE_TEST_SUITE_P(Files, SaveCommand, testing::ValuesIn(kSaveCommandCases),
	[](const testing::TestParamInfo<SaveCommandCase> &info) { return std::string(info.param.name); });

} // namespace
