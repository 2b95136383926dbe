// The NPC sheet lint: overlapping regions of different NPC types are
// reported with both places; one type's own regions may overlap.
#include <gtest/gtest.h>

#include <string>

#include "DataToolTestSupport.h"

namespace
{

// Runs the NPC sheet lint as a separate program and judges it by its exit code and a piece of its
// output. Each test wraps region text in a complete layout with Sheet, writes it to the scratch
// folder and passes the path to RunTool.
const std::string kLint = DATA_TOOLS_TEST_LINT_NPC_SHEET;

std::string Sheet(const std::string &regions)
{
	return "include " + std::string(DATA_TOOLS_TEST_PALETTE) + "\nsheet 64 32\n" + regions;
}

TEST(NpcSheetLint, ReportsOverlapsOfDifferentTypesOnly)
{
	// The first case shares just the pixel (15,15); moving the second region to x 16 makes the
	// edges touch without overlapping.
	const struct
	{
		const char *what;
		std::string layout;
		int exit_code;
		std::string report;
	} cases[] = {
		{"two types share a pixel",
			Sheet("region moth.fly 0 0 16 16\nend\nregion crab.walk 15 15 16 16\nend\n"), 1,
			"sheet.layout:5: region \"crab.walk\" overlaps \"moth.fly\""},
		{"two types side by side", Sheet("region moth.fly 0 0 16 16\nend\nregion crab.walk 16 0 16 16\nend\n"), 0, ""},
		{"one type's frames overlapping", Sheet("region moth.fly 0 0 16 16\nend\nregion moth.land 8 8 16 16\nend\n"), 0, ""},
		{"a layout that does not paint", Sheet("region moth.fly 0 0 16 16\nfill nosuchcolour 0 0 2 2\nend\n"), 1, "sheet.layout:4:"}};
	for (const auto &c : cases)
	{
		const TOOL_RUN run = RunTool(kLint, {WriteScratchFile("sheet.layout", c.layout)});
		EXPECT_EQ(run.exit_code, c.exit_code) << c.what << ": " << run.output;
		// An empty report is found in any output, so the clean cases rest on their exit code.
		EXPECT_NE(run.output.find(c.report), std::string::npos) << c.what << ": " << run.output;
	}
}

TEST(NpcSheetLint, ChecksEverySheetGiven)
{
	const std::string a = WriteScratchFile("a.layout", Sheet("region moth.fly 0 0 16 16\nend\nregion crab.walk 8 0 16 16\nend\n"));
	const std::string b = WriteScratchFile("b.layout", Sheet("region moth.fly 0 0 16 16\nend\n"));
	const std::string c = WriteScratchFile("c.layout", Sheet("region frog.sit 0 0 32 32\nend\nregion toad.sit 4 4 4 4\nend\n"));
	// The clean sheet stands between two bad ones, so the run must go on past the first finding.
	const TOOL_RUN run = RunTool(kLint, {a, b, c});
	EXPECT_EQ(run.exit_code, 1);
	EXPECT_NE(run.output.find("a.layout:5:"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("c.layout:5:"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("b.layout"), std::string::npos) << run.output;
	// No layout at all is a usage error with code 2, distinct from 1 for findings.
	EXPECT_EQ(RunTool(kLint, {}).exit_code, 2);
}

} // namespace
