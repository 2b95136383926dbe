#include "NpcSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace
{

constexpr int kTinySide = 6;   // frames narrower or lower are filled
constexpr int kDigitSide = 24; // frames this large show their index
constexpr int kDotsSide = 10;  // smaller frames this wide show their pose in dots
constexpr int kMarkSide = 10;  // frames this wide get an arrow as facing mark
const char *const kOutline = "#1c1a26";
const char *const kWhite = "#f4f2ec";

struct TINTS
{
	std::string base, dark, light, shine;
};

std::string Hex(double r, double g, double b)
{
	const auto byte = [](double v) { return std::max(12, std::min(255, static_cast<int>(std::lround(v * 255.0)))); };
	char buf[8];
	snprintf(buf, sizeof(buf), "#%02x%02x%02x", byte(r), byte(g), byte(b));
	return buf;
}

// A colour per owner from the golden-ratio walk round the hue circle;
// right-facing lists lighter.
TINTS TintsOf(const PLACED_FRAME &frame, bool right)
{
	const int seed = frame.type >= 0 ? frame.type : 400 + frame.row->boss * 7;
	const double hue = std::fmod(seed * 0.618033988749895, 1.0) * 6.0;
	const double s = 0.62, v = right ? 0.95 : 0.78;
	const int sector = static_cast<int>(hue);
	const double f = hue - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
	const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
	double r = rgb[sector % 6][0], g = rgb[sector % 6][1], b = rgb[sector % 6][2];
	if (right)
	{
		r += (1 - r) * 0.35;
		g += (1 - g) * 0.35;
		b += (1 - b) * 0.35;
	}
	TINTS tints;
	tints.base = Hex(r, g, b);
	tints.dark = Hex(r * 0.45, g * 0.45, b * 0.45);
	tints.light = Hex(r + (1 - r) * 0.45, g + (1 - g) * 0.45, b + (1 - b) * 0.45);
	tints.shine = Hex(r + (1 - r) * 0.8, g + (1 - g) * 0.8, b + (1 - b) * 0.8);
	return tints;
}

// -1 for a left list, 1 for a right one, 0 for a list of every direction.
int FacingOf(const std::string &list)
{
	const auto ends = [&](const char *end) {
		const std::string e = end;
		return list.size() >= e.size() && list.compare(list.size() - e.size(), e.size(), e) == 0;
	};
	return ends("left") ? -1 : ends("right") ? 1
											 : 0;
}

// Commands of one picture, relative to its frame's corner.
class SPRITE_TEXT
{
public:
	SPRITE_TEXT(int dx, int dy) : dx_(dx), dy_(dy) {}
	void Add(const std::string &cmd, const std::string &colour, std::vector<double> shifted, std::vector<double> plain = {})
	{
		// Circles, ovals and triangles take fractional coordinates.
		const bool fractional = cmd == "disc" || cmd == "oval" || cmd == "triangle";
		out_ << "  " << cmd << " " << colour;
		for (size_t i = 0; i < shifted.size(); ++i)
			out_ << " " << Num(shifted[i] + (i % 2 == 0 ? dx_ : dy_), fractional);
		for (double v : plain)
			out_ << " " << Num(v, fractional);
		out_ << "\n";
	}
	void Raw(const std::string &line) { out_ << "  " << line << "\n"; }
	std::string Text() const { return out_.str(); }

private:
	static std::string Num(double v, bool fractional)
	{
		char buf[32];
		snprintf(buf, sizeof(buf), "%g", fractional ? std::round(v * 2) / 2 : std::floor(v));
		return buf;
	}
	int dx_, dy_;
	std::ostringstream out_;
};

void DrawEye(SPRITE_TEXT *s, double cx, double cy, double r, int facing)
{
	s->Add("disc", kWhite, {cx, cy}, {r});
	s->Add("disc", kOutline, {cx + facing * r * 0.45, cy}, {std::max(0.6, r * 0.5)});
}

// The role's shape in the frame's inner box (one pixel kept for the outline).
void DrawShape(SPRITE_TEXT *s, const std::string &role, const TINTS &c, int w, int h, int facing, int pose)
{
	const double cx = w / 2.0, cy = h / 2.0, side = std::min(w, h);
	const double eye_x = facing == 0 ? cx : cx + facing * w * 0.22;
	const bool odd = pose % 2 != 0;
	if (role == "flier")
	{
		const double wing_y = odd ? h - 2.0 : 1.0;
		s->Add("triangle", c.light, {cx, cy, 1, wing_y, cx - w * 0.15, cy + h * 0.1});
		s->Add("triangle", c.light, {cx, cy, w - 1.0, wing_y, cx + w * 0.15, cy + h * 0.1});
		s->Add("oval", c.base, {cx, cy}, {w * 0.22, h * 0.3});
		DrawEye(s, eye_x * 0.5 + cx * 0.5, cy - h * 0.08, std::max(1.0, side / 8.0), facing);
	}
	else if (role == "shot")
	{
		s->Add("disc", c.base, {cx, cy}, {side / 2.0 - 1.0 - (odd ? 1 : 0)});
		s->Add("disc", c.light, {cx, cy}, {side / 3.0 - 0.5});
		s->Add("disc", c.shine, {cx - facing * side * 0.1, cy}, {std::max(0.8, side / 6.0)});
	}
	else if (role == "character")
	{
		const double head_r = std::max(1.0, side * 0.2);
		s->Add("disc", c.light, {cx, h * 0.25 + 0.5}, {head_r});
		s->Add("fill", c.base, {std::floor(w * 0.3), std::floor(h * 0.25 + head_r)}, {std::max(1.0, std::floor(w * 0.4)), std::max(1.0, std::floor(h * 0.4))});
		const double hip = h * 0.65 + head_r * 0.5, step = odd ? w * 0.12 : -w * 0.12;
		s->Add("line", c.dark, {cx - w * 0.1, hip, cx - w * 0.1 + step, h - 2.0});
		s->Add("line", c.dark, {cx + w * 0.1, hip, cx + w * 0.1 - step, h - 2.0});
		s->Add("pset", c.shine, {facing == 0 ? cx : cx + facing * head_r * 0.5, h * 0.25});
	}
	else if (role == "object" || role == "machine")
	{
		s->Add("fill", c.base, {1, 1}, {w - 2.0, h - 2.0});
		s->Add("frame", c.dark, {1, 1}, {w - 2.0, h - 2.0});
		if (role == "machine" && w >= 10 && h >= 10)
			s->Add("grid", c.dark, {3, 3}, {w - 6.0, h - 6.0, 4, 4});
		const int span = std::max(1, w - 6);
		s->Add("fill", c.shine, {2.0 + (pose * 3) % span, 2}, {2, h - 4.0});
	}
	else if (role == "scenery")
	{
		s->Add("gradient", c.light + " " + c.dark, {1, 1}, {w - 2.0, h - 2.0});
		s->Add("frame", c.base, {1, 1}, {w - 2.0, h - 2.0});
		const int span = std::max(1, h - 6);
		s->Add("fill", c.shine, {2, 2.0 + (pose * 3) % span}, {w - 4.0, 1});
	}
	else // enemy
	{
		s->Add("oval", c.base, {cx, cy + 0.5}, {w / 2.0 - 1.5, h / 2.0 - 1.5 - (odd ? 1 : 0)});
		s->Add("oval", c.light, {cx - w * 0.1, cy - h * 0.15}, {w * 0.18, h * 0.12});
		DrawEye(s, eye_x, cy - h * 0.08, std::max(1.0, side / 7.0), facing);
	}
}

std::string RegionName(const PLACED_FRAME &f)
{
	std::string owner = f.owner;
	std::replace(owner.begin(), owner.end(), '/', '_');
	return owner + "." + f.row->list + "_" + std::to_string(f.row->index);
}

// `pose` counts the distinct pictures of the frame's list in index order,
// so that two different pictures of a list never share a pose.
std::string SpriteRegion(const PLACED_FRAME &f, const std::string &role, int pose)
{
	const FRAME_ROW &r = *f.row;
	const int w = r.right - r.left, h = r.bottom - r.top, facing = FacingOf(r.list);
	const TINTS c = TintsOf(f, facing > 0);
	std::ostringstream out;
	out << "region " << RegionName(f) << " " << r.left << " " << r.top << " " << w << " " << h << "\n";
	if (w < kTinySide || h < kTinySide)
	{
		// Filled; the pose shows as light and dark in turn.
		out << "  fill " << (pose % 2 != 0 ? c.dark : c.base) << " 0 0 " << w << " " << h << "\n";
		if (facing != 0 && w >= 3)
			out << "  fill " << kWhite << " " << (facing < 0 ? 0 : w - 1) << " 0 1 " << h << "\n";
		out << "end\n";
		return out.str();
	}
	// The pose: the picture steps one pixel down on odd poses and one
	// across on every other pair, and the pose's number shows in dots.
	const int dy = (pose % 2) != 0 && h >= 12 ? 1 : 0;
	const int dx = (pose / 2) % 2 != 0 && w >= 12 ? (facing < 0 ? -1 : 1) : 0;
	SPRITE_TEXT s(dx, dy);
	DrawShape(&s, role, c, w, h, facing, pose);
	const bool digits = w >= kDigitSide && h >= kDigitSide;
	for (int bit = 0; bit < 4 && !digits && w >= kDotsSide && h >= 8; ++bit)
		if ((pose >> bit) & 1)
			s.Raw("fill " + std::string(kWhite) + " " + std::to_string(w - 3 - 2 * bit) + " " + std::to_string(h - 3) + " 1 1");
	if (facing != 0)
	{
		const double x = facing < 0 ? 1.5 : w - 1.5, tip = facing < 0 ? 0 : w, mid = h / 2.0;
		if (w >= kMarkSide && h >= 8)
			s.Add("triangle", kWhite, {tip, mid, x + facing * -3.0, mid - 3, x + facing * -3.0, mid + 3});
		else
			s.Add("line", kWhite, {facing < 0 ? 1.0 : w - 2.0, 1, facing < 0 ? 1.0 : w - 2.0, h - 2.0});
	}
	s.Raw("outline " + std::string(kOutline) + " 0 0 " + std::to_string(w) + " " + std::to_string(h));
	if (digits)
		s.Raw("text " + std::string(kWhite) + " " + std::to_string(w - 2) + " " + std::to_string(h - 8) + " \"" + std::to_string(r.index) + "\" outline=" + kOutline + " align=right");
	out << s.Text() << "end\n";
	return out.str();
}

std::string RectKey(const FRAME_ROW &r)
{
	return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

bool Inside(const FRAME_ROW &a, const FRAME_ROW &b)
{
	return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

} // namespace

std::vector<const PLACED_FRAME *> FramesToPaint(const std::vector<const PLACED_FRAME *> &frames, const std::vector<HAND_REGION> &hands)
{
	std::vector<const PLACED_FRAME *> order = frames;
	const auto area = [](const PLACED_FRAME *f) { return (f->row->right - f->row->left) * (f->row->bottom - f->row->top); };
	// Larger first; of equal ones a boss's first, so that a picture a boss
	// shares with its helpers is the boss's.
	std::stable_sort(order.begin(), order.end(), [&](const PLACED_FRAME *a, const PLACED_FRAME *b) { return area(a) != area(b) ? area(a) > area(b) : a->type < b->type; });
	std::vector<const PLACED_FRAME *> painted;
	std::set<std::string> rects;
	for (const PLACED_FRAME *f : order)
	{
		const FRAME_ROW &r = *f->row;
		bool skip = !rects.insert(RectKey(r)).second;
		for (const HAND_REGION &hand : hands)
			skip = skip || RectsOverlap(r.left, r.top, r.right, r.bottom, hand.left, hand.top, hand.right, hand.bottom);
		// A frame inside a painted one shows part of that picture: its own
		// owner's, or the one a "share" line lets it show.
		for (const PLACED_FRAME *done : painted)
			skip = skip || Inside(r, *done->row);
		if (!skip)
			painted.push_back(f);
	}
	return painted;
}

std::string SpriteLayoutText(const SHEET_PLAN_INPUT &input, const std::string &sheet, const std::vector<const PLACED_FRAME *> &frames)
{
	std::string text;
	if (input.layouts.count(sheet) != 0)
		text = "include Npc" + sheet + ".layout\n";
	else
		text = "sheet " + std::to_string(SHEET_WIDTH) + " " + std::to_string(SHEET_HEIGHT) + "\n";
	// Poses: the distinct rectangles of each list in index order.
	std::map<std::string, std::map<std::string, int>> rects_of_list;
	std::map<const FRAME_ROW *, int> pose;
	std::vector<const PLACED_FRAME *> in_order = frames;
	std::stable_sort(in_order.begin(), in_order.end(), [](const PLACED_FRAME *a, const PLACED_FRAME *b) { return a->row->index < b->row->index; });
	for (const PLACED_FRAME *f : in_order)
	{
		std::map<std::string, int> &rects = rects_of_list[f->owner + " " + f->row->list];
		pose[f->row] = rects.emplace(RectKey(*f->row), static_cast<int>(rects.size())).first->second;
	}
	for (const PLACED_FRAME *f : FramesToPaint(frames, HandRegions(input, sheet)))
	{
		// Bosses have no table row: they are drawn as enemies.
		std::string role = f->type >= 0 && f->type < static_cast<int>(input.table.size()) ? input.table[f->type].role : "enemy";
		text += SpriteRegion(*f, role.empty() ? "enemy" : role, pose[f->row]);
	}
	return text;
}

bool PaintNpcSheets(const SHEET_PLAN_INPUT &input, std::vector<std::pair<std::string, LAYOUT>> *sheets, std::string *error)
{
	std::vector<std::string> problems;
	SHEET_PLACEMENT placement;
	PlaceFrames(input.frames, input.table, input.rules, &placement, &problems);
	std::map<std::string, std::vector<const PLACED_FRAME *>> by_sheet;
	for (const PLACED_FRAME &f : placement.frames)
		by_sheet[f.sheet].push_back(&f);
	for (const auto &entry : input.rules.SheetSlots())
	{
		const std::string text = SpriteLayoutText(input, entry.first, by_sheet[entry.first]);
		sheets->emplace_back(entry.first, LAYOUT());
		if (!PaintLayoutText(text, "Npc" + entry.first + " (painted)", input.layouts_dir, LAYOUT_VARS(), &sheets->back().second, error))
			return false;
	}
	return true;
}
