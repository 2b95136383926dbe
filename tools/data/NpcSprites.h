// The NPC sheet painter's pictures: every frame of the plan (SheetPlan.h)
// drawn as a sprite a player can read, over the sheet's hand-drawn layout.
//
// A frame's picture follows its type's role: an enemy is a body with an eye,
// a flier a body with wings, a shot a glow, a character a figure, an object
// a block, a machine a block with a panel of cells, scenery a shaded panel.
// Each type has its own colour (lighter in its right-facing lists), every
// picture an outline, a mark on the side a left or right list faces, and a
// pose that changes from one picture of a list to the next (a step down, a
// step across, and the pose's number in dots; frames of 24 x 24 pixels and
// more show their index in small digits instead of the dots). Frames a few pixels across are filled.
// Nothing is pure black, the game's transparent colour.
//
// Painted once: a rectangle drawn by several frames (of one owner or of
// several), and a frame inside a larger one of its owner (it shows part of
// that picture). Never painted: frames over a hand-drawn region (the region
// is the picture) and frames off the sheet.
#pragma once

#include <string>
#include <vector>

#include "Layout.h"
#include "SheetPlan.h"

// The frames of a sheet that the painter paints, in painting order.
std::vector<const PLACED_FRAME *> FramesToPaint(const std::vector<const PLACED_FRAME *> &frames, const std::vector<HAND_REGION> &hands);

// The layout text that paints the sheet: the hand-drawn layout (by path) or
// an empty 320 x 240 sheet, then one region per frame to paint.
std::string SpriteLayoutText(const SHEET_PLAN_INPUT &input, const std::string &sheet, const std::vector<const PLACED_FRAME *> &frames);

// Paints every sheet of the plan, "0" included: name -> picture.
bool PaintNpcSheets(const SHEET_PLAN_INPUT &input, std::vector<std::pair<std::string, LAYOUT>> *sheets, std::string *error);
