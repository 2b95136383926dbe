// The best-time record: the 20-byte file in the module directory, checked
// byte by byte against an encoder of the test's own, its disguise with fresh
// random addends, the copies a load compares, and saves that must not harm
// the old file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "DataFormats.h"
#include "Game.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "MycParam.h"

namespace
{

// Test names from the cases' own names.
template <typename Case>
std::string ByName(const testing::TestParamInfo<Case> &info)
{
	return info.param.name;
}

using Bytes = std::vector<unsigned char>;

// Copy i holds each byte of the time plus addend i, the top byte plus
// (addend XOR the shared mask); the addends follow the four copies.
Bytes Encode(long long time, const unsigned char addends[4])
{
	Bytes bytes(20);
	const unsigned long t = static_cast<unsigned long>(time) & 0xFFFFFFFFul;
	for (int copy = 0; copy < 4; ++copy)
	{
		for (int k = 0; k < 4; ++k)
		{
			const unsigned amount = k == 3 ? (addends[copy] ^ BEST_TIME_TOP_BYTE_MASK) : addends[copy];
			bytes[4 * copy + k] = static_cast<unsigned char>(((t >> (8 * k)) & 0xFF) + amount);
		}
		bytes[16 + copy] = addends[copy];
	}
	return bytes;
}

long long DecodeCopy(const Bytes &bytes, int copy)
{
	const unsigned char addend = bytes[16 + copy];
	unsigned long t = 0;
	for (int k = 0; k < 4; ++k)
	{
		const unsigned amount = k == 3 ? (addend ^ BEST_TIME_TOP_BYTE_MASK) : addend;
		t |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[4 * copy + k] - amount)) << (8 * k);
	}
	return static_cast<int>(static_cast<unsigned int>(t));
}

const unsigned char kSomeAddends[4] = {0x11, 0xFE, 0x80, 0x05};

class BestTimeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		saved_module = gModulePath;
		folder = headless::MakeModuleFolder(testing::UnitTest::GetInstance()->current_test_info()->name(), false);
		ASSERT_FALSE(folder.empty());
		gModulePath = folder;
		path = folder + "/290.rec";
		InitMyChar();
		g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
		PutTimeCounter(0, 0); // no timer equipment yet: the count is 0
		gMC.equip = MY_EQUIP_TIMER;
	}

	void TearDown() override
	{
		rmdir((path + ".tmp").c_str());
		chmod(folder.c_str(), 0755);
		gModulePath = saved_module;
	}

	void WriteFile(const Bytes &bytes) const
	{
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	Bytes ReadFile() const
	{
		std::ifstream in(path, std::ios::binary);
		return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	bool Exists(const std::string &p) const
	{
		struct stat st;
		return stat(p.c_str(), &st) == 0;
	}

	// Makes `time` the current count through a record that is then removed.
	void SetCount(int time)
	{
		WriteFile(Encode(time, kSomeAddends));
		ASSERT_EQ(LoadTimeCounter(), time);
		std::remove(path.c_str());
	}

	// The current count, read back through a save into an empty folder.
	long long CountBySaving()
	{
		std::remove(path.c_str());
		EXPECT_TRUE(SaveTimeCounter());
		const Bytes bytes = ReadFile();
		return bytes.size() == 20 ? DecodeCopy(bytes, 0) : -1;
	}

	std::string saved_module;
	std::string folder;
	std::string path;
};

TEST_F(BestTimeTest, SaveWritesFourDisguisedCopies)
{
	SetCount(238321); // 0x0003A2F1
	msvc_srand(4242);
	unsigned char addends[4];
	for (unsigned char &a : addends)
		a = static_cast<unsigned char>(Random(0, 255));
	const int next_draw = Random(0, 255);

	msvc_srand(4242);
	ASSERT_TRUE(SaveTimeCounter());
	EXPECT_EQ(ReadFile(), Encode(238321, addends));
	EXPECT_EQ(Random(0, 255), next_draw); // exactly four draws
	EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST_F(BestTimeTest, RoundTripAndSameTimeRewrites)
{
	SetCount(4321);
	msvc_srand(7);
	ASSERT_TRUE(SaveTimeCounter());
	const Bytes first = ReadFile();
	ASSERT_EQ(first.size(), 20u);
	ASSERT_TRUE(SaveTimeCounter()); // the stored time is not smaller: rewritten
	const Bytes second = ReadFile();
	EXPECT_NE(first, second);
	for (int copy = 0; copy < 4; ++copy)
		EXPECT_EQ(DecodeCopy(second, copy), 4321);
	EXPECT_EQ(LoadTimeCounter(), 4321);
}

TEST_F(BestTimeTest, OnlyABetterTimeReplacesTheRecord)
{
	SetCount(500);
	const Bytes better = Encode(100, kSomeAddends);
	WriteFile(better);
	EXPECT_TRUE(SaveTimeCounter());
	EXPECT_EQ(ReadFile(), better);

	WriteFile(Encode(900, kSomeAddends));
	EXPECT_TRUE(SaveTimeCounter());
	EXPECT_EQ(LoadTimeCounter(), 500);
}

TEST_F(BestTimeTest, WithoutTheTimerNothingIsSaved)
{
	SetCount(500);
	const Bytes old = Encode(900, kSomeAddends);
	WriteFile(old);
	gMC.equip = 0;
	msvc_srand(9);
	const int first_draw = Random(0, 255);
	msvc_srand(9);
	EXPECT_TRUE(SaveTimeCounter());
	EXPECT_EQ(ReadFile(), old);
	EXPECT_EQ(Random(0, 255), first_draw);
}

TEST_F(BestTimeTest, NoFileLeavesTheCount)
{
	SetCount(77);
	EXPECT_EQ(LoadTimeCounter(), 0);
	EXPECT_EQ(CountBySaving(), 77);
}

struct BadFileCase
{
	const char *name;
	void (*spoil)(Bytes &bytes);
};

void PrintTo(const BadFileCase &c, std::ostream *os) { *os << c.name; }

const BadFileCase kBadFiles[] = {
	{"copy_0_changed", [](Bytes &b) { b[0] ^= 1; }},
	{"copy_1_changed", [](Bytes &b) { b[5] ^= 0x40; }},
	{"copy_2_top_byte_changed", [](Bytes &b) { b[11] ^= 1; }},
	{"addend_0_changed", [](Bytes &b) { b[16] ^= 2; }},
	{"short_file", [](Bytes &b) { b.pop_back(); }},
	{"long_file", [](Bytes &b) { b.push_back(0); }},
	{"empty_file", [](Bytes &b) { b.clear(); }},
	{"time_beyond_300000", [](Bytes &b) { b = Encode(300001, kSomeAddends); }},
	{"negative_time", [](Bytes &b) { b = Encode(-5, kSomeAddends); }},
};

class BadFileTest : public BestTimeTest, public testing::WithParamInterface<BadFileCase>
{
};

TEST_P(BadFileTest, CountsAsNoRecord)
{
	SetCount(600);
	Bytes bytes = Encode(100, kSomeAddends);
	GetParam().spoil(bytes);
	WriteFile(bytes);
	EXPECT_EQ(LoadTimeCounter(), 0);
	EXPECT_EQ(CountBySaving(), 0); // the load dropped the count

	// A save over a bad file treats it as no record and replaces it.
	SetCount(600);
	WriteFile(bytes);
	EXPECT_TRUE(SaveTimeCounter());
	EXPECT_EQ(LoadTimeCounter(), 600);
}

INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, testing::ValuesIn(kBadFiles), ByName<BadFileCase>);

TEST_F(BestTimeTest, FourthCopyIsNotCompared)
{
	Bytes bytes = Encode(1234, kSomeAddends);
	bytes[12] ^= 0xFF;
	WriteFile(bytes);
	EXPECT_EQ(LoadTimeCounter(), 1234);
}

TEST_F(BestTimeTest, FailedWriteLeavesTheOldFileWhole)
{
	SetCount(500);
	const Bytes old = Encode(1000, kSomeAddends);
	WriteFile(old);
	ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0); // the temporary file cannot be made
	EXPECT_FALSE(SaveTimeCounter());
	EXPECT_EQ(ReadFile(), old);

	gModulePath = folder + "/missing";
	EXPECT_FALSE(SaveTimeCounter());
}

// A folder or a named pipe at the record's path is no record: the title
// must not block on a pipe, and a save does not replace either.
TEST_F(BestTimeTest, APathThatIsNotARegularFileIsNoRecord)
{
	for (bool fifo : {false, true})
	{
		SCOPED_TRACE(fifo ? "named pipe" : "folder");
		rmdir(path.c_str());
		std::remove(path.c_str());
		SetCount(700);
		int writer = -1;
		if (fifo)
		{
			ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
			// A writer holding good records in the pipe, so that nothing
			// here can block: they must still not count.
			writer = open(path.c_str(), O_RDWR | O_NONBLOCK);
			ASSERT_GE(writer, 0);
			const Bytes record = Encode(1234, kSomeAddends);
			for (int copy = 0; copy < 3; ++copy)
				ASSERT_EQ(write(writer, record.data(), record.size()), static_cast<ssize_t>(record.size()));
		}
		else
		{
			ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
		}

		EXPECT_EQ(LoadTimeCounter(), 0);
		EXPECT_FALSE(SaveTimeCounter());
		struct stat st;
		ASSERT_EQ(stat(path.c_str(), &st), 0);
		EXPECT_EQ(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
		EXPECT_FALSE(Exists(path + ".tmp"));
		if (writer >= 0)
			close(writer);
	}
	rmdir(path.c_str());
	std::remove(path.c_str());
}

TEST_F(BestTimeTest, CountStopsAt300000)
{
	SetCount(299999);
	PutTimeCounter(16, 8);
	PutTimeCounter(16, 8);
	EXPECT_EQ(CountBySaving(), 300000);
	EXPECT_EQ(LoadTimeCounter(), 300000);
}

} // namespace
