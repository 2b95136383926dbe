// Small helpers shared by the data tools: whole-file reading and writing,
// number parsing with range checks, and text splitting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string &path, std::vector<unsigned char> *bytes);
bool ReadTextFile(const std::string &path, std::string *text);

// Writes a whole file through a temporary file in the same folder that is
// renamed over the target, creating missing parent folders first; a failed
// write leaves no half-written target behind.
bool WriteWholeFile(const std::string &path, const std::vector<unsigned char> &bytes);
bool WriteTextFile(const std::string &path, const std::string &text);

// Creates a folder and its parents. True when it exists afterwards.
bool MakeFolders(const std::string &path);

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string &path);

// Parses a whole token as a decimal integer within [min, max].
bool ParseInt(const std::string &token, long long min, long long max, long long *value);
// Parses a whole token as a finite decimal number.
bool ParseNumber(const std::string &token, double *value);

// Splits a line at blanks; a token in double quotes may hold blanks and keeps
// its quotes off. False when a quote is not closed.
bool SplitTokens(const std::string &line, std::vector<std::string> *tokens);

// Splits a text into lines, dropping CR before LF.
std::vector<std::string> SplitLines(const std::string &text);

// Writes a Make-style dependency file: "target: dep1 dep2 ...".
bool WriteDepFile(const std::string &path, const std::string &target, const std::vector<std::string> &deps);

// Big- and little-endian appenders.
void AppendBE16(std::vector<unsigned char> *out, unsigned int value);
void AppendLE32(std::vector<unsigned char> *out, uint32_t value);

// Turns one text source into one data file; a refusal leaves its message,
// ending in a newline, in *error.
typedef bool (*TEXT_CONVERTER)(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error);

// The whole program of a converter: "TOOL --out PATH SOURCE". Exit code 0 on
// success, 1 when the source is refused or the output cannot be written, 2 on
// a bad command line.
int RunTextConverter(int argc, char **argv, const char *tool, TEXT_CONVERTER convert);
