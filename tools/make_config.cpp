// make_config: writes a settings file "Config.dat".
//
//   make_config [--move-mode N] [--attack-mode N] [--ok-mode N]
//               [--display-mode N] [--pad-enabled N] [--pad-buttons A,...,H]
//               [--font-name TEXT] [--magic TEXT] [--length N] --out PATH
//
// Without options: modes 0, display mode 2 (windowed, magnification 2), pad
// on with the default button actions, font name "Courier New".
#include <cstdio>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	std::vector<std::string> args(argv + 1, argv + argc);
	CONFIG_VALUES values = DefaultConfigValues();
	std::string out, error;
	if (!ParseConfigArgs(args, &values, &out, &error) || out.empty())
	{
		fprintf(stderr, "make_config: %s\n", error.empty() ? "--out PATH is needed" : error.c_str());
		return 2;
	}
	std::vector<unsigned char> bytes;
	if (!BuildConfigFile(values, &bytes, &error))
	{
		fprintf(stderr, "make_config: %s\n", error.c_str());
		return 1;
	}
	if (!WriteWholeFile(out, bytes))
	{
		fprintf(stderr, "make_config: cannot write %s\n", out.c_str());
		return 1;
	}
	return 0;
}
