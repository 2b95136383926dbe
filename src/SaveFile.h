// Reading and writing the save files ("Profile.dat", "290.rec"): a path that
// is not a regular file is refused before it is opened (a named pipe would
// block the game, a folder is no save), and a write reaches the disk whole or
// not at all.
#pragma once

#include <cstddef>
#include <string>

enum class SavePathKind
{
	MISSING, // nothing at the path
	REGULAR, // a regular file, or a link to one
	OTHER    // a folder, a named pipe, a device, or a path that cannot be examined
};

// What stands at `path`; for OTHER, `why` (may be null) says what it is.
SavePathKind GetSavePathKind(const std::string &path, std::string *why);

// Reads at most `size` bytes of the regular file at `path` into `bytes` and
// gives the count read in `got`. False, with the reason in `why` (may be
// null), when the path is missing, not a regular file or cannot be read.
bool ReadSaveFile(const std::string &path, unsigned char *bytes, size_t size, size_t *got, std::string *why);

// Writes `size` bytes to `path` + ".tmp" in the same folder, flushes and
// syncs that file, renames it over `path` and syncs the folder. A path that
// exists and is not a regular file is refused before anything is written.
// False, with the reason in `why` (may be null), when any step up to the
// rename fails; the old file then stays whole and the temporary file is gone.
bool WriteSaveFile(const std::string &path, const unsigned char *bytes, size_t size, std::string *why);
