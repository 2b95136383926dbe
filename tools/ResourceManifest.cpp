#include "ResourceManifest.h"

#include <cstdio>
#include <set>
#include <utility>

#include "ToolCommon.h"

namespace
{

bool Fail(std::string *error, int line, const std::string &message)
{
	if (error != nullptr)
		*error = "line " + std::to_string(line) + ": " + message;
	return false;
}

bool IsIdentifier(const std::string &s)
{
	if (s.empty() || s.size() > 19)
		return false;
	for (char c : s)
		if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
			return false;
	return true;
}

bool KnownKind(const std::string &kind)
{
	return kind == "bmp" || kind == "png" || kind == "png-rgba" || kind == "wave" || kind == "song" || kind == "end";
}

void AppendEscaped(std::string *out, const std::vector<unsigned char> &bytes)
{
	const size_t kPerLine = 96;
	size_t column = 0;
	*out += "\t\"";
	for (unsigned char b : bytes)
	{
		if (column >= kPerLine)
		{
			*out += "\"\n\t\"";
			column = 0;
		}
		if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?')
		{
			*out += (char)b;
			column += 1;
		}
		else
		{
			// Always three octal digits, so a following digit is never
			// read as part of the escape.
			char esc[8];
			snprintf(esc, sizeof(esc), "\\%03o", (unsigned int)b);
			*out += esc;
			column += 4;
		}
	}
	*out += "\"";
}

} // namespace

bool ManifestKindHasFile(const std::string &kind)
{
	return kind == "bmp" || kind == "png" || kind == "png-rgba" || kind == "wave" || kind == "song";
}

std::string ResourceFilePath(const std::string &dir, const MANIFEST_ROW &row)
{
	std::string ext = ".bin";
	if (row.kind == "bmp")
		ext = ".bmp";
	else if (row.kind == "png" || row.kind == "png-rgba")
		ext = ".png";
	return dir + "/" + row.type + "/" + row.name + ext;
}

bool ParseManifest(const std::string &text, std::vector<MANIFEST_ROW> *rows, std::string *error)
{
	rows->clear();
	std::vector<MANIFEST_ROW> out;
	std::set<std::pair<std::string, std::string>> seen;
	std::vector<std::string> lines = SplitLines(text);
	for (size_t n = 0; n < lines.size(); ++n)
	{
		const int line = (int)n + 1;
		size_t first = lines[n].find_first_not_of(" \t");
		if (first == std::string::npos || lines[n][first] == '#')
			continue;
		std::vector<std::string> t;
		if (!SplitTokens(lines[n], &t) || t.size() < 3)
			return Fail(error, line, "expected TYPE NAME KIND ...");

		MANIFEST_ROW row;
		row.type = t[0];
		row.name = t[1];
		row.kind = t[2];
		row.line = line;
		if (!IsIdentifier(row.type) || !IsIdentifier(row.name))
			return Fail(error, line, "types and names are 1..19 letters, digits or '_'");
		if (!KnownKind(row.kind))
			return Fail(error, line, "unknown kind \"" + row.kind + "\"");
		if (!out.empty() && out.back().kind == "end")
			return Fail(error, line, "rows after the end row");
		if (!seen.insert(std::make_pair(row.type, row.name)).second)
			return Fail(error, line, row.type + " " + row.name + " listed twice");

		size_t next = 3;
		if (ManifestKindHasFile(row.kind))
		{
			if (t.size() < 4)
				return Fail(error, line, "kind \"" + row.kind + "\" needs a source");
			row.source = t[3];
			next = 4;
		}
		for (size_t i = next; i < t.size(); ++i)
		{
			if (t[i].find('=') == std::string::npos)
				return Fail(error, line, "option \"" + t[i] + "\" is not NAME=VALUE");
			row.options.push_back(t[i]);
		}
		if (row.kind == "end" && !row.options.empty())
			return Fail(error, line, "kind \"" + row.kind + "\" takes no options");
		out.push_back(row);
	}
	if (out.empty() || out.back().kind != "end")
		return Fail(error, (int)lines.size(), "the manifest must close with an \"end\" row");

	*rows = out;
	return true;
}

bool BuildResourceTableSource(const std::vector<MANIFEST_ROW> &rows, const std::string &dir, const std::string &origin, std::string *source, std::string *error)
{
	std::string data;
	std::string table;

	for (size_t i = 0; i < rows.size(); ++i)
	{
		const MANIFEST_ROW &row = rows[i];
		std::string pointer = "nullptr";
		size_t size = 0;

		if (ManifestKindHasFile(row.kind))
		{
			std::vector<unsigned char> bytes;
			const std::string path = ResourceFilePath(dir, row);
			if (!ReadWholeFile(path, &bytes))
				return Fail(error, row.line, "cannot read \"" + path + "\"");
			if (bytes.empty())
				return Fail(error, row.line, "\"" + path + "\" is empty");
			const std::string symbol = "kData" + std::to_string(i);
			data += "// " + row.type + " " + row.name + "\n";
			data += "const unsigned char " + symbol + "[" + std::to_string(bytes.size() + 1) + "] =\n";
			AppendEscaped(&data, bytes);
			data += ";\n\n";
			pointer = symbol;
			size = bytes.size();
		}

		table += "\t{\"" + row.type + "\", \"" + row.name + "\", " + pointer + ", " + std::to_string(size) + "},\n";
	}

	std::string out;
	out += "// Generated from " + origin + " by embed_resources; do not edit.\n";
	out += "#include \"Resource.h\"\n\n";
	out += "namespace\n{\n\n";
	out += data;
	out += "} // namespace\n\n";
	out += "const RESOURCE_ROW gResourceTable[] = {\n" + table + "};\n\n";
	out += "const size_t gResourceTableCount = sizeof(gResourceTable) / sizeof(gResourceTable[0]);\n";
	*source = out;
	return true;
}
