// The frame list: every rectangle that an NPC type or a boss draws, one row a
// frame, in a text file (content/npc/frames.txt) written apart from the
// behaviours so that the two can be checked against each other.
//
//   # comment
//   GROUP  LIST  INDEX  LEFT TOP RIGHT BOTTOM  [SURFACE]
//
// GROUP is an NPC type (20), a family of types that share their frame tables
// through a type change (141/142, ascending), or a boss by its number in the
// boss table (boss1 .. boss9). LIST names the frame table: "left" (direction
// 0), "right" (every other direction), "all" (one table for every direction)
// or a name of its own ("small.left", "body.right", "block"). INDEX counts
// from 0 within the list, and every list's indices run 0..n-1. The rectangle
// is in sheet pixels, right and bottom exclusive; 0 0 0 0 is an empty frame,
// and so is one of no width or height, or inverted (a right edge left of its
// left, as a type that zeroes its right edge to hide gives): it draws nothing.
// SURFACE, where given, is the surface slot the frame is drawn from when the
// type switches its own (boss rows carry none: bosses draw from slot 22).
#pragma once

#include <string>
#include <vector>

struct FRAME_ROW
{
	std::vector<int> types; // the NPC types of the group, empty for a boss
	int boss = 0;           // 1..9 for a boss row, else 0
	std::string group;      // as written: "20", "141/142", "boss1"
	std::string list;
	int index = 0;
	int left = 0, top = 0, right = 0, bottom = 0;
	int surface = -1; // -1: the type's own sheet
	int line = 0;

	bool Empty() const { return right <= left || bottom <= top; }
};

struct FRAME_LIST
{
	std::vector<FRAME_ROW> rows;

	// Every row of a type (through its families too), of a boss.
	std::vector<const FRAME_ROW *> OfType(int type) const;
	std::vector<const FRAME_ROW *> OfBoss(int boss) const;
	// Whether the type draws the rectangle in any of its rows.
	bool TypeHasFrame(int type, int left, int top, int right, int bottom) const;
	bool BossHasFrame(int boss, int left, int top, int right, int bottom) const;
};

// Reads the list; on failure *error holds every problem, one
// "source:line: message" line each (a malformed row, a type past 360, a
// family out of order, a type in two groups, an index given twice or a list
// whose indices do not run from 0).
bool ParseFrameList(const std::string &source_name, const std::string &text, FRAME_LIST *list, std::string *error);
bool ReadFrameListFile(const std::string &path, FRAME_LIST *list, std::string *error);
