// Saves that survive a crash: a child process saves "Profile.dat" or
// "290.rec" and stops itself with SIGSTOP at a chosen point of the write
// (after opening the temporary file, after k bytes reached the disk, after
// the file's sync, after the close, just before or just after the rename,
// after the folder's sync); the parent kills it with SIGKILL there. The file
// must then be byte for byte the old one or the new one, never a mixture or
// a cut-off copy, and a later save must still work.
//
// The stop points come from linker wraps of fopen, fwrite, fsync, fclose and
// rename (see CMakeLists.txt); they act only in the child and only on the
// file the save writes. The same wraps log the order of the syncs and the
// rename, and inject a full disk or a failing sync.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataFormats.h"
#include "Game.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "MycParam.h"
#include "Profile.h"

enum class StopAt
{
	NOWHERE,
	AFTER_OPEN,
	AFTER_BYTES, // stop_bytes bytes written and flushed
	AFTER_CLOSE,
	BEFORE_RENAME,
	AFTER_RENAME,
	AFTER_FILE_SYNC,  // the temporary file synced, before its close
	AFTER_FOLDER_SYNC // the folder synced after the rename
};

namespace
{
StopAt stop_at = StopAt::NOWHERE;
size_t stop_bytes = 0;
FILE *write_handle = nullptr;

// Faults injected into the save's own file calls (0: none).
int fail_fwrite_errno = 0;
int fail_fsync_errno = 0;
// While logging: "fsync PATH" and "rename FROM TO", in call order.
bool logging = false;
std::vector<std::string> file_calls;

std::string PathOfDescriptor(int fd)
{
	char link[64];
	snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
	char target[4096];
	const ssize_t n = readlink(link, target, sizeof(target) - 1);
	return n < 0 ? std::string("?") : std::string(target, static_cast<size_t>(n));
}
} // namespace

extern "C" {
FILE *__real_fopen(const char *path, const char *mode);
size_t __real_fwrite(const void *data, size_t size, size_t count, FILE *fp);
int __real_fclose(FILE *fp);
int __real_rename(const char *from, const char *to);

FILE *__wrap_fopen(const char *path, const char *mode)
{
	FILE *fp = __real_fopen(path, mode);
	if (fp != nullptr && mode[0] == 'w')
		write_handle = fp;
	if (stop_at != StopAt::NOWHERE && fp != nullptr && mode[0] == 'w')
	{
		write_handle = fp;
		if (stop_at == StopAt::AFTER_OPEN)
			raise(SIGSTOP);
	}
	return fp;
}

int __real_fsync(int fd);

int __wrap_fsync(int fd)
{
	if (logging)
		file_calls.push_back("fsync " + PathOfDescriptor(fd));
	const bool folder = write_handle == nullptr || fd != fileno(write_handle);
	if (!folder && fail_fsync_errno != 0)
	{
		errno = fail_fsync_errno;
		return -1;
	}
	const int result = __real_fsync(fd);
	if (stop_at == StopAt::AFTER_FILE_SYNC && !folder)
		raise(SIGSTOP);
	if (stop_at == StopAt::AFTER_FOLDER_SYNC && folder)
		raise(SIGSTOP);
	return result;
}

size_t __wrap_fwrite(const void *data, size_t size, size_t count, FILE *fp)
{
	if (fail_fwrite_errno != 0 && fp == write_handle)
	{
		errno = fail_fwrite_errno;
		return 0;
	}
	if (stop_at != StopAt::AFTER_BYTES || fp != write_handle || size != 1 || stop_bytes >= count)
		return __real_fwrite(data, size, count, fp);
	const unsigned char *bytes = static_cast<const unsigned char *>(data);
	size_t written = __real_fwrite(bytes, 1, stop_bytes, fp);
	fflush(fp);
	raise(SIGSTOP);
	written += __real_fwrite(bytes + stop_bytes, 1, count - stop_bytes, fp);
	return written;
}

int __wrap_fclose(FILE *fp)
{
	const bool ours = fp == write_handle;
	const int result = __real_fclose(fp);
	if (ours)
	{
		write_handle = nullptr;
		if (stop_at == StopAt::AFTER_CLOSE)
			raise(SIGSTOP);
	}
	return result;
}

int __wrap_rename(const char *from, const char *to)
{
	if (logging)
		file_calls.push_back(std::string("rename ") + from + " " + to);
	if (stop_at == StopAt::BEFORE_RENAME)
		raise(SIGSTOP);
	const int result = __real_rename(from, to);
	if (stop_at == StopAt::AFTER_RENAME)
		raise(SIGSTOP);
	return result;
}
}

