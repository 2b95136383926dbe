// The manifest of the files embedded in the programs (resources/manifest.txt),
// one row a line in table order:
//
//   TYPE NAME KIND [SOURCE] [size=WxH] [VAR=VALUE ...]
//
// KIND says how the row's file is made: "bmp" (24-bit BMP painted from a
// layout), "png" (RGB PNG painted from a layout), "png-rgba" (PNG with
// alpha), "wave" (the wave table from its recipe list), "song" (a song
// compiled from its text notation, tools/songs/README.md) and "end" (the
// last row, no data). SOURCE is
// relative to the manifest's folder; size= is the size the picture must have,
// VAR=VALUE set layout variables.
//
// The build puts the file of row TYPE/NAME at DIR/TYPE/NAME + extension
// (".bmp", ".png", ".bin"); ResourceFilePath gives that path.
#pragma once

#include <string>
#include <vector>

struct MANIFEST_ROW
{
	std::string type;
	std::string name;
	std::string kind;
	std::string source;
	std::vector<std::string> options;
	int line = 0;
};

bool ParseManifest(const std::string &text, std::vector<MANIFEST_ROW> *rows, std::string *error);

// True for kinds whose row has a file of its own.
bool ManifestKindHasFile(const std::string &kind);

std::string ResourceFilePath(const std::string &dir, const MANIFEST_ROW &row);

// Writes the C++ source of the resource table for the rows, reading each
// row's file from `dir`.
bool BuildResourceTableSource(const std::vector<MANIFEST_ROW> &rows, const std::string &dir, const std::string &origin, std::string *source, std::string *error);
