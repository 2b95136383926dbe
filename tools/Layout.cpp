/*
 * Turns a layout description into a painted sheet and checks its regions for overlap.
 * PaintLayoutFile reads the text and passes it to PaintLayoutText, which sets up one PAINTER and
 * hands it to RunFile. RunFile goes through the lines, expands variables, splits tokens and gives
 * each command to RunCommand, which calls RunFile again for an include. Palette, variables, origin
 * and clip box live in the PAINTER, so a command affects those after it, across files too. Drawing
 * goes through Plot, and the first error stops the run by a chain of false returns.
 */
#include "Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PixelFont.h"
#include "ToolCommon.h"

namespace
{

// Bounds coordinates and sizes alike, so sums such as x + w stay far from int overflow and the
// pixel loops stay finite.
constexpr int kMaxCoordinate = 4096;
// The top file runs at depth 0, so eight levels of includes fit below it; a file that includes
// itself ends in an error instead of endless recursion.
constexpr int kMaxIncludeDepth = 8;

struct BOX
{
	int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // right and bottom exclusive
};

// The state of one painting run, shared by all nested files. An include saves and restores only
// file, line and origin; variables, palette entries and the sheet carry on into the including
// file.
struct PAINTER
{
	LAYOUT *layout = nullptr;
	bool have_sheet = false;
	LAYOUT_VARS vars;
	std::map<std::string, COLOUR> palette;

	bool in_region = false;
	// The file that opened the current region; only that file may close it.
	std::string region_file;
	int ox = 0, oy = 0; // origin of the drawing commands
	BOX clip;           // where they may draw, in sheet coordinates