namespace
{

std::vector<unsigned char> ReadBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

struct KillResult
{
	bool stopped;   // the child reached the stop point and was killed there
	bool exited_ok; // or it finished the save and exited 0
};

// Runs `save` in a child that stops at `where`; kills it there.
KillResult SaveInChild(bool (*save)(), StopAt where, size_t bytes)
{
	fflush(nullptr);
	const pid_t pid = fork();
	if (pid == 0)
	{
		stop_at = where;
		stop_bytes = bytes;
		_exit(save() ? 0 : 1);
	}
	KillResult result = {false, false};
	if (pid < 0)
		return result;
	int status = 0;
	waitpid(pid, &status, WUNTRACED);
	if (WIFSTOPPED(status))
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		result.stopped = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
	}
	else
	{
		result.exited_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
	}
	return result;
}

bool SaveDefaultProfile()
{
	return SaveProfile(nullptr);
}

bool SaveRecord()
{
	return SaveTimeCounter();
}

// The best time the record will hold: the counter runs from 0 with the timer
// equipped while the player has control.
void SetTime(int frames)
{
	gMC.equip &= ~MY_EQUIP_TIMER;
	PutTimeCounter(0, 0);
	gMC.equip |= MY_EQUIP_TIMER;
	g_GameFlags = GAMEFLAG_PLAYER_CONTROL;
	for (int i = 0; i < frames; ++i)
		PutTimeCounter(0, 0);
}

// The old state is saved first; the new one is what a crashing save writes.
void ProfileOldState()
{
	gCounter = 1111;
}
void ProfileNewState()
{
	gCounter = 2222;
}
void RecordOldState()
{
	SetTime(500);
}
void RecordNewState()
{
	SetTime(300);
}

struct SaveCase
{
	const char *file;
	bool (*save)();
	void (*old_state)();
	void (*new_state)();
	size_t size;
};

void PrintTo(const SaveCase &save_case, std::ostream *out)
{
	*out << save_case.file;
}

class SaveCrash : public ::testing::TestWithParam<SaveCase>
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		// A folder per test: ctest runs the tests side by side.
		folder = headless::MakeModuleFolder(std::string("save_crash_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(), false);
		ASSERT_FALSE(folder.empty());
		gModulePath = folder;
		path = folder + "/" + GetParam().file;
		gMC.max_life = 3;
		gMC.life = 3;

		// The old file, then the new one as an unhindered save in a child
		// writes it: every child starts from the same state (the random
		// generator included), so every child writes these very bytes.
		GetParam().old_state();
		ASSERT_TRUE(GetParam().save());
		old_bytes = ReadBytes(path);
		GetParam().new_state();
		ASSERT_TRUE(SaveInChild(GetParam().save, StopAt::NOWHERE, 0).exited_ok);
		new_bytes = ReadBytes(path);
		ASSERT_EQ(old_bytes.size(), GetParam().size);
		ASSERT_EQ(new_bytes.size(), GetParam().size);
		ASSERT_NE(old_bytes, new_bytes);
	}

	// Puts the old file back and removes any temporary file.
	void Restore()
	{
		ASSERT_TRUE(WriteBytes(path, old_bytes));
		remove((path + ".tmp").c_str());
	}

	std::string folder;
	std::string path;
	std::vector<unsigned char> old_bytes;
	std::vector<unsigned char> new_bytes;
};

TEST_P(SaveCrash, KilledAnywhereLeavesTheOldOrTheNewFileWhole)
{
	struct Point
	{
		StopAt where;
		size_t bytes;
		bool expect_new;
	};
	std::vector<Point> points = {{StopAt::AFTER_OPEN, 0, false},
		{StopAt::AFTER_CLOSE, 0, false},
		{StopAt::BEFORE_RENAME, 0, false},
		{StopAt::AFTER_RENAME, 0, true},
		{StopAt::AFTER_FILE_SYNC, 0, false},
		{StopAt::AFTER_FOLDER_SYNC, 0, true}};
	const size_t size = GetParam().size;
	for (size_t k = 0; k < size; k += k < 24 ? 1 : 61)
		points.push_back({StopAt::AFTER_BYTES, k, false});
	points.push_back({StopAt::AFTER_BYTES, size - 1, false});

	for (const Point &point : points)
	{
		SCOPED_TRACE("stop point " + std::to_string(static_cast<int>(point.where)) + ", " + std::to_string(point.bytes) + " bytes");
		Restore();
		const KillResult killed = SaveInChild(GetParam().save, point.where, point.bytes);
		ASSERT_TRUE(killed.stopped);
		const std::vector<unsigned char> now = ReadBytes(path);
		EXPECT_EQ(now, point.expect_new ? new_bytes : old_bytes);

		// A temporary file left behind by the crash does not block the next save.
		ASSERT_TRUE(SaveInChild(GetParam().save, StopAt::NOWHERE, 0).exited_ok);
		EXPECT_EQ(ReadBytes(path), new_bytes);
	}
}

