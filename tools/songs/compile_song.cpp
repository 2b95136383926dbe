// compile_song: compiles a song from its text notation (README.md here) into
// the binary song the music player loads.
//
//   compile_song --out PATH SOURCE
#include <string>
#include <vector>

#include "SongCompiler.h"
#include "ToolCommon.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "compile_song", [](const std::string &source, const std::string &text, std::vector<unsigned char> *out, std::string *error) {
		if (CompileSongText(text, out, error))
			return true;
		*error = source + ": " + *error + "\n";
		return false;
	});
}
