#include "SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/Platform.h"

namespace
{

void Say(std::string *why, const std::string &text)
{
	if (why != nullptr)
		*why = text;
}

std::string ErrnoText(int error)
{
	return std::string(strerror(error));
}

// What a stat result that is not a regular file is, in words.
std::string NotAFile(const std::string &path, mode_t mode)
{
	if (S_ISDIR(mode))
		return path + " is a folder, not a file";
	if (S_ISFIFO(mode))
		return path + " is a named pipe, not a file";
	return path + " is not a regular file";
}

std::string FolderOf(const std::string &path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}

// After the rename: the folder's entry must reach the disk as well. The new
// file is in place by now, so a failure here is reported but not refused.
void SyncFolder(const std::string &path)
{
	const std::string folder = FolderOf(path);
	const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
	{
		Backend_PrintError("Could not open the folder %s to sync it: %s", folder.c_str(), strerror(errno));
		return;
	}
	// Some file systems cannot sync a folder; that is no fault of the save.
	if (fsync(fd) != 0 && errno != EINVAL)
		Backend_PrintError("Could not sync the folder %s: %s", folder.c_str(), strerror(errno));
	close(fd);
}

} // namespace

SavePathKind GetSavePathKind(const std::string &path, std::string *why)
{
	struct stat st;
	if (stat(path.c_str(), &st) != 0)
	{
		if (errno == ENOENT)
		{
			Say(why, path + " does not exist");
			return SavePathKind::MISSING;
		}
		Say(why, path + " cannot be examined: " + ErrnoText(errno));
		return SavePathKind::OTHER;
	}
	if (!S_ISREG(st.st_mode))
	{
		Say(why, NotAFile(path, st.st_mode));
		return SavePathKind::OTHER;
	}
	return SavePathKind::REGULAR;
}

bool ReadSaveFile(const std::string &path, unsigned char *bytes, size_t size, size_t *got, std::string *why)
{
	*got = 0;
	if (GetSavePathKind(path, why) != SavePathKind::REGULAR)
		return false;

	// Not blocking, and checked again once open: the path may have changed
	// since it was examined.
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
	{
		Say(why, path + " cannot be opened: " + ErrnoText(errno));
		return false;
	}
	struct stat st;
	if (fstat(fd, &st) != 0)
	{
		Say(why, path + " cannot be examined: " + ErrnoText(errno));
		close(fd);
		return false;
	}
	if (!S_ISREG(st.st_mode))
	{
		Say(why, NotAFile(path, st.st_mode));
		close(fd);
		return false;
	}

	while (*got < size)
	{
		const ssize_t n = read(fd, bytes + *got, size - *got);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
		{
			Say(why, path + " cannot be read: " + ErrnoText(errno));
			close(fd);
			return false;
		}
		if (n == 0)
			break;
		*got += static_cast<size_t>(n);
	}
	close(fd);
	return true;
}

bool WriteSaveFile(const std::string &path, const unsigned char *bytes, size_t size, std::string *why)
{
	std::string kind_why;
	if (GetSavePathKind(path, &kind_why) == SavePathKind::OTHER)
	{
		Say(why, kind_why);
		return false;
	}

	// A temporary file left by a crash (or anything else standing there) is
	// removed first; the new one is created afresh, never opened as it was.
	const std::string temp_path = path + ".tmp";
	if (unlink(temp_path.c_str()) != 0)
	{
		const int error = errno;
		struct stat st;
		if (error != ENOENT && lstat(temp_path.c_str(), &st) == 0)
		{
			Say(why, temp_path + " is in the way and cannot be removed: " + ErrnoText(error));
			return false;
		}
	}
	FILE *fp = fopen(temp_path.c_str(), "wbx");
	if (fp == nullptr)
	{
		Say(why, temp_path + " cannot be created: " + ErrnoText(errno));
		return false;
	}

	std::string failure;
	if (fwrite(bytes, 1, size, fp) != size)
		failure = temp_path + " cannot be written: " + ErrnoText(errno);
	if (failure.empty() && fflush(fp) != 0)
		failure = temp_path + " cannot be written: " + ErrnoText(errno);
	if (failure.empty() && fsync(fileno(fp)) != 0)
		failure = temp_path + " cannot be synced to the disk: " + ErrnoText(errno);
	const int close_result = fclose(fp);
	if (failure.empty() && close_result != 0)
		failure = temp_path + " cannot be closed: " + ErrnoText(errno);
	if (failure.empty() && rename(temp_path.c_str(), path.c_str()) != 0)
		failure = temp_path + " cannot be renamed to " + path + ": " + ErrnoText(errno);

	if (!failure.empty())
	{
		unlink(temp_path.c_str());
		Say(why, failure);
		return false;
	}

	SyncFolder(path);
	Say(why, "");
	return true;
}
