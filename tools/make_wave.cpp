// make_wave: builds the music player's wave table from its recipe list.
//
//   make_wave --out PATH RECIPES
#include <string>
#include <vector>

#include "ToolCommon.h"
#include "WaveTable.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "make_wave", [](const std::string &source, const std::string &text, std::vector<unsigned char> *out, std::string *error) {
		std::vector<signed char> table;
		if (!BuildWaveTable(text, &table, error))
		{
			*error = source + ": " + *error + "\n";
			return false;
		}
		out->assign(table.begin(), table.end());
		return true;
	});
}
