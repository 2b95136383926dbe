// The sheet plan lint (lint_npc_sheet --plan): each rule on a small plan of
// two stage sheets (Moss in slot 21, Frog in slot 22, which boss 1 draws
// from), one hand-drawn region and one demo stage.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataToolTestSupport.h"

namespace
{

// Builds a small sheet plan in scratch files and runs the lint on it with --plan. Each case starts
// from the same clean plan (kFrames, kPlan, kRules) and adds or replaces only what its rule needs,
// so a finding can be put down to that change. RunPlan merges the two, writes the frames, the type
// table, the rules, a hand-drawn layout and an entity file, and returns the exit code and output
// for the test to compare. The line numbers expected in reports depend on the length of the shared
// texts.
const std::string kLint = DATA_TOOLS_TEST_LINT_NPC_SHEET;

// The columns of a type's table row that the cases vary: the slot it draws from, the sheet loaded
// there and its life. Table fills the other columns with fixed values.
struct ROW
{
	int surface;
	std::string sheet;
	int life;
};

// All 361 rows: Sym and life 1 unless given.
std::string Table(const std::map<int, ROW> &rows)
{
	// The values below are joined by position, so a column added or moved here needs the same
	// change in the row text.
	std::string text = "type,attr_bits,life,surface,hurt_sound,death_sound,size_class,exp,contact_damage,hit_front,hit_top,hit_back,hit_bottom,view_front,view_top,view_back,view_bottom,sheet,role,name\n";
	for (int type = 0; type <= 360; ++type)
	{
		// A type that is not in the map still gets a row, with slot 20, sheet "Sym" and life 1, so
		// the table is complete in every case.
		auto found = rows.find(type);
		const ROW row = found != rows.end() ? found->second : ROW{20, "Sym", 1};
		text += std::to_string(type) + ",0," + std::to_string(row.life) + "," + std::to_string(row.surface) + ",0,0,0,0,0,4,4,4,4,8,8,8,8," + row.sheet + ",enemy,thing\n";
	}
	return text;
}

const std::string kRules = "stage 0 0 0 0 0\n"
						   "stage 1 Alpha Moss Frog 0\n"
						   "stage 2 Beta Fern Frog 1\n"
						   "boss 1 Frog 2\n";

// Type 30 with a left and a right frame and type 40 on Moss; boss 1 on Frog;
// a hand-drawn region of type 7 on Moss at 200,200.
const std::string kFrames = "30 left 0 0 0 16 16\n"
							"30 right 0 0 16 16 32\n"
							"40 all 0 16 0 32 16\n"
							"boss1 body.all 0 0 0 64 64\n";
// The types that kFrames gives frames on Moss. Type 7 is left out and keeps the default row unless
// a case sets it.
const std::map<int, ROW> kPlan = {{30, {21, "Moss", 1}}, {40, {21, "Moss", 1}}};

// One change to the shared plan and the result expected from it. Cases fill the fields by
// position, so their order matters. An empty text or table leaves that part of the plan as it is.
struct PLAN_CASE
{
	const char *what;
	std::string frames;       // added to kFrames
	std::map<int, ROW> table; // over kPlan
	std::string rules;        // added to kRules
	std::string entities;     // the stage Alpha's entity file
	int exit_code;
	std::string report; // found in the output
};

// Writes the plan for one case and lints it. It reads neither exit_code nor report; comparing them
// is left to the caller. The number n names the case's own folder, so no file of one case can turn
// up in another.
TOOL_RUN RunPlan(const PLAN_CASE &c, int n)
{
	const std::string dir = "case" + std::to_string(n) + "/";
	// Assignment replaces the whole row of a type that kPlan already has. With {30, {21, "Lichen",
	// 1}}, type 30 leaves Moss while type 40 stays there.
	std::map<int, ROW> table = kPlan;
	for (const auto &row : c.table)
		table[row.first] = row.second;
	// A layout region is given as x, y, width and height, so this one covers (200,200)-(216,216).
	// The frame lines give left, top, right and bottom instead.
	WriteScratchFile(dir + "layouts/NpcMoss.layout", "sheet 320 240\nregion 7.rest 200 200 16 16\nfill #806040 0 0 16 16\nend\n");
	// The entity file is named after the map of stage row 1, Alpha, whose sheets are Moss and
	// Frog. The layouts option takes a folder, so its path is put together here and has to match
	// the folder written to above.
	return RunTool(kLint, {"--plan", "--frames", WriteScratchFile(dir + "frames.txt", kFrames + c.frames), "--table", WriteScratchFile(dir + "npc.csv", Table(table)), "--rules", WriteScratchFile(dir + "sheets.txt", kRules + c.rules), "--layouts", TestScratchDir() + "/" + dir + "layouts", WriteScratchFile(dir + "Alpha.entities", c.entities)});
}

TEST(NpcSheetPlanLint, ChecksEveryRuleOfThePlan)
{
	// Frame lines hold owner, name, index and the four edges, with an optional slot at the end.
	// Edges are exclusive: a frame starting at x 64 lies beside the boss, which ends at 64. Equal
	// rectangles of two types pass, but one inside another needs a "share" line: (4,4)-(12,12)
	// then passes within (0,0)-(16,16), while (4,4)-(20,12) fails because 20 is beyond 16. A life
	// limit has to be exceeded, so 90 against 90 fails and 91 passes.
	const PLAN_CASE cases[] = {
		{"the plan as it stands", "", {}, "", "0 0 0 0 30\n0 0 0 0 1\n", 0, ""},
		// Frames within the sheet.
		{"a frame off the sheet", "50 all 0 310 0 330 16\n", {{50, {21, "Moss", 1}}}, "", "", 1, "50 all 0: (310,0)-(330,16) lies off the 320 x 240 sheet"},
		{"a frame below the sheet", "50 all 0 0 230 16 246\n", {{50, {21, "Moss", 1}}}, "", "", 1, "lies off the 320 x 240 sheet"},
		{"a frame known to lie off", "50 all 0 310 0 330 16\n", {{50, {21, "Moss", 1}}}, "offsheet 50 all 0\n", "", 0, "known: 50 all 0 lies off its sheet"},
		{"a known frame that is not off", "", {}, "offsheet 30 left 0\n", "", 1, "offsheet 30 left 0 names no frame that lies off its sheet"},
		{"an empty and an inverted frame", "50 all 0 0 0 0 0\n50 all 1 16 0 0 16\n", {{50, {21, "Moss", 1}}}, "", "", 0, ""},
		// Overlaps of different owners.
		{"two types overlap", "50 all 0 8 8 24 24\n", {{50, {21, "Moss", 1}}}, "", "", 1, "sheet Moss: 30 left 0 (frames:1) (0,0)-(16,16) overlaps 50 all 0 (frames:5) (8,8)-(24,24)"},
		{"the same rectangle serves two types", "50 all 0 0 0 16 16\n", {{50, {21, "Moss", 1}}}, "", "", 0, ""},
		{"the overlap on another sheet", "50 all 0 8 8 24 24\n", {{50, {21, "Fern", 1}}}, "", "", 0, ""},
		{"a frame over a hand-drawn region", "50 all 0 208 208 224 224\n", {{50, {21, "Moss", 1}}}, "", "", 1, "overlaps 50 all 0"},
		{"a hand-drawn picture another type's frame repeats", "50 all 0 200 200 216 216\n", {{50, {21, "Moss", 1}}}, "", "", 1, "overlaps 50 all 0"},
		{"a hand-drawn picture shared", "50 all 0 200 200 216 216\n", {{50, {21, "Moss", 1}}}, "share 50 7\n", "", 0, ""},
		{"a frame inside the boss, shared", "50 all 0 8 8 24 24\n", {{50, {22, "Frog", 1}}}, "share 50 boss1\n", "", 0, ""},
		{"a frame over its own hand-drawn region", "7 all 0 208 208 224 224\n", {{7, {21, "Moss", 1}}}, "", "", 0, ""},
		{"a type over its boss", "50 all 0 32 32 48 48\n", {{50, {22, "Frog", 1}}}, "", "", 1, "sheet Frog: boss1 body.all 0"},
		{"a type beside its boss", "50 all 0 64 0 80 16\n", {{50, {22, "Frog", 1}}}, "", "", 0, ""},
		{"a frame inside another type's, not shared", "50 all 0 4 4 12 12\n", {{50, {21, "Moss", 1}}}, "", "", 1, "overlaps"},
		{"a frame inside another type's, shared", "50 all 0 4 4 12 12\n", {{50, {21, "Moss", 1}}}, "share 50 30\n", "", 0, ""},
		{"a shared frame that sticks out", "50 all 0 4 4 20 12\n", {{50, {21, "Moss", 1}}}, "share 50 30\n", "", 1, "overlaps"},
		// Every type with frames has a sheet; surface and sheet agree.
		{"a type with frames and no sheet", "50 all 0 100 0 116 16\n", {{50, {21, "", 1}}}, "", "", 1, "type 50 has frames but no sheet"},
		{"Sym at a stage slot", "", {{30, {21, "Sym", 1}}}, "", "", 1, "type 30: surface 21 does not take sheet \"Sym\""},
		{"Regu at slot 20", "", {{30, {20, "Regu", 1}}}, "", "", 1, "type 30: surface 20 does not take sheet \"Regu\""},
		{"a first sheet at slot 22", "", {{30, {22, "Moss", 1}}}, "", "", 1, "type 30: surface 22 does not take sheet \"Moss\""},
		{"an unknown sheet", "", {{30, {21, "Lichen", 1}}}, "", "", 1, "sheet \"Lichen\" is not an NPC sheet"},
		{"the sheet of rows with no stage sheet", "", {{30, {21, "0", 1}}}, "", "", 0, ""},
		{"Regu at slot 23", "", {{30, {23, "Regu", 1}}}, "", "", 0, ""},
		// Frames drawn from another slot.
		{"a frame from the shared sheet", "30 all 0 100 100 116 116 20\n", {}, "", "", 0, ""},
		{"a frame from a slot no NPC sheet serves", "30 all 0 100 100 116 116 30\n", {}, "", "", 1, "slot 30 holds no NPC sheet"},
		{"a frame from the player's sheet", "30 all 0 0 0 16 16 16\n", {}, "", "", 0, ""},
		{"a stage slot the type's sheet does not take", "30 all 0 100 100 116 116 22\n", {}, "", "", 1, "type 30 switches to slot 22"},
		{"a stage slot a switch line serves", "30 all 0 100 100 116 116 22\n", {}, "switch 30 22 Frog\n", "", 0, ""},
		{"a switched frame over the boss", "30 all 0 0 0 16 16 22\n", {}, "switch 30 22 Frog\n", "", 1, "sheet Frog:"},
		// Demo stages load the sheets of the types they place.
		{"a stage places a type of another sheet", "50 all 0 100 0 116 16\n", {{50, {21, "Fern", 1}}}, "", "# the second\n0 0 0 0 30\n0 0 0 0 50\n", 1,
			"Alpha.entities:3: type 50 draws from \"Fern\" (slot 21), which stage row 1 does not load (Moss, Frog)"},
		{"a stage places a type of its second sheet", "50 all 0 100 0 116 16\n", {{50, {22, "Frog", 1}}}, "", "0 0 0 0 50\n", 0, ""},
		// Life above the values behaviours compare.
		{"life at the threshold", "", {{30, {21, "Moss", 90}}}, "life 30 90\n", "", 1, "type 30: life 90 is not above 90"},
		{"life above the threshold", "", {{30, {21, "Moss", 91}}}, "life 30 90\n", "", 0, ""},
	};
	int n = 0;
	for (const PLAN_CASE &c : cases)
	{
		const TOOL_RUN run = RunPlan(c, n++);
		EXPECT_EQ(run.exit_code, c.exit_code) << c.what << ": " << run.output;
		// Cases with an empty report match here whatever is printed; for them the exit code
		// decides.
		EXPECT_NE(run.output.find(c.report), std::string::npos) << c.what << ": " << run.output;
	}
}

TEST(NpcSheetPlanLint, RefusesBadRulesAndCommandLines)
{
	// Each case adds one rule line that cannot stand, with no other change to the plan.
	const struct
	{
		const char *what;
		std::string rules;
		std::string report;
	} cases[] = {
		{"a boss on a first sheet", "boss 2 Moss 1\n", "boss 2: sheet \"Moss\" is no stage row's second NPC sheet"},
		{"a switch to a sheet of another slot", "switch 30 21 Frog\n", "switch 30: sheet \"Frog\" is not loaded into slot 21"},
		{"an unknown line", "shelf 30\n", "sheets.txt:5: unknown line \"shelf\""},
		{"a bad stage row", "stage 3 Gamma Moss\n", "sheets.txt:5: expected stage ROW MAP NPC1 NPC2 BOSS"},
	};
	int n = 0;
	for (const auto &c : cases)
	{
		// Only the name and the rules matter to RunPlan here, and the expected text is compared
		// below. Numbers from 100 keep these folders apart from those of the test above.
		const TOOL_RUN run = RunPlan({c.what, "", {}, c.rules, "", 1, ""}, 100 + n++);
		EXPECT_EQ(run.exit_code, 1) << c.what << ": " << run.output;
		EXPECT_NE(run.output.find(c.report), std::string::npos) << c.what << ": " << run.output;
	}
	// The table, rules and layouts options are absent, so the command line itself is refused with
	// 2, where bad rules give 1.
	EXPECT_EQ(RunTool(kLint, {"--plan", "--frames", "f.txt"}).exit_code, 2);
}

} // namespace
