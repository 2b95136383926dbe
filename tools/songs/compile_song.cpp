// compile_song: compiles a song from its text notation (README.md here) into
// the binary song the music player loads.
//
//   compile_song --out PATH SOURCE
#include <cstdio>
#include <string>
#include <vector>

#include "SongCompiler.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	std::string out, source;
	bool usage_error = false;
	for (int i = 1; i < argc; ++i)
	{
		std::string arg = argv[i];
		if (arg == "--out" && i + 1 < argc)
			out = argv[++i];
		else if (!arg.empty() && arg[0] != '-' && source.empty())
			source = arg;
		else
			usage_error = true;
	}
	if (usage_error || out.empty() || source.empty())
	{
		fprintf(stderr, "usage: compile_song --out PATH SOURCE\n");
		return 2;
	}

	std::string text, error;
	if (!ReadTextFile(source, &text))
	{
		fprintf(stderr, "%s: cannot read\n", source.c_str());
		return 1;
	}
	std::vector<unsigned char> bytes;
	if (!CompileSongText(text, &bytes, &error))
	{
		fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
		return 1;
	}
	if (!WriteWholeFile(out, bytes))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	return 0;
}
