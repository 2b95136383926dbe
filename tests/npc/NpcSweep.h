// The sweep of every NPC type and every boss: one shared table of rows
// (NpcAllTypesTest.cpp), one row a type 0..360 and one a boss 1..9. A built
// row runs from each of its script states, in each direction (out-of-range
// ones too), with no parent, a live parent and a parent that is gone, for
// 300 frames with the map pass, on a small walled stage. Every frame:
//   - every NPC's type lies within the table;
//   - every parent reference points into gNPC or gBoss, or is null;
//   - every picture shown lies on its sheet (its size from the painted file
//     of the data directory) and is painted there; for types 20 and up and
//     for bosses it is one of the type's frames in content/npc/frames.txt;
//   - the player, the map's tiles, the water line and the boss parts keep
//     their values unless the row says the type may change them.
// A row not built yet runs nothing: turning it on is flipping its mark and
// filling its states and changes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "NpcEngineSupport.h"

struct FRAME_LIST;

namespace npctest
{

// What a type may change beyond itself (bits of SweepRow::changes).
enum
{
	CHANGES_NOTHING = 0,
	CHANGES_PLAYER = 0x01, // gMC
	CHANGES_MAP = 0x02,    // the map's tiles
	CHANGES_WATER = 0x04,  // gWaterY
	CHANGES_BOSSES = 0x08  // gBoss (a boss row changes its own parts)
};

constexpr bool BUILT = true;
constexpr bool NOT_BUILT = false;
constexpr bool UNPAINTED = true;

// The type field of boss n's row, and the boss of a row (0 for a type).
constexpr int BossRow(int boss)
{
	return -boss;
}

struct SweepRow
{
	int type; // the NPC type, or BossRow(n)
	// The states it starts from: 0 and those the script sets (and any other
	// a row wants to start from).
	std::vector<int> states;
	bool built = BUILT;
	unsigned int changes = CHANGES_NOTHING;
	// The background kinds of the stage (some types move by it).
	std::vector<int> backgrounds = {0};
	// The stage sheet (the name after "Npc/Npc") its pictures on surfaces 21
	// and 22 are painted on, where the NPC table's row names none.
	const char *sheet = nullptr;
	// Its pictures are left unpainted on purpose (an invisible marker): they
	// must lie on the sheet but show nothing there.
	bool unpainted = false;
	// States whose picture is a cut of one of its frames (a fade that shortens
	// it and shivers it one pixel to the right, which the renderer clips): it
	// may pass the sheet's right edge by one pixel and may show only the
	// blank part of the frame, and it is not itself in the frame list.
	std::vector<int> cut_states = {};
	std::vector<int> directions = {0, 1, 2, 3, 4, 5, 100, -1};
};

inline int BossOf(const SweepRow &row)
{
	return row.type < 0 ? -row.type : 0;
}

std::ostream &operator<<(std::ostream &out, const SweepRow &row);

// Every row, types 0..360 in order, then bosses 1..9.
const std::vector<SweepRow> &AllSweepRows();

// The frame list (content/npc/frames.txt); null while it is missing or when
// it does not read.
const FRAME_LIST *SweepFrameList();

// The player's sheet, which a few types draw from (surface 16): the name of
// its file in the data directory itself, not under "Npc".
constexpr const char *PLAYER_SHEET = "MyChar";

// The sheet (the name after "Npc/Npc") a type's pictures on a surface are
// painted on: 20 the shared sheet, 23 the regular one, 21 and 22 the stage
// sheet of the NPC table's sheet column, else of the type's sweep row; 16
// the player's sheet (PLAYER_SHEET). Empty when nothing says.
std::string PlannedSheet(int type, int surface);

// A painted sheet of the built data directory, RGB; empty (width 0) when the
// file is missing or damaged. PLAYER_SHEET names the player's sheet.
struct PaintedSheet
{
	std::vector<unsigned char> rgb;
	int width = 0, height = 0;
};
const PaintedSheet &LoadPaintedSheet(const std::string &name);

class NpcSweep : public NpcTest, public testing::WithParamInterface<SweepRow>
{
protected:
	void SetUp() override;
	void TearDown() override;
};

} // namespace npctest
