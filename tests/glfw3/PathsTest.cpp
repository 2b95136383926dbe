// The GLFW 3 platform's folder: the program's own file (the link behind
// /proc/self/exe), so a program started through PATH or a symbolic link
// still finds the data next to it.

#include <climits>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "backends/Platform.h"
#include "backends/glfw3/PlatformInternal.h"

TEST(Glfw3PathsTest, FolderRule)
{
	const struct
	{
		const char *program_path;
		bool known;
		const char *module_path;
		const char *data_path;
	} cases[] = {
		{"/opt/game/game-glfw3", true, "/opt/game", "/opt/game/data"},
		{"/opt/my game/bin/game-glfw3", true, "/opt/my game/bin", "/opt/my game/bin/data"},
		// A program at the root: an empty module path, the data in /data.
		{"/game-glfw3", true, "", "/data"},
		// A program replaced while it ran: the folder is still its own.
		{"/opt/game/game-glfw3 (deleted)", true, "/opt/game", "/opt/game/data"},
		{"game-glfw3", false, "untouched", "untouched"},
		{"bin/game-glfw3", false, "untouched", "untouched"},
		{"", false, "untouched", "untouched"},
		{nullptr, false, "untouched", "untouched"},
	};

	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.program_path != nullptr ? c.program_path : "(null)");
		std::string module_path = "untouched", data_path = "untouched";
		EXPECT_EQ(Backend_GLFW3_PathsFromProgramPath(c.program_path, &module_path, &data_path), c.known);
		EXPECT_EQ(module_path, c.module_path);
		EXPECT_EQ(data_path, c.data_path);
	}
}

TEST(Glfw3PathsTest, GetPathsGivesThisProgramsFolder)
{
	char *expected = realpath(GLFW3_TEST_PROGRAM_DIR, nullptr);
	ASSERT_NE(expected, nullptr);

	std::string module_path, data_path;
	ASSERT_TRUE(Backend_GetPaths(&module_path, &data_path));
	EXPECT_EQ(module_path, expected);
	EXPECT_EQ(data_path, std::string(expected) + "/data");
	free(expected);
}
