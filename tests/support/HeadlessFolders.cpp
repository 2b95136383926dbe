// Module folders for tests, below the build tree's scratch folder.

#include "Headless.h"

#include <filesystem>
#include <string>
#include <system_error>

#ifndef GAME_TEST_SCRATCH
#error "GAME_TEST_SCRATCH must name the build tree's scratch folder"
#endif
#ifndef GAME_DATA_DIR
#error "GAME_DATA_DIR must name the build tree's data directory"
#endif

namespace headless
{

std::string ScratchDirectory()
{
	return GAME_TEST_SCRATCH;
}

std::string DataDirectory()
{
	return GAME_DATA_DIR;
}

// Merges the data into the folder: files of the same name are overwritten, but others already
// there stay. The error_code overloads turn a filesystem failure into a false result instead of an
// exception.
bool CopyDataDirectory(const std::string &module_path)
{
	namespace fs = std::filesystem;
	std::error_code error;
	const fs::path source(DataDirectory());
	if (!fs::is_directory(source, error))
		return false;

	const fs::path destination = fs::path(module_path) / "data";
	fs::create_directories(destination, error);
	if (error)
		return false;

	fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
	return !error;
}

std::string MakeModuleFolder(const std::string &name, bool copy_data)
{
	namespace fs = std::filesystem;

	std::string safe;
	for (char c : name)
	{
		// Replacing the slash keeps the result a single path component: "a b/c" becomes "a_b_c".
		// Different names can therefore share a folder, and the later call wipes what the earlier
		// one left there.
		const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
		safe += allowed ? c : '_';
	}
	// Never the scratch folder itself nor its parent.
	if (safe.empty() || safe.find_first_not_of('.') == std::string::npos)
		safe = "module_" + safe;

	const fs::path folder = fs::path(ScratchDirectory()) / safe;
	std::error_code error;
	// A folder that does not exist yet is not an error here, so a first run passes too.
	fs::remove_all(folder, error);
	if (error)
		return std::string();
	fs::create_directories(folder, error);
	if (error)
		return std::string();

	if (copy_data && !CopyDataDirectory(folder.string()))
		return std::string();

	// Reached only when every step worked; after a failure the previous module path stays in
	// force.
	SetModulePath(folder.string());
	return folder.string();
}

} // namespace headless
