// make_qvm: writes a tile map (.qvm) from its text grid.
//
//   make_qvm --out PATH SOURCE
#include <cstdio>

#include "DataToolCommon.h"
#include "ToolCommon.h"
#include "StageFiles.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "make_qvm", [](const std::string &source, const std::string &text, std::vector<unsigned char> *out, std::string *error) {
		std::string warnings;
		const bool ok = ConvertTileMap(source, text, out, error, &warnings);
		// "SOURCE:1: message" lines become "SOURCE:1: warning: message".
		for (size_t start = 0, lf; (lf = warnings.find('\n', start)) != std::string::npos; start = lf + 1)
		{
			const std::string one = warnings.substr(start, lf - start);
			const size_t message = one.find(": ", source.size());
			fprintf(stderr, "%s: warning%s\n", one.substr(0, message).c_str(), one.substr(message).c_str());
		}
		return ok;
	});
}
