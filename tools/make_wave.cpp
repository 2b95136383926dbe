// make_wave: builds the music player's wave table from its recipe list.
//
//   make_wave --out PATH RECIPES
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommon.h"
#include "WaveTable.h"

int main(int argc, char **argv)
{
	std::string out, source;
	for (int i = 1; i < argc; ++i)
	{
		std::string arg = argv[i];
		if (arg == "--out" && i + 1 < argc)
			out = argv[++i];
		else if (!arg.empty() && arg[0] != '-' && source.empty())
			source = arg;
		else
			source.clear(), out.clear(), i = argc;
	}
	if (out.empty() || source.empty())
	{
		fprintf(stderr, "usage: make_wave --out PATH RECIPES\n");
		return 2;
	}

	std::string text, error;
	if (!ReadTextFile(source, &text))
	{
		fprintf(stderr, "%s: cannot read\n", source.c_str());
		return 1;
	}
	std::vector<signed char> table;
	if (!BuildWaveTable(text, &table, &error))
	{
		fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
		return 1;
	}
	if (!WriteWholeFile(out, std::vector<unsigned char>(table.begin(), table.end())))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	return 0;
}
