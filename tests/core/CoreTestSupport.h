// Helpers shared by the tests of the core layer: folders and files below the
// scratch folder, small images in memory, settings files and the key masks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace coretest
{

using Bytes = std::vector<unsigned char>;

// A fresh, empty folder below the build tree's scratch folder, named after
// `name` and the running test (tests run in parallel). It becomes the
// headless platform's module path and the game's gModulePath, with gDataPath
// = folder + "/data" (made as well). Empty string on failure.
std::string MakeModuleFolder(const std::string &name);

bool WriteFile(const std::string &path, const Bytes &bytes);
bool WriteText(const std::string &path, const std::string &text);
Bytes ReadFile(const std::string &path);
std::string ReadText(const std::string &path);
bool FileExists(const std::string &path);
// Splits at '\n'; a final line without newline counts too.
std::vector<std::string> Lines(const std::string &text);

// Images encoded in memory. `pixels` holds width x height x channels bytes,
// rows from the top.
Bytes EncodePng(int width, int height, int channels, const Bytes &pixels);
Bytes EncodeBmp(int width, int height, int channels, const Bytes &pixels);
Bytes EncodeTga(int width, int height, int channels, const Bytes &pixels);
// The same bytes followed by the sprite sheets' end mark.
Bytes WithEndMark(Bytes bytes);
// width x height RGB pixels where pixel (x, y) is (x, y, 200): every pixel
// differs from its neighbours and none is pure black.
Bytes CoordinatePattern(int width, int height);
// width x height pixels of one colour, `channels` bytes each.
Bytes Solid(int width, int height, int channels, unsigned char r, unsigned char g, unsigned char b);

// Writes a marked PNG sprite sheet of the coordinate pattern as
// gDataPath + "/" + name + ".qbm".
bool WriteSheet(const std::string &name, int width, int height);

// The fields of the settings file, in file order.
struct ConfigFile
{
	std::string magic = "VASHTIMO20041206"; // then zero bytes up to 32
	int32_t move_mode = 0;
	int32_t attack_mode = 0;
	int32_t ok_mode = 0;
	int32_t display_mode = 1;
	int32_t pad_enabled = 0;
	int32_t pad_buttons[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
// The 148 bytes of the settings file.
Bytes ConfigBytes(const ConfigFile &config);
bool WriteConfig(const std::string &folder, const ConfigFile &config);

// Parts of parameterised test names: letters, digits and '_' only.
std::string NamePart(const std::string &text);
std::string NamePart(long long value); // "m" for a minus sign

// The logical key masks and the pad button table as they are before
// start-up assigns them.
void ResetKeyMasks();

} // namespace coretest
