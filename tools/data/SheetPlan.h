// The NPC sheet plan: which sheet every frame of the frame list lands on.
//
// Three sources say it together: the frame list (content/npc/frames.txt, see
// FrameList.h), the NPC table's surface and sheet columns (npc.csv) and the
// sheet rules (content/npc/sheets.txt), a text file of lines
//
//   # comment
//   stage ROW MAP NPC1 NPC2 BOSS   the stage table's NPC columns, one row each
//   boss N SHEET ROW               boss N draws from SHEET (slot 22), the NPC2
//                                  sheet of stage row ROW
//   switch TYPE SLOT SHEET         frames of TYPE marked with stage slot 21 or
//                                  22 land on SHEET
//   offsheet GROUP LIST INDEX      a frame known to lie off its sheet: never
//                                  painted, listed by the lint as known
//   share TYPE OWNER               TYPE's frames may lie on or inside those of
//                                  OWNER (a type, "bossN" or a hand-drawn
//                                  region's owner): they show its pictures
//   together TYPE...               a scene: the planner tries one sheet for all
//   prefer SHEET[:SLOT] TYPE...    sheets the planner tries first for the types
//   life TYPE VALUE                the type's behaviour compares its life with
//                                  VALUE: its table life must lie above it
//
// The sheets are "Sym" (slot 20), "Regu" (slot 23) and every NPC1 (slot 21)
// and NPC2 (slot 22) name of the stage rows; "0" is the sheet of rows that
// name none in a slot (the planner proposes no type for it; the table may
// put one there). Every sheet is 320 x 240 unless a hand-drawn layout says
// otherwise.
//
// Owners: every frame belongs to its group ("20", "141/142") or its boss
// ("boss3"); every hand-drawn region to the part of its name before the
// first '.'. On one sheet, rectangles of different owners must not overlap,
// except identical rectangles of the frame list (one picture serves both:
// more owners claim some places than there are sheets) and where a "share"
// line lets one show the other's pictures; a hand-drawn picture shows only
// its own owner unless a "share" line says otherwise. The planner shares an
// identical rectangle only where a type fits on no sheet without.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "FrameList.h"
#include "Layout.h"
#include "NpcTable.h"

enum
{
	SHEET_WIDTH = 320,
	SHEET_HEIGHT = 240,
	SLOT_PLAYER = 16,
	SLOT_SYM = 20,
	SLOT_STAGE_1 = 21,
	SLOT_STAGE_2 = 22,
	SLOT_REGU = 23
};

struct SHEET_STAGE
{
	int row = 0;
	std::string map, npc1, npc2;
	int boss = 0;
	int line = 0;
};

struct SHEET_RULES
{
	std::vector<SHEET_STAGE> stages;
	std::map<int, std::string> boss_sheet;                // boss number -> sheet
	std::map<int, int> boss_row;                          // boss number -> stage row
	std::map<std::pair<int, int>, std::string> switches;  // (type, slot) -> sheet
	std::set<std::string> off_sheet;                      // "GROUP LIST INDEX"
	std::set<std::pair<std::string, std::string>> shares; // (type, owner)
	std::vector<std::vector<int>> together;
	std::vector<std::pair<std::string, std::vector<int>>> prefer; // "Sheet" or "Sheet:22"
	std::map<int, int> life_above;                                // type -> value

	// Every sheet with the slots it is loaded into, "0" included.
	std::map<std::string, std::set<int>> SheetSlots() const;
};

bool ParseSheetRules(const std::string &source_name, const std::string &text, SHEET_RULES *rules, std::string *error);
bool ReadSheetRulesFile(const std::string &path, SHEET_RULES *rules, std::string *error);

// One frame placed on a sheet.
struct PLACED_FRAME
{
	std::string sheet;
	std::string owner; // "20", "141/142", "boss1"
	const FRAME_ROW *row = nullptr;
	int type = -1; // the group's first type; -1 for a boss
};

// A hand-drawn region of a sheet's layout.
struct HAND_REGION
{
	std::string sheet;
	std::string owner;
	std::string where; // "file:line"
	int left = 0, top = 0, right = 0, bottom = 0;
};

// What the plan puts on every sheet. Frames off their sheet and empty
// frames are left out (off-sheet ones go to *off_sheet, as "GROUP LIST
// INDEX"); problems are frames with no sheet (a type without one, a slot no
// sheet serves, an unknown sheet name).
struct SHEET_PLACEMENT
{
	std::vector<PLACED_FRAME> frames;
	std::vector<std::string> off_sheet;
};

std::string FrameKey(const FRAME_ROW &row);
bool RectsOverlap(int l0, int t0, int r0, int b0, int l1, int t1, int r1, int b1);

// The sheet of each type's own frames: the table's sheet column. Rows 0..19
// and any row without a sheet fall back to the surface (20 Sym, 23 Regu).
std::string TypeSheet(const std::vector<NPC_TABLE_ROW> &table, int type);

void PlaceFrames(const FRAME_LIST &frames, const std::vector<NPC_TABLE_ROW> &table, const SHEET_RULES &rules, SHEET_PLACEMENT *placement, std::vector<std::string> *problems);

// Overlaps of different owners among the frames and hand regions of one
// sheet, one line each.
void FindOverlaps(const std::string &sheet, const std::vector<const PLACED_FRAME *> &frames, const std::vector<HAND_REGION> &hands, const SHEET_RULES &rules, std::vector<std::string> *problems, bool share_identical = true);

// Whether `owner` ("20", "141/142") holds `type`.
bool OwnerHasType(const std::string &owner, int type);

// Everything the plan is made of, read from files: the hand-drawn layouts
// are DIR/Npc<name>.layout for each sheet that has one, painted.
struct SHEET_PLAN_INPUT
{
	FRAME_LIST frames;
	std::vector<NPC_TABLE_ROW> table;
	SHEET_RULES rules;
	std::map<std::string, LAYOUT> layouts;
	std::string layouts_dir;
};

bool LoadSheetPlan(const std::string &frames_path, const std::string &table_path, const std::string &rules_path, const std::string &layouts_dir, SHEET_PLAN_INPUT *input, std::string *error);

// The hand-drawn regions of a sheet's layout (none without a layout).
std::vector<HAND_REGION> HandRegions(const SHEET_PLAN_INPUT &input, const std::string &sheet);

// Every rule of the plan (see lint_npc_sheet): problems, and the frames
// known to lie off their sheet. `entity_files` are the demo stages' entity
// sources (NAME.entities, the stage rows whose map is NAME load them).
void CheckSheetPlan(const SHEET_PLAN_INPUT &input, const std::vector<std::string> &entity_files, std::vector<std::string> *problems, std::vector<std::string> *known);

// Both steps for a tool: problems go to the error stream, the known
// off-sheet frames to the output. False when the plan cannot be read or
// has a problem.
bool LoadCheckedSheetPlan(const std::string &frames_path, const std::string &table_path, const std::string &rules_path, const std::string &layouts_dir, const std::vector<std::string> &entity_files, SHEET_PLAN_INPUT *input);
