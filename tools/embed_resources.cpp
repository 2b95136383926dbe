// embed_resources: writes the C++ source of the embedded-resource table.
//
//   embed_resources --manifest PATH --dir BUILT_FILES --out PATH
#include <cstdio>
#include <string>
#include <vector>

#include "ResourceManifest.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	std::string manifest, dir, out;
	// Options are read as name and value pairs. An unknown name empties manifest and ends the
	// loop, so the check below prints the usage text.
	for (int i = 1; i + 1 < argc; i += 2)
	{
		std::string arg = argv[i];
		if (arg == "--manifest")
			manifest = argv[i + 1];
		else if (arg == "--dir")
			dir = argv[i + 1];
		else if (arg == "--out")
			out = argv[i + 1];
		else
			manifest.clear(), i = argc;
	}
	// Complete pairs plus the program name make argc odd, 7 for all three options, so an even argc
	// means a name without its value.
	if (manifest.empty() || dir.empty() || out.empty() || argc % 2 == 0)
	{
		fprintf(stderr, "usage: embed_resources --manifest PATH --dir BUILT_FILES --out PATH\n");
		return 2;
	}

	std::string text, error, source;
	std::vector<MANIFEST_ROW> rows;
	if (!ReadTextFile(manifest, &text))
	{
		fprintf(stderr, "%s: cannot read\n", manifest.c_str());
		return 1;
	}
	// Without a '/', find_last_of gives npos and adding 1 wraps to 0, which keeps the whole path.
	if (!ParseManifest(text, &rows, &error) || !BuildResourceTableSource(rows, dir, manifest.substr(manifest.find_last_of('/') + 1), &source, &error))
	{
		fprintf(stderr, "%s: %s\n", manifest.c_str(), error.c_str());
		return 1;
	}
	if (!WriteTextFile(out, source))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	return 0;
}