TEST_P(SaveCrash, KilledAtRandomTimesInALoopNeverLeavesAMixture)
{
	// A child saves over and over (the profile alternating between the old
	// and the new state); the parent kills it after a growing delay.
	const bool profile = GetParam().save == SaveDefaultProfile;
	for (int round = 0; round < 40; ++round)
	{
		SCOPED_TRACE("round " + std::to_string(round));
		Restore();
		fflush(nullptr);
		const pid_t pid = fork();
		if (pid == 0)
		{
			for (int i = 0;; ++i)
			{
				(profile && i % 2 == 0 ? GetParam().old_state : GetParam().new_state)();
				if (!GetParam().save())
					_exit(1);
			}
		}
		ASSERT_GT(pid, 0);
		usleep(static_cast<useconds_t>(300 + round * 149));
		kill(pid, SIGKILL);
		int status = 0;
		waitpid(pid, &status, 0);
		ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

		const std::vector<unsigned char> now = ReadBytes(path);
		ASSERT_EQ(now.size(), GetParam().size);
		if (profile)
		{
			EXPECT_TRUE(now == old_bytes || now == new_bytes);
		}
		else
		{
			// Each save draws new random addends: the record must read as
			// one of the two times.
			const int time = LoadTimeCounter();
			EXPECT_TRUE(time == 500 || time == 300) << time;
			GetParam().new_state();
		}
	}
}

// The temporary file reaches the disk before it replaces the old one, and
// the folder's new entry right after.
TEST_P(SaveCrash, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
	file_calls.clear();
	logging = true;
	const bool saved = GetParam().save();
	logging = false;
	ASSERT_TRUE(saved);
	const std::string real_folder = std::filesystem::canonical(folder).string();
	const std::string real_path = real_folder + "/" + GetParam().file;
	const std::vector<std::string> expected = {
		"fsync " + real_path + ".tmp",
		"rename " + path + ".tmp " + path,
		"fsync " + real_folder,
	};
	EXPECT_EQ(file_calls, expected);
}

// A full disk or a failing device: the save reports it, the old file stays
// whole and no temporary file is left.
TEST_P(SaveCrash, AFailedWriteOrSyncLeavesTheOldFileAndSaysWhy)
{
	struct Fault
	{
		int *injected;
		int error;
		const char *text;
	};
	const Fault faults[] = {{&fail_fwrite_errno, ENOSPC, "No space left on device"}, {&fail_fsync_errno, EIO, "Input/output error"}};
	const bool profile = GetParam().save == SaveDefaultProfile;
	for (const Fault &fault : faults)
	{
		SCOPED_TRACE(fault.text);
		Restore();
		*fault.injected = fault.error;
		const bool saved = GetParam().save();
		*fault.injected = 0;
		EXPECT_FALSE(saved);
		EXPECT_EQ(ReadBytes(path), old_bytes);
		EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
		const std::string why = profile ? GetProfileError() : GetTimeCounterError();
		EXPECT_NE(why.find(fault.text), std::string::npos) << why;
		EXPECT_NE(why.find(path + ".tmp"), std::string::npos) << why;
	}
}

const SaveCase kCases[] = {
	{PROFILE_FILE_NAME, SaveDefaultProfile, ProfileOldState, ProfileNewState, PROFILE_FILE_SIZE},
	{BEST_TIME_FILE_NAME, SaveRecord, RecordOldState, RecordNewState, BEST_TIME_FILE_SIZE}};

INSTANTIATE_TEST_SUITE_P(Files, SaveCrash, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<SaveCase> &info) {
	return info.param.save == SaveDefaultProfile ? std::string("Profile") : std::string("BestTime");
});

} // namespace
