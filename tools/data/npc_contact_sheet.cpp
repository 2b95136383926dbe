// npc_contact_sheet: pictures of every NPC type's and every boss's frames as
// the data directory's sheets show them, for looking them over.
//
//   npc_contact_sheet --frames FRAMES --table CSV --rules RULES --data DATA_DIR --out DIR
//
// One block per type (or family) and boss, in number order: a heading with
// the number, the role and the sheet, then one row per frame list, each
// frame enlarged twice over the grey checkerboard that stands for the
// transparent black, with its index below it. Frames off their sheet show as
// a red cross. Pages of at most 4096 pixels: DIR/npc-frames-01.png, -02 ...
// and DIR/pages.txt naming them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Image.h"
#include "PixelFont.h"
#include "SheetPlan.h"
#include "ToolCommon.h"

namespace
{

constexpr int kPageWidth = 1600;
constexpr int kPageHeight = 4096;
constexpr int kScale = 2;
constexpr int kMargin = 12;
constexpr int kGap = 6;
constexpr int kListLabelWidth = 150;
const COLOUR kBackground{92, 96, 108, 255};
const COLOUR kHeading{255, 236, 160, 255};
const COLOUR kLabel{240, 240, 244, 255};
const COLOUR kRule{130, 134, 148, 255};
const COLOUR kOff{230, 70, 60, 255};

struct OWNER
{
	std::string heading;
	std::string sheet;
	std::vector<std::pair<std::string, std::vector<const FRAME_ROW *>>> lists; // in file order
};

void PutText(IMAGE *image, int x, int y, const std::string &text, int scale, COLOUR c)
{
	for (const auto &px : PixelTextPixels(text, x, y, scale, 1))
		SetPixel(image, px.first, px.second, c);
}

// A frame enlarged at (x, y); the sheet's transparent black shows as the
// checkerboard.
void PutFrame(IMAGE *page, const IMAGE *sheet, const FRAME_ROW &r, int x, int y)
{
	const int w = (r.right - r.left) * kScale, h = (r.bottom - r.top) * kScale;
	const bool off = sheet == nullptr || r.right > sheet->width || r.bottom > sheet->height;
	for (int py = 0; py < h; ++py)
		for (int px = 0; px < w; ++px)
		{
			COLOUR c = off ? COLOUR{0, 0, 0, 0} : GetPixel(*sheet, r.left + px / kScale, r.top + py / kScale);
			if (IsSheetTransparent(c))
				c = TransparentChecker(px, py);
			SetPixel(page, x + px, y + py, c);
		}
	if (off)
		for (int i = 0; i < std::min(w, h); ++i)
		{
			SetPixel(page, x + i * w / std::min(w, h), y + i * h / std::min(w, h), kOff);
			SetPixel(page, x + w - 1 - i * w / std::min(w, h), y + i * h / std::min(w, h), kOff);
		}
}

struct PAGES
{
	std::vector<IMAGE> pages;
	int y = kPageHeight; // where the next block goes on the last page

	IMAGE &Room(int height)
	{
		if (pages.empty() || y + height > kPageHeight - kMargin)
		{
			pages.emplace_back();
			MakeImage(kPageWidth, kPageHeight, kBackground, &pages.back());
			y = kMargin;
		}
		return pages.back();
	}
};

// Rows of one list: (frame, x) by row, wrapped at the page's width.
std::vector<std::vector<std::pair<const FRAME_ROW *, int>>> WrapList(const std::vector<const FRAME_ROW *> &rows, std::vector<int> *heights)
{
	std::vector<std::vector<std::pair<const FRAME_ROW *, int>>> lines(1);
	heights->assign(1, 0);
	int x = kMargin + kListLabelWidth;
	for (const FRAME_ROW *r : rows)
	{
		const int w = std::max((r->right - r->left) * kScale, 12), h = (r->bottom - r->top) * kScale + 10;
		if (x + w > kPageWidth - kMargin && !lines.back().empty())
		{
			lines.emplace_back();
			heights->push_back(0);
			x = kMargin + kListLabelWidth;
		}
		lines.back().emplace_back(r, x);
		heights->back() = std::max(heights->back(), std::min(h, kPageHeight - 4 * kMargin));
		x += w + kGap;
	}
	return lines;
}

void PutOwner(PAGES *pages, const OWNER &owner, const std::map<std::string, IMAGE> &sheets)
{
	const auto found = sheets.find(owner.sheet);
	const IMAGE *sheet = found == sheets.end() ? nullptr : &found->second;
	IMAGE *page = &pages->Room(40);
	FillRect(page, kMargin, pages->y, kPageWidth - 2 * kMargin, 1, kRule);
	PutText(page, kMargin, pages->y + 4, owner.heading, 2, kHeading);
	pages->y += 4 + PIXEL_GLYPH_HEIGHT * 2 + kGap;
	for (const auto &list : owner.lists)
	{
		std::vector<int> heights;
		const auto lines = WrapList(list.second, &heights);
		for (size_t i = 0; i < lines.size(); ++i)
		{
			page = &pages->Room(heights[i] + kGap);
			if (i == 0)
				PutText(page, kMargin, pages->y, list.first, 1, kLabel);
			for (const auto &cell : lines[i])
			{
				PutFrame(page, sheet, *cell.first, cell.second, pages->y);
				PutText(page, cell.second, pages->y + (cell.first->bottom - cell.first->top) * kScale + 2, std::to_string(cell.first->index), 1, kLabel);
			}
			pages->y += heights[i] + kGap;
		}
	}
	pages->y += kGap;
}

} // namespace

