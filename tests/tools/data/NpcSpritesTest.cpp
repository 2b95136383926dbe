// The NPC sheet painter on the demo's plan: every planned frame painted on
// its sheet, consecutive frames and the two facings told apart, nothing
// painted pure black, the hand-drawn regions as their layouts draw them, and
// the data directory's sheets made by it. Then the pictures of a small plan.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataToolTestSupport.h"
#include "Image.h"
#include "NpcSprites.h"

namespace
{

const std::string kContent = DATA_TOOLS_TEST_CONTENT_DIR;

struct PAINTED_PLAN
{
	SHEET_PLAN_INPUT input;
	SHEET_PLACEMENT placement;
	std::map<std::string, IMAGE> sheets;
};

const PAINTED_PLAN &DemoPlan()
{
	static PAINTED_PLAN plan;
	static bool done = false;
	if (!done)
	{
		done = true;
		std::string error;
		EXPECT_TRUE(LoadSheetPlan(kContent + "/npc/frames.txt", kContent + "/npc/npc.csv", kContent + "/npc/sheets.txt", kContent + "/sheets/Npc", &plan.input, &error)) << error;
		std::vector<std::string> problems;
		PlaceFrames(plan.input.frames, plan.input.table, plan.input.rules, &plan.placement, &problems);
		EXPECT_TRUE(problems.empty()) << problems.front();
		std::vector<std::pair<std::string, LAYOUT>> sheets;
		EXPECT_TRUE(PaintNpcSheets(plan.input, &sheets, &error)) << error;
		for (auto &sheet : sheets)
			plan.sheets[sheet.first] = sheet.second.image;
	}
	return plan;
}

bool Black(const COLOUR &c)
{
	return c.r == 0 && c.g == 0 && c.b == 0;
}

int PaintedPixels(const IMAGE &image, const FRAME_ROW &r)
{
	int n = 0;
	for (int y = r.top; y < r.bottom; ++y)
		for (int x = r.left; x < r.right; ++x)
			n += Black(GetPixel(image, x, y)) ? 0 : 1;
	return n;
}

// Whether two frames of one size show different pixels.
bool Differ(const IMAGE &image, const FRAME_ROW &a, const FRAME_ROW &b)
{
	for (int y = 0; y < a.bottom - a.top; ++y)
		for (int x = 0; x < a.right - a.left; ++x)
		{
			const COLOUR p = GetPixel(image, a.left + x, a.top + y), q = GetPixel(image, b.left + x, b.top + y);
			if (p.r != q.r || p.g != q.g || p.b != q.b)
				return true;
		}
	return false;
}

bool SameSize(const FRAME_ROW &a, const FRAME_ROW &b)
{
	return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

bool SameRect(const FRAME_ROW &a, const FRAME_ROW &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool OverHand(const SHEET_PLAN_INPUT &input, const PLACED_FRAME &f)
{
	for (const HAND_REGION &h : HandRegions(input, f.sheet))
		if (RectsOverlap(f.row->left, f.row->top, f.row->right, f.row->bottom, h.left, h.top, h.right, h.bottom))
			return true;
	return false;
}

// What the painter paints of each sheet: the pictures (a rectangle several
// frames draw is painted once, a frame inside a larger one shows part of it).
std::map<std::string, std::vector<const PLACED_FRAME *>> Pictures(const PAINTED_PLAN &plan)
{
	std::map<std::string, std::vector<const PLACED_FRAME *>> by_sheet, pictures;
	for (const PLACED_FRAME &f : plan.placement.frames)
		by_sheet[f.sheet].push_back(&f);
	for (const auto &entry : by_sheet)
		pictures[entry.first] = FramesToPaint(entry.second, HandRegions(plan.input, entry.first));
	return pictures;
}

bool IsPicture(const std::vector<const PLACED_FRAME *> &pictures, const FRAME_ROW &r)
{
	for (const PLACED_FRAME *p : pictures)
		if (SameRect(*p->row, r))
			return true;
	return false;
}

bool InPicture(const std::vector<const PLACED_FRAME *> &pictures, const FRAME_ROW &r)
{
	for (const PLACED_FRAME *p : pictures)
		if (r.left >= p->row->left && r.top >= p->row->top && r.right <= p->row->right && r.bottom <= p->row->bottom)
			return true;
	return false;
}

// The frames of the plan whose rectangle is a picture of its own (not a
// hand-drawn one, not a part of a larger picture), by sheet, owner and list:
// index -> frame.
std::map<std::string, std::map<int, const PLACED_FRAME *>> PaintedLists(const PAINTED_PLAN &plan)
{
	const auto pictures = Pictures(plan);
	std::map<std::string, std::map<int, const PLACED_FRAME *>> lists;
	for (const PLACED_FRAME &f : plan.placement.frames)
		if (!OverHand(plan.input, f) && IsPicture(pictures.at(f.sheet), *f.row))
			lists[f.sheet + " " + f.owner + " " + f.row->list][f.row->index] = &f;
	return lists;
}

TEST(NpcSheetPainter, EveryPlannedFrameIsPaintedOnItsSheet)
{
	const PAINTED_PLAN &plan = DemoPlan();
	ASSERT_GT(plan.placement.frames.size(), 1500u);
	const auto pictures = Pictures(plan);
	int own = 0;
	for (const PLACED_FRAME &f : plan.placement.frames)
	{
		const std::string what = f.sheet + ": " + FrameKey(*f.row) + " (frames:" + std::to_string(f.row->line) + ")";
		if (OverHand(plan.input, f))
			continue; // the hand-drawn picture, checked below
		if (!IsPicture(pictures.at(f.sheet), *f.row))
		{
			EXPECT_TRUE(InPicture(pictures.at(f.sheet), *f.row)) << what << " is neither painted nor inside a painted picture";
			continue;
		}
		++own;
		EXPECT_GT(PaintedPixels(plan.sheets.at(f.sheet), *f.row), 0) << what;
	}
	EXPECT_GT(own, 1500);
	// The frames known to lie off their sheet are left out.
	EXPECT_EQ(plan.placement.off_sheet.size(), 4u);
}

TEST(NpcSheetPainter, ConsecutiveFramesAndTheTwoFacingsDiffer)
{
	const PAINTED_PLAN &plan = DemoPlan();
	int compared = 0;
	const auto lists = PaintedLists(plan);
	for (const auto &list : lists)
	{
		const IMAGE &image = plan.sheets.at(list.second.begin()->second->sheet);
		for (auto it = list.second.begin(); std::next(it) != list.second.end(); ++it)
		{
			const FRAME_ROW &a = *it->second->row, &b = *std::next(it)->second->row;
			if (SameRect(a, b) || !SameSize(a, b))
				continue; // one picture twice, or frames that differ in size
			++compared;
			EXPECT_TRUE(Differ(image, a, b)) << list.first << " " << a.index << " and " << b.index;
		}
		// The right-facing list beside its left one: "left" / "x.left".
		const std::string &name = list.first;
		if (name.size() < 4 || name.compare(name.size() - 4, 4, "left") != 0)
			continue;
		auto right = lists.find(name.substr(0, name.size() - 4) + "right");
		if (right == lists.end())
			continue;
		for (const auto &frame : list.second)
		{
			auto other = right->second.find(frame.first);
			if (other == right->second.end() || !SameSize(*frame.second->row, *other->second->row) || SameRect(*frame.second->row, *other->second->row))
				continue;
			++compared;
			EXPECT_TRUE(Differ(image, *frame.second->row, *other->second->row)) << name << " and its right list, frame " << frame.first;
		}
	}
	EXPECT_GT(compared, 500);
}

TEST(NpcSheetPainter, HandDrawnRegionsKeepTheirPictures)
{
	const PAINTED_PLAN &plan = DemoPlan();
	int regions = 0;
	for (const auto &entry : plan.input.layouts)
		for (const LAYOUT_REGION &r : entry.second.regions)
		{
			++regions;
			const IMAGE &painted = plan.sheets.at(entry.first), &hand = entry.second.image;
			int changed = 0;
			for (int y = r.y; y < r.y + r.height; ++y)
				for (int x = r.x; x < r.x + r.width; ++x)
				{
					const COLOUR p = GetPixel(painted, x, y), q = GetPixel(hand, x, y);
					changed += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
				}
			EXPECT_EQ(changed, 0) << entry.first << ": " << r.name;
		}
	EXPECT_GT(regions, 100);
}

// Painted over a see-through sheet, every pixel a sprite sets is opaque, so
// none may be black, the game's transparent colour.
TEST(NpcSheetPainter, NoSpritePixelIsPureBlack)
{
	const PAINTED_PLAN &plan = DemoPlan();
	std::map<std::string, std::vector<const PLACED_FRAME *>> by_sheet;
	for (const PLACED_FRAME &f : plan.placement.frames)
		by_sheet[f.sheet].push_back(&f);
	// The generated sprites alone, without the hand-drawn layout under them
	// (the layout language refuses opaque black of its own).
	SHEET_PLAN_INPUT sprites_only = plan.input;
	sprites_only.layouts.clear();
	int sheets = 0;
	for (const auto &entry : by_sheet)
	{
		std::string text = SpriteLayoutText(sprites_only, entry.first, entry.second);
		ASSERT_EQ(text.compare(0, 14, "sheet 320 240\n"), 0) << entry.first;
		text.replace(0, 14, "sheet 320 240 transparent\n");
		LAYOUT layout;
		std::string error;
		ASSERT_TRUE(PaintLayoutText(text, entry.first, ".", LAYOUT_VARS(), &layout, &error)) << error;
		++sheets;
		int black = 0, opaque = 0;
		for (int y = 0; y < layout.image.height; ++y)
			for (int x = 0; x < layout.image.width; ++x)
			{
				const COLOUR c = GetPixel(layout.image, x, y);
				opaque += c.a != 0 ? 1 : 0;
				black += c.a != 0 && Black(c) ? 1 : 0;
			}
		EXPECT_EQ(black, 0) << entry.first;
		EXPECT_GT(opaque, 0) << entry.first;
	}
	EXPECT_GT(sheets, 20);
}

TEST(NpcSheetPainter, TheDataDirectoryHoldsThePaintedSheets)
{
	const PAINTED_PLAN &plan = DemoPlan();
	for (const auto &entry : plan.sheets)
	{
		const std::string path = std::string(DATA_TOOLS_TEST_DATA_DIR) + "/Npc/Npc" + entry.first + ".qbm";
		const std::vector<unsigned char> bytes = ReadBytes(path);
		IMAGE image;
		ASSERT_TRUE(HasSheetEndMark(bytes) && DecodeImage(bytes, &image)) << path;
		ASSERT_EQ(image.width, entry.second.width) << path;
		ASSERT_EQ(image.height, entry.second.height) << path;
		int differ = 0;
		for (int y = 0; y < image.height; ++y)
			for (int x = 0; x < image.width; ++x)
			{
				const COLOUR p = GetPixel(image, x, y), q = GetPixel(entry.second, x, y);
				differ += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
			}
		EXPECT_EQ(differ, 0) << path;
	}
	EXPECT_EQ(plan.sheets.count("0"), 1u);
	// The sheet of rows with no stage sheet keeps its small layout: it
	// carries only the falling block (279).
	EXPECT_EQ(plan.sheets.at("0").width, 32);
	EXPECT_EQ(plan.sheets.at("0").height, 48);
}

// A small plan: one enemy with a left and a right list, a tiny frame, a
// frame drawn twice and a frame inside a larger one.
TEST(NpcSheetPainter, PaintsEachPictureOnceAndFillsTinyFrames)
{
	SHEET_PLAN_INPUT input;
	std::string error;
	ASSERT_TRUE(ParseFrameList("frames.txt",
		"30 left 0 0 0 16 16\n30 left 1 16 0 32 16\n30 left 2 0 0 16 16\n"
		"30 right 0 0 16 16 32\n30 right 1 16 16 32 32\n"
		"30 dot 0 40 0 44 3\n"
		"30 big 0 48 0 80 32\n30 big 1 56 8 64 16\n",
		&input.frames, &error))
		<< error;
	ASSERT_TRUE(ParseSheetRules("sheets.txt", "stage 0 Alpha Moss 0 0\n", &input.rules, &error)) << error;
	input.table.resize(361);
	input.table[30].surface = 21;
	input.table[30].sheet = "Moss";
	input.table[30].role = "enemy";
	SHEET_PLACEMENT placement;
	std::vector<std::string> problems;
	PlaceFrames(input.frames, input.table, input.rules, &placement, &problems);
	ASSERT_TRUE(problems.empty()) << problems.front();
	std::vector<const PLACED_FRAME *> frames;
	for (const PLACED_FRAME &f : placement.frames)
		frames.push_back(&f);
	const std::vector<const PLACED_FRAME *> painted = FramesToPaint(frames, {});
	// left 2 repeats left 0; big 1 lies inside big 0.
	EXPECT_EQ(painted.size(), 6u);
	std::vector<std::pair<std::string, LAYOUT>> sheets;
	ASSERT_TRUE(PaintNpcSheets(input, &sheets, &error)) << error;
	const IMAGE *moss = nullptr;
	for (const auto &s : sheets)
		if (s.first == "Moss")
			moss = &s.second.image;
	ASSERT_NE(moss, nullptr);
	const auto &rows = input.frames.rows;
	EXPECT_TRUE(Differ(*moss, rows[0], rows[1])) << "consecutive frames";
	EXPECT_TRUE(Differ(*moss, rows[0], rows[3])) << "left and right";
	EXPECT_EQ(PaintedPixels(*moss, rows[5]), 12) << "the tiny frame is filled";
	EXPECT_GT(PaintedPixels(*moss, rows[7]), 0) << "the inner frame shows part of the larger picture";
	// The left list is marked on its left edge, the right list on its right.
	const auto mark = [&](const FRAME_ROW &r, int x) {
		int white = 0;
		for (int y = r.top; y < r.bottom; ++y)
		{
			const COLOUR c = GetPixel(*moss, r.left + x, y);
			white += c.r > 230 && c.g > 230 && c.b > 220 ? 1 : 0;
		}
		return white;
	};
	EXPECT_GT(mark(rows[0], 1), mark(rows[0], 14));
	EXPECT_GT(mark(rows[3], 14), mark(rows[3], 1));
}

} // namespace