	std::string file;
	int line = 0;
	// Must not be null, since Fail writes through it unchecked; PaintLayoutText supplies a scratch
	// string when the caller passes none.
	std::string *error = nullptr;
};

// Returns false so that callers can write "return Fail(...)". It replaces any earlier message and
// uses the file and line held at that moment, so these must be right before the call.
bool Fail(PAINTER *p, const std::string &message)
{
	*p->error = p->file + ":" + std::to_string(p->line) + ": " + message;
	return false;
}

// Copies the line in a single pass, replacing each ${NAME}. An inserted value is not scanned
// again, so a ${ inside a value stays as text. With W set to 32, "fill c 0 0 ${W} 8" becomes "fill
// c 0 0 32 8". A $ without a brace after it is copied as it is.
bool ExpandVariables(PAINTER *p, const std::string &in, std::string *out)
{
	out->clear();
	size_t i = 0;
	while (i < in.size())
	{
		if (in[i] == '$' && i + 1 < in.size() && in[i + 1] == '{')
		{
			size_t close = in.find('}', i + 2);
			if (close == std::string::npos)
				return Fail(p, "unclosed ${");
			std::string name = in.substr(i + 2, close - i - 2);
			auto it = p->vars.find(name);
			if (it == p->vars.end())
				return Fail(p, "undefined variable ${" + name + "}");
			*out += it->second;
			i = close + 1;
		}
		else
		{
			*out += in[i++];
		}
	}
	return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// Leaves *c untouched on failure. "#FF8000" gives 255, 128, 0 and keeps the preset alpha of 255;
// nine characters supply the alpha as well.
bool ParseHexColour(const std::string &token, COLOUR *c)
{
	if (token.size() != 7 && token.size() != 9)
		return false;
	if (token[0] != '#')
		return false;
	unsigned char v[4] = {0, 0, 0, 255};
	// Steps over digit pairs after the '#': for seven characters i is 0, 2, 4, and for nine also
	// 6, so i / 2 indexes the channel.
	for (size_t i = 0; i + 1 < token.size(); i += 2)
	{
		int hi = HexDigit(token[i + 1]);
		int lo = HexDigit(token[i + 2]);
		if (hi < 0 || lo < 0)
			return false;
		v[i / 2] = (unsigned char)(hi * 16 + lo);
	}
	c->r = v[0];
	c->g = v[1];
	c->b = v[2];
	c->a = v[3];
	return true;
}

// Resolves a colour argument: the built-in word first, then a hex value, then a palette key. The
// palette needs no black check of its own, because its entries came through this function when
// they were defined.
bool GetColour(PAINTER *p, const std::string &token, COLOUR *c)
{
	if (token == "transparent")
	{
		*c = COLOUR{0, 0, 0, 0};
		return true;
	}
	if (!token.empty() && token[0] == '#')
	{
		if (!ParseHexColour(token, c))
			return Fail(p, "bad colour \"" + token + "\" (use #RRGGBB)");
		// Opaque black would vanish in the game, so it is refused here; black with alpha 0 passes.
		if (c->a != 0 && c->r == 0 && c->g == 0 && c->b == 0)
			return Fail(p, "pure black is the transparent colour; use \"transparent\" or a dark colour");
		return true;
	}
	auto it = p->palette.find(token);
	if (it == p->palette.end())
		return Fail(p, "unknown colour \"" + token + "\"");
	*c = it->second;
	return true;
}

// Accepts negative values, since drawing coordinates may lie left of or above the origin.
bool GetInt(PAINTER *p, const std::string &token, int *v)
{
	long long value;
	if (!ParseInt(token, -kMaxCoordinate, kMaxCoordinate, &value))
		return Fail(p, "bad number \"" + token + "\"");
	*v = (int)value;
	return true;
}

// Unlike GetInt it starts at 1, so loops and divisions by a size never meet zero.
bool GetSize(PAINTER *p, const std::string &token, int *v)
{
	long long value;
	if (!ParseInt(token, 1, kMaxCoordinate, &value))
		return Fail(p, "bad size \"" + token + "\"");
	*v = (int)value;
	return true;
}

// A rectangle as four arguments from t[first]: x, y, width, height.
bool GetBox(PAINTER *p, const std::vector<std::string> &t, size_t first, int *x, int *y, int *w, int *h)
{
	// The caller must have checked the argument count, as t is indexed without a test. Evaluation
	// stops at the first bad argument, whose message is kept.
	return GetInt(p, t[first], x) && GetInt(p, t[first + 1], y) && GetSize(p, t[first + 2], w) && GetSize(p, t[first + 3], h);
}

// The limit on the magnitude keeps the later casts from double to int in range.
bool GetReal(PAINTER *p, const std::string &token, double *v)
{
	if (!ParseNumber(token, v) || std::fabs(*v) > kMaxCoordinate)
		return Fail(p, "bad number \"" + token + "\"");
	return true;
}

// Counts without the command word, so t must not be empty or size() - 1 would wrap; RunFile skips
// lines without tokens. For "gradient" with 6 to 7 arguments, t holds 7 or 8 entries.
bool NeedArgs(PAINTER *p, const std::vector<std::string> &t, size_t min, size_t max)
{
	if (t.size() - 1 < min || t.size() - 1 > max)
	{
		if (min == max)
			return Fail(p, "\"" + t[0] + "\" takes " + std::to_string(min) + " arguments");
		return Fail(p, "\"" + t[0] + "\" takes " + std::to_string(min) + " to " + std::to_string(max) + " arguments");
	}
	return true;
}

bool NeedSheet(PAINTER *p)
{
	if (!p->have_sheet)
		return Fail(p, "\"sheet W H\" must come first");
	return true;
}

// Plots one pixel in drawing coordinates, clipped.
void Plot(PAINTER *p, int x, int y, COLOUR c)
{
	int sx = p->ox + x;
	int sy = p->oy + y;
	// SetPixel guards only the canvas edge; this test also keeps drawing inside a region from
	// spilling into its neighbours.
	if (sx < p->clip.x0 || sy < p->clip.y0 || sx >= p->clip.x1 || sy >= p->clip.y1)
		return;
	SetPixel(&p->layout->image, sx, sy, c);
}

// A rectangle command must lie inside the clip box.
bool CheckInside(PAINTER *p, int x, int y, int w, int h)
{
	int sx = p->ox + x;
	int sy = p->oy + y;
	// The far edges are exclusive. In a region 32 wide, x 24 with width 8 ends exactly on the edge
	// and passes, while x 25 fails.
	if (sx < p->clip.x0 || sy < p->clip.y0 || sx + w > p->clip.x1 || sy + h > p->clip.y1)
	{
		char buf[160];
		snprintf(buf, sizeof(buf), "rectangle %d,%d %dx%d leaves the %s", x, y, w, h, p->in_region ? "region" : "sheet");
		return Fail(p, buf);
	}
	return true;
}

// Mixes a towards b by num / den, rounding to nearest through den / 2. From 10 to 20 at 1 of 3 it
// gives (10 * 2 + 20 + 1) / 3 = 13. num must stay within 0..den, or the channels leave the byte
// range.
COLOUR Blend(COLOUR a, COLOUR b, int num, int den)
{
	COLOUR c;
	// A gradient one pixel long has den 0; it takes the first colour instead of dividing by zero.
	if (den <= 0)
		return a;
	c.r = (unsigned char)((a.r * (den - num) + b.r * num + den / 2) / den);
	c.g = (unsigned char)((a.g * (den - num) + b.g * num + den / 2) / den);
	c.b = (unsigned char)((a.b * (den - num) + b.b * num + den / 2) / den);
	c.a = (unsigned char)((a.a * (den - num) + b.a * num + den / 2) / den);
	// A blend between two visible colours never becomes the transparent black.
	if (c.a != 0 && c.r == 0 && c.g == 0 && c.b == 0)
		c.b = 1;
	return c;
}

// Alpha counts too, so equal RGB with different alpha is a different colour.
bool SameColour(COLOUR a, COLOUR b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Background: the game's transparent black, or alpha 0 on transparent sheets.
bool IsBlank(COLOUR c)
{
	return c.a == 0 || (c.r == 0 && c.g == 0 && c.b == 0);
}

// Checks the characters and options before it draws, so a bad option leaves no half-painted text.
// The text itself is clipped, not refused, when it leaves the region.
bool DoText(PAINTER *p, const std::vector<std::string> &t)
{
	if (t.size() < 5)
		return Fail(p, "\"text\" takes a colour, X, Y and the text");
	COLOUR colour, bottom, outline, shadow;
	int x, y;
	if (!GetColour(p, t[1], &colour) || !GetInt(p, t[2], &x) || !GetInt(p, t[3], &y))
		return false;
	const std::string &text = t[4];
	for (char ch : text)
		if (FindPixelGlyph(ch) == nullptr)
			return Fail(p, std::string("the lettering has no '") + ch + "'");

	// The negative spacing marks "not given"; it becomes the scale after the loop, because scale=
	// may come after other options.
	int scale = 1, spacing = -1;
	bool has_bottom = false, has_outline = false, has_shadow = false;
	std::string align = "left";
	for (size_t i = 5; i < t.size(); ++i)
	{
		size_t eq = t[i].find('=');
		if (eq == std::string::npos)
			return Fail(p, "bad text option \"" + t[i] + "\"");
		std::string key = t[i].substr(0, eq);
		std::string value = t[i].substr(eq + 1);
		long long n;
		if (key == "scale")
		{
			if (!ParseInt(value, 1, 16, &n))
				return Fail(p, "bad scale");
			scale = (int)n;
		}
		else if (key == "spacing")
		{
			if (!ParseInt(value, 0, 64, &n))
				return Fail(p, "bad spacing");
			spacing = (int)n;
		}
		else if (key == "bottom")
		{
			if (!GetColour(p, value, &bottom))
				return false;
			has_bottom = true;
		}
		else if (key == "outline")
		{
			if (!GetColour(p, value, &outline))
				return false;
			has_outline = true;
		}
		else if (key == "shadow")
		{
			if (!GetColour(p, value, &shadow))
				return false;
			has_shadow = true;
		}
		else if (key == "align")
		{
			if (value != "left" && value != "centre" && value != "center" && value != "right")
				return Fail(p, "bad align \"" + value + "\"");
			align = value;
		}
		else
		{
			return Fail(p, "unknown text option \"" + key + "\"");
		}
	}
	if (spacing < 0)
		spacing = scale;

	int width = MeasurePixelText(text, scale, spacing);
	// X is the right edge or the middle for these alignments. At X 50, a text 10 wide starts at 40
	// for right and 45 for centre.
	if (align == "right")
		x -= width;
	else if (align == "centre" || align == "center")
		x -= width / 2;

	const int height = PIXEL_GLYPH_HEIGHT * scale;

	// Collect the letter pixels once, then paint shadow, outline and fill.
	const std::vector<std::pair<int, int>> pixels = PixelTextPixels(text, x, y, scale, spacing);

	// The shadow goes first so that outline and letters cover it. An outline reaches one pixel
	// around each letter pixel and would hide a shadow at +1, +1, so the shadow then extends to
	// +2.
	if (has_shadow)
	{
		for (const auto &px : pixels)
		{
			Plot(p, px.first + 1, px.second + 1, shadow);
			if (has_outline)
			{
				Plot(p, px.first + 2, px.second + 2, shadow);
				Plot(p, px.first + 1, px.second + 2, shadow);
				Plot(p, px.first + 2, px.second + 1, shadow);
			}
		}
	}
	if (has_outline)
	{
		// Paints the full 3 x 3 block around each letter pixel, letter pixels included, which is
		// why the fill has to follow in its own loop.
		for (const auto &px : pixels)
			for (int dy = -1; dy <= 1; ++dy)
				for (int dx = -1; dx <= 1; ++dx)
					Plot(p, px.first + dx, px.second + dy, outline);
	}
	for (const auto &px : pixels)
	{
		COLOUR c = colour;
		// Blends by row within the text height: the top row has the main colour and the last row
		// reaches the bottom colour.
		if (has_bottom)
			c = Blend(colour, bottom, px.second - y, height - 1);
		Plot(p, px.first, px.second, c);
	}
	return true;
}

// Reads the rows that follow the command and moves *index on to the "end" line, so RunFile resumes
// after it. Rows are taken as written, without variable expansion. The whole block is checked
// before any pixel is painted.
bool DoPixels(PAINTER *p, const std::vector<std::string> &lines, size_t *index, int x, int y)
{
	const int start_line = p->line;
	std::vector<std::string> rows;
	for (;;)
	{
		++*index;
		// *index counts from 0 and lines in messages from 1; keeping p->line in step makes a bad
		// row report its own line.
		p->line = (int)*index + 1;
		if (*index >= lines.size())
		{
			p->line = start_line;
			return Fail(p, "\"pixels\" without \"end\"");
		}
		std::string row = lines[*index];
		size_t first = row.find_first_not_of(" \t");
		size_t last = row.find_last_not_of(" \t");
		row = first == std::string::npos ? std::string() : row.substr(first, last - first + 1);
		if (row == "end")
			break;
		// Blank and comment lines reach this point as empty strings, so neither may stand within a
		// block.
		if (row.empty())
			return Fail(p, "empty pixel row (write dots for pixels left alone)");
		for (char ch : row)
		{
			if (ch == '.')
				continue;
			if (p->palette.find(std::string(1, ch)) == p->palette.end())
				return Fail(p, std::string("no colour for pixel key '") + ch + "'");
		}
		rows.push_back(row);
	}

	size_t width = 0;
	// Rows may differ in length; the longest sets the width for the bounds check, and shorter ones
	// leave the rest of their line alone.
	for (const std::string &row : rows)
		width = std::max(width, row.size());
	// Errors about the block as a whole point at its "pixels" line.
	const int end_line = p->line;
	p->line = start_line;
	if (rows.empty())
		return Fail(p, "\"pixels\" without rows");
	if (!CheckInside(p, x, y, (int)width, (int)rows.size()))
		return false;
	p->line = end_line;

	for (size_t r = 0; r < rows.size(); ++r)
		for (size_t col = 0; col < rows[r].size(); ++col)
			if (rows[r][col] != '.')
				Plot(p, x + (int)col, y + (int)r, p->palette[std::string(1, rows[r][col])]);
	return true;
}

// Copies each source pixel as it is, background included, so blank source pixels overwrite what
// was at the target.
bool DoCopy(PAINTER *p, const std::vector<std::string> &t)
{
	if (t.size() < 7 || t.size() > 10)
		return Fail(p, "\"copy\" takes SX SY W H DX DY [flipx] [flipy] [cw|ccw]");
	int sx, sy, w, h, dx, dy;
	if (!GetInt(p, t[1], &sx) || !GetInt(p, t[2], &sy) || !GetSize(p, t[3], &w) || !GetSize(p, t[4], &h) || !GetInt(p, t[5], &dx) || !GetInt(p, t[6], &dy))
		return false;
	bool flipx = false, flipy = false;
	int turn = 0; // quarter turns: 1 clockwise, -1 counter-clockwise
	for (size_t i = 7; i < t.size(); ++i)
	{
		if (t[i] == "flipx")
			flipx = true;
		else if (t[i] == "flipy")
			flipy = true;
		else if ((t[i] == "cw" || t[i] == "ccw") && turn == 0)
			turn = t[i] == "cw" ? 1 : -1;
		else
			return Fail(p, "bad copy option \"" + t[i] + "\"");
	}
	const IMAGE &image = p->layout->image;
	// The source is tested against the whole sheet, without origin or clip box, so a region can
	// copy from another one.
	if (sx < 0 || sy < 0 || sx + w > image.width || sy + h > image.height)
		return Fail(p, "copy source leaves the sheet");
	// A quarter turn swaps the block's width and height.
	const int out_w = turn != 0 ? h : w;
	const int out_h = turn != 0 ? w : h;
	if (!CheckInside(p, dx, dy, out_w, out_h))
		return false;

	// The block is read in full before anything is written, so source and target may overlap.
	std::vector<COLOUR> block((size_t)w * (size_t)h);
	for (int yy = 0; yy < h; ++yy)
		for (int xx = 0; xx < w; ++xx)
			block[(size_t)yy * (size_t)w + (size_t)xx] = GetPixel(image, sx + xx, sy + yy);
	// Flips apply to the turned block.
	for (int yy = 0; yy < out_h; ++yy)
		for (int xx = 0; xx < out_w; ++xx)
		{
			// Works backwards from each target pixel to its source: undo the flip, then the turn.
			// For a 3 x 2 block turned clockwise the target is 2 x 3, and its pixel 0, 0 reads bx
			// 0, by 1, the bottom left corner.
			int fx = flipx ? out_w - 1 - xx : xx;
			int fy = flipy ? out_h - 1 - yy : yy;
			int bx = fx, by = fy;
			if (turn == 1)
			{
				bx = fy;
				by = h - 1 - fx;
			}
			else if (turn == -1)
			{
				bx = w - 1 - fy;
				by = fx;
			}
			Plot(p, dx + xx, dy + yy, block[(size_t)by * (size_t)w + (size_t)bx]);
		}
	return true;
}

// Rings the painted pixels of a rectangle: every background pixel next to a
// painted one (left, right, above or below, inside the rectangle) takes C.
bool DoOutline(PAINTER *p, const std::vector<std::string> &t)
{
	if (!NeedArgs(p, t, 5, 5))
		return false;
	COLOUR c;
	int x, y, w, h;
	if (!GetColour(p, t[1], &c) || !GetBox(p, t, 2, &x, &y, &w, &h))
		return false;
	if (!CheckInside(p, x, y, w, h))
		return false;
	const IMAGE &image = p->layout->image;
	const int sx = p->ox + x, sy = p->oy + y;
	// A snapshot taken before painting. Testing the live image would count fresh outline pixels as
	// painted and let the ring spread across the rectangle.
	std::vector<bool> painted((size_t)w * (size_t)h);
	for (int yy = 0; yy < h; ++yy)
		for (int xx = 0; xx < w; ++xx)
			painted[(size_t)yy * (size_t)w + (size_t)xx] = !IsBlank(GetPixel(image, sx + xx, sy + yy));
	// Positions outside the rectangle count as not painted, so neighbours beyond its edge cause no
	// ring.
	auto at = [&](int xx, int yy) { return xx >= 0 && yy >= 0 && xx < w && yy < h && painted[(size_t)yy * (size_t)w + (size_t)xx]; };
	for (int yy = 0; yy < h; ++yy)
		for (int xx = 0; xx < w; ++xx)
			if (!at(xx, yy) && (at(xx - 1, yy) || at(xx + 1, yy) || at(xx, yy - 1) || at(xx, yy + 1)))
				Plot(p, x + xx, y + yy, c);
	return true;
}

bool DoRecolour(PAINTER *p, const std::vector<std::string> &t)
{
	if (!NeedArgs(p, t, 6, 6))
		return false;
	COLOUR from, to;
	int x, y, w, h;
	if (!GetColour(p, t[1], &from) || !GetColour(p, t[2], &to) || !GetBox(p, t, 3, &x, &y, &w, &h))
		return false;
	if (!CheckInside(p, x, y, w, h))
		return false;
	for (int yy = 0; yy < h; ++yy)
		for (int xx = 0; xx < w; ++xx)
			if (SameColour(GetPixel(p->layout->image, p->ox + x + xx, p->oy + y + yy), from))
				Plot(p, x + xx, y + yy, to);
	return true;
}

// Filled ellipse and filled triangle; like discs, a pixel counts by its centre.
bool DoOval(PAINTER *p, const std::vector<std::string> &t)
{
	if (!NeedArgs(p, t, 5, 5))
		return false;
	COLOUR c;
	double cx, cy, rx, ry;
	if (!GetColour(p, t[1], &c) || !GetReal(p, t[2], &cx) || !GetReal(p, t[3], &cy) || !GetReal(p, t[4], &rx) || !GetReal(p, t[5], &ry))
		return false;
	if (rx <= 0 || ry <= 0)
		return Fail(p, "oval radii must be positive");
	// The box is one pixel wider than needed on each side; the test on the pixel centre decides.
	// With cx 2 and rx 2, x 0 gives -0.75 and can pass, while x -1 gives -1.25 and cannot.
	for (int y = (int)std::floor(cy - ry) - 1; y <= (int)std::ceil(cy + ry) + 1; ++y)
		for (int x = (int)std::floor(cx - rx) - 1; x <= (int)std::ceil(cx + rx) + 1; ++x)
		{
			double ddx = (x + 0.5 - cx) / rx, ddy = (y + 0.5 - cy) / ry;
			if (ddx * ddx + ddy * ddy <= 1.0)
				Plot(p, x, y, c);
		}
	return true;
}

bool DoTriangle(PAINTER *p, const std::vector<std::string> &t)
{
	if (!NeedArgs(p, t, 7, 7))
		return false;
	COLOUR c;
	double v[6];
	if (!GetColour(p, t[1], &c))
		return false;
	for (int i = 0; i < 6; ++i)
		if (!GetReal(p, t[(size_t)i + 2], &v[i]))
			return false;
	// The sign tells on which side of the line a-b the point lies; for the third corner it is
	// twice the triangle's signed area.
	auto edge = [](double ax, double ay, double bx, double by, double px, double py) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
	const double area = edge(v[0], v[1], v[2], v[3], v[4], v[5]);
	if (area == 0)
		return Fail(p, "the triangle has no area");
	const int x0 = (int)std::floor(std::min({v[0], v[2], v[4]})), x1 = (int)std::ceil(std::max({v[0], v[2], v[4]}));
	const int y0 = (int)std::floor(std::min({v[1], v[3], v[5]})), y1 = (int)std::ceil(std::max({v[1], v[3], v[5]}));
	for (int y = y0; y <= y1; ++y)
		for (int x = x0; x <= x1; ++x)
		{
			const double px = x + 0.5, py = y + 0.5;
			double e0 = edge(v[0], v[1], v[2], v[3], px, py);
			double e1 = edge(v[2], v[3], v[4], v[5], px, py);
			double e2 = edge(v[4], v[5], v[0], v[1], px, py);
			// Corners in the other turning order make all signs negative; flipping them lets one
			// test serve both orders.
			if (area < 0)
			{
				e0 = -e0;
				e1 = -e1;
				e2 = -e2;
			}
			// Centres exactly on an edge count as inside. For corners 0,0 4,0 0,4 the pixel 1, 2
			// has the values 10, 0 and 6 and is painted.
			if (e0 >= 0 && e1 >= 0 && e2 >= 0)
				Plot(p, x, y, c);
		}
	return true;
}

// Declared ahead because RunCommand and RunFile call each other through "include".
bool RunFile(PAINTER *p, const std::string &text, const std::string &name, const std::string &folder, int depth);

// Runs one command; t[0] is its name and t is never empty. lines and index matter only to
// "pixels", which reads on past its own line; folder and depth only to "include".
bool RunCommand(PAINTER *p, const std::vector<std::string> &t, const std::vector<std::string> &lines, size_t *index, const std::string &folder, int depth)
{
	const std::string &cmd = t[0];

	if (cmd == "sheet")
	{
		if (p->have_sheet)
			return Fail(p, "\"sheet\" given twice");
		if (t.size() != 3 && t.size() != 4)
			return Fail(p, "\"sheet\" takes W H [transparent]");
		int w, h;
		if (!GetSize(p, t[1], &w) || !GetSize(p, t[2], &h))
			return false;
		bool transparent = false;
		if (t.size() == 4)
		{
			if (t[3] != "transparent")
				return Fail(p, "bad sheet option \"" + t[3] + "\"");
			transparent = true;
		}
		COLOUR background{0, 0, 0, (unsigned char)(transparent ? 0 : 255)};
		if (!MakeImage(w, h, background, &p->layout->image))
			return Fail(p, "bad sheet size");
		p->layout->transparent = transparent;
		p->have_sheet = true;
		// Until a region opens, drawing may reach the whole sheet.
		p->clip = BOX{0, 0, w, h};
		return true;
	}
	if (cmd == "set")
	{
		if (!NeedArgs(p, t, 2, 2))
			return false;
		// emplace keeps an existing entry, so an earlier "set" also wins over a later one, and a
		// file can preset a value before it includes another that sets a default.
		p->vars.emplace(t[1], t[2]); // the command line wins
		return true;
	}
	if (cmd == "include")
	{
		if (t.size() != 2 && t.size() != 4)
			return Fail(p, "\"include\" takes FILE [DX DY]");
		int dx = 0, dy = 0;
		if (t.size() == 4 && (!GetInt(p, t[2], &dx) || !GetInt(p, t[3], &dy)))
			return false;
		if (depth >= kMaxIncludeDepth)
			return Fail(p, "includes nested too deeply");
		std::string path = (!t[1].empty() && t[1][0] == '/') ? t[1] : folder + "/" + t[1];
		std::string included;
		if (!ReadTextFile(path, &included))
			return Fail(p, "cannot read \"" + path + "\"");
		p->layout->files.push_back(path);
		// The nested run overwrites these, and later messages and drawing of this file need them
		// back.
		const std::string saved_file = p->file;
		const int saved_line = p->line;
		const int saved_ox = p->ox, saved_oy = p->oy;
		// Added to the current origin, so offsets of nested includes add up.
		p->ox += dx;
		p->oy += dy;
		if (!RunFile(p, included, path, FolderOf(path), depth + 1))
			return false;
		p->file = saved_file;
		p->line = saved_line;
		p->ox = saved_ox;
		p->oy = saved_oy;
		return true;
	}
	if (cmd == "colour" || cmd == "color")
	{
		if (!NeedArgs(p, t, 2, 2))
			return false;
		const std::string &key = t[1];
		if (key.empty() || key[0] == '#' || key == "transparent" || key == ".")
			return Fail(p, "bad colour key \"" + key + "\"");
		COLOUR c;
		if (!GetColour(p, t[2], &c))
			return false;
		// The colour is stored by value: an entry defined from another keeps its colour when that
		// other one is redefined later.
		p->palette[key] = c;
		return true;
	}

	// The commands above work without a canvas; those below read or paint the image.
	if (!NeedSheet(p))
		return false;

	if (cmd == "region")
	{
		if (!NeedArgs(p, t, 5, 5))
			return false;
		if (p->in_region)
			return Fail(p, "regions do not nest; close the previous one with \"end\"");
		LAYOUT_REGION region;
		region.name = t[1];
		// "hero.walk" gives the owner "hero"; a name without a dot is its own owner, as find then
		// returns npos and substr takes it all.
		region.owner = t[1].substr(0, t[1].find('.'));
		region.file = p->file;
		region.line = p->line;
		if (!GetInt(p, t[2], &region.x) || !GetInt(p, t[3], &region.y) || !GetSize(p, t[4], &region.width) || !GetSize(p, t[5], &region.height))
			return false;
		if (region.owner.empty())
			return Fail(p, "region name needs an owner before its first '.'");
		const IMAGE &image = p->layout->image;
		if (region.x < 0 || region.y < 0 || region.x + region.width > image.width || region.y + region.height > image.height)
			return Fail(p, "region \"" + region.name + "\" leaves the sheet");
		for (const LAYOUT_REGION &other : p->layout->regions)
			if (other.name == region.name)
				return Fail(p, "region \"" + region.name + "\" named twice");
		p->layout->regions.push_back(region);
		p->in_region = true;
		p->region_file = p->file;
		// Replaces the origin instead of adding to it, so a region keeps its sheet position even
		// in an include that was moved.
		p->ox = region.x;
		p->oy = region.y;
		p->clip = BOX{region.x, region.y, region.x + region.width, region.y + region.height};
		return true;
	}
	if (cmd == "end")
	{
		if (!NeedArgs(p, t, 0, 0))
			return false;
		// The file comparison stops an included layout from closing a region its includer opened.
		if (!p->in_region || p->region_file != p->file)
			return Fail(p, "\"end\" without a region");
		p->in_region = false;
		p->ox = 0;
		p->oy = 0;
		p->clip = BOX{0, 0, p->layout->image.width, p->layout->image.height};
		return true;
	}
	if (cmd == "fill" || cmd == "frame")
	{
		if (!NeedArgs(p, t, 5, 5))
			return false;
		COLOUR c;
		int x, y, w, h;
		if (!GetColour(p, t[1], &c) || !GetBox(p, t, 2, &x, &y, &w, &h))
			return false;
		if (!CheckInside(p, x, y, w, h))
			return false;
		for (int yy = 0; yy < h; ++yy)
			for (int xx = 0; xx < w; ++xx)
				if (cmd == "fill" || yy == 0 || xx == 0 || yy == h - 1 || xx == w - 1)
					Plot(p, x + xx, y + yy, c);
		return true;
	}
	if (cmd == "gradient")
	{
		if (!NeedArgs(p, t, 6, 7))
			return false;
		COLOUR a, b;
		int x, y, w, h;
		if (!GetColour(p, t[1], &a) || !GetColour(p, t[2], &b) || !GetBox(p, t, 3, &x, &y, &w, &h))
			return false;
		bool horizontal = false;
		if (t.size() == 8)
		{
			if (t[7] != "horizontal" && t[7] != "vertical")
				return Fail(p, "bad gradient direction \"" + t[7] + "\"");
			horizontal = t[7] == "horizontal";
		}
		if (!CheckInside(p, x, y, w, h))
			return false;
		for (int yy = 0; yy < h; ++yy)
			for (int xx = 0; xx < w; ++xx)
				Plot(p, x + xx, y + yy, horizontal ? Blend(a, b, xx, w - 1) : Blend(a, b, yy, h - 1));
		return true;
	}
	if (cmd == "dither")
	{
		if (!NeedArgs(p, t, 5, 6))
			return false;
		COLOUR c;
		int x, y, w, h, phase = 0;
		if (!GetColour(p, t[1], &c) || !GetBox(p, t, 2, &x, &y, &w, &h))
			return false;
		if (t.size() == 7)
		{
			if (t[6] != "0" && t[6] != "1")
				return Fail(p, "dither phase is 0 or 1");
			phase = t[6] == "1";
		}
		if (!CheckInside(p, x, y, w, h))
			return false;
		for (int yy = 0; yy < h; ++yy)
			for (int xx = 0; xx < w; ++xx)
				if ((xx + yy + phase) % 2 == 0)
					Plot(p, x + xx, y + yy, c);
		return true;
	}
	if (cmd == "grid")
	{
		if (!NeedArgs(p, t, 7, 7))
			return false;
		COLOUR c;
		int x, y, w, h, cw, ch;
		if (!GetColour(p, t[1], &c) || !GetBox(p, t, 2, &x, &y, &w, &h) || !GetSize(p, t[6], &cw) || !GetSize(p, t[7], &ch))
			return false;
		if (!CheckInside(p, x, y, w, h))
			return false;
		for (int yy = 0; yy < h; ++yy)
			for (int xx = 0; xx < w; ++xx)
			{
				// Each cell has its own border, so neighbouring cells meet in a line two pixels
				// thick: with CW 4, columns 0, 3, 4 and 7 are painted. Cells at the far edges are
				// cut off if the size is no multiple.
				int cx = xx % cw, cy = yy % ch;
				if (cx == 0 || cy == 0 || cx == cw - 1 || cy == ch - 1)
					Plot(p, x + xx, y + yy, c);
			}
		return true;
	}
	if (cmd == "pset")
	{
		if (!NeedArgs(p, t, 3, 3))
			return false;
		COLOUR c;
		int x, y;
		if (!GetColour(p, t[1], &c) || !GetInt(p, t[2], &x) || !GetInt(p, t[3], &y))
			return false;
		Plot(p, x, y, c);
		return true;
	}
	if (cmd == "line")
	{
		if (!NeedArgs(p, t, 5, 5))
			return false;
		COLOUR c;
		int x0, y0, x1, y1;
		if (!GetColour(p, t[1], &c) || !GetInt(p, t[2], &x0) || !GetInt(p, t[3], &y0) || !GetInt(p, t[4], &x1) || !GetInt(p, t[5], &y1))
			return false;
		// Bresenham's line, with dy held negative so that one error term serves all directions.
		// From 0,0 to 3,1 it plots 0,0 1,0 2,1 3,1.
		int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
		int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
		int err = dx + dy;
		for (;;)
		{
			Plot(p, x0, y0, c);
			if (x0 == x1 && y0 == y1)
				break;
			// Taken once before both tests, because the first may change err; a diagonal step
			// passes both.
			int e2 = 2 * err;
			if (e2 >= dy)
			{
				err += dy;
				x0 += sx;
			}
			if (e2 <= dx)
			{
				err += dx;
				y0 += sy;
			}
		}
		return true;
	}
	if (cmd == "disc" || cmd == "ring")
	{
		if (!NeedArgs(p, t, 4, cmd == "ring" ? 5 : 4))
			return false;
		COLOUR c;
		double cx, cy, r, thickness = 1.0;
		if (!GetColour(p, t[1], &c) || !GetReal(p, t[2], &cx) || !GetReal(p, t[3], &cy) || !GetReal(p, t[4], &r))
			return false;
		// Only a ring can have six tokens here. The message replaces the one GetReal may have
		// written.
		if (t.size() == 6 && (!GetReal(p, t[5], &thickness) || thickness <= 0))
			return Fail(p, "bad ring thickness");
		if (r < 0)
			return Fail(p, "negative radius");
		int x0 = (int)std::floor(cx - r) - 1, x1 = (int)std::ceil(cx + r) + 1;
		int y0 = (int)std::floor(cy - r) - 1, y1 = (int)std::ceil(cy + r) + 1;
		for (int y = y0; y <= y1; ++y)
			for (int x = x0; x <= x1; ++x)
			{
				double ddx = x + 0.5 - cx, ddy = y + 0.5 - cy;
				double d = std::sqrt(ddx * ddx + ddy * ddy);
				// A ring keeps centres with r - thickness < d <= r; a thickness above the radius
				// therefore fills the whole disc.
				if (d <= r && (cmd == "disc" || d > r - thickness))
					Plot(p, x, y, c);
			}
		return true;
	}
	if (cmd == "text")
		return DoText(p, t);
	if (cmd == "pixels")
	{
		if (!NeedArgs(p, t, 2, 2))
			return false;
		int x, y;
		if (!GetInt(p, t[1], &x) || !GetInt(p, t[2], &y))
			return false;
		return DoPixels(p, lines, index, x, y);
	}
	if (cmd == "copy")
		return DoCopy(p, t);
	if (cmd == "outline")
		return DoOutline(p, t);
	if (cmd == "recolour" || cmd == "recolor")
		return DoRecolour(p, t);
	if (cmd == "oval")
		return DoOval(p, t);
	if (cmd == "triangle")
		return DoTriangle(p, t);

	return Fail(p, "unknown command \"" + cmd + "\"");
}

// Runs one file's lines in order, at any include depth. Messages carry the name given here, which
// also ties regions to their file.
bool RunFile(PAINTER *p, const std::string &text, const std::string &name, const std::string &folder, int depth)
{
	p->file = name;
	std::vector<std::string> raw = SplitLines(text);
	std::vector<std::string> lines;
	lines.reserve(raw.size());

	for (size_t i = 0; i < raw.size(); ++i)
	{
		size_t first = raw[i].find_first_not_of(" \t");
		// Comment lines are blanked, not removed, so that an index plus one is still the line
		// number in the file.
		if (first == std::string::npos || raw[i][first] == '#')
			lines.push_back(std::string());
		else
			lines.push_back(raw[i]);
	}

	for (size_t i = 0; i < lines.size(); ++i)
	{
		p->file = name;
		p->line = (int)i + 1;
		if (lines[i].empty())
			continue;
		// Variables are expanded as each command runs, so "set" counts for
		// the lines after it.
		std::string expanded;
		// Expansion comes before the split into tokens, so a variable can supply even the command
		// name.
		if (!ExpandVariables(p, lines[i], &expanded))
			return false;
		std::vector<std::string> tokens;
		if (!SplitTokens(expanded, &tokens))
			return Fail(p, "unclosed quote");
		if (tokens.empty())
			continue;
		// i is passed by address so that "pixels" can skip the rows it has read.
		if (!RunCommand(p, tokens, lines, &i, folder, depth))
			return false;
	}

	p->file = name;
	// Regions do not nest, so the open one is the last in the list. The check runs per file, and
	// an include inside an open region passes it because region_file names the includer.
	if (p->in_region && p->region_file == name)
		return Fail(p, "region \"" + p->layout->regions.back().name + "\" without \"end\"");
	return true;
}

} // namespace

// Resets *layout first; after a failure it may hold a partly painted sheet. The variables are
// copied, so "set" does not reach the caller's map.
bool PaintLayoutText(const std::string &text, const std::string &source_name, const std::string &folder, const LAYOUT_VARS &vars, LAYOUT *layout, std::string *error)
{
	*layout = LAYOUT();
	std::string scratch;
	PAINTER p;
	p.layout = layout;
	p.vars = vars;
	p.error = error != nullptr ? error : &scratch;
	layout->files.push_back(source_name);

	if (!RunFile(&p, text, source_name, folder, 0))
		return false;
	// Catches a layout without any drawing command, such as an empty one; the others already fail
	// in NeedSheet.
	if (!p.have_sheet)
	{
		p.line = 1;
		return Fail(&p, "no \"sheet W H\"");
	}
	return true;
}

// When the file cannot be read, *layout is left as it was.
bool PaintLayoutFile(const std::string &path, const LAYOUT_VARS &vars, LAYOUT *layout, std::string *error)
{
	std::string text;
	if (!ReadTextFile(path, &text))
	{
		if (error != nullptr)
			*error = path + ": cannot read";
		return false;
	}
	return PaintLayoutText(text, path, FolderOf(path), vars, layout, error);
}

// Compares each pair of regions once. Overlap within one owner is allowed. *error is overwritten
// even on success, then with an empty string.
bool LintLayoutRegions(const LAYOUT &layout, std::string *error)
{
	std::string report;
	const std::vector<LAYOUT_REGION> &r = layout.regions;
	for (size_t i = 0; i < r.size(); ++i)
		for (size_t j = i + 1; j < r.size(); ++j)
		{
			if (r[i].owner == r[j].owner)
				continue;
			// Strict comparisons let regions touch: one at x 0 with width 16 and one at x 16 do
			// not overlap, since 16 < 16 fails.
			bool overlap = r[i].x < r[j].x + r[j].width && r[j].x < r[i].x + r[i].width && r[i].y < r[j].y + r[j].height && r[j].y < r[i].y + r[i].height;
			if (overlap)
				report += r[j].file + ":" + std::to_string(r[j].line) + ": region \"" + r[j].name + "\" overlaps \"" + r[i].name + "\" (" + r[i].file + ":" + std::to_string(r[i].line) + ") of another owner\n";
		}
	if (error != nullptr)
		*error = report;
	return report.empty();
}
