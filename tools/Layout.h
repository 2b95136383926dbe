// Layout descriptions: the text files from which the painter draws every
// picture of the game. A layout names the sheet's size, a palette, and the
// rectangles ("regions") of the sheet with what each shows, drawn with a few
// commands:
//
//   # a comment (a line whose first non-blank character is '#')
//   sheet W H [transparent]      first command: the canvas, filled with black
//                                (pure black is the game's transparent colour)
//                                or, with "transparent", with alpha 0
//   set NAME VALUE               defines ${NAME} unless the command line did
//   include FILE [DX DY]         reads another layout (path relative to this
//                                one); with DX DY its drawing is moved by that
//                                much, so one picture can be drawn in many
//                                places (regions it opens stay where they are)
//   colour KEY VALUE             palette entry; VALUE is #RRGGBB, #RRGGBBAA or
//                                another entry; opaque pure black is refused,
//                                "transparent" is built in. One-character keys
//                                can be used in pixel rows.
//   region NAME X Y W H ... end  a rectangle of the sheet; commands inside draw
//                                relative to its corner and are clipped to it.
//                                NAME is OWNER.LABEL: regions of different
//                                owners must not overlap (see LintLayoutRegions)
//   fill C X Y W H               filled rectangle
//   frame C X Y W H              1-pixel outline
//   gradient C1 C2 X Y W H [horizontal]   top-to-bottom (or left-to-right) blend
//   dither C X Y W H [1]         every other pixel in a checkerboard
//   grid C X Y W H CW CH         outlines of CW x CH cells
//   pset C X Y                   one pixel
//   line C X0 Y0 X1 Y1           straight line, both ends included
//   disc C CX CY R               filled circle (centre and radius may be
//   ring C CX CY R [T]           fractional; a pixel counts by its centre)
//   text C X Y "TEXT" [scale=N] [spacing=N] [outline=C] [shadow=C]
//                     [bottom=C] [align=left|centre|right]
//                                the built-in 7-pixel lettering; bottom= blends
//                                the letters' colour down to C
//   pixels X Y                   pixel rows until a line "end": '.' leaves the
//                                pixel, any other character is a palette key
//   oval C CX CY RX RY           filled ellipse
//   triangle C X0 Y0 X1 Y1 X2 Y2 filled triangle (corners may be fractional)
//   copy SX SY W H DX DY [flipx] [flipy] [cw|ccw]  copies a sheet rectangle
//                                (source in sheet coordinates) to DX, DY of
//                                the region; cw and ccw turn it a quarter
//                                (the copy is then H wide and W high), and
//                                the flips apply to the turned block
//   outline C X Y W H            gives every background pixel of the
//                                rectangle that touches a painted one (side
//                                by side or one above the other) colour C
//   recolour FROM TO X Y W H     pixels of colour FROM become TO
//
// Rectangle commands (fill, frame, gradient, dither, grid, pixels, copy,
// outline, recolour) must lie inside their region, or inside the sheet
// outside regions; lines, circles, ovals, triangles and text are clipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Image.h"

struct LAYOUT_REGION
{
	std::string name;
	std::string owner; // the part of the name before the first '.'
	std::string file;
	int line = 0;
	int x = 0, y = 0, width = 0, height = 0;
};

struct LAYOUT
{
	IMAGE image;
	bool transparent = false;
	std::vector<LAYOUT_REGION> regions;
	std::vector<std::string> files; // every file read, for dependency lists
};

typedef std::map<std::string, std::string> LAYOUT_VARS;

// Paints a layout file. On failure *error holds "file:line: message".
bool PaintLayoutFile(const std::string &path, const LAYOUT_VARS &vars, LAYOUT *layout, std::string *error);

// The same for a layout held in memory; includes are looked up in `folder`.
bool PaintLayoutText(const std::string &text, const std::string &source_name, const std::string &folder, const LAYOUT_VARS &vars, LAYOUT *layout, std::string *error);

// Reports overlapping regions of different owners (one line each); false when
// there is any.
bool LintLayoutRegions(const LAYOUT &layout, std::string *error);
