// The stage files made from text: tile maps (".qvm"), tile-set attributes
// (".qva") and entity lists (".qve"). Lines whose first non-blank character
// is '#' are comments, except inside a map's rows.
//
// Tile map source:
//   map W H          width and height in cells (1..32767 each, W x H at most
//                    MAP_BUFFER_CELLS)
//   key C TILE       the one-character key C stands for tile TILE (0..255,
//                    decimal or 0x hex); any printable character but blank
//   rows             then H lines of exactly W keys, then a line "end"
//
// Attribute source: 16 lines of 16 two-digit hex values; line r holds the
// attributes of tiles 16r to 16r + 15, as the tile set's picture has them.
//
// Entity source: one line per NPC, "X Y FLAG EVENT TYPE [BITS]": tile column
// and row (signed 16-bit), event flag (0..7999), event number (0..9999), NPC
// type (0..360) and behaviour bits (a number or names such as
// FACE_RIGHT|IF_FLAG, see ParseNpcBits); at most ENTITY_MAX_COUNT lines.
#pragma once

#include <string>
#include <vector>

// *warnings (when given) receives a note when the map is smaller than the
// camera's view (21 x 16 cells).
bool ConvertTileMap(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error, std::string *warnings);
bool ConvertTileMap(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error);
bool ConvertAttributes(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error);
bool ConvertEntities(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error);