int main(int argc, char **argv)
{
	std::string frames, table, rules, data, out;
	for (int i = 1; i < argc; ++i)
	{
		const std::string a = argv[i];
		std::string *value = a == "--frames" ? &frames : a == "--table" ? &table
			: a == "--rules"                                            ? &rules
			: a == "--data"                                             ? &data
			: a == "--out"                                              ? &out
																		: nullptr;
		if (value == nullptr || i + 1 >= argc)
		{
			fprintf(stderr, "usage: npc_contact_sheet --frames FRAMES --table CSV --rules RULES --data DATA_DIR --out DIR\n");
			return 2;
		}
		*value = argv[++i];
	}
	SHEET_PLAN_INPUT input;
	std::string error;
	if (!LoadSheetPlan(frames, table, rules, "/nonexistent", &input, &error))
	{
		fprintf(stderr, "%s", error.c_str());
		return 1;
	}
	std::map<std::string, IMAGE> sheets;
	for (const auto &entry : input.rules.SheetSlots())
	{
		std::vector<unsigned char> bytes;
		const std::string path = data + "/Npc/Npc" + entry.first + ".qbm";
		if (!ReadWholeFile(path, &bytes) || !DecodeImage(bytes, &sheets[entry.first]))
		{
			fprintf(stderr, "%s: cannot be read or decoded\n", path.c_str());
			return 1;
		}
	}
	// Owners in number order, then the bosses; their lists in file order.
	std::map<std::pair<int, std::string>, OWNER> owners;
	for (const FRAME_ROW &row : input.frames.rows)
	{
		if (row.Empty())
			continue;
		const int number = row.boss != 0 ? 1000 + row.boss : row.types[0];
		OWNER &owner = owners[{number, row.group}];
		if (owner.heading.empty())
		{
			const bool boss = row.boss != 0;
			owner.sheet = boss ? input.rules.boss_sheet[row.boss] : TypeSheet(input.table, row.types[0]);
			const std::string role = boss ? "BOSS" : input.table[row.types[0]].role;
			owner.heading = (boss ? row.group : "TYPE " + row.group) + "  " + role + "  NPC" + owner.sheet;
		}
		std::string list = row.list;
		if (row.surface >= 0)
			list += " (SLOT " + std::to_string(row.surface) + ")";
		auto it = std::find_if(owner.lists.begin(), owner.lists.end(), [&](const auto &l) { return l.first == list; });
		if (it == owner.lists.end())
		{
			owner.lists.emplace_back(list, std::vector<const FRAME_ROW *>());
			it = owner.lists.end() - 1;
		}
		it->second.push_back(&row);
	}
	PAGES pages;
	for (const auto &owner : owners)
	{
		// Frames drawn from another slot show from the sheet that slot holds.
		OWNER shown = owner.second;
		for (auto &list : shown.lists)
		{
			const FRAME_ROW &first = *list.second.front();
			if (first.surface == SLOT_SYM || first.surface == SLOT_REGU)
			{
				OWNER part;
				part.heading = owner.second.heading;
				part.sheet = first.surface == SLOT_SYM ? "Sym" : "Regu";
				part.lists.push_back(list);
				list.second.clear();
				PutOwner(&pages, part, sheets);
			}
		}
		shown.lists.erase(std::remove_if(shown.lists.begin(), shown.lists.end(), [](const auto &l) { return l.second.empty(); }), shown.lists.end());
		if (!shown.lists.empty())
			PutOwner(&pages, shown, sheets);
	}
	// The last page ends below its last block.
	if (!pages.pages.empty())
	{
		IMAGE &last = pages.pages.back();
		last.height = std::min(last.height, pages.y + kMargin);
		last.rgba.resize(static_cast<size_t>(last.width) * last.height * 4);
	}
	std::string names;
	for (size_t i = 0; i < pages.pages.size(); ++i)
	{
		char name[48];
		snprintf(name, sizeof(name), "npc-frames-%02zu.png", i + 1);
		std::vector<unsigned char> png;
		const std::string path = out + "/" + name;
		if (!EncodePng(pages.pages[i], 3, &png) || !WriteWholeFile(path, png))
		{
			fprintf(stderr, "%s: cannot be written\n", path.c_str());
			return 1;
		}
		names += std::string(name) + "\n";
	}
	if (!WriteTextFile(out + "/pages.txt", names))
		return 1;
	printf("%s: %zu pages\n", out.c_str(), pages.pages.size());
	return 0;
}
