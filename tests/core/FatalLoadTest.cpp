// The whole program on the built data with one file damaged or missing: a
// fatal load shows its box, names the file and what is wrong with it as an
// error line and in error.log, and the program exits with 1; a stage that
// cannot start its entry event and a font that cannot load are reported the
// same way, and the game runs on. Each test needs a process of its own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"

namespace
{

using coretest::Bytes;

bool process_used = false;

// A script as the data tools write it: every byte but the middle one moved
// up by the key, which is the middle byte itself (so it reads as written).
Bytes Scrambled(const std::string &text)
{
	Bytes out(text.begin(), text.end());
	const size_t middle = out.size() / 2;
	const unsigned char key = out[middle];
	for (size_t i = 0; i < out.size(); ++i)
		if (i != middle)
			out[i] = static_cast<unsigned char>(out[i] + key);
	return out;
}

class FatalLoad : public testing::Test
{
protected:
	void SetUp() override
	{
		if (process_used)
			GTEST_SKIP() << "needs a process of its own: run it through ctest or with --gtest_filter";
		process_used = true;
		headless::Reset();
		headless::SetEcho(false);
		folder = headless::MakeModuleFolder(std::string("fatal_load_") + testing::UnitTest::GetInstance()->current_test_info()->name(), true);
		ASSERT_FALSE(folder.empty());
		ASSERT_EQ(chdir(folder.c_str()), 0);
		data = folder + "/data";
		headless::ScheduleQuit(400); // should the game run on
	}

	int Run()
	{
		std::string program = folder + "/game";
		char *argv[] = {&program[0], nullptr};
		return GameEntry(1, argv);
	}

	std::vector<std::string> ErrorLines() const
	{
		std::vector<std::string> lines;
		for (const headless::LogLine &line : headless::LogLines())
			if (line.error)
				lines.push_back(line.text);
		return lines;
	}

	std::vector<std::string> ErrorLog() const
	{
		return coretest::Lines(coretest::ReadText(folder + "/error.log"));
	}

	// Starts a new game from the title: OK held skips the demo, a new press
	// on the title starts the game.
	static void ScheduleNewGame()
	{
		const int z = KEY_A + ('Z' - 'A');
		headless::ScheduleKeyPress(2, z, 3);
		headless::ScheduleKeyPress(60, z, 3);
	}

	std::string folder;
	std::string data;
};

TEST_F(FatalLoad, ACutNpcTableNamesItselfAndExitsWithOne)
{
	ASSERT_TRUE(coretest::WriteFile(data + "/npc.tbl", Bytes(100 * 24, 0)));
	EXPECT_EQ(Run(), 1);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].title, "エラー");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "NPCテーブルが読めない");
	const std::string line = data + "/npc.tbl: the NPC table holds 100 entries, fewer than 361";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",1"});
	EXPECT_EQ(headless::Window().deinit_calls, 1); // shut down in full
}

TEST_F(FatalLoad, AMissingGenericSheetNamesItselfAndExitsWithOne)
{
	ASSERT_EQ(remove((data + "/Fade.qbm").c_str()), 0);
	EXPECT_EQ(Run(), 1);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].text, "汎用ファイルが読めない");
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{data + "/Fade.qbm: the sprite sheet cannot be opened"});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{data + "/Fade.qbm,0"});
}

TEST_F(FatalLoad, ANewGameOnADamagedMapNamesItAndExitsWithOne)
{
	ASSERT_TRUE(coretest::WriteFile(data + "/Stage/Start.qvm", Bytes{'Q', 'V', 'X', 0, 1, 0, 1, 0, 0}));
	ScheduleNewGame();
	EXPECT_EQ(Run(), 1);
	EXPECT_LT(headless::Frame(), 400u);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
	const std::string line = data + "/Stage/Start.qvm: not a tile map (no QVM mark)";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",1"});
}

TEST_F(FatalLoad, ATransferToAStageWithoutEntitiesNamesThemAndExitsWithOne)
{
	// The opening demo's event sends the player into the new game's stage.
	ASSERT_TRUE(coretest::WriteFile(data + "/Stage/Prologue.tsc", Scrambled("#0100\r\n<TRA0013:0200:0010:0008\r\n")));
	ASSERT_EQ(remove((data + "/Stage/Start.qve").c_str()), 0);
	EXPECT_EQ(Run(), 1);
	EXPECT_LT(headless::Frame(), 400u);
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
	const std::string line = data + "/Stage/Start.qve: the entity file cannot be opened";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",0"});
}

TEST_F(FatalLoad, QuittingAfterAHealthyRunStillExitsWithZero)
{
	EXPECT_EQ(Run(), 0);
	EXPECT_EQ(headless::Frame(), 400u);
	EXPECT_TRUE(ErrorLines().empty());
	EXPECT_FALSE(coretest::FileExists(folder + "/error.log"));
}

// --- stage scripts that cannot start the stage ---------------------------------

TEST_F(FatalLoad, AnEmptyStageScriptIsReportedWithTheEventItLacks)
{
	ASSERT_TRUE(coretest::WriteFile(data + "/Stage/Prologue.tsc", Bytes()));
	EXPECT_EQ(Run(), 0); // the demo runs on, and the title follows
	const std::string script = data + "/Stage/Prologue.tsc";
	const std::vector<std::string> lines = {
		script + ": the stage script is empty",
		script + ": has no event 0100 to enter the stage with, nor has Head.tsc",
	};
	EXPECT_EQ(ErrorLines(), lines);
	EXPECT_EQ(ErrorLog(), (std::vector<std::string>{lines[0] + ",1", lines[1] + ",1"}));
}

TEST_F(FatalLoad, AStageScriptWithoutItsEntryEventIsReported)
{
	ASSERT_TRUE(coretest::WriteFile(data + "/Stage/Prologue.tsc", Scrambled("#0200\r\n<END\r\n")));
	EXPECT_EQ(Run(), 0);
	const std::string line = data + "/Stage/Prologue.tsc: has no event 0100 to enter the stage with, nor has Head.tsc";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",1"});
}

TEST_F(FatalLoad, AMissingHeadScriptIsReported)
{
	ASSERT_EQ(remove((data + "/Head.tsc").c_str()), 0);
	EXPECT_EQ(Run(), 0); // the opening demo does not look at its transfer
	const std::string line = data + "/Head.tsc: the head script cannot be opened";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",0"});
}

// --- the font ------------------------------------------------------------------

TEST_F(FatalLoad, AMissingFontIsReportedAndTheGameRunsOn)
{
	// The default settings run at magnification 2.
	ASSERT_EQ(remove((data + "/Font/font_bitmap_10x20.png").c_str()), 0);
	EXPECT_EQ(Run(), 0);
	const std::string line = data + "/Font/font_bitmap_10x20.png: the font file cannot be opened";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",0"});
}

TEST_F(FatalLoad, DamagedFontMetricsAreReported)
{
	ASSERT_TRUE(coretest::WriteFile(data + "/Font/font_bitmap_10x20.dat", Bytes{0, 10, 0, 20, 0, 0}));
	EXPECT_EQ(Run(), 0);
	const std::string line = data + "/Font/font_bitmap_10x20.dat: the font metrics hold no glyphs";
	EXPECT_EQ(ErrorLines(), std::vector<std::string>{line});
	EXPECT_EQ(ErrorLog(), std::vector<std::string>{line + ",1"});
}

} // namespace
