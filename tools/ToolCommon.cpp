/*
 * Reads and writes whole files, turns tokens and lines of text into values, and runs the shared
 * command line of the text converters. Functions report failure by returning false and print
 * nothing, except RunTextConverter, which turns each failure into a message on stderr and an exit
 * code. Every write ends in WriteWholeFile, so text, dependency files and converter output share
 * its folder creation and its rename over the target. The parsers store a number only once the
 * whole token has passed its checks.
 */
#include "ToolCommon.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// On a read error the chunks already read stay in *bytes, so a caller must ignore them when this
// returns false.
bool ReadWholeFile(const std::string &path, std::vector<unsigned char> *bytes)
{
	bytes->clear();
	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
		return false;

	unsigned char chunk[65536];
	bool ok = true;
	for (;;)
	{
		size_t got = fread(chunk, 1, sizeof(chunk), fp);
		bytes->insert(bytes->end(), chunk, chunk + got);
		// A short count means either end of file or an error, and only ferror tells them apart. A
		// file of exactly 65536 bytes takes a second read, which returns 0.
		if (got < sizeof(chunk))
		{
			ok = ferror(fp) == 0;
			break;
		}
	}
	fclose(fp);
	return ok;
}

bool ReadTextFile(const std::string &path, std::string *text)
{
	std::vector<unsigned char> bytes;
	if (!ReadWholeFile(path, &bytes))
		return false;
	text->assign(bytes.begin(), bytes.end());
	return true;
}

std::string FolderOf(const std::string &path)
{
	size_t slash = path.find_last_of('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}

// Recurses upward until it meets an existing folder, then creates the missing ones on the way
// back: for "a/b/c" with only "a" present, it makes "a/b" and then "a/b/c".
bool MakeFolders(const std::string &path)
{
	if (path.empty() || path == "." || path == "/")
		return true;

	struct stat st;
	if (stat(path.c_str(), &st) == 0)
		return S_ISDIR(st.st_mode);

	if (!MakeFolders(FolderOf(path)))
		return false;
	// EEXIST counts as success because another process may have made the folder since the stat
	// above.
	return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

bool WriteWholeFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
	if (!MakeFolders(FolderOf(path)))
		return false;

	const std::string temp = path + ".tmp";
	FILE *fp = fopen(temp.c_str(), "wb");
	if (fp == nullptr)
		return false;

	bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
	// Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
	// The rename must come after this check.
	if (fclose(fp) != 0)
		ok = false;
	if (ok && rename(temp.c_str(), path.c_str()) != 0)
		ok = false;
	if (!ok)
		remove(temp.c_str());
	return ok;
}

bool WriteTextFile(const std::string &path, const std::string &text)
{
	return WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

bool ParseInt(const std::string &token, long long min, long long max, long long *value)
{
	if (token.empty())
		return false;
	errno = 0;
	char *end = nullptr;
	long long v = strtoll(token.c_str(), &end, 10);
	// errno catches values too large for long long, and the end pointer catches trailing text such
	// as "12x".
	if (errno != 0 || end == token.c_str() || *end != '\0')
		return false;
	if (v < min || v > max)
		return false;
	*value = v;
	return true;
}

bool ParseNumber(const std::string &token, double *value)
{
	if (token.empty())
		return false;
	errno = 0;
	char *end = nullptr;
	double v = strtod(token.c_str(), &end);
	// strtod also accepts "inf" and "nan", which isfinite turns away.
	if (errno != 0 || end == token.c_str() || *end != '\0' || !std::isfinite(v))
		return false;
	*value = v;
	return true;
}

bool SplitTokens(const std::string &line, std::vector<std::string> *tokens)
{
	tokens->clear();
	size_t i = 0;
	while (i < line.size())
	{
		char c = line[i];
		if (c == ' ' || c == '\t')
		{
			++i;
			continue;
		}

		std::string token;
		// A leading quote ends its token at the closing quote, even with no blank after it: "a b"c
		// gives two tokens, a b and c. An empty pair of quotes gives an empty token.
		if (c == '"')
		{
			size_t close = line.find('"', i + 1);
			if (close == std::string::npos)
				return false;
			token = line.substr(i + 1, close - i - 1);
			i = close + 1;
		}
		else
		{
			while (i < line.size() && line[i] != ' ' && line[i] != '\t')
			{
				// A quoted value after "key=" keeps its blanks: key="a b".
				if (line[i] == '"')
				{
					size_t close = line.find('"', i + 1);
					if (close == std::string::npos)
						return false;
					token += line.substr(i + 1, close - i - 1);
					i = close + 1;
					continue;
				}
				token += line[i++];
			}
		}
		tokens->push_back(token);
	}
	return true;
}

std::vector<std::string> SplitLines(const std::string &text)
{
	std::vector<std::string> lines;
	std::string line;
	for (char c : text)
	{
		if (c == '\n')
		{
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			lines.push_back(line);
			line.clear();
		}
		else
		{
			line += c;
		}
	}
	// Only a last line without a newline is still pending here, so "a\n" gives one line and not an
	// extra empty one.
	if (!line.empty())
	{
		if (line.back() == '\r')
			line.pop_back();
		lines.push_back(line);
	}
	return lines;
}

namespace
{

std::string EscapeMakePath(const std::string &path)
{
	std::string out;
	for (char c : path)
	{
		// Make would split a path at a blank, start a comment at '#' and expand '$', so the first
		// two get a backslash and the last is doubled.
		if (c == ' ' || c == '#')
			out += '\\';
		if (c == '$')
			out += '$';
		out += c;
	}
	return out;
}

} // namespace

bool WriteDepFile(const std::string &path, const std::string &target, const std::vector<std::string> &deps)
{
	std::string text = EscapeMakePath(target) + ":";
	for (const std::string &dep : deps)
		text += " \\\n  " + EscapeMakePath(dep);
	text += "\n";
	return WriteTextFile(path, text);
}

// 0x1234 appends 0x12, then 0x34; bits above the low 16 are dropped.
void AppendBE16(std::vector<unsigned char> *out, unsigned int value)
{
	out->push_back((unsigned char)((value >> 8) & 0xFF));
	out->push_back((unsigned char)(value & 0xFF));
}

void AppendLE32(std::vector<unsigned char> *out, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		out->push_back((unsigned char)((value >> (8 * i)) & 0xFF));
}

int RunTextConverter(int argc, char **argv, const char *tool, TEXT_CONVERTER convert)
{
	std::string out, source;
	bool usage = false;
	for (int i = 1; i < argc && !usage; ++i)
	{
		const std::string arg = argv[i];
		if (arg == "--out" && i + 1 < argc)
			out = argv[++i];
		else if (!arg.empty() && arg[0] != '-' && source.empty())
			source = arg;
		else
			usage = true;
	}
	if (usage || out.empty() || source.empty())
	{
		fprintf(stderr, "usage: %s --out PATH SOURCE\n", tool);
		return 2;
	}

	std::string text, error;
	if (!ReadTextFile(source, &text))
	{
		fprintf(stderr, "%s: cannot read\n", source.c_str());
		return 1;
	}
	std::vector<unsigned char> bytes;
	if (!convert(source, text, &bytes, &error))
	{
		// The message already carries its own newline, as TEXT_CONVERTER requires.
		fprintf(stderr, "%s", error.c_str());
		return 1;
	}
	if (!WriteWholeFile(out, bytes))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	return 0;
}
